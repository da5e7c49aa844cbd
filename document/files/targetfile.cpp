#include "targetfile.h"

#include "accesslist.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

std::string folderOf(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

int writeAll(int fd, const char* data, size_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// ---- Locks ----

std::atomic<LockCall> lockCall{nullptr};

int lockFile(int fd, int operation)
{
    const LockCall call = lockCall.load();
    return call ? call(fd, operation) : ::flock(fd, operation);
}

// ---- Names ----

// The longest name the file system of folder takes.
size_t nameLimit(const std::string& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? size_t(limit) : size_t(NAME_MAX);
}

// 32-bit FNV-1a: the same in every process and build, so that another run
// recognises a shortened name.
std::string hashText(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex(8, '0');
    for (int i = 7; i >= 0; --i, hash >>= 4)
        hex[size_t(i)] = digits[hash & 0xF];
    return hex;
}

// name shortened to at most room bytes: its head, cut at a character
// boundary, "~", the hash of the whole name, and its extension, which the
// sweeps of projects find leftovers by. Empty when even that does not fit.
std::string shortenedName(const std::string& name, size_t room)
{
    constexpr size_t LongestExtension = 32;
    const size_t dot = name.rfind('.');
    std::string extension =
        dot != std::string::npos && dot > 0 && name.size() - dot <= LongestExtension
            ? name.substr(dot)
            : std::string();
    const std::string tail = "~" + hashText(name) + extension;
    if (tail.size() > room)
        return {};
    size_t head = std::min(room - tail.size(), name.size());
    while (head > 0 && (static_cast<unsigned char>(name[head]) & 0xC0) == 0x80)
        --head; // not inside a UTF-8 character
    return name.substr(0, head) + tail;
}

// ---- Temporary files ----

// Our temporaries are named "." + a stem + this mark + six letters or
// digits; the stem is the target's name, or its shortened form where the
// whole name would not fit. Only files with the mark are ever removed as
// leftovers: another program's temporary of a similar shape stays.
const char* const temporaryMark = ".tervanelo-";
constexpr size_t randomLength = 6;
// A running write holds its temporary's lock, except in the moment between
// creating and locking it; a leftover is also older than this.
constexpr time_t leftoverAge = 60; // seconds

size_t temporaryAddition()
{
    return 1 + std::strlen(temporaryMark) + randomLength;
}

// The stems of name's temporaries in folder, in the order a write tries
// them: the name itself where it fits the folder's limit, then its
// shortened form, for a file system that refuses a name pathconf allowed.
std::vector<std::string> temporaryStems(const std::string& folder, const std::string& name)
{
    const size_t limit = nameLimit(folder);
    std::vector<std::string> stems;
    if (name.size() + temporaryAddition() <= limit)
        stems.push_back(name);
    // Shortened for the common limit too where the folder claims more.
    const size_t shortLimit = std::min(limit, size_t(NAME_MAX));
    const size_t room = shortLimit > temporaryAddition() ? shortLimit - temporaryAddition() : 0;
    if (std::string shortened = shortenedName(name, room);
        !shortened.empty() && shortened.size() < name.size())
        stems.push_back(std::move(shortened));
    return stems;
}

std::string temporaryPrefix(const std::string& folder, const std::string& stem)
{
    return (fs::path(folder) / ("." + stem + temporaryMark)).string();
}

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string text;
    for (size_t i = 0; i < randomLength; ++i)
        text += letters[pick(generator)];
    return text;
}

// Calls make with fresh marked names, under each stem of name in turn,
// until it succeeds (the name is returned) or fails for another reason than
// a name already taken or too long (empty, errno set).
template <typename Make>
std::string withFreshName(const std::string& folder, const std::string& name, Make make)
{
    errno = ENAMETOOLONG;
    for (const std::string& stem : temporaryStems(folder, name)) {
        const std::string prefix = temporaryPrefix(folder, stem);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = prefix + randomLetters();
            if (make(candidate))
                return candidate;
            if (errno != EEXIST)
                break;
        }
        if (errno != ENAMETOOLONG)
            return {};
    }
    return {};
}

