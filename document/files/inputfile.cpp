/*
 * Opens a path the user named only as a regular file, and reads it in ranges, whole, or as text
 * through a stream buffer. inputProblem checks the path's status before anything is opened.
 * InputFile::open then checks the opened descriptor again and records its size, which readWhole
 * weighs against the caller's memory figure before it reads anything. readFully underlies every
 * read. TextInput opens an InputFile, has its Buffer read the first TextHeadBytes, refuses a head
 * that does not look like text, and only then attaches the buffer to its istream, whose later
 * refills read on from where the head ended.
 */
#include "inputfile.h"

#include "freememory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <streambuf>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Empty only for a regular file; every other kind gets a reason naming what it is, and anything
// the tests do not name gets the general reason.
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

std::string readFailure(int error)
{
    return std::string("it cannot be read: ") + std::strerror(error);
}

// Reads up to count bytes at offset into data: the number read (fewer at the
// end of the file), or -1 with errno set.
ssize_t readFully(int fd, uint64_t offset, unsigned char* data, size_t count)
{
    // pread leaves the descriptor's own offset alone, so reads at any offset never disturb one
    // another. A short read is not the end: for count 100, reads of 60 and then 0 return 60.
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, data + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

} // namespace

std::string inputProblem(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return {}; // missing: the open says so with its own reason
    return kindProblem(status.st_mode);
}

InputFile::~InputFile()
{
    if (fd >= 0)
        ::close(fd);
}

bool InputFile::open(const std::string& path, std::string* reason, bool* cannotOpen)
{
    const auto fail = [&](const std::string& why, bool notOpened) {
        if (reason)
            *reason = why;
        if (cannotOpen)
            *cannotOpen = notOpened;
        return false;
    };
    // Reset first, so a caller sees true only when the open itself fails.
    if (cannotOpen)
        *cannotOpen = false;
    if (std::string problem = inputProblem(path); !problem.empty())
        return fail(problem, false);
    // Non-blocking, so that a FIFO swapped in after the check cannot hold the
    // open; the descriptor's own status then refuses it.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The only failure that sets *cannotOpen; the others have opened something that is not a file
    // to read.
    if (fd < 0)
        return fail(std::string("it cannot be opened: ") + std::strerror(errno), true);
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return fail(readFailure(errno), false);
    // The path may name something else by now than what inputProblem saw, so the descriptor's own
    // status decides.
    if (std::string problem = kindProblem(status.st_mode); !problem.empty())
        return fail(problem, false);
    // The size as of the open; readWhole makes its first read this long.
    bytes = uint64_t(status.st_size);
    return true;
}

bool InputFile::readAt(uint64_t offset, size_t count, std::vector<unsigned char>& out,
                       std::string* reason) const
{
    // Sized first so pread writes straight into out, then cut to what was read; emptied on
    // failure.
    out.resize(count);
    const ssize_t n = readFully(fd, offset, out.data(), count);
    if (n < 0) {
        out.clear();
        if (reason)
            *reason = readFailure(errno);
        return false;
    }
    out.resize(size_t(n));
    return true;
}

bool InputFile::readWhole(std::vector<unsigned char>& out, double memory, std::string* reason) const
{
    out.clear();
    // A negative memory refuses even an empty file, while the byte figure in the reason is held at
    // zero.
    if (double(bytes) > memory) {
        if (reason)
            *reason = "it is " + megabytes(double(bytes)) + " (" + std::to_string(bytes) +
                      " bytes), more than the " + megabytes(memory) + " (" +
                      std::to_string(uint64_t(std::max(memory, 0.0))) +
                      " bytes) of memory the program may still take";
        return false;
    }
    // The size is what the file had when opened; it is read to its end, and
    // a file that grew meanwhile is read on.
    if (!readAt(0, size_t(bytes), out, reason))
        return false;
    // Each piece is read at out.size(), so it follows the last one; the loop ends on the first
    // read that returns nothing.
    unsigned char more[65536];
    for (;;) {
        const ssize_t n = readFully(fd, out.size(), more, sizeof more);
        if (n < 0) {
            out.clear();
            if (reason)
                *reason = readFailure(errno);
            return false;
        }
        if (n == 0)
            return true;
        out.insert(out.end(), more, more + n);
    }
}

// Reads the descriptor a piece at a time; the first piece is the whole head.
class TextInput::Buffer : public std::streambuf
{
public:
    // Storage is TextHeadBytes long, so the head and every later piece hold at most 64 KiB.
    explicit Buffer(int fd) : fd(fd), storage(TextHeadBytes) {}

    // Reads the head into the buffer: false with errno set when a read fails.
    bool readHead()
    {
        const ssize_t n =
            readFully(fd, 0, reinterpret_cast<unsigned char*>(storage.data()), storage.size());
        if (n < 0)
            return false;
        // Marks the end of what is held, so underflow reads on from there.
        offset = uint64_t(n);
        setg(storage.data(), storage.data(), storage.data() + n);
        return true;
    }

    const char* headBegin() const { return eback(); }
    const char* headEnd() const { return egptr(); }
    const std::string& problem() const { return failure; }

protected:
    // Every refill reuses the same storage, so the head's pointers from headBegin and headEnd are
    // good only until the stream first reads past the head.
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        // Once a read has failed, the stream stays at its end without trying again, and the reason
        // is kept for readProblem.
        if (!failure.empty())
            return traits_type::eof();
        const ssize_t n =
            readFully(fd, offset, reinterpret_cast<unsigned char*>(storage.data()), storage.size());
        if (n < 0) {
            failure = readFailure(errno);
            return traits_type::eof();
        }
        // A zero read is the end of the file and leaves failure empty, so readProblem gives "".
        if (n == 0)
            return traits_type::eof();
        offset += uint64_t(n);
        setg(storage.data(), storage.data(), storage.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    int fd;
    std::vector<char> storage;
    uint64_t offset = 0; // of the end of what the buffer holds
    std::string failure;
};

// An istream with no buffer starts with badbit set, so reads fail until open attaches one.
TextInput::TextInput() : in(nullptr) {}
TextInput::~TextInput() = default;

bool TextInput::open(const std::string& path, const std::string& format, std::string* reason,
                     bool* cannotOpen)
{
    if (!file.open(path, reason, cannotOpen))
        return false;
    // The buffer reads through the InputFile's descriptor, which stays open for as long as file
    // lives.
    buffer = std::make_unique<Buffer>(file.descriptor());
    if (!buffer->readHead()) {
        if (reason)
            *reason = readFailure(errno);
        return false;
    }
    const char* begin = buffer->headBegin();
    const char* end = buffer->headEnd();
    const auto refuse = [&](const std::string& why) {
        if (reason)
            *reason = "not " + format + ": " + why;
        return false;
    };
    // Positions are counted from 1: a NUL as the first byte gives "byte 1".
    if (const char* nul = std::find(begin, end, '\0'); nul != end)
        return refuse("it holds a NUL byte (byte " + std::to_string(nul - begin + 1) + ")");
    if (size_t(end - begin) == TextHeadBytes && std::find(begin, end, '\n') == end)
        return refuse("no line end in its first " + std::to_string(TextHeadBytes / 1024) + " KiB");
    in.rdbuf(buffer.get());
    // Lifts the badbit that the missing buffer set at construction.
    in.clear();
    return true;
}

std::istream& TextInput::stream()
{
    return in;
}

std::string TextInput::readProblem() const
{
    return buffer ? buffer->problem() : std::string();
}
