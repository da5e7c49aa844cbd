// Speed of the tomography engine on fixed synthetic surveys:
//   - one single-source shortest-path search: the engine (with its own
//     buffers, and with the caller's as the inversion's lanes run it)
//     against the ordered-set reference and Boost.Graph on the same graph;
//   - one external inversion iteration (20 solver iterations) on 1, 2, 4 and
//     8 threads with its phases, the speed-up and the remainder beside the
//     load average; its per-cell steps through the public entry points;
//   - the fixed cost of one run of the lanes;
//   - grid construction, with the graph's bytes per directed edge.
// Surveys: 48 shots on a line of 1 m cells: 120 x 40 and 240 x 80 cells with
// 6 nodes per side, 240 x 60 cells with 8 (graphs 0, 1 and 2).

#include "Splines.hh"
#include "dijkstracomputepathsthread.h"
#include "dijkstraorderedset.h"
#include "grid.h"
#include "lanepool.h"
#include "raybatches.h"
#include "tomodocument.h"

#include <benchmark/benchmark.h>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

namespace
{

struct Size {
    uint32_t cols, rows, nV;
};
const Size sizes[] = {{120, 40, 6}, {240, 80, 6}, {240, 60, 8}};

// 48 shots, one on each receiver, receivers evenly spread over the line;
// picks from a model whose velocity grows with depth (500 m/s plus 40 m/s
// per metre); the document's grid is the built-in start model.
std::unique_ptr<TomoDocument> survey(const Size& size)
{
    auto doc = std::make_unique<TomoDocument>();
    std::vector<Point2D> spread;
    const double spacing = (size.cols - 2.0) / 47.0;
    for (int i = 0; i < 48; ++i)
        spread.push_back({i * spacing, 0.0});
    doc->goephonesStringSet = {spread};
    for (int i = 0; i < 48; ++i) {
        TravelTime record;
        record.traceSetID = static_cast<uint32_t>(i);
        record.shotPos2d = spread[i];
        record.ttMisurati.assign(48, 0.0);
        record.ttCalcolati.assign(48, 0.0);
        doc->ttArray.push_back(record);
    }
    const uint32_t cols = static_cast<uint32_t>(std::ceil(doc->prepareProfile()));
    doc->createGrid(cols, size.rows, 1.0, size.nV);

    std::vector<double> truth;
    for (uint32_t r = 0; r < size.rows; ++r)
        truth.insert(truth.end(), cols, 1.0 / (500.0 + 40.0 * (r + 0.5)));
    std::unique_ptr<Grid> start = std::move(doc->grid);
    doc->grid = std::make_unique<Grid>(size.rows, cols, size.nV, 1.0, truth, *doc->topography);
    doc->computeRayPaths();
    for (TravelTime& record : doc->ttArray)
        record.ttMisurati = record.ttCalcolati;
    doc->grid = std::move(start);
    doc->resetTomographyResults();
    return doc;
}

const TomoDocument& cachedSurvey(int which)
{
    static std::unique_ptr<TomoDocument> docs[3];
    if (!docs[which]) {
        std::cout.setstate(std::ios::failbit); // set-up progress lines
        docs[which] = survey(sizes[which]);
        std::cout.clear();
    }
    return *docs[which];
}

int32_t middleSource(const Grid& grid)
{
    return grid.surfaceNodeIndex(grid.col * grid.aLato / 2.0);
}

void graphCounters(benchmark::State& state, const Grid& grid)
{
    state.counters["nodes"] = static_cast<double>(grid.nodes.size());
    state.counters["edges"] = static_cast<double>(grid.numberOfEdges());
}

void BM_Dijkstra_Engine(benchmark::State& state)
{
    const Grid& grid = *cachedSurvey(static_cast<int>(state.range(0))).grid;
    std::vector<int32_t> previous;
    GridEdgeVector edges;
    for (auto _ : state) {
        DijkstraComputePaths(middleSource(grid), grid.edgeRows(), previous, edges);
        benchmark::DoNotOptimize(previous.data());
        benchmark::DoNotOptimize(edges.data());
    }
    graphCounters(state, grid);
}

// As a lane of the inversion runs it: the buffers are kept from one search
// to the next.
void BM_Dijkstra_EngineCallerBuffers(benchmark::State& state)
{
    const Grid& grid = *cachedSurvey(static_cast<int>(state.range(0))).grid;
    std::vector<int32_t> previous;
    GridEdgeVector edges;
    PathSearchScratch scratch;
    for (auto _ : state) {
        DijkstraComputePaths(middleSource(grid), grid.edgeRows(), previous, edges, nullptr,
                             scratch);
        benchmark::DoNotOptimize(previous.data());
        benchmark::DoNotOptimize(edges.data());
    }
    graphCounters(state, grid);
}

void BM_Dijkstra_OrderedSetReference(benchmark::State& state)
{
    const Grid& grid = *cachedSurvey(static_cast<int>(state.range(0))).grid;
    std::vector<int32_t> previous;
    GridEdgeVector edges;
    for (auto _ : state) {
        DijkstraComputePathsOrderedSet(middleSource(grid), grid.edgeRows(), previous, edges);
        benchmark::DoNotOptimize(previous.data());
        benchmark::DoNotOptimize(edges.data());
    }
    graphCounters(state, grid);
}

struct EdgeWeight {
    double weight;
};
using BoostGraph =
    boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeWeight>;

void BM_Dijkstra_BoostGraph(benchmark::State& state)
{
    const Grid& grid = *cachedSurvey(static_cast<int>(state.range(0))).grid;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::vector<EdgeWeight> weights;
    pairs.reserve(grid.numberOfEdges());
    weights.reserve(grid.numberOfEdges());
    const EdgeRows rows = grid.edgeRows();
    for (size_t v = 0; v < rows.nodeCount; ++v)
        for (uint64_t k = rows.first[v]; k < rows.first[v + 1]; ++k) {
            pairs.emplace_back(static_cast<int32_t>(v), rows.target[k]);
            weights.push_back({rows.weight[k]});
        }
    const BoostGraph graph(boost::edges_are_sorted, pairs.begin(), pairs.end(), weights.begin(),
                           grid.nodes.size());
    std::vector<BoostGraph::vertex_descriptor> predecessor(grid.nodes.size());
    std::vector<double> distance(grid.nodes.size());
    const auto search = [&] {
        const auto index = boost::get(boost::vertex_index, graph);
        boost::dijkstra_shortest_paths(
            graph, static_cast<BoostGraph::vertex_descriptor>(middleSource(grid)),
            boost::predecessor_map(boost::make_iterator_property_map(predecessor.begin(), index))
                .distance_map(boost::make_iterator_property_map(distance.begin(), index))
                .weight_map(boost::get(&EdgeWeight::weight, graph)));
    };

    // Same graph, same answer: the times must agree with the engine's.
    std::vector<int32_t> previous;
    GridEdgeVector edges;
    std::vector<double> ours;
    DijkstraComputePaths(middleSource(grid), grid.edgeRows(), previous, edges, &ours);
    search();
    if (ours != distance) {
        state.SkipWithError("Boost.Graph and the engine disagree on the times");
        return;
    }
    for (auto _ : state) {
        search();
        benchmark::DoNotOptimize(predecessor.data());
        benchmark::DoNotOptimize(distance.data());
    }
    graphCounters(state, grid);
}

unsigned usableCpus()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set))
                                                       : std::thread::hardware_concurrency();
}

