#include "surveycommands.h"

#include "appprompts.h"
#include "dialogsetgeometry.h"
#include "grid.h"
#include "griddialog.h"
#include "inversionmisfit.h"
#include "logger.h"
#include "ottewriter.h"
#include "progresstomography_dialog.h"
#include "refractiondatastructure.h"
#include "runtomography_dialog.h"
#include "select_speed_dialog.h"
#include "targetfile.h"
#include "tomodocument.h"
#include "traveltimeexport.h"
#include "velocitymodel.h"
#include "waitcursor.h"
#include "windowtexts.h"
#include "workfolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

namespace
{

// At least two receivers at different positions: a profile to lay a grid on.
// (A survey without spreads counts as having a geometry for hasGeometry.)
bool receiversSpreadOut(const TomoDocument& document)
{
    if (!document.hasGeometry())
        return false;
    const Point2D* first = nullptr;
    for (const std::vector<Point2D>& spread : document.goephonesStringSet)
        for (const Point2D& p : spread) {
            if (!first)
                first = &p;
            else if (p.x != first->x)
                return true;
        }
    return false;
}

// The spin boxes of the run dialog hold whole m/s from 1 up.
int velocityLimit(double v)
{
    return int(std::clamp(v, 1.0, 999999999.0));
}

// Why a file cannot be read: its reader's own words, or what its code says
// when the reader gave none (a suffix no reader takes).
QString unreadableReason(const SeismicFileReport& report)
{
    if (!report.notes.empty()) {
        QStringList notes;
        for (const std::string& note : report.notes)
            notes << QString::fromStdString(note);
        return notes.join(QStringLiteral("; "));
    }
    switch (report.code) {
    case SeismicResult::UnsupportedSuffix:
        return WindowTexts::tr("Unsupported file format.");
    case SeismicResult::NoSampleInterval:
        return WindowTexts::tr("A trace has no usable sample interval.");
    default:
        return WindowTexts::tr("Cannot open or read the file.");
    }
}

QString fileName(const SeismicFileReport& report)
{
    return QDir::toNativeSeparators(QString::fromStdString(report.path));
}

bool samePoint(const Point2D& a, const Point2D& b)
{
    return a.x == b.x && a.z == b.z;
}

bool sameSpreads(const std::vector<std::vector<Point2D>>& a,
                 const std::vector<std::vector<Point2D>>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
        return std::equal(p.begin(), p.end(), q.begin(), q.end(), samePoint);
    });
}

bool sameShots(const std::vector<TravelTime>& a, const std::vector<TravelTime>& b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const TravelTime& p, const TravelTime& q) {
            return p.indexStesa == q.indexStesa && p.traceSetID == q.traceSetID &&
                   samePoint(p.shotPos2d, q.shotPos2d) && p.ttMisurati == q.ttMisurati;
        });
}

// The geometry dialog can only drop trace sets, so their files tell them apart.
bool sameTraceSets(const std::vector<TraceSet>& a, const std::vector<TraceSet>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TraceSet& p, const TraceSet& q) {
                          return p.fileName == q.fileName && p.fileNameDX == q.fileNameDX &&
                                 p.fileNameSX == q.fileNameSX && p.traces.size() == q.traces.size();
                      });
}

bool sameGeometry(const DialogSetGeometry& dialog, const TomoDocument& document)
{
    return sameSpreads(dialog.spreads, document.goephonesStringSet) &&
           sameShots(dialog.travelTimes, document.ttArray) &&
           sameTraceSets(dialog.traceSets, document.traceSets);
}

// The grid the dialog's values build has the size of `grid`: the columns and
// rows gridDimensions counts, the cell side and the nodes per side.
bool sameGrid(const Grid& grid, const GridDimensions& size, double cellSide, uint32_t nodes)
{
    return size.columns > 0 && size.rows > 0 && grid.col == uint32_t(size.columns) &&
           grid.righe == uint32_t(size.rows) && grid.aLato == cellSide && grid.nV == nodes;
}

// The profile prepareProfile just made is the one the grid in use was built
// on: the same points, shifted as createGrid shifts them, and the same shift.
bool sameProfile(const TomoDocument& document, const std::vector<double>& builtX,
                 const std::vector<double>& builtZ, double builtShift)
{
    if (document.xShift != builtShift || document.topographyZ != builtZ)
        return false;
    return std::equal(document.topographyX.begin(), document.topographyX.end(), builtX.begin(),
                      builtX.end(),
                      [&](double x, double shifted) { return x + document.xShift == shifted; });
}

