// The bad-file corpus (tests/data/corpus): small malformed recordings of our
// own, each opened end to end. Every one ends either in success with the
// stated content or in a clear error; none may crash, hang or give a wrong
// result silently.
//
// Each file set holds (unless its row says otherwise) 2 analog channels of
// the samples 100, -200, 300, -400 and 10, 20, -30, 40, and 2 status
// channels 0, 1, 1, 0 and 1, 0, 0, 1, at 1000 Hz, BINARY, CR LF lines.
#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "TestSupport.h"

#include <memory>

namespace {

QString corpusDir()
{
    return testsupport::dataPath("corpus") + QLatin1Char('/');
}

QString bits(const QBitArray &array)
{
    return testsupport::bitPattern(array);
}

std::unique_ptr<CComtradeFile> openCase(const QString &name, bool *ok)
{
    auto file = std::make_unique<CComtradeFile>();
    *ok = file->Open(corpusDir(), name + ".dat");
    return file;
}

} // namespace

class TestCorpus : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void corpus_data();
    void corpus();
    void floatLimitsAreNumbers();
    void latin1StationName();
    void timeStampedRecording();
    void layout1991();
    void datesWithoutFraction();
    void everyStatusBit();
};

void TestCorpus::init()
{
    CWaveToolEnv::ReloadInstance();
    // The phasor pass runs over every case as well.
    CWaveToolEnv::Instance()->BaseCompute = true;
    testsupport::seam().clear();
}

void TestCorpus::corpus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");     // a failure: part of its message
    QTest::addColumn<int>("dots");          // a success: TotalDots
    QTest::addColumn<QVector<int>>("first"); // samples of analog channel 0
    QTest::addColumn<QString>("valid");     // its validity bits
    QTest::addColumn<QByteArray>("states"); // states of the last status channel

    const QVector<int> a0{100, -200, 300, -400};
    const QByteArray s1("\1\0\0\1", 4);
    QTest::newRow("reference") << "base" << true << "" << 4 << a0 << "1111" << s1;
    // The file ends inside the third record: what it lacks is invalid.
    QTest::newRow("truncated DAT mid-record")
        << "truncated" << true << "" << 4 << QVector<int>{100, -200, 0, 0} << "1100"
        << QByteArray("\1\0\0\0", 4);
    QTest::newRow("extra trailing bytes") << "trailing" << true << "" << 4 << a0 << "1111" << s1;
    QTest::newRow("endsamp twice what the file holds")
        << "endsamp_twice" << true << "" << 8 << QVector<int>{100, -200, 300, -400, 0, 0, 0, 0}
        << "11110000" << QByteArray("\1\0\0\1\0\0\0\0", 8);
    // End sample numbers 2, 4, 4, 4: the repeated ones are segments without
    // samples, not counts of four more samples each.
    QTest::newRow("end samples repeated for unused rate lines")
        << "endsamp_repeated" << true << "" << 4 << a0 << "1111" << s1;
    QTest::newRow("endsamp 2e9 times what the file holds")
        << "endsamp_huge" << false << "Too many samples" << 0 << QVector<int>() << "" << QByteArray();
    // Within what one series can hold, but more than all series may take
    // together (268,000,000 x 18 bytes, 2 x 33,500,000 validity bytes and
    // 2 summaries of 8,933,334 blocks of 8 bytes); only 4 samples are there.
    QTest::newRow("endsamp far beyond the file")
        << "endsamp_far" << false << "4801 MiB of series; a recording takes at most 4096 MiB"
        << 0 << QVector<int>() << "" << QByteArray();
    // nrates 0: four stamps 1 ms apart give one segment of 3 intervals.
    QTest::newRow("nrates 0") << "nrates0" << true << "" << 3 << a0 << "1111" << s1;
    QTest::newRow("status-only") << "status_only" << true << "" << 4 << QVector<int>() << "" << s1;
    QTest::newRow("analog-only") << "analog_only" << true << "" << 4 << a0 << "1111" << QByteArray();
    QTest::newRow("17 status channels")
        << "status17" << true << "" << 4 << a0 << "1111" << QByteArray("\1\0\1\0", 4);
    QTest::newRow("empty skew, float min and max")
        << "float_minmax" << true << "" << 4 << a0 << "1111" << s1;
    QTest::newRow("time stamps without fraction") << "no_fraction" << true << "" << 4 << a0 << "1111"
                                                  << s1;
    QTest::newRow("Latin-1 station name") << "latin1" << true << "" << 4 << a0 << "1111" << s1;
    QTest::newRow("0x1A padding") << "padding_1a" << true << "" << 4 << a0 << "1111" << s1;
    QTest::newRow("LF-only lines") << "lf_only" << true << "" << 4 << a0 << "1111" << s1;
    QTest::newRow("TT not A + D") << "tt_mismatch" << false
                                  << "Config File, Line 2, Channel Count Error" << 0 << QVector<int>()
                                  << "" << QByteArray();
    // 99999 marks a missing value (stored 0, invalid); -99999 is a value.
    QTest::newRow("missing values (99999), empty fields")
        << "missing_values" << true << "" << 4 << QVector<int>{100, 0, 300, -99999} << "1011" << s1;
    // The fixed-rate reader takes the times from the rates.
    QTest::newRow("empty time column") << "empty_time" << true << "" << 4 << a0 << "1111" << s1;
    // Time-stamped without a single stamp: no interval, no segment, nothing
    // to show, as for a recording whose stamps are all equal.
    QTest::newRow("empty time column, time-stamped")
        << "empty_time_stamped" << true << "" << 0 << a0 << "1111" << s1;
    QTest::newRow("1991 layout") << "rev1991" << true << "" << 4 << a0 << "1111" << s1;
    // Without a revision year every ASCII count is a sample.
    QTest::newRow("1991 layout, counts of six digits")
        << "rev1991_counts" << true << "" << 4 << QVector<int>{271000, -130999, 999900, -100000}
        << "1111" << s1;
    QTest::newRow("ASCII file short of lines")
        << "ascii_short" << false << QString::fromUtf8("数据文件 4 行格式不正确") << 0 << QVector<int>()
        << "" << QByteArray();
    QTest::newRow("unknown file type") << "bad_type" << false << "Config File, Line 12, Format Error!"
                                       << 0 << QVector<int>() << "" << QByteArray();
    QTest::newRow("no data file") << "no_dat" << false << "Data File Open Failed" << 0
                                  << QVector<int>() << "" << QByteArray();
}

