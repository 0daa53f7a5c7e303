// Ticks and labels of the time axis, on screen and in print. Both look only
// at the samples whose ticks can show, found directly from the scroll offset
// or the printed piece, and at most at the first 10000 segments.
#include "CTimeAxisShow.h"

#include "CComtradeFile.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

qint64 truncate64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return LLONG_MAX;
    if (value <= -9.2e18)
        return LLONG_MIN;
    return qint64(value);
}

int narrow(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// Whether a multiple of period (µs) lies after t0 and at or before t1, for
// samples less than a period apart.
bool crosses(qint64 t0, qint64 t1, qint64 period)
{
    if (period <= 0)
        return false;
    auto mod = [period](qint64 t) {
        const qint64 m = t % period;
        return m < 0 ? m + period : m;
    };
    return mod(t0) >= mod(t1);
}

// Minor and major tick periods of a segment in µs, by its rate.
struct Periods
{
    qint64 minor;
    qint64 major;
};

Periods screenPeriods(double f)
{
    if (f <= 5)
        return {5000000, 20000000};
    if (f <= 20)
        return {200000, 1000000};
    if (f <= 50)
        return {100000, 500000};
    return {5000, 20000};
}

Periods lowRatePeriods(double f)
{
    return f <= 50 ? Periods{100000, 500000} : Periods{5000, 20000};
}

qint64 multiply(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return LLONG_MAX;
    return product;
}

// What both axes share: the recording's samples with a time stamp, the
// segments and the scale mode of the zoom.
struct AxisScale
{
    int mode = 0; // 1 per sample, 2 grouped, 0 no ticks
    double q = 2.0; // pixels per sample, per-sample mode
    qint64 c = 1;   // samples per 2 pixels, grouped mode
    qint64 total = 0;
    int segments = 0;
};

AxisScale axisScale(const CComtradeFile &rec)
{
    AxisScale scale;
    const double zoom = rec.display.zoomX;
    const qint64 z = truncate64(128 * zoom);
    if (z >= 128) {
        scale.mode = 1;
        scale.q = 2.0 * zoom;
    } else if (z >= 1 && z <= 64) {
        scale.mode = 2;
        scale.c = std::max<qint64>(1, truncate64(1 / zoom));
    }
    // A sample without a time stamp has no time to label.
    scale.total = std::min<qint64>(rec.TotalDots(), rec.timeStamps.size());
    scale.segments = rec.segmentLimit();
    return scale;
}

qint64 labelMs(const CComtradeFile &rec, qint64 t)
{
    return t / 1000 + rec.firstSampleOffsetMs;
}

// Calls visit(k, s, e, from, to) for every segment k (samples s..e-1) that
// holds samples of first..last-1, with from..to-1 the samples to look at.
template<typename Visit>
void forSegments(const CComtradeFile &rec, const AxisScale &scale, qint64 first, qint64 last,
                 Visit visit)
{
    qint64 s = 0;
    for (int k = 0; k < scale.segments; ++k) {
        const qint64 e = s + rec.segmentCount(k);
        if (s >= last)
            break;
        if (e >= first)
            visit(k, s, e, std::max(s, first), std::min(e, last));
        s = e;
    }
}

void perSampleScreen(const CComtradeFile &rec, const AxisScale &scale, int left, int right,
                     qint64 h, CTimeAxisShow::AxisTicks &out)
{
    const double q = scale.q;
    const qint64 first = std::max<qint64>(0, truncate64(double(left + h - 51) / q - 1.0));
    const qint64 last = std::min(scale.total, truncate64(double(right + h + 51) / q + 1.0));
    const qint64 *ts = rec.timeStamps.constData();
    forSegments(rec, scale, first, last, [&](int k, qint64 s, qint64 e, qint64 from, qint64 to) {
        const bool hasRate = rec.segmentHasRate(k);
        const Periods periods = screenPeriods(hasRate ? rec.sampleRates.at(k) : 0.0);
        for (qint64 j = from; j < to; ++j) {
            const qint64 p = truncate64(double(j) * q);
            const bool v = p - h >= 0;
            const int x = narrow(truncate64(double(j) * q - double(h)));
            bool labelled = false;
            if (p % 2 == 0 && v)
                out.ticks.append({x, 2});
            if (j == s || (k == scale.segments - 1 && j == e - 1)) {
                if (v)
                    out.ticks.append({x, 8});
                labelled = true;
            } else if (hasRate) {
                // Segments without a rate have no time to divide.
                if (crosses(ts[j - 1], ts[j], periods.minor) && v)
                    out.ticks.append({x, 4});
                if (crosses(ts[j - 1], ts[j], periods.major)) {
                    if (v)
                        out.ticks.append({x, 6});
                    labelled = std::llabs(j - s) > 10 && std::llabs(j - e) > 10;
                }
            }
            if (labelled && v)
                out.labels.append({x, labelMs(rec, ts[j])});
        }
    });
}

void groupedScreen(const CComtradeFile &rec, const AxisScale &scale, int left, int right, qint64 h,
                   CTimeAxisShow::AxisTicks &out)
{
    const qint64 c = scale.c;
    const qint64 first = std::max<qint64>(0, multiply((qint64(left) + h - 51) / 2 - 1, c));
    const qint64 last = std::min(scale.total, multiply((qint64(right) + h + 51) / 2 + 1, c));
    const qint64 *ts = rec.timeStamps.constData();
    forSegments(rec, scale, first, last, [&](int k, qint64 s, qint64 e, qint64 from, qint64 to) {
        const bool hasRate = rec.segmentHasRate(k);
        const Periods periods = lowRatePeriods(hasRate ? rec.sampleRates.at(k) : 0.0);
        const qint64 wide = multiply(c, periods.major);
        for (qint64 l = from; l < to; ++l) {
            const int x = narrow((l * 2) / c - h);
            bool labelled = false;
            if (l == s || (k == scale.segments - 1 && l == e - 1)) {
                out.ticks.append({x, 6});
                out.ticks.append({x + 1, 6});
                labelled = true;
            } else if (hasRate) {
                if (crosses(ts[l - 1], ts[l], periods.minor))
                    out.ticks.append({x, 2});
                if (crosses(ts[l - 1], ts[l], periods.major))
                    out.ticks.append({x, 4});
                if (crosses(ts[l - 1], ts[l], wide)) {
                    out.ticks.append({x, 6});
                    labelled = std::llabs(l - s) > 10 * c && std::llabs(l - e) > 10 * c;
                }
            }
            if (labelled)
                out.labels.append({x, labelMs(rec, ts[l])});
        }
    });
}

} // namespace

