#ifndef OSCIVANE_TESTS_TESTSUPPORT_H
#define OSCIVANE_TESTS_TESTSUPPORT_H

#include "CMessageSeam.h"

#include <QApplication>
#include <QBitArray>
#include <QColor>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <functional>

class QPrinter;

namespace testsupport {

// One call that reached the seam.
struct SeamCall
{
    QString kind; // "information", "warning", "question", "directory", "open", "save",
                  // "color", "print", "menu"
    QString title;
    QString text;
    bool stayOnTop = false; // a box without parent asked to stay above every window
};

// A seam that never shows anything: it records every call and answers from
// queues that a test fills beforehand. An empty queue gives the "cancel"
// answer (No / empty path / invalid colour / rejected dialog / no action).
class ScriptedSeam : public CMessageSeam
{
public:
    ScriptedSeam();
    ~ScriptedSeam() override;

    QList<SeamCall> calls;
    QQueue<QMessageBox::StandardButton> questionAnswers;
    QQueue<QString> paths;
    QQueue<QColor> colors;
    // Called with the printer when a print dialog is asked for; returns
    // whether the dialog counts as accepted. Unset: rejected.
    std::function<bool(QPrinter *)> onPrint;
    // Chooses the action of a popup menu by its text; unset or no match: none.
    QQueue<QString> menuChoices;
    // Texts of the actions of the last menu shown (separators left out).
    QStringList lastMenuTexts;
    // Called with the text of every question while it is open, before the
    // answer is taken: what happens on disk while the user decides.
    std::function<void(const QString &text)> onQuestion;

    int count(const QString &kind) const;
    void clear();

    void information(QWidget *parent, const QString &title, const QString &text) override;
    void warning(QWidget *parent, const QString &title, const QString &text) override;
    // Recorded as a "warning" with stayOnTop set.
    void warningOnTop(const QString &title, const QString &text) override;
    // Recorded as an "information" with stayOnTop set.
    void informationOnTop(const QString &title, const QString &text) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QColor color(const QColor &initial, QWidget *parent, const QString &title) override;
    bool printDialog(QPrinter *printer, QWidget *parent) override;
    QAction *popupMenu(QMenu *menu, const QPoint &globalPos) override;

