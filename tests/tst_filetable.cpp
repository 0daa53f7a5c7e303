/*
 * Runs a CFileTableWidget over throw-away recording trees on disk and checks which rows it lists,
 * in what order, and how its open, delete, export and filter slots act on them. A test builds its
 * RecordingsTree before the table, because the rows are read straight after construction with no
 * separate load call. Message boxes and folder choices go through the shared testsupport::seam():
 * answers are queued before a slot runs, and the recorded calls are read afterwards. installGate
 * picks the outcome of the rights check that deleting depends on.
 */
#include "FileTableFixtures.h"
#include "TestSupport.h"

#include "AccessGateControl.h"
#include "CFileTableWidget.h"
#include "PathKitOverride.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

using namespace filetable;

namespace {

// Sets access and modification time to the same whole second and reports whether that worked. Row
// order depends on modification times, so a test that checks the order pins them instead of
// relying on how fast the files were written.
bool setModified(const QString &path, qint64 secs)
{
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(secs);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    // The byte array made by encodeName lives until the end of the full expression, so the pointer
    // stays valid for the call.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// "number|device|name" of every row, in table order.
QStringList rowTexts(const CFileTableWidget &table)
{
    QStringList texts;
    // Column 2, the creation time, is left out because it changes from run to run.
    for (int row = 0; row < table.rowCount(); ++row)
        texts << table.item(row, 0)->text() + '|' + table.item(row, 1)->text() + '|'
                + table.item(row, 3)->text();
    return texts;
}

// Reads the creation time in milliseconds from the item's user data. The cell's text stops at
// whole seconds, too coarse for filter bounds that differ by 1 ms.
qint64 createdOf(const CFileTableWidget &table, int row)
{
    return table.item(row, 2)->data(Qt::UserRole).toLongLong();
}

} // namespace

// Qt Test runs init and cleanup around each test and around each data row, so a row never relies
// on the one before it. A slot ending in _data supplies the rows for the slot of the same name.
class TestFileTable : public QObject
{
    Q_OBJECT

private slots:
    // Answers are queued even where no question comes, as in the refused rows of
    // deleteChecksRightAndAsks, and must not reach the next row.
    void init() { testsupport::seam().clear(); }
    // Runs even when a failed check made the test return early, so a gate does not outlive its
    // test.
    void cleanup() { zld_service::setAccessGateFactory(nullptr); }

    // The suffix match is case sensitive and looks only at the end of the name: REC.DAT, x.Dat and
    // y.dat.bak are left out, a.b.dat is in. d.dat is a folder here, so it gets no row itself, yet
    // its contents are scanned.
    void listsOnlyExactDatSuffix()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        for (const char *name : {"rec.dat", "REC.DAT", "x.Dat", "y.dat.bak", "dat", "z.cfg",
                                 "a.b.dat", "d.dat/inner.dat"})
            QVERIFY(tree.write(QStringLiteral("dev/") + name, "x"));

        CFileTableWidget table;
        QStringList listed;
        for (int row = 0; row < table.rowCount(); ++row)
            listed << table.item(row, 1)->text() + '/' + table.item(row, 3)->text();
        // Sorted because the modification times, which decide the row order, are not pinned in
        // this test.
        listed.sort();
        QCOMPARE(listed, QStringList({"dev/a.b.dat", "dev/d.dat/inner.dat", "dev/rec.dat"}));
    }

    // The row number is one running count over the whole walk and does not restart in a new
    // folder.
    void numbersRunAcrossDirectories()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        const qint64 t0 = 1600000000;
        QVERIFY(tree.write("r.dat", "x"));
        QVERIFY(tree.write("devA/a1.dat", "x"));
        QVERIFY(tree.write("devB/b1.dat", "x"));
        QVERIFY(tree.write("devB/b2.dat", "x"));
        QVERIFY(tree.write("devB/sub/s.dat", "x"));
        QVERIFY(setModified(tree.path("r.dat"), t0));
        QVERIFY(setModified(tree.path("devB/b1.dat"), t0 + 10));
        QVERIFY(setModified(tree.path("devB/b2.dat"), t0 + 20));
        // Folder times are set after the files exist, since creating an entry changes its folder's
        // modification time. devB/sub is older than devA (t0 + 5 against t0 + 100), so s.dat ahead
        // of a1.dat can only come from the depth first walk, not from sorting the folders by time.
        QVERIFY(setModified(tree.path("devB/sub"), t0 + 5));
        QVERIFY(setModified(tree.path("devA"), t0 + 100));
        QVERIFY(setModified(tree.path("devB"), t0 + 200));

