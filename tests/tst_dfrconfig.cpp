/*
 * Checks how CLBQConfigFile loads and saves a recorder's XML configuration, using ready-made
 * documents for reading and files written by the tests themselves for saving. Most load tests
 * build the expected components by hand and compare them through sameComponents, while
 * verifyHeader covers the four values of the Config element. Save tests look at the raw bytes as
 * well as at what a second object loads back, because a writer and a reader that share a mistake
 * would still agree with each other. No test leaves an object behind for the next, but Load adds
 * to the components already held, so a test that needs a clean result must start from a new
 * object.
 */
#include "TestSupport.h"

#include "CLBQConfigFile.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

namespace {

QString fixture(const QString &name)
{
    return testsupport::dataPath(QStringLiteral("dfrconfig/") + name);
}

// The literals hold UTF-8 bytes, partly written as \x escapes, so they are decoded explicitly here
// instead of through a default conversion.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// A file that cannot be opened gives the same empty array as an empty file. Callers compare with
// non-empty content, so a file that was never written still fails their checks.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A component with every kind of entry, for the round trip.
DfrComponent sampleComponent()
{
    DfrComponent component;
    component.type = QStringLiteral("Line");
    // Chinese, XML specials, a Hangul syllable (not in GB2312) and U+20BB7
    // (beyond the BMP): all must come back.
    component.name = utf8("220kV甲线 <A&B> \"q\" 'a' 한 \xF0\xA0\xAE\xB7");
    // The numbers are chosen to differ where it helps: a negative bay_no shows that the sign
    // survives, and 5, 2 and 3, 1, 7 would expose a reader that takes one field for another the
    // writer wrote.
    component.bay_no = -3;
    component.analogs = {{utf8("甲线A相电压"), 1, 1}, {QStringLiteral("Ib"), 5, 2}};
    component.binaries = {{utf8("保护动作"), 3, 1, 7}};
    component.relations = {{2}, {4}};
    // Both values have more digits than a saved file keeps, so an exact comparison after a round
    // trip needs the rounded values put in first, as roundTrip does.
    component.parameters = {{utf8("线路长度"), 3.14159265f, QStringLiteral("km")},
                            {QStringLiteral("R1"), -0.000123456789f, utf8("Ω")}};
    return component;
}

// Compares field by field and in order: the same components in another sequence count as
// different. A field added to one of the Dfr types has to be added here too, or a loss of it goes
// unnoticed by every test that relies on this function.
bool sameComponents(const QList<DfrComponent> &a, const QList<DfrComponent> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const DfrComponent &x = a[i];
        const DfrComponent &y = b[i];
        // The list sizes are compared before any element, which keeps the index loops below within
        // both lists.
        if (x.type != y.type || x.name != y.name || x.bay_no != y.bay_no
            || x.analogs.size() != y.analogs.size() || x.binaries.size() != y.binaries.size()
            || x.relations.size() != y.relations.size() || x.parameters.size() != y.parameters.size())
            return false;
        for (int k = 0; k < x.analogs.size(); ++k) {
            if (x.analogs[k].desc != y.analogs[k].desc || x.analogs[k].rec_chnl != y.analogs[k].rec_chnl
                || x.analogs[k].typeid_ != y.analogs[k].typeid_)
                return false;
        }
        for (int k = 0; k < x.binaries.size(); ++k) {
            const DfrBinary &p = x.binaries[k];
            const DfrBinary &q = y.binaries[k];
            if (p.desc != q.desc || p.channel != q.channel || p.relay_act != q.relay_act
                || p.recd_cntr != q.recd_cntr)
                return false;
        }
        for (int k = 0; k < x.relations.size(); ++k) {
            if (x.relations[k].bay_no != y.relations[k].bay_no)
                return false;
        }
        for (int k = 0; k < x.parameters.size(); ++k) {
            const DfrParameter &p = x.parameters[k];
            const DfrParameter &q = y.parameters[k];
            // Floats are compared exactly, with no tolerance. Expected values must therefore be
            // exact in binary, such as 35.5 or 2.5, or be the same decimal text rounded to float.
            if (p.desc != q.desc || p.value != q.value || p.unit != q.unit)
                return false;
        }
    }
    return true;
}

