/*
 * Tests the travel-time import end to end. Each table case writes a file under a fresh folder of
 * the test HOME, once with LF and once with CRLF line ends, loads it into a TomoDocument, and
 * compares either the document or the logged error. Cases are made by editing the committed
 * fixtures with edited(), so each one changes a single detail of a survey that is known to load.
 * Refused cases also check that nothing was merged into the document. Further tests cover dispatch
 * by extension, missing files, folders and FIFOs, huge sparse files refused from their head with
 * little memory, and the reader functions called directly on streams.
 */
#include "logger.h"
#include "peakmemory.h"
#include "traveltimetestutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <sys/stat.h>

using namespace traveltimes;

namespace
{

// The UTF-8 byte-order mark, put in front of fixtures to check that readers skip it.
const std::string ByteOrderMark = "\xEF\xBB\xBF";

// ---- Files that load ----

struct LoadCase {
    // Also the gtest parameter name, so it must be unique among the cases and hold only letters,
    // digits or underscores.
    std::string name;
    // The file is written under this name, so its extension chooses the reader; survey.CSV and
    // survey.XYZ load like their lower-case forms.
    std::string fileName;
    std::string content; // LF line ends; the test adds the CRLF variant
    // What expectDocument must find: the spreads of receiver positions, then each shot with its
    // spread index, its position and its times.
    ExpectedDocument expected;
};

// Lets gtest print a case by its name instead of dumping all its bytes.
void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

ExpectedDocument geogigaDocument()
{
    // One spread of receivers at x 0, 5 and 10, shared by two shots at -2.5 and 12.5, whose times
    // run in opposite orders.
    return {{{{0, 100}, {5, 100}, {10, 100}}},
            {{0, {-2.5, 100}, {0.0125, 0.015, 0.0175}}, {0, {12.5, 100}, {0.0175, 0.015, 0.0125}}}};
}

ExpectedDocument winsismDocument()
{
    // The receivers and first two shots of the Geogiga document plus a third shot at x 30, with
    // shot elevations 100, 101 and 99 instead of all 100.
    return {{{{0, 100}, {5, 100}, {10, 100}}},
            {{0, {-2.5, 100}, {0.0125, 0.015, 0.0175}},
             {0, {12.5, 101}, {0.0175, 0.015, 0.0125}},
             {0, {30, 99}, {0.025, 0.02, 0.015}}}};
}

// 60 shots at x = 1000.5 + 10 j: line 1 is longer than any fixed line buffer.
LoadCase wideTable()
{
    const int shots = 60;
    std::string xs = "a;b", zs = "a;b", row1 = "5;100.5", row2 = "10;100.7";
    ExpectedDocument doc{{{{5, 100.5}, {10, 100.7}}}, {}};
    for (int j = 0; j < shots; ++j) {
        // Every x has six significant digits, which ostream's default precision prints exactly, so
        // the text reads back to the same double.
        const double x = 1000.5 + 10 * j;
        std::ostringstream value;
        value << x;
        xs += ";" + value.str();
        zs += ";100";
        // Row 1 holds times 0 to 59 and row 2 holds 60 to 119; the expected times are those values
        // divided by 1000, so j = 59 expects 0.059 and 0.119.
        row1 += ";" + std::to_string(j);
        row2 += ";" + std::to_string(shots + j);
        // Every shot uses spread 0, the receivers at x 5 and 10, and gets one time per receiver.
        doc.shots.push_back({0, {x, 100}, {j / 1000.0, (shots + j) / 1000.0}});
    }
    // Three characters for "a;b", then 60 times a ';' and a six-character value such as 1590.5: 3
    // + 60 * 7 = 423.
    EXPECT_EQ(xs.size(), 423u);
    // The last shot, j = 59, sits at 1000.5 + 590 = 1590.5.
    EXPECT_EQ(doc.shots.back().position.x, 1590.5);
    // Shot abscissas on the first line, shot elevations on the second, then one row per receiver:
    // its x, its elevation and one time per shot.
    return {"CsvSixtyShots", "survey.csv", xs + "\n" + zs + "\n" + row1 + "\n" + row2 + "\n", doc};
}

std::vector<LoadCase> loadCases()
{
    // Each fixture is read once; every case edits its own copy.
    const std::string otte = fixtureText("survey.otte");
    const std::string csv = fixtureText("survey.csv");
    const std::string txt = fixtureText("survey.txt");
    const std::string xyz = fixtureText("survey.xyz");

    ExpectedDocument csvGap = csvFixtureDocument();
    // Emptying a cell turns that time into 0, the value the test name calls not picked.
    csvGap.shots[0].times[0] = 0.0;
    ExpectedDocument csvShortRow = csvFixtureDocument();
    // Cutting the last cell from the receiver at x 10 zeroes the second time of the second shot.
    csvShortRow.shots[1].times[1] = 0.0;
    ExpectedDocument csvComma = csvFixtureDocument();
    // "12,5" reads as 12.5, and dividing by 1000 gives 0.0125.
    csvComma.shots[0].times[0] = 0.0125;

    // A shot without receivers never shares a spread, not even an empty one.
    ExpectedDocument noReceivers = geogigaDocument();
    noReceivers.spreads.push_back({});
    // Shot 1 moves to a new empty spread 1 and loses its times, while shot 0 keeps spread 0.
    noReceivers.shots[1].spread = 1;
    noReceivers.shots[1].times.clear();

    ExpectedDocument moving = geogigaDocument();
    // Receivers shifted by 5 form a second spread, so shot 1 no longer shares spread 0.
    moving.spreads.push_back({{5, 100}, {10, 100}, {15, 100}});
    moving.shots[1].spread = 1;

    // Each Otte variant changes only the layout, such as indices on one line, no final line feed,
    // a leading empty field, or the header on one line with trailing text, and must still give the
    // fixture's document.
    return {
        {"Otte", "survey.otte", otte, otteFixtureDocument()},
        {"OtteIndicesOnOneLine", "survey.otte", edited(otte, {{"\n1\n0\n10;", "\n1 0\n10;"}}),
         otteFixtureDocument()},
        {"OtteNoFinalLineFeed", "survey.otte", otte.substr(0, otte.size() - 1),
         otteFixtureDocument()},
        {"OtteLeadingSemicolon", "survey.otte", edited(otte, {{"\n0;5;10;\n", "\n;0;5;10;\n"}}),
         otteFixtureDocument()},
        {"OtteHeaderOnOneLine", "survey.otte",
         edited(otte, {{"otte\n1.0\n2\n2\n", "otte\n1.0 2\t2 spreads\n"}}), otteFixtureDocument()},
        {"OtteTrailingBlankLines", "survey.otte", otte + "\n \t\n", otteFixtureDocument()},
        // A decimal comma is a decimal point wherever ',' separates nothing.
        {"OtteDecimalComma", "survey.otte",
         edited(otte, {{"-2.5;30;", "-2,5;30;"}, {"10;20.5;", "10;20,5;"}}), otteFixtureDocument()},

        {"Csv", "survey.csv", csv, csvFixtureDocument()},
        {"CsvEmptyTimeIsNotPicked", "survey.csv", edited(csv, {{"5;100.5;12;8", "5;100.5;;8"}}),
         csvGap},
        {"CsvMissingTimesAtRowEnd", "survey.csv", edited(csv, {{"10;100.7;15;9", "10;100.7;15"}}),
         csvShortRow},
        {"CsvEmptyLabels", "survey.csv", edited(csv, {{"a;b;", ";;"}}), csvFixtureDocument()},
        {"CsvDecimalComma", "survey.csv", edited(csv, {{"5;100.5;12;8", "5;100.5;12,5;8"}}),
         csvComma},
        {"CsvLinesEndingInDelimiter", "survey.CSV", edited(csv, {{"\n", ";\n"}}),
         csvFixtureDocument()},
        {"CsvStopsAtEmptyRow", "survey.csv", csv + ";;;\n1;2;3;4\n", csvFixtureDocument()},
        wideTable(),

        {"Geogiga", "survey.txt", txt, geogigaDocument()},
        {"GeogigaBlankLinesBetweenBlocks", "survey.txt",
         edited(txt, {{"1\nSEISMIC_DATA_FILE_NAME: s2", "1\n\n \t\nSEISMIC_DATA_FILE_NAME: s2"}}),
         geogigaDocument()},
        {"GeogigaMovingSpread", "survey.txt",
         edited(txt, {{"1 0 0.0175 1\n2 5 0.015 1\n3 10 0.0125 1",
                       "1 5 0.0175 1\n2 10 0.015 1\n3 15 0.0125 1"}}),
         moving},
        {"GeogigaShotWithoutReceivers", "survey.txt",
         edited(txt,
                {{"NUMBER_OF_RECEIVERS: 3\nNo X T F\n1 0 0.0175 1\n2 5 0.015 1\n3 10 0.0125 1\n",
                  "NUMBER_OF_RECEIVERS: 0\nNo X T F\n"}}),
         noReceivers},
        {"GeogigaDecimalComma", "survey.txt",
         edited(txt,
                {{"SHOT_LOCATION: -2.5", "SHOT_LOCATION: -2,5"}, {"1 0 0.0125 1", "1 0 0,0125 1"}}),
         geogigaDocument()},
        {"GeogigaNoShots",
         "survey.txt",
         edited(txt.substr(0, txt.find("SEISMIC_DATA_FILE_NAME")),
                {{"TOTAL_NUMBER_OF_SHOTS: 2", "TOTAL_NUMBER_OF_SHOTS: 0"}}),
         {{{}}, {}}},
        // Spreadsheets write a byte-order mark; the counts may end in blank lines.
        {"GeogigaByteOrderMark", "survey.txt", ByteOrderMark + txt, geogigaDocument()},
        {"GeogigaBlankLinesAtTheEnd", "survey.txt", txt + "\n \t\n\n", geogigaDocument()},

        // Shot numbers 3, 1, 2: the first times line belongs to shot 1.
        {"Winsism", "survey.xyz", xyz, winsismDocument()},
        {"WinsismTabs", "survey.XYZ",
         edited(xyz, {{"3 1 2", "3\t1\t2"},
                      {"99 100 101", "99\t100 \t101"},
                      {"30 -2.5 12.5", "\t30\t-2.5\t12.5"},
                      {"25 20 15", "25\t20\t15"}}),
         winsismDocument()},
        {"WinsismDecimalComma", "survey.xyz",
         edited(xyz, {{"30 -2.5 12.5", "30 -2,5 12,5"}, {"12.5 15 17.5", "12,5 15 17,5"}}),
         winsismDocument()},
        {"WinsismByteOrderMark", "survey.xyz", ByteOrderMark + xyz, winsismDocument()},
        {"WinsismBlankLinesAtTheEnd", "survey.xyz", xyz + "\n  \n\t\n", winsismDocument()},
    };
}

// An empty fixture: TEST_P needs a named suite bound to the parameter type.
class TravelTimeFiles : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(TravelTimeFiles, LoadWithEitherLineEnd)
{
    const LoadCase& c = GetParam();
    // The folder is named after the case, so each case's files stay apart from the others.
    const std::string dir = testenv::freshDir(c.name);
    // Both line-end variants go to the same path, and the CRLF file overwrites the LF one.
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CRLF" : "LF");
        const std::string path = dir + "/" + c.fileName;
        testenv::writeText(path, crlf ? withCrlf(c.content) : c.content);
        // A fresh document on each pass, so the CRLF load starts with none of the LF load's data.
        TomoDocument doc;
        // 0 means loaded; the ASSERT ends this pass, so expectDocument never runs after a failed
        // load.
        ASSERT_EQ(doc.loadTravelTimes(path), 0);
        expectDocument(doc, c.expected);
    }
}