// A fresh copy of a cached survey with its start grid. The document keeps
// its lanes, as the run command's document does from one external
// iteration to the next.
void copySurvey(const TomoDocument& master, TomoDocument& doc)
{
    std::unique_ptr<RayLanes> lanes = std::move(doc.rayLanes);
    doc = TomoDocument();
    doc.rayLanes = std::move(lanes);
    doc.goephonesStringSet = master.goephonesStringSet;
    doc.ttArray = master.ttArray;
    doc.xShift = master.xShift;
    doc.topographyX = master.topographyX;
    doc.topographyZ = master.topographyZ;
    doc.topography = std::make_unique<Splines::LinearSpline>("LinearSpline", false);
    doc.topography->buildFromPoints(doc.topographyX.data(), 1, doc.topographyZ.data(), 1,
                                    static_cast<uint32_t>(doc.topographyX.size()));
    const Grid& g = *master.grid;
    doc.grid = std::make_unique<Grid>(g.righe, g.col, g.nV, g.aLato, *doc.topography);
}

// The machine's load average over the last minute, beside every timing: the
// figures of a loaded machine say little on their own.
double loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double load = -1.0;
    in >> load;
    return load;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    return (*std::max_element(values.begin(), values.begin() + middle) + upper) / 2.0;
}

