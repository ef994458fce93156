/*
 * Tests BasicEditor, the state behind the BASIC text editor window, and the free helpers it uses.
 * The editor reaches the user only through a Dialogs object. ScriptedDialogs records everything
 * shown (messages with their kind prefix, file dialog titles and filters, beeps) and answers from
 * queued lists, consumed in order. Editor state is set by openFile, open, newText, save, saveAs
 * and compile, and read back through accessors and the panel texts caretMoved returns. That state
 * covers the file and save names, the modified mark, the last compile's errors, the remembered
 * caret and the find and replace searches. Free helpers cover number formatting, text and line
 * conversion, save-as names, font sizes, searching and replacing.
 */
#include "basic/BasicEditor.h"

#include "app/Text.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace z7;
using z7::test::ScriptedDialogs;
using z7::test::TempDir;

namespace {

// A text that compiles with exactly two errors; tests use it wherever an error list is needed.
const std::vector<std::string> twoErrors = {"#OUTPUTS", "Result:Y", "#CODE", "Y=1", "GOTO NOWHERE", "Y=2",
                                            "Z=", "Y=3"};

// Creates sys/ and bas/ in a temporary folder and makes them the editor's system and BASIC
// directories.
class BasicEditorRules : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("sys"));
        std::filesystem::create_directories(dir.file("bas"));
        editor.setDirectories(dir.file("sys/"), dir.file("bas/"));
    }
    TempDir dir;
    ScriptedDialogs dialogs;
    // Declared after dir and dialogs, so it is built after the dialogs object it is given.
    BasicEditor editor{dialogs};
};

}  // namespace

// Digits are grouped in threes from the right, with the sign kept in front. The separator is a
// comma unless another is passed.
TEST(BasicEditorText, ThousandsSeparators) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(withThousands(value), text) << value;
    EXPECT_EQ(withThousands(1234567, "."), "1.234.567");
}

