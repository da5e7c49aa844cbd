// The on-screen scene of the section view, rebuilt whole for every redraw.

#include "vtkviewer.h"

#include "sectionscene.h"
#include "sectiontypes.h"

#include "refractiondatastructure.h"
#include "tomodocument.h"

#include <vtkCommand.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkScalarBarActor.h>
#include <vtkStructuredGridGeometryFilter.h>
#include <vtkTextActor.h>
#include <vtkTextRenderer.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>

namespace sectionscene
{

// Flattens the grid into a polygon surface and colours it by the named point field array, so the
// section switches arrays without copying data. The mapper gets no lookup table here; showProfile
// sets one after buildLookupTable.
SectionActor makeSectionActor(vtkStructuredGrid* grid, const char* arrayName)
{
    auto filter = vtkSmartPointer<vtkStructuredGridGeometryFilter>::New();
    filter->SetInputData(grid);
    filter->Update();
    SectionActor section;
    section.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    section.mapper->SetInputConnection(filter->GetOutputPort());
    section.mapper->SetScalarModeToUsePointFieldData();
    section.mapper->SelectColorArray(arrayName);
    section.actor = vtkSmartPointer<vtkActor>::New();
    section.actor->SetMapper(section.mapper);
    section.actor->GetProperty()->SetPointSize(1.0);
    return section;
}

} // namespace sectionscene

using namespace sectionscene;

namespace
{
// The title line project + display + misfit within room pixels: whole when
// it fits; else the project title shortened with "..."; else, after "..."
// for it, the display shortened too; else the line itself shortened at its
// end. The misfit is shortened only then: a cut number reads as another one.
// Without a measure, whole.
QString fittedTitle(const QString& project, const QString& display, const QString& misfit,
                    vtkTextProperty* property, int dpi, double room)
{
    // When no text renderer exists or a box cannot be measured, fits answers true, so the title is
    // kept whole.
    vtkTextRenderer* measure = vtkTextRenderer::GetInstance();
    const auto fits = [&](const QString& text) {
        int box[4] = {0, 0, 0, 0};
        if (!measure || !measure->GetBoundingBox(property, text.toStdString(), box, dpi))
            return true;
        // The box's ends are both inclusive pixels, hence the +1 in the width.
        return box[1] - box[0] + 1 <= room;
    };
    const QString whole = project + display + misfit;
    if (fits(whole))
        return whole;
    // Before, the longest start of text (at least `least` characters),
    // "..." and after, that fits; empty when none does.
    const auto shortened = [&](const QString& before, const QString& text, const QString& after,
                               int least) -> QString {
        // Binary search over prefix length: lo always fits and hi bounds it from above. k rounds
        // up so that lo = k always moves; e.g. lo 0, hi 10 tries 5, then 8 or 2.
        int lo = least, hi = text.size();
        // If even the shortest allowed prefix is too wide, return empty so the caller tries the
        // next stage.
        if (!fits(before + text.left(lo) + "..." + after))
            return {};
        while (lo < hi) {
            const int k = (lo + hi + 1) / 2;
            if (fits(before + text.left(k) + "..." + after))
                lo = k;
            else
                hi = k - 1;
        }
        return before + text.left(lo) + "..." + after;
    };
    // First stage: only the project title is cut, while display and misfit stay whole.
    QString line = shortened({}, project, display + misfit, 0);
    // The display keeps at least its separator and a letter.
    if (line.isEmpty())
        line = shortened("...", display, misfit, std::min(4, int(display.size())));
    if (line.isEmpty())
        line = shortened({}, whole, {}, 0);
    // If not even "..." plus the shortest prefix fits, only "..." is shown.
    return line.isEmpty() ? QStringLiteral("...") : line;
}
} // namespace

// Only the first computed entry is checked for depths; addRefractionActor also needs the document
// and a covered area before it draws anything.
bool vtkViewer::refractionApplies() const
{
    return showRefraction && refractionData && !refractionData->refractData.cData.empty() &&
           !refractionData->refractData.cData.front().z.empty();
}

// The grid's extent along y, from its bounds (ymin at [2], ymax at [3]); it needs a grid.
double vtkViewer::gridHeight()
{
    double bounds[6];
    structuredGrid->GetBounds(bounds);
    return bounds[3] - bounds[2];
}

