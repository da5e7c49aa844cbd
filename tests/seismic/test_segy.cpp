// SEG-Y and Seismic Unix readers against files written by segyio (see
// tests/fixtures/seismic/make_segy_fixtures.py) and real files of other tools.
// The damaged-file tables run with ASAN_OPTIONS=max_allocation_size_mb=64, so
// an allocation the file cannot justify fails the test.

#include "expectedfiles.h"
#include "freememory.h"
#include "logger.h"
#include "peakmemory.h"
#include "seg2reader.h"
#include "segyreader.h"
#include "testenv.h"
#include "tomodocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;
using SeismicReader = int (*)(std::string, std::vector<RawTrace>&, std::vector<std::string>*);

// The segyio fixtures: 4 traces x 100 samples, sample k of trace i = k - 50 + i,
// dt 250 us, scalar -100, source X 500, group X 1000 (i + 1).
constexpr size_t FixtureTraces = 4;
constexpr unsigned FixtureSamples = 100;

std::vector<double> fixtureSamples(size_t trace)
{
    std::vector<double> samples(FixtureSamples);
    for (unsigned k = 0; k < FixtureSamples; ++k)
        samples[k] = double(k) - 50.0 + double(trace);
    return samples;
}

// The first `count` traces carry the fixture's values.
void expectFixtureTraces(const std::vector<RawTrace>& traces, size_t count)
{
    ASSERT_EQ(traces.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("trace " + std::to_string(i));
        EXPECT_EQ(traces[i].samples, fixtureSamples(i));
        EXPECT_DOUBLE_EQ(traces[i].sourceX, 5.0);
        EXPECT_DOUBLE_EQ(traces[i].receiverX, 10.0 * double(i + 1));
        EXPECT_DOUBLE_EQ(traces[i].sampleInterval, 0.00025);
        EXPECT_EQ(traces[i].sourceZ, 0.0);
        EXPECT_EQ(traces[i].receiverZ, 0.0);
        EXPECT_EQ(traces[i].delay, 0.0);
    }
}

Bytes fixtureBytes(const std::string& name)
{
    return testenv::readBytes(testenv::fixture("seismic/" + name));
}

void putBig(Bytes& bytes, size_t offset, unsigned width, uint64_t value)
{
    for (unsigned k = 0; k < width; ++k)
        bytes.at(offset + k) = (unsigned char)(value >> (8 * (width - 1 - k)));
}

void putLittle(Bytes& bytes, size_t offset, unsigned width, uint64_t value)
{
    for (unsigned k = 0; k < width; ++k)
        bytes.at(offset + k) = (unsigned char)(value >> (8 * k));
}

// A reader's messages: none when expected is empty, else exactly one that
// contains expected.
void expectOneMessage(const std::vector<std::string>& messages, const std::string& expected)
{
    if (expected.empty()) {
        EXPECT_TRUE(messages.empty()) << messages.front();
        return;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(expected), std::string::npos) << messages[0];
}

// Test names from a table's own names.
struct ByName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& p) const
    {
        return p.param.name;
    }
};

// Offset of trace i in a 4-byte-sample fixture.
size_t traceAt(size_t i)
{
    return 3600 + i * (240 + 4 * FixtureSamples);
}

// A sample count left in every trace header of a big-endian fixture.
void staleTraceSamples(Bytes& bytes, unsigned samples)
{
    for (size_t i = 0; i < FixtureTraces; ++i)
        putBig(bytes, traceAt(i) + 114, 2, samples);
}

// Every format and byte order segyio writes, with and without the
// revision-2 byte-order constant; one run reads both orders (no carried state).
class SegyioFixture : public testing::TestWithParam<const char*>
{
};

TEST_P(SegyioFixture, ReadsEveryTraceExactly)
{
    std::vector<RawTrace> traces;
    ASSERT_EQ(readSEGY(testenv::fixture(std::string("seismic/") + GetParam()), traces),
              SeismicResult::Ok);
    expectFixtureTraces(traces, FixtureTraces);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndByteOrders, SegyioFixture,
                         testing::Values("segy_f1_big.sgy", "segy_f1_little.sgy", "segy_f2_big.sgy",
                                         "segy_f2_little.sgy", "segy_f3_big.sgy",
                                         "segy_f3_little.sgy", "segy_f5_big.sgy",
                                         "segy_f5_little.sgy", "segy_f8_big.sgy",
                                         "segy_f8_little.sgy", "segy_f1_big_noconst.sgy",
                                         "segy_f1_little_noconst.sgy", "segy_f1_big_ext1.sgy"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             std::string name = p.param;
                             return name.substr(0, name.find('.'));
                         });

// Where the traces are, how many, and which files are refused. A refused file
// appends nothing.
struct LayoutCase {
    const char* name;
    const char* fixture;
    std::function<void(Bytes&)> patch;
    int code;
    size_t traces;       // traces read, each with the fixture's values
    const char* message; // part of the reader's one message; empty: none
};

