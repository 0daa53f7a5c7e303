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

// Pen style, pen width and the third field (band or display row) of up to
// channels channels of one section; a third field outside
// lowest .. slotCount - 1 is left alone.
struct ChannelStyles
{
    int *penStyle;
    int *penWidth;
    int *third;
    int lowest;
    int slotCount;
};

void readChannelStyles(const IniSection &section, const QString &countKey, const QString &channelKey,
                       int channels, const ChannelStyles &out)
{
    const int keys =
        std::min(GetIniValue(section, countKey, QStringLiteral("0")).toInt(), channels);
    for (int i = 0; i < keys && i < out.slotCount; ++i) {
        const QString value = GetIniValue(section, channelKey + QString::number(i), QString());
        int fields[3];
        const int present = channelFields(value, fields);
        if (present >= 1)
            out.penStyle[i] = fields[0];
        if (present >= 2)
            out.penWidth[i] = fields[1];
        if (present >= 3 && fields[2] >= out.lowest && fields[2] < out.slotCount)
            out.third[i] = fields[2];
    }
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

    // A band number names one of the 2048 bands, a display row is -1
    // (hidden) or one of the 2048 rows.
    const int analog = FindIniSection(sections, tr("Analogous Channel Display"), company);
    if (analog < 0)
        return;
    readChannelStyles(sections.at(analog), tr("Analogous Channel Count"), tr("Analogous Channel"),
                      analogCount,
                      {display.analogPenStyle, display.analogPenWidth, display.analogGroup, 0,
                       WaveDisplayAttr::analogSlotCount});

    const int state = FindIniSection(sections, tr("State Channel Display"), company);
    if (state < 0)
        return;
    readChannelStyles(sections.at(state), tr("State Channel Count"), tr("Status Channel"),
                      digitalCount,
                      {display.digitalPenStyle, display.digitalPenWidth, display.digitalSlot, -1,
                       WaveDisplayAttr::digitalSlotCount});
}
