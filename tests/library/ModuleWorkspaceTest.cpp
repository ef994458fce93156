/*
 * Tests ModuleWorkspace, the editor for one instance over a Project and a ModuleLibrary. It opens
 * as New, Edit or Clone for library modules, and as BasicNew or BasicEdit for BASIC files. A
 * session opens from a selection line or a module name, takes typed names, values, drops and
 * notes, and ends in saveWorkspace or cancelWorkspace. lastClosed then tells the caller what to
 * show next, and onListsChanged fires when the instance lists change. Refusals and questions go
 * through the dialogs object, whose shown list records each text with an error or confirm prefix.
 */
#include "library/ModuleWorkspace.h"

#include "library/ProjectLists.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace z7;

namespace {

// Inputs and constants both become workspace input rows, and outputs become output rows, so Pump
// has two of each. System's output suffix BootTrg is what a drop of System.BootTrg names.
ModuleLibrary workspaceLibrary() {
    ModuleLibrary library;
    std::vector<std::string> messages;
    library.loadFromLines(
        {"5|1|Analog input|Reads a channel|ICSS.Channel.C|ICSS.Card.K|ICSS.Cage.G|FOSS.Value.Val|\\",
         "12|2|Pump|Pumps|FISS.Input.In|FCSS.Gain.G|FOSS.Flow.Flow|DOSS.Run.Run|\\",
         "41|4|Array|Sizes|ICSC.Size.N|ICSC.Chars.L|FOAS.Values.V|SOSS.Text.T|FOSS.One.O|\\",
         "57|1|System|Controller values|ICSS.A.A|DOSS.Boot.BootTrg|\\"},
        messages);
    return library;
}

class Workspace : public ::testing::Test {
protected:
    // Members initialize in declaration order, so library, project and dialogs exist before
    // workspace binds to them. resetToNew leaves the project holding only instance 1, System.
    Workspace() : workspace(project, library, dialogs) {
        project.resetToNew();
        // Counts list rebuilds so each test can tell which actions touch the lists.
        workspace.onListsChanged = [this] { ++rebuilds; };
    }
    // A saved instance of Pump named name with its outputs named after it.
    void addPump(const std::string& name, const std::string& input = {}) {
        // Binding 2, the Gain constant, stays empty; the outputs take the name plus the
        // definition's suffixes, as the workspace would write them.
        Jobrecord r;
        r.category = 2;
        r.definitionNumber = 12;
        r.name = name;
        r.bindings[1] = input;
        r.bindings[3] = name + ".Flow";
        r.bindings[4] = name + ".Run";
        ASSERT_TRUE(project.appendInstance(r));
    }
    // Returns an empty string when nothing was shown, so a check never reads past an empty list.
    std::string lastShown() const { return dialogs.shown.empty() ? std::string() : dialogs.shown.back(); }