const LayoutCase layoutCases[] = {
    {"ZeroCountMeansEveryWholeTrace", "segy_f1_big.sgy", [](Bytes& b) { putBig(b, 3212, 2, 0); },
     SeismicResult::Ok, 4, ""},
    {"CountLargerThanFileIsBounded", "segy_f1_big.sgy", [](Bytes& b) { putBig(b, 3212, 2, 1000); },
     SeismicResult::Ok, 4, ""},
    // The count is per ensemble: a file of several ensembles, or a field
    // record that says 1, still holds every trace.
    {"CountBelowFileDoesNotCap", "segy_f5_little.sgy", [](Bytes& b) { putLittle(b, 3212, 2, 1); },
     SeismicResult::Ok, 4, ""},
    {"FileCutInsideLastTrace", "segy_f5_little.sgy", [](Bytes& b) { b.resize(b.size() - 10); },
     SeismicResult::Ok, 3,
     "the file ends inside trace 4 (630 of its 640 bytes), which is left out"},
    // Without the constant, comparing the count both ways calls a count of 0
    // or 256 little-endian; the format code still says big.
    {"BigEndianNoConstantZeroCount", "segy_f1_big_noconst.sgy",
     [](Bytes& b) { putBig(b, 3212, 2, 0); }, SeismicResult::Ok, 4, ""},
    {"BigEndianNoConstantCount256", "segy_f1_big_noconst.sgy",
     [](Bytes& b) { putBig(b, 3212, 2, 256); }, SeismicResult::Ok, 4, ""},
    {"FormatCodeOutvotesConstant", "segy_f5_little.sgy",
     [](Bytes& b) { putBig(b, 3296, 4, 0x01020304); }, SeismicResult::Ok, 4, ""},
    {"TraceSamplesZeroTakesBinaryHeader", "segy_f5_big.sgy",
     [](Bytes& b) {
         for (size_t i = 0; i < FixtureTraces; ++i)
             putBig(b, traceAt(i) + 114, 2, 0);
     },
     SeismicResult::Ok, 4, ""},
    {"StaleTraceSamplesLoseToBinaryHeader", "segy_f5_big.sgy",
     [](Bytes& b) { staleTraceSamples(b, 462); }, SeismicResult::Ok, 4, ""},
    // Cut short, the data tile with neither count: the binary header's
    // stride lands on the second trace header, the stale count's on samples.
    {"StaleTraceSamplesCutFileReadsOnBinaryStride", "segy_f5_big.sgy",
     [](Bytes& b) {
         staleTraceSamples(b, 462);
         b.pop_back();
     },
     SeismicResult::Ok, 3,
     "the file ends inside trace 4 (639 of its 640 bytes), which is left out; 3 traces read"},
    {"StaleBinarySamplesCutFileReadsOnTraceStride", "segy_f5_big.sgy",
     [](Bytes& b) {
         putBig(b, 3220, 2, 462);
         b.pop_back();
     },
     SeismicResult::Ok, 3,
     "the file ends inside trace 4 (639 of its 640 bytes), which is left out; 3 traces read"},
    {"NeitherSampleCountLaysOutTheFile", "segy_f5_big.sgy",
     [](Bytes& b) {
         staleTraceSamples(b, 462);
         putBig(b, 3220, 2, 300);
     },
     SeismicResult::CannotRead, 0,
     "the sample count cannot be told: the binary header gives 300, the first trace header 462, "
     "and neither lays out the traces the file holds"},
    {"NeitherSampleCountLaysOutTheCutFile", "segy_f5_big.sgy",
     [](Bytes& b) {
         staleTraceSamples(b, 462);
         putBig(b, 3220, 2, 300);
         b.pop_back();
     },
     SeismicResult::CannotRead, 0, "the sample count cannot be told: the binary header gives 300"},
    // One trace has no second header to find.
    {"OneTraceCutWithStaleSamples", "segy_f5_big.sgy",
     [](Bytes& b) {
         staleTraceSamples(b, 462);
         b.resize(traceAt(1) - 1);
     },
     SeismicResult::CannotRead, 0, "the sample count cannot be told: the binary header gives 100"},
    {"LaterTraceSampleCountIgnored", "segy_f5_big.sgy",
     [](Bytes& b) { putBig(b, traceAt(2) + 114, 2, 7); }, SeismicResult::Ok, 4, ""},
    {"StaleBinarySamplesLoseToTraceHeader", "segy_f5_big.sgy",
     [](Bytes& b) { putBig(b, 3220, 2, 462); }, SeismicResult::Ok, 4, ""},
    // A stale 260 in the binary header tiles the data too (2 traces of 1280
    // bytes) and its stride steps from header to header, over every other
    // trace: the shorter stride reads the headers it steps over.
    {"BothSampleCountsConfirmedShorterStrideWins", "segy_f5_big.sgy",
     [](Bytes& b) { putBig(b, 3220, 2, 260); }, SeismicResult::Ok, 4, ""},
    // The same with the stale 260 in every trace header.
    {"StaleTraceSamplesOnAMultipleStrideLoseToBinaryHeader", "segy_f5_big.sgy",
     [](Bytes& b) { staleTraceSamples(b, 260); }, SeismicResult::Ok, 4, ""},
    // 68 samples tile the data (5 traces of 512 bytes), but its second trace
    // header would lie in the first trace's samples.
    {"StaleTraceSamplesThatTileLoseToConfirmedBinaryHeader", "segy_f5_big.sgy",
     [](Bytes& b) { staleTraceSamples(b, 68); }, SeismicResult::Ok, 4, ""},
    // Cut short, with 462 by chance in trace 4's samples where the stale
    // stride looks for its second header: one whole trace of 462 confirms
    // nothing, the binary header's stride is confirmed.
    {"ChanceCountWhereStaleStrideLooksConfirmsNothing", "segy_f5_big.sgy",
     [](Bytes& b) {
         staleTraceSamples(b, 462);
         putBig(b, traceAt(0) + 2088 + 114, 2, 462);
         b.pop_back();
     },
     SeismicResult::Ok, 3,
     "the file ends inside trace 4 (639 of its 640 bytes), which is left out; 3 traces read"},
    {"UndecodedFormat4", "segy_f5_big.sgy", [](Bytes& b) { putBig(b, 3224, 2, 4); },
     SeismicResult::CannotRead, 0, "sample format 4 is not read"},
    {"UnknownFormat13", "segy_f5_big.sgy", [](Bytes& b) { putBig(b, 3224, 2, 13); },
     SeismicResult::CannotRead, 0, "sample format 13 is not read"},
    {"FormatNeitherOrderReads", "segy_f5_big.sgy", [](Bytes& b) { putBig(b, 3224, 2, 0); },
     SeismicResult::CannotRead, 0, "sample format 0 is not read"},
    {"FileOf3000Bytes", "segy_f5_big.sgy", [](Bytes& b) { b.resize(3000); },
     SeismicResult::CannotRead, 0, "shorter than the 3600 bytes"},
    {"HeadersWithoutTraces", "segy_f5_big.sgy", [](Bytes& b) { b.resize(3600); },
     SeismicResult::CannotRead, 0, "no trace header after the file headers"},
    {"EmptyFile", "segy_f5_big.sgy", [](Bytes& b) { b.clear(); }, SeismicResult::CannotRead, 0,
     "shorter than the 3600 bytes"},
    {"VariableExtendedHeaders", "segy_f5_big.sgy", [](Bytes& b) { putBig(b, 3504, 2, 0xFFFF); },
     SeismicResult::CannotRead, 0, "a variable number of extended textual headers"},
    {"ExtendedHeadersPastEnd", "segy_f5_big.sgy", [](Bytes& b) { putBig(b, 3504, 2, 32767); },
     SeismicResult::CannotRead, 0, "no trace header after the file headers"},
    {"NoSampleCountAnywhere", "segy_f5_big.sgy",
     [](Bytes& b) {
         putBig(b, 3220, 2, 0);
         putBig(b, traceAt(0) + 114, 2, 0);
     },
     SeismicResult::CannotRead, 0, "no sample count in the headers"},
    {"SampleCountFarLargerThanFile", "segy_f5_big.sgy",
     [](Bytes& b) {
         putBig(b, 3220, 2, 65535);
         putBig(b, traceAt(0) + 114, 2, 65535);
         putBig(b, 3212, 2, 65535);
     },
     SeismicResult::CannotRead, 0, "no whole trace of 65535 samples"},
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class SegyLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(SegyLayout, ReadsTheTracesTheFileHolds)
{
    const LayoutCase& c = GetParam();
    Bytes bytes = fixtureBytes(c.fixture);
    c.patch(bytes);
    std::vector<RawTrace> traces(1); // a trace from an earlier file stays
    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    const int code = decodeSEGY(bytes, traces, &messages);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, c.code);
    traces.erase(traces.begin());
    expectFixtureTraces(traces, c.traces);
    expectOneMessage(messages, c.message);
}

