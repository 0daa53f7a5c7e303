/*
 * Creates the application before the widget, since Qt allows no widget without one, then runs the
 * event loop.
 */
#include "StandaloneMain.h"

#include "COscivaneWidget.h"

#include <QApplication>

int StandaloneMain(int argc, char *argv[])
{
    QApplication application(argc, argv);
    COscivaneWidget widget(nullptr, false);
    widget.show();
    return application.exec();
}
