// After every command the window shows the survey it holds. Each row runs
// one command over a computed survey opened from its project, with the
// section looked at and the last shot on show; the window is then checked
// against what the row expects, and against a fresh window of the same size
// that opens the survey the command left, saved.

#include "surveyharness.h"

#include "colorpalettewidget.h"
#include "dialogsetgeometry.h"
#include "draw_all_traces_widget.h"
#include "drawtraces.h"
#include "drawttime.h"
#include "grid.h"
#include "imagecompare.h"
#include "refractioncontroller.h"
#include "refractiondatastructure.h"
#include "selectexport.h"
#include "surveyviews.h"
#include "tervanelo_mainwindows.h"
#include "testenv.h"
#include "ui_tervanelo_mainwindows.h"
#include "vtkviewer.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

using namespace commandtest;
using windowtest::FreshHome;

namespace
{

const char* const BaseName = "base.tervo";
const char* const SavedName = "after.tervo";

// The refraction analysis of the base survey: a refractor 3 m down under
// every station, which "Show refraction" draws.
bool refractorUnderEveryStation(TomoDocument&, refractionDataStructure& data, Logger*)
{
    data.refractData.cData.at(0).z.assign(data.phnt_A.at(0).pos.size(), 3.0);
    return true;
}

void saveProjectAs(Tervanelo_MainWindows& w, const std::string& path)
{
    DialogScript script({{"QFileDialog", "Save Project", saveAs(QString::fromStdString(path))}});
    w.ui->actionSave_Project_As->trigger();
    script.expectDone();
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
}

void openProject(Tervanelo_MainWindows& w, const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    DialogScript script(
        {{"QFileDialog", "Open Project", chooseFiles(file.absolutePath(), {file.fileName()})}});
    w.ui->actionLoad_Project->trigger();
    script.expectDone();
    ASSERT_TRUE(w.projectIsOpen);
}

// The three shots at 0, 23 and 46 m picked at their true first breaks,
// inverted once, with refraction depths: built and saved once per program.
const std::string& baseProject()
{
    static const std::string path = [] {
        const std::string dir = testenv::freshDir("after-commands-base");
        FreshHome home;
        auto window = startSurveyWindow(home);
        Tervanelo_MainWindows& w = *window;
        loadShots(w, threeShotFolder(), threeShotFiles(), 2.0, 8.0, 3);
        pickTrueFirstBreaks(w);
        runInversion(w, 1);
        w.refractionController->runDialog = refractorUnderEveryStation;
        w.ui->actionRefraction->trigger();
        saveProjectAs(w, dir + "/" + BaseName);
        return dir + "/" + BaseName;
    }();
    return path;
}

void showTab(Tervanelo_MainWindows& w, int tab)
{
    w.ui->tabWidget->setCurrentIndex(tab);
    w.on_tabWidget_tabBarClicked(tab);
    QCoreApplication::processEvents();
}

// A pixel of a palette: clearly coloured, unlike the background, the black
// axes and texts and the grey rays.
bool coloured(QRgb p)
{
    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
    const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
    return hi - lo > 60;
}

// The section view as it shows itself, without a render of the test's own:
// what the widget paints when its tab comes forward.
QImage sectionImage(Tervanelo_MainWindows& w)
{
    return w.ui->vtk_widget->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

int colouredPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += coloured(image.pixel(x, y));
    return n;
}

// Pixels whose channels differ by more than a rounding of the rasteriser.
int differentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                 std::abs(qBlue(p) - qBlue(q)) > 24;
        }
    return n;
}

// Which pictures the Images, ODT and PDF dialogs offer, by check box.
std::map<QString, bool> offeredPictures(Tervanelo_MainWindows& w)
{
    selectExport dialog(Qt::white);
    w.exportController().offerPictures(dialog);
    std::map<QString, bool> offered;
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->objectName().startsWith("check"))
            offered[box->objectName()] = box->isEnabled();
    return offered;
}

bool holdsComputedTimes(const TomoDocument& doc)
{
    return std::any_of(doc.ttArray.begin(), doc.ttArray.end(), [](const TravelTime& r) {
        return std::any_of(r.ttCalcolati.begin(), r.ttCalcolati.end(),
                           [](double t) { return t > 0.0; });
    });
}

