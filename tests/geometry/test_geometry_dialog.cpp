// The survey geometry dialog driven through its widgets: row texts, selection
// and removal, shot and spread editing, loading and saving the shot file, and
// the document left alone until OK.

#include "dialogsetgeometry.h"
#include "editgeomedit.h"
#include "editgeomwidget.h"
#include "geometrytesthelpers.h"
#include "geomtextwidget.h"
#include "paintcounter.h"
#include "shoteditdialog.h"
#include "shoteditwidget.h"
#include "showgeometry.h"
#include "testenv.h"
#include "tomodocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <fstream>

namespace
{

// Builds a trace set with two traces, both of kind Ordinary, under the given file name. The row
// tests expect a shot with such a set to be listed as "File name <name>".
TraceSet ordinarySet(const std::string& fileName)
{
    TraceSet set;
    set.fileName = fileName;
    set.traces.resize(2);
    for (Trace& trace : set.traces)
        trace.kind = Trace::Ordinary;
    return set;
}

// Five shots s0.sg2 ... s4.sg2, each with its own trace set, on two spreads;
// spread 1 has 24 geophones.
struct Survey {
    // Each inner vector is one spread. Its geophones are listed in order, and a shot's indexStesa
    // selects which spread it uses.
    std::vector<std::vector<Point2D>> spreads;
    std::vector<TravelTime> shots;
    std::vector<TraceSet> traceSets;

    Survey()
    {
        // Spread 0 has three geophones at x 0, 5 and 10. The first spread row therefore reads
        // "Geometry ID: 0\n0 5 10 ".
        spreads.push_back({{0, 100}, {5, 101}, {10, 102}});
        spreads.emplace_back();
        // Spread 1 puts its 24 geophones at x 20 to 43, all at elevation 100.
        for (int i = 0; i < 24; ++i)
            spreads.back().push_back({20.0 + i, 100});
        // Shot i sits at x = 10i + 0.5 and y = 100 + 0.25i, uses spread i % 2, and has trace set
        // i. For example, shot 3 is at (30.5, 100.75) on spread 1, which is the value the save
        // tests expect in the file.
        for (uint32_t i = 0; i < 5; ++i) {
            TravelTime shot;
            shot.indexStesa = i % 2;
            shot.traceSetID = i;
            shot.shotPos2d = {10.0 * i + 0.5, 100 + 0.25 * i};
            // Both time vectors are sized to the geophone count of the shot's spread, so every
            // record matches its spread.
            shot.ttMisurati.assign(spreads[i % 2].size(), 0.001 * i);
            shot.ttCalcolati.assign(spreads[i % 2].size(), 0.0);
            shots.push_back(shot);
            traceSets.push_back(ordinarySet("s" + std::to_string(i) + ".sg2"));
        }
    }
};

// The fixture builds the dialog only in open(). A test can therefore change survey or prompts
// first, and those changes are what the dialog is built from.
class GeometryDialog : public ::testing::Test
{
protected:
    Survey survey;
    FakePrompts prompts;
    // Each test gets a fresh folder for the shot files it loads and saves.
    std::string dir = testenv::freshDir("geometry-dialog");
    std::unique_ptr<DialogSetGeometry> dialog;

    // The dialog receives the survey's lists and an xShift of 1.5. The fake prompts are installed
    // before the lists are filled and the dialog is shown.
    void open()
    {
        dialog = std::make_unique<DialogSetGeometry>(survey.spreads, survey.shots, survey.traceSets,
                                                     1.5);
        dialog->setPrompts(prompts);
        dialog->fillGeometryLists();
        dialog->show();
    }

