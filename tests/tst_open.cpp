// Opening a recording: base name, companion search, header file, the
// failures and their messages, what a failed open keeps.
#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "StampedFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

#include <memory>

namespace {

// One analog and one status channel, 4 samples at 1000 Hz, ASCII.
const char *const goodCfg = "North,7,1999\n"
                            "2,1A,1D\n"
                            "1,Ua,A,,kV,0.01,0,0,-32767,32767,110,0.1,P\n"
                            "1,Trip,,,0\n"
                            "50\n"
                            "1\n"
                            "1000,4\n"
                            "04/03/2021,10:00:00.000000\n"
                            "04/03/2021,10:00:00.001000\n"
                            "ASCII\n"
                            "1\n";
// Columns are the sample number, the time in microseconds, the analog value and the status bit.
// The rows are 1000 us apart, which agrees with the rate line of goodCfg.
const char *const goodDat = "1,0,100,0\n2,1000,-200,1\n3,2000,300,1\n4,3000,-50,0\n";

const char *const auxDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                "<DFRConfig>\n"
                                " <Config type=\"T1\" analog=\"1\" binary=\"1\" sample_rate=\"1000\"/>\n"
                                " <Component type=\"Line\" name=\"L1\" bay_no=\"1\"/>\n"
                                "</DFRConfig>\n";

bool write(const QString &dir, const QString &name, const QByteArray &bytes)
{
    return testsupport::writeFile(dir + QLatin1Char('/') + name, bytes);
}

// rec.cfg from goodCfg with the rate lines given (count line first) and an
// ASCII rec.dat of that many samples: one analog channel counting 0..6, one
// status channel at 0.
bool writeRateRecording(const QString &dir, const QByteArray &rateLines, int samples)
{
    QByteArray cfg(goodCfg);
    // The pattern spans the rate count and the rate line with the line feed before them, so
    // nothing else in goodCfg matches. Its last line feed goes too, so rateLines has to end with
    // one, or the first time stamp would be glued to it.
    cfg.replace("\n1\n1000,4\n", "\n" + rateLines);
    QByteArray dat;
    // The time column is 0 in every row, so the stamps that innerLowRateSegmentOfEndSamples
    // expects have to follow from the rates.
    for (int i = 0; i < samples; ++i)
        dat += QByteArray::number(i + 1) + ",0," + QByteArray::number(i % 7) + ",0\n";
    return write(dir, "rec.cfg", cfg) && write(dir, "rec.dat", dat);
}

// A good recording named base, with the configuration and data files under
// the given names.
void writeRecording(const QString &dir, const QString &cfgName, const QString &datName)
{
    // QVERIFY returns from the function it stands in. On a failed write that is this helper: the
    // test is marked as failed, but its body goes on after the call.
    QVERIFY(write(dir, cfgName, goodCfg));
    QVERIFY(write(dir, datName, goodDat));
}

std::unique_ptr<CComtradeFile> newRecording()
{
    return std::make_unique<CComtradeFile>();
}

QString slashed(const QTemporaryDir &dir)
{
    return dir.path() + QLatin1Char('/');
}

} // namespace

class TestOpen : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void companionsWithoutRegardToCase();
    void fileNameWithoutSuffix();
    void baseName_data();
    void baseName();
    void emptyFileName();
    void missingDirectory();
    void subdirectoryIsNoCompanion();
    void headerFile_data();
    void headerFile();
    void headerFileMissing();
    void failedOpenKeepsDisplayState();
    void readerMessageSurvivesReset();
    void failureAlwaysHasMessage_data();
    void failureAlwaysHasMessage();
    void recorderDocumentOfThisRecordingOnly();
    void expansionWhenExtensive();
    void innerLowRateSegmentOfEndSamples();
    void lineCAtItsTimeAfterOpen_data();
    void lineCAtItsTimeAfterOpen();
    void repeatedEndSamples();
    void endSampleFormSettledByTheData_data();
    void endSampleFormSettledByTheData();
    void lineCOnTheNearestSample_data();
    void lineCOnTheNearestSample();
    void jitteringStamps_data();
    void jitteringStamps();
    void sixDigitCountsOfRevision1991_data();
    void sixDigitCountsOfRevision1991();
};

