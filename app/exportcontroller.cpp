/*
 * Runs the window's export commands: KML files, gridded velocity text, the image series,
 * screenshots, and ODT and PDF reports. Each command first checks that the document has what it
 * needs. It then asks for a file or folder through the host's prompts, saves that folder to the
 * history, writes under a wait cursor, warns with reasons, and ends by showing the owner changes.
 * Section pictures go through the SectionRenderer (ViewSectionRenderer hands them to the section
 * display), while charts and traces are painted into QImages here. The context keeps the
 * background, font scale and label count between dialogs. The two tables, read through pointers to
 * members, decide which pictures are made and in what order.
 */
#include "exportcontroller.h"

#include "appprompts.h"
#include "drawtraces.h"
#include "drawttimeexport.h"
#include "exporttomoveldata.h"
#include "geotransform.h"
#include "grid.h"
#include "picturefile.h"
#include "reports.h"
#include "sectiondisplay.h"
#include "sectiontypes.h"
#include "selectexport.h"
#include "set_screenshot_scale_dialog.h"
#include "setgeographydialog.h"
#include "surveyviews.h"
#include "targetfile.h"
#include "textexports.h"
#include "vtkviewer.h"
#include "waitcursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace
{

using T = SectionType;

// One picture of the image series: the ExportImageOptions flag that asks for it (read as
// options.*option), the file name added after the prefix, and the section type the renderer draws.
struct SeriesPicture {
    bool ExportImageOptions::*option;
    const char* name;
    SectionType type;
};

// The image series in its file order.
const SeriesPicture kSeriesPictures[] = {
    {&ExportImageOptions::exportProf, "profile.png", T::Velocity},
    {&ExportImageOptions::exportProfVelocityRays, "profile_rays.png", T::VelocityRays},
    {&ExportImageOptions::exportProfIsolines, "profile_isolines.png", T::VelocityContours},
    {&ExportImageOptions::exportProfIsolinesFilled, "profile_isolines_filled.png",
     T::FilledContours},
    {&ExportImageOptions::exportProfGradient, "profile_vertical_gradient.png", T::Gradient},
    {&ExportImageOptions::exportProfLaplacian, "profile_laplacian_gradient.png", T::Laplacian},
    {&ExportImageOptions::exportProfGradientRays, "profile_gradient_rays.png", T::GradientRays},
    {&ExportImageOptions::exportProfLaplacianRays, "profile_laplacian_gradient_rays.png",
     T::LaplacianRays},
    {&ExportImageOptions::exportProfIsolinesOnGradient, "profile_gradient_isolines.png",
     T::GradientContours},
    {&ExportImageOptions::exportProfIsolinesOnLaplacian, "profile_laplacian_isolines.png",
     T::LaplacianContours},
};

// One section picture of the reports: the flag that asks for it, a work-folder file name for each
// report (each starts with a slash), and the section type.
struct ReportSection {
    bool ExportImageOptions::*option;
    const char* odtName;
    const char* pdfName;
    SectionType type;
    // The options dialog's box that asks for the picture: its name in a
    // failure, never the work folder's file the picture passes through.
    const char* label;
};

// The reports' section pictures in report order. The two reports name the
// gradient pictures differently; the other names are shared.
const ReportSection kReportSections[] = {
    {&ExportImageOptions::exportProf, "/grid.png", "/grid.png", T::Velocity,
     QT_TRANSLATE_NOOP("selectExport", "Profile")},
    {&ExportImageOptions::exportProfVelocityRays, "/rays.png", "/rays.png", T::VelocityRays,
     QT_TRANSLATE_NOOP("selectExport", "Profile with rays")},
    {&ExportImageOptions::exportProfGradientRays, "/rays_gradient.png", "/rays_gradient.png",
     T::GradientRays, QT_TRANSLATE_NOOP("selectExport", "Profile with rays + vertical gradient")},
    {&ExportImageOptions::exportProfLaplacianRays, "/rays_laplacian.png", "/rays_laplacian.png",
     T::LaplacianRays, QT_TRANSLATE_NOOP("selectExport", "Profile with rays + laplacian gradient")},
    {&ExportImageOptions::exportProfGradient, "/vgrad.png", "/gradient.png", T::Gradient,
     QT_TRANSLATE_NOOP("selectExport", "Profile with vertical gradient")},
    {&ExportImageOptions::exportProfLaplacian, "/lapl_grad.png", "/laplacian.png", T::Laplacian,
     QT_TRANSLATE_NOOP("selectExport", "Profile with laplacian gradient")},
    {&ExportImageOptions::exportProfIsolines, "/contours.png", "/contours.png", T::VelocityContours,
     QT_TRANSLATE_NOOP("selectExport", "Profile with isolines")},
    {&ExportImageOptions::exportProfIsolinesFilled, "/filled_contours.png", "/filled_contours.png",
     T::FilledContours, QT_TRANSLATE_NOOP("selectExport", "Profile with filled isolines ")},
    {&ExportImageOptions::exportProfIsolinesOnGradient, "/gradient_contours.png",
     "/gradient_contours.png", T::GradientContours,
     QT_TRANSLATE_NOOP("selectExport", "Profile with isolines + vertical gradient")},
    {&ExportImageOptions::exportProfIsolinesOnLaplacian, "/laplacian_contours.png",
     "/laplacian_contours.png", T::LaplacianContours,
     QT_TRANSLATE_NOOP("selectExport", "Profile with isolines + laplacian gradient")},
};

// "Profile with rays: why", as the user asked for the picture.
QString pictureFailure(const char* label, const QString& reason)
{
    // The label is translated in the selectExport context that QT_TRANSLATE_NOOP marked, then
    // trimmed. For example, "Profile with filled isolines " loses its trailing space before ":
    // why" is added.
    return QCoreApplication::translate("selectExport", label).trimmed() + ": " + reason;
}

// Every section picture is asked for at this width in pixels.
constexpr int kSectionWidth = 4096;
// About 1666.7: the large chart is drawn 2000 wide at this height into a 2000 x 1666 image.
constexpr double kLargeChartHeight = 2000.0 / 1.2;

// The absolute folder of a path, used for the folder history; the file need not exist.
QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// An empty reason adds nothing; otherwise it goes on a line under the text.
QString withReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + "\n" + reason;
}