// The stem of the temporary entry: ".<stem>" + the mark + six letters or
// digits. Empty for any other name.
std::string temporaryStem(const std::string& entry)
{
    const size_t markLength = std::strlen(temporaryMark);
    if (entry.size() < 2 + markLength + randomLength || entry[0] != '.')
        return {};
    const size_t mark = entry.size() - randomLength - markLength;
    if (entry.compare(mark, markLength, temporaryMark) != 0 ||
        !std::all_of(entry.begin() + std::ptrdiff_t(mark + markLength), entry.end(),
                     isLetterOrDigit))
        return {};
    return entry.substr(1, mark - 1);
}

// Removes what killed writes left in folder: marked temporaries whose stem
// isTarget accepts, whose lock no running write holds and that were last
// changed more than a minute ago. The kernel drops a lock when its holder
// dies. Where the disk has no locks nothing is removed.
template <typename IsTarget> void removeLeftovers(const std::string& folder, IsTarget isTarget)
{
    const time_t now = std::time(nullptr);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string stem = temporaryStem(it->path().filename().string());
        if (stem.empty() || !isTarget(stem))
            continue;
        const std::string path = it->path().string();
        struct stat seen {
        };
        if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) ||
            now - seen.st_mtime <= leftoverAge)
            continue;
        // An exclusive lock over NFS needs a descriptor open for writing.
        int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {
        };
        if (::fstat(fd, &held) == 0 && held.st_dev == seen.st_dev && held.st_ino == seen.st_ino &&
            lockFile(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// Removes what killed writes of target (a path with its links resolved) left.
// A shortened stem may be another name's: its leftovers, aged and unlocked,
// are garbage too.
void removeLeftoversOf(const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string name = fs::path(target).filename().string();
    const std::vector<std::string> stems = temporaryStems(folder, name);
    removeLeftovers(folder, [&](const std::string& stem) {
        return stem == name || std::find(stems.begin(), stems.end(), stem) != stems.end();
    });
}

std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// A temporary being written. fd takes the writes; holder, a second
// descriptor of the same open file, holds the lock until the rename, after
// fd has been closed (its close is checked before the rename). name stays
// empty while the file has none. What is left open or named is closed and
// removed when the temporary goes out of scope.
struct Temporary {
    int fd = -1;
    int holder = -1;
    std::string name;

    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.empty())
            ::unlink(name.c_str());
        if (holder >= 0)
            ::close(holder);
    }

    // Closes fd; 0 or the close's errno.
    int closeWriter()
    {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0 ? 0 : errno;
    }
};

// Opens a temporary for the target name in folder, created with mode (the
// umask applies), and locks it. Without a name where the file system allows
// it and /proc can give it one at the end; else under a fresh marked name.
// 0 or an errno.
int openTemporary(Temporary& t, const std::string& folder, const std::string& name, mode_t mode)
{
#ifdef O_TMPFILE
    t.fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (t.fd >= 0 && ::access(descriptorPath(t.fd).c_str(), F_OK) != 0)
        t.closeWriter();
#endif
    if (t.fd < 0) {
        t.name = withFreshName(folder, name, [&](const std::string& candidate) {
            t.fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          mode);
            return t.fd >= 0;
        });
        if (t.fd < 0)
            return errno;
    }
    t.holder = ::fcntl(t.fd, F_DUPFD_CLOEXEC, 0);
    if (t.holder < 0)
        return errno;
    // The lock only keeps the sweep of leftovers off a temporary being
    // written. This one is fresh, and the sweep takes only temporaries
    // unchanged for a minute, so nobody else can hold its lock: when it
    // fails, the disk has no locks (NFS without a lock daemon), and the write
    // goes on without one.
    while (lockFile(t.holder, LOCK_EX) != 0 && errno == EINTR) {
    }
    return 0;
}

