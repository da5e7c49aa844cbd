// The survey commands driven through the window as a user would: New and
// Import TravelTimes with their failures, Next and Previous, Geometry and
// Grid, the starting velocity model, the modified flag with the question
// before a survey is replaced, the history folder and the travel-time export.

#include "surveyharness.h"

#include "dialogsetgeometry.h"
#include "draw_all_traces_widget.h"
#include "drawtraces.h"
#include "dropdowntoolbutton.h"
#include "grid.h"
#include "refractiondatastructure.h"
#include "tervanelo_mainwindows.h"
#include "testenv.h"
#include "toolprocess.h"
#include "traveltimeexport.h"
#include "ui_tervanelo_mainwindows.h"
#include "unaskedprompts.h"
#include "vtkviewer.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>
#include <QXmlStreamReader>

#include <vtkRenderWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

using namespace commandtest;
using windowtest::FreshHome;

namespace
{

// Copies each cell's slowness in the grid's cell order, so two models can be compared element by
// element, as the depth-zero and round-trip tests do before and after a command.
std::vector<double> slownessOf(const Grid& grid)
{
    std::vector<double> s;
    for (const GridCell& cell : grid.cells)
        s.push_back(cell.slowness);
    return s;
}

// Every receiver and shot inside the grid's columns.
void expectPositionsInsideTheGrid(const TomoDocument& doc)
{
    // A fatal failure here only leaves this helper; the caller goes on. The right edge is columns
    // times cell side: 48 columns of 1 m give 48 m, and 10 of 5 m give 50 m.
    ASSERT_TRUE(doc.grid);
    const double right = doc.grid->col * doc.grid->aLato;
    // Positions are stored relative to the survey, so xShift is added to put each one in the
    // grid's frame before it is compared with the right edge.
    for (const auto& spread : doc.goephonesStringSet)
        for (const Point2D& p : spread)
            EXPECT_LE(p.x + doc.xShift, right) << "receiver at " << p.x;
    // Shots are checked against the same right edge as the receivers, through each travel-time
    // record's shot position.
    for (const TravelTime& t : doc.ttArray)
        EXPECT_LE(t.shotPos2d.x + doc.xShift, right) << "shot at " << t.shotPos2d.x;
}

// The defaults, 2 m cells and 12 m depth, are what most tests want. The ASSERT below only stops
// this helper, so callers that must not go on after a short load check the set count again.
void loadThree(Tervanelo_MainWindows& w, double cell = 2.0, double depth = 12.0)
{
    // Runs the New command through the scripted dialogs: file dialog, geometry and grid, with the
    // given cell size and depth.
    loadShots(w, threeShotFolder(), threeShotFiles(), cell, depth);
    ASSERT_EQ(w.document.traceSets.size(), 3u);
}

// The three shots picked at their true first breaks and inverted once.
std::unique_ptr<Tervanelo_MainWindows> invertedThree(const FreshHome& home)
{
    // Picks come before the single inversion run, so the window handed back holds a computed model
    // and its section, and has results for the grid and failure tests to drop or keep.
    auto window = startSurveyWindow(home);
    loadThree(*window);
    pickTrueFirstBreaks(*window);
    runInversion(*window, 1);
    return window;
}

// New with the three shots and the grid dialog cancelled.
void loadThreeWithoutGrid(Tervanelo_MainWindows& w)
{
    // The steps must come in this order: the seismic file dialog, the geometry dialog accepted,
    // then the grid dialog rejected. The result is a survey with traces and picks but no grid.
    DialogScript cancelled({openShotsStep(threeShotFolder(), threeShotFiles()),
                            geometryOkStep(),
                            {"gridDialog", "Grid Settings", rejectDialog()}});
    // New asks nothing about saving here, because callers run this on a window whose survey is
    // unmodified.
    w.ui->actionNew->trigger();
    // Fails if any scripted step was not reached, so a dialog that never opened is reported too.
    cancelled.expectDone();
}

// ---- New ----

TEST(NewCommand, ThreeShotsGeometryAndGrid)
{
    // Each test gets its own home, so history files and logs from one test never reach the next.
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;

    // The grid dialog proposes a quarter of the 2 m spacing and half the 48 m
    // profile as depth; only the cell size is changed.
    double proposedCell = 0, proposedDepth = 0;
    // The grid step reads the proposed values before it overwrites them. Only the cell size
    // changes to 1.0, and the proposed depth is sent back as it was.
    DialogScript script({openShotsStep(threeShotFolder(), threeShotFiles()),
                         geometryOkStep(),
                         {"gridDialog", "Grid Settings", [&](QWidget* d) {
                              proposedCell = d->findChild<QDoubleSpinBox*>("celSize_edit")->value();
                              proposedDepth =
                                  d->findChild<QDoubleSpinBox*>("maxProf_edit")->value();
                              gridSettings(1.0, proposedDepth, 6)(d);
                          }}});
    w.ui->actionNew->trigger();
    script.expectDone();

    // A quarter of the 2 m receiver spacing: 2 / 4 = 0.5.
    EXPECT_EQ(proposedCell, 0.5);
    // Half of the 48 m profile: 48 / 2 = 24.
    EXPECT_EQ(proposedDepth, 24.0);
    EXPECT_EQ(w.document.traceSets.size(), 3u);
    EXPECT_EQ(w.document.ttArray.size(), 3u);
    EXPECT_EQ(panelCount(w), 3);
    ASSERT_TRUE(w.document.grid);
    // 48 m of profile in 1 m cells gives 48 columns, and 24 m of depth in 1 m cells gives 24 rows.
    EXPECT_EQ(w.document.grid->col, 48u);
    EXPECT_EQ(w.document.grid->righe, 24u);
    expectPositionsInsideTheGrid(w.document);
    // No project file has been saved yet, so the title carries no path and no mark.
    EXPECT_EQ(w.windowTitle(), "Tervanelo 2022.0");
    EXPECT_FALSE(w.document.modified) << "a fresh survey counts as saved";
    ASSERT_NE(w.refractionData, nullptr);
    EXPECT_EQ(w.refractionData->ttLayer.size(), 3u);
    // The 3D view must point at the same refraction object as the window, not at a copy or at the
    // one from an earlier survey.
    EXPECT_EQ(w.ui->vtk_widget->refractionData, w.refractionData);
    EXPECT_EQ(w.currentShot, 0);
    EXPECT_TRUE(w.ui->actionSave_Project_As->isEnabled());
    EXPECT_TRUE(w.ui->actionAutoPick->isEnabled());
    // There is no inversion result and no filtered data yet, so the palette command and the
    // filtered box both start off.
    EXPECT_FALSE(w.ui->actionPalette->isEnabled());
    EXPECT_FALSE(w.ui->show_filtered_cb->isEnabled());

    // A second New over a survey with a grid replaces everything (and runs
    // clean under the address sanitizer).
    loadShots(w, threeShotFolder(), {"b.sg2"}, 2.0, 12.0);
    EXPECT_EQ(w.document.traceSets.size(), 1u);
    EXPECT_EQ(panelCount(w), 1);
    EXPECT_NE(w.refractionData, nullptr);
    EXPECT_EQ(w.refractionData->ttLayer.size(), 1u);
}

TEST(NewCommand, CancelledFileDialogKeepsTheSurvey)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadThree(w);
    // Marking the survey modified makes New ask its save question first. The script answers it
    // Discard, then cancels the file dialog.
    w.document.modified = true;
    // Pointers are kept to compare by identity later: an equal address shows that nothing was
    // rebuilt, not merely that equal content came back.
    const Grid* grid = w.document.grid.get();
    refractionDataStructure* refraction = w.refractionData;

    DialogScript script({{"QMessageBox", nullptr, pressButton(QMessageBox::Discard)},
                         {"QFileDialog", "Open Seismic Trace", rejectDialog()}});
    w.ui->actionNew->trigger();
    script.expectDone();
    EXPECT_EQ(w.document.traceSets.size(), 3u);
    EXPECT_EQ(w.document.grid.get(), grid);
    EXPECT_EQ(w.refractionData, refraction);
    EXPECT_EQ(w.ui->vtk_widget->refractionData, refraction);
    EXPECT_EQ(panelCount(w), 3);
    // The mark stays, because the survey was never replaced.
    EXPECT_TRUE(w.document.modified);
}

