/*
 * Checks with Qt Test how channel records turn raw counts into shown values and back, and how the
 * phasor series and sample summaries they carry behave. Where cases share one shape, Qt calls the
 * slot ending in _data first, then the slot of the same name once per row, and QFETCH reads the
 * columns by name and type. Conversion results are compared with hand-worked numbers, summary
 * extremes with a plain scan of the same samples. The class has no fields and each slot builds its
 * own objects, so slots can run alone or in any order.
 */
#include "TestSupport.h"

#include "AnalogChannel.h"
#include "DigitalChannel.h"
#include "PhasorSeries.h"
#include "RecordingBuilder.h"
#include "SampleSummary.h"

#include <climits>
#include <cmath>

using recording::makeAnalog;

namespace {

// Cut after twelve decimals. It is off by about 1e-13, which stays within the relative 1e-12 that
// qFuzzyCompare allows, so fewer digits here would start to fail the comparisons.
const double sqrt2 = 1.414213562373;

// Raw counts over the whole 32-bit range, from a fixed seed.
QVector<qint32> rawCounts(int n, quint32 seed)
{
    QVector<qint32> samples(n);
    quint32 state = seed;
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so a seed gives the same sequence
        // on every platform and a failing run can be repeated. The usual sample takes the top 12
        // bits, 0 to 4095, and is shifted to -2048 to 2047.
        state = state * 1664525u + 1013904223u;
        // Mostly small counts, now and then an extreme one.
        samples[i] = state % 97 == 0 ? qint32(state) : qint32(state >> 20) - 2048;
    }
    return samples;
}

} // namespace

// Analog and status channel records: values in the three modes, the shown
// series, units, phases, copies and the phasor series.
class TestChannels : public QObject
{
    Q_OBJECT

private slots:
    void analogValues_data()
    {
        QTest::addColumn<QString>("unit");
        // As the rows use it, 1 is a channel recorded in primary values, 2 one recorded in
        // secondary values, and 0 one whose side is not known and which is left unconverted.
        QTest::addColumn<int>("psCode");
        QTest::addColumn<double>("primary");
        QTest::addColumn<double>("secondary");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("raw");
        // Mode 0 asks for the file's counts, 1 for primary and 2 for secondary values. Modes 1 and
        // 2 first apply multiplier and adder, then change sides only if the channel was recorded
        // on the other one.
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("expected");

        // kV primary channel, 110 / 0.1, a = 0.01; unit "V" after mode 2.
        QTest::newRow("primary channel, file values") << "V" << 1 << 110.0 << 0.1 << 0.01 << 1000 << 0 << 1000.0;
        QTest::newRow("primary channel, primary values") << "V" << 1 << 110.0 << 0.1 << 0.01 << 1000 << 1 << 10.0;
        // 1000 * 0.01 = 10 on the primary side, times 0.1 / 110 gives about 0.00909. That is below
        // 1, so unit V scales it to about 9.09.
        QTest::newRow("primary channel, secondary values below 1 scaled by 1000")
            << "V" << 1 << 110.0 << 0.1 << 0.01 << 1000 << 2 << 10.0 * 0.1 / 110 * 1000;
        QTest::newRow("unit kV is not scaled by 1000")
            << "kV" << 1 << 110.0 << 0.1 << 0.01 << 1000 << 2 << 10.0 * 0.1 / 110;
        // The ratio would divide by this primary factor, so 0 has to switch the side change off.
        // The result stays at 1000 * 0.01 = 10.
        QTest::newRow("primary 0: no side conversion") << "V" << 1 << 0.0 << 0.1 << 0.01 << 1000 << 2 << 10.0;
        // 2 * 1.0 = 2 on the secondary side, times 1000 / 1 gives 2000. The next row asks for the
        // channel's own side and gets 2 back.
        QTest::newRow("secondary channel, primary values") << "A" << 2 << 1000.0 << 1.0 << 1.0 << 2 << 1 << 2000.0;
        QTest::newRow("secondary channel, secondary values") << "A" << 2 << 1000.0 << 1.0 << 1.0 << 2 << 2 << 2.0;
        QTest::newRow("psCode 0 never converted") << "A" << 0 << 1000.0 << 1.0 << 1.0 << 2 << 1 << 2.0;
        // Both factors are 0, so no ratio can be formed and only the multiplier acts: 4 * 0.5 = 2.
        QTest::newRow("1991 line: factors 0") << "A" << 2 << 0.0 << 0.0 << 0.5 << 4 << 1 << 2.0;
        // The limits hold in mode 0 as well, where nothing else is done to the count. The lower
        // limit in the next row is -32767, not -32768.
        QTest::newRow("clamped to maxValue") << "A" << 2 << 1.0 << 1.0 << 1.0 << 40000 << 0 << 32767.0;
        QTest::newRow("clamped to minValue") << "A" << 2 << 1.0 << 1.0 << 1.0 << -40000 << 1 << -32767.0;
    }

