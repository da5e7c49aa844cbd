#include "leftovernames.h"
#include "limitedfolder.h"
#include "otheruser.h"
#include "targetfile.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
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

// ---- Disks without locks ----

// Every lock fails as on an NFS disk without its lock daemon; counted.
int lockCalls = 0;
int noLocks(int, int)
{
    ++lockCalls;
    errno = ENOLCK;
    return -1;
}

struct LocksFail {
    LocksFail()
    {
        lockCalls = 0;
        setLockCall(noLocks);
    }
    ~LocksFail() { setLockCall(nullptr); }
};

void age(const std::string& file, time_t seconds)
{
    const time_t when = std::time(nullptr) - seconds;
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// Where no lock can be taken the lock guards nothing: files are written, the
// exports' folder check finds nothing wrong, and no leftover is removed,
// since none can be shown to be unheld.
TEST(WholeFile, ADiskWithoutLocksIsWrittenAndKeepsItsLeftovers)
{
    const std::string dir = testenv::freshDir("no-locks");
    const std::string path = dir + "/out.txt";
    testenv::writeText(path, older);
    const std::string leftover = ".out.txt.tervanelo-Ab12Cd";
    testenv::writeText(dir + "/" + leftover, "part of a file");
    age(dir + "/" + leftover, 120);
    bool written = false, fresh = false;
    std::string reason, freshReason, problem;
    {
        const LocksFail locks;
        written = writeWholeFile(path, "new bytes\n", &reason);
        fresh = writeWholeFile(dir + "/fresh.txt", "fresh\n", &freshReason);
        problem = folderProblem(dir);
        EXPECT_GT(lockCalls, 0);
    }
    EXPECT_TRUE(written) << reason;
    EXPECT_TRUE(fresh) << freshReason;
    EXPECT_EQ(testenv::readText(path), "new bytes\n");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(testenv::otherFiles(dir, {"out.txt", "fresh.txt"}), leftover + " ");
}

// ---- Long names ----

using testenv::nameOf;
using testenv::shortLeftover;

// 85 CJK characters: 255 bytes, the longest name the disk takes.
std::string cjkName()
{
    std::string name;
    for (int i = 0; i < 85; ++i)
        name += "\xe6\xb8\xac"; // 測
    return name;
}

// Names the disk takes but the marked temporary beside them would not: the
// temporary's name is shortened, and the write goes through.
TEST(WholeFile, NamesUpToTheDisksLimitAreWritten)
{
    struct Case {
        const char* name;
        std::string file;
        bool existing;
    };
    const Case cases[] = {
        {"a new 250-byte name", nameOf(250, 'n', ".txt"), false},
        {"an existing 250-byte name", nameOf(250, 'e', ".txt"), true},
        {"a new name of 85 CJK characters", cjkName(), false},
        {"an existing name of 85 CJK characters", cjkName(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testenv::freshDir("long-names");
        const std::string path = dir + "/" + c.file;
        if (c.existing) {
            testenv::writeText(path, older);
            ::chmod(path.c_str(), 0640);
        }
        std::string reason;
        ASSERT_TRUE(writeWholeFile(path, "new bytes\n", &reason)) << reason;
        EXPECT_EQ(testenv::readText(path), "new bytes\n");
        if (c.existing) {
            EXPECT_EQ(testenv::fileMode(path), 0640u);
        }
        EXPECT_EQ(testenv::otherFiles(dir, {c.file}), "");
    }
    // One byte more than the disk takes: refused before anything is written.
    const std::string dir = testenv::freshDir("long-names");
    std::string reason;
    EXPECT_FALSE(writeWholeFile(dir + "/" + nameOf(256, 'x', ".txt"), "x", &reason));
    EXPECT_EQ(reason,
              "cannot write " + dir + "/" + nameOf(256, 'x', ".txt") + ": File name too long");
}

// The sweep finds a long name's leftovers by the shortened name; another long
// name sharing its first 200 bytes has other leftovers, which stay.
TEST(WholeFile, LeftoversOfLongNamesAreTheirOwn)
{
    const std::string dir = testenv::freshDir("long-leftovers");
    const std::string first = std::string(200, 'p') + nameOf(50, 'a', ".txt");
    const std::string second = std::string(200, 'p') + nameOf(50, 'b', ".txt");
    const std::string mine = shortLeftover(first, "Ab12Cd");
    const std::string theirs = shortLeftover(second, "Ab12Cd");
    ASSERT_NE(mine, theirs);
    for (const std::string& leftover : {mine, theirs}) {
        ASSERT_LE(leftover.size(), 255u);
        testenv::writeText(dir + "/" + leftover, "part of a file");
        age(dir + "/" + leftover, 120);
    }
    std::string reason;
    ASSERT_TRUE(writeWholeFile(dir + "/" + first, "new bytes\n", &reason)) << reason;
    EXPECT_EQ(testenv::otherFiles(dir, {first}), theirs + " ");
}

// ---- Owners and who may read and write ----

// An access ACL set as the tests need it, through libacl.
struct AclEntry {
    acl_tag_t tag;
    id_t id;         // users and groups only
    unsigned rights; // 4 read, 2 write, 1 execute
};

bool setAcl(const std::string& path, const std::vector<AclEntry>& entries)
{
    acl_t acl = acl_init(int(entries.size()));
    bool ok = acl != nullptr;
    for (const AclEntry& e : entries) {
        acl_entry_t entry;
        acl_permset_t set;
        ok = ok && acl_create_entry(&acl, &entry) == 0 && acl_set_tag_type(entry, e.tag) == 0 &&
             ((e.tag != ACL_USER && e.tag != ACL_GROUP) || acl_set_qualifier(entry, &e.id) == 0) &&
             acl_get_permset(entry, &set) == 0 && acl_clear_perms(set) == 0 &&
             (!(e.rights & 4) || acl_add_perm(set, ACL_READ) == 0) &&
             (!(e.rights & 2) || acl_add_perm(set, ACL_WRITE) == 0) &&
             acl_set_permset(entry, set) == 0;
    }
    ok = ok && acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    if (acl)
        acl_free(acl);
    return ok;
}

// The rights user uid of groups may use on path, as access(2) finds them: 4
// read, 2 write.
unsigned rightsOf(const std::string& path, uid_t uid, std::vector<gid_t> groups)
{
    const testenv::OtherUser user(uid, std::move(groups), testenv::OtherUser::Real);
    if (!user.ok())
        return 99;
    return (::access(path.c_str(), R_OK) == 0 ? 4u : 0u) |
           (::access(path.c_str(), W_OK) == 0 ? 2u : 0u);
}

// Users and groups of the owner table.
constexpr uid_t Owner = 12345, Writer = 12346, Named = 12347, WritersMate = 12348;
constexpr gid_t OwnersGroup = 23456, WritersGroup = 23457, AnotherGroup = 23458;

struct OwnerCase {
    const char* name;
    mode_t mode;
    std::vector<AclEntry> acl; // empty: none
    uid_t writer;
    std::vector<gid_t> writerGroups;
    bool withoutAcl; // on a file system that keeps no ACL
    // After the write:
    uid_t uid;
    gid_t gid;
    bool reported; // in takeOwnerChanges
    bool ownerLockedOut;
    // Who may then read (4) and write (2) the file.
    std::vector<std::pair<uid_t, std::vector<gid_t>>> users;
    std::vector<unsigned> rights;
};

void PrintTo(const OwnerCase& c, std::ostream* out)
{
    *out << c.name;
}

// Nobody gains a right, nobody loses one: the owner, a named user, a member
// of the owner's group and one of the writer's group.
const std::vector<std::pair<uid_t, std::vector<gid_t>>> everyone = {
    {Owner, {OwnersGroup}}, {Named, {OwnersGroup}}, {WritersMate, {WritersGroup}}};

const OwnerCase ownerCases[] = {
    // Written through the group: the owner is not kept, the ACL carried
    // keeps the owner's rights, and a set-user-id bit goes with the owner.
    {"AGroupMemberRewritesAnotherUsersFile",
     04664,
     {},
     Writer,
     {OwnersGroup},
     false,
     Writer,
     OwnersGroup,
     true,
     false,
     everyone,
     {6, 6, 4}},
    {"AnotherUserRewritesThroughAnAclEntry",
     0640,
     {{ACL_USER_OBJ, 0, 6},
      {ACL_USER, Writer, 6},
      {ACL_GROUP_OBJ, 0, 4},
      {ACL_MASK, 0, 6},
      {ACL_OTHER, 0, 0}},
     Writer,
     {WritersGroup},
     false,
     Writer,
     WritersGroup,
     true,
     false,
     everyone,
     {6, 4, 0}},
    {"TheOwnerRewritesItsFileWithAnAcl",
     0640,
     {{ACL_USER_OBJ, 0, 6},
      {ACL_USER, Named, 6},
      {ACL_GROUP_OBJ, 0, 4},
      {ACL_MASK, 0, 6},
      {ACL_OTHER, 0, 0}},
     Owner,
     {OwnersGroup},
     false,
     Owner,
     OwnersGroup,
     false,
     false,
     {{Owner, {OwnersGroup}}, {Named, {WritersGroup}}, {WritersMate, {OwnersGroup}}},
     {6, 6, 4}},
    // Without ACLs the owner, not in its own file's group here, keeps only
    // what other may: the box says so.
    {"ADiskWithoutAcls",
     0660,
     {},
     Writer,
     {OwnersGroup},
     true,
     Writer,
     OwnersGroup,
     true,
     true,
     {{Owner, {AnotherGroup}}},
     {0}},
};

class OwnerTable : public ::testing::TestWithParam<OwnerCase>
{
};

// Another user's file, or one with an ACL, rewritten: it stays whose it was
// as far as this user may keep it, and who may read and write it does not
// change. Root only: it makes files of other users and writes as them.
TEST_P(OwnerTable, WhoMayReadAndWriteIsKept)
{
    const OwnerCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's file and write as a third user";
    const std::string dir = testenv::freshDir(std::string("owner-") + c.name);
    // The writing user must reach the folder.
    ::chmod(std::getenv("HOME"), 0711);
    ::chmod(dir.c_str(), 0777);
    const auto run = [&](const std::string& where) {
        std::string problems;
        const std::string path = where + "/out.txt";
        testenv::writeText(path, older);
        if (::chown(path.c_str(), Owner, OwnersGroup) != 0 || ::chmod(path.c_str(), c.mode) != 0)
            return std::string("the older file cannot be made");
        if (!c.acl.empty() && !setAcl(path, c.acl))
            return std::string("the ACL cannot be set: ") + std::strerror(errno);
        takeOwnerChanges();
        bool ok = false;
        std::string reason;
        {
            testenv::OtherUser user(c.writer, c.writerGroups, testenv::OtherUser::Effective);
            if (!user.ok())
                return std::string("cannot write as another user");
            if (::faccessat(AT_FDCWD, where.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
                return std::string("the folder cannot be reached by another user");
            ok = writeWholeFile(path, "new bytes\n", &reason);
        }
        if (!ok)
            return "not written: " + reason;
        struct stat st {
        };
        ::stat(path.c_str(), &st);
        if (st.st_uid != c.uid || st.st_gid != c.gid)
            problems +=
                "owner " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + "; ";
        if (st.st_mode & (S_ISUID | S_ISGID))
            problems += "a set-id bit stayed; ";
        if (testenv::readText(path) != "new bytes\n")
            problems += "other bytes; ";
        const std::vector<OwnerChange> changes = takeOwnerChanges();
        const std::vector<OwnerChange> expected =
            c.reported ? std::vector<OwnerChange>{{path, c.ownerLockedOut}}
                       : std::vector<OwnerChange>{};
        if (!(changes == expected))
            problems += "owner changes: " + std::to_string(changes.size()) +
                        (changes.empty()             ? ""
                         : changes[0].ownerLockedOut ? " locked out"
                                                     : "") +
                        "; ";
        for (size_t i = 0; i < c.users.size(); ++i) {
            const unsigned rights = rightsOf(path, c.users[i].first, c.users[i].second);
            if (rights != c.rights[i])
                problems += "user " + std::to_string(c.users[i].first) + " may " +
                            std::to_string(rights) + ", not " + std::to_string(c.rights[i]) + "; ";
        }
        if (testenv::otherFiles(where, {"out.txt"}) != "")
            problems += "left: " + testenv::otherFiles(where, {"out.txt"});
        return problems;
    };
    if (!c.withoutAcl) {
        EXPECT_EQ(run(dir), "");
        return;
    }
    const auto limited = projecttest::runInLimitedFolder(
        dir, projecttest::FolderLimit::WithoutAcl, 0, false,
        [](const std::string& d) { ::chmod(d.c_str(), 0777); }, run);
    if (limited.skipped)
        GTEST_SKIP() << "no file system without ACLs can be mounted here";
    EXPECT_EQ(limited.problems, "") << limited.how;
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnerTable, ::testing::ValuesIn(ownerCases),
                         [](const auto& p) { return std::string(p.param.name); });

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
