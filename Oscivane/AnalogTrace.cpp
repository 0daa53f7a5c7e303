#include "AnalogTrace.h"

#include "AnalogChannel.h"
#include "CComtradeFile.h"
#include "PixelRuns.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Pixel offsets are kept far inside int, so that base line arithmetic and
// the painter's fixed-point maths cannot overflow.
constexpr double offsetLimit = 1e8;

int pixelOffset(double c)
{
    if (std::isnan(c))
        return 0;
    return int(std::clamp(c, -offsetLimit, offsetLimit));
}

// Slow segments are drawn as envelope bars.
constexpr double slowRate = 100.1;

} // namespace

int ValueScale::offset(double v) const
{
    return pixelOffset(v * scale / divisor * zoom);
}

// File values of a channel by sample index, as ValueAt in value mode 0
// gives them: the raw count clamped to the channel's limits, 0 outside the
// samples.
class AnalogTrace::Values
{
public:
    explicit Values(const AnalogChannel &channel)
        : data(channel.samples.constData()), size(channel.samples.size()), low(channel.minValue),
          high(channel.maxValue), summary(channel.currentSummary())
    {
    }

    double at(qint64 dot) const { return dot < 0 || dot >= size ? 0.0 : clamp(data[dot]); }

    // Smallest and largest value of the samples a .. b (a <= b).
    void range(qint64 a, qint64 b, double &smallest, double &largest) const
    {
        const qint64 from = std::max<qint64>(a, 0);
        const qint64 to = std::min<qint64>(b, qint64(size) - 1);
        bool any = false;
        double lo = 0.0;
        double hi = 0.0;
        if (from <= to) {
            qint32 rawLow = INT_MAX;
            qint32 rawHigh = INT_MIN;
            if (summary) {
                summary->range(from, to + 1, rawLow, rawHigh);
            } else {
                for (qint64 i = from; i <= to; ++i) {
                    rawLow = std::min(rawLow, data[i]);
                    rawHigh = std::max(rawHigh, data[i]);
                }
            }
            // The clamp maps the raw extremes to the extremes of the
            // values, also when the limits are the wrong way round (it then
            // gives one of two values).
            const double p = clamp(rawLow);
            const double q = clamp(rawHigh);
            lo = std::min(p, q);
            hi = std::max(p, q);
            any = true;
        }
        if (a < from || b > to) {
            lo = any ? std::min(lo, 0.0) : 0.0;
            hi = any ? std::max(hi, 0.0) : 0.0;
        }
        smallest = lo;
        largest = hi;
    }

    // The samples from dot on are read soon.
    void prefetch(qint64 dot) const
    {
        if (summary)
            summary->prefetch(dot);
        else if (dot >= 0 && dot < size)
            __builtin_prefetch(data + dot);
    }

    // No value is farther from 0 than this.
    double magnitude() const { return std::max(std::fabs(double(low)), std::fabs(double(high))); }

private:
    double clamp(qint32 c) const { return c > high ? high : (c < low ? low : c); }

    const qint32 *data;
    int size;
    qint32 low;
    qint32 high;
    const SampleSummary *summary;
};

// The rows of a channel's values around one base line (in the painter's
// coordinates): base - offset(v), saturated as the offsets and points are.
// Where no value of the channel comes near those limits, the plain
// arithmetic gives the same and saves the checks.
class AnalogTrace::Rows
{
public:
    Rows(const Values &values, ValueScale scale, qint64 base) : scale(scale), base(base)
    {
        const double reach = values.magnitude() * std::fabs(scale.scale) / scale.divisor * std::fabs(scale.zoom);
        plain = std::isfinite(reach) && reach < offsetLimit / 2 && std::llabs(base) < (qint64(1) << 30);
    }

    int of(double v) const
    {
        if (plain)
            return int(base) - int(v * scale.scale / scale.divisor * scale.zoom);
        return narrowToInt(base - scale.offset(v));
    }

private:
    ValueScale scale;
    qint64 base;
    bool plain = false;
};

// One pixel column of a trace in runs: the rows of its first and last
// samples and the rows its samples span.
struct AnalogTrace::Span
{
    qint64 x; // content x
    int first;
    int last;
    int top;
    int bottom;

