/*
 * Runs exports of recordings from the CFileTableWidget table and checks which files are copied,
 * when the replace question comes and which targets are refused. The tests build a temporary
 * RecordingsTree, queue dialog answers in testsupport::seam() and start the export, mostly through
 * exportInto. Afterwards they compare file contents, the dialogs the seam recorded and the final
 * message. The seam is shared state, so answers have to be queued before the export starts, and
 * leftovers are cleared before the next test.
 */
#include "FileTableFixtures.h"
#include "TestSupport.h"

#include "CFileTableWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace filetable;

namespace {

// Beside dev2's rec.dat its REC.CFG (no rec.cnf), and one more recording
// named rec in dev2/dev with all three files of the exported one.
bool writeSameNamedInDev2(const RecordingsTree &tree)
{
    // None of these contents equals the D, N or C of dev/rec's files, so a file replaced by an
    // exported copy can be told by its bytes. The chain stops at the first write that fails.
    return tree.write("dev2/REC.CFG", "OC") && tree.write("dev2/dev/rec.dat", "P") && tree.write("dev2/dev/rec.cnf", "PN")
        && tree.write("dev2/dev/REC.CFG", "PC");
}

// The message of an export of dev/rec whose three files were all refused.
QString refusedAll(const QString &reason)
{
    // With reason "X" the result is "dev/rec.dat: X\ndev/rec.cnf: X\ndev/REC.CFG: X\n 导出失败": one
    // line for each file, then a single closing text. The order of the names matters, because
    // callers compare the whole message.
    QString text;
    for (const char *name : {"dev/rec.dat", "dev/rec.cnf", "dev/REC.CFG"})
        text += QStringLiteral("%1: %2\n").arg(QLatin1String(name), reason);
    return text + QStringLiteral(" 导出失败");
}

// Exports dev/rec into dir, answering Yes to every question: all three files
// must be refused for reason before any question, and the tree stay as it was.
void verifyExportRefused(const RecordingsTree &tree, const QString &dir, const QString &reason)
{
    // Taken after the caller's last change to the tree and before the export; a later setup step
    // would show up as a difference.
    const QStringList before = treeSnapshot(tree.root());
    // One Yes for each file: an export that did ask would be allowed to go on, and the checks
    // below would catch it.
    for (int i = 0; i < 3; ++i)
        testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

    exportInto("dev", "rec.dat", dir);

    QCOMPARE(testsupport::seam().count("question"), 0);
    QCOMPARE(treeSnapshot(tree.root()), before);
    QCOMPARE(informationTexts(), QStringList({refusedAll(reason)}));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named like another with _data appended
// supplies that test's rows. QFETCH finds a column by its name and type, so a renamed column must
// be renamed in both slots.
class TestFileExport : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test row. Refused exports leave their queued Yes answers unused, and these
    // must not answer a question of the next row.
    void init() { testsupport::seam().clear(); }

    void exportCopiesRecordingFiles_data()
    {
        // Paths in copied and left are relative to the recordings tree. A copy keeps that path
        // below the export folder, so one string serves for both source and copy.
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QStringList>("left");
        // The companions are the .cnf and .cfg files of the same stem, in either case of letters.
        // Other extensions stay behind, and so does rec.2020.cfg, whose stem is rec.2020 and not
        // rec.
        QTest::newRow("mixed case companions")
            << "dev" << "rec.dat" << QStringList({"dev/rec.dat", "dev/rec.cnf", "dev/REC.CFG"})
            << QStringList({"dev/rec.hdr", "dev/rec.aux", "dev/rec.2020.dat", "dev/rec.2020.cfg"});
        // The stem ends at the last dot: rec.2020.dat takes rec.2020.cfg, and rec.cnf is not its
        // companion although it shares the first part of the name.
        QTest::newRow("two dots")
            << "dev" << "rec.2020.dat" << QStringList({"dev/rec.2020.dat", "dev/rec.2020.cfg"})
            << QStringList({"dev/rec.dat", "dev/rec.cnf", "dev/REC.CFG"});
        // Device "." stands for files directly in the tree's root; their copies land in the export
        // folder with no device folder between.
        QTest::newRow("root level") << "." << "top.dat" << QStringList({"top.dat", "top.cfg"})
                                    << QStringList({"dev/rec.dat"});
        QTest::newRow("nested device")
            << "deep/er" << "x.dat" << QStringList({"deep/er/x.dat", "deep/er/x.cfg"})
            << QStringList({"top.dat", "dev/rec.dat"});
        // Rec.cnf matches rec.cnf without regard to case, but its stem is
        // that of the data file Rec.dat: it is Rec's.
        QTest::newRow("case twin rec")
            << "twins" << "rec.dat" << QStringList({"twins/rec.dat", "twins/rec.cfg"})
            << QStringList({"twins/Rec.dat", "twins/Rec.cfg", "twins/Rec.cnf", "twins/shot.dat",
                            "twins/SHOT.CFG"});
        // The mirror of the row above: rec.cfg has the stem of rec.dat, so it is left although it
        // matches Rec.cfg without regard to case.
        QTest::newRow("case twin Rec")
            << "twins" << "Rec.dat"
            << QStringList({"twins/Rec.dat", "twins/Rec.cnf", "twins/Rec.cfg"})
            << QStringList({"twins/rec.dat", "twins/rec.cfg"});
        // The case of the stem decides only between twins. SHOT.CFG still goes with shot.dat, and
        // its copy keeps the upper-case name.
        QTest::newRow("lone companion in another case")
            << "twins" << "shot.dat" << QStringList({"twins/shot.dat", "twins/SHOT.CFG"})
            << QStringList({"twins/rec.dat", "twins/rec.cfg", "twins/Rec.cnf"});
    }

    void exportCopiesRecordingFiles()
    {
        QFETCH(QString, device);
        QFETCH(QString, name);
        QFETCH(QStringList, copied);
        QFETCH(QStringList, left);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        // The twins need a case-sensitive file system; elsewhere rec.dat and Rec.dat would be one
        // file.
        QVERIFY(writeCaseTwins(tree));
        QVERIFY(tree.write("top.dat", "T"));
        QVERIFY(tree.write("top.cfg", "TC"));
        QVERIFY(tree.write("deep/er/x.dat", "X"));
        QVERIFY(tree.write("deep/er/x.cfg", "XC"));

        exportInto(device, name, tree.outDir());

        QCOMPARE(testsupport::seam().calls.first().kind, QStringLiteral("directory"));
        QCOMPARE(testsupport::seam().calls.first().title, QStringLiteral("请选择导出路径"));
        // For an absent file contentOf gives "<missing>", on both sides alike, so a new row may
        // list under copied only files that the setup really writes.
        for (const QString &file : copied)
            QCOMPARE(contentOf(tree.out(file)), contentOf(tree.path(file)));
        for (const QString &file : left)
            QVERIFY2(!QFileInfo::exists(tree.out(file)), qPrintable(file));
        QCOMPARE(testsupport::seam().count("question"), 0);
        QCOMPARE(informationTexts(), QStringList({"导出成功"}));
    }

    void exportIntoMissingFolderMakesIt()
    {
        // Neither new nor deeper exists yet, so the export has to make both, and the device folder
        // dev below them.
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));

