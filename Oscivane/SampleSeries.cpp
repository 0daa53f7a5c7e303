/*
 * Sizes, fills and finishes the per-sample arrays of a recording, and estimates how much memory
 * that takes. The constructor allocates the channels' containers and keeps raw pointers into them.
 * The binary path (readRecords, storeRecords) and the text path (takeAsciiRow, storeRows) write
 * through those pointers without bounds checks, markMissing covers what the data did not supply,
 * and the destructor hands over the summaries. Summaries advance along with the stores, so samples
 * have to arrive in ascending blocks.
 */
#include "SampleSeries.h"

#include "AsciiFieldScanner.h"
#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "DataRecordReader.h"
#include "SegmentExpansion.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A rate as a whole number of Hz, truncated; 0 where it cannot be one.
qint64 wholeRate(double rate)
{
    // Casting a double outside the 64-bit range is undefined, so such rates and NaN are turned
    // away first. 49.9 gives 49, and a rate below 1 such as 0.5 gives 0.
    if (!std::isfinite(rate) || std::fabs(rate) >= 9.0e18)
        return 0;
    return qint64(rate);
}

// The rounded period of a rate in microseconds; 0 for a rate that has none.
double periodUs(double rate)
{
    if (!std::isfinite(rate) || rate <= 0.0)
        return 0.0;
    // Adding 0.5 before truncating rounds: 60 Hz is 16666.67 us and gives 16667. A tiny rate can
    // make the quotient infinite, which the next line turns into 0.
    const double period = std::trunc(1000000.0 / rate + 0.5);
    return std::isfinite(period) ? period : 0.0;
}

// Microseconds as a stamp, held within range where a nonsense rate would
// leave it.
qint64 toStamp(double us)
{
    // The negated comparison is also true for NaN, which a plain >= test would let through to the
    // cast.
    if (!(std::fabs(us) < 9.0e18))
        return std::isnan(us) ? 0 : (us > 0 ? Q_INT64_C(9000000000000000000)
                                             : -Q_INT64_C(9000000000000000000));
    return qint64(us);
}

} // namespace

qint64 SampleSeries::seriesBytes(qint64 count, qint64 analogCount, qint64 digitalCount)
{
    // Per sample a 64-bit stamp, a 32-bit value per analog channel and a
    // state byte per status channel; per analog channel a validity bit.
    const qint64 n = std::max<qint64>(0, count);
    // With 1000 samples, 2 analog and 8 status channels this is 1000 * 24 bytes, plus for each
    // analog channel 125 bytes of validity bits and its summary.
    return n * (8 + 4 * analogCount + digitalCount)
           + analogCount * ((n + 7) / 8 + SampleSummary::bytesFor(n));
}

qint64 SampleSeries::phasorBytes(qint64 count, qint64 analogCount)
{
    return 4 * qint64(sizeof(double)) * std::max<qint64>(0, count) * std::max<qint64>(0, analogCount);
}

qint64 SampleSeries::mebibytes(qint64 bytes)
{
    const qint64 mebibyte = qint64(1) << 20;
    return (std::max<qint64>(0, bytes) + mebibyte - 1) / mebibyte;
}

qint64 SampleSeries::phasorPeakBytes(const CComtradeFile &file)
{
    const qint64 channels =
        std::max(0, std::min({file.analogCount, CComtradeFile::maxChannels, file.analogChannels.size()}));
    // A segment is analysed from an input of doubles into four result
    // arrays of doubles.
    qint64 largest = 0;
    for (int k = 0; k < file.segmentLimit(); ++k) {
        // Only the largest segment counts, since the estimate takes the work arrays to be held for
        // one segment at a time.
        if (IsAnalysedSegment(file.segmentCount(k), file.sampleRates.at(k)))
            largest = std::max<qint64>(largest, file.segmentCount(k));
    }
    return seriesBytes(file.timeStamps.size(), file.analogCount, file.digitalCount)
           + phasorBytes(file.totalDotCount(), channels) + 5 * qint64(sizeof(double)) * largest;
}

