/*
 * Groups the analog channels of a recording into bands, stacks the bands from content y 0 and
 * finds the channel whose name stands at a given height. ShownBands collects the channels by group
 * in one pass and adds up the heights; NameRowAt builds that stack afresh at each call and centres
 * the name rows on it. No layout is kept between calls, so a result holds only until the display
 * record or the channels change.
 */
#include "AnalogBands.h"

#include "CComtradeFile.h"

#include <algorithm>

int AnalogBands::ChannelCount(const CComtradeFile &rec)
{
    // The smallest of the three counts wins, so an index below the result lies inside
    // analogChannels even if analogCount is larger; a negative analogCount gives 0.
    return std::max(0, std::min({rec.analogCount, int(BandSlots), int(rec.analogChannels.size())}));
}

int AnalogBands::BandHeight(const WaveDisplayAttr &d, int group)
{
    if (group < 0 || group >= BandSlots)
        return MinBandHeight;
    const double h = d.analogHeight[group] * d.waveZoomY;
    if (!(h >= MinBandHeight)) // also a NaN
        return MinBandHeight;
    // Compared as a double before the cast, because a height beyond int, or an infinite one, must
    // not reach int(h).
    return h >= MaxBandHeight ? MaxBandHeight : int(h);
}

int AnalogBands::RowHeight(const WaveDisplayAttr &d)
{
    return std::clamp(d.nameRowHeight, 0, int(MaxRowHeight));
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
        // A skipped group takes no height: with groups 0, 1 and 2 each 100 high and 1 hidden,
        // group 2 starts at 100.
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
    // Groups count as used even while hidden, and gaps are filled first: with 0, 1 and 3 used the
    // result is 2.
    for (int g = 0; g < BandSlots; ++g)
        if (!used.at(g))
            return g;
    return -1;
}

int AnalogBands::RowChannel(const CComtradeFile &rec, const Band &band, int row)
{
    const QString &id = rec.analogChannels.at(band.channels.at(row)).chId;
    for (int ch : band.channels)
        if (rec.analogChannels.at(ch).chId == id)
            return ch;
    return band.channels.at(row);
}

int AnalogBands::NameRowAt(const CComtradeFile &rec, qint64 y, qint64 skipAbove)
{
    const WaveDisplayAttr &d = rec.display;
    // The row (0, top, nameColumnWidth, rh) holds x 5 strictly only when it
    // is wide enough.
    if (d.nameColumnWidth - 1 <= 5)
        return -1;
    const qint64 rh = RowHeight(d);
    int hit = -1;
    for (const Band &band : ShownBands(rec)) {
        if (band.top + band.height < skipAbove)
            continue;
        const int n = band.channels.size();
        // A band at 100, 60 high, with two rows of 20 has its middle at 130 and its first row at
        // 110, which is hit by y 111 to 128.
        const qint64 first = band.top + band.height / 2 - (n * rh) / 2;
        for (int i = 0; i < n; ++i) {
            const qint64 top = first + i * rh;
            if (top < y && y < top + rh - 1)
                hit = RowChannel(rec, band, i);
        }
    }
    return hit;
}
