// The "Ladder Editor" panel driven through the main window: clicks, real drops, the coil panel,
// rows, hover fields, pictures, and the compile of what was drawn.
#include "uikit/DatabaseDrop.h"
#include "uikit/DropField.h"
#include "shell/TZ7set1.h"
#include "app/Text.h"
#include "compiler/CompileContext.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "ladder/LadderCell.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "ladder/ui/LadderGrid.h"
#include "ladder/ui/LadderPictures.h"
#include "session/Session.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"
#include "uikit/WrappingTabBar.h"

#include "JobWait.h"
#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

using namespace z7;

namespace {

// The ten cell pictures SetUp copies from the source tree's system directory into the temporary
// Z7System. A name placed in withoutPictures is skipped, which is how LadderWindowWithoutPictures
// leaves a picture out.
const char* const Pictures[] = {"CBlank.BMP", "CLineH.BMP", "CLineV.BMP", "CDown.BMP", "CUp.BMP",
                                "CAngle.BMP", "CClosed.BMP", "COpen.BMP", "CCoil.BMP", "CLeft.BMP"};

// Sends a drag of mime over pos of target and drops it there, as Qt delivers a drag from another
// widget; true when the target took the drop. The move's verdict is kept in moveAccepted.
bool dragAndDrop(QWidget* target, const QPoint& pos, QMimeData* mime, bool* moveAccepted = nullptr,
                 const std::function<void()>& whileOver = {}) {
    // The mime object is taken over here, so every caller passes a freshly allocated one
    // (makeDatabaseMime or new QMimeData) and must not delete it. The events below only borrow the
    // pointer, and the object is freed on each return path.
    std::unique_ptr<QMimeData> owned(mime);
    // Enter and then move arrive in the order Qt delivers them during a real drag. The target
    // judges the drop on the move, so the drop is only sent when both events were accepted.
    QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    // Written before whileOver runs and before any early return, so a caller learns about a
    // refused move too, as the coil-column test checks.
    if (moveAccepted) *moveAccepted = enter.isAccepted() && move.isAccepted();
    // Runs while the drag still hovers: after the move, before the drop or the leave. A test can
    // read hover-only state here, such as a cell's background colour or a field's drop highlight,
    // and then compare it with the state after the drop.
    if (whileOver) whileOver();
    if (!enter.isAccepted() || !move.isAccepted()) {
        // A refused drag ends with a leave, as when the pointer moves away, so the target can
        // clear whatever it marked on enter or move. The coil-column test relies on this when it
        // expects model->dropTarget() to be invalid afterwards.
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// SetUp only prepares files; the window is built by start(). This lets a derived fixture change
// withoutPictures or overwrite a file before the window reads the directory, and lets a test build
// a second window on the same directory after resetting the first.
class LadderWindow : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        const std::string system = std::string(Z7_SOURCE_DIR) + "/system/";
        std::filesystem::copy_file(system + "Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        // withoutPictures must be filled before this base SetUp runs, because the copies are made
        // here.
        for (const char* picture : Pictures) {
            if (!withoutPictures.contains(picture))
                std::filesystem::copy_file(system + picture, dir.file(std::string("Z7System/") + picture));
        }
    }
    void start() {
        // The window gets the scripted dialogs, so messages land in dialogs.shown and file
        // questions are answered from dialogs.fileAnswers.
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
        // panel, grid and model belong to the window. After window.reset() they dangle until
        // start() runs again, as in the cross-window clipboard test.
        panel = window->ladderEditor();
        grid = panel->grid();
        model = panel->model();
    }
    // The user clicks the "Ladder" tab (made current first, as only a visible tab can be clicked).
    void enterLadderTab() {
        LibraryTabs* tabs = window->libraryTabs();
        // When another page is current, making the Ladder page current is itself the step that
        // brings the editor up, so no click follows. The click branch covers the case where the
        // tab already is current, as after the panel was closed.
        if (tabs->currentWidget() != tabs->ladderPage()) {
            tabs->setCurrentWidget(tabs->ladderPage());
            return;
        }
        WrappingTabBar* bar = tabs->captions();
        // The caption's own rectangle comes from the wrapping tab bar, found by the ladder page's
        // index in the tabs.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->captionRect(tabs->indexOf(tabs->ladderPage())).center());
    }
    QPoint cellPoint(int column, int row) {
        // Model indexes take (row, column), while every helper here takes (column, row).
        const QModelIndex index = model->index(row, column);
        // Scrolling first keeps the rectangle inside the viewport. For a row below the visible
        // part, the point would otherwise fall outside it and the click would miss.
        grid->scrollTo(index);
        // The point is in viewport coordinates, which is why every helper sends its events to
        // grid->viewport() and not to the grid.
        return grid->visualRect(index).center();
    }
    // The pressed kind stays chosen, so later clicks keep placing it until another button is
    // pressed. drawBranchExample uses this to lay four wires with one press.
    void press(int kind) { QTest::mouseClick(panel->kindButton(kind), Qt::LeftButton); }
    void click(int column, int row) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellPoint(column, row)); }
    void place(int kind, int column, int row) {
        press(kind);
        click(column, row);
    }
    bool dropOnCell(int column, int row, const QString& name, bool* moveAccepted = nullptr) {
        // Always sends kind letter 'S'. The delay-field test uses 'I' by calling dragAndDrop
        // directly.
        return dragAndDrop(grid->viewport(), cellPoint(column, row), makeDatabaseMime('S', name), moveAccepted);
    }
    bool dropOnField(QWidget* field, const QString& name) {
        return dragAndDrop(field, field->rect().center(), makeDatabaseMime('S', name));
    }
    // A pointer move without a button, sent as the window delivers it (QTest would move the shared
    // cursor, which stays where an earlier test left it).
    void hover(int column, int row) {
        // The global position is derived from the same viewport point, so both positions in the
        // event agree.
        const QPoint pos = cellPoint(column, row);
        // With NoButton as both button and buttons, this is a plain hover and places nothing.
        QMouseEvent move(QEvent::MouseMove, pos, grid->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    }
    // Press on one cell, move with the button held, release on another.
    void dragSelect(int column1, int row1, int column2, int row2) {
        const QPoint from = cellPoint(column1, row1);
        const QPoint to = cellPoint(column2, row2);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        // A move with a held button reports NoButton as its own button and LeftButton in the
        // buttons state, as Qt does. This is what makes the grid treat it as a drag-select rather
        // than a hover.
        QMouseEvent move(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    }
    void clickRungNumber(int row, Qt::KeyboardModifiers modifiers = {}) {
        // The rung numbers are the grid's vertical header. Scrolling first makes
        // sectionViewportPosition give a point inside the header's viewport.
        grid->scrollTo(model->index(row, 0));
        QHeaderView* numbers = grid->verticalHeader();
        // 10 pixels below the section top stays inside the 36-pixel rows checked in the first
        // test, and half the header width lands mid-number.
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, modifiers,
                          QPoint(numbers->width() / 2, numbers->sectionViewportPosition(row) + 10));
    }
    // Keys go to the grid as the focused widget of the active window.
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        // Both are set on every call, so a key still reaches the grid after a click on the header
        // or on a panel.
        QApplication::setActiveWindow(window.get());
        grid->setFocus();
        // The key comes in as an int so callers can pass Qt::Key values directly; it is cast back
        // for QTest.
        QTest::keyClick(grid, static_cast<Qt::Key>(key), modifiers);
    }
    void typeCoil(const QString& tag) {
        // Selecting all first makes the typed tag replace the current text. For example, when
        // "Alarm.Coil" is shown, typing "B.Out" leaves "B.Out" rather than appending to the old
        // tag.
        panel->coilTag()->selectAll();
        QTest::keyClicks(panel->coilTag(), tag);
        // The close button is what commits the tag. In the tests, a plain tag such as "Y" is
        // stored as "Y.Coil", while one with a dot, such as "B.Out", is stored as typed.
        QTest::mouseClick(panel->coilCloseButton(), Qt::LeftButton);
    }
    QString text(int column, int row) const { return model->index(row, column).data().toString(); }
    // 0 is the kind of a cell where nothing is stored, as the placement tests expect for refused
    // clicks.
    int kind(int column, int row) const { return model->index(row, column).data(LadderGridModel::KindRole).toInt(); }
    // Reads the project's stored rows, not the model, so it checks what is saved, copied and
    // undone, including delays the grid does not show.
    const LadderRung& rung(int row) const { return window->project().ladderRows[static_cast<std::size_t>(row)]; }
    bool statusListed(const QString& name) const {
        // Coil tags entered in the panel appear in the database's Status list, and they leave it
        // when the coil is deleted or a new project starts.
        return !window->databaseTabs()->nameList(DatabaseKind::Status)->findItems(name, Qt::MatchExactly).isEmpty();
    }
    static QMimeData* makeDatabaseMime(char kind, const QString& name) { return z7ui::makeDatabaseMime(kind, name); }