void TestOpen::init()
{
    // Settings live in one shared CWaveToolEnv instance, and the last two tests switch Extensive
    // on there. expansionWhenExtensive needs it off at its start, so no test may inherit the
    // settings of another.
    CWaveToolEnv::ReloadInstance();
    testsupport::seam().clear();
}

// The three files differ in case from each other and from the name passed to Open, and still
// belong together by their base name. baseName follows the argument, while the paths keep the
// spelling found on disk.
void TestOpen::companionsWithoutRegardToCase()
{
    QTemporaryDir dir;
    writeRecording(dir.path(), "REC.CFG", "rec.DAT");
    QVERIFY(write(dir.path(), "Rec.hdr", "first\nsecond\n"));
    // A decoy: taking just any .cfg of the directory, rather than the one with this base name,
    // would lose the station name checked below.
    QVERIFY(write(dir.path(), "other.cfg", "x"));
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    QCOMPARE(file->baseName, QStringLiteral("rec"));
    QCOMPARE(file->dirPath, slashed(dir));
    QCOMPARE(file->cfgPath, dir.path() + "/REC.CFG");
    QCOMPARE(file->datPath, dir.path() + "/rec.DAT");
    QCOMPARE(file->hdrPath, dir.path() + "/Rec.hdr");
    QCOMPARE(file->headerText, QStringLiteral("first\nsecond\n"));
    QCOMPARE(file->stationName, QStringLiteral("North"));
    QCOMPARE(file->analogChannels.size(), 1);
    QCOMPARE(file->analogChannels.at(0).samples, (QVector<qint32>{100, -200, 300, -50}));
    // The length is given because the array starts with a zero byte, where a plain C string would
    // end at once and compare as empty.
    QCOMPARE(file->digitalChannels.at(0).states, QByteArray("\0\1\1\0", 4));
    // Prepared for drawing: full scale, phasor series, trigger sample.
    QCOMPARE(file->fullScales, QVector<double>{300});
    QVERIFY(file->analogChannels.at(0).phasorsDone);
    // The second time stamp of goodCfg is 1 ms after the first, which at 1000 Hz is one sample:
    // index 1.
    QCOMPARE(file->display.triggerDot, 1.0);
}

void TestOpen::fileNameWithoutSuffix()
{
    QTemporaryDir dir;
    writeRecording(dir.path(), "rec.cfg", "REC.dat");
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec"), qPrintable(file->errorText));
    QCOMPARE(file->baseName, QStringLiteral("rec"));
    QCOMPARE(file->datPath, dir.path() + "/REC.dat");
}

// One known suffix is cut off, in upper or lower case, and only at the end: rec.cfg.dat gives
// rec.cfg. An unknown suffix stays part of the name, and .dat stays whole, as cutting it would
// leave an empty name.
void TestOpen::baseName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::newRow(".DAT") << "rec.DAT" << "rec";
    QTest::newRow(".cfg") << "rec.cfg" << "rec";
    QTest::newRow(".Hdr") << "rec.Hdr" << "rec";
    QTest::newRow(".inf") << "rec.inf" << "rec";
    QTest::newRow(".AUX") << "rec.AUX" << "rec";
    QTest::newRow("other suffix") << "rec.txt" << "rec.txt";
    QTest::newRow("no suffix") << "rec" << "rec";
    QTest::newRow("only a suffix") << ".dat" << ".dat";
    QTest::newRow("two suffixes") << "rec.cfg.dat" << "rec.cfg";
}

void TestOpen::baseName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    // A directory that does not exist stops the open right after the base
    // name is derived, which then stays.
    auto file = newRecording();
    QVERIFY(!file->Open("/nonexistent-oscivane-dir/", fileName));
    // This differs from a failure at the configuration file, after which
    // failedOpenKeepsDisplayState finds the base name cleared.
    QCOMPARE(file->baseName, expected);
}

void TestOpen::emptyFileName()
{
    // The directory is not looked at: it does not exist either.
    auto file = newRecording();
    QVERIFY(!file->Open("/nonexistent-oscivane-dir/", QString()));
    QCOMPARE(file->errorText, QStringLiteral("The Filename is Error!"));
}

void TestOpen::missingDirectory()
{
    auto file = newRecording();
    QVERIFY(!file->Open("/nonexistent-oscivane-dir/x/", "rec.dat"));
    QCOMPARE(file->errorText, QStringLiteral("The Path is Error!(/nonexistent-oscivane-dir/x/)"));
    QVERIFY(file->dirPath.isEmpty());
}

