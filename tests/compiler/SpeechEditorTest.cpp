/*
 * Tests the speech report editor. Reports are built by dropping names and phrase numbers onto the
 * header variables and the grid. Saving writes a "~" header line plus one line per non-empty grid
 * row into project.speechReports. The tests also cover editing a stored report back into the grid,
 * the format box, inserting and deleting lines, deleting reports, and refusing names and texts
 * that would break the report lines or the project file. Confirmations and errors go through
 * scripted dialogs, and every save refreshes the project lists.
 */
#include "compiler/SpeechEditor.h"

#include "app/ProjectFile.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace z7 {
namespace {

class SpeechEditorTest : public ::testing::Test {
protected:
    Project project;
    test::ScriptedDialogs dialogs;
    ModuleLibrary library;
    ProjectLists lists;
    // refresh and editor are built from members declared above them, so the declaration order must
    // stay.
    ListsRefresh refresh {library, lists};
    SpeechEditor editor {project, dialogs, refresh};
};

TEST_F(SpeechEditorTest, SaveStoresHeaderAndTheLinesThatSaySomething) {
    // Saving a report named Alarm replaces the stored Alarm: its old lines go, and the new ones
    // are appended after Other.
    project.speechReports = {"~Alarm|||||1", "|5|", "~Other|||||2", "|6|"};
    editor.newReport();
    editor.setName("Alarm");
    editor.setBoard(3);
    editor.dropOnVariable(0, "Rep.Trig");
    // The first argument is the column and the second the row. Column 1 is the line enable; later
    // columns hold phrases or variables. A phrase number is stored in place of the text, and a
    // variable gets the default picture "@@@.@@".
    editor.dropOnGrid(1, 1, "Lvl");           // line enable
    editor.dropOnGrid(2, 1, "Twelve", 13);     // a phrase
    editor.dropOnGrid(3, 1, "Temp");
    editor.dropOnGrid(2, 3, "Four", 5);        // line 2 stays empty
    editor.dropOnGrid(1, 4, "7", 0);           // one character and no phrase: not stored
    // Column 0 is not a cell that takes a drop.
    editor.dropOnGrid(0, 5, "Ignored");
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(project.speechReports, (std::vector<std::string> {
                                         "~Other|||||2",
                                         "|6|",
                                         "~Alarm|Rep.Trig|||||3",
                                         "Lvl;@@@.@@|13|Temp;@@@.@@|||||||||||||",
                                         "|5||||||||||||||",
                                         "7;@@@.@@|||||||||||||||",
                                     }));
    EXPECT_FALSE(project.entriesChanged);
    EXPECT_TRUE(project.needToSave);
    EXPECT_EQ(lists.speechReportNames, (std::vector<std::string> {"Other", "Alarm"}));
    const auto& integers = lists.namesOf(DatabaseKind::Integer);
    // The refreshed lists carry the report's Seq variable among the integers.
    EXPECT_NE(std::find(integers.begin(), integers.end(), "Alarm.Seq"), integers.end());
}

TEST_F(SpeechEditorTest, EditShowsPhraseTextsAndVariableNamesAndGrows) {
    project.speechReports = {"~Big|A.T|B.S|||S.T|2"};
    for (int k = 0; k < 25; ++k) project.speechReports.push_back("|" + std::to_string(k + 1) + "|Lvl;7|");
    project.speechReports.push_back("~Next|||||1");
    editor.editReport("Big");
    // Index 4 is the fifth header variable, the last field before the board.
    EXPECT_EQ(editor.header().variables[4], "S.T");
    EXPECT_EQ(editor.header().board, 2);
    // Row 0 holds the headings, and the grid grows to fit 25 lines.
    EXPECT_EQ(editor.gridRows(), 26);
    // The display shows a phrase's text ("One" for phrase 2) and a variable's name without its
    // picture. The value keeps the picture.
    EXPECT_EQ(editor.displayRow(2)[2], "One");
    EXPECT_EQ(editor.displayRow(2)[3], "Lvl");
    EXPECT_EQ(editor.valueRow(2)[3], "Lvl;7");
    // Column 15 carries the heading of the fourteenth phrase.
    EXPECT_EQ(editor.displayRow(0)[15], "PHRASE 14");
    EXPECT_EQ(editor.displayRow(25)[0], "25");

    editor.editReport("Next");
    // A report with no lines falls back to 20 rows.
    EXPECT_EQ(editor.gridRows(), 20);
    EXPECT_EQ(editor.valueRow(1)[2], "");
}

TEST_F(SpeechEditorTest, FormatBoxPicturesAndPhrases) {
    editor.newReport();
    editor.dropOnGrid(2, 1, "Lvl");
    editor.clickCell(2, 1);
    ASSERT_TRUE(editor.formatVisible());
    // A variable cell without its own picture shows the default "@@@.@@".
    EXPECT_EQ(editor.formatText(), "@@@.@@");
    // Dropping phrase 22 puts the phrase in place of a picture, so the value becomes "Lvl;22" once
    // the box closes.
    editor.dropPhraseOnFormat(22);
    EXPECT_EQ(editor.formatText(), "Thirty");
    editor.closeFormat();
    EXPECT_EQ(editor.valueRow(1)[2], "Lvl;22");
    editor.clickCell(2, 1);
    EXPECT_EQ(editor.formatText(), "Thirty");
    editor.typeFormat("@@.@");
    editor.closeFormat();
    EXPECT_EQ(editor.valueRow(1)[2], "Lvl;@@.@");
    EXPECT_FALSE(editor.formatVisible());

    editor.dropOnGrid(1, 2, "Lvl");
    editor.clickCell(1, 2);  // the line enable has no format
    EXPECT_FALSE(editor.formatVisible());
}

TEST_F(SpeechEditorTest, InsertDeleteAndBlankLines) {
    editor.newReport();
    editor.dropOnGrid(2, 1, "One", 2);
    editor.dropOnGrid(2, 2, "Two", 3);
    editor.clickCell(2, 1);
    // The new empty line goes in at the selected row 1, and the old rows move down one, with their
    // row numbers redrawn.
    editor.insertLine();
    EXPECT_EQ(editor.gridRows(), 21);
    EXPECT_EQ(editor.valueRow(1)[2], "");
    EXPECT_EQ(editor.valueRow(2)[2], "2");
    EXPECT_EQ(editor.displayRow(3)[2], "Two");
    EXPECT_EQ(editor.displayRow(20)[0], "20");
    // Deleting the selected row 1 brings the old line back up, but the grid keeps its 21 rows.
    editor.deleteLine();
    EXPECT_EQ(editor.gridRows(), 21);
    EXPECT_EQ(editor.valueRow(1)[2], "2");
    editor.blankCell();  // the selected cell is (2, 1)
    EXPECT_EQ(editor.valueRow(1)[2], "");
    EXPECT_EQ(editor.displayRow(1)[2], "");
    EXPECT_TRUE(editor.changed());
}

TEST_F(SpeechEditorTest, MessagesDeleteAndPhraseEdits) {
    editor.newReport();
    editor.setName("A");
    // Both failed saves show a dialog; the empty-list edit and delete show none, which makes two
    // in all.
    EXPECT_FALSE(editor.save());
    editor.dropOnVariable(0, "A|B");  // not typed: the save still checks every text
    editor.setName("AB");
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(project.speechReports.empty());
    editor.editReport("");  // nothing happens with an empty list
    editor.deleteReport("");
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0], "error: You must name the report before saving");

    project.speechReports = {"~R1|||||1", "|5|", "~R2|||||1"};
    editor.editReport("");
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry");
    project.needToSave = false;
    dialogs.confirmAnswers = {false, true};
    // The declined confirm keeps R1; the accepted one removes R1 together with its line.
    editor.deleteReport("R1");
    EXPECT_EQ(project.speechReports.size(), 3u);
    editor.deleteReport("R1");
    EXPECT_EQ(project.speechReports, std::vector<std::string> {"~R2|||||1"});
    EXPECT_TRUE(project.needToSave);

    project.needToSave = false;
    // A phrase edit goes straight into the project's phrase table and marks it unsaved.
    editor.setPhrase(40, "Pump");
    EXPECT_EQ(project.speechMessages[40], "Pump");
    EXPECT_TRUE(project.needToSave);

    editor.setBoard(2);
    dialogs.confirmAnswers = {false};
    // With a change pending, the declined confirm keeps the editor open.
    EXPECT_FALSE(editor.close());
    EXPECT_TRUE(editor.close());
    EXPECT_FALSE(editor.visible());
}

