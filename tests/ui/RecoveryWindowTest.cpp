/*
 * Exercises crash recovery in the main window. leaveCopy writes a recovery copy of a modified
 * project through z7::Recovery into the state directory, which ScopedEnv points into the temporary
 * directory through XDG_STATE_HOME. start then builds TZ7set1, and the window's start-up question
 * takes its answer from the yes/no/cancel answers queued in ScriptedDialogs. The tests check
 * whether the copy survives a restore, a discard, a timer tick, a save and the window's
 * destruction.
 */
#include "shell/RecoveryController.h"
#include "shell/TZ7set1.h"
#include "app/Files.h"
#include "app/Text.h"
#include "library/ModuleLibrary.h"
#include "session/Session.h"

#include "TestApplication.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

const char* const TestLibrary =
    "57|1|System|Controller values|ICSS.A.A|ICSS.B.B|ICSS.C.C|ICSS.D.D|ICSS.E.E|ICSS.F.F|ICSS.G.G|ICSS.H.H|"
    "ICSS.I.I|ICSS.J.J|DOSS.Boot.BootTrg|DOSS.Second.SecTrg|IOSS.Logon.Logon|\\\r\n";

class RecoveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        // The module library file goes into Z7System under the test directory, which is the
        // directory start hands to the window.
        std::filesystem::create_directories(dir.file("Z7System"));
        dir.write("Z7System/Z7MODDEF.TXT", TestLibrary);
    }
    // The window's own controller writes here as well, as the timer test shows through copyLeft.
    // leaveCopy hands this path to Recovery directly.
    std::string copies() const { return dir.file("state/z7set/recovery/"); }
    // A copy left by a crash of a window that had changed the project at projectPath.
    void leaveCopy(const std::string& projectPath) {
        z7::ModuleLibrary library;
        std::vector<std::string> messages;
        library.loadFromLines(z7::splitLines(TestLibrary), messages);
        z7::Project project;
        project.resetToNew();
        project.fileName = projectPath;
        project.projectNotes = "Work of the crashed window";
        project.needToSave = true;
        z7::Recovery recovery(copies());
        // With needToSave set, tick at time 0 must write a copy. waitIdle lets that write finish
        // before lastError is read.
        ASSERT_TRUE(recovery.tick(project, library, 0));
        recovery.waitIdle();
        ASSERT_EQ(recovery.lastError(), "");
    }
    TZ7set1& start() {
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        QCoreApplication::processEvents();  // the start-up question
        return *window;
    }
    bool copyLeft(const std::string& projectPath) const {
        return z7::fileExists(copies() + z7::recoveryCopyName(projectPath));
    }

    z7::test::TempDir dir;
    // Declared after dir because member order is construction order, and its value is a path
    // inside dir.
    z7::test::ScopedEnv state {"XDG_STATE_HOME", dir.file("state").c_str()};
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(RecoveryWindow, RestoreKeepsTheProjectModifiedUntilACleanExit) {
    const std::string projectPath = dir.file("Pumps.zxn");
    leaveCopy(projectPath);
    dialogs.yesNoCancelAnswers = {z7::Dialogs::YesNoCancel::Yes};  // the first button, "Restore"
    const z7::Project& project = start().session().project();
    EXPECT_EQ(project.projectNotes, "Work of the crashed window");
    EXPECT_EQ(project.fileName, projectPath);
    EXPECT_TRUE(project.needToSave);
    EXPECT_TRUE(copyLeft(projectPath)) << "the work is still only in the copy";
    // Destroying the window is the clean exit, and it removes the copy left by the restore.
    window.reset();
    EXPECT_FALSE(copyLeft(projectPath));
}

TEST_F(RecoveryWindow, DiscardRemovesTheCopyAndStartsAfresh) {
    leaveCopy("");
    dialogs.yesNoCancelAnswers = {z7::Dialogs::YesNoCancel::No};  // untitled: "Restore" or "Discard"
    const z7::Project& project = start().session().project();
    EXPECT_EQ(project.projectNotes, "");
    EXPECT_FALSE(project.needToSave);
    EXPECT_FALSE(copyLeft(""));
}

TEST_F(RecoveryWindow, TheTimerCopiesAModifiedProjectAndASaveRemovesIt) {
    TZ7set1& w = start();
    auto* controller = w.findChild<RecoveryController*>();
    ASSERT_NE(controller, nullptr);
    z7::Project& project = w.session().project();
    project.fileName = dir.file("Plant.zxn");
    project.markChanged();
    controller->tick(0);
    controller->recovery().waitIdle();
    EXPECT_TRUE(copyLeft(project.fileName));
    EXPECT_FALSE(z7::fileExists(dir.file("Plant.zxn"))) << "never beside the project";
    ASSERT_TRUE(w.session().commands().saveProject());
    // The save clears the modified state, so the next tick removes the copy instead of writing it.
    controller->tick(1);
    EXPECT_FALSE(copyLeft(project.fileName));
}

}  // namespace