    ModuleLibrary library = workspaceLibrary();
    Project project;
    test::ScriptedDialogs dialogs;
    ModuleWorkspace workspace;
    int rebuilds = 0;
};

TEST_F(Workspace, NewInstanceFollowsTheNameAndIsAppendedWithoutBlock) {
    ASSERT_TRUE(workspace.openNewInstance("Pump"));
    EXPECT_EQ(workspace.workspaceMode(), WorkspaceMode::New);
    EXPECT_EQ(workspace.currentDefinition(), 12);
    EXPECT_EQ(workspace.caption(), "Module Type: Pump");
    EXPECT_TRUE(workspace.nameTakesFocus());
    // Opening does not count as a change; the first typed name does.
    EXPECT_FALSE(project.entriesChanged);
    // Gain is a constant, yet it takes the second input row.
    ASSERT_EQ(workspace.inputs().size(), 2u);
    EXPECT_EQ(workspace.inputs()[1].prompt, "Gain");
    ASSERT_EQ(workspace.outputs().size(), 2u);
    EXPECT_EQ(workspace.outputSuffixes(), (std::vector<std::string> {".Flow", ".Run"}));
    EXPECT_EQ(workspace.textBoxText(), "Pumps");
    EXPECT_FALSE(workspace.notesShown());

    // Each keystroke is a separate editName call, and the output values follow the whole name each
    // time.
    for (const char* typed : {"P", "PU", "PUMP"}) ASSERT_TRUE(workspace.editName(typed));
    EXPECT_EQ(workspace.outputs()[0].value, "PUMP.Flow");
    EXPECT_EQ(workspace.outputs()[1].value, "PUMP.Run");
    EXPECT_TRUE(workspace.nameEdited());
    EXPECT_TRUE(project.entriesChanged);

    // Rows are numbered from 1, and leaving the editor sets the edited row back to 0.
    workspace.selectInputRow(2);
    EXPECT_EQ(workspace.editedRow(), 2);
    ASSERT_TRUE(workspace.editValue("1.5"));
    workspace.leaveValueEditor();
    EXPECT_EQ(workspace.editedRow(), 0);
    // A drop sets needToSave at once, before any save.
    ASSERT_TRUE(workspace.dropOnInput(1, "System.BootTrg"));
    EXPECT_TRUE(project.needToSave);

    // A good save closes the workspace, rebuilds the lists once, and marks the project present and
    // needing a compile. The new instance is appended after System as instance 2.
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    EXPECT_FALSE(workspace.isOpen());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(project.projectPresent);
    EXPECT_TRUE(project.needToCompile);
    ASSERT_EQ(project.instanceCount(), 2);
    const Jobrecord& saved = project.instance(2);
    EXPECT_EQ(saved.name, "PUMP");
    EXPECT_EQ(saved.category, 2);
    EXPECT_EQ(saved.definitionNumber, 12);
    EXPECT_EQ(saved.bindings[1], "System.BootTrg");
    EXPECT_EQ(saved.bindings[2], "1.5");
    EXPECT_EQ(saved.bindings[3], "PUMP.Flow");
    EXPECT_EQ(saved.bindings[4], "PUMP.Run");
    // Both block addresses stay 0, so no memory block is reserved for the new instance.
    EXPECT_EQ(saved.ramStart + saved.ramEnd, 0u);
    EXPECT_TRUE(dialogs.shown.empty()) << lastShown();
    // No point context was set, so the closed workspace does not lead back to the card cage.
    EXPECT_FALSE(workspace.lastClosed().showCardCage);
}

TEST_F(Workspace, NameRulesRefuseWithTheirMessageAndKeepEverything) {
    addPump("PUMP");
    // BAS1 is taken by a BASIC instance line, so the clash check covers those lines as well as
    // module instances.
    project.basicModules = {"BAS1|PUMP.BAS|I5|fBAS1.X|$0|$0"};
    const struct {
        std::string name;
        const char* message;
        ModuleWorkspace::SaveResult result;
    } cases[] = {
        {"", "You must enter module name before saving.", ModuleWorkspace::SaveResult::NameRefused},
        {std::string(41, 'A'), "Module name exceeds 40 characters.", ModuleWorkspace::SaveResult::NameRefused},
        {"P.1", "Module name cannot contain period character", ModuleWorkspace::SaveResult::NameRefused},
        {"PUMP", "Module name already in use", ModuleWorkspace::SaveResult::Refused},
        {"BAS1", "Module name already in use", ModuleWorkspace::SaveResult::Refused},
    };
    // Empty, over-long and dotted names give NameRefused, while a taken name gives Refused. Either
    // way exactly one error is shown, the workspace stays open with its typed value, and nothing
    // is added.
    for (const auto& c : cases) {
        dialogs.shown.clear();
        ASSERT_TRUE(workspace.openNewInstance("Pump"));
        workspace.editName(c.name);
        workspace.selectInputRow(1);
        workspace.editValue("7");
        EXPECT_EQ(workspace.saveWorkspace(), c.result) << c.name;
        EXPECT_EQ(dialogs.shown, std::vector<std::string> {std::string("error: ") + c.message}) << c.name;
        EXPECT_TRUE(workspace.isOpen()) << c.name;
        EXPECT_EQ(workspace.inputs()[0].value, "7") << c.name;
        EXPECT_EQ(project.instanceCount(), 2) << c.name;
    }
    // Forty characters and case differences pass.
    for (const std::string& name : {std::string(40, 'A'), std::string("pump")}) {
        ASSERT_TRUE(workspace.openNewInstance("Pump"));
        workspace.editName(name);
        EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved) << name;
    }
    // System, PUMP and the two accepted names make four instances, and the two saves rebuild the
    // lists twice.
    EXPECT_EQ(project.instanceCount(), 4);
    EXPECT_EQ(rebuilds, 2);
}