// The trace views on the window's survey: every view on its document, a
// panel per shot, the preview marking the shot on show, the computed curves
// as expected, and their box usable exactly when there are computed times.
void expectTraceViewsOnTheSurvey(Tervanelo_MainWindows& w, bool computedCurves)
{
    Ui::Tervanelo_MainWindows& f = *w.ui;
    const TomoDocument* doc = &w.document;
    EXPECT_EQ(f.widget_3->document, doc);
    EXPECT_EQ(f.widget_2->document, doc);
    EXPECT_EQ(f.travelTimePreview->document, doc);
    if (w.currentShot >= 0) {
        EXPECT_EQ(f.widget_3->shotIndex, w.currentShot);
        EXPECT_EQ(f.travelTimePreview->shotIndex, w.currentShot);
    }
    EXPECT_TRUE(f.travelTimePreview->previewMode);
    ASSERT_EQ(f.showTracesWidget->traceWidgetCount(), w.document.traceSets.size());
    for (unsigned i = 0; i < f.showTracesWidget->traceWidgetCount(); ++i) {
        EXPECT_EQ(f.showTracesWidget->traceWidgetAt(i)->document, doc);
        EXPECT_EQ(f.showTracesWidget->traceWidgetAt(i)->shotIndex, int(i));
    }
    EXPECT_EQ(f.widget_2->showComputedTimes, computedCurves);
    const bool computed = holdsComputedTimes(w.document);
    EXPECT_EQ(f.showComputedCurvesCB->isEnabled(), computed);
    EXPECT_EQ(f.showComputedCurvesCB->isChecked(), computed && computedCurves);
}

// What the row leaves on screen.
struct Expect {
    int tab;             // in front
    bool section;        // a section on show; else no pixel of one, and no picture offered
    int shot;            // on show; -1 none
    bool modified;       // the document's flag and the title's " * "
    bool computedCurves; // the travel-time chart draws the computed times
    bool project = true; // a project file open, which the title names
};

struct Row {
    const char* name;
    std::function<void(Tervanelo_MainWindows&, const std::string& dir)> run;
    Expect expect;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

std::vector<double> cellVelocities(const TomoDocument& doc)
{
    std::vector<double> v;
    for (const GridCell& cell : doc.grid->cells)
        v.push_back(1.0 / cell.slowness);
    return v;
}

// ---- The commands ----

// Shot 0 ten metres further along the line.
DialogScript::Step movedShotStep()
{
    return {"DialogSetGeometry", nullptr, [](QWidget* d) {
                auto* dialog = qobject_cast<DialogSetGeometry*>(d);
                dialog->travelTimes.at(0).shotPos2d.x += 10.0;
                dialog->accept();
            }};
}

// Every station and shot ten metres further along: a line of the same
// length, so the grid dialog proposes the same grid, in another place.
DialogScript::Step movedLineStep()
{
    return {"DialogSetGeometry", nullptr, [](QWidget* d) {
                auto* dialog = qobject_cast<DialogSetGeometry*>(d);
                for (std::vector<Point2D>& spread : dialog->spreads)
                    for (Point2D& p : spread)
                        p.x += 10.0;
                for (TravelTime& shot : dialog->travelTimes)
                    shot.shotPos2d.x += 10.0;
                dialog->accept();
            }};
}

// Return in the grid dialog, as the user takes what it proposes.
DialogScript::Step gridAsProposedStep()
{
    return {"gridDialog", "Grid Settings", [](QWidget* d) {
                QWidget* focus = d->focusWidget();
                QTest::keyClick(focus ? focus : d, Qt::Key_Return);
            }};
}

DialogScript::Step cancelStep(const char* className, const char* title = nullptr)
{
    return {className, title, rejectDialog()};
}

// The question before the refraction work of the old stations goes.
DialogScript::Step resetRefractionStep()
{
    return {"QMessageBox", "Warning", pressButton(QMessageBox::Yes)};
}

void trigger(QAction* action, std::vector<DialogScript::Step> steps)
{
    DialogScript script(std::move(steps));
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    action->trigger();
    script.expectDone();
}

// New with the five shots, then the dialogs that follow.
std::vector<DialogScript::Step> newSteps(std::vector<DialogScript::Step> then)
{
    then.insert(then.begin(), openShotsStep(fiveShotFolder(), fiveShotFiles()));
    return then;
}

// Two good shots of the five and the third cut in the middle, in `dir`:
// New asks whether to build the survey from the two it can read.
std::vector<DialogScript::Step> partOfTheFilesSteps(const std::string& dir)
{
    const QStringList five = fiveShotFiles();
    for (int i : {0, 1})
        std::filesystem::copy_file((fiveShotFolder() + "/" + five[i]).toStdString(),
                                   dir + "/" + five[i].toStdString());
    std::vector<unsigned char> cut =
        testenv::readBytes((fiveShotFolder() + "/" + five[2]).toStdString());
    cut.resize(cut.size() / 2);
    testenv::writeBytes(dir + "/" + five[2].toStdString(), cut);
    return {openShotsStep(QString::fromStdString(dir), five.mid(0, 3)),
            {"QMessageBox", "Error occured", pressButton(QMessageBox::Yes)},
            cancelStep("DialogSetGeometry")};
}

std::vector<DialogScript::Step> importSteps(DialogScript::Step geometry)
{
    return {{"QFileDialog", "Open TravelTimeExchange",
             chooseFiles(fiveShotFolder(), {fiveShotTravelTimes()})},
            std::move(geometry),
            gridStep(2.0, 8.0, 3)};
}

void runRefraction(Tervanelo_MainWindows& w, bool changes)
{
    w.refractionController->runDialog = [changes](TomoDocument&, refractionDataStructure& data,
                                                  Logger*) {
        if (changes)
            data.refractData.cData.at(0).z.assign(data.phnt_A.at(0).pos.size(), 4.0);
        return changes;
    };
    w.ui->actionRefraction->trigger();
}

void handPick(Tervanelo_MainWindows& w)
{
    drawTraces* view = w.ui->widget_3;
    const double before = w.document.ttArray.at(size_t(w.currentShot)).ttMisurati.at(3);
    // Inside the fourth of the 24 trace columns, below the top of the traces.
    const double column = (view->width() - 110.0) / 24.0;
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(55 + 3.5 * column), 200));
    ASSERT_NE(w.document.ttArray.at(size_t(w.currentShot)).ttMisurati.at(3), before);
}

