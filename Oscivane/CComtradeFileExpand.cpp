// Low-rate segment expansion: segments stored at one value per cycle
// (50 Hz or less) become 600 Hz sine traces whose phase continues from the
// neighbouring high-rate segments.
#include "CComtradeFile.h"

#include "SafeNumbers.h"
#include "SegmentExpansion.h"
#include "Utilities.h"

#include <QBitArray>
#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

const int expandedRate = 600;      // 12 samples per 50 Hz cycle
const int samplesPerCycle = 12;
// Qt 5 keeps one container below 2 GB; the time stamps (8 bytes each) are
// the largest series, so no expansion may grow the recording past this.
const qint64 maxExpandedDots = 250000000;

// Stride of the phase table: analog channels per segment row.
int phaseStride(int analogCount)
{
    return std::clamp(analogCount, 0, CComtradeFile::maxChannels);
}

// Table entry, 0 outside the table.
double tableAt(const double *table, qint64 size, qint64 index)
{
    return (index >= 0 && index < size) ? table[index] : 0.0;
}

// Phase (degrees) at the last of the N + 1 values of a channel starting at
// sample first: the same result CalcRmsAndPhase gives at that position over
// the whole segment, computed over one window only. Samples the channel
// does not have count as 0.
double windowPhase(const AnalogChannel &channel, qint64 first, int cycle, int rate,
                   QVector<double> &work)
{
    const int count = cycle + 1;
    work.fill(0.0, 3 * count);
    double *values = work.data();
    const qint32 *samples = channel.samples.constData();
    const qint64 available = channel.samples.size();
    for (int k = 0; k < count; ++k) {
        const qint64 index = first + k;
        if (index >= 0 && index < available)
            values[k] = samples[index] * channel.multiplier + channel.adder;
    }
    CalcRmsAndPhase(values, count, rate, values + count, values + 2 * count);
    return values[2 * count + cycle];
}

// The stored value of a low-rate sample, the last one past the end.
template <typename Container>
auto heldValue(const Container &series, qint64 index) -> decltype(series.at(0))
{
    if (index < series.size())
        return series.at(int(index));
    return series.at(series.size() - 1);
}

// The nearest segment before or after l that holds samples, or -1. A
// segment without samples (an unused rate line) takes no time, so the
// expansion looks past it for the neighbours it continues from and meets.
int previousWithSamples(const CComtradeFile &file, int l)
{
    for (int k = std::min(l, file.segmentCounts.size()) - 1; k >= 0; --k) {
        if (file.segmentCounts.at(k) > 0)
            return k;
    }
    return -1;
}

int nextWithSamples(const CComtradeFile &file, int l)
{
    const int segments = std::min(file.rateCount, file.segmentCounts.size());
    for (int k = l + 1; k < segments; ++k) {
        if (file.segmentCounts.at(k) > 0)
            return k;
    }
    return -1;
}

// The run of one low-rate segment: n stored values at position, to become
// count samples at 600 Hz from time t0 on.
struct Run
{
    int position = 0;
    int n = 0;
    int count = 0;
    qint64 t0 = 0;
};

// The new sample count of segment l (starting at sample p0): the span up to
// the next segment's first sample (or the last sample) times 600 per
// second, one more for the last segment that holds samples. False when it
// gives no samples, more than 600 per stored value, or more than a
// recording can hold.
bool plannedRun(const CComtradeFile &file, int l, qint64 p0, Run &run)
{
    const QVector<qint64> &stamps = file.timeStamps;
    const int n = file.segmentCount(l);
    const qint64 last = stamps.size() - 1;
    if (last < 0 || (l > 0 && p0 > last))
        return false;
    const qint64 t0 = l > 0 ? stamps.at(int(p0)) : 0;
    const qint64 t1 = stamps.at(int(std::min(p0 + n, last)));
    qint64 span = 0;
    qint64 scaled = 0;
    if (__builtin_sub_overflow(t1, t0, &span) || __builtin_mul_overflow(span, qint64(12), &scaled))
        return false;
    qint64 m = qint64(double(scaled) * 50.0 / 1000000.0);
    if (nextWithSamples(file, l) < 0)
        ++m;
    // A stored value stands for at most one second (a rate of 1 Hz or
    // more): stamps that claim more would turn a small file into gigabytes.
    const qint64 removed = std::min<qint64>(n, stamps.size() - p0);
    if (m <= 0 || m > qint64(expandedRate) * n + 1 || stamps.size() - removed + m > maxExpandedDots)
        return false;
    run.position = int(p0);
    run.n = n;
    run.count = int(m);
    run.t0 = t0;
    return true;
}

// sin of whole degrees -359 .. 359 at index degrees + 359, with the
// expansion's own value of pi.
struct SineTable
{
    double values[719];
    SineTable()
    {
        for (int a = -359; a <= 359; ++a)
            values[a + 359] = std::sin(a * 3.14159265359 / 180);
    }
    double at(int degrees) const { return values[degrees + 359]; }
};

