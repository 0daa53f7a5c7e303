#ifndef OSCIVANE_CANALOGUESHOW_H
#define OSCIVANE_CANALOGUESHOW_H

#include <QFont>
#include <QPen>
#include <QRect>
#include <QWidget>

class CComtradeFile;
class CWaveShow;
class QScrollBar;
struct WaveLabel;

// The analog wave pane: the analog channels as traces, stacked in bands,
// with the cursor lines over them. A child of the wave frame.
class CAnalogueShow : public QWidget
{
    Q_OBJECT

public:
    explicit CAnalogueShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CAnalogueShow() override;

    CComtradeFile *recording = nullptr; // not owned
    QScrollBar *scrollBar = nullptr;    // vertical, child of the pane
    WaveLabel *selectedLabel = nullptr; // points into the recording's labels
    int vScroll = 0;
    int hScroll = 0;
    int mouseX = -1;
    int compLineY = -1; // comparison line, drawn only above 0
    QPen linePen;
    QPen compPen;
    QPen blackPen;
    QFont valueFont;

    bool SetWaveData(CComtradeFile *rec);
    void SetVScroll(int value);
    void SetHScroll(int value);
    void UpdateScrollRange();
    QRect PrintRect();
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour);

public slots:
    void VerticalScrollBarMove(int value);
    void doMousePress(QMouseEvent *e);
    void doMouseMove(QMouseEvent *e);
    void OnMousePressEvent(QMouseEvent *e);
    void OnMouseReleaseEvent(QMouseEvent *e);
    void OnMouseMoveEvent(QMouseEvent *e);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CWaveShow *frame() const;
};

#endif