TEST(NewCommand, ZoomStepsCarryOverToTheNextSurvey)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadThree(w);
    ASSERT_TRUE(w.zoomTimeInAction->isEnabled());
    // Two time zoom-ins and one horizontal zoom-in are done before the second New. The values
    // checked later show a step of 1.25: 1.25 × 1.25 = 1.5625.
    w.zoomTimeInAction->trigger();
    w.zoomTimeInAction->trigger();
    w.zoomInAction->trigger();

    // The second survey has two shots, so the check below covers each of its freshly built panels.
    loadShots(w, threeShotFolder(), {"a.sg2", "b.sg2"}, 2.0, 12.0);
    EXPECT_DOUBLE_EQ(w.timeZoom, 1.5625);
    EXPECT_DOUBLE_EQ(w.horizontalZoom, 1.25);
    EXPECT_EQ(w.timeZoomSteps, 2);
    // Both zoom-out actions are on, because the zoom carried over is above the starting size.
    EXPECT_TRUE(w.zoomTimeOutAction->isEnabled());
    EXPECT_TRUE(w.zoomOutAction->isEnabled());
    EXPECT_DOUBLE_EQ(w.ui->widget_3->timeZoom, 1.5625);
    ASSERT_EQ(panelCount(w), 2);
    for (unsigned i = 0; i < 2; ++i) {
        // Each new panel takes both zooms, the time zoom and the amplitude zoom, from the window.
        EXPECT_DOUBLE_EQ(w.ui->showTracesWidget->traceWidgetAt(i)->timeZoom, 1.5625);
        EXPECT_DOUBLE_EQ(w.ui->showTracesWidget->traceWidgetAt(i)->amplitudeZoom, 1.25);
    }
}

// ---- Failures of New and Import ----

struct FailureCase {
    // The row name goes to SCOPED_TRACE, so a failing row is named in the output.
    const char* name;
    bool import;             // Import TravelTimes, else New
    QStringList files;       // empty: the file dialog is cancelled
    const char* boxTitle;    // null: no box
    const char* boxText;     // import: "%1" stands for the chosen path; New: the reason
    const char* informative; // import: the reason; New: the file the reason follows
    size_t sets;             // 0: the survey stays as it was; else New goes on with them
};

// The survey each row starts from: the three shots inverted, with their
// section on show, loaded by New or, with projectOpen, opened from a saved
// project that no failure may touch; then modified, so that each command
// asks first and is answered Discard.
struct Before {
    // The grid, section and refraction pointers are compared by address only, to prove that the
    // same objects survive a failure.
    const Grid* grid;
    // Held as an untyped pointer, because it is only compared, never used.
    const void* section;
    refractionDataStructure* refraction;
    QString title;
    // The rendered picture of the section, compared pixel for pixel after the failure.
    QImage view;
};

// Renders first, so the framebuffer grabbed here shows the section as it stands now and not an
// older frame.
Before survey(Tervanelo_MainWindows& w)
{
    w.ui->vtk_widget->renderWindow()->Render();
    return {w.document.grid.get(), w.ui->vtk_widget->structuredGrid.Get(), w.refractionData,
            w.windowTitle(), w.ui->vtk_widget->grabFramebuffer()};
}

// With projectOpen false, each row starts from a survey loaded by New. With it true, the survey is
// saved once as a project and reopened before each row that needs it.
void loadFailureTable(bool projectOpen)
{
    FreshHome home;
    // One folder holds every file the rows choose.
    const std::string dir = testenv::freshDir("failures");
    // Every row picks its files from this one folder, so the file dialog lists the same directory
    // each time.
    std::filesystem::copy_file(fixturePath("three/a.sg2"), dir + "/a.sg2");
    std::filesystem::copy_file(testenv::fixture("project/s2_bad_interval.sg2"),
                               dir + "/bad_interval.sg2");
    testenv::writeText(dir + "/b.txt", "not a seismic file\n");
    testenv::writeText(dir + "/broken.sg2", "SEG2? no: just text that lacks the block identifier");
    const std::string otte = testenv::readText(testenv::fixture("seismic/two_layer.otte"));
    // The first four characters are swapped for "otte2", so the first line no longer reads as the
    // reader expects while the rest of the file stays valid.
    testenv::writeText(dir + "/bad.otte", "otte2" + otte.substr(4));
    std::string badTimes = otte;
    badTimes.replace(badTimes.rfind('\n', badTimes.size() - 2) + 1, std::string::npos, "12.5;x;\n");
    testenv::writeText(dir + "/t.otte", badTimes);
    // Valid content under a suffix the import does not accept, so only the suffix check can refuse
    // it.
    testenv::writeText(dir + "/t.abc", otte);
    // Reading these fails with an I/O error, for root as well.
    for (const char* name : {"unreadable.sg2", "unreadable.otte"})
        std::filesystem::create_symlink("/proc/self/mem", dir + "/" + name);

    // The main text every refused New shows, whatever the reason.
    const char* const loadError = "Error while loading one or more traces.";
    // For New rows, boxText holds the reader's reason and informative holds the file name. For
    // import rows, boxText is the main text with a path placeholder and informative holds the
    // reason. The two checks after the script read them that way.
    const FailureCase cases[] = {
        // Asked, the user goes on with the shots that were read. First: once
        // the dialog has listed this folder, as it has after any other row,
        // it drops a typed name its filter hides.
        {"unsupported file after a good one",
         false,
         {"a.sg2", "b.txt"},
         "Error occured",
         "Unsupported file format.",
         "b.txt",
         1},
        {"a file that is not SEG2",
         false,
         {"broken.sg2"},
         "Error occured",
         "not a SEG2 file: it does not begin with the SEG2 identifier",
         "broken.sg2",
         0},
        {"a shot file that cannot be read",
         false,
         {"unreadable.sg2"},
         "Error occured",
         "it cannot be read: Input/output error",
         "unreadable.sg2",
         0},
        {"a trace without sample interval",
         false,
         {"bad_interval.sg2"},
         "Error occured",
         "trace 2 has no usable sample interval",
         "bad_interval.sg2",
         0},
        {"import cancelled", true, {}, nullptr, nullptr, nullptr, 0},
        {"import: wrong first line",
         true,
         {"bad.otte"},
         "Error",
         "%1 is not a valid TT file.",
         "not an OTTE file",
         0},
        {"import: a file that cannot be read",
         true,
         {"unreadable.otte"},
         "Error",
         "%1 is not a valid TT file.",
         "unreadable.otte: it cannot be read: Input/output error",
         0},
        {"import: a time that is no number",
         true,
         {"t.otte"},
         "Error",
         "%1 is not a valid TT file.",
         "line 23: not a number: x",
         0},
        {"import: a suffix no reader knows",
         true,
         {"t.abc"},
         "Error",
         "%1 is not a valid TT file.",
         "does not end in .otte",
         0},
    };

    // One window serves every row, so each row also shows that the earlier rows left it in a
    // usable state.
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    const QString projectDir = QString::fromStdString(testenv::freshDir("project"));
    const std::string project = projectDir.toStdString() + "/survey.tervo";
    std::string projectBytes;
    // The first call finds projectBytes empty, so it always builds the survey by New, even with
    // projectOpen. Only later calls reopen the saved project.
    auto prepare = [&] {
        if (projectOpen && !projectBytes.empty()) {
            // Clearing the mark first means Load Project asks no save question, so the script
            // needs only the file dialog.
            w.setModified(false);
            DialogScript open(
                {{"QFileDialog", nullptr, chooseFiles(projectDir, {"survey.tervo"})}});
            w.ui->actionLoad_Project->trigger();
            open.expectDone();
            ASSERT_TRUE(w.projectIsOpen);
            // The project opens on its traces: the section comes in front
            // here, and is laid out before its picture is taken.
            w.ui->tabWidget->setCurrentIndex(2);
            w.on_tabWidget_tabBarClicked(2);
            // Lets pending layout and paint events run before survey() takes its picture.
            QCoreApplication::processEvents();
        } else {
            w.setModified(false);
            loadThree(w);
            pickTrueFirstBreaks(w);
            runInversion(w, 1);
        }
        ASSERT_EQ(w.document.traceSets.size(), 3u);
        ASSERT_NE(w.ui->vtk_widget->structuredGrid, nullptr) << "a section on show";
    };
    // Builds the starting survey once. With projectOpen, this is the survey that gets saved as the
    // project.
    prepare();
    if (projectOpen) {
        DialogScript save(
            {{"QFileDialog", "Save Project", saveAs(QString::fromStdString(project))}});
        w.ui->actionSave_Project_As->trigger();
        save.expectDone();
        // The saved bytes are compared after every row, to show that no failure writes to the
        // project file.
        projectBytes = testenv::readText(project);
        ASSERT_FALSE(projectBytes.empty());
    }
    // Starts true with a project, so the first row reopens the project and starts with
    // projectIsOpen set, like every later row.
    bool replaced = projectOpen; // the saved project is to be opened first
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (replaced)
            prepare();
        // Marked modified so that each command first asks about saving. That is always the first
        // scripted step, answered Discard.
        w.setModified(true);
        const Before before = survey(w);
        MessageSeen seen;
        std::vector<DialogScript::Step> steps = {
            {"QMessageBox", nullptr, pressButton(QMessageBox::Discard)}};
        // New and Import open file dialogs with different titles, and the script matches dialogs
        // by title.
        const char* dialogTitle = c.import ? "Open TravelTimeExchange" : "Open Seismic Trace";
        if (c.files.isEmpty())
            steps.push_back({"QFileDialog", dialogTitle, rejectDialog()});
        else
            steps.push_back({"QFileDialog", dialogTitle, [&](QWidget* d) {
                                 // "All Files" lets the import pick any suffix.
                                 if (c.import)
                                     qobject_cast<QFileDialog*>(d)->selectNameFilter(
                                         "All Files (*)");
                                 chooseFiles(QString::fromStdString(dir), c.files)(d);
                             }});
        if (c.boxTitle) {
            // A New that read some shots asks whether to go on and is answered Yes. Every other
            // box only has Ok.
            const auto button = !c.import && c.sets > 0 ? QMessageBox::Yes : QMessageBox::Ok;
            steps.push_back({"QMessageBox", c.boxTitle, pressButton(button, &seen)});
        }
        // The shots read before the failure go on to the geometry and the grid.
        if (c.sets > 0) {
            steps.push_back(geometryOkStep());
            steps.push_back({"gridDialog", "Grid Settings", rejectDialog()});
        }
        DialogScript script(steps);
        (c.import ? w.ui->actionLoad_TT : w.ui->actionNew)->trigger();
        script.expectDone();

        // For import rows, the main text holds the full path of the chosen file in place of %1.
        if (c.boxTitle && c.import) {
            const QString path = QString::fromStdString(dir) + "/" + c.files.value(0);
            EXPECT_EQ(seen.text, QString(c.boxText).arg(path));
            // A refused import gives the reason.
            EXPECT_TRUE(seen.informative.contains(c.informative)) << seen.informative.toStdString();
        } else if (c.boxTitle) {
            // A refused load names the file with the reason.
            EXPECT_EQ(seen.text, loadError);
            // For New rows, the informative text lists each refused file as "<path>: <reason>"
            // under the heading.
            const QString path = QString::fromStdString(dir) + "/" + c.informative;
            EXPECT_TRUE(seen.informative.contains("These files cannot be read:\n" + path + ": " +
                                                  c.boxText))
                << seen.informative.toStdString();
        }
        // Checked on every row, including those that go on and replace the survey.
        if (projectOpen) {
            EXPECT_EQ(testenv::readText(project), projectBytes)
                << "the project on disk stays as saved";
        }
        // A row that built a new survey makes the next row rebuild the starting survey through
        // prepare().
        replaced = c.sets > 0;
        if (replaced) {
            EXPECT_EQ(w.document.traceSets.size(), c.sets);
            EXPECT_EQ(panelCount(w), int(c.sets));
            // Replacing the survey by New closes the project that was open.
            EXPECT_FALSE(w.projectIsOpen);
            continue;
        }
        // Nothing of the survey has changed, not even a pixel of its section.
        EXPECT_EQ(w.document.traceSets.size(), 3u);
        EXPECT_EQ(panelCount(w), 3);
        EXPECT_EQ(w.document.grid.get(), before.grid);
        EXPECT_EQ(w.ui->vtk_widget->structuredGrid.Get(), before.section);
        EXPECT_EQ(w.refractionData, before.refraction);
        EXPECT_EQ(w.ui->vtk_widget->refractionData, before.refraction);
        EXPECT_TRUE(w.document.modified);
        EXPECT_EQ(w.windowTitle(), before.title);
        // A refused command leaves a project open if one was open, and leaves none open if there
        // was none.
        EXPECT_EQ(w.projectIsOpen, projectOpen);
        EXPECT_TRUE(w.document.has_tomographic_info);
        EXPECT_TRUE(w.ui->actionSave_Project->isEnabled());
        // Takes a new picture and compares it with the one taken before the command.
        EXPECT_EQ(survey(w).view, before.view);
    }
}

