// The watch window against the simulated controller: names dropped from the database views,
// values polled once a second, pokes typed and held, and what goes wrong on the way.
#include "uikit/DatabaseDrop.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "link/OnlineQuestions.h"
#include "link/ui/WatchModel.h"
#include "link/ui/WatchPanel.h"

#include "JobWait.h"
#include "LinkWindow.h"
#include "PointerEvents.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace {

// Fixture built on LinkWindow, whose inherited w(), line, simulator and dialogs the tests use.
// Every test starts with the watch panel open over a freshly compiled example, with the first
// float symbol's name and address at hand.
class WatchWindow : public z7::test::LinkWindow {
protected:
    // Order matters: watchClicked starts a compile, and only after waitForCompile returns can the
    // panel be checked and lastCompile read. A null last compile, or fewer than two float symbols,
    // stops the test here, before any helper touches the grid.
    void SetUp() override {
        LinkWindow::SetUp();
        openExample();
        w().watchClicked();
        z7::test::waitForCompile(w());
        ASSERT_FALSE(panel().isHidden());
        const z7::CompileContext* compiled = w().compilerStatus()->lastCompile();
        ASSERT_NE(compiled, nullptr);
        const auto& floats = compiled->symbols.floats.rows();
        // Two rows are needed because the forced-variables test takes rows()[1] as a second,
        // different variable.
        ASSERT_GE(floats.size(), 2u);
        name = floats[0].name;
        address = floats[0].address;
    }
    WatchPanel& panel() { return *w().watchPanel(); }
    QTableView& grid() { return *panel().grid(); }
    // Indexes come from the grid's own model, so row 0 is the header row, which the tests read as
    // ordinary cells.
    QModelIndex at(int row, int column) { return grid().model()->index(row, column); }
    // The centre of the cell's visual rect in viewport coordinates: the point every simulated
    // pointer event is sent to.
    QPoint centre(int row, int column) { return grid().visualRect(at(row, column)).center(); }
    QString cell(int row, int column) { return at(row, column).data().toString(); }
    // Poke mode shows as a yellow background brush, so tests compare this colour with Qt::yellow.
    QColor background(int row, int column) { return at(row, column).data(Qt::BackgroundRole).value<QBrush>().color(); }
    // A database entry dragged over the grid and dropped at the cell; true when the drop was taken.
    bool drop(int row, int column, const std::string& entry) {
        // The mime data is owned here and outlives all three events, which only hold its pointer.
        // 'F' is the kind letter the whole-project test also uses for float names.
        std::unique_ptr<QMimeData> mime(z7ui::makeDatabaseMime('F', QString::fromStdString(entry)));
        const QPoint at = centre(row, column);
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid().viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid().viewport(), &move);
        // A refused move ends the drag before any drop event, so a cell that does not take the
        // name returns false here. A drop event, once sent, can still be refused and then also
        // gives false.
        if (!move.isAccepted()) return false;
        EXPECT_EQ(grid().currentIndex().row(), row);  // the selection follows the pointer
        // QDropEvent takes a QPointF position, unlike the two events above.
        QDropEvent dropped(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid().viewport(), &dropped);
        return dropped.isAccepted();
    }
    void doubleClick(int row, int column) { z7::test::doubleClickAt(grid().viewport(), centre(row, column)); }
    // Types text into a value cell and presses Enter in its editor.
    void type(int row, int column, const QString& text) {
        // The cell is made current before edit so the editor opens on it, and findChild then finds
        // that editor's QLineEdit. ASSERT_NE in this void helper ends only the helper, so the
        // calling test goes on without the keys being typed.
        grid().setCurrentIndex(at(row, column));
        grid().edit(at(row, column));
        auto* editor = grid().findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Cleared first so the typed text replaces the value shown instead of adding to it.
        editor->clear();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Both are set by SetUp from the first float row of the last compile. The name is dropped into
    // slots, and the address is where the simulator's memory is set and read.
    std::string name;
    std::string address;
};

