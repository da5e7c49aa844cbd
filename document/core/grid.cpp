/*
 * Builds the travel-time graph of a layered cell grid under a ground surface and stores it as
 * compressed rows: each node's outgoing edges sit together from edgeFirst[node], with target,
 * weight, length and crossed cell in parallel arrays. Construction runs allocate (sizes and row
 * offsets), then setSurface, then initCell row by row. initCell places a cell's side nodes and
 * joins every pair of its sides in both directions, writing at per-node cursors. measureWeights
 * then records the weight extremes that the path search sizes its queue by. setModel later
 * rewrites only weights and cell slowness, and edgeRows hands out a non-owning view of the arrays.
 */
#include "grid.h"

#include "Splines.hh"
#include "freememory.h"
#include "lanepool.h"
#include "splitstring.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace
{

// Only reports; each caller decides the state the grid is left in.
void reportFailure(const std::string& why)
{
    std::cerr << why << " : Error creating the grid " << std::endl;
}

// The smallest positive and the largest of the weights added.
struct WeightExtremes {
    // With no weight added, smallest stays infinite and largest stays 0; zero weights never lower
    // smallest.
    double smallest = INFINITY;
    double largest = 0.0;
    void add(double w)
    {
        if (w > 0.0 && w < smallest)
            smallest = w;
        if (w > largest)
            largest = w;
    }
    // Min and max give the same result in any order, so per-lane extremes can be merged as lanes
    // finish.
    void add(const WeightExtremes& other)
    {
        smallest = std::min(smallest, other.smallest);
        largest = std::max(largest, other.largest);
    }
    double smallestPositive() const { return std::isfinite(smallest) ? smallest : 0.0; }
};

// The negated test also rejects NaN, which fails every comparison.
bool allPositiveFinite(const std::vector<double>& values)
{
    for (double v : values)
        if (!(std::isfinite(v) && v > 0.0))
            return false;
    return true;
}

// Three linear pieces by depth: 2 gives 380, 10 gives 1500, 30 gives 3250; the pieces jump at 3
// (470 to 1150) and at 20 (2000 to 3000).
double builtInVelocity(double depth)
{
    if (depth < 3.0)
        return depth * 90.0 + 200.0;
    if (depth <= 20.0)
        return depth * 50.0 + 1000.0;
    return depth * 25.0 + 2500.0;
}

// The sizes of a grid of rows x columns cells with nodesPerSide nodes on a
// side, in floating point: the exact 64-bit products may overflow.
struct GridCounts {
    double nodes;
    double edges;
    double cells;
};

// h is the node count of one horizontal line and v the side-node count of one row band. Each cell
// has 12n² − 24n + 8 edges: twice n² (top to bottom), (n−2)² (left to right) and four n(n−2)
// pairs. Example n=3, 1 row, 2 columns: h=5, v=3, 13 nodes, 44 edges per cell, 88 in all.
GridCounts gridCounts(uint32_t rows, uint32_t columns, uint32_t nodesPerSide)
{
    const double n = nodesPerSide;
    const double h = (n - 1.0) * columns + 1.0;
    const double v = (n - 2.0) * (double(columns) + 1.0);
    const double cells = double(rows) * columns;
    return {h * (double(rows) + 1.0) + v * rows, cells * (12.0 * n * n - 24.0 * n + 8.0), cells};
}

} // namespace

// Per node: the node, its edgeFirst entry and its build-time degree or cursor; per edge: the four
// parallel arrays; per cell: the cell, its 4n−4 side pointers and its longestEdge entry.
double gridMemoryBytes(uint32_t rows, uint32_t columns, uint32_t nodesPerSide)
{
    const GridCounts count = gridCounts(rows, columns, nodesPerSide);
    const double n = nodesPerSide;
    return count.nodes * (sizeof(GridNode) + sizeof(uint64_t) + sizeof(size_t)) +
           count.edges * (sizeof(int32_t) + 2 * sizeof(double) + sizeof(uint32_t)) +
           count.cells * (sizeof(GridCell) + (4.0 * n - 4.0) * sizeof(GridNode*) + sizeof(double));
}

