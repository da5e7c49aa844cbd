#pragma once
// What the whole-file writer's leftover temporaries are called: a layout
// later runs recognise, so the tests build it from its description, not by
// the writer's code.

#include <cstdint>
#include <cstdio>
#include <string>

namespace testenv
{
// 32-bit FNV-1a of text, as 8 lower-case hex digits.
inline std::string fnv1a(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    return hex;
}

// name shortened to room bytes as the writer shortens names: its head, cut
// at a character boundary, "~", the hash of the whole name, its extension.
inline std::string shortened(const std::string& name, size_t room)
{
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    const std::string tail = "~" + fnv1a(name) + extension;
    size_t head = room - tail.size();
    while ((static_cast<unsigned char>(name[head]) & 0xC0) == 0x80)
        --head;
    return name.substr(0, head) + tail;
}

// The temporary of a name too long for ".<name>.tervanelo-XXXXXX" on a disk
// of 255-byte names: ".<shortened name>.tervanelo-" + letters, 255 bytes at
// most.
inline std::string shortLeftover(const std::string& name, const std::string& letters)
{
    return "." + shortened(name, 255 - 18) + ".tervanelo-" + letters;
}

// A name of the given length in bytes: fill, then ending.
inline std::string nameOf(size_t bytes, char fill, const std::string& ending)
{
    return std::string(bytes - ending.size(), fill) + ending;
}
} // namespace testenv
