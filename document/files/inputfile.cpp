#include "inputfile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string kindProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "it is a folder, not a file to read";
    if (S_ISFIFO(mode))
        return "it is a FIFO (named pipe), not a file to read";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file to read";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file to read";
    return "it is not a regular file";
}

// Closes the descriptor on every path out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

} // namespace

std::string inputProblem(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return {}; // missing: the open says so with its own reason
    return kindProblem(status.st_mode);
}

namespace
{
enum class Outcome { Read, NotAFile, CannotOpen, CannotRead };

Outcome readInput(const std::string& path, std::vector<unsigned char>& bytes, std::string* reason)
{
    bytes.clear();
    const auto fail = [&](Outcome outcome, const std::string& why) {
        bytes.clear();
        if (reason)
            *reason = why;
        return outcome;
    };
    if (std::string problem = inputProblem(path); !problem.empty())
        return fail(Outcome::NotAFile, problem);
    // Non-blocking, so that a FIFO swapped in after the check cannot hold the
    // open; the descriptor's own status then refuses it.
    const Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.get() < 0)
        return fail(Outcome::CannotOpen,
                    std::string("it cannot be opened: ") + std::strerror(errno));
    struct stat status;
    if (::fstat(in.get(), &status) != 0)
        return fail(Outcome::CannotRead, std::string("it cannot be read: ") + std::strerror(errno));
    if (std::string problem = kindProblem(status.st_mode); !problem.empty())
        return fail(Outcome::NotAFile, problem);

    // The size is a first guess only: the file may grow or shrink meanwhile,
    // and a sparse file may claim more than it is worth reserving at once.
    constexpr off_t ReserveAtMost = off_t(1) << 26;
    bytes.reserve(size_t(status.st_size < ReserveAtMost ? status.st_size : ReserveAtMost));
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n == 0)
            return Outcome::Read;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(Outcome::CannotRead,
                        std::string("it cannot be read: ") + std::strerror(errno));
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}
} // namespace

bool readWholeInput(const std::string& path, std::vector<unsigned char>& bytes, std::string* reason)
{
    return readInput(path, bytes, reason) == Outcome::Read;
}

bool readWholeText(const std::string& path, std::string& text, std::string* reason,
                   bool* cannotOpen)
{
    std::vector<unsigned char> bytes;
    const Outcome outcome = readInput(path, bytes, reason);
    text.assign(bytes.begin(), bytes.end());
    if (cannotOpen)
        *cannotOpen = outcome == Outcome::CannotOpen;
    return outcome == Outcome::Read;
}
