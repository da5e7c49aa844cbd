#pragma once
// How the binary readers take a file the user named: whole, and only when it
// is a regular file. Free of Qt: the converter compiles it too.
//
// The reasons do not name the path: callers put it, or the name the user
// knows the file by, in front ("<name>: it is a folder, not a file to read").

#include <string>
#include <vector>

// Empty when path names a regular file (after resolving links) or nothing at
// all; else why it is no file to read: a folder, a FIFO, a device, a socket.
// Decided from the path's status alone: opening a FIFO waits for a writer,
// and opening a device may act on it.
std::string inputProblem(const std::string& path);

// Reads the whole regular file at path into bytes (replacing what they held).
// False, with the reason, when inputProblem refuses it or it cannot be opened
// or read; bytes are then empty. A FIFO put in its place after the check is
// refused too, without waiting for a writer.
bool readWholeInput(const std::string& path, std::vector<unsigned char>& bytes,
                    std::string* reason = nullptr);

// readWholeInput for text formats: the file's bytes as a string. cannotOpen
// (when given) is set when the open itself failed (a missing file, no
// permission), which each text format words its own way; every other
// failure has its reason.
bool readWholeText(const std::string& path, std::string& text, std::string* reason = nullptr,
                   bool* cannotOpen = nullptr);