// Below 1 MiB it uses plain malloc, asking for 1 byte when zero so that a pointer comes back.
// Otherwise it rounds up to a 2 MiB multiple, because aligned_alloc needs a size that is a
// multiple of the alignment, and asks for huge pages: 3 MiB becomes 4 MiB.
void* allocateGraphMemory(size_t bytes)
{
    constexpr size_t hugePage = size_t(2) << 20;
    if (bytes < hugePage / 2) {
        void* p = std::malloc(bytes == 0 ? 1 : bytes);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    const size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    void* p = std::aligned_alloc(hugePage, rounded);
    if (!p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded, MADV_HUGEPAGE); // only advice: failure changes nothing
#endif
    return p;
}

// Memory from either path of allocateGraphMemory is freed the same way.
void releaseGraphMemory(void* memory) noexcept
{
    std::free(memory);
}

Grid::Grid(uint32_t rows, uint32_t columns, uint32_t nodesPerSide, double cellSide,
           const std::vector<double>& slowness, Splines::LinearSpline& surface)
{
    std::cout << "step 1" << std::endl;
    // The 64-bit product keeps rows × columns from wrapping; a refusal returns before any array is
    // sized.
    if (slowness.size() != uint64_t(rows) * columns || !allPositiveFinite(slowness)) {
        reportFailure("the cell slowness values do not fit the grid");
        return;
    }
    // Depth is ignored: cell i takes slowness[i], counted row by row.
    build(rows, columns, nodesPerSide, cellSide, surface,
          [&](uint32_t i, double) { return slowness[i]; });
}

Grid::Grid(uint32_t rows, uint32_t columns, uint32_t nodesPerSide, double cellSide,
           Splines::LinearSpline& surface)
{
    std::cout << "step 1" << std::endl;
    // Each cell's slowness depends only on the depth of its row's top, r × cell side.
    build(rows, columns, nodesPerSide, cellSide, surface,
          [](uint32_t, double depth) { return 1.0 / builtInVelocity(depth); });
}

Grid::Grid(uint32_t rows, uint32_t columns, uint32_t nodesPerSide, double cellSide,
           Splines::LinearSpline& surface, Splines::CubicSpline& velocity, double minVelocity)
{
    // The negated test also refuses a NaN minimum.
    if (!(std::isfinite(minVelocity) && minVelocity > 0.0)) {
        reportFailure("the minimum velocity is not positive");
        return;
    }
    build(rows, columns, nodesPerSide, cellSide, surface, [&](uint32_t, double depth) {
        double v = velocity(depth);
        // A low or NaN spline value is raised to minVelocity, so 1/v stays finite and positive.
        if (!(v >= minVelocity)) // also catches NaN
            v = minVelocity;
        return 1.0 / v;
    });
}

Grid::Grid(uint32_t rows, uint32_t columns, uint32_t nodesPerSide, double cellSide,
           std::vector<double> slowness, std::vector<bool> toBeDraw, Splines::LinearSpline& surface)
{
    const uint64_t n = uint64_t(rows) * columns;
    if (slowness.size() != n || toBeDraw.size() != n || !allPositiveFinite(slowness)) {
        reportFailure("the saved cell values do not fit the grid");
        return;
    }
    build(rows, columns, nodesPerSide, cellSide, surface,
          [&](uint32_t i, double) { return slowness[i]; });
    // If build failed, cells is empty and no flag is copied.
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].to_be_draw = toBeDraw[i];
}

template <typename SlownessOf>
void Grid::build(uint32_t rows, uint32_t columns, uint32_t nodesPerSide, double cellSide,
                 Splines::LinearSpline& surface, SlownessOf slownessOf)
{
    // Any exception from sizing, spline calls or cell building empties the grid through clear().
    try {
        // allocate reports its own refusal before anything is resized.
        if (!allocate(rows, columns, nodesPerSide, cellSide))
            return;
        setSurface(surface);
        for (double s : surfaceValues)
            if (!std::isfinite(s))
                throw std::runtime_error("the ground surface is not finite");
        // Each row's lower surface is the smoothed upper one, and next becomes the following row's
        // upper. Row r's bottom line therefore matches row r+1's top, and the surface flattens
        // more with depth. The depth passed to slownessOf is r × aLato from the grid's top, not
        // from the surface.
        for (uint32_t r = 0; r < righe; ++r) {
            std::vector<double> next = smoothedSurface();
            for (uint32_t c = 0; c < col; ++c) {
                const uint32_t i = r * col + c;
                initCell(cells[i], i, slownessOf(i, r * aLato), aLato, surfaceValues, next);
            }
            surfaceValues = std::move(next);
        }
        // The cursors are needed only while edges are written; swapping with an empty vector frees
        // their memory.
        std::vector<size_t>().swap(edgeCursor);
        measureWeights();
    } catch (const std::exception& e) {
        clear();
        reportFailure(e.what());
    }
}

