/*
 * Builds and checks the shared refraction data against the document. initFromDocument gives each
 * travel-time record a layer record and fills both sides' two phantoms with the distinct receiver
 * stations. resetFromDocument runs it, then drops any results that no longer match the station
 * count. fitsDocument checks counts and lengths, and refractionValuesProblem checks the values of
 * data that pass it; both use resultsFit for the result lists. isLayerRangeValid guards layer
 * edits by looking only at the receivers just outside the edited range.
 */
#include "refractiondatastructure.h"

#include "tomodocument.h"

#include <cmath>
#include <set>
#include <sstream>
#include <utility>

namespace
{
// Adds every receiver x not yet present to the stations of both phantoms of
// one side, keeping x ascending. Positions are compared exactly.
void addStations(std::vector<refractionDataStructure::phantom>& side,
                 const std::vector<Point2D>& receivers)
{
    // Each receiver is placed by a linear scan of the second phantom's stations, so the side must
    // hold at least two phantoms. An x already present is skipped, which keeps the elevation of
    // the spread that first brought it.
    for (const Point2D& r : receivers) {
        const std::vector<Point2D>& stations = side[1].pos;
        size_t at = 0;
        while (at < stations.size() && stations[at].x < r.x)
            ++at;
        if (at < stations.size() && stations[at].x == r.x)
            continue;
        for (refractionDataStructure::phantom& p : side) {
            p.pos.insert(p.pos.begin() + std::ptrdiff_t(at), r);
            // Every time is NoTime at this point, so appending instead of inserting still leaves
            // one time per station.
            p.time.push_back(refractionDataStructure::NoTime);
        }
    }
}
} // namespace

void refractionDataStructure::initFromDocument()
{
    // Both sides are reset to two fresh phantoms, one per refractor layer, before any station is
    // added.
    phnt_A.assign(2, phantom());
    phnt_R.assign(2, phantom());
    ttLayer.assign(document->ttArray.size(), layerStruct());
    for (size_t i = 0; i < document->ttArray.size(); ++i) {
        const TravelTime& tt = document->ttArray[i];
        const size_t picks = tt.ttMisurati.size();
        // A record whose pick count differs from its spread's receiver count keeps a default
        // entry: shotID 0, empty lists, enabled.
        if (picks == 0 || tt.indexStesa >= document->goephonesStringSet.size() ||
            document->goephonesStringSet[tt.indexStesa].size() != picks)
            continue;
        ttLayer[i].shotID = uint32_t(i);
        ttLayer[i].layer.assign(picks, 0);
        ttLayer[i].trasla.assign(picks, 0.0);
    }
    // Stations come from the spread of every record, including the records skipped above.
    for (const TravelTime& tt : document->ttArray)
        addStations(phnt_A, document->spreadAt(tt.indexStesa));
    // Both phantom lists start from the same stations.
    phnt_R = phnt_A;
}

namespace
{
bool emptyOrLength(size_t n, const std::vector<double>& values)
{
    return values.empty() || values.size() == n;
}

bool resultsFit(const refractionDataStructure::processingData& results, size_t stations)
{
    // Results fit when there are exactly two cData entries and each list, every offset row
    // included, is empty or holds one value per station.
    if (results.cData.size() != 2 || !emptyOrLength(stations, results.v2) ||
        !emptyOrLength(stations, results.v3))
        return false;
    for (const auto& c : results.cData) {
        if (!emptyOrLength(stations, c.z) || !emptyOrLength(stations, c.tG) ||
            !emptyOrLength(stations, c.tV))
            return false;
        for (const auto* rows : {&c.tGs, &c.tVs})
            for (const auto& row : *rows)
                if (!emptyOrLength(stations, row))
                    return false;
    }
    return true;
}
} // namespace

void refractionDataStructure::resetFromDocument()
{
    initFromDocument();
    // v1 is a single value, not a list per station, so it survives the reset.
    if (!resultsFit(refractData, phnt_A.front().pos.size())) {
        const double v1 = refractData.v1;
        refractData = processingData();
        refractData.v1 = v1;
    }
}

bool refractionDataStructure::isLayerRangeValid(uint32_t lo, uint32_t hi, uint32_t L,
                                                uint32_t shot) const
{
    if (L == 0)
        return true;
    if (lo > hi)
        std::swap(lo, hi);
    const TravelTime& tt = document->travelTimeAt(shot);
    const std::vector<Point2D>& receivers = document->spreadAt(tt.indexStesa);
    const std::vector<int32_t>& layers = ttLayer.at(shot).layer;
    const size_t n = layers.size();
    // After the swap lo <= hi, so when hi is inside the list lo is too.
    if (n == 0 || hi >= n)
        return false;
    const double sx = tt.shotPos2d.x;
    // A neighbour on the same side of the shot, at another distance, must not
    // break the order: farther ones may not hold less, nearer ones not more.
    const auto neighbourAllows = [&](size_t inRange, size_t neighbour) {
        const double xr = receivers.at(inRange).x;
        const double xn = receivers.at(neighbour).x;
        const bool sameSide = (xr < sx && xn < sx) || (xr > sx && xn > sx);
        const double dr = std::abs(xr - sx);
        const double dn = std::abs(xn - sx);
        // Receivers at the shot's own x, receivers across the shot, and receivers at the same
        // distance never constrain.
        if (!sameSide || dr == dn)
            return true;
        const int32_t ln = layers[neighbour];
        // An unassigned neighbour (0) never constrains.
        if (ln <= 0)
            return true;
        // Example: shot at x 0 and receivers at 5, 10, 15 m holding 1, 0, 2. Giving receiver 1 (x
        // 10) layer 3 checks x 15, which is farther and holds 2 < 3, so the range is refused; x 5
        // holds 1 <= 3 and passes.
        return dn > dr ? ln >= int32_t(L) : ln <= int32_t(L);
    };
    // Only the receivers just outside the range are compared; those inside it are not.
    if (lo > 0 && !neighbourAllows(lo, lo - 1))
        return false;
    if (hi + 1 < n && !neighbourAllows(hi, hi + 1))
        return false;
    return true;
}

