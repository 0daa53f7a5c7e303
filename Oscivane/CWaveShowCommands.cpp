// The frame's commands: horizontal zoom, fit and rectangle zoom, amplitude
// and row zoom, amplitude of the selected channel and of its band, name
// column width, scroll reset, value mode and series, channel colours,
// status pane modes, hiding and restoring, cursor steps and zone, and the
// comparison line. Each works on the display record of the recording shown
// and then asks for repaints through UpdateShow, which also writes changed
// zooms back into the settings. Commands on a selected channel act only
// when the selection names a channel of the current recording: the display
// record survives re-opens, so a selection can be stale.
#include "CWaveShow.h"

#include "AnalogBands.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CMessageSeam.h"
#include "CTimeAxisShow.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "WavePanes.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The selected analog channel, when it is a channel of this recording.
int selectedAnalogOf(const CComtradeFile *rec)
{
    if (!rec)
        return -1;
    const int s = rec->display.selectedAnalog;
    return s >= 0 && s < AnalogBands::ChannelCount(*rec) ? s : -1;
}

// The same, and it must have a full scale: the amplitude commands divide
// by it.
int selectedScaledAnalog(const CComtradeFile *rec)
{
    const int s = selectedAnalogOf(rec);
    return s >= 0 && s < rec->fullScales.size() ? s : -1;
}

int selectedDigitalOf(const CComtradeFile *rec)
{
    if (!rec)
        return -1;
    const int s = rec->display.selectedDigital;
    return s >= 0 && s < CDgtNameShow::ChannelCount(*rec) ? s : -1;
}

// Drawing scale for a band height and full scale. An all-zero channel has a
// full scale of 0, and a scale that would not be finite keeps the previous
// one, as the display preparation does.
double scaleFor(double height, double fullScale, double previous)
{
    if (fullScale == 0.0 || !std::isfinite(fullScale))
        return previous;
    const double scale = height * 45 / fullScale;
    return std::isfinite(scale) ? scale : previous;
}

} // namespace

// Re-centres the three right panes on Line C at the current zoom, where the
// panes draw it; w is the width of the pane the centre is measured in. The offset goes through the
// time axis' scroll bar, so that its thumb shows the view and the next drag
// goes on from there; the bar's range holds the offset within the content.
static void recentreOnLineC(CWaveShow *frame, int w)
{
    frame->timeAxisShow->UpdateScrollRange();
    const int x =
        std::max(0, WavePanes::cursorX(*frame->recording, frame->recording->display.lineCDot) - w / 2);
    QScrollBar *bar = frame->timeAxisShow->scrollBar;
    bar->setValue(x);
    // A bar whose value does not change emits nothing; the panes must still
    // follow it.
    frame->SyncHScroll(bar->value());
    frame->updateParts({CWaveShow::PartAnalogWaves, CWaveShow::PartStatusWaves, CWaveShow::PartTimeAxis});
}

void CWaveShow::ZoomInX()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    d.zoomX = std::min(16.0, d.zoomX * 2);
    recentreOnLineC(this, timeAxisShow->width());
}

void CWaveShow::ZoomOutX()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    d.zoomX = d.zoomX / 2;
    if (d.zoomX * 128 < 8)
        d.zoomX = 0.0625;
    recentreOnLineC(this, timeAxisShow->width());
}

void CWaveShow::ZoomFit()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    const double need = double(recording->totalDotCount()) * d.samplingWidth;
    const double avail = anaShow->width() - 80.0;
    // No samples, or a pane with no room beside the margin: no fit exists.
    if (!(need > 0.0) || !std::isfinite(need) || avail <= 0.0)
        return;
    const double ratio = need / avail;
    if (ratio >= 1.0) {
        const double c = std::trunc(1.2 * ratio + 0.5);
        d.zoomX = 1.0 / c;
    } else {
        const double c = std::trunc((avail / need + 0.5) * 0.8);
        d.zoomX = c;
    }
    recentreOnLineC(this, anaShow->width());
}

