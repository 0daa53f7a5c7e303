#ifndef OSCIVANE_CDIGITALSHOW_H
#define OSCIVANE_CDIGITALSHOW_H

#include <QFont>
#include <QPen>
#include <QRect>
#include <QWidget>

class CComtradeFile;
class CWaveShow;
class QScrollBar;
struct WaveLabel;

// The status wave pane: one row per shown status channel with its 0/1
// states along the time axis. A child of the wave frame.
class CDigitalShow : public QWidget
{
    Q_OBJECT

public:
    explicit CDigitalShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CDigitalShow() override;

    CComtradeFile *recording = nullptr; // not owned
    QScrollBar *scrollBar = nullptr;    // vertical, child of the pane
    WaveLabel *selectedLabel = nullptr;
    int vScroll = 0;
    int hScroll = 0;
    int mouseX = -1;
    QPen linePen;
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
