#include "limitedfolder.h"
#include "otheruser.h"
#include "targetfile.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const std::string older = "the older file\n";
} // namespace

TEST(WholeFile, ReplacesTheTargetAndKeepsItsMode)
{
    const std::string dir = testenv::freshDir("whole-mode");
    const std::string path = dir + "/out.txt";
    for (const mode_t mode : {mode_t(0644), mode_t(0600), mode_t(0664)}) {
        testenv::writeText(path, older);
        ::chmod(path.c_str(), mode);
        std::string reason;
        ASSERT_TRUE(writeWholeFile(path, "new bytes\n", &reason)) << reason;
        EXPECT_EQ(testenv::readText(path), "new bytes\n");
        EXPECT_EQ(testenv::fileMode(path), unsigned(mode));
        EXPECT_EQ(testenv::otherFiles(dir, {"out.txt"}), "");
    }

    // A new file gets what open(2) would give it, not mkstemp's 0600.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeWholeFile(dir + "/fresh.txt", "x"));
    ::umask(mask);
    EXPECT_EQ(testenv::fileMode(dir + "/fresh.txt"), 0644u);
}

TEST(WholeFile, ALinkIsWrittenThroughAndStaysALink)
{
    const std::string dir = testenv::freshDir("whole-link");
    testenv::writeText(dir + "/real.txt", older);
    fs::create_symlink("real.txt", dir + "/link.txt");
    ASSERT_TRUE(writeWholeFile(dir + "/link.txt", "through\n"));
    EXPECT_TRUE(fs::is_symlink(dir + "/link.txt"));
    EXPECT_EQ(testenv::readText(dir + "/real.txt"), "through\n");
}

TEST(WholeFile, RefusedTargetsAreLeftAsTheyWere)
{
    const std::string dir = testenv::freshDir("whole-refused");
    ::mkfifo((dir + "/fifo").c_str(), 0644);
    fs::create_directory(dir + "/folder");
    struct Case {
        std::string path;
        std::string reasonHas;
    };
    const Case cases[] = {
        {"/dev/full", "not a regular file"},
        {dir + "/fifo", "not a regular file"},
        {dir + "/folder", "not a regular file"},
        {dir + "/missing/out.txt", "does not exist"},
        {"", "no file name"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(writeWholeFile(c.path, "bytes", &reason)) << c.path;
        EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << c.path << ": " << reason;
    }
    struct stat st {
    };
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_fifo(dir + "/fifo"));
    EXPECT_EQ(testenv::otherFiles(dir), "fifo folder ");
}

// A full folder fails at a write or at the final flush; a read-only one
// cannot take the temporary file. The older file keeps its bytes, and no
// temporary file stays.
TEST(WholeFile, AFolderThatRefusesWritesKeepsTheOlderFile)
{
    using projecttest::FolderLimit;
    struct Case {
        const char* name;
        FolderLimit limit;
        long bytes;
        size_t size;
        const char* reasonHas;
    };
    const Case cases[] = {
        {"full", FolderLimit::Full, 64 * 1024, 256 * 1024, "cannot write"},
        {"nearly full", FolderLimit::Full, 64 * 1024, 60 * 1024, "cannot write"},
        // The older file cannot be written in place: refused before a temporary.
        {"read-only", FolderLimit::ReadOnly, 0, 100, "cannot write"},
    };
    for (const auto& c : cases) {
        const std::string dir = testenv::freshDir(std::string("whole-limit-") +
                                                  (c.limit == FolderLimit::Full ? "full" : "ro"));
        const auto run = projecttest::runInLimitedFolder(
            dir, c.limit, c.bytes, false,
            [](const std::string& d) {
                // Fill most of the folder so that even a small new file fails.
                testenv::writeText(d + "/out.bin", older);
                testenv::writeText(d + "/ballast", std::string(40 * 1024, 'b'));
            },
            [&](const std::string& where) {
                std::string problems;
                std::string reason;
                if (writeWholeFile(where + "/out.bin", std::string(c.size, 'n'), &reason))
                    problems += "written; ";
                else if (reason.find(c.reasonHas) == std::string::npos)
                    problems += "reason: " + reason + "; ";
                if (testenv::readText(where + "/out.bin") != older)
                    problems += "older file changed; ";
                const std::string extra = testenv::otherFiles(where, {"out.bin"});
                if (extra != "ballast ")
                    problems += "left: " + extra;
                return problems;
            });
        if (run.skipped)
            GTEST_SKIP() << "no way to limit a folder here";
        EXPECT_EQ(run.problems, "") << c.name << " (" << run.how << ")";
    }
}