void TestCorpus::corpus()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(int, dots);
    QFETCH(QVector<int>, first);
    QFETCH(QString, valid);
    QFETCH(QByteArray, states);

    bool opened = false;
    auto file = openCase(name, &opened);
    QCOMPARE(opened, ok);
    if (!ok) {
        QVERIFY2(file->errorText.contains(error), qPrintable(file->errorText));
        QVERIFY(file->analogChannels.isEmpty());
        return;
    }
    QVERIFY(file->errorText.isEmpty());
    QCOMPARE(file->TotalDots(), dots);
    QCOMPARE(file->analogChannels.size(), file->analogCount);
    QCOMPARE(file->digitalChannels.size(), file->digitalCount);
    QCOMPARE(file->fullScales.size(), file->analogCount);
    if (!first.isEmpty()) {
        const AnalogChannel &channel = file->analogChannels.at(0);
        QCOMPARE(channel.samples, first);
        QCOMPARE(bits(channel.valid), valid);
        QCOMPARE(channel.phasorRms.size(), dots);
    } else {
        QCOMPARE(file->analogCount, 0);
    }
    if (!states.isEmpty())
        QCOMPARE(file->digitalChannels.last().states, states);
    else
        QCOMPARE(file->digitalCount, 0);
}

void TestCorpus::floatLimitsAreNumbers()
{
    // min and max written as decimals are numbers: read as 0 they would
    // clamp every positive count to 0.
    bool ok = false;
    auto file = openCase("float_minmax", &ok);
    QVERIFY(ok);
    const AnalogChannel &channel = file->analogChannels.at(0);
    QCOMPARE(channel.skew, 0.0);
    QCOMPARE(channel.minValue, -32767);
    QCOMPARE(channel.maxValue, 32767);
    // Written in exponent form.
    QCOMPARE(file->analogChannels.at(1).minValue, -32767);
    QCOMPARE(file->analogChannels.at(1).maxValue, 32767);
    double value = 0;
    channel.ValueAt(0, 0, &value);
    QCOMPARE(value, 100.0);
}

void TestCorpus::latin1StationName()
{
    // Not UTF-8, so decoded by the codec detection; the ASCII part and the
    // rest of the configuration are read as they are.
    bool ok = false;
    auto file = openCase("latin1", &ok);
    QVERIFY(ok);
    QVERIFY2(file->stationName.startsWith("Station M"), qPrintable(file->stationName));
    QCOMPARE(file->recDevId, 1);
    QCOMPARE(file->revYear, QStringLiteral("1999"));
}

void TestCorpus::timeStampedRecording()
{
    bool ok = false;
    auto file = openCase("nrates0", &ok);
    QVERIFY(ok);
    QVERIFY(file->isTimeStamped);
    QCOMPARE(file->rateCount, 1);
    QCOMPARE(file->sampleRates, QVector<double>{1000});
    QCOMPARE(file->segmentCounts, QVector<qint32>{3});
    QCOMPARE(file->timeStamps, (QVector<qint64>{0, 1000, 2000, 3000}));
    // Time-stamped: no phasors, even with BaseCompute on.
    QVERIFY(!file->analogChannels.at(0).phasorRms.isStored());
}

void TestCorpus::layout1991()
{
    bool ok = false;
    auto file = openCase("rev1991", &ok);
    QVERIFY(ok);
    QVERIFY(file->revYear.isEmpty());
    const AnalogChannel &channel = file->analogChannels.at(0);
    QCOMPARE(channel.primary, 0.0);
    QCOMPARE(channel.secondary, 0.0);
    QCOMPARE(int(channel.psCode), 2);
    // Status lines of three fields: the state lands in phaseId.
    QCOMPARE(file->digitalChannels.at(0).phaseId, QStringLiteral("0"));
    // No time multiplier line.
    QCOMPARE(file->timeMult, 1.0);
}

void TestCorpus::datesWithoutFraction()
{
    bool ok = false;
    auto file = openCase("no_fraction", &ok);
    QVERIFY(ok);
    QCOMPARE(file->startDateTime.time(), QTime(8, 0, 0, 0));
    QCOMPARE(file->firstSampleOffsetMs, 0);
    QCOMPARE(file->display.triggerDot, 0.0);
}

void TestCorpus::everyStatusBit()
{
    // 17 status channels take two status words; channel 16 is bit 0 of the
    // third status byte.
    bool ok = false;
    auto file = openCase("status17", &ok);
    QVERIFY(ok);
    QCOMPARE(file->digitalChannels.size(), 17);
    QCOMPARE(file->digitalChannels.at(15).states, QByteArray("\1\0\0\1", 4));
    QVERIFY(file->digitalChannels.at(16).hasOne);
}

OSCIVANE_TEST_MAIN(TestCorpus)
#include "tst_corpus.moc"
