#ifndef OSCIVANE_TESTS_FILETABLEFIXTURES_H
#define OSCIVANE_TESTS_FILETABLEFIXTURES_H

// Shared by the tests of the recordings table: a host layout of its own, a
// scripted permission service, the table's messages and small recordings.

#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CFileTableWidget;

namespace filetable {

// A host layout of its own: the module directory bin/app/ and the recordings
// directory data/rec that "../../data/rec" leads to from there, and an
// export directory out beside them.
class RecordingsTree
{
public:
    RecordingsTree();
    ~RecordingsTree();
    RecordingsTree(const RecordingsTree &) = delete;
    RecordingsTree &operator=(const RecordingsTree &) = delete;

    bool isValid() const { return valid; }
    QString root() const { return dir.path() + "/data/rec"; }
    QString path(const QString &relative) const { return root() + '/' + relative; }
    QString outDir() const { return dir.path() + "/out"; }
    QString out(const QString &relative) const { return outDir() + '/' + relative; }
    bool write(const QString &relative, const QByteArray &bytes) const;

private:
    QTemporaryDir dir;
    bool valid = false;
};

// The file's bytes, or "<missing>".
QByteArray contentOf(const QString &path);

// Every entry below dir, links not followed: "relative=bytes" for a file,
// "relative->target" for a link, "relative/" for a folder; sorted.
QStringList treeSnapshot(const QString &dir);

// The row of device and name; -1 when not listed.
int rowOf(const CFileTableWidget &table, const QString &device, const QString &name);

// What the scripted permission service saw and answers.
struct GateScript
{
    int ready = 0;
    int answer = 2;
    QString service;
    bool connect = false;
    int scope = 0;
    QString right;
    int target = 0;
};
extern GateScript gateScript;

// kind: "null" (no service), "notReady" (would grant, but is not ready),
// "denied", "granted".
void installGate(const QString &kind);

// Texts of the information boxes, each followed by "<title ...>" when its
// title is not "提示".
QStringList informationTexts();

// One recording with companions of mixed case, its header and configuration
// document, a second recording whose name shares the first part, and one more
// recording of the same name in another device.
bool writeTwoRecordings(const RecordingsTree &tree);
// Case twins in the device "twins": rec (rec.dat, rec.cfg) and Rec
// (Rec.dat, Rec.cfg, Rec.cnf), and shot.dat with a lone SHOT.CFG.
bool writeCaseTwins(const RecordingsTree &tree);

// Lists the tree as it is now, selects the recording name in device and
// exports it, answering the directory dialog with dir.
void exportInto(const QString &device, const QString &name, const QString &dir);

} // namespace filetable

#endif
