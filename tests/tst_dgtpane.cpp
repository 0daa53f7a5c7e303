/*
 * Checks the status pane: its traces, cursor lines, value texts, grids, scrolling, labels, mouse
 * handling and printing. Pane holds a pane without a frame, for tests that paint into an image and
 * look at single pixels; View puts one into a frame, for tests where a press or wheel step must
 * also reach the settings or the time axis. At zoom 1 a sample is two pixels wide, rows are 20
 * high and bands 13, and most expected positions follow from that. Drawing methods are called
 * directly, so display attributes and scroll offsets have to be set before the paint.
 */
#include "GuiSupport.h"
#include "PaintLog.h"
#include "PlainStatusTraces.h"
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CDigitalShow.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

using namespace guisupport;

namespace {

// A status pane on its own (no frame), sized, with a recording.
struct Pane
{
    // The recording is declared before the pane that gets a raw pointer to it. Members are
    // destroyed in reverse order, so the pane goes first and never outlives its recording.
    std::unique_ptr<CComtradeFile> rec;
    std::unique_ptr<CDigitalShow> pane;

    explicit Pane(const TestRecording &plan, const QSize &size = QSize(200, 120))
        : rec(makeRecording(plan)), pane(std::make_unique<CDigitalShow>())
    {
        pane->resize(size);
        pane->SetWaveData(rec.get());
    }
    WaveDisplayAttr &display() { return rec->display; }

