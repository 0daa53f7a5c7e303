// Time base and the conversions between sample index, time and pixel x.
// Every view places samples, times and cursors through these; they are
// called per pixel, so each is one walk over the segments (walkSegments,
// inlined into each) without allocation. Sums and products of samples and
// pixels are formed in 64-bit arithmetic and saturated when narrowed, so
// that no overflow reaches a caller. Times are summed exactly over the
// segments and rounded to whole milliseconds once, where a result is one:
// rounding every segment's duration before the next one starts would carry
// the error of each into all later times.
#include "CComtradeFile.h"

#include "CWaveToolEnv.h"
#include "PixelPitch.h"
#include "SafeNumbers.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

const qint64 msPerDay = 24LL * 3600 * 1000;
const double rateEpsilon = 0.00001;

// Milliseconds of a time of day, hour 0 counted as 24 so that a trigger
// just after midnight lies after a start just before it.
qint64 dayMs(const QTime &t)
{
    const qint64 hour = t.hour() == 0 ? 24 : t.hour();
    return ((hour * 60 + t.minute()) * 60 + t.second()) * 1000 + t.msec();
}

// Finite and at least rateEpsilon; NaN fails both comparisons.
bool usableRate(double rate)
{
    return rate >= rateEpsilon && rate <= std::numeric_limits<double>::max();
}

// Exact duration in ms of n samples at rate r; 0 for a segment without a
// rate.
double duration(qint64 n, double rate, bool hasRate)
{
    return hasRate ? double(n) * 1000.0 / rate : 0.0;
}

// Whole milliseconds of an exact time, rounded half up as the integer part
// of 0.5 more.
qint64 wholeMs(double ms)
{
    return truncateToInt64(0.5 + ms);
}

// What a walk over the rate segments adds up besides the samples before
// each segment, and which segments it offers to its test.
enum class Walk {
    dots,  // samples only
    times, // also durations; every segment offered
    rated, // also durations; only segments with a rate offered
};

// Segment i of a walk and the sums of the segments before it. The rate and
// the durations are only filled by the times and rated walks.
struct SegmentAt
{
    bool found = false; // the test accepted segment i
    qint64 n = 0;       // samples of segment i
    double rate = 0.0;
    double segmentMs = 0.0; // duration of segment i: in rated walks only, stale in times walks
    qint64 dots = 0;        // samples of the earlier segments
    qint64 ratedDots = 0;   // samples of the earlier segments with a rate
    double ms = 0.0;        // exact duration of the earlier segments
};

// The walk returns copies of its running state, so that the state itself
// can stay in registers while it walks.
inline SegmentAt withFound(SegmentAt at)
{
    at.found = true;
    return at;
}

inline SegmentAt pastLast(SegmentAt at)
{
    at.n = 0;
    at.segmentMs = 0.0;
    return at;
}

// Walks the first `limit` segments (limit <= segmentLimit) until test accepts
// one; gives that segment, or (found false) the sums over all walked.
// Durations are only formed when the walk asks for them, once per segment
// and for the segment found only where the test needs it: each costs a
// division, and the conversions run per pixel. Always inlined: a call per
// conversion and a state passed through memory cost more than one segment's
// step.
template <Walk walk, typename Test>
Q_ALWAYS_INLINE SegmentAt walkSegments(const CComtradeFile &rec, int limit, Test test)
{
    constexpr bool timed = walk != Walk::dots;
    const qint32 *counts = rec.segmentCounts.constData();
    const double *rates = rec.sampleRates.constData();
    SegmentAt at;
    for (int i = 0; i < limit; ++i) {
        at.n = std::max(0, counts[i]);
        bool hasRate = false;
        if constexpr (timed) {
            at.rate = rates[i];
            hasRate = usableRate(at.rate);
            if constexpr (walk == Walk::rated)
                at.segmentMs = duration(at.n, at.rate, hasRate);
        }
        // A segment without samples (a rate line a recorder repeats) holds
        // no dot, pixel or time of its own: it is never the one found, so
        // that a place before the first sample takes the rate of the first
        // segment that has samples.
        if (at.n > 0 && (walk != Walk::rated || hasRate) && test(at))
            return withFound(at);
        at.dots += at.n;
        if constexpr (timed) {
            if constexpr (walk != Walk::rated)
                at.segmentMs = duration(at.n, at.rate, hasRate);
            if (hasRate)
                at.ratedDots += at.n;
            at.ms += at.segmentMs;
        }
    }
    return pastLast(at);
}

