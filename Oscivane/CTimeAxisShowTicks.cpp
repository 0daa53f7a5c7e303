// Ticks and labels of the time axis, on screen and in print. Both look only
// at the samples whose ticks can show, found directly from the scroll offset
// or the printed piece, and at most at the first 10000 segments.
#include "CTimeAxisShow.h"

#include "CComtradeFile.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

qint64 floorMod(qint64 t, qint64 period)
{
    const qint64 m = t % period;
    return m < 0 ? m + period : m;
}

// The crossing test of one tick period: t0 mod P >= t1 mod P, which for
// samples less than a period apart says that a multiple of P lies after t0
// and at or before t1. Called sample after sample, it carries the remainder
// on instead of dividing each time.
class Crossing
{
public:
    explicit Crossing(qint64 period) : period(period) {}

    bool at(qint64 t0, qint64 t1)
    {
        // Periods this long never cross between real samples; they also
        // keep the sum below from overflowing.
        if (period <= 0 || period > (qint64(1) << 60))
            return period > 0 && floorMod(t0, period) >= floorMod(t1, period);
        const qint64 r0 = (known && t0 == lastT) ? lastR : floorMod(t0, period);
        qint64 r1 = 0;
        qint64 d = 0;
        if (!__builtin_sub_overflow(t1, t0, &d) && d >= 0 && d < period) {
            r1 = r0 + d;
            if (r1 >= period)
                r1 -= period;
        } else {
            r1 = floorMod(t1, period);
        }
        known = true;
        lastT = t1;
        lastR = r1;
        return r0 >= r1;
    }

private:
    qint64 period;
    bool known = false;
    qint64 lastT = 0;
    qint64 lastR = 0;
};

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

// What both axes share: the recording's samples with a time stamp, the
// segments and the scale mode of the zoom. Samples stand where the traces
// put them, at the x of the recording's conversions.
struct AxisScale
{
    explicit AxisScale(const CComtradeFile &rec);

    // The samples whose x may lie near a pixel range, from the pixels a
    // sample (per sample) or a group of c samples (grouped) take.
    qint64 firstNear(qint64 x) const;
    qint64 lastNear(qint64 x) const;

    SampleColumns::Pitch pitch;
    int mode = 0;       // 1 per sample, 2 grouped, 0 no ticks
    double step = 2.0;  // pixels per sample, per-sample mode
    qint64 c = 1;       // samples that share a group, grouped mode
    double group = 2.0; // pixels per group, grouped mode
    qint64 total = 0;
    int segments = 0;
};

AxisScale::AxisScale(const CComtradeFile &rec) : pitch(rec.display)
{
    const double zoom = rec.display.zoomX;
    const qint64 z = truncateToInt64(128 * zoom);
    if (z >= 128) {
        mode = 1;
        step = pitch.perSample();
    } else if (z >= 1 && z <= 64) {
        mode = 2;
        c = std::max<qint64>(1, truncateToInt64(1 / zoom));
        group = pitch.perSample() * double(c);
    }
    // A sample without a time stamp has no time to label.
    total = std::min<qint64>(rec.TotalDots(), rec.timeStamps.size());
    segments = rec.segmentLimit();
}

qint64 AxisScale::firstNear(qint64 x) const
{
    if (mode == 1)
        return truncateToInt64(double(x) / step - 1.0);
    return saturatingMultiply(truncateToInt64(double(x) / group) - 1, c);
}

qint64 AxisScale::lastNear(qint64 x) const
{
    if (mode == 1)
        return truncateToInt64(double(x) / step + 1.0);
    return saturatingMultiply(truncateToInt64(double(x) / group) + 1, c);
}

qint64 labelMs(const CComtradeFile &rec, qint64 t)
{
    return t / 1000 + rec.firstSampleOffsetMs;
}

// Segment k (samples s..e-1) as the axes walk it: from..to-1 the samples to
// look at, rate its sampling rate when it has one (else 0).
struct AxisSegment
{
    int k;
    qint64 s;
    qint64 e;
    qint64 from;
    qint64 to;
    bool hasRate;
    double rate;
    bool last; // the recording's last segment that holds samples