TEST_F(WatchWindow, ShowsValuesThatChangeAndAPokeThatHolds) {
    EXPECT_TRUE(w().panel("Compiler Status")->isHidden());
    // Row 0 holds the headers of two variable and value pairs side by side, so columns 0 and 2
    // take names and columns 1 and 3 show values.
    const QStringList headers = {cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3)};
    EXPECT_EQ(headers, (QStringList{"VARIABLE", "VALUE", "VARIABLE", "VALUE"}));

    EXPECT_FALSE(drop(0, 0, name));  // the header row takes nothing
    EXPECT_FALSE(drop(3, 1, name));  // nor a value cell
    ASSERT_TRUE(drop(3, 2, name));   // the right pair of row 3 is slot 18
    EXPECT_EQ(cell(3, 2).toStdString(), name);
    // A few milliseconds of line time let the slot assignment reach the simulator before it is
    // checked.
    line->runForMs(5);
    EXPECT_EQ(simulator.slotAddress(18), address);

    simulator.setMemoryValue(address, "12.5");
    // With one poll a second, 2100 ms holds at least two polls whatever the timer's phase, so the
    // new value has surely been read. The 1100 ms below is enough for one more poll.
    line->runForMs(2100);
    EXPECT_EQ(cell(3, 3), "12.5");
    simulator.setMemoryValue(address, "13.25");
    line->runForMs(1100);
    EXPECT_EQ(cell(3, 3), "13.25");

    // Poke mode on: yellow, the controller told; a typed value goes out and holds.
    doubleClick(3, 3);
    line->runForMs(5);
    EXPECT_TRUE(simulator.slotPokeMode(18));
    EXPECT_EQ(background(3, 3), QColor(Qt::yellow));
    type(3, 3, "7");
    line->runForMs(5);
    EXPECT_EQ(simulator.memoryValue(address), "7");
    // After about three more polls the cell still shows the poked value.
    line->runForMs(3000);
    EXPECT_EQ(cell(3, 3), "7");

    // Released.
    doubleClick(3, 3);
    line->runForMs(5);
    EXPECT_FALSE(simulator.slotPokeMode(18));
    EXPECT_NE(background(3, 3), QColor(Qt::yellow));
    EXPECT_EQ(simulator.watchCommands().back(), "?18=Y");
    // No dialog came up anywhere in this sequence.
    EXPECT_TRUE(dialogs.shown.empty());
}

