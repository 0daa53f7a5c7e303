#ifndef OSCIVANE_CFILETABLEWIDGET_H
#define OSCIVANE_CFILETABLEWIDGET_H

#include "FolderHandle.h"

#include <QHash>
#include <QString>
#include <QTableWidget>

class QDateTime;
class QDir;
class QFileInfo;
class QMouseEvent;

// The recordings pane: every data file below the recordings directory, with a
// date filter, open, delete (operation-and-maintenance right only) and export.
class CFileTableWidget : public QTableWidget
{
    Q_OBJECT
    Q_PROPERTY(int tableColumnWidth READ tableColumnWidth WRITE setTableColumnWidth)
    Q_PROPERTY(int tableRowHeight READ tableRowHeight WRITE setTableRowHeight)

public:
    explicit CFileTableWidget(QWidget *parent = nullptr);

    // Creation time in ms since the epoch: the birth time where the file system
    // keeps one, else the earlier of metadata change and modification time.
    static qint64 creationMsecs(const QDateTime &birth, const QDateTime &metadataChange,
                                const QDateTime &modified);

signals:
    void sigOpenFile(QString file);

public slots:
    void slotOpenFile();
    void slotDeleteFile();
    void slotExport();
    void slotFilter(qlonglong beginMsec, qlonglong endMsec);
    int tableColumnWidth() const;
    void setTableColumnWidth(int nWidth);
    int tableRowHeight() const;
    void setTableRowHeight(int nHeight);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString recordingsDir() const;
    bool hasOmRight() const;
    void initTable();
    void loadFiles(const QString &dir);

    // A folder an export writes into, and whether the way from the export
    // folder there is foreign.
    struct Destination
    {
        FolderHandle folder;
        bool foreign = false;
    };

    void scanDirectory(const QString &dir, const QDir &root, const FileId &parent,
                       QHash<FileId, FileId> &visited);
    void appendRow(const QFileInfo &file, const QString &device);
    int selectedRow() const;
    QString rowPath(int row) const;
    QString deviceDir(int row) const;
    bool inScannedTree(const FolderHandle &folder) const;
    Destination destination(const QString &exportDir, const QString &device) const;
    QString refusal(const Destination &to, const QString &name, const FileId &source,
                    const QString &relative) const;
    void exportFile(const QString &sourceDir, const QString &exportDir, const QString &device,
                    const QString &name, QString &errorText);
    void inform(const QString &text);

    // The folders the last scan visited, each with the folder it was entered
    // from (for the recordings directory, the one above it).
    QHash<FileId, FileId> scannedFolders;
    int tableColumnWidthValue = 0;
    int tableRowHeightValue = 0;
};

#endif
