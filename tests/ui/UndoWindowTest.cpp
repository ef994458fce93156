// The Edit menu and the Undo History over the session's edit history, driven through the window:
// an edit made in a panel is taken back and done again, the clean point follows, a text field
// keeps its own undo, and an editor holding a draft of a restored part closes.
#include "shell/HistoryController.h"
#include "shell/TZ7set1.h"
#include "app/ui/NotesPanel.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDockWidget>
#include <QGroupBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Each test gets its own main window over a temporary folder. The folder's Z7System holds
// Z7MODDEF.TXT from the source tree, and the PUMPSTN example is opened in it.
class UndoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The test application is set up before any widget is made.
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
        // A failed open stops the test in SetUp.
        ASSERT_TRUE(window->commands().openPath(Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn"));
    }
    QString undoText() const { return window->actions().undo->text(); }
    QPushButton* notesButton(const QString& caption) const {
        // The '&' mnemonic markers are removed before comparing. nullptr is returned when no
        // button matches.
        for (QPushButton* b : window->notesPanel()->findChildren<QPushButton*>())
            if (b->text().remove('&') == caption) return b;
        return nullptr;
    }
    // The notes are shown before typing so that the keys reach a visible field.
    void typeNotes(const QString& text) {
        window->notesPanel()->showNotes();
        QTest::keyClicks(window->notesPanel()->text(), text);
    }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(UndoWindow, EditMenuTakesBackAndRedoesAPanelEdit) {
    const std::string opened = window->project().projectNotes;
    EXPECT_FALSE(window->actions().undo->isEnabled());
    typeNotes(" pumps");
    QPushButton* save = notesButton("Save");
    ASSERT_NE(save, nullptr);
    // Save turns the typed notes into a project step named "Edit project notes", which marks the
    // project as needing a save.
    QTest::mouseClick(save, Qt::LeftButton);
    const std::string edited = window->project().projectNotes;
    ASSERT_NE(edited, opened);
    EXPECT_TRUE(window->actions().undo->isEnabled());
    EXPECT_EQ(undoText().toStdString(), "&Undo Edit project notes");
    EXPECT_TRUE(window->project().needToSave);

    // Ctrl+Z in the window, outside any text field, undoes the step; the open notes show it.
    window->activateWindow();
    window->setFocus();
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->project().projectNotes, opened);
    EXPECT_FALSE(window->project().needToSave) << "back at the state that was opened";
    // The field separates lines with "\n" while the project's notes use "\r\n", so the text is
    // converted before comparing.
    EXPECT_EQ(window->notesPanel()->text()->toPlainText().replace("\n", "\r\n").toStdString(), opened);
    EXPECT_EQ(window->actions().redo->text().toStdString(), "&Redo Edit project notes");

    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->project().projectNotes, edited);
    // Ctrl+Shift+Z is also tried; with nothing left to redo the notes stay as edited.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->project().projectNotes, edited) << "nothing left to redo";
    EXPECT_TRUE(window->project().needToSave);
}

TEST_F(UndoWindow, ATextFieldKeepsItsOwnUndo) {
    const std::string opened = window->project().projectNotes;
    // "x" is saved as a project step, while "y" is only typed into the field.
    typeNotes("x");
    QTest::mouseClick(notesButton("Save"), Qt::LeftButton);
    typeNotes("y");
    QPlainTextEdit* text = window->notesPanel()->text();
    text->setFocus();
    const QString typed = text->toPlainText();
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(text->toPlainText(), typed) << "the field took back its typing";
    EXPECT_NE(window->project().projectNotes, opened) << "the project's step stays";
}

TEST_F(UndoWindow, HistoryListJumpsToAnyStep) {
    z7::Project& p = window->project();
    const int cardBefore = p.cardCage.code(1, 3);
    // The card code is toggled between vacant and 1, so the first step always changes the card
    // cage.
    p.cardCage.code(1, 3) = z7::VacantCardCode == cardBefore ? 1 : z7::VacantCardCode;
    p.markChanged();
    p.projectNotes = "second";
    p.markChanged();
    p.ladderRows[5].texts[0] = "X1";
    p.markChanged();

    window->actions().undoHistory->trigger();
    QListView* list = window->history()->list();
    ASSERT_TRUE(list->isVisible());
    // Four rows: the start and three steps; the current row, 3, is the latest step.
    ASSERT_EQ(list->model()->rowCount(), 4);
    EXPECT_EQ(list->model()->index(0, 0).data().toString().toStdString(), "<start>  (saved)");
    EXPECT_EQ(list->currentIndex().row(), 3);

    // Clicking row 1 sets the project to its state after the first step only.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_NE(p.cardCage.code(1, 3), cardBefore);
    EXPECT_NE(p.projectNotes, "second");
    EXPECT_EQ(p.ladderRows[5].texts[0], "");
    EXPECT_EQ(list->currentIndex().row(), 1);

    // Row 0 is the saved start, so the project no longer needs a save. End and Return then jump
    // back to the latest step.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(p.cardCage.code(1, 3), cardBefore);
    EXPECT_FALSE(p.needToSave);
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(p.ladderRows[5].texts[0], "X1");
}

TEST_F(UndoWindow, UndoClosesADraftEditorOfTheRestoredPartOnly) {
    z7::Project& p = window->project();
    // Two steps are made: the table first, then the notes.
    p.tables.push_back("T9|1|1");
    p.markChanged();
    p.projectNotes = "n";
    p.markChanged();
    QGroupBox* tableEditor = window->panel("Table Editor");
    ASSERT_NE(tableEditor, nullptr);
    window->showInFront(tableEditor);
    window->actions().undo->trigger();  // the notes: the table editor's draft stays
    EXPECT_TRUE(tableEditor->isVisible());
    window->actions().undo->trigger();  // the tables: its draft would write the old contents back
    EXPECT_FALSE(tableEditor->isVisible());
}

}  // namespace
