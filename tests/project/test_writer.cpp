// Saving whole projects: the steps' signals, the layout of the file as
// Python's zipfile and ElementTree see it, and saves that fail.

#include "grid.h"
#include "leftovernames.h"
#include "limitedfolder.h"
#include "otheruser.h"
#include "projecttestutil.h"
#include "save_project.h"
#include "signallog.h"
#include "targetfile.h"
#include "testenv.h"

#include "load_project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace projecttest;
namespace fs = std::filesystem;

namespace
{

// Runs saveProjectThreadEntry on a separate std::thread and joins it before returning, so every
// reference the lambda captures (writer, project, root, survey, result) outlives the thread. When
// withRefraction is false a null refraction pointer is passed, and the save then writes no
// refraction.xml, as WithoutRefractionDataThereIsNoRefractionEntry checks.
int saveOnThread(ProjectWriter& writer, const std::string& project, const std::string& root,
                 Survey& survey, bool withRefraction = true)
{
    // Starts at -1 so a run that never set it can be told apart from the 0 and 1 the tests expect.
    int result = -1;
    std::thread worker([&] {
        result = saveProjectThreadEntry(&writer, project, root, &survey.document,
                                        withRefraction ? survey.refraction.get() : nullptr,
                                        std::cref(survey.palettes));
    });
    worker.join();
    return result;
}

// Opens the project as the window's open does; the reader's result, and the
// number of shots it read into *shots.
int loadProject(const std::string& project, const std::string& root, size_t* shots = nullptr)
{
    // Every output the reader fills is made fresh here, so the shot count reflects only this open.
    projectReader reader;
    TomoDocument document;
    Grid grid;
    std::vector<double> velocities;
    std::vector<bool> flags;
    ColorPaletteList palettes;
    // The refraction structure is bound to this document, the same one the reader fills.
    refractionDataStructure refraction(&document);
    const int result = reader.loadProject(project, root, &document, &grid, &velocities, &flags,
                                          &refraction, &palettes);
    // The count is taken from traceSets after the read, so for S2 it is 2, one per .sg2 shot file.
    if (shots)
        *shots = document.traceSets.size();
    return result;
}

// The exact order of signals in a successful save with refraction data; tests compare log.names()
// to it element by element, so order matters as well as membership.
const std::vector<std::string> successSignals = {
    "saved_tomo_xml",   "saved_grid",       "saved_traces",   "saved_palettes",
    "saved_refraction", "saved_compressed", "saved_completed"};

// Saves S2 on a worker thread into fresh folders, then checks that the signals came in the success
// order, that the work root is left empty, that the entries come in a fixed order, and that
// selected values read back from each XML entry are as expected.
TEST(ProjectWriter, SavedS2HasTheLayout)
{
    Survey s2;
    const std::string shots = testenv::freshDir("layout-shots");
    buildS2(s2, shots);
    const std::string root = testenv::freshDir("layout-root") + "/";
    const std::string project = testenv::freshDir("layout") + "/s2.tervo";
    ProjectWriter writer;
    SignalLog log(writer);
    // 0 is success here; failed saves in the later tests return 1.
    ASSERT_EQ(saveOnThread(writer, project, root, s2), 0);
    EXPECT_EQ(writer.status, 0);
    EXPECT_EQ(log.names(), successSignals);
    EXPECT_EQ(listing(root), std::vector<std::string>{}); // the save's folder is gone

    // In the returned values, keys are entry/element paths; a key with a trailing "#" holds the
    // number of items under that path.
    const QJsonObject seen = checkProject(project, shots);
    EXPECT_EQ(seen["errors"].toArray(), QJsonArray());
    EXPECT_EQ(seen["entries"].toArray(),
              (QJsonArray{"tomodoc.xml", "grid.xml", "traces.xml", "palettes.xml", "s1.sg2",
                          "s2.sg2", "refraction.xml"}));
    const QJsonObject values = seen["values"].toObject();
    // Reads the count stored at path + "#"; an absent key gives an undefined value, whose empty
    // string converts to 0.
    const auto items = [&](const QString& path) { return values[path + "#"].toString().toInt(); };
    // Velocities and draw flags must both hold 12 items, so the two arrays stay the same length.
    EXPECT_EQ(items("grid.xml/velocities"), 12);
    EXPECT_EQ(items("grid.xml/to_be_draw"), 12);
    // Exact equality: the value written as text must read back to the same double.
    EXPECT_EQ(values["grid.xml/velocities/value5"].toString().toDouble(), 0.001);
    EXPECT_EQ(values["grid.xml/to_be_draw/value1"].toString(), "false");
    // Compared as std::string so the UTF-8 bytes, the spaces at both ends and the & and <
    // characters must come back exactly as written, neither trimmed nor left escaped.
    EXPECT_EQ(values["tomodoc.xml/title"].toString().toStdString(), " Linea \xC3\xA8 & <1> ");
    EXPECT_EQ(values["traces.xml/wave_type"].toString(), "3");
    EXPECT_EQ(items("traces.xml/shot_pos"), 2);
    EXPECT_EQ(items("traces.xml/filenames"), 2);
    EXPECT_EQ(items("traces.xml/traceSet1"), 4);
    EXPECT_EQ(items("traces.xml/traceSet0/value0/filtered"), 0);
    // The stored palette count must agree with the number of palettes actually written.
    EXPECT_EQ(values["palettes.xml/n_palettes"].toString().toInt(), items("palettes.xml/palettes"));
    // One refraction layer entry per record of the document's ttArray.
    EXPECT_EQ(items("refraction.xml/ttLayer"), items("tomodoc.xml/ttArray"));
    EXPECT_EQ(items("refraction.xml/phnt_A"), 2);
    EXPECT_EQ(items("refraction.xml/phnt_R"), 2);
    EXPECT_EQ(items("refraction.xml/refractData/cData"), 2);
    // For each palette, the stored gradient count must match the stops actually written and stay
    // within the palette's n_colors, and the stops' mval values must rise strictly.
    for (int p = 0; p < items("palettes.xml/palettes"); ++p) {
        const QString palette = QString("palettes.xml/palettes/value%1/").arg(p);
        const int stops = items(palette + "color_gradient/color");
        EXPECT_EQ(values[palette + "color_gradient/n_colors"].toString().toInt(), stops);
        EXPECT_LE(stops, values[palette + "n_colors"].toString().toInt());
        // Starts at 1 and compares stop k-1 with stop k; a palette with 0 or 1 stops checks no
        // order at all.
        for (int k = 1; k < stops; ++k)
            EXPECT_LT(values[palette + QString("color_gradient/color/value%1/mval").arg(k - 1)]
                          .toString()
                          .toDouble(),
                      values[palette + QString("color_gradient/color/value%1/mval").arg(k)]
                          .toString()
                          .toDouble());
    }
}

// project/s2.tervo was written from S2 (buildS2 over project/s1.sg2 and
// project/s2.sg2) by the writer as it was before archives were streamed to
// disk. Every save of S2 must give the same entries, bytes and methods: files
// written by either version open in the other.
TEST(ProjectWriter, S2SavesTheBytesOfTheCommittedProject)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("fixture-shots"));
    const std::string project = testenv::freshDir("fixture") + "/s2.tervo";
    ProjectWriter writer;
    ASSERT_EQ(saveOnThread(writer, project, testenv::freshDir("fixture-root") + "/", s2), 0);
    // The compare mode of projectZip returns JSON whose differences array is empty only when both
    // archives match; on a mismatch the streamed message prints every difference.
    const QJsonObject seen =
        QJsonDocument::fromJson(QByteArray::fromStdString(projectZip(
                                    {"compare", testenv::fixture("project/s2.tervo"), project})))
            .object();
    EXPECT_EQ(seen["differences"].toArray(), QJsonArray())
        << QJsonDocument(seen["differences"].toArray()).toJson().toStdString();
}

