// The travel-time inversion: one external iteration traces the rays, updates
// the slowness along them a number of times, smooths the model and writes it
// into the grid.

#include "Splines.hh"
#include "grid.h"
#include "lanepool.h"
#include "raybatches.h"
#include "smoothing.h"
#include "tomodocument.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

namespace
{

// Wall-clock seconds on the steady clock, which never goes back; used for every phase time below.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The solver update of cells [begin, end) (see updateSlowness); each cell
// reads and writes only its own entries.
void updateCells(TomoDocument& doc, size_t begin, size_t end, const std::vector<double>& coorslow,
                 const std::vector<double>& coorcount)
{
    std::vector<GridCell>& cells = doc.grid->cells;
    // Each update run adds at most one to a cell's rayDensity, so a cell crossed in every one of N
    // solver updates ends with density N.
    for (size_t c = begin; c < end; ++c) {
        GridCell& cell = cells[c];
        if (coorcount[c] > 0.0)
            doc.rayDensity[c] += 1;
        // A cell with no correction sum keeps its slowness untouched, including the velocity
        // clamps below.
        if (coorslow[c] != 0.0) {
            const double s = cell.slowness;
            // The mean correction per unit of ray count. Example: s = 0.001 (1000 m/s), coorslow =
            // -0.001, coorcount = 2 gives updated 0.0015, so wanted is 666.7 m/s.
            double updated = s - coorslow[c] / coorcount[c];
            const double v = 1.0 / s;
            const double wanted = 1.0 / updated;
            // When coorcount is 0 but coorslow is not, updated is infinite and wanted is ±0. A
            // negative updated also gives a wanted of 0 or below. In both cases the cell is
            // skipped.
            if (wanted > 0.0) { // also false for NaN
                // A single update may change the velocity by at most -40%/+40%. From 1000 m/s, a
                // wanted 500 m/s becomes s/0.6 (600 m/s) and a wanted 2000 m/s becomes s/1.4 (1400
                // m/s). The 666.7 m/s of the example stays.
                if (0.6 * v > wanted)
                    updated = s * 1.6666666666666667;
                else if (wanted > 1.4 * v)
                    updated = s * 0.7142857142857143;
                // The document's velocity bounds come after the ±40% limit, so they win over it;
                // the maxVelocity check runs last.
                if (doc.minVelocity > 1.0 / updated)
                    updated = 1.0 / doc.minVelocity;
                if (1.0 / updated > doc.maxVelocity)
                    updated = 1.0 / doc.maxVelocity;
                cell.slowness = updated;
            }
        }
    }
}

void markCoverage(TomoDocument& doc, LanePool& lanes);

} // namespace

std::vector<double> TomoDocument::runTomography(int solverIterations, int smoothing,
                                                bool multithread, bool symmetric, int smoothingType)
{
    // Without multithreading, a single lane runs the whole inversion.
    return runTomographyOnThreads(multithread ? hardwareThreads() : 1u, solverIterations, smoothing,
                                  symmetric, smoothingType);
}

std::vector<double> TomoDocument::runTomographyOnThreads(unsigned threads, int solverIterations,
                                                         int smoothing, bool symmetric,
                                                         int smoothingType)
{
    logLine(*this, "TomoDocument::runTomography");
    // Each refusal returns an empty vector and leaves the grid and model unchanged.
    if (!grid || grid->numberOfCells() == 0 || !topography) {
        logLine(*this, "Inversion refused: there is no grid with cells under a topography", 1);
        return {};
    }
    if (smoothing < 1) {
        logLine(*this, "Inversion refused: the smoothing parameter must be at least 1", 1);
        return {};
    }
    const auto start = std::chrono::steady_clock::now();
    // A thread count of 0 is treated as 1.
    const unsigned T = std::max(1u, threads);
    RayLanes& lanes = documentLanes(*this, T);
    const BusyLanes busy(lanes.pool);
    std::vector<double> result = runTomography_fast(static_cast<int>(T), solverIterations,
                                                    smoothing, symmetric, smoothingType);

    // Only the slowness changes from one iteration to the next: the model
    // goes into the same graph rather than a second one built beside it,
    // which would double the memory of a large survey.
    auto phaseStart = std::chrono::steady_clock::now();
    // setModel changes nothing when the smoothed result lacks one finite positive slowness per
    // cell. The old model then stays in the grid, and the caller gets an empty vector instead of
    // the rejected model.
    if (!grid->setModel(result, lanes.pool)) {
        logLine(*this, "Inversion: the new model does not fit the grid; the grid is kept", 1);
        return {};
    }
    lanes.phases.modelWrite = secondsSince(phaseStart);
    has_tomographic_info = true;
    phaseStart = std::chrono::steady_clock::now();
    // Coverage comes from the rayDensity that the tracing just filled, so it must follow
    // runTomography_fast.
    markCoverage(*this, lanes.pool);
    lanes.phases.coverage = secondsSince(phaseStart);
    lanes.phases.total = secondsSince(start);
    return result;
}

