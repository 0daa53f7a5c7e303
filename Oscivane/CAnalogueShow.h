#ifndef OSCIVANE_CANALOGUESHOW_H
#define OSCIVANE_CANALOGUESHOW_H

#include "AnalogBands.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class CComtradeFile;
class CWaveShow;
class QContextMenuEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QScrollBar;
class QWheelEvent;
struct WaveLabel;

// The analog wave pane: the analog channels as traces, stacked in bands
// (one band per channel group, the channels of a band on its base line),
// with the cursor lines, the trigger line, a comparison line and the user
// labels over them. A child of the wave frame, which routes its mouse
// presses and moves to the On... slots and keeps its offsets in step.
class CAnalogueShow : public QWidget
{
    Q_OBJECT

public:
    explicit CAnalogueShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CAnalogueShow() override;

    CComtradeFile *recording = nullptr; // not owned
    QScrollBar *scrollBar = nullptr;    // vertical, child of the pane
    WaveLabel *selectedLabel = nullptr; // points into the recording's labels
    int vScroll = 0;                    // bands are shifted up by it
    int hScroll = 0;                    // samples are shifted left by it
    int mouseX = -1;                    // last pointer x, for DrawMouseLine
    int compLineY = -1;                 // comparison line, drawn only above 0
    QPen linePen;                       // cursor and trigger lines
    QPen compPen;
    QPen blackPen;                      // black-and-white printing
    QFont valueFont;

    bool SetWaveData(CComtradeFile *rec);
    void SetVScroll(int value);
    void SetHScroll(int value);
    // Scroll range from the height of the shown bands.
    void UpdateScrollRange();
    // The full content: all samples wide, the printed bands high.
    QRect PrintRect();
    // Draws the part rect of the full content so that a content point p
    // lands at p + offset; colour false prints in black.
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour);

    // Painters of the screen image, called in this order by DrawAnalogue.
    void DrawAnalogue(QPainter *painter);
    void DrawBackground(QPainter *painter);
    void DrawAnaWaves(QPainter *painter);
    void DrawCursorLine(QPainter *painter, double dot, const QColor &colour);
    void DrawCompLine(QPainter *painter);
    void DrawLabel(QPainter *painter, WaveLabel *label, QPoint anchor);
    // Painters of the printed image.
    void DrawPrintGrid(QPainter *painter, const QRect &rect, QPoint offset, bool colour);
    void DrawPrintWaves(QPainter *painter, const QRect &rect, QPoint offset, bool colour);
    void DrawLabelPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour,
                        WaveLabel *label, QPoint anchor);
    // Painters that nothing in the widget calls; hosts may.
    void DrawBandGrid(QPainter *painter);
    void DrawTimeGrid(QPainter *painter);
    void DrawValueReadout(QPainter *painter, double dot);
    void DrawMouseLine(QPainter *painter);

    // The bands it shares with the analog name column beside it.
    using Band = AnalogBands::Band;
    // The shown bands in band order; for printing only those with a
    // printed channel, holding only their printed channels.
    QVector<Band> ShownBands(bool printing) const;
    // The text DrawValueReadout writes for a band: the shown value of each
    // channel at the sample, "%8.2f", joined with ","; "*****" for a channel
    // whose value cannot be read.
    static QString ValueReadoutText(const CComtradeFile &rec, const QVector<int> &channels, int dot);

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
    // selectedLabel while it still points into the recording's labels.
    WaveLabel *liveSelectedLabel() const;
};

#endif
