// "Displays" page and "Display/Report Editor", driven through their widgets.
// Before every Qt header, which defines "slots" as a macro.
#include "editors/DisplayEditor.h"

#include "EditorWindowSupport.h"
#include "editors/ui/DisplayPanels.h"
#include "library/ui/LibraryTabs.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>

#include <algorithm>

namespace {

using z7::test::EditorWindow;

// The fixture extends EditorWindow with the display editor panel, the Displays page, a mouse-click
// helper, a click at the start of a given text line, and selection of a display in the page's list
// by its title.
class DisplayWindow : public EditorWindow {
protected:
    DisplayEditorPanel& panel() { return *window->displayPanel(); }
    DisplaysPage& page() { return *window->displaysPage(); }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Clicks into the text box at the start of a line (from 0).
    void clickLine(int line) {
        // cursorRect gives the caret rectangle at the start of that block, and clicking one pixel
        // to the right of its centre puts the caret on that line.
        QTextCursor cursor(panel().textBox()->document()->findBlockByNumber(line));
        const QRect at = panel().textBox()->cursorRect(cursor);
        QTest::mouseClick(panel().textBox()->viewport(), Qt::LeftButton, {}, at.center() + QPoint(1, 0));
    }
    void selectDisplay(const QString& name) {
        const auto found = page().list()->findItems(name, Qt::MatchExactly);
        // A missing or duplicated title fails the ASSERT, which returns from this helper only; the
        // test then goes on with no selection.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        page().list()->setCurrentItem(found.first());
    }
};

TEST_F(DisplayWindow, BuildADisplayByTypingAndDroppingThenEditCompileAndReopenIt) {
    TZ7set1& w = *window;
    LibraryTabs* tabs = w.libraryTabs();
    EXPECT_EQ(tabs->tabText(tabs->indexOf(&page())).toStdString(), "Displays");
    // Both button texts start with a space, and the comparison keeps it.
    EXPECT_EQ(page().newButton()->text().toStdString(), " New Display");
    EXPECT_EQ(page().deleteButton()->text().toStdString(), " Delete Dsp");

    click(page().newButton());
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().title().toStdString(), "Display/Report Editor");
    EXPECT_EQ(panel().portSpin()->value(), 0);
    EXPECT_EQ(panel().numberSpin()->value(), 0);  // the first new display
    EXPECT_TRUE(panel().fontButton(0)->isChecked());
    EXPECT_EQ(panel().slotList()->count(), 10);

    QTest::keyClicks(panel().titleField(), "Wet|well");  // the "|" is refused as typed
    EXPECT_EQ(panel().titleField()->text().toStdString(), "Wetwell");
    panel().titleField()->clear();
    QTest::keyClicks(panel().titleField(), "Wet well");
    DisplayTextBox* text = panel().textBox();
    text->setFocus();
    QTest::keyClicks(text, "Level @@@.@ ft");
    QTest::keyClick(text, Qt::Key_Return);
    // Typed at a line's start, "~" is dropped, and "|" is dropped anywhere, so this line becomes
    // "Pumps @@ @@".
    QTest::keyClicks(text, "~Pumps| @@ @@");  // neither a "~" at a line's start nor a "|"
    QTest::keyClick(text, Qt::Key_Return);
    // Away from a line's start, "~" is kept, so "End~" stays as typed.
    QTest::keyClicks(text, "End~");
    EXPECT_EQ(text->toPlainText().toStdString(), "Level @@@.@ ft\nPumps @@ @@\nEnd~");

    // The caret follows clicks and key releases; the slot list shows its line.
    clickLine(1);
    EXPECT_EQ(w.session().displays().caretLine(), 1);
    QListWidget* slotList = panel().slotList();
    // The drop offsets treat each row as 13 pixels high: y 5 falls in row 0, y 19 in row 1, and y
    // 132 lies below the tenth row, so that drop is refused.
    EXPECT_TRUE(drop(slotList->viewport(), {20, 5}, 'D', "System.SecTrg"));
    EXPECT_TRUE(drop(slotList->viewport(), {20, 13 + 6}, 'D', "System.Logon"));
    EXPECT_EQ(slotList->item(0)->text().toStdString(), "System.SecTrg");
    EXPECT_EQ(slotList->item(1)->text().toStdString(), "System.Logon");
    // A slot with nothing dropped on it shows its own number, here 3.
    EXPECT_EQ(slotList->item(2)->text().toStdString(), "3");
    EXPECT_FALSE(drop(slotList->viewport(), {20, 10 * 13 + 2}, 'D', "Below.Slots"));
    EXPECT_TRUE(w.project().needToSave);
    QTest::keyClick(text, Qt::Key_Up);
    EXPECT_EQ(w.session().displays().caretLine(), 0);
    EXPECT_EQ(slotList->item(0)->text().toStdString(), "1");

