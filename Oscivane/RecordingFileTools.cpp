#include "RecordingFileTools.h"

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
