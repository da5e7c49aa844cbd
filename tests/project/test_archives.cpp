// The XML archives of a project, written and read by the writer's and the
// reader's step functions on their own (no zip, no thread). Saved files are
// checked by projectzip.py (Python's ElementTree), independent of cereal.

#include "grid.h"
#include "load_project.h"
#include "logger.h"
#include "projecttestutil.h"
#include "refractionanalysis.h"
#include "refractionmodels.h"
#include "save_project.h"
#include "testenv.h"
#include "xmlstream.h"

#include <cereal/archives/xml.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

using namespace projecttest;

namespace
{

// The three document archives of S2 in a folder, and what reading them gave.
struct DocumentFiles {
    // The folder the three archives are written to. Each path below adds a fixed file name, and
    // the reader opens them in the order tomodoc, grid, traces.
    std::string dir;
    std::string tomodoc() const { return dir + "/tomodoc.xml"; }
    std::string grid() const { return dir + "/grid.xml"; }
    std::string traces() const { return dir + "/traces.xml"; }
};

// Runs the writer's three XML steps on their own, each expected to return 0. The three ShotFile
// lists that the traces step fills are local and dropped here.
DocumentFiles writeDocumentFiles(TomoDocument& document, const std::string& dir)
{
    ProjectWriter writer;
    std::vector<ShotFile> main, dx, sx;
    DocumentFiles files{dir};
    EXPECT_EQ(writer.saveTomoDocument_XML(&document, files.tomodoc()), 0);
    EXPECT_EQ(writer.saveTomoDocumentGrid_XML(&document, files.grid()), 0);
    EXPECT_EQ(writer.saveTomoDocumentTraces_XML(&document, files.traces(), &main, &dx, &sx), 0);
    return files;
}

// Every output of the three reader steps, starting from values a read has to overwrite: result is
// -1 until the first step runs, and waveType starts at 4, where S2 reads back 3.
struct ReadBack {
    TomoDocument document;
    Grid grid;
    std::vector<double> velocities;
    std::vector<bool> toBeDraw;
    std::vector<std::string> filenames, filenamesDX, filenamesSX;
    std::vector<double> shotPos;
    int waveType = 4;
    std::vector<TraceSet> savedSets;
    int result = -1;
    std::string errors;
    std::string failure; // the reader's reason, as the open shows it
};

// Reads the three files in the open's order, stopping at the first failure,
// on a std::thread as the open does (its stack is what a deep file would
// overflow).
void readDocumentFiles(const DocumentFiles& files, ReadBack& r)
{
    // The error lines printed during the reads are captured into r.errors for the checks to
    // search. The join stays inside the capture so that the worker's output falls within it.
    r.errors = capturedErrors([&] {
        std::thread worker([&] {
            projectReader reader;
            r.result = reader.loadTomoDocument_XML(files.tomodoc(), &r.document);
            // Each later step runs only when the one before returned 0, so after a failure the
            // outputs of the steps that did not run keep their starting values.
            if (r.result == 0)
                r.result = reader.loadTomoDocumentGrid_XML(files.grid(), &r.document, &r.grid,
                                                           &r.velocities, &r.toBeDraw);
            if (r.result == 0)
                r.result = reader.loadTomoDocumentTraces_XML(files.traces(), &r.filenames,
                                                             &r.filenamesDX, &r.filenamesSX,
                                                             &r.shotPos, &r.waveType, &r.savedSets);
            // Copied whether or not a step failed; only the refuses() checks read it.
            r.failure = reader.failure;
        });
        worker.join();
    });
}

// One slowness per cell, in the grid's cell order, matching the list that the grid step hands back
// as velocities.
std::vector<double> gridSlowness(const Grid& grid)
{
    std::vector<double> values;
    for (const GridCell& cell : grid.cells)
        values.push_back(cell.slowness);
    return values;
}

// The to_be_draw flag of each cell in the same order, compared with the flags that the grid step
// returns.
std::vector<bool> gridFlags(const Grid& grid)
{
    std::vector<bool> values;
    for (const GridCell& cell : grid.cells)
        values.push_back(cell.to_be_draw);
    return values;
}

TEST(DocumentArchives, RoundTripOfS2IsBitIdentical)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("roundtrip-shots"));
    const DocumentFiles files = writeDocumentFiles(s2.document, testenv::freshDir("roundtrip"));
    ReadBack r;
    readDocumentFiles(files, r);
    ASSERT_EQ(r.result, 0) << r.errors;

    expectSameRecords(s2.document, r.document);
    // Leading and trailing blanks, a two-byte UTF-8 character, an ampersand and angle brackets:
    // the title must survive escaping without being trimmed.
    EXPECT_EQ(r.document.title, " Linea \xC3\xA8 & <1> ");
    EXPECT_EQ(r.grid.righe, 3u);
    EXPECT_EQ(r.grid.col, 4u);
    EXPECT_EQ(r.grid.nV, 6u);
    EXPECT_TRUE(sameBits(r.grid.aLato, 6.0));
    // sameBits compares bit patterns, so a velocity differing only in its last bit, or -0.0
    // against 0.0, would not pass.
    EXPECT_TRUE(sameBits(r.velocities, gridSlowness(*s2.document.grid)));
    EXPECT_EQ(r.toBeDraw, gridFlags(*s2.document.grid));

    EXPECT_EQ(r.filenames, (std::vector<std::string>{"s1.sg2", "s2.sg2"}));
    EXPECT_TRUE(r.filenamesDX.empty());
    EXPECT_TRUE(r.filenamesSX.empty());
    EXPECT_EQ(r.waveType, 3);
    EXPECT_TRUE(sameBits(r.shotPos, {-2.5, 17.5}));
    ASSERT_EQ(r.savedSets.size(), 2u);
    // Set 0 must come back with no filtered samples, and set 1 with exactly the saved ones, sample
    // for sample.
    for (const Trace& trace : r.savedSets[0].traces)
        EXPECT_TRUE(trace.filtered.empty());
    const auto& shot2 = s2.document.traceSets[1].traces;
    ASSERT_EQ(r.savedSets[1].traces.size(), shot2.size());
    for (size_t j = 0; j < shot2.size(); ++j)
        EXPECT_TRUE(sameBits(r.savedSets[1].traces[j].filtered, shot2[j].filtered));

    // A file read successfully is deleted.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(files.tomodoc())));
}

