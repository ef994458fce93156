/*
 * Tests the table editor, which sits between the user and project.tables. It builds a grid from a
 * header and row lines, takes typed text, drops and size changes, and writes the table back as
 * bar-separated lines on save. Messages and confirmations go through ScriptedDialogs: its shown
 * list records each message, and confirmAnswers scripts the replies. The marks needToSave,
 * needToCompile and entriesChanged show which steps changed the project.
 */
#include "compiler/TableEditor.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace z7 {
namespace {

class TableEditorTest : public ::testing::Test {
protected:
    Project project;
    test::ScriptedDialogs dialogs;
    ModuleLibrary library;
    ProjectLists lists;
    // Declared after library and lists, so both are built before the refresh and the editor that
    // use them.
    ListsRefresh refresh {library, lists};
    TableEditor editor {project, dialogs, refresh};

    // Builds a 2-row, 2-column table with the given name. Low has the literal 5 and the dropped
    // variable Lim.A, High has no cells, and Col.Sel is the read selector.
    void typeTable(const std::string& name) {
        editor.newTable();
        editor.header().name = name;
        editor.setRows(2);
        editor.setColumns(2);
        editor.editCell(TgRowName, 1, "Low");
        editor.editCell(TgFirstData, 1, "5");
        editor.dropOnGrid(TgFirstData + 1, 1, "Lim.A");
        editor.editCell(TgRowName, 2, "High");
        editor.dropOnSelector(TableSelector::Read, "Col.Sel");
    }
};

TEST_F(TableEditorTest, NewTableDefaultsWithoutTouchingTheMarks) {
    project.needToSave = true;
    project.needToCompile = false;
    editor.newTable();
    EXPECT_TRUE(editor.visible());
    // A new table has 5 rows and 5 columns, and the grid adds header row 0 and five fixed columns,
    // giving 6 by 10.
    EXPECT_EQ(editor.gridRows(), 6);
    EXPECT_EQ(editor.gridColumns(), 10);
    EXPECT_EQ(editor.header().chars, 20);
    EXPECT_EQ(editor.cell(TgType, 5), "Integer");
    // Column 0 numbers the rows and row 0 numbers the data columns, so both show 5 at their far
    // end.
    EXPECT_EQ(editor.cell(0, 5), "5");
    EXPECT_EQ(editor.cell(TgFirstData + 4, 0), "5");
    EXPECT_EQ(editor.cell(editor.outputColumn(), 0), "OUTPUT");
    // Opening a new table touches none of the marks.
    EXPECT_TRUE(project.needToSave);
    EXPECT_FALSE(project.needToCompile);
    EXPECT_FALSE(project.entriesChanged);
}

TEST_F(TableEditorTest, SaveAppendsTheTableAndReplacesOneOfTheSameName) {
    project.tables = {"~Tank|A|||1|1|20|0|$40F000|$40F00F|", "Integer|Old||1|Old.TBL|", "~Other|B|||1|1|20|0|$0|$0|",
                      "Integer|Keep||2|Keep.TBL|"};
    typeTable("Tank");
    // Choice 1 applied by clicking row 2's type turns High into a Float, and the choice is stored
    // in the header.
    editor.setRowTypeChoice(1);
    editor.clickCell(TgType, 2);
    ASSERT_TRUE(editor.saveToProject());
    // The old Tank lines are removed and the new table is appended at the end with its block reset
    // to $0, while Other keeps its place.
    EXPECT_EQ(project.tables, (std::vector<std::string> {
                                  "~Other|B|||1|1|20|0|$0|$0|",
                                  "Integer|Keep||2|Keep.TBL|",
                                  "~Tank|Col.Sel|||2|2|20|1|$0|$0|",
                                  "Integer|Low||5|Lim.A|Low.TBL|",
                                  "Float|High||||High.TBL|",
                              }));
    // The save clears entriesChanged, and the refreshed lists now hold the new output name.
    EXPECT_FALSE(project.entriesChanged);
    const auto& integers = lists.namesOf(DatabaseKind::Integer);
    EXPECT_NE(std::find(integers.begin(), integers.end(), "Low.TBL"), integers.end());
}

TEST_F(TableEditorTest, EditLoadsTheTableAndAnUnchangedSaveKeepsItsBlock) {
    project.tables = {"~Tank|Col.Sel|W.Sel|W.Trig|2|2|24|2|$40F010|$40F03F|", "String|Low|In.A|x||Low.TBL|", "Float|High||||"};
    project.needToSave = false;
    // Loading a table does not mark the project as needing a save.
    editor.editTable("Tank");
    EXPECT_EQ(editor.header().writeTrigger, "W.Trig");
    EXPECT_EQ(editor.header().chars, 24);
    EXPECT_EQ(editor.cell(TgWriteInput, 1), "In.A");
    EXPECT_EQ(editor.cell(TgFirstData, 1), "x");
    // High's output is blank in its line, yet the grid shows High.TBL derived from its name, and
    // the save writes it.
    EXPECT_EQ(editor.cell(editor.outputColumn(), 2), "High.TBL");
    EXPECT_FALSE(project.needToSave);
    ASSERT_TRUE(editor.saveToProject());
    // An unchanged table keeps its block bounds.
    EXPECT_EQ(project.tables[0], "~Tank|Col.Sel|W.Sel|W.Trig|2|2|24|2|$40F010|$40F03F|");
    EXPECT_EQ(project.tables[2], "Float|High||||High.TBL|");
    // A change of characters per string resets the block to $0.
    editor.setChars(30);
    ASSERT_TRUE(editor.saveToProject());
    EXPECT_EQ(project.tables[0], "~Tank|Col.Sel|W.Sel|W.Trig|2|2|30|2|$0|$0|");
}

TEST_F(TableEditorTest, GridEditsDropsAndSpins) {
    editor.newTable();
    dialogs.shown.clear();
    // Drops are taken only in the write-input and data columns. TgFirstData + 5 is the output
    // column of the default five columns.
    const std::pair<int, bool> drops[] = {{TgNumber, false}, {TgType, false}, {TgRowName, false}, {TgWriteInput, true},
                                          {TgFirstData, true}, {TgFirstData + 4, true}, {TgFirstData + 5, false}};
    for (const auto& [column, allowed] : drops) {
        editor.dropOnGrid(column, 1, "V.Out");
        EXPECT_EQ(editor.cell(column, 1) == "V.Out", allowed) << column;
    }
    // Each refused drop shows one message, one each for number, type, row name and output.
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(4, "error: You cannot drop into this column"));
    editor.dropOnGrid(TgFirstData, 0, "V.Out");
    // Row 0 holds column numbers, and a drop there is ignored.
    EXPECT_EQ(editor.cell(TgFirstData, 0), "1");

