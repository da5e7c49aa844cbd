// The converter's dialog driven through its prompts: the page decides the
// conversion, the boxes say what happened, and a failed conversion leaves no
// output file. One test goes through Qt's own file dialog and message box.

#include "convert2tervanelodialog.h"
#include "converterprompts.h"
#include "convertertestutil.h"
#include "limitedfolder.h"
#include "modalwatcher.h"
#include "otheruser.h"
#include "seismicconversions.h"
#include "setshotpositiondialog.h"
#include "targetfile.h"
#include "testenv.h"
#include "ui_convert2tervanelodialog.h"
#include "ui_setshotpositiondialog.h"
#include "unaskedprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBox>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace convertertest;

namespace
{

const QString SeismicUnix = "Seismic Unix (*.su)";
// The two blanks inside the parentheses are part of the filter text; the Qt dialog test compares
// it only after simplified().
const QString Dolang = "Dolang seismic file (*.*DT  )";
const QString AllFiles = "All Files (*)";
const QString Generic = "Generic text file (*.txt)";
const QString Geogiga = "Geogiga text file (*.txt)";

using Box = std::pair<QString, QString>;
// A box is its title and its text; in these three the text is only the first line that boxProblems
// checks.
const Box Done{"Info", "Conversion done"};
const Box NotCompleted{"Warning", "Ops... Conversion not completed"};
const Box NotRecognized{"Warning", "Ops... Input format not recognized"};

// Answers each prompt from the fields set before a click and records what the dialog asked and
// showed, so a test can check both without any window opening.
class FakePrompts : public UnaskedPrompts<ConverterPrompts>
{
public:
    // Answers: names (empty: Cancel) and the filter the user leaves selected
    // (empty: the one the dialog opened with).
    QStringList openNames;
    QString filterChosen;
    QString saveName;
    // Consumed front first, one entry per shotPosition call, so the entries answer the files in
    // the order the dialog asks for them.
    std::deque<std::optional<std::pair<double, double>>> positions; // nullopt: Cancel

    // The answer to a question with Yes and No; unset: no such question is
    // expected.
    std::optional<QMessageBox::StandardButton> yesOrNo;

    // What was asked and shown.
    std::vector<std::pair<double, double>> preFilled;
    std::vector<Box> boxes;
    std::vector<PromptMessage> questions; // those with Yes and No

    // QStringList::value(0) gives an empty string when no names are set, which the dialog takes as
    // Cancel.
    QString openFileName(QWidget*, const QString&, const QString&, const QString&,
                         QString* selected) override
    {
        choose(selected);
        return openNames.value(0);
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&,
                              QString* selected) override
    {
        choose(selected);
        return openNames;
    }
    // Returns saveName whatever the dialog proposes, so a name without an extension reaches the
    // dialog as typed.
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QString&) override
    {
        return saveName;
    }
    bool shotPosition(const std::string&, double& x, double& z) override
    {
        // Records the x and z the dialog filled in before the answer replaces them, so a test can
        // see what each prompt started from.
        preFilled.emplace_back(x, z);
        // A nullopt front cancels: the entry is used up and x and z stay as pre-filled.
        if (positions.empty() || !positions.front()) {
            positions.pop_front();
            return false;
        }
        std::tie(x, z) = *positions.front();
        positions.pop_front();
        return true;
    }
    QMessageBox::StandardButton message(QWidget*, const PromptMessage& m) override
    {
        // Any message offering Yes counts as a question; without a preset answer it fails the test
        // and answers No, so a conversion it guards does not run.
        if (m.buttons & QMessageBox::Yes) {
            questions.push_back(m);
            if (!yesOrNo) {
                ADD_FAILURE() << "unexpected question: " << m.text.toStdString();
                return QMessageBox::No;
            }
            return *yesOrNo;
        }
        // Every other message is recorded as a box and answered Ok.
        boxes.emplace_back(m.title, m.text);
        return QMessageBox::Ok;
    }

private:
    void choose(QString* selected)
    {
        // The selected filter is overwritten only when a test chose one; otherwise it keeps the
        // filter the dialog opened with.
        if (!filterChosen.isEmpty())
            *selected = filterChosen;
    }
};

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// A Dolang record of one component: two channels of four samples.
void writeDolangRecord(const std::string& dir)
{
    // The main file and one file per channel share the base name shot; the tests name the record
    // as shot.ADT or, for the conversion itself, as shot.
    testenv::writeText(dir + "/shot.ADT",
                       "\"Dolang test\"\n\"second line\"\n2\n0\n0\n0\n4\n4000\n");
    testenv::writeText(dir + "/shot.A01", "1\n-2\n3\n-4\n");
    testenv::writeText(dir + "/shot.A02", "10\n20\n30\n40\n");
}

struct Converter {
    // Owns a dialog whose prompts all go to the fakes below, set in the constructor before any
    // click.
    Convert2TervaneloDialog dialog;
    FakePrompts prompts;

    Converter() { dialog.setPrompts(&prompts); }

    // The Convert button acts on the page in front, so each test brings its page forward before
    // browsing or converting.
    void showPage(QWidget* page) { dialog.ui->toolBox->setCurrentWidget(page); }

    // Browses on the visible page with the given answers.
    void browseInput(QPushButton* button, const QStringList& names, const QString& filter)
    {
        // The answers are set before the click because the click's handler asks the prompts at
        // once.
        prompts.openNames = names;
        prompts.filterChosen = filter;
        button->click();
    }
    void browseOutput(QPushButton* button, const std::string& path)
    {
        prompts.saveName = q(path);
        button->click();
    }

    std::vector<Box> convert()
    {
        // Only boxes are cleared; questions recorded by earlier clicks stay in prompts.questions.
        prompts.boxes.clear();
        // Standard error is captured and dropped, standard output is taken by quietly, so the
        // conversion's printing stays out of the test log.
        testing::internal::CaptureStderr();
        quietly([&] { dialog.ui->convertButton->click(); });
        testing::internal::GetCapturedStderr();
        return prompts.boxes;
    }
};

