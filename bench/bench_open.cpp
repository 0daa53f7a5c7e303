// Times CComtradeFile::Open on synthetic recordings it writes itself (1999
// layout, 64 analog + 64 status channels, 50 Hz three-phase sines with a
// fault step) and compares it, in the same run, with a plain read-and-decode
// of the same file into per-channel arrays:
//   BINARY, 10 kHz, 1,000,000 samples (144 MB)    target: open <= 1.5 x plain
//   ASCII,  10 kHz,   200,000 samples             target: open <= 2 x plain
//   BINARY,  1 kHz, 1,000,000 samples, BaseCompute on: >= 20 M channel-samples/s
// each with BaseCompute off and on, with the peak memory of every open
// (target: at most the decoded samples + 25 %, BaseCompute off) and the
// time of each step of the open.
//
// Then it opens recordings whose low-rate expansion or phasors would take
// more than the budget of an open (a few lines of configuration asking for
// tens of GB) and reports their time and peak memory: target open <= 1 s
// (3 s for the one that sizes 820 MB of stored series) at a peak of at most
// the stored series + 25 %.
//
//   bench_open [binary-samples] [ascii-samples] [directory]
//
// The files go to a fresh directory below /tmp (or below the given one) and
// are removed at the end.

#include "CComtradeFile.h"
#include "CMessageSeam.h"
#include "CWaveToolEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int analogChannels = 64;
const int statusChannels = 64;
// One binary record is 4 bytes of number, 4 of time stamp, 2 per analog channel, and the status
// bits packed 16 to a word with the last word rounded up: 8 + 128 + 2 * (79 / 16) = 144 bytes. The
// writer and the plain decoder both depend on this size.
const int recordBytes = 8 + 2 * analogChannels + 2 * ((statusChannels + 15) / 16);