// The lambda names each instance after its case, giving names such as
// Formats/TravelTimeFiles.LoadWithEitherLineEnd/Otte.
INSTANTIATE_TEST_SUITE_P(Formats, TravelTimeFiles, ::testing::ValuesIn(loadCases()),
                         [](const auto& p) { return p.param.name; });

// ---- Files that are refused ----

struct BadCase {
    std::string name;
    // Short names such as s.otte; the full path is part of the expected log line.
    std::string fileName;
    std::string content;
    std::string logged; // part of the error line written to the log
};

void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<BadCase> badCases()
{
    const std::string otte = fixtureText("survey.otte");
    const std::string csv = fixtureText("survey.csv");
    const std::string txt = fixtureText("survey.txt");
    const std::string xyz = fixtureText("survey.xyz");
    // The NUL in "ot\0te" is at offset 2 and is reported as byte 3, so bytes count from 1.
    // CsvNoLineEnd puts 70003 bytes before its line end, more than the 65536 looked at.
    return {
        {"OtteMagic", "s.otte", edited(otte, {{"otte\n", "otte2\n"}}), "not an OTTE file"},
        {"OtteSpreadCount", "s.otte", edited(otte, {{"otte\n1.0\n2\n2\n", "otte\n1.0\n2\nx\n"}}),
         "line 4: not a number: x"},
        {"OtteHugeCountInTinyFile", "s.otte", "otte\n1.0\n2\n4000000000\n5;\n1;\n\n\n",
         "unexpected end of file"},
        {"OtteShotIndex", "s.otte", edited(otte, {{"\n1\n0\n10;", "\n1\n5\n10;"}}),
         "line 12: shot index 5 out of range"},
        {"OtteSpreadIndex", "s.otte", edited(otte, {{"\n1\n0\n10;", "\n2\n0\n10;"}}),
         "line 11: spread index 2 out of range"},
        {"OtteTooFewTimes", "s.otte", edited(otte, {{"10;20.5;", "10;"}}),
         "line 13: 1 times for 2 receivers"},
        {"OtteShortElevationLine", "s.otte", edited(otte, {{"100;100;100;", "100;100;"}}),
         "line 6: elevation line shorter than its x line"},
        {"OtteTimeNotANumber", "s.otte", edited(otte, {{"12.5;0;-99000;", "12.5;abc;0;"}}),
         "line 16: not a number: abc"},
        {"OtteTimeNaN", "s.otte", edited(otte, {{"12.5;0;-99000;", "12.5;nan;0;"}}),
         "line 16: not a number: nan"},
        // Characters after a number refuse the file: nothing is cut.
        {"OtteTimeWithUnit", "s.otte", edited(otte, {{"10;20.5;", "10;20.5ms;"}}),
         "line 13: not a number: 20.5ms"},
        {"OtteThousandsSeparator", "s.otte", edited(otte, {{"12.5;0;", "1.234,5;0;"}}),
         "line 16: not a number: 1.234,5"},
        {"OtteSpreadCountWithText", "s.otte",
         edited(otte, {{"otte\n1.0\n2\n2\n", "otte\n1.0\n2\n2x\n"}}), "line 4: not a number: 2x"},
        {"OtteGarbageAfterLastBlock", "s.otte", otte + "garbage\n",
         "line 17: not a number: garbage"},
        {"OtteBlockCutShort", "s.otte", otte + "0\n", "unexpected end of file"},
        // Not text: refused from the head, before any line is parsed.
        {"OtteNulByte", "s.otte", edited(otte, {{"otte\n", std::string("ot\0te\n", 6)}}),
         "not an OTTE file: it holds a NUL byte (byte 3)"},

        {"CsvTimeNotANumber", "s.csv", edited(csv, {{"5;100.5;12;8", "5;100.5;x;8"}}),
         "line 3: not a number: x"},
        {"CsvMoreTimesThanShots", "s.csv", edited(csv, {{"5;100.5;12;8", "5;100.5;12;8;7"}}),
         "line 3: more values than shots"},
        {"CsvTimeInfinite", "s.csv", edited(csv, {{"5;100.5;12;8", "5;100.5;inf;8"}}),
         "line 3: not a number: inf"},
        {"CsvTimeWithUnit", "s.csv", edited(csv, {{"5;100.5;12;8", "5;100.5;12ms;8"}}),
         "line 3: not a number: 12ms"},
        {"CsvEmptyShotAbscissa", "s.csv", edited(csv, {{"a;b;0;10", "a;b;0;;10"}}),
         "line 1: no shot abscissa in column 4"},
        {"CsvEmptyShotElevation", "s.csv", edited(csv, {{"a;b;100;101", "a;b;;101"}}),
         "line 2: no shot elevation in column 3"},
        {"CsvMissingShotElevation", "s.csv", edited(csv, {{"a;b;100;101", "a;b;100"}}),
         "line 2: no shot elevation in column 4"},
        {"CsvEmptyReceiverElevation", "s.csv", edited(csv, {{"10;100.7;", "10;;"}}),
         "line 4: no receiver position in column 2"},
        {"CsvNoLineEnd", "s.csv", "a;b" + std::string(70000, ';') + "\n",
         "not a travel-time table: no line end in its first 64 KiB"},

        {"GeogigaElevationWithoutValue", "s.txt", edited(txt, {{"ELEVATION: 100", "ELEVATION:"}}),
         "line 4: no value after ELEVATION"},
        {"GeogigaRowsCutShort", "s.txt", txt.substr(0, txt.find("2 5 0.015 1\n") + 12),
         "unexpected end of file"},
        {"GeogigaTimeNotANumber", "s.txt", edited(txt, {{"1 0 0.0125 1", "1 0 abc 1"}}),
         "line 10: not a number: abc"},
        {"GeogigaTimeWithUnit", "s.txt", edited(txt, {{"1 0 0.0125 1", "1 0 0.0125s 1"}}),
         "line 10: not a number: 0.0125s"},
        {"GeogigaShotCountWithText", "s.txt",
         edited(txt, {{"TOTAL_NUMBER_OF_SHOTS: 2", "TOTAL_NUMBER_OF_SHOTS: 2 shots"}}),
         "line 5: not a number: 2 shots"},
        {"GeogigaKeywordOutOfPlace", "s.txt",
         edited(txt, {{"SHOT_LOCATION: 12.5", "SHOT_POSITION: 12.5"}}),
         "line 14: expected SHOT_LOCATION"},
        // Counts that disagree with the blocks: a block or a row would be lost.
        {"GeogigaShotCountOneTooSmall", "s.txt",
         edited(txt, {{"TOTAL_NUMBER_OF_SHOTS: 2", "TOTAL_NUMBER_OF_SHOTS: 1"}}),
         "line 13: text after the last shot block (TOTAL_NUMBER_OF_SHOTS 1 on line 5, "
         "NUMBER_OF_RECEIVERS 3 on line 8)"},
        {"GeogigaLastReceiverCountOneTooSmall", "s.txt",
         edited(txt, {{"12.5\nNUMBER_OF_RECEIVERS: 3", "12.5\nNUMBER_OF_RECEIVERS: 2"}}),
         "line 19: text after the last shot block (TOTAL_NUMBER_OF_SHOTS 2 on line 5, "
         "NUMBER_OF_RECEIVERS 2 on line 15)"},
        {"GeogigaLastRowLonger", "s.txt", edited(txt, {{"3 10 0.0125 1", "3 10 0.0125 1 7"}}),
         "line 19: text after the last shot block (TOTAL_NUMBER_OF_SHOTS 2 on line 5, "
         "NUMBER_OF_RECEIVERS 3 on line 15)"},
        // Counts one too large run out of lines, as before.
        {"GeogigaShotCountOneTooLarge", "s.txt",
         edited(txt, {{"TOTAL_NUMBER_OF_SHOTS: 2", "TOTAL_NUMBER_OF_SHOTS: 3"}}),
         "unexpected end of file"},
        {"GeogigaLastReceiverCountOneTooLarge", "s.txt",
         edited(txt, {{"12.5\nNUMBER_OF_RECEIVERS: 3", "12.5\nNUMBER_OF_RECEIVERS: 4"}}),
         "unexpected end of file"},
        {"GeogigaNoShotsButBlocks", "s.txt",
         edited(txt, {{"TOTAL_NUMBER_OF_SHOTS: 2", "TOTAL_NUMBER_OF_SHOTS: 0"}}),
         "line 6: text after the last shot block (TOTAL_NUMBER_OF_SHOTS 0 on line 5)"},

        {"WinsismTooFewTimes", "s.xyz", edited(xyz, {{"12.5 15 17.5", "12.5 15"}}),
         "Invalid times : FBP times"},
        {"WinsismRepeatedShotNumber", "s.xyz", edited(xyz, {{"3 1 2\n", "3 1 1\n"}}),
         "Invalid shot ids : Shot number, Shot distance"},
        {"WinsismWrongHeader", "s.xyz",
         edited(xyz, {{"Shot number, Shot distance", "Shot number, shot distance"}}),
         "Invalid header : Shot number, shot distance"},
        // Commas separate nothing here: "2,5" is 2.5, but "3,1" is no shot number.
        {"WinsismShotNumbersWithCommas", "s.xyz", edited(xyz, {{"3 1 2\n99", "3,1 2\n99"}}),
         "line 2: not a number: 3,1"},
        {"WinsismTimeWithUnit", "s.xyz", edited(xyz, {{"25 20 15", "25 20 15ms"}}),
         "line 16: not a number: 15ms"},
        {"WinsismReceiverNumberNotANumber", "s.xyz", edited(xyz, {{"1 2 3\n0 5", "1 x 3\n0 5"}}),
         "line 8: not a number: x"},
        {"WinsismExtraTimesLine", "s.xyz", xyz + "\n10 10 10\n",
         "line 18: a times line beyond the shot count (3)"},
    };
}