    // Rows are the geomTextWidget children of the scroll area's content widget. "scrollArea" holds
    // the shot rows and "scrollArea_2" holds the spread rows.
    std::vector<geomTextWidget*> rowsIn(const char* scrollArea)
    {
        return childrenOf<geomTextWidget>(*dialog->findChild<QScrollArea*>(scrollArea)->widget());
    }
    std::vector<geomTextWidget*> shotRows() { return rowsIn("scrollArea"); }
    std::vector<geomTextWidget*> spreadRows() { return rowsIn("scrollArea_2"); }
    static QString text(geomTextWidget* row)
    {
        return row->findChild<QTextEdit*>("textEdit")->toPlainText();
    }
    // Clicks the row's check box at its centre with a real mouse event, so the dialog reacts
    // through the same signal path a user would trigger.
    static void click(geomTextWidget* row)
    {
        auto* box = row->findChild<QCheckBox*>("checkBox");
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    }
    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(name); }
    // The ASSERT returns only from this helper, not from the test. A missing button is reported,
    // and the test then carries on.
    void press(const char* name)
    {
        ASSERT_NE(button(name), nullptr) << name;
        button(name)->click();
    }
    showGeometry* plot() { return dialog->findChild<showGeometry*>("geometry"); }

    // Writes the content to shots.csv and answers the open and delimiter prompts before pressing
    // load. An empty openName acts as a cancelled file choice.
    void load(const std::string& content, const std::string& delimiter)
    {
        testenv::writeText(dir + "/shots.csv", content);
        prompts.openName = QString::fromStdString(dir + "/shots.csv");
        prompts.delimiter = delimiter;
        press("loadShotsButton");
    }
    // Gives the shot positions held in the dialog's own list, in row order.
    std::vector<Point2D> positions() const
    {
        std::vector<Point2D> result;
        for (const TravelTime& shot : dialog->travelTimes)
            result.push_back(shot.shotPos2d);
        return result;
    }
};

