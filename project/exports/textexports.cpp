/*
 * Writes the survey geometry and the velocity grid as text: KML placemarks for receivers and
 * shots, KML filled polygons for grid cells, and a plain listing of position and velocity.
 * Along-line positions are taken relative to the smallest receiver x, turned into easting and
 * northing by the document's geographic reference, and then into longitude and latitude by a
 * GeoTransform. In both KML writers the first non-finite result returns NotFinite before anything
 * is written. The text is built whole in one string and handed to writeWholeFile once.
 */
#include "textexports.h"

#include "geotransform.h"
#include "grid.h"
#include "targetfile.h"
#include "tomodocument.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace
{

// 400 characters hold even DBL_MAX printed with %.6f (316 characters), a value cellVelocity can
// return.
std::string format(const char* fmt, double v)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string lonLat(const GeoPoint& p)
{
    // KML lists longitude before latitude, here with 10 decimals each.
    return format("%.10f", p.lon) + "," + format("%.10f", p.lat);
}

double smallestReceiverX(const TomoDocument& doc)
{
    // With no receivers, DBL_MAX is returned.
    double minX = DBL_MAX;
    for (const auto& spread : doc.goephonesStringSet)
        for (const auto& p : spread)
            minX = std::min(minX, p.x);
    return minX;
}

// Along-line distance s to (lon, lat); false when PROJ gave no number.
bool lineToMap(const TomoDocument& doc, const GeoTransform& transform, double s, GeoPoint& out)
{
    double east = 0.0, north = 0.0;
    doc.geoCoord.toEastingNorthing(s, east, north);
    out = transformGeoPoint(transform, east, north);
    return out.isFinite();
}

double cellVelocity(double slowness)
{
    // Zero slowness gives DBL_MAX, so such a cell prints as a finite number and takes the top of
    // the colour range in kmlColor.
    return slowness == 0.0 ? DBL_MAX : 1.0 / slowness;
}

TextExportResult writeWhole(const std::string& path, const std::string& text, std::string* reason)
{
    return writeWholeFile(path, text, reason) ? TextExportResult::Ok
                                              : TextExportResult::CannotWrite;
}

std::string kmlHead(const std::string& name, const std::string& description)
{
    // The name and description are escaped; the placemark names built below are plain ASCII and go
    // in as they are.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
           "<Document>\n"
           "\t<name>" +
           xmlEscaped(name) + "</name>\n\t<description>" + xmlEscaped(description) +
           "</description>\n";
}

const char kKmlTail[] = "</Document>\n</kml> ";

std::string pointPlacemark(const std::string& name, const char* color, const GeoPoint& p)
{
    return std::string("\t<Placemark >\n\t\t<name>") + name +
           "</name>\n"
           "\t\t<Style>\n\t\t\t<IconStyle>\n\t\t\t\t<scale>0.8</scale>\n"
           "\t\t\t\t<Icon>\n\t\t\t\t\t<href>https://earth.google.com/earth/rpc/cc/icon?color=" +
           color +
           "&amp;id=2000&amp;scale=4</href>\n\t\t\t\t</Icon>\n"
           "\t\t\t</IconStyle>\n\t\t</Style>\n"
           "\t\t<Point>\n\t\t\t<altitudeMode>relativeToGround</altitudeMode>\n"
           "\t\t\t<coordinates>" +
           lonLat(p) + ",0.0</coordinates>\n\t\t</Point>\n\t</Placemark>\n";
}

} // namespace

std::string xmlEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The unsigned copy makes the control-character test work where char is signed; bytes of
        // 0x80 and above, such as UTF-8, pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Control characters other than tab, LF and CR are dropped, since XML 1.0 does not
            // allow them.
            if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r')
                break;
            out += ch;
        }
    }
    return out;
}

TextExportResult writeSeismicLineKml(const std::string& path, const TomoDocument& doc,
                                     const GeoTransform& transform, std::string* reason)
{
    const double minX = smallestReceiverX(doc);
    std::string text = kmlHead(
        doc.title +
            QCoreApplication::translate("TextExports", " Shots and Receivers ").toStdString() + " ",
        "Content");
    GeoPoint p;
    for (size_t i = 0; i < doc.goephonesStringSet.size(); ++i) {
        const auto& spread = doc.goephonesStringSet[i];
        for (size_t j = 0; j < spread.size(); ++j) {
            if (!lineToMap(doc, transform, spread[j].x - minX, p))
                return TextExportResult::NotFinite;
            // Receivers are named G-spread-geophone, and each gets the colour d32f2f.
            text += pointPlacemark("G-" + std::to_string(i) + "-" + std::to_string(j), "d32f2f", p);
        }
    }
    for (size_t k = 0; k < doc.ttArray.size(); ++k) {
        const TravelTime& record = doc.ttArray[k];
        // Shots with no trace set, known only by their travel times, get no placemark.
        if (record.traceSetID >= doc.traceSets.size())
            continue;
        if (!lineToMap(doc, transform, record.shotPos2d.x - minX, p))
            return TextExportResult::NotFinite;
        text += pointPlacemark("S-" + std::to_string(k), "779900", p);
    }
    text += kKmlTail;
    return writeWhole(path, text, reason);
}

