/*
 * Tests three services of the host libraries through their public calls: the module directory, the
 * lookup of style sheets in the skin tree, and the gate that answers questions about user rights.
 * They depend on process-wide settings, namely an override of the directory, a rights file and a
 * gate factory. A test changes the setting first and asks afterwards, and cleanup() puts the
 * settings back. The skin lookup follows the overridden directory, so its test can run on a
 * temporary tree.
 */
#include "TestSupport.h"

#include "AccessGateControl.h"
#include "CAccessGate.h"
#include "CPathKit.h"
#include "CSkinCatalog.h"
#include "PathKitOverride.h"

#include <QDir>
#include <QTemporaryDir>

// The stand-ins of the host's libraries: where a plug-in relies on their
// promises (trailing separator, empty path when absent, deny by default).
class TestHostStubs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a check has failed,
    // so no setting reaches the next row. It leaves HOSTBASE_RIGHTS_FILE alone: a test that sets
    // the variable has to unset it itself.
    void cleanup()
    {
        zld_public::overrideModuleHomeDir(std::string());
        zld_service::setRightsFile(std::string());
        zld_service::setAccessGateFactory(nullptr);
    }

    void moduleHomeDirIsExecutableDirWithSeparator()
    {
        const QString home = QString::fromStdString(zld_public::CPathKit::moduleHomeDir());
        QCOMPARE(home, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    }

    void overrideGainsTrailingSeparator_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::newRow("without") << "/opt/host/bin" << "/opt/host/bin/";
        QTest::newRow("with") << "/opt/host/bin/" << "/opt/host/bin/";
    }

    void overrideGainsTrailingSeparator()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        zld_public::overrideModuleHomeDir(given.toStdString());
        QCOMPARE(QString::fromStdString(zld_public::CPathKit::moduleHomeDir()), expected);
        zld_public::overrideModuleHomeDir(std::string());
        QCOMPARE(QString::fromStdString(zld_public::CPathKit::moduleHomeDir()),
                 QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    }

    void locateSkinSheet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("expected"); // relative to the module dir; "" none

        QTest::newRow("present") << "public.qss" << "product" << "light"
                                 << "skin/product/light/public.qss";
        QTest::newRow("absent") << "oscivane.qss" << "product" << "light" << "";
        QTest::newRow("other theme") << "public.qss" << "product" << "dark" << "";
        // The test creates folder.qss as a directory, so a lookup that asked only whether the path
        // exists would fail here.
        QTest::newRow("directory of that name") << "folder.qss" << "product" << "light" << "";
        // Names that would lead out of the skin tree to a file that exists.
        QTest::newRow("file climbs out") << "../../../outside.qss" << "product" << "light" << "";
        // With ".." for both product and theme, bin/skin/../../outside.qss is the outside.qss
        // beside bin, which the test creates; the lookup still has to report nothing.
        QTest::newRow("product climbs out") << "outside.qss" << ".." << ".." << "";
        QTest::newRow("empty theme") << "public.qss" << "product" << "" << "";
    }

    void locateSkinSheet()
    {
        QFETCH(QString, file);
        QFETCH(QString, product);
        QFETCH(QString, theme);
        QFETCH(QString, expected);

        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        const QString module = tree.path() + QStringLiteral("/bin/");
        QVERIFY(testsupport::writeFile(module + "skin/product/light/public.qss", "a{}"));
        QVERIFY(testsupport::writeFile(tree.path() + "/outside.qss", "b{}"));
        QVERIFY(testsupport::writeFile(module + "skin/outside.qss", "c{}"));
        QVERIFY(QDir().mkpath(module + "skin/product/light/folder.qss"));
        zld_public::overrideModuleHomeDir(module.toStdString());

        const QString found = QString::fromStdString(zld_public::CSkinCatalog::locateSkinSheet(
            file.toStdString(), product.toStdString(), theme.toStdString()));
        QCOMPARE(found, expected.isEmpty() ? QString() : QDir::cleanPath(module + expected));
    }

    void rightsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        // 2 means the right is granted; a right the file does not grant is answered with 1.
        QTest::addColumn<int>("answer");

        QTest::newRow("named") << QByteArray("FUNC_VIEW\nFUNC_NOM_OM\n") << 2;
        QTest::newRow("no final line feed") << QByteArray("FUNC_NOM_OM") << 2;
        QTest::newRow("CRLF") << QByteArray("FUNC_VIEW\r\nFUNC_NOM_OM\r\n") << 2;
        QTest::newRow("blanks around") << QByteArray("  \tFUNC_NOM_OM  \n") << 2;
        QTest::newRow("other rights") << QByteArray("FUNC_VIEW\n") << 1;
        // A right counts only if the whole line matches, blanks at its ends aside: a longer code
        // that starts with the name grants nothing.
        QTest::newRow("longer code") << QByteArray("FUNC_NOM_OM_X\n") << 1;
        QTest::newRow("other case") << QByteArray("func_nom_om\n") << 1;
        QTest::newRow("comment") << QByteArray("# FUNC_NOM_OM\n") << 1;
        QTest::newRow("empty") << QByteArray() << 1;
    }

    void rightsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, answer);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.path() + QStringLiteral("/user.rights");
        QVERIFY(testsupport::writeFile(path, content));
        zld_service::setRightsFile(path.toStdString());

        const boost::shared_ptr<zld_service::CAccessGate> gate =
            zld_service::acquireAccessGate("base", true);
        QVERIFY(gate);
        QCOMPARE(gate->queryReady(), 0);
        QCOMPARE(gate->queryRight(4, "FUNC_NOM_OM", -1), answer);
    }

    void unconfiguredGateDeniesEverything()
    {
        // A variable inherited from the shell would configure the gate and spoil the test.
        qunsetenv("HOSTBASE_RIGHTS_FILE");
        const boost::shared_ptr<zld_service::CAccessGate> gate =
            zld_service::acquireAccessGate("base", true);
        QVERIFY(gate);
        QCOMPARE(gate->queryReady(), 0);
        QVERIFY(gate->queryRight(4, "FUNC_NOM_OM", -1) != 2);
        QVERIFY(gate->queryRight(4, "", -1) != 2);
    }

    void unreadableRightsFileLeavesGateNotReady()
    {
        zld_service::setRightsFile("/nonexistent/dir/user.rights");
        const boost::shared_ptr<zld_service::CAccessGate> gate =
            zld_service::acquireAccessGate("base", true);
        QVERIFY(gate);
        // A configured file that cannot be read differs from no file at all: queryReady() is
        // non-zero here but 0 for the unconfigured gate. Both refuse the right.
        QVERIFY(gate->queryReady() != 0);
        QVERIFY(gate->queryRight(4, "FUNC_NOM_OM", -1) != 2);
    }

    void rightsFileFromEnvironment()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.path() + QStringLiteral("/env.rights");
        QVERIFY(testsupport::writeFile(path, "FUNC_NOM_OM\n"));
        qputenv("HOSTBASE_RIGHTS_FILE", path.toLocal8Bit());
        const boost::shared_ptr<zld_service::CAccessGate> gate =
            zld_service::acquireAccessGate("base", true);
        // Unset before the checks, which return from the function when they fail, so a failure
        // cannot leak the variable into later tests. The right is asked for afterwards, so the
        // gate must have taken up the path when it was acquired.
        qunsetenv("HOSTBASE_RIGHTS_FILE");
        QVERIFY(gate);
        QCOMPARE(gate->queryRight(4, "FUNC_NOM_OM", -1), 2);
    }

    void installedFactoryAnswersAndResets()
    {
        std::string askedService;
        bool askedConnect = false;
        // The lambda refers to locals of this test, so it must not be called after the function
        // returns; the reset below, or cleanup() after a failed check, removes it.
        zld_service::setAccessGateFactory([&](const std::string &service, bool connect) {
            askedService = service;
            askedConnect = connect;
            return boost::shared_ptr<zld_service::CAccessGate>();
        });
        // A null gate from the factory reaches the caller as it is; the built-in gate does not
        // step in.
        QVERIFY(!zld_service::acquireAccessGate("base", true));
        QCOMPARE(QString::fromStdString(askedService), QStringLiteral("base"));
        QVERIFY(askedConnect);

        zld_service::setAccessGateFactory(nullptr);
        QVERIFY(zld_service::acquireAccessGate("base", true));
    }
};

OSCIVANE_TEST_MAIN(TestHostStubs)
#include "tst_hoststubs.moc"