// Editing saves back into the same slot and keeps fields the grid does not show, such as notes and
// aux1.
TEST_F(Workspace, EditKeepsItsPlaceAndChecksTheNameOnlyWhenTyped) {
    addPump("PUMP", "old");
    addPump("WELL");
    project.instance(2).notes = "first\r\nsecond";
    project.instance(2).aux1 = 7;

    // Both a selection line in name...definition form and a bare name find the instance.
    ASSERT_TRUE(workspace.openInstance("PUMP...Pump"));
    EXPECT_EQ(workspace.workspaceMode(), WorkspaceMode::Edit);
    EXPECT_EQ(workspace.currentInstance(), 2);
    EXPECT_FALSE(workspace.nameTakesFocus());
    EXPECT_EQ(workspace.name(), "PUMP");
    EXPECT_EQ(workspace.inputs()[0].value, "old");
    EXPECT_EQ(workspace.outputs()[0].value, "PUMP.Flow");
    // Typed away and back: no clash with itself.
    workspace.editName("PUM");
    workspace.editName("PUMP");
    workspace.selectInputRow(1);
    workspace.editValue("new");
    // Saving leaves the count at three: System, PUMP and WELL.
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    EXPECT_EQ(project.instanceCount(), 3);
    EXPECT_EQ(project.instance(2).bindings[1], "new");
    EXPECT_EQ(project.instance(2).notes, "first\r\nsecond");
    EXPECT_EQ(project.instance(2).aux1, 7);

    ASSERT_TRUE(workspace.openInstance("PUMP...Pump"));
    workspace.editName("WELL");
    // Renaming onto another instance's name is refused. Renaming to a free name also renames the
    // output bindings.
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Refused);
    EXPECT_EQ(lastShown(), "error: Module name already in use");
    workspace.editName("TANK");
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    EXPECT_EQ(project.instance(2).name, "TANK");
    EXPECT_EQ(project.instance(2).bindings[3], "TANK.Flow");
    EXPECT_EQ(project.instance(3).name, "WELL");
}