// A test that accepts no segment: the walk sums all it is given.
constexpr auto noSegment = [](const SegmentAt &) { return false; };

// Sums of the segments before segment k (of all of them for k past the last).
template <Walk walk>
Q_ALWAYS_INLINE SegmentAt segmentsBefore(const CComtradeFile &rec, int k)
{
    return walkSegments<walk>(rec, std::min(k, rec.segmentLimit()), noSegment);
}

// The first and last pixel of a segment, as SegmentStartX and SegmentEndX
// give them.
struct SpanX
{
    qint64 start;
    qint64 end;
};

inline SpanX spanX(const PixelPitch &step, const SegmentAt &at)
{
    const qint64 start = narrowToInt(step.width(at.dots));
    return {start, narrowToInt(saturatingAdd(start, step.width(at.n)))};
}

// The time ms after the first sample, relative to the trigger, in whole
// milliseconds.
inline qint64 timeAfterFirst(qint64 firstSampleOffsetMs, double ms)
{
    return narrowToInt(saturatingAdd(firstSampleOffsetMs, wholeMs(ms)));
}

// Time of the first sample of a segment, as SegmentStartTime gives it.
inline qint64 startTime(qint64 firstSampleOffsetMs, const SegmentAt &at)
{
    return timeAfterFirst(firstSampleOffsetMs, at.ms);
}

// The same unrounded, for the searches from a time.
inline double exactStartTime(qint64 firstSampleOffsetMs, const SegmentAt &at)
{
    return double(firstSampleOffsetMs) + at.ms;
}

// Time of the end of a segment of a rated walk, as SegmentEndTime gives it.
inline qint64 endTime(qint64 firstSampleOffsetMs, const SegmentAt &at)
{
    return timeAfterFirst(firstSampleOffsetMs, at.ms + at.segmentMs);
}

// The segment that holds the dot; its sample dot - at.dots is the dot.
template <Walk walk>
Q_ALWAYS_INLINE SegmentAt segmentOfDot(const CComtradeFile &rec, int dot)
{
    return walkSegments<walk>(rec, rec.segmentLimit(),
                              [dot](const SegmentAt &s) { return qint64(dot) < s.dots + s.n; });
}

// The first segment whose pixels hold x (the earlier of two that share a
// boundary pixel); span is left at its pixels.
template <Walk walk>
Q_ALWAYS_INLINE SegmentAt segmentOfX(const CComtradeFile &rec, const PixelPitch &step, int x,
                                     SpanX &span)
{
    return walkSegments<walk>(rec, rec.segmentLimit(), [&](const SegmentAt &s) {
        span = spanX(step, s);
        return span.start <= x && x <= span.end;
    });
}

// The first segment with a rate that ends at or after the time.
Q_ALWAYS_INLINE SegmentAt segmentOfTime(const CComtradeFile &rec, double time)
{
    return walkSegments<Walk::rated>(rec, rec.segmentLimit(), [&](const SegmentAt &s) {
        return time <= double(endTime(rec.firstSampleOffsetMs, s));
    });
}

} // namespace

int CComtradeFile::segmentLimit() const
{
    const int limit = std::min({rateCount, maxSegments, segmentCounts.size(), sampleRates.size()});
    return std::max(0, limit);
}

int CComtradeFile::segmentCount(int i) const
{
    if (i < 0 || i >= segmentLimit())
        return 0;
    return std::max(0, segmentCounts.at(i));
}

bool CComtradeFile::segmentHasRate(int i) const
{
    if (i < 0 || i >= segmentLimit())
        return false;
    return usableRate(sampleRates.at(i));
}

