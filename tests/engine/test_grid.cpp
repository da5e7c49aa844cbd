// The tomographic grid: graph sizes, node geometry, cell models, the snap of
// surface positions to nodes, and the refusals that keep a bad grid empty.

#include "Splines.hh"
#include "dijkstracomputepathsthread.h"
#include "grid.h"
#include "surveyfixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{

// GridEdge records are compared byte for byte in expectSameGraph, so this size check fails the
// build as soon as a field or padding changes the record's size.
static_assert(sizeof(GridEdge) == 24, "the graph's memory budget counts on 24-byte edges");

// Builds a piecewise linear ground profile through the points (x[i], z[i]) with stride 1; the
// point count comes from x, so z must hold at least as many values.
std::unique_ptr<Splines::LinearSpline> groundAt(std::vector<double> x, std::vector<double> z)
{
    auto spline = std::make_unique<Splines::LinearSpline>("LinearSpline", false);
    spline->buildFromPoints(x.data(), 1, z.data(), 1, static_cast<uint32_t>(x.size()));
    return spline;
}

// One expected size: a rows × cols grid with nV nodes on each cell side must give exactly `nodes`
// nodes and `edges` edges.
struct SizeCase {
    uint32_t rows, cols, nV;
    size_t nodes, edges;
};

class GridSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(GridSize, NodesAndEdgesMatchTheNumbering)
{
    const SizeCase c = GetParam();
    auto ground = fixture::flatGround();
    Grid grid(c.rows, c.cols, c.nV, 1.0, *ground);

    // H counts the nodes on one horizontal grid line and V the side nodes strictly between two
    // lines. For 2 × 3 with nV 6: H = 5·3+1 = 16, V = 4·4 = 16, so 16·3 + 16·2 = 80 nodes.
    const size_t H = (c.nV - 1) * c.cols + 1, V = (c.nV - 2) * (c.cols + 1);
    EXPECT_EQ(grid.nodes.size(), c.nodes);
    EXPECT_EQ(grid.nodes.size(), H * (c.rows + 1) + V * c.rows);
    // The edges are stored as rows: node i owns the slots first[i] up to first[i+1], so the
    // offsets must start at 0 and never decrease.
    const EdgeRows rows = grid.edgeRows();
    ASSERT_EQ(rows.nodeCount, grid.nodes.size());
    EXPECT_EQ(rows.first[0], 0u);
    size_t edges = 0;
    for (size_t i = 0; i < grid.nodes.size(); ++i) {
        const GridNode& node = grid.nodes[i];
        EXPECT_EQ(node.id, i);
        // A coordinate still at DBL_MAX marks a node the constructor never placed.
        EXPECT_NE(node.x, DBL_MAX) << "node " << i << " never positioned";
        ASSERT_LE(rows.first[i], rows.first[i + 1]) << "node " << i;
        // Summing the row widths counts every edge once, which must agree with both counts the
        // grid reports itself.
        edges += rows.first[i + 1] - rows.first[i];
        // The tie-break of the ray tracer relies on cell-index order.
        for (uint64_t k = rows.first[i] + 1; k < rows.first[i + 1]; ++k)
            EXPECT_LE(rows.cell[k - 1], rows.cell[k]) << "node " << i;
    }
    EXPECT_EQ(edges, c.edges);
    EXPECT_EQ(rows.edgeCount(), c.edges);
    EXPECT_EQ(grid.numberOfEdges(), c.edges);
    // Per cell the count is 12·nV² − 24·nV + 8; for nV 6 that is 296, and 296 × 6 cells = 1776.
    EXPECT_EQ(edges, size_t(c.rows) * c.cols * (12 * c.nV * c.nV - 24 * c.nV + 8));
    // With two nodes per side V is 0, so cells have corners only and no side nodes.
    if (c.nV == 2) {
        EXPECT_TRUE(grid.cells[0].left.empty());
        EXPECT_TRUE(grid.cells[0].right.empty());
    }
}