        CFileTableWidget table;
        // Files of a directory first, newest first; then its subdirectories,
        // newest first, depth first; a root-level file has the device ".".
        QCOMPARE(rowTexts(table), QStringList({"1|.|r.dat", "2|devB|b2.dat", "3|devB|b1.dat",
                                               "4|devB/sub|s.dat", "5|devA|a1.dat"}));
        QCOMPARE(table.columnCount(), 4);
        QCOMPARE(table.horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
        QCOMPARE(table.horizontalHeaderItem(1)->text(), QStringLiteral("设备名"));
        QCOMPARE(table.horizontalHeaderItem(2)->text(), QStringLiteral("创建时间"));
        QCOMPARE(table.horizontalHeaderItem(3)->text(), QStringLiteral("文件名"));

        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QRegularExpression shown(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        for (int row = 0; row < table.rowCount(); ++row) {
            // Creation must not follow the modification times set above, which lie years back; the
            // files were written moments ago, so it has to be close to now.
            QVERIFY(qAbs(createdOf(table, row) - now) < 10 * 60 * 1000);
            QVERIFY(shown.match(table.item(row, 2)->text()).hasMatch());
        }
    }

    void openEmitsPathOfRow_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("name");
        QTest::newRow("device") << "devB/sub" << "s.dat";
        QTest::newRow("root level") << "." << "r.dat";
    }

    // The signal must carry the row's own path, both for a selected row and for a double-clicked
    // one. Both sides go through canonicalFilePath, so "./r.dat" and "r.dat" compare equal; it
    // returns an empty string for a missing file, so the recordings have to exist.
    void openEmitsPathOfRow()
    {
        QFETCH(QString, device);
        QFETCH(QString, name);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("r.dat", "x"));
        QVERIFY(tree.write("devB/sub/s.dat", "x"));
        CFileTableWidget table;
        table.resize(600, 300);
        table.show();
        QSignalSpy opened(&table, &CFileTableWidget::sigOpenFile);
        const int row = rowOf(table, device, name);
        QVERIFY(row >= 0);
        const QString expected = QFileInfo(tree.path(device + '/' + name)).canonicalFilePath();

        table.selectRow(row);
        table.slotOpenFile();
        QCOMPARE(opened.count(), 1);
        // takeFirst also empties the spy, so the next count of 1 belongs to the double click
        // alone.
        QCOMPARE(QFileInfo(opened.takeFirst().at(0).toString()).canonicalFilePath(), expected);

        // Dropped so that the double click cannot succeed merely because the row is still
        // selected.
        table.clearSelection();
        const QPoint cell = table.visualRect(table.model()->index(row, 1)).center();
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(QFileInfo(opened.takeFirst().at(0).toString()).canonicalFilePath(), expected);

