// Display preparation after loading: time base, full scales and drawing
// scales, trigger sample, name column width, phases, status flags, the
// status-pane mode and, when the settings ask for it, fundamental phasors.
#include "CComtradeFile.h"

#include "CMessageSeam.h"
#include "CWaveToolEnv.h"
#include "HarmonicAnalyzer.h"
#include "PhasorGroup.h"
#include "SafeNumbers.h"
#include "SampleSeries.h"
#include "SegmentExpansion.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Analog channels the preparation looks at.
int preparedAnalogCount(const CComtradeFile &file)
{
    return std::max(0, std::min({file.analogCount, CComtradeFile::maxChannels,
                                 file.analogChannels.size()}));
}

void prepareFullScales(CComtradeFile &file, int channels)
{
    file.fullScales.resize(std::clamp(file.analogCount, 0,
                                      std::max(CComtradeFile::maxChannels,
                                               file.analogChannels.size())));
    channels = std::min(channels, file.fullScales.size());
    // The summaries the readers made give the full scales without another
    // pass over the samples; samples changed since get theirs here.
    for (AnalogChannel &channel : file.analogChannels)
        channel.updateSummary();
    for (int c = 0; c < channels; ++c)
        file.fullScales[c] = file.analogChannels.at(c).MaxAbsRaw();

    // All voltage-class channels share one full scale, all current-class
    // channels another; a unit containing "v" is of the voltage class.
    double voltageMax = 0.0;
    double currentMax = 0.0;
    QVector<int> unitClass(channels, 0);
    for (int c = 0; c < channels; ++c) {
        const QString unit = file.analogChannels.at(c).unit.toLower();
        if (unit.contains(QLatin1Char('v'))) {
            unitClass[c] = 1;
            voltageMax = std::max(voltageMax, file.fullScales.at(c));
        } else if (unit.contains(QLatin1Char('a'))) {
            unitClass[c] = 2;
            currentMax = std::max(currentMax, file.fullScales.at(c));
        }
    }
    for (int c = 0; c < channels; ++c) {
        if (unitClass.at(c) == 1)
            file.fullScales[c] = voltageMax;
        else if (unitClass.at(c) == 2)
            file.fullScales[c] = currentMax;
    }

    // A channel that is 0 throughout keeps the scale its slot had.
    WaveDisplayAttr &display = file.display;
    for (int c = 0; c < channels; ++c) {
        const double scale = file.fullScales.at(c);
        if (std::fabs(scale) > 1e-5) {
            display.analogScale[c] = display.analogHeight[c] * 45 / scale;
            display.analogBaseScale[c] = display.analogScale[c];
        }
    }
}

// After the status flags: showing only the channels that become 1 needs
// one that does.
void prepareStatusMode(CComtradeFile &file)
{
    WaveDisplayAttr &display = file.display;
    if (display.digitalMode == WaveDisplayAttr::StatusActiveOnly) {
        const bool anyOne = std::any_of(file.digitalChannels.cbegin(), file.digitalChannels.cend(),
                                        [](const DigitalChannel &channel) { return channel.hasOne; });
        if (anyOne)
            return;
    }
    display.digitalMode = WaveDisplayAttr::StatusHidden;
}

// Sizes the four series of every channel that needs it (all zero, without
// storage) and returns whether any channel did.
bool resetPhasorSeries(CComtradeFile &file, int channels)
{
    const int total = file.TotalDots();
    bool reset = false;
    for (int c = 0; c < channels; ++c) {
        AnalogChannel &channel = file.analogChannels[c];
        if (!reset && channel.phasorsDone)
            continue;
        reset = true;
        channel.phasorsDone = true;
        channel.phasorRe.fillZero(total);
        channel.phasorIm.fillZero(total);
        channel.phasorRms.fillZero(total);
        channel.phasorAngle.fillZero(total);
    }
    return reset;
}

