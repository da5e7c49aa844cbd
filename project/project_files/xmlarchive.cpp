/*
 * Writes and reads the project's XML archives with cereal, turning every failure into a result of
 * 1 plus a message or a reason. Reading first scans the whole file with XmlPullReader, which
 * reports malformed text in its own words and can feed an XmlOutline before cereal parses the
 * stream. Numbers are read as text and checked here, so a bad value raises ArchiveNumberError
 * naming its element. readElement prefixes each enclosing element's name as that error travels
 * out, giving a path such as "a/b/x".
 */
#include "xmlarchive.h"

#include "splitstring.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>

namespace
{
// Empty when the text is fit for cereal's parser (and its outline for the
// caller), else the reason.
std::string scanXml(const std::string& path, const XmlOutline* outline)
{
    // children holds one counter per open element, counting that element's children so far. names
    // holds the open elements' names without the root, so the outline sees paths below the
    // document element.
    XmlPullReader xml(path);
    std::vector<std::string> names;
    std::vector<size_t> children;
    for (;;) {
        switch (xml.next()) {
        case XmlPullReader::Error:
            return xml.error();
        case XmlPullReader::EndOfDocument:
            return outline && outline->verdict ? outline->verdict() : std::string();
        case XmlPullReader::StartElement:
            if (!children.empty())
                ++children.back();
            children.push_back(0);
            if (xml.depth() > 1)
                names.push_back(xml.name());
            break;
        case XmlPullReader::EndElement:
            // The callback gets the path, the element's child count and its text, and only for
            // elements no deeper than outlineDepth below the root.
            if (outline && outline->element && !names.empty() &&
                names.size() <= XmlOutline::outlineDepth)
                outline->element(names, children.back(), xml.text());
            children.pop_back();
            if (!names.empty() && xml.depth() > 0)
                names.pop_back();
            break;
        }
    }
}
} // namespace

int writeXmlArchive(const std::string& path, const char* what,
                    const std::function<void(cereal::XMLOutputArchive&)>& write)
{
    std::ofstream out(path, std::ios::trunc);
    bool written = static_cast<bool>(out);
    if (written) {
        try {
            // 17 significant digits let every double be read back unchanged. cereal prints the
            // document when the archive is destroyed at the end of this try block, so the close()
            // and fail() check below cover the whole text.
            cereal::XMLOutputArchive archive(out,
                                             cereal::XMLOutputArchive::Options(17, true, false));
            write(archive);
        } catch (const std::exception& e) {
            std::cerr << e.what() << std::endl;
            written = false;
        }
        out.close();
        written = written && !out.fail();
    }
    if (written)
        return 0;
    return writeFailed(path, what);
}

int writeFailed(const std::string& path, const char* what)
{
    std::cerr << "[ERROR] Error in opening " << path << "." << std::endl;
    std::cerr << "[ERROR] " << what << " cannot be stored on disk." << std::endl;
    return 1;
}

int readFailed(const std::string& path, const char* what, const std::string& problem,
               std::string* reason)
{
    // A null what keeps the read silent; a non-null reason still receives the problem.
    if (what) {
        std::cerr << "[ERROR] " << path << ": " << problem << std::endl;
        std::cerr << "[ERROR] " << what << " cannot be read from disk." << std::endl;
    }
    if (reason)
        *reason = problem;
    return 1;
}

