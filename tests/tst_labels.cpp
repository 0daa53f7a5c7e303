/*
 * Checks how wave labels go to and from .LABEL files: written files are compared as raw bytes or
 * by reading them back, and read labels as one-line descriptions. A file holds blocks, each a
 * count line followed by that many lines of twelve comma-separated fields. Malformed and unusual
 * inputs are rows of one table that feeds a single test. The files land in or below the current
 * directory, and the tests keep apart by using different base names.
 */
#include "TestSupport.h"

#include "WaveLabel.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>

namespace {

// All members of a label in one line, so that tables can state them.
QString describe(const WaveLabel &l)
{
    // The flags come out as 0 or 1 and boxY with 17 significant digits, enough to tell two
    // different doubles apart, so a small deviation shows in the comparison. Width and height
    // share the last piece: twelve fields in a file become eleven pieces here.
    return QStringList({l.channelName, l.text, QString::number(l.anchorTime), l.note, l.fontFamily,
                        QString::number(l.fontBold), QString::number(l.fontItalic),
                        QString::number(l.fontSize), QString::number(l.boxDot),
                        QString::number(l.boxY, 'g', 17),
                        QString("%1x%2").arg(l.boxSize.width()).arg(l.boxSize.height())})
        .join('|');
}

QStringList describeAll(const QList<WaveLabel> &labels)
{
    QStringList result;
    for (const WaveLabel &label : labels)
        result << describe(label);
    return result;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WaveLabel makeLabel(const QString &channel, const QString &text, int anchor, double boxY)
{
    // Members not set here keep their defaults: empty note, Arial, font size 9, boxDot 10 and a 60
    // by 60 box. The encoding test relies on them in its expected line.
    WaveLabel label;
    label.channelName = channel;
    label.text = text;
    label.anchorTime = anchor;
    label.boxY = boxY;
    return label;
}

const char *const labelA = "Ua,A,1,,Arial,0,0,9,1,2,3,4";
const char *const labelB = "Ub,B,2,,Arial,0,0,9,1,2,3,4";
const char *const describedA = "Ua|A|1||Arial|0|0|9|1|2|3x4";
const char *const describedB = "Ub|B|2||Arial|0|0|9|1|2|3x4";

} // namespace

class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const WaveLabel label;
        QCOMPARE(describe(label), QStringLiteral("|Mark|50||Arial|0|0|9|10|10|60x60"));
    }

    void filePathJoinsWithSlash()
    {
        QCOMPARE(LabelFilePath("/data/rec/dev1", "F1"), QStringLiteral("/data/rec/dev1/F1.LABEL"));
    }

    void writesDefaultLabel()
    {
        QVERIFY(WriteLabelFile({WaveLabel()}, QDir::currentPath(), "default"));
        QCOMPARE(readAll("default.LABEL"), QByteArray("1\n,Mark,50,,Arial,0,0,9,10,10,60,60\n"));

        QList<WaveLabel> back;
        QVERIFY(ReadLabelFile(back, QDir::currentPath(), "default"));
        QCOMPARE(back.size(), 1);
        QVERIFY(back[0] == WaveLabel());
    }

    void writesFields_data()
    {
        QTest::addColumn<double>("boxY");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("half pixel") << 12.5 << true << QByteArray("Ia,Trip,-20,n,SimSun,1,1,11,300,12.5,80,30");
        QTest::newRow("whole number") << 10.0 << false << QByteArray("Ia,Trip,-20,n,SimSun,0,1,11,300,10,80,30");
        // Values go out with six significant digits: 12.5 survives, but 1234567 becomes
        // 1.23457e+06 and its last digits are lost in the file.
        QTest::newRow("six digits") << 1234567.0 << false << QByteArray("Ia,Trip,-20,n,SimSun,0,1,11,300,1.23457e+06,80,30");
    }
    void writesFields()
    {
        QFETCH(double, boxY);
        QFETCH(bool, bold);
        QFETCH(QByteArray, line);
        WaveLabel label = makeLabel("Ia", "Trip", -20, boxY);
        label.note = "n";
        label.fontFamily = "SimSun";
        label.fontBold = bold;
        label.fontItalic = true;
        label.fontSize = 11;
        label.boxDot = 300;
        label.boxSize = QSize(80, 30);
        QVERIFY(WriteLabelFile({label}, ".", "fields"));
        QCOMPARE(readAll("fields.LABEL"), "1\n" + line + "\n");
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("labels");
        const QByteArray a(labelA);
        const QByteArray b(labelB);

        QTest::newRow("one label") << QByteArray("1\nUa,Fault,-20,note,SimSun,1,0,12,300,40,80,30\n")
                                   << QStringList{"Ua|Fault|-20|note|SimSun|1|0|12|300|40|80x30"};
        // -12.9 gives -12, where both rounding and flooring would give -13; 7.9 gives 7 rather
        // than 8.
        QTest::newRow("fractions truncated toward zero")
            << QByteArray("1\nUa,A,-12.9,,Arial,0,0,9,1,7.9,3,4\n") << QStringList{"Ua|A|-12||Arial|0|0|9|1|7|3x4"};
        // 70000 does not fit 16 bits and counts as 0, thus false; wrapped around it would be 4464
        // and true. -1 fits and, being non-zero, is true.
        QTest::newRow("flags read as 16-bit integers")
            << QByteArray("1\nUa,A,1,,Arial,70000,-1,9,1,2,3,4\n") << QStringList{"Ua|A|1||Arial|0|1|9|1|2|3x4"};
        // A bad number does not reject the line: the field becomes 0, even for 9pt with its
        // leading digit. The empty twelfth field still counts as a field.
        QTest::newRow("numbers that do not parse")
            << QByteArray("1\nUa,A,x,,Arial,yes,,9pt,,y,w,\n") << QStringList{"Ua|A|0||Arial|0|0|0|0|0|0x0"};
        // Finite values beyond int stop at its limits, 1e20 at 2147483647 and -1e300 at
        // -2147483648. nan and inf become 0 instead, so infinity does not saturate.
        QTest::newRow("out of range and not finite")
            << QByteArray("2\nUa,A,1e20,,Arial,0,0,9,1,-1e300,3,4\nUb,B,nan,,Arial,0,0,9,1,inf,3,4\n")
            << QStringList{"Ua|A|2147483647||Arial|0|0|9|1|-2147483648|3x4", "Ub|B|0||Arial|0|0|9|1|0|3x4"};
        // The short line ends its block although the count says 2, so the 1 after it is a count
        // line and label B follows. Were the 1 taken as the second label line, B would be read as
        // a count and be lost.
        QTest::newRow("eleven fields dropped, rest read as count lines")
            << "2\nUa,A,1,,Arial,0,0,9,1,2,3\n1\n" + b + "\n" << QStringList{describedB};
        // After the bad line ends the first block, label A stands where a count is expected. Its
        // first field, Ua, gives 0 labels, so reading goes on with the next line, the 1 that
        // announces B.
        QTest::newRow("label line as count line counts none")
            << "1\nbad,line\n" + a + "\n1\n" + b + "\n" << QStringList{describedB};
        QTest::newRow("several blocks") << "1\n" + a + "\n1\n" + b + "\n" << QStringList{describedA, describedB};
        QTest::newRow("count beyond the lines") << "3\n" + a + "\n" << QStringList{describedA};
        // The empty line is used up as the second label line, so the 1 after it is a count. In the
        // next row the block is already full and the same empty line stands for a count, which
        // stops reading before B.
        QTest::newRow("empty line ends a block") << "2\n" + a + "\n\n1\n" + b + "\n"
                                                 << QStringList{describedA, describedB};
        QTest::newRow("empty count line ends reading") << "1\n" + a + "\n\n1\n" + b + "\n" << QStringList{describedA};
        QTest::newRow("first line empty") << "\n1\n" + a + "\n" << QStringList();
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("negative count") << "-1\n" + a + "\n" << QStringList();
        QTest::newRow("count field before a comma") << "1,junk\n" + a + "\n" << QStringList{describedA};
        QTest::newRow("extra fields ignored") << "1\n" + a + ",extra\n" << QStringList{describedA};
        QTest::newRow("CRLF line ends") << "1\r\n" + a + "\r\n" << QStringList{describedA};
        QTest::newRow("no final line feed") << "1\n" + a << QStringList{describedA};
        QTest::newRow("GBK text") << QByteArray("1\nUa,\xB9\xCA\xD5\xCF,1,,Arial,0,0,9,1,2,3,4\n")
                                  << QStringList{QString::fromUtf8("Ua|故障|1||Arial|0|0|9|1|2|3x4")};
        QTest::newRow("UTF-8 text") << QByteArray("1\nUa,\xE6\x95\x85\xE9\x9A\x9C,1,,Arial,0,0,9,1,2,3,4\n")
                                    << QStringList{QString::fromUtf8("Ua|故障|1||Arial|0|0|9|1|2|3x4")};
    }
    void reads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, labels);
        QVERIFY(testsupport::writeFile("rec/read.LABEL", content));
        // The list starts with two labels so that leftovers would show: reading replaces the
        // content rather than appending to it. An empty or malformed file still returns true.
        QList<WaveLabel> read{WaveLabel(), WaveLabel()};
        QVERIFY(ReadLabelFile(read, "rec", "read"));
        QCOMPARE(describeAll(read), labels);
    }

    void missingFileGivesEmptyList()
    {
        QList<WaveLabel> read{WaveLabel()};
        QVERIFY(!ReadLabelFile(read, "rec", "absent"));
        QVERIFY(read.isEmpty());
    }

    void writeFailureReported()
    {
        QVERIFY(!WriteLabelFile({WaveLabel()}, "no/such/dir", "x"));
    }

    // The file lies beside the recording, whatever the platform's separator.
    void fileLandsInRecordingDirectory()
    {
        QVERIFY(QDir().mkpath("dev1"));
        QVERIFY(WriteLabelFile({makeLabel("Ua", "A", 1, 2)}, "dev1", "F1"));
        QVERIFY(QFile::exists("dev1/F1.LABEL"));
        QVERIFY(!QFile::exists("dev1\\F1.LABEL"));
        QList<WaveLabel> back;
        QVERIFY(ReadLabelFile(back, "dev1", "F1"));
        QCOMPARE(back.size(), 1);
    }

    void roundTrip()
    {
        WaveLabel chinese = makeLabel(QString::fromUtf8("甲线Ua"), QString::fromUtf8("故障"), -1500, 12.5);
        chinese.note = QString::fromUtf8("备注");
        chinese.fontFamily = QString::fromUtf8("宋体");
        chinese.fontBold = true;
        chinese.fontSize = 14;
        chinese.boxDot = 123456;
        chinese.boxSize = QSize(0, 200);
        const QList<WaveLabel> labels{chinese, makeLabel("Ib", "B", 0, -3.0), WaveLabel()};
        QVERIFY(WriteLabelFile(labels, ".", "round"));

        QList<WaveLabel> back;
        QVERIFY(ReadLabelFile(back, ".", "round"));
        QCOMPARE(back.size(), 3);
        // boxY is read back as a whole number.
        QCOMPARE(back[0].boxY, 12.0);
        chinese.boxY = 12.0;
        QCOMPARE(describe(back[0]), describe(chinese));
        QVERIFY(back[1] == labels[1]);
        QVERIFY(back[2] == labels[2]);
    }

    // No escaping: a comma in a text splits the field when read back.
    void commaInTextShiftsFields()
    {
        WaveLabel label;
        label.text = "a,b";
        QVERIFY(WriteLabelFile({label}, ".", "comma"));
        QCOMPARE(readAll("comma.LABEL"), QByteArray("1\n,a,b,50,,Arial,0,0,9,10,10,60,60\n"));
        QList<WaveLabel> back;
        QVERIFY(ReadLabelFile(back, ".", "comma"));
        // Thirteen fields are read from the left: b lands in the anchor time and gives 0, 50
        // becomes the note, the family is empty, Arial as the bold flag gives 0, and the last 60
        // is ignored as an extra field.
        QCOMPARE(describeAll(back), QStringList{"|a|0|50||0|0|0|9|10|10x60"});
    }

    // The locale's encoding is used while it can hold the texts and reads
    // back as written; otherwise UTF-8, so that nothing turns into question
    // marks or other characters.
    void encoding_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("text");
        // The bytes expected for the text field alone. In the row for éa the a stands in a string
        // literal of its own, since it would otherwise be taken as a further hex digit of the
        // escape before it.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("locale holds it") << QByteArray("ISO-8859-1") << QString::fromUtf8("é") << QByteArray("\xE9");
        QTest::newRow("locale lacks it") << QByteArray("ISO-8859-1") << QString::fromUtf8("故障") << QByteArray("\xE6\x95\x85\xE9\x9A\x9C");
        // Locale bytes that the reader's detection would take for another
        // encoding: UTF-8 as well.
        QTest::newRow("Latin-1 bytes read as GBK")
            << QByteArray("ISO-8859-1") << QString::fromUtf8("éa") << QByteArray("\xC3\xA9" "a");
        // In GBK the character is C4 A3, which is also a valid two-byte UTF-8 sequence for another
        // character, so those bytes would be read back wrong.
        QTest::newRow("GBK bytes read as UTF-8")
            << QByteArray("GBK") << QString::fromUtf8("模") << QByteArray("\xE6\xA8\xA1");
        QTest::newRow("GBK bytes read as GBK")
            << QByteArray("GBK") << QString::fromUtf8("故障") << QByteArray("\xB9\xCA\xD5\xCF");
    }
    void encoding()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The named object keeps the locale codec in force until the function ends, so that
        // reading runs under the same encoding as writing. An unnamed temporary would end before
        // the write.
        const testsupport::LocaleCodecScope scope(locale.constData());
        QVERIFY(WriteLabelFile({makeLabel("Ua", text, 1, 2)}, ".", "codec"));
        QCOMPARE(readAll("codec.LABEL"), "1\nUa," + bytes + ",1,,Arial,0,0,9,10,2,60,60\n");
        QList<WaveLabel> back;
        QVERIFY(ReadLabelFile(back, ".", "codec"));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].text, text);
    }
};

OSCIVANE_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
