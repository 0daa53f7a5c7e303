#ifndef OSCIVANE_CANAAXISSHOW_H
#define OSCIVANE_CANAAXISSHOW_H

#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QRect>
#include <QWidget>

class CComtradeFile;
class CVerticalSlider;
class CWaveShow;
class QRubberBand;

// The analog name column left of the analog wave pane: one row per channel
// of every shown band, with its values at the cursors. A child of the wave
// frame; its vertical offset follows the analog wave pane.
class CAnaAxisShow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BandSlots = 2048;

    explicit CAnaAxisShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CAnaAxisShow() override;

    CComtradeFile *recording = nullptr; // not owned
    int vScroll = 0;
    QRect bandRects[BandSlots];
    QRect plusRects[BandSlots];
    QRect minusRects[BandSlots];
    int dragChannel = -1;
    bool dragArmed = false;
    bool dragMoved = false;
    int pressX = 0;
    int pressY = 0;
    QRubberBand *dragMarker = nullptr;
    QCursor arrowCursor;
    QCursor handCursor;
    QFont buttonFont;
    QBrush buttonBrush;
    CVerticalSlider *slider = nullptr;
    QRect sliderRect;

    bool SetWaveData(CComtradeFile *rec);
    void SetVScroll(int value);
    QRect PrintRect();
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour);

public slots:
    void OnWaveAxisSet();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CWaveShow *frame() const;
};

#endif
