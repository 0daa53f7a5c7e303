#include "CFileTableWidget.h"

#include "CMessageSeam.h"

#include "CAccessGate.h"
#include "CPathKit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSet>
#include <QStringList>

#include <utility>

namespace {

// Answers of the host's permission service.
const int gateReady = 0;
const int rightHeld = 2;

const char *const companionSuffixes[] = {".dat", ".cnf", ".cfg"};

// Base name of a listed data file: without its last suffix only, so that
// rec.2020.dat and rec.dat stay two recordings.
QString recordingBase(const QString &datName)
{
    const int dot = datName.lastIndexOf(QLatin1Char('.'));
    // For rec.2020.dat the last dot is at index 8, which leaves rec.2020; a name without a dot is
    // kept whole.
    return dot < 0 ? datName : datName.left(dot);
}

// File names of one recording's ".dat", ".cnf" and ".cfg" in dir, in that
// order, empty where there is none. The exact spelling wins. A name that
// matches only without regard to case (as the recording's open finds its
// companions) is taken when no file has the exact spelling, but never when
// its stem is exactly the stem of another recording's data file there: in a
// folder with rec.dat and Rec.dat, Rec.cnf belongs to Rec. Of several such
// names the last in the open's listing order wins.
QStringList companionNames(const QString &dir, const QString &base)
{
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QSet<QString> otherStems;
    for (const QFileInfo &entry : entries) {
        const QString stem = recordingBase(entry.fileName());
        if (entry.suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0 && stem != base)
            otherStems.insert(stem);
    }
    QStringList names;
    for (const char *suffix : companionSuffixes) {
        const QString wanted = base + QLatin1String(suffix);
        QString chosen;
        for (const QFileInfo &entry : entries) {
            const QString name = entry.fileName();
            if (name == wanted) {
                chosen = name;
                break;
            }
            if (name.compare(wanted, Qt::CaseInsensitive) == 0
                && !otherStems.contains(recordingBase(name)))
                chosen = name;
        }
        names.append(chosen);
    }
    return names;
}

// Deeper than any path can lead: the walk up from a folder ends there.
const int maxFolderDepth = 4096;

} // namespace

CFileTableWidget::CFileTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    initTable();
}

qint64 CFileTableWidget::creationMsecs(const QDateTime &birth, const QDateTime &metadataChange,
                                       const QDateTime &modified)
{
    if (birth.isValid())
        return birth.toMSecsSinceEpoch();
    // With a metadata change at 5000 and a modification at 3000 the result is 3000.
    if (metadataChange.isValid() && modified.isValid())
        return qMin(metadataChange.toMSecsSinceEpoch(), modified.toMSecsSinceEpoch());
    if (metadataChange.isValid())
        return metadataChange.toMSecsSinceEpoch();
    if (modified.isValid())
        return modified.toMSecsSinceEpoch();
    // With no valid time the file counts as created at the epoch, so a filter that begins later
    // hides it.
    return 0;
}

QString CFileTableWidget::recordingsDir() const
{
    // The two strings are joined as they are, with no separator added between them.
    return QString::fromStdString(zld_public::CPathKit::moduleHomeDir() + "../../data/rec");
}

// Anything short of a clear yes counts as no right: no gate, a gate that is not ready, or any
// answer other than rightHeld.
bool CFileTableWidget::hasOmRight() const
{
    const boost::shared_ptr<zld_service::CAccessGate> gate =
        zld_service::acquireAccessGate("base", true);
    if (!gate)
        return false;
    if (gate->queryReady() != gateReady)
        return false;
    return gate->queryRight(4, "FUNC_NOM_OM", -1) == rightHeld;
}

void CFileTableWidget::initTable()
{
    // The count comes first because labels are applied only to columns that exist.
    setColumnCount(4);
    setHorizontalHeaderLabels({tr("序号"), tr("设备名"), tr("创建时间"), tr("文件名")});
    setColumnWidth(1, 360);
    setColumnWidth(2, 190);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setStretchLastSection(true);
    setAlternatingRowColors(true);
    // Column 0 shows the row numbers instead. The hidden header still governs the row heights.
    verticalHeader()->hide();
    tableColumnWidthValue = horizontalHeader()->defaultSectionSize();
    tableRowHeightValue = verticalHeader()->defaultSectionSize();
    // Loading comes last, since appendRow puts items into columns 0 to 3, which must exist by
    // then.
    loadFiles(recordingsDir());
}

void CFileTableWidget::loadFiles(const QString &dir)
{
    QHash<FileId, FileId> visited;
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    scanDirectory(dir, QDir(recordingsDir()), FolderHandle::idOfPath(dir + QStringLiteral("/..")),
                  visited);
    setUpdatesEnabled(updates);
    scannedFolders = visited;
}

// Whether the folder or one above it is a folder of the scanned tree.
bool CFileTableWidget::inScannedTree(const FolderHandle &folder) const
{
    FileId id = folder.id();
    if (scannedFolders.contains(id))
        return true;
    FolderHandle up = folder.parent();
    for (int depth = 0; up.isOpen() && depth < maxFolderDepth; ++depth) {
        const FileId upId = up.id();
        if (scannedFolders.contains(upId))
            return true;
        if (upId == id) // the root is its own parent
            return false;
        id = upId;
        up = up.parent();
    }
    return false;
}