    void analogValues()
    {
        QFETCH(QString, unit);
        QFETCH(int, psCode);
        QFETCH(double, primary);
        QFETCH(double, secondary);
        QFETCH(double, multiplier);
        QFETCH(int, raw);
        QFETCH(int, mode);
        QFETCH(double, expected);
        const AnalogChannel c = makeAnalog(unit, quint8(psCode), primary, secondary, multiplier, 0, {raw});
        // No row expects -1, so a call that returns true without writing its result is noticed.
        // The value is reset before the second call for the same reason.
        double value = -1;
        QVERIFY(c.ValueAt(0, quint8(mode), &value));
        // qFuzzyCompare is relative and useless when one side is 0. Adding 1 to both sides avoids
        // that for an expected 0, but a row expecting -1 would bring the problem back.
        QVERIFY(qFuzzyCompare(value + 1, expected + 1));
        value = -1;
        // The show type is left as the helper made it, and then the shown value must agree with
        // the plain one in every row.
        QVERIFY(c.ShowValueAt(0, quint8(mode), &value));
        QVERIFY(qFuzzyCompare(value + 1, expected + 1));
    }

    void valueOutsideSamples()
    {
        // The adder is 5 so that a missing sample can be told from a count of 0: a count of 0
        // would convert to 0 * 1 + 5 = 5, while a missing one must give 0.
        const AnalogChannel c = makeAnalog("V", 2, 1, 1, 1, 5, {10, 20});
        for (int dot : {-1, 2}) {
            double value = -1;
            // The call still returns true outside the samples, so callers cannot use the return
            // value to find out whether a sample exists.
            QVERIFY(c.ValueAt(dot, 1, &value));
            QCOMPARE(value, 0.0);
            value = -1;
            QVERIFY(c.ShowValueAt(dot, 1, &value));
            QCOMPARE(value, 0.0);
        }
    }