// Repaints the analog name column and trace pane.
static void repaintAnalogRows(CWaveShow *frame)
{
    frame->updateParts({CWaveShow::PartAnalogNames, CWaveShow::PartAnalogWaves});
}

// Repaints the status name column and trace pane.
static void repaintStatusRows(CWaveShow *frame)
{
    frame->updateParts({CWaveShow::PartStatusNames, CWaveShow::PartStatusWaves});
}

// Analog row zoom by step, within 0.5 .. 20; the rows change height.
static void stepWaveZoom(CWaveShow *frame, double step)
{
    if (!frame->recording)
        return;
    double &zoom = frame->recording->display.waveZoomY;
    zoom = std::clamp(zoom + step, 0.5, 20.0);
    frame->anaShow->UpdateScrollRange();
    repaintAnalogRows(frame);
}

// Status row zoom by step, within 0.5 .. 100; the rows change height.
static void stepTagsZoom(CWaveShow *frame, double step)
{
    if (!frame->recording)
        return;
    double &zoom = frame->recording->display.tagsZoomY;
    zoom = std::clamp(zoom + step, 0.5, 100.0);
    frame->dgtShow->UpdateScrollRange();
    repaintStatusRows(frame);
}

void CWaveShow::WaveAmpIn()
{
    stepWaveZoom(this, 0.1);
}

void CWaveShow::WaveAmpOut()
{
    stepWaveZoom(this, -0.1);
}

void CWaveShow::TagsAmpIn()
{
    stepTagsZoom(this, 0.1);
}

void CWaveShow::TagsAmpOut()
{
    stepTagsZoom(this, -0.1);
}

// The right panes change width with the column, so their scroll ranges are
// recomputed as after a split drag.
static void applyNameColumn(CWaveShow *frame)
{
    frame->UpdateShow(CWaveShow::PartFrame, false);
    frame->ApplyLayout();
    frame->anaShow->UpdateScrollRange();
    frame->dgtShow->UpdateScrollRange();
    frame->timeAxisShow->UpdateScrollRange();
}

void CWaveShow::WidenNameColumn()
{
    LeftMargin = std::max(0, std::min(LeftMargin + 10, width() - 20));
    applyNameColumn(this);
}

void CWaveShow::NarrowNameColumn()
{
    LeftMargin = std::max(0, LeftMargin - 10);
    applyNameColumn(this);
}

void CWaveShow::ResetScroll()
{
    timeAxisShow->hScroll = 0;
    anaShow->vScroll = 0;
    dgtShow->vScroll = 0;
    timeAxisShow->UpdateScrollRange();
    anaShow->UpdateScrollRange();
    dgtShow->UpdateScrollRange();
    anaShow->scrollBar->setValue(0);
    dgtShow->scrollBar->setValue(0);
    timeAxisShow->scrollBar->setValue(0);
    // A bar already at 0 emits nothing, while the offsets it would carry
    // may differ (the re-centring moves them without the bar).
    SyncHScroll(0);
    SyncAnaVScroll(0);
    SyncDgtVScroll(0);
    updateZoomedParts();
}

// Repaints after a change of what the names and values show.
static void repaintValues(CWaveShow *frame)
{
    frame->updateZoomedParts();
    frame->UpdateShow(CWaveShow::PartFrame, false);
}

void CWaveShow::SetValueMode(int mode)
{
    // Only file, primary and secondary values exist.
    if (!recording || mode < 0 || mode > 2 || mode == recording->display.valueType)
        return;
    recording->display.valueType = quint8(mode);
    recording->SetUnitMode(mode);
    repaintValues(this);
}

void CWaveShow::SetShowType(int type)
{
    if (!recording)
        return;
    for (AnalogChannel &channel : recording->analogChannels) {
        // The peak series of the 200s stay as they are.
        if (channel.showType < 200 || channel.showType > 299)
            channel.showType = type;
    }
    recording->SetUnitMode(recording->display.valueType);
    repaintValues(this);
}

