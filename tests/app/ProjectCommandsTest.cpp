/*
 * Tests ProjectCommands, which carries out new, open, open recent, open by path, save, save as and
 * notes editing on a shared Project, ModuleLibrary, Preferences and dialog object. The fixture
 * loads a one-definition library, fixes the save time and starts a new project. ScriptedDialogs
 * returns queued answers to confirmations and file dialogs, and records each message as "confirm:
 * …" or "error: …". The tests cover the unsaved-changes guard, that a failed or cancelled open
 * keeps the current project, its marks and the recent list, that saving forces the .zxn extension
 * and leaves old files alone on failure, and the recent list's order and size.
 */
#include "app/ProjectCommands.h"
#include "app/ProjectFile.h"
#include "library/ModuleLibrary.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace z7;

namespace {

class ProjectCommandsTest : public ::testing::Test {
protected:
    // commands is declared after project, library, preferences and dialogs, so those members are
    // constructed before it receives them.
    ProjectCommandsTest() : commands(project, library, preferences, dialogs) {
        std::vector<std::string> messages;
        // Loads a single module definition. Any load messages are collected and not checked.
        library.loadFromLines({"57|1|System|The controller|SCSC.Name.N|DOSG.Boot.BootTrg|\\"}, messages);
        // A fixed clock makes the save date written into files predictable, as
        // SaveWithoutANameAsksForOne checks.
        commands.saveDateTime = [] { return "11/12/2026 16:00:00"; };
        // Nothing has changed yet, so this New asks no question, and each test starts from a
        // one-instance project.
        commands.newProject();
    }

    // A project file with one extra instance, written through the writer.
    std::string writeProject(const std::string& name) {
        // Builds a separate project with one extra system-type instance, named after the file name
        // up to its first dot (PUMP for PUMP.zxn). Opening the file then gives two instances.
        Project other;
        Jobrecord pump = makeSystemInstance();
        pump.name = name.substr(0, name.find('.'));
        other.appendInstance(pump);
        std::string error;
        // "then" is only the save-date text, which no test checks.
        EXPECT_TRUE(writeProjectFile(other, library, dir.file(name), "then", error)) << error;
        return dir.file(name);
    }

    // Queues the path as the file dialog's answer before opening, so the open dialog returns it.
    void open(const std::string& path) {
        dialogs.fileAnswers.push_back(path);
        commands.openProject();
    }

    test::TempDir dir;
    ModuleLibrary library;
    Project project;
    Preferences preferences;
    test::ScriptedDialogs dialogs;
    ProjectCommands commands;
};

}  // namespace

TEST_F(ProjectCommandsTest, OpenReadsTheFileAndSetsTheMarks) {
    open(writeProject("PUMP.zxn"));
    // No confirmation is shown, because the new project had no changes.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(project.instanceCount(), 2);
    EXPECT_EQ(project.instance(2).name, "PUMP");
    EXPECT_EQ(project.fileName, dir.file("PUMP.zxn"));
    // The caption is the version text, two spaces and the full path.
    EXPECT_EQ(commands.caption(), "V5.63  " + dir.file("PUMP.zxn"));
    EXPECT_FALSE(project.needToSave);
    // A freshly opened project needs no save but still needs a compile, and projectPresent is set.
    EXPECT_TRUE(project.needToCompile);
    EXPECT_TRUE(project.projectPresent);
    EXPECT_EQ(preferences.recentProjects, std::vector<std::string> {dir.file("PUMP.zxn")});
}

TEST_F(ProjectCommandsTest, GuardKeepsAnUnsavedProjectOnNo) {
    // An edited binding plus markChanged sets both needToSave and needToCompile, so the guard will
    // ask.
    project.instance(1).bindings[1] = "edited";
    project.markChanged();
    // One "No" each for New, Open and Open Recent. Each call stops at the guard, so the edit and
    // both marks survive.
    dialogs.confirmAnswers = {false, false, false};
    commands.newProject();
    open(writeProject("A.zxn"));
    commands.openRecent(dir.file("A.zxn"));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(3, "confirm: Project has changed, OK to delete?"));
    EXPECT_EQ(project.instance(1).bindings[1], "edited");
    EXPECT_TRUE(project.needToSave);
    EXPECT_TRUE(project.needToCompile);

    // A "Yes" lets New replace the project, which clears the binding and both marks.
    dialogs.confirmAnswers = {true};
    commands.newProject();
    EXPECT_EQ(project.instance(1).bindings[1], "");
    EXPECT_FALSE(project.needToSave);
    EXPECT_FALSE(project.needToCompile);
}

