// Times repaints of the wave view: the frame with all its panes at
// 1920 x 1080, rendered offscreen into an image, and the two trace panes and
// the two name columns alone. Prints one table with a row per recording,
// device pixel ratio, zoom and scroll position: median milliseconds per
// frame (wall time, and processor time of the painting thread), per pane, and
// for a left click in the analog pane (the press and the repaint it causes,
// delivered as the event loop delivers them). The target is 16 ms a frame at
// a device pixel ratio of 1.
//
// Recordings: 1,000,000 samples on 64 analog and 64 status channels at
// 10 kHz and at 1 kHz; at 10 kHz also at a device pixel ratio of 2 (images
// of twice the pixels at the same logical size); 8 analog channels (and
// no status channels) of 1,000,000 and of 10,000,000 samples at 10 kHz.
// Zooms 16, 1, 1/2, 1/8, 1/32, 1/128 and the fit of the whole recording
// into the pane (the frame's ZoomFit), each at the start, the middle and
// the end of the time axis (one position where the content fits the pane,
// and the middle only at a device pixel ratio of 2) and, for the 64 + 64
// channels at a device pixel ratio of 1, at two vertical offsets. A figure
// is the median over the given number of renders after one more that warms up caches; a
// render that takes long is repeated only for about two seconds, and one
// of more than half a second is its own warm-up.
//
//   bench_repaint [frames [set [zoom [dpr]]]]
//
//   frames  renders per figure (default 10)
//   set     all (default), 10k, 1k, 8ch: the row sets of the 64 + 64
//           channel recordings at 10 kHz and 1 kHz, and the two 8-channel
//           recordings
//   zoom    one zoom only (a number, or fit), for profiling
//   dpr     one device pixel ratio only (1 or 2)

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
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// A recording as an open leaves it: 50 Hz waves of three phases with some
// noise and a fault that raises the currents for a second, status channels
// that change a few times, prepared for display (full scales, drawing
// scales of band height x 45 / full scale, phases, trigger).
std::unique_ptr<CComtradeFile> makeRecording(double rate, int samples, int analogCount, int statusCount)
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->rateCount = 1;
    rec->segmentCounts = {samples};
    rec->sampleRates = {rate};
    rec->lineFreq = 50.0;
    rec->analogCount = analogCount;
    rec->digitalCount = statusCount;
    rec->totalChannels = analogCount + statusCount;
    const int faultStart = samples / 2;
    const int faultEnd = faultStart + int(rate);
    quint32 noise = 12345;
    for (int c = 0; c < analogCount; ++c) {
        AnalogChannel channel;
        channel.number = c + 1;
        channel.chId = QStringLiteral("%1%2").arg(c % 2 ? "I" : "U").arg(QChar('a' + c % 3));
        channel.unit = channel.fileUnit = c % 2 ? QStringLiteral("A") : QStringLiteral("V");
        channel.samples.resize(samples);
        qint32 *out = channel.samples.data();
        const double phase = 2.0 * M_PI * (c % 3) / 3.0;
        for (int i = 0; i < samples; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double amp = (c % 2 && i >= faultStart && i < faultEnd) ? 20000.0 : 5000.0;
            out[i] = qint32(amp * std::sin(2.0 * M_PI * 50.0 * i / rate + phase) + double(noise >> 24) - 128.0);
        }
        channel.valid = QBitArray(samples, true);
        rec->analogChannels.append(channel);
    }
    for (int c = 0; c < statusCount; ++c) {
        DigitalChannel channel;
        channel.number = c + 1;
        channel.chId = QStringLiteral("S%1").arg(c + 1);
        channel.states = QByteArray(samples, '\0');
        for (int i = faultStart + c * 37; i < faultEnd + c * 53 && i < samples; ++i)
            channel.states[i] = 1;
        rec->digitalChannels.append(channel);
    }
    CWaveToolEnv::Instance()->BaseCompute = false;
    rec->PrepareDisplay();
    rec->display.digitalMode = 0;
    return rec;
}

// Median wall time and median processor time of this thread for one
// render, in ms. Medians, since the other work of a shared machine only
// ever adds time; the processor time leaves out the waits for the
// processor.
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
    std::vector<double> wall;
    std::vector<double> cpu;
    // The first paint builds fonts and caches; one that takes long is
    // measured instead.
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadMs();
        render();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed.count() > 500.0) {
            wall.push_back(elapsed.count());
            cpu.push_back(threadMs() - cpuStart);
        }
    }
    const auto begin = std::chrono::steady_clock::now();
    for (int i = int(wall.size()); i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadMs();
        render();
        cpu.push_back(threadMs() - cpuStart);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        wall.push_back(elapsed.count());
        const std::chrono::duration<double> total = std::chrono::steady_clock::now() - begin;
        if (total.count() > 2.0)
            break;
    }
    auto median = [](std::vector<double> &v) {
        const size_t middle = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + long(middle), v.end());
        return v[middle];
    };
    return {median(wall), median(cpu)};
}

// Counts the paint events of one widget: a click is timed only when it
// repaints the analog pane.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Options
{
    int frames = 10;
    std::string set = "all";
    double zoom = 0;  // 0 every zoom, -1 the fit only
    int dpr = 0;      // 0 both
};

struct RowSet
{
    const char *name;  // as the set option names it
    const char *label; // as the table shows it
    double rate;
    int samples;
    int analog;
    int status;
    int dpr;
    bool scrolled; // also rows at a vertical offset of 1000 (the 8 bands of 8 channels are 480 high)
};

