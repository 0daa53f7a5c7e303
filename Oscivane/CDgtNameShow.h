#ifndef OSCIVANE_CDGTNAMESHOW_H
#define OSCIVANE_CDGTNAMESHOW_H

#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

class CComtradeFile;
class CWaveShow;
class QContextMenuEvent;
class QMouseEvent;
class QPaintEvent;
class QWheelEvent;
class WaveDisplayAttr;

// The status name column left of the status wave pane: one row per shown
// status channel. A child of the wave frame; its vertical offset follows the
// status wave pane.
class CDgtNameShow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ChannelSlots = 2048;
    static constexpr int MinRowHeight = 5;

    explicit CDgtNameShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CDgtNameShow() override;

    CComtradeFile *recording = nullptr; // not owned
    int vScroll = 0;

    bool SetWaveData(CComtradeFile *rec);
    void SetVScroll(int value);
    QRect PrintRect();
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour);

    void DrawBackground(QPainter *painter);
    void DrawDgtName(QPainter *painter);

    // Number of status channels every index is checked against.
    static int ChannelCount(const CComtradeFile &rec);
    // Row height in pixels, as the status wave pane draws its rows.
    static int RowHeight(const WaveDisplayAttr &d);
    // The channels with a row on screen, top to bottom: not hidden and, in
    // status-pane mode 1, ever 1. None in mode 2.
    static QVector<int> ShownChannels(const CComtradeFile &rec);
    // The same rows whatever hides the pane: what the status wave pane
    // draws when it draws.
    static QVector<int> RowChannels(const CComtradeFile &rec);
    // The channels printed, whatever the mode: not hidden and flagged.
    static QVector<int> PrintedChannels(const CComtradeFile &rec);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    CWaveShow *frame() const;
};

#endif