bool CWaveShow::SetChannelLine()
{
    if (selectedAnalogOf(recording) >= 0) {
        OnAnaLineSet();
        return true;
    }
    if (selectedDigitalOf(recording) >= 0) {
        OnDgtLineSet();
        return true;
    }
    return false;
}

bool CWaveShow::SetChannelColor()
{
    if (selectedAnalogOf(recording) >= 0) {
        OnAnaColorSet();
        return true;
    }
    if (selectedDigitalOf(recording) >= 0) {
        OnDgtColorSet();
        return true;
    }
    return false;
}

// After a change of the status pane mode: the rows change height, so the
// layout and both trace panes' scroll ranges follow.
static void refreshStatusMode(CWaveShow *frame)
{
    frame->LayoutFromSize();
    frame->dgtShow->UpdateScrollRange();
    frame->anaShow->UpdateScrollRange();
    repaintStatusRows(frame);
}

void CWaveShow::ToggleDgtPane()
{
    if (!recording)
        return;
    quint8 &mode = recording->display.digitalMode;
    mode = (mode == WaveDisplayAttr::StatusActiveOnly || mode == WaveDisplayAttr::StatusHidden)
        ? WaveDisplayAttr::StatusAllChannels
        : WaveDisplayAttr::StatusHidden;
    refreshStatusMode(this);
}

void CWaveShow::ShowActiveDgtOnly()
{
    if (!recording)
        return;
    bool anyOne = false;
    for (const DigitalChannel &channel : recording->digitalChannels) {
        if (channel.states.contains(char(1))) {
            anyOne = true;
            break;
        }
    }
    recording->display.digitalMode =
        anyOne ? WaveDisplayAttr::StatusActiveOnly : WaveDisplayAttr::StatusHidden;
    refreshStatusMode(this);
}

void CWaveShow::HideDgtPane()
{
    if (!recording)
        return;
    recording->display.digitalMode = WaveDisplayAttr::StatusHidden;
    refreshStatusMode(this);
}

bool CWaveShow::setAnalogAttr(int)
{
    return true;
}

bool CWaveShow::setDigitalAttr(int)
{
    return true;
}

void CWaveShow::OnAddLabel() {}

void CWaveShow::OnLabelList() {}

// Repaints and signals after Line B moved.
static void lineBMoved(CWaveShow *frame)
{
    frame->updateParts({CWaveShow::PartAnalogNames, CWaveShow::PartAnalogWaves, CWaveShow::PartStatusWaves,
                        CWaveShow::PartTimeAxis, CWaveShow::PartCursorStatus});
    frame->EmitStatus();
    frame->recording->EmitLineBChanged();
}

void CWaveShow::OnSetZoneStart()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    d.lineBTime = d.hoverTime;
    d.lineBDot = d.hoverDot;
    lineBMoved(this);
}

void CWaveShow::OnSetZoneEnd()
{
    if (!recording)
        return;
    lineBMoved(this);
}

void CWaveShow::OnCacelZone()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    d.lineBTime = double(recording->firstSampleOffsetMs);
    d.lineBDot = 0;
    lineBMoved(this);
}

// Band height of one channel changed by step pixels (at least 5).
static void stepChannelHeight(CWaveShow *frame, double step)
{
    CComtradeFile *rec = frame->recording;
    const int s = selectedScaledAnalog(rec);
    if (s < 0)
        return;
    WaveDisplayAttr &d = rec->display;
    d.analogHeight[s] = std::max(5.0, d.analogHeight[s] + step);
    d.analogScale[s] = scaleFor(d.analogHeight[s], rec->fullScales.at(s), d.analogScale[s]);
    // The band's height changed: the range must still reach the last band.
    frame->anaShow->UpdateScrollRange();
    repaintAnalogRows(frame);
}

void CWaveShow::OnAnaAmpSingleIn()
{
    stepChannelHeight(this, 5);
}

void CWaveShow::OnAnaAmpSingleOut()
{
    stepChannelHeight(this, -5);
}

