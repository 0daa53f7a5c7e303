#include "AnalogBands.h"

#include "CComtradeFile.h"

#include <algorithm>

int AnalogBands::ChannelCount(const CComtradeFile &rec)
{
    return std::max(0, std::min({rec.analogCount, int(BandSlots), int(rec.analogChannels.size())}));
}

int AnalogBands::BandHeight(const WaveDisplayAttr &d, int group)
{
    if (group < 0 || group >= BandSlots)
        return MinBandHeight;
    const double h = d.analogHeight[group] * d.waveZoomY;
    if (!(h >= MinBandHeight)) // also a NaN
        return MinBandHeight;
    return h >= MaxBandHeight ? MaxBandHeight : int(h);
}

QVector<AnalogBands::Band> AnalogBands::ShownBands(const CComtradeFile &rec, bool printedOnly)
{
    const WaveDisplayAttr &d = rec.display;
    const int count = ChannelCount(rec);
    int maxGroup = -1;
    for (int i = 0; i < count; ++i)
        if (d.analogGroup[i] >= 0 && d.analogGroup[i] < BandSlots)
            maxGroup = std::max(maxGroup, d.analogGroup[i]);
    // One pass over the channels instead of one per band number.
    QVector<QVector<int>> members(maxGroup + 1);
    QVector<bool> exists(maxGroup + 1, false);
    for (int i = 0; i < count; ++i) {
        const int g = d.analogGroup[i];
        if (g < 0 || g > maxGroup)
            continue;
        exists[g] = true;
        if (!printedOnly || d.analogPrinted[i])
            members[g].append(i);
    }
    QVector<Band> bands;
    qint64 top = 0;
    for (int g = 0; g <= maxGroup; ++g) {
        if (!exists.at(g) || d.groupHidden[g] || members.at(g).isEmpty())
            continue;
        Band band;
        band.group = g;
        band.top = top;
        band.height = BandHeight(d, g);
        band.channels = members.at(g);
        top += band.height;
        bands.append(band);
    }
    return bands;
}

QVector<bool> AnalogBands::UsedBands(const CComtradeFile &rec)
{
    const WaveDisplayAttr &d = rec.display;
    QVector<bool> used(BandSlots, false);
    const int count = ChannelCount(rec);
    for (int i = 0; i < count; ++i)
        if (d.analogGroup[i] >= 0 && d.analogGroup[i] < BandSlots)
            used[d.analogGroup[i]] = true;
    return used;
}

int AnalogBands::FreeBand(const CComtradeFile &rec)
{
    const QVector<bool> used = UsedBands(rec);
    for (int g = 0; g < BandSlots; ++g)
        if (!used.at(g))
            return g;
    return -1;
}
