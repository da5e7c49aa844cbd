#include "griddialog.h"
#include "ui_griddialog.h"

#include "grid.h"
#include "spinboxguard.h"

#include <QLocale>
#include <QMessageBox>

#include <algorithm>
#include <cmath>

namespace
{
bool fits(double length, double cell, double depth, int nodes, double free)
{
    const GridDimensions size = gridDimensions(length, cell, depth);
    return size.columns > 0 && size.rows > 0 &&
           gridMemoryBytes(uint32_t(size.rows), uint32_t(size.columns), uint32_t(nodes)) <= free;
}

// The smallest cell size in hundredths of a metre (the box's step) above
// `cell` and up to `largest` whose grid fits in `free` bytes; 0 when none
// does. Fewer, larger cells never take more memory, so a bisection finds it.
double smallestFittingCell(double length, double cell, double largest, double depth, int nodes,
                           double free)
{
    long lo = std::lround(std::floor(cell * 100.0)) + 1;
    long hi = std::lround(std::floor(largest * 100.0 + 1e-6));
    if (lo > hi || !fits(length, hi / 100.0, depth, nodes, free))
        return 0.0;
    while (lo < hi) {
        const long mid = lo + (hi - lo) / 2;
        if (fits(length, mid / 100.0, depth, nodes, free))
            hi = mid;
        else
            lo = mid + 1;
    }
    return hi / 100.0;
}

QString dataSize(double bytes)
{
    return QLocale().formattedDataSize(qint64(std::min(bytes, 9e18)), 1, QLocale::DataSizeSIFormat);
}
} // namespace

GridDimensions gridDimensions(double length, double cellSize, double depth)
{
    // A grid of a million cells along one side is far beyond what the ray
    // tracer can handle; above that the counts would not fit an int anyway.
    constexpr double largest = 1e6;
    auto count = [&](double v) { return std::isfinite(v) && v > 0.0 && v <= largest ? int(v) : 0; };
    if (!(cellSize > 0.0))
        return {};
    return {count(std::ceil(length / cellSize - 1e-9)), count(std::round(depth / cellSize))};
}

gridDialog::gridDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::gridDialog), freeMemory([] { return availableMemory(); })
{
    ui->setupUi(this);
    SpinBoxGuard::guardDialog(this);
}

gridDialog::~gridDialog()
{
    delete ui;
}

void gridDialog::init(double length, double cellSize, int nodes)
{
    init(length, cellSize, nodes, length * 0.5);
}

void gridDialog::init(double length, double cellSize, int nodes, double depth)
{
    this->length = length;
    ui->rangeLabel->setText(QString::number(length, 'g', 6));
    ui->celSize_edit->setValue(cellSize);
    ui->numNode_edit->setValue(nodes);
    // The range first: the spin box's default maximum of 99.99 would clamp
    // the depth of any profile longer than 199.98 m.
    ui->maxProf_edit->setRange(0.0, length);
    ui->maxProf_edit->setValue(depth);
}

void gridDialog::setFreeMemory(std::function<double()> measure)
{
    if (measure)
        freeMemory = std::move(measure);
}

void gridDialog::refuseForMemory(const GridDimensions& size, int nodes, double needed, double free)
{
    const double depth = ui->maxProf_edit->value();
    // The largest cell that still leaves the grid a row.
    const double largest = std::min(ui->celSize_edit->maximum(), 2.0 * depth);
    const double cell =
        smallestFittingCell(length, ui->celSize_edit->value(), largest, depth, nodes, free);
    QString text = tr("A grid of %1 x %2 cells with %3 nodes per cell side needs about %4 of "
                      "memory, but only %5 is free.")
                       .arg(size.columns)
                       .arg(size.rows)
                       .arg(nodes)
                       .arg(dataSize(needed), dataSize(free));
    text += "\n\n";
    if (cell > 0.0)
        text +=
            tr("The smallest cell size that fits is %1 m.").arg(QLocale().toString(cell, 'f', 2));
    else
        text += tr("No cell size fits: lower the max depth or the number of nodes per cell side.");
    QMessageBox::warning(this, tr("Not enough memory"), text);
}

void gridDialog::on_buttonBox_accepted()
{
    const double cell = ui->celSize_edit->value();
    const double depth = ui->maxProf_edit->value();
    const int nodes = ui->numNode_edit->value();
    if (depth == 0.0) {
        QMessageBox::warning(this, tr("Invalid parameter"),
                             tr("The max depth parameter set to 0.0 is not valid for tomography"));
        return;
    }
    const GridDimensions size = gridDimensions(length, cell, depth);
    if (size.columns < 1 || size.rows < 1) {
        QMessageBox::warning(this, tr("Invalid parameter"),
                             tr("With this cell size the grid has no rows: the max depth must be "
                                "at least half a cell."));
        return;
    }
    // Refused before anything is built: a grid that does not fit would
    // take the machine's memory and leave the window without an answer.
    const double needed =
        gridMemoryBytes(uint32_t(size.rows), uint32_t(size.columns), uint32_t(nodes));
    const double free = freeMemory();
    if (needed > free) {
        refuseForMemory(size, nodes, needed, free);
        return;
    }
    if (nodes > 15)
        QMessageBox::warning(this, tr("Memory warning"),
                             tr("A large number of nodes may require a lot of memory"));
    cellSize = cell;
    nodesPerSide = nodes;
    maxDepth = depth;
    accept();
}
