#ifndef OSCIVANE_FOLDERHANDLE_H
#define OSCIVANE_FOLDERHANDLE_H

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

// A file or folder as the file system knows it, whatever path leads there:
// two paths name the same folder exactly when their ids are equal (a link,
// "..", a bind mount or a second mount of the same share do not change it).
struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;

    bool isValid() const { return device != 0 || inode != 0; }
};

inline bool operator==(const FileId &a, const FileId &b)
{
    return a.device == b.device && a.inode == b.inode;
}

inline bool operator!=(const FileId &a, const FileId &b)
{
    return !(a == b);
}

inline uint qHash(const FileId &id, uint seed = 0)
{
    return qHash(qMakePair(id.device, id.inode), seed);
}

// An open folder. Names looked up and files written through it stay in that
// folder even when its path is changed meanwhile (renamed, or replaced by a
// link), so what is checked of it is what is written to.
class FolderHandle
{
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    // The folder that path leads to, links and ".." resolved as the system
    // resolves them; not open when there is none.
    static FolderHandle open(const QString &path);
    // The id of what path leads to (links followed); invalid when nothing.
    static FileId idOfPath(const QString &path);

    bool isOpen() const { return fd >= 0; }
    FileId id() const;

    // The subfolder name (one plain name). viaLink tells whether name is a
    // link that had to be followed. With create, a missing subfolder is
    // made first. Not open when there is none.
    FolderHandle child(const QString &name, bool create, bool &viaLink) const;
    // The folder ".." leads to.
    FolderHandle parent() const;

    // Whether the folder holds an entry name (also a link, dangling or
    // not); id is the entry's own, a link's not followed.
    bool entry(const QString &name, FileId &id) const;

    // Writes a copy of source as name, with the permission bits of source.
    // The copy is written beside under a name of its own and then takes the
    // place of name in one step, so that an existing name (a read-only file
    // or a link) is replaced itself, never written through, and stays as it
    // was when the copy fails.
    bool copyInto(const QString &name, const QString &source) const;

private:
    explicit FolderHandle(int fd)
        : fd(fd)
    {
    }

    int fd = -1;
};

#endif
