/*
 * Fills a recording's display state with defaults and later restores parts of it. The constructor
 * sets the single values itself and leaves most per-channel arrays to ResetGroups. Both resets
 * copy analogBaseScale into analogScale and never write the base, so the last prepared scales
 * survive either one.
 */
#include "WaveDisplayAttr.h"

#include "CWaveToolEnv.h"

#include <cmath>

namespace {

constexpr double defaultBandHeight = 60.0;

// Zoom factors are divided by and turned into pixel counts later: anything
// but a positive finite number counts as no zoom.
double usableZoom(double zoom)
{
    // Infinity would pass the sign test alone, hence the finite check; 0, -2 and NaN also give 1.
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

} // namespace

WaveDisplayAttr::WaveDisplayAttr()
{
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    samplingWidth = 2.0;
    gridHeight = 50.0;
    stateChannelHeight = 20.0;
    zoomX = usableZoom(env->ZoomX);
    waveZoomY = usableZoom(env->WaveZoomY);
    tagsZoomY = usableZoom(env->TagsZoomY);
    nameColumnWidth = env->LeftMargin == 0 ? 300 : env->LeftMargin;
    valueType = 2;
    lineBTime = lineBDot = 0.0;
    triggerTime = triggerDot = 0.0;
    lineCTime = lineCDot = 0.0;
    hoverTime = hoverDot = 0.0;
    selectedAnalog = -1;
    selectedDigital = -1;
    nameRowHeight = 18;
    digitalMode = StatusActiveOnly;
    defaultWaveColor = QColor(170, 0, 255, 255);
    // Must come before ResetGroups, which reads these entries to fill analogScale.
    for (int i = 0; i < analogSlotCount; ++i)
        analogBaseScale[i] = 1.0;
    ResetGroups();
}

void WaveDisplayAttr::ResetGroups()
{
    for (int i = 0; i < analogSlotCount; ++i) {
        analogColor[i] = AnalogPhaseColors[i % 3];
        analogPenStyle[i] = 1;
        analogPenWidth[i] = 1;
        analogScale[i] = analogBaseScale[i];
        analogHeight[i] = defaultBandHeight;
        // Channel 5 returns to band 5, so channels sharing a band separate again.
        analogGroup[i] = i;
        groupHidden[i] = false;
        analogPrinted[i] = true;
    }
    for (int i = 0; i < digitalSlotCount; ++i) {
        digitalColor[i] = DigitalPhaseColors[i % 3];
        digitalPenStyle[i] = 1;
        digitalPenWidth[i] = 1;
        // Row equals channel number again, which also brings back a channel hidden with -1.
        digitalSlot[i] = i;
        digitalPrinted[i] = true;
    }
}

void WaveDisplayAttr::ResetZoom()
{
    samplingWidth = 2.0;
    gridHeight = 20.0;
    stateChannelHeight = 20.0;
    zoomX = waveZoomY = tagsZoomY = 1.0;
    for (int i = 0; i < analogSlotCount; ++i) {
        analogHeight[i] = defaultBandHeight;
        analogScale[i] = analogBaseScale[i];
    }
}
