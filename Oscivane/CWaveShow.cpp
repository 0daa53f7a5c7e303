/*
 * Arranges the analogue, status and time axis panes with their name and cursor columns inside one
 * frame, and turns mouse input on the frame into splitter drags, rectangle zooms and region
 * copies. A layout starts from the frame's height, the saved left margin and the analogue share,
 * goes through the position fields, and ends in ApplyLayout, which places the children and writes
 * the fields back to the settings. Mouse events of the frame and its three trace panes pass
 * through eventFilter, which hands them to the frame's handlers or to the pane's slots. The
 * recording is shared with the children by pointer and carries the selection and zoom that they
 * draw.
 */
#include "CWaveShow.h"

#include "AnalogBands.h"
#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CLineStatusShow.h"
#include "CTimeAxisShow.h"
#include "CWaveToolEnv.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QRubberBand>
#include <qdrawutil.h>

#include <algorithm>

// The cursor images live in a resource file of the static library; the
// reference keeps the linker from dropping it. Must stay outside any
// namespace. Registered once per process.
static void initCursorResources()
{
    // The initialiser of a local static runs on the first call, so later frames skip the
    // registration.
    static const bool registered = [] {
        Q_INIT_RESOURCE(oscivane_cursors);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// Thickness of both split bars in pixels. The panes start this far right of or below a bar's edge,
// so the bars stay uncovered and the frame can paint them and receive the mouse there.
constexpr int BarWidth = 3;

// The hot spot is the middle of the image: a 32 by 32 picture points with pixel 16, 16.
QCursor pixmapCursor(const QString &path)
{
    const QPixmap pix(path);
    return QCursor(pix, pix.width() / 2, pix.height() / 2);
}

} // namespace

CWaveShow::CWaveShow(QWidget *parent, Qt::WindowFlags f) : QFrame(parent, f)
{
    // Has to come before the pixmapCursor calls below, which read their images from the registered
    // resources.
    initCursorResources();
    // Without tracking, moves arrive only while a button is held, and FrameMouseMove could not
    // show the split cursors on hover.
    setMouseTracking(true);

    moveleftAction = new QAction(this);
    moveleftAction->setObjectName(QStringLiteral("moveleftAction"));
    moveleftAction->setShortcut(QKeySequence(Qt::Key_Left));
    connect(moveleftAction, &QAction::triggered, this, &CWaveShow::OnMoveStepLeft);
    moverightAction = new QAction(this);
    moverightAction->setObjectName(QStringLiteral("moverightAction"));
    moverightAction->setShortcut(QKeySequence(Qt::Key_Right));
    connect(moverightAction, &QAction::triggered, this, &CWaveShow::OnMoveStepRight);
    // The release handler just emits the signal; the zoom itself runs through this connection, and
    // other listeners can attach to the same signal.
    connect(this, &CWaveShow::ZoomSelected, this, &CWaveShow::OnZoomSelected);

    arrowCursor = QCursor(Qt::ArrowCursor);
    splitVCursor = QCursor(Qt::SplitVCursor);
    splitHCursor = QCursor(Qt::SplitHCursor);
    crossCursor = QCursor(Qt::CrossCursor);
    handCursor = QCursor(Qt::PointingHandCursor);
    zoomInCursor = pixmapCursor(QStringLiteral(":/images/zoomin.xpm"));
    zoomOutCursor = pixmapCursor(QStringLiteral(":/images/zoomout.xpm"));
    zoomRectCursor = pixmapCursor(QStringLiteral(":ico/ico/zoomrect.xpm"));

    // The frame is the Qt parent of all six, so they are deleted with it and the destructor has
    // nothing to do. They must exist before LayoutFromSize, which sets their geometry without null
    // checks.
    anaShow = new CAnalogueShow(this);
    dgtShow = new CDigitalShow(this);
    anaAxisShow = new CAnaAxisShow(this);
    dgtNameShow = new CDgtNameShow(this);
    timeAxisShow = new CTimeAxisShow(this);
    lineStatusShow = new CLineStatusShow(this);

    resize(minimumSizeHint().expandedTo(QSize(400, 300)));
    setMinimumSize(400, 300);
    // Start values for a 300 pixel high frame: 250 pixels above the time axis, of which 187 go to
    // the traces and 63 to the status rows. LayoutFromSize at once replaces the positions and the
    // margin; WaveHeightRate and MinViewHgt are what it leaves as set here.
    WaveHeightRate = 0.75f;
    LeftMargin = 120;
    TimeViewTop = 250;
    TimeViewHgt = 50;
    WaveViewTop = 0;
    WaveViewHgt = static_cast<int>(250 * 0.75);
    MinViewHgt = 0;
    TagsViewTop = WaveViewTop + WaveViewHgt;
    TagsViewHgt = 250 - TagsViewTop;
    LayoutFromSize();

    copyStart = copyEnd = copyCurrent = QPoint(0, 0);
    // The frame filters itself as well, so its own mouse events take the same route as those of
    // the panes.
    installEventFilter(this);
    anaShow->installEventFilter(this);
    dgtShow->installEventFilter(this);
    timeAxisShow->installEventFilter(this);
    printOption = PrintOption();
}

CWaveShow::~CWaveShow() = default;

bool CWaveShow::SetWaveData(CComtradeFile *rec)
{
    // The pointer has to be stored before LayoutFromSize runs, because the layout asks the
    // recording whether the status rows are hidden.
    recording = rec;
    anaShow->SetWaveData(rec);
    dgtShow->SetWaveData(rec);
    anaAxisShow->SetWaveData(rec);
    dgtNameShow->SetWaveData(rec);
    timeAxisShow->SetWaveData(rec);
    lineStatusShow->SetWaveData(rec);
    LayoutFromSize();
    update();
    return true;
}

// Recomputes the layout from the frame's height. With 600 pixels and a share of 0.75, 550 lie
// above the time axis: the traces take 412 and the status rows the remaining 138.
void CWaveShow::LayoutFromSize()
{
    const int h = frameSize().height();
    // A negative width read from the settings file would put the panes left
    // of the frame.
    LeftMargin = std::max(0, CWaveToolEnv::Instance()->LeftMargin);
    const int x = h - 50;
    TimeViewTop = x;
    TimeViewHgt = 50;
    WaveViewTop = 0;
    // Without a recording yet the status row keeps its share.
    if (recording && recording->display.digitalMode == WaveDisplayAttr::StatusHidden)
        WaveViewHgt = x;
    else
        WaveViewHgt = static_cast<int>(static_cast<double>(x) * WaveHeightRate);
    // The status rows get what is left instead of a share of their own, so the fraction cut off
    // the trace height leaves no gap.
    TagsViewTop = WaveViewTop + WaveViewHgt;
    TagsViewHgt = x - TagsViewTop;
    ApplyLayout();
}

// Places the children from the position fields as they stand. A splitter drop calls it directly
// after changing those fields, while LayoutFromSize computes them first.
void CWaveShow::ApplyLayout()
{
    const int w = frameSize().width();
    const int rightX = LeftMargin + BarWidth;
    // At a frame width of 800 and a margin of 120, the right-hand panes start at 123 and are 677
    // wide.
    const int rightW = w - LeftMargin - BarWidth;
    anaAxisShow->setGeometry(0, WaveViewTop, LeftMargin, WaveViewHgt);
    anaAxisShow->update();
    anaShow->setGeometry(rightX, WaveViewTop, rightW, WaveViewHgt);
    anaShow->update();
    dgtNameShow->setGeometry(0, TagsViewTop + BarWidth, LeftMargin, TagsViewHgt - BarWidth);
    dgtNameShow->update();
    dgtShow->setGeometry(rightX, TagsViewTop + BarWidth, rightW, TagsViewHgt - BarWidth);
    dgtShow->update();
    timeAxisShow->setGeometry(rightX, TimeViewTop + 1, rightW, 49);
    timeAxisShow->update();
    lineStatusShow->setGeometry(0, TimeViewTop + 1, LeftMargin, 49);
    lineStatusShow->update();
    // The settings announce no colour change (an open selects a colour
    // scheme before its recording arrives here): every layout and every
    // repaint request takes it up.
    applyColours();
    update();

    // The write-back is part of the layout, not just persistence: LayoutFromSize takes the margin
    // from these settings, so a dragged column would jump back at the next resize without it.
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    env->LeftMargin = LeftMargin;
    env->TimeViewTop = TimeViewTop;
    env->TimeViewHgt = TimeViewHgt;
    env->WaveViewTop = WaveViewTop;
    env->WaveViewHgt = WaveViewHgt;
    env->TagsViewTop = TagsViewTop;
    env->TagsViewHgt = TagsViewHgt;
    env->SaveEnvSet();
}

void CWaveShow::ResizeFrame(const QSize &size)
{
    resize(size.expandedTo(minimumSizeHint()));
    // Setting a size the frame already has, or resizing it while hidden, delivers no immediate
    // resize event, so the layout is brought up to date here.
    LayoutFromSize();
}

// Repaints one part and then brings the stored zoom and margin in line with the recording. An
// unknown part repaints nothing but still goes through the settings check.
void CWaveShow::UpdateShow(int part, bool)
{
    applyColours();
    switch (part) {
    case PartFrame:
        update();
        break;
    case PartAnalogNames:
        // The bands may have changed: their groups, heights or zoom.
        if (anaAxisShow) {
            // The bands are laid out before the repaint is requested, so the column paints with
            // the new rows.
            anaAxisShow->LayoutBands();
            anaAxisShow->update();
        }
        break;
    case PartAnalogWaves:
        if (anaShow)
            anaShow->update();
        break;
    case PartStatusNames:
        if (dgtNameShow)
            dgtNameShow->update();
        break;
    case PartStatusWaves:
        if (dgtShow)
            dgtShow->update();
        break;
    case PartTimeAxis:
        if (timeAxisShow)
            timeAxisShow->update();
        break;
    case PartCursorStatus:
        if (lineStatusShow)
            lineStatusShow->update();
        break;
    default:
        break;
    }
    if (!recording)
        return;
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    const WaveDisplayAttr &d = recording->display;
    // Repaint requests come often and in series, so the settings are saved only when a value
    // differs. After a zoom, the first of the five calls from updateZoomedParts saves and the
    // other four return here.
    if (env->ZoomX == d.zoomX && env->WaveZoomY == d.waveZoomY && env->TagsZoomY == d.tagsZoomY
        && env->LeftMargin == LeftMargin)
        return;
    env->ZoomX = d.zoomX;
    env->WaveZoomY = d.waveZoomY;
    env->TagsZoomY = d.tagsZoomY;
    env->LeftMargin = LeftMargin;
    env->SaveEnvSet();
}

void CWaveShow::updateParts(std::initializer_list<int> parts)
{
    for (int part : parts)
        UpdateShow(part, false);
}

void CWaveShow::updateZoomedParts()
{
    // The cursor status is the one pane left out of a zoom repaint.
    updateParts({PartAnalogNames, PartAnalogWaves, PartStatusNames, PartStatusWaves, PartTimeAxis});
}

void CWaveShow::SetMouseTool(int tool)
{
    MouseTool = tool;
    // Tools not named below keep the arrow.
    const QCursor *c = &arrowCursor;
    if (tool == ToolAreaZoomIn)
        c = &zoomInCursor;
    else if (tool == ToolAreaZoomOut)
        c = &zoomOutCursor;
    else if (tool == ToolRectangleZoom)
        c = &zoomRectCursor;
    // The analogue pane needs its own call, since a widget with a cursor set on it does not take
    // over its parent's.
    setCursor(*c);
    if (anaShow)
        anaShow->setCursor(*c);
}

// The traces and their name column get the same offset, which keeps each name beside its trace.
// The status panes are paired the same way below.
void CWaveShow::SyncAnaVScroll(int v)
{
    if (anaShow)
        anaShow->SetVScroll(v);
    if (anaAxisShow)
        anaAxisShow->SetVScroll(v);
}

void CWaveShow::SyncDgtVScroll(int v)
{
    if (dgtShow)
        dgtShow->SetVScroll(v);
    if (dgtNameShow)
        dgtNameShow->SetVScroll(v);
}

// The time axis scrolls along with both trace panes, so its ticks stay under the samples they
// mark.
void CWaveShow::SyncHScroll(int h)
{
    if (timeAxisShow)
        timeAxisShow->SetHScroll(h);
    if (anaShow)
        anaShow->SetHScroll(h);
    if (dgtShow)
        dgtShow->SetHScroll(h);
}

// Selects the analogue channel whose name row lies at y, measured from the top of the visible
// part, with vscroll added to reach the content row.
void CWaveShow::SelectAnaChannelAt(int vscroll, int y)
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    // The rows the name column draws, hidden bands taking no room there.
    const int hit = AnalogBands::NameRowAt(*recording, qint64(vscroll) + y);
    // A click that hits no row keeps the previous selection instead of clearing it.
    const int sel = hit >= 0 ? hit : d.selectedAnalog;
    d.selectedAnalog = sel;
    // A selection left over from a longer recording counts as none.
    if (sel >= 0 && sel < AnalogBands::ChannelCount(*recording)) {
        // One channel at most is selected across both kinds, so choosing here drops the status
        // selection, and both name columns repaint to show it.
        d.selectedDigital = -1;
        updateParts({PartAnalogNames, PartStatusNames});
    }
}