// An empty fixture for the refused cases, as for the loaded ones.
class RefusedTravelTimeFiles : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(RefusedTravelTimeFiles, FailWithReasonAndMergeNothing)
{
    const BadCase& c = GetParam();
    const std::string dir = testenv::freshDir(c.name);
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CRLF" : "LF");
        const std::string path = dir + "/" + c.fileName;
        const std::string logPath = dir + "/log.txt";
        testenv::writeText(path, crlf ? withCrlf(c.content) : c.content);
        {
            // Scoped so that the logger and the document are gone before the log is read back
            // below.
            Logger logger(logPath);
            TomoDocument doc(&logger);
            ::testing::internal::CaptureStderr();
            // 1 means refused; standard error is captured around the load and then dropped, so
            // reader messages stay out of the test output.
            EXPECT_EQ(doc.loadTravelTimes(path), 1);
            ::testing::internal::GetCapturedStderr();
            // After a refusal neither the geophone names nor the travel-time array may hold
            // anything: a file read halfway merges nothing.
            EXPECT_TRUE(doc.goephonesStringSet.empty());
            EXPECT_TRUE(doc.ttArray.empty());
        }
        // The log must hold " ERROR : ", the full path, ": " and the expected reason as a whole
        // line; the whole log is printed when it does not.
        EXPECT_NE(testenv::readText(logPath).find(" ERROR : " + path + ": " + c.logged + "\n"),
                  std::string::npos)
            << testenv::readText(logPath);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RefusedTravelTimeFiles, ::testing::ValuesIn(badCases()),
                         [](const auto& p) { return p.param.name; });