// encodeName gives the file system's local 8-bit form of the path, for the std::string checks.
std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Why a report could not be written at path, found before its pictures are
// made: the target's own checks, then a file made and removed in the folder
// the writer will use (a link's target's folder).
QString reportTargetProblem(const QString& path)
{
    // The target's own checks come first; the folder is only tried when they pass.
    std::string problem = targetProblem(localPath(path));
    if (problem.empty()) {
        // canonicalFilePath is empty for a file that does not exist yet, so the given path's
        // folder is tried then; for an existing link it is the target's folder.
        const QString resolved = QFileInfo(path).canonicalFilePath();
        problem = folderProblem(localPath(folderOf(resolved.isEmpty() ? path : resolved)));
    }
    // An empty result means the report can be written there.
    return QString::fromStdString(problem);
}

} // namespace

// ---- The section view as renderer ----

void ViewSectionRenderer::setContourLabelMinPoints(int choice)
{
    // The dialog's label choice goes straight to the section display.
    section.setContourLabelDensity(choice);
}

bool ViewSectionRenderer::renderPicture(const SectionPicture& picture, const std::string& path)
{
    return section.renderPicture(picture, path);
}

bool ViewSectionRenderer::saveScreenshot(const std::string& path, double scale)
{
    return section.saveScreenshot(path, scale);
}

std::string ViewSectionRenderer::pictureProblem() const
{
    return section.pictureProblem();
}

int ViewSectionRenderer::showType() const
{
    // Read from what the section display shows now, so the offered contour pictures and the KML
    // colours follow the screen.
    return section.view().showType;
}

std::pair<double, double> ViewSectionRenderer::velocityRange() const
{
    return section.view().velocityRange;
}

// ---- Controller ----

ExportController::ExportController(ExportContext context, std::unique_ptr<SectionRenderer> r,
                                   QObject* parent)
    : QObject(parent), ctx(std::move(context)), renderer(std::move(r))
{
}

ExportController::~ExportController() = default;