TEST(ProjectWriter, WithoutRefractionDataThereIsNoRefractionEntry)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("norefraction-shots"));
    const std::string project = testenv::freshDir("norefraction") + "/s2.tervo";
    ProjectWriter writer;
    SignalLog log(writer);
    ASSERT_EQ(
        saveOnThread(writer, project, testenv::freshDir("norefraction-root") + "/", s2, false), 0);
    std::vector<std::string> expected = successSignals;
    // find must succeed, since saved_refraction is in the list; only that name is removed and the
    // others keep their order.
    expected.erase(std::find(expected.begin(), expected.end(), "saved_refraction"));
    EXPECT_EQ(log.names(), expected);
    EXPECT_EQ(
        checkProject(project)["entries"].toArray(),
        (QJsonArray{"tomodoc.xml", "grid.xml", "traces.xml", "palettes.xml", "s1.sg2", "s2.sg2"}));
}

TEST(ProjectWriter, ShotFilesOfOneNameInTwoFoldersGetTwoEntries)
{
    // Two lines recorded into identically numbered files.
    Survey s2;
    const std::string shots = testenv::freshDir("samename-shots");
    buildS2(s2, shots);
    const std::string other = testenv::freshDir("samename-other");
    // A second shot file with the same file name s1.sg2, copied into a different folder.
    QFile::copy(QString::fromStdString(testenv::fixture("project/other_s1.sg2")),
                QString::fromStdString(other + "/s1.sg2"));
    TomoDocument second;
    ASSERT_EQ(second.loadSeismicFile(other + "/s1.sg2"), 0);
    // Trace set 1 now comes from the other folder's s1.sg2, so both trace sets share one file
    // name.
    s2.document.traceSets[1] = second.traceSets[0];
    const std::string project = testenv::freshDir("samename") + "/p.tervo";
    ProjectWriter writer;
    ASSERT_EQ(saveOnThread(writer, project, testenv::freshDir("samename-root") + "/", s2), 0);

    const QJsonObject seen = checkProject(project);
    // The second file gets "_1" before its extension rather than overwriting the first entry, and
    // traces.xml refers to the entry names, not to the original file names.
    EXPECT_EQ(seen["entries"].toArray(),
              (QJsonArray{"tomodoc.xml", "grid.xml", "traces.xml", "palettes.xml", "s1.sg2",
                          "s1_1.sg2", "refraction.xml"}));
    const QJsonObject values = seen["values"].toObject();
    EXPECT_EQ(values["traces.xml/filenames/value0"].toString(), "s1.sg2");
    EXPECT_EQ(values["traces.xml/filenames/value1"].toString(), "s1_1.sg2");
    const std::string dir = testenv::freshDir("samename-entries");
    QDir().mkpath(QString::fromStdString(dir));
    projectReader reader;
    // read_ZIP unpacks the archive into dir; the byte comparisons that follow show each entry
    // holds the file from its own folder, not two copies of one file.
    ASSERT_EQ(reader.read_ZIP(project, dir + "/"), 0);
    EXPECT_EQ(testenv::readBytes(dir + "/s1.sg2"), testenv::readBytes(shots + "/s1.sg2"));
    EXPECT_EQ(testenv::readBytes(dir + "/s1_1.sg2"), testenv::readBytes(other + "/s1.sg2"));
}