INSTANTIATE_TEST_SUITE_P(Structure, SegyLayout, testing::ValuesIn(layoutCases), ByName());

// Single header fields and sample words.
struct ValueCase {
    const char* name;
    const char* fixture;
    std::function<void(Bytes&)> patch;
    std::function<double(const RawTrace&)> field; // of the first trace
    double expected;
};

double firstSample(const RawTrace& t)
{
    return t.samples.at(0);
}

const ValueCase valueCases[] = {
    {"IntervalFromTraceHeader", "segy_f1_big.sgy", [](Bytes& b) { putBig(b, 3216, 2, 0); },
     [](const RawTrace& t) { return t.sampleInterval; }, 0.00025},
    // The binary header's field is signed: -2 is no interval of 65534 us.
    {"NegativeBinaryIntervalLosesToTraceHeader", "segy_f1_big.sgy",
     [](Bytes& b) { putBig(b, 3216, 2, 0xFFFE); },
     [](const RawTrace& t) { return t.sampleInterval; }, 0.00025},
    {"BinaryInterval32768LosesToTraceHeader", "segy_f1_big.sgy",
     [](Bytes& b) { putBig(b, 3216, 2, 0x8000); },
     [](const RawTrace& t) { return t.sampleInterval; }, 0.00025},
    {"NeitherIntervalValid", "segy_f1_big.sgy",
     [](Bytes& b) {
         putBig(b, 3216, 2, 0xFFFE);
         putBig(b, traceAt(0) + 116, 2, 0x8000);
     },
     [](const RawTrace& t) { return t.sampleInterval; }, DBL_MAX},
    {"DelayBeforeTheShot", "segy_f1_big.sgy",
     [](Bytes& b) { putBig(b, traceAt(0) + 108, 2, 0xFF9C); },
     [](const RawTrace& t) { return t.delay; }, -0.1},
    {"NoIntervalAnywhere", "segy_f1_big.sgy",
     [](Bytes& b) {
         putBig(b, 3216, 2, 0);
         putBig(b, traceAt(0) + 116, 2, 0);
     },
     [](const RawTrace& t) { return t.sampleInterval; }, DBL_MAX},
    // In single precision this gives 1234567.875.
    {"GroupXScaledInDouble", "segy_f1_big.sgy",
     [](Bytes& b) { putBig(b, traceAt(0) + 80, 4, 123456789); },
     [](const RawTrace& t) { return t.receiverX; }, 1234567.89},
    {"PositiveScalarMultiplies", "segy_f1_big.sgy",
     [](Bytes& b) { putBig(b, traceAt(0) + 70, 2, 2); },
     [](const RawTrace& t) { return t.sourceX; }, 1000.0},
    {"ZeroScalarKeepsValue", "segy_f1_big.sgy", [](Bytes& b) { putBig(b, traceAt(0) + 70, 2, 0); },
     [](const RawTrace& t) { return t.sourceX; }, 500.0},
    {"Int16BigEndianPositive", "segy_f3_big.sgy",
     [](Bytes& b) { putBig(b, 3600 + 240, 2, 0x0180); }, firstSample, 384.0},
    {"Int16BigEndianNegative", "segy_f3_big.sgy",
     [](Bytes& b) { putBig(b, 3600 + 240, 2, 0xFF38); }, firstSample, -200.0},
    {"IbmHundred", "segy_f1_big.sgy", [](Bytes& b) { putBig(b, 3600 + 240, 4, 0x42640000); },
     firstSample, 100.0},
    {"IbmNegative", "segy_f1_big.sgy", [](Bytes& b) { putBig(b, 3600 + 240, 4, 0xC276A000); },
     firstSample, -118.625},
    {"IbmHalf", "segy_f1_big.sgy", [](Bytes& b) { putBig(b, 3600 + 240, 4, 0x40800000); },
     firstSample, 0.5},
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class SegyValue : public testing::TestWithParam<ValueCase>
{
};

TEST_P(SegyValue, DecodesField)
{
    const ValueCase& c = GetParam();
    Bytes bytes = fixtureBytes(c.fixture);
    c.patch(bytes);
    std::vector<RawTrace> traces;
    ASSERT_EQ(decodeSEGY(bytes, traces), SeismicResult::Ok);
    ASSERT_EQ(traces.size(), FixtureTraces);
    EXPECT_DOUBLE_EQ(c.field(traces[0]), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, SegyValue, testing::ValuesIn(valueCases), ByName());

// Files segyio wrote with several field records, or with a delay (see
// make_segy_fixtures.py): every trace, its samples and its delay.
struct SegyioFileCase {
    const char* name;
    const char* fixture;
    std::vector<double> delays; // s, one per trace
    std::vector<double> sourceX;
    const char* message; // part of the reader's one message; empty: none
};

const SegyioFileCase segyioFileCases[] = {
    {"ThreeEnsemblesOfFour",
     "segy_3_ensembles.sgy",
     std::vector<double>(12, 0.0),
     {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200},
     "12 traces of 3 records (field record numbers or source positions) loaded as one shot"},
    {"OneTracePerEnsembleOverThree", "segy_1_per_ensemble.sgy", {0.0, 0.0, 0.0}, {0, 0, 0}, ""},
    // 1 ms x 1000, 10000 ms / 10, and -100 ms with a scalar of 0.
    {"DelaysWithTimeScalar", "segy_delays.sgy", {1.0, 1.0, -0.1}, {500, 500, 500}, ""},
};

void PrintTo(const SegyioFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class SegyioFile : public testing::TestWithParam<SegyioFileCase>
{
};

TEST_P(SegyioFile, ReadsEveryTraceWithItsDelay)
{
    const SegyioFileCase& c = GetParam();
    std::vector<RawTrace> traces;
    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    const int code =
        readSEGY(testenv::fixture(std::string("seismic/") + c.fixture), traces, &messages);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, SeismicResult::Ok);
    ASSERT_EQ(traces.size(), c.delays.size());
    for (size_t i = 0; i < traces.size(); ++i) {
        SCOPED_TRACE("trace " + std::to_string(i));
        EXPECT_EQ(traces[i].samples, fixtureSamples(i));
        EXPECT_DOUBLE_EQ(traces[i].delay, c.delays[i]);
        EXPECT_DOUBLE_EQ(traces[i].sourceX, c.sourceX[i]);
        EXPECT_DOUBLE_EQ(traces[i].sampleInterval, 0.00025);
    }
    expectOneMessage(messages, c.message);
}

INSTANTIATE_TEST_SUITE_P(Segyio, SegyioFile, testing::ValuesIn(segyioFileCases), ByName());

// The revision-2 formats segyio does not write: a two-trace file built here
// per code. A wrong width misplaces the second trace's header and samples.
struct WideFormatCase {
    int format;
    std::vector<unsigned char> sample0; // big-endian bytes
    std::vector<unsigned char> sample1;
    double value0;
    double value1;
};

const WideFormatCase wideFormatCases[] = {
    {6, {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, {0xC0, 0x24, 0, 0, 0, 0, 0, 1}, 1.5, -10.000000000000002},
    {7, {0xFF, 0xFF, 0xFE}, {0x7F, 0xFF, 0xFF}, -2.0, 8388607.0},
    {9,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD},
     {0, 0, 0, 1, 0, 0, 0, 0},
     -3.0,
     4294967296.0},
    {10, {0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 7}, 4294967295.0, 7.0},
    {11, {0xFF, 0xFE}, {0x01, 0x00}, 65534.0, 256.0},
    {12, {0x80, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 9}, 9223372036854775808.0, 9.0},
    {15, {0xFF, 0xFF, 0xFE}, {0, 0x01, 0}, 16777214.0, 256.0},
    {16, {0xFF}, {0x80}, 255.0, 128.0},
};

Bytes twoTraceSegy(const WideFormatCase& c, bool bigEndian)
{
    const auto put = bigEndian ? putBig : putLittle;
    const size_t width = c.sample0.size();
    const size_t stride = 240 + 2 * width;
    Bytes bytes(3600 + 2 * stride, 0);
    put(bytes, 3216, 2, 1000);
    put(bytes, 3220, 2, 2);
    put(bytes, 3224, 2, uint64_t(c.format));
    for (size_t i = 0; i < 2; ++i) {
        const size_t trace = 3600 + i * stride;
        put(bytes, trace + 72, 4, 10 * (i + 1));
        put(bytes, trace + 114, 2, 2);
        for (size_t s = 0; s < 2; ++s) {
            const auto& sample = s == 0 ? c.sample0 : c.sample1;
            for (size_t k = 0; k < width; ++k)
                bytes[trace + 240 + s * width + k] = sample[bigEndian ? k : width - 1 - k];
        }
    }
    return bytes;
}

TEST(SegyWideFormats, DecodeEachCodeByItsWidthInBothOrders)
{
    for (const WideFormatCase& c : wideFormatCases) {
        for (const bool bigEndian : {true, false}) {
            SCOPED_TRACE("format " + std::to_string(c.format) +
                         (bigEndian ? " big-endian" : " little-endian"));
            std::vector<RawTrace> traces;
            ASSERT_EQ(decodeSEGY(twoTraceSegy(c, bigEndian), traces), SeismicResult::Ok);
            ASSERT_EQ(traces.size(), 2u);
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(traces[i].sourceX, 10.0 * double(i + 1));
                EXPECT_EQ(traces[i].samples, (std::vector<double>{c.value0, c.value1}));
            }
            EXPECT_EQ(traces[0].sampleInterval, 0.001);
        }
    }
}

// Seismic Unix: su_24x1000.su is a little-endian segyio SEG-Y of 24
// traces x 1000 samples (sample k of trace i = k / 2 + i, dt 500 us, scalar
// -100, source X 500, group X 100 i) without its 3600 header bytes.
struct SuCase {
    const char* name;
    std::function<void(Bytes&)> patch;
    int code;
    size_t traces;
    double interval;
    const char* message; // part of the reader's one message; empty: none
    double delay = 0.0;  // s, of every trace
};

constexpr size_t SuTrace = 240 + 4 * 1000;

const SuCase suCases[] = {
    {"AsWritten", [](Bytes&) {}, SeismicResult::Ok, 24, 0.0005, ""},
    {"TrailingPartialTraceLeftOut", [](Bytes& b) { b.resize(b.size() + 100, 0xAB); },
     SeismicResult::Ok, 24, 0.0005, "the file ends inside trace 25 (100 of its 4240 bytes)"},
    {"CutInsideLastTrace", [](Bytes& b) { b.resize(b.size() - 1000); }, SeismicResult::Ok, 23,
     0.0005, "the file ends inside trace 24 (3240 of its 4240 bytes), which is left out"},
    // 1000 samples read big-endian are 59395: no whole trace in that order.
    {"OneTrace", [](Bytes& b) { b.resize(SuTrace); }, SeismicResult::Ok, 1, 0.0005, ""},
    {"ZeroIntervalIsNoValue", [](Bytes& b) { putLittle(b, 116, 2, 0); }, SeismicResult::Ok, 24,
     DBL_MAX, ""},
    {"ZeroSamples", [](Bytes& b) { putLittle(b, 114, 2, 0); }, SeismicResult::CannotRead, 0, 0.0,
     "the byte order cannot be told"},
    // The first header alone says big-endian; the second disagrees.
    {"OnlyFirstHeaderBigEndian", [](Bytes& b) { putBig(b, 114, 2, 1000); },
     SeismicResult::CannotRead, 0, 0.0, "the byte order cannot be told"},
    {"LastHeaderDisagrees", [](Bytes& b) { putLittle(b, 23 * SuTrace + 114, 2, 999); },
     SeismicResult::CannotRead, 0, 0.0, "the byte order cannot be told"},
    {"ShorterThanOneHeader", [](Bytes& b) { b.resize(200); }, SeismicResult::CannotRead, 0, 0.0,
     "the byte order cannot be told"},
    {"EmptyFile", [](Bytes& b) { b.clear(); }, SeismicResult::CannotRead, 0, 0.0,
     "the byte order cannot be told"},
    // Bytes 215-216 scale times in SEG-Y; Seismic Unix leaves them unassigned.
    {"DelayNotScaledByBytes215",
     [](Bytes& b) {
         for (size_t i = 0; i < 24; ++i) {
             putLittle(b, i * SuTrace + 108, 2, 0xFF9C); // delrt -100 ms
             putLittle(b, i * SuTrace + 214, 2, 10);
         }
     },
     SeismicResult::Ok, 24, 0.0005, "", -0.1},
};

void PrintTo(const SuCase& c, std::ostream* os)
{
    *os << c.name;
}

class SeismicUnix : public testing::TestWithParam<SuCase>
{
};

TEST_P(SeismicUnix, ReadsWholeTraces)
{
    const SuCase& c = GetParam();
    Bytes bytes = fixtureBytes("su_24x1000.su");
    c.patch(bytes);
    std::vector<RawTrace> traces;
    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    const int code = decodeSU(bytes, traces, &messages);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, c.code);
    expectOneMessage(messages, c.message);
    ASSERT_EQ(traces.size(), c.traces);
    if (c.traces > 3) {
        EXPECT_EQ(traces[3].samples.at(7), 6.5);
    }
    for (size_t i = 0; i < traces.size(); ++i) {
        SCOPED_TRACE("trace " + std::to_string(i));
        ASSERT_EQ(traces[i].samples.size(), 1000u);
        EXPECT_EQ(traces[i].samples.back(), 499.5 + double(i));
        EXPECT_DOUBLE_EQ(traces[i].sourceX, 5.0);
        EXPECT_DOUBLE_EQ(traces[i].receiverX, double(i));
        EXPECT_DOUBLE_EQ(traces[i].sampleInterval, c.interval);
        EXPECT_EQ(traces[i].delay, c.delay);
    }
}

