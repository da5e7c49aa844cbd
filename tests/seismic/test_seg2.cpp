// SEG2 reader and seismic loading, against files written by an independent
// struct writer (tests/fixtures/seismic/make_seg2_fixtures.py) and by real
// recorders (the shared data folder, with what ObsPy reads in them).

#include "expectedfiles.h"
#include "seg2reader.h"
#include "splitstring.h"
#include "testenv.h"
#include "tomodocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <locale>

using namespace std::string_literals;

namespace
{
using Bytes = std::vector<unsigned char>;

// Tests the SEG2 reader, the descriptor-text parser and the document's seismic loading. The byte
// helpers patch an in-memory copy of the formats.sg2 fixture: they read and write little-endian
// integers, follow the trace pointer table and overwrite descriptor text in place. Parameterised
// suites then check several things: every sample format under the C locale and a decimal-comma
// locale, descriptor keywords, the whole-text number check, and single files, file lists and
// two-polarity pairs loaded into a TomoDocument. Further suites check damaged byte images with the
// reader's messages, and real recorder files against JSON expectations, both intact and damaged.
// The locale fixture sets the global locale in SetUp and always restores the classic one in
// TearDown, so later tests parse under "C".
Bytes formatsFile()
{
    return testenv::readBytes(testenv::fixture("seismic/formats.sg2"));
}

// Reads a little-endian 32-bit value, low byte first: bytes 10 00 00 00 give 16. at() throws
// std::out_of_range past the end instead of reading outside the buffer.
uint32_t u32At(const Bytes& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

// Writes v little-endian, low byte first: 0x0102 becomes bytes 02 01.
void setU16(Bytes& b, size_t at, uint16_t v)
{
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}

// Byte i receives bits 8*i to 8*i+7, so 0x01020304 is stored as 04 03 02 01.
void setU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + i) = uint8_t(v >> (8 * i));
}

// Offset of the descriptor block of trace i (0-based).
size_t tracePointer(const Bytes& b, size_t i)
{
    // The pointer table starts at byte 32, with four bytes per trace, so trace 2's pointer (i = 1)
    // occupies bytes 36 to 39.
    return u32At(b, 32 + 4 * i);
}

// Overwrites the n-th occurrence (0-based) of `from` with `to`, padded with
// NULs to the same length so every offset in the file stays valid.
void replaceText(Bytes& b, const std::string& from, const std::string& to, int n)
{
    // The new text must fit in the old one's bytes, or later offsets would shift. An ASSERT in a
    // void helper returns only from the helper.
    ASSERT_LE(to.size(), from.size());
    auto at = b.begin();
    // Counts matches from the start of the file; n = 2 skips the first two matches and stops on
    // the third.
    for (int i = 0;; ++i) {
        at = std::search(at, b.end(), from.begin(), from.end());
        ASSERT_NE(at, b.end()) << "no occurrence " << n << " of " << from;
        if (i == n)
            break;
        // Moves one byte past the match just found; without this, the next search would find the
        // same place again and never reach n.
        ++at;
    }
    // Clears the whole old span before copying, so "0.000125" replaced by "abc" leaves "abc"
    // followed by five NULs, and the file length is unchanged.
    std::fill(at, at + from.size(), 0);
    std::copy(to.begin(), to.end(), at);
}

// ---------------------------------------------------------------------------
// Every sample format, the descriptor keywords, and a decimal-comma locale.

struct ExpectedTrace {
    // Expected decoded values in file order; they are compared exactly, not within a tolerance.
    std::vector<double> samples;
    // Fields a trace's descriptor does not set stay at 0.
    double sourceX = 0.0, sourceZ = 0.0, receiverX = 0.0, receiverZ = 0.0, delay = 0.0;
};

const std::vector<ExpectedTrace>& formatsExpected()
{
    // One row per trace of formats.sg2, in file order. The negative delays follow the descriptor
    // table below, where both "DELAY 0.01" and "DELAY -0.01" give -0.01.
    static const std::vector<ExpectedTrace> table = {
        {{1, -1, 2, -2}, 10, 2.5, 12.5, 0, -0.01}, // format 1, "0,000125" interval
        {{100000, -5}, 10, 2.5, 0, 0, -0.01},      // format 2, "x z" location
        {{0.5, -1.25}, 0, 0, 17.5, 0, 0},          // format 4; the next string's offset is '5'
        {{0.1, -2.5e-7}, 0, 0, 0, 0, 0},           // format 5
        {{1, -1, 96, -96}, 0, 0, 0, 0, 0},         // format 3
        {{100, -3}, 0, 0, 0, 0, 0},                // format 10: high halves ignored
    };
    // The static table is built once and shared by reference across all the tests that use it.
    return table;
}

// The parameter is a locale name, so the same decoding runs under "C" and a decimal-comma locale;
// the reader's results must not depend on the process's numeric locale.
class Seg2Formats : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // GetParam returns a const char*, which is copied into a std::string so it can be compared
        // with ==.
        const std::string name = GetParam();
        // "C" is already the default, so nothing needs to be set.
        if (name == "C")
            return;
        // setlocale returns null when the locale is not installed on the machine, and the test is
        // then skipped rather than failed.
        if (!std::setlocale(LC_NUMERIC, name.c_str()))
            GTEST_SKIP() << name << " is not installed";
        // Sets the C++ global locale as well as the C numeric category, so both C and iostream
        // number handling see the decimal comma.
        std::locale::global(std::locale(name.c_str()));
    }
    void TearDown() override
    {
        // Restores both the C++ and the C locale. gtest runs TearDown even after a skip in SetUp,
        // and this reset is harmless then.
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

TEST_P(Seg2Formats, EveryTraceDecodes)
{
    std::vector<RawTrace> traces;
    // Reads the fixture from disk; a result other than Ok stops the test before the traces are
    // indexed.
    ASSERT_EQ(readSEG2(testenv::fixture("seismic/formats.sg2"), traces), SeismicResult::Ok);
    const auto& expected = formatsExpected();
    ASSERT_EQ(traces.size(), expected.size());
    for (size_t i = 0; i < traces.size(); ++i) {
        SCOPED_TRACE("trace " + std::to_string(i + 1));
        const RawTrace& t = traces[i];
        const ExpectedTrace& e = expected[i];
        EXPECT_EQ(t.samples, e.samples);
        // Every trace is expected to carry the same interval, including the one whose descriptor
        // writes it with a decimal comma.
        EXPECT_EQ(t.sampleInterval, 0.000125);
        EXPECT_EQ(t.sourceX, e.sourceX);
        EXPECT_EQ(t.sourceZ, e.sourceZ);
        EXPECT_EQ(t.receiverX, e.receiverX);
        EXPECT_EQ(t.receiverZ, e.receiverZ);
        EXPECT_EQ(t.delay, e.delay);
    }
}

// Supplies the name suffix for each parameter. gtest accepts only letters, digits and underscores
// in names, so "it_IT.UTF-8" is shown as DecimalComma.
INSTANTIATE_TEST_SUITE_P(Locales, Seg2Formats, ::testing::Values("C", "it_IT.UTF-8"),
                         [](const auto& p) {
                             return std::string(p.param) == "C" ? "C" : "DecimalComma";
                         });

// Descriptor texts as some writers store them: without the two-byte offsets.
struct DescriptorCase {
    // Descriptor text as given to parseSEG2Descriptor, keywords and values separated by blanks,
    // newlines or NULs.
    std::string text;
    // Expected return value: 0 when an interval is found, 2 when no usable interval is found, as
    // the table rows show.
    int code;
    // Expected fields after parsing; sampleInterval is DBL_MAX for the rows that return 2.
    double sampleInterval, sourceX, sourceZ, receiverX, receiverZ, delay;
};

class Seg2Descriptor : public ::testing::TestWithParam<DescriptorCase>
{
};

// Starts from a default RawTrace, so any field that a row's text does not set is compared with its
// default value.
TEST_P(Seg2Descriptor, Fields)
{
    const DescriptorCase& c = GetParam();
    RawTrace t;
    EXPECT_EQ(parseSEG2Descriptor(c.text, t), c.code);
    EXPECT_EQ(t.sampleInterval, c.sampleInterval);
    EXPECT_EQ(t.sourceX, c.sourceX);
    EXPECT_EQ(t.sourceZ, c.sourceZ);
    EXPECT_EQ(t.receiverX, c.receiverX);
    EXPECT_EQ(t.receiverZ, c.receiverZ);
    EXPECT_EQ(t.delay, c.delay);
}

// Marks rows where no interval is usable; the trace is then expected to hold DBL_MAX.
constexpr double None = DBL_MAX;
// Keywords may come in any order, and a DELAY that is not a number leaves delay at 0 while the
// interval is still read. In a location, a malformed later number drops only the elevation and
// keeps x. The last row uses the s suffix so that the embedded NULs stay in the string; built from
// a plain char pointer, the text would stop at "RECEIVER_LOCATION 17.5".
INSTANTIATE_TEST_SUITE_P(
    Table, Seg2Descriptor,
    ::testing::Values(
        DescriptorCase{"SAMPLE_INTERVAL 0,00025", 0, 0.00025, 0, 0, 0, 0, 0},
        DescriptorCase{"SAMPLE_INTERVAL 2.5e-4\nDELAY 0.01", 0, 0.00025, 0, 0, 0, 0, -0.01},
        DescriptorCase{"DELAY -0.01 SAMPLE_INTERVAL 0.001", 0, 0.001, 0, 0, 0, 0, -0.01},
        DescriptorCase{"DELAY abc SAMPLE_INTERVAL 0.001", 0, 0.001, 0, 0, 0, 0, 0},
        // no usable interval: missing, not a number, zero, negative, infinite, overflowing
        DescriptorCase{"DELAY 0.01", 2, None, 0, 0, 0, 0, -0.01},
        DescriptorCase{"SAMPLE_INTERVAL abc", 2, None, 0, 0, 0, 0, 0},
        DescriptorCase{"SAMPLE_INTERVAL 0", 2, None, 0, 0, 0, 0, 0},
        DescriptorCase{"SAMPLE_INTERVAL -0.001", 2, None, 0, 0, 0, 0, 0},
        DescriptorCase{"SAMPLE_INTERVAL inf", 2, None, 0, 0, 0, 0, 0},
        DescriptorCase{"SAMPLE_INTERVAL 1e999", 2, None, 0, 0, 0, 0, 0},
        DescriptorCase{"DELAY 0.01 SAMPLE_INTERVAL", 2, None, 0, 0, 0, 0, -0.01},
        // locations: x y z takes z, x z takes z, x alone gives no elevation
        DescriptorCase{"SOURCE_LOCATION 10 0 2.5 SAMPLE_INTERVAL 1", 0, 1, 10, 2.5, 0, 0, 0},
        DescriptorCase{"SOURCE_LOCATION 10 2.5 SAMPLE_INTERVAL 1", 0, 1, 10, 2.5, 0, 0, 0},
        DescriptorCase{"SAMPLE_INTERVAL 1 SOURCE_LOCATION 10", 0, 1, 10, 0, 0, 0, 0},
        DescriptorCase{"SAMPLE_INTERVAL 1 RECEIVER_LOCATION 4 -1.5", 0, 1, 0, 0, 4, -1.5, 0},
        DescriptorCase{"RECEIVER_LOCATION 4,5 SAMPLE_INTERVAL 1", 0, 1, 0, 0, 4.5, 0, 0},
        // a decimal comma in every number of a location, as in x and the interval
        DescriptorCase{"RECEIVER_LOCATION 10,0 0,0 2,5 SAMPLE_INTERVAL 1", 0, 1, 0, 0, 10, 2.5, 0},
        DescriptorCase{"SOURCE_LOCATION 10,0 -2,5 SAMPLE_INTERVAL 1", 0, 1, 10, -2.5, 0, 0, 0},
        DescriptorCase{"SOURCE_LOCATION 10,0 0,0 2,5a SAMPLE_INTERVAL 1", 0, 1, 10, 0, 0, 0, 0},
        DescriptorCase{"RECEIVER_LOCATION abc 3 SAMPLE_INTERVAL 1", 0, 1, 0, 0, 0, 0, 0},
        // without offsets a stray digit after a location still reads as elevation
        DescriptorCase{"RECEIVER_LOCATION 17.5\0005\0NOTE x\0\0\0SAMPLE_INTERVAL 1"s, 0, 1, 0, 0,
                       17.5, 5, 0}));

// One candidate text and whether isExactFloat must accept it as a whole.
struct NumberCase {
    std::string text;
    bool number;
};

class Seg2IsNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(Seg2IsNumber, WholeText)
{
    // Only a complete number with a dot decimal is accepted. A comma, a leading or trailing space,
    // a trailing letter and an empty text are all rejected.
    EXPECT_EQ(isExactFloat(GetParam().text), GetParam().number) << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(Table, Seg2IsNumber,
                         ::testing::Values(NumberCase{"12", true}, NumberCase{"-3.5", true},
                                           NumberCase{"1e3", true}, NumberCase{"12,5", false},
                                           NumberCase{"12a", false}, NumberCase{" 12", false},
                                           NumberCase{"12 ", false}, NumberCase{"", false},
                                           NumberCase{"NOTE", false}));

// ---------------------------------------------------------------------------
// Loading into the document: suffixes, result codes, lists and DX/SX pairs.

struct LoadCase {
    // Case name, used by PrintTo and by the test name generator.
    const char* name;
    // Relative path under the fresh directory; its suffix decides whether the document reads it.
    std::string fileName;
    std::function<void(Bytes&)> patch; // null: the file is not written
    // Expected result of loadSeismicFile; the good cases expect 0.
    int code;
};

// gtest prints parameters through this function, so failure output shows the case name instead of
// the struct's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class SeismicLoad : public ::testing::TestWithParam<LoadCase>
{
};

// Writes the patched fixture under the case's file name in an empty directory, then loads it into
// a new document. A null patch leaves the path absent.
TEST_P(SeismicLoad, OneFile)
{
    const LoadCase& c = GetParam();
    const std::string dir = testenv::freshDir("load");
    const std::string path = dir + "/" + c.fileName;
    if (c.patch) {
        Bytes bytes = formatsFile();
        c.patch(bytes);
        testenv::writeBytes(path, bytes);
    }
    TomoDocument doc;
    EXPECT_EQ(doc.loadSeismicFile(path), c.code);
    // A failed load must leave the document without any trace set.
    if (c.code != SeismicResult::Ok) {
        EXPECT_TRUE(doc.traceSets.empty());
        return;
    }
    // A good file gives exactly one ordinary set: no DX/SX names, no filtered data, and no spread
    // assigned to any trace.
    ASSERT_EQ(doc.traceSets.size(), 1u);
    const TraceSet& set = doc.traceSets[0];
    EXPECT_EQ(set.fileName, path);
    EXPECT_TRUE(set.fileNameDX.empty() && set.fileNameSX.empty());
    EXPECT_FALSE(set.hasFiltered || set.useFiltered);
    const auto& expected = formatsExpected();
    ASSERT_EQ(set.traces.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Trace& t = set.traces[i];
        EXPECT_EQ(t.kind, Trace::Ordinary);
        EXPECT_EQ(t.samples, expected[i].samples);
        EXPECT_EQ(t.sampleInterval, 0.000125);
        EXPECT_EQ(t.sourceZ, expected[i].sourceZ);
        EXPECT_EQ(t.receiverX, expected[i].receiverX);
        EXPECT_EQ(t.delay, expected[i].delay);
        EXPECT_EQ(t.spreadIndex, Trace::NoSpread);
        EXPECT_TRUE(t.samplesDX.empty() && t.samplesSX.empty());
    }
}

// Writes the fixture unchanged; this differs from a null patch, which writes nothing.
const auto asIs = [](Bytes&) {};
// Bytes 6 and 7 hold the trace count (NoTraces below sets it to 0). Setting it to 2 makes the
// reader use only the first two pointers.
const auto keepTwoTraces = [](Bytes& b) { setU16(b, 6, 2); };

// Upper-case .SG2 and .DAT and the .seg2 suffix all load. DottedFolder is never written, yet it
// expects the suffix result 3 rather than the missing-file result 1. The suffix is therefore
// judged before the file is opened, and the dot in "v1.2" is not taken as a suffix. Swapping the
// first two bytes breaks the identifier.
INSTANTIATE_TEST_SUITE_P(
    Table, SeismicLoad,
    ::testing::Values(
        LoadCase{"Good", "good.sg2", asIs, 0}, LoadCase{"UpperSG2", "shot.SG2", asIs, 0},
        LoadCase{"UpperDAT", "shot.DAT", asIs, 0}, LoadCase{"Seg2", "shot.seg2", asIs, 0},
        // SEG2 bytes under a suffix we do not read, and a dotted folder
        LoadCase{"Txt", "shot.txt", asIs, 3}, LoadCase{"DottedFolder", "v1.2/shot", nullptr, 3},
        LoadCase{"Missing", "missing.sg2", nullptr, 1},
        LoadCase{"BigEndianId", "swapped.sg2", [](Bytes& b) { std::swap(b[0], b[1]); }, 1},
        LoadCase{"IntervalAbcLast", "abc_last.sg2",
                 [](Bytes& b) { replaceText(b, "0.000125", "abc", 4); }, 2},
        LoadCase{"IntervalAbcFirstOfTwo", "abc_first.sg2",
                 [](Bytes& b) {
                     // Cuts the file to two traces first, so the bad interval belongs to the first
                     // of only two traces; it still fails the whole load.
                     keepTwoTraces(b);
                     replaceText(b, "0,000125", "abc", 0);
                 },
                 2},
        LoadCase{"IntervalMissing", "no_interval.sg2",
                 [](Bytes& b) { replaceText(b, "SAMPLE_INTERVAL", "NOTE", 2); }, 2},
        LoadCase{"IntervalZero", "zero.sg2", [](Bytes& b) { replaceText(b, "0.000125", "0", 1); },
                 2},
        LoadCase{"IntervalNegative", "negative.sg2",
                 [](Bytes& b) { replaceText(b, "0.000125", "-0.0001", 1); }, 2}),
    [](const auto& p) { return std::string(p.param.name); });

// The list stops at the first file that cannot be read; the reports name
// every file tried, with what its reader said.
TEST(SeismicLoad, FileListsStopAtTheFirstFailure)
{
    // Prepares three inputs: an intact file, a path never written, and a copy with its last two
    // bytes removed.
    const std::string dir = testenv::freshDir("lists");
    const QString good = QString::fromStdString(dir + "/good.sg2");
    testenv::writeBytes(good.toStdString(), formatsFile());
    const QString missing = QString::fromStdString(dir + "/missing.sg2");
    const QString cut = QString::fromStdString(dir + "/cut.sg2");
    Bytes cutBytes = formatsFile();
    // Dropping two bytes leaves trace 6 with 1 of its 2 samples. The reader still returns 0 for
    // this file, with a note.
    cutBytes.resize(cutBytes.size() - 2);
    testenv::writeBytes(cut.toStdString(), cutBytes);
    using Notes = std::vector<std::string>;
    const Notes none;
    const Notes cutShort = {"trace 6 is cut short: 1 of its 2 samples read"};
    // Each row gives the list, the expected result, the number of sets loaded and the notes for
    // each file actually tried.
    const struct {
        QStringList files;
        int code;
        size_t sets;
        std::vector<Notes> notes; // per file tried
    } table[] = {
        {{}, 0, 0, {}},
        {{good, good}, 0, 2, {none, none}},
        {{good, "x.txt", good}, 3, 1, {none, none}},
        {{good, missing, good}, 1, 1, {none, {"it cannot be opened: No such file or directory"}}},
        {{good, cut, good}, 0, 3, {none, cutShort, none}},
        {{cut, missing}, 1, 1, {cutShort, {"it cannot be opened: No such file or directory"}}},
    };
    // A failing file ends the list, so files after it are never tried and get no report: {good,
    // missing, good} gives 2 reports and 1 set. An empty list gives 0 with no reports.
    for (const auto& row : table) {
        SCOPED_TRACE(row.files.join(", ").toStdString());
        TomoDocument doc;
        std::vector<SeismicFileReport> reports;
        EXPECT_EQ(doc.loadSeismicFiles(row.files, &reports), row.code);
        EXPECT_EQ(doc.traceSets.size(), row.sets);
        ASSERT_EQ(reports.size(), row.notes.size());
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].path, row.files[int(i)].toStdString());
            // Only the last report of a failed row carries the failing code; every earlier file in
            // that row must report 0.
            const bool failed = i + 1 == reports.size() && row.code != 0;
            EXPECT_EQ(reports[i].code, failed ? row.code : 0);
            EXPECT_EQ(reports[i].notes, row.notes[i]);
        }
    }
}