// ---- saves that fail -----------------------------------------------------------

enum class Failure {
    // A shot file is deleted after the survey has loaded it, so packing cannot find it.
    ShotMissing,
    // The save's work root is limited to 16 KiB.
    TemporaryRootFull,
    // The target folder has room for the old project only.
    TargetFolderFull,
    // The target folder cannot be written.
    TargetFolderReadOnly,
    // The old project file has mode 0444.
    TargetMarkedReadOnly
};

// One failure to provoke and what the save must report for it; the case's name also becomes the
// test's name.
struct FailureCase {
    const char* name;
    Failure failure;
    // The single signal the failed save must end with.
    const char* terminal;
    // An empty prefix accepts any failure text, since rfind("", 0) returns 0.
    const char* reasonStart = ""; // the start of the writer's failure, when it matters
};

// Every case except TemporaryRootFull ends at the packing step with error_saved_compressed.
const FailureCase failureCases[] = {
    {"ShotFileMissing", Failure::ShotMissing, "error_saved_compressed"},
    // S2's traces.xml (about 17 KB) is the first file that does not fit.
    {"TemporaryRootFull", Failure::TemporaryRootFull, "error_saved_traces"},
    {"TargetFolderFull", Failure::TargetFolderFull, "error_saved_compressed"},
    {"TargetFolderReadOnly", Failure::TargetFolderReadOnly, "error_saved_compressed"},
    // Refused before any work, as a write in place would be.
    {"TargetMarkedReadOnly", Failure::TargetMarkedReadOnly, "error_saved_compressed",
     "cannot write "},
};

// Holds no state; each case comes from GetParam.
class FailedSave : public ::testing::TestWithParam<FailureCase>
{
};