void vtkViewer::addScalarBarActor(vtkSmartPointer<vtkRenderer> r,
                                  vtkSmartPointer<vtkScalarsToColors> lut, bool horizontal,
                                  bool equidistantLabels, int titleSize, int labelSize)
{
    auto bar = vtkSmartPointer<vtkScalarBarActor>::New();
    bar->SetLookupTable(lut);
    // Equidistant mode shows one label per palette colour; otherwise plain labels are off and
    // annotations are drawn before the bar.
    if (equidistantLabels) {
        bar->SetNumberOfLabels(static_cast<int>(palette.color_gradient.color.size()));
        bar->SetDrawAnnotations(0);
    } else {
        bar->SetNumberOfLabels(0);
        bar->SetDrawAnnotations(1);
        bar->SetTextPositionToPrecedeScalarBar();
    }
    // Window fractions to fractions of r's viewport.
    double viewport[4];
    r->GetViewport(viewport);
    // The 1e-6 floor avoids division by zero for a viewport of no width or height.
    const double wide = std::max(1e-6, viewport[2] - viewport[0]);
    const double high = std::max(1e-6, viewport[3] - viewport[1]);
    // Converts window fractions to r's viewport. For a viewport from 0.8 with width 0.2, x 0.885
    // becomes 0.425 and width 0.04 becomes 0.2.
    const auto place = [&](double x, double y, double width, double height) {
        bar->SetPosition((x - viewport[0]) / wide, (y - viewport[1]) / high);
        bar->SetWidth(width / wide);
        bar->SetHeight(height / high);
    };
    place(0.885, 0.115, 0.04, 0.72);
    bar->SetTitle(sectiontypes::barLabel(sectiontypes::familyOf(showType)));
    bar->SetUnconstrainedFontSize(true);
    bar->SetLabelFormat("%8.1f");
    // The horizontal layout replaces the vertical placement set just above.
    if (horizontal) {
        bar->SetOrientationToHorizontal();
        place(0.25, 0.0, 0.5, 0.05);
    }
    auto labels = vtkSmartPointer<vtkTextProperty>::New();
    labels->SetColor(0.0, 0.0, 0.0);
    labels->SetFontFamilyToTimes();
    labels->SetFontSize(static_cast<int>(labelSize * fontScale));
    labels->BoldOff();
    auto title = vtkSmartPointer<vtkTextProperty>::New();
    title->SetColor(0.0, 0.0, 0.0);
    title->SetFontFamilyToTimes();
    title->SetFontSize(static_cast<int>(titleSize * fontScale));
    title->BoldOn();
    bar->SetTitleTextProperty(title);
    bar->SetLabelTextProperty(labels);
    bar->SetAnnotationTextProperty(labels);
    r->AddActor2D(bar);
}