// Work of the user's or of the analysis that a reset would lose: a layer
// assigned, a shot left out, or results of a build.
bool holdsRefractionWork(const refractionDataStructure& data)
{
    for (const refractionDataStructure::layerStruct& shot : data.ttLayer)
        if (!shot.enabled ||
            std::any_of(shot.layer.begin(), shot.layer.end(), [](int32_t l) { return l != 0; }))
            return true;
    const refractionDataStructure::processingData& results = data.refractData;
    if (!results.v2.empty() || !results.v3.empty())
        return true;
    for (const auto& c : results.cData)
        if (!c.z.empty() || !c.tG.empty() || !c.tV.empty())
            return true;
    return false;
}

} // namespace

SurveyCommands::SurveyCommands(SurveyState state, bool& stopRequested, Logger*& logger,
                               const WindowHost& host)
    : state(state), document(state.document), stopRequested(stopRequested), logger(logger),
      host(host)
{
}

QString readerNotesText(const std::vector<SeismicFileReport>& reports)
{
    QStringList lines;
    for (const SeismicFileReport& report : reports)
        for (const std::string& note : report.notes)
            lines << fileName(report) + ": " + QString::fromStdString(note);
    return lines.join('\n');
}

// ---- New, Import ----

void SurveyCommands::replaceSurvey(TomoDocument&& loaded)
{
    host.letGoOfSurvey();
    document = std::move(loaded);
    delete state.refractionData;
    state.refractionData = nullptr;
    // The old project file no longer belongs to this survey: a save must
    // ask for a new one.
    state.projectIsOpen = false;
    state.projectFile.clear();
    state.projectFolder.reset();
}

void SurveyCommands::newSurvey()
{
    QString notes;
    if (!host.askToSaveChanges() || !loadShots(&notes))
        return;
    SurveyChange change = SurveyChange::Replaced;
    document.buildTravelTimes();
    GridStep step;
    generateGrid(true, &step);
    // The survey as its files give it is not the user's work; a geometry the
    // user changed is.
    if (step.geometryChanged)
        change |= SurveyChange::Geometry;

    auto refraction = std::make_unique<refractionDataStructure>(&document);
    refraction->initFromDocument();
    state.refractionData = refraction.release();
    host.surveyChanged(change);
    // Over the survey they concern, once it is built.
    showReaderNotes(notes);
}

bool SurveyCommands::loadShots(QString* notes)
{
    const QStringList files = host.prompts->openFileNames(
        host.window, WindowTexts::tr("Open Seismic Trace"),
        QString::fromStdString(host.readHistory()),
        WindowTexts::tr("SEG2 format (*.sg2 *.dat *.seg2);;SEGY format (*.sgy *.segy);;SU format "
                        "(*.su);;All Files (*)"));
    if (files.isEmpty())
        return false;
    host.saveHistory(QFileInfo(files.first()).absolutePath().toStdString());
    logger->writeLog("Tervanelo_MainWindows::loadTraces_PWave", 0);

    // Every file is read, into a survey of its own, before the current one
    // is touched: it is replaced only by shots that could be read, and the
    // user hears of every file that could not.
    TomoDocument loaded(logger);
    std::vector<SeismicFileReport> failed, noted;
    {
        WaitCursor wait;
        for (const QString& file : files) {
            SeismicFileReport report{file.toStdString(), SeismicResult::Ok, {}};
            report.code = loaded.loadSeismicFile(report.path, &report.notes);
            if (report.code != SeismicResult::Ok)
                failed.push_back(std::move(report));
            else if (!report.notes.empty())
                noted.push_back(std::move(report));
        }
    }
    const int read = int(loaded.traceSets.size());
    const QString warnings = readerNotesText(noted);
    if (!failed.empty()) {
        QString details = WindowTexts::tr("These files cannot be read:");
        for (const SeismicFileReport& report : failed)
            details += "\n" + fileName(report) + ": " + unreadableReason(report);
        if (!warnings.isEmpty())
            details +=
                "\n\n" + WindowTexts::tr("These files were read with warnings:") + "\n" + warnings;
        PromptMessage box{QMessageBox::Critical,
                          WindowTexts::tr("Error occured"),
                          WindowTexts::tr("Error while loading one or more traces."),
                          details,
                          QMessageBox::Ok,
                          QMessageBox::NoButton};
        if (read > 0) {
            box.icon = QMessageBox::Warning;
            box.informativeText +=
                "\n\n" + WindowTexts::tr("Build the survey from the files that could be read "
                                         "(%1 of %2)?")
                             .arg(read)
                             .arg(files.size());
            box.buttons = QMessageBox::Yes | QMessageBox::Cancel;
            box.defaultButton = QMessageBox::Cancel;
        }
        if (host.prompts->message(host.window, box) != QMessageBox::Yes || read == 0)
            return false;
    }

    replaceSurvey(std::move(loaded));
    // The box above has said them already.
    const QString later = failed.empty() ? warnings : QString();
    if (notes)
        *notes = later;
    else
        showReaderNotes(later);
    return true;
}