    // The paint sequence into an image of the pane's size.
    QImage paint()
    {
        // The magenta ground marks pixels that the pane leaves unpainted, so they cannot pass for
        // its background colour.
        QImage image(pane->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        pane->DrawDigital(&painter);
        return image;
    }
};

// A frame inside a host widget, shown offscreen, with 1000 samples at
// 1000 Hz (2 pixels a sample, first sample 100 ms before the trigger) and
// the given number of status channels.
struct View : HostedFrame
{
    explicit View(int statusChannels = 1, bool withRecording = true) : HostedFrame(QSize(600, 400))
    {
        // Without a recording the frame is still shown, so noRecording can send events to a pane
        // that has no data.
        if (withRecording) {
            QList<TestStatus> status;
            // The states alternate with each sample, so every status channel has a 1 and mode 1
            // would keep them all.
            for (int i = 0; i < statusChannels; ++i)
                status.append({QStringLiteral("S%1").arg(i), statesOf(1000, [](int j) { return j % 2; })});
            TestRecording plan = oneSegment(1000, 1000.0, {}, status);
            plan.firstSampleOffsetMs = -100;
            setRecording(makeRecording(plan));
        }
        showFrame();
    }
    CDigitalShow *pane() { return frame->dgtShow; }
};

// Ten samples at 1000 Hz: S0 is 1 at sample 2, S1 never, S2 after sample
// 5, S3 always.
TestRecording fourRows()
{
    return oneSegment(10, 1000.0, {},
                      {{"S0", statesOf(10, [](int i) { return i == 2; })},
                       {"S1", statesOf(10, [](int) { return 0; })},
                       {"S2", statesOf(10, [](int i) { return i > 5; })},
                       {"S3", statesOf(10, [](int) { return 1; })}});
}

// Gives the first differing pixel from the top left, row by row, for the failure message. Both
// images must have the same size, and equal images give an empty string.
QString firstDifference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first difference at (%1, %2)").arg(x).arg(y);
    return QString();
}

// The value texts are drawn in the inverse of the background, so tests find them by this colour.
QColor inverseOf(const QColor &c)
{
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

} // namespace

class TestDgtPane : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        useColourScheme1();
        // New recordings take their zooms from the settings, which the
        // wheel tests change.
        env()->ZoomX = env()->WaveZoomY = env()->TagsZoomY = 1.0;
        // The settings object is shared by all tests, so a flag that one test turns on would
        // otherwise still be on in the next.
        env()->ShowBaseLine = true;
        env()->ShowTriggerLine = false;
        env()->ShowLabel = true;
        env()->ShowGrid = false;
        env()->ShowVertGrid = false;
    }

    void rowsAndBands_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<double>("tagsZoomY");
        QTest::addColumn<QVector<int>>("rows");
        QTest::addColumn<int>("firstBase");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("band");
        // Row 20, band 13; the first base line lies at -int(1.0 x zoom) + row.
        QTest::newRow("all channels") << 0 << -1 << 1.0 << QVector<int>{0, 1, 2, 3} << 19 << 20 << 13;
        QTest::newRow("only channels with a 1") << 1 << -1 << 1.0 << QVector<int>{0, 2, 3} << 19 << 20 << 13;
        // Hiding channel 2 closes the gap: channel 3 moves up from row 3 to row 2 and keeps its
        // own colour.
        QTest::newRow("hidden channel") << 0 << 2 << 1.0 << QVector<int>{0, 1, 3} << 19 << 20 << 13;
        // Two reasons to leave a channel out apply together: S0 is hidden and S1 never becomes 1,
        // so S2 takes the first row.
        QTest::newRow("mode 1 with a hidden channel") << 1 << 0 << 1.0 << QVector<int>{2, 3} << 19 << 20 << 13;
        // int(20 x 0.2) = 4 is raised to 5, band 3; int(0.2) = 0.
        QTest::newRow("smallest rows") << 0 << -1 << 0.2 << QVector<int>{0, 1, 2, 3} << 5 << 5 << 3;
        // Rows of 40 and bands of 26 start at -2 + 40.
        QTest::newRow("double rows") << 0 << -1 << 2.0 << QVector<int>{0, 1, 2} << 38 << 40 << 26;
    }

    void rowsAndBands()
    {
        QFETCH(int, mode);
        QFETCH(int, hidden);
        QFETCH(double, tagsZoomY);
        QFETCH(QVector<int>, rows);
        QFETCH(int, firstBase);
        QFETCH(int, row);
        QFETCH(int, band);
        Pane p(fourRows(), QSize(200, 120));
        p.display().digitalMode = quint8(mode);
        p.display().tagsZoomY = tagsZoomY;
        if (hidden >= 0)
            p.display().digitalSlot[hidden] = -1;
        // Cursors at the right end, away from the checked columns.
        p.display().lineCDot = p.display().lineBDot = 10;
        const QImage image = p.paint();
        const QColor back = env()->WaveBackColor;
        for (int r = 0; r < rows.size(); ++r) {
            const int channel = rows.at(r);
            // The colour goes by channel number while the position goes by row, so a channel drawn
            // in the wrong row fails the check.
            const QColor colour = AnalogPhaseColors[channel % 3];
            const QByteArray &states = p.rec->digitalChannels.at(channel).states;
            const int base = firstBase + r * row;
            if (base >= image.height())
                break;
            for (int s = 0; s < 10; ++s) {
                // Sample s covers the pixels 2s and 2s + 1. Edges and strokes stand on the even
                // ones, so the odd pixel shows only the horizontal lines.
                const int x = 2 * s + 1; // inside sample s
                QVERIFY2(hasColour(image, x, base, colour), qPrintable(QStringLiteral("row %1 sample %2").arg(r).arg(s)));
                // The base line runs under every sample, but the top line only where the state is
                // not 0. In the first row of 20 that is y 19 - 13 = 6.
                QCOMPARE(hasColour(image, x, base - band, colour), states.at(s) != 0);
                // Just below the top line is background even where the state is 1, so a band is
                // hollow between its strokes.
                QVERIFY(hasColour(image, x, base - band + 1, back));
            }
        }
        // One row past the last must be empty: 19 + 4 x 20 = 99 for four rows. With rows of 40 it
        // would be 38 + 3 x 40 = 158, below the image, and the check is skipped.
        const int after = firstBase + rows.size() * row;
        if (after < image.height())
            QVERIFY(hasColour(image, 5, after, back));
    }

    void edgesAndStrokes()
    {
        // S3 is 1 throughout: a rising edge at x 0, then a short stroke at
        // every sample boundary inside the band (from band top + 2 to the
        // base line - 1); S2 rises at sample 6 (x 12).
        Pane p(fourRows());
        p.display().lineCDot = p.display().lineBDot = 10;
        const QImage image = p.paint();
        const QColor red = AnalogPhaseColors[0];
        const QColor yellow = AnalogPhaseColors[2];
        // S3's base line lies at 79 and its band top at 66.
        const int base3 = 19 + 3 * 20;
        const int top3 = base3 - 13;
        QVERIFY(hasColour(image, 0, top3 + 1, red));
        // The stroke at x 2 runs from y 68 to 78. The pixel at 67 stays free, which tells it from
        // the full edge at x 0.
        QVERIFY(hasColour(image, 2, top3 + 2, red));
        QVERIFY(hasColour(image, 2, base3 - 1, red));
        QVERIFY(!hasColour(image, 2, top3 + 1, red));
        QVERIFY(!hasColour(image, 3, top3 + 5, red));
        const int base2 = 19 + 2 * 20;
        QVERIFY(hasColour(image, 12, base2 - 13 + 1, yellow));
        // x 10 is the start of sample 5, where S2 is still 0, so no edge may stand there.
        QVERIFY(!hasColour(image, 10, base2 - 13 + 1, yellow));
        // S0 falls at sample 3 (x 6): a full edge there.
        QVERIFY(hasColour(image, 6, 19 - 13 + 1, red));
    }

    // A row is drawn as far as it shows: rows of 20 (bands of 13) with base
    // lines at 19 + 20 i - vScroll.
    void partlyVisibleRows_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("vScroll");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("channel");
        // Row 0 scrolled up by 10: base line at 9, band top at -4; sample 2
        // (x 4) rises from above the pane.
        QTest::newRow("band top above, base line") << 120 << 10 << QPoint(1, 9) << 0;
        QTest::newRow("band top above, edge") << 120 << 10 << QPoint(4, 0) << 0;
        // Row 3 (always 1) in a pane 70 high: base line 79 below it, band
        // top 66 inside.
        QTest::newRow("base line below") << 70 << 0 << QPoint(1, 66) << 3;
    }

    // A row that is cut by the pane's border must still show its inner part. Skipping a row
    // because one of its lines is outside would lose the checked pixel.
    void partlyVisibleRows()
    {
        QFETCH(int, height);
        QFETCH(int, vScroll);
        QFETCH(QPoint, pixel);
        QFETCH(int, channel);
        Pane p(fourRows(), QSize(200, height));
        p.pane->SetVScroll(vScroll);
        p.display().lineCDot = p.display().lineBDot = 10;
        const QImage image = p.paint();
        QVERIFY(hasColour(image, pixel.x(), pixel.y(), AnalogPhaseColors[channel % 3]));
    }

    // Sets the pane's trace drawing against plainTraces, a simple reference. The rows vary what
    // can break a faster method: zoom, scroll, pens, row heights, segment borders and opacity.
    void sameAsPlainDrawing_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("hScroll");
        QTest::addColumn<int>("vScroll");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<int>("penStyle");
        QTest::addColumn<double>("tagsZoomY");
        QTest::addColumn<bool>("segments");
        QTest::addColumn<double>("opacity");
        const int solid = Qt::SolidLine;
        QTest::newRow("zoom 1") << 1.0 << 0 << 0 << 1 << solid << 1.0 << false << 1.0;
        QTest::newRow("zoom 1 scrolled") << 1.0 << 333 << 0 << 1 << solid << 1.0 << false << 1.0;
        QTest::newRow("zoom 1.25") << 1.25 << 101 << 0 << 1 << solid << 1.0 << false << 1.0;
        // At zoom 16 a sample is 32 pixels wide. 156 x 32 = 4992, so the view begins 11 pixels
        // inside sample 156.
        QTest::newRow("zoom 16") << 16.0 << 5003 << 0 << 1 << solid << 1.0 << false << 1.0;
        QTest::newRow("zoom 0.75") << 0.75 << 77 << 0 << 1 << solid << 1.0 << false << 1.0;
        QTest::newRow("zoom 0.5") << 0.5 << 1234 << 0 << 1 << solid << 1.0 << false << 1.0;
        QTest::newRow("zoom 0.3 segments") << 0.3 << 321 << 0 << 1 << solid << 1.0 << true << 1.0;
        QTest::newRow("zoom 0.25") << 0.25 << 999 << 0 << 1 << solid << 1.0 << false << 1.0;
        QTest::newRow("zoom 1/8") << 0.125 << 50 << 0 << 1 << solid << 1.0 << false << 1.0;
        // At zoom 1/32 sixteen samples share one pixel, so the 5000 samples need about 312 pixels
        // and the whole recording fits into the pane.
        QTest::newRow("zoom 1/32") << 0.03125 << 10 << 0 << 1 << solid << 1.0 << false << 1.0;
        QTest::newRow("zoom 1/32 segments") << 0.03125 << 0 << 0 << 1 << solid << 1.0 << true << 1.0;
        QTest::newRow("zoom 1 segments") << 1.0 << 2100 << 0 << 1 << solid << 1.0 << true << 1.0;
        QTest::newRow("pen width 0") << 0.25 << 40 << 0 << 0 << solid << 1.0 << false << 1.0;
        QTest::newRow("pen width 2") << 1.0 << 60 << 0 << 2 << solid << 1.0 << false << 1.0;
        QTest::newRow("pen width 3, zoom 1/32") << 0.03125 << 0 << 0 << 3 << solid << 1.0 << true << 1.0;
        QTest::newRow("dashed pen") << 1.0 << 17 << 0 << 1 << int(Qt::DashLine) << 1.0 << false << 1.0;
        QTest::newRow("dotted pen, zoom 1/4") << 0.25 << 5 << 0 << 1 << int(Qt::DotLine) << 1.0 << true << 1.0;
        QTest::newRow("tall rows, scrolled down") << 1.0 << 20 << 30 << 1 << solid << 2.0 << false << 1.0;
        QTest::newRow("smallest rows") << 0.5 << 0 << 0 << 1 << solid << 0.2 << false << 1.0;
        QTest::newRow("half opaque") << 0.25 << 30 << 0 << 1 << solid << 1.0 << true << 0.5;
        // The content is 5000 x 2 = 10000 pixels wide, so the pane shows its last 200 pixels and
        // then 200 without samples.
        QTest::newRow("scrolled to the end") << 1.0 << 9800 << 0 << 1 << solid << 1.0 << false << 1.0;
    }

    void sameAsPlainDrawing()
    {
        QFETCH(double, zoom);
        QFETCH(int, hScroll);
        QFETCH(int, vScroll);
        QFETCH(int, penWidth);
        QFETCH(int, penStyle);
        QFETCH(double, tagsZoomY);
        QFETCH(bool, segments);
        QFETCH(double, opacity);
        // The five segments add up to the same 5000 samples, with a very short one of 7 at a low
        // rate among them.
        const QVector<int> counts = segments ? QVector<int>{1000, 333, 2500, 7, 1160}
                                             : QVector<int>{5000};
        const QVector<double> rates = segments ? QVector<double>{1000, 500, 1000, 20, 1000}
                                               : QVector<double>{1000};
        Pane p(patterns(counts, rates), QSize(400, 180));
        std::unique_ptr<CComtradeFile> &rec = p.rec;
        // A state byte that is neither 0 nor 1. Both ways of drawing must treat it alike.
        rec->digitalChannels[7].states[5] = 2;
        rec->display.zoomX = zoom;
        rec->display.tagsZoomY = tagsZoomY;
        for (int i = 0; i < 8; ++i) {
            rec->display.digitalPenWidth[i] = penWidth;
            rec->display.digitalPenStyle[i] = penStyle;
        }
        p.pane->SetHScroll(hScroll);
        p.pane->SetVScroll(vScroll);
        QImage fast(400, 180, QImage::Format_RGB32);
        QImage plain(400, 180, QImage::Format_RGB32);
        fast.fill(Qt::white);
        plain.fill(Qt::white);
        {
            QPainter painter(&fast);
            // At half opacity a pixel that is painted twice comes out darker than one painted
            // once, so this also compares how often each pixel is painted.
            painter.setOpacity(opacity);
            p.pane->DrawDgtTraces(&painter);
        }
        {
            QPainter painter(&plain);
            painter.setOpacity(opacity);
            // The reference knows nothing of the pane's scroll position and is given the offsets,
            // which must match those set above.
            plainTraces(painter, *rec, hScroll, vScroll);
        }
        QVERIFY2(fast == plain, qPrintable(firstDifference(fast, plain)));
        // Two empty images would be equal as well, so the traces must also differ from blank
        // paper.
        QImage blank(400, 180, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(fast != blank);
    }

    void scrolledEqualsShifted_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("horizontal, zoom 1") << 1.0 << 41 << 0;
        QTest::newRow("horizontal, zoom 1/32") << 0.03125 << 77 << 0;
        QTest::newRow("vertical") << 1.0 << 0 << 20;
        QTest::newRow("both, zoom 4") << 4.0 << 130 << 40;
    }

    // Scrolling may only move the picture. Grouping samples by the visible part instead of by the
    // whole recording would change the traces as they move, which shows most at zoom 1/32.
    void scrolledEqualsShifted()
    {
        QFETCH(double, zoom);
        QFETCH(int, dx);
        QFETCH(int, dy);
        Pane p(patterns({5000}, {1000}), QSize(400, 180));
        p.display().zoomX = zoom;
        // At zoom 1 the cursors lie at x 120 and 180, inside the pane, and must move along with
        // the traces.
        p.display().lineCDot = 60;
        p.display().lineBDot = 90;
        const QImage unscrolled = p.paint();
        p.pane->SetHScroll(dx);
        p.pane->SetVScroll(dy);
        const QImage scrolled = p.paint();
        // The background stops 3 pixels short of the right edge.
        for (int y = 0; y + dy < 180; ++y)
            for (int x = 0; x + dx < 400 - 3; ++x)
                QVERIFY2(scrolled.pixel(x, y) == unscrolled.pixel(x + dx, y + dy),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    void cursorLines_data()
    {
        QTest::addColumn<bool>("showBase");
        QTest::addColumn<bool>("showTrigger");
        QTest::newRow("Line C only") << false << false;
        QTest::newRow("with Line B") << true << false;
        QTest::newRow("with the trigger") << true << true;
    }

    void cursorLines()
    {
        QFETCH(bool, showBase);
        QFETCH(bool, showTrigger);
        env()->ShowBaseLine = showBase;
        env()->ShowTriggerLine = showTrigger;
        Pane p(oneSegment(100, 1000.0, {}, {{"S0", statesOf(100, [](int) { return 0; })}}));
        p.display().lineBDot = 10.1; // x 20
        p.display().lineCDot = 30.1; // x 60
        p.display().triggerDot = 20; // x 40
        // The scroll moves the lines from 20, 40 and 60 to 16, 36 and 56.
        p.pane->SetHScroll(4);
        const QImage image = p.paint();
        // y 100 is far below the single row, whose base line is at 19, so only a cursor line can
        // colour these pixels.
        QCOMPARE(hasColour(image, 16, 100, env()->BaseLineColor), showBase);
        QCOMPARE(hasColour(image, 36, 100, QColor(255, 0, 0)), showTrigger);
        // The first and last of the 120 pixel rows show that the line spans the pane's full
        // height. The pixel at x 55 shows that it does not spread to the left.
        QVERIFY(hasColour(image, 56, 0, env()->StaticLineColor));
        QVERIFY(hasColour(image, 56, 119, env()->StaticLineColor));
        QVERIFY(hasColour(image, 55, 100, env()->WaveBackColor));
    }

    void cursorOnOrBeyondLastSample_data()
    {
        QTest::addColumn<double>("dot");
        QTest::newRow("on the last sample") << 10.0;
        QTest::newRow("beyond it") << 25.1;
        QTest::newRow("far beyond") << 1e12;
        QTest::newRow("before the first") << -3.0;
    }

    void cursorOnOrBeyondLastSample()
    {
        // Ten samples end at TotalWidth 20; DotToX there answers 0.
        QFETCH(double, dot);
        Pane p(oneSegment(10, 1000.0, {}, {{"S0", statesOf(10, [](int) { return 1; })}}));
        // With Line B off, it cannot cover Line C at the checked pixels.
        env()->ShowBaseLine = false;
        p.display().lineCDot = dot;
        const QImage image = p.paint();
        // All four positions, even the one before the first sample, put the line at the end of the
        // content. Drawing it at DotToX's answer would place it at x 0.
        QVERIFY(hasColour(image, 20, 50, env()->StaticLineColor));
        QVERIFY(!hasColour(image, 0, 50, env()->StaticLineColor));
        // No value readout for such a cursor: no text colour anywhere.
        const QColor text = inverseOf(env()->WaveBackColor);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                QVERIFY(!hasColour(image, x, y, text));
    }

    void valuesAtLineC()
    {
        // Line C inside the band: the value text appears right of it.
        Pane p(oneSegment(10, 1000.0, {}, {{"S0", statesOf(10, [](int) { return 1; })}}));
        // Dot 0.1 lies on sample 0, so the line stands at x 0 and the text to its right. An area
        // is searched, not one pixel, because the shape of the digit depends on the font.
        p.display().lineCDot = 0.1;
        const QImage image = p.paint();
        const QColor text = inverseOf(env()->WaveBackColor);
        bool found = false;
        for (int y = 0; y < 20 && !found; ++y)
            for (int x = 5; x < 25 && !found; ++x)
                found = hasColour(image, x, y, text);
        QVERIFY(found);
    }

    void valueIsLineCSample_data()
    {
        QTest::addColumn<double>("zoomX");
        QTest::addColumn<bool>("onesFrom5"); // S0 is 1 from sample 5 on, else up to 4
        QTest::addColumn<bool>("shown");
        // Line C on sample 5. At zoom 1/4 a sample is half a pixel wide:
        // samples 4 and 5 share pixel int(5 x 2 x 0.25) = 2, whose first
        // sample is 4. The value is still sample 5's, as the cursor box
        // and the analog names read it.
        QTest::newRow("zoom 1, 1 from 5") << 1.0 << true << true;
        QTest::newRow("zoom 1, 1 up to 4") << 1.0 << false << false;
        QTest::newRow("zoom 1/4, 1 from 5") << 0.25 << true << true;
        QTest::newRow("zoom 1/4, 1 up to 4") << 0.25 << false << false;
        // int(5 x 2 x 0.03125) = 0, so sample 5 shares its pixel with sample 0, whose state is 0.
        // Reading the pixel's first sample would show no 1.
        QTest::newRow("zoom 1/32, 1 from 5") << 0.03125 << true << true;
    }

    void valueIsLineCSample()
    {
        QFETCH(double, zoomX);
        QFETCH(bool, onesFrom5);
        QFETCH(bool, shown);
        // The comparison turns the pattern around: for sample 4, onesFrom5 true gives 0 and false
        // gives 1.
        Pane p(oneSegment(20, 1000.0, {}, {{"S0", statesOf(20, [onesFrom5](int j) { return (j >= 5) == onesFrom5; })}}));
        p.display().zoomX = zoomX;
        // The device logs the texts drawn, so the digit is compared as text and the font plays no
        // part.
        paintlog::Device device(200, 120);
        QPainter painter(&device);
        p.pane->DrawLineCValues(&painter, 5.1);
        painter.end();
        QCOMPARE(device.textsEqual("1").size(), shown ? 1 : 0);
    }

    void modeHiddenPaintsNothing()
    {
        Pane p(fourRows());
        p.display().digitalMode = 2;
        // Goes through the widget's own painting, not DrawDigital. The 40 columns checked hold all
        // ten samples and the end of the content at x 20, where cursors could appear.
        const QImage image = grab(p.pane.get());
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 120; ++y) {
                QVERIFY(!hasColour(image, x, y, AnalogPhaseColors[0]));
                QVERIFY(!hasColour(image, x, y, env()->StaticLineColor));
            }
    }

    void scrollRange_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("maximum");
        // Ten channels, the even five have a 1, channel 0 hidden; rows of
        // 20 in a pane 50 high.
        QTest::newRow("mode 0 counts every channel") << 0 << 10 << 150;
        // Five channels x 20 - 50 = 50. Channel 0 counts although it is hidden and draws no row.
        QTest::newRow("mode 1 counts channels with a 1, hidden too") << 1 << 10 << 50;
        QTest::newRow("mode 2") << 2 << 10 << 0;
        QTest::newRow("no status channels") << 0 << 0 << 0;
    }

    void scrollRange()
    {
        QFETCH(int, mode);
        QFETCH(int, channels);
        QFETCH(int, maximum);
        QList<TestStatus> status;
        for (int i = 0; i < channels; ++i)
            status.append({QStringLiteral("S%1").arg(i), statesOf(10, [i](int) { return i % 2 == 0; })});
        TestRecording plan = oneSegment(10, 1000.0, {}, status);
        plan.digitalMode = mode;
        Pane p(plan, QSize(200, 50));
        if (channels > 0)
            p.display().digitalSlot[0] = -1;
        // The largest value is the height of all counted rows minus the pane's: 10 x 20 - 50 = 150
        // in mode 0. With nothing to show it stays 0 and does not become negative.
        p.pane->UpdateScrollRange();
        QCOMPARE(p.pane->scrollBar->minimum(), 0);
        QCOMPARE(p.pane->scrollBar->maximum(), maximum);
    }

    void pressMovesCursors_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("hScroll");
        QTest::addColumn<double>("dot");
        QTest::addColumn<double>("time");
        // dot = XToDot(x + hScroll) + 0.1 at 2 pixels a sample; time is
        // -100 + the whole samples before the pixel.
        QTest::newRow("left") << int(Qt::LeftButton) << 10 << 0 << 5.1 << -95.0;
        QTest::newRow("left, scrolled") << int(Qt::LeftButton) << 10 << 100 << 55.1 << -45.0;
        // x 15 lies in the middle of sample 7: 15 / 2 + 0.1 = 7.6, while the time counts only the
        // 7 whole samples, -100 + 7 = -93.
        QTest::newRow("right") << int(Qt::RightButton) << 15 << 0 << 7.6 << -93.0;
        // 250 + 1800 = 2050 is past the content's 2000 pixels, so the position is held at the end:
        // dot 1000 and time -100 + 1000 = 900.
        QTest::newRow("beyond the content") << int(Qt::LeftButton) << 250 << 1800 << 1000.1 << 900.0;
    }

    void pressMovesCursors()
    {
        QFETCH(int, button);
        QFETCH(int, x);
        QFETCH(int, hScroll);
        QFETCH(double, dot);
        QFETCH(double, time);
        View v;
        // The scroll is set through the frame, and the press gives a widget position, so the pane
        // must add the offset before it works out the sample.
        v.frame->SyncHScroll(hScroll);
        checkPressSetsCursor(v.frame, v.rec.get(), v.pane(), QPoint(x, 20), Qt::MouseButton(button),
                             dot, time);
    }

    void labelClickDoesNotMoveTheCursor()
    {
        View v;
        WaveLabel label;
        label.channelName = QStringLiteral("S0");
        label.text = QStringLiteral("trip");
        label.boxDot = 10; // x 20
        label.boxY = 10;   // y 10 at amplitude zoom 1
        label.boxSize = QSize(30, 15);
        v.rec->labels.append(label);
        // The box covers x 20 to 50 and y 10 to 25, so the press hits it and only selects the
        // label.
        press(v.pane(), QPoint(30, 15));
        QCOMPARE(v.pane()->selectedLabel, &v.rec->labels.first());
        QCOMPARE(v.rec->display.lineCDot, 0.0);
        // The first press outside the box only ends the selection. Line C moves with the press
        // after that, to 100 / 2 + 0.1 = 50.1.
        press(v.pane(), QPoint(100, 50));
        QVERIFY(v.pane()->selectedLabel == nullptr);
        QCOMPARE(v.rec->display.lineCDot, 0.0);
        press(v.pane(), QPoint(100, 50));
        QCOMPARE(v.rec->display.lineCDot, 50.1);
        grab(v.pane()); // the label is drawn with its row
    }

    void deleteLabel()
    {
        View v;
        WaveLabel a;
        a.channelName = QStringLiteral("S0");
        a.text = QStringLiteral("a");
        a.boxSize = QSize(30, 15);
        WaveLabel b = a;
        b.text = QStringLiteral("b");
        // Moves only b, to x 200. Both labels have the same size and height, so the x of the press
        // decides which one is hit.
        b.boxDot = 100;
        v.rec->labels = {a, b};
        press(v.pane(), QPoint(205, 12)); // inside b's box (x 200..230)
        QVERIFY(v.pane()->selectedLabel);
        // Only the selected label goes, and the selection with it, since the pointer referred to
        // an entry of the list.
        v.pane()->OnDelLabel();
        QCOMPARE(v.rec->labels.size(), 1);
        QCOMPARE(v.rec->labels.first().text, QStringLiteral("a"));
        QVERIFY(v.pane()->selectedLabel == nullptr);
        // A label picked from a list that was replaced since is not read.
        press(v.pane(), QPoint(25, 12));
        QVERIFY(v.pane()->selectedLabel);
        // Replacing the list destroys the selected label and leaves the pointer without an object.
        // Deleting must then remove nothing and just clear the selection.
        v.rec->labels = {b};
        v.pane()->OnDelLabel();
        QCOMPARE(v.rec->labels.size(), 1);
        QVERIFY(v.pane()->selectedLabel == nullptr);
    }

    void wheel_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("tagsBefore");
        QTest::addColumn<double>("zoomBefore");
        QTest::addColumn<double>("tagsAfter");
        QTest::addColumn<double>("zoomAfter");
        QTest::addColumn<int>("scrollAfter");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const int none = Qt::NoModifier;
        QTest::newRow("ctrl up") << ctrl << 120 << 1.0 << 1.0 << 1.1 << 1.0 << 50;
        QTest::newRow("ctrl down") << ctrl << -120 << 1.0 << 1.0 << 0.9 << 1.0 << 50;
        // A delta of 0 counts as a step down, not as no step.
        QTest::newRow("ctrl, no delta") << ctrl << 0 << 1.0 << 1.0 << 0.9 << 1.0 << 50;
        // The row zoom is held between 0.5 and 20, and a step at either limit changes nothing.
        QTest::newRow("ctrl at the smallest") << ctrl << -120 << 0.5 << 1.0 << 0.5 << 1.0 << 50;
        QTest::newRow("ctrl at the largest") << ctrl << 120 << 20.0 << 1.0 << 20.0 << 1.0 << 50;
        // Shift doubles or halves the time zoom, which is held between 1/32 and 16.
        QTest::newRow("shift up") << shift << 120 << 1.0 << 1.0 << 1.0 << 2.0 << 50;
        QTest::newRow("shift down") << shift << -120 << 1.0 << 1.0 << 1.0 << 0.5 << 50;
        QTest::newRow("shift up at 16") << shift << 120 << 1.0 << 16.0 << 1.0 << 16.0 << 50;
        QTest::newRow("shift down at 1/32") << shift << -120 << 1.0 << 0.03125 << 1.0 << 0.03125 << 50;
        // A delta of 120 moves the scroll bar by 12 pixels, up for a positive delta. A delta of 5
        // is too small to move it at all.
        QTest::newRow("plain up") << none << 120 << 1.0 << 1.0 << 1.0 << 1.0 << 38;
        QTest::newRow("plain down") << none << -120 << 1.0 << 1.0 << 1.0 << 1.0 << 62;
        QTest::newRow("plain, small delta") << none << 5 << 1.0 << 1.0 << 1.0 << 1.0 << 50;
        // Zooming needs exactly Ctrl or exactly Shift. With both pressed the wheel scrolls as if
        // no key were held.
        QTest::newRow("ctrl+shift scrolls") << (ctrl | shift) << 120 << 1.0 << 1.0 << 1.0 << 1.0 << 38;
        QTest::newRow("alt scrolls") << int(Qt::AltModifier) << 120 << 1.0 << 1.0 << 1.0 << 1.0 << 38;
    }

    void wheel()
    {
        QFETCH(int, modifiers);
        QFETCH(int, delta);
        QFETCH(double, tagsBefore);
        QFETCH(double, zoomBefore);
        QFETCH(double, tagsAfter);
        QFETCH(double, zoomAfter);
        QFETCH(int, scrollAfter);
        // Forty rows of 20 make 800 pixels, so the scroll bar has room for the starting value of
        // 50.
        View v(40);
        WaveDisplayAttr &d = v.rec->display;
        d.tagsZoomY = tagsBefore;
        d.zoomX = zoomBefore;
        // The zooms were written straight into the display, so the ranges are brought up to date
        // first. A QScrollBar limits setValue to its range, and an old range could refuse the 50.
        v.pane()->UpdateScrollRange();
        v.frame->timeAxisShow->UpdateScrollRange();
        v.pane()->scrollBar->setValue(50);
        QCOMPARE(v.pane()->vScroll, 50);
        // The name must be qualified, because inside the class wheel means this test slot and
        // hides the helper.
        guisupport::wheel(v.pane(), QPoint(20, 20), delta, Qt::KeyboardModifiers(modifiers));
        // Steps of 0.1 are not exact in binary, hence the tolerance. The time zoom changes by
        // factors of two, which are exact, and is compared directly.
        QVERIFY(std::fabs(d.tagsZoomY - tagsAfter) < 1e-9);
        QCOMPARE(d.zoomX, zoomAfter);
        QCOMPARE(v.pane()->scrollBar->value(), scrollAfter);
        // The changed zooms reach the settings; the ranges follow them.
        QCOMPARE(env()->TagsZoomY, d.tagsZoomY);
        QCOMPARE(env()->ZoomX, d.zoomX);
        // Repeats the pane's row height, whole pixels and at least 5. At a zoom of 1.1 the rows
        // are 22 high and the forty need 880.
        const int row = std::max(5, int(20 * d.tagsZoomY));
        QCOMPARE(v.pane()->scrollBar->maximum(), std::max(0, 40 * row - v.pane()->height()));
        // The time axis can scroll 50 pixels further than its content is wide.
        QCOMPARE(v.frame->timeAxisShow->scrollBar->maximum(),
                 std::max(0, v.rec->TotalWidth() - v.frame->timeAxisShow->width() + 50));
    }

    void printRect()
    {
        Pane p(fourRows());
        p.display().digitalPrinted[1] = false;
        p.display().digitalSlot[2] = -1;
        // Two printed channels of full rows; status-pane modes play no part.
        p.display().digitalMode = 2;
        // Ten samples of 2 pixels are 20 wide. Of the four channels one is not marked for printing
        // and one is hidden, so two rows of 20 remain.
        QCOMPARE(p.pane->PrintRect(), QRect(0, 0, 20, 40));
        p.rec->rateCount = 0;
        QCOMPARE(p.pane->PrintRect(), QRect(0, 0, 0, 0));
    }

    void print_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("black and white") << false << QPoint(0, 0);
        QTest::newRow("colour") << true << QPoint(0, 0);
        QTest::newRow("colour, shifted") << true << QPoint(10, 5);
    }

    void print()
    {
        // Two channels that are 1 throughout: rows of 20, the last one 4
        // shorter (16, band 10); a 1-run prints as its top line only.
        QFETCH(bool, colour);
        QFETCH(QPoint, offset);
        Pane p(oneSegment(10, 1000.0, {},
                          {{"S0", statesOf(10, [](int) { return 1; })},
                           {"S1", statesOf(10, [](int) { return 1; })}}));
        // Mode 2 hides the traces on screen, and the print must come out all the same.
        p.display().digitalMode = 2;
        p.display().digitalColor[1] = QColor(0, 0, 255);
        QImage image(60, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before the image is read below.
            QPainter painter(&image);
            p.pane->DrawPrint(&painter, p.pane->PrintRect(), offset, colour);
        }
        const QColor first = colour ? p.display().digitalColor[0] : QColor(Qt::black);
        const QColor second = colour ? QColor(0, 0, 255) : QColor(Qt::black);
        const int ox = offset.x();
        const int oy = offset.y();
        // The first row has its base at 20 and its top line at 7. The base itself stays white,
        // because the channel is 1 throughout.
        QVERIFY(hasColour(image, ox + 10, oy + 20 - 13, first));
        QVERIFY(hasColour(image, ox + 10, oy + 20, QColor(Qt::white)));
        QVERIFY(hasColour(image, ox + 10, oy + 36 - 10, second));
        QVERIFY(hasColour(image, ox + 18, oy + 26, second));
        // The line ends at x 18, where sample 9 starts, and does not run across that sample's
        // width.
        QVERIFY(hasColour(image, ox + 19, oy + 26, QColor(Qt::white)));
        QVERIFY(hasColour(image, ox + 10, oy + 36, QColor(Qt::white)));
    }

    void printSquareWave()
    {
        // A fall at sample 3 (x 6): a vertical from the top down to the
        // base line at x 6, then the base line onwards.
        Pane p(oneSegment(10, 1000.0, {}, {{"S0", statesOf(10, [](int i) { return i < 3; })}}));
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            p.pane->DrawPrint(&painter, p.pane->PrintRect(), QPoint(0, 0), false);
        }
        // Single channel: it is the last one, row 16, band 10, base 16.
        const QColor black(Qt::black);
        // Follows the wave from left to right: top line at 16 - 10 = 6, the fall at x 6, then the
        // base line at 16. Under the 1-run the base stays white.
        QVERIFY(hasColour(image, 3, 6, black));
        QVERIFY(hasColour(image, 6, 11, black));
        QVERIFY(hasColour(image, 12, 16, black));
        QVERIFY(hasColour(image, 3, 16, QColor(Qt::white)));
    }

    void printRowAcrossPieces()
    {
        // S0 is 1 for samples 4 .. 7 (x 8 .. 14): row 0 has its base line
        // at 20 and its top line at 20 - 13 = 7. Cut at y 15 (as a page
        // boundary cuts a row), the upper piece holds the top line of the
        // 1-run, the lower one the base line outside it, and neither shows
        // the channel at 0 where it is 1.
        Pane p(oneSegment(10, 1000.0, {},
                          {{"S0", statesOf(10, [](int i) { return i >= 4 && i < 8; })},
                           {"S1", statesOf(10, [](int) { return 0; })}}));
        const QColor black(Qt::black);
        // Prints one slice into an image of its own. The offset of -top moves the slice to y 0, so
        // a recording height y is found at y - top.
        const auto piece = [&p](int top, int height) {
            QImage image(20, height, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            p.pane->DrawPrint(&painter, QRect(0, top, 20, height), QPoint(0, -top), false);
            return image;
        };
        const QImage upper = piece(0, 15);
        QVERIFY(hasColour(upper, 10, 7, black));
        QVERIFY(hasColour(upper, 8, 12, black)); // the rise, cut at the piece's edge
        const QImage lower = piece(15, 25);
        // The base line at 20 is row 5 of this piece. It shows before the rise at x 4 and after
        // the fall at x 16, but not at x 11, where the channel is 1.
        QVERIFY(hasColour(lower, 4, 20 - 15, black));
        QVERIFY(hasColour(lower, 16, 20 - 15, black));
        QVERIFY(hasColour(lower, 11, 20 - 15, QColor(Qt::white)));
        QVERIFY(hasColour(lower, 8, 17 - 15, black)); // the rise's lower part
    }

    // Each method here must return quietly without a recording. Most calls have no result to
    // compare, so the test passes by getting to its end.
    void noRecording()
    {
        CDigitalShow pane;
        pane.resize(100, 60);
        grab(&pane);
        QImage image(100, 60, QImage::Format_RGB32);
        QPainter painter(&image);
        pane.DrawDigital(&painter);
        pane.DrawDotGrid(&painter);
        pane.DrawTimeGrid(&painter);
        pane.DrawPrint(&painter, QRect(0, 0, 100, 60), QPoint(), true);
        QVERIFY(pane.PrintRect().isNull());
        pane.UpdateScrollRange();
        pane.OnDelLabel();
        // The event is built by hand because the handlers are called directly, without going
        // through Qt's event delivery.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        pane.OnMousePressEvent(&e);
        pane.doMousePress(&e);
        pane.doMouseMove(&e);
        pane.OnMouseMoveEvent(&e);
        guisupport::wheel(&pane, QPoint(10, 10), 120, Qt::ShiftModifier);
        // Repeats the mouse and wheel input on a pane inside a frame, where they also pass through
        // the frame's handling.
        View v(1, false);
        press(v.pane(), QPoint(10, 10));
        press(v.pane(), QPoint(10, 10), Qt::RightButton);
        guisupport::wheel(v.pane(), QPoint(10, 10), -120);
        grab(&v.host);
    }

    // Offsets at the end of the int range (content wider than 2^31 pixels
    // is held there): a press adds them without overflow and puts Line C at
    // the end of the content.
    void pressAtTheLargestOffsets()
    {
        Pane p(fourRows());
        // INT_MAX - 10 plus the press position of 100 does not fit into an int, so the sum has to
        // be limited or formed in a wider type.
        p.pane->SetHScroll(INT_MAX - 10);
        p.pane->SetVScroll(INT_MAX - 10);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(100, 50), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        p.pane->OnMousePressEvent(&e);
        // The recording has ten samples, so the end of the content is dot 10, and the press adds
        // its usual 0.1.
        QCOMPARE(p.display().lineCDot, 10.1);
    }

    void staleDisplayState()
    {
        // The display state outlives recordings: counts, states, cursors
        // and zooms that do not fit the recording must only be ignored.
        Pane p(oneSegment(10, 1000.0, {},
                          {{"S0", statesOf(4, [](int) { return 1; })},
                           {"S1", statesOf(10, [](int) { return 1; })}}));
        // Claims six channels where two exist. The number of channels drawn has to be limited by
        // the list and not by this count.
        p.rec->digitalCount = 6;
        p.display().lineCDot = 7.1; // beyond S0's states: reads as 0
        // Comparisons with NaN are false, so a range check written the wrong way round would let
        // it through to the conversion to a pixel.
        p.display().lineBDot = std::numeric_limits<double>::quiet_NaN();
        p.display().triggerDot = -1e300;
        env()->ShowTriggerLine = true;
        p.paint();
        p.pane->UpdateScrollRange();
        QImage image(60, 60, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            p.pane->DrawPrint(&painter, QRect(0, 0, 60, 60), QPoint(), true);
        }
        p.rec->rateCount = 20000; // more than the segment vectors hold
        p.paint();
        p.display().zoomX = std::numeric_limits<double>::quiet_NaN();
        p.paint();
        // A zoom of 0 gives every sample no width, so any step or division based on it must be
        // guarded.
        p.display().zoomX = 0;
        p.paint();
        // Rows of 20 x 1e300 do not fit into an int, so the height has to be limited before it is
        // converted.
        p.display().tagsZoomY = 1e300;
        p.paint();
        p.pane->UpdateScrollRange();
        // The only value compared. For the rest, the test passes if the paints and range updates
        // return.
        QCOMPARE(p.pane->PrintRect().top(), 0);
    }

    void dotGrid()
    {
        Pane p(oneSegment(100, 1000.0));
        env()->ShowGrid = true;
        // Puts a dot at every twentieth pixel both ways, so (20, 40) is set and its neighbour (21,
        // 40) is not.
        p.display().gridHeight = 20;
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            p.pane->DrawDotGrid(&painter);
        }
        QVERIFY(hasColour(image, 20, 40, env()->GridColor));
        QVERIFY(hasColour(image, 21, 40, QColor(Qt::white)));
        // A step that truncates to 0 draws nothing and returns.
        p.display().gridHeight = 0.5;
        QImage empty(200, 120, QImage::Format_RGB32);
        empty.fill(Qt::white);
        {
            QPainter painter(&empty);
            p.pane->DrawDotGrid(&painter);
        }
        QVERIFY(hasColour(empty, 20, 40, QColor(Qt::white)));
    }

    void timeGrid()
    {
        // 1 kHz from -100 ms: a 10 ms grid, lines every 20 pixels from x 0;
        // a following segment without a rate is passed over.
        TestRecording plan;
        // The first segment's 100 samples end at x 200, which is also the pane's width, so the
        // segment without a rate comes into view only when the pane is scrolled.
        plan.counts = {100, 50};
        plan.rates = {1000.0, 0.0};
        plan.firstSampleOffsetMs = -100;
        Pane p(plan);
        env()->ShowVertGrid = true;
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            p.pane->DrawTimeGrid(&painter);
        }
        // Dotted lines from y 0: their first pixel is set.
        const QVector<int> lines = indexesOf(pixelRow(image, 0), env()->GridColor);
        QCOMPARE(lines, (QVector<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180}));
        QImage scrolled(200, 120, QImage::Format_RGB32);
        scrolled.fill(Qt::white);
        // Scrolled by 50, the line at 60 moves to 10 and the one at 200, the end of the first
        // segment, to 150. Nothing follows at 170 or 190, because that segment has no rate.
        p.pane->SetHScroll(50);
        {
            QPainter painter(&scrolled);
            p.pane->DrawTimeGrid(&painter);
        }
        QCOMPARE(indexesOf(pixelRow(scrolled, 0), env()->GridColor),
                 (QVector<int>{10, 30, 50, 70, 90, 110, 130, 150}));
        // Below zoom 1 the lines stay on the samples the traces draw there
        // (sample l at int(l x 2 x zoom)): every 10 samples up to sample
        // 100, the end of the timed segment, is every 10 or 5 pixels.
        p.pane->SetHScroll(0);
        for (const double zoom : {0.5, 0.25}) {
            p.display().zoomX = zoom;
            QImage grouped(200, 120, QImage::Format_RGB32);
            grouped.fill(Qt::white);
            {
                QPainter painter(&grouped);
                p.pane->DrawTimeGrid(&painter);
            }
            // int(20 x 0.5) = 10 and int(20 x 0.25) = 5. Eleven lines are expected, up to x 100
            // and x 50, since sample 100 is now inside the pane.
            const int step = int(20 * zoom);
            QVector<int> expected;
            for (int x = 0; x <= 10 * step; x += step)
                expected << x;
            QCOMPARE(indexesOf(pixelRow(grouped, 0), env()->GridColor), expected);
        }
    }

    void mouseLine()
    {
        Pane p(oneSegment(100, 1000.0));
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Before the mouse has moved over the pane there is no position to mark, so nothing is
        // drawn. The same image can then be used for the second drawing.
        p.pane->DrawMouseLine(&painter);
        QVERIFY(indexesOf(pixelRow(image, 5), env()->MoveLineColor).isEmpty());
        QMouseEvent e(QEvent::MouseMove, QPointF(15, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        p.pane->doMouseMove(&e);
        // x 15 gives 15 / 2 + 0.1 = 7.6. The time counts the 7 whole samples of 1 ms and starts at
        // 0 here.
        QCOMPARE(p.display().hoverDot, 7.6);
        QCOMPARE(p.display().hoverTime, 7.0);
        p.pane->DrawMouseLine(&painter);
        painter.end();
        // Dot 7.6 goes back to int(7.6 x 2) = 15, the pixel under the mouse.
        QCOMPARE(indexesOf(pixelRow(image, 5), env()->MoveLineColor), QVector<int>{15});
    }

    void firstTenThousandSegments()
    {
        // 10005 one-sample segments: only the first 10000 count.
        TestRecording plan;
        plan.counts = QVector<int>(10005, 1);
        plan.rates = QVector<double>(10005, 1000.0);
        plan.status = {{"S0", statesOf(10005, [](int i) { return i % 2; })}};
        Pane p(plan, QSize(300, 60));
        // The view starts 100 pixels before the end of sample 9999, so x 100 is the border between
        // counted and ignored segments.
        p.pane->SetHScroll(2 * 10000 - 100);
        QImage fast(300, 60, QImage::Format_RGB32);
        QImage plain(300, 60, QImage::Format_RGB32);
        fast.fill(Qt::white);
        plain.fill(Qt::white);
        {
            QPainter painter(&fast);
            p.pane->DrawDgtTraces(&painter);
        }
        // The reference is told of 10000 segments only. The pane had to find this limit by itself
        // from the larger count.
        p.rec->rateCount = 10000;
        {
            QPainter painter(&plain);
            plainTraces(painter, *p.rec, 2 * 10000 - 100, 0);
        }
        QVERIFY2(fast == plain, qPrintable(firstDifference(fast, plain)));
        // x 99 belongs to sample 9999, the last one counted, and carries the base line. x 102
        // would be sample 10001 and stays empty.
        QVERIFY(hasColour(fast, 99, 19, AnalogPhaseColors[0]));
        QVERIFY(!hasColour(fast, 102, 19, AnalogPhaseColors[0]));
    }
};

OSCIVANE_TEST_MAIN(TestDgtPane)
#include "tst_dgtpane.moc"