// ---- Dispatch by extension ----

TEST(TravelTimeImport, OnlyExactExtensionsAreRead)
{
    const std::string dir = testenv::freshDir("extensions");
    // A dot in a folder name: v1.2/survey must not count as having the extension "2/survey".
    std::filesystem::create_directories(dir + "/v1.2");
    // Each file holds a readable survey, so only the name can refuse it.
    const std::pair<const char*, const char*> files[] = {
        {"survey.TXT", "survey.txt"},
        {"survey.Otte", "survey.otte"},
        {"noext", "survey.otte"},
        {"v1.2/survey", "survey.otte"},
    };
    // Each name must give result 3 and the "Invalid input TT file" log line, not the 1 of a
    // refused content. Unlike survey.CSV and survey.XYZ in the load cases, survey.TXT and
    // survey.Otte are refused.
    for (const auto& [name, fixture] : files) {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        const std::string logPath = dir + "/log.txt";
        // The content matches the fixture of the lower-case extension, so only the name can refuse
        // the file.
        testenv::writeText(path, fixtureText(fixture));
        {
            Logger logger(logPath);
            TomoDocument doc(&logger);
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(doc.loadTravelTimes(path), 3);
            ::testing::internal::GetCapturedStderr();
            EXPECT_TRUE(doc.goephonesStringSet.empty());
            EXPECT_TRUE(doc.ttArray.empty());
        }
        EXPECT_NE(
            testenv::readText(logPath).find("] ERROR : Invalid input TT file : " + path + "\n"),
            std::string::npos);
    }
}

