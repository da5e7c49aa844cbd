/*
 * Shows the tomographic section in a VTK widget. buildGrid turns the document's grid into a
 * structured grid with one point per cell, coloured by velocity (1/slowness). Three more arrays
 * are added to it: vertical gradient, Laplacian and ray density. Each array has a value range
 * taken over the drawn cells only. The lookup table maps the range of the type in force through
 * the palette. buildGrid must run before the other builders, since these only work once
 * arraysMatchGrid holds. Resize and show events rebuild the scene, or mark it stale while the
 * widget is hidden.
 */
#include "vtkviewer.h"

#include "sectiontypes.h"
#include "ui_vtkviewer.h"

#include "vtkviewerinteractor.h"

#include "grid.h"
#include "tomodocument.h"

#include <QVTKInteractor.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>

#include <QSurfaceFormat>

#include <algorithm>

vtkViewer::vtkViewer(QWidget* parent)
    : QVTKOpenGLNativeWidget(parent), ui(std::make_unique<Ui::vtkViewer>())
{
    ui->setupUi(this);
    // Turns off warning output for every VTK object in the process, not only this widget's.
    vtkObject::SetGlobalWarningDisplay(0);

    renderer = vtkSmartPointer<vtkRenderer>::New();
    renderer->ResetCamera();

    QSurfaceFormat format = QVTKOpenGLNativeWidget::defaultFormat();
    // The surface format is set before the render window is attached, so the window is created
    // with the compatibility profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
    setEnableHiDPI(true);

    vtkNew<vtkGenericOpenGLRenderWindow> window;
    setRenderWindow(window);

    renderer->SetBackground(1.0, 1.0, 1.0);
    renderWindow()->AddRenderer(renderer);
    // The bar's renderer has its own white background and does not react to mouse or keyboard
    // input.
    barRenderer = vtkSmartPointer<vtkRenderer>::New();
    barRenderer->SetBackground(1.0, 1.0, 1.0);
    barRenderer->InteractiveOff();

    vtkNew<vtkViewerInteractor> style;
    interactor()->SetInteractorStyle(style);
}

vtkViewer::~vtkViewer() = default;

// With no grid yet, only the palette is stored, and it is used at the next buildLookupTable.
void vtkViewer::setPalette(const ColorPalette& p)
{
    palette = p;
    if (structuredGrid)
        buildLookupTable();
}

void vtkViewer::resetView(int type)
{
    // Fitted after the scene is rebuilt: the props on the renderer now may
    // still be those of another survey.
    resetCameraPending = true;
    showProfile(type);
}

void vtkViewer::clearSection()
{
    structuredGrid = nullptr;
    gridPoints = nullptr;
    velocityArray = nullptr;
    verticalGradientArray = nullptr;
    laplacianArray = nullptr;
    densityArray = nullptr;
    cubeAxes = nullptr;
    activeCells.clear();
    verticalGradient.clear();
    laplacian.clear();
    // The ranges are reset too, so a later lookup table cannot use the values of the previous
    // section.
    velocityRange = gradientRange = laplacianRange = densityRange = UnsetRange;
    renderer->RemoveAllViewProps();
    renderer->RemoveObservers(vtkCommand::StartEvent);
    barRenderer->RemoveAllViewProps();
    *labelPlacement_ = {};
    resetCameraPending = true;
    // Also while hidden: the widget shows its last frame again when it comes
    // forward, without rendering, and that frame must not be the old section.
    renderWindow()->Render();
}

void vtkViewer::resizeEvent(QResizeEvent* event)
{
    QVTKOpenGLNativeWidget::resizeEvent(event);
    if (!structuredGrid)
        return;
    // A page brought forward is resized before it counts as shown: the scene
    // is built once, when it is.
    if (isVisible())
        showProfile(sectiontypes::value(SectionType::Current));
    else
        sceneStale = true;
}

void vtkViewer::showEvent(QShowEvent* event)
{
    QVTKOpenGLNativeWidget::showEvent(event);
    if (structuredGrid && sceneStale)
        showProfile(sectiontypes::value(SectionType::Current));
}

// Sets the smallest contour size that gets a label: 0 gives 30 points, 1 gives 15, 2 gives 10. Any
// other choice keeps the current setting.
void vtkViewer::setContourLabelMinPoints(int choice)
{
    switch (choice) {
    case 0:
        contourLabelMinPoints = 30;
        break;
    case 1:
        contourLabelMinPoints = 15;
        break;
    case 2:
        contourLabelMinPoints = 10;
        break;
    default:
        break;
    }
}

