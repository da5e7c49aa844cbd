#pragma once
// The model smoothing of an inversion with its cells split over lanes.

#include <vector>

class LanePool;
class TomoDocument;

// The model smoothing of `type` (1 linear, 2 Gaussian, 3 ray based, others
// uniform) over half-width n and vertical factor f, as TomoDocument's
// smoothing members compute it, bit for bit on any number of lanes.
std::vector<double> smoothModel(const TomoDocument& doc, int type, int n, double f,
                                LanePool& lanes);
