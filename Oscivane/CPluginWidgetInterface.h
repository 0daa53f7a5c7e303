#ifndef OSCIVANE_CPLUGINWIDGETINTERFACE_H
#define OSCIVANE_CPLUGINWIDGETINTERFACE_H

#include <QVector>
#include <QtPlugin>

class QWidget;

// What the host asks of a widget plug-in. The host declares this interface;
// its identifier is what the host's loader looks for in the plug-in metadata.
class CPluginWidgetInterface
{
public:
    virtual ~CPluginWidgetInterface() = default;

    // Makes a new widget under parent. designMode asks for a widget that only
    // builds its form. The widget goes to *widget and to *object, each only
    // when that output is given; false when widget is null. options is for
    // the host's own use and not read.
    virtual bool makeWidget(QWidget *parent, bool designMode, QWidget **widget, void **object,
                            QVector<qint64> options) = 0;
    // Lets the host call into the plug-in; the plug-in decides what it does.
    virtual void hostHook() = 0;
};

#define CPluginWidgetInterface_iid "zld.PluginWidgetInterface/1.0"
Q_DECLARE_INTERFACE(CPluginWidgetInterface, CPluginWidgetInterface_iid)

#endif