TEST(ConverterDialog, Form)
{
    Convert2TervaneloDialog dialog;
    // The defaults of a freshly built dialog: its title, its sizes, the generic page in front and
    // the multiple-files boxes as they start.
    EXPECT_EQ(dialog.windowTitle(), "Convert2Tervanelo v. 1.0");
    EXPECT_EQ(dialog.size(), QSize(640, 480));
    EXPECT_EQ(dialog.minimumSize(), QSize(550, 240));
    EXPECT_EQ(dialog.ui->toolBox->currentWidget(), dialog.ui->page_3);
    EXPECT_EQ(dialog.ui->toolBox->itemText(1), "From structured traveltime");
    EXPECT_TRUE(dialog.ui->multiTTFiles_3->isChecked());
    EXPECT_FALSE(dialog.ui->multiTTFiles_3->isEnabled());
    EXPECT_TRUE(dialog.ui->multiTTFiles->isEnabled());
}

TEST(ConverterDialog, GenericFilesAskTheirPositionsInOrder)
{
    const std::string dir = testenv::freshDir("generic");
    QStringList files;
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        // Two rows per file, at receivers 0 and 5 m with times 0.010 and 0.0125 s.
        testenv::writeText(dir + "/" + name, "0;100;0.010\n5;100;0.0125\n");
        files << q(dir + "/" + name);
    }
    Converter c;
    c.showPage(c.dialog.ui->page_3);
    c.browseInput(c.dialog.ui->browseInputButton_3, files, {});
    // The field lists every chosen name followed by "; ", including the last.
    EXPECT_EQ(c.dialog.ui->inputGenTxt->text(), files.join("; ") + "; ");
    EXPECT_EQ(c.dialog.ui->formatSelected_3->text(), Generic);
    c.browseOutput(c.dialog.ui->browseOutputButton_3, dir + "/out.otte");
    // One position per file, given in file order.
    c.prompts.positions = {std::pair{0.0, 100.0}, std::pair{50.0, 100.0}, std::pair{100.0, 100.0}};

    EXPECT_EQ(c.convert(), std::vector<Box>{Done});
    // The first prompt starts from (0, 0) and each later one from the position just given.
    EXPECT_EQ(c.prompts.preFilled,
              (std::vector<std::pair<double, double>>{{0.0, 0.0}, {0.0, 100.0}, {50.0, 100.0}}));
    // The answered shots 0, 50 and 100 appear in the file, and each file's times 0.010 and 0.0125
    // s appear as 10 and 12.5.
    EXPECT_EQ(testenv::readText(dir + "/out.otte"),
              "otte\n1.0\n2\n1\n0;5;\n100;100;\n0;50;100;\n100;100;100;\n0\n0\n10;12.5;\n0\n1\n"
              "10;12.5;\n0\n2\n10;12.5;\n");

    // A cancelled browse still empties the page's choice.
    c.browseInput(c.dialog.ui->browseInputButton_3, {}, {});
    EXPECT_EQ(c.dialog.ui->inputGenTxt->text(), "");
    // The field and the page's stored files are both emptied, while the format label keeps
    // Generic.
    EXPECT_TRUE(c.dialog.genericInput.files.empty());
    EXPECT_EQ(c.dialog.ui->formatSelected_3->text(), Generic);
}

// One box whose first line is that of expected, and whose other lines are
// the reason, holding reason (none when empty), and one "Written: " line per
// file of written: after the first line when the conversion was done, after
// the reason when it was not.
std::string boxProblems(const std::vector<Box>& boxes, const Box& expected,
                        const std::string& reason, const std::vector<std::string>& written = {})
{
    // Anything but exactly one box is a problem, named by the count.
    if (boxes.size() != 1)
        return std::to_string(boxes.size()) + " boxes";
    QStringList lines = boxes[0].second.split('\n');
    // The title and the first text line must both match the expected box.
    if (boxes[0].first != expected.first || lines[0] != expected.second)
        return "box " + boxes[0].first.toStdString() + ": " + boxes[0].second.toStdString();
    lines.removeFirst();
    QStringList files;
    for (const std::string& file : written)
        files << "Written: " + q(file);
    // The written lines follow the first line when the conversion was done, and follow the reason
    // otherwise: NotCompleted with a reason starts them at 1, Done at 0.
    const bool done = expected.second == "Conversion done";
    const int filesAt = done || reason.empty() ? 0 : 1;
    if (lines.mid(filesAt, files.size()) != files)
        return "written lines \"" + lines.join('|').toStdString() + "\"";
    // The written lines are removed, clamped to the end of the box so a short box cannot run past
    // it.
    lines.erase(lines.begin() + filesAt,
                lines.begin() + std::min(filesAt + files.size(), lines.size()));
    // With no reason expected, any line left over is a problem.
    if (reason.empty())
        return lines.isEmpty() ? "" : "unexpected line " + lines[0].toStdString();
    // Exactly one line must remain and contain the reason as a substring; a returned empty string
    // means no problem, so EXPECT_EQ with "" prints the problem found.
    if (lines.size() != 1 || !lines[0].contains(q(reason)))
        return "reason \"" + lines.value(0).toStdString() + "\" without \"" + reason + "\"";
    return "";
}

