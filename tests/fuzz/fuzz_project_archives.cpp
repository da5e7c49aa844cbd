// Feeds the same bytes, as a file, to the readers of the project's document
// archives: tomodoc.xml, grid.xml and traces.xml. Each must return 0 or 1
// and never crash or run away with memory, whatever the file holds.

#include "grid.h"
#include "load_project.h"
#include "tomodocument.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
// The folder the archives are written to, removed with what is left in it
// when the run ends.
struct ScratchFolder {
    ScratchFolder()
    {
        char pattern[] = "/tmp/tervanelo-fuzz-project-XXXXXX";
        if (mkdtemp(pattern))
            path = std::string(pattern) + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder scratch;
    static const bool quiet = [] {
        std::cerr.setstate(std::ios::failbit);
        std::cout.setstate(std::ios::failbit);
        return true;
    }();
    (void)quiet;
    const std::string& dir = scratch.path;
    if (dir.empty())
        std::abort();
    // The readers delete a file they have read.
    const auto put = [&](const char* name) {
        std::ofstream(dir + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return dir + name;
    };
    const auto check = [](int result) {
        if (result != 0 && result != 1)
            std::abort();
    };

    projectReader reader;
    TomoDocument document;
    check(reader.loadTomoDocument_XML(put("tomodoc.xml"), &document));
    Grid grid;
    std::vector<double> velocities;
    std::vector<bool> flags;
    check(reader.loadTomoDocumentGrid_XML(put("grid.xml"), &document, &grid, &velocities, &flags));
    if (velocities.size() != size_t(grid.righe) * grid.col || flags.size() != velocities.size())
        std::abort();
    std::vector<std::string> names, namesDX, namesSX;
    std::vector<double> positions;
    int waveType = 0;
    std::vector<TraceSet> sets;
    check(reader.loadTomoDocumentTraces_XML(put("traces.xml"), &names, &namesDX, &namesSX,
                                            &positions, &waveType, &sets));
    return 0;
}
