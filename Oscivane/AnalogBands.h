#ifndef OSCIVANE_ANALOGBANDS_H
#define OSCIVANE_ANALOGBANDS_H

#include <QVector>
#include <QtGlobal>

class CComtradeFile;
class WaveDisplayAttr;

// The bands of analog channels, one per channel group, stacked without gaps
// in band order: what the analog name column, the analog wave pane and the
// frame's hit test and commands must agree on, so that names, traces, drop
// targets and clicks line up.
class AnalogBands
{
public:
    static constexpr int BandSlots = 2048;
    // Smallest and largest band height in pixels: those of the analog wave
    // pane, which the name column shares.
    static constexpr int MinBandHeight = 18;
    static constexpr int MaxBandHeight = 1 << 24;

    // One band in content coordinates (no scroll offset).
    struct Band
    {
        int group = 0;
        qint64 top = 0; // 2048 bands of the largest height pass int
        int height = 0;
        QVector<int> channels; // analog channel indexes, in channel order
    };

    // Number of analog channels every index is checked against.
    static int ChannelCount(const CComtradeFile &rec);
    // Height of band group: its base height times the amplitude zoom, held
    // within MinBandHeight .. MaxBandHeight.
    static int BandHeight(const WaveDisplayAttr &d, int group);
    // Shown bands stacked from content y 0; printedOnly keeps only the
    // channels whose print flag is set and the bands that keep one.
    static QVector<Band> ShownBands(const CComtradeFile &rec, bool printedOnly = false);
    // Which band numbers below BandSlots some analog channel uses.
    static QVector<bool> UsedBands(const CComtradeFile &rec);
    // Smallest band number below BandSlots that no analog channel uses; -1
    // when every one is taken.
    static int FreeBand(const CComtradeFile &rec);
};

#endif