// What the session holds forced is counted in the status bar and marked in every cell of the
// variable; one release frees it in all of them; Release All asks first and frees everything.
TEST_F(WatchWindow, ForcedVariablesAreCountedMarkedAndReleasedTogether) {
    // The indicator is the status-bar label, read for its text and visibility. forcedMark reads
    // the value column's foreground, which is red while the variable is forced.
    const QLabel* indicator = w().forcedIndicator();
    const auto forcedMark = [&](int row) { return at(row, 1).data(Qt::ForegroundRole).value<QBrush>().color() == Qt::red; };
    const std::string other = w().compilerStatus()->lastCompile()->symbols.floats.rows()[1].name;
    // The same name in slots 3 and 4 lets the test see one force marked in two cells.
    ASSERT_TRUE(drop(3, 0, name));  // slot 3
    ASSERT_TRUE(drop(4, 0, name));  // slot 4, the same variable
    ASSERT_TRUE(drop(5, 0, other));
    // Before any double-click nothing is forced, so the indicator stays hidden.
    line->runForMs(1100);
    EXPECT_TRUE(indicator->isHidden());

    doubleClick(3, 1);
    line->runForMs(1100);
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_EQ(indicator->text(), "FORCED 1");
    EXPECT_TRUE(forcedMark(3));
    EXPECT_TRUE(forcedMark(4));  // held through slot 3
    EXPECT_FALSE(forcedMark(5));
    // Forcing slot 4 as well leaves the count at one because the count is of variables, not cells.
    // The second double-click on the same cell below turns it off again.
    doubleClick(4, 1);
    line->runForMs(1100);
    EXPECT_EQ(indicator->text(), "FORCED 1");  // one variable, two cells

    doubleClick(4, 1);  // released in one cell: both show it
    line->runForMs(1100);
    for (const int row : {3, 4}) {
        EXPECT_NE(background(row, 1), QColor(Qt::yellow)) << row;
        EXPECT_FALSE(forcedMark(row)) << row;
    }
    EXPECT_TRUE(indicator->isHidden());

    doubleClick(3, 1);
    doubleClick(5, 1);
    line->runForMs(1100);
    EXPECT_EQ(indicator->text(), "FORCED 2");
    // The names are passed sorted with std::min and std::max, so the expected text does not depend
    // on which variable was forced first. The device path is the one the session's port uses.
    const std::string question =
        "confirm: " + z7::releaseAllQuestion({std::min(name, other), std::max(name, other)}, 1,
                                             w().session().link().port().devicePath());
    dialogs.shown.clear();
    // The first confirmation is answered no: the question is shown, yet both variables stay forced
    // and slot 3 stays in poke mode.
    dialogs.confirmAnswers = {false};
    w().actions().releaseAll->trigger();
    line->runForMs(1100);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{question});
    EXPECT_EQ(indicator->text(), "FORCED 2");
    EXPECT_TRUE(simulator.slotPokeMode(3));

    // The panel's button asks the same question again after the only scripted answer has been
    // used. This time every forced slot is released, and the mark and the indicator go.
    QTest::mouseClick(panel().button("Release All"), Qt::LeftButton);
    line->runForMs(1100);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(2, question));
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_FALSE(simulator.slotPokeMode(3));
    EXPECT_FALSE(simulator.slotPokeMode(5));
    EXPECT_FALSE(forcedMark(5));

    // With nothing forced, Release All gives a message and asks no confirmation.
    w().actions().releaseAll->trigger();
    EXPECT_EQ(dialogs.shown.back(), "message: No variable is forced.");
}

// The grid is told of the cells that changed and of no other: a poll that brings a new value
// touches that value's cell, a poll that brings nothing new touches none.
TEST_F(WatchWindow, OnlyTheCellsThatChangedAreAnnounced) {
    // The spy records every dataChanged. announced turns each top-left to bottom-right range into
    // single cells and then clears the spy, so each call reports only what happened since the
    // previous call. For example, a signal from (3,2) to (3,3) gives {(3,2),(3,3)}.
    QSignalSpy changed(panel().model(), &QAbstractItemModel::dataChanged);
    const auto announced = [&] {
        std::set<std::pair<int, int>> cells;
        for (const QList<QVariant>& arguments : changed) {
            const auto from = arguments[0].value<QModelIndex>();
            const auto to = arguments[1].value<QModelIndex>();
            for (int r = from.row(); r <= to.row(); ++r)
                for (int c = from.column(); c <= to.column(); ++c) cells.insert({r, c});
        }
        changed.clear();
        return cells;
    };
    ASSERT_TRUE(drop(3, 2, name));
    // Dropping a name announces only the name cell, not the value cell beside it.
    EXPECT_EQ(announced(), (std::set<std::pair<int, int>> {{3, 2}}));
    simulator.setMemoryValue(address, "12.5");
    line->runForMs(2100);
    EXPECT_EQ(cell(3, 3), "12.5");
    EXPECT_EQ(announced(), (std::set<std::pair<int, int>> {{3, 3}}));
    // Two more polls bring the same value, and no cell is announced for them.
    line->runForMs(2000);
    EXPECT_EQ(announced(), (std::set<std::pair<int, int>> {}));
    // Turning on poke mode announces the value cell whose background it changes.
    doubleClick(3, 3);
    line->runForMs(5);
    EXPECT_EQ(announced(), (std::set<std::pair<int, int>> {{3, 3}}));
    EXPECT_EQ(background(3, 3), QColor(Qt::yellow));
}