bool Grid::allocate(uint32_t rows, uint32_t columns, uint32_t nodesPerSide, double cellSide)
{
    // With fewer than 2 nodes per side, the unsigned nV − 1 and nV − 2 would wrap.
    if (rows == 0 || columns == 0 || nodesPerSide < 2 ||
        !(std::isfinite(cellSide) && cellSide > 0.0)) {
        reportFailure(
            "a grid needs rows, columns, 2 or more nodes per side and a positive cell side");
        return false;
    }
    // Sizes in floating point first: the exact 64-bit products may overflow.
    const GridCounts count = gridCounts(rows, columns, nodesPerSide);
    // Node numbers are stored as int32 edge targets, so the count must fit in int32.
    if (count.nodes > double(INT32_MAX)) {
        reportFailure("a grid of " + std::to_string(count.nodes) + " nodes is too large");
        return false;
    }
    const double bytes = gridMemoryBytes(rows, columns, nodesPerSide);
    // The estimate is checked before any resize, so a refusal leaves nothing half sized.
    if (bytes > availableMemory()) {
        reportFailure("a grid of " + std::to_string(bytes / 1e6) + " MB does not fit in memory");
        return false;
    }

    // H nodes lie on each horizontal line and V side nodes in each row band. Band r starts at
    // r(H+V): first its top line, then side nodes by depth j and column boundary. Example nV=3, 2
    // columns: H=5, V=3, band stride 8.
    const uint64_t H = uint64_t(nodesPerSide - 1) * columns + 1;
    const uint64_t V = uint64_t(nodesPerSide - 2) * (uint64_t(columns) + 1);
    cells.resize(uint64_t(rows) * columns);
    longestEdge.assign(cells.size(), 0.0);
    nodes.resize(H * (uint64_t(rows) + 1) + V * rows);
    const size_t edges = static_cast<size_t>(count.edges);
    edgeTarget.resize(edges);
    edgeWeight.resize(edges);
    edgeLength.resize(edges);
    edgeCell.resize(edges);
    edgeFirst.resize(nodes.size() + 1);
    righe = rows;
    col = columns;
    nV = nodesPerSide;
    aLato = cellSide;
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].id = static_cast<uint32_t>(i);

    // Exact edge counts per node: every cell gives each of its top and bottom
    // nodes 3 nV - 4 edges and each of its left and right nodes 3 nV - 2.
    // Their running sum is where each node's edges start.
    std::vector<size_t> degree(nodes.size(), 0);
    const uint64_t B = H + V;
    for (uint64_t r = 0; r < rows; ++r)
        for (uint64_t c = 0; c < columns; ++c) {
            for (uint64_t k = 0; k < nodesPerSide; ++k) {
                degree[r * B + (nodesPerSide - 1) * c + k] += 3 * nodesPerSide - 4;
                degree[(r + 1) * B + (nodesPerSide - 1) * c + k] += 3 * nodesPerSide - 4;
            }
            for (uint64_t j = 0; j + 2 < nodesPerSide; ++j) {
                degree[r * B + H + j * (columns + 1) + c] += 3 * nodesPerSide - 2;
                degree[r * B + H + j * (columns + 1) + c + 1] += 3 * nodesPerSide - 2;
            }
        }
    // Each cursor starts at its node's first edge, and connectCellSides advances it. Cells are
    // connected in increasing index, so a node's edges from a lower-numbered cell come before
    // those from a higher one.
    edgeCursor.resize(nodes.size());
    size_t start = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        edgeFirst[i] = edgeCursor[i] = start;
        start += degree[i];
    }
    edgeFirst[nodes.size()] = start;
    // The summed degrees must equal the closed-form count that sized the edge arrays.
    assert(start == edges);
    return true;
}

