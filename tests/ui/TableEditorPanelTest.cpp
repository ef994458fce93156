// The "Table Editor" and its "Tables" tab, driven through the main window.
#include "JobWait.h"
#include "TableSpeechTestSupport.h"

#include "app/Text.h"

#include "uikit/CheckedSpinBox.h"
#include "uikit/DropField.h"
#include "uikit/DropTableView.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "compiler/ui/TableEditorPanel.h"
#include "compiler/ui/TableListPage.h"
#include "library/ui/DatabaseTabs.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

using z7::DatabaseKind;
using z7::TableSelector;
using z7::TableSize;
using z7::TgFirstData;
using z7::TgRowName;
using z7::TgType;
using z7::TgWriteInput;

// Collects each item's text in list order, so a whole list can be compared with one expected
// vector.
std::vector<std::string> itemsOf(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// True when some item's text equals name exactly; used to check the database name lists after a
// save or a delete.
bool lists(const QListWidget* list, const std::string& name) {
    const auto items = itemsOf(list);
    return std::find(items.begin(), items.end(), name) != items.end();
}

// Each helper reaches the panel afresh through window->tableEditor(), so it sees whichever table
// is loaded at that moment.
class TableWindow : public z7::test::WindowOnShippedLibrary {
protected:
    TableEditorPanel& panel() { return *window->tableEditor(); }
    QAbstractItemModel* grid() { return panel().grid()->model(); }
    // Editor rows count from 1, as the row-number column shows them, and model rows count from 0:
    // cell(TgRowName, 1) is model row 0.
    QModelIndex cell(int column, int editorRow) { return grid()->index(editorRow - 1, column); }
    std::string shown(int column, int editorRow) { return cell(column, editorRow).data().toString().toStdString(); }

    // The drag data of a database name exactly as its list hands it out.
    std::unique_ptr<QMimeData> dragged(DatabaseKind kind, const QString& name) {
        // The drag data comes from the list's own model, so a drop carries the same format as a
        // real drag from that list. A name missing from the list gives nullptr, which the tests
        // check before use.
        QListWidget* list = window->databaseTabs()->nameList(kind);
        const auto found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) return nullptr;
        return std::unique_ptr<QMimeData>(list->model()->mimeData({list->model()->index(list->row(found.first()), 0)}));
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The Tables tab is opened first so that New is clicked on a visible page, as a user would
    // click it.
    void newTable() {
        openLibraryPage(panel().tablesPage());
        click(panel().tablesPage()->newButton());
    }
    // Reads the compiled image from the project folder and keeps lines where type stands as a
    // whole field between two "|" separators, so a code never matches inside a longer field.
    std::vector<std::string> imageLinesOfType(const std::string& type) {
        std::vector<std::string> found;
        for (const std::string& line : z7::splitLines(dir.read("Z7System/Intermed.Obj")))
            if (line.find("|" + type + "|") != std::string::npos) found.push_back(line);
        return found;
    }
};

// Only header lines (those starting with "~") are listed, without the "~" and sorted by name; the
// "Integer|..." row lines never appear.
TEST_F(TableWindow, TablesTabListsTablesSortedAndSharesItsButtons) {
    TableListPage* page = panel().tablesPage();
    const QTabWidget* tabs = window->libraryTabs();
    EXPECT_EQ(tabs->tabText(tabs->indexOf(page)).toStdString(), "Tables");
    EXPECT_EQ(page->newButton()->text().toStdString(), "  New Table ");
    EXPECT_EQ(page->editButton()->text().toStdString(), "Edit Table  ");
    EXPECT_EQ(page->deleteButton()->text().toStdString(), "Delete Table");
    EXPECT_EQ(page->findChild<QLabel*>()->text().toStdString(), "Tables in Project:");

    window->project().tables = {"~tank|A|||1|1|20|0|$0|$0|", "Integer|R||1|R.TBL|", "~Pump|A|||1|1|20|0|$0|$0|",
                                "Integer|S||1|S.TBL|", "~Ammonia|A|||1|1|20|0|$0|$0|", "Integer|T||1|T.TBL|"};
    window->rebuildProjectLists();
    EXPECT_EQ(itemsOf(page->list()), (std::vector<std::string> {"Ammonia", "Pump", "tank"}));
}

// End-to-end path: a table is made in the panel, saved into project().tables, reopened from the
// Tables list and then compiled with the rest of the project.
TEST_F(TableWindow, TableMadeByTypingAndDroppingIsSavedReopenedAndCompiled) {
    TZ7set1& w = *window;
    newTable();
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), panel().nameField());
    // A new table starts with row type button 0 checked and five editor rows.
    EXPECT_TRUE(panel().rowTypeButton(0)->isChecked());
    EXPECT_EQ(grid()->rowCount(), 5);

    QTest::keyClicks(panel().nameField(), "Tank");
    z7::test::retype(panel().sizeBox(TableSize::Rows), "3");
    z7::test::retype(panel().sizeBox(TableSize::Columns), "2");
    // Rows and columns apply once Enter commits the spin box. The grid has columns+5 columns, here
    // 2+5=7: row number, TYPE, ROW NAME, WT INPUT, one per data column, and OUTPUT.
    ASSERT_EQ(grid()->rowCount(), 3);
    ASSERT_EQ(grid()->columnCount(), 7);
    const char* headings[] = {"", "TYPE", "ROW NAME", "WT INPUT", "1", "2", "OUTPUT"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(grid()->headerData(c, Qt::Horizontal).toString().toStdString(), headings[c]);
    // Column 0 holds the editor row number, so editor row 3 shows "3".
    EXPECT_EQ(shown(0, 3), "3");

    DropTableView* view = panel().grid();
    z7::test::typeIntoCell(view, cell(TgRowName, 1), "Low");
    // Typing a row name fills OUTPUT (column 6 when there are two data columns) with that name
    // plus ".TBL".
    EXPECT_EQ(shown(6, 1), "Low.TBL");
    z7::test::typeIntoCell(view, cell(TgFirstData, 1), "5");
    // The same drag data is reused for several drops below, because dragAndDrop leaves it with the
    // caller.
    const auto secTrg = dragged(DatabaseKind::Status, "System.SecTrg");
    ASSERT_NE(secTrg, nullptr);
    // The cell under the pointer is highlighted while the name is dragged over it.
    QModelIndex hovered;
    EXPECT_TRUE(z7::test::dragAndDrop(view->viewport(), view->visualRect(cell(TgFirstData + 1, 1)).center(), secTrg.get(),
                                      [&] { hovered = view->dropTarget(); }));
    EXPECT_EQ(hovered, cell(TgFirstData + 1, 1));
    // The highlight is cleared once the drop is over.
    EXPECT_FALSE(view->dropTarget().isValid());
    EXPECT_EQ(shown(TgFirstData + 1, 1), "System.SecTrg");

    z7::test::typeIntoCell(view, cell(TgRowName, 2), "Mid");
    EXPECT_TRUE(z7::test::dropOnCell(view, cell(TgWriteInput, 2), dragged(DatabaseKind::Status, "System.BootTrg").get()));
    // The checked row type is applied to a row only when its TYPE cell is clicked, so row 2
    // becomes Float while row 1 keeps Integer.
    click(panel().rowTypeButton(1));
    z7::test::clickCell(view, cell(TgType, 2));
    EXPECT_EQ(shown(TgType, 2), "Float");
    EXPECT_EQ(shown(TgType, 1), "Integer");
    z7::test::typeIntoCell(view, cell(TgRowName, 3), "High");
    z7::test::typeIntoCell(view, cell(TgFirstData, 3), "7");
    z7::test::typeIntoCell(view, cell(TgFirstData + 1, 3), "8");

    // The columns the Part refuses say so; the cell keeps its text.
    dialogs.shown.clear();
    // Column 6 is OUTPUT and TgRowName is ROW NAME. Each refused drop still reports as taken and
    // raises the same error once.
    EXPECT_TRUE(z7::test::dropOnCell(view, cell(6, 1), secTrg.get()));
    EXPECT_TRUE(z7::test::dropOnCell(view, cell(TgRowName, 1), secTrg.get()));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(2, "error: You cannot drop into this column"));
    EXPECT_EQ(shown(6, 1), "Low.TBL");
    EXPECT_EQ(shown(TgRowName, 1), "Low");

    DropField* read = panel().selectorField(TableSelector::Read);
    bool highlighted = false;
    EXPECT_TRUE(z7::test::dragAndDrop(read, read->rect().center(), dragged(DatabaseKind::Status, "System.Logon").get(),
                                      [&] { highlighted = read->dropHighlighted(); }));
    EXPECT_TRUE(highlighted);
    EXPECT_FALSE(read->dropHighlighted());
    EXPECT_EQ(read->text().toStdString(), "System.Logon");
    // A write selector dropped and taken back with Delete.
    DropField* write = panel().selectorField(TableSelector::Write);
    EXPECT_TRUE(z7::test::dragAndDrop(write, write->rect().center(), secTrg.get()));
    EXPECT_EQ(panel().editor().header().writeSelector, "System.SecTrg");
    // Delete clears both the field's text and the editor's header selector, so the saved header
    // below has an empty write selector.
    QTest::keyClick(write, Qt::Key_Delete);
    EXPECT_EQ(write->text().toStdString(), "");
    EXPECT_EQ(panel().editor().header().writeSelector, "");

    z7::test::saveShotIfAsked(&w, "table-editor");
    // Saving writes one header line (name, read and write selectors, rows 3, columns 2, chars 20,
    // and 1 after row type button 1 was chosen), then one line per row: type, name, write input,
    // data cells and output name. "Mid" has two empty data cells.
    click(panel().saveButton());
    EXPECT_EQ(w.project().tables, (std::vector<std::string> {
                                      "~Tank|System.Logon|||3|2|20|1|$0|$0|",
                                      "Integer|Low||5|System.SecTrg|Low.TBL|",
                                      "Float|Mid|System.BootTrg|||Mid.TBL|",
                                      "Integer|High||7|8|High.TBL|",
                                  }));
    EXPECT_EQ(itemsOf(panel().tablesPage()->list()), std::vector<std::string> {"Tank"});
    // Each row's output name is added to the database list that matches its row type.
    EXPECT_TRUE(lists(w.databaseTabs()->nameList(DatabaseKind::Integer), "Low.TBL"));
    EXPECT_TRUE(lists(w.databaseTabs()->nameList(DatabaseKind::Float), "Mid.TBL"));
    EXPECT_TRUE(panel().isVisible());
    // Saving leaves the panel open and enables the window's Save action.
    EXPECT_TRUE(w.actions().save->isEnabled());

    // Saved: closing asks nothing. Reopened, the table shows as it was saved.
    dialogs.shown.clear();
    // Nothing changed since the save, so Cancel closes the panel without asking.
    click(panel().cancelButton());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
    // Edit opens the selected list row; "Tank" is the only entry, at row 0.
    panel().tablesPage()->list()->setCurrentRow(0);
    click(panel().tablesPage()->editButton());
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().nameField()->text().toStdString(), "Tank");
    EXPECT_EQ(panel().sizeBox(TableSize::Rows)->value(), 3);
    EXPECT_EQ(panel().sizeBox(TableSize::Columns)->value(), 2);
    EXPECT_TRUE(panel().rowTypeButton(1)->isChecked());
    EXPECT_EQ(panel().selectorField(TableSelector::Read)->text().toStdString(), "System.Logon");
    EXPECT_EQ(shown(TgWriteInput, 2), "System.BootTrg");
    EXPECT_EQ(shown(TgFirstData + 1, 3), "8");
    EXPECT_EQ(shown(6, 3), "High.TBL");

    // The messages are read only after waitForCompile returns; a clean compile leaves a single "No
    // errors" line.
    w.compileClicked();
    z7::test::waitForCompile(w);
    ASSERT_EQ(w.compilerStatus()->messageList()->count(), 1);
    EXPECT_EQ(w.compilerStatus()->messageList()->item(0)->text().toStdString(), "No errors");
    EXPECT_EQ(imageLinesOfType("2334").size(), 1u);
    EXPECT_EQ(imageLinesOfType("2335").size(), 3u);
}

// Expand trades the instruction labels for a taller grid; a second click restores the exact
// earlier geometry.
TEST_F(TableWindow, ExpandTableGivesTheGridTheRoomOfTheInstructions) {
    newTable();
    const QRect before = panel().grid()->geometry();
    // The label is looked up by its text among all the panel's labels; the test stops if it is
    // absent, before end() is dereferenced.
    const auto instructions = panel().findChildren<QLabel*>();
    const auto instruction = std::find_if(instructions.begin(), instructions.end(), [](const QLabel* l) {
        return l->text() == "WRITE NAME column.";
    });
    ASSERT_NE(instruction, instructions.end());
    EXPECT_TRUE((*instruction)->isVisible());
    EXPECT_TRUE(panel().contentsRect().contains(before));

    click(panel().expandButton());
    z7::test::saveShotIfAsked(window.get(), "table-expanded");
    // Once expanded, the grid covers the point where the instruction was and still fits inside the
    // panel.
    EXPECT_TRUE(panel().grid()->geometry().contains((*instruction)->geometry().center()));
    EXPECT_GT(panel().grid()->height(), before.height());
    EXPECT_FALSE((*instruction)->isVisible());
    EXPECT_TRUE(panel().contentsRect().contains(panel().grid()->geometry()));
    click(panel().expandButton());
    EXPECT_EQ(panel().grid()->geometry(), before);
    EXPECT_TRUE((*instruction)->isVisible());
}

