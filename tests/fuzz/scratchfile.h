#pragma once
// The fuzz input as a file, for the readers that take paths: one scratch
// file per process, written afresh for every input and removed at exit.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

inline const std::string& writeScratchFile(const uint8_t* data, size_t size)
{
    static const struct Scratch {
        std::string path;
        Scratch()
        {
            char name[] = "/tmp/fuzz-input-XXXXXX";
            const int fd = mkstemp(name);
            if (fd < 0)
                std::abort();
            close(fd);
            path = name;
        }
        ~Scratch() { std::remove(path.c_str()); }
    } scratch;
    std::ofstream out(scratch.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    if (!out)
        std::abort();
    return scratch.path;
}