// Replaces the renderer that every later section picture, screenshot and velocity range goes
// through; the previous one is destroyed.
void ExportController::setRenderer(std::unique_ptr<SectionRenderer> r)
{
    renderer = std::move(r);
}

void ExportController::warn(const QString& text) const
{
    // Every export warning goes to the window, titled Warning, through the host's prompts.
    ctx.host.prompts->warning(ctx.host.window, tr("Warning"), text);
}

void ExportController::warnNotWritten(const QString& path, const std::string& reason) const
{
    // The path is shown with native separators; a non-empty reason goes on its own line.
    QString text = tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
    if (!reason.empty())
        text += "\n" + QString::fromStdString(reason);
    warn(text);
}

void ExportController::warnMissing(const QStringList& files) const
{
    // Nothing is shown when every picture was made.
    if (!files.isEmpty())
        warn(tr("These pictures could not be made:\n%1").arg(files.join("\n")));
}

void ExportController::showOwnerChanges() const
{
    // Each writing command ends here, failed or not, so takeOwnerChanges' result is shown once per
    // command.
    ctx.host.prompts->ownerChanges(ctx.host.window, takeOwnerChanges());
}

QString ExportController::saveFileName(const QString& caption, const QString& filter,
                                       const QString& suffix)
{
    // Opens in the folder from the history. A chosen path saves its folder back for the next
    // dialog; a cancel (empty path) leaves the history alone.
    const QString path = ctx.host.prompts->saveFileName(
        ctx.host.window, caption, QString::fromStdString(ctx.host.readHistory()), filter, suffix);
    if (!path.isEmpty())
        ctx.host.saveHistory(folderOf(path).toStdString());
    return path;
}

bool ExportController::hasTraceSet(size_t record) const
{
    // A traceSetID at or past the end of traceSets means no shot file is behind the record. The
    // record must be below ttArray.size(), which each caller's loop keeps.
    return ctx.document.ttArray[record].traceSetID < ctx.document.traceSets.size();
}

// ---- Geographic reference ----

void ExportController::setGeographyCoordinates()
{
    TomoDocument& doc = ctx.document;
    setGeographyDialog dialog;
    // The dialog is prefilled only when a reference is already set; a cancel changes nothing.
    if (doc.geoCoord_isSet)
        dialog.set(doc.geoCoord.mEastFstGeoph, doc.geoCoord.mEastLstGeoph,
                   doc.geoCoord.mNorthFstGeoph, doc.geoCoord.mNorthLstGeoph, doc.geoCoord.CRS);
    if (dialog.exec() != QDialog::Accepted)
        return;
    doc.setGeoCoord(dialog.estFstGeoph, dialog.estLstGeoph, dialog.northFstGeoph,
                    dialog.northLstGeoph, dialog.epsg);
    // The reference is saved with the project: closing must ask.
    ctx.host.surveyChanged(SurveyChange::Reference);
}

// ---- KML and gridded text ----

void ExportController::exportKml(const KmlExport& kml)
{
    // Both checks run before a file is asked for. Without a reference, or with no drawable section
    // for a profile, the command ends with a message.
    if (!ctx.document.geoCoord_isSet) {
        ctx.host.prompts->critical(nullptr, tr("Warning"),
                                   tr("Geographical coordinates are missing, data cannot be "
                                      "exported in KML format"));
        return;
    }
    if (kml.needsSection && !sectionCanBeDrawn(ctx.document)) {
        warn(tr("No tomographic grid: data cannot be exported in KML format"));
        return;
    }
    const QString path = saveFileName(kml.title, tr("KML (*.kml);;All Files (*)"), "kml");
    if (path.isEmpty())
        return;
    ctx.log(kml.logText + path.toStdString());
    // The stored CRS is taken as the EPSG code. Only a transform with a projected source is used;
    // no transform, or a geographic source, leaves result at NotFinite. That gives the same
    // unconvertible-code warning as a NotFinite from the writer.
    const uint32_t code = ctx.document.geoCoord.CRS;
    const auto transform = createGeoTransform(code);
    TextExportResult result = TextExportResult::NotFinite;
    std::string reason;
    if (transform && transform->sourceIsProjected()) {
        WaitCursor wait;
        result = kml.write(path.toStdString(), *transform, &reason);
    }
    if (result == TextExportResult::NotFinite)
        warn(tr("EPSG code %1 cannot be converted, data cannot be exported in KML format")
                 .arg(code));
    else if (result != TextExportResult::Ok)
        warnNotWritten(path, reason);
    // The early returns above, including a cancelled file name, skip this.
    showOwnerChanges();
}

