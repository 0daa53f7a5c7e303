// The status traces on screen. A trace is defined sample by sample (a base
// line under every sample, an outlined band over every sample in state 1,
// edges where the state changes and a short stroke at every sample boundary
// inside a band); drawing it that way costs a few lines per sample, far too
// many for a long recording at a low zoom. So only the visible samples are
// visited, found directly from the scroll offset; runs of equal state are
// scanned eight bytes at a time; touching horizontal lines are merged and
// each column's vertical strokes are drawn once. The result is the same
// pixels as the sample-by-sample drawing, which a test checks.
#include "CDigitalShow.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"
#include "WavePanes.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One rate segment as far as it is visible: its start x after scrolling,
// the index of its first sample and the visible samples ja..jb-1.
struct Window
{
    qint64 sx;
    qint64 before;
    qint64 ja;
    qint64 jb;
};

// The visible part of every segment, in order, for a view whose samples
// are drawn while their left x is at most rw.
QVector<Window> visibleWindows(const CComtradeFile &rec, const SampleColumns::Pitch &pitch,
                               qint64 hScroll, qint64 rw)
{
    QVector<Window> windows;
    for (const SampleColumns::Segment &segment : SampleColumns::segmentsIn(rec, hScroll, hScroll + rw)) {
        const qint64 n = segment.count;
        const qint64 sx = qint64(segment.startX) - hScroll;
        const qint64 ja = pitch.firstRightFrom(sx, n, 0);
        const qint64 jb = pitch.firstLeftAfter(sx, n, rw);
        if (ja < jb)
            windows.append({sx, segment.firstDot, ja, jb});
    }
    return windows;
}

// First index in from..to-1 whose state is zero when `high`, non-zero
// otherwise; `to` when there is none.
qint64 runEnd(const uchar *states, qint64 from, qint64 to, bool high)
{
    qint64 i = from;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const quint64 ones = 0x0101010101010101ULL;
    const quint64 highs = 0x8080808080808080ULL;
    while (i + 8 <= to) {
        quint64 word;
        std::memcpy(&word, states + i, sizeof word);
        // Bits at the bytes that break the run; the lowest is exact.
        const quint64 breaks = high ? ((word - ones) & ~word & highs) : word;
        if (breaks)
            return i + (__builtin_ctzll(breaks) >> 3);
        i += 8;
    }
#endif
    while (i < to && (states[i] != 0) == high)
        ++i;
    return i;
}

// The strokes of one trace row, merged before they are drawn. Horizontal
// lines arrive left to right and touching ones become one; vertical strokes
// arrive with non-decreasing x and are kept per column as the strongest of
// an inner stroke and a full edge (the edge covers the stroke). With a pen
// of one pixel on a raster device, lines are exactly pixel rectangles, so
// neighbouring columns of equal strokes are filled as one rectangle.
class TraceStrokes
{
public:
    enum Kind { Inner = 1, Full = 2 };

    TraceStrokes(QPainter *painter, const QColor &colour, bool fill, int y, int band, qint64 minX,
                 qint64 maxX)
        : painter(painter), colour(colour), fill(fill), y(y), band(band), minX(minX), maxX(maxX)
    {
    }

    void base(qint64 x0, qint64 x1) { addSpan(baseSpan, y, x0, x1); }
    void top(qint64 x0, qint64 x1) { addSpan(topSpan, y - band, x0, x1); }
    void edge(qint64 x) { addColumns(x, x, Full); }
    void inner(qint64 x) { addColumns(x, x, Inner); }
    void innerRange(qint64 x0, qint64 x1) { addColumns(x0, x1, Inner); }

    void finish()
    {
        flushSpan(baseSpan, y);
        flushSpan(topSpan, y - band);
        flushColumns();
    }

private:
    struct Span
    {
        bool open = false;
        qint64 s = 0;
        qint64 e = 0;
    };

    void addSpan(Span &span, int yy, qint64 x0, qint64 x1)
    {
        if (x1 < minX || x0 > maxX)
            return;
        x0 = std::max(x0, minX);
        x1 = std::min(x1, maxX);
        if (span.open && x0 <= span.e + 1) {
            span.s = std::min(span.s, x0);
            span.e = std::max(span.e, x1);
            return;
        }
        flushSpan(span, yy);
        span = {true, x0, x1};
    }