// The name rec.HDR fits the header file, so only the distinction between files and directories
// keeps it out. The open still succeeds: the header and .aux companions are optional.
void TestOpen::subdirectoryIsNoCompanion()
{
    QTemporaryDir dir;
    writeRecording(dir.path(), "rec.CFG", "rec.DAT");
    QVERIFY(QDir(dir.path()).mkdir("rec.HDR"));
    QVERIFY(write(dir.path(), "rec.HDR/x.txt", "inside"));
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.DAT"), qPrintable(file->errorText));
    QVERIFY(file->hdrPath.isEmpty());
    QVERIFY(file->headerText.isEmpty());
    QVERIFY(file->auxPath.isEmpty());
}

// Lines may have up to 300 characters; one longer line replaces the whole text with the message.
// Accepted lines each get a line feed, whatever their ending was, so CR LF is reduced and a
// missing last terminator is added.
void TestOpen::headerFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    const QByteArray line300(300, 'x');
    const QByteArray line301(301, 'y');
    QTest::newRow("300 characters accepted")
        << QByteArray("a\n" + line300 + "\nb\n") << QString("a\n" + line300 + "\nb\n");
    QTest::newRow("301 characters: format error")
        << QByteArray("a\n" + line301 + "\nb\n") << QString("The Header File's Format is Error");
    QTest::newRow("empty third line ends it") << QByteArray("one\ntwo\n\nthree\n")
                                              << QString("one\ntwo\n");
    QTest::newRow("CR LF lines") << QByteArray("one\r\ntwo\r\n") << QString("one\ntwo\n");
    QTest::newRow("last line without terminator") << QByteArray("one\ntwo") << QString("one\ntwo\n");
    QTest::newRow("UTF-8 text") << QByteArray("\xe7\x94\xb2\xe7\xba\xbf\n")
                                << QString::fromUtf8("\xe7\x94\xb2\xe7\xba\xbf\n");
    // The same two characters as in the row above. 0xbc cannot start a UTF-8 sequence, so these
    // bytes have to be taken as GBK to match.
    QTest::newRow("GBK text") << QByteArray("\xbc\xd7\xcf\xdf\n")
                              << QString::fromUtf8("\xe7\x94\xb2\xe7\xba\xbf\n");
}

void TestOpen::headerFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(write(dir.path(), "rec.hdr", content));
    auto file = newRecording();
    file->hdrPath = dir.path() + "/rec.hdr";
    // True also for the row with the format error: a bad header is reported through headerText and
    // does not count as a failure.
    QVERIFY(file->ReadHeaderFile());
    QCOMPARE(file->headerText, expected);
}

void TestOpen::headerFileMissing()
{
    auto file = newRecording();
    // Old text has to go even when there is no path to read from, or the header of an earlier
    // recording would remain.
    file->headerText = "old";
    QVERIFY(file->ReadHeaderFile());
    QVERIFY(file->headerText.isEmpty());
    file->hdrPath = "/nonexistent-oscivane-dir/rec.hdr";
    QVERIFY(file->ReadHeaderFile());
    QVERIFY(file->headerText.isEmpty());
}

// A failed open leaves neither the old recording nor parts of a new one: channels, count and base
// name are empty. The display state is outside that reset, so the values set below outlast the
// failure.
void TestOpen::failedOpenKeepsDisplayState()
{
    QTemporaryDir dir;
    writeRecording(dir.path(), "rec.cfg", "rec.dat");
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    file->display.zoomX = 2.0;
    file->display.analogGroup[0] = 5;
    file->display.groupHidden[3] = true;
    file->display.lineCDot = 2;

    QVERIFY(!file->Open(slashed(dir), "missing.dat"));
    QCOMPARE(file->errorText, QStringLiteral("Config Files Open Failed"));
    QVERIFY(file->analogChannels.isEmpty());
    QCOMPARE(file->analogCount, 0);
    QVERIFY(file->baseName.isEmpty());
    QCOMPARE(file->display.zoomX, 2.0);
    QCOMPARE(file->display.analogGroup[0], 5);
    QVERIFY(file->display.groupHidden[3]);
    QCOMPARE(file->display.lineCDot, 2.0);

    // ... and the next open starts from it.
    QVERIFY(file->Open(slashed(dir), "rec.dat"));
    QCOMPARE(file->display.zoomX, 2.0);
    QCOMPARE(file->display.analogGroup[0], 5);
}