    // Row 0: open contact A, down junction, open contact C, wires, coil Y.Coil; row 1: open
    // contact B and the angle that closes the branch under the junction.
    void drawBranchExample() {
        // Every cell is placed by a kind button and a click, and every contact name by a real
        // drop. The ASSERTs end only this helper, not the calling test.
        enterLadderTab();
        place(CellOpen, 0, 0);
        ASSERT_TRUE(dropOnCell(0, 0, "System.BootTrg"));
        place(CellDown, 1, 0);
        place(CellOpen, 2, 0);
        ASSERT_TRUE(dropOnCell(2, 0, "System.Logon"));
        press(CellHorizontal);
        for (int c = 3; c <= 6; ++c) click(c, 0);
        // A coil placed in column 7 opens the coil panel, and typeCoil("Y") then stores "Y.Coil".
        place(CellCoil, 7, 0);
        ASSERT_TRUE(panel->coilPanel()->isVisible());
        typeCoil("Y");
        place(CellOpen, 0, 1);
        ASSERT_TRUE(dropOnCell(0, 1, "System.SecTrg"));
        place(CellAngle, 1, 1);
    }
    void expectBranchExampleShown() {
        // Indexed [row][column], with 0 where nothing is stored. kind() takes (column, row), so
        // the loop swaps the indexes.
        const int kinds[2][8] = {{CellOpen, CellDown, CellOpen, CellHorizontal, CellHorizontal, CellHorizontal,
                                  CellHorizontal, CellCoil},
                                 {CellOpen, CellAngle, 0, 0, 0, 0, 0, 0}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 8; ++c) EXPECT_EQ(kind(c, r), kinds[r][c]) << "cell " << c << ", row " << r;
        EXPECT_EQ(text(0, 0), "System.BootTrg");
        EXPECT_EQ(text(2, 0), "System.Logon");
        EXPECT_EQ(text(7, 0), "Y.Coil");
        EXPECT_EQ(text(0, 1), "System.SecTrg");
    }
    // The record lines of the "#5 Ladder" section of the compiled image.
    std::vector<std::vector<std::string>> ladderRecords() const {
        // Reads the image the last compile wrote into the temporary Z7System.
        std::vector<std::vector<std::string>> records;
        bool inLadder = false;
        for (const std::string& line : splitLines(dir.read("Z7System/Intermed.Obj"))) {
            // Each line starting with '#' is a section header. It resets inLadder and is not
            // collected itself, so only lines between a "#5 Ladder" header and the next header are
            // collected.
            if (startsWith(line, "#")) {
                inLadder = startsWith(line, "#5 Ladder");
                continue;
            }
            if (inLadder) records.push_back(splitFields(line));
        }
        return records;
    }
    static std::vector<std::string> splitFields(const std::string& line) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        // Each field ends at a '|', so text after the last bar is dropped. For example, "a||b"
        // gives {"a", ""}, and a line without a bar gives no fields.
        for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
            fields.push_back(line.substr(from, bar - from));
        return fields;
    }

    // Names from Pictures that SetUp does not copy; a derived fixture fills it before calling the
    // base SetUp.
    std::set<std::string> withoutPictures;
    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
    LadderEditorPanel* panel = nullptr;
    LadderGrid* grid = nullptr;
    LadderGridModel* model = nullptr;
};

