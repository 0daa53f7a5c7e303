/*
 * Checks free helper functions for text lines, comma-separated fields, bits, bytes, widget
 * colours, times and number texts. A slot ending in _data fills a table, and Qt Test then runs the
 * slot of the same name without that ending once per row, where QFETCH reads the columns by name
 * and type. Several helpers work in place or through an output argument, so the tests preset that
 * argument and compare both the returned value and what is left behind. insertIntoItself and
 * paletteColors need no table and state their cases directly.
 */
#include "TestSupport.h"

#include "Utilities.h"

#include <QTextStream>
#include <QWidget>

#include <climits>

namespace {

// "1100" -> bits 1,1,0,0.
QBitArray bitsOf(const QString &pattern)
{
    QBitArray bits(pattern.size());
    // A character other than '1' becomes 0, so a typing slip in a pattern is not reported here.
    for (int i = 0; i < pattern.size(); ++i)
        bits.setBit(i, pattern.at(i) == QLatin1Char('1'));
    return bits;
}

// What one call of ReadNextLine answers and leaves in the line and the
// line counter.
struct LineRead
{
    // The return value; line and counter are compared after a call that returns false as well.
    bool more;
    QString line;
    unsigned counter;
};

// Inverse of bitsOf, so a failed comparison prints readable patterns instead of a bit array.
QString patternOf(const QBitArray &bits)
{
    return testsupport::bitPattern(bits);
}

} // namespace

// Lets the vector travel through the QVariant storage behind addColumn and QFETCH. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<LineRead>)

