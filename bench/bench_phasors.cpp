// Times the fundamental phasors of many channels, as the display preparation
// computes them after an open: 64 channels of 1,000,000 raw samples each, at
// 1 kHz and 10 kHz. Prints channel-samples per second.
//
//   bench_phasors [channels] [samples]

#include "CMessageSeam.h"
#include "HarmonicAnalyzer.h"

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Never shows a box: a benchmark must not block.
class SilentSeam : public CMessageSeam
{
public:
    void information(QWidget *, const QString &, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void informationOnTop(const QString &title, const QString &text) override
    {
        information(nullptr, title, text);
    }
};

// Raw counts of a 50 Hz sine whose amplitude steps up fivefold at the middle
// (a fault), with the channel's phase.
void fillChannel(std::vector<double> &x, unsigned rate, int channel)
{
    const double pi = 3.14159265358979323846;
    // A third of a cycle between phases, plus a small shift per channel so that channels of one
    // phase differ: channel 4 gets 2 * pi / 3 + 0.04.
    const double phase = 2 * pi * (channel % 3) / 3 + 0.01 * channel;
    const std::size_t fault = x.size() / 2;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double amplitude = i < fault ? 2000.0 : 10000.0;
        // Rounded to whole counts like raw samples, around a constant offset of 7.
        x[i] = std::round(amplitude * std::sin(2 * pi * 50.0 * double(i) / rate + phase) + 7);
    }
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct Figures
{
    double seconds = 0;
    double checksum = 0;
    bool ok = true;
};

// reuseGroup: one group for all channels (its result arrays are reused);
// otherwise a fresh group per channel, released after it.
Figures runAnalyses(unsigned rate, int channels, std::uint32_t samples, bool reuseGroup)
{
    // One buffer serves all channels. The group is handed a pointer into it, so it must keep its
    // size while the analyses run; it is refilled before the clock starts.
    std::vector<double> input(samples);
    HarmonicAnalyzer analyzer;
    analyzer.showEachMessageOnce = true;
    PhasorGroup shared;
    Figures f;
    for (int c = 0; c < channels; ++c) {
        fillChannel(input, rate, c);
        PhasorGroup fresh;
        // fresh is built for every channel in either case and destroyed at the end of the loop
        // body, after the clock was read, so its release is not timed.
        PhasorGroup &group = reuseGroup ? shared : fresh;
        group.channelCount = 1;
        group.sampleCount = samples;
        group.sampleRate = rate;
        group.inputs[0] = input.data();
        const auto start = std::chrono::steady_clock::now();
        // The call stands left of && so that it is still made after an earlier failure.
        f.ok = analyzer.AnalyseChannel(group, 1) && f.ok;
        f.seconds += seconds(std::chrono::steady_clock::now() - start);
        // Indexes 2 and 3 need four results; with another count the channel adds nothing to the
        // checksum.
        if (group.resultCount == 4)
            f.checksum += group.result(2)[samples - 1] + group.result(3)[samples / 3];
    }
    return f;
}

// The plain one-cycle sums at every sample, for comparison.
Figures runPlainSums(unsigned rate, int channels, std::uint32_t samples)
{
    std::vector<double> input(samples), re(samples), im(samples);
    // Samples per 50 Hz cycle, rounded to the nearest: 1000 gives 20, 10000 gives 200.
    const std::uint32_t n = (rate + 25) / 50;
    std::vector<double> ct(n), st(n);
    for (std::uint32_t j = 0; j < n; ++j) {
        ct[j] = std::cos(6.283185307179586 / n * j);
        st[j] = std::sin(6.283185307179586 / n * j);
    }
    Figures f;
    for (int c = 0; c < channels; ++c) {
        fillChannel(input, rate, c);
        const auto start = std::chrono::steady_clock::now();
        // Each output covers the n samples before i, without sample i itself. The first n outputs
        // stay 0, and with samples <= n the loop does not run.
        for (std::uint32_t i = n; i < samples; ++i) {
            double s = 0, k = 0;
            for (std::uint32_t j = 0; j < n; ++j) {
                s += input[i - n + j] * st[j];
                k += input[i - n + j] * ct[j];
            }
            // 2 / n turns the sum into a peak value and the square root of 2 into RMS: an
            // amplitude of 10000 gives a phasor of about 7071.
            re[i] = 2 * s / n / 1.4142135623730951;
            im[i] = 2 * k / n / 1.4142135623730951;
        }
        f.seconds += seconds(std::chrono::steady_clock::now() - start);
        f.checksum += re[samples - 1] + im[samples / 3];
    }
    return f;
}

void print(const char *what, unsigned rate, int channels, std::uint32_t samples, const Figures &f)
{
    // Multiplied as double, since 64 channels of 100,000,000 samples exceed 32 bits.
    const double channelSamples = double(channels) * samples;
    std::printf("%-34s %6u Hz  %3d x %8u  %8.3f s  %7.1f M channel-samples/s  (check %.6g)%s\n",
                what, rate, channels, samples, f.seconds, channelSamples / f.seconds / 1e6,
                f.checksum, f.ok ? "" : "  FAILED");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SilentSeam seam;
    CMessageSeam::install(&seam);
    const int channels = argc > 1 ? std::atoi(argv[1]) : 64;
    const long samplesArg = argc > 2 ? std::atol(argv[2]) : 1000000;
    // Checked before the cast to 32 bits. At the upper limit one input array already takes 800 MB.
    if (channels < 1 || samplesArg < 1 || samplesArg > 100000000) {
        std::fprintf(stderr, "usage: bench_phasors [channels >= 1] [samples 1 .. 1e8]\n");
        return 2;
    }
    const auto samples = static_cast<std::uint32_t>(samplesArg);
    bool ok = true;
    for (unsigned rate : {1000u, 10000u}) {
        const Figures reused = runAnalyses(rate, channels, samples, true);
        print("AnalyseChannel, group reused", rate, channels, samples, reused);
        const Figures fresh = runAnalyses(rate, channels, samples, false);
        print("AnalyseChannel, group per channel", rate, channels, samples, fresh);
        // The plain sums cost n steps per sample, 200 at 10 kHz, so at most 4 channels are run.
        // The throughput stays comparable; the checksum does not when fewer channels are added up.
        const int plainChannels = channels < 4 ? channels : 4;
        print("plain one-cycle sums (re, im only)", rate, plainChannels, samples,
              runPlainSums(rate, plainChannels, samples));
        ok = ok && reused.ok && fresh.ok;
    }
    CMessageSeam::install(nullptr);
    return ok ? 0 : 1;
}
