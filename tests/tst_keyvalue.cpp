/*
 * Tests the calls that take their input as a list of key and value pairs: ScanConfigChannels,
 * which reads the channel lines of a configuration into two lists, and SaveByKeys and OpenByKeys,
 * which store and load a whole recording. keys() builds such a list and describe() turns a channel
 * into one line of text for comparison. Files are written to temporary directories, and the
 * opening test first saves what it then reads. The last tests cover the path fields and the search
 * and removal of channels by number.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "RecordingFileTools.h"
#include "RecordingFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace fixtures;

namespace {

// Joins the fields in a fixed order that the expected strings below follow. QString::number gives
// doubles six significant digits, so values are compared rounded. Samples are left out and need a
// check of their own.
QString describe(const AnalogChannel &c)
{
    return QStringList{QString::number(c.number), c.chId, c.phaseId, c.circuit, c.unit, c.fileUnit,
                       QString::number(c.multiplier), QString::number(c.adder),
                       QString::number(c.skew), QString::number(c.minValue),
                       QString::number(c.maxValue), QString::number(c.primary),
                       QString::number(c.secondary), QString::number(c.psCode)}
        .join('|');
}

QString describe(const DigitalChannel &c)
{
    return QStringList{QString::number(c.number), c.chId, c.phaseId, c.circuit,
                       QString::number(c.normalState)}
        .join('|');
}

// The element type picks the describe() overload, so one template serves analog and digital lists.
template <typename List>
QStringList describeAll(const List &channels)
{
    QStringList result;
    for (const auto &channel : channels)
        result << describe(channel);
    return result;
}

// A null string leaves its key out, while an empty one adds the key with an empty value, so rows
// can test both cases: QString() for missing, "" for empty.
QList<IniKey> keys(const QString &path, const QString &fileName, const QString &type = QString())
{
    QList<IniKey> list;
    if (!path.isNull())
        list.append(IniKey{"path", path});
    if (!fileName.isNull())
        list.append(IniKey{"filename", fileName});
    if (!type.isNull())
        list.append(IniKey{"filetype", type});
    return list;
}

// What describe() gives for a channel with just number and chId set; the other fields show the
// type's defaults, and this text must follow if those change.
const char *const sentinelAnalog = "99|old|||V|V|1|0|1|-32767|32767|1|1|0";
const char *const sentinelDigital = "98|old|||0";

// The lines of a configuration after its channel lines.
const QByteArray configTail = "50\n1\n1000,3\n05/07/23,08:09:10.123\n05/07/23,08:09:10.223\nASCII\n1\n";

} // namespace

class TestKeyValue : public QObject
{
    Q_OBJECT

private slots:
    // result says whether the configuration was found, not whether channels were taken: rows with
    // bad counts expect true together with oldA and oldD, the lists as they were before the call.
    void scanConfigChannels_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("analog");
        QTest::addColumn<QStringList>("digital");
        const QStringList oldA{sentinelAnalog};
        const QStringList oldD{sentinelDigital};
        const QByteArray twoA = "1,Ia,A,L1,kA,0.01,0.5,2,-100,100,600,1,P\n"
                                "2,Ua,B,,kV,0.1,0,0,-32767,32767,110,0.1,S\n";
        const QStringList twoAnalog{"1|Ia|A|L1|kA|kA|0.01|0.5|2|-100|100|600|1|1",
                                    "2|Ua|B||kV|kV|0.1|0|0|-32767|32767|110|0.1|2"};
        QTest::newRow("3,2A,1D") << "S1,5,1999\n3,2A,1D\n" + twoA + "1,K1,,,1\n" + configTail
                                 << "rec.cfg" << true << twoAnalog << QStringList{"1|K1|||1"};
        // REC.DAT leads to rec.cfg, so suffix and letter case of the given name do not matter. The
        // order of the counts does not move the lines: the analog ones still come first.
        QTest::newRow("counts in either order")
            << "S1,5\n3,1d,2a\n" + twoA + "1,K1,,,0\n" + configTail << "REC.DAT" << true
            << twoAnalog << QStringList{"1|K1|||0"};
        // 2 + 2 is not 3, so the counts are refused and both lists stay untouched.
        QTest::newRow("3,2A,2D does not add up") << "S1,5\n3,2A,2D\n" + twoA + configTail
                                                 << "rec.cfg" << true << oldA << oldD;
        // The field A counts as 0, and 0 + 2 matches the total of 2. The analog list is therefore
        // emptied rather than kept. A normal state of 257 comes out as 1.
        QTest::newRow("a count field of one character is not counted")
            << QByteArray("S1,5\n2,A,2D\n1,K1\n2,K2,x,y,257\n") + configTail << "rec" << true
            << QStringList() << QStringList{"1|K1|||0", "2|K2|x|y|1"};
        // Number 4 is taken from the line, not from its position. Multiplier, adder, skew and
        // minimum fall to 0, maximum, primary and secondary to 1, and the last code to 2; these
        // are not the defaults of a fresh channel.
        QTest::newRow("missing analog fields take their defaults")
            << QByteArray("S1,5\n1,1A,0D\n4,Ia\n") + configTail << "rec.cfg" << true
            << QStringList{"4|Ia|||V|V|0|0|0|0|1|1|1|2"} << QStringList();
        // P gives 1, and S in either case gives 2. An unknown letter counts as P, but an empty
        // field as S, like a missing one.
        QTest::newRow("PS letters")
            << QByteArray("S1,5\n4,4A,0D\n1,a,,,A,1,0,0,0,1,1,1,P\n2,b,,,A,1,0,0,0,1,1,1,s\n"
                          "3,c,,,A,1,0,0,0,1,1,1,x\n4,d,,,A,1,0,0,0,1,1,1,\n")
                   + configTail
            << "rec.cfg" << true
            << QStringList{"1|a|||A|A|1|0|0|0|1|1|1|1", "2|b|||A|A|1|0|0|0|1|1|1|2",
                           "3|c|||A|A|1|0|0|0|1|1|1|1", "4|d|||A|A|1|0|0|0|1|1|1|2"}
            << QStringList();
        // The empty line ends the scan after one of two analog lines. That one is delivered, while
        // the digital list, not reached, keeps its old entry.
        QTest::newRow("fewer lines than counted")
            << QByteArray("S1,5\n3,2A,1D\n1,Ia\n\n") << "rec.cfg" << true
            << QStringList{"1|Ia|||V|V|0|0|0|0|1|1|1|2"} << oldD;
        // Without the mend the line frequency and the rate count 0 form a
        // block without channels that empties both lists.
        QTest::newRow("rate count 0 keeps the channels")
            << "S1,5\n3,2A,1D\n" + twoA
                   + "1,K1,,,1\n50\n0\n0,1200\n05/07/23,08:09:10.123\n05/07/23,08:09:10.223\n"
                     "BINARY\n1\n"
            << "rec.cfg" << true << twoAnalog << QStringList{"1|K1|||1"};
        // Negative counts add up as well; they end the scan.
        QTest::newRow("negative count") << QByteArray("S1,5\n3,-2A,5D\n1,K1\n") << "rec.cfg" << true
                                        << oldA << oldD;
        // The counts add up, 2049 + 0 = 2049, so it is the upper limit that refuses them, not the
        // sum.
        QTest::newRow("over 2048") << QByteArray("S1,5\n2049,2049A,0D\n1,K1\n") << "rec.cfg" << true
                                   << oldA << oldD;
        QTest::newRow("empty first line") << QByteArray("\n3,2A,1D\n") << "rec.cfg" << true << oldA
                                          << oldD;
        QTest::newRow("file missing") << QByteArray() << "other.cfg" << false << oldA << oldD;
        // rec.cfg does exist in the directory itself, so false also shows that the name is not cut
        // down to its last part.
        QTest::newRow("name leaving the directory")
            << QByteArray("S1,5\n1,1A,0D\n1,Ia\n") << "../rec.cfg" << false << oldA << oldD;
        QTest::newRow("no file name") << QByteArray("S1,5\n1,1A,0D\n1,Ia\n") << QString() << false
                                      << oldA << oldD;
    }

    void scanConfigChannels()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, fileName);
        QFETCH(bool, result);
        QFETCH(QStringList, analog);
        QFETCH(QStringList, digital);
        QTemporaryDir dir;
        // Lower case on disk: found although the scan forms an upper-case path.
        if (!content.isEmpty())
            QVERIFY(testsupport::writeFile(dir.filePath("rec.cfg"), content));
        AnalogChannel oldAnalog;
        oldAnalog.number = 99;
        oldAnalog.chId = "old";
        DigitalChannel oldDigital;
        oldDigital.number = 98;
        oldDigital.chId = "old";
        // Old entries in both lists tell a list left alone from one emptied or refilled.
        QList<AnalogChannel> analogList{oldAnalog};
        QList<DigitalChannel> digitalList{oldDigital};
        // dir.path() has no trailing separator, so the scan has to supply one.
        QCOMPARE(ScanConfigChannels(keys(dir.path(), fileName), analogList, digitalList), result);
        QCOMPARE(describeAll(analogList), analog);
        QCOMPARE(describeAll(digitalList), digital);
    }

    void scanWithoutPath()
    {
        QList<AnalogChannel> analog;
        QList<DigitalChannel> digital;
        QVERIFY(!ScanConfigChannels(keys(QString(), "rec.cfg"), analog, digital));
        QVERIFY(!ScanConfigChannels(keys("", "rec.cfg"), analog, digital));
    }

    void keyValueLastOneCounts()
    {
        // Of equal keys the last one wins, and letter case counts: PATH finds nothing although
        // path and Path are there.
        const QList<IniKey> list{{"path", "a"}, {"Path", "b"}, {"path", "c"}, {"other", "d"}};
        QCOMPARE(KeyValue(list, "path"), QString("c"));
        QCOMPARE(KeyValue(list, "PATH"), QString());
    }

    void saveByKeysFileTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<QString>("revYear");
        QTest::newRow("ASCII") << "ASCII" << true << true << "";
        QTest::newRow("COMTRADE91-ASCII") << "COMTRADE91-ASCII" << true << true << "";
        QTest::newRow("COMTRADE99-ASCII") << "COMTRADE99-ASCII" << true << true << "1999";
        QTest::newRow("BINARY") << "BINARY" << true << false << "";
        QTest::newRow("COMTRADE91-BINARY") << "COMTRADE91-BINARY" << true << false << "";
        QTest::newRow("COMTRADE99-BINARY") << "COMTRADE99-BINARY" << true << false << "1999";
        // A refused type changes nothing, so these rows expect the values the recording had before
        // the call.
        QTest::newRow("lower case") << "comtrade99-binary" << false << true << "2001";
        QTest::newRow("missing") << QString() << false << true << "2001";
    }

    void saveByKeysFileTypes()
    {
        QFETCH(QString, type);
        QFETCH(bool, result);
        QFETCH(bool, ascii);
        QFETCH(QString, revYear);
        auto rec = smallRecording();
        // No file type sets 2001, so the year shows whether SaveByKeys wrote the field: plain and
        // 91 types clear it, 99 types set 1999.
        rec->revYear = "2001";
        rec->errorText = "before";
        QTemporaryDir dir;
        QCOMPARE(rec->SaveByKeys(keys(dir.path() + '/', "rec.cfg", type)), result);
        QCOMPARE(rec->isAscii, ascii);
        QCOMPARE(rec->revYear, revYear);
        QCOMPARE(rec->errorText, QString(result ? "" : "before"));
        QCOMPARE(QFileInfo::exists(dir.filePath("rec.DAT")), result);
        if (!result)
            return;
        // An empty year keeps its field, so the line is then S1,5,, with both commas.
        QCOMPARE(readAll(dir.filePath("rec.CFG")).split('\n').first(),
                 QByteArray("S1,5,") + revYear.toLatin1() + ',');
        // A binary record takes 14 bytes: 4 for the sample number, 4 for the time, 2 for each of
        // two analog channels and 2 for the word of status bits; three samples make 42.
        QCOMPARE(QFileInfo(dir.filePath("rec.DAT")).size(), ascii ? 3 * 38 : 3 * 14);
    }

    void openByKeysOpensLikeOpen()
    {
        auto rec = smallRecording();
        rec->headerText = "first line\nsecond line\n";
        DfrComponent bay;
        bay.type = "Line";
        bay.name = "L1";
        rec->dfrConfig.components = {bay};
        rec->dfrConfig.sample_rate = 1000;
        QTemporaryDir dir;
        const QString path = dir.path() + '/';
        QVERIFY(rec->SaveByKeys(keys(path, "rec.cfg", "COMTRADE99-BINARY")));

        auto opened = std::make_unique<CComtradeFile>();
        // Saved under rec.cfg and opened as rec.dat: either name stands for the whole set of
        // files.
        QVERIFY(opened->Open(path, "rec.dat"));
        auto byKeys = std::make_unique<CComtradeFile>();
        // The last "path" counts.
        QList<IniKey> list = keys("/nonexistent/", "rec.dat");
        list.append(IniKey{"path", path});
        QVERIFY(byKeys->OpenByKeys(list));

        for (const CComtradeFile *r : {opened.get(), byKeys.get()}) {
            QCOMPARE(r->baseName, QString("rec"));
            QCOMPARE(r->cfgPath, dir.filePath("rec.CFG"));
            QCOMPARE(r->datPath, dir.filePath("rec.DAT"));
            QCOMPARE(r->hdrPath, dir.filePath("rec.HDR"));
            QCOMPARE(r->headerText, QString("first line\nsecond line\n"));
            QCOMPARE(r->revYear, QString("1999"));
            QCOMPARE(r->isAscii, false);
            // The unit comes back as A beside the file unit kA, whereas the scan reports kA in
            // both.
            QCOMPARE(describeAll(r->analogChannels),
                     (QStringList{"1|Ia|A|L1|A|kA|0.01|0|0|-32767|32767|600|1|1",
                                  "2|Ua|A||V|kV|0.00123457|0.5|1e-05|-32767|32767|110|0.1|2"}));
            QCOMPARE(describeAll(r->digitalChannels), (QStringList{"1|K1|||0", "7|K2|||1"}));
            QCOMPARE(r->analogChannels.at(0).samples, (QVector<qint32>{100, -3, 7}));
            // The length is given because the bytes start with zeros, which would end a plain C
            // string.
            QCOMPARE(r->digitalChannels.at(1).states, QByteArray("\0\0\1", 3));
            QCOMPARE(r->dfrConfig.sample_rate, 1000);
            QCOMPARE(r->dfrConfig.components.size(), 1);
            QCOMPARE(r->dfrConfig.components.at(0).name, QString("L1"));
            QCOMPARE(r->firstSampleOffsetMs, -100);
        }
    }

    void openByKeysReportsOpenFailures()
    {
        auto rec = std::make_unique<CComtradeFile>();
        QVERIFY(!rec->OpenByKeys(keys("/nonexistent/", "rec.dat")));
        QCOMPARE(rec->errorText, QString("The Path is Error!(/nonexistent/)"));
    }

    void keysMissing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no path") << QString() << "rec.cfg";
        QTest::newRow("empty path") << "" << "rec.cfg";
        QTest::newRow("no file name") << "/tmp/" << QString();
        QTest::newRow("empty file name") << "/tmp/" << "";
    }

    void keysMissing()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        auto rec = smallRecording();
        QVERIFY(!rec->SaveByKeys(keys(path, fileName, "ASCII")));
        QCOMPARE(rec->errorText, QString("The Filename is Error!"));
        // Cleared so that the second message can only come from OpenByKeys.
        rec->errorText.clear();
        QVERIFY(!rec->OpenByKeys(keys(path, fileName)));
        QCOMPARE(rec->errorText, QString("The Filename is Error!"));
    }

    void setFilePaths_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("dirPath");
        QTest::addColumn<QString>("baseName");
        QTest::newRow("cfg") << "d:/rec/" << "rec1.cfg" << "D:/REC/" << "REC1";
        QTest::newRow("no suffix") << "d:/rec/" << "rec1" << "D:/REC/" << "REC1";
        // A suffix at position 0 is not cut off, as nothing would be left for a name; the files
        // become .DAT.HDR and so on.
        QTest::newRow("suffix only") << "d:/rec/" << ".dat" << "D:/REC/" << ".DAT";
        // Only the end is cut: the .dat inside the name stays, and the configuration becomes
        // D:/A.DAT.CFG.
        QTest::newRow("last suffix found decides") << "d:/" << "a.dat.cfg" << "D:/" << "A.DAT";
        // Without a trailing separator the paths would leave the directory.
        QTest::newRow("no trailing separator") << "d:/rec" << "x.hdr" << "D:/REC" << "X";
    }

    void setFilePaths()
    {
        QFETCH(QString, dir);
        QFETCH(QString, fileName);
        QFETCH(QString, dirPath);
        QFETCH(QString, baseName);
        auto rec = smallRecording();
        rec->SetFilePaths(dir, fileName);
        QCOMPARE(rec->dirPath, dirPath);
        QCOMPARE(rec->baseName, baseName);
        // dirPath itself gains no separator; only the file paths get the missing slash.
        const QString stem = dirPath + (dirPath.endsWith('/') ? "" : "/") + baseName;
        QCOMPARE(rec->hdrPath, stem + ".HDR");
        QCOMPARE(rec->cfgPath, stem + ".CFG");
        QCOMPARE(rec->datPath, stem + ".DAT");
        QCOMPARE(rec->infPath, stem + ".INF");
    }

    void removeByNumber()
    {
        QList<AnalogChannel> analogList{analog(1, "a", "V", {}), analog(2, "b", "V", {}),
                                    analog(2, "c", "V", {})};
        // Only the first match goes: the second channel with number 2 stays and moves up to index
        // 1.
        QVERIFY(CComtradeFile::RemoveAnalogByNumber(analogList, 2));
        QCOMPARE(analogList.size(), 2);
        QCOMPARE(analogList.at(1).chId, QString("c"));
        QVERIFY(!CComtradeFile::RemoveAnalogByNumber(analogList, 5));
        QCOMPARE(analogList.size(), 2);

        QList<DigitalChannel> status{digital(3, "k", {}), digital(3, "l", {})};
        QVERIFY(CComtradeFile::RemoveDigitalByNumber(status, 3));
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.at(0).chId, QString("l"));
        QVERIFY(!CComtradeFile::RemoveDigitalByNumber(status, 4));
    }

    void findByNumber()
    {
        const QList<AnalogChannel> analogList{analog(1, "a", "V", {1, 2}), analog(2, "b", "A", {3}),
                                          analog(2, "c", "V", {})};
        AnalogChannel found;
        found.phaseCode = 3;
        found.showType = 250;
        QVERIFY(CComtradeFile::FindAnalogByNumber(analogList, 2, found));
        QCOMPARE(found.chId, QString("b"));
        QCOMPARE(found.samples, QVector<qint32>{3});
        // Assignment keeps the destination's phase and series selection.
        QCOMPARE(found.phaseCode, 3);
        QCOMPARE(found.showType, 250);
        // A failed search leaves the destination as the last hit filled it.
        QVERIFY(!CComtradeFile::FindAnalogByNumber(analogList, 7, found));
        QCOMPARE(found.chId, QString("b"));

        const QList<DigitalChannel> status{digital(4, "k", QByteArray(1, 1))};
        DigitalChannel state;
        QVERIFY(CComtradeFile::FindDigitalByNumber(status, 4, state));
        QCOMPARE(state.chId, QString("k"));
        QCOMPARE(state.states, QByteArray(1, 1));
        QVERIFY(!CComtradeFile::FindDigitalByNumber(status, 5, state));
        QCOMPARE(state.chId, QString("k"));
    }
};

OSCIVANE_TEST_MAIN(TestKeyValue)
#include "tst_keyvalue.moc"