INSTANTIATE_TEST_SUITE_P(Structure, SeismicUnix, testing::ValuesIn(suCases), ByName());

// Seismic Unix files segyio wrote in either byte order (make_segy_fixtures.py).
// A count that is a multiple of 256 reads as 4 or 8 samples in the other
// order, and with 16 traces those wrong traces fill the file exactly; the
// headers decide. A count of 1028 (bytes 04 04) is the same in both orders,
// as is a single trace's layout: the samples decide. Read in the wrong order,
// the sine's 1000 would be about 1e-28 or 1e+30, and its 125 us 32 ms.
double halfSteps(size_t trace, size_t k)
{
    return double(k) * 0.5 + double(trace); // dt 500 us, group X 100 i
}

double sine(size_t trace, size_t k)
{
    const double pi = std::acos(-1.0);
    return 1000.0 * std::sin(2.0 * pi * double(k) / 37.0 + 0.5 * double(trace));
}

struct SuOrderCase {
    const char* file;
    size_t traces;
    size_t samples;
    double interval;
    double (*sample)(size_t trace, size_t k);
    double tolerance; // the sine was rounded to float32 by numpy
};

const SuOrderCase suOrderCases[] = {
    {"su_16x1024_big.su", 16, 1024, 0.0005, halfSteps, 0.0},
    {"su_16x2048_little.su", 16, 2048, 0.0005, halfSteps, 0.0},
    {"su_3x1024_little.su", 3, 1024, 0.0005, halfSteps, 0.0},
    {"su_3x2048_big.su", 3, 2048, 0.0005, halfSteps, 0.0},
    {"su_3x1028_sine_big.su", 3, 1028, 0.000125, sine, 1e-3},
    {"su_3x1028_sine_little.su", 3, 1028, 0.000125, sine, 1e-3},
    {"su_1x1028_sine_big.su", 1, 1028, 0.000125, sine, 1e-3},
    {"su_1x1028_sine_little.su", 1, 1028, 0.000125, sine, 1e-3},
};