    void showTypes_data()
    {
        // The hundreds digit picks the series, which is why rows use values inside a range, such
        // as 250, 599 and 799, and not just its start.
        QTest::addColumn<int>("showType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("expected");

        // Sample 7, phasor re 3, im 4, rms 5, angle 30; secondary channel
        // 1000 / 1 with a = 2, b = 1.
        QTest::newRow("raw, mode 0") << 0 << 0 << 7.0;
        QTest::newRow("peak, mode 0") << 250 << 0 << sqrt2 * 5;
        // ShowValueAt falls back to the raw sample here, whereas PeakByShowType reads the rms
        // series for 300. The two methods do not share one mapping.
        QTest::newRow("300 shows raw") << 350 << 0 << 7.0;
        QTest::newRow("re, mode 0") << 400 << 0 << sqrt2 * 3;
        QTest::newRow("im, mode 0") << 599 << 0 << sqrt2 * 4;
        QTest::newRow("angle, mode 0") << 600 << 0 << 30.0;
        QTest::newRow("rms, mode 0") << 700 << 0 << 5.0;
        QTest::newRow("800 shows raw") << 800 << 0 << 7.0;
        QTest::newRow("raw, mode 1") << 0 << 1 << (7.0 * 2 + 1) * 1000;
        // The order of steps differs between series. Peak takes the root first, (1.414 * 5 * 2 +
        // 1) * 1000, about 15142, so the adder is not multiplied by it. Re and im convert first
        // and multiply last, (3 * 2 + 1) * 1000 * 1.414, about 9899.
        QTest::newRow("peak, mode 1") << 200 << 1 << (sqrt2 * 5 * 2 + 1) * 1000;
        QTest::newRow("re, mode 1") << 400 << 1 << (3.0 * 2 + 1) * 1000 * sqrt2;
        QTest::newRow("im, mode 1") << 500 << 1 << (4.0 * 2 + 1) * 1000 * sqrt2;
        // An angle takes no multiplier, adder or ratio. Treated like the others it would become
        // (30 * 2 + 1) * 1000 = 61000.
        QTest::newRow("angle, mode 1 unscaled") << 650 << 1 << 30.0;
        QTest::newRow("rms, mode 1") << 799 << 1 << (5.0 * 2 + 1) * 1000;
        // The channel already holds secondary values, so only 5 * 2 + 1 = 11 is applied and the
        // ratio of 1000 is not.
        QTest::newRow("rms, mode 2") << 700 << 2 << 11.0;
    }

    void showTypes()
    {
        QFETCH(int, showType);
        QFETCH(int, mode);
        QFETCH(double, expected);
        // Index 0 holds zeros in the samples and in every series, so reading the wrong index
        // cannot produce an expected number.
        AnalogChannel c = makeAnalog("A", 2, 1000, 1, 2, 1, {0, 7});
        // The series need their length before setValue is called, since a write outside the length
        // is dropped and does not make the series grow.
        for (PhasorSeries *s : {&c.phasorRe, &c.phasorIm, &c.phasorRms, &c.phasorAngle})
            s->fillZero(2);
        c.phasorRe.setValue(1, 3);
        c.phasorIm.setValue(1, 4);
        c.phasorRms.setValue(1, 5);
        c.phasorAngle.setValue(1, 30);
        c.showType = showType;
        double value = 0;
        QVERIFY(c.ShowValueAt(1, quint8(mode), &value));
        QVERIFY(qFuzzyCompare(value, expected));
    }

    // A primary channel shown as secondary values: every series below 1,
    // the angle included, is scaled by 1000 for a unit of class v or w.
    void showValueScalesSmallSecondary()
    {
        AnalogChannel c = makeAnalog("V", 1, 110, 0.1, 0.01, 0, {1000});
        c.phasorAngle.fillZero(1);
        // The expected 500 is 0.5 * 1000 with no ratio applied. With the 0.1 / 110 ratio it would
        // be about 0.45.
        c.phasorAngle.setValue(0, 0.5);
        c.showType = 600;
        double value = 0;
        QVERIFY(c.ShowValueAt(0, 2, &value));
        QCOMPARE(value, 500.0);
    }

    // Every reader of a phasor series checks the index against the series'
    // own length, which need not cover every sample.
    void showValueBeyondShortSeries()
    {
        AnalogChannel c = makeAnalog("A", 2, 1, 1, 1, 0, QVector<qint32>(10, 3));
        // Index 7 is a valid sample but lies beyond this series. The expected 0 shows that there
        // is no fallback to the raw count, which is 3 everywhere.
        c.phasorRms.fillZero(5);
        c.phasorRms.setValue(4, 2.0);
        c.showType = 700;
        double value = -1;
        QVERIFY(c.ShowValueAt(4, 0, &value));
        QCOMPARE(value, 2.0);
        QVERIFY(c.ShowValueAt(7, 0, &value));
        QCOMPARE(value, 0.0);
        c.showType = 400; // phasorRe never sized
        QVERIFY(c.ShowValueAt(7, 1, &value));
        QCOMPARE(value, 0.0);
    }

    void toRawValue_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("psCode");
        QTest::addColumn<double>("primary");
        QTest::addColumn<double>("secondary");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<double>("adder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");

        QTest::newRow("mode 0 unchanged") << "V" << 1 << 110.0 << 0.1 << 0.01 << 0.0 << 0 << 9.0 << 9.0;
        // 9 * 110 / 0.1 = 9900, divided by 1000 for unit kV gives 9.9, and over the multiplier
        // 0.01 gives 990. The V row below skips the 1000 and gets 990000, which also shows that
        // the result is not held to the sample limits.
        QTest::newRow("secondary of primary kV channel") << "kV" << 1 << 110.0 << 0.1 << 0.01 << 0.0 << 2
                                                         << 9.0 << 990.0;
        QTest::newRow("secondary of primary V channel") << "V" << 1 << 110.0 << 0.1 << 0.01 << 0.0 << 2
                                                        << 9.0 << 990000.0;
        // The steps run backwards: 3000 * 1 / 1000 = 3 undoes the ratio, then the adder comes off
        // before the division, (3 - 1) / 1 = 2.
        QTest::newRow("primary of secondary channel") << "A" << 2 << 1000.0 << 1.0 << 1.0 << 1.0 << 1
                                                      << 3000.0 << 2.0;
        QTest::newRow("1991 line: factors 0") << "A" << 2 << 0.0 << 0.0 << 0.5 << 0.0 << 1 << 2.0 << 4.0;
        // Guarded divisors: a missing factor leaves the value on its side.
        QTest::newRow("secondary 0 on a primary channel")
            << "V" << 1 << 110.0 << 0.0 << 0.01 << 0.0 << 2 << 5.0 << 500.0;
        QTest::newRow("primary 0 on a secondary channel")
            << "A" << 2 << 0.0 << 1.0 << 0.5 << 0.0 << 1 << 2.0 << 4.0;
        // With no usable multiplier the result is 0, not the infinity that (2 - 3) / 0 would give.
        QTest::newRow("multiplier 0") << "A" << 2 << 1.0 << 1.0 << 0.0 << 3.0 << 1 << 2.0 << 0.0;
    }