// The caller must have set up the grid; topography and smoothing are not checked here. The start
// time uses the system clock because it is printed as a date below.
std::vector<double> TomoDocument::runTomography_fast(int threads, int solverIterations,
                                                     int smoothing, bool symmetric,
                                                     int smoothingType)
{
    logLine(*this, "TomoDocument::runTomography_fast");
    const auto start = std::chrono::system_clock::now();
    if (!grid || grid->numberOfCells() == 0) {
        logLine(*this, "Inversion refused: there is no grid with cells", 1);
        return {};
    }
    rayPaths.clear();
    logLine(*this, " Forwarding ... ");

    const size_t cellCount = grid->numberOfCells();
    const unsigned T = threads < 1 ? 1u : static_cast<unsigned>(threads);
    std::vector<double> coorslow(cellCount, 0.0);
    // coorcount and rayDensity are document members, reset here so every iteration counts from
    // zero. coorslow is local.
    coorcount.assign(cellCount, 0.0);
    rayDensity.assign(cellCount, 0);
    logLine(*this, " [TOTAL N. THREADS] " + std::to_string(ttArray.size()) + " to be run " +
                       std::to_string(T) + " by " + std::to_string(T));
    RayLanes& lanes = documentLanes(*this, T);
    const BusyLanes busy(lanes.pool);
    IterationPhases& phases = lanes.phases;
    phases = IterationPhases();
    const double threadStart = lanes.pool.threadStartSeconds();
    {
        RayBatchRunner runner(*this, T, true);
        // Each solver update follows the sums of its cells in the same run
        // of the lanes as the tracing that gave them.
        const RayBatchRunner::CellStep update = [&](size_t begin, size_t end) {
            updateCells(*this, begin, end, coorslow, coorcount);
        };
        const RayBatchRunner::CellStep noStep;
        // With solverIterations <= 0, the rays are traced but no cell is updated and no retrace
        // follows.
        runner.trace(&coorslow, &coorcount, solverIterations > 0 ? update : noStep);
        phases.searches = runner.lastTracingSeconds();
        phases.updates = runner.lastCellSeconds();

        const std::time_t end =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now() - start);
        std::cout << "finished iteration at " << std::ctime(&end)
                  << "elapsed time: " << elapsed.count() << "s" << std::endl;

        // The first update ran with the trace above, so the total number of updates is
        // solverIterations. For example, 3 gives one trace and 2 retraces.
        for (int k = 1; k < solverIterations; ++k) {
            runner.retrace(solverIterations, &coorslow, &coorcount, update);
            phases.retraces += runner.lastTracingSeconds();
            phases.updates += runner.lastCellSeconds();
        }
    }
    // Time spent starting and stopping lane threads during the runs above.
    phases.threadStartStop = lanes.pool.threadStartSeconds() - threadStart;

    // A symmetric smoothing passes 1.0 to smoothModel; otherwise 0.7.
    const double f = symmetric ? 1.0 : 0.7;
    const auto smoothingStart = std::chrono::steady_clock::now();
    std::vector<double> result = smoothModel(*this, smoothingType, smoothing, f, lanes.pool);
    phases.smoothing = secondsSince(smoothingStart);
    return result;
}