TEST(TravelTimeImport, MissingFilesAreRefused)
{
    // A fresh empty folder, so none of the four files exists.
    const std::string dir = testenv::freshDir("missing");
    // The OTTE and Winsism readers name the file on standard error for the
    // converter, which has no log.
    const std::pair<std::string, std::string> files[] = {
        {"a.otte", "File " + dir + "/a.otte cannot be open.\n"},
        {"a.xyz", "Cannot open file " + dir + "/a.xyz\n"},
        {"a.txt", ""},
        {"a.csv", ""},
    };
    // All four loads return 1; only the .otte and .xyz readers write a message, and the .txt and
    // .csv readers must write nothing.
    for (const auto& [name, message] : files) {
        SCOPED_TRACE(name);
        TomoDocument doc;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(doc.loadTravelTimes(dir + "/" + name), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), message);
    }
}

// Only a regular file is read: the import names what else the path is, and
// never waits on a FIFO for a writer (a hang fails by the test's time limit).
TEST(TravelTimeImport, FoldersAndFifosAreRefusedNamingThem)
{
    const std::string dir = testenv::freshDir("not-files");
    // Each extension is tried once as a folder and once as a FIFO, each at a path of its own.
    for (const char* name : {"a.otte", "a.txt", "a.xyz", "a.csv"}) {
        for (const bool fifo : {false, true}) {
            const std::string path = dir + "/" + (fifo ? "fifo-" : "folder-") + name;
            SCOPED_TRACE(path);
            // mkfifo only creates the node; opening it for reading would block until some writer
            // opened the other end.
            if (fifo)
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            else
                std::filesystem::create_directory(path);
            TomoDocument doc;
            std::string reason;
            ::testing::internal::CaptureStderr();
            // The reason out-parameter receives the path and what kind of node it is.
            EXPECT_EQ(doc.loadTravelTimes(path, &reason), 1);
            ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(reason, path + (fifo ? ": it is a FIFO (named pipe), not a file to read"
                                           : ": it is a folder, not a file to read"));
            EXPECT_TRUE(doc.ttArray.empty());
        }
    }
}

