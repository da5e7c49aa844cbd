#include "segyreader.h"

#include "freememory.h"
#include "inputfile.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>

namespace
{

constexpr size_t TextualHeaderSize = 3200;
constexpr size_t FileHeadersSize = 3600; // textual + binary header
constexpr size_t TraceHeaderSize = 240;

// Binary header fields, from the start of the file.
constexpr size_t BinTraceCount = 3212;
constexpr size_t BinInterval = 3216;
constexpr size_t BinSamples = 3220;
constexpr size_t BinFormat = 3224;
constexpr size_t BinByteOrder = 3296;
constexpr size_t BinExtendedHeaders = 3504;

// Trace header fields, from the start of the trace.
constexpr size_t TrFieldRecord = 8;
constexpr size_t TrIdentification = 28;
constexpr size_t TrReceiverElevation = 40;
constexpr size_t TrSourceElevation = 44;
constexpr size_t TrSourceDepth = 48;
constexpr size_t TrElevationScalar = 68;
constexpr size_t TrScalar = 70;
constexpr size_t TrSourceX = 72;
constexpr size_t TrSourceY = 76;
constexpr size_t TrGroupX = 80;
constexpr size_t TrGroupY = 84;
constexpr size_t TrCoordinateUnits = 88;
constexpr size_t TrDelay = 108; // ms, signed: the first sample's time after the shot
constexpr size_t TrSamples = 114;
constexpr size_t TrInterval = 116;
constexpr size_t TrDay = 158;
constexpr size_t TrHour = 160;
constexpr size_t TrMinute = 162;
constexpr size_t TrSecond = 164;
constexpr size_t TrTimeScalar = 214; // SEG-Y only: Seismic Unix leaves it unassigned

constexpr int SuFormat = 5; // Seismic Unix samples are IEEE floats

// Where the traces of one file are and how to decode them. Established per
// file from its headers; nothing carries over to the next file.
struct TraceLayout {
    bool bigEndian = false;
    int format = 5; // SEG-Y data sample format code
    unsigned samplesPerTrace = 0;
    double sampleInterval = DBL_MAX;  // s
    bool timeScalar = true;           // the delay is scaled by bytes 215-216
    std::vector<size_t> traceOffsets; // file offset of each 240-byte trace header
};

// The bytes the layout is read from: the whole file in memory, or, before it
// is read, the open file, of which only the few header fields asked for are
// read. A field that cannot be read from the file reads as zeros, which no
// layout accepts.
class FileView
{
public:
    explicit FileView(const std::vector<unsigned char>& bytes)
        : memory(bytes.data()), length(bytes.size())
    {
    }
    explicit FileView(const InputFile& file) : file(&file), length(file.size()) {}

    size_t size() const { return size_t(length); }

    // width bytes (at most 8) at offset, which the caller has checked.
    void copy(size_t offset, unsigned width, unsigned char* out) const
    {
        if (memory) {
            std::memcpy(out, memory + offset, width);
            return;
        }
        std::vector<unsigned char> read;
        std::fill(out, out + width, 0);
        if (file->readAt(offset, width, read, nullptr))
            std::copy(read.begin(), read.end(), out);
    }

private:
    const unsigned char* memory = nullptr;
    const InputFile* file = nullptr;
    uint64_t length = 0;
};

// Loads from a file in the file's byte order. Every caller checks has() for
// the whole range before it loads.
class Bytes
{
public:
    Bytes(const FileView& view, bool bigEndian) : view(view), bigEndian(bigEndian) {}

    bool has(size_t offset, size_t width) const
    {
        return offset <= view.size() && width <= view.size() - offset;
    }

    uint64_t unsignedAt(size_t offset, unsigned width) const
    {
        unsigned char data[8];
        view.copy(offset, width, data);
        uint64_t value = 0;
        for (unsigned k = 0; k < width; ++k)
            value = (value << 8) | data[bigEndian ? k : width - 1 - k];
        return value;
    }

