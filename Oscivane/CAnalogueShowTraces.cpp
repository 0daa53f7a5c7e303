// The traces of the analog wave pane, on screen and in print, with the
// labels they carry. Only the visible samples are read, and where a pixel
// column holds many samples only their extremes (AnalogTrace).
#include "CAnalogueShow.h"

#include "AnalogTrace.h"
#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"
#include "WavePanes.h"

#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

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
    anchor = QPoint(x, narrowToInt(qint64(base) + scale.offset(AnalogTrace::valueAt(channel, t))));
    return true;
}

// The traces are drawn clipped to a rectangle: within it the painter's
// lines have the same pixels as without a clip, and are drawn many times
// faster. The painter's state is restored at the end.
class TraceClip
{
public:
    TraceClip(QPainter *painter, const QRect &rect) : painter(painter)
    {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    ~TraceClip() { painter->restore(); }
    TraceClip(const TraceClip &) = delete;
    TraceClip &operator=(const TraceClip &) = delete;

private:
    QPainter *painter;
};

// Columns taken beyond each edge of the part drawn: a run as wide as a pen
// reaches half its width into the part from columns outside it, and those
// columns' runs reach the samples beside them in turn.
qint64 columnMargin(const QVector<CAnalogueShow::Band> &bands, const WaveDisplayAttr &d, bool blackAndWhite)
{
    int widest = 1;
    for (const CAnalogueShow::Band &band : bands)
        for (int j : band.channels)
            widest = std::max(widest, blackAndWhite ? 1 : d.analogPenWidth[j]);
    return 1 + std::min(widest, 1 << 16) / 2;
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
    // The samples just outside the view are taken too: the runs at its
    // edges reach them.
    const QVector<Band> bands = ShownBands(false);
    const qint64 lo = hScroll;
    const qint64 hi = qint64(hScroll) + r.width();
    const qint64 margin = columnMargin(bands, d, false);
    SampleColumns columns;
    columns.build(rec, lo - margin, hi + margin, true);
    AnalogTrace trace(rec, columns, -qint64(hScroll), 0, lo, hi, true);
    const bool showLabels = CWaveToolEnv::Instance()->ShowLabel;
    const TraceClip clip(painter, painter->viewport());

    qint64 y = 0;
    for (const Band &band : bands) {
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
            trace.draw(painter, channel, ValueScale{d.analogScale[j], 90.0, d.waveZoomY}, base);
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
    const QVector<Band> bands = ShownBands(true);
    const qint64 margin = columnMargin(bands, d, !colour);
    SampleColumns columns;
    columns.build(rec, r.left() - margin, qint64(r.right()) + margin, true);
    constexpr qint64 reach = 1 << 20;
    const QRect cut(QPoint(narrowToInt(qint64(r.left()) + offset.x()), narrowToInt(qint64(r.top()) + offset.y() - reach)),
                    QPoint(narrowToInt(qint64(r.right()) + offset.x()),
                           narrowToInt(qint64(r.bottom()) + offset.y() + reach)));
    AnalogTrace trace(rec, columns, offset.x(), offset.y(), LLONG_MIN, LLONG_MAX, false);

    qint64 y = 0;
    for (const Band &band : bands) {
        const int base = narrowToInt(y + band.height / 2);
        for (int j : band.channels) {
            const AnalogChannel &channel = rec.analogChannels.at(j);
            if (colour)
                painter->setPen(tracePen(d.analogColor[j], d.analogPenWidth[j], d.analogPenStyle[j]));
            const ValueScale scale{d.analogScale[j], 100.0, d.waveZoomY};
            {
                const TraceClip clip(painter, cut);
                trace.draw(painter, channel, scale, base);
            }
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