// The grid of the base survey: 2 m cells, 8 m deep, 6 nodes per side.
void expectBaseGrid(const TomoDocument& doc)
{
    ASSERT_TRUE(doc.grid);
    ASSERT_EQ(doc.grid->aLato, 2.0);
    ASSERT_EQ(doc.grid->righe, 4u);
    ASSERT_EQ(doc.grid->nV, 6u);
}

// Palette Options: a new palette "Mine" made current and saved with the
// project; then a stop of it dragged on the bar beside the section.
void moveAStopOnTheBar(Tervanelo_MainWindows& w)
{
    showTab(w, 2);
    trigger(w.ui->actionPalette, {{"PaletteDialog", nullptr,
                                   [](QWidget* d) {
                                       d->findChild<QPushButton*>("create_palette")->click();
                                       pressOk()(d);
                                   }},
                                  {"QInputDialog", "Rename Palette", [](QWidget* d) {
                                       d->findChild<QLineEdit*>()->setText("Mine");
                                       acceptDialog()(d);
                                   }}});
    ASSERT_EQ(w.paletteList.palettes.at(size_t(w.paletteList.curr_palette)).name, "Mine");
    // The dialog's OK is marked on its own: only the drag is left to mark.
    w.ui->actionSave_Project->trigger();
    ASSERT_FALSE(w.document.modified);

    ColorPaletteWidget& bar = *w.paletteWidget;
    ASSERT_TRUE(bar.editable);
    ASSERT_GE(bar.handles.size(), 3u);
    const size_t stop = bar.handles.size() / 2;
    const auto knob = [&bar](size_t i) {
        const SliderHandle* h = bar.handles[i];
        return h->mapTo(&bar, h->knobRect().center());
    };
    const double before = bar.editedPalette.color_gradient.color.at(stop).mval;
    QMouseEvent press(QEvent::MouseButtonPress, knob(stop), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    ASSERT_EQ(bar.selectedHandle, int(stop));
    // Half-way to the next stop.
    QMouseEvent move(QEvent::MouseMove, (knob(stop) + knob(stop + 1)) / 2, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    const double moved = w.paletteList.palettes.at(size_t(w.paletteList.curr_palette))
                             .color_gradient.color.at(stop)
                             .mval;
    EXPECT_GT(moved, before) << "the list holds the moved stop";
}

void setTitle(Tervanelo_MainWindows& w)
{
    trigger(w.ui->actionSet_title, {{"setProjectTitle", nullptr, [](QWidget* d) {
                                         d->findChild<QLineEdit*>("titleEdit")->setText("Linea 2");
                                         pressOk()(d);
                                     }}});
}

// Tabs: 0 traces, 1 travel time curves, 2 section. Shots: the last is 2.
const Row rows[] = {
    {"NewAsRead",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionNew, newSteps({geometryOkStep(), gridStep(2.0, 8.0, 3)}));
     },
     {0, false, 0, false, false, false}},
    {"NewWithTheGeometryEdited",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionNew, newSteps({movedShotStep(), gridStep(2.0, 8.0, 3)}));
     },
     {0, false, 0, true, false, false}},
    {"NewCancelledInTheGeometryDialog",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionNew, newSteps({cancelStep("DialogSetGeometry")}));
     },
     {0, false, 0, false, false, false}},
    {"NewCancelledInTheGridDialog",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionNew,
                 newSteps({geometryOkStep(), cancelStep("gridDialog", "Grid Settings")}));
     },
     {0, false, 0, false, false, false}},
    {"NewFromPartOfItsFilesCancelledInTheGeometryDialog",
     [](Tervanelo_MainWindows& w, const std::string& dir) {
         trigger(w.ui->actionNew, partOfTheFilesSteps(dir));
     },
     {0, false, 0, false, false, false}},
    {"NewCancelledAtItsFileDialog",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionNew, {cancelStep("QFileDialog", "Open Seismic Trace")});
     },
     {0, true, 2, false, false}},
    {"ImportAsRead",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionLoad_TT, importSteps(geometryOkStep()));
     },
     {1, false, -1, false, false, false}},
    {"ImportWithTheGeometryEdited",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionLoad_TT, importSteps(movedShotStep()));
     },
     {1, false, -1, true, false, false}},
    {"LoadProject",
     [](Tervanelo_MainWindows& w, const std::string& dir) { openProject(w, dir + "/" + BaseName); },
     {0, true, 0, false, false}},
    {"LoadProjectThatFails",
     [](Tervanelo_MainWindows& w, const std::string& dir) {
         testenv::writeText(dir + "/broken.tervo", "not a project");
         trigger(w.ui->actionLoad_Project,
                 {{"QFileDialog", "Open Project",
                   chooseFiles(QString::fromStdString(dir), {"broken.tervo"})},
                  {"QMessageBox", "Error", pressButton(QMessageBox::Ok)}});
     },
     {0, true, 2, false, false}},
    {"GeometryUnchanged",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionGeometry,
                 {geometryOkStep(), cancelStep("gridDialog", "Grid Settings")});
     },
     {0, true, 2, false, false}},
    {"GeometryChangedGridOk",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionGeometry,
                 {movedShotStep(), resetRefractionStep(), gridStep(2.0, 8.0, 3)});
     },
     {0, false, 0, true, false}},
    {"GeometryChangedGridCancel",
     [](Tervanelo_MainWindows& w, const std::string&) {
         const Grid* grid = w.document.grid.get();
         const std::vector<double> velocities = cellVelocities(w.document);
         trigger(w.ui->actionGeometry, {movedShotStep(), resetRefractionStep(),
                                        cancelStep("gridDialog", "Grid Settings")});
         // The grid stays, its velocities a starting model.
         EXPECT_EQ(w.document.grid.get(), grid);
         EXPECT_EQ(cellVelocities(w.document), velocities);
     },
     {0, false, 0, true, false}},
    {"GridOk",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionGrid, {gridStep(1.0, 8.0, 3)});
     },
     {0, false, 0, true, false}},
    {"GridCancel",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionGrid, {cancelStep("gridDialog", "Grid Settings")});
     },
     {0, true, 2, false, false}},
    {"GridOkUnchanged",
     [](Tervanelo_MainWindows& w, const std::string&) {
         expectBaseGrid(w.document);
         const Grid* grid = w.document.grid.get();
         const std::vector<double> velocities = cellVelocities(w.document);
         trigger(w.ui->actionGrid, {gridAsProposedStep()});
         // The grid in use, with the inverted model on it.
         EXPECT_EQ(w.document.grid.get(), grid);
         EXPECT_EQ(cellVelocities(w.document), velocities);
     },
     {0, true, 2, false, false}},
    {"GeometryChangedGridCancelThenGridOkAsProposed",
     [](Tervanelo_MainWindows& w, const std::string&) {
         expectBaseGrid(w.document);
         const std::vector<double> inverted = cellVelocities(w.document);
         trigger(w.ui->actionGeometry, {movedLineStep(), resetRefractionStep(),
                                        cancelStep("gridDialog", "Grid Settings")});
         ASSERT_EQ(cellVelocities(w.document), inverted) << "kept as a starting model";
         trigger(w.ui->actionGrid, {gridAsProposedStep()});
         // The same size, over the moved line: its first station, at 10 m,
         // at the grid's x of 1 m, under the starting model of a new grid.
         expectBaseGrid(w.document);
         EXPECT_EQ(w.document.xShift, -9.0);
         EXPECT_NE(cellVelocities(w.document), inverted);
     },
     {0, false, 0, true, false}},
    {"GridOkOnlyTheNodesPerCellSideChanged",
     [](Tervanelo_MainWindows& w, const std::string&) {
         expectBaseGrid(w.document);
         const std::vector<double> inverted = cellVelocities(w.document);
         trigger(w.ui->actionGrid, {gridStep(2.0, 8.0, 7)});
         EXPECT_EQ(w.document.grid->nV, 7u);
         EXPECT_NE(cellVelocities(w.document), inverted);
     },
     {0, false, 0, true, false}},
    {"Model",
     [](Tervanelo_MainWindows& w, const std::string&) {
         trigger(w.ui->actionDefine_model_velocity, {{"select_speed_Dialog", nullptr, pressOk()}});
     },
     {0, false, 2, true, false}},
    {"Inversion",
     [](Tervanelo_MainWindows& w, const std::string&) {
         // The results box comes over the window as it shows the results.
         int tabUnderTheBox = -1;
         trigger(w.ui->actionRun_tomography_inversion,
                 {{"runTomography_Dialog", "Tomography Settings", runSettings(1)},
                  {"QMessageBox", "Inversion results", [&](QWidget* box) {
                       tabUnderTheBox = w.ui->tabWidget->currentIndex();
                       pressButton(QMessageBox::Ok)(box);
                   }}});
         EXPECT_EQ(tabUnderTheBox, 2);
     },
     {2, true, 2, true, true}},
    {"RefractionUnchanged",
     [](Tervanelo_MainWindows& w, const std::string&) { runRefraction(w, false); },
     {0, true, 2, false, false}},
    {"RefractionChanged",
     [](Tervanelo_MainWindows& w, const std::string&) { runRefraction(w, true); },
     {0, true, 2, true, false}},
    {"HandPick",
     [](Tervanelo_MainWindows& w, const std::string&) { handPick(w); },
     {0, true, 2, true, false}},
    {"SetTitle",
     [](Tervanelo_MainWindows& w, const std::string&) { setTitle(w); },
     {0, true, 2, true, false}},
    {"StopMovedOnTheBar",
     [](Tervanelo_MainWindows& w, const std::string&) { moveAStopOnTheBar(w); },
     {2, true, 2, true, false}},
};

