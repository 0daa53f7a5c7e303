/*
 * Checks HarmonicAnalyzer against sines whose phasors are known in closed form. PrepareOrder turns
 * a sampling rate into a number of samples per cycle and a pair of tables, which SlidingDft then
 * needs. AnalyseChannel and AnalyseThreePhase work on a PhasorGroup, which points to the caller's
 * samples and holds the result arrays. Message boxes are recorded by testsupport::seam(), which
 * the tests share and init() clears, so a test can count the boxes of its own run.
 */
#include "TestSupport.h"

#include "HarmonicAnalyzer.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;
// These texts are compared in full with the text of the recorded box, so their spelling, and the
// literal nn, must match what the analyzer shows.
const QString rateMessage = QStringLiteral("Smapling Data Reading Error");
const QString orderLowMessage = QStringLiteral("The Order Of Harmonic Sholud Be Greater Than 0");
const QString orderHighMessage = QStringLiteral("The Order Of Harmonic Sholud Be Less Than nn");
const QString inputMessage = QStringLiteral("input error");

// offset + amplitude * sin(2 pi n / N + phase): a 50 Hz sine with N samples
// per cycle.
std::vector<double> sine(std::size_t count, int n, double amplitude, double phaseDeg,
                         double offset = 0.0)
{
    // One cycle is exactly n samples, so a window of n samples holds a whole cycle wherever it
    // starts. With n 20 a step is 18 degrees: at phase 0, x[5] is offset + amplitude and x[10] is
    // back at the offset, up to rounding.
    std::vector<double> x(count);
    for (std::size_t i = 0; i < count; ++i)
        x[i] = offset + amplitude * std::sin(2 * pi * double(i) / n + phaseDeg * pi / 180);
    return x;
}

// a - b folded into (-180, 180].
double angleDiff(double a, double b)
{
    // fmod keeps the sign of a - b, so d lies between -360 and 360 and one turn of correction is
    // enough. For a 170 and b -170, d is 340 and becomes -20.
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    // Exactly -180 is moved to 180, which makes the range half open and gives opposite angles one
    // result.
    if (d <= -180)
        d += 360;
    return d;
}

// The four output arrays of one transform. They start as NaN, so an element the transform did not
// write can be told from one it set to 0.
struct Outputs
{
    explicit Outputs(std::size_t count)
        : re(count, std::nan("")), im(count, std::nan("")), magnitude(count, std::nan("")),
          angle(count, std::nan(""))
    {
    }
    std::vector<double> re, im, magnitude, angle;
};

// The group analyses one channel: the input's samples at 1000 Hz.
void setOneChannel(PhasorGroup &group, const std::vector<double> &input)
{
    // The group gets a pointer to the samples, not the vector, so input must outlive the group's
    // use and must not be resized meanwhile.
    group.channelCount = 1;
    group.sampleCount = std::uint32_t(input.size());
    group.sampleRate = 1000;
    group.inputs[0] = input.data();
}

// A failed (or cleared) analysis leaves no result behind.
void verifyNoResults(const PhasorGroup &group)
{
    // A QCOMPARE or QVERIFY that fails here returns from this helper only; the test is marked as
    // failed, but its function runs on.
    QCOMPARE(group.resultCount, 0u);
    QCOMPARE(group.resultLength, 0u);
    // The arrays are checked besides the counts, as a count of 0 would not show that an old array
    // is still held.
    for (const auto &array : group.results)
        QVERIFY(!array);
}

QString lastMessage()
{
    // No box gives an empty string, so tests can use an empty expected message to mean that
    // nothing was shown.
    const auto &calls = testsupport::seam().calls;
    return calls.isEmpty() ? QString() : calls.last().text;
}

} // namespace