void CWaveShow::SelectDgtChannelAt(int vscroll, int y)
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    // The rows the status name column and the status wave pane draw.
    const int rowH = CDgtNameShow::RowHeight(d);
    // The x of 5 lies inside the 10 pixel wide test rectangles below, so the height alone decides.
    // The strict test leaves out a row's first and last pixel: with rows of 20, row 0 answers to 1
    // to 18 and row 1 to 21 to 38.
    const QPoint p(5, vscroll + y);
    int top = 0;
    int sel = -1;
    for (int i : CDgtNameShow::RowChannels(*recording)) {
        if (QRect(0, top, 10, rowH).contains(p, true)) {
            sel = i;
            break;
        }
        top += rowH;
    }
    // Unlike the analogue selection, a miss is stored as -1.
    d.selectedDigital = sel;
    if (sel >= 0) {
        d.selectedAnalog = -1;
        updateParts({PartAnalogNames, PartStatusNames});
    }
}

void CWaveShow::EmitStatus()
{
    emit StatusEmited();
}

int CWaveShow::SelectedAnalog()
{
    return recording ? recording->display.selectedAnalog : -1;
}

int CWaveShow::SelectedDigital()
{
    return recording ? recording->display.selectedDigital : -1;
}

int CWaveShow::LineCIndex()
{
    // Without a recording this gives 0, which is also the index of the first sample, so a caller
    // cannot tell the two apart by the value.
    return recording ? static_cast<int>(recording->display.lineCDot) : 0;
}

