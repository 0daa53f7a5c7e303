#ifndef OSCIVANE_CDGTNAMESHOW_H
#define OSCIVANE_CDGTNAMESHOW_H

#include <QRect>
#include <QWidget>

class CComtradeFile;
class CWaveShow;

// The status name column left of the status wave pane: one row per shown
// status channel. A child of the wave frame; its vertical offset follows the
// status wave pane.
class CDgtNameShow : public QWidget
{
    Q_OBJECT

public:
    explicit CDgtNameShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CDgtNameShow() override;

    CComtradeFile *recording = nullptr; // not owned
    int vScroll = 0;

    bool SetWaveData(CComtradeFile *rec);
    void SetVScroll(int value);
    QRect PrintRect();
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CWaveShow *frame() const;
};

#endif