    void toRawValue()
    {
        QFETCH(QString, unit);
        QFETCH(int, psCode);
        QFETCH(double, primary);
        QFETCH(double, secondary);
        QFETCH(double, multiplier);
        QFETCH(double, adder);
        QFETCH(int, mode);
        QFETCH(double, value);
        QFETCH(double, expected);
        // The conversion works from the channel's factors alone, so no samples are needed.
        const AnalogChannel c = makeAnalog(unit, quint8(psCode), primary, secondary, multiplier, adder, {});
        const double raw = c.ToRawValue(quint8(mode), value);
        QVERIFY(std::isfinite(raw));
        QVERIFY(qFuzzyCompare(raw + 1, expected + 1));
    }

    void unitCode_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("code");

        // Letter case and surrounding blanks do not matter, as the rows mix both.
        QTest::newRow("kv") << "kV" << 10;
        QTest::newRow("kv with trailing blank") << "kV " << 10;
        QTest::newRow("v") << "V" << 11;
        QTest::newRow("ka") << "KA" << 12;
        QTest::newRow("a") << "a" << 13;
        QTest::newRow("kw") << "kW" << 14;
        QTest::newRow("w") << "W" << 15;
        QTest::newRow("va") << "VA" << 16;
        QTest::newRow("kva") << "kVA" << 17;
        QTest::newRow("var") << "Var" << 18;
        QTest::newRow("kvar with blanks") << " KVar " << 19;
        // The unit is matched as a whole. A unit that merely contains a V, like this one, gets 0,
        // the code for units not in the table.
        QTest::newRow("mV") << "mV" << 0;
        QTest::newRow("Hz") << "Hz" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void unitCode()
    {
        QFETCH(QString, unit);
        QFETCH(int, code);
        AnalogChannel c;
        c.unit = unit;
        QCOMPARE(c.UnitCode(), code);
    }

    void detectPhase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("phase");