void TestOpen::readerMessageSurvivesReset()
{
    QTemporaryDir dir;
    QByteArray cfg(goodCfg);
    cfg.replace("2,1A,1D", "3,1A,1D");
    QVERIFY(write(dir.path(), "rec.cfg", cfg));
    QVERIFY(write(dir.path(), "rec.dat", goodDat));
    auto file = newRecording();
    QVERIFY(!file->Open(slashed(dir), "rec.dat"));
    QCOMPARE(file->errorText, QStringLiteral("Config File, Line 2, Channel Count Error"));
    QVERIFY(file->cfgPath.isEmpty());
}

void TestOpen::failureAlwaysHasMessage_data()
{
    // Failures the readers report without a text; Open names them.
    QTest::addColumn<QByteArray>("cfg");
    QTest::addColumn<QString>("expected");
    const QByteArray good(goodCfg);
    QTest::newRow("ends after the channel lines")
        << good.left(good.indexOf("50\n")) << "Config File, Line 5, Unexpected End of File";
    QTest::newRow("ends in empty lines")
        << QByteArray(good.left(good.indexOf("50\n")) + "\n\n")
        << "Config File, Line 7, Unexpected End of File";
    QTest::newRow("empty file") << QByteArray() << "Config File, Line 1, Unexpected End of File";
    QTest::newRow("station line without a device")
        << QByteArray(good).replace("North,7,1999", "North")
        << "Config File, Line 1, Required Field Missing!";
    QTest::newRow("time-stamp line without a sample count")
        << QByteArray(good).replace("\n1\n1000,4\n", "\n0\n0\n")
        << "Config File, Line 7, Required Field Missing!";
    // The failing line is the last one: its fields decide between the two.
    QTest::newRow("station line without a device, alone")
        << QByteArray("St") << "Config File, Line 1, Required Field Missing!";
    QTest::newRow("station line without a device, then empty lines")
        << QByteArray("St\n\n\n") << "Config File, Line 1, Required Field Missing!";
    QTest::newRow("station line alone") << QByteArray("North,7,1999\n")
                                        << "Config File, Line 2, Unexpected End of File";
    const QByteArray stamped = good.left(good.indexOf("1\n1000,4\n")) + "0\n";
    QTest::newRow("time-stamp line without a sample count, last")
        << QByteArray(stamped + "0") << "Config File, Line 7, Required Field Missing!";
    QTest::newRow("time-stamp line last")
        << QByteArray(stamped + "0,4\n") << "Config File, Line 8, Unexpected End of File";
    // A date without a time has one field, which is not required.
    QTest::newRow("first date line without a time, last")
        << QByteArray(stamped + "0,4\n04/03/2021\n") << "Config File, Line 9, Unexpected End of File";
    QTest::newRow("channel line of one field, last")
        << good.left(good.indexOf("1,Trip")) + "1" << "Config File, Line 5, Unexpected End of File";
    QTest::newRow("more than 10000 segments")
        << QByteArray(good).replace("\n1\n1000,4\n", "\n10001\n1000,4\n")
        << "Config File, Line 6, Rate Count Over Limited(10000)!";
    QTest::newRow("no channels")
        << QByteArray("North,7,1999\n0,0A,0D\n50\n1\n1000,4\n04/03/2021,10:00:00.000000\n"
                      "04/03/2021,10:00:00.001000\nASCII\n1\n")
        << "Config File, No Channels!";
    QTest::newRow("no samples") << QByteArray(good).replace("1000,4", "1000,0")
                                << "Config File, No Samples!";
    QTest::newRow("time-stamped, sample count 0")
        << QByteArray(good).replace("\n1\n1000,4\n", "\n0\n0,0\n") << "Config File, No Samples!";
}

void TestOpen::failureAlwaysHasMessage()
{
    QFETCH(QByteArray, cfg);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(write(dir.path(), "rec.cfg", cfg));
    QVERIFY(write(dir.path(), "rec.dat", goodDat));
    auto file = newRecording();
    QVERIFY(!file->Open(slashed(dir), "rec.dat"));
    QCOMPARE(file->errorText, expected);
}

