/*
 * Checks a layered velocity model, turns it into cubic-spline points by depth, and rebuilds the
 * document's grid from that spline under the current topography. applyVelocityModel runs the
 * check, builds the points, and replaces the grid only when the new one has cells. It then stores
 * the layers and clears earlier inversion results through discardInversionResults; on any refusal
 * the document is left as it was.
 */
#include "velocitymodel.h"

#include "Splines.hh"
#include "grid.h"
#include "tomodocument.h"

#include <exception>
#include <memory>

LayerCheck checkVelocityLayers(const std::vector<VelocityLayer>& layers)
{
    if (layers.empty())
        return {LayerCheck::NoLayer, 0};
    for (size_t i = 0; i < layers.size(); ++i) {
        const VelocityLayer& l = layers[i];
        // The negated comparisons also reject NaN. A layer must start at depth 0 or below it and
        // be more than 0.02 m thick, so 1.00 to 1.02 is too thin.
        if (!(l.initialDepth >= 0.0) || !(l.finalDepth - l.initialDepth > 0.02))
            return {LayerCheck::TooThin, i};
        // A layer may start exactly where the previous one ends.
        if (i > 0 && !(l.initialDepth >= layers[i - 1].finalDepth))
            return {LayerCheck::Overlapping, i};
    }
    return {};
}

void velocitySplinePoints(const std::vector<VelocityLayer>& layers, std::vector<double>& depths,
                          std::vector<double>& velocities)
{
    depths.clear();
    velocities.clear();
    for (const VelocityLayer& l : layers) {
        // Three points per layer: top, middle, and 0.01 above the bottom, so the next layer's top
        // at the same depth gives a distinct abscissa. For example, a layer from 0 to 4 m at 300
        // to 500 m/s gives depths 0, 2, 3.99 and velocities 300, 400, 500.
        depths.insert(depths.end(),
                      {l.initialDepth, (l.initialDepth + l.finalDepth) * 0.5, l.finalDepth - 0.01});
        velocities.insert(
            velocities.end(),
            {l.initialVelocity, (l.initialVelocity + l.finalVelocity) * 0.5, l.finalVelocity});
    }
}

bool applyVelocityModel(TomoDocument& document, const std::vector<VelocityLayer>& layers)
{
    if (!document.grid || document.grid->numberOfCells() == 0 || !document.topography)
        return false;
    if (checkVelocityLayers(layers).problem != LayerCheck::Ok)
        return false;
    try {
        std::vector<double> depths, velocities;
        velocitySplinePoints(layers, depths, velocities);
        Splines::CubicSpline spline("CubicSpline", false);
        spline.buildFromPoints(depths.data(), 1, velocities.data(), 1,
                               static_cast<uint32_t>(depths.size()));
        const Grid& old = *document.grid;
        // The new grid keeps the old grid's rows, columns, node count and cell side. minVelocity
        // is passed as well.
        auto next = std::make_unique<Grid>(old.righe, old.col, old.nV, old.aLato,
                                           *document.topography, spline, document.minVelocity);
        if (next->numberOfCells() == 0)
            return false;
        document.grid = std::move(next);
    } catch (const std::exception&) {
        return false;
    }
    document.velocityLayers = layers;
    discardInversionResults(document);
    return true;
}

// info_density is emptied first, so resetInfoDensity refills every entry with -1.0 instead of
// keeping old values.
void discardInversionResults(TomoDocument& document)
{
    document.resetTomographyResults();
    document.info_density.clear();
    document.resetInfoDensity();
}