TEST(LoadFailures, AfterDiscardTheSurveyStaysAsItWas)
{
    loadFailureTable(false);
}

TEST(LoadFailures, WithAProjectOpenTheProjectIsLeftAlone)
{
    loadFailureTable(true);
}

// New's questions: the save question answered Discard, the given shot files
// chosen, and each other box kept and answered as the row says.
class NewPrompts : public UnaskedPrompts<AppPrompts>
{
public:
    // The full paths handed back as if the user had chosen them.
    QStringList files;
    // Returned for every box except the save question.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Every box other than the save question, in the order it came.
    std::vector<PromptMessage> boxes;
    std::function<void()> onBox; // runs when a box comes, before it is answered

    // Stands in for the seismic file dialog: nothing is shown, and the chosen list is returned as
    // it stands.
    QStringList openFileNames(QWidget*, const QString& title, const QString&, const QString&,
                              QString*) override
    {
        EXPECT_EQ(title, "Open Seismic Trace");
        return files;
    }
    // The save question is told apart by its text and answered Discard without being recorded.
    // Every other box is kept, and then onBox runs, before the row's answer is returned.
    QMessageBox::StandardButton message(QWidget*, const PromptMessage& m) override
    {
        if (m.text == "The document has been modified")
            return QMessageBox::Discard;
        boxes.push_back(m);
        if (onBox)
            onBox();
        return answer;
    }
    // No path in these tests should ask to replace a file, so any such question fails the test.
    QMessageBox::StandardButton replaceFile(QWidget*, const QString& name) override
    {
        ADD_FAILURE() << "unexpected replace question for " << name.toStdString();
        return QMessageBox::Cancel;
    }
};

// New with [good, cut in the middle, good] over a modified survey: every file
// is read before the survey is touched, and one box names the broken file
// with its reader's reason and asks. Cancel keeps the survey, its views, its
// title and its mark; going on builds the survey of the two good files.
TEST(NewCommand, AnUnreadableFileAmongGoodOnesAsksBeforeGoingOn)
{
    FreshHome home;
    // Only a.sg2 and c.sg2 are copied whole. b.sg2 is written below at half its length.
    const std::string dir = testenv::freshDir("cut-in-the-middle");
    for (const char* name : {"a.sg2", "c.sg2"})
        std::filesystem::copy_file(fixturePath(std::string("three/") + name), dir + "/" + name);
    std::vector<unsigned char> cut = testenv::readBytes(fixturePath("three/b.sg2"));
    // Halving the file cuts it inside its traces, and the reader reports this as the file ending
    // before trace 13.
    cut.resize(cut.size() / 2);
    testenv::writeBytes(dir + "/b.sg2", cut);
    const QString folder = QString::fromStdString(dir);
    NewPrompts prompts;
    prompts.files = QStringList{folder + "/a.sg2", folder + "/b.sg2", folder + "/c.sg2"};

    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadThree(w);
    // From here on, every file dialog and message box of the window goes to this object instead of
    // real dialogs.
    w.host.prompts = &prompts;
    const struct {
        const char* name;
        QMessageBox::StandardButton answer;
    } rows[] = {{"cancel", QMessageBox::Cancel}, {"go on", QMessageBox::Yes}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        w.setModified(true);
        const Before before = survey(w);
        prompts.answer = row.answer;
        prompts.boxes.clear();
        // Only going on opens the geometry and grid dialogs. For Cancel the script is empty, so
        // any dialog at all would be unexpected.
        const bool goOn = row.answer == QMessageBox::Yes;
        std::vector<DialogScript::Step> steps;
        if (goOn)
            steps = {geometryOkStep(), gridStep(2.0, 12.0)};
        DialogScript script(steps);
        w.ui->actionNew->trigger();
        script.expectDone();

        ASSERT_EQ(prompts.boxes.size(), 1u);
        const PromptMessage& box = prompts.boxes.front();
        EXPECT_EQ(box.title, "Error occured");
        EXPECT_EQ(box.text, "Error while loading one or more traces.");
        // "2 of 3" counts the files that were read against the files chosen.
        EXPECT_EQ(box.informativeText, "These files cannot be read:\n" + folder +
                                           "/b.sg2: the file ends before trace 13\n\n"
                                           "Build the survey from the files that could be read "
                                           "(2 of 3)?");
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::Cancel);
        // Cancel is the default button, so pressing Enter keeps the old survey.
        EXPECT_EQ(box.defaultButton, QMessageBox::Cancel);

        if (!goOn) {
            EXPECT_EQ(w.document.traceSets.size(), 3u);
            EXPECT_EQ(panelCount(w), 3);
            EXPECT_EQ(w.document.grid.get(), before.grid);
            EXPECT_EQ(w.refractionData, before.refraction);
            EXPECT_EQ(w.ui->vtk_widget->refractionData, before.refraction);
            EXPECT_TRUE(w.document.modified);
            EXPECT_EQ(w.windowTitle(), before.title);
            EXPECT_EQ(survey(w).view, before.view);
            continue;
        }
        ASSERT_EQ(w.document.traceSets.size(), 2u);
        // The survey keeps the readable files in their chosen order, with the broken file left
        // out.
        EXPECT_EQ(w.document.traceSets[0].fileName, dir + "/a.sg2");
        EXPECT_EQ(w.document.traceSets[1].fileName, dir + "/c.sg2");
        EXPECT_EQ(w.document.ttArray.size(), 2u);
        EXPECT_EQ(panelCount(w), 2);
        EXPECT_NE(w.document.grid.get(), nullptr);
        // A survey built by going on counts as fresh, like any New.
        EXPECT_FALSE(w.document.modified);
    }
    // Puts the window's own prompts back, so later commands stop calling this object.
    w.host.prompts = &w.dialogPrompts;
}

