#include "CAnaAxisShow.h"

#include "CComtradeFile.h"
#include "CVerticalSlider.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QPainter>

CAnaAxisShow::CAnaAxisShow(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      arrowCursor(Qt::ArrowCursor),
      handCursor(Qt::PointingHandCursor),
      buttonBrush(QColor(0, 0, 224))
{
    buttonFont.setPixelSize(10);
    QPalette pal = palette();
    pal.setColor(backgroundRole(), CWaveToolEnv::Instance()->NameBackColor);
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);
    slider = new CVerticalSlider(this);
    slider->SetSliderPos(0);
}

CAnaAxisShow::~CAnaAxisShow() = default;

CWaveShow *CAnaAxisShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

bool CAnaAxisShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    update();
    return true;
}

void CAnaAxisShow::SetVScroll(int value)
{
    vScroll = value;
    update();
}

QRect CAnaAxisShow::PrintRect()
{
    return QRect();
}

void CAnaAxisShow::DrawPrint(QPainter *, const QRect &, QPoint, bool) {}

void CAnaAxisShow::OnWaveAxisSet() {}

void CAnaAxisShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CWaveToolEnv::Instance()->NameBackColor);
}
