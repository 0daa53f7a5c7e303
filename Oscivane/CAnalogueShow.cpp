// Construction, the pane protocol, mouse and wheel, and the paint sequence
// of the analog wave pane; the traces are in CAnalogueShowTraces.cpp, the
// painters nothing calls in CAnalogueShowExtras.cpp.
#include "CAnalogueShow.h"

#include "CComtradeFile.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "WavePanes.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

CAnalogueShow::CAnalogueShow(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      linePen(QColor(0, 255, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      compPen(QColor(0, 0, 128), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      blackPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      valueFont(QStringLiteral("Arial"), 10)
{
    // A picked-up label follows the pointer between two clicks with no button held, and Qt sends
    // such moves only with tracking on.
    setMouseTracking(true);
    WavePanes::setBackground(this, CWaveToolEnv::Instance()->WaveBackColor);
    scrollBar = WavePanes::addEdgeScrollBar(this, Qt::Vertical, 10, 100);
    // valueChanged also covers changes made in code, such as setValue in wheelEvent. Dragging the
    // handle can emit both signals for one step, so the slot must tolerate being called twice with
    // the same value.
    connect(scrollBar, &QScrollBar::valueChanged, this, &CAnalogueShow::VerticalScrollBarMove);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &CAnalogueShow::VerticalScrollBarMove);
}

CAnalogueShow::~CAnalogueShow() = default;

CWaveShow *CAnalogueShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

// Compares addresses without reading through the stored pointer, because the list may have lost or
// moved its labels since the pick. Null means that nothing is carried any more; a result that is
// not null also implies a recording.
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
    // Must follow the assignment, since the range is computed from the new recording's bands.
    UpdateScrollRange();
    update();
    return true;
}

void CAnalogueShow::SetVScroll(int value)
{
    // Leaves the scroll bar alone, so setting the offset from outside sends no signal back.
    vScroll = value;
    update();
}

void CAnalogueShow::SetHScroll(int value)
{
    hScroll = value;
    update();
}

QVector<CAnalogueShow::Band> CAnalogueShow::ShownBands(bool printing) const
{
    return recording ? AnalogBands::ShownBands(*recording, printing) : QVector<Band>();
}

void CAnalogueShow::UpdateScrollRange()
{
    if (!recording)
        return;
    qint64 total = 0;
    for (const Band &band : ShownBands(false))
        total += band.height;
    // Content 900 high in a pane of 300 gives 0 to 600; content that fits gives 0 to 0. The sum is
    // taken in 64 bits and narrowed at the end. When the range shrinks below the current value,
    // the bar moves to the new limit and VerticalScrollBarMove runs.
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
    // From the start of the first segment to the end of the last: 40 to 1040 gives a width of
    // 1000. The difference is taken in 64 bits, as the two ends together may span more than an
    // int.
    const qint64 w = qint64(recording->SegmentEndX(recording->rateCount - 1)) - x;
    return QRect(x, 0, narrowToInt(w), narrowToInt(total));
}

void CAnalogueShow::DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour)
{
    if (!recording || !painter)
        return;
    // The grid goes first so that the traces lie on top of it.
    DrawPrintGrid(painter, rect, offset, colour);
    DrawPrintWaves(painter, rect, offset, colour);
}

void CAnalogueShow::VerticalScrollBarMove(int value)
{
    if (CWaveShow *w = frame()) {
        setCursor(w->handCursor);
        // The offset is not stored here: the new value goes to the frame, and without a frame the
        // bar scrolls nothing.
        w->SyncAnaVScroll(value);
    }
}

void CAnalogueShow::doMousePress(QMouseEvent *e)
{
    if (!recording || (e->button() != Qt::LeftButton && e->button() != Qt::RightButton))
        return;
    // Screen x plus the horizontal offset gives the content x: a click at 120 with an offset of
    // 3000 is 3120. The sum is made in 64 bits, and the last argument tells a right click from a
    // left one.
    WavePanes::placeCursor(*recording, qint64(e->x()) + hScroll, e->button() == Qt::RightButton);
}

void CAnalogueShow::doMouseMove(QMouseEvent *e)
{
    if (e->x() < 0)
        return;
    // Kept even without a recording, unlike the hover position below.
    mouseX = e->x();
    if (!recording)
        return;
    WavePanes::placeHover(*recording, qint64(e->x()) + hScroll);
}

void CAnalogueShow::OnDelLabel()
{
    WaveLabel *selected = liveSelectedLabel();
    if (!selected) {
        selectedLabel = nullptr;
        return;
    }
    // The argument refers to an element of the very list being changed, so the pointer is dropped
    // right afterwards and not read again.
    WavePanes::removeLabelLike(recording->labels, *selected);
    selectedLabel = nullptr;
    update();
}

void CAnalogueShow::OnModLabel() {}

void CAnalogueShow::OnMousePressEvent(QMouseEvent *e)
{
    CWaveShow *w = frame();
    // Without a frame there is no tool to ask, and the pane behaves as with the normal one.
    const int tool = w ? w->MouseTool : CWaveShow::ToolNormal;
    if (tool == CWaveShow::ToolAreaZoomIn || tool == CWaveShow::ToolAreaZoomOut) {
        if (e->button() == Qt::LeftButton) {
            if (w) {
                // The channel under the pointer is selected before the zoom starts, so the zoom
                // runs with the selection already in place.
                w->SelectAnaChannelAt(vScroll, e->y());
                if (tool == CWaveShow::ToolAreaZoomIn)
                    w->OnAnaAreaIn();
                else
                    w->OnAnaAreaOut();
            }
        } else if (w) {
            // A press with another button leaves the area zoom and does nothing else, so it places
            // no cursor.
            w->SetMouseTool(CWaveShow::ToolNormal);
        }
        QWidget::mousePressEvent(e);
        return;
    }
    if (e->button() == Qt::LeftButton && recording) {
        // A left click drops a carried label or picks one up; such a click
        // moves no cursor.
        bool handled = false;
        // Labels are carried from click to click: the first picks one up, moves take it along, and
        // the next click drops it wherever it is. A pointer that is no longer in the list counts
        // as nothing carried, and the click looks for a new label.
        if (liveSelectedLabel()) {
            selectedLabel = nullptr;
            handled = true;
        } else {
            selectedLabel = recording->LabelAt(WavePanes::contentPoint(e->pos(), hScroll, vScroll));
            handled = selectedLabel != nullptr;
        }
        if (handled) {
            update();
            QWidget::mousePressEvent(e);
            return;
        }
    }
    // The cursor is placed before the parts are refreshed, so they show its new position.
    doMousePress(e);
    if (w) {
        w->updateParts({CWaveShow::PartAnalogWaves, CWaveShow::PartStatusWaves, CWaveShow::PartTimeAxis,
                        CWaveShow::PartAnalogNames, CWaveShow::PartCursorStatus});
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
    const int tool = w ? w->MouseTool : CWaveShow::ToolNormal;
    if (tool != CWaveShow::ToolAreaZoomIn && tool != CWaveShow::ToolAreaZoomOut) {
        WaveLabel *label = liveSelectedLabel();
        // The zoom divides the position below, so a zoom of zero leaves the label where it is.
        if (label && recording->display.waveZoomY != 0.0) {
            const QPoint at = WavePanes::contentPoint(e->pos(), hScroll, vScroll);
            label->boxDot = truncateToInt(recording->XToDot(at.x()));
            // Stored without the zoom, so the label keeps its place on the wave when the zoom
            // changes: content y 150 at zoom 1.5 is stored as 100.
            label->boxY = at.y() / recording->display.waveZoomY;
            update();
        }
        doMouseMove(e);
    }
    QWidget::mouseMoveEvent(e);
}

void CAnalogueShow::wheelEvent(QWheelEvent *e)
{
    // Accepted before the recording is checked, so the wheel does not travel on to the parent even
    // when the pane is empty.
    e->accept();
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    const int delta = e->angleDelta().y();
    // Compared for equality, so Shift together with Ctrl matches neither zoom and scrolls instead.
    if (modifiers == Qt::ShiftModifier) {
        d.zoomX = WavePanes::limitZoomX(delta > 0 ? d.zoomX * 2 : d.zoomX / 2);
        if (CWaveShow *w = frame(); w && w->timeAxisShow)
            w->timeAxisShow->UpdateScrollRange();
    } else {
        if (modifiers == Qt::ControlModifier) {
            if (delta > 0)
                d.waveZoomY += 0.1;
            else if (delta < 0)
                d.waveZoomY -= 0.1;
        } else {
            // A usual wheel notch of 120 moves the bar by 12, toward the top when turned up. The
            // bar's own signal then carries the new value to the frame.
            scrollBar->setValue(scrollBar->value() - delta / 10);
        }
        // Written so that a zoom that is no number ends at the lower bound.
        if (!(d.waveZoomY >= 0.5))
            d.waveZoomY = 0.5;
        else if (d.waveZoomY > 20)
            d.waveZoomY = 20;
        // Runs after the zoom has been bounded, so the range is not computed from a value outside
        // 0.5 to 20.
        UpdateScrollRange();
    }
    if (CWaveShow *w = frame())
        w->updateZoomedParts();
}

void CAnalogueShow::contextMenuEvent(QContextMenuEvent *) {}

void CAnalogueShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBrush(Qt::white);
    DrawAnalogue(&painter);
}

// The order decides what covers what: background, traces, then the cursor lines, with the
// comparison line last because it combines with the pixels already there. Lines B, trigger and
// comparison have switches, while line C is drawn without one.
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
    if (env->ShowTriggerLine && recording->TriggerInRecording())
        DrawCursorLine(painter, d.triggerDot, QColor(255, 0, 0));
    DrawCursorLine(painter, d.lineCDot, env->StaticLineColor);
    if (env->ShowCompLine)
        DrawCompLine(painter);
}

void CAnalogueShow::DrawBackground(QPainter *painter)
{
    WavePanes::drawTraceBackground(painter, *this);
}

void CAnalogueShow::DrawCursorLine(QPainter *painter, double dot, const QColor &colour)
{
    int x = 0;
    if (recording && WavePanes::cursorScreenX(*recording, dot, hScroll, rect(), x))
        WavePanes::drawCursorLine(painter, linePen, colour, x, rect().bottom());
}

void CAnalogueShow::DrawCompLine(QPainter *painter)
{
    // Zero or less means there is no comparison line to draw.
    if (compLineY <= 0)
        return;
    const QPen pen = painter->pen();
    const QPainter::CompositionMode mode = painter->compositionMode();
    // Xor mixes the line with what lies beneath it instead of covering it. The mode is restored at
    // the end, or later drawing with this painter would be mixed in the same way.
    painter->setCompositionMode(QPainter::CompositionMode_Xor);
    painter->setPen(compPen);
    const QRect r = rect();
    painter->drawLine(r.left(), compLineY, r.right(), compLineY);
    painter->setPen(pen);
    painter->setCompositionMode(mode);
}