// A file cut inside its last trace is read with what is there, and a file
// of two source positions is read as one shot; one box says both, naming
// each file, once the survey is built. When another file cannot be read, the
// box that asks before going on says them instead.
TEST(NewCommand, ReaderWarningsAreSaidOnceTheSurveyIsBuilt)
{
    FreshHome home;
    const std::string dir = testenv::freshDir("cut-short");
    std::filesystem::copy_file(fixturePath("three/a.sg2"), dir + "/a.sg2");
    std::vector<unsigned char> bytes = testenv::readBytes(fixturePath("three/b.sg2"));
    const std::vector<unsigned char> whole = bytes;
    // Ten bytes fewer cut into the last trace. The reader then reports trace 24 with 253 of its
    // 256 samples.
    bytes.resize(whole.size() - 10);
    testenv::writeBytes(dir + "/b.sg2", bytes);
    bytes.resize(whole.size() / 2);
    // Half the length cuts the file inside its traces, which the reader refuses outright.
    testenv::writeBytes(dir + "/broken.sg2", bytes);
    // The first trace of c moved from 46 m to 47 m.
    bytes = testenv::readBytes(fixturePath("three/c.sg2"));
    // Both strings have the same length, so the edit moves one source position without shifting
    // any other byte of the file.
    const std::string from = "SOURCE_LOCATION 46 0", to = "SOURCE_LOCATION 47 0";
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    std::copy(to.begin(), to.end(), at);
    testenv::writeBytes(dir + "/c.sg2", bytes);
    const QString folder = QString::fromStdString(dir);
    const QString cutShort = folder + "/b.sg2: trace 24 is cut short: 253 of its 256 samples read";

    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    NewPrompts prompts;
    // prompts is declared after the window, so it is destroyed first. That is why the window's own
    // prompts are put back before the assertions further down.
    w.host.prompts = &prompts;

    // Cancelled: nothing is built, and the warnings were said in that box.
    prompts.files = QStringList{folder + "/a.sg2", folder + "/b.sg2", folder + "/broken.sg2"};
    prompts.answer = QMessageBox::Cancel;
    {
        // An empty script: cancelling must open neither the geometry nor the grid dialog.
        DialogScript script({});
        w.ui->actionNew->trigger();
        script.expectDone();
    }
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].title, "Error occured");
    EXPECT_EQ(prompts.boxes[0].informativeText,
              "These files cannot be read:\n" + folder +
                  "/broken.sg2: the file ends before trace 13\n\nThese files were read with "
                  "warnings:\n" +
                  cutShort + "\n\nBuild the survey from the files that could be read (2 of 3)?");
    // The window started empty, and Cancel built nothing.
    EXPECT_TRUE(w.document.traceSets.empty());

    prompts.files = QStringList{folder + "/a.sg2", folder + "/b.sg2", folder + "/c.sg2"};
    // The warning box only informs, so Ok is the answer.
    prompts.answer = QMessageBox::Ok;
    prompts.boxes.clear();
    bool built = false;
    // Records whether the grid and three panels already exist at the moment the box appears.
    prompts.onBox = [&] { built = w.document.grid && panelCount(w) == 3; };
    {
        DialogScript script({geometryOkStep(), gridStep(2.0, 12.0)});
        w.ui->actionNew->trigger();
        script.expectDone();
    }
    // Put back before the assertions, so an ASSERT that leaves early does not destroy prompts
    // while the window still points at it.
    w.host.prompts = &w.dialogPrompts;

    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].title, "Warning");
    EXPECT_EQ(prompts.boxes[0].text, "These files were read with warnings:\n" + cutShort + "\n" +
                                         folder +
                                         "/c.sg2: 24 traces of 2 source positions loaded as one "
                                         "shot, at the last trace's source position (x 46 m)");
    EXPECT_TRUE(built) << "the box comes over the new survey";
    ASSERT_EQ(w.document.traceSets.size(), 3u);
    // Where the note says.
    ASSERT_EQ(w.document.ttArray.size(), 3u);
    // The shot stands at the last trace's 46 m, as the note says, not at the first trace's 47 m.
    EXPECT_EQ(w.document.ttArray[2].shotPos2d.x, 46.0);
    // traceSets[1] is b.sg2, whose last trace keeps the 253 samples that were read.
    EXPECT_EQ(w.document.traceSets[1].traces.back().samples.size(), 253u);
}

// ---- Import TravelTimes: CRLF ----

TEST(ImportCommand, CrLfFileReadsLikeTheLfOne)
{
    FreshHome home;
    const std::string dir = testenv::freshDir("crlf");
    std::string otte = testenv::readText(testenv::fixture("seismic/two_layer.otte"));
    std::string crlf;
    // Every LF becomes CRLF, and nothing else in the file changes.
    for (char ch : otte)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    testenv::writeText(dir + "/crlf.otte", crlf);

    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    DialogScript script({{"QFileDialog", "Open TravelTimeExchange",
                          chooseFiles(QString::fromStdString(dir), {"crlf.otte"})},
                         geometryOkStep(),
                         gridStep(2.0, 12.0)});
    w.ui->actionLoad_TT->trigger();
    script.expectDone();
    // The file holds five shots. Importing travel times alone brings no trace sets.
    ASSERT_EQ(w.document.ttArray.size(), 5u);
    EXPECT_TRUE(w.document.traceSets.empty());
    // Compared within a tolerance, because the time comes from parsing text.
    EXPECT_NEAR(w.document.ttArray[0].ttMisurati[1], firstBreak(3.0), 1e-9);
    EXPECT_TRUE(w.document.grid);
    // An import counts as a fresh survey, like New.
    EXPECT_FALSE(w.document.modified);
}

TEST(ImportCommand, ThePicksComeToTheFront)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    DialogScript script(
        {{"QFileDialog", "Open TravelTimeExchange",
          chooseFiles(QString::fromStdString(testenv::fixture("seismic")), {"two_layer.otte"})},
         geometryOkStep(),
         gridStep(2.0, 12.0)});
    w.ui->actionLoad_TT->trigger();
    script.expectDone();
    ASSERT_EQ(w.document.ttArray.size(), 5u);
    // No traces: their tab is off and never left in front.
    EXPECT_FALSE(w.ui->tabWidget->isTabEnabled(0));
    EXPECT_TRUE(w.ui->tabWidget->isTabEnabled(1));
    EXPECT_EQ(w.ui->tabWidget->currentIndex(), 1);
}

// ---- Next and Previous ----

TEST(NextPrevious, WrapAndTheFilteredBoxFollowsTheShot)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadThree(w);
    // Shot 1 holds filtered samples that are shown, shot 2 some that are not.
    w.document.traceSets[1].hasFiltered = true;
    w.document.traceSets[1].useFiltered = true;
    w.document.traceSets[2].hasFiltered = true;

    // Next from 0 goes 1, 2 and wraps to 0. Previous from 0 wraps to 2, then goes 1, 0. The box is
    // on where the shot has filtered samples, and it is checked where they are shown.
    struct {
        bool next;
        int shot;
        bool boxEnabled, boxChecked;
    } steps[] = {
        {true, 1, true, true},   {true, 2, true, false}, {true, 0, false, false},
        {false, 2, true, false}, {false, 1, true, true}, {false, 0, false, false},
    };
    for (const auto& s : steps) {
        (s.next ? w.ui->actionNext_file : w.ui->actionPrev_file)->trigger();
        EXPECT_EQ(w.currentShot, s.shot);
        EXPECT_EQ(w.ui->widget_3->shotIndex, s.shot);
        EXPECT_EQ(w.ui->travelTimePreview->shotIndex, s.shot);
        EXPECT_EQ(w.ui->show_filtered_cb->isEnabled(), s.boxEnabled) << "shot " << s.shot;
        EXPECT_EQ(w.ui->show_filtered_cb->isChecked(), s.boxChecked) << "shot " << s.shot;
        // The trace view follows the box, not only the box's own state.
        EXPECT_EQ(w.ui->widget_3->showFiltered, s.boxChecked) << "shot " << s.shot;
    }
}

