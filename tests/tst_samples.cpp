/*
 * Opens generated recordings with CComtradeFile and compares the parsed fields with known values.
 * The table in layout_data feeds layout() one recording per row and covers the shape: revision,
 * format, channel counts and samples per segment. The other two tests look inside single
 * recordings, at scaled values and at decoded text. Each test goes through openSample, so every
 * check works on a freshly parsed object.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"

#include <memory>

// The demo's generated sample recordings open and hold what they were made
// with.
namespace {

// Returns an object even when Open fails, so callers can read errorText without a null check; the
// warning puts the reason in the test log. The caller owns the result.
std::unique_ptr<CComtradeFile> openSample(const QString &device, const QString &name)
{
    auto file = std::make_unique<CComtradeFile>();
    // Adjacent literals are joined at compile time, so OSCIVANE_SAMPLES_DIR must be a string
    // literal, not a variable.
    const QString dir = QStringLiteral(OSCIVANE_SAMPLES_DIR "/") + device + QLatin1Char('/');
    if (!file->Open(dir, name))
        qWarning("%s: %s", qPrintable(name), qPrintable(file->errorText));
    return file;
}

} // namespace

class TestSamples : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("revYear");
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<int>("analogs");
        QTest::addColumn<int>("statuses");
        QTest::addColumn<QVector<qint32>>("counts");
        QTest::newRow("1999 binary fault") << "DFR01" << "fault_ag_1999.dat" << "1999" << false
                                           << false << 7 << 5 << QVector<qint32>({1200});
        // An empty revYear is the expected result for this recording, not a skipped check.
        QTest::newRow("1991 ascii") << "DFR02" << "feeder_1991.dat" << "" << true << false << 4
                                    << 2 << QVector<qint32>({360});
        // One count per segment, in file order: 400 + 100 + 200 = 700 samples in all.
        QTest::newRow("multi-rate") << "DFR03" << "multirate_1999.dat" << "1999" << true << false
                                    << 2 << 1 << QVector<qint32>({400, 100, 200});
        // 200 steps of 1 ms, then 399 of 0.25 ms between the 600 samples.
        QTest::newRow("time-stamped") << "DFR03" << "stamped_1999.dat" << "1999" << true << true
                                      << 2 << 1 << QVector<qint32>({200, 399});
        QTest::newRow("gbk binary") << "DFR04" << "chengdong_bc.dat" << "1999" << false << false
                                    << 6 << 3 << QVector<qint32>({720});
    }

    void layout()
    {
        QFETCH(QString, device);
        QFETCH(QString, name);
        QFETCH(QString, revYear);
        QFETCH(bool, ascii);
        QFETCH(bool, stamped);
        QFETCH(int, analogs);
        QFETCH(int, statuses);
        QFETCH(QVector<qint32>, counts);
        const std::unique_ptr<CComtradeFile> file = openSample(device, name);
        QVERIFY(file->errorText.isEmpty());
        QCOMPARE(file->revYear, revYear);
        QCOMPARE(file->isAscii, ascii);
        QCOMPARE(file->isTimeStamped, stamped);
        QCOMPARE(file->analogChannels.size(), analogs);
        QCOMPARE(file->digitalChannels.size(), statuses);
        QCOMPARE(file->segmentCounts, counts);
    }

    void faultValues()
    {
        const std::unique_ptr<CComtradeFile> file = openSample("DFR01", "fault_ag_1999.dat");
        QCOMPARE(file->stationName, QString("220kV Eastfield"));
        QCOMPARE(file->sampleRates, QVector<double>({2400.0}));
        QCOMPARE(file->triggerDateTime, QDateTime(QDate(2024, 6, 6), QTime(14, 32, 7, 480)));
        // Index 6 is the last of the seven analog channels that layout() expects here.
        QCOMPARE(file->analogChannels.at(6).chId, QString("3I0"));
        // 48 samples per cycle, the first at a zero crossing of Ua: sample 12
        // is its peak, 57.7 V * sqrt(2) = 81.6001 V at 0.01 V per count.
        QCOMPARE(file->analogChannels.at(0).samples.at(12), 8160);
        // The breaker opens 60 ms after the trigger (sample 240 + 144).
        const QByteArray &breaker = file->digitalChannels.at(0).states;
        // At 2400 samples per second 60 ms is 144 samples, so the change falls at 384. Indexes 380
        // and 390 lie on either side of it.
        QCOMPARE(int(breaker.at(0)), 1);
        QCOMPARE(int(breaker.at(380)), 1);
        QCOMPARE(int(breaker.at(390)), 0);
    }

    void gbkCompanions()
    {
        const std::unique_ptr<CComtradeFile> file = openSample("DFR04", "chengdong_bc.dat");
        // QString decodes these literals as UTF-8, so this source must stay saved in UTF-8 for the
        // comparisons to hold.
        QCOMPARE(file->stationName, QString("220kV城东站"));
        QCOMPARE(file->analogChannels.at(0).chId, QString("I母A相电压"));
        QCOMPARE(file->digitalChannels.at(1).chId, QString("甲线保护跳闸"));
        // The line break straight after the text also makes a leftover carriage return fail.
        QVERIFY(file->headerText.startsWith(QString("录波器: 城东站故障录波器 12号\n")));
        QCOMPARE(file->headerText.count('\n'), 4);
        QCOMPARE(file->dfrConfig.type, QString("DEMO-12"));
        QCOMPARE(file->dfrConfig.components.size(), 2);
        QCOMPARE(file->dfrConfig.components.at(0).name, QString("甲线"));
    }
};

OSCIVANE_TEST_MAIN(TestSamples)
#include "tst_samples.moc"