// Full scale of one channel multiplied by factor: the trace is drawn
// 1/factor times as high.
static void scaleFullScale(CWaveShow *frame, double factor)
{
    CComtradeFile *rec = frame->recording;
    const int s = selectedScaledAnalog(rec);
    if (s < 0)
        return;
    WaveDisplayAttr &d = rec->display;
    const double full = rec->fullScales.at(s) * factor;
    // Repeated steps must not run into infinity or 0.
    if (std::isfinite(full) && (full != 0.0 || rec->fullScales.at(s) == 0.0))
        rec->fullScales[s] = full;
    d.analogScale[s] = scaleFor(d.analogHeight[s], rec->fullScales.at(s), d.analogScale[s]);
    repaintAnalogRows(frame);
}

void CWaveShow::OnAnaAmpIn()
{
    scaleFullScale(this, 0.5);
}

void CWaveShow::OnAnaAmpOut()
{
    scaleFullScale(this, 2);
}

void CWaveShow::OnAnaAmpSet() {}

// Every channel of the selected channel's band step pixels higher (at least
// 5). The scales follow the band's height, which the bands are drawn with.
static void stepBandHeight(CWaveShow *frame, double step)
{
    CComtradeFile *rec = frame->recording;
    const int s = selectedScaledAnalog(rec);
    if (s < 0)
        return;
    WaveDisplayAttr &d = rec->display;
    const int g = d.analogGroup[s];
    if (g < 0 || g >= AnalogBands::BandSlots)
        return;
    const int count = AnalogBands::ChannelCount(*rec);
    for (int i = 0; i < count; ++i) {
        if (d.analogGroup[i] != g)
            continue;
        d.analogHeight[i] = std::max(5.0, d.analogHeight[i] + step);
        if (i < rec->fullScales.size())
            d.analogScale[i] = scaleFor(d.analogHeight[g], rec->fullScales.at(i), d.analogScale[i]);
    }
    frame->anaShow->UpdateScrollRange();
    repaintAnalogRows(frame);
}

void CWaveShow::OnAnaAreaIn()
{
    stepBandHeight(this, 5);
}

void CWaveShow::OnAnaAreaOut()
{
    stepBandHeight(this, -5);
}

// Offers the colour dialog for a channel's print colour; a cancelled or
// unchanged choice changes nothing.
static bool chooseColour(CWaveShow *frame, QColor &colour)
{
    const QColor initial = colour;
    const QColor chosen = CMessageSeam::current().color(initial, frame, QString());
    if (!chosen.isValid() || chosen == initial)
        return false;
    colour = chosen;
    return true;
}

void CWaveShow::OnAnaColorSet()
{
    const int s = selectedAnalogOf(recording);
    if (s < 0)
        return;
    if (chooseColour(this, recording->display.analogColor[s]))
        repaintAnalogRows(this);
}

void CWaveShow::OnAnaLineSet() {}

void CWaveShow::OnDgtColorSet()
{
    const int s = selectedDigitalOf(recording);
    if (s < 0)
        return;
    if (chooseColour(this, recording->display.digitalColor[s]))
        repaintStatusRows(this);
}

void CWaveShow::OnDgtLineSet() {}

// Line C moved to dot (kept on a sample of this recording); repaints and
// signals whether or not it moved.
static void placeLineC(CWaveShow *frame, double dot)
{
    CComtradeFile *rec = frame->recording;
    WaveDisplayAttr &d = rec->display;
    const double last = std::max(0, rec->TotalDots() - 1);
    d.lineCDot = std::isnan(dot) ? 0.0 : std::clamp(dot, 0.0, last);
    d.lineCTime = rec->DotToTime(truncateToInt(d.lineCDot));
    frame->updateParts({CWaveShow::PartAnalogWaves, CWaveShow::PartStatusWaves, CWaveShow::PartTimeAxis,
                        CWaveShow::PartAnalogNames});
    rec->EmitLineCChanged();
    frame->EmitStatus();
    frame->UpdateShow(CWaveShow::PartFrame, false);
}