// basicEditorLines splits on "\n", and basicEditorText joins with it.
TEST(BasicEditorText, LinesOfTheTextRoundTrip) {
    EXPECT_TRUE(basicEditorLines("").empty());
    EXPECT_EQ(basicEditorLines("A"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(basicEditorLines("A\n\nB"), (std::vector<std::string>{"A", "", "B"}));
    // A text ending in a line break keeps its last, empty line.
    EXPECT_EQ(basicEditorLines("A\n"), (std::vector<std::string>{"A", ""}));
    // "\n" splits into two empty lines, which join back to "\n", so every sample survives the
    // round trip unchanged.
    for (const char* text : {"A", "A\nB", "A\n", "\n", "X\n\nY\n"})
        EXPECT_EQ(basicEditorText(basicEditorLines(text)), text);
}

// Only the last extension is replaced, always by upper-case ".BAS", and one is added when missing,
// so "/d/a.b.c" becomes "/d/a.b.BAS". Dots in folders are left alone.
TEST(BasicEditorText, SaveAsNamesAndFontSizes) {
    const std::pair<const char*, const char*> names[] = {{"/d/PUMP.TXT", "/d/PUMP.BAS"},
                                                         {"/d/PUMP", "/d/PUMP.BAS"},
                                                         {"/d.v2/PUMP", "/d.v2/PUMP.BAS"},
                                                         {"/d/pump.bas", "/d/pump.BAS"},
                                                         {"/d/a.b.c", "/d/a.b.BAS"}};
    for (const auto& [chosen, saved] : names) EXPECT_EQ(basicSaveAsName(chosen), saved) << chosen;
    // Only a positive whole number is taken as a font size; empty, non-numeric, zero and negative
    // texts all fall back to 10.
    const std::pair<const char*, int> sizes[] = {{"12", 12}, {"72", 72}, {"", 10}, {"big", 10}, {"0", 10}, {"-3", 10}};
    for (const auto& [text, size] : sizes) EXPECT_EQ(basicFontSize(text), size) << text;
}

// caretMoved takes a zero-based row and column and an absolute position, and shows the row and
// column one-based. Row 12344 becomes "Row: 12,345". The position is also remembered.
TEST_F(BasicEditorRules, CaretStatusAndTheErrorOfItsLine) {
    auto status = editor.caretMoved(0, 0, 0);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->row, "Row: 1");
    EXPECT_EQ(status->col, "Col: 1");
    EXPECT_EQ(status->pos, "Pos: 0");
    EXPECT_FALSE(status->result);  // no error list: panel 3 stays

    status = editor.caretMoved(12344, 1999, 1234567);
    EXPECT_EQ(status->row, "Row: 12,345");
    EXPECT_EQ(status->col, "Col: 2,000");
    EXPECT_EQ(status->pos, "Pos: 1,234,567");
    EXPECT_EQ(editor.rememberedCaret(), 1234567);

    editor.compile(twoErrors);
    ASSERT_EQ(editor.errors().size(), 2u);
    EXPECT_EQ(editor.resultText(), "There are 2 errors.");
    const int first = editor.errors()[0].line;
    const int second = editor.errors()[1].line;
    // An error's line is the same zero-based row caretMoved takes, so moving there shows that
    // error's message; a line without an error shows "OK".
    EXPECT_EQ(*editor.caretMoved(first, 0, 0)->result, editor.errors()[0].message);
    EXPECT_EQ(*editor.caretMoved(second, 2, 0)->result, editor.errors()[1].message);
    EXPECT_EQ(*editor.caretMoved(0, 0, 0)->result, "OK");
}

TEST_F(BasicEditorRules, TheLastErrorOfALineIsShown) {
    // The unclosed parenthesis is reported twice and the unused local after them, all on line 3.
    editor.compile({"#OUTPUTS", "R:Y", "#CODE", "Y = 1", "Z = (1"});
    ASSERT_EQ(editor.errors().size(), 3u);
    for (const BasicError& e : editor.errors()) EXPECT_EQ(e.line, 4);
    // With several errors on one line, the message of the last one in the list is shown.
    EXPECT_EQ(*editor.caretMoved(4, 0, 0)->result, "Local variable..Z..not used in expression");
}

// While compile runs its callback, compiling() is true and caretMoved returns nothing. As a
// result, the caret moves made while red lines are marked neither update the panels nor become the
// remembered caret.
TEST_F(BasicEditorRules, CompileKeepsTheModifiedMarkAndIgnoresCaretMoves) {
    editor.setModified(true);
    bool sawCompiling = false;
    editor.compile(twoErrors, [&](const BasicCompileOutcome& outcome) {
        sawCompiling = editor.compiling();
        EXPECT_FALSE(editor.caretMoved(0, 0, 5));
        EXPECT_EQ(outcome.redLines.size(), 2u);
        editor.setModified(false);  // whatever the window does while marking the lines
    });
    EXPECT_TRUE(sawCompiling);
    EXPECT_FALSE(editor.compiling());
    // The modified mark from before compile is restored even though the callback cleared it.
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(editor.rememberedCaret(), 0);
}

// openFile gives the editor a file name, so a clean compile writes PUMP.Obj in the same folder,
// with the same bytes as the command test.
TEST_F(BasicEditorRules, CompileWritesTheObjectFileOnlyWhenCleanAndNamed) {
    dir.write("bas/PUMP.BAS", "#OUTPUTS\r\nResult:Y\r\n#CODE\r\nY=1\r\n");
    ASSERT_TRUE(editor.openFile(dir.file("bas/PUMP.BAS")));
    auto outcome = editor.compile({"#OUTPUTS", "Result:Y", "#CODE", "Y=1"});
    EXPECT_EQ(editor.resultText(), "No errors.");
    EXPECT_EQ(dir.read("bas/PUMP.Obj"),
              "#System Data\r\n4|28|0|1|0\r\n#Constants:\r\n1|\r\n#Flash Code:\r\nt51|c1|t62|t1|i0|t22|\r\n");
    // Errors leave the old object file as it was.
    outcome = editor.compile(twoErrors);
    EXPECT_EQ(outcome.objectFile, "");
    // The old file is recognised by a piece of the clean output, which shows it was not rewritten.
    EXPECT_NE(dir.read("bas/PUMP.Obj").find("t51|c1"), std::string::npos);
    // A clean compile empties the error list: caret moves leave panel 3 alone.
    editor.compile({"#OUTPUTS", "Result:Y", "#CODE", "Y=1"});
    EXPECT_TRUE(editor.errors().empty());
    EXPECT_FALSE(editor.caretMoved(3, 0, 20)->result);
}

TEST_F(BasicEditorRules, EmptyTextIsNoProgram) {
    const auto outcome = editor.compile({});
    EXPECT_TRUE(outcome.noProgram);
    // Empty text is reported as a single error dialog.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"error: No program detected"}));
}

// The opened file's object name is the file itself, so compile refuses to write and shows one
// message saying so.
TEST_F(BasicEditorRules, ASourceNamedLikeItsObjectIsNotOverwritten) {
    dir.write("bas/PUMP.Obj", "#OUTPUTS\r\nResult:Y\r\n#CODE\r\nY=1\r\n");
    ASSERT_TRUE(editor.openFile(dir.file("bas/PUMP.Obj")));
    editor.compile({"#OUTPUTS", "Result:Y", "#CODE", "Y=1"});
    EXPECT_EQ(dir.read("bas/PUMP.Obj"), "#OUTPUTS\r\nResult:Y\r\n#CODE\r\nY=1\r\n");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].find("would replace its source"), std::string::npos);
}

