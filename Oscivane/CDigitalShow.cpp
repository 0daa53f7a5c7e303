/*
 * Draws the status channels as traces with cursor lines, the values at one cursor and labels, and
 * turns mouse and wheel input into cursor, label, zoom and scroll changes. Row height and row
 * order come from CDgtNameShow, which keeps the rows level with their names. Cursor positions and
 * zoom live in the recording's display settings, so other panes must be refreshed after a change
 * here. Vertical scrolling runs from the scroll bar to the frame's SyncDgtVScroll; SetVScroll only
 * stores the offset and repaints.
 */
#include "CDigitalShow.h"

#include "CComtradeFile.h"
#include "CDgtNameShow.h"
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
#include <cmath>

CDigitalShow::CDigitalShow(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      linePen(QColor(0, 255, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      blackPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      valueFont(QStringLiteral("Arial"), 10)
{
    setMouseTracking(true);
    WavePanes::setBackground(this, CWaveToolEnv::Instance()->WaveBackColor);
    scrollBar = WavePanes::addEdgeScrollBar(this, Qt::Vertical, 100, 100);
    // A drag can raise both signals for one step, so the slot must tolerate a repeated call with
    // the same value.
    connect(scrollBar, &QScrollBar::valueChanged, this, &CDigitalShow::VerticalScrollBarMove);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &CDigitalShow::VerticalScrollBarMove);
}

CDigitalShow::~CDigitalShow() = default;

CWaveShow *CDigitalShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

bool CDigitalShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    // A selected label belonged to the list the recording had before.
    selectedLabel = nullptr;
    // With a null recording this returns at once and the bar keeps its old range.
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

int CDigitalShow::rowHeight() const
{
    return recording ? CDgtNameShow::RowHeight(recording->display) : CDgtNameShow::MinRowHeight;
}

int CDigitalShow::bandHeight(int row)
{
    // Multiplies before dividing to lose less: a row of 20 gives 13, where 20 / 3 * 2 would give
    // 12. The cap in RowHeight keeps the doubling within an int.
    return row * 2 / 3;
}

QVector<int> CDigitalShow::shownChannels() const
{
    // RowChannels does not look at the hidden mode; paintEvent tests that before it draws.
    return recording ? CDgtNameShow::RowChannels(*recording) : QVector<int>();
}

QVector<int> CDigitalShow::printedChannels() const
{
    return recording ? CDgtNameShow::PrintedChannels(*recording) : QVector<int>();
}

void CDigitalShow::UpdateScrollRange()
{
    if (!recording)
        return;
    const WaveDisplayAttr &d = recording->display;
    // Stays 0 in the hidden mode, which leaves nothing to scroll.
    qint64 rows = 0;
    if (d.digitalMode == WaveDisplayAttr::StatusAllChannels) {
        rows = std::max(0, recording->digitalCount);
    } else if (d.digitalMode == WaveDisplayAttr::StatusActiveOnly) {
        const int count = std::min(recording->digitalCount, int(recording->digitalChannels.size()));
        for (int i = 0; i < count; ++i)
            rows += recording->digitalChannels.at(i).hasOne ? 1 : 0;
    }
    const qint64 content = rows * rowHeight();
    // Only the part that does not fit can be scrolled: 40 rows of 20 in a pane 500 high give a
    // range of 0 to 300. If the new range cuts the current value, the bar emits valueChanged and
    // the frame hears of it.
    scrollBar->setRange(0, narrowToInt(std::max<qint64>(0, content - height())));
}

void CDigitalShow::paintEvent(QPaintEvent *)
{
    if (!recording || recording->display.digitalMode == WaveDisplayAttr::StatusHidden)
        return;
    QPainter painter(this);
    DrawDigital(&painter);
}

void CDigitalShow::DrawDigital(QPainter *painter)
{
    if (!recording)
        return;
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    const WaveDisplayAttr &d = recording->display;
    // The order is the stacking: background, traces, then cursor lines, with line C and its values
    // on top.
    DrawBackground(painter);
    DrawDgtTraces(painter);
    if (env->ShowBaseLine)
        DrawCursorLine(painter, d.lineBDot, env->BaseLineColor);
    if (env->ShowTriggerLine && recording->TriggerInRecording())
        DrawCursorLine(painter, d.triggerDot, QColor(255, 0, 0));
    DrawCursorLine(painter, d.lineCDot, env->StaticLineColor);
    DrawLineCValues(painter, d.lineCDot);
}

void CDigitalShow::DrawBackground(QPainter *painter)
{
    WavePanes::drawTraceBackground(painter, *this);
}

void CDigitalShow::DrawCursorLine(QPainter *painter, double dot, const QColor &colour)
{
    int x = 0;
    // x is filled in by cursorScreenX and used only when that returns true.
    if (recording && WavePanes::cursorScreenX(*recording, dot, hScroll, rect(), x))
        WavePanes::drawCursorLine(painter, linePen, colour, x, rect().bottom());
}

void CDigitalShow::DrawLineCValues(QPainter *painter, double dot)
{
    if (!recording)
        return;
    // The values are the cursor's own sample, as the cursor box and the
    // analog names read it. Going back from its pixel (XToDot) would give
    // the first sample drawn there, an earlier one when the zoom puts
    // several samples on one pixel.
    const int s = truncateToInt(dot);
    // A cursor on or beyond the last sample has no values to show.
    if (s < 0 || s >= recording->TotalDots())
        return;
    const int x = recording->DotToX(s);
    if (x == -1)
        return;
    // Kept in 64 bits until the range test has passed; after it, the cast to int below loses
    // nothing.
    const qint64 X = qint64(x) - hScroll;
    if (X < rect().left() || X > rect().right())
        return;

    const QColor back = CWaveToolEnv::Instance()->WaveBackColor;
    const QPen savedPen = painter->pen();
    const QFont savedFont = painter->font();
    const Qt::BGMode savedMode = painter->backgroundMode();
    painter->setFont(valueFont);
    painter->setBackgroundMode(Qt::TransparentMode);
    // The inverse of the background colour: on black the digits are white.
    painter->setPen(QColor(255 - back.red(), 255 - back.green(), 255 - back.blue()));
    const int row = rowHeight();
    // Starts one row early because the loop adds a row before it tests. With rows of 20 and an
    // offset of 30, y runs -50, -30, -10, 10, and the third row is the first to get a value.
    qint64 y = -qint64(row) - vScroll;
    for (int i : shownChannels()) {
        y += row;
        if (y < 0)
            continue;
        if (y > height())
            break;
        const QByteArray &states = recording->digitalChannels.at(i).states;
        // A channel with fewer states than the recording has samples reads as 0 beyond its end,
        // and a 0 is not written.
        const int v = s < states.size() ? quint8(states.at(s)) : 0;
        if (v != 0)
            painter->drawText(QRect(int(X) + 5, int(y), 20, 20), Qt::AlignLeft | Qt::AlignBaseline,
                              QString::number(v));
    }
    painter->setPen(savedPen);
    painter->setBackgroundMode(savedMode);
    painter->setFont(savedFont);
    painter->setBackground(back);
}

// Hands each label of the channel to draw with its anchor point. The anchor's x is still in
// content coordinates, without the horizontal offset; y is used as passed in. A label that has no
// position ends the walk with false, and the labels after it are not placed.
bool CDigitalShow::placeChannelLabels(int channel, int y, int band,
                                      const std::function<void(WaveLabel &, QPoint)> &draw)
{
    const QString &id = recording->digitalChannels.at(channel).chId;
    const QByteArray &states = recording->digitalChannels.at(channel).states;
    for (WaveLabel &label : recording->labels) {
        // Labels are tied to channels by name, so channels with the same name show the same
        // labels.
        if (label.channelName != id)
            continue;
        const int x = recording->TimeToX(label.anchorTime);
        if (x == -1)
            return false;
        // The added half picks the nearest sample, not the one before: 7.6 becomes 8.
        const int s = truncateToInt(recording->XToDot(x) + 0.5);
        if (s < 0 || s >= recording->TotalDots())
            return false;
        const bool high = s < states.size() && states.at(s) != 0;
        // A high state is drawn one band above the base line, so the anchor moves up with it: y
        // 100 and band 13 give 87.
        draw(label, QPoint(x, high ? y - band : y));
    }
    return true;
}

bool CDigitalShow::drawChannelLabels(QPainter *painter, int channel, int y, int band)
{
    return placeChannelLabels(channel, y, band, [&](WaveLabel &label, QPoint anchor) {
        // Scrolling is applied here, in 64 bits, before the result is narrowed for QPoint.
        DrawLabel(painter, &label, QPoint(narrowToInt(qint64(anchor.x()) - hScroll), anchor.y()));
    });
}

void CDigitalShow::DrawLabel(QPainter *painter, WaveLabel *label, QPoint anchor)
{
    if (!recording || !label)
        return;
    WavePanes::drawLabel(painter, *label, WavePanes::labelBox(*recording, *label, hScroll, vScroll), anchor);
}

void CDigitalShow::OnDelLabel()
{
    if (!recording || !selectedLabel)
        return;
    // Matches by the copy taken at the click, not through the pointer. Removal can move or free
    // list elements, so the pointer is cleared right after.
    WavePanes::removeLabelLike(recording->labels, pickedLabel);
    selectedLabel = nullptr;
    update();
}

void CDigitalShow::OnModLabel() {}

void CDigitalShow::VerticalScrollBarMove(int value)
{
    if (CWaveShow *w = frame()) {
        setCursor(w->handCursor);
        // The offset is not set here; the frame gets the value to pass on. Without a frame the bar
        // moves alone.
        w->SyncDgtVScroll(value);
    }
}

void CDigitalShow::doMousePress(QMouseEvent *e)
{
    if (!recording || (e->button() != Qt::LeftButton && e->button() != Qt::RightButton))
        return;
    // Adding the offset turns a pane position into a content position: x 120 with an offset of
    // 1000 is 1120. The last argument tells the right button from the left.
    WavePanes::placeCursor(*recording, qint64(e->x()) + hScroll, e->button() == Qt::RightButton);
}

void CDigitalShow::doMouseMove(QMouseEvent *e)
{
    // While a button is held, the pointer can leave on the left and report a negative x.
    if (!recording || e->x() < 0)
        return;
    mouseX = e->x();
    WavePanes::placeHover(*recording, qint64(e->x()) + hScroll);
}

void CDigitalShow::OnMousePressEvent(QMouseEvent *e)
{
    if (!recording)
        return;
    if (e->button() == Qt::LeftButton) {
        bool labelClick = false;
        // With a label selected, the next left click anywhere only drops the selection. Otherwise
        // the click looks for a label under it. A click that does either leaves the cursors where
        // they are.
        if (selectedLabel) {
            selectedLabel = nullptr;
            labelClick = true;
        } else {
            selectedLabel = recording->LabelAt(WavePanes::contentPoint(e->pos(), hScroll, vScroll));
            labelClick = selectedLabel != nullptr;
            if (selectedLabel)
                pickedLabel = *selectedLabel;
        }
        if (labelClick) {
            update();
            QWidget::mousePressEvent(e);
            return;
        }
    }
    // The cursor must be placed before the refresh and EmitStatus below, so that they work from
    // the new position.
    doMousePress(e);
    update();
    if (CWaveShow *w = frame()) {
        w->update();
        w->updateParts({CWaveShow::PartAnalogWaves, CWaveShow::PartTimeAxis, CWaveShow::PartAnalogNames,
                        CWaveShow::PartCursorStatus});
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

void CDigitalShow::wheelEvent(QWheelEvent *e)
{
    // Handled here whatever happens: the wheel never scrolls the parent.
    e->accept();
    if (!recording)
        return;
    const QPoint angle = e->angleDelta();
    // The axis with the larger turn counts, so a sideways turn works as well: (-120, 0) gives
    // -120. On a tie y is used.
    const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    WaveDisplayAttr &d = recording->display;
    bool horizontal = false;
    // Exact comparisons: Ctrl and Shift held together match neither branch and scroll.
    if (modifiers == Qt::ControlModifier) {
        d.tagsZoomY += delta > 0 ? 0.1 : -0.1;
    } else if (modifiers == Qt::ShiftModifier) {
        d.zoomX = delta > 0 ? d.zoomX * 2 : d.zoomX / 2;
        horizontal = true;
    } else {
        // A usual notch of 120 moves the bar by 12, upwards when positive. The repaint comes
        // through valueChanged and the frame.
        scrollBar->setValue(scrollBar->value() - delta / 10);
    }
    CWaveShow *w = frame();
    if (horizontal) {
        d.zoomX = WavePanes::limitZoomX(d.zoomX);
        if (w && w->timeAxisShow)
            w->timeAxisShow->UpdateScrollRange();
    } else {
        // Clamp before the range is computed, as the row height depends on this zoom. One step
        // down from 0.5 gives 0.4 and returns to 0.5.
        d.tagsZoomY = std::clamp(d.tagsZoomY, 0.5, 20.0);
        UpdateScrollRange();
    }
    if (w)
        w->updateZoomedParts();
}

// Left empty so that the event stops here; the right button already places a cursor in
// doMousePress.
void CDigitalShow::contextMenuEvent(QContextMenuEvent *) {}