// Whether a panel is drawn over every other visible panel of its window.
bool inFront(const QWidget* shown, const TZ7set1& window) {
    // A later position in the parent's children list is drawn above earlier siblings; raise()
    // moves a widget to the end of that list. A panel under another parent gets index -1, so it
    // never counts as covering shown.
    const QObjectList& order = shown->parentWidget()->children();
    const auto at = order.indexOf(shown);
    for (const QGroupBox* other : window.panels())
        if (other != shown && other->isVisible() && order.indexOf(other) > at) return false;
    return true;
}

TEST_F(LadderWindow, EveryClickOnTheLadderTabBringsTheEditorBackAsNew) {
    start();
    EXPECT_FALSE(panel->isVisible());
    enterLadderTab();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(inFront(panel, *window));
    EXPECT_TRUE(panel->kindButton(CellCoil)->isChecked());
    // A fresh editor has 10 rows of 8 cells; column 7 is the coil column. Cells are 62 by 36
    // pixels, and later pixel checks depend on that size.
    EXPECT_EQ(model->rowCount(), 10);
    EXPECT_EQ(model->columnCount(), 8);
    EXPECT_EQ(grid->columnWidth(3), 62);
    EXPECT_EQ(grid->rowHeight(3), 36);

    press(CellOpen);
    // Hovering sets the rung field one-based: row 4 shows "5".
    hover(2, 4);
    EXPECT_EQ(panel->rungNumber()->text(), "5");
    click(7, 2);  // the open contact stores nothing in the coil column
    EXPECT_EQ(kind(7, 2), 0);
    press(CellCoil);
    click(7, 2);
    ASSERT_TRUE(panel->coilPanel()->isVisible());
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // Moves the window to another view. The ladder tab stays current, which is why enterLadderTab
    // takes its click branch next.
    window->terminalClicked();

    // The tab is still the current one: the click alone brings the editor back.
    ASSERT_EQ(window->libraryTabs()->currentWidget(), window->libraryTabs()->ladderPage());
    // Open is chosen before the editor comes back, so the coil check below shows that reopening
    // resets the chosen kind.
    press(CellOpen);
    enterLadderTab();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(inFront(panel, *window));
    EXPECT_EQ(panel->rungNumber()->text(), "");
    EXPECT_TRUE(panel->kindButton(CellCoil)->isChecked());
    EXPECT_EQ(panel->editor().currentKind(), CellCoil);
    EXPECT_FALSE(panel->coilPanel()->isVisible());
    EXPECT_TRUE(grid->isEnabled());
    // The streamed message is only evaluated when the expectation fails, that is when shown is not
    // empty, so front() is valid there.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
}

