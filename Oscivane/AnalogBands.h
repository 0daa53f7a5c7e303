#ifndef OSCIVANE_ANALOGBANDS_H
#define OSCIVANE_ANALOGBANDS_H

#include <QVector>
#include <QtGlobal>

#include <limits>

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
    // Largest name row height in pixels.
    static constexpr int MaxRowHeight = 1 << 16;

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
    // Height of a name row: the display record's, held within 0 .. MaxRowHeight.
    static int RowHeight(const WaveDisplayAttr &d);
    // Shown bands stacked from content y 0; printedOnly keeps only the
    // channels whose print flag is set and the bands that keep one.
    static QVector<Band> ShownBands(const CComtradeFile &rec, bool printedOnly = false);
    // Which band numbers below BandSlots some analog channel uses.
    static QVector<bool> UsedBands(const CComtradeFile &rec);
    // Smallest band number below BandSlots that no analog channel uses; -1
    // when every one is taken.
    static int FreeBand(const CComtradeFile &rec);

    // The channel that name row row of band names: the band's first channel
    // with the chId of its row-th channel, so rows of channels sharing a
    // name all pick the first of them.
    static int RowChannel(const CComtradeFile &rec, const Band &band, int row);
    // The channel whose name row strictly contains the point (5, y), y in
    // content coordinates (edges do not count), rows laid out as the name
    // column lays them out: those of a band with n channels centred on its
    // middle, one row height apart, so they may stick out of a low band. A
    // later row that also contains the point wins; -1 when none does. Bands
    // that end above skipAbove are passed over.
    static int NameRowAt(const CComtradeFile &rec, qint64 y,
                         qint64 skipAbove = std::numeric_limits<qint64>::min());
};

#endif
