/*
 * Helpers of the refraction analysis. They pick the outer forward and reverse shots for a layer,
 * fit a least-squares line, and replace velocity lists by their means when the lists fail a
 * plausibility rule. They keep no state and see the document and data only through their
 * arguments.
 */
#include "refractionutils.h"

#include "refractiondatastructure.h"
#include "tomodocument.h"

#include <algorithm>
#include <cfloat>
#include <iostream>
#include <numeric>

bool refractionUtils::shotHasPicks(const refractionDataStructure* refraction, uint8_t i)
{
    // Reads the forward phantoms only, indexed by i; a time of 0 or less, such as NoTime, counts
    // as no pick.
    const auto& times = refraction->phnt_A.at(i).time;
    return std::any_of(times.begin(), times.end(), [](double t) { return t > 0.0; });
}

void refractionUtils::findNearestShots(int8_t L, const TomoDocument& document,
                                       const refractionDataStructure& data, uint32_t& forward,
                                       uint32_t& reverse)
{
    // The line's ends are the smallest and largest receiver x over every record's spread.
    double xmin = DBL_MAX, xmax = -DBL_MAX;
    for (const TravelTime& tt : document.ttArray)
        for (const Point2D& r : document.spreadAt(tt.indexStesa)) {
            xmin = std::min(xmin, r.x);
            xmax = std::max(xmax, r.x);
        }
    double bestForward = DBL_MAX, bestReverse = DBL_MAX;
    forward = reverse = NoShot;
    for (size_t i = 0; i < data.ttLayer.size(); ++i) {
        const auto& record = data.ttLayer[i];
        if (!record.enabled ||
            std::find(record.layer.begin(), record.layer.end(), L) == record.layer.end())
            continue;
        // Records, rows and shots match by position; shotID may be 0 for a
        // record without times.
        const double sx = document.travelTimeAt(uint32_t(i)).shotPos2d.x;
        // Example: receivers at 0..46 m and shots at -2, -5 and 50 m give forward = the -2 shot (2
        // m) and reverse = the 50 shot (4 m). The strict < keeps the earlier record on ties.
        if (sx <= xmin) {
            if (xmin - sx < bestForward) {
                bestForward = xmin - sx;
                forward = uint32_t(i);
            }
        } else if (sx >= xmax) {
            if (sx - xmax < bestReverse) {
                bestReverse = sx - xmax;
                reverse = uint32_t(i);
            }
        }
    }
}

void refractionUtils::linearFit(std::vector<double> x, std::vector<double> t, double& a, double& b)
{
    const uint32_t n = uint32_t(std::min(x.size(), t.size()));
    double sx = 0, st = 0, sxx = 0, sxt = 0;
    for (uint32_t i = 0; i < n; ++i) {
        sx += x[i];
        st += t[i];
        sxx += x[i] * x[i];
        sxt += x[i] * t[i];
    }
    // Normal equations, worked: x {0, 1} and t {1, 3} give n 2, sx 1, st 4, sxx 1, sxt 3, hence d
    // 1, a 2, b 1.
    const double d = n * sxx - sx * sx;
    a = (n * sxt - sx * st) / d;
    b = (st * sxx - sx * sxt) / d;
    std::cout << "\nThe linear fit line is of the form:\n" << a << "x + " << b << std::endl;
}

namespace
{
double mean(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}
} // namespace

void refractionUtils::replaceByMeanIfNotAbove(double threshold, std::vector<double>& values)
{
    // An empty list returns unchanged. Example: {0, 4} with threshold 0 becomes {2, 2}.
    if (std::none_of(values.begin(), values.end(), [&](double v) { return v <= threshold; }))
        return;
    values.assign(values.size(), mean(values));
}

void refractionUtils::replaceBothByMeansIfNotIncreasing(std::vector<double>& lower,
                                                        std::vector<double>& upper)
{
    bool increasing = true;
    // Only the common length is compared, but each list's mean still uses all of its values.
    for (size_t i = 0; i < std::min(lower.size(), upper.size()); ++i)
        if (lower[i] >= upper[i])
            increasing = false;
    if (increasing)
        return;
    lower.assign(lower.size(), mean(lower));
    upper.assign(upper.size(), mean(upper));
}
