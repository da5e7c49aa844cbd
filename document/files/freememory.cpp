#include "freememory.h"

#include "splitstring.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>

namespace
{

// A "<key> <number> kB" line of a /proc file, in bytes; none when the line is
// missing or holds anything but a whole number of kB. Read a line at a time:
// the lines of these files do not all have a unit.
std::optional<double> kilobyteField(const char* path, std::string_view key)
{
    const std::string_view unit = " kB";
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::string_view field = line;
        if (field.substr(0, key.size()) != key)
            continue;
        field.remove_prefix(key.size());
        int64_t kb = 0;
        if (field.size() < unit.size() || field.substr(field.size() - unit.size()) != unit ||
            !parseIntegerField(field.substr(0, field.size() - unit.size()), kb) || kb < 0)
            return std::nullopt;
        return double(kb) * 1024.0;
    }
    return std::nullopt;
}

// What each trace holds besides its samples while a file is decoded: the
// reader's record and the allocation of its samples, the reader's note of
// its record, and the converter's positions.
constexpr double BytesPerTrace = 250.0;

std::mutex measureMutex;
std::function<double()> measureSet;

} // namespace

double availableMemory()
{
    double bytes = kilobyteField("/proc/meminfo", "MemAvailable:").value_or(0.0);
    if (bytes <= 0.0)
        bytes = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // The limit counts every mapping the process has: its code, its
        // stacks, what it holds already.
        const double mapped = kilobyteField("/proc/self/status", "VmSize:").value_or(0.0);
        bytes = std::min(bytes, std::max(static_cast<double>(limit.rlim_cur) - mapped, 0.0));
    }
    return bytes;
}

double freeMemory()
{
    std::function<double()> measure;
    {
        const std::lock_guard<std::mutex> lock(measureMutex);
        measure = measureSet;
    }
    return measure ? measure() : availableMemory();
}

void setFreeMemoryMeasure(std::function<double()> measure)
{
    const std::lock_guard<std::mutex> lock(measureMutex);
    measureSet = std::move(measure);
}

std::string megabytes(double bytes)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

double decodedPeakBytes(uint64_t fileBytes, const DecodedShape& shape)
{
    return double(fileBytes) + 8.0 * double(shape.samples) + BytesPerTrace * double(shape.traces);
}

std::string decodingMemoryProblem(uint64_t fileBytes, const DecodedShape& shape, double memory)
{
    const double peak = decodedPeakBytes(fileBytes, shape);
    if (peak <= memory)
        return {};
    const bool even = shape.samples == shape.traces * shape.longest;
    return "it would take " + megabytes(peak) + " once decoded (" + std::to_string(shape.traces) +
           " traces of " + (even ? "" : "up to ") + std::to_string(shape.longest) +
           " samples), more than the " + megabytes(std::max(memory, 0.0)) +
           " of memory the program may still take";
}