// A copy is written as bytes are: the source's bytes, read in several
// parts, or nothing at all when the source cannot be read to its end.
TEST(WholeFile, ACopyIsTheWholeSourceOrNothing)
{
    const std::string dir = testenv::freshDir("whole-copy");
    const std::string path = dir + "/out.bin";
    std::string large;
    for (int i = 0; large.size() < 3 * 1024 * 1024 + 17; ++i)
        large += std::to_string(i) + "\n";
    testenv::writeText(dir + "/source.bin", large);
    fs::create_directory(dir + "/folder");
    struct Case {
        const char* name;
        std::string source;
        const char* reasonHas; // null: copied
    };
    const Case cases[] = {
        {"a missing source", dir + "/missing.bin", "cannot read "},
        // Opened, but its first read fails: the temporary exists by then.
        {"a folder", dir + "/folder", "cannot read "},
        {"a large file", dir + "/source.bin", nullptr},
    };
    testenv::writeText(path, older);
    ::chmod(path.c_str(), 0640);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        const bool copied = copyWholeFile(c.source, path, &reason);
        EXPECT_EQ(copied, c.reasonHas == nullptr) << reason;
        if (c.reasonHas) {
            EXPECT_EQ(reason.rfind(c.reasonHas + c.source, 0), 0u) << reason;
            EXPECT_EQ(testenv::readText(path), older);
        } else {
            EXPECT_EQ(testenv::readText(path), large);
        }
        EXPECT_EQ(testenv::fileMode(path), 0640u);
        EXPECT_EQ(testenv::otherFiles(dir), "folder out.bin source.bin ");
    }
}

TEST(WholeFile, SameFileSeesThroughLinks)
{
    const std::string dir = testenv::freshDir("whole-same");
    testenv::writeText(dir + "/a", "a");
    testenv::writeText(dir + "/b", "b");
    fs::create_symlink("a", dir + "/to-a");
    EXPECT_TRUE(sameFile(dir + "/a", dir + "/to-a"));
    EXPECT_TRUE(sameFile(dir + "/a", dir + "/../" + fs::path(dir).filename().string() + "/a"));
    EXPECT_FALSE(sameFile(dir + "/a", dir + "/b"));
    EXPECT_FALSE(sameFile(dir + "/a", dir + "/missing"));
}

