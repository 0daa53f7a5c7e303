// Times the writers of the file set on a synthetic recording built in
// memory (64 analog + 64 status channels, 10 kHz, 50 Hz sines): the data
// file in BINARY (1,000,000 samples, 144 MB) and in ASCII (200,000 samples),
// and the whole SaveAs of the binary recording. Prints time and throughput.
//
//   bench_write [binary-samples] [ascii-samples] [directory]

#include "CComtradeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// One BINARY sample of 64 + 64 channels takes 144 bytes: 4 for its number, 4 for its time, 64 x 2
// for the analog values and 4 x 2 for the status words of 16 channels each.
const int analogChannels = 64;
const int statusChannels = 64;

// The time is the return value, so the result of the work goes out through ok, which each run
// overwrites.
double timeIt(const std::function<bool()> &work, bool &ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<CComtradeFile> makeRecording(int samples)
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->stationName = QStringLiteral("Bench");
    rec->recDevId = 1;
    rec->revYear = QStringLiteral("1999");
    rec->lineFreq = 50.0;
    rec->rateCount = 1;
    rec->sampleRates = {10000.0};
    rec->segmentCounts = {samples};
    rec->timeMult = 1.0;
    rec->timeStamps.resize(samples);
    // At 10 kHz the samples lie 100 microseconds apart. The product is formed in 64 bits because
    // an int would overflow from index 21,474,837 on.
    for (int i = 0; i < samples; ++i)
        rec->timeStamps[i] = qint64(i) * 100;
    for (int c = 0; c < analogChannels; ++c) {
        AnalogChannel ch;
        ch.number = c + 1;
        ch.chId = QStringLiteral("U%1").arg(c + 1);
        ch.samples.resize(samples);
        // An amplitude of 20000 stays within the 16 bits of a BINARY value, and the shift of c
        // radians gives each channel its own values.
        for (int i = 0; i < samples; ++i)
            ch.samples[i] = qint32(20000.0 * std::sin(2 * M_PI * 50.0 * i / 10000.0 + c));
        ch.valid = QBitArray(samples, true);
        rec->analogChannels.append(ch);
    }
    for (int c = 0; c < statusChannels; ++c) {
        DigitalChannel ch;
        ch.number = c + 1;
        ch.chId = QStringLiteral("K%1").arg(c + 1);
        ch.states = QByteArray(samples, char(c % 2));
        rec->digitalChannels.append(ch);
    }
    // The counts are stored apart from the lists and must agree with the number of channels
    // appended above.
    rec->analogCount = analogChannels;
    rec->digitalCount = statusChannels;
    rec->totalChannels = analogChannels + statusChannels;
    return rec;
}

void report(const char *what, double seconds, const QString &path, bool ok)
{
    // The size is read from the disk, so the writer must have returned before this call. MB means
    // 1024 x 1024 bytes here: 144,000,000 bytes show as 137.3.
    const double mb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("%-28s %s %8.3f s %8.1f MB %8.1f MB/s\n", what, ok ? "ok    " : "FAILED", seconds,
                mb, seconds > 0 ? mb / seconds : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int binarySamples = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int asciiSamples = argc > 2 ? std::atoi(argv[2]) : 200000;
    // Qt replaces XXXXXX by a unique suffix and deletes the directory with its contents when dir
    // goes out of scope at the end of main.
    QTemporaryDir dir(argc > 3 ? QDir(argv[3]).filePath("bench_write-XXXXXX")
                               : QDir::temp().filePath("bench_write-XXXXXX"));
    if (!dir.isValid())
        return 1;
    bool ok = false;

    auto binary = makeRecording(binarySamples);
    binary->isAscii = false;
    binary->datPath = dir.filePath("binary.DAT");
    double seconds = timeIt([&] { return binary->WriteDataFile(); }, ok);
    report("BINARY data file", seconds, binary->datPath, ok);
    // The time covers the whole SaveAs, but the throughput is worked out from the size of
    // saved.DAT alone.
    seconds = timeIt([&] { return binary->SaveAs(dir.path() + '/', "saved"); }, ok);
    report("SaveAs (BINARY)", seconds, dir.filePath("saved.DAT"), ok);

    auto ascii = makeRecording(asciiSamples);
    ascii->isAscii = true;
    ascii->datPath = dir.filePath("ascii.DAT");
    seconds = timeIt([&] { return ascii->WriteDataFile(); }, ok);
    report("ASCII data file", seconds, ascii->datPath, ok);
    return 0;
}
