#include "SampleColumns.h"

#include "CComtradeFile.h"
#include "SafeNumbers.h"

#include <algorithm>
#include <cmath>

SampleColumns::Pitch::Pitch(const WaveDisplayAttr &display)
{
    const double w = display.samplingWidth;
    double z = display.zoomX;
    if (!std::isfinite(z) || z <= 0)
        z = 1.0;
    zoom = z;
    whole = z >= 0.99999;
    zoomed = std::max<qint64>(1, truncateToInt(w * z + 0.5));
    base = std::max<qint64>(1, truncateToInt(w + 0.5));
}

qint64 SampleColumns::Pitch::firstLeftAfter(qint64 sx, qint64 n, qint64 x) const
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

qint64 SampleColumns::Pitch::firstRightFrom(qint64 sx, qint64 n, qint64 x) const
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

double SampleColumns::segmentDuration(const CComtradeFile &rec, int k)
{
    if (!rec.segmentHasRate(k))
        return 0.0;
    return double(rec.segmentCount(k)) * 1000.0 / rec.sampleRates.at(k);
}

QVector<SampleColumns::Segment> SampleColumns::segmentsIn(const CComtradeFile &rec, qint64 lo,
                                                           qint64 hi)
{
    QVector<Segment> visible;
    const Pitch pitch(rec.display);
    const int limit = rec.segmentLimit();
    qint64 dots = 0;
    for (int k = 0; k < limit; ++k) {
        const int n = rec.segmentCount(k);
        const qint64 firstDot = dots;
        dots += n;
        const int startX = pitch.segmentStartX(firstDot);
        const int endX = narrowToInt(saturatingAdd(startX, pitch.width(n)));
        if (endX < lo)
            continue;
        if (startX > hi)
            break;
        visible.append(Segment{k, n, firstDot, startX, endX, 0, n - 1, 0, 0});
    }
    return visible;
}

void SampleColumns::build(const CComtradeFile &rec, qint64 lo, qint64 hi, bool neighbours)
{
    segments.clear();
    columns.clear();
    const Pitch pitch(rec.display);
    for (Segment segment : segmentsIn(rec, lo, hi)) {
        const int n = segment.count;
        const int startX = segment.startX;
        // x grows with the sample number, so both ends are found by
        // bisection: the first sample at or right of lo, the first right of hi.
        int a = 0;
        int b = n;
        while (a < b) {
            const int m = a + (b - a) / 2;
            if (pitch.x(startX, m) < lo)
                a = m + 1;
            else
                b = m;
        }
        int first = a;
        b = n;
        while (a < b) {
            const int m = a + (b - a) / 2;
            if (pitch.x(startX, m) <= hi)
                a = m + 1;
            else
                b = m;
        }
        int last = a - 1;
        if (neighbours) {
            first = std::max(first - 1, 0);
            last = std::min(last + 1, n - 1);
        }
        if (first > last)
            continue;
        segment.first = first;
        segment.last = last;
        segment.columnBegin = columns.size();
        int x = pitch.x(startX, first);
        Column column{first, 1, x};
        for (int l = first + 1; l <= last; ++l) {
            x = pitch.x(startX, l);
            if (x == column.x) {
                ++column.count;
                continue;
            }
            columns.append(column);
            column = Column{l, 1, x};
        }
        columns.append(column);
        segment.columnEnd = columns.size();
        segments.append(segment);
    }
}