// Worked checks: for 3 × 4 with nV 5, H = 17 and V = 15, giving 17·4 + 15·3 = 113 nodes and 12·188
// = 2256 edges; 1 × 1 with nV 2 gives 4 nodes and 8 edges.
INSTANTIATE_TEST_SUITE_P(Counts, GridSize,
                         ::testing::Values(SizeCase{2, 3, 6, 80, 1776},
                                           SizeCase{3, 4, 5, 113, 2256}, SizeCase{1, 1, 2, 4, 8}));

TEST(GridGeometry, NodesFollowTheGroundAndSideNodesStepDownFromTheUpperCorner)
{
    for (double elevation : {0.0, 10.0}) {
        SCOPED_TRACE("elevation " + std::to_string(elevation));
        // Flat ground at the given elevation; node z grows downwards and the ground line sits at z
        // = −elevation, so raising the ground by 10 shifts every node by −10.
        auto ground = groundAt({0.0, 100.0}, {elevation, elevation});
        Grid grid(3, 4, 5, 1.0, *ground);
        for (uint32_t i = 0; i < grid.cells.size(); ++i) {
            const GridCell& cell = grid.cells[i];
            // Cells are numbered row by row over 4 columns, and the integer division happens
            // before the conversion to double, e.g. cell 9 gives r = 2 and c = 1.
            const double r = i / 4, c = i % 4;
            for (int k = 0; k < 5; ++k) {
                EXPECT_DOUBLE_EQ(cell.top[k]->z, r - elevation);
                EXPECT_DOUBLE_EQ(cell.bottom[k]->z, r + 1 - elevation);
                // With nV 5 the top nodes are 1/(5−1) = 0.25 apart, starting at the cell's left
                // corner.
                EXPECT_DOUBLE_EQ(cell.top[k]->x, c + 0.25 * k);
            }
            // Only the nV − 2 = 3 inner side nodes are listed, at 0.25, 0.5 and 0.75 below the
            // upper corner; the corners belong to top and bottom.
            for (int j = 0; j < 3; ++j) {
                EXPECT_DOUBLE_EQ(cell.left[j]->z, r + (j + 1) * 0.25 - elevation);
                EXPECT_DOUBLE_EQ(cell.left[j]->x, c);
                EXPECT_DOUBLE_EQ(cell.right[j]->x, c + 1);
            }
        }
        const auto centre = grid.cellCentre(0);
        EXPECT_DOUBLE_EQ(centre.first, 0.5);
        EXPECT_DOUBLE_EQ(centre.second, 0.5 - elevation);
    }
}

// Velocity of the cell row whose upper line lies at `depth`.
double builtInVelocityAt(double depth, double cellSide)
{
    auto ground = fixture::flatGround();
    // Rounds depth to a row index, e.g. 2.9 / 0.1 → 29, and builds just enough rows that this row
    // is the last one; a single column with nV 2 keeps the grid minimal.
    const uint32_t row = static_cast<uint32_t>(std::lround(depth / cellSide));
    Grid grid(row + 1, 1, 2, cellSide, *ground);
    return 1.0 / grid.cells[row].slowness;
}

TEST(GridModels, BuiltInDepthModelJumpsAtThreeAndTwentyMetres)
{
    EXPECT_NEAR(builtInVelocityAt(2.9, 0.1), 461.0, 1e-9);
    // 3.0 / 0.5 lands on row 6, 20.0 / 0.5 on row 40 and 20.5 / 0.5 on row 41; the last two
    // differ, so the model still changes below 20 m.
    EXPECT_DOUBLE_EQ(builtInVelocityAt(3.0, 0.5), 1150.0);
    EXPECT_DOUBLE_EQ(builtInVelocityAt(20.0, 0.5), 2000.0);
    EXPECT_DOUBLE_EQ(builtInVelocityAt(20.5, 0.5), 3012.5);
}