void CComtradeFile::ComputeTimeBase()
{
    if (startDateTime.isValid()) {
        const qint64 secs = startDateTime.toMSecsSinceEpoch() / 1000;
        startStamp = quint64(secs * 1000 + startDateTime.time().msec());
    } else {
        startStamp = 0;
    }

    const QTime start = startDateTime.time();
    const QTime trigger = triggerDateTime.time();
    if (!start.isValid() || !trigger.isValid()) {
        firstSampleOffsetMs = 0;
        return;
    }
    // Only the times of day take part; the difference is wrapped into
    // -12 h .. +12 h, so that start and trigger on either side of any hour
    // boundary (midnight included) give a small offset.
    qint64 offset = dayMs(start) - dayMs(trigger);
    if (offset > msPerDay / 2)
        offset -= msPerDay;
    else if (offset < -msPerDay / 2)
        offset += msPerDay;
    firstSampleOffsetMs = int(offset);
}

qint64 CComtradeFile::totalDotCount() const
{
    return walkSegments<Walk::dots>(*this, segmentLimit(), noSegment).dots;
}

int CComtradeFile::TotalDots() const
{
    return narrowToInt(totalDotCount());
}

int CComtradeFile::ChannelCount() const
{
    return narrowToInt(qint64(analogCount) + digitalCount);
}

int CComtradeFile::TotalWidth() const
{
    return narrowToInt(PixelPitch(display).width(totalDotCount()));
}

int CComtradeFile::SegmentStartDot(int k) const
{
    return narrowToInt(segmentsBefore<Walk::dots>(*this, k).dots);
}

int CComtradeFile::SegmentStartX(int k) const
{
    return narrowToInt(PixelPitch(display).width(segmentsBefore<Walk::dots>(*this, k).dots));
}

int CComtradeFile::SegmentEndX(int k) const
{
    if (k < 0)
        return -1;
    const qint64 start = SegmentStartX(k);
    return narrowToInt(saturatingAdd(start, PixelPitch(display).width(segmentCount(k))));
}

int CComtradeFile::SegmentStartTime(int k) const
{
    return narrowToInt(startTime(firstSampleOffsetMs, segmentsBefore<Walk::times>(*this, k)));
}

int CComtradeFile::SegmentEndTime(int k) const
{
    SegmentAt at = segmentsBefore<Walk::times>(*this, k);
    if (segmentHasRate(k))
        at.segmentMs = duration(segmentCount(k), sampleRates.at(k), true);
    else
        at.segmentMs = 0.0;
    return narrowToInt(endTime(firstSampleOffsetMs, at));
}

int CComtradeFile::DotToX(int dot) const
{
    const SegmentAt at = segmentOfDot<Walk::dots>(*this, dot);
    if (!at.found)
        return 0;
    const PixelPitch step(display);
    return narrowToInt(saturatingAdd(spanX(step, at).start, step.width(qint64(dot) - at.dots)));
}

double CComtradeFile::XToDot(int x) const
{
    const PixelPitch step(display);
    SpanX span{};
    const SegmentAt at = segmentOfX<Walk::dots>(*this, step, x, span);
    if (!at.found)
        return 0.0;
    const double offset = double(qint64(x) - span.start);
    return step.isWhole() ? double(at.dots) + offset / double(step.zoomedStep())
                          : double(at.dots) + offset / step.zoom() / double(step.baseStep());
}

double CComtradeFile::XToTime(int x) const
{
    const PixelPitch step(display);
    SpanX span{};
    const SegmentAt at = segmentOfX<Walk::times>(*this, step, x, span);
    if (!at.found)
        return 0.0;
    const qint64 dx = qint64(x) - span.start;
    const qint64 d = step.isWhole() ? dx / step.zoomedStep()
                                    : truncateToInt64(0.5 + double(dx) / step.zoom()) / step.baseStep();
    return double(timeAfterFirst(firstSampleOffsetMs,
                                 at.ms + duration(d, at.rate, usableRate(at.rate))));
}