TEST(NextPrevious, OneShotNoShotAndNoTraces)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;

    // No survey: nothing to step through.
    w.ui->actionNext_file->trigger();
    w.ui->actionPrev_file->trigger();
    // -1 means no shot is selected.
    EXPECT_EQ(w.currentShot, -1);

    loadShots(w, threeShotFolder(), {"a.sg2"}, 2.0, 12.0);
    // With one shot, both Next and Previous wrap onto shot 0.
    for (QAction* a : {w.ui->actionNext_file, w.ui->actionPrev_file}) {
        a->trigger();
        EXPECT_EQ(w.currentShot, 0);
    }

    // Travel times without traces: the shots step, the box stays off.
    DialogScript script({{"QFileDialog", "Open TravelTimeExchange",
                          chooseFiles(fiveShotFolder(), {fiveShotTravelTimes()})},
                         geometryOkStep(),
                         gridStep(2.0, 12.0)});
    w.ui->actionLoad_TT->trigger();
    script.expectDone();
    w.ui->actionNext_file->trigger();
    EXPECT_EQ(w.currentShot, 0);
    w.ui->actionPrev_file->trigger();
    // Previous from shot 0 wraps to the last of the five shots, index 4.
    EXPECT_EQ(w.currentShot, 4);
    // Travel times bring no traces, so there are no filtered samples to show.
    EXPECT_FALSE(w.ui->show_filtered_cb->isEnabled());
    EXPECT_FALSE(w.ui->show_filtered_cb->isChecked());
}

// ---- Geometry and Grid ----

TEST(GridCommand, FiveMetreCellsStillCoverTheLastReceiver)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    // 1 m cells over the 48 m profile give 48 columns.
    loadShots(w, threeShotFolder(), threeShotFiles(), 1.0, 24.0);
    ASSERT_EQ(w.document.grid->col, 48u);

    DialogScript script({gridStep(5.0, 24.0)});
    w.ui->actionGrid->trigger();
    script.expectDone();
    // 48 / 5 = 9.6 is rounded up to 10 columns, which cover 50 m. 24 / 5 = 4.8 is rounded up to 5
    // rows.
    EXPECT_EQ(w.document.grid->col, 10u);
    EXPECT_EQ(w.document.grid->righe, 5u);
    expectPositionsInsideTheGrid(w.document);
    // A new grid marks the survey modified.
    EXPECT_TRUE(w.document.modified);
}

TEST(GridCommand, DepthZeroOnAnInvertedSurveyKeepsEverything)
{
    FreshHome home;
    auto window = invertedThree(home);
    Tervanelo_MainWindows& w = *window;
    ASSERT_TRUE(w.document.has_tomographic_info);
    const Grid* grid = w.document.grid.get();
    // The sizes and the model are recorded, to show that the refused depth touched none of them.
    const uint32_t rows = grid->righe, columns = grid->col;
    const std::vector<double> slowness = slownessOf(*grid);

    MessageSeen seen;
    // The depth of 0 is refused with a box, after which the grid dialog opens again. Here it is
    // rejected.
    DialogScript script({gridStep(2.0, 0.0),
                         {"QMessageBox", "Invalid parameter", pressButton(QMessageBox::Ok, &seen)},
                         {"gridDialog", "Grid Settings", rejectDialog()}});
    w.ui->actionGrid->trigger();
    script.expectDone();
    EXPECT_EQ(seen.text, "The max depth parameter set to 0.0 is not valid for tomography");
    // The same grid object, not only an equal one.
    ASSERT_EQ(w.document.grid.get(), grid);
    EXPECT_EQ(grid->righe, rows);
    EXPECT_EQ(grid->col, columns);
    EXPECT_EQ(slownessOf(*grid), slowness);
    EXPECT_TRUE(w.document.has_tomographic_info);
}

TEST(GridCommand, NewGridOverResultsDropsThem)
{
    FreshHome home;
    auto window = invertedThree(home);
    Tervanelo_MainWindows& w = *window;
    ASSERT_TRUE(w.ui->tabWidget->isTabEnabled(2));

    // A valid depth over a computed survey replaces the grid, and the results go with it.
    DialogScript script({gridStep(2.0, 10.0)});
    w.ui->actionGrid->trigger();
    script.expectDone();
    EXPECT_FALSE(w.document.has_tomographic_info);
    // -1 stands for "no inversion result" in the error value.
    EXPECT_EQ(w.document.RMSE_tomography, -1.0);
    EXPECT_TRUE(w.document.rayPaths.empty());
    for (const TravelTime& t : w.document.ttArray) {
        // The computed times stay the same length as the picks but are zeroed, so the two arrays
        // still match record for record.
        EXPECT_EQ(t.ttCalcolati.size(), t.ttMisurati.size());
        for (double c : t.ttCalcolati)
            ASSERT_EQ(c, 0.0);
    }
    EXPECT_FALSE(w.ui->tabWidget->isTabEnabled(2));
    EXPECT_FALSE(w.ui->actionShow_rays->isEnabled());
    EXPECT_FALSE(w.ui->actionShow_Contour_Lines->isEnabled());
    // The results tab went away: the traces come in front with their commands.
    EXPECT_EQ(w.ui->tabWidget->currentIndex(), 0);
    EXPECT_TRUE(w.ui->actionAutoPick->isEnabled());
    EXPECT_FALSE(w.ui->actionPalette->isEnabled());
}