// A natural cubic through a sharp step overshoots to negative velocities;
// those rows must be held at the minimum velocity, not turned into negative
// slowness.
TEST(GridModels, VelocitySplineIsHeldAtTheMinimumVelocity)
{
    Splines::CubicSpline velocity("CubicSpline", false);
    const double d[] = {0.0, 10.0, 10.5, 20.0};
    const double v[] = {300.0, 400.0, 2500.0, 2600.0};
    velocity.buildFromPoints(d, 1, v, 1, 4);
    // Guards the premise: unless the spline dips below zero at depths 1 to 9, the clamp below is
    // never exercised.
    for (int r = 1; r <= 9; ++r)
        ASSERT_LT(velocity(r), 0.0) << "the case needs an overshoot at depth " << r;

    auto ground = fixture::flatGround();
    Grid grid(11, 2, 3, 1.0, *ground, velocity, 250.0);
    ASSERT_EQ(grid.numberOfCells(), 22u);
    for (int r = 0; r <= 10; ++r) {
        // Row 0 lies at depth 0 (300 m/s) and row 10 at depth 10 (400 m/s); rows 1 to 9 fall in
        // the overshoot and are held at the 250 m/s minimum passed to the constructor.
        const double expected = r == 0 ? 300.0 : r == 10 ? 400.0 : 250.0;
        // With two columns, cell r·2 is column 0 of row r.
        EXPECT_DOUBLE_EQ(1.0 / grid.cells[r * 2].slowness, expected) << "row " << r;
        // A row held at the minimum is still flagged for drawing.
        EXPECT_TRUE(grid.cells[r * 2].to_be_draw);
    }
}

TEST(GridModels, SavedGridKeepsItsFlags)
{
    auto ground = fixture::flatGround();
    std::vector<bool> flags = {true, false, false, true, false, true};
    // The saved-grid constructor takes one slowness value and one flag per cell, 2 × 3 = 6 here,
    // and stores them exactly as given.
    Grid grid(2, 3, 4, 1.0, std::vector<double>(6, 0.002), flags, *ground);
    ASSERT_EQ(grid.numberOfCells(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(grid.cells[i].to_be_draw, flags[i]) << i;
        EXPECT_EQ(grid.cells[i].slowness, 0.002);
    }
}

struct SavedCase {
    const char* name;
    std::vector<double> slowness;
    size_t flags;
    uint32_t nV;
};

class CorruptSavedGrid : public ::testing::TestWithParam<SavedCase>
{
};

// Every case must leave the grid with no cells and no nodes and report on stderr instead of
// throwing.
TEST_P(CorruptSavedGrid, IsRejectedWithoutAnException)
{
    const SavedCase& c = GetParam();
    auto ground = fixture::flatGround();
    ::testing::internal::CaptureStderr();
    // A 3 × 4 grid has 12 cells, so 11 values or 11 flags are a size mismatch.
    Grid grid(3, 4, c.nV, 1.0, c.slowness, std::vector<bool>(c.flags, true), *ground);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(grid.numberOfCells(), 0u);
    EXPECT_TRUE(grid.nodes.empty());
    EXPECT_NE(err.find(" : Error creating the grid "), std::string::npos) << err;
}

std::vector<double> twelveWith(double bad)
{
    // Twelve valid values with only cell 7 replaced, so a refusal can come only from that one
    // value.
    std::vector<double> s(12, 0.001);
    s[7] = bad;
    return s;
}

// nV 1 gives a side with a single node and is refused the same way as the bad values; each case is
// named so a failure shows which refusal broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptSavedGrid,
    ::testing::Values(SavedCase{"elevenValues", std::vector<double>(11, 0.001), 12, 6},
                      SavedCase{"elevenFlags", std::vector<double>(12, 0.001), 11, 6},
                      SavedCase{"zeroSlowness", twelveWith(0.0), 12, 6},
                      SavedCase{"negativeSlowness", twelveWith(-0.001), 12, 6},
                      SavedCase{"nanSlowness", twelveWith(NAN), 12, 6},
                      SavedCase{"oneNodePerSide", std::vector<double>(12, 0.001), 12, 1}),
    [](const ::testing::TestParamInfo<SavedCase>& param) { return std::string(param.param.name); });