// Describes one SX/DX pair load. shotX DBL_MAX stands for no shot position, and the spread index
// is passed through as given.
struct PairCase {
    const char* name;
    const char* dxFile;
    double shotX;
    int spreadIndex;
    int code;
    // Whether a travel-time entry is expected after a successful load.
    bool travelTime;
    // The defaulted failure text lets the successful rows leave it out.
    const char* failure = ""; // the DX file's last note, on a failure
};

void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << c.name;
}

class SeismicPair : public ::testing::TestWithParam<PairCase>
{
};

// Loads a fixed SX file with one of several DX files, with shot elevation 0.5, against a single
// geophone string at x = 0, 2 and 4.
TEST_P(SeismicPair, TwoPolarityShot)
{
    const PairCase& c = GetParam();
    const std::string sx = testenv::fixture("seismic/pair_sx.sg2");
    const std::string dx = testenv::fixture(std::string("seismic/") + c.dxFile);
    TomoDocument doc;
    doc.goephonesStringSet = {{{0, 0}, {2, 0}, {4, 0}}};
    std::vector<SeismicFileReport> reports;
    // Reports come in the order SX then DX, and the pair's result is recorded in the DX report.
    EXPECT_EQ(doc.loadSeismicFilePair(sx, dx, c.shotX, 0.5, c.spreadIndex, &reports), c.code);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].path, sx);
    EXPECT_EQ(reports[1].path, dx);
    EXPECT_EQ(reports[1].code, c.code);
    // A failed pair adds neither a trace set nor a travel-time entry.
    if (c.code != SeismicResult::Ok) {
        ASSERT_FALSE(reports[1].notes.empty());
        EXPECT_EQ(reports[1].notes.back(), c.failure);
        EXPECT_TRUE(doc.traceSets.empty());
        EXPECT_TRUE(doc.ttArray.empty());
        return;
    }
    EXPECT_TRUE(reports[0].notes.empty() && reports[1].notes.empty());
    ASSERT_EQ(doc.traceSets.size(), 1u);
    const TraceSet& set = doc.traceSets[0];
    EXPECT_EQ(set.fileNameSX, sx);
    EXPECT_EQ(set.fileNameDX, dx);
    // A pair set is named only through fileNameSX and fileNameDX; fileName stays empty.
    EXPECT_TRUE(set.fileName.empty());
    ASSERT_EQ(set.traces.size(), 3u);
    // In pair_dx_moved.sg2, trace 3's receiver differs from the SX file, so that trace's receiverX
    // is expected as DBL_MAX instead of 4.
    const bool moved = std::string(c.dxFile) == "pair_dx_moved.sg2";
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("trace " + std::to_string(i + 1));
        const Trace& t = set.traces[i];
        // The fixtures hold 1+k to 4+k in SX trace i and the negated values in DX, with k = 10*i;
        // trace 3 (i = 2) therefore holds 21 to 24 and -21 to -24.
        const double k = 10.0 * double(i);
        EXPECT_EQ(t.kind, Trace::TwoPolarity);
        EXPECT_EQ(t.samplesSX, (std::vector<double>{1 + k, 2 + k, 3 + k, 4 + k}));
        EXPECT_EQ(t.samplesDX, (std::vector<double>{-1 - k, -2 - k, -3 - k, -4 - k}));
        EXPECT_TRUE(t.samples.empty());
        EXPECT_EQ(t.sampleInterval, 0.00025);
        EXPECT_EQ(t.sourceX, -2.0);
        EXPECT_EQ(t.receiverX, moved && i == 2 ? DBL_MAX : 2.0 * double(i));
        EXPECT_EQ(t.delay, 0.0);
        // Without a shot position no spread is assigned, even when an index is given.
        EXPECT_EQ(t.spreadIndex, c.shotX == DBL_MAX ? Trace::NoSpread : c.spreadIndex);
    }
    // Only rows whose spread index is 0, the single geophone string here, expect an entry.
    // INT_MAX, 5 and the no-shot row add none.
    if (!c.travelTime) {
        EXPECT_TRUE(doc.ttArray.empty());
        return;
    }
    ASSERT_EQ(doc.ttArray.size(), 1u);
    const TravelTime& tt = doc.ttArray[0];
    EXPECT_EQ(tt.indexStesa, uint32_t(c.spreadIndex));
    EXPECT_EQ(tt.traceSetID, 0u);
    EXPECT_EQ(tt.shotPos2d.x, c.shotX);
    EXPECT_EQ(tt.shotPos2d.z, 0.5);
    // Measured and computed times are zero-filled, one value per trace.
    EXPECT_EQ(tt.ttMisurati, std::vector<double>(3, 0.0));
    EXPECT_EQ(tt.ttCalcolati, std::vector<double>(3, 0.0));
}

