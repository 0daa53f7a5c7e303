#include "CTimeSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

QPalette timeSliderPalette()
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(0, 170, 127));
    palette.setColor(QPalette::Button, QColor(236, 233, 216));
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(241, 239, 226));
    palette.setColor(QPalette::Dark, QColor(172, 168, 153));
    palette.setColor(QPalette::Mid, QColor(157, 155, 143));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Shadow, QColor(113, 111, 100));
    palette.setColor(QPalette::Highlight, QColor(49, 106, 197));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    return palette;
}

// A handle: its letter centred, a raised panel around it.
void drawHandle(QPainter *painter, const QRect &r, const QString &letter, const QPalette &palette)
{
    if (!r.isValid())
        return;
    painter->drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, letter);
    qDrawShadePanel(painter, r, palette, false, 1, nullptr);
}

QRect handleAt(const QRect &groove, int x)
{
    QRect r = groove;
    r.moveLeft(x - 8);
    r.setWidth(16);
    return r;
}

} // namespace

CTimeSlider::CTimeSlider(QObject *parent) : QObject(parent), sliderPalette(timeSliderPalette())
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
    const int no = draggingB ? 1 : draggingC ? 2 : 0;
    if (no == 0)
        return;
    draggingB = false;
    draggingC = false;
    emit OnChange(no, dragX);
}