TEST(SeismicUnixByteOrder, EitherOrderReadsItsTracesAndSamples)
{
    for (const SuOrderCase& c : suOrderCases) {
        SCOPED_TRACE(c.file);
        std::vector<RawTrace> traces;
        std::vector<std::string> messages;
        ASSERT_EQ(readSU(testenv::fixture(std::string("seismic/") + c.file), traces, &messages),
                  SeismicResult::Ok);
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(traces.size(), c.traces);
        for (size_t i = 0; i < c.traces; ++i) {
            SCOPED_TRACE("trace " + std::to_string(i));
            ASSERT_EQ(traces[i].samples.size(), c.samples);
            for (size_t k = 0; k < c.samples; ++k)
                ASSERT_NEAR(traces[i].samples[k], c.sample(i, k), c.tolerance) << "sample " << k;
            EXPECT_EQ(traces[i].receiverX, 100.0 * double(i));
            EXPECT_EQ(traces[i].sampleInterval, c.interval);
        }
    }
}

// The sine files with their samples or headers changed: when both orders fit,
// the samples decide, else the header fields that read plausibly in one order
// only; when they disagree or neither tells, the file is refused.
void setEverySample(Bytes& b, const std::array<unsigned char, 4>& word)
{
    constexpr size_t stride = 240 + 4 * 1028;
    for (size_t t = 0; t + stride <= b.size(); t += stride)
        for (size_t k = 0; k < 1028; ++k)
            std::copy(word.begin(), word.end(), b.begin() + long(t + 240 + 4 * k));
}

void zeroSamples(Bytes& b)
{
    setEverySample(b, {0, 0, 0, 0});
}

struct SuAmbiguousCase {
    const char* name;
    const char* fixture;
    std::function<void(Bytes&)> patch;
    const char* message; // part of the one message; empty: read, with no message
    double interval;     // s, when read
};

const SuAmbiguousCase suAmbiguousCases[] = {
    {"AllZeroSamples", "su_3x1028_sine_big.su", zeroSamples,
     "the byte order cannot be told: the trace headers fit both orders; every sample is zero; no "
     "header field tells them apart",
     0.0},
    {"AllZeroOneTrace", "su_1x1028_sine_little.su", zeroSamples, "the byte order cannot be told",
     0.0},
    // 42 11 11 42 reads alike both ways: the samples cannot tell.
    {"SamplesAlikeInBothOrders", "su_3x1028_sine_little.su",
     [](Bytes& b) {
         setEverySample(b, {0x42, 0x11, 0x11, 0x42});
     },
     "the byte order cannot be told: the trace headers fit both orders; the samples do not "
     "tell them apart",
     0.0},
    // 1000 us is 59395 us (no valid interval) big-endian.
    {"AllZeroSamplesIntervalDecides", "su_3x1028_sine_little.su",
     [](Bytes& b) {
         zeroSamples(b);
         putLittle(b, 116, 2, 1000);
     },
     "", 0.001},
    // scalel -100 is -25345 little-endian, no standard scalar.
    {"AllZeroSamplesScalarDecides", "su_3x1028_sine_big.su",
     [](Bytes& b) {
         zeroSamples(b);
         putBig(b, 68, 2, 0xFF9C);
     },
     "", 0.000125},
    {"SamplesAndIntervalDisagree", "su_3x1028_sine_big.su",
     [](Bytes& b) { putLittle(b, 116, 2, 1000); },
     "the byte order cannot be told: the samples read as big-endian, the header fields (dt) as "
     "little-endian",
     0.0},
    // Header fields that disagree among themselves (dt little-endian, trid 1
    // big-endian) tell nothing: the samples decide, and dt is no interval.
    {"SamplesDecideOverSplitHeaders", "su_3x1028_sine_big.su",
     [](Bytes& b) {
         putLittle(b, 116, 2, 1000);
         putBig(b, 28, 2, 1);
     },
     "", DBL_MAX},
};

void PrintTo(const SuAmbiguousCase& c, std::ostream* os)
{
    *os << c.name;
}

class SeismicUnixAmbiguousCount : public testing::TestWithParam<SuAmbiguousCase>
{
};

