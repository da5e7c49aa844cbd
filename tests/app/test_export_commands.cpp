// The export commands through the window: refusals, failure boxes, the image
// series order and the reports' pictures, with a section renderer that needs
// no GL (it writes plain PNGs and logs its calls).

#include "contourlines_dialog.h"
#include "editgeomedit.h"
#include "exportcontroller.h"
#include "grid.h"
#include "palettedialog.h"
#include "refractionprocessingdialog.h"
#include "selectexport.h"
#include "surveyharness.h"
#include "tervanelo_mainwindows.h"
#include "testenv.h"
#include "toolprocess.h"
#include "ui_tervanelo_mainwindows.h"
#include "windowsurvey.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

using namespace commandtest;

namespace
{

// A section renderer with no GL: each picture request is recorded into vectors the caller owns,
// then either a plain PNG is written at the path or failure is reported, so the export paths can
// be driven and checked without drawing a real section.
class FakeRenderer : public SectionRenderer
{
public:
    // The two vectors are borrowed, not owned; writes=false makes every renderPicture call fail
    // after it has been recorded, which is how the failure-box tests get their unmade pictures.
    FakeRenderer(std::vector<int>* calls, std::vector<SectionPicture>* pictures, bool writes)
        : calls(calls), pictures(pictures), writes(writes)
    {
    }
    // The label setting is ignored: no test reads it back from this renderer.
    void setContourLabelMinPoints(int) override {}
    // The type value and the whole picture request are recorded before the writes flag is looked
    // at, so a failed render still appears in calls and pictures and tests can count attempts.
    bool renderPicture(const SectionPicture& picture, const std::string& path) override
    {
        // Only the numeric type goes into calls; the ImagesCommand test compares this list against
        // the expected drawing order.
        calls->push_back(sectiontypes::value(picture.type));
        pictures->push_back(picture);
        if (!writes)
            return false;
        // The height is fixed at 1500 and the width is the requested one; the tests check the
        // requested width in pictures, not the file's size, and the dark fill only makes the PNG
        // non-empty.
        QImage image(picture.width, 1500, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The save result is returned, so a path the PNG writer cannot open fails just as
        // writes=false does.
        return image.save(QString::fromStdString(path), "PNG");
    }
    // Screenshots routed through this renderer always fail and write nothing.
    bool saveScreenshot(const std::string&, double) override { return false; }
    // A fixed value; PrintsOnlyTheLogsLines sets the same 2 on the real view so that contour
    // pictures are offered there.
    int showType() const override { return 2; }
    // A fixed range of 300 to 2500 for whatever asks the renderer for its velocities.
    std::pair<double, double> velocityRange() const override { return {300, 2500}; }

private:
    // Owned by ExportWindow and never freed here.
    std::vector<int>* calls;
    std::vector<SectionPicture>* pictures;
    // Fixed at construction; useFakeRenderer installs a new renderer to change it.
    bool writes;
};

// Answers the options dialog with only the named pictures checked.
DialogScript::Answer keepOnly(std::vector<std::string> keep)
{
    // keep is captured by value, so the answer still holds the list when the dialog runs long
    // after keepOnly has returned.
    return [keep](QWidget* d) {
        // Every button of the options dialog is visited, and its object name decides whether it is
        // a picture choice.
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            const std::string name = b->objectName().toStdString();
            // rfind at position 0 tests the "check" prefix. Unchecked boxes are skipped, so a name
            // in keep is never switched on; an empty keep list switches off every picture the
            // dialog had ticked.
            if (name.rfind("check", 0) != 0 || !b->isChecked())
                continue;
            // A box not in keep is clicked off, as a user would do it, so the dialog reacts as it
            // does to a real click.
            if (std::find(keep.begin(), keep.end(), name) == keep.end())
                b->click();
        }
        // The dialog is accepted with whatever is still ticked.
        pressOk()(d);
    };
}

// Each test gets a fresh home and a started window. Members are built in declaration order, so
// home exists before startWindow(home) runs in w's initializer.
struct ExportWindow {
    windowtest::FreshHome home;
    std::unique_ptr<Tervanelo_MainWindows> w = surveytest::startWindow(home);
    // Filled by FakeRenderer across every render; tests clear it themselves where one run must not
    // see another's calls.
    std::vector<int> calls;
    // The full requests, in the same order as calls, for checking style, labels, bar and width.
    std::vector<SectionPicture> pictures;
    // Each call hands the controller a new renderer over the same two vectors; nothing in them is
    // cleared here.
    void useFakeRenderer(bool writes = true)
    {
        w->exportController().setRenderer(
            std::make_unique<FakeRenderer>(&calls, &pictures, writes));
    }
};

// The five typed values reach the document's geographic record as they were typed, the flag saying
// a reference is set is raised, and the document becomes modified.
TEST(GeographyCommand, AcceptedReferenceIsStoredAndMarksTheSurvey)
{
    ExportWindow e;
    // The third argument false loads the survey without a grid.
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), false);
    // Modified is cleared first, so the final check proves that accepting the dialog set it.
    e.w->setModified(false);
    // The step gives only the dialog's class name, with no title.
    DialogScript script({{"setGeographyDialog", nullptr, [](QWidget* d) {
                              // Two parallel arrays: entry i of edits is the field and entry i of
                              // typed is its text, five of each, matching the loop bound.
                              const char* edits[] = {"estFstGeoph", "estLstGeoph", "northFstGeoph",
                                                     "northLstGeoph", "epsgEdit"};
                              const char* typed[] = {"11", "22", "33", "44", "6708"};
                              for (int i = 0; i < 5; ++i)
                                  d->findChild<QLineEdit*>(edits[i])->setText(typed[i]);
                              pressOk()(d);
                          }}});
    // The slot is called directly, as the menu action would call it.
    e.w->on_actionSet_geography_coordinates_triggered();
    script.expectDone();
    const geographicsCoord& g = e.w->document.geoCoord;
    EXPECT_EQ(g.mEastFstGeoph, 11);
    EXPECT_EQ(g.mEastLstGeoph, 22);
    EXPECT_EQ(g.mNorthFstGeoph, 33);
    EXPECT_EQ(g.mNorthLstGeoph, 44);
    // The unsigned literal matches the record's CRS type.
    EXPECT_EQ(g.CRS, 6708u);
    EXPECT_TRUE(e.w->document.geoCoord_isSet);
    EXPECT_TRUE(e.w->document.modified);
}