// A saved block is kept only if the sizes typed now give the same estimate as the block's length;
// otherwise both addresses go to 0.
TEST_F(Workspace, EditKeepsTheBlockOnlyWhileItsSizeMatchesTheEstimate) {
    Jobrecord arrays;
    arrays.category = 4;
    arrays.definitionNumber = 41;
    arrays.name = "ARR";
    arrays.bindings[1] = "10";
    arrays.bindings[2] = "10";
    arrays.ramStart = 0x1000;
    // ramEnd is the block's last byte, so the 56 bytes from 0x1000 end at 0x1037.
    arrays.ramEnd = 0x1000 + 40 + 12 + 4 - 1;  // 10 values, 10 characters, one single
    ASSERT_TRUE(project.appendInstance(arrays));

    const struct {
        const char* size;
        const char* chars;
        bool kept;
    } cases[] = {{"10", "10", true}, {"10", "11", true}, {"10", "12", false}, {"11", "10", false}};
    for (const auto& c : cases) {
        // A block dropped in the previous case is restored, so each case starts from the same
        // block.
        project.instance(2).ramStart = arrays.ramStart;
        project.instance(2).ramEnd = arrays.ramEnd;
        ASSERT_TRUE(workspace.openInstance("ARR"));
        workspace.selectInputRow(1);
        workspace.editValue(c.size);
        workspace.selectInputRow(2);
        workspace.editValue(c.chars);
        ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
        EXPECT_EQ(project.instance(2).ramStart, c.kept ? arrays.ramStart : 0u) << c.size << " " << c.chars;
        EXPECT_EQ(project.instance(2).ramEnd, c.kept ? arrays.ramEnd : 0u) << c.size << " " << c.chars;
    }

    // A size that is no whole number is refused, naming the input.
    ASSERT_TRUE(workspace.openInstance("ARR"));
    workspace.selectInputRow(1);
    workspace.editValue("ten");
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Refused);
    EXPECT_NE(lastShown().find("Size"), std::string::npos) << lastShown();
    // The refused save leaves the stored size at 11, from the last case above.
    EXPECT_EQ(project.instance(2).bindings[1], "11");
    EXPECT_TRUE(workspace.isOpen());
}

TEST_F(Workspace, CloneNeedsANewNameAndIsAppendedWithTheSameValuesAndNoBlock) {
    addPump("PUMP", "TANK.Level");
    project.instance(2).ramStart = 0x200;
    project.instance(2).ramEnd = 0x207;
    project.instance(2).notes = "notes";

    ASSERT_TRUE(workspace.cloneInstance("PUMP...Pump"));
    EXPECT_EQ(workspace.workspaceMode(), WorkspaceMode::Clone);
    // A clone starts with its source's name, which clashes, so a save before renaming is refused.
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Refused);
    EXPECT_EQ(lastShown(), "error: Module name already in use");
    workspace.editName("PUMP2");
    // The clone goes to the end as instance 3 with the source's bindings and notes, its outputs
    // renamed and no block. The source keeps its own block.
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    ASSERT_EQ(project.instanceCount(), 3);
    const Jobrecord& clone = project.instance(3);
    EXPECT_EQ(clone.name, "PUMP2");
    EXPECT_EQ(clone.bindings[1], "TANK.Level");
    EXPECT_EQ(clone.bindings[3], "PUMP2.Flow");
    EXPECT_EQ(clone.notes, "notes");
    EXPECT_EQ(clone.ramStart + clone.ramEnd, 0u);
    EXPECT_EQ(project.instance(2).name, "PUMP");
    EXPECT_EQ(project.instance(2).ramEnd, 0x207u);
}

TEST_F(Workspace, AClosedWorkspaceSavesNothing) {
    addPump("PUMP");
    ASSERT_TRUE(workspace.openInstance("PUMP"));
    workspace.editName("OTHER");
    // Another project is opened under the workspace; its instance 2 must stay as it is.
    workspace.close();
    project.resetToNew();
    addPump("KEEP");
    // Saving after close is refused and writes nothing, even though an instance 2 exists again
    // under another name.
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Refused);
    EXPECT_EQ(project.instance(2).name, "KEEP");
    EXPECT_EQ(rebuilds, 0);
}

// Each failure leaves the workspace closed.
TEST_F(Workspace, OpeningNeedsASelectionAndAKnownModule) {
    EXPECT_FALSE(workspace.openInstance(""));
    EXPECT_EQ(lastShown(), "error: You must first select an entry");
    EXPECT_FALSE(workspace.cloneInstance(""));
    EXPECT_EQ(lastShown(), "error: You must first select an entry");
    EXPECT_FALSE(workspace.openNewInstance("No such module"));
    EXPECT_EQ(lastShown(), "error: The module library has no module named No such module");
    EXPECT_FALSE(workspace.isOpen());
}