TEST(ConverterDialog, FailuresSayWhyAndLeaveNoOutput)
{
    struct Case {
        const char* name;
        // Prepares the dialog in dir; returns the output path that must not exist.
        std::function<std::string(Converter&, const std::string& dir)> prepare;
        Box box;
        std::string reason; // in the box's second line
    };
    // Writes a one-line g.txt, browses it with the given filter (Geogiga unless said) and browses
    // the output, all on the structured page.
    const auto structured = [](Converter& c, const std::string& dir, const std::string& output,
                               const QString& filter = Geogiga) {
        testenv::writeText(dir + "/g.txt", "TX_CURVE\n");
        c.showPage(c.dialog.ui->page);
        c.browseInput(c.dialog.ui->browseInputButton, {q(dir + "/g.txt")}, filter);
        c.browseOutput(c.dialog.ui->browseOutputButton, output);
    };
    // Two generic files of one row each and two positions, but no output browsed: each case adds
    // what it tests.
    const auto genericFiles = [](Converter& c, const std::string& dir) {
        QStringList files;
        for (const char* name : {"1.txt", "2.txt"}) {
            testenv::writeText(dir + "/" + name, "0;100;0.01\n");
            files << q(dir + "/" + name);
        }
        c.showPage(c.dialog.ui->page_3);
        c.browseInput(c.dialog.ui->browseInputButton_3, files, {});
        c.prompts.positions = {std::pair{0.0, 0.0}, std::pair{5.0, 0.0}};
    };
    const Case cases[] = {
        {"structured, nothing chosen",
         [](Converter& c, const std::string& dir) {
             // No browse, so no format is chosen on this page; the output is only typed in.
             c.showPage(c.dialog.ui->page);
             c.dialog.ui->outputEdit->setText(q(dir + "/out.otte"));
             return dir + "/out.otte";
         },
         NotRecognized, ""},
        {"structured, input deleted after browsing",
         [&](Converter& c, const std::string& dir) {
             structured(c, dir, dir + "/out.otte");
             // The name kept from the browse now points to nothing.
             fs::remove(dir + "/g.txt");
             return dir + "/out.otte";
         },
         NotCompleted, "g.txt"},
        {"structured, Geogiga keyword wrong",
         [&](Converter& c, const std::string& dir) {
             structured(c, dir, dir + "/out.otte");
             // ELEVATIONS here, where the cases that convert write ELEVATION.
             testenv::writeText(dir + "/g.txt", "TX_CURVE\nVERSION: 1\nELEVATIONS:0\n");
             return dir + "/out.otte";
         },
         NotCompleted, "g.txt"},
        {"structured, SeisImager file missing",
         [&](Converter& c, const std::string& dir) {
             structured(c, dir, dir + "/out.otte", "SeisImager traveltimes (*.vs)");
             fs::remove(dir + "/g.txt");
             return dir + "/out.otte";
         },
         NotCompleted, "g.txt cannot be opened"},
        {"structured, SeisImager junk",
         [&](Converter& c, const std::string& dir) {
             structured(c, dir, dir + "/out.otte", "SeisImager traveltimes (*.vs)");
             testenv::writeText(dir + "/g.txt", "junk\nmore junk\n");
             return dir + "/out.otte";
         },
         NotCompleted, "g.txt: line 2: not a whole number: junk"},
        {"structured, output folder missing",
         [&](Converter& c, const std::string& dir) {
             structured(c, dir, dir + "/missing/out.otte");
             return dir + "/missing/out.otte";
         },
         NotCompleted, "/missing does not exist"},
        {"structured, output is the input",
         [&](Converter& c, const std::string& dir) {
             structured(c, dir, dir + "/g.txt");
             // The output path is g.txt itself, and the content written after browsing would
             // convert on its own.
             testenv::writeText(dir + "/g.txt", "TX_CURVE\nVERSION: 1\nELEVATION:0\n"
                                                "TOTAL_NUMBER_OF_SHOTS:0\n");
             // g.txt is the input and exists anyway, so no absence is checked.
             return std::string();
         },
         NotCompleted, "is the input file"},
        {"seismic, all files",
         [](Converter& c, const std::string& dir) {
             testenv::writeBytes(dir + "/a.su", suBytes(exampleSuTraces()));
             c.showPage(c.dialog.ui->page_2);
             // A valid Seismic Unix file browsed under All Files leaves no format the page can
             // convert.
             c.browseInput(c.dialog.ui->pushButton, {q(dir + "/a.su")}, AllFiles);
             return dir + "/a.seg2";
         },
         NotRecognized, ""},
        {"seismic, ten-byte SU file",
         [](Converter& c, const std::string& dir) {
             // Ten bytes cannot hold even one 240-byte trace header.
             testenv::writeText(dir + "/a.su", "0123456789");
             c.showPage(c.dialog.ui->page_2);
             c.browseInput(c.dialog.ui->pushButton, {q(dir + "/a.su")}, SeismicUnix);
             return dir + "/a.seg2";
         },
         NotCompleted, "a.su cannot be read as Seismic Unix"},
        {"seismic, a folder given as a Dolang record",
         [](Converter& c, const std::string& dir) {
             fs::create_directory(dir + "/records");
             c.showPage(c.dialog.ui->page_2);
             c.browseInput(c.dialog.ui->pushButton, {q(dir + "/records")}, Dolang);
             // The name checked follows the record's name with _ADT_dolang.seg2 appended, as with
             // shot.ADT below.
             return dir + "/records_ADT_dolang.seg2";
         },
         NotCompleted, "records: it is a folder, not a file to read"},
        {"seismic, Dolang main file missing",
         [](Converter& c, const std::string& dir) {
             c.showPage(c.dialog.ui->page_2);
             // Nothing was written in dir, so the main file does not exist.
             c.browseInput(c.dialog.ui->pushButton, {q(dir + "/shot.ADT")}, Dolang);
             return dir + "/shot_ADT_dolang.seg2";
         },
         NotCompleted, "shot.ADT cannot be opened"},
        {"generic, no output named",
         [&](Converter& c, const std::string& dir) {
             genericFiles(c, dir);
             // No output was browsed; the path checked is dir/.otte, a file with only the
             // extension for a name.
             return dir + "/.otte";
         },
         NotCompleted, "no output file is given"},
        {"generic, a bad number",
         [&](Converter& c, const std::string& dir) {
             genericFiles(c, dir);
             // The second file is rewritten after browsing; its time carries a unit, which is not
             // a number.
             testenv::writeText(dir + "/2.txt", "0;100;0.01ms\n");
             c.browseOutput(c.dialog.ui->browseOutputButton_3, dir + "/out.otte");
             return dir + "/out.otte";
         },
         NotCompleted, "2.txt: line 1: not a number: 0.01ms"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets its own folder and its own Converter, so no answers or choices carry from
        // one case to the next.
        const std::string dir = testenv::freshDir("dialog-failure");
        Converter c;
        const std::string output = k.prepare(c, dir);
        EXPECT_EQ(boxProblems(c.convert(), k.box, k.reason), "");
        if (!output.empty()) {
            EXPECT_FALSE(fs::exists(output));
        }
    }

    // An output folder that refuses writes.
    const std::string dir = testenv::freshDir("dialog-read-only");
    // The output folder lies inside the test folder so only it is limited.
    const std::string limited = testenv::freshDir("dialog-read-only/out");
    Converter c;
    structured(c, dir, limited + "/out.otte");
    testenv::writeText(dir + "/g.txt",
                       "TX_CURVE\nVERSION: 1\nELEVATION:0\nTOTAL_NUMBER_OF_SHOTS:0\n");
    const projecttest::LimitedRun run = projecttest::runInLimitedFolder(
        limited, projecttest::FolderLimit::ReadOnly, 0, false, [](const std::string&) {},
        [&](const std::string&) -> std::string {
            // The reason "out" is matched as a substring of the box's reason line, and any
            // out.otte left behind is reported as a problem too.
            std::string problems = boxProblems(c.convert(), NotCompleted, "out");
            if (fs::is_regular_file(limited + "/out.otte"))
                problems += "a file was left; ";
            return problems;
        });
    // Only a run that was not skipped is judged, and run.how then describes how it was set up.
    if (!run.skipped) {
        EXPECT_EQ(run.problems, "") << run.how;
    }
}

TEST(ConverterDialog, ACancelledPositionCancelsWithoutABox)
{
    const std::string dir = testenv::freshDir("generic-cancel");
    QStringList files;
    for (const char* name : {"1.txt", "2.txt"}) {
        testenv::writeText(dir + "/" + name, "0;100;0.01\n");
        files << q(dir + "/" + name);
    }
    Converter c;
    c.showPage(c.dialog.ui->page_3);
    c.browseInput(c.dialog.ui->browseInputButton_3, files, {});
    c.browseOutput(c.dialog.ui->browseOutputButton_3, dir + "/out.otte");
    // The earlier file is written after Browse named it, so no replace question arises; a question
    // would fail the test, since yesOrNo stays unset.
    testenv::writeText(dir + "/out.otte", "older\n");
    // The first file gets a position, the second prompt is cancelled.
    c.prompts.positions = {std::pair{0.0, 0.0}, std::nullopt};
    // A cancelled position ends the conversion with no box at all, and the earlier out.otte keeps
    // its bytes.
    EXPECT_EQ(c.convert(), std::vector<Box>{});
    EXPECT_EQ(testenv::readText(dir + "/out.otte"), "older\n");
}

TEST(ConverterDialog, EachPageKeepsItsOwnFormat)
{
    const std::string dir = testenv::freshDir("page-formats");
    QStringList files;
    for (const char* name : {"1.txt", "2.txt"}) {
        testenv::writeText(dir + "/" + name, "0;100;0.010\n5;100;0.0125\n");
        files << q(dir + "/" + name);
    }
    testenv::writeText(dir + "/a.vs", "L\n0 1\n0 1\n0 1.5\n");
    Converter c;
    c.showPage(c.dialog.ui->page_3);
    c.browseInput(c.dialog.ui->browseInputButton_3, files, {});
    c.browseOutput(c.dialog.ui->browseOutputButton_3, dir + "/generic.otte");

    // A browse on the structured page, with its own format and file.
    c.showPage(c.dialog.ui->page);
    // This browse chooses another format and file on the structured page; the generic page's
    // choice must survive it.
    c.browseInput(c.dialog.ui->browseInputButton, {q(dir + "/a.vs")},
                  "SeisImager traveltimes (*.vs)");

    c.showPage(c.dialog.ui->page_3);
    c.prompts.positions = {std::pair{0.0, 0.0}, std::pair{5.0, 0.0}};
    EXPECT_EQ(c.convert(), std::vector<Box>{Done});
    // Both generic files and the positions 0 and 5 appear in the output, so the SeisImager browse
    // changed nothing on this page.
    EXPECT_EQ(testenv::readText(dir + "/generic.otte"),
              "otte\n1.0\n2\n1\n0;5;\n100;100;\n0;5;\n0;0;\n0\n0\n10;12.5;\n0\n1\n10;12.5;\n");
}

TEST(ConverterDialog, MultipleFilesOnlyForFormatsThatMerge)
{
    const std::string dir = testenv::freshDir("merge-box");
    for (const char* name : {"a.vs", "b.vs", "a.txt", "b.txt"})
        testenv::writeText(dir + "/" + name, "\n");
    Converter c;
    QCheckBox* multiple = c.dialog.ui->multiTTFiles;
    c.showPage(c.dialog.ui->page);
    // Before any browse no format has ruled the box out.
    EXPECT_TRUE(multiple->isEnabled()); // no format chosen yet

    struct Step {
        const char* name;
        bool checkFirst;
        QStringList files;
        QString filter;
        bool enabled;
        QString field;
        size_t boxes;
    } steps[] = {
        {"one Geogiga file", false, {q(dir + "/a.txt")}, Geogiga, false, q(dir + "/a.txt"), 0},
        {"one SeisImager file",
         false,
         {q(dir + "/a.vs")},
         "SeisImager traveltimes (*.vs)",
         true,
         q(dir + "/a.vs"),
         0},
        {"two SeisImager files",
         true,
         {q(dir + "/a.vs"), q(dir + "/b.vs")},
         "SeisImager traveltimes (*.vs)",
         true,
         q(dir + "/a.vs; " + dir + "/b.vs; "),
         0},
        {"two Winsism files",
         true,
         {q(dir + "/a.txt"), q(dir + "/b.txt")},
         "Geo2X Winsism XYZ file (*.xyz)",
         false,
         "",
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The box is ticked before browsing several files, as a user must to pick more than one.
        if (step.checkFirst)
            multiple->setChecked(true);
        // Boxes are cleared per step so each step's count is its own.
        c.prompts.boxes.clear();
        c.browseInput(c.dialog.ui->browseInputButton, step.files, step.filter);
        // Formats that merge files keep the box enabled; a Geogiga file or two Winsism files leave
        // it disabled and unticked.
        EXPECT_EQ(multiple->isEnabled(), step.enabled);
        if (!step.enabled) {
            EXPECT_FALSE(multiple->isChecked());
        }
        EXPECT_EQ(c.dialog.ui->inputEdit->text(), step.field);
        // Only the two Winsism files give a box: the browse is refused and the field stays empty.
        EXPECT_EQ(c.prompts.boxes.size(), step.boxes);
    }
}

TEST(ConverterDialog, OutputsNamedWithoutExtensionGetOtte)
{
    const std::string dir = testenv::freshDir("extension");
    testenv::writeText(dir + "/a.vs", "L\n0 1\n0 1\n0 1.5\n");
    Converter c;
    c.showPage(c.dialog.ui->page);
    c.browseInput(c.dialog.ui->browseInputButton, {q(dir + "/a.vs")},
                  "SeisImager traveltimes (*.vs)");
    c.browseOutput(c.dialog.ui->browseOutputButton, dir + "/browsed");
    // Browse adds .otte to the returned name at once, so the field already shows it.
    EXPECT_EQ(c.dialog.ui->outputEdit->text(), q(dir + "/browsed.otte"));
    EXPECT_EQ(c.convert(), std::vector<Box>{Done});
    EXPECT_TRUE(fs::exists(dir + "/browsed.otte"));

    c.dialog.ui->outputEdit->setText(q(dir + "/typed"));
    // A typed name without an extension gets .otte at conversion time, and no file of the bare
    // name is made.
    EXPECT_EQ(c.convert(), std::vector<Box>{Done});
    EXPECT_TRUE(fs::exists(dir + "/typed.otte"));
    EXPECT_FALSE(fs::exists(dir + "/typed"));

    // The real save dialog adds it too.
    DialogConverterPrompts prompts;
    // The watcher handles each modal window as it opens; an ASSERT inside returns only from this
    // lambda.
    ModalWatcher watcher([&](QWidget* w) {
        auto* files = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(files);
        // fileNameEdit is the name field of Qt's own (non-native) file dialog; the prompt returns
        // dir/saved.otte for the typed "saved".
        files->findChild<QLineEdit*>("fileNameEdit")->setText("saved");
        static_cast<QDialog*>(files)->accept();
    });
    EXPECT_EQ(prompts.saveFileName(nullptr, "OTTE File", q(dir),
                                   "Opent traveltime exchange format (*.otte);;All Files (*)"),
              q(dir + "/saved.otte"));
}

TEST(ConverterDialog, ACutSeismicUnixFileIsConvertedWithItsLossStated)
{
    const std::string dir = testenv::freshDir("cut-su");
    std::vector<unsigned char> bytes = suBytes(exampleSuTraces());
    // Three traces of 256 bytes make 768; cutting 5 leaves 763, so the file ends inside the third
    // trace.
    bytes.resize(bytes.size() - 5);
    testenv::writeBytes(dir + "/a.su", bytes);
    Converter c;
    c.showPage(c.dialog.ui->page_2);
    c.browseInput(c.dialog.ui->pushButton, {q(dir + "/a.su")}, SeismicUnix);
    // The files written come first, then what they lost.
    EXPECT_EQ(boxProblems(c.convert(), {"Warning", "Conversion done"},
                          "the file ends inside trace 3", {dir + "/a.seg2", dir + "/a_tmp"}),
              "");
    EXPECT_TRUE(fs::exists(dir + "/a.seg2"));
}

TEST(ConverterDialog, APositionMovedBySixDigitsIsNoted)
{
    const std::string dir = testenv::freshDir("six-digits");
    // Receiver x values of six integer digits plus decimals.
    testenv::writeText(dir + "/1.txt", "512345.67;100;0.010\n512350.12;100;0.0125\n");
    Converter c;
    c.showPage(c.dialog.ui->page_3);
    c.browseInput(c.dialog.ui->browseInputButton_3, {q(dir + "/1.txt")}, {});
    c.browseOutput(c.dialog.ui->browseOutputButton_3, dir + "/out.otte");
    c.prompts.positions = {std::pair{512340.0, 100.0}};
    // Written to six significant digits, 512345.67 becomes 512346, and the box says so for the
    // first receiver.
    EXPECT_EQ(boxProblems(c.convert(), {"Warning", "Conversion done"},
                          "the x of receiver 1 of spread 1, 512345.67, is written 512346"),
              "");
    EXPECT_TRUE(fs::exists(dir + "/out.otte"));
}

TEST(ConverterDialog, TheSeismicPageConvertsItsOwnField)
{
    // b.txt holds Seismic Unix traces too, so converting it by mistake shows.
    const std::string dir = testenv::freshDir("page-switch");
    testenv::writeBytes(dir + "/a.su", suBytes(exampleSuTraces()));
    testenv::writeBytes(dir + "/b.txt", suBytes(exampleSuTraces()));
    Converter c;
    c.showPage(c.dialog.ui->page_2);
    c.browseInput(c.dialog.ui->pushButton, {q(dir + "/a.su")}, SeismicUnix);

    c.showPage(c.dialog.ui->page);
    // The structured page has no format chosen, so b.txt is not recognized even though it holds
    // Seismic Unix traces.
    c.dialog.ui->inputEdit->setText(q(dir + "/b.txt"));
    EXPECT_EQ(c.convert(), std::vector<Box>{NotRecognized});
    // The path typed on the structured page was still taken as the dialog's input path.
    EXPECT_EQ(c.dialog.inputPath, dir + "/b.txt");

    c.showPage(c.dialog.ui->page_2);
    // Back on the seismic page, its own a.su is converted into a.seg2 and a_tmp, and nothing is
    // written under b's name.
    EXPECT_EQ(boxProblems(c.convert(), Done, "", {dir + "/a.seg2", dir + "/a_tmp"}), "");
    EXPECT_TRUE(fs::exists(dir + "/a.seg2"));
    EXPECT_TRUE(fs::exists(dir + "/a_tmp"));
    EXPECT_FALSE(fs::exists(dir + "/b.seg2"));
    EXPECT_FALSE(fs::exists(dir + "/b_tmp"));
}

// Each file of a folder and its bytes.
std::map<std::string, std::string> filesIn(const std::string& dir)
{
    std::map<std::string, std::string> files;
    // Only the folder's direct entries are listed, keyed by file name, so two listings compare as
    // whole folders.
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = testenv::readText(entry.path().string());
    return files;
}

// The seismic page writes files beside its input that the user never named:
// existing ones are replaced only after one question naming them all; the
// converter's own text header of an earlier conversion needs none.
TEST(ConverterDialog, TheSeismicPageAsksBeforeReplacingFiles)
{
    // The exact text header a conversion writes beside a.seg2; a file that only begins with it
    // does not count as the converter's own.
    const std::string ownHeader = "TRACE_SORT   AS_ACQUIRED\nUNITS\t\tMETERS\n\nold rows\n";
    struct Case {
        const char* name;
        bool dolang;
        std::map<std::string, std::string> older; // beside the input
        std::vector<std::string> asked;           // named in the question; none: no question
        bool yes;
        std::vector<std::string> written; // named in the box
    };
    const Case cases[] = {
        {"an older SEG2 file, no", false, {{"a.seg2", "field recording"}}, {"a.seg2"}, false, {}},
        {"an older SEG2 file, yes",
         false,
         {{"a.seg2", "field recording"}},
         {"a.seg2"},
         true,
         {"a.seg2", "a_tmp"}},
        {"the converter's own text header",
         false,
         {{"a_tmp", ownHeader}},
         {},
         true,
         {"a.seg2", "a_tmp"}},
        {"a user's file named as the text header, no",
         false,
         {{"a_tmp", "my notes\n"}},
         {"a_tmp"},
         false,
         {}},
        {"a file that only begins like the text header, no",
         false,
         {{"a_tmp", "TRACE_SORT   AS_ACQUIRED, and notes\n"}},
         {"a_tmp"},
         false,
         {}},
        {"both, asked once",
         false,
         {{"a.seg2", "field recording"}, {"a_tmp", "my notes\n"}},
         {"a.seg2", "a_tmp"},
         true,
         {"a.seg2", "a_tmp"}},
        // A component without its main file is not converted: its SEG2 file
        // is not named.
        {"a Dolang record's SEG2 file, yes",
         true,
         {{"shot_ADT_dolang.seg2", "field recording"}, {"shot_CDT_dolang.seg2", "other"}},
         {"shot_ADT_dolang.seg2"},
         true,
         {"shot_ADT_dolang.seg2"}},
        {"a Dolang record's SEG2 file, no",
         true,
         {{"shot_ADT_dolang.seg2", "field recording"}},
         {"shot_ADT_dolang.seg2"},
         false,
         {}},
    };
    // What a conversion writes where nothing was.
    const std::string clean = testenv::freshDir("replace-reference");
    // The reference conversion runs straight through the conversion functions in a clean folder,
    // with no dialog, to give the bytes each written file must have.
    testenv::writeBytes(clean + "/a.su", suBytes(exampleSuTraces()));
    writeDolangRecord(clean);
    testing::internal::CaptureStderr();
    quietly([&] {
        // ASSERT_EQ inside the lambda returns only from the lambda, not from the test.
        ASSERT_EQ(convertSuToSeg2(clean + "/a.su"), 0);
        ASSERT_EQ(convertDolangToSeg2(clean + "/shot"), 0);
    });
    testing::internal::GetCapturedStderr();
    const std::map<std::string, std::string> fresh = filesIn(clean);

    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string dir = testenv::freshDir("replace");
        const std::string input = dir + (k.dolang ? "/shot.ADT" : "/a.su");
        // Both records are written in every case, so the Seismic Unix and Dolang cases share one
        // folder layout.
        testenv::writeBytes(dir + "/a.su", suBytes(exampleSuTraces()));
        writeDolangRecord(dir);
        for (const auto& [name, bytes] : k.older)
            testenv::writeText(dir + "/" + name, bytes);
        const std::map<std::string, std::string> before = filesIn(dir);

        Converter c;
        c.showPage(c.dialog.ui->page_2);
        c.browseInput(c.dialog.ui->pushButton, {q(input)}, k.dolang ? Dolang : SeismicUnix);
        // An answer is always set, so any question is answered; whether one was expected is
        // checked after the conversion.
        c.prompts.yesOrNo = k.yes ? QMessageBox::Yes : QMessageBox::No;
        const std::vector<Box> boxes = c.convert();

        if (k.asked.empty()) {
            EXPECT_TRUE(c.prompts.questions.empty());
        } else {
            ASSERT_EQ(c.prompts.questions.size(), 1u);
            const PromptMessage& question = c.prompts.questions[0];
            EXPECT_EQ(question.title, "Confirm file replace");
            EXPECT_EQ(question.defaultButton, QMessageBox::No);
            // The named files start at the question's third line, one per line.
            QStringList named = question.text.split('\n').mid(2);
            QStringList expected;
            for (const std::string& name : k.asked)
                expected << q(dir + "/" + name);
            EXPECT_EQ(named, expected) << question.text.toStdString();
        }
        // On No, no box appears and every file in the folder keeps its bytes.
        if (!k.yes) {
            EXPECT_EQ(boxes, std::vector<Box>{});
            EXPECT_EQ(filesIn(dir), before);
            continue;
        }
        std::vector<std::string> written;
        for (const std::string& name : k.written)
            written.push_back(dir + "/" + name);
        EXPECT_EQ(boxProblems(boxes, Done, "", written), "");
        // Each file written is the whole new file; every other keeps its bytes.
        std::map<std::string, std::string> after = before;
        for (const std::string& name : k.written)
            after[name] = fresh.at(name);
        EXPECT_EQ(filesIn(dir), after);
    }
}

// A typed OTTE name is the user's, but a file of that name may be too: it is
// replaced only after the question. The save dialog of Browse asked already,
// so a name it returned is not asked again, unless the name changed since.
TEST(ConverterDialog, ATypedOtteNameIsReplacedOnlyWhenAsked)
{
    struct Case {
        const char* name;
        bool generic;        // else the structured page
        const char* browsed; // what Browse returns first; null: no browse
        const char* typed;   // then typed in the field; null: nothing typed
        const char* asked;   // the file the question names; null: no question
        bool yes;
    };
    const Case cases[] = {
        {"typed, no", false, nullptr, "out.otte", "out.otte", false},
        {"typed, yes", false, nullptr, "out.otte", "out.otte", true},
        {"typed without extension, no", false, nullptr, "out", "out.otte", false},
        {"typed, a new file", false, nullptr, "new.otte", nullptr, true},
        {"browsed", false, "out.otte", nullptr, nullptr, true},
        {"browsed, then typed", false, "new.otte", "out.otte", "out.otte", true},
        // The extension the converter adds was not in the name the dialog asked about.
        {"browsed without extension, no", false, "out", nullptr, "out.otte", false},
        // No shot position is asked for a conversion that will not run.
        {"generic page, typed, no", true, nullptr, "out.otte", "out.otte", false},
    };
    // Every case starts with out.otte holding these bytes, which a conversion may replace only
    // after a Yes.
    const std::string older = "the user's travel times\n";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string dir = testenv::freshDir("otte-replace");
        testenv::writeText(dir + "/a.vs", "L\n0 1\n0 1\n0 1.5\n");
        testenv::writeText(dir + "/1.txt", "0;100;0.010\n");
        testenv::writeText(dir + "/out.otte", older);
        const std::map<std::string, std::string> before = filesIn(dir);

        Converter c;
        // Each page has its own output field.
        QLineEdit* output = k.generic ? c.dialog.ui->outputGenTxt : c.dialog.ui->outputEdit;
        if (k.generic) {
            c.showPage(c.dialog.ui->page_3);
            c.browseInput(c.dialog.ui->browseInputButton_3, {q(dir + "/1.txt")}, {});
        } else {
            c.showPage(c.dialog.ui->page);
            c.browseInput(c.dialog.ui->browseInputButton, {q(dir + "/a.vs")},
                          "SeisImager traveltimes (*.vs)");
        }
        if (k.browsed)
            c.browseOutput(k.generic ? c.dialog.ui->browseOutputButton_3
                                     : c.dialog.ui->browseOutputButton,
                           dir + "/" + k.browsed);
        if (k.typed)
            output->setText(q(dir + "/" + k.typed));
        // An answer is set only when a question is expected, so an unexpected question fails the
        // test through FakePrompts.
        if (k.asked)
            c.prompts.yesOrNo = k.yes ? QMessageBox::Yes : QMessageBox::No;
        const std::vector<Box> boxes = c.convert();

        if (!k.asked) {
            EXPECT_TRUE(c.prompts.questions.empty());
        } else {
            ASSERT_EQ(c.prompts.questions.size(), 1u);
            EXPECT_EQ(c.prompts.questions[0].title, "Confirm file replace");
            EXPECT_EQ(c.prompts.questions[0].defaultButton, QMessageBox::No);
            EXPECT_EQ(c.prompts.questions[0].text.split('\n').mid(2),
                      QStringList{q(dir + "/" + k.asked)});
        }
        if (!k.yes) {
            EXPECT_EQ(boxes, std::vector<Box>{});
            EXPECT_EQ(filesIn(dir), before);
            // On No the generic page never reached its shot-position prompt.
            EXPECT_TRUE(c.prompts.preFilled.empty());
            continue;
        }
        EXPECT_EQ(boxes, std::vector<Box>{Done});
        // The typed name wins over the browsed one, as it was entered last.
        const std::string written = k.typed ? k.typed : k.browsed;
        EXPECT_EQ(testenv::readText(dir + "/" + written).substr(0, 5), "otte\n");
        // A conversion to another name leaves out.otte as it was.
        if (written != "out.otte") {
            EXPECT_EQ(testenv::readText(dir + "/out.otte"), older);
        }
    }
}

