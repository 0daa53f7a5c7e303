// Display preparation: full scales, drawing scales, status-pane mode,
// trigger sample, name column width, line frequency and the fundamental
// phasors of every analog channel.
#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "RecordingBuilder.h"
#include "TestSupport.h"

#include <cmath>
#include <limits>

using recording::Segment;

namespace {

// The difference of two angles in degrees, folded into [0, 180].
double angleDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace

class TestPrepare : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void sharedFullScales_data();
    void sharedFullScales();
    void drawingScale();
    void statusPaneMode_data();
    void statusPaneMode();
    void triggerSample();
    void nameColumnWidth();
    void lineFrequency_data();
    void lineFrequency();
    void channelProperties();

    void phasorsOffAreZeroWithoutStorage();
    void phasorsOfPureSine_data();
    void phasorsOfPureSine();
    void phasorsStartAtTheirSegment();
    void phasorsComputedOnce();
    void phasorsNotForTimeStamped();
    void phasorsStayWithinSamples();
    void phasorsSkipNegativeSegments();
    void phasorsSkipInsaneRates_data();
    void phasorsSkipInsaneRates();
    void phasorMessageOncePerPreparation();
};

void TestPrepare::init()
{
    CWaveToolEnv::ReloadInstance();
    testsupport::seam().clear();
}

void TestPrepare::sharedFullScales_data()
{
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QVector<int>>("peaks");
    QTest::addColumn<QVector<double>>("expected");
    QTest::newRow("kV and A classes, W of none")
        << QStringList{"kV", "kV", "A", "A", "W"} << QVector<int>{100, 300, 20, 50, 7}
        << QVector<double>{300, 300, 50, 50, 7};
    QTest::newRow("kVA is voltage, Hz is none")
        << QStringList{"kVA", "V", "Hz"} << QVector<int>{10, 40, 99} << QVector<double>{40, 40, 99};
    QTest::newRow("classes never share")
        << QStringList{"kA", "Var", ""} << QVector<int>{500, 3, 8} << QVector<double>{500, 3, 8};
}

void TestPrepare::sharedFullScales()
{
    QFETCH(QStringList, units);
    QFETCH(QVector<int>, peaks);
    QFETCH(QVector<double>, expected);
    auto file = recording::make({{1000, 3}}, units.size());
    for (int c = 0; c < units.size(); ++c) {
        file->analogChannels[c].unit = units.at(c);
        // The peak as a negative sample: the full scale is the largest
        // absolute count.
        recording::put(*file, c, 0, {1, -peaks.at(c), peaks.at(c) / 2});
    }
    file->PrepareDisplay();
    QCOMPARE(file->fullScales, expected);
}

void TestPrepare::drawingScale()
{
    auto file = recording::make({{1000, 3}}, 2);
    recording::put(*file, 0, 0, {0, 300, -10});
    file->analogChannels[1].unit = "Hz"; // of no class: its own full scale, 0
    file->display.analogScale[1] = 7.5;
    file->display.analogBaseScale[1] = 2.5;
    file->PrepareDisplay();
    // Band height 60 * 45 / 300.
    QCOMPARE(file->display.analogScale[0], 9.0);
    QCOMPARE(file->display.analogBaseScale[0], 9.0);
    // All samples 0: the slot keeps what it had.
    QCOMPARE(file->display.analogScale[1], 7.5);
    QCOMPARE(file->display.analogBaseScale[1], 2.5);
}

void TestPrepare::statusPaneMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("someOne");
    QTest::addColumn<int>("expected");
    QTest::newRow("1, none ever 1: hidden") << 1 << false << 2;
    QTest::newRow("1, one channel becomes 1") << 1 << true << 1;
    QTest::newRow("0 ends as 2") << 0 << true << 2;
    QTest::newRow("2 stays 2") << 2 << true << 2;
}

