#ifndef OSCIVANE_CLINESTATUSSHOW_H
#define OSCIVANE_CLINESTATUSSHOW_H

#include <QRect>
#include <QString>
#include <QWidget>

class CComtradeFile;
class QPaintEvent;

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

    void DrawBackground(QPainter *painter);
    void DrawLineStatus(QPainter *painter);

    // "<name>:Dot No.=<dot>,Absolute Timestamp=<time>,Relative Time
    // Difference=<|time - trigger|>," with the labels translated and every
    // number truncated toward zero.
    static QString LineText(const QString &name, double dot, double time, double triggerTime);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif
