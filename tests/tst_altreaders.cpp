/*
 * Feeds small hand-made files and buffers to the readers for bare records, which hold only 16-bit
 * values and status words without sample numbers or times, and to the functions that open such
 * files together with their configuration. What the bytes lack comes from elsewhere: channel
 * counts, rates and sample counts from a configuration read beforehand, the start time from the
 * file name or the clock. configured() stands in for that first step, so the data readers can be
 * tested alone. Failures are checked by the exact errorText. Some tests change flags in the shared
 * CWaveToolEnv, which must not leak into the next test.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "RecordingFileTools.h"
#include "RecordingFixtures.h"

#include <QDir>
#include <QFileInfo>

using namespace fixtures;

namespace {

// Puts the low byte first. Negative numbers come out in two's complement, so -12 becomes F4 FF,
// and 0x8000 can be given as a positive int.
QByteArray little16(int v)
{
    QByteArray bytes(2, 0);
    bytes[0] = char(v & 0xFF);
    bytes[1] = char((v >> 8) & 0xFF);
    return bytes;
}

// A bare record: the values, then the status bytes as given.
QByteArray bareRecord(const QVector<int> &values, const QByteArray &statusBytes)
{
    // Nothing is padded here, so the caller has to give the status bytes in whole 16-bit words:
    // two bytes for 1 to 16 channels, four for 17.
    QByteArray record;
    for (int v : values)
        record += little16(v);
    return record + statusBytes;
}

// A recording with the given channel counts and one segment of samples at
// 1000 Hz, as if its configuration had been read.
std::unique_ptr<CComtradeFile> configured(int analogCount, int digitalCount, int samples)
{
    auto rec = std::make_unique<CComtradeFile>();
    // Only a sign that a configuration has been read: the readers refuse to work while this path
    // is empty. The file itself is not written.
    rec->cfgPath = QStringLiteral("read.CFG");
    rec->rateCount = 1;
    rec->sampleRates = {1000.0};
    rec->segmentCounts = {samples};
    for (int i = 0; i < analogCount; ++i)
        rec->analogChannels.append(analog(i + 1, QString("A%1").arg(i + 1), "V", {}));
    for (int i = 0; i < digitalCount; ++i)
        rec->digitalChannels.append(digital(i + 1, QString("D%1").arg(i + 1), {}));
    // The counts are fields of their own and do not follow from the lists, so they are set to
    // match. A test that changes one side only, as bareFailures does, makes the two disagree on
    // purpose.
    rec->analogCount = analogCount;
    rec->digitalCount = digitalCount;
    rec->totalChannels = analogCount + digitalCount;
    return rec;
}

// Gives one character for each sample in order, 1 for valid and 0 for invalid, so a failed
// comparison shows which sample differs.
QString validBits(const AnalogChannel &ch)
{
    return testsupport::bitPattern(ch.valid);
}

} // namespace

// Qt Test pairs each test with the slot of the same name ending in _data and runs it once per row.
// Tests that need files make their own temporary directory, so they do not depend on each other's
// files.
class TestAltReaders : public QObject
{
    Q_OBJECT

private slots:
    void readConfigFileAtSamePathReadsNothing()
    {
        auto rec = configured(1, 0, 3);
        rec->stationName = "kept";
        // This is the path configured() has already set, and the test writes no such file. Success
        // with the station name unchanged shows that the call returned without reading.
        QVERIFY(rec->ReadConfigFileAt("read.CFG"));
        QCOMPARE(rec->stationName, QString("kept"));
        QCOMPARE(rec->analogChannels.size(), 1);
    }

    void writeConfigFileAtSetsThePath()
    {
        auto rec = smallRecording();
        QTemporaryDir dir;
        // The path passed in becomes the recording's own, and the next lines use it to read the
        // file back.
        QVERIFY(rec->WriteConfigFileAt(dir.filePath("at.CFG")));
        QCOMPARE(rec->cfgPath, dir.filePath("at.CFG"));
        QCOMPARE(QString::fromUtf8(readAll(rec->cfgPath)), joinLines(smallConfigLines()));
    }

    void bareRecords()
    {
        // A = 2, S = 17: 4 bytes of values and 2 words of status, 8 in all.
        auto rec = configured(2, 17, 2);
        QTemporaryDir dir;
        rec->datPath = dir.filePath("bare");
        // The values are signed 16-bit numbers: 0x8000 reads as -32768, 0xFFFF as -1 and 0x1234 as
        // 4660. In the first record the status bytes 05 00 01 00 set channels 0, 2 and 16, counted
        // from 0.
        QVERIFY(testsupport::writeFile(
            rec->datPath, bareRecord({0x8000, 0xFFFF}, QByteArray::fromHex("05000100"))
                              + bareRecord({0x1234, 7}, QByteArray::fromHex("0080ff00"))));
        QVERIFY(rec->ReadBareDataFile());
        QCOMPARE(rec->analogChannels.at(0).samples, (QVector<qint32>{-32768, 4660}));
        QCOMPARE(rec->analogChannels.at(1).samples, (QVector<qint32>{-1, 7}));
        // No invalid marker in a bare file.
        QCOMPARE(validBits(rec->analogChannels.at(0)), QString("11"));
        // Gathers the 17 states of each record into one string, so that one comparison covers all
        // channels and shows a shifted bit at once.
        QByteArray first;
        QByteArray second;
        for (const DigitalChannel &ch : rec->digitalChannels) {
            first += char('0' + ch.states.at(0));
            second += char('0' + ch.states.at(1));
        }
        // Status channel 16 is bit 0 of the third status byte.
        QCOMPARE(first, QByteArray("10100000000000001"));
        // 0x80 in the second byte is channel 15 and bit 0 of the third byte is channel 16. The
        // other bits of FF lie past the 17 channels and must have no effect.
        QCOMPARE(second, QByteArray("00000000000000011"));
        // The file has no times, so they follow from the rate: 1000 Hz puts samples 1000
        // microseconds apart.
        QCOMPARE(rec->timeStamps, (QVector<qint64>{0, 1000}));
        // Reading alone leaves the full scale at 10 whatever the samples are. openWithLabels,
        // which also prepares the display, expects it to come from the samples.
        QCOMPARE(rec->fullScales, (QVector<double>{10.0, 10.0}));
    }

    void shortBareFile()
    {
        auto rec = configured(1, 1, 3);
        QTemporaryDir dir;
        rec->datPath = dir.filePath("bare");
        // One record and half of the next (4 bytes each).
        QVERIFY(testsupport::writeFile(rec->datPath, bareRecord({5}, QByteArray::fromHex("0100"))
                                                         + little16(9)));
        QVERIFY(rec->ReadBareDataFile());
        // What the file does not hold reads as 0 and invalid, not as a
        // repeated record.
        QCOMPARE(rec->analogChannels.at(0).samples, (QVector<qint32>{5, 0, 0}));
        QCOMPARE(validBits(rec->analogChannels.at(0)), QString("100"));
        // The length is given because the literal contains zero bytes; without it the array would
        // end at the first one.
        QCOMPARE(rec->digitalChannels.at(0).states, QByteArray("\1\0\0", 3));
    }

    void bareFailures_data()
    {
        // The variant names the one thing bareFailures changes in a recording that would otherwise
        // read.
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("message");
        QTest::newRow("no samples") << "noSamples" << "Config File, No Samples!";
        QTest::newRow("no channels") << "noChannels" << "Config File, No Channels!";
        // The test appends the path, which differs from run to run; the message has no separator
        // before it.
        QTest::newRow("missing file") << "missing" << "Data File Open Failed";
        // Sizing these would exhaust memory for samples the file lacks.
        QTest::newRow("more samples than a recording holds")
            << "tooMany" << "Too many samples: the configuration gives 2000000000, a recording "
                            "holds at most 268435447";
        // The 32-bit values alone would take 20000000 x 64 x 4 bytes, about 4883 MiB, which is
        // already over the limit. The count of 20000000 is well below the limit on samples, so
        // only the budget can refuse it.
        QTest::newRow("beyond the series budget")
            << "budget" << "Too many samples: the configuration gives 20000000 samples of 64 "
                           "channels, 5514 MiB of series; a recording takes at most 4096 MiB";
    }

    void bareFailures()
    {
        QFETCH(QString, variant);
        QFETCH(QString, message);
        auto rec = configured(1, 0, 3);
        QTemporaryDir dir;
        rec->datPath = dir.filePath("bare");
        // One value for three samples is not an error in itself, as shortBareFile shows, so each
        // failure comes from its variant.
        QVERIFY(testsupport::writeFile(rec->datPath, little16(1)));
        if (variant == "noSamples") {
            rec->segmentCounts = {0};
        } else if (variant == "noChannels") {
            // The channel list keeps its entry; the reader is expected to go by the count.
            rec->analogCount = 0;
        } else if (variant == "missing") {
            rec->datPath = dir.filePath("none");
            message += rec->datPath;
        } else if (variant == "tooMany") {
            rec->segmentCounts = {2000000000};
        } else if (variant == "budget") {
            // A file far short of its configuration reads; one that asks for
            // more than all series may take is refused before sizing.
            const QString path = rec->datPath;
            // This replaces the whole recording, so the data path has to be carried over. Without
            // it the open failure would hide the refusal being tested.
            rec = configured(64, 0, 20000000);
            rec->datPath = path;
        }
        QVERIFY(!rec->ReadBareDataFile());
        QCOMPARE(rec->errorText, message);
    }

    void bareStamps_data()
    {
        QTest::addColumn<bool>("endStamp");
        QTest::addColumn<QVector<qint32>>("counts");
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<QVector<qint64>>("stamps");
        const QVector<qint32> counts{3, 2};
        const QVector<double> rates{1000.0, 500.0};
        // Both settings agree up to the first sample of the second segment, at 3000. The step
        // after it is still the 1000 microseconds of the first segment here.
        QTest::newRow("end stamps: previous period")
            << true << counts << rates << QVector<qint64>{0, 1000, 2000, 3000, 4000};
        // Here the step after 3000 is the 2000 microseconds of the second segment's 500 Hz, so the
        // last stamp is 5000 instead of 4000.
        QTest::newRow("no end stamps: current period")
            << false << counts << rates << QVector<qint64>{0, 1000, 2000, 3000, 5000};
        // 1200.7 Hz gives a period of about 833 microseconds, and the last step from 1666 to 2499
        // uses it again although the second segment runs at 600 Hz.
        QTest::newRow("exact rate for the gap only")
            << true << QVector<qint32>{2, 2} << QVector<double>{1200.7, 600.0}
            << QVector<qint64>{0, 833, 1666, 2499};
        // The last step is now a period of 600 Hz, about 1667 microseconds, from 1666 to 3333.
        QTest::newRow("whole rate for the gap")
            << false << QVector<qint32>{2, 2} << QVector<double>{1200.7, 600.0}
            << QVector<qint64>{0, 833, 1666, 3333};
    }

    void bareStamps()
    {
        QFETCH(bool, endStamp);
        QFETCH(QVector<qint32>, counts);
        QFETCH(QVector<double>, rates);
        QFETCH(QVector<qint64>, stamps);
        // IsEndStamp belongs to the shared environment, so a value left behind would change the
        // stamps in other tests.
        const testsupport::ValueScope<bool> scope(CWaveToolEnv::Instance()->IsEndStamp, endStamp);
        auto rec = configured(1, 0, 0);
        rec->rateCount = counts.size();
        rec->segmentCounts = counts;
        rec->sampleRates = rates;
        QTemporaryDir dir;
        rec->datPath = dir.filePath("bare");
        // Only the stamps matter, so the values are all 0. One analog channel and no status
        // channels make a record of 2 bytes, and the file holds exactly one record for each
        // expected stamp.
        QVERIFY(testsupport::writeFile(rec->datPath, QByteArray(2 * stamps.size(), 0)));
        QVERIFY(rec->ReadBareDataFile());
        QCOMPARE(rec->timeStamps, stamps);
    }

    void startTimeFromFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("seconds");
        // The file name is a number of seconds, from which 28800, eight hours, is taken:
        // 1700000000 gives 1699971200.
        QTest::newRow("seconds") << "1700000000" << qint64(1700000000 - 28800);
        QTest::newRow("exactly eight hours") << "28800" << qint64(0);
        // 0 - 28800 in unsigned 32-bit arithmetic.
        QTest::newRow("suffix reads as 0") << "rec.dat" << qint64(4294967296LL - 28800);
        // 100 - 28800 is -28700, which wraps to 4294967296 - 28700 instead of giving a time before
        // 1970.
        QTest::newRow("below eight hours wraps") << "100" << qint64(4294967296LL - 28700);
        // 4294967296 is one more than 32 unsigned bits hold. It reads as 0, as a name without a
        // number does, and then wraps.
        QTest::newRow("beyond 32 bits reads as 0") << "4294967296" << qint64(4294967296LL - 28800);
    }

    void startTimeFromFileName()
    {
        QFETCH(QString, name);
        QFETCH(qint64, seconds);
        auto rec = configured(1, 0, 2);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(testsupport::writeFile(path, little16(1) + little16(2)));
        QVERIFY(rec->OpenBareDataFile(path));
        QCOMPARE(rec->startDateTime.toSecsSinceEpoch(), seconds);
        // A bare file says nothing of a trigger, so the trigger is set to the start.
        QCOMPARE(rec->triggerDateTime, rec->startDateTime);
        QCOMPARE(rec->datPath, path);
        QCOMPARE(rec->analogChannels.at(0).samples, (QVector<qint32>{1, 2}));
    }

    void openBareDataFileFailures()
    {
        auto rec = configured(1, 0, 2);
        // With no configuration path the call has to stop before it looks at the data file. The
        // same missing file gives the other message further down, once a configuration is present.
        rec->cfgPath.clear();
        QVERIFY(!rec->OpenBareDataFile("/nonexistent/1"));
        QCOMPARE(rec->errorText, QString("No configuration has been read for the data file"));

        rec = configured(1, 0, 2);
        QVERIFY(!rec->OpenBareDataFile("/nonexistent/1"));
        QCOMPARE(rec->errorText, QString("Data File Open Failed/nonexistent/1"));
        // A failed open resets the recording.
        QVERIFY(rec->analogChannels.isEmpty());
        QVERIFY(rec->cfgPath.isEmpty());
    }

    void openBareDataFileExpandsLowRates()
    {
        // The flag is shared by all tests, so it is saved here and put back below.
        const bool previous = CWaveToolEnv::Instance()->Extensive;
        CWaveToolEnv::Instance()->Extensive = true;
        auto rec = configured(1, 0, 3);
        rec->sampleRates = {50.0};
        QTemporaryDir dir;
        const QString path = dir.filePath("1700000000");
        QVERIFY(testsupport::writeFile(path, little16(100) + little16(100) + little16(100)));
        // The result is kept and checked only after the flag is back, because a failing QVERIFY
        // returns from the test at once and would leave Extensive switched on.
        const bool opened = rec->OpenBareDataFile(path);
        CWaveToolEnv::Instance()->Extensive = previous;
        QVERIFY(opened);
        // A last segment of 3 values at 50 Hz becomes 12 * 2 + 1 samples at 600 Hz.
        QCOMPARE(rec->sampleRates, QVector<double>{600.0});
        QCOMPARE(rec->segmentCounts, QVector<qint32>{25});
        QCOMPARE(rec->analogChannels.at(0).samples.size(), 25);
    }

    // Each row has one bad name and one good one, so both names are shown to be checked.
    void openWithLabelsRejectsNames_data()
    {
        QTest::addColumn<QString>("dataName");
        QTest::addColumn<QString>("configName");
        QTest::newRow("empty data name") << "" << "rec.cfg";
        QTest::newRow("data name leaving the directory") << "../rec.dat" << "rec.cfg";
        QTest::newRow("configuration name leaving the directory") << "rec.dat" << "../rec.cfg";
    }

    void openWithLabelsRejectsNames()
    {
        QFETCH(QString, dataName);
        QFETCH(QString, configName);
        auto rec = configured(1, 0, 2);
        // No file is prepared, and yet the message is not the one for a file that fails to open:
        // the names are judged first.
        QVERIFY(!rec->OpenWithLabels("/tmp", dataName, "/tmp", configName));
        QCOMPARE(rec->errorText, QString("The Filename is Error!"));
    }

    void openWithLabels()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("data");
        QDir(dir.path()).mkpath("config");
        auto source = smallRecording();
        // One channel of each kind is removed, so a data record below is a single value and one
        // status word, 4 bytes.
        source->analogChannels.removeLast();
        source->digitalChannels.removeLast();
        // Configuration and data lie in different directories, so a reader that looked for one
        // beside the other would fail.
        source->cfgPath = dir.filePath("config/conf.cfg");
        QVERIFY(source->WriteConfigFile());
        WaveLabel label;
        label.channelName = "Ia";
        label.text = "fault";
        // Written as rec.LABEL, while the base name read is REC.
        QVERIFY(WriteLabelFile({label}, dir.filePath("data"), "rec"));
        QVERIFY(testsupport::writeFile(dir.filePath("data/rec.dat"),
                                       bareRecord({11}, QByteArray::fromHex("0100"))
                                           + bareRecord({-12}, QByteArray::fromHex("0000"))
                                           + bareRecord({13}, QByteArray::fromHex("0100"))));

        auto rec = std::make_unique<CComtradeFile>();
        QVERIFY(rec->OpenWithLabels(dir.filePath("data"), "rec.dat", dir.filePath("config"),
                                    "conf.cfg"));
        // The base name is in capitals, while datPath below keeps the name as given.
        QCOMPARE(rec->baseName, QString("REC"));
        QCOMPARE(rec->dirPath, dir.filePath("data"));
        QCOMPARE(rec->cfgPath, dir.filePath("config/conf.cfg"));
        QCOMPARE(rec->datPath, dir.filePath("data/rec.dat"));
        QCOMPARE(rec->stationName, QString("S1"));
        QCOMPARE(rec->analogChannels.at(0).samples, (QVector<qint32>{11, -12, 13}));
        QCOMPARE(rec->digitalChannels.at(0).states, QByteArray("\1\0\1", 3));
        QCOMPARE(rec->labels.size(), 1);
        QCOMPARE(rec->labels.at(0).text, QString("fault"));
        // There is no header file next to the data, so the path stays empty and the opening
        // succeeds all the same.
        QVERIFY(rec->hdrPath.isEmpty());
        // Prepared for display: full scale from the samples.
        QCOMPARE(rec->fullScales, QVector<double>{13.0});
        // The configuration places the first sample 100 ms before the trigger. openBareRecording
        // uses the same small recording and expects 0, because there the file name replaces both
        // times.
        QCOMPARE(rec->firstSampleOffsetMs, -100);
    }

    void openWithLabelsFailures_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("message");
        // %1 stands for the temporary directory, which is known only when the test runs.
        QTest::newRow("no configuration") << "noConfig" << "Config Files Open Failed%1/conf.cfg";
        // This file has just its first two lines, so it opens but cannot be read to the end.
        QTest::newRow("configuration ends early") << "shortConfig" << "Config File Read Failed%1/conf.cfg";
        QTest::newRow("no data") << "noData" << "Data File Open Failed%1/rec.dat";
    }

    void openWithLabelsFailures()
    {
        QFETCH(QString, variant);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The variant noConfig leaves the directory empty, while noData gets a complete
        // configuration and no rec.dat. The steps therefore fail one after the other.
        if (variant != "noConfig")
            QVERIFY(testsupport::writeFile(dir.filePath("conf.cfg"),
                                           variant == "shortConfig"
                                               ? QByteArray("S1,5\n1,1A,0D\n")
                                               : joinLines(smallConfigLines()).toUtf8()));
        auto rec = std::make_unique<CComtradeFile>();
        QVERIFY(!rec->OpenWithLabels(dir.path(), "rec.dat", dir.path(), "conf.cfg"));
        QCOMPARE(rec->errorText, message.arg(dir.path()));
        // In the noData case the configuration had already been read with its channels, so an
        // empty list shows that a late failure clears the recording too.
        QVERIFY(rec->analogChannels.isEmpty());
    }

    void openBareRecording()
    {
        QTemporaryDir dir;
        auto source = smallRecording();
        source->cfgPath = dir.filePath("rec.CFG");
        QVERIFY(source->WriteConfigFile());
        // The name is part of the input: the start time is worked out from it.
        const QString data = dir.filePath("1700000000");
        QByteArray bytes;
        // Each record holds two values and one status word, 6 bytes; 0x03 sets both status
        // channels in every record.
        for (int r = 0; r < 3; ++r)
            bytes += bareRecord({r, 2 * r}, QByteArray::fromHex("0300"));
        QVERIFY(testsupport::writeFile(data, bytes));

        auto rec = std::make_unique<CComtradeFile>();
        QVERIFY(rec->OpenBareRecording(data, source->cfgPath));
        QCOMPARE(rec->analogChannels.at(1).samples, (QVector<qint32>{0, 2, 4}));
        QCOMPARE(rec->digitalChannels.at(1).states, QByteArray("\1\1\1", 3));
        // Start and trigger come from the name: the first sample is the
        // trigger.
        QCOMPARE(rec->startDateTime.toSecsSinceEpoch(), qint64(1700000000 - 28800));
        QCOMPARE(rec->firstSampleOffsetMs, 0);
        QCOMPARE(rec->fullScales.size(), 2);
    }

    void openBareRecordingReportsFailures()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath("1700000000");
        // The data file exists, so the first failure below can only come from the configuration.
        QVERIFY(testsupport::writeFile(data, QByteArray(12, 0)));
        auto rec = std::make_unique<CComtradeFile>();
        // Without the mend both failures were reported as success.
        QVERIFY(!rec->OpenBareRecording(data, dir.filePath("none.CFG")));
        QCOMPARE(rec->errorText, "Config Files Open Failed" + dir.filePath("none.CFG"));
        QVERIFY(rec->cfgPath.isEmpty());

        auto source = smallRecording();
        source->cfgPath = dir.filePath("rec.CFG");
        QVERIFY(source->WriteConfigFile());
        // The same object is used again, so a failed opening must leave it fit for the next. This
        // time the configuration reads and the data file is the one that is missing.
        QVERIFY(!rec->OpenBareRecording(dir.filePath("missing"), source->cfgPath));
        QCOMPARE(rec->errorText, "Data File Open Failed" + dir.filePath("missing"));
    }

    void selectChannels()
    {
        auto rec = configured(4, 3, 5);
        for (AnalogChannel &ch : rec->analogChannels) {
            // Each channel holds its own number as its only sample, which shows later that the
            // samples moved along with the channel.
            ch.samples = {ch.number};
            ch.phaseCode = 2;
        }
        // The lists hold channel numbers counted from 1, not positions, and their order is the new
        // order: 3 before 1 puts A3 first. The rate and the sample count replace those of the
        // single segment.
        rec->SelectChannels({3, 1}, {2}, 250.0f, 7);
        QCOMPARE(rec->analogChannels.size(), 2);
        QCOMPARE(rec->analogChannels.at(0).chId, QString("A3"));
        QCOMPARE(rec->analogChannels.at(1).chId, QString("A1"));
        QCOMPARE(rec->analogChannels.at(0).samples, QVector<qint32>{3});
        // A copy by assignment: the phase keeps the constructor's value.
        QCOMPARE(rec->analogChannels.at(0).phaseCode, 0);
        QCOMPARE(rec->digitalChannels.size(), 1);
        QCOMPARE(rec->digitalChannels.at(0).chId, QString("D2"));
        // The counts have to shrink with the lists, because the readers size a record by them.
        QCOMPARE(rec->analogCount, 2);
        QCOMPARE(rec->digitalCount, 1);
        QCOMPARE(rec->totalChannels, 3);
        QCOMPARE(rec->rateCount, 1);
        QCOMPARE(rec->sampleRates, QVector<double>{250.0});
        QCOMPARE(rec->segmentCounts, QVector<qint32>{7});
    }

    void selectChannelsCountsFollowTheLists()
    {
        auto rec = configured(2, 1, 5);
        rec->rateCount = 0;
        // There is no analog channel 9 and no status channel 5. Both are passed over, and the
        // channels found are still taken.
        rec->SelectChannels({2, 9}, {5}, 250.0f, 7);
        // A number without a channel would leave a count beyond the list.
        QCOMPARE(rec->analogChannels.size(), 1);
        QCOMPARE(rec->analogCount, 1);
        QCOMPARE(rec->digitalCount, 0);
        QCOMPARE(rec->totalChannels, 1);
        // With no rates the sample count goes to stampedSampleCount, since there is no segment to
        // hold it.
        QCOMPARE(rec->rateCount, 0);
        QCOMPARE(rec->stampedSampleCount, 7);
    }

    void channelSelection_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("states");
        QTest::addColumn<QList<int>>("analogNumbers");
        QTest::addColumn<QList<int>>("statusNumbers");
        // The first line gives the values and status channels in a record, the second the analog
        // numbers, the third the status numbers. Blanks around numbers are dropped and an empty
        // item is skipped, so "1, 3,,5" gives three numbers.
        QTest::newRow("empty third line") << QByteArray("8,16\n1, 3,,5\n\n") << true << 8 << 16
                                          << QList<int>{1, 3, 5} << QList<int>{};
        QTest::newRow("status numbers") << QByteArray(" 4 , 2 \n2\n1,2\n") << true << 4 << 2
                                        << QList<int>{2} << QList<int>{1, 2};
        // Two lines are enough; a missing third one means no status channels.
        QTest::newRow("empty second line") << QByteArray("4,2\n\n") << true << 4 << 2
                                           << QList<int>{} << QList<int>{};
        // With one line the reading fails, and the counts come back as 0 although the line itself
        // could be read.
        QTest::newRow("one line") << QByteArray("8,16\n") << false << 0 << 0 << QList<int>{}
                                  << QList<int>{};
        QTest::newRow("first line short") << QByteArray("8\n1\n") << false << 0 << 0
                                          << QList<int>{} << QList<int>{};
        // Text that is no number reads as 0 and stays in the list. ReadSelectedDataBuffer refuses
        // an analog number 0 later on.
        QTest::newRow("no number") << QByteArray("x,16\n1,y\n") << true << 0 << 16
                                   << QList<int>{1, 0} << QList<int>{};
    }

    void channelSelection()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, result);
        QFETCH(int, values);
        QFETCH(int, states);
        QFETCH(QList<int>, analogNumbers);
        QFETCH(QList<int>, statusNumbers);
        QTemporaryDir dir;
        const QString path = dir.filePath("select.txt");
        QVERIFY(testsupport::writeFile(path, content));
        // These starting values appear in no expected result, so an output the function leaves
        // untouched is noticed, on failure as well.
        int a = -1;
        int s = -1;
        QList<int> an{99};
        QList<int> sn{99};
        QCOMPARE(ReadChannelSelection(path, a, s, an, sn), result);
        QCOMPARE(a, values);
        QCOMPARE(s, states);
        QCOMPARE(an, analogNumbers);
        QCOMPARE(sn, statusNumbers);
    }

    void channelSelectionMissingFile()
    {
        int a = 1;
        int s = 1;
        QList<int> an{1};
        QList<int> sn{1};
        QVERIFY(!ReadChannelSelection("/nonexistent/select.txt", a, s, an, sn));
        QCOMPARE(a, 0);
        QVERIFY(an.isEmpty());
    }

    void selectedDataBuffer_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("result");
        // A 4, S 16: 24 * (8 + 2) = 240 bytes; records are 10 bytes.
        QTest::newRow("239 bytes") << 239 << false;
        QTest::newRow("240 bytes") << 240 << true;
        // 245 bytes are 24 records and half of another; the rest is ignored instead of refused.
        QTest::newRow("245 bytes, a partial record") << 245 << true;
    }

    void selectedDataBuffer()
    {
        QFETCH(int, length);
        QFETCH(bool, result);
        // The recording has two channels of each kind, matching the two numbers selected below,
        // while a record in the buffer holds 4 values and 16 status channels.
        auto rec = configured(2, 2, 25);
        QByteArray bytes;
        for (int r = 0; r < 25; ++r)
            bytes += bareRecord({r, 100 + r, 200 + r, 300 + r}, QByteArray::fromHex("0280"));
        const QDateTime before = QDateTime::currentDateTime();
        // The buffer always holds 250 bytes; only the length passed in changes, and the reader has
        // to go by that.
        QCOMPARE(rec->ReadSelectedDataBuffer(bytes.constData(), length, 4, 16, {3, 1}, {16, 2}),
                 result);
        if (!result) {
            QCOMPARE(rec->errorText, QString("The data buffer holds fewer than 24 records"));
            return;
        }
        // A buffer has no file name to give a time, so the start is taken from the clock during
        // the call.
        QVERIFY(rec->startDateTime >= before);
        QCOMPARE(rec->triggerDateTime, rec->startDateTime);
        const AnalogChannel &first = rec->analogChannels.at(0);
        QCOMPARE(first.samples.size(), 25);
        QCOMPARE(first.samples.at(0), 200);
        QCOMPARE(first.samples.at(23), 223);
        // The second number selected is 1, the first value of a record, which equals the record
        // number.
        QCOMPARE(rec->analogChannels.at(1).samples.at(5), 5);
        // Only 24 whole records: the 25th sample is not delivered.
        QCOMPARE(first.samples.at(24), 0);
        QCOMPARE(first.valid.testBit(23), true);
        QCOMPARE(first.valid.testBit(24), false);
        // Status number 16 is bit 7 of byte 1, number 2 bit 1 of byte 0.
        QCOMPARE(rec->digitalChannels.at(0).states.at(0), char(1));
        QCOMPARE(rec->digitalChannels.at(1).states.at(0), char(1));
    }

    void selectedDataBufferRefusals_data()
    {
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("states");
        QTest::addColumn<QList<int>>("analogNumbers");
        QTest::addColumn<QList<int>>("statusNumbers");
        // Each would read beyond a record, or divide by a record of 0 bytes.
        QTest::newRow("analog number beyond the record") << 4 << 16 << QList<int>{5} << QList<int>{};
        QTest::newRow("analog number 0") << 4 << 16 << QList<int>{0} << QList<int>{};
        QTest::newRow("status number beyond the record") << 4 << 16 << QList<int>{} << QList<int>{17};
        QTest::newRow("empty record") << 0 << 0 << QList<int>{} << QList<int>{};
        QTest::newRow("negative count") << -1 << 16 << QList<int>{} << QList<int>{};
        // A record of this many values takes 200000000 bytes, and 24 of them 4800000000, more than
        // a 32-bit int holds.
        QTest::newRow("huge count") << 100000000 << 0 << QList<int>{1} << QList<int>{};
    }

    void selectedDataBufferRefusals()
    {
        QFETCH(int, values);
        QFETCH(int, states);
        QFETCH(QList<int>, analogNumbers);
        QFETCH(QList<int>, statusNumbers);
        auto rec = configured(1, 1, 2);
        // 1000 zero bytes would be enough for 24 records of the 10 bytes that the first rows
        // describe, so the refusal is due to the selection and not to the length.
        const QByteArray bytes(1000, 0);
        QVERIFY(!rec->ReadSelectedDataBuffer(bytes.constData(), bytes.size(), values, states,
                                             analogNumbers, statusNumbers));
        QCOMPARE(rec->errorText, QString("The channel selection does not fit a record of %1 values "
                                         "and %2 status channels")
                                     .arg(values)
                                     .arg(states));
    }

    void selectedDataBufferNeedsBytesAndConfiguration()
    {
        auto rec = configured(1, 0, 24);
        // The length says 100 bytes, so the null pointer has to be checked by itself.
        QVERIFY(!rec->ReadSelectedDataBuffer(nullptr, 100, 1, 0, {1}, {}));
        rec->cfgPath.clear();
        const QByteArray bytes(100, 0);
        // 100 bytes hold 50 records of one value, more than the 24 needed, which leaves the
        // cleared configuration path as the only reason to refuse.
        QVERIFY(!rec->ReadSelectedDataBuffer(bytes.constData(), 100, 1, 0, {1}, {}));
    }

    void selectedDataFile()
    {
        auto rec = configured(1, 1, 3);
        QTemporaryDir dir;
        const QString path = dir.filePath("1700000000");
        QByteArray bytes;
        // The second value is the negative of the first, and status channel 3, bit 2 or 0x04, is
        // set in the middle record only. Picking a neighbouring value or bit would give other
        // results.
        for (int r = 0; r < 3; ++r)
            bytes += bareRecord({r, -r}, QByteArray(1, char(r == 1 ? 0x04 : 0)) + QByteArray(1, 0));
        QVERIFY(testsupport::writeFile(path, bytes));
        // Three records are enough here, because the minimum of 24 applies to the buffer and not
        // to a file.
        QVERIFY(rec->ReadSelectedDataFile(path, 2, 3, {2}, {3}));
        QCOMPARE(rec->analogChannels.at(0).samples, (QVector<qint32>{0, -1, -2}));
        QCOMPARE(rec->digitalChannels.at(0).states, QByteArray("\0\1\0", 3));
        QCOMPARE(rec->startDateTime.toSecsSinceEpoch(), qint64(1700000000 - 28800));
    }

    void romanNumerals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << QString::fromLatin1("\xa2\xf1") << "I";
        // The literal is split before the a, which is a hex digit and would otherwise become part
        // of the escape.
        QTest::newRow("eight in text") << QString::fromLatin1("U\xa2\xf8" "a") << "UVIIIa";
        QTest::newRow("twelve") << QString::fromLatin1("\xa2\xfc") << "XII";
        QTest::newRow("other pair kept") << QString::fromLatin1("\xb0\xa1") << QString::fromLatin1("\xb0\xa1");
        // A2 followed by an ASCII letter is no pair. It stays as it is, and the search goes on so
        // that the real pair after it is still found.
        QTest::newRow("pair with an ASCII second byte") << QString::fromLatin1("\xa2" "A\xa2\xf2")
                                                        << QString::fromLatin1("\xa2" "AII");
        // The string ends after the first half of a pair, so there is no second character to look
        // at.
        QTest::newRow("lone high byte at the end") << QString::fromLatin1("x\xa2") << QString::fromLatin1("x\xa2");
        // B0 A2 is taken as one pair and passed over whole. A plain search for A2 F1 would match
        // across the boundary and break both characters.
        QTest::newRow("pairs are not overlapping")
            << QString::fromLatin1("\xb0\xa2\xf1") << QString::fromLatin1("\xb0\xa2\xf1");
    }

    void romanNumerals()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The text is changed in place, so the fetched value itself is compared afterwards.
        ReplaceRomanNumerals(text);
        QCOMPARE(text, expected);
    }
};

// The generated moc code for the Q_OBJECT class above has to be included in this same file, after
// the class.
OSCIVANE_TEST_MAIN(TestAltReaders)
#include "tst_altreaders.moc"