// The folder device below the export folder, made where it is missing. It is
// foreign when the way there leaves the export folder's own subfolders: a
// link, or a folder of the tree entered from another folder than the one
// the scan found it in (the same folder mounted a second time). No folder
// is made in the tree on such a way.
CFileTableWidget::Destination CFileTableWidget::destination(const QString &exportDir,
                                                            const QString &device) const
{
    Destination to;
    to.folder = FolderHandle::open(exportDir);
    // A chosen folder that is missing is made, with its parents, as the
    // device folder is.
    if (!to.folder.isOpen() && QDir().mkpath(exportDir))
        to.folder = FolderHandle::open(exportDir);
    const QStringList parts = device.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        const bool create = !(to.foreign && inScannedTree(to.folder));
        bool viaLink = false;
        FolderHandle next = to.folder.child(part, create, viaLink);
        if (!next.isOpen())
            return Destination();
        const auto scanned = scannedFolders.constFind(next.id());
        to.foreign = to.foreign || viaLink
            || (scanned != scannedFolders.constEnd() && *scanned != to.folder.id());
        to.folder = std::move(next);
    }
    return to;
}

// Why name may not be written into the destination, as a line of the error
// text; empty when it may. A folder of the tree keeps the files it holds,
// and gets no new ones on a foreign way.
QString CFileTableWidget::refusal(const Destination &to, const QString &name,
                                  const FileId &source, const QString &relative) const
{
    if (!to.folder.isOpen() || !inScannedTree(to.folder))
        return QString();
    FileId there;
    if (to.folder.entry(name, there))
        return there == source ? tr("%1: 目标即源文件\n").arg(relative)
                               : tr("%1: 目标为录波目录中的文件\n").arg(relative);
    return to.foreign ? tr("%1: 目标为录波目录中的文件\n").arg(relative) : QString();
}

// Depth first, each folder once by its id, so that links or mounts back into
// the tree neither loop nor list a recording twice. A directory that cannot
// be read lists nothing.
void CFileTableWidget::scanDirectory(const QString &dir, const QDir &root, const FileId &parent,
                                     QHash<FileId, FileId> &visited)
{
    const FileId id = FolderHandle::idOfPath(dir);
    if (!id.isValid() || visited.contains(id))
        return;
    visited.insert(id, parent);

    // One listing serves both passes: the files first, then the
    // subdirectories, each in the listing's time order.
    const QString device = root.relativeFilePath(dir);
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo &entry : entries)
        if (entry.isFile() && entry.suffix() == QLatin1String("dat"))
            appendRow(entry, device);
    for (const QFileInfo &entry : entries)
        if (entry.isDir())
            scanDirectory(dir + QDir::separator() + entry.fileName(), root, id, visited);
}

void CFileTableWidget::appendRow(const QFileInfo &file, const QString &device)
{
    const int row = rowCount();
    insertRow(row);
    const qint64 created =
        creationMsecs(file.birthTime(), file.metadataChangeTime(), file.lastModified());

    auto *number = new QTableWidgetItem(QString::number(row + 1));
    number->setTextAlignment(Qt::AlignCenter);
    setItem(row, 0, number);

    auto *deviceItem = new QTableWidgetItem(device);
    deviceItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItem(row, 1, deviceItem);

    auto *timeItem = new QTableWidgetItem(
        QDateTime::fromMSecsSinceEpoch(created).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // The displayed text stops at whole seconds; slotFilter compares these exact milliseconds.
    timeItem->setData(Qt::UserRole, QVariant::fromValue<qint64>(created));
    timeItem->setTextAlignment(Qt::AlignCenter);
    setItem(row, 2, timeItem);

    auto *nameItem = new QTableWidgetItem(file.fileName());
    nameItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItem(row, 3, nameItem);
}

// The first selected row that the filter leaves visible; -1 when none.
int CFileTableWidget::selectedRow() const
{
    int first = -1;
    // Holds one index per selected cell, so a row turns up several times and in no promised order;
    // the loop keeps the smallest visible row.
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : indexes) {
        const int row = index.row();
        if (!isRowHidden(row) && (first < 0 || row < first))
            first = row;
    }
    return first;
}

QString CFileTableWidget::deviceDir(int row) const
{
    const QTableWidgetItem *device = item(row, 1);
    return recordingsDir() + QDir::separator() + (device ? device->text() : QString());
}

// Device dev1 and name rec.dat give dev1/rec.dat below the recordings directory. The cell texts
// must therefore stay exactly as appendRow wrote them.
QString CFileTableWidget::rowPath(int row) const
{
    const QTableWidgetItem *name = item(row, 3);
    return deviceDir(row) + QDir::separator() + (name ? name->text() : QString());
}

void CFileTableWidget::inform(const QString &text)
{
    CMessageSeam::current().information(this, tr("提示"), text);
}