void Grid::clear()
{
    // Swapping with empty vectors releases capacity, which clear() on a vector would keep.
    righe = col = nV = 0;
    aLato = 0.0;
    std::vector<GridCell>().swap(cells);
    std::vector<double>().swap(longestEdge);
    std::vector<GridNode>().swap(nodes);
    decltype(edgeFirst)().swap(edgeFirst);
    decltype(edgeTarget)().swap(edgeTarget);
    decltype(edgeWeight)().swap(edgeWeight);
    decltype(edgeLength)().swap(edgeLength);
    decltype(edgeCell)().swap(edgeCell);
    smallestWeight = largestWeight = 0.0;
    std::vector<size_t>().swap(edgeCursor);
    std::vector<double>().swap(surfaceValues);
}

bool Grid::setModel(const std::vector<double>& slowness)
{
    // A one-lane pool runs the same checks and passes on the calling lane.
    LanePool one(1);
    return setModel(slowness, one);
}

bool Grid::setModel(const std::vector<double>& slowness, LanePool& lanes)
{
    // A size mismatch is refused before anything is written.
    if (slowness.size() != cells.size())
        return false;
    // Checked before the first weight is written: a refusal leaves the old
    // model whole. A cell's longest edge gives its largest product (rounding
    // keeps the order), so one product per cell tells whether all are finite.
    std::vector<char> refused(lanes.lanes(), 0);
    // Each lane writes only its own flag, so no two lanes store to the same byte; any set flag
    // refuses the whole model.
    lanes.forRanges(cells.size(), 256, [&](unsigned lane, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            if (!(std::isfinite(slowness[i]) && slowness[i] > 0.0) ||
                !std::isfinite(longestEdge[i] * slowness[i]))
                refused[lane] = 1;
    });
    if (std::find(refused.begin(), refused.end(), 1) != refused.end())
        return false;
    // One pass: the weights, and the extremes the search's queue is sized by,
    // each lane's own, then the extremes of those (exact, in any order).
    const double* length = edgeLength.data();
    const uint32_t* cell = edgeCell.data();
    const double* cellSlowness = slowness.data();
    double* weight = edgeWeight.data();
    std::vector<WeightExtremes> extremes(lanes.lanes());
    lanes.run({lanes.rangeStage(edgeTarget.size(), 16384,
                                [&](unsigned lane, size_t begin, size_t end) {
                                    // Locals: the stores must not make the
                                    // compiler load the arrays again.
                                    const double* l = length;
                                    const uint32_t* c = cell;
                                    const double* s = cellSlowness;
                                    double* out = weight;
                                    WeightExtremes local = extremes[lane];
                                    for (size_t e = begin; e < end; ++e) {
                                        const double w = l[e] * s[c[e]];
                                        out[e] = w;
                                        local.add(w);
                                    }
                                    extremes[lane] = local;
                                }),
               lanes.rangeStage(cells.size(), 256, [&](unsigned, size_t begin, size_t end) {
                   for (size_t i = begin; i < end; ++i) {
                       cells[i].slowness = slowness[i];
                       cells[i].to_be_draw = true;
                   }
               })});
    WeightExtremes all;
    for (const WeightExtremes& lane : extremes)
        all.add(lane);
    // When no weight is positive, the smallest weight recorded is 0.
    smallestWeight = all.smallestPositive();
    largestWeight = all.largest;
    return true;
}

void Grid::setSurface(Splines::LinearSpline& surface)
{
    surfaceValues.clear();
    // Below 2 nodes per side, no samples are taken.
    if (nV < 2)
        return;
    // One sample per node of a horizontal line, (nV−1) per column plus the last, at x = i × delta,
    // the same x as the top nodes.
    const uint64_t count = uint64_t(col) * (nV - 1) + 1;
    surfaceValues.reserve(count);
    const double d = delta();
    for (uint64_t i = 0; i < count; ++i)
        surfaceValues.push_back(surface(double(i) * d));
}

