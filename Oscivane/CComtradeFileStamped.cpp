// Data file (.DAT) reader for configurations without sampling rates: the
// file's own time stamps give the time base, and the sampling-rate segments
// are rebuilt from them.
#include "CComtradeFile.h"

#include "AsciiFieldScanner.h"
#include "DataLineReader.h"
#include "SampleSeries.h"

#include <QFile>

#include <algorithm>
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

qint64 stampDifference(qint64 current, qint64 previous)
{
    qint64 d = 0;
    if (__builtin_sub_overflow(current, previous, &d))
        return current > previous ? std::numeric_limits<qint64>::max()
                                  : std::numeric_limits<qint64>::min();
    return d;
}

// A new segment begins where the stamp difference changes. A difference of
// 0 or below (a repeated or backward stamp) opens none and leaves the
// current one in force: its rate would be infinite or negative.
void rebuildSegments(CComtradeFile &file)
{
    file.rateCount = 0;
    file.sampleRates.clear();
    file.segmentCounts.clear();
    const qint64 *stamps = file.timeStamps.constData();
    const int n = file.timeStamps.size();
    qint64 previousDiff = 0;
    int boundary = 0;
    for (int i = 1; i < n; ++i) {
        const qint64 d = stampDifference(stamps[i], stamps[i - 1]);
        if (d <= 0 || d == previousDiff)
            continue;
        file.sampleRates.append(1000000.0 / double(d));
        file.segmentCounts.append(0);
        ++file.rateCount;
        if (file.rateCount >= 2) {
            file.segmentCounts[file.rateCount - 2] = (i - 1) - boundary;
            boundary = i - 1;
        }
        previousDiff = d;
    }
    if (file.rateCount > 0)
        file.segmentCounts[file.rateCount - 1] = (n - 1) - boundary;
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
    rebuildSegments(*this);
    return true;
}
