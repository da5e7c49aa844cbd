#pragma once
// The rise of the peak resident memory over a piece of work, measured as
// bench/bench_project does: the peak is reset to the memory resident now
// (/proc/self/clear_refs 5) before the work and read (VmHWM) after it. The
// rise, not the totals: the sanitizers change how much a process holds, not
// what one read adds. Also a huge file that costs no disk, for the readers'
// refusals from the head.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace testenv
{
// A field of /proc/self/status in KiB; -1 where there is none.
inline long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

class PeakRise
{
public:
    PeakRise()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        resident = statusKiB("VmRSS:");
        reset = resident >= 0 && statusKiB("VmHWM:") <= resident + 1024;
    }
    // Whether the peak could be reset here; without it there is no measure.
    bool ok() const { return reset; }
    // How far the peak rose since the reset, in MiB.
    double mib() const { return double(statusKiB("VmHWM:") - resident) / 1024.0; }

private:
    long resident = -1;
    bool reset = false;
};

// A piece of real content at an offset of a sparse file.
struct FilePiece {
    off_t offset;
    std::vector<unsigned char> bytes;
};

// A file of bytes bytes that takes no room on the disk (ftruncate) but for
// its pieces: zeros elsewhere.
inline void sparseFile(const std::string& path, off_t bytes, const std::vector<FilePiece>& pieces)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool made = fd >= 0 && ::ftruncate(fd, bytes) == 0;
    for (const FilePiece& piece : pieces)
        made = made && ::pwrite(fd, piece.bytes.data(), piece.bytes.size(), piece.offset) ==
                           ssize_t(piece.bytes.size());
    if (fd >= 0)
        ::close(fd);
    if (!made)
        throw std::runtime_error("cannot make " + path);
}

inline void sparseZeros(const std::string& path, off_t bytes)
{
    sparseFile(path, bytes, {});
}

// Huge beside what reading its head costs; the rise allowed for a refusal.
constexpr off_t HugeFileBytes = off_t(256) << 20;
constexpr double HeadReadMiB = 32.0;
} // namespace testenv