// Each bad entry raises one error and puts back both the value and the text. The defaults are 5
// rows, 5 columns and 20 characters.
TEST_F(TableWindow, TypedRefusalsAndQuestions) {
    newTable();
    dialogs.shown.clear();
    // Each case gives the size box, the text typed, the value that must remain and the expected
    // error.
    const struct {
        TableSize size;
        const char* typed;
        int kept;
        const char* message;
    } sizes[] = {
        {TableSize::Rows, "0", 5, "error: The number of rows must be a whole number from 1 to 1000."},
        {TableSize::Rows, "many", 5, "error: The number of rows must be a whole number from 1 to 1000."},
        {TableSize::Columns, "1001", 5, "error: The number of columns must be a whole number from 1 to 1000."},
        {TableSize::Chars, "3", 20, "error: The number of characters per string must be a whole number from 4 to 254."},
    };
    for (const auto& s : sizes) {
        dialogs.shown.clear();
        z7::test::retype(panel().sizeBox(s.size), s.typed);
        EXPECT_EQ(dialogs.shown, std::vector<std::string> {s.message}) << s.typed;
        EXPECT_EQ(panel().sizeBox(s.size)->value(), s.kept) << s.typed;
        EXPECT_EQ(panel().sizeBox(s.size)->text().toStdString(), std::to_string(s.kept)) << s.typed;
    }
    // No refused entry changed the grid: it still has 5 rows and 5+5=10 columns.
    EXPECT_EQ(grid()->rowCount(), 5);
    EXPECT_EQ(grid()->columnCount(), 10);
    // The arrows stay within the range.
    panel().sizeBox(TableSize::Chars)->setValue(254);
    panel().editor().typeSize(TableSize::Chars, "254");
    // Up at 254 stays at 254; Down then gives 253 in both the header and the box.
    QTest::keyClick(panel().sizeBox(TableSize::Chars), Qt::Key_Up);
    EXPECT_EQ(panel().editor().header().chars, 254);
    QTest::keyClick(panel().sizeBox(TableSize::Chars), Qt::Key_Down);
    EXPECT_EQ(panel().editor().header().chars, 253);
    EXPECT_EQ(panel().sizeBox(TableSize::Chars)->value(), 253);

    dialogs.shown.clear();
    // The "|" is dropped from the typed name, leaving "Tank", with an error. In a cell the whole
    // entry "a|b" is refused and the cell stays empty.
    QTest::keyClicks(panel().nameField(), "Ta|nk");
    EXPECT_EQ(panel().nameField()->text().toStdString(), "Tank");
    z7::test::typeIntoCell(panel().grid(), cell(TgRowName, 1), "a|b");
    EXPECT_EQ(shown(TgRowName, 1), "");
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> {"error: The table name cannot contain the character \"|\".",
                                                        "error: A table cell cannot contain the character \"|\"."}));

    // A name of one character is no name: the focus goes back to it.
    panel().nameField()->selectAll();
    // With all text selected, typing "T" replaces "Tank" with a one-character name.
    QTest::keyClicks(panel().nameField(), "T");
    // Focus is moved away first, so the test can see the refusal bring focus back to the name
    // field.
    panel().saveButton()->setFocus();
    dialogs.shown.clear();
    click(panel().saveButton());
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: You must name the table before saving"});
    EXPECT_EQ(QApplication::focusWidget(), panel().nameField());
    // A refused save writes nothing to the project.
    EXPECT_TRUE(window->project().tables.empty());

    dialogs.shown.clear();
    // The first confirm answers No, so the panel stays open; the second answers Yes and closes it.
    // Both ask the same question.
    dialogs.confirmAnswers = {false, true};
    click(panel().cancelButton());
    EXPECT_TRUE(panel().isVisible());
    click(panel().cancelButton());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(2, "confirm: One or more entries has changed, OK to abandon?"));

    dialogs.shown.clear();
    // The Tables list is empty because nothing was saved, so Edit finds no selection.
    openLibraryPage(panel().tablesPage());
    click(panel().tablesPage()->editButton());
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"error: You must first select an entry"});
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(TableWindow, DeleteAsksFirstAndNeedsASelection) {
    window->project().tables = {"~Keep|A|||1|1|20|0|$0|$0|", "Integer|R||1|R.TBL|", "~Gone|A|||1|1|20|0|$0|$0|",
                                "Integer|S||1|S.TBL|"};
    window->rebuildProjectLists();
    TableListPage* page = panel().tablesPage();
    openLibraryPage(page);
    z7::test::saveShotIfAsked(window.get(), "tables-tab");

    // Delete asks for confirmation before it checks the selection: with nothing selected, a Yes
    // still ends in the selection error.
    dialogs.confirmAnswers = {true};
    click(page->deleteButton());
    EXPECT_EQ(dialogs.shown, (std::vector<std::string> {"confirm: Confirm OK to delete?", "error: You must first select an entry"}));

    page->list()->setCurrentRow(0);  // "Gone"
    dialogs.shown.clear();
    // No, then Yes. The first delete leaves all four lines. The second removes the "Gone" header
    // with its row line, and removes "S.TBL" from the Integer list.
    dialogs.confirmAnswers = {false, true};
    click(page->deleteButton());
    EXPECT_EQ(window->project().tables.size(), 4u);
    click(page->deleteButton());
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(2, "confirm: Confirm OK to delete?"));
    EXPECT_EQ(window->project().tables, (std::vector<std::string> {"~Keep|A|||1|1|20|0|$0|$0|", "Integer|R||1|R.TBL|"}));
    EXPECT_EQ(itemsOf(page->list()), std::vector<std::string> {"Keep"});
    EXPECT_FALSE(lists(window->databaseTabs()->nameList(DatabaseKind::Integer), "S.TBL"));
    // A delete marks the project as needing a save.
    EXPECT_TRUE(window->project().needToSave);
}