// MaxInstances counts System. Names come from the count before adding, so P1 is instance 2 and P5
// is instance 6.
TEST_F(Workspace, TheThousandthInstanceIsTheLast) {
    while (project.instanceCount() < MaxInstances) addPump("P" + std::to_string(project.instanceCount()));
    ASSERT_TRUE(workspace.openNewInstance("Pump"));
    workspace.editName("ONE_MORE");
    // A new or cloned instance cannot be added to a full project, but editing in place still
    // saves.
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Refused);
    EXPECT_EQ(lastShown(), std::string("error: ") + ProjectFullMessage);
    ASSERT_TRUE(workspace.cloneInstance("P5"));
    workspace.editName("ONE_MORE");
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Refused);
    EXPECT_EQ(project.instanceCount(), MaxInstances);
    // Editing still works in a full project.
    ASSERT_TRUE(workspace.openInstance("P5"));
    workspace.editName("RENAMED");
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    EXPECT_EQ(project.instance(6).name, "RENAMED");
}

// The context's second value fills the channel row, its first the card row and its third the cage
// row. Prefilled values do not count as edits.
TEST_F(Workspace, PointContextPrefillsTheFirstThreeValuesAndLeadsBackToTheCardCage) {
    ASSERT_TRUE(workspace.openNewInstance("Analog input", PointContext {3, 5, 2}));
    ASSERT_EQ(workspace.inputs().size(), 3u);
    EXPECT_EQ(workspace.inputs()[0].value, "5");  // channel
    EXPECT_EQ(workspace.inputs()[1].value, "3");  // card
    EXPECT_EQ(workspace.inputs()[2].value, "2");  // cage
    EXPECT_FALSE(project.entriesChanged);
    workspace.editName("AI1");
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    // A save made while a context is set leads back to the card cage.
    EXPECT_TRUE(workspace.lastClosed().showCardCage);
    EXPECT_EQ(project.instance(2).bindings[1], "5");

    // The context survives the save; a library click clears it after opening.
    ASSERT_TRUE(workspace.openNewInstance("Pump"));
    // The context is still set, so even Pump gets 5 in its first row.
    EXPECT_EQ(workspace.inputs()[0].value, "5");
    workspace.setPointContext(std::nullopt);
    EXPECT_TRUE(workspace.cancelWorkspace());
    EXPECT_FALSE(workspace.lastClosed().showCardCage);
    // With the context cleared, the cancel does not lead to the card cage, and it sets
    // hideIoChoosers.
    EXPECT_TRUE(workspace.lastClosed().hideIoChoosers);
    ASSERT_TRUE(workspace.openNewInstance("Pump"));
    EXPECT_EQ(workspace.inputs()[0].value, "");
}

TEST_F(Workspace, CancelAsksOnlyAfterAChange) {
    bool treeIsOpen = true;
    // This callback decides whether closing leads back to the tree.
    workspace.treeOpen = [&] { return treeIsOpen; };
    ASSERT_TRUE(workspace.openNewInstance("Pump"));
    // Nothing was changed, so cancel closes without a question.
    EXPECT_TRUE(workspace.cancelWorkspace());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(workspace.lastClosed().showTree);

    treeIsOpen = false;
    addPump("PUMP");
    ASSERT_TRUE(workspace.openInstance("PUMP"));
    ASSERT_TRUE(workspace.dropOnInput(1, "System.Logon"));
    // The first cancel is declined and keeps the workspace and its dropped value. The second is
    // accepted and closes without writing to the project.
    dialogs.confirmAnswers = {false, true};
    EXPECT_FALSE(workspace.cancelWorkspace());
    EXPECT_EQ(lastShown(), "confirm: One or more entries has changed, OK to abandon?");
    EXPECT_TRUE(workspace.isOpen());
    EXPECT_EQ(workspace.inputs()[0].value, "System.Logon");
    EXPECT_TRUE(workspace.cancelWorkspace());
    EXPECT_FALSE(workspace.isOpen());
    EXPECT_FALSE(workspace.lastClosed().showTree);
    EXPECT_EQ(project.instance(2).bindings[1], "");
}

