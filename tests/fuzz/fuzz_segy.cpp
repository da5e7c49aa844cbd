// libFuzzer entry point for the SEG-Y reader: any bytes, no crash, no
// allocation beyond what the bytes can hold.
// Read from a file, the same bytes give the same code: what the head of
// a file refuses, the decoder refuses too.

#include "scratchfile.h"
#include "segyreader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    std::vector<RawTrace> traces;
    const int decoded = decodeSEGY(bytes, traces);
    std::vector<RawTrace> read;
    if (readSEGY(writeScratchFile(data, size), read) != decoded || read.size() != traces.size())
        std::abort();
    return 0;
}