TEST(DocumentArchives, ExtremeDoublesRoundTrip)
{
    // Negative zero, a tiny normal, both extremes of the range, the smallest and the largest
    // subnormal, 0.1 (which has no exact binary value), NaN and both infinities.
    const std::vector<double> values = {-0.0,
                                        1e-300,
                                        DBL_MAX,
                                        -DBL_MAX,
                                        4.9e-324,
                                        2.2250738585072009e-308,
                                        0.1,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
    TomoDocument document;
    document.info_density = values;
    // The smallest subnormal again, this time as a single field rather than a list element.
    document.RMSE_tomography = 4.9e-324;
    const std::string dir = testenv::freshDir("extremes");
    ProjectWriter writer;
    ASSERT_EQ(writer.saveTomoDocument_XML(&document, dir + "/tomodoc.xml"), 0);
    TomoDocument read;
    projectReader reader;
    ASSERT_EQ(reader.loadTomoDocument_XML(dir + "/tomodoc.xml", &read), 0);
    EXPECT_TRUE(sameBits(read.info_density, values));
    EXPECT_TRUE(sameBits(read.RMSE_tomography, 4.9e-324));
}

// The streaming writer must print what cereal prints, byte for byte, for
// every kind of value a project holds.
TEST(StreamedArchives, WriteTheBytesCerealWrites)
{
    // Long mantissas, large and small exponents, and the non-finite values, so that the two
    // writers' number formatting is compared across all of them.
    const std::vector<double> doubles = {-0.0,
                                         1e-300,
                                         DBL_MAX,
                                         -DBL_MAX,
                                         4.9e-324,
                                         0.1,
                                         1.0 / 3.0,
                                         123456789.0,
                                         1e21,
                                         -2.5e-7,
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()};
    // Blank-edged text, control characters, the characters XML escapes, an embedded NUL kept by
    // the length-9 constructor, and UTF-8.
    const std::vector<std::string> texts = {"",
                                            "plain",
                                            " outer blanks ",
                                            "\ttab",
                                            "line\n",
                                            "a & b <c> 'd' \"e\"",
                                            std::string("nul\0after", 9),
                                            "\xC3\xA8 UTF-8"};
    const std::vector<double> none;
    const std::string dir = testenv::freshDir("streamed");
    {
        std::ofstream out(dir + "/cereal.xml");
        // cereal's options: 17 significant digits, indentation on, no type attributes.
        cereal::XMLOutputArchive archive(out, cereal::XMLOutputArchive::Options(17, true, false));
        archive(cereal::make_nvp("texts", texts), cereal::make_nvp("doubles", doubles),
                cereal::make_nvp("none", none), cereal::make_nvp("int", int32_t(-7)),
                cereal::make_nvp("uint", uint32_t(4000000000u)), cereal::make_nvp("yes", true),
                cereal::make_nvp("no", false));
        // Five elements all named part; the streamed writer must produce the same run, in the same
        // order.
        for (int i = 0; i < 5; ++i)
            archive(cereal::make_nvp("part", doubles));
        // A named node holding a size tag, so cereal marks it size="dynamic", with two unnamed
        // children that cereal names value0 and value1. startSequence, start and finish below must
        // give the same bytes.
        archive.setNextName("nested");
        archive.startNode();
        archive(cereal::make_size_tag(cereal::size_type(2)));
        for (int i = 0; i < 2; ++i) {
            archive.startNode();
            archive(cereal::make_nvp("doubles", doubles));
            archive.finishNode();
        }
        archive.finishNode();
    }
    XmlStreamWriter xml(dir + "/streamed.xml");
    xml.sequence("texts", texts);
    xml.sequence("doubles", doubles);
    xml.sequence("none", none);
    xml.named("int", int32_t(-7));
    xml.named("uint", uint32_t(4000000000u));
    xml.named("yes", true);
    xml.named("no", false);
    // Parts formatted side by side come out in order.
    xml.children(5, 3, [&](XmlStreamWriter& part, size_t) { part.sequence("part", doubles); });
    xml.startSequence("nested");
    for (int i = 0; i < 2; ++i) {
        xml.start();
        xml.sequence("doubles", doubles);
        xml.finish();
    }
    xml.finish();
    // close() must report success before the two files are compared.
    ASSERT_TRUE(xml.close());
    EXPECT_EQ(testenv::readText(dir + "/streamed.xml"), testenv::readText(dir + "/cereal.xml"));
    // /dev/full opens but fails every write, so close() must report false.
    EXPECT_FALSE(XmlStreamWriter("/dev/full").close());
}

// One edit of S2's saved files by projectzip.py: op "remove", "set", "copy"
// (text is the new tag) or "text" (the whole file).
struct Edit {
    const char* file; // "tomodoc", "grid" or "traces"
    const char* op;
    const char* path;
    std::string text;
};

// Edits apply in list order, each to the file as the previous one left it. "text" replaces the
// whole file. Every other op goes to editArchive as a one-op array, with the new text under "tag"
// for copy and under "text" otherwise.
void applyEdits(const std::string& dir, const std::vector<Edit>& edits)
{
    for (const Edit& e : edits) {
        if (std::string(e.op) == "text") {
            testenv::writeText(dir + "/" + e.file + ".xml", e.text);
            continue;
        }
        QJsonObject op{{"op", e.op}, {"path", e.path}};
        op[std::string(e.op) == "copy" ? "tag" : "text"] = QString::fromStdString(e.text);
        editArchive(dir + "/" + e.file + ".xml", QJsonArray{op});
    }
}

// expected is the reader's combined result, 0 for a read and 1 for a refusal. check runs
// afterwards when it is not null.
struct CorruptionCase {
    const char* name;
    std::vector<Edit> edits;
    int expected;
    std::function<void(const ReadBack&)> check;
};

// A well-formed grid archive with zero rows, columns and nodes, a zero cell side, and both lists
// empty.
const char* emptyGrid = R"(<?xml version="1.0" encoding="utf-8"?>
<cereal>
	<righe>0</righe>
	<col>0</col>
	<nV>0</nV>
	<aLato>0</aLato>
	<velocities size="dynamic"/>
	<to_be_draw size="dynamic"/>
</cereal>
)";

