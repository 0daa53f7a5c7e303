/*
 * Wraps one open directory descriptor and does lookups, subfolder creation and file copies
 * relative to it with the *at system calls, so a path is resolved just once, in open or idOfPath.
 * The handle owns its descriptor: moves hand it over and leave -1 behind, and -1 makes the
 * operations on it fail quietly. A copy goes through createScratch, copyBytes and writeAll, and a
 * rename then puts the finished file in place.
 */
#include "FolderHandle.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// The mask drops the set-user-ID, set-group-ID and sticky bits from a copied mode: 04755 becomes
// 0755.
const mode_t permissionBits = 0777;
// Names tried for the copy in progress before giving up: enough to step
// over what failed copies of a crashed process left behind.
const int scratchNames = 1000;

FileId idOf(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

// write may take fewer bytes than asked, so the rest is offered again until size reaches 0. An
// interrupted call is repeated, while a result of 0 counts as failure, as the loop could otherwise
// spin.
bool writeAll(int fd, const char *bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool copyBytes(QFile &from, int to)
{
    char buffer[65536];
    for (;;) {
        const qint64 read = from.read(buffer, sizeof buffer);
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        if (!writeAll(to, buffer, read))
            return false;
    }
}

// A new, empty file in the folder under an unused hidden name beside name.
int createScratch(int folder, const QString &name, QByteArray &scratch)
{
    // For the name a.cfg the tries are .a.cfg.new0, .a.cfg.new1 and so on. O_EXCL refuses a name
    // in use, even a dangling link, with EEXIST, and just that error leads to the next number.
    // Mode 0600 keeps the unfinished data private until copyInto sets the final bits.
    for (int i = 0; i < scratchNames; ++i) {
        scratch = QFile::encodeName(QStringLiteral(".%1.new%2").arg(name).arg(i));
        const int fd = ::openat(folder, scratch.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

FolderHandle::~FolderHandle()
{
    if (fd >= 0)
        ::close(fd);
}

FolderHandle::FolderHandle(FolderHandle &&other) noexcept
    : fd(std::exchange(other.fd, -1))
{
}

FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

FolderHandle FolderHandle::open(const QString &path)
{
    if (path.isEmpty())
        return FolderHandle();
    return FolderHandle(::open(QFile::encodeName(path).constData(), folderFlags));
}

FileId FolderHandle::idOfPath(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return FileId();
    return idOf(info);
}

FileId FolderHandle::id() const
{
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return FileId();
    return idOf(info);
}

FolderHandle FolderHandle::child(const QString &name, bool create, bool &viaLink) const
{
    viaLink = false;
    if (fd < 0)
        return FolderHandle();
    const QByteArray encoded = QFile::encodeName(name);
    // EEXIST is no failure here: the opens below decide whether the existing entry is a folder.
    if (create && ::mkdirat(fd, encoded.constData(), 0777) != 0 && errno != EEXIST)
        return FolderHandle();
    // The first open refuses a link, so success proves a real folder. After a failure the entry
    // itself is examined, and just a link gets a second, following open; viaLink stays true even
    // if that fails.
    const int direct = ::openat(fd, encoded.constData(), folderFlags | O_NOFOLLOW);
    if (direct >= 0)
        return FolderHandle(direct);
    struct stat info;
    if (::fstatat(fd, encoded.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISLNK(info.st_mode))
        return FolderHandle();
    viaLink = true;
    return FolderHandle(::openat(fd, encoded.constData(), folderFlags));
}

FolderHandle FolderHandle::parent() const
{
    // At the root ".." leads to the root itself, so a climb ends where the id stops changing, not
    // at a closed handle.
    return fd < 0 ? FolderHandle() : FolderHandle(::openat(fd, "..", folderFlags));
}

bool FolderHandle::entry(const QString &name, FileId &id) const
{
    struct stat info;
    if (fd < 0
        || ::fstatat(fd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    id = idOf(info);
    return true;
}

bool FolderHandle::copyInto(const QString &name, const QString &source) const
{
    QFile from(source);
    struct stat sourceInfo;
    // The source is opened before the scratch file is made, so an unreadable source leaves nothing
    // behind.
    if (fd < 0 || !from.open(QIODevice::ReadOnly) || ::fstat(from.handle(), &sourceInfo) != 0)
        return false;
    QByteArray scratch;
    const int to = createScratch(fd, name, scratch);
    if (to < 0)
        return false;
    // The data reach the disk before the copy takes the old file's place.
    bool written = copyBytes(from, to) && ::fchmod(to, sourceInfo.st_mode & permissionBits) == 0
        && ::fsync(to) == 0;
    // close stands first so that it runs even after a failed write, and its own error also spoils
    // the copy.
    written = ::close(to) == 0 && written;
    if (written
        && ::renameat(fd, scratch.constData(), fd, QFile::encodeName(name).constData()) == 0)
        return true;
    ::unlinkat(fd, scratch.constData(), 0);
    return false;
}
