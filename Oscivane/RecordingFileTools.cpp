/*
 * Stateless helpers that join and check file names, look up a key's value and replace files whole;
 * CopyFileReplacing finishes through CommitSaveFile, and each earlier return leaves its QSaveFile
 * uncommitted, so the target stays untouched.
 */
#include "RecordingFileTools.h"

#include <QFile>
#include <QSaveFile>

namespace {

const qint64 copyChunk = 1 << 20;

} // namespace

QString JoinDirAndName(const QString &dir, const QString &name)
{
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

QString KeyValue(const QList<IniKey> &keys, const QString &key)
{
    QString value;
    for (const IniKey &entry : keys) {
        if (entry.key == key)
            value = entry.value;
    }
    return value;
}

int CompanionSuffixAt(const QString &upperName)
{
    int cut = -1;
    // The order of this list decides, not the position in the name: in "A.CFG.DAT" .DAT sets cut
    // to 5, then .CFG overwrites it with 1.
    for (const char *suffix : {".DAT", ".CFG", ".HDR", ".INF"}) {
        const int at = upperName.indexOf(QLatin1String(suffix));
        if (at > 0)
            cut = at;
    }
    return cut;
}

bool CommitSaveFile(QSaveFile &file)
{
    return file.flush() && file.commit();
}

bool CopyFileReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(int(copyChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        // A short write, as on a full disk, ends the copy; the destructor of out then discards the
        // temporary file.
        if (out.write(buffer.constData(), got) != got)
            return false;
    }
    return CommitSaveFile(out);
}
