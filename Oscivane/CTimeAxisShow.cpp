/*
 * Paints the time axis and turns mouse, slider and wheel input into cursor positions and zoom.
 * Those values live in the recording's display settings, not in this widget, so a handler changes
 * them first and then asks the frame to refresh the other panes. Scroll bar moves go to the frame,
 * while painting uses the offset last stored by SetHScroll(). Without a recording the axis paints
 * nothing and ignores input.
 */
#include "CTimeAxisShow.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "WavePanes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Height of the scroll bar strip under the ticks.
constexpr int scrollBarStrip = 16;

} // namespace

CTimeAxisShow::CTimeAxisShow(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      linePen(QColor(0, 255, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      printPen(QColor(64, 0, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      printBrush(QColor(0, 0, 224)),
      tickFont(QStringLiteral("Arial"), 10),
      labelFont(QStringLiteral("Arial"), 10)
{
    setMouseTracking(true);
    scrollBar = WavePanes::addEdgeScrollBar(this, Qt::Horizontal, 500, 500);
    // Dragging can emit both signals for one position, so the slot must cope with the same value
    // twice.
    connect(scrollBar, &QScrollBar::valueChanged, this, &CTimeAxisShow::HoriztalScrollBarMove);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &CTimeAxisShow::HoriztalScrollBarMove);
}

CTimeAxisShow::~CTimeAxisShow() = default;

// Null when the axis has no parent or one of another type, so callers test the result.
CWaveShow *CTimeAxisShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

// Null is allowed and blanks the axis, but leaves the scroll range as it was. The recording must
// outlive its use here.
bool CTimeAxisShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    UpdateScrollRange();
    update();
    return true;
}

void CTimeAxisShow::UpdateScrollRange()
{
    if (!recording)
        return;
    // The content may scroll 50 pixels past its end: 2000 pixels of content in an 800 pixel widget
    // give 1250. Content that fits gives a negative number, raised to 0 below. The 64-bit sum
    // cannot overflow.
    const qint64 maximum = qint64(recording->TotalWidth()) - width() + 50;
    // If the new range cuts off the current value, Qt clamps it and emits valueChanged, which runs
    // HoriztalScrollBarMove().
    scrollBar->setRange(0, narrowToInt(std::max<qint64>(0, maximum)));
}

// Only stores the offset; the scroll bar itself is not moved.
void CTimeAxisShow::SetHScroll(int value)
{
    hScroll = value;
    update();
}

int CTimeAxisShow::HScrollValue()
{
    return scrollBar->value();
}

QRect CTimeAxisShow::PrintRect()
{
    if (!recording)
        return QRect();
    return QRect(0, 0, recording->TotalWidth(), 30);
}

QRect CTimeAxisShow::TickArea() const
{
    return rect().adjusted(0, 0, 0, -scrollBarStrip);
}

bool CTimeAxisShow::markerX(double dot, int &x) const
{
    // Without a recording x stays untouched, so callers may use it only after a true result.
    return recording && WavePanes::cursorScreenX(*recording, dot, hScroll, TickArea(), x);
}

void CTimeAxisShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawTimeAxis(&painter);
}

void CTimeAxisShow::DrawTimeAxis(QPainter *painter)
{
    if (!recording)
        return;
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    const WaveDisplayAttr &d = recording->display;
    // The background fills the whole widget and must come first. Later marks cover earlier ones
    // where they meet, so the C marker lies over the trigger line.
    DrawBackground(painter);
    DrawTimeTicks(painter);
    if (env->ShowBaseLine)
        DrawLineBMarker(painter, env->BaseLineColor);
    if (env->ShowTriggerLine && recording->TriggerInRecording())
        DrawCursorLine(painter, d.triggerDot, QColor(255, 0, 0));
    DrawLineCMarker(painter, env->StaticLineColor);
    DrawMouseLine(painter);
}

void CTimeAxisShow::DrawBackground(QPainter *painter)
{
    QRect r = rect();
    // One pixel higher, so that the outline shows no top edge.
    r.setTop(r.top() - 1);
    const QBrush saved = painter->brush();
    painter->setBrush(CWaveToolEnv::Instance()->TimeBackColor);
    painter->drawRect(r);
    painter->setBrush(saved);
}

void CTimeAxisShow::DrawTimeTicks(QPainter *painter)
{
    if (!recording)
        return;
    const QPen savedPen = painter->pen();
    const QFont savedFont = painter->font();
    painter->setPen(CWaveToolEnv::Instance()->TimeForeColor);
    painter->setFont(tickFont);
    const QRect area = TickArea();
    const AxisTicks ticks = screenTicks(*recording, area.left(), area.right(), hScroll);
    // At low zooms many ticks share a column; each column's longest tick
    // covers the others, so one line a column gives the same pixels.
    QVector<int> longest(area.width(), -1);
    // Two ticks of lengths 4 and 8 in one column leave 8. Columns without a tick keep -1 and get
    // no line; ticks outside the area are dropped.
    for (const AxisTick &tick : ticks.ticks) {
        const int column = tick.x - area.left();
        if (column >= 0 && column < longest.size())
            longest[column] = std::max(longest.at(column), tick.length);
    }
    QVector<QLine> lines;
    for (int column = 0; column < longest.size(); ++column) {
        if (longest.at(column) >= 0) {
            const int x = area.left() + column;
            lines.append(QLine(x, 0, x, longest.at(column)));
        }
    }
    painter->drawLines(lines);
    for (const AxisLabel &label : ticks.labels)
        painter->drawText(QRect(label.x - 5, 7, 50, 50), Qt::AlignLeft | Qt::AlignBaseline,
                          tickLabelText(label.ms));
    painter->setPen(savedPen);
    painter->setFont(savedFont);
}

void CTimeAxisShow::drawMarker(QPainter *painter, double dot, const QPen &pen, const QString &letter)
{
    int x = 0;
    if (!markerX(dot, x))
        return;
    const QPen saved = painter->pen();
    painter->setPen(pen);
    painter->drawLine(x, 0, x, 8);
    painter->drawText(QRect(x - 5, 8, 12, 12), Qt::AlignCenter, letter);
    painter->setPen(saved);
}

void CTimeAxisShow::DrawLineBMarker(QPainter *painter, const QColor &colour)
{
    if (recording)
        drawMarker(painter, recording->display.lineBDot, QPen(colour, 1), QStringLiteral("B"));
}

void CTimeAxisShow::DrawLineCMarker(QPainter *painter, const QColor &colour)
{
    if (!recording)
        return;
    // Set on every draw, because DrawCursorLine() uses the same pen member with other colours.
    linePen.setColor(colour);
    drawMarker(painter, recording->display.lineCDot, linePen, QStringLiteral("C"));
}

void CTimeAxisShow::DrawCursorLine(QPainter *painter, double dot, const QColor &colour)
{
    int x = 0;
    if (markerX(dot, x))
        WavePanes::drawCursorLine(painter, linePen, colour, x, TickArea().bottom());
}

void CTimeAxisShow::DrawMouseLine(QPainter *painter)
{
    // Zero counts as no pointer line, and so does the initial -1.
    if (mouseX <= 0)
        return;
    const QPen saved = painter->pen();
    const QPainter::CompositionMode mode = painter->compositionMode();
    painter->setCompositionMode(QPainter::CompositionMode_Xor);
    painter->setPen(CWaveToolEnv::Instance()->MoveLineColor);
    const QRect area = TickArea();
    painter->drawLine(mouseX, area.top(), mouseX, area.bottom());
    painter->setCompositionMode(mode);
    painter->setPen(saved);
}

// Slider 1 places the cursor that a right click places, slider 2 that of a left click. A negative
// position counts as 0, and the scroll offset turns the screen position into a content position:
// 120 at offset 300 gives 420. Other slider numbers only repaint.
void CTimeAxisShow::OnSliderMove(int no, int pos)
{
    if (!recording)
        return;
    if (no == 1 || no == 2)
        WavePanes::placeCursor(*recording, qint64(std::max(pos, 0)) + hScroll, no == 1);
    CWaveShow *w = frame();
    if (w) {
        w->update();
        w->updateParts({CWaveShow::PartAnalogWaves, CWaveShow::PartStatusWaves, CWaveShow::PartAnalogNames});
    }
    update();
}

void CTimeAxisShow::HoriztalScrollBarMove(int value)
{
    // hScroll is not changed here; without a frame the move has no effect on it.
    if (CWaveShow *w = frame())
        w->SyncHScroll(value);
}

void CTimeAxisShow::doMouseMove(QMouseEvent *e)
{
    const int x = e->x();
    Q_UNUSED(x)
}

// A press at x 103 with offset 200 places the cursor at content position 300; presses at x 0 to 3
// all give 200. Buttons other than left and right place nothing.
void CTimeAxisShow::doMousePress(QMouseEvent *e)
{
    if (!recording)
        return;
    // The cursor lands 3 pixels left of the pointer.
    const qint64 x = qint64(std::max(e->x() - 3, 0)) + hScroll;
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        WavePanes::placeCursor(*recording, x, e->button() == Qt::RightButton);
}

void CTimeAxisShow::doMouseRelease(QMouseEvent *) {}

void CTimeAxisShow::OnMousePressEvent(QMouseEvent *e)
{
    // The cursor must be placed before the repaints and EmitStatus(), so that they work from its
    // new position.
    doMousePress(e);
    update();
    if (CWaveShow *w = frame()) {
        w->updateParts({CWaveShow::PartAnalogWaves, CWaveShow::PartStatusWaves, CWaveShow::PartAnalogNames,
                        CWaveShow::PartCursorStatus});
        w->EmitStatus();
    }
    // QWidget's handler normally ignores the event, which lets it travel on to the parent.
    QWidget::mousePressEvent(e);
}

void CTimeAxisShow::OnMouseReleaseEvent(QMouseEvent *e)
{
    doMouseRelease(e);
    QWidget::mouseReleaseEvent(e);
}

void CTimeAxisShow::OnMouseMoveEvent(QMouseEvent *e)
{
    if (!parentWidget())
        return;
    doMouseMove(e);
    update();
}

void CTimeAxisShow::wheelEvent(QWheelEvent *e)
{
    // Accepted even without a recording, so the parent does not get the wheel event.
    e->accept();
    if (!recording)
        return;
    const QPoint angle = e->angleDelta();
    // The axis with the larger movement decides, so sideways wheels zoom too; on a tie the
    // vertical one wins.
    const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    WaveDisplayAttr &d = recording->display;
    // One event is one step of factor two whatever the size of delta: 120 and 240 both turn a zoom
    // of 1 into 2, before the limit is applied.
    d.zoomX = WavePanes::limitZoomX(delta > 0 ? d.zoomX * 2 : d.zoomX / 2);
    // Comes after the new zoom is stored, since the range is worked out from the recording's total
    // width.
    UpdateScrollRange();
    if (CWaveShow *w = frame())
        w->updateParts({CWaveShow::PartAnalogWaves, CWaveShow::PartStatusWaves, CWaveShow::PartTimeAxis});
}