TEST_F(LadderWindow, EachSpeedButtonPlacesItsKindUnderThePlacementRule) {
    start();
    enterLadderTab();
    // Buttons are found by object name, so a renamed button fails the ASSERT below rather than
    // clicking nothing.
    const struct {
        const char* button;
        int kind;
    } buttons[] = {
        {"SpeedButton10", CellBlank}, {"SpeedButton3", CellHorizontal}, {"SpeedButton1", CellVertical},
        {"SpeedButton4", CellDown},   {"SpeedButton6", CellAngle},      {"SpeedButton8", CellClosed},
        {"SpeedButton9", CellOpen},   {"SpeedButton11", CellLeft},
    };
    // Each button works on its own row, so no placement covers an earlier one.
    int row = 0;
    for (const auto& b : buttons) {
        auto* button = panel->findChild<QAbstractButton*>(b.button);
        ASSERT_NE(button, nullptr) << b.button;
        QTest::mouseClick(button, Qt::LeftButton);
        click(3, row);
        EXPECT_EQ(kind(3, row), b.kind) << b.button;
        click(7, row);
        // In the coil column, only the blank is stored; every other kind leaves 0 there.
        EXPECT_EQ(kind(7, row), b.kind == CellBlank ? CellBlank : 0) << b.button << " in the coil column";
        ++row;
    }
    auto* coil = panel->findChild<QAbstractButton*>("SpeedButton7");
    QTest::mouseClick(coil, Qt::LeftButton);
    // Cleared first, so the check below can only pass if the coil click on column 4 set it.
    window->project().needToSave = false;
    click(4, 0);  // nothing stored, but the click still counts as a change
    EXPECT_EQ(kind(4, 0), 0);
    EXPECT_TRUE(window->project().needToSave);
    EXPECT_FALSE(panel->coilPanel()->isVisible());

    // From the keyboard: Space on the current cell is a click.
    press(CellAngle);
    grid->setFocus();
    // Index (5, 1) is row 5, column 1, which kind(1, 5) reads back.
    grid->setCurrentIndex(model->index(5, 1));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(kind(1, 5), CellAngle);

    // The blank button erases a contact's name with the contact.
    place(CellOpen, 2, 0);
    ASSERT_TRUE(dropOnCell(2, 0, "System.BootTrg"));
    // Placing a blank over a named contact removes both its kind and its name.
    place(CellBlank, 2, 0);
    EXPECT_EQ(kind(2, 0), CellBlank);
    EXPECT_EQ(text(2, 0), "");
}

TEST_F(LadderWindow, BranchExampleDrawnByClicksAndDropsCompilesInBottomUpRecordOrder) {
    start();
    drawBranchExample();
    expectBranchExampleShown();
    EXPECT_TRUE(statusListed("Y.Coil"));
    EXPECT_TRUE(window->actions().compile->isEnabled());

    // No markChanged is needed: drawing already marked the project changed, as the speed-button
    // test shows for a single click.
    window->compileClicked();
    z7::test::waitForCompile(*window);

    ASSERT_EQ(window->compilerStatus()->messageList()->count(), 1);
    EXPECT_EQ(window->compilerStatus()->messageList()->item(0)->text().toStdString(), "No errors");
    const CompileContext* compiled = window->compilerStatus()->lastCompile();
    ASSERT_NE(compiled, nullptr);
    const std::string a = LookupAddress(*compiled, "System.BootTrg");
    const std::string b = LookupAddress(*compiled, "System.SecTrg");
    const std::string c = LookupAddress(*compiled, "System.Logon");
    // Looked up by the name the compile gave it; the tests only require that it has an address.
    const std::string branch = LookupAddress(*compiled, "Ladr.11");
    const std::string coil = LookupAddress(*compiled, "Y.Coil");
    for (const std::string& address : {a, b, c, branch, coil}) ASSERT_FALSE(address.empty());

    const auto records = ladderRecords();
    // One record per contact rung and one for the coil rung. The first record holds row 1's
    // contact B and the second row 0's contact A, both ending in the branch, so the rows come out
    // bottom-up.
    ASSERT_EQ(records.size(), 3u);
    // Address, type, next, seven contact fields, then the status or the coil's five addresses.
    EXPECT_EQ(std::vector<std::string>(records[0].begin() + 1, records[0].end()),
              (std::vector<std::string> {"232C", records[1][0], b, "", "", "", "", "", "", branch}));
    EXPECT_EQ(std::vector<std::string>(records[1].begin() + 1, records[1].end()),
              (std::vector<std::string> {"232D", records[2][0], a, "", "", "", "", "", "", branch}));
    // The coil record has 15 fields: 3 header fields, 7 contact fields and 5 coil addresses, while
    // contact records have 3 + 7 + 1 = 11. The contacts sit in fields 3 to 9 and the coil
    // addresses start at field 10.
    ASSERT_EQ(records[2].size(), 15u);
    EXPECT_EQ(records[2][1], "232E");
    EXPECT_EQ(std::vector<std::string>(records[2].begin() + 3, records[2].begin() + 11),
              (std::vector<std::string> {"", branch, c, "", "", "", "", coil}));
    EXPECT_EQ(records[2][11], LookupAddress(*compiled, "0"));
    EXPECT_EQ(records[2][12], LookupAddress(*compiled, "0"));
    EXPECT_EQ(records[2][13], LookupAddress(*compiled, "Y.CoilONdly"));
    EXPECT_EQ(records[2][14], LookupAddress(*compiled, "Y.CoilOFFdly"));
}

