// Times the pages of a print of a long recording and the trace image of the
// bitmap export: 16 analog and 16 status channels of 1,000,000 samples at
// 10 kHz. Prints one table of milliseconds per page (or per image):
//   - pages on A4 at screen resolution (the extent of an unsized wave
//     widget) at the start, middle and end of the time axis, for the first
//     two rows of pages: every pane finds its first sample from the page's
//     x range, never by walking from sample 0, so the three should cost the
//     same;
//   - the middle page of the first row drawn 4 times larger through the
//     painter's world matrix, as a printer of 384 dpi draws it, and into a
//     PDF document;
//   - the analog pane's whole content as the bitmap export draws it, where
//     that image is at most 2^28 pixels;
// at zoom 1, 1/32, 1/128 and 1/1561 (what the fit gives this recording in
// a 1920-pixel frame).
//
//   bench_printing [pages per figure]

#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "PagePainter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
        a.chId = QStringLiteral("U%1").arg(char('a' + c % 3));
        a.unit = a.fileUnit = QStringLiteral("V");
        a.samples.resize(samples);
        qint32 *out = a.samples.data();
        for (int i = 0; i < samples; ++i)
            out[i] = qint32(std::lround(1000.0 * std::sin(i * 2.0 * M_PI / 200.0 + c)));
        a.valid = QBitArray(samples, true);
        rec->analogChannels.append(a);

        DigitalChannel d;
        d.number = c + 1;
        d.chId = QStringLiteral("S%1").arg(c);
        d.states = QByteArray(samples, '\0');
        for (int i = 0; i < samples; ++i)
            d.states[i] = char((i / (1000 + 100 * c)) % 2);
        rec->digitalChannels.append(d);
    }
    rec->baseName = QStringLiteral("long");
    CWaveToolEnv::Instance()->BaseCompute = false;
    rec->PrepareDisplay();
    rec->display.digitalMode = 0;
    return rec;
}

double msPer(int count, const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < count; ++n)
        work();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / count;
}

// Pages on an image of the logical page times scale, the world matrix
// mapping the logical page onto it.
double msPerPage(CWaveShow &frame, const PageGrid &grid, int row, int column, int pages, int scale)
{
    const PagePainter painter(frame);
    const QString title = painter.title();
    const QFont font = PagePainter::footerFont();
    QImage image(grid.pageW * scale, grid.pageH * scale, QImage::Format_RGB32);
    int counter = 0;
    return msPer(pages, [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(scale, scale);
        painter.paint(p, grid, row, column, title, font, counter);
    });
}

// Pages of one PDF document, as the printer's painter takes them.
double msPerPdfPage(CWaveShow &frame, const PageGrid &grid, int row, int column, int pages)
{
    const PagePainter painter(frame);
    const QString title = painter.title();
    const QFont font = PagePainter::footerFont();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&pdf);
    p.scale(double(pdf.width()) / grid.pageW, double(pdf.height()) / grid.pageH);
    int counter = 0;
    int page = 0;
    const double ms = msPer(pages, [&] {
        if (page++ > 0)
            pdf.newPage();
        painter.paint(p, grid, row, column, title, font, counter);
    });
    p.end();
    return ms;
}

// The analog pane's whole content into an image of its size, as the bitmap
// export draws it; -1 where the image would be too large.
double msPerExport(CWaveShow &frame, int images)
{
    const QRect content = frame.anaShow->PrintRect();
    if (content.isEmpty() || qint64(content.width()) * content.height() > (qint64(1) << 28))
        return -1.0;
    QImage image(content.size(), QImage::Format_RGB32);
    return msPer(images, [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setBrush(QBrush(frame.palette().color(QPalette::WindowText), Qt::SolidPattern));
        p.setClipRect(QRect(QPoint(0, 0), content.size()));
        frame.anaShow->DrawPrint(&p, content, -content.topLeft(), true);
    });
}

void run(CWaveShow &frame, CComtradeFile &rec, double zoomX, int pages)
{
    rec.display.zoomX = zoomX;
    const PagePainter painter(frame);
    const PageGrid grid = painter.layout(QSize(1123, 794));
    const int last = grid.columnCount() - 1;
    char zoom[32];
    std::snprintf(zoom, sizeof zoom, zoomX >= 1 ? "%g" : "1/%.0f", zoomX >= 1 ? zoomX : 1.0 / zoomX);
    for (int row = 0; row < grid.rowCount() && row < 2; ++row) {
        std::printf("%-7s %4d x %-5d %3d %10.2f %10.2f %10.2f", zoom, grid.rowCount(), grid.columnCount(), row,
                    msPerPage(frame, grid, row, 0, pages, 1), msPerPage(frame, grid, row, last / 2, pages, 1),
                    msPerPage(frame, grid, row, last, pages, 1));
        if (row == 0) {
            const double exported = msPerExport(frame, pages);
            std::printf(" %10.2f %10.2f", msPerPage(frame, grid, row, last / 2, pages, 4),
                        msPerPdfPage(frame, grid, row, last / 2, pages));
            if (exported < 0)
                std::printf(" %10s\n", "too large");
            else
                std::printf(" %10.2f\n", exported);
        } else {
            std::printf(" %10s %10s %10s\n", "-", "-", "-");
        }
        std::fflush(stdout);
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
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto rec = longRecording();
    QWidget host;
    auto *frame = new CWaveShow(&host);
    frame->SetWaveData(rec.get());
    std::printf("# bench_printing");
    for (int i = 1; i < argc; ++i)
        std::printf(" %s", argv[i]);
    std::printf("   (16 + 16 channels x 1,000,000 samples; ms per page, mean over %d)\n", pages);
    std::printf("%-7s %-12s %3s %10s %10s %10s %10s %10s %10s\n", "zoom", "pages", "row", "first", "middle",
                "last", "x4 middle", "PDF middle", "export");
    for (double zoom : {1.0, 1.0 / 32, 1.0 / 128, 1.0 / 1561})
        run(*frame, *rec, zoom, pages);
    return 0;
}
