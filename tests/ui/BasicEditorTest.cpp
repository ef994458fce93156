/*
 * Drives the BASIC text editor window, TBasEditForm, through its menus, shortcut keys, compile
 * button, find and replace dialogs, printing and close questions, and checks the text, status
 * panels, highlighting and files on disk. Each fixture test gets a new window over the temporary
 * sys/ and bas/ folders, with ScriptedDialogs recording every question as a line in shown and
 * answering from queued answers. The editor keeps a modified flag of its own besides the text
 * document's, and the tests read both. The last tests build the main window TZ7set1 and reach the
 * editor through openBasicEditor, which reuses one editor window while it is open.
 */
#include "basic/ui/BasicHighlighter.h"
#include "basic/ui/BasicSearchDialog.h"
#include "basic/ui/BasicTextEdit.h"
#include "basic/ui/TBasEditForm.h"
#include "shell/TZ7set1.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using z7::Dialogs;

namespace {

// Errors on lines 7 and 8 (1-based): a label that does not exist and a local never read.
const char* const TwoErrors =
    "#MODULE\r\nPump\r\n#OUTPUTS\r\nResult:Y\r\n#CODE\r\nY = 1\r\nGOTO NOWHERE\r\nX = 2\r\n";

// Fixture for a TBasEditForm on its own; its helpers read status panels, move the caret by line
// and column, and open files written into bas/.
class BasicEditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The Qt application must exist before any widget is built.
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("sys"));
        std::filesystem::create_directories(dir.file("bas"));
        // The window gets the system and BASIC folders as paths ending in a slash, and both
        // folders are made first.
        window = std::make_unique<TBasEditForm>(dialogs, dir.file("sys/"), dir.file("bas/"));
        window->show();
    }
    void TearDown() override {
        // Nothing left to ask about when the fixture drops the window.
        window->editor().setModified(false);
        window->textEdit()->document()->setModified(false);
    }

    // Panel 0 shows the row, 1 the column, 2 the position in the text and 3 the compile message.
    QString status(int panel) const { return window->statusPanel(panel)->text(); }
    QString text() const { return window->textEdit()->toPlainText(); }
    // line is a 0-based block number and column a count of characters from its start, while the
    // status shows 1-based rows and columns: moveCaret(1, 5) followed by four typed characters
    // shows Row 2, Col 10 and Pos 15, that is the 6 characters of "#CODE" and its newline plus 9.
    void moveCaret(int line, int column = 0) {
        QTextCursor caret(window->textEdit()->document()->findBlockByNumber(line));
        caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        window->textEdit()->setTextCursor(caret);
    }
    QTextCursor caret() const { return window->textEdit()->textCursor(); }
    // The colour the highlighter gives the character at column of the line.
    QColor colourAt(int line, int column) const {
        // Reads the format ranges the highlighter left on the block's layout; a column that no
        // range covers gives an invalid colour, which equals none of the highlighter's colours.
        const QTextBlock block = window->textEdit()->document()->findBlockByNumber(line);
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.start <= column && column < range.start + range.length) return range.format.foreground().color();
        return {};
    }
    void open(const std::string& name, const std::string& bytes) {
        // The bytes go into bas/ first; if the window refuses to open them, the test stops at
        // once.
        dir.write("bas/" + name, bytes);
        ASSERT_TRUE(window->openFile(QString::fromStdString(dir.file("bas/" + name))));
    }

    // Fields are destroyed in reverse order, so the window goes before the dialogs and the folder
    // it uses.
    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TBasEditForm> window;
};

}  // namespace

