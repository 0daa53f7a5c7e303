// The frame's plain commands: horizontal zoom and fit, amplitude and row
// zoom, name column width, scroll reset, value mode and series, channel
// line and colour dispatch, and the status pane modes. Each works on the
// display record of the recording shown and then asks for repaints through
// UpdateShow, which also writes changed zooms back into the settings.
#include "CWaveShow.h"

#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDigitalShow.h"
#include "CTimeAxisShow.h"

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int Slots = 2048;

// Integer part of a double, saturated to int; NaN gives 0.
int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// Pixel x of a cursor. A cursor on or beyond the last sample stands at the
// end of the content, as the panes draw it (DotToX gives 0 there).
int cursorX(const CComtradeFile &rec, double dot)
{
    const int d = std::max(0, truncateToInt(dot));
    return d >= rec.TotalDots() ? rec.TotalWidth() : rec.DotToX(d);
}

} // namespace

// Re-centres the three right panes on Line C at the current zoom; w is the
// width of the pane the centre is measured in.
static void recentreOnLineC(CWaveShow *frame, int w)
{
    frame->timeAxisShow->UpdateScrollRange();
    const int x = std::max(0, cursorX(*frame->recording, frame->recording->display.lineCDot) - w / 2);
    frame->SyncHScroll(x);
    frame->UpdateShow(2, false);
    frame->UpdateShow(4, false);
    frame->UpdateShow(5, false);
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

void CWaveShow::WaveAmpIn()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    d.waveZoomY = std::clamp(d.waveZoomY + 0.1, 0.5, 20.0);
    anaShow->UpdateScrollRange();
    UpdateShow(1, false);
    UpdateShow(2, false);
}

void CWaveShow::WaveAmpOut()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    d.waveZoomY = std::clamp(d.waveZoomY - 0.1, 0.5, 20.0);
    anaShow->UpdateScrollRange();
    UpdateShow(1, false);
    UpdateShow(2, false);
}

void CWaveShow::TagsAmpIn()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    d.tagsZoomY = std::clamp(d.tagsZoomY + 0.1, 0.5, 100.0);
    dgtShow->UpdateScrollRange();
    UpdateShow(3, false);
    UpdateShow(4, false);
}

void CWaveShow::TagsAmpOut()
{
    if (!recording)
        return;
    WaveDisplayAttr &d = recording->display;
    d.tagsZoomY = std::clamp(d.tagsZoomY - 0.1, 0.5, 100.0);
    dgtShow->UpdateScrollRange();
    UpdateShow(3, false);
    UpdateShow(4, false);
}

// The right panes change width with the column, so their scroll ranges are
// recomputed as after a split drag.
static void applyNameColumn(CWaveShow *frame)
{
    frame->UpdateShow(0, false);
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
    for (int part = 1; part <= 5; ++part)
        UpdateShow(part, false);
}

// Repaints after a change of what the names and values show.
static void repaintValues(CWaveShow *frame)
{
    for (int part = 1; part <= 5; ++part)
        frame->UpdateShow(part, false);
    frame->UpdateShow(0, false);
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

// Selected analog or status channel when it names a channel of the current
// recording (selections survive re-opens), else -1.
static int validAnalog(const CComtradeFile *rec)
{
    if (!rec)
        return -1;
    const int s = rec->display.selectedAnalog;
    const int count = std::min({rec->analogCount, Slots, int(rec->analogChannels.size())});
    return s >= 0 && s < count ? s : -1;
}

static int validDigital(const CComtradeFile *rec)
{
    if (!rec)
        return -1;
    const int s = rec->display.selectedDigital;
    const int count = std::min({rec->digitalCount, Slots, int(rec->digitalChannels.size())});
    return s >= 0 && s < count ? s : -1;
}

bool CWaveShow::SetChannelLine()
{
    if (validAnalog(recording) >= 0) {
        OnAnaLineSet();
        return true;
    }
    if (validDigital(recording) >= 0) {
        OnDgtLineSet();
        return true;
    }
    return false;
}

bool CWaveShow::SetChannelColor()
{
    if (validAnalog(recording) >= 0) {
        OnAnaColorSet();
        return true;
    }
    if (validDigital(recording) >= 0) {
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
    frame->UpdateShow(3, false);
    frame->UpdateShow(4, false);
}

void CWaveShow::ToggleDgtPane()
{
    if (!recording)
        return;
    quint8 &mode = recording->display.digitalMode;
    mode = (mode == 1 || mode == 2) ? 0 : 2;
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
    recording->display.digitalMode = anyOne ? 1 : 2;
    refreshStatusMode(this);
}

void CWaveShow::HideDgtPane()
{
    if (!recording)
        return;
    recording->display.digitalMode = 2;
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
