/*
 * Writes small ini files into the current directory, reloads the CWaveToolEnv singleton and
 * compares its members with expected values. Most tables name a member as text, which field()
 * turns into the value, so one test body serves many members. The files are removed before every
 * row, and a row must write its file before it calls ReloadInstance, since Instance() does not
 * read again. The palette and work directory tests use local objects instead of the singleton.
 */
#include "TestSupport.h"

#include "CWaveToolEnv.h"

#include <QDir>
#include <QFile>

namespace {

// The section name has to match exactly, including case, as the row "group in other case" shows.
// The line break is part of the constant, so rows can append keys directly.
const QByteArray mainHeader("[WaveToolEnv_NORTHBAY ZELDRONA CONTROL TECHNOLOGY CO.LTD]\n");
const QByteArray zoomHeader("[WaveEnvTool_ZoomSet]\n");

// The members the tables below look at, by name.
QVariant field(const CWaveToolEnv &env, const QString &name)
{
    // The map is built anew on every call, so it holds the values env has at that moment. A member
    // used in a table needs an entry here. WaveHeightRate is stored as a float, which is why the
    // tables give its expected values with an f suffix.
    const QHash<QString, QVariant> values{
        {"ShowWaveZone", env.ShowWaveZone},     {"ShowLabel", env.ShowLabel},
        {"ShowTriggerLine", env.ShowTriggerLine}, {"ShowBaseLine", env.ShowBaseLine},
        {"ShowGrid", env.ShowGrid},             {"ShowVertGrid", env.ShowVertGrid},
        {"BaseCompute", env.BaseCompute},       {"Extensive", env.Extensive},
        {"IsEndStamp", env.IsEndStamp},         {"Cruise", env.Cruise},
        {"LanguageType", env.LanguageType},     {"DateOption", env.DateOption},
        {"WaveFilePath", env.WaveFilePath},     {"ZoomX", env.ZoomX},
        {"WaveZoomY", env.WaveZoomY},           {"TagsZoomY", env.TagsZoomY},
        {"LeftMargin", env.LeftMargin},         {"TagsViewTop", env.TagsViewTop},
        {"TagsViewHgt", env.TagsViewHgt},       {"WaveViewHgt", env.WaveViewHgt},
        {"TimeViewTop", env.TimeViewTop},       {"TimeViewHgt", env.TimeViewHgt},
        {"MinViewHgt", env.MinViewHgt},         {"WaveHeightRate", env.WaveHeightRate},
        {"ColorScheme", env.ColorScheme},       {"WaveBackColor", env.WaveBackColor},
        {"WaveForeColor", env.WaveForeColor},   {"SectionColor", env.SectionColor},
        {"TimeForeColor", env.TimeForeColor},   {"GridColor", env.GridColor},
        {"BaseLineColor", env.BaseLineColor},   {"StaticLineColor", env.StaticLineColor},
        {"MoveLineColor", env.MoveLineColor},   {"statusForeColor", env.statusForeColor},
        {"LabelConnectColor", env.LabelConnectColor},
    };
    // Catches a mistyped member name in a table. Where asserts are compiled out, value() returns
    // an invalid QVariant for it.
    Q_ASSERT(values.contains(name));
    return values.value(name);
}

// The names are relative, so they refer to the current directory, which is also the WorkDir the
// singleton reports. Removing a file that does not exist just returns false, and that is ignored.
void removeSettingsFiles()
{
    QFile::remove("wavetoolenv.ini");
    QFile::remove("WaveEnvSet.ini");
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so no row can load a file
    // left by the one before.
    void init()
    {
        removeSettingsFiles();
    }

    void constructorValuesWithoutFiles()
    {
        // With both files gone, the reload leaves the constructor's values. The later tables rely
        // on these numbers to tell "kept" from "read".
        const CWaveToolEnv *env = CWaveToolEnv::ReloadInstance();
        QCOMPARE(env->WorkDir, QDir::currentPath());
        QVERIFY(env->ShowWaveZone && env->ShowDigitalZone && env->ShowTimeZone);
        QVERIFY(env->ShowLabel);
        QVERIFY(env->ShowBaseLine);
        QVERIFY(!env->ShowTriggerLine);
        QVERIFY(!env->ShowVertGrid);
        QVERIFY(env->IsEndStamp);
        QVERIFY(!env->BaseCompute && !env->Extensive && !env->Cruise);
        QCOMPARE(env->WaveFilePath, QString("../../data/rec"));
        QCOMPARE(env->ZoomX, 1.0);
        QCOMPARE(env->LeftMargin, 300);
        QCOMPARE(env->TagsViewTop, 348);
        QCOMPARE(env->TimeViewTop, 580);
        QCOMPARE(env->WaveHeightRate, 0.6f);
        QCOMPARE(env->ColorScheme, 1);
        QCOMPARE(env->WaveBackColor, QColor(230, 237, 242));
        QCOMPARE(env->MoveLineColor, QColor(32, 32, 32));
        // The section colour starts invalid, unlike the other colours checked here. Loading a
        // colour section without its key turns it black, see colors_data.
        QVERIFY(!env->SectionColor.isValid());
        // Loading never creates the files.
        QVERIFY(!QFile::exists("wavetoolenv.ini"));
        QVERIFY(!QFile::exists("WaveEnvSet.ini"));
    }

    void toolEnv_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("value");
        // A key missing from a section that is present does not always keep the constructor's
        // value: ShowLabel goes from true to false and WaveFilePath becomes empty, while
        // ShowBaseLine stays true.
        QTest::newRow("missing ShowLabel")
            << mainHeader + "ShowGrid=0\n" << "ShowLabel" << QVariant(false);
        QTest::newRow("missing WaveFilePath")
            << mainHeader + "ShowGrid=0\n" << "WaveFilePath" << QVariant(QString());
        QTest::newRow("missing ShowBaseLine") << mainHeader << "ShowBaseLine" << QVariant(true);
        // Flags are read as numbers: 2 and -1 count as true, while the word "true" is no number
        // and gives false. An empty IsEndStamp gives false as well, although the constructor sets
        // it to true.
        QTest::newRow("bool 2") << mainHeader + "ShowGrid=2\n" << "ShowGrid" << QVariant(true);
        QTest::newRow("bool -1") << mainHeader + "ShowGrid=-1\n" << "ShowGrid" << QVariant(true);
        QTest::newRow("bool true") << mainHeader + "ShowGrid=true\n" << "ShowGrid" << QVariant(false);
        QTest::newRow("bool empty") << mainHeader + "IsEndStamp=\n" << "IsEndStamp" << QVariant(false);
        // The blank inside the path and the slash at its end must both survive.
        QTest::newRow("path") << mainHeader + "WaveFilePath=/rec/a b/\n" << "WaveFilePath"
                              << QVariant(QString("/rec/a b/"));
        // The bytes after the slash are two GBK characters of two bytes each. The expected value
        // spells the same two characters in UTF-8, three bytes each.
        QTest::newRow("gbk path") << mainHeader + "WaveFilePath=/\xD6\xD0\xCE\xC4\n"
                                  << "WaveFilePath"
                                  << QVariant(QString::fromUtf8("/\xE4\xB8\xAD\xE6\x96\x87"));
        // Without the main section the colour section is not reached, so the red is ignored and
        // the constructor's colour stays.
        QTest::newRow("only colours: nothing loaded")
            << QByteArray("[WaveToolEnv_ColorSet]\nWaveBackColor=#ff0000\n") << "WaveBackColor"
            << QVariant(QColor(230, 237, 242));
        QTest::newRow("only colours: M untouched")
            << QByteArray("[WaveToolEnv_ColorSet]\nWaveBackColor=#ff0000\n") << "ShowLabel"
            << QVariant(true);
        QTest::newRow("group in other case")
            << QByteArray("[wavetoolenv_NORTHBAY ZELDRONA CONTROL TECHNOLOGY CO.LTD]\nShowGrid=1\n")
            << "ShowGrid" << QVariant(false);
        // An empty first line keeps the main section from being applied: ShowLabel=0 has no effect
        // and the constructor's true remains.
        QTest::newRow("first line empty")
            << "\n" + mainHeader + "ShowLabel=0\n" << "ShowLabel" << QVariant(true);
    }