// Opening the template first shows that newText afterwards clears the file and save names and the
// modified mark. It also loads Z7Basic.Tpl from the system directory.
TEST_F(BasicEditorRules, NewLoadsTheTemplateFromTheSystemDirectory) {
    dir.write("sys/Z7Basic.Tpl", "#MODULE\r\nT\r\n#CODE\r\nEND\r\n");
    ASSERT_TRUE(editor.openFile(dir.file("sys/Z7Basic.Tpl")));
    const auto lines = editor.newText({});
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"#MODULE", "T", "#CODE", "END"}));
    EXPECT_EQ(editor.caption(), "Z7 Text Editor - (untitled)");
    EXPECT_EQ(editor.fileName(), "");
    EXPECT_EQ(editor.saveName(), "");
    EXPECT_FALSE(editor.modified());

    // Without the template, newText still returns a text, an empty one, and shows one error.
    std::filesystem::remove(dir.file("sys/Z7Basic.Tpl"));
    const auto empty = editor.newText({});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].rfind("error: ", 0), 0u);
}

// The first queued file answer serves the Open dialog and the second serves Save As. The chosen
// COPY.TXT is saved as COPY.BAS following basicSaveAsName, and no .TXT file is created.
TEST_F(BasicEditorRules, OpenAndSaveAs) {
    dir.write("bas/TANK.BAS", "A\r\nB\r\n");
    dialogs.fileAnswers = {dir.file("bas/TANK.BAS"), dir.file("bas/COPY.TXT")};
    const auto lines = editor.open({});
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(editor.caption(), "Z7 Text Editor - " + dir.file("bas/TANK.BAS"));

    editor.setModified(true);
    ASSERT_TRUE(editor.saveAs({"A", "B", "C"}));
    // Each line is written with a CRLF ending, the last one included.
    EXPECT_EQ(dir.read("bas/COPY.BAS"), "A\r\nB\r\nC\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("bas/COPY.TXT")));
    EXPECT_EQ(editor.fileName(), dir.file("bas/COPY.BAS"));
    EXPECT_EQ(editor.saveName(), dir.file("bas/COPY.BAS"));
    EXPECT_FALSE(editor.modified());
    // The save dialog's title reads "Save RTF File" as written here.
    EXPECT_EQ(dialogs.fileDialogTitles, (std::vector<std::string>{"Open BAS File", "Save RTF File"}));
    // Both dialogs offer BASIC sources first, then text files and any file.
    EXPECT_EQ(dialogs.fileDialogFilters,
              std::vector<std::string>(2, "Basic Text Files|*.BAS|Text Files|*.TXT|All Files|*.*|BAS"));

    // Save writes to the save name without asking.
    ASSERT_TRUE(editor.save({"D"}));
    EXPECT_EQ(dir.read("bas/COPY.BAS"), "D\r\n");
}

// Save As turned PUMP.TXT into PUMP.BAS, which already exists, so the editor asks first, naming
// only the file without its folder. The first answer, false, aborts without writing; the second,
// true, replaces the file.
TEST_F(BasicEditorRules, SaveAsAsksBeforeReplacingTheBasFileItMadeUp) {
    dir.write("bas/PUMP.BAS", "old\r\n");
    dialogs.fileAnswers = {dir.file("bas/PUMP.TXT"), dir.file("bas/PUMP.TXT")};
    dialogs.confirmAnswers = {false, true};
    EXPECT_FALSE(editor.saveAs({"new"}));
    EXPECT_EQ(dir.read("bas/PUMP.BAS"), "old\r\n");
    EXPECT_EQ(dialogs.shown.back(), "confirm: PUMP.BAS already exists.\nDo you want to replace it?");
    EXPECT_TRUE(editor.saveAs({"new"}));
    EXPECT_EQ(dir.read("bas/PUMP.BAS"), "new\r\n");
}

// A failed open keeps the current file name. A Save As into a folder that does not exist keeps the
// name and the modified mark and leaves A.BAS untouched; the two failures show two messages in
// all.
TEST_F(BasicEditorRules, AFailedReadOrWriteKeepsEverything) {
    dir.write("bas/A.BAS", "A\r\n");
    ASSERT_TRUE(editor.openFile(dir.file("bas/A.BAS")));
    editor.setModified(true);
    EXPECT_FALSE(editor.openFile(dir.file("bas/MISSING.BAS")));
    EXPECT_EQ(editor.fileName(), dir.file("bas/A.BAS"));

    dialogs.fileAnswers = {dir.file("nofolder/B.BAS")};
    EXPECT_FALSE(editor.saveAs({"X"}));
    EXPECT_EQ(editor.fileName(), dir.file("bas/A.BAS"));
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dir.read("bas/A.BAS"), "A\r\n");
}

