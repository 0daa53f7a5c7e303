// The status rows in print, and the grid and pointer painters of the pane
// that the paint sequence does not call.
#include "CDigitalShow.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"
#include "WavePanes.h"

#include <QPainter>

#include <algorithm>

namespace {

} // namespace

QRect CDigitalShow::PrintRect()
{
    if (!recording)
        return QRect();
    const int segments = recording->segmentLimit();
    if (recording->rateCount <= 0 || segments <= 0)
        return QRect(0, 0, 0, 0);
    const int left = recording->SegmentStartX(0);
    const int right = recording->SegmentEndX(segments - 1);
    const qint64 height = qint64(rowHeight()) * printedChannels().size();
    return QRect(left, 0, right - left, narrowToInt(height));
}

void CDigitalShow::DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour)
{
    if (!recording)
        return;
    const QRect r = WavePanes::visibleContent(rect, *recording, 0);
    if (r.right() < r.left())
        return;
    const QPen savedPen = painter->pen();
    if (!colour)
        painter->setPen(blackPen);
    const WaveDisplayAttr &d = recording->display;
    const int fullRow = rowHeight();
    const QVector<SampleColumns::Segment> segments = SampleColumns::segmentsIn(*recording, r.left(), r.right());
    qint64 y = 0;
    for (int i : printedChannels()) {
        int row = fullRow;
        if (y < qint64(r.top()) - row) {
            y += row;
            continue;
        }
        if (y > qint64(r.bottom()) + row)
            break;
        // The last row of the recording stops short of the page piece's
        // bottom edge.
        if (i == recording->digitalCount - 1)
            row = truncateToInt(row - 4.0);
        const int band = bandHeight(row);
        y += row;
        painter->setPen(Qt::SolidLine);
        if (colour)
            painter->setPen(statusPen(d.digitalColor[i], d.digitalPenWidth[i], d.digitalPenStyle[i]));
        // A row that the piece's top or bottom edge cuts (a page boundary)
        // is drawn whole and clipped there, so that each page shows its
        // part of the row. Leaving out the points beyond the edge instead
        // joined the remaining ones across them: a 1-run printed as 0 on
        // one page and the rest of the row was lost on the other.
        const bool cut = y - band < r.top() || y > r.bottom();
        if (cut) {
            // Only the top and bottom are cut: sideways the trace keeps its
            // pen's whole width, as in the rows the edges do not cut.
            const qint64 spread = qint64(std::min(painter->pen().widthF(), 4096.0)) + 1;
            const qint64 left = qint64(r.left()) + offset.x() - spread;
            const qint64 right = qint64(r.right()) + offset.x() + spread;
            const qint64 top = qint64(r.top()) + offset.y();
            const qint64 bottom = qint64(r.bottom()) + offset.y();
            painter->save();
            painter->setClipRect(QRect(QPoint(narrowToInt(left), narrowToInt(top)),
                                       QPoint(narrowToInt(right), narrowToInt(bottom))),
                                 Qt::IntersectClip);
        }
        printTrace(painter, r, offset, segments, i, int(y), band);
        if (cut)
            painter->restore();
        if (!printChannelLabels(painter, rect, offset, colour, i, int(y), band))
            break;
    }
    painter->setPen(savedPen);
}

void CDigitalShow::printTrace(QPainter *painter, const QRect &r, QPoint offset,
                              const QVector<SampleColumns::Segment> &segments, int channel, int y,
                              int band)
{
    const SampleColumns::Pitch pitch(recording->display);
    const QByteArray &states = recording->digitalChannels.at(channel).states;
    const int high = y - band;
    bool first = true;
    bool low = true;
    QPoint q;
    for (const SampleColumns::Segment &segment : segments) {
        const qint64 n = segment.count;
        const qint64 sx = segment.startX;
        // Samples left of the piece are skipped; start at the first one
        // that is not.
        for (qint64 j = pitch.firstLeftAfter(sx, n, qint64(r.left()) - 1); j < n; ++j) {
            const qint64 index = segment.firstDot + j;
            const int state = index < states.size() ? quint8(states.at(int(index))) : 0;
            const qint64 px = sx + pitch.width(j);
            const int py = state == 1 ? high : y;
            if (px > r.right())
                break;
            const QPoint p(int(px), py);
            if (first) {
                first = false;
                q = p;
                low = state == 0;
                continue;
            }
            if (state == 0) {
                if (low) {
                    painter->drawLine(q + offset, p + offset);
                } else {
                    painter->drawLine(q + offset, QPoint(p.x(), high) + offset);
                    painter->drawLine(QPoint(p.x(), high) + offset, p + offset);
                }
                q = p;
                low = true;
            } else if (state == 1) {
                if (low) {
                    painter->drawLine(q + offset, QPoint(p.x(), y) + offset);
                    painter->drawLine(QPoint(p.x(), y) + offset, p + offset);
                } else {
                    painter->drawLine(q + offset, p + offset);
                }
                q = p;
                low = false;
            }
        }
    }
}

bool CDigitalShow::printChannelLabels(QPainter *painter, const QRect &rect, QPoint offset,
                                      bool colour, int channel, int y, int band)
{
    return placeChannelLabels(channel, y, band, [&](WaveLabel &label, QPoint anchor) {
        DrawLabelPrint(painter, rect, offset, colour, &label, anchor);
    });
}

void CDigitalShow::DrawLabelPrint(QPainter *painter, const QRect &, QPoint offset, bool colour,
                                  WaveLabel *label, QPoint anchor)
{
    if (!recording || !label)
        return;
    WavePanes::drawPrintedLabel(painter, *label, WavePanes::labelBox(*recording, *label, 0, 0), anchor,
                                offset, colour);
}

void CDigitalShow::DrawDotGrid(QPainter *painter)
{
    if (!recording || !CWaveToolEnv::Instance()->ShowGrid)
        return;
    const QRect r = WavePanes::visibleContent(painter->viewport(), *recording, hScroll);
    if (r.right() < r.left())
        return;
    // A grid step below one pixel would never advance.
    const int step = truncateToInt(recording->display.gridHeight);
    if (step < 1)
        return;
    const QPen saved = painter->pen();
    painter->setPen(QPen(CWaveToolEnv::Instance()->GridColor, 0, Qt::DotLine, Qt::SquareCap,
                         Qt::BevelJoin));
    for (qint64 x = r.left(); x < r.right(); x += step) {
        for (qint64 y = r.top(); y < r.bottom(); y += step)
            painter->drawPoint(int(x), int(y));
    }
    painter->setPen(saved);
}

// The same time grid as the analog pane's: its lines sit on the status
// traces' samples, which are placed alike.
void CDigitalShow::DrawTimeGrid(QPainter *painter)
{
    if (recording && CWaveToolEnv::Instance()->ShowVertGrid)
        WavePanes::drawTimeGrid(painter, *recording, hScroll);
}

void CDigitalShow::DrawMouseLine(QPainter *painter)
{
    WavePanes::drawPointerLine(painter, mouseX, rect());
}
