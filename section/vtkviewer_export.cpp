// Pictures of the section: two off-screen renderers for the exports and the
// enlarged screenshot of the on-screen view.

#include "vtkviewer.h"

#include "picturefile.h"
#include "sectionpicture.h"
#include "sectionscene.h"
#include "sectiontypes.h"
#include "wholefile.h"

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkScalarBarActor.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <iostream>

using namespace sectionscene;

namespace
{
// Writes one error line to standard error, adding ": " and the reason only when a reason is given.
// It returns false so that callers can return its result directly.
bool reportFailure(const char* what, const std::string& path, const std::string& why = {})
{
    std::cerr << "[ERROR] " << what << " " << path << (why.empty() ? "" : ": ") << why << std::endl;
    return false;
}

// The height of a picture of the given width with the section's proportions;
// 0 when there is no section.
int pictureHeight(vtkStructuredGrid* grid, int width)
{
    if (!grid || width <= 0)
        return 0;
    const int* dims = grid->GetDimensions();
    // The height follows the grid's point counts. For a grid of 201 by 51 points and width 4000,
    // the height is 4000 × 51 / 201 = 1014 after truncation, and a grid with no points across
    // gives 0.
    return dims[0] > 0 ? static_cast<int>(width * (static_cast<double>(dims[1]) / dims[0])) : 0;
}

// Each call renders once in a new off-screen window of the given size, captures that window and
// converts the capture to a QImage.
QImage renderOffScreen(vtkRenderer* renderer, int width, int height)
{
    vtkNew<vtkRenderWindow> window;
    window->SetOffScreenRendering(1);
    window->SetSize(width, height);
    window->AddRenderer(renderer);
    vtkNew<vtkWindowToImageFilter> capture;
    capture->SetInput(window);
    capture->Update();
    return vtkViewer::imageDataToQImage(capture->GetOutput());
}
// The part of a render that differs from the background, compared at a
// resolution of 1/100 per channel; null when nothing was drawn.
QRect inkRect(const QImage& render, const QColor& background)
{
    // Each channel is rounded up to the next hundredth, so a pixel counts as background when it
    // lands in the same step. For example, 0.995 and 1.0 both give 1.0, while 0.985 gives 0.99.
    auto level = [](double c) { return std::ceil(c * 100.0) / 100.0; };
    const double bg[3] = {level(background.redF()), level(background.greenF()),
                          level(background.blueF())};
    // The box starts empty, with left past the right edge and right at -1, so the first differing
    // pixel sets all four sides. If right is still -1 after the scan, nothing was drawn.
    int left = render.width(), right = -1, top = render.height(), bottom = -1;
    for (int y = 0; y < render.height(); ++y) {
        // Each scan line is read as 32-bit QRgb values, so the render must be a 32-bit format such
        // as the Format_RGB32 that imageDataToQImage produces.
        const QRgb* line = reinterpret_cast<const QRgb*>(render.constScanLine(y));
        for (int x = 0; x < render.width(); ++x) {
            const QRgb p = line[x];
            if (level(qRed(p) / 255.0) != bg[0] || level(qGreen(p) / 255.0) != bg[1] ||
                level(qBlue(p) / 255.0) != bg[2]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A QRect built from two corners includes both of them, so a single differing pixel gives a
    // 1×1 rect.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The scene with its colour bar, the bar's title and labels clear of the axes'
// titles and numbers and inside the picture, whatever the font scale. The
// scene is rendered once as it is when the bar, rendered alone, keeps clear of
// everything else; otherwise the two are rendered apart, cropped to their ink
// and set side by side (a vertical bar) or the bar under the section (a
// horizontal one), on the background, at their own sizes.
QImage renderWithBar(vtkRenderer* scene, vtkScalarBarActor* bar, int width, int height,
                     const QColor& background, bool horizontal)
{
    // The section is rendered first without the bar, to find where its ink lies.
    const QImage section = renderOffScreen(scene, width, height);
    const QRect sectionInk = inkRect(section, background);

    // The bar gets its own renderer with the same background, so its ink is measured apart from
    // the section. It is removed again at once, so it can later be added to the scene.
    vtkNew<vtkRenderer> alone;
    alone->SetBackground(background.redF(), background.greenF(), background.blueF());
    alone->SetBackgroundAlpha(background.alphaF());
    alone->AddActor2D(bar);
    const QImage barOnly = renderOffScreen(alone, width, height);
    alone->RemoveActor2D(bar);
    const QRect barInk = inkRect(barOnly, background);

    // The gap grows with the width and is at least 4 pixels; for example, a width of 4096 gives
    // 40.
    const int gap = std::max(4, width / 100);
    // The inside box is one pixel in from each edge, so a bar that touches the border counts as
    // leaving the picture.
    const QRect inside(1, 1, width - 2, height - 2);
    // The single render is kept when either part has no ink, or when the bar stays inside and,
    // widened by the gap on every side, stays clear of the section's ink.
    if (sectionInk.isNull() || barInk.isNull() ||
        (inside.contains(barInk) &&
         !barInk.adjusted(-gap, -gap, gap, gap).intersects(sectionInk))) {
        scene->AddActor2D(bar);
        const QImage whole = renderOffScreen(scene, width, height);
        scene->RemoveActor2D(bar);
        return whole;
    }

    // The bar alone again, along the section's ink and well inside its render.
    const double w = width, h = height;
    // A horizontal bar starts a tenth of the section ink's width in from its left, spans 80% of
    // that width and sits at 0.3 of the height. For example, ink starting at x 400 and 2000 wide
    // in a 4000 render gives position 0.15 and width 0.4.
    if (horizontal) {
        bar->SetPosition((sectionInk.left() + 0.1 * sectionInk.width()) / w, 0.3);
        bar->SetWidth(0.8 * sectionInk.width() / w);
        bar->SetHeight(0.05);
    } else {
        // A vertical bar's bottom sits at the section ink's bottom, measured up from the render's
        // lower edge because viewport y grows upward, but no lower than 0.05. Its height matches
        // the ink's height, up to 0.8.
        bar->SetPosition(0.05, std::max(0.05, (h - sectionInk.bottom()) / h));
        bar->SetHeight(std::min(0.8, sectionInk.height() / h));
        bar->SetWidth(0.04);
    }
    alone->AddActor2D(bar);
    const QImage placed = renderOffScreen(alone, width, height);
    alone->RemoveActor2D(bar);
    QRect placedInk = inkRect(placed, background);
    // A bar that draws nothing still gets a 1×1 box, so the layout arithmetic below stays valid.
    if (placedInk.isNull())
        placedInk = QRect(0, 0, 1, 1);

    QImage out;
    if (horizontal) {
        // For a horizontal bar, the bar goes under the section. The output spans both inks across,
        // each is copied at its offset from the leftmost ink, and a gap-high strip separates them.
        const int left = std::min(sectionInk.left(), placedInk.left());
        const int right = std::max(sectionInk.right(), placedInk.right());
        out = QImage(right - left + 1, sectionInk.height() + gap + placedInk.height(),
                     section.format());
        out.fill(background);
        QPainter painter(&out);
        painter.drawImage(sectionInk.left() - left, 0, section.copy(sectionInk));
        painter.drawImage(placedInk.left() - left, sectionInk.height() + gap,
                          placed.copy(placedInk));
    } else {
        // For a vertical bar, the output spans both inks from top to bottom, and the bar starts a
        // gap's width to the right of the section's ink.
        const int top = std::min(sectionInk.top(), placedInk.top());
        const int bottom = std::max(sectionInk.bottom(), placedInk.bottom());
        out = QImage(sectionInk.width() + gap + placedInk.width(), bottom - top + 1,
                     section.format());
        out.fill(background);
        QPainter painter(&out);
        painter.drawImage(0, sectionInk.top() - top, section.copy(sectionInk));
        painter.drawImage(sectionInk.width() + gap, placedInk.top() - top, placed.copy(placedInk));
    }
    return out;
}
} // namespace

// This is what buildExportScene hands to the exporters: the renderer holding the section and its
// overlays, the colour bar kept out of that renderer so renderWithBar can place it, and the title
// of the pictured type.
struct vtkViewer::ExportScene {
    vtkSmartPointer<vtkRenderer> renderer;
    vtkSmartPointer<vtkScalarBarActor> bar;
    QString title;
};

// Builds the scene that both exporters share from the view's current points, arrays and ranges.
// Axes, background for the classic style and the title text are left to the caller.
vtkViewer::ExportScene vtkViewer::buildExportScene(const SectionPicture& picture,
                                                   int contourLabelFont)
{
    ExportScene scene;
    // t is the integer value of the picture's type and keys every sectiontypes lookup below.
    const int t = sectiontypes::value(picture.type);

    // A private grid on the view's points and arrays, coloured by name.
    auto grid = vtkSmartPointer<vtkStructuredGrid>::New();
    grid->SetDimensions(structuredGrid->GetDimensions());
    grid->SetPoints(gridPoints);
    grid->GetPointData()->SetScalars(velocityArray);
    // The gradient and Laplacian arrays are added only when they exist. Velocity stays the active
    // scalars, and makeSectionActor is given the name of the array to colour by.
    for (vtkDoubleArray* array : {verticalGradientArray.Get(), laplacianArray.Get()})
        if (array)
            grid->GetPointData()->AddArray(array);
    // Index i of activeCells is used as a point id; the blanking goes on this grid, not on
    // structuredGrid.
    for (size_t i = 0; i < activeCells.size(); ++i)
        if (!activeCells[i])
            grid->BlankPoint(static_cast<vtkIdType>(i));

    scene.renderer = vtkSmartPointer<vtkRenderer>::New();
    const SectionFamily family = sectiontypes::picturedFamily(t);
    const SectionActor section = makeSectionActor(grid, sectiontypes::arrayName(family));
    scene.renderer->AddActor(section.actor);
    // The classic scene takes its background later, with the axes.
    if (picture.style != PictureStyle::Classic) {
        const QColor& background = picture.background;
        scene.renderer->SetBackground(background.redF(), background.greenF(), background.blueF());
        scene.renderer->SetBackgroundAlpha(background.alphaF());
    }

    if (showMarkers) {
        if (picture.style == PictureStyle::Classic) {
            addGeophoneMarkers(scene.renderer);
            addShotMarkers(scene.renderer);
        } else {
            addShotMarkers(scene.renderer);
            addGeophoneMarkers(scene.renderer);
        }
    }
    if (refractionApplies())
        addRefractionActor(scene.renderer);
    const SectionOverlay overlay = sectiontypes::picturedOverlay(t);
    if (overlay == SectionOverlay::Rays) {
        addRaysActor(scene.renderer);
    } else if (overlay == SectionOverlay::Contours && contourFilter) {
        auto labels = vtkSmartPointer<vtkTextProperty>::New();
        labels->SetColor(0.0, 0.0, 0.0);
        labels->ShadowOff();
        labels->SetFontSize(contourLabelFont);
        addContourActor(scene.renderer, t, labels);
    }

    // The palette range applies only to the family the view shows; the main
    // window fits the palette to that family's values.
    const bool paletteFamily = sectiontypes::familyOf(showType) == family;
    // When the pictured family is the one the view shows, the palette's own min and max are used.
    // Otherwise the stored range of the pictured family is used, with velocity as the fallback.
    const auto [lo, hi] = paletteFamily ? Range{palette.min_db, palette.max_db}
                          : family == SectionFamily::Gradient  ? gradientRange
                          : family == SectionFamily::Laplacian ? laplacianRange
                                                               : velocityRange;

    auto lut = vtkSmartPointer<vtkColorTransferFunction>::New();
    lut->SetColorSpaceToRGB();
    // Each palette stop maps its fraction mval into the range lo to hi and is annotated with its
    // rounded value. For example, lo 300, hi 2300 and mval 0.25 put a point at 800, annotated "
    // 800.00".
    for (const GradientColorPoint& stop : palette.color_gradient.color) {
        const double x = lo + (hi - lo) * stop.mval;
        lut->AddRGBPoint(x, stop.mr, stop.mg, stop.mb);
        char text[64];
        std::snprintf(text, sizeof text, "%8.2f", std::round(x));
        lut->SetAnnotation(x, text);
    }
    lut->SetScaleToLinear();
    section.mapper->SetLookupTable(lut);

    scene.bar = vtkSmartPointer<vtkScalarBarActor>::New();
    scene.bar->SetLookupTable(lut);
    // With equidistant labels, the bar shows one label per palette stop and no annotations.
    // Otherwise it shows only the stop annotations, at the stops' own values, placed before the
    // bar.
    if (picture.equidistantLabels) {
        scene.bar->SetNumberOfLabels(static_cast<int>(palette.color_gradient.color.size()));
        scene.bar->SetDrawAnnotations(0);
    } else {
        scene.bar->SetNumberOfLabels(0);
        scene.bar->SetDrawAnnotations(1);
        scene.bar->SetTextPositionToPrecedeScalarBar();
    }
    scene.bar->SetTitle("(m/s)");
    scene.bar->SetUnconstrainedFontSize(true);
    scene.bar->SetLabelFormat("%8.1f");
    // A horizontal bar is centred along the bottom. A vertical one gets only a width here; its
    // position and height come from the defaults, the caller or renderWithBar.
    if (picture.horizontalBar) {
        scene.bar->SetOrientationToHorizontal();
        scene.bar->SetHeight(0.05);
        scene.bar->SetWidth(0.5);
        scene.bar->SetPosition(0.25, 0.0);
    } else {
        scene.bar->SetWidth(0.04);
    }

    // An unknown or unpictured type logs an error and leaves the title empty, but the scene is
    // still returned.
    const SectionTypeInfo* row = sectiontypes::info(t);
    if (row && row->pictured) {
        scene.title = row->title;
    } else {
        std::cerr << "Unknown showType!" << std::endl;
    }
    return scene;
}

// writeWholePng puts its reason in why. That reason is kept in pictureProblem_, so the caller can
// read it after a false return.
bool vtkViewer::writePicture(const QImage& picture, const std::string& path)
{
    QString why;
    if (writeWholePng(QString::fromStdString(path), picture, &why))
        return true;
    pictureProblem_ = why.toStdString();
    return reportFailure("Cannot write the section picture", path, pictureProblem_);
}

// The classic export renders the section with the view's own axes and fits any recomposed render
// back into the window's size. It then adds a band of five title sizes above the render for a bold
// Times title.
bool vtkViewer::renderToImage(int t, std::string path, const QColor& background, bool equidistant,
                              bool horizontal, int width, double fontScaleFactor)
{
    pictureProblem_.clear();
    // A missing axes actor or grid gives height 0, which stops the export before anything is
    // built.
    const int height = cubeAxes ? pictureHeight(structuredGrid, width) : 0;
    if (height <= 0)
        return reportFailure("No section to render for", path);

    // The reference width is the window's actual width, known once it exists.
    vtkNew<vtkRenderWindow> window;
    window->SetOffScreenRendering(1);
    window->SetSize(width, height);
    // Font sizes scale with the width the window reports, relative to 4096. For example, 2048
    // gives f = 0.5, a title size of 25, a contour font of 15 × fontScaleFactor and a bar font of
    // 20 × fontScaleFactor. exportScale keeps f on the viewer.
    const int actualWidth = window->GetActualSize()[0];
    const double f = actualWidth / 4096.0;
    exportScale = f;
    const int titleSize = static_cast<int>(f * 50);
    const int contourFont = static_cast<int>(fontScaleFactor * 30 * f);
    const int barFont = static_cast<int>(fontScaleFactor * 40 * f);

    ExportScene scene = buildExportScene({SectionType(t), PictureStyle::Classic, background,
                                          equidistant, horizontal, width, fontScaleFactor},
                                         contourFont);
    // These values replace the width-only setup of buildExportScene and place the vertical bar
    // near the right edge, further right when labels are equidistant.
    if (!horizontal) {
        scene.bar->SetPosition(equidistant ? 0.925 : 0.885, 0.115);
        scene.bar->SetHeight(0.72);
        scene.bar->SetWidth(0.04);
    }
    auto labels = vtkSmartPointer<vtkTextProperty>::New();
    auto title = vtkSmartPointer<vtkTextProperty>::New();
    for (vtkTextProperty* p : {labels.Get(), title.Get()}) {
        p->SetColor(0.0, 0.0, 0.0);
        p->SetFontFamilyToTimes();
        p->BoldOff();
        p->SetFontSize(barFont);
    }
    scene.bar->SetLabelTextProperty(labels);
    scene.bar->SetAnnotationTextProperty(labels);
    scene.bar->SetTitleTextProperty(title);

    // The view's own cubeAxes is added as it is, and the camera is reset afterwards so that it
    // frames both the section and the axes.
    scene.renderer->AddViewProp(cubeAxes);
    scene.renderer->SetBackground(background.redF(), background.greenF(), background.blueF());
    scene.renderer->SetBackgroundAlpha(background.alphaF());
    scene.renderer->ResetCamera();

    QImage render =
        renderWithBar(scene.renderer, scene.bar, actualWidth, height, background, horizontal);
    // A picture set together from its parts keeps the render's size.
    if (render.size() != QSize(actualWidth, height)) {
        const int margin = std::max(4, actualWidth / 100);
        const QImage parts =
            render.scaled(std::max(1, actualWidth - 2 * margin), std::max(1, height - 2 * margin),
                          Qt::KeepAspectRatio, Qt::SmoothTransformation);
        render = QImage(actualWidth, height, parts.format());
        render.fill(background);
        QPainter painter(&render);
        painter.drawImage((actualWidth - parts.width()) / 2, (height - parts.height()) / 2, parts);
    }

    // The title band is 5 × m pixels high. The title's baseline lies on the band's lower edge, 100
    // pixels in from the left.
    const int m = titleSize;
    QImage picture(render.width(), render.height() + 5 * m, render.format());
    picture.fill(background);
    QPainter painter(&picture);
    painter.drawImage(0, 5 * m, render);
    painter.setPen(Qt::black);
    QFont font("Times", std::max(1, m));
    font.setWeight(75);
    painter.setFont(font);
    painter.drawText(100, 5 * m, scene.title);
    painter.end();
    return writePicture(picture, path);
}

// The new-style export scales fonts from the requested width and builds its own copy of the view's
// cube axes in Arial, viewed through a parallel camera. It then crops the render to its ink, fits
// it inside a 60-pixel border and adds a bold Helvetica title above.
bool vtkViewer::renderExportImage(int t, std::string path, const QColor& background,
                                  bool equidistant, bool horizontal, int width,
                                  double fontScaleFactor)
{
    pictureProblem_.clear();
    const int height = cubeAxes ? pictureHeight(structuredGrid, width) : 0;
    if (height <= 0)
        return reportFailure("No section to render for", path);

    // Unlike the classic export, the scale comes from the requested width, not from the window.
    // For example, 4096 gives f = 1, a title size of 42 and a contour font of 24 ×
    // fontScaleFactor.
    const double f = width / 4096.0;
    exportScale = f;
    const int titleSize = static_cast<int>(f * 42);
    const int contourFont = static_cast<int>(fontScaleFactor * 24 * f);
    const int barFont = static_cast<int>(fontScaleFactor * 28 * f);

    ExportScene scene = buildExportScene({SectionType(t), PictureStyle::New, background,
                                          equidistant, horizontal, width, fontScaleFactor},
                                         contourFont);
    if (equidistant)
        scene.bar->SetDrawTickLabels(1);
    auto labels = vtkSmartPointer<vtkTextProperty>::New();
    labels->SetColor(0.0, 0.0, 0.0);
    labels->SetFontFamilyToArial();
    labels->SetFontSize(contourFont);
    labels->BoldOff();
    auto title = vtkSmartPointer<vtkTextProperty>::New();
    title->SetColor(0.0, 0.0, 0.0);
    title->SetFontFamilyToArial();
    title->SetFontSize(barFont);
    title->BoldOn();
    scene.bar->SetLabelTextProperty(labels);
    scene.bar->SetAnnotationTextProperty(labels);
    scene.bar->SetTitleTextProperty(title);

    auto axes = vtkSmartPointer<vtkCubeAxesActor>::New();
    axes->SetBounds(cubeAxes->GetBounds());
    // Only the x and y axes take the view's title and label colours.
    for (int axis = 0; axis < 2; ++axis) {
        axes->GetTitleTextProperty(axis)->SetColor(
            cubeAxes->GetTitleTextProperty(axis)->GetColor());
        axes->GetLabelTextProperty(axis)->SetColor(
            cubeAxes->GetLabelTextProperty(axis)->GetColor());
    }
    axes->GetXAxesLinesProperty()->SetColor(cubeAxes->GetXAxesLinesProperty()->GetColor());
    axes->GetYAxesLinesProperty()->SetColor(cubeAxes->GetXAxesLinesProperty()->GetColor());
    axes->SetLabelOffset(cubeAxes->GetLabelOffset());
    axes->GetLabelTextProperty(1)->SetOrientation(
        cubeAxes->GetLabelTextProperty(1)->GetOrientation());
    axes->SetZAxisVisibility(cubeAxes->GetZAxisVisibility());
    axes->SetXTitle(cubeAxes->GetXTitle());
    axes->SetYTitle(cubeAxes->GetYTitle());
    axes->SetXUnits(cubeAxes->GetXUnits());
    axes->SetYUnits(cubeAxes->GetYUnits());
    axes->SetFlyModeToStaticEdges();
    for (int axis = 0; axis < 2; ++axis) {
        axes->GetLabelTextProperty(axis)->SetFontFamilyToArial();
        axes->GetLabelTextProperty(axis)->SetFontSize(contourFont);
        axes->GetTitleTextProperty(axis)->SetFontSize(contourFont);
    }
    axes->SetEnableDistanceLOD(0);
    axes->SetEnableViewAngleLOD(0);
    // h sets both the axes' screen size and the camera's parallel scale. For example, h = 50 gives
    // a screen size of ln(10) × 7.5 + 8 ≈ 25.3 times fontScaleFactor, and a parallel scale of 61.
    const double h = gridHeight();
    // Below about 1.72 m the formula gives no size at all.
    axes->SetScreenSize(std::max(1.0, (std::log(h / 5.0) * 7.5 + 8.0) * fontScaleFactor));

    scene.renderer->ResetCamera();
    vtkCamera* camera = scene.renderer->GetActiveCamera();
    // A parallel camera whose half-height is 1.22 × h leaves a margin around the section, and the
    // axes are tied to this camera.
    camera->ParallelProjectionOn();
    camera->SetParallelScale(h * 1.22);
    axes->SetCamera(camera);
    scene.renderer->AddViewProp(axes);

    const QImage render =
        renderWithBar(scene.renderer, scene.bar, width, height, background, horizontal);

    // Crop to what differs from the background.
    const QRect ink = inkRect(render, background);
    const QImage crop = ink.isNull() ? render : render.copy(ink);
    // The crop is scaled, keeping its aspect, to fit within the width and height less 120 each,
    // then drawn with a 60-pixel border on every side.
    const QImage scaled = crop.scaled(std::max(1, width - 120), std::max(1, height - 120),
                                      Qt::KeepAspectRatio, Qt::FastTransformation);

    QImage canvas(scaled.width() + 120, scaled.height() + 120, render.format());
    canvas.fill(background);
    {
        QPainter painter(&canvas);
        painter.drawImage(60, 60, scaled);
    }

    const QFont plain("Helvetica", std::max(1, titleSize));
    // The title band is one line of the plain font plus 120 pixels. The bold title's baseline sits
    // half a line plus 60 pixels from the top.
    const int lineHeight = QFontMetrics(plain).height();
    QImage picture(canvas.width(), canvas.height() + lineHeight + 120, render.format());
    picture.fill(background);
    QPainter painter(&picture);
    painter.drawImage(0, lineHeight + 120, canvas);
    painter.setPen(Qt::black);
    QFont bold("Helvetica", std::max(1, titleSize));
    bold.setWeight(75);
    painter.setFont(bold);
    painter.drawText(60, static_cast<int>(lineHeight * 0.5 + 60.0), scene.title);
    painter.end();
    return writePicture(picture, path);
}

// Captures the on-screen view enlarged. The scale is stored as fontScale, with its whole-number
// magnification, and the profile is redrawn before the capture. Both are set back to 1 and the
// profile is redrawn again before the file is written.
bool vtkViewer::saveScreenshot(std::string path, double scale)
{
    pictureProblem_.clear();
    // VTK magnifies by whole numbers only, and at least 1.
    const int magnification =
        std::isfinite(scale) && scale >= 1.0 ? static_cast<int>(std::min(scale, 64.0)) : 1;
    fontScale = scale;
    titleMagnification = magnification;
    showProfile(sectiontypes::value(SectionType::Current));
    renderer->SetBackground(1.0, 1.0, 1.0);

    vtkNew<vtkWindowToImageFilter> capture;
    capture->SetInput(renderWindow());
    capture->SetScale(magnification);
    capture->SetInputBufferTypeToRGB();
    capture->ReadFrontBufferOff();
    capture->Update();

    // Encoded in memory, then written whole.
    vtkNew<vtkPNGWriter> writer;
    writer->WriteToMemoryOn();
    writer->SetInputConnection(capture->GetOutputPort());
    writer->Write();
    vtkUnsignedCharArray* encoded = writer->GetResult();
    QByteArray bytes;
    // An encoder error or an empty result leaves bytes empty, which is reported below as the
    // picture not being made.
    if (writer->GetErrorCode() == 0 && encoded && encoded->GetNumberOfValues() > 0)
        bytes = QByteArray(reinterpret_cast<const char*>(encoded->GetPointer(0)),
                           static_cast<int>(encoded->GetNumberOfValues()));

    fontScale = 1.0;
    titleMagnification = 1;
    showProfile(sectiontypes::value(SectionType::Current));
    QString why;
    if (bytes.isEmpty())
        why = QCoreApplication::translate("Pictures", "the picture could not be made");
    else if (writeWholeFile(QString::fromStdString(path), bytes, &why))
        return true;
    pictureProblem_ = why.toStdString();
    return reportFailure("Cannot write the screenshot", path, pictureProblem_);
}

// Copies the first three components of each pixel into a 32-bit RGB image and flips the rows,
// since VTK images start at the bottom row and QImage starts at the top. The input must hold
// unsigned char scalars with at least three components.
QImage vtkViewer::imageDataToQImage(vtkSmartPointer<vtkImageData> img)
{
    if (!img)
        return QImage();
    int dims[3];
    img->GetDimensions(dims);
    const int w = dims[0];
    const int h = dims[1];
    QImage image(w, h, QImage::Format_RGB32);
    vtkDataArray* scalars = img->GetPointData()->GetScalars();
    // Missing scalars or an empty size return the image as allocated, with its pixels left
    // unfilled.
    if (!scalars || w <= 0 || h <= 0)
        return image;
    const int components = img->GetNumberOfScalarComponents();
    const auto* data = static_cast<const unsigned char*>(img->GetScalarPointer());
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(h - 1 - y));
        // Rows are read as packed: row y starts at y × w × components bytes. For example, w = 100
        // with 3 components puts row 2 at byte 600.
        const unsigned char* source = data + static_cast<size_t>(y) * w * components;
        for (int x = 0; x < w; ++x, source += components)
            line[x] = qRgb(source[0], source[1], source[2]);
    }
    return image;
}
