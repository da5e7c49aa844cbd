// No work lost: the commands that end or replace a modified survey ask
// first and their Cancel keeps it; Geometry keeps the refraction work unless
// a changed geometry is agreed to, and then takes the results and the
// section's refractor with the assignments; the grid dialog's Cancel
// changes nothing, it proposes one cell size wherever it opens, and a grid
// too large for the memory is refused before anything is built.

#include "surveyharness.h"
#include "windowsurvey.h"

#include "dialogsetgeometry.h"
#include "drawtraces.h"
#include "drawttime.h"
#include "grid.h"
#include "griddialog.h"
#include "refractioncontroller.h"
#include "refractiondatastructure.h"
#include "tervanelo_mainwindows.h"
#include "ui_tervanelo_mainwindows.h"
#include "unaskedprompts.h"
#include "vtkviewer.h"

#include <QDoubleSpinBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace commandtest;
using namespace surveytest;
using windowtest::FreshHome;

namespace
{

// Every question recorded: message boxes answered `answer`, file questions
// cancelled.
class QuestionsSeen : public UnaskedPrompts<AppPrompts>
{
public:
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    std::vector<PromptMessage> boxes;
    QStringList fileQuestions;

    QString openFileName(QWidget*, const QString& title, const QString&, const QString&,
                         QString*) override
    {
        fileQuestions << title;
        return {};
    }
    QStringList openFileNames(QWidget*, const QString& title, const QString&, const QString&,
                              QString*) override
    {
        fileQuestions << title;
        return {};
    }
    QMessageBox::StandardButton message(QWidget*, const PromptMessage& m) override
    {
        boxes.push_back(m);
        return answer;
    }
    QMessageBox::StandardButton replaceFile(QWidget*, const QString& name) override
    {
        ADD_FAILURE() << "unexpected replace question for " << name.toStdString();
        return QMessageBox::Cancel;
    }
};

// ---- Ending or replacing the survey ----

struct EndingCommand {
    const char* name;
    std::function<void(Tervanelo_MainWindows&)> run;
    const char* fileQuestion; // the question that follows; null: the window closes
};

// Each command on an unmodified and on a modified survey: the save question
// comes only for the modified one, and its Cancel keeps the survey, its mark
// and the window. Without changes the replacing commands go on to their file
// question (cancelled here) and the closing ones close the window.
TEST(EndingTheSurvey, AsksOnlyWhenModifiedAndCancelKeepsSurveyAndProgram)
{
    const EndingCommand commands[] = {
        {"Exit", [](Tervanelo_MainWindows& w) { w.ui->actionExit->trigger(); }, nullptr},
        {"close button", [](Tervanelo_MainWindows& w) { w.close(); }, nullptr},
        {"New", [](Tervanelo_MainWindows& w) { w.ui->actionNew->trigger(); }, "Open Seismic Trace"},
        {"Import TravelTimes", [](Tervanelo_MainWindows& w) { w.ui->actionLoad_TT->trigger(); },
         "Open TravelTimeExchange"},
        {"Load Project", [](Tervanelo_MainWindows& w) { w.ui->actionLoad_Project->trigger(); },
         "Open Project"},
    };
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadSurvey(w, twoLayerShots(3));
    QuestionsSeen prompts;
    w.host.prompts = &prompts;
    for (const EndingCommand& c : commands)
        for (const bool modified : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (modified ? ", modified" : ", unmodified"));
            w.show();
            w.setModified(modified);
            prompts.boxes.clear();
            prompts.fileQuestions.clear();
            const Grid* grid = w.document.grid.get();

            c.run(w);
            ASSERT_EQ(prompts.boxes.size(), modified ? 1u : 0u);
            if (modified) {
                const PromptMessage& box = prompts.boxes.front();
                EXPECT_EQ(box.text, "The document has been modified");
                EXPECT_EQ(box.informativeText, "Do you want to save your changes?");
                EXPECT_EQ(box.buttons,
                          QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
                EXPECT_EQ(box.defaultButton, QMessageBox::Save);
            }
            EXPECT_EQ(w.document.traceSets.size(), 3u);
            EXPECT_EQ(w.document.grid.get(), grid);
            EXPECT_EQ(w.document.modified, modified);
            if (c.fileQuestion) {
                EXPECT_EQ(prompts.fileQuestions,
                          modified ? QStringList() : QStringList{c.fileQuestion});
                EXPECT_TRUE(w.isVisible());
            } else {
                EXPECT_TRUE(prompts.fileQuestions.isEmpty());
                EXPECT_EQ(w.isVisible(), modified) << "Cancel keeps the window open";
            }
        }
    w.host.prompts = &w.dialogPrompts;
}

// ---- Geometry and the refraction work ----

// A computed survey whose refraction analysis has run: receiver 3 of the
// first shot assigned to the first refractor, depths and velocities under
// every station, the refractor on show in the section, shot 2 in the trace
// view, no unsaved change.
void refractionOnShow(Tervanelo_MainWindows& w)
{
    computedSurveyOnTheSection(w);
    if (::testing::Test::HasFatalFailure())
        return;
    w.refractionController->runDialog = [](TomoDocument&, refractionDataStructure& data, Logger*) {
        const size_t stations = data.phnt_A.at(0).pos.size();
        data.ttLayer.at(0).layer.at(3) = 2;
        data.refractData.cData.at(0).z.assign(stations, 3.0);
        data.refractData.v2.assign(stations, 1500.0);
        return true;
    };
    w.ui->actionRefraction->trigger();
    ASSERT_TRUE(w.ui->actionShow_refraction->isEnabled());
    w.ui->actionShow_refraction->trigger();
    ASSERT_GT(refractorPixels(w), 100);
    w.currentShot = 2;
    w.traceDisplay->showCurrentShot();
    w.setModified(false);
}

enum class Geometry { Cancelled, Unchanged, Moved };

struct GeometryCase {
    const char* name;
    Geometry geometry;
    QMessageBox::StandardButton answer; // to the reset question; NoButton: none comes
    bool gridDialog;                    // the grid dialog follows
    bool newGrid;                       // and is accepted
    bool reset;                         // the geometry changed and the refraction work went
};

TEST(GeometryCommand, KeepsTheRefractionWorkUnlessAChangeIsAgreedTo)
{
    const GeometryCase cases[] = {
        {"cancelled", Geometry::Cancelled, QMessageBox::NoButton, false, false, false},
        {"unchanged, grid cancelled", Geometry::Unchanged, QMessageBox::NoButton, true, false,
         false},
        {"unchanged, new grid", Geometry::Unchanged, QMessageBox::NoButton, true, true, false},
        {"moved receiver, no", Geometry::Moved, QMessageBox::No, false, false, false},
        {"moved receiver, yes", Geometry::Moved, QMessageBox::Yes, true, false, true},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshHome home;
        auto window = startSurveyWindow(home);
        Tervanelo_MainWindows& w = *window;
        refractionOnShow(w);
        refractionDataStructure* data = w.refractionData;
        ASSERT_NE(data, nullptr);
        const size_t stations = data->phnt_A.at(0).pos.size();
        const Grid* grid = w.document.grid.get();

        std::vector<DialogScript::Step> steps;
        switch (c.geometry) {
        case Geometry::Cancelled:
            steps.push_back({"DialogSetGeometry", nullptr, rejectDialog()});
            break;
        case Geometry::Unchanged:
            steps.push_back(geometryOkStep());
            break;
        case Geometry::Moved:
            steps.push_back({"DialogSetGeometry", nullptr, [](QWidget* d) {
                                 auto* dialog = qobject_cast<DialogSetGeometry*>(d);
                                 dialog->spreads.at(0).at(3).x += 0.5;
                                 dialog->accept();
                             }});
            break;
        }
        if (c.gridDialog)
            steps.push_back(
                c.newGrid ? gridStep(2.0, 8.0, 3)
                          : DialogScript::Step{"gridDialog", "Grid Settings", rejectDialog()});
        QuestionsSeen prompts;
        prompts.answer = c.answer;
        w.host.prompts = &prompts;
        DialogScript script(steps);
        w.ui->actionGeometry->trigger();
        script.expectDone();
        w.host.prompts = &w.dialogPrompts;

        const bool asked = c.answer != QMessageBox::NoButton;
        ASSERT_EQ(prompts.boxes.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(prompts.boxes[0].text,
                      "The layer assignments of the refraction analysis will be reset");
            EXPECT_EQ(prompts.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(prompts.boxes[0].defaultButton, QMessageBox::No);
        }
        EXPECT_EQ(w.document.goephonesStringSet.at(0).at(3).x, c.reset ? 6.5 : 6.0);
        ASSERT_EQ(w.refractionData, data);
        EXPECT_EQ(data->ttLayer.at(0).layer.at(3), c.reset ? 0 : 2) << "assignment";
        EXPECT_EQ(data->refractData.cData.at(0).z.size(), c.reset ? 0u : stations) << "depths";
        EXPECT_EQ(data->refractData.v2.size(), c.reset ? 0u : stations) << "velocities";
        EXPECT_EQ(w.ui->actionShow_refraction->isEnabled(), !c.reset);
        const bool changed = c.reset || c.newGrid;
        EXPECT_EQ(w.document.modified, changed);
        EXPECT_EQ(w.document.grid.get() != grid, c.newGrid);
        EXPECT_EQ(w.currentShot, changed ? 0 : 2) << "the shot on show";
        // Nothing stale on the section: the refractor goes with its data,
        // and stays where they stay.
        if (!c.newGrid) {
            EXPECT_EQ(w.ui->actionShow_refraction->isChecked(), !c.reset);
            if (c.reset)
                EXPECT_EQ(refractorPixels(w), 0);
            else
                EXPECT_GT(refractorPixels(w), 100);
        }
    }
}

// ---- Grid ----

// Cancel in the grid dialog, on an unsaved and a saved project: the mark in
// the title, the shot on show, the grid and its results stay as they were.
TEST(GridCommand, CancelLeavesTheMarkTheShotAndTheResults)
{
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "saved");
        FreshHome home;
        auto window = startSurveyWindow(home);
        Tervanelo_MainWindows& w = *window;
        computeSurvey(w);
        w.ui->tabWidget->setCurrentIndex(0);
        w.on_tabWidget_tabBarClicked(0);
        w.ui->actionNext_file->trigger();
        w.ui->actionNext_file->trigger();
        ASSERT_EQ(w.currentShot, 2);
        w.projectIsOpen = true;
        w.projectFile = home.path() + "/line.tervo";
        w.updateWindowTitle(false);
        w.setModified(modified);
        const QString title = w.windowTitle();
        ASSERT_EQ(title.endsWith(" * "), modified);
        const Grid* grid = w.document.grid.get();
        const std::vector<double> density = w.document.info_density;

        DialogScript script({{"gridDialog", "Grid Settings", rejectDialog()}});
        w.ui->actionGrid->trigger();
        script.expectDone();
        EXPECT_EQ(w.document.modified, modified);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(w.currentShot, 2);
        EXPECT_EQ(w.ui->widget_3->shotIndex, 2);
        EXPECT_EQ(w.ui->travelTimePreview->shotIndex, 2);
        EXPECT_EQ(w.document.grid.get(), grid);
        EXPECT_TRUE(w.document.has_tomographic_info);
        EXPECT_EQ(w.document.info_density, density);
    }
}