    // The last default button a question was asked with.
    QMessageBox::StandardButton lastQuestionDefault = QMessageBox::NoButton;
    // Starting directory and filter of the last save-file dialog.
    QString lastSaveDir;
    QString lastSaveFilter;
};

// Absolute path of a file below tests/data.
QString dataPath(const QString &name);

// Writes bytes to a file, creating its directory; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);

// Runs work in a forked child process and returns the child's exit code (125
// when work throws), or -1 when it did not exit normally. The child ends
// with _exit: no exit handler or destructor of the test program runs there. For limits (file
// size, address space) that must not reach the test program itself.
int runInChild(const std::function<int()> &work);
// In such a child: writes beyond bytes fail (EFBIG, no signal) from now on.
bool limitFileSize(qint64 bytes);

// The environment of one test program: a fresh temporary working directory,
// so that no settings file of the caller's directory changes the defaults,
// and a scripted seam installed for the whole run. Create it before anything
// touches the settings.
class TestRun
{
public:
    TestRun();
    ~TestRun();
    bool isValid() const;

private:
    QTemporaryDir workDir;
    ScriptedSeam scripted;
    bool valid = false;
};

// The scripted seam of the running TestRun.
ScriptedSeam &seam();

// Permission bits bind every user but root, and CI runs the tests as root.
// As root, runs the current test function (with its current data row) again
// in a child process of this program that drops to uid and gid 65534 first,
// and returns true with passed set to the child's result and output to what
// it printed. Returns false when this process is not root: the caller goes
// on itself. Use it through OSCIVANE_RUN_UNPRIVILEGED.
bool rerunUnprivileged(bool &passed, QString &output);
// Called by the test main before anything else: in a child started by
// rerunUnprivileged, drops to uid and gid 65534. False when that fails.
bool dropPrivilegesIfAsked();

// How the current test function goes on under OSCIVANE_RUN_WITH_OWN_MOUNTS.
enum class OwnMounts {
    Here,    // this process has a mount namespace of its own: go on
    Skipped, // none can be had (not root, or namespaces not allowed): reason says why
    Rerun,   // the function ran in a child with its own namespace: passed and output
};
// Bind mounts of a test must not reach the rest of the machine. As root,
// where mount namespaces are allowed, runs the current test function (with
// its data row) again in a child process of this program that enters a mount
// namespace of its own first, with nothing propagating out of it.
OwnMounts rerunWithOwnMounts(bool &passed, QString &output, QString &reason);
// Called by the test main before anything else: in a child started by
// rerunWithOwnMounts, enters the mount namespace. False when that fails.
bool enterOwnMountsIfAsked();

// A bind mount of source on target for the rest of the scope (only inside
// a mount namespace of the test's own).
class BindMount
{
public:
    BindMount(const QString &source, const QString &target);
    ~BindMount();
    BindMount(const BindMount &) = delete;
    BindMount &operator=(const BindMount &) = delete;
    bool isValid() const { return mounted; }

private:
    QByteArray target;
    bool mounted = false;
};

// "1101" for a bit array.
inline QString bitPattern(const QBitArray &bits)
{
    QString pattern;
    for (int i = 0; i < bits.size(); ++i)
        pattern += bits.testBit(i) ? QLatin1Char('1') : QLatin1Char('0');
    return pattern;
}

// Gives a variable (a setting a test changes) a value for the rest of the
// scope and puts the old value back at its end.
template <class T>
class ValueScope
{
public:
    ValueScope(T &target, const T &value)
        : target(target)
        , previous(target)
    {
        target = value;
    }
    ~ValueScope() { target = previous; }
    ValueScope(const ValueScope &) = delete;
    ValueScope &operator=(const ValueScope &) = delete;

private:
    T &target;
    T previous;
};

// Makes the named codec the locale's for the rest of the scope.
class LocaleCodecScope
{
public:
    explicit LocaleCodecScope(const char *name)
        : previous(QTextCodec::codecForLocale())
    {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
    }
    ~LocaleCodecScope() { QTextCodec::setCodecForLocale(previous); }
    LocaleCodecScope(const LocaleCodecScope &) = delete;
    LocaleCodecScope &operator=(const LocaleCodecScope &) = delete;

private:
    QTextCodec *previous;
};

} // namespace testsupport

// Runs the rest of the test function as an unprivileged user: as root the
// whole function runs in a child process, whose result becomes this one's.
#define OSCIVANE_RUN_UNPRIVILEGED()                                                                \
    do {                                                                                           \
        bool childPassed = false;                                                                  \
        QString childOutput;                                                                       \
        if (testsupport::rerunUnprivileged(childPassed, childOutput)) {                            \
            QVERIFY2(childPassed, qPrintable(childOutput));                                        \
            return;                                                                                \
        }                                                                                          \
    } while (false)

// Runs the rest of the test function in a mount namespace of its own, where
// it may bind-mount folders; skipped with the reason where none can be had.
#define OSCIVANE_RUN_WITH_OWN_MOUNTS()                                                             \
    do {                                                                                           \
        bool childPassed = false;                                                                  \
        QString childOutput;                                                                       \
        QString skipReason;                                                                        \
        switch (testsupport::rerunWithOwnMounts(childPassed, childOutput, skipReason)) {           \
        case testsupport::OwnMounts::Here:                                                         \
            break;                                                                                 \
        case testsupport::OwnMounts::Skipped:                                                      \
            QSKIP(qPrintable(skipReason));                                                         \
        case testsupport::OwnMounts::Rerun:                                                        \
            QVERIFY2(childPassed, qPrintable(childOutput));                                        \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#define OSCIVANE_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (!testsupport::dropPrivilegesIfAsked() || !testsupport::enterOwnMountsIfAsked())        \
            return 3;                                                                              \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()                             \
                                       ? QByteArray("offscreen")                                   \
                                       : qgetenv("QT_QPA_PLATFORM"));                              \
        QApplication app(argc, argv);                                                              \
        testsupport::TestRun run;                                                                  \
        if (!run.isValid())                                                                        \
            return 2;                                                                              \
        TestClass testObject;                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&testObject, argc, argv);                                              \
    }

#endif