// At the largest size, 1000 by 1000, the grid has 1000 rows and 1005 columns. Data column 1000 is
// model column 1003 and OUTPUT is 1004.
TEST_F(TableWindow, AThousandByThousandTableIsEditedThroughItsModel) {
    newTable();
    z7::test::retype(panel().sizeBox(TableSize::Rows), "1000");
    z7::test::retype(panel().sizeBox(TableSize::Columns), "1000");
    ASSERT_EQ(grid()->rowCount(), 1000);
    ASSERT_EQ(grid()->columnCount(), 1005);
    EXPECT_EQ(grid()->headerData(1003, Qt::Horizontal).toString().toStdString(), "1000");
    EXPECT_EQ(grid()->headerData(1004, Qt::Horizontal).toString().toStdString(), "OUTPUT");

    DropTableView* view = panel().grid();
    z7::test::typeIntoCell(view, cell(TgRowName, 1000), "Last");
    // TgFirstData + 999 is data column 1000. Each helper scrolls to its cell before typing or
    // dropping.
    z7::test::typeIntoCell(view, cell(TgFirstData + 999, 1000), "42");
    EXPECT_TRUE(z7::test::dropOnCell(view, cell(TgFirstData + 998, 999), dragged(DatabaseKind::Status, "System.Logon").get()));
    // The editor's own cell values, read without going through the view, hold the typed and
    // dropped text.
    EXPECT_EQ(panel().editor().cell(TgFirstData + 999, 1000), "42");
    EXPECT_EQ(panel().editor().cell(TgFirstData + 998, 999), "System.Logon");
    // "Last" in row 1000 gives OUTPUT "Last.TBL" in column 1004.
    EXPECT_EQ(shown(1004, 1000), "Last.TBL");
    // No widget per cell: the view draws what is on screen.
    EXPECT_LT(view->findChildren<QWidget*>().size(), 40);
}

}  // namespace