TEST_P(SeismicUnixAmbiguousCount, ReadByTheEvidenceOrRefused)
{
    const SuAmbiguousCase& c = GetParam();
    Bytes bytes = fixtureBytes(c.fixture);
    c.patch(bytes);
    std::vector<RawTrace> traces;
    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    const int code = decodeSU(bytes, traces, &messages);
    testing::internal::GetCapturedStderr();
    expectOneMessage(messages, c.message);
    if (*c.message) {
        EXPECT_EQ(code, SeismicResult::CannotRead);
        EXPECT_TRUE(traces.empty());
        return;
    }
    ASSERT_EQ(code, SeismicResult::Ok);
    ASSERT_EQ(traces.size(), bytes.size() / (240 + 4 * 1028));
    for (size_t i = 0; i < traces.size(); ++i) {
        SCOPED_TRACE("trace " + std::to_string(i));
        ASSERT_EQ(traces[i].samples.size(), 1028u);
        EXPECT_EQ(traces[i].receiverX, 100.0 * double(i));
        EXPECT_EQ(traces[i].sampleInterval, c.interval);
    }
}

INSTANTIATE_TEST_SUITE_P(Evidence, SeismicUnixAmbiguousCount, testing::ValuesIn(suAmbiguousCases),
                         ByName());

// Real files of other tools against what segyio sees in them.
struct RealFileCase {
    const char* file;
    int code;
};

const RealFileCase realFileCases[] = {
    {"segyio_small.sgy", SeismicResult::Ok},      // trace headers say 0 samples
    {"segyio_Format1msb.sgy", SeismicResult::Ok}, // every trace header says 462 samples
    {"segyio_Format5lsb.sgy", SeismicResult::Ok}, {"segyio_small-lsb.su", SeismicResult::Ok},
    {"segyio_small.su", SeismicResult::Ok}, // big-endian Seismic Unix
};

double scaled(const QJsonObject& header, const char* key)
{
    const double value = header[key].toDouble();
    const int scalar = header["scalco"].toInt();
    return scalar > 0 ? value * scalar : scalar < 0 ? value / -scalar : value;
}

void expectTraceMatches(const RawTrace& trace, const QJsonObject& expected,
                        const QJsonObject& header, double delay)
{
    ASSERT_EQ(trace.samples.size(), size_t(expected["n_samples"].toInt()));
    expectSampleSummary(trace.samples, expected);
    EXPECT_DOUBLE_EQ(trace.sourceX, scaled(header, "sx"));
    EXPECT_DOUBLE_EQ(trace.receiverX, scaled(header, "gx"));
    EXPECT_DOUBLE_EQ(trace.delay, delay);
}

void PrintTo(const RealFileCase& c, std::ostream* os)
{
    *os << c.file;
}

class RealFile : public testing::TestWithParam<RealFileCase>
{
};

TEST_P(RealFile, MatchesIndependentReader)
{
    SKIP_WITHOUT_SHARED_DATA();
    const RealFileCase& c = GetParam();
    const std::string file = c.file;
    const QJsonObject json = expectedJson(file);
    ASSERT_FALSE(json.isEmpty()) << "missing " << file << ".expected.json";
    const bool su = file.substr(file.size() - 3) == ".su";
    std::vector<RawTrace> traces;
    const std::string path = testenv::sharedData("seismic/" + file);
    ASSERT_EQ(su ? readSU(path, traces) : readSEGY(path, traces), c.code);
    if (c.code != SeismicResult::Ok) {
        EXPECT_TRUE(traces.empty());
        return;
    }

    ASSERT_EQ(traces.size(), size_t(json["n_traces"].toInt()));
    const double interval =
        json["sample_interval_s"].isNull() ? DBL_MAX : json["sample_interval_s"].toDouble();
    for (const RawTrace& t : traces) {
        ASSERT_EQ(t.samples.size(), size_t(json["samples_per_trace"].toInt()));
        ASSERT_DOUBLE_EQ(t.sampleInterval, interval);
    }
    const QJsonObject headers = json[su ? "su" : "segy"].toObject()["trace_headers"].toObject();
    for (const QJsonValue& value : json["traces"].toArray()) {
        const QJsonObject expected = value.toObject();
        const int index = expected["index"].toInt();
        SCOPED_TRACE("trace " + std::to_string(index));
        expectTraceMatches(traces.at(size_t(index)), expected,
                           headers[QString::number(index)].toObject(), json["delay_s"].toDouble());
    }
}

INSTANTIATE_TEST_SUITE_P(SharedData, RealFile, testing::ValuesIn(realFileCases),
                         [](const testing::TestParamInfo<RealFileCase>& p) {
                             std::string name = p.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum((unsigned char)ch))
                                     ch = '_';
                             return name;
                         });

// Format1msb.sgy says 75 samples in its binary header and 462 in every trace
// header. Cut or changed, it is still read on the binary header's stride:
// each trace as the whole file's trace of the same index.
struct RealFileCutCase {
    const char* name;
    std::function<void(Bytes&)> patch;
    size_t traces;
    std::vector<std::string> messages;
};

const RealFileCutCase realFileCutCases[] = {
    {"CutByOneByte",
     [](Bytes& b) { b.pop_back(); },
     413,
     {"the file ends inside trace 414 (539 of its 540 bytes), which is left out; 413 traces read",
      "413 traces of 413 records (field record numbers or source positions) loaded as one shot"}},
    // 58 traces of 540 bytes are 15 of the stale count's 2088.
    {"First58Traces",
     [](Bytes& b) { b.resize(3600 + 58 * 540); },
     58,
     {"58 traces of 58 records (field record numbers or source positions) loaded as one shot"}},
    // A stale 210 gives a stride of two traces, from header to header.
    {"StaleCountOfTwiceTheStrideCutByOneByte",
     [](Bytes& b) {
         for (size_t offset = 3600; offset + 540 <= b.size(); offset += 540)
             putBig(b, offset + 114, 2, 210);
         b.pop_back();
     },
     413,
     {"the file ends inside trace 414 (539 of its 540 bytes), which is left out; 413 traces read",
      "413 traces of 413 records (field record numbers or source positions) loaded as one shot"}},
};

