/*
 * Tests the background recovery copies. Recovery::tick takes the time in seconds and posts a write
 * of the project's file lines when the project has unsaved changes and an interval has passed;
 * waitIdle waits for that write. Each copy is named from its project's path and holds that path on
 * its first line. A save or discard removes it. A later Recovery lists pending copies, skipping
 * those another live Recovery still owns, and restore loads one into a session. Restricting the
 * file size limit tests that a failed write keeps the previous copy.
 */
#include "session/Recovery.h"

#include "app/Files.h"
#include "app/ProjectFile.h"
#include "link/TimerLoop.h"
#include "session/Session.h"
#include "support/LargeProject.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <filesystem>
#include <sys/resource.h>

namespace z7 {
namespace {

namespace fs = std::filesystem;
using test::ScriptedDialogs;
using test::TempDir;

// fileLines passes the project's own save date, so an original and its restored copy render alike.
struct RecoveryRig {
    ScriptedDialogs dialogs;
    TimerLoop loop;
    Session session {dialogs, Z7_SOURCE_DIR "/", LinkSession::timersOf(loop)};
    RecoveryRig() {
        session.preferences().systemDirectory = Z7_SOURCE_DIR "/system/";
        session.loadLibrary();
    }
    std::vector<std::string> fileLines() const {
        return buildProjectFileLines(session.project(), session.library(), session.project().dateOfLastSave);
    }
};

// The error_code overload returns an empty list for a missing folder instead of throwing.
std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory, error)) names.push_back(entry.path().filename().string());
    return names;
}

// Keeps only the copy files, which leaves lock files out, sorted for a stable comparison.
std::vector<std::string> copiesIn(const std::string& directory) {
    std::vector<std::string> copies = filesIn(directory);
    std::erase_if(copies, [](const std::string& name) { return !name.ends_with(".z7recovery"); });
    std::sort(copies.begin(), copies.end());
    return copies;
}

// markChanged makes the project modified, which tick needs before it writes anything.
void edit(Project& project, const std::string& notes) {
    project.projectNotes = notes;
    project.markChanged();
}

TEST(RecoveryCopyName, KeepsProjectsApartAndNamesThem) {
    EXPECT_EQ(recoveryCopyName(""), "untitled.z7recovery");
    // The same file name in two folders must give two names. The same path must give the same
    // name, and no slash may appear, so the copy stays in the copies folder.
    const std::string a = recoveryCopyName("/home/ann/plant/Pumps.zxn");
    const std::string b = recoveryCopyName("/home/ann/other/Pumps.zxn");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("Pumps_zxn-", 0), 0U) << a;
    EXPECT_EQ(a, recoveryCopyName("/home/ann/plant/Pumps.zxn"));
    EXPECT_EQ(a.find('/'), std::string::npos);
}

TEST(Recovery, WritesAModifiedProjectAndRestoresItModified) {
    TempDir folder;
    const std::string projectPath = folder.file("Pumps.zxn");
    RecoveryRig original;
    original.session.project().fileName = projectPath;
    edit(original.session.project(), "Changed before the crash");
    {
        Recovery recovery(folder.dir() + "recovery/");
        // A true result means a write was posted. The write is finished by the time waitIdle
        // returns, which is why lastError is read only after it.
        ASSERT_TRUE(recovery.tick(original.session.project(), original.session.library(), 0));
        recovery.waitIdle();
        EXPECT_EQ(recovery.lastError(), "");
    }  // no clean exit: the copy stays

    RecoveryRig next;
    Recovery recovery(folder.dir() + "recovery/");
    // The earlier Recovery is destroyed, so its copy now counts as pending.
    const std::vector<RecoveryCopy> copies = recovery.pendingCopies();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies[0].projectPath, projectPath);
    ASSERT_TRUE(recovery.restore(copies[0], next.session).ok());
    EXPECT_EQ(next.fileLines(), original.fileLines());
    EXPECT_EQ(next.session.project().fileName, projectPath);
    // A restored project is still modified, so it must be saved to keep the recovered work.
    EXPECT_TRUE(next.session.project().needToSave);
    // Not beside the project: the project's folder holds only the recovery folder.
    EXPECT_EQ(filesIn(folder.dir()), std::vector<std::string> {"recovery"});
}

