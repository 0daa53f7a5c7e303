#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "RecordingFixtures.h"

#include <QBitArray>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace fixtures;

namespace {

// Five samples in two segments: 3 at 1000 Hz and 2 at 500 Hz.
void addSecondSegment(CComtradeFile &rec)
{
    rec.rateCount = 2;
    rec.sampleRates = {1000.0, 500.0};
    rec.segmentCounts = {3, 2};
    rec.timeStamps = {0, 1000, 2000, 3000, 5000};
    rec.analogChannels[0].samples << 8 << 9;
    rec.analogChannels[0].valid.resize(5);
    rec.analogChannels[0].valid.fill(true);
    rec.analogChannels[1].samples << -32767 << 1;
    rec.analogChannels[1].valid.resize(5);
    rec.analogChannels[1].valid.setBit(3);
    rec.analogChannels[1].valid.setBit(4);
    rec.digitalChannels[0].states += QByteArray("\1\0", 2);
    rec.digitalChannels[1].states += QByteArray("\0\1", 2);
}

// smallRecording stretched to `count` samples at 1000 Hz, with values that
// follow simple rules, so that every sample read back can be checked against
// them: Ia runs through the whole 16-bit range, every 1000th sample of Ua is
// invalid, K1 changes every third sample and K2 is 1 on every fifth.
qint32 iaSample(int i)
{
    return qint32((qint64(i) * 37) % 65535) - 32767;
}

qint32 uaSample(int i)
{
    return -(i % 30000);
}

bool uaValid(int i)
{
    return i % 1000 != 999;
}

char k1State(int i)
{
    return char((i / 3) % 2);
}

char k2State(int i)
{
    return char(i % 5 == 0);
}

std::unique_ptr<CComtradeFile> largeRecording(int count)
{
    auto rec = smallRecording();
    rec->segmentCounts = {count};
    rec->timeStamps.resize(count);
    AnalogChannel &ia = rec->analogChannels[0];
    AnalogChannel &ua = rec->analogChannels[1];
    ia.samples.resize(count);
    ua.samples.resize(count);
    ia.valid.resize(count);
    ua.valid.resize(count);
    QByteArray &k1 = rec->digitalChannels[0].states;
    QByteArray &k2 = rec->digitalChannels[1].states;
    k1.resize(count);
    k2.resize(count);
    for (int i = 0; i < count; ++i) {
        rec->timeStamps[i] = qint64(i) * 1000;
        ia.samples[i] = iaSample(i);
        ia.valid.setBit(i);
        ua.samples[i] = uaSample(i);
        ua.valid.setBit(i, uaValid(i));
        k1[i] = k1State(i);
        k2[i] = k2State(i);
    }
    return rec;
}

} // namespace