void vtkViewer::showProfile(int t)
{
    // Without a grid nothing is rebuilt, and the previous scene stays.
    if (!structuredGrid)
        return;
    // Built hidden, it is fitted to no width.
    sceneStale = !isVisible();
    // Current keeps the type already shown.
    if (t != sectiontypes::value(SectionType::Current))
        showType = t;
    // Clearing every prop and every StartEvent observer drops the previous build's label placer.
    // Otherwise placers would pile up, one per redraw, all rewriting labels.
    renderer->RemoveAllViewProps();
    renderer->RemoveObservers(vtkCommand::StartEvent);
    *labelPlacement_ = {};
    barRenderer->RemoveAllViewProps();
    // The section takes the window up to BarBand, and the bar renderer takes the rest.
    renderer->SetViewport(0.0, 0.0, showScalarBar ? BarBand : 1.0, 1.0);
    if (showScalarBar) {
        barRenderer->SetViewport(BarBand, 0.0, 1.0, 1.0);
        if (!renderWindow()->HasRenderer(barRenderer))
            renderWindow()->AddRenderer(barRenderer);
    } else if (renderWindow()->HasRenderer(barRenderer)) {
        renderWindow()->RemoveRenderer(barRenderer);
    }

    // The colour array follows the family of the shown type.
    const SectionActor section =
        makeSectionActor(structuredGrid, sectiontypes::arrayName(sectiontypes::familyOf(showType)));
    renderer->AddActor(section.actor);

    if (showMarkers) {
        addGeophoneMarkers(renderer);
        addShotMarkers(renderer);
    }
    // When filled contours are shown, addFilledBands adds the refractor lines once more after the
    // bands.
    if (refractionApplies())
        addRefractionActor(renderer);
    const SectionOverlay overlay = sectiontypes::overlayOf(showType);
    if (overlay == SectionOverlay::Contours) {
        if (contourFilter)
            addContourActor(renderer, showType, nullptr);
    } else if (overlay == SectionOverlay::Rays) {
        addRaysActor(renderer);
    }

    // Fills colorTransferFunction, which the section mapper and the scalar bar share, so this must
    // come before both use it.
    buildLookupTable();
    section.mapper->SetLookupTable(colorTransferFunction);
    if (showScalarBar)
        addScalarBarActor(barRenderer, colorTransferFunction, false, true, scalarBarTitleSize,
                          scalarBarLabelSize);

    // New axes each build, tied to the active camera and spanning the grid's bounds.
    cubeAxes = vtkSmartPointer<vtkCubeAxesActor>::New();
    cubeAxes->SetCamera(renderer->GetActiveCamera());
    cubeAxes->SetBounds(structuredGrid->GetBounds());
    std::cout << logicalDpiX() << std::endl
              << logicalDpiY() << std::endl
              << physicalDpiX() << std::endl
              << physicalDpiY() << std::endl
              << devicePixelRatio() << std::endl
              << devicePixelRatioF() << std::endl;
    for (int axis = 0; axis < 2; ++axis)
        cubeAxes->GetTitleTextProperty(axis)->SetColor(0.0, 0.0, 0.0);
    for (int axis = 0; axis < 2; ++axis)
        cubeAxes->GetLabelTextProperty(axis)->SetColor(0.0, 0.0, 0.0);
    cubeAxes->SetLabelOffset(20.0);
    cubeAxes->GetLabelTextProperty(1)->SetOrientation(90.0);
    cubeAxes->GetXAxesLinesProperty()->SetColor(0.0, 0.0, 0.0);
    cubeAxes->GetYAxesLinesProperty()->SetColor(0.0, 0.0, 0.0);
    cubeAxes->SetZAxisVisibility(0);
    cubeAxes->SetXTitle("");
    cubeAxes->SetYTitle("");
    cubeAxes->SetXUnits("m");
    cubeAxes->SetYUnits("m");
    if (showGridLines) {
        cubeAxes->DrawYGridlinesOn();
        cubeAxes->GetYAxesGridlinesProperty()->SetColor(0.0, 0.0, 0.0);
        cubeAxes->DrawXGridlinesOn();
        cubeAxes->GetXAxesGridlinesProperty()->SetColor(0.0, 0.0, 0.0);
    }
    cubeAxes->SetFlyModeToStaticEdges();
    // The screen size is scaled by fontScale here and multiplied again below by the window width
    // ratio.
    cubeAxes->SetScreenSize(axesScreenSize * fontScale);
    cubeAxes->GetProperty()->SetColor(0.3, 0.3, 0.3);
    cubeAxes->GetLabelTextProperty(0)->SetFontFamilyToCourier();
    cubeAxes->SetTickLocationToOutside();
    std::cout << "[LOG] font size:  " << cubeAxes->GetLabelTextProperty(1)->GetFontSize()
              << std::endl;
    renderer->AddViewProp(cubeAxes);

    const int* size = renderWindow()->GetSize();
    std::cout << "window size: " << size[0] << "," << size[1] << std::endl;
    // The actual size, not the size logged just before, drives the axes' and title's scaling.
    const int* actual = renderWindow()->GetActualSize();
    const int actualWidth = actual[0];
    const int actualHeight = actual[1];
    std::cout << "window size: " << actualWidth << "," << actualHeight << std::endl;
    // The axes' text grows with the window.
    cubeAxes->SetScreenSize(cubeAxes->GetScreenSize() * (actualWidth / 2780.0));

    if (showTitle) {
        // -1 stands for no document, and the misfit text then stays "-".
        const double rmse = document ? document->RMSE_tomography : -1.0;
        char rmseText[64] = "-";
        if (rmse >= 0.0)
            std::snprintf(rmseText, sizeof rmseText, "%f", rmse);
        QString mode;
        // An unknown type leaves the mode empty, so the display part is just " - ".
        if (const char* title = sectiontypes::titleOf(showType))
            mode = QCoreApplication::translate("vtkViewer", title);
        else
            std::cerr << "Unknown showType!" << std::endl;
        auto titleActor = vtkSmartPointer<vtkTextActor>::New();
        titleActor->GetTextProperty()->SetFontSize(static_cast<int>(titleFontSize * fontScale));
        titleActor->GetTextProperty()->SetColor(0.0, 0.0, 0.0);
        // Whole within the section's part of the window, 15 pixels from
        // either side. A hidden view has no width to fit (a page brought
        // forward is sized before it counts as shown): it is built again
        // when shown.
        const double room =
            isVisible() ? titleMagnification * actualWidth * (showScalarBar ? BarBand : 1.0) - 30.0
                        : std::numeric_limits<double>::infinity();
        // The three pieces are passed apart so fittedTitle can shorten the project first and the
        // misfit last.
        const std::string text =
            fittedTitle(QString::fromStdString(document ? document->title : std::string()),
                        " - " + mode, QString(" - RMSE ") + rmseText + " %",
                        titleActor->GetTextProperty(), renderWindow()->GetDPI(), room)
                .toStdString();
        titleActor->SetInput(text.c_str());
        // During a magnified screenshot the position is read in the enlarged
        // image, so the distance from the top is scaled by fontScale alone.
        titleActor->SetPosition(15.0, titleMagnification * actualHeight - 80.0 * fontScale);
        renderer->AddActor2D(titleActor);
    }

    // The camera is reset only when a reset is pending, so a user's pan and zoom survive rebuilds.
    if (resetCameraPending) {
        renderer->ResetCamera();
        resetCameraPending = false;
    }
    // This render fires StartEvent, which makes the contour label placer choose places for this
    // camera and size.
    renderWindow()->Render();
}