namespace {

// Runs the handler of the event's type: move, press or release.
template <class Target>
void dispatchMouse(Target *target, QEvent::Type type, QMouseEvent *e, void (Target::*move)(QMouseEvent *),
                   void (Target::*press)(QMouseEvent *), void (Target::*release)(QMouseEvent *))
{
    // The last branch takes whatever is neither move nor press; eventFilter lets just the three
    // types through, so that is a release.
    if (type == QEvent::MouseMove)
        (target->*move)(e);
    else if (type == QEvent::MouseButtonPress)
        (target->*press)(e);
    else
        (target->*release)(e);
}

// The trace panes share the names of their mouse slots.
template <class Pane>
void dispatchToPane(Pane *pane, QEvent::Type type, QMouseEvent *e)
{
    dispatchMouse(pane, type, e, &Pane::OnMouseMoveEvent, &Pane::OnMousePressEvent,
                  &Pane::OnMouseReleaseEvent);
}

} // namespace

// Runs ahead of the widget's own handlers. An event that a pane leaves ignored is passed by Qt to
// its parent, with the position converted, and so comes back here with the frame as the watched
// object. That is how a rectangle zoom begun over a pane reaches FrameMousePress in frame
// coordinates.
bool CWaveShow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonRelease)
        return false;
    auto *e = static_cast<QMouseEvent *>(event);
    if (watched == this)
        dispatchMouse(this, type, e, &CWaveShow::FrameMouseMove, &CWaveShow::FrameMousePress,
                      &CWaveShow::FrameMouseRelease);
    // A rectangle zoom drag belongs to the frame alone.
    if (MouseTool == ToolRectangleZoom)
        e->ignore();
    // Besides the zoom tool's events, this stops those that a frame handler has just ignored.
    if (!e->isAccepted())
        return false;
    if (anaShow && watched == anaShow)
        dispatchToPane(anaShow, type, e);
    else if (dgtShow && watched == dgtShow)
        dispatchToPane(dgtShow, type, e);
    else if (timeAxisShow && watched == timeAxisShow)
        dispatchToPane(timeAxisShow, type, e);
    // False lets the event go on to the watched widget; this filter looks at events but consumes
    // none.
    return false;
}

