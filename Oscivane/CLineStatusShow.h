#ifndef OSCIVANE_CLINESTATUSSHOW_H
#define OSCIVANE_CLINESTATUSSHOW_H

#include <QRect>
#include <QWidget>

class CComtradeFile;

// The cursor status box beside the time axis: where Line B and Line C stand.
// Passive; a child of the wave frame.
class CLineStatusShow : public QWidget
{
    Q_OBJECT

public:
    explicit CLineStatusShow(QWidget *parent = nullptr);
    ~CLineStatusShow() override;

    CComtradeFile *recording = nullptr; // not owned
    QRect lineBRect;
    QRect lineCRect;

    bool SetWaveData(CComtradeFile *rec);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