    EXPECT_TRUE(drop(panel().triggerField(), {10, 10}, 'D', "System.SecTrg"));
    EXPECT_EQ(panel().triggerField()->text().toStdString(), "System.SecTrg");

    click(panel().fontButton(1));
    // Font button 1 gives the text box a 20-point font.
    EXPECT_EQ(text->font().pointSize(), 20);
    panel().numberSpin()->setValue(1);

    click(panel().saveButton());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    EXPECT_FALSE(panel().isVisible());
    // The display is saved as one header string, starting with "~" and the title and ending with
    // the trigger, followed by one string per text line holding that line's ten slots; unfilled
    // slots keep their numbers 1 to 10.
    EXPECT_EQ(w.project().displays, (std::vector<std::string> {
                                        "~Wet well|0|1|1|System.SecTrg|",
                                        "Level @@@.@ ft|1|2|3|4|5|6|7|8|9|10",
                                        "Pumps @@ @@|System.SecTrg|System.Logon|3|4|5|6|7|8|9|10",
                                        "End~|1|2|3|4|5|6|7|8|9|10",
                                    }));
    // The page lists a "Port 0..." heading ahead of the display's title.
    EXPECT_EQ(itemsOf(page().list()), (std::vector<std::string> {"Port 0...", "Wet well"}));

    // Edit brings every field back.
    selectDisplay("Wet well");
    click(page().editButton());
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().titleField()->text().toStdString(), "Wet well");
    EXPECT_EQ(panel().numberSpin()->value(), 1);
    EXPECT_TRUE(panel().fontButton(1)->isChecked());
    EXPECT_EQ(text->toPlainText().toStdString(), "Level @@@.@ ft\nPumps @@ @@\nEnd~");
    clickLine(1);
    EXPECT_EQ(slotList->item(1)->text().toStdString(), "System.Logon");
    // Nothing changed since Edit, so Cancel closes the panel without asking, and no dialog
    // appears.
    click(panel().cancelButton());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(dialogs.shown.empty());

    // compile() gives the image as lines, and has() looks for a substring in any of them.
    const std::vector<std::string> image = compile();
    auto has = [&](const std::string& part) {
        return std::any_of(image.begin(), image.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("|2330|")) << "display header record";
    EXPECT_TRUE(has("|Wet well|\\"));
    EXPECT_TRUE(has("|Pumps @@ @@|\\"));
    EXPECT_TRUE(has("|Level @@@.@ ft|\\"));

    // Saved with the project and listed again after it is opened.
    dialogs.fileAnswers.push_back(dir.file("Z7Projct/wet.zxn"));
    w.saveAsClicked();
    w.newClicked();
    EXPECT_TRUE(page().list()->count() == 0);
    dialogs.fileAnswers.push_back(dir.file("Z7Projct/wet.zxn"));
    w.openClicked();
    EXPECT_EQ(itemsOf(page().list()), (std::vector<std::string> {"Port 0...", "Wet well"}));
}