// Creates the band on first use and stores it through the reference in the caller's field. Later
// drags reuse it, as the end of a drag hides it without deleting it.
QRubberBand *CWaveShow::ensureBand(QRubberBand *&band, int shape)
{
    if (!band)
        band = new QRubberBand(static_cast<QRubberBand::Shape>(shape), this);
    return band;
}

void CWaveShow::FrameMousePress(QMouseEvent *e)
{
    // Drags need a recording, and so do the left releases that finish them.
    if (e->button() != Qt::LeftButton || !recording)
        return;
    const QPoint pos = e->pos();
    // The order sets the priority: a pending copy comes before the zoom tool, and both come before
    // the split bars, so a press on a bar during a copy starts a selection.
    if (copyMode) {
        copyStart = pos;
        // The start is kept right of the name column and above the time axis. With a margin of
        // 120, a press at x 40 starts the selection at 120.
        if (copyStart.x() < LeftMargin)
            copyStart.setX(LeftMargin);
        if (copyStart.y() > TimeViewTop)
            copyStart.setY(TimeViewTop - 1);
        copyCurrent = copyStart;
        ensureBand(selectBand, QRubberBand::Rectangle)->setGeometry(QRect(copyStart, copyCurrent).normalized());
        selectBand->show();
        copying = true;
    } else if (MouseTool == ToolRectangleZoom) {
        // Both corners start at the press, so a click without a move leaves a zoom rectangle of
        // one pixel.
        zoomStart = zoomEnd = pos;
        zooming = true;
        ensureBand(selectBand, QRubberBand::Rectangle)->setGeometry(QRect(zoomStart, zoomEnd).normalized());
        selectBand->show();
        e->ignore();
    } else if (!hSplitDragging && pos.y() >= TagsViewTop - 3 && pos.y() < TagsViewTop + 3) {
        setCursor(splitVCursor);
        // While dragging, only the rubber band line moves; the panes keep their places until the
        // drop. With the bar at 187, presses from 184 to 189 take hold of it.
        hSplitDragging = true;
        hSplitY = pos.y();
        ensureBand(hSplitLine, QRubberBand::Line)->setGeometry(0, hSplitY, width(), 2);
        hSplitLine->show();
    } else if (!vSplitDragging && pos.x() >= LeftMargin - 3 && pos.x() < LeftMargin + 3
               && pos.y() < TimeViewTop + 3) {
        setCursor(splitHCursor);
        vSplitDragging = true;
        vSplitX = pos.x();
        ensureBand(vSplitLine, QRubberBand::Line)->setGeometry(vSplitX, 0, 2, TimeViewTop);
        vSplitLine->show();
    }
}