void SampleSeries::expandLowRate(CComtradeFile &file, Sizing &sizing)
{
    if (!CWaveToolEnv::Instance()->Extensive)
        return;
    sizing.step = Sizing::Expansion;
    // Noted before the call, so that the figure is already there for outOfMemoryText if the
    // expansion runs out of memory.
    sizing.bytes = std::max(seriesBytes(file.timeStamps.size(), file.analogCount, file.digitalCount),
                            ExpansionPeakBytes(file));
    file.ExpandLowRateSegments();
}

void SampleSeries::prepareDisplay(CComtradeFile &file, Sizing &sizing)
{
    sizing.step = Sizing::Preparation;
    sizing.bytes = CWaveToolEnv::Instance()->BaseCompute && !file.isTimeStamped
                       ? phasorPeakBytes(file)
                       : seriesBytes(file.timeStamps.size(), file.analogCount, file.digitalCount);
    file.PrepareDisplay();
}

QString SampleSeries::outOfMemoryText(const CComtradeFile &file, const Sizing &sizing)
{
    // While the samples are read the series of the configured samples are
    // sized; the count is known only once the reader has taken the rate
    // lines.
    const qint64 samples =
        file.isTimeStamped ? qint64(file.stampedSampleCount) : file.totalDotCount();
    const qint64 bytes = sizing.step == Sizing::Samples
                             ? seriesBytes(samples, file.analogCount, file.digitalCount)
                             : sizing.bytes;
    return CComtradeFile::tr("not enough memory to open %1: %2 MiB needed")
        .arg(file.datPath)
        .arg(mebibytes(bytes));
}

bool SampleSeries::checkCount(CComtradeFile &file, qint64 count)
{
    // Tested first, which also bounds count at 268435447 before seriesBytes multiplies it by the
    // channels.
    if (count > MaxSamples) {
        file.errorText = CComtradeFile::tr("Too many samples: the configuration gives %1, "
                                           "a recording holds at most %2")
                             .arg(count)
                             .arg(MaxSamples);
        return false;
    }
    const qint64 bytes = seriesBytes(count, file.analogCount, file.digitalCount);
    if (bytes <= MaxSeriesBytes)
        return true;
    file.errorText = CComtradeFile::tr("Too many samples: the configuration gives %1 samples of "
                                       "%2 channels, %3 MiB of series; a recording takes at "
                                       "most %4 MiB")
                         .arg(count)
                         .arg(qint64(file.analogCount) + file.digitalCount)
                         .arg(mebibytes(bytes))
                         .arg(mebibytes(MaxSeriesBytes));
    return false;
}

bool SampleSeries::openDataFile(CComtradeFile &file, QFile &data)
{
    if (file.analogChannels.size() != file.analogCount
        || file.digitalChannels.size() != file.digitalCount)
        return false;
    data.setFileName(file.datPath);
    if (file.datPath.isEmpty() || !data.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        file.errorText = CComtradeFile::tr("Data File Open Failed") + file.datPath;
        return false;
    }
    return true;
}

// Three samples at 1000 Hz followed by two at 500 Hz give 0, 1000, 2000, 3000 from the first
// segment, then 4000 with previousPeriod or 5000 without; total ends the run there, at five
// stamps.
void SampleSeries::fillRateStamps(const CComtradeFile &file, bool previousPeriod, qint64 *stamps,
                                  qint64 total)
{
    const int segments = file.segmentLimit();
    qint64 j = 0;
    double base = 0.0;
    for (int k = 0; k < segments; ++k) {
        const qint64 rate = wholeRate(file.sampleRates.at(k));
        const qint64 steps = qint64(file.segmentCount(k)) + (k == 0 ? 1 : 0);
        if (k > 0)
            base += previousPeriod ? periodUs(file.sampleRates.at(k - 1)) : periodUs(double(rate));
        if (rate > 0) {
            // Each offset is worked out from m rather than by adding periods, so rounding does not
            // build up: at 3 Hz the offsets are 0, 333333, 666666 and 1000000.
            for (qint64 m = 0; m < steps && j < total; ++m)
                stamps[j++] = toStamp(base + double(m * 1000000 / rate));
        }
        if (j > 0)
            base = double(stamps[j - 1]);
    }
}