TEST_F(Workspace, NotesToggleWithTheDescriptionAndAreSaved) {
    addPump("PUMP");
    ASSERT_TRUE(workspace.openInstance("PUMP"));
    // While the description is shown the text box takes no notes, and the description itself
    // cannot be changed.
    EXPECT_FALSE(workspace.editNotes("typed over the description"));
    EXPECT_EQ(workspace.description(), "Pumps");
    workspace.toggleNotes();
    EXPECT_TRUE(workspace.notesShown());
    EXPECT_EQ(workspace.textBoxText(), "");
    // Notes keep their CR LF breaks through toggling and saving.
    ASSERT_TRUE(workspace.editNotes("line 1\r\nline 2"));
    workspace.toggleNotes();
    EXPECT_EQ(workspace.textBoxText(), "Pumps");
    workspace.toggleNotes();
    EXPECT_EQ(workspace.textBoxText(), "line 1\r\nline 2");
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    EXPECT_EQ(project.instance(2).notes, "line 1\r\nline 2");
}

// A pipe is refused in the name, values, drops and notes, and a backslash in notes. The field
// keeps its last accepted text.
TEST_F(Workspace, SeparatorsAreRefusedWhenTyped) {
    ASSERT_TRUE(workspace.openNewInstance("Pump"));
    ASSERT_TRUE(workspace.editName("AB"));
    EXPECT_FALSE(workspace.editName("AB|"));
    EXPECT_EQ(lastShown(), "error: The module name cannot contain the character \"|\".");
    EXPECT_EQ(workspace.name(), "AB");
    EXPECT_EQ(workspace.outputs()[0].value, "AB.Flow");

    workspace.selectInputRow(1);
    ASSERT_TRUE(workspace.editValue("5"));
    EXPECT_FALSE(workspace.editValue("5|6"));
    EXPECT_EQ(workspace.inputs()[0].value, "5");
    EXPECT_FALSE(workspace.dropOnInput(2, "A|B"));
    EXPECT_EQ(workspace.inputs()[1].value, "");

    workspace.toggleNotes();
    EXPECT_FALSE(workspace.editNotes("a|b"));
    EXPECT_FALSE(workspace.editNotes("a\\b"));
    EXPECT_EQ(workspace.notes(), "");
    // Rows outside the grid take nothing.
    EXPECT_FALSE(workspace.dropOnInput(0, "X"));
    EXPECT_FALSE(workspace.dropOnInput(3, "X"));
}

TEST_F(Workspace, DeleteAsksFirstThenNeedsASelection) {
    addPump("A");
    addPump("B");
    project.instance(3).ramStart = 0x40;
    project.instance(3).ramEnd = 0x47;
    project.instance(3).notes = "b notes";
    const Jobrecord b = project.instance(3);
    project.needToSave = false;

    // The first delete is declined, so nothing changes and the lists are not rebuilt.
    dialogs.confirmAnswers = {false};
    workspace.deleteInstance("A...Pump", false);
    EXPECT_EQ(project.instanceCount(), 3);
    EXPECT_EQ(rebuilds, 0);

    // Without a selection the message depends on whether the delete came from the tree, and
    // needToSave stays false.
    workspace.deleteInstance("", false);
    EXPECT_EQ(lastShown(), "error: You must first select an entry");
    workspace.deleteInstance("", true);
    EXPECT_EQ(lastShown(), "error: You must first select an entry in the tree");
    EXPECT_EQ(project.instanceCount(), 3);
    EXPECT_FALSE(project.needToSave);

    // Deleting shifts later instances down: B becomes instance 2 with its block and notes intact.
    // The lists are rebuilt once and the project is marked for saving.
    workspace.deleteInstance("A...Pump", false);
    ASSERT_EQ(project.instanceCount(), 2);
    EXPECT_EQ(project.instance(1).name, "System");
    EXPECT_EQ(project.instance(2), b);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(project.needToSave);

    // Deleting under an open workspace never lets its Save land on another instance.
    addPump("C");
    addPump("D");
    ASSERT_TRUE(workspace.openInstance("D"));
    workspace.editName("D2");
    // C at 3 is deleted while D at 4 is open; D moves to 3, and the save still lands on it.
    workspace.deleteInstance("C", false);
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    EXPECT_EQ(project.instance(3).name, "D2");
    EXPECT_EQ(project.instance(2), b);
    ASSERT_TRUE(workspace.openInstance("D2"));
    // Deleting the open instance itself makes its save refuse with a message.
    workspace.deleteInstance("D2", false);
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Refused);
    EXPECT_EQ(lastShown(), "error: The module being edited is no longer in the project.");
    EXPECT_EQ(project.instanceCount(), 2);
    // Closes the workspace left open by the refused save.
    workspace.cancelWorkspace();

    // A line that names no instance deletes nothing, but the lists are rebuilt and the project marked.
    project.needToSave = false;
    const int rebuildsBefore = rebuilds;
    workspace.deleteInstance("GONE...Pump", false);
    EXPECT_EQ(project.instanceCount(), 2);
    EXPECT_EQ(rebuilds, rebuildsBefore + 1);
    EXPECT_TRUE(project.needToSave);
}