void ExportController::exportSeismicLineKml()
{
    // false: the seismic line needs only the reference, not a drawable section.
    exportKml({tr("Export Seismic Line to KML"), "Exporting tomographic data on file: ", false,
               [this](const std::string& path, const GeoTransform& transform, std::string* reason) {
                   return writeSeismicLineKml(path, ctx.document, transform, reason);
               }});
}

void ExportController::exportProfileKml()
{
    // true: the profile's cells need a drawable section.
    exportKml({tr("Export Tomography to KML"), "Exporting tomographic data on KML file: ", true,
               [this](const std::string& path, const GeoTransform& transform, std::string* reason) {
                   // Without a palette there is no colour to give the cells.
                   if (ctx.palettes.palettes.empty())
                       return TextExportResult::NotFinite;
                   // curr_palette is clamped into the list: a negative index takes palette 0, and
                   // an index past the end takes the last, e.g. 5 with 3 palettes gives palette 2.
                   const size_t current = size_t(std::max(0, ctx.palettes.curr_palette));
                   const ColorPalette& palette =
                       ctx.palettes.palettes[std::min(current, ctx.palettes.palettes.size() - 1)];
                   // The colours span the velocity range the section view uses.
                   const auto range = renderer->velocityRange();
                   return writeProfileKml(path, ctx.document, transform, palette, range.first,
                                          range.second, reason);
               }});
}

void ExportController::exportGriddedData()
{
    // The grid without results holds a starting model, not a tomography.
    if (!sectionCanBeDrawn(ctx.document)) {
        warn(tr("No tomographic grid: data cannot be exported"));
        return;
    }
    const QString path = saveFileName(
        tr("Export Gridded Data"),
        tr("Save gridded tomographic velocity in a text file (*.txt);;All Files (*)"), "txt");
    if (path.isEmpty())
        return;
    ctx.log("Exporting tomographic data on file: " + path.toStdString());
    // Without a geographic reference the user gives a y coordinate and a z offset; with one, both
    // stay 0. Cancelling here ends the command after the path's folder was already saved to the
    // history.
    double y = 0.0, z = 0.0;
    if (!ctx.document.geoCoord_isSet) {
        ExportTomoVelData shift;
        if (shift.exec() != QDialog::Accepted)
            return;
        y = shift.yCoord;
        z = shift.zOffset;
    }
    TextExportResult result;
    std::string reason;
    {
        WaitCursor wait;
        result = writeGriddedVelocity(path.toStdString(), ctx.document, y, z, &reason);
    }
    if (result != TextExportResult::Ok)
        warnNotWritten(path, reason);
    showOwnerChanges();
}

// ---- Pictures ----

QImage ExportController::chartPicture(int width, int height, double drawWidth, double drawHeight,
                                      bool large, bool twoColors) const
{
    // The image size and the drawn size are given apart: the chart is painted at drawWidth x
    // drawHeight into a width x height image. Computed times are always shown.
    QImage image(width, height, QImage::Format_RGB32);
    drawTTimeExport chart;
    chart.largeFormat = large;
    chart.showComputedTimes = true;
    chart.twoColors = twoColors;
    chart.setDocument(&ctx.document);
    QPainter painter(&image);
    chart.draw(painter, drawWidth, drawHeight);
    return image;
}

QImage ExportController::tracePicture(size_t record, int width, int height) const
{
    // Filtered traces are shown only when the shot's set has them and uses them. The drawing area
    // is the image less the view's margins. The record must have a trace set, as callers check
    // with hasTraceSet.
    QImage image(width, height, QImage::Format_RGB32);
    drawTraces view;
    view.setDocument(&ctx.document);
    const TraceSet& set = ctx.document.traceSets[ctx.document.ttArray[record].traceSetID];
    view.showFiltered = set.hasFiltered && set.useFiltered;
    view.setShot(int(record));
    QPainter painter(&image);
    view.drawShot(painter, width - view.horizontalMargin, height - view.verticalMargin);
    return image;
}

