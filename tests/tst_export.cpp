#include "GuiSupport.h"
#include "PaintLog.h"
#include "TestSupport.h"

#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "WaveLabel.h"
#include "WavePanes.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <memory>

using namespace guisupport;

namespace {

// Status channels that change state now and then, so that traces show.
QList<TestStatus> statusChannels(int count, int n)
{
    QList<TestStatus> status;
    for (int c = 0; c < count; ++c)
        status.append({QStringLiteral("S%1").arg(c), statesOf(n, [c](int i) { return (i / (40 + 10 * c)) % 2; })});
    return status;
}

QList<TestAnalog> analogChannels(int count, int n)
{
    QList<TestAnalog> analog;
    for (int c = 0; c < count; ++c)
        analog.append({QStringLiteral("U%1").arg(c), "V", c % 3 + 1,
                       samplesOf(n, [c](int i) { return qint32(1000 * std::sin(0.05 * i + c)); })});
    return analog;
}

// A frame inside a 600 x 400 host, as the wave widget holds it.
struct View : HostedFrame
{
    explicit View(const TestRecording &plan, bool withRecording = true) : HostedFrame(QSize(600, 400))
    {
        if (withRecording)
            setRecording(makeRecording(plan));
        showFrame();
    }
};

// A pane's image as the export describes it: the pane's whole print
// content on white, drawn with a brush in the frame's WindowText colour.
template<typename Pane>
QImage paneImage(CWaveShow &frame, Pane *pane)
{
    const QRect r = pane->PrintRect();
    if (r.isEmpty())
        return QImage();
    QImage image(r.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(QBrush(frame.palette().color(QPalette::WindowText)));
    if constexpr (std::is_same_v<Pane, CTimeAxisShow>)
        pane->DrawPrint(&painter, r, QPoint(0, 0), true, false);
    else
        pane->DrawPrint(&painter, r, QPoint(0, 0), true);
    return image;
}

QImage asRgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Whether some pixel of the image is neither white nor black.
bool hasTrace(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xffffff;
            if (p != 0xffffff && p != 0)
                return true;
        }
    return false;
}

QString tempPath(QTemporaryDir &dir, const QString &name)
{
    return QDir(dir.path()).filePath(name);
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        useColourScheme1();
        testsupport::seam().clear();
        QGuiApplication::clipboard()->clear();
    }

