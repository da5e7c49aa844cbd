// The window: its construction, the controllers it builds (the action states
// first, which they report to), the title, and the commands whose log line is
// not the plain one.

#include "tervanelo_mainwindows.h"
#include "ui_tervanelo_mainwindows.h"

#include "actionstates.h"
#include "colorpalettewidget.h"
#include "dialogscreenfit.h"
#include "dropdowntoolbutton.h"
#include "exportcontroller.h"
#include "helpcommands.h"
#include "history.h"
#include "initresources.h"
#include "logger.h"
#include "progresstomography_dialog.h"
#include "projectcommands.h"
#include "refractioncontroller.h"
#include "refractiondatastructure.h"
#include "save_project.h"
#include "sectiondisplay.h"
#include "settingscommands.h"
#include "surveycommands.h"
#include "surveyviews.h"
#include "tracedisplay.h"
#include "vtkviewer.h"
#include "workfolder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

#include <climits>
#include <new>
#include <type_traits>

namespace
{
// Turns a checked state into the word that ends a log line, for example
// "…on_actionShow_rays_triggered: true".
const char* checkedText(bool b)
{
    return b ? "true" : "false";
}
} // namespace

// The steps run in a fixed order: the form, then the zoom actions, their texts and buttons, then
// the controllers that take them. After that come the work folder, the logger, settings and
// languages, and last the signal connections and the first tab's rules.
Tervanelo_MainWindows::Tervanelo_MainWindows(QWidget* parent)
    : QMainWindow(parent), titleText(tr("Tervanelo 2022.0").toStdString())
{
    paletteList.curr_palette = INT_MAX; // none until the palettes are set up
    tervanelo::initResources();
    fitDialogsToScreen();
    // The form must be set up before anything below reads its widgets, and createControllers reads
    // almost all of them.
    ui = new Ui::Tervanelo_MainWindows;
    ui->setupUi(this);

    // The trace zoom actions live in two drop-down buttons of the tool bar;
    // their texts are set with the form's (retranslate).
    auto zoomAction = [this](void (Tervanelo_MainWindows::*slot)()) {
        // Parented to the window, so Qt deletes each zoom action with it; the lambda returns the
        // action for the four members below.
        auto* action = new QAction(this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    zoomInAction = zoomAction(&Tervanelo_MainWindows::on_actionZoom_in_traces_triggered);
    zoomOutAction = zoomAction(&Tervanelo_MainWindows::on_actionZoom_out_traces_triggered);
    zoomTimeInAction = zoomAction(&Tervanelo_MainWindows::on_actionZoomT_in_traces_triggered);
    zoomTimeOutAction = zoomAction(&Tervanelo_MainWindows::on_actionZoomT_out_traces_triggered);
    // retranslate sets the texts of all four zoom actions, so it can run only once zoomAction has
    // made them.
    retranslate();
    // The returned buttons are stored because createControllers hands them to TraceDisplay in its
    // Zoom group, so both buttons must exist before that call.
    zoomButton =
        TraceDisplay::addZoomButton(ui->toolBar, ui->actionApply_DaZo, zoomInAction, zoomOutAction,
                                    ":/icons/zoomInOriz.png", ":/icons/zoomOutOriz.png");
    timeZoomButton = TraceDisplay::addZoomButton(
        ui->toolBar, ui->actionApply_DaZo, zoomTimeInAction, zoomTimeOutAction,
        ":/icons/zoomInVert.png", ":/icons/zoomOutVert.png");
    // The controllers need the form, the zoom actions and the zoom buttons; sectionDisplay and
    // settingsCommands, used a few lines below, exist only after this call.
    createControllers();

    // The trailing slash lets the log, settings and history file names be appended directly to
    // workFolder.
    workFolder = QDir::homePath().toStdString() + "/Tervanelo_TMP/";
    // QDir::mkdir creates only the last level of the path; here that is the folder directly under
    // the home directory.
    if (!QDir(QString::fromStdString(workFolder)).exists())
        QDir().mkdir(QString::fromStdString(workFolder));
    logFile = workFolder + "Tervanelo_log.log";
    settingsFile = workFolder + "Tervanelo_settings.xml";
    historyFile = workFolder + "Tervanelo_history.txt";

    logger = new Logger(logFile);
    logger->writeLog("Application Start", 0);
    // What saves killed while packing left beside the last projects.
    if (QFileInfo::exists(QString::fromStdString(historyFile)))
        removeSaveLeftoversIn(::readHistoryFile(historyFile));

    // The path must be set before loadSettings, which reads this file.
    settings.settingsPath = settingsFile;
    sectionDisplay->setWorkFolder(workFolder);
    setupPalettes();
    // False when the settings could not be loaded; setupLanguages gets that result, and the
    // first-run dialog below opens only in that case.
    const bool settingsLoaded = settings.loadSettings();
    setupLanguages(settingsLoaded);
    exportBackground = QColor(235, 235, 235, 255);

    if (!settingsLoaded)
        settingsCommands->runFirstRunDialog();

    // No survey is loaded at start, so the action states start from the empty-survey state.
    updateActionsState(false);

    // A generic lambda lets the two trace views share one connect code even if their classes
    // differ; View is deduced from the pointer passed in.
    auto connectTraceView = [this](auto* view) {
        using View = std::remove_pointer_t<decltype(view)>;
        connect(view, &View::pick_added, this, &Tervanelo_MainWindows::enable_draw_travel_times);
        connect(view, &View::pick_edited, this, &Tervanelo_MainWindows::on_pickEdited);
        connect(view, &View::mouse_moved, this, &Tervanelo_MainWindows::on_mousemoved);
    };
    connectTraceView(ui->widget_3);
    connectTraceView(ui->showTracesWidget);

    traceDisplay->splitBeforeFirstShow();
    // A tab made current in code sends no tabBarClicked, so tab 0's action rules are applied by
    // hand; without this, no tab's rules would be in force.
    on_tabWidget_tabBarClicked(0);
    connect(ui->show_filtered_cb, &QCheckBox::clicked, this,
            &Tervanelo_MainWindows::update_show_traces);
}

Tervanelo_MainWindows::~Tervanelo_MainWindows()
{
    // Qt deletes the child widgets after this body: the section view must not
    // keep a pointer to freed refraction data meanwhile.
    sectionDisplay->setRefraction(nullptr);
    // Freed only after the section view has dropped its pointer to it above.
    delete refractionData;
    refractionData = nullptr;
    delete ui;
    // Only the document writes the log, and it no longer runs any command.
    delete logger;
    logger = nullptr;
    // Cleared after the delete so the document, which outlives this body as a member, never holds
    // a pointer to the freed logger.
    document.logger = nullptr;
}

// Run again whenever the language changes (SettingsCommands is given this as its callback), so the
// code-made zoom texts follow the form's.
void Tervanelo_MainWindows::retranslate()
{
    ui->retranslateUi(this);
    zoomInAction->setText(tr("Zoom In"));
    zoomOutAction->setText(tr("Zoom Out"));
    zoomTimeInAction->setText(tr("Zoom Time In"));
    zoomTimeOutAction->setText(tr("Zoom Time Out"));
}

// The order matters. The action states come first because host.states points at them, and host is
// filled before any controller that takes it. SurveyViews needs both displays and the states, and
// the commands come last. The host lambdas read surveyViews and projectCommands only when called,
// so they may be set before those members exist.
void Tervanelo_MainWindows::createControllers()
{
    Ui::Tervanelo_MainWindows& f = *ui;
    actionStates = std::make_unique<ActionStates>(
        ActionStates::Widgets{f.menuProject,
                              f.menuProcessing,
                              f.menuTraces,
                              f.menuView,
                              f.menuExport,
                              f.menuShow_velocity_gradient,
                              f.menuShow_Geophones,
                              f.actionGeometry,
                              f.actionGrid,
                              f.actionSet_geography_coordinates,
                              f.actionSet_title,
                              f.actionDefine_model_velocity,
                              f.actionRun_tomography_inversion,
                              f.actionRefraction,
                              f.actionSave_Project,
                              f.actionSave_Project_As,
                              f.actionExport_TravelTimes,
                              f.actionExportTomographic_profile_2_KML,
                              f.actionGridded_Data,
                              f.actionExportSeismic_line,
                              f.actionImages,
                              f.actionODT,
                              f.actionPDF,
                              f.actionScreenshot,
                              f.actionNext_file,
                              f.actionPrev_file,
                              f.actionAutoPick,
                              f.actionApply_DaZo,
                              f.actionFilter,
                              f.actionAGC,
                              f.actionFill_wiggle,
                              f.actionShow_Tomographic_Profile,
                              f.actionVertical_Gradient,
                              f.actionLaplacian_Gradient,
                              f.actionShow_Information_Density_Layer,
                              f.actionShow_rays,
                              f.actionShow_refraction,
                              f.actionShow_Contour_Lines,
                              f.actionShow_scalarbar,
                              f.actionShow_Grid_Lines,
                              f.actionShow_title,
                              f.actionPalette,
                              f.actionReset_View,
                              f.actionSmallGeo,
                              f.actionNormalGeo,
                              f.actionLargeGeo,
                              zoomInAction,
                              zoomOutAction,
                              zoomTimeInAction,
                              zoomTimeOutAction,
                              f.tabWidget,
                              f.showSimTT_CB},
        ActionStates::Sources{document, refractionData, settings, horizontalZoomSteps,
                              timeZoomSteps, [this](ActionStates::View& v) {
                                  // ActionStates reads the section view's four show flags through
                                  // this callback rather than storing copies of them.
                                  const vtkViewer& view = *ui->vtk_widget;
                                  v.scalarBar = view.showScalarBar;
                                  v.gridLines = view.showGridLines;
                                  v.title = view.showTitle;
                                  v.refraction = view.showRefraction;
                              }});
    host.window = this;
    host.prompts = &dialogPrompts;
    host.states = actionStates.get();
    // Every command ends here: a controller reports what changed, and SurveyViews brings the
    // views, states and title up to date.
    host.surveyChanged = [this](SurveyChange change) { surveyViews->update(change); };
    host.letGoOfSurvey = [this] { surveyViews->letGo(); };
    host.askToSaveChanges = [this] { return projectCommands->askToSaveChanges(); };
    // Goes through the window's slot, so a Save As requested by a controller is logged and guarded
    // like the menu command.
    host.saveProjectAs = [this] { return on_actionSave_Project_As_triggered(); };
    host.readHistory = [this] { return readHistoryFile(); };
    host.saveHistory = [this](const std::string& folder) { saveHistoryFile(folder); };
    host.storeSettings = [this] { settingsCommands->store(); };
    // showSectionTab changes the tab from code, which sends no tabBarClicked, so tab 2's action
    // rules are then applied by hand.
    host.bringSectionForward = [this] {
        traceDisplay->showSectionTab();
        on_tabWidget_tabBarClicked(2);
    };
    // The object given must be a ProgressTomography_Dialog; its stopped signal sets stopRequested
    // through on_tomo_stopped.
    host.connectStop = [this](QObject* progress) {
        connect(static_cast<ProgressTomography_Dialog*>(progress),
                &ProgressTomography_Dialog::stopped, this, &Tervanelo_MainWindows::on_tomo_stopped);
    };
    host.showError = [this](const std::exception& e) { showCommandError(e); };

    SectionDisplay::State section{paletteList,
                                  paletteWidget,
                                  contourCount,
                                  equallySpaced,
                                  isovalues,
                                  customContours,
                                  viewVelocity,
                                  viewVerticalGradient,
                                  viewLaplacianGradient,
                                  viewInfoDensity,
                                  viewFilledContours,
                                  contourColor,
                                  contourLabelSize};
    SectionDisplay::Actions actions{f.actionShow_Tomographic_Profile,
                                    f.actionVertical_Gradient,
                                    f.actionLaplacian_Gradient,
                                    f.actionShow_Information_Density_Layer,
                                    f.actionShow_rays,
                                    f.actionShow_Contour_Lines,
                                    f.actionSmallGeo,
                                    f.actionNormalGeo,
                                    f.actionLargeGeo,
                                    f.actionShow_refraction,
                                    f.actionShow_scalarbar,
                                    f.actionShow_Grid_Lines,
                                    f.actionShow_title};
    // Handed to SectionDisplay so each palette bar it builds reports its minimum, maximum and
    // edits to the window's slots.
    auto connectBar = [this](ColorPaletteWidget* bar) {
        connect(bar, &ColorPaletteWidget::changed_max_value, this,
                &Tervanelo_MainWindows::update_palette_max);
        connect(bar, &ColorPaletteWidget::changed_min_value, this,
                &Tervanelo_MainWindows::update_palette_min);
        connect(bar, &ColorPaletteWidget::modified, this,
                &Tervanelo_MainWindows::on_vtk_palette_changed);
    };
    // A change of palette made in the section display is reported as SurveyChange::Palettes, so it
    // runs through the same update as every other command.
    sectionDisplay = std::make_unique<SectionDisplay>(
        *f.vtk_widget, section, actions,
        SectionDisplay::Host{this, f.vtk_layout, f.vtk_tab, connectBar, host.bringSectionForward,
                             [this] { surveyViews->update(SurveyChange::Palettes); },
                             dialogPrompts},
        logger, document);

    traceDisplay = std::make_unique<TraceDisplay>(
        TraceDisplay::Views{f.widget_3, f.scrollArea, f.scrollAreaWidgetContents,
                            f.showTracesWidget, f.widget_2, f.travelTimePreview, f.splitter,
                            f.parentOfSplit, f.tabWidget, f.show_filtered_cb,
                            f.showComputedCurvesCB},
        document, settings,
        TraceDisplay::State{currentShot, timeZoom, horizontalZoom, horizontalZoomSteps,
                            timeZoomSteps},
        TraceDisplay::Zoom{zoomInAction, zoomTimeInAction, zoomButton, timeZoomButton}, host,
        logger);
    // SurveyViews shows the modified mark through the window's title method.
    surveyViews = std::make_unique<SurveyViews>(
        document, refractionData, *traceDisplay, *sectionDisplay, *actionStates,
        [this](bool modified) { updateWindowTitle(modified); });
    settingsCommands = std::make_unique<SettingsCommands>(
        *this, [this] { retranslate(); }, settings,
        SettingsCommands::Languages{translator, qtTranslator, languageFolder, languageCodes,
                                    currentLanguage},
        document, logger, *traceDisplay, host);

    // One SurveyState is passed to both survey and project commands, so both are given the same
    // members of the window.
    const SurveyState survey{document,      refractionData, currentShot,
                             projectIsOpen, projectFile,    projectFolder};
    surveyCommands = std::make_unique<SurveyCommands>(survey, stopRequested, logger, host);
    projectCommands = std::make_unique<ProjectCommands>(
        ProjectCommands::State{survey, paletteList, workFolder}, logger, *sectionDisplay, host);
    refractionController =
        std::make_unique<RefractionController>(document, refractionData, logger, host);

    ExportContext context{host,
                          document,
                          settings,
                          paletteList,
                          exportBackground,
                          exportFontScale,
                          exportLabelCount,
                          workFolder,
                          [this](const std::string& line) { logger->writeLog(line, 0); },
                          [this] { return traceDisplay->currentTab(); }};
    // Parented to the window, so Qt deletes it; the renderer draws through the section display,
    // which tests can replace.
    exports = new ExportController(std::move(context),
                                   std::make_unique<ViewSectionRenderer>(*sectionDisplay), this);
}

// The section is redrawn once when the resize ends, not on every step of the drag.
bool Tervanelo_MainWindows::event(QEvent* e)
{
    // A button released on the frame ends a resize by the window manager.
    if (e->type() == QEvent::NonClientAreaMouseButtonRelease)
        sectionDisplay->redraw();
    return QMainWindow::event(e);
}

void Tervanelo_MainWindows::closeEvent(QCloseEvent* e)
{
    // askToSaveChanges returns false when the user cancels, and the ignored event keeps the window
    // open.
    if (projectCommands->askToSaveChanges())
        e->accept();
    else
        e->ignore();
}

void Tervanelo_MainWindows::logCommand(const char* name)
{
    // Example: logCommand("on_actionNew_triggered") writes
    // "Tervanelo_MainWindows::on_actionNew_triggered" at level 0.
    logger->writeLog(std::string("Tervanelo_MainWindows::") + name, 0);
}

void Tervanelo_MainWindows::showCommandError(const std::exception& e)
{
    // A failed allocation's own text is only the exception's name.
    const QString text = dynamic_cast<const std::bad_alloc*>(&e)
                             ? tr("There is not enough free memory to complete the command.")
                             : QString::fromLocal8Bit(e.what());
    // The box goes through host.prompts, the same prompts the controllers use, rather than a
    // dialog made here.
    host.prompts->critical(this, tr("Error occured"), text);
}

// ---- Title ----

void Tervanelo_MainWindows::updateWindowTitle(bool modified)
{
    // Example: with a project open and projectFile "a.prj", a true argument gives "Tervanelo
    // 2022.0 - a.prj * ". With no project open, only the plain text is shown, even when modified.
    std::string title = titleText;
    if (projectIsOpen) {
        title += " - " + projectFile;
        if (modified)
            title += " * ";
    }
    setWindowTitle(QString::fromStdString(title));
    // Only the false path writes the flag, so a true argument never marks the document itself.
    if (!modified)
        document.modified = false;
}

void Tervanelo_MainWindows::setModified(bool b)
{
    // Setting false leaves the title unchanged; the mark disappears only when
    // updateWindowTitle(false) runs. Setting true with no project open changes only the flag.
    document.modified = b;
    if (b && projectIsOpen)
        updateWindowTitle(true);
}

// ---- Help ----

void Tervanelo_MainWindows::on_actionExit_triggered()
{
    logCommand(__func__);
    // The close button's way out, question included: unsaved work is never
    // dropped without asking. Once the window has closed, the application
    // ends its loop with its last window.
    close();
}

// ---- Survey ----

void Tervanelo_MainWindows::on_tomo_stopped()
{
    logCommand(__func__);
    // SurveyCommands was given this flag in createControllers; the slot only sets it.
    stopRequested = true;
}

void Tervanelo_MainWindows::on_actionRefraction_triggered()
{
    logCommand(__func__);
    refractionController->run();
}

// ---- Project ----

bool Tervanelo_MainWindows::on_actionSave_Project_As_triggered()
{
    logCommand(__func__);
    bool saved = false;
    // If saveAs throws, the error box is shown and saved stays false, so callers such as
    // host.saveProjectAs see an unsaved project.
    guarded([&] { saved = projectCommands->saveAs(); });
    return saved;
}

// ---- Trace views ----

void Tervanelo_MainWindows::on_actionZoom_in_traces_triggered()
{
    logCommand(__func__);
    traceDisplay->zoomIn();
}

void Tervanelo_MainWindows::on_actionZoom_out_traces_triggered()
{
    logCommand(__func__);
    traceDisplay->zoomOut();
}

void Tervanelo_MainWindows::on_actionZoomT_in_traces_triggered()
{
    logCommand(__func__);
    traceDisplay->zoomTimeIn();
}

void Tervanelo_MainWindows::on_actionZoomT_out_traces_triggered()
{
    logCommand(__func__);
    traceDisplay->zoomTimeOut();
}

// Logs one line for every mouse move reported by a trace view, then previews shot i.
void Tervanelo_MainWindows::on_mousemoved(int i)
{
    logCommand(__func__);
    traceDisplay->previewShot(i);
}

void Tervanelo_MainWindows::on_pickEdited()
{
    logCommand(__func__);
    // The panel has marked the document modified itself.
    surveyViews->update(SurveyChange::Picks);
}

void Tervanelo_MainWindows::on_showAllPicksCB_stateChanged(int state)
{
    logCommand(__func__);
    // Any state other than Unchecked shows the picks, so a partially checked box counts as shown.
    traceDisplay->showAllPicks(state != 0);
}

void Tervanelo_MainWindows::on_showSimTT_CB_stateChanged(int state)
{
    logCommand(__func__);
    traceDisplay->showSimulatedTimes(state != 0);
}

void Tervanelo_MainWindows::on_showComputedCurvesCB_toggled(bool checked)
{
    logCommand(__func__);
    traceDisplay->showComputedCurves(checked);
}

void Tervanelo_MainWindows::on_showTravelTimeCB_stateChanged(int state)
{
    logCommand(__func__);
    traceDisplay->showTravelTimePlot(state != 0);
}

void Tervanelo_MainWindows::on_actionApply_DaZo_triggered()
{
    logCommand(__func__);
    // Writes its own log line, and the called member writes a second one under its own name before
    // the noise reduction runs.
    on_actionAuto_improve_triggered();
}

void Tervanelo_MainWindows::enable_draw_travel_times()
{
    // A pick added in either trace view opens tab 1 through the action states.
    actionStates->openTab(1);
}

// ---- Section view ----

void Tervanelo_MainWindows::on_actionShow_rays_triggered()
{
    // The log line ends with the action's checked state, for example
    // "Tervanelo_MainWindows::on_actionShow_rays_triggered: true".
    logger->writeLog(std::string("Tervanelo_MainWindows::") + __func__ + ": " +
                         checkedText(ui->actionShow_rays->isChecked()),
                     0);
    // Only guarded, not command, since the line above already logged it.
    guarded([this] { sectionDisplay->showRays(); });
}

void Tervanelo_MainWindows::on_actionSmallGeo_triggered()
{
    // The pressed action tells setMarkerSize which of the three sizes to use; Normal and Large
    // below do the same.
    command(__func__, [this] { sectionDisplay->setMarkerSize(ui->actionSmallGeo); });
}

void Tervanelo_MainWindows::on_actionNormalGeo_triggered()
{
    command(__func__, [this] { sectionDisplay->setMarkerSize(ui->actionNormalGeo); });
}

void Tervanelo_MainWindows::on_actionLargeGeo_triggered()
{
    command(__func__, [this] { sectionDisplay->setMarkerSize(ui->actionLargeGeo); });
}