TEST(KmlCommands, SystemsThatCannotBeConvertedAreRefused)
{
    // Three codes, each in a fresh window, so a refusal in one pass leaves nothing behind for the
    // next.
    for (const uint32_t code : {0u, 999999u, 4326u}) {
        SCOPED_TRACE(code);
        ExportWindow e;
        surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
        // A reference is set with each code in turn; only the code differs between passes.
        e.w->document.setGeoCoord(500000, 500100, 4649776.224, 4649776.224, code);
        // An existing file with known bytes, so the test can see that the refusal comes before
        // anything is written over it.
        const std::string dir = testenv::freshDir("kml");
        testenv::writeText(dir + "/old.kml", "old bytes");
        MessageSeen seen;
        // The file dialog, then the replace question answered Yes, then the warning: the code is
        // refused even after the user agreed to replace the file.
        DialogScript script(
            {{"QFileDialog", "Export Seismic Line to KML",
              saveAs(QString::fromStdString(dir + "/old.kml"))},
             {"QMessageBox", "Export Seismic Line to KML", pressButton(QMessageBox::Yes)},
             {"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
        e.w->on_actionExportSeismic_line_triggered();
        script.expectDone();
        // The warning names the code, inserted through arg.
        EXPECT_EQ(seen.text, QString("EPSG code %1 cannot be converted, data cannot be exported in "
                                     "KML format")
                                 .arg(code));
        // Even with Yes given, the older file keeps its bytes.
        EXPECT_EQ(testenv::readText(dir + "/old.kml"), "old bytes");
    }
}

TEST(KmlCommands, MissingReferenceOrGridAndUnwritableTargets)
{
    ExportWindow e;
    // A survey without a grid, so the tomography export below has nothing to write.
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), false);
    MessageSeen seen;
    {
        // Only a warning is scripted: with no reference set, the export stops before any file
        // dialog opens.
        DialogScript script({{"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
        e.w->on_actionExportSeismic_line_triggered();
        script.expectDone();
        EXPECT_EQ(seen.text,
                  "Geographical coordinates are missing, data cannot be exported in KML format");
    }
    // With a reference now set, the tomography export is refused only for the missing grid.
    e.w->document.setGeoCoord(500000, 500100, 4649776.224, 4649776.224, 32633);
    {
        DialogScript script({{"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
        e.w->on_actionExportTomographic_profile_2_KML_triggered();
        script.expectDone();
        EXPECT_EQ(seen.text, "No tomographic grid: data cannot be exported in KML format");
    }
    const std::string dir = testenv::freshDir("kmlfail");
    // A folder that does not exist, and a full disk through a link (the file
    // dialog would add ".kml" to "/dev/full", and asks before it names an
    // existing file).
    std::filesystem::create_symlink("/dev/full", dir + "/full.kml");
    // Two targets: one in a folder that does not exist, one through the link to the full device.
    for (const std::string& path : {dir + "/missing/a.kml", dir + "/full.kml"}) {
        std::vector<DialogScript::Step> steps{
            {"QFileDialog", "Export Seismic Line to KML", saveAs(QString::fromStdString(path))}};
        // exists follows the link and /dev/full exists, so only the link target gets the replace
        // question; the missing-folder path goes straight to the warning.
        if (std::filesystem::exists(path))
            steps.push_back(
                {"QMessageBox", "Export Seismic Line to KML", pressButton(QMessageBox::Yes)});
        steps.push_back({"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)});
        DialogScript script(steps);
        e.w->on_actionExportSeismic_line_triggered();
        script.expectDone();
        // The warning names the path that failed, for either target.
        EXPECT_TRUE(seen.text.contains(QString::fromStdString(path))) << seen.text.toStdString();
    }
    // The failed export did not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
}

TEST(GriddedCommand, NoGridShiftDialogAndFailures)
{
    ExportWindow e;
    // Reused across the passes; each warning overwrites the text before it is checked.
    MessageSeen seen;
    // Without results the grid holds a starting model, not a tomography.
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "a grid without inversion" : "no grid");
        // The survey is reloaded each pass; true makes a grid, which the first pass then drops.
        surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), grid);
        if (!grid)
            e.w->document.grid.reset();
        DialogScript script({{"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
        e.w->on_actionGridded_Data_triggered();
        script.expectDone();
        EXPECT_EQ(seen.text, "No tomographic grid: data cannot be exported");
    }
    // The grid's model stands for the results.
    e.w->document.has_tomographic_info = true;
    // A fresh folder, so v.txt is new and no replace question is asked.
    const std::string dir = testenv::freshDir("xyz");
    {
        // The file dialog, then the export's own options dialog accepted with its defaults.
        DialogScript script(
            {{"QFileDialog", "Export Gridded Data", saveAs(QString::fromStdString(dir + "/v.txt"))},
             {"ExportTomoVelData", nullptr, pressOk()}});
        e.w->on_actionGridded_Data_triggered();
        script.expectDone();
        // A successful export writes some text.
        EXPECT_FALSE(testenv::readText(dir + "/v.txt").empty());
    }
    // A link named with the .txt the file dialog expects, so the name is kept and leads to the
    // full device.
    std::filesystem::create_symlink("/dev/full", dir + "/full.txt");
    // The replace question is answered Yes because the link exists; the options dialog still runs
    // before the write fails, and the warning comes last.
    DialogScript script(
        {{"QFileDialog", "Export Gridded Data", saveAs(QString::fromStdString(dir + "/full.txt"))},
         {"QMessageBox", "Export Gridded Data", pressButton(QMessageBox::Yes)},
         {"ExportTomoVelData", nullptr, pressOk()},
         {"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
    e.w->on_actionGridded_Data_triggered();
    script.expectDone();
    EXPECT_TRUE(seen.text.contains(QString::fromStdString(dir + "/full.txt")));
    // The reason says the target is not a regular file, next to the path named above.
    EXPECT_TRUE(seen.text.contains("not a regular file")) << seen.text.toStdString();
    // The device is still a character device after the failed export.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(ImagesCommand, EveryPictureInOrder)
{
    ExportWindow e;
    // A computed survey, so every section picture is offered and ticked.
    surveytest::computeSurvey(*e.w);
    e.useFakeRenderer();
    const std::string dir = testenv::freshDir("series");
    // The options are accepted as they stand and the folder is chosen through the file dialog.
    DialogScript script(
        {{"selectExport", "Export Images", pressOk()},
         {"QFileDialog", "Select Output Folder", saveAs(QString::fromStdString(dir))}});
    e.w->on_actionImages_triggered();
    script.expectDone();
    // Ten section pictures, drawn in this fixed order of type values.
    EXPECT_EQ(e.calls, (std::vector<int>{5, 4, 2, 3, 7, 10, 9, 12, 8, 11}));
    // Ten names begin with profile, matching the ten renderer calls; the chart and trace pictures
    // are made without the renderer, since it is asked only ten times.
    const char* names[] = {"profile",
                           "profile_rays",
                           "profile_isolines",
                           "profile_isolines_filled",
                           "profile_vertical_gradient",
                           "profile_laplacian_gradient",
                           "profile_gradient_rays",
                           "profile_laplacian_gradient_rays",
                           "profile_gradient_isolines",
                           "profile_laplacian_isolines",
                           "traveltimes",
                           "trace_0",
                           "trace_1",
                           "trace_4"};
    for (const char* n : names) {
        // A QImage built from a path is null when the file is missing or unreadable.
        const QImage image(QString::fromStdString(dir + "/Figure_" + n + ".png"));
        EXPECT_FALSE(image.isNull()) << n;
        // Only the chart and the first trace are checked for size: both come out 2000 by 1666.
        if (std::string(n) == "traveltimes" || std::string(n) == "trace_0") {
            EXPECT_EQ(image.size(), QSize(2000, 1666)) << n;
        }
    }
}

// The engine box chooses the scene of every section picture, except the ODT's
// filled contours, which only the classic scene draws; the bar's two boxes
// reach the picture each as itself.
TEST(ExportCommands, PictureChoicesReachEverySectionPicture)
{
    using Action = void (Tervanelo_MainWindows::*)();
    // The three commands that make section pictures; odt marks the one whose filled contours
    // always stay Classic.
    const struct {
        const char* dialog;
        const char* fileDialog;
        const char* target; // a folder for the series
        Action action;
        bool odt;
    } commands[] = {
        {"Export Images", "Select Output Folder", "",
         &Tervanelo_MainWindows::on_actionImages_triggered, false},
        {"Set images to be included in the document", "Save ODT", "/r.odt",
         &Tervanelo_MainWindows::on_actionODT_triggered, true},
        {"Set images to be included in the document", "Save PDF", "/r.pdf",
         &Tervanelo_MainWindows::on_actionPDF_triggered, false},
    };
    // One window serves all six runs; pictures is cleared before each.
    ExportWindow e;
    surveytest::computeSurvey(*e.w);
    e.useFakeRenderer();
    for (const auto& c : commands) {
        // Each command runs once with each engine, six runs in all.
        for (const PictureStyle chosen : {PictureStyle::New, PictureStyle::Classic}) {
            SCOPED_TRACE(testing::Message()
                         << c.fileDialog << (chosen == PictureStyle::New ? " new" : " classic"));
            // The renderer keeps appending, so the previous run's requests are dropped first.
            e.pictures.clear();
            // A fresh folder each run, so no replace question is asked.
            const std::string dir = testenv::freshDir("styles");
            const auto choose = [chosen](QWidget* d) {
                // A box is clicked only when its state differs, so it ends as on whatever the
                // dialog's default was.
                auto tick = [d](const char* name, bool on) {
                    auto* box = d->findChild<QAbstractButton*>(name);
                    ASSERT_NE(box, nullptr) << name;
                    if (box->isChecked() != on)
                        box->click();
                };
                // The engine box follows the style under test; the other two are set so that their
                // effect on every picture can be checked.
                tick("newRenderEngine", chosen == PictureStyle::New);
                tick("equidistantCB", true);
                tick("horizontalBarCB", false);
                pressOk()(d);
            };
            DialogScript script(
                {{"selectExport", c.dialog, choose},
                 {"QFileDialog", c.fileDialog, saveAs(QString::fromStdString(dir + c.target))}});
            (e.w.get()->*c.action)();
            script.expectDone();
            // Without any request the loop below would check nothing.
            ASSERT_FALSE(e.pictures.empty());
            // At least one filled-contour picture is asked for, so the ODT exception below is
            // really exercised.
            EXPECT_TRUE(std::any_of(e.pictures.begin(), e.pictures.end(), [](const auto& p) {
                return p.type == SectionType::FilledContours;
            }));
            for (const SectionPicture& p : e.pictures) {
                SCOPED_TRACE(sectiontypes::value(p.type));
                // For the ODT, filled contours are Classic whichever engine was chosen; every
                // other picture takes the chosen style.
                const bool filledInOdt = c.odt && p.type == SectionType::FilledContours;
                EXPECT_EQ(p.style, filledInOdt ? PictureStyle::Classic : chosen);
                EXPECT_TRUE(p.equidistantLabels);
                EXPECT_FALSE(p.horizontalBar);
                // Every section picture is requested 4096 wide.
                EXPECT_EQ(p.width, 4096);
            }
        }
    }
}

// A section picture, in the Images, ODT and PDF dialogs and as the KML
// profile, and the section as text, are offered exactly when the survey has
// results: a grid alone is no section. The traces and the travel times are
// offered either way.
TEST(ExportDialogs, OfferASectionPictureExactlyWhenTheSurveyHasResults)
{
    using Action = void (Tervanelo_MainWindows::*)();
    // The three commands whose options dialog offers section pictures.
    const struct {
        const char* dialog;
        Action action;
    } dialogs[] = {
        {"Export Images", &Tervanelo_MainWindows::on_actionImages_triggered},
        {"Set images to be included in the document",
         &Tervanelo_MainWindows::on_actionODT_triggered},
        {"Set images to be included in the document",
         &Tervanelo_MainWindows::on_actionPDF_triggered},
    };
    // The six section picture boxes that follow the survey's results.
    const char* const sectionPictures[] = {
        "checkProf",     "checkProfGradient",     "checkProfLaplacian",
        "checkProfRays", "checkProfGradientRays", "checkProfLaplacianRays"};
    // Two surveys: a computed one with results, and a loaded one with a grid but no inversion.
    for (const bool results : {false, true}) {
        SCOPED_TRACE(results ? "results" : "a grid without inversion");
        // A fresh window per pass, so the second survey inherits no state from the first.
        ExportWindow e;
        if (results)
            surveytest::computeSurvey(*e.w);
        else
            surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
        // One measured travel time, which is what offers the chart, as the basename test below
        // also notes.
        e.w->document.ttArray[0].ttMisurati[3] = 0.01;
        // The menu actions for the tomography KML and the gridded data are enabled exactly when
        // there are results.
        EXPECT_EQ(e.w->ui->actionExportTomographic_profile_2_KML->isEnabled(), results);
        EXPECT_EQ(e.w->ui->actionGridded_Data->isEnabled(), results);
        for (const auto& d : dialogs) {
            SCOPED_TRACE(d.dialog);
            // Object name to its enabled and checked state, filled when the dialog opens.
            std::map<std::string, std::pair<bool, bool>> seen; // enabled, checked
            // The answer records every button and then rejects, so nothing is exported.
            DialogScript script(
                {{"selectExport", d.dialog, [&seen](QWidget* dialog) {
                      for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                          seen[b->objectName().toStdString()] = {b->isEnabled(), b->isChecked()};
                      rejectDialog()(dialog);
                  }}});
            (e.w.get()->*d.action)();
            script.expectDone();
            for (const char* picture : sectionPictures) {
                // at throws if the dialog has no box of that name; each section box is both
                // enabled and ticked exactly when there are results.
                EXPECT_EQ(seen.at(picture).first, results) << picture;
                EXPECT_EQ(seen.at(picture).second, results) << picture;
            }
            // The chart and the traces are enabled in both passes.
            EXPECT_TRUE(seen.at("checkTT").first);
            EXPECT_TRUE(seen.at("checkTraces").first);
        }
    }
}

TEST(ImagesCommand, FailedPicturesAreNamedAndOldOnesKept)
{
    ExportWindow e;
    // A grid without inversion; the next line raises the flag so section pictures are offered.
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
    // Section pictures are offered for results; the grid's model stands for them.
    e.w->document.has_tomographic_info = true;
    // The renderer fails every picture, so the profile cannot be made.
    e.useFakeRenderer(false);
    e.w->document.ttArray[0].ttMisurati[3] = 0.01;
    const std::string dir = testenv::freshDir("failed");
    // An older file at the profile's name, which a failed render must leave untouched.
    testenv::writeText(dir + "/Figure_profile.png", "old picture");
    // A folder at the chart's name, so writing the chart fails with a reason.
    std::filesystem::create_directory(dir + "/Figure_traveltimes.png");
    MessageSeen seen;
    // Only the profile and the chart are kept; both names already exist, so the replace question
    // is answered Yes to all before the warning.
    DialogScript script(
        {{"selectExport", "Export Images", keepOnly({"checkProf", "checkTT"})},
         {"QFileDialog", "Select Output Folder", saveAs(QString::fromStdString(dir))},
         {"Confirm_File_Replace", nullptr, pressButton(QMessageBox::YesToAll)},
         {"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
    e.w->on_actionImages_triggered();
    script.expectDone();
    // The failed profile left the older file's bytes as they were.
    EXPECT_EQ(testenv::readText(dir + "/Figure_profile.png"), "old picture");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/Figure_traveltimes.png"));
    EXPECT_TRUE(seen.text.contains("Figure_profile.png"));
    // The failed chart is named with its file name followed by its reason.
    EXPECT_TRUE(seen.text.contains("Figure_traveltimes.png: ")) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("not a regular file")) << seen.text.toStdString();
}

// The basename starts every file name in the chosen folder: a line break or a
// folder separator in it is refused by the options dialog, which stays open
// with the message and the choices made, so nothing has to be ticked again.
TEST(ImagesCommand, ABasenameThatIsNotOneNameIsRefusedInTheDialog)
{
    ExportWindow e;
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
    e.useFakeRenderer();
    e.w->document.ttArray[0].ttMisurati[3] = 0.01; // "Travel times" offered
    // Five texts, each with a slash, a backslash or a line break, including a trailing one.
    for (const char* typed : {"a/b", "two\nlines", "../up", "back\\slash", "end\n"}) {
        SCOPED_TRACE(typed);
        MessageSeen seen;
        bool stillOpen = false;
        // The first answer unticks the chart and types the basename; the warning follows, then the
        // same dialog is met again, still open.
        DialogScript script(
            {{"selectExport", "Export Images",
              [typed](QWidget* d) {
                  // The click turns the chart box off, as the later check expects.
                  d->findChild<QAbstractButton*>("checkTT")->click();
                  d->findChild<QLineEdit*>("basename")->setText(typed);
                  pressOk()(d);
              }},
             {"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)},
             {"selectExport", "Export Images", [&stillOpen, typed](QWidget* d) {
                  stillOpen = d->isVisible();
                  // The typed text is kept as it was, line break included.
                  EXPECT_EQ(d->findChild<QLineEdit*>("basename")->text(), typed);
                  EXPECT_FALSE(d->findChild<QAbstractButton*>("checkTT")->isChecked());
                  // The traces box, untouched, is still ticked.
                  EXPECT_TRUE(d->findChild<QAbstractButton*>("checkTraces")->isChecked());
                  rejectDialog()(d);
              }}});
        e.w->on_actionImages_triggered();
        script.expectDone();
        // The escaped quotes and backslash form the message as the dialog shows it.
        EXPECT_EQ(seen.text, "The file basename must be one line, without \"/\" or \"\\\".");
        EXPECT_TRUE(stillOpen);
    }
    // The renderer was never asked in any of the five passes.
    EXPECT_TRUE(e.calls.empty());
    // Names with a space, a dash and dots inside are accepted.
    for (const char* name : {"Figure", "survey 12", "line-1.a"})
        EXPECT_TRUE(isPlainBasename(name)) << name;
}

// Pictures take seconds each: an export whose folder takes no file says so,
// with the reason, before the first one is made. The renderer is never
// called and no report picture reaches the work folder.
TEST(ExportCommands, AFolderThatTakesNoFileFailsBeforeAnyPicture)
{
    ExportWindow e;
    surveytest::computeSurvey(*e.w);
    e.useFakeRenderer();
    const std::string dir = testenv::freshDir("no-folder");
    // The folder the user chose, replaced by a plain file once chosen.
    const std::string plain = dir + "/pictures";
    // Builds an answer for the file dialog: the target is chosen, and only then is the folder
    // replaced by a plain file, so the check that refuses it must run after the choice.
    const auto chooseThenReplace = [&plain](const std::string& target) {
        // plain is captured by reference and outlives every answer made here, since it lives until
        // the test ends.
        return [&plain, target](QWidget* d) {
            saveAs(QString::fromStdString(target))(d);
            std::filesystem::remove_all(plain);
            testenv::writeText(plain, "not a folder\n");
        };
    };
    using Action = void (Tervanelo_MainWindows::*)();
    // The three commands, each with the path chosen inside the folder and the start of its
    // warning.
    const struct {
        const char* dialog;
        const char* fileDialog;
        std::string target;
        std::string box;
        Action action;
    } commands[] = {
        {"Export Images", "Select Output Folder", plain, "No picture can be written in " + plain,
         &Tervanelo_MainWindows::on_actionImages_triggered},
        {"Set images to be included in the document", "Save ODT", plain + "/r.odt",
         "Ops! Something wrong writing ODT file", &Tervanelo_MainWindows::on_actionODT_triggered},
        {"Set images to be included in the document", "Save PDF", plain + "/r.pdf",
         "Ops! Something wrong writing PDF file", &Tervanelo_MainWindows::on_actionPDF_triggered},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.fileDialog);
        // remove does nothing when nothing is there, as on the first pass; on later passes it
        // takes away the plain file the previous answer wrote, and the folder is made again so the
        // file dialog sees a folder.
        std::filesystem::remove(plain);
        std::filesystem::create_directory(plain);
        MessageSeen seen;
        // Every picture offered stays chosen.
        DialogScript script({{"selectExport", c.dialog, pressOk()},
                             {"QFileDialog", c.fileDialog, chooseThenReplace(c.target)},
                             {"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
        (e.w.get()->*c.action)();
        script.expectDone();
        // The box begins with the command's header and also names the folder.
        EXPECT_TRUE(seen.text.startsWith(QString::fromStdString(c.box))) << seen.text.toStdString();
        EXPECT_TRUE(seen.text.contains(QString::fromStdString(plain))) << seen.text.toStdString();
        // calls is never cleared here, so this checks that no pass so far reached the renderer.
        EXPECT_TRUE(e.calls.empty());
        // No picture was written into the work folder either.
        for (const auto& entry : std::filesystem::directory_iterator(e.home.workFolder()))
            EXPECT_NE(entry.path().extension(), ".png") << entry.path();
        // The plain file that took the folder's place keeps its bytes.
        EXPECT_EQ(testenv::readText(plain), "not a folder\n");
    }
    // Nothing but the pictures entry was made in the test folder.
    EXPECT_EQ(testenv::otherFiles(dir, {"pictures"}), "");
}

// The image series with the section view's own renderer, both engines and
// the chart and traces: standard output carries the log's lines alone.
TEST(ImagesCommand, PrintsOnlyTheLogsLines)
{
    // No fake renderer here: the section view's own renderer draws the pictures.
    ExportWindow e;
    surveytest::computeSurvey(*e.w);
    e.w->ui->vtk_widget->showType = 2; // contour pictures are offered
    // The series is made once with each engine.
    for (const bool newEngine : {true, false}) {
        SCOPED_TRACE(newEngine ? "new engine" : "classic engine");
        const std::string dir = testenv::freshDir("quiet");
        // The engine box is set first, then only the profile, its contour lines, the chart and the
        // traces are kept and the dialog accepted.
        const auto choose = [newEngine](QWidget* d) {
            auto* engine = d->findChild<QAbstractButton*>("newRenderEngine");
            if (engine->isChecked() != newEngine)
                engine->click();
            keepOnly({"checkProf", "checkProfIsolines", "checkTT", "checkTraces"})(d);
        };
        // Capture starts before the export, so everything printed during it is collected.
        testing::internal::CaptureStdout();
        DialogScript script(
            {{"selectExport", "Export Images", choose},
             {"QFileDialog", "Select Output Folder", saveAs(QString::fromStdString(dir))}});
        e.w->on_actionImages_triggered();
        script.expectDone();
        // C-level output still buffered is flushed so it lands in the captured text.
        std::fflush(stdout);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        // The real renderer wrote these four pictures as regular files.
        for (const char* n : {"profile", "profile_isolines", "traveltimes", "trace_0"})
            EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/Figure_" + n + ".png")) << n;
        // A log line: "[" local time "] " text.
        const QRegularExpression logLine(R"(^\[\d{4}-\d\d-\d\d\.[^\]]+\] )");
        // Every non-empty printed line must have that log prefix.
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(logLine.match(line).hasMatch()) << line.toStdString();
    }
}

TEST(ImagesCommand, CancelledFolderKeepsTheHistory)
{
    ExportWindow e;
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
    // A folder is saved so the history file has known content before the export.
    e.w->saveHistoryFile("/some/folder");
    const std::string history = e.home.workFolder() + "Tervanelo_history.txt";
    // The history as it stood before the export.
    const std::string before = testenv::readText(history);
    // The options are accepted, then the folder dialog is cancelled.
    DialogScript script({{"selectExport", "Export Images", pressOk()},
                         {"QFileDialog", "Select Output Folder", rejectDialog()}});
    e.w->on_actionImages_triggered();
    script.expectDone();
    // Cancelling left the history byte for byte as it was.
    EXPECT_EQ(testenv::readText(history), before);
}

// Names typed without an extension get the one of the chosen format, also
// when the path typed runs through a folder whose name holds a dot, as the
// dialog adds its suffix only to a text without one. Where the extension is
// added after the dialog, which asked about the name typed only, an older file
// of the name made is replaced only when the user says Yes to the question.
TEST(ExportCommands, TypedNamesGetTheFormatsExtension)
{
    ExportWindow e;
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
    // The section's map picture needs results; the grid's model stands for them.
    e.w->document.has_tomographic_info = true;
    // A reference is set, so both KML exports reach their file dialog.
    e.w->document.setGeoCoord(500000, 500100, 4649776.224, 4649776.224, 32633);
    e.useFakeRenderer();
    // Unticks every offered picture, so the reports are written without section pictures.
    const auto noPictures = keepOnly({});
    // Turns a window slot into a call with no arguments, for the save column below.
    const auto window = [&e](void (Tervanelo_MainWindows::*action)()) {
        return [&e, action] { (e.w.get()->*action)(); };
    };
    // The section, geometry and refraction dialogs ask with their own prompts.
    const auto click = [](auto dialog, const char* button) {
        return [dialog, button] { dialog()->template findChild<QPushButton*>(button)->click(); };
    };
    // The palette dialog over the window's palette list.
    const auto palettes = [&e] { return std::make_unique<PaletteDialog>(e.w->paletteList); };
    const auto isolines = [&e] {
        // A contour-line dialog over the document's grid, holding two levels, 1000 and 1500.
        return std::make_unique<contourlines_dialog>(e.w->document.grid.get(), false, 10, true,
                                                     std::set<double>{1000, 1500}, false, true,
                                                     false, false, Qt::black, 10);
    };
    const auto geophones = [] { return std::make_unique<editGeomEdit>(); };
    const auto refraction = [] { return std::make_unique<RefractionProcessingDialog>(); };
    // The CSV delimiter choice, accepted as it stands.
    const DialogScript::Step delimiter{"SelectCSVDelimiterDialog", nullptr, acceptDialog()};
    const struct {
        const char* title;
        const char* typed;
        const char* written;
        std::function<void()> save;
        bool appendsAfterTheDialog; // else the dialog is given the suffix
        const char* question;       // the class of the replace question
        std::vector<DialogScript::Step> before;
        std::vector<DialogScript::Step> after; // once the name is kept
    } cases[] = {
        {"Export Seismic Line to KML",
         "line",
         "line.kml",
         window(&Tervanelo_MainWindows::on_actionExportSeismic_line_triggered),
         false,
         "Confirm_File_Replace",
         {},
         {}},
        {"Export Tomography to KML",
         "profile",
         "profile.kml",
         window(&Tervanelo_MainWindows::on_actionExportTomographic_profile_2_KML_triggered),
         false,
         "Confirm_File_Replace",
         {},
         {}},
        {"Export Gridded Data",
         "velocity_xyz",
         "velocity_xyz.txt",
         window(&Tervanelo_MainWindows::on_actionGridded_Data_triggered),
         false,
         "Confirm_File_Replace",
         {},
         {}},
        {"Save ODT",
         "report",
         "report.odt",
         window(&Tervanelo_MainWindows::on_actionODT_triggered),
         false,
         "Confirm_File_Replace",
         {{"selectExport", nullptr, noPictures}},
         {}},
        {"Save PDF",
         "report",
         "report.pdf",
         window(&Tervanelo_MainWindows::on_actionPDF_triggered),
         false,
         "Confirm_File_Replace",
         {{"selectExport", nullptr, noPictures}},
         {}},
        {"Save TravelTimeExchange",
         "picks",
         "picks.otte",
         window(&Tervanelo_MainWindows::on_actionExport_TravelTimes_triggered),
         false,
         "Confirm_File_Replace",
         {},
         {}},
        {"Save Screenshot",
         "shot",
         "shot.png",
         [&e] {
             e.w->ui->tabWidget->setCurrentIndex(1); // the travel-time chart
             // The screenshot command, called with the chart tab now current.
             e.w->on_actionScreenshot_triggered();
         },
         true,
         "Confirm_File_Replace",
         {},
         {}},
        {"Save Palette",
         "palette",
         "palette.xml",
         click(palettes, "savePaletteButton"),
         true,
         "QMessageBox",
         {},
         {}},
        {"Save Isovalues",
         "levels",
         "levels.csv",
         click(isolines, "save_button"),
         true,
         "QMessageBox",
         {delimiter},
         {}},
        {"Save Geometry",
         "geophones",
         "geophones.csv",
         click(geophones, "save_geometry_button"),
         true,
         "QMessageBox",
         {},
         {delimiter}},
        {"Save Project",
         "plots",
         "plots.png",
         click(refraction, "exportRefPNGButton"),
         false,
         "QMessageBox",
         {},
         {}},
    };
    // The bytes of an older file whose survival shows the answer No.
    const std::string older = "older bytes";
    // A plain folder name and one holding a dot; the cases run once in each.
    for (const char* folder : {"survey", "survey.2024"}) {
        const std::string dir = testenv::freshDir(folder);
        // Decides, with appendsAfterTheDialog, whether a replace question can be checked here.
        const bool dotted = std::string(folder).find('.') != std::string::npos;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(folder) + ": " + c.title);
            // The full path of the name each case should produce.
            const std::string written = dir + "/" + c.written;
            // Each run takes the case's steps before the file dialog, the file dialog with the
            // name typed without extension, then the steps given for the answer.
            const auto run = [&](std::vector<DialogScript::Step> asked) {
                std::vector<DialogScript::Step> steps = c.before;
                steps.push_back(
                    {"QFileDialog", c.title, saveAs(QString::fromStdString(dir + "/" + c.typed))});
                steps.insert(steps.end(), asked.begin(), asked.end());
                DialogScript script(steps);
                c.save();
                script.expectDone();
                // No file of the bare typed name is ever made.
                EXPECT_FALSE(std::filesystem::exists(dir + "/" + c.typed));
            };
            // The steps after the name is kept; the Yes answer is put in front of them below.
            std::vector<DialogScript::Step> kept = c.after;
            // The first run goes into an empty folder, so no question is asked.
            run(kept);
            EXPECT_TRUE(std::filesystem::is_regular_file(written));

            // Else the dialog added the suffix and asked itself.
            if (!dotted && !c.appendsAfterTheDialog)
                continue;
            // The older bytes go at the written name, so the Yes and No answers can be told apart.
            testenv::writeText(written, older);
            // The question comes from the case's own class; with No the older file keeps its
            // bytes.
            run({{c.question, "Confirm file replace", pressButton(QMessageBox::No)}});
            EXPECT_TRUE(testenv::readText(written) == older) << "No replaced the older file";
            // Yes is inserted first, before the case's later steps such as the delimiter choice,
            // since the question comes before them.
            kept.insert(kept.begin(), DialogScript::Step{c.question, "Confirm file replace",
                                                         pressButton(QMessageBox::Yes)});
            run(kept);
            // With Yes the older file is replaced.
            EXPECT_FALSE(testenv::readText(written) == older) << "Yes kept the older file";
        }
    }
}

TEST(ScreenshotCommand, NamesTabsAndFailures)
{
    ExportWindow e;
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
    e.useFakeRenderer();
    const std::string dir = testenv::freshDir("shots");
    // Tab 1 holds the travel-time chart.
    e.w->ui->tabWidget->setCurrentIndex(1);
    {
        // Typed with an upper-case extension, which does not count: .png is appended, making
        // shot.PNG.png.
        DialogScript script({{"QFileDialog", "Save Screenshot",
                              saveAs(QString::fromStdString(dir + "/shot.PNG"))}});
        e.w->on_actionScreenshot_triggered();
        script.expectDone();
        // The chart screenshot comes out 2000 by 1666, the same as the chart picture of the image
        // series.
        EXPECT_EQ(QImage(QString::fromStdString(dir + "/shot.PNG.png")).size(), QSize(2000, 1666));
    }
    // Tab 0 is asked next; no further dialog is scripted for it.
    e.w->ui->tabWidget->setCurrentIndex(0);
    {
        DialogScript script({{"QFileDialog", "Save Screenshot",
                              saveAs(QString::fromStdString(dir + "/traces.png"))}});
        e.w->on_actionScreenshot_triggered();
        script.expectDone();
        // No file was written for tab 0.
        EXPECT_FALSE(std::filesystem::exists(dir + "/traces.png"));
    }
    e.w->ui->tabWidget->setCurrentIndex(2);
    // A folder at the name the command will produce, so the write fails.
    std::filesystem::create_directory(dir + "/taken.png");
    MessageSeen seen;
    // The file dialog, then the scale dialog cancelled, then the warning naming the appended name.
    DialogScript script(
        // Typed without ".png", which the command appends.
        {{"QFileDialog", "Save Screenshot", saveAs(QString::fromStdString(dir + "/taken"))},
         {"set_screenshot_scale_dialog", nullptr, rejectDialog()},
         {"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
    e.w->on_actionScreenshot_triggered();
    script.expectDone();
    EXPECT_TRUE(seen.text.contains(QString::fromStdString(dir + "/taken.png")));
    // The folder is still there after the failure.
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/taken.png"));

    // The travel-time chart of tab 1, over a link to a full disk: refused,
    // and the device stays.
    std::filesystem::create_symlink("/dev/full", dir + "/full.png");
    // Back to the chart tab, whose write goes through the link.
    e.w->ui->tabWidget->setCurrentIndex(1);
    // The link exists, so the replace question is answered Yes before the warning.
    DialogScript full(
        {{"QFileDialog", "Save Screenshot", saveAs(QString::fromStdString(dir + "/full.png"))},
         {"QMessageBox", "Save Screenshot", pressButton(QMessageBox::Yes)},
         {"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
    e.w->on_actionScreenshot_triggered();
    full.expectDone();
    EXPECT_TRUE(seen.text.contains("not a regular file")) << seen.text.toStdString();
    // The device is still a character device after the refused write.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(ReportCommands, StalePicturesNeverReachTheReport)
{
    ExportWindow e;
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
    // Section pictures are offered for results; the grid's model stands for them.
    e.w->document.has_tomographic_info = true;
    // The renderer fails every picture, so the profile cannot be made.
    e.useFakeRenderer(false);
    // A 10 by 10 red picture left in the work folder as a stale file the report must not take up.
    QImage stale(10, 10, QImage::Format_RGB32);
    stale.fill(Qt::red);
    ASSERT_TRUE(stale.save(QString::fromStdString(e.home.workFolder() + "/grid.png")));
    const std::string dir = testenv::freshDir("reports");
    // Only the profile is kept in the reports' options.
    const auto onlyProfile = keepOnly({"checkProf"});
    MessageSeen seen;
    DialogScript script(
        {{"selectExport", "Set images to be included in the document", onlyProfile},
         {"QFileDialog", "Save ODT", saveAs(QString::fromStdString(dir + "/r.odt"))},
         {"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
    e.w->on_actionODT_triggered();
    script.expectDone();
    // The warning names the profile and why it is missing.
    EXPECT_TRUE(seen.text.contains("Profile: the picture could not be made"))
        << seen.text.toStdString();
    // The ODT is still written without the picture.
    ASSERT_TRUE(std::filesystem::exists(dir + "/r.odt"));
    // No 10 x 10 picture inside: Python's zipfile reads the PNG headers.
    const std::string check = "import sys,zipfile,struct\nz=zipfile.ZipFile(sys.argv[1])\n"
                              "print(sum(1 for n in z.namelist() if n.startswith('Pictures/') and "
                              "struct.unpack('>II', z.read(n)[16:24])==(10,10)))";
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", QString::fromStdString(check), QString::fromStdString(dir + "/r.odt")});
    // The check fails if the tool did not finish.
    ASSERT_TRUE(testenv::waitForTool(python));
    // No picture of the stale size is inside.
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "0");

    // The PDF: its section pictures are gone from the work folder afterwards.
    e.useFakeRenderer(true);
    // With a writing renderer the PDF is made with its profile.
    DialogScript pdf({{"selectExport", "Set images to be included in the document", onlyProfile},
                      {"QFileDialog", "Save PDF", saveAs(QString::fromStdString(dir + "/r.pdf"))}});
    e.w->on_actionPDF_triggered();
    pdf.expectDone();
    EXPECT_TRUE(std::filesystem::exists(dir + "/r.pdf"));
    // The stale file is gone from the work folder after the PDF.
    EXPECT_FALSE(std::filesystem::exists(e.home.workFolder() + "/grid.png"));
}

// What a tool prints, trimmed; empty when it could not run.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    // Runs the program with its arguments and waits for it.
    QProcess tool;
    tool.start(program, arguments);
    // A failed run or a non-zero exit gives an empty text.
    if (!testenv::waitForTool(tool) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The pictures of an ODT report (Python's zipfile) or the pages of a PDF
// (pdfinfo); -1 when they cannot be read.
int placesIn(const std::string& report, bool pdf)
{
    // The path as a QString for either tool.
    const QString path = QString::fromStdString(report);
    const QString out =
        pdf ? toolOutput("/usr/bin/pdfinfo", {path})
            : toolOutput("/usr/bin/python3",
                         {"-c",
                          "import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\n"
                          "print(sum(1 for n in z.namelist() if n.startswith('Pictures/')))",
                          path});
    // For the ODT the output is a bare count; an empty output gives -1.
    if (!pdf)
        return out.isEmpty() ? -1 : out.toInt();
    // pdfinfo prints a line such as "Pages:   3", which gives 3; no such line gives -1.
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(out);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// A report has no place for a picture that was asked for and could not be
// made: it holds what a report of the chart alone holds (the PDF's first page
// and its velocity page are always started). The failure names each picture
// as the options dialog does, with its reason, never the work folder's file
// the picture passes through. The reports are driven below their dialogs:
// on a survey without results no section picture is offered there.
TEST(ReportCommands, APictureThatCannotBeMadeHasNoPlaceAndIsNamed)
{
    // Two failures for each report kind: no results, so no section picture is drawn, or a renderer
    // that fails.
    const struct {
        const char* name;
        bool pdf;
        bool results; // the survey has inversion results
        bool rendererWrites;
        const char* reason;
    } cases[] = {
        {"odt, a grid without inversion", false, false, true,
         "the survey has no inversion results"},
        {"pdf, a grid without inversion", true, false, true, "the survey has no inversion results"},
        {"odt, the renderer fails", false, true, false, "the picture could not be made"},
        {"pdf, the renderer fails", true, true, false, "the picture could not be made"},
    };
    // One window serves every case; the result flag, the renderer and calls are reset for each.
    ExportWindow e;
    // A grid without inversion; the result flag is set per case below.
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
    // A report of the travel-time chart alone.
    ExportImageOptions chartOnly;
    chartOnly.exportTT = true;
    // The chart plus three section pictures, all three of which must fail.
    ExportImageOptions asked = chartOnly;
    asked.exportProf = true;
    asked.exportProfVelocityRays = true;
    asked.exportProfGradient = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without results no section picture is drawn; with results each is drawn and fails.
        e.w->document.has_tomographic_info = c.results;
        // A writing renderer in the no-results cases, so only the missing results can explain the
        // failure.
        e.useFakeRenderer(c.rendererWrites);
        // Cleared so the count below covers this case only.
        e.calls.clear();
        const std::string dir = testenv::freshDir("unmade");
        // The same suffix is used for both reports of a case, so their counts compare like with
        // like.
        const std::string suffix = c.pdf ? ".pdf" : ".odt";
        // Calls the controller directly, skipping the options and file dialogs.
        const auto write = [&](const ExportImageOptions& options, const std::string& path) {
            ExportController& exports = e.w->exportController();
            if (c.pdf)
                exports.writePdf(options, QString::fromStdString(path));
            else
                exports.writeOdt(options, QString::fromStdString(path));
        };
        MessageSeen seen;
        // The asked report raises a single warning.
        DialogScript script({{"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)}});
        write(asked, dir + "/asked" + suffix);
        script.expectDone();
        // Each of the three pictures is named with the case's reason.
        for (const char* picture :
             {"Profile", "Profile with rays", "Profile with vertical gradient"}) {
            EXPECT_TRUE(seen.text.contains(QString(picture) + ": " + c.reason))
                << seen.text.toStdString();
        }
        // No file name of a picture appears, and no work-folder path.
        EXPECT_FALSE(seen.text.contains(".png")) << seen.text.toStdString();
        EXPECT_FALSE(seen.text.contains(QString::fromStdString(e.home.workFolder())));
        // With results the renderer is asked once per section picture, three times; without
        // results never.
        EXPECT_EQ(e.calls.size(), c.results ? 3u : 0u) << "a section drawn without results";

        // The chart-only report raises no box, so an empty script must be used up.
        DialogScript quiet({});
        write(chartOnly, dir + "/chart" + suffix);
        quiet.expectDone();
        // The asked report holds as many pictures or pages as the chart-only one, e.g. if the
        // chart report has 3, so does the asked one.
        const int places = placesIn(dir + "/asked" + suffix, c.pdf);
        EXPECT_GT(places, 0);
        EXPECT_EQ(places, placesIn(dir + "/chart" + suffix, c.pdf));
    }
}

// A report that cannot be written says why, logs no success, and an older
// report of that name keeps its bytes.
TEST(ReportCommands, AFailedWriteSaysWhyAndKeepsTheOlderReport)
{
    // A grid without results; no section picture is asked in this test.
    ExportWindow e;
    surveytest::loadSurvey(*e.w, surveytest::twoLayerShots(2), true);
    e.useFakeRenderer();
    const std::string dir = testenv::freshDir("report-fail");
    using Action = void (Tervanelo_MainWindows::*)();
    const struct {
        const char* title;
        const char* box;
        Action action;
        const char* suffix;
    } reports[] = {
        {"Save ODT", "Ops! Something wrong writing ODT file",
         &Tervanelo_MainWindows::on_actionODT_triggered, ".odt"},
        {"Save PDF", "Ops! Something wrong writing PDF file",
         &Tervanelo_MainWindows::on_actionPDF_triggered, ".pdf"},
    };
    // The ODT, then the PDF, each into two targets that cannot be written.
    for (const auto& r : reports) {
        // The dialog adds an extension to "/dev/full": a link with one leads there.
        const std::string full = dir + "/full" + r.suffix;
        // A link per suffix, so the file dialog keeps the name and the write leads to the full
        // device.
        std::filesystem::create_symlink("/dev/full", full);
        // Each target with the reason its warning must give and whether the name already exists.
        const struct {
            std::string path;
            const char* reason;
            bool asksToReplace;
        } targets[] = {
            {dir + "/missing/r" + r.suffix, "does not exist", false},
            {full, "not a regular file", true},
        };
        for (const auto& t : targets) {
            SCOPED_TRACE(std::string(r.title) + " " + t.path);
            MessageSeen seen;
            // Nothing ticked, then the file dialog with the target.
            std::vector<DialogScript::Step> steps{
                {"selectExport", nullptr, keepOnly({})},
                {"QFileDialog", r.title, saveAs(QString::fromStdString(t.path))}};
            // Only the link exists beforehand, so only it is met by the replace question.
            if (t.asksToReplace)
                steps.push_back({"QMessageBox", r.title, pressButton(QMessageBox::Yes)});
            steps.push_back({"QMessageBox", "Warning", pressButton(QMessageBox::Ok, &seen)});
            DialogScript script(steps);
            (e.w.get()->*r.action)();
            script.expectDone();
            // The box begins with the report's header on its own line, with the reason after it.
            EXPECT_TRUE(seen.text.startsWith(QString(r.box) + "\n")) << seen.text.toStdString();
            EXPECT_TRUE(seen.text.contains(t.reason)) << seen.text.toStdString();
        }
    }
    // No failed write created the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    const std::string log = testenv::readText(e.w->logFile);
    // No success was logged for any of the four failures.
    EXPECT_EQ(log.find("COMPLETED"), std::string::npos) << log;
    // The failed ODT write through the link is logged with its path and FAILED.
    EXPECT_NE(log.find("Saving : " + dir + "/full.odt ... FAILED."), std::string::npos) << log;
}

} // namespace