TEST(GridCommand, ReceiversWithoutGeometryWarnOnce)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadThree(w);
    const Grid* grid = w.document.grid.get();
    // Every receiver is put at 5 m, so the spread has no real geometry.
    for (auto& spread : w.document.goephonesStringSet)
        for (Point2D& p : spread)
            p.x = 5.0;

    MessageSeen seen;
    DialogScript script({{"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}}, 60);
    w.ui->actionGrid->trigger();
    // Lets queued events run before the script is checked.
    QTest::qWait(100);
    script.expectDone();
    EXPECT_EQ(seen.text,
              "Geophones do not have geometry! \nPlease set the position of geophones\n");
    // The command stops at the warning and keeps the old grid.
    EXPECT_EQ(w.document.grid.get(), grid);
}

// ---- Starting velocity model ----

TEST(ModelVelocityCommand, NeedsAGrid)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    // The survey has traces and picks but no grid, so defining the model velocity is refused.
    loadThreeWithoutGrid(w);

    MessageSeen seen;
    DialogScript script({{"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
    w.ui->actionDefine_model_velocity->trigger();
    script.expectDone();
    EXPECT_TRUE(seen.text.contains("grid")) << seen.text.toStdString();
    // No layer was added.
    EXPECT_TRUE(w.document.velocityLayers.empty());
}

// ---- Action states of a loaded survey and of a computed one ----

TEST(ActionStates, LoadedComputedAndAfterAFailedNew)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;

    // Per item: enabled and reachable after New (3 shots, a grid, the Traces
    // tab in front), then after an inversion (its tab in front).
    struct Row {
        // The two characters of each state are enabled and reachable: "10" means the item is on,
        // but cannot be reached through the menus or tabs shown.
        const char* name;
        const char* loaded;
        const char* computed;
    };
    const Row rows[] = {
        {"menuFile", "11", "11"},
        {"actionNew", "11", "11"},
        {"actionLoad_Project", "11", "11"},
        {"actionSave_Project", "11", "11"},
        {"actionSave_Project_As", "11", "11"},
        {"actionLoad_TT", "11", "11"},
        {"actionExport_TravelTimes", "11", "11"},
        {"actionScreenshot", "00", "11"},
        {"actionSettings", "11", "11"},
        {"actionExit", "11", "11"},
        {"menuExport", "11", "11"},
        {"actionGridded_Data", "00", "11"},
        {"actionImages", "11", "11"},
        {"actionPDF", "11", "11"},
        {"actionODT", "11", "11"},
        {"menuKML", "11", "11"},
        {"actionExportTomographic_profile_2_KML", "00", "11"},
        {"actionExportSeismic_line", "11", "11"},
        {"menuProject", "11", "11"},
        {"actionGeometry", "11", "11"},
        {"actionGrid", "11", "11"},
        {"actionSet_geography_coordinates", "11", "11"},
        {"actionSet_title", "11", "11"},
        {"menuTraces", "11", "11"},
        {"actionNext_file", "11", "00"},
        {"actionPrev_file", "11", "00"},
        {"actionAutoPick", "11", "00"},
        {"actionFilter", "11", "00"},
        {"actionAGC", "11", "00"},
        {"actionApply_DaZo", "11", "00"},
        {"menuProcessing", "11", "11"},
        {"actionRefraction", "11", "11"},
        {"actionDefine_model_velocity", "11", "11"},
        {"actionRun_tomography_inversion", "11", "11"},
        {"menuView", "11", "11"},
        {"actionShow_Tomographic_Profile", "00", "11"},
        {"actionShow_Information_Density_Layer", "00", "11"},
        {"actionShow_rays", "00", "11"},
        {"actionShow_refraction", "00", "00"},
        {"actionShow_Contour_Lines", "00", "11"},
        {"actionShow_scalarbar", "00", "11"},
        {"actionShow_Grid_Lines", "00", "11"},
        {"actionShow_title", "00", "11"},
        {"actionPalette", "00", "11"},
        {"actionReset_View", "00", "11"},
        {"menuShow_velocity_gradient", "00", "11"},
        {"actionVertical_Gradient", "00", "11"},
        {"actionLaplacian_Gradient", "00", "11"},
        {"menuShow_Geophones", "00", "11"},
        {"actionSmallGeo", "10", "11"},
        {"actionNormalGeo", "10", "11"},
        {"actionLargeGeo", "10", "11"},
        {"menuHelp", "11", "11"},
        {"actionUser_guide", "11", "11"},
        {"actionHelp", "11", "11"},
        {"actionAbout", "11", "11"},
        {"actionFill_wiggle", "10", "00"},
        {"Zoom In", "10", "00"},
        {"Zoom Out", "10", "00"},
        {"Zoom Time In", "10", "00"},
        {"Zoom Time Out", "10", "00"},
    };
    // column picks the loaded or computed string of each row through a pointer to member, so one
    // lambda checks both states.
    auto compare = [&](const char* Row::*column, const char* state) {
        SCOPED_TRACE(state);
        const std::map<QString, windowtest::MenuItemState> items = windowtest::walkActions(w);
        // The table has to name every item the walk finds, so an item added to the menus fails
        // here until it has a row.
        EXPECT_EQ(items.size(), std::size(rows)) << "the walk and the table disagree";
        for (const Row& row : rows) {
            auto it = items.find(row.name);
            ASSERT_NE(it, items.end()) << "missing " << row.name;
            const char* want = row.*column;
            EXPECT_EQ(it->second.enabled, want[0] == '1') << row.name;
            EXPECT_EQ(it->second.reachable, want[1] == '1') << row.name;
        }
    };

    loadThree(w);
    compare(&Row::loaded, "loaded");
    EXPECT_TRUE(w.ui->tabWidget->isEnabled());
    EXPECT_EQ(w.ui->tabWidget->currentIndex(), 0);
    EXPECT_TRUE(w.ui->tabWidget->isTabEnabled(0));
    // The picks tab stays off until there are picks.
    EXPECT_FALSE(w.ui->tabWidget->isTabEnabled(1)) << "no picks yet";
    EXPECT_FALSE(w.ui->tabWidget->isTabEnabled(2));

    pickTrueFirstBreaks(w);
    runInversion(w, 1);
    compare(&Row::computed, "computed");
    EXPECT_EQ(w.ui->tabWidget->currentIndex(), 2);
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_TRUE(w.ui->tabWidget->isTabEnabled(tab)) << "tab " << tab;
    // The simulated-times box comes on once there are computed times.
    EXPECT_TRUE(w.ui->showSimTT_CB->isEnabled());

    // A New that reads nothing leaves the computed survey and its actions.
    const std::string dir = testenv::freshDir("none");
    testenv::writeText(dir + "/broken.sg2", "no SEG2 block identifier here");
    // Discard answers the save question, and the error box only has Ok, because no shots were read
    // and there is nothing to go on with.
    DialogScript failing({{"QMessageBox", nullptr, pressButton(QMessageBox::Discard)},
                          openShotsStep(QString::fromStdString(dir), {"broken.sg2"}),
                          {"QMessageBox", "Error occured", pressButton(QMessageBox::Ok)}});
    w.ui->actionNew->trigger();
    failing.expectDone();
    // The same computed states as before the failed New.
    compare(&Row::computed, "after a New that read nothing");
    EXPECT_EQ(w.ui->tabWidget->currentIndex(), 2);
}

// A zoom button shows the last action chosen from its menu: Zoom Out chosen
// on both, each back at the recorded size (their Zoom Out off), then New or
// Open: both buttons show zooming in again, with the whole pair usable.
TEST(ActionStates, NewAndOpenPutTheZoomButtonsBackOnZoomIn)
{
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "Open" : "New");
        FreshHome home;
        auto window = startSurveyWindow(home);
        Tervanelo_MainWindows& w = *window;
        loadThree(w);
        const QString dir = QString::fromStdString(testenv::freshDir("zoomed"));
        // The project is saved before zooming, so Open later finds it.
        if (open) {
            DialogScript save({{"QFileDialog", "Save Project", saveAs(dir + "/survey.tervo")}});
            w.ui->actionSave_Project_As->trigger();
            save.expectDone();
        }
        // In then out on each button: out becomes the button's shown action, and it turns off
        // because the zoom is back at the recorded size.
        for (auto [in, out, button] :
             {std::tuple{w.zoomInAction, w.zoomOutAction, w.zoomButton},
              std::tuple{w.zoomTimeInAction, w.zoomTimeOutAction, w.timeZoomButton}}) {
            in->trigger();
            out->trigger();
            ASSERT_EQ(button->defaultAction(), out);
            ASSERT_FALSE(out->isEnabled());
        }

        // Clearing the mark keeps New and Open from asking about saving.
        w.setModified(false);
        if (open) {
            DialogScript opening(
                {{"QFileDialog", "Open Project", chooseFiles(dir, {"survey.tervo"})}});
            w.ui->actionLoad_Project->trigger();
            opening.expectDone();
            ASSERT_TRUE(w.projectIsOpen);
        } else {
            loadThree(w);
        }
        // Both buttons show zoom-in again after the survey is replaced.
        EXPECT_EQ(w.zoomButton->defaultAction(), w.zoomInAction);
        EXPECT_EQ(w.timeZoomButton->defaultAction(), w.zoomTimeInAction);
        for (QAction* a :
             {w.zoomInAction, w.zoomOutAction, w.zoomTimeInAction, w.zoomTimeOutAction})
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        EXPECT_TRUE(w.zoomButton->isEnabled());
        EXPECT_TRUE(w.timeZoomButton->isEnabled());
    }
}

// ---- The log names every command ----

TEST(CommandLog, EveryMenuAndToolBarCommandNamesItself)
{
    FreshHome home;
    auto window = invertedThree(home);
    Tervanelo_MainWindows& w = *window;

    // Each command of the menus and the tool bars with the slot it names;
    // Exit ends the event loop for good and has its own program. They run in
    // menu order, each once, so that every build runs the same sequence.
    std::vector<std::pair<QAction*, QString>> commands;
    std::set<QAction*> listed;
    // The set drops an action that is met a second time, for example one in both a menu and a tool
    // bar, so each command runs once.
    auto add = [&](QAction* a, const QString& slot) {
        if (listed.insert(a).second)
            commands.emplace_back(a, slot);
    };
    // Recurses into submenus. Exit is left out because it would end the event loop for good.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && a != w.ui->actionExit)
                add(a, "on_" + a->objectName() + "_triggered");
    };
    for (QAction* a : w.menuBar()->actions())
        walk(a->menu());
    for (QToolBar* bar : {w.ui->mainToolBar, w.ui->toolBar})
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a))
                add(a, "on_" + a->objectName() + "_triggered");
    // The zoom actions have their slot names given explicitly instead of built from their object
    // names.
    add(w.zoomInAction, "on_actionZoom_in_traces_triggered");
    add(w.zoomOutAction, "on_actionZoom_out_traces_triggered");
    add(w.zoomTimeInAction, "on_actionZoomT_in_traces_triggered");
    add(w.zoomTimeOutAction, "on_actionZoomT_out_traces_triggered");
    // A much shorter list would mean the walk missed the menu bar or a tool bar.
    ASSERT_GE(commands.size(), 45u) << "the walk found the menus and tool bars";

    // Whatever a command asks is declined. With no program to open documents
    // on the path, the help commands start nothing.
    const QByteArray path = qgetenv("PATH");
    // PATH points at an empty fresh folder, and the saved value is put back after the loop.
    qputenv("PATH", QByteArray::fromStdString(testenv::freshDir("no_programs")));
    // Dialogs are rejected, and any other modal widget is closed, so no command waits on a user.
    ModalWatcher decline([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    for (const auto& [action, slot] : commands) {
        const std::string line = "Tervanelo_MainWindows::" + slot.toStdString();
        // Counting before and after shows that this run of the command wrote its own line, not
        // that an earlier one did.
        const int before = windowtest::countOccurrences(home.logFile(), line);
        // Commands that are off in this state are switched on, so every slot runs.
        action->setEnabled(true);
        action->trigger();
        EXPECT_GT(windowtest::countOccurrences(home.logFile(), line), before) << line;
    }
    qputenv("PATH", path);
    // No log line may name a lambda, so each command logs under a real method name.
    EXPECT_EQ(windowtest::countOccurrences(home.logFile(), "operator()"), 0);
}

// ---- Modified flag and the question before a survey is replaced ----

struct ModifyingCommand {
    const char* name;
    // Run on an unmodified three-shot survey. It must leave the survey modified.
    std::function<void(Tervanelo_MainWindows&)> run;
};

TEST(ModifiedSurvey, EveryChangeAsksBeforeTheSurveyIsReplaced)
{
    const ModifyingCommand commands[] = {
        {"geometry",
         [](Tervanelo_MainWindows& w) {
             DialogScript s({{"DialogSetGeometry", nullptr,
                              [](QWidget* d) {
                                  auto* dialog = qobject_cast<DialogSetGeometry*>(d);
                                  // Moving the second shot by 1 m changes the geometry before the
                                  // dialog is accepted. The grid dialog that follows is rejected.
                                  dialog->travelTimes.at(1).shotPos2d.x += 1.0;
                                  dialog->accept();
                              }},
                             {"gridDialog", "Grid Settings", rejectDialog()}});
             w.ui->actionGeometry->trigger();
             s.expectDone();
         }},
        {"grid",
         [](Tervanelo_MainWindows& w) {
             DialogScript s({gridStep(2.0, 10.0)});
             w.ui->actionGrid->trigger();
             s.expectDone();
         }},
        {"model velocity",
         [](Tervanelo_MainWindows& w) {
             DialogScript s({{"select_speed_Dialog", nullptr, pressOk()}});
             w.ui->actionDefine_model_velocity->trigger();
             s.expectDone();
             // Accepting the dialog as it opens adds one layer.
             EXPECT_EQ(w.document.velocityLayers.size(), 1u);
         }},
        {"inversion",
         [](Tervanelo_MainWindows& w) {
             pickTrueFirstBreaks(w);
             runInversion(w, 1);
         }},
        {"auto pick", [](Tervanelo_MainWindows& w) { w.ui->actionAutoPick->trigger(); }},
        {"hand pick",
         [](Tervanelo_MainWindows& w) {
             drawTraces* view = w.ui->widget_3;
             // Inside the fourth of the 24 trace columns, below the top of the traces.
             const double column = (view->width() - 110.0) / 24.0;
             QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(55 + 3.5 * column), 200));
         }},
        {"title",
         [](Tervanelo_MainWindows& w) {
             DialogScript s({{"setProjectTitle", nullptr, [](QWidget* d) {
                                  d->findChild<QLineEdit*>("titleEdit")->setText("Linea 2");
                                  pressOk()(d);
                              }}});
             w.ui->actionSet_title->trigger();
             s.expectDone();
         }},
        {"palette",
         [](Tervanelo_MainWindows& w) {
             DialogScript s({{"PaletteDialog", nullptr, pressOk()}});
             w.ui->actionPalette->trigger();
             s.expectDone();
         }},
    };
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    // The question is checked on Import and on New in turn, one per command.
    bool viaImport = false;
    for (const ModifyingCommand& c : commands) {
        SCOPED_TRACE(c.name);
        // Each command starts from a freshly loaded survey. This needs the last iteration's
        // Discard to have left the survey unmodified, so that this load is not asked about.
        loadThree(w);
        ASSERT_FALSE(w.document.modified);
        c.run(w);
        EXPECT_TRUE(w.document.modified);
        // The title only carries the mark once a project file exists.
        EXPECT_EQ(w.windowTitle(), "Tervanelo 2022.0") << "no marks without a project file";

        const Grid* grid = w.document.grid.get();
        const std::vector<double> picks = w.document.ttArray[0].ttMisurati;

        // Save, then a cancelled file dialog: nothing is replaced and no
        // seismic file dialog opens.
        DialogScript unsaved({{"QMessageBox", nullptr, pressButton(QMessageBox::Save)},
                              {"QFileDialog", "Save Project", rejectDialog()}});
        (viaImport ? w.ui->actionLoad_TT : w.ui->actionNew)->trigger();
        unsaved.expectDone();
        EXPECT_EQ(w.document.traceSets.size(), 3u);
        EXPECT_EQ(w.document.grid.get(), grid);
        EXPECT_EQ(w.document.ttArray[0].ttMisurati, picks);
        EXPECT_TRUE(w.document.modified);
        // The cancelled save created no project.
        EXPECT_FALSE(w.projectIsOpen);

        MessageSeen seen;
        DialogScript question({{"QMessageBox", nullptr, pressButton(QMessageBox::Cancel, &seen)}});
        (viaImport ? w.ui->actionLoad_TT : w.ui->actionNew)->trigger();
        question.expectDone();
        EXPECT_EQ(seen.text, "The document has been modified");
        EXPECT_EQ(seen.informative, "Do you want to save your changes?");
        // Cancel on the question replaces nothing.
        EXPECT_EQ(w.document.traceSets.size(), 3u) << "Cancel changes nothing";
        EXPECT_EQ(w.document.grid.get(), grid);
        EXPECT_TRUE(w.document.modified);
        // Toggled after both checks, so the next command asks through the other command.
        viaImport = !viaImport;

        // Discard lets the next survey in.
        DialogScript discard({{"QMessageBox", nullptr, pressButton(QMessageBox::Discard)},
                              openShotsStep(threeShotFolder(), threeShotFiles()),
                              geometryOkStep(),
                              gridStep(2.0, 12.0)});
        w.ui->actionNew->trigger();
        discard.expectDone();
        EXPECT_FALSE(w.document.modified);
    }
}