// Another user's file that this user may write through their group is
// rewritten as this user's: after its box, the converter says so.
TEST(ConverterDialog, AnOwnerThatCannotBeKeptIsSaid)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's file and convert as a third user";
    struct Case {
        const char* name;
        bool seismic; // else the structured page
        const char* owned;
    };
    const Case cases[] = {{"the travel-time page", false, "out.otte"},
                          {"the seismic page", true, "a.seg2"}};
    // The converting user must reach the test folders.
    ::chmod(std::getenv("HOME"), 0711);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string dir = testenv::freshDir("owner");
        ::chmod(dir.c_str(), 0777);
        testenv::writeText(dir + "/a.vs", "L\n0 1\n0 1\n0 1.5\n");
        testenv::writeBytes(dir + "/a.su", suBytes(exampleSuTraces()));
        const std::string owned = dir + "/" + k.owned;
        testenv::writeText(owned, "another user's file\n");
        // The file goes to another user and group and is made group-writable, so the converting
        // user, a member of that group, may write it but cannot give it back.
        ASSERT_EQ(::chown(owned.c_str(), 12345, 23456), 0);
        ASSERT_EQ(::chmod(owned.c_str(), 0664), 0);

        Converter c;
        if (k.seismic) {
            c.showPage(c.dialog.ui->page_2);
            c.browseInput(c.dialog.ui->pushButton, {q(dir + "/a.su")}, SeismicUnix);
            c.prompts.yesOrNo = QMessageBox::Yes;
        } else {
            c.showPage(c.dialog.ui->page);
            c.browseInput(c.dialog.ui->browseInputButton, {q(dir + "/a.vs")},
                          "SeisImager traveltimes (*.vs)");
            c.browseOutput(c.dialog.ui->browseOutputButton, owned);
        }
        // Called before converting, with its result unused.
        takeOwnerChanges();
        std::vector<Box> boxes;
        {
            // The effective user is switched only inside this block; the boxes are checked after
            // it ends.
            testenv::OtherUser user(12346, {23456}, testenv::OtherUser::Effective);
            ASSERT_TRUE(user.ok());
            boxes = c.convert();
        }
        // The box of the conversion comes first, then the warning about the owner.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].first, "Info");
        EXPECT_EQ(boxes[1], (Box{"Warning", q(owned + " has been written, but it now belongs to "
                                                      "you: its owner or group could not be "
                                                      "kept.")}));
        struct stat st {
        };
        ASSERT_EQ(::stat(owned.c_str(), &st), 0);
        // The file is now owned by the converting user with the same group, and its bytes are the
        // new conversion.
        EXPECT_EQ(st.st_uid, 12346u);
        EXPECT_EQ(st.st_gid, 23456u);
        EXPECT_NE(testenv::readText(owned), "another user's file\n");
    }
}

