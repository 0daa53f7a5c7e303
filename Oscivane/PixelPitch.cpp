#include "PixelPitch.h"

#include "WaveDisplayAttr.h"

#include <algorithm>
#include <cmath>

PixelPitch::PixelPitch(const WaveDisplayAttr &display) : PixelPitch(display.samplingWidth, display.zoomX)
{
}

PixelPitch::PixelPitch(double samplingWidth, double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0)
        zoom = 1.0;
    scale = zoom;
    whole = zoom >= 0.99999;
    zoomed = std::max<qint64>(1, truncateToInt(samplingWidth * zoom + 0.5));
    base = std::max<qint64>(1, truncateToInt(samplingWidth + 0.5));
}

qint64 PixelPitch::firstLeftAfter(qint64 sx, qint64 n, qint64 x) const
{
    qint64 lo = 0;
    qint64 hi = n;
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (sx + width(mid) > x)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

qint64 PixelPitch::firstRightFrom(qint64 sx, qint64 n, qint64 x) const
{
    qint64 lo = 0;
    qint64 hi = n;
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (sx + width(mid + 1) >= x)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

qint64 PixelPitch::firstAtOrRight(qint64 sx, qint64 n, qint64 x) const
{
    if (n <= 0 || sx >= x)
        return 0;
    // The width grows by at most one pixel step a sample and never goes
    // back, so an estimate from the unrounded step is a sample or two off;
    // a few steps make it exact. Where the widths saturate it may be far
    // off, and the search takes over.
    const double estimate = std::ceil(double(x - sx) / perSample());
    qint64 j = estimate >= double(n) ? n : std::max<qint64>(0, qint64(estimate));
    for (int step = 0; step < 4; ++step) {
        if (j > 0 && sx + width(j - 1) >= x)
            --j;
        else if (j < n && sx + width(j) < x)
            ++j;
        else
            return j;
    }
    return firstLeftAfter(sx, n, x - 1);
}