// ---- Against a fresh window ----

// What opening a project resets, and a command may have left otherwise:
// the tab in front and shot 0, the plain velocity view with Show rays off,
// contours off, Show refraction unchecked, and the travel-time chart with
// the picks alone. Brought back on the window that ran the command before
// it is compared with a fresh one (the tab by the comparison itself). The
// camera is no part of the survey: both views are fitted to their section
// on show before they are compared.
void resetAsAnOpenDoes(Tervanelo_MainWindows& w)
{
    Ui::Tervanelo_MainWindows& f = *w.ui;
    while (w.currentShot > 0)
        w.on_actionPrev_file_triggered();
    w.sectionDisplay->forgetContours();
    if (sectionCanBeDrawn(w.document)) {
        f.actionShow_rays->setChecked(false);
        w.on_actionShow_rays_triggered();
        w.on_actionShow_Tomographic_Profile_triggered();
    }
    if (f.actionShow_refraction->isChecked()) {
        f.actionShow_refraction->setChecked(false);
        w.on_actionShow_refraction_triggered();
    }
    if (f.showComputedCurvesCB->isChecked())
        f.showComputedCurvesCB->click();
    // The first palette, over the range in force.
    if (w.paletteList.curr_palette != 0) {
        w.paletteList.curr_palette = 0;
        const ColorPalette& first = w.paletteList.palettes.at(0);
        w.buildPaletteBar(first.min_db, first.max_db);
    }
}