TEST_F(WatchWindow, BadPokesAndUnknownNamesAreTold) {
    ASSERT_TRUE(drop(1, 0, name));
    // The drop itself is accepted, yet the unknown name is refused with an error and the cell
    // stays empty.
    ASSERT_TRUE(drop(2, 0, "NoSuchName"));
    EXPECT_EQ(cell(2, 0), "");  // refused: the slot keeps what it had
    type(1, 1, "abc");
    line->runForMs(5);
    // Both errors appear in order: the unknown name at its drop, then the text that is not a
    // number, which never reaches the controller's memory.
    EXPECT_EQ(dialogs.shown,
              (std::vector<std::string>{"error: NoSuchName has no RAM address in the last compile: it is not watched.",
                                        "error: " + name + " holds a number from -3.4E38 to 3.4E38: \"abc\" was not sent."}));
    EXPECT_EQ(simulator.memoryValue(address), "0");
    // Errors leave the panel open, unlike the lost line in the test below.
    EXPECT_FALSE(panel().isHidden());
}

TEST_F(WatchWindow, ClearButtonsNewAndCancel) {
    ASSERT_TRUE(drop(1, 0, name));
    simulator.setMemoryValue(address, "4.5");
    line->runForMs(2100);
    ASSERT_EQ(cell(1, 1), "4.5");
    // Clr Values empties the value cells but keeps the names. The Clr Table caption is written
    // with its two trailing spaces.
    QTest::mouseClick(panel().button("Clr Values"), Qt::LeftButton);
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(1, 0).toStdString(), name);
    QTest::mouseClick(panel().button("Clr Table  "), Qt::LeftButton);
    line->runForMs(5);
    EXPECT_EQ(cell(1, 0), "");
    // Clearing the table also sends a watch command to the controller, and the header row survives
    // it.
    EXPECT_EQ(simulator.watchCommands().back(), "?91");
    EXPECT_EQ(cell(0, 0), "VARIABLE");

    ASSERT_TRUE(drop(1, 0, name));
    // Starting a new project empties the watch table as well.
    w().newClicked();
    EXPECT_EQ(cell(1, 0), "");

    QTest::mouseClick(panel().button("Cancel"), Qt::LeftButton);
    // Cancel hides the panel and closes the serial port.
    EXPECT_TRUE(panel().isHidden());
    EXPECT_FALSE(w().session().link().port().PortOpen());
}

TEST_F(WatchWindow, LosingTheLineIsToldAndTheWindowCloses) {
    // Hanging up the simulated line gives one error naming the port, hides the panel and leaves
    // the port closed.
    line->hangUp();
    line->runForMs(5);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"error: Link lost: the serial device of COM1 is gone."});
    EXPECT_TRUE(panel().isHidden());
    EXPECT_FALSE(w().session().link().port().PortOpen());
}

// This test builds its own window instead of using the fixture: scripted dialogs, a temporary
// directory, and a timer loop whose timers the link session uses.
TEST(WatchWindowOpen, CompileErrorsKeepItClosed) {
    z7::test::testApplication();
    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    z7::TimerLoop loop;
    TZ7set1 w(dialogs, dir.dir(), nullptr, z7::LinkSession::timersOf(loop));
    // A copy of instance 1, renamed and with a changed definition number, is appended and the
    // project marked changed, so opening the watch recompiles and the compile reports errors.
    z7::Jobrecord broken = w.project().instance(1);
    broken.name = "Broken";
    broken.definitionNumber = 199;
    ASSERT_TRUE(w.project().appendInstance(broken));
    w.project().markChanged();
    w.watchClicked();
    z7::test::waitForCompile(w);
    // The compile error is the last dialog shown, the watch panel stays hidden, and the port is
    // not left open.
    EXPECT_EQ(dialogs.shown.back(), "error: Project recompile resulted in error(s).");
    EXPECT_TRUE(w.watchPanel()->isHidden());
    EXPECT_FALSE(w.session().link().port().PortOpen());
}

}  // namespace