TEST_F(SpeechEditorTest, PhrasesTheProjectFileCannotReadBackAreRefused) {
    project.speechReports = {"~R|||||1", "|40|"};
    // "~" and "!" are refused only at the start of a phrase, so "Tank~1!" passes.
    const struct {
        const char* text;
        const char* message;  // empty when accepted
    } cases[] = {
        {"Pump", ""},
        {"", ""},
        {"A1", ""},
        {"Tank~1!", ""},
        {"a|b", "A phrase cannot contain the character \"|\"."},
        {"~Alarm", "A phrase cannot begin with the character \"~\"."},
        {"!Alarm", "A phrase cannot begin with the character \"!\"."},
        {"A", "A phrase must have at least two characters."},
    };
    ModuleLibrary noLibrary;
    for (const auto& c : cases) {
        // Reset before each case, so a refused phrase must leave "Before" in place.
        project.speechMessages[40] = "Before";
        dialogs.shown.clear();
        const bool accepted = !*c.message;
        EXPECT_EQ(editor.setPhrase(40, c.text), accepted) << c.text;
        EXPECT_EQ(project.speechMessages[40], accepted ? c.text : "Before") << c.text;
        EXPECT_EQ(dialogs.shown, accepted ? std::vector<std::string> {} : std::vector<std::string> {std::string("error: ") + c.message});

        // Whatever the editor keeps comes back from the project file unchanged.
        Project loaded;
        loaded.resetToNew();
        // Writes the project file and reads it back with an empty library, so the phrase table and
        // report lines must survive the round trip.
        const std::vector<std::string> lines = buildProjectFileLines(project, noLibrary, "now");
        ASSERT_TRUE(parseProjectFileLines(lines, loaded, noLibrary, "test").ok()) << c.text;
        EXPECT_EQ(loaded.speechMessages[40], project.speechMessages[40]) << c.text;
        EXPECT_EQ(loaded.speechReports, project.speechReports) << c.text;
    }
}

