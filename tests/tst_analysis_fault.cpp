/*
 * Tests fault start detection, fault type selection, single-ended and double-ended location, and
 * feeder direction and ranking on synthetic records whose answers are known beforehand. The
 * builders turn pre-fault and post-fault phasors into samples through write(), and the tests
 * compare what the analysis returns with the values that went in. Apart from FindFaultStart, which
 * takes its record directly, the analysis reads globals: CurrentAnalysis is overwritten in place,
 * while the end and feeder pointers are set around a call and nulled afterwards, because the
 * records belong to the test. Outputs start at sentinel values so that an unwritten result differs
 * from a zero.
 */
#include "AnalysisSignals.h"
#include "TestSupport.h"

#include "FaultAnalysis.h"

#include <cmath>
#include <vector>

using namespace synth;

// Needed to carry Cx through QTest::addColumn and QFETCH; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(synth::Cx)

namespace {

constexpr int cycle = 20; // 1000 Hz
// Degrees for phases A, B, C. The same index p selects row p for the current and row 3 + p for the
// voltage.
constexpr double phaseAngle[3] = {0.0, -120.0, 120.0};

// The phases of a fault: pair (first, second) between phases, or first alone
// (second -1) to ground.
struct Loop
{
    int first;
    int second;
};

// The index is the fault code: 1 to 3 are A, B, C to ground, 4 to 6 the pairs AB, BC, CA, 7 to 9
// the same pairs again and 10 the pair AB; entry 0 only fills the table. There is no range check,
// so tests of codes such as 11 or -1 build their record with code 4 and pass the bad code to the
// locator alone.
Loop loopOf(int type)
{
    static const Loop loops[11] = {{0, -1}, {0, -1}, {1, -1}, {2, -1}, {0, 1}, {1, 2},
                                   {2, 0},  {0, 1},  {1, 2},  {2, 0},  {0, 1}};
    return loops[type];
}

void header(AnalysisRecord &r, int rate, int count)
{
    // Clearing comes first because CurrentAnalysis is reused from one test row to the next; a
    // builder must call header() before it sets anything else.
    clear(r);
    r.sampleRate = static_cast<uint32_t>(rate);
    r.sampleCount = count;
}

// Phasors of the rows 0..7 before and after the inception.
struct Waves
{
    // Rows 0..2 are the phase currents, 3..5 the phase voltages, 6 is 3I0 and 7 is 3U0. Rows that
    // a builder leaves alone stay zero.
    Cx pre[8];
    Cx post[8];
};

void write(AnalysisRecord &r, const Waves &w, int inception, int n)
{
    for (int row = 0; row < 8; ++row) {
        // The limit lets an inception at or past the end stand for "no fault": with 400 in a
        // record of 400 the pre-fault wave fills everything and no second part is written. An
        // inception of 0 leaves only the post-fault wave.
        setWave(r.input[row], 0, std::min(inception, r.sampleCount), n, w.pre[row]);
        if (inception < r.sampleCount)
            setWave(r.input[row], inception, r.sampleCount, n, w.post[row]);
    }
}

// Type selection model: balanced currents of peak 1 and voltages of peak 100;
// from the inception the faulted phases carry 20 times their current, and a
// ground fault gives 3I0 the sum of the changes and 3U0 a peak of 30.
void buildTypeFault(AnalysisRecord &r, int count, int inception, const QString &phases, bool ground)
{
    header(r, 1000, count);
    r.startThreshold = 0.5;
    r.ratedCurrent = 1.0;
    r.ratedVoltage = 100.0;
    r.thresholdFactor[0] = 0.5; // T0 = 0.5
    r.thresholdFactor[1] = 0.5; // T1 = 0.5
    r.thresholdFactor[2] = 0.1; // T2 = 10
    r.thresholdFactor[3] = 2.0; // T3 = 2
    Waves w;
    // Sums the phase changes for 3I0: A alone gives 19 at 0 degrees, A and B together 19 at -60,
    // and for ABC the three balanced changes cancel.
    Cx residual;
    for (int p = 0; p < 3; ++p) {
        w.pre[p] = phasor(1.0, phaseAngle[p]);
        w.pre[3 + p] = w.post[3 + p] = phasor(100.0, phaseAngle[p]);
        const bool faulted = phases.contains(QChar('A' + p));
        w.post[p] = faulted ? 20.0 * w.pre[p] : w.pre[p];
        residual += w.post[p] - w.pre[p];
    }
    w.post[6] = ground ? residual : Cx();
    w.post[7] = ground ? phasor(30.0, 0.0) : Cx();
    write(r, w, inception, cycle);
}

// Settings of one single-ended record. The defaults are a fault from A to ground at mid line
// without resistance, starting after five of twenty cycles. `type` only shapes the samples; the
// code given to the locator is passed separately.
struct LineCase
{
    int type = 1;
    double fraction = 0.5;
    double faultResistance = 0.0;
    Cx z1{2.0, 20.0};
    double rotateAngle = 0.0;
    int inception = 100;
    int count = 400;
};

// A line of length 20 seen from one end. The fault adds J = 15 at -70 degrees
// to the faulted phase (and -J to the second phase of a loop between phases);
// the loop voltage is the drop over the fraction d of the line plus Rf times
// a current in phase with J.
void buildSingleEnded(AnalysisRecord &r, const LineCase &c)
{
    header(r, 1000, c.count);
    r.startThreshold = 0.5;
    r.lineR1 = c.z1.real();
    r.lineX1 = c.z1.imag();
    r.lineR0 = 6.0;
    r.lineX0 = 60.0;
    r.lineLength = 20.0;
    const Cx z0(r.lineR0, r.lineX0);
    const Cx j = phasor(15.0, -70.0);
    const Loop loop = loopOf(c.type);
    Waves w;
    for (int p = 0; p < 3; ++p) {
        w.pre[p] = w.post[p] = phasor(1.0, -20.0 + phaseAngle[p]);
        w.pre[3 + p] = w.post[3 + p] = phasor(100.0, phaseAngle[p]);
    }
    w.post[7] = phasor(10.0, 30.0);
    w.post[loop.first] += j;
    if (loop.second < 0) {
        w.post[6] = j;
        // The load currents are balanced, so J alone makes up 3I0 and a third of it is I0. That
        // third drops over Z0 and the rest of the phase current over Z1. With Z1 = 2 + j20 and Z0
        // = 6 + j60 the sum equals Z1 * (I + 2/3 J).
        const Cx i0 = j / 3.0;
        const Cx s = (w.post[loop.first] - i0) * c.z1 + i0 * z0;
        w.post[3 + loop.first] = c.fraction * s + c.faultResistance * j;
    } else {
        w.post[loop.second] -= j;
        const Cx current = w.post[loop.first] - w.post[loop.second];
        // The location lies only in the difference of the two phase voltages, so the second phase
        // may take any level, here 0.7 of its old voltage. The first is then set above it by the
        // loop drop, whose current holds 2J plus the load difference.
        w.post[3 + loop.second] = 0.7 * w.pre[3 + loop.second];
        w.post[3 + loop.first] =
            w.post[3 + loop.second] + c.fraction * c.z1 * current + c.faultResistance * j;
    }
    // The recorder's currents lead by the rotation that the setting undoes.
    if (c.rotateAngle != 0.0) {
        r.rotateEnabled = 1;
        r.rotateAngle = c.rotateAngle;
        // The rounded factor matters: at 40 degrees it differs from an exact conversion by about
        // 3e-7 rad, not far below the 1e-6 tolerance of the location tests. The direction test
        // uses the same factor for rotateAngle.
        const Cx turn = std::polar(1.0, 0.0174533 * c.rotateAngle);
        // Only the currents and 3I0 are turned. Turning the voltages as well would leave their
        // angle to the currents unchanged, and the setting would have nothing to undo.
        for (int row : {0, 1, 2, 6}) {
            w.pre[row] *= turn;
            w.post[row] *= turn;
        }
    }
    write(r, w, c.inception, cycle);
}

// Settings of a record pair. Both inceptions count samples at 1000 Hz whatever remoteRate is;
// buildTwoEnds converts the remote one.
struct TwoEndCase
{
    int type = 1;
    double fraction = 0.5;
    double faultResistance = 0.0;
    int remoteRate = 1000;
    double remoteShift = 0.0;  // degrees of the remote clock
    int remoteInception = 130;
    double remoteThreshold = 0.5;
    int localInception = 100;
};

// Two sources feeding a line of length 20, Z1 = 2 + j20, K 0.6. Before the
// fault 2 at -25 flows from the local bus (100 at 0) to the remote one; the
// fault adds JL and JR to the loop currents into the line at the two ends.
void buildTwoEnds(AnalysisRecord &local, AnalysisRecord &remote, const TwoEndCase &c)
{
    const Cx z1(2.0, 20.0);
    const double k = 0.6;
    const Cx a = opA();
    const Cx seq[3] = {1.0, a * a, a};
    const Cx uL = phasor(100.0, 0.0);
    const Cx iPre = phasor(2.0, -25.0);
    // The remote bus voltage follows from the load drop, 100 - (20.5 + j34.6), or about 86.7 at
    // -23.5 degrees. The pre-fault samples of both ends thus fit the same Z1, which ties their
    // true angles together even when the remote clock is shifted.
    const Cx uR = uL - z1 * iPre;
    const Cx jEnd[2] = {phasor(12.0, -75.0), phasor(8.0, -60.0)};
    const Loop loop = loopOf(c.type);
    Waves w[2];
    for (int end = 0; end < 2; ++end) {
        const Cx bus = end == 0 ? uL : uR;
        // Currents count as positive into the line at both ends, so the load that enters at the
        // local end appears negated at the remote one.
        const Cx current = end == 0 ? iPre : -iPre;
        for (int p = 0; p < 3; ++p) {
            w[end].pre[p] = w[end].post[p] = seq[p] * current;
            w[end].pre[3 + p] = w[end].post[3 + p] = seq[p] * bus;
        }
    }
    // Both fault currents flow through the fault resistance, so the two ends share this voltage.
    // With JL at -75 and JR at -60 degrees it is in phase with neither end's own current.
    const Cx faultVoltage = c.faultResistance * (jEnd[0] + jEnd[1]);
    for (int end = 0; end < 2; ++end) {
        Waves &e = w[end];
        // Each end sees the line only up to the fault: at fraction 0.3 the local drop covers 0.3
        // of Z1 and the remote one 0.7.
        const double share = end == 0 ? c.fraction : 1.0 - c.fraction;
        e.post[loop.first] += jEnd[end];
        Cx loopCurrent;
        if (loop.second < 0) {
            e.post[6] = jEnd[end];
            // For a ground loop the compensated current is I + K * 3I0, and row 6 already holds
            // 3I0, so it is not divided by three.
            loopCurrent = e.post[loop.first] + k * e.post[6];
            e.post[3 + loop.first] = share * z1 * loopCurrent + faultVoltage;
        } else {
            e.post[loop.second] -= jEnd[end];
            loopCurrent = e.post[loop.first] - e.post[loop.second];
            e.post[3 + loop.second] = 0.8 * e.pre[3 + loop.second];
            e.post[3 + loop.first] =
                e.post[3 + loop.second] + share * z1 * loopCurrent + faultVoltage;
        }
    }
    // Twelve cycles are 240 samples, so an inception of 240 leaves an end without any fault.
    header(local, 1000, 12 * cycle);
    local.startThreshold = 0.5;
    local.kFactor = k;
    local.lineR1 = z1.real();
    local.lineX1 = z1.imag();
    local.lineLength = 20.0;
    write(local, w[0], c.localInception, cycle);

    // Samples per 50 Hz cycle at the remote end: 20 at 1000 Hz, 40 at 2000 Hz.
    const int nR = c.remoteRate / 50;
    header(remote, c.remoteRate, 12 * nR);
    remote.startThreshold = c.remoteThreshold;
    remote.kFactor = 99.0;  // only the local line model counts
    remote.lineR1 = 1.0;
    // One factor turns all eight remote rows, before and after the fault. Relations within the
    // remote record therefore stay intact, and only the angle against the local record changes.
    const Cx clock = std::polar(1.0, radians(-c.remoteShift));
    for (int row = 0; row < 8; ++row) {
        w[1].pre[row] *= clock;
        w[1].post[row] *= clock;
    }
    // Scales the inception to the remote rate: 130 becomes 130 * 40 / 20 = 260 at 2000 Hz, the
    // same instant in time.
    write(remote, w[1], c.remoteInception * nR / cycle, nR);
}

// Settings of one feeder record. Unlike in LineCase, rotateAngle is only stored as a setting and
// the samples are not turned, so an enabled rotation really moves the measured lead.
struct FeederCase
{
    double lead = 100.0;
    double peak = 4.0;
    double rotateAngle = 0.0;
    int rotateEnabled = 0;
    int inception = 100;
    bool fault = true;
    double voltageDrop = 20.0;
    int nanAt = -1; // a sample of Ia that is no number; -1 none
};

// One feeder at the busbar: balanced voltages of peak 100 and load 1 at -30;
// from the inception the voltages change by voltageDrop at -170 degrees and
// the currents by `peak`, leading that change by `lead` (positive sequence).
void buildFeeder(AnalysisRecord &r, const FeederCase &c)
{
    header(r, 1000, 300);
    r.startThreshold = 0.1;
    r.rotateEnabled = c.rotateEnabled;
    r.rotateAngle = c.rotateAngle;
    Waves w;
    for (int p = 0; p < 3; ++p) {
        w.pre[p] = phasor(1.0, -30.0 + phaseAngle[p]);
        w.pre[3 + p] = phasor(100.0, phaseAngle[p]);
        // Without a fault both changes are zero, which makes the waves before and after the
        // inception equal and leaves nothing to detect.
        const double du = c.fault ? c.voltageDrop : 0.0;
        const double di = c.fault ? c.peak : 0.0;
        w.post[3 + p] = w.pre[3 + p] + phasor(du, -170.0 + phaseAngle[p]);
        w.post[p] = w.pre[p] + phasor(di, -170.0 + c.lead + phaseAngle[p]);
    }
    write(r, w, c.inception, cycle);
    // Has to follow write(), which would otherwise overwrite the NaN.
    if (c.nanAt >= 0)
        r.input[0][c.nanAt] = qQNaN();
}

// The two ends' records of a case.
struct TwoEnds
{
    // Owns both records. The analysis only gets raw pointers to them, so the object must live
    // until the locating call has returned.
    std::unique_ptr<AnalysisRecord> local = newRecord();
    std::unique_ptr<AnalysisRecord> remote = newRecord();

