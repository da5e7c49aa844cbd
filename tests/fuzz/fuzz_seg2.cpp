// Any byte string given to the SEG2 decoder returns a code: no crash, no read
// outside the input, no allocation the input cannot justify.
// Read from a file, the same bytes give the same code: what the head of
// a file refuses, the decoder refuses too.

#include "scratchfile.h"
#include "seg2reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<RawTrace> traces;
    const int decoded = readSEG2Bytes(std::vector<unsigned char>(data, data + size), traces);
    std::vector<RawTrace> read;
    if (readSEG2(writeScratchFile(data, size), read) != decoded || read.size() != traces.size())
        std::abort();
    return 0;
}
