// Travel-time conversions to OTTE: byte-exact outputs from fixtures written
// from the formats' descriptions, the main program's import of them, and
// failures that must leave no output file.

#include "limitedfolder.h"
#include "peakmemory.h"
#include "testenv.h"
#include "traveltimeconversions.h"
#include "traveltimereaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include <sys/stat.h>

namespace fs = std::filesystem;
using projecttest::FolderLimit;
using projecttest::LimitedRun;
using projecttest::runInLimitedFolder;

namespace
{

const std::string SeisImager = "Line\n0 2\n-2.5 3\n0 1.5\n5 3.0\n 10 12.5\n117.5 3\n0 20.0\n"
                               "5 18.5\n10 16.0\n";
// Expected OTTE text for SeisImager: after "otte", "1.0" and "2" come the spread count 1, the
// spread's receiver x and elevations, the shot x and elevations, then for each record its spread
// index, shot index and times in ms. SeisImager carries no elevations, so every elevation is
// written 0, and times such as 12.5 are copied as given.
const std::string SeisImagerOut = "otte\n1.0\n2\n1\n0;5;10;\n0;0;0;\n-2.5;117.5;\n0;0;\n0\n0\n"
                                  "1.5;3;12.5;\n0\n1\n20;18.5;16;\n";
// A second SeisImager file with one shot at 57.5 over the same three receivers. The merge test
// appends it after the two shots of SeisImager.
const std::string SeisImagerB = "B\n0 1\n57.5 3\n0 11.5\n5 6.5\n10 1.5\n";
// Generic text has one "x;z;t" line per receiver, with t in seconds: 0.010 becomes 10 ms in the
// output. The shot's position comes from the call, not from the file.
const std::string Generic = "0;100;0.010\n5;100;0.0125\n";
// Prepended to inputs to check that it is skipped before the first line is read.
const std::string ByteOrderMark = "\xEF\xBB\xBF";
// Winsism lists shots by number in the order 3 1 2. The expected output orders them by number:
// shot 1 (x -2.5, elevation 101), shot 2 (57.5, 102), shot 3 (117.5, 100). The three FBP rows go
// to shots 1, 2 and 3 in that order.
const std::string Winsism =
    "Shot number, Shot elevation\n3 1 2\n100 101 102\nShot number, Shot distance\n3 1 2\n"
    "117.5 -2.5 57.5\nReceiver number, receiver distance\n1 2 3\n0 5 10\n"
    "Receiver number, receiver elevation\n1 2 3\n100 100 100\nFBP times\n1.5 3 12.5\n"
    "11.5 6.5 1.5\n20 18.5 16\n";
// Geogiga gives one ELEVATION, which the expected output writes for every receiver and both shots.
// Times are in seconds, so 0.0015 is written 1.5 ms.
const std::string Geogiga = "TX_CURVE\nVERSION: 1.0\nINFO: test line\nELEVATION:100\n"
                            "TOTAL_NUMBER_OF_SHOTS:2\n"
                            "SEISMIC_DATA_FILE_NAME:s1.sg2\nSHOT_LOCATION:-2.5\n"
                            "NUMBER_OF_RECEIVERS:3\nNo X T No\n1 0 0.0015 1\n2 5 0.003 2\n"
                            "3 10 0.0125 3\n"
                            "SEISMIC_DATA_FILE_NAME:s2.sg2\nSHOT_LOCATION:117.5\n"
                            "NUMBER_OF_RECEIVERS:3\nNo X T No\n1 0 0.02 1\n2 5 0.0185 2\n"
                            "3 10 0.016 3\n";

using Conversion = std::function<int(const std::string& dir, const std::string& output)>;

// text with its one occurrence of from replaced by to.
std::string edited(std::string text, const std::string& from, const std::string& to)
{
    // A second search from at + 1 also finds an overlapping repeat. Throwing on zero or several
    // hits keeps a fixture edit from silently testing the unedited text or the wrong place.
    const auto at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
        throw std::invalid_argument("edit does not apply once: " + from);
    return text.replace(at, from.size(), to);
}

// Writes the named files into dir, then returns their paths.
std::vector<std::string> inputs(const std::string& dir,
                                const std::vector<std::pair<std::string, std::string>>& files)
{
    // An empty list writes nothing and returns an empty vector; the cases that build their own
    // folder or FIFO rely on this. Paths come back in list order, so callers index them as [0],
    // [1].
    std::vector<std::string> paths;
    for (const auto& [name, text] : files) {
        testenv::writeText(dir + "/" + name, text);
        paths.push_back(dir + "/" + name);
    }
    return paths;
}

// One parameterised case. convert writes its inputs into the given folder, converts them to the
// given output and returns the conversion's status. expected is the whole output, byte for byte.
struct ExactCase {
    const char* name;
    Conversion convert;
    std::string expected;
};

// Cases that differ from a base fixture only by trailer, blank lines, byte order mark or line ends
// share SeisImagerOut or GenericOut, so each of those variants must produce identical bytes.
std::vector<ExactCase> exactCases()
{
    // Each returned Conversion captures text by value, so it stays valid after exactCases returns
    // and gtest runs it later.
    const auto seisImager = [](const std::string& text) -> Conversion {
        return [text](const std::string& dir, const std::string& out) {
            return convertSeisImagerToOtte(inputs(dir, {{"a.vs", text}})[0], out);
        };
    };
    const auto generic = [](const std::string& text) -> Conversion {
        return [text](const std::string& dir, const std::string& out) {
            // The one shot sits at x -2.5 with elevation 100, which is why GenericOut holds
            // "-2.5;" and "100;" as its shot lines.
            return convertGenericTextToOtte(inputs(dir, {{"g.txt", text}}), out, {-2.5}, {100});
        };
    };
    // Receivers at x 0 and 5, both at elevation 100, form one spread. The single record is spread
    // 0, shot 0, with 0.010 s and 0.0125 s written as 10 and 12.5 ms.
    const std::string GenericOut = "otte\n1.0\n2\n1\n0;5;\n100;100;\n-2.5;\n100;\n0\n0\n10;12.5;\n";
    return {
        // Without the trailer: the file ends with the last shot.
        {"SeisImager", seisImager(SeisImager), SeisImagerOut},
        // The trailer as SeisImager writes it, blanks around its fields.
        {"SeisImagerTrailerWithBlanks", seisImager(SeisImager + "0 0 \n 0 \n 0 0 \n"),
         SeisImagerOut},
        // Only its first line counts: what follows it is not read.
        {"SeisImagerAfterTheTrailer", seisImager(SeisImager + "\n \n0 0\nnot read\n"),
         SeisImagerOut},
        {"SeisImagerBlankLinesAtTheEnd", seisImager(SeisImager + "\r\n \n\t\r\n"), SeisImagerOut},
        {"SeisImagerByteOrderMark", seisImager(ByteOrderMark + SeisImager), SeisImagerOut},
        {"SeisImagerCrlf",
         [](const std::string& dir, const std::string& out) {
             // Every "\n" becomes "\r\n", including the last, so CRLF line ends must give the same
             // output as LF ones.
             std::string crlf;
             for (char c : SeisImager)
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return convertSeisImagerToOtte(inputs(dir, {{"a.vs", crlf}})[0], out);
         },
         SeisImagerOut},
        {"SeisImagerMerged",
         [](const std::string& dir, const std::string& out) {
             // The merged output keeps one spread because b.vs uses a.vs's receivers. b's shot at
             // 57.5 becomes shot index 2 after a's two shots.
             return convertSeisImagerFilesToOtte(
                 inputs(dir, {{"a.vs", SeisImager}, {"b.vs", SeisImagerB}}), out);
         },
         "otte\n1.0\n2\n1\n0;5;10;\n0;0;0;\n-2.5;117.5;57.5;\n0;0;0;\n0\n0\n1.5;3;12.5;\n0\n1\n"
         "20;18.5;16;\n0\n2\n11.5;6.5;1.5;\n"},
        {"Generic", generic(Generic), GenericOut},
        {"GenericBlankLinesAtTheEnd", generic(Generic + "\n \r\n\n"), GenericOut},
        {"GenericByteOrderMark", generic(ByteOrderMark + Generic), GenericOut},
        {"GenericSpreads", // leading blanks; a receiver moved by 0.01 m is a new spread
         [](const std::string& dir, const std::string& out) {
             // Files 1 and 2 differ only by leading blanks and a CR, so both land on spread 0.
             // File 3's receiver at 10.01 instead of 10.0 starts spread 1. The records are (spread
             // 0, shot 0), (0, 1), (1, 2), each with 0.0123 s written as 12.3 ms.
             return convertGenericTextToOtte(inputs(dir, {{"1.txt", "  10.0;101.5;0.0123\n"},
                                                          {"2.txt", "10.0;101.5;0.0123\r\n"},
                                                          {"3.txt", "10.01;101.5;0.0123\n"}}),
                                             out, {0, 1, 2}, {100, 100, 100});
         },
         "otte\n1.0\n2\n2\n10;\n101.5;\n10.01;\n101.5;\n0;1;2;\n100;100;100;\n0\n0\n12.3;\n"
         "0\n1\n12.3;\n1\n2\n12.3;\n"},
        {"Winsism",
         [](const std::string& dir, const std::string& out) {
             return convertWinsismXyzToOtte(inputs(dir, {{"w.xyz", Winsism}})[0], out);
         },
         "otte\n1.0\n2\n1\n0;5;10;\n100;100;100;\n-2.5;57.5;117.5;\n101;102;100;\n0\n0\n"
         "1.5;3;12.5;\n0\n1\n11.5;6.5;1.5;\n0\n2\n20;18.5;16;\n"},
        {"Geogiga",
         [](const std::string& dir, const std::string& out) {
             return convertGeogigaToOtte(inputs(dir, {{"g.txt", Geogiga}})[0], out);
         },
         "otte\n1.0\n2\n1\n0;5;10;\n100;100;100;\n-2.5;117.5;\n100;100;\n0\n0\n1.5;3;12.5;\n"
         "0\n1\n20;18.5;16;\n"},
        {"DecimalCommas", // a comma is a decimal point, as in the main program's readers
         [](const std::string& dir, const std::string& out) {
             // "0,0102" reads as 0.0102 s, written 10.2 ms. "5,5" reads as receiver x 5.5. The
             // shot at 0 with elevation 0 gives "0;" twice.
             return convertGenericTextToOtte(
                 inputs(dir, {{"g.txt", "0;100;0,0102\n5,5;100;0.0125\n"}}), out, {0}, {0});
         },
         "otte\n1.0\n2\n1\n0;5.5;\n100;100;\n0;\n0;\n0\n0\n10.2;12.5;\n"},
        {"SeisImagerDecimalCommas",
         [](const std::string& dir, const std::string& out) {
             // "-2,5" and "1,5" read as -2.5 and 1.5. The closing "0 0" is the trailer, so the
             // file ends cleanly after its one shot.
             return convertSeisImagerToOtte(
                 inputs(dir, {{"a.vs", "L\n0 1\n-2,5 2\n0 1,5\n5 3\n0 0\n"}})[0], out);
         },
         "otte\n1.0\n2\n1\n0;5;\n0;0;\n-2.5;\n0;\n0\n0\n1.5;3;\n"},
        {"SixSignificantDigits",
         [](const std::string& dir, const std::string& out) {
             // 1234567.5 needs more than 6 significant digits, so it is written 1.23457e+06. The
             // time 0.1 s is written 100 ms.
             return convertGenericTextToOtte(inputs(dir, {{"g.txt", "1234567.5;0;0.1\n"}}), out,
                                             {0}, {0});
         },
         "otte\n1.0\n2\n1\n1.23457e+06;\n0;\n0;\n0;\n0\n0\n100;\n"},
    };
}

// gtest needs a TestWithParam subclass to bind TEST_P and the instantiation to; it needs no
// members.
class OtteConversion : public ::testing::TestWithParam<ExactCase>
{
};

// Lets gtest print a failing parameter by its name instead of its raw bytes, since ExactCase holds
// a std::function.
void PrintTo(const ExactCase& c, std::ostream* out)
{
    *out << c.name;
}

// The output byte for byte, then the main program's import of it: the records
// come back on the shots the file lists, with the spreads and times written.
TEST_P(OtteConversion, WritesTheExpectedFileThatImportsBack)
{
    const ExactCase& c = GetParam();
    const std::string dir = testenv::freshDir(c.name);
    const std::string out = dir + "/out.otte";
    // ASSERT ends the case on a failed conversion, because the byte check and the read-back need
    // the file.
    ASSERT_EQ(c.convert(dir, out), 0);
    EXPECT_EQ(testenv::readText(out), c.expected);

    std::vector<ImportedShot> records;
    ReceiverSpreads spreads;
    std::vector<ImportedDataFile> shots;
    // Reads the output through the main program's OTTE importer. ASSERT keeps the loop below from
    // indexing records of a failed import.
    ASSERT_EQ(readTravelTimesOTTE(out, records, spreads, shots), TravelTimeResult::Ok);
    // Records must come back in file order on shots 0, 1, 2. shots.at and spreads.at throw on a
    // bad index, failing the test instead of reading past the vectors.
    for (size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].shotIndex, int(k)) << "record " << k;
        EXPECT_EQ(records[k].x, shots.at(size_t(records[k].shotIndex)).position.x);
        EXPECT_EQ(records[k].times.size(), spreads.at(size_t(records[k].spreadIndex)).size());
    }
}

