/*
 * Checks how CComtradeFile::LoadDisplayOptions turns displayoption.attr in the current directory
 * into the record's display settings. Each row of load_data gives the file's content and the
 * expected settings as one line of text; load writes the file, loads it into a fresh recording
 * with 4 analog and 2 status channels, and compares the text from describe. The sections depend on
 * each other: without the attribute section nothing is read, and without the analog section the
 * status section is skipped.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

// Holds the tail shared by the three section names, including the closing bracket and line end, so
// the headers below need neither. It must be defined before them, as they are built from it at
// start-up in order of definition.
const QByteArray company = "_NORTHBAY ZELDRONA CONTROL TECHNOLOGY CO.LTD]\n";
const QByteArray attributeHeader = "[Display Attribute" + company;
const QByteArray analogHeader = "[Analogous Channel Display" + company;
const QByteArray stateHeader = "[State Channel Display" + company;

// The members the file may change: value type, sampling width, grid height,
// status row height; analog slots 0 to 4 as style,width,group; status slots
// 0 to 2 as style,width,slot.
QString describe(const WaveDisplayAttr &d)
{
    // QString::number drops trailing zeros, so a width of 2.0 appears as 2 and one of 2.5 as 2.5;
    // the expected strings rely on this.
    QStringList parts{QString::number(d.valueType), QString::number(d.samplingWidth),
                      QString::number(d.gridHeight), QString::number(d.stateChannelHeight)};
    for (int i = 0; i < 5; ++i)
        parts << QString("%1,%2,%3").arg(d.analogPenStyle[i]).arg(d.analogPenWidth[i]).arg(d.analogGroup[i]);
    for (int i = 0; i < 3; ++i)
        parts << QString("%1,%2,%3").arg(d.digitalPenStyle[i]).arg(d.digitalPenWidth[i]).arg(d.digitalSlot[i]);
    return parts.join('|');
}

// A fresh display record: value type 2, width 2, grid 50, rows 20, pens 1.
const char *const untouched = "2|2|50|20|1,1,0|1,1,1|1,1,2|1,1,3|1,1,4|1,1,0|1,1,1|1,1,2";

} // namespace

class TestDisplayOptions : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row, even a failed one, so that the file of one row is not read by the next,
    // nor by the row that expects no file.
    void cleanup() { QFile::remove(QDir::current().filePath("displayoption.attr")); }

    void load_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file") << QByteArray() << untouched;
        QTest::newRow("only the status section")
            << stateHeader + "State Channel Count=1\nStatus Channel0=K1,3,3,-1\n" << untouched;
        QTest::newRow("other company") << QByteArray("[Display Attribute_Other]\nValue Type=1\n")
                                       << untouched;
        // Once the attribute section exists, missing keys do not keep the fresh record's values:
        // value type becomes 0 and grid height 5, where the untouched record has 2 and 50.
        QTest::newRow("attribute defaults")
            << attributeHeader + "Sampling Width=3\n"
            << "0|3|5|20|1,1,0|1,1,1|1,1,2|1,1,3|1,1,4|1,1,0|1,1,1|1,1,2";
        QTest::newRow("attributes")
            << attributeHeader + "Value Type=1\nSampling Width=2.5\nGrid Height=7.5\n"
                                 "State Channel Height=25\n"
            << "1|2.5|7.5|25|1,1,0|1,1,1|1,1,2|1,1,3|1,1,4|1,1,0|1,1,1|1,1,2";
        QTest::newRow("analog section missing: status not read")
            << attributeHeader + stateHeader + "State Channel Count=1\nStatus Channel0=K1,3,3,-1\n"
            << "0|2|5|20|1,1,0|1,1,1|1,1,2|1,1,3|1,1,4|1,1,0|1,1,1|1,1,2";
        // The file claims 10 channels but the recording has 4, so channel 3 is applied while the
        // line for channel 4 is ignored and slot 4 stays at 1,1,4.
        QTest::newRow("analog count lowered to the recording's 4")
            << attributeHeader + analogHeader
                   + "Analogous Channel Count=10\nAnalogous Channel0=Ia,2,2,3\n"
                     "Analogous Channel3=Uc,4,4,0\nAnalogous Channel4=X,5,5,5\n"
            << "0|2|5|20|2,2,3|1,1,1|1,1,2|4,4,0|1,1,4|1,1,0|1,1,1|1,1,2";
        // Fields are name, style, width, group. Channel 2 lacks the group and keeps its own,
        // giving 2,3,2; channel 1 has just a name and stays 1,1,1. The order of the lines does not
        // matter.
        QTest::newRow("missing field leaves the rest")
            << attributeHeader + analogHeader
                   + "Analogous Channel Count=3\nAnalogous Channel2=Ua,2,3\n"
                     "Analogous Channel1=Ub\n"
            << "0|2|5|20|1,1,0|1,1,1|2,3,2|1,1,3|1,1,4|1,1,0|1,1,1|1,1,2";
        // For a status channel -1 is a valid row and means hidden. The count of 5 is lowered to
        // the recording's 2, so Status Channel2 has no effect.
        QTest::newRow("status channel hidden")
            << attributeHeader + analogHeader + stateHeader
                   + "State Channel Count=5\nStatus Channel0=K1,1,1,-1\nStatus Channel1=K2,2,4,0\n"
                     "Status Channel2=K3,3,3,2\n"
            << "0|2|5|20|1,1,0|1,1,1|1,1,2|1,1,3|1,1,4|1,1,-1|2,4,0|1,1,2";
        // A band or row outside the 2048 slots would index beyond the views'
        // tables; it leaves the slot's value alone.
        QTest::newRow("band and row outside the slots")
            << attributeHeader + analogHeader
                   + "Analogous Channel Count=2\nAnalogous Channel0=Ia,2,2,5000\n"
                     "Analogous Channel1=Ib,2,2,-1\n"
                   + stateHeader + "State Channel Count=2\nStatus Channel0=K1,2,2,-2\n"
                                   "Status Channel1=K2,2,2,2048\n"
            << "0|2|5|20|2,2,0|2,2,1|1,1,2|1,1,3|1,1,4|2,2,0|2,2,1|1,1,2";
        // A key that is present but unusable gives 0, unlike a missing key, which would give 2, 5
        // and 20 here.
        QTest::newRow("sizes that are no finite number count as 0")
            << attributeHeader + "Sampling Width=inf\nGrid Height=nan\nState Channel Height=x\n"
            << "0|0|0|0|1,1,0|1,1,1|1,1,2|1,1,3|1,1,4|1,1,0|1,1,1|1,1,2";
    }

    void load()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        // Empty content stands for a missing file, so nothing is written for that row.
        if (!content.isEmpty())
            QVERIFY(testsupport::writeFile(QDir::current().filePath("displayoption.attr"), content));
        auto rec = std::make_unique<CComtradeFile>();
        rec->analogCount = 4;
        rec->digitalCount = 2;
        rec->LoadDisplayOptions();
        QCOMPARE(describe(rec->display), expected);
    }
};

OSCIVANE_TEST_MAIN(TestDisplayOptions)
#include "tst_displayoptions.moc"
