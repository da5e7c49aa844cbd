/*
 * Implements TomoDocument's construction and moves, and checks over the spreads and measured
 * picks. Also holds the setters for picks and the geographic line, and the mapping of a profile
 * distance to easting and northing along that line.
 */
#include "tomodocument.h"

#include "Splines.hh"
#include "grid.h"
#include "raybatches.h"

#include <algorithm>
#include <cmath>

// Special members are defined here, where grid.h and the spline header are included. A unique_ptr
// member needs its pointee's complete type where it is destroyed or move-assigned.
TomoDocument::TomoDocument(Logger* logger) : logger(logger) {}
TomoDocument::~TomoDocument() = default;
TomoDocument::TomoDocument(TomoDocument&&) noexcept = default;
TomoDocument& TomoDocument::operator=(TomoDocument&&) noexcept = default;

bool TomoDocument::hasGeometry() const
{
    bool any = false;
    double lo = 0.0, hi = 0.0;
    for (const auto& spread : goephonesStringSet)
        for (const Point2D& p : spread) {
            if (!any) {
                lo = hi = p.x;
                any = true;
            }
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
    // True with no receivers at all. Otherwise true only when the abscissas span a non-zero range.
    return !any || lo != hi;
}

bool TomoDocument::hasPicks() const
{
    for (const TravelTime& tt : ttArray)
        for (double t : tt.ttMisurati)
            if (t != Pick::NotPicked)
                return true;
    return false;
}

bool TomoDocument::mostlyPicked() const
{
    size_t picked = 0, all = 0;
    for (const TravelTime& tt : ttArray) {
        all += tt.ttMisurati.size();
        picked += std::count_if(tt.ttMisurati.begin(), tt.ttMisurati.end(),
                                [](double t) { return t != Pick::NotPicked; });
    }
    // For example, 6 picked out of 10 gives 6 > 5, which is true; 5 out of 10 is false.
    return all > 0 && picked > all / 2;
}

void TomoDocument::clearTopographyPoints()
{
    // Swapping with a temporary also releases the capacity, which clear would keep.
    std::vector<double>().swap(topographyX);
    std::vector<double>().swap(topographyZ);
}

void TomoDocument::setPickTime(uint32_t shot, uint32_t receiver, double time)
{
    ttArray.at(shot).ttMisurati.at(receiver) = time;
}

void TomoDocument::setGeoCoord(double eastFirst, double eastLast, double northFirst,
                               double northLast, uint32_t epsg)
{
    geoCoord.mEastFstGeoph = eastFirst;
    geoCoord.mEastLstGeoph = eastLast;
    geoCoord.mNorthFstGeoph = northFirst;
    geoCoord.mNorthLstGeoph = northLast;
    geoCoord.CRS = epsg;
    geoCoord_isSet = true;
}

// Places a distance s along the straight line from the first to the last geophone. For example,
// first (100, 200) and last (130, 240) give L = 50 and a unit vector (0.6, 0.8), so s = 10 gives
// (106, 208).
void geographicsCoord::toEastingNorthing(double s, double& east, double& north) const
{
    const double dE = mEastLstGeoph - mEastFstGeoph;
    const double dN = mNorthLstGeoph - mNorthFstGeoph;
    const double L = std::sqrt(dN * dN + dE * dE);
    // The != 0 guards avoid 0/0 when both ends coincide; s then maps to the first geophone.
    const double uE = dE != 0.0 ? dE / std::fabs(L) : 0.0;
    const double uN = dN != 0.0 ? dN / std::fabs(L) : 0.0;
    east = uE * s + mEastFstGeoph;
    north = uN * s + mNorthFstGeoph;
}