// The case names become the test names, so each must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, OtteConversion, ::testing::ValuesIn(exactCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Checks the merge through the import alone: the third record sits on b.vs's shot at 57.5, and its
// file times of 11.5, 6.5 and 1.5 ms come back in seconds.
TEST(OtteConversion, MergedSeisImagerPutsTheThirdShotAtItsPosition)
{
    const std::string dir = testenv::freshDir("merged-positions");
    ASSERT_EQ(convertSeisImagerFilesToOtte(
                  inputs(dir, {{"a.vs", SeisImager}, {"b.vs", SeisImagerB}}), dir + "/m.otte"),
              0);
    std::vector<ImportedShot> records;
    ReceiverSpreads spreads;
    std::vector<ImportedDataFile> shots;
    ASSERT_EQ(readTravelTimesOTTE(dir + "/m.otte", records, spreads, shots), 0);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].x, -2.5);
    EXPECT_EQ(records[1].x, 117.5);
    EXPECT_EQ(records[2].x, 57.5);
    // Exact comparison: 11.5 ms must read back as exactly the double 0.0115.
    EXPECT_EQ(records[2].times, (std::vector<double>{0.0115, 0.0065, 0.0015}));
}

// A real SeisImager file: 5 shots of 24 picks over one spread of 24
// receivers (0 to 92 m), then the trailer "0 0 ", " 0 ", " 0 0 ". Copies
// with a count one off are refused where the counts and the lines part.
TEST(OtteConversion, RealSeisImagerFile)
{
    SKIP_WITHOUT_SHARED_DATA();
    const std::string real =
        testenv::readText(testenv::sharedData("traveltimes/refrapy_ex01_pick_comp.vs"));
    const std::string dir = testenv::freshDir("real-vs");
    const std::string out = dir + "/out.otte";
    ASSERT_EQ(convertSeisImagerToOtte(inputs(dir, {{"a.vs", real}})[0], out), 0);
    std::vector<ImportedShot> records;
    ReceiverSpreads spreads;
    std::vector<ImportedDataFile> shots;
    ASSERT_EQ(readTravelTimesOTTE(out, records, spreads, shots), 0);
    ASSERT_EQ(spreads.size(), 1u);
    ASSERT_EQ(spreads[0].size(), 24u);
    EXPECT_EQ(spreads[0].back().x, 92.0);
    ASSERT_EQ(records.size(), 5u);
    // Shot positions in the order the file lists them; the records keep that order.
    const double shotX[] = {-20, -4, 46, 96, 112};
    for (size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].x, shotX[k]) << "record " << k;
        EXPECT_EQ(records[k].times.size(), 24u) << "record " << k;
    }
    // 94.571762 and 51.303636 ms, as 6 significant digits keep them.
    EXPECT_DOUBLE_EQ(records[4].times.front(), 0.0945718);
    EXPECT_DOUBLE_EQ(records[4].times.back(), 0.0513036);

    const struct {
        const char* name;
        std::string from, to, reason;
    } damaged[] = {
        {"shot count one too small", "\n0 5 4.000000\n", "\n0 4 4.000000\n",
         "line 103: the trailer \"0 0\" or the end of the file expected: shot count 4 on line 2, "
         "pick count 24 on line 78"},
        {"last pick count one too small", "\n112.000000 24 0.0\n", "\n112.000000 23 0.0\n",
         "line 127: the trailer \"0 0\" or the end of the file expected: shot count 5 on line 2, "
         "pick count 23 on line 103"},
        {"last pick count one too large", "\n112.000000 24 0.0\n", "\n112.000000 25 0.0\n",
         "line 129: the trailer \"0 0\" or the end of the file expected: shot count 5 on line 2, "
         "pick count 25 on line 103"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        const std::string copyDir = testenv::freshDir("real-vs-damaged");
        const std::string copyOut = copyDir + "/out.otte";
        std::string reason;
        // The converter also prints the reason to stderr; capturing keeps the test output quiet,
        // while the reason itself is checked through the pointer.
        testing::internal::CaptureStderr();
        EXPECT_EQ(convertSeisImagerToOtte(
                      inputs(copyDir, {{"a.vs", edited(real, d.from, d.to)}})[0], copyOut, &reason),
                  1);
        testing::internal::GetCapturedStderr();
        // The reason begins with the input's path, so it is compared with the path in this copy's
        // own folder.
        EXPECT_EQ(reason, copyDir + "/a.vs: " + d.reason);
        EXPECT_FALSE(fs::exists(copyOut));
    }
}

