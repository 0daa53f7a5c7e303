#ifndef OSCIVANE_SAMPLECOLUMNS_H
#define OSCIVANE_SAMPLECOLUMNS_H

#include <QVector>
#include <QtGlobal>

class CComtradeFile;
class WaveDisplayAttr;

// The samples of a recording whose content x lies in a range, by rate
// segment and by pixel column. Samples are placed with the arithmetic of the
// recording's conversions (SegmentStartX, DotToX, SegmentEndX), reproduced
// here so that a paint can accumulate the segment starts instead of asking
// for each one (which walks all earlier segments) and can find its first
// visible sample without walking from sample 0.
class SampleColumns
{
public:
    // Pixel step of the current zoom, as the conversions use it.
    class Pitch
    {
    public:
        explicit Pitch(const WaveDisplayAttr &display);
        // Width in pixels of n samples.
        qint64 width(qint64 n) const;
        // Content x of sample l of a segment starting at startX.
        int x(int startX, qint64 l) const;
        // Whether n samples are n times a whole pixel step wide.
        bool isWhole() const { return whole; }

    private:
        bool whole;
        qint64 zoomed; // step at a zoom of 0.99999 and above
        qint64 base;   // step scaled by the zoom below that
        double zoom;
    };

    // One pixel column: samples first .. first + count - 1 of a segment.
    struct Column
    {
        int first;
        int count;
        int x; // content x
    };

    // The visible part of one rate segment.
    struct Segment
    {
        int index;
        qint64 firstDot; // sample index of the segment's sample 0
        int startX;      // SegmentStartX
        int endX;        // SegmentEndX
        int first;       // first visible sample of the segment
        int last;        // last visible sample of the segment
        int columnBegin; // its columns in columns
        int columnEnd;
    };

    // Collects the samples with lo <= content x <= hi over the segments the
    // conversions use (at most the first 10000). A segment that ends left
    // of lo is skipped whole; the walk stops at the first one that starts
    // right of hi.
    void build(const CComtradeFile &rec, qint64 lo, qint64 hi);

    QVector<Segment> segments;
    QVector<Column> columns;

    // Duration in ms of segment k as the time conversions count it (0 for a
    // segment without a usable rate).
    static qint64 segmentDuration(const CComtradeFile &rec, int k);
};

#endif