// Every failure keeps the old project, leaves no folder of the save behind
// and ends with exactly one terminal signal.
TEST_P(FailedSave, KeepsTheOldProject)
{
    const FailureCase& c = GetParam();
    Survey s2;
    const std::string shots = testenv::freshDir(std::string("failed-shots-") + c.name);
    buildS2(s2, shots);
    const std::string root = testenv::freshDir(std::string("failed-root-") + c.name) + "/";
    const std::string target = testenv::freshDir(std::string("failed-target-") + c.name);
    const std::string project = target + "/old.tervo";
    {
        // The first save calls saveProject directly and must succeed; its bytes become the old
        // project every check compares against.
        ProjectWriter first;
        ASSERT_EQ(first.saveProject(project, root, &s2.document, s2.refraction.get(), s2.palettes),
                  0);
    }
    const std::vector<unsigned char> old = testenv::readBytes(project);
    // After this edit a new save would give different bytes, so an unchanged old.tervo shows the
    // failed save never replaced it.
    s2.document.ttArray[0].ttMisurati[3] = 0.031; // an edit since

    // Gathers every problem into one string instead of stopping at the first, so an empty result
    // means all checks held. The save always targets project and root, while the checks read
    // targetNow and rootNow, the folders as the limited run passes them in.
    const auto saveAndCheck = [&](const std::string& targetNow, const std::string& rootNow) {
        ProjectWriter writer;
        SignalLog log(writer);
        std::string problems;
        capturedErrors([&] {
            // Both the returned value and writer.status must be 1.
            if (saveOnThread(writer, project, root, s2) != 1 || writer.status != 1)
                problems += "status " + std::to_string(writer.status) + "; ";
        });
        // terminal() must hold exactly the case's one terminal signal, no more and no fewer.
        if (log.terminal() != std::vector<std::string>{c.terminal})
            problems += "signals: " + log.text() + "; ";
        // rfind with position 0 returns 0 only when failure begins with reasonStart.
        if (writer.failure.rfind(c.reasonStart, 0) != 0)
            problems += "failure: " + writer.failure + "; ";
        // Reads old.tervo whole; a missing file reads as empty and so differs from old.
        std::ifstream in(targetNow + "/old.tervo", std::ios::binary);
        if (std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}) != old)
            problems += "old.tervo changed; ";
        // Nothing else, such as a temporary or a lock file, may stay beside the old project.
        if (listing(targetNow) != std::vector<std::string>{"old.tervo"})
            problems += "target folder holds more than old.tervo; ";
        if (!listing(rootNow).empty())
            problems += "work folder not empty; ";
        return problems;
    };

    // Holds the outcome of a limited-folder run; the two cases that return early never fill it.
    LimitedRun run;
    switch (c.failure) {
    case Failure::ShotMissing:
        // buildS2 has already loaded this shot, so only the packing step, which reads the file
        // again, meets its absence.
        QFile::remove(QString::fromStdString(shots + "/s2.sg2"));
        EXPECT_EQ(saveAndCheck(target, root), "");
        return;
    case Failure::TargetMarkedReadOnly: {
        // Root may write any file: as root the check is made as the file's
        // owner would make it, with that real user id.
        const bool asRoot = ::geteuid() == 0;
        // As root the file goes to user 12345 and the save runs as that user; otherwise the runner
        // keeps the file and is already its owner.
        const uid_t owner = asRoot ? 12345 : ::geteuid();
        ASSERT_EQ(::chown(project.c_str(), owner, gid_t(-1)), 0);
        // 0444 leaves no write bit, not even for the owner.
        ASSERT_EQ(::chmod(project.c_str(), 0444), 0);
        // When set, user stays in place until the case returns, so the whole save runs under it.
        std::unique_ptr<testenv::OtherUser> user;
        if (asRoot) {
            user = std::make_unique<testenv::OtherUser>(owner, std::vector<gid_t>{::getegid()},
                                                        testenv::OtherUser::Real);
            ASSERT_TRUE(user->ok());
        }
        EXPECT_EQ(saveAndCheck(target, root), "");
        return;
    }
    case Failure::TemporaryRootFull:
        // Limits the work root to 16 * 1024 bytes with no setup step; the save must fail while
        // writing traces.xml.
        run = runInLimitedFolder(
            root, FolderLimit::Full, 16 * 1024, true, [](const std::string&) {},
            [&](const std::string& where) { return saveAndCheck(target, where); });
        break;
    case Failure::TargetFolderFull: {
        // Room for the old project, not for the new one beside it.
        const long pages = long((old.size() + 4095) / 4096) + 1;
        run = runInLimitedFolder(
            target, FolderLimit::Full, pages * 4096, false,
            [&](const std::string& dir) { testenv::writeBytes(dir + "/old.tervo", old); },
            [&](const std::string& where) { return saveAndCheck(where, root); });
        break;
    }
    case Failure::TargetFolderReadOnly:
        // No size applies to a read-only folder, hence 0.
        run = runInLimitedFolder(
            target, FolderLimit::ReadOnly, 0, false,
            [&](const std::string& dir) { testenv::writeBytes(dir + "/old.tervo", old); },
            [&](const std::string& where) { return saveAndCheck(where, root); });
        break;
    }
    // Skipped, not failed, when this machine offers no way to limit a folder.
    if (run.skipped)
        GTEST_SKIP() << "no way to limit a folder here";
    // Prints the way the folder was limited.
    std::cout << "limited by " << run.how << std::endl;
    EXPECT_EQ(run.problems, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSave, ::testing::ValuesIn(failureCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- saves that leave the file where and whose it was -------------------------

enum class Older { ThroughALink, AnotherUsers, AnotherGroups, OwnerNotKept };

// One way the older file differs from a plain file of the runner; the name also becomes the test's
// name.
struct KeptCase {
    const char* name;
    Older older;
};

const KeptCase keptCases[] = {
    {"ThroughASymbolicLink", Older::ThroughALink},
    {"AnotherUsersFile", Older::AnotherUsers},
    {"AFileOfAnotherGroupOfTheRunner", Older::AnotherGroups},
    {"AnOwnerThatCannotBeKept", Older::OwnerNotKept},
};

// Holds no state; each case comes from GetParam.
class KeptSave : public ::testing::TestWithParam<KeptCase>
{
};

// The saved project replaces the file a link leads to, and keeps the older
// file's owner, group and mode; where this user may not keep the owner (it
// may write the file through its group), the save says so.
TEST_P(KeptSave, TheProjectStaysWhereAndWhoseItWas)
{
    const KeptCase& c = GetParam();
    const bool asRoot = ::geteuid() == 0;
    const gid_t otherGroup = testenv::otherGroup();
    // Giving a file to another user id needs root, so these cases need it too.
    if (!asRoot && (c.older == Older::AnotherUsers || c.older == Older::OwnerNotKept))
        GTEST_SKIP() << "only root can make another user's file";
    // otherGroup() gives gid_t(-1) when the runner belongs to no second group.
    if (c.older == Older::AnotherGroups && otherGroup == gid_t(-1))
        GTEST_SKIP() << "the runner has no second group";
    Survey s2;
    const std::string shots = testenv::freshDir(std::string("kept-shots-") + c.name);
    buildS2(s2, shots);
    const std::string workRoot = testenv::freshDir(std::string("kept-root-") + c.name) + "/";
    const std::string dir = testenv::freshDir(std::string("kept-") + c.name);
    const std::string real = dir + "/real.tervo";
    {
        ProjectWriter first;
        // The first save makes real.tervo, which every case saves over again.
        ASSERT_EQ(first.saveProject(real, workRoot, &s2.document, s2.refraction.get(), s2.palettes),
                  0);
    }
    // A changed title shows afterwards that the second save really reached real.tervo.
    s2.document.title = "second save";

    // The path the second save targets; only the link case changes it.
    std::string project = real;
    // The owner, group and mode the file must have after the second save; mode 0 means the file
    // keeps what the first save gave it and is neither chowned nor chmodded.
    struct Owner {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    } expected{0, 0, 0};
    std::unique_ptr<testenv::OtherUser> user;
    switch (c.older) {
    case Older::ThroughALink:
        project = dir + "/link.tervo";
        // A relative link target, so the link resolves inside dir whatever the working folder.
        fs::create_symlink("real.tervo", project);
        break;
    case Older::AnotherUsers:
        // Owner 12345, group 23456, mode 0640.
        expected = {12345, 23456, 0640};
        break;
    case Older::AnotherGroups:
        // The runner's own user with its second group, mode 0664.
        expected = {::geteuid(), otherGroup, 0664};
        break;
    case Older::OwnerNotKept:
        // User 12346 of group 23456 saves a file of user 12345 and that group.
        expected = {12346, 23456, 0664};
        ::chmod(std::getenv("HOME"), 0711);
        for (const std::string& folder : {dir, workRoot})
            ::chmod(folder.c_str(), 0777);
        break;
    }
    if (expected.mode != 0) {
        // For OwnerNotKept the file goes to 12345, yet 12346 is expected after the save, since
        // that user cannot keep the older owner.
        ASSERT_EQ(::chown(real.c_str(), c.older == Older::OwnerNotKept ? 12345 : expected.uid,
                          expected.gid),
                  0);
        ASSERT_EQ(::chmod(real.c_str(), expected.mode), 0);
    }
    if (c.older == Older::OwnerNotKept) {
        // From here on the save runs with the effective user 12346 in group 23456.
        user = std::make_unique<testenv::OtherUser>(12346, std::vector<gid_t>{23456},
                                                    testenv::OtherUser::Effective);
        ASSERT_TRUE(user->ok());
        // AT_EACCESS checks with the effective ids, so this asks whether user 12346 may write into
        // and search dir.
        if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            GTEST_SKIP() << "the test folders cannot be reached by another user";
    }
    // Clears owner changes recorded so far, so the take after the save sees only this save's
    // changes.
    takeOwnerChanges();
    ProjectWriter writer;
    capturedErrors([&] { EXPECT_EQ(saveOnThread(writer, project, workRoot, s2), 0); });
    // The other user is dropped before the checks that follow.
    user.reset();
    EXPECT_EQ(writer.failure, "");

    // Reads real, so the link case checks the file the link leads to.
    const QJsonObject seen = checkProject(real, shots);
    EXPECT_EQ(seen["errors"].toArray(), QJsonArray());
    EXPECT_EQ(seen["values"].toObject()["tomodoc.xml/title"].toString(), "second save");
    if (c.older == Older::ThroughALink) {
        EXPECT_TRUE(fs::is_symlink(project));
        EXPECT_EQ(fs::read_symlink(project), "real.tervo");
        // The link is still a link to real.tervo; no regular file took its place and no temporary
        // stayed beside it.
        EXPECT_EQ(listing(dir), (std::vector<std::string>{"link.tervo", "real.tervo"}));
    } else {
        struct stat st {
        };
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, expected.uid);
        EXPECT_EQ(st.st_gid, expected.gid);
        // 07777 keeps the permission and special bits and drops the file-type bits of st_mode.
        EXPECT_EQ(st.st_mode & 07777, expected.mode);
        EXPECT_EQ(listing(dir), std::vector<std::string>{"real.tervo"});
    }
    // Only OwnerNotKept records a change, one entry for real with false; every other case records
    // none.
    const std::vector<OwnerChange> expectedChanges = c.older == Older::OwnerNotKept
                                                         ? std::vector<OwnerChange>{{real, false}}
                                                         : std::vector<OwnerChange>{};
    EXPECT_EQ(takeOwnerChanges(), expectedChanges);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptSave, ::testing::ValuesIn(keptCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A save through a link and one through the real name are saves of one file:
// they share the lock.
TEST(ProjectWriter, ASaveThroughALinkTakesTheLockOfTheRealFile)
{
    const std::string dir = testenv::freshDir("link-lock");
    // A placeholder file to pack; its content does not matter here.
    testenv::writeText(dir + "/tomodoc.xml", "<cereal/>");
    ProjectWriter writer;
    // The first call creates real.tervo, which the link below points at.
    ASSERT_EQ(writer.compress_project(dir + "/real.tervo", {dir + "/tomodoc.xml"}), 0);
    fs::create_symlink("real.tervo", dir + "/link.tervo");
    // Held under the real name's lock file, not under link.tervo's.
    QLockFile running(QString::fromStdString(dir + "/real.tervo.lock"));
    ASSERT_TRUE(running.tryLock(0));
    capturedErrors([&] {
        // Saving through link.tervo must be refused with 1, so the writer resolved the link before
        // taking the lock.
        EXPECT_EQ(writer.compress_project(dir + "/link.tervo", {dir + "/tomodoc.xml"}), 1);
    });
    EXPECT_NE(writer.failure.find("is being opened or saved by another Tervanelo"),
              std::string::npos)
        << writer.failure;
    // The refused save leaves the link as it was.
    EXPECT_TRUE(fs::is_symlink(dir + "/link.tervo"));
}

TEST(ProjectWriter, ATargetInsideAWorkSubFolderIsRefused)
{
    // The next open would delete it.
    Survey s2;
    buildS2(s2, testenv::freshDir("inside-shots"));
    const std::string root = testenv::freshDir("inside-root") + "/";
    // A subfolder of the work root; the target p.tervo is put inside it.
    QDir().mkpath(QString::fromStdString(root + "1700000000000"));
    ProjectWriter writer;
    SignalLog log(writer);
    capturedErrors(
        [&] { EXPECT_EQ(saveOnThread(writer, root + "1700000000000/p.tervo", root, s2), 1); });
    // error_saved_compressed is the only signal, so none of the earlier steps ran before the
    // refusal.
    EXPECT_EQ(log.names(), std::vector<std::string>{"error_saved_compressed"});
    // Nothing was written into the subfolder.
    EXPECT_EQ(listing(root + "1700000000000"), std::vector<std::string>{});
}

// A survey the reader would refuse is not written: the old project stays,
// and the reason is the reader's.
TEST(ProjectWriter, ASurveyThatWouldNotOpenIsNotSaved)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("unsaved-shots"));
    const std::string root = testenv::freshDir("unsaved-root") + "/";
    const std::string project = testenv::freshDir("unsaved") + "/s2.tervo";
    {
        ProjectWriter first;
        ASSERT_EQ(first.saveProject(project, root, &s2.document, s2.refraction.get(), s2.palettes),
                  0);
    }
    const std::vector<unsigned char> old = testenv::readBytes(project);
    // Each case damages one field and gives the exact failure text the save must report.
    const struct {
        const char* name;
        std::function<void(TomoDocument&)> damage;
        const char* reason;
    } cases[] = {
        {"spread moved, times not", [](TomoDocument& d) { d.ttArray[1].indexStesa = 1; },
         "record 1 names spread 1 of 1"},
        {"a time list too short", [](TomoDocument& d) { d.ttArray[0].ttMisurati.pop_back(); },
         "record 0 has times for another number of receivers than its spread"},
        {"a pick not a number", [](TomoDocument& d) { d.ttArray[1].ttMisurati[0] = std::nan(""); },
         "record 1: measured time 0 is not a number"},
        {"a receiver at infinity", [](TomoDocument& d) { d.goephonesStringSet[0][2].x = HUGE_VAL; },
         "receiver 2 of spread 0 has a position that is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Survey damaged;
        // A fresh survey for each case, so one damage does not carry into the next.
        buildS2(damaged, testenv::freshDir("unsaved-damaged"));
        c.damage(damaged.document);
        ProjectWriter writer;
        SignalLog log(writer);
        capturedErrors([&] { EXPECT_EQ(saveOnThread(writer, project, root, damaged), 1); });
        // The text must match in full, not just begin with it.
        EXPECT_EQ(writer.failure, c.reason);
        // The save stops at its first step and emits nothing after it.
        EXPECT_EQ(log.names(), std::vector<std::string>{"error_saved_tomo_xml"});
        // The old project's bytes are left as they were.
        EXPECT_EQ(testenv::readBytes(project), old);
        // No work folder stays behind in the root.
        EXPECT_EQ(listing(root), std::vector<std::string>{});
    }
}

// A save of a project that a running process saves too is refused; a save
// that ends in a moment is waited for.
TEST(ProjectWriter, ASaveRunningElsewhereIsRefusedOrWaitedFor)
{
    const std::string dir = testenv::freshDir("running");
    testenv::writeText(dir + "/tomodoc.xml", "<cereal/>");
    ProjectWriter writer;
    {
        // Held for this block only; the lock is released when running leaves scope.
        QLockFile running(QString::fromStdString(dir + "/p.tervo.lock"));
        ASSERT_TRUE(running.tryLock(0));
        capturedErrors([&] {
            EXPECT_EQ(writer.compress_project(dir + "/p.tervo", {dir + "/tomodoc.xml"}), 1);
        });
        // The failure names the project's full path, then the reason.
        EXPECT_EQ(writer.failure, dir + "/p.tervo is being opened or saved by another Tervanelo");
        // A refused save creates no project file.
        EXPECT_FALSE(fs::exists(dir + "/p.tervo"));
    }
    // Held through a pointer so it can be released while the save below is still waiting.
    auto ending = std::make_unique<QLockFile>(QString::fromStdString(dir + "/p.tervo.lock"));
    ASSERT_TRUE(ending->tryLock(0));
    int result = -1;
    // The save runs on another thread, since this one must release the lock while it waits.
    std::thread save([&] {
        capturedErrors(
            [&] { result = writer.compress_project(dir + "/p.tervo", {dir + "/tomodoc.xml"}); });
    });
    // 100 ms lets the save begin and find the lock held before it is released.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ending.reset();
    save.join();
    EXPECT_EQ(result, 0) << writer.failure;
    // Only the project and the packed file remain: no lock file and no temporary.
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"p.tervo", "tomodoc.xml"}));
}

