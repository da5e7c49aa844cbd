// Pictures of the section: two off-screen renderers for the exports and the
// enlarged screenshot of the on-screen view.
//
// Both renderers draw the section and what stands on it with VTK, and the
// axes and the colour bar around it with Qt (sectionpicturelayout.h): VTK's
// own axes and bar place their texts by rules of their own, which let them run
// into the section and into each other as the font scale grows.

#include "vtkviewer.h"

#include "picturefile.h"
#include "sectionpicture.h"
#include "sectionpicturelayout.h"
#include "sectionscene.h"
#include "sectiontypes.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>

using namespace sectionscene;

namespace
{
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
    return dims[0] > 0 ? static_cast<int>(width * (static_cast<double>(dims[1]) / dims[0])) : 0;
}

// The scene rendered off screen, with the section's extent (world bounds
// x0, x1, y0, y1, as VTK orders them) in the image's pixels.
struct Rendered {
    QImage image;
    QRectF frame;
};

// The extent of world bounds (x0, x1, y0, y1, as VTK orders them) in a
// renderer's display pixels (y upwards).
QRectF displayRect(vtkRenderer* renderer, const double bounds[6])
{
    QPointF corners[2];
    for (int i = 0; i < 2; ++i) {
        renderer->SetWorldPoint(bounds[i], bounds[2 + i], 0.0, 1.0);
        renderer->WorldToDisplay();
        const double* display = renderer->GetDisplayPoint();
        corners[i] = QPointF(display[0], display[1]);
    }
    return QRectF(corners[0], corners[1]).normalized();
}

// fitCamera, when given, sets the camera once the renderer knows the
// window's size.
Rendered renderOffScreen(vtkRenderer* renderer, int width, int height, const double bounds[6],
                         const std::function<void(vtkRenderer*)>& fitCamera = {})
{
    vtkNew<vtkRenderWindow> window;
    window->SetOffScreenRendering(1);
    window->SetSize(width, height);
    window->AddRenderer(renderer);
    if (fitCamera)
        fitCamera(renderer);
    vtkNew<vtkWindowToImageFilter> capture;
    capture->SetInput(window);
    capture->Update();
    Rendered rendered;
    rendered.image = vtkViewer::imageDataToQImage(capture->GetOutput());
    // Display rows count from the bottom.
    const QRectF frame = displayRect(renderer, bounds);
    rendered.frame = QRectF(frame.left(), rendered.image.height() - frame.bottom(), frame.width(),
                            frame.height());
    window->RemoveRenderer(renderer);
    return rendered;
}

