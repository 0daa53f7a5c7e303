#include "CTimeAxisShow.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

CTimeAxisShow::CTimeAxisShow(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      linePen(QColor(0, 255, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      printPen(QColor(64, 0, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      printBrush(QColor(0, 0, 224)),
      tickFont(QStringLiteral("Arial"), 10),
      labelFont(QStringLiteral("Arial"), 10)
{
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    scrollBar = new QScrollBar(Qt::Horizontal, this);
    scrollBar->setRange(0, 500);
    scrollBar->setSingleStep(100);
    scrollBar->setPageStep(500);
    scrollBar->setTracking(false);
    layout->addWidget(scrollBar);
    connect(scrollBar, &QScrollBar::valueChanged, this, &CTimeAxisShow::HoriztalScrollBarMove);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &CTimeAxisShow::HoriztalScrollBarMove);
    if (CWaveShow *w = frame()) {
        scrollBar->setCursor(w->handCursor);
        setCursor(w->crossCursor);
    }
}

CTimeAxisShow::~CTimeAxisShow() = default;

CWaveShow *CTimeAxisShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

bool CTimeAxisShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    UpdateScrollRange();
    update();
    return true;
}

void CTimeAxisShow::UpdateScrollRange()
{
    if (!recording)
        return;
    scrollBar->setRange(0, std::max(0, recording->TotalWidth() - width() + 50));
}

void CTimeAxisShow::SetHScroll(int value)
{
    hScroll = value;
    update();
}

int CTimeAxisShow::HScrollValue()
{
    return scrollBar->value();
}

QRect CTimeAxisShow::PrintRect()
{
    return QRect();
}

void CTimeAxisShow::DrawPrint(QPainter *, const QRect &, QPoint, bool, bool) {}

void CTimeAxisShow::OnSliderMove(int, int) {}

void CTimeAxisShow::HoriztalScrollBarMove(int value)
{
    if (CWaveShow *w = frame())
        w->SyncHScroll(value);
}

void CTimeAxisShow::doMouseMove(QMouseEvent *) {}

void CTimeAxisShow::doMousePress(QMouseEvent *e)
{
    if (!recording)
        return;
    const int x = std::clamp(std::max(e->x() - 3, 0) + hScroll, 0,
                             std::max(0, recording->TotalWidth()));
    const double dot = recording->XToDot(x) + 0.1;
    const double time = recording->XToTime(x);
    if (e->button() == Qt::LeftButton) {
        recording->display.lineCTime = time;
        recording->display.lineCDot = dot;
        recording->EmitLineCChanged();
    } else if (e->button() == Qt::RightButton) {
        recording->display.lineBTime = time;
        recording->display.lineBDot = dot;
        recording->EmitLineBChanged();
    }
}

void CTimeAxisShow::doMouseRelease(QMouseEvent *) {}

void CTimeAxisShow::OnMousePressEvent(QMouseEvent *e)
{
    doMousePress(e);
    update();
    if (CWaveShow *w = frame()) {
        for (int part : {2, 4, 1, 7})
            w->UpdateShow(part, false);
        w->EmitStatus();
    }
    QWidget::mousePressEvent(e);
}

void CTimeAxisShow::OnMouseReleaseEvent(QMouseEvent *e)
{
    doMouseRelease(e);
    QWidget::mouseReleaseEvent(e);
}

void CTimeAxisShow::OnMouseMoveEvent(QMouseEvent *e)
{
    if (!parentWidget())
        return;
    doMouseMove(e);
    update();
}

void CTimeAxisShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CWaveToolEnv::Instance()->TimeBackColor);
}
