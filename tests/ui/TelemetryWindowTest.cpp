// The "Commun." array lists, "TLM Workbox", "Multiplier..." and "Special TLM Fields", driven through
// their widgets.
#include "EditorWindowSupport.h"
#include "editors/TelemetryWorkbox.h"
#include "editors/ui/TelemetryPanels.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

namespace {

using z7::DatabaseKind;
using z7::test::EditorWindow;

// Helpers reach the workbox, the array page and the two popup panels through the main window,
// which looks up the popups by their titles. Rows are given from 1, as in the workbox's Wd column.
class TelemetryWindow : public EditorWindow {
protected:
    TelemetryWorkboxPanel& box() { return *window->workboxPanel(); }
    TelemetryArraysPage& arrays() { return *window->telemetryArraysPage(); }
    MultiplierPanel& multiplier() { return *qobject_cast<MultiplierPanel*>(window->panel("Multiplier...")); }
    SpecialFieldsPanel& special() { return *qobject_cast<SpecialFieldsPanel*>(window->panel("Special TLM Fields")); }

    // A radio button takes clicks on its circle and caption only: click near its left edge.
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
    // The middle of a cell (row from 1, as the workbox counts), scrolled into view as a user would.
    QPoint cellCenter(int row, int column) {
        const QModelIndex index = box().grid()->model()->index(row - 1, column);
        box().grid()->scrollTo(index);
        return box().grid()->visualRect(index).center();
    }
    void clickCell(int row, int column) {
        QTest::mouseClick(box().grid()->viewport(), Qt::LeftButton, {}, cellCenter(row, column));
    }
    // A cell that was never filled has no item and reads as "".
    std::string cell(int row, int column) {
        const QTableWidgetItem* item = box().grid()->item(row - 1, column);
        return item ? item->text().toStdString() : "";
    }
    std::vector<std::string> column(int c) {
        std::vector<std::string> values;
        for (int r = 1; r <= box().grid()->rowCount(); ++r) values.push_back(cell(r, c));
        return values;
    }
    // The chosen type radio stays checked after the call, so later Add Row clicks keep that type.
    void addRows(int type, int count = 1) {
        click(box().typeButton(type));
        for (int i = 0; i < count; ++i) click(box().button("Add Row"));
    }
    // Reads one row of the database tab's grid for kind; missing items read as "", so an unfilled
    // Address shows as empty.
    std::vector<std::string> debugRow(DatabaseKind kind, int row) {
        const QTableWidget* grid = window->databaseTabs()->grid(kind);
        std::vector<std::string> cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells.push_back(grid->item(row, c) ? grid->item(row, c)->text().toStdString() : "");
        return cells;
    }
};

TEST_F(TelemetryWindow, BuildATxAndAnRxArrayWithRowsMultiplierAndSpecialFieldThenCompile) {
    TZ7set1& w = *window;
    // The arrays sit on the "Commun." page under its module list.
    EXPECT_EQ(arrays().parentWidget(), w.libraryTabs()->categoryList(5)->parentWidget());
    EXPECT_EQ(arrays().newTxButton()->text().toStdString(), "New Tx Array");

    click(arrays().newTxButton());
    ASSERT_TRUE(box().isVisible());
    EXPECT_EQ(box().title().toStdString(), "TX Array Setup...");
    EXPECT_EQ(box().spin(0)->value(), 1);  // board 1, port 1
    EXPECT_EQ(box().spin(1)->value(), 1);
    EXPECT_FALSE(box().rcvName()->isVisible());
    EXPECT_FALSE(box().spin(2)->isVisible());
    EXPECT_TRUE(box().typeButton(0)->isChecked());
    EXPECT_TRUE(box().numberingButton(0)->isChecked());
    QStringList headers;
    for (int c = 0; c < box().grid()->columnCount(); ++c) headers << box().grid()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers.join(',').toStdString(), "Wd,Bit,Name,Mult,Type,Address");
    // A new TX array starts with one grid row.
    EXPECT_EQ(box().grid()->rowCount(), 1);