void SurveyCommands::showReaderNotes(const QString& notes)
{
    if (!notes.isEmpty())
        host.prompts->warning(host.window, WindowTexts::tr("Warning"),
                              WindowTexts::tr("These files were read with warnings:") + "\n" +
                                  notes);
}

void SurveyCommands::importTravelTimes()
{
    if (!host.askToSaveChanges())
        return;
    const QString path = host.prompts->openFileName(
        host.window, WindowTexts::tr("Open TravelTimeExchange"),
        QString::fromStdString(host.readHistory()),
        WindowTexts::tr("OpenTravelTimeExchange format (*.otte);;All Files (*)"));
    if (path.isEmpty())
        return;
    host.saveHistory(QFileInfo(path).absolutePath().toStdString());

    // Read into a survey of its own: the current one stays when the file
    // cannot be used.
    TomoDocument loaded(logger);
    std::string reason;
    int result;
    {
        WaitCursor wait;
        try {
            result = loaded.loadTravelTimes(path.toStdString(), &reason);
        } catch (const std::exception& e) {
            logger->writeLog("Invalid TT file " + path.toStdString() + " : " + e.what(), 1);
            reason = e.what();
            result = 1;
        }
    }
    // A suffix the readers do not know is as unreadable as a broken file.
    if (result != 0) {
        host.prompts->message(host.window, {QMessageBox::Critical, WindowTexts::tr("Error"),
                                            path + WindowTexts::tr(" is not a valid TT file."),
                                            QString::fromStdString(reason), QMessageBox::Ok,
                                            QMessageBox::NoButton});
        return;
    }
    replaceSurvey(std::move(loaded));
    GridStep step;
    generateGrid(true, &step);
    host.surveyChanged(step.geometryChanged ? SurveyChange::Replaced | SurveyChange::Geometry
                                            : SurveyChange::Replaced);
}

// ---- Geometry and grid ----

Grid* SurveyCommands::generateGrid(bool askGeometry, GridStep* step)
{
    GridStep unused;
    GridStep& done = step ? *step : unused;
    done = GridStep();
    for (;;) {
        if (askGeometry) {
            DialogSetGeometry geometry(document.goephonesStringSet, document.ttArray,
                                       document.traceSets, document.xShift);
            geometry.fillGeometryLists();
            if (geometry.exec() != QDialog::Accepted)
                return document.grid.get();
            // OK on the geometry as it was changes nothing, so nothing the
            // refraction analysis holds need go.
            if (!sameGeometry(geometry, document)) {
                if (!mayResetRefraction())
                    return document.grid.get();
                document.goephonesStringSet = std::move(geometry.spreads);
                document.traceSets = std::move(geometry.traceSets);
                document.ttArray = std::move(geometry.travelTimes);
                done.geometryChanged = true;
                // Computed over the old stations, whatever the grid step
                // does next; the grid's velocities stay as a starting model.
                discardInversionResults(document);
            }
        }
        if (receiversSpreadOut(document))
            break;
        host.prompts->warning(nullptr, WindowTexts::tr("Warning"),
                              WindowTexts::tr("Geophones do not have geometry! \n") +
                                  WindowTexts::tr("Please set the position of geophones\n"));
        // Without the geometry dialog nothing could change on a second look.
        if (!askGeometry)
            return document.grid.get();
    }

    const Grid* current = document.grid.get();
    const int currentNodes = current ? int(current->nV) : 0;
    // The profile step rewrites the points and the shift the current grid was
    // built on: put them back when no new grid comes of it.
    const std::vector<double> savedX = document.topographyX;
    const std::vector<double> savedZ = document.topographyZ;
    const double savedShift = document.xShift;
    auto restoreProfile = [&] {
        document.topographyX = savedX;
        document.topographyZ = savedZ;
        document.xShift = savedShift;
    };

    document.clearTopographyPoints();
    const size_t proposals = document.cellSizes.size();
    double length = document.prepareProfile();
    // One proposal wherever the dialog opens: the grid in use, or else a
    // quarter of the receiver spacing of the geometry as it is now.
    double proposal = 0.5;
    if (current)
        proposal = current->aLato;
    else if (document.cellSizes.size() > proposals)
        proposal = document.cellSizes.back();
    gridDialog dialog;
    dialog.setFreeMemory(host.freeMemory);
    // OK after changing only the cell size must not deepen the grid.
    if (current)
        dialog.init(length, proposal, currentNodes, current->righe * current->aLato);
    else
        dialog.init(length, proposal, currentNodes);
    if (dialog.exec() != QDialog::Accepted) {
        restoreProfile();
        return document.grid.get();
    }

    document.clearTopographyPoints();
    length = document.prepareProfile();
    const GridDimensions size = gridDimensions(length, dialog.cellSize, dialog.maxDepth);
    const uint32_t nodes = uint32_t(dialog.nodesPerSide);
    // OK on the values that build the grid in use, over the profile it was
    // built on, is no change: its model, layered start and results stay.
    if (current && sameGrid(*current, size, dialog.cellSize, nodes) &&
        sameProfile(document, savedX, savedZ, savedShift)) {
        restoreProfile();
        return document.grid.get();
    }
    bool built;
    {
        WaitCursor wait;
        logger->writeLog("Generating the grid ...", 0);
        built = size.columns > 0 && size.rows > 0 &&
                document.createGrid(uint32_t(size.columns), uint32_t(size.rows), dialog.cellSize,
                                    nodes);
        logger->writeLog("Generating the grid ... COMPLETED", 0);
    }
    if (!built) {
        logger->writeLog("Error in generating the grid!", 1);
        restoreProfile();
        return document.grid.get();
    }
    // Said before anything else can fail: the old grid is gone.
    done.gridBuilt = true;
    // A new starting model: the layered model and every result of the old
    // grid no longer apply.
    document.velocityLayers.clear();
    discardInversionResults(document);
    return document.grid.get();
}

