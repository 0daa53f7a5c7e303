#ifndef OSCIVANE_CVERTICALSLIDER_H
#define OSCIVANE_CVERTICALSLIDER_H

#include <QObject>
#include <QPalette>
#include <QRect>

class QMouseEvent;
class QPainter;

// A one-handle ("P") vertical slider that is not a widget: its owner hands it
// a painter to draw with and passes on the mouse events of its strip.
class CVerticalSlider : public QObject
{
    Q_OBJECT

public:
    explicit CVerticalSlider(QObject *owner);

    QObject *owner = nullptr;
    QPalette sliderPalette;
    int sliderPos = 0;
    QRect grooveRect;
    QRect handleRect;
    bool dragging = false;
    int dragY = 0;

    void SetSliderPos(int pos);
    void SetSliderRect(const QRect &groove);
    void DrawSlider(QPainter *painter);
    void DrawSliderDrag(QPainter *painter, int y);

    void SliderPress(QMouseEvent *e);
    void SliderMove(QMouseEvent *e);
    void SliderRelease(QMouseEvent *e);

signals:
    void OnChange(int nPos);
};

#endif
