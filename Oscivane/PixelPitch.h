#ifndef OSCIVANE_PIXELPITCH_H
#define OSCIVANE_PIXELPITCH_H

#include "SafeNumbers.h"

#include <QtGlobal>

class WaveDisplayAttr;

// The pixel step of the horizontal zoom: the one rule by which the
// conversions of a recording and every pane place samples. At a zoom of
// 0.99999 and above n samples are n x P pixels wide, with P =
// int(samplingWidth x zoom + 0.5); below it they are int(n x W x zoom)
// pixels wide, with W = int(samplingWidth + 0.5) and n x W formed as a
// whole number first. Both steps are at least 1, since the pixel-to-sample
// conversions divide by them; a zoom that is no finite positive number
// counts as 1. Called for every visible sample or pixel column, so the
// arithmetic is defined here to be inlined.
class PixelPitch
{
public:
    explicit PixelPitch(const WaveDisplayAttr &display);
    PixelPitch(double samplingWidth, double zoom);

    // Width in pixels of n samples.
    qint64 width(qint64 n) const
    {
        return whole ? saturatingMultiply(n, zoomed)
                     : truncateToInt64(double(saturatingMultiply(n, base)) * scale);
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
    // Smallest j in 0..n whose x (sx + width(j)) is at least x: the first
    // sample of the pixel column x, when it has one.
    qint64 firstAtOrRight(qint64 sx, qint64 n, qint64 x) const;

    // Whether n samples are n times a whole pixel step wide (a zoom of
    // 0.99999 and above).
    bool isWhole() const { return whole; }
    // Pixels a sample, unrounded.
    double perSample() const { return whole ? double(zoomed) : double(base) * scale; }
    // P, W and the zoom as the rule uses them.
    qint64 zoomedStep() const { return zoomed; }
    qint64 baseStep() const { return base; }
    double zoom() const { return scale; }

private:
    bool whole;
    qint64 zoomed;
    qint64 base;
    double scale;
};

#endif
