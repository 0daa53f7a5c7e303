// Ticks and labels of the alternative time axis painters. Every loop looks
// only at the samples and steps whose ticks or labels can show, found
// directly from the scroll offset or the printed piece, and at most at the
// first 10000 segments.
#include "AltTimeAxis.h"

#include "CComtradeFile.h"
#include "CTimeAxisShow.h"
#include "SafeNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 roundHalfAway(double value)
{
    return truncateToInt64(std::round(value));
}

QLine tick(qint64 x, int y0, int y1)
{
    const int at = narrowToInt(x);
    return QLine(at, y0, at, y1);
}

// The axis line between two x, none when the recording lies outside them.
void axisLine(AltAxisDrawing &out, qint64 from, qint64 to, int y)
{
    if (from <= to)
        out.lines.append(QLine(narrowToInt(from), y, narrowToInt(to), y));
}

// The first multiple m >= 1 of a step whose position x0 + m * spacing may
// reach `from`; the loops then test each position themselves.
qint64 firstStep(double from, double x0, double spacing)
{
    if (!(spacing > 0))
        return 1;
    return std::max<qint64>(1, truncateToInt64((from - x0) / spacing) - 1);
}

// Pixels per step of the step painters: at least one sampling width.
double stepPixels(double value, double samplingWidth)
{
    return samplingWidth > value ? samplingWidth : value;
}

// One segment of the step painters: its ends in pixels, the samples the
// step table counts in it and the pixels per sample.
struct StepSegment
{
    qint64 sx;
    qint64 ex;
    qint64 n;
    double p;
};

// The screen painters' origin, scroll offset and tick area.
struct ScreenView
{
    qint64 o;
    qint64 h;
    int left;
    int right;
};

// Minor ticks (10 long) and labelled major ticks (12 long) of one segment
// on screen, at whole multiples of the step table's spacing.
void stepTicks(AltAxisDrawing &out, const CComtradeFile &rec, const AltTimeAxis::StepSpacing &spacing,
               const StepSegment &seg, const ScreenView &view)
{
    const double sw = rec.display.samplingWidth;
    const qint64 h = view.h;
    const qint64 ms = truncateToInt64(0.5 + spacing.minor / seg.p);
    if (ms > 1) {
        const double every = seg.p * double(ms);
        for (qint64 m = firstStep(double(view.left + h), double(seg.sx), every); m <= seg.n / ms; ++m) {
            const qint64 x = seg.sx + truncateToInt64(0.5 + double(m) * every);
            if (x + 5 * sw > seg.ex || x - h > view.right)
                break;
            if (x - h >= view.left)
                out.lines.append(tick(x - h, 0, 10));
        }
    }
    const qint64 mj = std::max<qint64>(1, truncateToInt64(0.5 + spacing.major / seg.p));
    const double every = seg.p * double(mj);
    // A label reaches 45 pixels right of its tick.
    for (qint64 m = firstStep(double(view.left + h - 50), double(seg.sx), every); m <= seg.n / mj; ++m) {
        const qint64 x = seg.sx + truncateToInt64(0.5 + double(m) * every);
        if (x + 5 * sw > seg.ex || x - h > view.right)
            break;
        if (x - h < view.left - 50)
            continue;
        out.lines.append(tick(x - h, 0, 12));
        out.labels.append({QRect(narrowToInt(x - h - 5), 18, 50, 50),
                           AltTimeAxis::screenLabelText(roundHalfAway(rec.XToTime(narrowToInt(x - view.o))))});
    }
}

// The last segment that holds samples, or -1. Segments without samples
// (rate lines a recorder repeats) take no room: nothing is drawn for them,
// and the recording ends with the last segment that has samples.
int lastWithSamples(const CComtradeFile &rec)
{
    int k = rec.segmentLimit() - 1;
    while (k >= 0 && rec.segmentCount(k) == 0)
        --k;
    return k;
}

} // namespace