// What the grid dialog proposes; the dialog is then cancelled.
struct Proposal {
    double cell = 0.0;
    double depth = 0.0;
};

DialogScript::Step proposalStep(Proposal* seen)
{
    return {"gridDialog", "Grid Settings", [seen](QWidget* d) {
                seen->cell = d->findChild<QDoubleSpinBox*>("celSize_edit")->value();
                seen->depth = d->findChild<QDoubleSpinBox*>("maxProf_edit")->value();
                rejectDialog()(d);
            }};
}

// Without a grid every way into the dialog proposes what New's grid step
// does, a quarter of the 2 m receiver spacing and half the 48 m line; with
// a grid, its cell size and its depth, so that OK after changing only the
// cell size keeps the depth.
TEST(GridDialog, ProposesOneGridWhereverItOpens)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    Proposal proposed;
    DialogScript fromNew({openShotsStep(threeShotFolder(), threeShotFiles()), geometryOkStep(),
                          proposalStep(&proposed)});
    w.ui->actionNew->trigger();
    fromNew.expectDone();
    EXPECT_EQ(proposed.cell, 0.5) << "New";
    EXPECT_EQ(proposed.depth, 24.0) << "New";
    ASSERT_FALSE(w.document.grid);

    const struct {
        double cell;
        double depth;
        double proposedDepth; // rows of the cell side
    } grids[] = {{0.5, 12.0, 12.0}, {1.25, 12.0, 12.5}, {2.0, 6.9, 6.0}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.cell);
        DialogScript build({gridStep(g.cell, g.depth)});
        w.ui->actionGrid->trigger();
        build.expectDone();
        ASSERT_TRUE(w.document.grid);
        proposed = {};
        DialogScript fromGrid({proposalStep(&proposed)});
        w.ui->actionGrid->trigger();
        fromGrid.expectDone();
        EXPECT_EQ(proposed.cell, g.cell) << "Grid";
        EXPECT_DOUBLE_EQ(proposed.depth, g.proposedDepth) << "Grid";
        proposed = {};
        DialogScript fromGeometry({geometryOkStep(), proposalStep(&proposed)});
        w.ui->actionGeometry->trigger();
        fromGeometry.expectDone();
        EXPECT_EQ(proposed.cell, g.cell) << "Geometry";
        EXPECT_DOUBLE_EQ(proposed.depth, g.proposedDepth) << "Geometry";
    }
}