// Gives the temporary the target's name. linkat cannot replace a name, so an
// unnamed temporary is first linked under a fresh marked name (the lock
// covers it there), then renamed like a named one. 0 or an errno.
int commitTemporary(Temporary& t, const std::string& folder, const std::string& name,
                    const std::string& target)
{
    if (t.name.empty()) {
        const std::string source = descriptorPath(t.holder);
        t.name = withFreshName(folder, name, [&](const std::string& candidate) {
            return ::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(),
                            AT_SYMLINK_FOLLOW) == 0;
        });
        if (t.name.empty())
            return errno;
    }
    if (::rename(t.name.c_str(), target.c_str()) != 0)
        return errno;
    t.name.clear();
    return 0;
}

// ---- Owners ----

std::mutex ownerChangesMutex;
std::vector<OwnerChange> ownerChanges;

} // namespace

std::string targetProblem(const std::string& path)
{
    if (path.empty())
        return "no file name";
    std::error_code ec;
    const auto status = fs::status(path, ec); // follows links
    if (!ec && fs::exists(status)) {
        if (!fs::is_regular_file(status))
            return path + " is not a regular file";
        // Replacing the file is no reason to write what could not be written
        // in place: a file marked read-only, another user's file.
        if (::access(path.c_str(), W_OK) != 0)
            return "cannot write " + path + ": " + systemReason(errno);
    }
    const std::string folder = folderOf(path);
    if (!fs::is_directory(folder, ec))
        return "the folder " + folder + " does not exist";
    // A name the disk cannot hold is refused before any long work (a
    // project's packing).
    const std::string written = writtenPath(path);
    const fs::path name = fs::path(written.empty() ? path : written);
    if (name.filename().string().size() > nameLimit(folderOf(name.string())))
        return "cannot write " + path + ": " + systemReason(ENAMETOOLONG);
    return {};
}

std::string besidePath(const std::string& path, const std::string& suffix)
{
    const std::string folder = folderOf(path);
    const std::string name = fs::path(path).filename().string();
    const size_t limit = std::min(nameLimit(folder), size_t(NAME_MAX));
    if (name.size() + suffix.size() <= limit || suffix.size() >= limit)
        return path + suffix;
    const std::string shortened = shortenedName(name, limit - suffix.size());
    if (shortened.empty())
        return path + suffix;
    return (fs::path(folder) / (shortened + suffix)).string();
}

std::string writtenPath(const std::string& path, std::string* reason)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return path;
    const fs::path resolved = fs::canonical(path, ec);
    if (ec) {
        if (reason)
            *reason = path + ": " + ec.message();
        return {};
    }
    return resolved.string();
}