void CWaveShow::OnMoveStepLeft()
{
    if (!recording)
        return;
    placeLineC(this, recording->display.lineCDot - 1);
}

void CWaveShow::OnMoveStepRight()
{
    if (!recording)
        return;
    placeLineC(this, recording->display.lineCDot + 1);
}

void CWaveShow::OnHideWaveChannel()
{
    const int s = selectedAnalogOf(recording);
    if (s < 0)
        return;
    WaveDisplayAttr &d = recording->display;
    const int g = d.analogGroup[s];
    if (g < 0 || g >= AnalogBands::BandSlots)
        return;
    d.groupHidden[g] = true;
    repaintAnalogRows(this);
}

void CWaveShow::OnHideTagChannel()
{
    const int s = selectedDigitalOf(recording);
    if (s < 0)
        return;
    recording->display.digitalSlot[s] = -1;
    repaintStatusRows(this);
}

// Horizontal zoom of a rectangle zoom: a whole number or the inverse of
// one, within 1/32 .. 16.
static double rectangleZoomX(double zoomX, int paneWidth, int rectWidth)
{
    const double r = zoomX * paneWidth / rectWidth;
    double z = r < 1 ? 1.0 / std::trunc(rectWidth / (zoomX * paneWidth)) : std::trunc(r);
    if (z > 16)
        z = 16;
    if (z * 256 < 8)
        z = 0.03125;
    return z;
}

void CWaveShow::OnZoomSelected()
{
    if (!recording || !anaShow || !timeAxisShow)
        return;
    WaveDisplayAttr &d = recording->display;
    const int w = anaShow->width();
    const int h = anaShow->height();
    const int left = std::min(zoomStart.x(), zoomEnd.x());
    const int right = std::max(zoomStart.x(), zoomEnd.x());
    const int top = std::min(zoomStart.y(), zoomEnd.y());
    const int bottom = std::max(zoomStart.y(), zoomEnd.y());
    const double wz = d.waveZoomY;
    // An empty rectangle or pane, or a zoom that is no positive number,
    // gives no sound ratio: the zoom stays.
    if (right <= left || bottom <= top || w <= 0 || h <= 0 || !(d.zoomX > 0)
        || !std::isfinite(d.zoomX) || !(wz > 0) || !std::isfinite(wz))
        return;

    const int cx = narrowToInt(qint64((left + right) / 2) - CWaveToolEnv::Instance()->LeftMargin
                               + timeAxisShow->hScroll);
    const double cDot = recording->XToDot(cx);
    const int vs = anaShow->vScroll;
    const int cy = (top + bottom) / 2;

    d.zoomX = rectangleZoomX(d.zoomX, w, right - left);
    d.waveZoomY = std::min(20.0, wz * h / (bottom - top));
    const int newV = truncateToInt((double(vs) + cy) * d.waveZoomY / wz - h / 2);

    timeAxisShow->UpdateScrollRange();
    anaShow->UpdateScrollRange();
    const int x = std::max(0, WavePanes::cursorX(*recording, cDot) - w / 2);
    timeAxisShow->scrollBar->setValue(x);
    anaShow->scrollBar->setValue(newV);
    // A bar whose value does not change emits nothing; the panes must still
    // follow the bars.
    SyncHScroll(timeAxisShow->scrollBar->value());
    SyncAnaVScroll(anaShow->scrollBar->value());
    updateZoomedParts();
}

void CWaveShow::OnLineSliderMove(int pos)
{
    if (!CWaveToolEnv::Instance()->ShowCompLine || !anaShow)
        return;
    anaShow->compLineY = pos;
    repaintAnalogRows(this);
}

void CWaveShow::OnResumeGroup()
{
    if (!recording)
        return;
    recording->display.ResetGroups();
    // Bands are back to their default heights.
    anaShow->UpdateScrollRange();
    updateZoomedParts();
}
