#ifndef OSCIVANE_SAMPLECOLUMNS_H
#define OSCIVANE_SAMPLECOLUMNS_H

#include "SafeNumbers.h"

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
    // Pixel step of the current zoom, as the conversions use it. Called for
    // every visible sample or run, so the arithmetic is defined here to be
    // inlined.
    class Pitch
    {
    public:
        explicit Pitch(const WaveDisplayAttr &display);
        // Width in pixels of n samples.
        qint64 width(qint64 n) const
        {
            return whole ? saturatingMultiply(n, zoomed)
                         : truncateToInt64(double(saturatingMultiply(n, base)) * zoom);
        }
        // Content x of sample l of a segment starting at startX.
        int x(int startX, qint64 l) const { return narrowToInt(saturatingAdd(startX, width(l))); }
        // x of the first sample of a segment that follows `dots` samples,
        // narrowed as SegmentStartX narrows it.
        int segmentStartX(qint64 dots) const { return narrowToInt(width(dots)); }
        // Smallest j in 0..n whose left x (sx + width(j)) is greater than x.
        qint64 firstLeftAfter(qint64 sx, qint64 n, qint64 x) const;
        // Smallest j in 0..n whose right x (sx + width(j + 1)) is at least x.
        qint64 firstRightFrom(qint64 sx, qint64 n, qint64 x) const;
        // Whether n samples are n times a whole pixel step wide (a zoom of
        // 0.99999 and above).
        bool isWhole() const { return whole; }
        // Pixels a sample, unrounded.
        double perSample() const { return whole ? double(zoomed) : double(base) * zoom; }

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
        int count;       // samples of the segment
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
    // right of hi. With neighbours, each segment also gives the sample just
    // left of lo and the one just right of hi, where it has them.
    void build(const CComtradeFile &rec, qint64 lo, qint64 hi, bool neighbours = false);
    // The segments that build looks at for lo..hi, each with all its
    // samples (first 0, last count - 1) and no columns.
    static QVector<Segment> segmentsIn(const CComtradeFile &rec, qint64 lo, qint64 hi);

    QVector<Segment> segments;
    QVector<Column> columns;

    // Exact duration in ms of segment k as the time conversions add it up
    // (0 for a segment without a usable rate).
    static double segmentDuration(const CComtradeFile &rec, int k);
};

#endif