// The type and the three counts of the Config element a load took.
void verifyHeader(const CLBQConfigFile &config, const QString &type, int analog, int binary,
                  int sampleRate)
{
    QCOMPARE(config.type, type);
    QCOMPARE(config.analog, analog);
    QCOMPARE(config.binary, binary);
    QCOMPARE(config.sample_rate, sampleRate);
}

// Leaves the four lists empty; a caller fills in just those it expects, and the untouched ones
// then assert that nothing was read into them.
DfrComponent component(const QString &type, const QString &name, int bayNo)
{
    DfrComponent c;
    c.type = type;
    c.name = name;
    c.bay_no = bayNo;
    return c;
}

// Counts how often Load reaches the element handling through the table.
class CountingConfig : public CLBQConfigFile
{
public:
    int reads = 0;
    void ReadElement(QDomElement *root) override
    {
        ++reads;
        // Passing the call on keeps the load working as usual, so a test can check the count and
        // the loaded components together.
        CLBQConfigFile::ReadElement(root);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. Files are written under relative names, so they land
// in the current directory, where a later row may overwrite the file of an earlier one.
class TestDfrConfig : public QObject
{
    Q_OBJECT

private slots:
    // Other tests lean on these defaults: hostileXmlRefused takes an empty type and an empty
    // component list as proof that nothing was taken from the document.
    void constructorDefaults()
    {
        const CLBQConfigFile config;
        QVERIFY(config.type.isEmpty());
        QCOMPARE(config.analog, 0);
        QCOMPARE(config.binary, 0);
        QCOMPARE(config.sample_rate, 0);
        QVERIFY(config.components.isEmpty());
    }

    // The recorder's document in its encodings and with bytes before the
    // declaration all read the same.
    void loadsDocument_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("UTF-8") << "utf8.AUX";
        QTest::newRow("GB2312 as declared") << "gbk.AUX";
        QTest::newRow("byte-order mark") << "bom.AUX";
        QTest::newRow("stray bytes before the declaration") << "stray.AUX";
    }
    void loadsDocument()
    {
        QFETCH(QString, file);
        CLBQConfigFile config;
        QVERIFY2(config.Load(fixture(file)), qPrintable(config.errorText));
        QVERIFY(config.errorText.isEmpty());
        verifyHeader(config, QStringLiteral("ZH-5"), 96, 256, 10000);

        // Each row must give exactly these two components in this order, so the four documents may
        // differ in their bytes but not in their content. The bus is expected with all four lists
        // empty.
        DfrComponent line = component(QStringLiteral("Line"), utf8("220kV甲线"), 1);
        line.analogs = {{utf8("甲线A相电压"), 1, 1}, {utf8("甲线A相电流"), 4, 2}};
        line.binaries = {{utf8("甲线保护动作"), 3, 1, 0}};
        line.relations = {{2}};
        line.parameters = {{utf8("线路长度"), 35.5f, QStringLiteral("km")}};
        const DfrComponent bus = component(QStringLiteral("Bus"), utf8("220kV I母"), 2);
        QVERIFY(sameComponents(config.components, {line, bus}));
    }

    // Whatever cannot be read leaves the object as it was and says why.
    void failedLoadKeepsObject_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no declaration") << fixture("nodecl.AUX");
        QTest::newRow("declaration in capitals") << fixture("upper.AUX");
        QTest::newRow("malformed XML") << fixture("malformed.AUX");
        QTest::newRow("declaration without root") << fixture("noroot.AUX");
        QTest::newRow("empty file") << fixture("empty.AUX");
        // This row depends on the file not existing; adding a document of that name to the test
        // data would turn it into a different case.
        QTest::newRow("missing file") << fixture("absent.AUX");
        QTest::newRow("empty path") << QString();
        QTest::newRow("directory") << testsupport::dataPath("dfrconfig");
    }
    void failedLoadKeepsObject()
    {
        QFETCH(QString, path);
        CLBQConfigFile config;
        // Two loads give the object a state that no single document and no fresh object has: 2
        // components from the first plus 1 from the second make 3, while the header is that of the
        // second. A failed load that cleared, reset or partly replaced anything would show up
        // against it.
        QVERIFY(config.Load(fixture("utf8.AUX")));
        config.Load(fixture("quirks.AUX"));
        QCOMPARE(config.components.size(), 3);
        QCOMPARE(config.type, QStringLiteral("second"));

        QVERIFY(!config.Load(path));
        QVERIFY(!config.errorText.isEmpty());
        verifyHeader(config, QStringLiteral("second"), 10, 20, 30);
        QCOMPARE(config.components.size(), 3);
    }