// depth opening tags followed by as many closing ones inside the root. At 100,000 levels it must
// come back as a refusal, result 1, from the worker thread.
std::string nested(int depth)
{
    std::string text = "<cereal>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</cereal>";
}

// A check that the error lines mention text.
std::function<void(const ReadBack&)> mentions(const char* text)
{
    // Only string literals are passed here, so the captured pointer outlives the check.
    return [text](const ReadBack& r) { EXPECT_NE(r.errors.find(text), std::string::npos); };
}

// The C++ functions a reason must not name.
const char* const cppFunctions[] = {"stod", "stoul", "stoi", "stol"};

// A check that the reader's reason (entry, element, text) begins with
// reason, and names no C++ function.
std::function<void(const ReadBack&)> refuses(const char* reason)
{
    return [reason](const ReadBack& r) {
        // rfind with position 0 can match only at the start, so this is a starts-with test on the
        // reason.
        EXPECT_EQ(r.failure.rfind(reason, 0), 0u) << r.failure;
        for (const char* function : cppFunctions)
            EXPECT_EQ(r.failure.find(function), std::string::npos) << r.failure;
    };
}

const CorruptionCase corruptionCases[] = {
    {"NoGeographicReference",
     {{"tomodoc", "remove", "geoCoord", ""}, {"tomodoc", "remove", "geoCoord_isSet", ""}},
     0,
     [](const ReadBack& r) {
         // With both geoCoord elements removed the read still succeeds: each missing variable gets
         // its default and an error line naming it.
         EXPECT_FALSE(r.document.geoCoord_isSet);
         EXPECT_NE(r.errors.find("Variable [geoCoord] unknown. Set to  default."),
                   std::string::npos);
         EXPECT_NE(r.errors.find("Variable [geoCoord_isSet] unknown. Set to  default."),
                   std::string::npos);
     }},
    {"NoCoordinateSystem",
     {{"tomodoc", "remove", "geoCoord/CRS", ""}},
     0,
     [](const ReadBack& r) {
         // Only the CRS is lost; the northing next to it keeps its saved bits.
         EXPECT_EQ(r.document.geoCoord.CRS, 0u);
         EXPECT_TRUE(sameBits(r.document.geoCoord.mNorthLstGeoph, 4649790.25));
         EXPECT_NE(r.errors.find(" CRS not set"), std::string::npos);
     }},
    {"NoInfoDensity",
     {{"tomodoc", "remove", "info_density", ""}},
     0,
     [](const ReadBack& r) { EXPECT_EQ(r.document.info_density, std::vector<double>{1.0}); }},
    {"NoTitle",
     {{"tomodoc", "remove", "title", ""}},
     0,
     [](const ReadBack& r) {
         EXPECT_EQ(r.document.title, "");
         // The 12 densities, one per cell of the 3 x 4 grid, are still all read.
         EXPECT_EQ(r.document.info_density.size(), 12u);
     }},
    // cereal would stay inside the element and take every later one for
    // missing: info_density and title would silently get their defaults.
    {"UnreadableRmse",
     {{"tomodoc", "set", "RMSE_tomography", "abc"}},
     1,
     [](const ReadBack& r) { EXPECT_TRUE(r.document.info_density.empty()); }},
    {"SpreadIndexPastTheSpreads",
     {{"tomodoc", "set", "ttArray/value0/indexStesa", "7"}},
     1,
     [](const ReadBack& r) { EXPECT_TRUE(r.document.ttArray.empty()); }},
    {"DeeplyNested", {{"tomodoc", "text", "", nested(100000)}}, 1, nullptr},
    // A position or time that is not a number loses the grid in the window
    // and makes the next save unreadable; "not picked" is a value like any.
    {"ReceiverPositionNan",
     {{"tomodoc", "set", "goephonesStringSet/value0/value1/x", "nan"}},
     1,
     mentions("receiver 1 of spread 0 has a position that is not a number")},
    {"ShotPositionInfinite",
     {{"tomodoc", "set", "ttArray/value1/shotPos2d/z", "inf"}},
     1,
     mentions("record 1 has a shot position that is not a number")},
    {"PickNan",
     {{"tomodoc", "set", "ttArray/value0/ttMisurati/value2", "nan"}},
     1,
     mentions("record 0: measured time 2 is not a number")},
    {"ComputedTimeMinusInfinity",
     {{"tomodoc", "set", "ttArray/value1/ttCalcolati/value0", "-inf"}},
     1,
     nullptr},
    {"NotPickedAndRejected",
     {{"tomodoc", "set", "ttArray/value1/ttMisurati/value1", "0"},
      {"tomodoc", "set", "ttArray/value1/ttMisurati/value2", "-99"}},
     0,
     [](const ReadBack& r) {
         // 0 and -99 are stored as values, not refused: they read back as Pick::NotPicked and
         // Pick::Rejected.
         EXPECT_EQ(r.document.ttArray[1].ttMisurati[1], Pick::NotPicked);
         EXPECT_EQ(r.document.ttArray[1].ttMisurati[2], Pick::Rejected);
     }},
    // Refused by counting, before the values are parsed.
    {"MoreDensitiesThanCells",
     {{"tomodoc", "copy", "info_density/value0", "value12"}},
     1,
     mentions("info_density holds 13 values for a grid of 12 cells")},
    // Without results the densities may be left from an earlier grid.
    {"DensitiesOfAnEarlierGrid",
     {{"tomodoc", "copy", "info_density/value0", "value12"},
      {"tomodoc", "set", "has_tomographic_info", "false"}},
     0,
     [](const ReadBack& r) { EXPECT_EQ(r.document.info_density.size(), 13u); }},
    {"MorePicksThanReceivers",
     {{"tomodoc", "copy", "ttArray/value0/ttMisurati/value0", "value4"}},
     1,
     mentions("record 0 has times for another number of receivers")},
    {"TracesOfTheOldLayout",
     {{"traces", "remove", "filenames_DX", ""},
      {"traces", "remove", "filenames_SX", ""},
      {"traces", "remove", "wave_type", ""},
      {"traces", "remove", "shot_pos", ""}},
     0,
     [](const ReadBack& r) {
         // wave_type is removed, yet waveType ends at 3 rather than the 4 that ReadBack starts
         // with, so the reader sets it itself for such files.
         EXPECT_EQ(r.waveType, 3);
         EXPECT_NE(r.errors.find("[No DX and SX filenames.] This is a project saved before "
                                 "version 2019.1"),
                   std::string::npos);
         EXPECT_EQ(r.savedSets.size(), 2u);
     }},
    // cereal's lookup by name would hand set 1 the traces of set 0 again.
    {"SecondTraceSetMissing",
     {{"traces", "remove", "traceSet[2]", ""}},
     0,
     [](const ReadBack& r) {
         // With the second traceSet element gone, set 0 keeps its four traces and set 1 comes back
         // empty rather than as a copy.
         ASSERT_EQ(r.savedSets.size(), 2u);
         EXPECT_EQ(r.savedSets[0].traces.size(), 4u);
         EXPECT_TRUE(r.savedSets[1].traces.empty());
         EXPECT_NE(r.errors.find("[No filtered traces] This is a project saved before version "
                                 "2019.1"),
                   std::string::npos);
     }},
    {"FilteredSampleNotANumber",
     {{"traces", "set", "traceSet[2]/value1/filtered/value5", "0.5x"}},
     1,
     mentions("a filtered trace holds \"0.5x\", which is not a number")},
    {"TracesNotWellFormed",
     {{"traces", "text", "", "<cereal><filenames size=\"dynamic\"><value0>s1.sg2</value1>"}},
     1,
     mentions("</value1> closes <value0>")},
    {"TracesWithoutFilenames", {{"traces", "remove", "filenames", ""}}, 1, nullptr},
    {"FilenamesTwice",
     {{"traces", "copy", "filenames", "filenames"}},
     1,
     mentions("<filenames> is there twice")},
    {"ElevenVelocities", {{"grid", "remove", "velocities/value11", ""}}, 1, nullptr},
    {"OneNodePerSide", {{"grid", "set", "nV", "1"}}, 1, nullptr},
    {"NoCellSide", {{"grid", "set", "aLato", "0"}}, 1, nullptr},
    // Finite, but the edges' lengths and travel times would not be.
    {"CellSide1e308",
     {{"grid", "set", "aLato", "1e308"}},
     1,
     mentions("cells of aLato 1e+308 m give edge travel times that are not finite")},
    {"SlownessNan", {{"grid", "set", "velocities/value3", "nan"}}, 1, nullptr},
    {"SlownessNegative", {{"grid", "set", "velocities/value3", "-0.001"}}, 1, nullptr},
    {"RowsOfMinusOne",
     {{"grid", "set", "righe", "-1"}},
     1,
     refuses("grid.xml: righe holds \"-1\", which is outside 0 to 4294967295")},
    {"MoreFlagsThanCells",
     {{"grid", "copy", "to_be_draw/value0", "value12"}},
     1,
     mentions("3 x 4 cells, but 12 velocities and 13 to_be_draw")},
    // Read as false by cereal without a word.
    {"FlagMaybe",
     {{"grid", "set", "to_be_draw/value1", "maybe"}},
     1,
     mentions("to_be_draw 1 is \"maybe\", neither true nor false")},
    {"NoGridAndNoResults",
     {{"grid", "text", "", emptyGrid}, {"tomodoc", "set", "has_tomographic_info", "false"}},
     0,
     [](const ReadBack& r) {
         // No results and a zero grid are accepted together. ResultsWithoutGrid below, the same
         // grid with results, is refused.
         EXPECT_EQ(r.grid.righe, 0u);
         EXPECT_EQ(r.grid.col, 0u);
         EXPECT_TRUE(r.velocities.empty());
         EXPECT_TRUE(r.toBeDraw.empty());
     }},
    {"ResultsWithoutGrid", {{"grid", "text", "", emptyGrid}}, 1, nullptr},
    {"GridNotWellFormed", {{"grid", "text", "", "<cereal><righe>"}}, 1, nullptr},
    // Numbers are read whole: cereal read the leading part of each of these
    // (1, 4.75, 3, 0, 1), and "-1" as the largest unsigned number.
    {"CellSideWithADecimalComma",
     {{"grid", "set", "aLato", "1,34"}},
     1,
     refuses("grid.xml: aLato holds \"1,34\", with a comma: project files hold numbers with a "
             "decimal point and no thousands separator")},
    {"ReceiverPositionWithAUnit",
     {{"tomodoc", "set", "goephonesStringSet/value0/value1/x", "4.75m"}},
     1,
     refuses("tomodoc.xml: goephonesStringSet/value0/value1/x holds \"4.75m\", which is not a "
             "number")},
    {"NodesPerSideNotWhole",
     {{"grid", "set", "nV", "3.7"}},
     1,
     refuses("grid.xml: nV holds \"3.7\", which is not a whole number")},
    {"SpreadIndexWithTrailingText",
     {{"tomodoc", "set", "ttArray/value1/indexStesa", "0abc"}},
     1,
     refuses("tomodoc.xml: ttArray/value1/indexStesa holds \"0abc\", which is not a whole "
             "number")},
    {"TraceSetMinusOne",
     {{"tomodoc", "set", "ttArray/value0/traceSetID", "-1"}},
     1,
     refuses("tomodoc.xml: ttArray/value0/traceSetID holds \"-1\", which is outside 0 to "
             "4294967295")},
    // A thousands separator must not read as 1.5.
    {"ShotPositionWithAThousandsSeparator",
     {{"tomodoc", "set", "ttArray/value1/shotPos2d/x", "1,500"}},
     1,
     refuses("tomodoc.xml: ttArray/value1/shotPos2d/x holds \"1,500\", with a comma")},
    {"EmptyRmse",
     {{"tomodoc", "set", "RMSE_tomography", ""}},
     1,
     refuses("tomodoc.xml: RMSE_tomography holds no number")},
    {"PickBeyondTheDoubleRange",
     {{"tomodoc", "set", "ttArray/value0/ttMisurati/value1", "1e400"}},
     1,
     refuses("tomodoc.xml: ttArray/value0/ttMisurati/value1 holds \"1e400\", a number beyond "
             "the range of a double")},
    {"BlanksAroundNumbers",
     {{"grid", "set", "aLato", "\t6.0 "},
      {"grid", "set", "righe", " 3 "},
      {"tomodoc", "set", "ttArray/value1/indexStesa", " 0\n"}},
     0,
     [](const ReadBack& r) {
         // Tabs, spaces and newlines around a number are dropped before it is read whole: "\t6.0 "
         // gives 6.0 and " 0\n" gives 0.
         EXPECT_EQ(r.grid.aLato, 6.0);
         EXPECT_EQ(r.grid.righe, 3u);
         EXPECT_EQ(r.document.ttArray.at(1).indexStesa, 0u);
     }},
    {"MinusZeroAndSubnormal",
     {{"tomodoc", "set", "ttArray/value0/shotPos2d/z", "-0"},
      {"tomodoc", "set", "ttArray/value0/ttCalcolati/value1", "4.9406564584124654e-324"}},
     0,
     [](const ReadBack& r) {
         // -0 keeps its sign bit, and 4.9406564584124654e-324 reads as the same double as
         // 4.9e-324, the smallest subnormal.
         EXPECT_TRUE(sameBits(r.document.ttArray.at(0).shotPos2d.z, -0.0));
         EXPECT_TRUE(sameBits(r.document.ttArray.at(0).ttCalcolati.at(1), 4.9e-324));
     }},
    // The density is the one list the program writes nan and infinities in.
    {"DensitiesNanAndInfinite",
     {{"tomodoc", "set", "info_density/value3", "nan"},
      {"tomodoc", "set", "info_density/value4", "inf"},
      {"tomodoc", "set", "info_density/value5", "-inf"}},
     0,
     [](const ReadBack& r) {
         // 12 entries, one per cell; nan and both infinities are read back from their text forms.
         ASSERT_EQ(r.document.info_density.size(), 12u);
         EXPECT_TRUE(std::isnan(r.document.info_density[3]));
         EXPECT_EQ(r.document.info_density[4], HUGE_VAL);
         EXPECT_EQ(r.document.info_density[5], -HUGE_VAL);
     }},
    {"CoordinateSystemMinusOneIsUnset",
     {{"tomodoc", "set", "geoCoord/CRS", "-1"}},
     0,
     [](const ReadBack& r) { EXPECT_EQ(r.document.geoCoord.CRS, geographicsCoord::UnsetCRS); }},
    {"CoordinateSystemMinusTwo",
     {{"tomodoc", "set", "geoCoord/CRS", "-2"}},
     1,
     refuses("tomodoc.xml: geoCoord/CRS holds \"-2\", which is outside 0 to 4294967295 (an "
             "EPSG code, or -1 when unset)")},
};

