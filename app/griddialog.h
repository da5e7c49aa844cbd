#pragma once
// "Grid Settings": cell size, depth and nodes per cell side of a new grid
// over a profile of known length.

#include <QDialog>

#include <functional>

namespace Ui
{
class gridDialog;
}

// Columns and rows of a grid of square cells covering a profile of `length`
// metres down to `depth` metres. Columns are rounded up, so the last receiver
// and shot stay inside the grid (the 1e-9 keeps exact multiples exact against
// rounding: 4.2 / 0.3 is 14.000000000000002); rows are rounded half away from
// zero. Values that give no sensible count (not finite, not positive, beyond
// a million) give 0.
struct GridDimensions {
    int columns = 0;
    int rows = 0;
};
GridDimensions gridDimensions(double length, double cellSize, double depth);

class gridDialog : public QDialog
{
    Q_OBJECT

public:
    explicit gridDialog(QWidget* parent = nullptr);
    ~gridDialog() override;

    // Shows the profile length and proposes the cell size, the nodes and the
    // depth, or half the length as depth (each spin box clamps to its range,
    // the depth's being 0 to the length).
    void init(double length, double cellSize, int nodes);
    void init(double length, double cellSize, int nodes, double depth);
    // What OK measures the grid against, in bytes; availableMemory() unless set.
    void setFreeMemory(std::function<double()> measure);

    // Read after an accepted exec().
    double cellSize = 0.0;
    double maxDepth = 0.0;
    double nodesPerSide = 0.0;

private slots:
    // OK: a depth of 0.0, a grid without rows or columns, or a grid whose
    // memory (gridMemoryBytes) exceeds the free memory is refused with a
    // warning, the last one naming the estimate and the smallest cell size
    // that fits, and the dialog stays open; otherwise the values are stored.
    void on_buttonBox_accepted();

private:
    // The box of a grid too large for the free memory.
    void refuseForMemory(const GridDimensions& size, int nodes, double needed, double free);

    Ui::gridDialog* ui;
    double length = 0.0;
    std::function<double()> freeMemory;
};
