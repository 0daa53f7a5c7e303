// Data file (.DAT) reader for configurations with fixed sampling rates,
// ASCII and BINARY.
#include "CComtradeFile.h"

#include "AsciiFieldScanner.h"
#include "DataLineReader.h"
#include "DataRecordReader.h"
#include "SampleSeries.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Cumulative end sample numbers to per-segment counts. Numbers that go
// backwards would give a negative count: such a segment holds nothing.
void toSegmentCounts(CComtradeFile &file)
{
    const int segments = std::min(file.rateCount, file.segmentCounts.size());
    for (int k = segments - 1; k >= 1; --k) {
        const qint64 count = qint64(file.segmentCounts.at(k)) - file.segmentCounts.at(k - 1);
        file.segmentCounts[k] = qint32(std::max<qint64>(0, count));
    }
}

// A rate as a whole number of Hz, truncated; 0 where it cannot be one.
qint64 wholeRate(double rate)
{
    if (!std::isfinite(rate) || std::fabs(rate) >= 9.0e18)
        return 0;
    return qint64(rate);
}

// The rounded period of a rate in microseconds; 0 for a rate that has none.
double periodUs(double rate)
{
    if (!std::isfinite(rate) || rate <= 0.0)
        return 0.0;
    const double period = std::trunc(1000000.0 / rate + 0.5);
    return std::isfinite(period) ? period : 0.0;
}

// Microseconds as a stamp, held within range where a nonsense rate would
// leave it.
qint64 toStamp(double us)
{
    if (!(std::fabs(us) < 9.0e18))
        return std::isnan(us) ? 0 : (us > 0 ? Q_INT64_C(9000000000000000000)
                                             : -Q_INT64_C(9000000000000000000));
    return qint64(us);
}

// The time of every sample from the rates, in microseconds. The first
// segment runs one step longer, so later segments start one index late.
void fillStamps(const CComtradeFile &file, qint64 *stamps, qint64 total)
{
    const int segments = std::min({file.rateCount, file.segmentCounts.size(),
                                   file.sampleRates.size()});
    qint64 j = 0;
    double base = 0.0;
    for (int k = 0; k < segments; ++k) {
        const qint64 rate = wholeRate(file.sampleRates.at(k));
        const qint64 steps = std::max<qint64>(0, file.segmentCounts.at(k)) + (k == 0 ? 1 : 0);
        if (k > 0) {
            base += file.cumulativeEndSamp ? periodUs(file.sampleRates.at(k - 1))
                                           : periodUs(double(rate));
        }
        if (rate > 0) {
            for (qint64 m = 0; m < steps && j < total; ++m)
                stamps[j++] = toStamp(base + double(m * 1000000 / rate));
        }
        if (j > 0)
            base = double(stamps[j - 1]);
    }
}

bool readAscii(CComtradeFile &file, QFile &data, SampleSeries &series, int total)
{
    const int channels = file.analogCount + file.digitalCount;
    const int fields = channels + 2;
    const int block = SampleSeries::rowsPerBlock(4 * qint64(channels));
    std::vector<qint32> rows(size_t(block) * size_t(channels));
    DataLineReader lines(data);
    AsciiFieldScanner scanner(fields);
    for (int first = 0; first < total; first += block) {
        const int n = std::min(block, total - first);
        qint32 *row = rows.data();
        for (int r = 0; r < n; ++r, row += channels) {
            const char *begin = nullptr;
            const char *end = nullptr;
            if (lines.next(begin, end) != DataLineReader::Line
                || scanner.scan(begin, end) != fields) {
                file.errorText = QStringLiteral("数据文件 %1 行格式不正确").arg(first + r + 1);
                return false;
            }
            series.takeAsciiRow(scanner, row, first + r);
        }
        series.storeRows(rows.data(), n, first);
    }
    return true;
}

bool readBinary(CComtradeFile &file, QFile &data, SampleSeries &series, int total)
{
    const qint64 recordBytes = SampleSeries::recordSize(file.analogCount, file.digitalCount);
    DataRecordReader records(data, recordBytes);
    int s = 0;
    while (s < total) {
        const uchar *chunk = nullptr;
        const qint64 n = records.next(total - s, chunk);
        if (n <= 0)
            break;
        series.storeRecords(chunk, n, s, recordBytes);
        s += int(n);
    }
    // A short file: what it does not hold is invalid, not a repeated record.
    series.markMissing(s, total);
    return true;
}

} // namespace

bool CComtradeFile::ReadDataFile()
{
    if (cumulativeEndSamp)
        toSegmentCounts(*this);
    const qint64 total = totalDotCount();
    const qint64 channels = qint64(analogCount) + digitalCount;
    if (total <= 0 || channels <= 0)
        return false;
    if (analogChannels.size() != analogCount || digitalChannels.size() != digitalCount)
        return false;

    QFile data(datPath);
    if (datPath.isEmpty() || !data.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        errorText = tr("Data File Open Failed") + datPath;
        return false;
    }
    const qint64 fileSamples =
        isAscii ? SampleSeries::asciiCapacity(data.size(), channels)
                : data.size() / SampleSeries::recordSize(analogCount, digitalCount);
    if (!SampleSeries::checkCount(*this, total, fileSamples, !isAscii))
        return false;

    SampleSeries series(*this, int(total));
    fillStamps(*this, series.stamps(), total);
    return isAscii ? readAscii(*this, data, series, int(total))
                   : readBinary(*this, data, series, int(total));
}