class TestUtilities : public QObject
{
    Q_OBJECT

private slots:
    void readNextLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("lineBefore");
        QTest::addColumn<unsigned>("counterBefore");
        QTest::addColumn<QVector<LineRead>>("reads");
        QTest::newRow("empty lines skipped")
            << QByteArray("A\n\n\nB\n") << QString() << 0u
            << QVector<LineRead>{{true, "A", 1}, {true, "B", 4}, {false, "B", 4}};
        // The trailing empty line is read, stored and counted; then the end.
        QTest::newRow("blank line, then the trailing empty one")
            << QByteArray("   \r\n\n") << QString() << 7u
            << QVector<LineRead>{{true, "   ", 8}, {false, QString(), 9}};
        // With no input at all the call answers false without touching the line or the counter.
        QTest::newRow("nothing to read") << QByteArray() << QString("kept") << 9u
                                         << QVector<LineRead>{{false, "kept", 9}};
    }

    void readNextLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, lineBefore);
        QFETCH(unsigned, counterBefore);
        QFETCH(QVector<LineRead>, reads);
        // The stream reads straight from text through a pointer, so text has to stay alive and
        // unchanged until the loop ends.
        QTextStream stream(&text, QIODevice::ReadOnly);
        QString line = lineBefore;
        unsigned counter = counterBefore;
        // Stream, line and counter carry over from call to call, so the expected entries form a
        // sequence and cannot be reordered.
        for (int i = 0; i < reads.size(); ++i) {
            const LineRead &want = reads.at(i);
            QCOMPARE(ReadNextLine(stream, line, counter), want.more);
            QCOMPARE(line, want.line);
            QCOMPARE(counter, want.counter);
        }
    }

    void getCsvField_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("field");
        // Field numbers start at 0. In "1,2,,4" number 2 is the empty text between the adjoining
        // commas and counts as found; number 4 is past the end.
        QTest::newRow("first") << "1,2,,4" << 0 << true << "1";
        QTest::newRow("empty middle") << "1,2,,4" << 2 << true << "";
        QTest::newRow("last") << "1,2,,4" << 3 << true << "4";
        QTest::newRow("beyond") << "1,2,,4" << 4 << false << "unchanged";
        // An empty line holds one empty field, so number 0 is found.
        QTest::newRow("empty line") << "" << 0 << true << "";
        QTest::newRow("untrimmed") << "a, b ,c" << 1 << true << " b ";
        QTest::newRow("negative") << "a,b" << -1 << false << "unchanged";
    }

    void getCsvField()
    {
        QFETCH(QString, line);
        QFETCH(int, n);
        QFETCH(bool, found);
        QFETCH(QString, field);
        // The preset tells a field that is empty, which must overwrite it, from a failed lookup,
        // which must leave it as it is.
        QString result = "unchanged";
        QCOMPARE(GetCsvField(line, n, result), found);
        QCOMPARE(result, field);
    }

    void takeCsvField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rest");
        // The first field moves to the output, and the source text loses that field together with
        // its comma.
        QTest::newRow("two fields") << "a,b" << "a" << "b";
        // Without a comma the whole text is the field and nothing remains.
        QTest::newRow("one field") << "b" << "b" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("leading comma") << ",x,y" << "" << "x,y";
    }

    void takeCsvField()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, rest);
        // Preset with text so that the rows expecting an empty field prove that the output was
        // really written.
        QString taken = "stale";
        TakeCsvField(text, taken);
        QCOMPARE(taken, field);
        QCOMPARE(text, rest);
    }

    void getBit_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("set");
        // Bits count from the lowest bit of the first byte: 0x05 is binary 101, giving bits 0 and
        // 2. Bit 15 is the top bit of the second byte, 0x80.
        QTest::newRow("bit 0") << 0 << true;
        QTest::newRow("bit 1") << 1 << false;
        QTest::newRow("bit 2") << 2 << true;
        QTest::newRow("bit 15") << 15 << true;
        QTest::newRow("beyond length") << 16 << false;
        QTest::newRow("negative") << -1 << false;
        // Division truncates toward zero, so -1 / 8 is byte 0 with remainder -1, while -8 / 8 is
        // byte -1 with remainder 0. The two rows catch a range check that looks at only one of
        // these.
        QTest::newRow("negative multiple of 8") << -8 << false;
    }

    void getBit()
    {
        QFETCH(int, n);
        QFETCH(bool, set);
        // A third byte lies beyond the given length and must not be read.
        const unsigned char bytes[3] = {0x05, 0x80, 0xFF};
        // Bit 16 would be the lowest bit of 0xFF, so a read past the length of 2 shows up as true.
        QCOMPARE(GetBit(n, 2, bytes), set);
        // Where char is signed, 0x80 is a negative value here, yet bit 15 has to come out the same
        // as through unsigned char.
        QCOMPARE(GetBit(n, 2, reinterpret_cast<const char *>(bytes)), set);
    }

    void formatDigits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 width 1") << 5 << 1 << "5";
        QTest::newRow("42 width 4") << 42 << 4 << "0042";
        QTest::newRow("7 width 3") << 7 << 3 << "007";
        // Width 2 keeps the two lowest digits, 345 becoming 45, whereas width 5 only sets a
        // minimum and lets all six digits of 123456 through.
        QTest::newRow("345 width 2") << 345 << 2 << "45";
        QTest::newRow("six digits width 5") << 123456 << 5 << "123456";
        // Widths 0 and 6 lie just outside the accepted 1 to 5 and give an empty text.
        QTest::newRow("width 0") << 42 << 0 << "";
        QTest::newRow("width 6") << 42 << 6 << "";
    }

    void formatDigits()
    {
        QFETCH(int, value);
        QFETCH(int, width);
        QFETCH(QString, text);
        QCOMPARE(FormatDigits(value, width), text);
    }

    void insertion_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("result");
        // The position names the element after which the new ones go, so -1 means the front. With
        // position 1, "0000" splits into "00" and "00" around "11", giving 001100.
        QTest::newRow("front") << "0000" << "11" << -1 << "110000";
        QTest::newRow("after 0") << "0000" << "11" << 0 << "011000";
        QTest::newRow("after 1") << "0000" << "11" << 1 << "001100";
        QTest::newRow("size - 2") << "0101" << "11" << 2 << "010111";
        QTest::newRow("append at size - 1") << "0000" << "11" << 3 << "000011";
        // A position past the last element appends instead of failing or leaving a gap.
        QTest::newRow("append beyond") << "0100" << "11" << 99 << "010011";
        QTest::newRow("into empty") << "" << "10" << 0 << "10";
        QTest::newRow("nothing") << "0101" << "" << 1 << "0101";
    }

    // Bits and bytes follow the same rule; the byte form uses '0'/'1' chars.
    void insertion()
    {
        QFETCH(QString, target);
        QFETCH(QString, inserted);
        QFETCH(int, position);
        QFETCH(QString, result);
        QBitArray bits = bitsOf(target);
        InsertBits(bits, bitsOf(inserted), position);
        QCOMPARE(patternOf(bits), result);
        QByteArray bytes = target.toLatin1();
        InsertBytes(bytes, inserted.toLatin1(), position);
        QCOMPARE(bytes, result.toLatin1());
    }

    void insertIntoItself()
    {
        QBitArray bits = bitsOf("10");
        // Target and source are the same object, so the result is right only if the source bits
        // are still intact when they are placed.
        InsertBits(bits, bits, -1);
        QCOMPARE(patternOf(bits), QString("1010"));
        QByteArray bytes("ab");
        // Inserting after the first element splits the array around its own content: "a", then
        // "ab", then "b".
        InsertBytes(bytes, bytes, 0);
        QCOMPARE(bytes, QByteArray("aabb"));
    }

    void removal_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("result");
        // Here the position is the first element removed, unlike insertion. In "10110", position 1
        // and count 2 take out "01" and leave "1" and "10".
        QTest::newRow("last of four") << "1011" << 3 << 1 << "101";
        QTest::newRow("middle run") << "10110" << 1 << 2 << "110";
        QTest::newRow("run past end") << "10110" << 1 << 10 << "1";
        // 1 + INT_MAX does not fit an int, so the count has to be limited without forming that
        // sum.
        QTest::newRow("huge count") << "10110" << 1 << INT_MAX << "1";
        QTest::newRow("count 0") << "1011" << 1 << 0 << "1011";
        QTest::newRow("negative count") << "1011" << 1 << -2 << "1011";
        // A position outside 0 to size - 1 removes nothing; -1 does not stand for the front as it
        // does when inserting.
        QTest::newRow("negative position") << "1011" << -1 << 1 << "1011";
        QTest::newRow("position at size") << "1011" << 4 << 1 << "1011";
    }

    void removal()
    {
        QFETCH(QString, target);
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(QString, result);
        QBitArray bits = bitsOf(target);
        RemoveBits(bits, position, count);
        QCOMPARE(patternOf(bits), result);
        QByteArray bytes = target.toLatin1();
        RemoveBytes(bytes, position, count);
        QCOMPARE(bytes, result.toLatin1());
    }

    void paletteColors()
    {
        QWidget widget;
        SetBackgroundColor(&widget, QColor(1, 2, 3));
        SetForegroundColor(&widget, QColor(4, 5, 6));
        // Read back only after both setters have run, so a foreground call that disturbed the
        // background would show.
        QCOMPARE(BackgroundColor(&widget), QColor(1, 2, 3));
        QCOMPARE(ForegroundColor(&widget), QColor(4, 5, 6));
        QCOMPARE(widget.palette().color(widget.backgroundRole()), QColor(1, 2, 3));
        // A null widget must be tolerated by the setter and must give an invalid colour from the
        // getter.
        SetBackgroundColor(nullptr, Qt::red);
        QVERIFY(!BackgroundColor(nullptr).isValid());
    }

    void addMilliseconds_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QTime>("time"); // invalid: no valid result
        // Rows count from 12:00:10.500. Going below a whole second borrows from the seconds:
        // 10.500 - 0.501 is 9.999.
        QTest::newRow("-500") << -500 << QTime(12, 0, 10, 0);
        QTest::newRow("-1500") << -1500 << QTime(12, 0, 9, 0);
        QTest::newRow("-501") << -501 << QTime(12, 0, 9, 999);
        QTest::newRow("0") << 0 << QTime(12, 0, 10, 500);
        QTest::newRow("48.6 s") << 48600 << QTime(12, 0, 59, 100);
        QTest::newRow("49.499 s") << 49499 << QTime(12, 0, 59, 999);
        // 10.5 s + 49.5 s reaches 60 s, and the minute is not advanced, so no valid time results.
        QTest::newRow("49.5 s no carry") << 49500 << QTime();
        QTest::newRow("below second 0") << -11000 << QTime();
        // Adding INT_MAX to the 500 ms already present exceeds the int range, so the sum needs a
        // wider type or an earlier check.
        QTest::newRow("int max") << INT_MAX << QTime();
        QTest::newRow("int min") << INT_MIN << QTime();
    }

    void addMilliseconds()
    {
        QFETCH(int, ms);
        QFETCH(QTime, time);
        const QDateTime start(QDate(2021, 3, 4), QTime(12, 0, 10, 500));
        QDateTime out = start;
        // The same object is first and last argument, so writing the result must not spoil values
        // still to be read.
        AddMilliseconds(out, ms, out);
        QCOMPARE(out.time().isValid(), time.isValid());
        if (time.isValid()) {
            QCOMPARE(out.time(), time);
            QCOMPARE(out.date(), start.date());
        }
    }

    void formatValue_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("three places") << 1.23456 << "1.235 ";
        // 0.01 itself still gets three decimals; below that size three significant digits are
        // kept, trailing zeros included. The text ends with a space in both forms.
        QTest::newRow("at 0.01") << 0.01 << "0.010 ";
        QTest::newRow("small") << 0.00123456 << "0.00123 ";
        // The magnitude decides the form, not the sign: -0.005 is treated as small, -12.5 is not.
        QTest::newRow("negative small") << -0.005 << "-0.00500 ";
        QTest::newRow("negative") << -12.5 << "-12.500 ";
    }

    void formatValue()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(FormatValue(x), text);
    }

    void steps_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("power");
        QTest::addColumn<double>("range");
        // The power is the smallest power of two not below x, and at least 1: 16 stays 16, 17
        // gives 32. The range is 1 up to x = 1, the next whole number above x for the rows from
        // 2.5 to 10, and x + 10 for those from 16 on.
        QTest::newRow("0.3") << 0.3 << 1.0 << 1.0;
        QTest::newRow("0.5") << 0.5 << 1.0 << 1.0;
        QTest::newRow("1") << 1.0 << 1.0 << 1.0;
        QTest::newRow("2.5") << 2.5 << 4.0 << 3.0;
        QTest::newRow("3") << 3.0 << 4.0 << 4.0;
        QTest::newRow("10") << 10.0 << 16.0 << 11.0;
        QTest::newRow("16") << 16.0 << 16.0 << 26.0;
        QTest::newRow("17") << 17.0 << 32.0 << 27.0;
        QTest::newRow("25") << 25.0 << 32.0 << 35.0;
        // A negative x falls to the minimum power of 1, while the range is taken from its
        // magnitude, 2.5 giving 3.
        QTest::newRow("-2.5") << -2.5 << 1.0 << 3.0;
    }

    void steps()
    {
        QFETCH(double, x);
        QFETCH(double, power);
        QFETCH(double, range);
        QCOMPARE(PowerOfTwoStep(x), power);
        QCOMPARE(RoundUpRange(x), range);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
OSCIVANE_TEST_MAIN(TestUtilities)
#include "tst_utilities.moc"