// The estimate the grid dialog and the grid itself refuse by covers what a
// built grid holds, with little to spare: the transient per-node counts of
// the construction and nothing more.
TEST(GridMemory, EstimateCoversWhatTheGridHolds)
{
    auto ground = fixture::flatGround();
    const struct {
        uint32_t rows, cols, nV;
    } sizes[] = {{12, 40, 3}, {24, 48, 6}, {10, 20, 10}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols) + ", " +
                     std::to_string(c.nV) + " nodes");
        Grid grid(c.rows, c.cols, c.nV, 1.0, *ground);
        ASSERT_EQ(grid.numberOfCells(), size_t(c.rows) * c.cols);
        // The estimate may exceed the bytes the built grid reports by at most 10 %, and must never
        // fall short of them.
        const double estimate = gridMemoryBytes(c.rows, c.cols, c.nV);
        const double held = double(grid.graphBytes());
        EXPECT_GE(estimate, held);
        EXPECT_LE(estimate, held * 1.1);
    }
}

// 0.1 m cells on a 3 km line with 16 nodes per side: about 2.6e10 nodes, past
// what a node number can hold. It must be refused before anything is allocated.
TEST(GridRefusal, OversizedGridIsLeftEmpty)
{
    auto ground = fixture::flatGround();
    ::testing::internal::CaptureStderr();
    // H = 15·30000 + 1 nodes on each of 30001 lines plus 14·30001 side nodes in each of 30000 rows
    // gives about 2.6e10.
    Grid grid(30000, 30000, 16, 0.1, *ground);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(grid.numberOfCells(), 0u);
    EXPECT_TRUE(grid.nodes.empty());
    EXPECT_NE(err.find(" : Error creating the grid "), std::string::npos) << err;
    // Snapping on a refused grid must report NoNode rather than index into the empty node list.
    EXPECT_EQ(grid.surfaceNodeIndex(1.0), Grid::NoNode);
}

TEST(GridRefusal, FailingSurfaceSplineLeavesTheGridEmpty)
{
    // A spline with no points; its own error text ("npts == 0") must reach stderr along with the
    // grid's refusal.
    Splines::LinearSpline empty("LinearSpline", false);
    ::testing::internal::CaptureStderr();
    Grid grid(2, 2, 4, 1.0, empty);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(grid.numberOfCells(), 0u);
    EXPECT_NE(err.find("npts == 0"), std::string::npos) << err;
    EXPECT_NE(err.find(" : Error creating the grid "), std::string::npos) << err;
}

// Side nodes are spaced down from the upper corner, so under a steep step the
// last one may lie below the lower corner. Weights must still be usable.
TEST(GridGeometry, FiveMetreStepKeepsEveryWeightFiniteAndPositive)
{
    // The ground rises 5 m between x 10 and 10.5, steep enough on 1 m cells that lower side nodes
    // can end up below the lower corner.
    auto ground = groundAt({0.0, 10.0, 10.5, 40.0}, {0.0, 0.0, 5.0, 5.0});
    Grid grid(6, 30, 6, 1.0, *ground);
    ASSERT_EQ(grid.numberOfCells(), 180u);
    const EdgeRows rows = grid.edgeRows();
    for (size_t k = 0; k < rows.edgeCount(); ++k) {
        ASSERT_TRUE(std::isfinite(rows.weight[k]) && rows.weight[k] >= 0.0);
        ASSERT_TRUE(std::isfinite(rows.length[k]));
    }
    std::vector<int32_t> previous;
    GridEdgeVector edges;
    std::vector<double> times;
    // A shortest-path run from the surface node at x 1 must reach the node at x 29, across the
    // step, in finite time.
    DijkstraComputePaths(grid.surfaceNodeIndex(1.0), rows, previous, edges, &times);
    EXPECT_TRUE(std::isfinite(times[grid.surfaceNodeIndex(29.0)]));
}

// Every edge of the graph in node order, as whole records.
std::vector<GridEdge> allEdges(const Grid& grid)
{
    const EdgeRows rows = grid.edgeRows();
    std::vector<GridEdge> edges;
    for (size_t k = 0; k < rows.edgeCount(); ++k)
        edges.push_back(rows.edge(k));
    return edges;
}

