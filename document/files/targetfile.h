#pragma once
// How every writer puts a file the user named on disk: whole or not at all,
// where it was and whose it was. Free of Qt: the converter's conversions
// compile it too.

#include <string>
#include <vector>

#include <sys/stat.h>

// Writes bytes to path through a temporary file in the same folder, renamed
// over the target only after every write and the close succeeded. On failure
// the temporary file is removed, an older file at path keeps its bytes, and
// the reason is returned in reason (when given).
// Refused before anything is written: what targetProblem names.
// A symbolic link is written at its target and stays a link. The new file
// gets the older file's owner, group, mode and access ACL; where this user
// may not give it the owner or group (another user's file it may write
// through its group or an ACL entry), it keeps what it can, the ACL is
// carried over so that nobody gains or loses a right (keepAccess,
// accesslist.h), and its path is listed by takeOwnerChanges. A file that did
// not exist gets the mode open(2) gives (the umask, a default ACL).
// The temporary file has no name where the file system allows it, so a
// killed write leaves nothing. Elsewhere it is ".<name>.tervanelo-XXXXXX",
// or, where that name would be too long for the folder,
// ".<head>~<hash><extension>.tervanelo-XXXXXX" (the head of the name cut at a
// character boundary, 8 hex digits of a hash of the whole name, its
// extension kept). It is locked (flock) from its creation to the rename;
// such files of the same target that no running write holds and that were
// last changed more than a minute ago are what killed writes left: they are
// removed first. On a disk without locks (the lock on the fresh temporary
// fails) the write goes on unlocked, and nothing is removed there: the
// leftovers of killed writes stay.
bool writeWholeFile(const std::string& path, const std::string& bytes,
                    std::string* reason = nullptr);

// The same with the bytes of the file at source, read as they are copied
// (a file too large to hold in memory, such as a project packed elsewhere).
// A source that cannot be read fails the write with "cannot read <source>".
bool copyWholeFile(const std::string& source, const std::string& path,
                   std::string* reason = nullptr);

// Removes what killed writes of path left beside it, as writeWholeFile does
// before it writes: the marked temporaries that no running write holds and
// that were last changed more than a minute ago (a temporary whose shortened
// name another name shares is garbage of that name too). No other file is
// touched.
void removeKilledWrites(const std::string& path);
// The same for every target in folder whose name ends with suffix.
void removeKilledWritesIn(const std::string& folder, const std::string& suffix);

// The checks writeWholeFile makes before it writes, for writers that must
// refuse before they start long work. Returns an empty string when path can
// be written, else the reason: no name; a target that exists and is not a
// regular file after resolving links (a device or a FIFO would otherwise be
// replaced); a missing folder; an older file this user could not write in
// place ("cannot write <path>: Permission denied" for a file marked
// read-only or another user's file, as a direct write would say); a name
// longer than the folder takes ("cannot write <path>: File name too long").
std::string targetProblem(const std::string& path);

// The path of a file kept beside path under its name + suffix (a lock file),
// with the name shortened as the writer's temporaries' are where the folder
// takes no name that long.
std::string besidePath(const std::string& path, const std::string& suffix);

// The file a write of path replaces: the target of a symbolic link, with
// every link resolved (the link itself stays), or path itself. Empty, with
// the reason, for a link that leads nowhere.
std::string writtenPath(const std::string& path, std::string* reason = nullptr);

// Gives the file open on fd, which is to replace the file older was read
// from, that file's owner, group and mode, as far as this user may: first the
// owner and group, then the mode (a change of owner may clear the set-id
// bits). A set-id bit whose owner or group could not be kept is dropped.
// *changed tells whether the owner or the group could not be kept. Returns
// 0, or the errno of setting the mode.
int keepOwnerAndMode(int fd, const struct stat& older, bool* changed);

// A file a write gave to this user because its owner or group could not be
// kept.
struct OwnerChange {
    std::string path;
    // Its owner can no longer read or write it as before: the disk takes no
    // ACL to keep the owner's rights by.
    bool ownerLockedOut = false;
    bool operator==(const OwnerChange& other) const
    {
        return path == other.path && ownerLockedOut == other.ownerLockedOut;
    }
};
// Remembers that the file at path, written just now, could not keep its
// owner or group: the command that wrote it shows it to the user.
void noteOwnerChange(const std::string& path, bool ownerLockedOut = false);
// The files writes gave to this user since the last call, oldest first;
// the list starts empty again. Safe from any thread.
std::vector<OwnerChange> takeOwnerChanges();

// True when both paths name one existing file, after resolving links.
bool sameFile(const std::string& a, const std::string& b);

// Whether a new file can be made in folder, found by making one there and
// removing it, as writeWholeFile makes its temporary: permission bits miss
// ACLs, read-only mounts and full inode tables. For exports that render for
// seconds before they write. Empty when it can, else the reason. A disk
// without locks is no problem: the writer goes on without them.
std::string folderProblem(const std::string& folder);

// The flock(2) the writer and the sweep of leftovers lock through. Tests
// replace it to stand for a disk without locks; null puts flock back.
using LockCall = int (*)(int fd, int operation);
void setLockCall(LockCall call);
