/*
 * Checks where the time axis puts its ticks and labels, first as plain lists computed from a
 * recording and then as pixels painted into images. The list tests call the static functions for
 * screen and print with a recording, a range and a scroll position, and compare x positions,
 * lengths and milliseconds. The pixel tests paint an axis on its own, and the mouse, slider and
 * wheel tests drive one inside a hosted frame. The tests share the global settings behind env(),
 * which init() resets before each test, so a recording has to be made after that. Most recordings
 * run at 1 kHz, where zoom 1 puts sample j at x 2j and one sample is one millisecond.
 */
#include "GuiSupport.h"
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "StampedFixtures.h"

#include <QMap>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace guisupport;

using Labels = QVector<QPair<int, qint64>>;
using Items = QVector<QPair<int, int>>; // kind, x

namespace {

// The longest tick at every x: what a column of the axis shows.
QMap<int, int> profile(const CTimeAxisShow::AxisTicks &ticks)
{
    // Ticks may share an x, and the longer one covers the shorter. The default of -1 records even
    // a tick of length 0 and keeps it apart from a column without ticks, which the tests read back
    // as -1.
    QMap<int, int> longest;
    for (const CTimeAxisShow::AxisTick &t : ticks.ticks)
        longest[t.x] = std::max(longest.value(t.x, -1), t.length);
    return longest;
}

// Keeps the order in which the axis lists its labels, so a comparison with an expected list checks
// the order as well as the values.
Labels labelsOf(const CTimeAxisShow::AxisTicks &ticks)
{
    Labels labels;
    for (const CTimeAxisShow::AxisLabel &l : ticks.labels)
        labels.append({l.x, l.ms});
    return labels;
}

// An axis on its own, 400 x 49 (ticks in the upper 33 pixels).
struct Axis
{
    // Declared before the axis on purpose: members are destroyed in reverse order, so the axis
    // goes first and never holds a pointer to a deleted recording.
    std::unique_ptr<CComtradeFile> rec;
    CTimeAxisShow axis;

    explicit Axis(std::unique_ptr<CComtradeFile> r) : rec(std::move(r))
    {
        axis.resize(400, 49);
        // The axis gets a bare pointer while rec keeps the ownership. Tests change rec->display
        // afterwards, and the next paint() shows the change.
        axis.SetWaveData(rec.get());
    }
    QImage paint()
    {
        QImage image(axis.size(), QImage::Format_RGB32);
        // Magenta marks what the axis leaves unpainted, so a missing background can't pass for a
        // painted one.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        axis.DrawTimeAxis(&painter);
        return image;
    }
};

// A frame inside a host, shown offscreen, with 1000 samples at 1 kHz whose
// first sample lies 100 ms before the trigger.
struct View : HostedFrame
{
    // Without a recording the frame is still shown, which noRecording() uses to send it events and
    // paint it empty.
    explicit View(bool withRecording = true) : HostedFrame(QSize(600, 400))
    {
        if (withRecording)
            setRecording(makeRecording({1000}, {1000.0}, -100));
        showFrame();
    }
    CTimeAxisShow *axis() { return frame->timeAxisShow; }
};

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name and the suffix _data. Expected x positions are written out as numbers wherever possible, so
// that an error in the code that places samples can't cancel out in the expectation.
class TestTimeAxis : public QObject
{
    Q_OBJECT

private slots:
    // 800 Hz stamps that jitter by a microsecond make one segment: the axis
    // labels the segment's start and every 20 ms (16 samples, 32 pixels),
    // not the start of a segment every few samples.
    void jitteringStampsKeepTheLabelsApart()
    {
        // The directory is deleted with its files when this object goes out of scope, so it has to
        // live until the recording has been opened.
        QTemporaryDir dir;
        // The 850 passed here comes back below as the first label, -850 ms.
        QVERIFY(stampedfixtures::writeStampedRecording(
            dir.path(), "rec", stampedfixtures::eightHundredHertzStamps(), 850));
        auto rec = std::make_unique<CComtradeFile>();
        QVERIFY2(rec->Open(dir.path() + '/', "rec.dat"), qPrintable(rec->errorText));
        const Labels labels = labelsOf(CTimeAxisShow::screenTicks(*rec, 0, 1999, 0));
        // Labels 32 pixels apart give about 62 over 2000 pixels, so 50 leaves some slack. The
        // check also keeps first() off an empty list and the loop below from passing without
        // comparing anything.
        QVERIFY(labels.size() >= 50);
        QCOMPARE(labels.first(), (QPair<int, qint64>(0, -850)));
        // The limit is 30 rather than 32 so that a label one sample (2 pixels) early still passes,
        // while labels every few samples fail.
        for (int i = 1; i < labels.size(); ++i)
            QVERIFY2(labels.at(i).first - labels.at(i - 1).first >= 30,
                     qPrintable(QString("labels at %1 and %2")
                                    .arg(labels.at(i - 1).first)
                                    .arg(labels.at(i).first)));
    }

    // Qt Test calls this before every test function and again before every data row, so settings
    // changed by one row don't reach the next.
    void init()
    {
        useColourScheme1();
        // New recordings take their zooms from the settings, which the
        // wheel tests change.
        env()->ZoomX = env()->WaveZoomY = env()->TagsZoomY = 1.0;
        env()->ShowBaseLine = true;
        // Off by default because the trigger line would cover ticks; pixels() switches it on for
        // itself.
        env()->ShowTriggerLine = false;
    }