// Immediately after opening, buttons that act on checked rows are off, and buttons that need no
// selection are on.
TEST_F(GeometryDialog, FormStartsWithEditingButtonsOff)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), "Set survey geometry - Dialog");
    // The minimum size is checked as well as the title, so a change to the form's layout is
    // caught.
    EXPECT_EQ(dialog->minimumSize(), QSize(775, 545));
    EXPECT_EQ(shotRows().size(), 5u);
    EXPECT_EQ(spreadRows().size(), 2u);
    for (const char* name :
         {"addShotButton", "removeShotButton", "editShotButton", "pushGeomEditButton"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    for (const char* name : {"SelectAllButton", "loadShotsButton", "saveShotsButton",
                             "selectAllStesaButton", "addStesa"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    // A spread row's text is its ID on the first line, then each geophone's x followed by a space.
    EXPECT_EQ(text(spreadRows()[0]), "Geometry ID: 0\n0 5 10 ");
}

// Row texts before and after a load: the listing ends " m.", the refreshed text " m".
struct RowTextCase {
    const char* name;
    // Changes applied to the survey before the dialog is opened.
    std::function<void(Survey&)> change;
    // Index of the shot row whose text is checked.
    size_t shot;
    QString listing;
    QString refreshed;
};

class ShotRowText : public GeometryDialog, public ::testing::WithParamInterface<RowTextCase>
{
};

// Checks the same row twice: as first listed from the trace set, and after a load refreshes every
// row. The two texts differ, at least in the trailing period.
TEST_P(ShotRowText, ListingAndRefresh)
{
    const RowTextCase& c = GetParam();
    c.change(survey);
    open();
    EXPECT_EQ(text(shotRows()[c.shot]), c.listing);
    load("", ";"); // an empty file changes no shot but refreshes every row
    ASSERT_TRUE(prompts.errors.empty());
    EXPECT_EQ(text(shotRows()[c.shot]), c.refreshed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShotRowText,
    ::testing::Values(
        RowTextCase{"OneFile", [](Survey&) {}, 1,
                    "File name s1.sg2\nGeophone geometry ID: 1 Shot position: 10.5 m.",
                    "File name s1.sg2\nGeophone geometry ID: 1 Shot position: 10.5 m"},
        RowTextCase{"TwoPolarity",
                    [](Survey& s) {
                        // A two-polarity set has no single file name. The listing shows the DX and
                        // SX names, while the refreshed row shows an empty "File name ".
                        TraceSet& set = s.traceSets[2];
                        set.fileName.clear();
                        set.fileNameDX = "/d/dx 2.sg2";
                        set.fileNameSX = "/d/sx 2.sg2";
                        for (Trace& trace : set.traces)
                            trace.kind = Trace::TwoPolarity;
                    },
                    2,
                    "File name DX: /d/dx 2.sg2\nFile name SX: /d/sx 2.sg2\n"
                    "Geophone geometry ID: 0 Shot position: 20.5 m.",
                    "File name \nGeophone geometry ID: 0 Shot position: 20.5 m"},
        RowTextCase{"NoTraceSets", [](Survey& s) { s.traceSets.clear(); }, 3,
                    "Shot ID 3\nGeophone geometry ID: 1 Shot position: 30.5 m.",
                    "Shot ID 3\nGeophone geometry ID: 1 Shot position: 30.5 m"},
        // A damaged project: a record without trace set beside loaded ones.
        RowTextCase{"TraceSetMissing",
                    [](Survey& s) { s.shots[4].traceSetID = TravelTime::NoTraceSet; }, 4,
                    "Shot ID 4\nGeophone geometry ID: 0 Shot position: 40.5 m.",
                    "Shot ID 4\nGeophone geometry ID: 0 Shot position: 40.5 m"},
        RowTextCase{"TraceSetWithoutTraces", [](Survey& s) { s.traceSets[0].traces.clear(); }, 0,
                    "File name s0.sg2\nGeophone geometry ID: 0 Shot position: 0.5 m.",
                    "File name s0.sg2\nGeophone geometry ID: 0 Shot position: 0.5 m"},
        RowTextCase{"NameWithMarkup", [](Survey& s) { s.traceSets[1].fileName = "a<b>&c.sg2"; }, 1,
                    "File name a<b>&c.sg2\nGeophone geometry ID: 1 Shot position: 10.5 m.",
                    "File name a<b>&c.sg2\nGeophone geometry ID: 1 Shot position: 10.5 m"}),
    [](const ::testing::TestParamInfo<RowTextCase>& p) { return std::string(p.param.name); });

// A checked shot row enables remove and edit but not spread editing. Unchecking the row turns them
// off again.
TEST_F(GeometryDialog, CheckingRowsEnablesTheirButtons)
{
    open();
    click(shotRows()[2]);
    EXPECT_TRUE(button("removeShotButton")->isEnabled());
    EXPECT_TRUE(button("editShotButton")->isEnabled());
    EXPECT_FALSE(button("pushGeomEditButton")->isEnabled());
    click(shotRows()[2]);
    EXPECT_FALSE(button("removeShotButton")->isEnabled());
    EXPECT_FALSE(button("editShotButton")->isEnabled());

    // With every spread selected, the spread edit button is enabled and adding a shot is disabled.
    press("selectAllStesaButton");
    EXPECT_TRUE(button("pushGeomEditButton")->isEnabled());
    for (geomTextWidget* row : spreadRows())
        EXPECT_TRUE(row->isChecked());
    EXPECT_FALSE(button("addShotButton")->isEnabled());
}

// Removing shots 1 and 3 leaves shots 0, 2 and 4. Their trace sets s0, s2 and s4 are kept in
// order, and their IDs are renumbered 0, 1 and 2 so they still index the shortened list.
TEST_F(GeometryDialog, RemovingShotsRenumbersTheirTraceSets)
{
    open();
    click(shotRows()[1]);
    click(shotRows()[3]);
    press("removeShotButton");

    ASSERT_EQ(dialog->travelTimes.size(), 3u);
    std::vector<uint32_t> ids;
    for (const TravelTime& shot : dialog->travelTimes)
        ids.push_back(shot.traceSetID);
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(positions(),
              (std::vector<Point2D>{survey.shots[0].shotPos2d, survey.shots[2].shotPos2d,
                                    survey.shots[4].shotPos2d}));
    std::vector<std::string> names;
    for (const TraceSet& set : dialog->traceSets)
        names.push_back(set.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{"s0.sg2", "s2.sg2", "s4.sg2"}));
    EXPECT_TRUE(dialog->spreads == survey.spreads);
    EXPECT_EQ(shotRows().size(), 3u);
    EXPECT_EQ(text(shotRows()[1]).left(16), "File name s2.sg2");
    // No row is checked after a removal, so the row buttons are off again.
    EXPECT_FALSE(button("removeShotButton")->isEnabled());
    EXPECT_FALSE(button("editShotButton")->isEnabled());
}

// Removing every shot also empties the trace sets, but the spreads and their rows remain.
TEST_F(GeometryDialog, RemovingEveryShotKeepsTheSpreads)
{
    open();
    press("SelectAllButton");
    press("removeShotButton");
    EXPECT_TRUE(dialog->travelTimes.empty());
    EXPECT_TRUE(dialog->traceSets.empty());
    EXPECT_TRUE(dialog->spreads == survey.spreads);
    EXPECT_TRUE(shotRows().empty());
    EXPECT_EQ(spreadRows().size(), 2u);
}

// Shot 2 refers to no trace set. Removing it drops no set, and the other shots keep IDs 0, 1, 3
// and 4 without renumbering.
TEST_F(GeometryDialog, RemovingAShotWithoutTraceSetKeepsTheTraceSets)
{
    survey.shots[2].traceSetID = TravelTime::NoTraceSet;
    open();
    click(shotRows()[2]);
    press("removeShotButton");
    EXPECT_TRUE(dialog->traceSets == survey.traceSets);
    std::vector<uint32_t> ids;
    for (const TravelTime& shot : dialog->travelTimes)
        ids.push_back(shot.traceSetID);
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 3, 4}));
}