TEST(Recovery, WritesAtMostEveryIntervalAndOnlyWhatChanged) {
    TempDir folder;
    RecoveryRig rig;
    Recovery recovery(folder.dir());
    Project& project = rig.session.project();
    // At time 0 nothing is written while nothing is changed.
    EXPECT_FALSE(recovery.tick(project, rig.session.library(), 0)) << "an unmodified project has no copy";
    edit(project, "one");
    EXPECT_TRUE(recovery.tick(project, rig.session.library(), 0));
    edit(project, "two");
    // Changed again, but one second short of the interval since the write at 0, so nothing is
    // written.
    EXPECT_FALSE(recovery.tick(project, rig.session.library(), Recovery::IntervalSeconds - 1));
    EXPECT_TRUE(recovery.tick(project, rig.session.library(), Recovery::IntervalSeconds));
    // Ten intervals later, but with no edit since the last write, nothing is written.
    EXPECT_FALSE(recovery.tick(project, rig.session.library(), 10 * Recovery::IntervalSeconds)) << "nothing new";
    recovery.waitIdle();
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(readTextLines(folder.file("untitled.z7recovery"), lines, error)) << error;
    // The first line is the project path header; the rest must equal the project file's lines.
    lines.erase(lines.begin());
    EXPECT_EQ(lines, rig.fileLines());
}

TEST(Recovery, ASaveOrACleanExitRemovesTheCopy) {
    TempDir folder;
    RecoveryRig rig;
    Project& project = rig.session.project();
    Recovery recovery(folder.dir());
    edit(project, "one");
    ASSERT_TRUE(recovery.tick(project, rig.session.library(), 0));
    recovery.waitIdle();
    ASSERT_EQ(copiesIn(folder.dir()).size(), 1U);
    project.needToSave = false;  // saved
    // With the project saved, tick removes the copy and its lock and writes nothing.
    EXPECT_FALSE(recovery.tick(project, rig.session.library(), 1));
    EXPECT_TRUE(filesIn(folder.dir()).empty());

    edit(project, "two");
    // Only 2 s after the write at 0, yet it writes, because the save restarted the interval.
    ASSERT_TRUE(recovery.tick(project, rig.session.library(), 2)) << "a save starts the interval afresh";
    recovery.discard();  // clean exit
    EXPECT_TRUE(filesIn(folder.dir()).empty());
}

TEST(Recovery, TwoWindowsOnOneProjectKeepApartAndNeitherOffersTheOthersCopy) {
    TempDir folder;
    const std::string projectPath = folder.file("Pumps.zxn");
    RecoveryRig first;
    RecoveryRig second;
    first.session.project().fileName = projectPath;
    second.session.project().fileName = projectPath;
    edit(first.session.project(), "first window");
    edit(second.session.project(), "second window");
    Recovery one(folder.dir());
    // Held by pointer so the second window's Recovery can be destroyed partway through the test.
    auto two = std::make_unique<Recovery>(folder.dir());
    ASSERT_TRUE(one.tick(first.session.project(), first.session.library(), 0));
    ASSERT_TRUE(two->tick(second.session.project(), second.session.library(), 0));
    one.waitIdle();
    two->waitIdle();
    const std::vector<std::string> copies = copiesIn(folder.dir());
    // Both copies are for the same project path, so their names must differ beyond the path part.
    ASSERT_EQ(copies.size(), 2U) << "neither overwrote the other";

    Recovery starting(folder.dir());
    EXPECT_TRUE(starting.pendingCopies().empty()) << "both windows still run";
    // Destruction without discard leaves the copy behind, and it becomes pending for starting.
    two.reset();  // the second window ends without a clean exit, as in a crash
    const std::vector<RecoveryCopy> left = starting.pendingCopies();
    ASSERT_EQ(left.size(), 1U);
    RecoveryRig restored;
    ASSERT_TRUE(starting.restore(left[0], restored.session).ok());
    EXPECT_EQ(restored.fileLines(), second.fileLines());
    // The count stays at 2, so restoring did not delete either copy.
    EXPECT_EQ(copiesIn(folder.dir()).size(), 2U) << "the first window's copy stays";
}

