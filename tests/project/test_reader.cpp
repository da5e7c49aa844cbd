// Opening whole projects: the round trip through the open's thread entry,
// damaged projects, two-polarity surveys, and the completed survey (grid,
// topography, ray paths) the open command swaps in.

#include "grid.h"
#include "load_project.h"
#include "logger.h"
#include "projecttestutil.h"
#include "roundtrip.h"
#include "save_project.h"
#include "signallog.h"
#include "testenv.h"
#include "workfolder.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <thread>

using namespace projecttest;

namespace
{

// All statics live for the whole run: Qt requires argc and argv to stay valid while the
// application exists, and the single QCoreApplication is built on the first call. Each test calls
// this first, so Qt is ready whichever test runs alone.
QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "test_project_reader";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The name given to the round trip keeps this test's working folders apart from those of the other
// round-trip test.
TEST(ProjectReader, S2OpensAsSaved)
{
    application();
    expectS2RoundTrip("roundtrip");
}

// Written by an earlier version of the writer (see test_writer.cpp).
TEST(ProjectReader, TheCommittedS2ProjectOpensAsS2)
{
    application();
    // The second argument opens a project committed with the tests instead of one saved during the
    // test, so the reader must still accept what the earlier writer produced.
    expectS2RoundTrip("committed", testenv::fixture("project/s2.tervo"));
}

// Gathers every output of one open: the load entry fills the document, grid, velocities, flags,
// refraction data and palettes, and result keeps -1 until the entry returns. The palettes start as
// the built-in set (nine, as the checks below count), so a test can see whether user palettes were
// added. The document must stay declared before refraction, which is built pointing at it and is
// initialised in declaration order.
struct Opened {
    TomoDocument document;
    Grid grid;
    std::vector<double> velocities;
    std::vector<bool> flags;
    ColorPaletteList palettes = builtInPalettes();
    std::unique_ptr<refractionDataStructure> refraction =
        std::make_unique<refractionDataStructure>(&document);
    int result = -1;
    std::vector<std::string> emitted;
    std::string errors;
    std::string failure;
    std::string palettesWarning;
};

// Runs the load on a worker thread and joins it at once, the way the open command calls its thread
// entry. SignalLog attaches to the reader before the run, so it records every signal the entry
// emits. capturedErrors keeps the error output of the whole run for failure messages. The failure
// and palettes warning are copied out because the reader is local and ends with this call.
void openProject(const std::string& project, const std::string& root, Opened& o)
{
    projectReader reader;
    SignalLog log(reader);
    o.errors = capturedErrors([&] {
        std::thread worker([&] {
            o.result =
                loadProjectThreadEntry(&reader, project, root, &o.document, &o.grid, &o.velocities,
                                       &o.flags, o.refraction.get(), &o.palettes);
        });
        worker.join();
    });
    o.emitted = log.names();
    o.failure = reader.failure;
    o.palettesWarning = reader.palettesWarning;
}

TEST(ProjectReader, AShotMovedToASpreadOfAnotherLengthKeepsItsSharedPicks)
{
    application();
    Survey s2;
    buildS2(s2, testenv::freshDir("moved-shots"));
    TomoDocument& doc = s2.document;
    // Six receivers, the first three where spread 0 has its last three.
    doc.goephonesStringSet.push_back(
        {{5.0, 101.0}, {10.0, 102.0}, {15.0, 103.0}, {20.0, 104.0}, {25.0, 105.0}, {30.0, 106.0}});
    // Copied before the move, because moveShotToSpread rewrites ttArray[1] in place and the
    // expectations need the old picks.
    const TravelTime before = doc.ttArray[1];
    moveShotToSpread(doc.ttArray[1], doc.goephonesStringSet, 1);
    // The refraction data is rebuilt after the edit so that what is saved agrees with the moved
    // shot.
    s2.refraction->initFromDocument();
    const std::string root = testenv::freshDir("moved-root") + "/";
    const std::string project = testenv::freshDir("moved") + "/s2.tervo";
    ProjectWriter writer;
    ASSERT_EQ(writer.saveProject(project, root, &doc, s2.refraction.get(), s2.palettes), 0)
        << writer.failure;

    Opened o;
    openProject(project, root, o);
    ASSERT_EQ(o.result, 0) << o.errors;
    const TravelTime& moved = o.document.ttArray[1];
    EXPECT_EQ(moved.indexStesa, 1u);
    const double n = Pick::NotPicked;
    // Old picks 1 to 3, at the receivers both spreads share, must land in slots 0 to 2 of the new
    // spread. Slots 3 to 5, which spread 0 lacks, must come back as NotPicked.
    EXPECT_EQ(moved.ttMisurati, (std::vector<double>{before.ttMisurati[1], before.ttMisurati[2],
                                                     before.ttMisurati[3], n, n, n}));
    EXPECT_EQ(moved.ttCalcolati, (std::vector<double>{before.ttCalcolati[1], before.ttCalcolati[2],
                                                      before.ttCalcolati[3], n, n, n}));
    expectSameRecords(doc, o.document);
}

// One damage: the edits editProject applies to a copy of the saved S2 project, the status the load
// entry must return, and optional further checks, which nullptr skips.
struct DamageCase {
    const char* name;
    QJsonArray edits; // operations of projectzip.py edit
    int expected;
    std::function<void(const Opened&)> check;
};

// Wraps a single XML operation into the edit form that targets one named entry of the project.
QJsonObject xmlEdit(const char* entry, QJsonObject op)
{
    return {{"op", "xml"}, {"name", entry}, {"ops", QJsonArray{op}}};
}

// Replaces s2.sg2 in the NoSampleInterval case with a shot file whose sample interval the reader
// refuses.
const std::string badInterval = testenv::fixture("project/s2_bad_interval.sg2");

// The survey opened whole with the built-in palettes alone, and the warning
// of the palettes: exactly, or with its start and a part of it.
void expectBuiltInPalettesOnly(const Opened& o, const std::string& warning,
                               const std::string& part = {})
{
    // Nine is the size of the built-in set alone, so no user palette was merged in.
    EXPECT_EQ(o.palettes.palettes.size(), 9u);
    EXPECT_NE(std::find(o.emitted.begin(), o.emitted.end(), "error_read_palettes"),
              o.emitted.end());
    EXPECT_EQ(o.failure, "");
    EXPECT_EQ(o.document.traceSets.size(), 2u);
    EXPECT_EQ(o.document.ttArray.size(), 2u);
    if (part.empty()) {
        EXPECT_EQ(o.palettesWarning, warning);
    } else {
        // rfind with position 0 only matches at the start, so this checks that the warning begins
        // with the given text.
        EXPECT_EQ(o.palettesWarning.rfind(warning, 0), 0u) << o.palettesWarning;
        EXPECT_NE(o.palettesWarning.find(part), std::string::npos) << o.palettesWarning;
    }
}

// The statuses seen here are 0 for an open that goes on, 1 for a refused project, 2 for a shot
// without a sample interval and 3 for a shot file with an unsupported suffix. Every palette damage
// still returns 0 with a warning.
const DamageCase damageCases[] = {
    {"UnsupportedSuffix",
     {QJsonObject{{"op", "rename"}, {"from", "s1.sg2"}, {"to", "s1.txt"}},
      xmlEdit("traces.xml", {{"op", "set"}, {"path", "filenames/value0"}, {"text", "s1.txt"}})},
     3,
     nullptr},
    {"NoSampleInterval",
     {QJsonObject{
         {"op", "put"}, {"name", "s2.sg2"}, {"file", QString::fromStdString(badInterval)}}},
     2,
     nullptr},
    {"TomodocNotWellFormed",
     {QJsonObject{{"op", "put"}, {"name", "tomodoc.xml"}, {"text", "<cereal><title>"}}},
     1,
     [](const Opened& o) {
         // The reader stops right after unpacking, so no signal after the tomodoc error is
         // expected.
         EXPECT_EQ(o.emitted, (std::vector<std::string>{"read_compressed", "error_read_tomo_xml"}));
     }},
    {"NoTraces", {QJsonObject{{"op", "remove"}, {"name", "traces.xml"}}}, 1, nullptr},
    // The built-in palettes are enough to go on with.
    // Damage to the palettes only leaves the built-in ones, and says so: the
    // survey is whole.
    {"NoPalettes",
     {QJsonObject{{"op", "remove"}, {"name", "palettes.xml"}}},
     0,
     [](const Opened& o) {
         expectBuiltInPalettesOnly(o, "palettes.xml: the project holds no such file; the user "
                                      "palettes were not loaded");
     }},
    {"PalettesNotXml",
     {QJsonObject{{"op", "put"}, {"name", "palettes.xml"}, {"text", "not XML at all"}}},
     0,
     [](const Opened& o) {
         expectBuiltInPalettesOnly(o, "palettes.xml: ", "; the user palettes were not loaded");
     }},
    {"PalettesWithoutAnElement",
     {xmlEdit("palettes.xml", {{"op", "remove"}, {"path", "n_palettes"}})},
     0,
     [](const Opened& o) { expectBuiltInPalettesOnly(o, "palettes.xml: ", "n_palettes"); }},
    {"TraceSetPastTheSets",
     {xmlEdit("tomodoc.xml",
              {{"op", "set"}, {"path", "ttArray/value0/traceSetID"}, {"text", "5"}})},
     1,
     nullptr},
    {"ShotNameLeavesTheFolder",
     {xmlEdit("traces.xml", {{"op", "set"}, {"path", "filenames/value0"}, {"text", "../s1.sg2"}})},
     1,
     nullptr},
    {"ShotFileMissing", {QJsonObject{{"op", "remove"}, {"name", "s2.sg2"}}}, 1, nullptr},
    // Beyond the double range: refused, not read as 0.
    {"ShotPositionBeyondTheDoubleRange",
     {xmlEdit("traces.xml", {{"op", "set"}, {"path", "shot_pos/value0"}, {"text", "1e400"}})},
     1,
     nullptr},
    // A number read whole, in every entry: the reason names the entry and
    // the element.
    {"CellSideWithADecimalComma",
     {xmlEdit("grid.xml", {{"op", "set"}, {"path", "aLato"}, {"text", "1,34"}})},
     1,
     [](const Opened& o) {
         // Only the start of the reason is fixed, and the rest of the text may vary.
         EXPECT_EQ(o.failure.rfind("grid.xml: aLato holds \"1,34\", with a comma", 0), 0u)
             << o.failure;
     }},
    {"WaveTypeNotWhole",
     {xmlEdit("traces.xml", {{"op", "set"}, {"path", "wave_type"}, {"text", "3.0"}})},
     1,
     [](const Opened& o) {
         EXPECT_EQ(o.failure, "traces.xml: wave_type holds \"3.0\", which is not a whole number");
     }},
    // Damage, unlike a missing "palettes.xml": the project is refused.
    {"PaletteStopNotANumber",
     {xmlEdit("palettes.xml", {{"op", "set"},
                               {"path", "palettes/value9/color_gradient/color/value0/mval"},
                               {"text", "0.5x"}})},
     0,
     [](const Opened& o) {
         expectBuiltInPalettesOnly(o,
                                   "palettes.xml: palettes/value9/color_gradient/color/value0/mval "
                                   "holds \"0.5x\", which is not a number; the user palettes "
                                   "were not loaded");
     }},
    {"ATraceFewerInTheSecondSet",
     {xmlEdit("traces.xml", {{"op", "remove"}, {"path", "traceSet[2]/value3"}})},
     0,
     [](const Opened& o) {
         // Removing the fourth trace of the second set from traces.xml leaves that trace without
         // filtered samples. The first three keep filtered data of their own length, and the set
         // still reports that it has filtered data.
         ASSERT_EQ(o.document.traceSets.size(), 2u);
         const auto& traces = o.document.traceSets[1].traces;
         ASSERT_EQ(traces.size(), 4u);
         for (size_t j = 0; j < 3; ++j)
             EXPECT_EQ(traces[j].filtered.size(), traces[j].samples.size());
         EXPECT_TRUE(traces[3].filtered.empty());
         EXPECT_TRUE(o.document.traceSets[1].hasFiltered);
     }},
};

// The S2 survey is built and saved once for the suite, and each case edits its own copy of that
// project. If the save fails, the ASSERT only leaves the setup function, and the cases then fail
// on the missing project.
class DamagedProject : public ::testing::TestWithParam<DamageCase>
{
protected:
    static void SetUpTestSuite()
    {
        application();
        Survey s2;
        buildS2(s2, testenv::freshDir("damaged-shots"));
        project = new std::string(testenv::freshDir("damaged-source") + "/s2.tervo");
        ProjectWriter writer;
        ASSERT_EQ(writer.saveProject(*project, testenv::freshDir("damaged-saving") + "/",
                                     &s2.document, s2.refraction.get(), s2.palettes),
                  0);
    }
    static void TearDownTestSuite() { delete project; }
    // Allocated in SetUpTestSuite and freed in TearDownTestSuite.
    static std::string* project;
};
std::string* DamagedProject::project = nullptr;

// No damage crashes the reader, nothing is written outside the work folder,
// and a refused project leaves nothing in it.
TEST_P(DamagedProject, OpensAsExpected)
{
    const DamageCase& c = GetParam();
    const std::string dir = testenv::freshDir(std::string("damaged-") + c.name);
    const std::string damaged = dir + "/p.tervo";
    editProject(*project, damaged, c.edits);
    const std::string root = testenv::freshDir(std::string("damaged-work-") + c.name) + "/";
    // The home folder and the damaged project's folder are listed before the open, so any file the
    // reader writes outside the work folder shows up as a difference.
    const std::string home = QDir::homePath().toStdString();
    const std::vector<std::string> homeBefore = listing(home);
    const std::vector<std::string> dirBefore = listing(dir);

    Opened o;
    openProject(damaged, root, o);
    EXPECT_EQ(o.result, c.expected) << o.errors;
    if (c.check)
        c.check(o);
    EXPECT_EQ(listing(home), homeBefore);
    EXPECT_EQ(listing(dir), dirBefore);
    if (c.expected != 0) {
        // A refused project must leave the work folder empty.
        EXPECT_EQ(listing(root), std::vector<std::string>{});
    } else {
        EXPECT_EQ(listing(root).size(), 1u); // the folder the trace sets read from
    }
}

// Each instance is named after its case, so a failing damage appears by name.
INSTANTIATE_TEST_SUITE_P(Edits, DamagedProject, ::testing::ValuesIn(damageCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- two-polarity surveys -----------------------------------------------------

std::vector<std::vector<double>> samplesOf(const std::string& file)
{
    // Reads the shot file directly, without a project, to give the samples the opened project must
    // reproduce.
    TomoDocument d;
    EXPECT_EQ(d.loadSeismicFile(file), 0);
    std::vector<std::vector<double>> samples;
    for (const Trace& t : d.traceSets.at(0).traces)
        samples.push_back(t.samples);
    return samples;
}

// Checks that the opened survey holds one set of two-polarity traces. The SX and DX samples must
// match the two files bit for bit.
void expectPairShot(const Opened& o, const std::vector<std::vector<double>>& sx,
                    const std::vector<std::vector<double>>& dx)
{
    ASSERT_EQ(o.result, 0) << o.errors;
    ASSERT_EQ(o.document.traceSets.size(), 1u);
    const TraceSet& set = o.document.traceSets[0];
    ASSERT_EQ(set.traces.size(), sx.size());
    for (size_t j = 0; j < sx.size(); ++j) {
        EXPECT_EQ(set.traces[j].kind, Trace::TwoPolarity);
        EXPECT_TRUE(sameBits(set.traces[j].samplesSX, sx[j]));
        EXPECT_TRUE(sameBits(set.traces[j].samplesDX, dx[j]));
    }
    // The project's own record, nothing appended by the loader.
    ASSERT_EQ(o.document.ttArray.size(), 1u);
    EXPECT_EQ(o.document.ttArray[0].traceSetID, 0u);
}

TEST(ProjectReader, TwoPolaritySurveysKeepTheirShots)
{
    application();
    const std::string shots = testenv::freshDir("pair-shots");
    for (const char* name : {"x1.sg2", "d1.sg2"})
        QFile::copy(QString::fromStdString(testenv::fixture(std::string("project/") + name)),
                    QString::fromStdString(shots + "/" + name));
    TomoDocument survey;
    survey.goephonesStringSet = {{{0.0, 100.0}, {5.0, 101.0}, {10.0, 102.0}, {15.0, 103.0}}};
    // Loads x1.sg2 as SX and d1.sg2 as DX with the shot at -2.5, for the spread of four receivers
    // above. This must create exactly one travel-time record.
    ASSERT_EQ(survey.loadSeismicFilePair(shots + "/x1.sg2", shots + "/d1.sg2", -2.5, 100.0, 0), 0);
    ASSERT_EQ(survey.ttArray.size(), 1u);
    const std::string project = testenv::freshDir("pair") + "/pair.tervo";
    ProjectWriter writer;
    ASSERT_EQ(writer.saveProject(project, testenv::freshDir("pair-saving") + "/", &survey, nullptr,
                                 builtInPalettes()),
              0);
    // checkProject reads the values stored in the saved entries. A two-polarity survey is stored
    // as wave_type 2, with the SX and DX names and no single filename.
    const QJsonObject values = checkProject(project)["values"].toObject();
    EXPECT_EQ(values["traces.xml/wave_type"].toString(), "2");
    EXPECT_FALSE(values.contains("traces.xml/filenames/value0"));
    EXPECT_EQ(values["traces.xml/filenames_DX/value0"].toString(), "d1.sg2");
    EXPECT_EQ(values["traces.xml/filenames_SX/value0"].toString(), "x1.sg2");
    EXPECT_EQ(values["traces.xml/shot_pos/value0"].toString().toDouble(), -2.5);

    const auto sx = samplesOf(shots + "/x1.sg2");
    const auto dx = samplesOf(shots + "/d1.sg2");
    Opened first;
    openProject(project, testenv::freshDir("pair-work") + "/", first);
    expectPairShot(first, sx, dx);

    // Saved again from the opened copy, and opened once more.
    const std::string again = testenv::freshDir("pair-again") + "/pair.tervo";
    // Saving the opened copy and opening it again checks that the pair survives a second round
    // trip, not only the first.
    ProjectWriter second;
    ASSERT_EQ(second.saveProject(again, testenv::freshDir("pair-saving-again") + "/",
                                 &first.document, nullptr, first.palettes),
              0);
    Opened reopened;
    openProject(again, testenv::freshDir("pair-work-again") + "/", reopened);
    expectPairShot(reopened, sx, dx);

    // A DX file cut in the middle refuses the project, naming the pair and
    // the file by their names in the project, with the reader's reason.
    const std::string cutDir = testenv::freshDir("pair-cut");
    std::vector<unsigned char> cut = testenv::readBytes(shots + "/d1.sg2");
    // Halving the DX file makes the reader run out of data part way through the traces, which is
    // the reason quoted in the failure.
    cut.resize(cut.size() / 2);
    testenv::writeBytes(cutDir + "/d1.sg2", cut);
    editProject(project, cutDir + "/pair.tervo",
                QJsonArray{QJsonObject{{"op", "put"},
                                       {"name", "d1.sg2"},
                                       {"file", QString::fromStdString(cutDir + "/d1.sg2")}}});
    Opened refused;
    openProject(cutDir + "/pair.tervo", testenv::freshDir("pair-cut-work") + "/", refused);
    EXPECT_EQ(refused.result, 1);
    EXPECT_EQ(refused.failure, "the shot files x1.sg2 and d1.sg2 cannot be read (d1.sg2: the file "
                               "ends before trace 3)");
}

// Imported travel times, grid dialog cancelled: nothing but records.
const std::vector<double> importedPicks = {0.01, 0.02};

// Builds a survey with one record of picks and no trace set, grid or refraction, and saves it with
// the built-in palettes. The project holds records only.
std::string importedProject(const std::string& name)
{
    TomoDocument survey;
    survey.goephonesStringSet = {{{0.0, 0.0}, {5.0, 0.0}}};
    TravelTime tt;
    tt.traceSetID = TravelTime::NoTraceSet;
    tt.ttMisurati = importedPicks;
    tt.ttCalcolati = {0.0, 0.0};
    survey.ttArray = {tt};
    const std::string project = testenv::freshDir(name) + "/p.tervo";
    ProjectWriter writer;
    EXPECT_EQ(writer.saveProject(project, testenv::freshDir(name + "-saving") + "/", &survey,
                                 nullptr, builtInPalettes()),
              0);
    return project;
}

TEST(ProjectReader, ASurveyWithoutGridOrShotsOpens)
{
    application();
    const std::string project = importedProject("imported");
    Opened o;
    openProject(project, testenv::freshDir("imported-work") + "/", o);
    ASSERT_EQ(o.result, 0) << o.errors;
    // A grid with zero rows means no grid was read.
    EXPECT_EQ(o.grid.righe, 0u);
    EXPECT_TRUE(o.velocities.empty());
    EXPECT_TRUE(o.document.traceSets.empty());
    EXPECT_TRUE(sameBits(o.document.ttArray.at(0).ttMisurati, importedPicks));
}

// ---- the whole survey, as the open command swaps it in ----------------------

struct WholeCase {
    const char* name;
    bool imported;    // the imported survey, else the committed S2 project...
    QJsonArray edits; // ...with these edits
    int status;
    uint32_t cells; // of the grid built; 0: none
    bool rays;
    bool refraction;
    size_t palettes;
};

const WholeCase wholeCases[] = {
    {"Inverted", false, {}, 0, 12, true, true, 11},
    {"NoResults",
     false,
     {xmlEdit("tomodoc.xml", {{"op", "set"}, {"path", "has_tomographic_info"}, {"text", "false"}})},
     0,
     12,
     false,
     true,
     11},
    {"NoGridNoShots", true, {}, 0, 0, false, false, 9},
    {"NoTraces",
     false,
     {QJsonObject{{"op", "remove"}, {"name", "traces.xml"}}},
     1,
     0,
     false,
     false,
     9},
    {"UnsupportedSuffix",
     false,
     {QJsonObject{{"op", "rename"}, {"from", "s1.sg2"}, {"to", "s1.txt"}},
      xmlEdit("traces.xml", {{"op", "set"}, {"path", "filenames/value0"}, {"text", "s1.txt"}})},
     3,
     0,
     false,
     false,
     11},
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const WholeCase& c, std::ostream* out)
{
    *out << c.name;
}

class WholeSurvey : public ::testing::TestWithParam<WholeCase>
{
};

TEST_P(WholeSurvey, IsCompleteOrSaysWhyNot)
{
    application();
    const WholeCase& c = GetParam();
    const std::string name = std::string("whole-") + c.name;
    std::string project = c.imported ? importedProject(name) : testenv::fixture("project/s2.tervo");
    if (!c.edits.isEmpty()) {
        const std::string edited = testenv::freshDir(name) + "/p.tervo";
        editProject(project, edited, c.edits);
        project = edited;
    }
    projectReader reader;
    Logger log(testenv::freshDir(name + "-log") + "/log.txt");
    OpenedProject o;
    const std::string root = testenv::freshDir(name + "-work") + "/";
    // Runs openProjectThreadEntry on a worker thread as the open command does. The result is moved
    // into o only after the entry returns.
    const std::string errors = capturedErrors([&] {
        std::thread worker(
            [&] { o = openProjectThreadEntry(&reader, project, root, builtInPalettes(), &log); });
        worker.join();
    });
    ASSERT_EQ(o.status, c.status) << errors;
    EXPECT_EQ(o.palettes.palettes.size(), c.palettes);
    EXPECT_EQ(bool(o.refraction), c.refraction);
    if (c.status != 0) {
        EXPECT_FALSE(o.document);
        EXPECT_FALSE(o.failure.empty());
        // Nothing will read what it unpacked.
        EXPECT_FALSE(o.folder);
        EXPECT_EQ(listing(root), std::vector<std::string>{});
        return;
    }
    EXPECT_EQ(o.failure, "");
    ASSERT_TRUE(o.document);
    const TomoDocument& doc = *o.document;
    EXPECT_EQ(doc.logger, &log);
    EXPECT_TRUE(doc.topography);
    // A missing grid counts as zero cells, which matches the cases that have no grid.
    EXPECT_EQ(doc.grid ? doc.grid->numberOfCells() : 0u, c.cells);
    if (c.rays) {
        // When ray paths exist, the information density holds one value per grid cell.
        EXPECT_EQ(doc.info_density.size(), c.cells);
    }
    EXPECT_EQ(!doc.rayPaths.empty(), c.rays);
    EXPECT_EQ(doc.rayDensity.size(), c.rays ? c.cells : 0u);
    if (o.refraction) {
        // The refraction data must point at the document swapped in, not at a copy built during
        // loading.
        EXPECT_EQ(o.refraction->document, &doc);
    }
    ASSERT_TRUE(o.folder);
    // Each trace set's file name must start with the unpacked folder's path, so the shots are read
    // from the folder the open keeps.
    for (const TraceSet& set : doc.traceSets)
        EXPECT_EQ(set.fileName.rfind(o.folder->path(), 0), 0u) << set.fileName;
}

INSTANTIATE_TEST_SUITE_P(Projects, WholeSurvey, ::testing::ValuesIn(wholeCases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