    addRows(0);     // Integer
    addRows(2);     // a status word of 16 rows
    addRows(3);     // Float
    // The 1 starting row plus 1 Integer, 16 status-word and 1 Float row gives 19.
    ASSERT_EQ(box().grid()->rowCount(), 19);
    // With the default numbering, rows 2..17 are word 2 with bits 1..16, and the Float after them
    // is word 3.
    EXPECT_EQ(cell(1, z7::WbWd), "1");
    EXPECT_EQ(cell(2, z7::WbWd), "2");
    EXPECT_EQ(cell(2, z7::WbBit), "1");
    EXPECT_EQ(cell(17, z7::WbBit), "16");
    EXPECT_EQ(cell(18, z7::WbWd), "3");
    EXPECT_EQ(cell(18, z7::WbType), "Float");
    click(box().numberingButton(1));  // Modbus: bits count over the whole array
    // Row 2 moves from bit 1 to bit 17 and row 17 from 16 to 32; switching back restores the
    // per-word count.
    EXPECT_EQ(cell(2, z7::WbBit), "17");
    EXPECT_EQ(cell(17, z7::WbBit), "32");
    click(box().numberingButton(0));
    EXPECT_EQ(cell(17, z7::WbBit), "16");

    // Names come from the database views, dropped on the row under the pointer.
    EXPECT_TRUE(drop(box().grid()->viewport(), cellCenter(1, z7::WbName), 'D', "System.SecTrg"));
    // A drop fills the Name of the row under the pointer, even when the pointer is over that row's
    // Type cell.
    EXPECT_TRUE(drop(box().grid()->viewport(), cellCenter(2, z7::WbType), 'D', "System.Logon"));
    EXPECT_TRUE(drop(box().grid()->viewport(), cellCenter(18, z7::WbName), 'D', "System.BootTrg"));
    EXPECT_EQ(cell(1, z7::WbName), "System.SecTrg");
    EXPECT_EQ(cell(2, z7::WbName), "System.Logon");

    // Clicking a Mult cell opens the multiplier panel.
    clickCell(1, z7::WbMult);
    ASSERT_TRUE(multiplier().isVisible());
    EXPECT_EQ(multiplier().choice(4)->text().toStdString(), "1");
    EXPECT_EQ(multiplier().choice(8)->text().toStdString(), "10,000");
    click(multiplier().choice(3));  // "0.1"
    EXPECT_FALSE(multiplier().isVisible());
    // The chosen factor is written as ".1" and the panel closes.
    EXPECT_EQ(cell(1, z7::WbMult), ".1");
    // No choice stays checked, so the next opening starts with none selected.
    for (int i = 0; i < z7::ScaleFactorCount; ++i) EXPECT_FALSE(multiplier().choice(i)->isChecked()) << i;

    // Clear Cell empties a Name or Mult cell, nothing else.
    clickCell(18, z7::WbType);
    click(box().button("Clear Cell"));
    EXPECT_EQ(cell(18, z7::WbType), "Float");
    clickCell(18, z7::WbName);
    click(box().button("Clear Cell"));
    EXPECT_EQ(cell(18, z7::WbName), "");
    // The name is dropped back so that row 18 is saved with a name.
    EXPECT_TRUE(drop(box().grid()->viewport(), cellCenter(18, z7::WbName), 'D', "System.BootTrg"));

    // Saving stores 18 rows, one fewer than the grid's 19. The list entry names the board, port,
    // source and destination.
    click(box().button("Save"));
    ASSERT_EQ(w.project().txRows.size(), 18u);
    EXPECT_EQ(w.project().txRows[0], (z7::TelemetryRow {"3", "Us", "Us", "1", "-", "System.SecTrg", ".1", "Integer", "", ""}));
    EXPECT_EQ(w.project().txRows[1][z7::TlmName], "System.Logon");
    EXPECT_EQ(w.project().txRows[17][z7::TlmType], "Float");
    EXPECT_EQ(itemsOf(arrays().txList()), std::vector<std::string> {"Brd 1, Prt 1, Src Us, Dst Us"});
    ASSERT_EQ(w.databaseTabs()->grid(DatabaseKind::Tx)->rowCount(), 18);
    EXPECT_EQ(debugRow(DatabaseKind::Tx, 0)[5], "System.SecTrg");
    // Saving leaves the workbox open for the next array.
    EXPECT_TRUE(box().isVisible());