    void malformedXmlNamesPosition()
    {
        // The message has to name both the file and the line of the error, so that a user can find
        // the place in a document that does not parse.
        CLBQConfigFile config;
        QVERIFY(!config.Load(fixture("malformed.AUX")));
        QVERIFY2(config.errorText.contains(QStringLiteral("malformed.AUX")), qPrintable(config.errorText));
        QVERIFY2(config.errorText.contains(QStringLiteral("line 4")), qPrintable(config.errorText));
    }

    // Nesting deep enough to overflow the DOM's recursion, an entity
    // expansion bomb and a file too large to take in are refused, not parsed.
    void hostileXmlRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The document is well formed and only about 1.4 MB (200000 times 3 plus 4 bytes), so the
        // depth is the one unusual thing about it.
        QByteArray deep("<?xml version=\"1.0\"?>\n<DFRConfig>");
        for (int i = 0; i < 200000; ++i)
            deep += "<a>";
        for (int i = 0; i < 200000; ++i)
            deep += "</a>";
        deep += "</DFRConfig>";
        QTest::newRow("deep nesting") << deep;

        QByteArray bomb("<?xml version=\"1.0\"?>\n<!DOCTYPE DFRConfig [<!ENTITY a \"aaaaaaaaaa\">");
        // Each entity refers ten times to the one before it. With a at 10 characters, b expands to
        // 100, c to 1000 and so on up to j, which stands for 10^10 characters in a document of
        // under a kilobyte.
        for (char c = 'b'; c <= 'j'; ++c) {
            bomb += QByteArray("<!ENTITY ") + c + " \"";
            for (int k = 0; k < 10; ++k)
                bomb += QByteArray("&") + char(c - 1) + ";";
            bomb += "\">";
        }
        bomb += "]>\n<DFRConfig><Config type=\"&j;\"/></DFRConfig>";
        QTest::newRow("entity expansion") << bomb;