SectionPicture ExportController::sectionPicture(const ExportImageOptions& options,
                                                SectionType type) const
{
    // Combines the dialog's options with the remembered background and font scale and the
    // settings' horizontal bar choice.
    SectionPicture picture;
    picture.type = type;
    picture.style = options.usesNewEngine ? PictureStyle::New : PictureStyle::Classic;
    picture.background = ctx.exportBackground;
    picture.equidistantLabels = options.exportEquidistantLabels;
    picture.horizontalBar = ctx.settings.savePngHColorbar;
    picture.width = kSectionWidth;
    picture.fontScale = ctx.exportFontScale;
    return picture;
}

bool ExportController::renderSection(const SectionPicture& picture, const std::string& path,
                                     QString* reason)
{
    // Without results the view holds no section of this survey to draw.
    if (!sectionCanBeDrawn(ctx.document)) {
        *reason = tr("the survey has no inversion results");
        return false;
    }
    // Set on every render, as the remembered count can change between exports.
    renderer->setContourLabelMinPoints(ctx.exportLabelCount);
    // Success needs both the renderer's true and a regular file at the path; a true with no file
    // counts as failed.
    if (renderer->renderPicture(picture, path) && QFileInfo(QString::fromStdString(path)).isFile())
        return true;
    *reason = QString::fromStdString(renderer->pictureProblem());
    if (reason->isEmpty())
        *reason = QCoreApplication::translate("Pictures", "the picture could not be made");
    return false;
}

void ExportController::offerPictures(selectExport& dialog) const
{
    // A grid alone, or a starting model, is no section to picture.
    const bool section = sectionCanBeDrawn(ctx.document);
    // The plain, gradient and laplacian pictures are offered with any drawable section. The ray
    // pictures also need ray paths. The contour pictures also need the view to show a contour type
    // now.
    dialog.setExportProf(section);
    dialog.setExportProfGradient(section);
    dialog.setExportProfLaplacian(section);
    const bool rays = section && !ctx.document.rayPaths.empty();
    dialog.setExportProfVelocityRays(rays);
    dialog.setExportProfGradientRays(rays);
    dialog.setExportProfLaplacianRays(rays);
    const int type = renderer->showType();
    const bool contours =
        section && sectiontypes::isOneOf(type, {T::VelocityContours, T::FilledContours,
                                                T::GradientContours, T::LaplacianContours});
    dialog.setExportProfIsolines(contours);
    dialog.setExportProfIsolinesFilled(contours);
    dialog.setExportProfIsolinesOnGradient(contours);
    dialog.setExportProfIsolinesOnLaplacian(contours);
    // Trace pictures need shot files behind the records.
    dialog.setExportTraces(!ctx.document.traceSets.empty());
    dialog.setExportTT(ctx.document.hasPicks());
}

std::vector<ExportController::ImageJob>
ExportController::imageJobs(const ExportImageOptions& options, const QString& prefix) const
{
    // Whether each file exists is recorded before any is written, so the replace question concerns
    // only files that were there before this export.
    std::vector<ImageJob> jobs;
    auto add = [&](const QString& name, ImageJob::Kind kind, int record, SectionType type) {
        const QString file = prefix + name;
        jobs.push_back({file, QFileInfo::exists(file), kind, record, type});
    };
    // Jobs run in this order: the series, then the chart, then one trace picture per record with a
    // shot file. The trace name uses the record's index, e.g. prefix plus "trace_3.png".
    for (const SeriesPicture& p : kSeriesPictures)
        if (options.*p.option)
            add(p.name, ImageJob::Section, 0, p.type);
    if (options.exportTT)
        add("traveltimes.png", ImageJob::Chart, 0, SectionType::Velocity);
    if (options.exportTraces)
        for (size_t i = 0; i < ctx.document.ttArray.size(); ++i)
            if (hasTraceSet(i))
                add("trace_" + QString::number(i) + ".png", ImageJob::Traces, int(i),
                    SectionType::Velocity);
    return jobs;
}