void PrintTo(const RealFileCutCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealFileCut : public testing::TestWithParam<RealFileCutCase>
{
};

TEST_P(RealFileCut, StaleTraceHeadersReadOnTheBinaryStride)
{
    SKIP_WITHOUT_SHARED_DATA();
    const RealFileCutCase& c = GetParam();
    Bytes bytes = testenv::readBytes(testenv::sharedData("seismic/segyio_Format1msb.sgy"));
    std::vector<RawTrace> whole, changed;
    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    const int wholeCode = decodeSEGY(bytes, whole);
    c.patch(bytes);
    const int changedCode = decodeSEGY(bytes, changed, &messages);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(wholeCode, SeismicResult::Ok);
    ASSERT_EQ(changedCode, SeismicResult::Ok);
    ASSERT_EQ(whole.size(), 414u);
    ASSERT_EQ(changed.size(), c.traces);
    for (size_t i = 0; i < changed.size(); ++i) {
        SCOPED_TRACE("trace " + std::to_string(i));
        EXPECT_EQ(changed[i].samples, whole[i].samples);
        EXPECT_EQ(changed[i].receiverX, whole[i].receiverX);
    }
    EXPECT_EQ(messages, c.messages);
}

INSTANTIATE_TEST_SUITE_P(SharedData, RealFileCut, testing::ValuesIn(realFileCutCases), ByName());

// The document's loader reaches these readers by suffix and makes kind-3 traces.
TEST(LoadSeismicFile, SegyAndSuSuffixesMakeOrdinaryTraces)
{
    const std::string dir = testenv::freshDir("segy-load");
    const struct {
        const char* fixture;
        const char* name;
        size_t traces;
        double secondReceiverX;
    } cases[] = {
        {"segy_f5_little.sgy", "shot.sgy", 4, 20.0},
        {"segy_f1_big.sgy", "shot.SEGY", 4, 20.0},
        {"su_24x1000.su", "shot.su", 24, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        testenv::writeBytes(path, fixtureBytes(c.fixture));
        TomoDocument doc;
        ASSERT_EQ(doc.loadSeismicFile(path), SeismicResult::Ok);
        ASSERT_EQ(doc.traceSets.size(), 1u);
        const TraceSet& set = doc.traceSets[0];
        EXPECT_EQ(set.fileName, path);
        ASSERT_EQ(set.traces.size(), c.traces);
        for (const Trace& t : set.traces)
            EXPECT_EQ(t.kind, Trace::Ordinary);
        EXPECT_DOUBLE_EQ(set.traces[1].receiverX, c.secondReceiverX);
    }
}

// What a reader says of a file reaches the log as an error line that names
// the file, whether the file loads or not.
TEST(LoadSeismicFile, ReaderMessagesAreLoggedAsErrors)
{
    const std::string dir = testenv::freshDir("segy-log");
    const struct {
        const char* fixture;
        const char* name;
        std::function<void(Bytes&)> patch;
        int code;
        size_t traces;
        const char* logged;
    } cases[] = {
        {"seismic/segy_f5_little.sgy", "cut.sgy", [](Bytes& b) { b.resize(b.size() - 10); },
         SeismicResult::Ok, 3,
         "the file ends inside trace 4 (630 of its 640 bytes), which is left out; 3 traces read"},
        {"seismic/su_24x1000.su", "cut.su", [](Bytes& b) { b.resize(b.size() - 1000); },
         SeismicResult::Ok, 23, "the file ends inside trace 24"},
        {"seismic/formats.sg2", "cut.sg2", [](Bytes& b) { b.resize(b.size() - 2); },
         SeismicResult::Ok, 6, "trace 6 is cut short: 1 of its 2 samples read"},
        {"seismic/segy_3_ensembles.sgy", "records.sgy", [](Bytes&) {}, SeismicResult::Ok, 12,
         "12 traces of 3 records"},
        // The first trace moved to another source: a converted file of two shots.
        {"seismic/formats.sg2", "two-shots.sg2",
         [](Bytes& b) {
             const std::string from = "SOURCE_LOCATION 10 2.5", to = "SOURCE_LOCATION 12 2.5";
             const auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
             ASSERT_NE(at, b.end());
             std::copy(to.begin(), to.end(), at);
         },
         SeismicResult::Ok, 6, "6 traces of 2 source positions loaded as one shot"},
        {"seismic/su_24x1000.su", "short.su", [](Bytes& b) { b.resize(200); },
         SeismicResult::CannotRead, 0, "the byte order cannot be told"},
        {"seismic/su_3x1028_sine_big.su", "zeros.su", zeroSamples, SeismicResult::CannotRead, 0,
         "the byte order cannot be told: the trace headers fit both orders; every sample is zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        const std::string logPath = path + ".log";
        Bytes bytes = testenv::readBytes(testenv::fixture(c.fixture));
        c.patch(bytes);
        testenv::writeBytes(path, bytes);
        {
            Logger logger(logPath);
            TomoDocument doc(&logger);
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            EXPECT_EQ(doc.loadSeismicFile(path), c.code);
            testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(doc.traceSets.empty() ? 0u : doc.traceSets[0].traces.size(), c.traces);
        }
        const std::string log = testenv::readText(logPath);
        EXPECT_NE(log.find("] ERROR : " + path + ": " + c.logged), std::string::npos) << log;
    }
}

TEST(OpenFile, MissingFileGivesCannotRead)
{
    std::vector<RawTrace> traces;
    const std::string missing = testenv::freshDir("segy-missing") + "/none";
    EXPECT_EQ(readSEGY(missing + ".sgy", traces), SeismicResult::CannotRead);
    EXPECT_EQ(readSU(missing + ".su", traces), SeismicResult::CannotRead);
    EXPECT_TRUE(traces.empty());
}

// Only a regular file is read: the readers say what else the name is, and
// never wait on a FIFO for a writer (a hang fails by the test's time limit).
TEST(OpenFile, FoldersFifosAndDevicesAreRefusedBeforeAnyRead)
{
    const std::string dir = testenv::freshDir("segy-not-files");
    const struct {
        const char* kind;
        std::function<void(const std::string& path)> make;
        const char* message;
    } kinds[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "it is a folder, not a file to read"},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "it is a FIFO (named pipe), not a file to read"},
        {"device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "it is a device, not a file to read"},
    };
    const struct {
        const char* suffix;
        SeismicReader read;
    } readers[] = {{"sg2", readSEG2}, {"sgy", readSEGY}, {"su", readSU}};
    for (const auto& k : kinds) {
        for (const auto& r : readers) {
            const std::string path = dir + "/" + k.kind + "." + r.suffix;
            SCOPED_TRACE(path);
            k.make(path);
            std::vector<RawTrace> traces;
            std::vector<std::string> messages;
            testing::internal::CaptureStderr();
            testing::internal::CaptureStdout();
            EXPECT_EQ(r.read(path, traces, &messages), SeismicResult::CannotRead);
            testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            EXPECT_TRUE(traces.empty());
            expectOneMessage(messages, k.message);
        }
    }
}

// Reads path, which its head refuses: nothing appended, the one message, and
// the file neither read whole nor held in memory.
void expectRefusedFromHead(const std::string& path, SeismicReader read, const std::string& message)
{
    std::vector<RawTrace> traces;
    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const testenv::PeakRise rise;
    const int code = read(path, traces, &messages);
    const double risen = rise.mib();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, SeismicResult::CannotRead);
    EXPECT_TRUE(traces.empty());
    expectOneMessage(messages, message);
    ASSERT_TRUE(rise.ok()) << "the peak resident memory cannot be reset here";
    EXPECT_LT(risen, testenv::HeadReadMiB);
}

// A huge file of another kind is refused from its head: neither read whole
// nor held in memory.
TEST(OpenFile, HugeFilesOfZerosAreRefusedFromTheirHead)
{
    const std::string dir = testenv::freshDir("huge");
    const struct {
        const char* suffix;
        SeismicReader read;
        const char* message;
    } readers[] = {
        {"sg2", readSEG2, "not a SEG2 file: it does not begin with the SEG2 identifier"},
        {"sgy", readSEGY, "sample format 0 is not read"},
        {"su", readSU,
         "the byte order cannot be told: in neither order do the trace headers give one sample "
         "count for traces that fit the file"},
    };
    for (const auto& r : readers) {
        const std::string path = dir + "/zeros." + r.suffix;
        SCOPED_TRACE(path);
        testenv::sparseZeros(path, testenv::HugeFileBytes);
        expectRefusedFromHead(path, r.read, r.message);
        std::filesystem::remove(path);
    }
}

// The memory the readers weigh a file against, for as long as it lives.
class MemoryMeasure
{
public:
    explicit MemoryMeasure(double bytes)
    {
        setFreeMemoryMeasure([bytes] { return bytes; });
    }
    ~MemoryMeasure() { setFreeMemoryMeasure({}); }
    MemoryMeasure(const MemoryMeasure&) = delete;
    MemoryMeasure& operator=(const MemoryMeasure&) = delete;
};

// A huge file with a real first trace and zeros after it: what its head
// says it decodes to is weighed before it is read. The memory is twice the
// file, less than its traces would take as doubles.
TEST(OpenFile, HugeFilesWithARealFirstTraceAreRefusedFromTheirHead)
{
    const std::string dir = testenv::freshDir("huge-real");
    const MemoryMeasure measure(2.0 * double(testenv::HugeFileBytes));
    const Bytes segy = fixtureBytes("segy_f5_big.sgy");
    const Bytes su = fixtureBytes("su_24x1000.su");
    const Bytes segyHead(segy.begin(), segy.begin() + traceAt(1));
    const Bytes suTrace(su.begin(), su.begin() + 4240);
    const off_t lastSuTrace = testenv::HugeFileBytes / 4240 - 1;
    const struct {
        const char* name;
        std::vector<testenv::FilePiece> pieces;
        SeismicReader read;
        const char* message;
    } cases[] = {
        {"first.sgy",
         {{0, segyHead}},
         readSEGY,
         "it would take 708.8 MB once decoded (419424 traces of 100 samples), more than the "
         "536.9 MB of memory the program may still take"},
        // A Seismic Unix file's order is told from the first, second and last
        // trace headers.
        {"first.su",
         {{0, suTrace}},
         readSU,
         "the byte order cannot be told: in neither order do the trace headers give one sample "
         "count for traces that fit the file"},
        {"first_second_last.su",
         {{0, suTrace}, {4240, suTrace}, {lastSuTrace * 4240, suTrace}},
         readSU,
         "it would take 790.7 MB once decoded (63310 traces of 1000 samples), more than the "
         "536.9 MB of memory the program may still take"},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        SCOPED_TRACE(path);
        testenv::sparseFile(path, testenv::HugeFileBytes, c.pieces);
        expectRefusedFromHead(path, c.read, c.message);
        std::filesystem::remove(path);
    }
}

// What a file decodes to, 8 bytes a sample and about 250 a trace besides
// the file itself, is weighed before a sample is decoded: with the memory at
// twice the file's size each reader refuses it with both figures, at five
// times it reads it. A SEG2 file larger than the memory is refused by its
// size, before it is read.
struct MemoryCase {
    const char* name;
    const char* path; // in the shared data, or "fixture:" and a fixture
    SeismicReader read;
    double times;        // the memory, in sizes of the file
    size_t traces;       // read; 0 when refused
    const char* message; // the reader's one message; empty: none
};

const MemoryCase memoryCases[] = {
    {"Seg2TwiceItsSize", "refrapy_ex01_2001.dat", readSEG2, 2.0, 0,
     "it would take 4.6 MB once decoded (24 traces of 16000 samples), more than the 3.1 MB of "
     "memory the program may still take"},
    {"Seg2FiveTimesItsSize", "refrapy_ex01_2001.dat", readSEG2, 5.0, 24, ""},
    {"Seg2HalfItsSize", "refrapy_ex01_2001.dat", readSEG2, 0.5, 0,
     "it is 1.6 MB (1552448 bytes), more than the 0.8 MB (776224 bytes) of memory the program "
     "may still take"},
    {"SegyTwiceItsSize", "segyio_Format1msb.sgy", readSEGY, 2.0, 0,
     "it would take 0.6 MB once decoded (414 traces of 75 samples), more than the 0.5 MB of "
     "memory the program may still take"},
    {"SegyFiveTimesItsSize", "segyio_Format1msb.sgy", readSEGY, 5.0, 414,
     "414 traces of 414 records (field record numbers or source positions) loaded as one shot"},
    {"SuTwiceItsSize", "fixture:su_24x1000.su", readSU, 2.0, 0,
     "it would take 0.3 MB once decoded (24 traces of 1000 samples), more than the 0.2 MB of "
     "memory the program may still take"},
    {"SuFiveTimesItsSize", "fixture:su_24x1000.su", readSU, 5.0, 24, ""},
};

void PrintTo(const MemoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class SeismicFreeMemory : public testing::TestWithParam<MemoryCase>
{
};

TEST_P(SeismicFreeMemory, AFileLargerThanItIsRefused)
{
    SKIP_WITHOUT_SHARED_DATA();
    const MemoryCase& c = GetParam();
    const std::string given = c.path;
    const std::string fixture = "fixture:";
    const std::string path = given.rfind(fixture, 0) == 0
                                 ? testenv::fixture("seismic/" + given.substr(fixture.size()))
                                 : testenv::sharedData("seismic/" + given);
    const MemoryMeasure measure(c.times * double(std::filesystem::file_size(path)));
    std::vector<RawTrace> traces;
    std::vector<std::string> messages;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = c.read(path, traces, &messages);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.traces ? SeismicResult::Ok : SeismicResult::CannotRead);
    EXPECT_EQ(traces.size(), c.traces);
    EXPECT_EQ(messages,
              *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Readers, SeismicFreeMemory, testing::ValuesIn(memoryCases), ByName());

// Under an address-space limit, what the process may still take is the
// limit less what it has mapped already, not the limit whole.
TEST(AvailableMemory, AnAddressSpaceLimitLeavesWhatIsNotMapped)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    const double mapped = double(testenv::statusKiB("VmSize:")) * 1024.0;
    ASSERT_GT(mapped, 0.0);
    const double room = 100.0 * 1024 * 1024;
    rlimit limited = before;
    limited.rlim_cur = rlim_t(mapped + room);
    ASSERT_TRUE(before.rlim_max == RLIM_INFINITY || limited.rlim_cur <= before.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    const double available = availableMemory();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_LE(available, room);
    // What this call maps while it reads /proc is far less than half the room.
    EXPECT_GT(available, room / 2);
}

} // namespace