// The palettes the project keeps, by name and stops. Their range is set
// again by every open.
void expectSamePalettes(const ColorPaletteList& mine, const ColorPaletteList& theirs)
{
    ASSERT_EQ(mine.palettes.size(), theirs.palettes.size());
    for (size_t i = 0; i < mine.palettes.size(); ++i) {
        const ColorPalette& a = mine.palettes[i];
        const ColorPalette& b = theirs.palettes[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.name, b.name);
        const std::vector<GradientColorPoint>& p = a.color_gradient.color;
        const std::vector<GradientColorPoint>& q = b.color_gradient.color;
        ASSERT_EQ(p.size(), q.size());
        for (size_t k = 0; k < p.size(); ++k) {
            EXPECT_EQ(p[k].mval, q[k].mval) << "stop " << k;
            EXPECT_EQ(p[k].mr, q[k].mr) << "stop " << k;
            EXPECT_EQ(p[k].mg, q[k].mg) << "stop " << k;
            EXPECT_EQ(p[k].mb, q[k].mb) << "stop " << k;
        }
    }
}

std::vector<bool> enabledTabs(Tervanelo_MainWindows& w)
{
    return {w.ui->tabWidget->isTabEnabled(0), w.ui->tabWidget->isTabEnabled(1),
            w.ui->tabWidget->isTabEnabled(2)};
}

