// Times the pages of a print of a long recording: 16 analog and 16 status
// channels of 1,000,000 samples, on A4 at screen resolution (the extent of
// an unsized wave widget), at zoom 1 and 1/32. Pages at the start, middle
// and end of the time axis should cost the same: every pane finds its first
// sample from the page's x range, never by walking from sample 0. Prints
// milliseconds per page.
//
//   bench_printing [pages per position]

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "PagePainter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const int samples = 1000000;
const int channels = 16;

std::unique_ptr<CComtradeFile> longRecording()
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->rateCount = 1;
    rec->segmentCounts = {samples};
    rec->sampleRates = {10000.0};
    rec->lineFreq = 50.0;
    rec->analogCount = channels;
    rec->digitalCount = channels;
    rec->totalChannels = 2 * channels;
    rec->timeStamps.resize(samples);
    for (int i = 0; i < samples; ++i)
        rec->timeStamps[i] = qint64(i) * 100;
    for (int c = 0; c < channels; ++c) {
        AnalogChannel a;
        a.number = c + 1;
        a.chId = QStringLiteral("U%1").arg(c);
        a.unit = a.fileUnit = QStringLiteral("V");
        a.phaseCode = c % 3 + 1;
        a.samples.resize(samples);
        for (int i = 0; i < samples; ++i)
            a.samples[i] = qint32(std::lround(1000.0 * std::sin(i * 2.0 * M_PI / 200.0 + c)));
        a.valid = QBitArray(samples, true);
        rec->analogChannels.append(a);
        rec->fullScales.append(1000.0);
        rec->display.analogScale[c] = rec->display.analogHeight[c] * 45.0 / 1000.0;
        rec->display.analogBaseScale[c] = rec->display.analogScale[c];

        DigitalChannel d;
        d.number = c + 1;
        d.chId = QStringLiteral("S%1").arg(c);
        d.states = QByteArray(samples, '\0');
        for (int i = 0; i < samples; ++i)
            d.states[i] = char((i / (1000 + 100 * c)) % 2);
        d.UpdateHasOne();
        rec->digitalChannels.append(d);
    }
    rec->display.triggerDot = 0;
    rec->baseName = QStringLiteral("long");
    return rec;
}

double msPerPage(CWaveShow &frame, const PageGrid &grid, int row, int column, int pages)
{
    const PagePainter painter(frame);
    const QString title = painter.title();
    const QFont font = PagePainter::footerFont();
    QImage image(grid.pageW, grid.pageH, QImage::Format_RGB32);
    int counter = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < pages; ++n) {
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paint(p, grid, row, column, title, font, counter);
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / pages;
}

void run(CWaveShow &frame, CComtradeFile &rec, double zoomX, int pages)
{
    rec.display.zoomX = zoomX;
    const PagePainter painter(frame);
    const PageGrid grid = painter.layout(QSize(1123, 794));
    const int last = grid.columnCount() - 1;
    std::printf("zoom %g: %d x %d pages\n", zoomX, grid.rowCount(), grid.columnCount());
    for (int row = 0; row < grid.rowCount() && row < 2; ++row) {
        std::printf("  row %d  first %7.2f ms  middle %7.2f ms  last %7.2f ms\n", row,
                    msPerPage(frame, grid, row, 0, pages),
                    msPerPage(frame, grid, row, last / 2, pages),
                    msPerPage(frame, grid, row, last, pages));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto rec = longRecording();
    QWidget host;
    auto *frame = new CWaveShow(&host);
    frame->SetWaveData(rec.get());
    run(*frame, *rec, 1.0, pages);
    run(*frame, *rec, 1.0 / 32, pages);
    return 0;
}