TEST_F(SpeechEditorTest, NamesAndCellsThatWouldBreakTheReportLinesAreRefused) {
    editor.newReport();
    ASSERT_TRUE(editor.setName("Alarm"));
    // Cleared so any change made by a refused edit would show.
    project.entriesChanged = false;
    dialogs.shown.clear();
    EXPECT_FALSE(editor.setName("Al|arm"));
    EXPECT_FALSE(editor.dropOnGrid(1, 1, "~T.TBL"));
    EXPECT_FALSE(editor.dropOnGrid(2, 1, "!x"));
    EXPECT_FALSE(editor.dropOnGrid(2, 1, "a|b"));
    EXPECT_FALSE(editor.typeFormat("@@|@"));
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> {
                                 "error: The report name cannot contain the character \"|\".",
                                 "error: A report cell cannot begin with the character \"~\".",
                                 "error: A report cell cannot begin with the character \"!\".",
                                 "error: A report cell cannot contain the character \"|\".",
                                 "error: The format cannot contain the character \"|\".",
                             }));
    EXPECT_EQ(editor.header().name, "Alarm");
    EXPECT_EQ(editor.valueRow(1)[1], "");
    EXPECT_EQ(editor.valueRow(1)[2], "");
    // Every refused edit leaves the name, the cells and the changed flag as they were.
    EXPECT_FALSE(editor.changed());
}

TEST_F(SpeechEditorTest, TypedBoardNumbers) {
    editor.newReport();
    const struct {
        const char* text;
        bool accepted;
        int board;
    } cases[] = {{"3", true, 3}, {"0", true, 0}, {"8", true, 8}, {"9", false, 0}, {"-1", false, 0}, {"two", false, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        // Reset to 0 before each case, so a refused number shows as board 0.
        editor.setBoard(0);
        dialogs.shown.clear();
        EXPECT_EQ(editor.typeBoard(c.text), c.accepted) << c.text;
        EXPECT_EQ(editor.header().board, c.board) << c.text;
        EXPECT_EQ(dialogs.shown.size(), c.accepted ? 0u : 1u) << c.text;
    }
    EXPECT_EQ(dialogs.shown.back(), "error: The board number must be a whole number from 0 to 8.");
}

TEST_F(SpeechEditorTest, SpokenTextIsWhatTheControllerSays) {
    project.speechMessages[40] = "Pump";
    editor.newReport();
    editor.dropOnGrid(1, 1, "Enable");           // the line enable is not spoken
    editor.dropOnGrid(2, 1, "Pump", 40);
    editor.dropOnGrid(3, 1, "Tank.Level");       // a variable by its name
    editor.dropOnGrid(4, 1, "Point", 33);
    editor.dropOnGrid(6, 1, "Ten", 11);          // after an empty cell: never compiled
    // Phrases speak their text and variables their name. The empty column 5 ends the line, so Ten
    // is never spoken.
    EXPECT_EQ(editor.spokenText(1), "Pump Tank.Level Point");

    for (int k = 2; k <= SpeechGridColumns - 1; ++k) editor.dropOnGrid(k, 2, "Two", 3);
    editor.dropOnGrid(SpeechGridColumns - 1, 2, "Nine", 10);  // the fourteenth phrase is not compiled
    std::string thirteen = "Two";
    for (int k = 1; k < 13; ++k) thirteen += " Two";
    // Only thirteen phrase columns are spoken, so replacing the fourteenth with Nine changes
    // nothing.
    EXPECT_EQ(editor.spokenText(2), thirteen);

    editor.dropOnGrid(2, 3, "Empty", 200);  // a phrase without text says nothing
    editor.dropOnGrid(3, 3, "One", 2);
    EXPECT_EQ(editor.spokenText(3), "One");
    EXPECT_EQ(editor.spokenText(4), "");
    EXPECT_EQ(editor.spokenText(0), "");
    // Row 4 is empty, row 0 is the heading row and row 99 lies past the grid; each says nothing.
    EXPECT_EQ(editor.spokenText(99), "");
}

}  // namespace
}  // namespace z7
