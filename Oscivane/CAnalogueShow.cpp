#include "CAnalogueShow.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>

#include <algorithm>

CAnalogueShow::CAnalogueShow(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      linePen(QColor(0, 255, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      compPen(QColor(0, 0, 128), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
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
    scrollBar->setRange(0, 10);
    layout->addWidget(scrollBar);
    connect(scrollBar, &QScrollBar::valueChanged, this, &CAnalogueShow::VerticalScrollBarMove);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &CAnalogueShow::VerticalScrollBarMove);
    if (CWaveShow *w = frame()) {
        scrollBar->setCursor(w->handCursor);
        setCursor(w->crossCursor);
    }
}

CAnalogueShow::~CAnalogueShow() = default;

CWaveShow *CAnalogueShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

bool CAnalogueShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    UpdateScrollRange();
    update();
    return true;
}

void CAnalogueShow::SetVScroll(int value)
{
    vScroll = value;
    update();
}

void CAnalogueShow::SetHScroll(int value)
{
    hScroll = value;
    update();
}

void CAnalogueShow::UpdateScrollRange() {}

QRect CAnalogueShow::PrintRect()
{
    return QRect();
}

void CAnalogueShow::DrawPrint(QPainter *, const QRect &, QPoint, bool) {}

void CAnalogueShow::VerticalScrollBarMove(int value)
{
    if (CWaveShow *w = frame()) {
        setCursor(w->handCursor);
        w->SyncAnaVScroll(value);
    }
}

void CAnalogueShow::doMousePress(QMouseEvent *e)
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

void CAnalogueShow::doMouseMove(QMouseEvent *) {}

void CAnalogueShow::OnMousePressEvent(QMouseEvent *e)
{
    doMousePress(e);
    if (CWaveShow *w = frame()) {
        for (int part : {2, 4, 5, 1, 7})
            w->UpdateShow(part, false);
        w->EmitStatus();
    }
    QWidget::mousePressEvent(e);
}

void CAnalogueShow::OnMouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
}

void CAnalogueShow::OnMouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
}

void CAnalogueShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor back = CWaveToolEnv::Instance()->WaveBackColor;
    painter.fillRect(rect(), back);
}