TEST_F(DisplayWindow, MessagesForSelectionNameCancelDeleteAndALineStartingWithTilde) {
    TZ7set1& w = *window;
    // Edit with nothing selected reports an error and does not open the panel.
    click(page().editButton());
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: You must first select an entry"});
    EXPECT_FALSE(panel().isVisible());

    click(page().newButton());
    QTest::keyClicks(panel().textBox(), "Hello");
    // Saving without a title is refused, the panel stays open, and focus moves to the title field.
    click(panel().saveButton());
    EXPECT_EQ(dialogs.shown.back(), "error: You must name the display before saving");
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(w.focusWidget(), panel().titleField());

    // A "~" that reached a line's start by deleting what stood before it is refused at Save, and
    // nothing is lost.
    QTest::keyClicks(panel().titleField(), "Main");
    DisplayTextBox* text = panel().textBox();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "a~y");
    QTest::keyClick(text, Qt::Key_Home);
    // Delete removes the "a" after Home, which leaves "~y" at the line's start; the typing filter
    // never sees this "~", so only Save catches it.
    QTest::keyClick(text, Qt::Key_Delete);
    EXPECT_EQ(text->toPlainText().toStdString(), "Hello\n~y");
    click(panel().saveButton());
    EXPECT_EQ(dialogs.shown.back(), "error: The display text cannot begin a line with the character \"~\".");
    EXPECT_TRUE(w.project().displays.empty());
    EXPECT_TRUE(panel().isVisible());

    // The first Cancel is answered No and the panel stays; the second is answered Yes and the
    // panel closes.
    dialogs.confirmAnswers = {false, true};
    click(panel().cancelButton());
    EXPECT_EQ(dialogs.shown.back(), "confirm: One or more entries has changed, OK to abandon?");
    EXPECT_TRUE(panel().isVisible());
    click(panel().cancelButton());
    EXPECT_FALSE(panel().isVisible());

    // Set directly, these are a "Main" display with one text line and an "Other" display with
    // none; after refresh the list shows headings Port 0 to Port 2, including Port 1, though no
    // display here uses it.
    w.project().displays = {"~Main|0|0|0||", "a|1|2|3|4|5|6|7|8|9|10", "~Other|2|4|0||"};
    page().refresh();
    EXPECT_EQ(itemsOf(page().list()), (std::vector<std::string> {"Port 0...", "Main", "Port 1...", "Port 2...", "Other"}));
    dialogs.shown.clear();
    // shown was cleared just above, so the final check compares the whole sequence of dialogs from
    // this point on.
    dialogs.confirmAnswers = {false, true, true};
    selectDisplay("Main");
    click(page().deleteButton());
    EXPECT_EQ(w.project().displays.size(), 3u);
    click(page().deleteButton());
    // Deleting Main removes its header and its text line, leaving only the Other display.
    EXPECT_EQ(w.project().displays, std::vector<std::string> {"~Other|2|4|0||"});
    EXPECT_EQ(itemsOf(page().list()), (std::vector<std::string> {"Port 0...", "Port 1...", "Port 2...", "Other"}));
    page().list()->clearSelection();
    page().list()->setCurrentItem(nullptr);
    click(page().deleteButton());
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> {"confirm: Confirm OK to delete?", "confirm: Confirm OK to delete?",
                                                          "confirm: Confirm OK to delete?",
                                                          "error: You must first select an entry"}));
}

TEST_F(DisplayWindow, PastedTextLosesBarsAndLineStartTildes) {
    click(page().newButton());
    DisplayTextBox* text = panel().textBox();
    text->setFocus();
    QTest::keyClicks(text, "A");
    QTest::keyClick(text, Qt::Key_Home);
    // Pasted at the start of the line, before "A", the text loses its "|", and each line loses its
    // leading "~" characters, both of a doubled "~~"; the result is "Flow@@.@" and "gal" followed
    // by "A".
    QApplication::clipboard()->setText("~Flow|@@.@\n~~gal");
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText().toStdString(), "Flow@@.@\ngalA");
    // In the middle of a line a "~" is only a character.
    QApplication::clipboard()->setText("~");
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText().toStdString(), "Flow@@.@\ngal~A");
}

TEST_F(DisplayWindow, SaveWarnsOfALineTooLongForDownload) {
    click(page().newButton());
    QTest::keyClicks(panel().titleField(), "Wide");
    std::string line;
    // The line is ten "@ " fields, 20 characters, plus 130 "x", 150 characters in all.
    for (int field = 0; field < 10; ++field) line += "@ ";
    line += std::string(130, 'x');
    panel().textBox()->setPlainText(QString::fromStdString(line));
    for (int slot = 0; slot < 10; ++slot)
        ASSERT_TRUE(drop(panel().slotList()->viewport(), {20, slot * 13 + 6}, 'D', "System.SecTrg"));
    click(panel().saveButton());
    // The long line only brings a warning: the display is still saved as a header and one line,
    // and the panel closes.
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"warning: Line too long for download in display Wide"});
    EXPECT_EQ(window->project().displays.size(), 2u);
    EXPECT_FALSE(panel().isVisible());
}

}  // namespace