// A save killed while copying the packed project leaves at most a marked
// temporary beside it (where the file system cannot make unnamed files). A
// save, an open and the start-up remove those no running save holds, and no
// other file: the user's "survey.tervo.backup" has the shape of the names
// libzip gives its temporaries.
TEST(ProjectWriter, OnlyLeftoversOfKilledSavesGo)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("leftovers-shots"));
    const std::string root = testenv::freshDir("leftovers-root") + "/";
    const std::string dir = testenv::freshDir("leftovers");
    const std::string project = dir + "/survey.tervo";
    {
        ProjectWriter first;
        ASSERT_EQ(first.saveProject(project, root, &s2.document, s2.refraction.get(), s2.palettes),
                  0);
    }
    // Files of the user whose names resemble leftovers, but which must survive every step.
    const std::vector<std::string> users = {"survey.tervo.backup", "survey.tervo.a1B2c3",
                                            "survey.tervo.bak",    ".survey.tervo.abc123",
                                            "other.tervo.Ab12Cd",  "survey.tervo.lock7"};
    for (const std::string& name : users)
        testenv::writeText(dir + "/" + name, "the user's " + name);
    // Both follow the marked pattern of a hidden name, the project name and ".tervanelo-" with six
    // characters.
    const std::string killed = ".survey.tervo.tervanelo-Ab12Cd";
    const std::string held = ".survey.tervo.tervanelo-Cd34Ef";
    // Writes the file and sets both its access and modification times 120 seconds in the past;
    // true when the times were set.
    const auto leaveTemporary = [&](const std::string& name) {
        const std::string file = dir + "/" + name;
        testenv::writeText(file, "part of a project");
        const time_t when = std::time(nullptr) - 120;
        const timespec times[2] = {{when, 0}, {when, 0}};
        return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
    };
    // A running save holds the lock of its temporary.
    ASSERT_TRUE(leaveTemporary(held));
    // Opening the file and taking an exclusive flock on it is how a running save holds its
    // temporary here.
    const int running = ::open((dir + "/" + held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    const struct {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"a save",
         [&] {
             ProjectWriter writer;
             EXPECT_EQ(saveOnThread(writer, project, root, s2), 0) << writer.failure;
         }},
        {"an open", [&] { EXPECT_EQ(loadProject(project, root), 0); }},
        {"the start-up", [&] { removeSaveLeftoversIn(dir); }},
    };
    // Each step recreates killed first, so every step must remove it anew while leaving held and
    // every user file.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(leaveTemporary(killed));
        capturedErrors(step.run);
        std::vector<std::string> expected = users;
        expected.push_back("survey.tervo");
        expected.push_back(held);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listing(dir), expected);
        // The user files' contents are checked too, not just their names.
        for (const std::string& name : users)
            EXPECT_EQ(testenv::readText(dir + "/" + name), "the user's " + name);
    }
    ::close(running);
    // After all three steps the project still reads without errors.
    EXPECT_EQ(checkProject(project)["errors"].toArray(), QJsonArray());
}

