/*
 * Checks where the time axis puts its lines and labels, first as data and then as pixels. The
 * AltTimeAxis functions return a drawing of lines and label boxes, which the helpers below turn
 * into comparable values, so these tests need no painter. Later tests let a CTimeAxisShow paint
 * into an image and probe single pixels. makeRecording takes segment sizes, rates and the time of
 * the first sample in milliseconds; at zoom 1 a sample takes 2 pixels, and the expected positions
 * build on that. The zooms in env() are shared state and are set again before each test.
 */
#include "GuiSupport.h"
#include "TestSupport.h"

#include "AltTimeAxis.h"
#include "CComtradeFile.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QMap>
#include <QPainter>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

using namespace guisupport;

using Labels = QVector<QPair<QRect, QString>>;

namespace {

// The longest tick at every x of the vertical lines that start at y0.
QMap<int, int> profile(const AltAxisDrawing &drawing, int y0 = 0)
{
    // Ticks of different kinds can fall on one column, so the longest wins: a 6-pixel sample tick
    // under a 10-pixel minor tick reads as 10. A column without a tick has no entry; tests for a
    // missing tick pass -1 as the default, because the plain default of 0 is also a length.
    QMap<int, int> longest;
    for (const QLine &l : drawing.lines) {
        if (l.x1() == l.x2() && l.y1() == y0)
            longest[l.x1()] = std::max(longest.value(l.x1(), -1), std::abs(l.y2() - y0));
    }
    return longest;
}

// Reduces the labels to pairs of box and text, which QCOMPARE can compare as a whole list. The
// order is kept, so an expected list must name the labels in the order the painter adds them.
Labels labelsOf(const AltAxisDrawing &drawing)
{
    Labels labels;
    for (const AltAxisLabel &l : drawing.labels)
        labels.append({l.rect, l.text});
    return labels;
}

// The comparison is by position: the same lines or labels in another order count as a different
// drawing.
bool sameDrawing(const AltAxisDrawing &a, const AltAxisDrawing &b)
{
    return a.lines == b.lines && labelsOf(a) == labelsOf(b);
}

// Works on its own copy, so the caller's drawing stays as it is. Lines and label boxes must move
// by the same distance, or the scroll comparison would fail on the labels alone.
AltAxisDrawing shifted(AltAxisDrawing drawing, int dx)
{
    for (QLine &l : drawing.lines)
        l.translate(dx, 0);
    for (AltAxisLabel &l : drawing.labels)
        l.rect.translate(dx, 0);
    return drawing;
}

// A bare axis (no frame: origin 3) on 1000 samples at 1 kHz.
struct Axis
{
    // Declared before the axis and so destroyed after it: the axis is handed a bare pointer to
    // this recording.
    std::unique_ptr<CComtradeFile> rec;
    CTimeAxisShow axis;

    explicit Axis(std::unique_ptr<CComtradeFile> r) : rec(std::move(r))
    {
        axis.resize(500, 49);
        axis.SetWaveData(rec.get());
    }
    // The fill marks untouched pixels, so it has to differ from the colours the axis draws with;
    // tests ask for it wherever nothing may be painted.
    template<typename Draw>
    QImage paint(Draw draw, const QSize &size = QSize(500, 49), const QColor &fill = Qt::magenta)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(fill);
        QPainter painter(&image);
        draw(&painter);
        return image;
    }
};

} // namespace

