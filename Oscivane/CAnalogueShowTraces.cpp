// The traces of the analog wave pane, on screen and in print, with the
// labels they carry. Only the visible samples are read; where several
// samples share a pixel column, the column is reduced to the few points that
// decide its pixels.
#include "CAnalogueShow.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"
#include "WavePanes.h"

#include <QLine>
#include <QPaintEngine>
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
// line's end caps depend on their neighbours). On a raster device the long
// stroke between the extremes of a tall column is costly; there the
// polyline may instead be cut: it ends one pixel after c0 towards c1, a
// plain fill covers what the full path covers between the extremes, and a
// new polyline starts one pixel before cM coming from c(M-1). Repeating the
// point at each cut keeps the pen's end caps off, and the cut is made only
// well inside the device and clip, where the raster state it depends on is
// the one the full path would have.
class TraceDrawer
{
public:
    TraceDrawer(const CComtradeFile &rec, const SampleColumns &columns, bool reduce, QPoint shift,
                bool joinSegments)
        : rec(rec), cols(columns), reduce(reduce), shift(shift), joinSegments(joinSegments)
    {
    }

    // Allows cutting tall columns (see above) where the points lie in safe,
    // for the channels drawn from now on.
    void setCuts(bool allowed, const QRect &safe)
    {
        cutsAllowed = allowed;
        safeArea = safe;
    }

    // One channel around the base line (in the painter's coordinates before
    // the shift's y).
    void draw(QPainter *painter, const AnalogChannel &channel, ValueScale scale, int base)
    {
        hasLast = false;
        polyline = false;
        const FileValues values(channel);
        for (const SampleColumns::Segment &segment : cols.segments) {
            if (rec.sampleRates.at(segment.index) < 100.1)
                drawBars(painter, segment, values, scale, base);
            else
                drawLine(painter, segment, values, scale, base);
        }
    }

private:
    // Tall columns only: below this the full stroke costs less than a cut.
    static constexpr int cutSpan = 8;

    int columnX(const SampleColumns::Column &column) const
    {
        return narrowToInt(qint64(column.x) + shift.x());
    }

    int pointY(int base, int offset) const
    {
        return narrowToInt(qint64(base) + shift.y() - offset);
    }

    void drawLine(QPainter *painter, const SampleColumns::Segment &segment, const FileValues &values,
                  ValueScale scale, int base);
    void drawBars(QPainter *painter, const SampleColumns::Segment &segment, const FileValues &values,
                  ValueScale scale, int base);
    ColumnShape shapeOf(qint64 first, int count, const FileValues &values, ValueScale scale,
                        int base) const;
    void addColumn(QPainter *painter, int x, const ColumnShape &shape);
    bool canCut(int x, const ColumnShape &shape) const;
    bool coveredByFills(int x, int top, int bottom) const;
    void addPoint(int x, int y)
    {
        const QPoint p(x, y);
        if (points.empty() || points.back() != p)
            points.push_back(p);
    }

    const CComtradeFile &rec;
    const SampleColumns &cols;
    bool reduce;
    QPoint shift;
    bool joinSegments;
    bool cutsAllowed = false;
    QRect safeArea;
    bool pieceFromCut = false; // the points began at a cut
    bool hasLast = false;  // last is a point drawn before in this channel
    bool polyline = false; // a fast sample was drawn
    QPoint last;
    std::vector<QPoint> points;
    std::vector<QRect> fills;
    std::vector<QLine> bars;
};

void TraceDrawer::drawLine(QPainter *painter, const SampleColumns::Segment &segment,
                           const FileValues &values, ValueScale scale, int base)
{
    points.clear();
    fills.clear();
    pieceFromCut = false;
    const bool joined = joinSegments && polyline && hasLast;
    if (joined)
        points.push_back(last);
    QPoint end;
    bool any = false;
    for (int c = segment.columnBegin; c < segment.columnEnd; ++c) {
        const SampleColumns::Column &column = cols.columns.at(c);
        const int x = columnX(column);
        const qint64 first = segment.firstDot + column.first;
        // The first and the last column of the polyline stay whole.
        const bool edge = c == segment.columnEnd - 1
                          || (c == segment.columnBegin && (!joined || last.x() == x));
        if (!reduce || edge || column.count < 3) {
            for (int l = 0; l < column.count; ++l)
                points.emplace_back(x, pointY(base, scale.offset(values.at(first + l))));
            end = points.back();
        } else {
            const ColumnShape shape = shapeOf(first, column.count, values, scale, base);
            addColumn(painter, x, shape);
            end = QPoint(x, shape.last);
        }
        any = true;
    }
    if (!any)
        return;
    polyline = true;
    if (points.size() >= 2)
        painter->drawPolyline(points.data(), int(points.size()));
    if (!fills.empty()) {
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        painter->setBrush(pen.brush());
        painter->setPen(Qt::NoPen);
        painter->drawRects(fills.data(), int(fills.size()));
        painter->setPen(pen);
        painter->setBrush(brush);
    }
    last = end;
    hasLast = true;
}