// Names of 250 and 253 bytes leave no room for the marked temporary beside
// them, and the second none for ".lock": both are shortened, the project is
// saved under its lock and opens, and the start-up finds its leftovers by
// their shortened names.
TEST(ProjectWriter, LongNamedProjectsAreSavedOpenedAndSwept)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("long-shots"));
    const std::string root = testenv::freshDir("long-root") + "/";
    // 250 + 5 for ".lock" is 255 and still fits; 253 + 5 is 258 and does not.
    for (const size_t bytes : {size_t(250), size_t(253)}) {
        SCOPED_TRACE(bytes);
        const std::string dir = testenv::freshDir("long");
        // A name of exactly bytes bytes ending in ".tervo".
        const std::string name = testenv::nameOf(bytes, 'p', ".tervo");
        const std::string project = dir + "/" + name;
        ProjectWriter writer;
        capturedErrors([&] { EXPECT_EQ(saveOnThread(writer, project, root, s2), 0); });
        EXPECT_EQ(writer.failure, "");
        // The project alone remains, under its full name: no lock file or temporary stays.
        EXPECT_EQ(listing(dir), std::vector<std::string>{name});
        EXPECT_EQ(checkProject(project)["errors"].toArray(), QJsonArray());

        // Held by another save, the lock refuses this one.
        const std::string lock =
            (bytes + 5 <= 255 ? name : testenv::shortened(name, 255 - 5)) + ".lock";
        {
            QLockFile running(QString::fromStdString(dir + "/" + lock));
            ASSERT_TRUE(running.tryLock(0));
            ProjectWriter second;
            // Held under that name, the lock makes the second save fail with 1.
            capturedErrors([&] { EXPECT_EQ(saveOnThread(second, project, root, s2), 1); });
            EXPECT_NE(second.failure.find("is being opened or saved by another Tervanelo"),
                      std::string::npos)
                << second.failure;
        }

        size_t shots = 0;
        // The long-named project must open and yield as many trace sets as S2 has.
        capturedErrors([&] { EXPECT_EQ(loadProject(project, root, &shots), 0); });
        EXPECT_EQ(shots, s2.document.traceSets.size());

        // The name a killed save's temporary gets when the project name leaves no room for the
        // full marked form.
        const std::string killed = testenv::shortLeftover(name, "Ab12Cd");
        testenv::writeText(dir + "/" + killed, "part of a project");
        const time_t when = std::time(nullptr) - 120;
        const timespec times[2] = {{when, 0}, {when, 0}};
        // Backdated 120 seconds, like the leftovers in OnlyLeftoversOfKilledSaves.
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir + "/" + killed).c_str(), times, 0), 0);
        removeSaveLeftoversIn(dir);
        // The sweep removed the shortened leftover and left the project.
        EXPECT_EQ(listing(dir), std::vector<std::string>{name});
    }
}