// Qt Test runs the private slots as tests and pairs a test with its rows by name, so stepSpacing
// runs once for each row of stepSpacing_data. Renaming one of a pair means renaming the other.
class TestAltAxis : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init before each test and each data row. Zooms left over from another test
        // would move every expected pixel.
        useColourScheme1();
        env()->ZoomX = env()->WaveZoomY = env()->TagsZoomY = 1.0;
    }

    void stepSpacing_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("fromLowRate");
        QTest::addColumn<double>("minor");
        QTest::addColumn<double>("major");
        // l = rate x step x 2 x zoom; the first l of at least 20 is major.
        QTest::newRow("1 kHz: 5 ms minor, 20 ms major") << 1000.0 << 1.0 << true << 10.0 << 40.0;
        // 50 x 0.1 x 2 x 4 = 40, so the first step tried already reaches 20. No shorter step came
        // before it, and the minor spacing is 2.
        QTest::newRow("50 Hz from 0.1 s") << 50.0 << 4.0 << true << 2.0 << 40.0;
        // 20 ms gives 50 x 0.02 x 2 x 4 = 8, too short, and 50 ms gives exactly 20, which is
        // enough. The step before the major one becomes the minor.
        QTest::newRow("50 Hz from 5 ms") << 50.0 << 4.0 << false << 8.0 << 20.0;
        // 5 ms already gives 1000 x 0.005 x 2 x 16 = 160, so again no shorter step supplies the
        // minor spacing.
        QTest::newRow("first step long enough") << 1000.0 << 16.0 << false << 2.0 << 160.0;
        // Even 1 s gives only 1 x 1 x 2 x 1 = 2, far below 20. The search has to end with the last
        // step instead of finding none.
        QTest::newRow("never ten widths: last step") << 1.0 << 1.0 << true << 2.0 << 2.0;
    }

    void stepSpacing()
    {
        QFETCH(double, rate);
        QFETCH(double, zoom);
        QFETCH(bool, fromLowRate);
        QFETCH(double, minor);
        QFETCH(double, major);
        const AltTimeAxis::StepSpacing s = AltTimeAxis::stepSpacing(rate, 2.0, zoom, fromLowRate);
        // QCOMPARE allows doubles a small relative difference, so products with steps such as 0.1
        // need not match to the last bit.
        QCOMPARE(s.minor, minor);
        QCOMPARE(s.major, major);
    }

    void labelTexts_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("print");
        // Times before the trigger stay in plain milliseconds on the screen too, even beyond one
        // second.
        QTest::newRow("negative") << qint64(-1500) << "-1500" << "-1500";
        QTest::newRow("below a second") << qint64(250) << "250" << "250";
        QTest::newRow("1.5 s") << qint64(1500) << "1\"500" << "1500";
        // The milliseconds after the mark are padded to three digits; unpadded, 1005 would read
        // like one second and 5 of an unknown unit.
        QTest::newRow("1.005 s") << qint64(1005) << "1\"005" << "1005";
    }

    void labelTexts()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, screen);
        QFETCH(QString, print);
        QCOMPARE(AltTimeAxis::screenLabelText(ms), screen);
        QCOMPARE(AltTimeAxis::printLabelText(ms), print);
    }

    // 1 kHz, sampling width 2, zoom 1: sample ticks every 2.5 pixels,
    // minor ticks every 10 pixels (5 samples), major ticks and labels every
    // 40 pixels (20 samples), stopping 10 pixels before the segment end.
    void byStepsTicksAndLabels()
    {
        // 200 samples of 2 pixels make the segment 400 pixels wide, so its end lies at o + 400 and
        // the range up to 499 shows all of it.
        auto rec = makeRecording({200}, {1000.0}, -100);
        const int o = 23;
        const AltAxisDrawing d = AltTimeAxis::bySteps(*rec, o, 0, 499, 0);
        const QMap<int, int> p = profile(d);
        QCOMPARE(p.value(o), 24);
        QCOMPARE(p.value(o + 400), 24);
        // The first sample tick belongs at 2.5 pixels and is expected in column 3, the second at
        // exactly 5. Column 1 lies between ticks and stays empty.
        QCOMPARE(p.value(o + 3), 6);
        QCOMPARE(p.value(o + 5), 6);
        QCOMPARE(p.value(o + 1, -1), -1);
        QCOMPARE(p.value(o + 10), 10);
        QCOMPARE(p.value(o + 390), 10);
        QCOMPARE(p.value(o + 40), 12);
        QCOMPARE(p.value(o + 360), 12);
        QCOMPARE(p.value(o + 400 + 3, -1), -1);

        // Both segment ends come first in the list, then the major ticks from left to right. A
        // tenth major tick would fall on the segment end at 400, which has its own label, so the
        // loop stops at 9.
        Labels want;
        want.append({QRect(o, 18, 50, 50), "-100"});
        want.append({QRect(o + 400, 13, 50, 50), "100"});
        for (int m = 1; m <= 9; ++m)
            want.append({QRect(o + 40 * m - 5, 18, 50, 50), QString::number(-100 + 20 * m)});
        QCOMPARE(labelsOf(d), want);
    }

    // Samples at 2 pixels each: a 5-pixel tick at every sample, 12-pixel
    // double ticks and labels (ms from the first sample) at the segment
    // ends, labelled 12-pixel ticks every 10 samples (ms from the trigger).
    void bySamplesTicksAndLabels()
    {
        auto rec = makeRecording({100}, {1000.0}, -50);
        const AltAxisDrawing d = AltTimeAxis::bySamples(*rec, 0, 0, 399, 0);
        // The axis line comes first and ends with the content at 100 x 2 = 200, not at the right
        // edge of the view.
        QCOMPARE(d.lines.first(), QLine(0, 0, 200, 0));
        const QMap<int, int> p = profile(d);
        QCOMPARE(p.value(0), 12);
        QCOMPARE(p.value(1), 12);
        QCOMPARE(p.value(2), 5);
        QCOMPARE(p.value(3, -1), -1);
        // The last sample, number 99, lies at 99 x 2 = 198; the double tick takes the column after
        // it as well.
        QCOMPARE(p.value(198), 12);
        QCOMPARE(p.value(199), 12);
        QCOMPARE(p.value(60), 12);
        QCOMPARE(p.value(62), 5);

        Labels want;
        want.append({QRect(-5, 18, 50, 50), "0"});
        want.append({QRect(193, 18, 50, 50), "99"});
        // The last, one past the final sample, carries the recording's end
        // time (50), not the 0 that no sample gives.
        for (int m = 1; m <= 10; ++m)
            want.append({QRect(20 * m - 5, 18, 50, 50), QString::number(-50 + 10 * m)});
        QCOMPARE(labelsOf(d), want);
    }

    // In a later segment the labelled ticks stay on multiples of the step
    // counted over the whole recording.
    void bySamplesLaterSegment()
    {
        // The second segment starts at 25 x 2 = 50. Sample 30 of the recording, at 60, gets the
        // long tick although it is only the fifth of its segment, while sample 35, at 70, is ten
        // into the segment and stays short.
        auto rec = makeRecording({25, 100}, {1000.0, 1000.0});
        const QMap<int, int> p = profile(AltTimeAxis::bySamples(*rec, 0, 0, 399, 0));
        QCOMPARE(p.value(20), 12);
        QCOMPARE(p.value(40), 12);
        QCOMPARE(p.value(50), 12); // first sample of the second segment
        QCOMPARE(p.value(60), 12);
        QCOMPARE(p.value(70), 5);
        QCOMPARE(p.value(80), 12);
    }

    void scrolledEqualsShifted_data()
    {
        QTest::addColumn<bool>("steps");
        QTest::addColumn<double>("zoom");
        QTest::newRow("samples, zoom 1") << false << 1.0;
        QTest::newRow("samples, zoom 1/2") << false << 0.5;
        QTest::newRow("steps, zoom 1") << true << 1.0;
        QTest::newRow("steps, zoom 4") << true << 4.0;
    }

    // A scrolled axis shows the ticks and labels of the samples under it:
    // what the unscrolled axis draws further right, moved left.
    void scrolledEqualsShifted()
    {
        QFETCH(bool, steps);
        QFETCH(double, zoom);
        // Origin 13 is no multiple of a tick distance, and the scroll of 1500 moves the view well
        // into the content. At zoom 1, unscrolled pixels 1500 to 1999 lie over samples 743 to 993.
        auto rec = makeRecording({3000, 2000}, {1000.0, 4000.0}, -700);
        rec->display.zoomX = zoom;
        const int h = 1500;
        const auto draw = [&](int left, int right, int scroll) {
            return steps ? AltTimeAxis::bySteps(*rec, 13, left, right, scroll)
                         : AltTimeAxis::bySamples(*rec, 13, left, right, scroll);
        };
        const AltAxisDrawing scrolled = draw(0, 499, h);
        // Two empty drawings would also compare equal, so the scrolled one must first be shown to
        // hold something.
        QVERIFY(scrolled.lines.size() > 20);
        QVERIFY(!scrolled.labels.isEmpty());
        // The unscrolled call asks for the range h to h + 499 with the same origin; moving its
        // result left by h has to give the scrolled drawing line for line.
        QVERIFY(sameDrawing(scrolled, shifted(draw(h, h + 499, 0), -h)));
    }

    void segmentsWithoutSamplesDrawNothing_data()
    {
        QTest::addColumn<int>("painter"); // 0 samples, 1 steps, 2 print
        QTest::addColumn<double>("zoom");
        QTest::newRow("samples, zoom 1") << 0 << 1.0;
        QTest::newRow("samples, zoom 1/2") << 0 << 0.5;
        QTest::newRow("steps, zoom 1") << 1 << 1.0;
        QTest::newRow("steps, zoom 4") << 1 << 4.0;
        QTest::newRow("print, zoom 1") << 2 << 1.0;
    }

    // Segments of no samples (rate lines a recorder repeats) take no room:
    // every painter draws what it draws without them.
    void segmentsWithoutSamplesDrawNothing()
    {
        QFETCH(int, painter);
        QFETCH(double, zoom);
        auto plain = makeRecording({30, 20}, {1000.0, 4000.0}, -7);
        // Empty segments stand at the front, side by side in the middle and at the end. Two of
        // them have rates, 500 and 50 Hz, that no filled segment has, so a spacing or time taken
        // from them would show.
        auto padded = makeRecording({0, 30, 0, 0, 20, 0}, {500.0, 1000.0, 1000.0, 50.0, 4000.0, 4000.0}, -7);
        const auto draw = [&](const CComtradeFile &rec) {
            if (painter == 0)
                return AltTimeAxis::bySamples(rec, 13, 0, 499, 0);
            if (painter == 1)
                return AltTimeAxis::bySteps(rec, 13, 0, 499, 0);
            return AltTimeAxis::printBySteps(rec, QRect(0, 0, 500, 30), true);
        };
        plain->display.zoomX = zoom;
        padded->display.zoomX = zoom;
        const AltAxisDrawing expected = draw(*plain);
        QVERIFY(!expected.labels.isEmpty());
        QVERIFY(sameDrawing(draw(*padded), expected));
    }

    // Print: the step table from 5 ms, major ticks only, labels in plain ms,
    // everything within the printed piece.
    void printBySteps_data()
    {
        QTest::addColumn<bool>("top");
        QTest::addColumn<int>("y0");
        QTest::addColumn<int>("y1");
        QTest::addColumn<QRect>("startBox");
        QTest::addColumn<QRect>("firstMajorBox");
        // Below the traces the axis line runs along the top row and ticks point down. Above them
        // it runs along row 29, the last of the 30, and ticks point up, one pixel shorter.
        QTest::newRow("below the traces") << false << 0 << 6 << QRect(0, 7, 50, 50) << QRect(35, 7, 20, 20);
        QTest::newRow("above the traces") << true << 29 << 24 << QRect(0, 3, 50, 50) << QRect(35, 3, 30, 20);
    }

    void printBySteps()
    {
        QFETCH(bool, top);
        QFETCH(int, y0);
        QFETCH(int, y1);
        QFETCH(QRect, startBox);
        QFETCH(QRect, firstMajorBox);
        auto rec = makeRecording({200}, {1000.0}, -100);
        const AltAxisDrawing d = AltTimeAxis::printBySteps(*rec, QRect(0, 0, 400, 30), top);
        // The piece covers columns 0 to 399. The tick at 40 x 10 = 400 would lie outside it, so
        // nine major ticks follow the start tick, and there is no tick or label for the segment
        // end.
        QVector<QLine> want{QLine(0, y0, 399, y0), QLine(0, y0, 0, y1)};
        for (int m = 1; m <= 9; ++m)
            want.append(QLine(40 * m, y0, 40 * m, y1));
        QCOMPARE(d.lines, want);
        const Labels labels = labelsOf(d);
        QCOMPARE(labels.size(), 10);
        QCOMPARE(labels.at(0), qMakePair(startBox, QStringLiteral("-100")));
        QCOMPARE(labels.at(1), qMakePair(firstMajorBox, QStringLiteral("-80")));
        QCOMPARE(labels.at(9).second, QStringLiteral("80"));
    }

    void printPieceInTheMiddle()
    {
        auto rec = makeRecording({200}, {1000.0}, -100);
        // The piece covers columns 100 to 299, so the segment's start tick at 0 is left out. The
        // first major tick inside is the third, at 120, and stands for -100 + 3 x 20 = -40 ms.
        const AltAxisDrawing d = AltTimeAxis::printBySteps(*rec, QRect(100, 0, 200, 30), false);
        QVector<QLine> want{QLine(100, 0, 299, 0)};
        for (int x : {120, 160, 200, 240, 280})
            want.append(QLine(x, 0, x, 6));
        QCOMPARE(d.lines, want);
        QCOMPARE(labelsOf(d).first().second, QStringLiteral("-40"));
    }

    // Only what can show is worked out, so a long recording costs what a
    // short one does.
    void boundedOnLongRecordings_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("zoom 1") << 1.0;
        QTest::newRow("zoom 1/32") << 0.03125;
        QTest::newRow("zoom 16") << 16.0;
    }

    void boundedOnLongRecordings()
    {
        QFETCH(double, zoom);
        auto rec = makeRecording({2000000}, {1000.0});
        rec->display.zoomX = zoom;
        // Half the width puts the view in the middle of the recording. The screen painters take it
        // as their scroll, the print painter as the left edge of the printed piece.
        const int h = rec->TotalWidth() / 2;
        const AltAxisDrawing samples = AltTimeAxis::bySamples(*rec, 3, 0, 499, h);
        const AltAxisDrawing steps = AltTimeAxis::bySteps(*rec, 3, 0, 499, h);
        const AltAxisDrawing print = AltTimeAxis::printBySteps(*rec, QRect(h, 0, 500, 30), true);
        // At zoom 1/32 a sample takes 0.0625 pixels, so 500 pixels cover 8000 samples, which the
        // limit of 20000 allows; walking all two million would exceed it. The lower limits rule
        // out an empty drawing.
        QVERIFY(samples.lines.size() > 10 && samples.lines.size() < 20000);
        QVERIFY(steps.lines.size() > 10 && steps.lines.size() < 2000);
        QVERIFY(print.lines.size() > 2 && print.lines.size() < 2000);
        QVERIFY(!samples.labels.isEmpty() && samples.labels.size() < 200);
    }

    // An offset at the end of the int range (content wider than 2^31 pixels
    // is held there) places the word left of the view without overflow.
    void largestOffset()
    {
        Axis a(makeRecording({1000}, {1000.0}));
        // Adding even a few pixels to this offset leaves the int range, so a painter that sums
        // offset and view width in int would overflow.
        a.axis.SetHScroll(INT_MAX - 5);
        const QImage samples = a.paint([&](QPainter *p) { a.axis.DrawAxisBySamples(p); });
        const QImage steps = a.paint([&](QPainter *p) { a.axis.DrawAxisBySteps(p); });
        // An empty draw function gives the bare fill, so equality means that not one pixel was
        // touched.
        QCOMPARE(samples, a.paint([](QPainter *) {}));
        QCOMPARE(steps, a.paint([](QPainter *) {}));
    }

    void degenerateDisplay_data()
    {
        QTest::addColumn<double>("samplingWidth");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("rate");
        QTest::newRow("zoom 0") << 2.0 << 0.0 << 1000.0;
        // NaN makes every ordered comparison false, so a check such as zoom <= 0 does not catch
        // it.
        QTest::newRow("zoom NaN") << 2.0 << std::numeric_limits<double>::quiet_NaN() << 1000.0;
        QTest::newRow("sampling width 0") << 0.0 << 1.0 << 1000.0;
        QTest::newRow("no rate") << 2.0 << 1.0 << 0.0;
        // At this rate even a 5 ms step spans 1e12 x 0.005 x 2 = 1e10 pixels, more than an int
        // holds.
        QTest::newRow("huge rate") << 2.0 << 1.0 << 1e12;
    }

    // Never a step below 1, so every loop ends however odd the state.
    void degenerateDisplay()
    {
        QFETCH(double, samplingWidth);
        QFETCH(double, zoom);
        QFETCH(double, rate);
        // The odd rate applies to the first segment only; an ordinary one follows, so the painters
        // also have to get past the odd one.
        auto rec = makeRecording({5000, 5000}, {rate, 1000.0});
        rec->display.samplingWidth = samplingWidth;
        rec->display.zoomX = zoom;
        const AltAxisDrawing samples = AltTimeAxis::bySamples(*rec, 3, 0, 499, 0);
        const AltAxisDrawing steps = AltTimeAxis::bySteps(*rec, 3, 0, 499, 0);
        const AltAxisDrawing print = AltTimeAxis::printBySteps(*rec, QRect(0, 0, 500, 30), false);
        // The main result is that the three calls returned at all; the limits also catch loops
        // that end but draw far too much.
        QVERIFY(samples.lines.size() < 20000);
        QVERIFY(steps.lines.size() < 20000);
        QVERIFY(print.lines.size() < 20000);
    }

    // A recording whose time stamps are fewer than its samples (a stale or
    // short read) labels only stamped samples.
    void fewerTimeStampsThanSamples()
    {
        auto rec = makeRecording({100}, {1000.0});
        rec->timeStamps.resize(40);
        const AltAxisDrawing d = AltTimeAxis::bySamples(*rec, 0, 0, 399, 0);
        QCOMPARE(d.labels.first().text, QStringLiteral("0"));
        for (const QLine &l : d.lines) {
            // 40 stamps cover the samples at 0 to 78. Column 80 is the place just past the last
            // stamped sample and the furthest a tick may stand.
            if (l.x1() == l.x2())
                QVERIFY(l.x1() <= 80);
        }
    }

    // Pixels of the screen painters on a bare axis (origin 3).
    void screenPixels()
    {
        Axis a(makeRecording({200}, {1000.0}));
        const QColor fore = env()->TimeForeColor;
        const int o = 3;
        const QImage steps = a.paint([&](QPainter *p) { a.axis.DrawAxisBySteps(p); });
        // A tick of length 12 fills rows 0 to 12, so row 13 must still show the fill. Each length
        // is checked by such a pair of rows.
        QVERIFY(hasColour(steps, o + 120, 12, fore));
        QVERIFY(hasColour(steps, o + 120, 13, Qt::magenta));
        QVERIFY(hasColour(steps, o + 110, 10, fore));
        QVERIFY(hasColour(steps, o + 110, 11, Qt::magenta));
        // The sample tick due at 102.5 pixels is painted in column 103, as in the drawing itself.
        QVERIFY(hasColour(steps, o + 103, 6, fore));
        QVERIFY(hasColour(steps, o + 103, 7, Qt::magenta));
        QVERIFY(hasColour(steps, o + 101, 3, Qt::magenta));

        const QImage samples = a.paint([&](QPainter *p) { a.axis.DrawAxisBySamples(p); });
        QVERIFY(hasColour(samples, o + 102, 5, fore));
        QVERIFY(hasColour(samples, o + 102, 6, Qt::magenta));
        QVERIFY(hasColour(samples, o + 103, 2, Qt::magenta));
        QVERIFY(hasColour(samples, o + 120, 12, fore));
        QVERIFY(hasColour(samples, o + 120, 13, Qt::magenta));
        QVERIFY(hasColour(samples, o + 300, 0, fore)); // axis line
        QVERIFY(hasColour(samples, o + 420, 0, Qt::magenta)); // beyond the content
    }

    // In the frame the origin lies 3 pixels right of the name column width.
    void screenOriginInFrame()
    {
        // Declared before the host, so the recording outlives the frame, which the host deletes as
        // its child.
        auto rec = makeRecording({400}, {1000.0});
        QWidget host;
        host.resize(900, 400);
        auto *frame = new CWaveShow(&host);
        frame->SetWaveData(rec.get());
        frame->ResizeFrame(QSize(900, 400));
        CTimeAxisShow *axis = frame->timeAxisShow;
        QVERIFY(axis->width() > 400);
        const int o = frame->LeftMargin + 3;
        QImage image(axis->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        axis->DrawAxisBySteps(&painter);
        painter.end();
        const QColor fore = env()->TimeForeColor;
        QVERIFY(hasColour(image, o + 120, 12, fore));
        QVERIFY(hasColour(image, o + 120, 13, Qt::magenta));
        // The column left of the tick must be empty, or an origin one pixel off could pass.
        QVERIFY(hasColour(image, o + 119, 12, Qt::magenta));
    }

    void printPixels_data()
    {
        QTest::addColumn<bool>("top");
        QTest::addColumn<int>("tickY");
        QTest::addColumn<int>("lineY");
        // The piece is drawn 5 pixels down. Below the traces the line lies in row 5 with ticks
        // down to 11; above them it lies in row 29 + 5 = 34 with ticks up to 29. Each tickY is a
        // row inside the tick but off the line.
        QTest::newRow("below") << false << 8 << 5;
        QTest::newRow("above") << true << 31 << 34;
    }

    void printPixels()
    {
        QFETCH(bool, top);
        QFETCH(int, tickY);
        QFETCH(int, lineY);
        Axis a(makeRecording({200}, {1000.0}));
        const QColor ink(64, 0, 0);
        const QImage image = a.paint(
            [&](QPainter *p) { a.axis.DrawPrintBySteps(p, QRect(0, 0, 400, 30), QPoint(10, 5), true, top); },
            QSize(500, 40), Qt::white);
        // The tick at 40 lands in column 50 because the piece is drawn 10 pixels to the right.
        QVERIFY(hasColour(image, 50, tickY, ink));
        QVERIFY(hasColour(image, 51, tickY, Qt::white));
        // Column 200 is 190 within the piece, between the ticks at 160 and 200, so only the axis
        // line can colour it. The next check takes the neighbouring row on the side away from the
        // ticks.
        QVERIFY(hasColour(image, 200, lineY, ink));
        QVERIFY(hasColour(image, 200, lineY + (top ? 1 : -1), Qt::white));
        QVERIFY(hasColour(image, 420, lineY, Qt::white));
    }

    void painterStateRestored_data()
    {
        QTest::addColumn<int>("painterIndex");
        QTest::newRow("by samples") << 0;
        QTest::newRow("by steps") << 1;
        QTest::newRow("print by steps") << 2;
    }

    void painterStateRestored()
    {
        QFETCH(int, painterIndex);
        Axis a(makeRecording({200}, {1000.0}));
        // The image is never filled, because only the painter's state is compared here and not the
        // pixels.
        QImage image(500, 49, QImage::Format_RGB32);
        QPainter p(&image);
        const QPen pen(Qt::green, 3);
        const QBrush brush(Qt::yellow);
        QFont font(QStringLiteral("Courier"));
        font.setPointSize(17);
        p.setPen(pen);
        p.setBrush(brush);
        p.setFont(font);
        // Opaque is not the default mode of a QPainter, so a reset to defaults would be noticed as
        // well as a forgotten restore.
        p.setBackgroundMode(Qt::OpaqueMode);
        font = p.font(); // as the painter resolved it
        if (painterIndex == 0)
            a.axis.DrawAxisBySamples(&p);
        else if (painterIndex == 1)
            a.axis.DrawAxisBySteps(&p);
        else
            a.axis.DrawPrintBySteps(&p, QRect(0, 0, 400, 30), QPoint(), true, false);
        QCOMPARE(p.pen(), pen);
        QCOMPARE(p.brush(), brush);
        QCOMPARE(p.font(), font);
        QCOMPARE(p.backgroundMode(), Qt::OpaqueMode);
    }

    void noRecordingDrawsNothing()
    {
        CTimeAxisShow axis;
        axis.resize(500, 49);
        QImage image(500, 49, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        // The copy shares its pixels with the image until the painter needs to write, and then
        // keeps the old ones.
        QImage before = image;
        QPainter p(&image);
        axis.DrawAxisBySamples(&p);
        axis.DrawAxisBySteps(&p);
        axis.DrawPrintBySteps(&p, QRect(0, 0, 400, 30), QPoint(), true, true);
        p.end();
        QCOMPARE(image, before);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its generated moc code included in that file,
// after the class.
OSCIVANE_TEST_MAIN(TestAltAxis)
#include "tst_altaxis.moc"