// One cycle of a sine per stored value, its peak the stored raw count; the
// phase starts at phi and moves by step at every new cycle.
void expandAnalog(AnalogChannel &channel, const Run &run, double phi, double step,
                  const SineTable &sine, QVector<qint32> &trace)
{
    const QVector<qint32> &old = channel.samples;
    int cycle = 0;
    qint32 amplitude = old.isEmpty() ? 0 : heldValue(old, run.position);
    for (int j = 0; j < run.count; ++j) {
        if (j / samplesPerCycle != cycle) {
            cycle = j / samplesPerCycle;
            phi += step;
            amplitude = old.isEmpty() ? 0 : heldValue(old, qint64(run.position) + cycle);
        }
        const double degrees = phi + 30.0 * j;
        const int angle = std::isfinite(degrees) ? int(std::fmod(std::trunc(degrees), 360.0)) : 0;
        trace[j] = qint32(amplitude * sine.at(angle));
    }
    RemoveVector(channel.samples, run.position, run.n);
    InsertVector(channel.samples, trace, run.position - 1);
    RemoveBits(channel.valid, run.position, run.n);
    InsertBits(channel.valid, QBitArray(run.count, true), run.position - 1);
}

// Each stored state lasts one cycle.
void expandStatus(DigitalChannel &channel, const Run &run, QByteArray &states)
{
    const QByteArray &old = channel.states;
    for (int j = 0; j < run.count; ++j)
        states[j] = old.isEmpty() ? '\0' : heldValue(old, qint64(run.position) + j / samplesPerCycle);
    RemoveBytes(channel.states, run.position, run.n);
    InsertBytes(channel.states, states, run.position - 1);
}

// Replaces low-rate segment l, starting at sample p0, by its 600 Hz trace;
// false, with the recording unchanged, when plannedRun refuses it.
bool expandSegment(CComtradeFile &file, int l, qint64 p0, const double *table, qint64 tableSize)
{
    Run run;
    if (!plannedRun(file, l, p0, run))
        return false;
    QVector<qint64> stamps(run.count);
    for (int j = 0; j < run.count; ++j)
        stamps[j] = qint64(double(run.t0) + j * 1000.0 * 1000.0 / 600.0);
    RemoveVector(file.timeStamps, run.position, run.n);
    InsertVector(file.timeStamps, stamps, run.position - 1);

    // Between two high-rate segments the phase drifts from the end of the
    // one before to the start of the one after.
    const int before = previousWithSamples(file, l);
    const int after = nextWithSamples(file, l);
    const bool follows = before >= 0 && after >= 0 && after < file.sampleRates.size()
                         && file.sampleRates.at(after) > 50.0;
    const int stride = phaseStride(file.analogCount);
    const int channels = std::min(stride, file.analogChannels.size());
    const SineTable sine;
    QVector<qint32> trace(run.count);
    for (int c = 0; c < channels; ++c) {
        const double phi =
            before >= 0 ? finiteOrZero(tableAt(table, tableSize, (qint64(before) * stride + c) * 2 + 1))
                        : 0.0;
        double step = 0.0;
        if (follows) {
            const double next = tableAt(table, tableSize, (qint64(after) * stride + c) * 2);
            step = finiteOrZero((next - phi + 360.0) / run.n);
        }
        expandAnalog(file.analogChannels[c], run, phi, step, sine, trace);
    }

    const int statusChannels =
        std::min({file.digitalCount, CComtradeFile::maxChannels, file.digitalChannels.size()});
    QByteArray states(run.count, '\0');
    for (int d = 0; d < statusChannels; ++d)
        expandStatus(file.digitalChannels[d], run, states);

    file.segmentCounts[l] = run.count;
    file.sampleRates[l] = expandedRate;
    return true;
}

} // namespace

int CComtradeFile::SegmentPhases(double *table, qint64 size)
{
    if (!table || size <= 0)
        return 0;
    const int stride = phaseStride(analogCount);
    const int channels = std::min(stride, analogChannels.size());
    const int segments = segmentLimit();
    QVector<double> work;
    int filled = 0;
    qint64 p0 = 0;
    for (int s = 0; s < segments; ++s) {
        const qint64 first = p0;
        const int n = segmentCount(s);
        p0 += n;
        const double rate = sampleRates.at(s);
        // Only rates whose whole part is above 50; a corrupt rate would size
        // the cycle window by millions.
        if (n <= 0 || !std::isfinite(rate) || rate < 51.0 || rate > MaxAnalysedRate)
            continue;
        const int r = int(rate);
        const int cycle = r / 50;
        for (int c = 0; c < channels; ++c) {
            const qint64 index = (qint64(s) * stride + c) * 2;
            if (index + 1 >= size)
                break;
            const AnalogChannel &channel = analogChannels.at(c);
            const double startPhase = n > cycle ? windowPhase(channel, first, cycle, r, work) : 0.0;
            const double endPhase =
                n - 1 >= cycle ? windowPhase(channel, first + n - 1 - cycle, cycle, r, work) : 0.0;
            table[index] = startPhase;
            table[index + 1] = endPhase + 18000.0 / r;
        }
        ++filled;
    }
    return filled;
}

bool CComtradeFile::ExpandLowRateSegments()
{
    const int segments = segmentLimit();
    auto expandable = [this](int l) {
        const double rate = sampleRates.at(l);
        return rate > 0.0 && rate <= 50.0 && segmentCount(l) >= 1;
    };
    bool any = false;
    for (int l = 0; l < segments && !any; ++l)
        any = expandable(l);
    if (!any || timeStamps.isEmpty())
        return true;

    const int stride = phaseStride(analogCount);
    const qint64 tableSize = qint64(segments) * stride * 2 + 10;
    std::unique_ptr<double[]> table(new (std::nothrow) double[size_t(tableSize)]());
    if (!table)
        return true;
    SegmentPhases(table.get(), tableSize);

    qint64 p0 = 0;
    for (int l = 0; l < segments; ++l) {
        if (expandable(l))
            expandSegment(*this, l, p0, table.get(), tableSize);
        p0 += segmentCount(l);
    }
    return true;
}