// ---- Data arrays ----

namespace
{
// Grows range so that it holds v. For example, (2, 5) widened by 7 becomes (2, 7).
void widen(vtkViewer::Range& range, double v)
{
    if (v < range.first)
        range.first = v;
    if (v > range.second)
        range.second = v;
}

// One component per tuple, and tuple i is values[i], so the array lines up index for index with
// the grid points.
vtkSmartPointer<vtkDoubleArray> namedArray(const char* name, const std::vector<double>& values)
{
    auto array = vtkSmartPointer<vtkDoubleArray>::New();
    array->SetNumberOfComponents(1);
    array->SetName(name);
    array->SetNumberOfTuples(static_cast<vtkIdType>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        array->SetValue(static_cast<vtkIdType>(i), values[i]);
    return array;
}
} // namespace

std::vector<double> vtkViewer::cellVelocities() const
{
    const Grid& grid = *document->grid;
    std::vector<double> v(grid.numberOfCells());
    for (size_t i = 0; i < v.size(); ++i) {
        const double s = grid.cells[i].slowness;
        // A slowness of 0.0005 s/m gives 2000 m/s. A slowness of zero gives DBL_MAX instead of a
        // division by zero.
        v[i] = s == 0.0 ? DBL_MAX : 1.0 / s;
    }
    return v;
}

bool vtkViewer::arraysMatchGrid() const
{
    // Holds only after buildGrid has run for the grid the document holds now: one flag per cell
    // and one point per cell.
    return document && document->grid && document->grid->numberOfCells() > 0 &&
           activeCells.size() == document->grid->numberOfCells() && structuredGrid &&
           structuredGrid->GetNumberOfPoints() ==
               static_cast<vtkIdType>(document->grid->numberOfCells());
}

void vtkViewer::updateScalarArrays()
{
    // The builders must run in this order. The three derived arrays return early unless buildGrid
    // has left a matching grid.
    buildGrid();
    buildVerticalGradientIsovalues();
    buildLaplacianIsovalues();
    buildInformationDensity();
    if (structuredGrid && velocityArray)
        structuredGrid->GetPointData()->SetScalars(velocityArray);
    buildLookupTable();
}

void vtkViewer::buildGrid()
{
    // With no cells, the previous grid, arrays and ranges are left as they are.
    if (!document || !document->grid || document->grid->numberOfCells() == 0)
        return;
    const Grid& grid = *document->grid;
    const std::vector<double> v = cellVelocities();

    velocityRange = UnsetRange;
    activeCells.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        // Only drawn cells widen the velocity range, so hidden cells cannot stretch the colour
        // scale.
        const bool active = grid.cells[i].to_be_draw;
        if (active)
            widen(velocityRange, v[i]);
        activeCells.push_back(active);
    }

    structuredGrid = vtkSmartPointer<vtkStructuredGrid>::New();
    gridPoints = vtkSmartPointer<vtkPoints>::New();
    gridPoints->SetDataTypeToDouble();
    velocityArray = namedArray("Isovalues", v);
    gridPoints->SetNumberOfPoints(static_cast<vtkIdType>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) {
        const auto [x, z] = grid.cellCentre(static_cast<uint32_t>(i));
        // x is moved by the document's xShift, and the elevation is -z.
        gridPoints->SetPoint(static_cast<vtkIdType>(i), x - document->xShift, -z, 0.0);
    }
    // Dimensions are col by righe, so point i = row * col + column, the same row-major order used
    // for the grid's cells and in the Laplacian.
    structuredGrid->SetDimensions(static_cast<int>(grid.col), static_cast<int>(grid.righe), 1);
    structuredGrid->SetPoints(gridPoints);
    structuredGrid->GetPointData()->SetScalars(velocityArray);
    // Blanked points leave the quadrilaterals that use them out of the visible section.
    for (size_t i = 0; i < v.size(); ++i)
        if (!activeCells[i])
            structuredGrid->BlankPoint(static_cast<vtkIdType>(i));
}

void vtkViewer::buildVerticalGradientIsovalues()
{
    if (!arraysMatchGrid())
        return;
    const Grid& grid = *document->grid;
    const std::vector<double> v = cellVelocities();
    const size_t cols = grid.col;

    gradientRange = UnsetRange;
    verticalGradient.assign(v.size(), 0.0);
    // Each cell gets the velocity of the cell in the next row minus its own. With 100 columns,
    // cell 5 gets v[105] - v[5]. The last row has no next row and keeps 0.
    for (size_t i = 0; i < v.size(); ++i) {
        if (i + cols < v.size())
            verticalGradient[i] = v[i + cols] - v[i];
        if (activeCells[i])
            widen(gradientRange, verticalGradient[i]);
    }
    verticalGradientArray = namedArray("VerticalGradientIsovalues", verticalGradient);
    structuredGrid->GetPointData()->AddArray(verticalGradientArray);
}

