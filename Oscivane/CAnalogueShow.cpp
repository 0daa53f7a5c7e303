// Construction, the pane protocol, mouse and wheel, and the paint sequence
// of the analog wave pane; the traces are in CAnalogueShowTraces.cpp, the
// painters nothing calls in CAnalogueShowExtras.cpp.
#include "CAnalogueShow.h"

#include "CComtradeFile.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>
#include <QWheelEvent>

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

WaveLabel *CAnalogueShow::liveSelectedLabel() const
{
    if (!recording || !selectedLabel)
        return nullptr;
    for (WaveLabel &label : recording->labels)
        if (&label == selectedLabel)
            return selectedLabel;
    return nullptr;
}

bool CAnalogueShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    // The label pointed into the list of the recording shown before.
    selectedLabel = nullptr;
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

int CAnalogueShow::BandHeight(int g) const
{
    return recording ? CAnaAxisShow::BandHeight(recording->display, g) : CAnaAxisShow::MinBandHeight;
}

QVector<CAnalogueShow::Band> CAnalogueShow::ShownBands(bool printing) const
{
    return recording ? CAnaAxisShow::ShownBands(*recording, printing) : QVector<Band>();
}

void CAnalogueShow::UpdateScrollRange()
{
    if (!recording)
        return;
    qint64 total = 0;
    for (const Band &band : ShownBands(false))
        total += band.height;
    scrollBar->setRange(0, narrowToInt(std::max<qint64>(0, total - height())));
}

QRect CAnalogueShow::PrintRect()
{
    if (!recording)
        return QRect();
    if (recording->rateCount <= 0)
        return QRect(0, 0, 0, 0);
    const int x = recording->SegmentStartX(0);
    qint64 total = 0;
    for (const Band &band : ShownBands(true))
        total += band.height;
    const qint64 w = qint64(recording->SegmentEndX(recording->rateCount - 1)) - x;
    return QRect(x, 0, narrowToInt(w), narrowToInt(total));
}

void CAnalogueShow::DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour)
{
    if (!recording || !painter)
        return;
    DrawPrintGrid(painter, rect, offset, colour);
    DrawPrintWaves(painter, rect, offset, colour);
}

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
    const int total = std::max(0, recording->TotalWidth());
    const int x = int(std::clamp<qint64>(qint64(e->x()) + hScroll, 0, total));
    const double dot = recording->XToDot(x) + 0.1;
    const double time = recording->XToTime(x);
    WaveDisplayAttr &d = recording->display;
    if (e->button() == Qt::LeftButton) {
        d.lineCTime = time;
        d.lineCDot = dot;
        recording->EmitLineCChanged();
    } else if (e->button() == Qt::RightButton) {
        d.lineBTime = time;
        d.lineBDot = dot;
        recording->EmitLineBChanged();
    }
}

void CAnalogueShow::doMouseMove(QMouseEvent *e)
{
    if (e->x() < 0)
        return;
    mouseX = e->x();
    if (!recording)
        return;
    const int total = std::max(0, recording->TotalWidth());
    const int x = int(std::clamp<qint64>(qint64(e->x()) + hScroll, 0, total));
    recording->display.hoverTime = recording->XToTime(x);
    recording->display.hoverDot = recording->XToDot(x) + 0.1;
}

void CAnalogueShow::OnDelLabel()
{
    WaveLabel *selected = liveSelectedLabel();
    if (!selected) {
        selectedLabel = nullptr;
        return;
    }
    const QString channel = selected->channelName;
    const QString text = selected->text;
    const int anchor = selected->anchorTime;
    QList<WaveLabel> &labels = recording->labels;
    for (int i = 0; i < labels.size(); ++i) {
        const WaveLabel &label = labels.at(i);
        if (label.channelName == channel && label.text == text && label.anchorTime == anchor) {
            labels.removeAt(i);
            break;
        }
    }
    selectedLabel = nullptr;
    update();
}

void CAnalogueShow::OnModLabel() {}