TEST_F(ProjectCommandsTest, FailedOrCancelledOpenKeepsTheOpenProjectAndItsMarks) {
    struct Case {
        const char* what;
        std::string fileContent;  // empty: no such file; "-": dialog cancelled
        const char* message;      // start of the error shown, or "" for none
    };
    const Case cases[] = {
        {"not a project", "hello\r\n", "error: Referenced file is not Z7/Z3 program."},
        {"bad number", "!Unit type|\r\n9|0\r\n!C\r\n0|x|\r\n", "error: Project file "},
        {"missing file", "", "error: Cannot open "},
        {"cancelled", "-", ""},
    };
    // A successfully opened file is the baseline that every failing case must leave in place.
    const std::string opened = writeProject("PUMP.zxn");
    open(opened);
    int resets = 0;
    // Reset hooks run only when a project is actually replaced, so the count must stay 0 through
    // all cases.
    commands.addResetHook([&resets] { ++resets; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Re-edit before each case so the guard asks again and the edit can be checked afterwards.
        project.instance(2).bindings[1] = "edited";
        commands.storeNotes("old notes");
        dialogs.shown.clear();
        // Because the guard is answered Yes, each failure comes from the open itself.
        dialogs.confirmAnswers = {true};  // OK to delete the changes
        const std::string path = dir.file("X.zxn");
        // Removing X.zxn gives the "missing file" case no file and stops a file from an earlier
        // case leaking into the next.
        std::filesystem::remove(path);
        // With no file answer queued, the open dialog acts as cancelled.
        if (c.fileContent == "-") {
            commands.openProject();
        } else {
            if (!c.fileContent.empty()) dir.write("X.zxn", c.fileContent);
            open(path);
        }
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown[0], "confirm: Project has changed, OK to delete?");
        if (*c.message) {
            ASSERT_EQ(dialogs.shown.size(), 2u);
            // rfind with position 0 matches only at the start, so this checks that the message
            // begins with the expected prefix.
            EXPECT_EQ(dialogs.shown[1].rfind(c.message, 0), 0u) << dialogs.shown[1];
            // Every error message also names the path that was tried.
            EXPECT_NE(dialogs.shown[1].find(path), std::string::npos) << dialogs.shown[1];
        } else {
            EXPECT_EQ(dialogs.shown.size(), 1u);
        }
        EXPECT_EQ(resets, 0);
        ASSERT_EQ(project.instanceCount(), 2);
        EXPECT_EQ(project.instance(2).bindings[1], "edited");
        EXPECT_EQ(project.projectNotes, "old notes");
        EXPECT_EQ(project.fileName, opened);
        EXPECT_EQ(commands.caption(), "V5.63  " + opened);
        EXPECT_TRUE(project.needToSave);
        EXPECT_TRUE(project.needToCompile);
        EXPECT_TRUE(project.projectPresent);
        // A failed open is not added to the recent list.
        EXPECT_EQ(preferences.recentProjects, std::vector<std::string> {opened});
    }
    // Neither a failed open from the recent list nor one from the command line replaces it.
    dialogs.shown.clear();
    // One Yes for openRecent and one for openPath, since both pass through the guard.
    dialogs.confirmAnswers = {true, true};
    commands.openRecent(dir.file("gone.zxn"));
    EXPECT_FALSE(commands.openPath(dir.file("gone.zxn")));
    // Each call shows its guard confirmation and then its error, which makes four messages.
    EXPECT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(project.fileName, opened);
    EXPECT_TRUE(project.needToSave);
}

TEST_F(ProjectCommandsTest, ASuccessfulOpenResetsTheOwnersOnceAndReplacesTheProject) {
    int resets = 0;
    bool marksCallbackKept = false;
    commands.addResetHook([&resets] { ++resets; });
    // The callback is set on the project before the open, to check that replacing the project
    // keeps it.
    project.onMarksChanged = [&marksCallbackKept] { marksCallbackKept = true; };
    commands.storeNotes("old notes");
    // storeNotes has already fired the callback, so clear the flag and count only firings during
    // the open.
    marksCallbackKept = false;
    // storeNotes marked the project changed, so the guard asks once.
    dialogs.confirmAnswers = {true};
    open(writeProject("PUMP.zxn"));
    // A single open resets the owners exactly once.
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(marksCallbackKept);
    // The old project's notes do not carry over into the opened one.
    EXPECT_EQ(project.projectNotes, "");
    EXPECT_EQ(project.instance(2).name, "PUMP");
    EXPECT_FALSE(project.needToSave);

    // New replaces it too, but a download stays allowed once a project was opened.
    commands.newProject();
    // The opened project is unchanged, so New asks nothing and resets the owners a second time.
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(project.instanceCount(), 1);
    EXPECT_TRUE(project.projectPresent);
}

