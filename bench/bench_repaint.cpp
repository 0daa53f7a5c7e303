// Times a full repaint of the wave view: the frame with all its panes at
// 1920 x 1080, rendered offscreen into an image, for a recording of
// 1,000,000 samples on 64 analog and 64 status channels, at several zooms
// and scroll positions. Every pane the frame holds takes part, so the
// figures grow with the panes as they are filled in; the two trace panes and
// the two name columns are also timed alone. Prints the median milliseconds per frame, wall time and
// processor time of the painting thread (the target is 16).
//
//   bench_repaint [frames [rate [zoom]]]   (rate and zoom pick one row set,
//                                            for profiling)

#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int sampleCount = 1000000;
constexpr int analogChannels = 64;
constexpr int statusChannels = 64;

// A recording as an open leaves it: 50 Hz waves of three phases with some
// noise and a fault that raises the currents for a second, status channels
// that change a few times, drawing scales of band height x 45 / full scale.
std::unique_ptr<CComtradeFile> makeRecording(double rate)
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->rateCount = 1;
    rec->segmentCounts = {sampleCount};
    rec->sampleRates = {rate};
    rec->lineFreq = 50.0;
    rec->firstSampleOffsetMs = -100;
    rec->analogCount = analogChannels;
    rec->digitalCount = statusChannels;
    rec->totalChannels = analogChannels + statusChannels;
    const int faultStart = sampleCount / 2;
    const int faultEnd = faultStart + int(rate);
    quint32 noise = 12345;
    for (int c = 0; c < analogChannels; ++c) {
        AnalogChannel channel;
        channel.number = c + 1;
        channel.chId = QStringLiteral("%1%2").arg(c % 2 ? "I" : "U").arg(QChar('a' + c % 3));
        channel.unit = channel.fileUnit = c % 2 ? QStringLiteral("A") : QStringLiteral("V");
        channel.phaseCode = c % 3 + 1;
        channel.samples.resize(sampleCount);
        const double phase = 2.0 * M_PI * (c % 3) / 3.0;
        double peak = 0;
        for (int i = 0; i < sampleCount; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double amp = (c % 2 && i >= faultStart && i < faultEnd) ? 20000.0 : 5000.0;
            const double v = amp * std::sin(2.0 * M_PI * 50.0 * i / rate + phase) + double(noise >> 24) - 128.0;
            channel.samples[i] = qint32(v);
            peak = std::max(peak, std::fabs(v));
        }
        channel.valid = QBitArray(sampleCount, true);
        rec->analogChannels.append(channel);
        rec->fullScales.append(peak);
        rec->display.analogScale[c] = rec->display.analogHeight[c] * 45.0 / peak;
        rec->display.analogBaseScale[c] = rec->display.analogScale[c];
    }
    for (int c = 0; c < statusChannels; ++c) {
        DigitalChannel channel;
        channel.number = c + 1;
        channel.chId = QStringLiteral("S%1").arg(c + 1);
        channel.states = QByteArray(sampleCount, '\0');
        for (int i = faultStart + c * 37; i < faultEnd + c * 53 && i < sampleCount; ++i)
            channel.states[i] = 1;
        channel.UpdateHasOne();
        rec->digitalChannels.append(channel);
    }
    rec->display.digitalMode = 0;
    rec->display.triggerDot = rec->TimeToDot(0);
    return rec;
}

// Median wall time and median processor time of this thread for one frame,
// in ms. Medians, since the other work of a shared machine only ever adds
// time; the processor time leaves out the waits for the processor.
struct FrameTime
{
    double wall;
    double cpu;
};

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <typename F>
FrameTime msPerFrame(int frames, F &&render)
{
    render(); // the first paint builds fonts and caches
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadMs();
        render();
        cpu.push_back(threadMs() - cpuStart);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        wall.push_back(elapsed.count());
    }
    auto median = [frames](std::vector<double> &v) {
        std::nth_element(v.begin(), v.begin() + frames / 2, v.end());
        return v[frames / 2];
    };
    return {median(wall), median(cpu)};
}

void run(double rate, int frames, double onlyZoom)
{
    std::unique_ptr<CComtradeFile> rec = makeRecording(rate);
    QWidget host;
    host.resize(1920, 1080);
    auto *frame = new CWaveShow(&host);
    frame->SetWaveData(rec.get());
    frame->ResizeFrame(QSize(1920, 1080));
    host.show();
    QImage image(frame->size(), QImage::Format_RGB32);
    QImage pane(frame->anaShow->size(), QImage::Format_RGB32);
    QImage statusPane(frame->dgtShow->size(), QImage::Format_RGB32);
    QImage names(frame->anaAxisShow->size(), QImage::Format_RGB32);
    QImage statusNames(frame->dgtNameShow->size(), QImage::Format_RGB32);

    std::printf("%.0f Hz, %d samples, %d analog + %d status channels, frame %dx%d, analog pane %dx%d\n",
                rate, sampleCount, analogChannels, statusChannels, frame->width(), frame->height(),
                frame->anaShow->width(), frame->anaShow->height());
    std::printf("  %-8s %-9s %-7s %10s %10s %10s %10s %10s\n", "zoomX", "hScroll", "vScroll", "frame ms",
                "frame cpu", "analog ms", "status ms", "names ms");
    const double zooms[] = {16.0, 1.0, 0.5, 0.125, 1.0 / 32};
    for (double zoom : zooms) {
        if (onlyZoom > 0 && std::fabs(zoom - onlyZoom) > 1e-9)
            continue;
        rec->display.zoomX = zoom;
        frame->timeAxisShow->UpdateScrollRange();
        const int paneWidth = frame->anaShow->width();
        const int total = rec->TotalWidth();
        const int ends[] = {0, std::max(0, total / 2 - paneWidth / 2), std::max(0, total - paneWidth)};
        for (int h : ends) {
            for (int v : {0, 1000}) {
                frame->SyncHScroll(h);
                frame->SyncAnaVScroll(v);
                frame->SyncDgtVScroll(v / 2);
                const FrameTime full = msPerFrame(frames, [&] { frame->render(&image); });
                const FrameTime analog = msPerFrame(frames, [&] { frame->anaShow->render(&pane); });
                const FrameTime status = msPerFrame(frames, [&] { frame->dgtShow->render(&statusPane); });
                const FrameTime nameColumns = msPerFrame(frames, [&] {
                    frame->anaAxisShow->render(&names);
                    frame->dgtNameShow->render(&statusNames);
                });
                std::printf("  %-8g %-9d %-7d %10.2f %10.2f %10.2f %10.2f %10.2f\n", zoom, h, v, full.wall,
                            full.cpu, analog.wall, status.wall, nameColumns.wall);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings files of the caller's directory must not change the defaults.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CWaveToolEnv::Instance()->SetColorScheme(1);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const double onlyRate = argc > 2 ? std::atof(argv[2]) : 0.0;
    const double onlyZoom = argc > 3 ? std::atof(argv[3]) : 0.0;
    for (double rate : {10000.0, 1000.0})
        if (onlyRate <= 0 || rate == onlyRate)
            run(rate, frames, onlyZoom);
    return 0;
}
