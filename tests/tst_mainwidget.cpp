/*
 * Builds the whole COscivaneWidget on a temporary directory tree and checks its form, its slots,
 * opening, date filtering and destruction. A test makes a HostTree first, because the widget looks
 * up its style sheets and recordings while it is constructed; the tree, declared earlier, is also
 * destroyed later. The tests then click buttons or call slots and look at the widget's ui and
 * recording members, at the shared CWaveToolEnv settings and at the message boxes logged by
 * testsupport::seam(). Both the settings and that log outlive a single test, so init() resets
 * them.
 */
#include "GuiSupport.h"
#include "PaintLog.h"
#include "TestSupport.h"

#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CFileTableWidget.h"
#include "CLineStatusShow.h"
#include "CTimeAxisShow.h"
#include "COscivaneWidget.h"
#include "CWaveGraph.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "PathKitOverride.h"
#include "Ui_COscivaneWidget.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QDataStream>

#include <algorithm>
#include <memory>

namespace {

// A host layout of its own: module directory bin/app/, its style sheets
// under bin/app/skin/product/light/ and the recordings under data/rec.
class HostTree
{
public:
    HostTree()
    {
        // The chain stops at the first failure and leaves valid false, which the tests check
        // before they build a widget. The override is set in either case.
        valid = dir.isValid() && QDir().mkpath(moduleDir()) && QDir().mkpath(root());
        zld_public::overrideModuleHomeDir(moduleDir().toStdString());
    }
    // The override is replaced before the directory goes: dir, as a member, is destroyed after
    // this body has run and removes the tree with it.
    ~HostTree() { zld_public::overrideModuleHomeDir(std::string()); }

    bool isValid() const { return valid; }
    QString moduleDir() const { return dir.path() + "/bin/app"; }
    // Seen from the module directory this is ../../data/rec. A recording written below it, in a
    // device folder such as dev, shows up as a row of the widget's file table.
    QString root() const { return dir.path() + "/data/rec"; }
    QString path(const QString &relative) const { return root() + '/' + relative; }
    bool write(const QString &relative, const QByteArray &bytes) const
    {
        return testsupport::writeFile(path(relative), bytes);
    }
    // Must be called before the widget is constructed, as the constructor reads the sheets.
    bool writeSheet(const QString &name, const QByteArray &bytes) const
    {
        return testsupport::writeFile(moduleDir() + "/skin/product/light/" + name, bytes);
    }

private:
    QTemporaryDir dir;
    bool valid = false;
};

// A small recording: two analog channels and one status channel that becomes
// 1, four samples at 1 kHz.
bool writeRecording(const HostTree &tree, const QString &device, const QString &base)
{
    // COMTRADE layout: station, channel counts, one line per channel, line frequency, number of
    // rates, rate with last sample number, start time, trigger time, data format, time multiplier.
    // The factor 0.01 turns a raw 100 into 1.00. The trigger lies 2 ms after the start, on the
    // third sample.
    const QByteArray cfg = "Test station,1,1999\n"
                           "3,2A,1D\n"
                           "1,Ua,A,,V,0.01,0,0,-32767,32767,1,1,S\n"
                           "2,Ia,A,,A,0.01,0,0,-32767,32767,1,1,S\n"
                           "1,Trip,,,0\n"
                           "50\n"
                           "1\n"
                           "1000,4\n"
                           "01/01/2024,00:00:00.000000\n"
                           "01/01/2024,00:00:00.002000\n"
                           "ASCII\n"
                           "1\n";
    // Sample number, time in microseconds, the two analog values, then the status bit. The four
    // rows must agree with "1000,4" in the cfg text.
    const QByteArray dat = "1,0,0,0,0\n"
                           "2,1000,100,10,1\n"
                           "3,2000,0,0,1\n"
                           "4,3000,-100,-10,0\n";
    return tree.write(device + '/' + base + ".cfg", cfg)
        && tree.write(device + '/' + base + ".dat", dat);
}

// One analog channel counting 0, 10, 20, ... over eight samples at 1 kHz,
// the first at start, with the trigger at trigger (times of day on
// 01/01/2024).
bool writeTriggeredRecording(const HostTree &tree, const QString &device, const QString &base,
                             const QByteArray &start, const QByteArray &trigger)
{
    // Factor 1 and offset 0 keep the raw numbers as values, so the value at sample k is 10 * k.
    const QByteArray cfg = "Test station,1,1999\n"
                           "1,1A,0D\n"
                           "1,Ua,A,,V,1,0,0,-32767,32767,1,1,S\n"
                           "50\n"
                           "1\n"
                           "1000,8\n"
                           "01/01/2024,"
                           + start + "\n01/01/2024," + trigger + "\nASCII\n1\n";
    QByteArray dat;
    // Numbering starts at 1 while i starts at 0: i = 3 gives "4,3000,30". The count of 8 is
    // repeated in the rate line above.
    for (int i = 0; i < 8; ++i)
        dat += QByteArray::number(i + 1) + ',' + QByteArray::number(1000 * i) + ','
            + QByteArray::number(10 * i) + '\n';
    return tree.write(device + '/' + base + ".cfg", cfg)
        && tree.write(device + '/' + base + ".dat", dat);
}

// The sizes last asked of the splitter, as it keeps them: each raised to at
// least the minimum height of its widget.
QList<int> requestedSizes(const QSplitter &splitter)
{
    // QSplitter::sizes() would give the pixels after layout. The saved state still holds the
    // requested numbers; it begins with two 32-bit integers and the list of sizes, and what
    // follows is left unread.
    const QByteArray state = splitter.saveState();
    QDataStream in(state);
    qint32 marker = 0;
    qint32 version = 0;
    QList<int> sizes;
    in >> marker >> version >> sizes;
    return sizes;
}

int atLeastOne(int height)
{
    // A size hint can have height 0, or -1 when it is invalid, while the splitter was asked for 1.
    return std::max(1, height);
}

// What asking for the wave view ([10000, 1]) or the table ([1, 10000]) leaves.
QList<int> expectedSizes(const Ui_COscivaneWidget &ui, bool tableShown)
{
    // Index 0 is the wave view, index 1 the part with the table and the button row. If that part
    // needs 40 pixels, hiding the table gives {10000, 40}. Call this after the change under test,
    // because the hints are read from the widgets as they are now and a hidden table no longer
    // counts in its layout.
    if (tableShown)
        return {atLeastOne(ui.waveWidget->minimumSizeHint().height()), 10000};
    return {10000, atLeastOne(ui.layoutWidget->minimumSizeHint().height())};
}

QList<QPushButton *> filterButtons(const Ui_COscivaneWidget &ui)
{
    // The order here is the order of the flags in enabledStates(). The print and tableShow buttons
    // are left out, as they don't follow the table.
    return {ui.search, ui.open, ui.delete_2, ui.export_2};
}

QList<bool> enabledStates(const Ui_COscivaneWidget &ui)
{
    QList<bool> states;
    // isEnabled() reports the effective state, so a disabled parent would show up here too.
    for (QPushButton *button : filterButtons(ui))
        states << button->isEnabled();
    return states;
}

} // namespace