void CFileTableWidget::slotFilter(qlonglong beginMsec, qlonglong endMsec)
{
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *timeItem = item(row, 2);
        const qint64 created = timeItem ? timeItem->data(Qt::UserRole).toLongLong() : 0;
        // Both bounds are inclusive: for 1000 to 2000, a recording at 2000 stays and one at 2001
        // is hidden. The bounds are not stored, so rows loaded later are visible until the slot
        // runs again.
        const bool hidden = created < beginMsec || created > endMsec;
        setRowHidden(row, hidden);
        // A hidden row must not stay the target of open, delete or export.
        if (hidden)
            selectionModel()->select(model()->index(row, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

void CFileTableWidget::slotOpenFile()
{
    const int row = selectedRow();
    if (row < 0) {
        inform(tr("请选择一个录波文件"));
        return;
    }
    emit sigOpenFile(rowPath(row));
}

void CFileTableWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Takes the row under the pointer, not the selection, so a double click on empty space emits
    // nothing.
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        emit sigOpenFile(rowPath(index.row()));
    QTableWidget::mouseDoubleClickEvent(event);
}

void CFileTableWidget::mousePressEvent(QMouseEvent *event)
{
    // A press on empty space drops the selection, so a following open, delete or export asks for a
    // recording first.
    if (!itemAt(event->pos()))
        clearSelection();
    QTableWidget::mousePressEvent(event);
}

void CFileTableWidget::slotDeleteFile()
{
    const int row = selectedRow();
    if (row < 0) {
        inform(tr("请选择一个录波文件"));
        return;
    }
    // Checked before the confirmation, so a user without the right is never asked to confirm.
    if (!hasOmRight()) {
        inform(tr("当前登录用户无运维管理功能权限"));
        return;
    }
    if (CMessageSeam::current().question(this, tr("提示"), tr("确认删除?"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    const QString device = item(row, 1)->text();
    const QString dir = deviceDir(row);
    const QStringList names = companionNames(dir, recordingBase(item(row, 3)->text()));
    QString errorText;
    // A failed removal does not stop the loop; the remaining files are still tried and the
    // failures are reported together.
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        if (!QFile::remove(dir + QDir::separator() + name))
            errorText += tr("删除 %1 失败").arg(device + QDir::separator() + name);
    }
    if (!errorText.isEmpty())
        inform(errorText);

    // Runs after failures too, so the rows show what is really left on disk and are numbered anew
    // from 1. The table is emptied because loadFiles only appends.
    setRowCount(0);
    loadFiles(recordingsDir());
}

void CFileTableWidget::exportFile(const QString &sourceDir, const QString &exportDir,
                                  const QString &device, const QString &name, QString &errorText)
{
    const QString relative = device + QDir::separator() + name;
    FileId source;
    FolderHandle::open(sourceDir).entry(name, source);
    Destination to = destination(exportDir, device);
    QString refused = refusal(to, name, source, relative);
    FileId existing;
    if (refused.isEmpty() && to.folder.entry(name, existing)) {
        if (CMessageSeam::current().question(this, tr("提示"),
                                             tr("文件已存在: %1,是否替换?").arg(relative),
                                             QMessageBox::Yes | QMessageBox::No,
                                             QMessageBox::NoButton)
            != QMessageBox::Yes)
            return;
        // Whatever the folder has become while the question was open is
        // what is written to.
        to = destination(exportDir, device);
        refused = refusal(to, name, source, relative);
    }
    if (!refused.isEmpty())
        errorText += refused;
    else if (!to.folder.copyInto(name, sourceDir + QDir::separator() + name))
        errorText += QStringLiteral("%1\n").arg(relative);
}

void CFileTableWidget::slotExport()
{
    const int row = selectedRow();
    if (row < 0) {
        inform(tr("请选择一个录波文件"));
        return;
    }
    const QString exportDir =
        CMessageSeam::current().existingDirectory(this, tr("请选择导出路径"), QString());
    if (exportDir.isEmpty())
        return;

    const QString device = item(row, 1)->text();
    const QString datName = item(row, 3)->text();
    const QString dir = deviceDir(row);
    const QStringList names = companionNames(dir, recordingBase(datName));
    QString errorText;
    int found = 0;
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        ++found;
        exportFile(dir, exportDir, device, name, errorText);
    }
    if (found == 0)
        errorText = tr("未找到文件: %1\n").arg(device + QDir::separator() + datName);

    if (errorText.isEmpty())
        inform(tr("导出成功"));
    else
        inform(tr("%1 导出失败").arg(errorText));
}

int CFileTableWidget::tableColumnWidth() const
{
    return tableColumnWidthValue;
}

void CFileTableWidget::setTableColumnWidth(int nWidth)
{
    tableColumnWidthValue = nWidth;
    horizontalHeader()->setDefaultSectionSize(nWidth);
}

int CFileTableWidget::tableRowHeight() const
{
    return tableRowHeightValue;
}

void CFileTableWidget::setTableRowHeight(int nHeight)
{
    tableRowHeightValue = nHeight;
    verticalHeader()->setDefaultSectionSize(nHeight);
}
