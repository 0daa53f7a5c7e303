/*
 * Keeps INI files as a list of sections in memory, with functions to find, add and change their
 * entries. Reading turns header lines into sections and hands key lines to SetIniValue, so a file
 * and a later edit follow one rule for repeated keys. Writing puts out the whole list in its
 * order. No state is kept between calls; everything lives in the caller's list.
 */
#include "IniSection.h"

#include "TextCodec.h"

#include <QFile>
#include <QTextStream>

namespace {

// Splits a header text at its first "_" when that stands after the first
// character; otherwise the whole text is the group.
IniSection sectionFromHeader(const QString &line, int open, int close)
{
    // With "]" ahead of "[" the length is negative, and all the text after "[" is kept.
    QString header = line.mid(open + 1);
    const int length = close - open - 1;
    if (length >= 0)
        header.truncate(length);
    IniSection section;
    // "[CH_1_2]" gives group "CH" and name "1_2". "[_x]" has its "_" at index 0, so the group is
    // "_x" and the name stays empty.
    const int underscore = header.indexOf(QLatin1Char('_'));
    if (underscore >= 1) {
        section.group = header.left(underscore);
        section.name = header.mid(underscore + 1);
    } else {
        section.group = header;
    }
    return section;
}

} // namespace

bool ReadIniFile(QList<IniSection> &sections, const QString &path)
{
    sections.clear();
    return readTextLines(path, [&sections](const QString &line) {
        const int open = line.indexOf(QLatin1Char('['));
        const int close = line.indexOf(QLatin1Char(']'));
        if (open >= 0 && close >= 0) {
            sections.append(sectionFromHeader(line, open, close));
            return true;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // Keys ahead of the first header have no section to go into and are dropped, as is a line
        // with nothing left of "=". A key repeated within a section keeps its first position and
        // takes the last value.
        if (!sections.isEmpty() && equals >= 1)
            SetIniValue(sections.last(), line.left(equals), line.mid(equals + 1));
        return true;
    });
}

bool WriteIniFile(const QList<IniSection> &sections, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QString text;
    QTextStream stream(&text);
    // No blank line goes between sections, because the reader stops at the first empty line.
    for (const IniSection &section : sections) {
        stream << '[' << section.group;
        if (!section.name.isEmpty())
            stream << '_' << section.name;
        stream << "]\n";
        for (const IniKey &key : section.keys)
            stream << key.key << '=' << key.value << '\n';
    }
    stream.flush();
    // The locale's encoding, unless the reader would not get the text back
    // from it.
    const QByteArray bytes = encodeForReaders(text);
    // QFile buffers what it is given, so a failed disk write may show only at the flush.
    return file.write(bytes) == bytes.size() && file.flush();
}

int FindIniSection(const QList<IniSection> &sections, const QString &group, const QString &name)
{
    for (int i = 0; i < sections.size(); ++i)
        if (sections.at(i).group == group && sections.at(i).name == name)
            return i;
    return -1;
}

int AddIniSection(QList<IniSection> &sections, const QString &group, const QString &name)
{
    const int found = FindIniSection(sections, group, name);
    if (found >= 0)
        return found;
    IniSection section;
    section.group = group;
    section.name = name;
    sections.append(section);
    return sections.size() - 1;
}

QString GetIniValue(const IniSection &section, const QString &key, const QString &defaultValue)
{
    // A key that is present with an empty value returns that empty value, not the default.
    for (const IniKey &entry : section.keys)
        if (entry.key == key)
            return entry.value;
    return defaultValue;
}

void SetIniValue(IniSection &section, const QString &key, const QString &value)
{
    for (IniKey &entry : section.keys) {
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    section.keys.append(IniKey{key, value});
}

QString GetFirstIniValue(const QList<IniSection> &sections, const QString &key,
                         const QString &defaultValue)
{
    return sections.isEmpty() ? defaultValue : GetIniValue(sections.first(), key, defaultValue);
}
