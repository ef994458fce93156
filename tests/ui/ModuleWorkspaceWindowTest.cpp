/*
 * Drives the application window against a three-definition library and one BASIC source written to
 * a temporary folder, checking the module workspace panel from end to end. Tests place new
 * instances from library tabs, have names and values refused, use Details, Clone and Delete on
 * project instances, place and edit a BASIC file, and save and reopen a project. A fresh project
 * holds one instance named System, so instance numbers start at 2 for placed modules, and bindings
 * are numbered from 1 to match input rows from 0. Helpers click list items, value cells and
 * captioned buttons, and dropOnInput sends real drag events to the inputs grid. Messages are
 * checked as strings in dialogs.shown, and confirmations are answered from confirmAnswers.
 */
#include "app/Text.h"
#include "uikit/DatabaseDrop.h"
#include "shell/TZ7set1.h"
#include "basic/BasicProjectModules.h"
#include "library/ModuleWorkspace.h"
#include "basic/ui/BasicModulesTab.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"
#include "uikit/WrappingTabBar.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using z7::DatabaseKind;

namespace {

// One definition per line, split by "|": a number, the library category (Scaler is in category 2),
// the name, the description, then one CODE.Prompt.Suffix field per input, constant and output,
// ending in a backslash and CRLF.
const char* const WorkspaceLibrary =
    "12|2|Scaler|Scales an input|FISS.Input.In|FCSS.Gain.G|FOSS.Output.Out|DOSS.Alarm.Alm|\\\r\n"
    "5|1|Analog input|Reads|ICSS.Channel.C|ICSS.Card.K|ICSS.Cage.G|FOSS.Value.Val|\\\r\n"
    "57|1|System|Controller values|ICSS.A.A|ICSS.B.B|ICSS.C.C|ICSS.D.D|ICSS.E.E|ICSS.F.F|ICSS.G.G|ICSS.H.H|"
    "ICSS.I.I|ICSS.J.J|DOSS.Boot.BootTrg|DOSS.Second.SecTrg|IOSS.Logon.Logon|\\\r\n";

// A BASIC source whose #INPUTS lines give three input rows and whose #OUTPUTS lines give the
// output prompts and suffixes, such as Count with N%.
const char* const PumpSource = "#MODULE\r\nPumps a tank\r\n#INPUTS\r\nLevel:LEVEL\r\nSpare:SPARE\r\nTank:TANK\r\n"
                               "#OUTPUTS\r\nX out:X\r\nCount:N%\r\n#CODE\r\n10 END\r\n";

std::vector<std::string> itemsOf(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// Returns an empty string for an empty cell, so comparisons never dereference a null item.
std::string cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

// Whether a panel is drawn over every other visible panel of its window.
bool inFront(const QWidget* panel, const TZ7set1& window) {
    // Qt paints siblings in child-list order with later ones on top; a panel of another parent
    // gets index -1 and is never counted.
    const QObjectList& order = panel->parentWidget()->children();
    const auto at = order.indexOf(panel);
    for (const QGroupBox* other : window.panels())
        if (other != panel && other->isVisible() && order.indexOf(other) > at) return false;
    return true;
}

void clickItem(QListWidget* list, int row) {
    // Scrolling first gives the row a visible rectangle for the click.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void clickCell(QTableWidget* grid, int row) {
    // Column 1 holds the value or database name, so this click opens the value editor for that
    // row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
}

class WorkspaceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::create_directories(dir.file("Z7Basic"));
        dir.write("Z7System/Z7MODDEF.TXT", WorkspaceLibrary);
        dir.write("Z7Basic/PUMP.BAS", PumpSource);
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
        // The window is made active so that the hasFocus checks on the name field can pass.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    }

    TZ7set1& w() { return *window; }
    ModuleWorkspacePanel* panel() { return w().workspacePanel(); }

    // A click on a module of a library tab.
    void clickLibrary(int category, const QString& name) {
        LibraryTabs* tabs = w().libraryTabs();
        // Tabs are indexed from 0 and categories from 1; open() is needed because placing a module
        // collapses the tabs.
        tabs->setCurrentIndex(category - 1);
        tabs->open();
        QListWidget* list = tabs->categoryList(category);
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        clickItem(list, list->row(found.front()));
    }
    // Selects a line of a project module list and clicks one of the panel's buttons.
    void projectCommand(int category, const std::string& line, const QString& button) {
        ProjectModulesPanel* modules = w().projectModules();
        modules->tabs()->setCurrentIndex(category - 1);
        QListWidget* list = modules->list(category);
        const auto found = list->findItems(QString::fromStdString(line), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << line;
        // The row is made current rather than clicked, since the panel's buttons act on the
        // current item.
        list->setCurrentItem(found.front());
        clickButton(modules, button);
    }
    static void clickButton(QWidget* parent, const QString& caption) {
        // Clicks only the first button with that caption; a missing caption fails the test and
        // returns from the helper.
        for (QPushButton* button : parent->findChildren<QPushButton*>())
            if (button->text() == caption) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        FAIL() << "no button " << caption.toStdString();
    }
    void typeName(const QString& text) {
        QLineEdit* name = panel()->nameField();
        name->setFocus();
        // Clearing and retyping by key events makes the per-key handling, such as output renaming
        // and refusals, run as it does for a user.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, text);
    }
    // A database entry dragged over an input row and dropped there, as real drag and drop events.
    void dropOnInput(int row, char kind, const QString& name, int* highlighted = nullptr) {
        WorkspaceGrid* grid = panel()->inputsGrid();
        const QPoint at = grid->visualItemRect(grid->item(row, 1)).center();
        // The events only borrow the MIME data, so it must outlive all three sends; the unique_ptr
        // frees it at the end.
        const std::unique_ptr<QMimeData> mime(z7ui::makeDatabaseMime(kind, name));
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        // dropRow is read between the move and the drop because the drop clears the highlight
        // again.
        if (highlighted) *highlighted = grid->dropRow();
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &drop);
    }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(WorkspaceWindow, LibraryClickPlacesANewInstanceBoundByADrop) {
    clickLibrary(2, "Scaler");
    ASSERT_TRUE(panel()->isVisible());
    // Placing a module raises the workspace over every other visible panel and collapses the
    // library tabs.
    EXPECT_TRUE(inFront(panel(), w()));
    EXPECT_EQ(w().libraryTabs()->height(), LibraryTabs::CollapsedHeight);
    EXPECT_EQ(panel()->title().toStdString(), "Module Type: Scaler");
    EXPECT_TRUE(panel()->nameField()->hasFocus());
    EXPECT_FALSE(panel()->valueEditor()->isVisible());
    WorkspaceGrid* inputs = panel()->inputsGrid();
    WorkspaceGrid* outputs = panel()->outputsGrid();
    // The two rows are the input and the constant of the Scaler definition.
    ASSERT_EQ(inputs->rowCount(), 2);
    EXPECT_EQ(inputs->horizontalHeaderItem(0)->text().toStdString(), "Item:");
    EXPECT_EQ(inputs->horizontalHeaderItem(1)->text().toStdString(), "Val Assigned:");
    EXPECT_EQ(outputs->horizontalHeaderItem(1)->text().toStdString(), "Name in Database:");
    EXPECT_EQ(cell(inputs, 1, 0), "Gain");
    // Two rows of 16 pixels plus an 18-pixel header give 50, so the grid is sized to its rows.
    EXPECT_EQ(inputs->height(), 2 * 16 + 18);
    EXPECT_EQ(panel()->textBox()->toPlainText().toStdString(), "Scales an input");

    // Output names follow every key.
    QTest::keyClicks(panel()->nameField(), "PU");
    EXPECT_EQ(cell(outputs, 0, 1), "PU.Out");
    QTest::keyClicks(panel()->nameField(), "MP");
    EXPECT_EQ(cell(outputs, 0, 1), "PUMP.Out");
    EXPECT_EQ(cell(outputs, 1, 1), "PUMP.Alm");

    int highlighted = -1;
    dropOnInput(0, 'D', "System.SecTrg", &highlighted);
    // The target row is highlighted during the move and unhighlighted once dropped.
    EXPECT_EQ(highlighted, 0);
    EXPECT_EQ(inputs->dropRow(), -1);
    EXPECT_EQ(cell(inputs, 0, 1), "System.SecTrg");
    EXPECT_TRUE(w().actions().save->isEnabled());

    clickCell(inputs, 1);
    ASSERT_TRUE(panel()->valueEditor()->isVisible());
    // The value editor mirrors each key into the cell; Return closes the editor.
    QTest::keyClicks(panel()->valueEditor(), "2.5");
    EXPECT_EQ(cell(inputs, 1, 1), "2.5");
    QTest::keyClick(panel()->valueEditor(), Qt::Key_Return);
    EXPECT_FALSE(panel()->valueEditor()->isVisible());

    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    // The System instance is number 1, so the new module is instance 2.
    ASSERT_EQ(w().project().instanceCount(), 2);
    const z7::Jobrecord& saved = w().project().instance(2);
    EXPECT_EQ(saved.name, "PUMP");
    // Input row 0 is binding 1 and row 1 is binding 2.
    EXPECT_EQ(saved.bindings[1], "System.SecTrg");
    EXPECT_EQ(saved.bindings[2], "2.5");
    // Project lists show instances as name, three periods and type.
    EXPECT_EQ(itemsOf(w().projectModules()->list(2)), std::vector<std::string> {"PUMP...Scaler"});
    // Only the Out output appears in the Float list; the Alm output goes elsewhere.
    EXPECT_EQ(itemsOf(w().databaseTabs()->nameList(DatabaseKind::Float)), std::vector<std::string> {"PUMP.Out"});
    EXPECT_TRUE(w().project().projectPresent);
}

TEST_F(WorkspaceWindow, RefusedNamesAndSeparatorsKeepWhatWasEntered) {
    clickLibrary(2, "Scaler");
    // An empty name is refused at save; the panel stays open and the name field gets the focus
    // back.
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: You must enter module name before saving.");
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->nameField()->hasFocus());

    // The "|" is refused as it is typed and dropped, leaving "AB", and the outputs follow the kept
    // text.
    QTest::keyClicks(panel()->nameField(), "A|B");
    EXPECT_EQ(dialogs.shown.back(), "error: The module name cannot contain the character \"|\".");
    EXPECT_EQ(panel()->nameField()->text().toStdString(), "AB");
    EXPECT_EQ(cell(panel()->outputsGrid(), 0, 1), "AB.Out");

    clickCell(panel()->inputsGrid(), 0);
    // The value editor drops "|" as well, and the cell shows only what was kept.
    QTest::keyClicks(panel()->valueEditor(), "1|");
    EXPECT_EQ(panel()->valueEditor()->text().toStdString(), "1");
    EXPECT_EQ(cell(panel()->inputsGrid(), 0, 1), "1");

    // A period is refused only at save, unlike "|", which is refused at each key.
    typeName("A.B");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: Module name cannot contain period character");
    // System is taken by the project's starting instance.
    typeName("System");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: Module name already in use");
    EXPECT_EQ(w().project().instanceCount(), 1);
    EXPECT_EQ(cell(panel()->inputsGrid(), 0, 1), "1");

    // Cancel after these edits asks; No keeps the panel, Yes leaves the project as it was.
    dialogs.confirmAnswers = {false, true};
    QTest::mouseClick(panel()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "confirm: One or more entries has changed, OK to abandon?");
    EXPECT_TRUE(panel()->isVisible());
    QTest::mouseClick(panel()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(w().project().instanceCount(), 1);
}

TEST_F(WorkspaceWindow, DetailsRenamesCloneCopiesAndNotesToggle) {
    clickLibrary(2, "Scaler");
    QTest::keyClicks(panel()->nameField(), "PUMP");
    dropOnInput(0, 'F', "TANK.Level");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);

    projectCommand(2, "PUMP...Scaler", "Details");
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->nameField()->text().toStdString(), "PUMP");
    EXPECT_EQ(cell(panel()->inputsGrid(), 0, 1), "TANK.Level");
    // The notes are typed on white; the description is shown on grey.
    EXPECT_TRUE(panel()->textBox()->isReadOnly());
    EXPECT_EQ(panel()->textBox()->palette().color(QPalette::Base), QColor(192, 192, 192));
    QTest::mouseClick(panel()->toggleButton(), Qt::LeftButton);
    EXPECT_FALSE(panel()->textBox()->isReadOnly());
    EXPECT_EQ(panel()->textBox()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(panel()->textBox()->toPlainText().isEmpty());
    QTest::keyClicks(panel()->textBox(), "north");
    // The notes are stored with CRLF line ends, as the saved value below shows.
    QTest::keyClick(panel()->textBox(), Qt::Key_Return);
    QTest::keyClicks(panel()->textBox(), "well");
    typeName("WELL");
    EXPECT_EQ(cell(panel()->outputsGrid(), 1, 1), "WELL.Alm");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(panel()->isVisible());
    // Saving from Details replaces the same instance, so the count stays 2 and the old output name
    // leaves the Float list.
    ASSERT_EQ(w().project().instanceCount(), 2);
    EXPECT_EQ(w().project().instance(2).name, "WELL");
    EXPECT_EQ(w().project().instance(2).notes, "north\r\nwell");
    EXPECT_EQ(itemsOf(w().databaseTabs()->nameList(DatabaseKind::Float)), std::vector<std::string> {"WELL.Out"});

    projectCommand(2, "WELL...Scaler", "Clone");
    ASSERT_TRUE(panel()->isVisible());
    // A clone keeps the original name, so its first save is refused until it is renamed.
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: Module name already in use");
    typeName("WELL2");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    ASSERT_EQ(w().project().instanceCount(), 3);
    // The clone copies the bindings and the notes.
    EXPECT_EQ(w().project().instance(3).bindings[1], "TANK.Level");
    EXPECT_EQ(w().project().instance(3).notes, "north\r\nwell");
    EXPECT_EQ(itemsOf(w().projectModules()->list(2)), (std::vector<std::string> {"WELL...Scaler", "WELL2...Scaler"}));

    // A new project closes the workspace, whose instance is gone with the old project.
    projectCommand(2, "WELL...Scaler", "Details");
    ASSERT_TRUE(panel()->isVisible());
    dialogs.confirmAnswers = {true};
    // The queued Yes answers the new-project confirmation; the open workspace is closed because
    // its instance belongs to the old project.
    w().newClicked();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(w().session().workspace().isOpen());

    // Details and Clone without a selection say so and open nothing.
    w().projectModules()->list(2)->clearSelection();
    clickButton(w().projectModules(), "Details");
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry");
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(WorkspaceWindow, DeleteAsksThenRemovesTheSelectedInstance) {
    clickButton(w().projectModules(), "Delete");
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry");
    EXPECT_EQ(w().project().instanceCount(), 1);

    dialogs.confirmAnswers = {false};
    projectCommand(1, "System...System", "Delete");
    EXPECT_EQ(dialogs.shown.back(), "confirm: Confirm OK to delete?");
    EXPECT_EQ(w().project().instanceCount(), 1);

    // With no queued answer, this confirmation deletes the System instance, and its names leave
    // the database lists.
    projectCommand(1, "System...System", "Delete");
    EXPECT_EQ(w().project().instanceCount(), 0);
    EXPECT_EQ(w().projectModules()->list(1)->count(), 0);
    EXPECT_EQ(w().databaseTabs()->nameList(DatabaseKind::Status)->count(), 0);
    EXPECT_TRUE(w().actions().save->isEnabled());

    // A line that names no instance: nothing is deleted, but the lists are rebuilt and the project marked.
    w().projectModules()->list(1)->addItem("GHOST...System");
    w().project().needToSave = false;
    projectCommand(1, "GHOST...System", "Delete");
    EXPECT_EQ(w().projectModules()->list(1)->count(), 0);
    EXPECT_TRUE(w().project().needToSave);
}

TEST_F(WorkspaceWindow, EngineerModeDoesNotPlaceInstances) {
    // Engineer mode sends library clicks to the definition panel; switching to Debug mode restores
    // placement.
    w().modeButton(z7::Mode::Engineer)->click();
    clickLibrary(2, "Scaler");
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(w().session().workspace().isOpen());
    EXPECT_TRUE(w().panel("Define Module for Library")->isVisible());
    w().modeButton(z7::Mode::Debug)->click();
    clickLibrary(2, "Scaler");
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(WorkspaceWindow, BasicFileOpensForTheProjectAndIsEdited) {
    BasicModulesTab* basic = w().basicModulesTab();
    LibraryTabs* tabs = w().libraryTabs();
    tabs->open();
    // The caption is clicked with the mouse because that click reads the folder again.
    QTest::mouseClick(tabs->captions(), Qt::LeftButton, {}, tabs->captions()->captionRect(tabs->indexOf(tabs->basicPage())).center());
    ASSERT_EQ(tabs->currentWidget(), tabs->basicPage());
    EXPECT_EQ(itemsOf(basic->fileList()), std::vector<std::string> {"PUMP.BAS"});
    EXPECT_EQ(basic->openEditorButton()->text().toStdString(), "  Open Editor ");

    QTest::mouseClick(basic->openForProjectButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select a BASIC file");
    EXPECT_FALSE(panel()->isVisible());

    // Every click on the tab reads the folder again and forgets the selection.
    clickItem(basic->fileList(), 0);
    // The new file appears only after the next caption click, which also clears the selection, so
    // opening is refused again.
    dir.write("Z7Basic/ALPHA.BAS", "");
    QTest::mouseClick(tabs->captions(), Qt::LeftButton, {}, tabs->captions()->captionRect(tabs->indexOf(tabs->basicPage())).center());
    EXPECT_EQ(itemsOf(basic->fileList()), (std::vector<std::string> {"ALPHA.BAS", "PUMP.BAS"}));
    QTest::mouseClick(basic->openForProjectButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select a BASIC file");
    // Removing the file and clicking again leaves PUMP.BAS as row 0 for the clicks below.
    std::filesystem::remove(dir.file("Z7Basic/ALPHA.BAS"));
    QTest::mouseClick(tabs->captions(), Qt::LeftButton, {}, tabs->captions()->captionRect(tabs->indexOf(tabs->basicPage())).center());

    // The spy records the signal and its full file path; the editor itself is not opened here.
    QSignalSpy editor(basic, &BasicModulesTab::openEditorClicked);
    clickItem(basic->fileList(), 0);
    QTest::mouseClick(basic->openEditorButton(), Qt::LeftButton);
    ASSERT_EQ(editor.count(), 1);
    EXPECT_EQ(editor.front().front().toString().toStdString(), dir.file("Z7Basic/PUMP.BAS"));

    QTest::mouseClick(basic->openForProjectButton(), Qt::LeftButton);
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->title().toStdString(), "BASIC File: PUMP.BAS");
    // The three rows come from the three #INPUTS lines of the BASIC source.
    EXPECT_EQ(panel()->inputsGrid()->rowCount(), 3);
    EXPECT_EQ(cell(panel()->outputsGrid(), 1, 0), "Count");
    QTest::keyClicks(panel()->nameField(), "PUMP1");
    // Output names use the suffix from the source, so Count becomes PUMP1.N%.
    EXPECT_EQ(cell(panel()->outputsGrid(), 1, 1), "PUMP1.N%");
    clickCell(panel()->inputsGrid(), 0);
    // Row 0 gets 5, row 1 is left empty and row 2 is bound by the drop.
    QTest::keyClicks(panel()->valueEditor(), "5");
    dropOnInput(2, 'F', "TANK.LEVEL");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(panel()->isVisible());
    // The line holds the instance name and file, one field per input (empty for row 1), the output
    // names each with a one-letter prefix, then two more fields.
    EXPECT_EQ(w().project().basicModules,
              std::vector<std::string> {"PUMP1|PUMP.BAS|I5||ITANK.LEVEL|fPUMP1.X|iPUMP1.N%|$0|$0"});
    EXPECT_EQ(itemsOf(basic->projectList()), std::vector<std::string> {"PUMP1...PUMP.BAS"});
    EXPECT_EQ(itemsOf(w().databaseTabs()->nameList(DatabaseKind::Integer)),
              (std::vector<std::string> {"PUMP1.N%", "System.Logon"}));

    // Edit Module reads the header again and the values from the line.
    tabs->open();
    QTest::mouseClick(basic->editModuleButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select a module");
    clickItem(basic->projectList(), 0);
    QTest::mouseClick(basic->editModuleButton(), Qt::LeftButton);
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->nameField()->text().toStdString(), "PUMP1");
    EXPECT_EQ(cell(panel()->inputsGrid(), 2, 1), "TANK.LEVEL");
    // Only the second input field changes, from empty to I9.
    clickCell(panel()->inputsGrid(), 1);
    QTest::keyClicks(panel()->valueEditor(), "9");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(w().project().basicModules,
              std::vector<std::string> {"PUMP1|PUMP.BAS|I5|I9|ITANK.LEVEL|fPUMP1.X|iPUMP1.N%|$0|$0"});

    // A later module may not take the BASIC instance's name.
    clickLibrary(2, "Scaler");
    QTest::keyClicks(panel()->nameField(), "PUMP1");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: Module name already in use");
    // The Yes is needed because the typed name counts as a change that Cancel asks about.
    dialogs.confirmAnswers = {true};
    QTest::mouseClick(panel()->cancelButton(), Qt::LeftButton);

    tabs->setCurrentWidget(tabs->basicPage());
    tabs->open();
    clickItem(basic->projectList(), 0);
    // Deleting removes both the line and its output name from the Integer list.
    QTest::mouseClick(basic->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(w().project().basicModules.empty());
    EXPECT_EQ(basic->projectList()->count(), 0);
    EXPECT_EQ(itemsOf(w().databaseTabs()->nameList(DatabaseKind::Integer)), std::vector<std::string> {"System.Logon"});
}

TEST_F(WorkspaceWindow, APlacedProjectComesBackFromItsFile) {
    clickLibrary(1, "Analog input");
    QTest::keyClicks(panel()->nameField(), "AI1");
    // The three inputs get the values 1, 2 and 3.
    for (int r = 0; r < 3; ++r) {
        clickCell(panel()->inputsGrid(), r);
        QTest::keyClicks(panel()->valueEditor(), QString::number(r + 1));
    }
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    clickLibrary(2, "Scaler");
    QTest::keyClicks(panel()->nameField(), "SC1");
    dropOnInput(0, 'F', "AI1.Val");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    // refreshFiles fills the BASIC file list without clicking the tab caption.
    w().basicModulesTab()->refreshFiles();
    clickItem(w().basicModulesTab()->fileList(), 0);
    QTest::mouseClick(w().basicModulesTab()->openForProjectButton(), Qt::LeftButton);
    QTest::keyClicks(panel()->nameField(), "PUMP1");
    QTest::mouseClick(panel()->saveButton(), Qt::LeftButton);
    // System, AI1 and SC1 are the three instances; the BASIC module is kept in basicModules, not
    // among them.
    ASSERT_EQ(w().project().instanceCount(), 3);
    const std::vector<z7::Jobrecord> placed = w().project().instances();
    const std::vector<std::string> basicLines = w().project().basicModules;

    // The queued file answer supplies the path that the save dialog returns, and its folder is
    // created before saving.
    dialogs.fileAnswers = {dir.file("Z7Projct/PLACED.zxn")};
    std::filesystem::create_directories(dir.file("Z7Projct"));
    ASSERT_TRUE(w().commands().saveProjectAs());
    w().newClicked();
    ASSERT_EQ(w().project().instanceCount(), 1);
    ASSERT_TRUE(w().commands().openPath(dir.file("Z7Projct/PLACED.zxn")));
    ASSERT_EQ(w().project().instanceCount(), 3);
    // Instances are numbered from 1 while the copy is indexed from 0, so instance n is compared
    // with placed[n - 1].
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(w().project().instance(n) == placed[static_cast<std::size_t>(n - 1)]) << n;
    EXPECT_EQ(w().project().basicModules, basicLines);
    EXPECT_EQ(itemsOf(w().projectModules()->list(1)), (std::vector<std::string> {"AI1...Analog input", "System...System"}));
    EXPECT_EQ(itemsOf(w().basicModulesTab()->projectList()), std::vector<std::string> {"PUMP1...PUMP.BAS"});
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
}

}  // namespace