// The median 1-thread iteration (s) of each graph, for the rows of more
// threads that follow it in the same run.
double oneThreadIteration[3] = {0.0, 0.0, 0.0};

// Starting and stopping the pool's threads once (s): the iterations keep
// them, so only the first pays for it.
double threadStartStop(unsigned threads)
{
    const auto start = std::chrono::steady_clock::now();
    {
        LanePool pool(threads);
        pool.forRanges(threads, 1, [](unsigned, size_t, size_t) {});
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One external iteration from the start model on range(1) threads, and its
// phases, medians in ms: the searches, the 19 retraces, the 20 updates with
// the sums before each, the smoothing, the model written into the grid, the
// coverage, the threads started during the iteration and the rest
// (other_ms: the checks, the paths collected, the workers released). The
// survey is copied back before each run so that every run starts from the
// same grid. Rows of more than one thread also give, against the 1-thread
// row of the same graph in this run, the speed-up and the remainder: the
// iteration less its searches, as a percentage of the 1-thread iteration.
void BM_InversionIteration(benchmark::State& state)
{
    const int graph = static_cast<int>(state.range(0));
    const TomoDocument& master = cachedSurvey(graph);
    const unsigned threads = static_cast<unsigned>(state.range(1));
    TomoDocument doc;
    std::vector<IterationPhases> phases;
    for (auto _ : state) {
        state.PauseTiming();
        std::cout.setstate(std::ios::failbit); // the run's progress lines
        copySurvey(master, doc);
        state.ResumeTiming();

        benchmark::DoNotOptimize(doc.runTomographyOnThreads(threads, 20, 5, false, 3));

        state.PauseTiming();
        std::cout.clear();
        phases.push_back(doc.rayLanes->phases);
        state.ResumeTiming();
    }
    const auto phase = [&](double IterationPhases::*member) {
        std::vector<double> v;
        for (const IterationPhases& p : phases)
            v.push_back(p.*member);
        return median(v);
    };
    std::vector<double> rest, withoutSearches;
    for (const IterationPhases& p : phases) {
        rest.push_back(p.total - p.searches - p.retraces - p.updates - p.smoothing - p.modelWrite -
                       p.coverage - p.threadStartStop);
        withoutSearches.push_back(p.total - p.searches);
    }
    const double total = phase(&IterationPhases::total);
    state.counters["threads"] = threads;
    state.counters["usable_cpus"] = usableCpus();
    state.counters["load1"] = loadAverage();
    state.counters["iteration_ms"] = total * 1e3;
    state.counters["search_ms"] = phase(&IterationPhases::searches) * 1e3;
    state.counters["retrace_ms"] = phase(&IterationPhases::retraces) * 1e3;
    state.counters["update_ms"] = phase(&IterationPhases::updates) * 1e3;
    state.counters["smooth_ms"] = phase(&IterationPhases::smoothing) * 1e3;
    state.counters["model_ms"] = phase(&IterationPhases::modelWrite) * 1e3;
    state.counters["coverage_ms"] = phase(&IterationPhases::coverage) * 1e3;
    state.counters["threads_ms"] = phase(&IterationPhases::threadStartStop) * 1e3;
    state.counters["start_stop_ms"] = threadStartStop(threads) * 1e3;
    state.counters["other_ms"] = median(rest) * 1e3;
    if (threads == 1)
        oneThreadIteration[graph] = total;
    else if (oneThreadIteration[graph] > 0.0) {
        state.counters["speedup"] = oneThreadIteration[graph] / total;
        state.counters["remainder_pct"] = median(withoutSearches) / oneThreadIteration[graph] * 100;
    }
}

// The per-cell and per-edge steps of an iteration through the document's
// public entry points, on the calling thread: the 20 slowness updates, the
// smoothing, writing the model into the grid and the coverage.
void BM_InversionSerialSteps(benchmark::State& state)
{
    const TomoDocument& master = cachedSurvey(static_cast<int>(state.range(0)));
    TomoDocument doc;
    std::cout.setstate(std::ios::failbit);
    copySurvey(master, doc);
    doc.runTomographyOnThreads(1, 1, 5, false, 3); // rays, counts and flags
    std::cout.clear();
    const std::vector<double> coorslow(doc.grid->numberOfCells(), 0.0);
    const std::vector<double> coorcount = doc.coorcount;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k)
            benchmark::DoNotOptimize(doc.updateSlowness(coorslow, coorcount));
        const std::vector<double> model = doc.rayBasedSmoothing(5, 0.7);
        if (!doc.grid->setModel(model)) {
            state.SkipWithError("the smoothed model was refused");
            return;
        }
        doc.computeCoverage();
    }
}