void TestPrepare::statusPaneMode()
{
    QFETCH(int, mode);
    QFETCH(bool, someOne);
    QFETCH(int, expected);
    auto file = recording::make({{1000, 4}}, 1, 3);
    file->digitalChannels[1].states[2] = 2; // not 1: does not count
    if (someOne)
        file->digitalChannels[2].states[3] = 1;
    file->display.digitalMode = quint8(mode);
    file->PrepareDisplay();
    QCOMPARE(int(file->display.digitalMode), expected);
    QCOMPARE(file->digitalChannels.at(1).hasOne, false);
    QCOMPARE(file->digitalChannels.at(2).hasOne, someOne);
}

void TestPrepare::triggerSample()
{
    // First sample 100 ms before the trigger at 1000 Hz: the trigger is
    // sample int(0.5 + 100 / 1) = 100.
    auto file = recording::make({{1000, 1000}}, 1);
    file->startDateTime = QDateTime(QDate(2021, 3, 4), QTime(10, 0, 0, 0));
    file->triggerDateTime = QDateTime(QDate(2021, 3, 4), QTime(10, 0, 0, 100));
    file->PrepareDisplay();
    QCOMPARE(file->firstSampleOffsetMs, -100);
    QCOMPARE(file->display.triggerDot, 100.0);
}

void TestPrepare::nameColumnWidth()
{
    auto file = recording::make({{1000, 4}}, 1);
    CWaveToolEnv::Instance()->LeftMargin = 250;
    file->PrepareDisplay();
    QCOMPARE(file->display.nameColumnWidth, 250);
    // Taken as it is: only the record's constructor turns 0 into 300.
    CWaveToolEnv::Instance()->LeftMargin = 0;
    file->PrepareDisplay();
    QCOMPARE(file->display.nameColumnWidth, 0);
}

void TestPrepare::lineFrequency_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("expected");
    QTest::newRow("-1") << -1.0 << 50.0;
    QTest::newRow("0") << 0.0 << 50.0;
    QTest::newRow("60 stays") << 60.0 << 60.0;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 50.0;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 50.0;
}

void TestPrepare::lineFrequency()
{
    QFETCH(double, given);
    QFETCH(double, expected);
    auto file = recording::make({{1000, 4}}, 1);
    file->lineFreq = given;
    file->PrepareDisplay();
    QCOMPARE(file->lineFreq, expected);
}

void TestPrepare::channelProperties()
{
    auto file = recording::make({{1000, 4}}, 3);
    file->analogChannels[0].chId = "Ia";
    file->analogChannels[1].chId = "Ubc";
    file->analogChannels[2].chId = "3U0";
    file->PrepareDisplay();
    QCOMPARE(file->analogChannels.at(0).phaseCode, 1);
    QCOMPARE(file->analogChannels.at(1).phaseCode, 2);
    QCOMPARE(file->analogChannels.at(2).phaseCode, 0);
}

void TestPrepare::phasorsOffAreZeroWithoutStorage()
{
    auto file = recording::make({{1000, 300}, {500, 200}}, 2);
    recording::put(*file, 0, 0, recording::sine(500, 100, 20));
    file->PrepareDisplay();
    for (const AnalogChannel &channel : file->analogChannels) {
        QVERIFY(channel.phasorsDone);
        for (const PhasorSeries *series : {&channel.phasorRe, &channel.phasorIm,
                                           &channel.phasorRms, &channel.phasorAngle}) {
            QCOMPARE(series->size(), 500);
            QCOMPARE(series->at(250), 0.0);
            // "All zero" holds no storage: 32 bytes per sample and channel
            // would multiply a large recording's memory.
            QVERIFY(!series->isStored());
        }
    }
}

void TestPrepare::phasorsOfPureSine_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("perCycle");
    QTest::addColumn<double>("tolerance");
    // 0, 100, 0, -100: exact in integer counts.
    QTest::newRow("200 Hz, N 4") << 200 << 4 << 1e-9;
    // Rounded to integer counts the RMS is off by at most 0.04.
    QTest::newRow("1000 Hz, N 20") << 1000 << 20 << 0.05;
}