    editor.editCell(TgRowName, 3, "Mid");
    // Naming a row fills its output cell with the name plus .TBL.
    EXPECT_EQ(editor.cell(editor.outputColumn(), 3), "Mid.TBL");
    editor.setColumns(3);
    // With 3 columns, the output column moves to 7 and keeps its texts.
    EXPECT_EQ(editor.outputColumn(), 7);
    EXPECT_EQ(editor.cell(7, 3), "Mid.TBL");
    EXPECT_EQ(editor.cell(7, 0), "OUTPUT");
    editor.setRowTypeChoice(3);
    editor.setRows(6);
    // Rows added by setRows start as Integer with no name.
    EXPECT_EQ(editor.cell(TgType, 6), "Integer");
    EXPECT_EQ(editor.cell(TgRowName, 6), "");
    editor.setRows(2);
    // Shrinking to 2 rows leaves header row 0 plus two rows.
    EXPECT_EQ(editor.gridRows(), 3);
    EXPECT_TRUE(project.entriesChanged);
}

TEST_F(TableEditorTest, MessagesAndRemoval) {
    editor.newTable();
    editor.header().name = "T";
    // A one-letter name is refused as though the table had no name.
    EXPECT_FALSE(editor.saveToProject());
    editor.header().name = "Tank";
    editor.header().writeSelector = "a|b";  // not typed: the save still checks every text
    EXPECT_FALSE(editor.saveToProject());
    EXPECT_TRUE(project.tables.empty());
    editor.editTable("");
    EXPECT_EQ(dialogs.shown[0], "error: You must name the table before saving");
    // Editing with an empty name shows its own message.
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry");

    project.tables = {"~A1|x|||1|1|20|0|$0|$0|", "Integer|R||1|R.TBL|", "~|", "~B1|x|||1|1|20|0|$0|$0|", "Integer|S||1|S.TBL|"};
    // The first delete is declined and leaves all five lines, and the second is confirmed.
    dialogs.confirmAnswers = {false, true};
    editor.deleteTable("A1");
    EXPECT_EQ(project.tables.size(), 5u);
    editor.deleteTable("A1");
    // "~|" is too short to start a table: it goes with A1.
    EXPECT_EQ(project.tables, (std::vector<std::string> {"~B1|x|||1|1|20|0|$0|$0|", "Integer|S||1|S.TBL|"}));

    editor.setChars(8);
    dialogs.confirmAnswers = {false};
    // setChars leaves unsaved changes, so close asks first. Declining keeps the editor open, and
    // the second call returns true once the scripted answers are used up.
    EXPECT_FALSE(editor.close());
    EXPECT_TRUE(editor.close());
}

