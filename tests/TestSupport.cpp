/*
 * Stands in for a user at the message seam and gives tests controlled process environments.
 * ScriptedSeam logs each dialog request and answers it from what the test queued beforehand;
 * TestRun installs it and sets a temporary working directory for as long as it lives. The rerun
 * functions start this same program again for the current test function, with a marker in the
 * environment that the child's main reads before it creates the application. That marker makes the
 * child drop root or enter a private mount namespace, and the child's exit status becomes the
 * test's result.
 */
#include "TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>

#include <cstdio>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
// Not owned: points at the ScriptedSeam inside the live TestRun, and is null outside its lifetime.
ScriptedSeam *activeSeam = nullptr;

// The parent sets these to "1" in the child's environment; any other value, or none, leaves the
// process as it is.
const char unprivilegedVariable[] = "OSCIVANE_TEST_UNPRIVILEGED";
const char ownMountsVariable[] = "OSCIVANE_TEST_OWN_MOUNTS";
const id_t unprivilegedId = 65534;
const int childTimeoutMs = 300000;

// A namespace of its own whose mounts are all private, so that neither
// the mounts made in it nor their removal reach the rest of the machine.
bool enterOwnMountNamespace()
{
    // The order matters: making the mounts private before unshare would change propagation for the
    // whole machine. MS_REC extends the change from "/" to every mount below it.
    return ::unshare(CLONE_NEWNS) == 0
        && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs the current test function (with its current data row) again in a
// child process of this program with the given environment; passed is the
// child's result, output what it printed after a line naming the kind of run.
void rerunCurrentTest(const QProcessEnvironment &environment, const QString &kind, bool &passed,
                      QString &output)
{
    // Builds Qt Test's command-line selector, "function" or "function:row", so the child runs just
    // this case.
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    const char *tag = QTest::currentDataTag();
    if (tag && *tag)
        test += QLatin1Char(':') + QString::fromLocal8Bit(tag);
    QProcess child;
    child.setProcessEnvironment(environment);
    // The parent's current directory is normally TestRun's temporary one, which only its owner may
    // enter; "/" is open to a child that has dropped root.
    child.setWorkingDirectory(QStringLiteral("/"));
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {test});
    const bool finished = child.waitForFinished(childTimeoutMs);
    // Covers a timeout and a failed start alike; either way passed ends up false. The second wait
    // collects a killed child before its output is read.
    if (!finished)
        child.kill();
    child.waitForFinished();
    // The exit code counts only after a normal exit. Zero means no failed test, since the test
    // main returns 2 or 3 when its set-up fails.
    passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    output = QStringLiteral("%1 run of %2:\n").arg(kind, test)
        + QString::fromLocal8Bit(child.readAll());
}
}

ScriptedSeam::ScriptedSeam() = default;
ScriptedSeam::~ScriptedSeam() = default;

// Boxes asked to stay on top count under the same kind, so one warning and one warningOnTop give
// count("warning") == 2.
int ScriptedSeam::count(const QString &kind) const
{
    int n = 0;
    for (const SeamCall &call : calls)
        n += call.kind == kind ? 1 : 0;
    return n;
}

// Drops unused answers and hooks as well as the log, so nothing queued for one test answers a
// dialog of the next.
void ScriptedSeam::clear()
{
    calls.clear();
    questionAnswers.clear();
    paths.clear();
    colors.clear();
    onPrint = nullptr;
    menuChoices.clear();
    lastMenuTexts.clear();
    lastQuestionDefault = QMessageBox::NoButton;
    lastSaveDir.clear();
    lastSaveFilter.clear();
    onQuestion = nullptr;
}

void ScriptedSeam::information(QWidget *, const QString &title, const QString &text)
{
    calls.append({QStringLiteral("information"), title, text});
}

void ScriptedSeam::warning(QWidget *, const QString &title, const QString &text)
{
    calls.append({QStringLiteral("warning"), title, text});
}

void ScriptedSeam::warningOnTop(const QString &title, const QString &text)
{
    calls.append({QStringLiteral("warning"), title, text, true});
}

void ScriptedSeam::informationOnTop(const QString &title, const QString &text)
{
    calls.append({QStringLiteral("information"), title, text, true});
}

QMessageBox::StandardButton ScriptedSeam::question(QWidget *, const QString &title,
                                                   const QString &text,
                                                   QMessageBox::StandardButtons,
                                                   QMessageBox::StandardButton defaultButton)
{
    calls.append({QStringLiteral("question"), title, text});
    lastQuestionDefault = defaultButton;
    // Runs before the queue is looked at, so the hook may itself queue the answer to this very
    // question.
    if (onQuestion)
        onQuestion(text);
    return questionAnswers.isEmpty() ? QMessageBox::No : questionAnswers.dequeue();
}

QString ScriptedSeam::existingDirectory(QWidget *, const QString &caption, const QString &)
{
    calls.append({QStringLiteral("directory"), caption, QString()});
    // The directory, open and save dialogs share this one queue, so paths must be queued in the
    // order the dialogs will appear.
    return paths.isEmpty() ? QString() : paths.dequeue();
}

QString ScriptedSeam::openFileName(QWidget *, const QString &caption, const QString &,
                                   const QString &)
{
    calls.append({QStringLiteral("open"), caption, QString()});
    return paths.isEmpty() ? QString() : paths.dequeue();
}

QString ScriptedSeam::saveFileName(QWidget *, const QString &caption, const QString &dir,
                                   const QString &filter)
{
    calls.append({QStringLiteral("save"), caption, QString()});
    lastSaveDir = dir;
    lastSaveFilter = filter;
    return paths.isEmpty() ? QString() : paths.dequeue();
}