// The counter is reset after the first grab so that only paints caused by the load are counted.
TEST_F(GeometryDialog, LoadingShotsMovesThemByOrderAndRepaintsThePlot)
{
    open();
    QApplication::processEvents();
    PaintCounter counter;
    plot()->installEventFilter(&counter);
    const QImage before = plot()->grab().toImage();
    counter.paints = 0;

    // A load moves shots in file order. Three lines replace the positions of shots 0, 1 and 2, and
    // shots 3 and 4 keep theirs.
    load("a;10;100\nb;20;101\nc;30;102\n", ";");
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "the plot was not repainted";
    EXPECT_NE(plot()->grab().toImage(), before);

    EXPECT_TRUE(prompts.errors.empty());
    ASSERT_EQ(prompts.fileQuestions.size(), 1u);
    EXPECT_EQ(prompts.fileQuestions[0].title, "Open Geometry");
    // Both the open and save file prompts start in the home folder.
    EXPECT_EQ(prompts.fileQuestions[0].folder, QDir::homePath());
    EXPECT_EQ(prompts.fileQuestions[0].filter, "CSV format (*.csv)");
    EXPECT_EQ(positions(), (std::vector<Point2D>{{10, 100},
                                                 {20, 101},
                                                 {30, 102},
                                                 survey.shots[3].shotPos2d,
                                                 survey.shots[4].shotPos2d}));
    for (geomTextWidget* row : shotRows())
        EXPECT_TRUE(text(row).endsWith(" m")) << text(row);
    EXPECT_TRUE(text(shotRows()[2]).endsWith("Shot position: 30 m"));

    // Saved again with another delimiter: the loaded values, then shots 3 and 4.
    prompts.saveName = QString::fromStdString(dir + "/saved");
    // The save uses "," while the load used ";", so the saved lines show the delimiter is asked
    // for again.
    prompts.delimiter = ",";
    press("saveShotsButton");
    EXPECT_TRUE(prompts.errors.empty());
    // Each saved line is the shot's trace set file name followed by its position. ".csv" was added
    // to the name "saved".
    EXPECT_EQ(testenv::readText(dir + "/saved.csv"), "s0.sg2,10,100\ns1.sg2,20,101\ns2.sg2,30,102\n"
                                                     "s3.sg2,30.5,100.75\ns4.sg2,40.5,101\n");
    EXPECT_EQ(prompts.fileQuestions[1].title, "Save Geometry");
    EXPECT_EQ(prompts.fileQuestions[1].folder, QDir::homePath());
    EXPECT_EQ(prompts.fileQuestions[1].filter, "Geophones Geometry (*csv)");
}