// The fixed cost of one run of the lanes: 48 shots without receivers on a
// one-cell grid, so that nothing but the run itself is left to time. The
// lanes are busy, as within an external iteration (busy:1), or idle and
// asleep between runs (busy:0).
void BM_LaneRun(benchmark::State& state)
{
    const unsigned threads = static_cast<unsigned>(state.range(0));
    TomoDocument doc;
    doc.goephonesStringSet = {{}};
    for (int i = 0; i < 48; ++i) {
        TravelTime record;
        record.traceSetID = static_cast<uint32_t>(i);
        doc.ttArray.push_back(record);
    }
    doc.topography = std::make_unique<Splines::LinearSpline>("LinearSpline", false);
    const double x[] = {0.0, 10.0}, z[] = {0.0, 0.0};
    doc.topography->buildFromPoints(x, 1, z, 1, 2);
    std::cout.setstate(std::ios::failbit); // "step 1" and the batch lines
    doc.grid = std::make_unique<Grid>(1, 1, 2, 1.0, *doc.topography);
    std::vector<double> correction(1, 0.0), length(1, 0.0);
    {
        RayBatchRunner runner(doc, threads, false);
        const bool busy = state.range(1) != 0;
        const bool before = runner.lanes().pool.setBusy(busy);
        runner.trace(&correction, &length);
        for (auto _ : state) {
            runner.retrace(1, &correction, &length);
            benchmark::DoNotOptimize(correction.data());
        }
        runner.lanes().pool.setBusy(before);
    }
    std::cout.clear();
    state.counters["threads"] = threads;
    state.counters["load1"] = loadAverage();
    // Seconds per run, shown with its unit ("5.6us"); a value scaled to
    // microseconds would be shown as seconds.
    state.counters["run"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GridConstruction(benchmark::State& state)
{
    const Size size = sizes[state.range(0)];
    Splines::LinearSpline ground("LinearSpline", false);
    const double x[] = {0.0, 1000.0}, z[] = {0.0, 0.0};
    ground.buildFromPoints(x, 1, z, 1, 2);
    std::cout.setstate(std::ios::failbit); // "step 1"
    double bytesPerEdge = 0.0;
    for (auto _ : state) {
        Grid grid(size.rows, size.cols, size.nV, 1.0, ground);
        bytesPerEdge = double(grid.graphBytes()) / grid.numberOfEdges();
        benchmark::DoNotOptimize(grid.nodes.data());
    }
    std::cout.clear();
    Grid grid(size.rows, size.cols, size.nV, 1.0, ground);
    graphCounters(state, grid);
    state.counters["bytes_per_edge"] = bytesPerEdge;
}

} // namespace

BENCHMARK(BM_Dijkstra_Engine)->ArgName("graph")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dijkstra_EngineCallerBuffers)
    ->ArgName("graph")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dijkstra_OrderedSetReference)
    ->ArgName("graph")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dijkstra_BoostGraph)
    ->ArgName("graph")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
// Enough iterations for medians even of the slowest row.
BENCHMARK(BM_InversionIteration)
    ->ArgNames({"graph", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->MinTime(4.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_InversionSerialSteps)->ArgName("graph")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaneRun)
    ->ArgNames({"threads", "busy"})
    ->ArgsProduct({{1, 2, 4, 8}, {1, 0}})
    ->UseRealTime();
BENCHMARK(BM_GridConstruction)->ArgName("graph")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
