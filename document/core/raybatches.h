#pragma once
// The batch runner shared by computeRayPaths and the inversion: one worker per
// shot, traced by the lanes of the document's RayLanes (lanepool.h), which
// keep their threads and per-cell sums from one run, and one external
// iteration, to the next. In one run of the lanes every shot is traced, each into sums of
// its own; then the lanes take ranges of cells, and each range's totals are
// set to the shots' sums added strictly in shot order, so the results do not
// depend on the number of lanes, nor on which lane traced a shot, bit for
// bit. Log lines still name batches of T shots.

#include "dijkstracomputepathsthread.h"
#include "lanepool.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TomoDocument;

// Writes to the document's log, or to the console when it has none.
void logLine(const TomoDocument& doc, const std::string& text, int level = 0);

// The platform's hardware thread count, at least 1.
unsigned hardwareThreads();

// Wall time (s) of the phases of the last external iteration, for the
// benchmarks: the ray phase's searches, the solver runs' retraces, the
// solver updates with the sums before each, the smoothing, the model written
// into the grid, the coverage, and starting threads. `total` is the whole
// iteration (runTomographyOnThreads), the rest its serial steps.
struct IterationPhases {
    double searches = 0.0;
    double retraces = 0.0;
    double updates = 0.0;
    double smoothing = 0.0;
    double modelWrite = 0.0;
    double coverage = 0.0;
    double threadStartStop = 0.0;
    double total = 0.0;
};

// What a document keeps of its ray tracing between runs: the lanes and each
// lane's per-cell sums (all 0.0 between shots), and the phase times of its
// last external iteration. A lane's path search buffers live only through
// the searches of one tracing: kept beside the paths, they would raise the
// peak memory of a large survey.
class RayLanes
{
public:
    explicit RayLanes(unsigned lanes);

    struct Lane {
        std::vector<double> correction;
        std::vector<double> length;
        std::unique_ptr<PathSearchScratch> search; // during the searches only
    };

    // Gives the lanes' buffers back; the threads stay.
    void releaseBuffers();

    LanePool pool;
    std::vector<std::unique_ptr<Lane>> lanes; // one per lane of the pool
    IterationPhases phases;
};

// The document's lanes, `threads` of them (at least 1): those it keeps when
// their count is the same, otherwise new ones in their place.
RayLanes& documentLanes(TomoDocument& doc, unsigned threads);

// The lanes are busy while one lives: their idle threads wait busily between
// the runs and stages of one iteration instead of sleeping at once.
class BusyLanes
{
public:
    explicit BusyLanes(LanePool& pool) : pool(pool), before(pool.setBusy(true)) {}
    ~BusyLanes() { pool.setBusy(before); }
    BusyLanes(const BusyLanes&) = delete;
    BusyLanes& operator=(const BusyLanes&) = delete;

private:
    LanePool& pool;
    bool before;
};

class RayBatchRunner
{
public:
    // Work on the cells [begin, end) once their totals are complete.
    using CellStep = std::function<void(size_t begin, size_t end)>;

    // Checks every shot (spread index, time vector lengths, source and
    // receiver nodes on the grid's surface); a shot that fails is skipped for
    // the whole run: its ttCalcolati become 0.0, it adds no sums and no paths,
    // and a level-1 log line names it. `verbose` logs the batch lines of an
    // inversion; otherwise they only go to standard output. Takes the
    // document's lanes for `threads`.
    RayBatchRunner(TomoDocument& doc, unsigned threads, bool verbose);
    ~RayBatchRunner();
    RayBatchRunner(const RayBatchRunner&) = delete;
    RayBatchRunner& operator=(const RayBatchRunner&) = delete;

    // Ray phase: searches every shot; the totals (when given, one entry per
    // cell) become the shots' sums; `step`, when given, then runs over every
    // range of cells in the same run of the lanes; the paths are appended to
    // the document's rayPaths.
    void trace(std::vector<double>* correctionTotals, std::vector<double>* lengthTotals,
               const CellStep& step = {});
    // Solver run `iteration`: the same workers recompute times and sums along
    // their kept rays with the current slowness; totals and step as above.
    void retrace(int iteration, std::vector<double>* correctionTotals,
                 std::vector<double>* lengthTotals, const CellStep& step = {});

    RayLanes& lanes() { return rayLanes; }
    // Seconds of the last run: until every shot was traced, then the rest
    // (the totals and the step).
    double lastTracingSeconds() const { return tracingSeconds; }
    double lastCellSeconds() const { return cellSeconds; }

private:
    // A shot's sums in the cells its rays cross, in cell order.
    struct ShotSums {
        std::vector<uint32_t> cells;
        std::vector<double> correction;
        std::vector<double> length;
    };

    void runBatches(bool first, int iteration, std::vector<double>* correctionTotals,
                    std::vector<double>* lengthTotals, const CellStep& step);
    std::string skipReason(uint32_t shot) const;
    void traceShot(RayLanes::Lane& lane, size_t shot, bool first);
    // The totals of cells [begin, end): the sums of every shot, in shot order.
    void addSums(size_t begin, size_t end, std::vector<double>* correctionTotals,
                 std::vector<double>* lengthTotals) const;

    TomoDocument& doc;
    unsigned threads;
    bool verbose;
    RayLanes& rayLanes;
    std::vector<std::unique_ptr<DijkstraComputePathsThread>> workers; // null: shot skipped
    std::vector<ShotSums> shotSums;
    double tracingSeconds = 0.0;
    double cellSeconds = 0.0;
};
