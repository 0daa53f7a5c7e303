/*
 * Draws a single handle on a vertical groove and lets the left button drag it. While a drag runs,
 * the handle stays at its old place and a second image follows dragY; the release moves the handle
 * and then emits OnChange. Positions are y coordinates in the owner's system, not values scaled to
 * the groove.
 */
#include "CVerticalSlider.h"

#include "SliderPalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

CVerticalSlider::CVerticalSlider(QObject *owner)
    : QObject(owner), owner(owner), sliderPalette(makeSliderPalette(Qt::white, Qt::blue))
{
    dragging = false;
    SetSliderPos(0);
}

// Left and width come from the groove, and the handle is centred on pos: 50 covers rows 42 to 57.
// With the groove still unset the rectangle has no width, so it is neither drawn nor hit.
void CVerticalSlider::SetSliderPos(int pos)
{
    sliderPos = pos;
    handleRect = grooveRect;
    handleRect.moveTop(pos - 8);
    handleRect.setHeight(16);
}

void CVerticalSlider::SetSliderRect(const QRect &groove)
{
    grooveRect = groove;
    // The handle copies the groove's sides, so it is rebuilt at the stored position.
    SetSliderPos(sliderPos);
}

void CVerticalSlider::DrawSlider(QPainter *painter)
{
    if (!painter)
        return;
    painter->setPen(Qt::blue);
    if (grooveRect.isValid())
        qDrawShadePanel(painter, grooveRect, sliderPalette, true, 1, nullptr);
    if (handleRect.isValid()) {
        painter->drawText(handleRect, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("P"));
        qDrawShadePanel(painter, handleRect, sliderPalette, false, 1, nullptr);
    }
    if (dragging)
        DrawSliderDrag(painter, dragY);
}

void CVerticalSlider::DrawSliderDrag(QPainter *painter, int y)
{
    if (!painter)
        return;
    QRect r = handleRect;
    r.moveTop(y - 8);
    r.setHeight(16);
    painter->setPen(sliderPalette.color(QPalette::Window));
    painter->setBrush(QBrush(sliderPalette.color(QPalette::WindowText), Qt::SolidPattern));
    // The XOR image of the dragged handle must not leak into what the owner
    // paints next.
    const QPainter::CompositionMode previous = painter->compositionMode();
    painter->setCompositionMode(QPainter::CompositionMode_Xor);
    if (r.isValid()) {
        painter->drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("P"));
        qDrawShadePanel(painter, r, sliderPalette, false, 1, nullptr);
    }
    painter->setCompositionMode(previous);
}

void CVerticalSlider::SliderPress(QMouseEvent *e)
{
    if (!e || e->button() != Qt::LeftButton)
        return;
    if (handleRect.contains(e->pos())) {
        dragging = true;
        dragY = e->y();
    }
}

void CVerticalSlider::SliderMove(QMouseEvent *e)
{
    if (!e || !(e->buttons() & Qt::LeftButton) || !dragging)
        return;
    dragY = e->y();
}

void CVerticalSlider::SliderRelease(QMouseEvent *e)
{
    if (!e || e->button() != Qt::LeftButton || !dragging)
        return;
    dragY = e->y();
    dragging = false;
    // The handle is moved before the signal, so slots see the final position. A click without a
    // move counts too: pressed and released at 45, a handle at 50 goes to 45.
    SetSliderPos(dragY);
    emit OnChange(dragY);
}
