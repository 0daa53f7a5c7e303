/*
 * Tests the reading of recorded data: the fixed-rate and time-stamped readers of CComtradeFile,
 * the size check in SampleSeries, and the DataLineReader and DataRecordReader sources. A reader
 * test sets up a CComtradeFile with configure and a sample count, stores bytes with writeData,
 * reads them, then compares series, validity bits, stamps and errorText. The set-up has to come
 * before the read, because the number of samples and channels expected is taken from it and not
 * from the data. Short input splits the cases: a fixed-rate ASCII file fails at its first missing
 * line, while a BINARY or time-stamped one succeeds with invalid zeros for the rest. The source
 * tests at the end need no recording and run on a QBuffer.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "DataLineReader.h"
#include "DataRecordReader.h"
#include "ReaderFixtures.h"
#include "SampleSeries.h"

#include <QBuffer>

#include <cmath>

#include <memory>

using namespace readerfixtures;

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot named without that ending. Each QFETCH must repeat the name and type of an
// addColumn in that _data slot, so a column is renamed or retyped in both places together.
class TestReaders : public QObject
{
    Q_OBJECT

private slots:
    // ---- fixed-rate data file ------------------------------------------------

    void fixedRateStamps_data()
    {
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<QVector<int>>("counts");
        // True when the counts are numbers of the last sample of each segment, false when they are
        // samples per segment. With the same layout, counts {3, 2} become end samples {3, 5}.
        QTest::addColumn<bool>("cumulative");
        QTest::addColumn<QVector<qint64>>("stamps");
        // The samples per segment expected in segmentCounts after the read, whichever way the
        // counts were given.
        QTest::addColumn<QVector<int>>("perSegment");
        using S = QVector<qint64>;
        QTest::newRow("one segment") << QVector<double>{1000} << QVector<int>{5} << false
                                     << S{0, 1000, 2000, 3000, 4000} << QVector<int>{5};
        // The first sample of a segment follows the last one of the segment before by that earlier
        // segment's period. Sample 3 therefore lies 1000 us after sample 2, at 3000, and only
        // sample 4 is a full 500 Hz period later, at 5000.
        QTest::newRow("counts") << QVector<double>{1000, 500} << QVector<int>{3, 2} << false
                                << S{0, 1000, 2000, 3000, 5000} << QVector<int>{3, 2};
        // Cumulative or not, the two samples of the 500 Hz segment lie 2 ms
        // apart, as the cursor times place them.
        QTest::newRow("end samples") << QVector<double>{1000, 500} << QVector<int>{3, 5} << true
                                     << S{0, 1000, 2000, 3000, 5000} << QVector<int>{3, 2};
        // The expected stamps are those of 1200 Hz with the fraction of a microsecond dropped:
        // 833.3, 1666.7 and 2500 us. The full 1200.7 Hz would put the fourth sample at 2498 us
        // instead.
        QTest::newRow("fractional rate") << QVector<double>{1200.7} << QVector<int>{4} << false
                                         << S{0, 833, 1666, 2500} << QVector<int>{4};
        // Two periods at 1200 Hz end at 1666.7 us, which is where the second segment starts. One
        // 1000 Hz period later is 2666.7 us, stored as 2666. End samples {2, 4} and the counts {2,
        // 2} of the next row must give the same result.
        QTest::newRow("fractional rate, end samples")
            << QVector<double>{1200.7, 1000} << QVector<int>{2, 4} << true
            << S{0, 833, 1666, 2666} << QVector<int>{2, 2};
        QTest::newRow("fractional rate, counts")
            << QVector<double>{1200.7, 1000} << QVector<int>{2, 2} << false
            << S{0, 833, 1666, 2666} << QVector<int>{2, 2};
        // An end sample below the one before it gives an empty segment, not a negative count. The
        // next segment is measured from that lower number: 6 - 2 = 4. The total is then 4 + 0 + 4
        // = 8 samples, more than the last end sample of 6, so the data file needs eight lines.
        QTest::newRow("end samples going backwards")
            << QVector<double>{1000, 1000, 1000} << QVector<int>{4, 2, 6} << true
            << S{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000} << QVector<int>{4, 0, 4};
    }

    void fixedRateStamps()
    {
        QFETCH(QVector<double>, rates);
        QFETCH(QVector<int>, counts);
        QFETCH(bool, cumulative);
        QFETCH(QVector<qint64>, stamps);
        QFETCH(QVector<int>, perSegment);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 0, true);
        setRates(*file, rates, counts, cumulative);
        // The stamps written to the file are all zero, so the expected ones can only come from the
        // rates. The number of lines equals the number of expected stamps, because a missing line
        // would fail the read.
        QVERIFY(writeData(*file, asciiLines(QVector<qint64>(stamps.size()), 3)));
        QVERIFY(file->ReadDataFile());
        QCOMPARE(file->segmentCounts, perSegment);
        QCOMPARE(file->timeStamps, stamps);
        QCOMPARE(file->analogChannels.at(0).samples, QVector<qint32>(stamps.size(), 3));
        // One full scale per analog channel is expected, and this configuration has one channel.
        QCOMPARE(file->fullScales, QVector<double>{10.0});
    }

    // A recording of 83 rate lines, 7 samples each at 3000 Hz: the stamps
    // and the cursor times of every sample agree to the rounding of the
    // milliseconds.
    void manyRateLinesKeepTheirTimes()
    {
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 0, true);
        // 83 segments of 7 samples make the 581 lines written below. A segment lasts 7 / 3 = 2.33
        // ms, so rounding to whole milliseconds at each rate line would lose a third of a
        // millisecond each time, about 27 ms by the last segment.
        setRates(*file, QVector<double>(83, 3000), QVector<int>(83, 7), false);
        QVERIFY(writeData(*file, asciiLines(QVector<qint64>(581), 3)));
        QVERIFY(file->ReadDataFile());
        // Puts the cursor times on the same zero as the stamps, whose first value is 0, so that
        // the two can be compared directly.
        file->firstSampleOffsetMs = 0;
        QCOMPARE(file->TotalDots(), 581);
        for (int i = 0; i < file->TotalDots(); ++i) {
            const double stampMs = file->timeStamps.at(i) / 1000.0;
            // Rounding to the nearest millisecond accounts for up to 0.5 ms of difference. The
            // remaining 0.01 ms leaves room for stamps that are whole microseconds.
            QVERIFY2(std::fabs(file->DotToTime(i) - stampMs) <= 0.51,
                     qPrintable(QString("sample %1: %2 ms, stamp %3 ms")
                                    .arg(i)
                                    .arg(file->DotToTime(i))
                                    .arg(stampMs)));
        }
        // Sample 580 lies 580 / 3 ms after the first.
        QCOMPARE(file->DotToTime(580), 193);
    }

    void asciiLineFormat_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QByteArray>("text");
        // Number of the first unusable line, counted from 1 as the error message counts it.
        QTest::addColumn<int>("badLine"); // 0: reads
        QTest::newRow("exact") << 2 << QByteArray("1,0,5,1\n2,1000,6,0\n") << 0;
        QTest::newRow("CRLF and no final line feed")
            << 2 << QByteArray("1,0,5,1\r\n2,1000,6,0") << 0;
        QTest::newRow("lines after the samples ignored")
            << 1 << QByteArray("1,0,5,1\n\nbroken\n") << 0;
        // Ten good lines for twelve samples: the first line that is not there, the 11th, is
        // reported as the badly formed one.
        QTest::newRow("too few lines") << 12 << QByteArray("1,0,5,1\n").repeated(10) << 11;
        // Too small for the configuration's lines: named without sizing the
        // series, with the same message.
        QTest::newRow("far too few lines")
            << 10000 << QByteArray("1,0,5,1\n").repeated(1000) << 1001;
        // The count is also far above the most samples a recording may hold, yet the missing line
        // is what gets reported. That is why the tests of the count limit use BINARY data.
        QTest::newRow("a billion samples, ten lines")
            << 1000000000 << QByteArray("1,0,5,1\n").repeated(10) << 11;
        QTest::newRow("bad line in a far too short file")
            << 10000 << QByteArray("1,0,5,1\n2,0,5\n3,0,5,1\n") << 2;
        QTest::newRow("field missing") << 3 << QByteArray("1,0,5,1\n2,0,5\n3,0,5,1\n") << 2;
        QTest::newRow("extra field") << 1 << QByteArray("1,0,5,1,9\n") << 1;
        // An empty line is not skipped. It takes the place of the third sample and fails there,
        // although a good line follows it.
        QTest::newRow("empty line") << 3 << QByteArray("1,0,5,1\n2,0,5,1\n\n3,0,5,1\n") << 3;
    }

    void asciiLineFormat()
    {
        QFETCH(int, samples);
        QFETCH(QByteArray, text);
        QFETCH(int, badLine);
        auto file = std::make_unique<CComtradeFile>();
        // One analog and one status channel make four fields per line: number, stamp, sample and
        // status. A line with three or five fields is refused.
        configure(*file, 1, 1, true);
        setRates(*file, {1000}, {samples}, false);
        QVERIFY(writeData(*file, text));
        QCOMPARE(file->ReadDataFile(), badLine == 0);
        QCOMPARE(file->errorText, badLine == 0 ? QString()
                                               : QString::fromUtf8("数据文件 %1 行格式不正确")
                                                     .arg(badLine));
        // Checks the first sample only, since the series are of interest here just where the read
        // succeeds.
        if (badLine == 0) {
            QCOMPARE(file->analogChannels.at(0).samples.at(0), 5);
            QCOMPARE(file->digitalChannels.at(0).states.at(0), char(1));
        }
    }

    void asciiValues_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("blank before") << QByteArray(" 7") << 7 << true;
        QTest::newRow("tab and CR around") << QByteArray("\t7\r") << 7 << true;
        QTest::newRow("plus sign") << QByteArray("+7") << 7 << true;
        QTest::newRow("leading zeros") << QByteArray("007") << 7 << true;
        QTest::newRow("minus zero") << QByteArray("-0") << 0 << true;
        // The literal is split because a hexadecimal escape takes in every hex digit that follows
        // it: unsplit, the 5 would become part of the last escape. The rows with a no-break space
        // before a digit are split for the same reason.
        QTest::newRow("unicode minus") << QByteArray("\xE2\x88\x92" "5") << -5 << true;
        QTest::newRow("no-break space") << QByteArray("\xC2\xA0" "5") << 5 << true;
        // Numbers written in other forms give their integer part.
        QTest::newRow("exponent") << QByteArray("1e3") << 1000 << true;
        QTest::newRow("decimal point") << QByteArray("1.5") << 1 << true;
        // The fraction is cut off towards zero, so -12.75 gives -12 and not -13.
        QTest::newRow("negative decimal") << QByteArray(" -12.75 ") << -12 << true;
        QTest::newRow("whole decimal") << QByteArray("100.0") << 100 << true;
        QTest::newRow("decimal, no-break space") << QByteArray("\xC2\xA0" "2.5") << 2 << true;
        // The fraction is dropped before the range is checked: 99998.9 becomes 99998, the largest
        // valid count, while 99999.0 in the next row becomes the marker 99999.
        QTest::newRow("largest valid decimal") << QByteArray("99998.9") << 99998 << true;
        QTest::newRow("missing marker as decimal") << QByteArray("99999.0") << 0 << false;
        // Text that is no number is no reading.
        QTest::newRow("inner blank") << QByteArray("- 5") << 0 << false;
        QTest::newRow("word") << QByteArray("abc") << 0 << false;
        QTest::newRow("number and word") << QByteArray("12abc") << 0 << false;
        QTest::newRow("not a number") << QByteArray("nan") << 0 << false;
        QTest::newRow("infinity") << QByteArray("inf") << 0 << false;
        // The three bytes are one character, a full-width 5. It does not count as a digit, unlike
        // the minus sign and blank outside ASCII accepted above.
        QTest::newRow("full-width digit") << QByteArray("\xEF\xBC\x95") << 0 << false;
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << 0 << false;
        // One more than the largest signed 64-bit number, 9223372036854775807, so this is the
        // smallest whole number that overflows.
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << 0 << false;
        // Missing values: the marker range and empty fields.
        QTest::newRow("largest valid") << QByteArray("99998") << 99998 << true;
        // Together with the row before, this marks both ends of the valid range, -99999 to 99998.
        // The rows that follow step just outside it and then to the limits of 32 bits.
        QTest::newRow("smallest valid") << QByteArray("-99999") << -99999 << true;
        QTest::newRow("missing marker") << QByteArray("99999") << 0 << false;
        QTest::newRow("below the range") << QByteArray("-100000") << 0 << false;
        QTest::newRow("largest int") << QByteArray("2147483647") << 0 << false;
        QTest::newRow("beyond int") << QByteArray("2147483648") << 0 << false;
        QTest::newRow("smallest int") << QByteArray("-2147483648") << 0 << false;
        QTest::newRow("empty") << QByteArray("") << 0 << false;
        QTest::newRow("blanks only") << QByteArray(" \t ") << 0 << false;
        QTest::newRow("no-break space only") << QByteArray("\xC2\xA0") << 0 << false;
    }

    void asciiValues()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, value);
        QFETCH(bool, valid);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 3, true);
        // The range of missing values applies from this revision on. Without the year, fields such
        // as 99999 would be read as ordinary samples and their rows would fail.
        file->revYear = "1999";
        setRates(*file, {1000}, {1}, false);
        // The field under test sits between the stamp and three status fields. Those show the low
        // byte at work: 257 is 256 + 1 and keeps 1, and -3 keeps 256 - 3 = 253.
        QVERIFY(writeData(*file, "1,0," + field + ",1,257,-3\n"));
        QVERIFY(file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples.at(0), value);
        QCOMPARE(file->analogChannels.at(0).valid.testBit(0), valid);
        // Status channels keep the low byte of the value.
        QCOMPARE(statesOf(file->digitalChannels.at(0).states + file->digitalChannels.at(1).states
                          + file->digitalChannels.at(2).states),
                 (QVector<int>{1, 1, 253}));
    }

    // Both data readers treat the ASCII missing values alike.
    void asciiMissingValues_data()
    {
        QTest::addColumn<bool>("stamped");
        QTest::newRow("fixed rates") << false;
        QTest::newRow("time-stamped") << true;
    }

    // Runs the same four lines through both readers and holds them to a single set of expected
    // values, so a change to the missing-value rules has to be made for both.
    void asciiMissingValues()
    {
        QFETCH(bool, stamped);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 2, 1, true);
        file->revYear = "1999";
        if (stamped) {
            // The time-stamped reader takes its number of samples from stampedSampleCount, where
            // the fixed-rate reader uses the segments given to setRates.
            file->isTimeStamped = true;
            file->stampedSampleCount = 4;
        } else {
            setRates(*file, {1000}, {4}, false);
        }
        // The status field of the first line is 99999 and is expected to read as 0. Its low byte
        // would be 159, so the missing-value check has to come before the value is cut to a byte.
        // An empty status field gives 0 as well.
        QVERIFY(writeData(*file, "1,0,99999,5,99999\n"
                                 "2,1000,,-99999,1\n"
                                 "3,2000, ,99998,\n"
                                 "4,3000,12,-100000,1\n"));
        QVERIFY(stamped ? file->ReadStampedDataFile() : file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, (QVector<qint32>{0, 0, 0, 12}));
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), QString("0001"));
        QCOMPARE(file->analogChannels.at(1).samples, (QVector<qint32>{5, -99999, 99998, 0}));
        QCOMPARE(validPattern(file->analogChannels.at(1).valid), QString("1110"));
        QCOMPARE(statesOf(file->digitalChannels.at(0).states), (QVector<int>{0, 1, 0, 1}));
        // The stamps in the lines are 1000 us apart, the period of 1000 Hz, so the times read from
        // the file and those worked out from the rate agree.
        QCOMPARE(file->timeStamps, (QVector<qint64>{0, 1000, 2000, 3000}));
    }

    // The missing-value range came with the 1999 revision: before it, and
    // in a file without a year, every whole count of 32 bits is a sample
    // (relays of that revision write six-character counts such as 271000).
    // Fields that hold no count stay missing in every revision.
    void asciiCountsByRevision_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<QVector<qint32>>("samples");
        QTest::addColumn<QString>("valid");
        // The entries follow the order of the fields in the test: six counts that fit 32 bits,
        // then one too large, an empty field, a word and a plain 12. The smallest int is written
        // as a subtraction because 2147483648 does not fit a 32-bit int.
        const QVector<qint32> all{271000, -130999, 99999, -100000, 2147483647, -2147483647 - 1,
                                  0, 0, 0, 12};
        // From 1999 on, the six counts that were samples before fall outside -99999 to 99998 and
        // turn into invalid zeros. Only the 12 is left.
        const QVector<qint32> markers{0, 0, 0, 0, 0, 0, 0, 0, 0, 12};
        for (bool stamped : {false, true}) {
            const QByteArray reader = stamped ? ", time-stamped" : ", fixed rates";
            QTest::newRow("no year" + reader) << "" << stamped << all << "1111110001";
            QTest::newRow("1991" + reader) << "1991" << stamped << all << "1111110001";
            QTest::newRow("1999" + reader) << "1999" << stamped << markers << "0000000001";
            QTest::newRow("2013" + reader) << "2013" << stamped << markers << "0000000001";
        }
    }

    void asciiCountsByRevision()
    {
        QFETCH(QString, revision);
        QFETCH(bool, stamped);
        QFETCH(QVector<qint32>, samples);
        QFETCH(QString, valid);
        // The final 12 is valid in every revision and shows that reading goes on normally after
        // the fields that were refused.
        const QList<QByteArray> fields{"271000", "-130999", "99999", "-100000", "2147483647",
                                       "-2147483648", "2147483648", "", "abc", "12"};
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 1, true);
        file->revYear = revision;
        if (stamped) {
            file->isTimeStamped = true;
            file->stampedSampleCount = fields.size();
        } else {
            setRates(*file, {1000}, {fields.size()}, false);
        }
        QByteArray text;
        for (int i = 0; i < fields.size(); ++i)
            text += QByteArray::number(i + 1) + ',' + QByteArray::number(i * 1000) + ','
                    + fields.at(i) + ",1\n";
        QVERIFY(writeData(*file, text));
        QVERIFY(stamped ? file->ReadStampedDataFile() : file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, samples);
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), valid);
        // The status field of each line is 1 and must stay so whatever became of the analog field
        // beside it.
        QCOMPARE(statesOf(file->digitalChannels.at(0).states), QVector<int>(fields.size(), 1));
    }

    void binaryValues_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("valid");
        // From the 1999 revision on -32768 marks a missing value, as in the
        // time-stamped reader; before, it is a sample like any other.
        QTest::newRow("00 80, 1999") << "1999" << QByteArray("\x00\x80", 2) << 0 << "0";
        // The length is passed explicitly because the first byte is zero: built from the literal
        // alone, the array would end there and be empty.
        QTest::newRow("00 80, 2013") << "2013" << QByteArray("\x00\x80", 2) << 0 << "0";
        QTest::newRow("00 80, no year") << "" << QByteArray("\x00\x80", 2) << -32768 << "1";
        QTest::newRow("00 80, 1991") << "1991" << QByteArray("\x00\x80", 2) << -32768 << "1";
        // The low byte comes first, so 01 80 is 0x8001, or -32767. It is the neighbour of the
        // missing marker and has to stay a valid sample.
        QTest::newRow("01 80") << "1999" << QByteArray("\x01\x80", 2) << -32767 << "1";
        QTest::newRow("01 80, 1991") << "1991" << QByteArray("\x01\x80", 2) << -32767 << "1";
        QTest::newRow("FF FF") << "1999" << QByteArray("\xFF\xFF", 2) << -1 << "1";
        // Shows the byte order with two different bytes: 0x1234 is 4660, while the reverse order
        // would give 0x3412, or 13330.
        QTest::newRow("34 12") << "1999" << QByteArray("\x34\x12", 2) << 4660 << "1";
        QTest::newRow("FF 7F") << "1999" << QByteArray("\xFF\x7F", 2) << 32767 << "1";
    }

    void binaryValues()
    {
        QFETCH(QString, revision);
        QFETCH(QByteArray, bytes);
        QFETCH(int, value);
        QFETCH(QString, valid);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 0, false);
        file->revYear = revision;
        setRates(*file, {1000}, {1}, false);
        // Eight filler bytes stand for the record number and the stamp. They are not zero, so a
        // sample taken from the wrong offset would show up as 0x1111 = 4369.
        QVERIFY(writeData(*file, QByteArray(8, '\x11') + bytes));
        QVERIFY(file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, QVector<qint32>{value});
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), valid);
    }

    void binaryStatusBits()
    {
        // 17 status channels: two status words, four bytes per record.
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 17, false);
        setRates(*file, {1000}, {1}, false);
        // The first word is 0x8005, with bits 0, 2 and 15 set, and the second is 0x0001. The
        // lowest bit is the first channel of a word, so channels 1, 3, 16 and 17 are on. The 17th
        // proves that reading carries on into the second word.
        QVERIFY(writeData(*file, record(1, 0, {9}, QByteArray("\x05\x80\x01\x00", 4))));
        QVERIFY(file->ReadDataFile());
        QVector<int> states;
        for (const DigitalChannel &ch : file->digitalChannels)
            states << int(ch.states.at(0));
        QCOMPARE(states, (QVector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
        QCOMPARE(file->analogChannels.at(0).samples, QVector<qint32>{9});
    }

    void binaryShortFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVector<qint32>>("samples");
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QVector<int>>("states");
        QByteArray three;
        for (qint16 i = 1; i <= 3; ++i)
            three += record(i, 0, {qint16(100 * i)}, QByteArray("\x01\x00", 2));
        // The status word is 0x0101 here. Only bit 0 belongs to the single channel, so the bit set
        // in the upper byte must have no effect.
        QTest::newRow("complete") << three + record(4, 0, {400}, QByteArray(2, '\x01'))
                                  << QVector<qint32>{100, 200, 300, 400} << "1111"
                                  << QVector<int>{1, 1, 1, 1};
        // The five bytes are less than one record of 8 + 2 + 2 = 12 bytes. The fragment is dropped
        // whole, and sample 4 reads as an invalid 0 with its status off.
        QTest::newRow("partial last record")
            << three + QByteArray("\x04\x00\x00\x00\x00", 5) << QVector<qint32>{100, 200, 300, 0}
            << "1110" << QVector<int>{1, 1, 1, 0};
        QTest::newRow("no complete record")
            << QByteArray("\x01\x00\x00\x00\x00", 5) << QVector<qint32>(4, 0) << "0000"
            << QVector<int>(4, 0);
        QTest::newRow("empty file") << QByteArray() << QVector<qint32>(4, 0) << "0000"
                                    << QVector<int>(4, 0);
    }

    void binaryShortFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVector<qint32>, samples);
        QFETCH(QString, valid);
        QFETCH(QVector<int>, states);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 1, false);
        setRates(*file, {1000}, {4}, false);
        QVERIFY(writeData(*file, bytes));
        // The read succeeds in every row, even for an empty file. A caller can tell missing
        // samples only by their cleared validity bits.
        QVERIFY(file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, samples);
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), valid);
        QCOMPARE(statesOf(file->digitalChannels.at(0).states), states);
        // The stamps cover all four samples however few records there are, because they come from
        // the rate and the configured count.
        QCOMPARE(file->timeStamps, (QVector<qint64>{0, 1000, 2000, 3000}));
    }

    // Reads one recording stored in both formats from the test data. The ASCII copy is compared
    // with the BINARY one field by field, so fixed expected values are needed mainly for the
    // BINARY side.
    void twinsReadTheSame()
    {
        auto ascii = std::make_unique<CComtradeFile>();
        auto binary = std::make_unique<CComtradeFile>();
        for (auto *file : {ascii.get(), binary.get()}) {
            const QString stem = file == ascii.get() ? "readers/twin_ascii" : "readers/twin_binary";
            file->cfgPath = testsupport::dataPath(stem + ".cfg");
            file->datPath = testsupport::dataPath(stem + ".dat");
            // Must run before ReadDataFile: these two objects are not set up by configure, so
            // format, channels and rates come from the .cfg file.
            QVERIFY(file->ReadConfigFile());
            QVERIFY(file->ReadDataFile());
        }
        QVERIFY(ascii->isAscii);
        QVERIFY(!binary->isAscii);
        QCOMPARE(binary->segmentCounts, (QVector<int>{4, 2}));
        // Cumulative end samples 4 and 6: the 500 Hz samples 2 ms apart.
        QCOMPARE(binary->timeStamps, (QVector<qint64>{0, 1000, 2000, 3000, 4000, 6000}));
        QCOMPARE(binary->firstSampleOffsetMs, -4);
        // Sample 4 of Ia is missing: 0x8000 in the binary twin, 99999 in
        // the ASCII one.
        QCOMPARE(binary->analogChannels.at(0).samples,
                 (QVector<qint32>{0, 100, -100, 32767, 0, 5}));
        QCOMPARE(validPattern(binary->analogChannels.at(0).valid), QString("111101"));
        QCOMPARE(validPattern(binary->analogChannels.at(2).valid), QString("111111"));
        QCOMPARE(binary->analogChannels.at(2).samples,
                 (QVector<qint32>{-20000, -10000, 0, 10000, 20000, 30000}));
        QCOMPARE(binary->analogChannels.at(2).unit, QString("V"));
        // Status channel d is 1 where (7d + 3s) mod 5 is 0.
        QCOMPARE(statesOf(binary->digitalChannels.at(16).states),
                 (QVector<int>{0, 1, 0, 0, 0, 0}));
        // Channels and samples count from 0 in the rule above. For channel 5, 7 x 5 + 3s is 35 at
        // sample 0 and 50 at sample 5, both multiples of 5. For channel 16 it is 115 at sample 1.
        QCOMPARE(statesOf(binary->digitalChannels.at(5).states),
                 (QVector<int>{1, 0, 0, 0, 0, 1}));

        QCOMPARE(ascii->segmentCounts, binary->segmentCounts);
        QCOMPARE(ascii->timeStamps, binary->timeStamps);
        QCOMPARE(ascii->fullScales, QVector<double>(3, 10.0));
        QCOMPARE(ascii->fullScales, binary->fullScales);
        QCOMPARE(ascii->analogChannels.size(), binary->analogChannels.size());
        for (int c = 0; c < ascii->analogChannels.size(); ++c) {
            const AnalogChannel &a = ascii->analogChannels.at(c);
            const AnalogChannel &b = binary->analogChannels.at(c);
            QCOMPARE(a.chId, b.chId);
            QCOMPARE(a.multiplier, b.multiplier);
            QCOMPARE(a.samples, b.samples);
            // Comparing the validity bits as well matters because a missing sample is stored as 0,
            // which the samples alone would not tell from a real 0.
            QCOMPARE(a.valid, b.valid);
        }
        QCOMPARE(ascii->digitalChannels.size(), binary->digitalChannels.size());
        for (int d = 0; d < ascii->digitalChannels.size(); ++d) {
            QCOMPARE(ascii->digitalChannels.at(d).chId, binary->digitalChannels.at(d).chId);
            QCOMPARE(ascii->digitalChannels.at(d).states, binary->digitalChannels.at(d).states);
        }
    }

    void dataFailsWithoutMessage_data()
    {
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("status");
        QTest::addColumn<QVector<int>>("counts");
        // A configuration with nothing to read, no samples or no channels, makes ReadDataFile
        // return false and leaves errorText empty. A caller therefore cannot take an empty
        // errorText as a sign of success.
        QTest::newRow("no samples") << 1 << 0 << QVector<int>{0};
        QTest::newRow("no channels") << 0 << 0 << QVector<int>{4};
    }

    void dataFailsWithoutMessage()
    {
        QFETCH(int, analog);
        QFETCH(int, status);
        QFETCH(QVector<int>, counts);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, analog, status, true);
        setRates(*file, {1000}, counts, false);
        QVERIFY(writeData(*file, "1,0,1\n"));
        QVERIFY(!file->ReadDataFile());
        QCOMPARE(file->errorText, QString());
    }

    void dataOpenFails()
    {
        for (bool stamped : {false, true}) {
            auto file = std::make_unique<CComtradeFile>();
            configure(*file, 1, 0, true);
            // Both readers get a count of four samples, here through the rates and below through
            // stampedSampleCount, so that the missing file is the reason for the failure.
            setRates(*file, {1000}, {4}, false);
            file->stampedSampleCount = 4;
            // Captures by reference, so the second call sees the datPath set in between.
            auto read = [&] { return stamped ? file->ReadStampedDataFile() : file->ReadDataFile(); };
            QVERIFY(!read());
            QCOMPARE(file->errorText, QString("Data File Open Failed"));
            file->datPath = workFile("missing.dat");
            QVERIFY(!read());
            // The path follows the message without a separator. The second failure replaces the
            // text of the first and does not add to it.
            QCOMPARE(file->errorText, "Data File Open Failed" + workFile("missing.dat"));
        }
    }

    // What the configuration asks for is bounded before anything is sized,
    // whatever the data file holds.
    void sampleCountChecked_data()
    {
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        const QString tooMany = "Too many samples: the configuration gives %1, a recording "
                                "holds at most 268435447";
        // 20,000,000 x (8 + 4 x 64) bytes + 64 x 2,500,000 validity bytes
        // + 64 summaries of 666,668 blocks of 8 bytes (625,000 blocks of 32
        // samples, then 39,063, 2,442, 153 and 10 of 16 blocks each).
        const QString tooMuch = "Too many samples: the configuration gives 20000000 samples of "
                                "64 channels, 5514 MiB of series; a recording takes at most "
                                "4096 MiB";
        QTest::newRow("endsamp 2e9") << false << 1 << 2000000000 << tooMany.arg(2000000000);
        // This count breaks the series budget too, but the limit on the number of samples is
        // checked first and gives the message.
        QTest::newRow("1e9 samples of 64 channels")
            << false << 64 << 1000000000 << tooMany.arg(1000000000);
        QTest::newRow("time-stamped count 2e9")
            << true << 1 << 2000000000 << tooMany.arg(2000000000);
        QTest::newRow("64 channels beyond the series budget") << false << 64 << 20000000 << tooMuch;
        QTest::newRow("time-stamped, beyond the series budget")
            << true << 64 << 20000000 << tooMuch;
    }

    void sampleCountChecked()
    {
        QFETCH(bool, stamped);
        QFETCH(int, analog);
        QFETCH(int, count);
        QFETCH(QString, message);
        auto file = std::make_unique<CComtradeFile>();
        // BINARY is needed here: with ASCII data this short, the first missing line would be
        // reported in place of the count.
        configure(*file, analog, 0, false);
        if (stamped)
            file->stampedSampleCount = count;
        else
            setRates(*file, {1000}, {count}, false);
        QVERIFY(writeData(*file, record(1, 0, QVector<qint16>(analog, 1))));
        QVERIFY(!(stamped ? file->ReadStampedDataFile() : file->ReadDataFile()));
        QCOMPARE(file->errorText, message);
        // The series must still be empty after the refusal, which shows that the check runs before
        // memory is taken for them.
        QVERIFY(file->analogChannels.at(0).samples.isEmpty());
    }

    // The series budget counts every series the configuration asks for.
    void seriesBudget_data()
    {
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("accepted");
        // 24 status channels and the stamp: 32 bytes a sample, 2^27 samples
        // are exactly 4 GiB.
        QTest::newRow("exactly 4 GiB") << 0 << 24 << qint64(134217728) << true;
        // The limit itself is allowed: 2^27 samples of 32 bytes are exactly 2^32 bytes. One more
        // sample adds 32 bytes and is refused.
        QTest::newRow("one sample more") << 0 << 24 << qint64(134217729) << false;
        // 64 analog channels: 264 bytes a sample, 8 validity bytes per 8
        // and a summary of 8 bytes per 32 samples (and per 16 blocks
        // above): 14,000,000 samples take 4,046,933,504 bytes, 15,000,000
        // take 4,336,001,024.
        QTest::newRow("64 channels, 14,000,000") << 64 << 0 << qint64(14000000) << true;
        // Only the summaries push this row over. Stamps, samples and validity take 3,960,000,000 +
        // 120,000,000 bytes, still below the limit of 4,294,967,296, so a check that left the
        // summaries out would accept it.
        QTest::newRow("64 channels, 15,000,000") << 64 << 0 << qint64(15000000) << false;
        // Over the limit even without summaries: 4,224,000,000 bytes of stamps and samples fit,
        // but the 128,000,000 validity bytes bring them to 4,352,000,000.
        QTest::newRow("64 channels, 16,000,000") << 64 << 0 << qint64(16000000) << false;
    }

    void seriesBudget()
    {
        QFETCH(int, analog);
        QFETCH(int, status);
        QFETCH(qint64, count);
        QFETCH(bool, accepted);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, analog, status, false);
        // Calls the check directly, with no data file and no read, so that the accepted rows do
        // not have to allocate close to 4 GiB.
        QCOMPARE(SampleSeries::checkCount(*file, count), accepted);
        QCOMPARE(file->errorText.isEmpty(), accepted);
    }

    // A data file far shorter than its configuration (a recorder that
    // stopped writing) keeps what it holds: the rest reads as invalid zeros.
    void farTooShortFileOpens_data()
    {
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<bool>("ascii");
        QTest::newRow("BINARY") << false << false;
        QTest::newRow("time-stamped BINARY") << true << false;
        // Time-stamped ASCII data may stop early. There is no row for fixed-rate ASCII, because
        // that reader fails at the first missing line.
        QTest::newRow("time-stamped ASCII") << true << true;
    }

    void farTooShortFileOpens()
    {
        QFETCH(bool, stamped);
        QFETCH(bool, ascii);
        // 1000 of 6,000,000 samples: the missing part alone is more than
        // 64 MiB of series and more than the file holds.
        const int count = 6000000;
        const int held = 1000;
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 1, ascii);
        if (stamped)
            file->stampedSampleCount = count;
        else
            setRates(*file, {1000}, {count}, false);
        QByteArray bytes;
        for (int i = 0; i < held; ++i)
            bytes += ascii ? QByteArray::number(i + 1) + ',' + QByteArray::number(1000 * i) + ','
                                 + QByteArray::number(i + 1) + ",1\n"
                           : record(i + 1, 1000 * i, {qint16(i + 1)}, QByteArray("\x01\x00", 2));
        QVERIFY(writeData(*file, bytes));
        QVERIFY2(stamped ? file->ReadStampedDataFile() : file->ReadDataFile(),
                 qPrintable(file->errorText));
        // Time-stamped: the stamps give one segment of count - 1 intervals.
        QCOMPARE(file->TotalDots(), stamped ? count - 1 : count);
        const AnalogChannel &channel = file->analogChannels.at(0);
        // The series keep a place for every configured sample, also in the time-stamped case,
        // where TotalDots is one lower.
        QCOMPARE(channel.samples.size(), count);
        QCOMPARE(channel.samples.mid(0, 3), (QVector<qint32>{1, 2, 3}));
        QCOMPARE(channel.samples.at(held - 1), held);
        QCOMPARE(channel.samples.mid(held), QVector<qint32>(count - held, 0));
        QCOMPARE(channel.valid.count(true), held);
        // Checks both sides of the boundary: index 999 is the last sample held and index 1000 the
        // first one missing.
        QVERIFY(channel.valid.testBit(held - 1) && !channel.valid.testBit(held));
        const QByteArray &states = file->digitalChannels.at(0).states;
        QCOMPARE(states.count('\1'), held);
        QCOMPARE(states.mid(held), QByteArray(count - held, '\0'));
    }

    // ---- line and record sources -------------------------------------------------

    // The read buffers are sized by what is left of the file, so that
    // opening a small file does not zero-fill a whole chunk.
    void sourcesSizedByTheFile()
    {
        QByteArray text("1,0,5\n2,1000,6");
        QBuffer lineDevice(&text);
        QVERIFY(lineDevice.open(QIODevice::ReadOnly));
        DataLineReader lines(lineDevice);
        // The text has 14 bytes and the buffer 15, one more than the file holds.
        QCOMPARE(lines.bufferBytes(), qint64(text.size() + 1));
        const char *begin = nullptr;
        const char *end = nullptr;
        QCOMPARE(lines.next(begin, end), DataLineReader::Line);
        QCOMPARE(QByteArray(begin, int(end - begin)), QByteArray("1,0,5"));
        QCOMPARE(lines.next(begin, end), DataLineReader::Line);
        // The last line has no line feed and is still returned as a full line. End comes only with
        // the next call.
        QCOMPARE(QByteArray(begin, int(end - begin)), QByteArray("2,1000,6"));
        QCOMPARE(lines.next(begin, end), DataLineReader::End);
        // The size is unchanged after the last call, so reaching the end does not make the buffer
        // grow.
        QCOMPARE(lines.bufferBytes(), qint64(text.size() + 1));

        // Three records of 10 bytes and a partial fourth.
        QByteArray bytes;
        // Each record is filled with its own number, so a record that is shifted or repeated would
        // not match.
        for (char r = 1; r <= 3; ++r)
            bytes += QByteArray(10, r);
        bytes += QByteArray(4, '\x04');
        QBuffer recordDevice(&bytes);
        QVERIFY(recordDevice.open(QIODevice::ReadOnly));
        DataRecordReader records(recordDevice, 10);
        // The device holds 34 bytes, but the buffer is cut to the 30 that make up whole records.
        QCOMPARE(records.bufferBytes(), qint64(30));
        const uchar *chunk = nullptr;
        // Asking for 100 records returns the three that are complete, as the result is a number of
        // records and not of bytes.
        QCOMPARE(records.next(100, chunk), qint64(3));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(chunk), 30), bytes.left(30));
        QCOMPARE(records.next(100, chunk), qint64(0));
        // The four bytes of the partial record count as read although they are never handed out. A
        // caller can therefore tell that the device was read to its end.
        QCOMPARE(records.bytesRead(), qint64(34));

        // Without a complete record: room for one.
        QByteArray partial(4, '\x01');
        QBuffer partialDevice(&partial);
        QVERIFY(partialDevice.open(QIODevice::ReadOnly));
        DataRecordReader none(partialDevice, 10);
        QCOMPARE(none.bufferBytes(), qint64(10));
        QCOMPARE(none.next(100, chunk), qint64(0));
    }

    void recordReaderAcrossChunks()
    {
        QByteArray bytes;
        for (char r = 1; r <= 5; ++r)
            bytes += QByteArray(3, r);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        DataRecordReader records(device, 3, 7); // two records per chunk
        QCOMPARE(records.bufferBytes(), qint64(6));
        QByteArray got;
        QVector<qint64> counts;
        const uchar *chunk = nullptr;
        // A result of 0 ends the loop. Each chunk is copied into got straight away, since the
        // buffer has room for only two of the five records.
        for (qint64 n; (n = records.next(100, chunk)) > 0;) {
            counts << n;
            got += QByteArray(reinterpret_cast<const char *>(chunk), int(n * 3));
        }
        // Five records come in chunks of 2, 2 and 1, so the last chunk is shorter than the others
        // without being an error.
        QCOMPARE(counts, (QVector<qint64>{2, 2, 1}));
        QCOMPARE(got, bytes);
    }

    void lineReaderAcrossChunks()
    {
        QByteArray text("ab\ncdefgh\n\nxyz\r\n0123456789AB\nlast");
        QBuffer device(&text);
        QVERIFY(device.open(QIODevice::ReadOnly));
        // The small sizes force the hard cases: reads of 4 bytes split the six characters of
        // "cdefgh", and a limit of 10 makes the line of 12 characters too long.
        DataLineReader lines(device, 4, 10);
        QStringList got;
        const char *begin = nullptr;
        const char *end = nullptr;
        for (;;) {
            const DataLineReader::Result r = lines.next(begin, end);
            if (r == DataLineReader::End)
                break;
            got << (r == DataLineReader::TooLong ? QString("<too long>")
                                                  : QString::fromLatin1(begin, int(end - begin)));
        }
        // An empty line is a line of its own, and a carriage return stays at the end of its line
        // for the caller to deal with. The line that is too long is reported once and skipped to
        // its end, so that "last" is read correctly after it.
        QCOMPARE(got, (QStringList{"ab", "cdefgh", "", "xyz\r", "<too long>", "last"}));
        // The bytes of the skipped line and the line feeds count as read, so the total is the
        // whole text.
        QCOMPARE(lines.bytesRead(), qint64(text.size()));
    }
};

OSCIVANE_TEST_MAIN(TestReaders)
#include "tst_readers.moc"
