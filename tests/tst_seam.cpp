#include "TestSupport.h"

#include <QAction>
#include <QMenu>

// The seam every box and dialog goes through: tests rely on it to script
// answers, so its routing is checked once here.
class TestSeam : public QObject
{
    Q_OBJECT

private slots:
    void routesToInstalledSeam()
    {
        testsupport::ScriptedSeam &scripted = testsupport::seam();
        scripted.clear();
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(&CMessageSeam::current(), static_cast<CMessageSeam *>(&scripted));

        // Yes differs from the default button passed below, so getting it back proves that the
        // queue was used.
        scripted.questionAnswers.enqueue(QMessageBox::Yes);
        QCOMPARE(CMessageSeam::current().question(nullptr, "T", "Q?",
                                                  QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::No),
                 QMessageBox::Yes);
        QCOMPARE(scripted.lastQuestionDefault, QMessageBox::No);
        // An unscripted question is answered No, never blocks.
        QCOMPARE(CMessageSeam::current().question(nullptr, "T", "Q?",
                                                  QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::Yes),
                 QMessageBox::No);
        CMessageSeam::current().warning(nullptr, "Error", "bad");
        QCOMPARE(scripted.count("warning"), 1);
        QCOMPARE(scripted.calls.last().title, QString("Error"));
    }

    // The boxes of the on-top calls: no parent, above every other window.
    void boxOnTop_data()
    {
        QTest::addColumn<int>("icon");
        QTest::newRow("warning") << int(QMessageBox::Warning);
        QTest::newRow("information") << int(QMessageBox::Information);
    }

    void boxOnTop()
    {
        QFETCH(int, icon);
        const auto box = CMessageSeam::boxOnTop(QMessageBox::Icon(icon), "Info", "text");
        QVERIFY(!box->parent());
        QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->windowTitle(), QString("Info"));
        QCOMPARE(box->text(), QString("text"));
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void informationOnTopRoutes()
    {
        testsupport::ScriptedSeam &scripted = testsupport::seam();
        scripted.clear();
        CMessageSeam::current().informationOnTop("Info", "note");
        QCOMPARE(scripted.count("information"), 1);
        QCOMPARE(scripted.calls.last().title, QString("Info"));
        QCOMPARE(scripted.calls.last().text, QString("note"));
        QVERIFY(scripted.calls.last().stayOnTop);
    }

    void menuChoiceByText()
    {
        testsupport::ScriptedSeam &scripted = testsupport::seam();
        scripted.clear();
        QMenu menu;
        QAction *first = menu.addAction("First");
        menu.addSeparator();
        QAction *second = menu.addAction("Second");
        scripted.menuChoices.enqueue("Second");
        QCOMPARE(CMessageSeam::current().popupMenu(&menu, QPoint()), second);
        // The separator adds no entry to the recorded texts.
        QCOMPARE(scripted.lastMenuTexts, QStringList({"First", "Second"}));
        // The one queued choice is used up by now, so this call must not fall back to the first
        // entry.
        QVERIFY(CMessageSeam::current().popupMenu(&menu, QPoint()) != first);
    }

    void installNullRestoresDefault()
    {
        CMessageSeam::install(nullptr);
        QVERIFY(&CMessageSeam::current() != static_cast<CMessageSeam *>(&testsupport::seam()));
        // Puts the scripted seam back, because install() changes what current() returns for all
        // later callers.
        CMessageSeam::install(&testsupport::seam());
    }
};

OSCIVANE_TEST_MAIN(TestSeam)
#include "tst_seam.moc"