// The widget comes in two modes. Built with true as second argument it has the form but no
// recording and no connections, called design mode in the test names; otherwise it is fully
// working.
class TestMainWidget : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init() before every test function and every data row. Tests count the
        // logged boxes from zero, and some change ColorScheme or WaveFilePath on the shared
        // settings, so leftovers would change later results.
        testsupport::seam().clear();
        CWaveToolEnv::ReloadInstance();
    }

    void formObjects_data()
    {
        // The names are looked up as object names at run time. The text column is compared for
        // labels and push buttons; for the other classes it stays empty and unused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("text");
        QTest::newRow("splitter") << "splitter" << "QSplitter" << "";
        QTest::newRow("waveWidget") << "waveWidget" << "CWaveGraph" << "";
        QTest::newRow("layoutWidget") << "layoutWidget" << "QWidget" << "";
        QTest::newRow("fileTable") << "fileTable" << "CFileTableWidget" << "";
        QTest::newRow("label") << "label" << "QLabel" << "开始日期";
        QTest::newRow("beginTime") << "beginTime" << "QDateTimeEdit" << "";
        QTest::newRow("label_2") << "label_2" << "QLabel" << "结束日期";
        QTest::newRow("endTime") << "endTime" << "QDateTimeEdit" << "";
        QTest::newRow("search") << "search" << "QPushButton" << "查询";
        QTest::newRow("open") << "open" << "QPushButton" << "打开";
        QTest::newRow("delete_2") << "delete_2" << "QPushButton" << "删除";
        QTest::newRow("export_2") << "export_2" << "QPushButton" << "导出";
        QTest::newRow("print") << "print" << "QPushButton" << "打印";
        QTest::newRow("tableShow") << "tableShow" << "QPushButton" << "文件列表";
    }

    void formObjects()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, text);
        HostTree tree;
        QVERIFY(tree.isValid());
        COscivaneWidget widget;
        QWidget *object = widget.findChild<QWidget *>(name);
        QVERIFY(object);
        // className() names the exact class, so a plain QTableWidget in place of CFileTableWidget
        // would fail although it is a base type.
        QCOMPARE(QString(object->metaObject()->className()), className);
        if (auto *label = qobject_cast<QLabel *>(object))
            QCOMPARE(label->text(), text);
        if (auto *button = qobject_cast<QPushButton *>(object))
            QCOMPARE(button->text(), text);
    }

    void formLayout()
    {
        HostTree tree;
        QVERIFY(tree.isValid());
        // Design mode leaves the form as it was set up, without the changes the normal constructor
        // makes to it, such as the hidden print button.
        COscivaneWidget widget(nullptr, true);
        const Ui_COscivaneWidget &ui = *widget.ui;
        QCOMPARE(widget.objectName(), QString("COscivaneWidget"));
        QCOMPARE(widget.size(), QSize(1160, 660));
        QCOMPARE(widget.windowTitle(), QString("COscivaneWidget"));
        QCOMPARE(widget.layout(), ui.gridLayout);
        QCOMPARE(ui.gridLayout->spacing(), 6);
        QCOMPARE(ui.gridLayout->contentsMargins(), QMargins(9, 9, 9, 9));
        QCOMPARE(ui.gridLayout->itemAtPosition(0, 0)->widget(), ui.splitter);
        QCOMPARE(ui.splitter->orientation(), Qt::Vertical);
        QCOMPARE(ui.splitter->widget(0), ui.waveWidget);
        QCOMPARE(ui.splitter->widget(1), ui.layoutWidget);
        QCOMPARE(ui.verticalLayout->spacing(), 6);
        QCOMPARE(ui.verticalLayout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(ui.verticalLayout->itemAt(0)->widget(), ui.fileTable);
        QCOMPARE(ui.verticalLayout->itemAt(1)->layout(), ui.horizontalLayout);
        QCOMPARE(ui.horizontalLayout->spacing(), 6);

        QStringList row;
        // A spacer item has no widget, so it gets a marker of its own. That keeps its position in
        // the list: index 5, between search and open.
        for (int i = 0; i < ui.horizontalLayout->count(); ++i) {
            QLayoutItem *item = ui.horizontalLayout->itemAt(i);
            row << (item->widget() ? item->widget()->objectName() : QString("<spacer>"));
        }
        QCOMPARE(row, QStringList({"label", "beginTime", "label_2", "endTime", "search",
                                   "<spacer>", "open", "delete_2", "export_2", "print",
                                   "tableShow"}));
        QCOMPARE(ui.horizontalLayout->itemAt(5), ui.horizontalSpacer);
        QCOMPARE(ui.horizontalSpacer->sizeHint(), QSize(40, 20));
        // The spacer takes the spare width: the date filter stays at the left and the buttons from
        // open onwards move to the right.
        QCOMPARE(ui.horizontalSpacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(ui.horizontalSpacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }

    // The host calls these by name: seven slots in this order, no signals.
    void hostSlots()
    {
        const QMetaObject &meta = COscivaneWidget::staticMetaObject;
        QStringList names;
        // Starting at methodOffset() leaves out what QWidget and QObject declare. Testing the type
        // of each method is what rules out signals.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            QCOMPARE(meta.method(i).methodType(), QMetaMethod::Slot);
            names << QString::fromLatin1(meta.method(i).methodSignature());
        }
        // Callers find a slot by this text at run time, so a changed name or parameter type would
        // still compile and then fail at the call.
        QCOMPARE(names, QStringList({"openWaveFile(QString)", "printWave()",
                                     "setTableColumnWidth(int,int)", "setTableRowHeight(int)",
                                     "setPrintVisible(bool)", "timeFilter()",
                                     "setTableVisible()"}));

        HostTree tree;
        QVERIFY(tree.isValid());
        COscivaneWidget widget;
        QVERIFY(QMetaObject::invokeMethod(&widget, "setTableColumnWidth", Q_ARG(int, 2),
                                          Q_ARG(int, 77)));
        QCOMPARE(widget.ui->fileTable->columnWidth(2), 77);
        QVERIFY(QMetaObject::invokeMethod(&widget, "setTableRowHeight", Q_ARG(int, 33)));
        QCOMPARE(widget.ui->fileTable->verticalHeader()->defaultSectionSize(), 33);
        // The widget is never shown here, so isVisible() would be false either way; isHidden()
        // tells whether the button itself was hidden.
        QVERIFY(widget.ui->print->isHidden());
        QVERIFY(QMetaObject::invokeMethod(&widget, "setPrintVisible", Q_ARG(bool, true)));
        QVERIFY(!widget.ui->print->isHidden());
        // No recording has been opened. The check is that the slot is found and can be called in
        // that state.
        QVERIFY(QMetaObject::invokeMethod(&widget, "printWave"));
    }

    void constructorState()
    {
        HostTree tree;
        QVERIFY(tree.isValid());
        COscivaneWidget widget;
        const Ui_COscivaneWidget &ui = *widget.ui;
        QVERIFY(widget.recording);
        QVERIFY(ui.print->isHidden());
        const QDate today = QDate::currentDate();
        // Together the two fields span the whole current day, down to its last millisecond.
        QCOMPARE(ui.beginTime->dateTime(), QDateTime(today, QTime(0, 0, 0, 0)));
        QCOMPARE(ui.endTime->dateTime(), QDateTime(today, QTime(23, 59, 59, 999)));
        for (QDateTimeEdit *edit : {ui.beginTime, ui.endTime}) {
            QVERIFY(edit->calendarPopup());
            QCOMPARE(edit->displayFormat(), QString("yyyy-MM-dd"));
        }
        QCOMPARE(requestedSizes(*ui.splitter).value(0), 0);
        QVERIFY(!ui.fileTable->isHidden());
        QCOMPARE(enabledStates(ui), QList<bool>({true, true, true, true}));
        // Starting up with an empty recordings directory must not raise a message box.
        QVERIFY(testsupport::seam().calls.isEmpty());
    }

    void designModeBuildsOnlyTheForm()
    {
        HostTree tree;
        QVERIFY(tree.isValid());
        // The recording and the sheet give the constructor something to pick up, so the checks
        // below can tell "not loaded" from "nothing there".
        QVERIFY(writeRecording(tree, "dev", "rec"));
        QVERIFY(tree.writeSheet("public.qss", "QWidget { color: red; }"));
        COscivaneWidget widget(nullptr, true);
        const Ui_COscivaneWidget &ui = *widget.ui;
        QVERIFY(!widget.recording);
        QVERIFY(widget.styleSheet().isEmpty());
        QVERIFY(!ui.print->isHidden());
        // An untouched QDateTimeEdit supplies the expected defaults, so they aren't tied to the
        // values of one Qt release.
        const QDateTimeEdit fresh;
        QCOMPARE(ui.beginTime->dateTime(), fresh.dateTime());
        QCOMPARE(ui.endTime->dateTime(), fresh.dateTime());
        QCOMPARE(ui.beginTime->calendarPopup(), fresh.calendarPopup());
        QCOMPARE(ui.beginTime->displayFormat(), fresh.displayFormat());
        // The table lists the recording even in this mode, while the widget itself has none.
        QCOMPARE(ui.fileTable->rowCount(), 1);

        // Nothing is connected: no button and no open request has an effect.
        ui.beginTime->setDate(QDate(2024, 5, 2));
        // Begin now lies after end, so a connected search button would raise its information box.
        ui.endTime->setDate(QDate(2024, 5, 1));
        const QString before = CWaveToolEnv::Instance()->WaveFilePath;
        for (QPushButton *button :
             {ui.search, ui.open, ui.delete_2, ui.export_2, ui.print, ui.tableShow})
            button->click();
        // The signal names a recording that exists. Were it connected, the open would change
        // WaveFilePath, which is compared with its earlier value below.
        emit ui.fileTable->sigOpenFile(tree.path("dev/rec.dat"));
        QVERIFY(testsupport::seam().calls.isEmpty());
        QVERIFY(!ui.fileTable->isHidden());
        QCOMPARE(CWaveToolEnv::Instance()->WaveFilePath, before);
    }

    void designModeOpenOnlyStoresSettings()
    {
        HostTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeRecording(tree, "dev", "rec"));
        COscivaneWidget widget(nullptr, true);
        CWaveToolEnv *env = CWaveToolEnv::Instance();
        // Starts from another scheme than the expected 3, so that the change made by
        // openWaveFile() can be seen.
        env->SetColorScheme(1);
        // Called directly, the slot stores the folder, with a slash at its end, and the colour
        // scheme, then returns false without a message box, since there is no recording to load
        // into.
        QVERIFY(!widget.openWaveFile(tree.path("dev/rec.dat")));
        QCOMPARE(env->WaveFilePath, tree.path("dev") + '/');
        QCOMPARE(env->ColorScheme, 3);
        QVERIFY(testsupport::seam().calls.isEmpty());
        QVERIFY(!widget.ui->fileTable->isHidden());
    }

    // Shown after construction: each toggle flips the table, the four filter
    // buttons follow it, and the splitter goes to the wave view or the table.
    void toggleTable_data()
    {
        QTest::addColumn<int>("toggles");
        QTest::addColumn<bool>("shown");
        // The table is visible after construction, so an odd number of clicks hides it and an even
        // number brings it back.
        QTest::newRow("once") << 1 << false;
        QTest::newRow("twice") << 2 << true;
        QTest::newRow("three times") << 3 << false;
    }

    void toggleTable()
    {
        QFETCH(int, toggles);
        QFETCH(bool, shown);
        HostTree tree;
        QVERIFY(tree.isValid());
        COscivaneWidget widget;
        const Ui_COscivaneWidget &ui = *widget.ui;
        widget.show();
        // The pixel sizes read below mean something only once the window has been laid out on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        for (int i = 0; i < toggles; ++i)
            ui.tableShow->click();
        QCOMPARE(!ui.fileTable->isHidden(), shown);
        QCOMPARE(enabledStates(ui), QList<bool>({shown, shown, shown, shown}));
        // This button has to stay usable while the others are disabled, as it is the way back to
        // the table.
        QVERIFY(ui.tableShow->isEnabled());
        QCOMPARE(requestedSizes(*ui.splitter), expectedSizes(ui, shown));
        // On screen the side asked for 1 keeps only its minimum.
        const QList<int> pixels = ui.splitter->sizes();
        // With the table shown the wave view may be squeezed to its minimum or less. With the
        // table hidden the lower part keeps exactly the height its button row needs.
        if (shown)
            QVERIFY(pixels.at(0) <= atLeastOne(ui.waveWidget->minimumSizeHint().height()));
        else
            QCOMPARE(pixels.at(1), ui.layoutWidget->minimumSizeHint().height());
    }

    void openShowsTheRecording()
    {
        HostTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeRecording(tree, "dev", "rec"));
        COscivaneWidget widget;
        const Ui_COscivaneWidget &ui = *widget.ui;
        QCOMPARE(ui.fileTable->rowCount(), 1);
        // The open button acts on the selected row, so a row has to be selected before the click.
        ui.fileTable->selectRow(0);
        CWaveToolEnv::Instance()->SetColorScheme(1);

        // The click goes from the button to the file table, which emits sigOpenFile with the path,
        // and from there to the widget, which loads the recording. The spy shows that one click
        // makes one request.
        QSignalSpy requests(ui.fileTable, &CFileTableWidget::sigOpenFile);
        ui.open->click();
        QCOMPARE(requests.count(), 1);
        QVERIFY(testsupport::seam().calls.isEmpty());
        QCOMPARE(widget.recording->baseName, QString("rec"));
        QCOMPARE(widget.recording->analogChannels.size(), 2);
        QVERIFY(ui.fileTable->isHidden());
        QCOMPARE(enabledStates(ui), QList<bool>({false, false, false, false}));
        QCOMPARE(requestedSizes(*ui.splitter), expectedSizes(ui, false));
        QCOMPARE(ui.waveWidget->windowTitle(), QString("rec"));
        QCOMPARE(CWaveToolEnv::Instance()->WaveFilePath, tree.path("dev") + '/');
        QCOMPARE(CWaveToolEnv::Instance()->ColorScheme, 3);

        // Every successful open ends with the table hidden, also from the
        // host while the table is hidden already.
        QVERIFY(widget.openWaveFile(tree.path("dev/rec.dat")));
        QVERIFY(ui.fileTable->isHidden());
        QCOMPARE(requestedSizes(*ui.splitter), expectedSizes(ui, false));
    }

    void openPutsLineCAtTheTrigger_data()
    {
        // The status text gives the absolute time of the sample under Line C, not of the trigger:
        // start 00:00:00.000 and dot 7 give 00:00:00.007, although the trigger is at one second.
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<int>("dot");
        QTest::addColumn<int>("time");  // ms relative to the trigger
        QTest::addColumn<int>("firstTime"); // of sample 0, where Line B stands
        QTest::addColumn<QString>("status"); // the status row's Line C
        // Sample k lies at k - 3 ms.
        QTest::newRow("trigger on sample 3") << QByteArray("00:00:00.000000")
                                             << QByteArray("00:00:00.003000") << 3 << 0 << -3
                                             << "Line C: 2024-01-01 00:00:00.003";
        // The first sample lies 50 ms after the trigger, at 50 + k ms.
        QTest::newRow("trigger before the first sample")
            << QByteArray("00:00:00.050000") << QByteArray("00:00:00.000000") << 0 << 50 << 50
            << "Line C: 2024-01-01 00:00:00.050";
        // The trigger 1 s after the first sample: sample k lies at k - 1000 ms,
        // the last at -993 ms.
        QTest::newRow("trigger after the last sample")
            << QByteArray("00:00:00.000000") << QByteArray("00:00:01.000000") << 7 << -993
            << -1000 << "Line C: 2024-01-01 00:00:00.007";
    }

    // After an open Line B stands on the first sample and Line C at the
    // trigger, or on the first or last sample where the trigger lies outside
    // the recording; every part of the view says so: the line, the cursor
    // box, the name column's value and the status row.
    void openPutsLineCAtTheTrigger()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, trigger);
        QFETCH(int, dot);
        QFETCH(int, time);
        QFETCH(int, firstTime);
        QFETCH(QString, status);
        HostTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTriggeredRecording(tree, "dev", "rec", start, trigger));
        COscivaneWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Opened after the window is exposed, so the panes have their real sizes when the cursors
        // are placed and painted.
        QVERIFY(widget.openWaveFile(tree.path("dev/rec.dat")));
        const WaveDisplayAttr &d = widget.recording->display;
        QCOMPARE(d.lineCTime, double(time));
        QCOMPARE(d.lineCDot, double(dot));
        QCOMPARE(d.lineBDot, 0.0);
        QCOMPARE(d.lineBTime, double(firstTime));

        const CWaveGraph &graph = *widget.ui->waveWidget;
        QCOMPARE(graph.lineCLabel->text(), status);
        // The difference between the lines equals the distance in samples, 1 ms each: 0 - (-3) =
        // 3, 50 - 50 = 0 and -993 - (-1000) = 7.
        QCOMPARE(graph.deltaLabel->text(), QString("Delta: %1ms").arg(time - firstTime));

        CWaveShow &frame = *graph.waveShow;
        const CWaveToolEnv *env = CWaveToolEnv::Instance();
        paintlog::Device box(frame.lineStatusShow->width(), frame.lineStatusShow->height());
        {
            // The inner block ends the painter before the log is read. A QPainter has to be
            // finished before its device is used further.
            QPainter painter(&box);
            frame.lineStatusShow->DrawLineStatus(&painter);
        }
        // The last number is the distance without its sign: for the third row the text has dot 7,
        // timestamp -993 and difference 993.
        const QString lineCText = QString("Line C:Dot No.=%1,Absolute Timestamp=%2,"
                                      "Relative Time Difference=%3,")
                                  .arg(dot)
                                  .arg(time)
                                  .arg(std::abs(time));
        QCOMPARE(box.textsEqual(lineCText).size(), 1);
        paintlog::Device names(frame.anaAxisShow->width(), frame.anaAxisShow->height());
        {
            QPainter painter(&names);
            frame.anaAxisShow->DrawAnaNames(&painter);
        }
        // The channel counts in tens, so dot 3 is drawn as "[30.00]".
        const QString valueText = QString("[%1.00]").arg(10 * dot);
        const QList<paintlog::Text> values = names.textsEqual(valueText);
        // The colour has to be checked along with the text: at dot 0 both lines stand on the same
        // sample and have the same value, and StaticLineColor marks the one of Line C.
        QVERIFY(std::any_of(values.cbegin(), values.cend(), [env](const paintlog::Text &t) {
            return t.colour == env->StaticLineColor;
        }));

        const QImage pane = guisupport::grab(frame.anaShow);
        // Collects the x positions in pixel row 5 that have the colour of Line C.
        const QVector<int> lineC =
            guisupport::indexesOf(guisupport::pixelRow(pane, 5), env->StaticLineColor);
        // DotToX() counts from the start of the recording, the image from the left edge of the
        // pane; the scroll offset lies between them.
        const int hScroll = frame.anaShow->hScroll;
        QVERIFY(lineC.contains(widget.recording->DotToX(dot) - hScroll));
        for (int other = 0; other < 8; ++other) {
            if (other != dot)
                QVERIFY(!lineC.contains(widget.recording->DotToX(other) - hScroll));
        }
        // Line C must not stand at the right end of the recording either, which matters when it is
        // held on the last sample.
        QVERIFY(!lineC.contains(widget.recording->TotalWidth() - hScroll));

        // The trigger line stands on the trigger's sample, and only where
        // the trigger lies within the recording: drawn at an edge it would
        // show a trigger that is not there.
        const testsupport::ValueScope<bool> shown(CWaveToolEnv::Instance()->ShowTriggerLine, true);
        // Moves Line C four samples on, wrapping at eight, so it can't cover the trigger line: 3
        // goes to 7, 0 to 4 and 7 to 3.
        widget.recording->display.lineCDot = (dot + 4) % 8;
        // Time 0 relative to the trigger means Line C was placed on the trigger itself; in the two
        // outside rows it is 50 and -993.
        const bool inside = time == 0;
        // The braces make a vector with this one position. Parentheses would make a vector of that
        // many zeros.
        const QVector<int> triggerX{widget.recording->DotToX(dot) - hScroll};
        // The list type is spelled out because the two panes are of different classes and no
        // common pointer type would be deduced.
        for (QWidget *pane : std::initializer_list<QWidget *>{frame.anaShow, frame.timeAxisShow}) {
            const QImage image = guisupport::grab(pane);
            const QVector<int> red = guisupport::indexesOf(guisupport::pixelRow(image, 5), QColor(255, 0, 0));
            // The whole list is compared, so a second red pixel in the row fails as well, and
            // outside the recording there must be none.
            QCOMPARE(red, inside ? triggerX : QVector<int>{});
        }
    }

    void failedOpenWarnsAndReturnsFalse()
    {
        HostTree tree;
        QVERIFY(tree.isValid());
        // A data file without its cfg file can't be interpreted, so this open has to fail.
        QVERIFY(tree.write("dev/lonely.dat", "1,0,0\n"));
        COscivaneWidget widget;
        const QList<int> sizesBefore = requestedSizes(*widget.ui->splitter);

        QVERIFY(!widget.openWaveFile(tree.path("dev/lonely.dat")));
        QCOMPARE(testsupport::seam().calls.size(), 1);
        const testsupport::SeamCall call = testsupport::seam().calls.first();
        QCOMPARE(call.kind, QString("warning"));
        QCOMPARE(call.title, QString("Error"));
        // The box shows the message that the recording itself keeps, so the reason for the failure
        // reaches the user unchanged.
        QCOMPARE(call.text, widget.recording->errorText);
        QVERIFY(!call.text.isEmpty());
        QVERIFY(call.stayOnTop);
        QVERIFY(!widget.ui->fileTable->isHidden());
        QCOMPARE(requestedSizes(*widget.ui->splitter), sizesBefore);
        // The folder is remembered although the open failed: it is stored whether or not the load
        // succeeds.
        QCOMPARE(CWaveToolEnv::Instance()->WaveFilePath, tree.path("dev") + '/');
    }

    // A failed open empties the recording the view draws; the view is handed
    // the emptied recording again instead of keeping the previous one.
    void failedOpenAfterSuccessEmptiesTheView()
    {
        HostTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeRecording(tree, "dev", "rec"));
        QVERIFY(tree.write("dev/lonely.dat", "1,0,0\n"));
        COscivaneWidget widget;
        QVERIFY(widget.openWaveFile(tree.path("dev/rec.dat")));
        QCOMPARE(widget.ui->waveWidget->recording.analogChannels.size(), 2);
        // Cursors on the last sample, which the emptied recording no longer has.
        widget.recording->display.lineBDot = 3.1;
        // The recording has samples 0 to 3, so 3.1 lies just past the last index even before the
        // failed open.
        widget.recording->display.lineCDot = 3.1;
        widget.recording->display.lineCTime = 3.0;
        // grab() makes the widget and its children paint, here with the full recording, so the
        // panes have drawn once before the data goes away.
        QVERIFY(!widget.grab().isNull());

        QVERIFY(!widget.openWaveFile(tree.path("dev/lonely.dat")));
        QCOMPARE(testsupport::seam().count("warning"), 1);
        QVERIFY(widget.recording->analogChannels.isEmpty());
        // The view is checked through its own member as well: it must see the emptied recording
        // and not hold on to the two channels from before.
        QVERIFY(widget.ui->waveWidget->recording.analogChannels.isEmpty());
        QCOMPARE(widget.ui->waveWidget->recording.TotalDots(), 0);
        // Every pane paints the emptied recording (the sanitizer build checks
        // that nothing reads past it).
        QVERIFY(!widget.grab().isNull());
    }

    void filterByDate_data()
    {
        // Days are counted from today. The recording's cfg says 01/01/2024, yet it is visible for
        // "today only": the filter goes by the file, which the test has just written.
        QTest::addColumn<int>("beginDays");
        QTest::addColumn<int>("endDays");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("visible");
        QTest::newRow("today only") << 0 << 0 << false << true;
        QTest::newRow("yesterday only") << -1 << -1 << false << false;
        QTest::newRow("from tomorrow") << 1 << 3 << false << false;
        QTest::newRow("around today") << -2 << 2 << false << true;
        // A reversed range is answered with a message box instead of being applied.
        QTest::newRow("begin after end") << 1 << -1 << true << false;
    }

    void filterByDate()
    {
        QFETCH(int, beginDays);
        QFETCH(int, endDays);
        QFETCH(bool, refused);
        QFETCH(bool, visible);
        HostTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeRecording(tree, "dev", "rec"));
        COscivaneWidget widget;
        const Ui_COscivaneWidget &ui = *widget.ui;
        QCOMPARE(ui.fileTable->rowCount(), 1);
        // Start from the opposite state, so that a refused filter shows.
        ui.fileTable->setRowHidden(0, !visible);

        const QDate today = QDate::currentDate();
        // The time of day of the fields does not count: whole days are taken.
        ui.beginTime->setDateTime(QDateTime(today.addDays(beginDays), QTime(18, 0)));
        // For "today only" the fields read 18:00 and 06:00 of the same day, and that range must
        // still not count as reversed.
        ui.endTime->setDateTime(QDateTime(today.addDays(endDays), QTime(6, 0)));
        ui.search->click();
        if (refused) {
            QCOMPARE(testsupport::seam().calls.size(), 1);
            QCOMPARE(testsupport::seam().calls.first().kind, QString("information"));
            QCOMPARE(testsupport::seam().calls.first().title, QString("提示"));
            QCOMPARE(testsupport::seam().calls.first().text, QString("开始时间应小于结束时间"));
        } else {
            QVERIFY(testsupport::seam().calls.isEmpty());
        }
        QCOMPARE(!ui.fileTable->isRowHidden(0), visible);
    }

    void styleSheets_data()
    {
        QTest::addColumn<QByteArray>("publicSheet");
        QTest::addColumn<QByteArray>("ownSheet");
        QTest::addColumn<QString>("expected");
        // A default QByteArray is null, and a null entry means the test writes no such file. An
        // empty but non-null array would create an empty one.
        const QByteArray missing;
        // The public sheet comes first and the widget's own follows with nothing between. The
        // order matters, because among rules of equal weight a style sheet lets the later one win.
        QTest::newRow("both") << QByteArray("QLabel { color: red; }")
                              << QByteArray("QPushButton { margin: 1px; }")
                              << "QLabel { color: red; }QPushButton { margin: 1px; }";
        QTest::newRow("public only") << QByteArray("QLabel { color: red; }") << missing
                                     << "QLabel { color: red; }";
        QTest::newRow("own only") << missing << QByteArray("QLabel { color: blue; }")
                                  << "QLabel { color: blue; }";
        QTest::newRow("none") << missing << missing << "";
        // E9 followed by a quote is not valid UTF-8 but is "é" in Latin-1. The zero byte is
        // appended as a QByteArray of length one, since a plain literal is read up to its first
        // zero, and the text after it must not reach the sheet.
        QTest::newRow("latin-1 up to a zero byte")
            << QByteArray("QLabel { font-family: \"Caf\xe9\"; }") + QByteArray(1, '\0')
                + QByteArray("ignored")
            << missing
            << QString::fromUtf8("QLabel { font-family: \"Café\"; }");
    }

    void styleSheets()
    {
        QFETCH(QByteArray, publicSheet);
        QFETCH(QByteArray, ownSheet);
        QFETCH(QString, expected);
        HostTree tree;
        QVERIFY(tree.isValid());
        // isNull() and not isEmpty(), to tell a missing file from an empty one.
        if (!publicSheet.isNull())
            QVERIFY(tree.writeSheet("public.qss", publicSheet));
        if (!ownSheet.isNull())
            QVERIFY(tree.writeSheet("oscivane.qss", ownSheet));
        COscivaneWidget widget;
        QCOMPARE(widget.styleSheet(), expected);
    }

    // The panes point at the main recording: they must be gone before it is.
    void destructorDeletesViewsFirst()
    {
        HostTree tree;
        QVERIFY(tree.isValid());
        // Declared before the widget, because both lambdas hold a reference to it and run while
        // the widget is being destroyed.
        QStringList order;
        auto widget = std::make_unique<COscivaneWidget>();
        // QObject emits destroyed() from its own destructor, so the list records the order in
        // which the two objects really go.
        connect(widget->ui->waveWidget, &QObject::destroyed, [&order]() { order << "view"; });
        connect(widget->recording.get(), &QObject::destroyed,
                [&order]() { order << "recording"; });
        // Destroys the widget here, so the order can be compared while the test is still running.
        widget.reset();
        QCOMPARE(order, QStringList({"view", "recording"}));
    }
};

// As the class with Q_OBJECT lives in this source file, its moc output has to be included after
// it.
OSCIVANE_TEST_MAIN(TestMainWidget)
#include "tst_mainwidget.moc"