    // The first sample of a segment and the recording's last one carry a
    // boundary tick and label.
    bool boundary(qint64 j) const { return j == s || (last && j == e - 1); }
    // A major label keeps more than near samples off both ends.
    bool clearOfEnds(qint64 j, qint64 near) const
    {
        return std::llabs(j - s) > near && std::llabs(j - e) > near;
    }
};

// Calls visit(segment, x) for every segment that holds samples of
// first..last-1, with x(j) the content x of sample j.
template<typename Visit>
void forSegments(const CComtradeFile &rec, const AxisScale &scale, qint64 first, qint64 last,
                 Visit visit)
{
    const qint64 dots = rec.totalDotCount();
    qint64 s = 0;
    for (int k = 0; k < scale.segments; ++k) {
        const qint64 e = s + rec.segmentCount(k);
        if (s >= last)
            break;
        if (e >= first) {
            const int startX = scale.pitch.segmentStartX(s);
            const auto x = [&scale, startX, s](qint64 j) { return scale.pitch.x(startX, j - s); };
            const bool hasRate = rec.segmentHasRate(k);
            const AxisSegment segment{k, s, e, std::max(s, first), std::min(e, last), hasRate,
                                      hasRate ? rec.sampleRates.at(k) : 0.0, e >= dots};
            visit(segment, x);
        }
        s = e;
    }
}