void TestOpen::recorderDocumentOfThisRecordingOnly()
{
    QTemporaryDir dir;
    writeRecording(dir.path(), "rec.cfg", "rec.dat");
    QVERIFY(write(dir.path(), "rec.aux", auxDocument));
    // A second recording in the same directory without an .aux: rec.aux must be matched by base
    // name, not just by its suffix.
    writeRecording(dir.path(), "plain.cfg", "plain.dat");
    auto file = newRecording();
    QVERIFY(file->Open(slashed(dir), "rec.dat"));
    QCOMPARE(file->dfrConfig.components.size(), 1);
    QCOMPARE(file->dfrConfig.type, QStringLiteral("T1"));
    // Opening it again does not add a second copy of its document ...
    QVERIFY(file->Open(slashed(dir), "rec.dat"));
    QCOMPARE(file->dfrConfig.components.size(), 1);
    // ... and a recording without one has none.
    QVERIFY(file->Open(slashed(dir), "plain.dat"));
    QVERIFY(file->dfrConfig.components.isEmpty());
    QVERIFY(file->dfrConfig.type.isEmpty());
    // Nor does a failed open keep the previous one.
    QVERIFY(file->Open(slashed(dir), "rec.dat"));
    QVERIFY(!file->Open(slashed(dir), "missing.dat"));
    QVERIFY(file->dfrConfig.components.isEmpty());
}

void TestOpen::expansionWhenExtensive()
{
    // 1000 Hz (100 samples) then 50 Hz (10 values): expanded only when the
    // setting asks for it.
    QTemporaryDir dir;
    // The second number of a rate line is the last sample of the segment, so 50,110 covers samples
    // 101 to 110.
    QVERIFY(writeRateRecording(dir.path(), "2\n1000,100\n50,110\n", 110));
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    QCOMPARE(file->sampleRates, (QVector<double>{1000, 50}));
    CWaveToolEnv::Instance()->Extensive = true;
    QVERIFY(file->Open(slashed(dir), "rec.dat"));
    // 50 Hz gives one value per 20 ms cycle, 600 Hz twelve. The 1000 Hz segment keeps its rate.
    QCOMPARE(file->sampleRates, (QVector<double>{1000, 600}));
    QCOMPARE(file->analogChannels.at(0).samples.size(), file->TotalDots());
}

void TestOpen::innerLowRateSegmentOfEndSamples()
{
    // The usual configuration: cumulative end samples 100, 110, 210 for
    // 1000 Hz, 50 Hz (10 values, 200 ms) and 1000 Hz. The 10 values span
    // 200 ms, so 120 samples at 600 Hz.
    QTemporaryDir dir;
    QVERIFY(writeRateRecording(dir.path(), "3\n1000,100\n50,110\n1000,210\n", 210));
    CWaveToolEnv::Instance()->Extensive = true;
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    QCOMPARE(file->sampleRates, (QVector<double>{1000, 600, 1000}));
    // Counts per segment, not the cumulative ends of the file: 210 - 110 = 100 for the last one.
    QCOMPARE(file->segmentCounts, (QVector<qint32>{100, 120, 100}));
    // The first sample after the low-rate part: 100 ms + 200 ms from the
    // first sample, in the stamps and in the cursor times alike.
    QCOMPARE(file->timeStamps.at(220), qint64(300000));
    // Index 220 is 100 + 120, the start of the third segment. timeStamps are in microseconds and
    // DotToTime in milliseconds; taking off firstSampleOffsetMs makes the latter count from the
    // first sample too.
    QCOMPARE(file->DotToTime(220) - file->firstSampleOffsetMs, 300);
}

// Q_OBJECT stands in a .cpp file here, so the moc output has to be included after the class;
// without it the meta-object of TestOpen is undefined at link time.
OSCIVANE_TEST_MAIN(TestOpen)
#include "tst_open.moc"

void TestOpen::lineCAtItsTimeAfterOpen_data()
{
    QTest::addColumn<double>("keptTime"); // NaN: a new recording object
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("dot");
    // goodCfg: samples 1 ms apart from 1 ms before the trigger, so the
    // trigger is sample 1 and sample k lies at k - 1 ms; the recording ends
    // at 3 ms, after its last sample.
    QTest::newRow("new recording object: the trigger") << qQNaN() << 0.0 << 1.0;
    QTest::newRow("kept time") << 2.0 << 2.0 << 3.0;
    QTest::newRow("kept time after the last sample") << 3.0 << 3.0 << 4.0;
    QTest::newRow("kept time beyond the recording") << 500.0 << 0.0 << 1.0;
    QTest::newRow("kept time before the first sample") << -5.0 << 0.0 << 1.0;
}