int keepOwnerAndMode(int fd, const struct stat& older, bool* changed)
{
    struct stat now {
    };
    if (::fstat(fd, &now) != 0)
        return errno;
    if (now.st_uid != older.st_uid || now.st_gid != older.st_gid) {
        // Without the right to give the file away, the group may still be
        // one of this user's.
        if (::fchown(fd, older.st_uid, older.st_gid) != 0 && now.st_gid != older.st_gid)
            (void)::fchown(fd, uid_t(-1), older.st_gid);
        if (::fstat(fd, &now) != 0)
            return errno;
    }
    mode_t mode = older.st_mode & 07777;
    if (now.st_uid != older.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (now.st_gid != older.st_gid)
        mode &= ~mode_t(S_ISGID);
    if (changed)
        *changed = now.st_uid != older.st_uid || now.st_gid != older.st_gid;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

void noteOwnerChange(const std::string& path, bool ownerLockedOut)
{
    const std::lock_guard<std::mutex> lock(ownerChangesMutex);
    ownerChanges.push_back({path, ownerLockedOut});
}

std::vector<OwnerChange> takeOwnerChanges()
{
    const std::lock_guard<std::mutex> lock(ownerChangesMutex);
    std::vector<OwnerChange> taken;
    taken.swap(ownerChanges);
    return taken;
}

void setLockCall(LockCall call)
{
    lockCall.store(call);
}

namespace
{
// What a writer puts in the temporary open on fd: 0, or the errno of the
// write that failed. A failure that is not the target's (a source that
// cannot be read) sets *why.
using Filler = std::function<int(int fd, std::string* why)>;

// The body of writeWholeFile and copyWholeFile.
bool writeThroughTemporary(const std::string& path, const Filler& fill, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const std::string problem = targetProblem(path);
    if (!problem.empty())
        return fail(problem);
    std::string why;
    const std::string target = writtenPath(path, &why);
    if (target.empty())
        return fail(why);

    const std::string folder = folderOf(target);
    const std::string name = fs::path(target).filename().string();
    removeLeftoversOf(target);

    struct stat older {
    };
    const bool replacing = ::stat(target.c_str(), &older) == 0;
    Temporary temporary;
    // Open to nobody else until it has the older file's owner and access:
    // the group bits of a file with an ACL are its mask, and the new file's
    // group may not be the older one's.
    const mode_t creation = replacing ? (older.st_mode & 0600) : 0666;
    if (const int error = openTemporary(temporary, folder, name, creation); error != 0)
        return fail("cannot create a file in " + folder + ": " + systemReason(error));

    bool ownerChanged = false, ownerLockedOut = false;
    int error = replacing ? keepOwnerAndMode(temporary.fd, older, &ownerChanged) : 0;
    if (error == 0 && replacing)
        ownerLockedOut = keepAccess(temporary.fd, target, older) && ownerChanged;
    if (error == 0)
        error = fill(temporary.fd, &why);
    if (error == 0 && ::fsync(temporary.fd) != 0)
        error = errno;
    if (const int closing = temporary.closeWriter(); error == 0)
        error = closing;
    if (error == 0)
        error = commitTemporary(temporary, folder, name, target);
    if (error != 0)
        return fail(!why.empty() ? why : "cannot write " + path + ": " + systemReason(error));
    if (ownerChanged)
        noteOwnerChange(path, ownerLockedOut);
    return true;
}
} // namespace

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* reason)
{
    return writeThroughTemporary(
        path, [&](int fd, std::string*) { return writeAll(fd, bytes.data(), bytes.size()); },
        reason);
}

bool copyWholeFile(const std::string& source, const std::string& path, std::string* reason)
{
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        if (reason)
            *reason = "cannot read " + source + ": " + systemReason(errno);
        return false;
    }
    const bool copied = writeThroughTemporary(
        path,
        [&](int fd, std::string* why) {
            std::vector<char> buffer(size_t(1) << 20);
            for (;;) {
                const ssize_t n = ::read(from, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    const int error = errno;
                    *why = "cannot read " + source + ": " + systemReason(error);
                    return error;
                }
                if (n == 0)
                    return 0;
                if (const int error = writeAll(fd, buffer.data(), size_t(n)); error != 0)
                    return error;
            }
        },
        reason);
    ::close(from);
    return copied;
}

void removeKilledWrites(const std::string& path)
{
    const std::string target = writtenPath(path);
    if (!target.empty())
        removeLeftoversOf(target);
}

void removeKilledWritesIn(const std::string& folder, const std::string& suffix)
{
    removeLeftovers(folder, [&](const std::string& of) {
        return of.size() >= suffix.size() &&
               of.compare(of.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

std::string folderProblem(const std::string& folder)
{
    std::error_code ec;
    const auto status = fs::status(folder, ec); // follows links
    if (status.type() == fs::file_type::not_found)
        return "the folder " + folder + " does not exist";
    if (ec)
        return folder + ": " + ec.message();
    if (!fs::is_directory(status))
        return folder + " is not a folder";
    // The writer's own temporary, made and dropped: the same calls meet the
    // same refusals a write there would meet.
    Temporary probe;
    if (const int error = openTemporary(probe, folder, "folder-check", 0600); error != 0)
        return "cannot create a file in " + folder + ": " + std::strerror(error);
    return {};
}