    uint16_t u16(size_t offset) const { return uint16_t(unsignedAt(offset, 2)); }
    int16_t i16(size_t offset) const { return int16_t(unsignedAt(offset, 2)); }
    int32_t i32(size_t offset) const { return int32_t(unsignedAt(offset, 4)); }

private:
    const FileView& view;
    bool bigEndian;
};

// Bytes per sample of the formats we decode; 0 for the others (4, the
// fixed-point-with-gain format, and codes no revision defines).
unsigned sampleWidth(int format)
{
    switch (format) {
    case 8:
    case 16:
        return 1;
    case 3:
    case 11:
        return 2;
    case 7:
    case 15:
        return 3;
    case 1:
    case 2:
    case 5:
    case 10:
        return 4;
    case 6:
    case 9:
    case 12:
        return 8;
    default:
        return 0;
    }
}

// IBM System/360 single precision: sign, excess-64 base-16 exponent, 24-bit fraction.
double ibmToDouble(uint32_t word)
{
    const int exponent = int((word >> 24) & 0x7F);
    const double magnitude = std::ldexp(double(word & 0xFFFFFF), 4 * (exponent - 64) - 24);
    return (word & 0x80000000u) ? -magnitude : magnitude;
}

// A two's complement integer of the given width, without signed overflow.
double signedValue(uint64_t value, unsigned bits)
{
    const uint64_t sign = uint64_t(1) << (bits - 1);
    if (!(value & sign))
        return double(value);
    const uint64_t mask = sign | (sign - 1);
    return -double((~value & mask) + 1);
}

double decodeSample(const Bytes& in, size_t offset, int format)
{
    const uint64_t raw = in.unsignedAt(offset, sampleWidth(format));
    switch (format) {
    case 1:
        return ibmToDouble(uint32_t(raw));
    case 5: {
        const uint32_t bits = uint32_t(raw);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 6: {
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    case 2:
        return signedValue(raw, 32);
    case 3:
        return signedValue(raw, 16);
    case 7:
        return signedValue(raw, 24);
    case 8:
        return signedValue(raw, 8);
    case 9:
        return signedValue(raw, 64);
    default: // 10, 11, 12, 15, 16: unsigned integers
        return double(raw);
    }
}

// Scalar 0 means 1, a negative scalar divides; coordinates and times alike.
// Formed in double: in single precision a map coordinate loses its centimetres.
double scaled(int32_t value, int16_t scalar)
{
    if (scalar > 0)
        return double(value) * scalar;
    if (scalar < 0)
        return double(value) / std::abs(int(scalar));
    return value;
}

// The interval fields are signed 16-bit in the standard: 32768 us and above
// are negative values written by a careless tool, and 0 is no value.
std::optional<double> intervalSeconds(uint16_t microseconds)
{
    if (microseconds == 0 || microseconds >= 0x8000u)
        return std::nullopt;
    return microseconds / 1e6;
}

bool readsAsFormatCode(uint64_t value)
{
    return value >= 1 && value <= 16;
}

// The format code decides whenever one byte order reads it as 1 to 16: a
// valid code read in the wrong order is 256 or more. The revision-2 constant
// and the traces-per-ensemble comparison only matter when neither does, and
// such a file is refused for its format anyway. The bytes hold the file headers.
bool isBigEndianSEGY(const FileView& bytes)
{
    const Bytes big(bytes, true), little(bytes, false);
    const bool bigReads = readsAsFormatCode(big.u16(BinFormat));
    if (bigReads != readsAsFormatCode(little.u16(BinFormat)))
        return bigReads;

    const uint32_t constant = uint32_t(little.unsignedAt(BinByteOrder, 4));
    switch (constant) {
    case 0x01020304:
        std::cout << "same endianess" << std::endl;
        return false;
    case 0x04030201:
        std::cout << "inverted byte Order " << uint32_t(big.unsignedAt(BinByteOrder, 4))
                  << std::endl;
        return true;
    case 0x02010403:
        std::cout << "byte swabed" << std::endl;
        return true;
    case 0:
        return little.u16(BinTraceCount) > big.u16(BinTraceCount);
    default:
        return false;
    }
}

using Notes = std::vector<std::string>;

// Every whole trace from first on. A file cut inside a trace keeps the
// traces before the cut and says which one was left out.
void placeTraces(TraceLayout& layout, size_t first, size_t stride, size_t fileSize, Notes& notes)
{
    const size_t count = (fileSize - first) / stride;
    layout.traceOffsets.resize(count);
    for (size_t i = 0; i < count; ++i)
        layout.traceOffsets[i] = first + i * stride;
    if (const size_t rest = (fileSize - first) % stride; rest != 0)
        notes.push_back("the file ends inside trace " + std::to_string(count + 1) + " (" +
                        std::to_string(rest) + " of its " + std::to_string(stride) +
                        " bytes), which is left out; " + std::to_string(count) + " traces read");
}

size_t traceSize(unsigned samples, int format)
{
    return TraceHeaderSize + size_t(samples) * sampleWidth(format);
}

// The layout the file headers and the first trace header give, checked
// against the file's size, without the traces placed: enough to tell from
// the head of a file whether it is worth reading.
std::optional<TraceLayout> segyShape(const FileView& bytes, Notes& notes, size_t& first,
                                     size_t& stride)
{
    const auto refuse = [&notes](const std::string& why) -> std::optional<TraceLayout> {
        notes.push_back(why);
        return std::nullopt;
    };
    if (bytes.size() < FileHeadersSize)
        return refuse("shorter than the 3600 bytes of the file headers");
    TraceLayout layout;
    layout.bigEndian = isBigEndianSEGY(bytes);
    const Bytes in(bytes, layout.bigEndian);

    layout.format = in.i16(BinFormat);
    if (sampleWidth(layout.format) == 0)
        return refuse("sample format " + std::to_string(layout.format) + " is not read");

    // A negative count is revision 2's mark for a variable number of
    // extended headers, which only a stanza scan could resolve.
    const int extendedHeaders = in.i16(BinExtendedHeaders);
    if (extendedHeaders < 0)
        return refuse("a variable number of extended textual headers is not read");
    first = FileHeadersSize + TextualHeaderSize * size_t(extendedHeaders);
    if (!in.has(first, TraceHeaderSize))
        return refuse("no trace header after the file headers");
    const size_t dataBytes = bytes.size() - first;

    unsigned samples = in.u16(first + TrSamples);
    const unsigned binarySamples = in.u16(BinSamples);
    if (samples == 0) {
        samples = binarySamples;
    } else if (binarySamples != 0 && binarySamples != samples) {
        // Some writers leave a stale count in every trace header, others in
        // the binary header. Every trace header repeats the first one's
        // count, stale or not, so the right stride is the one that steps from
        // header to header; a wrong one lands in samples and reads noise.
        const size_t traceStride = traceSize(samples, layout.format);
        const size_t binaryStride = traceSize(binarySamples, layout.format);
        const auto headerAt = [&](size_t trace, size_t step) {
            const size_t field = first + trace * step + TrSamples;
            return in.has(field, 2) && in.u16(field) == samples;
        };
        // Confirmed: at least two whole traces, and the second and the last
        // whole one both start with a header.
        const auto confirmed = [&](size_t step) {
            const size_t whole = dataBytes / step;
            return whole >= 2 && headerAt(1, step) && headerAt(whole - 1, step);
        };
        const auto tiles = [&](size_t step) { return dataBytes % step == 0; };
        const bool traceConfirmed = confirmed(traceStride);
        const bool binaryConfirmed = confirmed(binaryStride);
        if (traceConfirmed != binaryConfirmed) {
            if (binaryConfirmed)
                samples = binarySamples;
        } else if (traceConfirmed &&
                   std::max(traceStride, binaryStride) % std::min(traceStride, binaryStride) == 0) {
            // The longer stride steps over headers that its traces would
            // read as samples.
            if (binaryStride < traceStride)
                samples = binarySamples;
        } else if (tiles(binaryStride) && !tiles(traceStride)) {
            samples = binarySamples;
        } else if (!tiles(traceStride) && !headerAt(1, traceStride)) {
            // A file cut short tiles with neither: take the count whose
            // stride lands on the second trace's header.
            if (!headerAt(1, binaryStride))
                return refuse("the sample count cannot be told: the binary header gives " +
                              std::to_string(binarySamples) + ", the first trace header " +
                              std::to_string(samples) +
                              ", and neither lays out the traces the file holds");
            samples = binarySamples;
        }
    }
    if (samples == 0)
        return refuse("no sample count in the headers");
    layout.samplesPerTrace = samples;

    // The count in the binary header is per ensemble, not per file: the
    // traces are whatever fits after the headers.
    stride = traceSize(samples, layout.format);
    if (dataBytes < stride)
        return refuse("no whole trace of " + std::to_string(samples) + " samples in the file");

    // A valid binary-header interval wins; else the first trace's.
    if (const auto interval = intervalSeconds(in.u16(BinInterval)))
        layout.sampleInterval = *interval;
    else if (const auto traceInterval = intervalSeconds(in.u16(first + TrInterval)))
        layout.sampleInterval = *traceInterval;
    return layout;
}

std::optional<TraceLayout> segyLayout(const FileView& bytes, Notes& notes)
{
    size_t first = 0, stride = 0;
    auto layout = segyShape(bytes, notes, first, stride);
    if (layout)
        placeTraces(*layout, first, stride, bytes.size(), notes);
    return layout;
}

// The head gives the stride, the file's size the count of whole traces.
std::optional<DecodedShape> segyHeadShape(const FileView& head, Notes& notes)
{
    size_t first = 0, stride = 0;
    const auto layout = segyShape(head, notes, first, stride);
    if (!layout)
        return std::nullopt;
    const uint64_t count = (head.size() - first) / stride;
    return DecodedShape{count, count * layout->samplesPerTrace, layout->samplesPerTrace};
}

// Seismic Unix: SEG-Y trace records without file headers, in the byte order
// of the machine that wrote them. An order fits when its sample count gives
// at least one whole trace and the headers of the first, second and last
// trace all give that count; `exact` also asks the traces to fill the file.
// Returns the number of traces of that shape, 0 when the order does not fit.
size_t suTracesFitting(const FileView& bytes, bool bigEndian, bool exact)
{
    const Bytes in(bytes, bigEndian);
    if (!in.has(0, TraceHeaderSize))
        return 0;
    const unsigned samples = in.u16(TrSamples);
    if (samples == 0)
        return 0;
    const size_t stride = traceSize(samples, SuFormat);
    const size_t count = bytes.size() / stride;
    if (count == 0 || (exact && bytes.size() % stride != 0))
        return 0;
    for (const size_t trace : {size_t(1), count - 1})
        if (trace < count && in.u16(trace * stride + TrSamples) != samples)
            return 0;
    return count;
}

const char* orderName(bool bigEndian)
{
    return bigEndian ? "big-endian" : "little-endian";
}

// Which order one kind of evidence finds right; none when it cannot tell.
using Vote = std::optional<bool>; // true: big-endian

// In the order that wrote them, nearly every non-zero sample of a record is a
// normal float of moderate size (1e-15 to 1e15). Read in the other order, the
// low bytes of the mantissa become the exponent: integers stored as floats
// turn subnormal, and about three in five other values leave the range.
bool ordinarySample(uint32_t bits)
{
    const int exponent = int((bits >> 23) & 0xFF);
    return exponent != 0 && std::abs(exponent - 127) <= 50;
}

struct SampleTally {
    size_t nonZero = 0;
    size_t ordinary = 0;
    bool likely() const { return ordinary >= nonZero - nonZero / 10; } // 90 % or more
    // Under two in three: margin over the three in five expected, for short records.
    bool unlikely() const { return 3 * ordinary < 2 * nonZero; }
};

SampleTally tallySamples(const FileView& bytes, bool bigEndian, size_t traces)
{
    const Bytes in(bytes, bigEndian);
    const unsigned samples = in.u16(TrSamples);
    const size_t stride = traceSize(samples, SuFormat);
    SampleTally tally;
    for (size_t t = 0; t < traces; ++t) {
        const size_t data = t * stride + TraceHeaderSize;
        for (size_t k = 0; k < samples; ++k) {
            const uint32_t bits = uint32_t(in.unsignedAt(data + 4 * k, 4));
            if ((bits & 0x7FFFFFFFu) == 0)
                continue;
            ++tally.nonZero;
            tally.ordinary += ordinarySample(bits);
        }
    }
    return tally;
}

Vote samplesVote(const SampleTally& little, const SampleTally& big)
{
    if (little.likely() && big.unlikely())
        return false;
    if (big.likely() && little.unlikely())
        return true;
    return std::nullopt;
}

bool standardScalar(int16_t v)
{
    switch (std::abs(int(v))) {
    case 0:
    case 1:
    case 10:
    case 100:
    case 1000:
    case 10000:
        return true;
    default:
        return false;
    }
}

template <int Low, int High> bool within(int16_t v)
{
    return v >= Low && v <= High;
}

// First-trace fields whose values Seismic Unix tools keep small or standard:
// a value with a non-zero low byte read in the wrong order is 256 times too
// large, or negative. A zero reads alike in both orders and tells nothing.
struct HeaderCheck {
    size_t offset;
    const char* name;
    bool (*plausible)(int16_t);
};

const HeaderCheck headerChecks[] = {
    {TrInterval, "dt", within<1, 32767>},
    {TrIdentification, "trid", within<-1, 255>},
    {TrElevationScalar, "scalel", standardScalar},
    {TrScalar, "scalco", standardScalar},
    {TrCoordinateUnits, "counit", within<0, 4>},
    {TrDay, "day", within<0, 366>},
    {TrHour, "hour", within<0, 23>},
    {TrMinute, "minute", within<0, 59>},
    {TrSecond, "sec", within<0, 59>},
};

// The fields that read plausibly in one order only, each a vote for it. The
// header decides when its votes all go one way.
Vote headerVote(const FileView& bytes, std::string& fields)
{
    const Bytes little(bytes, false), big(bytes, true);
    std::set<bool> votes;
    for (const HeaderCheck& check : headerChecks) {
        const bool l = check.plausible(little.i16(check.offset));
        const bool b = check.plausible(big.i16(check.offset));
        if (l == b)
            continue;
        votes.insert(b);
        fields += (fields.empty() ? "" : ", ") + std::string(check.name);
    }
    if (votes.size() != 1)
        return std::nullopt;
    return *votes.begin();
}

const char* const unfitting =
    "in neither order do the trace headers give one sample count for traces that fit the file";

struct OrderVerdict {
    Vote bigEndian;
    std::string why; // when it cannot be told
};

const std::string cannotTellOrder = "the byte order cannot be told: ";

// The traces of each order that fits, 0 for one that does not: the orders
// whose traces fill the file, or else those whose traces fit it at all.
// A 1024-sample file read in the wrong order still gives 4 samples per
// trace, which may tile the file too: the headers of later traces tell.
struct SuFit {
    size_t little = 0;
    size_t big = 0;
    bool any() const { return little != 0 || big != 0; }
};

SuFit suFit(const FileView& bytes)
{
    for (const bool exact : {true, false}) {
        const SuFit fit{suTracesFitting(bytes, false, exact), suTracesFitting(bytes, true, exact)};
        if (fit.any())
            return fit;
    }
    return {};
}

// When both orders fit (a sample count whose two bytes are equal, 514, 1028,
// ..., or a one-trace file), the samples decide, and else the other header
// fields; when they disagree or neither tells, the order cannot be told.
OrderVerdict suByteOrder(const FileView& bytes)
{
    const SuFit fit = suFit(bytes);
    if (!fit.any())
        return {std::nullopt, cannotTellOrder + unfitting};
    if (fit.little == 0 || fit.big == 0)
        return {fit.little == 0, {}};

    const SampleTally littleSamples = tallySamples(bytes, false, fit.little);
    const SampleTally bigSamples = tallySamples(bytes, true, fit.big);
    const Vote bySamples = samplesVote(littleSamples, bigSamples);
    std::string fields;
    const Vote byHeader = headerVote(bytes, fields);
    if (bySamples && byHeader && *bySamples != *byHeader)
        return {std::nullopt, cannotTellOrder + "the samples read as " + orderName(*bySamples) +
                                  ", the header fields (" + fields + ") as " +
                                  orderName(*byHeader)};
    if (bySamples)
        return {bySamples, {}};
    if (byHeader)
        return {byHeader, {}};
    const bool allZero = littleSamples.nonZero == 0 && bigSamples.nonZero == 0;
    return {std::nullopt,
            cannotTellOrder + "the trace headers fit both orders; " +
                (allZero ? "every sample is zero" : "the samples do not tell them apart") +
                (fields.empty() ? "; no header field tells them apart"
                                : "; the other header fields disagree (" + fields + ")")};
}

// From the head: the orders that fit, read from the three trace headers they
// name, without the samples. Until the samples tell the order, a file that
// fits both is weighed by the larger of its two shapes.
std::optional<DecodedShape> suHeadShape(const FileView& head, Notes& notes)
{
    const SuFit fit = suFit(head);
    if (!fit.any()) {
        notes.push_back(cannotTellOrder + unfitting);
        return std::nullopt;
    }
    DecodedShape largest;
    for (const bool bigEndian : {false, true}) {
        const size_t count = bigEndian ? fit.big : fit.little;
        const unsigned samples = Bytes(head, bigEndian).u16(TrSamples);
        const DecodedShape shape{count, uint64_t(count) * samples, samples};
        if (count != 0 &&
            decodedPeakBytes(head.size(), shape) > decodedPeakBytes(head.size(), largest))
            largest = shape;
    }
    return largest;
}

std::optional<TraceLayout> suLayout(const FileView& bytes, Notes& notes)
{
    const OrderVerdict order = suByteOrder(bytes);
    if (!order.bigEndian) {
        notes.push_back(order.why);
        return std::nullopt;
    }
    const Bytes in(bytes, *order.bigEndian);
    TraceLayout layout;
    layout.bigEndian = *order.bigEndian;
    layout.format = SuFormat;
    layout.timeScalar = false;
    layout.samplesPerTrace = in.u16(TrSamples);
    placeTraces(layout, 0, traceSize(layout.samplesPerTrace, SuFormat), bytes.size(), notes);
    if (const auto interval = intervalSeconds(in.u16(TrInterval)))
        layout.sampleInterval = *interval;
    return layout;
}

// Every trace is read with the first trace's sample count (fixed-length traces).
int decodeTraces(const FileView& bytes, const TraceLayout& layout, std::vector<RawTrace>& traces,
                 Notes& notes, std::vector<TraceHeaderPositions>* positions)
{
    const unsigned width = sampleWidth(layout.format);
    if (width == 0)
        return SeismicResult::CannotRead;
    const Bytes in(bytes, layout.bigEndian);
    std::vector<RawTrace> decoded;
    decoded.reserve(layout.traceOffsets.size());
    std::vector<TraceHeaderPositions> placed;
    std::set<std::array<int32_t, 3>> records; // field record number, source X and Y
    for (const size_t offset : layout.traceOffsets) {
        if (!in.has(offset, traceSize(layout.samplesPerTrace, layout.format)))
            return SeismicResult::CannotRead;
        RawTrace trace;
        const int16_t scalar = in.i16(offset + TrScalar);
        trace.sourceX = scaled(in.i32(offset + TrSourceX), scalar);
        trace.receiverX = scaled(in.i32(offset + TrGroupX), scalar);
        const int16_t timeScalar = layout.timeScalar ? in.i16(offset + TrTimeScalar) : 0;
        trace.delay = scaled(in.i16(offset + TrDelay), timeScalar) / 1000.0;
        trace.sampleInterval = layout.sampleInterval;
        records.insert({in.i32(offset + TrFieldRecord), in.i32(offset + TrSourceX),
                        in.i32(offset + TrSourceY)});
        if (positions) {
            const int16_t elevationScalar = in.i16(offset + TrElevationScalar);
            TraceHeaderPositions p;
            p.sourceY = scaled(in.i32(offset + TrSourceY), scalar);
            p.receiverY = scaled(in.i32(offset + TrGroupY), scalar);
            p.sourceZ = scaled(in.i32(offset + TrSourceElevation), elevationScalar);
            p.receiverZ = scaled(in.i32(offset + TrReceiverElevation), elevationScalar);
            p.sourceDepth = scaled(in.i32(offset + TrSourceDepth), elevationScalar);
            placed.push_back(p);
        }
        trace.samples.resize(layout.samplesPerTrace);
        const size_t data = offset + TraceHeaderSize;
        for (size_t k = 0; k < trace.samples.size(); ++k)
            trace.samples[k] = decodeSample(in, data + k * width, layout.format);
        decoded.push_back(std::move(trace));
    }
    // Several shots in one file are loaded whole, as one shot gather: say so,
    // since their picks then share one shot position.
    if (records.size() > 1)
        notes.push_back(std::to_string(decoded.size()) + " traces of " +
                        std::to_string(records.size()) +
                        " records (field record numbers or source positions) loaded as one shot");
    traces.insert(traces.end(), std::make_move_iterator(decoded.begin()),
                  std::make_move_iterator(decoded.end()));
    if (positions)
        positions->insert(positions->end(), placed.begin(), placed.end());
    return SeismicResult::Ok;
}

using LayoutReader = std::optional<TraceLayout> (*)(const FileView&, Notes&);
// What the head of a file shows it decodes to, when it is worth reading;
// else none, with the reason in notes.
using HeadShape = std::optional<DecodedShape> (*)(const FileView&, Notes&);

// The notes go to standard error too, for callers without a log.
void handOver(Notes& notes, std::vector<std::string>* messages)
{
    for (const std::string& note : notes)
        std::cerr << note << std::endl;
    if (messages)
        messages->insert(messages->end(), notes.begin(), notes.end());
}

int decodeWith(const std::vector<unsigned char>& bytes, LayoutReader readLayout,
               std::vector<RawTrace>& traces, std::vector<std::string>* messages,
               std::vector<TraceHeaderPositions>* positions = nullptr)
{
    Notes notes;
    const FileView view(bytes);
    const auto layout = readLayout(view, notes);
    const int code =
        layout ? decodeTraces(view, *layout, traces, notes, positions) : SeismicResult::CannotRead;
    handOver(notes, messages);
    return code;
}

// A file is read whole only once its head shows it worth reading, and what
// it decodes to fits in memory: a huge file of another kind, or one whose
// traces need more than the machine has, is refused from its first bytes.
int readWith(const std::string& path, const char* message, HeadShape headShape,
             LayoutReader readLayout, std::vector<RawTrace>& traces,
             std::vector<std::string>* messages,
             std::vector<TraceHeaderPositions>* positions = nullptr)
{
    std::cout << message << path << std::endl;
    const auto refuse = [&](Notes notes) {
        std::cerr << "Error while loading " << path << std::endl;
        handOver(notes, messages);
        return SeismicResult::CannotRead;
    };
    InputFile file;
    std::string why;
    if (!file.open(path, &why))
        return refuse({why});
    Notes notes;
    const auto shape = headShape(FileView(file), notes);
    if (!shape)
        return refuse(notes);
    const double memory = freeMemory();
    if (std::string problem = decodingMemoryProblem(file.size(), *shape, memory); !problem.empty())
        return refuse({problem});
    std::vector<unsigned char> bytes;
    if (!file.readWhole(bytes, memory, &why))
        return refuse({why});
    return decodeWith(bytes, readLayout, traces, messages, positions);
}

} // namespace

int readSEGY(std::string path, std::vector<RawTrace>& traces, std::vector<std::string>* messages)
{
    return readWith(path, "opening segy file ", segyHeadShape, segyLayout, traces, messages);
}

int readSU(std::string path, std::vector<RawTrace>& traces, std::vector<std::string>* messages)
{
    return readWith(path, "opening su file ", suHeadShape, suLayout, traces, messages);
}

int readSU(std::string path, std::vector<RawTrace>& traces, std::vector<std::string>* messages,
           std::vector<TraceHeaderPositions>* positions)
{
    return readWith(path, "opening su file ", suHeadShape, suLayout, traces, messages, positions);
}

int decodeSEGY(const std::vector<unsigned char>& bytes, std::vector<RawTrace>& traces,
               std::vector<std::string>* messages)
{
    return decodeWith(bytes, segyLayout, traces, messages);
}

int decodeSU(const std::vector<unsigned char>& bytes, std::vector<RawTrace>& traces,
             std::vector<std::string>* messages, std::vector<TraceHeaderPositions>* positions)
{
    return decodeWith(bytes, suLayout, traces, messages, positions);
}