// The box after writes that gave files to this user: where the disk keeps
// no ACL the owner has lost its rights to the file, and the box says so, for
// one file and in the list of several.
TEST(OwnerChangeBox, SaysWhenTheOwnerCanNoLongerReadOrWrite)
{
    struct Shown : UnaskedPrompts<UserPrompts> {
        std::vector<PromptMessage> boxes;
        QMessageBox::StandardButton message(QWidget*, const PromptMessage& m) override
        {
            boxes.push_back(m);
            return QMessageBox::Ok;
        }
    } prompts;
    // An empty list shows no box, so three calls give two boxes.
    prompts.ownerChanges(nullptr, std::vector<OwnerChange>{});
    prompts.ownerChanges(nullptr, std::vector<OwnerChange>{{"/d/a.otte", true}});
    prompts.ownerChanges(nullptr,
                         std::vector<OwnerChange>{{"/d/a.otte", false}, {"/d/b.seg2", true}});
    ASSERT_EQ(prompts.boxes.size(), 2u);
    // One file: the whole message is in the box's text, with the lost-rights sentence since its
    // flag is true.
    EXPECT_EQ(prompts.boxes[0].text,
              "/d/a.otte has been written, but it now belongs to you: its owner or group could "
              "not be kept. Its owner can no longer read or write it: this disk keeps no list of "
              "who may.");
    // Several files are listed one per line in the informative text, the note added only to the
    // file whose flag is true.
    EXPECT_EQ(prompts.boxes[1].informativeText,
              "/d/a.otte\n/d/b.seg2 (its owner can no longer read or write it)");
}

