// Times the per-pixel conversions of a recording, as a pane calls them while
// painting: one call per pixel column over 2000 columns, for a recording of
// one segment and one of 10000 segments (the most the conversions look at).
// Prints nanoseconds per call.
//
//   bench_conversions [rounds]

#include "CComtradeFile.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

volatile double sink = 0;

template <typename F>
double nsPerCall(int rounds, int calls, F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < calls; ++i)
            sink = sink + f(i);
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (double(rounds) * calls);
}

void run(const char *name, int segments, int rounds)
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->rateCount = segments;
    rec->segmentCounts = QVector<qint32>(segments, 100000 / segments);
    rec->sampleRates = QVector<double>(segments, 1000.0);
    rec->display.zoomX = 1.0;
    const int width = rec->TotalWidth();
    const int columns = 2000;
    const int step = std::max(1, width / columns);
    std::printf("%s (%d segments, width %d px)\n", name, segments, width);
    std::printf("  XToDot   %8.1f ns\n", nsPerCall(rounds, columns, [&](int i) { return rec->XToDot(i * step); }));
    std::printf("  XToTime  %8.1f ns\n", nsPerCall(rounds, columns, [&](int i) { return rec->XToTime(i * step); }));
    std::printf("  DotToX   %8.1f ns\n", nsPerCall(rounds, columns, [&](int i) { return double(rec->DotToX(i * 50)); }));
    std::printf("  TimeToX  %8.1f ns\n", nsPerCall(rounds, columns, [&](int i) { return double(rec->TimeToX(i * 50.0)); }));
    std::printf("  DotToTime%8.1f ns\n", nsPerCall(rounds, columns, [&](int i) { return double(rec->DotToTime(i * 50)); }));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    run("one segment", 1, rounds);
    run("many segments", 10000, std::max(1, rounds / 10));
    return 0;
}