void TestPrepare::phasorsOfPureSine()
{
    QFETCH(int, rate);
    QFETCH(int, perCycle);
    QFETCH(double, tolerance);
    CWaveToolEnv::Instance()->BaseCompute = true;
    const int count = 10 * perCycle;
    auto file = recording::make({{double(rate), count}}, 1);
    recording::put(*file, 0, 0, recording::sine(count, 100, perCycle));
    file->PrepareDisplay();
    const AnalogChannel &channel = file->analogChannels.at(0);
    QVERIFY(channel.phasorRms.isStored());
    const double step = 360.0 / perCycle;
    for (int i = 0; i < count; ++i) {
        const QString at = QString::number(i);
        // RMS of amplitude 100.
        QVERIFY2(std::fabs(channel.phasorRms.at(i) - 70.7107) < tolerance + 1e-4, qPrintable(at));
        // The phase of the window's first sample, i - N: 360 / N further at
        // every sample (the first cycle copies the next one).
        const double expected = step * (i < perCycle ? i + perCycle : i);
        QVERIFY2(angleDistance(channel.phasorAngle.at(i), expected) < 1e-6, qPrintable(at));
        const double angle = expected * M_PI / 180;
        QVERIFY2(std::fabs(channel.phasorRe.at(i) - 70.7107 * std::cos(angle)) < tolerance + 1e-4,
                 qPrintable(at));
        QVERIFY2(std::fabs(channel.phasorIm.at(i) - 70.7107 * std::sin(angle)) < tolerance + 1e-4,
                 qPrintable(at));
    }
}

void TestPrepare::phasorsStartAtTheirSegment()
{
    // Segments of 10 and 2000 samples: the first is too short and keeps
    // zeros; the second is analysed from sample 10 on, its own first cycle
    // copied from the next.
    CWaveToolEnv::Instance()->BaseCompute = true;
    auto file = recording::make({{1000, 10}, {1000, 2000}}, 1);
    recording::put(*file, 0, 0, QVector<qint32>(10, 5000));
    recording::put(*file, 0, 10, recording::sine(2000, 100, 20));
    file->PrepareDisplay();
    const AnalogChannel &channel = file->analogChannels.at(0);
    QCOMPARE(channel.phasorRms.size(), 2010);
    QCOMPARE(channel.phasorRms.at(9), 0.0);
    QCOMPARE(channel.phasorAngle.at(9), 0.0);
    for (int i : {10, 29, 30, 1000, 2009})
        QVERIFY2(std::fabs(channel.phasorRms.at(i) - 70.71) < 0.05, qPrintable(QString::number(i)));
    // Position 10 + k has the angle of local sample k.
    QVERIFY(angleDistance(channel.phasorAngle.at(10 + 25), 18.0 * 25) < 1e-6);
}

void TestPrepare::phasorsComputedOnce()
{
    CWaveToolEnv::Instance()->BaseCompute = true;
    auto file = recording::make({{1000, 200}}, 1);
    recording::put(*file, 0, 0, recording::sine(200, 100, 20));
    file->PrepareDisplay();
    const QVector<double> rms = file->analogChannels.at(0).phasorRms.toVector();
    recording::put(*file, 0, 0, recording::sine(200, 300, 20));
    file->PrepareDisplay();
    // Scales follow the new samples; the phasors are not computed again.
    QCOMPARE(file->fullScales.at(0), 300.0);
    QCOMPARE(file->analogChannels.at(0).phasorRms.toVector(), rms);
}