    // An RX array from source 5: names typed in "RCV name:", one special field; drops are refused.
    click(arrays().newRxButton());
    EXPECT_EQ(box().title().toStdString(), "RX Array Setup...");
    EXPECT_TRUE(box().rcvName()->isVisible());
    // The RCV name field and the source spin are shown only for an RX array.
    EXPECT_TRUE(box().spin(2)->isVisible());
    box().spin(2)->setValue(5);
    addRows(0, 2);
    addRows(1);  // Long Int
    // Drops are refused for an RX array, and the name cell stays empty.
    EXPECT_FALSE(drop(box().grid()->viewport(), cellCenter(1, z7::WbName), 'D', "System.BootTrg"));
    EXPECT_EQ(cell(1, z7::WbName), "");
    clickCell(1, z7::WbName);
    // Clicking a Name cell moves focus to "RCV name:", whose text is mirrored into that cell.
    EXPECT_EQ(w.focusWidget(), box().rcvName());
    QTest::keyClicks(box().rcvName(), "~Fl|ow");  // neither a leading "~" nor a "|"
    EXPECT_EQ(box().rcvName()->text().toStdString(), "Flow");
    EXPECT_EQ(cell(1, z7::WbName), "Flow");
    clickCell(2, z7::WbName);
    // Leaving the row appends the source number 5, so "Flow" becomes "Flow.5".
    EXPECT_EQ(cell(1, z7::WbName), "Flow.5");
    click(box().button("Special Field"));
    ASSERT_TRUE(special().isVisible());
    EXPECT_EQ(special().button(1)->text().toStdString(), "RealTimeClock");
    click(special().button(1));
    EXPECT_FALSE(special().isVisible());
    // RealTimeClock writes "GlobalRTC" into the current name cell and closes the panel.
    EXPECT_EQ(cell(2, z7::WbName), "GlobalRTC");
    clickCell(3, z7::WbName);
    QTest::keyClicks(box().rcvName(), "Total.x");
    click(box().button("Save"));
    ASSERT_EQ(w.project().rxRows.size(), 3u);
    // The last field is "$0" before the compile; the Debug grid shows a different address after
    // it.
    EXPECT_EQ(w.project().rxRows[0], (z7::TelemetryRow {"3", "5", "Us", "1", "-", "Flow.5", "", "Integer", "", "$0"}));
    EXPECT_EQ(w.project().rxRows[1][z7::TlmName], "GlobalRTC");
    EXPECT_EQ(w.project().rxRows[2][z7::TlmName], "Total.x");
    EXPECT_EQ(itemsOf(arrays().rxList()), std::vector<std::string> {"Brd 1, Prt 1, Src 5, Dst Us"});
    // Each received name appears in the Rx database list.
    const std::vector<std::string> received = itemsOf(w.databaseTabs()->nameList(DatabaseKind::Rx));
    for (const char* name : {"Flow.5", "Total.x"})
        EXPECT_NE(std::find(received.begin(), received.end(), name), received.end()) << name;
    EXPECT_EQ(w.databaseTabs()->grid(DatabaseKind::Rx)->rowCount(), 3);

    // Both arrays are saved, so Cancel asks nothing.
    click(box().button("Cancel"));
    EXPECT_FALSE(box().isVisible());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();