// S2 is built once for the whole suite. Each case writes it to a folder named after the case,
// because a successful read deletes tomodoc.xml and no case may see another's edits.
class DocumentCorruption : public ::testing::TestWithParam<CorruptionCase>
{
protected:
    static void SetUpTestSuite()
    {
        survey = new Survey;
        buildS2(*survey, testenv::freshDir("corruption-shots"));
    }
    static void TearDownTestSuite()
    {
        delete survey;
        survey = nullptr;
    }
    // Owned by the suite: created in SetUpTestSuite, then deleted and reset to null in
    // TearDownTestSuite.
    static Survey* survey;
};
Survey* DocumentCorruption::survey = nullptr;

// Write, edit, read, in that order. The case's check runs whenever it is set, even if the result
// differed, so both mismatches show.
TEST_P(DocumentCorruption, ReadsAsExpected)
{
    const CorruptionCase& c = GetParam();
    const DocumentFiles files =
        writeDocumentFiles(survey->document, testenv::freshDir(std::string("corrupt-") + c.name));
    applyEdits(files.dir, c.edits);
    ReadBack r;
    readDocumentFiles(files, r);
    EXPECT_EQ(r.result, c.expected) << r.errors;
    if (c.check)
        c.check(r);
}

// Each case is named by its name field, so those names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Edits, DocumentCorruption, ::testing::ValuesIn(corruptionCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- palettes --------------------------------------------------------------