// An open puts Line B on the first sample and Line C on the sample at its
// time, which a new recording object has at the trigger: line, values and
// times all show the same cursor.
void TestOpen::lineCAtItsTimeAfterOpen()
{
    QFETCH(double, keptTime);
    QFETCH(double, time);
    QFETCH(double, dot);
    QTemporaryDir dir;
    writeRecording(dir.path(), "rec.cfg", "rec.dat");
    auto file = newRecording();
    if (!std::isnan(keptTime)) {
        file->display.lineCTime = keptTime;
        file->display.lineCDot = 0.1;
    }
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    QCOMPARE(file->display.triggerDot, 1.0);
    QCOMPARE(file->display.lineBDot, 0.0);
    QCOMPARE(file->display.lineBTime, -1.0);
    QCOMPARE(file->display.lineCTime, time);
    QCOMPARE(file->display.lineCDot, dot);
    // The main widget prepares the display once more: nothing moves.
    file->PrepareDisplay();
    QCOMPARE(file->display.lineCTime, time);
    QCOMPARE(file->display.lineCDot, dot);
}

// Rate lines whose last two numbers are equal after rising ones read as end
// sample numbers (a recorder repeating its last one) or as counts of equal
// segments; the reading nearer to the records of the data file holds.
void TestOpen::endSampleFormSettledByTheData_data()
{
    QTest::addColumn<bool>("binary");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("cumulative");
    QTest::addColumn<QVector<qint32>>("counts");
    const QVector<qint32> ends{300, 200, 0};
    const QVector<qint32> counts{300, 500, 500};
    QTest::newRow("ASCII, end samples") << false << 500 << true << ends;
    QTest::newRow("ASCII, counts") << false << 1300 << false << counts;
    QTest::newRow("BINARY, end samples") << true << 500 << true << ends;
    QTest::newRow("BINARY, counts") << true << 1300 << false << counts;
    // A recorder that stopped early still lies nearer to the counts.
    QTest::newRow("BINARY, counts, cut short") << true << 1000 << false << counts;
    QTest::newRow("BINARY, end samples, cut short") << true << 450 << true << ends;
    // As near to both: end sample numbers, as the format writes them.
    QTest::newRow("BINARY, halfway") << true << 900 << true << ends;
}

void TestOpen::endSampleFormSettledByTheData()
{
    QFETCH(bool, binary);
    QFETCH(int, records);
    QTemporaryDir dir;
    QVERIFY(writeRateRecording(dir.path(), "3\n1000,300\n1000,500\n1000,500\n", records));
    if (binary) {
        QByteArray cfg(goodCfg);
        cfg.replace("\n1\n1000,4\n", "\n3\n1000,300\n1000,500\n1000,500\n");
        cfg.replace("ASCII", "BINARY");
        // Records of 12 bytes: number, stamp, the analog value, one status word.
        QByteArray dat(records * 12, '\0');
        for (int i = 0; i < records; ++i)
            dat[i * 12 + 8] = char(i % 7);
        QVERIFY(write(dir.path(), "rec.cfg", cfg) && write(dir.path(), "rec.dat", dat));
    }
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    QTEST(file->cumulativeEndSamp, "cumulative");
    QTEST(file->segmentCounts, "counts");
    const QVector<qint32> &samples = file->analogChannels.at(0).samples;
    QCOMPARE(samples.size(), file->TotalDots());
    for (int i = 0; i < std::min(records, samples.size()); ++i)
        QCOMPARE(samples.at(i), i % 7);
}

void TestOpen::lineCOnTheNearestSample_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<double>("keptTime"); // NaN: a new recording object
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("dot");
    // Samples 1 ms apart from 50 ms after the trigger: 50 .. 53 ms.
    const QByteArray late("10:00:00.050000");
    const QByteArray early("10:00:00.000000");
    QTest::newRow("trigger before the first sample") << late << early << qQNaN() << 50.0 << 0.0;
    QTest::newRow("kept time beyond, trigger before")
        << late << early << 500.0 << 50.0 << 0.0;
    // Samples at -1000 .. -997 ms.
    const QByteArray second("10:00:01.000000");
    QTest::newRow("trigger after the last sample") << early << second << qQNaN() << -997.0 << 3.0;
    QTest::newRow("kept time inside, trigger after") << early << second << -998.0 << -998.0 << 2.0;
}