void ExportController::exportImages()
{
    std::unique_ptr<selectExport> dialog(new selectExport(ctx.exportBackground, ctx.host.window));
    offerPictures(*dialog);
    dialog->setFontScaleFactor(ctx.exportFontScale);
    dialog->setExportHorizontalColorBar(ctx.settings.savePngHColorbar);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The background and font scale are remembered at once, even when no folder is then chosen.
    const ExportImageOptions options = *dialog;
    ctx.exportBackground = options.backgroundColor;
    ctx.exportFontScale = options.fontScaleFactor;

    const QString folder =
        ctx.host.prompts->folderName(ctx.host.window, tr("Select Output Folder"),
                                     QString::fromStdString(ctx.host.readHistory()));
    if (folder.isEmpty())
        return; // the last folder stays in the history
    // The folder is saved to the history before it is checked, so an unwritable folder is still
    // the next dialog's start.
    ctx.host.saveHistory(folder.toStdString());
    // Rendering takes seconds a picture: a folder that takes no file is said
    // before the first one.
    const QString absolute = QDir(folder).absolutePath();
    if (const std::string problem = folderProblem(localPath(absolute)); !problem.empty()) {
        warn(withReason(
            tr("No picture can be written in %1.").arg(QDir::toNativeSeparators(absolute)),
            QString::fromStdString(problem)));
        return;
    }
    // For example, base name "line" gives files such as line_profile.png in the chosen folder.
    const QString prefix = absolute + "/" + dialog->fileBasename() + "_";

    std::vector<ImageJob> jobs;
    {
        WaitCursor wait;
        // The label count and bar choice are stored, and the settings saved, only once a writable
        // folder is chosen.
        ctx.exportLabelCount = options.numberOfLabels;
        ctx.settings.savePngHColorbar = options.exportHorizontalColorBar;
        ctx.host.storeSettings();
        jobs = imageJobs(options, prefix);
    }

    QStringList failed;
    bool yesToAll = false;
    // Yes to all stops the question for every later existing file. No skips only this file. Cancel
    // stops, and the pictures already written stay.
    for (const ImageJob& job : jobs) {
        if (job.exists && !yesToAll) {
            const int answer = ctx.host.prompts->replaceFile(nullptr, job.file);
            if (answer == QMessageBox::Cancel)
                break;
            if (answer == QMessageBox::No)
                continue;
            yesToAll = answer == QMessageBox::YesToAll;
        }
        // A wait cursor is made for each picture, so a replace question between pictures shows the
        // normal cursor.
        WaitCursor wait;
        const std::string path = job.file.toStdString();
        bool ok = false;
        QString reason;
        if (job.kind == ImageJob::Chart) {
            ok = writeWholePng(job.file,
                               chartPicture(2000, 1666, 2000.0, kLargeChartHeight, true, false),
                               &reason);
        } else if (job.kind == ImageJob::Traces) {
            // Traces are drawn at the large chart's size.
            const QImage image = tracePicture(size_t(job.record), 2000, 1666);
            ctx.log(std::to_string(2000.0));
            ok = writeWholePng(job.file, image, &reason);
        } else {
            // Section pictures are rendered by the renderer straight to the file.
            ok = renderSection(sectionPicture(options, job.type), path, &reason);
        }
        if (!ok)
            failed << (reason.isEmpty() ? job.file : job.file + ": " + reason);
    }
    // Failures are shown in one box after the loop, including those from before a Cancel.
    warnMissing(failed);
    showOwnerChanges();
}