void CWaveShow::FrameMouseMove(QMouseEvent *e)
{
    const QPoint pos = e->pos();
    // The held buttons are read instead of the event's button, which is none for a move.
    const bool leftHeld = (e->buttons() & Qt::LeftButton) != 0;
    if (copyMode && copying) {
        copyCurrent = pos;
        if (selectBand)
            selectBand->setGeometry(QRect(copyStart, copyCurrent).normalized());
    } else if (MouseTool == ToolRectangleZoom && zooming) {
        zoomEnd = pos;
        if (selectBand)
            selectBand->setGeometry(QRect(zoomStart, zoomEnd).normalized());
        e->ignore();
    } else if (hSplitDragging) {
        setCursor(splitVCursor);
        if (leftHeld) {
            hSplitY = pos.y();
            if (hSplitLine)
                hSplitLine->setGeometry(0, hSplitY, width(), 2);
        } else {
            // A move without the left button means the release went elsewhere. The drag ends
            // without a drop and the layout stays as it was.
            hSplitDragging = false;
            if (hSplitLine)
                hSplitLine->hide();
            setCursor(arrowCursor);
        }
    } else if (vSplitDragging) {
        setCursor(splitHCursor);
        if (leftHeld) {
            vSplitX = pos.x();
            if (vSplitLine)
                vSplitLine->setGeometry(vSplitX, 0, 2, TimeViewTop + 50);
        } else {
            // As for the horizontal bar, the drag is abandoned and LeftMargin keeps its value.
            vSplitDragging = false;
            if (vSplitLine)
                vSplitLine->hide();
            setCursor(arrowCursor);
        }
    } else if (pos.y() >= TagsViewTop && pos.y() < TagsViewTop + BarWidth) {
        setCursor(splitVCursor);
    } else if (pos.x() >= LeftMargin && pos.x() < LeftMargin + BarWidth
               && pos.y() < TimeViewTop + 3) {
        setCursor(splitHCursor);
    } else {
        setCursor(arrowCursor);
    }
}