    explicit TwoEnds(const TwoEndCase &c) { buildTwoEnds(*local, *remote, c); }
};

struct Location
{
    // A distance or impedance of -1 cannot come from the expected results, so a locator that
    // leaves its outputs untouched fails the tests that expect 0.
    double impedance = -1.0;
    double distance = -1.0;
};

// Works on whatever CurrentAnalysis holds, so the caller has to build that record first.
Location locateSingleEnded(int type)
{
    Location l;
    LocateFaultSingleEnded(type, &l.impedance, &l.distance);
    return l;
}

// Locates from both ends with the records (null: that end is missing)
// installed for the call only.
Location locateDoubleEnded(int type, AnalysisRecord *local, AnalysisRecord *remote)
{
    LocalEndRecord = local;
    RemoteEndRecord = remote;
    Location l;
    LocateFaultDoubleEnded(type, &l.impedance, &l.distance);
    // Reset here and not in the tests, because a failing QCOMPARE or QVERIFY returns from the test
    // at once and would leave the globals pointing at destroyed records.
    LocalEndRecord = nullptr;
    RemoteEndRecord = nullptr;
    return l;
}

struct Direction
{
    // 99 marks "not written". The tests without a result rely on it: direction must become 0 in
    // each case, while magnitude may keep its 99.
    int direction = 99;
    double magnitude = 99.0;
};

// The direction asked for feeder index, with the feeder of the case
// installed at slot for the call only.
Direction directionOf(const FeederCase &c, int slot, int index)
{
    // Slot and index are separate so that a test can ask for an empty slot or an index out of
    // range while a valid feeder is installed elsewhere.
    auto feeder = newRecord();
    buildFeeder(*feeder, c);
    FeederRecords[slot] = feeder.get();
    Direction d;
    CalcFaultDirection(index, &d.direction, &d.magnitude);
    FeederRecords[slot] = nullptr;
    return d;
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name and the
// suffix _data if there is one.
class TestFaultAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void faultStart_data()
    {
        QTest::addColumn<int>("inception");
        QTest::addColumn<int>("expectedStart");
        QTest::addColumn<bool>("usable");
        // The counter reaches 4 on the fourth sample of the change.
        QTest::newRow("mid record") << 100 << 103 << true;
        // Samples are compared with those one cycle earlier, so the first usable one is 20. The
        // wave after the inception at 5 still differs there from samples 0 to 3, and the counter
        // reaches 4 at 23.
        QTest::newRow("within the first cycle") << 5 << 23 << true;
        QTest::newRow("two cycles and one sample left") << 400 - 40 - 4 << 400 - 41 << true;
        // A start at 360 leaves exactly two cycles and is refused, while 359 in the row above
        // passes. The position is still reported, unlike in the two rows below, which report 0.
        QTest::newRow("two cycles left") << 400 - 40 - 3 << 400 - 40 << false;
        QTest::newRow("no change") << 400 << 0 << false;
        QTest::newRow("faulted from the start") << 0 << 0 << false;
    }

    void faultStart()
    {
        QFETCH(int, inception);
        QFETCH(int, expectedStart);
        QFETCH(bool, usable);
        auto r = newRecord();
        buildTypeFault(*r, 400, inception, "A", true);
        int start = -1;
        QCOMPARE(FindFaultStart(*r, &start), usable);
        QCOMPARE(start, expectedStart);
    }

    // Condition true, true, true, false, true, true, true: the counter goes
    // 1, 2, 3, 2, 3, 4 and decides on the sixth.
    void faultStartCounterFallsBack()
    {
        auto r = newRecord();
        header(*r, 1000, 400);
        r->startThreshold = 1.0;
        // Sample 103 is the gap that takes the counter from 3 back to 2. A counter that restarted
        // from zero would only have reached 3 by 106, so the result 105 proves the single step
        // back.
        for (int i : {100, 101, 102, 104, 105, 106})
            r->input[1][i] = 5.0;
        int start = 0;
        QVERIFY(FindFaultStart(*r, &start));
        // At 99 Hz the integer division by 50 leaves one sample per cycle. The old start of 105
        // must also be overwritten with 0.
        QCOMPARE(start, 105);
        // A record with one sample per cycle has no start at all.
        r->sampleRate = 99;
        QVERIFY(!FindFaultStart(*r, &start));
        QCOMPARE(start, 0);
    }

    void faultType_data()
    {
        QTest::addColumn<QString>("phases");
        QTest::addColumn<bool>("ground");
        QTest::addColumn<int>("code");
        QTest::newRow("AG") << "A" << true << 1;
        QTest::newRow("BG") << "B" << true << 2;
        QTest::newRow("CG") << "C" << true << 3;
        QTest::newRow("AB") << "AB" << false << 4;
        QTest::newRow("BC") << "BC" << false << 5;
        QTest::newRow("CA") << "CA" << false << 6;
        QTest::newRow("ABG") << "AB" << true << 7;
        QTest::newRow("BCG") << "BC" << true << 8;
        QTest::newRow("CAG") << "CA" << true << 9;
        QTest::newRow("ABC") << "ABC" << false << 10;
    }

    void faultType()
    {
        QFETCH(QString, phases);
        QFETCH(bool, ground);
        QFETCH(int, code);
        const int inception = 100;
        // The start lies on the fourth changed sample, 103. This holds for B alone too, whose
        // change at 102 is still 19 * cos(84 degrees) = 1.99 against a threshold of 0.5.
        const int start = inception + 3;
        buildTypeFault(CurrentAnalysis, 400, inception, phases, ground);
        // Must come after the builder, which clears the record. The value 123 then marks each
        // result that the selection did not write.
        fillResults(CurrentAnalysis, 123.0);
        QCOMPARE(SelectFaultType(), code);
        // Rows 0..8 up to two cycles after the start; the rest is kept.
        const AnalysisRecord &r = CurrentAnalysis;
        const double changeA = phases.contains('A') ? 19.0 : 0.0;
        const double changeB = phases.contains('B') ? 19.0 * -0.5 : 0.0;
        // Row 6 holds the change of Ia - Ib. Sample 100 is a whole number of cycles, so A changes
        // by 19 and B by 19 * cos(-120) = -9.5: 19 for AG, 9.5 for BG and 28.5 for AB.
        QVERIFY(std::fabs(r.result[6][inception] - (changeA - changeB)) < 1e-9);
        // Row 0 holds the RMS value of Ia, sqrt(0.5) for a peak of 1.
        QVERIFY(std::fabs(r.result[0][50] - std::sqrt(0.5)) < 1e-12);
        // Sample 5 has no full cycle before it, yet its value must equal the one a cycle later.
        QCOMPARE(r.result[0][5], r.result[0][25]);
        // With the start at 103 the last sample written is 142, and 143 must keep its marker.
        QVERIFY(r.result[8][start + 2 * cycle - 1] != 123.0);
        QCOMPARE(r.result[8][start + 2 * cycle], 123.0);
        QCOMPARE(r.result[9][50], 123.0);
    }

    void faultTypeWithoutResult_data()
    {
        QTest::addColumn<int>("inception");
        QTest::addColumn<int>("count");
        QTest::newRow("no change") << 400 << 400;
        QTest::newRow("start two cycles before the end") << 400 - 40 - 3 << 400;
        QTest::newRow("shorter than two cycles") << 10 << 39;
    }

    void faultTypeWithoutResult()
    {
        QFETCH(int, inception);
        QFETCH(int, count);
        buildTypeFault(CurrentAnalysis, count, inception, "A", true);
        fillResults(CurrentAnalysis, 123.0);
        QCOMPARE(SelectFaultType(), 0);
        for (int row = 0; row < 9; ++row) {
            // Runs over the whole capacity and not just sampleCount, so that a write past the end
            // of the record shows as well.
            for (int i = 0; i < analysisSampleCapacity; ++i)
                QCOMPARE(CurrentAnalysis.result[row][i], 123.0);
        }
    }

    void singleEnded_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("faultResistance");
        QTest::addColumn<Cx>("z1");
        QTest::addColumn<double>("rotateAngle");
        QTest::addColumn<int>("inception");
        const Cx line(2.0, 20.0);
        for (int type = 1; type <= 10; ++type) {
            for (double d : {0.1, 0.5, 0.9}) {
                for (double rf : {0.0, 5.0})
                    QTest::addRow("type %d at %g Rf %g", type, d, rf)
                        << type << d << rf << line << 0.0 << 100;
            }
        }
        QTest::newRow("AB 30 % Rf 5") << 4 << 0.3 << 5.0 << line << 0.0 << 100;
        QTest::newRow("AB 30 % Rf 20") << 4 << 0.3 << 20.0 << line << 0.0 << 100;
        QTest::newRow("AB line without resistance") << 4 << 0.3 << 5.0 << Cx(0, 20) << 0.0 << 100;
        QTest::newRow("CA line without resistance") << 6 << 0.8 << 2.0 << Cx(0, 20) << 0.0 << 100;
        QTest::newRow("AG rotated") << 1 << 0.4 << 5.0 << line << 25.0 << 100;
        QTest::newRow("BC rotated") << 5 << 0.4 << 5.0 << line << -40.0 << 100;
        // Inception 21 is enough for a ground fault, while the same inception with code 4 is
        // expected to give no result in singleEndedWithoutResult.
        QTest::newRow("AG early start") << 1 << 0.6 << 5.0 << line << 0.0 << 21;
    }