TEST_F(BasicEditorWindow, ComponentsMenusAndKeys) {
    EXPECT_EQ(window->windowTitle(), "Z7 Text Editor - (untitled)");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->compileButton()->text(), "Compile");
    EXPECT_GT(window->fontNames()->count(), 0);
    QStringList sizes;
    for (int i = 0; i < window->fontSizes()->count(); ++i) sizes << window->fontSizes()->itemText(i);
    // The size list is compared exactly and in order, as one string.
    EXPECT_EQ(sizes.join(' '), "8 9 10 11 12 14 16 18 20 24 36 48 72");
    EXPECT_EQ(window->fileMenu()->title(), "&File");
    EXPECT_EQ(window->editMenu()->title(), "&Edit");

    // An empty key string gives an empty key sequence, so those actions must have no shortcut at
    // all.
    const std::pair<const char*, const char*> keys[] = {
        {"&New", "Ctrl+N"},       {"&Open...", "Ctrl+O"},   {"&Save", "Ctrl+S"},  {"Save &As...", ""},
        {"P&rint Setup...", ""},  {"&Print...", "Ctrl+P"},  {"E&xit", ""},        {"&Undo", "Ctrl+Z"},
        {"Select &All", "Ctrl+A"}, {"Cu&t", "Ctrl+X"},      {"&Copy", "Ctrl+C"},  {"&Paste", "Ctrl+V"},
        {"&Find...", "Ctrl+F"},   {"Find &Next", "F3"},     {"&Replace...", "Ctrl+R"}};
    for (const auto& [caption, key] : keys) {
        QAction* action = window->action(caption);
        ASSERT_NE(action, nullptr) << caption;
        EXPECT_EQ(action->shortcut(), QKeySequence(key)) << caption;
    }
    EXPECT_EQ(window->textEdit()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Row and Col of the first character are 1 and 1; Pos is 0.
    EXPECT_EQ(status(0), "Row: 1");
    EXPECT_EQ(status(1), "Col: 1");
    EXPECT_EQ(status(2), "Pos: 0");
}

TEST_F(BasicEditorWindow, TypingMovesTheCaretStatusAndMarksTheText) {
    // CRLF lines are read as plain lines, the final line ending adds no empty line, and a freshly
    // opened file is not modified.
    open("PUMP.BAS", "#CODE\r\nY = 1\r\n");
    EXPECT_EQ(window->windowTitle(), QString::fromStdString("Z7 Text Editor - " + dir.file("bas/PUMP.BAS")));
    EXPECT_FALSE(window->editor().modified());
    moveCaret(1, 5);
    QTest::keyClicks(window->textEdit(), " + 2");
    EXPECT_EQ(text(), "#CODE\nY = 1 + 2");
    EXPECT_TRUE(window->editor().modified());
    EXPECT_EQ(status(0), "Row: 2");
    EXPECT_EQ(status(1), "Col: 10");
    EXPECT_EQ(status(2), "Pos: 15");

    // Thousands separators on a long text.
    std::string longText;
    for (int i = 0; i < 1200; ++i) longText += "Y = 1\r\n";
    open("LONG.BAS", longText);
    // Opening another file while the text is modified first asks whether to save it, naming only
    // the file's base name.
    EXPECT_EQ(dialogs.shown.back(), "yesNoCancel: File PUMP.BAS has changed. Save now?");
    // Each "Y = 1" line is 6 characters with its newline, so block 1100, column 2 gives Pos 1100 ×
    // 6 + 2 = 6602 and Row 1101, both shown with the locale's group separator.
    moveCaret(1100, 2);
    // Taking the separator from the window's locale keeps the test true in any locale.
    const QString separator = window->locale().groupSeparator();
    EXPECT_EQ(status(0), "Row: 1" + separator + "101");
    EXPECT_EQ(status(2), "Pos: 6" + separator + "602");
}