double numberAfter(const QString& text, const QString& before, const QString& after)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(before) + "([0-9.]+)" +
                           QRegularExpression::escape(after))
            .match(text);
    EXPECT_TRUE(m.hasMatch()) << "no \"" << before.toStdString() << "\" in " << text.toStdString();
    return m.captured(1).toDouble();
}

// 0.1 m cells on the 49 m profile of three shots, 24 m deep, 6 nodes per
// side: 490 x 240 cells of 296 directed edges, over 800 MB, against a limit
// of 50 MB. Refused before anything is built, with the estimate and the
// smallest cell size that fits; the dialog stays open and that size builds
// a grid that holds no more than the limit.
TEST(GridDialog, AGridLargerThanTheMemoryIsRefusedBeforeAnythingIsBuilt)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadSurvey(w, twoLayerShots(3));
    const double limit = 50e6;
    w.host.freeMemory = [limit] { return limit; };
    const Grid* before = w.document.grid.get();

    MessageSeen seen;
    bool untouched = false;
    double fitting = 0;
    DialogScript script(
        {gridStep(0.1, 24.0, 6),
         {"QMessageBox", "Not enough memory",
          [&](QWidget* d) {
              untouched =
                  w.document.grid.get() == before &&
                  windowtest::countOccurrences(home.logFile(), "Generating the grid ...") == 0;
              pressButton(QMessageBox::Ok, &seen)(d);
          }},
         {"gridDialog", "Grid Settings", [&](QWidget* d) {
              fitting = numberAfter(seen.text, "The smallest cell size that fits is ", " m.");
              gridSettings(fitting, 24.0, 6)(d);
          }}});
    w.ui->actionGrid->trigger();
    script.expectDone();

    EXPECT_TRUE(untouched) << "nothing built before the refusal";
    EXPECT_TRUE(seen.text.startsWith("A grid of 490 x 240 cells with 6 nodes per cell side "))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("but only 50.0 MB is free.")) << seen.text.toStdString();
    // The estimate: 24 bytes for each of the edges, and a little for the
    // nodes and cells.
    const double edgeBytes = 490.0 * 240.0 * 296.0 * 24.0;
    const double estimate = numberAfter(seen.text, "needs about ", " MB of memory") * 1e6;
    EXPECT_GT(estimate, edgeBytes);
    EXPECT_LT(estimate, edgeBytes * 1.15);

    // The smallest size that fits does, and the hundredth below does not.
    ASSERT_TRUE(w.document.grid);
    EXPECT_EQ(w.document.grid->aLato, fitting);
    EXPECT_LE(double(w.document.grid->graphBytes()), limit);
    const GridDimensions smaller = gridDimensions(49.0, fitting - 0.01, 24.0);
    EXPECT_GT(gridMemoryBytes(uint32_t(smaller.rows), uint32_t(smaller.columns), 6), limit);
}

} // namespace