    void flushSpan(Span &span, int yy)
    {
        if (!span.open)
            return;
        span.open = false;
        if (fill)
            painter->fillRect(QRect(int(span.s), yy, int(span.e - span.s + 1), 1), colour);
        else
            painter->drawLine(int(span.s), yy, int(span.e), yy);
    }

    void addColumns(qint64 x0, qint64 x1, int kind)
    {
        if (x1 < minX || x0 > maxX)
            return;
        x0 = std::max(x0, minX);
        x1 = std::min(x1, maxX);
        if (open && x0 <= ce) {
            if (kind <= ck) {
                x0 = ce + 1;
                if (x0 > x1)
                    return;
            } else {
                // A stronger stroke over the open run's last columns.
                const qint64 oldEnd = ce;
                const int oldKind = ck;
                if (x0 > cs) {
                    ce = x0 - 1;
                    flushColumns();
                }
                open = true;
                cs = x0;
                ce = x1;
                ck = kind;
                if (oldEnd > x1) {
                    flushColumns();
                    open = true;
                    cs = x1 + 1;
                    ce = oldEnd;
                    ck = oldKind;
                }
                return;
            }
        }
        if (open && x0 == ce + 1 && kind == ck) {
            ce = x1;
            return;
        }
        flushColumns();
        open = true;
        cs = x0;
        ce = x1;
        ck = kind;
    }

    void flushColumns()
    {
        if (!open)
            return;
        open = false;
        const int y0 = ck == Full ? y - band : y - band + 2;
        const int y1 = ck == Full ? y : y - 1;
        if (fill) {
            const int t = std::min(y0, y1);
            const int b = std::max(y0, y1);
            painter->fillRect(QRect(int(cs), t, int(ce - cs + 1), b - t + 1), colour);
            return;
        }
        for (qint64 x = cs; x <= ce; ++x)
            painter->drawLine(int(x), y0, int(x), y1);
    }

    QPainter *painter;
    QColor colour;
    bool fill;
    int y;
    int band;
    qint64 minX;
    qint64 maxX;
    Span baseSpan;
    Span topSpan;
    bool open = false;
    qint64 cs = 0;
    qint64 ce = 0;
    int ck = Inner;
};

// Whether lines drawn once where the plain drawing draws them twice look
// the same: an opaque solid pen, painted over the pixels as they are.
bool linesMayMerge(QPainter *painter, const QPen &pen)
{
    return pen.style() == Qt::SolidLine && pen.color().alpha() == 255 && painter->opacity() == 1.0
           && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Whether lines of this pen on this painter are exactly the pixel
// rectangles they cover: one-pixel pen on a raster device without
// antialiasing or scaling.
bool linesArePixelRects(QPainter *painter, const QPen &pen)
{
    if (pen.widthF() > 1.0 || painter->testRenderHint(QPainter::Antialiasing))
        return false;
    if (!painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = painter->deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx())
           && t.dy() == std::floor(t.dy());
}

struct RowContext
{
    const QVector<Window> &windows;
    const SampleColumns::Pitch &pitch;
    const uchar *states;
    qint64 stateCount;
    int y;
    int band;
};

qint64 windowEnd(const Window &w, qint64 stateCount)
{
    return std::min(w.jb, stateCount - w.before);
}

// Sample by sample, as the trace is defined; for pens whose pattern or
// blending would change if lines were merged.
void drawSamples(QPainter *painter, const RowContext &row)
{
    const int y = row.y;
    const int top = y - row.band;
    bool high = false;
    for (const Window &w : row.windows) {
        if (w.before >= row.stateCount)
            break;
        const qint64 end = windowEnd(w, row.stateCount);
        for (qint64 j = w.ja; j < end; ++j) {
            const int x0 = narrowToInt(w.sx + row.pitch.width(j));
            const int x1 = narrowToInt(w.sx + row.pitch.width(j + 1));
            if (row.states[w.before + j] == 0) {
                if (high)
                    painter->drawLine(x0, top, x0, y);
                painter->drawLine(x0, y, x1, y);
                high = false;
            } else {
                if (!high)
                    painter->drawLine(x0, top, x0, y);
                else
                    painter->drawLine(x0, top + 2, x0, y - 1);
                painter->drawLine(x0, top, x1, top);
                painter->drawLine(x0, y, x1, y);
                high = true;
            }
        }
    }
}

// The same pixels, run by run.
void drawRuns(TraceStrokes &out, const RowContext &row)
{
    const SampleColumns::Pitch &pitch = row.pitch;
    // Below 0.75 pixels a sample the strokes inside a band hit every column
    // between the band's second and last sample.
    const bool denseStrokes = !pitch.isWhole() && pitch.perSample() <= 0.75;
    bool high = false;
    for (const Window &w : row.windows) {
        if (w.before >= row.stateCount)
            break;
        const qint64 end = windowEnd(w, row.stateCount);
        const uchar *s = row.states + w.before;
        qint64 j = w.ja;
        while (j < end) {
            const bool h = s[j] != 0;
            const qint64 e = runEnd(row.states, w.before + j, w.before + end, h) - w.before;
            const qint64 x0 = w.sx + pitch.width(j);
            const qint64 x1 = w.sx + pitch.width(e);
            out.base(x0, x1);
            if (!h) {
                if (high)
                    out.edge(x0);
            } else {
                if (high)
                    out.inner(x0);
                else
                    out.edge(x0);
                out.top(x0, x1);
                if (j + 1 < e) {
                    if (denseStrokes) {
                        out.innerRange(w.sx + pitch.width(j + 1), w.sx + pitch.width(e - 1));
                    } else {
                        for (qint64 m = j + 1; m < e; ++m)
                            out.inner(w.sx + pitch.width(m));
                    }
                }
            }
            high = h;
            j = e;
        }
    }
}

} // namespace

