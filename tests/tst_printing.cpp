#include "GuiSupport.h"
#include "PaintLog.h"
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "PageGrid.h"
#include "PagePainter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

using namespace guisupport;

Q_DECLARE_METATYPE(PrintContent)

namespace {

// Content of a grid case: name column width, wave width, analog and status
// heights, the time axis 30 high as the axis measures it.
PrintContent contentOf(int nameW, int waveW, int anaH, int dgtH, int lineBX = 0, int lineCX = 0)
{
    PrintContent c;
    c.anaNames = QRect(0, 0, nameW, anaH);
    c.anaWaves = QRect(0, 0, waveW, anaH);
    c.dgtNames = QRect(0, 0, nameW, dgtH);
    c.dgtWaves = QRect(0, 0, waveW, dgtH);
    c.timeAxis = QRect(0, 0, waveW, 30);
    c.lineBX = lineBX;
    c.lineCX = lineCX;
    return c;
}

// Six analog channels of 60-pixel bands (360 high), five status rows of
// 20 (100 high), 500 samples 2 pixels apart (1000 wide).
TestRecording sixAndFive()
{
    QList<TestAnalog> analog;
    for (int i = 0; i < 6; ++i)
        analog.append({QStringLiteral("U%1").arg(i), "V", 0, samplesOf(500, [](int) { return 0; })});
    QList<TestStatus> status;
    for (int i = 0; i < 5; ++i)
        status.append({QStringLiteral("S%1").arg(i), statesOf(500, [](int) { return 1; })});
    return oneSegment(500, 1000.0, analog, status);
}

// A frame inside a host widget of the given size, as the wave widget holds
// it; the host's size is the logical extent of the pages. With the default
// name column width of 300 and a 600 x 400 host, a page is cut into bands
// 260 wide (600 - 300 - 20 - 20) and 300 high (400 - 2 x 30 - 20 - 20).
struct View : HostedFrame
{
    explicit View(const QSize &size = QSize(600, 400), bool show = true) : HostedFrame(size)
    {
        auto recording = makeRecording(sixAndFive());
        recording->dirPath = QStringLiteral("/data/rec/DFR01");
        setRecording(std::move(recording));
        if (show)
            showFrame();
    }
};

const QColor statusBlue(0, 0, 255);
const QColor analogGreen(0, 128, 0);
const QColor background(255, 0, 255);

// Page (i, j) of a 600 x 400 logical page, painted on a magenta image so
// that the masks show.
QImage pageImage(CWaveShow &frame, int i, int j)
{
    const PagePainter pages(frame);
    const PageGrid grid = pages.layout(QSize(600, 400));
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    int page = 0;
    pages.paint(painter, grid, i, j, pages.title(), PagePainter::footerFont(), page);
    return image;
}

// Rows of the image in which some pixel right of x0 has the colour.
QVector<int> rowsWith(const QImage &image, int x0, const QColor &colour)
{
    QVector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < image.width(); ++x) {
            if (hasColour(image, x, y, colour)) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testsupport::seam().clear();
        testsupport::seam().onPrint = nullptr;
    }

    void pageGrid_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<PrintContent>("content");
        QTest::addColumn<bool>("rangeOnly");
        QTest::addColumn<int>("bandW");
        QTest::addColumn<int>("bandH");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QRect>("firstAndLastColumn"); // (first start, first width, last start, last width)