    const std::vector<std::string> image = compile();
    // True when any image line contains part; each code is wrapped in "|" so that only whole
    // fields match.
    auto has = [&](const std::string& part) {
        return std::any_of(image.begin(), image.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("|2329|")) << "TX entries";
    EXPECT_TRUE(has("|2328|")) << "TX descriptor";
    EXPECT_TRUE(has("|232B|")) << "RX entries";
    EXPECT_TRUE(has("|232A|")) << "RX descriptor";
    EXPECT_TRUE(has("|2332|")) << "transmit buffer of channel 3";
    // The compile gave the received names their addresses; the Debug grid shows them.
    EXPECT_NE(debugRow(DatabaseKind::Rx, 0)[9], "$0");
    EXPECT_FALSE(debugRow(DatabaseKind::Rx, 0)[9].empty());

    // A list line opens its array again.
    arrays().txList()->setCurrentRow(0);
    QTest::mouseClick(arrays().txList()->viewport(), Qt::LeftButton, {},
                      arrays().txList()->visualItemRect(arrays().txList()->item(0)).center());
    ASSERT_TRUE(box().isVisible());
    EXPECT_EQ(box().grid()->rowCount(), 19);
    EXPECT_EQ(cell(1, z7::WbName), "System.SecTrg");
}

TEST_F(TelemetryWindow, AKeyChangeOverEditedRowsAsksAndNoKeepsTheSpinAndTheRows) {
    click(arrays().newTxButton());
    addRows(0);
    dialogs.confirmAnswers = {false};
    // Changing the board after a row was added asks first; No puts the spin back to 1 and keeps
    // both rows.
    box().spin(0)->setValue(2);
    EXPECT_EQ(dialogs.shown, std::vector<std::string> {"confirm: One or more entries has changed, OK to abandon?"});
    EXPECT_EQ(box().spin(0)->value(), 1);
    EXPECT_EQ(box().grid()->rowCount(), 2);
    // The second change is accepted, which abandons the rows and leaves only the starting row.
    box().spin(0)->setValue(2);  // Yes
    EXPECT_EQ(box().spin(0)->value(), 2);
    EXPECT_EQ(box().grid()->rowCount(), 1);

    // Out of range values are refused as typed: a board past the last card slot, a port past 3.
    box().spin(1)->setFocus();
    box().spin(1)->selectAll();
    // Port 7 is refused as typed and stays 1; setValue(99) is held to the board limit of 8.
    QTest::keyClicks(box().spin(1), "7");
    QTest::keyClick(box().spin(1), Qt::Key_Return);
    EXPECT_EQ(box().spin(1)->value(), 1);
    box().spin(0)->setValue(99);
    EXPECT_EQ(box().spin(0)->value(), 8);

    addRows(0);
    dialogs.shown.clear();
    // The first Cancel, answered No, keeps the box open; the second closes it, so two
    // confirmations are shown.
    dialogs.confirmAnswers = {false};
    click(box().button("Cancel"));
    EXPECT_TRUE(box().isVisible());
    click(box().button("Cancel"));
    EXPECT_FALSE(box().isVisible());
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(TelemetryWindow, NewAndOpenRefreshTheArrayListsAndEmptyTheDebugGridsToTheirHeaders) {
    TZ7set1& w = *window;
    click(arrays().newTxButton());
    addRows(0);
    EXPECT_TRUE(drop(box().grid()->viewport(), cellCenter(1, z7::WbName), 'D', "System.SecTrg"));
    click(box().button("Save"));
    click(arrays().newRxButton());
    addRows(0);
    clickCell(1, z7::WbName);
    QTest::keyClicks(box().rcvName(), "Level");
    click(box().button("Save"));
    ASSERT_EQ(w.databaseTabs()->grid(DatabaseKind::Tx)->rowCount(), 1);
    ASSERT_EQ(w.databaseTabs()->grid(DatabaseKind::Rx)->rowCount(), 1);
    // Save As takes this file answer, which gives the project a path to reopen below.
    dialogs.fileAnswers.push_back(dir.file("Z7Projct/radio.zxn"));
    w.saveAsClicked();

    // New empties both array lists, and empties both debug grids to zero rows while keeping their
    // headers, from Port in column 0 to Address in column 9.
    w.newClicked();
    EXPECT_EQ(arrays().txList()->count(), 0);
    EXPECT_EQ(arrays().rxList()->count(), 0);
    for (const auto kind : {DatabaseKind::Tx, DatabaseKind::Rx}) {
        const QTableWidget* grid = w.databaseTabs()->grid(kind);
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text().toStdString(), "Port");
        EXPECT_EQ(grid->horizontalHeaderItem(9)->text().toStdString(), "Address");
    }

    // Open reads the same file back and refills the lists and the debug grids.
    dialogs.fileAnswers.push_back(dir.file("Z7Projct/radio.zxn"));
    w.openClicked();
    EXPECT_EQ(itemsOf(arrays().txList()), std::vector<std::string> {"Brd 1, Prt 1, Src Us, Dst Us"});
    EXPECT_EQ(itemsOf(arrays().rxList()), std::vector<std::string> {"Brd 1, Prt 1, Src Us, Dst Us"});
    EXPECT_EQ(w.databaseTabs()->grid(DatabaseKind::Tx)->rowCount(), 1);
    EXPECT_EQ(w.databaseTabs()->grid(DatabaseKind::Rx)->rowCount(), 1);
    // rfind(..., 0) == 0 is a prefix test: the received name was stored as "Level." followed by a
    // suffix.
    EXPECT_EQ(debugRow(DatabaseKind::Rx, 0)[5].rfind("Level.", 0), 0u);
}

}  // namespace
