/*
 * Owns one PROJ transformation from a projected EPSG system to WGS84 and applies it one point at a
 * time. createGeoTransform builds the crs-to-crs operation, swaps it for its
 * visualisation-normalised form and hands only that form to a GeoTransform. The GeoTransform
 * destroys the object when it is destroyed or move-assigned over, and a moved-from object holds
 * null. transformGeoPoint sends (easting, northing) forward through the held pointer.
 */
#include "geotransform.h"

#include <proj.h>

#include <cmath>
#include <iostream>
#include <string>

bool GeoPoint::isFinite() const
{
    return std::isfinite(lon) && std::isfinite(lat);
}

GeoTransform::GeoTransform(GeoTransform&& o) noexcept : pj(o.pj)
{
    o.pj = nullptr;
}

GeoTransform& GeoTransform::operator=(GeoTransform&& o) noexcept
{
    // Guards against self-move: without it the object would destroy the very pointer it then
    // keeps.
    if (this != &o) {
        if (pj)
            proj_destroy(pj);
        pj = o.pj;
        o.pj = nullptr;
    }
    return *this;
}

GeoTransform::~GeoTransform()
{
    if (pj)
        proj_destroy(pj);
}

bool GeoTransform::sourceIsProjected() const
{
    // The type of the transformation itself is an operation type: ask its source.
    PJ* source = proj_get_source_crs(nullptr, pj);
    // With no source system known, the source counts as not projected.
    if (!source)
        return false;
    const bool projected = proj_get_type(source) == PJ_TYPE_PROJECTED_CRS;
    proj_destroy(source);
    return projected;
}

std::unique_ptr<GeoTransform> createGeoTransform(uint32_t epsg)
{
    std::cerr << "PROJ" << std::endl;
    const std::string source = "EPSG:" + std::to_string(epsg);
    PJ* raw = proj_create_crs_to_crs(nullptr, source.c_str(), "EPSG:4326", nullptr);
    if (!raw)
        return nullptr;
    PJ* normalised = proj_normalize_for_visualization(nullptr, raw);
    // The normalised object is separate from the raw one, so the raw one is freed here whether or
    // not normalising worked.
    proj_destroy(raw);
    if (!normalised)
        return nullptr;
    return std::unique_ptr<GeoTransform>(new GeoTransform(normalised));
}

GeoPoint transformGeoPoint(const GeoTransform& transform, double easting, double northing)
{
    const PJ_COORD in = proj_coord(easting, northing, 0.0, 0.0);
    const PJ_COORD out = proj_trans(transform.get(), PJ_FWD, in);
    return {out.xy.x, out.xy.y};
}
