#pragma once
// How the readers take a file the user named: only a regular file, and its
// head looked at before the rest is read, so that a huge file of another
// kind costs neither the time nor the memory of reading it. Free of Qt: the
// converter compiles it too.
//
// The reasons do not name the path: callers put it, or the name the user
// knows the file by, in front ("<name>: it is a folder, not a file to read").

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

// Empty when path names a regular file (after resolving links) or nothing at
// all; else why it is no file to read: a folder, a FIFO, a device, a socket.
// Decided from the path's status alone: opening a FIFO waits for a writer,
// and opening a device may act on it.
std::string inputProblem(const std::string& path);

// A regular file open for reading, with its size: what a binary reader
// looks at before it decides to read the whole file.
class InputFile
{
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path, refusing what inputProblem refuses, and a FIFO put in its
    // place after the check too, without waiting for a writer. False with the
    // reason; *cannotOpen (when given) tells that the open itself failed (a
    // missing file, no permission), which text formats word their own way.
    bool open(const std::string& path, std::string* reason, bool* cannotOpen = nullptr);
    uint64_t size() const { return bytes; }
    int descriptor() const { return fd; }

    // Up to count bytes from offset into out (replacing what it held); fewer
    // at the end of the file. False with the reason when a read fails.
    bool readAt(uint64_t offset, size_t count, std::vector<unsigned char>& out,
                std::string* reason) const;
    // The whole file into out, once its size is shown to fit in memory, the
    // bytes the process may still take (freeMemory, freememory.h), measured
    // by the caller before it weighs what the file decodes to: else refused
    // with its size and that memory, before anything is read.
    bool readWhole(std::vector<unsigned char>& out, double memory, std::string* reason) const;

private:
    int fd = -1;
    uint64_t bytes = 0;
};

// The head of a text file: what a text reader looks at before it reads on.
constexpr size_t TextHeadBytes = 64 * 1024;

// A text file read through a stream buffer over its descriptor, a piece at a
// time: no copy of the whole file is ever made.
class TextInput
{
public:
    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // Opens path (as InputFile::open) and reads its head, the first
    // TextHeadBytes: a NUL byte there, or no line end in a head that long,
    // refuses it as not text of the format named ("an OTTE file" gives
    // "not an OTTE file: it holds a NUL byte (byte 1)"). A shorter file
    // without a line end is left to its reader, which sees all of it.
    bool open(const std::string& path, const std::string& format, std::string* reason,
              bool* cannotOpen = nullptr);
    // The text from its first byte.
    std::istream& stream();
    // Why the stream ended before the end of the file (a read failed), or "".
    std::string readProblem() const;

private:
    class Buffer;
    InputFile file;
    std::unique_ptr<Buffer> buffer;
    std::istream in;
};