// Where the trigger lies outside the recording, Line C opens on the sample
// nearest to it, the first or the last, at that sample's time.
void TestOpen::lineCOnTheNearestSample()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, trigger);
    QFETCH(double, keptTime);
    QFETCH(double, time);
    QFETCH(double, dot);
    QTemporaryDir dir;
    QByteArray cfg(goodCfg);
    cfg.replace("04/03/2021,10:00:00.000000\n04/03/2021,10:00:00.001000\n",
                "04/03/2021," + start + "\n04/03/2021," + trigger + "\n");
    QVERIFY(write(dir.path(), "rec.cfg", cfg));
    QVERIFY(write(dir.path(), "rec.dat", goodDat));
    auto file = newRecording();
    if (!std::isnan(keptTime))
        file->display.lineCTime = keptTime;
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    QCOMPARE(file->display.lineCTime, time);
    QCOMPARE(file->display.lineCDot, dot);
    QCOMPARE(file->DotToTime(int(dot)), int(time));
    file->PrepareDisplay();
    QCOMPARE(file->display.lineCTime, time);
    QCOMPARE(file->display.lineCDot, dot);
}

void TestOpen::sixDigitCountsOfRevision1991_data()
{
    QTest::addColumn<QByteArray>("station");
    QTest::newRow("no revision year") << QByteArray("Relay,12");
    QTest::newRow("1991") << QByteArray("Relay,12,1991");
}

// A relay of the 1991 revision writes counts of six characters, past
// 99999: every one is a sample, none is missing.
void TestOpen::sixDigitCountsOfRevision1991()
{
    QFETCH(QByteArray, station);
    QTemporaryDir dir;
    const QByteArray cfg = station + "\n"
                                     "2,1A,1D\n"
                                     "1,Ua,A,,kV,0.001,-500,0,0,999900\n"
                                     "1,Trip,0\n"
                                     "50\n"
                                     "1\n"
                                     "1000,4\n"
                                     "04/03/1995,10:00:00.000\n"
                                     "04/03/1995,10:00:00.001\n"
                                     "ASCII\n";
    const QByteArray dat = "1,0,271000,0\n2,1000,130999,1\n3,2000,999900,1\n4,3000,500,0\n";
    QVERIFY(write(dir.path(), "rec.cfg", cfg));
    QVERIFY(write(dir.path(), "rec.dat", dat));
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    const AnalogChannel &ua = file->analogChannels.at(0);
    QCOMPARE(ua.samples, (QVector<qint32>{271000, 130999, 999900, 500}));
    QCOMPARE(ua.valid, QBitArray(4, true));
    // Secondary values: count x 0.001 - 500; the name column shows the same.
    double value = 0.0;
    QVERIFY(ua.ValueAt(0, 2, &value));
    QCOMPARE(value, -229.0);
    QVERIFY(ua.ShowValueAt(2, 2, &value));
    QCOMPARE(value, 499.9);
    QCOMPARE(file->fullScales.at(0), 999900.0);
}

void TestOpen::jitteringStamps_data()
{
    QTest::addColumn<QVector<qint64>>("stamps");
    QTest::addColumn<qint64>("scale");
    QTest::addColumn<QByteArray>("timeMult");
    QTest::addColumn<int>("triggerSample");
    QTest::addColumn<int>("triggerMs"); // after the first sample
    using namespace stampedfixtures;
    // The trigger 3 ms after sample 10354 (345114.351 ms).
    QTest::newRow("30 Hz, 20,700 samples") << thirtyHertzStamps() << qint64(1) << QByteArray("1")
                                           << 10354 << 345117;
    // The trigger 0.001 ms after sample 680 (849.999 ms).
    QTest::newRow("800 Hz, 1,360 samples") << eightHundredHertzStamps() << qint64(1)
                                           << QByteArray("1") << 680 << 850;
    // The same stamps in nanoseconds, with the multiplier that says so.
    QTest::newRow("800 Hz, stamps in ns") << eightHundredHertzStamps() << qint64(1000)
                                          << QByteArray("0.001") << 680 << 850;
}

