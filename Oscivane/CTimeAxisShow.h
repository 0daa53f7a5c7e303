#ifndef OSCIVANE_CTIMEAXISSHOW_H
#define OSCIVANE_CTIMEAXISSHOW_H

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class CComtradeFile;
class CWaveShow;
class QColor;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QWheelEvent;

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
    int mouseX = -1;                    // pointer line; nothing moves it
    QPen linePen;
    QPen printPen;
    QBrush printBrush;
    QFont tickFont;
    QFont labelFont;

    // Pane protocol.
    bool SetWaveData(CComtradeFile *rec);
    void UpdateScrollRange();
    void SetHScroll(int value);
    int HScrollValue();
    QRect PrintRect();
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour, bool top);

    // The live axis.
    void DrawTimeAxis(QPainter *painter);
    void DrawBackground(QPainter *painter);
    void DrawTimeTicks(QPainter *painter);
    void DrawLineBMarker(QPainter *painter, const QColor &colour);
    void DrawLineCMarker(QPainter *painter, const QColor &colour);
    void DrawCursorLine(QPainter *painter, double dot, const QColor &colour);
    void DrawMouseLine(QPainter *painter);
    // The axis without the scroll bar's 16 pixels at the bottom.
    QRect TickArea() const;

    // Alternative painters (one tick per sample; segment ticks with a step
    // table, on screen and in print), kept beside the live axis.
    void DrawAxisBySamples(QPainter *painter);
    void DrawAxisBySteps(QPainter *painter);
    void DrawPrintBySteps(QPainter *painter, const QRect &rect, QPoint offset, bool colour, bool top);

    // One tick of the live axis: a line from y 0 down to y length.
    struct AxisTick
    {
        int x;
        int length;
    };
    // One time label of the live axis, drawn in (x - 5, 7, 50, 50).
    struct AxisLabel
    {
        int x;
        qint64 ms; // relative to the trigger
    };
    struct AxisTicks
    {
        QVector<AxisTick> ticks;
        QVector<AxisLabel> labels;
    };
    // One item of the printed axis, in drawing order (the pen colour of a
    // tick depends on the labels drawn before it). A tick runs from the
    // axis line to the tick end; a label's x is the left of its rectangle.
    struct PrintItem
    {
        enum Kind { Tick, BoundaryLabel, MajorLabel } kind;
        int x;
        qint64 ms;
    };

    // Ticks and labels of the live axis for the tick area's left..right at
    // a scroll offset: only the visible samples are looked at.
    static AxisTicks screenTicks(const CComtradeFile &rec, int left, int right, int hScroll);
    // The items of the printed axis for a piece of the content.
    static QVector<PrintItem> printItems(const CComtradeFile &rec, const QRect &rect);
    // Label texts: on screen seconds and milliseconds are parted by a
    // double quote, in print by a comma.
    static QString tickLabelText(qint64 ms);
    static QString printLabelText(qint64 ms);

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
    void wheelEvent(QWheelEvent *event) override;

private:
    CWaveShow *frame() const;
    // x of a cursor marker in the tick area, or false when it lies outside.
    bool markerX(double dot, int &x) const;
    // A cursor marker: a line 8 pixels down from the top and the letter
    // under it.
    void drawMarker(QPainter *painter, double dot, const QPen &pen, const QString &letter);
};

#endif