        exportInto("dev", "rec.dat", tree.out("new/deeper"));

        // The loop variable is a QString and not a char pointer because "dev/" + name needs a
        // QString operand to join the two.
        for (const QString name : {"rec.dat", "rec.cnf", "REC.CFG"})
            QCOMPARE(contentOf(tree.out("new/deeper/dev/" + name)), contentOf(tree.path("dev/" + name)));
        QCOMPARE(informationTexts(), QStringList({"导出成功"}));
    }

    void exportAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("result");
        // The result is what out/dev/rec.dat holds afterwards: "old" from the copy made
        // beforehand, or "D" from the source.
        QTest::newRow("No keeps it") << int(QMessageBox::No) << QByteArray("old");
        QTest::newRow("Yes replaces it") << int(QMessageBox::Yes) << QByteArray("D");
    }

    void exportAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, result);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        // Only one of the three targets exists, so exactly one question is due.
        QVERIFY(testsupport::writeFile(tree.out("dev/rec.dat"), "old"));
        testsupport::seam().questionAnswers.enqueue(QMessageBox::StandardButton(answer));

        exportInto("dev", "rec.dat", tree.outDir());

        QCOMPARE(testsupport::seam().count("question"), 1);
        // Call 0 is the directory dialog, which makes the question call 1.
        QCOMPARE(testsupport::seam().calls.at(1).text,
                 QStringLiteral("文件已存在: dev/rec.dat,是否替换?"));
        QCOMPARE(contentOf(tree.out("dev/rec.dat")), result);
        // The answer counts for its own file only: after a No to rec.dat the companions are still
        // copied, and the export still ends as a success.
        QCOMPARE(contentOf(tree.out("dev/rec.cnf")), QByteArray("N"));
        QCOMPARE(contentOf(tree.out("dev/REC.CFG")), QByteArray("C"));
        // Hidden files are counted too, so a temporary file left beside the three copies would
        // fail this.
        QCOMPARE(QDir(tree.out("dev")).entryList(QDir::Files | QDir::Hidden).size(), 3);
        QCOMPARE(informationTexts(), QStringList({"导出成功"}));
    }

    void exportWithoutFilesFails()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        CFileTableWidget table;
        // The row is selected while the files still exist and they are removed afterwards, so the
        // export works from a row whose files are gone. Removing them first would leave rowOf no
        // such row to find.
        table.selectRow(rowOf(table, "dev", "rec.dat"));
        for (const char *name : {"dev/rec.dat", "dev/rec.cnf", "dev/REC.CFG"})
            QVERIFY(QFile::remove(tree.path(name)));
        testsupport::seam().paths.enqueue(tree.outDir());

        table.slotExport();

        // Only the data file is named as not found; the absent companions add no lines of their
        // own.
        QCOMPARE(informationTexts(), QStringList({"未找到文件: dev/rec.dat\n 导出失败"}));
        // Not even an empty device folder is left behind.
        QVERIFY(QDir(tree.outDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void exportOntoSourceIsRefused()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        for (int i = 0; i < 3; ++i)
            testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

        // With the tree's root as export folder, dev/rec.dat maps onto itself. Opening such a
        // target for writing would empty the source before it was read.
        exportInto("dev", "rec.dat", tree.root());

        QCOMPARE(testsupport::seam().count("question"), 0);
        QCOMPARE(contentOf(tree.path("dev/rec.dat")), QByteArray("D"));
        QCOMPARE(contentOf(tree.path("dev/rec.cnf")), QByteArray("N"));
        QCOMPARE(contentOf(tree.path("dev/REC.CFG")), QByteArray("C"));
        QCOMPARE(informationTexts(),
                 QStringList({"dev/rec.dat: 目标即源文件\ndev/rec.cnf: 目标即源文件\n"
                              "dev/REC.CFG: 目标即源文件\n 导出失败"}));
    }

    // A link already in the export directory is replaced itself; what it
    // names (here another recording's file) stays as it was.
    void exportReplacesLinkNotItsTarget_data()
    {
        // Relative to the temporary directory, in which out and data/rec lie side by side.
        QTest::addColumn<QString>("linkTarget");
        QTest::addColumn<QByteArray>("targetContent");
        QTest::newRow("link to another recording") << "data/rec/dev2/rec.dat" << QByteArray("O");
        // A copy written through the link would create out/elsewhere.dat; "<missing>" shows that
        // it did not.
        QTest::newRow("dangling link") << "out/elsewhere.dat" << QByteArray("<missing>");
    }

    void exportReplacesLinkNotItsTarget()
    {
        QFETCH(QString, linkTarget);
        QFETCH(QByteArray, targetContent);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        // The folder has to exist before a link can be made in it.
        QVERIFY(QDir().mkpath(tree.out("dev")));
        const QString target = QFileInfo(tree.outDir()).path() + '/' + linkTarget;
        QVERIFY(QFile::link(target, tree.out("dev/rec.dat")));
        testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

        exportInto("dev", "rec.dat", tree.outDir());

        // The dangling link is asked about as well. QFileInfo::exists() follows links and reports
        // false for it, so that test alone would not notice the name is taken.
        QCOMPARE(testsupport::seam().count("question"), 1);
        QCOMPARE(contentOf(target), targetContent);
        QVERIFY(!QFileInfo(tree.out("dev/rec.dat")).isSymLink());
        QCOMPARE(contentOf(tree.out("dev/rec.dat")), QByteArray("D"));
        QCOMPARE(informationTexts(), QStringList({"导出成功"}));
    }

    // A device folder of the export folder that links into the recordings
    // tree is not written through: no file of a recording there is
    // replaced, and none is added to one. A link elsewhere and an export
    // folder chosen inside the tree itself are written as usual.
    void exportThroughLinkedFolder_data()
    {
        QTest::addColumn<QString>("linkTo"); // relative to the temporary directory
        QTest::addColumn<bool>("refused");
        QTest::newRow("device folder linked into the tree") << "data/rec/dev2" << true;
        // The subfolder holds only other.dat, so nothing would be overwritten there; being inside
        // the tree is enough for a refusal.
        QTest::newRow("linked to a subfolder of the tree") << "data/rec/dev2/sub" << true;
        QTest::newRow("linked outside the tree") << "elsewhere" << false;
    }

    void exportThroughLinkedFolder()
    {
        QFETCH(QString, linkTo);
        QFETCH(bool, refused);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        // The neighbour in dev2 has the same stem as the exported recording: a rec.cnf or REC.CFG
        // added there would pass for a companion of dev2/rec.dat.
        QVERIFY(tree.write("dev2/rec.cfg", "O2"));
        QVERIFY(tree.write("dev2/sub/other.dat", "X"));
        const QString linked = QFileInfo(tree.outDir()).path() + '/' + linkTo;
        // Makes the folder for the "elsewhere" row; for the others it already exists, and mkpath
        // then succeeds without change.
        QVERIFY(QDir().mkpath(linked));
        QVERIFY(QFile::link(linked, tree.out("dev")));
        const QStringList before = QDir(linked).entryList(QDir::Files | QDir::Hidden);
        for (int i = 0; i < 3; ++i)
            testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

        exportInto("dev", "rec.dat", tree.outDir());

        if (refused) {
            QCOMPARE(testsupport::seam().count("question"), 0);
            // Names are compared as well as contents, because an added file would leave the
            // contents checked below unchanged.
            QCOMPARE(QDir(linked).entryList(QDir::Files | QDir::Hidden), before);
            QCOMPARE(contentOf(tree.path("dev2/rec.dat")), QByteArray("O"));
            QCOMPARE(contentOf(tree.path("dev2/rec.cfg")), QByteArray("O2"));
            QCOMPARE(informationTexts(),
                     QStringList({"dev/rec.dat: 目标为录波目录中的文件\n"
                                  "dev/rec.cnf: 目标为录波目录中的文件\n"
                                  "dev/REC.CFG: 目标为录波目录中的文件\n 导出失败"}));
        } else {
            for (const QString name : {"rec.dat", "rec.cnf", "REC.CFG"})
                QCOMPARE(contentOf(linked + '/' + name), contentOf(tree.path("dev/" + name)));
            QCOMPARE(informationTexts(), QStringList({"导出成功"}));
        }
        QCOMPARE(contentOf(tree.path("dev/rec.dat")), QByteArray("D"));
    }

    // An export folder inside the recordings tree, chosen as such, gets new
    // copies; the files of the recordings already there stay untouched.
    void exportIntoFolderOfTheTree()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        // Exporting dev/rec.dat into dev2 leads to dev2/dev. Of the three targets there only
        // rec.cnf exists, so it alone is refused and the other two are new files.
        QVERIFY(tree.write("dev2/dev/rec.cnf", "theirs"));
        testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

        exportInto("dev", "rec.dat", tree.path("dev2"));

        QCOMPARE(testsupport::seam().count("question"), 0);
        QCOMPARE(contentOf(tree.path("dev2/dev/rec.dat")), QByteArray("D"));
        QCOMPARE(contentOf(tree.path("dev2/dev/REC.CFG")), QByteArray("C"));
        QCOMPARE(contentOf(tree.path("dev2/dev/rec.cnf")), QByteArray("theirs"));
        // One refused file makes the whole message a failure, although two copies were made; only
        // the refused one is listed.
        QCOMPARE(informationTexts(),
                 QStringList({"dev/rec.cnf: 目标为录波目录中的文件\n 导出失败"}));
    }

    // A folder reachable by a second path that holds no link (a bind mount of
    // a device folder, or of the whole tree) is the same folder: nothing of
    // the tree is replaced or added through it, whatever the answers.
    void exportIntoBoundFolder_data()
    {
        QTest::addColumn<QString>("mountSource"); // relative to the temporary directory
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<QString>("exportDir");
        QTest::addColumn<QString>("reason");
        // out/dev is dev2 itself here, so the target out/dev/rec.dat is the file dev2/rec.dat.
        QTest::newRow("device folder bound to another device")
            << "data/rec/dev2" << "out/dev" << "out" << "目标为录波目录中的文件";
        // The export folder is dev2 seen through the mount, so the targets are dev2/dev/rec.dat
        // and its companions, which writeSameNamedInDev2 puts there.
        QTest::newRow("tree bound, a recording of the same name there")
            << "data/rec" << "out/mirror" << "out/mirror/dev2" << "目标为录波目录中的文件";
        // out/mirror/dev/rec.dat is dev/rec.dat under a second path. Comparing path texts, even
        // with links resolved, would not show that.
        QTest::newRow("tree bound, the source itself")
            << "data/rec" << "out/mirror" << "out/mirror" << "目标即源文件";
    }

    void exportIntoBoundFolder()
    {
        OSCIVANE_RUN_WITH_OWN_MOUNTS();
        QFETCH(QString, mountSource);
        QFETCH(QString, mountPoint);
        QFETCH(QString, exportDir);
        QFETCH(QString, reason);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        QVERIFY(writeSameNamedInDev2(tree));
        const QString base = QFileInfo(tree.outDir()).path() + '/';
        QVERIFY(QDir().mkpath(base + mountPoint));
        // Declared after tree and so destroyed before it: the tree's temporary directory outlives
        // the mount object. Keep this order.
        testsupport::BindMount mount(base + mountSource, base + mountPoint);
        QVERIFY(mount.isValid());
        verifyExportRefused(tree, base + exportDir, reason);
    }

    // What counts is the folder that the export folder's path reaches, not
    // its text: "out/l/.." is not "out" when out/l links into the tree.
    void exportFolderThroughLinkAndDotDot_data()
    {
        QTest::addColumn<QString>("linkTo"); // relative to the temporary directory
        QTest::addColumn<QString>("reason");
        // The link out/l leads to dev2/x, whose parent is dev2, so the export reaches
        // dev2/dev/rec.dat.
        QTest::newRow("parent of a device's subfolder")
            << "data/rec/dev2/x" << "目标为录波目录中的文件";
        // The parent of dev2 is the tree's root, so the targets are the exported files themselves.
        QTest::newRow("parent of a device") << "data/rec/dev2" << "目标即源文件";
    }

    void exportFolderThroughLinkAndDotDot()
    {
        QFETCH(QString, linkTo);
        QFETCH(QString, reason);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        QVERIFY(writeSameNamedInDev2(tree));
        // The row that links to dev2/x needs this folder, since ".." cannot be followed through a
        // dangling link.
        QVERIFY(QDir().mkpath(tree.path("dev2/x")));
        QVERIFY(QFile::link(QFileInfo(tree.outDir()).path() + '/' + linkTo, tree.out("l")));
        // The path is passed with its ".." in place; cleaning it as text would turn it into plain
        // out and lose the case under test.
        verifyExportRefused(tree, tree.out("l/.."), reason);
    }

    // The target folder is checked as it is opened for the write, after the
    // replace question: a device folder that becomes a link into the tree
    // while the question is open is not written through; one that becomes a
    // link elsewhere is written there.
    void exportFolderSwappedDuringQuestion_data()
    {
        QTest::addColumn<QString>("linkTo"); // relative to the temporary directory
        QTest::addColumn<bool>("refused");
        QTest::newRow("into the tree") << "data/rec/dev2" << true;
        QTest::newRow("elsewhere") << "elsewhere" << false;
    }

    void exportFolderSwappedDuringQuestion()
    {
        QFETCH(QString, linkTo);
        QFETCH(bool, refused);
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        // Without a file already at the target there is no question, and the swap below would
        // never run.
        QVERIFY(testsupport::writeFile(tree.out("dev/rec.dat"), "old"));
        const QString linked = QFileInfo(tree.outDir()).path() + '/' + linkTo;
        QVERIFY(QDir().mkpath(linked));
        const QStringList before = treeSnapshot(tree.root());
        bool swapped = false;
        // Runs while the question is open. The old folder has to be renamed first, because the
        // link takes over its name. The lambda refers to locals of this test, so it must not be
        // called after the test returns.
        testsupport::seam().onQuestion = [&](const QString &) {
            swapped = QDir().rename(tree.out("dev"), tree.out("kept"))
                && QFile::link(linked, tree.out("dev"));
        };
        for (int i = 0; i < 3; ++i)
            testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

        exportInto("dev", "rec.dat", tree.outDir());

        QVERIFY(swapped);
        // Only rec.dat existed when the export began. In the "into the tree" row dev2/rec.dat lies
        // at the target after the swap, yet no second question may follow.
        QCOMPARE(testsupport::seam().count("question"), 1);
        // The Yes does not reach the folder that was moved away either: its old copy stays.
        QCOMPARE(contentOf(tree.out("kept/rec.dat")), QByteArray("old"));
        if (refused) {
            QCOMPARE(treeSnapshot(tree.root()), before);
            QCOMPARE(informationTexts(), QStringList({refusedAll("目标为录波目录中的文件")}));
        } else {
            for (const QString name : {"rec.dat", "rec.cnf", "REC.CFG"})
                QCOMPARE(contentOf(linked + '/' + name), contentOf(tree.path("dev/" + name)));
            QCOMPARE(informationTexts(), QStringList({"导出成功"}));
        }
    }

    // Copies keep the source's permissions, so a second export of read-only
    // files finds read-only copies: after Yes they are replaced all the same
    // when their folder allows it, and a folder that does not is reported.
    void exportReplacesReadOnlyCopies_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<QByteArray>("datCopy");
        QTest::addColumn<QByteArray>("cfgCopy");
        QTest::addColumn<QString>("message");
        QTest::newRow("writable folder") << true << QByteArray("D2") << QByteArray("C2")
                                         << "导出成功";
        // The refusal by the file system lists bare file names, without the ": reason" that a
        // refused target gets.
        QTest::newRow("read-only folder") << false << QByteArray("D1") << QByteArray("C1")
                                          << "dev/rec.dat\ndev/rec.cfg\n 导出失败";
    }

    void exportReplacesReadOnlyCopies()
    {
        // The test rests on permission bits, which root is not held back by.
        OSCIVANE_RUN_UNPRIVILEGED();
        QFETCH(bool, folderWritable);
        QFETCH(QByteArray, datCopy);
        QFETCH(QByteArray, cfgCopy);
        QFETCH(QString, message);
        using P = QFileDevice;
        // On Unix, Qt reports the current user's rights in the User flags besides the Owner ones,
        // so both are needed for the equality checks below.
        const P::Permissions readOnly = P::ReadOwner | P::ReadUser | P::ReadGroup | P::ReadOther;
        const P::Permissions writable = readOnly | P::WriteOwner | P::WriteUser;
        // A folder also needs its execute bit, or the files in it cannot be reached.
        const P::Permissions folder = writable | P::ExeOwner | P::ExeUser;
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        // Makes the file writable before writing, since from the second call on it is read-only.
        // The result of that first step is ignored because at the first call there is no file yet.
        const auto writeReadOnly = [&](const QString &relative, const QByteArray &bytes) {
            QFile::setPermissions(tree.path(relative), writable);
            return tree.write(relative, bytes)
                && QFile::setPermissions(tree.path(relative), readOnly);
        };
        QVERIFY(writeReadOnly("dev/rec.dat", "D1") && writeReadOnly("dev/rec.cfg", "C1"));
        exportInto("dev", "rec.dat", tree.outDir());
        QCOMPARE(informationTexts(), QStringList({"导出成功"}));
        QCOMPARE(QFile::permissions(tree.out("dev/rec.dat")), readOnly);
        QVERIFY(!QFileInfo(tree.out("dev/rec.dat")).isWritable());

        // The sources change between the two exports, so D1 or D2 in a copy tells which export
        // wrote it.
        QVERIFY(writeReadOnly("dev/rec.dat", "D2") && writeReadOnly("dev/rec.cfg", "C2"));
        // Without write permission no entry of the folder can be added, renamed or removed, while
        // the execute bits keep its files readable for the checks.
        if (!folderWritable)
            QVERIFY(QFile::setPermissions(tree.out("dev"), readOnly | P::ExeOwner | P::ExeUser));
        // Drops the first export's message, so that the checks below see only the second export.
        testsupport::seam().clear();
        testsupport::seam().questionAnswers << QMessageBox::Yes << QMessageBox::Yes;
        exportInto("dev", "rec.dat", tree.outDir());
        // Restored before the first check: a failing QCOMPARE returns at once and would leave a
        // folder whose files cannot be deleted.
        QFile::setPermissions(tree.out("dev"), folder);

        QCOMPARE(testsupport::seam().count("question"), 2);
        QCOMPARE(contentOf(tree.out("dev/rec.dat")), datCopy);
        QCOMPARE(contentOf(tree.out("dev/rec.cfg")), cfgCopy);
        QCOMPARE(QFile::permissions(tree.out("dev/rec.cfg")), readOnly);
        // entryList sorts by name, hence rec.cfg first. The exact list also shows that no
        // temporary file remains, even in the folder that refused the write.
        QCOMPARE(QDir(tree.out("dev")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"rec.cfg", "rec.dat"}));
        QCOMPARE(informationTexts(), QStringList({message}));
    }

    void exportFailedCopyKeepsExistingFile()
    {
        // Reading this file fails at once, even for root.
        const QString unreadable = QStringLiteral("/proc/self/mem");
        if (!QFileInfo(unreadable).isFile())
            QSKIP("needs /proc/self/mem");
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("dev/rec.dat", "D"));
        // The companion is found as an ordinary file, and the copy fails only when its content is
        // read.
        QVERIFY(QFile::link(unreadable, tree.path("dev/rec.cnf")));
        QVERIFY(testsupport::writeFile(tree.out("dev/rec.cnf"), "old"));
        testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);

        exportInto("dev", "rec.dat", tree.outDir());

        QCOMPARE(testsupport::seam().count("question"), 1);
        QCOMPARE(contentOf(tree.out("dev/rec.cnf")), QByteArray("old"));
        // A failed companion does not undo the data file or stop it from being copied.
        QCOMPARE(contentOf(tree.out("dev/rec.dat")), QByteArray("D"));
        QCOMPARE(QDir(tree.out("dev")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"rec.cnf", "rec.dat"}));
        QCOMPARE(informationTexts(), QStringList({"dev/rec.cnf\n 导出失败"}));
    }

    // A copy that the disk cannot hold leaves the copy already there as it
    // was, and nothing beside it.
    void exportOntoFullDiskKeepsExistingFile()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(tree.write("dev/rec.dat", "D"));
        // Four bytes exceed the limit of 2 set below, while the single byte of rec.dat fits: one
        // copy fails and the other succeeds in the same export.
        QVERIFY(tree.write("dev/rec.cnf", "NNNN"));
        QVERIFY(testsupport::writeFile(tree.out("dev/rec.cnf"), "old"));

        // The limit applies to a whole process, so it is set in a child and cannot disturb later
        // tests. The message is checked in there and comes back as a code: 0 as expected, 1
        // another message, 2 the limit could not be set. The files are checked here afterwards.
        const int code = testsupport::runInChild([&] {
            if (!testsupport::limitFileSize(2))
                return 2;
            testsupport::seam().questionAnswers.enqueue(QMessageBox::Yes);
            exportInto("dev", "rec.dat", tree.outDir());
            return informationTexts() == QStringList({"dev/rec.cnf\n 导出失败"}) ? 0 : 1;
        });

        QCOMPARE(code, 0);
        QCOMPARE(contentOf(tree.out("dev/rec.cnf")), QByteArray("old"));
        QCOMPARE(contentOf(tree.out("dev/rec.dat")), QByteArray("D"));
        QCOMPARE(QDir(tree.out("dev")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"rec.cnf", "rec.dat"}));
    }

    void exportWithoutSelectionOrDirectory()
    {
        RecordingsTree tree;
        QVERIFY(tree.isValid());
        QVERIFY(writeTwoRecordings(tree));
        CFileTableWidget table;
        table.slotExport();
        QCOMPARE(informationTexts(), QStringList({"请选择一个录波文件"}));
        // The selection is checked first: without one, no directory dialog opens.
        QCOMPARE(testsupport::seam().count("directory"), 0);

        testsupport::seam().clear();
        // No path is queued in the seam for the dialog that follows.
        table.selectRow(0);
        table.slotExport(); // the dialog is cancelled
        QCOMPARE(testsupport::seam().count("directory"), 1);
        // The dialog is the only call, so cancelling ends the export without any message.
        QCOMPARE(testsupport::seam().calls.size(), 1);
        QVERIFY(QDir(tree.outDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
OSCIVANE_TEST_MAIN(TestFileExport)
#include "tst_fileexport.moc"