// Stamps that jitter by a microsecond keep one segment: every sample's time
// stays within 1 ms of its stamp (times the multiplier) less the trigger's
// time, to the last sample, and Line C opens on the sample nearest the
// trigger.
void TestOpen::jitteringStamps()
{
    QFETCH(QVector<qint64>, stamps);
    QFETCH(qint64, scale);
    QFETCH(QByteArray, timeMult);
    QFETCH(int, triggerSample);
    QFETCH(int, triggerMs);
    QTemporaryDir dir;
    QVERIFY(stampedfixtures::writeStampedRecording(dir.path(), "rec", stamps, triggerMs, scale,
                                                   timeMult));
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    QCOMPARE(file->firstSampleOffsetMs, -triggerMs);
    const int samples = stamps.size();
    for (int i = 0; i < std::min(file->TotalDots(), samples); ++i) {
        const double stampMs = double(stamps.at(i)) / 1000.0 - triggerMs;
        if (std::fabs(file->DotToTime(i) - stampMs) > 1.0)
            QFAIL(qPrintable(QString("sample %1 at %2 ms, its stamp at %3 ms")
                                 .arg(i)
                                 .arg(file->DotToTime(i))
                                 .arg(stampMs)));
    }
    QCOMPARE(file->display.lineCDot, double(triggerSample));
    QCOMPARE(file->display.lineCTime, 0.0);
    QCOMPARE(file->display.triggerDot, double(triggerSample));
    QCOMPARE(file->rateCount, 1);
    QCOMPARE(file->TotalDots(), samples - 1);
    // The last sample lies where the segment ends.
    const double lastMs = double(stamps.last()) / 1000.0 - triggerMs;
    QVERIFY(std::fabs(file->SegmentEndTime(0) - lastMs) <= 1.0);
}

// A relay fills its unused rate lines with the last end sample number: ten
// lines for 950 samples at 1000 Hz, the last six equal. They are segments
// without samples: the recording has its 950 samples, 1 ms apart, and
// saves and opens again as it was.
void TestOpen::repeatedEndSamples()
{
    QTemporaryDir dir;
    QVERIFY(writeRateRecording(dir.path(),
                               "10\n1000,200\n1000,400\n1000,600\n1000,800\n1000,950\n"
                               "1000,950\n1000,950\n1000,950\n1000,950\n1000,950\n",
                               950));
    auto file = newRecording();
    QVERIFY2(file->Open(slashed(dir), "rec.dat"), qPrintable(file->errorText));
    QVERIFY(file->cumulativeEndSamp);
    QCOMPARE(file->segmentCounts, (QVector<qint32>{200, 200, 200, 200, 150, 0, 0, 0, 0, 0}));
    QCOMPARE(file->TotalDots(), 950);
    QCOMPARE(file->analogChannels.at(0).samples.size(), 950);
    QCOMPARE(file->analogChannels.at(0).samples.at(949), 949 % 7);
    for (int i = 0; i < 950; ++i)
        QCOMPARE(file->timeStamps.at(i), qint64(i) * 1000);
    // The first sample lies 1 ms before the trigger; the last at 948 ms.
    QCOMPARE(file->DotToTime(949), 948);
    QCOMPARE(file->TimeToDot(948), 949);
    for (int k = 5; k < 10; ++k) {
        QCOMPARE(file->SegmentStartTime(k), 949);
        QCOMPARE(file->SegmentEndX(k), 1900);
    }
    QCOMPARE(file->TotalWidth(), 1900);
    QCOMPARE(file->DotToX(949), 1898);
    QCOMPARE(file->XToDot(1898), 949.0);
    QCOMPARE(file->XToTime(1900), 949.0);
    QCOMPARE(file->TimeToX(949.0), 1900);
    QCOMPARE(file->display.lineCDot, 1.0);

    QTemporaryDir copy;
    QVERIFY2(file->SaveAs(slashed(copy), "rec"), qPrintable(file->errorText));
    auto back = newRecording();
    QVERIFY2(back->Open(slashed(copy), "rec.dat"), qPrintable(back->errorText));
    QCOMPARE(back->TotalDots(), 950);
    QCOMPARE(back->analogChannels.at(0).samples, file->analogChannels.at(0).samples);
    QCOMPARE(back->timeStamps, file->timeStamps);
}