// OTTE's 6 significant digits: the first position they move by more than
// 1 cm is noted with its value and what is written; the file is written.
TEST(OtteConversion, NotesTheFirstPositionSixDigitsMove)
{
    // Every note begins with this text; each case's note holds only what follows it.
    const std::string prefix =
        "OTTE keeps 6 significant digits, which move positions by more than 1 cm: the first, ";
    // Shot x and elevation come from the call, so the shot cases need only one file line. In
    // "within 1 cm", 1234.567 is written 1234.57 (moved 0.003) and -99999.996 is written -100000
    // (moved 0.004). Both moves are under 1 cm, so no note is made.
    const struct {
        const char* name;
        std::string text; // x;z;t lines
        double shotX, shotZ;
        std::string note; // after prefix; empty: no note
    } cases[] = {
        {"within 1 cm", "1234.567;100;0.01\n-99999.996;100;0.02\n", 0, 100, ""},
        {"receiver x", "0;100;0.01\n512345.67;100;0.01\n512350.12;100;0.02\n", 0, 100,
         "the x of receiver 2 of spread 1, 512345.67, is written 512346"},
        {"receiver elevation", "0;100;0.01\n5;123456.78;0.02\n", 512345.67, 100,
         "the elevation of receiver 2 of spread 1, 123456.78, is written 123457"},
        {"shot x", "0;100;0.01\n", 512340.25, 100, "the x of shot 1, 512340.25, is written 512340"},
        {"shot elevation", "0;100;0.01\n", 0, -12345.675,
         "the elevation of shot 1, -12345.675, is written -12345.7"},
    };
    // Only the first moved value is reported. In "receiver x", 512350.12 is also moved (to
    // 512350), but the note names only 512345.67, written 512346. Receivers and spreads are
    // counted from 1 in notes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::freshDir("six-digits");
        std::string reason;
        std::vector<std::string> notes;
        testing::internal::CaptureStderr();
        // Status 0: a note never stops the conversion, and the output is still written.
        EXPECT_EQ(convertGenericTextToOtte(inputs(dir, {{"g.txt", c.text}}), dir + "/out.otte",
                                           {c.shotX}, {c.shotZ}, &reason, &notes),
                  0);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fs::exists(dir + "/out.otte"));
        if (c.note.empty()) {
            EXPECT_TRUE(notes.empty());
            EXPECT_EQ(errors, "");
        } else {
            // The note must come back in notes and be printed to stderr word for word, followed by
            // a line end.
            EXPECT_EQ(notes, std::vector<std::string>{prefix + c.note});
            EXPECT_EQ(errors, prefix + c.note + "\n");
        }
    }
}

