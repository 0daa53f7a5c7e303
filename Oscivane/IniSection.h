#ifndef OSCIVANE_INISECTION_H
#define OSCIVANE_INISECTION_H

#include "IniKey.h"

#include <QList>
#include <QString>

// One section of the system's INI files. The header text "group_name" is
// split at its first "_" (from the second character on); a section is
// identified by the pair (group, name). Everything compares exactly.
struct IniSection
{
    QList<IniKey> keys;
    QString name;
    QString group;
};

// Clears sections and parses the file into it. Reading ends at the first
// empty line. False when the file cannot be opened (the list stays empty).
bool ReadIniFile(QList<IniSection> &sections, const QString &path);

// Replaces the file with the sections, in the locale's encoding unless the
// reader would misread that (then UTF-8). False when the file cannot be
// opened or written.
bool WriteIniFile(const QList<IniSection> &sections, const QString &path);

// Index of the first section with exactly this group and name, or -1.
int FindIniSection(const QList<IniSection> &sections, const QString &group, const QString &name);

// Index of the section, appending an empty one when none matches.
int AddIniSection(QList<IniSection> &sections, const QString &group, const QString &name);

// Value of the first key equal to key, else defaultValue.
QString GetIniValue(const IniSection &section, const QString &key, const QString &defaultValue);

// Replaces the value of the first key equal to key, or appends the key.
void SetIniValue(IniSection &section, const QString &key, const QString &value);

// GetIniValue on the first section; defaultValue for an empty list.
QString GetFirstIniValue(const QList<IniSection> &sections, const QString &key,
                         const QString &defaultValue);

#endif