// A huge file that is no text is refused from its head, the first 64 KiB:
// it is neither read whole nor held in memory.
TEST(TravelTimeImport, HugeFilesOfZerosAreRefusedFromTheirHead)
{
    const std::string dir = testenv::freshDir("huge");
    const std::pair<const char*, const char*> files[] = {
        {"a.otte", "not an OTTE file"},
        {"a.txt", "not a Geogiga travel-time file"},
        {"a.xyz", "not a Winsism XYZ file"},
        {"a.csv", "not a travel-time table"},
    };
    for (const auto& [name, what] : files) {
        const std::string path = dir + "/" + name;
        SCOPED_TRACE(path);
        // 256 MiB of zeros made with ftruncate, so the disk holds no data for it.
        testenv::sparseZeros(path, testenv::HugeFileBytes);
        TomoDocument doc;
        std::string reason;
        ::testing::internal::CaptureStderr();
        // The peak is reset just before the load, so only the load's own rise is measured.
        const testenv::PeakRise rise;
        const int result = doc.loadTravelTimes(path, &reason);
        const double risen = rise.mib();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 1);
        // The very first byte is a NUL, so every reader reports byte 1.
        EXPECT_EQ(reason, path + ": " + what + ": it holds a NUL byte (byte 1)");
        EXPECT_TRUE(doc.ttArray.empty());
        // Asserted after the other checks: without a reset peak the rise means nothing, so the
        // pass stops before comparing it.
        ASSERT_TRUE(rise.ok()) << "the peak resident memory cannot be reset here";
        // The rise must stay under 32 MiB, an eighth of the file's 256 MiB.
        EXPECT_LT(risen, testenv::HeadReadMiB);
        // Removed before the next name is made, so the huge files are not all left under HOME at
        // once.
        std::filesystem::remove(path);
    }
}

