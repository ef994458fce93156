/*
 * Tests BasicProjectModules, which lists the .BAS files of a folder and turns a chosen file's
 * header into a ModuleWorkspace session. Saving that session stores one "|"-separated line in
 * project.basicModules, and deleting removes it. Each line holds the instance name and source
 * file, one field per input, one per output, and two "$" fields. The fixture builds the library,
 * project, dialogs, workspace and the BASIC side in that order. It also counts the onListsChanged
 * calls that tell the window to rebuild its lists.
 */
#include "basic/BasicProjectModules.h"

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace z7;

namespace {

// A header with three inputs and two outputs: X has no suffix and N% ends in %, so they take the
// kind letters f and i.
const char* const PumpSource = "#MODULE\r\n"
                               "Pumps a tank\r\n"
                               "#INPUTS\r\n"
                               "Level:LEVEL\r\n"
                               "Spare:SPARE\r\n"
                               "Tank:TANK\r\n"
                               "#OUTPUTS\r\n"
                               "X out:X\r\n"
                               "Count:N%\r\n"
                               "#CODE\r\n"
                               "10 END\r\n";

// Members are declared so that each one is built after the objects its constructor is given.
class BasicModules : public ::testing::Test {
protected:
    BasicModules() : workspace(project, library, dialogs), basic(project, workspace, dialogs) {
        project.resetToNew();
        dir.write("PUMP.BAS", PumpSource);
        dir.write("alpha.bas", "#INPUTS\r\nA:A\r\n");
        dir.write("PUMP.Obj", "");
        dir.write("NOTES.TXT", "");
        // Among these entries, only the two .bas files should be listed: the .Obj, the .TXT and
        // the folder named SUB.BAS are not.
        std::filesystem::create_directories(dir.file("SUB.BAS"));
        basic.onListsChanged = [this] { ++rebuilds; };
        basic.refreshFiles(dir.dir());
    }
    void selectFile(const std::string& name) {
        const auto& files = basic.files();
        basic.selectFile(static_cast<int>(std::find(files.begin(), files.end(), name) - files.begin()));
    }
    std::string lastShown() const { return dialogs.shown.empty() ? std::string() : dialogs.shown.back(); }