QColor ScriptedSeam::color(const QColor &, QWidget *, const QString &title)
{
    calls.append({QStringLiteral("color"), title, QString()});
    return colors.isEmpty() ? QColor() : colors.dequeue();
}

bool ScriptedSeam::printDialog(QPrinter *printer, QWidget *)
{
    calls.append({QStringLiteral("print"), QString(), QString()});
    return onPrint ? onPrint(printer) : false;
}

QAction *ScriptedSeam::popupMenu(QMenu *menu, const QPoint &)
{
    calls.append({QStringLiteral("menu"), menu ? menu->title() : QString(), QString()});
    // Cleared ahead of the null check, so a null menu doesn't leave the previous menu's texts
    // behind.
    lastMenuTexts.clear();
    if (!menu)
        return nullptr;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions)
        if (!action->isSeparator())
            lastMenuTexts.append(action->text());
    if (menuChoices.isEmpty())
        return nullptr;
    // The choice is used up even if no action matches. The text must match exactly, including any
    // "&" mnemonic, and the first match wins.
    const QString wanted = menuChoices.dequeue();
    for (QAction *action : actions)
        if (!action->isSeparator() && action->text() == wanted)
            return action;
    return nullptr;
}

QString dataPath(const QString &name)
{
    return QStringLiteral(OSCIVANE_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The result can go unchecked: if the directory is missing, the open below fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

int runInChild(const std::function<int()> &work)
{
    // Empties the stdio buffers first; otherwise the child would inherit pending output and print
    // it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Nothing may leave the child but its exit code: an exception would
        // reach the test runner of the copied process.
        int code = 125;
        try {
            code = work();
        } catch (...) {
        }
        // _exit doesn't flush stdio, so what work printed has to be written out here.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only other errors give up.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal gives -1. Only the low eight bits of work's result survive, so 256
    // would come back as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool limitFileSize(qint64 bytes)
{
    // By default this signal kills the process at the limit; ignored, it lets the write fail with
    // EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    // Lowers only the soft limit and keeps the hard one as read.
    limit.rlim_cur = rlim_t(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScriptedSeam &seam()
{
    Q_ASSERT(activeSeam);
    return *activeSeam;
}

TestRun::TestRun()
{
    valid = workDir.isValid() && QDir::setCurrent(workDir.path());
    activeSeam = &scripted;
    CMessageSeam::install(&scripted);
}

TestRun::~TestRun()
{
    // Runs before the members are destroyed, so the seam is uninstalled while scripted still
    // exists.
    CMessageSeam::install(nullptr);
    activeSeam = nullptr;
}

bool TestRun::isValid() const
{
    return valid;
}

bool dropPrivilegesIfAsked()
{
    if (qgetenv(unprivilegedVariable) != "1" || ::geteuid() != 0)
        return true;
    // Groups and gid must go before the uid, because once setuid has given up root the other two
    // calls would be refused.
    if (::setgroups(0, nullptr) != 0 || ::setgid(unprivilegedId) != 0
        || ::setuid(unprivilegedId) != 0) {
        std::fprintf(stderr, "cannot drop to uid and gid %u\n", unsigned(unprivilegedId));
        return false;
    }
    // Changed ids make the process undumpable, and the leak checker could
    // then not stop its threads at exit.
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    return true;
}

bool rerunUnprivileged(bool &passed, QString &output)
{
    // Also ends the recursion: the child has dropped root by now, gets false here and runs the
    // test body itself.
    if (::geteuid() != 0)
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(unprivilegedVariable), QStringLiteral("1"));
    // Places the unprivileged user can reach.
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    // The inherited runtime directory belongs to the calling user, not to the unprivileged one.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    rerunCurrentTest(environment, QStringLiteral("unprivileged"), passed, output);
    return true;
}

bool enterOwnMountsIfAsked()
{
    if (qgetenv(ownMountsVariable) != "1")
        return true;
    if (!enterOwnMountNamespace()) {
        std::perror("cannot enter a mount namespace of its own");
        return false;
    }
    return true;
}

OwnMounts rerunWithOwnMounts(bool &passed, QString &output, QString &reason)
{
    // This child is still root, so the marker, not the uid, has to stop it from starting yet
    // another run.
    if (qgetenv(ownMountsVariable) == "1")
        return OwnMounts::Here;
    if (::geteuid() != 0) {
        reason = QStringLiteral("bind mounts need root");
        return OwnMounts::Skipped;
    }
    // Tries the namespace in a throwaway child, leaving this process's own mounts untouched
    // whatever the outcome.
    if (runInChild([] { return enterOwnMountNamespace() ? 0 : 1; }) != 0) {
        reason = QStringLiteral("mount namespaces are not allowed here");
        return OwnMounts::Skipped;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ownMountsVariable), QStringLiteral("1"));
    rerunCurrentTest(environment, QStringLiteral("own mount namespace"), passed, output);
    return OwnMounts::Rerun;
}

BindMount::BindMount(const QString &source, const QString &target)
    : target(QFile::encodeName(target))
{
    // The parameter hides the member of the same name, hence this->target, the encoded copy the
    // destructor needs later.
    mounted = ::mount(QFile::encodeName(source).constData(), this->target.constData(), nullptr,
                      MS_BIND, nullptr)
        == 0;
}

BindMount::~BindMount()
{
    // Without the check, a failed bind could detach some other mount at that path. MNT_DETACH lets
    // the unmount succeed while files there are still open.
    if (mounted)
        ::umount2(target.constData(), MNT_DETACH);
}

} // namespace testsupport