// The horizontal bar dropped at the drag's y: the two middle rows share the
// room above the time axis anew, and their share is kept for later layouts.
static void dropHSplit(CWaveShow &f)
{
    // With the drag at 297, the time axis at 450 and no minimum height, the bar lands at 299: the
    // traces get 299 pixels, the status rows 151, and the kept share is about 0.66. A drop below
    // the time axis is held at 450, which leaves the status rows no height.
    const int a = f.hSplitY + 2;
    if (a + f.MinViewHgt > f.TimeViewTop)
        f.TagsViewTop = f.TimeViewTop - f.MinViewHgt;
    else if (a - f.MinViewHgt < 0)
        f.TagsViewTop = f.MinViewHgt;
    else
        f.TagsViewTop = a;
    f.TimeViewHgt = f.rect().bottom() - f.TimeViewTop;
    f.TagsViewHgt = f.TimeViewTop - f.TagsViewTop;
    f.WaveViewHgt = f.TagsViewTop - f.rect().top();
    const int shared = f.WaveViewHgt + f.TagsViewHgt;
    // With no room above the time axis the division has no meaning, and the old share stays.
    if (shared > 0)
        f.WaveHeightRate = static_cast<float>(f.WaveViewHgt) / static_cast<float>(shared);
    if (f.hSplitLine)
        f.hSplitLine->hide();
    f.ApplyLayout();
    // The ranges follow the new pane heights, so they are updated after ApplyLayout. The time axis
    // keeps its width and needs no update here.
    f.anaShow->UpdateScrollRange();
    f.dgtShow->UpdateScrollRange();
}

