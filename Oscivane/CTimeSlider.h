#ifndef OSCIVANE_CTIMESLIDER_H
#define OSCIVANE_CTIMESLIDER_H

#include <QObject>
#include <QPalette>
#include <QRect>

class QMouseEvent;
class QPainter;

// A horizontal two-handle slider ("B" and "C", for cursor Line B and Line C)
// that is not a widget: its owner hands it a painter and passes on mouse
// events. A finished drag reports the handle and the x it was released at.
class CTimeSlider : public QObject
{
    Q_OBJECT

public:
    explicit CTimeSlider(QObject *parent = nullptr);

    QPalette sliderPalette;
    bool showB = true;
    bool showC = true;
    // Meaningful once the owner has called SetBPos / SetCPos.
    int bPos = 0;
    int cPos = 0;
    QRect grooveRect;
    QRect bRect;
    QRect cRect;
    bool draggingB = false;
    bool draggingC = false;
    int dragX = 0;

    void DrawTimeSlider(QPainter *painter);
    void DrawDragHandle(QPainter *painter, int no, int x);
    void SetBPos(int x);
    void SetCPos(int x);
    void SetShowB(bool show);
    void SetShowC(bool show);
    void SetGrooveRect(const QRect &r);

    void SliderPress(QMouseEvent *e);
    void SliderMove(QMouseEvent *e);
    void SliderRelease(QMouseEvent *e);

signals:
    void OnChange(int no, int nPos);
};

#endif