// An image of the widget's logical size at the given device pixel ratio.
QImage imageFor(const QWidget *widget, int dpr)
{
    QImage image(widget->size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    return image;
}

// A left press in the analog pane, then the repaint it schedules; the
// presses walk across the pane so that Line C moves every time.
double clickMs(QWidget *pane, int frames, const PaintCounter &counter)
{
    int x = 0;
    int paints = counter.paints;
    bool repainted = true;
    const FrameTime t = msPerFrame(frames, [&] {
        x = (x + 97) % std::max(1, pane->width() - 20);
        const QPoint pos(x + 5, 40);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(pane->mapToGlobal(pos)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), QPointF(pane->mapToGlobal(pos)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &release);
        QApplication::processEvents();
        repainted = repainted && counter.paints > paints;
        paints = counter.paints;
    });
    return repainted ? t.wall : -1.0;
}

void printHeader()
{
    std::printf("%-22s %3s %-10s %-9s %-7s %9s %9s %9s %9s %9s %9s\n", "recording", "dpr", "zoomX", "hScroll",
                "vScroll", "frame ms", "frame cpu", "analog ms", "status ms", "names ms", "click ms");
}

void runSet(const RowSet &set, const Options &options)
{
    std::unique_ptr<CComtradeFile> rec = makeRecording(set.rate, set.samples, set.analog, set.status);
    QWidget host;
    host.resize(1920, 1080);
    auto *frame = new CWaveShow(&host);
    frame->SetWaveData(rec.get());
    frame->ResizeFrame(QSize(1920, 1080));
    host.show();
    QApplication::processEvents();
    PaintCounter counter;
    frame->anaShow->installEventFilter(&counter);
    QImage image = imageFor(frame, set.dpr);
    QImage pane = imageFor(frame->anaShow, set.dpr);
    QImage statusPane = imageFor(frame->dgtShow, set.dpr);
    QImage names = imageFor(frame->anaAxisShow, set.dpr);
    QImage statusNames = imageFor(frame->dgtNameShow, set.dpr);

    const double zooms[] = {16.0, 1.0, 0.5, 0.125, 1.0 / 32, 1.0 / 128, -1};
    for (double zoom : zooms) {
        if (options.zoom != 0 && std::fabs(zoom - options.zoom) > 1e-9)
            continue;
        if (zoom > 0) {
            rec->display.zoomX = zoom;
            frame->timeAxisShow->UpdateScrollRange();
        } else {
            frame->ZoomFit();
        }
        const int paneWidth = frame->anaShow->width();
        const int total = rec->TotalWidth();
        std::vector<int> ends = {0, std::max(0, total / 2 - paneWidth / 2), std::max(0, total - paneWidth)};
        if (set.dpr > 1)
            ends = {ends[1]};
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        const std::vector<int> offsets = set.scrolled ? std::vector<int>{0, 1000} : std::vector<int>{0};
        char zoomText[32];
        if (zoom > 0)
            std::snprintf(zoomText, sizeof zoomText, "%g", zoom);
        else
            std::snprintf(zoomText, sizeof zoomText, "fit 1/%.0f", 1.0 / rec->display.zoomX);
        for (int h : ends) {
            for (int v : offsets) {
                frame->SyncHScroll(h);
                frame->SyncAnaVScroll(v);
                frame->SyncDgtVScroll(v / 2);
                const FrameTime full = msPerFrame(options.frames, [&] { frame->render(&image); });
                const FrameTime analog = msPerFrame(options.frames, [&] { frame->anaShow->render(&pane); });
                const FrameTime status = msPerFrame(options.frames, [&] { frame->dgtShow->render(&statusPane); });
                const FrameTime nameColumns = msPerFrame(options.frames, [&] {
                    frame->anaAxisShow->render(&names);
                    frame->dgtNameShow->render(&statusNames);
                });
                char click[32] = "-";
                if (set.dpr == 1) {
                    const double lineC = rec->display.lineCDot;
                    const double ms = clickMs(frame->anaShow, options.frames, counter);
                    rec->display.lineCDot = lineC;
                    if (ms < 0)
                        std::snprintf(click, sizeof click, "no paint");
                    else
                        std::snprintf(click, sizeof click, "%.2f", ms);
                }
                std::printf("%-22s %3d %-10s %-9d %-7d %9.2f %9.2f %9.2f %9.2f %9.2f %9s\n", set.label, set.dpr,
                            zoomText, h, v, full.wall, full.cpu, analog.wall, status.wall, nameColumns.wall,
                            click);
                std::fflush(stdout);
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
    Options options;
    if (argc > 1)
        options.frames = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        options.set = argv[2];
    if (argc > 3)
        options.zoom = std::strcmp(argv[3], "fit") == 0 ? -1 : std::atof(argv[3]);
    if (argc > 4)
        options.dpr = std::atoi(argv[4]);

    const RowSet sets[] = {
        {"10k", "64+64 x 1M @ 10 kHz", 10000.0, 1000000, 64, 64, 1, true},
        {"1k", "64+64 x 1M @ 1 kHz", 1000.0, 1000000, 64, 64, 1, true},
        {"10k", "64+64 x 1M @ 10 kHz", 10000.0, 1000000, 64, 64, 2, false},
        {"8ch", "8 x 1M @ 10 kHz", 10000.0, 1000000, 8, 0, 1, false},
        {"8ch", "8 x 10M @ 10 kHz", 10000.0, 10000000, 8, 0, 1, false},
    };
    std::printf("# bench_repaint");
    for (int i = 1; i < argc; ++i)
        std::printf(" %s", argv[i]);
    std::printf("   (frame 1920 x 1080; median ms over %d renders)\n", options.frames);
    printHeader();
    for (const RowSet &set : sets) {
        if (options.set != "all" && options.set != set.name)
            continue;
        if (options.dpr != 0 && options.dpr != set.dpr)
            continue;
        runSet(set, options);
    }
    return 0;
}