        // Below the last row there is no recording to open.
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(10, table.viewport()->height() - 3));
        QCOMPARE(opened.count(), 0);
        // A double click on empty space is ignored silently, whereas slotOpenFile without a
        // selection tells the user to choose a recording.
        QCOMPARE(testsupport::seam().count("information"), 0);
    }

    // Which of the two files lies in row 1 does not matter, as only the row index is checked.
    // After the click below the last row the open slot has nothing to act on, so it shows the
    // message and emits no signal.
    void pressOnEmptySpaceClearsSelection()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("dev/a.dat", "x"));
        QVERIFY(tree.write("dev/b.dat", "x"));
        CFileTableWidget table;
        table.resize(600, 300);
        table.show();
        QSignalSpy opened(&table, &CFileTableWidget::sigOpenFile);

        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                          table.visualRect(table.model()->index(1, 3)).center());
        QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table.selectionModel()->selectedRows().at(0).row(), 1);

        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(10, table.viewport()->height() - 3));
        QVERIFY(!table.selectionModel()->hasSelection());
        table.slotOpenFile();
        QCOMPARE(opened.count(), 0);
        QCOMPARE(informationTexts(), QStringList({"请选择一个录波文件"}));
    }

    // The links lead from dev to the root, from dev to itself and from the root to dev. Following
    // the first two would go round in circles, and following alias would list a.dat twice.
    void scanSkipsLinksBackIntoTree()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("top.dat", "x"));
        QVERIFY(tree.write("dev/a.dat", "x"));
        QVERIFY(QFile::link(tree.root(), tree.path("dev/up")));
        QVERIFY(QFile::link(tree.path("dev"), tree.path("dev/self")));
        QVERIFY(QFile::link(tree.path("dev"), tree.path("alias")));

        CFileTableWidget table;
        QStringList names;
        for (int row = 0; row < table.rowCount(); ++row)
            names << table.item(row, 3)->text();
        names.sort();
        QCOMPARE(names, QStringList({"a.dat", "top.dat"}));
    }

    // A folder of the tree bound a second time inside it (no link on the
    // way) is the same folder: it is scanned once.
    void scanVisitsBoundFolderOnce()
    {
        OSCIVANE_RUN_WITH_OWN_MOUNTS();
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("top.dat", "x"));
        QVERIFY(tree.write("dev/a.dat", "x"));
        QVERIFY(QDir().mkpath(tree.path("dev/again")));
        // The mount point has to exist before the bind. Declared after the tree, the mount goes
        // out of scope before it, so the tree is not cleared while its root is still bound inside
        // itself.
        testsupport::BindMount mount(tree.root(), tree.path("dev/again"));
        QVERIFY(mount.isValid());

        CFileTableWidget table;
        QStringList rows;
        for (int row = 0; row < table.rowCount(); ++row)
            rows << table.item(row, 1)->text() + '/' + table.item(row, 3)->text();
        // Compared unsorted, as a root-level file comes before the subfolders. Entering dev/again
        // would add top.dat and a.dat a second time.
        QCOMPARE(rows, QStringList({"./top.dat", "dev/a.dat"}));
    }

    // A folder that cannot be read is passed over with everything below it, and the scan goes on.
    // It uses up no number, so y.dat is row 1.
    void scanSurvivesUnreadableDirectory()
    {
        // Permission bits do not keep root out of a folder, so with root's rights the test would
        // prove nothing.
        OSCIVANE_RUN_UNPRIVILEGED();
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("locked/inner/x.dat", "x"));
        QVERIFY(tree.write("open/y.dat", "x"));
        QVERIFY(QFile::setPermissions(tree.path("locked"), QFileDevice::Permissions()));
        CFileTableWidget table;
        // Given back before the check, because a failing QCOMPARE returns at once and would leave
        // the folder locked.
        QFile::setPermissions(tree.path("locked"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(rowTexts(table), QStringList({"1|open|y.dat"}));
    }

    // The home folder points below an empty temporary folder, so there is nothing to scan. The
    // table has to come up without rows and without a message box.
    void missingRecordingsDirGivesEmptyTable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        zld_public::overrideModuleHomeDir((dir.path() + "/bin/app/").toStdString());
        CFileTableWidget table;
        // Done before the checks, because a failing one returns at once and the temporary path
        // would stay in force for later tests.
        zld_public::overrideModuleHomeDir(std::string());
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(testsupport::seam().calls.size(), 0);
    }

    // A birth time is taken when there is one. Without it the earlier of the other two counts:
    // 1000 and 2000 give 1000, 3000 and 2000 give 2000. A missing time is left out rather than
    // counted as 0, so -1 and 1500 give 1500; only when none is left is the result 0.
    void creationTimeFallsBack_data()
    {
        QTest::addColumn<qint64>("birth"); // -1: the file system keeps none
        QTest::addColumn<qint64>("change");
        QTest::addColumn<qint64>("modified");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("birth time") << qint64(5000) << qint64(7000) << qint64(6000) << qint64(5000);
        QTest::newRow("change earlier") << qint64(-1) << qint64(1000) << qint64(2000) << qint64(1000);
        QTest::newRow("modified earlier") << qint64(-1) << qint64(3000) << qint64(2000) << qint64(2000);
        QTest::newRow("only change") << qint64(-1) << qint64(1700) << qint64(-1) << qint64(1700);
        QTest::newRow("only modified") << qint64(-1) << qint64(-1) << qint64(1500) << qint64(1500);
        QTest::newRow("none") << qint64(-1) << qint64(-1) << qint64(-1) << qint64(0);
    }

    // Calls creationMsecs directly with made-up times, since the birth and change times of a real
    // file cannot be set at will.
    void creationTimeFallsBack()
    {
        QFETCH(qint64, birth);
        QFETCH(qint64, change);
        QFETCH(qint64, modified);
        QFETCH(qint64, expected);
        // A negative number becomes a null QDateTime, the form in which an absent time is handed
        // over.
        const auto at = [](qint64 ms) {
            return ms < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        };
        QCOMPARE(CFileTableWidget::creationMsecs(at(birth), at(change), at(modified)), expected);
    }

    // Offsets are milliseconds from the recording's creation time, 86400000 being one day. Both
    // bounds belong to the range: one ending exactly at creation shows the row, one ending 1 ms
    // earlier hides it.
    void filterBoundsInclusive_data()
    {
        QTest::addColumn<qint64>("beginOffset");
        QTest::addColumn<qint64>("endOffset");
        QTest::addColumn<bool>("visible");
        QTest::newRow("begin and end at creation") << qint64(0) << qint64(0) << true;
        QTest::newRow("end at creation") << qint64(-86400000) << qint64(0) << true;
        QTest::newRow("begin at creation") << qint64(0) << qint64(86400000) << true;
        QTest::newRow("end 1 ms before") << qint64(-86400000) << qint64(-1) << false;
        QTest::newRow("begin 1 ms after") << qint64(1) << qint64(86400000) << false;
    }

    void filterBoundsInclusive()
    {
        QFETCH(qint64, beginOffset);
        QFETCH(qint64, endOffset);
        QFETCH(bool, visible);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("dev/rec.dat", "x"));
        CFileTableWidget table;
        QCOMPARE(table.rowCount(), 1);
        const qint64 created = createdOf(table, 0);

        table.slotFilter(created + beginOffset, created + endOffset);
        QCOMPARE(table.isRowHidden(0), !visible);
        // A new filter replaces the old one, so a row hidden by the first call has to come back.
        table.slotFilter(created, created);
        QVERIFY(!table.isRowHidden(0));
    }

    // Filtering out the selected row also takes away its selection, so a delete cannot hit a
    // recording the user no longer sees. All three slots then only ask for a choice.
    void hiddenRowIsNotActedOn()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("dev/rec.dat", "x"));
        installGate("granted");
        CFileTableWidget table;
        QSignalSpy opened(&table, &CFileTableWidget::sigOpenFile);
        const qint64 created = createdOf(table, 0);
        table.selectRow(0);
        table.slotFilter(created + 1, created + 86400000);
        QVERIFY(table.isRowHidden(0));

        // A Yes and a target folder stand ready, and the right is granted, so a slot that went
        // ahead would get through and be noticed by the checks below.
        testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);
        testsupport::seam().paths.enqueue(tree.outDir());
        table.slotOpenFile();
        table.slotDeleteFile();
        table.slotExport();
        QCOMPARE(opened.count(), 0);
        QCOMPARE(informationTexts(), QStringList({"请选择一个录波文件", "请选择一个录波文件",
                                                  "请选择一个录波文件"}));
        QCOMPARE(testsupport::seam().count("question"), 0);
        QCOMPARE(testsupport::seam().count("directory"), 0);
        QVERIFY(QFileInfo::exists(tree.path("dev/rec.dat")));

        // Shown again, it is still not selected.
        table.slotFilter(created, created);
        QVERIFY(!table.isRowHidden(0));
        QVERIFY(!table.selectionModel()->hasSelection());
    }

    // Four gate outcomes times two answers give eight rows. Only a granted right leads to the
    // question, and only granted with Yes removes files.
    void deleteChecksRightAndAsks_data()
    {
        QTest::addColumn<QString>("gate");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("removed");
        for (const char *gate : {"null", "notReady", "denied", "granted"})
            for (const int answer : {int(QMessageBox::Yes), int(QMessageBox::No)}) {
                const bool granted = QByteArray(gate) == "granted";
                QTest::addRow("%s %s", gate, answer == QMessageBox::Yes ? "Yes" : "No")
                    << QString::fromLatin1(gate) << answer << granted
                    << (granted && answer == QMessageBox::Yes);
            }
    }

    // Deleting dev/rec.dat takes rec.cnf and REC.CFG with it, the latter in spite of its case.
    // Other suffixes, the longer stem rec.2020 and the same name in dev2 have to stay. The three
    // other gate outcomes look alike to the user: one message and no question.
    void deleteChecksRightAndAsks()
    {
        QFETCH(QString, gate);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, removed);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        installGate(gate);
        CFileTableWidget table;
        QCOMPARE(table.rowCount(), 3);
        table.selectRow(rowOf(table, "dev", "rec.dat"));
        testsupport::seam().questionAnswers.enqueue(QMessageBox::StandardButton(answer));

        table.slotDeleteFile();

        testsupport::ScriptedSeam &seam = testsupport::seam();
        QCOMPARE(seam.count("question"), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(seam.calls.last().title, QStringLiteral("提示"));
            QCOMPARE(seam.calls.last().text, QStringLiteral("确认删除?"));
            // With No as the default, pressing Enter at once deletes nothing.
            QCOMPARE(seam.lastQuestionDefault, QMessageBox::No);
            QCOMPARE(gateScript.service, QStringLiteral("base"));
            QVERIFY(gateScript.connect);
            QCOMPARE(gateScript.scope, 4);
            QCOMPARE(gateScript.right, QStringLiteral("FUNC_NOM_OM"));
            QCOMPARE(gateScript.target, -1);
            QCOMPARE(informationTexts(), QStringList());
        } else {
            QCOMPARE(informationTexts(), QStringList({"当前登录用户无运维管理功能权限"}));
        }
        for (const char *name : {"dev/rec.dat", "dev/rec.cnf", "dev/REC.CFG"})
            QCOMPARE(QFileInfo::exists(tree.path(name)), !removed);
        for (const char *name : {"dev/rec.hdr", "dev/rec.aux", "dev/rec.2020.dat",
                                 "dev/rec.2020.cfg", "dev2/rec.dat"})
            QVERIFY2(QFileInfo::exists(tree.path(name)), name);
        // One row goes, not three, because companions have no rows of their own.
        QCOMPARE(table.rowCount(), removed ? 2 : 3);
        QCOMPARE(rowOf(table, "dev", "rec.dat") >= 0, !removed);
    }

    // Files that cannot be removed (a folder without write permission, as
    // an unprivileged user) are named one after the other in one box; the
    // list is rebuilt and still shows the recording.
    void deleteFailureIsReported()
    {
        OSCIVANE_RUN_UNPRIVILEGED();
        using P = QFileDevice;
        // Removing a file needs write permission on its folder, not on the file. Read and execute
        // stay, so the rebuilt list can still find the recording.
        const P::Permissions readOnly =
            P::ReadOwner | P::ReadUser | P::ExeOwner | P::ExeUser | P::ReadGroup | P::ExeGroup;
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        installGate("granted");
        CFileTableWidget table;
        table.selectRow(rowOf(table, "dev", "rec.dat"));
        testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);
        const P::Permissions folder = QFile::permissions(tree.path("dev"));
        QVERIFY(QFile::setPermissions(tree.path("dev"), readOnly));

        table.slotDeleteFile();
        // Put back before the checks, any of which may return early.
        QFile::setPermissions(tree.path("dev"), folder);

        QCOMPARE(informationTexts(),
                 QStringList({"删除 dev/rec.dat 失败删除 dev/rec.cnf 失败删除 dev/REC.CFG 失败"}));
        for (const char *name : {"dev/rec.dat", "dev/rec.cnf", "dev/REC.CFG"})
            QVERIFY2(QFileInfo::exists(tree.path(name)), name);
        QCOMPARE(table.rowCount(), 3);
        QVERIFY(rowOf(table, "dev", "rec.dat") >= 0);
    }

    // The stem is what stands before the last dot: rec.2020.dat has the stem rec.2020, so
    // rec.2020.cfg goes with it. Cutting at the first dot would give rec and take the files of the
    // neighbouring recording.
    void deleteTwoDotNameTakesLastSuffixOnly()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        installGate("granted");
        CFileTableWidget table;
        table.selectRow(rowOf(table, "dev", "rec.2020.dat"));
        testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

        table.slotDeleteFile();

        QVERIFY(!QFileInfo::exists(tree.path("dev/rec.2020.dat")));
        QVERIFY(!QFileInfo::exists(tree.path("dev/rec.2020.cfg")));
        for (const char *name : {"dev/rec.dat", "dev/rec.cnf", "dev/REC.CFG", "dev/rec.hdr"})
            QVERIFY2(QFileInfo::exists(tree.path(name)), name);
        QCOMPARE(informationTexts(), QStringList());
        QCOMPARE(table.rowCount(), 2);
        QVERIFY(rowOf(table, "dev", "rec.dat") >= 0);
        QVERIFY(rowOf(table, "dev2", "rec.dat") >= 0);
    }

    // Case twins: a companion in another case goes only where no file has
    // the exact spelling and its stem names no other recording's data file.
    void deleteCaseTwins_data()
    {
        // rec.dat must leave the Rec files to Rec.dat, so only rec.cfg goes with it. No other
        // recording lays claim to SHOT.CFG, so it goes with shot.dat.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("rec") << "rec.dat" << QStringList({"rec.dat", "rec.cfg"});
        QTest::newRow("Rec") << "Rec.dat" << QStringList({"Rec.dat", "Rec.cfg", "Rec.cnf"});
        QTest::newRow("lone companion in another case")
            << "shot.dat" << QStringList({"shot.dat", "SHOT.CFG"});
    }

    // Compares the whole folder listing before and after, so a file removed in excess shows up as
    // well as one left behind. The file system has to keep rec.dat and Rec.dat apart.
    void deleteCaseTwins()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, removed);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeCaseTwins(tree));
        const QStringList before = QDir(tree.path("twins")).entryList(QDir::Files);
        installGate("granted");
        CFileTableWidget table;
        table.selectRow(rowOf(table, "twins", name));
        testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

        table.slotDeleteFile();

        QStringList left = before;
        // removeOne fails for a name that was not there before, so an incomplete fixture cannot
        // pass.
        for (const QString &file : removed)
            QVERIFY(left.removeOne(file));
        QCOMPARE(QDir(tree.path("twins")).entryList(QDir::Files), left);
        QCOMPARE(informationTexts(), QStringList());
    }

    // Both properties stand for the default section size of a header. The width is set by property
    // name and the height by its setter, so both ways in are covered.
    void columnWidthAndRowHeight()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        CFileTableWidget table;
        QCOMPARE(table.tableColumnWidth(), table.horizontalHeader()->defaultSectionSize());
        QCOMPARE(table.tableRowHeight(), table.verticalHeader()->defaultSectionSize());
        QVERIFY(table.setProperty("tableColumnWidth", 77));
        table.setTableRowHeight(40);
        QCOMPARE(table.property("tableColumnWidth").toInt(), 77);
        QCOMPARE(table.horizontalHeader()->defaultSectionSize(), 77);
        QCOMPARE(table.tableRowHeight(), 40);
        QCOMPARE(table.verticalHeader()->defaultSectionSize(), 40);
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a source file
// needs its definition in view there.
OSCIVANE_TEST_MAIN(TestFileTable)
#include "tst_filetable.moc"