    void labelTexts_data()
    {
        // The rows cast their numbers to qint64 because Qt Test checks the type of each value
        // against its column, and a plain int would not match.
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("print");
        // A time before the trigger stays in plain milliseconds however long it is: -1500 is not
        // split into seconds.
        QTest::newRow("before the trigger") << qint64(-1500) << "-1500" << "-1500";
        QTest::newRow("zero") << qint64(0) << "0" << "0";
        QTest::newRow("below a second") << qint64(250) << "250" << "250";
        QTest::newRow("999") << qint64(999) << "999" << "999";
        QTest::newRow("one second") << qint64(1000) << "1\"000" << "1,000";
        QTest::newRow("1.5 s") << qint64(1500) << "1\"500" << "1,500";
        // The milliseconds after the separator are padded to three digits: 1005 is 1 second and a
        // remainder of 5, written as 005.
        QTest::newRow("1.005 s") << qint64(1005) << "1\"005" << "1,005";
        // Even the whole seconds, 3000000000, exceed the largest 32-bit int (2147483647), so both
        // the division and the text have to stay in 64 bits.
        QTest::newRow("beyond 32 bits") << qint64(3000000000123LL) << "3000000000\"123"
                                        << "3000000000,123";
    }

    void labelTexts()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, screen);
        QFETCH(QString, print);
        QCOMPARE(CTimeAxisShow::tickLabelText(ms), screen);
        QCOMPARE(CTimeAxisShow::printLabelText(ms), print);
    }

    void perSampleProfile()
    {
        // 1 kHz at zoom 1: 2 pixels a sample, a 2-pixel tick at every one,
        // 4 every 5 ms, 6 every 20 ms, 8 at the segment start.
        auto rec = makeRecording({1000}, {1000.0}, -100);
        const CTimeAxisShow::AxisTicks ticks = CTimeAxisShow::screenTicks(*rec, 0, 399, 0);
        const QMap<int, int> longest = profile(ticks);
        // The 200 samples fill the columns 0 to 398 of the range.
        for (int j = 0; j < 200; ++j) {
            // The rarer intervals are tested first because they include the more frequent ones:
            // sample 40 is a multiple of both 20 and 5 and has to come out as 6, sample 45 as 4.
            const int want = j == 0 ? 8 : j % 20 == 0 ? 6 : j % 5 == 0 ? 4 : 2;
            QCOMPARE(longest.value(2 * j, -1), want);
            // The odd columns lie between two samples and must hold no tick at all.
            QCOMPARE(longest.value(2 * j + 1, -1), -1);
        }
        // Labels at the start and at every 20 ms more than 10 samples from
        // the ends, up to the last sample the range takes: (399 + 51) / 2 + 1.
        Labels want{{0, -100}};
        // The last one is sample 220 at x 440, past the right edge of the range: labels are listed
        // a little beyond the view.
        for (int j = 20; j < 226; j += 20)
            want.append({2 * j, j - 100});
        QCOMPARE(labelsOf(ticks), want);
    }

    void lastSampleAndVisibleRange()
    {
        auto rec = makeRecording({1000}, {1000.0}, -100);
        // Sample 999 lies at content x 1998, so scrolling by 1700 brings the end of the recording
        // into view at x 298.
        const CTimeAxisShow::AxisTicks ticks = CTimeAxisShow::screenTicks(*rec, 0, 399, 1700);
        const QMap<int, int> longest = profile(ticks);
        QCOMPARE(longest.value(298), 8); // sample 999
        // The last sample gets a label although 999 is no multiple of 20; its time is 999 - 100 =
        // 899 ms.
        QVERIFY(labelsOf(ticks).contains({298, 899}));
        // Sample 980 (x 1960 - 1700) is 20 samples from the end, far enough to keep its own label.
        QVERIFY(labelsOf(ticks).contains({260, 880}));
        // Only the samples around the view are looked at.
        for (const CTimeAxisShow::AxisTick &t : ticks.ticks)
            QVERIFY(t.x >= -110 && t.x <= 510);
    }

    void segmentLabels_data()
    {
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<QVector<double>>("rates");
        // Time of the first sample in milliseconds relative to the trigger, negative when the
        // recording starts before it.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("hScroll");
        QTest::addColumn<Labels>("labels");
        // A segment of 21 samples has no major-tick labels (sample 20 is 1
        // from its end); the next segment's start is labelled.
        QTest::newRow("short segment")
            << QVector<int>{21, 100} << QVector<double>{1000, 1000} << 0 << 0
            << Labels{{0, 0}, {42, 21}, {80, 40}, {120, 60}, {160, 80}, {200, 100}, {240, 120}};
        // The trigger 100 ms after the first sample: -100 first, 0 at the
        // trigger's sample.
        QTest::newRow("trigger inside")
            << QVector<int>{300} << QVector<double>{1000} << -100 << 0
            << Labels{{0, -100}, {40, -80}, {80, -60}, {120, -40}, {160, -20}, {200, 0},
                      {240, 20}, {280, 40}, {320, 60}, {360, 80}, {400, 100}, {440, 120}};
        // Scrolled by 3000 pixels the view starts at sample 1500 (1.4 s);
        // labels left of the view are not drawn.
        QTest::newRow("1.5 s after the trigger")
            << QVector<int>{2000} << QVector<double>{1000} << -100 << 3000
            << Labels{{0, 1400}, {40, 1420}, {80, 1440}, {120, 1460}, {160, 1480}, {200, 1500},
                      {240, 1520}, {280, 1540}, {320, 1560}, {360, 1580}, {400, 1600}, {440, 1620}};
    }

    void segmentLabels()
    {
        QFETCH(QVector<int>, counts);
        QFETCH(QVector<double>, rates);
        QFETCH(int, offset);
        QFETCH(int, hScroll);
        QFETCH(Labels, labels);
        auto rec = makeRecording(counts, rates, offset);
        Labels got = labelsOf(CTimeAxisShow::screenTicks(*rec, 0, 399, hScroll));
        QCOMPARE(got, labels);
    }

    void triggerAndSecondsTexts()
    {
        auto rec = makeRecording({2000}, {1000}, -100);
        const Labels first = labelsOf(CTimeAxisShow::screenTicks(*rec, 0, 399, 0));
        QCOMPARE(CTimeAxisShow::tickLabelText(first.at(0).second), QStringLiteral("-100"));
        // The sixth label is five steps of 20 ms after -100 ms, which is the trigger itself.
        QCOMPARE(CTimeAxisShow::tickLabelText(first.at(5).second), QStringLiteral("0"));
        // Sample 1600 at x 3200 - 3000.
        const Labels later = labelsOf(CTimeAxisShow::screenTicks(*rec, 0, 399, 3000));
        QVERIFY(later.contains({200, 1500}));
        QCOMPARE(CTimeAxisShow::tickLabelText(1500), QStringLiteral("1\"500"));
    }

    void noTicksBetweenModes()
    {
        // z = int(128 x 0.75) = 96: neither per sample nor grouped.
        auto rec = makeRecording({1000}, {1000.0});
        // The zoom is set after the recording is made, since a new recording takes its zoom from
        // the settings.
        rec->display.zoomX = 0.75;
        const CTimeAxisShow::AxisTicks ticks = CTimeAxisShow::screenTicks(*rec, 0, 399, 0);
        QVERIFY(ticks.ticks.isEmpty());
        QVERIFY(ticks.labels.isEmpty());
        // The printed axis follows the same rule as the screen and stays empty at such a zoom.
        QVERIFY(CTimeAxisShow::printItems(*rec, QRect(0, 0, 400, 30)).isEmpty());
    }

    void groupedProfile()
    {
        // Zoom 0.5: two samples share 2 pixels (x = l); at 1 kHz ticks of
        // 2 every 5 ms, 4 every 20 ms, 6 every 2 x 20 ms, labelled when more
        // than 20 samples from the ends.
        auto rec = makeRecording({1000}, {1000.0}, -100);
        rec->display.zoomX = 0.5;
        const CTimeAxisShow::AxisTicks ticks = CTimeAxisShow::screenTicks(*rec, 0, 399, 0);
        const QMap<int, int> longest = profile(ticks);
        // The start of a segment takes two neighbouring columns here, x 0 and x 1, both with the
        // longest tick of this mode.
        QCOMPARE(longest.value(0), 6);
        QCOMPARE(longest.value(1), 6);
        // Sample 3 is no multiple of 5 ms; samples have no ticks of their own when they are
        // grouped.
        QCOMPARE(longest.value(3, -1), -1);
        QCOMPARE(longest.value(5), 2);
        QCOMPARE(longest.value(20), 4);
        QCOMPARE(longest.value(40), 6);
        // 60 ms is a multiple of 20 but not of 40, so it gets the middle length and no label.
        QCOMPARE(longest.value(60), 4);
        QCOMPARE(labelsOf(ticks).mid(0, 3), (Labels{{0, -100}, {40, -60}, {80, -20}}));
    }

    void smallestZoom()
    {
        // Zoom 1/32 at 50 Hz: 32 samples share 2 pixels; ticks of 6 and
        // labels every 32 x 0.5 s = 16 s (800 samples, x 50).
        auto rec = makeRecording({2000}, {50.0});
        rec->display.zoomX = 0.03125;
        const CTimeAxisShow::AxisTicks ticks = CTimeAxisShow::screenTicks(*rec, 0, 399, 0);
        // A sample lasts 20 ms and takes 1/16 pixel, so 16 s are 800 samples or 50 pixels. The
        // last label belongs to the last sample: 1999 / 16 is cut to x 124, and 1999 x 20 ms is
        // 39980 ms.
        QCOMPARE(labelsOf(ticks), (Labels{{0, 0}, {50, 16000}, {100, 32000}, {124, 39980}}));
        const QMap<int, int> longest = profile(ticks);
        QCOMPARE(longest.value(50), 6);
        QCOMPARE(longest.value(25), 4); // 400 samples: a 0.5 s multiple
    }

    // Ticks and labels stand where the traces put the samples, at every
    // zoom: 101 samples, then 400, at 1 kHz (sample j at j ms). Per sample
    // the step is int(2 x zoom + 0.5); grouped, sample l of a segment is
    // int(l x 2 x zoom) right of the segment's start int(s x 2 x zoom).
    void ticksSitOnTheTraces_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("hScroll");
        QTest::addColumn<int>("boundaryX"); // content x of sample 101
        // At zoom 1.25 the step int(2.5 + 0.5) and at zoom 1.5 the step int(3 + 0.5) are both 3
        // pixels, so both rows expect 101 x 3 = 303. The x is given without the scroll position,
        // which the test subtracts.
        QTest::newRow("per sample, 1.25") << 1.25 << 0 << 303;
        QTest::newRow("per sample, 1.5") << 1.5 << 0 << 303;
        QTest::newRow("per sample, 3, scrolled") << 3.0 << 300 << 606;
        QTest::newRow("per sample, 1") << 1.0 << 0 << 202;
        QTest::newRow("per sample, 2, scrolled") << 2.0 << 100 << 404;
        // Grouped positions are cut and not rounded: 101 x 0.6 is 60.6 and gives 60.
        QTest::newRow("grouped, 0.3") << 0.3 << 0 << 60;
        QTest::newRow("grouped, 0.4") << 0.4 << 0 << 80;
        QTest::newRow("grouped, 0.25") << 0.25 << 0 << 50;
        QTest::newRow("grouped, 0.5") << 0.5 << 0 << 101;
    }

    void ticksSitOnTheTraces()
    {
        QFETCH(double, zoom);
        QFETCH(int, hScroll);
        QFETCH(int, boundaryX);
        auto rec = makeRecording({101, 400}, {1000.0, 1000.0});
        rec->display.zoomX = zoom;
        const bool perSample = zoom >= 1.0;
        // Checks the row against the recording first, so that a failure here points to the placing
        // of the samples and one further down to the axis.
        QCOMPARE(rec->SegmentStartX(1), boundaryX);

        const CTimeAxisShow::AxisTicks ticks = CTimeAxisShow::screenTicks(*rec, 0, 399, hScroll);
        const QMap<int, int> longest = profile(ticks);
        // A segment's start has a tick of 8 when every sample has its own step, and of 6 when
        // samples are grouped.
        QCOMPARE(longest.value(boundaryX - hScroll, -1), perSample ? 8 : 6);
        // Without this the loop below would pass on an empty list.
        QVERIFY(!labelsOf(ticks).isEmpty());
        // At 1 kHz from time 0 a label's milliseconds are also its sample number, so they can be
        // handed to DotToX directly. The scroll position is taken off because screen labels count
        // from the left edge of the view.
        for (const QPair<int, qint64> &label : labelsOf(ticks))
            QCOMPARE(label.first, rec->DotToX(int(label.second)) - hScroll);

        // Print items stay in content coordinates, so the scrolled range is passed as the
        // rectangle and nothing is subtracted from their x.
        const QVector<CTimeAxisShow::PrintItem> items =
            CTimeAxisShow::printItems(*rec, QRect(hScroll, 0, 400, 30));
        // A printed label starts left of its sample, by 10 pixels per sample and by 5 when
        // grouped; adding the shift back gives the sample's x.
        const int shift = perSample ? 10 : 5;
        int boundaryTicks = 0;
        int labels = 0;
        for (const CTimeAxisShow::PrintItem &item : items) {
            if (item.kind == CTimeAxisShow::PrintItem::Tick) {
                // The comparison counts as 0 or 1. A segment's start is printed as two ticks side
                // by side, at its x and one pixel further right.
                boundaryTicks += item.x == boundaryX || item.x == boundaryX + 1;
            } else {
                ++labels;
                QCOMPARE(item.x + shift, rec->DotToX(int(item.ms)));
            }
        }
        // At least two and not exactly two, because with a step per sample the first sample's own
        // tick falls on the same x.
        QVERIFY(boundaryTicks >= 2);
        QVERIFY(labels > 0);
    }

    // The same on the painted axis: at zoom 1.25 the second segment's
    // start tick (8 long) stands at x 303, where its first sample is drawn;
    // x 252 (int(101 x 2.5)) holds sample 84's 2-pixel tick only.
    void startTickPixels()
    {
        Axis a(makeRecording({101, 400}, {1000.0, 1000.0}));
        a.rec->display.zoomX = 1.25;
        // Puts both markers on sample 500, at x 1500 and so outside the 400 pixels, where they
        // can't cover the ticks under test.
        a.rec->display.lineCDot = a.rec->display.lineBDot = 500;
        const QImage image = a.paint();
        // A 2-pixel tick covers the rows 0 to 2, so colour in row 3 proves a longer one.
        QVERIFY(hasColour(image, 303, 3, env()->TimeForeColor));
        QVERIFY(hasColour(image, 252, 1, env()->TimeForeColor));
        QVERIFY(hasColour(image, 252, 3, env()->TimeBackColor));
    }

    void segmentWithoutRate()
    {
        // The second segment has no rate (its samples share one time
        // stamp): sample ticks and its ends only, no period ticks.
        auto rec = makeRecording({100, 100}, {1000.0, 0.0});
        const QMap<int, int> longest = profile(CTimeAxisShow::screenTicks(*rec, 0, 399, 0));
        // The segment starts at sample 100 (x 200) and ends at sample 199 (x 398); both ends keep
        // their long ticks without a rate.
        QCOMPARE(longest.value(200), 8);
        QCOMPARE(longest.value(398), 8);
        for (int x = 202; x < 398; x += 2)
            QCOMPARE(longest.value(x), 2);
        const QVector<CTimeAxisShow::PrintItem> items =
            CTimeAxisShow::printItems(*rec, QRect(200, 0, 200, 30));
        int ticksAt210 = 0;
        for (const CTimeAxisShow::PrintItem &item : items)
            ticksAt210 += item.kind == CTimeAxisShow::PrintItem::Tick && item.x == 210;
        // Sample 105 would also be a 5 ms tick if the segment had a rate. The print list keeps
        // ticks at the same x as separate items, so a count of 1 means only the sample's own tick
        // is there.
        QCOMPARE(ticksAt210, 1);
    }

    void firstTenThousandSegments()
    {
        TestRecording plan;
        // One sample per segment, so the segment number is also the sample number and every sample
        // starts a segment.
        plan.counts = QVector<int>(10005, 1);
        plan.rates = QVector<double>(10005, 1000.0);
        auto rec = makeRecording(plan);
        const Labels labels = labelsOf(CTimeAxisShow::screenTicks(*rec, 0, 399, 19800));
        QVERIFY(!labels.isEmpty());
        // The view reaches past sample 10004, yet the labels end with segment 9999 at x 198:
        // segments after the first ten thousand are left out.
        QCOMPARE(labels.last().first, 2 * 9999 - 19800);
    }

    void missingTimeStamps()
    {
        // Samples beyond the time stamps have no time to label.
        auto rec = makeRecording({1000}, {1000.0});
        rec->timeStamps.resize(500);
        // 500 stamps reach to x 998, while a view scrolled by 1500 starts at sample 750, so
        // nothing in it has a time.
        QVERIFY(CTimeAxisShow::screenTicks(*rec, 0, 399, 1500).ticks.isEmpty());
        QVERIFY(CTimeAxisShow::printItems(*rec, QRect(1500, 0, 400, 30)).isEmpty());
        rec->display.zoomX = 0.5;
        // This view starts at sample 400 and runs past the last stamp at 499. Only the return of
        // the call is checked, not its result.
        CTimeAxisShow::screenTicks(*rec, 0, 399, 400);
        rec->timeStamps.clear();
        QVERIFY(CTimeAxisShow::screenTicks(*rec, 0, 399, 0).ticks.isEmpty());
        // Claims far more segments than the recording has rates and counts for; again the call
        // only has to return.
        rec->rateCount = 20000;
        CTimeAxisShow::screenTicks(*rec, 0, 399, 0);
    }

    void pixels()
    {
        env()->ShowTriggerLine = true;
        Axis a(makeRecording({1000}, {1000.0}, -100));
        WaveDisplayAttr &d = a.rec->display;
        d.lineBDot = 100.1; // x 200
        d.lineCDot = 150;   // x 300
        d.triggerDot = 50;  // x 100
        const QImage image = a.paint();
        const QColor fore = env()->TimeForeColor;
        const QColor back = env()->TimeBackColor;
        // Tick lengths, read above the labels (which start at y 7).
        QVERIFY(hasColour(image, 2, 2, fore));
        QVERIFY(hasColour(image, 2, 3, back));
        QVERIFY(hasColour(image, 10, 4, fore));
        QVERIFY(hasColour(image, 10, 5, back));
        QVERIFY(hasColour(image, 40, 6, fore));
        QVERIFY(hasColour(image, 1, 0, back));
        QVERIFY(hasColour(image, 0, 8, fore));
        // Markers and the trigger line over the ticks.
        QVERIFY(hasColour(image, 200, 3, env()->BaseLineColor));
        QVERIFY(hasColour(image, 300, 3, env()->StaticLineColor));
        QVERIFY(hasColour(image, 100, 3, QColor(255, 0, 0)));
        QVERIFY(hasColour(image, 100, 32, QColor(255, 0, 0)));
        // The trigger line runs through the tick area, rows 0 to 32, and stops before the row
        // below it.
        QVERIFY(!hasColour(image, 100, 33, QColor(255, 0, 0)));
        env()->ShowBaseLine = false;
        env()->ShowTriggerLine = false;
        const QImage plain = a.paint();
        // With the marker switched off, the tick of sample 100 that it covered shows again.
        QVERIFY(hasColour(plain, 200, 3, fore));
        QVERIFY(hasColour(plain, 100, 32, back));
    }

    void markerOnOrBeyondLastSample_data()
    {
        QTest::addColumn<double>("dot");
        QTest::newRow("on the last sample") << 100.0;
        QTest::newRow("beyond it") << 250.0;
        // Far outside the range of int, where converting the double directly would be undefined,
        // so the position has to be limited first.
        QTest::newRow("far beyond") << 1e12;
    }

    void markerOnOrBeyondLastSample()
    {
        // 100 samples end at TotalWidth 200; DotToX there answers 0.
        QFETCH(double, dot);
        Axis a(makeRecording({100}, {1000.0}));
        a.rec->display.lineCDot = dot;
        a.rec->display.lineBDot = 50;
        const QImage image = a.paint();
        // The marker is held at the right end of the content, 100 samples x 2 pixels.
        QVERIFY(hasColour(image, 200, 3, env()->StaticLineColor));
        // Column 0 is where the marker would appear if DotToX's answer of 0 were used as it is.
        QVERIFY(!hasColour(image, 0, 3, env()->StaticLineColor));
    }

    void scrolledEqualsShifted_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("dx");
        QTest::newRow("per sample") << 1.0 << 40;
        QTest::newRow("per sample, odd offset") << 2.0 << 41;
        QTest::newRow("grouped") << 0.25 << 60;
    }

    void scrolledEqualsShifted()
    {
        QFETCH(double, zoom);
        QFETCH(int, dx);
        env()->ShowBaseLine = false;
        Axis a(makeRecording({4000}, {1000.0}, -100));
        a.rec->display.zoomX = zoom;
        // Sample 3999 is out of view at the zooms of all three rows, so line C appears in neither
        // image.
        a.rec->display.lineCDot = 3999;
        const QImage unscrolled = a.paint();
        // The same axis is painted again after scrolling: with dx 40, column 60 of this image has
        // to equal column 100 of the first.
        a.axis.SetHScroll(dx);
        const QImage scrolled = a.paint();
        // Labels of ticks left of the view reach 50 pixels into it.
        for (int y = 0; y < 33; ++y)
            for (int x = 60; x + dx < 400; ++x)
                QVERIFY2(scrolled.pixel(x, y) == unscrolled.pixel(x + dx, y),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    void pressMovesCursors_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("hScroll");
        // The position in samples, with 0.1 added to the place that was hit: (10 - 3) / 2 is 3.5
        // and becomes 3.6.
        QTest::addColumn<double>("dot");
        QTest::addColumn<double>("time");
        // The cursor lands 3 pixels left of the pointer: content x 7 is
        // sample 3.5, 3 whole samples after -100 ms.
        QTest::newRow("left") << int(Qt::LeftButton) << 10 << 0 << 3.6 << -97.0;
        // 2 - 3 lies left of the content and is held at 0, which leaves the added 0.1 and the time
        // of the first sample.
        QTest::newRow("left at the start") << int(Qt::LeftButton) << 2 << 0 << 0.1 << -100.0;
        // 10 - 3 + 100 is content x 107 or sample 53.5; the time counts the 53 whole samples from
        // -100 ms.
        QTest::newRow("right, scrolled") << int(Qt::RightButton) << 10 << 100 << 53.6 << -47.0;
        // 300 - 3 + 1800 = 2097 exceeds the content width of 2000, so the cursor stops at 1000
        // samples.
        QTest::newRow("beyond the content") << int(Qt::LeftButton) << 300 << 1800 << 1000.1 << 900.0;
    }

    void pressMovesCursors()
    {
        QFETCH(int, button);
        QFETCH(int, x);
        QFETCH(int, hScroll);
        QFETCH(double, dot);
        QFETCH(double, time);
        View v;
        v.frame->SyncHScroll(hScroll);
        checkPressSetsCursor(v.frame, v.rec.get(), v.axis(), QPoint(x, 10), Qt::MouseButton(button),
                             dot, time);
    }

    void sliderMove_data()
    {
        QTest::addColumn<int>("no");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("hScroll");
        QTest::addColumn<double>("lineB");
        QTest::addColumn<double>("lineC");
        // The slider position is used without the 3 pixels that a mouse press takes off: 20 / 2 is
        // 10, plus 0.1.
        QTest::newRow("line B") << 1 << 20 << 0 << 10.1 << 0.0;
        // A negative position counts as 0 before the scroll is added: (0 + 100) / 2 gives 50.1,
        // where -5 itself would have given 47.6.
        QTest::newRow("line C, scrolled, negative pos") << 2 << -5 << 100 << 0.0 << 50.1;
        // Only 1 and 2 name a line; another number moves nothing and sends no signal.
        QTest::newRow("other number") << 3 << 20 << 0 << 0.0 << 0.0;
    }

    void sliderMove()
    {
        QFETCH(int, no);
        QFETCH(int, pos);
        QFETCH(int, hScroll);
        QFETCH(double, lineB);
        QFETCH(double, lineC);
        View v;
        v.frame->SyncHScroll(hScroll);
        // The spies are set up after the scrolling, so they count only what the slider move itself
        // sends.
        QSignalSpy b(v.rec.get(), &CComtradeFile::LineBChanged);
        QSignalSpy c(v.rec.get(), &CComtradeFile::LineCChanged);
        QSignalSpy status(v.frame, &CWaveShow::StatusEmited);
        v.axis()->OnSliderMove(no, pos);
        QCOMPARE(v.rec->display.lineBDot, lineB);
        QCOMPARE(v.rec->display.lineCDot, lineC);
        QCOMPARE(b.count(), no == 1 ? 1 : 0);
        QCOMPARE(c.count(), no == 2 ? 1 : 0);
        // Moving a slider doesn't report a status through the frame.
        QCOMPARE(status.count(), 0);
    }

    void wheelZooms_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::newRow("up") << int(Qt::NoModifier) << 120 << 1.0 << 2.0;
        QTest::newRow("down") << int(Qt::NoModifier) << -120 << 1.0 << 0.5;
        // A wheel event without a vertical delta counts as turning down, since only a delta above
        // 0 zooms in.
        QTest::newRow("no delta") << int(Qt::NoModifier) << 0 << 1.0 << 0.5;
        QTest::newRow("ctrl up") << int(Qt::ControlModifier) << 120 << 1.0 << 2.0;
        QTest::newRow("shift down") << int(Qt::ShiftModifier) << -120 << 1.0 << 0.5;
        // Ctrl, Shift and Alt make no difference on the axis: a turn doubles or halves the time
        // zoom with or without them.
        QTest::newRow("alt up") << int(Qt::AltModifier) << 120 << 4.0 << 8.0;
        // 16 and 1/32 are the limits; a turn beyond them leaves the zoom as it is.
        QTest::newRow("up at 16") << int(Qt::NoModifier) << 120 << 16.0 << 16.0;
        QTest::newRow("down at 1/32") << int(Qt::ControlModifier) << -120 << 0.03125 << 0.03125;
    }

    void wheelZooms()
    {
        QFETCH(int, modifiers);
        QFETCH(int, delta);
        QFETCH(double, before);
        QFETCH(double, after);
        View v;
        v.rec->display.zoomX = before;
        // The zoom was set behind the axis's back, so the range has to be brought up to date
        // first: a scroll bar cuts a new value to its current range.
        v.axis()->UpdateScrollRange();
        v.axis()->scrollBar->setValue(10);
        guisupport::wheel(v.axis(), QPoint(20, 10), delta, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(v.rec->display.zoomX, after);
        // The setting follows the recording's zoom, and recordings made later start with it.
        QCOMPARE(env()->ZoomX, after);
        // The content may be scrolled until 50 pixels are free on its right; the lower bound of 0
        // covers content that is narrower than the view.
        const int maximum = std::max(0, v.rec->TotalWidth() - v.axis()->width() + 50);
        QCOMPARE(v.axis()->scrollBar->maximum(), maximum);
        // The scroll position survives the zoom as far as the new range allows.
        QCOMPARE(v.axis()->hScroll, std::min(10, maximum));
    }

    void printRect()
    {
        Axis a(makeRecording({1000}, {1000.0}));
        QCOMPARE(a.axis.PrintRect(), QRect(0, 0, 2000, 30));
        CTimeAxisShow empty;
        // Without a recording there is nothing to print, and the rectangle is null rather than one
        // of no width and height 30.
        QVERIFY(empty.PrintRect().isNull());
    }

    void printItems_data()
    {
        QTest::addColumn<double>("zoom");
        // The first items in their exact order, which matters because a printed label changes the
        // pen for the ticks after it.
        QTest::addColumn<Items>("start");
        QTest::addColumn<Labels>("labels");
        const int tick = CTimeAxisShow::PrintItem::Tick;
        const int boundary = CTimeAxisShow::PrintItem::BoundaryLabel;
        // Per sample: a tick at every even x, the start's two ticks and its
        // label 10 left; 5 ms and 20 ms ticks, the 20 ms ones labelled.
        QTest::newRow("per sample") << 1.0
                                    << Items{{tick, 0}, {tick, 0}, {tick, 1}, {boundary, -10}, {tick, 2}}
                                    << Labels{{-10, -100}, {30, -80}, {70, -60}};
        // Grouped at zoom 0.5 (x = l): labels 5 left, every 2 x 20 ms.
        QTest::newRow("grouped") << 0.5 << Items{{tick, 0}, {tick, 1}, {boundary, -5}, {tick, 5}}
                                 << Labels{{-5, -100}, {35, -60}, {75, -20}};
    }

    void printItems()
    {
        QFETCH(double, zoom);
        QFETCH(Items, start);
        QFETCH(Labels, labels);
        auto rec = makeRecording({1000}, {1000.0}, -100);
        rec->display.zoomX = zoom;
        const QVector<CTimeAxisShow::PrintItem> items =
            CTimeAxisShow::printItems(*rec, QRect(0, 0, 100, 30));
        Items head;
        Labels got;
        for (const CTimeAxisShow::PrintItem &item : items) {
            // The row decides how many items from the beginning are compared, while labels are
            // collected from the whole list.
            if (head.size() < start.size())
                head.append({int(item.kind), item.x});
            if (item.kind != CTimeAxisShow::PrintItem::Tick)
                got.append({item.x, item.ms});
        }
        QCOMPARE(head, start);
        QCOMPARE(got, labels);
    }

    void printPixels_data()
    {
        // Chooses the side of the axis line: above the traces the line is at y 29 and the ticks
        // rise to 24, below them it is at y 0 and they reach down to 6.
        QTest::addColumn<bool>("top");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("below the traces") << false << QPoint(0, 0);
        QTest::newRow("above the traces") << true << QPoint(0, 0);
        QTest::newRow("shifted") << false << QPoint(20, 5);
    }

    void printPixels()
    {
        QFETCH(bool, top);
        QFETCH(QPoint, offset);
        Axis a(makeRecording({1000}, {1000.0}, -100));
        QImage image(260, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        a.axis.DrawPrint(&painter, QRect(0, 0, 200, 30), offset, true, top);
        QCOMPARE(painter.brush(), a.axis.printBrush);
        // The painter has to be finished before the image is read.
        painter.end();
        const int y0 = (top ? 29 : 0) + offset.y();
        const int y1 = (top ? 24 : 6) + offset.y();
        const int ox = offset.x();
        const QColor line(64, 0, 0);
        const QColor ticks(0, 0, 64);
        // Column 101 lies between two samples, so the axis line is seen there without a tick over
        // it.
        QVERIFY(hasColour(image, ox + 101, y0, line));
        // Sample 50's tick starts on the axis line and is drawn over it.
        QVERIFY(hasColour(image, ox + 100, y0, ticks));
        QVERIFY(hasColour(image, ox + 100, y1, ticks));
        QVERIFY(hasColour(image, ox + 100, top ? y1 - 2 : y1 + 1, QColor(Qt::white)));
        QVERIFY(hasColour(image, ox + 101, (y0 + y1) / 2, QColor(Qt::white)));
        // The start's ticks come before the first label: still the axis
        // line's colour.
        QVERIFY(hasColour(image, ox + 1, (y0 + y1) / 2, line));
        // The tick of sample 1 follows the first label and already has the tick colour.
        QVERIFY(hasColour(image, ox + 2, (y0 + y1) / 2, ticks));
    }

    void printMatchesItemByItem_data()
    {
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("top");
        QTest::addColumn<QRect>("piece");
        QTest::addColumn<QPoint>("offset");
        const QVector<int> one{1000};
        const QVector<double> khz{1000.0};
        QTest::newRow("per sample, below") << one << khz << 1.0 << false << QRect(0, 0, 300, 30) << QPoint();
        QTest::newRow("per sample, above, shifted")
            << one << khz << 1.0 << true << QRect(100, 0, 300, 30) << QPoint(-90, 12);
        QTest::newRow("grouped") << one << khz << 0.5 << false << QRect(0, 0, 300, 30) << QPoint(3, 0);
        // At this zoom the 1000 samples take about 62 pixels, so the recording ends well inside
        // the piece and the axis line has to end with it.
        QTest::newRow("coarse") << one << khz << 1.0 / 32 << true << QRect(0, 0, 300, 30) << QPoint();
        // Boundaries at x 80 and 140 with three different rates, so the pen changes between
        // boundary labels and ordinary ones within one piece.
        QTest::newRow("segment boundaries")
            << QVector<int>{40, 30, 50} << QVector<double>{1000.0, 200.0, 5000.0} << 1.0 << true
            << QRect(20, 0, 280, 30) << QPoint(-10, 4);
    }

    // The printed axis has the pixels of its ticks and labels drawn one at a
    // time in their order, each tick in the colour the labels before it left
    // on the pen.
    void printMatchesItemByItem()
    {
        QFETCH(QVector<int>, counts);
        QFETCH(QVector<double>, rates);
        QFETCH(double, zoom);
        QFETCH(bool, top);
        QFETCH(QRect, piece);
        QFETCH(QPoint, offset);
        Axis a(makeRecording(counts, rates, -20));
        a.rec->display.zoomX = zoom;
        QImage drawn(360, 60, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QImage expected = drawn;
        {
            QPainter painter(&drawn);
            a.axis.DrawPrint(&painter, piece, offset, true, top);
        }
        {
            QPainter painter(&expected);
            // The pen starts with the axis's own colour, which the axis line and the ticks before
            // the first label keep.
            QPen pen = a.axis.printPen;
            painter.setPen(pen);
            painter.setBrush(a.axis.printBrush);
            QFont font(QStringLiteral("Arial"));
            // Family and size have to equal those of the printed axis, since the glyphs are
            // compared pixel by pixel too.
            font.setPixelSize(9);
            painter.setFont(font);
            const int y0 = top ? 29 : 0;
            const int y1 = top ? 24 : 6;
            // The line is limited to the content: it doesn't start left of 0 or run past the total
            // width, even where the piece does.
            painter.drawLine(QPoint(std::max(piece.left(), 0), y0) + offset,
                             QPoint(std::min(piece.right(), a.rec->TotalWidth()), y0) + offset);
            int labels = 0;
            for (const CTimeAxisShow::PrintItem &item : CTimeAxisShow::printItems(*a.rec, piece)) {
                if (item.kind == CTimeAxisShow::PrintItem::Tick) {
                    painter.drawLine(QPoint(item.x, y0) + offset, QPoint(item.x, y1) + offset);
                    continue;
                }
                ++labels;
                const bool boundary = item.kind == CTimeAxisShow::PrintItem::BoundaryLabel;
                // Labels of segment boundaries are a brighter blue than the others.
                pen.setColor(boundary ? QColor(0, 0, 224) : QColor(0, 0, 64));
                painter.setPen(pen);
                painter.drawText(QRect(item.x, 8, 50, 50).translated(offset), Qt::AlignLeft | Qt::AlignBaseline,
                                 CTimeAxisShow::printLabelText(item.ms));
                // After a label of either kind the pen goes to the dark blue, so the ticks that
                // follow a boundary label don't take its bright colour.
                pen.setColor(QColor(0, 0, 64));
                painter.setPen(pen);
            }
            // Makes sure the piece held several labels, so that the comparison covers the changes
            // of pen and not just ticks.
            QVERIFY(labels > 1);
        }
        QCOMPARE(drawn, expected);
    }

    void noRecording()
    {
        CTimeAxisShow axis;
        axis.resize(400, 49);
        QImage image(400, 49, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            axis.DrawTimeAxis(&painter);
            axis.DrawPrint(&painter, QRect(0, 0, 400, 30), QPoint(), true, true);
        }
        // Neither the screen nor the print drawing touches the image when there is no recording,
        // not even to fill the background.
        QVERIFY(hasColour(image, 5, 5, QColor(Qt::magenta)));
        QVERIFY(hasColour(image, 200, 20, QColor(Qt::magenta)));
        // From here on the calls only have to return without a recording to work on; no result is
        // compared.
        axis.UpdateScrollRange();
        axis.OnSliderMove(1, 20);
        // Built by hand because the handler is called directly and not through the event system.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        axis.OnMousePressEvent(&e);
        guisupport::wheel(&axis, QPoint(10, 10), 120);
        // The same input once more for an axis inside a frame, where the events also pass through
        // the frame's connections.
        View v(false);
        press(v.axis(), QPoint(10, 10));
        guisupport::wheel(v.axis(), QPoint(10, 10), 120);
        // Paints the whole host with its empty frame.
        grab(&v.host);
    }
};

OSCIVANE_TEST_MAIN(TestTimeAxis)
#include "tst_timeaxis.moc"
