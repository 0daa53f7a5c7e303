// A small host for the widget plug-in: it finds the plug-in by its interface
// identifier, asks it for the widget and shows that in a window, as the real
// host does. Without a display it renders offscreen and writes a screenshot.
#include "CPluginWidgetInterface.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QMainWindow>
#include <QPixmap>
#include <QPluginLoader>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Time for the widget to lay itself out before the screenshot.
const int settleMsecs = 300;
// A modal box still open after this long (a failed open) is closed, so that
// an unattended run never waits for a click.
const int modalTimeoutMsecs = 3000;

// An empty recording means that nothing is opened. An empty screenshot means an interactive run
// that lasts until the window is closed.
struct Options
{
    QString pluginDir;
    QString recording;
    QString screenshot;
    bool printVisible = false;
    bool designMode = false;
};

// A variable that is set but empty counts as no display.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void printError(const QString &text)
{
    std::fprintf(stderr, "oscivane_demo: %s\n", text.toLocal8Bit().constData());
}

// Needs the application object for the arguments. process() ends the program itself on --help or
// an unknown option, so a return from here means that the command line parsed.
Options parseOptions(const QApplication &application, bool headless)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loads the Oscivane widget plug-in and shows its widget."));
    parser.addHelpOption();
    const QCommandLineOption open({"o", "open"}, "Opens a recording file.", "file");
    const QCommandLineOption print({"p", "print-visible"}, "Shows the print button.");
    const QCommandLineOption design({"d", "design"}, "Asks for the widget in design mode.");
    const QCommandLineOption shot({"s", "screenshot"},
                                  "Writes a screenshot of the window to a PNG file and exits.",
                                  "png");
    const QCommandLineOption plugins("plugins", "Directory searched for the plug-in.", "dir");
    parser.addOptions({open, print, design, shot, plugins});
    parser.process(application);

    Options options;
    // The default is relative to the executable, not to the current directory, so the demo can be
    // started from anywhere.
    options.pluginDir = parser.isSet(plugins)
        ? parser.value(plugins)
        : QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
    options.recording = parser.value(open);
    options.screenshot = parser.value(shot);
    // Without a display nobody can close the window, so a headless run gets a default file name,
    // which also makes it end after the picture.
    if (options.screenshot.isEmpty() && headless)
        options.screenshot = QStringLiteral("oscivane-demo.png");
    options.printVisible = parser.isSet(print);
    options.designMode = parser.isSet(design);
    return options;
}

// The first library in dir whose metadata names the widget interface.
std::unique_ptr<QPluginLoader> findPlugin(const QString &dir)
{
    // Sorting by name makes the choice the same on every run when several libraries match.
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!QLibrary::isLibrary(entry.fileName()))
            continue;
        auto loader = std::make_unique<QPluginLoader>(entry.absoluteFilePath());
        // The metadata can be read without loading the library, so no code of libraries with
        // another interface runs during the search.
        if (loader->metaData().value(QStringLiteral("IID")).toString()
            == QLatin1String(CPluginWidgetInterface_iid))
            return loader;
    }
    return nullptr;
}

bool openRecording(QWidget *widget, const QString &file)
{
    bool opened = false;
    // The slot is called by name, so the host needs no header of the widget class. The direct
    // connection runs it inside this call, which the return value in opened requires; a modal box
    // it shows therefore blocks here.
    const bool invoked = QMetaObject::invokeMethod(widget, "openWaveFile", Qt::DirectConnection,
                                                   Q_RETURN_ARG(bool, opened),
                                                   Q_ARG(QString, file));
    if (!invoked)
        printError(QStringLiteral("the widget has no openWaveFile slot"));
    else if (!opened)
        printError(QStringLiteral("could not open %1").arg(file));
    return invoked && opened;
}

bool writeScreenshot(QWidget &window, const QString &path)
{
    // No text cursor or selection in the picture.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    if (!window.grab().save(path, "PNG")) {
        printError(QStringLiteral("could not write %1").arg(path));
        return false;
    }
    std::printf("Screenshot written to %s\n",
                QFileInfo(path).absoluteFilePath().toLocal8Bit().constData());
    return true;
}

// Runs from a timer, which also fires in the event loop of a modal box while openRecording is
// still waiting. Without a box it does nothing.
void closeModalBox()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be worked out before the variable is set below, and that before QApplication is
    // constructed, since the constructor picks the platform. A platform chosen by the user is kept
    // and does not count as headless.
    const bool headless = !hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const Options options = parseOptions(application, headless);

    std::unique_ptr<QPluginLoader> loader = findPlugin(options.pluginDir);
    if (!loader) {
        printError(QStringLiteral("no plug-in with the interface %1 in %2")
                       .arg(QLatin1String(CPluginWidgetInterface_iid), options.pluginDir));
        return 1;
    }
    // instance() loads the library and gives null on failure. The cast passes null on, so the one
    // test below covers a failed load as well as an object without the interface.
    QObject *plugin = loader->instance();
    CPluginWidgetInterface *widgetPlugin = qobject_cast<CPluginWidgetInterface *>(plugin);
    if (!widgetPlugin) {
        printError(QStringLiteral("%1: %2").arg(loader->fileName(), loader->errorString()));
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Oscivane demo host"));
    QWidget *widget = nullptr;
    void *object = nullptr;
    if (!widgetPlugin->makeWidget(&window, options.designMode, &widget, &object, {})
        || !widget) {
        printError(QStringLiteral("the plug-in made no widget"));
        return 1;
    }
    // The window takes ownership of the widget here and deletes it with itself.
    window.setCentralWidget(widget);
    window.resize(widget->size());
    if (options.printVisible)
        QMetaObject::invokeMethod(widget, "setPrintVisible", Q_ARG(bool, true));
    window.show();

    int exitCode = 0;
    // Runs once exec() has started, with the window already shown. QApplication::exit() has an
    // effect only while that loop is running.
    QTimer::singleShot(0, &window, [&]() {
        if (!options.recording.isEmpty()) {
            // Set before the open, because a box shown by the open would keep the next lines from
            // running.
            if (!options.screenshot.isEmpty())
                QTimer::singleShot(modalTimeoutMsecs, &window, closeModalBox);
            if (!openRecording(widget, options.recording))
                exitCode = 1;
        }
        // An interactive run stops here; a failed open is still remembered in exitCode for the end
        // of main.
        if (options.screenshot.isEmpty())
            return;
        // This lambda outlives the enclosing one, but what it refers to belongs to main and lasts
        // until exec() returns. The picture is also taken after a failed open.
        QTimer::singleShot(settleMsecs, &window, [&]() {
            if (!writeScreenshot(window, options.screenshot))
                exitCode = 1;
            QApplication::exit(exitCode);
        });
    });
    const int loopCode = application.exec();
    // A failure noted above wins over the loop's code: closing the window after a failed open
    // gives 0 from the loop and 1 from the program.
    return exitCode ? exitCode : loopCode;
}