TEST(PaletteArchive, UserPalettesJoinTheBuiltIns)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("palettes-shots"));
    const std::string path = testenv::freshDir("palettes") + "/palettes.xml";
    ProjectWriter writer;
    ASSERT_EQ(writer.savePalettes_XML(path, s2.palettes), 0);

    // The Python checker's report: a list of errors, and a map from file/path to each leaf's text.
    const QJsonObject file = checkArchive("palettes.xml", path);
    EXPECT_TRUE(file["errors"].toArray().isEmpty()) << file["errors"].toArray().size();
    const QJsonObject values = file["values"].toObject();
    // value10 is the eleventh palette, U2, after the nine built-ins and U1 at index 9.
    const QString u2 = "palettes.xml/palettes/value10/";
    EXPECT_EQ(values[u2 + "name"].toString(), "U2");
    // n_colors 4 counts U2's stops in memory; the gradient's 3 counts those written.
    EXPECT_EQ(values[u2 + "n_colors"].toString(), "4");
    EXPECT_EQ(values[u2 + "color_gradient/n_colors"].toString(), "3");
    std::vector<double> mval;
    // Collects the mval of value0, value1 and so on, until a key is missing.
    for (int i = 0; values.contains(u2 + QString("color_gradient/color/value%1/mval").arg(i)); ++i)
        mval.push_back(
            values[u2 + QString("color_gradient/color/value%1/mval").arg(i)].toString().toDouble());
    EXPECT_EQ(mval, (std::vector<double>{0.0, 25.0, 50.0}));

    ColorPaletteList window = builtInPalettes();
    projectReader reader;
    ASSERT_EQ(reader.loadPalettes_XML(path, &window), 0);
    // The file's two user palettes are appended to the nine built-ins.
    ASSERT_EQ(window.palettes.size(), 11u);
    EXPECT_EQ(window.curr_palette, builtInPalettes().curr_palette); // the window keeps its own
    const ColorPalette& readU1 = window.palettes[9];
    const ColorPalette& readU2 = window.palettes[10];
    EXPECT_EQ(readU1.name, "U1");
    ASSERT_EQ(readU2.color_gradient.color.size(), 3u);
    // U2's stops as written: sorted, the first of the two at 50 kept.
    const auto& u2stops = s2.palettes.palettes[10].color_gradient.color;
    // The written order is stops 0, 2, 1 of the list in memory, sorted by mval; stop 3, the later
    // of the two at 50, is not written.
    const std::vector<GradientColorPoint> expectedU2 = {u2stops[0], u2stops[2], u2stops[1]};
    // Compares the four numbers of each stop by bits. An ASSERT inside the lambda ends only the
    // lambda, not the test.
    const auto sameStops = [](const std::vector<GradientColorPoint>& a,
                              const std::vector<GradientColorPoint>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k)
            EXPECT_TRUE(sameBits({a[k].mr, a[k].mg, a[k].mb, a[k].mval},
                                 {b[k].mr, b[k].mg, b[k].mb, b[k].mval}))
                << "stop " << k;
    };
    sameStops(readU1.color_gradient.color, s2.palettes.palettes[9].color_gradient.color);
    sameStops(readU2.color_gradient.color, expectedU2);
    EXPECT_TRUE(sameBits(readU2.min_db, 250.0));
    EXPECT_TRUE(sameBits(readU2.max_db, 3500.0));
}

