// Low-rate segment expansion, its phase table, the per-cycle RMS and phase
// estimate and the vector splices.
#include "CComtradeFile.h"
#include "RecordingBuilder.h"
#include "SegmentExpansion.h"
#include "TestSupport.h"

#include <cmath>
#include <limits>

using recording::Segment;

Q_DECLARE_METATYPE(recording::Segment)

class TestExpansion : public QObject
{
    Q_OBJECT

private slots:
    void insertVector_data();
    void insertVector();
    void removeVector_data();
    void removeVector();
    void insertVectorIntoItself();

    void rmsAndPhaseOfSine();
    void constantSignalWritesNoPhase();

    void innerSegment();
    void innerSegmentPhaseDrift();
    void lastSegment();
    void firstSegmentStartsAtPhaseZero();
    void segmentsLeftAlone_data();
    void segmentsLeftAlone();
    void amplitudePastLastSample();
    void phaseTable();
    void phaseTableSkipsEmptySegments();
    void phaseTableKeepsToItsSize();
    void secondCallChangesNothing();
    void segmentsWithoutSamplesChangeNothing_data();
    void segmentsWithoutSamplesChangeNothing();
};

void TestExpansion::insertVector_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QVector<qint32>>("expected");
    // Target 1 2 3, insert 8 9.
    QTest::newRow("negative: front") << -1 << QVector<qint32>{8, 9, 1, 2, 3};
    QTest::newRow("after first") << 0 << QVector<qint32>{1, 8, 9, 2, 3};
    QTest::newRow("after second") << 1 << QVector<qint32>{1, 2, 8, 9, 3};
    QTest::newRow("size - 1: end") << 2 << QVector<qint32>{1, 2, 3, 8, 9};
    QTest::newRow("beyond: end") << 7 << QVector<qint32>{1, 2, 3, 8, 9};
}

void TestExpansion::insertVector()
{
    QFETCH(int, position);
    QFETCH(QVector<qint32>, expected);
    QVector<qint32> target{1, 2, 3};
    QVERIFY(InsertVector(target, QVector<qint32>{8, 9}, position));
    QCOMPARE(target, expected);

    QVector<qint64> stamps{1, 2, 3};
    QVERIFY(InsertVector(stamps, QVector<qint64>{8, 9}, position));
    QCOMPARE(stamps.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(stamps.at(i), qint64(expected.at(i)));
}

void TestExpansion::removeVector_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<qint32>>("expected");
    // Target 1 2 3 4 5.
    QTest::newRow("inner run") << 1 << 2 << QVector<qint32>{1, 4, 5};
    QTest::newRow("last index") << 4 << 1 << QVector<qint32>{1, 2, 3, 4};
    QTest::newRow("run past the end cuts") << 3 << 9 << QVector<qint32>{1, 2, 3};
    QTest::newRow("count 0") << 1 << 0 << QVector<qint32>{1, 2, 3, 4, 5};
    QTest::newRow("negative count") << 1 << -2 << QVector<qint32>{1, 2, 3, 4, 5};
    QTest::newRow("negative position") << -1 << 2 << QVector<qint32>{1, 2, 3, 4, 5};
    QTest::newRow("position = size") << 5 << 1 << QVector<qint32>{1, 2, 3, 4, 5};
}

void TestExpansion::removeVector()
{
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QVector<qint32>, expected);
    QVector<qint32> target{1, 2, 3, 4, 5};
    QVERIFY(RemoveVector(target, position, count));
    QCOMPARE(target, expected);
}

void TestExpansion::insertVectorIntoItself()
{
    QVector<qint32> target{1, 2, 3};
    InsertVector(target, target, 0);
    QCOMPARE(target, (QVector<qint32>{1, 1, 2, 3, 2, 3}));
}

