/*
 * Feeds synthetic sine records to the analysis routines and compares what they write with values
 * worked out from the same phasors. The routines take few or no arguments: they read the header
 * and input rows of the global CurrentAnalysis and write its result rows in place, so the tests
 * share that one record. A test therefore calls startRecord first, then sets extra fields, inputs
 * and marker values, then runs the routine and compares rows. Marker values such as 123.0 show
 * which cells a routine left alone.
 */
#include "AnalysisSignals.h"
#include "TestSupport.h"

#include "FaultAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

using namespace synth;

// Lets Cx travel through QTest::addColumn and QFETCH, which carry values by Qt metatype. The macro
// has to stand at global scope, ahead of the first use of the type in a data table.
Q_DECLARE_METATYPE(synth::Cx)

namespace {

// Returns a reference to the global record, so what a test writes here is what the routine under
// test reads, and the results come back the same way.
AnalysisRecord &rec()
{
    return CurrentAnalysis;
}

// Has to come before any input, marker or extra field is set, because it clears the record first
// and would wipe them. It takes count unchecked, so header tests can pass -1 or 10001.
void startRecord(int rate, int count)
{
    clear(rec());
    rec().sampleRate = static_cast<uint32_t>(rate);
    rec().sampleCount = count;
}

// Row i of the given result row against an expected function of i, over all
// samples below count.
bool rowMatches(int row, int count, const std::function<double(int)> &expected, double tolerance,
                QString *where)
{
    for (int i = 0; i < count; ++i) {
        const double got = rec().result[row][i];
        const double want = expected(i);
        // The comparison is negated so that a NaN counts as a mismatch: fabs(NaN) <= tolerance is
        // false, and the negation then reports it. Written as "> tolerance", a NaN would slip
        // through as a match.
        if (!(std::fabs(got - want) <= tolerance)) {
            *where = QString("row %1 sample %2: got %3, want %4")
                         .arg(row)
                         .arg(i)
                         .arg(got, 0, 'g', 12)
                         .arg(want, 0, 'g', 12);
            return false;
        }
    }
    return true;
}

// QVERIFY2 returns from the function it expands in, so this must be a macro used directly in a
// test slot; in a helper it would only leave the helper. The do/while form makes it one statement,
// which the unbraced if/else uses below depend on. Commas inside parentheses are fine in the
// arguments, but a lambda capture list with a comma would split them.
#define CHECK_ROW(row, count, expected, tolerance)                                                 \
    do {                                                                                           \
        QString where;                                                                             \
        QVERIFY2(rowMatches(row, count, expected, tolerance, &where), qPrintable(where));          \
    } while (0)

// The first sample below count of the result row that is a number, or -1.
int firstNumber(int row, int count)
{
    // A result of -1 also comes back for a count of 0, so it proves "all NaN" only when count is
    // positive.
    for (int i = 0; i < count; ++i) {
        if (!std::isnan(rec().result[row][i]))
            return i;
    }
    return -1;
}

// The routines of the measurement, sequence, impedance and power families.
const QList<QPair<QString, std::function<void()>>> &routines()
{
    // Data tables store the name, and the test slot turns it back into a call through routine().
    // Each entry fixes its arguments, so routines with two methods appear once per method. A name
    // must stay unique, since the lookup takes the first match.
    static const QList<QPair<QString, std::function<void()>>> list = {
        {"rms", [] { CalcRmsAndPhaseAngle(); }},
        {"frequency", [] { CalcFrequency(); }},
        {"movingAverage", [] { CalcMovingAverage(3); }},
        {"extremes", [] { FindExtremes(); }},
        {"sequenceDelay", [] { CalcSequenceComponentsDelay(); }},
        {"sequenceDft", [] { CalcSequenceComponentsDft(); }},
        {"harmonics", [] { CalcHarmonics(0); }},
        {"impedanceFourier", [] { CalcLoopImpedance(1, 0); }},
        {"impedanceThreeSample", [] { CalcLoopImpedance(4, 1); }},
        {"powerSingleTime", [] { CalcPowerSinglePhase(1); }},
        {"powerSinglePhasor", [] { CalcPowerSinglePhase(0); }},
        {"powerThreeTime", [] { CalcPowerThreePhase(1); }},
        {"powerThreePhasor", [] { CalcPowerThreePhase(0); }},
        {"faultType", [] { SelectFaultType(); }},
    };
    return list;
}

// An unknown name gives an empty std::function, and calling that throws std::bad_function_call, so
// a misspelt name in a data table shows up at once.
std::function<void()> routine(const QString &name)
{
    for (const auto &entry : routines()) {
        if (entry.first == name)
            return entry.second;
    }
    return {};
}

// Some non-trivial content in every input row.
void fillInputs(int count, int n)
{
    // Amplitude and angle depend on the row, so a routine reading the wrong row gives a different
    // answer: row 1 is 11 at 17 degrees, row 4 is 14 at 68, row 6 is 16 at 102. loopImpedanceCodes
    // repeats these numbers, so change both together.
    for (int r = 0; r < analysisInputRows; ++r)
        setWave(rec().input[r], 0, count, n, phasor(10.0 + r, 17.0 * r));
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one of
// the same name plus _data, calling the test once per row of that table.
class TestAnalysis : public QObject
{
    Q_OBJECT

private slots:
    // Must remain the first test slot: the later ones write to the global record, after which its
    // start-up state can no longer be observed.
    void recordStartsZeroed()
    {
        // Static storage: nothing has run on it yet in this process.
        const auto zero = newRecord();
        QCOMPARE(std::memcmp(&CurrentAnalysis, zero.get(), sizeof(AnalysisRecord)), 0);
        QVERIFY(LocalEndRecord == nullptr);
        QVERIFY(RemoteEndRecord == nullptr);
        for (AnalysisRecord *feeder : FeederRecords)
            QVERIFY(feeder == nullptr);
    }

    // A sample count the rows cannot hold, or a rate below one sample per
    // cycle (two for the fault routines), leaves the record untouched.
    void badHeaderWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rate");
        for (const auto &entry : routines()) {
            const QString &name = entry.first;
            // The rate of 1000 is valid here, so the count alone can be the cause of the refusal.
            // The same goes for the count of 400 in the rate rows below.
            QTest::addRow("%s count -1", qPrintable(name)) << name << -1 << 1000;
            // One more than the 10000 samples a row holds, so this is the smallest count that is
            // too large.
            QTest::addRow("%s count 10001", qPrintable(name)) << name << 10001 << 1000;
            if (name == "movingAverage" || name == "extremes")
                continue; // they do not read the rate
            // Integer division by 50 gives the samples per cycle: 49 / 50 is 0, which no routine
            // that reads the rate can use, and 99 / 50 is 1, too few for the fault type selection.
            QTest::addRow("%s rate 49", qPrintable(name)) << name << 400 << 49;
            if (name == "faultType")
                QTest::addRow("%s rate 99", qPrintable(name)) << name << 400 << 99;
        }
    }

    void badHeaderWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(int, rate);
        startRecord(rate, count);
        // Fills by capacity and not by the count under test, which may be -1 or beyond the end of
        // the rows.
        fillInputs(analysisSampleCapacity, 20);
        // Nonzero markers go into the results, gaps and scalar fields because a routine that
        // merely zeroed its output would otherwise leave the record looking unchanged.
        fillResults(rec(), 123.0);
        for (uint32_t &gap : rec().crossingGap)
            gap = 77;
        rec().extremeMax = 5.0;
        rec().startThreshold = 0.1;
        const auto before = newRecord();
        // The snapshot has to come after the last setup write and before the call; the byte
        // comparison afterwards then covers the whole record, inputs and header included.
        std::memcpy(before.get(), &rec(), sizeof(AnalysisRecord));
        routine(name)();
        QCOMPARE(std::memcmp(before.get(), &rec(), sizeof(AnalysisRecord)), 0);
    }