TEST_F(LadderWindow, DrawnRungsAreSavedClearedByNewAndRedrawnWhenReopened) {
    start();
    drawBranchExample();
    const std::string path = dir.file("rungs.zxn");
    // The scripted dialog answers the save-as question with this path.
    dialogs.fileAnswers = {path};
    window->saveAsClicked();
    ASSERT_TRUE(std::filesystem::exists(path));

    // New must empty every drawn cell and drop the coil tag from the Status list while keeping the
    // default 10 rows.
    window->newClicked();
    EXPECT_EQ(model->rowCount(), 10);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(kind(c, r), 0);
            EXPECT_EQ(text(c, r), "");
        }
    EXPECT_FALSE(statusListed("Y.Coil"));

    dialogs.fileAnswers = {path};
    window->openClicked();
    expectBranchExampleShown();
    // The on-delay that was never typed comes back as the default "0".
    EXPECT_EQ(rung(0).onDelay, "0");
    EXPECT_TRUE(statusListed("Y.Coil"));
    window->compileClicked();
    z7::test::waitForCompile(*window);
    EXPECT_EQ(window->compilerStatus()->messageList()->item(0)->text().toStdString(), "No errors");
    EXPECT_EQ(ladderRecords().size(), 3u);
    // Scripted dialogs record error messages with an "error: " prefix, so this finds any failure
    // while saving, opening or compiling.
    EXPECT_TRUE(std::none_of(dialogs.shown.begin(), dialogs.shown.end(),
                             [](const std::string& s) { return startsWith(s, "error: "); }));
}

TEST_F(LadderWindow, InsertAndDeleteRowMoveRungsWithTheirDelaysAndRefuseAFullTable) {
    start();
    enterLadderTab();
    for (int r = 0; r < 4; ++r) {
        place(CellCoil, 7, r);
        // Emptied first, so the typed digits replace the default "0". Rows 0 to 3 get on-delays 10
        // to 13.
        panel->coilOnDelay()->setText("");
        QTest::keyClicks(panel->coilOnDelay(), QString::number(r + 10));
        typeCoil(QString("Rung%1").arg(r));
    }
    press(CellOpen);
    // A click on row 8 of 10 grows the grid to 12 rows.
    click(3, 8);  // near the end of the grid: two more rows
    EXPECT_EQ(model->rowCount(), 12);
    // With Open chosen, a coil-column click stores nothing but still makes row 2 the current row
    // for the row buttons.
    click(7, 2);  // chooses row 2, stores nothing
    // Rows from 2 down move one row lower, so Rung2, with on-delay 12, moves to row 3, and the new
    // row 2 gets the default delays "0" and "0".
    QTest::mouseClick(panel->insertRowButton(), Qt::LeftButton);
    EXPECT_EQ(model->rowCount(), 13);
    EXPECT_EQ(text(7, 1), "Rung1.Coil");
    EXPECT_EQ(text(7, 2), "");
    EXPECT_EQ(text(7, 3), "Rung2.Coil");
    EXPECT_EQ(text(7, 4), "Rung3.Coil");
    hover(7, 2);
    EXPECT_EQ(panel->cellOnDelay()->text(), "0");
    EXPECT_EQ(panel->cellOffDelay()->text(), "0");
    hover(7, 3);
    EXPECT_EQ(panel->cellOnDelay()->text(), "12");

    // Removes the current row 2 again. Rows below move back up, and the row count stays 13.
    QTest::mouseClick(panel->deleteRowButton(), Qt::LeftButton);
    EXPECT_EQ(model->rowCount(), 13);
    EXPECT_EQ(text(7, 2), "Rung2.Coil");
    EXPECT_EQ(text(7, 3), "Rung3.Coil");
    EXPECT_EQ(rung(2).onDelay, "12");

    // Every one of the 200 rows shown and the last one in use: nothing can be pushed out.
    window->project().ladderGridRows = MaxLadderRows;
    window->project().ladderRows[MaxLadderRows - 1].kinds[0] = CellOpen;
    panel->refresh();
    // Compared after the refused insert: neither row 2 nor the last row may change.
    const LadderRung before = rung(2);
    QTest::mouseClick(panel->insertRowButton(), Qt::LeftButton);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back(), "error: Cannot insert a row...all 200 ladder rows are in use");
    EXPECT_EQ(model->rowCount(), MaxLadderRows);
    EXPECT_EQ(rung(2), before);
    EXPECT_EQ(kind(0, MaxLadderRows - 1), CellOpen);
}

