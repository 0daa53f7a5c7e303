#ifndef OSCIVANE_CFILETABLEWIDGET_H
#define OSCIVANE_CFILETABLEWIDGET_H

#include <QSet>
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

    void scanDirectory(const QString &dir, const QDir &root, QSet<QString> &visited);
    void appendRow(const QFileInfo &file, const QString &device);
    int selectedRow() const;
    QString rowPath(int row) const;
    QString deviceDir(int row) const;
    bool inScannedTree(const QString &canonicalFolder) const;
    bool writesIntoRecordings(const QString &exportDir, const QString &target) const;
    void exportFile(const QString &source, const QString &exportDir, const QString &device,
                    const QString &name, QString &errorText);
    void inform(const QString &text);

    // Canonical paths of the folders the last scan visited.
    QSet<QString> scannedDirs;
    int tableColumnWidthValue = 0;
    int tableRowHeightValue = 0;
};

#endif