void ExportController::screenshot()
{
    QString path = ctx.host.prompts->saveFileName(ctx.host.window, tr("Save Screenshot"),
                                                  QString::fromStdString(ctx.host.readHistory()),
                                                  tr("Image file png (*") + ".png" + ")");
    if (path.isEmpty()) {
        ctx.log("Empty filename to be saved");
        return;
    }
    const int tab = ctx.currentTab();
    // Only the travel-time (1) and section (2) tabs have a screenshot. On any other tab the
    // command ends quietly after the file was asked for, before its folder is saved.
    if (tab != 1 && tab != 2)
        return;
    ctx.host.saveHistory(folderOf(path).toStdString());
    // The prompts give back the path ending in .png; an empty result ends the command.
    path = ctx.host.prompts->withExtension(ctx.host.window, path, ".png");
    if (path.isEmpty())
        return;
    bool ok = false;
    QString reason;
    if (tab == 2) {
        set_screenshot_scale_dialog ask;
        // Cancelling the scale dialog takes scale 1.0 rather than ending the command.
        const double scale = ask.exec() == QDialog::Accepted ? ask.scale() : 1.0;
        ok = renderer->saveScreenshot(path.toStdString(), scale);
        // The problem is read on success too, but only a failure shows it.
        reason = QString::fromStdString(renderer->pictureProblem());
    } else {
        WaitCursor wait;
        // The travel-time screenshot is the large chart, in two colours when the settings ask.
        ok = writeWholePng(
            path, chartPicture(2000, 1666, 2000.0, kLargeChartHeight, true, ctx.settings.twoColors),
            &reason);
    }
    if (!ok)
        warnNotWritten(path, reason.toStdString());
    showOwnerChanges();
}

// ---- Reports ----

bool ExportController::askReportOptions(ExportImageOptions& options, bool pdf)
{
    std::unique_ptr<selectExport> dialog(new selectExport(ctx.exportBackground, ctx.host.window));
    // The dialog is set up for a report. Trace pictures are refused without shot files, and only
    // the PDF starts from the stored horizontal bar choice.
    dialog->setDocumentExport();
    offerPictures(*dialog);
    if (ctx.document.traceSets.empty())
        dialog->disableTracesExport();
    if (pdf)
        dialog->setExportHorizontalColorBar(ctx.settings.savePngHColorbar);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Every choice is stored before the file name is asked for, so cancelling the save dialog
    // keeps them.
    options = *dialog;
    ctx.exportBackground = options.backgroundColor;
    ctx.settings.savePngHColorbar = options.exportHorizontalColorBar;
    ctx.host.storeSettings();
    ctx.exportFontScale = options.fontScaleFactor;
    ctx.exportLabelCount = options.numberOfLabels;
    renderer->setContourLabelMinPoints(ctx.exportLabelCount);
    return true;
}

void ExportController::exportOdt()
{
    ExportImageOptions options;
    if (!askReportOptions(options, false))
        return;
    const QString path =
        saveFileName(tr("Save ODT"), tr("Open document format (*.odt);;All Files (*)"), "odt");
    if (!path.isEmpty())
        writeOdt(options, path);
}

void ExportController::writeOdt(const ExportImageOptions& options, const QString& path)
{
    const std::string saving = "Saving : " + path.toStdString() + " ... ";
    ctx.log(saving);

    std::vector<ReportPicture> pictures;
    QStringList missing;
    bool written = false;
    // The target is checked before any picture is drawn, so an unwritable path costs no rendering;
    // its problem becomes the warning's reason.
    QString reason = reportTargetProblem(path);
    if (reason.isEmpty()) {
        WaitCursor wait;
        // The chart and traces are drawn 900 x 660 and shown 660 wide, in proportion.
        if (options.exportTT)
            pictures.push_back(
                {"travelTimes", chartPicture(900, 660, 900, 660, false, false), 660});
        if (options.exportTraces) {
            for (size_t i = 0; i < ctx.document.ttArray.size(); ++i) {
                if (!hasTraceSet(i))
                    continue;
                // Each trace picture passes through a work-folder file. A file that cannot be
                // written leaves that shot out of the report and names it in the missing list.
                const QString file =
                    QString::fromStdString(ctx.workFolder) + "trace" + QString::number(i) + ".png";
                const QImage image = tracePicture(i, 900, 660);
                QString why;
                const bool saved = writeWholePng(file, image, &why);
                ctx.log(file.toStdString());
                // The log gets the file then 1 or 0 for whether it was saved.
                ctx.log(saved ? "1" : "0");
                if (saved)
                    pictures.push_back({file, image, 660});
                else
                    missing << tr("Traces of %1: %2").arg(shotFileName(ctx.document, i), why);
            }
        }
        for (const ReportSection& s : kReportSections) {
            if (!(options.*s.option))
                continue;
            // Sections use each row's ODT name, in the report order of kReportSections, which
            // differs from the image series order.
            const QString file = QString::fromStdString(ctx.workFolder) + s.odtName;
            SectionPicture picture = sectionPicture(options, s.type);
            // Filled contours are drawn by the classic renderer only.
            if (s.type == T::FilledContours)
                picture.style = PictureStyle::Classic;
            QString why;
            QImage image;
            // The picture must also load back from the file; one that renders but will not load
            // counts as missing, with a generic reason.
            if (renderSection(picture, file.toStdString(), &why)) {
                image = QImage(file);
                if (image.isNull())
                    why = QCoreApplication::translate("Pictures", "the picture could not be made");
            }
            if (image.isNull())
                missing << pictureFailure(s.label, why);
            else
                pictures.push_back({file, image, 650});
        }
        // The report is written with whatever pictures were made; the missing ones are listed
        // afterwards rather than stopping it.
        written = writeOdtReport(path, ctx.document, pictures, &reason);
    }
    if (written) {
        ctx.log(saving + "COMPLETED.");
    } else {
        ctx.log(saving + "FAILED.");
        ctx.host.prompts->warning(nullptr, tr("Warning"),
                                  withReason(tr("Ops! Something wrong writing ODT file"), reason));
    }
    // Missing pictures are listed even when the report itself failed.
    warnMissing(missing);
    showOwnerChanges();
}

