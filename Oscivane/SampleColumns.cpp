#include "SampleColumns.h"

#include "CComtradeFile.h"
#include "SafeNumbers.h"

#include <algorithm>
#include <cmath>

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
        // Taken from the total of samples, not from the previous endX, so truncation does not add
        // up: with base 1 and zoom 0.5, two segments of 3 samples end at 3, not at 1 + 1.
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
    // A neighbour may lie in a segment that ends just left of lo or starts
    // just right of hi.
    const qint64 reach = neighbours ? 1 : 0;
    for (Segment segment : segmentsIn(rec, saturatingAdd(lo, -reach), saturatingAdd(hi, reach))) {
        const qint64 n = segment.count;
        const qint64 sx = segment.startX;
        // x grows with the sample number: the first sample at or right of
        // lo and the last at or left of hi.
        qint64 first = pitch.firstAtOrRight(sx, n, lo);
        qint64 last = pitch.firstLeftAfter(sx, n, hi) - 1;
        if (neighbours) {
            first = std::max<qint64>(first - 1, 0);
            last = std::min<qint64>(last + 1, n - 1);
        }
        if (first > last)
            continue;
        segment.first = int(first);
        segment.last = int(last);
        segment.columnBegin = columns.size();
        appendColumns(pitch, sx, n, first, last);
        segment.columnEnd = columns.size();
        segments.append(segment);
    }
}

void SampleColumns::appendColumns(const Pitch &pitch, qint64 sx, qint64 n, qint64 first, qint64 last)
{
    // At a pixel or more a sample every sample has a column of its own;
    // below, every column between the first and the last holds a sample,
    // and a column is found from its x rather than by walking its samples.
    if (pitch.perSample() >= 1.0) {
        columns.reserve(columns.size() + int(last - first + 1));
        for (qint64 l = first; l <= last; ++l)
            columns.append(Column{int(l), 1, pitch.x(int(sx), l)});
        return;
    }
    qint64 l = first;
    while (l <= last) {
        const int x = pitch.x(int(sx), l);
        const qint64 next = std::min(last + 1, std::max(l + 1, pitch.firstAtOrRight(sx, n, qint64(x) + 1)));
        columns.append(Column{int(l), int(next - l), x});
        l = next;
    }
}
