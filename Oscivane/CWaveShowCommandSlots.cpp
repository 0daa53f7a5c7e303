// The frame's command slots: cursor zone and steps, amplitude of the
// selected channel and of its band, channel colours, hiding and restoring,
// the rectangle zoom and the comparison line. Slots on a selected channel
// act only when the selection names a channel of the current recording:
// the display record survives re-opens, so a selection can be stale.
#include "CWaveShow.h"

#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CMessageSeam.h"
#include "CTimeAxisShow.h"
#include "CWaveToolEnv.h"

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int Slots = 2048;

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

int analogLimit(const CComtradeFile &rec)
{
    return std::min({rec.analogCount, Slots, int(rec.analogChannels.size())});
}

// The selected analog channel, when it is a channel of this recording.
int selectedAnalogOf(const CComtradeFile *rec)
{
    if (!rec)
        return -1;
    const int s = rec->display.selectedAnalog;
    return s >= 0 && s < analogLimit(*rec) ? s : -1;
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
    const int count = std::min({rec->digitalCount, Slots, int(rec->digitalChannels.size())});
    return s >= 0 && s < count ? s : -1;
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

void CWaveShow::OnAddLabel() {}

void CWaveShow::OnLabelList() {}

// Repaints and signals after Line B moved.
static void lineBMoved(CWaveShow *frame)
{
    for (int part : {1, 2, 4, 5, 7})
        frame->UpdateShow(part, false);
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
    frame->UpdateShow(1, false);
    frame->UpdateShow(2, false);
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
    frame->UpdateShow(1, false);
    frame->UpdateShow(2, false);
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
    if (g < 0 || g >= Slots)
        return;
    const int count = analogLimit(*rec);
    for (int i = 0; i < count; ++i) {
        if (d.analogGroup[i] != g)
            continue;
        d.analogHeight[i] = std::max(5.0, d.analogHeight[i] + step);
        if (i < rec->fullScales.size())
            d.analogScale[i] = scaleFor(d.analogHeight[g], rec->fullScales.at(i), d.analogScale[i]);
    }
    frame->anaShow->UpdateScrollRange();
    frame->UpdateShow(1, false);
    frame->UpdateShow(2, false);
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
    if (chooseColour(this, recording->display.analogColor[s])) {
        UpdateShow(1, false);
        UpdateShow(2, false);
    }
}

void CWaveShow::OnAnaLineSet() {}

void CWaveShow::OnDgtColorSet()
{
    const int s = selectedDigitalOf(recording);
    if (s < 0)
        return;
    if (chooseColour(this, recording->display.digitalColor[s])) {
        UpdateShow(3, false);
        UpdateShow(4, false);
    }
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
    for (int part : {2, 4, 5, 1})
        frame->UpdateShow(part, false);
    rec->EmitLineCChanged();
    frame->EmitStatus();
    frame->UpdateShow(0, false);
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
    if (g < 0 || g >= Slots)
        return;
    d.groupHidden[g] = true;
    UpdateShow(1, false);
    UpdateShow(2, false);
}

void CWaveShow::OnHideTagChannel()
{
    const int s = selectedDigitalOf(recording);
    if (s < 0)
        return;
    recording->display.digitalSlot[s] = -1;
    UpdateShow(3, false);
    UpdateShow(4, false);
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

    const int cx = (left + right) / 2 - CWaveToolEnv::Instance()->LeftMargin + timeAxisShow->hScroll;
    const double cDot = recording->XToDot(cx);
    const int vs = anaShow->vScroll;
    const int cy = (top + bottom) / 2;

    d.zoomX = rectangleZoomX(d.zoomX, w, right - left);
    d.waveZoomY = std::min(20.0, wz * h / (bottom - top));
    const int newV = truncateToInt((double(vs) + cy) * d.waveZoomY / wz - h / 2);

    timeAxisShow->UpdateScrollRange();
    anaShow->UpdateScrollRange();
    // The centre sample's x at the new zoom; the end of the content for a
    // centre on the last sample's right edge (DotToX gives 0 there).
    const int centre = std::max(0, truncateToInt(cDot));
    const int centreX = centre >= recording->TotalDots() ? recording->TotalWidth()
                                                         : recording->DotToX(centre);
    const int x = std::max(0, centreX - w / 2);
    timeAxisShow->scrollBar->setValue(x);
    anaShow->scrollBar->setValue(newV);
    // A bar whose value does not change emits nothing; the panes must still
    // follow the bars.
    SyncHScroll(timeAxisShow->scrollBar->value());
    SyncAnaVScroll(anaShow->scrollBar->value());
    for (int part = 1; part <= 5; ++part)
        UpdateShow(part, false);
}

void CWaveShow::OnLineSliderMove(int pos)
{
    if (!CWaveToolEnv::Instance()->ShowCompLine || !anaShow)
        return;
    anaShow->compLineY = pos;
    UpdateShow(1, false);
    UpdateShow(2, false);
}

void CWaveShow::OnResumeGroup()
{
    if (!recording)
        return;
    recording->display.ResetGroups();
    // Bands are back to their default heights.
    anaShow->UpdateScrollRange();
    for (int part = 1; part <= 5; ++part)
        UpdateShow(part, false);
}