// Inner samples become the mean of their eight neighbours, leaving out the sample itself; the
// first and last four are kept. Example: nine zeros with s[4]=8 give out[4]=0, while a straight
// line stays unchanged.
std::vector<double> Grid::smoothedSurface() const
{
    const std::vector<double>& s = surfaceValues;
    std::vector<double> out = s;
    const size_t n = s.size();
    // Fewer than 9 samples cannot hold a full window.
    if (n < 9)
        return out;
    for (size_t i = 4; i + 5 <= n; ++i)
        out[i] = (s[i - 4] + s[i - 3] + s[i - 2] + s[i - 1] + s[i + 1] + s[i + 2] + s[i + 3] +
                  s[i + 4]) *
                 0.125;
    return out;
}

// Band 0 starts with the top line, so a surface sample index is also that node's number.
int32_t Grid::surfaceNodeIndex(double x) const
{
    if (nV < 2)
        return NoNode;
    const double q = x / delta();
    // The bound keeps the cast into int64 range.
    if (!std::isfinite(q) || std::fabs(q) > 4e18)
        return NoNode;
    const double nearest = std::round(q);
    // A quotient within 1e-9 of a whole number snaps to it, otherwise it truncates toward zero:
    // 2.9999999999 gives 3, 2.7 gives 2.
    const int64_t k = static_cast<int64_t>(std::fabs(q - nearest) < 1e-9 ? nearest : std::trunc(q));
    const int64_t count = int64_t(col) * (nV - 1) + 1;
    return k >= 0 && k < count ? static_cast<int32_t>(k) : NoNode;
}

// The grid must be built and cell must be a valid index. x is the midpoint of the top side's end
// nodes; z lies midway between the top-left and bottom-right node depths.
std::pair<double, double> Grid::cellCentre(uint32_t cell) const
{
    const GridCell& c = cells[cell];
    return {(c.top.front()->x + c.top.back()->x) * 0.5,
            (c.top.front()->z + c.bottom.back()->z) * 0.5};
}

// The pointers stay valid only until the arrays are resized or cleared; the extremes are copied as
// they are now.
EdgeRows Grid::edgeRows() const
{
    EdgeRows rows;
    rows.nodeCount = nodes.size();
    rows.first = edgeFirst.data();
    rows.target = edgeTarget.data();
    rows.weight = edgeWeight.data();
    rows.length = edgeLength.data();
    rows.cell = edgeCell.data();
    rows.smallestWeight = smallestWeight;
    rows.largestWeight = largestWeight;
    return rows;
}

// The view's scan runs, and its extremes are copied back, because the view carries copies, not
// references.
void Grid::measureWeights()
{
    EdgeRows rows = edgeRows();
    rows.measureWeights();
    smallestWeight = rows.smallestWeight;
    largestWeight = rows.largestWeight;
}

void EdgeRows::measureWeights()
{
    WeightExtremes extremes;
    const size_t n = edgeCount();
    for (size_t e = 0; e < n; ++e)
        extremes.add(weight[e]);
    smallestWeight = extremes.smallestPositive();
    largestWeight = extremes.largest;
}

// Capacities are counted, not sizes, together with each cell's side-pointer vectors.
size_t Grid::graphBytes() const
{
    size_t bytes = nodes.capacity() * sizeof(GridNode) + edgeFirst.capacity() * sizeof(uint64_t) +
                   edgeTarget.capacity() * sizeof(int32_t) +
                   edgeWeight.capacity() * sizeof(double) + edgeLength.capacity() * sizeof(double) +
                   edgeCell.capacity() * sizeof(uint32_t) + cells.capacity() * sizeof(GridCell) +
                   longestEdge.capacity() * sizeof(double) +
                   surfaceValues.capacity() * sizeof(double);
    for (const GridCell& c : cells)
        bytes += (c.top.capacity() + c.left.capacity() + c.right.capacity() + c.bottom.capacity()) *
                 sizeof(GridNode*);
    return bytes;
}