// Fixtures with fewer DX traces than SX traces, and missing DX files, fail with 1 and the note
// given here.
INSTANTIATE_TEST_SUITE_P(
    Table, SeismicPair,
    ::testing::Values(PairCase{"WithSpread", "pair_dx.sg2", -2.0, 0, 0, true},
                      PairCase{"ProjectLoader", "pair_dx.sg2", -2.0, INT_MAX, 0, false},
                      PairCase{"NoShotPosition", "pair_dx.sg2", DBL_MAX, INT_MAX, 0, false},
                      PairCase{"UnknownSpread", "pair_dx.sg2", -2.0, 5, 0, false},
                      PairCase{"ReceiverMoved", "pair_dx_moved.sg2", -2.0, 0, 0, true},
                      PairCase{"ShortDX", "pair_dx_short.sg2", -2.0, 0, 1, false,
                               "it has 2 traces, fewer than the 3 of its SX file"},
                      PairCase{"MissingDX", "missing.sg2", -2.0, 0, 1, false,
                               "it cannot be opened: No such file or directory"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Damaged files: each gives its code without crashing or allocating more than
// the file justifies (the test runs with ASan's allocation limit at 64 MB),
// and the reader says why it refuses a file, or what it read of it.

struct MalformedCase {
    // Case name, used by PrintTo and as the generated test name.
    const char* name;
    std::function<void(Bytes&)> patch;
    int code;
    // Sample counts of the traces returned, left empty when the reader refuses the file.
    std::vector<size_t> sampleCounts; // per trace, when the code is 0 or 2
    std::string note;                 // one of the reader's messages, "" when it has none
};

void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

class Seg2Malformed : public ::testing::TestWithParam<MalformedCase>
{
};

// Reads the patched bytes directly, without a file, collecting messages and capturing stderr. Each
// expected note must appear in both.
TEST_P(Seg2Malformed, Code)
{
    const MalformedCase& c = GetParam();
    Bytes bytes = formatsFile();
    c.patch(bytes);
    std::vector<RawTrace> traces;
    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    const int code = readSEG2Bytes(bytes, traces, &messages);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code);
    std::vector<size_t> counts;
    // Records how many samples each returned trace holds, to compare with the case's counts.
    for (const RawTrace& t : traces)
        counts.push_back(t.samples.size());
    EXPECT_EQ(counts, c.sampleCounts);
    const std::string said = testing::PrintToString(messages);
    if (c.note.empty()) {
        EXPECT_TRUE(messages.empty()) << said;
    } else {
        EXPECT_NE(std::find(messages.begin(), messages.end(), c.note), messages.end()) << said;
        EXPECT_NE(diagnostics.find(c.note), std::string::npos) << diagnostics;
    }
    // A refusal gives its reason alone.
    if (c.code == SeismicResult::CannotRead) {
        EXPECT_EQ(messages.size(), 1u) << said;
    }
}

// N pointers to one trace block holding `samples` format-1 samples.
void aliasedTraces(Bytes& b, uint16_t n, uint32_t samples)
{
    // Builds a file in which n pointers all lead to one copy of trace 1's block. The counts used
    // give 32 + 4*3000 + 128 + 6000 = 18160 bytes, while three traces would need 3 * (128 + 6000)
    // = 18384, which is the overlap message below.
    const size_t first = tracePointer(b, 0);
    // A descriptor block stores its own size at bytes 2 and 3, little-endian, which is where the
    // block-size patches write.
    const size_t blockSize = b[first + 2] | b[first + 3] << 8;
    Bytes block(b.begin() + long(first), b.begin() + long(first + blockSize));
    // The sample count sits at byte 8 of the descriptor block, as in the HugeCount cases.
    setU32(block, 8, samples);
    // Keeps the 32-byte file header, then replaces its trace count with n.
    Bytes out(b.begin(), b.begin() + 32);
    setU16(out, 6, n);
    // The shared block begins right after the table of n four-byte pointers.
    const uint32_t at = 32 + 4u * n;
    for (uint16_t i = 0; i < n; ++i)
        out.insert(out.end(), {uint8_t(at), uint8_t(at >> 8), uint8_t(at >> 16), 0});
    out.insert(out.end(), block.begin(), block.end());
    // Appends zeroed sample bytes, 2 per format-1 sample, so one copy of the trace fits exactly at
    // the end.
    out.resize(out.size() + 2 * samples);
    b = out;
}

// Sample counts of the intact fixture's traces, the sizes of the rows in formatsExpected.
const std::vector<size_t> allSamples = {4, 2, 2, 2, 4, 2};

// Trace i's descriptor block made to end where trace i + 1 begins: its data
// block is left empty.
void blockUpToNextTrace(Bytes& b, size_t i)
{
    // Sets the block size to the distance between two pointers, so that trace i's data would begin
    // exactly where trace i+1's header starts.
    setU16(b, tracePointer(b, i) + 2, uint16_t(tracePointer(b, i + 1) - tracePointer(b, i)));
}

// Counts of 0xFFFFFFFF still return 0: the reader keeps only the samples that lie before the next
// trace or the end of the file, so the counts equal the intact file's. A missing interval in one
// trace returns 2 but still yields every trace.
INSTANTIATE_TEST_SUITE_P(
    Table, Seg2Malformed,
    ::testing::Values(
        MalformedCase{
            "NoTraces", [](Bytes& b) { setU16(b, 6, 0); }, 1, {}, "the file announces no traces"},
        MalformedCase{"PointerTablePastEnd",
                      [](Bytes& b) { setU16(b, 6, 65535); },
                      1,
                      {},
                      "the file ends inside its table of 65535 trace pointers"},
        MalformedCase{"ShorterThanFileBlock",
                      [](Bytes& b) { b.resize(20); },
                      1,
                      {},
                      "not a SEG2 file: it does not begin with the SEG2 identifier"},
        MalformedCase{"CutInPointerTable",
                      [](Bytes& b) { b.resize(40); },
                      1,
                      {},
                      "the file ends inside its table of 6 trace pointers"},
        MalformedCase{"PointerNearEnd",
                      [](Bytes& b) { setU32(b, 32 + 4, uint32_t(b.size() - 8)); },
                      1,
                      {},
                      "the file ends inside the header of trace 2"},
        MalformedCase{"PointerPastEnd",
                      [](Bytes& b) { setU32(b, 32, 0xFFFFFFF0u); },
                      1,
                      {},
                      "the file ends before trace 1"},
        MalformedCase{"BlockSizeBelowHeader",
                      [](Bytes& b) { setU16(b, tracePointer(b, 0) + 2, 16); },
                      1,
                      {},
                      "the descriptor block of trace 1 is shorter (16 bytes) than its 32-byte "
                      "header"},
        MalformedCase{"DescriptorPastEnd",
                      [](Bytes& b) { setU16(b, tracePointer(b, 5) + 2, 0xFFFC); },
                      1,
                      {},
                      "the descriptor block of trace 6 (65532 bytes) runs past the end of the "
                      "file"},
        MalformedCase{"FirstBlockSize65535",
                      [](Bytes& b) { setU16(b, tracePointer(b, 0) + 2, 0xFFFF); },
                      1,
                      {},
                      "the descriptor block of trace 1 (65535 bytes) runs past the end of the "
                      "file"},
        // A trace with none of the samples it announces.
        MalformedCase{"BlockUpToTheNextTrace",
                      [](Bytes& b) { blockUpToNextTrace(b, 0); },
                      1,
                      {},
                      "trace 1 holds none of its 4 samples: the next trace begins before its "
                      "first sample"},
        MalformedCase{"CutBeforeTheLastSamples",
                      [](Bytes& b) { b.resize(b.size() - 4 * 2); },
                      1,
                      {},
                      "trace 6 holds none of its 2 samples: the file ends before its first "
                      "sample"},
        MalformedCase{"UnknownFormat",
                      [](Bytes& b) { b[tracePointer(b, 2) + 12] = 7; },
                      1,
                      {},
                      "unsupported SEG2 data format 7 in trace 3"},
        MalformedCase{"HugeCountLastTrace",
                      [](Bytes& b) { setU32(b, tracePointer(b, 5) + 8, 0xFFFFFFFFu); }, 0,
                      allSamples, "trace 6 is cut short: 2 of its 4294967295 samples read"},
        MalformedCase{"HugeCountFirstTrace",
                      [](Bytes& b) { setU32(b, tracePointer(b, 0) + 8, 0xFFFFFFFFu); }, 0,
                      allSamples, "trace 1 is cut short: 4 of its 4294967295 samples read"},
        MalformedCase{"HugeCountPackedTrace",
                      [](Bytes& b) { setU32(b, tracePointer(b, 4) + 8, 0xFFFFFFFFu); }, 0,
                      allSamples, "trace 5 is cut short: 4 of its 4294967295 samples read"},
        MalformedCase{"AliasedPointers",
                      [](Bytes& b) { aliasedTraces(b, 3000, 3000); },
                      1,
                      {},
                      "the traces overlap: traces 1 to 3 need 18384 bytes, more than the file's "
                      "18160"},
        MalformedCase{"CutInLastSample",
                      [](Bytes& b) { b.resize(b.size() - 2); },
                      0,
                      {4, 2, 2, 2, 4, 1},
                      "trace 6 is cut short: 1 of its 2 samples read"},
        MalformedCase{"CutInPackedGroup",
                      [](Bytes& b) {
                          // Lowers the count to 5 first; the sixth pointer stays in the table, so
                          // tracePointer(b, 5) still gives the offset used for the cut.
                          setU16(b, 6, 5);
                          // Ends the file 4 bytes before where trace 6 began, inside trace 5's
                          // data, which then yields 2 of its 4 samples.
                          b.resize(tracePointer(b, 5) - 4);
                      },
                      0,
                      {4, 2, 2, 2, 2},
                      "trace 5 is cut short: 2 of its 4 samples read"},
        MalformedCase{"NoIntervalInTrace3",
                      [](Bytes& b) { replaceText(b, "SAMPLE_INTERVAL", "NOTE", 2); }, 2, allSamples,
                      "trace 3 has no usable sample interval"},
        // A converted file of several shots: read whole, as one shot, and said,
        // with where the shot is placed: the last trace names no source, so
        // at its default 0.
        MalformedCase{
            "TwoSourcePositions",
            [](Bytes& b) { replaceText(b, "SOURCE_LOCATION 10 2.5", "SOURCE_LOCATION 12 2.5", 0); },
            0, allSamples,
            "6 traces of 2 source positions loaded as one shot, at the last trace's source "
            "position (x 0 m)"},
        MalformedCase{"Whole", asIs, 0, allSamples, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// Real recorder files against what ObsPy reads in them.

class Seg2RealFiles : public ::testing::TestWithParam<const char*>
{
};

// Skipped when the shared data folder is absent. expectedJson supplies the values ObsPy read for
// the named file.
TEST_P(Seg2RealFiles, MatchIndependentReader)
{
    SKIP_WITHOUT_SHARED_DATA();
    const std::string file = GetParam();
    const QJsonObject json = expectedJson(file);
    ASSERT_FALSE(json.isEmpty()) << "no expected values for " << file;
    std::vector<RawTrace> traces;
    ASSERT_EQ(readSEG2(testenv::sharedData("seismic/" + file), traces), SeismicResult::Ok);
    // The trace count must match before trace indices from the JSON are used.
    ASSERT_EQ(traces.size(), size_t(json["n_traces"].toInt()));

    const QJsonArray perTrace = json["seg2"].toObject()["per_trace"].toArray();
    ASSERT_EQ(size_t(perTrace.size()), traces.size());
    for (const QJsonValue& v : perTrace) {
        const QJsonObject e = v.toObject();
        // at() throws for an index past the traces read, and gtest reports that as a failure.
        const RawTrace& t = traces.at(size_t(e["i"].toInt()));
        SCOPED_TRACE("trace index " + std::to_string(e["i"].toInt()));
        EXPECT_EQ(t.samples.size(), size_t(e["ns"].toInt()));
        EXPECT_EQ(t.sampleInterval, e["SAMPLE_INTERVAL"].toString().toDouble());
        // The reader stores delay as minus its absolute value, so both 0.01 and -0.01 compare as
        // -0.01.
        EXPECT_EQ(t.delay, -std::fabs(e["DELAY"].toString().toDouble()));
        EXPECT_EQ(t.sourceX, e["SOURCE_LOCATION"].toString().toDouble());
        EXPECT_EQ(t.receiverX, e["RECEIVER_LOCATION"].toString().toDouble());
        // Locations in these files are compared as x only, and both elevations are expected to be
        // 0.
        EXPECT_EQ(t.sourceZ, 0.0);
        EXPECT_EQ(t.receiverZ, 0.0);
    }
    // The file-level interval and delay are checked against the first trace.
    EXPECT_EQ(traces[0].sampleInterval, json["sample_interval_s"].toDouble());
    EXPECT_EQ(traces[0].delay, json["delay_s"].toDouble());

    // Only the traces listed in the JSON have their samples summarised and compared.
    for (const QJsonValue& v : json["traces"].toArray()) {
        const QJsonObject e = v.toObject();
        SCOPED_TRACE("trace index " + std::to_string(e["index"].toInt()));
        expectSampleSummary(traces.at(size_t(e["index"].toInt())).samples, e);
    }
}

// A real 24-trace shot damaged as copies and disks damage files: what is
// still there is read as it was, and the reader says what it could not read.
struct RealDamageCase {
    const char* name;
    std::function<void(Bytes&)> patch;
    // Expected result of reading the damaged copy.
    int code;
    // Given the whole file, the reader's message.
    std::function<std::string(const Bytes&)> note;
};

// Prints only the case name in gtest output.
void PrintTo(const RealDamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class Seg2RealDamage : public ::testing::TestWithParam<RealDamageCase>
{
};

// The 24-trace shot that every damage case starts from.
const char* const realShot = "refrapy_ex01_2001.dat";

// Reads the intact shot first; it must give 24 traces, which serve as the reference. The damaged
// copy is then written and read by path.
TEST_P(Seg2RealDamage, ReadsWhatIsThereOrSaysWhyNot)
{
    SKIP_WITHOUT_SHARED_DATA();
    const RealDamageCase& c = GetParam();
    const Bytes whole = testenv::readBytes(testenv::sharedData(std::string("seismic/") + realShot));
    std::vector<RawTrace> wholeTraces;
    ASSERT_EQ(readSEG2Bytes(whole, wholeTraces), SeismicResult::Ok);
    ASSERT_EQ(wholeTraces.size(), 24u);

    Bytes damaged = whole;
    c.patch(damaged);
    const std::string path = testenv::freshDir(std::string("real-") + c.name) + "/shot.dat";
    testenv::writeBytes(path, damaged);
    std::vector<RawTrace> traces;
    std::vector<std::string> messages;
    EXPECT_EQ(readSEG2(path, traces, &messages), c.code);
    // Exactly one message is expected, computed from the intact bytes.
    EXPECT_EQ(messages, std::vector<std::string>{c.note(whole)});
    if (c.code != SeismicResult::Ok) {
        EXPECT_TRUE(traces.empty());
        return;
    }
    // The traces before the cut as they were; the cut one up to the cut.
    ASSERT_EQ(traces.size(), wholeTraces.size());
    // Every trace except the last must match the intact read sample for sample.
    for (size_t i = 0; i + 1 < traces.size(); ++i)
        EXPECT_EQ(traces[i].samples, wholeTraces[i].samples) << "trace " << i + 1;
    const std::vector<double>& last = wholeTraces.back().samples;
    const std::vector<double>& cut = traces.back().samples;
    // The cut trace must be a non-empty, proper prefix of the intact one.
    ASSERT_GT(cut.size(), 0u);
    ASSERT_LT(cut.size(), last.size());
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), last.begin()));
    EXPECT_EQ(traces.back().sampleInterval, wholeTraces.back().sampleInterval);
}

// The samples of a format-4 trace's data block that the first `size` bytes of
// the file hold, read from the file's own pointers.
size_t samplesBefore(const Bytes& b, size_t trace, size_t size)
{
    // Takes the trace's pointer and adds its block size to find the offset of its data.
    const size_t block = tracePointer(b, trace);
    const size_t data = block + (b.at(block + 2) | b.at(block + 3) << 8);
    // Format-4 samples take 4 bytes each; a trailing partial sample is dropped, so a cut 4002
    // bytes into the data gives 1000. The cut is expected to fall inside this trace's data.
    return (size - data) / 4;
}

size_t ninetyNinePercent(const Bytes& b)
{
    // Integer arithmetic: 10000 bytes give 9900.
    return b.size() * 99 / 100;
}

INSTANTIATE_TEST_SUITE_P(
    SharedData, Seg2RealDamage,
    ::testing::Values(
        RealDamageCase{"CopyStoppedAt99Percent", [](Bytes& b) { b.resize(ninetyNinePercent(b)); },
                       SeismicResult::Ok,
                       [](const Bytes& b) {
                           // Trace 24 is pointer index 23. The count comes from the intact file's
                           // own pointers and block size, not from fixed numbers.
                           return "trace 24 is cut short: " +
                                  std::to_string(samplesBefore(b, 23, ninetyNinePercent(b))) +
                                  " of its 16000 samples read";
                       }},
        // The first descriptor block reaches over the second trace's header.
        RealDamageCase{"FirstBlockSize65535",
                       [](Bytes& b) { setU16(b, tracePointer(b, 0) + 2, 0xFFFF); },
                       SeismicResult::CannotRead,
                       [](const Bytes&) {
                           // A 65535-byte block puts trace 1's data past the second trace's
                           // header, so none of its samples remain and the file is refused.
                           return std::string("trace 1 holds none of its 16000 samples: the next "
                                              "trace begins before its first sample");
                       }},
        RealDamageCase{"CopyStoppedHalfWay", [](Bytes& b) { b.resize(b.size() / 2); },
                       SeismicResult::CannotRead,
                       [](const Bytes& b) {
                           // Finds the first pointer at or past the half-way cut in the intact
                           // file; its trace, counted from 1, is the one the message names.
                           size_t first = 0;
                           while (tracePointer(b, first) < b.size() / 2)
                               ++first;
                           return "the file ends before trace " + std::to_string(first + 1);
                       }}),
    [](const auto& p) { return std::string(p.param.name); });

// Each test name is cut at the first underscore, which gives refrapy, graphseg2 and obspy: unique
// names, valid under gtest's naming rules.
INSTANTIATE_TEST_SUITE_P(SharedData, Seg2RealFiles,
                         ::testing::Values("refrapy_ex01_2001.dat", "graphseg2_102.dat",
                                           "obspy_20180307_031245000.0.seg2"),
                         [](const auto& p) {
                             std::string name = p.param;
                             name = name.substr(0, name.find('_'));
                             return name;
                         });

} // namespace