    // 500 samples 2 pixels apart: traces 1000 wide from x 0; three status
    // rows of 20; the time axis 30 high; names as wide as the name column.
    void exportSizeIsTheFullContent()
    {
        View v(oneSegment(500, 1000.0, {}, statusChannels(3, 500)));
        QTemporaryDir dir;
        const QString path = tempPath(dir, "wave.bmp");
        testsupport::seam().paths.enqueue(path);
        v.frame->SaveWaveGraph();
        QImage saved(path);
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size(), QSize(v.frame->LeftMargin + 1000, 3 * 20 + 30));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("BM"));

        const testsupport::ScriptedSeam &seam = testsupport::seam();
        QCOMPARE(seam.count("save"), 1);
        QCOMPARE(seam.calls.first().title, QStringLiteral("Save Wave Graph"));
        QCOMPARE(seam.lastSaveFilter, QStringLiteral("Images (*.bmp)"));
        QCOMPARE(seam.count("information"), 1);
        QCOMPARE(seam.calls.last().title, QStringLiteral("Save File"));
        QCOMPARE(seam.calls.last().text, QStringLiteral("Save Successfully!"));
    }

    // A write that fails (here beyond a file size limit, in a child
    // process) leaves the old file as it was and reports no success, also
    // when only the last bytes, still buffered when the image is written,
    // fail.
    void failedExportKeepsOldFile()
    {
        View v(oneSegment(500, 1000.0, analogChannels(2, 500), statusChannels(3, 500)));
        QTemporaryDir dir;
        const QString path = tempPath(dir, "wave.bmp");
        testsupport::seam().paths.enqueue(path);
        v.frame->SaveWaveGraph();
        const qint64 size = QFileInfo(path).size();
        QVERIFY(size > 65536);
        const QByteArray old("an earlier export");
        QVERIFY(testsupport::writeFile(path, old));
        const int shown = testsupport::runInChild([&v, &path, size] {
            testsupport::seam().clear();
            if (!testsupport::limitFileSize(size - 1))
                return 2;
            testsupport::seam().paths.enqueue(path);
            v.frame->SaveWaveGraph();
            return testsupport::seam().count("information");
        });
        QCOMPARE(shown, 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wave.bmp")});
    }

    // The saved image holds the pane images: names less their two right
    // columns, a white column and a black one, the traces, the time axis.
    void exportComposesThePaneImages()
    {
        View v(oneSegment(300, 1000.0, analogChannels(2, 300), statusChannels(3, 300)));
        CWaveShow &f = *v.frame;
        const QImage aNames = paneImage(f, f.anaAxisShow);
        const QImage sNames = paneImage(f, f.dgtNameShow);
        const QImage aWaves = paneImage(f, f.anaShow);
        const QImage sWaves = paneImage(f, f.dgtShow);
        const QImage axis = paneImage(f, f.timeAxisShow);
        const int aNW = aNames.width();
        const int aH = aWaves.height();
        const int sH = sWaves.height();
        const int traceW = 600; // 300 samples x 2, less than the last x + 50
        QImage want(aNW + traceW, aH + sH + axis.height(), QImage::Format_RGB32);
        want.fill(Qt::white);
        {
            QPainter p(&want);
            p.drawImage(QPoint(0, 0), aNames, QRect(0, 0, aNW - 2, aNames.height()));
            p.drawImage(QPoint(0, aNames.height()), sNames, QRect(0, 0, sNames.width() - 2, sNames.height()));
            p.drawImage(QPoint(sNames.width(), 0), aWaves, QRect(0, 0, traceW, aH));
            p.drawImage(QPoint(aNW, aH), sWaves, QRect(0, 0, traceW, sH));
            p.drawImage(QPoint(aNW, aH + sH), axis, QRect(0, 0, traceW, axis.height()));
            p.setPen(Qt::black);
            p.drawLine(aNW - 1, 0, aNW - 1, aH + sH + 5);
        }
        QTemporaryDir dir;
        const QString path = tempPath(dir, "wave.bmp");
        testsupport::seam().paths.enqueue(path);
        f.SaveWaveGraph();
        const QImage saved = asRgb32(QImage(path));
        QCOMPARE(saved.size(), want.size());
        QVERIFY(hasTrace(saved));
        QVERIFY(saved == want);
        // The separator: white, then black, then the traces.
        QVERIFY(hasColour(saved, aNW - 2, aH + 2, Qt::white));
        QVERIFY(hasColour(saved, aNW - 1, aH + 2, Qt::black));
    }

    void relativeNameLandsInTheCurrentDirectory()
    {
        View v(oneSegment(100, 1000.0, {}, statusChannels(1, 100)));
        testsupport::seam().paths.enqueue(QStringLiteral("relative.bmp"));
        v.frame->SaveWaveGraph();
        QVERIFY(QFile::exists(QDir::current().absoluteFilePath("relative.bmp")));
        QVERIFY(QFile::remove(QDir::current().absoluteFilePath("relative.bmp")));
    }

    void cancelledDialogWritesNothing()
    {
        View v(oneSegment(100, 1000.0, {}, statusChannels(1, 100)));
        QTemporaryDir dir;
        v.frame->SaveWaveGraph(); // no path queued: cancelled
        QCOMPARE(testsupport::seam().count("save"), 1);
        QCOMPARE(testsupport::seam().count("information"), 0);
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // A path that cannot be written ends silently, without a confirmation,
    // and leaves no partial file behind.
    void unwritablePathEndsSilently()
    {
        View v(oneSegment(100, 1000.0, {}, statusChannels(1, 100)));
        QTemporaryDir dir;
        const QString plainFile = tempPath(dir, "plain.txt");
        QVERIFY(testsupport::writeFile(plainFile, "keep"));
        testsupport::seam().paths.enqueue(plainFile + "/inside.bmp");
        testsupport::seam().paths.enqueue(dir.path()); // a directory
        v.frame->SaveWaveGraph();
        v.frame->SaveWaveGraph();
        QCOMPARE(testsupport::seam().count("information"), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"plain.txt"});
        QFile file(plainFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }

    void exportReplacesAnExistingFile()
    {
        View v(oneSegment(100, 1000.0, {}, statusChannels(1, 100)));
        QTemporaryDir dir;
        const QString path = tempPath(dir, "old.bmp");
        QVERIFY(testsupport::writeFile(path, QByteArray(100000, 'x')));
        testsupport::seam().paths.enqueue(path);
        v.frame->SaveWaveGraph();
        const QImage saved(path);
        QCOMPARE(saved.size(), QSize(v.frame->LeftMargin + 200, 20 + 30));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"old.bmp"});
    }

    // Content far too wide for one image (1.6e9 pixels here) is not
    // attempted: no dialog, nothing written, no allocation of that size.
    void oversizedContentAsksNothing()
    {
        View v(oneSegment(1000, 1000.0, {}, statusChannels(1, 1000)));
        v.rec->display.samplingWidth = 100000.0;
        v.rec->display.zoomX = 16.0;
        QVERIFY(v.rec->TotalWidth() > 1000000000);
        testsupport::seam().paths.enqueue(QDir::current().absoluteFilePath("huge.bmp"));
        v.frame->SaveWaveGraph();
        QCOMPARE(testsupport::seam().calls.size(), 0);
        QVERIFY(!QFile::exists(QDir::current().absoluteFilePath("huge.bmp")));
    }

    void noRecordingAsksNothing()
    {
        View v(TestRecording(), false);
        v.frame->SaveWaveGraph();
        QCOMPARE(testsupport::seam().calls.size(), 0);
    }

    // Where a label's frame and connector go, on screen and in print (shifted
    // by the piece's offset), for boxes near and far. The recording puts
    // sample d at x 2d; the anchor is (50, 100) before the offset. A box out
    // of reach is cut at 2^29 from the origin and its connector ends there,
    // on its own line; a text whose centre lies that far is not drawn.
    void labelPlacement_data()
    {
        QTest::addColumn<double>("boxY");
        QTest::addColumn<QSize>("boxSize");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QLineF>("connector");
        QTest::addColumn<bool>("text");
        const double r = 536870912.0; // 2^29
        // Box (20, 10)-(79, 39) above the anchor: from its bottom middle.
        QTest::newRow("above the anchor") << 10.0 << QSize(60, 30) << false << QPoint()
                                          << QRectF(20, 10, 60, 30) << QLineF(49, 39, 50, 100) << true;
        QTest::newRow("below the anchor") << 150.0 << QSize(60, 30) << false << QPoint()
                                          << QRectF(20, 150, 60, 30) << QLineF(49, 150, 50, 100) << true;
        QTest::newRow("printed, shifted") << 10.0 << QSize(60, 30) << true << QPoint(-15, 7)
                                          << QRectF(5, 17, 60, 30) << QLineF(34, 46, 35, 107) << true;
        // From (49, 2^31 - 1) toward (50, 100), cut where y is 2^29.
        QTest::newRow("far below") << 2147483647.0 << QSize(60, 30) << false << QPoint()
                                   << QRectF(20, r, 60, 1)
                                   << QLineF(49 + 1610612735.0 / 2147483547.0, r, 50, 100) << false;
        // The bottom edge 2^31 - 29 above 0, toward the anchor, cut at -2^29.
        QTest::newRow("far above, printed") << -2147483648.0 << QSize(60, 30) << true << QPoint()
                                            << QRectF(20, -r, 60, 1)
                                            << QLineF(49 + 1610612707.0 / 2147483719.0, -r, 50, 100)
                                            << false;
    }

    void labelPlacement()
    {
        QFETCH(double, boxY);
        QFETCH(QSize, boxSize);
        QFETCH(bool, print);
        QFETCH(QPoint, offset);
        QFETCH(QRectF, frame);
        QFETCH(QLineF, connector);
        QFETCH(bool, text);
        auto rec = makeRecording(oneSegment(300, 1000.0));
        QCOMPARE(rec->DotToX(10), 20);
        WaveLabel label;
        label.text = QStringLiteral("far");
        label.boxDot = 10;
        label.boxY = boxY;
        label.boxSize = boxSize;
        const QRect box = WavePanes::labelBox(*rec, label, 0, 0);
        paintlog::Device device(400, 300);
        QPainter painter(&device);
        if (print)
            WavePanes::drawPrintedLabel(&painter, label, box, QPoint(50, 100), offset, true);
        else
            WavePanes::drawLabel(&painter, label, box, QPoint(50, 100));
        painter.end();
        const paintlog::Engine &log = device.log();
        QCOMPARE(log.rects.size(), 1);
        QCOMPARE(log.rects.first().rect, frame);
        QCOMPARE(log.rects.first().brush, env()->LabelBackColor);
        QCOMPARE(log.lines.size(), 1);
        QCOMPARE(log.lines.first().line, connector);
        QCOMPARE(log.lines.first().colour, env()->LabelConnectColor);
        const QList<paintlog::Text> texts = device.textsEqual(label.text);
        QCOMPARE(texts.size(), text ? 1 : 0);
        if (text)
            QVERIFY(frame.contains(texts.first().origin));
    }

    // A label file may put a box anywhere an int reaches. Drawn on screen, in
    // print, in the bitmap export and in the region copy, such a box must
    // not overflow (the sanitizer build stops at the first overflow); a box
    // far from the view leaves no fill in it, a box wide and tall enough
    // covers it. Each box belongs to an analog and a status channel.
    void farLabelInEveryPath_data()
    {
        QTest::addColumn<double>("boxY");
        QTest::addColumn<int>("boxDot");
        QTest::addColumn<QSize>("boxSize");
        QTest::addColumn<bool>("covers");
        QTest::newRow("top at the end of int") << 2147483647.0 << 35 << QSize(60, 60) << false;
        QTest::newRow("top at the start of int") << -2147483648.0 << 35 << QSize(60, 60) << false;
        QTest::newRow("top and size at the end of int")
            << 2147483647.0 << 35 << QSize(INT_MAX, INT_MAX) << false;
        QTest::newRow("size at the end of int") << 0.0 << 0 << QSize(INT_MAX, INT_MAX) << true;
        QTest::newRow("size at the start of int")
            << -2147483648.0 << 35 << QSize(INT_MIN, INT_MIN) << false;
        QTest::newRow("dot far beyond the recording")
            << 2147483647.0 << INT_MAX << QSize(60, 60) << false;
    }

    void farLabelInEveryPath()
    {
        QFETCH(double, boxY);
        QFETCH(int, boxDot);
        QFETCH(QSize, boxSize);
        QFETCH(bool, covers);
        View v(oneSegment(300, 1000.0, analogChannels(2, 300), statusChannels(3, 300)));
        const testsupport::ValueScope<bool> showLabels(env()->ShowLabel, true);
        for (const char *channel : {"U0", "S0"}) {
            WaveLabel label;
            label.channelName = QString::fromLatin1(channel);
            label.text = QStringLiteral("far");
            label.anchorTime = 50;
            label.boxDot = boxDot;
            label.boxY = boxY;
            label.boxSize = boxSize;
            v.rec->labels.append(label);
        }
        CWaveShow &f = *v.frame;
        const QColor fill = env()->LabelBackColor;

        for (QWidget *pane : QList<QWidget *>{f.anaShow, f.dgtShow}) {
            const QImage screen = grab(pane);
            QCOMPARE(hasColour(screen, 150, pane->height() / 2, fill), covers);
        }

        QTemporaryDir dir;
        const QString pdf = tempPath(dir, "far.pdf");
        printInto(pdf);
        f.PrintShow(false);
        QVERIFY(pdfPageCount(pdf) > 0);

        const QString bmp = tempPath(dir, "far.bmp");
        testsupport::seam().paths.enqueue(bmp);
        f.SaveWaveGraph();
        const QImage saved(bmp);
        QVERIFY(!saved.isNull());
        QCOMPARE(hasColour(saved, f.LeftMargin + 150, 60, fill), covers);

        // From analog content y 40 (of 120) into the status row.
        f.copyStart = QPoint(f.LeftMargin + 10, 40);
        f.copyEnd = QPoint(f.LeftMargin + 200, f.TagsViewTop + 40);
        f.CopyRegionToClipboard();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.width(), 191);
        QCOMPARE(hasColour(copied, 140, 30, fill), covers);
        QCOMPARE(hasColour(copied, 140, copied.height() - 10, fill), covers);
    }

    // Region copy: the frame rectangle maps onto the pane content through
    // the pane's place in the frame (3 pixels right of the name column; the
    // status pane 3 below the status row top, past the bar) and the pane's
    // scroll offsets; rows of the bar between the panes belong to neither.
    // Drag points are given relative to (name column width, status row
    // top); the analog part's y relative to the status row top, the status
    // part in content coordinates.
    void copyRegion_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QRect>("analogPart"); // edges included
        QTest::addColumn<QRect>("statusPart");
        // Offsets: h 100, analog v 0, status v 20: content x = dx - 3 + 100,
        // status content y = dy - 3 + 20.
        QTest::newRow("status row") << QPoint(10, 5) << QPoint(60, 25) << QRect()
                                    << QRect(QPoint(107, 22), QPoint(157, 42));
        QTest::newRow("status row, reversed") << QPoint(60, 25) << QPoint(10, 5) << QRect()
                                              << QRect(QPoint(107, 22), QPoint(157, 42));
        QTest::newRow("one pixel wide") << QPoint(10, 5) << QPoint(11, 25) << QRect()
                                        << QRect(QPoint(107, 22), QPoint(108, 42));
        QTest::newRow("analog row") << QPoint(10, -150) << QPoint(60, -80)
                                    << QRect(QPoint(107, -150), QPoint(157, -80)) << QRect();
        // The upper part ends at the analog pane's last row, the lower part
        // starts at the status content's current top (its v offset).
        QTest::newRow("both rows") << QPoint(10, -30) << QPoint(40, 30)
                                   << QRect(QPoint(107, -30), QPoint(137, -1))
                                   << QRect(QPoint(107, 20), QPoint(137, 47));
        QTest::newRow("from the bar") << QPoint(10, 1) << QPoint(60, 25) << QRect()
                                      << QRect(QPoint(107, 20), QPoint(157, 42));
        QTest::newRow("to the bar") << QPoint(10, -30) << QPoint(40, 1)
                                    << QRect(QPoint(107, -30), QPoint(137, -1)) << QRect();
        // From the name column's edge: the 3 bar columns are left out.
        QTest::newRow("from the column edge") << QPoint(0, 5) << QPoint(20, 25) << QRect()
                                              << QRect(QPoint(100, 22), QPoint(117, 42));
    }

    void copyRegion()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QRect, analogPart);
        QFETCH(QRect, statusPart);
        View v(oneSegment(500, 1000.0, analogChannels(2, 500), statusChannels(6, 500)));
        CWaveShow &f = *v.frame;
        const QPoint corner(f.LeftMargin, f.TagsViewTop);
        QVERIFY(f.TagsViewTop > 150);
        if (!analogPart.isNull())
            analogPart.translate(0, f.TagsViewTop);
        f.SyncHScroll(100);
        f.dgtShow->vScroll = 20;
        f.anaShow->vScroll = 0;
        f.copyStart = start + corner;
        f.copyEnd = end + corner;
        f.CopyRegionToClipboard();
        const QImage got = asRgb32(QGuiApplication::clipboard()->image());
        const int w = std::max(analogPart.width(), statusPart.width());
        QCOMPARE(got.size(), QSize(w, analogPart.height() + statusPart.height()));

        QImage want(got.size(), QImage::Format_RGB32);
        want.fill(Qt::white);
        {
            QPainter p(&want);
            if (!analogPart.isEmpty())
                p.drawImage(QPoint(0, 0), paneImage(f, f.anaShow), analogPart);
            if (!statusPart.isEmpty())
                p.drawImage(QPoint(0, analogPart.height()), paneImage(f, f.dgtShow), statusPart);
        }
        QVERIFY(got == want);
        if (!statusPart.isEmpty())
            QVERIFY(hasTrace(got));
    }

    void degenerateRegionLeavesTheClipboard_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("same x") << QPoint(350, 200) << QPoint(350, 230);
        QTest::newRow("same y") << QPoint(350, 200) << QPoint(400, 200);
    }

    void degenerateRegionLeavesTheClipboard()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        View v(oneSegment(500, 1000.0, {}, statusChannels(3, 500)));
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        v.frame->copyStart = start;
        v.frame->copyEnd = end;
        v.frame->CopyRegionToClipboard();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QVERIFY(QGuiApplication::clipboard()->image().isNull());
    }

    // The drag that copyMode arms: press, move and release on the frame.
    void copyDragPutsTheRegionOnTheClipboard()
    {
        View v(oneSegment(500, 1000.0, {}, statusChannels(6, 500)));
        CWaveShow &f = *v.frame;
        f.copyMode = true;
        const int t = f.TagsViewTop;
        press(&f, QPoint(f.LeftMargin + 20, t + 10));
        move(&f, QPoint(f.LeftMargin + 50, t + 30), Qt::LeftButton);
        release(&f, QPoint(f.LeftMargin + 70, t + 40));
        QVERIFY(!f.copyMode);
        const QImage got = QGuiApplication::clipboard()->image();
        QCOMPARE(got.size(), QSize(51, 31));
    }

    // Pane offsets that lie beyond the content (a stale scroll) copy white.
    void regionBeyondTheContentIsWhite()
    {
        View v(oneSegment(50, 1000.0, {}, statusChannels(3, 50)));
        CWaveShow &f = *v.frame;
        f.SyncHScroll(5000);
        f.copyStart = QPoint(f.LeftMargin + 10, f.TagsViewTop + 5);
        f.copyEnd = QPoint(f.LeftMargin + 40, f.TagsViewTop + 25);
        f.CopyRegionToClipboard();
        const QImage got = asRgb32(QGuiApplication::clipboard()->image());
        QCOMPARE(got.size(), QSize(31, 21));
        QImage white(got.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(got == white);
    }
};

OSCIVANE_TEST_MAIN(TestExport)
#include "tst_export.moc"
