#include "FileTableFixtures.h"

#include "AccessGateControl.h"
#include "CAccessGate.h"
#include "CFileTableWidget.h"
#include "PathKitOverride.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace filetable {

RecordingsTree::RecordingsTree()
{
    valid = dir.isValid() && QDir().mkpath(dir.path() + "/bin/app")
        && QDir().mkpath(dir.path() + "/data/rec") && QDir().mkpath(dir.path() + "/out");
    zld_public::overrideModuleHomeDir((dir.path() + "/bin/app").toStdString());
}

RecordingsTree::~RecordingsTree()
{
    zld_public::overrideModuleHomeDir(std::string());
}

bool RecordingsTree::write(const QString &relative, const QByteArray &bytes) const
{
    return testsupport::writeFile(path(relative), bytes);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList treeSnapshot(const QString &dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(dir);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = root.relativeFilePath(info.filePath());
        if (info.isSymLink())
            entries << relative + "->" + info.symLinkTarget();
        else if (info.isDir())
            entries << relative + '/';
        else
            entries << relative + '=' + QString::fromLatin1(contentOf(info.filePath()));
    }
    entries.sort();
    return entries;
}

int rowOf(const CFileTableWidget &table, const QString &device, const QString &name)
{
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, 1)->text() == device && table.item(row, 3)->text() == name)
            return row;
    return -1;
}

GateScript gateScript;

namespace {

class ScriptedGate : public zld_service::CAccessGate
{
public:
    int queryReady() const override { return gateScript.ready; }
    int queryRight(int scope, const std::string &rightCode, int target) const override
    {
        gateScript.scope = scope;
        gateScript.right = QString::fromStdString(rightCode);
        gateScript.target = target;
        return gateScript.answer;
    }
};

} // namespace

void installGate(const QString &kind)
{
    gateScript = GateScript();
    gateScript.ready = kind == QLatin1String("notReady") ? 1 : 0;
    gateScript.answer = kind == QLatin1String("denied") ? 1 : 2;
    const bool none = kind == QLatin1String("null");
    zld_service::setAccessGateFactory([none](const std::string &service, bool connect) {
        gateScript.service = QString::fromStdString(service);
        gateScript.connect = connect;
        return none ? boost::shared_ptr<zld_service::CAccessGate>()
                    : boost::shared_ptr<zld_service::CAccessGate>(new ScriptedGate);
    });
}

QStringList informationTexts()
{
    QStringList texts;
    for (const testsupport::SeamCall &call : testsupport::seam().calls)
        if (call.kind == QLatin1String("information")) {
            texts << call.text;
            if (call.title != QStringLiteral("提示"))
                texts << QStringLiteral("<title %1>").arg(call.title);
        }
    return texts;
}

bool writeTwoRecordings(const RecordingsTree &tree)
{
    return tree.write("dev/rec.dat", "D") && tree.write("dev/rec.cnf", "N")
        && tree.write("dev/REC.CFG", "C") && tree.write("dev/rec.hdr", "H")
        && tree.write("dev/rec.aux", "A") && tree.write("dev/rec.2020.dat", "D2")
        && tree.write("dev/rec.2020.cfg", "C2") && tree.write("dev2/rec.dat", "O");
}

bool writeCaseTwins(const RecordingsTree &tree)
{
    return tree.write("twins/rec.dat", "d") && tree.write("twins/rec.cfg", "c")
        && tree.write("twins/Rec.dat", "D") && tree.write("twins/Rec.cfg", "C")
        && tree.write("twins/Rec.cnf", "N") && tree.write("twins/shot.dat", "s")
        && tree.write("twins/SHOT.CFG", "S");
}

void exportInto(const QString &device, const QString &name, const QString &dir)
{
    CFileTableWidget table;
    table.selectRow(rowOf(table, device, name));
    testsupport::seam().paths.enqueue(dir);
    table.slotExport();
}

} // namespace filetable
