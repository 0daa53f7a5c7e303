#include "CDgtNameShow.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QPainter>

CDgtNameShow::CDgtNameShow(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    QPalette pal = palette();
    pal.setColor(backgroundRole(), CWaveToolEnv::Instance()->NameBackColor);
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);
}

CDgtNameShow::~CDgtNameShow() = default;

CWaveShow *CDgtNameShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

bool CDgtNameShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    update();
    return true;
}

void CDgtNameShow::SetVScroll(int value)
{
    vScroll = value;
    update();
}

QRect CDgtNameShow::PrintRect()
{
    return QRect();
}

void CDgtNameShow::DrawPrint(QPainter *, const QRect &, QPoint, bool) {}

void CDgtNameShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CWaveToolEnv::Instance()->NameBackColor);
}