void ExportController::exportPdf()
{
    ExportImageOptions options;
    if (!askReportOptions(options, true))
        return;
    const QString path =
        saveFileName(tr("Save PDF"), tr("Portable Document Format (*.pdf);;All Files (*)"), "pdf");
    // A cancelled file name ends the command without warnings or owner changes.
    if (!path.isEmpty())
        writePdf(options, path);
}

void ExportController::writePdf(const ExportImageOptions& options, const QString& path)
{
    std::vector<ReportPicture> pages;
    QStringList missing;
    bool written = false;
    QString reason = reportTargetProblem(path);
    if (reason.isEmpty()) {
        WaitCursor wait;
        // The images get whole-pixel sizes by truncation, while the chart is drawn at the exact
        // page size.
        const int w = int(std::trunc(pdfPictureWidth()));
        const int h = int(std::trunc(pdfPictureHeight()));
        // The travel-time page is always the first entry; its image is null when the chart was not
        // asked for.
        pages.push_back({"travelTimes",
                         options.exportTT ? chartPicture(w, h, pdfPictureWidth(),
                                                         pdfPictureHeight(), false, false)
                                          : QImage(),
                         0});
        if (options.exportTraces)
            for (size_t i = 0; i < ctx.document.ttArray.size(); ++i)
                if (hasTraceSet(i))
                    pages.push_back({"trace" + QString::number(i), tracePicture(i, w, h), 0});
        for (const ReportSection& s : kReportSections) {
            const bool velocity = s.type == T::Velocity;
            // The velocity row is visited even when not asked for, so its page is kept.
            if (!(options.*s.option) && !velocity)
                continue;
            const QString file = QString::fromStdString(ctx.workFolder) + s.pdfName;
            QImage image;
            if (options.*s.option) {
                QString why;
                if (renderSection(sectionPicture(options, s.type), file.toStdString(), &why)) {
                    image = QImage(file);
                    if (image.isNull())
                        why = QCoreApplication::translate("Pictures",
                                                          "the picture could not be made");
                }
                if (image.isNull())
                    missing << pictureFailure(s.label, why);
                QFile::remove(file); // the page holds the picture now
            }
            // The velocity page is always started, empty when its picture is
            // not there; any other picture that could not be made has none.
            if (velocity || !image.isNull())
                pages.push_back({file, image, 0});
        }
        // The pages are written in list order: travel times, traces, then sections in report
        // order.
        written = writePdfReport(path, ctx.document, pages, &reason);
    }
    // Only a failure is reported, with the target's problem or the writer's reason.
    if (!written)
        ctx.host.prompts->warning(nullptr, tr("Warning"),
                                  withReason(tr("Ops! Something wrong writing PDF file"), reason));
    // Pictures that could not be made are listed after the report's own result.
    warnMissing(missing);
    showOwnerChanges();
}