TEST(ConverterDialog, DolangThroughQtsFileDialog)
{
    // Qt's dialog hands the Dolang filter back with its two blanks made one.
    const std::string dir = testenv::freshDir("dolang-dialog");
    writeDolangRecord(dir);
    // The current folder is changed for the dialog and restored after the conversion.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(q(dir));

    Convert2TervaneloDialog dialog;
    dialog.ui->toolBox->setCurrentWidget(dialog.ui->page_2);
    std::vector<Box> boxes;
    ModalWatcher watcher([&](QWidget* w) {
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            files->setDirectory(q(dir));
            auto* types = files->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_TRUE(types);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand as a
            // user's choice would.
            types->setCurrentIndex(1);
            types->activated(1);
            files->findChild<QLineEdit*>("fileNameEdit")->setText("shot.ADT");
            static_cast<QDialog*>(files)->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes.emplace_back(box->windowTitle(), box->text());
            box->accept();
        } else {
            // Any other modal dialog is rejected so the test cannot hang on it.
            qobject_cast<QDialog*>(w)->reject();
        }
    });
    dialog.ui->pushButton->click();
    // Qt returns the filter with its blanks collapsed, so the two are compared after simplified().
    EXPECT_EQ(dialog.seismicInput.filter.simplified(), Dolang.simplified());
    EXPECT_EQ(dialog.ui->inputSeismicEdit->text(), q(dir + "/shot.ADT"));
    testing::internal::CaptureStderr();
    quietly([&] { dialog.ui->convertButton->click(); });
    testing::internal::GetCapturedStderr();
    QDir::setCurrent(previous);

    EXPECT_EQ(boxProblems(boxes, Done, "", {dir + "/shot_ADT_dolang.seg2"}), "");
    EXPECT_TRUE(fs::exists(dir + "/shot_ADT_dolang.seg2"));
}