TEST_F(LadderWindow, PointerOverTheGridFillsTheRungNameAndDelayFields) {
    start();
    enterLadderTab();
    place(CellCoil, 7, 3);
    panel->coilOffDelay()->setText("");
    QTest::keyClicks(panel->coilOffDelay(), "4.5");
    // Dropping a database name into the on-delay field fills it in place of a number.
    ASSERT_TRUE(dropOnField(panel->coilOnDelay(), "System.Logon"));
    typeCoil("Pump");
    place(CellClosed, 2, 3);
    ASSERT_TRUE(dropOnCell(2, 3, "System.BootTrg"));

    const struct {
        int column, row;
        const char *rung, *name, *on, *off;
    } cases[] = {
        {7, 3, "4", "Pump.Coil", "System.Logon", "4.5"},
        {2, 3, "4", "System.BootTrg", "", ""},
        {7, 0, "1", "", "0", "0"},
        {0, 9, "10", "", "", ""},
    };
    for (const auto& c : cases) {
        hover(c.column, c.row);
        EXPECT_EQ(panel->rungNumber()->text().toStdString(), c.rung) << c.column << "," << c.row;
        EXPECT_EQ(panel->cellName()->text().toStdString(), c.name) << c.column << "," << c.row;
        EXPECT_EQ(panel->cellOnDelay()->text().toStdString(), c.on) << c.column << "," << c.row;
        EXPECT_EQ(panel->cellOffDelay()->text().toStdString(), c.off) << c.column << "," << c.row;
    }
    // The accessible text joins the kind with the name, so a screen reader hears both.
    EXPECT_EQ(model->index(3, 2).data(Qt::AccessibleTextRole).toString().toStdString(), "Closed contact System.BootTrg");
}

TEST_F(LadderWindow, DropsLandOnCellsAndDelayFieldsButNeverOnTheCoilColumn) {
    start();
    enterLadderTab();
    place(CellCoil, 7, 0);
    typeCoil("Keep");
    // Cleared, so the check below shows that the refused drop changed nothing.
    window->project().needToSave = false;

    bool moveAccepted = true;
    EXPECT_FALSE(dropOnCell(7, 0, "System.BootTrg", &moveAccepted));
    EXPECT_FALSE(moveAccepted);
    EXPECT_EQ(text(7, 0), "Keep.Coil");
    EXPECT_FALSE(window->project().needToSave);
    EXPECT_FALSE(model->dropTarget().isValid());

    // Not a database entry: plain text is refused everywhere.
    auto* plain = new QMimeData;
    plain->setText("Loose.Text");
    EXPECT_FALSE(dragAndDrop(grid->viewport(), cellPoint(3, 0), plain));
    EXPECT_EQ(text(3, 0), "");

    // The cell under the pointer is coloured while the drag is over it; the kind stays.
    place(CellVertical, 3, 1);
    // Filled by the whileOver callback during the drag, then compared with the colour left after
    // the drop.
    QColor whileOver;
    EXPECT_TRUE(dragAndDrop(grid->viewport(), cellPoint(3, 1), makeDatabaseMime('S', "System.SecTrg"), nullptr,
                            [&] { whileOver = model->index(1, 3).data(Qt::BackgroundRole).value<QColor>(); }));
    EXPECT_TRUE(whileOver.isValid());
    EXPECT_FALSE(model->index(1, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(text(3, 1), "System.SecTrg");
    // A drop only names the cell; the vertical wire placed there stays.
    EXPECT_EQ(kind(3, 1), CellVertical);
    EXPECT_TRUE(window->project().needToSave);

    // The delay fields take a dragged name whole, whatever was typed.
    place(CellCoil, 7, 0);
    // Appends to the default "0". The drop below replaces the whole text anyway.
    QTest::keyClicks(panel->coilOffDelay(), "12");
    bool highlighted = false;
    EXPECT_TRUE(dragAndDrop(panel->coilOffDelay(), panel->coilOffDelay()->rect().center(),
                            makeDatabaseMime('I', "System.Logon"), nullptr,
                            [&] { highlighted = panel->coilOffDelay()->dropHighlighted(); }));
    EXPECT_TRUE(highlighted);
    EXPECT_FALSE(panel->coilOffDelay()->dropHighlighted());
    EXPECT_EQ(panel->coilOffDelay()->text(), "System.Logon");
    auto* plainOnDelay = new QMimeData;
    plainOnDelay->setText("Loose.Text");
    EXPECT_FALSE(dragAndDrop(panel->coilOnDelay(), panel->coilOnDelay()->rect().center(), plainOnDelay));
    EXPECT_EQ(panel->coilOnDelay()->text(), "0");
    // Closing commits the field texts to rung 0; the coil tag stays "Keep.Coil".
    QTest::mouseClick(panel->coilCloseButton(), Qt::LeftButton);
    EXPECT_EQ(rung(0).offDelay, "System.Logon");
    EXPECT_EQ(rung(0).onDelay, "0");
    EXPECT_EQ(rung(0).texts[7], "Keep.Coil");
}

TEST_F(LadderWindow, CoilPanelRefusesABarKeepsTheGridWaitingAndStoresTheTag) {
    start();
    enterLadderTab();
    place(CellCoil, 7, 1);
    ASSERT_TRUE(panel->coilPanel()->isVisible());
    // Opening the coil panel moves focus to the tag field, so typing starts there.
    EXPECT_EQ(window->focusWidget(), panel->coilTag());
    EXPECT_EQ(panel->coilOnDelay()->text(), "0");

    // The message is expected exactly once, and no tag is stored.
    typeCoil("A|B");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], "error: The coil tag cannot contain the character \"|\".");
    EXPECT_TRUE(panel->coilPanel()->isVisible());
    EXPECT_EQ(text(7, 1), "");

    // While the tag is entered, a click elsewhere cannot move it to another rung.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(panel->insertRowButton()->isEnabled());
    click(7, 4);
    EXPECT_EQ(panel->editor().currentRow(), 1);

    typeCoil("Alarm");
    EXPECT_FALSE(panel->coilPanel()->isVisible());
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(text(7, 1), "Alarm.Coil");
    EXPECT_TRUE(statusListed("Alarm.Coil"));

    place(CellCoil, 7, 1);
    // Reopening on the same cell shows the stored tag with its suffix.
    EXPECT_EQ(panel->coilTag()->text(), "Alarm.Coil");
    typeCoil("B.Out");
    EXPECT_EQ(text(7, 1), "B.Out");
}