// Qt Test runs a slot that has a matching _data slot once per row of that table, and the other
// tests once.
class TestPhasors : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before each test function and again for each data row, so the counts of boxes
    // start from 0 in each row.
    void init() { testsupport::seam().clear(); }

    void pointsPerCycleFromRate_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("n");

        // The expected n is (rate + 25) / 50 in integer division, the rate over 50 Hz rounded half
        // up: 1049 / 50 gives 20 for 1024 Hz, 1000 / 50 gives 20 for 975 Hz and 999 / 50 gives 19
        // for 974 Hz.
        QTest::newRow("1000 Hz") << 1000u << true << 20u;
        QTest::newRow("1024 Hz rounds down") << 1024u << true << 20u;
        QTest::newRow("975 Hz rounds half up") << 975u << true << 20u;
        QTest::newRow("974 Hz") << 974u << true << 19u;
        QTest::newRow("600 Hz") << 600u << true << 12u;
        QTest::newRow("25 Hz, one sample") << 25u << true << 1u;
        // 24 + 25 = 49 is the largest sum that still divides to 0, and a cycle without a sample is
        // refused.
        QTest::newRow("24 Hz, no sample") << 24u << false << 0u;
        QTest::newRow("0 Hz") << 0u << false << 0u;
        // (2^32 - 1 + 25) / 50 without wrapping, far beyond any recorder.
        QTest::newRow("top of range") << 4294967295u << false << 85899346u;
        QTest::newRow("100 MHz") << 100000000u << false << 2000000u;
        // The largest accepted cycle is 1,000,000 samples. 49,999,975 + 25 = 50,000,000 gives just
        // that; a rate 50 Hz higher gives 1,000,001 and is refused.
        QTest::newRow("largest cycle") << 49999975u << true << 1000000u;
        QTest::newRow("one sample more") << 50000025u << false << 1000001u;
    }

    void pointsPerCycleFromRate()
    {
        QFETCH(quint32, rate);
        QFETCH(bool, ok);
        QFETCH(quint32, n);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.sampleRate = rate;
        QCOMPARE(analyzer.PrepareOrder(group, 1), ok);
        // The count is compared for refused rates too: at 100 MHz pointsPerCycle holds 2,000,000
        // although there are no tables. It therefore does not tell whether the analyzer is ready;
        // the tables do.
        QCOMPARE(analyzer.pointsPerCycle, n);
        QCOMPARE(bool(analyzer.cosTable), ok);
        QCOMPARE(bool(analyzer.sinTable), ok);
        if (ok) {
            // QCOMPARE allows doubles a small relative difference. The division by n is reached
            // only for accepted rates, where n is at least 1.
            QCOMPARE(analyzer.angleStep, 6.283185307179586 / n);
            QCOMPARE(testsupport::seam().calls.size(), 0);
        } else {
            // This comparison comes before calls.last(), because it ends the test when no box was
            // recorded and last() needs a non-empty list.
            QCOMPARE(testsupport::seam().count("information"), 1);
            QCOMPARE(testsupport::seam().calls.last().title, QString("Info"));
            // Without a parent, kept on top.
            QVERIFY(testsupport::seam().calls.last().stayOnTop);
            QCOMPARE(lastMessage(), rateMessage);
        }
    }

    void orderLimit_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint32>("order");
        QTest::addColumn<QString>("message");

        // The rates give N 20, 3, 2 and 1. The rows fit an upper limit of N / 3 in integer
        // division: 20 / 3 = 6 accepts order 6 and refuses 7, and 3 / 3 = 1 accepts 1 and refuses
        // 2. For N 2 and 1 the quotient is 0, and there even huge orders are accepted.
        QTest::newRow("order 6 of N 20") << 1000u << 6u << QString();
        QTest::newRow("order 7 of N 20") << 1000u << 7u << orderHighMessage;
        QTest::newRow("order 0") << 1000u << 0u << orderLowMessage;
        QTest::newRow("order 1 of N 3") << 150u << 1u << QString();
        QTest::newRow("order 2 of N 3") << 150u << 2u << orderHighMessage;
        QTest::newRow("any order with N 2") << 100u << 1000u << QString();
        QTest::newRow("any order with N 1") << 50u << 4000000000u << QString();
    }

    void orderLimit()
    {
        QFETCH(quint32, rate);
        QFETCH(quint32, order);
        QFETCH(QString, message);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.sampleRate = rate;
        // An empty expected message stands for success, so one column decides the return value,
        // the box and the presence of the tables.
        QCOMPARE(analyzer.PrepareOrder(group, order), message.isEmpty());
        QCOMPARE(lastMessage(), message);
        QCOMPARE(bool(analyzer.cosTable), message.isEmpty());
    }

    void tablesOfOrder_data()
    {
        QTest::addColumn<quint32>("order");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("cosine");
        QTest::addColumn<double>("sine");

        // N 12: one step is 30 degrees, times the order.
        QTest::newRow("order 1, 0 deg") << 1u << 0 << 1.0 << 0.0;
        // Entry k holds the cosine and sine of order * k * 30 degrees: entry 3 of order 1 is at 90
        // degrees and entry 3 of order 2 at 180.
        QTest::newRow("order 1, 90 deg") << 1u << 3 << 0.0 << 1.0;
        QTest::newRow("order 1, 210 deg") << 1u << 7 << -std::sqrt(3.0) / 2 << -0.5;
        QTest::newRow("order 2, 180 deg") << 2u << 3 << -1.0 << 0.0;
        // Entry 11 is at 330 degrees of the fundamental; times 3 that is 990, or 270 degrees,
        // where the cosine is 0 and the sine -1.
        QTest::newRow("order 3, 330 deg") << 3u << 11 << 0.0 << -1.0;
    }

    void tablesOfOrder()
    {
        QFETCH(quint32, order);
        QFETCH(int, index);
        QFETCH(double, cosine);
        QFETCH(double, sine);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.sampleRate = 600;
        QVERIFY(analyzer.PrepareOrder(group, order));
        // The tolerance is absolute because some expected values are 0: the cosine of 90 degrees
        // comes out near 6e-17, which a relative comparison with 0 would reject.
        QVERIFY(std::abs(analyzer.cosTable[index] - cosine) < 1e-12);
        QVERIFY(std::abs(analyzer.sinTable[index] - sine) < 1e-12);
    }

    // A refused order must not leave the tables of the previous N behind,
    // where a transform with the new N would read past their end.
    void refusalLeavesNoTables()
    {
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.sampleRate = 600;
        QVERIFY(analyzer.PrepareOrder(group, 1));
        // 1000 Hz gives N 20, for which order 7 is too high, while the tables just made are for N
        // 12.
        group.sampleRate = 1000;
        QVERIFY(!analyzer.PrepareOrder(group, 7));
        // The refused call has already moved N on to 20, so only the missing tables keep
        // SlidingDft from running.
        QCOMPARE(analyzer.pointsPerCycle, 20u);
        QVERIFY(!analyzer.cosTable);
        QVERIFY(!analyzer.sinTable);

        const std::vector<double> input = sine(100, 20, 100, 0);
        Outputs out(input.size());
        QVERIFY(!analyzer.SlidingDft(100, input.data(), out.re.data(), out.im.data(),
                                     out.magnitude.data(), out.angle.data()));
        // The NaN that Outputs put at index 50 must still be there: the refused transform wrote
        // nothing at that place.
        QCOMPARE(lastMessage(), inputMessage);
        QVERIFY(std::isnan(out.re[50]));
    }

    void pureSine_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("count");

        // n must be the N that PrepareOrder derives from the rate, or the window would not hold a
        // whole cycle. The counts cover runs that end within a cycle (107 samples of N 20) and on
        // its boundary (108 of N 12).
        QTest::newRow("1 kHz, 0 deg") << 1000u << 20 << 0.0 << 0.0 << 5 * 20 + 7;
        QTest::newRow("1 kHz, 30 deg") << 1000u << 20 << 30.0 << 0.0 << 5 * 20 + 7;
        QTest::newRow("600 Hz, -45 deg") << 600u << 12 << -45.0 << 0.0 << 9 * 12;
        QTest::newRow("10 kHz, 90 deg") << 10000u << 200 << 90.0 << 0.0 << 3 * 200 + 1;
        // A DC offset sums to nothing over a cycle; a long run on top of a
        // large one shows the sliding sums do not drift.
        QTest::newRow("1 kHz, long, offset") << 1000u << 20 << 10.0 << 30000.0 << 200000;
        QTest::newRow("10 kHz, long, offset") << 10000u << 200 << -120.0 << -20000.0 << 200000;
    }

    void pureSine()
    {
        QFETCH(quint32, rate);
        QFETCH(int, n);
        QFETCH(double, phase);
        QFETCH(double, offset);
        QFETCH(int, count);
        const std::vector<double> input = sine(std::size_t(count), n, 100.0, phase, offset);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.sampleRate = rate;
        QVERIFY(analyzer.PrepareOrder(group, 1));
        Outputs out(input.size());
        QVERIFY(analyzer.SlidingDft(quint32(count), input.data(), out.re.data(), out.im.data(),
                                    out.magnitude.data(), out.angle.data()));

        // The transform gives RMS values, so a sine of amplitude 100 has a magnitude of 100 /
        // sqrt(2), not 100.
        const double rms = 100.0 / std::sqrt(2.0); // 70.71
        // Sums over samples near 30000 round more coarsely than sums over samples up to 100, so
        // the rows with an offset get a wider tolerance.
        const double tolerance = offset == 0.0 ? 1e-9 : 1e-7;
        // Outputs before sample n have no full window behind them; firstCycle() checks how they
        // are filled.
        for (int i = n; i < count; ++i) {
            // The window of sample i starts at sample i - N: its phase is
            // the signal's phase plus i steps of 360 / N.
            const double expected = phase + 360.0 * i / n;
            // The expected angle grows without wrapping, so it is compared through angleDiff:
            // phase 30 at sample 100 of N 20 gives 30 + 1800 = 1830, the same as 30. A single
            // QFAIL is used so that the failing sample and its values are reported.
            if (std::abs(out.magnitude[i] - rms) > tolerance
                || std::abs(angleDiff(out.angle[i], expected)) > tolerance
                || std::abs(out.re[i] - rms * std::cos(expected * pi / 180)) > tolerance
                || std::abs(out.im[i] - rms * std::sin(expected * pi / 180)) > tolerance)
                QFAIL(qPrintable(QString("sample %1: magnitude %2, angle %3, expected %4")
                                     .arg(i)
                                     .arg(out.magnitude[i], 0, 'g', 15)
                                     .arg(out.angle[i], 0, 'g', 15)
                                     .arg(expected)));
            // The angle must come wrapped. The slack at the lower end admits an angle of 180 that
            // rounding has turned into -180.
            QVERIFY(out.angle[i] > -180 - 1e-9 && out.angle[i] <= 180);
            // One sample further on, the phasor turns by 360 / N. The folding in angleDiff keeps
            // this true across the wrap: with N 12, from 180 to -150 is -330, folded to 30.
            if (i > n)
                QVERIFY(std::abs(angleDiff(out.angle[i], out.angle[i - 1]) - 360.0 / n)
                        < tolerance);
        }
        QVERIFY(std::abs(out.magnitude[count - 1] - 70.71) < 0.005);
    }

    void angleWrapsFrom180ToMinus180()
    {
        // N 12, phase 0: sample 18 sits at 540 deg = 180, the next at 210 = -150.
        const std::vector<double> input = sine(48, 12, 100.0, 0.0);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.sampleRate = 600;
        QVERIFY(analyzer.PrepareOrder(group, 1));
        Outputs out(input.size());
        QVERIFY(analyzer.SlidingDft(48, input.data(), out.re.data(), out.im.data(),
                                    out.magnitude.data(), out.angle.data()));
        // At exactly half a turn the imaginary part is 0 but for rounding, and its sign decides
        // between 180 and -180. Both are right, hence the outer absolute value.
        QVERIFY(std::abs(std::abs(out.angle[18]) - 180.0) < 1e-9);
        QVERIFY(std::abs(out.angle[19] - -150.0) < 1e-9);
        QVERIFY(std::abs(out.angle[17] - 150.0) < 1e-9);
    }

    void firstCycle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("copied");

        // N 20: outputs 0 .. N-1 take the value one cycle later where that
        // exists, else 0.
        QTest::newRow("2N") << 40 << 20;
        QTest::newRow("3N + 1") << 61 << 20;
        // With 30 samples the full windows end at samples 20 to 29, so outputs 0 to 9 are copied
        // from there, while 10 to 19 have no partner and are 0.
        QTest::newRow("1.5N") << 30 << 10;
        QTest::newRow("N + 1") << 21 << 1;
        QTest::newRow("N") << 20 << 0;
        QTest::newRow("below N") << 5 << 0;
        QTest::newRow("empty") << 0 << 0;
    }

    void firstCycle()
    {
        QFETCH(int, count);
        QFETCH(int, copied);
        // One spare sample, so that even an empty run has an input array.
        const std::vector<double> input = sine(std::size_t(count) + 1, 20, 100.0, 15.0, 7.0);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.sampleRate = 1000;
        QVERIFY(analyzer.PrepareOrder(group, 1));
        // The outputs are one element longer than the run passed to SlidingDft; that last NaN is
        // the guard checked at the end.
        Outputs out(std::size_t(count) + 1);
        QVERIFY(analyzer.SlidingDft(quint32(count), input.data(), out.re.data(), out.im.data(),
                                    out.magnitude.data(), out.angle.data()));
        for (int i = 0; i < std::min(count, 20); ++i) {
            // The phase of 15 degrees keeps the computed parts away from 0: 15 + 18 * i is odd and
            // so never a multiple of 90. A first cycle wrongly left at 0 would thus differ from
            // the values one cycle later.
            if (i < copied) {
                QCOMPARE(out.re[i], out.re[i + 20]);
                QCOMPARE(out.im[i], out.im[i + 20]);
                QCOMPARE(out.magnitude[i], out.magnitude[i + 20]);
                QCOMPARE(out.angle[i], out.angle[i + 20]);
            } else {
                // As the arrays began as NaN, these comparisons show that the zeros were really
                // written.
                QCOMPARE(out.re[i], 0.0);
                QCOMPARE(out.im[i], 0.0);
                QCOMPARE(out.magnitude[i], 0.0);
                QCOMPARE(out.angle[i], 0.0);
            }
        }
        QVERIFY(std::isnan(out.re[std::size_t(count)])); // nothing past count
    }

    void slidingDftInputErrors_data()
    {
        QTest::addColumn<int>("missing"); // 0 input, 1..4 outputs, 5 tables

        QTest::newRow("input") << 0;
        QTest::newRow("real part") << 1;
        QTest::newRow("imaginary part") << 2;
        QTest::newRow("magnitude") << 3;
        QTest::newRow("angle") << 4;
        QTest::newRow("tables") << 5;
    }

    void slidingDftInputErrors()
    {
        QFETCH(int, missing);
        const std::vector<double> input = sine(60, 20, 100.0, 0.0);
        Outputs out(input.size());
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.sampleRate = 1000;
        // Without PrepareOrder the analyzer has no tables, which is the case of row 5; in the
        // other rows the tables exist and one pointer is null.
        if (missing != 5)
            QVERIFY(analyzer.PrepareOrder(group, 1));
        QVERIFY(!analyzer.SlidingDft(60, missing == 0 ? nullptr : input.data(),
                                     missing == 1 ? nullptr : out.re.data(),
                                     missing == 2 ? nullptr : out.im.data(),
                                     missing == 3 ? nullptr : out.magnitude.data(),
                                     missing == 4 ? nullptr : out.angle.data()));
        // One box in total also shows that PrepareOrder itself reported nothing.
        QCOMPARE(testsupport::seam().count("information"), 1);
        QCOMPARE(lastMessage(), inputMessage);
    }

    void analyseChannel()
    {
        const std::vector<double> input = sine(300, 20, 100.0, 0.0);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        setOneChannel(group, input);
        QVERIFY(analyzer.AnalyseChannel(group, 1));
        // A phasor takes four arrays in this order: real part, imaginary part, magnitude, angle.
        // The later tests use the same order within each block of four.
        QCOMPARE(group.resultCount, 4u);
        QCOMPARE(group.resultLength, 300u);
        for (int k = 0; k < 4; ++k)
            QVERIFY(group.result(k));
        // An index past the results gives null, so callers can test the pointer.
        QVERIFY(!group.result(4));
        // Sample 0 lies in the first cycle, so its value is the copy of sample 20; 299 is the last
        // sample with its own window.
        QVERIFY(std::abs(group.result(2)[0] - 70.71) < 0.005);
        QVERIFY(std::abs(group.result(2)[299] - 70.71) < 0.005);
        // Sample 25: 25 steps of 18 deg = 450 deg = 90 deg.
        QVERIFY(std::abs(group.result(3)[25] - 90.0) < 1e-9);
        QVERIFY(std::abs(group.result(1)[25] - 70.71) < 0.005);

        // The same group again: same results from reused arrays.
        const double *before = group.result(0);
        QVERIFY(analyzer.AnalyseChannel(group, 1));
        // The same address shows that the arrays are kept when the length does not change. A
        // pointer taken from an earlier analysis then reads the new values.
        QCOMPARE(group.result(0), before);
        QVERIFY(std::abs(group.result(3)[25] - 90.0) < 1e-9);
        QCOMPARE(testsupport::seam().calls.size(), 0);
    }

    void analyseChannelFailures_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint32>("order");
        QTest::addColumn<bool>("withInput");
        QTest::addColumn<QString>("message");

        QTest::newRow("rate below 25 Hz") << 24u << 1u << true << rateMessage;
        // (2,000,000,000 + 25) / 50 = 40,000,000 samples per cycle, past the limit of 1,000,000.
        QTest::newRow("huge rate") << 2000000000u << 1u << true << rateMessage;
        QTest::newRow("order 0") << 1000u << 0u << true << orderLowMessage;
        QTest::newRow("order too high") << 1000u << 7u << true << orderHighMessage;
        QTest::newRow("no input") << 1000u << 1u << false << inputMessage;
    }

    // A failure leaves no results, also when the group held results of an
    // earlier call.
    void analyseChannelFailures()
    {
        QFETCH(quint32, rate);
        QFETCH(quint32, order);
        QFETCH(bool, withInput);
        QFETCH(QString, message);
        const std::vector<double> input = sine(100, 20, 100.0, 0.0);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        setOneChannel(group, input);
        // This analysis must succeed first, so that the failing call below has results to drop. It
        // shows no box, and the count of 1 belongs to the failure alone.
        QVERIFY(analyzer.AnalyseChannel(group, 1));

        group.sampleRate = rate;
        group.inputs[0] = withInput ? input.data() : nullptr;
        QVERIFY(!analyzer.AnalyseChannel(group, order));
        verifyNoResults(group);
        QCOMPARE(testsupport::seam().count("information"), 1);
        QCOMPARE(lastMessage(), message);
    }

    void eachMessageOnce_data()
    {
        QTest::addColumn<bool>("once");
        QTest::addColumn<int>("shown");

        QTest::newRow("every time") << false << 5;
        QTest::newRow("once") << true << 1;
    }

    void eachMessageOnce()
    {
        QFETCH(bool, once);
        QFETCH(int, shown);
        const std::vector<double> input(100, 1.0);
        HarmonicAnalyzer analyzer;
        // The flag is set before the first call and concerns repeats of the same message within
        // this analyzer.
        analyzer.showEachMessageOnce = once;
        PhasorGroup group;
        group.sampleCount = 100;
        // (10 + 25) / 50 = 0 samples per cycle, so each of the five calls fails with the rate
        // message.
        group.sampleRate = 10;
        group.inputs[0] = input.data();
        for (int channel = 0; channel < 5; ++channel)
            QVERIFY(!analyzer.AnalyseChannel(group, 1));
        QCOMPARE(testsupport::seam().count("information"), shown);
        // A different problem is still shown.
        group.sampleRate = 1000;
        // At 1000 Hz N is 20 and order 9 is too high. This new message adds one box in both rows,
        // so showing a message once must not silence others.
        QVERIFY(!analyzer.AnalyseChannel(group, 9));
        QCOMPARE(testsupport::seam().count("information"), shown + 1);
        QCOMPARE(lastMessage(), orderHighMessage);
    }

    void threePhase_data()
    {
        QTest::addColumn<double>("phaseB");
        QTest::addColumn<double>("phaseC");
        QTest::addColumn<double>("positive");
        QTest::addColumn<double>("negative");
        QTest::addColumn<double>("zero");

        // Phase magnitude 70.71 (amplitude 100). The zero sequence is the
        // plain sum, three times the component.
        const double x = 100.0 / std::sqrt(2.0);
        // B lags A by 120 degrees and C leads it by 120. Turned by 120 degrees each onto A, they
        // add up to 3 * x, and a third of that is the positive sequence; the negative sequence and
        // the plain sum cancel.
        QTest::newRow("positive set") << -120.0 << 120.0 << x << 0.0 << 0.0;
        QTest::newRow("negative set") << 120.0 << -120.0 << 0.0 << x << 0.0;
        QTest::newRow("in phase") << 0.0 << 0.0 << 0.0 << 0.0 << 3 * x;
    }

    void threePhase()
    {
        QFETCH(double, phaseB);
        QFETCH(double, phaseC);
        QFETCH(double, positive);
        QFETCH(double, negative);
        QFETCH(double, zero);
        const int count = 200;
        const std::vector<double> a = sine(count, 20, 100.0, 20.0);
        const std::vector<double> b = sine(count, 20, 100.0, 20.0 + phaseB);
        const std::vector<double> c = sine(count, 20, 100.0, 20.0 + phaseC);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.channelCount = 3;
        group.sampleCount = count;
        group.sampleRate = 1000;
        group.inputs[0] = a.data();
        group.inputs[1] = b.data();
        group.inputs[2] = c.data();
        QVERIFY(analyzer.AnalyseThreePhase(group));
        // Six phasors of four arrays: A from 0, B from 4, C from 8, then the positive sequence
        // from 12, the negative from 16 and the zero sequence from 20. The magnitude of block k is
        // result 4 * k + 2 and its angle 4 * k + 3.
        QCOMPARE(group.resultCount, 24u);
        QCOMPARE(group.resultLength, quint32(count));
        // 0.866 for sqrt(3)/2 leaves an error of about 1.5e-5 of the phase
        // magnitude.
        const double tolerance = 70.71 * 1e-4;
        // The first cycle can be checked as well, because 200 samples are enough for it to be
        // filled wholly with copies.
        for (int i = 0; i < count; ++i) {
            QVERIFY(std::abs(group.result(14)[i] - positive) < tolerance);
            QVERIFY(std::abs(group.result(18)[i] - negative) < tolerance);
            QVERIFY(std::abs(group.result(22)[i] - zero) < tolerance);
            QVERIFY(std::abs(group.result(6)[i] - 70.71) < 0.005);
            QVERIFY(std::abs(group.result(10)[i] - 70.71) < 0.005);
        }
        const int i = 33; // phase A at 20 + 33 * 18 deg = 614 = -106 deg
        QVERIFY(std::abs(angleDiff(group.result(3)[i], -106.0)) < 1e-9);
        // The angle is checked only where the sequence is present: the angle of a phasor that
        // should be 0 is mere rounding. The rounded 0.866 also tilts the angle a little, hence
        // 1e-2 here, while the zero sequence is a plain sum and keeps 1e-9.
        if (positive > 0)
            QVERIFY(std::abs(angleDiff(group.result(15)[i], -106.0)) < 1e-2);
        if (negative > 0)
            QVERIFY(std::abs(angleDiff(group.result(19)[i], -106.0)) < 1e-2);
        if (zero > 0)
            QVERIFY(std::abs(angleDiff(group.result(23)[i], -106.0)) < 1e-9);
        // The sequence magnitudes and angles follow from their parts.
        const double re = group.result(12)[i], im = group.result(13)[i];
        QCOMPARE(group.result(14)[i], std::sqrt(re * re + im * im));
        QCOMPARE(group.result(15)[i], std::atan2(im, re) * 57.29577951308232);
    }

    void threePhaseFourthInput()
    {
        const std::vector<double> a = sine(100, 20, 100.0, 0.0);
        const std::vector<double> b = sine(100, 20, 100.0, -120.0);
        const std::vector<double> c = sine(100, 20, 100.0, 120.0);
        const std::vector<double> d = sine(100, 20, 50.0, 45.0);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.channelCount = 4;
        group.sampleCount = 100;
        group.sampleRate = 1000;
        group.inputs = {a.data(), b.data(), c.data(), d.data()};
        QVERIFY(analyzer.AnalyseThreePhase(group));
        // The fourth input adds four arrays after the sequences, so its magnitude is result 26 and
        // its angle 27, and the indices of the first 24 stay as they are with three channels.
        QCOMPARE(group.resultCount, 28u);
        // Input 3 at sample 40: 45 + 40 * 18 = 765 = 45 deg, RMS 35.36.
        QVERIFY(std::abs(group.result(26)[40] - 50.0 / std::sqrt(2.0)) < 1e-9);
        QVERIFY(std::abs(group.result(27)[40] - 45.0) < 1e-9);
    }

    void threePhaseFailures_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<bool>("inputC");
        QTest::addColumn<QString>("message");

        // Three and four channels are the counts the tests above use with success; these rows take
        // the neighbours on both sides.
        QTest::newRow("two channels") << 2 << 1000u << true << QString("Error:wave_data.numic");
        QTest::newRow("five channels") << 5 << 1000u << true << QString("Error:wave_data.numic");
        QTest::newRow("bad rate") << 3 << 20u << true << rateMessage;
        QTest::newRow("input C missing") << 3 << 1000u << false << inputMessage;
    }

    void threePhaseFailures()
    {
        QFETCH(int, channels);
        QFETCH(quint32, rate);
        QFETCH(bool, inputC);
        QFETCH(QString, message);
        const std::vector<double> a = sine(100, 20, 100.0, 0.0);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        group.channelCount = channels;
        group.sampleCount = 100;
        group.sampleRate = rate;
        // Five valid inputs are given, so the rows with two and five channels fail for their count
        // and not for a missing pointer.
        group.inputs = {a.data(), a.data(), inputC ? a.data() : nullptr, a.data(), a.data()};
        QVERIFY(!analyzer.AnalyseThreePhase(group));
        // With only C missing, A and B could be analysed, yet no part of their results may remain.
        verifyNoResults(group);
        QCOMPARE(lastMessage(), message);
    }

    void angleDeg_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("degrees");

        // AngleDeg takes y first and gives angles from 0 up to 360, so down is 270, whereas the
        // transform's angles run from -180 to 180 and would give -90.
        QTest::newRow("down") << -1.0 << 0.0 << 270.0;
        QTest::newRow("right") << 0.0 << 1.0 << 0.0;
        QTest::newRow("up") << 1.0 << 0.0 << 90.0;
        QTest::newRow("left") << 0.0 << -1.0 << 180.0;
        QTest::newRow("third quadrant") << -1.0 << -1.0 << 225.0;
        QTest::newRow("fourth quadrant") << -1.0 << std::sqrt(3.0) << 330.0;
    }

    void angleDeg()
    {
        QFETCH(double, y);
        QFETCH(double, x);
        QFETCH(double, degrees);
        QVERIFY(std::abs(HarmonicAnalyzer::AngleDeg(y, x) - degrees) < 1e-12);
    }

    // The transform's own atan2 against the library's, over the whole circle
    // and magnitudes from the smallest to the largest.
    void fastAtan2MatchesLibrary_data()
    {
        QTest::addColumn<double>("radius");

        // At the extreme radii the squares of x and y would underflow to 0 or overflow to
        // infinity, so these rows also catch a calculation that goes through them.
        QTest::newRow("1e-300") << 1e-300;
        QTest::newRow("1e-5") << 1e-5;
        QTest::newRow("1") << 1.0;
        QTest::newRow("70.71") << 70.71;
        QTest::newRow("1e300") << 1e300;
    }

    void fastAtan2MatchesLibrary()
    {
        QFETCH(double, radius);
        // The steps of 0.01 degrees are shifted by 0.003 to keep off the axes and diagonals, which
        // fastAtan2SpecialValues() covers.
        for (int step = 0; step < 36000; ++step) {
            const double a = (step * 0.01 + 0.003) * pi / 180;
            const double y = radius * std::sin(a);
            const double x = radius * std::cos(a);
            const double expected = std::atan2(y, x);
            // The distance to the next double towards 4.0, which lies above every value atan2 can
            // return, so the step is never 0.
            const double ulp = std::abs(std::nextafter(expected, 4.0) - expected);
            const double got = HarmonicAnalyzer::fastAtan2(y, x);
            // Written as a negated <= so that a NaN result counts as a failure; a plain > would be
            // false for NaN and let it pass.
            if (!(std::abs(got - expected) <= 2 * ulp))
                QFAIL(qPrintable(QString("atan2(%1, %2): %3, expected %4")
                                     .arg(y, 0, 'g', 17)
                                     .arg(x, 0, 'g', 17)
                                     .arg(got, 0, 'g', 17)
                                     .arg(expected, 0, 'g', 17)));
        }
    }

    void fastAtan2SpecialValues_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");

        const double inf = std::numeric_limits<double>::infinity();
        // The signs of zeros matter: with y +0 the angle is 0 for x +0 but pi for x -0, and the
        // sign of y carries over to the result.
        QTest::newRow("+0, +0") << 0.0 << 0.0 << 0.0;
        QTest::newRow("-0, +0") << -0.0 << 0.0 << -0.0;
        QTest::newRow("+0, -0") << 0.0 << -0.0 << pi;
        QTest::newRow("-0, -1") << -0.0 << -1.0 << -pi;
        QTest::newRow("+0, -1") << 0.0 << -1.0 << pi;
        QTest::newRow("1, -0") << 1.0 << -0.0 << pi / 2;
        QTest::newRow("-1, 0") << -1.0 << 0.0 << -pi / 2;
        QTest::newRow("1, 1") << 1.0 << 1.0 << pi / 4;
        QTest::newRow("-1, -1") << -1.0 << -1.0 << -3 * pi / 4;
        QTest::newRow("inf, 1") << inf << 1.0 << pi / 2;
        QTest::newRow("1, -inf") << 1.0 << -inf << pi;
        // The quotient of two infinities is NaN, so this case cannot come from dividing y by x;
        // the expected angle is that of the diagonal.
        QTest::newRow("-inf, inf") << -inf << inf << -pi / 4;
        // The quotient 1e-600 is too small for a double and becomes 0, which is the expected
        // angle.
        QTest::newRow("tiny over huge") << 1e-300 << 1e300 << 0.0;
        QTest::newRow("nan") << std::nan("") << 1.0 << std::nan("");
    }

    void fastAtan2SpecialValues()
    {
        QFETCH(double, y);
        QFETCH(double, x);
        QFETCH(double, expected);
        const double got = HarmonicAnalyzer::fastAtan2(y, x);
        if (std::isnan(expected)) {
            QVERIFY(std::isnan(got));
            // NaN compares false with everything, so the checks below would fail even for the
            // right result.
            return;
        }
        QVERIFY(std::abs(got - expected) < 1e-15);
        // 0.0 and -0.0 differ by nothing in the check above, so the sign bit is compared on its
        // own.
        QCOMPARE(std::signbit(got), std::signbit(expected));
    }

    void clearEmptiesGroup()
    {
        const std::vector<double> input = sine(100, 20, 100.0, 0.0);
        HarmonicAnalyzer analyzer;
        PhasorGroup group;
        setOneChannel(group, input);
        // The group is filled first, so that Clear() has counts, an input pointer and results to
        // remove.
        QVERIFY(analyzer.AnalyseChannel(group, 1));
        group.Clear();
        QCOMPARE(group.channelCount, 0);
        QCOMPARE(group.sampleCount, 0u);
        QCOMPARE(group.sampleRate, 0u);
        // The input pointers must go too, as the samples belong to the caller and may be freed
        // once the group is cleared.
        for (const double *in : group.inputs)
            QVERIFY(!in);
        verifyNoResults(group);
    }
};

OSCIVANE_TEST_MAIN(TestPhasors)
#include "tst_phasors.moc"