std::vector<double> TomoDocument::updateSlowness(const std::vector<double>& coorslow,
                                                 const std::vector<double>& coorcount)
{
    // The result matches coorslow's length. Entries beyond the grid or coorcount stay 0, and
    // without a grid the whole result is zeros.
    std::vector<double> result(coorslow.size(), 0.0);
    if (!grid)
        return result;
    // rayDensity is grown to count so that updateCells never reads past its end.
    const size_t count = std::min({coorslow.size(), coorcount.size(), grid->numberOfCells()});
    if (rayDensity.size() < count)
        rayDensity.resize(count, 0);
    updateCells(*this, 0, count, coorslow, coorcount);
    for (size_t c = 0; c < count; ++c)
        result[c] = grid->cells[c].slowness;
    return result;
}

namespace
{

// coverageBottom through the boundary points, when there are enough for a curve.
void replaceCoverageBottom(std::unique_ptr<Splines::BesselSpline>& coverageBottom,
                           const std::vector<double>& x, const std::vector<double>& z)
{
    // With fewer than two points, the previous coverageBottom stays in place.
    if (x.size() < 2)
        return;
    auto spline = std::make_unique<Splines::BesselSpline>("BesselSpline", false);
    spline->buildFromPoints(x.data(), 1, z.data(), 1, static_cast<uint32_t>(x.size()));
    coverageBottom = std::move(spline);
}

// computeCoverage with the columns split over the lanes; the boundary points
// are then taken in column order.
void markCoverage(TomoDocument& doc, LanePool& lanes)
{
    if (!doc.grid)
        return;
    Grid& grid = *doc.grid;
    // Every cell's density is read below, so a shorter vector would be read past its end.
    if (doc.rayDensity.size() < grid.numberOfCells()) {
        logLine(doc, "Coverage refused: the ray density does not cover the grid", 1);
        return;
    }
    // One entry per column, written only by the lane owning that column, so the lanes share no
    // entry. The serial pass afterwards keeps column order.
    std::vector<char> found(grid.col, 0);
    std::vector<std::pair<double, double>> point(grid.col);
    lanes.forRanges(grid.col, 16, [&](unsigned, size_t begin, size_t end) {
        for (size_t c = begin; c < end; ++c) {
            bool covered = false;
            // Rows are scanned from the bottom up to row 1; row 0 is never visited and its flag is
            // kept. With righe = 4 and densities 0, 2, 0 in rows 3, 2, 1, row 3 becomes uncovered,
            // while rows 2 and 1 become covered and row 2's centre is recorded.
            for (uint32_t r = grid.righe; r-- > 1;) {
                const size_t i = r * size_t(grid.col) + c;
                if (!covered && doc.rayDensity[i] > 0) {
                    covered = true;
                    found[c] = 1;
                    point[c] = grid.cellCentre(static_cast<uint32_t>(i));
                }
                // Every cell above the deepest ray-crossed cell counts as covered, even one with
                // zero density.
                grid.cells[i].to_be_draw = covered;
            }
        }
    });
    std::vector<double> x, z;
    for (size_t c = 0; c < grid.col; ++c)
        if (found[c]) {
            // Grid x minus xShift gives profile x, the frame of coverageBottom.
            x.push_back(point[c].first - doc.xShift);
            z.push_back(point[c].second);
        }
    replaceCoverageBottom(doc.coverageBottom, x, z);
}

} // namespace

void TomoDocument::computeCoverage()
{
    // The same marking run serially in one lane.
    LanePool one(1);
    markCoverage(*this, one);
}

void TomoDocument::computeCoverageBottom()
{
    if (!grid)
        return;
    std::vector<double> x, z;
    // Here the deepest cell already flagged to_be_draw in each column is used, not the ray
    // density; row 0 is again excluded.
    for (uint32_t c = 0; c < grid->col; ++c)
        for (uint32_t r = grid->righe; r-- > 1;) {
            const uint32_t i = r * grid->col + c;
            if (grid->cells[i].to_be_draw) {
                const auto centre = grid->cellCentre(i);
                x.push_back(centre.first - xShift);
                z.push_back(centre.second);
                std::cout << x.back() << " " << xShift << std::endl;
                break;
            }
        }
    replaceCoverageBottom(coverageBottom, x, z);
}

void TomoDocument::resetInfoDensity()
{
    // Only the size changes. Added entries are -1, existing values are kept, and a vector that
    // already fits stays as it is.
    const size_t count = grid ? grid->numberOfCells() : 0;
    if (info_density.size() != count)
        info_density.resize(count, -1.0);
}