    void toolEnv()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, member);
        QFETCH(QVariant, value);
        QVERIFY(testsupport::writeFile("wavetoolenv.ini", content));
        QCOMPARE(field(*CWaveToolEnv::ReloadInstance(), member), value);
    }

    // M, L, D and C are read in this order; a missing one ends the loading.
    void toolEnvSectionOrder_data()
    {
        QTest::addColumn<QByteArray>("sections");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("date");
        QTest::addColumn<QColor>("back");
        // Each section sets a value that differs from the one kept when it is not read: true
        // against false, 2 and 1 against 0, red against the scheme 1 background. Every column
        // therefore shows whether its section was loaded.
        const QByteArray m = mainHeader + "ShowGrid=1\n";
        const QByteArray l("[WaveToolEnv_Language]\nType=2\n");
        const QByteArray d("[WaveToolEnv_DateSet]\nDateOption=1\n");
        const QByteArray c("[WaveToolEnv_ColorSet]\nWaveBackColor=#ff0000\n");
        const QColor scheme1(230, 237, 242);
        // Here the sections stand in the file in reverse, with M last, and all are still loaded.
        // The reading order is thus independent of their position in the file.
        QTest::newRow("all") << c + d + l + m << true << 2 << 1 << QColor(255, 0, 0);
        QTest::newRow("no L") << m + d + c << true << 0 << 0 << scheme1;
        // M and L are read, so grid is true and language is 2. D is missing, so the loading ends
        // there and the red in C is not applied.
        QTest::newRow("no D") << m + l + c << true << 2 << 0 << scheme1;
        QTest::newRow("no C") << m + l + d << true << 2 << 1 << scheme1;
        QTest::newRow("no M") << l + d + c << false << 0 << 0 << scheme1;
    }

    void toolEnvSectionOrder()
    {
        QFETCH(QByteArray, sections);
        QFETCH(bool, grid);
        QFETCH(int, language);
        QFETCH(int, date);
        QFETCH(QColor, back);
        QVERIFY(testsupport::writeFile("wavetoolenv.ini", sections));
        // The four members are compared together, because a row is about how far the loading got.
        const CWaveToolEnv *env = CWaveToolEnv::ReloadInstance();
        QCOMPARE(env->ShowGrid, grid);
        QCOMPARE(env->LanguageType, language);
        QCOMPARE(env->DateOption, date);
        QCOMPARE(env->WaveBackColor, back);
    }

    void colors_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QColor>("color");
        QTest::newRow("hex") << QByteArray("WaveBackColor=#ff0000") << "WaveBackColor"
                             << QColor(255, 0, 0);
        QTest::newRow("keyword") << QByteArray("WaveBackColor=red") << "WaveBackColor"
                                 << QColor(255, 0, 0);
        // In the eight-digit form the alpha comes first: 80 is alpha, then 10, 20, 30 are red,
        // green and blue. The QColor constructor takes alpha last.
        QTest::newRow("alpha first") << QByteArray("GridColor=#80102030") << "GridColor"
                                     << QColor(0x10, 0x20, 0x30, 0x80);
        // A value that names no colour replaces the current one with an invalid QColor; it does
        // not keep the old colour.
        QTest::newRow("no colour") << QByteArray("WaveBackColor=reddish") << "WaveBackColor"
                                   << QColor();
        // A key that is absent is treated differently from a bad value: the constructor's colour
        // stays.
        QTest::newRow("missing key keeps current") << QByteArray("GridColor=red")
                                                   << "BaseLineColor" << QColor(81, 166, 189);
        QTest::newRow("missing section colour is black")
            << QByteArray("GridColor=red") << "SectionColor" << QColor(0, 0, 0);
        QTest::newRow("section colour") << QByteArray("SectionColor=#010203") << "SectionColor"
                                        << QColor(1, 2, 3);
        QTest::newRow("lower-case status key")
            << QByteArray("statusForeColor=#0000ff") << "statusForeColor" << QColor(0, 0, 255);
    }

    void colors()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, member);
        QFETCH(QColor, color);
        // The language and date sections are empty but must be there, since a missing one would
        // end the loading before the colours.
        QVERIFY(testsupport::writeFile("wavetoolenv.ini",
                                       mainHeader + "[WaveToolEnv_Language]\n"
                                                    "[WaveToolEnv_DateSet]\n"
                                                    "[WaveToolEnv_ColorSet]\n" + line + "\n"));
        QCOMPARE(field(*CWaveToolEnv::ReloadInstance(), member).value<QColor>(), color);
    }

    void envSet_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("value");
        // The values differ from each other and from the constructor's, so a key stored in the
        // wrong member shows up, such as TagsViewHgt=20 against TimeViewHgt=50.
        const QByteArray full = zoomHeader + "ZoomX=0.5\nWaveZoomY=2\nTagsZoomY=1.5\n"
                                             "LeftMargin=250\nTagsViewTop=10\nTagsViewHgt=20\n"
                                             "WaveViewHgt=30\nTimeViewTop=40\nTimeViewHgt=50\n"
                                             "MinViewHgt=60\nWaveHeightRate=0.75\n";
        QTest::newRow("ZoomX") << full << "ZoomX" << QVariant(0.5);
        QTest::newRow("WaveZoomY") << full << "WaveZoomY" << QVariant(2.0);
        QTest::newRow("TagsZoomY") << full << "TagsZoomY" << QVariant(1.5);
        QTest::newRow("LeftMargin") << full << "LeftMargin" << QVariant(250);
        QTest::newRow("TagsViewHgt") << full << "TagsViewHgt" << QVariant(20);
        QTest::newRow("MinViewHgt") << full << "MinViewHgt" << QVariant(60);
        QTest::newRow("WaveHeightRate") << full << "WaveHeightRate" << QVariant(0.75f);
        // Missing keys keep the constructor's layout, where the views adjoin: TagsViewTop 348 +
        // TagsViewHgt 232 = 580, which is TimeViewTop.
        QTest::newRow("missing keys") << zoomHeader << "TagsViewHgt" << QVariant(232);
        QTest::newRow("missing LeftMargin") << zoomHeader << "LeftMargin" << QVariant(300);
        QTest::newRow("missing rate") << zoomHeader << "WaveHeightRate" << QVariant(0.6f);
        QTest::newRow("other section")
            << QByteArray("[WaveEnvTool_Other]\nZoomX=2\n") << "ZoomX" << QVariant(1.0);
        // LeftMargin has no lower limit on loading, so code that uses it can meet a negative
        // width. Text that is not a number gives 0, not the constructor's 300.
        QTest::newRow("negative width kept")
            << zoomHeader + "LeftMargin=-5\n" << "LeftMargin" << QVariant(-5);
        QTest::newRow("width not a number")
            << zoomHeader + "LeftMargin=wide\n" << "LeftMargin" << QVariant(0);
        // The rate accepts 0, so unreadable text ends up as 0.0 here, whereas the zoom factors
        // below fall back to 1.0.
        QTest::newRow("rate not a number")
            << zoomHeader + "WaveHeightRate=abc\n" << "WaveHeightRate" << QVariant(0.0f);
        // Zoom factors of 0 or below and values that are not finite keep
        // the constructor's value.
        QTest::newRow("zoom 0") << zoomHeader + "ZoomX=0\n" << "ZoomX" << QVariant(1.0);
        QTest::newRow("zoom negative") << zoomHeader + "WaveZoomY=-2\n" << "WaveZoomY"
                                       << QVariant(1.0);
        // A decimal comma is not understood, so "1,5" leaves the factor at 1.0 and does not become
        // 1.5.
        QTest::newRow("zoom not a number") << zoomHeader + "TagsZoomY=1,5\n" << "TagsZoomY"
                                           << QVariant(1.0);
        QTest::newRow("zoom nan") << zoomHeader + "ZoomX=nan\n" << "ZoomX" << QVariant(1.0);
        QTest::newRow("zoom inf") << zoomHeader + "WaveZoomY=inf\n" << "WaveZoomY"
                                  << QVariant(1.0);
        // 1e400 is beyond the range of a double, which ends near 1.8e308.
        QTest::newRow("zoom overflow") << zoomHeader + "TagsZoomY=1e400\n" << "TagsZoomY"
                                       << QVariant(1.0);
        QTest::newRow("rate nan") << zoomHeader + "WaveHeightRate=nan\n" << "WaveHeightRate"
                                  << QVariant(0.6f);
        // 1e300 is finite as a double but too large for a float, whose limit is near 3.4e38. The
        // value therefore has to be judged by what fits the float member.
        QTest::newRow("rate beyond float") << zoomHeader + "WaveHeightRate=1e300\n"
                                           << "WaveHeightRate" << QVariant(0.6f);
    }

    void envSet()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, member);
        QFETCH(QVariant, value);
        // wavetoolenv.ini was removed by init(), so these rows also show that the zoom settings
        // load without it.
        QVERIFY(testsupport::writeFile("WaveEnvSet.ini", content));
        QCOMPARE(field(*CWaveToolEnv::ReloadInstance(), member), value);
    }

    void readOnceAndNeverWritten()
    {
        const QByteArray content = mainHeader + "ShowGrid=1\n";
        QVERIFY(testsupport::writeFile("wavetoolenv.ini", content));
        CWaveToolEnv *env = CWaveToolEnv::ReloadInstance();
        QCOMPARE(CWaveToolEnv::Instance(), env);
        QVERIFY(env->ShowGrid);

        // Changes a value in memory first, so that the save calls have something to write. They
        // must still leave no WaveEnvSet.ini behind.
        env->ZoomX = 3.0;
        env->SaveEnvSet();
        env->SaveToolEnv();
        QVERIFY(!QFile::exists("WaveEnvSet.ini"));

        // The file now says ShowGrid=0, but Instance() hands out the loaded object without looking
        // at the disk, so both ShowGrid and the edited ZoomX stay.
        QVERIFY(testsupport::writeFile("wavetoolenv.ini", mainHeader + "ShowGrid=0\n"));
        QCOMPARE(CWaveToolEnv::Instance(), env);
        QVERIFY(env->ShowGrid);
        QCOMPARE(env->ZoomX, 3.0);

        // Reloading refills the same object, so pointers held elsewhere stay valid. Unsaved edits
        // are lost: ZoomX goes from 3.0 back to 1.0.
        QCOMPARE(CWaveToolEnv::ReloadInstance(), env);
        QVERIFY(!env->ShowGrid);
        QCOMPARE(env->ZoomX, 1.0);
    }

    void defaultInstanceIsSeparate()
    {
        QVERIFY(testsupport::writeFile("wavetoolenv.ini", mainHeader + "ShowGrid=1\n"));
        // ShowGrid=1 is loaded into the normal instance first, so a default instance that shared
        // its state or took values from the file would show true.
        CWaveToolEnv *env = CWaveToolEnv::ReloadInstance();
        CWaveToolEnv *defaults = CWaveToolEnv::DefaultInstance();
        QVERIFY(defaults != env);
        QCOMPARE(CWaveToolEnv::DefaultInstance(), defaults);
        QVERIFY(!defaults->ShowGrid);
        QVERIFY(env->ShowGrid);
    }

    void colorSchemes_data()
    {
        QTest::addColumn<int>("scheme"); // 0 here: the black palette instead
        QTest::addColumn<QString>("member");
        QTest::addColumn<QColor>("color");
        QTest::newRow("1 back") << 1 << "WaveBackColor" << QColor(230, 237, 242, 255);
        QTest::newRow("1 time fore") << 1 << "TimeForeColor" << QColor(0, 0, 0, 255);
        QTest::newRow("2 back") << 2 << "WaveBackColor" << QColor(50, 50, 50, 255);
        QTest::newRow("2 fore") << 2 << "WaveForeColor" << QColor(133, 189, 194, 255);
        QTest::newRow("2 line B") << 2 << "BaseLineColor" << QColor(159, 154, 5, 255);
        // Scheme 3 makes the background and grid fully transparent with alpha 0 but keeps their
        // RGB parts. QColor compares alpha too, so the fourth number matters.
        QTest::newRow("3 back transparent") << 3 << "WaveBackColor" << QColor(90, 90, 90, 0);
        QTest::newRow("3 grid transparent") << 3 << "GridColor" << QColor(200, 200, 200, 0);
        QTest::newRow("3 line B") << 3 << "BaseLineColor" << QColor(0, 200, 0, 255);
        QTest::newRow("3 line C") << 3 << "StaticLineColor" << QColor(213, 86, 13, 255);
        QTest::newRow("3 mouse line") << 3 << "MoveLineColor" << QColor(20, 76, 126, 255);
        QTest::newRow("3 status fore") << 3 << "statusForeColor" << QColor(167, 190, 227, 255);
        QTest::newRow("3 connector") << 3 << "LabelConnectColor" << QColor(255, 128, 64, 255);
        // Expects the marker colour that colorSchemes() sets beforehand, which proves that the
        // scheme does not write this member.
        QTest::newRow("3 section untouched") << 3 << "SectionColor" << QColor(1, 2, 3);
        // A number without a palette leaves the colours alone, yet it is still stored in
        // ColorScheme, as the test body checks.
        QTest::newRow("4 no change") << 4 << "WaveBackColor" << QColor(9, 9, 9);
        QTest::newRow("-1 no change") << -1 << "GridColor" << QColor(9, 9, 9);
        QTest::newRow("black back") << 0 << "WaveBackColor" << QColor(10, 10, 10, 255);
        QTest::newRow("black section") << 0 << "SectionColor" << QColor(200, 200, 200, 255);
        QTest::newRow("black time fore") << 0 << "TimeForeColor" << QColor(255, 255, 255);
        QTest::newRow("black status fore") << 0 << "statusForeColor" << QColor(0, 0, 128);
    }

    void colorSchemes()
    {
        QFETCH(int, scheme);
        QFETCH(QString, member);
        QFETCH(QColor, color);
        CWaveToolEnv env;
        // Marker colours that none of the expected palettes use, so "no change" can be told from a
        // palette being applied.
        env.WaveBackColor = env.GridColor = QColor(9, 9, 9);
        env.SectionColor = QColor(1, 2, 3);
        if (scheme == 0) {
            // ApplyBlackPalette changes colours but not the scheme number. The 2 differs from the
            // constructor's 1, so a reset would be noticed.
            env.ColorScheme = 2;
            env.ApplyBlackPalette();
            QCOMPARE(env.ColorScheme, 2);
        } else {
            env.SetColorScheme(scheme);
            QCOMPARE(env.ColorScheme, scheme);
        }
        QCOMPARE(field(env, member).value<QColor>(), color);
    }

    void schemeOverridesLoadedColors()
    {
        QVERIFY(testsupport::writeFile("wavetoolenv.ini",
                                       mainHeader + "[WaveToolEnv_Language]\n"
                                                    "[WaveToolEnv_DateSet]\n"
                                                    "[WaveToolEnv_ColorSet]\n"
                                                    "WaveBackColor=#ff0000\n"));
        CWaveToolEnv *env = CWaveToolEnv::ReloadInstance();
        QCOMPARE(env->WaveBackColor, QColor(255, 0, 0));
        // The scheme is applied after loading and wins over the colour from the file: red becomes
        // the transparent grey of scheme 3. Reversing the two steps would let the file's colour
        // win.
        env->SetColorScheme(3);
        QCOMPARE(env->WaveBackColor, QColor(90, 90, 90, 0));
    }

    void colorTables()
    {
        // Analog and digital channels share the same three phase colours, so one list serves both
        // tables.
        const QColor phases[3] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(200, 200, 0)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(AnalogPhaseColors[i], phases[i]);
            QCOMPARE(DigitalPhaseColors[i], phases[i]);
        }
        QCOMPARE(ExtraChannelColors[0], QColor(0, 170, 0));
        QCOMPARE(ExtraChannelColors[3], QColor(128, 128, 128));
        // Reading index 8 requires the table to hold at least nine entries.
        QCOMPARE(ExtraChannelColors[8], QColor(0, 0, 128));
    }

    void workDir()
    {
        CWaveToolEnv env;
        QCOMPARE(env.GetWorkDir(), QDir::currentPath());
        // The path is handed back unchanged, and nothing here creates the directory.
        env.SetWorkDir("/somewhere");
        QCOMPARE(env.GetWorkDir(), QString("/somewhere"));
    }

    // Runs once after the last test. init() cleans up only before a test, so without this the last
    // written file would stay in the directory.
    void cleanupTestCase()
    {
        removeSettingsFiles();
    }
};

OSCIVANE_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
