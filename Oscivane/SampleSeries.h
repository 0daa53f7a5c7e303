#ifndef OSCIVANE_SAMPLESERIES_H
#define OSCIVANE_SAMPLESERIES_H

#include "SampleSummary.h"

#include <QtGlobal>

#include <vector>

struct AnalogChannel;
class AsciiFieldScanner;
class CComtradeFile;
class QBitArray;
class QFile;
class QIODevice;
class QString;

// The per-sample series of a recording, sized once for a data file read and
// written through plain pointers, so that the readers decode straight into
// them without a container call per sample.
class SampleSeries
{
public:
    // The most samples a recording may have: the largest series of 64-bit
    // entries (time stamps) that a Qt container can hold.
    static constexpr qint64 MaxSamples = (qint64(0x7fffffff) - 64) / 8;
    // The most an open may hold at its peak: all series of the recording
    // (samples, validity bits, states and time stamps) after the low-rate
    // expansion, and the phasor series of the display preparation. Judged
    // on what the configuration asks for, not on what the data file holds:
    // a recorder that stopped writing part way leaves a short file whose
    // samples are kept, while a configuration of a few lines cannot have
    // gigabytes sized. 4 GiB on 64-bit systems, 1 GiB where the address
    // space is 32-bit. Past it the series are not read, the expansion is not
    // made and the phasors are not computed.
    static constexpr qint64 MaxSeriesBytes =
        sizeof(void *) >= 8 ? qint64(4) << 30 : qint64(1) << 30;

    // Bytes the series of count samples take for the given channels, with
    // the summaries of the analog samples.
    static qint64 seriesBytes(qint64 count, qint64 analogCount, qint64 digitalCount);
    // Bytes the four phasor series (one double per sample each) of count
    // samples take for the given analog channels.
    static qint64 phasorBytes(qint64 count, qint64 analogCount);
    // Bytes in MiB, rounded up.
    static qint64 mebibytes(qint64 bytes);
    // What the display preparation holds at its peak when it computes the
    // phasors, in bytes: the recording's series, the four phasor series of
    // its analog channels and the arrays of the largest segment analysed.
    static qint64 phasorPeakBytes(const CComtradeFile &file);

    // The steps of an open that size series, and what the one under way may
    // hold at its peak, for the message when memory runs out in it.
    struct Sizing
    {
        enum Step { Samples, Expansion, Preparation };
        Step step = Samples;
        qint64 bytes = 0; // the expansion's or the preparation's peak
    };
    // The low-rate expansion when the settings ask for it, noted in sizing.
    static void expandLowRate(CComtradeFile &file, Sizing &sizing);
    // The display preparation, noted in sizing.
    static void prepareDisplay(CComtradeFile &file, Sizing &sizing);
    // The reason of an open that ran out of memory in the step of sizing:
    // the data file and the MiB the step needed.
    static QString outOfMemoryText(const CComtradeFile &file, const Sizing &sizing);

    // Whether count samples of the recording's channels may be sized: at
    // most MaxSamples and MaxSeriesBytes. On refusal the recording's
    // errorText says why.
    static bool checkCount(CComtradeFile &file, qint64 count);

    // Opens the recording's data file (datPath): false without a message
    // when the channel lists do not match the counts, false with the reason
    // in errorText when the file cannot be opened.
    static bool openDataFile(CComtradeFile &file, QFile &data);

    // The time of every sample from the rates, in microseconds from the
    // first sample, into stamps[0 .. total). The first segment runs one step
    // longer, so later segments start one index late. The gap before a
    // segment is the previous segment's period from its exact rate
    // (previousPeriod) or its own period from its whole-number rate.
    static void fillRateStamps(const CComtradeFile &file, bool previousPeriod, qint64 *stamps,
                               qint64 total);

    // Whether the data file of this revision year marks missing values:
    // 0x8000 in BINARY, a count beyond -99999 .. 99998 in ASCII. The markers
    // came with the 1999 revision of the format; in a file without a year,
    // or of 1991, 0x8000 is the sample -32768 and the six-character ASCII
    // counts run past 99999.
    static bool hasMissingMarkers(const QString &revYear);

    // Microseconds one time stamp of a data file stands for: the time
    // multiplier where it is a positive number, else 1.
    static double stampUnit(double timeMult);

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
    // Gives every analog channel the summary of its samples as they are
    // now: the blocks stored in order by storeRecords and storeRows were
    // summarised as they were stored.
    ~SampleSeries();
    SampleSeries(const SampleSeries &) = delete;
    SampleSeries &operator=(const SampleSeries &) = delete;

    qint32 *analog(int channel) const { return analogData[size_t(channel)]; }
    char *status(int channel) const { return statusData[size_t(channel)]; }
    qint64 *stamps() const { return stampData; }

    // Samples per block when values are gathered row by row (a data line,
    // a record) and stored channel by channel: about 64 KiB of rows.
    static int rowsPerBlock(qint64 rowBytes);

    // BINARY records for the samples first .. first + count - 1, decoded
    // straight from the read buffer: analog values 16-bit two's complement
    // little-endian from offset 8, status channel d bit d mod 8 of byte
    // d / 8 of the status words (the bit order of GetBit). With
    // missingMarker the value -32768 marks a missing analog value: stored 0
    // with its validity bit cleared; without, it is a sample like any other.
    void storeRecords(const uchar *records, qint64 count, int first, qint64 recordBytes,
                      bool missingMarker);

    // The BINARY records of the data file in order for the samples
    // 0 .. count - 1, with their time stamps (offset 4) when takeStamps;
    // what a short file does not hold is marked missing. missingMarker as
    // for storeRecords.
    void readRecords(QIODevice &data, int count, bool takeStamps, bool missingMarker);

    // The channel values of one scanned ASCII line (fields 2 onwards) as a
    // row for storeRows, for the sample at index. An empty field, text that
    // is no number, a count beyond 32 bits and, with missingMarkers, a value
    // above 99998 or below -99999 mark a missing value: 0, with the validity
    // bit of an analog channel cleared (status channels have none).
    void takeAsciiRow(const AsciiFieldScanner &scanner, qint32 *row, int index,
                      bool missingMarkers);

    // Rows of channel values, one row of analogCount + digitalCount values
    // per sample, for the samples first .. first + rowCount - 1: analog
    // values as they are, status values by their low byte. Writing channel
    // by channel keeps each series a sequential run.
    void storeRows(const qint32 *rows, int rowCount, int first);

    // Samples [from, to) that the file does not hold: analog values 0 with
    // their validity bits cleared, states 0.
    void markMissing(int from, int to);

private:
    std::vector<AnalogChannel *> analogChannels;
    std::vector<SampleSummary::Builder> summaries;
    std::vector<qint32 *> analogData;
    std::vector<char *> statusData;
    std::vector<QBitArray *> validBits;
    qint64 *stampData = nullptr;
};

#endif
