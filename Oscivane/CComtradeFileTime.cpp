// Time base and the conversions between sample index, time and pixel x.
// Every view places samples, times and cursors through these; they are
// called per pixel, so each is one direct loop over the segments without
// allocation. Sums and products are formed in 64-bit arithmetic and
// saturated when narrowed, so that no overflow reaches a caller.
#include "CComtradeFile.h"

#include "CWaveToolEnv.h"
#include "SafeNumbers.h"

#include <QTime>

#include <algorithm>
#include <cmath>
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

// The pixel steps of the current zoom: P for a zoom of 0.99999 and above,
// the base step W scaled by the zoom below.
struct ZoomStep
{
    bool whole;  // z >= 0.99999: n samples are n * P pixels wide
    qint64 P;
    qint64 W;
    double z;

    qint64 width(qint64 n) const
    {
        return whole ? saturatingMultiply(n, P) : truncateToInt64(double(saturatingMultiply(n, W)) * z);
    }
};

ZoomStep zoomStep(const WaveDisplayAttr &display)
{
    ZoomStep step;
    const double w = display.samplingWidth;
    double z = display.zoomX;
    // A zoom that is no finite positive number would divide by 0 below.
    if (!std::isfinite(z) || z <= 0)
        z = 1.0;
    step.z = z;
    step.whole = z >= 0.99999;
    // Both steps are at least 1 with the fixed sampling width of 2; kept so
    // for any width, since the pixel-to-sample conversions divide by them.
    step.P = std::max<qint64>(1, truncateToInt(w * z + 0.5));
    step.W = std::max<qint64>(1, truncateToInt(w + 0.5));
    return step;
}

bool usableRate(double rate)
{
    return std::isfinite(rate) && rate >= rateEpsilon;
}

// Duration in ms of n samples at rate r; 0 for a segment without a rate.
qint64 duration(qint64 n, double rate, bool hasRate)
{
    return hasRate ? truncateToInt64(0.5 + double(n) * 1000.0 / rate) : 0;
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
    qint64 total = 0;
    const int limit = segmentLimit();
    const qint32 *counts = segmentCounts.constData();
    for (int i = 0; i < limit; ++i)
        total += std::max(0, counts[i]);
    return total;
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
    return narrowToInt(zoomStep(display).width(totalDotCount()));
}

int CComtradeFile::SegmentStartDot(int k) const
{
    const int end = std::min(k, segmentLimit());
    const qint32 *counts = segmentCounts.constData();
    qint64 dots = 0;
    for (int i = 0; i < end; ++i)
        dots += std::max(0, counts[i]);
    return narrowToInt(dots);
}

int CComtradeFile::SegmentStartX(int k) const
{
    const int end = std::min(k, segmentLimit());
    const qint32 *counts = segmentCounts.constData();
    qint64 dots = 0;
    for (int i = 0; i < end; ++i)
        dots += std::max(0, counts[i]);
    return narrowToInt(zoomStep(display).width(dots));
}

int CComtradeFile::SegmentEndX(int k) const
{
    if (k < 0)
        return -1;
    const qint64 start = SegmentStartX(k);
    return narrowToInt(saturatingAdd(start, zoomStep(display).width(segmentCount(k))));
}

int CComtradeFile::SegmentStartTime(int k) const
{
    const int end = std::min(k, segmentLimit());
    const qint32 *counts = segmentCounts.constData();
    const double *rates = sampleRates.constData();
    qint64 time = firstSampleOffsetMs;
    for (int i = 0; i < end; ++i)
        time = saturatingAdd(time, duration(std::max(0, counts[i]), rates[i], usableRate(rates[i])));
    return narrowToInt(time);
}

int CComtradeFile::SegmentEndTime(int k) const
{
    const qint64 start = SegmentStartTime(k);
    if (!segmentHasRate(k))
        return narrowToInt(start);
    return narrowToInt(saturatingAdd(start, duration(segmentCount(k), sampleRates.at(k), true)));
}

int CComtradeFile::DotToX(int dot) const
{
    const ZoomStep step = zoomStep(display);
    const int limit = segmentLimit();
    const qint32 *counts = segmentCounts.constData();
    qint64 a = dot;
    qint64 before = 0; // samples of the earlier segments
    for (int i = 0; i < limit; ++i) {
        const qint64 n = std::max(0, counts[i]);
        if (a < n) {
            const qint64 start = narrowToInt(step.width(before));
            return narrowToInt(saturatingAdd(start, step.width(a)));
        }
        a -= n;
        before += n;
    }
    return 0;
}

double CComtradeFile::XToDot(int x) const
{
    const ZoomStep step = zoomStep(display);
    const int limit = segmentLimit();
    const qint32 *counts = segmentCounts.constData();
    qint64 before = 0;
    for (int i = 0; i < limit; ++i) {
        const qint64 n = std::max(0, counts[i]);
        const qint64 s = narrowToInt(step.width(before));
        const qint64 e = narrowToInt(saturatingAdd(s, step.width(n)));
        if (s <= x && x <= e) {
            const double offset = double(qint64(x) - s);
            return step.whole ? double(before) + offset / double(step.P)
                              : double(before) + offset / step.z / double(step.W);
        }
        before += n;
    }
    return 0.0;
}

