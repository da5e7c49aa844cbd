// Seismic Unix and Dolang records to SEG2: the text headers, the SEG2 bytes
// (against the independent layout script and walker), the main program's
// SEG2 reader, and failures that must leave no SEG2 file.

#include "convertertestutil.h"
#include "limitedfolder.h"
#include "rawtrace.h"
#include "seg2reader.h"
#include "segyreader.h"
#include "seismicconversions.h"
#include "testenv.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <optional>

namespace fs = std::filesystem;
using namespace convertertest;
using projecttest::FolderLimit;
using projecttest::LimitedRun;
using projecttest::runInLimitedFolder;

namespace
{

// The six fixed lines that open every text header (the _tmp file) a Seismic Unix conversion
// writes. One row per trace follows them, so a header of N traces has 6 + N lines, as the 24-trace
// test counts.
const std::string HeaderTop = "TRACE_SORT   AS_ACQUIRED\n"
                              "UNITS\t\tMETERS\n"
                              "\n"
                              "                  Time    Sample\n"
                              "Trace   No. of    Delay   Interval       Receiver Location\n"
                              "No.     Samples   (s)     (s)        X           Y         Z\n";

// The working folder of a Dolang conversion, restored afterwards.
class WorkingFolder
{
public:
    // The current folder is read in the initializer list, before the body changes it. If
    // fs::current_path(dir) throws, the object is never built and the folder was never changed, so
    // nothing needs restoring.
    explicit WorkingFolder(const std::string& dir) : previous(fs::current_path())
    {
        fs::current_path(dir);
    }
    // Runs at scope end even when an ASSERT returns early, so later tests resolve relative paths
    // from the folder they started in.
    ~WorkingFolder() { fs::current_path(previous); }

private:
    // The folder current at construction; the destructor returns to it.
    fs::path previous;
};

// TMPDIR for the temporary files of a conversion, restored afterwards.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& dir)
    {
        // Keeps an unset TMPDIR apart from a set one so the destructor can restore exactly that
        // state; a previously empty value is restored as set.
        if (const char* old = std::getenv("TMPDIR"))
            previous = old;
        // The third argument 1 overwrites any existing value. The conversion's temporary files
        // then land in dir, which LeavesNothingInTheTemporaryFolder checks is empty afterwards.
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TemporaryFolder()
    {
        // With no earlier value it calls unsetenv rather than setting TMPDIR to empty, since
        // getenv callers can tell those two apart.
        if (previous)
            setenv("TMPDIR", previous->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    // Empty when TMPDIR was unset at construction.
    std::optional<std::string> previous;
};

// Each entry of a folder: a link as its target, a file as its bytes.
std::map<std::string, std::string> folderState(const std::string& dir)
{
    // Keyed by file name. A std::map keeps its keys sorted, so two states compare equal whatever
    // order directory_iterator yields entries in.
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // is_symlink is tested before the else branch reads bytes. A link to /dev/full or to the
        // input is therefore recorded by its target text, without opening what it points to.
        if (entry.is_symlink()) {
            state[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else {
            const auto bytes = testenv::readBytes(entry.path().string());
            state[name] = std::string(bytes.begin(), bytes.end());
        }
    }
    return state;
}

// Runs convert with stderr captured and other output silenced by quietly. status starts at -1,
// which matches neither 0 nor 1, so a convert that is never called fails either expected status.
int convertQuietly(const std::function<int()>& convert, std::string* errors = nullptr)
{
    int status = -1;
    // Capture has to begin before the conversion and end after it. FailuresLeaveNoSeg2File then
    // requires report.reason to appear in this text.
    testing::internal::CaptureStderr();
    quietly([&] { status = convert(); });
    const std::string e = testing::internal::GetCapturedStderr();
    // errors is optional; callers that only want the status leave it null and the captured text is
    // dropped.
    if (errors)
        *errors = e;
    return status;
}

// Every line, the last included, gets a trailing newline.
void writeLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    testenv::writeText(path, text);
}

// The Dolang record of the checks: two channels of four samples at 4000 Hz.
void writeDolang(const std::string& dir)
{
    // Read by the checks as two quoted text lines, channel count 2, three zeros, 4 samples per
    // channel and rate 4000. The rate gives 1/4000 s = 0.00025 s, the SAMPLE_INTERVAL expected
    // later.
    writeLines(dir + "/shot.ADT",
               {"\"Dolang test\"", "\"second line\"", "2", "0", "0", "0", "4", "4000"});
    // One whole-number sample per line. DolangToSeg2 compares the float bit patterns of exactly
    // these values in traces 1 and 2.
    writeLines(dir + "/shot.A01", {"1", "-2", "3", "-4"});
    writeLines(dir + "/shot.A02", {"10", "20", "30", "40"});
}

// Only names with extension .seg2 are listed, so a test can require an empty list while inputs and
// other files remain.
std::vector<std::string> seg2Files(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".seg2")
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(SuToSeg2, TheExampleGivesTheHeaderAndTheLayoutBytes)
{
    // A folder name outside ASCII, as users have them.
    const std::string dir = testenv::freshDir("su example \xC3\xA8");
    writeGoldenSeg2(dir + "/golden.sg2");
    testenv::writeBytes(dir + "/line1.su", suBytes(exampleSuTraces()));

    std::string output;
    int status = -1;
    ConversionReport report;
    // quietly returns the captured output, which is searched for the line "TraceINDEX : 2\n".
    output = quietly([&] { status = convertSuToSeg2(dir + "/line1.su", &report); });
    ASSERT_EQ(status, 0);
    // The SEG2 file comes first, then the text header; both are named from the input path without
    // its ".su".
    EXPECT_EQ(report.written, (std::vector<std::string>{dir + "/line1.seg2", dir + "/line1_tmp"}));
    EXPECT_NE(output.find("TraceINDEX : 2\n"), std::string::npos);
    // Rows for receivers 0, 5 and 10 m at 0.00025 s. Integral values are printed without decimals,
    // e.g. "0", not "0.0".
    EXPECT_EQ(testenv::readText(dir + "/line1_tmp"),
              HeaderTop + "1    4      0     0.00025     0      0      0\n"
                          "2    4      0     0.00025     5      0      0\n"
                          "3    4      0     0.00025     10      0      0\n");
    // Byte-for-byte equality with writeGoldenSeg2's layout; readSEG2 below then checks that the
    // main program reads the same file back.
    EXPECT_EQ(testenv::readBytes(dir + "/line1.seg2"), testenv::readBytes(dir + "/golden.sg2"));

    std::vector<RawTrace> traces;
    ASSERT_EQ(readSEG2(dir + "/line1.seg2", traces), SeismicResult::Ok);
    ASSERT_EQ(traces.size(), 3u);
    const double receivers[] = {0, 5, 10};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(traces[i].sampleInterval, 0.00025);
        EXPECT_EQ(traces[i].receiverX, receivers[i]);
        EXPECT_EQ(traces[i].receiverZ, 0.0);
        // Every trace has source X at -3.
        EXPECT_EQ(traces[i].sourceX, -3.0);
        EXPECT_EQ(traces[i].delay, 0.0);
        const auto expected = exampleSuTraces()[i].samples;
        ASSERT_EQ(traces[i].samples.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_EQ(bitsOf(float(traces[i].samples[k])), bitsOf(expected[k]));
    }
}

TEST(SuToSeg2, NumbersIgnoreTheUsersLocale)
{
    // A null argument only queries the locale. The result is copied to a std::string because the
    // next setlocale call may overwrite the buffer it points to.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // If this call fails it changes nothing, so a skipped test leaves the locale as it was.
    if (!std::setlocale(LC_ALL, "it_IT.UTF-8"))
        GTEST_SKIP() << "it_IT.UTF-8 is not installed";
    // Both the C locale and the C++ global locale are switched, so printf-style and stream-style
    // formatting would each use a comma decimal separator, turning "0.00025" into "0,00025" if
    // either leaked into the output.
    const std::locale savedGlobal = std::locale::global(std::locale("it_IT.UTF-8"));

    const std::string dir = testenv::freshDir("su-locale");
    writeGoldenSeg2(dir + "/golden.sg2");
    testenv::writeBytes(dir + "/line1.su", suBytes(exampleSuTraces()));
    const int status = convertQuietly([&] { return convertSuToSeg2(dir + "/line1.su"); });

    // Restored before any ASSERT, because an ASSERT returns from the test and would leave the
    // Italian locale for later tests.
    std::locale::global(savedGlobal);
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(status, 0);
    EXPECT_NE(testenv::readText(dir + "/line1_tmp").find("     0.00025     10      0      0\n"),
              std::string::npos);
    EXPECT_EQ(testenv::readBytes(dir + "/line1.seg2"), testenv::readBytes(dir + "/golden.sg2"));
}

TEST(SuToSeg2, TwentyFourTracesOfAThousandSamples)
{
    // Written by segyio: 24 traces, 0.5 ms, source at 5 m, receivers 0 ... 23 m.
    const std::string dir = testenv::freshDir("su-24");
    // Copied rather than used in place, because the conversion writes line1.seg2 and line1_tmp
    // beside its input.
    fs::copy_file(testenv::fixture("seismic/su_24x1000.su"), dir + "/line1.su");
    std::vector<RawTrace> su;
    // An ASSERT inside the lambda only returns from the lambda. The size check on the next line is
    // what stops the test if reading failed.
    quietly([&] { ASSERT_EQ(readSU(dir + "/line1.su", su), SeismicResult::Ok); });
    ASSERT_EQ(su.size(), 24u);

    ASSERT_EQ(convertQuietly([&] { return convertSuToSeg2(dir + "/line1.su"); }), 0);
    const std::string header = testenv::readText(dir + "/line1_tmp");
    // The 6 lines of HeaderTop plus one row for each of the 24 traces.
    EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 6 + 24);
    // The last row: trace 24, 1000 samples, 0.0005 s, receiver at 23 m.
    EXPECT_NE(header.find("\n24    1000      0     0.0005     23      0      0\n"),
              std::string::npos);

    const QJsonObject walked = walkSeg2(dir + "/line1.seg2");
    const QJsonArray traces = walked["traces"].toArray();
    ASSERT_EQ(traces.size(), 24);
    // The byte offset where the first trace descriptor begins, after the file descriptor block and
    // its table of 24 pointers.
    EXPECT_EQ(traces[0].toObject()["pointer"].toInt(), 172);
    for (int i = 0; i < 24; ++i) {
        const QJsonObject t = traces[i].toObject();
        // 1000 samples × 4 bytes = 4000 bytes of data per trace.
        EXPECT_EQ(t["data_size"].toInt(), 4000);
        // Compared as an ordered array, so both the text and the alphabetical order of the strings
        // are fixed.
        EXPECT_EQ(
            t["strings"].toArray(),
            (QJsonArray{"DELAY 0", "DESCALING_FACTOR 1", QString("RECEIVER_LOCATION %1 0 0").arg(i),
                        "SAMPLE_INTERVAL 0.0005", "SOURCE_LOCATION 5 0 0", "STACK 1"}));
    }
    std::vector<RawTrace> seg2;
    ASSERT_EQ(readSEG2(dir + "/line1.seg2", seg2), SeismicResult::Ok);
    ASSERT_EQ(seg2.size(), 24u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(seg2[i].samples, su[i].samples) << "trace " << i;
}

TEST(DolangToSeg2, TheFirstComponentIsWrittenAndAMissingSecondEndsIt)
{
    const std::string dir = testenv::freshDir("dolang");
    writeDolang(dir);
    // Declared before WorkingFolder, so destructors run in reverse: the working folder is restored
    // first, then TMPDIR.
    const TemporaryFolder tmp(testenv::freshDir("dolang-tmp"));
    const WorkingFolder here(dir);
    std::string errors;
    ConversionReport report;
    // Status 0 even though the second component is missing; the missing shot.CDT shows up only on
    // stderr.
    EXPECT_EQ(convertQuietly([&] { return convertDolangToSeg2(dir + "/shot", &report); }, &errors),
              0);
    EXPECT_NE(errors.find("Error in reading file " + dir + "/shot.CDT"), std::string::npos)
        << errors;
    // The text header goes to the temporary folder, never the working folder,
    // and is gone with it (LeavesNothingInTheTemporaryFolder).
    EXPECT_FALSE(fs::exists(dir + "/tmp_ADT"));
    EXPECT_EQ(report.written, std::vector<std::string>{dir + "/shot_ADT_dolang.seg2"});

    const std::string out = dir + "/shot_ADT_dolang.seg2";
    // With descriptors of 152 bytes and 4 samples × 4 bytes = 16 bytes of data: 84 + 152 + 16 =
    // 252, the second pointer, and 252 + 152 + 16 = 420.
    EXPECT_EQ(fs::file_size(out), 420u);
    const QJsonArray traces = walkSeg2(out)["traces"].toArray();
    ASSERT_EQ(traces.size(), 2);
    const float samples[2][4] = {{1, -2, 3, -4}, {10, 20, 30, 40}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject t = traces[i].toObject();
        EXPECT_EQ(t["pointer"].toInt(), i == 0 ? 84 : 252);
        EXPECT_EQ(t["descriptor_size"].toInt(), 152);
        const QJsonArray strings = t["strings"].toArray();
        for (const char* s :
             {"RECEIVER_LOCATION 0 0 0", "SAMPLE_INTERVAL 0.00025", "SOURCE_LOCATION 0 0 0"})
            EXPECT_TRUE(strings.contains(QString(s))) << s;
        const QJsonArray bits = t["sample_bits"].toArray();
        ASSERT_EQ(bits.size(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(uint32_t(bits[k].toDouble()), bitsOf(samples[i][k]));
    }
}

// The folder of the text headers goes when the conversion ends, however it ends.
TEST(DolangToSeg2, LeavesNothingInTheTemporaryFolder)
{
    struct Case {
        const char* name;
        // spoil runs after writeDolang, so it can add or block files of the complete record.
        std::function<void(const std::string& dir)> spoil; // after the record is written
        int status;
        // The expected size of report.written.
        size_t written;
    };
    const Case cases[] = {
        {"converted", [](const std::string&) {}, 0, 1},
        {"the second component fails after the first was written",
         [](const std::string& dir) {
             // A second component of 1 channel and 4 samples, whose channel file is never written.
             // It fails after shot_ADT_dolang.seg2 exists: status 1, one file written.
             writeLines(dir + "/shot.CDT", {"1", "0", "0", "0", "4", "4000"});
         },
         1, 1},
        {"the first component's output refused",
         [](const std::string& dir) { fs::create_directory(dir + "/shot_ADT_dolang.seg2"); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::freshDir("dolang-cleanup");
        writeDolang(dir);
        c.spoil(dir);
        // A fresh temporary folder per case, so the emptiness check sees only this case's
        // leftovers.
        const std::string temporary = testenv::freshDir("dolang-cleanup-tmp");
        const TemporaryFolder tmp(temporary);
        ConversionReport report;
        EXPECT_EQ(convertQuietly([&] { return convertDolangToSeg2(dir + "/shot", &report); }),
                  c.status)
            << report.reason;
        EXPECT_EQ(report.written.size(), c.written);
        // Checked while TMPDIR still points here.
        EXPECT_TRUE(fs::is_empty(temporary));
    }
}

TEST(SuToSeg2, EachTraceKeepsItsValuesOrTheLossIsStated)
{
    // Fixtures that differ from the example only in header fields.
    const auto traces = [](const std::function<void(size_t i, SuTrace&)>& edit) {
        std::vector<SuTrace> t = exampleSuTraces();
        for (size_t i = 0; i < t.size(); ++i)
            edit(i, t[i]);
        return suBytes(t);
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> su;
        // The count must match exactly, so an unexpected extra note fails the case.
        std::vector<std::string> notes;   // each found in one note, in order
        std::vector<std::string> strings; // found among the first trace's strings
        // Each trace's elevations as readSEG2 reads them; none: 0.
        std::vector<double> receiverZ = {};
        std::vector<double> sourceZ = {};
    };
    std::vector<unsigned char> cut = suBytes(exampleSuTraces());
    // Dropping the last 5 bytes leaves the third trace with 251 of its 240 + 4 × 4 = 256 bytes, as
    // the expected note states.
    cut.resize(cut.size() - 5);
    // The delrt cases write -100 and +20 ms as -0.1 and 0.02 s. Sources 0, 0, 70 make two records
    // loaded as one shot, with a note.
    const Case cases[] = {
        {"delrt -100 ms", traces([](size_t, SuTrace& t) { t.delayMs = -100; }), {}, {"DELAY -0.1"}},
        {"delrt +20 ms",
         traces([](size_t, SuTrace& t) { t.delayMs = 20; }),
         {"the delay of +20 ms (3 traces) will be read as -20 ms by Tervanelo"},
         {"DELAY 0.02"}},
        {"two sources",
         traces([](size_t i, SuTrace& t) { t.sourceX = i < 2 ? 0 : 70; }),
         {"3 traces of 2 records (field record numbers or source positions) loaded as one shot"},
         {"SOURCE_LOCATION 0 0 0"}},
        {"scalco -100, large coordinates",
         traces([](size_t i, SuTrace& t) {
             // A negative scalco divides: 51234567 / 100 = 512345.67 for trace 0's receiver and
             // 51234012 / 100 = 512340.12 for the source.
             t.scalar = -100;
             t.groupX = 51234567 + 300 * int32_t(i);
             t.sourceX = 51234012;
         }),
         {},
         {"RECEIVER_LOCATION 512345.67 0 0", "SOURCE_LOCATION 512340.12 0 0"}},
        {"cut last trace",
         cut,
         {"the file ends inside trace 3 (251 of its 256 bytes), which is left out; 2 traces read"},
         {}},
        // Northings by scalco, elevations by scalel, as "x y z".
        {"scalco -10, scalel -100",
         traces([](size_t i, SuTrace& t) {
             // scalco -10: -30 / 10 = -3, 51234567 / 10 = 5123456.7 and 51230001 / 10 = 5123000.1.
             // scalel -100: 10125 / 100 = 101.25 (+1 m per trace) and 9950 / 100 = 99.5.
             t.scalar = -10;
             t.sourceX = -30;
             t.groupX = 50 * int32_t(i);
             t.sourceY = 51230001;
             t.groupY = 51234567 + int32_t(i);
             t.elevationScalar = -100;
             t.sourceElevation = 9950;
             t.groupElevation = 10125 + 100 * int32_t(i);
         }),
         {},
         {"RECEIVER_LOCATION 0 5123456.7 101.25", "SOURCE_LOCATION -3 5123000.1 99.5"},
         {101.25, 102.25, 103.25},
         {99.5, 99.5, 99.5}},
        {"scalel 10",
         traces([](size_t i, SuTrace& t) {
             // A positive scalel multiplies: -12 × 10 = -120 for every receiver and (7 + i) × 10 =
             // 70, 80, 90 for the sources.
             t.groupY = 4500000 + int32_t(i);
             t.elevationScalar = 10;
             t.sourceElevation = 7 + int32_t(i);
             t.groupElevation = -12;
         }),
         {},
         {"RECEIVER_LOCATION 0 4500000 -120", "SOURCE_LOCATION -3 0 70"},
         {-120, -120, -120},
         {70, 80, 90}},
        {"sdepth",
         traces([](size_t, SuTrace& t) {
             // The elevation 9950 / 100 = 99.5 is kept as source Z, and the depth of 150 is not
             // subtracted; a note says so instead.
             t.elevationScalar = -100;
             t.sourceElevation = 9950;
             t.sourceDepth = 150;
         }),
         {"the source depth below the surface (sdepth) of 3 traces is not carried"},
         {"SOURCE_LOCATION -3 0 99.5"},
         {},
         {99.5, 99.5, 99.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::freshDir("su-values");
        const std::string input = dir + "/line1.su";
        testenv::writeBytes(input, c.su);
        std::vector<RawTrace> su;
        // readSU gives the reference: for the cut file, 2 traces.
        quietly([&] { ASSERT_EQ(readSU(input, su), SeismicResult::Ok); });

        ConversionReport report;
        ASSERT_EQ(convertQuietly([&] { return convertSuToSeg2(input, &report); }), 0)
            << report.reason;
        ASSERT_EQ(report.notes.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i)
            EXPECT_NE(report.notes[i].find(c.notes[i]), std::string::npos) << report.notes[i];

        const QJsonObject walked = walkSeg2(dir + "/line1.seg2");
        EXPECT_EQ(walked["revision"].toInt(), 1);
        const QJsonArray walkedTraces = walked["traces"].toArray();
        ASSERT_EQ(walkedTraces.size(), int(su.size()));
        const QJsonArray strings = walkedTraces[0].toObject()["strings"].toArray();
        for (const std::string& expected : c.strings)
            EXPECT_TRUE(strings.contains(QString::fromStdString(expected))) << expected;

        std::vector<RawTrace> seg2;
        ASSERT_EQ(readSEG2(dir + "/line1.seg2", seg2), SeismicResult::Ok);
        ASSERT_EQ(seg2.size(), su.size());
        for (size_t i = 0; i < su.size(); ++i) {
            EXPECT_EQ(seg2[i].sourceX, su[i].sourceX) << "trace " << i;
            // A tolerance only here, since scaled coordinates such as 512345.67 pass through
            // decimal text; the other fields must match exactly.
            EXPECT_NEAR(seg2[i].receiverX, su[i].receiverX, 1e-6) << "trace " << i;
            EXPECT_EQ(seg2[i].sampleInterval, su[i].sampleInterval) << "trace " << i;
            // Tervanelo reads every SEG2 delay as recording before the shot;
            // the note above says so for a positive one.
            EXPECT_EQ(seg2[i].delay, -std::fabs(su[i].delay)) << "trace " << i;
            EXPECT_EQ(seg2[i].samples, su[i].samples) << "trace " << i;
            EXPECT_EQ(seg2[i].receiverZ, c.receiverZ.empty() ? 0.0 : c.receiverZ[i])
                << "trace " << i;
            EXPECT_EQ(seg2[i].sourceZ, c.sourceZ.empty() ? 0.0 : c.sourceZ[i]) << "trace " << i;
        }
    }
}

TEST(SeismicConversions, FailuresLeaveNoSeg2File)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> prepare;
        std::function<int(const std::string& dir, ConversionReport&)> convert;
        std::string named; // in the reason
    };
    const auto su = [](const std::string& dir, ConversionReport& r) {
        return convertSuToSeg2(dir + "/line1.su", &r);
    };
    const auto dolang = [](const std::string& dir, ConversionReport& r) {
        return convertDolangToSeg2(dir + "/shot", &r);
    };
    // An empty lines list deletes the file instead of writing an empty one. The returned lambda
    // copies file and lines, since it outlives this call.
    auto editDolang = [](const std::string& file, std::vector<std::string> lines) {
        return [=](const std::string& dir) {
            writeDolang(dir);
            if (lines.empty())
                fs::remove(dir + "/" + file);
            else
                writeLines(dir + "/" + file, lines);
        };
    };
    // Each case must end with status 1, a reason containing named, that reason on stderr, no .seg2
    // file and nothing in report.written.
    const Case cases[] = {
        {"ten-byte SU file",
         [](const std::string& dir) { testenv::writeText(dir + "/line1.su", "0123456789"); }, su,
         "line1.su cannot be read as Seismic Unix: the byte order cannot be told"},
        {"SU without sample interval",
         [](const std::string& dir) {
             auto traces = exampleSuTraces();
             for (auto& t : traces)
                 t.intervalMicroseconds = 0;
             testenv::writeBytes(dir + "/line1.su", suBytes(traces));
         },
         su, "No sample interval in"},
        {"segyio's small SU file, which gives no sample interval",
         [](const std::string& dir) {
             fs::copy_file(testenv::sharedData("seismic/segyio_small.su"), dir + "/line1.su");
         },
         su, "No sample interval in"},
        {"Dolang rate 0", editDolang("shot.ADT", {"2", "0", "0", "0", "4", "0"}), dolang,
         "shot.ADT: invalid sampling rate 0"},
        {"Dolang no channels", editDolang("shot.ADT", {"0", "0", "0", "0", "4", "4000"}), dolang,
         "shot.ADT: invalid channel count 0"},
        {"Dolang channel count not a number",
         editDolang("shot.ADT", {"\"c\"", "2 channels", "0", "0", "0", "4", "4000"}), dolang,
         "shot.ADT: line 2: the channel count is not a whole number: 2 channels"},
        {"Dolang main file ends early", editDolang("shot.ADT", {"2", "0", "0", "0", "4"}), dolang,
         "shot.ADT: line 6: the file ends where the sampling rate should be"},
        {"Dolang short channel file", editDolang("shot.A02", {"10", "20", "30"}), dolang,
         "shot.A02: line 4: the file ends where sample 4 should be"},
        {"Dolang sample not a number", editDolang("shot.A02", {"10", "2,5", "30", "40"}), dolang,
         "shot.A02: line 2: sample 2 is not a whole number: 2,5"},
        {"Dolang channel file missing", editDolang("shot.A02", {}), dolang,
         "shot.A02 cannot be opened"},
        {"Dolang main file missing", editDolang("shot.ADT", {}), dolang,
         "shot.ADT cannot be opened"},
        // Refused by name before any read: a FIFO would wait for a writer.
        {"SU input is a folder",
         [](const std::string& dir) { fs::create_directory(dir + "/line1.su"); }, su,
         "line1.su cannot be read as Seismic Unix: it is a folder, not a file to read"},
        {"SU input is a FIFO",
         [](const std::string& dir) { ASSERT_EQ(mkfifo((dir + "/line1.su").c_str(), 0600), 0); },
         su, "line1.su cannot be read as Seismic Unix: it is a FIFO (named pipe), not a file"},
        {"Dolang main file is a folder",
         [](const std::string& dir) { fs::create_directory(dir + "/shot.ADT"); }, dolang,
         "shot.ADT: it is a folder, not a file to read"},
        {"Dolang channel file is a FIFO",
         [&](const std::string& dir) {
             // Removes shot.A02 first, because mkfifo fails on an existing name.
             editDolang("shot.A02", {})(dir);
             ASSERT_EQ(mkfifo((dir + "/shot.A02").c_str(), 0600), 0);
         },
         dolang, "shot.A02: it is a FIFO (named pipe), not a file to read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::freshDir("seismic-failure");
        c.prepare(dir);
        // Entered after prepare, so any output written relative to the working folder lands in
        // dir, where seg2Files looks.
        const WorkingFolder here(dir);
        ConversionReport report;
        std::string errors;
        EXPECT_EQ(convertQuietly([&] { return c.convert(dir, report); }, &errors), 1);
        EXPECT_NE(report.reason.find(c.named), std::string::npos) << report.reason;
        // The reason must also reach stderr, not only the report.
        EXPECT_NE(errors.find(report.reason), std::string::npos) << errors;
        EXPECT_EQ(seg2Files(dir), std::vector<std::string>{});
        EXPECT_TRUE(report.written.empty());
    }
}

// Refusals and failed writes: every file that was there keeps its bytes, and
// no other file is left.
TEST(SeismicConversions, RefusedOrFailedConversionsKeepEveryFile)
{
    const std::vector<unsigned char> older(4096, 'o');
    // 20,000 traces are more than a SEG2 file holds: refused before the
    // older SEG2 file of that name is touched.
    std::vector<SuTrace> many(20000, SuTrace{0, 0, 0, 250, {1.0f}});
    // 20000 exceeds the 16383 traces a SEG2 file holds.
    const std::vector<unsigned char> tooMany = suBytes(many);
    const std::vector<unsigned char> example = suBytes(exampleSuTraces());
    struct Case {
        const char* name;
        std::string input; // in dir
        std::vector<unsigned char> inputBytes;
        std::function<void(const std::string& dir)> prepare; // after the input is written
        std::string named;                                   // in the reason
    };
    const Case cases[] = {
        {"20,000 traces beside an older SEG2 and header", "big.su", tooMany,
         [&](const std::string& dir) {
             // Both older files share the output names, so folderState shows whether either was
             // touched.
             testenv::writeBytes(dir + "/big.seg2", older);
             testenv::writeBytes(dir + "/big_tmp", older);
         },
         "20000 traces: a SEG2 file holds 1 to 16383"},
        {"output is the input", "line1.seg2", example, [](const std::string&) {},
         "the output file"},
        {"output is a link to the input", "line1.su", example,
         [](const std::string& dir) { fs::create_symlink(dir + "/line1.su", dir + "/line1.seg2"); },
         "is the input file"},
        {"output is a link to /dev/full", "line1.su", example,
         [](const std::string& dir) { fs::create_symlink("/dev/full", dir + "/line1.seg2"); },
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::freshDir("seismic-refusal");
        testenv::writeBytes(dir + "/" + c.input, c.inputBytes);
        c.prepare(dir);
        // Recorded after the input and older files are in place; equal maps afterwards mean no
        // entry appeared, vanished or changed bytes or target.
        const auto before = folderState(dir);
        ConversionReport report;
        EXPECT_EQ(convertQuietly([&] { return convertSuToSeg2(dir + "/" + c.input, &report); }), 1);
        EXPECT_NE(report.reason.find(c.named), std::string::npos) << report.reason;
        EXPECT_EQ(folderState(dir), before);
    }
    // Confirms /dev/full itself is still a character device after the link case.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // A full folder: the older SEG2 file keeps its bytes, no other file stays.
    struct Limit {
        const char* name;
        FolderLimit limit;
    } limits[] = {{"full", FolderLimit::Full}, {"read-only", FolderLimit::ReadOnly}};
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.name);
        const std::string dir = testenv::freshDir(std::string("seismic-limited-") + l.name);
        // 44 kB of Seismic Unix, whose SEG2 file does not fit the 16 kB left.
        std::vector<SuTrace> wide(24, SuTrace{0, 0, 0, 250, std::vector<float>(400, 1.0f)});
        const LimitedRun run = runInLimitedFolder(
            dir, l.limit, 64 * 1024, false,
            [&](const std::string& d) {
                testenv::writeBytes(d + "/line1.su", suBytes(wide));
                testenv::writeBytes(d + "/line1.seg2", older);
            },
            [&](const std::string& where) {
                std::string problems;
                ConversionReport report;
                if (convertQuietly([&] { return convertSuToSeg2(dir + "/line1.su", &report); }) !=
                    1)
                    problems += "not refused; ";
                if (report.reason.empty())
                    problems += "no reason; ";
                if (testenv::readBytes(where + "/line1.seg2") != older)
                    problems += "the older SEG2 file changed; ";
                for (const auto& entry : fs::directory_iterator(where)) {
                    // Anything other than the two files set up in prepare counts as a leftover,
                    // including temporary files.
                    const std::string name = entry.path().filename();
                    if (name != "line1.su" && name != "line1.seg2")
                        problems += "left " + name + "; ";
                }
                return problems;
            });
        if (run.skipped) {
            std::cout << "no way to limit a folder here\n";
            // continue, not skip, so the other limit is still tried.
            continue;
        }
        EXPECT_EQ(run.problems, "") << run.how;
    }
}

TEST(DolangToSeg2, StartedFromAReadOnlyFolder)
{
    // The record and its output are elsewhere; the working folder must stay
    // untouched, and refuses writes where it can be made to.
    const std::string record = testenv::freshDir("dolang-record");
    writeDolang(record);
    const std::string working = testenv::freshDir("dolang-working");
    const LimitedRun run = runInLimitedFolder(
        working, FolderLimit::ReadOnly, 0, false, [](const std::string& d) { fs::current_path(d); },
        [&](const std::string& where) {
            std::string problems;
            ConversionReport report;
            // Must succeed, since the record and its output folder are writable.
            if (convertQuietly([&] { return convertDolangToSeg2(record + "/shot", &report); }) != 0)
                problems += "failed: " + report.reason + "; ";
            if (!fs::exists(record + "/shot_ADT_dolang.seg2"))
                problems += "no SEG2 file; ";
            // Nothing, not even the text header, may be written into the working folder; TMPDIR is
            // left as it is here.
            if (!fs::is_empty(where))
                problems += "the working folder got files; ";
            return problems;
        });
    if (run.skipped)
        GTEST_SKIP() << "no way to limit a folder here";
    EXPECT_EQ(run.problems, "") << run.how;
}

TEST(SeismicConversions, BasePaths)
{
    // Only the last extension of the file name goes: "/d/a.b.su" keeps "a.b", a dot in a folder
    // name like "line.1" is kept, and a name without a dot is unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"/d/shot1.ADT", "/d/shot1"},
        {"/d/line.1/shot", "/d/line.1/shot"},
        {"/d/a.b.su", "/d/a.b"},
        {"shot", "shot"},
    };
    for (const auto& [path, base] : cases)
        EXPECT_EQ(pathWithoutSuffix(path), base) << path;
}

} // namespace
