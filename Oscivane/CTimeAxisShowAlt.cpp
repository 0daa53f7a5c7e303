// The alternative painters of the time axis: one tick per sample, and
// segment ticks with a step table on screen and in print. Nothing in the
// widget calls them; what they draw comes from AltTimeAxis.
#include "CTimeAxisShow.h"

#include "AltTimeAxis.h"
#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int labelFlags = Qt::AlignLeft | Qt::TextSingleLine;

void drawLabels(QPainter *painter, const AltAxisDrawing &drawing, int flags, QPoint offset = QPoint())
{
    for (const AltAxisLabel &label : drawing.labels)
        painter->drawText(label.rect.translated(offset), flags, label.text);
}

void drawLines(QPainter *painter, const AltAxisDrawing &drawing, QPoint offset = QPoint())
{
    if (offset.isNull()) {
        painter->drawLines(drawing.lines);
        return;
    }
    QVector<QLine> shifted;
    shifted.reserve(drawing.lines.size());
    for (const QLine &line : drawing.lines)
        shifted.append(line.translated(offset));
    painter->drawLines(shifted);
}

// The word under the axis origin, in the application's font at the size of
// the painter's font on entry.
void drawTimestampWord(QPainter *painter, const QFont &entryFont, int x)
{
    QFont font = QApplication::font();
    if (entryFont.pointSizeF() > 0)
        font.setPointSizeF(entryFont.pointSizeF());
    else if (entryFont.pixelSize() > 0)
        font.setPixelSize(entryFont.pixelSize());
    painter->setFont(font);
    painter->drawText(QPoint(x, 15), CTimeAxisShow::tr("Timestamp"));
}

// Pen, font, brush and background mode as a painter had them on entry.
class PainterState
{
public:
    explicit PainterState(QPainter *painter)
        : painter(painter), pen(painter->pen()), brush(painter->brush()), font(painter->font()),
          mode(painter->backgroundMode())
    {
    }
    ~PainterState()
    {
        painter->setPen(pen);
        painter->setBrush(brush);
        painter->setFont(font);
        painter->setBackgroundMode(mode);
    }
    PainterState(const PainterState &) = delete;
    PainterState &operator=(const PainterState &) = delete;

    QPainter *painter;
    QPen pen;
    QBrush brush;
    QFont font;
    Qt::BGMode mode;
};

// The screen painters put the axis origin 3 pixels right of the frame's
// name column width; a bare axis has no name column.
int alternativeOrigin(const CTimeAxisShow &axis)
{
    const auto *frame = qobject_cast<const CWaveShow *>(axis.parentWidget());
    return (frame ? frame->LeftMargin : 0) + 3;
}

// What both screen painters share: the axis pen and font on a transparent
// background, the drawing, its labels (the step axis writes them in the
// second font with the print brush) and the word under the origin.
void drawOnScreen(const CTimeAxisShow &axis, QPainter *painter, bool bySteps)
{
    const PainterState state(painter);
    painter->setPen(CWaveToolEnv::Instance()->TimeForeColor);
    painter->setFont(axis.tickFont);
    painter->setBackgroundMode(Qt::TransparentMode);
    const QRect area = axis.TickArea();
    const int origin = alternativeOrigin(axis);
    const CComtradeFile &rec = *axis.recording;
    const AltAxisDrawing drawing =
        bySteps ? AltTimeAxis::bySteps(rec, origin, area.left(), area.right(), axis.hScroll)
                : AltTimeAxis::bySamples(rec, origin, area.left(), area.right(), axis.hScroll);
    drawLines(painter, drawing);
    if (bySteps) {
        painter->setFont(axis.labelFont);
        painter->setBrush(axis.printBrush);
    }
    drawLabels(painter, drawing, labelFlags);
    painter->setBrush(state.brush);
    drawTimestampWord(painter, state.font, narrowToInt(qint64(origin) - axis.hScroll - 10));
}

} // namespace

void CTimeAxisShow::DrawAxisBySamples(QPainter *painter)
{
    if (recording && painter)
        drawOnScreen(*this, painter, false);
}

void CTimeAxisShow::DrawAxisBySteps(QPainter *painter)
{
    if (recording && painter)
        drawOnScreen(*this, painter, true);
}

void CTimeAxisShow::DrawPrintBySteps(QPainter *painter, const QRect &rect, QPoint offset, bool,
                                     bool top)
{
    if (!recording || !painter)
        return;
    const PainterState state(painter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    painter->setFont(font);
    painter->setPen(printPen);
    painter->setBrush(printBrush);
    const AltAxisDrawing drawing = AltTimeAxis::printBySteps(*recording, rect, top);
    drawLines(painter, drawing, offset);
    drawLabels(painter, drawing, labelFlags | (top ? Qt::AlignBottom : Qt::AlignTop), offset);
}