TEST(Recovery, OffersOnlyCopiesNewerThanTheirProject) {
    TempDir folder;
    const std::string copies = folder.dir() + "recovery/";
    fs::create_directories(copies);
    // All times are set relative to one instant, so the ages compare exactly.
    const auto now = fs::file_time_type::clock::now();
    struct Case {
        const char* project;
        bool projectExists;
        int projectAgeSeconds;  // the copy is 100 s old
        bool offered;
    };
    // The copy is 100 s old. A project saved 10 s ago is newer and not offered; one saved 500 s
    // ago is older and offered. A missing project or an untitled one is always offered.
    const Case cases[] = {
        {"Saved later.zxn", true, 10, false},
        {"Saved before.zxn", true, 500, true},
        {"Gone.zxn", false, 0, true},
        {"", false, 0, true},
    };
    for (const Case& c : cases) {
        // An empty project name gives an empty path, which names the untitled copy.
        const std::string projectPath = c.project[0] ? folder.file(c.project) : std::string();
        if (c.projectExists) {
            folder.write(c.project, "project");
            fs::last_write_time(projectPath, now - std::chrono::seconds(c.projectAgeSeconds));
        }
        const std::string copyPath = copies + recoveryCopyName(projectPath);
        std::string error;
        // Written by hand, with the path as the header line; no live Recovery owns these copies.
        ASSERT_TRUE(writeLinesAtomic(copyPath, {projectPath, "lines"}, error)) << error;
        fs::last_write_time(copyPath, now - std::chrono::seconds(100));
    }
    Recovery recovery(copies);
    std::vector<std::string> offered;
    for (const RecoveryCopy& copy : recovery.pendingCopies()) offered.push_back(copy.projectPath);
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.offered) expected.push_back(c.project[0] ? folder.file(c.project) : std::string());
    std::sort(expected.begin(), expected.end());
    // Both lists are sorted, since the order of pendingCopies is not part of the test.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, expected);
    // Listing the pending copies deletes a copy that its project's save has overtaken.
    EXPECT_FALSE(fileExists(copies + recoveryCopyName(folder.file("Saved later.zxn")))) << "overtaken by a save";
}

TEST(Recovery, AWriteThatFailsMidwayLeavesTheOldCopyWhole) {
    TempDir folder;
    RecoveryRig rig;
    Project& project = rig.session.project();
    Recovery recovery(folder.dir());
    edit(project, "the old copy");
    ASSERT_TRUE(recovery.tick(project, rig.session.library(), 0));
    recovery.waitIdle();
    const std::string copyPath = folder.file("untitled.z7recovery");
    const std::string oldCopy = folder.read("untitled.z7recovery");
    ASSERT_FALSE(oldCopy.empty());

    // The large project is far over the file size limit: the disk "fills" halfway through.
    Project large = test::largeProject();
    large.fileName.clear();
    large.needToSave = true;
    // The old limit is kept so it can be put back after the tick.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    // While SIGXFSZ is ignored, going past the limit makes the write fail with an error instead of
    // ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool posted = recovery.tick(large, rig.session.library(), Recovery::IntervalSeconds);
    recovery.waitIdle();
    // The limit and handler are restored before any assertion, so a failing ASSERT cannot leave
    // them set for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The tick still posts, since the project is modified and the interval has passed; only the
    // write fails.
    ASSERT_TRUE(posted);
    EXPECT_NE(recovery.lastError(), "");
    EXPECT_EQ(folder.read("untitled.z7recovery"), oldCopy);
    std::vector<std::string> files = filesIn(folder.dir());
    std::sort(files.begin(), files.end());
    // Only the old copy and its lock remain, with no partly written file left in the folder.
    EXPECT_EQ(files, (std::vector<std::string> {"untitled.z7recovery", "untitled.z7recovery.lock"})) << "no half-written file";
}

}  // namespace
}  // namespace z7