void vtkViewer::buildLaplacianIsovalues()
{
    if (!arraysMatchGrid())
        return;
    const Grid& grid = *document->grid;
    const std::vector<double> v = cellVelocities();
    const int rows = static_cast<int>(grid.righe);
    const int cols = static_cast<int>(grid.col);

    laplacianRange = UnsetRange;
    laplacian.assign(v.size(), 0.0);
    // For each cell: the number of neighbours inside the grid times the cell's velocity, minus the
    // sum of those neighbours. Corners have 3 neighbours, edges 5, inner cells 8. For example, an
    // inner cell at 2000 whose neighbours sum to 15200 gives 8 * 2000 - 15200 = 800.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const size_t i = static_cast<size_t>(r) * cols + c;
            int n = 0;
            double sum = 0.0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    if ((dr == 0 && dc == 0) || !Grid::isInside(r + dr, c + dc, rows, cols))
                        continue;
                    ++n;
                    sum += v[static_cast<size_t>(r + dr) * cols + (c + dc)];
                }
            laplacian[i] = n * v[i] - sum;
            if (activeCells[i])
                widen(laplacianRange, laplacian[i]);
        }
    laplacianArray = namedArray("LaplacianIsovalues", laplacian);
    structuredGrid->GetPointData()->AddArray(laplacianArray);
}

void vtkViewer::buildInformationDensity()
{
    if (!arraysMatchGrid())
        return;
    const size_t cells = document->grid->numberOfCells();
    const std::vector<double>& stored = document->info_density;
    // A stored project or an interrupted run can hold fewer values than cells.
    std::vector<double> density(cells, -1.0);
    // With 1000 cells and 800 stored values, cells 800 to 999 keep -1, and that -1 enters the
    // density range wherever those cells are drawn.
    std::copy_n(stored.begin(), std::min(cells, stored.size()), density.begin());

    densityRange = UnsetRange;
    for (size_t i = 0; i < cells; ++i)
        if (activeCells[i])
            widen(densityRange, density[i]);
    densityArray = namedArray("information_density", density);
    structuredGrid->GetPointData()->AddArray(densityArray);
}

vtkViewer::Range vtkViewer::rangeOfType(int type) const
{
    // Chosen by the type's family, so a type with no table row, 6 among them, uses the velocity
    // range.
    switch (sectiontypes::familyOf(type)) {
    case SectionFamily::Gradient:
        return gradientRange;
    case SectionFamily::Laplacian:
        return laplacianRange;
    case SectionFamily::Density:
        return densityRange;
    default:
        return velocityRange;
    }
}

void vtkViewer::buildLookupTable()
{
    // A new function is built on every call, from the range of showType and the palette.
    colorTransferFunction = vtkSmartPointer<vtkColorTransferFunction>::New();
    colorTransferFunction->SetColorSpaceToRGB();
    const auto [lo, hi] = rangeOfType(showType);
    const double min = palette.min_db;
    const double max = palette.max_db;
    const std::vector<GradientColorPoint>& stops = palette.color_gradient.color;
    // Without stops there is no first or last colour: the function stays
    // empty and maps everything to black.
    if (!stops.empty()) {
        // Adding the end colours at lo and hi keeps data outside the palette's min_db to max_db
        // span in the first or last colour.
        if (lo < min)
            colorTransferFunction->AddRGBPoint(lo, stops.front().mr, stops.front().mg,
                                               stops.front().mb);
        if (hi > max)
            colorTransferFunction->AddRGBPoint(hi, stops.back().mr, stops.back().mg,
                                               stops.back().mb);
        for (const GradientColorPoint& stop : stops) {
            // A stop's mval is a fraction of the palette span. With min 1000, max 3000 and mval
            // 0.25, the stop lands at 1500.
            double x = min + (max - min) * stop.mval;
            // A stop at exactly 1.0 is placed one unit past max, at 3001 in the example above.
            if (stop.mval == 1.0)
                x += 1.0;
            colorTransferFunction->AddRGBPoint(x, stop.mr, stop.mg, stop.mb);
        }
    }
    colorTransferFunction->SetScaleToLinear();
}
