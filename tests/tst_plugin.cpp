/*
 * Loads the built plug-in library at run time and checks its metadata, its instance handling, its
 * casts and the widgets it makes. A plug-in loader and a plain library handle open the same file:
 * the first supplies metadata and the root object, the second the exported functions by name. The
 * set-up must succeed first, because the test slots call the function pointer it resolves. The
 * root object is shared between slots, so a slot may delete it only if the next call can create
 * another.
 */
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "COscivaneWidget.h"
#include "CPluginWidgetInterface.h"
#include "PathKitOverride.h"

#include <QDir>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

// The plug-in as the host sees it: the built library, loaded at run time.
namespace {

using InstanceFunction = QObject *(*)();

// The widgets of the plug-in come from its own copy of the core library,
// built from the same sources: the layout of the class is the same.
COscivaneWidget *asMainWidget(QWidget *widget)
{
    // The cast checks nothing at run time, so pass only widgets that makeWidget returned. A
    // qobject_cast compares meta-objects, and the plug-in's copy of the class may have a different
    // one.
    return static_cast<COscivaneWidget *>(widget);
}

} // namespace

class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(moduleDir.isValid());
        // The recordings table of every widget scans below here: nothing.
        zld_public::overrideModuleHomeDir(moduleDir.path().toStdString());
        loader.setFileName(QStringLiteral(OSCIVANE_PLUGIN_FILE));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        library.setFileName(QStringLiteral(OSCIVANE_PLUGIN_FILE));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        instanceFunction = reinterpret_cast<InstanceFunction>(library.resolve("qt_plugin_instance"));
        QVERIFY(instanceFunction);
    }

    void cleanupTestCase()
    {
        // instance() creates a root object if none is left, so this works whether or not a slot
        // deleted the last one.
        delete loader.instance();
        zld_public::overrideModuleHomeDir(std::string());
    }

    void init() { testsupport::seam().clear(); }

    void metadata()
    {
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value("IID").toString(), QString("zld.PluginWidgetInterface/1.0"));
        QCOMPARE(meta.value("className").toString(), QString("COscivanePlugin"));
        // Qt's moc leaves an empty "MetaData" object out of the block; the
        // host reads it as the empty object either way.
        const QJsonValue ownData = meta.value("MetaData");
        QVERIFY(ownData.isUndefined() || ownData.isObject());
        QVERIFY(ownData.toObject().isEmpty());
        QStringList keys = meta.keys();
        // Dropping the optional key gives one expected list for both forms of the block;
        // QJsonObject returns its keys sorted.
        keys.removeAll("MetaData");
        QCOMPARE(keys, QStringList({"IID", "archreq", "className", "debug", "version"}));
        QVERIFY(library.resolve("qt_plugin_query_metadata"));
    }

    void singleInstance()
    {
        QPointer<QObject> first = instanceFunction();
        QVERIFY(first);
        QCOMPARE(instanceFunction(), first.data());
        QCOMPARE(loader.instance(), first.data());
        QVERIFY(!first->parent());
        QCOMPARE(QString(first->metaObject()->className()), QString("COscivanePlugin"));

        // The QPointer turns null on deletion, which proves the old object is gone. The new
        // address is not compared with the old, since the allocator may reuse it.
        delete first.data();
        QVERIFY(first.isNull());
        QPointer<QObject> second = instanceFunction();
        QVERIFY(second);
        QCOMPARE(QString(second->metaObject()->className()), QString("COscivanePlugin"));
        QCOMPARE(instanceFunction(), second.data());
    }

    void castByName()
    {
        QObject *plugin = instanceFunction();
        QVERIFY(plugin);
        // The interface is a base beside QObject, so its address may differ from the plug-in
        // object's. The results are therefore compared with each other, not with the object.
        void *byIdentifier = plugin->qt_metacast("zld.PluginWidgetInterface/1.0");
        void *byClassName = plugin->qt_metacast("CPluginWidgetInterface");
        QVERIFY(byIdentifier);
        QCOMPARE(byClassName, byIdentifier);
        QCOMPARE(static_cast<void *>(qobject_cast<CPluginWidgetInterface *>(plugin)),
                 byIdentifier);
        QCOMPARE(plugin->qt_metacast("COscivanePlugin"), static_cast<void *>(plugin));
        QCOMPARE(plugin->qt_metacast("QObject"), static_cast<void *>(plugin));
        QVERIFY(!plugin->qt_metacast("zld.OtherInterface/1.0"));
    }

    void makeWidgetModes_data()
    {
        QTest::addColumn<bool>("designMode");
        QTest::newRow("host") << false;
        QTest::newRow("design") << true;
    }

    void makeWidgetModes()
    {
        QFETCH(bool, designMode);
        CPluginWidgetInterface *plugin = qobject_cast<CPluginWidgetInterface *>(instanceFunction());
        QVERIFY(plugin);
        // Owns both widgets made below and deletes them when the slot ends.
        QWidget parent;
        QWidget *widget = nullptr;
        void *object = nullptr;
        QVERIFY(plugin->makeWidget(&parent, designMode, &widget, &object, {1, 2}));
        QVERIFY(widget);
        QCOMPARE(object, static_cast<void *>(widget));
        QCOMPARE(widget->parentWidget(), &parent);
        QCOMPARE(QString(widget->metaObject()->className()), QString("COscivaneWidget"));
        QVERIFY(widget->findChild<QWidget *>("fileTable"));
        // The parent is never shown, so isVisible() would be false in both modes; isHidden() tells
        // an explicitly hidden button apart.
        QPushButton *print = widget->findChild<QPushButton *>("print");
        QVERIFY(print);
        // Only the full widget hides the print button and has a recording.
        QCOMPARE(print->isHidden(), !designMode);
        QCOMPARE(asMainWidget(widget)->recording != nullptr, !designMode);

        QWidget *second = nullptr;
        // The object output is optional: null is accepted here and the call still succeeds.
        QVERIFY(plugin->makeWidget(&parent, designMode, &second, nullptr, {}));
        QVERIFY(second && second != widget);
        if (!designMode)
            QVERIFY(asMainWidget(second)->recording.get()
                    != asMainWidget(widget)->recording.get());
        plugin->hostHook();
    }

    void makeWidgetOutputs()
    {
        CPluginWidgetInterface *plugin = qobject_cast<CPluginWidgetInterface *>(instanceFunction());
        QVERIFY(plugin);
        QWidget parent;
        // A known non-null value, so the check after the refused call shows that the output was
        // left untouched.
        void *object = &parent;
        QVERIFY(!plugin->makeWidget(&parent, false, nullptr, &object, {}));
        QCOMPARE(object, static_cast<void *>(&parent));
        QVERIFY(parent.findChildren<QWidget *>().isEmpty());

        QWidget *widget = nullptr;
        QVERIFY(plugin->makeWidget(nullptr, true, &widget, nullptr, {}));
        QVERIFY(widget);
        QVERIFY(!widget->parentWidget());
        // Made without a parent, so the caller has to delete it.
        delete widget;
    }

private:
    QTemporaryDir moduleDir;
    QPluginLoader loader;
    QLibrary library;
    // Null until initTestCase() resolves it; usable only while the library stays loaded.
    InstanceFunction instanceFunction = nullptr;
};

OSCIVANE_TEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