    test::TempDir dir;
    ModuleLibrary library;
    Project project;
    test::ScriptedDialogs dialogs;
    ModuleWorkspace workspace;
    BasicProjectModules basic;
    int rebuilds = 0;
};

// "alpha.bas" comes before "PUMP.BAS" although 'P' sorts before 'a' by byte value, so the sort
// ignores case. The extension is matched in either case.
TEST_F(BasicModules, FileListHoldsTheBasFilesSortedWithNothingSelected) {
    EXPECT_EQ(basic.files(), (std::vector<std::string> {"alpha.bas", "PUMP.BAS"}));
    EXPECT_EQ(basic.selectedFile(), -1);
    EXPECT_EQ(basic.editorFile(), "");
    selectFile("PUMP.BAS");
    EXPECT_EQ(basic.editorFile(), "PUMP.BAS");
    // A click on the tab re-reads the folder and forgets the selection.
    dir.write("NEW.BAS", "");
    // Refreshing re-reads the folder and clears the selection; a folder that does not exist gives
    // an empty list.
    basic.refreshFiles(dir.dir());
    EXPECT_EQ(basic.files(), (std::vector<std::string> {"alpha.bas", "NEW.BAS", "PUMP.BAS"}));
    EXPECT_EQ(basic.selectedFile(), -1);
    basic.refreshFiles(dir.file("missing/"));
    EXPECT_TRUE(basic.files().empty());
}

TEST_F(BasicModules, OpenForProjectNeedsASelectedFileThatStillExists) {
    EXPECT_FALSE(basic.openBasicNew());
    EXPECT_EQ(lastShown(), "error: You must first select a BASIC file");
    EXPECT_FALSE(workspace.isOpen());

    selectFile("alpha.bas");
    std::filesystem::remove(dir.file("alpha.bas"));
    EXPECT_FALSE(basic.openBasicNew());
    // The file name follows the message text with no space between them.
    EXPECT_EQ(lastShown(), "error: Cannot find BASIC filealpha.bas");
    EXPECT_FALSE(workspace.isOpen());
}

TEST_F(BasicModules, NewInstanceFromTheHeaderSavesItsLine) {
    selectFile("PUMP.BAS");
    ASSERT_TRUE(basic.openBasicNew());
    ASSERT_TRUE(workspace.isOpen());
    EXPECT_EQ(workspace.workspaceMode(), WorkspaceMode::BasicNew);
    EXPECT_EQ(workspace.caption(), "BASIC File: PUMP.BAS");
    ASSERT_EQ(workspace.inputs().size(), 3u);
    ASSERT_EQ(workspace.outputs().size(), 2u);
    EXPECT_EQ(workspace.inputs()[2].prompt, "Tank");
    EXPECT_EQ(workspace.outputs()[1].prompt, "Count");
    EXPECT_EQ(workspace.description(), "Pumps a tank");

    workspace.editName("PUMP1");
    workspace.selectInputRow(1);
    workspace.editValue("5");
    // editValue went to inputs[0] after selectInputRow(1), and the drop targets row 3, the third
    // input, so rows are counted from one.
    workspace.dropOnInput(3, "TANK.LEVEL");
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    // Traced: a typed value becomes "I5", an empty input an empty field, and a dropped tag
    // "ITANK.LEVEL". Each output becomes its kind letter plus the instance name and the header's
    // suffix, as in "fPUMP1.X", followed by "$0|$0".
    EXPECT_EQ(project.basicModules,
              std::vector<std::string> {"PUMP1|PUMP.BAS|I5||ITANK.LEVEL|fPUMP1.X|iPUMP1.N%|$0|$0"});
}

TEST_F(BasicModules, EditFillsTheInputsFromTheOldLineInOrder) {
    project.basicModules = {"OTHER|PUMP.BAS|$0|$0", "PUMP1|PUMP.BAS|I5||ITANK.LEVEL|fPUMP1.X|iPUMP1.N%|$100|$1FF",
                            "SHORT|PUMP.BAS|I7|$0|$0"};
    EXPECT_FALSE(basic.openBasicEdit(""));
    EXPECT_EQ(lastShown(), "error: You must first select a module");

    // The list text "NAME...FILE" must match both fields, so the "OTHER" line on the same file is
    // not chosen. Input values come back without their kind letter.
    ASSERT_TRUE(basic.openBasicEdit("PUMP1...PUMP.BAS"));
    EXPECT_EQ(workspace.workspaceMode(), WorkspaceMode::BasicEdit);
    EXPECT_EQ(workspace.name(), "PUMP1");
    EXPECT_EQ(workspace.inputs()[0].value, "5");
    EXPECT_EQ(workspace.inputs()[1].value, "");
    EXPECT_EQ(workspace.inputs()[2].value, "TANK.LEVEL");
    EXPECT_EQ(workspace.outputs()[0].value, "PUMP1.X");

    // A line with fewer fields than the header has inputs stops at its RAM fields.
    ASSERT_TRUE(basic.openBasicEdit("SHORT...PUMP.BAS"));
    EXPECT_EQ(workspace.inputs()[0].value, "7");
    EXPECT_EQ(workspace.inputs()[1].value, "");

    EXPECT_FALSE(basic.openBasicEdit("GONE...GONE.BAS"));
    EXPECT_EQ(lastShown(), "error: Cannot find BASIC fileGONE.BAS");
}

// "A" and "AB" share a prefix; only the exact name is removed. The single message recorded comes
// from the empty selection, so no confirmation was asked.
TEST_F(BasicModules, DeleteRemovesExactlyTheSelectedLineWithoutAsking) {
    project.basicModules = {"A|PUMP.BAS|$0|$0", "AB|PUMP.BAS|fAB.X|$0|$0", "B|PUMP.BAS|$0|$0"};
    EXPECT_FALSE(basic.deleteFromProject(""));
    EXPECT_EQ(lastShown(), "error: You must first select a module");
    EXPECT_EQ(project.basicModules.size(), 3u);
    EXPECT_EQ(rebuilds, 0);

    ASSERT_TRUE(basic.deleteFromProject("AB...PUMP.BAS"));
    EXPECT_EQ(project.basicModules, (std::vector<std::string> {"A|PUMP.BAS|$0|$0", "B|PUMP.BAS|$0|$0"}));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(project.needToSave);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(BasicModules, UnreadableHeaderOpensNothing) {
    // The listed file was replaced by a folder of the same name: there is no file to read.
    selectFile("PUMP.BAS");
    std::filesystem::remove(dir.file("PUMP.BAS"));
    std::filesystem::create_directories(dir.file("PUMP.BAS"));
    // One message names the file, and no workspace opens.
    EXPECT_FALSE(basic.openBasicNew());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(lastShown().find("PUMP.BAS"), std::string::npos) << lastShown();
    EXPECT_FALSE(workspace.isOpen());
}

}  // namespace