TEST(PaletteArchive, ADamagedPaletteFailsTheWholeList)
{
    // A palette that stops half way would leave the archive inside it and
    // the palettes after it misread.
    ColorPaletteList list = builtInPalettes();
    // Two built-ins are marked editable before saving; the edit below removes max_db from value3
    // in the file.
    list.palettes[3].is_editable = true;
    list.palettes[5].is_editable = true;
    const std::string path = testenv::freshDir("damaged-palettes") + "/palettes.xml";
    ProjectWriter writer;
    ASSERT_EQ(writer.savePalettes_XML(path, list), 0);
    editArchive(path,
                QJsonArray{QJsonObject{{"op", "remove"}, {"path", "palettes/value3/max_db"}}});

    ColorPaletteList window = builtInPalettes();
    projectReader reader;
    // The refused load leaves the window with its nine built-ins: no palette from the file is
    // added.
    capturedErrors([&] { EXPECT_EQ(reader.loadPalettes_XML(path, &window), 1); });
    EXPECT_EQ(window.palettes.size(), 9u);
}

// ---- refraction data -------------------------------------------------------

TEST(RefractionArchive, RoundTripAndOlderFilesWithoutEnabled)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("refraction-shots"));
    const std::string path = testenv::freshDir("refraction") + "/refraction.xml";
    ProjectWriter writer;
    ASSERT_EQ(writer.saveRefraction_XML(path, s2.refraction.get()), 0);
    const QJsonObject file = checkArchive("refraction.xml", path);
    EXPECT_TRUE(file["errors"].toArray().isEmpty());
    // -99.9 has no exact double: compare numbers, never texts.
    EXPECT_EQ(
        file["values"].toObject()["refraction.xml/phnt_A/value0/time/value2"].toString().toDouble(),
        -99.9);

    refractionDataStructure read(&s2.document);
    projectReader reader;
    ASSERT_EQ(reader.loadRefraction_XML(path, &read), 0);
    expectSameRefraction(read, *s2.refraction);
    // Layer 0 is enabled and layer 1 is not, so a flag that read back as a constant would show.
    EXPECT_TRUE(read.ttLayer[0].enabled);
    EXPECT_FALSE(read.ttLayer[1].enabled);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path))); // kept in the folder

    // The * matches every ttLayer item; without the element, each layer reads as enabled.
    editArchive(path, QJsonArray{QJsonObject{{"op", "remove"}, {"path", "ttLayer/*/enabled"}}});
    refractionDataStructure older(&s2.document);
    ASSERT_EQ(reader.loadRefraction_XML(path, &older), 0);
    EXPECT_TRUE(older.ttLayer[0].enabled);
    EXPECT_TRUE(older.ttLayer[1].enabled);
}