void Grid::initCell(GridCell& cell, uint32_t index, double slowness, double side,
                    const std::vector<double>& upper, const std::vector<double>& lower)
{
    cell.cellIndex = index;
    cell.gridNodes = &nodes;
    cell.slowness = slowness;
    cell.side = side;
    buildCellSides(cell, upper, lower);
    // Six pairs in both directions make all twelve ordered pairs of distinct sides. Every node is
    // joined to every node on another side of the cell, never along its own side. This order also
    // fixes each node's edge order within the cell.
    const std::pair<const std::vector<GridNode*>*, const std::vector<GridNode*>*> pairs[] = {
        {&cell.top, &cell.left},    {&cell.top, &cell.right},  {&cell.top, &cell.bottom},
        {&cell.bottom, &cell.left}, {&cell.right, &cell.left}, {&cell.right, &cell.bottom},
    };
    for (const auto& [a, b] : pairs) {
        connectCellSides(cell, *a, *b);
        connectCellSides(cell, *b, *a);
    }
}

void Grid::buildCellSides(GridCell& cell, const std::vector<double>& upper,
                          const std::vector<double>& lower)
{
    // B is the band stride, H + V, as in allocate.
    const uint64_t r = cell.cellIndex / col;
    const uint64_t c = cell.cellIndex % col;
    const uint64_t H = uint64_t(nV - 1) * col + 1;
    const uint64_t B = H + uint64_t(nV - 2) * (col + 1);
    const double d = delta();
    cell.nTop = cell.nBottom = nV;
    cell.nLeft = cell.nRight = nV - 2;
    cell.top.resize(nV);
    cell.bottom.resize(nV);
    cell.left.resize(nV - 2);
    cell.right.resize(nV - 2);
    // Top nodes lie on band r's line and bottom nodes on band r+1's. Neighbours rewrite shared
    // nodes with equal values, because row r's upper surface is row r−1's lower one.
    for (uint64_t k = 0; k < nV; ++k) {
        const uint64_t s = (nV - 1) * c + k;
        GridNode& t = nodes[r * B + s];
        t.x = double(s) * d;
        t.z = double(r) * aLato - upper[s];
        cell.top[k] = &t;
        GridNode& b = nodes[(r + 1) * B + s];
        b.x = double(s) * d;
        b.z = double(r + 1) * aLato - lower[s];
        cell.bottom[k] = &b;
    }
    // Side nodes sit on column boundaries c and c+1, spaced delta downward from the upper surface
    // at that boundary, for j from 0 to nV−3.
    for (uint64_t j = 0; j + 2 < nV; ++j) {
        for (uint64_t boundary = c; boundary <= c + 1; ++boundary) {
            GridNode& n = nodes[r * B + H + j * (col + 1) + boundary];
            n.x = double(boundary) * aLato;
            // z grows downward: the row's top minus the surface height, plus (j+1) steps.
            n.z = double(r) * aLato - upper[(nV - 1) * boundary] + double(j + 1) * d;
            (boundary == c ? cell.left : cell.right)[j] = &n;
        }
    }
}

void Grid::connectCellSides(const GridCell& cell, const std::vector<GridNode*>& a,
                            const std::vector<GridNode*>& b)
{
    // Plain pointers and locals: through the members, every store into one
    // array would make the compiler load the others' addresses again.
    double* length = edgeLength.data();
    double* weight = edgeWeight.data();
    int32_t* target = edgeTarget.data();
    uint32_t* cellOf = edgeCell.data();
    const double slowness = cell.slowness;
    const uint32_t index = cell.cellIndex;
    // The longest edge lets setModel test one product per cell for finiteness.
    double longest = longestEdge[index];
    for (const GridNode* from : a) {
        const double x = from->x, z = from->z;
        // Edges are written from the node's cursor into the slots allocate reserved by its degree.
        size_t e = edgeCursor[from->id];
        for (const GridNode* to : b) {
            const double dx = x - to->x;
            const double dz = z - to->z;
            const double l = std::sqrt(dx * dx + dz * dz);
            length[e] = l;
            weight[e] = l * slowness;
            target[e] = static_cast<int32_t>(to->id);
            cellOf[e] = index;
            longest = std::max(longest, l);
            assert(std::isfinite(weight[e]) && weight[e] >= 0.0);
            ++e;
        }
        edgeCursor[from->id] = e;
    }
    longestEdge[index] = longest;
}