void expectSameActions(Tervanelo_MainWindows& w, Tervanelo_MainWindows& fresh, bool checks)
{
    const auto mine = windowtest::walkActions(w);
    const auto theirs = windowtest::walkActions(fresh);
    ASSERT_EQ(mine.size(), theirs.size());
    for (const auto& [name, state] : mine) {
        const windowtest::MenuItemState& other = theirs.at(name);
        EXPECT_EQ(state.enabled, other.enabled) << name.toStdString();
        EXPECT_EQ(state.reachable, other.reachable) << name.toStdString();
        if (checks) {
            EXPECT_EQ(state.checked, other.checked) << name.toStdString();
        }
    }
    Ui::Tervanelo_MainWindows& a = *w.ui;
    Ui::Tervanelo_MainWindows& b = *fresh.ui;
    EXPECT_EQ(a.showComputedCurvesCB->isEnabled(), b.showComputedCurvesCB->isEnabled());
    EXPECT_EQ(a.showSimTT_CB->isEnabled(), b.showSimTT_CB->isEnabled());
    EXPECT_EQ(a.show_filtered_cb->isEnabled(), b.show_filtered_cb->isEnabled());
    if (checks) {
        EXPECT_EQ(a.showComputedCurvesCB->isChecked(), b.showComputedCurvesCB->isChecked());
    }
}

class AfterCommand : public ::testing::TestWithParam<Row>
{
};

