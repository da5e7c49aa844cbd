#pragma once
// How every XML archive of a project is written and read (cereal XML, root
// "cereal", 17 significant digits). Internal to the project files.
//
// Writing: the archive builds the whole document in memory and prints it only
// when it is destroyed, without checking the stream; so the stream is checked
// after the archive is gone and the file closed.
//
// Reading: the text is first scanned by XmlPullReader, which does not
// recurse; cereal's parser does, and a deeply nested file would overflow the
// stack of the worker thread. The scan also shows the caller the outline of
// the file (how many items each list holds), so that lists can be checked
// against each other before cereal builds the whole document in memory.
// Numbers are read with readValue, never by cereal's own conversion.

#include "xmlstream.h"

#include <cereal/archives/xml.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Writes path with write(archive). 0 on success; 1, after the two lines
// "[ERROR] Error in opening <path>." and "[ERROR] <what> cannot be stored on
// disk." on standard error, when the file cannot be opened, writing throws or
// the stream has failed once the file is closed (a full disk).
int writeXmlArchive(const std::string& path, const char* what,
                    const std::function<void(cereal::XMLOutputArchive&)>& write);

// What the scan shows of a file before it is parsed. element is called at
// the end of every element whose path below the root has at most
// outlineDepth names, with that path, the number of its child elements and
// (for a leaf) its text; verdict, once the scan is through, returns why the
// file is refused, or "".
struct XmlOutline {
    static constexpr size_t outlineDepth = 3;
    std::function<void(const std::vector<std::string>& path, size_t children,
                       const std::string& text)>
        element;
    std::function<std::string()> verdict;
};

// Reads path with read(archive). 0 on success; 1, after the reason and
// "[ERROR] <what> cannot be read from disk." on standard error, when the file
// cannot be opened, is not well-formed, has another root than "cereal", nests
// deeper than maxXmlDepth, the outline refuses it, or read throws (a missing
// element, a value that does not convert). The reason, in plain words, also
// goes to *reason when given. A successful read deletes the file when asked
// to.
enum class AfterRead { Keep, Delete };
int readXmlArchive(const std::string& path, const char* what,
                   const std::function<void(cereal::XMLInputArchive&)>& read,
                   AfterRead after = AfterRead::Delete, const XmlOutline* outline = nullptr,
                   std::string* reason = nullptr);

// The lines of a read that failed, and the reason for the caller; 1.
int readFailed(const std::string& path, const char* what, const std::string& problem,
               std::string* reason);
// The lines of a write that failed; 1.
int writeFailed(const std::string& path, const char* what);

// The names of the current element's children, in document order. Reading by
// name still works afterwards (cereal searches from the first child), but an
// unnamed read at this level must not follow.
std::vector<std::string> childNames(cereal::XMLInputArchive& archive);
bool contains(const std::vector<std::string>& names, const char* name);

// Moves the archive's cursor to the next child called name, after the
// current one, skipping others. False when there is none.
bool skipToChild(cereal::XMLInputArchive& archive, const char* name);

// Numbers are read whole from their element's text, in any locale: cereal's
// own conversion takes a number's leading part ("374,37" as 374, "4.75m" as
// 4.75) and names std::stod or std::stoul when there is none. A real is read
// with parseArchiveReal ("nan" and the infinities pass: each reader judges
// its values); an integer with parseIntegerField, within its type's range.

// Why text cannot be read as the type of value, to follow the element's name
// (" holds \"1,34\", which ..."), or "" with value set.
std::string numberFault(const std::string& text, double& value);
std::string numberFault(const std::string& text, uint32_t& value);
std::string numberFault(const std::string& text, int32_t& value);

// A number that cannot be read: what() is the element's path below the
// element being read when it was thrown, then its fault.
class ArchiveNumberError : public std::runtime_error
{
public:
    ArchiveNumberError(const std::string& element, const std::string& fault);
    // The same error seen from the element that holds this one.
    ArchiveNumberError inside(const std::string& parent) const;

private:
    std::string element, fault;
};

// The values of an archive, each read from the child called name, or, when
// name is null, from the next child in order. A missing child throws
// cereal::Exception before anything is entered (readers of older files rely
// on it); a number that cannot be read throws ArchiveNumberError. Bools and
// texts are read as cereal reads them.
void readValue(cereal::XMLInputArchive& archive, const char* name, double& value);
void readValue(cereal::XMLInputArchive& archive, const char* name, uint32_t& value);
void readValue(cereal::XMLInputArchive& archive, const char* name, int32_t& value);
void readValue(cereal::XMLInputArchive& archive, const char* name, bool& value);
void readValue(cereal::XMLInputArchive& archive, const char* name, std::string& value);

// Runs read inside the child called name (null: the next child), and names
// that child in the path of a number error from read.
void readElement(cereal::XMLInputArchive& archive, const char* name,
                 const std::function<void()>& read);

// A record, read by its load().
template <typename T> void readValue(cereal::XMLInputArchive& archive, const char* name, T& record)
{
    readElement(archive, name, [&] { record.load(archive); });
}

// A sequence: one item per child, whatever the size attribute says.
template <typename T>
void readValue(cereal::XMLInputArchive& archive, const char* name, std::vector<T>& values)
{
    readElement(archive, name, [&] {
        size_t count = 0;
        archive.loadSize(count);
        values.assign(count, T());
        for (T& item : values)
            readValue(archive, nullptr, item);
    });
}