TEST_F(TableEditorTest, TypedSizesOutsideTheirRangesAreRefusedAndChangeNothing) {
    // Rows and columns take 1 to 1000, and characters take 4 to 254. Surrounding spaces are
    // trimmed. Anything not a whole number in range, including an empty text, a fraction or a
    // number far out of range, is refused.
    const struct {
        TableSize size;
        const char* text;
        bool accepted;
        int rows, columns, chars;
    } cases[] = {
        {TableSize::Rows, "12", true, 12, 5, 20},     {TableSize::Rows, " 1000 ", true, 1000, 5, 20},
        {TableSize::Rows, "0", false, 5, 5, 20},      {TableSize::Rows, "1001", false, 5, 5, 20},
        {TableSize::Rows, "ten", false, 5, 5, 20},    {TableSize::Rows, "", false, 5, 5, 20},
        {TableSize::Rows, "3.5", false, 5, 5, 20},    {TableSize::Columns, "1000", true, 5, 1000, 20},
        {TableSize::Columns, "-1", false, 5, 5, 20},  {TableSize::Columns, "99999999999", false, 5, 5, 20},
        {TableSize::Chars, "4", true, 5, 5, 4},       {TableSize::Chars, "254", true, 5, 5, 254},
        {TableSize::Chars, "3", false, 5, 5, 20},     {TableSize::Chars, "255", false, 5, 5, 20},
    };
    const std::map<TableSize, std::string> messages {
        {TableSize::Rows, "error: The number of rows must be a whole number from 1 to 1000."},
        {TableSize::Columns, "error: The number of columns must be a whole number from 1 to 1000."},
        {TableSize::Chars, "error: The number of characters per string must be a whole number from 4 to 254."},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh 5 by 5 table with 20 characters, the defaults the expected
        // values assume.
        editor.newTable();
        dialogs.shown.clear();
        // A refused size leaves header, grid and marks unchanged and shows only the message for
        // that size.
        EXPECT_EQ(editor.typeSize(c.size, c.text), c.accepted) << c.text;
        EXPECT_EQ(editor.header().rows, c.rows) << c.text;
        EXPECT_EQ(editor.header().columns, c.columns) << c.text;
        EXPECT_EQ(editor.header().chars, c.chars) << c.text;
        EXPECT_EQ(editor.gridRows(), c.rows + 1) << c.text;
        EXPECT_EQ(editor.gridColumns(), c.columns + 5) << c.text;
        EXPECT_EQ(project.entriesChanged, c.accepted) << c.text;
        EXPECT_EQ(dialogs.shown, c.accepted ? std::vector<std::string> {} : std::vector<std::string> {messages.at(c.size)})
            << c.text;
    }
    // The same number typed again is no change.
    editor.newTable();
    EXPECT_TRUE(editor.typeSize(TableSize::Rows, "5"));
    EXPECT_FALSE(project.entriesChanged);
}

TEST_F(TableEditorTest, TypedBarsAreRefusedWhereTheyAreTyped) {
    editor.newTable();
    ASSERT_TRUE(editor.setName("Tank"));
    ASSERT_TRUE(editor.editCell(TgRowName, 1, "Low"));
    dialogs.shown.clear();
    // Lines are split on bars, so a bar is refused in the name and in every cell, and the old text
    // stays.
    EXPECT_FALSE(editor.setName("Ta|nk"));
    EXPECT_FALSE(editor.editCell(TgRowName, 1, "Lo|w"));
    EXPECT_FALSE(editor.editCell(TgFirstData, 2, "|"));
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> {"error: The table name cannot contain the character \"|\".",
                                                        "error: A table cell cannot contain the character \"|\".",
                                                        "error: A table cell cannot contain the character \"|\"."}));
    EXPECT_EQ(editor.header().name, "Tank");
    EXPECT_EQ(editor.cell(TgRowName, 1), "Low");
    EXPECT_EQ(editor.cell(editor.outputColumn(), 1), "Low.TBL");
    EXPECT_EQ(editor.cell(TgFirstData, 2), "");
    // A literal may begin with "~": the row line begins with its type.
    EXPECT_TRUE(editor.editCell(TgFirstData, 2, "~5"));
    // The output column is derived from the row name and cannot be typed into.
    EXPECT_FALSE(editor.editCell(editor.outputColumn(), 1, "x"));
}

}  // namespace
}  // namespace z7