// What killed writes left beside a target is removed at its next write, and
// nothing else: not a temporary a running write holds, not one made a moment
// ago (not locked yet), not another program's, not another target's.
TEST(WholeFile, LeftoversOfKilledWritesGoAndNothingElse)
{
    const std::string dir = testenv::freshDir("whole-leftovers");
    const std::string path = dir + "/out.txt";
    testenv::writeText(path, older);
    struct Leftover {
        const char* name;
        time_t age; // seconds since it was last changed; negative: ahead
        bool lockedByAWrite;
        bool stays;
    };
    const Leftover leftovers[] = {
        {".out.txt.tervanelo-Ab12Cd", 120, false, false},
        {".out.txt.tervanelo-Cd34Ef", 120, true, true},
        // Set ahead, so that no load on the machine can age it past a minute.
        {".out.txt.tervanelo-Ef56Gh", -3600, false, true},
        {".out.txt.abc123", 120, false, true},
        {".out.txt.tervanelo-Ab12Cd.bak", 120, false, true},
        {".other.txt.tervanelo-Ab12Cd", 120, false, true},
    };
    std::vector<int> locks;
    for (const Leftover& l : leftovers) {
        const std::string file = dir + "/" + l.name;
        testenv::writeText(file, "part of a file");
        if (l.lockedByAWrite) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
        const time_t when = std::time(nullptr) - l.age;
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    std::string reason;
    ASSERT_TRUE(writeWholeFile(path, "new bytes\n", &reason)) << reason;
    EXPECT_EQ(testenv::readText(path), "new bytes\n");
    for (const Leftover& l : leftovers)
        EXPECT_EQ(fs::exists(dir + "/" + l.name), l.stays) << l.name;
    for (const int fd : locks)
        ::close(fd);
    EXPECT_EQ(testenv::otherFiles(dir, {"out.txt"}),
              ".other.txt.tervanelo-Ab12Cd .out.txt.abc123 .out.txt.tervanelo-Ab12Cd.bak "
              ".out.txt.tervanelo-Cd34Ef .out.txt.tervanelo-Ef56Gh ");
}

// Writers of one file at once: the file is always one of the writes, whole,
// and no temporary stays.
TEST(WholeFile, WritesOfOneFileAtOnceLeaveOneWholeFile)
{
    const std::string dir = testenv::freshDir("whole-race");
    const std::string path = dir + "/out.bin";
    std::vector<std::string> contents;
    for (char c = 'a'; c < 'i'; ++c)
        contents.push_back(std::string(256 * 1024, c));
    std::vector<std::string> reasons(contents.size());
    std::vector<std::thread> writers;
    for (size_t k = 0; k < contents.size(); ++k)
        writers.emplace_back([&, k] {
            for (int round = 0; round < 5; ++round)
                if (!writeWholeFile(path, contents[k], &reasons[k]))
                    return;
        });
    for (std::thread& w : writers)
        w.join();
    for (const std::string& reason : reasons)
        EXPECT_EQ(reason, "");
    const std::string written = testenv::readText(path);
    EXPECT_NE(std::find(contents.begin(), contents.end(), written), contents.end());
    EXPECT_EQ(testenv::otherFiles(dir, {"out.bin"}), "");
}

// Another user's file that this user may write through its group: written,
// with the group and the mode, but it now belongs to this user, and the
// write says so. A set-user-id bit would now be this user's: it goes.
TEST(WholeFile, AnOwnerThatCannotBeKeptIsReported)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's file and write as a third user";
    const uid_t owner = 12345, writer = 12346;
    const gid_t group = 23456;
    const std::string dir = testenv::freshDir("whole-owner-lost");
    // The writing user must reach the folder.
    ::chmod(std::getenv("HOME"), 0711);
    ::chmod(dir.c_str(), 0777);
    const std::string path = dir + "/out.txt";
    testenv::writeText(path, older);
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 04664), 0);
    takeOwnerChanges();
    bool ok = false;
    std::string reason;
    {
        testenv::OtherUser user(writer, {group}, testenv::OtherUser::Effective);
        ASSERT_TRUE(user.ok());
        if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            GTEST_SKIP() << "the test folder " << dir << " cannot be reached by another user";
        ok = writeWholeFile(path, "new bytes\n", &reason);
    }
    ASSERT_TRUE(ok) << reason;
    struct stat st {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, writer);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(testenv::readText(path), "new bytes\n");
    EXPECT_EQ(takeOwnerChanges(), std::vector<std::string>{path});
    EXPECT_EQ(testenv::otherFiles(dir, {"out.txt"}), "");
}

// The folder probe an export runs before it renders: it finds what the
// writer would meet, and leaves nothing behind.
TEST(FolderProbe, FindsWhatTheWriterWouldMeet)
{
    const std::string dir = testenv::freshDir("probe");
    fs::create_directory(dir + "/open");
    testenv::writeText(dir + "/plain", "a file where a folder was\n");
    fs::create_symlink("open", dir + "/to-open");
    struct Case {
        std::string folder;
        std::string reasonHas; // empty: a file can be made there
    };
    const Case cases[] = {
        {dir + "/open", ""},
        {dir + "/to-open", ""},
        {dir + "/plain", "is not a folder"},
        {dir + "/missing", "does not exist"},
        {dir + "/plain/below", "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string problem = folderProblem(c.folder);
        if (c.reasonHas.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.reasonHas), std::string::npos) << problem;
    }
    EXPECT_EQ(testenv::otherFiles(dir + "/open"), "");

    // A read-only folder, or where no mount can be made a file in its place:
    // refused with a reason.
    const std::string limited = testenv::freshDir("probe-ro");
    const auto run = projecttest::runInLimitedFolder(
        limited, projecttest::FolderLimit::ReadOnly, 0, false,
        [](const std::string& d) { testenv::writeText(d + "/kept", "kept\n"); },
        [&](const std::string& where) {
            std::string problems;
            const std::string problem = folderProblem(limited);
            if (problem.find("cannot create a file in " + limited) == std::string::npos &&
                problem.find("is not a folder") == std::string::npos)
                problems += "reason: " + problem + "; ";
            if (testenv::otherFiles(where, {"kept"}) != "")
                problems += "left: " + testenv::otherFiles(where, {"kept"});
            return problems;
        });
    if (run.skipped)
        GTEST_SKIP() << "no way to limit a folder here";
    EXPECT_EQ(run.problems, "") << run.how;
}