AltTimeAxis::StepSpacing AltTimeAxis::stepSpacing(double rate, double samplingWidth, double zoomX,
                                                  bool fromLowRate)
{
    static const double steps[] = {0.005, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0};
    StepSpacing spacing{samplingWidth, 10 * samplingWidth};
    const int start = (fromLowRate && rate <= 50) ? 3 : 0;
    for (int i = start; i < int(sizeof steps / sizeof steps[0]); ++i) {
        const double l = rate * steps[i] * samplingWidth * zoomX;
        spacing.major = l;
        if (l >= 10 * samplingWidth)
            break;
        spacing.minor = l;
    }
    return spacing;
}

QString AltTimeAxis::screenLabelText(qint64 ms)
{
    return CTimeAxisShow::tickLabelText(ms);
}

QString AltTimeAxis::printLabelText(qint64 ms)
{
    return QString::number(ms);
}

AltAxisDrawing AltTimeAxis::bySamples(const CComtradeFile &rec, int origin, int left, int right,
                                      int hScroll)
{
    AltAxisDrawing out;
    const qint64 o = origin;
    const qint64 h = hScroll;
    axisLine(out, std::max<qint64>(left, o - h), std::min<qint64>(right, o + rec.TotalWidth() - h), 0);
    const double q = 2.0 * rec.display.zoomX;
    if (!std::isfinite(q) || q <= 0)
        return out;
    // A sample without a time stamp has no time to label.
    const qint64 count = std::min<qint64>(rec.TotalDots(), rec.timeStamps.size());
    // The visible samples, found from the scroll offset.
    const qint64 first = std::max<qint64>(0, truncateToInt64(double(left + h - o - 51) / q - 1.0));
    const qint64 last = std::min(count, truncateToInt64(double(right + h - o + 51) / q + 1.0));
    const auto xOf = [&](qint64 j) { return truncateToInt64(double(o) + double(j) * q - double(h)); };
    const qint64 *ts = rec.timeStamps.constData();
    const qint64 step = std::max<qint64>(1, truncateToInt64(0.5 + 20.0 / q));
    const int segments = rec.segmentLimit();
    const int lastSegmentWithSamples = lastWithSamples(rec);
    qint64 s = 0;
    qint64 before = 0; // samples of the segment before that has any
    for (int k = 0; k < segments && s < last; ++k) {
        const qint64 n = rec.segmentCount(k);
        const qint64 e = s + n;
        if (n == 0)
            continue;
        if (e < first) {
            s = e;
            before = n;
            continue;
        }
        const bool lastSegment = k == lastSegmentWithSamples;
        for (qint64 j = std::max(s, first); j < std::min(e, last); ++j) {
            const qint64 x = xOf(j);
            if (truncateToInt64(double(j) * q) % 2 == 0)
                out.lines.append(tick(x, 0, 5));
            if (j == s || (lastSegment && j == e - 1)) {
                out.lines.append(tick(x, 0, 12));
                out.lines.append(tick(x + 1, 0, 12));
                out.labels.append({QRect(narrowToInt(x - 5), 18, 50, 50),
                                   screenLabelText(truncateToInt64(double(ts[j]) / 1000.0))});
            }
        }
        // Labelled ticks about every 20 pixels.
        const qint64 r = before % step;
        for (qint64 m = std::max<qint64>(1, (first - s + r) / step); m <= n / step; ++m) {
            const qint64 d = s + m * step - r;
            if (d > e || d > last)
                break;
            if (d < first)
                continue;
            const qint64 x = xOf(d);
            out.lines.append(tick(x, 0, 12));
            // One past the segment's last sample has no sample of its own
            // in the last segment: its time is the segment's end.
            const qint64 ms = d == e ? rec.SegmentEndTime(k) : rec.DotToTime(narrowToInt(d));
            out.labels.append({QRect(narrowToInt(x - 5), 18, 50, 50), screenLabelText(ms)});
        }
        s = e;
        before = n;
    }
    return out;
}