TEST_F(LadderWindow, CellsAreDrawnWithTheirPicturesContactsLowerUnderTheirTag) {
    start();
    enterLadderTab();
    place(CellHorizontal, 0, 0);
    place(CellOpen, 1, 0);
    ASSERT_TRUE(dropOnCell(1, 0, "System.BootTrg"));
    place(CellOpen, 2, 0);
    place(CellVertical, 0, 1);
    const QImage shot = grid->viewport()->grab().toImage();
    // Counts pixels darker than grey level 100 in an area of the grabbed viewport.
    const auto dark = [&shot](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) ++count;
        return count;
    };
    const auto cell = [this](int column, int row) { return grid->visualRect(model->index(row, column)); };
    // Wires of every kind meet on the same row: contacts are drawn 11 pixels lower.
    for (int column : {0, 1}) {
        const QRect r = cell(column, 0);
        // Pixels 23 to 25 below the cell top carry the wire for both the horizontal cell and the
        // open contact, while 17 to 19 stay light. This shows the contact picture is shifted so
        // its wire lines up.
        EXPECT_GT(dark(QRect(r.left() + 2, r.top() + 23, 8, 3)), 0) << column;
        EXPECT_EQ(dark(QRect(r.left() + 2, r.top() + 17, 8, 3)), 0) << column;
    }
    // The tag is written above the contact; an unnamed contact has nothing there.
    EXPECT_GT(dark(QRect(cell(1, 0).topLeft(), QSize(62, 12))), 0);
    EXPECT_EQ(dark(QRect(cell(2, 0).topLeft(), QSize(62, 12))), 0);
    // A cell never set is drawn blank; the vertical wire runs through its whole cell.
    EXPECT_EQ(dark(cell(3, 3)), 0);
    // Columns 28 to 33, just below the top, show the vertical wire reaching the top edge of its
    // cell.
    EXPECT_GT(dark(QRect(cell(0, 1).left() + 28, cell(0, 1).top() + 2, 6, 2)), 0);
    // Both are converted to RGB32, so only pixels are compared, not the storage format.
    EXPECT_EQ(panel->pictures().picture(CellOpen).toImage().convertToFormat(QImage::Format_RGB32),
              QImage(QString::fromStdString(dir.file("Z7System/COpen.BMP"))).convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(panel->pictures().missing().isEmpty());
}

class LadderWindowWithoutPictures : public LadderWindow {
protected:
    void SetUp() override {
        withoutPictures = {"CCoil.BMP", "COpen.BMP"};
        LadderWindow::SetUp();
        dir.write("Z7System/COpen.BMP", "BM not a picture");
    }
};

TEST_F(LadderWindowWithoutPictures, MissingPicturesAreDrawnAsLinesAndNamedOnce) {
    start();
    // Building the window must not read the pictures yet; the message comes with the first entry
    // into the editor.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    enterLadderTab();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const std::string system = dir.file("Z7System/");
    // One message names both files, with COpen.BMP first, and says the cells fall back to lines.
    EXPECT_EQ(dialogs.shown[0], "error: Cannot read the ladder cell pictures " + system + "COpen.BMP, " + system +
                                    "CCoil.BMP; the cells are drawn as plain lines.");
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    enterLadderTab();
    // Closing and reopening the editor does not repeat the message.
    EXPECT_EQ(dialogs.shown.size(), 1u);

    // A missing picture is replaced by the line drawing for that kind.
    EXPECT_EQ(panel->pictures().picture(CellCoil).toImage(), LadderPictures::lineDrawing(CellCoil).toImage());
    place(CellHorizontal, 6, 0);
    place(CellCoil, 7, 0);
    typeCoil("Y");
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect coil = grid->visualRect(model->index(0, 7));
    int dark = 0;
    // The left 10 pixels at 23 to 25 below the top are where a neighbour's wire arrives, as in the
    // picture test.
    for (int x = coil.left(); x < coil.left() + 10; ++x)
        for (int y = coil.top() + 23; y <= coil.top() + 25; ++y)
            if (qGray(shot.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 0) << "the coil's wire meets its neighbour";
}

}  // namespace

