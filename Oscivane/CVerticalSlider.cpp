#include "CVerticalSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

QPalette verticalSliderPalette()
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(0, 170, 127));
    palette.setColor(QPalette::Button, QColor(236, 233, 216));
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(241, 239, 226));
    palette.setColor(QPalette::Dark, QColor(172, 168, 153));
    palette.setColor(QPalette::Mid, QColor(157, 155, 143));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Base, Qt::blue);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Shadow, QColor(113, 111, 100));
    palette.setColor(QPalette::Highlight, QColor(49, 106, 197));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    return palette;
}

} // namespace

CVerticalSlider::CVerticalSlider(QObject *owner)
    : QObject(owner), owner(owner), sliderPalette(verticalSliderPalette())
{
    dragging = false;
    SetSliderPos(0);
}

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
    SetSliderPos(dragY);
    emit OnChange(dragY);
}