CTimeAxisShow::AxisTicks CTimeAxisShow::screenTicks(const CComtradeFile &rec, int left, int right,
                                                    int hScroll)
{
    AxisTicks out;
    const AxisScale scale = axisScale(rec);
    if (scale.mode == 1)
        perSampleScreen(rec, scale, left, right, hScroll, out);
    else if (scale.mode == 2)
        groupedScreen(rec, scale, left, right, hScroll, out);
    return out;
}

QVector<CTimeAxisShow::PrintItem> CTimeAxisShow::printItems(const CComtradeFile &rec,
                                                            const QRect &rect)
{
    QVector<PrintItem> items;
    const AxisScale scale = axisScale(rec);
    if (scale.mode == 0)
        return items;
    const bool perSample = scale.mode == 1;
    const double q = scale.q;
    const qint64 c = scale.c;
    qint64 first = 0;
    qint64 last = 0;
    if (perSample) {
        first = truncate64(double(rect.left() - 51) / q - 1.0);
        last = truncate64(double(rect.right() + 51) / q + 1.0);
    } else {
        first = multiply((qint64(rect.left()) - 51) / 2 - 1, c);
        last = multiply((qint64(rect.right()) + 51) / 2 + 1, c);
    }
    first = std::clamp<qint64>(first, 0, scale.total);
    last = std::clamp<qint64>(last, 0, scale.total);
    const int labelShift = perSample ? 10 : 5;
    const qint64 near = perSample ? 10 : 10 * c;
    const qint64 *ts = rec.timeStamps.constData();
    forSegments(rec, scale, first, last, [&](int k, qint64 s, qint64 e, qint64 from, qint64 to) {
        const bool hasRate = rec.segmentHasRate(k);
        const Periods periods = lowRatePeriods(hasRate ? rec.sampleRates.at(k) : 0.0);
        for (qint64 j = from; j < to; ++j) {
            const qint64 px = perSample ? truncate64(double(j) * q) : (j * 2) / c;
            if (px < rect.left())
                continue;
            if (px > rect.right())
                break;
            const int x = int(px);
            if (perSample && px % 2 == 0)
                items.append({PrintItem::Tick, x, 0});
            if (j == s || (k == scale.segments - 1 && j == e - 1)) {
                items.append({PrintItem::Tick, x, 0});
                items.append({PrintItem::Tick, x + 1, 0});
                items.append({PrintItem::BoundaryLabel, x - labelShift, labelMs(rec, ts[j])});
                continue;
            }
            if (!hasRate)
                continue;
            if (crosses(ts[j - 1], ts[j], periods.minor))
                items.append({PrintItem::Tick, x, 0});
            // The period that is labelled: the major one per sample, c
            // major periods when grouped.
            const qint64 labelPeriod = perSample ? periods.major : multiply(c, periods.major);
            if (!perSample && crosses(ts[j - 1], ts[j], periods.major))
                items.append({PrintItem::Tick, x, 0});
            if (crosses(ts[j - 1], ts[j], labelPeriod)) {
                items.append({PrintItem::Tick, x, 0});
                if (std::llabs(j - s) > near && std::llabs(j - e) > near)
                    items.append({PrintItem::MajorLabel, x - labelShift, labelMs(rec, ts[j])});
            }
        }
    });
    return items;
}

QString CTimeAxisShow::tickLabelText(qint64 ms)
{
    if (ms < 1000)
        return QString::number(ms);
    return QStringLiteral("%1\"%2").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString CTimeAxisShow::printLabelText(qint64 ms)
{
    if (ms < 1000)
        return QString::number(ms);
    return QStringLiteral("%1,%2").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

void CTimeAxisShow::DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool, bool top)
{
    if (!recording)
        return;
    const QPen savedPen = painter->pen();
    const QFont savedFont = painter->font();
    QPen pen = printPen;
    painter->setPen(pen);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    painter->setFont(font);
    painter->setBrush(printBrush);
    const int y0 = top ? 29 : 0;
    const int y1 = top ? 24 : 6;
    painter->drawLine(QPoint(std::max(rect.left(), 0), y0) + offset,
                      QPoint(std::min(rect.right(), recording->TotalWidth()), y0) + offset);
    const QColor labelled(0, 0, 64);
    for (const PrintItem &item : printItems(*recording, rect)) {
        if (item.kind == PrintItem::Tick) {
            painter->drawLine(QPoint(item.x, y0) + offset, QPoint(item.x, y1) + offset);
            continue;
        }
        pen.setColor(item.kind == PrintItem::BoundaryLabel ? QColor(0, 0, 224) : labelled);
        painter->setPen(pen);
        painter->drawText(QRect(item.x, 8, 50, 50).translated(offset),
                          Qt::AlignLeft | Qt::AlignBaseline, printLabelText(item.ms));
        pen.setColor(labelled);
        painter->setPen(pen);
    }
    painter->setPen(savedPen);
    painter->setFont(savedFont);
}