TEST_F(BasicEditorWindow, CompileWithTwoErrorsThenClean) {
    open("PUMP.BAS", TwoErrors);
    // The caret sits away from both error lines; compiling must leave it where it was and select
    // nothing.
    moveCaret(5, 3);
    const int caretBefore = caret().position();
    QTest::mouseClick(window->compileButton(), Qt::LeftButton);

    EXPECT_EQ(status(3), "There are 2 errors.");
    // Error lines are 0-based block numbers here, 6 for the GOTO line and 7 for the unread X.
    EXPECT_TRUE(window->highlighter()->isErrorLine(6));
    EXPECT_TRUE(window->highlighter()->isErrorLine(7));
    EXPECT_FALSE(window->highlighter()->isErrorLine(5));
    EXPECT_EQ(colourAt(6, 0), BasicHighlighter::errorColour());
    EXPECT_EQ(colourAt(7, 4), BasicHighlighter::errorColour());
    EXPECT_NE(colourAt(5, 0), BasicHighlighter::errorColour());
    EXPECT_EQ(caret().position(), caretBefore);
    EXPECT_FALSE(caret().hasSelection());
    EXPECT_FALSE(window->editor().modified());  // the red marking is not an edit
    // A failed compile writes no object file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("bas/PUMP.Obj")));

    // The status shows the error of the caret's line, "OK" elsewhere.
    moveCaret(6);
    EXPECT_EQ(status(3), "Cannot find label NOWHERE");
    moveCaret(2);
    EXPECT_EQ(status(3), "OK");

    // A click on the error list puts the caret on the error's line.
    ASSERT_EQ(window->errorList()->count(), 2);
    QListWidgetItem* last = window->errorList()->item(1);
    EXPECT_TRUE(last->text().startsWith("Row 8: "));
    const QRect place = window->errorList()->visualItemRect(last);
    // The click goes to the list's viewport at the middle of the drawn item, as a mouse click
    // would.
    QTest::mouseClick(window->errorList()->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(caret().blockNumber(), 7);
    EXPECT_EQ(caret().positionInBlock(), 0);
    EXPECT_EQ(status(0), "Row: 8");
    // Panel 3 then shows the second error's message exactly as the editor holds it.
    EXPECT_EQ(status(3), window->editor().errors()[1].message.c_str());

    // Fix both lines and compile: the object file is written beside the source, nothing is red.
    QTextCursor fix(window->textEdit()->document()->findBlockByNumber(6));
    // BlockUnderCursor also takes the newline before the block, so removing it deletes the GOTO
    // line and leaves X = 2 as block 6; deleting its X and typing Y makes "Y = 2", and the next
    // compile finds no errors.
    fix.select(QTextCursor::BlockUnderCursor);
    fix.removeSelectedText();
    window->textEdit()->setTextCursor(fix);
    moveCaret(6);
    QTest::keyClick(window->textEdit(), Qt::Key_Delete);
    QTest::keyClicks(window->textEdit(), "Y");
    EXPECT_EQ(window->textEdit()->document()->findBlockByNumber(6).text(), "Y = 2");
    EXPECT_TRUE(window->editor().modified());
    // The text is saved before compiling; the object file then appears beside PUMP.BAS and starts
    // with a #System Data line.
    window->action("&Save")->trigger();
    QTest::mouseClick(window->compileButton(), Qt::LeftButton);
    EXPECT_EQ(status(3), "No errors.");
    EXPECT_EQ(window->errorList()->count(), 0);
    EXPECT_FALSE(window->highlighter()->isErrorLine(6));
    EXPECT_NE(colourAt(6, 0), BasicHighlighter::errorColour());
    EXPECT_TRUE(std::filesystem::exists(dir.file("bas/PUMP.Obj")));
    EXPECT_EQ(dir.read("bas/PUMP.Obj").rfind("#System Data\r\n", 0), 0u);
    moveCaret(2);
    EXPECT_EQ(status(3), "No errors.");  // a clean compile leaves panel 3 as it is
}

TEST_F(BasicEditorWindow, CompileOfATypedTextKeepsItModified) {
    // A typed "\r" becomes a new line; the unclosed bracket text yields three errors, and
    // compiling changes neither modified flag.
    QTest::keyClicks(window->textEdit(), "#CODE\rX = (1");
    ASSERT_TRUE(window->editor().modified());
    window->compileButton()->click();
    EXPECT_EQ(status(3), "There are 3 errors.");
    EXPECT_TRUE(window->editor().modified());
    EXPECT_TRUE(window->textEdit()->document()->isModified());
}

TEST_F(BasicEditorWindow, EmptyTextIsNoProgram) {
    window->compileButton()->click();
    // An empty text is not compiled: one error dialog is all that happens.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"error: No program detected"}));
}

TEST_F(BasicEditorWindow, FindFindNextAndReplace) {
    open("T.BAS", "#CODE\r\nLEVEL = 1\r\nX = LEVEL + level\r\nY = LEVEL2\r\n");
    // The selection becomes the find text.
    QTextCursor selection = caret();
    // Positions 6 to 11 cover LEVEL on the second line, after the six characters of "#CODE" and
    // its newline.
    selection.setPosition(6);
    selection.setPosition(11, QTextCursor::KeepAnchor);
    window->textEdit()->setTextCursor(selection);
    window->action("&Find...")->trigger();
    BasicSearchDialog* find = window->findDialog();
    ASSERT_TRUE(find->isVisible());
    EXPECT_EQ(find->findEdit()->text(), "LEVEL");

    find->wholeWordBox()->setChecked(true);
    // Search starts after the selection: the next whole word LEVEL is at column 4 of block 2, so
    // the caret ends at 4 + 5 = 9.
    QTest::mouseClick(find->findNextButton(), Qt::LeftButton);
    EXPECT_EQ(caret().selectedText(), "LEVEL");
    EXPECT_EQ(caret().blockNumber(), 2);
    EXPECT_EQ(caret().positionInBlock(), 9);
    window->action("Find &Next")->trigger();  // F3: matches "level" without match case
    EXPECT_EQ(caret().selectedText(), "level");
    window->action("Find &Next")->trigger();  // LEVEL2 is not a whole word: nothing more
    // A failed search beeps once and keeps the last match selected.
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(caret().selectedText(), "level");

    // With 30 characters selected, Find keeps the previous find text.
    selection.setPosition(0);
    // Thirty characters span several lines, and such a selection leaves the find text as it was.
    selection.setPosition(30, QTextCursor::KeepAnchor);
    window->textEdit()->setTextCursor(selection);
    window->action("&Find...")->trigger();
    EXPECT_EQ(find->findEdit()->text(), "LEVEL");

    // Replace All from the top: whole words only, one undo step.
    moveCaret(0);
    // Replace opens with the find text already filled in.
    window->action("&Replace...")->trigger();
    BasicSearchDialog* replace = window->replaceDialog();
    ASSERT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->findEdit()->text(), "LEVEL");  // passed on by the find
    replace->replaceEdit()->setText("TANK");
    replace->wholeWordBox()->setChecked(true);
    replace->matchCaseBox()->setChecked(true);
    QTest::mouseClick(replace->replaceAllButton(), Qt::LeftButton);
    // With match case and whole word on, only the two LEVELs are replaced; "level" and LEVEL2
    // stay, and the window is left enabled.
    EXPECT_EQ(text(), "#CODE\nTANK = 1\nX = TANK + level\nY = LEVEL2");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->editor().modified());
    // One undo restores every replacement, so Replace All is a single edit step.
    window->textEdit()->undo();
    EXPECT_EQ(text(), "#CODE\nLEVEL = 1\nX = LEVEL + level\nY = LEVEL2");

    // Replace one: finds the next and replaces it.
    moveCaret(2);
    // The caret is at the start of block 2, so the LEVEL of block 1 lies behind it and stays.
    QTest::mouseClick(replace->replaceButton(), Qt::LeftButton);
    EXPECT_EQ(text(), "#CODE\nLEVEL = 1\nX = TANK + level\nY = LEVEL2");
}

