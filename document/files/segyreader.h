#pragma once
// SEG-Y and Seismic Unix readers. Free of the document and of Qt: the
// converter compiles the Seismic Unix reader too.
//
// Result codes (SeismicResult): Ok, or CannotRead when the file cannot be read
// or holds no trace we can decode (no whole trace, no sample count, an
// undecoded sample format, a negative extended-header count; for Seismic Unix
// a byte order that cannot be told). Only a regular file is read: a
// folder, a FIFO or a device is refused before any read. A file is read
// whole only when its head shows it worth reading: for SEG-Y the 3600 bytes
// of file headers and the first trace header must give a decoded format, a
// sample count and a whole trace within the file's size; for Seismic Unix
// the trace headers must give, in one byte order at least, a sample count
// whose traces fit the file (those of the first, second and last trace). The
// head gives the stride and the size the trace count: a file whose traces,
// decoded, would take more than the memory the process may still take
// (decodingMemoryProblem, freememory.h) is refused then, with both figures.
// Positions are the scaled source and group X of each trace header;
// elevations stay 0.0. The delay is the trace header's delay recording time
// in seconds after the shot (negative when recording began before it); in
// SEG-Y it is scaled by the header's time scalar (bytes 215-216), which
// Seismic Unix does not assign.
// The sample interval is in seconds, DBL_MAX when the file has none.
//
// Seismic Unix files carry no byte-order mark. When the trace headers fit
// only one order, that order is read. When they fit both (a sample count
// whose two bytes are equal, such as 1028, or a single trace), the samples
// decide: in the right order nearly every non-zero sample is a float of
// moderate size, in the wrong one most are not. Else the header fields that
// read plausibly in one order only (dt, scalars, trace identification, time of
// day) decide. When samples and fields disagree, or neither tells, the file
// is refused: "the byte order cannot be told", with the reason.
//
// Every trace that fits in the file is read, whatever the binary header says
// of traces per ensemble; a file cut inside a trace keeps the whole traces
// before the cut. When the binary header and the first trace header give
// different sample counts, the headers decide: a count is confirmed when its
// stride places at least two whole traces and the second and the last of
// them start with a header that gives the first one's count. The count that
// alone is confirmed is taken; when both are and one stride is a whole
// multiple of the other, the shorter (the longer one's traces would hold the
// other's headers among their samples). Otherwise the one whose traces tile
// the file (the trace header's when both do); when neither does (a file cut
// short), the one whose stride lands on a second trace header with the first
// one's count, and when neither count does, the file is refused: "the sample
// count cannot be told", with both counts. Trace and sample counts are
// bounded by the file's size, so no header value can demand more memory than
// the file justifies.
//
// `messages`, when given, receives one line per thing the caller should know
// (a trace left out at a cut, several records loaded as one shot, why a file
// is refused); the same lines go to standard error. The lines do not name the
// file: the caller does.

#include "rawtrace.h"

#include <string>
#include <vector>

// What a Seismic Unix trace header gives besides the line geometry of
// RawTrace, for callers that keep it (the converter's SEG2 locations):
// northings scaled by the coordinate scalar (scalco), elevations and the
// source depth by the elevation scalar (scalel), in the units of the file.
struct TraceHeaderPositions {
    double sourceY = 0.0;     // sy
    double sourceZ = 0.0;     // selev
    double sourceDepth = 0.0; // sdepth, below the surface
    double receiverY = 0.0;   // gy
    double receiverZ = 0.0;   // gelev
};

// Append one RawTrace per trace of the file. Return a SeismicResult code;
// nothing is appended unless it is Ok.
int readSEGY(std::string path, std::vector<RawTrace>& traces,
             std::vector<std::string>* messages = nullptr);
int readSU(std::string path, std::vector<RawTrace>& traces,
           std::vector<std::string>* messages = nullptr);
// The same, and `positions` receives one entry per trace appended. An
// overload, so that readSU stays a reader of the document's common shape.
int readSU(std::string path, std::vector<RawTrace>& traces, std::vector<std::string>* messages,
           std::vector<TraceHeaderPositions>* positions);

// The same readers over a file already in memory.
int decodeSEGY(const std::vector<unsigned char>& bytes, std::vector<RawTrace>& traces,
               std::vector<std::string>* messages = nullptr);
int decodeSU(const std::vector<unsigned char>& bytes, std::vector<RawTrace>& traces,
             std::vector<std::string>* messages = nullptr,
             std::vector<TraceHeaderPositions>* positions = nullptr);