// Under a file-size limit the kernel sends SIGXFSZ, which would end the
// program without a word: the save must fail as on a full disk instead.
TEST(ProjectWriter, AFileSizeLimitFailsTheSave)
{
    Survey s2;
    buildS2(s2, testenv::freshDir("limit-shots"));
    const std::string root = testenv::freshDir("limit-root") + "/";
    const std::string project = testenv::freshDir("limit") + "/s2.tervo";
    // A child process, so the file-size limit and any SIGXFSZ touch only the child and not the
    // test runner.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // 8192 bytes for both the soft and the hard limit.
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The child's output is silenced so the save's messages do not mix into the test output.
        std::cerr.setstate(std::ios::failbit);
        std::cout.setstate(std::ios::failbit);
        ProjectWriter writer;
        // Called directly, with no extra thread, in the child.
        const int result = saveProjectThreadEntry(&writer, project, root, &s2.document,
                                                  s2.refraction.get(), s2.palettes);
        // _exit ends the child without running the parent's destructors or atexit handlers; exit
        // code 0 only when the save reported the failure in its result, its status and its failure
        // text.
        _exit(result == 1 && writer.status == 1 && !writer.failure.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal, such as SIGXFSZ, did not exit normally.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The failed save leaves no project file at the target.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(project)));
}

} // namespace
