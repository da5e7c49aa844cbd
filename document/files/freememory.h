#pragma once
// How much memory the process may still take, for the refusals made before a
// large allocation: a grid, a seismic file read whole. Free of Qt: the
// converter compiles it too.

#include <cstdint>
#include <functional>
#include <string>

// Memory the process may still take, in bytes: the kernel's MemAvailable
// (all physical memory when the kernel gives none), capped by what an
// address-space limit leaves beside the space the process has mapped already.
double availableMemory();

// What the seismic readers measure a file against before they read it
// whole: availableMemory(), unless a test set another measure. An empty
// measure puts availableMemory() back. Safe from any thread.
double freeMemory();
void setFreeMemoryMeasure(std::function<double()> measure);

// "12.3 MB": a number of bytes as the refusals give it.
std::string megabytes(double bytes);

// What a seismic file decodes to.
struct DecodedShape {
    uint64_t traces = 0;
    uint64_t samples = 0; // of all the traces together
    uint64_t longest = 0; // of the longest trace
};

// The bytes a seismic reader holds at its peak while it decodes a file of
// fileBytes into shape: the file itself, kept whole while it is decoded, each
// sample as a double, whatever its width in the file, and what each trace
// carries besides its samples.
double decodedPeakBytes(uint64_t fileBytes, const DecodedShape& shape);

// Empty when that peak fits in memory bytes; else the refusal with both
// figures: "it would take 4.6 MB once decoded (24 traces of 16000 samples),
// more than the 3.1 MB of memory the program may still take".
std::string decodingMemoryProblem(uint64_t fileBytes, const DecodedShape& shape, double memory);
