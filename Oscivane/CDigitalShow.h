#ifndef OSCIVANE_CDIGITALSHOW_H
#define OSCIVANE_CDIGITALSHOW_H

#include "SampleColumns.h"
#include "WaveLabel.h"

#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <functional>

class CComtradeFile;
class CWaveShow;
class QColor;
class QContextMenuEvent;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QWheelEvent;

// The status wave pane: one row per shown status channel with its 0/1
// states along the time axis, the cursor lines and the values at Line C.
// A child of the wave frame, which routes its mouse events and offsets.
class CDigitalShow : public QWidget
{
    Q_OBJECT

public:
    explicit CDigitalShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CDigitalShow() override;

    CComtradeFile *recording = nullptr; // not owned
    QScrollBar *scrollBar = nullptr;    // vertical, child of the pane
    WaveLabel *selectedLabel = nullptr; // points into the recording's labels
    int vScroll = 0;
    int hScroll = 0;
    int mouseX = -1; // last pointer x seen by doMouseMove
    QPen linePen;
    QPen blackPen;
    QFont valueFont;

    // Pane protocol.
    bool SetWaveData(CComtradeFile *rec);
    void SetVScroll(int value);
    void SetHScroll(int value);
    void UpdateScrollRange();
    QRect PrintRect();
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour);

    // Screen drawing.
    void DrawDigital(QPainter *painter);
    void DrawBackground(QPainter *painter);
    void DrawDgtTraces(QPainter *painter);
    void DrawCursorLine(QPainter *painter, double dot, const QColor &colour);
    void DrawLineCValues(QPainter *painter, double dot);
    void DrawLabel(QPainter *painter, WaveLabel *label, QPoint anchor);
    void DrawLabelPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour,
                        WaveLabel *label, QPoint anchor);
    // Painters that the paint sequence does not call.
    void DrawDotGrid(QPainter *painter);
    void DrawTimeGrid(QPainter *painter);
    void DrawMouseLine(QPainter *painter);

    // Row height on screen and in print: stateChannelHeight x tagsZoomY,
    // at least 5 pixels; a one-state band is two thirds of it.
    int rowHeight() const;
    static int bandHeight(int row);
    // Channels drawn on screen, in row order: shown by their slot and, in
    // status-pane mode 1, only those that ever become 1.
    QVector<int> shownChannels() const;
    // Channels drawn in print: shown by their slot and marked for print.
    QVector<int> printedChannels() const;

public slots:
    void VerticalScrollBarMove(int value);
    void doMousePress(QMouseEvent *e);
    void doMouseMove(QMouseEvent *e);
    void OnDelLabel();
    void OnModLabel();
    void OnMousePressEvent(QMouseEvent *e);
    void OnMouseReleaseEvent(QMouseEvent *e);
    void OnMouseMoveEvent(QMouseEvent *e);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    CWaveShow *frame() const;
    // Pen of a status trace: width at least 0, an unknown style solid.
    static QPen statusPen(const QColor &colour, int width, int style);
    // The fields of the selected label, kept when it is picked: the label
    // list may be replaced (a new open) while selectedLabel still points
    // into the old one, so the pointer is never read through.
    WaveLabel pickedLabel;
    // Hands every label of one channel whose row base line is y to draw,
    // with its anchor in content coordinates: on the trace at the label's
    // time. False when a label cannot be placed, which ends the drawing of
    // the rows.
    bool placeChannelLabels(int channel, int y, int band,
                            const std::function<void(WaveLabel &, QPoint)> &draw);
    // The same, drawing on screen and in print.
    bool drawChannelLabels(QPainter *painter, int channel, int y, int band);
    bool printChannelLabels(QPainter *painter, const QRect &rect, QPoint offset, bool colour,
                            int channel, int y, int band);
    void printTrace(QPainter *painter, const QRect &r, QPoint offset,
                    const QVector<SampleColumns::Segment> &segments, int channel, int y, int band);
};

#endif