// Recordings written by the writers and read back by the readers of the
// open sequence.
class TestReadBack : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<bool>("twoSegments");
        QTest::addColumn<QStringList>("expected");
        const QString start = "2023-05-07T08:09:10.123";
        const QString trigger = "2023-05-07T08:09:10.223";
        const QString ia = "1|Ia|A|L1|kA|0.01|0|0|-32767|32767|600|1|1";
        const QString ua = "2|Ua|A||kV|0.00123457|0.5|1e-05|-32767|32767|110|0.1|2";
        for (const char *type : {"COMTRADE91-ASCII", "COMTRADE99-ASCII", "COMTRADE91-BINARY",
                                 "COMTRADE99-BINARY"}) {
            const bool ascii = QByteArray(type).endsWith("ASCII");
            const QString rev = QByteArray(type).contains("99") ? "1999" : "";
            const QString head = "S1|5|" + rev + "|50|" + (ascii ? "ASCII" : "BINARY") + "|1";
            // The invalid sample is written as the file type's missing-value
            // marker and comes back as a missing sample: 0, validity cleared.
            // A BINARY file before the 1999 revision has no marker: the
            // sample is written as 0 and reads back as a valid 0.
            const bool marker = ascii || !rev.isEmpty();
            QTest::newRow(type) << type << false
                                << QStringList{head, start, trigger, "3@1000",
                                               ia + "|100,-3,7|111",
                                               ua + "|-200,0,32767|" + (marker ? "101" : "111"),
                                               "1|K1|||0|1,0,1", "7|K2|||1|0,0,1", "0,1000,2000"};
            QTest::newRow(QByteArray(type) + " two segments")
                << type << true
                << QStringList{head, start, trigger, "3@1000,2@500",
                               ia + "|100,-3,7,8,9|11111",
                               ua + "|-200,0,32767,-32767,1|" + (marker ? "10111" : "11111"),
                               "1|K1|||0|1,0,1,1,0", "7|K2|||1|0,0,1,0,1",
                               "0,1000,2000,3000,5000"};
        }
    }

    void roundTrip()
    {
        QFETCH(QString, fileType);
        QFETCH(bool, twoSegments);
        QFETCH(QStringList, expected);
        auto rec = smallRecording();
        if (twoSegments)
            addSecondSegment(*rec);
        QTemporaryDir dir;
        QVERIFY(rec->SaveByKeys({{"path", tempDirPath(dir)}, {"filename", "rec.cfg"},
                                 {"filetype", fileType}}));
        auto back = readBack(rec->cfgPath, rec->datPath);
        QVERIFY(back);
        QCOMPARE(describeRecording(*back), expected);
    }

    void asciiAndBinaryTwinsReadAlike()
    {
        auto rec = smallRecording();
        rec->analogChannels[1].valid.setBit(1);
        QTemporaryDir dir;
        QVERIFY(rec->SaveByKeys({{"path", tempDirPath(dir)}, {"filename", "a"}, {"filetype", "ASCII"}}));
        QVERIFY(rec->SaveByKeys({{"path", tempDirPath(dir)}, {"filename", "b"}, {"filetype", "BINARY"}}));
        auto a = readBack(dir.filePath("a.CFG"), dir.filePath("a.DAT"));
        auto b = readBack(dir.filePath("b.CFG"), dir.filePath("b.DAT"));
        QVERIFY(a && b);
        QStringList fromAscii = describeRecording(*a);
        QStringList fromBinary = describeRecording(*b);
        QCOMPARE(fromAscii.takeFirst(), QString("S1|5||50|ASCII|1"));
        QCOMPARE(fromBinary.takeFirst(), QString("S1|5||50|BINARY|1"));
        QCOMPARE(fromAscii, fromBinary);
        QCOMPARE(fromAscii.at(4), QString("2|Ua|A||kV|0.00123457|0.5|1e-05|-32767|32767|110|0.1|2|"
                                          "-200,0,32767|111"));
    }

    void recorderIdReadsBack_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("number");
        QTest::newRow("text") << "IED123" << 0;
        QTest::newRow("digits and text") << "001(T)" << 0;
        QTest::newRow("key and value") << "FID=R405-V2-Z005003" << 0;
        QTest::newRow("number") << "42" << 42;
    }

    // A recorder's id is text: a saved copy keeps it as the recorder wrote
    // it, and its number, where it has one.
    void recorderIdReadsBack()
    {
        QFETCH(QString, id);
        QFETCH(int, number);
        QTemporaryDir dir;
        QStringList lines = smallConfigLines();
        lines[0] = "S1," + id + ",1999";
        QVERIFY(testsupport::writeFile(dir.filePath("in.CFG"), joinLines(lines).toUtf8()));
        QVERIFY(testsupport::writeFile(dir.filePath("in.DAT"), "1,0,100,-200,1,0\n"
                                                               "2,1000,-3,0,0,0\n"
                                                               "3,2000,7,32767,1,1\n"));
        auto rec = readBack(dir.filePath("in.CFG"), dir.filePath("in.DAT"));
        QVERIFY(rec);
        QCOMPARE(rec->recDevIdText, id);
        QCOMPARE(rec->recDevId, number);
        QVERIFY(rec->SaveAs(tempDirPath(dir), "out"));
        QCOMPARE(readAll(dir.filePath("out.CFG")).split('\n').first(), ("S1," + id + ",1999,").toUtf8());
        auto back = readBack(dir.filePath("out.CFG"), dir.filePath("out.DAT"));
        QVERIFY(back);
        QCOMPARE(back->recDevIdText, id);
        QCOMPARE(back->recDevId, number);
    }

    void stampsKeepTheirUnit_data()
    {
        QTest::addColumn<QString>("rateLines");
        QTest::addColumn<QString>("timeMult");
        QTest::addColumn<QByteArray>("stamps"); // as the data file holds them
        QTest::addColumn<QList<qint64>>("written");
        QTest::newRow("time-stamped, stamps in ns")
            << "0\n0,4" << "0.001" << QByteArray("0,1250000,2500000,3750000")
            << QList<qint64>{0, 1250000, 2500000};
        QTest::newRow("time-stamped, stamps in us")
            << "0\n0,4" << "1" << QByteArray("0,1250,2500,3750") << QList<qint64>{0, 1250, 2500};
        // Fixed rates: the stamps come from the rate, in the file's unit.
        QTest::newRow("fixed rate, stamps in ms")
            << "1\n1000,4" << "1000" << QByteArray("0,1,2,3") << QList<qint64>{0, 1, 2, 3};
    }

    // The stamps of a saved copy count in the unit of the time multiplier
    // it is written with, so that the copy reads back at the same times.
    void stampsKeepTheirUnit()
    {
        QFETCH(QString, rateLines);
        QFETCH(QString, timeMult);
        QFETCH(QByteArray, stamps);
        QFETCH(QList<qint64>, written);
        QTemporaryDir dir;
        QStringList lines = smallConfigLines();
        lines[7] = rateLines;
        lines.removeAt(8);
        lines.last() = timeMult;
        QVERIFY(testsupport::writeFile(dir.filePath("in.CFG"), joinLines(lines).toUtf8()));
        QByteArray dat;
        const QList<QByteArray> stamp = stamps.split(',');
        for (int i = 0; i < stamp.size(); ++i)
            dat += QByteArray::number(i + 1) + ',' + stamp.at(i) + ",1,2,0,1\n";
        QVERIFY(testsupport::writeFile(dir.filePath("in.DAT"), dat));
        CComtradeFile rec;
        QVERIFY2(rec.Open(tempDirPath(dir), "in.DAT"), qPrintable(rec.errorText));
        QVERIFY(rec.SaveAs(tempDirPath(dir), "out"));
        const QList<QByteArray> out = readAll(dir.filePath("out.DAT")).split('\n');
        QCOMPARE(out.size(), written.size() + 1);
        for (int i = 0; i < written.size(); ++i)
            QCOMPARE(out.at(i).split(',').at(1).trimmed().toLongLong(), written.at(i));
        QCOMPARE(readAll(dir.filePath("out.CFG")).trimmed().split('\n').last(), timeMult.toUtf8());
    }

    void datesReadBack_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<int>("dateOption");
        QTest::newRow("2023") << QDateTime(QDate(2023, 5, 7), QTime(8, 9, 10, 123)) << 0;
        QTest::newRow("1975") << QDateTime(QDate(1975, 5, 7), QTime(8, 9, 10, 123)) << 0;
        QTest::newRow("2099") << QDateTime(QDate(2099, 5, 7), QTime(8, 9, 10, 123)) << 0;
        QTest::newRow("day first") << QDateTime(QDate(2023, 5, 7), QTime(8, 9, 10, 123)) << 1;
        QTest::newRow("day first, day above 12") << QDateTime(QDate(2023, 1, 25), QTime(0, 0)) << 1;
    }

    void datesReadBack()
    {
        QFETCH(QDateTime, when);
        QFETCH(int, dateOption);
        const testsupport::ValueScope<int> scope(CWaveToolEnv::Instance()->DateOption, dateOption);
        auto rec = smallRecording();
        rec->startDateTime = when;
        rec->triggerDateTime = when.addMSecs(100);
        QTemporaryDir dir;
        QVERIFY(rec->SaveAs(tempDirPath(dir), "rec"));
        auto back = readBack(rec->cfgPath, rec->datPath);
        QVERIFY(back);
        QCOMPARE(back->startDateTime, when);
        QCOMPARE(back->triggerDateTime, when.addMSecs(100));
    }

    void countsReadBack_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("segments");
        // Without the mend the reader takes the running totals 3, 3 for
        // counts and reads six samples from a file of three.
        QTest::newRow("trailing empty segment") << "trailingEmpty" << "3@1000";
        // Without the mend the counts line would say 7A and fail.
        QTest::newRow("stale count members") << "staleCounts" << "3@1000";
    }

    void countsReadBack()
    {
        QFETCH(QString, variant);
        QFETCH(QString, segments);
        auto rec = smallRecording();
        if (variant == "trailingEmpty") {
            rec->rateCount = 2;
            rec->sampleRates = {1000.0, 500.0};
            rec->segmentCounts = {3, 0};
        } else {
            rec->analogCount = 7;
            rec->digitalCount = 0;
            rec->totalChannels = 99;
        }
        QTemporaryDir dir;
        QVERIFY(rec->SaveAs(tempDirPath(dir), "rec"));
        auto back = readBack(rec->cfgPath, rec->datPath);
        QVERIFY(back);
        const QStringList lines = describeRecording(*back);
        QCOMPARE(lines.at(3), segments);
        QCOMPARE(lines.at(4), QString("1|Ia|A|L1|kA|0.01|0|0|-32767|32767|600|1|1|100,-3,7|111"));
        QCOMPARE(back->analogCount, 2);
        QCOMPARE(back->digitalCount, 2);
    }

    // A data file larger than the writers' 1 MiB output block: written in
    // two blocks and read back sample for sample.
    void largeRecordingReadsBack_data()
    {
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<int>("recordBytes");
        QTest::addColumn<int>("firstOfSecondBlock");
        // ASCII: number 6, ",", stamp 12, two analog ",%6d" of 7 and two
        // status ",d" of 2, line end: 38 bytes. BINARY: number and stamp 8,
        // two analog 2 each, one status word 2: 14 bytes. The first block
        // ends after the record that reaches 1048576 bytes:
        // ceil(1048576 / 38) = 27595 and ceil(1048576 / 14) = 74899 records.
        QTest::newRow("ASCII") << true << 38 << 27595;
        QTest::newRow("BINARY") << false << 14 << 74899;
    }

    void largeRecordingReadsBack()
    {
        QFETCH(bool, ascii);
        QFETCH(int, recordBytes);
        QFETCH(int, firstOfSecondBlock);
        const int count = 80000;
        auto rec = largeRecording(count);
        rec->isAscii = ascii;
        QTemporaryDir dir;
        QVERIFY2(rec->SaveAs(tempDirPath(dir), "big"), qPrintable(rec->errorText));
        const qint64 block = 1 << 20;
        QCOMPARE(QFileInfo(rec->datPath).size(), qint64(count) * recordBytes);
        QVERIFY(qint64(firstOfSecondBlock - 1) * recordBytes < block);
        QVERIFY(qint64(firstOfSecondBlock) * recordBytes >= block);
        QVERIFY(firstOfSecondBlock < count - 1000);

        auto back = readBack(rec->cfgPath, rec->datPath);
        QVERIFY(back);
        QCOMPARE(back->TotalDots(), count);
        const AnalogChannel &ia = back->analogChannels.at(0);
        const AnalogChannel &ua = back->analogChannels.at(1);
        // The first sample of the second block, and the last sample.
        QCOMPARE(ia.samples.at(firstOfSecondBlock), iaSample(firstOfSecondBlock));
        QCOMPARE(ua.samples.at(firstOfSecondBlock), uaSample(firstOfSecondBlock));
        QCOMPARE(back->timeStamps.at(firstOfSecondBlock), qint64(firstOfSecondBlock) * 1000);
        QCOMPARE(ia.samples.at(count - 1), iaSample(count - 1));

        // Every sample; an invalid one reads back as a missing 0.
        QVector<qint32> iaExpected(count), uaExpected(count);
        QBitArray uaValidity(count);
        QByteArray k1Expected(count, 0), k2Expected(count, 0);
        QVector<qint64> stamps(count);
        for (int i = 0; i < count; ++i) {
            iaExpected[i] = iaSample(i);
            uaExpected[i] = uaValid(i) ? uaSample(i) : 0;
            uaValidity.setBit(i, uaValid(i));
            k1Expected[i] = k1State(i);
            k2Expected[i] = k2State(i);
            stamps[i] = qint64(i) * 1000;
        }
        QVERIFY(ia.samples == iaExpected);
        QCOMPARE(ia.valid, QBitArray(count, true));
        QVERIFY(ua.samples == uaExpected);
        QCOMPARE(ua.valid, uaValidity);
        QVERIFY(back->digitalChannels.at(0).states == k1Expected);
        QVERIFY(back->digitalChannels.at(1).states == k2Expected);
        QVERIFY(back->timeStamps == stamps);
    }

    void stampedRecordingReadsBack()
    {
        // A recording rebuilt from the stamps of its data file: 1 at
        // 1000 Hz for the first interval, then 2 at 500 Hz.
        auto rec = smallRecording();
        rec->isTimeStamped = true;
        rec->rateCount = 2;
        rec->sampleRates = {1000.0, 500.0};
        rec->segmentCounts = {1, 1};
        rec->timeStamps = {0, 1000, 3000};
        QTemporaryDir dir;
        QVERIFY(rec->SaveAs(tempDirPath(dir), "rec"));
        auto back = readBack(rec->cfgPath, rec->datPath);
        QVERIFY(back);
        QCOMPARE(back->isTimeStamped, false);
        QCOMPARE(describeRecording(*back).at(3), QString("1@1000,1@500"));
        QCOMPARE(back->analogChannels.at(0).samples, (QVector<qint32>{100, -3}));
    }
};

OSCIVANE_TEST_MAIN(TestReadBack)
#include "tst_readback.moc"
