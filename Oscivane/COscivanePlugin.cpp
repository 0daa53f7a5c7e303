#include "COscivanePlugin.h"

#include "COscivaneWidget.h"

COscivanePlugin::COscivanePlugin() = default;

COscivanePlugin::~COscivanePlugin() = default;

bool COscivanePlugin::makeWidget(QWidget *parent, bool designMode, QWidget **widget,
                                 void **object, QVector<qint64>)
{
    // Without a place for the widget the host could never own it.
    if (!widget)
        return false;
    COscivaneWidget *made = new COscivaneWidget(parent, designMode);
    *widget = made;
    if (object)
        *object = made;
    return true;
}

void COscivanePlugin::hostHook()
{
}