// ---- The readers on their own, as the converter and the fuzzer use them ----

TEST(TravelTimeReaders, NumberFailureNamesFileAndLineOnStandardError)
{
    const std::string path = testenv::freshDir("stderr") + "/bad.txt";
    testenv::writeText(path, edited(fixtureText("survey.txt"), {{"1 0 0.0125 1", "1 0 abc 1"}}));
    std::vector<ImportedShot> shots;
    ReceiverSpreads spreads;
    std::vector<ImportedDataFile> files;
    ::testing::internal::CaptureStderr();
    // Called directly, without a document or a log, the Geogiga reader writes "path: line N:
    // reason" on standard error.
    EXPECT_EQ(readTravelTimesTXT(path, shots, spreads, files), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), path + ": line 10: not a number: abc\n");
}

TEST(TravelTimeReaders, EmptyTheirListsFirst)
{
    const std::string text = fixtureText("survey.csv");
    // Each list starts with five entries. After the read only the fixture's counts may remain (2
    // shots, 1 spread, 2 files), so the reader must empty the lists first.
    std::vector<ImportedShot> shots(5);
    ReceiverSpreads spreads(5);
    std::vector<ImportedDataFile> files(5);
    std::istringstream in(text);
    // The stream overload takes a name in place of the path, and the delimiter ";".
    ASSERT_EQ(readTravelTimesCSV(in, "survey.csv", ";", shots, spreads, files), 0);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_EQ(spreads.size(), 1u);
    ASSERT_EQ(files.size(), 2u);
    // The second shot sits at x 10 with elevation 101, the last columns of the CSV header lines
    // a;b;0;10 and a;b;100;101.
    EXPECT_EQ(files[1].position, (Point2D{10, 101}));
}

