/*
 * Builds small synthetic sections into a TomoDocument for the section-view tests and drives a
 * vtkViewer to show them. setSection makes the grid from a per-cell velocity under flat ground,
 * and addSurvey then lays geophones and two end shots on that grid, so it must come second.
 * setShowcase and setShallowWide combine the two with coverage, density, rays or a refractor. The
 * contour helpers read the view's structured grid and velocity array, which showView builds with
 * updateScalarArrays, so they belong after it. grab renders before reading the frame buffer.
 */
#include "sectionfixture.h"

#include "Splines.hh"
#include "contourlevels.h"
#include "grid.h"
#include "refractiondatastructure.h"
#include "vtkviewer.h"

#include <QTest>

#include <vtkRenderWindow.h>

#include <cmath>

namespace sectionfixture
{

// Slowness is stored row by row, so cell (r, c) is at r × columns + c. The two-point spline at
// ±10000 m, both at the same elevation, keeps the ground flat under any section. The grid is built
// from the spline before the document takes ownership of it, and every cell's information density
// starts at -1.
void setSection(TomoDocument& doc, uint32_t rows, uint32_t columns, const VelocityOf& velocity,
                double cell, double xShift, double elevation)
{
    auto ground = std::make_unique<Splines::LinearSpline>("LinearSpline", false);
    const double x[] = {-10000.0, 10000.0};
    const double z[] = {elevation, elevation};
    ground->buildFromPoints(x, 1, z, 1, 2);
    std::vector<double> slowness;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            slowness.push_back(1.0 / velocity(r, c));
    doc.grid = std::make_unique<Grid>(rows, columns, 2u, cell, slowness, *ground);
    doc.topography = std::move(ground);
    doc.xShift = xShift;
    doc.info_density.assign(static_cast<size_t>(rows) * columns, -1.0);
}

void addSurvey(TomoDocument& doc, double spacing)
{
    // Length is columns times the cell side; for the showcase that is 40 × 1 = 40 m.
    const double length = doc.grid->col * doc.grid->aLato;
    // The ground is flat.
    const double ground = doc.grid->surfaceValues.empty() ? 0.0 : doc.grid->surfaceValues.front();
    std::vector<Point2D> spread;
    // The 1e-9 keeps a geophone off the far end: 40 m at 2 m spacing gives 19 geophones, at 2 to
    // 38 m. Positions are shifted by xShift into document coordinates.
    for (double x = spacing; x < length - 1e-9; x += spacing)
        spread.push_back({x - doc.xShift, ground});
    doc.goephonesStringSet = {spread};
    doc.ttArray.clear();
    // The two shots stand at the section's ends, each with one zero measured and calculated time
    // per geophone.
    for (double x : {0.0, length}) {
        TravelTime record;
        record.shotPos2d = {x - doc.xShift, ground};
        record.ttMisurati.assign(spread.size(), 0.0);
        record.ttCalcolati.assign(spread.size(), 0.0);
        doc.ttArray.push_back(record);
    }
}

void setShowcase(TomoDocument& doc, refractionDataStructure& refraction)
{
    const uint32_t rows = 12, columns = 40;
    setSection(doc, rows, columns, [](uint32_t r, uint32_t c) {
        // The top row is a uniform 800 m/s; the sideways swing grows with depth, so row 11 gives
        // 1790 + 150 sin(c/6).
        return 800.0 + 90.0 * r + 150.0 * std::sin(c / 6.0) * (r / 11.0);
    });
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(r) * columns + c;
            // The covered area narrows with depth.
            doc.grid->cells[i].to_be_draw = r < 6 || (c + 6 > r && c < columns + 5 - r);
            doc.info_density[i] = 12.0 - 0.8 * r + 2.0 * std::cos(c / 5.0);
        }
    addSurvey(doc, 2.0);

    // Rays on the node lines (2 nodes per side: node L * (columns + 1) + k
    // sits at grid x = k, depth L), from each shot down and back up.
    doc.rayPaths.clear();
    for (int shot : {0, 20, 40})
        for (int receiver = 2; receiver <= 38; receiver += 4) {
            if (receiver == shot)
                continue;
            std::vector<int> path;
            const int span = std::abs(receiver - shot);
            const int deepest = std::min<int>(rows, 1 + span / 4);
            const int step = receiver > shot ? 1 : -1;
            for (int k = 0; k <= span; ++k) {
                // Depth rises linearly from 0 at both ends to the deepest node at mid-span. Shot 0
                // to receiver 38: span 38, deepest min(12, 1 + 9) = 10, and k = 19 gives node 10 ×
                // 41 + 19 = 429.
                const int depth =
                    static_cast<int>(std::lround(deepest * (1.0 - std::abs(2.0 * k / span - 1.0))));
                path.push_back(depth * static_cast<int>(columns + 1) + shot + step * k);
            }
            doc.rayPaths.push_back(path);
        }

    refraction = refractionDataStructure();
    refractionDataStructure::phantom phantom;
    std::vector<double> depth;
    // Twenty phantom points every 2 m from 0 to 38 m at z 0; the refractor lies at 5 + 1.5
    // sin(j/3) m, except point 9, which is 0.
    for (int j = 0; j < 20; ++j) {
        phantom.pos.push_back({2.0 * j, 0.0});
        depth.push_back(j == 9 ? 0.0 : 5.0 + 1.5 * std::sin(j / 3.0));
    }
    refraction.phnt_A = {phantom, phantom};
    refraction.refractData.cData[0].z = depth;
    doc.RMSE_tomography = 2.5;
    doc.title = "Showcase";
}

void showcaseContours(vtkViewer& view)
{
    view.contourFilter = makeContourFilter(view.structuredGrid, view.velocityArray, {}, 4);
}

void setShallowWide(TomoDocument& doc)
{
    setSection(
        doc, 30, 134,
        [](uint32_t r, uint32_t c) {
            // The swell is 0.3 of its size at the top row and 1.3 times it at the bottom row; with
            // 134 columns the survey puts 66 geophones at grid x 2 to 132 m.
            return 450.0 + 55.0 * r + 140.0 * std::sin(c / 9.0) * (0.3 + r / 29.0);
        },
        1.0, 1.0, 600.0);
    addSurvey(doc, 2.0);
    doc.title = "Shallow";
}

void shallowContours(vtkViewer& view)
{
    view.contourFilter = makeContourFilter(view.structuredGrid, view.velocityArray, {}, 14);
}

void fitPalette(vtkViewer& view, int type)
{
    vtkViewer::Range range = view.velocityRange;
    // Types 7–9 take the gradient range, 10–12 the Laplacian, 13–15 the density, and every other
    // type the velocity range.
    if (type >= 7 && type <= 9)
        range = view.gradientRange;
    else if (type >= 10 && type <= 12)
        range = view.laplacianRange;
    else if (type >= 13 && type <= 15)
        range = view.densityRange;
    ColorPalette palette = view.palette;
    palette.min_db = range.first;
    palette.max_db = range.second;
    view.setPalette(palette);
}

void showView(vtkViewer& view, int width, int height)
{
    view.resize(width, height);
    view.show();
    // If the window is not exposed within the wait, the arrays are not built and the camera is not
    // fitted.
    if (!QTest::qWaitForWindowExposed(&view))
        return;
    view.updateScalarArrays();
    view.resetView(6);
}

QImage grab(vtkViewer& view)
{
    // Rendering first makes the frame buffer hold the view's current state.
    view.renderWindow()->Render();
    return view.grabFramebuffer();
}

} // namespace sectionfixture