AltAxisDrawing AltTimeAxis::bySteps(const CComtradeFile &rec, int origin, int left, int right,
                                    int hScroll)
{
    AltAxisDrawing out;
    const double sw = rec.display.samplingWidth;
    const double zoom = rec.display.zoomX;
    const double p = stepPixels(sw * zoom + 0.5, sw);
    if (!std::isfinite(p) || p <= 0)
        return out;
    const qint64 o = origin;
    const qint64 h = hScroll;
    const int segments = lastWithSamples(rec) + 1;
    for (int k = 0; k < segments; ++k) {
        if (rec.segmentCount(k) == 0)
            continue;
        const qint64 sx = qint64(rec.SegmentStartX(k)) + o;
        const qint64 ex = qint64(rec.SegmentEndX(k)) + o;
        // Later segments start further right still.
        if (sx - h > right)
            break;
        // Nothing of a segment ending this far left reaches the view.
        if (ex - h + 50 < left)
            continue;
        const qint64 n = truncateToInt64(double(ex - sx) / p + 0.5) + 1;
        for (qint64 j = std::max<qint64>(0, truncateToInt64((left + h - sx) / p) - 1); j < n; ++j) {
            const qint64 at = sx + truncateToInt64(0.5 + double(j) * p);
            if (at > ex || at - h > right)
                break;
            if (at - h >= left)
                out.lines.append(tick(at - h, 0, 6));
        }
        out.lines.append(tick(sx - h, 0, 24));
        out.lines.append(tick(ex - h, 0, 24));
        out.labels.append({QRect(narrowToInt(sx - h), 18, 50, 50), screenLabelText(rec.SegmentStartTime(k))});
        if (k == segments - 1)
            out.labels.append({QRect(narrowToInt(ex - h), 13, 50, 50), screenLabelText(rec.SegmentEndTime(k))});
        // Segments without a rate have no time to divide.
        if (rec.segmentHasRate(k))
            stepTicks(out, rec, AltTimeAxis::stepSpacing(rec.sampleRates.at(k), sw, zoom, true),
                      StepSegment{sx, ex, n, p}, ScreenView{o, h, left, right});
    }
    return out;
}

AltAxisDrawing AltTimeAxis::printBySteps(const CComtradeFile &rec, const QRect &rect, bool top)
{
    AltAxisDrawing out;
    const int y0 = top ? 29 : 0;
    const int y1 = top ? 24 : 6;
    const int textTop = top ? 3 : 7;
    const qint64 left = rect.left();
    const qint64 right = rect.right();
    axisLine(out, std::max<qint64>(left, 0), std::min<qint64>(right, rec.TotalWidth()), y0);
    const double sw = rec.display.samplingWidth;
    const double zoom = rec.display.zoomX;
    const double p = stepPixels(double(truncateToInt64(sw * zoom + 0.5)), sw);
    if (!std::isfinite(p) || p <= 0)
        return out;
    const auto within = [&](qint64 x) { return x >= left && x <= right; };
    const int segments = lastWithSamples(rec) + 1;
    for (int k = 0; k < segments; ++k) {
        if (rec.segmentCount(k) == 0)
            continue;
        const qint64 sx = rec.SegmentStartX(k);
        const qint64 ex = rec.SegmentEndX(k);
        if (sx > right)
            break;
        const qint64 n = truncateToInt64(double(ex - sx) / p + 0.5) + 1;
        if (within(sx))
            out.lines.append(tick(sx, y0, y1));
        if (within(ex))
            out.lines.append(tick(ex, y0, y1));
        if (within(sx))
            out.labels.append({QRect(narrowToInt(sx), textTop, 50, 50), printLabelText(rec.SegmentStartTime(k))});
        if (k == segments - 1 && within(ex))
            out.labels.append({QRect(narrowToInt(ex), textTop, 50, 50), printLabelText(rec.SegmentEndTime(k))});
        if (!rec.segmentHasRate(k))
            continue;
        const StepSpacing spacing = stepSpacing(rec.sampleRates.at(k), sw, zoom, false);
        const qint64 mj = std::max<qint64>(1, truncateToInt64(0.5 + spacing.major / p));
        const double every = p * double(mj);
        for (qint64 m = firstStep(double(left), double(sx), every); m <= n / mj; ++m) {
            const qint64 x = sx + truncateToInt64(0.5 + double(m) * every);
            if (x < left)
                continue;
            if (x > right || x + 5 * sw > ex)
                break;
            out.lines.append(tick(x, y0, y1));
            const QRect box = top ? QRect(narrowToInt(x - 5), 3, 30, 20) : QRect(narrowToInt(x - 5), 7, 20, 20);
            out.labels.append({box, printLabelText(roundHalfAway(rec.XToTime(narrowToInt(x))))});
        }
    }
    return out;
}