bool fitsDocument(const refractionDataStructure& r, const TomoDocument& document)
{
    std::vector<const refractionDataStructure::phantom*> phantoms;
    for (const auto* side : {&r.phnt_A, &r.phnt_R}) {
        // A side is either empty or holds one phantom per refractor layer.
        if (!side->empty() && side->size() != 2)
            return false;
        for (const auto& p : *side)
            phantoms.push_back(&p);
    }
    // Every phantom on both sides must share the first one's station count and its x values,
    // compared exactly.
    const size_t stations = phantoms.empty() ? 0 : phantoms.front()->pos.size();
    for (const auto* p : phantoms) {
        if (p->pos.size() != stations || p->time.size() != stations)
            return false;
        for (size_t k = 0; k < stations; ++k)
            if (p->pos[k].x != phantoms.front()->pos[k].x)
                return false;
    }
    if (!resultsFit(r.refractData, stations))
        return false;
    // Layer records match travel-time records by position, so the two counts must agree.
    if (r.ttLayer.size() != document.ttArray.size())
        return false;
    for (size_t i = 0; i < r.ttLayer.size(); ++i) {
        const auto& l = r.ttLayer[i];
        const uint32_t spread = document.ttArray[i].indexStesa;
        if (spread >= document.goephonesStringSet.size())
            return false;
        const size_t receivers = document.goephonesStringSet[spread].size();
        if ((!l.layer.empty() && l.layer.size() != receivers) ||
            (!l.trasla.empty() && l.trasla.size() != receivers))
            return false;
        for (int32_t layer : l.layer)
            if (layer < 0 || layer > 3)
                return false;
    }
    return true;
}

namespace
{
// One bound serves metres, seconds and m/s, so every check uses the same limit.
constexpr double largestValue = 1e6; // m, s and m/s alike

bool outOfRange(double v)
{
    return !std::isfinite(v) || std::abs(v) > largestValue;
}

bool anyOutOfRange(const std::vector<double>& values)
{
    for (double v : values)
        if (outOfRange(v))
            return true;
    return false;
}

bool isVelocity(double v)
{
    return v > 0.0 && v <= largestValue;
}

std::string number(double v)
{
    // Default stream formatting (six significant digits) keeps the message short.
    std::ostringstream text;
    text << v;
    return text.str();
}
} // namespace

std::string refractionValuesProblem(const refractionDataStructure& r, const TomoDocument& document)
{
    // Phantom stations are matched exactly against the x of every spread that some record uses.
    std::set<double> receivers;
    for (const TravelTime& tt : document.ttArray)
        if (tt.indexStesa < document.goephonesStringSet.size())
            for (const Point2D& p : document.goephonesStringSet[tt.indexStesa])
                receivers.insert(p.x);
    // The checks run in a fixed order, and only the first failure is reported.
    for (const auto* side : {&r.phnt_A, &r.phnt_R})
        for (const refractionDataStructure::phantom& p : *side) {
            for (const Point2D& station : p.pos) {
                if (outOfRange(station.x) || outOfRange(station.z))
                    return "a phantom station lies beyond 1e6 m or is not a number";
                if (!receivers.count(station.x))
                    return "the phantom station at " + number(station.x) +
                           " m is not a receiver of the survey";
            }
            if (anyOutOfRange(p.time) || outOfRange(p.a) || outOfRange(p.b) || outOfRange(p.TAB))
                return "a phantom time lies beyond 1e6 s or is not a number";
        }
    const refractionDataStructure::processingData& results = r.refractData;
    // v1 may be 0, which marks results that were not built.
    if (!std::isfinite(results.v1) || !(results.v1 == 0.0 || isVelocity(results.v1)))
        return "v1 is not a velocity in (0, 1e6] m/s";
    for (const auto* velocities : {&results.v2, &results.v3})
        for (double v : *velocities)
            if (!isVelocity(v))
                return "a refractor velocity is not in (0, 1e6] m/s";
    for (const auto& c : results.cData) {
        if (anyOutOfRange(c.z))
            return "a refractor depth lies beyond 1e6 m or is not a number";
        if (anyOutOfRange(c.tG) || anyOutOfRange(c.tV))
            return "a refractor time lies beyond 1e6 s or is not a number";
        for (const auto* rows : {&c.tGs, &c.tVs})
            for (const auto& row : *rows)
                if (anyOutOfRange(row))
                    return "a refractor time lies beyond 1e6 s or is not a number";
    }
    // Only the shifts of the layer records are checked here; fitsDocument already bounds their
    // layer values.
    for (const refractionDataStructure::layerStruct& l : r.ttLayer)
        if (anyOutOfRange(l.trasla))
            return "a time shift lies beyond 1e6 s or is not a number";
    return {};
}
