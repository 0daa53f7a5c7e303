// Data file (.DAT) reader for configurations without sampling rates: the
// file's own time stamps give the time base, and the sampling-rate segments
// are rebuilt from them.
#include "CComtradeFile.h"

#include "AsciiFieldScanner.h"
#include "DataLineReader.h"
#include "DataRecordReader.h"
#include "SampleSeries.h"

#include <QFile>
#include <QtEndian>

#include <limits>

namespace {

// Values beyond these mark a missing ASCII value.
constexpr int asciiHighest = 99998;
constexpr int asciiLowest = -99999;
// The BINARY invalid marker (bytes 0x00 0x80).
constexpr qint16 binaryInvalid = -32768;

void readAscii(CComtradeFile &file, QFile &data, SampleSeries &series, int count)
{
    const int analog = file.analogCount;
    const int channels = analog + file.digitalCount;
    DataLineReader lines(data);
    AsciiFieldScanner scanner(channels + 2);
    qint64 *stamps = series.stamps();
    int i = 0;
    for (; i < count; ++i) {
        const char *begin = nullptr;
        const char *end = nullptr;
        const DataLineReader::Result got = lines.next(begin, end);
        if (got == DataLineReader::End)
            break;
        // A line passed over holds no sample: invalid zeros, stamp 0.
        if (got == DataLineReader::TooLong || scanner.scan(begin, end) < channels + 2) {
            series.markMissing(i, i + 1);
            continue;
        }
        stamps[i] = scanner.longValue(1);
        for (int k = 0; k < channels; ++k) {
            int v = scanner.intValue(k + 2);
            const bool valid = v <= asciiHighest && v >= asciiLowest;
            if (!valid)
                v = 0;
            if (k < analog) {
                series.analog(k)[i] = v;
                if (!valid)
                    series.setInvalid(k, i);
            } else {
                series.status(k - analog)[i] = char(v);
            }
        }
    }
    series.markMissing(i, count);
}

void decodeRecords(const uchar *records, qint64 count, int first, qint64 recordBytes,
                   int analog, int status, SampleSeries &series)
{
    qint64 *stamps = series.stamps();
    for (qint64 r = 0; r < count; ++r) {
        const uchar *record = records + r * recordBytes;
        const int i = first + int(r);
        stamps[i] = qFromLittleEndian<qint32>(record + 4);
        const uchar *values = record + 8;
        for (int c = 0; c < analog; ++c) {
            const qint16 v = qFromLittleEndian<qint16>(values + 2 * c);
            if (v == binaryInvalid)
                series.setInvalid(c, i); // the sample stays 0
            else
                series.analog(c)[i] = v;
        }
        const uchar *bits = values + 2 * analog;
        for (int d = 0; d < status; ++d)
            series.status(d)[i] = char((bits[d >> 3] >> (d & 7)) & 1);
    }
}

void readBinary(CComtradeFile &file, QFile &data, SampleSeries &series, int count)
{
    const qint64 recordBytes = SampleSeries::recordSize(file.analogCount, file.digitalCount);
    DataRecordReader records(data, recordBytes);
    int i = 0;
    while (i < count) {
        const uchar *chunk = nullptr;
        const qint64 n = records.next(count - i, chunk);
        if (n <= 0)
            break;
        decodeRecords(chunk, n, i, recordBytes, file.analogCount, file.digitalCount, series);
        i += int(n);
    }
    // Records the file does not hold: invalid zeros with stamp 0.
    series.markMissing(i, count);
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
    if (analogChannels.size() != analogCount || digitalChannels.size() != digitalCount)
        return false;

    QFile data(datPath);
    if (datPath.isEmpty() || !data.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        errorText = tr("Data File Open Failed") + datPath;
        return false;
    }
    const qint64 channels = qint64(analogCount) + digitalCount;
    const qint64 fileSamples =
        isAscii ? SampleSeries::asciiCapacity(data.size(), channels)
                : data.size() / SampleSeries::recordSize(analogCount, digitalCount);
    if (!SampleSeries::checkCount(*this, count, fileSamples, true))
        return false;

    SampleSeries series(*this, int(count));
    if (isAscii)
        readAscii(*this, data, series, int(count));
    else
        readBinary(*this, data, series, int(count));
    rebuildSegments(*this);
    return true;
}