// Sends each text to stderr instead of opening a box, which would wait for a click and be counted
// in the timed open. Title and parent widget are dropped.
class SilentSeam : public CMessageSeam
{
public:
    void information(QWidget *, const QString &, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void warning(QWidget *, const QString &, const QString &text) override
    {
        std::fprintf(stderr, "warning: %s\n", qPrintable(text));
    }
    void informationOnTop(const QString &title, const QString &text) override
    {
        information(nullptr, title, text);
    }
    void warningOnTop(const QString &title, const QString &text) override
    {
        warning(nullptr, title, text);
    }
};

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double timeIt(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return seconds(std::chrono::steady_clock::now() - start);
}

// kB figures of /proc/self/status.
long statusKb(const char *key)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, keyLength) == 0) {
            value = std::atol(line + keyLength + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// Resets the peak resident size to the current one (Linux clear_refs 5).
bool resetPeak()
{
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    // fputs may only fill the stdio buffer, so a refused write can show up as late as fclose. The
    // close stands first in the expression so that it also happens when fputs failed.
    return std::fclose(f) == 0 && ok;
}

// --- Synthetic recording ---------------------------------------------------

struct Recording
{
    QString name;
    bool ascii;
    // For a recording that is written, this must be a multiple of 50 that divides 1,000,000, since
    // samples per cycle (rate / 50) and the period in microseconds are integer divisions: 10000
    // gives 200 and 100, 1000 gives 20 and 1000. The rate also selects the targets benchRecording
    // checks.
    int rate;
    int samples;
};

// Raw count of analog channel c at sample i: voltages (channels 0 .. 31) of
// 20000 counts, currents of 2000; from 60 % of the recording on, phase A
// (c % 3 == 0) is faulted: its voltage drops to 6000 and its current jumps to
// 15000.
int analogValue(int c, int i, int samples, const std::vector<double> &sineTable, int perCycle)
{
    const bool voltage = c < analogChannels / 2;
    const bool faulted = i >= samples * 6 / 10 && c % 3 == 0;
    const double amplitude = voltage ? (faulted ? 6000 : 20000) : (faulted ? 15000 : 2000);
    // An offset into the sine table: a third of a cycle per phase, plus one entry per group of
    // three channels so that channels of one phase differ. At 200 samples per cycle channel 1 gets
    // 66 and channel 4 gets 66 + 1 = 67; the modulo below wraps the sum.
    const int shift = (c % 3) * perCycle / 3 + c / 3; // phases 120 degrees apart
    return int(std::lround(amplitude * sineTable[size_t((i + shift) % perCycle)]));
}

// Status channel d: every eighth channel picks up at the fault for a tenth
// of the recording.
int statusValue(int d, int i, int samples)
{
    const int fault = samples * 6 / 10;
    return (d % 8 == 0 && i >= fault && i < fault + samples / 10) ? 1 : 0;
}

// Builds the configuration in the line order of the 1999 layout: station, channel counts, analog
// channels, status channels, line frequency, rates, start and trigger time, data type, time
// factor. Readers take the lines by position, so none may be moved or left out.
QByteArray configText(const Recording &r)
{
    QByteArray text;
    text += "Bench Station,1,1999\n";
    text += QByteArray::number(analogChannels + statusChannels) + ","
            + QByteArray::number(analogChannels) + "A," + QByteArray::number(statusChannels) + "D\n";
    for (int c = 0; c < analogChannels; ++c) {
        const bool voltage = c < analogChannels / 2;
        const char phase = char('A' + c % 3);
        // Channel 0 becomes 1,UA1,A,Bay1,kV,0.01,0,0,-32767,32767,220,0.1,S; with the factor 0.01
        // its 20000 counts stand for 200 kV. Channel 32 is the first current, IC11, where 2000
        // counts at 0.1 are 200 A.
        text += QByteArray::number(c + 1) + "," + (voltage ? "U" : "I") + phase
                + QByteArray::number(c / 3 + 1) + "," + phase + ",Bay" + QByteArray::number(c / 3 + 1)
                + "," + (voltage ? "kV,0.01" : "A,0.1") + ",0,0,-32767,32767,"
                + (voltage ? "220,0.1" : "1200,1") + ",S\n";
    }
    for (int d = 0; d < statusChannels; ++d)
        text += QByteArray::number(d + 1) + ",Relay" + QByteArray::number(d + 1) + ",,Bay"
                + QByteArray::number(d / 3 + 1) + ",0\n";
    text += "50\n1\n" + QByteArray::number(r.rate) + "," + QByteArray::number(r.samples) + "\n";
    text += "01/01/2024,10:00:00.000000\n01/01/2024,10:00:00.600000\n";
    text += r.ascii ? "ASCII\n1\n" : "BINARY\n1\n";
    return text;
}

bool writeRecording(const QString &dir, const Recording &r)
{
    QFile cfg(dir + "/" + r.name + ".cfg");
    if (!cfg.open(QIODevice::WriteOnly) || cfg.write(configText(r)) < 0)
        return false;
    QFile dat(dir + "/" + r.name + ".dat");
    if (!dat.open(QIODevice::WriteOnly))
        return false;
    const int perCycle = r.rate / 50;
    std::vector<double> sineTable(static_cast<size_t>(perCycle), 0.0);
    for (int k = 0; k < perCycle; ++k)
        sineTable[size_t(k)] = std::sin(2 * M_PI * k / perCycle);
    const qint64 periodUs = 1000000 / r.rate;
    QByteArray block;
    block.reserve(8 << 20);
    for (int i = 0; i < r.samples; ++i) {
        if (r.ascii) {
            block += QByteArray::number(i + 1) + "," + QByteArray::number(qint64(i) * periodUs);
            for (int c = 0; c < analogChannels; ++c)
                block += "," + QByteArray::number(analogValue(c, i, r.samples, sineTable, perCycle));
            for (int d = 0; d < statusChannels; ++d)
                block += statusValue(d, i, r.samples) ? ",1" : ",0";
            block += "\n";
        } else {
            char record[recordBytes] = {};
            const quint32 number = quint32(i + 1);
            // The product is taken in 64 bits because at 1 kHz an int would overflow from sample
            // 2,147,484 on.
            const quint32 stamp = quint32(qint64(i) * periodUs);
            std::memcpy(record, &number, 4); // little-endian machine
            std::memcpy(record + 4, &stamp, 4);
            for (int c = 0; c < analogChannels; ++c) {
                const qint16 v = qint16(analogValue(c, i, r.samples, sineTable, perCycle));
                std::memcpy(record + 8 + 2 * c, &v, 2);
            }
            for (int d = 0; d < statusChannels; ++d) {
                // Status d goes to bit d % 8 of byte d / 8, which on disk equals little-endian
                // 16-bit words filled from the lowest bit. Channel 40 lands in bit 0 of byte 8 +
                // 128 + 5 = 141. Clear bits rely on the record having been zeroed above.
                if (statusValue(d, i, r.samples))
                    record[8 + 2 * analogChannels + d / 8] |= char(1 << (d % 8));
            }
            block.append(record, recordBytes);
        }
        // Written out past 7 MB, so that the 144 MB of a million binary records never sit in
        // memory at once. The remainder goes out after the loop, where an empty block also counts
        // as success.
        if (block.size() > (7 << 20)) {
            if (dat.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return dat.write(block) == block.size();
}

// --- The bound: plain read-and-decode into per-channel arrays ------------

struct Decoded
{
    std::vector<std::vector<qint32>> analog;
    std::vector<std::vector<char>> status;
    long long checksum = 0;
};

// Gives every array its full length, so the decoders can store by index. Each decoder calls it
// itself, which puts allocation and zeroing inside the timed plain read.
void sizeDecoded(Decoded &out, int samples)
{
    out.analog.assign(analogChannels, std::vector<qint32>(size_t(samples)));
    out.status.assign(statusChannels, std::vector<char>(size_t(samples)));
}

bool plainBinary(const QString &path, int samples, Decoded &out)
{
    sizeDecoded(out, samples);
    FILE *f = std::fopen(qPrintable(path), "rb");
    if (!f)
        return false;
    // Whole records only: 4 MB / 144 gives 29,127 records, so none is split between two reads.
    const size_t perBlock = (4 << 20) / recordBytes;
    std::vector<unsigned char> buffer(perBlock * recordBytes);
    int s = 0;
    while (s < samples) {
        const size_t want = std::min<size_t>(perBlock, size_t(samples - s));
        // fread counts in records here, so a truncated last record is not included. 0 means end of
        // file or an error, and the comparison of s with samples at the end turns either into
        // false.
        const size_t got = std::fread(buffer.data(), recordBytes, want, f);
        if (got == 0)
            break;
        for (size_t r = 0; r < got; ++r, ++s) {
            const unsigned char *rec = buffer.data() + r * recordBytes + 8;
            // The low byte comes first, and the cast to 16 bits restores the sign: the bytes FE FF
            // give 65534 and then -2.
            for (int c = 0; c < analogChannels; ++c)
                out.analog[size_t(c)][size_t(s)] = qint16(rec[2 * c] | (rec[2 * c + 1] << 8));
            const unsigned char *bits = rec + 2 * analogChannels;
            for (int d = 0; d < statusChannels; ++d)
                out.status[size_t(d)][size_t(s)] = char((bits[d >> 3] >> (d & 7)) & 1);
        }
    }
    std::fclose(f);
    out.checksum = out.analog[0][size_t(samples / 2)] + s;
    return s == samples;
}

// Parses the digits by hand and does not check the syntax: characters other than digits, minus,
// comma and newline are skipped. It relies on writeRecording ending every line, the last one
// included, with a newline.
bool plainAscii(const QString &path, int samples, Decoded &out)
{
    sizeDecoded(out, samples);
    FILE *f = std::fopen(qPrintable(path), "rb");
    if (!f)
        return false;
    std::vector<char> buffer(4 << 20);
    size_t held = 0;
    int s = 0;
    bool end = false;
    while (s < samples && !end) {
        // Appends behind the held bytes of a line that the previous read cut off. A line must be
        // shorter than the 4 MB buffer: with no room left the read would return 0 and end the
        // loop.
        const size_t got = std::fread(buffer.data() + held, 1, buffer.size() - held, f);
        end = got == 0;
        held += got;
        size_t pos = 0;
        while (s < samples) {
            const char *line = buffer.data() + pos;
            const char *stop = static_cast<const char *>(std::memchr(line, '\n', held - pos));
            if (!stop)
                break;
            int field = 0;
            long value = 0;
            bool negative = false;
            // The walk includes the newline because it closes the last field just as a comma
            // closes the others.
            for (const char *p = line; p <= stop; ++p) {
                if (*p == ',' || p == stop) {
                    const long v = negative ? -value : value;
                    // Fields 2 to 65 are the analog values and 66 to 129 the status values. Fields
                    // 0 and 1, the number and the stamp, are parsed but dropped.
                    if (field >= 2 && field < 2 + analogChannels)
                        out.analog[size_t(field - 2)][size_t(s)] = qint32(v);
                    else if (field >= 2 + analogChannels && field < 2 + analogChannels + statusChannels)
                        out.status[size_t(field - 2 - analogChannels)][size_t(s)] = char(v);
                    ++field;
                    value = 0;
                    negative = false;
                } else if (*p == '-') {
                    negative = true;
                } else if (*p >= '0' && *p <= '9') {
                    value = value * 10 + (*p - '0');
                }
            }
            ++s;
            pos = size_t(stop - buffer.data()) + 1;
        }
        std::memmove(buffer.data(), buffer.data() + pos, held - pos);
        held -= pos;
    }
    std::fclose(f);
    out.checksum = out.analog[0][size_t(samples / 2)] + s;
    return s == samples;
}

// --- Open and its steps ----------------------------------------------------

struct OpenFigures
{
    double seconds = 1e30;
    double peakMb = 0;
    bool ok = false;
};

// Opens the recording the given number of times, each in a fresh object released before the next
// run. Keeps the shortest time and the highest peak, which may come from different runs. On
// failure it returns at once with ok false, so callers must check ok before using the other
// figures.
OpenFigures timeOpen(const QString &dir, const Recording &r, int runs)
{
    OpenFigures best;
    for (int run = 0; run < runs; ++run) {
        // The peak is reported as growth over this resident size. Without the reset that follows,
        // the peak of an earlier, larger open would be counted here. The file object is created
        // after both, so its own memory belongs to the figure.
        const long before = statusKb("VmRSS:");
        resetPeak();
        auto file = std::make_unique<CComtradeFile>();
        const double t = timeIt([&] { best.ok = file->Open(dir + "/", r.name + ".dat"); });
        const long peak = statusKb("VmHWM:");
        if (!best.ok) {
            std::fprintf(stderr, "open failed: %s\n", qPrintable(file->errorText));
            return best;
        }
        best.seconds = std::min(best.seconds, t);
        best.peakMb = std::max(best.peakMb, (peak - before) / 1024.0);
    }
    return best;
}

// The open's steps one by one, for the report of where the time goes.
void printSteps(const QString &dir, const Recording &r)
{
    // This first Open serves to fill in the two paths. They are copied before Reset and set again
    // after it, so that the steps have them whatever Reset clears. Configuration must come before
    // data, whose layout it describes.
    auto file = std::make_unique<CComtradeFile>();
    if (!file->Open(dir + "/", r.name + ".dat"))
        return;
    const QString cfg = file->cfgPath;
    const QString dat = file->datPath;
    file->Reset();
    file->cfgPath = cfg;
    file->datPath = dat;
    // Each step is timed once, so the three need not add up to the best open reported above them.
    const double config = timeIt([&] { file->ReadConfigFile(); });
    const double data = timeIt([&] { file->ReadDataFile(); });
    const double prepare = timeIt([&] { file->PrepareDisplay(); });
    std::printf("    steps: configuration %.3f s, data %.3f s, preparation %.3f s\n", config, data,
                prepare);
}

double decodedMb(const Recording &r)
{
    // Samples and validity bits of the analog channels, state bytes, stamps.
    const double perSample = analogChannels * 4.0 + analogChannels / 8.0 + statusChannels + 8.0;
    // 256 + 8 + 64 + 8 = 336 bytes per sample, so 1,000,000 samples make about 320 MB and the
    // limit of 125 % is about 400 MB.
    return r.samples * perSample / (1024.0 * 1024.0);
}

// Prints the verdict and hands it back for collecting with &=, which still makes the call after an
// earlier miss, so a missed target does not suppress later lines.
bool report(const char *what, bool met)
{
    std::printf("    target %-46s %s\n", what, met ? "met" : "MISSED");
    return met;
}

bool benchRecording(const QString &dir, const Recording &r, int runs)
{
    const QString dat = dir + "/" + r.name + ".dat";
    const double mb = QFile(dat).size() / (1024.0 * 1024.0);
    const double channelSamples = double(r.samples) * (analogChannels + statusChannels);
    std::printf("\n%s: %s, %d Hz, %d samples, %.1f MB\n", qPrintable(r.name),
                r.ascii ? "ASCII" : "BINARY", r.rate, r.samples, mb);

    double plain = 1e30;
    for (int run = 0; run < runs; ++run) {
        // Created outside the timed call, so freeing the arrays is not counted, while sizing them
        // is.
        Decoded decoded;
        plain = std::min(plain, timeIt([&] {
                             if (!(r.ascii ? plainAscii(dat, r.samples, decoded)
                                           : plainBinary(dat, r.samples, decoded)))
                                 std::fprintf(stderr, "plain decode failed\n");
                         }));
    }
    std::printf("  plain read-and-decode: %.3f s, %.0f MB/s\n", plain, mb / plain);

    bool met = true;
    double offSeconds = 0;
    // Off must come first: the pass with BaseCompute on subtracts offSeconds to get the cost of
    // the phasors. That pass is a single open, set against the best of several without phasors.
    for (bool compute : {false, true}) {
        CWaveToolEnv::Instance()->BaseCompute = compute;
        const OpenFigures open = timeOpen(dir, r, compute ? 1 : runs);
        if (!open.ok)
            return false;
        std::printf("  Open, BaseCompute %s: %.3f s (%.2f x plain), %.0f MB/s, %.1f M "
                    "channel-samples/s, peak +%.0f MB (decoded samples %.0f MB)\n",
                    compute ? "on " : "off", open.seconds, open.seconds / plain, mb / open.seconds,
                    channelSamples / open.seconds / 1e6, open.peakMb, decodedMb(r));
        if (!compute) {
            offSeconds = open.seconds;
            printSteps(dir, r);
            if (r.rate == 10000) {
                const double factor = r.ascii ? 2.0 : 1.5;
                // The factor appears both as a number and in the printed text, so the two must be
                // changed together.
                met &= report(r.ascii ? "open <= 2 x plain" : "open <= 1.5 x plain",
                              open.seconds <= factor * plain);
                met &= report("peak <= decoded samples + 25 %", open.peakMb <= 1.25 * decodedMb(r));
            }
        } else {
            const double analog = double(r.samples) * analogChannels;
            const double phasorSeconds = open.seconds - offSeconds;
            std::printf("    phasor pass: %.3f s, %.1f M analog channel-samples/s\n", phasorSeconds,
                        analog / phasorSeconds / 1e6);
            // The 1 kHz recording has 128 million channel-samples at the default size, so the
            // target allows an open of 6.4 s.
            if (r.rate == 1000)
                met &= report(">= 20 M channel-samples/s, BaseCompute on",
                              channelSamples / open.seconds >= 20e6);
        }
    }
    CWaveToolEnv::Instance()->BaseCompute = false;
    return met;
}

// --- Recordings past the budget ----------------------------------------------

struct Bomb
{
    const char *name;
    int analog;
    const char *rateLines;
    bool extensive;
    bool baseCompute;
    // Used only for the memory limit. It must agree with the last sample number in rateLines.
    qint64 storedSamples;
    double targetSeconds;
};

// Leaves the .dat file empty: it is opened for writing, but nothing is written. The sizes the open
// has to deal with therefore come from the few lines of configuration alone.
bool writeBomb(const QString &dir, const Bomb &b)
{
    QByteArray cfg = "Bomb,1,1999\n" + QByteArray::number(b.analog) + ","
                     + QByteArray::number(b.analog) + "A,0D\n";
    for (int c = 1; c <= b.analog; ++c)
        cfg += QByteArray::number(c) + ",U" + QByteArray::number(c)
               + ",A,,V,0.1,0,0,-32767,32767,1,1,S\n";
    cfg += QByteArray("50\n") + b.rateLines
           + "01/02/2021,08:00:00.000000\n01/02/2021,08:00:00.100000\nBINARY\n1\n";
    QFile config(dir + "/" + b.name + ".cfg");
    QFile data(dir + "/" + b.name + ".dat");
    return config.open(QIODevice::WriteOnly) && config.write(cfg) == cfg.size()
           && data.open(QIODevice::WriteOnly);
}

bool benchBomb(const QString &dir, const Bomb &b)
{
    if (!writeBomb(dir, b))
        return false;
    // Both switches are set for one open and cleared right after it, ahead of the check for
    // failure, so they do not carry over into the next case.
    CWaveToolEnv::Instance()->Extensive = b.extensive;
    CWaveToolEnv::Instance()->BaseCompute = b.baseCompute;
    const Recording r{b.name, false, 0, 0};
    const OpenFigures open = timeOpen(dir, r, 1);
    CWaveToolEnv::Instance()->Extensive = false;
    CWaveToolEnv::Instance()->BaseCompute = false;
    if (!open.ok)
        return false;
    // Stamps, 32-bit values and validity bits.
    const double storedMb = b.storedSamples * (8.0 + b.analog * (4.0 + 1.0 / 8)) / (1024.0 * 1024.0);
    // For phasors8 the stored series take 20,000,000 * (8 + 8 * 4.125) = 820,000,000 bytes,
    // printed as 782 MB, and the peak may reach about 977 MB.
    std::printf("\n%s: %d analog channels, %s%s\n  Open: %.3f s, peak +%.0f MB (stored series "
                "%.0f MB)\n",
                b.name, b.analog, b.extensive ? "expansion" : "",
                b.baseCompute ? "phasors" : "", open.seconds, open.peakMb, storedMb);
    // Both verdicts are taken before the && below, so a slow open does not hide the line about
    // memory. The text knows only the limits of 1 s and 3 s.
    const bool quick = report(b.targetSeconds <= 1.0 ? "open <= 1 s" : "open <= 3 s",
                              open.seconds <= b.targetSeconds);
    const bool small = report("peak <= stored series + 25 %", open.peakMb <= 1.25 * storedMb);
    return quick && small;
}

} // namespace

// Returns 2 for bad arguments or an unusable directory and 1 when a recording cannot be written.
// Missed targets show only in the printed text; the result is still 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int binarySamples = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int asciiSamples = argc > 2 ? std::atoi(argv[2]) : 200000;
    const QString parent = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("/tmp");
    // The six X are replaced by a unique suffix. The directory and its files go away when dir is
    // destroyed, on the early returns too.
    QTemporaryDir dir(parent + "/oscivane-bench-XXXXXX");
    if (!dir.isValid() || binarySamples < 1 || asciiSamples < 1) {
        std::fprintf(stderr, "usage: bench_open [binary-samples] [ascii-samples] [directory]\n");
        return 2;
    }
    // No settings file of the caller's directory may switch anything on.
    QDir::setCurrent(dir.path());
    SilentSeam seam;
    CMessageSeam::install(&seam);

    const Recording recordings[] = {
        {"binary10k", false, 10000, binarySamples},
        {"ascii10k", true, 10000, asciiSamples},
        {"binary1k", false, 1000, binarySamples},
    };
    std::printf("Writing the recordings to %s ...\n", qPrintable(dir.path()));
    for (const Recording &r : recordings) {
        if (!writeRecording(dir.path(), r)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(r.name));
            return 1;
        }
    }
    bool met = true;
    for (const Recording &r : recordings)
        met &= benchRecording(dir.path(), r, 3);
    // 240,000,010 samples after the expansion, 7 GB with 3 channels and
    // 67 GB with 64; 5.1 GB of phasor series over 20,000,000 samples.
    const Bomb bombs[] = {
        {"expansion3", 3, "2\n1,400000\n1000,400010\n", true, false, 400010, 1.0},
        {"expansion64", 64, "2\n1,400000\n1000,400010\n", true, false, 400010, 1.0},
        {"phasors8", 8, "1\n1000,20000000\n", false, true, 20000000, 3.0},
    };
    for (const Bomb &b : bombs)
        met &= benchBomb(dir.path(), b);
    // install was given the address of a local object, so it is taken out while that object still
    // exists.
    CMessageSeam::install(nullptr);
    std::printf("\n%s\n", met ? "All targets met." : "Some targets MISSED.");
    return 0;
}
