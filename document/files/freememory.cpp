#include "freememory.h"

#include "splitstring.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace
{

// The kernel's MemAvailable in bytes; 0 when its line is missing or holds
// anything but a whole number of kB. Read a line at a time: the lines of
// /proc/meminfo do not all have a unit.
double kernelAvailableBytes()
{
    const std::string_view key = "MemAvailable:";
    const std::string_view unit = " kB";
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::string_view field = line;
        if (field.substr(0, key.size()) != key)
            continue;
        field.remove_prefix(key.size());
        int64_t kb = 0;
        if (field.size() < unit.size() || field.substr(field.size() - unit.size()) != unit ||
            !parseIntegerField(field.substr(0, field.size() - unit.size()), kb) || kb < 0)
            return 0.0;
        return double(kb) * 1024.0;
    }
    return 0.0;
}

std::mutex measureMutex;
std::function<double()> measureSet;

} // namespace

double availableMemory()
{
    double bytes = kernelAvailableBytes();
    if (bytes <= 0.0)
        bytes = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min(bytes, static_cast<double>(limit.rlim_cur));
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
