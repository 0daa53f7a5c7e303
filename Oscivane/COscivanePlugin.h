#ifndef OSCIVANE_COSCIVANEPLUGIN_H
#define OSCIVANE_COSCIVANEPLUGIN_H

#include "CPluginWidgetInterface.h"

#include <QObject>

// The plug-in object the host loads: it makes the main widget on request.
class COscivanePlugin : public QObject, public CPluginWidgetInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CPluginWidgetInterface_iid FILE "COscivanePlugin.json")
    Q_INTERFACES(CPluginWidgetInterface)

public:
    COscivanePlugin();
    ~COscivanePlugin() override;

    bool makeWidget(QWidget *parent, bool designMode, QWidget **widget, void **object,
                    QVector<qint64> options) override;
    void hostHook() override;
};

#endif