// The file has seven lines but there are five shots. The first five set x 0 to 4 with y 200 to
// 204, and the rest are dropped. "(blank space)" splits each line on spaces.
TEST_F(GeometryDialog, ExtraRowsOfAShotFileAreIgnored)
{
    open();
    std::string content;
    for (int i = 0; i < 7; ++i)
        content += "x " + std::to_string(i) + " " + std::to_string(200 + i) + "\n";
    load(content, "(blank space)");
    EXPECT_EQ(positions(),
              (std::vector<Point2D>{{0, 200}, {1, 201}, {2, 202}, {3, 203}, {4, 204}}));
}

struct BadLoadCase {
    const char* name;
    std::string content;
    // Text shown before the line break in the error.
    QString message;
    std::string reason; // after the file's path
};

class BadShotFile : public GeometryDialog, public ::testing::WithParamInterface<BadLoadCase>
{
};

// A bad file produces exactly one error, and the message names the file's path and the reason. No
// shot changes, and the rows keep the listing's " m." ending because they are not refreshed.
TEST_P(BadShotFile, ChangesNothing)
{
    open();
    load(GetParam().content, ";");
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0].first, "Error Message");
    EXPECT_EQ(prompts.errors[0].second,
              GetParam().message + "\n" +
                  QString::fromStdString(dir + "/shots.csv: " + GetParam().reason));
    EXPECT_TRUE(dialog->travelTimes == survey.shots);
    EXPECT_TRUE(text(shotRows()[0]).endsWith(" m."));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadShotFile,
    ::testing::Values(BadLoadCase{"OneNumber", "a;10\n", "Invalid shot file. 0",
                                  "line 1: fewer than two numbers"},
                      BadLoadCase{"SecondLine", "a;1;2\nb;3\n", "Invalid shot file. 1",
                                  "line 2: fewer than two numbers"},
                      BadLoadCase{"BlankLine", "a;1;2\n   \n", "Invalid shot file. 1",
                                  "line 2: fewer than two numbers"},
                      // Never cut or clamped: the line and the field are named.
                      BadLoadCase{"NotANumber", "a;1;2\nb;3;4m\n", "Invalid shot file. 1",
                                  "line 2: not a number: 4m"},
                      BadLoadCase{"Infinite", "a;inf;2\n", "Invalid shot file. 0",
                                  "line 1: not a number: inf"}),
    [](const ::testing::TestParamInfo<BadLoadCase>& p) { return std::string(p.param.name); });

// The first load is cancelled at the file choice and the second at the delimiter. The save below
// also stops, because delimiterAccepted is still false, so no file is written and no error is
// raised.
TEST_F(GeometryDialog, CancelledLoadAndSaveDoNothing)
{
    open();
    prompts.openName.clear();
    press("loadShotsButton");
    testenv::writeText(dir + "/shots.csv", "a;1;2\n");
    prompts.openName = QString::fromStdString(dir + "/shots.csv");
    prompts.delimiterAccepted = false;
    press("loadShotsButton");
    EXPECT_TRUE(dialog->travelTimes == survey.shots);

    prompts.saveName = QString::fromStdString(dir + "/never.csv");
    press("saveShotsButton");
    EXPECT_FALSE(std::ifstream(dir + "/never.csv").good());
    EXPECT_TRUE(prompts.errors.empty());
}

// Without trace sets, each saved line is labelled "shot_id_<index>". The name ids.csv already ends
// in .csv and is used as given.
TEST_F(GeometryDialog, SavedLabelsWithoutTraceSetsAndFailedSave)
{
    survey.traceSets.clear();
    open();
    prompts.saveName = QString::fromStdString(dir + "/ids.csv");
    prompts.delimiter = "(blank space)";
    press("saveShotsButton");
    EXPECT_EQ(testenv::readText(dir + "/ids.csv"), "shot_id_0 0.5 100\nshot_id_1 10.5 100.25\n"
                                                   "shot_id_2 20.5 100.5\nshot_id_3 30.5 100.75\n"
                                                   "shot_id_4 40.5 101\n");
    // A write that fails says so with the writer's reason, not with the
    // reader's word for a bad file: a missing folder, and /proc, which
    // takes no file even from root.
    prompts.saveName = QString::fromStdString(dir + "/missing/ids.csv");
    // Saving into a folder that does not exist reports "does not exist" with the folder's path
    // under the writer's message.
    press("saveShotsButton");
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0].first, "Error Message");
    EXPECT_EQ(prompts.errors[0].second,
              QString::fromStdString("The geometry file cannot be written.\nthe folder " + dir +
                                     "/missing does not exist"));
    // Only the start of the message is checked, because the rest depends on the system's error
    // text.
    prompts.saveName = "/proc/ids.csv";
    press("saveShotsButton");
    ASSERT_EQ(prompts.errors.size(), 2u);
    EXPECT_TRUE(prompts.errors[1].second.startsWith(
        "The geometry file cannot be written.\ncannot create a file in /proc: "))
        << prompts.errors[1].second.toStdString();
}