int readXmlArchive(const std::string& path, const char* what,
                   const std::function<void(cereal::XMLInputArchive&)>& read, AfterRead after,
                   const XmlOutline* outline, std::string* reason)
{
    std::ifstream in(path);
    if (!in) {
        if (what) {
            std::cerr << "[ERROR] Error in opening " << path << "." << std::endl;
            std::cerr << "[ERROR] " << what << " cannot be read from disk." << std::endl;
        }
        if (reason)
            *reason = "the file cannot be opened";
        return 1;
    }
    // The scan opens the file by its path, apart from in, so cereal parses only text already found
    // well formed and accepted by the outline's verdict.
    std::string problem = scanXml(path, outline);
    if (problem.empty()) {
        try {
            cereal::XMLInputArchive archive(in);
            read(archive);
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    in.close();
    if (!problem.empty())
        return readFailed(path, what, problem, reason);
    // Removal happens only after a successful read; a file that failed stays on disk.
    if (after == AfterRead::Delete)
        std::remove(path.c_str());
    return 0;
}

std::vector<std::string> childNames(cereal::XMLInputArchive& archive)
{
    std::vector<std::string> names;
    archive.setNextName(nullptr);
    // Each child is entered and left at once, only to step on to the next name; a null name means
    // no children are left.
    while (const char* name = archive.getNodeName()) {
        names.emplace_back(name);
        archive.startNode();
        archive.finishNode();
    }
    return names;
}

bool contains(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool skipToChild(cereal::XMLInputArchive& archive, const char* name)
{
    archive.setNextName(nullptr);
    // Children before the named one are skipped, and the match is left unentered so that the
    // caller's next read goes into it. The result is false when no child has that name, after all
    // of them have been passed.
    while (const char* next = archive.getNodeName()) {
        if (std::strcmp(next, name) == 0)
            return true;
        archive.startNode();
        archive.finishNode();
    }
    return false;
}

namespace
{
constexpr const char* textBlanks = " \t\r\n\v\f";

// The text as a reason quotes it: a long one cut, between UTF-8 characters.
std::string holds(const std::string& text)
{
    constexpr size_t shown = 60;
    if (text.size() <= shown)
        return " holds \"" + text + "\"";
    size_t cut = shown;
    // Backs off UTF-8 continuation bytes (10xxxxxx) so no character is split: if byte 60 is the
    // second byte of a two-byte character, the cut is 59 and that character is left out whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return " holds \"" + text.substr(0, cut) + "...\"";
}

// What every number shares: something there, and no comma.
std::string commonFault(const std::string& text)
{
    // Empty or all-blank text is caught here, which also ensures beyondDoubles finds a non-blank
    // character.
    if (text.find_first_not_of(textBlanks) == std::string::npos)
        return " holds no number";
    if (text.find(',') != std::string::npos)
        return holds(text) + ", with a comma: project files hold numbers with a decimal point "
                             "and no thousands separator";
    return {};
}

// True when text is a number the double range cannot hold, not a slip of
// the keyboard.
bool beyondDoubles(const std::string& text)
{
    const size_t first = text.find_first_not_of(textBlanks);
    const size_t last = text.find_last_not_of(textBlanks) + 1;
    // from_chars accepts no leading '+', so it is stepped over. "1e999" gives result_out_of_range
    // with ptr at the end and counts; "1e999x" stops early and does not.
    const char* begin = text.data() + first + (text[first] == '+' ? 1 : 0);
    const char* end = text.data() + last;
    double ignored = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, ignored, std::chars_format::general);
    return ec == std::errc::result_out_of_range && ptr == end;
}

template <typename T> std::string integerFault(const std::string& text, T& value)
{
    std::string fault = commonFault(text);
    if (!fault.empty())
        return fault;
    int64_t read = 0;
    // Read wide as int64 first so the range test can name the bounds: "-1" for a uint32_t gives
    // "outside 0 to 4294967295".
    if (!parseIntegerField(text, read))
        return holds(text) + ", which is not a whole number";
    const int64_t low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
    if (read < low || read > high)
        return holds(text) + ", which is outside " + std::to_string(low) + " to " +
               std::to_string(high);
    value = T(read);
    return {};
}

// Enters the child called name, or the next child; its name.
std::string enter(cereal::XMLInputArchive& archive, const char* name)
{
    archive.setNextName(name);
    std::string element;
    if (name) {
        element = name;
    } else if (const char* next = archive.getNodeName()) {
        element = next;
    } else {
        throw cereal::Exception("XML Parsing failed - fewer elements than expected");
    }
    archive.startNode();
    return element;
}

template <typename T> void readNumber(cereal::XMLInputArchive& archive, const char* name, T& value)
{
    const std::string element = enter(archive, name);
    // Loaded as text so that numberFault, not cereal's conversion, words the fault, and the thrown
    // error names the element.
    std::string text;
    archive.loadValue(text);
    archive.finishNode();
    const std::string fault = numberFault(text, value);
    if (!fault.empty())
        throw ArchiveNumberError(element, fault);
}

template <typename T> void readPlain(cereal::XMLInputArchive& archive, const char* name, T& value)
{
    enter(archive, name);
    archive.loadValue(value);
    archive.finishNode();
}
} // namespace

std::string numberFault(const std::string& text, double& value)
{
    std::string fault = commonFault(text);
    // The blank and comma checks come before parsing; a parse failure is then split into out of
    // range, such as "1e999", and anything else.
    if (!fault.empty() || parseArchiveReal(text, value))
        return fault;
    if (beyondDoubles(text))
        return holds(text) + ", a number beyond the range of a double";
    return holds(text) + ", which is not a number";
}

std::string numberFault(const std::string& text, uint32_t& value)
{
    return integerFault(text, value);
}

std::string numberFault(const std::string& text, int32_t& value)
{
    return integerFault(text, value);
}

ArchiveNumberError::ArchiveNumberError(const std::string& element, const std::string& fault)
    : std::runtime_error(element + fault), element(element), fault(fault)
{
}

// Each enclosing readElement calls this, so the path grows outward: "x" becomes "spread/x", then
// "survey/spread/x".
ArchiveNumberError ArchiveNumberError::inside(const std::string& parent) const
{
    return ArchiveNumberError(parent + "/" + element, fault);
}

void readValue(cereal::XMLInputArchive& archive, const char* name, double& value)
{
    readNumber(archive, name, value);
}

void readValue(cereal::XMLInputArchive& archive, const char* name, uint32_t& value)
{
    readNumber(archive, name, value);
}

void readValue(cereal::XMLInputArchive& archive, const char* name, int32_t& value)
{
    readNumber(archive, name, value);
}

void readValue(cereal::XMLInputArchive& archive, const char* name, bool& value)
{
    // bool and text go through cereal's own conversion, so their failures carry cereal's message
    // rather than a numberFault reason.
    readPlain(archive, name, value);
}

void readValue(cereal::XMLInputArchive& archive, const char* name, std::string& value)
{
    readPlain(archive, name, value);
}

void readElement(cereal::XMLInputArchive& archive, const char* name,
                 const std::function<void()>& read)
{
    const std::string element = enter(archive, name);
    try {
        read();
    } catch (const ArchiveNumberError& e) {
        throw e.inside(element);
    }
    archive.finishNode();
}