// Two grids count as the same graph only if cells, node positions, row offsets, weight bounds and
// every edge record all match.
void expectSameGraph(const Grid& a, const Grid& b)
{
    ASSERT_EQ(a.numberOfCells(), b.numberOfCells());
    for (size_t i = 0; i < a.numberOfCells(); ++i) {
        EXPECT_EQ(a.cells[i].slowness, b.cells[i].slowness) << "cell " << i;
        EXPECT_EQ(a.cells[i].to_be_draw, b.cells[i].to_be_draw) << "cell " << i;
    }
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (size_t i = 0; i < a.nodes.size(); ++i) {
        EXPECT_EQ(a.nodes[i].x, b.nodes[i].x) << "node " << i;
        EXPECT_EQ(a.nodes[i].z, b.nodes[i].z) << "node " << i;
    }
    const EdgeRows ra = a.edgeRows(), rb = b.edgeRows();
    ASSERT_EQ(ra.nodeCount, rb.nodeCount);
    // The offset array holds nodeCount + 1 entries, so the loop runs through index nodeCount
    // itself.
    for (size_t i = 0; i <= ra.nodeCount; ++i)
        ASSERT_EQ(ra.first[i], rb.first[i]) << "node " << i;
    // The queue's width follows the weights.
    EXPECT_EQ(ra.smallestWeight, rb.smallestWeight);
    EXPECT_EQ(ra.largestWeight, rb.largestWeight);
    // The edges are compared with memcmp, so two records match only if every byte does, padding
    // included.
    const std::vector<GridEdge> ea = allEdges(a), eb = allEdges(b);
    ASSERT_EQ(ea.size(), eb.size());
    for (size_t k = 0; k < ea.size(); ++k)
        ASSERT_EQ(std::memcmp(&ea[k], &eb[k], sizeof(GridEdge)), 0) << "edge " << k;
}

// A model with a different slowness in nearly every cell.
std::vector<double> scatteredModel(size_t cells)
{
    std::vector<double> s;
    for (size_t i = 0; i < cells; ++i)
        s.push_back(1.0 / (250.0 + double(i * 7919 % 3251)));
    return s;
}

struct GroundCase {
    const char* name;
    std::vector<double> x, z;
};

class ModelWrittenIntoTheGrid : public ::testing::TestWithParam<GroundCase>
{
};

// The inversion writes each new model into its grid instead of building a
// second one: the result must be the grid a fresh build from that model gives.
TEST_P(ModelWrittenIntoTheGrid, EqualsAFreshBuildEdgeForEdge)
{
    const GroundCase& c = GetParam();
    auto ground = groundAt(c.x, c.z);
    Grid updated(6, 30, 6, 1.0, *ground);
    ASSERT_EQ(updated.numberOfCells(), 180u);
    // Clearing two draw flags first shows that setModel resets the flags to what a fresh build
    // gives, since expectSameGraph compares them.
    updated.cells[0].to_be_draw = false;
    updated.cells[77].to_be_draw = false;
    const std::vector<double> model = scatteredModel(180);
    ASSERT_TRUE(updated.setModel(model));
    // A fresh build from the same model and ground is the reference the updated grid must equal.
    const Grid fresh(6, 30, 6, 1.0, model, *ground);
    expectSameGraph(updated, fresh);
}

INSTANTIATE_TEST_SUITE_P(Grounds, ModelWrittenIntoTheGrid,
                         ::testing::Values(GroundCase{"flat", {0.0, 100.0}, {0.0, 0.0}},
                                           GroundCase{"hilly",
                                                      {0.0, 7.0, 10.0, 10.5, 19.0, 40.0},
                                                      {0.0, 1.5, 0.2, 4.0, 2.5, 3.0}}),
                         [](const ::testing::TestParamInfo<GroundCase>& param) {
                             return std::string(param.param.name);
                         });

struct RefusedModelCase {
    const char* name;
    size_t size;
    size_t badCell;
    double badValue;
};

class RefusedModel : public ::testing::TestWithParam<RefusedModelCase>
{
};