// The shape of a column of at least three samples. Equal values give equal
// y, so the scans compute y only where the value changes.
ColumnShape TraceDrawer::shapeOf(qint64 first, int count, const FileValues &values, ValueScale scale,
                                 int base) const
{
    ColumnShape shape{};
    const qint64 end = first + count - 1;
    const double v0 = values.at(first);
    shape.first = pointY(base, scale.offset(v0));
    qint64 i = first + 1;
    while (i <= end) {
        const double v = values.at(i);
        if (v != v0 && pointY(base, scale.offset(v)) != shape.first)
            break;
        ++i;
    }
    if (i > end) {
        shape.distinct = 1;
        shape.last = shape.first;
        return shape;
    }
    shape.second = pointY(base, scale.offset(values.at(i)));
    const double vEnd = values.at(end);
    shape.last = pointY(base, scale.offset(vEnd));
    qint64 k = end - 1;
    while (k >= i) {
        const double v = values.at(k);
        if (v != vEnd && pointY(base, scale.offset(v)) != shape.last)
            break;
        --k;
    }
    if (k < i) {
        shape.distinct = 2;
        return shape;
    }
    shape.distinct = 3;
    double low = 0.0;
    double high = 0.0;
    values.range(i, k, low, high);
    const int ya = pointY(base, scale.offset(low));
    const int yb = pointY(base, scale.offset(high));
    shape.innerTop = std::min(ya, yb);
    shape.innerBottom = std::max(ya, yb);
    shape.beforeLast = pointY(base, scale.offset(values.at(k)));
    return shape;
}

bool TraceDrawer::canCut(int x, const ColumnShape &shape) const
{
    if (!cutsAllowed)
        return false;
    const int top = std::min({shape.first, shape.last, shape.innerTop});
    const int bottom = std::max({shape.first, shape.last, shape.innerBottom});
    if (bottom - top < cutSpan || x < safeArea.left() || x > safeArea.right())
        return false;
    for (int y : {shape.first, shape.second, shape.beforeLast, shape.last})
        if (y < safeArea.top() || y > safeArea.bottom())
            return false;
    return true;
}

void TraceDrawer::addColumn(QPainter *painter, int x, const ColumnShape &shape)
{
    addPoint(x, shape.first);
    if (shape.distinct == 1)
        return;
    if (shape.distinct == 2) {
        addPoint(x, shape.second);
        return;
    }
    if (!canCut(x, shape)) {
        for (int y : {shape.second, shape.innerTop, shape.innerBottom, shape.beforeLast, shape.last})
            addPoint(x, y);
        return;
    }
    const int top = std::min({shape.first, shape.last, shape.innerTop});
    const int bottom = std::max({shape.first, shape.last, shape.innerBottom});
    // The lowest pixel belongs to the full path when the path turns there
    // between c1 and c(M-1); at c0 or cM the pieces themselves decide it.
    const int fillBottom = shape.innerBottom == bottom ? bottom : bottom - 1;
    const int towardSecond = shape.second > shape.first ? 1 : -1;
    const int fromBeforeLast = shape.last > shape.beforeLast ? 1 : -1;
    points.emplace_back(x, shape.first + towardSecond);
    if (!coveredByFills(x, top, fillBottom)) {
        points.push_back(points.back());
        painter->drawPolyline(points.data(), int(points.size()));
    }
    points.clear();
    if (fillBottom >= top)
        fills.emplace_back(x, top, 1, fillBottom - top + 1);
    const QPoint start(x, shape.last - fromBeforeLast);
    points.push_back(start);
    points.push_back(start);
    points.emplace_back(x, shape.last);
    pieceFromCut = true;
}