void TestPrepare::phasorsNotForTimeStamped()
{
    CWaveToolEnv::Instance()->BaseCompute = true;
    auto file = recording::make({{1000, 200}}, 1);
    recording::put(*file, 0, 0, recording::sine(200, 100, 20));
    file->isTimeStamped = true;
    file->PrepareDisplay();
    QCOMPARE(file->analogChannels.at(0).phasorRms.size(), 200);
    QVERIFY(!file->analogChannels.at(0).phasorRms.isStored());
}

void TestPrepare::phasorsStayWithinSamples()
{
    // The segments claim 2000 samples, the channel holds 1000 (and the
    // second channel none): only the samples held are read or written.
    CWaveToolEnv::Instance()->BaseCompute = true;
    auto file = recording::make({{1000, 2000}}, 2);
    file->analogChannels[0].samples = recording::sine(1000, 100, 20);
    file->analogChannels[1].samples.clear();
    file->PrepareDisplay();
    const AnalogChannel &channel = file->analogChannels.at(0);
    QCOMPARE(channel.phasorRms.size(), 2000);
    QVERIFY(std::fabs(channel.phasorRms.at(999) - 70.71) < 0.05);
    QCOMPARE(channel.phasorRms.at(1000), 0.0);
    QCOMPARE(channel.phasorRms.at(1999), 0.0);
    QVERIFY(!file->analogChannels.at(1).phasorRms.isStored());
}

void TestPrepare::phasorsSkipNegativeSegments()
{
    // A segment count below 0 holds no samples and moves nothing: the next
    // segment starts at sample 0 and reaches its last sample.
    CWaveToolEnv::Instance()->BaseCompute = true;
    auto file = recording::make({{1000, -5}, {1000, 100}}, 1);
    recording::put(*file, 0, 0, recording::sine(100, 100, 20));
    file->PrepareDisplay();
    const AnalogChannel &channel = file->analogChannels.at(0);
    QCOMPARE(channel.phasorRms.size(), 100);
    QVERIFY(std::fabs(channel.phasorRms.at(99) - 70.71) < 0.05);
    QVERIFY(std::fabs(channel.phasorRms.at(0) - 70.71) < 0.05);
}

void TestPrepare::phasorsSkipInsaneRates_data()
{
    QTest::addColumn<double>("rate");
    QTest::newRow("negative") << -1000.0;
    QTest::newRow("huge") << 1e12;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
}

void TestPrepare::phasorsSkipInsaneRates()
{
    QFETCH(double, rate);
    CWaveToolEnv::Instance()->BaseCompute = true;
    auto file = recording::make({{rate, 500}}, 1);
    recording::put(*file, 0, 0, recording::sine(500, 100, 20));
    file->PrepareDisplay();
    const AnalogChannel &channel = file->analogChannels.at(0);
    QVERIFY(channel.phasorsDone);
    QCOMPARE(channel.phasorRms.size(), 500);
    QVERIFY(!channel.phasorRms.isStored());
    QCOMPARE(testsupport::seam().count("information"), 0);
}

void TestPrepare::phasorMessageOncePerPreparation()
{
    // 20 Hz holds less than half a sample per 50 Hz cycle: the analyzer
    // refuses it for every channel of both segments, and one box says so.
    CWaveToolEnv::Instance()->BaseCompute = true;
    auto file = recording::make({{20, 100}, {10, 100}}, 3);
    file->PrepareDisplay();
    testsupport::ScriptedSeam &seam = testsupport::seam();
    QCOMPARE(seam.count("information"), 1);
    QCOMPARE(seam.calls.at(0).title, QStringLiteral("Info"));
    QCOMPARE(seam.calls.at(0).text, QStringLiteral("Smapling Data Reading Error"));
    QVERIFY(seam.calls.at(0).stayOnTop);

    // Once per preparation: the next recording reports it again.
    auto next = recording::make({{20, 100}}, 2);
    next->PrepareDisplay();
    QCOMPARE(seam.count("information"), 2);
}

OSCIVANE_TEST_MAIN(TestPrepare)
#include "tst_prepare.moc"