        QByteArray big("<?xml version=\"1.0\"?>\n<DFRConfig>");
        // Blanks between elements are legal, so this document is well formed and shallow, and its
        // size alone sets it apart. If it were parsed after all, the type would read "big" and the
        // check for an empty type would fail.
        big += QByteArray(17 * 1024 * 1024, ' ');
        big += "<Config type=\"big\"/></DFRConfig>";
        QTest::newRow("oversized file") << big;
    }
    void hostileXmlRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString path = QStringLiteral("hostile.AUX");
        QVERIFY(testsupport::writeFile(path, bytes));
        CLBQConfigFile config;
        QVERIFY(!config.Load(path));
        QVERIFY(!config.errorText.isEmpty());
        QVERIFY(config.type.isEmpty());
        QVERIFY(config.components.isEmpty());
    }

    // The counterpart of the deep nesting row: a limit set too low would refuse ordinary
    // documents. The innermost element lies 202 levels down, counting DFRConfig and x, and the
    // Config next to it must still be read.
    void nestingWithinLimitLoads()
    {
        QByteArray bytes("<?xml version=\"1.0\"?>\n<DFRConfig><Config type=\"t\"/><x>");
        for (int i = 0; i < 200; ++i)
            bytes += "<a>";
        for (int i = 0; i < 200; ++i)
            bytes += "</a>";
        bytes += "</x></DFRConfig>";
        QVERIFY(testsupport::writeFile(QStringLiteral("nested.AUX"), bytes));
        CLBQConfigFile config;
        QVERIFY2(config.Load(QStringLiteral("nested.AUX")), qPrintable(config.errorText));
        QCOMPARE(config.type, QStringLiteral("t"));
    }

    // Element children count whatever their names; only the first list of a
    // kind is read; text that is no number gives 0; the last Config stands.
    void readsQuirks()
    {
        CLBQConfigFile config;
        QVERIFY2(config.Load(fixture("quirks.AUX")), qPrintable(config.errorText));
        verifyHeader(config, QStringLiteral("second"), 10, 20, 30);

        // The relations stay empty here, which asserts that none were read. The parameter without
        // a unit is matched by a null QString, since Qt compares null and empty strings as equal.
        DfrComponent line = component(QStringLiteral("Line"), QStringLiteral("L1"), 0);
        line.analogs = {{QStringLiteral("typo"), 5, 6}};
        line.binaries = {{QStringLiteral("no channel"), 0, 1, 4}};
        line.parameters = {{QStringLiteral("len"), 0.0f, QStringLiteral("km")},
                           {QStringLiteral("misspelt"), 2.5f, QString()}};
        QVERIFY(sameComponents(config.components, {line}));
    }

    void loadAppends()
    {
        CLBQConfigFile config;
        QVERIFY(config.Load(fixture("utf8.AUX")));
        QVERIFY(config.Load(fixture("utf8.AUX")));
        QCOMPARE(config.components.size(), 4);
        // Index 2 is the first component of the second load, which shows that new components go
        // behind the old ones and that equal ones are not merged.
        QCOMPARE(config.components[2].name, utf8("220kV甲线"));
    }

    void loadGoesThroughVirtualReadElement()
    {
        CountingConfig config;
        QVERIFY(config.Load(fixture("utf8.AUX")));
        // One call for a document with two components means the hook is entered once per load and
        // not once per component. If Load bypassed the virtual call, the count would be 0 while
        // the components still arrived.
        QCOMPARE(config.reads, 1);
        QCOMPARE(config.components.size(), 2);
    }

    void elementHandlersIgnoreNull()
    {
        // There are two kinds of nothing to cover: a null pointer, and a valid pointer to a
        // QDomElement that is itself null. Reaching the last line without a crash is most of the
        // test.
        CLBQConfigFile config;
        config.ReadElement(nullptr);
        QDomElement none;
        config.ReadElement(&none);
        config.WriteElement(nullptr);
        config.WriteElement(&none);
        QVERIFY(config.components.isEmpty());
    }

    void roundTrip()
    {
        CLBQConfigFile config;
        config.type = utf8("录波器<1>");
        config.analog = 64;
        config.binary = -1;
        config.sample_rate = 5000;
        // The default component goes through as well, so that empty strings and empty lists are
        // shown to survive and an empty component is not dropped.
        config.components = {sampleComponent(), DfrComponent()};
        const QString path = QStringLiteral("round.AUX");
        QVERIFY2(config.Save(path), qPrintable(config.errorText));

        CLBQConfigFile back;
        QVERIFY2(back.Load(path), qPrintable(back.errorText));
        QCOMPARE(back.type, config.type);
        QCOMPARE(back.analog, 64);
        QCOMPARE(back.binary, -1);
        QCOMPARE(back.sample_rate, 5000);
        // Parameter values come back at 6 significant digits.
        config.components[0].parameters[0].value = 3.14159f;
        // The expected object is changed to what the file can hold: 3.14159265 is written as
        // 3.14159 and -0.000123456789 as -0.000123457. Without this the exact float comparison
        // would fail.
        config.components[0].parameters[1].value = -0.000123457f;
        QVERIFY(sameComponents(back.components, config.components));
    }

    // The bytes are GB2312 as declared wherever GB2312 has the character,
    // so any reader that honours the declaration reads such text right.
    void saveWritesDeclaredEncoding()
    {
        CLBQConfigFile config;
        DfrComponent component;
        component.name = utf8("甲线");
        component.analogs = {{utf8("甲线 \xF0\xA0\xAE\xB7"), 1, 2}};
        config.components = {component};
        const QString path = QStringLiteral("gb.AUX");
        QVERIFY(config.Save(path));

        const QByteArray bytes = readAll(path);
        // The start of the file is pinned byte for byte, down to the two blanks after xml, the LF
        // line ends and the one-blank indent before Config.
        QVERIFY(bytes.startsWith("<?xml  version=\"1.0\" encoding=\"GB2312\" ?>\n<DFRConfig>\n <Config "));
        // GB2312 codes of 甲 and 线; U+20BB7 has none and goes as a reference.
        QVERIFY(bytes.contains("name=\"\xBC\xD7\xCF\xDF\""));
        QVERIFY(bytes.contains("desc=\"\xBC\xD7\xCF\xDF &#x20BB7;\""));
        QVERIFY(!bytes.contains('\r'));

        // Reads the file with Qt's own stream reader instead of Load, so the declaration and the
        // character reference are judged by a parser that knows nothing of the loader's encoding
        // detection.
        QXmlStreamReader reader(bytes);
        QString name;
        QString desc;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("Component"))
                name = reader.attributes().value(QStringLiteral("name")).toString();
            if (reader.isStartElement() && reader.name() == QLatin1String("Analog"))
                desc = reader.attributes().value(QStringLiteral("desc")).toString();
        }
        // The loop also ends when the reader hits an error, so this check has to follow it before
        // the collected values mean anything.
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(name, utf8("甲线"));
        QCOMPARE(desc, utf8("甲线 \xF0\xA0\xAE\xB7"));
    }

    // The Euro sign is not in GB2312: the codec of that name writes GBK's
    // one-byte 0x80, and the loader reads it back with the rest of the text.
    void saveLoadEuroSign()
    {
        CLBQConfigFile config;
        DfrComponent component;
        component.name = utf8("甲线 €");
        component.parameters = {{utf8("电价"), 1.5f, utf8("€/kWh")}};
        config.components = {component};
        const QString path = QStringLiteral("euro.AUX");
        QVERIFY2(config.Save(path), qPrintable(config.errorText));
        QVERIFY(readAll(path).contains("name=\"\xBC\xD7\xCF\xDF \x80\""));

        CLBQConfigFile back;
        QVERIFY2(back.Load(path), qPrintable(back.errorText));
        QCOMPARE(back.components.size(), 1);
        // The name and the unit carry the Euro sign, the desc only GB2312 characters. All three
        // must come back, as one byte decoded wrongly could also upset the text around it.
        QCOMPARE(back.components[0].name, component.name);
        QCOMPARE(back.components[0].parameters.size(), 1);
        QCOMPARE(back.components[0].parameters[0].desc, utf8("电价"));
        QCOMPARE(back.components[0].parameters[0].unit, utf8("€/kWh"));
    }

    // A write that fails part way (here: past the file size limit of a
    // child process) leaves the old document whole and no temporary file.
    void failedSaveKeepsOldFile()
    {
        const QString path = QStringLiteral("keep.AUX");
        const QByteArray old("<?xml version=\"1.0\"?>\n<DFRConfig/>\n");
        QVERIFY(testsupport::writeFile(path, old));
        CLBQConfigFile config;
        config.components = {sampleComponent(), sampleComponent()};
        // The value tells the outcomes apart: 0 means Save failed as intended, 1 that it succeeded
        // in spite of the limit, 2 that the limit could not be set. The last two both fail the
        // test, so it cannot pass without the limit in force.
        const int saved = testsupport::runInChild([&config, &path] {
            if (!testsupport::limitFileSize(64))
                return 2;
            return config.Save(path) ? 1 : 0;
        });
        QCOMPARE(saved, 0);
        QCOMPARE(readAll(path), old);
        // The trailing * also catches temporary files named by adding something to the target's
        // name; only the target itself may match.
        QCOMPARE(QDir().entryList({QStringLiteral("keep.AUX*")}, QDir::Files | QDir::Hidden),
                 QStringList{path});
    }

    // GB2312 bytes that also form clean UTF-8 would be read as UTF-8 by the
    // loader's detection: then every other character goes as a reference.
    void saveReadsBackWhenBytesLookLikeUtf8()
    {
        CLBQConfigFile config;
        DfrComponent component;
        // The GB2312 code of this character is C4 A3, which is also a valid two-byte UTF-8
        // sequence, for U+0123. Nothing else in the document is outside ASCII, so raw bytes would
        // pass as UTF-8 and load as a different letter.
        component.name = utf8("模");
        config.components = {component};
        const QString path = QStringLiteral("utf8like.AUX");
        QVERIFY(config.Save(path));
        QVERIFY(readAll(path).contains("name=\"&#x6A21;\""));

        CLBQConfigFile back;
        QVERIFY2(back.Load(path), qPrintable(back.errorText));
        QCOMPARE(back.components.size(), 1);
        QCOMPARE(back.components[0].name, utf8("模"));
    }

    // Every component holds its four lists in a fixed order, even empty ones.
    void saveLayout()
    {
        CLBQConfigFile config;
        // The empty component comes first and the filled one last, so the loop below sees both
        // kinds and lastChildElement further down picks the filled one.
        config.components = {DfrComponent(), sampleComponent()};
        QVERIFY(config.Save(QStringLiteral("layout.AUX")));
        QDomDocument document;
        QVERIFY(document.setContent(readAll(QStringLiteral("layout.AUX"))));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("DFRConfig"));
        QStringList children;
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            children << e.tagName();
        QCOMPARE(children, QStringList({"Config", "Component", "Component"}));
        for (QDomElement c = root.firstChildElement("Component"); !c.isNull();
             c = c.nextSiblingElement("Component")) {
            QStringList lists;
            for (QDomElement e = c.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                lists << e.tagName();
            QCOMPARE(lists, QStringList({"Analogs", "Binaries", "Relations", "Parameters"}));
        }
        const QDomElement parameter = root.lastChildElement("Component")
                                          .firstChildElement("Parameters")
                                          .firstChildElement("Parameter");
        QCOMPARE(parameter.attribute("value"), QStringLiteral("3.14159"));
        const QDomElement analog = root.lastChildElement("Component")
                                       .firstChildElement("Analogs")
                                       .firstChildElement("Analog");
        QCOMPARE(analog.attribute("typeid"), QStringLiteral("1"));
        QCOMPARE(analog.attribute("rec_chnl"), QStringLiteral("1"));
    }

    void saveFailureReported()
    {
        CLBQConfigFile config;
        // Save is expected to fail when the directory is missing, not to create it.
        QVERIFY(!config.Save(QStringLiteral("no/such/dir/x.AUX")));
        QVERIFY(!config.errorText.isEmpty());
    }

    void copyAssignmentIsDeep()
    {
        CLBQConfigFile source;
        source.type = QStringLiteral("T");
        source.analog = 1;
        source.binary = 2;
        source.sample_rate = 3;
        source.components = {sampleComponent()};
        source.errorText = QStringLiteral("source error");

        CLBQConfigFile target;
        target.errorText = QStringLiteral("target error");
        target = source;
        // The source is changed after the assignment; a target that shared its lists with the
        // source would show the new text.
        source.components[0].analogs[0].desc = QStringLiteral("changed");
        QCOMPARE(target.type, QStringLiteral("T"));
        QCOMPARE(target.analog, 1);
        QCOMPARE(target.binary, 2);
        QCOMPARE(target.sample_rate, 3);
        QCOMPARE(target.components.size(), 1);
        QCOMPARE(target.components[0].analogs[0].desc, utf8("甲线A相电压"));
        // The assignment carries over the document but not errorText, which stays with the object
        // whose own load or save set it. A plain memberwise assignment would bring in "source
        // error" and fail here.
        QCOMPARE(target.errorText, QStringLiteral("target error"));
    }

    void destroyedThroughBase()
    {
        std::unique_ptr<CLBQConfigFile> config = std::make_unique<CountingConfig>();
        config->components = {sampleComponent()};
        // This deletes a CountingConfig through a pointer to its base, which C++ defines only when
        // the base destructor is virtual. The deletion itself is the test; the pointer is null
        // after reset in any case.
        config.reset();
        QVERIFY(!config);
    }
};

OSCIVANE_TEST_MAIN(TestDfrConfig)
#include "tst_dfrconfig.moc"
