// Data file (.DAT) reader for configurations without sampling rates: the
// file's own time stamps give the time base, and the sampling-rate segments
// are rebuilt from them.
#include "CComtradeFile.h"

#include "AsciiFieldScanner.h"
#include "DataLineReader.h"
#include "SampleSeries.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Scans one line; false for a line that is passed over (too long, or too
// few fields; extra fields are ignored).
bool scanLine(DataLineReader::Result got, AsciiFieldScanner &scanner, const char *begin,
              const char *end, int channels)
{
    return got == DataLineReader::Line && scanner.scan(begin, end) >= channels + 2;
}

void readAscii(CComtradeFile &file, QFile &data, SampleSeries &series, int count)
{
    const int channels = file.analogCount + file.digitalCount;
    const int block = SampleSeries::rowsPerBlock(4 * qint64(channels));
    std::vector<qint32> rows(size_t(block) * size_t(channels));
    DataLineReader lines(data);
    AsciiFieldScanner scanner(channels + 2);
    qint64 *stamps = series.stamps();
    const bool markers = SampleSeries::hasMissingMarkers(file.revYear);
    int stored = 0;
    bool atEnd = false;
    while (stored < count && !atEnd) {
        const int first = stored;
        const int n = std::min(block, count - first);
        int r = 0;
        for (; r < n; ++r) {
            qint32 *row = rows.data() + size_t(r) * size_t(channels);
            const int i = first + r;
            const char *begin = nullptr;
            const char *end = nullptr;
            const DataLineReader::Result got = lines.next(begin, end);
            if (got == DataLineReader::End) {
                atEnd = true;
                break;
            }
            if (!scanLine(got, scanner, begin, end, channels)) {
                // Passed over: no sample here, so invalid zeros with stamp 0.
                std::fill_n(row, channels, 0);
                series.markMissing(i, i + 1);
                continue;
            }
            stamps[i] = scanner.longValue(1);
            series.takeAsciiRow(scanner, row, i, markers);
        }
        series.storeRows(rows.data(), r, first);
        stored = first + r;
    }
    // Lines missing at the end of the file: invalid zeros with stamp 0.
    series.markMissing(stored, count);
}

// Stamps in microseconds, rounded and held within range.
void toMicroseconds(QVector<qint64> &stamps, double unit)
{
    if (unit == 1.0)
        return;
    for (qint64 &stamp : stamps) {
        const double us = std::round(double(stamp) * unit);
        stamp = std::isnan(us) ? 0 : us >= 9.2e18 ? LLONG_MAX : us <= -9.2e18 ? LLONG_MIN : qint64(us);
    }
}

// Stamps off a segment's straight line by more than this are drift, not
// jitter: a new segment begins before the times could drift further.
constexpr double driftLimitUs = 500.0;
// A step between stamps that differs from the segment's mean step by more
// than this share (and by more than the jitter of two stamps) is a new rate.
constexpr double rateChangeShare = 0.01;

// The running segment of the rebuild: the stamps it was fitted to, from its
// first sample on, and the slopes (µs per sample) of the lines from its
// first stamp that pass within driftLimitUs of every one of them.
struct SegmentFit
{
    int first = 0;
    double firstUs = 0.0;
    int last = 0;
    double lastUs = 0.0;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();

    bool empty() const { return last == first; }
    double slopeTo(int i, double us) const { return (us - firstUs) / double(i - first); }
    double meanStep() const { return (lastUs - firstUs) / double(last - first); }

    void take(int i, double us)
    {
        low = std::max(low, slopeTo(i, us - driftLimitUs));
        high = std::min(high, slopeTo(i, us + driftLimitUs));
        last = i;
        lastUs = us;
    }

    // The fit of the next segment, which begins at this one's last stamp.
    SegmentFit next() const
    {
        SegmentFit fit;
        fit.first = fit.last = last;
        fit.firstUs = fit.lastUs = lastUs;
        return fit;
    }
};

// Appends the segment of a fit that spans count samples; its rate comes
// from its own first and last stamps.
void appendSegment(CComtradeFile &file, const SegmentFit &fit, int count)
{
    file.sampleRates.append(double(fit.last - fit.first) * 1000000.0 / (fit.lastUs - fit.firstUs));
    file.segmentCounts.append(count);
    ++file.rateCount;
}

// The time of the first sample that the segments count from: its stamp, or,
// where the first stamp lies after both the second and the third while the
// third follows the second, one step before the second (the first stamp is
// then the odd one).
double firstSampleUs(const QVector<qint64> &stamps)
{
    if (stamps.size() >= 3 && stamps[1] < stamps[2] && stamps[2] < stamps[0])
        return 2.0 * double(stamps[1]) - double(stamps[2]);
    return double(stamps[0]);
}

// Rebuilds the sampling-rate segments from the stamps (in µs) so that every
// sample's time lies within driftLimitUs of its stamp: a segment runs on
// while its stamps keep to one straight line and one step, whatever they
// jitter about it, and a new one begins where the step really changes or
// where drift would carry a stamp off the line. A stamp that is not after
// the last one fitted (a repeated or backward stamp, or a line passed over)
// is placed by the stamps around it.
void rebuildSegments(CComtradeFile &file, double unit)
{
    file.rateCount = 0;
    file.sampleRates.clear();
    file.segmentCounts.clear();
    const QVector<qint64> &stamps = file.timeStamps;
    const int n = stamps.size();
    if (n < 2)
        return;
    SegmentFit fit;
    fit.firstUs = fit.lastUs = firstSampleUs(stamps);
    // A stamp is good to its unit, and to the microsecond it was rounded to.
    const double jitterUs = 2.0 * std::max(unit, 1.0);
    for (int i = 1; i < n; ++i) {
        const double us = double(stamps[i]);
        if (!(us > fit.lastUs))
            continue;
        if (!fit.empty()) {
            const double mean = fit.meanStep();
            const double step = (us - fit.lastUs) / double(i - fit.last);
            const double slope = fit.slopeTo(i, us);
            const bool newRate = std::fabs(step - mean) > std::max(rateChangeShare * mean, jitterUs);
            if (newRate || !(slope >= fit.low && slope <= fit.high)) {
                appendSegment(file, fit, fit.last - fit.first);
                fit = fit.next();
            }
        }
        fit.take(i, us);
    }
    if (!fit.empty())
        appendSegment(file, fit, (n - 1) - fit.first);
}

} // namespace

bool CComtradeFile::ReadStampedDataFile()
{
    const qint64 count = stampedSampleCount;
    if (count < 1)
        return false;
    QFile data;
    // The file may fall short: what it lacks reads as invalid zeros.
    if (!SampleSeries::openDataFile(*this, data) || !SampleSeries::checkCount(*this, count))
        return false;

    SampleSeries series(*this, int(count));
    if (isAscii)
        readAscii(*this, data, series, int(count));
    else
        // The missing-value marker holds in every time-stamped file.
        series.readRecords(data, int(count), true, true);
    const double unit = SampleSeries::stampUnit(timeMult);
    toMicroseconds(timeStamps, unit);
    rebuildSegments(*this, unit);
    return true;
}
