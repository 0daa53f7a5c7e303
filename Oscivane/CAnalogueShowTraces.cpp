// The traces of the analog wave pane, on screen and in print, with the
// labels they carry. Only the visible samples are read; where several
// samples share a pixel column, the column is reduced to the few points that
// decide its pixels.
#include "CAnalogueShow.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"
#include "ThinLineRaster.h"
#include "WavePanes.h"

#include <QLine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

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

// File values of a channel by sample index, as ValueAt in value mode 0
// gives them: the raw count clamped to the channel's limits, 0 outside the
// samples.
class FileValues
{
public:
    explicit FileValues(const AnalogChannel &channel)
        : data(channel.samples.constData()), size(channel.samples.size()),
          low(channel.minValue), high(channel.maxValue)
    {
    }

    double at(qint64 dot) const
    {
        if (dot < 0 || dot >= size)
            return 0.0;
        return clamp(data[dot]);
    }

    // The raw counts of the samples a .. b, null unless they all exist.
    const qint32 *raw(qint64 a, qint64 b) const { return a >= 0 && b < size && a <= b ? data + a : nullptr; }
    // The value of a raw count.
    double value(qint32 raw) const { return clamp(raw); }

    // Smallest and largest value of the samples a .. b.
    void range(qint64 a, qint64 b, double &smallest, double &largest) const
    {
        const qint64 from = std::max<qint64>(a, 0);
        const qint64 to = std::min<qint64>(b, qint64(size) - 1);
        bool any = false;
        double lo = 0.0;
        double hi = 0.0;
        if (from <= to) {
            qint32 rawLow = data[from];
            qint32 rawHigh = data[from];
            for (qint64 i = from + 1; i <= to; ++i) {
                rawLow = std::min(rawLow, data[i]);
                rawHigh = std::max(rawHigh, data[i]);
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

    // No value is farther from 0 than this.
    double magnitude() const { return std::max(std::fabs(double(low)), std::fabs(double(high))); }

private:
    double clamp(qint32 c) const { return c > high ? high : (c < low ? low : c); }

    const qint32 *data;
    int size;
    qint32 low;
    qint32 high;
};

// The pixel offset of a value from its base line: int(v * scale / divisor
// * zoom). It never decreases or never increases with the value, so the
// extremes of the offsets lie at the extremes of the values.
struct ValueScale
{
    double scale;
    double divisor; // 90 on screen, 100 in print
    double zoom;

    int offset(double v) const { return pixelOffset(v * scale / divisor * zoom); }
};

// The y of a channel's values around one base line (in the painter's
// coordinates): base - offset(v), saturated as the offsets and points are.
// Where no value of the channel comes near those limits, the plain
// arithmetic gives the same and saves the checks on every sample.
class TraceY
{
public:
    TraceY(const FileValues &values, ValueScale scale, qint64 base) : scale(scale), base(base)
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

    // The y of n raw counts at once, where the plain arithmetic holds: a
    // loop without branches on the values, which the compiler vectorises.
    bool ofAll(const FileValues &values, const qint32 *raw, int n, int *out) const
    {
        if (!plain)
            return false;
        const int b = int(base);
        for (int j = 0; j < n; ++j)
            out[j] = b - int(values.value(raw[j]) * scale.scale / scale.divisor * scale.zoom);
        return true;
    }

private:
    ValueScale scale;
    qint64 base;
    bool plain = false;
};

// What a column of samples looks like once runs of equal y are merged
// (c0 .. cM): its ends, the points next to them and the extremes between.
struct ColumnShape
{
    int distinct; // 1, 2 or 3 for "three or more" distinct points
    int first;    // c0
    int second;   // c1
    int beforeLast; // c(M-1)
    int last;     // cM
    int innerTop; // extremes of c1 .. c(M-1)
    int innerBottom;
};

// Draws the traces of one paint: the segments and columns are shared by all
// channels, the point buffers are reused from channel to channel.
//
// A column of several samples inside a polyline is drawn from its shape
// alone: c0, c1, the smallest and the largest y of c1 .. c(M-1), c(M-1) and
// cM, in this order, give the thin solid pen's raster exactly the pixels of
// the full path (its first and last column are kept whole, because the
// line's end caps depend on their neighbours); so do wide solid pens.
// Dashed and dotted pens draw every sample: their pattern runs along the
// whole path.
class TraceDrawer
{
public:
    TraceDrawer(const CComtradeFile &rec, const SampleColumns &columns, QPoint shift, bool joinSegments)
        : rec(rec), cols(columns), shift(shift), joinSegments(joinSegments)
    {
    }

    // One channel around the base line (in the painter's coordinates before
    // the shift's y), with the painter's pen; raster, when set, draws in the
    // painter's place.
    void draw(QPainter *painter, ThinLineRaster *raster, bool reduce, const AnalogChannel &channel,
              ValueScale scale, int base)
    {
        this->painter = painter;
        this->raster = raster;
        this->reduce = reduce;
        hasLast = false;
        polyline = false;
        const FileValues values(channel);
        for (const SampleColumns::Segment &segment : cols.segments) {
            if (rec.sampleRates.at(segment.index) < 100.1)
                drawBars(segment, values, scale, base);
            else
                drawLine(segment, values, scale, base);
        }
    }

private:
    int columnX(const SampleColumns::Column &column) const
    {
        return narrowToInt(qint64(column.x) + shift.x());
    }

    int pointY(int base, int offset) const
    {
        return narrowToInt(qint64(base) + shift.y() - offset);
    }

    void drawLine(const SampleColumns::Segment &segment, const FileValues &values, ValueScale scale, int base);
    void drawBars(const SampleColumns::Segment &segment, const FileValues &values, ValueScale scale, int base);
    ColumnShape shapeOf(qint64 first, int count, const FileValues &values, const TraceY &y);
    void addColumn(int x, const ColumnShape &shape);
    void strokePolyline();
    void strokeLines(const QLine *lines, int count);
    void addPoint(int x, int y)
    {
        const QPoint p(x, y);
        if (points.empty() || points.back() != p)
            points.push_back(p);
    }

    const CComtradeFile &rec;
    const SampleColumns &cols;
    QPoint shift;
    bool joinSegments;
    QPainter *painter = nullptr;
    ThinLineRaster *raster = nullptr;
    bool reduce = false;
    bool hasLast = false;  // last is a point drawn before in this channel
    bool polyline = false; // a fast sample was drawn
    QPoint last;
    std::vector<QPoint> points;
    std::vector<QLine> bars;
    std::vector<int> ys; // the y of a column's samples
};

void TraceDrawer::strokePolyline()
{
    if (raster)
        raster->drawPolyline(points.data(), int(points.size()));
    else
        painter->drawPolyline(points.data(), int(points.size()));
}

void TraceDrawer::strokeLines(const QLine *lines, int count)
{
    if (raster)
        raster->drawLines(lines, count);
    else
        painter->drawLines(lines, count);
}

void TraceDrawer::drawLine(const SampleColumns::Segment &segment, const FileValues &values, ValueScale scale,
                           int base)
{
    points.clear();
    const bool joined = joinSegments && polyline && hasLast;
    if (joined)
        points.push_back(last);
    QPoint end;
    bool any = false;
    const TraceY y(values, scale, qint64(base) + shift.y());
    for (int c = segment.columnBegin; c < segment.columnEnd; ++c) {
        const SampleColumns::Column &column = cols.columns.at(c);
        const int x = columnX(column);
        const qint64 first = segment.firstDot + column.first;
        // The first and the last column of the polyline stay whole.
        const bool edge = c == segment.columnEnd - 1
                          || (c == segment.columnBegin && (!joined || last.x() == x));
        if (!reduce || edge || column.count < 3) {
            for (int l = 0; l < column.count; ++l)
                points.emplace_back(x, y.of(values.at(first + l)));
            end = points.back();
        } else {
            const ColumnShape shape = shapeOf(first, column.count, values, y);
            addColumn(x, shape);
            end = QPoint(x, shape.last);
        }
        any = true;
    }
    if (!any)
        return;
    polyline = true;
    if (points.size() >= 2)
        strokePolyline();
    last = end;
    hasLast = true;
}

// The shape of a column of at least three samples from the y of each.
ColumnShape shapeOfYs(const int *ys, int count)
{
    ColumnShape shape{};
    shape.first = ys[0];
    int i = 1;
    while (i < count && ys[i] == shape.first)
        ++i;
    if (i == count) {
        shape.distinct = 1;
        shape.last = shape.first;
        return shape;
    }
    shape.second = ys[i];
    shape.last = ys[count - 1];
    int k = count - 2;
    while (k >= i && ys[k] == shape.last)
        --k;
    if (k < i) {
        shape.distinct = 2;
        return shape;
    }
    shape.distinct = 3;
    shape.innerTop = *std::min_element(ys + i, ys + k + 1);
    shape.innerBottom = *std::max_element(ys + i, ys + k + 1);
    shape.beforeLast = ys[k];
    return shape;
}

// The shape of a column of at least three samples: the y of every sample
// (all at once where the plain arithmetic holds), then the scans on them.
ColumnShape TraceDrawer::shapeOf(qint64 first, int count, const FileValues &values, const TraceY &y)
{
    if (ys.size() < size_t(count))
        ys.resize(size_t(count));
    const qint32 *raw = values.raw(first, first + count - 1);
    if (!raw || !y.ofAll(values, raw, count, ys.data()))
        for (int l = 0; l < count; ++l)
            ys[size_t(l)] = y.of(values.at(first + l));
    return shapeOfYs(ys.data(), count);
}

void TraceDrawer::addColumn(int x, const ColumnShape &shape)
{
    addPoint(x, shape.first);
    if (shape.distinct == 1)
        return;
    if (shape.distinct == 2) {
        addPoint(x, shape.second);
        return;
    }
    for (int y : {shape.second, shape.innerTop, shape.innerBottom, shape.beforeLast, shape.last})
        addPoint(x, y);
}

void TraceDrawer::drawBars(const SampleColumns::Segment &segment, const FileValues &values, ValueScale scale,
                           int base)
{
    bars.clear();
    const int b = narrowToInt(qint64(base) + shift.y());
    auto bar = [&](int x, int k) {
        bars.emplace_back(x, narrowToInt(qint64(b) - k - 1), x,
                          narrowToInt(qint64(b) + k + 1));
    };
    // Half the pixel length of the bar of an offset: all bars of a column
    // hold the base line, so the longest covers the others.
    auto reach = [](int k) { return k >= 0 ? qint64(k) + 1 : -qint64(k) - 1; };
    for (int c = segment.columnBegin; c < segment.columnEnd; ++c) {
        const SampleColumns::Column &column = cols.columns.at(c);
        const int x = columnX(column);
        const qint64 first = segment.firstDot + column.first;
        if (!reduce || column.count == 1) {
            for (int l = 0; l < column.count; ++l)
                bar(x, scale.offset(values.at(first + l)));
            continue;
        }
        double low = 0.0;
        double high = 0.0;
        values.range(first, first + column.count - 1, low, high);
        const int ka = scale.offset(low);
        const int kb = scale.offset(high);
        bar(x, reach(ka) >= reach(kb) ? ka : kb);
    }
    if (bars.empty())
        return;
    const SampleColumns::Column &head = cols.columns.at(segment.columnBegin);
    if (joinSegments && hasLast && segment.first == 0) {
        const QLine join(last, QPoint(columnX(head), pointY(base, scale.offset(values.at(segment.firstDot)))));
        strokeLines(&join, 1);
    }
    strokeLines(bars.data(), int(bars.size()));
    const SampleColumns::Column &tail = cols.columns.at(segment.columnEnd - 1);
    last = QPoint(columnX(tail), pointY(base, scale.offset(values.at(segment.firstDot + segment.last))));
    hasLast = true;
}

// Whether a column of samples may be drawn from its shape with this pen.
bool reducible(const QPen &pen)
{
    return pen.style() == Qt::SolidLine;
}

Qt::PenStyle penStyle(int style)
{
    return style >= Qt::NoPen && style <= Qt::DashDotDotLine ? Qt::PenStyle(style) : Qt::SolidLine;
}

QPen tracePen(const QColor &colour, int width, int style)
{
    return QPen(colour, std::max(0, width), penStyle(style), Qt::SquareCap, Qt::BevelJoin);
}

// Content anchor of a user label on its channel's trace, whose base line is
// at base: the x of the label's time and the file value there in the print
// scale. False when the label cannot be placed, which ends the drawing.
bool traceAnchor(const CComtradeFile &rec, const AnalogChannel &channel, const WaveLabel &label,
                 const ValueScale &scale, int base, QPoint &anchor)
{
    const int x = rec.TimeToX(label.anchorTime);
    if (x == -1)
        return false;
    const qint64 t = truncateToInt64(rec.XToDot(x) + 0.5);
    if (t < 0 || t >= rec.TotalDots())
        return false;
    anchor = QPoint(x, narrowToInt(qint64(base) + scale.offset(FileValues(channel).at(t))));
    return true;
}

} // namespace

void CAnalogueShow::DrawAnaWaves(QPainter *painter)
{
    if (!recording)
        return;
    const CComtradeFile &rec = *recording;
    const WaveDisplayAttr &d = rec.display;
    const QRect r = WavePanes::visibleContent(painter->viewport(), rec, hScroll);
    if (r.right() < r.left())
        return;
    SampleColumns columns;
    columns.build(rec, hScroll, qint64(hScroll) + r.width());
    TraceDrawer drawer(rec, columns, QPoint(-hScroll, 0), true);
    ThinLineRaster raster;
    const bool showLabels = CWaveToolEnv::Instance()->ShowLabel;

    qint64 y = 0;
    for (const Band &band : ShownBands(false)) {
        if (y - vScroll > r.bottom())
            break;
        const int base = narrowToInt(y + band.height / 2 - vScroll);
        y += band.height;
        if ((y - vScroll) + band.height < 0)
            continue;
        for (int j : band.channels) {
            const AnalogChannel &channel = rec.analogChannels.at(j);
            const QColor colour = channel.phaseCode >= 1 && channel.phaseCode <= 3
                                      ? AnalogPhaseColors[channel.phaseCode - 1]
                                      : d.defaultWaveColor;
            const QPen pen = tracePen(colour, d.analogPenWidth[j], d.analogPenStyle[j]);
            painter->setPen(pen);
            const bool direct = rasterTraces && raster.begin(*painter);
            drawer.draw(painter, direct ? &raster : nullptr, reduceColumns && reducible(pen), channel,
                        ValueScale{d.analogScale[j], 90.0, d.waveZoomY}, base);
            if (!showLabels)
                continue;
            const ValueScale labelScale{d.analogScale[j], 100.0, d.waveZoomY};
            for (WaveLabel &label : recording->labels) {
                if (label.channelName != channel.chId)
                    continue;
                QPoint anchor;
                if (!traceAnchor(rec, channel, label, labelScale, base, anchor))
                    return;
                DrawLabel(painter, &label, QPoint(narrowToInt(qint64(anchor.x()) - hScroll), anchor.y()));
            }
        }
    }
}

void CAnalogueShow::DrawLabel(QPainter *painter, WaveLabel *label, QPoint anchor)
{
    if (!recording || !label)
        return;
    WavePanes::drawLabel(painter, *label, WavePanes::labelBox(*recording, *label, hScroll, vScroll), anchor);
}

void CAnalogueShow::DrawPrintGrid(QPainter *painter, const QRect &rect, QPoint offset, bool colour)
{
    if (!recording || !CWaveToolEnv::Instance()->ShowGrid)
        return;
    const QRect r = WavePanes::visibleContent(rect, *recording, 0);
    if (r.right() < r.left())
        return;
    const QPen pen = painter->pen();
    painter->setPen(QPen(colour ? CWaveToolEnv::Instance()->GridColor : QColor(Qt::lightGray), 0,
                         Qt::DotLine));
    qint64 y = 0;
    for (const Band &band : ShownBands(true)) {
        const qint64 base = y + band.height / 2;
        y += band.height;
        if (base < r.top() || base > r.bottom())
            continue;
        const int by = narrowToInt(base + offset.y());
        painter->drawLine(narrowToInt(qint64(r.left()) + offset.x()), by,
                          narrowToInt(qint64(r.right()) + offset.x()), by);
    }
    painter->setPen(pen);
}

void CAnalogueShow::DrawPrintWaves(QPainter *painter, const QRect &rect, QPoint offset, bool colour)
{
    if (!recording)
        return;
    const CComtradeFile &rec = *recording;
    const WaveDisplayAttr &d = rec.display;
    const QRect r = WavePanes::visibleContent(rect, rec, 0);
    if (r.right() < r.left())
        return;
    const QPen saved = painter->pen();
    if (!colour)
        painter->setPen(blackPen);
    // The samples just outside the piece are taken too, and the traces cut
    // at its edges, so that the line between the last sample of one page
    // column and the first of the next is drawn, in part, on both pages.
    SampleColumns columns;
    columns.build(rec, r.left(), r.right(), true);
    const bool beyond = !columns.columns.isEmpty()
                        && (columns.columns.constFirst().x < r.left() || columns.columns.constLast().x > r.right());
    constexpr qint64 reach = 1 << 20;
    const QRect cut(QPoint(narrowToInt(qint64(r.left()) + offset.x()), narrowToInt(qint64(r.top()) + offset.y() - reach)),
                    QPoint(narrowToInt(qint64(r.right()) + offset.x()),
                           narrowToInt(qint64(r.bottom()) + offset.y() + reach)));
    TraceDrawer drawer(rec, columns, offset, false);
    ThinLineRaster raster;

    qint64 y = 0;
    for (const Band &band : ShownBands(true)) {
        const int base = narrowToInt(y + band.height / 2);
        for (int j : band.channels) {
            const AnalogChannel &channel = rec.analogChannels.at(j);
            if (colour)
                painter->setPen(tracePen(d.analogColor[j], d.analogPenWidth[j], d.analogPenStyle[j]));
            const ValueScale scale{d.analogScale[j], 100.0, d.waveZoomY};
            if (beyond) {
                painter->save();
                painter->setClipRect(cut, Qt::IntersectClip);
            }
            const bool direct = rasterTraces && raster.begin(*painter);
            drawer.draw(painter, direct ? &raster : nullptr, reduceColumns && reducible(painter->pen()), channel,
                        scale, base);
            if (beyond)
                painter->restore();
            for (WaveLabel &label : recording->labels) {
                if (label.channelName != channel.chId)
                    continue;
                QPoint anchor;
                if (!traceAnchor(rec, channel, label, scale, base, anchor)) {
                    painter->setPen(saved);
                    return;
                }
                DrawLabelPrint(painter, rect, offset, colour, &label, anchor);
            }
        }
        y += band.height;
    }
    painter->setPen(saved);
}

void CAnalogueShow::DrawLabelPrint(QPainter *painter, const QRect &, QPoint offset, bool colour,
                                   WaveLabel *label, QPoint anchor)
{
    if (!recording || !label)
        return;
    WavePanes::drawPrintedLabel(painter, *label, WavePanes::labelBox(*recording, *label, 0, 0), anchor,
                                offset, colour);
}