// An unmodified text is discarded without a question. Once it is modified, the answers are used in
// turn: Cancel refuses, No allows without saving, and Yes writes the given text to the file before
// allowing.
TEST_F(BasicEditorRules, TheCloseQuestion) {
    dir.write("bas/PUMP.BAS", "A\r\n");
    ASSERT_TRUE(editor.openFile(dir.file("bas/PUMP.BAS")));
    EXPECT_TRUE(editor.mayDiscard({"B"}));  // not modified: nothing asked
    EXPECT_TRUE(dialogs.shown.empty());

    editor.setModified(true);
    dialogs.yesNoCancelAnswers = {Dialogs::YesNoCancel::Cancel, Dialogs::YesNoCancel::No, Dialogs::YesNoCancel::Yes};
    EXPECT_FALSE(editor.mayDiscard({"B"}));
    EXPECT_TRUE(editor.mayDiscard({"B"}));
    EXPECT_EQ(dir.read("bas/PUMP.BAS"), "A\r\n");
    EXPECT_TRUE(editor.mayDiscard({"B"}));
    EXPECT_EQ(dir.read("bas/PUMP.BAS"), "B\r\n");
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(3, "yesNoCancel: File PUMP.BAS has changed. Save now?"));
}

// With no file name, the question shows an empty name between two spaces, and Yes goes to the Save
// As dialog.
TEST_F(BasicEditorRules, YesWithoutANameAndACancelledSaveKeepsTheText) {
    editor.setModified(true);
    dialogs.yesNoCancelAnswers = {Dialogs::YesNoCancel::Yes};
    EXPECT_FALSE(editor.mayDiscard({"B"}));  // the Save As dialog was cancelled
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"yesNoCancel: File  has changed. Save now?"}));
    EXPECT_EQ(dialogs.fileDialogTitles, (std::vector<std::string>{"Save RTF File"}));
}

// Cancelling the discard question stops newText and open before any file dialog opens, and the
// modified mark stays.
TEST_F(BasicEditorRules, NewAndOpenAskBeforeDroppingChanges) {
    editor.setModified(true);
    dialogs.yesNoCancelAnswers = {Dialogs::YesNoCancel::Cancel, Dialogs::YesNoCancel::Cancel};
    EXPECT_FALSE(editor.newText({"X"}));
    EXPECT_FALSE(editor.open({"X"}));
    EXPECT_TRUE(dialogs.fileDialogTitles.empty());
    EXPECT_TRUE(editor.modified());
}

// Loading another file clears the error list, so the result panel goes back to being left alone.
TEST_F(BasicEditorRules, LoadingANewTextForgetsTheOldErrors) {
    editor.compile(twoErrors);
    ASSERT_FALSE(editor.errors().empty());
    dir.write("bas/B.BAS", "B\r\n");
    ASSERT_TRUE(editor.openFile(dir.file("bas/B.BAS")));
    EXPECT_TRUE(editor.errors().empty());
    EXPECT_FALSE(editor.caretMoved(4, 0, 0)->result);  // panel 3 is left alone, no "OK"
}

