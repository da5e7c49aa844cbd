/*
 * Writes a file whole or not at all: the bytes go to a hidden temporary file made by mkstemp in
 * the target's own folder, which gets the older file's mode (or the umask default), is synced and
 * closed, and only then is renamed over the target. A symbolic link is first resolved with
 * canonical, so the rename replaces the file the link points to and the link remains.
 * targetProblem holds the checks made before any write, and folderProblem tests a folder by
 * creating and removing a probe file there.
 */
#include "targetfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// A bare name such as "out.png" has an empty parent path, so "." stands in for the current folder;
// mkstemp and is_directory then never receive an empty path.
std::string folderOf(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

// The mode a new file gets from open(2) with 0666, which mkstemp does not give.
mode_t defaultMode()
{
    // The umask can only be read by setting it, so it is set to 0 and restored at once; with umask
    // 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const std::string& bytes, int& error)
{
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may write fewer bytes than asked, so the loop advances by what was written; an
        // interrupted call (EINTR) is retried rather than failing.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string targetProblem(const std::string& path)
{
    if (path.empty())
        return "no file name";
    std::error_code ec;
    const auto status = fs::status(path, ec); // follows links
    // A missing target sets ec and passes this test, leaving the folder check to decide.
    if (!ec && fs::exists(status) && !fs::is_regular_file(status))
        return path + " is not a regular file";
    const std::string folder = folderOf(path);
    if (!fs::is_directory(folder, ec))
        return "the folder " + folder + " does not exist";
    return {};
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const std::string problem = targetProblem(path);
    if (!problem.empty())
        return fail(problem);

    // A link is replaced at its target, so the link itself stays.
    std::error_code ec;
    std::string target = path;
    // symlink_status does not follow the link; canonical resolves the whole chain, and a dangling
    // link fails here with its message before anything is created.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::canonical(path, ec);
        if (ec)
            return fail(path + ": " + ec.message());
        target = resolved.string();
    }

    const std::string folder = folderOf(target);
    // The temporary file stays in the target's folder, so the final rename does not cross file
    // systems; with a target "/d/a.png" it is "/d/.a.png.XXXXXX".
    std::string name =
        (fs::path(folder) / ("." + fs::path(target).filename().string() + ".XXXXXX")).string();
    std::vector<char> tmpl(name.begin(), name.end());
    tmpl.push_back('\0');
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return fail("cannot create a file in " + folder + ": " + systemReason(errno));
    const std::string temporary(tmpl.data());

    struct stat older {
    };
    const mode_t mode =
        ::stat(target.c_str(), &older) == 0 ? (older.st_mode & 07777) : defaultMode();

    int error = 0;
    bool ok = writeAll(fd, bytes, error);
    if (ok && ::fchmod(fd, mode) != 0) {
        error = errno;
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // close runs even after an earlier failure, so the descriptor is released; its own error is
    // reported only when nothing failed before.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    // The rename is the last step, so the target is touched only when every write, chmod, fsync
    // and close has succeeded.
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail("cannot write " + path + ": " + systemReason(error));
    }
    return true;
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // equivalent sets ec when either path does not exist, and ec is checked so that case gives
    // false.
    return fs::equivalent(a, b, ec) && !ec;
}

std::string folderProblem(const std::string& folder)
{
    std::error_code ec;
    const auto status = fs::status(folder, ec); // follows links
    // not_found is tested before ec because status also sets ec for a missing path, and that case
    // gets its own message.
    if (status.type() == fs::file_type::not_found)
        return "the folder " + folder + " does not exist";
    if (ec)
        return folder + ": " + ec.message();
    if (!fs::is_directory(status))
        return folder + " is not a folder";
    // A dot name keeps the probe out of file listings should it ever stay.
    std::string name = (fs::path(folder) / ".tervanelo-check-XXXXXX").string();
    std::vector<char> tmpl(name.begin(), name.end());
    tmpl.push_back('\0');
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return "cannot create a file in " + folder + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(tmpl.data());
    return {};
}