int CComtradeFile::TimeToX(double time) const
{
    const SegmentAt at = segmentOfTime(*this, time);
    if (!at.found)
        return -1;
    // Sample steps from the segment start, kept within int so that the
    // pixel product below cannot overflow.
    const double start = exactStartTime(firstSampleOffsetMs, at);
    const qint64 m = truncateToInt(0.5 + (time - start) / (1000.0 / at.rate));
    const PixelPitch step(display);
    return narrowToInt(saturatingAdd(spanX(step, at).start, step.width(m)));
}

int CComtradeFile::DotToTime(int dot) const
{
    const SegmentAt at = segmentOfDot<Walk::times>(*this, dot);
    if (!at.found)
        return 0;
    const double within = duration(qint64(dot) - at.dots, at.rate, usableRate(at.rate));
    return narrowToInt(timeAfterFirst(firstSampleOffsetMs, at.ms + within));
}

qint64 CComtradeFile::DotToAbsTime(int dot) const
{
    if (dot >= TotalDots())
        return qint64(startStamp);
    // startStamp is the first sample's own time, so the sample's time is
    // counted from the first sample, not from the trigger.
    return saturatingAdd(qint64(startStamp), qint64(DotToTime(dot)) - firstSampleOffsetMs);
}

bool CComtradeFile::TriggerInRecording() const
{
    // From the first sample to the end of the last one, as Line C is kept
    // within the recording.
    const double trigger = display.triggerTime;
    return TotalDots() > 0 && trigger >= XToTime(0) && trigger <= XToTime(TotalWidth());
}

int CComtradeFile::TimeToDot(int time) const
{
    const SegmentAt at = segmentOfTime(*this, time);
    if (!at.found)
        return 0;
    // Only the samples of earlier segments with a rate count here.
    const double start = exactStartTime(firstSampleOffsetMs, at);
    const qint64 steps = truncateToInt64(0.5 + (double(time) - start) / (1000.0 / at.rate));
    return narrowToInt(saturatingAdd(steps, at.ratedDots));
}

namespace {

// The largest of the first count display entries (at most one per slot),
// -1 for none.
int largestEntry(const int *entries, int count)
{
    const int n = std::clamp(count, 0, CComtradeFile::maxChannels);
    return std::accumulate(entries, entries + n, -1, [](int a, int b) { return std::max(a, b); });
}

bool holdsEntry(const int *entries, int count, int value)
{
    const int n = std::clamp(count, 0, CComtradeFile::maxChannels);
    return std::find(entries, entries + n, value) != entries + n;
}

} // namespace

int CComtradeFile::MaxAnalogGroup() const
{
    return largestEntry(display.analogGroup, analogCount);
}

int CComtradeFile::MaxDigitalSlot() const
{
    return largestEntry(display.digitalSlot, digitalCount);
}

bool CComtradeFile::IsAnalogGroupFree(int group) const
{
    return !holdsEntry(display.analogGroup, analogCount, group);
}

bool CComtradeFile::IsDigitalSlotFree(int slot) const
{
    return !holdsEntry(display.digitalSlot, digitalCount, slot);
}

AnalogChannel *CComtradeFile::FindAnalogByName(const QString &name)
{
    for (AnalogChannel &channel : analogChannels) {
        if (channel.chId == name)
            return &channel;
    }
    return nullptr;
}

DigitalChannel *CComtradeFile::FindDigitalByName(const QString &name)
{
    for (DigitalChannel &channel : digitalChannels) {
        if (channel.chId == name)
            return &channel;
    }
    return nullptr;
}

WaveLabel *CComtradeFile::LabelAt(const QPoint &point)
{
    if (!CWaveToolEnv::Instance()->ShowLabel)
        return nullptr;
    for (WaveLabel &label : labels) {
        const qint64 left = DotToX(label.boxDot);
        const qint64 top = truncateToInt(label.boxY * display.waveZoomY);
        const qint64 right = left + label.boxSize.width();
        const qint64 bottom = top + label.boxSize.height();
        if (point.x() >= left && point.x() <= right && point.y() >= top && point.y() <= bottom)
            return &label;
    }
    return nullptr;
}
