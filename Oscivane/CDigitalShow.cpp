#include "CDigitalShow.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>

#include <algorithm>

CDigitalShow::CDigitalShow(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      linePen(QColor(0, 255, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      blackPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      valueFont(QStringLiteral("Arial"), 10)
{
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(backgroundRole(), CWaveToolEnv::Instance()->WaveBackColor);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    scrollBar = new QScrollBar(Qt::Vertical, this);
    scrollBar->setSingleStep(100);
    scrollBar->setPageStep(100);
    scrollBar->setTracking(false);
    scrollBar->setRange(0, 100);
    layout->addWidget(scrollBar);
    connect(scrollBar, &QScrollBar::valueChanged, this, &CDigitalShow::VerticalScrollBarMove);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &CDigitalShow::VerticalScrollBarMove);
    if (CWaveShow *w = frame()) {
        scrollBar->setCursor(w->handCursor);
        setCursor(w->crossCursor);
    }
}

CDigitalShow::~CDigitalShow() = default;

CWaveShow *CDigitalShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

bool CDigitalShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    UpdateScrollRange();
    update();
    return true;
}

void CDigitalShow::SetVScroll(int value)
{
    vScroll = value;
    update();
}

void CDigitalShow::SetHScroll(int value)
{
    hScroll = value;
    update();
}

void CDigitalShow::UpdateScrollRange() {}

QRect CDigitalShow::PrintRect()
{
    return QRect();
}

void CDigitalShow::DrawPrint(QPainter *, const QRect &, QPoint, bool) {}

void CDigitalShow::VerticalScrollBarMove(int value)
{
    if (CWaveShow *w = frame()) {
        setCursor(w->handCursor);
        w->SyncDgtVScroll(value);
    }
}

void CDigitalShow::doMousePress(QMouseEvent *e)
{
    if (!recording)
        return;
    const int x = std::clamp(e->x() + hScroll, 0, std::max(0, recording->TotalWidth()));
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

void CDigitalShow::doMouseMove(QMouseEvent *) {}

void CDigitalShow::OnMousePressEvent(QMouseEvent *e)
{
    if (!recording)
        return;
    doMousePress(e);
    update();
    if (CWaveShow *w = frame()) {
        w->update();
        for (int part : {2, 5, 1, 7})
            w->UpdateShow(part, false);
        w->EmitStatus();
    }
    QWidget::mousePressEvent(e);
}

void CDigitalShow::OnMouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
}

void CDigitalShow::OnMouseMoveEvent(QMouseEvent *)
{
    if (CWaveShow *w = frame())
        setCursor(w->crossCursor);
}

void CDigitalShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CWaveToolEnv::Instance()->WaveBackColor);
}