QPen CDigitalShow::statusPen(const QColor &colour, int width, int style)
{
    const Qt::PenStyle penStyle =
        style >= Qt::NoPen && style <= Qt::CustomDashLine ? Qt::PenStyle(style) : Qt::SolidLine;
    return QPen(colour, std::max(0, width), penStyle, Qt::SquareCap, Qt::BevelJoin);
}

void CDigitalShow::DrawDgtTraces(QPainter *painter)
{
    if (!recording)
        return;
    const WaveDisplayAttr &d = recording->display;
    const QRect r = WavePanes::visibleContent(painter->viewport(), *recording, hScroll);
    if (r.right() < r.left())
        return;

    const QPen savedPen = painter->pen();
    const SampleColumns::Pitch pitch(d);
    const QVector<Window> windows = visibleWindows(*recording, pitch, hScroll, r.width());
    const QRect view = painter->viewport();
    const int row = rowHeight();
    const int band = bandHeight(row);
    const bool showLabels = CWaveToolEnv::Instance()->ShowLabel;
    qint64 y = -qint64(vScroll) - truncateToInt64(1.0 * d.tagsZoomY);
    for (int i : shownChannels()) {
        y += row;
        // A row is drawn while any of its lines, from the band's top to the
        // base line y and a pen width around them, reaches the view.
        const int reach = std::max(1, d.digitalPenWidth[i]);
        if (y - band - reach > r.bottom())
            break;
        if (y + reach < r.top())
            continue;
        const QPen pen = statusPen(AnalogPhaseColors[i % 3], d.digitalPenWidth[i], d.digitalPenStyle[i]);
        painter->setPen(pen);
        const QByteArray &bytes = recording->digitalChannels.at(i).states;
        const RowContext context{windows, pitch, reinterpret_cast<const uchar *>(bytes.constData()),
                                 bytes.size(), int(y), band};
        if (pen.style() == Qt::NoPen) {
            // Nothing to draw.
        } else if (!linesMayMerge(painter, pen)) {
            drawSamples(painter, context);
        } else {
            // Lines beyond the view are cut a pen width outside it, where
            // no pixel of theirs shows.
            const qint64 pad = qint64(std::ceil(pen.widthF())) + 2;
            TraceStrokes out(painter, pen.color(), linesArePixelRects(painter, pen), int(y), band,
                             qint64(view.left()) - pad, qint64(view.right()) + pad);
            drawRuns(out, context);
            out.finish();
        }
        if (showLabels && !drawChannelLabels(painter, i, int(y), band))
            break;
    }
    painter->setPen(savedPen);
}
