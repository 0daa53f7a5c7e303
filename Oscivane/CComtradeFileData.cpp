// Data file (.DAT) reader for configurations with fixed sampling rates,
// ASCII and BINARY.
#include "CComtradeFile.h"

#include "AsciiFieldScanner.h"
#include "DataLineReader.h"
#include "SampleSeries.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Cumulative end sample numbers of the first segments to per-segment
// counts. Numbers that go backwards would give a negative count: such a
// segment holds nothing.
void toSegmentCounts(QVector<qint32> &counts, int segments)
{
    for (int k = segments - 1; k >= 1; --k) {
        const qint64 count = qint64(counts.at(k)) - counts.at(k - 1);
        counts[k] = qint32(std::max<qint64>(0, count));
    }
}

int segmentsOf(const CComtradeFile &file)
{
    return std::min(file.rateCount, file.segmentCounts.size());
}

qint64 countsTotal(const QVector<qint32> &counts, int segments)
{
    qint64 total = 0;
    for (int k = 0; k < segments; ++k)
        total += counts.at(k);
    return total;
}

// Records the data file holds: whole BINARY records, or ASCII lines. -1
// when it cannot be read.
qint64 heldRecords(const CComtradeFile &file)
{
    QFile data(file.datPath);
    if (file.datPath.isEmpty() || !data.open(QIODevice::ReadOnly))
        return -1;
    if (!file.isAscii)
        return data.size() / SampleSeries::recordSize(file.analogCount, file.digitalCount);
    DataLineReader lines(data);
    const char *begin = nullptr;
    const char *end = nullptr;
    qint64 count = 0;
    while (lines.next(begin, end) != DataLineReader::End)
        ++count;
    return count;
}

// Whether rate lines taken for end sample numbers are rather counts. Only a
// last pair of equal numbers after rising ones leaves that open: recorders
// repeat the last end sample for unused rate lines, while counts of equal
// segments look the same (300, 500, 500). The data file settles it: the
// reading whose total lies nearer to the records it holds; end sample
// numbers where both lie as near.
bool ratherCounts(const CComtradeFile &file)
{
    const int segments = segmentsOf(file);
    if (segments < 2 || file.segmentCounts.at(segments - 1) != file.segmentCounts.at(segments - 2))
        return false;
    const qint64 held = heldRecords(file);
    if (held < 0)
        return false;
    QVector<qint32> ends = file.segmentCounts;
    toSegmentCounts(ends, segments);
    const qint64 asEnds = countsTotal(ends, segments);
    const qint64 asCounts = countsTotal(file.segmentCounts, segments);
    return std::llabs(held - asCounts) < std::llabs(held - asEnds);
}

QString lineFormatText(qint64 line)
{
    return QStringLiteral("数据文件 %1 行格式不正确").arg(line);
}

// A line of exactly fields fields: anything else (also a missing or an
// over-long line) fails the read.
bool goodLine(DataLineReader &lines, AsciiFieldScanner &scanner, int fields)
{
    const char *begin = nullptr;
    const char *end = nullptr;
    return lines.next(begin, end) == DataLineReader::Line && scanner.scan(begin, end) == fields;
}

// The number of the first of total lines that would fail the read, or 0;
// reads the lines without storing anything.
qint64 firstBadLine(QFile &data, int fields, qint64 total)
{
    DataLineReader lines(data);
    AsciiFieldScanner scanner(1);
    for (qint64 line = 1; line <= total; ++line) {
        if (!goodLine(lines, scanner, fields))
            return line;
    }
    return 0;
}

bool readAscii(CComtradeFile &file, QFile &data, SampleSeries &series, int total)
{
    const int channels = file.analogCount + file.digitalCount;
    const int fields = channels + 2;
    const int block = SampleSeries::rowsPerBlock(4 * qint64(channels));
    std::vector<qint32> rows(size_t(block) * size_t(channels));
    DataLineReader lines(data);
    AsciiFieldScanner scanner(fields);
    const bool markers = SampleSeries::hasMissingMarkers(file.revYear);
    for (int first = 0; first < total; first += block) {
        const int n = std::min(block, total - first);
        qint32 *row = rows.data();
        for (int r = 0; r < n; ++r, row += channels) {
            if (!goodLine(lines, scanner, fields)) {
                file.errorText = lineFormatText(first + r + 1);
                return false;
            }
            series.takeAsciiRow(scanner, row, first + r, markers);
        }
        series.storeRows(rows.data(), n, first);
    }
    return true;
}

} // namespace

bool CComtradeFile::ReadDataFile()
{
    if (cumulativeEndSamp && ratherCounts(*this))
        cumulativeEndSamp = false;
    if (cumulativeEndSamp)
        toSegmentCounts(segmentCounts, segmentsOf(*this));
    const qint64 total = totalDotCount();
    const qint64 channels = qint64(analogCount) + digitalCount;
    if (total <= 0 || channels <= 0)
        return false;
    QFile data;
    if (!SampleSeries::openDataFile(*this, data))
        return false;
    // An ASCII file too small for every line fails at its first bad or
    // missing line; that line is named without sizing anything for it.
    if (isAscii && total > SampleSeries::asciiCapacity(data.size(), channels)) {
        errorText = lineFormatText(firstBadLine(data, int(channels) + 2, total));
        return false;
    }
    // A BINARY file may fall short: what it lacks reads as invalid zeros.
    if (!SampleSeries::checkCount(*this, total))
        return false;

    SampleSeries series(*this, int(total));
    // The gap before a segment is its own period whether the end samples
    // were cumulative or not: the first segment's extra step already stands
    // for the previous period, and a second one would put the first two
    // samples of a segment one period of the segment before apart (behind
    // the cursor times, and a cycle short in a low-rate expansion).
    SampleSeries::fillRateStamps(*this, false, series.stamps(), total);
    if (isAscii)
        return readAscii(*this, data, series, int(total));
    series.readRecords(data, int(total), false, SampleSeries::hasMissingMarkers(revYear));
    return true;
}
