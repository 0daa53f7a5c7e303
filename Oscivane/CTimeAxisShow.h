#ifndef OSCIVANE_CTIMEAXISSHOW_H
#define OSCIVANE_CTIMEAXISSHOW_H

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QWidget>

class CComtradeFile;
class CWaveShow;
class QScrollBar;

// The time axis under the trace panes: ticks, time labels, cursor markers
// and the horizontal scroll bar shared by the right column. A child of the
// wave frame.
class CTimeAxisShow : public QWidget
{
    Q_OBJECT

public:
    explicit CTimeAxisShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CTimeAxisShow() override;

    CComtradeFile *recording = nullptr; // not owned
    QScrollBar *scrollBar = nullptr;    // horizontal, child of the axis
    int hScroll = 0;                    // shared by the three right panes
    int mouseX = -1;
    QPen linePen;
    QPen printPen;
    QBrush printBrush;
    QFont tickFont;
    QFont labelFont;

    bool SetWaveData(CComtradeFile *rec);
    void UpdateScrollRange();
    void SetHScroll(int value);
    int HScrollValue();
    QRect PrintRect();
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour, bool top);

public slots:
    void OnSliderMove(int no, int pos);
    void HoriztalScrollBarMove(int value);
    void doMouseMove(QMouseEvent *e);
    void doMousePress(QMouseEvent *e);
    void doMouseRelease(QMouseEvent *e);
    void OnMousePressEvent(QMouseEvent *e);
    void OnMouseReleaseEvent(QMouseEvent *e);
    void OnMouseMoveEvent(QMouseEvent *e);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CWaveShow *frame() const;
};

#endif