    void reach(int y)
    {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The columns of a trace in runs, in x order. A column is written once the
// column after it is known: its run reaches that column's first sample,
// and the next run reaches this column's last one.
class AnalogTrace::Chain
{
public:
    explicit Chain(PixelRuns &runs) : out(runs) {}

    PixelRuns &runs() { return out; }

    bool holds(qint64 x) const { return held && !ghost && (x == span.x || x == span.x + 1); }

    // The trace arrives at column x, row y from a point drawn otherwise (a
    // polyline or a bar): the next column takes it as its neighbour, and a
    // column at the same x as its own sample.
    void lead(qint64 x, int y)
    {
        end();
        span = Span{x, y, y, y, y};
        held = true;
        ghost = true;
    }

    void add(Span next)
    {
        if (held) {
            if (next.x == span.x) {
                // Samples of two segments that share a pixel column.
                span.reach(next.top);
                span.reach(next.bottom);
                span.last = next.last;
                ghost = false;
                return;
            }
            if (next.x == span.x + 1) {
                span.reach(next.first);
                next.reach(span.last);
            }
            end();
        }
        span = next;
        held = true;
        ghost = false;
    }

    // A point of the trace drawn otherwise follows at column x, row y.
    void joinTo(qint64 x, int y)
    {
        if (holds(x))
            span.reach(y);
    }

    void end()
    {
        if (held && !ghost)
            out.add(span.x, span.top, span.bottom);
        held = false;
        ghost = false;
    }

private:
    PixelRuns &out;
    Span span{};
    bool held = false;
    bool ghost = false; // span is the point of lead, not a column
};

AnalogTrace::AnalogTrace(const CComtradeFile &rec, const SampleColumns &columns, qint64 xShift, qint64 yShift,
                         qint64 lo, qint64 hi, bool joinSegments)
    : rec(rec), cols(columns), pitch(rec.display), xShift(xShift), yShift(yShift), lo(lo), hi(hi),
      joinSegments(joinSegments)
{
}

double AnalogTrace::valueAt(const AnalogChannel &channel, qint64 dot)
{
    return Values(channel).at(dot);
}

bool AnalogTrace::dense(int segmentIndex) const
{
    // Three samples a column as soon as a sample is less than half a pixel
    // wide: the first three samples of every segment then share a column.
    return !pitch.isWhole() && pitch.width(2) == 0 && cols.segments.at(segmentIndex).count >= 3;
}

int AnalogTrace::painterX(qint64 x) const
{
    return narrowToInt(saturatingAdd(x, xShift));
}

void AnalogTrace::draw(QPainter *painter, const AnalogChannel &channel, ValueScale scale, int base)
{
    this->painter = painter;
    hasLast = false;
    polyline = false;
    const Values values(channel);
    const Rows rows(values, scale, saturatingAdd(base, yShift));
    PixelRuns runs(*painter, xShift);
    Chain chain(runs);
    for (int s = 0; s < cols.segments.size(); ++s) {
        if (rec.sampleRates.at(cols.segments.at(s).index) < slowRate)
            drawBars(s, values, scale, base, chain);
        else if (dense(s))
            drawRuns(s, values, rows, chain);
        else
            drawLine(s, values, rows, chain);
        if (!joinSegments)
            chain.end();
    }
    chain.end();
}

AnalogTrace::Span AnalogTrace::spanOf(int column, qint64 firstDot, const Values &values, const Rows &rows) const
{
    const SampleColumns::Column &c = cols.columns.at(column);
    const qint64 first = firstDot + c.first;
    const int y = rows.of(values.at(first));
    Span span{c.x, y, y, y, y};
    if (c.count == 1)
        return span;
    const qint64 last = first + c.count - 1;
    span.last = rows.of(values.at(last));
    double low = 0.0;
    double high = 0.0;
    values.range(first, last, low, high);
    span.reach(span.last);
    span.reach(rows.of(low));
    span.reach(rows.of(high));
    return span;
}

void AnalogTrace::drawLine(int segment, const Values &values, const Rows &rows, Chain &chain)
{
    const SampleColumns::Segment &seg = cols.segments.at(segment);
    points.clear();
    const bool joined = joinSegments && polyline && hasLast;
    if (joined)
        points.push_back(last);
    qint64 headX = 0;
    qint64 tailX = 0;
    for (int c = seg.columnBegin; c < seg.columnEnd; ++c) {
        const SampleColumns::Column &column = cols.columns.at(c);
        if (column.x < lo || column.x > hi)
            continue;
        if (points.size() == (joined ? 1u : 0u))
            headX = column.x;
        tailX = column.x;
        const int x = painterX(column.x);
        const qint64 first = seg.firstDot + column.first;
        for (int l = 0; l < column.count; ++l)
            points.emplace_back(x, rows.of(values.at(first + l)));
    }
    if (points.size() == (joined ? 1u : 0u))
        return;
    if (joined)
        chain.joinTo(headX, points.at(1).y());
    chain.end();
    polyline = true;
    if (points.size() >= 2)
        painter->drawPolyline(points.data(), int(points.size()));
    last = points.back();
    lastX = tailX;
    hasLast = true;
}

void AnalogTrace::drawRuns(int segment, const Values &values, const Rows &rows, Chain &chain)
{
    const SampleColumns::Segment &seg = cols.segments.at(segment);
    if (seg.columnBegin >= seg.columnEnd)
        return;
    Span span = spanOf(seg.columnBegin, seg.firstDot, values, rows);
    const bool joined = joinSegments && polyline && hasLast;
    if (!joined) {
        chain.end();
    } else if (!chain.holds(span.x)) {
        // From the end of what came before: into the first column when that
        // lies beside it, else by a line.
        chain.end();
        if (lastX >= span.x - 1)
            chain.lead(lastX, last.y());
        else
            painter->drawLine(last, QPoint(painterX(span.x), span.first));
    }
    chain.add(span);
    // Columns of many samples lie far apart in memory: what the columns a
    // few ahead read is fetched while this one is worked out.
    constexpr int ahead = 4;
    for (int c = seg.columnBegin + 1; c < seg.columnEnd; ++c) {
        if (c + ahead < seg.columnEnd)
            values.prefetch(seg.firstDot + cols.columns.at(c + ahead).first);
        span = spanOf(c, seg.firstDot, values, rows);
        chain.add(span);
    }
    polyline = true;
    last = QPoint(painterX(span.x), span.last);
    lastX = span.x;
    hasLast = true;
}

void AnalogTrace::drawBars(int segment, const Values &values, ValueScale scale, int base, Chain &chain)
{
    const SampleColumns::Segment &seg = cols.segments.at(segment);
    const bool runs = dense(segment);
    const qint64 b = saturatingAdd(base, yShift);
    auto row = [b](int offset) { return narrowToInt(b - offset); };
    auto drawn = [&](const SampleColumns::Column &column) { return runs || (column.x >= lo && column.x <= hi); };
    int c = seg.columnBegin;
    while (c < seg.columnEnd && !drawn(cols.columns.at(c)))
        ++c;
    if (c >= seg.columnEnd)
        return;
    const SampleColumns::Column &head = cols.columns.at(c);
    if (joinSegments && hasLast && head.first == 0) {
        const QPoint into(painterX(head.x), row(scale.offset(values.at(seg.firstDot))));
        chain.joinTo(head.x, into.y());
        painter->drawLine(last, into);
    }
    chain.end();
    // Half the pixel length of the bar of an offset: all bars of a column
    // hold the base line, so the longest covers the others.
    auto reach = [](int k) { return k >= 0 ? qint64(k) + 1 : -qint64(k) - 1; };
    bars.clear();
    const SampleColumns::Column *tail = &head;
    for (; c < seg.columnEnd; ++c) {
        const SampleColumns::Column &column = cols.columns.at(c);
        if (!drawn(column))
            continue;
        const qint64 first = seg.firstDot + column.first;
        int k = scale.offset(values.at(first));
        if (column.count > 1) {
            double low = 0.0;
            double high = 0.0;
            values.range(first, first + column.count - 1, low, high);
            const int ka = scale.offset(low);
            const int kb = scale.offset(high);
            k = reach(ka) >= reach(kb) ? ka : kb;
        }
        const int top = narrowToInt(b - k - 1);
        const int bottom = narrowToInt(b + k + 1);
        if (runs)
            chain.runs().add(column.x, top, bottom);
        else
            bars.emplace_back(painterX(column.x), top, painterX(column.x), bottom);
        tail = &column;
    }
    if (!runs)
        painter->drawLines(bars.data(), int(bars.size()));
    last = QPoint(painterX(tail->x), row(scale.offset(values.at(seg.firstDot + tail->first + tail->count - 1))));
    lastX = tail->x;
    hasLast = true;
}
