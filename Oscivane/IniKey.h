#ifndef OSCIVANE_INIKEY_H
#define OSCIVANE_INIKEY_H

#include <QString>

// One key line of an INI section: the text left of the first "=" and
// everything right of it, untrimmed.
struct IniKey
{
    QString key;
    QString value;
};

#endif
