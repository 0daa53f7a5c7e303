// INI file model: any bytes as the file, then the lookups on what it gave.
#include "FuzzSupport.h"
#include "IniSection.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<IniSection> sections;
    ReadIniFile(sections, fuzzsupport::writeInput("fuzz.ini", data, size));
    GetFirstIniValue(sections, QStringLiteral("Type"), QString());
    for (const IniSection &section : sections)
        FindIniSection(sections, section.group, section.name);
    return 0;
}