// Each part that reads an instance's outputs is named before the delete; a longer name that merely
// begins with the instance's name is no use of it.
TEST_F(Workspace, DeletingAnInstanceThatOthersUseNamesThem) {
    addPump("A");
    // AB's own input reads AB.Flow, which is no use of A.
    addPump("AB", "AB.Flow");
    struct Case {
        const char* label;
        std::function<void(Project&)> use;
        const char* question;
    };
    // Ladder rungs count from 1, so rows 2 and 11 are rungs 3 and 12. The display, telemetry,
    // table and speech entries each hold A or one of its outputs.
    const std::vector<Case> cases = {
        {"unused", [](Project&) {}, "Confirm OK to delete?"},
        {"a longer name", [](Project& p) { p.ladderRows[0].texts[1] = "AB.Flow"; }, "Confirm OK to delete?"},
        {"ladder", [](Project& p) { p.ladderRows[2].texts[0] = "A.Flow"; p.ladderRows[11].texts[7] = "A.Flow"; },
         "A is used by ladder rung 3, 12.\nDelete it anyway?"},
        {"display", [](Project& p) { p.displays = {"~1|Title", "2|A.Flow|3"}; }, "A is used by the displays.\nDelete it anyway?"},
        {"telemetry", [](Project& p) { p.txRows = {TelemetryRow {"1", "A.Flow"}}; }, "A is used by telemetry.\nDelete it anyway?"},
        {"tables", [](Project& p) { p.tables = {"T1|A.Flow"}; }, "A is used by the tables.\nDelete it anyway?"},
        {"speech", [](Project& p) { p.speechReports = {"S|A"}; }, "A is used by the speech reports.\nDelete it anyway?"},
        {"instances", [](Project& p) { p.instance(3).binding(2) = "A.Flow"; }, "A is used by AB.\nDelete it anyway?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The project is copied first and restored after each case, so every case starts from the
        // same three instances.
        Project saved = project;
        c.use(project);
        dialogs.shown.clear();
        // Each question is answered No, so nothing may be deleted.
        dialogs.confirmAnswers = {false};
        workspace.deleteInstance("A...Pump", false);
        EXPECT_EQ(dialogs.shown, std::vector<std::string> {std::string("confirm: ") + c.question});
        EXPECT_EQ(project.instanceCount(), 3) << "No deletes nothing";
        project = saved;
    }
}

// Each row's value is written behind its kind letter, inputs first and then outputs: I5, an empty
// field for the blank Spare row, ITANK.LEVEL, fPUMP1.X and iPUMP1.N%, followed by $0|$0.
TEST_F(Workspace, BasicInstanceLineIsBuiltFromTheRowsAndTheirKindLetters) {
    BasicWorkspaceRows rows;
    rows.inputPrompts = {"Level", "Spare", "Tank"};
    rows.outputPrompts = {"X out", "Count"};
    rows.outputSuffixes = {".X", ".N%"};
    rows.kindLetters = "IIIfi";
    rows.description = "Pump control";
    // The caption shows the BASIC file name, and BasicNew starts with the name field focused.
    workspace.openBasic(WorkspaceMode::BasicNew, "PUMP.BAS", "", rows, {});
    EXPECT_EQ(workspace.caption(), "BASIC File: PUMP.BAS");
    EXPECT_TRUE(workspace.nameTakesFocus());
    EXPECT_EQ(workspace.textBoxText(), "Pump control");
    workspace.editName("PUMP1");
    EXPECT_EQ(workspace.outputs()[1].value, "PUMP1.N%");
    workspace.selectInputRow(1);
    workspace.editValue("5");
    workspace.dropOnInput(3, "TANK.LEVEL");
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    EXPECT_EQ(project.basicModules,
              std::vector<std::string> {"PUMP1|PUMP.BAS|I5||ITANK.LEVEL|fPUMP1.X|iPUMP1.N%|$0|$0"});
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(project.projectPresent);

    // Another instance may not take a module's or a BASIC instance's name.
    project.basicModules.insert(project.basicModules.begin(), "OTHER|X.BAS|$0|$0");
    // A BASIC save checks both the BASIC lines and the module instances, and reports a clash in
    // its own wording.
    for (const char* name : {"PUMP1", "System"}) {
        workspace.openBasic(WorkspaceMode::BasicNew, "PUMP.BAS", "", rows, {});
        workspace.editName(name);
        EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Refused) << name;
        EXPECT_EQ(lastShown(), "error: Module name already exists") << name;
    }
    workspace.openBasic(WorkspaceMode::BasicNew, "PUMP.BAS", "", rows, {});
    workspace.editName("P.2");
    EXPECT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::NameRefused);

    // Editing keeps its own name, replaces its line and appends it at the end with a fresh block.
    project.basicModules[1] = "PUMP1|PUMP.BAS|I5||ITANK.LEVEL|fPUMP1.X|iPUMP1.N%|$100|$1FF";
    project.basicModules.push_back("LAST|Y.BAS|$0|$0");
    // The edit opens with its name and three input values; row 2 then takes 3 and is written as
    // I3.
    workspace.openBasic(WorkspaceMode::BasicEdit, "PUMP.BAS", "PUMP1", rows, {"5", "", "TANK.LEVEL"});
    EXPECT_FALSE(workspace.nameTakesFocus());
    EXPECT_EQ(workspace.name(), "PUMP1");
    EXPECT_EQ(workspace.outputs()[0].value, "PUMP1.X");
    EXPECT_EQ(workspace.inputs()[2].value, "TANK.LEVEL");
    workspace.selectInputRow(2);
    workspace.editValue("3");
    ASSERT_EQ(workspace.saveWorkspace(), ModuleWorkspace::SaveResult::Saved);
    EXPECT_EQ(project.basicModules, (std::vector<std::string> {"OTHER|X.BAS|$0|$0", "LAST|Y.BAS|$0|$0",
                                                               "PUMP1|PUMP.BAS|I5|I3|ITANK.LEVEL|fPUMP1.X|iPUMP1.N%|$0|$0"}));
}

// Height is 16 per row plus 18, capped at 233. One row gives 34, thirteen give 226, and fourteen
// would give 242, so they get 233.
TEST(WorkspaceGrid, HeightIsSixteenPerRowPlusEighteenUpTo233) {
    const std::pair<int, int> cases[] = {{1, 34}, {2, 50}, {13, 226}, {14, 233}, {40, 233}};
    for (const auto& [rows, height] : cases) EXPECT_EQ(ModuleWorkspace::gridHeight(rows), height) << rows;
}

}  // namespace