// Inputs that are refused: status 1, a reason that names the file and the
// line, and no output file.
TEST(OtteConversion, BadInputsWriteNothing)
{
    // The files are written first and their paths passed to convert. reason is a part the actual
    // reason must contain; it starts after the per-case folder's path.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::function<int(const std::vector<std::string>&, const std::string&, std::string*)>
            convert;
        std::string reason; // after "<dir>/"
    };
    const auto seisImager = [](const std::vector<std::string>& in, const std::string& out,
                               std::string* reason) {
        return convertSeisImagerFilesToOtte(in, out, reason);
    };
    const auto generic = [](const std::vector<std::string>& in, const std::string& out,
                            std::string* reason) {
        // Two shot positions at 0, so one- and two-file cases never fail for want of a position.
        return convertGenericTextToOtte(in, out, {0, 0}, {0, 0}, reason);
    };
    const auto vs = [](const std::string& text) {
        return std::vector<std::pair<std::string, std::string>>{{"a.vs", text}};
    };
    const auto txt = [](const std::string& text) {
        return std::vector<std::pair<std::string, std::string>>{{"g.txt", text}};
    };
    const Case cases[] = {
        {"SeisImager blank line in a shot", vs("L\n0 1\n0 2\n0 1\n\n5 2\n"), seisImager,
         "a.vs: line 5: 2 fields expected, 0 found"},
        {"SeisImager end inside a shot", vs("L\n0 1\n0 2\n0 1\n"), seisImager,
         "a.vs: line 5: the file ends where pick 2 of the 2 of shot 1 of the 1 on line 2 should "
         "be"},
        {"SeisImager single field on line 2", vs("L\n2\n"), seisImager,
         "a.vs: line 2: 2 fields expected, 1 found"},
        {"SeisImager junk", vs("junk\nmore junk here\n"), seisImager,
         "a.vs: line 2: not a whole number: junk"},
        {"SeisImager no shots", vs("L\n0 0\n0 0\n"), seisImager,
         "a.vs: line 2: shot count 0: at least 1 expected"},
        {"SeisImager negative shot count", vs("L\n0 -1\n0 1\n0 1.5\n"), seisImager,
         "a.vs: line 2: shot count -1: at least 1 expected"},
        {"SeisImager negative pick count", vs("L\n0 1\n0 -2\n0 1.5\n"), seisImager,
         "a.vs: line 3: pick count -2 where shot 1 of the 1 on line 2 should begin"},
        {"SeisImager shot count one too large, trailer reached",
         vs("L\n0 2\n0 1\n0 1.5\n0 0\n 0\n 0 0\n"), seisImager,
         "a.vs: line 5: pick count 0 where shot 2 of the 2 on line 2 should begin"},
        // Counts that the lines do not bear out: a shot or a pick would be
        // lost, or the trailer read as a pick.
        {"SeisImager shot count one too small", vs(edited(SeisImager, "Line\n0 2", "Line\n0 1")),
         seisImager,
         "a.vs: line 7: the trailer \"0 0\" or the end of the file expected: shot count 1 on line "
         "2, "
         "pick count 3 on line 3"},
        {"SeisImager last pick count one too small", vs(edited(SeisImager, "117.5 3", "117.5 2")),
         seisImager,
         "a.vs: line 10: the trailer \"0 0\" or the end of the file expected: shot count 2 on "
         "line 2, pick count 2 on line 7"},
        {"SeisImager last pick count one too large",
         vs(edited(SeisImager, "117.5 3", "117.5 4") + "0 0 \n 0 \n 0 0 \n"), seisImager,
         "a.vs: line 12: the trailer \"0 0\" or the end of the file expected: shot count 2 on "
         "line 2, pick count 4 on line 7"},
        {"SeisImager shot count beyond the file", vs("L\n0 3\n0 1\n0 1.5\n"), seisImager,
         "a.vs: line 5: the file ends where the first line of shot 2 of the 3 on line 2 should "
         "be"},
        {"SeisImager time with unit", vs("L\n0 1\n0 1\n0 1.5ms\n"), seisImager,
         "a.vs: line 4: not a number: 1.5ms"},
        // A binary file given as text: no raw byte is echoed, and a long field
        // is cut.
        {"SeisImager binary field", vs("L\n0 \x89PNG\r\x1a\xff" + std::string(60, 'x') + "\n"),
         seisImager, "a.vs: line 2: not a whole number: ?PNG???" + std::string(33, 'x') + "..."},
        {"SeisImager NUL byte", vs(std::string("L\n0 1\n\0\n", 9)), seisImager,
         "a.vs: not a SeisImager .vs file: it holds a NUL byte (byte 7)"},
        {"SeisImager second file missing", vs(SeisImager),
         [](const auto& in, const auto& out, std::string* reason) {
             // The second path does not exist, so the whole merge fails and nothing of a.vs alone
             // is written.
             return convertSeisImagerFilesToOtte({in[0], in[0] + ".missing"}, out, reason);
         },
         "a.vs.missing cannot be opened"},
        {"generic blank line", txt("0;100;0.01\n\n5;100;0.02\n"), generic,
         "g.txt: line 2: 3 fields expected, 0 found"},
        {"generic empty file", txt(""), generic,
         "g.txt: no line x;z;t: the file holds no travel time"},
        {"generic blank lines only", txt(ByteOrderMark + "\n \r\n"), generic,
         "g.txt: no line x;z;t: the file holds no travel time"},
        {"generic two fields", txt("0;100\n"), generic,
         "g.txt: line 1: 3 fields expected, 2 found"},
        {"generic header line", txt("x;z;t\n0;100;0.01\n"), generic,
         "g.txt: line 1: not a number: x"},
        {"generic nan", txt("0;100;0.01\n5;100;nan\n"), generic,
         "g.txt: line 2: not a number: nan"},
        {"generic inf", txt("0;100;inf\n"), generic, "g.txt: line 1: not a number: inf"},
        {"generic 1e400", txt("0;1e400;0.01\n"), generic, "g.txt: line 1: not a number: 1e400"},
        {"generic two numbers in a field", txt("0;100;0.01 0.02\n"), generic,
         "g.txt: line 1: not a number: 0.01 0.02"},
        {"generic no line end", txt(std::string(70000, '1')), generic,
         "g.txt: not a generic travel-time text: no line end in its first 64 KiB"},
        {"generic file missing", txt(Generic),
         [](const auto& in, const auto& out, std::string* reason) {
             return convertGenericTextToOtte({in[0], in[0] + ".missing"}, out, {0, 0}, {0, 0},
                                             reason);
         },
         "g.txt.missing cannot be opened"},
        {"generic fewer positions than files",
         {{"1.txt", Generic}, {"2.txt", Generic}},
         [](const auto& in, const auto& out, std::string* reason) {
             // Two files but only one shot position; the expected text stops before the file name.
             return convertGenericTextToOtte(in, out, {0}, {0}, reason);
         },
         "no shot position is given for "},
        {"Geogiga bad number", txt("TX_CURVE\nVERSION: 1\nELEVATION:x\n"),
         [](const auto& in, const auto& out, std::string* reason) {
             // Only the file and line are checked, not the rest of the wording.
             return convertGeogigaToOtte(in[0], out, reason);
         },
         "g.txt: line 3"},
        {"Geogiga wrong keyword", txt("TX_CURVE\nVERSION: 1\nELEVATIONS:0\n"),
         [](const auto& in, const auto& out, std::string* reason) {
             return convertGeogigaToOtte(in[0], out, reason);
         },
         "g.txt"},
        // Only a regular file is read: a FIFO would hold the conversion for
        // ever (a hang fails by the test's time limit).
        {"SeisImager a folder",
         {},
         [](const auto&, const auto& out, std::string* reason) {
             // Cases without files build their input next to the output, inside that case's own
             // folder.
             const std::string in = fs::path(out).parent_path() / "d.vs";
             fs::create_directory(in);
             return convertSeisImagerFilesToOtte({in}, out, reason);
         },
         "d.vs: it is a folder, not a file to read"},
        {"generic a FIFO",
         {},
         [](const auto&, const auto& out, std::string* reason) {
             const std::string in = fs::path(out).parent_path() / "f.txt";
             // The EXPECT makes a failure to create the pipe visible, instead of letting the case
             // quietly test a missing file.
             EXPECT_EQ(::mkfifo(in.c_str(), 0600), 0);
             return convertGenericTextToOtte({in}, out, {0}, {0}, reason);
         },
         "f.txt: it is a FIFO (named pipe), not a file to read"},
        {"Geogiga a FIFO",
         {},
         [](const auto&, const auto& out, std::string* reason) {
             const std::string in = fs::path(out).parent_path() / "f.txt";
             EXPECT_EQ(::mkfifo(in.c_str(), 0600), 0);
             return convertGeogigaToOtte(in, out, reason);
         },
         "f.txt: it is a FIFO (named pipe), not a file to read"},
        {"Winsism a folder",
         {},
         [](const auto&, const auto& out, std::string* reason) {
             const std::string in = fs::path(out).parent_path() / "w.xyz";
             fs::create_directory(in);
             return convertWinsismXyzToOtte(in, out, reason);
         },
         "w.xyz: it is a folder, not a file to read"},
        {"Winsism missing",
         {},
         [](const auto&, const auto& out, std::string* reason) {
             // Only a non-empty reason that also appears on stderr is required; its wording is not
             // checked.
             return convertWinsismXyzToOtte("/nonexistent/w.xyz", out, reason);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::freshDir("bad-input");
        // Empty for the cases that make their own input in the convert lambda.
        const std::vector<std::string> paths = inputs(dir, c.files);
        const std::string out = dir + "/out.otte";
        std::string reason;
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.convert(paths, out, &reason), 1);
        const std::string errors = testing::internal::GetCapturedStderr();
        // The reason must be non-empty, contain the expected part, and appear in the captured
        // stderr.
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_NE(errors.find(reason), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A huge file that is no text is refused from its head, the first 64 KiB:
// it is neither read whole nor held in memory.
TEST(OtteConversion, HugeFilesOfZerosAreRefusedFromTheirHead)
{
    const std::string dir = testenv::freshDir("huge");
    const struct {
        const char* name;
        std::function<int(const std::string&, std::string*)> read;
        const char* what;
    } readers[] = {
        {"a.vs",
         [](const std::string& path, std::string* reason) {
             std::vector<TravelTimeShot> records;
             ReceiverSpreads spreads;
             std::vector<ImportedDataFile> shots;
             return readSeisImagerTravelTimes(path, records, spreads, shots, reason);
         },
         "not a SeisImager .vs file"},
        {"a.txt",
         [](const std::string& path, std::string* reason) {
             std::vector<TravelTimeShot> records;
             ReceiverSpreads spreads;
             return readGenericTextTravelTimes(path, records, spreads, {0, 0}, 0, reason);
         },
         "not a generic travel-time text"},
    };
    for (const auto& r : readers) {
        const std::string path = dir + "/" + r.name;
        SCOPED_TRACE(path);
        // The file's first byte is already NUL, so each reader must refuse at byte 1 (counting
        // from 1) after reading only its head.
        testenv::sparseZeros(path, testenv::HugeFileBytes);
        std::string reason;
        testing::internal::CaptureStderr();
        // Taken just before the read, so risen measures what the read adds to peak resident
        // memory; it must stay under HeadReadMiB.
        const testenv::PeakRise rise;
        const int status = r.read(path, &reason);
        const double risen = rise.mib();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(reason, path + ": " + r.what + ": it holds a NUL byte (byte 1)");
        // Checked after the status and reason, so those are still tested where the peak cannot be
        // reset; the memory figure is judged only when it can.
        ASSERT_TRUE(rise.ok()) << "the peak resident memory cannot be reset here";
        EXPECT_LT(risen, testenv::HeadReadMiB);
        // Each huge file is removed after its check, so the two never sit on disk at once.
        std::filesystem::remove(path);
    }
}

// An output that is one of the inputs is refused before anything is read or
// written: the input keeps its bytes.
TEST(OtteConversion, TheOutputIsNeverAnInput)
{
    // Each converter gets the written input and then a symlink to it as its output, and both must
    // be refused.
    struct Case {
        const char* name;
        std::string file, text;
        std::function<int(const std::string& input, const std::string& output, std::string*)>
            convert;
    } cases[] = {
        {"SeisImager", "a.vs", SeisImager,
         [](const auto& in, const auto& out, std::string* r) {
             return convertSeisImagerToOtte(in, out, r);
         }},
        {"SeisImager merged", "a.vs", SeisImager,
         [](const auto& in, const auto& out, std::string* r) {
             // The same input given twice; the output equals either one.
             return convertSeisImagerFilesToOtte({in, in}, out, r);
         }},
        {"Geogiga", "g.txt", Geogiga,
         [](const auto& in, const auto& out, std::string* r) {
             return convertGeogigaToOtte(in, out, r);
         }},
        {"Winsism", "w.xyz", Winsism,
         [](const auto& in, const auto& out, std::string* r) {
             return convertWinsismXyzToOtte(in, out, r);
         }},
        {"generic", "g.txt", Generic,
         [](const auto& in, const auto& out, std::string* r) {
             return convertGenericTextToOtte({in}, out, {0}, {0}, r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::freshDir("output-is-input");
        const std::string input = inputs(dir, {{c.file, c.text}})[0];
        // The link's name differs from the input's, so refusing it means comparing the files the
        // paths resolve to, not the path strings.
        fs::create_symlink(input, dir + "/link.otte");
        for (const std::string& output : {input, dir + "/link.otte"}) {
            std::string reason;
            testing::internal::CaptureStderr();
            EXPECT_EQ(c.convert(input, output, &reason), 1);
            testing::internal::GetCapturedStderr();
            EXPECT_NE(reason.find("is the input file"), std::string::npos) << reason;
            // After both attempts, the input still holds exactly its original text.
            EXPECT_EQ(testenv::readText(input), c.text);
        }
    }
}

// Outputs that cannot be written: status 1 with a reason, an older file of
// that name keeps its bytes, and no other file is left.
TEST(OtteConversion, UnwritableOutputsKeepTheOlderFile)
{
    const std::string dir = testenv::freshDir("unwritable");
    const std::string input = inputs(dir, {{"a.vs", SeisImager}})[0];
    const std::string older = "older output\n";
    // Returns "" when all holds, else each problem followed by "; ", so one EXPECT_EQ shows every
    // failure. where is the folder to inspect, and kept is the entry with the output's name in it.
    // That entry is read for the older text when hadOlder is set.
    const auto convertAndCheck = [&](const std::string& out, const std::string& where,
                                     bool hadOlder) -> std::string {
        std::string problems, reason;
        testing::internal::CaptureStderr();
        if (const int status = convertSeisImagerToOtte(input, out, &reason); status != 1)
            problems += "status " + std::to_string(status) + "; ";
        testing::internal::GetCapturedStderr();
        if (reason.empty())
            problems += "no reason; ";
        const std::string kept = where + "/" + fs::path(out).filename().string();
        if (hadOlder && testenv::readText(kept) != older)
            problems += "the older file changed; ";
        if (!hadOlder && fs::is_regular_file(out))
            problems += "a file was left; ";
        // Any entry besides the output's name, the filler and the input counts as left over, such
        // as a temporary file from the conversion.
        if (!where.empty()) // else a device, whose folder holds others
            for (const auto& entry : fs::directory_iterator(where))
                if (entry.path() != kept && entry.path().filename() != "filler" &&
                    entry.path().filename() != "a.vs")
                    problems += "left " + entry.path().filename().string() + "; ";
        return problems;
    };

    // The output's folder does not exist. dir is scanned so that a created "no" folder or a stray
    // file would show up.
    EXPECT_EQ(convertAndCheck(dir + "/no/such/folder/out.otte", dir, false), "");
    fs::create_directory(dir + "/taken.otte");
    // A folder already holds the output's name. The conversion must refuse and leave it a folder.
    EXPECT_EQ(convertAndCheck(dir + "/taken.otte", dir, false), "");
    EXPECT_TRUE(fs::is_directory(dir + "/taken.otte"));
    fs::remove(dir + "/taken.otte");
    // Writes to /dev/full fail for lack of space. where is empty because /dev holds other entries,
    // and the next line checks the device was not replaced by a file.
    EXPECT_EQ(convertAndCheck("/dev/full", "", false), "");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    struct Limit {
        const char* name;
        FolderLimit limit;
    } limits[] = {{"read-only", FolderLimit::ReadOnly}, {"full", FolderLimit::Full}};
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.name);
        const std::string folder = testenv::freshDir(std::string("limited-") + l.name);
        // The first lambda prepares the limited folder with an older out.otte and the filler. The
        // second converts into it and returns convertAndCheck's problems.
        const LimitedRun run = runInLimitedFolder(
            folder, l.limit, 64 * 1024, false,
            [&](const std::string& d) {
                testenv::writeText(d + "/out.otte", older);
                // Up to the last block: the temporary file opens, its write fails.
                std::ofstream filler(d + "/filler", std::ios::binary);
                const std::string block(4096, 'x');
                // Writes at most 64 blocks of 4096 bytes, stopping at the first write or flush
                // that fails; the loop body is empty because the condition does the work.
                for (int i = 0; i < 64 && filler.write(block.data(), 4096).flush(); ++i) {
                }
            },
            [&](const std::string& where) {
                return convertAndCheck(folder + "/out.otte", where, true);
            });
        // Where no limited folder can be made, the case is reported and skipped rather than
        // failed.
        if (run.skipped) {
            std::cout << "no way to limit a folder here\n";
            continue;
        }
        // run.how is shown beside any problems.
        EXPECT_EQ(run.problems, "") << run.how;
    }
}

} // namespace