void perSampleScreen(const CComtradeFile &rec, const AxisScale &scale, int left, int right,
                     qint64 h, CTimeAxisShow::AxisTicks &out)
{
    const qint64 first = std::max<qint64>(0, scale.firstNear(left + h - 51));
    const qint64 last = std::min(scale.total, scale.lastNear(right + h + 51));
    const qint64 *ts = rec.timeStamps.constData();
    forSegments(rec, scale, first, last, [&](const AxisSegment &seg, auto xOf) {
        const Periods periods = screenPeriods(seg.rate);
        Crossing minor(periods.minor);
        Crossing major(periods.major);
        for (qint64 j = seg.from; j < seg.to; ++j) {
            const qint64 p = xOf(j);
            const bool v = p - h >= 0;
            const int x = narrowToInt(p - h);
            bool labelled = false;
            if (p % 2 == 0 && v)
                out.ticks.append({x, 2});
            if (seg.boundary(j)) {
                if (v)
                    out.ticks.append({x, 8});
                labelled = true;
            } else if (seg.hasRate) {
                // Segments without a rate have no time to divide.
                if (minor.at(ts[j - 1], ts[j]) && v)
                    out.ticks.append({x, 4});
                if (major.at(ts[j - 1], ts[j])) {
                    if (v)
                        out.ticks.append({x, 6});
                    labelled = seg.clearOfEnds(j, 10);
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
    const qint64 first = std::max<qint64>(0, scale.firstNear(qint64(left) + h - 51));
    const qint64 last = std::min(scale.total, scale.lastNear(qint64(right) + h + 51));
    const qint64 *ts = rec.timeStamps.constData();
    forSegments(rec, scale, first, last, [&](const AxisSegment &seg, auto xOf) {
        const Periods periods = lowRatePeriods(seg.rate);
        Crossing minor(periods.minor);
        Crossing major(periods.major);
        Crossing wide(saturatingMultiply(c, periods.major));
        for (qint64 l = seg.from; l < seg.to; ++l) {
            const int x = narrowToInt(xOf(l) - h);
            bool labelled = false;
            if (seg.boundary(l)) {
                out.ticks.append({x, 6});
                out.ticks.append({x + 1, 6});
                labelled = true;
            } else if (seg.hasRate) {
                if (minor.at(ts[l - 1], ts[l]))
                    out.ticks.append({x, 2});
                if (major.at(ts[l - 1], ts[l]))
                    out.ticks.append({x, 4});
                if (wide.at(ts[l - 1], ts[l])) {
                    out.ticks.append({x, 6});
                    labelled = seg.clearOfEnds(l, 10 * c);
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
    const AxisScale scale(rec);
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
    const AxisScale scale(rec);
    if (scale.mode == 0)
        return items;
    const bool perSample = scale.mode == 1;
    const qint64 c = scale.c;
    const qint64 first = std::clamp<qint64>(scale.firstNear(qint64(rect.left()) - 51), 0, scale.total);
    const qint64 last = std::clamp<qint64>(scale.lastNear(qint64(rect.right()) + 51), 0, scale.total);
    const int labelShift = perSample ? 10 : 5;
    const qint64 near = perSample ? 10 : 10 * c;
    const qint64 *ts = rec.timeStamps.constData();
    forSegments(rec, scale, first, last, [&](const AxisSegment &seg, auto xOf) {
        const Periods periods = lowRatePeriods(seg.rate);
        // The period that is labelled: the major one per sample, c major
        // periods when grouped.
        Crossing minor(periods.minor);
        Crossing major(periods.major);
        Crossing labelled(perSample ? periods.major : saturatingMultiply(c, periods.major));
        for (qint64 j = seg.from; j < seg.to; ++j) {
            const qint64 px = xOf(j);
            if (px < rect.left())
                continue;
            if (px > rect.right())
                break;
            const int x = int(px);
            if (perSample && px % 2 == 0)
                items.append({PrintItem::Tick, x, 0});
            if (seg.boundary(j)) {
                items.append({PrintItem::Tick, x, 0});
                items.append({PrintItem::Tick, x + 1, 0});
                items.append({PrintItem::BoundaryLabel, x - labelShift, labelMs(rec, ts[j])});
                continue;
            }
            if (!seg.hasRate)
                continue;
            if (minor.at(ts[j - 1], ts[j]))
                items.append({PrintItem::Tick, x, 0});
            if (!perSample && major.at(ts[j - 1], ts[j]))
                items.append({PrintItem::Tick, x, 0});
            if (labelled.at(ts[j - 1], ts[j])) {
                items.append({PrintItem::Tick, x, 0});
                if (seg.clearOfEnds(j, near))
                    items.append({PrintItem::MajorLabel, x - labelShift, labelMs(rec, ts[j])});
            }
        }
    });
    return items;
}

// Below a second the milliseconds alone, else seconds, mark and three digits.
static QString msLabel(qint64 ms, QChar mark)
{
    if (ms < 1000)
        return QString::number(ms);
    return QStringLiteral("%1%2%3").arg(ms / 1000).arg(mark).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString CTimeAxisShow::tickLabelText(qint64 ms)
{
    return msLabel(ms, QLatin1Char('"'));
}

QString CTimeAxisShow::printLabelText(qint64 ms)
{
    return msLabel(ms, QLatin1Char(','));
}

namespace {

// The printed ticks, in two calls of the painter instead of one a tick: a
// tick takes the colour of the pen as the labels before it left it, which
// is the pen's own colour up to the first label and the labels' colour
// after it. The ticks lie in their own rows, apart from the labels' texts,
// so the texts may follow them. They are drawn clipped to their own extent,
// which has the painter draw them faster and changes no pixel.
void drawPrintTicks(QPainter &painter, const QVector<CTimeAxisShow::PrintItem> &items, QPoint offset,
                    int y0, int y1, const QColor &labelled)
{
    std::vector<QLine> before;
    std::vector<QLine> after;
    std::vector<QLine> *ticks = &before;
    int left = INT_MAX;
    int right = INT_MIN;
    for (const CTimeAxisShow::PrintItem &item : items) {
        if (item.kind != CTimeAxisShow::PrintItem::Tick) {
            ticks = &after;
            continue;
        }
        const QPoint from = QPoint(item.x, y0) + offset;
        ticks->emplace_back(from, QPoint(item.x, y1) + offset);
        left = std::min(left, from.x());
        right = std::max(right, from.x());
    }
    if (before.empty() && after.empty())
        return;
    const int width = std::max(1, painter.pen().width());
    painter.save();
    painter.setClipRect(QRect(QPoint(left - width, std::min(y0, y1) + offset.y() - width),
                              QPoint(right + width, std::max(y0, y1) + offset.y() + width)),
                        Qt::IntersectClip);
    painter.drawLines(before.data(), int(before.size()));
    QPen pen = painter.pen();
    pen.setColor(labelled);
    painter.setPen(pen);
    painter.drawLines(after.data(), int(after.size()));
    painter.restore();
}

} // namespace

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
    const QVector<PrintItem> items = printItems(*recording, rect);
    drawPrintTicks(*painter, items, offset, y0, y1, labelled);
    for (const PrintItem &item : items) {
        if (item.kind == PrintItem::Tick)
            continue;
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