    // Rates whose cycle exceeds the record: the first-cycle fill copies only
    // from samples inside the record.
    void longCycleFillStaysInside_data()
    {
        // With 50 cycles per second, 1000000 Hz gives 20000 samples per cycle, twice the record,
        // and 400000 Hz gives 8000, which fits but leaves less than a second cycle.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        // (The loop impedance selects its loop at every sample whatever the
        // cycle, so it is left out here.)
        for (const QString &name : QStringList{"rms", "sequenceDelay", "sequenceDft", "harmonics",
                                               "powerSinglePhasor"})
            QTest::addRow("%s cycle 20000", qPrintable(name)) << name << 1000000;
        for (const QString &name : QStringList{"rms", "sequenceDelay", "powerSinglePhasor"})
            QTest::addRow("%s cycle 8000", qPrintable(name)) << name << 400000;
    }

    void longCycleFillStaysInside()
    {
        QFETCH(QString, name);
        QFETCH(int, rate);
        startRecord(rate, analysisSampleCapacity);
        // The 50 samples per cycle used here are unrelated to the cycle length implied by the
        // rate; the inputs only have to be nonzero and varied.
        fillInputs(analysisSampleCapacity, 50);
        // A distinct value per row shows any copy across rows.
        for (int r = 0; r < analysisResultRows; ++r)
            std::fill(rec().result[r], rec().result[r] + analysisSampleCapacity, 1000.0 + r);
        const auto before = newRecord();
        std::memcpy(before.get(), &rec(), sizeof(AnalysisRecord));
        routine(name)();
        const int n = rate / 50;
        // A cycle that fills the record or exceeds it leaves no sample with a full cycle behind
        // it, so the record must stay as it was. At 20000 samples per cycle the test ends here.
        if (n >= analysisSampleCapacity) {
            QCOMPARE(std::memcmp(before.get(), &rec(), sizeof(AnalysisRecord)), 0);
            return;
        }
        // Samples 0..1999 copy 8000..9999; 2000..7999 have nothing to copy.
        for (int j = 0; j < analysisSampleCapacity - n; ++j)
            QCOMPARE(rec().result[0][j], rec().result[0][j + n]);
        // Row 0 was filled with 1000 + 0. With n = 8000, sample 2000 is the first whose source
        // (10000) lies outside the record and 7999 is the last before computed values begin, so
        // both keep the marker, while 8000 must have been overwritten.
        QCOMPARE(rec().result[0][analysisSampleCapacity - n], 1000.0);
        QCOMPARE(rec().result[0][n - 1], 1000.0);
        QVERIFY(rec().result[0][n] != 1000.0);
    }