// The part of a render that differs from the background, compared at a
// resolution of 1/100 per channel; null when nothing was drawn.
QRect inkRect(const QImage& render, const QColor& background)
{
    auto level = [](double c) { return std::ceil(c * 100.0) / 100.0; };
    const double bg[3] = {level(background.redF()), level(background.greenF()),
                          level(background.blueF())};
    int left = render.width(), right = -1, top = render.height(), bottom = -1;
    for (int y = 0; y < render.height(); ++y) {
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
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The section and what stands on it, cut out of a render: its ink and its
// whole extent (blanked corners included).
sectionpicture::Section cutSection(const Rendered& rendered, const QColor& background)
{
    QRect cut = inkRect(rendered.image, background) | rendered.frame.toAlignedRect();
    cut &= rendered.image.rect();
    if (cut.isEmpty())
        cut = rendered.image.rect();
    const QRectF frame = rendered.frame.intersected(QRectF(cut));
    return {rendered.image.copy(cut), frame.translated(-QPointF(cut.topLeft()))};
}

QColor colourOf(const double* rgb)
{
    const auto unit = [](double c) { return std::clamp(c, 0.0, 1.0); };
    return QColor::fromRgbF(unit(rgb[0]), unit(rgb[1]), unit(rgb[2]));
}

// A font of a pixel size, as VTK sizes its texts.
QFont pictureFont(const char* family, int pixels, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    return font;
}

QString printed(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return QString::fromLatin1(text).trimmed();
}

// The frame lines: one pixel wide up to 2048 pixels of picture, thicker beyond.
int frameLineWidth(int width)
{
    return std::max(1, width / 2048);
}
} // namespace

struct vtkViewer::ExportScene {
    vtkSmartPointer<vtkRenderer> renderer;
    vtkSmartPointer<vtkColorTransferFunction> lut;
    double lo = 0.0, hi = 0.0;
    std::vector<double> stops; // the palette's stops in values, in order
    QString title;
};

vtkViewer::ExportScene vtkViewer::buildExportScene(const SectionPicture& picture,
                                                   int contourLabelFont)
{
    ExportScene scene;
    const int t = sectiontypes::value(picture.type);
    *labelPlacement_ = {};

    // A private grid on the view's points and arrays, coloured by name.
    auto grid = vtkSmartPointer<vtkStructuredGrid>::New();
    grid->SetDimensions(structuredGrid->GetDimensions());
    grid->SetPoints(gridPoints);
    grid->GetPointData()->SetScalars(velocityArray);
    for (vtkDoubleArray* array : {verticalGradientArray.Get(), laplacianArray.Get()})
        if (array)
            grid->GetPointData()->AddArray(array);
    for (size_t i = 0; i < activeCells.size(); ++i)
        if (!activeCells[i])
            grid->BlankPoint(static_cast<vtkIdType>(i));

    scene.renderer = vtkSmartPointer<vtkRenderer>::New();
    const SectionFamily family = sectiontypes::picturedFamily(t);
    const SectionActor section = makeSectionActor(grid, sectiontypes::arrayName(family));
    scene.renderer->AddActor(section.actor);
    const QColor& background = picture.background;
    scene.renderer->SetBackground(background.redF(), background.greenF(), background.blueF());
    scene.renderer->SetBackgroundAlpha(background.alphaF());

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
    const auto [lo, hi] = paletteFamily ? Range{palette.min_db, palette.max_db}
                          : family == SectionFamily::Gradient  ? gradientRange
                          : family == SectionFamily::Laplacian ? laplacianRange
                                                               : velocityRange;
    scene.lo = lo;
    scene.hi = hi;
    scene.lut = vtkSmartPointer<vtkColorTransferFunction>::New();
    scene.lut->SetColorSpaceToRGB();
    for (const GradientColorPoint& stop : palette.color_gradient.color) {
        const double x = lo + (hi - lo) * stop.mval;
        scene.lut->AddRGBPoint(x, stop.mr, stop.mg, stop.mb);
        scene.stops.push_back(x);
    }
    scene.lut->SetScaleToLinear();
    section.mapper->SetLookupTable(scene.lut);

    const SectionTypeInfo* row = sectiontypes::info(t);
    if (row && row->pictured) {
        scene.title = row->title;
    } else {
        std::cerr << "Unknown showType!" << std::endl;
    }
    return scene;
}

sectionpicture::Axes vtkViewer::pictureAxes(const QFont& font, int lineWidth) const
{
    sectionpicture::Axes axes;
    double bounds[6];
    structuredGrid->GetBounds(bounds);
    axes.xMin = bounds[0];
    axes.xMax = bounds[1];
    axes.yMin = bounds[2];
    axes.yMax = bounds[3];
    // The texts and colours of the view's axes.
    const auto title = [](const char* name, const char* unit) {
        QString text = QString::fromUtf8(name ? name : "").trimmed();
        const QString u = QString::fromUtf8(unit ? unit : "").trimmed();
        if (!u.isEmpty())
            text += (text.isEmpty() ? "(" : " (") + u + ")";
        return text;
    };
    axes.xTitle = title(cubeAxes->GetXTitle(), cubeAxes->GetXUnits());
    axes.yTitle = title(cubeAxes->GetYTitle(), cubeAxes->GetYUnits());
    axes.font = font;
    axes.xNumbers = colourOf(cubeAxes->GetLabelTextProperty(0)->GetColor());
    axes.yNumbers = colourOf(cubeAxes->GetLabelTextProperty(1)->GetColor());
    axes.xTitleColour = colourOf(cubeAxes->GetTitleTextProperty(0)->GetColor());
    axes.yTitleColour = colourOf(cubeAxes->GetTitleTextProperty(1)->GetColor());
    axes.xLine = colourOf(cubeAxes->GetXAxesLinesProperty()->GetColor());
    axes.yLine = colourOf(cubeAxes->GetYAxesLinesProperty()->GetColor());
    axes.lineWidth = lineWidth;
    return axes;
}

sectionpicture::ColourBar vtkViewer::pictureBar(const ExportScene& scene, bool equidistant,
                                                bool horizontal, const QFont& labels,
                                                const QFont& title, int width) const
{
    sectionpicture::ColourBar bar;
    vtkSmartPointer<vtkColorTransferFunction> lut = scene.lut;
    bar.colourAt = [lut](double v) {
        double rgb[3];
        lut->GetColor(v, rgb);
        return colourOf(rgb);
    };
    bar.lo = scene.lo;
    bar.hi = scene.hi;
    if (equidistant) {
        // Evenly spaced numbers, as many as the palette has stops.
        bar.evenCount = static_cast<int>(scene.stops.size());
        bar.format = [](double v) { return printed("%8.1f", v); };
    } else {
        // The stops' values, brought to whole numbers.
        for (double x : scene.stops)
            bar.labels.push_back({x, printed("%8.2f", std::round(x))});
    }
    bar.title = QStringLiteral("(m/s)");
    bar.labelFont = labels;
    bar.titleFont = title;
    bar.horizontal = horizontal;
    bar.thickness = std::max(4, static_cast<int>(std::lround(0.012 * width)));
    return bar;
}

bool vtkViewer::writePicture(const QImage& picture, const std::string& path)
{
    QString why;
    if (writeWholePng(QString::fromStdString(path), picture, &why))
        return true;
    pictureProblem_ = why.toStdString();
    return reportFailure("Cannot write the section picture", path, pictureProblem_);
}

bool vtkViewer::renderToImage(int t, std::string path, const QColor& background, bool equidistant,
                              bool horizontal, int width, double fontScaleFactor)
{
    pictureProblem_.clear();
    const int height = cubeAxes ? pictureHeight(structuredGrid, width) : 0;
    if (height <= 0)
        return reportFailure("No section to render for", path);

    // The reference width is the window's actual width, known once it exists.
    int actualWidth = width;
    {
        vtkNew<vtkRenderWindow> window;
        window->SetOffScreenRendering(1);
        window->SetSize(width, height);
        actualWidth = window->GetActualSize()[0];
    }
    const double f = actualWidth / 4096.0;
    exportScale = f;
    const int titleSize = static_cast<int>(f * 50);
    const int contourFont = static_cast<int>(fontScaleFactor * 30 * f);
    const int barFont = static_cast<int>(fontScaleFactor * 40 * f);

    ExportScene scene = buildExportScene({SectionType(t), PictureStyle::Classic, background,
                                          equidistant, horizontal, width, fontScaleFactor},
                                         contourFont);
    // The scene fills the render inside its margins, whatever the grid's
    // proportions: fitted to the window's height alone, a shallow, wide
    // section took a fifth of the picture's width.
    const int margin = std::max(4, actualWidth / 100);
    double bounds[6];
    structuredGrid->GetBounds(bounds);
    const Rendered rendered =
        renderOffScreen(scene.renderer, actualWidth, height, bounds, [&](vtkRenderer* r) {
            r->ResetCamera();
            double shown[6];
            r->ComputeVisiblePropBounds(shown);
            const QRectF extent = displayRect(r, shown);
            if (extent.width() > 0.0 && extent.height() > 0.0)
                r->GetActiveCamera()->Zoom(std::min((actualWidth - 2.0 * margin) / extent.width(),
                                                    (height - 2.0 * margin) / extent.height()));
        });

    // The section keeps the size it was rendered at unless the texts need
    // the room; the whole keeps the render's size unless the texts need more.
    const QImage parts = sectionpicture::compose(
        cutSection(rendered, background),
        pictureAxes(pictureFont("Times", contourFont), frameLineWidth(actualWidth)),
        pictureBar(scene, equidistant, horizontal, pictureFont("Times", barFont),
                   pictureFont("Times", barFont), actualWidth),
        background, QSize(actualWidth - 2 * margin, height - 2 * margin), 1.0);
    QImage render(std::max(actualWidth, parts.width() + 2 * margin),
                  std::max(height, parts.height() + 2 * margin), QImage::Format_RGB32);
    render.fill(background);
    {
        QPainter painter(&render);
        painter.drawImage((render.width() - parts.width()) / 2,
                          (render.height() - parts.height()) / 2, parts);
    }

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

bool vtkViewer::renderExportImage(int t, std::string path, const QColor& background,
                                  bool equidistant, bool horizontal, int width,
                                  double fontScaleFactor)
{
    pictureProblem_.clear();
    const int height = cubeAxes ? pictureHeight(structuredGrid, width) : 0;
    if (height <= 0)
        return reportFailure("No section to render for", path);

    const double f = width / 4096.0;
    exportScale = f;
    const int titleSize = static_cast<int>(f * 42);
    const int contourFont = static_cast<int>(fontScaleFactor * 24 * f);
    const int barFont = static_cast<int>(fontScaleFactor * 28 * f);

    ExportScene scene = buildExportScene({SectionType(t), PictureStyle::New, background,
                                          equidistant, horizontal, width, fontScaleFactor},
                                         contourFont);
    const double h = gridHeight();
    scene.renderer->ResetCamera();
    vtkCamera* camera = scene.renderer->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetParallelScale(h * 1.22);
    double bounds[6];
    structuredGrid->GetBounds(bounds);
    const Rendered rendered = renderOffScreen(scene.renderer, width, height, bounds);

    // The section, cropped to its ink, takes what the texts leave of the
    // picture inside its 60-pixel margins.
    const QImage content = sectionpicture::compose(
        cutSection(rendered, background),
        pictureAxes(pictureFont("Arial", contourFont), frameLineWidth(width)),
        pictureBar(scene, equidistant, horizontal, pictureFont("Arial", contourFont),
                   pictureFont("Arial", barFont, true), width),
        background, QSize(width - 120, height - 120), std::numeric_limits<double>::infinity());
    QImage canvas(content.width() + 120, content.height() + 120, QImage::Format_RGB32);
    canvas.fill(background);
    {
        QPainter painter(&canvas);
        painter.drawImage(60, 60, content);
    }

    const QFont plain("Helvetica", std::max(1, titleSize));
    const int lineHeight = QFontMetrics(plain).height();
    QImage picture(canvas.width(), canvas.height() + lineHeight + 120, canvas.format());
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

namespace
{
// Every line of the scene `times` as wide: a magnified render keeps the
// lines' width in pixels, while the texts are drawn for the magnification.
void widenLines(vtkRenderer* renderer, double times)
{
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    while (vtkProp* prop = props->GetNextProp()) {
        std::vector<vtkProperty*> lines;
        if (auto* axes = vtkCubeAxesActor::SafeDownCast(prop))
            lines = {axes->GetXAxesLinesProperty(), axes->GetYAxesLinesProperty(),
                     axes->GetXAxesGridlinesProperty(), axes->GetYAxesGridlinesProperty()};
        else if (auto* actor = vtkActor::SafeDownCast(prop))
            lines = {actor->GetProperty()};
        for (vtkProperty* line : lines)
            line->SetLineWidth(static_cast<float>(line->GetLineWidth() * times));
    }
}
} // namespace

bool vtkViewer::saveScreenshot(std::string path, double scale)
{
    pictureProblem_.clear();
    // VTK magnifies by whole numbers only: the view is rendered at the next
    // whole scale, its texts and lines drawn for it, and the picture is then
    // resampled to the typed scale, so everything in it keeps the place and
    // the proportions it has on screen.
    const double s = std::isfinite(scale) && scale > 0.0 ? std::min(scale, 64.0) : 1.0;
    const int magnification = std::max(1, static_cast<int>(std::ceil(s)));
    fontScale = magnification;
    titleMagnification = magnification;
    showProfile(sectiontypes::value(SectionType::Current));
    widenLines(renderer, magnification);
    renderer->SetBackground(1.0, 1.0, 1.0);

    vtkNew<vtkWindowToImageFilter> capture;
    capture->SetInput(renderWindow());
    capture->SetScale(magnification);
    capture->SetInputBufferTypeToRGB();
    capture->ReadFrontBufferOff();
    capture->Update();
    QImage picture = imageDataToQImage(capture->GetOutput());

    fontScale = 1.0;
    titleMagnification = 1;
    showProfile(sectiontypes::value(SectionType::Current));
    QString why;
    if (picture.isNull()) {
        why = QCoreApplication::translate("Pictures", "the picture could not be made");
    } else {
        // The view's size times the typed scale, rounded.
        const double resample = s / magnification;
        const QSize size(std::max(1, static_cast<int>(std::lround(picture.width() * resample))),
                         std::max(1, static_cast<int>(std::lround(picture.height() * resample))));
        if (size != picture.size())
            picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (writeWholePng(QString::fromStdString(path), picture, &why))
            return true;
    }
    pictureProblem_ = why.toStdString();
    return reportFailure("Cannot write the screenshot", path, pictureProblem_);
}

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
    if (!scalars || w <= 0 || h <= 0)
        return image;
    const int components = img->GetNumberOfScalarComponents();
    const auto* data = static_cast<const unsigned char*>(img->GetScalarPointer());
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(h - 1 - y));
        const unsigned char* source = data + static_cast<size_t>(y) * w * components;
        for (int x = 0; x < w; ++x, source += components)
            line[x] = qRgb(source[0], source[1], source[2]);
    }
    return image;
}