TEST_P(RefusedModel, LeavesTheGridAsItWas)
{
    const RefusedModelCase& c = GetParam();
    auto ground = groundAt({0.0, 100.0}, {0.0, 0.0});
    Grid grid(6, 30, 6, 1.0, *ground);
    // Marks cell 5 so the test can see whether a refused model touched any cell state.
    grid.cells[5].to_be_draw = false;
    const Grid before(6, 30, 6, 1.0, *ground);
    std::vector<double> model = scatteredModel(c.size);
    // For the size cases badCell 999 is past the end, so only the length is wrong.
    if (c.badCell < model.size())
        model[c.badCell] = c.badValue;
    EXPECT_FALSE(grid.setModel(model));
    // The flag must survive the refusal; it is then reset so the remaining state can be compared
    // with a default build.
    EXPECT_FALSE(grid.cells[5].to_be_draw);
    grid.cells[5].to_be_draw = true;
    expectSameGraph(grid, before);
}

// DBL_MAX / 1.3 stays finite on the 1 m edges, but on the √2 ≈ 1.414 m diagonals the product
// exceeds DBL_MAX.
INSTANTIATE_TEST_SUITE_P(Values, RefusedModel,
                         ::testing::Values(RefusedModelCase{"tooFew", 179, 999, 0.0},
                                           RefusedModelCase{"tooMany", 181, 999, 0.0},
                                           RefusedModelCase{"notANumber", 180, 179, NAN},
                                           RefusedModelCase{"infinite", 180, 3, INFINITY},
                                           RefusedModelCase{"zero", 180, 100, 0.0},
                                           RefusedModelCase{"negative", 180, 0, -0.001},
                                           // finite, but length x slowness overflows on the last
                                           // cell's edges, after all others were checked
                                           RefusedModelCase{"productOverflows", 180, 179, DBL_MAX},
                                           // only the diagonals (sqrt 2 m) of cell 42 overflow;
                                           // its shorter edges stay finite
                                           RefusedModelCase{"onlyTheLongestEdgesOverflow", 180, 42,
                                                            DBL_MAX / 1.3}),
                         [](const ::testing::TestParamInfo<RefusedModelCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(GridSurface, SmoothingReplacesInnerSamplesByTheMeanOfTheirNeighbours)
{
    Grid grid;
    for (int k = 0; k < 9; ++k)
        grid.surfaceValues.push_back(k * k);
    std::vector<double> expected = grid.surfaceValues;
    // Only index 4 has four samples on each side; the mean of those eight, excluding 16 itself, is
    // (0+1+4+9+25+36+49+64) / 8 = 23.5.
    expected[4] = 23.5;
    EXPECT_EQ(grid.smoothedSurface(), expected);

    // With eight samples no index has four on each side, so nothing changes.
    grid.surfaceValues.pop_back();
    EXPECT_EQ(grid.smoothedSurface(), grid.surfaceValues);
}

struct SnapCase {
    uint32_t nV;
    double x;
    int32_t node;
};

class SurfaceNodeIndex : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P(SurfaceNodeIndex, SnapsOnlyWhatLiesOnANode)
{
    const SnapCase c = GetParam();
    auto ground = fixture::flatGround();
    // One row of 10 cells, so surface nodes lie 1/(nV−1) apart from x 0 to 10.
    Grid grid(1, 10, c.nV, 1.0, *ground);
    EXPECT_EQ(grid.surfaceNodeIndex(c.x), c.node);
}

// With nV 5 the nodes are 0.25 apart and number 0 to 40. The table pins 9.9 → 39, −0.125 → 0 and
// 10.0 → 40, while 10.25 and −0.25 give NoNode.
INSTANTIATE_TEST_SUITE_P(Cases, SurfaceNodeIndex,
                         ::testing::Values(SnapCase{11, 2.9, 29}, // 2.9 / 0.1 = 28.999999999999996
                                           SnapCase{11, 0.3, 3}, SnapCase{5, -0.125, 0},
                                           SnapCase{5, 10.0, 40}, SnapCase{5, 9.9, 39},
                                           SnapCase{5, 10.25, Grid::NoNode},
                                           SnapCase{5, -0.25, Grid::NoNode}));

} // namespace