TEST_F(BasicEditorWindow, EditMenuEnabling) {
    open("T.BAS", "#CODE\r\nY = 1\r\n");
    QGuiApplication::clipboard()->clear();
    // Paste, Undo, Cut, Copy and Find Next are set when the menu is about to show; with an empty
    // clipboard, no selection, no edit and no find text, all of them are off.
    Q_EMIT window->editMenu()->aboutToShow();
    EXPECT_FALSE(window->action("&Paste")->isEnabled());
    EXPECT_FALSE(window->action("&Undo")->isEnabled());
    EXPECT_FALSE(window->action("Cu&t")->isEnabled());
    EXPECT_FALSE(window->action("&Copy")->isEnabled());
    EXPECT_FALSE(window->action("Find &Next")->isEnabled());

    window->action("Select &All")->trigger();
    // Cut follows the selection without another menu signal, while Paste is checked again on the
    // next aboutToShow.
    EXPECT_TRUE(window->action("Cu&t")->isEnabled());
    window->action("&Copy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "#CODE\nY = 1");
    Q_EMIT window->editMenu()->aboutToShow();
    EXPECT_TRUE(window->action("&Paste")->isEnabled());
    window->action("Cu&t")->trigger();
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(window->action("&Undo")->isEnabled());
    window->action("&Paste")->trigger();
    window->action("&Paste")->trigger();
    // Each paste is one undo step: the undo removes the second paste and the first stays.
    EXPECT_EQ(text(), "#CODE\nY = 1#CODE\nY = 1");
    window->action("&Undo")->trigger();
    EXPECT_EQ(text(), "#CODE\nY = 1");
}

TEST_F(BasicEditorWindow, NewOpenAndSaveAsThroughTheMenus) {
    dir.write("sys/Z7Basic.Tpl", "#MODULE\r\nTemplate\r\n#CODE\r\nEND\r\n");
    window->action("&New")->trigger();
    // New loads sys/Z7Basic.Tpl as its text and keeps the title untitled.
    EXPECT_EQ(text(), "#MODULE\nTemplate\n#CODE\nEND");
    EXPECT_EQ(window->windowTitle(), "Z7 Text Editor - (untitled)");

    QTest::keyClicks(window->textEdit(), "' pump\r");
    dialogs.fileAnswers = {dir.file("bas/PUMP.TXT")};
    // The chosen PUMP.TXT is saved as PUMP.BAS with CRLF after every line, and no PUMP.TXT is
    // written.
    window->action("&Save")->trigger();  // no save name: Save As
    EXPECT_EQ(dir.read("bas/PUMP.BAS"), "' pump\r\n#MODULE\r\nTemplate\r\n#CODE\r\nEND\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("bas/PUMP.TXT")));
    EXPECT_EQ(window->windowTitle(), QString::fromStdString("Z7 Text Editor - " + dir.file("bas/PUMP.BAS")));
    EXPECT_FALSE(window->editor().modified());

    dir.write("bas/OTHER.BAS", "X\r\n");
    dialogs.fileAnswers = {dir.file("bas/OTHER.BAS")};
    window->action("&Open...")->trigger();
    EXPECT_EQ(text(), "X");
    // Save As and Open each showed one file dialog, in that order, and opening over unmodified
    // text asked nothing.
    EXPECT_EQ(dialogs.fileDialogTitles, (std::vector<std::string>{"Save RTF File", "Open BAS File"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(BasicEditorWindow, TheCloseQuestionInItsThreeAnswers) {
    open("PUMP.BAS", "A\r\n");
    // Closing unmodified text asks nothing.
    EXPECT_TRUE(window->close());  // not modified: nothing asked
    EXPECT_TRUE(dialogs.shown.empty());

    window->show();
    QTest::keyClicks(window->textEdit(), "B");
    dialogs.yesNoCancelAnswers = {Dialogs::YesNoCancel::Cancel, Dialogs::YesNoCancel::No};
    // Cancel keeps the window open with the typed text; the next close, answered No, closes
    // without writing, so the file still holds A.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text(), "BA");
    EXPECT_TRUE(window->close());
    EXPECT_EQ(dir.read("bas/PUMP.BAS"), "A\r\n");

    window->show();
    dialogs.yesNoCancelAnswers = {Dialogs::YesNoCancel::Yes};
    EXPECT_TRUE(window->close());
    // Yes writes the text before closing, and each of the three closes asked the same question.
    EXPECT_EQ(dir.read("bas/PUMP.BAS"), "BA\r\n");
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(3, "yesNoCancel: File PUMP.BAS has changed. Save now?"));
}

TEST_F(BasicEditorWindow, PrintsToAPdfFile) {
    open("PUMP.BAS", TwoErrors);
    const std::string pdf = dir.file("out.pdf");
    int setups = 0;
    // Both print dialogs are replaceable callbacks; returning true goes on, and this print
    // callback turns the printer into a PDF file writer.
    window->printSetupDialog = [&](QPrinter&) { return ++setups > 0; };
    window->printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    window->action("P&rint Setup...")->trigger();
    EXPECT_EQ(setups, 1);
    window->action("&Print...")->trigger();
    // The printer's document name is the full path of the open file.
    EXPECT_EQ(window->printer().docName(), QString::fromStdString(dir.file("bas/PUMP.BAS")));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(dir.read("out.pdf").rfind("%PDF", 0), 0u);
    EXPECT_TRUE(dialogs.shown.empty());

    // A file that cannot be written says so.
    window->printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file("nofolder/out.pdf")));
        return true;
    };
    window->action("&Print...")->trigger();
    // An output path that cannot be written gives one error dialog.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"error: The text could not be printed."}));

    // A cancelled print dialog prints nothing.
    std::filesystem::remove(pdf);
    // A callback returning false cancels, and no file is written.
    window->printDialog = [](QPrinter&) { return false; };
    window->action("&Print...")->trigger();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(BasicEditorWindow, ColoursAndLineNumbers) {
    open("T.BAS", "#MODULE\r\nText\r\n#CODE\r\nIF X > 10 THEN GOTO DONE ' jump\r\nDONE: S$ = \"A\"\r\n");
    const BasicHighlighter* h = window->highlighter();
    // Columns used below: 7 is the 10 of IF X > 10, 20 is the DONE after GOTO, 26 lies inside the
    // ' comment, and 11 on the last line is the opening quote of "A".
    EXPECT_EQ(colourAt(0, 0), h->colourOf(z7::BasicColour::Section));
    EXPECT_EQ(colourAt(1, 0), h->colourOf(z7::BasicColour::Description));
    EXPECT_EQ(colourAt(3, 0), h->colourOf(z7::BasicColour::Keyword));
    EXPECT_EQ(colourAt(3, 7), h->colourOf(z7::BasicColour::Number));
    EXPECT_EQ(colourAt(3, 20), h->colourOf(z7::BasicColour::Label));
    EXPECT_EQ(colourAt(3, 26), h->colourOf(z7::BasicColour::Comment));
    EXPECT_EQ(colourAt(4, 0), h->colourOf(z7::BasicColour::Label));
    EXPECT_EQ(colourAt(4, 11), h->colourOf(z7::BasicColour::String));

    // Typing "#CODE" away turns the code below into an unknown section.
    QTextCursor line(window->textEdit()->document()->findBlockByNumber(2));
    line.movePosition(QTextCursor::EndOfBlock);
    // Appending X makes the header "#CODEX"; the line below it is highlighted again and comes out
    // in the comment colour.
    line.insertText("X");
    EXPECT_EQ(colourAt(3, 0), h->colourOf(z7::BasicColour::Comment));

    EXPECT_GT(window->textEdit()->lineNumberAreaWidth(), 0);
    // The first visible line number is 1.
    EXPECT_EQ(window->textEdit()->visibleLineNumbers().value(0), 1);
}

TEST_F(BasicEditorWindow, FontListsChangeTheDisplayOnly) {
    open("T.BAS", "#CODE\r\nY = 1\r\n");
    window->action("Select &All")->trigger();
    window->fontSizes()->setEditText("big");
    // A size that is no number is not taken: the text stays at 10 and the list shows 10 again.
    QTest::keyClick(window->fontSizes()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(caret().charFormat().fontPointSize(), 10);
    EXPECT_EQ(window->fontSizes()->currentText(), "10");
    window->fontSizes()->setEditText("24");
    QTest::keyClick(window->fontSizes()->lineEdit(), Qt::Key_Return);
    // A size change alters only the display, so the text is not modified.
    EXPECT_FALSE(window->editor().modified());

    // A selection mixing two sizes shows no size.
    moveCaret(0);
    QTextCursor part = caret();
    // Only the first three characters get size 12, so selecting all afterwards covers two sizes.
    part.setPosition(3, QTextCursor::KeepAnchor);
    window->textEdit()->setTextCursor(part);
    window->fontSizes()->setEditText("12");
    QTest::keyClick(window->fontSizes()->lineEdit(), Qt::Key_Return);
    window->action("Select &All")->trigger();
    EXPECT_EQ(window->fontSizes()->currentText(), "");
    // Pos 11 is the end of "#CODE\nY = 1", where Select All leaves the caret.
    EXPECT_EQ(status(2), "Pos: 11");
    window->action("&Save")->trigger();
    // The saved bytes equal the original, so font sizes are not written to the file.
    EXPECT_EQ(dir.read("bas/T.BAS"), "#CODE\r\nY = 1\r\n");
}

TEST_F(BasicEditorWindow, BadFilesLoseNothing) {
    open("GOOD.BAS", "#CODE\r\nY = 1\r\n");
    QTest::keyClicks(window->textEdit(), "' x");
    dialogs.yesNoCancelAnswers = {Dialogs::YesNoCancel::No};
    // The save question is answered No and then the read fails; the typed text and the old file
    // name stay.
    EXPECT_FALSE(window->openFile(QString::fromStdString(dir.file("bas/MISSING.BAS"))));
    ASSERT_EQ(dialogs.shown.size(), 2u);  // the question, then the read error
    EXPECT_EQ(dialogs.shown[1].rfind("error: ", 0), 0u);
    EXPECT_EQ(text(), "' x#CODE\nY = 1");
    EXPECT_EQ(window->editor().fileName(), dir.file("bas/GOOD.BAS"));

    // A save into a missing folder says so and keeps the text and its name.
    dialogs.fileAnswers = {dir.file("nofolder/NEW.BAS")};
    // The failed save is the third dialog, and the text, the modified flag and the name are kept.
    window->action("Save &As...")->trigger();
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(text(), "' x#CODE\nY = 1");
    EXPECT_TRUE(window->editor().modified());
    EXPECT_EQ(window->editor().fileName(), dir.file("bas/GOOD.BAS"));

    // A binary file opens as text; compiling it reports errors and writes nothing.
    std::string binary;
    // 37 is odd, so i * 37 % 256 runs through every byte value, each one twice in 512 bytes.
    for (int i = 0; i < 512; ++i) binary += static_cast<char>(i * 37 % 256);
    // Both flags are cleared so that opening BIN.BAS asks nothing.
    window->editor().setModified(false);
    window->textEdit()->document()->setModified(false);
    open("BIN.BAS", binary);
    EXPECT_FALSE(text().isEmpty());
    window->compileButton()->click();
    EXPECT_FALSE(std::filesystem::exists(dir.file("bas/BIN.Obj")));
}

TEST(BasicEditorFromMainWindow, OpenEditorOpensTheOneWindow) {
    z7::test::testApplication();
    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    TZ7set1 main(dialogs, dir.dir());
    // Files are written straight into the preferences' BASIC folder, whose path is joined to file
    // names with no separator added.
    std::filesystem::create_directories(main.preferences().basicDirectory);
    std::ofstream(main.preferences().basicDirectory + "PUMP.BAS", std::ios::binary) << "#CODE\r\nEND\r\n";
    std::ofstream(main.preferences().basicDirectory + "TANK.BAS", std::ios::binary) << "#CODE\r\nX = 1\r\n";

    // A bare file name is found in that folder: the title shows the full path, and the editor is
    // application modal.
    TBasEditForm* editor = main.openBasicEditor("PUMP.BAS");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(main.basicEditor(), editor);
    EXPECT_TRUE(editor->isWindow());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(editor->textEdit()->toPlainText(), "#CODE\nEND");
    EXPECT_EQ(editor->windowTitle(),
              QString::fromStdString("Z7 Text Editor - " + main.preferences().basicDirectory + "PUMP.BAS"));

    // A second "Open Editor" reuses the window.
    EXPECT_EQ(main.openBasicEditor(QString::fromStdString(main.preferences().basicDirectory + "TANK.BAS")), editor);
    EXPECT_EQ(editor->textEdit()->toPlainText(), "#CODE\nX = 1");

    // The template of New comes from the SYSTEM directory of the preferences.
    std::filesystem::create_directories(main.preferences().systemDirectory);
    std::ofstream(main.preferences().systemDirectory + "Z7Basic.Tpl", std::ios::binary) << "#CODE\r\n";
    editor->action("&New")->trigger();
    EXPECT_EQ(editor->textEdit()->toPlainText(), "#CODE");

    bool closed = false;
    QObject::connect(editor, &TBasEditForm::closed, [&] { closed = true; });
    EXPECT_TRUE(editor->close());
    EXPECT_TRUE(closed);
    // The editor is deleted later, so deferred deletions are delivered before basicEditor() is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.basicEditor(), nullptr);
    // An empty name opens a new editor with empty text.
    TBasEditForm* again = main.openBasicEditor(QString());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->textEdit()->toPlainText(), "");
    again->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BasicEditorWindow, KeysReachTheCommands) {
    open("T.BAS", "#CODE\r\nLEVEL = 1\r\nX = LEVEL\r\n");
    window->activateWindow();
    // Shortcuts reach the window only once it is active, so up to 100 event rounds wait for it,
    // and the ASSERT stops the test if it never becomes active.
    for (int i = 0; i < 100 && !window->isActiveWindow(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
    moveCaret(1);
    QTextCursor word = caret();
    // Selecting LEVEL on block 1 makes Ctrl+F open the find dialog with that word.
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    window->textEdit()->setTextCursor(word);
    QTest::keyClick(window->textEdit(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->findDialog()->isVisible());
    EXPECT_EQ(window->findDialog()->findEdit()->text(), "LEVEL");
    window->findDialog()->hide();
    window->activateWindow();
    for (int i = 0; i < 100 && !window->isActiveWindow(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
    EXPECT_TRUE(window->action("Find &Next")->isEnabled());
    // F3 finds the next LEVEL, which is in block 2.
    QTest::keyClick(window->textEdit(), Qt::Key_F3);
    EXPECT_EQ(caret().blockNumber(), 2);
    EXPECT_EQ(caret().selectedText(), "LEVEL");
    QTest::keyClick(window->textEdit(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(window->replaceDialog()->isVisible());
}

TEST(BasicEditorFromMainWindow, ClosingTheMainWindowAsksForTheEditorsText) {
    z7::test::testApplication();
    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    TZ7set1 main(dialogs, dir.dir());
    std::filesystem::create_directories(main.preferences().basicDirectory);
    std::ofstream(main.preferences().basicDirectory + "PUMP.BAS", std::ios::binary) << "#CODE\r\nEND\r\n";
    main.show();
    TBasEditForm* editor = main.openBasicEditor("PUMP.BAS");
    QTest::keyClicks(editor->textEdit(), "' changed\r");
    dialogs.shown.clear();  // the start's note about the missing module library

    // The first close is cancelled and both windows stay; the second is answered Yes, which saves
    // the editor's text before the main window closes.
    dialogs.yesNoCancelAnswers = {Dialogs::YesNoCancel::Cancel, Dialogs::YesNoCancel::Yes};
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(main.close());
    std::ifstream saved(main.preferences().basicDirectory + "PUMP.BAS", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "' changed\r\n#CODE\r\nEND\r\n");
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(2, "yesNoCancel: File PUMP.BAS has changed. Save now?"));
}