// The editor opens modally while the press is running, so its handler is registered before the
// press. The handler moves x to 55.5 and picks spread 1, and y stays at 100.5.
TEST_F(GeometryDialog, EditingAShotThroughTheShotEditor)
{
    open();
    click(shotRows()[2]);
    whenModal<shotEditDialog>([](shotEditDialog* editor) {
        const auto rows = childrenOf<shotEditWidget>(*editor);
        ASSERT_EQ(rows.size(), 1u);
        rows[0]->findChild<QDoubleSpinBox*>("lineEdit")->setValue(55.5);
        rows[0]->findChild<QComboBox*>("comboBox")->setCurrentIndex(1);
        editor->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    press("editShotButton");
    EXPECT_EQ(dialog->travelTimes[2].shotPos2d, (Point2D{55.5, 100.5}));
    EXPECT_EQ(dialog->travelTimes[2].indexStesa, 1u);
    EXPECT_EQ(text(shotRows()[2]),
              "File name s2.sg2\nGeophone geometry ID: 1 Shot position: 55.5 m");
    // Editing a shot leaves every trace set as it was.
    EXPECT_TRUE(dialog->traceSets == survey.traceSets);
}

// With a spread row checked, adding opens an editor whose frame is enabled. Entering 4 and
// pressing set creates four rows, which are filled with x 50 to 53 at y 90.
TEST_F(GeometryDialog, AddingASpread)
{
    open();
    click(spreadRows()[0]);
    whenModal<editGeomEdit>([](editGeomEdit* editor) {
        EXPECT_TRUE(editor->findChild<QFrame*>("frame")->isEnabled());
        editor->findChild<QLineEdit*>("lineEdit")->setText("4");
        editor->findChild<QPushButton*>("setButton")->click();
        const auto rows = childrenOf<editGeomWidget>(*editor);
        ASSERT_EQ(rows.size(), 4u);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i]->setRow("", 50.0 + i, 90);
        editor->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    press("addStesa");
    ASSERT_EQ(dialog->spreads.size(), 3u);
    EXPECT_EQ(dialog->spreads[2], (std::vector<Point2D>{{50, 90}, {51, 90}, {52, 90}, {53, 90}}));
    ASSERT_EQ(spreadRows().size(), 3u);
    // The new spread is given ID 2, the next after 0 and 1, and every spread row is unchecked once
    // it is added.
    EXPECT_EQ(text(spreadRows()[2]), "Geometry ID: 2\n50 51 52 53 ");
    for (geomTextWidget* row : spreadRows())
        EXPECT_FALSE(row->isChecked());

    // A cancelled editor adds no spread.
    whenModal<editGeomEdit>([](editGeomEdit* editor) {
        editor->findChild<QDialogButtonBox*>("buttonBox")
            ->button(QDialogButtonBox::Cancel)
            ->click();
    });
    press("addStesa");
    EXPECT_EQ(dialog->spreads.size(), 3u);
}

// Both spreads are selected, so one editor opens per spread, in turn, each with its frame
// disabled. Each editor moves its first geophone 1 m left: spread 0 goes from 0 to -1, and spread
// 1 from 20 to 19.
TEST_F(GeometryDialog, EditingSpreadsOneAfterTheOther)
{
    open();
    press("selectAllStesaButton");
    int editors = 0;
    std::function<void(editGeomEdit*)> edit = [&](editGeomEdit* editor) {
        ++editors;
        EXPECT_FALSE(editor->findChild<QFrame*>("frame")->isEnabled());
        const auto rows = childrenOf<editGeomWidget>(*editor);
        rows[0]->setX(rows[0]->x() - 1);
        // The first editor registers the handler for the second before pressing OK. The editors
        // check stops a third handler from being registered.
        if (editors == 1)
            whenModal<editGeomEdit>(edit);
        editor->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    };
    whenModal<editGeomEdit>(edit);
    press("pushGeomEditButton");
    EXPECT_EQ(editors, 2);
    ASSERT_EQ(dialog->spreads[1].size(), 24u);
    EXPECT_EQ(dialog->spreads[1][0], (Point2D{19, 100}));
    EXPECT_EQ(dialog->spreads[0][0], (Point2D{-1, 100}));
    EXPECT_TRUE(text(spreadRows()[1]).startsWith("Geometry ID: 1\n19 21 22 "));
}

// The document is handed to the dialog as the main window does it.
class DocumentRoundTrip : public GeometryDialog
{
protected:
    TomoDocument document;

    // Copies the survey into the document's fields, so the tests can later compare the document
    // with the untouched survey.
    void SetUp() override
    {
        document.goephonesStringSet = survey.spreads;
        document.ttArray = survey.shots;
        document.traceSets = survey.traceSets;
        document.xShift = 1.5;
    }

    // Removes shot 1, edits shot 0 and loads a shot file, then presses the button.
    void editAndClose(QDialogButtonBox::StandardButton closeWith)
    {
        // The dialog is built from the document's own lists, so any write back into them would
        // show in the comparisons that follow.
        dialog = std::make_unique<DialogSetGeometry>(document.goephonesStringSet, document.ttArray,
                                                     document.traceSets, document.xShift);
        dialog->setPrompts(prompts);
        dialog->fillGeometryLists();
        testenv::writeText(dir + "/shots.csv", "a;7;8\n");
        // Runs inside exec(), after this function has returned.
        whenModal<DialogSetGeometry>([this, closeWith](DialogSetGeometry*) {
            // Removing shot 1 leaves four shots. Shot 0 is then edited to y 90, and the load of
            // "a;7;8" afterwards moves it to (7, 8).
            click(shotRows()[1]);
            press("removeShotButton");
            click(shotRows()[0]);
            whenModal<shotEditDialog>([](shotEditDialog* editor) {
                childrenOf<shotEditWidget>(*editor)[0]
                    ->findChild<QDoubleSpinBox*>("lineEdit_2")
                    ->setValue(90);
                editor->findChild<QDialogButtonBox*>("buttonBox")
                    ->button(QDialogButtonBox::Ok)
                    ->click();
            });
            press("editShotButton");
            load("a;7;8\n", ";");
            // Pressing the chosen button ends exec() with that result.
            dialog->findChild<QDialogButtonBox*>("buttonBox")->button(closeWith)->click();
        });
    }
};

TEST_F(DocumentRoundTrip, CancelLeavesTheDocumentAsItWas)
{
    // After cancel, exec() returns Rejected. The dialog holds the four edited shots while the
    // document's three lists are unchanged.
    editAndClose(QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(dialog->travelTimes.size(), 4u) << "the edits did happen in the dialog";
    EXPECT_TRUE(document.goephonesStringSet == survey.spreads);
    EXPECT_TRUE(document.ttArray == survey.shots);
    EXPECT_TRUE(document.traceSets == survey.traceSets);
}

TEST_F(DocumentRoundTrip, OkHandsBackTheEditedLists)
{
    // After OK, the document is still unchanged. The dialog's lists hold the edits: shot 0 at (7,
    // 8), the former shot 2 second, four trace sets and the original spreads.
    editAndClose(QDialogButtonBox::Ok);
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_TRUE(document.ttArray == survey.shots) << "only the caller changes the document";
    ASSERT_EQ(dialog->travelTimes.size(), 4u);
    EXPECT_EQ(dialog->travelTimes[0].shotPos2d, (Point2D{7, 8}));
    EXPECT_EQ(dialog->travelTimes[1].shotPos2d, survey.shots[2].shotPos2d);
    EXPECT_EQ(dialog->traceSets.size(), 4u);
    EXPECT_TRUE(dialog->spreads == survey.spreads);
}
} // namespace