void CAnalogueShow::OnMousePressEvent(QMouseEvent *e)
{
    CWaveShow *w = frame();
    const int tool = w ? w->MouseTool : 3;
    if (tool == 0 || tool == 1) {
        if (e->button() == Qt::LeftButton) {
            if (w) {
                w->SelectAnaChannelAt(vScroll, e->y());
                if (tool == 0)
                    w->OnAnaAreaIn();
                else
                    w->OnAnaAreaOut();
            }
        } else if (w) {
            w->SetMouseTool(3);
        }
        QWidget::mousePressEvent(e);
        return;
    }
    if (e->button() == Qt::LeftButton && recording) {
        // A left click drops a carried label or picks one up; such a click
        // moves no cursor.
        bool handled = false;
        if (liveSelectedLabel()) {
            selectedLabel = nullptr;
            handled = true;
        } else {
            selectedLabel = recording->LabelAt(QPoint(e->x() + hScroll, e->y() + vScroll));
            handled = selectedLabel != nullptr;
        }
        if (handled) {
            update();
            QWidget::mousePressEvent(e);
            return;
        }
    }
    doMousePress(e);
    if (w) {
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
    CWaveShow *w = frame();
    if (w)
        setCursor(w->crossCursor);
    const int tool = w ? w->MouseTool : 3;
    if (tool != 0 && tool != 1) {
        WaveLabel *label = liveSelectedLabel();
        if (label && recording->display.waveZoomY != 0.0) {
            label->boxDot = truncateToInt(recording->XToDot(e->x() + hScroll));
            label->boxY = (e->y() + vScroll) / recording->display.waveZoomY;
            update();
        }
        doMouseMove(e);
    }
    QWidget::mouseMoveEvent(e);
}

void CAnalogueShow::wheelEvent(QWheelEvent *e)
{
    e->accept();
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    const int delta = e->angleDelta().y();
    if (modifiers == Qt::ShiftModifier) {
        d.zoomX = delta > 0 ? d.zoomX * 2 : d.zoomX / 2;
        if (d.zoomX > 16)
            d.zoomX = 16;
        if (d.zoomX * 256 < 8)
            d.zoomX = 1.0 / 32;
        if (CWaveShow *w = frame(); w && w->timeAxisShow)
            w->timeAxisShow->UpdateScrollRange();
    } else {
        if (modifiers == Qt::ControlModifier) {
            if (delta > 0)
                d.waveZoomY += 0.1;
            else if (delta < 0)
                d.waveZoomY -= 0.1;
        } else {
            scrollBar->setValue(scrollBar->value() - delta / 10);
        }
        // Written so that a zoom that is no number ends at the lower bound.
        if (!(d.waveZoomY >= 0.5))
            d.waveZoomY = 0.5;
        else if (d.waveZoomY > 20)
            d.waveZoomY = 20;
        UpdateScrollRange();
    }
    if (CWaveShow *w = frame())
        for (int part : {1, 2, 3, 4, 5})
            w->UpdateShow(part, false);
}

void CAnalogueShow::contextMenuEvent(QContextMenuEvent *) {}

void CAnalogueShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBrush(Qt::white);
    DrawAnalogue(&painter);
}

void CAnalogueShow::DrawAnalogue(QPainter *painter)
{
    if (!recording)
        return;
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    const WaveDisplayAttr &d = recording->display;
    DrawBackground(painter);
    DrawAnaWaves(painter);
    if (env->ShowBaseLine)
        DrawCursorLine(painter, d.lineBDot, env->BaseLineColor);
    if (env->ShowTriggerLine)
        DrawCursorLine(painter, d.triggerDot, QColor(255, 0, 0));
    DrawCursorLine(painter, d.lineCDot, env->StaticLineColor);
    if (env->ShowCompLine)
        DrawCompLine(painter);
}

void CAnalogueShow::DrawBackground(QPainter *painter)
{
    QRect r = rect();
    r.setRight(width() - 3);
    if (r.right() <= r.left())
        return;
    const QColor back = CWaveToolEnv::Instance()->WaveBackColor;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setPen(back);
    painter->setBrush(back);
    painter->drawRect(r);
    painter->setPen(pen);
    painter->setBrush(brush);
}

void CAnalogueShow::DrawCursorLine(QPainter *painter, double dot, const QColor &colour)
{
    if (!recording)
        return;
    const int total = recording->TotalWidth();
    const int s = truncateToInt(dot);
    // DotToX places a dot beyond the last sample at 0; such a cursor (a
    // click right of the content, a Line C kept from a longer recording)
    // belongs at the end.
    int x = s >= recording->TotalDots() ? total : recording->DotToX(s);
    if (x < 0 || x > total)
        x = total;
    const qint64 sx = qint64(x) - hScroll;
    const QRect r = rect();
    if (sx < r.left() || sx > r.right())
        return;
    const QPen pen = painter->pen();
    linePen.setColor(colour);
    painter->setPen(linePen);
    painter->drawLine(int(sx), 0, int(sx), r.bottom());
    painter->setPen(pen);
}

void CAnalogueShow::DrawCompLine(QPainter *painter)
{
    if (compLineY <= 0)
        return;
    const QPen pen = painter->pen();
    const QPainter::CompositionMode mode = painter->compositionMode();
    painter->setCompositionMode(QPainter::CompositionMode_Xor);
    painter->setPen(compPen);
    const QRect r = rect();
    painter->drawLine(r.left(), compLineY, r.right(), compLineY);
    painter->setPen(pen);
    painter->setCompositionMode(mode);
}