double SampleSeries::stampUnit(double timeMult)
{
    return std::isfinite(timeMult) && timeMult > 0.0 ? timeMult : 1.0;
}

bool SampleSeries::hasMissingMarkers(const QString &revYear)
{
    bool ok = false;
    const int year = revYear.trimmed().toInt(&ok);
    return ok && year >= 1999;
}

qint64 SampleSeries::recordSize(int analogCount, int digitalCount)
{
    // Status bits fill whole 16-bit words: 6 analog and 17 status channels take 8 + 12 + 4 = 24
    // bytes.
    return 8 + 2 * qint64(analogCount) + 2 * ((qint64(digitalCount) + 15) / 16);
}

// An upper limit: with 2 channels the shortest line has 4 bytes, so 23 bytes can hold 6 lines, the
// last without its line feed.
qint64 SampleSeries::asciiCapacity(qint64 fileSize, qint64 channelCount)
{
    // A line needs channelCount + 1 commas and its line feed; the last line
    // may go without one.
    return (std::max<qint64>(0, fileSize) + 1) / (channelCount + 2);
}

SampleSeries::SampleSeries(CComtradeFile &file, int count)
{
    const int n = std::max(0, count);
    analogData.reserve(size_t(file.analogChannels.size()));
    validBits.reserve(size_t(file.analogChannels.size()));
    // The addresses of the list's elements and of their data are kept, so until this object is
    // gone the lists must not grow or shrink and the series must not be resized.
    for (AnalogChannel &channel : file.analogChannels) {
        // The old summary would keep the old samples alive.
        channel.summary = SampleSummary();
        channel.samples = QVector<qint32>(n); // zero-filled front to back
        channel.valid = QBitArray(n, true);
        analogChannels.push_back(&channel);
        summaries.emplace_back(n);
        analogData.push_back(channel.samples.data());
        validBits.push_back(&channel.valid);
    }
    statusData.reserve(size_t(file.digitalChannels.size()));
    for (DigitalChannel &channel : file.digitalChannels) {
        channel.states = QByteArray(n, '\0');
        statusData.push_back(channel.states.data());
    }
    file.timeStamps = QVector<qint64>(n);
    stampData = file.timeStamps.data();
    file.fullScales = QVector<double>(file.analogCount, 10.0);
}

// The recording and its channel lists must still exist here. The channels' summaries stay empty
// until this point, so nothing can rely on them while a read is going on.
SampleSeries::~SampleSeries()
{
    for (size_t c = 0; c < analogChannels.size(); ++c)
        analogChannels[c]->summary = summaries[c].finish(analogChannels[c]->samples);
}

int SampleSeries::rowsPerBlock(qint64 rowBytes)
{
    // Rows of 1000 bytes give 65 per block; rows of 24 bytes would give 2730 and are held to 1024,
    // rows of 8000 bytes would give 8 and are raised to 16.
    return int(std::clamp<qint64>(64 * 1024 / std::max<qint64>(1, rowBytes), 16, 1024));
}

namespace {

// The missing-value markers of the data files.
constexpr qint16 binaryMissing = -32768;
constexpr int asciiHighest = 99998;
constexpr int asciiLowest = -99999;

} // namespace

void SampleSeries::storeRecords(const uchar *records, qint64 count, int first,
                                qint64 recordBytes, bool missingMarker)
{
    // Channel by channel within blocks of records that stay in the cache:
    // writing every series at once, record by record, makes the stores of
    // many series compete for the same cache sets.
    const qint64 block = rowsPerBlock(recordBytes);
    const size_t analog = analogData.size();
    for (qint64 r0 = 0; r0 < count; r0 += block) {
        const int n = int(std::min(block, count - r0));
        const int s0 = first + int(r0);
        const uchar *values = records + r0 * recordBytes + 8;
        for (size_t c = 0; c < analog; ++c) {
            qint32 *out = analogData[c] + s0;
            const uchar *in = values + 2 * c;
            for (int r = 0; r < n; ++r, in += recordBytes) {
                const qint16 v = qFromLittleEndian<qint16>(in);
                if (missingMarker && v == binaryMissing) {
                    out[r] = 0;
                    // Bits are only cleared here, relying on the constructor having set them all;
                    // storing a good value over a missing sample does not make it valid again.
                    validBits[c]->clearBit(s0 + r);
                } else {
                    out[r] = v;
                }
            }
            // Comes after the block's values are in place, since the summary is built from the
            // stored samples up to s0 + n.
            summaries[c].advance(analogData[c], s0 + n);
        }
        const uchar *bits = values + 2 * analog;
        for (size_t d = 0; d < statusData.size(); ++d) {
            char *out = statusData[d] + s0;
            // Channel 10, for example, is bit 2 of byte 1.
            const uchar *in = bits + (d >> 3);
            const int shift = int(d & 7);
            for (int r = 0; r < n; ++r, in += recordBytes)
                out[r] = char((*in >> shift) & 1);
        }
    }
}