bool SurveyCommands::mayResetRefraction()
{
    if (!state.refractionData || !holdsRefractionWork(*state.refractionData))
        return true;
    const PromptMessage question{
        QMessageBox::Warning,
        WindowTexts::tr("Warning"),
        WindowTexts::tr("The layer assignments of the refraction analysis will be reset"),
        WindowTexts::tr("The refraction results go with them. Apply the new geometry?"),
        QMessageBox::Yes | QMessageBox::No,
        QMessageBox::No};
    return host.prompts->message(host.window, question) == QMessageBox::Yes;
}

void SurveyCommands::editGeometry()
{
    GridStep step;
    generateGrid(true, &step);
    SurveyChange change;
    if (step.geometryChanged) {
        change |= SurveyChange::Geometry;
        // The assignments and the results belong to the old stations.
        if (state.refractionData) {
            state.refractionData->initFromDocument();
            state.refractionData->refractData = refractionDataStructure::processingData();
        }
    }
    if (step.gridBuilt)
        change |= SurveyChange::Grid;
    if (change.flags != 0)
        host.surveyChanged(change);
}

void SurveyCommands::editGrid()
{
    logger->writeLog("Setting Grid ... ", 0);
    GridStep step;
    try {
        generateGrid(false, &step);
        logger->writeLog("Setting Grid ... COMPLETED. ", 0);
        if (step.gridBuilt)
            document.resetInfoDensity();
        logger->writeLog("Setting info layer ... COMPLETED. ", 0);
    } catch (...) {
        logger->writeLog("Setting Grid ... FAILED. ", 1);
        // The old grid and its results may be gone already: the window
        // follows the survey, marked, before the error is shown.
        if (step.gridBuilt)
            host.surveyChanged(SurveyChange::Grid);
        throw;
    }
    if (step.gridBuilt)
        host.surveyChanged(SurveyChange::Grid);
}

// ---- Initial velocity model ----

void SurveyCommands::defineModel()
{
    // The rows run from the surface to the grid's depth, so there must be a grid.
    if (!document.grid || document.grid->numberOfCells() == 0) {
        host.prompts->warning(
            host.window, WindowTexts::tr("Warning"),
            WindowTexts::tr("Build the grid first: the velocity model spans the depth of "
                            "the grid."));
        return;
    }
    select_speed_Dialog dialog;
    dialog.fillFromDocument(&document);
    if (dialog.exec() != QDialog::Accepted)
        return;
    host.surveyChanged(SurveyChange::Model);
}

// ---- Inversion ----