// The title element of a saved project, read with Python's zipfile and
// Qt's stream reader, which share no code with the writer.
QByteArray savedTitle(const std::string& project)
{
    QProcess python;
    // Python reads tomodoc.xml out of the zip archive and writes it raw to standard output.
    python.start("python3",
                 {"-c",
                  "import sys, zipfile\n"
                  "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('tomodoc.xml'))",
                  QString::fromStdString(project)});
    EXPECT_TRUE(testenv::waitForTool(python));
    QXmlStreamReader xml(python.readAllStandardOutput());
    while (!xml.atEnd()) {
        xml.readNext();
        // Takes the first title element in the document and returns its text as UTF-8 bytes.
        if (xml.isStartElement() && xml.name() == QLatin1String("title"))
            return xml.readElementText().toUtf8();
    }
    // No title element at all fails the calling test.
    ADD_FAILURE() << "no title in " << project;
    return {};
}

TEST(ProjectTitle, MarkedWhileUnsavedAndSavedAsUtf8)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadThree(w);
    const QString dir = QString::fromStdString(testenv::freshDir("P"));
    const std::string project = dir.toStdString() + "/a.tervo";
    // The name is typed without a suffix. The checks below expect a.tervo, so the suffix is added.
    DialogScript save({{"QFileDialog", "Save Project", saveAs(dir + "/a")}});
    w.ui->actionSave_Project_As->trigger();
    save.expectDone();
    // Once saved, the title carries the project path, and it stays free of the mark until the next
    // change.
    const QString saved = "Tervanelo 2022.0 - " + dir + "/a.tervo";
    EXPECT_EQ(w.windowTitle(), saved);
    EXPECT_FALSE(w.document.modified);

    const QString title = QString::fromUtf8("Sezione \u2013 Localit\u00e0");
    DialogScript set({{"setProjectTitle", nullptr, [&](QWidget* d) {
                           d->findChild<QLineEdit*>("titleEdit")->setText(title);
                           pressOk()(d);
                       }}});
    w.ui->actionSet_title->trigger();
    set.expectDone();
    EXPECT_TRUE(w.document.modified);
    // The change adds " * " to the saved title.
    EXPECT_EQ(w.windowTitle(), saved + " * ");

    // The project already has a file, so Save opens no dialog at all.
    DialogScript none({});
    ASSERT_TRUE(w.ui->actionSave_Project->isEnabled());
    w.ui->actionSave_Project->trigger();
    none.expectDone();
    EXPECT_FALSE(w.document.modified);
    EXPECT_EQ(w.windowTitle(), saved);
    // Compared as UTF-8 bytes, so the non-ASCII characters must be written as UTF-8.
    EXPECT_EQ(savedTitle(project), title.toUtf8());
}