// findBasicText returns the first match at or after from, or npos. In this text "Level" is at 0,
// "LEVEL" at 8, "level2" at 16 and "level" at 24. Case-insensitive from 0 finds 0, matching case
// finds 16, and whole words from 9 skip "level2" and find 24. Starting from 25 finds nothing, and
// an empty find text never matches.
TEST(BasicEditorSearch, FindHonoursCaseAndWholeWords) {
    const std::u16string text = u"Level = LEVEL + level2 'level";
    struct Case {
        const char16_t* what;
        bool matchCase;
        bool wholeWord;
        std::size_t from;
        std::size_t found;
    };
    const std::size_t none = std::u16string::npos;
    const Case cases[] = {
        {u"level", false, false, 0, 0},  {u"level", true, false, 0, 16},  {u"level", false, false, 1, 8},
        {u"level", false, true, 9, 24},  {u"level", true, true, 0, 24},   {u"LEVEL2", true, false, 0, none},
        {u"+ lev", false, false, 0, 14}, {u"level", false, false, 25, none}, {u"", false, false, 0, none},
    };
    for (const Case& c : cases) {
        BasicSearch search{c.what, c.matchCase, c.wholeWord};
        EXPECT_EQ(findBasicText(text, c.from, search), c.found)
            << std::string(c.what, c.what + std::char_traits<char16_t>::length(c.what)) << " from " << c.from;
    }
}

// A selection becomes the find text only when it is 1 to 29 characters long.
TEST(BasicEditorSearch, SelectionBecomesTheFindTextUpTo29Characters) {
    EXPECT_FALSE(takesSelectionAsFindText(u""));
    EXPECT_TRUE(takesSelectionAsFindText(u"X"));
    EXPECT_TRUE(takesSelectionAsFindText(std::u16string(29, u'x')));
    EXPECT_FALSE(takesSelectionAsFindText(std::u16string(30, u'x')));
}

// The text holds the whole word "A" at 0, 6 and 11, and "AA" at 8. The first call has an empty
// selection at 2, so it replaces at 6. The selection then starts at 7, just past the one-character
// replacement.
TEST(BasicEditorSearch, ReplaceOneAndAll) {
    const std::u16string text = u"A=1\nB=A\nAA=A";
    const BasicSearch a{u"A", true, true};
    // Nothing selected: the next whole word is found and replaced at once.
    BasicReplaceResult one = replaceBasicText(text, 2, 2, a, u"X", false);
    ASSERT_EQ(one.edits.size(), 1u);
    EXPECT_EQ(one.edits[0].position, 6u);
    EXPECT_EQ(one.selectionStart, 7u);
    EXPECT_FALSE(one.beeped);

    // A selection that is the find text is replaced itself.
    one = replaceBasicText(text, 0, 1, a, u"X", false);
    EXPECT_EQ(one.edits[0].position, 0u);

    // All: every whole word after the caret; the replacement containing the find text is not
    // searched again, and the end is a beep.
    const BasicReplaceResult all = replaceBasicText(text, 0, 0, a, u"AA", true);
    std::u16string result = text;
    // The edits are applied in order, each position taken in the text as already changed by the
    // earlier edits. The "AA" at 8 is not a whole-word "A", so it is untouched.
    for (const auto& e : all.edits) result.replace(e.position, e.length, u"AA");
    EXPECT_EQ(result, u"AA=1\nB=AA\nAA=AA");
    EXPECT_TRUE(all.beeped);

    // A selection that is not the find text, with nothing further to find, is never replaced.
    const BasicReplaceResult nothing = replaceBasicText(text, 4, 6, BasicSearch{u"Q", false, false}, u"X", true);
    EXPECT_TRUE(nothing.edits.empty());
    EXPECT_TRUE(nothing.beeped);
    // An unmatched selection is not replaced; it collapses and the search beeps.
    EXPECT_EQ(nothing.selectionStart, nothing.selectionEnd);
}

// Find Next is only possible once the find text is non-empty. Each successful findNext copies the
// find text into the replace search, and a failed one returns nothing and beeps once.
TEST_F(BasicEditorRules, FindNextBeepsAndFeedsTheReplaceDialog) {
    EXPECT_FALSE(editor.canFindNext());
    editor.findSearch().what = u"Y";
    EXPECT_TRUE(editor.canFindNext());
    EXPECT_EQ(editor.findNext(u"Y=1\nY=2", 0), 0u);
    EXPECT_EQ(editor.findNext(u"Y=1\nY=2", 1), 4u);
    EXPECT_EQ(editor.replaceSearch().what, u"Y");
    EXPECT_FALSE(editor.findNext(u"Y=1\nY=2", 5));
    EXPECT_EQ(dialogs.beeps, 1);
    // With these flags, the menu enables cut and copy and disables undo and paste, while Find Next
    // follows the find text set above.
    const BasicEditMenu menu = editor.editMenu(false, true, false);
    EXPECT_TRUE(menu.findNext);
    EXPECT_TRUE(menu.cut && menu.copy);
    EXPECT_FALSE(menu.undo || menu.paste);
}