TEST(ShotPositionDialog, ShowsAndReadsThePosition)
{
    double x = 12.5, z = -3;
    SetShotPositionDialog dialog("/d/1.txt", &x, &z);
    EXPECT_EQ(dialog.ui->fileNameLabel->text(), "/d/1.txt");
    // The fields show six decimals, as 12.5 becomes 12.500000.
    EXPECT_EQ(dialog.ui->lineEdit->text(), "12.500000");
    EXPECT_EQ(dialog.ui->lineEdit_2->text(), "-3.000000");
    dialog.ui->lineEdit->setText(" -2,5 "); // a decimal comma is a point
    dialog.ui->lineEdit_2->setText("7.25");
    dialog.values(x, z);
    EXPECT_EQ(x, -2.5);
    EXPECT_EQ(z, 7.25);

    // The real prompt: accepted values come back, a cancelled dialog keeps them.
    DialogConverterPrompts prompts;
    // Both branches type 40 into x only, so z stays 2 either way, and x changes only on accept.
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        double px = 1, pz = 2;
        ModalWatcher watcher([&](QWidget* w) {
            auto* position = qobject_cast<SetShotPositionDialog*>(w);
            ASSERT_TRUE(position);
            position->ui->lineEdit->setText("40");
            accept ? position->accept() : position->reject();
        });
        EXPECT_EQ(prompts.shotPosition("/d/2.txt", px, pz), accept);
        EXPECT_EQ(px, accept ? 40.0 : 1.0);
        EXPECT_EQ(pz, 2.0);
    }
}