        // bandW = 600 - 100 - 40 = 460, bandH = 400 - 60 - 40 = 300.
        QTest::newRow("exact multiples") << QSize(600, 400) << contentOf(100, 920, 400, 200) << false
                                         << 460 << 300 << 3 << 3 << QRect(0, 460, 920, 460);
        QTest::newRow("remainders") << QSize(600, 400) << contentOf(100, 1000, 400, 100) << false
                                    << 460 << 300 << 3 << 2 << QRect(0, 460, 920, 460);
        QTest::newRow("no content") << QSize(600, 400) << contentOf(100, 0, 0, 0) << false << 460
                                    << 300 << 1 << 1 << QRect(0, 460, 0, 460);
        // 100 - 100 - 40 and 80 - 60 - 40 are below 1: bands of 10.
        QTest::newRow("tiny page") << QSize(100, 80) << contentOf(100, 35, 25, 0) << false << 10
                                   << 10 << 4 << 3 << QRect(0, 10, 30, 10);
        // bandH = 100 - 60 - 40 = 0 becomes 10 as well.
        QTest::newRow("band height zero") << QSize(600, 100) << contentOf(100, 100, 25, 0) << false
                                          << 460 << 10 << 1 << 3 << QRect(0, 460, 0, 460);
        // Line B at 100, Line C at 600: x0 = 95, x1 = 605, 510 / 460 = 1.
        QTest::newRow("range") << QSize(600, 400) << contentOf(100, 920, 400, 100, 100, 600) << true
                               << 460 << 300 << 2 << 2 << QRect(95, 460, 555, 50);
        // Line C left of Line B: x0 = 105, x1 = 595, 490 / 460 = 1.
        QTest::newRow("range reversed") << QSize(600, 400) << contentOf(100, 920, 400, 100, 600, 100)
                                        << true << 460 << 300 << 2 << 2 << QRect(105, 460, 565, 30);
        // Clamped to 0 .. 920; 920 / 460 = 2 gives a last column of no width.
        QTest::newRow("range clamped") << QSize(600, 400) << contentOf(100, 920, 400, 100, 2, 2000)
                                       << true << 460 << 300 << 3 << 2 << QRect(0, 460, 920, 0);
    }

    void pageGrid()
    {
        QFETCH(QSize, page);
        QFETCH(PrintContent, content);
        QFETCH(bool, rangeOnly);
        PrintOption option;
        option.rangeOnly = rangeOnly;
        const PageGrid grid = PageGrid::build(option, page, content);
        QTEST(grid.bandW, "bandW");
        QTEST(grid.bandH, "bandH");
        QTEST(grid.columnCount(), "columns");
        QTEST(grid.rowCount(), "rows");
        QFETCH(int, columns);
        QFETCH(int, rows);
        QCOMPARE(grid.pageCount(), qint64(columns) * rows);
        QFETCH(QRect, firstAndLastColumn);
        QCOMPARE(grid.column(0).start, firstAndLastColumn.x());
        QCOMPARE(grid.column(0).width, firstAndLastColumn.y());
        QCOMPARE(grid.column(columns - 1).start, firstAndLastColumn.width());
        QCOMPARE(grid.column(columns - 1).width, firstAndLastColumn.height());
    }

    void pageGridNames()
    {
        // Without names the name column takes no width: 600 - 40 = 560.
        PrintOption option;
        option.printNames = false;
        const PageGrid grid = PageGrid::build(option, QSize(600, 400), contentOf(100, 1200, 400, 0));
        QCOMPARE(grid.nameW, 0);
        QCOMPARE(grid.bandW, 560);
        QCOMPARE(grid.columnCount(), 3);
        // The wider of the two name columns counts.
        PrintContent content = contentOf(100, 1200, 400, 0);
        content.dgtNames.setWidth(150);
        QCOMPARE(PageGrid::build(PrintOption(), QSize(600, 400), content).nameW, 150);
    }

    void pageRows_data()
    {
        QTest::addColumn<int>("anaH");
        QTest::addColumn<int>("dgtH");
        QTest::addColumn<bool>("printAnalog");
        QTest::addColumn<bool>("printDigital");
        QTest::addColumn<int>("row");
        // (anaY, anaRowH, anaPart, more), (dgtY, dgtRowH)
        QTest::addColumn<QRect>("analog");
        QTest::addColumn<QPoint>("status");

        // bandH 300 throughout. Analog 400 ends on row 1 after 100, which
        // leaves 200 of that row to the status rows.
        QTest::newRow("analog band") << 400 << 500 << true << true << 0 << QRect(0, 300, 0, 0) << QPoint(0, 0);
        QTest::newRow("analog end") << 400 << 500 << true << true << 1 << QRect(300, 100, 100, 1) << QPoint(0, 200);
        QTest::newRow("status after") << 400 << 500 << true << true << 2 << QRect(400, 0, 0, 1) << QPoint(200, 300);
        // 600 = 2 x 300: the status rows start on a row of their own.
        QTest::newRow("exact analog") << 600 << 100 << true << true << 1 << QRect(300, 300, 0, 0) << QPoint(0, 0);
        QTest::newRow("exact analog next") << 600 << 100 << true << true << 2 << QRect(600, 0, 0, 1) << QPoint(0, 100);
        // 400 + 200 = 600: the last row holds nothing.
        QTest::newRow("exact total last") << 400 << 200 << true << true << 2 << QRect(400, 0, 0, 1) << QPoint(200, 0);
        // Analog off: the status rows take whole bands from row 0.
        QTest::newRow("no analog 0") << 400 << 500 << false << true << 0 << QRect(0, 0, 0, 1) << QPoint(0, 300);
        QTest::newRow("no analog 1") << 400 << 500 << false << true << 1 << QRect(0, 0, 0, 1) << QPoint(300, 200);
        QTest::newRow("no analog 2") << 400 << 500 << false << true << 2 << QRect(0, 0, 0, 1) << QPoint(500, 0);
        QTest::newRow("no status") << 400 << 500 << true << false << 1 << QRect(300, 100, 100, 1) << QPoint(0, 0);
    }

    void pageRows()
    {
        QFETCH(int, anaH);
        QFETCH(int, dgtH);
        QFETCH(bool, printAnalog);
        QFETCH(bool, printDigital);
        QFETCH(int, row);
        QFETCH(QRect, analog);
        QFETCH(QPoint, status);
        PrintOption option;
        option.printAnalog = printAnalog;
        option.printDigital = printDigital;
        const PageGrid grid = PageGrid::build(option, QSize(600, 400), contentOf(100, 920, anaH, dgtH));
        QCOMPARE(grid.bandH, 300);
        QCOMPARE(grid.rowCount(), (anaH + dgtH) / 300 + 1);
        const PageRow r = grid.row(row);
        QCOMPARE(r.anaY, analog.x());
        QCOMPARE(r.anaRowH, analog.y());
        QCOMPARE(r.anaPart, analog.width());
        QCOMPARE(r.more, analog.height() == 1);
        QCOMPARE(r.dgtY, status.x());
        QCOMPARE(r.dgtRowH, status.y());
        QCOMPARE(r.rowH, r.anaRowH + r.dgtRowH);
    }

    void pagePieces()
    {
        // Row 1 ends the analog content after 100 (anaPart) and column 1
        // starts at 460.
        const PageGrid grid = PageGrid::build(PrintOption(), QSize(600, 400), contentOf(100, 920, 400, 500));
        const PagePieces p = grid.pieces(1, 1);
        QVERIFY(p.analogRow);
        QVERIFY(p.statusRow);
        QCOMPARE(p.anaNames, QRect(0, 300, 100, 100));
        QCOMPARE(p.anaNamesOffset, QPoint(20, 30 + 20 - 300));
        QCOMPARE(p.anaWaves, QRect(460, 300, 460, 100));
        QCOMPARE(p.anaWavesOffset, QPoint(100 + 20 - 460, 30 + 20 - 300));
        QCOMPARE(p.dgtNames, QRect(0, 0, 100, 200));
        QCOMPARE(p.dgtNamesOffset, QPoint(20, 100 + 30 + 20));
        QCOMPARE(p.dgtWaves, QRect(460, 0, 460, 200));
        QCOMPARE(p.dgtWavesOffset, QPoint(100 + 20 - 460, 100 + 30 + 20));
        QCOMPARE(p.masks[0], QRect(0, 0, 600, 50));
        QCOMPARE(p.masks[1], QRect(0, 0, 20, 400));
        QCOMPARE(p.masks[2], QRect(0, 350, 600, 50));
        QCOMPARE(p.masks[3], QRect(580, 0, 20, 400));
        QCOMPARE(p.timeAxis, QRect(460, 0, 460, 30));
        QCOMPARE(p.topAxisOffset, QPoint(100 + 20 - 460, 20));
        // The lower axis starts where the lower mask does.
        QCOMPARE(p.bottomAxisOffset, QPoint(100 + 20 - 460, 30 + 300 + 20));
        QCOMPARE(p.lineX[0], 20);
        QCOMPARE(p.lineX[1], 120);
        QCOMPARE(p.lineTop, 50);
        QCOMPARE(p.lineBottom, 300 + 20 + 30);
        QCOMPARE(p.footerRect, QRect(20, 380, 600, 20));

        // A row filled by analog content has no status piece.
        const PagePieces first = grid.pieces(0, 0);
        QVERIFY(first.analogRow);
        QVERIFY(!first.statusRow);
        // Without names and status printing only the analog waves remain.
        PrintOption option;
        option.printNames = false;
        option.printDigital = false;
        const PagePieces bare = PageGrid::build(option, QSize(600, 400), contentOf(100, 920, 400, 500)).pieces(1, 0);
        QVERIFY(bare.anaNames.isEmpty());
        QVERIFY(!bare.statusRow);
        QCOMPARE(bare.anaWavesOffset.x(), 20);
    }

    void logicalExtent_data()
    {
        QTest::addColumn<QSize>("onScreen");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSize>("extent");
        QTest::newRow("shown") << QSize(600, 400) << true << QSize(600, 400);
        QTest::newRow("collapsed") << QSize(600, 0) << true << QSize(1123, 794);
        QTest::newRow("nothing") << QSize(0, 0) << false << QSize(794, 1123);
        QTest::newRow("not laid out") << QSize(100, 30) << true << QSize(1123, 794);
    }

    void logicalExtent()
    {
        QFETCH(QSize, onScreen);
        QFETCH(bool, landscape);
        QTEST(PageScale::usableExtent(onScreen, QSize(400, 300), landscape), "extent");
    }

    void pageScale()
    {
        // A 3000 x 2000 device page over a 600 x 400 extent: scale 5.
        const PageScale s = PageScale::of(QSizeF(3000, 2000), QSize(600, 400));
        QCOMPARE(s.sx, 5.0);
        QCOMPARE(s.sy, 5.0);
        QCOMPARE(s.width, 600);
        QCOMPARE(s.height, 400);
    }

    void segmentsWithoutSamplesShowAndPrintAlike_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("2 pixels a sample") << 1.0;
        QTest::newRow("2 samples a pixel") << 0.25;
    }

    // Segments without samples (rate lines a recorder repeats) take no
    // room and no time: the recording shows and prints as it does without
    // them, with the cursors where they were.
    void segmentsWithoutSamplesShowAndPrintAlike()
    {
        QFETCH(double, zoom);
        const auto view = [zoom](const QVector<int> &counts, const QVector<double> &rates) {
            TestRecording plan;
            plan.counts = counts;
            plan.rates = rates;
            plan.firstSampleOffsetMs = -100;
            const int n = 350;
            plan.analog = {{"Ua", "V", 1, samplesOf(n, [](int i) { return (i * 37) % 201 - 100; })}};
            plan.status = {{"Trip", statesOf(n, [](int i) { return (i / 40) % 2; })}};
            auto v = std::make_unique<HostedFrame>(QSize(600, 400));
            v->setRecording(makeRecording(plan));
            WaveDisplayAttr &d = v->display();
            d.zoomX = zoom;
            d.lineBDot = 120;
            d.lineBTime = v->rec->DotToTime(120);
            d.lineCDot = 260;
            d.lineCTime = v->rec->DotToTime(260);
            v->showFrame();
            return v;
        };
        const auto plain = view({200, 150}, {1000, 500});
        const auto padded = view({0, 200, 0, 0, 150, 0}, {2000, 1000, 1000, 250, 500, 500});
        QCOMPARE(padded->rec->TotalDots(), 350);
        QCOMPARE(padded->rec->TotalWidth(), plain->rec->TotalWidth());
        QCOMPARE(padded->rec->DotToTime(260), plain->rec->DotToTime(260));
        for (int scroll : {0, 200, 450}) {
            plain->frame->SyncHScroll(scroll);
            padded->frame->SyncHScroll(scroll);
            QCOMPARE(grab(&padded->host), grab(&plain->host));
        }

        const PageGrid grid = PagePainter(*plain->frame).layout(QSize(600, 400));
        const PageGrid paddedGrid = PagePainter(*padded->frame).layout(QSize(600, 400));
        QCOMPARE(paddedGrid.columnCount(), grid.columnCount());
        QCOMPARE(paddedGrid.rowCount(), grid.rowCount());
        for (int i = 0; i < grid.rowCount(); ++i) {
            for (int j = 0; j < grid.columnCount(); ++j)
                QCOMPARE(pageImage(*padded->frame, i, j), pageImage(*plain->frame, i, j));
        }
    }

    void printIntoPdf()
    {
        // 1000 / 260 + 1 = 4 columns, (360 + 100) / 300 + 1 = 2 rows. The
        // logical page may come out one unit smaller from the scale; the
        // counts stay.
        QTemporaryDir dir;
        const QString path = dir.filePath("print.pdf");
        View view;
        printInto(path);
        view.frame->PrintShow(false);
        QCOMPARE(testsupport::seam().count("print"), 1);
        QCOMPARE(pdfPageCount(path), 8);
        QPrinter *printer = view.frame->EnsurePrinter();
        QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
    }

    void printWithoutLayout()
    {
        // A wave widget that never got a size prints on A4 at screen
        // resolution: (1123 - 300 - 40) = 783 wide bands give 2 columns,
        // 794 - 60 - 40 = 694 high ones 1 row; not bands of 10.
        QTemporaryDir dir;
        const QString path = dir.filePath("unsized.pdf");
        View view(QSize(0, 0), false);
        QVERIFY(view.host.size().isEmpty());
        printInto(path);
        view.frame->PrintShow(false);
        QCOMPARE(pdfPageCount(path), 2);
    }

    void printDialogRejected()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("never.pdf");
        View view;
        printInto(path, false);
        view.frame->PrintShow(false);
        QCOMPARE(testsupport::seam().count("print"), 1);
        QVERIFY(!QFile::exists(path));
    }

    void printWithoutRecording()
    {
        QWidget host;
        host.resize(600, 400);
        CWaveShow frame(&host);
        frame.PrintShow(false);
        QCOMPARE(testsupport::seam().count("print"), 0);
    }

    void printerKept()
    {
        View view;
        QPrinter *printer = view.frame->EnsurePrinter();
        QVERIFY(printer);
        QCOMPARE(view.frame->EnsurePrinter(), printer);
    }

    void pageMasks()
    {
        View view;
        const QImage image = pageImage(*view.frame, 0, 0);
        // Margins: left, right, top above the axis, bottom between the band
        // and the lower axis (row 0 ends at 50 + 300 = 350).
        QVERIFY(hasColour(image, 10, 200, Qt::white));
        QVERIFY(hasColour(image, 590, 200, Qt::white));
        QVERIFY(hasColour(image, 400, 5, Qt::white));
        QVERIFY(hasColour(image, 10, 395, Qt::white));
        QVERIFY(hasColour(image, 590, 355, Qt::white));
        // Inside the band, clear of traces, nothing paints.
        QVERIFY(hasColour(image, 400, 60, background));
    }

    void footerLines()
    {
        // Lines at L = 20 and nameW + L = 320, from 50 down to the end of
        // the row: 350 on row 0, 50 + 60 + 100 = 210 on row 1.
        View view;
        const QImage first = pageImage(*view.frame, 0, 0);
        for (int x : {20, 320}) {
            QVERIFY(hasColour(first, x, 55, Qt::black));
            QVERIFY(hasColour(first, x, 345, Qt::black));
        }
        const QImage second = pageImage(*view.frame, 1, 0);
        QVERIFY(hasColour(second, 20, 195, Qt::black));
        QVERIFY(!hasColour(second, 20, 250, Qt::black));
        QVERIFY(hasColour(second, 320, 195, Qt::black));
        QVERIFY(!hasColour(second, 320, 250, Qt::black));
    }

    void statusRowsFollowAnalog()
    {
        // Analog 360 fills row 0 (300) and ends on row 1 after 60, under
        // which the status rows start at 60 + 30 + 20 = 110 and end by 210.
        // The last analog band (content 300 .. 360) lies above them, its
        // zero trace on the band's base line at 50 + 330 - 300 = 80.
        View view;
        for (int i = 0; i < 5; ++i)
            view.rec->display.digitalColor[i] = statusBlue;
        for (int i = 0; i < 6; ++i)
            view.rec->display.analogColor[i] = analogGreen;
        // Row 0 shows base lines 50 + 30, 90, ... 270; the sixth (380) lies
        // under the mask.
        const QImage first = pageImage(*view.frame, 0, 0);
        QVERIFY(rowsWith(first, 321, statusBlue).isEmpty());
        QCOMPARE(rowsWith(first, 321, analogGreen), QVector<int>({80, 140, 200, 260, 320}));
        const QImage second = pageImage(*view.frame, 1, 0);
        const QVector<int> rows = rowsWith(second, 321, statusBlue);
        QVERIFY(!rows.isEmpty());
        QVERIFY2(rows.first() >= 110, qPrintable(QString::number(rows.first())));
        QVERIFY2(rows.last() <= 210, qPrintable(QString::number(rows.last())));
        QCOMPARE(rowsWith(second, 321, analogGreen), QVector<int>({80}));
    }

    void bandEdgesPrintedOnce()
    {
        // A first band of 90 puts the base lines at content y 45, 120, 180,
        // 240, 300 and 360. Each shows on exactly one page of the column:
        // none may fall under the lower mask at a page's end (what lies in
        // the band between the two axes is the content the row takes).
        View view;
        for (int i = 0; i < 6; ++i)
            view.rec->display.analogColor[i] = analogGreen;
        view.rec->display.analogHeight[0] = 90;
        const PageGrid grid = PagePainter(*view.frame).layout(QSize(600, 400));
        QVector<int> seen;
        for (int i = 0; i < grid.rowCount(); ++i) {
            const PageRow r = grid.row(i);
            for (int y : rowsWith(pageImage(*view.frame, i, 0), 321, analogGreen)) {
                if (y >= 50 && y < 50 + r.anaRowH)
                    seen.append(y - 50 + r.anaY);
            }
        }
        QCOMPARE(seen, QVector<int>({45, 120, 180, 240, 300, 360}));
    }

    void footerTexts()
    {
        // Pages are counted from 0; the title is directory / base name at
        // the footer rectangle's left edge.
        View view;
        const PagePainter pages(*view.frame);
        const PageGrid grid = pages.layout(QSize(600, 400));
        paintlog::Device device(600, 400);
        QPainter painter(&device);
        int page = 0;
        pages.paint(painter, grid, 0, 0, pages.title(), PagePainter::footerFont(), page);
        pages.paint(painter, grid, 0, 1, pages.title(), PagePainter::footerFont(), page);
        painter.end();
        QCOMPARE(page, 2);
        QCOMPARE(device.textsEqual("Page 0").size(), 1);
        QCOMPARE(device.textsEqual("Page 1").size(), 1);
        const QList<paintlog::Text> titles = device.textsEqual("/data/rec/DFR01/test");
        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles.first().origin.x(), 20.0);

        // No footer: no texts and the counter stays.
        view.frame->printOption.printFooter = false;
        const PageGrid bare = pages.layout(QSize(600, 400));
        paintlog::Device quiet(600, 400);
        QPainter quietPainter(&quiet);
        pages.paint(quietPainter, bare, 0, 0, pages.title(), PagePainter::footerFont(), page);
        quietPainter.end();
        QCOMPARE(page, 2);
        QVERIFY(quiet.textsEqual("Page 2").isEmpty());
    }

    void drawPageFooter()
    {
        View view;
        paintlog::Device device(600, 400);
        QPainter painter(&device);
        view.frame->DrawPageFooter(&painter, "Title", 7);
        painter.end();
        QCOMPARE(device.textsEqual("Title").size(), 1);
        QCOMPARE(device.textsEqual("Page 7").size(), 1);

        QWidget host;
        CWaveShow empty(&host);
        paintlog::Device none(600, 400);
        QPainter nonePainter(&none);
        empty.DrawPageFooter(&nonePainter, "Title", 7);
        nonePainter.end();
        QVERIFY(none.log().texts.isEmpty());
    }
};

OSCIVANE_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