void CWaveShow::FrameMouseRelease(QMouseEvent *e)
{
    // The right button drops an unfinished zoom and returns to the normal tool, with or without a
    // recording.
    if (e->button() == Qt::RightButton) {
        zooming = false;
        SetMouseTool(ToolNormal);
        return;
    }
    if (e->button() != Qt::LeftButton || !recording)
        return;
    if (copyMode) {
        // A copy is a single shot: the mode ends with this release and the next press works as
        // usual again.
        copyMode = false;
        copying = false;
        // The end is limited like the start, and must be set before the copy, which takes no
        // arguments.
        copyEnd = e->pos();
        if (copyEnd.x() < LeftMargin)
            copyEnd.setX(LeftMargin);
        if (copyEnd.y() > TimeViewTop)
            copyEnd.setY(TimeViewTop - 1);
        CopyRegionToClipboard();
        if (selectBand)
            selectBand->hide();
    } else if (hSplitDragging) {
        hSplitDragging = false;
        dropHSplit(*this);
    } else if (vSplitDragging) {
        vSplitDragging = false;
        // Dragged left of the frame: the column vanishes, it never turns
        // negative.
        LeftMargin = std::max(0, vSplitX);
        if (vSplitLine)
            vSplitLine->hide();
        // Moving the vertical bar changes the width of all three right-hand panes, so here the
        // time axis also gets a new scroll range.
        ApplyLayout();
        anaShow->UpdateScrollRange();
        dgtShow->UpdateScrollRange();
        timeAxisShow->UpdateScrollRange();
    } else if (MouseTool == ToolRectangleZoom && zooming) {
        // The far corner stays where the last move put it; the release position is not read.
        zooming = false;
        SetMouseTool(ToolNormal);
        if (selectBand)
            selectBand->hide();
        // SetMouseTool has already put the normal tool back, so the tool check in eventFilter no
        // longer matches and the event is ignored here instead.
        e->ignore();
        emit ZoomSelected();
    }
    releaseMouse();
    // This resets the frame's cursor alone; the analogue pane keeps the one its tool gave it.
    setCursor(arrowCursor);
}

void CWaveShow::applyColours()
{
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    // Setting a palette causes a repaint, and this runs on every layout and repaint request, so an
    // unchanged background ends it here.
    if (palette().color(QPalette::Window) == env->WaveBackColor)
        return;
    QPalette pal = palette();
    // The split bars are drawn with the light and dark roles; giving both the same colour makes
    // their outline flat instead of raised.
    pal.setColor(QPalette::Light, env->MoveLineColor);
    pal.setColor(QPalette::Dark, env->MoveLineColor);
    pal.setColor(QPalette::Mid, env->WaveBackColor);
    pal.setColor(backgroundRole(), env->WaveBackColor);
    setPalette(pal);
}

void CWaveShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawSplitBars(&painter);
}

void CWaveShow::resizeEvent(QResizeEvent *event)
{
    // The panes need their new geometry before their scroll ranges are worked out from it.
    LayoutFromSize();
    anaShow->UpdateScrollRange();
    dgtShow->UpdateScrollRange();
    timeAxisShow->UpdateScrollRange();
    QFrame::resizeEvent(event);
}

void CWaveShow::DrawSplitBars(QPainter *painter)
{
    const QRect g = geometry();
    const QRect vBar(LeftMargin, g.top(), BarWidth, TimeViewTop + 70 - g.top());
    const QRect hBar(g.left(), TagsViewTop, g.width(), BarWidth);
    // The outline is one pixel wide and the null brush leaves the inside unfilled, so the frame's
    // background shows in the middle of the bar.
    qDrawShadePanel(painter, vBar, palette(), false, 1, nullptr);
    qDrawShadePanel(painter, hBar, palette(), false, 1, nullptr);
}

void CWaveShow::DrawSlopeLine(QPainter *painter, int y)
{
    const QRect g = geometry();
    painter->drawLine(g.left(), y, g.right(), y + 20);
}

// Scales the corner coordinates, not the width and height, and cuts fractions toward zero. As
// right is the last pixel inside, 10 to 29 doubled becomes 20 to 58: a width of 20 grows to 39,
// not 40.
void CWaveShow::ScaleRect(QRect &r, double sx, double sy)
{
    const int left = static_cast<int>(r.left() * sx);
    const int right = static_cast<int>(r.right() * sx);
    const int top = static_cast<int>(r.top() * sy);
    const int bottom = static_cast<int>(r.bottom() * sy);
    r.setCoords(left, top, right, bottom);
}