    void singleEnded()
    {
        QFETCH(int, type);
        QFETCH(double, fraction);
        QFETCH(double, faultResistance);
        QFETCH(Cx, z1);
        QFETCH(double, rotateAngle);
        QFETCH(int, inception);
        LineCase c;
        c.type = type;
        c.fraction = fraction;
        c.faultResistance = faultResistance;
        c.z1 = z1;
        c.rotateAngle = rotateAngle;
        c.inception = inception;
        buildSingleEnded(CurrentAnalysis, c);
        const Location l = locateSingleEnded(type);
        // An absolute tolerance is used since QCOMPARE on doubles is relative and would accept
        // nothing but an exact zero for the expected impedance of codes 1 to 3.
        QVERIFY2(std::fabs(l.distance - fraction * 20.0) < 1e-6,
                 qPrintable(QString::number(l.distance)));
        // Single-ended location reports no impedance for the ground codes 1 to 3. For the others
        // it is the magnitude up to the fault: at half of 2 + j20 about 10.05.
        const double expectedImpedance = type <= 3 ? 0.0 : fraction * std::abs(z1);
        QVERIFY2(std::fabs(l.impedance - expectedImpedance) < 1e-6,
                 qPrintable(QString::number(l.impedance)));
    }

    void singleEndedWithoutResult_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("inception");
        QTest::addColumn<Cx>("z1");
        const Cx line(2.0, 20.0);
        QTest::newRow("no fault") << 4 << 400 << line;
        QTest::newRow("code 0") << 0 << 100 << line;
        QTest::newRow("code 11") << 11 << 100 << line;
        QTest::newRow("code -1") << -1 << 100 << line;
        // Usable start, but the analysis cycle ends past the last sample.
        QTest::newRow("window past the end") << 4 << 400 - 40 - 4 << line;
        QTest::newRow("ground window past the end") << 1 << 400 - 40 - 4 << line;
        // The reference cycles would begin before sample 0.
        QTest::newRow("reference before the start") << 4 << 21 << line;
        QTest::newRow("line without reactance") << 4 << 100 << Cx(2, 0);
        QTest::newRow("no line") << 4 << 100 << Cx(0, 0);
    }

    void singleEndedWithoutResult()
    {
        QFETCH(int, type);
        QFETCH(int, inception);
        QFETCH(Cx, z1);
        LineCase c;
        // loopOf has no entry for a bad code, so the record gets a valid AB fault. The zeros below
        // can then only be due to the code passed to the locator.
        c.type = type < 1 || type > 10 ? 4 : type;
        c.inception = inception;
        c.z1 = z1;
        buildSingleEnded(CurrentAnalysis, c);
        const Location l = locateSingleEnded(type);
        QCOMPARE(l.impedance, 0.0);
        QCOMPARE(l.distance, 0.0);
        // Null outputs must be accepted here; the call has no result to check and only has to
        // return.
        LocateFaultSingleEnded(type, nullptr, nullptr);
    }

    void doubleEnded_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("faultResistance");
        QTest::addColumn<int>("remoteRate");
        QTest::addColumn<double>("remoteShift");
        QTest::addColumn<int>("remoteInception");
        QTest::addColumn<double>("remoteThreshold");
        for (int type = 1; type <= 10; ++type) {
            QTest::addRow("type %d at 0.3", type)
                << type << 0.3 << 0.0 << 1000 << 0.0 << 100 << 0.5;
            // Changes resistance, rate, clock and inception of the remote end at once; the
            // expected distance stays 0.7 * 20 = 14, so none of them may leak into the result.
            QTest::addRow("type %d at 0.7 Rf 10, remote 2000 Hz shifted", type)
                << type << 0.7 << 10.0 << 2000 << 37.0 << 130 << 0.5;
        }
        QTest::newRow("AG at 0.1 Rf 25") << 1 << 0.1 << 25.0 << 1000 << -80.0 << 90 << 0.5;
        QTest::newRow("BC at 0.9 Rf 25") << 5 << 0.9 << 25.0 << 1000 << 150.0 << 110 << 0.5;
        // A higher remote threshold finds the remote start a few samples later.
        QTest::newRow("AB remote start later") << 4 << 0.45 << 3.0 << 1000 << 20.0 << 120 << 7.0;
        QTest::newRow("CG remote start later") << 3 << 0.45 << 3.0 << 1000 << 20.0 << 120 << 7.0;
    }

    void doubleEnded()
    {
        QFETCH(int, type);
        QFETCH(double, fraction);
        QFETCH(double, faultResistance);
        QFETCH(int, remoteRate);
        QFETCH(double, remoteShift);
        QFETCH(int, remoteInception);
        QFETCH(double, remoteThreshold);
        TwoEndCase c;
        c.type = type;
        c.fraction = fraction;
        c.faultResistance = faultResistance;
        c.remoteRate = remoteRate;
        c.remoteShift = remoteShift;
        c.remoteInception = remoteInception;
        c.remoteThreshold = remoteThreshold;
        TwoEnds ends(c);
        const Location l = locateDoubleEnded(type, ends.local.get(), ends.remote.get());
        QVERIFY2(std::fabs(l.distance - fraction * 20.0) < 1e-6,
                 qPrintable(QString::number(l.distance)));
        // Unlike single-ended location, the impedance is expected for the ground codes too: at 0.3
        // it is 0.3 * 20.1 = 6.03.
        QVERIFY(std::fabs(l.impedance - fraction * std::abs(Cx(2, 20))) < 1e-6);
    }

    void doubleEndedWithoutResult_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("localInception");
        QTest::addColumn<int>("remoteInception");
        QTest::addColumn<int>("missing"); // 1 local, 2 remote pointer null
        QTest::newRow("no local start") << 4 << 240 << 100 << 0;
        QTest::newRow("no remote start") << 4 << 100 << 240 << 0;
        QTest::newRow("local pre-fault cycle before sample 0") << 4 << 25 << 100 << 0;
        QTest::newRow("remote pre-fault cycle before sample 0") << 1 << 100 << 25 << 0;
        QTest::newRow("code 0") << 0 << 100 << 100 << 0;
        QTest::newRow("code 12") << 12 << 100 << 100 << 0;
        QTest::newRow("no local record") << 4 << 100 << 100 << 1;
        QTest::newRow("no remote record") << 4 << 100 << 100 << 2;
    }

    void doubleEndedWithoutResult()
    {
        QFETCH(int, type);
        QFETCH(int, localInception);
        QFETCH(int, remoteInception);
        QFETCH(int, missing);
        TwoEndCase c;
        c.type = type < 1 || type > 10 ? 4 : type;
        c.localInception = localInception;
        c.remoteInception = remoteInception;
        TwoEnds ends(c);
        // Both records are built in either case; only the pointer handed over is null, so the end
        // that is present is a usable one.
        const Location l = locateDoubleEnded(type, missing == 1 ? nullptr : ends.local.get(),
                                             missing == 2 ? nullptr : ends.remote.get());
        QCOMPARE(l.impedance, 0.0);
        QCOMPARE(l.distance, 0.0);
    }

    // 7 and 10 locate as 4, 8 as 5, 9 as 6, bit for bit, at both ends.
    void equivalentCodes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("same");
        QTest::newRow("ABG as AB") << 7 << 4;
        QTest::newRow("ABC as AB") << 10 << 4;
        QTest::newRow("BCG as BC") << 8 << 5;
        QTest::newRow("CAG as CA") << 9 << 6;
    }

    void equivalentCodes()
    {
        QFETCH(int, type);
        QFETCH(int, same);
        LineCase line;
        line.type = same;
        line.fraction = 0.35;
        line.faultResistance = 4.0;
        // The record is built once from the reference code and located under both codes, so any
        // difference can come only from the code passed in.
        buildSingleEnded(CurrentAnalysis, line);
        const Location single = locateSingleEnded(type);
        const Location singleSame = locateSingleEnded(same);
        QCOMPARE(single.impedance, singleSame.impedance);
        QCOMPARE(single.distance, singleSame.distance);

        TwoEndCase two;
        two.type = same;
        two.fraction = 0.35;
        TwoEnds ends(two);
        const Location asType = locateDoubleEnded(type, ends.local.get(), ends.remote.get());
        const Location asSame = locateDoubleEnded(same, ends.local.get(), ends.remote.get());
        QCOMPARE(asType.impedance, asSame.impedance);
        QCOMPARE(asType.distance, asSame.distance);
    }

    void direction_data()
    {
        QTest::addColumn<double>("lead");
        QTest::addColumn<int>("rotateEnabled");
        QTest::addColumn<double>("rotateAngle");
        QTest::addColumn<int>("expected");
        // The rows enclose the limits of the direction: forward at 100 and 150 degrees but open at
        // 20 and 160, reverse at -80 and -30.
        QTest::newRow("leading 100") << 100.0 << 0 << 0.0 << 1;
        QTest::newRow("leading 20") << 20.0 << 0 << 0.0 << 0;
        QTest::newRow("lagging 80") << -80.0 << 0 << 0.0 << -1;
        QTest::newRow("leading 150") << 150.0 << 0 << 0.0 << 1;
        QTest::newRow("leading 160") << 160.0 << 0 << 0.0 << 0;
        QTest::newRow("lagging 30") << -30.0 << 0 << 0.0 << -1;
        // Turning the current by -(-80) makes a lead of 20 one of 100.
        QTest::newRow("leading 20 rotated") << 20.0 << 1 << -80.0 << 1;
        // Only the value 1 enables the rotation; with 2 the lead stays 20 and the direction open.
        QTest::newRow("leading 20 rotate flag 2") << 20.0 << 2 << -80.0 << 0;
    }

    void direction()
    {
        QFETCH(double, lead);
        QFETCH(int, rotateEnabled);
        QFETCH(double, rotateAngle);
        QFETCH(int, expected);
        FeederCase c;
        c.lead = lead;
        c.rotateEnabled = rotateEnabled;
        c.rotateAngle = rotateAngle;
        const Direction d = directionOf(c, 3, 3);
        QCOMPARE(d.direction, expected);
        // |dI1| = 1.5 * peak for unscaled transforms divided by N.
        const double turned = radians(lead) - (rotateEnabled == 1 ? 0.0174533 * rotateAngle : 0.0);
        QVERIFY2(std::fabs(d.magnitude - 1.5 * c.peak * std::sin(turned)) < 1e-6,
                 qPrintable(QString::number(d.magnitude)));
    }

    void directionWithoutResult_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<int>("inception");
        QTest::addColumn<double>("voltageDrop");
        QTest::addColumn<bool>("magnitudeWritten");
        QTest::addColumn<int>("nanAt"); // a sample of Ia that is no number; -1 none
        QTest::newRow("no change") << 0 << false << 100 << 20.0 << false << -1;
        QTest::newRow("reference before sample 0") << 0 << true << 21 << 20.0 << false << -1;
        // The current still changes, so a start is found and the calculation runs; without a
        // voltage change it yields a written magnitude of 0 instead of the untouched 99.
        QTest::newRow("no voltage change") << 0 << true << 100 << 0.0 << true << -1;
        QTest::newRow("null record") << 1 << true << 100 << 20.0 << false << -1;
        QTest::newRow("index -1") << -1 << true << 100 << 20.0 << false << -1;
        QTest::newRow("index 100") << 100 << true << 100 << 20.0 << false << -1;
        // In the analysis cycle (half a cycle to a cycle and a half after
        // the start): no result, as without a usable start.
        QTest::newRow("NaN sample after the start") << 0 << true << 100 << 20.0 << false << 120;
    }

    void directionWithoutResult()
    {
        QFETCH(int, index);
        QFETCH(bool, fault);
        QFETCH(int, inception);
        QFETCH(double, voltageDrop);
        QFETCH(bool, magnitudeWritten);
        QFETCH(int, nanAt);
        FeederCase c;
        c.fault = fault;
        c.inception = inception;
        c.voltageDrop = voltageDrop;
        c.nanAt = nanAt;
        const Direction d = directionOf(c, 0, index);
        QCOMPARE(d.direction, 0);
        QCOMPARE(d.magnitude, magnitudeWritten ? 0.0 : 99.0);
    }

    void rankingCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("0") << 0;
        QTest::newRow("101") << 101;
        QTest::newRow("-5") << -5;
    }

    void rankingCounts()
    {
        QFETCH(int, count);
        // 102 entries hold the count and 101 ranks, so a wrongly accepted count of 101 would show
        // as a changed -7 and not run past the buffer.
        std::vector<int> ranking(102, -7);
        QVERIFY(!RankFaultedFeeders(count, ranking.data()));
        for (int v : ranking)
            QCOMPARE(v, -7);
        QVERIFY(!RankFaultedFeeders(1, nullptr));
    }

    void ranking_data()
    {
        QTest::addColumn<QVector<double>>("leads");   // degrees; NaN: no fault
        QTest::addColumn<QVector<double>>("peaks");   // 0: null record
        QTest::addColumn<QVector<int>>("expected");
        // Magnitudes 1.5 * peak * sin(lead): -2, 5, 7.
        QTest::newRow("one reverse, two forward")
            << QVector<double>{-90, 90, 90} << QVector<double>{4.0 / 3, 10.0 / 3, 14.0 / 3}
            << QVector<int>{3, 2, 1, 0};
        // 0 no fault, 1 forward 3, 2 undetermined +, 3 reverse -1, 4 reverse
        // -4, 5 undetermined -, 6 forward 6, 7 null record.
        QTest::newRow("mixed groups")
            << QVector<double>{qQNaN(), 90, 20, -90, -90, -20, 90, 90}
            << QVector<double>{1, 2, 4, 2.0 / 3, 8.0 / 3, 4, 4, 0}
            << QVector<int>{8, 6, 1, 2, 0, 7, 5, 3, 4};
        QTest::newRow("single undetermined") << QVector<double>{qQNaN()} << QVector<double>{1}
                                             << QVector<int>{1, 0};
    }

    void ranking()
    {
        QFETCH(QVector<double>, leads);
        QFETCH(QVector<double>, peaks);
        QFETCH(QVector<int>, expected);
        std::vector<std::unique_ptr<AnalysisRecord>> feeders;
        for (int f = 0; f < leads.size(); ++f) {
            if (peaks[f] == 0.0) {
                FeederRecords[f] = nullptr;
                continue;
            }
            FeederCase c;
            c.fault = !std::isnan(leads[f]);
            // A NaN lead only means "no fault" and must not reach the builder: as an angle it
            // would make the phasor NaN even with a peak of 0.
            c.lead = c.fault ? leads[f] : 0.0;
            c.peak = peaks[f];
            // The vector may move its unique_ptrs as it grows, but the records stay where they
            // are, so the raw pointers in FeederRecords remain valid.
            feeders.push_back(newRecord());
            buildFeeder(*feeders.back(), c);
            FeederRecords[f] = feeders.back().get();
        }
        std::vector<int> ranking(expected.size() + 1, -7);
        const bool ok = RankFaultedFeeders(leads.size(), ranking.data());
        // Cleared before the first check, since a failing QVERIFY returns at once, destroys
        // `feeders` and would leave dangling pointers to the next test.
        for (AnalysisRecord *&feeder : FeederRecords)
            feeder = nullptr;
        QVERIFY(ok);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(ranking[i], expected[i]);
        // The extra last entry must keep its -7: exactly the count and one rank per feeder may be
        // written.
        QCOMPARE(ranking[expected.size()], -7);
    }
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
OSCIVANE_TEST_MAIN(TestFaultAnalysis)
#include "tst_analysis_fault.moc"