// Phasors of one segment of every channel, from sample first on. Reads and
// writes only samples the channel holds; an analysis that fails leaves the
// channel's zeros in place.
void analyseSegment(CComtradeFile &file, int channels, qint64 first, int count, double rate,
                    HarmonicAnalyzer &analyzer, QVector<double> &input)
{
    PhasorGroup group;
    group.channelCount = 1;
    group.sampleRate = std::uint32_t(rate + 0.5);
    for (int c = 0; c < channels; ++c) {
        AnalogChannel &channel = file.analogChannels[c];
        const qint64 available = std::clamp<qint64>(channel.samples.size() - first, 0, count);
        if (available <= MinPhasorSamples)
            continue;
        const int n = int(available);
        input.resize(n);
        const qint32 *samples = channel.samples.constData() + first;
        for (int k = 0; k < n; ++k)
            input[k] = samples[k];
        group.sampleCount = std::uint32_t(n);
        group.inputs[0] = input.constData();
        if (!analyzer.AnalyseChannel(group, 1))
            continue;
        const int position = int(first);
        channel.phasorRe.setValues(position, group.result(0), n);
        channel.phasorIm.setValues(position, group.result(1), n);
        channel.phasorRms.setValues(position, group.result(2), n);
        channel.phasorAngle.setValues(position, group.result(3), n);
    }
}

// Line C keeps its time (a new recording object's is the trigger's) and
// stands on the sample at that time; a time kept from a recording that this
// one does not reach puts it at the trigger. A trigger before the first or
// after the last sample puts it on that sample, at that sample's time, so
// that the line, its values and its times name one sample of the recording.
void placeLineC(CComtradeFile &file)
{
    WaveDisplayAttr &display = file.display;
    const double first = file.XToTime(0);
    const double end = file.XToTime(file.TotalWidth());
    if (!(display.lineCTime >= first && display.lineCTime <= end))
        display.lineCTime = display.triggerTime;
    const int total = file.TotalDots();
    int dot = -1;
    if (total > 0 && display.lineCTime < first)
        dot = 0;
    else if (total > 0 && display.lineCTime > end)
        dot = total - 1;
    if (dot < 0) {
        display.lineCDot = file.TimeToDot(truncateFiniteToInt(display.lineCTime));
        return;
    }
    display.lineCDot = dot;
    display.lineCTime = file.DotToTime(dot);
}

// Whether the phasor pass analyses any segment, and so stores any series.
bool anyAnalysedSegment(const CComtradeFile &file)
{
    const int segments = file.segmentLimit();
    for (int j = 0; j < segments; ++j) {
        if (IsAnalysedSegment(file.segmentCount(j), file.sampleRates.at(j)))
            return true;
    }
    return false;
}

void computePhasors(CComtradeFile &file, int channels)
{
    HarmonicAnalyzer analyzer;
    // One box per distinct problem, not one per channel.
    analyzer.showEachMessageOnce = true;
    QVector<double> input;
    const int segments = file.segmentLimit();
    const qint64 total = file.totalDotCount();
    qint64 offset = 0;
    for (int j = 0; j < segments && offset < total; ++j) {
        const qint64 first = offset;
        const int n = file.segmentCount(j);
        offset += n;
        const double rate = file.sampleRates.at(j);
        // A rate that is not a sane number would size the analyzer's tables
        // from garbage; such a segment keeps its zeros.
        if (!IsAnalysedSegment(n, rate))
            continue;
        analyseSegment(file, channels, first, n, rate, analyzer, input);
    }
}

} // namespace

void CComtradeFile::PrepareDisplay()
{
    CWaveToolEnv *settings = CWaveToolEnv::Instance();
    const int channels = preparedAnalogCount(*this);

    ComputeTimeBase();
    prepareFullScales(*this, channels);
    for (DigitalChannel &channel : digitalChannels)
        channel.UpdateHasOne();
    prepareStatusMode(*this);
    display.triggerDot = TimeToDot(truncateFiniteToInt(display.triggerTime));
    placeLineC(*this);
    display.nameColumnWidth = settings->LeftMargin;

    for (AnalogChannel &channel : analogChannels)
        channel.DetectPhase();
    // Not a positive number (also a missing or garbled field): the nominal
    // 50 Hz.
    if (!(lineFreq > 0.0) || !std::isfinite(lineFreq))
        lineFreq = 50.0;

    if (!resetPhasorSeries(*this, channels) || isTimeStamped || !settings->BaseCompute
        || !anyAnalysedSegment(*this))
        return;
    // Past the budget the series stay all zero, as when no phasors are asked
    // for; the open goes on without them.
    if (SampleSeries::phasorPeakBytes(*this) > SampleSeries::MaxSeriesBytes) {
        CMessageSeam::current().informationOnTop(
            QStringLiteral("Info"), QCoreApplication::translate("HarmonicAnalyzer", "Out of Memory"));
        return;
    }
    computePhasors(*this, channels);
}