    // The rates are multiples of 50, so a cycle is a whole number of samples, from 20 up to 300.
    void rmsAndPhase_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("peak");
        QTest::addColumn<double>("phase");
        QTest::newRow("1000 Hz rising at 0") << 1000 << 10.0 << 0.0;
        QTest::newRow("1000 Hz at 30") << 1000 << 3.5 << 30.0;
        QTest::newRow("2000 Hz at -50") << 2000 << 100.0 << -50.0;
        QTest::newRow("4000 Hz at 123") << 4000 << 1.0 << 123.0;
        QTest::newRow("15000 Hz, 300 per cycle") << 15000 << 2.0 << 77.0;
    }

    // x = A sin(w i + phase): RMS A/sqrt(2); the phase since the last upward
    // crossing is (i mod N)/N * 360 + phase.
    void rmsAndPhase()
    {
        QFETCH(int, rate);
        QFETCH(double, peak);
        QFETCH(double, phase);
        const int n = rate / 50;
        const int count = 5 * n;
        startRecord(rate, count);
        // The phasor helpers describe cosines; taking 90 degrees off the angle makes the wave the
        // sine that the expected phase is measured from.
        setWave(rec().input[0], 0, count, n, phasor(peak, phase - 90.0));
        CalcRmsAndPhaseAngle();
        CHECK_ROW(0, count, [peak](int) { return peak / std::sqrt(2.0); }, 1e-12 * peak);
        for (int i = 0; i < count; ++i) {
            // The added 360 keeps the argument of fmod from going negative, since fmod keeps the
            // sign of its first operand. At phase -50 and i = 0 it gives 310; a quarter cycle
            // later, 90 - 50 + 360 = 400 wraps to 40.
            const double want = std::fmod(360.0 * (i % n) / n + phase + 360.0, 360.0);
            const double got = rec().result[1][i];
            QVERIFY2(got >= 0.0 && got < 360.0, qPrintable(QString::number(got)));
            // The angles go through angleDistance because a plain difference fails at the wrap:
            // 359.99 against 0 is off by 0.01 degrees, not by 359.99.
            QVERIFY2(angleDistance(got, want) < 0.05,
                     qPrintable(QString("sample %1: %2 vs %3").arg(i).arg(got).arg(want)));
        }
    }

    // A rounded sine lands exactly on zero twice a cycle; the falling one must
    // read 180 degrees, not 0.
    void phaseOnIntegerSine()
    {
        // 1000 Hz at 50 Hz gives 20 samples per cycle, so each step is 18 degrees and the falling
        // zero lands on i = 10, where the expected phase is 360 * 10 / 20 = 180.
        const int n = 20;
        const int count = 200;
        startRecord(1000, count);
        for (int i = 0; i < count; ++i)
            rec().input[0][i] = std::round(wave(phasor(1000.0, -90.0), i, n));
        CalcRmsAndPhaseAngle();
        CHECK_ROW(1, count, [n](int i) { return 360.0 * (i % n) / n; }, 1e-9);
    }

    // The unrounded rows go off nominal in both directions, from 47.3 to 52.1 Hz, so that an
    // answer stuck at 50 fails.
    void frequency_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("50 Hz at 1000") << 1000 << 50.0 << false;
        QTest::newRow("49.5 Hz at 1000") << 1000 << 49.5 << false;
        QTest::newRow("50.7 Hz at 2000") << 2000 << 50.7 << false;
        QTest::newRow("47.3 Hz at 4000") << 4000 << 47.3 << false;
        QTest::newRow("52.1 Hz at 1000") << 1000 << 52.1 << false;
        QTest::newRow("rounded 50 Hz at 1000") << 1000 << 50.0 << true;
        QTest::newRow("rounded 50 Hz at 2000") << 2000 << 50.0 << true;
    }

    void frequency()
    {
        QFETCH(int, rate);
        QFETCH(double, frequency);
        QFETCH(bool, rounded);
        // This is the nominal 50 Hz cycle, not the cycle of the generated wave: at 4000 Hz n is
        // 80, while a 47.3 Hz wave takes about 84.6 samples.
        const int n = rate / 50;
        const int count = 20 * n;
        startRecord(rate, count);
        // The rounded sine starts on zero so that its crossings land on samples.
        const double start = rounded ? 0.0 : 0.3;
        for (int i = 0; i < count; ++i) {
            const double x = 1000.0 * std::sin(2.0 * pi * frequency * i / rate + start);
            rec().input[0][i] = rounded ? std::round(x) : x;
        }
        CalcFrequency();
        // Every sample from the third cycle to the last crossing (within half
        // a cycle of the end) blends two measured crossings.
        for (int i = 3 * n; i < count - n; ++i) {
            const double got = rec().result[0][i];
            QVERIFY2(std::fabs(got - frequency) < 0.05,
                     qPrintable(QString("sample %1: %2").arg(i).arg(got)));
        }
        // The first two samples have to read the nominal 50 Hz exactly, whatever frequency the
        // input has.
        QCOMPARE(rec().result[0][0], 50.0);
        QCOMPARE(rec().result[0][1], 50.0);
        if (rounded) {
            // Crossings exactly on the samples at multiples of N/2, once each.
            for (int i = 2 * n; i < count; ++i)
                QCOMPARE(rec().crossingGap[i], uint32_t(i % (n / 2) == 0 ? n / 2 : 0));
        }
    }

    // x = i: less its previous-cycle mean it is (N+1)/2 everywhere.
    void frequencyWithoutSignChange()
    {
        const int count = 100;
        startRecord(1000, count);
        for (int i = 0; i < count; ++i)
            rec().input[0][i] = i;
        // Stale gaps are planted so that the zeros expected below must have been written by the
        // routine.
        for (uint32_t &gap : rec().crossingGap)
            gap = 9;
        CalcFrequency();
        // Without a crossing there is no frequency to report, so the row drops to 0 after its two
        // nominal samples. Row 1 holds the input less its mean: for N = 20 the mean of the 20
        // samples before i is i - 10.5.
        CHECK_ROW(0, count, [](int i) { return i < 2 ? 50.0 : 0.0; }, 0.0);
        CHECK_ROW(1, count, [](int) { return 10.5; }, 1e-12);
        for (int i = 0; i < count; ++i)
            QCOMPARE(rec().crossingGap[i], 0u);
    }

    // At the start the mean covers only the samples that exist: window 3 over 1, 2, 3, 4 gives 1,
    // then 3 / 2 = 1.5, then 2, then 9 / 3 = 3. A window of 10 ends at 10 / 4 = 2.5, and windows
    // of 0 or less give zeros.
    void movingAverage_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QVector<double>>("expected");
        QTest::newRow("3") << 3 << QVector<double>{1.0, 1.5, 2.0, 3.0};
        QTest::newRow("longer than the data") << 10 << QVector<double>{1.0, 1.5, 2.0, 2.5};
        QTest::newRow("1") << 1 << QVector<double>{1.0, 2.0, 3.0, 4.0};
        QTest::newRow("0") << 0 << QVector<double>{0.0, 0.0, 0.0, 0.0};
        QTest::newRow("negative") << -2 << QVector<double>{0.0, 0.0, 0.0, 0.0};
    }

    void movingAverage()
    {
        QFETCH(int, window);
        QFETCH(QVector<double>, expected);
        // A rate of 0 is enough because this routine does not read the rate. Cell 4, just past the
        // count, holds a marker that must survive.
        startRecord(0, 4);
        for (int i = 0; i < 4; ++i)
            rec().input[0][i] = i + 1;
        rec().result[0][4] = 123.0;
        CalcMovingAverage(window);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rec().result[0][i], expected[i]);
        QCOMPARE(rec().result[0][4], 123.0);
    }

    void extremes_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<uint>("maxIndex");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<uint>("minIndex");
        QTest::newRow("equal extremes keep the first")
            << QVector<double>{3, 7, -2, 7, -2} << 7.0 << 1u << -2.0 << 2u;
        QTest::newRow("single") << QVector<double>{4} << 4.0 << 0u << 4.0 << 0u;
        // With no samples the search never updates its starting values, so -1e100, 1e100 and index
        // 0 are the expected result, not an error.
        QTest::newRow("empty") << QVector<double>{} << -1e100 << 0u << 1e100 << 0u;
    }

    void extremes()
    {
        QFETCH(QVector<double>, values);
        QFETCH(double, maxValue);
        QFETCH(uint, maxIndex);
        QFETCH(double, minValue);
        QFETCH(uint, minIndex);
        startRecord(0, values.size());
        for (int i = 0; i < values.size(); ++i)
            rec().input[0][i] = values[i];
        rec().input[0][values.size()] = 1e9; // beyond sampleCount: not read
        // Index 33 stands for leftovers of an earlier run; the "single" and "empty" rows expect 0,
        // which holds only if the routine resets the indices.
        rec().extremeMaxIndex = 33;
        rec().extremeMinIndex = 33;
        FindExtremes();
        QCOMPARE(rec().extremeMax, maxValue);
        QCOMPARE(rec().extremeMaxIndex, maxIndex);
        QCOMPARE(rec().extremeMin, minValue);
        QCOMPARE(rec().extremeMinIndex, minIndex);
    }

    void sequenceComponents_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<Cx>("zero");
        QTest::addColumn<Cx>("positive");
        QTest::addColumn<Cx>("negative");
        QTest::addColumn<double>("offset");
        const Cx none(0.0, 0.0);
        for (int method : {0, 1}) {
            const char *m = method == 0 ? "delay" : "dft";
            QTest::addRow("%s balanced positive", m)
                << method << none << phasor(10, 20) << none << 0.0;
            QTest::addRow("%s balanced negative", m)
                << method << none << none << phasor(10, 20) << 0.0;
            QTest::addRow("%s in phase", m) << method << phasor(4, -60) << none << none << 0.0;
            QTest::addRow("%s unbalanced", m)
                << method << phasor(1.5, 75) << phasor(10, -10) << phasor(3, 140) << 0.0;
            // The offset is added equally to all three phases, so it would turn up in the zero
            // sequence row if the routine failed to take it out.
            QTest::addRow("%s unbalanced with offset", m)
                << method << phasor(1.5, 75) << phasor(10, -10) << phasor(3, 140) << 7.0;
        }
    }

    // Phases built from their symmetrical components: A = Z + P + N,
    // B = Z + a^2 P + a N, C = Z + a P + a^2 N; rows 0, 1, 2 trace Z, P, N.
    void sequenceComponents()
    {
        QFETCH(int, method);
        QFETCH(Cx, zero);
        QFETCH(Cx, positive);
        QFETCH(Cx, negative);
        QFETCH(double, offset);
        // The delay method needs a third of a cycle as a shift, and with 24 samples per cycle that
        // shift falls on a sample, so no interpolation error enters the comparison.
        const int n = 24;  // 1200 Hz: a third of a cycle is 8 samples
        const int count = 6 * n;
        startRecord(1200, count);
        const Cx a = opA();
        // A worked case: with only a positive component of 10 at 20 degrees, B is turned by 240
        // degrees to -100 and C by 120 to 140, which is the A, B, C order.
        const Cx phases[3] = {zero + positive + negative, zero + a * a * positive + a * negative,
                              zero + a * positive + a * a * negative};
        for (int p = 0; p < 3; ++p) {
            for (int i = 0; i < count; ++i)
                rec().input[p][i] = offset + wave(phases[p], i, n);
        }
        if (method == 0)
            CalcSequenceComponentsDelay();
        else
            CalcSequenceComponentsDft();
        const double tol = 1e-6;
        CHECK_ROW(0, count, [&](int i) { return wave(zero, i, n); }, tol);
        CHECK_ROW(1, count, [&](int i) { return wave(positive, i, n); }, tol);
        CHECK_ROW(2, count, [&](int i) { return wave(negative, i, n); }, tol);
        // Rows 3 to 5 mean different things per method: the delay form leaves the phase waves
        // there with the offset removed, the DFT form leaves the offset itself.
        for (int p = 0; p < 3; ++p) {
            if (method == 0)
                CHECK_ROW(3 + p, count, [&](int i) { return wave(phases[p], i, n); }, 1e-9);
            else
                CHECK_ROW(3 + p, count, [&](int) { return offset; }, 1e-9);
        }
    }

    void harmonics_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("orders");
        QTest::addColumn<double>("dc");
        QTest::addColumn<QVector<int>>("harmonic");
        QTest::addColumn<QVector<double>>("peak");
        QTest::addColumn<QVector<double>>("angle");
        QTest::newRow("50+150 Hz at 1000") << 1000 << 10 << 0.0 << QVector<int>{1, 3}
                                          << QVector<double>{10, 2} << QVector<double>{0, 0};
        QTest::newRow("DC and phases at 1000") << 1000 << 10 << 5.0 << QVector<int>{1, 3}
                                              << QVector<double>{10, 2} << QVector<double>{20, -40};
        QTest::newRow("2000 Hz") << 2000 << 20 << -1.0 << QVector<int>{1, 5, 19}
                                 << QVector<double>{8, 3, 0.5} << QVector<double>{-100, 33, 170};
        QTest::newRow("4000 Hz capped at 20")
            << 4000 << 20 << 2.5 << QVector<int>{1, 7, 20} << QVector<double>{8, 1, 0.25}
            << QVector<double>{0, 90, -30};
        // Order N/2 alternates sign from sample to sample: peak 3, not 6.
        QTest::newRow("half the rate at 1000") << 1000 << 10 << 1.0 << QVector<int>{1, 10}
                                              << QVector<double>{10, 3} << QVector<double>{30, 0};
        // At order N/2 the wave samples to peak * cos(angle) with alternating sign, so only angles
        // of 0 or 180 show the full peak; at 90 it would vanish. The angles in these two rows must
        // stay at one of those.
        QTest::newRow("half the rate at 2000") << 2000 << 20 << 0.0 << QVector<int>{3, 20}
                                              << QVector<double>{4, 2} << QVector<double>{-60, 180};
        // One sample per cycle leaves N/2 = 0 orders, so row 0 is the only row written.
        QTest::newRow("50 Hz: DC only") << 50 << 0 << 3.0 << QVector<int>{} << QVector<double>{}
                                        << QVector<double>{};
    }

    void harmonics()
    {
        QFETCH(int, rate);
        QFETCH(int, orders);
        QFETCH(double, dc);
        QFETCH(QVector<int>, harmonic);
        QFETCH(QVector<double>, peak);
        QFETCH(QVector<double>, angle);
        const int n = rate / 50;
        // The three extra samples make the record end in the middle of a cycle, so the results
        // must hold without a whole number of cycles.
        const int count = 4 * n + 3;
        // Unsigned output is the constant peak of an order, signed output its instantaneous wave;
        // both are checked against the same phasor.
        for (int signedOutput : {0, 1}) {
            startRecord(rate, count);
            fillResults(rec(), 123.0);
            for (int i = 0; i < count; ++i)
                rec().input[0][i] = dc;
            for (int h = 0; h < harmonic.size(); ++h)
                addWave(rec().input[0], count, n, phasor(peak[h], angle[h]), harmonic[h]);
            CalcHarmonics(signedOutput);
            CHECK_ROW(0, count, [dc](int) { return dc; }, 1e-9);
            for (int order = 1; order <= orders; ++order) {
                // An order not in the input gives -1 and a zero phasor, so energy leaking from one
                // order into another fails the check.
                const int h = harmonic.indexOf(order);
                const Cx p = h < 0 ? Cx() : phasor(peak[h], angle[h]);
                if (signedOutput)
                    CHECK_ROW(order, count, [&](int i) { return wave(p, i, n, order); }, 1e-9);
                else
                    CHECK_ROW(order, count, [&](int) { return std::abs(p); }, 1e-9);
            }
            // The row after the highest order must keep its marker. That pins the limit to the
            // smaller of N/2 and 20: 10 orders at 1000 Hz, and 20 at 4000 Hz although N/2 is 40.
            QCOMPARE(rec().result[orders + 1][n], 123.0);
        }
    }

    void loopImpedance_data()
    {
        QTest::addColumn<uint>("faultType");
        QTest::addColumn<int>("method");
        QTest::addColumn<Cx>("z");
        QTest::addColumn<int>("rotateEnabled");
        QTest::addColumn<double>("rotateAngle");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        for (uint type = 1; type <= 10; ++type) {
            for (int method : {0, 1})
                QTest::addRow("type %u method %d", type, method)
                    << type << method << Cx(3, 4) << 0 << 0.0 << 3.0 << 4.0;
        }
        QTest::newRow("3-j4 Fourier") << 1u << 0 << Cx(3, -4) << 0 << 0.0 << 3.0 << -4.0;
        // The three-sample method takes the reactance as a root, sqrt(25 - 9) = 4, so the sign is
        // lost and -4 comes back as 4. The Fourier row above keeps the sign.
        QTest::newRow("3-j4 three-sample") << 1u << 1 << Cx(3, -4) << 0 << 0.0 << 3.0 << 4.0;
        // |Z|^2 - R^2 is zero up to rounding: the reactance must be 0, not NaN.
        for (uint type : {1u, 5u})
            QTest::addRow("resistive type %u three-sample", type)
                << type << 1 << Cx(3.3, 0) << 0 << 0.0 << 3.3 << 0.0;
        // The expected values use the rounded factor 0.0174533 on purpose: 90 degrees then misses
        // pi / 2 by about 7e-7, far more than the 1e-9 allowed for the Fourier method, so an exact
        // cosine of 0 would not match.
        const double theta = 0.0174533 * 90.0;
        for (int method : {0, 1}) {
            QTest::addRow("rotated 90 method %d", method)
                << 1u << method << Cx(1, 0) << 1 << 90.0 << std::cos(theta) << std::sin(theta);
            // A flag of 2 expects the impedance unturned, so the rotation depends on the value 1
            // and not on the flag being nonzero.
            QTest::addRow("rotate flag 2 method %d", method)
                << 1u << method << Cx(1, 0) << 2 << 90.0 << 1.0 << 0.0;
        }
    }

    // Loop voltage = Z * loop current (Ix + K 3I0 for ground loops, the
    // difference of two phases otherwise): R and X at every sample.
    void loopImpedance()
    {
        QFETCH(uint, faultType);
        QFETCH(int, method);
        QFETCH(Cx, z);
        QFETCH(int, rotateEnabled);
        QFETCH(double, rotateAngle);
        QFETCH(double, r);
        QFETCH(double, x);
        const int n = 20;
        const int count = 8 * n;
        startRecord(1000, count);
        rec().kFactor = 0.5;
        rec().rotateEnabled = rotateEnabled;
        rec().rotateAngle = rotateAngle;
        // Rows 0 to 2 are the phase currents, 3 to 5 the phase voltages, and row 6 is the 3I0 that
        // enters the ground loops scaled by kFactor.
        Cx in[8] = {phasor(10, -30), phasor(8, -150), phasor(9, 100), phasor(60, 0),
                    phasor(55, -120), phasor(50, 120), phasor(2, 20), phasor(5, 10)};
        // Indexed by fault type, with entry 0 as a filler. A second index of -1 marks a ground
        // loop; types 7 to 9 use the same phase pairs as 4 to 6, and type 10 that of 4.
        static const int pairs[11][2] = {{0, 0}, {0, -1}, {1, -1}, {2, -1}, {0, 1}, {1, 2},
                                         {2, 0}, {0, 1}, {1, 2}, {2, 0}, {0, 1}};
        const int first = pairs[faultType][0];
        const int second = pairs[faultType][1];
        // Only one voltage is replaced, just enough to make the loop equation exact. For type 5, B
        // becomes C + z * (Ib - Ic), so the difference B - C is z times the current difference,
        // whatever C was.
        if (second < 0)
            in[3 + first] = z * (in[first] + 0.5 * in[6]);
        else
            in[3 + first] = in[3 + second] + z * (in[first] - in[second]);
        for (int row = 0; row < 8; ++row)
            setWave(rec().input[row], 0, count, n, in[row]);
        CalcLoopImpedance(faultType, method);
        // The three-sample reactance is the root of a difference, which magnifies rounding: an
        // error of 1e-15 under a root that should be 0 grows to about 3e-8, too much for 1e-9.
        const double tol = method == 0 ? 1e-9 : 1e-6;
        CHECK_ROW(0, count, [r](int) { return r; }, tol);
        CHECK_ROW(1, count, [x](int) { return x; }, tol);
    }

    // No loop current: every output is "no value" (NaN), which a 0 ohm
    // loop (a bolted fault) must not be mistaken for.
    void loopImpedanceWithoutCurrent_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("Fourier") << 0;
        QTest::newRow("three-sample") << 1;
    }

    void loopImpedanceWithoutCurrent()
    {
        QFETCH(int, method);
        const int n = 20;
        const int count = 5 * n;
        startRecord(1000, count);
        // Only the voltages are filled; the current rows stay as startRecord left them. The angles
        // come to 0, -120 and 120 degrees once whole turns are removed.
        for (int row = 3; row < 6; ++row)
            setWave(rec().input[row], 0, count, n, phasor(60, -120.0 * row));
        CalcLoopImpedance(1, method);
        QCOMPARE(firstNumber(0, count), -1);
        QCOMPARE(firstNumber(1, count), -1);
    }

    // Noise beyond the nominal frequency (here a 73 Hz part in the voltage)
    // breaks the three-sample identities: where R^2 exceeds |Z|^2 the
    // reactance sqrt(|Z|^2 - R^2) is no number, elsewhere it is that root.
    void threeSampleReactanceWithoutValue()
    {
        const int n = 20;
        const int count = 20 * n;
        startRecord(1000, count);
        for (int i = 0; i < count; ++i) {
            // t is the angle of the nominal 50 Hz wave, so scaling it by 73 / 50 gives the 73 Hz
            // part.
            const double t = 2.0 * M_PI * i / n;
            rec().input[0][i] = 10.0 * std::sin(t);
            rec().input[3][i] = 50.0 * std::sin(t + 0.3) + 40.0 * std::sin(t * 73.0 / 50.0);
        }
        CalcLoopImpedance(1, 1);
        int missing = 0;
        // Three samples are first available at index 2, so the two before it are not compared
        // here. Rows 2 and 3 hold the squared impedance and the resistance that the reactance is
        // derived from.
        for (int i = 2; i < count; ++i) {
            const double zSquared = rec().result[2][i];
            const double r = rec().result[3][i];
            const double x = rec().result[1][i];
            QCOMPARE(rec().result[0][i], r);
            // The margin is relative, so a difference that is negative by rounding alone counts as
            // 0 and not as NaN. For a squared impedance of 25, R = 5.1 leaves -1.01 and expects
            // NaN, while R = 3 leaves 16 and expects 4.
            if (zSquared - r * r < -1e-9 * std::fabs(zSquared)) {
                QVERIFY2(std::isnan(x), qPrintable(QString("sample %1: %2").arg(i).arg(x)));
                ++missing;
            } else {
                QCOMPARE(x, std::sqrt(std::max(0.0, zSquared - r * r)));
            }
        }
        // Both branches have to occur; if the signal never produced a NaN, or produced nothing
        // else, the loop above would have tested just one of them.
        QVERIFY(missing > 0 && missing < count - 2);
    }

    void loopImpedanceCodes()
    {
        const int n = 20;
        const int count = 5 * n;
        // Codes 0 and above 10 select no loop and write nothing.
        for (uint type : {0u, 11u, 4000000000u}) {
            startRecord(1000, count);
            fillInputs(count, n);
            fillResults(rec(), 123.0);
            CalcLoopImpedance(type, 0);
            // The check runs over the full capacity, beyond count, so a stray write past the
            // record is caught too.
            CHECK_ROW(0, analysisSampleCapacity, [](int) { return 123.0; }, 0.0);
            CHECK_ROW(9, analysisSampleCapacity, [](int) { return 123.0; }, 0.0);
        }
        // Another method stops after the loop selection: current and voltage.
        startRecord(1000, count);
        rec().kFactor = 0.5;
        fillInputs(count, n);
        CalcLoopImpedance(2, 7);
        // Type 2 selects the second phase: current row 1 (11 at 17) plus half of row 6 (16 at
        // 102), and voltage row 4 (14 at 68), as set by fillInputs.
        const Cx current = phasor(11, 17) + 0.5 * phasor(16, 102);
        CHECK_ROW(0, count, [&](int i) { return wave(current, i, n); }, 1e-9);
        CHECK_ROW(1, count, [&](int i) { return wave(phasor(14, 68), i, n); }, 1e-9);
    }

    void power_data()
    {
        QTest::addColumn<int>("phases");
        QTest::addColumn<int>("timeDomain");
        QTest::addColumn<double>("lag");
        QTest::addColumn<double>("currentRms");
        QTest::addColumn<int>("rotateEnabled");
        QTest::addColumn<double>("rotateAngle");
        QTest::addColumn<int>("cycles");
        for (int phases : {1, 3}) {
            for (int td : {1, 0}) {
                const char *mode = td ? "time" : "phasor";
                // A lag of -45 is a leading current, which must give a negative Q of about -353.6
                // per phase; at 90 P falls to 0 while Q is the full 500.
                for (double lag : {0.0, 30.0, 90.0, -45.0})
                    QTest::addRow("%d-phase %s lag %g", phases, mode, lag)
                        << phases << td << lag << 5.0 << 0 << 0.0 << 10;
                QTest::addRow("%d-phase %s rotated 30", phases, mode)
                    << phases << td << 0.0 << 5.0 << 1 << 30.0 << 10;
                QTest::addRow("%d-phase %s two cycles", phases, mode)
                    << phases << td << 30.0 << 5.0 << 0 << 0.0 << 2;
                QTest::addRow("%d-phase %s no current", phases, mode)
                    << phases << td << 0.0 << 0.0 << 0 << 0.0 << 4;
            }
        }
    }

    // Voltage RMS 100, current RMS 5 lagging by `lag`: P = 500 cos, Q = 500
    // sin per phase, power factor cos; a rotation turns S by +theta.
    void power()
    {
        QFETCH(int, phases);
        QFETCH(int, timeDomain);
        QFETCH(double, lag);
        QFETCH(double, currentRms);
        QFETCH(int, rotateEnabled);
        QFETCH(double, rotateAngle);
        QFETCH(int, cycles);
        const int n = 20;
        const int count = cycles * n;
        startRecord(1000, count);
        rec().rotateEnabled = rotateEnabled;
        rec().rotateAngle = rotateAngle;
        // The voltages follow the currents directly, so they start at row 1 for one phase and at
        // row 3 for three.
        const int voltageRow = phases == 1 ? 1 : 3;
        for (int p = 0; p < phases; ++p) {
            const double shift = -120.0 * p;
            setWave(rec().input[p], 0, count, n, phasor(currentRms * std::sqrt(2.0), shift - lag));
            setWave(rec().input[p + voltageRow], 0, count, n, phasor(100 * std::sqrt(2.0), shift));
        }
        if (phases == 1)
            CalcPowerSinglePhase(timeDomain);
        else
            CalcPowerThreePhase(timeDomain);
        // rotateEnabled is 0 or 1 in this table, so it works as a factor. With no lag and a turn
        // of 30 degrees, one phase gives P = 433 and Q = 250.
        const double turned = radians(lag) + rotateEnabled * rotateAngle * 3.14159265359 / 180.0;
        const double s = phases * 100.0 * currentRms;
        // Scaled to 1500, the apparent power of three phases at 100 and 5, so the same relative
        // precision is asked of the largest case.
        const double tol = 1e-9 * 1500;
        CHECK_ROW(0, count, [&](int) { return s * std::cos(turned); }, tol);
        CHECK_ROW(1, count, [&](int) { return s * std::sin(turned); }, tol);
        // No current: no power factor (NaN), though P and Q are 0.
        if (s == 0)
            QCOMPARE(firstNumber(2, count), -1);
        else
            CHECK_ROW(2, count, [&](int) { return std::cos(turned); }, 1e-9);
    }

    // Time-domain power reaches back 2N - N/4 samples for the last quarter
    // cycle: fewer than two cycles write nothing; the phasor form still works.
    void powerNeedsTwoCyclesInTimeDomain()
    {
        const int n = 20;
        // At 39 samples the record is one short of two cycles, the largest count the time-domain
        // form must refuse; the "two cycles" rows in power_data cover 40, the smallest it accepts.
        const int count = 2 * n - 1;
        startRecord(1000, count);
        setWave(rec().input[0], 0, count, n, phasor(5 * std::sqrt(2.0), 0));
        setWave(rec().input[1], 0, count, n, phasor(100 * std::sqrt(2.0), 0));
        fillResults(rec(), 123.0);
        CalcPowerSinglePhase(1);
        CHECK_ROW(0, analysisSampleCapacity, [](int) { return 123.0; }, 0.0);
        CHECK_ROW(1, analysisSampleCapacity, [](int) { return 123.0; }, 0.0);
        CalcPowerSinglePhase(0);
        // Sample n-1 would copy sample 2n-1, which is past the record.
        for (int i = 0; i < count; ++i) {
            // The first cycle is copied from one cycle later: samples 0 to 18 take 20 to 38, while
            // 19 would need 39, which does not exist. It keeps the marker 123, checked after the
            // loop.
            if (i != n - 1)
                QVERIFY(std::fabs(rec().result[0][i] - 500.0) < 1e-9);
        }
        QCOMPARE(rec().result[0][n - 1], 123.0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included at the
// end, after the full class definition.
OSCIVANE_TEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
