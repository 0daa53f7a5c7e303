// Low-rate segment expansion: segments stored at one value per cycle
// (50 Hz or less) become 600 Hz sine traces whose phase continues from the
// neighbouring high-rate segments.
#include "CComtradeFile.h"

#include "CMessageSeam.h"
#include "SafeNumbers.h"
#include "SampleSeries.h"
#include "SegmentExpansion.h"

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

// The new sample count of segment l (starting at sample p0 of the stored
// series): the span up to the next segment's first sample (or the last
// sample) times 600 per second, one more for the last segment that holds
// samples. False when it gives no samples, more than 600 per stored value,
// or, with the samples the recording holds by then (size), more than a
// recording can hold.
bool plannedRun(const CComtradeFile &file, int l, qint64 p0, qint64 size, ExpansionRun &run)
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
    if (m <= 0 || m > qint64(expandedRate) * n + 1 || size - removed + m > maxExpandedDots)
        return false;
    run.segment = l;
    run.position = int(p0);
    run.n = n;
    run.count = int(m);
    run.t0 = t0;
    return true;
}

bool expandable(const CComtradeFile &file, int l)
{
    const double rate = file.sampleRates.at(l);
    return rate > 0.0 && rate <= 50.0 && file.segmentCount(l) >= 1;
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

// The stored values a run replaces in a series of size entries.
qint64 replacedBy(const ExpansionRun &run, qint64 size)
{
    return run.position < size ? std::min<qint64>(run.n, size - run.position) : 0;
}

// The series with the stored values of every run k replaced by its count
// new ones, written by fill (k, first new entry); built at its final size,
// so that only the stored series and this one are held at a time.
template <typename Series, typename Fill>
Series spliced(const Series &stored, const QVector<ExpansionRun> &runs, Fill fill)
{
    const qint64 size = stored.size();
    qint64 total = size;
    for (const ExpansionRun &run : runs)
        total += run.count - replacedBy(run, size);
    Series out;
    out.resize(int(total));
    auto *to = out.data();
    const auto *from = stored.constData();
    qint64 kept = 0;
    for (int k = 0; k < runs.size(); ++k) {
        const ExpansionRun &run = runs.at(k);
        const qint64 at = std::min<qint64>(run.position, size);
        to = std::copy(from + kept, from + at, to);
        fill(k, to);
        to += run.count;
        kept = at + replacedBy(run, size);
    }
    std::copy(from + kept, from + size, to);
    return out;
}

// The validity bits of a spliced series: set for every new sample.
QBitArray splicedBits(const QBitArray &stored, const QVector<ExpansionRun> &runs)
{
    const int size = stored.size();
    qint64 total = size;
    for (const ExpansionRun &run : runs)
        total += run.count - replacedBy(run, size);
    QBitArray out(int(total), true);
    int to = 0;
    int kept = 0;
    auto copyUpTo = [&](int end) {
        for (; kept < end; ++kept, ++to) {
            if (!stored.testBit(kept))
                out.clearBit(to);
        }
    };
    for (const ExpansionRun &run : runs) {
        const int at = int(std::min<qint64>(run.position, size));
        copyUpTo(at);
        to += run.count;
        kept = at + int(replacedBy(run, size));
    }
    copyUpTo(size);
    return out;
}

// Where a run's phase starts and how it moves per cycle, for one analog
// channel: between two high-rate segments the phase drifts from the end of
// the one before to the start of the one after.
struct RunPhase
{
    int before = -1; // the segment before with samples, or -1
    int after = -1;  // the segment after with samples, if it is a high-rate one
};

RunPhase runPhase(const CComtradeFile &file, int l)
{
    RunPhase phase;
    phase.before = previousWithSamples(file, l);
    const int after = nextWithSamples(file, l);
    if (phase.before >= 0 && after >= 0 && after < file.sampleRates.size()
        && file.sampleRates.at(after) > 50.0)
        phase.after = after;
    return phase;
}

// One cycle of a sine per stored value, its peak the stored raw count; the
// phase starts at phi and moves by step at every new cycle.
void expandedTrace(const QVector<qint32> &stored, const ExpansionRun &run, double phi, double step,
                   const SineTable &sine, qint32 *trace)
{
    int cycle = 0;
    qint32 amplitude = stored.isEmpty() ? 0 : heldValue(stored, run.position);
    for (int j = 0; j < run.count; ++j) {
        if (j / samplesPerCycle != cycle) {
            cycle = j / samplesPerCycle;
            phi += step;
            amplitude = stored.isEmpty() ? 0 : heldValue(stored, qint64(run.position) + cycle);
        }
        const double degrees = phi + 30.0 * j;
        const int angle = std::isfinite(degrees) ? int(std::fmod(std::trunc(degrees), 360.0)) : 0;
        trace[j] = qint32(amplitude * sine.at(angle));
    }
}

// The phase table of the expansion: for segment s and analog channel c the
// phase at its first sample and the one expected after its last.
struct PhaseTable
{
    const double *values;
    qint64 size;
    int stride;

    double at(qint64 index) const { return (index >= 0 && index < size) ? values[index] : 0.0; }
    double start(int s, int c) const { return at((qint64(s) * stride + c) * 2); }
    double end(int s, int c) const { return at((qint64(s) * stride + c) * 2 + 1); }
};

void expandAnalog(AnalogChannel &channel, int c, const QVector<ExpansionRun> &runs,
                  const QVector<RunPhase> &phases, const PhaseTable &table, const SineTable &sine)
{
    const QVector<qint32> &stored = channel.samples;
    QVector<qint32> samples = spliced(stored, runs, [&](int k, qint32 *trace) {
        const ExpansionRun &run = runs.at(k);
        const RunPhase &phase = phases.at(k);
        const double phi = phase.before >= 0 ? finiteOrZero(table.end(phase.before, c)) : 0.0;
        const double step =
            phase.after >= 0 ? finiteOrZero((table.start(phase.after, c) - phi + 360.0) / run.n) : 0.0;
        expandedTrace(stored, run, phi, step, sine, trace);
    });
    channel.valid = splicedBits(channel.valid, runs);
    // The summary of the stored samples would keep them alive.
    channel.summary = SampleSummary();
    channel.samples = samples;
    channel.updateSummary();
}

// Each stored state lasts one cycle.
void expandStatus(DigitalChannel &channel, const QVector<ExpansionRun> &runs)
{
    const QByteArray &stored = channel.states;
    channel.states = spliced(stored, runs, [&](int k, char *states) {
        const ExpansionRun &run = runs.at(k);
        for (int j = 0; j < run.count; ++j)
            states[j] = stored.isEmpty() ? '\0'
                                         : heldValue(stored, qint64(run.position) + j / samplesPerCycle);
    });
}

// Replaces the runs' low-rate segments by their 600 Hz traces, series by
// series.
void expandRuns(CComtradeFile &file, const QVector<ExpansionRun> &runs, const PhaseTable &table)
{
    QVector<RunPhase> phases;
    for (const ExpansionRun &run : runs)
        phases.append(runPhase(file, run.segment));
    file.timeStamps = spliced(file.timeStamps, runs, [&runs](int k, qint64 *stamps) {
        const ExpansionRun &run = runs.at(k);
        for (int j = 0; j < run.count; ++j)
            stamps[j] = qint64(double(run.t0) + j * 1000.0 * 1000.0 / 600.0);
    });
    const int channels = std::min(table.stride, file.analogChannels.size());
    const SineTable sine;
    for (int c = 0; c < channels; ++c)
        expandAnalog(file.analogChannels[c], c, runs, phases, table, sine);
    const int statusChannels =
        std::min({file.digitalCount, CComtradeFile::maxChannels, file.digitalChannels.size()});
    for (int d = 0; d < statusChannels; ++d)
        expandStatus(file.digitalChannels[d], runs);
    for (const ExpansionRun &run : runs) {
        file.segmentCounts[run.segment] = run.count;
        file.sampleRates[run.segment] = expandedRate;
    }
}

qint64 phaseTableSize(const CComtradeFile &file)
{
    return qint64(file.segmentLimit()) * phaseStride(file.analogCount) * 2 + 10;
}

// The peak of an expansion that leaves total samples.
qint64 peakBytes(const CComtradeFile &file, qint64 total)
{
    // The series before and after the expansion, the phase table, and one
    // series held twice while it is rebuilt, the time stamps the largest.
    const qint64 before = file.timeStamps.size();
    const qint64 held = std::max(SampleSeries::seriesBytes(total, file.analogCount, file.digitalCount),
                                 SampleSeries::seriesBytes(before, file.analogCount, file.digitalCount));
    const qint64 rebuilt = qint64(sizeof(qint64)) * std::max(total, before);
    return held + rebuilt + qint64(sizeof(double)) * phaseTableSize(file);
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

QVector<ExpansionRun> PlanExpansion(const CComtradeFile &file, qint64 &total)
{
    QVector<ExpansionRun> runs;
    total = file.timeStamps.size();
    if (file.timeStamps.isEmpty())
        return runs;
    const int segments = file.segmentLimit();
    qint64 p0 = 0;
    for (int l = 0; l < segments; ++l) {
        ExpansionRun run;
        if (expandable(file, l) && plannedRun(file, l, p0, total, run)) {
            total += run.count - replacedBy(run, file.timeStamps.size());
            runs.append(run);
        }
        p0 += file.segmentCount(l);
    }
    return runs;
}

qint64 ExpansionPeakBytes(const CComtradeFile &file)
{
    qint64 total = 0;
    return PlanExpansion(file, total).isEmpty() ? 0 : peakBytes(file, total);
}

bool CComtradeFile::ExpandLowRateSegments()
{
    qint64 total = 0;
    const QVector<ExpansionRun> runs = PlanExpansion(*this, total);
    if (runs.isEmpty())
        return true;
    // Past the budget the recording stays as stored: its low-rate segments
    // show as they are, one value per cycle.
    const qint64 peak = peakBytes(*this, total);
    if (peak > SampleSeries::MaxSeriesBytes) {
        CMessageSeam::current().informationOnTop(
            QStringLiteral("Info"),
            tr("The segments of 50 Hz or less are shown as stored: expanding them to 600 Hz "
               "needs %1 MiB, a recording takes at most %2 MiB")
                .arg(SampleSeries::mebibytes(peak))
                .arg(SampleSeries::mebibytes(SampleSeries::MaxSeriesBytes)));
        return true;
    }
    const qint64 tableSize = phaseTableSize(*this);
    std::unique_ptr<double[]> table(new (std::nothrow) double[size_t(tableSize)]());
    if (!table)
        return true;
    SegmentPhases(table.get(), tableSize);
    expandRuns(*this, runs, PhaseTable{table.get(), tableSize, phaseStride(analogCount)});
    return true;
}