TEST_P(AfterCommand, TheWindowShowsWhatAFreshOneShows)
{
    const Row& row = GetParam();
    const Expect& want = row.expect;
    const std::string dir = testenv::freshDir(std::string("after-") + row.name);
    std::filesystem::copy_file(baseProject(), dir + "/" + BaseName);

    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    openProject(w, dir + "/" + BaseName);
    // The section looked at, then the traces of the last shot.
    showTab(w, 2);
    ASSERT_GT(colouredPixels(sectionImage(w)), 1000) << "the base survey's section";
    showTab(w, 0);
    w.ui->actionPrev_file->trigger();
    ASSERT_EQ(w.currentShot, 2);
    ASSERT_FALSE(w.document.modified);

    row.run(w, dir);
    if (HasFatalFailure())
        return;
    QCoreApplication::processEvents();

    // ---- What the row expects ----
    EXPECT_EQ(w.ui->tabWidget->currentIndex(), want.tab);
    EXPECT_EQ(sectionCanBeDrawn(w.document), want.section);
    const int sectionShown = colouredPixels(sectionImage(w));
    if (want.section) {
        EXPECT_GT(sectionShown, 1000);
    } else {
        EXPECT_EQ(sectionShown, 0) << "nothing of a section the survey does not hold";
    }
    EXPECT_EQ(w.ui->tabWidget->isTabEnabled(2), want.section);
    if (!want.section) {
        // No result of an inversion is left to draw or export.
        EXPECT_FALSE(holdsComputedTimes(w.document));
        EXPECT_TRUE(w.document.rayPaths.empty());
        EXPECT_EQ(w.document.RMSE_tomography, -1.0);
    }
    EXPECT_EQ(w.currentShot, want.shot);
    expectTraceViewsOnTheSurvey(w, want.computedCurves);
    EXPECT_EQ(w.document.modified, want.modified);
    // The project file while the survey is the project's, with the mark.
    QString title = "Tervanelo 2022.0";
    if (w.projectIsOpen)
        title += " - " + QString::fromStdString(w.projectFile) + (want.modified ? " * " : "");
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(w.projectIsOpen, want.project);
    const std::map<QString, bool> offered = offeredPictures(w);
    for (const char* picture : {"checkProf", "checkProfGradient", "checkProfLaplacian",
                                "checkProfRays", "checkProfIsolines"}) {
        if (!want.section) {
            EXPECT_FALSE(offered.at(picture)) << picture;
        }
    }
    if (want.section) {
        EXPECT_TRUE(offered.at("checkProf"));
    }

    // ---- The same survey, saved and opened in a fresh window ----
    const std::string saved = w.projectIsOpen ? w.projectFile : dir + "/" + SavedName;
    if (w.projectIsOpen)
        w.ui->actionSave_Project->trigger();
    else
        saveProjectAs(w, saved);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(w.document.modified) << "saved";
    EXPECT_FALSE(w.windowTitle().endsWith(" * "));

    FreshHome freshHome;
    auto freshWindow = startSurveyWindow(freshHome);
    Tervanelo_MainWindows& fresh = *freshWindow;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    openProject(fresh, saved);
    if (HasFatalFailure())
        return;

    // As the command left it: the same commands usable, on the row's tab.
    EXPECT_EQ(enabledTabs(w), enabledTabs(fresh));
    showTab(fresh, w.ui->tabWidget->currentIndex());
    {
        SCOPED_TRACE("as the command left it");
        expectSameActions(w, fresh, false);
    }
    EXPECT_EQ(offered, offeredPictures(fresh));
    {
        SCOPED_TRACE("palettes");
        expectSamePalettes(w.paletteList, fresh.paletteList);
    }

    // Then with what an open resets, tab by tab.
    resetAsAnOpenDoes(w);
    for (int tab = 0; tab < 3; ++tab) {
        if (!fresh.ui->tabWidget->isTabEnabled(tab))
            continue;
        SCOPED_TRACE("tab " + std::to_string(tab));
        showTab(w, tab);
        showTab(fresh, tab);
        ASSERT_EQ(w.ui->tabWidget->currentIndex(), tab);
        expectSameActions(w, fresh, true);
        EXPECT_EQ(w.windowTitle(), fresh.windowTitle());
        EXPECT_EQ(w.document.modified, fresh.document.modified);
        EXPECT_EQ(w.currentShot, fresh.currentShot);
        if (tab == 2) {
            w.on_actionReset_View_triggered();
            fresh.on_actionReset_View_triggered();
            const QImage mine = sectionImage(w);
            const QImage theirs = sectionImage(fresh);
            EXPECT_GT(colouredPixels(theirs), 1000);
            // Both drawn by the same rasteriser at the same size: at most a
            // few antialiased edge pixels apart.
            const int apart = differentPixels(mine, theirs);
            EXPECT_LE(apart, mine.width() * mine.height() / 500);
            if (apart > mine.width() * mine.height() / 500) {
                const QString name = QString("after-%1-").arg(row.name);
                mine.save(imagecompare::outputPath(name + "command.png"));
                theirs.save(imagecompare::outputPath(name + "fresh.png"));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, AfterCommand, ::testing::ValuesIn(rows),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
