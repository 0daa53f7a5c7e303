/*
 * Checks what CComtradeFile writes to disk and, for some of the files, that the text reads back
 * unchanged. The tests start from the same small recording, change one property of it, call one
 * writer or SaveAs, and compare the bytes, the returned flag and errorText with literals. Tests of
 * a single writer set its path member first, whereas SaveAs derives the paths from a directory and
 * a file name. The later tests cover SaveAs as a whole: which files appear, which names and
 * recordings it refuses, and what stays on disk when a step fails. Files go into a QTemporaryDir,
 * so the tests share no files.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "RecordingFixtures.h"
#include "TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>

#include <memory>

using namespace fixtures;

namespace {

// Turns the variant name of a configText row into one change of the recording. A name without a
// branch, such as "base", leaves the recording as it is, so a misspelt variant would quietly test
// the base case.
void applyVariant(const QString &variant, CComtradeFile &rec)
{
    if (variant == "noRevYear") {
        rec.revYear.clear();
    } else if (variant == "staleCounts") {
        // These numbers contradict the two analog and two status channels in the lists. The row
        // expects the base lines, so a writer that used the members would fail on the count line.
        rec.analogCount = 7;
        rec.digitalCount = 0;
        rec.totalChannels = 99;
    } else if (variant == "psUnset") {
        rec.analogChannels[0].psCode = 0;
    } else if (variant == "storedNumber") {
        rec.analogChannels[0].number = 9;
    } else if (variant == "binary") {
        rec.isAscii = false;
    } else if (variant == "timeMult") {
        rec.timeMult = 0.001;
    } else if (variant == "textId") {
        // The text is not a number, so it goes with recDevId 0. In this state the text itself is
        // expected in the first line.
        rec.recDevIdText = "IED123";
        rec.recDevId = 0;
    } else if (variant == "digitsId") {
        // Read as a number, "005" equals the recording's id 5, so the text still stands for it and
        // its leading zeros must survive.
        rec.recDevIdText = "005";
    } else if (variant == "changedId") {
        // recDevId stays 5 here, which "IED123" cannot stand for. The text counts as outdated and
        // the number is expected: "S1,5,1999,".
        rec.recDevIdText = "IED123";
    }
}

// Splits written text into lines without the empty piece that split() yields after the final line
// end: "a\nb\n" gives a and b, not a third, empty line. Only one such piece is dropped, so a blank
// last line still shows up in a comparison.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Reads a file the way the program's readers do, letting DetectTextCodec choose the codec. The
// detection has to come before readAll(), since text already decoded would not change with the
// codec. A file that cannot be opened gives a null string.
QString textOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream stream(&file);
    DetectTextCodec(stream);
    return stream.readAll();
}

// Lists directories as well as files, sorted by name, so that comparisons with a literal list are
// stable and also catch an unexpected extra entry. A directory that does not exist gives an empty
// list.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Qt Test runs each private slot as a test. A slot named with the suffix _data fills the table for
// the slot of the same name, which then runs once per row, so the column names and types here must
// match those in QFETCH.
class TestWriters : public QObject
{
    Q_OBJECT

private slots:
    void configText_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("expected");
        // The indices used below refer to this layout: 0 is the station line, 1 the channel
        // counts, 2 to 5 the four channels, 7 and 8 the rate block, 9 and 10 the dates, 11 the
        // data file type and 12 the time multiplier. A change to the fixture's channels or rates
        // shifts them.
        const QStringList base = smallConfigLines();
        QTest::newRow("base") << "base" << base;
        QStringList lines = base;
        lines[0] = "S1,5,,";
        QTest::newRow("no revision year ends in two commas") << "noRevYear" << lines;
        // Counts follow the channel lists, which the lines and the data hold.
        QTest::newRow("stale count members") << "staleCounts" << base;
        QTest::newRow("PS code 0 is written as P") << "psUnset" << base;
        QTest::newRow("position, not stored number") << "storedNumber" << base;
        lines = base;
        lines[11] = "BINARY";
        QTest::newRow("binary") << "binary" << lines;
        lines = base;
        lines[12] = "0.001";
        QTest::newRow("time multiplier") << "timeMult" << lines;
        // The recorder's id as the configuration gave it, while it still
        // stands for recDevId; else the number.
        lines = base;
        lines[0] = "S1,IED123,1999,";
        QTest::newRow("text id") << "textId" << lines;
        lines[0] = "S1,005,1999,";
        QTest::newRow("id of digits") << "digitsId" << lines;
        QTest::newRow("id changed to a number") << "changedId" << base;
    }

    void configText()
    {
        QFETCH(QString, variant);
        QFETCH(QStringList, expected);
        auto rec = smallRecording();
        applyVariant(variant, *rec);
        // ConfigText must append to the string it is given; the prefix would be lost if it
        // assigned instead.
        QString text = "kept:";
        rec->ConfigText(text);
        QCOMPARE(text, "kept:" + joinLines(expected));

        QTemporaryDir dir;
        rec->cfgPath = dir.filePath("x.CFG");
        QVERIFY(rec->WriteConfigFile());
        // The file must hold the same text as ConfigText gives. The two differ only in the rate
        // block, and there only when cumulativeEndSamp is false and there is more than one
        // segment; see rateLines.
        QCOMPARE(QString::fromUtf8(readAll(rec->cfgPath)), joinLines(expected));
    }

    void configHeaderTextLeavesOutChannels()
    {
        auto rec = smallRecording();
        QStringList expected = smallConfigLines();
        // Erases indices 2 to 5, the two analog and two status channel lines. The line with the
        // channel counts stays.
        expected.erase(expected.begin() + 2, expected.begin() + 6);
        QString text;
        rec->ConfigHeaderText(text);
        QCOMPARE(text, joinLines(expected));
    }

    void rateLines_data()
    {
        QTest::addColumn<QVector<qint32>>("counts");
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<int>("rateCount");
        QTest::addColumn<bool>("cumulative");
        // textBlock is what ConfigText gives, fileBlock what WriteConfigFile and ConfigHeaderText
        // give. They need separate columns because the file holds running totals even where the
        // text shows each segment's own count.
        QTest::addColumn<QStringList>("textBlock");
        QTest::addColumn<QStringList>("fileBlock");
        const QVector<qint32> counts{3, 2};
        const QVector<double> rates{1000.0, 500.0};
        // Counts of 3 and 2 become end samples 3 and 3 + 2 = 5.
        const QStringList running{"2", "1000,3", "500,5"};
        QTest::newRow("cumulative") << counts << rates << 2 << true << running << running;
        QTest::newRow("own counts in the text only")
            << counts << rates << 2 << false << QStringList{"2", "1000,3", "500,2"} << running;
        // The fraction of the rate must survive; a rate cut to an integer would give 1200.
        QTest::newRow("rate with fraction")
            << QVector<qint32>{4} << QVector<double>{1200.7} << 1 << false
            << QStringList{"1", "1200.7,4"} << QStringList{"1", "1200.7,4"};
        // A running total that stops growing would be read as counts.
        QTest::newRow("trailing empty segment left out")
            << QVector<qint32>{3, 0} << rates << 2 << true << QStringList{"1", "1000,3"}
            << QStringList{"1", "1000,3"};
        // The totals are 3, 3 + 0 = 3 and 3 + 0 + 2 = 5. The repeated 3 is harmless here because
        // the total grows again after it, so the segment keeps its line and its rate.
        QTest::newRow("inner empty segment kept")
            << QVector<qint32>{3, 0, 2} << QVector<double>{1000.0, 500.0, 250.0} << 3 << true
            << QStringList{"3", "1000,3", "500,3", "250,5"}
            << QStringList{"3", "1000,3", "500,3", "250,5"};
        // rateCount says 4 but the vectors hold one entry, so one line is written and the count
        // line says 1. The vectors limit what is read from them.
        QTest::newRow("rate count beyond the vectors")
            << QVector<qint32>{3} << QVector<double>{1000.0} << 4 << true
            << QStringList{"1", "1000,3"} << QStringList{"1", "1000,3"};
        // Without segments the layout asks for the line 0,endsamp.
        QTest::newRow("no segments") << QVector<qint32>{} << QVector<double>{} << 0 << false
                                     << QStringList{"0", "0,0"} << QStringList{"0", "0,0"};
    }

    void rateLines()
    {
        QFETCH(QVector<qint32>, counts);
        QFETCH(QVector<double>, rates);
        QFETCH(int, rateCount);
        QFETCH(bool, cumulative);
        QFETCH(QStringList, textBlock);
        QFETCH(QStringList, fileBlock);
        auto rec = smallRecording();
        rec->segmentCounts = counts;
        rec->sampleRates = rates;
        rec->rateCount = rateCount;
        rec->cumulativeEndSamp = cumulative;
        // Cuts out the rate block whatever its length: 7 lines stand before it and 4 after it (two
        // dates, file type, time multiplier), hence size - 11. The base text of 13 lines leaves 2,
        // the count line and one rate.
        auto rateBlock = [](const QStringList &lines) { return lines.mid(7, lines.size() - 11); };

        QString text;
        rec->ConfigText(text);
        QCOMPARE(rateBlock(linesOf(text)), textBlock);
        QTemporaryDir dir;
        rec->cfgPath = dir.filePath("x.CFG");
        QVERIFY(rec->WriteConfigFile());
        QCOMPARE(rateBlock(linesOf(QString::fromUtf8(readAll(rec->cfgPath)))), fileBlock);
        QString header;
        rec->ConfigHeaderText(header);
        // The header text lacks the four channel lines, so the rate block starts at index 7 - 4 =
        // 3.
        QCOMPARE(linesOf(header).mid(3, fileBlock.size()), fileBlock);
    }

    void dateLines_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<int>("dateOption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2023") << QDateTime(QDate(2023, 5, 7), QTime(8, 9, 10, 123)) << 0
                              << "05/07/23,08:09:10.123";
        QTest::newRow("1999") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)) << 0
                              << "12/31/99,23:59:59.999";
        QTest::newRow("2000") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0, 7)) << 0
                              << "01/01/00,00:00:00.007";
        // Two-digit years cover 1981 to 2080, so 81 means 1981 and 80 means 2080. This row and the
        // next are the two ends of that window; the rows after them lie just outside or further
        // off and need four digits.
        QTest::newRow("1981 reads back from two digits")
            << QDateTime(QDate(1981, 2, 3), QTime(4, 5, 6)) << 0 << "02/03/81,04:05:06.000";
        QTest::newRow("2080 reads back from two digits")
            << QDateTime(QDate(2080, 2, 3), QTime(4, 5, 6)) << 0 << "02/03/80,04:05:06.000";
        // Two digits would read as 2075 and 1981.
        QTest::newRow("1975 written whole")
            << QDateTime(QDate(1975, 2, 3), QTime(4, 5, 6)) << 0 << "02/03/1975,04:05:06.000";
        QTest::newRow("2081 written whole")
            << QDateTime(QDate(2081, 2, 3), QTime(4, 5, 6)) << 0 << "02/03/2081,04:05:06.000";
        // The readers take the first part as the day with the other order.
        QTest::newRow("day first with date option 1")
            << QDateTime(QDate(2023, 5, 7), QTime(8, 9, 10, 123)) << 1 << "07/05/23,08:09:10.123";
    }

    void dateLines()
    {
        QFETCH(QDateTime, when);
        QFETCH(int, dateOption);
        QFETCH(QString, expected);
        // DateOption belongs to a shared instance that other tests use too, so it is set through a
        // scope object rather than by a plain assignment. The object must live until the text has
        // been built.
        const testsupport::ValueScope<int> scope(CWaveToolEnv::Instance()->DateOption, dateOption);
        auto rec = smallRecording();
        rec->startDateTime = when;
        QString text;
        rec->ConfigHeaderText(text);
        const QStringList lines = linesOf(text);
        // The start date is the fourth line from the end, before the trigger date, the file type
        // and the time multiplier. Counting from the end keeps this independent of the rate block.
        QCOMPARE(lines.at(lines.size() - 4), expected);
    }

    void asciiDataFile()
    {
        auto rec = smallRecording();
        QTemporaryDir dir;
        rec->datPath = dir.filePath("x.DAT");
        QVERIFY(rec->WriteDataFile());
        // Sample 1 of Ua is invalid: 99999.
        QCOMPARE(readAll(rec->datPath),
                 QByteArray("     1,           0,   100,  -200,1,0\n"
                            "     2,        1000,    -3, 99999,0,0\n"
                            "     3,        2000,     7, 32767,1,1\n"));
    }

    void binaryDataFile()
    {
        auto rec = smallRecording();
        rec->isAscii = false;
        QTemporaryDir dir;
        rec->datPath = dir.filePath("x.DAT");
        QVERIFY(rec->WriteDataFile());
        // 8 + 2 * 2 + 2 bytes per record; the invalid value is 0x8000.
        const QByteArray expected = QByteArray::fromHex("01000000" "00000000" "6400" "38ff" "0100"
                                                        "02000000" "e8030000" "fdff" "0080" "0000"
                                                        "03000000" "d0070000" "0700" "ff7f" "0300");
        QCOMPARE(readAll(rec->datPath).toHex(), expected.toHex());
    }

    void binaryDataFileWithoutMarker()
    {
        // Before the 1999 revision 0x8000 is the sample -32768: a valid
        // -32768 is written as such, an invalid sample (which such a file
        // cannot mark) as 0.
        auto rec = smallRecording();
        rec->isAscii = false;
        rec->revYear = "1991";
        // With the revision year at 1999 SaveAs refuses this same valid value, as
        // refusedRecordings shows, because it would read back as missing.
        rec->analogChannels[0].samples[2] = -32768;
        QTemporaryDir dir;
        QVERIFY2(rec->SaveAs(tempDirPath(dir), "rec1.cfg"), qPrintable(rec->errorText));
        // Both cases are visible in the analog fields: the invalid sample in the second record is
        // 0000, and the valid -32768 in the third is 0080.
        const QByteArray expected = QByteArray::fromHex("01000000" "00000000" "6400" "38ff" "0100"
                                                        "02000000" "e8030000" "fdff" "0000" "0000"
                                                        "03000000" "d0070000" "0080" "ff7f" "0300");
        QCOMPARE(readAll(dir.filePath("rec1.DAT")).toHex(), expected.toHex());
    }

    void asciiDataFileWithoutMarkers()
    {
        // Before the 1999 revision every ASCII count is a sample: counts
        // past 99999 are written as they are, and an invalid sample as an
        // empty field (99999 would read back as a valid count).
        auto rec = smallRecording();
        rec->revYear.clear();
        // This value and the next lie outside what a 1999 file accepts. The field width of 6 is a
        // minimum, so -130999 takes 7 characters and is not cut.
        rec->analogChannels[0].samples[2] = 271000;
        rec->analogChannels[1].samples[0] = -130999;
        QTemporaryDir dir;
        QVERIFY2(rec->SaveAs(tempDirPath(dir), "rec1.cfg"), qPrintable(rec->errorText));
        // The empty field still holds 6 blanks, so the columns stay aligned.
        QCOMPARE(readAll(dir.filePath("rec1.DAT")),
                 QByteArray("     1,           0,   100,-130999,1,0\n"
                            "     2,        1000,    -3,      ,0,0\n"
                            "     3,        2000,271000, 32767,1,1\n"));
    }

    void binaryStatusWords_data()
    {
        QTest::addColumn<int>("statusChannels");
        QTest::addColumn<int>("setChannel");
        QTest::addColumn<QByteArray>("statusBytes");
        // Status channels are packed 16 to a word, the first in bit 0, and each word is written
        // low byte first. Channel index 15 gives 0x8000, bytes 00 80; index 16 goes to bit 0 of a
        // second word, bytes 00 00 01 00.
        QTest::newRow("states 1 and 0") << 2 << 0 << QByteArray::fromHex("0100");
        QTest::newRow("channel 15") << 16 << 15 << QByteArray::fromHex("0080");
        QTest::newRow("17 channels, two words") << 17 << 16 << QByteArray::fromHex("00000100");
    }

    void binaryStatusWords()
    {
        QFETCH(int, statusChannels);
        QFETCH(int, setChannel);
        QFETCH(QByteArray, statusBytes);
        auto rec = smallRecording();
        rec->isAscii = false;
        // The number of records follows the segment counts, so one segment of one sample gives a
        // single record. That matches the single state each channel gets below.
        rec->segmentCounts = {1};
        rec->analogChannels.clear();
        rec->digitalChannels.clear();
        for (int k = 0; k < statusChannels; ++k)
            rec->digitalChannels.append(digital(k + 1, "K", QByteArray(1, k == setChannel ? 1 : 0)));
        QTemporaryDir dir;
        rec->datPath = dir.filePath("x.DAT");
        QVERIFY(rec->WriteDataFile());
        QCOMPARE(readAll(rec->datPath).toHex(),
                 (QByteArray::fromHex("0100000000000000") + statusBytes).toHex());
    }

    void missingStampsRepeatTheLast()
    {
        auto rec = smallRecording();
        // Two stamps for three samples. The third record repeats 1000 rather than continuing to
        // 2000 or reading past the end of the vector.
        rec->timeStamps = {0, 1000};
        rec->analogChannels.removeLast();
        rec->digitalChannels.clear();
        QTemporaryDir dir;
        rec->datPath = dir.filePath("x.DAT");
        QVERIFY(rec->WriteDataFile());
        QCOMPARE(readAll(rec->datPath), QByteArray("     1,           0,   100\n"
                                                   "     2,        1000,    -3\n"
                                                   "     3,        1000,     7\n"));
    }

    void shortSeriesAreWrittenInvalid()
    {
        auto rec = smallRecording();
        // The two vectors end at different places on purpose. Sample 1 has a value but no flag and
        // counts as valid, so -3 is written; sample 2 has no value and becomes 99999. The single
        // state of K1 is followed by 0 for the other samples.
        rec->analogChannels[0].samples.resize(2);
        rec->analogChannels[0].valid.resize(1);
        rec->analogChannels.removeLast();
        rec->digitalChannels = {digital(1, "K1", QByteArray(1, 1))};
        QTemporaryDir dir;
        rec->datPath = dir.filePath("x.DAT");
        QVERIFY(rec->WriteDataFile());
        QCOMPARE(readAll(rec->datPath), QByteArray("     1,           0,   100,1\n"
                                                   "     2,        1000,    -3,0\n"
                                                   "     3,        2000, 99999,0\n"));
    }

    void noChannelsWritesAnEmptyDataFile()
    {
        auto rec = smallRecording();
        rec->analogChannels.clear();
        rec->digitalChannels.clear();
        QTemporaryDir dir;
        rec->datPath = dir.filePath("x.DAT");
        // Having nothing to write is a success, and the file is still created, with no records of
        // bare numbers and stamps.
        QVERIFY(rec->WriteDataFile());
        QVERIFY(QFileInfo::exists(rec->datPath));
        QCOMPARE(QFileInfo(rec->datPath).size(), 0);
    }

    void writerFailures_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("message");
        QTest::newRow("configuration") << "cfg" << "Config Files Open Failed";
        QTest::newRow("data") << "dat" << "Data File Open Failed";
        QTest::newRow("info") << "inf" << "Info File Open Failed";
    }

    void writerFailures()
    {
        QFETCH(QString, writer);
        QFETCH(QString, message);
        auto rec = smallRecording();
        QTemporaryDir dir;
        // The parent directory does not exist, so opening fails. The suffix is in upper case
        // because WriteInfFile would otherwise append .INF, and the path in the message would no
        // longer equal this one.
        const QString path = dir.filePath("missing/x." + writer.toUpper());
        bool ok = true;
        if (writer == "cfg") {
            rec->cfgPath = path;
            ok = rec->WriteConfigFile();
        } else if (writer == "dat") {
            rec->datPath = path;
            ok = rec->WriteDataFile();
        } else {
            rec->infPath = path;
            ok = rec->WriteInfFile();
        }
        QVERIFY(!ok);
        // The message is followed by the path with no separator between them.
        QCOMPARE(rec->errorText, message + path);
    }

    void headerFile()
    {
        auto rec = smallRecording();
        rec->headerText = "line 1\nline 2\n";
        QTemporaryDir dir;
        rec->hdrPath = dir.filePath("x.HDR");
        QVERIFY(rec->WriteHeaderFile());
        QCOMPARE(readAll(rec->hdrPath), QByteArray("line 1\nline 2\n"));
        rec->hdrPath = dir.filePath("missing/x.HDR");
        // Unlike the writers in writerFailures, this one returns true when the file cannot be
        // created, so a missing header does not stop a save.
        QVERIFY(rec->WriteHeaderFile());
        QVERIFY(!QFileInfo::exists(rec->hdrPath));
    }

    void textReadsBackInAnyLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QString station = QString::fromUtf8("\xe5\x8f\x98\xe7\x94\xb5\xe7\xab\x99");
        QTest::newRow("UTF-8 locale") << QByteArray("UTF-8") << station << station.toUtf8();
        QTest::newRow("GBK locale") << QByteArray("GBK") << station
                                    << QTextCodec::codecForName("GBK")->fromUnicode(station);
        // Latin-1 cannot hold the text: UTF-8, which the readers try first.
        QTest::newRow("Latin-1 locale, Chinese")
            << QByteArray("ISO-8859-1") << station << station.toUtf8();
        QTest::newRow("Latin-1 locale, Latin-1 text")
            << QByteArray("ISO-8859-1") << QString::fromUtf8("Caf\xc3\xa9\n")
            << QByteArray("Caf\xe9\n");
        // These Latin-1 bytes would be taken for GBK by the readers.
        QTest::newRow("Latin-1 locale, GBK-like bytes")
            << QByteArray("ISO-8859-1") << QString::fromUtf8("\xc3\xa9" "a")
            << QByteArray("\xc3\xa9" "a");
    }

    void textReadsBackInAnyLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The scope covers both the writing and the reading back, so the two use the same locale
        // codec.
        const testsupport::LocaleCodecScope scope(locale.constData());
        auto rec = smallRecording();
        rec->headerText = text;
        QTemporaryDir dir;
        rec->hdrPath = dir.filePath("x.HDR");
        QVERIFY(rec->WriteHeaderFile());
        QCOMPARE(readAll(rec->hdrPath).toHex(), bytes.toHex());
        QCOMPARE(textOf(rec->hdrPath), text);
    }

    void infFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("suffix added") << "rec" << "rec.INF";
        QTest::newRow("upper suffix kept") << "rec.INF" << "rec.INF";
        // The suffix is compared with its case, so "rec.inf" counts as having none and gets .INF
        // appended.
        QTest::newRow("lower suffix is not the suffix") << "rec.inf" << "rec.inf.INF";
    }

    void infFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        auto rec = smallRecording();
        IniSection section;
        section.group = "Info";
        section.name = "Station";
        section.keys = {IniKey{"Name", "S1"}, IniKey{"Lines", "2"}};
        rec->infSections = {section};
        QTemporaryDir dir;
        rec->infPath = dir.filePath(name);
        QVERIFY(rec->WriteInfFile());
        // WriteInfFile stores the completed path in infPath. The ReadInfFile call below relies on
        // that to find the file.
        QCOMPARE(rec->infPath, dir.filePath(written));
        // The section title joins group and name with an underscore, and reading has to split it
        // again.
        QCOMPARE(readAll(rec->infPath), QByteArray("[Info_Station]\nName=S1\nLines=2\n"));

        // Without this the checks below could pass on the sections set above instead of those read
        // from the file.
        rec->infSections.clear();
        QVERIFY(rec->ReadInfFile());
        QCOMPARE(rec->infSections.size(), 1);
        QCOMPARE(rec->infSections.at(0).group, QString("Info"));
        QCOMPARE(rec->infSections.at(0).keys.at(1).value, QString("2"));
    }

    void readInfFileFailure()
    {
        auto rec = smallRecording();
        rec->infPath = "/nonexistent/x.INF";
        QVERIFY(!rec->ReadInfFile());
        QCOMPARE(rec->errorText, QString("Info File Open Failed/nonexistent/x.INF"));
    }

    void saveAsWritesTheFileSet()
    {
        auto rec = smallRecording();
        rec->headerText = "header\n";
        WaveLabel label;
        label.channelName = "Ia";
        rec->labels = {label};
        QTemporaryDir dir;
        const QString path = tempDirPath(dir);
        QVERIFY(rec->SaveAs(path, "rec1.cfg"));
        QCOMPARE(rec->errorText, QString());
        // The suffixes are in upper case whatever the case of the name passed in.
        QCOMPARE(entriesOf(dir.path()), (QStringList{"rec1.AUX", "rec1.CFG", "rec1.DAT", "rec1.HDR",
                                                     "rec1.INF", "rec1.LABEL"}));
        QCOMPARE(rec->dirPath, path);
        QCOMPARE(rec->baseName, QString("rec1"));
        QCOMPARE(rec->hdrPath, path + "rec1.HDR");
        QCOMPARE(rec->cfgPath, path + "rec1.CFG");
        QCOMPARE(rec->datPath, path + "rec1.DAT");
        QCOMPARE(rec->infPath, path + "rec1.INF");
        QCOMPARE(readAll(rec->hdrPath), QByteArray("header\n"));
        QCOMPARE(QString::fromUtf8(readAll(rec->cfgPath)), joinLines(smallConfigLines()));
        // The label file is read back and compared in full, while the AUX file is only checked to
        // load.
        QList<WaveLabel> labels;
        QVERIFY(ReadLabelFile(labels, dir.path(), "rec1"));
        QCOMPARE(labels, rec->labels);
        CLBQConfigFile document;
        QVERIFY(document.Load(path + "rec1.AUX"));
    }

    void saveAsBaseName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("baseName");
        QTest::newRow("cfg") << "rec1.cfg" << "rec1";
        QTest::newRow("DAT") << "rec1.DAT" << "rec1";
        QTest::newRow("mixed case, case kept") << "Rec1.Hdr" << "Rec1";
        QTest::newRow("inf") << "x.inf" << "x";
        QTest::newRow("no suffix") << "rec" << "rec";
        // Removing the suffix would leave no base name, so it is kept and the files become
        // ".DAT.CFG" and ".DAT.DAT".
        QTest::newRow("suffix only stays whole") << ".DAT" << ".DAT";
        // AUX is written by SaveAs but is not among the suffixes it strips, so the configuration
        // becomes "rec.aux.CFG".
        QTest::newRow("aux keeps its suffix") << "rec.aux" << "rec.aux";
        // The result is "a" and not "a.cfg": the inner suffix does not remain in the base name.
        QTest::newRow("last suffix found decides") << "a.cfg.dat" << "a";
    }

    void saveAsBaseName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, baseName);
        auto rec = smallRecording();
        QTemporaryDir dir;
        QVERIFY(rec->SaveAs(tempDirPath(dir), fileName));
        QCOMPARE(rec->baseName, baseName);
        QVERIFY(QFileInfo::exists(dir.filePath(baseName + ".CFG")));
        QVERIFY(QFileInfo::exists(dir.filePath(baseName + ".DAT")));
    }

    void saveAsRejectsNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("empty") << "";
        // Names from outside stay inside the directory.
        QTest::newRow("parent directory") << "../up.cfg";
        QTest::newRow("subdirectory") << "sub/rec.cfg";
        QTest::newRow("backslash") << "sub\\rec.cfg";
        QTest::newRow("dot dot") << "..";
    }

    void saveAsRejectsNames()
    {
        QFETCH(QString, fileName);
        auto rec = smallRecording();
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("sub");
        // The target is an existing subdirectory, so a refusal comes from the name and not from a
        // failed open. It also lets the test see a file that climbed out with "../", since both
        // levels are listed afterwards.
        const QString path = dir.filePath("sub/");
        QVERIFY(!rec->SaveAs(path, fileName));
        QCOMPARE(rec->errorText, QString("The Filename is Error!"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"sub"});
        QCOMPARE(entriesOf(path), QStringList());
    }

    void saveAsWithoutTrailingSeparator()
    {
        auto rec = smallRecording();
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("rec");
        // "dir/rec" + "rec1.CFG" would name dir/recrec1.CFG, outside rec.
        QVERIFY(rec->SaveAs(dir.filePath("rec"), "rec1.cfg"));
        QCOMPARE(rec->cfgPath, dir.filePath("rec/rec1.CFG"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"rec"});
        // Six files are expected although this test sets neither header text nor labels.
        QCOMPARE(entriesOf(dir.filePath("rec")).size(), 6);
    }

    void saveAsIntoMissingDirectory()
    {
        auto rec = smallRecording();
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/");
        QVERIFY(!rec->SaveAs(path, "rec1.cfg"));
        // The header file cannot be created either, but its writer does not report that, so the
        // first error to show is that of the configuration.
        QCOMPARE(rec->errorText, "Config Files Open Failed" + path + "rec1.CFG");
    }

    void failedDataFileKeepsTheOldRecording()
    {
        auto rec = smallRecording();
        QTemporaryDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("rec1.CFG"), "old configuration\n"));
        // A directory where the data file should go makes it fail.
        QVERIFY(QDir(dir.path()).mkdir("rec1.DAT"));
        QVERIFY(!rec->SaveAs(tempDirPath(dir), "rec1.cfg"));
        QCOMPARE(rec->errorText, "Data File Open Failed" + tempDirPath(dir) + "rec1.DAT");
        QCOMPARE(readAll(dir.filePath("rec1.CFG")), QByteArray("old configuration\n"));
        // The header has been replaced or created by then, the configuration has not, and no INF,
        // AUX or LABEL file follows. rec1.DAT is the directory made above.
        QCOMPARE(entriesOf(dir.path()), (QStringList{"rec1.CFG", "rec1.DAT", "rec1.HDR"}));
    }

    // Writes that fail part way (here: past the file size limit of a child
    // process) replace no file; the small files are still in the save
    // files' buffers when they are committed.
    void failedWritesKeepOldFiles()
    {
        auto rec = smallRecording();
        rec->headerText = "a header longer than the limit\n";
        QTemporaryDir dir;
        const QStringList names{"rec1.HDR", "rec1.CFG", "rec1.DAT"};
        for (const QString &name : names)
            QVERIFY(testsupport::writeFile(dir.filePath(name), "old " + name.toLatin1()));
        // The limit is set in a child process so that it does not affect this one. The result
        // tells three cases apart: 2 if the limit could not be set, 1 if SaveAs claimed success,
        // and 0 if it failed as it should.
        const int saved = testsupport::runInChild([&rec, &dir] {
            if (!testsupport::limitFileSize(16))
                return 2;
            return rec->SaveAs(tempDirPath(dir), "rec1.cfg") ? 1 : 0;
        });
        QCOMPARE(saved, 0);
        for (const QString &name : names)
            QCOMPARE(readAll(dir.filePath(name)), "old " + name.toLatin1());
        // A leftover temporary file would appear as an extra entry here.
        QCOMPARE(entriesOf(dir.path()), (QStringList{"rec1.CFG", "rec1.DAT", "rec1.HDR"}));
    }

    void refusedRecordings_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("message");
        QTest::newRow("comma in a channel name")
            << "comma" << "The text \"I,a\" holds a comma or a line break";
        QTest::newRow("line break in the station name")
            << "lineBreak" << "The text \"S\n1\" holds a comma or a line break";
        QTest::newRow("sample beyond 16 bits in BINARY")
            << "binaryRange" << "Sample 40000 of channel Ia does not fit a BINARY data file";
        QTest::newRow("valid sample equal to the BINARY missing marker")
            << "binaryMarker" << "Sample -32768 of channel Ia does not fit a BINARY data file";
        QTest::newRow("valid sample equal to the ASCII missing marker")
            << "asciiMarker" << "Sample 99999 of channel Ia does not fit an ASCII data file";
        QTest::newRow("valid sample below the ASCII range")
            << "asciiLow" << "Sample -100000 of channel Ia does not fit an ASCII data file";
        QTest::newRow("too many analog channels")
            << "channels" << "Channel Count Over Limited(2048A,2048D)!";
        // Rates are numbered from 1 in the message.
        QTest::newRow("rate 0 with samples")
            << "rateZero" << "Sampling rate 1 is 0 but holds samples";
        QTest::newRow("more segments than a configuration holds")
            << "segments" << "Rate Count Over Limited(10000)!";
    }

    void refusedRecordings()
    {
        QFETCH(QString, variant);
        QFETCH(QString, message);
        auto rec = smallRecording();
        if (variant == "comma") {
            rec->analogChannels[0].chId = "I,a";
        } else if (variant == "lineBreak") {
            rec->stationName = "S\n1";
        } else if (variant == "binaryRange") {
            rec->isAscii = false;
            rec->analogChannels[0].samples[2] = 40000;
        } else if (variant == "binaryMarker") {
            rec->isAscii = false;
            // The sample is valid and fits 16 bits, but in a 1999 file its bytes would mean a
            // missing value. The value 99999 below is the same case for ASCII.
            rec->analogChannels[0].samples[2] = -32768;
        } else if (variant == "asciiMarker") {
            rec->analogChannels[0].samples[2] = 99999;
        } else if (variant == "asciiLow") {
            rec->analogChannels[0].samples[2] = -100000;
        } else if (variant == "channels") {
            // With the two channels already there this makes 2 + 2047 = 2049, one more than the
            // limit.
            for (int i = 0; i < 2047; ++i)
                rec->analogChannels.append(rec->analogChannels.at(0));
        } else if (variant == "rateZero") {
            rec->sampleRates = {0.0};
        } else if (variant == "segments") {
            // All three have to grow together. The rate count is cut to the length of the vectors,
            // so 10001 in the member alone would not exceed the limit.
            rec->rateCount = 10001;
            rec->sampleRates.fill(1000.0, 10001);
            rec->segmentCounts.fill(1, 10001);
        }
        QTemporaryDir dir;
        QVERIFY(!rec->SaveAs(tempDirPath(dir), "rec1.cfg"));
        QCOMPARE(rec->errorText, message);
        // The recording is checked before the first file is created, so a refusal leaves the
        // directory empty.
        QCOMPARE(entriesOf(dir.path()), QStringList());
    }

    void invalidSampleBeyond16BitsIsWritten()
    {
        auto rec = smallRecording();
        rec->isAscii = false;
        // Sample 1 of this channel is the invalid one. The marker is written in place of its
        // value, so the range check must pass over it; the same value in a valid sample would make
        // SaveAs fail.
        rec->analogChannels[1].samples[1] = 99999;
        QTemporaryDir dir;
        QVERIFY(rec->SaveAs(tempDirPath(dir), "rec1"));
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its moc output included in that same file,
// below the class, or its meta-object would be missing at link time.
OSCIVANE_TEST_MAIN(TestWriters)
#include "tst_writers.moc"