        QTest::newRow("Ia") << "Ia" << 1;
        QTest::newRow("Ib") << "Ib" << 2;
        QTest::newRow("Ic") << "Ic" << 3;
        QTest::newRow("Ua") << "Ua" << 1;
        QTest::newRow("Ubc") << "Ubc" << 2;
        QTest::newRow("Uca") << "Uca" << 3;
        QTest::newRow("3U0") << "3U0" << 0;
        QTest::newRow("3I0") << "3I0" << 0;
        QTest::newRow("Freq") << "Freq" << 0;
        // Plain words are read by their letters too. Neither the first letter nor a fixed
        // preference for a explains the rows: Breaker gives 1 although its B comes first, while
        // Uca gives 3 although it contains an a. Check both when changing the matching.
        QTest::newRow("Voltage") << "Voltage" << 1;
        QTest::newRow("Breaker") << "Breaker" << 1;
        QTest::newRow("Bus") << "Bus" << 2;
        QTest::newRow("Curr") << "Curr" << 3;
        QTest::newRow("phase B word untranslated") << "phase B" << 1;
    }

    void detectPhase()
    {
        QFETCH(QString, name);
        QFETCH(int, phase);
        AnalogChannel c;
        // No row expects 9, so a name without a phase must be set to 0 actively and not just left
        // alone.
        c.phaseCode = 9;
        c.chId = name;
        c.DetectPhase();
        QCOMPARE(c.phaseCode, phase);
    }

    void peakByShowType_data()
    {
        QTest::addColumn<int>("showType");
        QTest::addColumn<QVector<qint32>>("samples");
        QTest::addColumn<QVector<double>>("rms"); // empty: all-zero series
        QTest::addColumn<double>("expected");

        // The sign is kept: the result is the lowest value found, -7, and not its size. The search
        // starts from 0, which is why the next row, with positive counts only, gives 0.
        QTest::newRow("raw counts") << 0 << QVector<qint32>{5, -7, 3} << QVector<double>{} << -7.0;
        QTest::newRow("never above 0") << 0 << QVector<qint32>{5, 3} << QVector<double>{} << 0.0;
        // For angles the answer is a fixed -180 that does not depend on the data.
        QTest::newRow("angle") << 650 << QVector<qint32>{5} << QVector<double>{} << -180.0;
        QTest::newRow("peak of rms") << 250 << QVector<qint32>{5, 3} << QVector<double>{1, -2} << -2 * sqrt2;
        QTest::newRow("rms for 300") << 300 << QVector<qint32>{5, 3} << QVector<double>{1, -2} << -2.0;
        QTest::newRow("all-zero rms") << 700 << QVector<qint32>{5, 3} << QVector<double>{} << 0.0;
    }

    void peakByShowType()
    {
        QFETCH(int, showType);
        QFETCH(QVector<qint32>, samples);
        QFETCH(QVector<double>, rms);
        QFETCH(double, expected);
        AnalogChannel c = makeAnalog("A", 2, 1, 1, 1, 0, samples);
        c.phasorRms.fillZero(samples.size());
        // An empty list has size 0 and writes nothing, so the series keeps its length and stays
        // all zero.
        c.phasorRms.setValues(0, rms.constData(), rms.size());
        c.showType = showType;
        // The shift by 10 keeps qFuzzyCompare away from the expected zeros. A new row must not
        // expect -10.
        QVERIFY(qFuzzyCompare(c.PeakByShowType() + 10, expected + 10));
    }

    void maxAbsRaw()
    {
        QCOMPARE(makeAnalog("A", 2, 1, 1, 1, 0, {5, -7, 3}).MaxAbsRaw(), 7.0);
        QCOMPARE(makeAnalog("A", 2, 1, 1, 1, 0, {}).MaxAbsRaw(), 0.0);
        // The size of INT_MIN does not fit in 32 bits, so the count has to be widened before its
        // sign is dropped.
        QCOMPARE(makeAnalog("A", 2, 1, 1, 1, 0, {INT_MIN}).MaxAbsRaw(), 2147483648.0);
    }

    void analogAssignmentKeepsDerivedState()
    {
        AnalogChannel src = makeAnalog("kV", 1, 110, 0.1, 0.01, 2, {1, 2});
        src.chId = "Ua";
        src.phaseCode = 1;
        src.phasorRms.fillZero(2);
        src.phasorsDone = true;
        src.showType = 700;
        AnalogChannel dst;
        dst.phaseCode = 3;
        dst.showType = 250;
        // Assignment takes over the record and its samples, but the target keeps its own phase and
        // show type and does not receive the phasors or their done flag. Code that assigns a
        // channel has to compute phasors again.
        dst = src;
        QCOMPARE(dst.chId, QString("Ua"));
        QCOMPARE(dst.unit, QString("kV"));
        QCOMPARE(dst.adder, 2.0);
        QCOMPARE(dst.samples, src.samples);
        QCOMPARE(dst.valid, src.valid);
        QCOMPARE(dst.phaseCode, 3);
        QCOMPARE(dst.showType, 250);
        QVERIFY(!dst.phasorsDone);
        QCOMPARE(dst.phasorRms.size(), 0);

        const AnalogChannel copy(src); // construction copies everything
        QCOMPARE(copy.phaseCode, 1);
        QCOMPARE(copy.showType, 700);
        QVERIFY(copy.phasorsDone);
    }

    void copyRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("size"); // -1: unchanged

        // Both ends are included, so 2 to 5 copies four samples. For ten samples the last valid
        // end is 9.
        QTest::newRow("2..5") << 2 << 5 << 4;
        QTest::newRow("0..9") << 0 << 9 << 10;
        QTest::newRow("to beyond last") << 2 << 10 << -1;
        QTest::newRow("one sample refused") << 4 << 4 << -1;
        QTest::newRow("negative from") << -1 << 3 << -1;
    }

    void copyRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, size);
        AnalogChannel src = makeAnalog("A", 2, 1, 1, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        // One invalid sample shows that validity bits move along with their samples: for 2 to 5
        // the cleared bit 3 must turn up at index 1.
        src.valid.clearBit(3);
        AnalogChannel dst = makeAnalog("A", 2, 1, 1, 1, 0, {42});
        src.CopyRange(dst, from, to);
        DigitalChannel dsrc;
        // The length must be passed because the literal starts with a zero byte. Without it the
        // array would end there and be empty.
        dsrc.states = QByteArray("\x00\x01\x00\x01\x00\x01\x00\x01\x00\x01", 10);
        DigitalChannel ddst;
        ddst.states = QByteArray(1, '\x01');
        dsrc.CopyRange(ddst, from, to);
        // A refused range must leave the target as it was, so its single old sample and state are
        // still there.
        if (size < 0) {
            QCOMPARE(dst.samples, QVector<qint32>{42});
            QCOMPARE(ddst.states, QByteArray(1, '\x01'));
            return;
        }
        QCOMPARE(dst.samples.size(), size);
        QCOMPARE(dst.valid.size(), size);
        QCOMPARE(ddst.states.size(), size);
        for (int i = 0; i < size; ++i) {
            QCOMPARE(dst.samples[i], from + i);
            QCOMPARE(dst.valid.testBit(i), from + i != 3);
            QCOMPARE(int(ddst.states[i]), (from + i) % 2);
        }
    }

    void digitalRecord()
    {
        DigitalChannel d;
        // A state of 2 does not count; the flag stands for a state equal to 1, not for any state
        // other than 0.
        d.states = QByteArray("\x00\x02\x00", 3);
        d.UpdateHasOne();
        QVERIFY(!d.hasOne);
        d.states = QByteArray("\x00\x01", 2);
        d.UpdateHasOne();
        QVERIFY(d.hasOne);

        d.number = 4;
        d.chId = "Trip";
        d.phaseId = "A";
        d.circuit = "L1";
        d.normalState = 1;
        DigitalChannel other;
        other.states = QByteArray(3, '\x01');
        other.hasOne = true;
        d.CopyTo(other);
        QCOMPARE(other.number, 4);
        QCOMPARE(other.chId, QString("Trip"));
        QCOMPARE(other.circuit, QString("L1"));
        QCOMPARE(other.normalState, quint8(1));
        // CopyTo carries the description but empties the target's states, while hasOne is still
        // true afterwards. The flag says nothing about the target's states until UpdateHasOne runs
        // on new ones.
        QVERIFY(other.states.isEmpty());
        QVERIFY(other.hasOne);
    }

    void detachEndsSharing()
    {
        AnalogChannel a = makeAnalog("A", 2, 1, 1, 1, 0, {1, 2});
        // The copy shares its sample storage with the original through Qt's implicit sharing. Once
        // b has its own storage, a is the only owner left, so both report being detached.
        AnalogChannel b(a);
        b.Detach();
        QVERIFY(b.samples.isDetached());
        QVERIFY(a.samples.isDetached());
        DigitalChannel d;
        d.states = "ab";
        DigitalChannel e(d);
        e.Detach();
        QVERIFY(e.states.isDetached());
    }

    // ---- phasor series without storage -----------------------------------
    void zeroSeriesHoldsNoStorage()
    {
        PhasorSeries s;
        s.fillZero(1000000);
        QCOMPARE(s.size(), 1000000);
        QVERIFY(!s.isStored());
        // Code that reads through this pointer has to allow for null even when size() is not 0;
        // at() covers that case and also gives 0 outside the range.
        QVERIFY(s.constData() == nullptr);
        QCOMPARE(s.at(0), 0.0);
        QCOMPARE(s.at(999999), 0.0);
        QCOMPARE(s.at(-1), 0.0);
        QCOMPARE(s.at(1000000), 0.0);

        // The first value written brings storage for the whole series, and the entries not written
        // must still read as 0.
        s.setValue(5, 2.5);
        QVERIFY(s.isStored());
        QCOMPARE(s.at(5), 2.5);
        QCOMPARE(s.at(4), 0.0);
        s.fillZero(10); // back to no storage
        QVERIFY(!s.isStored());
        QCOMPARE(s.at(5), 0.0);
    }

    // The extremes of every run of samples, read from the summary, equal
    // those of the samples themselves: runs within a block, across block
    // boundaries, spanning blocks of the levels above, and up to the end.
    void summaryRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("less than a block") << 20;
        QTest::newRow("exactly one block") << 32;
        QTest::newRow("one level") << 32 * 16 + 7;
        // 16389 samples make 513 blocks, then 33 and 3 entries above, and the last entry of each
        // level covers only a part. The next row has 4096 blocks, 256 and 16, with no part
        // entries.
        QTest::newRow("three levels") << 32 * 16 * 16 * 2 + 5;
        QTest::newRow("four levels, a whole number of blocks") << 32 * 16 * 16 * 16;
    }

    void summaryRange()
    {
        QFETCH(int, count);
        const QVector<qint32> samples = rawCounts(count, quint32(count));
        const SampleSummary summary = SampleSummary::of(samples);
        QVERIFY(summary.describes(samples));
        quint32 state = 5;
        // Returns a bool because QVERIFY leaves the function it stands in; inside the lambda it
        // would not end the test. The range is half open: to itself is not included.
        auto check = [&](int from, int to) {
            qint32 lowest = 0;
            qint32 highest = 0;
            summary.range(from, to, lowest, highest);
            const auto extremes = std::minmax_element(samples.begin() + from, samples.begin() + to);
            return lowest == *extremes.first && highest == *extremes.second;
        };
        // The starts lie on both sides of a block edge at 32 and of an edge one level up at 512,
        // where a wrong rounding would show first.
        for (int from : {0, 1, 31, 32, 33, 511, 512, 513})
            for (int to : {from + 1, from + 31, from + 64, from + 1000, from + 20000, count})
                if (from < count && to > from && to <= count)
                    QVERIFY2(check(from, to), qPrintable(QStringLiteral("%1 .. %2").arg(from).arg(to)));
        for (int trial = 0; trial < 2000; ++trial) {
            state = state * 1664525u + 1013904223u;
            const int from = int(state % quint32(count));
            state = state * 1664525u + 1013904223u;
            // Gives an end from from + 1 to count, so the run is never empty and never reaches
            // past the samples. With count 20 and from 19 the divisor is 1 and the end is 20.
            const int to = from + 1 + int(state % quint32(count - from));
            QVERIFY2(check(from, to), qPrintable(QStringLiteral("%1 .. %2").arg(from).arg(to)));
        }
        double largest = 0;
        for (qint32 v : samples)
            largest = std::max(largest, std::fabs(double(v)));
        QCOMPARE(summary.maxAbs(), largest);
    }

    // A summary takes at most an eighth of the storage of its samples (4
    // bytes each): 8 bytes per block of 32 samples, and per 16 blocks of
    // each level above.
    void summaryBytes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("no samples") << 0 << qint64(0);
        QTest::newRow("one sample") << 1 << qint64(8);
        QTest::newRow("16 blocks: one level") << 512 << qint64(16 * 8);
        // One sample more opens a 17th block, and more than 16 entries need a level above: (17 +
        // 2) * 8 = 152 bytes.
        QTest::newRow("17 blocks: two levels") << 513 << qint64((17 + 2) * 8);
        // 31,250 blocks, then 1,954, 123 and 8.
        QTest::newRow("a million") << 1000000 << qint64((31250 + 1954 + 123 + 8) * 8);
    }

    void summaryBytes()
    {
        QFETCH(int, count);
        QFETCH(qint64, bytes);
        QCOMPARE(SampleSummary::bytesFor(count), bytes);
        QCOMPARE(SampleSummary::of(QVector<qint32>(count, 3)).bytes(), bytes);
        // Small counts cannot meet the bound: one sample takes 4 bytes and its summary 8. At 512
        // it holds, 128 * 8 = 1024 against 2048.
        if (count >= 512)
            QVERIFY(bytes * 8 <= qint64(count) * 4);
    }

    // The summary holds while the samples are as it found them: a write
    // through the vector, a resize or new samples end it, copies of the
    // channel share it, and updateSummary makes it anew.
    void summaryFollowsTheSamples()
    {
        AnalogChannel channel = recording::analog(1, QStringLiteral("U"), QStringLiteral("V"), {5, -7, 3});
        // A new channel has no summary, and MaxAbsRaw must give the right answer without one.
        QVERIFY(!channel.currentSummary());
        QCOMPARE(channel.MaxAbsRaw(), 7.0);
        channel.updateSummary();
        QVERIFY(channel.currentSummary());
        QCOMPARE(channel.MaxAbsRaw(), 7.0);

        AnalogChannel copy = channel;
        AnalogChannel assigned;
        assigned = channel;
        QVERIFY(copy.currentSummary());
        QVERIFY(assigned.currentSummary());

        // The storage is shared with both copies at this point, so the write gives this channel
        // its own. The copies keep -7 and their summary stays current.
        channel.samples[1] = -70;
        QVERIFY(!channel.currentSummary());
        QCOMPARE(channel.MaxAbsRaw(), 70.0);
        QVERIFY(copy.currentSummary());
        QCOMPARE(copy.MaxAbsRaw(), 7.0);
        channel.updateSummary();
        QCOMPARE(channel.MaxAbsRaw(), 70.0);

        copy.samples.append(100);
        QVERIFY(!copy.currentSummary());
        copy.updateSummary();
        QCOMPARE(copy.MaxAbsRaw(), 100.0);
        assigned.samples = QVector<qint32>{1, 2};
        QVERIFY(!assigned.currentSummary());

        // A range copy and a detached record are summarised as they are.
        AnalogChannel range;
        // Copies -7, 3 and 100, both ends included. The target has a summary without a call to
        // updateSummary.
        copy.CopyRange(range, 1, 3);
        QVERIFY(range.currentSummary());
        QCOMPARE(range.MaxAbsRaw(), 100.0);
        copy.Detach();
        QVERIFY(copy.currentSummary());
        QCOMPARE(copy.MaxAbsRaw(), 100.0);
    }

    // A summary built while samples are stored in order equals the one
    // made from them at once, also when stored samples change again.
    void summaryBuiltAlongside()
    {
        QVector<qint32> samples = rawCounts(5000, 9);
        SampleSummary::Builder builder(samples.size());
        // Ends at 3996. The steps of 333 are not multiples of 32, so the builder has to stop and
        // continue in the middle of blocks.
        for (int upTo = 0; upTo <= 4000; upTo += 333)
            builder.advance(samples.constData(), upTo);
        samples[1000] = INT_MIN;
        // Sample 1000 was already taken in, so the builder must go back to it before moving on, or
        // the new lowest value would be missed. It lies inside the block from 992 to 1023, whose
        // earlier samples still count.
        builder.rewind(1000);
        builder.advance(samples.constData(), 4500);
        // The last advance stopped at 4500; finish has to take in the remaining samples, as the
        // checks below run up to 5000.
        const SampleSummary built = builder.finish(samples);
        QVERIFY(built.describes(samples));
        for (int from : {0, 999, 1000, 1001, 4499})
            for (int to : {from + 1, from + 100, 5000}) {
                qint32 a = 0, b = 0;
                built.range(from, to, a, b);
                const auto extremes = std::minmax_element(samples.begin() + from, samples.begin() + to);
                QCOMPARE(a, *extremes.first);
                QCOMPARE(b, *extremes.second);
            }
        // Made for another count, it describes nothing.
        SampleSummary::Builder other(10);
        QVERIFY(!other.finish(samples).describes(samples));
    }

    void seriesWritesStayInside()
    {
        PhasorSeries s;
        s.fillZero(4);
        const double values[] = {1, 2, 3, 4, 5, 6};
        // Only two of the six values fit from index 2 on, and the rest are dropped.
        s.setValues(2, values, 6);
        QCOMPARE(s.toVector(), (QVector<double>{0, 0, 1, 2}));
        // The first three values fall on indexes -3 to -1 and are skipped, so 4 and 5 land on 0
        // and 1. A negative start does not move the values to the front.
        s.setValues(-3, values, 5);
        QCOMPARE(s.toVector(), (QVector<double>{4, 5, 1, 2}));
        s.setValue(4, 9);
        QCOMPARE(s.size(), 4);

        PhasorSeries zero;
        zero.fillZero(4);
        PhasorSeries stored;
        stored.fillZero(4);
        // Asking for writable data gives the series storage while its values stay 0. Equality must
        // look at the values, not at whether they are stored.
        stored.data();
        QVERIFY(zero == stored); // logical content
        stored.setValue(0, 1);
        QVERIFY(zero != stored);
    }
};

// The moc file is included after this line because the Q_OBJECT class is defined in a source file,
// not in a header.
OSCIVANE_TEST_MAIN(TestChannels)
#include "tst_channels.moc"
