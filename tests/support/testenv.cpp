/*
 * Implements the helpers declared in testenv.h. SealedRoom makes a fresh folder with mkdtemp,
 * points HOME and XDG_RUNTIME_DIR at it, fixes the C locale and the font configuration, and
 * removes the folder when destroyed. The path helpers join a relative name to folders fixed at
 * build time. freshDir builds under whatever HOME holds, so it lands inside the room once one
 * exists. readText goes through readBytes and writeText through writeBytes, so both pairs throw
 * the same path-naming errors.
 */
#include "testenv.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

namespace testenv
{
SealedRoom::SealedRoom()
{
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable and end in
    // exactly those six characters; data() of a non-const string gives that buffer.
    std::string dir = (fs::temp_directory_path() / "tervanelo-test-XXXXXX").string();
    // On failure home stays empty: ok() reports false, the environment is left as it was and the
    // destructor removes nothing.
    if (!mkdtemp(dir.data()))
        return;
    home = dir;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("LC_ALL", "C", 1);
    // Read by fontconfig when the first font is asked for, after this point.
    setenv("FONTCONFIG_FILE", TERVANELO_FONTCONFIG, 1);
    // setenv alone changes nothing for this process; setlocale switches the C library's locale
    // now.
    std::setlocale(LC_ALL, "C");
}

SealedRoom::~SealedRoom()
{
    std::error_code ignored;
    // An empty home means the room never existed, so remove_all is not called on an empty path;
    // the error_code overload keeps the destructor from throwing.
    if (!home.empty())
        fs::remove_all(home, ignored);
}

std::string sharedData(const std::string& relative)
{
    return std::string(TERVANELO_SHARED_DATA) + "/" + relative;
}

std::string sharedDataAbsence()
{
    std::error_code ignored;
    // With an error_code, any failure to look (a permission error, say) returns false and counts
    // as absent.
    if (fs::is_directory(TERVANELO_SHARED_DATA, ignored))
        return {};
    return std::string("real recorder files not found in ") + TERVANELO_SHARED_DATA +
           " (configure with -DTERVANELO_SHARED_DATA=<folder> to read them from elsewhere)";
}

bool sharedDataRequired()
{
    const char* required = std::getenv("TERVANELO_REQUIRE_SHARED_DATA");
    // Only the exact value "1" makes the data required; "true" or "yes" do not.
    return required && std::string(required) == "1";
}

std::string fixture(const std::string& relative)
{
    return std::string(TERVANELO_FIXTURES) + "/" + relative;
}

std::string freshDir(const std::string& name)
{
    const char* home = std::getenv("HOME");
    fs::path dir = fs::path(home ? home : "/tmp") / name;
    // These overloads throw on failure; anything left under the same name by an earlier run is
    // removed first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Reading through the stream buffer skips no whitespace, and binary mode translates no line
    // ends.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Checked only after the write, so a file that failed to open and a failed write both throw
    // the same message.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readText(const std::string& path)
{
    const std::vector<unsigned char> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeText(const std::string& path, const std::string& text)
{
    writeBytes(path, {text.begin(), text.end()});
}

std::string otherFiles(const std::string& dir, const std::set<std::string>& keep)
{
    std::set<std::string> names;
    // Collecting into a set sorts the names, whatever order the directory yields them in.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (!keep.count(entry.path().filename().string()))
            names.insert(entry.path().filename().string());
    std::string extra;
    for (const auto& name : names)
        extra += name + " ";
    return extra;
}

unsigned fileMode(const std::string& path)
{
    // Masking keeps only the permission bits, e.g. 0644 for rw-r--r--.
    return unsigned(std::filesystem::status(path).permissions() & std::filesystem::perms::mask);
}

gid_t otherGroup()
{
    // getgroups(0, nullptr) only counts the groups; a negative count, an error, gives an empty
    // list and the gid_t(-1) result.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        for (const gid_t group : groups)
            if (group != ::getegid())
                return group;
    return gid_t(-1);
}
} // namespace testenv