TEST_F(ProjectCommandsTest, SaveForcesTheZxnExtension) {
    // The folder name contains a dot, so only the file name's own extension may count.
    std::filesystem::create_directories(dir.file("Data.old"));
    struct Case {
        std::string name;
        std::string saved;
        bool message;
    };
    // A name that does not already end in lower-case ".zxn" has its last extension replaced by
    // ".zxn", or gets ".zxn" added when it has none, and an error message tells so. For example,
    // "pump.Zxn.bak" drops ".bak" and becomes "pump.Zxn.zxn", and "Data.old/pump" becomes
    // "Data.old/pump.zxn".
    const Case cases[] = {
        {"pump", "pump.zxn", true},
        {"pump.ZXN", "pump.zxn", true},
        {"pump.Zxn.bak", "pump.Zxn.zxn", true},
        {"Data.old/pump", "Data.old/pump.zxn", true},
        {"Data.old/pump.zxn", "Data.old/pump.zxn", false},
        {"pump.zxn", "pump.zxn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        project.fileName = dir.file(c.name);
        // Marking a change makes the save do its work, and lets the test check that needToSave is
        // cleared.
        project.markChanged();
        ASSERT_TRUE(commands.saveProject());
        EXPECT_EQ(project.fileName, dir.file(c.saved));
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(c.saved)));
        EXPECT_EQ(dialogs.shown, c.message ? std::vector<std::string> {"error: File is being saved with <.zxn> extension."}
                                           : std::vector<std::string> {});
        EXPECT_FALSE(project.needToSave);
        // Saving clears needToSave but leaves needToCompile set.
        EXPECT_TRUE(project.needToCompile);
        EXPECT_EQ(preferences.recentProjects.front(), dir.file(c.saved));
    }
}

