// Display attributes of the current recording from "displayoption.attr".
#include "CComtradeFile.h"

#include "IniSection.h"
#include "SafeNumbers.h"
#include "Utilities.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Text that is no finite number counts as 0, as for any number of the
// system's own files; an infinite or undefined size would reach the views.
double finiteNumber(const QString &text)
{
    return finiteOrZero(text.toDouble());
}

// Fields 1 to 3 of a channel value, in order; a missing field ends the
// channel. Returns how many were present.
int channelFields(const QString &value, int out[3])
{
    QString field;
    for (int n = 1; n <= 3; ++n) {
        if (!GetCsvField(value, n, field))
            return n - 1;
        out[n - 1] = field.toInt();
    }
    return 3;
}

} // namespace

void CComtradeFile::LoadDisplayOptions()
{
    const QString path = QDir::current().absolutePath() + QLatin1String("/displayoption.attr");
    if (!QFileInfo::exists(path))
        return;
    QList<IniSection> sections;
    ReadIniFile(sections, path);
    if (sections.isEmpty())
        return;
    const QString company = tr("NORTHBAY ZELDRONA CONTROL TECHNOLOGY CO.LTD");

    const int attribute = FindIniSection(sections, tr("Display Attribute"), company);
    if (attribute < 0)
        return;
    const IniSection &attr = sections.at(attribute);
    display.valueType = quint8(GetIniValue(attr, tr("Value Type"), QStringLiteral("0")).toInt());
    display.samplingWidth = finiteNumber(GetIniValue(attr, tr("Sampling Width"), QStringLiteral("2")));
    display.gridHeight = finiteNumber(GetIniValue(attr, tr("Grid Height"), QStringLiteral("5")));
    display.stateChannelHeight =
        finiteNumber(GetIniValue(attr, tr("State Channel Height"), QStringLiteral("20")));

    const int analog = FindIniSection(sections, tr("Analogous Channel Display"), company);
    if (analog < 0)
        return;
    const IniSection &analogSection = sections.at(analog);
    const int analogKeys = std::min(
        GetIniValue(analogSection, tr("Analogous Channel Count"), QStringLiteral("0")).toInt(),
        analogCount);
    for (int i = 0; i < analogKeys && i < WaveDisplayAttr::analogSlotCount; ++i) {
        const QString value =
            GetIniValue(analogSection, tr("Analogous Channel") + QString::number(i), QString());
        int fields[3];
        const int present = channelFields(value, fields);
        if (present >= 1)
            display.analogPenStyle[i] = fields[0];
        if (present >= 2)
            display.analogPenWidth[i] = fields[1];
        // A band number names one of the 2048 bands; others are left alone.
        if (present >= 3 && fields[2] >= 0 && fields[2] < WaveDisplayAttr::analogSlotCount)
            display.analogGroup[i] = fields[2];
    }

    const int state = FindIniSection(sections, tr("State Channel Display"), company);
    if (state < 0)
        return;
    const IniSection &stateSection = sections.at(state);
    const int stateKeys = std::min(
        GetIniValue(stateSection, tr("State Channel Count"), QStringLiteral("0")).toInt(),
        digitalCount);
    for (int i = 0; i < stateKeys && i < WaveDisplayAttr::digitalSlotCount; ++i) {
        const QString value =
            GetIniValue(stateSection, tr("Status Channel") + QString::number(i), QString());
        int fields[3];
        const int present = channelFields(value, fields);
        if (present >= 1)
            display.digitalPenStyle[i] = fields[0];
        if (present >= 2)
            display.digitalPenWidth[i] = fields[1];
        // A display row is -1 (hidden) or one of the 2048 rows.
        if (present >= 3 && fields[2] >= -1 && fields[2] < WaveDisplayAttr::digitalSlotCount)
            display.digitalSlot[i] = fields[2];
    }
}