void TestExpansion::rmsAndPhaseOfSine()
{
    // 100 sin(18 k deg) at 1000 Hz: N = 20, RMS 100 / sqrt 2, and the phase
    // is the sine's own angle, 18 degrees further at every sample.
    const int count = 60;
    QVector<double> values(count);
    for (int k = 0; k < count; ++k)
        values[k] = 100 * std::sin((18.0 * k + 9.0) * M_PI / 180);
    QVector<double> rms(count, -1.0);
    QVector<double> phase(count, -1.0);
    CalcRmsAndPhase(values.constData(), count, 1000, rms.data(), phase.data());
    for (int i = 0; i < count; ++i) {
        QVERIFY2(std::fabs(rms.at(i) - 70.7107) < 1e-3, qPrintable(QString::number(i)));
        // Between samples the crossing is interpolated linearly; with the
        // sine 9 degrees off the samples the crossing lies half-way, where
        // the interpolation is exact.
        const double expected = std::fmod(18.0 * i + 9.0, 360.0);
        QVERIFY2(std::fabs(phase.at(i) - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2").arg(i).arg(phase.at(i))));
    }
}

void TestExpansion::constantSignalWritesNoPhase()
{
    const QVector<double> values(40, 5.0);
    QVector<double> rms(40, -1.0);
    QVector<double> phase(40, -1.0);
    CalcRmsAndPhase(values.constData(), 40, 1000, rms.data(), phase.data());
    QCOMPARE(rms.at(20), 5.0);
    QCOMPARE(rms.at(0), 5.0);
    QCOMPARE(phase, QVector<double>(40, -1.0));

    // N of 0 (a rate below 50 Hz) writes nothing.
    CalcRmsAndPhase(values.constData(), 40, 49, rms.data(), phase.data());
    QCOMPARE(phase, QVector<double>(40, -1.0));
}

// 1000 Hz (200 samples), 50 Hz (100 stored values), 1000 Hz (200 samples).
// Channel 0 holds round(100 sin(18 k deg)) in the first segment and the
// values 1000 + k in the second; status channel 0 holds 0, 1, 0, ... there.
static std::unique_ptr<CComtradeFile> threeSegments(double thirdPhaseDeg)
{
    auto file = recording::make({{1000, 200}, {50, 100}, {1000, 200}}, 1, 1);
    recording::put(*file, 0, 0, recording::sine(200, 100, 20));
    QVector<qint32> low(100);
    for (int k = 0; k < 100; ++k)
        low[k] = 1000 + k;
    recording::put(*file, 0, 200, low);
    recording::put(*file, 0, 300, recording::sine(200, 100, 20, thirdPhaseDeg));
    for (int k = 0; k < 100; ++k)
        file->digitalChannels[0].states[200 + k] = char(k % 2);
    return file;
}

void TestExpansion::innerSegment()
{
    auto file = threeSegments(0.0);
    const QVector<qint32> third = file->analogChannels.at(0).samples.mid(300);
    const QByteArray thirdStates = file->digitalChannels.at(0).states.mid(300);
    QVERIFY(file->ExpandLowRateSegments());

    QCOMPARE(file->segmentCounts, (QVector<qint32>{200, 1200, 200}));
    QCOMPARE(file->sampleRates, (QVector<double>{1000, 600, 1000}));
    QCOMPARE(file->rateCount, 3);
    QCOMPARE(file->timeStamps.size(), 1600);
    // 1e6 / 600 us apart, truncated: 1666 or 1667.
    QCOMPARE(file->timeStamps.at(200), qint64(200000));
    QCOMPARE(file->timeStamps.at(201), qint64(201666));
    QCOMPARE(file->timeStamps.at(202), qint64(203333));
    QCOMPARE(file->timeStamps.at(203), qint64(205000));
    QCOMPARE(file->timeStamps.at(1400), qint64(2200000));

    const AnalogChannel &channel = file->analogChannels.at(0);
    QCOMPARE(channel.samples.size(), 1600);
    QCOMPARE(channel.valid.size(), 1600);
    QCOMPARE(channel.valid.count(true), 1600);
    QCOMPARE(channel.samples.mid(1400), third);
    QCOMPARE(channel.samples.mid(0, 200), recording::sine(200, 100, 20));

    // Phase at sample 199 is 342 (a falling crossing 9 samples back), the
    // end phase 342 + 18 = 360. The third segment starts at phase 0, so the
    // step is (0 - 360 + 360) / 100 = 0 and sample j is
    // (1000 + j / 12) * sin((360 + 30 j) mod 360).
    QCOMPARE(channel.samples.at(200 + 0), 0);
    QCOMPARE(channel.samples.at(200 + 3), 1000);
    QCOMPARE(channel.samples.at(200 + 9), -1000);
    QCOMPARE(channel.samples.at(200 + 1), 500);
    QCOMPARE(channel.samples.at(200 + 12 * 5 + 3), 1005);
    QCOMPARE(channel.samples.at(200 + 12 * 99 + 9), -1099);

    const QByteArray &states = file->digitalChannels.at(0).states;
    QCOMPARE(states.size(), 1600);
    QCOMPARE(states.mid(200, 36), QByteArray(12, '\0') + QByteArray(12, '\1') + QByteArray(12, '\0'));
    QCOMPARE(states.mid(1400), thirdStates);
}

void TestExpansion::innerSegmentPhaseDrift()
{
    // The third segment now starts at phase 90 (a rising crossing 5 samples
    // before sample 20): step = (90 - 360 + 360) / 100 = 0.9 per cycle. In
    // cycle 5 the phase is 364.5, so sample 12 * 5 + 3 has the angle
    // int(364.5 + 1890) mod 360 = 94 and the value int(1005 sin 94 deg) = 1002.
    auto file = threeSegments(90.0);
    file->ExpandLowRateSegments();
    const AnalogChannel &channel = file->analogChannels.at(0);
    QCOMPARE(channel.samples.at(200 + 63), 1002);
    // Cycle 0 has no step yet: int(360 + 90) mod 360 = 90 at j = 3.
    QCOMPARE(channel.samples.at(200 + 3), 1000);
}

void TestExpansion::lastSegment()
{
    // A last 50 Hz segment of 10 values spans 9 cycles (180 ms): 12 * 9 + 1.
    auto file = recording::make({{1000, 100}, {50, 10}}, 1, 1);
    file->ExpandLowRateSegments();
    QCOMPARE(file->segmentCounts, (QVector<qint32>{100, 109}));
    QCOMPARE(file->sampleRates.at(1), 600.0);
    QCOMPARE(file->timeStamps.size(), 209);
    QCOMPARE(file->analogChannels.at(0).samples.size(), 209);
    QCOMPARE(file->digitalChannels.at(0).states.size(), 209);
}

void TestExpansion::firstSegmentStartsAtPhaseZero()
{
    // 5 values at 50 Hz, then 1000 Hz: the span up to the next segment's
    // first sample is 100 ms, 60 samples, sample j = A(j / 12) sin(30 j).
    auto file = recording::make({{50, 5}, {1000, 100}}, 1);
    recording::put(*file, 0, 0, {100, 200, 300, 400, 500});
    recording::put(*file, 0, 5, recording::sine(100, 100, 20, 90.0));
    file->ExpandLowRateSegments();
    QCOMPARE(file->segmentCounts, (QVector<qint32>{60, 100}));
    QCOMPARE(file->timeStamps.at(0), qint64(0));
    QCOMPARE(file->timeStamps.at(60), qint64(100000));
    const QVector<qint32> &samples = file->analogChannels.at(0).samples;
    QCOMPARE(samples.at(0), 0);
    QCOMPARE(samples.at(3), 100);
    QCOMPARE(samples.at(9), -100);
    QCOMPARE(samples.at(15), 200);
    QCOMPARE(samples.at(12 * 4 + 9), -500);
}

void TestExpansion::segmentsLeftAlone_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("backwardStamps");
    // Above 50 Hz, although its whole part is 50.
    QTest::newRow("50.5 Hz") << 50.5 << 10 << false;
    // No samples: the original made it a 600 Hz segment of 0 samples.
    QTest::newRow("50 Hz, no samples") << 50.0 << 0 << false;
    QTest::newRow("rate 0") << 0.0 << 10 << false;
    QTest::newRow("negative rate") << -50.0 << 10 << false;
    QTest::newRow("NaN rate") << std::numeric_limits<double>::quiet_NaN() << 10 << false;
    // The span to the next segment is negative: no samples would come out.
    QTest::newRow("stamps run backwards") << 50.0 << 10 << true;
    // 10 values spanning 10 minutes: 360000 samples, more than 600 per value.
    QTest::newRow("stamps far apart") << 50.0 << 10 << false;
}

void TestExpansion::segmentsLeftAlone()
{
    QFETCH(double, rate);
    QFETCH(int, count);
    QFETCH(bool, backwardStamps);
    auto file = recording::make({{1000, 50}, {rate, count}, {1000, 50}}, 2, 1);
    recording::put(*file, 0, 0, recording::sine(100 + count, 100, 20));
    if (backwardStamps) {
        for (int i = 60; i < file->timeStamps.size(); ++i)
            file->timeStamps[i] = 1000;
    }
    if (QTest::currentDataTag() == QLatin1String("stamps far apart")) {
        for (int i = 60; i < file->timeStamps.size(); ++i)
            file->timeStamps[i] += 600000000;
    }
    const QVector<qint64> stamps = file->timeStamps;
    const QVector<qint32> samples = file->analogChannels.at(0).samples;
    file->ExpandLowRateSegments();
    QCOMPARE(file->segmentCounts, (QVector<qint32>{50, count, 50}));
    QCOMPARE(file->sampleRates.at(1) == rate || (std::isnan(rate) && std::isnan(file->sampleRates.at(1))),
             true);
    QCOMPARE(file->timeStamps, stamps);
    QCOMPARE(file->analogChannels.at(0).samples, samples);
}

void TestExpansion::amplitudePastLastSample()
{
    // A last segment at 20 Hz: 5 values spanning 200 ms become 121 samples
    // over 11 cycles; cycles 5 to 10 lie past the channel's last sample and
    // take it (1004). The first segment ends at phase 360 as above, so
    // sample j is A sin(30 j mod 360).
    auto file = recording::make({{1000, 100}, {20, 5}}, 1);
    recording::put(*file, 0, 0, recording::sine(100, 100, 20));
    recording::put(*file, 0, 100, {1000, 1001, 1002, 1003, 1004});
    file->ExpandLowRateSegments();
    QCOMPARE(file->segmentCounts, (QVector<qint32>{100, 121}));
    const QVector<qint32> &samples = file->analogChannels.at(0).samples;
    QCOMPARE(samples.size(), 221);
    QCOMPARE(samples.at(100 + 12 * 4 + 3), 1004);
    QCOMPARE(samples.at(100 + 12 * 8 + 3), 1004);
    QCOMPARE(samples.at(100 + 12 * 10 + 0), 0);
}

void TestExpansion::phaseTable()
{
    // 1000 Hz sine, 50.5 Hz, 1000 Hz cosine: entries only for the two
    // 1000 Hz segments; the 50.5 Hz one (whole part 50) keeps the table's
    // own values.
    auto file = recording::make({{1000, 100}, {50.5, 10}, {1000, 100}}, 1);
    recording::put(*file, 0, 0, recording::sine(100, 100, 20));
    recording::put(*file, 0, 110, recording::sine(100, 100, 20, 90.0));
    QVector<double> table(3 * 1 * 2 + 10, -1.0);
    file->SegmentPhases(table.data(), table.size());
    // Segment 0: phase 0 at sample 20 (a zero sample), end 342 + 18.
    QCOMPARE(table.at(0), 0.0);
    QCOMPARE(table.at(1), 360.0);
    QCOMPARE(table.at(2), -1.0);
    QCOMPARE(table.at(3), -1.0);
    // Segment 2: 90 at its start; 90 + 18 * 99 = 1872 = 72 mod 360 at its
    // end, plus 18.
    QCOMPARE(table.at(4), 90.0);
    QCOMPARE(table.at(5), 90.0);
}

void TestExpansion::phaseTableSkipsEmptySegments()
{
    // A 1000 Hz segment without samples has no first or last sample.
    auto file = recording::make({{1000, 100}, {1000, 0}, {1000, 100}}, 1);
    recording::put(*file, 0, 0, recording::sine(200, 100, 20));
    QVector<double> table(3 * 2 + 10, -1.0);
    file->SegmentPhases(table.data(), table.size());
    QCOMPARE(table.at(2), -1.0);
    QCOMPARE(table.at(3), -1.0);
    QCOMPARE(table.at(4), 0.0);
}

void TestExpansion::phaseTableKeepsToItsSize()
{
    // A table too short for every entry is filled as far as it reaches;
    // channel lists shorter than analogCount are no reason to read on.
    auto file = recording::make({{1000, 100}, {1000, 100}}, 2);
    file->analogCount = 3;
    QVector<double> table(4, -1.0);
    file->SegmentPhases(table.data(), table.size());
    QCOMPARE(table.at(0), 0.0);
    QCOMPARE(table.at(1), 18.0);
    QCOMPARE(table.at(2), 0.0);
    QCOMPARE(table.at(3), 18.0);
}

void TestExpansion::secondCallChangesNothing()
{
    auto file = threeSegments(0.0);
    file->ExpandLowRateSegments();
    const QVector<qint32> samples = file->analogChannels.at(0).samples;
    const QVector<qint64> stamps = file->timeStamps;
    file->ExpandLowRateSegments();
    QCOMPARE(file->analogChannels.at(0).samples, samples);
    QCOMPARE(file->timeStamps, stamps);
    QCOMPARE(file->segmentCounts, (QVector<qint32>{200, 1200, 200}));
}

void TestExpansion::segmentsWithoutSamplesChangeNothing_data()
{
    QTest::addColumn<QVector<Segment>>("withEmpty");
    QTest::addColumn<QVector<Segment>>("without");
    // A 1000 Hz sine ending at phase 360, 10 values at 50 Hz, a 1000 Hz sine
    // starting at 90: the low-rate part drifts from one to the other and,
    // as the last part, spans 9 cycles and one sample.
    const Segment high{1000, 100};
    const Segment low{50, 10};
    QTest::newRow("before the low-rate part")
        << QVector<Segment>{high, {1000, 0}, {50, 0}, low, high} << QVector<Segment>{high, low, high};
    QTest::newRow("after the low-rate part")
        << QVector<Segment>{high, low, {1000, 0}, {1000, 0}, high} << QVector<Segment>{high, low, high};
    QTest::newRow("after the last low-rate part")
        << QVector<Segment>{high, low, {50, 0}, {1000, 0}} << QVector<Segment>{high, low};
    QTest::newRow("before the first low-rate part")
        << QVector<Segment>{{1000, 0}, low, high} << QVector<Segment>{low, high};
}

// Segments of no samples (rate lines a recorder repeats) take no time: the
// expansion gives the same samples as without them.
void TestExpansion::segmentsWithoutSamplesChangeNothing()
{
    QFETCH(QVector<Segment>, withEmpty);
    QFETCH(QVector<Segment>, without);
    const auto fill = [](CComtradeFile &file, const QVector<Segment> &segments) {
        int first = 0;
        int highSegments = 0;
        for (const Segment &segment : segments) {
            if (segment.rate > 50.0 && segment.count > 0) {
                recording::put(file, 0, first,
                               recording::sine(segment.count, 100, 20, highSegments++ ? 90.0 : 0.0));
            } else {
                for (int k = 0; k < segment.count; ++k)
                    file.analogChannels[0].samples[first + k] = 1000 + k;
            }
            first += segment.count;
        }
    };
    auto a = recording::make(withEmpty, 1, 1);
    auto b = recording::make(without, 1, 1);
    fill(*a, withEmpty);
    fill(*b, without);
    a->ExpandLowRateSegments();
    b->ExpandLowRateSegments();
    QCOMPARE(a->analogChannels.at(0).samples, b->analogChannels.at(0).samples);
    QCOMPARE(a->analogChannels.at(0).valid, b->analogChannels.at(0).valid);
    QCOMPARE(a->digitalChannels.at(0).states, b->digitalChannels.at(0).states);
    QCOMPARE(a->timeStamps, b->timeStamps);
    QCOMPARE(a->TotalDots(), b->TotalDots());
    QVector<qint32> nonEmpty;
    for (qint32 count : a->segmentCounts) {
        if (count > 0)
            nonEmpty << count;
    }
    QCOMPARE(nonEmpty, b->segmentCounts);
}

OSCIVANE_TEST_MAIN(TestExpansion)
#include "tst_expansion.moc"