// Results of a real build (three-layer model) come back bit for bit.
TEST(RefractionArchive, BuiltResultsRoundTrip)
{
    TomoDocument doc;
    refractionDataStructure built(&doc);
    // A model is loaded and built; layer3 must be set so that the saved results include the third
    // layer.
    refractionmodels::load(refractionmodels::read("model_b.txt"), doc, built);
    const auto outcome = RefractionAnalysis(doc, built, [](const QString&) {}).buildProfiles();
    ASSERT_TRUE(outcome.layer3);
    const std::string path = testenv::freshDir("built-refraction") + "/refraction.xml";
    ProjectWriter writer;
    ASSERT_EQ(writer.saveRefraction_XML(path, &built), 0);
    refractionDataStructure read(&doc);
    projectReader reader;
    ASSERT_EQ(reader.loadRefraction_XML(path, &read), 0);
    expectSameRefraction(read, built);
}

struct RefractionCase {
    const char* name;
    QJsonArray edits;
    int expected;
    const char* reason; // part of the one warning of a reset; null: no reset
};

// One "set" op for editArchive; a * in the path matches every item, as used below.
QJsonObject setText(const QString& path, const QString& text)
{
    return {{"op", "set"}, {"path", path}, {"text", text}};
}

// Every station of the four phantoms 1,000 m further on, in step, so that
// only their positions are wrong.
QJsonArray shiftedStations()
{
    // Both sides, stations 0 to 3, are set to 1000, 1005, 1010 and 1015: still 5 m apart, only
    // their offset is wrong.
    QJsonArray edits;
    for (const char* side : {"phnt_A", "phnt_R"})
        for (int k = 0; k < 4; ++k)
            edits.append(setText(QString("%1/*/pos/value%2/x").arg(side).arg(k),
                                 QString::number(1000 + 5 * k)));
    return edits;
}

const RefractionCase refractionCases[] = {
    {"NotWellFormed",
     {QJsonObject{{"op", "text"}, {"text", "<cereal><phnt_A size=\"dynamic\">"}}},
     1,
     nullptr},
    {"ThreeLayerRecordsForTwoShots",
     {QJsonObject{{"op", "copy"}, {"path", "ttLayer/value0"}, {"tag", "value2"}}},
     0,
     "do not fit the survey"},
    {"ReversePhantomWithATimeShort",
     {QJsonObject{{"op", "remove"}, {"path", "phnt_R/value1/time/value3"}}},
     0,
     "do not fit the survey"},
    {"V1NotANumber", {setText("refractData/v1", "nan")}, 0, "v1 is not a velocity"},
    {"OneDepthInfinite", {setText("refractData/cData/value0/z/value1", "inf")}, 0, "depth"},
    {"EveryDepth1e308", {setText("refractData/cData/value0/z/*", "1e308")}, 0, "depth"},
    {"AShift1e308", {setText("ttLayer/value0/trasla/value2", "1e308")}, 0, "time shift"},
    {"APhantomTimeMinusInfinity",
     {setText("phnt_A/value0/time/value0", "-inf")},
     0,
     "phantom time"},
    {"StationsShiftedBy1000m", shiftedStations(), 0, "not a receiver"},
    {"EnabledMaybe", {setText("ttLayer/value1/enabled", "maybe")}, 0, "\"maybe\""},
    // A number that cannot be read whole resets as an implausible one: it no
    // longer refuses the whole project.
    {"V1WithADecimalComma",
     {setText("refractData/v1", "374,37")},
     0,
     "refraction.xml: refractData/v1 holds \"374,37\", with a comma"},
    {"V1Text",
     {setText("refractData/v1", "abc")},
     0,
     "refraction.xml: refractData/v1 holds \"abc\", which is not a number"},
    {"ALayerNotWhole",
     {setText("ttLayer/value0/layer/value1", "2.5")},
     0,
     "refraction.xml: ttLayer/value0/layer/value1 holds \"2.5\", which is not a whole number"},
    {"AShotIdMinusOne",
     {setText("ttLayer/value1/shotID", "-1")},
     0,
     "refraction.xml: ttLayer/value1/shotID holds \"-1\", which is outside 0 to 4294967295"},
};