TEST_F(LadderWindow, SelectedCellsAndRungsChangeAsOneUndoStepEach) {
    start();
    drawBranchExample();
    Session& session = window->session();
    // The undo-history size before the selection, so the test can show that a drag-select adds no
    // step.
    const std::size_t steps = session.history().size();

    // A drag from a cell not yet selected selects a range and places nothing.
    dragSelect(0, 0, 2, 1);
    // The range reads rows 0 to 1 and columns 0 to 2, the cells the drag spans.
    EXPECT_EQ(panel->selection(), (LadderRange {0, 1, 0, 2}));
    expectBranchExampleShown();
    EXPECT_EQ(session.history().size(), steps);

    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Z7 ladder cells|1|3|2|\n"));
    clickRungNumber(4);
    // A rung-number click selects the whole rung, columns 0 to 7.
    EXPECT_EQ(panel->selection(), (LadderRange {4, 4, 0, 7}));
    key(Qt::Key_V, Qt::ControlModifier);
    // A 2-by-3 block gives 6 cells, pasted at the selected rung's first column, and the pasted
    // block becomes the selection.
    EXPECT_EQ(session.history().undoText(), "Paste 6 cells");
    EXPECT_EQ(panel->selection(), (LadderRange {4, 5, 0, 2}));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(kind(c, 4 + r), kind(c, r)) << c << ", " << r;
            EXPECT_EQ(text(c, 4 + r), text(c, r)) << c << ", " << r;
        }
    ASSERT_TRUE(session.undo());
    // Undo returns the pasted cells to never-set, not to 0.
    EXPECT_EQ(kind(0, 4), CellNeverSet);
    EXPECT_EQ(text(0, 4), "");

    // The whole first rung deleted, then back with its coil and delays.
    clickRungNumber(0);
    key(Qt::Key_Delete);
    // A whole rung is 8 cells. Deleting its coil also removes Y.Coil from the Status list, and
    // undo lists it again.
    EXPECT_EQ(session.history().undoText(), "Delete 8 cells");
    EXPECT_EQ(kind(7, 0), CellNeverSet);
    EXPECT_FALSE(statusListed("Y.Coil"));
    ASSERT_TRUE(session.undo());
    expectBranchExampleShown();
    EXPECT_TRUE(statusListed("Y.Coil"));

    // Shift+click on the next rung number: both rungs cut, then put back below an inserted rung.
    clickRungNumber(0);
    clickRungNumber(1, Qt::ShiftModifier);
    EXPECT_EQ(panel->selection(), (LadderRange {0, 1, 0, 7}));
    key(Qt::Key_X, Qt::ControlModifier);
    // Two rungs of 8 cells give 16.
    EXPECT_EQ(session.history().undoText(), "Cut 16 cells");
    EXPECT_EQ(kind(0, 0), CellNeverSet);
    EXPECT_EQ(kind(1, 1), CellNeverSet);
    clickRungNumber(0);
    // Inserts an empty rung at row 0, so the cut rows would move down. The paste on row 1 then
    // fills rows 1 and 2.
    key(Qt::Key_Insert);
    EXPECT_EQ(session.history().undoText(), "Insert rung 1");
    clickRungNumber(1);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(session.history().undoText(), "Paste 16 cells");
    clickRungNumber(0);
    // Deleting rung 1 moves the pasted rungs back to rows 0 and 1, where the branch example is
    // expected.
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(session.history().undoText(), "Delete rung 1");
    expectBranchExampleShown();

    // Text that is not ladder cells: a message, nothing changed, no step.
    QGuiApplication::clipboard()->setText("PUMP1RUN.In");
    const std::size_t before = session.history().size();
    clickRungNumber(3);
    key(Qt::Key_V, Qt::ControlModifier);
    // The history size is unchanged, so a refused paste adds no undo step.
    EXPECT_EQ(dialogs.shown.back(), "error: The clipboard holds no ladder cells.");
    EXPECT_EQ(session.history().size(), before);
    expectBranchExampleShown();

    // The context menu holds the same commands.
    std::unique_ptr<QMenu> menu(panel->editMenu());
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) captions << action->text();
    EXPECT_EQ(captions, (QStringList {"Cut", "Copy", "Paste", "Delete", "Insert Rung", "Delete Rung"}));
}

TEST_F(LadderWindow, RungsCopiedInOneWindowArePastedInAnotherAsTheyWere) {
    start();
    drawBranchExample();
    clickRungNumber(0);
    clickRungNumber(1, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // Destroys the first window. The clipboard belongs to the application and keeps the copied
    // cells.
    window.reset();

    // Same temporary directory and dialogs; panel, grid and model are re-read from the new window.
    start();  // another window, with a new project
    enterLadderTab();
    EXPECT_EQ(kind(0, 0), CellNeverSet);
    clickRungNumber(0);
    key(Qt::Key_V, Qt::ControlModifier);
    expectBranchExampleShown();
    // The paste carries the rung's delays and the coil tag along with the cells, so the new
    // project lists Y.Coil too.
    EXPECT_EQ(rung(0).onDelay, "0");
    EXPECT_TRUE(statusListed("Y.Coil"));
}
