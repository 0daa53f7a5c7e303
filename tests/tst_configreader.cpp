/*
 * Builds small configuration texts, has CComtradeFile read them and compares the fields, flags and
 * error text it ends up with. Most tests come in pairs: the _data method lists rows and Qt Test
 * runs the slot of the same name once per row. Such a slot usually starts from the complete text
 * of CfgLines, replaces the lines under test and hands the result through readConfig to a new
 * CComtradeFile, so nothing carries over in that object. What the tests do share is DateOption in
 * the CWaveToolEnv instance, which the date tests change. The last two tests call ReadConfigFile
 * directly, as they deal with the file's path and size.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "ReaderFixtures.h"

#include <QFile>

#include <climits>
#include <memory>

using namespace readerfixtures;

// The configuration file reader: channel counts and lines, rate lines,
// dates, file type, line numbers in its messages and its failures.
class TestConfigReader : public QObject
{
    Q_OBJECT

private slots:

    // The letter behind a number, not its position, says what is counted, so 2D,4A and 4A,2D both
    // give 4 analog and 2 status channels. The first number must equal their sum. In failing rows
    // the count columns are 0, because channelCountLine() then writes no channel lines and
    // compares no counts.
    void channelCountLine_data()
    {
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        const QString countError = "Config File, Line 2, Channel Count Error";
        QTest::newRow("status first") << "6,2D,4A" << true << 4 << 2 << "";
        QTest::newRow("analog first") << "6,4A,2D" << true << 4 << 2 << "";
        QTest::newRow("lower case") << "3,1a,2d" << true << 1 << 2 << "";
        // The lone A carries no number and counts as nothing, so the total of 2 is met by 2D alone
        // and no analog line is due.
        QTest::newRow("one-character field ignored") << "2,A,2D" << true << 0 << 2 << "";
        QTest::newRow("no channels") << "0,0A,0D" << true << 0 << 0 << "";
        QTest::newRow("at the limit") << "4096,2048A,2048D" << true << 2048 << 2048 << "";
        QTest::newRow("no kind letters") << "6,4,2" << false << 0 << 0 << countError;
        QTest::newRow("sum differs") << "7,4A,2D" << false << 0 << 0 << countError;
        // The sums are right here, -2 + 5 = 3, and in the next row, 3 - 2 = 1. A check of the
        // total alone would let both through, so a negative count has to be refused for itself.
        QTest::newRow("negative analog") << "3,-2A,5D" << false << 0 << 0 << countError;
        QTest::newRow("negative status") << "1,3A,-2D" << false << 0 << 0 << countError;
        // 2049 + 2051 = 4100 agrees with the total, so this line fails on the limit and not on the
        // sum, and gets the other message. 2048 of each kind, as in the row at the limit, must
        // still be read.
        QTest::newRow("over the limit")
            << "4100,2049A,2051D" << false << 0 << 0
            << "Config File, Line 2, Channel Count Over Limited(2048A,2048D)!";
    }

    void channelCountLine()
    {
        QFETCH(QString, countLine);
        QFETCH(bool, ok);
        QFETCH(int, analog);
        QFETCH(int, status);
        QFETCH(QString, error);
        CfgLines cfg;
        cfg.countLine = countLine;
        // The channel lines of CfgLines have to go before the loops add as many as the row
        // promises. Surplus ones would be taken for the line frequency and the lines after it.
        cfg.analog.clear();
        cfg.status.clear();
        // arg() puts the same number in place of both %1, so c = 0 gives "1,A1,,,V" and so on:
        // numbers and names start at 1.
        for (int c = 0; c < analog; ++c)
            cfg.analog << QString("%1,A%1,,,V,1,0,0,-32767,32767,1,1,S").arg(c + 1);
        for (int d = 0; d < status; ++d)
            cfg.status << QString("%1,D%1,,,0").arg(d + 1);
        auto file = std::make_unique<CComtradeFile>();
        QCOMPARE(readConfig(*file, cfg.text()), ok);
        QCOMPARE(file->errorText, error);
        // Counters, lists and total have to agree: for 6,2D,4A the counters and the list sizes are
        // 4 and 2, and the total is 6. Refused lines are judged by their message alone.
        if (ok) {
            QCOMPARE(file->analogCount, analog);
            QCOMPARE(file->digitalCount, status);
            QCOMPARE(file->analogChannels.size(), analog);
            QCOMPARE(file->digitalChannels.size(), status);
            QCOMPARE(file->totalChannels, analog + status);
        }
    }

    // fileUnit keeps the unit as written, while unit is expected without the prefix: kA gives A
    // and kV gives V, but Hz gives an empty text. psCode is 1 for primary and 2 for secondary; a
    // line without that last field, or with an empty one, counts as secondary.
    void analogFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("texts"); // chId, phaseId, circuit, fileUnit, unit
        QTest::addColumn<QVector<double>>("numbers"); // a, b, skew, min, max, primary, secondary
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("psCode");
        QTest::newRow("1991, ten fields")
            << "1,Ia,A,,kA,0.01,0,0,-32767,32767" << QStringList{"Ia", "A", "", "kA", "A"}
            << QVector<double>{0.01, 0, 0, -32767, 32767, 0, 0} << 1 << 2;
        QTest::newRow("1999, primary")
            << "2,Ub,B,Line 1,kV,0.05,-1.5,12.5,-2000,2000,110,0.1,P"
            << QStringList{"Ub", "B", "Line 1", "kV", "V"}
            << QVector<double>{0.05, -1.5, 12.5, -2000, 2000, 110, 0.1} << 2 << 1;
        QTest::newRow("PS s") << "3,I,,,A,1,0,0,-1,1,1,1,s" << QStringList{"I", "", "", "A", "A"}
                              << QVector<double>{1, 0, 0, -1, 1, 1, 1} << 3 << 2;
        // An unknown letter gives 1, as P does, and not the 2 of a missing field.
        QTest::newRow("PS x") << "3,I,,,A,1,0,0,-1,1,1,1,x" << QStringList{"I", "", "", "A", "A"}
                              << QVector<double>{1, 0, 0, -1, 1, 1, 1} << 3 << 1;
        QTest::newRow("PS empty after comma")
            << "3,I,,,A,1,0,0,-1,1,1,1," << QStringList{"I", "", "", "A", "A"}
            << QVector<double>{1, 0, 0, -1, 1, 1, 1} << 3 << 2;
        // The line stops after the unit, yet the file must still be read. The numbers that are not
        // there are expected as 0, and psCode is 2 as in the 1991 row.
        QTest::newRow("short line") << "4,F,,,Hz" << QStringList{"F", "", "", "Hz", ""}
                                    << QVector<double>{0, 0, 0, 0, 0, 0, 0} << 4 << 2;
        QTest::newRow("UTF-8 name")
            << QString::fromUtf8("5,电流Ia,A,,A,1,0,0,-1,1,1,1,S")
            << QStringList{QString::fromUtf8("电流Ia"), "A", "", "A", "A"}
            << QVector<double>{1, 0, 0, -1, 1, 1, 1} << 5 << 2;
        // Whole numbers written as decimals are numbers, truncated toward
        // zero: read as 0, max would clamp every positive count to 0.
        QTest::newRow("decimal min and max")
            << "6,Ia,A,,A,0.01,0,,-32767.000,32767.0,1,1,S" << QStringList{"Ia", "A", "", "A", "A"}
            << QVector<double>{0.01, 0, 0, -32767, 32767, 1, 1} << 6 << 2;
        // Truncation turns -2.9 into -2, where rounding down would give -3. The exponent form
        // 3.2767e4 is the whole number 32767, and the channel number 7.0 is 7.
        QTest::newRow("decimal number, fraction, exponent")
            << "7.0,I,,,A,1,0,0,-2.9,3.2767e4,1,1,S" << QStringList{"I", "", "", "A", "A"}
            << QVector<double>{1, 0, 0, -2, 32767, 1, 1} << 7 << 2;
        // -1e10 lies below the int range and is held at INT_MIN instead of wrapping round. 12abc
        // is not a number as a whole, so it gives 0 and not the 12 it begins with.
        QTest::newRow("beyond int, not a number")
            << "8,I,,,A,1,0,0,-1e10,12abc,1,1,S" << QStringList{"I", "", "", "A", "A"}
            << QVector<double>{1, 0, 0, double(INT_MIN), 0, 1, 1} << 8 << 2;
        // Infinity is not held at the end of the range as -1e10 is: -inf gives 0, just like nan.
        QTest::newRow("not finite") << "9,I,,,A,1,0,0,-inf,nan,1,1,S"
                                    << QStringList{"I", "", "", "A", "A"}
                                    << QVector<double>{1, 0, 0, 0, 0, 1, 1} << 9 << 2;
    }

    void analogFields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, texts);
        QFETCH(QVector<double>, numbers);
        QFETCH(int, number);
        QFETCH(int, psCode);
        CfgLines cfg;
        // One line is enough, because the count line of CfgLines, left as it is here, announces
        // one analog channel.
        cfg.analog = QStringList{line};
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        const AnalogChannel &ch = file->analogChannels.at(0);
        QCOMPARE(ch.number, number);
        // The extra parentheses are needed: the preprocessor does not see braces as a group, so
        // the commas in the list would split it into several macro arguments.
        QCOMPARE((QStringList{ch.chId, ch.phaseId, ch.circuit, ch.fileUnit, ch.unit}), texts);
        // minValue and maxValue become double so that one list can hold all seven numbers. A
        // double holds any 32-bit integer exactly, so even INT_MIN compares without loss.
        QCOMPARE((QVector<double>{ch.multiplier, ch.adder, ch.skew, double(ch.minValue),
                                  double(ch.maxValue), ch.primary, ch.secondary}),
                 numbers);
        QCOMPARE(int(ch.psCode), psCode);
    }

    void statusFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("texts"); // chId, phaseId, circuit
        QTest::addColumn<int>("normalState");
        QTest::newRow("1999") << "1,Trip,A,Breaker 1,1" << 1 << QStringList{"Trip", "A", "Breaker 1"}
                              << 1;
        // Fields are taken by position even in this shorter form: the 1 in third place becomes the
        // phase, and with no fifth field the normal state is 0.
        QTest::newRow("1991, y in the phase field")
            << "2,Close,1" << 2 << QStringList{"Close", "1", ""} << 0;
        // 257 is 256 + 1, so 1 is what remains in a single byte.
        QTest::newRow("normal state in one byte")
            << "3,X,,,257" << 3 << QStringList{"X", "", ""} << 1;
        QTest::newRow("decimal number") << "4.0,X,,,0" << 4 << QStringList{"X", "", ""} << 0;
    }

    void statusFields()
    {
        QFETCH(QString, line);
        QFETCH(int, number);
        QFETCH(QStringList, texts);
        QFETCH(int, normalState);
        CfgLines cfg;
        cfg.status = QStringList{line};
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        const DigitalChannel &ch = file->digitalChannels.at(0);
        QCOMPARE(ch.number, number);
        QCOMPARE((QStringList{ch.chId, ch.phaseId, ch.circuit}), texts);
        QCOMPARE(int(ch.normalState), normalState);
    }

    // End samples are either running totals or counts per segment, and the last two that differ
    // tell which: a rise from 500 to 1500 means totals, a fall from 500 to 300 means counts.
    // cumulativeBefore is the flag the object holds before reading. Rows in which the pair must
    // decide start from the opposite value, so a reader that left the flag alone would fail them.
    void rateLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("cumulativeBefore");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<bool>("cumulative");
        QTest::addColumn<int>("stamped"); // -1: not time-stamped
        using R = QVector<double>;
        using C = QVector<int>;
        QTest::newRow("one segment") << QStringList{"1", "1000,500"} << false << true << R{1000}
                                     << C{500} << false << -1;
        QTest::newRow("cumulative") << QStringList{"2", "1000,500", "50,1500"} << false << true
                                    << R{1000, 50} << C{500, 1500} << true << -1;
        QTest::newRow("not cumulative") << QStringList{"2", "1000,500", "50,300"} << true << true
                                        << R{1000, 50} << C{500, 300} << false << -1;
        // 500 to 300 falls, but the last pair, 300 to 400, rises and settles it: cumulative.
        QTest::newRow("last pair decides")
            << QStringList{"3", "1000,500", "50,300", "25,400"} << false << true
            << R{1000, 50, 25} << C{500, 300, 400} << true << -1;
        // Equal neighbours are a segment without samples and decide nothing:
        // the last pair that differs does.
        QTest::newRow("end samples repeated for unused rate lines")
            << QStringList{"10", "1000,200", "1000,400", "1000,600", "1000,800", "1000,950",
                           "1000,950", "1000,950", "1000,950", "1000,950", "1000,950"}
            << false << true << R(10, 1000) << C{200, 400, 600, 800, 950, 950, 950, 950, 950, 950}
            << true << -1;
        QTest::newRow("equal pair before the last that differs")
            << QStringList{"3", "1000,200", "1000,200", "1000,500"} << false << true
            << R{1000, 1000, 1000} << C{200, 200, 500} << true << -1;
        // The equal pair at the end is passed over, so the fall from 500 to 300 decides and clears
        // the flag.
        QTest::newRow("counts, then an equal pair")
            << QStringList{"3", "1000,500", "50,300", "50,300"} << true << true
            << R{1000, 50, 50} << C{500, 300, 300} << false << -1;
        // Pairs exist but none differs, and the flag is cleared. In the next row a single segment
        // has no pair at all, and there the flag stays as it was.
        QTest::newRow("every pair equal: counts")
            << QStringList{"2", "1000,500", "1000,500"} << true << true << R{1000, 1000}
            << C{500, 500} << false << -1;
        QTest::newRow("one segment keeps the flag")
            << QStringList{"1", "1000,500"} << true << true << R{1000} << C{500} << true << -1;
        // Three rate lines are announced, but 0,0 is the last one present. Reading has to stop
        // there and leave the third segment at 0. Going on would use up the start date as a rate
        // line, which the check of startDateTime in rateLines() would show.
        QTest::newRow("rate 0 ends the rate lines")
            << QStringList{"3", "1000,100", "0,0"} << false << true << R{1000, 0, 0}
            << C{100, 0, 0} << false << -1;
        // Two rate lines are announced and one is given. It keeps its rate of 1000 with a count of
        // 0, and it also ends the rate lines, so the line after it is read as the start date.
        QTest::newRow("rate line without sample number")
            << QStringList{"2", "1000"} << false << true << R{1000, 0} << C{0, 0} << false << -1;
        QTest::newRow("negative sample number")
            << QStringList{"1", "1000,-5"} << false << true << R{1000} << C{0} << false << -1;
        // 3000000000 exceeds INT_MAX, 2147483647, and is held there; wrapping round would make it
        // negative.
        QTest::newRow("sample number beyond 32 bits")
            << QStringList{"1", "1000,3000000000"} << false << true << R{1000} << C{INT_MAX}
            << false << -1;
        // Read as 0, "2.0" would make the recording time-stamped and a
        // decimal end sample would drop its segment.
        QTest::newRow("decimal count and end samples")
            << QStringList{"2.0", "1000,500.0", "50,1500.00"} << false << true << R{1000, 50}
            << C{500, 1500} << true << -1;
        QTest::newRow("decimal time-stamped count")
            << QStringList{"0", "0,1200.0"} << false << true << R{} << C{} << false << 1200;
        QTest::newRow("10000 segments") << QStringList{"10000", "0,0"} << false << true
                                        << R(10000, 0.0) << C(10000, 0) << false << -1;
        // With no rates the recording is time-stamped. One line still follows, and its second
        // field, here 1200, is the number of samples. The next row expects the same of a negative
        // number of rates.
        QTest::newRow("nrates 0") << QStringList{"0", "0,1200"} << false << true << R{} << C{}
                                  << false << 1200;
        QTest::newRow("nrates negative")
            << QStringList{"-1", "0,7"} << false << true << R{} << C{} << false << 7;
        // Without a second field the number of samples is unknown, so reading fails. Neither this
        // failure nor the one below leaves a message.
        QTest::newRow("time-stamp line without endsamp")
            << QStringList{"0", "0"} << false << false << R{} << C{} << false << -1;
        QTest::newRow("over 10000 segments")
            << QStringList{"10001", "1000,1"} << false << false << R{} << C{} << false << -1;
    }

    void rateLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, cumulativeBefore);
        QFETCH(bool, ok);
        QFETCH(QVector<double>, rates);
        QFETCH(QVector<int>, counts);
        QFETCH(bool, cumulative);
        QFETCH(int, stamped);
        CfgLines cfg;
        cfg.rates = lines;
        auto file = std::make_unique<CComtradeFile>();
        // This has to be set before reading, because the flag is both an input and a result: one
        // segment keeps it, several overwrite it.
        file->cumulativeEndSamp = cumulativeBefore;
        QCOMPARE(readConfig(*file, cfg.text()), ok);
        QCOMPARE(file->errorText, QString());
        // A failing row has no expected fields, only empty lists, so the comparison ends here.
        if (!ok)
            return;
        QCOMPARE(file->rateCount, rates.size());
        QCOMPARE(file->sampleRates, rates);
        QCOMPARE(file->segmentCounts, counts);
        QCOMPARE(file->cumulativeEndSamp, cumulative);
        QCOMPARE(file->isTimeStamped, stamped >= 0);
        // The -1 in the table means there is no stamped count to compare, so stampedSampleCount is
        // looked at only for time-stamped rows.
        if (stamped >= 0)
            QCOMPARE(file->stampedSampleCount, stamped);
        // The date lines after the rate lines were read as such.
        QCOMPARE(file->startDateTime, QDateTime(QDate(2021, 3, 4), QTime(10, 0)));
    }

    // With dateOption 0 the first number is the month, with 1 it is the day, so 03/04/2021 is 4
    // March or 3 April. Times are kept in milliseconds: of .123456 only the 123 remains.
    void dates_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("dateOption");
        QTest::addColumn<QDateTime>("expected");
        auto at = [](int y, int mo, int d, int ms) {
            return QDateTime(QDate(y, mo, d), QTime(12, 30, 15, ms));
        };
        QTest::newRow("month first") << "03/04/2021,12:30:15.123456" << 0 << at(2021, 3, 4, 123);
        QTest::newRow("day first") << "03/04/2021,12:30:15.123456" << 1 << at(2021, 4, 3, 123);
        // Two-digit years change century somewhere above 80: 99 is 1999, while 80 in the next row
        // is 2080.
        QTest::newRow("year 99") << "03/04/99,12:30:15.000" << 0 << at(1999, 3, 4, 0);
        QTest::newRow("year 80") << "03/04/80,12:30:15.000" << 0 << at(2080, 3, 4, 0);
        QTest::newRow("year 2005") << "03/04/2005,12:30:15.000" << 0 << at(2005, 3, 4, 0);
        QTest::newRow("milliseconds") << "03/04/2021,12:30:15.500" << 0 << at(2021, 3, 4, 500);
        QTest::newRow("small microseconds")
            << "03/04/2021,12:30:15.000500" << 0 << at(2021, 3, 4, 500);
        QTest::newRow("no fraction") << "03/04/2021,12:30:15" << 0 << at(2021, 3, 4, 0);
        // A further field after the time must not disturb it: .5 is still 500 ms, and +08 does not
        // move the hour.
        QTest::newRow("text after the time")
            << "03/04/2021,12:30:15.5,+08" << 0 << at(2021, 3, 4, 500);
        // One, two, four or five digits are a decimal fraction of a second.
        QTest::newRow("five digits") << "03/04/2021,12:30:15.75011" << 0 << at(2021, 3, 4, 750);
        QTest::newRow("five digits, small") << "03/04/2021,12:30:15.00999" << 0 << at(2021, 3, 4, 9);
        QTest::newRow("four digits") << "03/04/2021,12:30:15.1234" << 0 << at(2021, 3, 4, 123);
        // Digits beyond the millisecond are cut off. Rounding .9999 would give 1000 ms, which a
        // QTime cannot hold and which belongs to the next second.
        QTest::newRow("four digits, short of a second")
            << "03/04/2021,12:30:15.9999" << 0 << at(2021, 3, 4, 999);
        // Taken as a plain number this would be 1000, too large for milliseconds. As a decimal
        // fraction, .1000 is a tenth of a second, 100 ms.
        QTest::newRow("fraction 1000") << "03/04/2021,12:30:15.1000" << 0 << at(2021, 3, 4, 100);
        QTest::newRow("two digits") << "03/04/2021,12:30:15.05" << 0 << at(2021, 3, 4, 50);
        QTest::newRow("one digit") << "03/04/2021,12:30:15.5" << 0 << at(2021, 3, 4, 500);
        // The blank is not counted as a digit: .7 has one digit and gives 700 ms.
        QTest::newRow("one digit and a blank") << "03/04/2021,12:30:15.7 " << 0 << at(2021, 3, 4, 700);
        QTest::newRow("three digits stay ms") << "03/04/2021,12:30:15.050" << 0 << at(2021, 3, 4, 50);
        QTest::newRow("six digits stay us") << "03/04/2021,12:30:15.750110" << 0
                                            << at(2021, 3, 4, 750);
        QTest::newRow("seven digits") << "03/04/2021,12:30:15.1234567" << 0 << at(2021, 3, 4, 123);
        // Beyond six digits the text is a decimal fraction again, so .987654321 gives 987 ms.
        QTest::newRow("nine digits") << "03/04/2021,12:30:15.987654321" << 0
                                     << at(2021, 3, 4, 987);
    }

    void dates()
    {
        QFETCH(QString, line);
        QFETCH(int, dateOption);
        QFETCH(QDateTime, expected);
        CfgLines cfg;
        cfg.start = line;
        cfg.trigger = line;
        CWaveToolEnv::Instance()->DateOption = dateOption;
        auto file = std::make_unique<CComtradeFile>();
        // The result is kept so that DateOption can return to 0 before it is checked. A failing
        // QVERIFY leaves the method at once, and the tests after it would then run with this row's
        // setting.
        const bool ok = readConfig(*file, cfg.text());
        CWaveToolEnv::Instance()->DateOption = 0;
        QVERIFY(ok);
        QVERIFY(file->startDateTime.isValid());
        QCOMPARE(file->startDateTime, expected);
        QCOMPARE(file->triggerDateTime, expected);
    }

    // Start and trigger with fractions of five and one digits: the first
    // sample lies 750 ms before the trigger (930 ms, read as 75 and 5 ms).
    void fractionsPlaceTheTrigger()
    {
        CfgLines cfg;
        cfg.start = "03/04/2021,05:55:30.75011";
        cfg.trigger = "03/04/2021,05:55:31.5";
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        QCOMPARE(file->startDateTime.time(), QTime(5, 55, 30, 750));
        QCOMPARE(file->triggerDateTime.time(), QTime(5, 55, 31, 500));
        // The offset is start minus trigger, 30.750 s - 31.500 s = -750 ms, so it is negative when
        // the recording begins before the trigger. Line B has to stand at the same value.
        QCOMPARE(file->firstSampleOffsetMs, -750);
        QCOMPARE(file->display.lineBTime, -750.0);
    }

    // A date the setting's order cannot hold (d1 or d2 above 12) is read in
    // the other order, for the whole file; dates valid in the setting's
    // order stay as they were.
    void datesInTheOtherOrder_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("dateOption");
        QTest::addColumn<QDate>("startDate");   // invalid: no date
        QTest::addColumn<QDate>("triggerDate");
        const QDate christmas(2020, 12, 25);
        QTest::newRow("day first, setting month first")
            << "25/12/2020" << "25/12/2020" << 0 << christmas << christmas;
        QTest::newRow("month first, setting day first")
            << "12/25/2020" << "12/25/2020" << 1 << christmas << christmas;
        QTest::newRow("valid either way, setting month first")
            << "03/04/2021" << "03/04/2021" << 0 << QDate(2021, 3, 4) << QDate(2021, 3, 4);
        QTest::newRow("valid either way, setting day first")
            << "03/04/2021" << "03/04/2021" << 1 << QDate(2021, 4, 3) << QDate(2021, 4, 3);
        // Start and trigger either side of midnight of the 12th: the trigger
        // shows the file writes the day first.
        QTest::newRow("day first across the 12th")
            << "12/11/2020" << "13/11/2020" << 0 << QDate(2020, 11, 12) << QDate(2020, 11, 13);
        // The mirrored case: day first would make the start 11 December, but 11/13 can only be 13
        // November, so the start becomes 12 November.
        QTest::newRow("month first across the 12th")
            << "11/12/2020" << "11/13/2020" << 1 << QDate(2020, 11, 12) << QDate(2020, 11, 13);
        // Neither order holds the start: it stays without a date, and the
        // trigger reads as the setting says.
        QTest::newRow("no order holds the start")
            << "31/31/2020" << "03/04/2021" << 0 << QDate() << QDate(2021, 3, 4);
        // Month first, February has no 30th; day first, there is no month 30. Reading still
        // succeeds, only without the dates.
        QTest::newRow("30 February either way")
            << "02/30/2020" << "02/30/2020" << 0 << QDate() << QDate();
    }

    void datesInTheOtherOrder()
    {
        QFETCH(QString, start);
        QFETCH(QString, trigger);
        QFETCH(int, dateOption);
        QFETCH(QDate, startDate);
        QFETCH(QDate, triggerDate);
        CfgLines cfg;
        cfg.start = start + ",10:00:00.000";
        cfg.trigger = trigger + ",10:00:00.100";
        // The scope object lives until the method is left, so the setting is tied to this row even
        // when a failing check returns early.
        const testsupport::ValueScope<int> scope(CWaveToolEnv::Instance()->DateOption, dateOption);
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        QCOMPARE(file->startDateTime.date(), startDate);
        QCOMPARE(file->triggerDateTime.date(), triggerDate);
        // The times are compared in rows without a date as well: a date that cannot be read must
        // not cost the time of day.
        QCOMPARE(file->startDateTime.time(), QTime(10, 0));
        QCOMPARE(file->triggerDateTime.time(), QTime(10, 0, 0, 100));
        // With both dates the time base holds: the first sample 100 ms
        // before the trigger.
        if (startDate.isValid() && triggerDate.isValid())
            QCOMPARE(file->firstSampleOffsetMs, -100);
    }

    void stationLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("idText");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("revision");
        QTest::newRow("number") << "Station,7,1999" << "7" << 7 << "1999";
        // Recorders write text ids; the number is what the text gives.
        QTest::newRow("text") << "Station,IED123,1999" << "IED123" << 0 << "1999";
        // The number is taken from the whole text or not at all: 001(T) gives 0, not the 1 of its
        // leading digits.
        QTest::newRow("digits and text") << "Station,001(T),1999" << "001(T)" << 0 << "1999";
        QTest::newRow("key and value")
            << "Station,FID=R405-V2-Z005003,2013" << "FID=R405-V2-Z005003" << 0 << "2013";
        // 042 is decimal 42; read as octal it would be 34. A line that ends after the id is
        // accepted and leaves the revision empty.
        QTest::newRow("leading zeros, no revision") << "Station,042" << "042" << 42 << "";
        QTest::newRow("empty") << "Station,,1999" << "" << 0 << "1999";
    }

    void stationLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, idText);
        QFETCH(int, id);
        QFETCH(QString, revision);
        CfgLines cfg;
        cfg.station = line;
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        QCOMPARE(file->stationName, QString("Station"));
        QCOMPARE(file->recDevIdText, idText);
        QCOMPARE(file->recDevId, id);
        QCOMPARE(file->revYear, revision);
    }

    void timeBaseAndLineB()
    {
        CfgLines cfg;
        auto file = std::make_unique<CComtradeFile>();
        // Any value but 0 would do: it lets the check below show that reading resets lineBDot.
        file->display.lineBDot = 7;
        QVERIFY(readConfig(*file, cfg.text()));
        QCOMPARE(file->firstSampleOffsetMs, -100);
        QCOMPARE(file->startStamp,
                 quint64(QDateTime(QDate(2021, 3, 4), QTime(10, 0)).toMSecsSinceEpoch()));
        QCOMPARE(file->display.lineBDot, 0.0);
        QCOMPARE(file->display.lineBTime, -100.0);
        QCOMPARE(file->stationName, QString("Station"));
        QCOMPARE(file->recDevId, 7);
        QCOMPARE(file->revYear, QString("1999"));
        QCOMPARE(file->lineFreq, 50.0);
        QCOMPARE(file->cfgLineNo, 11);
    }

    // Neither case nor blanks around the word matter. In the rows that fail, isAscii is expected
    // to be true, so a refused type must not switch the object to binary.
    void fileType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("ascii");
        QTest::newRow("ASCII") << "ASCII" << true << true;
        QTest::newRow("ascii") << "ascii" << true << true;
        QTest::newRow("BINARY") << "BINARY" << true << false;
        QTest::newRow("binary with blanks") << "  binary " << true << false;
        QTest::newRow("other word") << "FLOAT32" << false << true;
        // Only the field before the first comma names the type. It is empty here, and the BINARY
        // behind it must not be used instead.
        QTest::newRow("empty field") << ",BINARY" << false << true;
    }

    void fileType()
    {
        QFETCH(QString, type);
        QFETCH(bool, ok);
        QFETCH(bool, ascii);
        CfgLines cfg;
        cfg.type = type;
        auto file = std::make_unique<CComtradeFile>();
        QCOMPARE(readConfig(*file, cfg.text()), ok);
        QCOMPARE(file->isAscii, ascii);
        QCOMPARE(file->errorText, ok ? QString() : QString("Config File, Line 10, Format Error!"));
    }

    void lineNumbersCountEmptyLines()
    {
        const QByteArray countLine("Station,1\n\n6,4,2\n");
        auto first = std::make_unique<CComtradeFile>();
        QVERIFY(!readConfig(*first, countLine));
        QCOMPARE(first->errorText, QString("Config File, Line 3, Channel Count Error"));

        // The file type as the twelfth physical line, after an empty line.
        CfgLines cfg;
        cfg.countLine = "2,1A,1D";
        cfg.status = QStringList{"1,Trip,,,0", ""};
        cfg.trigger += '\n';
        cfg.type = "FLOAT";
        auto second = std::make_unique<CComtradeFile>();
        QVERIFY(!readConfig(*second, cfg.text()));
        QCOMPARE(second->errorText, QString("Config File, Line 12, Format Error!"));
    }

    void timeMultiplier_data()
    {
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<double>("timeMult");
        QTest::newRow("given") << QStringList{"0.5"} << 0.5;
        // The multiplier is optional: a text that ends after the file type, or goes on with
        // nothing but empty lines, gives 1.0 and no failure.
        QTest::newRow("file ends") << QStringList{} << 1.0;
        QTest::newRow("only empty lines") << QStringList{"", ""} << 1.0;
        QTest::newRow("later lines ignored") << QStringList{"2", "local,utc", "B,3"} << 2.0;
    }

    void timeMultiplier()
    {
        QFETCH(QStringList, tail);
        QFETCH(double, timeMult);
        CfgLines cfg;
        cfg.tail = tail;
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        QCOMPARE(file->timeMult, timeMult);
    }

    // Each text breaks off or lacks a field where the reader still needs one. The count lines are
    // consistent, for example 3 = 3 + 0, so no channel count error gets in first.
    void configFailsWithoutMessage_data()
    {
        QTest::addColumn<QByteArray>("text");
        CfgLines cfg;
        const QByteArray whole = cfg.text();
        QTest::newRow("empty file") << QByteArray();
        // The first line needs its second field, even if that is empty: "Station,,1999" is read in
        // stationLine(), while "Station" alone is not.
        QTest::newRow("station without device") << QByteArray("Station\n2,1A,1D\n");
        QTest::newRow("ends in the analog lines") << QByteArray("S,1\n3,3A,0D\n1,I,,,A\n");
        QTest::newRow("ends in the status lines") << QByteArray("S,1\n2,0A,2D\n1,X\n");
        // Two rate lines are announced after the frequency of 50, and the text ends after the
        // first.
        QTest::newRow("ends in the rate lines") << QByteArray("S,1\n0,0A,0D\n50\n2\n1000,4\n");
        QTest::newRow("ends before the file type")
            << whole.left(whole.indexOf("ASCII"));
    }

    // For a text that is too short the return value is the only sign of failure, so a caller
    // cannot rely on errorText being filled.
    void configFailsWithoutMessage()
    {
        QFETCH(QByteArray, text);
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(!readConfig(*file, text));
        QCOMPARE(file->errorText, QString());
    }

    void configOpenFails()
    {
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(!file->ReadConfigFile());
        QCOMPARE(file->errorText, QString("Config Files Open Failed"));
        file->cfgPath = workFile("missing.cfg");
        QVERIFY(!file->ReadConfigFile());
        // The second failure replaces the first message instead of adding to it, and the path
        // follows the words without a blank. With the empty path above, nothing follows them.
        QCOMPARE(file->errorText, "Config Files Open Failed" + workFile("missing.cfg"));
    }

    void configTooLarge()
    {
        CfgLines cfg;
        const QString path = workFile("huge.cfg");
        QVERIFY(testsupport::writeFile(path, cfg.text()));
        QFile file(path);
        // The limit is 64 MiB, 67108864 bytes, and belongs to the accepted range: one byte more is
        // refused here, while exactly that size is read below.
        QVERIFY(file.resize(64 * 1024 * 1024 + 1)); // sparse: no bytes written
        auto recording = std::make_unique<CComtradeFile>();
        recording->cfgPath = path;
        QVERIFY(!recording->ReadConfigFile());
        QCOMPARE(recording->errorText, QString("Config File %1 is too large").arg(path));
        QVERIFY(file.resize(64 * 1024 * 1024));
        // The configuration text still stands at the start, with zero bytes behind it up to the
        // limit, and these must not make reading fail. The same object is used again, so an
        // earlier refusal must not block a later reading.
        QVERIFY(recording->ReadConfigFile());
    }
};

OSCIVANE_TEST_MAIN(TestConfigReader)
#include "tst_configreader.moc"