// New, AutoPick, Grid, Run, Set title, Save As, New again and Load Project:
// the survey comes back bit for bit, its computed times included, because
// the run traced the grid it shows.
TEST(ProjectRoundTrip, ThroughTheCommands)
{
    FreshHome home;
    auto window = startSurveyWindow(home, true);
    Tervanelo_MainWindows& w = *window;
    TomoDocument& doc = w.document;
    loadThree(w);
    w.ui->actionAutoPick->trigger();
    DialogScript grid({gridStep(2.0, 12.0)});
    w.ui->actionGrid->trigger();
    grid.expectDone();
    runInversion(w, 2);
    // Leading and trailing spaces, a non-ASCII UTF-8 character and XML-special characters all have
    // to come back exactly, as the check at the end shows.
    const std::string title = " Linea \xC3\xA8 & <1> ";
    DialogScript set(
        {{"setProjectTitle", nullptr, [&](QWidget* d) {
              d->findChild<QLineEdit*>("titleEdit")->setText(QString::fromStdString(title));
              pressOk()(d);
          }}});
    w.ui->actionSet_title->trigger();
    set.expectDone();

    const QString dir = QString::fromStdString(testenv::freshDir("P"));
    DialogScript save({{"QFileDialog", "Save Project", saveAs(dir + "/survey")}});
    w.ui->actionSave_Project_As->trigger();
    save.expectDone();
    ASSERT_TRUE(w.projectIsOpen);
    // Picks, computed times, model, error and palette names are recorded after the save, for
    // comparison after reopening.
    std::vector<std::vector<double>> picks, computed;
    for (const TravelTime& tt : doc.ttArray) {
        picks.push_back(tt.ttMisurati);
        computed.push_back(tt.ttCalcolati);
    }
    const std::vector<double> slowness = slownessOf(*doc.grid);
    const double rmse = doc.RMSE_tomography;
    std::vector<std::string> palettes;
    for (const ColorPalette& p : w.paletteList.palettes)
        palettes.push_back(p.name);

    // A fresh New, which asks nothing because the save cleared the mark, closes the project before
    // it is reopened.
    loadThree(w);
    ASSERT_FALSE(w.projectIsOpen);
    DialogScript open({{"QFileDialog", nullptr, chooseFiles(dir, {"survey.tervo"})}});
    w.ui->actionLoad_Project->trigger();
    open.expectDone();
    ASSERT_TRUE(w.projectIsOpen);
    ASSERT_EQ(doc.ttArray.size(), picks.size());
    for (size_t i = 0; i < picks.size(); ++i) {
        // memcmp compares bits, so the times must match exactly. A 0.0 against a -0.0 would fail
        // here, though == would pass it.
        EXPECT_EQ(std::memcmp(doc.ttArray[i].ttMisurati.data(), picks[i].data(),
                              picks[i].size() * sizeof(double)),
                  0);
        // The computed times have to come back with their length, not only the picks.
        ASSERT_EQ(doc.ttArray[i].ttCalcolati.size(), computed[i].size());
        EXPECT_EQ(std::memcmp(doc.ttArray[i].ttCalcolati.data(), computed[i].data(),
                              computed[i].size() * sizeof(double)),
                  0);
    }
    ASSERT_TRUE(doc.grid);
    const std::vector<double> reopened = slownessOf(*doc.grid);
    ASSERT_EQ(reopened.size(), slowness.size());
    // The reopened model is compared bit for bit, like the times.
    EXPECT_EQ(std::memcmp(reopened.data(), slowness.data(), slowness.size() * sizeof(double)), 0);
    EXPECT_EQ(doc.RMSE_tomography, rmse);
    EXPECT_EQ(doc.title, title);
    std::vector<std::string> reopenedPalettes;
    for (const ColorPalette& p : w.paletteList.palettes)
        reopenedPalettes.push_back(p.name);
    EXPECT_EQ(reopenedPalettes, palettes);
    EXPECT_TRUE(w.ui->tabWidget->isTabEnabled(2));
    // The section is built again from the reopened model.
    EXPECT_TRUE(w.ui->vtk_widget->structuredGrid);
}

// ---- History ----

TEST(History, FolderWithAccentsSurvivesARestart)
{
    FreshHome home;
    // The folder name is not ASCII, so the history file and the dialog must carry its encoding
    // through.
    const std::string folder = testenv::freshDir("Località");
    std::filesystem::copy_file(fixturePath("three/a.sg2"), folder + "/a.sg2");
    const QString expected = QString::fromUtf8(folder.c_str());

    // Reads the folder the import dialog opens on, then cancels the dialog.
    auto nextDialogFolder = [&](Tervanelo_MainWindows& w) {
        QString seen;
        DialogScript script({{"QFileDialog", "Open TravelTimeExchange", [&](QWidget* d) {
                                  seen = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
                                  rejectDialog()(d);
                              }}});
        w.ui->actionLoad_TT->trigger();
        script.expectDone();
        return seen;
    };
    {
        auto window = startSurveyWindow(home);
        loadShots(*window, expected, {"a.sg2"}, 2.0, 12.0);
        // The history file holds exactly the folder path, with no trailing newline.
        EXPECT_EQ(testenv::readText(home.workFolder() + "Tervanelo_history.txt"), folder);
        EXPECT_EQ(nextDialogFolder(*window), expected);
    }
    // A new window in the same home has to read the folder back from the history file.
    auto restarted = startSurveyWindow(home);
    EXPECT_EQ(nextDialogFolder(*restarted), expected);
}

// ---- Travel-time export ----

TEST(ExportTravelTimes, WritesTheFileOrSaysWhyNot)
{
    FreshHome home;
    auto window = startSurveyWindow(home);
    Tervanelo_MainWindows& w = *window;
    loadThree(w);
    pickTrueFirstBreaks(w);
    const std::string dir = testenv::freshDir("export");
    const std::string reference = dir + "/reference.otte";
    // The reference is written straight by the exporter, so the command's file can be compared
    // byte for byte. 0 means success.
    ASSERT_EQ(exportTravelTimesOtte(w.document, reference), 0);

    // The rows run in order. The last row removes a pick from the document for good, so it has to
    // come last.
    struct {
        const char* name;
        std::string typed;   // empty: cancel
        std::string written; // file expected afterwards, empty for none
        bool warning;
        bool breakRecord;
    } cases[] = {
        {"cancel", "", "", false, false},
        {"suffix added", dir + "/picks", dir + "/picks.otte", false, false},
        {"missing folder", dir + "/missing/picks.otte", "", true, false},
        {"picks that do not fit their spread", dir + "/short.otte", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the last pick of record 1 makes it one short of its spread. The warning names
        // it as "shot 2", counting from one.
        if (c.breakRecord)
            w.document.ttArray[1].ttMisurati.pop_back();
        MessageSeen seen;
        std::vector<DialogScript::Step> steps = {
            {"QFileDialog", "Save TravelTimeExchange",
             c.typed.empty() ? rejectDialog() : saveAs(QString::fromStdString(c.typed))}};
        if (c.warning)
            steps.push_back({"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)});
        DialogScript script(steps);
        ASSERT_TRUE(w.ui->actionExport_TravelTimes->isEnabled());
        w.ui->actionExport_TravelTimes->trigger();
        script.expectDone();
        if (!c.written.empty()) {
            // A name without a suffix gets .otte added, and the file written matches the
            // reference.
            EXPECT_EQ(testenv::readText(c.written), testenv::readText(reference));
        }
        if (c.warning) {
            EXPECT_TRUE(seen.text.contains(QString::fromStdString(c.typed)))
                << seen.text.toStdString();
            // A refused export leaves no file at the typed path.
            EXPECT_FALSE(std::filesystem::exists(c.typed));
        }
        if (c.breakRecord) {
            EXPECT_TRUE(seen.text.contains("shot 2")) << seen.text.toStdString();
        }
    }
}

} // namespace