std::string kmlColor(const std::vector<GradientColorPoint>& stops, double v, double vmin,
                     double vmax)
{
    double t = 0.0;
    // For example, vmin 500, vmax 2500 and v 1000 give t = 0.25. An empty or non-finite range
    // leaves t at 0, the first colour.
    if (std::isfinite(vmin) && std::isfinite(vmax) && vmax > vmin)
        t = std::clamp((v - vmin) / (vmax - vmin), 0.0, 1.0);
    if (!stops.empty())
        t = std::min(t, stops.back().mval); // the view keeps the last colour beyond it
    const QColor c = ColorGradient::getColorAt(stops, t);
    char buf[16];
    // KML colours are aabbggrr: ff is fully opaque, and RGB (0x12, 0x34, 0x56) becomes ff563412.
    std::snprintf(buf, sizeof buf, "ff%02x%02x%02x", c.blue(), c.green(), c.red());
    return buf;
}

TextExportResult writeProfileKml(const std::string& path, const TomoDocument& doc,
                                 const GeoTransform& transform, const ColorPalette& palette,
                                 double vmin, double vmax, std::string* reason)
{
    const Grid* grid = doc.grid.get();
    // A missing grid or one with no cells gives NoGrid, and no file is written.
    if (!grid || grid->numberOfCells() == 0)
        return TextExportResult::NoGrid;
    // h is half a cell side, and height is the grid's full depth, righe × aLato.
    const double h = grid->aLato * 0.5;
    const double height = (2.0 * grid->righe) * h;
    const double minX = smallestReceiverX(doc);
    std::string text =
        kmlHead(doc.title + QCoreApplication::translate("TextExports", " Profile").toStdString(),
                doc.title);
    for (size_t n = 0; n < grid->cells.size(); ++n) {
        const GridCell& cell = grid->cells[n];
        if (!cell.to_be_draw)
            continue;
        // The cell's left and right edges lie at its x centre ± h, measured from the smallest
        // receiver and shifted by xShift.
        const double xc = grid->cellCentre(uint32_t(n)).first;
        GeoPoint left, right;
        if (!lineToMap(doc, transform, (xc - minX - h) - doc.xShift, left) ||
            !lineToMap(doc, transform, (xc - minX + h) - doc.xShift, right))
            return TextExportResult::NotFinite;
        // East and west are chosen by longitude, so the ring's corner order does not depend on the
        // line's direction.
        const GeoPoint& east = left.lon < right.lon ? right : left;
        const GeoPoint& west = left.lon < right.lon ? left : right;
        // The row n / col sets the depth of the cell's upper edge, and altitude is written as
        // height minus depth. With aLato 2 and righe 10, height is 20, so a cell in row 3 has top
        // 6, upper 14 and lower 12.
        const double top = 2.0 * double(n / grid->col) * h;
        const std::string upper = "," + format("%.10f", height - top) + "\n";
        const std::string lower = "," + format("%.10f", height - (h + h + top)) + "\n";
        // The ring goes east-upper, west-upper, west-lower, east-lower and back to east-upper to
        // close.
        text += " \t<Placemark>\n\t\t<Style>\n\t\t\t<PolyStyle>\n\t\t\t\t<color>" +
                kmlColor(palette.color_gradient.color, cellVelocity(cell.slowness), vmin, vmax) +
                "</color>\n\t\t\t\t<colorMode>normal</colorMode>\n\t\t\t\t<fill>1</fill>\n"
                "\t\t\t\t<outline>0</outline>\n\t\t\t</PolyStyle>\n\t\t</Style>\n"
                "\t\t<Polygon>\n\t\t\t<altitudeMode>relativeToGround</altitudeMode>\n"
                "\t\t\t<outerBoundaryIs>\n\t\t\t\t<LinearRing>\n\t\t\t\t\t<coordinates>\n" +
                lonLat(east) + upper + lonLat(west) + upper + lonLat(west) + lower + lonLat(east) +
                lower + lonLat(east) + upper +
                " </coordinates>\n\t\t\t\t</LinearRing>\n\t\t\t</outerBoundaryIs>\n"
                "\t\t</Polygon>\n\t</Placemark>\n";
    }
    text += kKmlTail;
    return writeWhole(path, text, reason);
}

TextExportResult writeGriddedVelocity(const std::string& path, const TomoDocument& doc, double y,
                                      double zOffset, std::string* reason)
{
    const Grid* grid = doc.grid.get();
    // Unlike the profile KML, an empty grid is not refused: it produces an empty file.
    if (!grid)
        return TextExportResult::NoGrid;
    const bool geographic = doc.geoCoord_isSet;
    const double minX = smallestReceiverX(doc);
    std::string text;
    for (size_t n = 0; n < grid->cells.size(); ++n) {
        const GridCell& cell = grid->cells[n];
        if (!cell.to_be_draw)
            continue;
        const auto [xc, zc] = grid->cellCentre(uint32_t(n));
        const double v = cellVelocity(cell.slowness);
        // With a geographic reference, a line holds easting, northing, negated depth and velocity.
        // Without one, it holds the shifted x, the given y, zOffset minus depth, and velocity.
        if (geographic) {
            double east = 0.0, north = 0.0;
            doc.geoCoord.toEastingNorthing(xc - minX - doc.xShift, east, north);
            text += format("%.6f", east) + " " + format("%.6f", north) + " " + format("%.6f", -zc) +
                    " " + format("%.6f", v) + "\n";
        } else {
            text += format("%g", xc - doc.xShift) + " " + format("%g", y) + " " +
                    format("%g", zOffset - zc) + " " + format("%g", v) + "\n";
        }
    }
    return writeWhole(path, text, reason);
}
