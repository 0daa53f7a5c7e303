/*
 * Checks the values a WaveDisplayAttr starts with, where they come from, and what its two resets
 * and plain assignment do to them. Each test works on records of its own from makeAttr, but these
 * take their zooms and name column width from the shared CWaveToolEnv instance. A settings test
 * therefore changes that instance first, through its file or in memory, and makes the record
 * afterwards. The reset and copy tests move fields off their defaults, run the operation, and
 * check both what changed and what had to stay.
 */
#include "TestSupport.h"

#include "CWaveToolEnv.h"
#include "WaveDisplayAttr.h"

#include <QFile>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The expected default colours repeat every three slots: slot 3 is red again, slot 4 is green, and
// slot 2047 is green because 2047 = 3 * 682 + 1.
const QColor red(200, 0, 0);
const QColor green(0, 200, 0);
const QColor yellow(200, 200, 0);

// The record reads the settings while it is being constructed, so whatever a test wants in
// CWaveToolEnv must be there before this call. The caller owns the result.
std::unique_ptr<WaveDisplayAttr> makeAttr()
{
    return std::make_unique<WaveDisplayAttr>();
}

} // namespace

// The class is defined in a .cpp file and uses Q_OBJECT, so the .moc file has to be included at
// the end for its slots to be found and run.
class TestDisplayAttr : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row. The files must go
    // before the reload: the other way round, the instance would take in what the previous
    // fromSettingsFile row left on disk. Without the reload, zooms set by fromSettingsInMemory
    // would leak into the next test.
    void init()
    {
        QFile::remove("WaveEnvSet.ini");
        QFile::remove("wavetoolenv.ini");
        CWaveToolEnv::ReloadInstance();
    }

    void defaults()
    {
        const auto attr = makeAttr();
        QCOMPARE(attr->samplingWidth, 2.0);
        QCOMPARE(attr->gridHeight, 50.0);
        QCOMPARE(attr->stateChannelHeight, 20.0);
        QCOMPARE(attr->zoomX, 1.0);
        QCOMPARE(attr->waveZoomY, 1.0);
        QCOMPARE(attr->tagsZoomY, 1.0);
        QCOMPARE(attr->valueType, quint8(2));
        QCOMPARE(attr->nameRowHeight, 18);
        QCOMPARE(attr->nameColumnWidth, 300);
        QCOMPARE(attr->lineBDot, 0.0);
        QCOMPARE(attr->lineCTime, 0.0);
        QCOMPARE(attr->triggerTime, 0.0);
        QCOMPARE(attr->triggerDot, 0.0);
        QCOMPARE(attr->hoverDot, 0.0);
        // Slots count from 0, so -1 means that no channel is selected.
        QCOMPARE(attr->selectedAnalog, -1);
        QCOMPARE(attr->selectedDigital, -1);
        QCOMPARE(attr->digitalMode, quint8(1));
        QCOMPARE(attr->defaultWaveColor, QColor(170, 0, 255, 255));
    }

    void slotDefaults_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QColor>("color");
        QTest::newRow("0") << 0 << red;
        QTest::newRow("1") << 1 << green;
        QTest::newRow("2") << 2 << yellow;
        QTest::newRow("3") << 3 << red;
        // The last of the 2048 slots, so defaults that are not filled in up to the end of the
        // tables show up here.
        QTest::newRow("2047") << 2047 << green;
    }

    void slotDefaults()
    {
        QFETCH(int, slot);
        QFETCH(QColor, color);
        const auto attr = makeAttr();
        QCOMPARE(attr->analogColor[slot], color);
        QCOMPARE(attr->analogPenStyle[slot], 1);
        QCOMPARE(attr->analogPenWidth[slot], 1);
        QCOMPARE(attr->analogHeight[slot], 60.0);
        QCOMPARE(attr->analogScale[slot], 1.0);
        QCOMPARE(attr->analogBaseScale[slot], 1.0);
        // Group and row defaults are the slot's own number rather than a constant: slot 2047
        // expects 2047, so each channel starts in a band or row of its own.
        QCOMPARE(attr->analogGroup[slot], slot);
        QVERIFY(!attr->groupHidden[slot]);
        QVERIFY(attr->analogPrinted[slot]);
        QCOMPARE(attr->digitalColor[slot], color);
        QCOMPARE(attr->digitalPenStyle[slot], 1);
        QCOMPARE(attr->digitalPenWidth[slot], 1);
        QCOMPARE(attr->digitalSlot[slot], slot);
        QVERIFY(attr->digitalPrinted[slot]);
    }

    void fromSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<double>("zoomX");
        QTest::addColumn<double>("waveZoomY");
        QTest::addColumn<int>("width");
        QTest::newRow("taken over") << QByteArray("ZoomX=0.5\nWaveZoomY=4\nLeftMargin=250\n")
                                    << 0.5 << 4.0 << 250;
        // Zero is not taken over for any of the three keys: both zooms fall back to 1 and the left
        // margin to 300, the same values as with no file at all.
        QTest::newRow("zero") << QByteArray("ZoomX=0\nWaveZoomY=0\nLeftMargin=0\n") << 1.0 << 1.0
                              << 300;
    }

    void fromSettingsFile()
    {
        QFETCH(QByteArray, keys);
        QFETCH(double, zoomX);
        QFETCH(double, waveZoomY);
        QFETCH(int, width);
        // The rows hold bare keys, so the section line is put in front here. The reload must come
        // after the write and before makeAttr, or the record would still see the settings from
        // init.
        QVERIFY(testsupport::writeFile("WaveEnvSet.ini", "[WaveEnvTool_ZoomSet]\n" + keys));
        CWaveToolEnv::ReloadInstance();
        const auto attr = makeAttr();
        QCOMPARE(attr->zoomX, zoomX);
        QCOMPARE(attr->waveZoomY, waveZoomY);
        QCOMPARE(attr->nameColumnWidth, width);
    }

    // Settings changed in memory reach records made afterwards; a zoom that
    // is not a positive finite number counts as 1.
    void fromSettingsInMemory_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("taken");
        QTest::newRow("0.25") << 0.25 << 0.25;
        QTest::newRow("0") << 0.0 << 1.0;
        QTest::newRow("negative") << -2.0 << 1.0;
        // NaN compares false with everything, so a check for zoom <= 0 alone would let it through.
        // Infinity passes zoom > 0, so finiteness needs its own check.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << 1.0;
    }

    void fromSettingsInMemory()
    {
        QFETCH(double, zoom);
        QFETCH(double, taken);
        CWaveToolEnv *env = CWaveToolEnv::Instance();
        // One value goes into all three zooms, which shows that the same rule holds for each of
        // them.
        env->ZoomX = env->WaveZoomY = env->TagsZoomY = zoom;
        const auto attr = makeAttr();
        QCOMPARE(attr->zoomX, taken);
        QCOMPARE(attr->waveZoomY, taken);
        QCOMPARE(attr->tagsZoomY, taken);
        // Taken once: later changes of the settings do not reach the record.
        env->ZoomX = 7.0;
        QCOMPARE(attr->zoomX, taken);
    }

    // ResetZoom restores sizes, zooms and analog heights, but leaves grouping, colours, cursor
    // times and the selection alone. Slot 7 gets values other than the defaults on both sides of
    // that line, so resetting too little or too much fails.
    void resetZoom()
    {
        const auto attr = makeAttr();
        attr->samplingWidth = 5.0;
        attr->stateChannelHeight = 9.0;
        attr->zoomX = 4.0;
        attr->waveZoomY = 3.0;
        attr->tagsZoomY = 2.0;
        attr->analogHeight[7] = 120.0;
        attr->analogBaseScale[7] = 3.5;
        attr->analogScale[7] = 7.0;
        attr->analogGroup[7] = 2;
        attr->analogColor[7] = Qt::blue;
        attr->lineCTime = 12.5;
        attr->selectedAnalog = 7;
        attr->ResetZoom();
        QCOMPARE(attr->samplingWidth, 2.0);
        // The reset gives a grid height of 20, not the 50 of a fresh record. The last check of
        // this test makes sure that records made afterwards still start at 50.
        QCOMPARE(attr->gridHeight, 20.0);
        QCOMPARE(attr->stateChannelHeight, 20.0);
        QCOMPARE(attr->zoomX, 1.0);
        QCOMPARE(attr->waveZoomY, 1.0);
        QCOMPARE(attr->tagsZoomY, 1.0);
        QCOMPARE(attr->analogHeight[7], 60.0);
        // The scale returns to the slot's base scale, not to 1: it was 7.0 with a base of 3.5, so
        // 3.5 is expected.
        QCOMPARE(attr->analogScale[7], 3.5);
        QCOMPARE(attr->analogGroup[7], 2);
        QCOMPARE(attr->analogColor[7], QColor(Qt::blue));
        QCOMPARE(attr->lineCTime, 12.5);
        QCOMPARE(attr->selectedAnalog, 7);
        QCOMPARE(makeAttr()->gridHeight, 50.0);
    }

    // ResetGroups restores the per-channel settings: scale, height, group, visibility, pens,
    // colours and rows. The zoom, cursor, selection and digital mode set below must survive it.
    void resetGroups()
    {
        const auto attr = makeAttr();
        attr->analogBaseScale[3] = 2.5;
        attr->analogScale[3] = 9.0;
        attr->analogHeight[3] = 30.0;
        attr->analogGroup[3] = 0;
        attr->groupHidden[1] = true;
        attr->analogPrinted[2] = false;
        attr->analogColor[3] = Qt::blue;
        attr->analogPenStyle[3] = 3;
        attr->digitalSlot[4] = -1;
        attr->digitalPrinted[4] = false;
        attr->digitalColor[4] = Qt::blue;
        attr->digitalPenWidth[4] = 3;
        attr->zoomX = 4.0;
        attr->lineCDot = 42.0;
        attr->selectedDigital = 4;
        attr->digitalMode = 2;
        attr->ResetGroups();
        QCOMPARE(attr->analogScale[3], 2.5);
        QCOMPARE(attr->analogBaseScale[3], 2.5);
        QCOMPARE(attr->analogHeight[3], 60.0);
        QCOMPARE(attr->analogGroup[3], 3);
        QVERIFY(!attr->groupHidden[1]);
        QVERIFY(attr->analogPrinted[2]);
        // Colours return to the one belonging to the slot's number: 3 % 3 = 0 gives red, and for
        // status slot 4 below, 4 % 3 = 1 gives green.
        QCOMPARE(attr->analogColor[3], red);
        QCOMPARE(attr->analogPenStyle[3], 1);
        QCOMPARE(attr->digitalSlot[4], 4);
        QVERIFY(attr->digitalPrinted[4]);
        QCOMPARE(attr->digitalColor[4], green);
        QCOMPARE(attr->digitalPenWidth[4], 1);
        QCOMPARE(attr->zoomX, 4.0);
        QCOMPARE(attr->lineCDot, 42.0);
        QCOMPARE(attr->selectedDigital, 4);
        QCOMPARE(attr->digitalMode, quint8(2));
    }

    // The changed entries include slot 2047 in several tables, so an assignment that copies the
    // tables only in part would leave a default in the target, such as 2047 instead of 5 for the
    // group.
    void copyAssignment()
    {
        const auto source = makeAttr();
        source->zoomX = 0.125;
        source->analogGroup[2047] = 5;
        source->groupHidden[2047] = true;
        source->analogColor[100] = Qt::blue;
        source->digitalSlot[2047] = -1;
        source->lineBTime = -3.25;
        source->digitalMode = 0;
        const auto target = makeAttr();
        *target = *source;
        QCOMPARE(target->zoomX, 0.125);
        QCOMPARE(target->analogGroup[2047], 5);
        QVERIFY(target->groupHidden[2047]);
        QCOMPARE(target->analogColor[100], QColor(Qt::blue));
        QCOMPARE(target->digitalSlot[2047], -1);
        QCOMPARE(target->lineBTime, -3.25);
        QCOMPARE(target->digitalMode, quint8(0));
    }
};

OSCIVANE_TEST_MAIN(TestDisplayAttr)
#include "tst_displayattr.moc"