class RefractionCorruption : public ::testing::TestWithParam<RefractionCase>
{
};

// A file that does not parse fails the open; one that parses but does not
// fit the survey, or holds values no build of it gives, is replaced by fresh
// data from the survey, with one log line and the reason as a warning.
TEST_P(RefractionCorruption, ReadsAsExpected)
{
    const RefractionCase& c = GetParam();
    Survey s2;
    const std::string dir = testenv::freshDir(std::string("refraction-") + c.name);
    buildS2(s2, dir);
    // Each case logs to its own folder, so the ERROR count below sees only this read.
    Logger logger(dir + "/log.txt");
    s2.document.logger = &logger;
    const std::string path = dir + "/refraction.xml";
    ProjectWriter writer;
    ASSERT_EQ(writer.saveRefraction_XML(path, s2.refraction.get()), 0);
    editArchive(path, c.edits);

    refractionDataStructure read(&s2.document);
    read.refractData.v1 = 1234.0; // the build results stay through a reset
    projectReader reader;
    capturedErrors([&] { EXPECT_EQ(reader.loadRefraction_XML(path, &read), c.expected); });
    // A refused file leaves read with no forward phantoms, and nothing else is compared.
    if (c.expected != 0) {
        EXPECT_TRUE(read.phnt_A.empty());
        return;
    }
    // What a reset must equal: data built afresh from the survey, with the same v1 set on it.
    refractionDataStructure fresh(&s2.document);
    fresh.initFromDocument();
    fresh.refractData.v1 = 1234.0;
    expectSameRefraction(read, fresh);
    // Exactly one ERROR line in the log and exactly one warning, the warning containing the case's
    // reason.
    EXPECT_EQ(QString::fromStdString(testenv::readText(dir + "/log.txt")).count("ERROR :"), 1);
    ASSERT_EQ(reader.warnings.size(), 1u);
    EXPECT_NE(reader.warnings[0].find(c.reason), std::string::npos) << reader.warnings[0];
    // The warning may not name a C++ conversion function either.
    for (const char* function : cppFunctions)
        EXPECT_EQ(reader.warnings[0].find(function), std::string::npos) << reader.warnings[0];
}

INSTANTIATE_TEST_SUITE_P(Edits, RefractionCorruption, ::testing::ValuesIn(refractionCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RefractionArchive, FreshInstanceWritesEmptyListsAndZeroV1)
{
    TomoDocument noRecords;
    refractionDataStructure fresh(&noRecords);
    // With no records, every sequence is written empty.
    fresh.initFromDocument();
    const std::string path = testenv::freshDir("fresh-refraction") + "/refraction.xml";
    ProjectWriter writer;
    ASSERT_EQ(writer.saveRefraction_XML(path, &fresh), 0);
    EXPECT_NE(testenv::readText(path).find("<v1>0</v1>"), std::string::npos);

    const QJsonObject file = checkArchive("refraction.xml", path);
    EXPECT_TRUE(file["errors"].toArray().isEmpty());
    const QJsonObject values = file["values"].toObject();
    QStringList leaves;
    // Keys ending in '#' are left out, so the list holds leaf values only.
    for (const QString& key : values.keys())
        if (!key.endsWith('#'))
            leaves << key;
    // Only the scalars are leaves: every sequence is empty.
    const QStringList expected = {
        "refraction.xml/phnt_A/value0/a",   "refraction.xml/phnt_A/value0/b",
        "refraction.xml/phnt_A/value0/TAB", "refraction.xml/phnt_A/value1/a",
        "refraction.xml/phnt_A/value1/b",   "refraction.xml/phnt_A/value1/TAB",
        "refraction.xml/phnt_R/value0/a",   "refraction.xml/phnt_R/value0/b",
        "refraction.xml/phnt_R/value0/TAB", "refraction.xml/phnt_R/value1/a",
        "refraction.xml/phnt_R/value1/b",   "refraction.xml/phnt_R/value1/TAB",
        "refraction.xml/refractData/v1"};
    // Both lists are sorted, so the comparison does not depend on key order.
    leaves.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(leaves, sortedExpected);
    // The two cData items are there, empty.
    const QString xml = QString::fromStdString(testenv::readText(path));
    // Exactly two items, value0 and value1, each with the five empty sequences z, tG, tV, tGs, tVs
    // in that order.
    EXPECT_EQ(
        xml.count(QRegularExpression(
            R"(<value[01]>\s*<z size="dynamic"\s*/>\s*<tG size="dynamic"\s*/>\s*)"
            R"(<tV size="dynamic"\s*/>\s*<tGs size="dynamic"\s*/>\s*<tVs size="dynamic"\s*/>)")),
        2);
    // The ttLayer list is written as one empty element.
    EXPECT_NE(xml.indexOf(QRegularExpression(R"(<ttLayer size="dynamic"\s*/>)")), -1);
}

} // namespace