TEST(TravelTimeReaders, GeogigaKeepsShotFileNames)
{
    std::istringstream in(fixtureText("survey.txt"));
    std::vector<ImportedShot> shots;
    ReceiverSpreads spreads;
    std::vector<ImportedDataFile> files;
    // The stream overload takes the name in place of a path, as with the CSV reader.
    ASSERT_EQ(readTravelTimesTXT(in, "survey.txt", shots, spreads, files), 0);
    ASSERT_EQ(files.size(), 2u);
    // Each Geogiga block names a seismic data file, kept in block order.
    EXPECT_EQ(files[0].fileName, "s1.sg2");
    EXPECT_EQ(files[1].fileName, "s2.sg2");
    // The second shot keeps the position from its block: 12.5, at elevation 100.
    EXPECT_EQ(files[1].position, (Point2D{12.5, 100}));
}

TEST(TravelTimeReaders, ByteOrderMarkIsSkippedOnlyWhole)
{
    // Only the three mark bytes together, at the very start, are skipped; a partial mark, a mark
    // after text, or empty input leave everything to be read.
    const std::pair<std::string, std::string> cases[] = {
        {ByteOrderMark + "TX_CURVE", "TX_CURVE"},
        {ByteOrderMark, ""},
        {"\xEF\xBBTX", "\xEF\xBBTX"},
        {"\xEF", "\xEF"},
        {"TX" + ByteOrderMark, "TX" + ByteOrderMark},
        {"", ""},
    };
    for (const auto& [text, left] : cases) {
        // PrintToString quotes and escapes the bytes, so a failure shows which case it was.
        SCOPED_TRACE(::testing::PrintToString(text));
        std::istringstream in(text);
        skipByteOrderMark(in);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), left);
    }
}

TEST(TravelTimeReaders, ReadTrimmedLine)
{
    std::istringstream in("  a b\r\n\t c\n\n  ");
    std::string line;
    // The spaces before "a b" and its CR go, but the tab before " c" stays; an empty line, and a
    // last line of only spaces with no line end, both read as "".
    const char* expected[] = {"a b", "\t c", "", ""};
    for (const char* e : expected) {
        ASSERT_TRUE(readTrimmedLine(in, line));
        EXPECT_EQ(line, e);
    }
    // The read fails only once the last, unterminated line has been returned.
    EXPECT_FALSE(readTrimmedLine(in, line));
}

} // namespace
