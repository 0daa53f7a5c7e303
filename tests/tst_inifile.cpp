/*
 * Runs ReadIniFile, WriteIniFile, the section and key lookups and DetectTextCodec on small files
 * and compares what comes back. The reading tests flatten their sections with dump(), so an
 * expected result is one string; the writing tests compare the raw bytes on disk. Detection is
 * tested directly on a stream, and through the reader and writer as well, since a file's bytes
 * must lead back to the text that was written. The slots ending in _data supply the rows for the
 * slot of the same name without that ending.
 */
#include "TestSupport.h"

#include "IniSection.h"
#include "TextCodec.h"

#include <QBuffer>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

namespace {

// "[group|name]" then "key=value" per key, one line each.
QString dump(const QList<IniSection> &sections)
{
    QStringList lines;
    for (const IniSection &section : sections) {
        // The bar keeps the split visible: group "A_B" with no name gives "[A_B|]", group "A" with
        // name "B" gives "[A|B]".
        lines << QStringLiteral("[%1|%2]").arg(section.group, section.name);
        for (const IniKey &key : section.keys)
            lines << key.key + QLatin1Char('=') + key.value;
    }
    return lines.join(QLatin1Char('\n'));
}

IniSection section(const QString &group, const QString &name, const QList<IniKey> &keys = {})
{
    IniSection result;
    result.group = group;
    result.name = name;
    result.keys = keys;
    return result;
}

QByteArray readAll(const QString &path)
{
    // A file that can't be opened yields a marker, because an empty result would equal the
    // expected content of the "empty list" row. Opened without text mode, so line ends are
    // compared byte for byte.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// "中文" in each encoding.
const QByteArray chineseUtf8("\xE4\xB8\xAD\xE6\x96\x87");
const QByteArray chineseGbk("\xD6\xD0\xCE\xC4");
// Must stay below chineseUtf8: globals of one source file are initialised in the order of their
// definition.
const QString chinese = QString::fromUtf8(chineseUtf8);

} // namespace

// Lets QList<IniSection> be a test data column. It has to stand at global scope and ahead of its
// first use in the class.
Q_DECLARE_METATYPE(IniSection)

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("sections");
        QTest::newRow("empty file") << QByteArray() << "";
        // An empty line ends the reading, so an empty first line leaves no section at all.
        QTest::newRow("first line empty") << QByteArray("\n[A]\nk=1\n") << "";
        QTest::newRow("ends at empty line") << QByteArray("[A]\nk=1\n\n[B]\nj=2\n") << "[A|]\nk=1";
        QTest::newRow("crlf") << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\n") << "[A|]\nk=1";
        QTest::newRow("no final newline") << QByteArray("[A]\nk=1") << "[A|]\nk=1";
        // A key with no section above it is dropped.
        QTest::newRow("key before header")
            << QByteArray("k=0\n[A]\nk=1\n") << "[A|]\nk=1";
        QTest::newRow("no or leading equals")
            << QByteArray("[A]\nnoequals\n=v\nk=1\n") << "[A|]\nk=1";
        QTest::newRow("split at first equals") << QByteArray("[A]\na=b=c\nd=\n") << "[A|]\na=b=c\nd=";
        QTest::newRow("blanks and tabs kept")
            << QByteArray("[A]\n k = v \n\tt\t=\tw\t\n") << "[A|]\n k = v \n\tt\t=\tw\t";
        // Brackets win over the equals sign: the line opens section "tmp" and adds no key to A.
        QTest::newRow("brackets make a header")
            << QByteArray("[A]\npath=/x/[tmp]/y\n") << "[A|]\n[tmp|]";
        // Equal headers stay two sections in file order; they aren't merged.
        QTest::newRow("repeated header")
            << QByteArray("[A]\nk=1\n[A]\nk=2\n") << "[A|]\nk=1\n[A|]\nk=2";
        QTest::newRow("repeated key replaced in place")
            << QByteArray("[A]\nk=1\nj=3\nk=2\n") << "[A|]\nk=2\nj=3";
        // The header splits at its first underscore, so "A_B_C" below gives group "A" and name
        // "B_C".
        QTest::newRow("group and name")
            << QByteArray("[WaveToolEnv_Language]\n") << "[WaveToolEnv|Language]";
        QTest::newRow("name keeps underscores") << QByteArray("[A_B_C]\n") << "[A|B_C]";
        QTest::newRow("no underscore") << QByteArray("[Foo]\n") << "[Foo|]";
        // An underscore at the very start doesn't split, as the group would be empty; one at the
        // end does, and leaves an empty name.
        QTest::newRow("underscore first") << QByteArray("[_Foo_Bar]\n") << "[_Foo_Bar|]";
        QTest::newRow("underscore last") << QByteArray("[Foo_]\n") << "[Foo|]";
        QTest::newRow("empty header") << QByteArray("[]\n") << "[|]";
        QTest::newRow("text around brackets") << QByteArray("x[G_N]y\n") << "[G|N]";
        // The closing bracket stands before the opening one and doesn't end the header, whose text
        // then runs to the end of the line.
        QTest::newRow("close before open") << QByteArray("x]y[G_N\n") << "[G|N]";
    }

    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, sections);
        QVERIFY(testsupport::writeFile("read.ini", content));
        // The list starts with a section that isn't in the file, so a reader that appended without
        // clearing would fail.
        QList<IniSection> list{section("stale", "")};
        QVERIFY(ReadIniFile(list, "read.ini"));
        QCOMPARE(dump(list), sections);
    }

    void readMissingFile()
    {
        // A failed read empties the list too: the caller is not left with the sections of an
        // earlier file.
        QList<IniSection> list{section("stale", "")};
        QVERIFY(!ReadIniFile(list, "no-such.ini"));
        QVERIFY(list.isEmpty());
    }

    void readDetectsEncoding_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("utf-8") << chineseUtf8;
        // D6 opens a two-byte UTF-8 sequence but D0 can't continue one, so these bytes fail as
        // UTF-8 and are taken as GBK.
        QTest::newRow("gbk") << chineseGbk;
    }

    void readDetectsEncoding()
    {
        QFETCH(QByteArray, value);
        QVERIFY(testsupport::writeFile("coded.ini", "[A]\nk=" + value + "\n"));
        QList<IniSection> list;
        QVERIFY(ReadIniFile(list, "coded.ini"));
        QCOMPARE(dump(list), QString("[A|]\nk=") + chinese);
    }

    void lookups()
    {
        // Two sections share group and name but differ in k, which shows that the first one is
        // found. Matching is exact in case and blanks, and a miss gives -1 or the default passed
        // in.
        QList<IniSection> list{section("A", "", {{"k", "1"}}), section("A", "", {{"k", "2"}}),
                               section("WaveToolEnv", "ColorSet", {{"ShowGrid", "1"}})};
        QCOMPARE(FindIniSection(list, "A", ""), 0);
        QCOMPARE(FindIniSection(list, "WaveToolEnv", "ColorSet"), 2);
        QCOMPARE(FindIniSection(list, "wavetoolenv", "ColorSet"), -1);
        QCOMPARE(FindIniSection(list, "WaveToolEnv", "ColorSet "), -1);
        QCOMPARE(GetIniValue(list.at(0), "k", "d"), QString("1"));
        QCOMPARE(GetIniValue(list.at(2), "showgrid", "d"), QString("d"));
        QCOMPARE(GetFirstIniValue(list, "k", "d"), QString("1"));
        QCOMPARE(GetFirstIniValue({}, "k", "d"), QString("d"));

        // An existing section is returned by index and the list keeps its size; a new one is
        // appended without keys.
        QCOMPARE(AddIniSection(list, "A", ""), 0);
        QCOMPARE(list.size(), 3);
        QCOMPARE(AddIniSection(list, "B", "x"), 3);
        QCOMPARE(dump({list.at(3)}), QString("[B|x]"));
    }

    void setValue()
    {
        IniSection s = section("A", "", {{"k", "1"}, {"j", "2"}});
        SetIniValue(s, "k", "3");
        // Case counts, so "K" is a new key at the end, while "k" above keeps its place.
        SetIniValue(s, "K", "4");
        QCOMPARE(dump({s}), QString("[A|]\nk=3\nj=2\nK=4"));
    }

    void write_data()
    {
        QTest::addColumn<QList<IniSection>>("sections");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty list") << QList<IniSection>() << QByteArray();
        // With an empty name the header has no underscore.
        QTest::newRow("header alone") << QList<IniSection>{section("A", "")} << QByteArray("[A]\n");
        QTest::newRow("group and name")
            << QList<IniSection>{section("WaveEnvTool", "ZoomSet", {{"ZoomX", "1.5"}, {"e", ""}}),
                                 section("B", "c", {{" k ", "v=w"}})}
            << QByteArray("[WaveEnvTool_ZoomSet]\nZoomX=1.5\ne=\n[B_c]\n k =v=w\n");
        QTest::newRow("underscore in group")
            << QList<IniSection>{section("a_b", "c")} << QByteArray("[a_b_c]\n");
    }

    void write()
    {
        QFETCH(QList<IniSection>, sections);
        QFETCH(QByteArray, content);
        // Longer than some of the expected contents, so a write that didn't truncate would leave a
        // tail.
        QVERIFY(testsupport::writeFile("write.ini", "old content that must go\n"));
        QVERIFY(WriteIniFile(sections, "write.ini"));
        QCOMPARE(readAll("write.ini"), content);
    }

    void writeReadsBack()
    {
        // Group "a_b" with name "c" is written as "[a_b_c]" and comes back as "a" and "b_c": the
        // underscore in the header is the sole separator.
        const QList<IniSection> written{section("a_b", "c", {{"k", "1"}}),
                                        section("WaveToolEnv", "DateSet", {{"DateOption", "1"}})};
        QVERIFY(WriteIniFile(written, "back.ini"));
        QList<IniSection> read;
        QVERIFY(ReadIniFile(read, "back.ini"));
        QCOMPARE(dump(read), QString("[a|b_c]\nk=1\n[WaveToolEnv|DateSet]\nDateOption=1"));
    }

    // Written in the locale's encoding while that reads back as written,
    // else in UTF-8, which the reader's detection tries first.
    void writeReadsBackInAnyLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GBK locale, GBK text") << QByteArray("GBK") << chinese << chineseGbk;
        // In GBK this character is C4 A3, which is also a valid UTF-8 pair for another character.
        // Reading tries UTF-8 first, so the file has to hold the UTF-8 bytes.
        QTest::newRow("GBK bytes read as UTF-8")
            << QByteArray("GBK") << QString::fromUtf8("模") << QByteArray("\xE6\xA8\xA1");
        // Latin-1 would give E9 61, broken as UTF-8 but a valid GBK pair. The literal is cut
        // before "a" because that is a hex digit and would be drawn into the escape.
        QTest::newRow("Latin-1 bytes read as GBK")
            << QByteArray("ISO-8859-1") << QString::fromUtf8("éa") << QByteArray("\xC3\xA9" "a");
        QTest::newRow("locale lacks it") << QByteArray("ISO-8859-1") << chinese << chineseUtf8;
    }

    void writeReadsBackInAnyLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        // A named object, so it lasts through both the write and the read; a temporary would be
        // gone after this statement.
        const testsupport::LocaleCodecScope scope(locale.constData());
        QVERIFY(WriteIniFile({section("A", "", {{"k", value}})}, "codec.ini"));
        QCOMPARE(readAll("codec.ini").toHex(), ("[A]\nk=" + bytes + "\n").toHex());
        QList<IniSection> read;
        QVERIFY(ReadIniFile(read, "codec.ini"));
        QCOMPARE(dump(read), "[A|]\nk=" + value);
    }

    void writeUnopenable()
    {
        // Opening a file doesn't create its directory, so the write fails and leaves nothing
        // behind.
        QVERIFY(!WriteIniFile({section("A", "")}, "no-such-dir/x.ini"));
        QVERIFY(!QFile::exists("no-such-dir/x.ini"));
    }

    void detect_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("codec"); // empty: none chosen
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("empty") << QByteArray() << QByteArray("UTF-8") << "";
        QTest::newRow("ascii") << QByteArray("abc\ndef\n") << QByteArray("UTF-8") << "abc";
        QTest::newRow("utf-8 chinese")
            << chineseUtf8 + "\nx\n" << QByteArray("UTF-8") << chinese;
        QTest::newRow("gbk chinese") << chineseGbk + "\nx\n" << QByteArray("GBK") << chinese;
        // A cut-off UTF-8 sequence is not clean UTF-8; E4 B8 is a GBK pair.
        QTest::newRow("utf-8 cut at end")
            << QByteArray("ab\xE4\xB8") << QByteArray("GBK") << QString("ab") + QChar(0x6D93);
        // E4 starts a three-byte UTF-8 sequence and is a GBK lead byte as well; at the end of the
        // content both lack what must follow.
        QTest::newRow("cut in both") << QByteArray("ab\xE4") << QByteArray() << "";
        QTest::newRow("byte ff") << QByteArray("A\xFF\n") << QByteArray() << "";
        // 0x80 alone is the Euro sign of the code page behind "GBK".
        QTest::newRow("euro sign") << QByteArray("\x80\x41\n") << QByteArray("GBK")
                                   << QString(QChar(0x20AC)) + "A";
        QTest::newRow("euro sign among gbk chinese")
            << chineseGbk + "\x80\n" << QByteArray("GBK") << chinese + QChar(0x20AC);
        // GBK trail bytes run from 40 to FE without 7F. This row and the next two step just
        // outside, and "lowest pair" sits on the lower bound.
        QTest::newRow("trail 7f") << QByteArray("\x81\x7F\n") << QByteArray() << "";
        QTest::newRow("trail ff") << QByteArray("\x81\xFF\n") << QByteArray() << "";
        QTest::newRow("trail below 40") << QByteArray("\x81\x30\n") << QByteArray() << "";
        QTest::newRow("gbk lead at end") << chineseGbk + "\xD6" << QByteArray() << "";
        QTest::newRow("lowest pair") << QByteArray("\x81\x40\n") << QByteArray("GBK") << QString(QChar(0x4E02));
    }

    void detect()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, codec);
        QFETCH(QString, firstLine);
        QVERIFY(testsupport::writeFile("detect.txt", content));
        QFile file("detect.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextStream stream(&file);
        QTextCodec *before = stream.codec();
        QCOMPARE(DetectTextCodec(stream), !codec.isEmpty());
        // Detection must leave the device at its start, or readLine() below would miss the bytes
        // it looked at.
        QCOMPARE(file.pos(), qint64(0));
        if (codec.isEmpty()) {
            QCOMPARE(stream.codec(), before);
            return;
        }
        QCOMPARE(stream.codec()->name(), codec);
        QCOMPARE(stream.readLine(), firstLine);
    }

    void detectAfterPartialRead()
    {
        QBuffer buffer;
        // The data is set before opening, since QBuffer refuses setData() while it is open.
        buffer.setData(chineseGbk + "\nsecond\n");
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QTextStream stream(&buffer);
        QVERIFY(DetectTextCodec(stream));
        QCOMPARE(stream.readLine(), chinese);
        QCOMPARE(stream.readLine(), QString("second"));
    }

    void detectWithoutUsableDevice()
    {
        QString text("abc");
        // A stream on a string has no device, so there are no bytes to examine.
        QTextStream onString(&text);
        QVERIFY(!DetectTextCodec(onString));

        QFile closed("detect-closed.txt");
        QTextStream onClosed(&closed);
        QVERIFY(!DetectTextCodec(onClosed));

        QFile writeOnly("detect-write.txt");
        QVERIFY(writeOnly.open(QIODevice::WriteOnly));
        QTextStream onWriteOnly(&writeOnly);
        // A device that can be written but not read is refused as well, and the codec stays as it
        // was.
        QTextCodec *before = onWriteOnly.codec();
        QVERIFY(!DetectTextCodec(onWriteOnly));
        QCOMPARE(onWriteOnly.codec(), before);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
OSCIVANE_TEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