void SurveyCommands::runInversion()
{
    if (!goOnWithPicks(document, *host.prompts,
                       WindowTexts::tr("Do you want to run tomography inversion anyway? ")))
        return;

    runTomography_Dialog parameters;
    ProgressTomography_Dialog progress;
    parameters.setVelocityLimits(velocityLimit(document.minVelocity),
                                 velocityLimit(document.maxVelocity));
    stopRequested = false;
    host.connectStop(&progress);

    SurveyChange change;
    if (!document.grid) {
        logger->writeLog("grid does not exist; ask for parameter", 0);
        GridStep step;
        generateGrid(false, &step);
        if (step.gridBuilt)
            change |= SurveyChange::Grid;
        if (!document.grid)
            return;
    }
    if (parameters.exec() != QDialog::Accepted) {
        if (change.flags != 0)
            host.surveyChanged(change);
        return;
    }
    // The run is timed from OK: the time spent in the dialogs is the user's.
    const auto start = std::chrono::steady_clock::now();
    // From here the grid is the run's, also when the run stops early or fails.
    change |= SurveyChange::Results;

    const int iterations = parameters.externalIterations;
    const int solverIterations = parameters.solverIterations;
    const int smoothing = parameters.smoothingParameter;
    const int smoothingType = parameters.smoothingType;
    const bool singleThread = parameters.singleThread;
    const bool symmetric = parameters.symmetricSmoothing;
    document.minVelocity = parameters.minimumVelocity;
    document.maxVelocity = parameters.maximumVelocity;

    // Application-modal for the whole run: while events are let through
    // between iterations, nothing may replace the document or the grid.
    progress.setIterations(iterations);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    QCoreApplication::processEvents();

    InversionMisfit misfit;
    try {
        logger->writeLog(std::string("Running Tomography :") +
                             (singleThread ? "Single thread mode. " : "Multi thread mode. "),
                         0);
        for (int k = 0; k < iterations; ++k) {
            const std::string iteration =
                "Running Tomography - external iteration " + std::to_string(k);
            logger->writeLog(iteration, 0);
            document.runTomography(solverIterations, smoothing, !singleThread, symmetric,
                                   smoothingType);
            logger->writeLog(iteration + " ... COMPLETED. ", 0);
            logger->writeLog("Updating tomographic profile ... ", 0);
            progress.completedIterations += 1.0;
            progress.logIteration();
            progress.updateProgress();
            progress.update();
            logger->writeLog("Updating tomographic profile ... COMPLETED. ", 0);
            QCoreApplication::processEvents();
            if (stopRequested) {
                logger->writeLog("Stop Request by the user.", 0);
                break;
            }
        }

        misfit = finishInversion(document, symmetric, smoothingType, smoothing);
    } catch (...) {
        progress.hide();
        // What the run changed is the survey now: marked and on show.
        host.surveyChanged(change);
        throw;
    }
    progress.hide();
    host.surveyChanged(change);

    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    logger->writeLog("Elapsed time: " + std::to_string(seconds) + " seconds.", 0);

    if (misfit.count > 0) {
        std::cout << "[LOG] RMSE: s" << misfit.rmse << std::endl;
        std::cout << "[LOG] MaxError: %" << misfit.maxRelative << std::endl;
        host.prompts->information(nullptr, WindowTexts::tr("Inversion results"),
                                  inversionReport(seconds, misfit));
    }
}

// ---- Travel-time export ----

void SurveyCommands::exportTravelTimes()
{
    const QString path = host.prompts->saveFileName(
        host.window, WindowTexts::tr("Save TravelTimeExchange"), QDir::homePath(),
        WindowTexts::tr("Open Travel Time Exchange format (*.otte);;All Files (*)"),
        QStringLiteral("otte"));
    if (path.isEmpty())
        return;
    size_t badRecord = 0;
    std::string reason;
    switch (exportTravelTimesOtte(document, path.toStdString(), &badRecord, &reason)) {
    case OtteWriteResult::Ok:
        break;
    case OtteWriteResult::InvalidRecord:
        host.prompts->warning(
            host.window, WindowTexts::tr("Warning"),
            WindowTexts::tr("Travel times could not be written to %1: the picks of shot "
                            "%2 do not match its geophone spread.")
                .arg(QDir::toNativeSeparators(path))
                .arg(badRecord + 1));
        break;
    default:
        host.prompts->warning(host.window, WindowTexts::tr("Warning"),
                              WindowTexts::tr("Travel times could not be written to %1.")
                                      .arg(QDir::toNativeSeparators(path)) +
                                  "\n" + QString::fromStdString(reason));
    }
    host.prompts->ownerChanges(host.window, takeOwnerChanges());
}