// What is typed must be a number: OK on anything else says which field and
// keeps the dialog open, rather than placing the shot at 0.
TEST(ShotPositionDialog, OkIsRefusedUntilBothFieldsAreNumbers)
{
    struct Case {
        const char* x;
        const char* z;
        const char* box; // "" when OK closes the dialog
    };
    const Case cases[] = {
        {"abc", "7.25", "Shot X is not a number: \"abc\""},
        {"", "7.25", "Shot X is not a number: \"\""},
        {"12.5ms", "7.25", "Shot X is not a number: \"12.5ms\""},
        {"40", "1e400", "Shot Elevation is not a number: \"1e400\""},
        {"40", "nan", "Shot Elevation is not a number: \"nan\""},
        {"40", "-1,5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.z);
        DialogConverterPrompts prompts;
        double px = 1, pz = 2;
        int shown = 0;
        QString box;
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* message = qobject_cast<QMessageBox*>(w)) {
                box = message->text();
                message->accept();
                return;
            }
            auto* position = qobject_cast<SetShotPositionDialog*>(w);
            ASSERT_TRUE(position);
            // The first showing fills both fields; the second, reached only after a refusal,
            // cancels.
            if (shown++ == 0) {
                position->ui->lineEdit->setText(c.x);
                position->ui->lineEdit_2->setText(c.z);
                // Clicked once this answer has returned: the watcher must be
                // free to answer the box the click may open.
                QTimer::singleShot(0, position, [position] {
                    position->ui->buttonBox->button(QDialogButtonBox::Ok)->click();
                });
                // Still open after a refusal: the next look cancels it.
            } else {
                position->reject();
            }
        });
        const bool accepted = prompts.shotPosition("/d/3.txt", px, pz);
        EXPECT_EQ(box, c.box);
        // A refusal leaves the dialog open, so it is seen twice and the cancel keeps x and z; an
        // accepted one closes after the first click with -1,5 read as -1.5.
        if (*c.box) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(shown, 2); // seen again after the box
            EXPECT_EQ(px, 1.0);
            EXPECT_EQ(pz, 2.0);
        } else {
            EXPECT_TRUE(accepted);
            EXPECT_EQ(px, 40.0);
            EXPECT_EQ(pz, -1.5);
        }
    }
}

TEST(ConverterDialogDeathTest, QuitEndsTheProcessAtOnce)
{
    // Forked without re-running the program, so the child shares our sealed HOME.
    GTEST_FLAG_SET(death_test_style, "fast");
    Convert2TervaneloDialog dialog;
    // The quit button must end the process with exit code 0, whatever it prints.
    EXPECT_EXIT(dialog.ui->quitButton->click(), testing::ExitedWithCode(0), "");
}

} // namespace
