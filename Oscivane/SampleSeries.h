#ifndef OSCIVANE_SAMPLESERIES_H
#define OSCIVANE_SAMPLESERIES_H

#include <QtGlobal>

#include <vector>

class AsciiFieldScanner;
class CComtradeFile;
class QBitArray;
class QFile;
class QIODevice;

// The per-sample series of a recording, sized once for a data file read and
// written through plain pointers, so that the readers decode straight into
// them without a container call per sample.
class SampleSeries
{
public:
    // The most samples a recording may have: the largest series of 64-bit
    // entries (time stamps) that a Qt container can hold.
    static constexpr qint64 MaxSamples = (qint64(0x7fffffff) - 64) / 8;
    // A data file may hold fewer samples than its configuration gives (the
    // rest read as invalid zeros), but the missing part is not allowed to
    // need more memory than this or than the part the file holds.
    static constexpr qint64 MissingBytesAllowed = 64 * 1024 * 1024;

    // Whether count samples may be sized for a data file that can hold at
    // most fileSamples complete ones. allowMissing: the reader fills what
    // the file lacks; otherwise the file must hold them all. On refusal the
    // recording's errorText says why.
    static bool checkCount(CComtradeFile &file, qint64 count, qint64 fileSamples,
                           bool allowMissing);

    // Opens the recording's data file (datPath) for count samples: false
    // without a message when the channel lists do not match the counts,
    // false with the reason in errorText when the file cannot be opened or
    // cannot back count samples (checkCount).
    static bool openDataFile(CComtradeFile &file, QFile &data, qint64 count, bool allowMissing);

    // The time of every sample from the rates, in microseconds from the
    // first sample, into stamps[0 .. total). The first segment runs one step
    // longer, so later segments start one index late. The gap before a
    // segment is the previous segment's period from its exact rate
    // (previousPeriod) or its own period from its whole-number rate.
    static void fillRateStamps(const CComtradeFile &file, bool previousPeriod, qint64 *stamps,
                               qint64 total);

    // Bytes of one BINARY record: number, time stamp, the analog values and
    // the status words.
    static qint64 recordSize(int analogCount, int digitalCount);
    // Most samples an ASCII file of the given size can hold, each line
    // having channelCount + 2 fields.
    static qint64 asciiCapacity(qint64 fileSize, qint64 channelCount);

    // Sizes every analog channel's samples (zeros) and validity bits (set),
    // every status channel's states (zeros) and the time stamps (zeros) to
    // count entries, and fullScales to one 10.0 per analog channel. The
    // channel lists must match analogCount and digitalCount, and must not
    // be copied while the pointers are in use.
    SampleSeries(CComtradeFile &file, int count);

    qint32 *analog(int channel) const { return analogData[size_t(channel)]; }
    char *status(int channel) const { return statusData[size_t(channel)]; }
    qint64 *stamps() const { return stampData; }

    // Samples per block when values are gathered row by row (a data line,
    // a record) and stored channel by channel: about 64 KiB of rows.
    static int rowsPerBlock(qint64 rowBytes);

    // BINARY records for the samples first .. first + count - 1, decoded
    // straight from the read buffer: analog values 16-bit two's complement
    // little-endian from offset 8, status channel d bit d mod 8 of byte
    // d / 8 of the status words (the bit order of GetBit). The value -32768
    // marks a missing analog value: stored 0 with its validity bit cleared.
    void storeRecords(const uchar *records, qint64 count, int first, qint64 recordBytes);

    // The BINARY records of the data file in order for the samples
    // 0 .. count - 1, with their time stamps (offset 4) when takeStamps;
    // what a short file does not hold is marked missing.
    void readRecords(QIODevice &data, int count, bool takeStamps);

    // The channel values of one scanned ASCII line (fields 2 onwards) as a
    // row for storeRows, for the sample at index. A value above 99998 or
    // below -99999, an empty field or text that is no number marks a
    // missing value: 0, with the validity bit of an analog channel cleared
    // (status channels have none).
    void takeAsciiRow(const AsciiFieldScanner &scanner, qint32 *row, int index);

    // Rows of channel values, one row of analogCount + digitalCount values
    // per sample, for the samples first .. first + rowCount - 1: analog
    // values as they are, status values by their low byte. Writing channel
    // by channel keeps each series a sequential run.
    void storeRows(const qint32 *rows, int rowCount, int first);

    // Samples [from, to) that the file does not hold: analog values 0 with
    // their validity bits cleared, states 0.
    void markMissing(int from, int to);

private:
    std::vector<qint32 *> analogData;
    std::vector<char *> statusData;
    std::vector<QBitArray *> validBits;
    qint64 *stampData = nullptr;
};

#endif
