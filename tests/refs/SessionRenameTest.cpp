/*
 * Checks that a rename applied through the session is a single history step covering both the
 * project's BASIC module list and the BASIC source file on disk. The test opens the example
 * project and copies its BASIC source into a temporary folder. The locator points the rename at
 * that copy. It then plans and applies the rename, undoes and redoes it, and compares the module
 * list and the file's bytes at each point.
 */
#include "refs/SessionRename.h"

#include "app/Files.h"
#include "link/TimerLoop.h"
#include "refs/Rename.h"
#include "session/Session.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

// A rename in the window is one step of the session's history, the BASIC source it rewrote
// included: undo puts the source's lines back with the project's, redo writes the new ones again.
TEST(SessionRename, UndoAndRedoTakeTheRewrittenSourceAlong) {
    test::ScriptedDialogs dialogs;
    TimerLoop loop;
    Session session(dialogs, Z7_SOURCE_DIR "/", LinkSession::timersOf(loop));
    session.preferences().systemDirectory = Z7_SOURCE_DIR "/system/";
    session.loadLibrary();
    ASSERT_TRUE(session.commands().openPath(Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn"));
    test::TempDir sources;
    std::string original, error;
    ASSERT_TRUE(readFileBytes(Z7_SOURCE_DIR "/examples/basic/PUMPCTL.BAS", original, error)) << error;
    sources.write("PUMPCTL.BAS", original);
    // The locator returns the temporary copy's path, or an empty string when the file is not
    // there. The rename therefore rewrites the copy and never the example in the source tree.
    const SourceLocator locator = [&](const std::string& file) {
        return fileExists(sources.file(file)) ? sources.file(file) : std::string {};
    };

    // The name must resolve to exactly one target; the plan below uses front().
    const std::vector<RenameTarget> targets = renameTargetsOf(session.project(), "PUMPCTL1.STATE$[20]");
    ASSERT_EQ(targets.size(), 1u);
    const RenamePlan plan = planRename(session.project(), session.library(), targets.front(), "TEXT$", locator);
    ASSERT_TRUE(plan.ok()) << plan.error;
    // This snapshot is the reference for undo, which must bring it back, and for redo, which must
    // make the list differ again.
    const std::vector<std::string> modulesBefore = session.project().basicModules;
    ASSERT_TRUE(renameInSession(session, plan, error)) << error;
    const std::string renamed = sources.read("PUMPCTL.BAS");
    ASSERT_NE(renamed, original);
    // rfind from position 0 only matches at the start, so this checks that the undo step's text
    // begins with "Rename ".
    EXPECT_EQ(session.history().undoText().rfind("Rename ", 0), 0u) << session.history().undoText();

    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.project().basicModules, modulesBefore);
    EXPECT_EQ(sources.read("PUMPCTL.BAS"), original);
    ASSERT_TRUE(session.redo());
    EXPECT_NE(session.project().basicModules, modulesBefore);
    EXPECT_EQ(sources.read("PUMPCTL.BAS"), renamed);
    // Any dialog whose text starts with "error:" fails the test. This catches errors reported to
    // the user rather than through return values.
    for (const std::string& shown : dialogs.shown) EXPECT_NE(shown.rfind("error:", 0), 0u) << shown;
}

}  // namespace
}  // namespace z7
