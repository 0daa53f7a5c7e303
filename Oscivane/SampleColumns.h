#ifndef OSCIVANE_SAMPLECOLUMNS_H
#define OSCIVANE_SAMPLECOLUMNS_H

#include "PixelPitch.h"
#include "SafeNumbers.h"

#include <QVector>
#include <QtGlobal>

class CComtradeFile;

// The samples of a recording whose content x lies in a range, by rate
// segment and by pixel column. Samples are placed with the arithmetic of the
// recording's conversions (SegmentStartX, DotToX, SegmentEndX), reproduced
// here so that a paint can accumulate the segment starts instead of asking
// for each one (which walks all earlier segments) and can find its first
// visible sample without walking from sample 0.
class SampleColumns
{
public:
    // Pixel step of the current zoom, the conversions' own.
    using Pitch = PixelPitch;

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
    // conversions use (at most the first 10000), by pixel column: the cost
    // follows the columns, not the samples. A segment that ends left of lo
    // is skipped whole; the walk stops at the first one that starts right
    // of hi. With neighbours, each segment also gives the sample just left
    // of lo and the one just right of hi, where it has them, each as a
    // column of its own.
    void build(const CComtradeFile &rec, qint64 lo, qint64 hi, bool neighbours = false);
    // The segments that build looks at for lo..hi, each with all its
    // samples (first 0, last count - 1) and no columns.
    static QVector<Segment> segmentsIn(const CComtradeFile &rec, qint64 lo, qint64 hi);

    QVector<Segment> segments;
    QVector<Column> columns;

    // Exact duration in ms of segment k as the time conversions add it up
    // (0 for a segment without a usable rate).
    static double segmentDuration(const CComtradeFile &rec, int k);

private:
    // The columns of samples first .. last of a segment of n samples that
    // starts at sx.
    void appendColumns(const Pitch &pitch, qint64 sx, qint64 n, qint64 first, qint64 last);
};

#endif