void SampleSeries::readRecords(QIODevice &data, int count, bool takeStamps, bool missingMarker)
{
    const qint64 recordBytes = recordSize(int(analogData.size()), int(statusData.size()));
    DataRecordReader records(data, recordBytes);
    const qint64 read = records.readAll(count, [&](const uchar *chunk, qint64 first, qint64 n) {
        if (takeStamps) {
            // Taken as a signed 32-bit number and only widened; the time multiplier is not applied
            // here.
            for (qint64 r = 0; r < n; ++r)
                stampData[first + r] = qFromLittleEndian<qint32>(chunk + r * recordBytes + 4);
        }
        storeRecords(chunk, n, int(first), recordBytes, missingMarker);
    });
    // If 600 of 1000 records were read, samples 600 to 999 become missing; their stamps keep the
    // value they had, as markMissing leaves stamps alone.
    markMissing(int(read), count);
}

void SampleSeries::takeAsciiRow(const AsciiFieldScanner &scanner, qint32 *row, int index,
                                bool missingMarkers)
{
    const qint64 highest = missingMarkers ? asciiHighest : std::numeric_limits<qint32>::max();
    const qint64 lowest = missingMarkers ? asciiLowest : std::numeric_limits<qint32>::min();
    const size_t channels = analogData.size() + statusData.size();
    for (size_t k = 0; k < channels; ++k) {
        // Fields 0 and 1 are the sample number and the time, so channel k is in field k + 2,
        // status channels following the analog ones.
        const int field = int(k) + 2;
        // Judged on the whole value: a count beyond int is out of range,
        // not a valid 0; text that is no number is no reading either.
        const qint64 v = scanner.longValue(field);
        // With markers, 99998 and -99999 are still readings while 99999 is missing.
        const bool valid = v <= highest && v >= lowest && scanner.isNumber(field);
        row[k] = valid ? qint32(v) : 0;
        if (!valid && k < analogData.size())
            validBits[k]->clearBit(index);
    }
}

void SampleSeries::storeRows(const qint32 *rows, int rowCount, int first)
{
    const size_t analog = analogData.size();
    const size_t width = analog + statusData.size();
    for (size_t c = 0; c < analog; ++c) {
        qint32 *out = analogData[c] + first;
        // Walks down one column of the row table: with 2 analog and 3 status channels the values
        // of analog channel 1 are at 1, 6, 11 and so on.
        const qint32 *in = rows + c;
        for (int r = 0; r < rowCount; ++r, in += width)
            out[r] = *in;
        summaries[c].advance(analogData[c], first + rowCount);
    }
    for (size_t d = 0; d < statusData.size(); ++d) {
        char *out = statusData[d] + first;
        const qint32 *in = rows + analog + d;
        for (int r = 0; r < rowCount; ++r, in += width)
            out[r] = char(*in);
    }
}

void SampleSeries::markMissing(int from, int to)
{
    if (from >= to)
        return;
    const size_t length = size_t(to - from);
    for (size_t c = 0; c < analogData.size(); ++c) {
        std::fill_n(analogData[c] + from, length, 0);
        validBits[c]->fill(false, from, to);
        // Blocks summarised earlier may reach past from, and their samples have just been zeroed,
        // so the summary is taken back to that point.
        summaries[c].rewind(from);
    }
    // States have no validity bit, so afterwards a missing state cannot be told from a real 0.
    for (char *states : statusData)
        std::memset(states + from, 0, length);
}
