/*
 * Checks CComtradeFile, the in-memory recording: its conversions between sample number, time and
 * pixel, its time base, and what copying and Reset carry over or leave. The largest part is table
 * driven: makeRecording builds a recording from plain numbers, convert picks one conversion by
 * name, and a data function supplies the rows with arguments and expected values. Further tests
 * cover unit modes, signals, display group and slot queries, name lookup and label hit testing.
 * Test functions build their own recordings, so the state they share is the CWaveToolEnv
 * singleton, whose ShowLabel flag the label tests change and put back.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "RecordingBuilder.h"

#include <QSignalSpy>

#include <climits>
#include <cmath>
#include <limits>
#include <cstring>
#include <memory>
#include <new>

using recording::makeAnalog;

namespace {

// Both values are used as sample rates in the rows for segments that have no usable rate.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Builds a recording with just the fields the conversions need; no file is read and
// ComputeTimeBase is not run, so the offset is taken as given. A negative rateCount means one rate
// per count. The result is on the heap because a QObject can be neither copied nor moved out of a
// function.
std::unique_ptr<CComtradeFile> makeRecording(const QVector<int> &counts, const QVector<double> &rates,
                                             double zoom = 1.0, int offset = 0, int rateCount = -1)
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->segmentCounts = counts;
    rec->sampleRates = rates;
    rec->rateCount = rateCount < 0 ? counts.size() : rateCount;
    // The base step is 2 pixels per sample at zoom 1, and the expected pixel values in the tables
    // below rest on it.
    rec->display.samplingWidth = 2.0;
    rec->display.zoomX = zoom;
    rec->firstSampleOffsetMs = offset;
    return rec;
}

// Applies one named conversion of the recording to an argument.
double convert(const CComtradeFile &rec, const QString &op, double arg)
{
    // The table stores arguments as double, while the conversions other than TimeToX are called
    // with an int. The cast drops a fraction, so a fractional argument has a meaning for TimeToX
    // alone.
    const int n = int(arg);
    if (op == "TotalDots")
        return rec.TotalDots();
    if (op == "TotalWidth")
        return rec.TotalWidth();
    if (op == "SegmentStartDot")
        return rec.SegmentStartDot(n);
    if (op == "SegmentStartX")
        return rec.SegmentStartX(n);
    if (op == "SegmentEndX")
        return rec.SegmentEndX(n);
    if (op == "SegmentStartTime")
        return rec.SegmentStartTime(n);
    if (op == "SegmentEndTime")
        return rec.SegmentEndTime(n);
    if (op == "DotToX")
        return rec.DotToX(n);
    if (op == "XToDot")
        return rec.XToDot(n);
    if (op == "DotToTime")
        return rec.DotToTime(n);
    if (op == "TimeToDot")
        return rec.TimeToDot(n);
    if (op == "TimeToX")
        return rec.TimeToX(arg);
    if (op == "XToTime")
        return rec.XToTime(n);
    // qFatal ends the program, so a misspelt operation name cannot pass as the value 0, which
    // several rows expect.
    qFatal("unknown conversion %s", qPrintable(op));
    return 0;
}

// The date is the same in every call. A pair of times that crosses midnight therefore has the
// trigger earlier on the same date, and only the wrap of the time of day can give the right
// offset.
QDateTime at(int h, int m, int s, int ms)
{
    return QDateTime(QDate(2021, 3, 4), QTime(h, m, s, ms));
}

} // namespace

// Qt Test runs the private slots in order of declaration and pairs a slot with the one of the same
// name plus _data: the test body runs once for each row. Renaming one of a pair without the other
// leaves the body without its columns.
class TestModel : public QObject
{
    Q_OBJECT

private slots:
    // ---- conversions --------------------------------------------------
    void conversions_data()
    {
        // The columns are read back by name and type in conversions(), and the values of a row are
        // streamed in exactly this order. A new column must therefore be added to every row and
        // lambda below.
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<int>("rateCount"); // -1: the number of counts
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("arg");
        QTest::addColumn<double>("expected");

        const QVector<int> one{1000};
        const QVector<double> k1{1000};
        // One segment of 1000 samples at 1000 Hz, first sample 100 ms before
        // the trigger; P = 2 at zoom 1.
        auto z1 = [&](const char *tag, const char *op, double arg, double expected) {
            QTest::newRow(tag) << one << k1 << -1 << 1.0 << -100 << QString(op) << arg << expected;
        };
        z1("z1 DotToX(10)", "DotToX", 10, 20);
        // XToDot keeps the fraction: pixel 21 lies halfway through sample 10, so 21 / 2 gives
        // 10.5.
        z1("z1 XToDot(21)", "XToDot", 21, 10.5);
        z1("z1 DotToTime(10)", "DotToTime", 10, -90);
        z1("z1 TimeToDot(-90)", "TimeToDot", -90, 10);
        z1("z1 TimeToX(-90)", "TimeToX", -90, 20);
        // Unlike XToDot, XToTime goes to a whole sample first: 21 / 2 = 10 samples, 10 ms after
        // the start at -100, which is -90.
        z1("z1 XToTime(21)", "XToTime", 21, -90);
        z1("z1 TotalWidth", "TotalWidth", 0, 2000);
        z1("z1 TotalDots", "TotalDots", 0, 1000);
        z1("z1 SegmentEndX(0)", "SegmentEndX", 0, 2000);
        // A segment index below 0 gives -1 here, while SegmentEndX gives 0 for a recording without
        // segments (see noSegmentGivesNothing).
        z1("z1 SegmentEndX(-1)", "SegmentEndX", -1, -1);
        z1("z1 SegmentStartTime(0)", "SegmentStartTime", 0, -100);
        z1("z1 SegmentEndTime(0)", "SegmentEndTime", 0, 900);
        // The recording ends at 900 ms, so 901 is the first whole millisecond outside. TimeToX
        // reports that with -1, where TimeToDot answers 0.
        z1("z1 TimeToX after the end", "TimeToX", 901, -1);
        // Valid samples are 0 to 999, so an index equal to the total is already outside and gives
        // 0. As 0 is also a proper pixel and a proper time, a caller cannot tell the two apart
        // from the result and has to check the range itself.
        z1("z1 DotToX(TotalDots)", "DotToX", 1000, 0);
        z1("z1 DotToTime(TotalDots)", "DotToTime", 1000, 0);
        z1("z1 XToDot beyond TotalWidth", "XToDot", 2001, 0);
        z1("z1 XToTime beyond TotalWidth", "XToTime", 2001, 0);
        // There is no matching cut at the lower end: a negative sample is extended to the left
        // with the same step, -5 * 2 = -10.
        z1("z1 negative dot in first segment", "DotToX", -5, -10);
        z1("z1 time before first sample", "TimeToX", -110, -18); // int(0.5 - 10) = -9
        z1("z1 TimeToDot after the end", "TimeToDot", 901, 0);

        // Zoom 1.25: P = int(2.5 + 0.5) = 3.
        auto z125 = [&](const char *tag, const char *op, double arg, double expected) {
            QTest::newRow(tag) << one << k1 << -1 << 1.25 << -100 << QString(op) << arg << expected;
        };
        // From zoom 1 up the step is rounded once to a whole number of pixels and then multiplied,
        // so samples are evenly spaced: 10 * 3 = 30, not 10 * 2.5 = 25.
        z125("z1.25 DotToX(10)", "DotToX", 10, 30);
        z125("z1.25 XToDot(30)", "XToDot", 30, 10);
        z125("z1.25 TotalWidth", "TotalWidth", 0, 3000);
        // The pixel is divided by the rounded step: 31 / 3 = 10 whole samples, which is -100 + 10
        // = -90 ms.
        z125("z1.25 XToTime(31)", "XToTime", 31, -90);
        z125("z1.25 TimeToX(-90)", "TimeToX", -90, 30);

        // Zoom 0.5: the base step W = 2 scaled, products formed as integers first.
        auto z05 = [&](const char *tag, const char *op, double arg, double expected) {
            QTest::newRow(tag) << one << k1 << -1 << 0.5 << -100 << QString(op) << arg << expected;
        };
        z05("z0.5 TotalWidth", "TotalWidth", 0, 1000);
        // Below zoom 1 the step is not rounded to whole pixels: 3 * 2 = 6 is formed first and then
        // scaled by 0.5 to 3. Rounding the step of 1.5 at zoom 0.75 first would give 6 in the row
        // further down instead of 4.
        z05("z0.5 DotToX(3)", "DotToX", 3, 3);
        z05("z0.5 XToDot(3)", "XToDot", 3, 3.0);
        z05("z0.5 XToTime(7)", "XToTime", 7, -93); // int(0.5 + 14) / 2 = 7 samples
        z05("z0.5 TimeToX(-93)", "TimeToX", -93, 7);
        QTest::newRow("z0.75 DotToX(3) truncates 4.5")
            << one << k1 << -1 << 0.75 << -100 << QString("DotToX") << 3.0 << 4.0;

        // Two segments: 100 samples at 1000 Hz, then 50 at 100 Hz.
        const QVector<int> two{100, 50};
        const QVector<double> r2{1000, 100};
        // At zoom 1 the first segment covers 0 to 100 ms and pixels 0 to 200, the second 100 to
        // 600 ms and pixels 200 to 300. Samples are equally wide whatever their rate, so time is
        // not linear in x across the border, and each conversion has to find the segment first.
        auto seg2 = [&](const char *tag, double zoom, const char *op, double arg, double expected) {
            QTest::newRow(tag) << two << r2 << -1 << zoom << 0 << QString(op) << arg << expected;
        };
        seg2("two SegmentStartTime(1)", 1.0, "SegmentStartTime", 1, 100);
        seg2("two SegmentEndTime(1)", 1.0, "SegmentEndTime", 1, 600);
        // Sample 120 is the 20th after the start of the second segment, where a sample lasts 10
        // ms: 100 + 20 * 10 = 300.
        seg2("two DotToTime(120)", 1.0, "DotToTime", 120, 300);
        seg2("two TimeToDot(300)", 1.0, "TimeToDot", 300, 120);
        seg2("two SegmentStartX(1)", 1.0, "SegmentStartX", 1, 200);
        seg2("two SegmentEndX(1)", 1.0, "SegmentEndX", 1, 300);
        seg2("two SegmentStartDot(1)", 1.0, "SegmentStartDot", 1, 100);
        seg2("two DotToX(120)", 1.0, "DotToX", 120, 240);
        seg2("two XToDot(240)", 1.0, "XToDot", 240, 120);
        // Pixel 241 is 41 pixels into the second segment: 41 / 2 = 20 whole samples of 10 ms after
        // 100 ms, which is 300.
        seg2("two XToTime(241)", 1.0, "XToTime", 241, 300);
        seg2("two TimeToX(300)", 1.0, "TimeToX", 300, 240);
        seg2("two TimeToX after the end", 1.0, "TimeToX", 601, -1);
        seg2("two TotalWidth", 1.0, "TotalWidth", 0, 300);
        seg2("two z0.5 SegmentStartX(1)", 0.5, "SegmentStartX", 1, 100);
        seg2("two z0.5 SegmentEndX(1)", 0.5, "SegmentEndX", 1, 150);
        seg2("two z0.5 DotToX(120)", 0.5, "DotToX", 120, 120);

        // Six segments of one sample at 3000 Hz, 1/3 ms each, the first
        // sample 100 ms before the trigger: times are summed exactly over
        // the segments and rounded once (sample k at -100 + k / 3 ms).
        const QVector<int> sixes(6, 1);
        const QVector<double> r3000(6, 3000);
        auto short6 = [&](const char *tag, const char *op, double arg, double expected) {
            QTest::newRow(tag) << sixes << r3000 << -1 << 1.0 << -100 << QString(op) << arg
                               << expected;
        };
        // Sample 5 lies at -100 + 5 / 3 = -98.33 ms, rounded to -98. Rounding the duration of each
        // segment by itself would turn 1/3 ms into 0 and leave the start at -100.
        short6("1/3 ms segments: SegmentStartTime(5)", "SegmentStartTime", 5, -98);
        short6("1/3 ms segments: SegmentEndTime(5)", "SegmentEndTime", 5, -98);
        // The neighbouring sample falls on the other side of the rounding limit: -100 + 4 / 3 =
        // -98.67 gives -99.
        short6("1/3 ms segments: DotToTime(4)", "DotToTime", 4, -99);
        short6("1/3 ms segments: DotToTime(5)", "DotToTime", 5, -98);
        // One millisecond after the start is three samples on, so the search has to cross three
        // whole segments without losing the thirds.
        short6("1/3 ms segments: TimeToDot(-99)", "TimeToDot", -99, 3);
        short6("1/3 ms segments: TimeToX(-99)", "TimeToX", -99, 6);
        short6("1/3 ms segments: XToTime(10)", "XToTime", 10, -98);
        // 83 segments of 7 samples at 3000 Hz: 7 / 3 ms each, 193.67 ms in all.
        QTest::newRow("83 segments: SegmentStartTime(83)")
            << QVector<int>(83, 7) << QVector<double>(83, 3000) << -1 << 1.0 << 0
            << QString("SegmentStartTime") << 83.0 << 194.0;
        // Sample 580 is the last of 581 and lies at 580 / 3 = 193.33 ms. In the row above, index
        // 83 is one past the last segment, so its start is the end of the recording, 193.67
        // rounded to 194.
        QTest::newRow("83 segments: DotToTime(580)")
            << QVector<int>(83, 7) << QVector<double>(83, 3000) << -1 << 1.0 << 0
            << QString("DotToTime") << 580.0 << 193.0;

        // A segment whose rate is not a finite number above 0 has no rate:
        // duration 0, skipped by the time-to-sample and time-to-pixel searches.
        const QVector<int> pair{100, 100};
        // Only the first segment gets the bad rate; the second always runs at 1000 Hz. As the
        // first has no duration, both start at time 0.
        auto badRate = [&](const char *tag, double rate, const char *op, double arg, double expected) {
            QTest::newRow(tag) << pair << QVector<double>{rate, 1000} << -1 << 1.0 << 0 << QString(op)
                               << arg << expected;
        };
        badRate("negative rate: no duration", -1000, "SegmentStartTime", 1, 0);
        badRate("negative rate: dot time is segment start", -1000, "DotToTime", 50, 0);
        badRate("negative rate: skipped by TimeToDot", -1000, "TimeToDot", 10, 10);
        // The skipped segment still takes up its width in pixels: 200 for its 100 samples, plus 10
        // ms * 2 pixels in the second segment, gives 220.
        badRate("negative rate: skipped by TimeToX", -1000, "TimeToX", 10, 220);
        badRate("infinite rate: skipped by TimeToX", inf, "TimeToX", 0, 200);
        badRate("infinite rate: no duration", inf, "SegmentEndTime", 0, 0);
        // Its samples can still be reached by pixel, but without a rate they cannot be spread over
        // time, so each of them has the start time of the segment.
        badRate("NaN rate: XToTime gives segment start", notANumber, "XToTime", 50, 0);
        badRate("rate 0: XToTime gives segment start", 0, "XToTime", 50, 0);
        badRate("rate 0: SegmentEndTime is start", 0, "SegmentEndTime", 0, 0);

        // Segment loops stay inside the first rateCount segments.
        const QVector<int> three{100, 100, 100};
        const QVector<double> r3{1000, 1000, 1000};
        // Index 3 lies past the two segments that count, so the start is the end of the second
        // one, 2 * 200 = 400, and not 600.
        QTest::newRow("rateCount bounds SegmentStartX")
            << three << r3 << 2 << 1.0 << 0 << QString("SegmentStartX") << 3.0 << 400.0;
        QTest::newRow("rateCount bounds SegmentEndX")
            << three << r3 << 2 << 1.0 << 0 << QString("SegmentEndX") << 2.0 << 400.0;
        QTest::newRow("rateCount bounds TotalDots")
            << three << r3 << 2 << 1.0 << 0 << QString("TotalDots") << 0.0 << 200.0;
        // A rateCount larger than the vectors is cut to their size: all three segments count, 3 *
        // 200 = 600, and nothing is read past the end of the vectors.
        QTest::newRow("rateCount beyond vectors")
            << three << r3 << 7 << 1.0 << 0 << QString("SegmentStartX") << 9.0 << 600.0;
        QTest::newRow("rateCount beyond vectors: end time")
            << three << r3 << 7 << 1.0 << 0 << QString("SegmentEndTime") << 5.0 << 300.0;

        // More than 10000 segments (the time-stamped reader makes them):
        // the conversions use the first 10000.
        const QVector<int> many(10002, 1);
        // Two segments more than the limit, so that results with and without it differ: 10000
        // against 10002 samples, and 20000 against 20004 pixels.
        const QVector<double> manyRates(10002, 1000);
        QTest::newRow("10000 segments: TotalDots")
            << many << manyRates << -1 << 1.0 << 0 << QString("TotalDots") << 0.0 << 10000.0;
        QTest::newRow("10000 segments: SegmentStartX(10002)")
            << many << manyRates << -1 << 1.0 << 0 << QString("SegmentStartX") << 10002.0 << 20000.0;
        QTest::newRow("10000 segments: SegmentEndX(10001)")
            << many << manyRates << -1 << 1.0 << 0 << QString("SegmentEndX") << 10001.0 << 20000.0;
        // Sample 10000 exists in the vectors but belongs to the first segment beyond the limit, so
        // it is treated as outside the recording and gives 0.
        QTest::newRow("10000 segments: DotToX(10000)")
            << many << manyRates << -1 << 1.0 << 0 << QString("DotToX") << 10000.0 << 0.0;

        // Sizes and widths in 64-bit arithmetic, saturated when narrowed.
        QTest::newRow("TotalDots of 4e9 samples saturates")
            << QVector<int>{2000000000, 2000000000} << QVector<double>{1000, 1000} << -1 << 1.0 << 0
            << QString("TotalDots") << 0.0 << double(INT_MAX);
        // The result fits into an int but the product before scaling, 1.5e9 * 2 = 3e9, does not.
        // In 32-bit arithmetic it would overflow before the zoom of 0.5 brings it back to 1.5e9.
        QTest::newRow("width of 1.5e9 samples at zoom 0.5")
            << QVector<int>{1500000000} << k1 << -1 << 0.5 << 0 << QString("TotalWidth") << 0.0
            << 1500000000.0;
        QTest::newRow("width of 1.5e9 samples at zoom 1 saturates")
            << QVector<int>{1500000000} << k1 << -1 << 1.0 << 0 << QString("TotalWidth") << 0.0
            << double(INT_MAX);
        // The exact pixel is 1999999999 * 2 = 3999999998, above INT_MAX. The result stays at
        // INT_MAX instead of wrapping to a negative position.
        QTest::newRow("x of a late sample saturates")
            << QVector<int>{2000000000} << k1 << -1 << 1.0 << 0 << QString("DotToX")
            << 1999999999.0 << double(INT_MAX);
        QTest::newRow("second segment start after 2e9 samples")
            << QVector<int>{2000000000, 10} << QVector<double>{1000, 1000} << -1 << 0.5 << 0
            << QString("SegmentStartX") << 1.0 << 2000000000.0;
        // The sum is 100 + 0 + 10 = 110. Adding the negative count as it stands would give 60 and
        // shift each later segment to the left.
        QTest::newRow("negative count counts as 0")
            << QVector<int>{100, -50, 10} << r3 << -1 << 1.0 << 0 << QString("TotalDots") << 0.0
            << 110.0;
    }

    void conversions()
    {
        QFETCH(QVector<int>, counts);
        QFETCH(QVector<double>, rates);
        QFETCH(int, rateCount);
        QFETCH(double, zoom);
        QFETCH(int, offset);
        QFETCH(QString, op);
        QFETCH(double, arg);
        QFETCH(double, expected);
        auto rec = makeRecording(counts, rates, zoom, offset, rateCount);
        // For doubles QCOMPARE allows a relative difference of about 1e-12. That is finer than one
        // unit at INT_MAX, so integer results are still compared exactly, and an expected 0 is
        // matched by 0 alone.
        QCOMPARE(convert(*rec, op, arg), expected);
    }

    void segmentsWithoutSamplesConvertAlike_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("zoom 1") << 1.0;
        QTest::newRow("zoom 1.25") << 1.25;
        QTest::newRow("zoom 1/2") << 0.5;
    }

    // Segments of no samples (rate lines a recorder repeats), before,
    // between and after the others and at other rates, change no
    // conversion: not within the recording, not before it, not after it.
    void segmentsWithoutSamplesConvertAlike()
    {
        QFETCH(double, zoom);
        // The plain recording has 350 samples from -100 ms to 400 ms: 200 at 1 ms, then 150 at 2
        // ms.
        auto plain = makeRecording({200, 150}, {1000, 500}, zoom, -100);
        // The two segments with samples keep their rates. The empty ones have rates of 2000, 1000,
        // 250 and 500, so a search that stopped in an empty segment could pick up the wrong rate
        // or position.
        auto padded = makeRecording({0, 200, 0, 0, 150, 0}, {2000, 1000, 1000, 250, 500, 500}, zoom, -100);
        QCOMPARE(padded->TotalDots(), plain->TotalDots());
        QCOMPARE(padded->TotalWidth(), plain->TotalWidth());
        // The ranges of the three loops reach past both ends of the recording, so the results for
        // arguments outside it are compared too. The pixel loop takes its limit from TotalWidth
        // because the width changes with the zoom.
        for (int dot = -20; dot <= 360; ++dot) {
            QCOMPARE(padded->DotToX(dot), plain->DotToX(dot));
            QCOMPARE(padded->DotToTime(dot), plain->DotToTime(dot));
        }
        for (int x = -30; x <= plain->TotalWidth() + 30; ++x) {
            QCOMPARE(padded->XToDot(x), plain->XToDot(x));
            QCOMPARE(padded->XToTime(x), plain->XToTime(x));
        }
        for (int t = -130; t <= 430; ++t) {
            QCOMPARE(padded->TimeToDot(t), plain->TimeToDot(t));
            // TimeToX takes a double, so it is also tried between whole milliseconds; the quarter
            // puts the time inside a sample and not on its edge.
            QCOMPARE(padded->TimeToX(t + 0.25), plain->TimeToX(t + 0.25));
        }
    }

    // totalDotCount gives the 64-bit sum, where TotalDots for the same recording stops at INT_MAX.
    // Code that needs the true number of samples must use the wide form.
    void wideCountsStayUnnarrowed()
    {
        auto rec = makeRecording({2000000000, 2000000000}, {1000, 1000});
        QCOMPARE(rec->totalDotCount(), Q_INT64_C(4000000000));
    }

    // For zoom 1 and above XToDot(DotToX(a)) == a.
    void pixelRoundTrip()
    {
        for (double zoom : {1.0, 1.25, 2.0, 16.0}) {
            auto rec = makeRecording({100, 50}, {1000, 100}, zoom);
            // The samples are the first, second and last of the first segment, then the first and
            // last of the second, so both sides of the border are tried. Below zoom 1 DotToX can
            // drop a fraction, as with 4.5 becoming 4, and the sample cannot be recovered from the
            // pixel.
            for (int a : {0, 1, 99, 100, 149})
                QCOMPARE(rec->XToDot(rec->DotToX(a)), double(a));
        }
    }

    void noSegmentGivesNothing()
    {
        // An empty recording must be usable without a check by the caller: no conversion may index
        // the empty vectors or divide by a missing rate. TimeToX alone answers -1, the others 0.
        auto rec = makeRecording({}, {});
        QCOMPARE(rec->TotalDots(), 0);
        QCOMPARE(rec->TotalWidth(), 0);
        QCOMPARE(rec->TimeToX(0), -1);
        QCOMPARE(rec->DotToX(0), 0);
        QCOMPARE(rec->XToDot(0), 0.0);
        QCOMPARE(rec->SegmentEndX(0), 0);
    }

    // ---- time base ----------------------------------------------------
    void timeBase_data()
    {
        // The expected offset is start minus trigger in milliseconds, so it is negative when the
        // recording begins before the trigger.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("trigger");
        QTest::addColumn<int>("offset");

        QTest::newRow("trigger 100 ms later") << at(10, 0, 0, 0) << at(10, 0, 0, 100) << -100;
        // The plain difference is 86399900 - 100 = 86399800 ms, more than half a day. Taking off
        // one day of 86400000 ms leaves -200.
        QTest::newRow("start before midnight") << at(23, 59, 59, 900) << at(0, 0, 0, 100) << -200;
        QTest::newRow("start after midnight") << at(0, 0, 0, 100) << at(23, 59, 59, 900) << 200;
        QTest::newRow("both in hour 0") << at(0, 0, 1, 0) << at(0, 0, 0, 500) << 500;
        // The time-of-day difference wraps into -12 h .. +12 h.
        QTest::newRow("start in hour 0, trigger in hour 1")
            << at(0, 59, 59, 900) << at(1, 0, 0, 100) << -200;
        QTest::newRow("start in hour 1, trigger in hour 0")
            << at(1, 0, 0, 100) << at(0, 59, 59, 900) << 200;
        // At a difference of exactly half a day the offset is the negative end of the range,
        // -43200000.
        QTest::newRow("exactly 12 h stays") << at(12, 0, 0, 0) << at(0, 0, 0, 0) << -43200000;
        QTest::newRow("dates do not take part")
            << QDateTime(QDate(2020, 1, 1), QTime(10, 0, 0)) << at(10, 0, 1, 0) << -1000;
        // A date-time keeps an invalid time only together with an invalid
        // date (with a valid date Qt takes midnight).
        QTest::newRow("invalid start time") << QDateTime(QDate(2021, 13, 4), QTime(25, 0, 0))
                                            << at(10, 0, 0, 0) << 0;
        QTest::newRow("invalid trigger time") << at(10, 0, 0, 0) << QDateTime() << 0;
        // What counts is whether the time of day is valid. The month 13 makes the date invalid,
        // but 10:00:00.000 and 10:00:00.250 still give -250.
        QTest::newRow("invalid date keeps the times")
            << QDateTime(QDate(2021, 13, 4), QTime(10, 0, 0)) << at(10, 0, 0, 250) << -250;
    }

    void timeBase()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, trigger);
        QFETCH(int, offset);
        auto rec = std::make_unique<CComtradeFile>();
        rec->startDateTime = start;
        rec->triggerDateTime = trigger;
        rec->ComputeTimeBase();
        QCOMPARE(rec->firstSampleOffsetMs, offset);
    }

    void startStampFromStart()
    {
        auto rec = makeRecording({1000}, {1000});
        // UTC keeps the expected stamp independent of the time zone of the machine. One day and
        // 1.25 s after the epoch is 86400000 + 1250 = 86401250 ms.
        rec->startDateTime = QDateTime(QDate(1970, 1, 2), QTime(0, 0, 1, 250), Qt::UTC);
        rec->triggerDateTime = rec->startDateTime;
        rec->ComputeTimeBase();
        QCOMPARE(rec->startStamp, quint64(86401250));
        QCOMPARE(rec->DotToAbsTime(10), qint64(86401260));
        // Sample 1000 is one past the end, and the stamp of the start is returned for it.
        QCOMPARE(rec->DotToAbsTime(1000), qint64(86401250));
    }

    // The first sample lies at startStamp also when the trigger comes later.
    void absoluteTimeFromTheFirstSample()
    {
        auto rec = makeRecording({1000}, {1000});
        rec->startDateTime = QDateTime(QDate(1970, 1, 2), QTime(0, 0, 1, 250), Qt::UTC);
        rec->triggerDateTime = rec->startDateTime.addMSecs(100);
        rec->ComputeTimeBase();
        QCOMPARE(rec->firstSampleOffsetMs, -100);
        // Times from DotToTime count from the trigger, so sample 0 is at -100 there. The offset
        // has to be taken out again before the stamp is added, or sample 0 would land 100 ms too
        // early at 86401150.
        QCOMPARE(rec->DotToAbsTime(0), qint64(86401250));
        QCOMPARE(rec->DotToAbsTime(100), qint64(86401350));
        QCOMPARE(rec->DotToAbsTime(1000), qint64(86401250));
    }

    // The stamp has a value before any time base is computed (the copy
    // assignment reads it).
    void startStampStartsAtZero()
    {
        // The object is built in memory filled with 0xFF, so a startStamp that the constructor
        // leaves unset would show up as a huge number and not as a chance 0.
        void *raw = ::operator new(sizeof(CComtradeFile));
        std::memset(raw, 0xFF, sizeof(CComtradeFile));
        auto *rec = new (raw) CComtradeFile;
        // The value is copied out before the destructor runs, because the object must not be read
        // after that. Placement new also requires the explicit destructor call and the separate
        // release of the memory.
        const quint64 stamp = rec->startStamp;
        rec->~CComtradeFile();
        ::operator delete(raw);
        QCOMPARE(stamp, quint64(0));
    }

    // ---- recording object ---------------------------------------------
    void constructorDefaults()
    {
        // Both times are taken from the clock in the constructor. The exact value cannot be known,
        // so it is enclosed between two readings.
        const QDateTime before = QDateTime::currentDateTime();
        auto rec = std::make_unique<CComtradeFile>();
        const QDateTime after = QDateTime::currentDateTime();
        // The offset starts at -6000 although start and trigger are equal; it follows the two
        // times only once ComputeTimeBase has run.
        QCOMPARE(rec->firstSampleOffsetMs, -6000);
        QCOMPARE(rec->startDateTime, rec->triggerDateTime);
        QVERIFY(rec->startDateTime >= before && rec->startDateTime <= after);
        QCOMPARE(rec->recDevId, -1);
        QVERIFY(rec->recDevIdText.isEmpty());
        QVERIFY(rec->isAscii);
        QVERIFY(!rec->isTimeStamped && !rec->cumulativeEndSamp);
        QCOMPARE(rec->rateCount, 0);
        QCOMPARE(rec->lineFreq, 0.0);
        QVERIFY(rec->parent() == nullptr);
        QCOMPARE(rec->display.selectedAnalog, -1);
    }

    // The source gets values that differ from the defaults, so a member that the assignment leaves
    // out shows up. A new member of CComtradeFile that has to be copied needs a line in both
    // halves.
    void copyAssignment()
    {
        auto src = std::make_unique<CComtradeFile>();
        src->stationName = "Station";
        src->headerText = "head\n";
        src->revYear = "1999";
        src->recDevId = 7;
        src->recDevIdText = "007";
        src->lineFreq = 50;
        src->rateCount = 1;
        src->sampleRates = {1000};
        src->segmentCounts = {3};
        src->timeStamps = {0, 1000, 2000};
        src->isAscii = false;
        src->timeMult = 1;
        src->isTimeStamped = true;
        src->stampedSampleCount = 4;
        src->cumulativeEndSamp = true;
        src->firstSampleOffsetMs = -40;
        src->startStamp = 123456;
        AnalogChannel a = makeAnalog("kV", 1, 110, 0.1, 0.01, 0, {1, 2, 3});
        a.chId = "Ua";
        a.phaseCode = 1;
        a.phasorRms.fillZero(3);
        a.phasorRms.setValue(2, 4.5);
        src->analogChannels << a << a;
        DigitalChannel d;
        d.chId = "Trip";
        // The length is given because the data begins with a zero byte; without it QByteArray
        // would stop there and be empty.
        d.states = QByteArray("\x00\x01\x00", 3);
        d.hasOne = true;
        src->digitalChannels << d;
        src->analogCount = 2;
        src->digitalCount = 1;
        src->totalChannels = 99; // disagrees with the lists
        src->fullScales = {3, 3};
        src->display.zoomX = 4.0;
        src->display.analogGroup[1] = 0;
        src->dirPath = "/rec/";
        src->baseName = "rec";
        src->errorText = "why";
        src->hdrPath = "/rec/rec.hdr";
        src->cfgPath = "/rec/rec.cfg";
        src->datPath = "/rec/rec.dat";
        src->infPath = "/rec/rec.inf";
        src->auxPath = "/rec/rec.aux";
        src->cfgLineNo = 12;
        src->dfrConfig.type = "DFR";
        IniSection section;
        section.group = "G";
        src->infSections << section;
        src->labels << WaveLabel();

        auto dst = std::make_unique<CComtradeFile>();
        // The target is filled beforehand, so that replacing can be told from appending, and
        // members left alone from members reset to their defaults.
        dst->labels << WaveLabel() << WaveLabel();
        dst->auxPath = "/own.aux";
        dst->cfgLineNo = 3;
        dst->analogChannels << AnalogChannel() << AnalogChannel() << AnalogChannel();

        *dst = *src;

        QCOMPARE(dst->stationName, QString("Station"));
        QCOMPARE(dst->headerText, QString("head\n"));
        QCOMPARE(dst->revYear, QString("1999"));
        QCOMPARE(dst->recDevId, 7);
        QCOMPARE(dst->recDevIdText, QString("007"));
        QCOMPARE(dst->sampleRates, src->sampleRates);
        QCOMPARE(dst->segmentCounts, src->segmentCounts);
        QCOMPARE(dst->timeStamps, src->timeStamps);
        QCOMPARE(dst->startDateTime, src->startDateTime);
        QVERIFY(!dst->isAscii && dst->isTimeStamped && dst->cumulativeEndSamp);
        QCOMPARE(dst->stampedSampleCount, 4);
        QCOMPARE(dst->firstSampleOffsetMs, -40);
        QCOMPARE(dst->startStamp, quint64(123456));
        QCOMPARE(dst->analogChannels.size(), 2);
        QCOMPARE(dst->analogChannels[1].samples, a.samples);
        QCOMPARE(dst->analogChannels[1].phaseCode, 1); // records are copied whole
        QCOMPARE(dst->analogChannels[1].phasorRms, a.phasorRms);
        QCOMPARE(dst->digitalChannels.size(), 1);
        QCOMPARE(dst->digitalChannels[0].states, d.states);
        QVERIFY(dst->digitalChannels[0].hasOne);
        QCOMPARE(dst->analogCount, 2);
        QCOMPARE(dst->digitalCount, 1);
        // The total is worked out from the channel lists, 2 + 1 = 3, and the 99 of the source is
        // not taken over.
        QCOMPARE(dst->totalChannels, 3);
        QCOMPARE(dst->fullScales, src->fullScales);
        QCOMPARE(dst->display.zoomX, 4.0);
        QCOMPARE(dst->display.analogGroup[1], 0);
        QCOMPARE(dst->dirPath, QString("/rec/"));
        QCOMPARE(dst->baseName, QString("rec"));
        QCOMPARE(dst->errorText, QString("why"));
        QCOMPARE(dst->hdrPath, src->hdrPath);
        QCOMPARE(dst->cfgPath, src->cfgPath);
        QCOMPARE(dst->datPath, src->datPath);
        QCOMPARE(dst->infPath, src->infPath);
        QCOMPARE(dst->infSections.size(), 1);
        QCOMPARE(dst->dfrConfig.type, QString("DFR"));
        // Not copied.
        QVERIFY(dst->labels.isEmpty());
        QCOMPARE(dst->auxPath, QString("/own.aux"));
        QCOMPARE(dst->cfgLineNo, 3);
    }

    // The members are first set to something other than their defaults, so that both clearing and
    // keeping can be seen.
    void resetKeepsWhatTheNextOpenReuses()
    {
        auto rec = std::make_unique<CComtradeFile>();
        rec->headerText = "h";
        rec->stationName = "s";
        rec->revYear = "1999";
        rec->dirPath = "d";
        rec->baseName = "b";
        rec->hdrPath = rec->cfgPath = rec->datPath = rec->infPath = "p";
        rec->auxPath = "aux";
        rec->recDevId = 3;
        rec->recDevIdText = "IED3";
        rec->totalChannels = rec->analogCount = rec->digitalCount = rec->rateCount = 1;
        rec->lineFreq = 60;
        rec->timeMult = 2;
        rec->isAscii = false;
        rec->sampleRates = {1000};
        rec->segmentCounts = {1};
        rec->infSections << IniSection();
        rec->analogChannels << AnalogChannel();
        rec->digitalChannels << DigitalChannel();
        rec->timeStamps = {0};
        rec->fullScales = {1};
        rec->errorText = "reason";
        rec->cfgLineNo = 9;
        rec->isTimeStamped = true;
        rec->stampedSampleCount = 5;
        rec->cumulativeEndSamp = true;
        rec->startStamp = 77;
        rec->firstSampleOffsetMs = -12;
        rec->labels << WaveLabel();
        rec->display.zoomX = 3.0;
        rec->display.lineCDot = 42;
        rec->dfrConfig.type = "DFR";
        const QDateTime start = rec->startDateTime;

        // Reset drops the contents but not the time stamp flags, the start stamp or the offset.
        // The old values remain in the object until something overwrites them.
        QVERIFY(rec->Reset());

        QVERIFY(rec->headerText.isEmpty() && rec->stationName.isEmpty() && rec->revYear.isEmpty());
        QVERIFY(rec->dirPath.isEmpty() && rec->baseName.isEmpty());
        QVERIFY(rec->hdrPath.isEmpty() && rec->cfgPath.isEmpty() && rec->datPath.isEmpty()
                && rec->infPath.isEmpty());
        // An absent device number is -1, as after construction, and not 0.
        QCOMPARE(rec->recDevId, -1);
        QVERIFY(rec->recDevIdText.isEmpty());
        QCOMPARE(rec->totalChannels + rec->analogCount + rec->digitalCount + rec->rateCount, 0);
        QCOMPARE(rec->lineFreq, 0.0);
        QCOMPARE(rec->timeMult, 0.0);
        QVERIFY(rec->isAscii);
        QVERIFY(rec->sampleRates.isEmpty() && rec->segmentCounts.isEmpty());
        QVERIFY(rec->infSections.isEmpty() && rec->analogChannels.isEmpty()
                && rec->digitalChannels.isEmpty());
        QVERIFY(rec->timeStamps.isEmpty() && rec->fullScales.isEmpty());
        // Left alone.
        QCOMPARE(rec->errorText, QString("reason"));
        QCOMPARE(rec->auxPath, QString("aux"));
        QCOMPARE(rec->cfgLineNo, 9);
        QVERIFY(rec->isTimeStamped && rec->cumulativeEndSamp);
        QCOMPARE(rec->stampedSampleCount, 5);
        QCOMPARE(rec->startStamp, quint64(77));
        QCOMPARE(rec->firstSampleOffsetMs, -12);
        QCOMPARE(rec->startDateTime, start);
        QCOMPARE(rec->labels.size(), 1);
        QCOMPARE(rec->display.zoomX, 3.0);
        QCOMPARE(rec->display.lineCDot, 42.0);
        QCOMPARE(rec->dfrConfig.type, QString("DFR"));
    }

    void unitMode_data()
    {
        QTest::addColumn<QString>("fileUnit");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("unit");

        // Mode 1 gives the kilo unit and mode 2 the base unit, whatever the case of the file's
        // spelling. Hz has neither form and ends up empty, while mode 0 takes the unit as the file
        // has it.
        QTest::newRow("v mode 1") << "v" << 1 << "kV";
        QTest::newRow("kV mode 1") << "kV" << 1 << "kV";
        QTest::newRow("kV mode 2") << "kV" << 2 << "V";
        QTest::newRow("Hz mode 1") << "Hz" << 1 << "";
        QTest::newRow("Hz mode 0") << "Hz" << 0 << "Hz";
        QTest::newRow("kA mode 2") << "kA" << 2 << "A";
        QTest::newRow("w mode 1") << "w" << 1 << "kW";
        QTest::newRow("kw mode 2") << "kw" << 2 << "W";
        QTest::newRow("va mode 1") << "va" << 1 << "KVA";
        QTest::newRow("kVA mode 2") << "kVA" << 2 << "VA";
        QTest::newRow("var mode 1") << "var" << 1 << "KVar";
        QTest::newRow("kvar mode 2") << "kvar" << 2 << "Var";
        QTest::newRow("other mode keeps unit") << "kV" << 3 << "kV";
    }

    void unitMode()
    {
        QFETCH(QString, fileUnit);
        QFETCH(int, mode);
        QFETCH(QString, unit);
        auto rec = std::make_unique<CComtradeFile>();
        AnalogChannel c;
        c.unit = c.fileUnit = fileUnit;
        rec->analogChannels << c;
        rec->SetUnitMode(mode);
        QCOMPARE(rec->analogChannels[0].unit, unit);
    }

    // The modes are applied one after the other to the same channel. By the time mode 0 is set,
    // unit is already empty, so Hz can come only from fileUnit, which the other modes must leave
    // untouched.
    void unitModeZeroRestoresFileUnit()
    {
        auto rec = std::make_unique<CComtradeFile>();
        AnalogChannel c;
        c.unit = c.fileUnit = "Hz";
        rec->analogChannels << c;
        rec->SetUnitMode(1);
        QCOMPARE(rec->analogChannels[0].unit, QString());
        rec->SetUnitMode(2);
        QCOMPARE(rec->analogChannels[0].unit, QString());
        rec->SetUnitMode(0);
        QCOMPARE(rec->analogChannels[0].unit, QString("Hz"));
    }

    // The configuration reader sets mode 2 after the analog lines; a kV
    // primary channel then shows small secondary values scaled to V.
    void secondaryUnitsAfterUnitMode()
    {
        auto rec = std::make_unique<CComtradeFile>();
        rec->analogChannels << makeAnalog("kV", 1, 110, 0.1, 0.01, 0, {1000});
        rec->SetUnitMode(2);
        const AnalogChannel &c = rec->analogChannels[0];
        QCOMPARE(c.unit, QString("V"));
        QCOMPARE(c.fileUnit, QString("kV"));
        double value = 0;
        // The second argument chooses the form of the value: 0 the stored sample 1000, 1 the
        // sample scaled by 0.01 to 10, and 2 that value times 0.1 / 110.
        c.ValueAt(0, 0, &value);
        QCOMPARE(value, 1000.0);
        c.ValueAt(0, 1, &value);
        QCOMPARE(value, 10.0);
        c.ValueAt(0, 2, &value);
        // 10 * 0.1 / 110 is about 0.00909 kV. The factor 1000 belongs to the unit V set by mode 2
        // and makes it about 9.09.
        QVERIFY(qFuzzyCompare(value, 10.0 * 0.1 / 110 * 1000));
    }

    void emitters()
    {
        auto rec = std::make_unique<CComtradeFile>();
        // The spies have to exist before the signals are sent, as they count only what arrives
        // after that. Line C is sent twice, so an emitter wired to the wrong signal changes the
        // counts.
        QSignalSpy b(rec.get(), &CComtradeFile::LineBChanged);
        QSignalSpy c(rec.get(), &CComtradeFile::LineCChanged);
        QSignalSpy o(rec.get(), &CComtradeFile::FileOpenOver);
        rec->EmitLineBChanged();
        rec->EmitLineCChanged();
        rec->EmitLineCChanged();
        rec->EmitFileOpenOver();
        QCOMPARE(b.count(), 1);
        QCOMPARE(c.count(), 2);
        QCOMPARE(o.count(), 1);
    }

    // ---- group and slot queries, lookups, labels ------------------------
    void groupAndSlotQueries()
    {
        auto rec = std::make_unique<CComtradeFile>();
        QCOMPARE(rec->MaxAnalogGroup(), -1);
        QCOMPARE(rec->MaxDigitalSlot(), -1);
        // Without channels no entry of the display tables counts, so group 0 is free and both
        // maxima are -1.
        QVERIFY(rec->IsAnalogGroupFree(0));
        rec->analogCount = 3;
        rec->digitalCount = 2;
        rec->display.analogGroup[0] = 0;
        rec->display.analogGroup[1] = 0;
        rec->display.analogGroup[2] = 5;
        rec->display.analogGroup[3] = 9; // beyond analogCount
        rec->display.digitalSlot[1] = -1;
        QCOMPARE(rec->MaxAnalogGroup(), 5);
        QVERIFY(!rec->IsAnalogGroupFree(0));
        // Channel 1 was moved to group 0, which leaves group 1 without a channel. Group 9 is free
        // as well, since its entry lies beyond the three channels that count.
        QVERIFY(rec->IsAnalogGroupFree(1));
        QVERIFY(rec->IsAnalogGroupFree(9));
        // Entry 0 was not touched and still holds slot 0, while entry 1 is at -1, so the maximum
        // is 0.
        QCOMPARE(rec->MaxDigitalSlot(), 0);
        QVERIFY(rec->IsDigitalSlotFree(1));
        // The value is compared like any other, so -1 counts as taken as soon as one channel holds
        // it. Callers should not ask about -1 to find a free slot.
        QVERIFY(!rec->IsDigitalSlotFree(-1));
        rec->analogCount = 5000; // never beyond the 2048 slots
        // The count is limited to the size of the table, where the largest entry still at its
        // default is 2047.
        QCOMPARE(rec->MaxAnalogGroup(), 2047);
    }

    void findByName()
    {
        auto rec = std::make_unique<CComtradeFile>();
        AnalogChannel a;
        a.chId = "Ia";
        AnalogChannel b;
        b.chId = "Ia";
        b.number = 2;
        rec->analogChannels << a << b;
        DigitalChannel d;
        d.chId = "Trip";
        rec->digitalChannels << d;
        // With two channels of the same name the first one is returned, and upper and lower case
        // are distinct. The pointer leads to the element in the list itself, so changing the list
        // can make it invalid.
        QCOMPARE(rec->FindAnalogByName("Ia"), &rec->analogChannels[0]);
        QVERIFY(rec->FindAnalogByName("ia") == nullptr);
        QCOMPARE(rec->FindDigitalByName("Trip"), &rec->digitalChannels[0]);
        QVERIFY(rec->FindDigitalByName("trip") == nullptr);
    }

    void labelAt_data()
    {
        QTest::addColumn<bool>("showLabel");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("hit"); // index into the labels, -1 none

        // Label 0: box at DotToX(10) = 20, y 10, 60 x 60; label 1 overlaps it.
        QTest::newRow("inside") << true << QPoint(40, 40) << 0;
        QTest::newRow("top-left corner") << true << QPoint(20, 10) << 0;
        QTest::newRow("right edge") << true << QPoint(80, 40) << 0;
        QTest::newRow("bottom edge") << true << QPoint(40, 70) << 0;
        // This point is one pixel to the right of label 0 and above label 1, whose box begins at y
        // 20, so neither matches.
        QTest::newRow("right of the box") << true << QPoint(81, 15) << -1;
        QTest::newRow("only the later box") << true << QPoint(90, 75) << 1;
        QTest::newRow("ShowLabel off") << false << QPoint(40, 40) << -1;
    }

    void labelAt()
    {
        QFETCH(bool, showLabel);
        QFETCH(QPoint, point);
        QFETCH(int, hit);
        auto rec = makeRecording({1000}, {1000});
        WaveLabel first;
        first.boxDot = 10;
        first.boxY = 10;
        first.boxSize = QSize(60, 60);
        WaveLabel second = first;
        second.boxDot = 20;
        second.boxY = 20;
        rec->labels << first << second;
        rec->display.waveZoomY = 1.0;
        CWaveToolEnv *env = CWaveToolEnv::Instance();
        const bool saved = env->ShowLabel;
        env->ShowLabel = showLabel;
        WaveLabel *found = rec->LabelAt(point);
        // The flag lives in a singleton and would affect later tests. It is put back before
        // QCOMPARE, because a failing comparison returns from the function at once.
        env->ShowLabel = saved;
        QCOMPARE(found, hit < 0 ? nullptr : &rec->labels[hit]);
    }

    void labelBoxFollowsAmplitudeZoom()
    {
        auto rec = makeRecording({1000}, {1000});
        rec->display.waveZoomY = 2.0;
        WaveLabel label;
        label.boxDot = 0;
        label.boxY = 10.0;
        label.boxSize = QSize(10, 10);
        rec->labels << label;
        CWaveToolEnv *env = CWaveToolEnv::Instance();
        const bool saved = env->ShowLabel;
        env->ShowLabel = true;
        // The top of the box is boxY times the amplitude zoom, 10 * 2 = 20. Without the zoom the
        // box would begin at 10 and y 15 would hit; y 20 is exactly on the edge and has to hit.
        QVERIFY(rec->LabelAt(QPoint(5, 15)) == nullptr);
        QVERIFY(rec->LabelAt(QPoint(5, 20)) != nullptr);
        env->ShowLabel = saved;
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it; without that include its meta-object is undefined and the test does not link.
OSCIVANE_TEST_MAIN(TestModel)
#include "tst_model.moc"