TEST_F(ProjectCommandsTest, SaveWithoutANameAsksForOne) {
    // With no file answer queued, the save dialog is cancelled and nothing is written.
    commands.saveProject();  // dialog cancelled: nothing happens
    EXPECT_EQ(project.fileName, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.zxn")));

    // The name "new" has no extension, so ".zxn" is added.
    dialogs.fileAnswers.push_back(dir.file("new"));
    EXPECT_TRUE(commands.saveProject());
    EXPECT_EQ(project.fileName, dir.file("new.zxn"));
    Project read;
    EXPECT_TRUE(readProjectFile(dir.file("new.zxn"), read, library).ok());
    // The file's date field comes from the fixed clock set in the fixture.
    EXPECT_EQ(read.dateOfLastSave, "11/12/2026 16:00:00");
}

TEST_F(ProjectCommandsTest, SavingAProjectOpenedThroughALinkWritesTheLinkedFile) {
    // The link target is relative, so it resolves against the link's own folder.
    std::filesystem::create_directories(dir.file("shared"));
    const std::string real = writeProject("shared/PUMP.zxn");
    std::filesystem::create_symlink("shared/PUMP.zxn", dir.file("PUMP.zxn"));
    open(dir.file("PUMP.zxn"));
    ASSERT_EQ(project.instanceCount(), 2);
    project.instance(2).name = "PUMP2";
    project.markChanged();
    ASSERT_TRUE(commands.saveProject());
    // The link stays a link, and the change reaches the target file.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("PUMP.zxn")));
    Project read;
    ASSERT_TRUE(readProjectFile(real, read, library).ok());
    EXPECT_EQ(read.instance(2).name, "PUMP2");
}

TEST_F(ProjectCommandsTest, AFailedSaveSaysSoAndKeepsTheMarks) {
    // Three targets that cannot be written: a path in a missing folder, a directory named like a
    // project file, and a read-only file.
    std::filesystem::create_directories(dir.file("folder.zxn"));
    dir.write("keep.zxn", "old content");
    dir.write("readonly.zxn", "the user's");
    std::filesystem::permissions(dir.file("readonly.zxn"), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::group_read |
                                                               std::filesystem::perms::others_read);
    for (const std::string& target : {dir.file("missing/P.zxn"), dir.file("folder.zxn"), dir.file("readonly.zxn")}) {
        SCOPED_TRACE(target);
        dialogs.shown.clear();
        project.fileName = target;
        project.markChanged();
        // Each failure returns false, shows one error naming the target, keeps needToSave and adds
        // nothing to the recent list.
        EXPECT_FALSE(commands.saveProject());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_NE(dialogs.shown[0].find(target), std::string::npos) << dialogs.shown[0];
        EXPECT_TRUE(project.needToSave);
        EXPECT_TRUE(preferences.recentProjects.empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.zxn")));
    // A read-only file gets its own message, and both its content and its permissions are left
    // unchanged.
    EXPECT_EQ(dialogs.shown.back(), "error: Cannot replace " + dir.file("readonly.zxn") + ": it is read-only.");
    EXPECT_EQ(dir.read("readonly.zxn"), "the user's");
    EXPECT_EQ(std::filesystem::status(dir.file("readonly.zxn")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    // No temporary file is left behind.
    int files = 0;
    // Only keep.zxn and readonly.zxn are regular files here, because folder.zxn is a directory. A
    // count of 2 shows that no other file was left.
    for (const auto& entry : std::filesystem::directory_iterator(dir.dir())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(ProjectCommandsTest, RecentListKeepsTenMostRecentFirst) {
    std::vector<std::string> paths;
    // Eleven projects are opened in order, so the oldest, P1, drops off the ten-entry list.
    for (int i = 1; i <= 11; ++i) paths.push_back(writeProject("P" + std::to_string(i) + ".zxn"));
    for (const std::string& p : paths) open(p);
    ASSERT_EQ(preferences.recentProjects.size(), 10u);
    // The newest (P11, paths[10]) is first and P2 (paths[1]) is last.
    EXPECT_EQ(preferences.recentProjects.front(), paths[10]);
    EXPECT_EQ(preferences.recentProjects.back(), paths[1]);

    const std::vector<std::string> before = preferences.recentProjects;
    // Opening the entry that is already first leaves the list exactly as it was.
    commands.openRecent(paths[10]);
    EXPECT_EQ(preferences.recentProjects, before);

    // paths[5] is P6. It moves to the front without being duplicated and without changing the
    // size, and its instance is loaded.
    commands.openRecent(paths[5]);  // moves to the front
    EXPECT_EQ(preferences.recentProjects.front(), paths[5]);
    EXPECT_EQ(preferences.recentProjects.size(), 10u);
    EXPECT_EQ(std::count(preferences.recentProjects.begin(), preferences.recentProjects.end(), paths[5]), 1);
    EXPECT_EQ(project.instance(2).name, "P6");
}

TEST_F(ProjectCommandsTest, OpenRecentWithAShortCaptionGivesTheEmptyProject) {
    // A caption this short opens nothing: there is no message, no file name and a one-instance
    // project with no compile pending.
    commands.openRecent("abc");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(project.fileName, "");
    EXPECT_EQ(project.instanceCount(), 1);
    EXPECT_FALSE(project.needToCompile);
}

TEST_F(ProjectCommandsTest, NotesAreStoredRejectedAndClearedByNew) {
    // A "|" is refused. The error names the field, nothing is stored and no mark is set.
    EXPECT_FALSE(commands.storeNotes("flow | level"));
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: The project notes cannot contain the character \"|\"."});
    EXPECT_EQ(project.projectNotes, "");
    EXPECT_FALSE(project.needToSave);

    // CR LF line breaks are accepted and stored exactly as given, and the project is marked for
    // both save and compile.
    EXPECT_TRUE(commands.storeNotes("line 1\r\nline 2"));
    EXPECT_EQ(commands.notesText(), "line 1\r\nline 2");
    EXPECT_TRUE(project.needToSave);
    EXPECT_TRUE(project.needToCompile);

    commands.newProject();  // the guard is answered Yes
    EXPECT_EQ(project.projectNotes, "");
}

TEST_F(ProjectCommandsTest, NotesRefuseTheBackslashThatStandsForALineBreak) {
    // A backslash is refused because the project file writes note line breaks as backslashes, as
    // the header in ProjectFileTest shows.
    EXPECT_FALSE(commands.storeNotes("files in C:\\Data"));
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: The project notes cannot contain the character \"\\\"."});
    EXPECT_EQ(project.projectNotes, "");
    EXPECT_FALSE(project.needToSave);
}

TEST(StorableText, BarIsRejectedWithTheFieldName) {
    test::ScriptedDialogs dialogs;
    // Empty and dotted text are accepted. The error message uses the field name passed in.
    EXPECT_TRUE(acceptStorableText("TANK.Lvl", "The name", dialogs));
    EXPECT_TRUE(acceptStorableText("", "The name", dialogs));
    EXPECT_FALSE(acceptStorableText("A|B", "The name", dialogs));
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: The name cannot contain the character \"|\"."});
}

TEST_F(ProjectCommandsTest, FileDialogsStartInTheProjectDirectoryWithTheirExtensions) {
    // With projectDirectory set to the temp folder, both dialogs start there.
    preferences.projectDirectory = dir.dir();
    const std::string path = writeProject("PUMP.zxn");
    open(path);
    commands.saveProjectAs();
    // Each record is the dialog kind, then its start folder or current path, filter and default
    // extension, separated by "|". Save As starts from the current file's path with the zxn
    // extension.
    EXPECT_EQ(dialogs.fileDialogs, (std::vector<std::string> {"open: " + dir.dir() + "|Project Files...*.*|*.*|Z7",
                                                              "save: " + dir.dir() + "|" + path + "|zxn"}));
}