// Whether the piece that ends here, between two neighbouring cut columns,
// draws only pixels that the two fills draw anyway. Its steep line between
// the columns stays within the rows of its ends (one more for the raster's
// gap filling) and within the two columns; the piece is a polyline of its
// own, so leaving it out changes no other line.
bool TraceDrawer::coveredByFills(int x, int top, int bottom) const
{
    if (!pieceFromCut || points.size() != 5 || fills.empty() || bottom < top)
        return false;
    const QRect &before = fills.back();
    const QPoint *p = points.data();
    if (before.x() != x - 1 || p[2].x() != x - 1 || p[3].x() != x || std::abs(p[2].y() - p[3].y()) < 2)
        return false;
    int lo = p[0].y();
    int hi = p[0].y();
    for (int i = 1; i < 5; ++i) {
        lo = std::min(lo, p[i].y());
        hi = std::max(hi, p[i].y());
    }
    return lo - 1 >= std::max(before.top(), top) && hi + 1 <= std::min(before.bottom(), bottom);
}

void TraceDrawer::drawBars(QPainter *painter, const SampleColumns::Segment &segment,
                           const FileValues &values, ValueScale scale, int base)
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
    if (joinSegments && hasLast && segment.first == 0)
        painter->drawLine(last,
                          QPoint(columnX(head), pointY(base, scale.offset(values.at(segment.firstDot)))));
    painter->drawLines(bars.data(), int(bars.size()));
    const SampleColumns::Column &tail = cols.columns.at(segment.columnEnd - 1);
    last = QPoint(columnX(tail), pointY(base, scale.offset(values.at(segment.firstDot + segment.last))));
    hasLast = true;
}

// Whether the painter rasterises a thin solid opaque pen pixel for pixel as
// the traces assume: the raster engine, no antialiasing, a whole-pixel
// translation at most. Gives the area, in the painter's coordinates, well
// inside the device and the clip.
bool rasterCutArea(QPainter *painter, QRect *safe)
{
    QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter->device())
        return false;
    if (painter->testRenderHint(QPainter::Antialiasing)
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QPen pen = painter->pen();
    if (pen.style() != Qt::SolidLine || pen.widthF() > 1.0 || pen.brush().style() != Qt::SolidPattern
        || pen.color().alpha() != 255)
        return false;
    const QTransform t = painter->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    // The raster engine clips lines to the bounds of the system clip, or of
    // the device when there is none; only an image's own size is known here.
    const QRegion clip = engine->systemClip();
    if (clip.isEmpty() && painter->device()->devType() != QInternal::Image)
        return false;
    QRect area = clip.isEmpty() ? QRect(0, 0, painter->device()->width(), painter->device()->height())
                                : clip.boundingRect();
    area.translate(-int(t.dx()), -int(t.dy()));
    if (painter->hasClipping())
        area &= painter->clipBoundingRect().toAlignedRect();
    *safe = area.adjusted(2, 2, -2, -2);
    return safe->isValid();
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
    TraceDrawer drawer(rec, columns, reduceColumns, QPoint(-hScroll, 0), true);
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
            painter->setPen(tracePen(colour, d.analogPenWidth[j], d.analogPenStyle[j]));
            QRect safe;
            const bool cuts = rasterCutArea(painter, &safe);
            drawer.setCuts(cuts, safe);
            drawer.draw(painter, channel, ValueScale{d.analogScale[j], 90.0, d.waveZoomY}, base);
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
    SampleColumns columns;
    columns.build(rec, r.left(), r.right());
    TraceDrawer drawer(rec, columns, reduceColumns, offset, false);

    qint64 y = 0;
    for (const Band &band : ShownBands(true)) {
        const int base = narrowToInt(y + band.height / 2);
        for (int j : band.channels) {
            const AnalogChannel &channel = rec.analogChannels.at(j);
            if (colour)
                painter->setPen(tracePen(d.analogColor[j], d.analogPenWidth[j], d.analogPenStyle[j]));
            const ValueScale scale{d.analogScale[j], 100.0, d.waveZoomY};
            drawer.draw(painter, channel, scale, base);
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