double CComtradeFile::XToTime(int x) const
{
    const ZoomStep step = zoomStep(display);
    const int limit = segmentLimit();
    const qint32 *counts = segmentCounts.constData();
    const double *rates = sampleRates.constData();
    qint64 before = 0;
    qint64 elapsed = 0; // duration of the earlier segments
    for (int i = 0; i < limit; ++i) {
        const qint64 n = std::max(0, counts[i]);
        const double rate = rates[i];
        const bool hasRate = usableRate(rate);
        const qint64 s = narrowToInt(step.width(before));
        const qint64 e = narrowToInt(saturatingAdd(s, step.width(n)));
        if (s <= x && x <= e) {
            const qint64 dx = qint64(x) - s;
            const qint64 d = step.whole ? dx / step.P : truncateToInt64(0.5 + double(dx) / step.z) / step.W;
            const qint64 start = narrowToInt(saturatingAdd(firstSampleOffsetMs, elapsed));
            const qint64 within = hasRate ? truncateToInt64(0.5 + double(d) * 1000.0 / rate) : 0;
            return double(narrowToInt(saturatingAdd(start, within)));
        }
        before += n;
        elapsed = saturatingAdd(elapsed, duration(n, rate, hasRate));
    }
    return 0.0;
}

int CComtradeFile::TimeToX(double time) const
{
    const ZoomStep step = zoomStep(display);
    const int limit = segmentLimit();
    const qint32 *counts = segmentCounts.constData();
    const double *rates = sampleRates.constData();
    qint64 before = 0;
    qint64 elapsed = 0;
    for (int i = 0; i < limit; ++i) {
        const qint64 n = std::max(0, counts[i]);
        const double rate = rates[i];
        const bool hasRate = usableRate(rate);
        const qint64 segmentTime = duration(n, rate, hasRate);
        if (hasRate) {
            const qint64 start = narrowToInt(saturatingAdd(firstSampleOffsetMs, elapsed));
            const qint64 end = narrowToInt(saturatingAdd(start, segmentTime));
            if (time <= double(end)) {
                // Sample steps from the segment start, kept within int so
                // that the pixel product below cannot overflow.
                const qint64 m = truncateToInt(0.5 + (time - double(start)) / (1000.0 / rate));
                const qint64 startX = narrowToInt(step.width(before));
                const qint64 dx = step.whole ? m * step.P : truncateToInt64(double(m * step.W) * step.z);
                return narrowToInt(saturatingAdd(startX, dx));
            }
        }
        before += n;
        elapsed = saturatingAdd(elapsed, segmentTime);
    }
    return -1;
}

int CComtradeFile::DotToTime(int dot) const
{
    const int limit = segmentLimit();
    const qint32 *counts = segmentCounts.constData();
    const double *rates = sampleRates.constData();
    qint64 a = dot;
    qint64 elapsed = 0;
    for (int i = 0; i < limit; ++i) {
        const qint64 n = std::max(0, counts[i]);
        const double rate = rates[i];
        const bool hasRate = usableRate(rate);
        if (a < n) {
            const qint64 start = narrowToInt(saturatingAdd(firstSampleOffsetMs, elapsed));
            const qint64 within = hasRate ? truncateToInt64(0.5 + double(a) * 1000.0 / rate) : 0;
            return narrowToInt(saturatingAdd(start, within));
        }
        a -= n;
        elapsed = saturatingAdd(elapsed, duration(n, rate, hasRate));
    }
    return 0;
}

qint64 CComtradeFile::DotToAbsTime(int dot) const
{
    if (dot >= TotalDots())
        return qint64(startStamp);
    // startStamp is the first sample's own time, so the sample's time is
    // counted from the first sample, not from the trigger.
    return saturatingAdd(qint64(startStamp), qint64(DotToTime(dot)) - firstSampleOffsetMs);
}

int CComtradeFile::TimeToDot(int time) const
{
    const int limit = segmentLimit();
    const qint32 *counts = segmentCounts.constData();
    const double *rates = sampleRates.constData();
    qint64 before = 0; // samples of the earlier segments with a rate
    qint64 elapsed = 0;
    for (int i = 0; i < limit; ++i) {
        const qint64 n = std::max(0, counts[i]);
        const double rate = rates[i];
        const bool hasRate = usableRate(rate);
        const qint64 segmentTime = duration(n, rate, hasRate);
        if (hasRate) {
            const qint64 start = narrowToInt(saturatingAdd(firstSampleOffsetMs, elapsed));
            const qint64 end = narrowToInt(saturatingAdd(start, segmentTime));
            if (end >= time) {
                const qint64 steps = truncateToInt64(0.5 + double(qint64(time) - start) / (1000.0 / rate));
                return narrowToInt(saturatingAdd(steps, before));
            }
            before += n;
        }
        elapsed = saturatingAdd(elapsed, segmentTime);
    }
    return 0;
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
