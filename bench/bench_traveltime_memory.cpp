// Memory of the travel-time text readers on large files: each reader reads a
// file of about TERVANELO_BENCH_TEXT_MB megabytes (default 200) in its own
// format, written here first. Counters:
//   - peak_MB: the process's peak resident memory during the read (the
//     benchmark's own few megabytes included), the figure compared with the
//     readers' earlier versions;
//   - above_MB: the part above what the process held before the read;
//   - result_MB: what the parsed times alone take (8 bytes each);
//   - file_MB: the size of the file read.
// The peak is reset before each read (/proc/self/clear_refs 5). A reader that
// streams needs about its result; one that holds the file's text needs the
// file's size on top. Memory a read frees stays with the process, so the
// figures come from one benchmark per process:
//   bench_traveltime_memory --benchmark_filter=BM_ReadOtte/

#include "traveltimeconversions.h"
#include "traveltimereaders.h"

#include "residentmemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

double fileMegabytes()
{
    const char* text = std::getenv("TERVANELO_BENCH_TEXT_MB");
    const double mb = text ? std::atof(text) : 200.0;
    return mb > 0.0 ? mb : 200.0;
}

size_t targetBytes()
{
    return size_t(fileMegabytes() * 1e6);
}

// Receivers per shot, in every format: a long spread of a large survey.
constexpr int receivers = 500;

std::string timeText(int shot, int receiver)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", 5.0 + 0.25 * ((shot + receiver) % 400));
    return text;
}

std::string receiverX(int receiver)
{
    return std::to_string(receiver * 2.5);
}

// A file of lines written by line(out, k), k = 0, 1, ..., until it has its size.
void writeLines(const std::string& path, const std::function<void(std::ofstream&, int)>& line)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int k = 0; size_t(out.tellp()) < targetBytes(); ++k)
        line(out, k);
}

// The shots of a file whose shots take bytesPerShot each.
int shotsFitting(size_t bytesPerShot)
{
    return int(targetBytes() / bytesPerShot) + 1;
}

// ---- The files ----

std::string otteFile(const std::string& dir)
{
    const std::string path = dir + "/large.otte";
    std::string head = "otte\n1.0\n2\n1\n";
    for (int r = 0; r < receivers; ++r)
        head += receiverX(r) + ";";
    head += "\n";
    for (int r = 0; r < receivers; ++r)
        head += "100;";
    head += "\n";
    // The shot lines come before the blocks: one position per shot.
    const int shots = shotsFitting(size_t(receivers) * 7);
    for (int s = 0; s < shots; ++s)
        head += std::to_string(s) + ";";
    head += "\n";
    for (int s = 0; s < shots; ++s)
        head += "100;";
    head += "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    for (int s = 0; s < shots; ++s) {
        out << "0\n" << s << "\n";
        for (int r = 0; r < receivers; ++r)
            out << timeText(s, r) << ";";
        out << "\n";
    }
    return path;
}

std::string geogigaFile(const std::string& dir)
{
    const std::string path = dir + "/large.txt";
    const int shots = shotsFitting(size_t(receivers) * 20);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "TX_CURVE\nVERSION: 1.0\nELEVATION: 100\nTOTAL_NUMBER_OF_SHOTS: " << shots << "\n";
    for (int s = 0; s < shots; ++s) {
        out << "SEISMIC_DATA_FILE_NAME: shot" << s << ".sg2\nSHOT_LOCATION: " << s
            << "\nNUMBER_OF_RECEIVERS: " << receivers << "\nID X TIME FLAG\n";
        for (int r = 0; r < receivers; ++r)
            out << r + 1 << " " << receiverX(r) << " " << timeText(s, r) << "e-3 1\n";
    }
    return path;
}

std::string winsismFile(const std::string& dir)
{
    const std::string path = dir + "/large.xyz";
    const int shots = shotsFitting(size_t(receivers) * 7);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string ids, values;
    for (int s = 0; s < shots; ++s) {
        ids += std::to_string(s + 1) + " ";
        values += "100 ";
    }
    out << "Shot number, Shot elevation\n" << ids << "\n" << values << "\n";
    values.clear();
    for (int s = 0; s < shots; ++s)
        values += std::to_string(s) + " ";
    out << "Shot number, Shot distance\n" << ids << "\n" << values << "\n";
    ids.clear();
    values.clear();
    std::string elevations;
    for (int r = 0; r < receivers; ++r) {
        ids += std::to_string(r + 1) + " ";
        values += receiverX(r) + " ";
        elevations += "100 ";
    }
    out << "Receiver number, receiver distance\n" << ids << "\n" << values << "\n";
    out << "Receiver number, receiver elevation\n" << ids << "\n" << elevations << "\n";
    out << "FBP times\n";
    for (int s = 0; s < shots; ++s) {
        for (int r = 0; r < receivers; ++r)
            out << timeText(s, r) << " ";
        out << "\n";
    }
    return path;
}

