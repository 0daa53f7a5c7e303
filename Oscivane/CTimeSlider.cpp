/*
 * Draws two labelled handles on a sunken groove and turns left-button drags into one change
 * signal. A press picks the handle and sets the drag flag, moves only update dragX, and the
 * release clears the flags and emits. The slider does not move the handle itself: bRect and cRect
 * change only through SetBPos and SetCPos, so a slot on OnChange has to pass the new x back.
 * Nothing here requests a repaint.
 */
#include "CTimeSlider.h"

#include "SliderPalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// A handle: its letter centred, a raised panel around it.
void drawHandle(QPainter *painter, const QRect &r, const QString &letter, const QPalette &palette)
{
    if (!r.isValid())
        return;
    painter->drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, letter);
    qDrawShadePanel(painter, r, palette, false, 1, nullptr);
}

// The handle takes its top and height from the groove and is centred on x: x = 100 covers pixels
// 92 to 107.
QRect handleAt(const QRect &groove, int x)
{
    QRect r = groove;
    r.moveLeft(x - 8);
    r.setWidth(16);
    return r;
}

} // namespace

CTimeSlider::CTimeSlider(QObject *parent) : QObject(parent), sliderPalette(makeSliderPalette(Qt::black, Qt::white))
{
}

void CTimeSlider::DrawTimeSlider(QPainter *painter)
{
    if (!painter)
        return;
    painter->setPen(Qt::blue);
    if (grooveRect.isValid())
        qDrawShadePanel(painter, grooveRect, sliderPalette, true, 1, nullptr);
    if (showB)
        drawHandle(painter, bRect, QStringLiteral("B"), sliderPalette);
    if (showC)
        drawHandle(painter, cRect, QStringLiteral("C"), sliderPalette);
    if (draggingB)
        DrawDragHandle(painter, 1, dragX);
    if (draggingC)
        DrawDragHandle(painter, 2, dragX);
}

void CTimeSlider::DrawDragHandle(QPainter *painter, int no, int x)
{
    if (!painter || (no != 1 && no != 2))
        return;
    painter->setPen(sliderPalette.color(QPalette::Window));
    painter->setBrush(QBrush(sliderPalette.color(QPalette::WindowText), Qt::SolidPattern));
    const QRect r = handleAt(no == 1 ? bRect : cRect, x);
    drawHandle(painter, r, no == 1 ? QStringLiteral("B") : QStringLiteral("C"), sliderPalette);
}

void CTimeSlider::SetBPos(int x)
{
    bPos = x;
    bRect = handleAt(grooveRect, x);
}

void CTimeSlider::SetCPos(int x)
{
    cPos = x;
    cRect = handleAt(grooveRect, x);
}

void CTimeSlider::SetShowB(bool show)
{
    showB = show;
}

void CTimeSlider::SetShowC(bool show)
{
    showC = show;
}

// Handle rectangles are not recomputed here; they follow a new groove only at the next SetBPos or
// SetCPos.
void CTimeSlider::SetGrooveRect(const QRect &r)
{
    grooveRect = r;
}

void CTimeSlider::SliderPress(QMouseEvent *e)
{
    if (!e || e->button() != Qt::LeftButton)
        return;
    // B first: where the handles overlap a press takes B.
    if (bRect.contains(e->pos())) {
        draggingB = true;
        draggingC = false;
    } else if (cRect.contains(e->pos())) {
        draggingB = false;
        draggingC = true;
    } else {
        return;
    }
    dragX = e->x();
}

void CTimeSlider::SliderMove(QMouseEvent *e)
{
    if (!e || !(e->buttons() & Qt::LeftButton) || !(draggingB || draggingC))
        return;
    dragX = e->x();
}

void CTimeSlider::SliderRelease(QMouseEvent *e)
{
    if (!e || e->button() != Qt::LeftButton)
        return;
    // The number must be taken before the flags are cleared. Clearing them ahead of the emit lets
    // a slot that repaints draw no drag image.
    const int no = draggingB ? 1 : draggingC ? 2 : 0;
    if (no == 0)
        return;
    draggingB = false;
    draggingC = false;
    emit OnChange(no, dragX);
}