std::string tableFile(const std::string& dir)
{
    const std::string path = dir + "/large.csv";
    // Shots in columns: as many as a wide survey has, receivers in rows.
    constexpr int shots = 500;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "x;z";
    for (int s = 0; s < shots; ++s)
        out << ";" << s;
    out << "\nx;z";
    for (int s = 0; s < shots; ++s)
        out << ";100";
    out << "\n";
    for (int r = 0; size_t(out.tellp()) < targetBytes(); ++r) {
        out << receiverX(r) << ";100";
        for (int s = 0; s < shots; ++s)
            out << ";" << timeText(s, r);
        out << "\n";
    }
    return path;
}

std::string seisImagerFile(const std::string& dir)
{
    const std::string path = dir + "/large.vs";
    const int shots = shotsFitting(size_t(receivers) * 12);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Line\n0 " << shots << "\n";
    for (int s = 0; s < shots; ++s) {
        out << s << " " << receivers << "\n";
        for (int r = 0; r < receivers; ++r)
            out << receiverX(r) << " " << timeText(s, r) << "\n";
    }
    out << "0 0\n";
    return path;
}

std::string genericFile(const std::string& dir)
{
    const std::string path = dir + "/large-generic.txt";
    writeLines(path, [](std::ofstream& out, int k) {
        out << receiverX(k) << ";100;" << timeText(0, k) << "e-3\n";
    });
    return path;
}

// ---- The reads ----

struct Read {
    size_t times = 0;
    bool ok = false;
};

using Reader = std::function<Read(const std::string& path)>;

size_t countTimes(const std::vector<ImportedShot>& shots)
{
    size_t n = 0;
    for (const ImportedShot& shot : shots)
        n += shot.times.size();
    return n;
}

template <typename Parse> Reader documentReader(Parse parse)
{
    return [parse](const std::string& path) {
        std::vector<ImportedShot> shots;
        ReceiverSpreads spreads;
        std::vector<ImportedDataFile> files;
        const bool ok = parse(path, shots, spreads, files) == 0;
        return Read{countTimes(shots), ok};
    };
}

const std::string& folder()
{
    static const std::string dir = [] {
        const fs::path made = fs::temp_directory_path() / "tervanelo-bench-traveltimes";
        fs::create_directories(made);
        return made.string();
    }();
    return dir;
}

void readOnce(benchmark::State& state, std::string (*make)(const std::string&), const Reader& read)
{
    const std::string path = make(folder());
    double peak = 0.0, above = 0.0;
    Read result;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = residentMB("VmRSS:");
        result = read(path);
        benchmark::DoNotOptimize(result);
        peak = residentMB("VmHWM:");
        above = peak - before;
    }
    if (!result.ok)
        state.SkipWithError("the file was not read");
    state.counters["peak_MB"] = peak;
    state.counters["above_MB"] = above;
    state.counters["result_MB"] = double(result.times) * 8.0 / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(fs::file_size(path)) / (1024.0 * 1024.0);
    fs::remove(path);
}

void BM_ReadOtte(benchmark::State& state)
{
    readOnce(state, otteFile, documentReader([](const std::string& path, auto&... lists) {
                 return readTravelTimesOTTE(path, lists...);
             }));
}

void BM_ReadGeogiga(benchmark::State& state)
{
    readOnce(state, geogigaFile, documentReader([](const std::string& path, auto&... lists) {
                 return readTravelTimesTXT(path, lists...);
             }));
}

void BM_ReadWinsism(benchmark::State& state)
{
    readOnce(state, winsismFile, documentReader([](const std::string& path, auto&... lists) {
                 return readTravelTimesXYZ(path, lists...);
             }));
}

void BM_ReadTable(benchmark::State& state)
{
    readOnce(state, tableFile, documentReader([](const std::string& path, auto&... lists) {
                 return readTravelTimesCSV(path, ";", lists...);
             }));
}

void BM_ReadSeisImager(benchmark::State& state)
{
    readOnce(state, seisImagerFile, [](const std::string& path) {
        std::vector<TravelTimeShot> records;
        ReceiverSpreads spreads;
        std::vector<ImportedDataFile> shots;
        const bool ok = readSeisImagerTravelTimes(path, records, spreads, shots) == 0;
        return Read{countTimes(records), ok};
    });
}

void BM_ReadGeneric(benchmark::State& state)
{
    readOnce(state, genericFile, [](const std::string& path) {
        std::vector<TravelTimeShot> records;
        ReceiverSpreads spreads;
        const bool ok = readGenericTextTravelTimes(path, records, spreads, {0.0, 100.0}, 0) == 0;
        return Read{countTimes(records), ok};
    });
}

} // namespace

BENCHMARK(BM_ReadOtte)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReadGeogiga)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReadWinsism)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReadTable)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReadSeisImager)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReadGeneric)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
