// A whole day's work through the window, the way an engineer does it: a new project, its cards and
// I/O points, library, BASIC and ladder logic, a display, a TX array, a table and a speech report;
// saved, the program closed and started again, the project opened from the recent list, compiled,
// sent to the simulated controller, watched and poked, the clock set and the documentation written.
// Every step is checked on what the window shows and on the files written. With Z7_SHOTS naming a
// folder, each window is saved there as a picture at its main moment (scripts/screenshots.sh).
// Before every Qt header, which defines "slots" as a macro.
#include "editors/DisplayEditor.h"

#include "JobWait.h"
#include "LinkWindow.h"
#include "PointerEvents.h"
#include "TableSpeechTestSupport.h"

#include "app/Files.h"
#include "app/Text.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/CheckedSpinBox.h"
#include "uikit/DropField.h"
#include "uikit/DropTableView.h"
#include "uikit/LoadProgressPanel.h"
#include "basic/ui/TBasEditForm.h"
#include "basic/ui/BasicTextEdit.h"
#include "cards/ui/CardCagePanel.h"
#include "compiler/CompileContext.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "compiler/ui/SpeechReportPanel.h"
#include "compiler/ui/TableEditorPanel.h"
#include "compiler/ui/TableListPage.h"
#include "doc/ui/DocumentationPanel.h"
#include "editors/ui/DisplayPanels.h"
#include "editors/ui/TelemetryPanels.h"
#include "ladder/LadderCell.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "ladder/ui/LadderGrid.h"
#include "link/OnlineQuestions.h"
#include "basic/ui/BasicModulesTab.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"
#include "uikit/WrappingTabBar.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"
#include "link/Loader.h"
#include "link/ui/TerminalPanel.h"
#include "link/ui/WatchPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <filesystem>

namespace {

using z7::DatabaseKind;
using z7::test::dragAndDrop;
using z7::test::saveShotIfAsked;

// The BASIC module of the day, as the engineer types it over the template.
const char* const WetPumpSource =
    "#MODULE\r"
    "Wet well pump: runs the pump while the level is above the start level.\r"
    "#INPUTS\r"
    "Well level:LEVEL\r"
    "Start level:START\r"
    "#OUTPUTS\r"
    "Run pump:RUN!\r"
    "#CODE\r"
    "IF LEVEL > START THEN\r"
    "  RUN! = 1\r"
    "ELSE\r"
    "  RUN! = 0\r"
    "ENDIF\r"
    "END";

// Collects the text of every row of the list, top to bottom, so a whole list can be compared with
// one vector.
std::vector<std::string> itemsOf(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// True when some row's text equals name exactly; a partial match does not count.
bool lists(const QListWidget* list, const std::string& name) {
    const auto items = itemsOf(list);
    return std::find(items.begin(), items.end(), name) != items.end();
}

std::string cell(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString().toStdString();
}

void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Scrolled first, because an item outside the viewport has no visible rect to click. The click
// goes to the centre of the item's rect in viewport coordinates.
void clickRow(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void clickListItem(QListWidget* list, const QString& text) {
    // Exactly one exact match is required. With none or several, the ASSERT ends this helper
    // without clicking and records the failure with the text.
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    clickRow(list, list->row(found.front()));
}

// A database entry dragged from its list and dropped at a point of target; whether it was taken.
bool dropEntry(QWidget* target, QPoint at, char kindLetter, const QString& name) {
    // The mime data lives until dragAndDrop has returned. Below, 'F', 'I' and 'D' are used with
    // float, integer and status names respectively.
    const std::unique_ptr<QMimeData> data(z7ui::makeDatabaseMime(kindLetter, name));
    return dragAndDrop(target, at, data.get());
}

bool dropOnGridRow(QTableView* grid, int row, int column, char kindLetter, const QString& name) {
    // Scrolled into view first so the cell's visual rect is on screen when its centre becomes the
    // drop point.
    grid->scrollTo(grid->model()->index(row, column));
    return dropEntry(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center(), kindLetter, name);
}

// has wants an exact line; hasPart below wants only a substring of some line.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool hasPart(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Fixture built on LinkWindow whose program directory is filled as the build lays it out. The
// window is restarted on that directory so the files read at start are present.
class WholeProject : public z7::test::LinkWindow {
protected:
    void SetUp() override {
        LinkWindow::SetUp();
        // The program directory as the build lays it out: every shipped system file, a BASIC folder.
        for (const auto& file : std::filesystem::directory_iterator(z7::test::SourceDir + "/system")) {
            // Each shipped system file is copied into Z7System unless a file of that name is
            // already there, so an existing file is kept.
            const std::string target = dir.file("Z7System/" + file.path().filename().string());
            if (!std::filesystem::exists(target)) std::filesystem::copy_file(file.path(), target);
        }
        // Z7Basic starts empty, which is why the BASIC file list is empty until the test saves its
        // module there. Z7Projct is where the project is saved.
        std::filesystem::create_directories(dir.file("Z7Basic"));
        std::filesystem::create_directories(dir.file("Z7Projct"));
        // Started again on them: the ladder pictures are read at start.
        ASSERT_TRUE(closeWindow());
        startWindow();
        // Called after every start, as the test does again after its own restart, because the
        // setting is made on the running window's preferences.
        usePrograms();
        activate(window.get());
    }
    // The BASIC sources of the day are the engineer's own, in the program directory's folder.
    void usePrograms() { w().preferences().basicDirectory = dir.file("Z7Basic/"); }

    // The window the user works in has the focus, so that focus moves act as they do for the user.
    static void activate(QWidget* shown) {
        shown->activateWindow();
        QApplication::setActiveWindow(shown);
        // Activation reaches the window through events, so up to 100 passes of the event loop run
        // before the window must report itself active.
        for (int i = 0; i < 100 && !shown->isActiveWindow(); ++i) QApplication::processEvents();
        ASSERT_TRUE(shown->isActiveWindow());
    }
    void shot(const char* name) { saveShotIfAsked(window.get(), name); }
    // A panel counts as in front when it is visible and no other visible panel of w().panels()
    // sits later in the shared parent's children list. A panel with another parent has index -1
    // there, so it is never counted as covering this one.
    bool inFront(const QWidget* shown) {
        const QObjectList& order = shown->parentWidget()->children();
        for (const QGroupBox* other : w().panels())
            if (other != shown && other->isVisible() && order.indexOf(other) > order.indexOf(shown)) return false;
        return shown->isVisible();
    }
    void openLibraryPage(QWidget* page) {
        // The page is made current before the tabs are opened, so they open on it without a click.
        LibraryTabs* tabs = w().libraryTabs();
        tabs->setCurrentWidget(page);
        tabs->open();
    }
    void clickLibraryTab(QWidget* page) {
        // The tabs are opened first so the caption bar is laid out; then the page's caption is
        // clicked through the mouse, unlike in openLibraryPage.
        LibraryTabs* tabs = w().libraryTabs();
        tabs->open();
        QTest::mouseClick(tabs->captions(), Qt::LeftButton, {}, tabs->captions()->captionRect(tabs->indexOf(page)).center());
    }
    // A click on the tab of one database of "Z7 DATABASES", where the names to drag are.
    void showDatabase(DatabaseKind kind) {
        DatabaseTabs* tabs = w().databaseTabs();
        // The name list may be a tab page itself or sit somewhere inside one, so both cases are
        // matched. The click goes to the centre of that tab's caption and must make the tab
        // current; if no tab holds the list, the test fails.
        QWidget* list = tabs->nameList(kind);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i) == list || tabs->widget(i)->isAncestorOf(list)) {
                auto* bar = static_cast<WrappingTabBar*>(tabs->tabBar());
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->captionRect(i).center());
                ASSERT_EQ(tabs->currentIndex(), i);
                return;
            }
        FAIL() << "no database tab";
    }
    // The compiler status messages, one string per row.
    std::vector<std::string> messages() { return itemsOf(w().compilerStatus()->messageList()); }
    std::vector<std::string> terminalLines() {
        std::vector<std::string> lines;
        // Empty lines are skipped, so indexes count only the lines that have text.
        for (const QString& l : w().terminalPanel()->memo()->toPlainText().split('\n', Qt::SkipEmptyParts))
            lines.push_back(l.toStdString());
        return lines;
    }
    std::vector<std::string> fileLines(const std::string& path) {
        std::vector<std::string> lines;
        std::string error;
        // A read failure is recorded with its error message, and whatever readTextLines left in
        // lines is returned.
        EXPECT_TRUE(z7::readTextLines(path, lines, error)) << error;
        return lines;
    }

    // The card cage: a card pressed in the palette and dropped on a slot.
    bool placeCard(const QString& description, int slot) {
        // Returns false when the description matches no palette row or more than one. The press on
        // the palette row comes before the drop on the slot frame, as a real drag starts in the
        // palette.
        CardCagePanel* cage = w().cardCagePanel();
        const auto found = cage->palette()->findItems(description, Qt::MatchExactly);
        if (found.size() != 1) return false;
        z7::test::pressAt(cage->palette()->viewport(), cage->palette()->visualItemRect(found.front()).center());
        const std::unique_ptr<QMimeData> data(z7ui::makeCardMime(description));
        return dragAndDrop(cage->slotFrame(slot), cage->slotFrame(slot)->rect().center(), data.get());
    }
    // A value typed into an input row of the Module Workspace.
    void typeInput(int row, const QString& value) {
        WorkspaceGrid* inputs = w().workspacePanel()->inputsGrid();
        // Column 1 holds the values. A click there must show the value editor, and Enter commits
        // what was typed.
        QTest::mouseClick(inputs->viewport(), Qt::LeftButton, {}, inputs->visualItemRect(inputs->item(row, 1)).center());
        ASSERT_TRUE(w().workspacePanel()->valueEditor()->isVisible());
        QTest::keyClicks(w().workspacePanel()->valueEditor(), value);
        QTest::keyClick(w().workspacePanel()->valueEditor(), Qt::Key_Return);
    }
    // The ladder: a kind pressed in the speed buttons, then a cell clicked.
    void placeCell(int kind, int column, int row) {
        // The speed button chooses the kind, and the next click on a cell places it; the cell is
        // scrolled into view so the click lands on it. The arguments are column then row, while
        // model indexes take row then column.
        LadderEditorPanel* ladder = w().ladderEditor();
        click(ladder->kindButton(kind));
        const QModelIndex index = ladder->model()->index(row, column);
        ladder->grid()->scrollTo(index);
        QTest::mouseClick(ladder->grid()->viewport(), Qt::LeftButton, {}, ladder->grid()->visualRect(index).center());
    }
    bool dropOnLadderCell(int column, int row, const QString& name) {
        LadderEditorPanel* ladder = w().ladderEditor();
        const QModelIndex index = ladder->model()->index(row, column);
        // The 'D' letter is the one the test uses with status names, such as the contact FLOAT.In.
        return dropEntry(ladder->grid()->viewport(), ladder->grid()->visualRect(index).center(), 'D', name);
    }
    std::string ladderText(int column, int row) {
        return w().ladderEditor()->model()->index(row, column).data().toString().toStdString();
    }
    // One contact, wires and a coil: a rung as the speed buttons and drops draw it.
    void drawRung(int row, const QString& contact, const QString& coil) {
        // The contact in column 0 is bound by a drop, and columns 1 to 6 get a horizontal wire
        // each while that kind stays chosen. The coil in column 7 opens its panel, where the tag
        // typed over the selection names it. For example, drawRung(0, "FLOAT.In", "ALARM") leaves
        // "ALARM.Coil" at column 7, row 0.
        placeCell(z7::CellOpen, 0, row);
        ASSERT_TRUE(dropOnLadderCell(0, row, contact));
        click(w().ladderEditor()->kindButton(z7::CellHorizontal));
        for (int c = 1; c <= 6; ++c) {
            const QModelIndex index = w().ladderEditor()->model()->index(row, c);
            QTest::mouseClick(w().ladderEditor()->grid()->viewport(), Qt::LeftButton, {},
                              w().ladderEditor()->grid()->visualRect(index).center());
        }
        placeCell(z7::CellCoil, 7, row);
        ASSERT_TRUE(w().ladderEditor()->coilPanel()->isVisible());
        w().ladderEditor()->coilTag()->selectAll();
        QTest::keyClicks(w().ladderEditor()->coilTag(), coil);
        click(w().ladderEditor()->coilCloseButton());
    }

    // Everything the day put into the project, as the windows show it.
    void expectTheDaysWorkShown() {
        CardCagePanel* cage = w().cardCagePanel();
        // Row 7 of a card's terminal list is the first channel, which read "[Chan 1]" before the
        // test named it.
        w().setCardsClicked();
        EXPECT_EQ(cage->slotFrame(1)->titleLabel()->text().toStdString(), "ANIN8");
        EXPECT_EQ(cage->slotFrame(2)->titleLabel()->text().toStdString(), "DIGIN8");
        EXPECT_EQ(cage->slotFrame(3)->titleLabel()->text().toStdString(), "RELAY8");
        EXPECT_EQ(cage->slotFrame(4)->titleLabel()->text().toStdString(), "SPEECH");
        EXPECT_EQ(cage->slotFrame(1)->terminalList()->item(7)->text().toStdString(), "WELL");
        EXPECT_EQ(cage->slotFrame(2)->terminalList()->item(7)->text().toStdString(), "FLOAT");
        click(cage->closeButton());

        // Project list 1 holds both I/O modules and list 2 the math module, each shown as name,
        // three dots, module type.
        EXPECT_TRUE(lists(w().projectModules()->list(1), "FLOAT...Digital input DC"));
        EXPECT_TRUE(lists(w().projectModules()->list(1), "WELL...Analog input 4-20"));
        EXPECT_EQ(itemsOf(w().projectModules()->list(2)), std::vector<std::string> {"HEAD...Multiply"});
        EXPECT_EQ(itemsOf(w().basicModulesTab()->projectList()), std::vector<std::string> {"PUMP1...WETPUMP.BAS"});
        EXPECT_EQ(ladderText(0, 0), "FLOAT.In");
        EXPECT_EQ(ladderText(7, 0), "ALARM.Coil");
        EXPECT_EQ(ladderText(0, 1), "PUMP1.RUN!");
        EXPECT_EQ(ladderText(7, 1), "LAMP.Coil");
        EXPECT_EQ(itemsOf(w().displaysPage()->list()), (std::vector<std::string> {"Port 0...", "Wet well"}));
        EXPECT_EQ(itemsOf(w().telemetryArraysPage()->txList()), std::vector<std::string> {"Brd 1, Prt 1, Src Us, Dst Us"});
        EXPECT_EQ(itemsOf(w().tableEditor()->tablesPage()->list()), std::vector<std::string> {"Curve"});
        EXPECT_EQ(itemsOf(w().speechReportSetup()->reportsPage()->list()), std::vector<std::string> {"Alarm"});
        // Names made by the day's modules, table, ladder and speech report must all have joined
        // their databases.
        for (const char* name : {"WELL.Val", "WELL.mA", "HEAD.Prod"})
            EXPECT_TRUE(lists(w().databaseTabs()->nameList(DatabaseKind::Float), name)) << name;
        for (const char* name : {"Low.TBL", "High.TBL"})
            EXPECT_TRUE(lists(w().databaseTabs()->nameList(DatabaseKind::Integer), name)) << name;
        for (const char* name : {"FLOAT.In", "PUMP1.RUN!", "ALARM.Coil", "LAMP.Coil", "Alarm.DunTrg"})
            EXPECT_TRUE(lists(w().databaseTabs()->nameList(DatabaseKind::Status), name)) << name;
    }
};

TEST_F(WholeProject, ADayOfWorkFromNewProjectToDocumentation) {
    // The project and the BASIC source both live under the fixture's directory, in the folders
    // SetUp created.
    const std::string project = dir.file("Z7Projct/WETWELL.zxn");
    const std::string basicSource = dir.file("Z7Basic/WETPUMP.BAS");

    // New project: only the System instance, nothing to save yet.
    w().newClicked();
    EXPECT_FALSE(w().project().needToSave);
    EXPECT_EQ(w().project().instanceCount(), 1);
    dialogs.shown.clear();  // what the start said about the empty preferences
    shot("01-new-project");

    // The card cage: four cards dropped from the palette.
    w().actions().setCards->trigger();
    // The action brings the cage to the front, and a new project starts with the ZEX7 unit type
    // chosen.
    CardCagePanel* cage = w().cardCagePanel();
    ASSERT_TRUE(inFront(cage));
    EXPECT_TRUE(cage->unitTypeButton(z7::CardCage::UnitType::ZEX7)->isChecked());
    // Descriptions must match the palette rows exactly, spacing included, since placeCard looks
    // them up with Qt::MatchExactly.
    ASSERT_TRUE(placeCard("Analog inputs, 8 ch", 1));
    ASSERT_TRUE(placeCard("Digital inputs, 8 ch", 2));
    ASSERT_TRUE(placeCard("Relay outputs,8 ch", 3));
    ASSERT_TRUE(placeCard("Speech/dialer", 4));
    EXPECT_EQ(cage->slotFrame(1)->titleLabel()->text().toStdString(), "ANIN8");
    EXPECT_EQ(cage->slotFrame(3)->titleLabel()->text().toStdString(), "RELAY8");
    // The first edit marks the project as needing a save and enables the Save action.
    EXPECT_TRUE(w().project().needToSave);
    EXPECT_TRUE(w().actions().save->isEnabled());

    // The first analog channel becomes the well level: chooser, then the workspace prefilled.
    QListWidget* analog = cage->slotFrame(1)->terminalList();
    ASSERT_EQ(analog->item(7)->text().toStdString(), "[Chan 1]");
    // Pressing the channel opens the analog input chooser, and picking its first choice opens the
    // workspace for that module type with its inputs prefilled. The first three inputs read "1"
    // each, hence "111".
    z7::test::pressRow(analog, 7);
    ASSERT_TRUE(cage->chooser(z7::IoChooser::AIGroup)->isVisible());
    z7::test::pickChoice(cage->chooserItem(z7::IoChooser::AIGroup, 0));  // "AI 4-20 ma"
    ModuleWorkspacePanel* workspace = w().workspacePanel();
    ASSERT_TRUE(inFront(workspace));
    EXPECT_EQ(workspace->title().toStdString(), "Module Type: Analog input 4-20");
    EXPECT_EQ(cell(workspace->inputsGrid(), 0, 1) + cell(workspace->inputsGrid(), 1, 1) + cell(workspace->inputsGrid(), 2, 1),
              "111");
    // Output names follow the instance name as it is typed: "WELL" gives "WELL.Val".
    QTest::keyClicks(workspace->nameField(), "WELL");
    EXPECT_EQ(cell(workspace->outputsGrid(), 0, 1), "WELL.Val");
    typeInput(3, "0");
    typeInput(4, "12");
    typeInput(5, "2");
    // A workspace opened from the cage returns to the cage on Save and writes the instance name
    // into the channel row.
    click(workspace->saveButton());
    ASSERT_TRUE(inFront(cage)) << "Save goes back to the cage";
    EXPECT_EQ(analog->item(7)->text().toStdString(), "WELL");

    // The first digital channel: the float switch.
    QListWidget* digital = cage->slotFrame(2)->terminalList();
    z7::test::pressRow(digital, 7);
    ASSERT_TRUE(cage->chooser(z7::IoChooser::DIGroup)->isVisible());
    z7::test::pickChoice(cage->chooserItem(z7::IoChooser::DIGroup, 0));  // "Digital Input DC"
    ASSERT_TRUE(inFront(workspace));
    EXPECT_EQ(workspace->title().toStdString(), "Module Type: Digital input DC");
    QTest::keyClicks(workspace->nameField(), "FLOAT");
    typeInput(3, "50");
    typeInput(4, "0");
    click(workspace->saveButton());
    ASSERT_TRUE(inFront(cage));
    // The float switch is made the same way: the digital chooser's first choice, a name, and
    // inputs 3 and 4 typed.
    EXPECT_EQ(digital->item(7)->text().toStdString(), "FLOAT");
    shot("02-card-cage");
    click(cage->closeButton());
    EXPECT_FALSE(cage->isVisible());

    // A math module from the library, its inputs bound by dropping database names on them.
    openLibraryPage(w().libraryTabs()->categoryList(2)->parentWidget());
    // The category list's parent widget is the library page that holds it, and choosing Multiply
    // opens the workspace for that type.
    clickListItem(w().libraryTabs()->categoryList(2), "Multiply");
    ASSERT_TRUE(inFront(workspace));
    EXPECT_EQ(workspace->title().toStdString(), "Module Type: Multiply");
    QTest::keyClicks(workspace->nameField(), "HEAD");
    // Inputs 0 and 1 are bound by dropping float names made by the WELL module, and input 2 gets a
    // typed constant.
    ASSERT_TRUE(dropOnGridRow(workspace->inputsGrid(), 0, 1, 'F', "WELL.Val"));
    ASSERT_TRUE(dropOnGridRow(workspace->inputsGrid(), 1, 1, 'F', "WELL.mA"));
    typeInput(2, "0.433");
    EXPECT_EQ(cell(workspace->inputsGrid(), 0, 1), "WELL.Val");
    EXPECT_EQ(cell(workspace->inputsGrid(), 1, 1), "WELL.mA");
    EXPECT_EQ(cell(workspace->outputsGrid(), 0, 1), "HEAD.Prod");
    shot("03-module-workspace");
    // Opened from the library, the workspace closes on Save, and the new output joins the float
    // database.
    click(workspace->saveButton());
    EXPECT_FALSE(workspace->isVisible());
    EXPECT_EQ(itemsOf(w().projectModules()->list(2)), std::vector<std::string> {"HEAD...Multiply"});
    EXPECT_TRUE(lists(w().databaseTabs()->nameList(DatabaseKind::Float), "HEAD.Prod"));

    // A BASIC module: written in the editor over the template, saved, compiled.
    BasicModulesTab* basic = w().basicModulesTab();
    clickLibraryTab(w().libraryTabs()->basicPage());
    ASSERT_EQ(w().libraryTabs()->currentWidget(), w().libraryTabs()->basicPage());
    // The file list is empty because SetUp created Z7Basic empty and the preferences point there.
    EXPECT_EQ(basic->fileList()->count(), 0);
    click(basic->openEditorButton());
    // basicEditor() returns the editor window once the button has opened it, and null once the
    // editor is deleted.
    TBasEditForm* editor = w().basicEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    // The editor is its own window, so it is activated before typing, for focus moves to behave as
    // they do for the user.
    activate(editor);
    editor->action("&New")->trigger();
    EXPECT_TRUE(editor->textEdit()->toPlainText().startsWith("#MODULE\nDescribe what the module does here."));
    // Select-all then typing replaces the template. The source's carriage returns show as newlines
    // in the plain text, and the saved file has CR LF line ends, as checked below.
    editor->textEdit()->selectAll();
    QTest::keyClicks(editor->textEdit(), WetPumpSource);
    EXPECT_TRUE(editor->editor().modified());
    // The scripted file answer is the path the save dialog returns.
    dialogs.fileAnswers = {basicSource};
    editor->action("&Save")->trigger();
    ASSERT_TRUE(std::filesystem::exists(basicSource));
    // rfind(prefix, 0) == 0 holds only when the text starts with the prefix.
    EXPECT_EQ(dir.read("Z7Basic/WETPUMP.BAS").rfind("#MODULE\r\nWet well pump:", 0), 0u);
    EXPECT_EQ(editor->windowTitle(), QString::fromStdString("Z7 Text Editor - " + basicSource));
    // Compiling writes an object file beside the source and reports no errors in status panel 3.
    click(editor->compileButton());
    EXPECT_EQ(editor->statusPanel(3)->text().toStdString(), "No errors.");
    EXPECT_EQ(editor->errorList()->count(), 0);
    EXPECT_EQ(dir.read("Z7Basic/WETPUMP.Obj").rfind("#System Data\r\n", 0), 0u);
    saveShotIfAsked(editor, "04-basic-editor");
    // Closing schedules the editor's deletion; sending the posted DeferredDelete events deletes it
    // now, after which basicEditor() must be null. The main window then gets the focus back.
    EXPECT_TRUE(editor->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w().basicEditor(), nullptr);
    activate(window.get());

    // ... and put in the project from the BASIC tab: its inputs bound like a library module's.
    clickLibraryTab(w().libraryTabs()->basicPage());
    // The saved source now shows in the BASIC tab. Opening it for the project fills the workspace
    // from the module's #INPUTS and #OUTPUTS, with "Well level" first.
    EXPECT_EQ(itemsOf(basic->fileList()), std::vector<std::string> {"WETPUMP.BAS"});
    clickRow(basic->fileList(), 0);
    click(basic->openForProjectButton());
    ASSERT_TRUE(inFront(workspace));
    EXPECT_EQ(workspace->title().toStdString(), "BASIC File: WETPUMP.BAS");
    EXPECT_EQ(cell(workspace->inputsGrid(), 0, 0), "Well level");
    QTest::keyClicks(workspace->nameField(), "PUMP1");
    ASSERT_TRUE(dropOnGridRow(workspace->inputsGrid(), 0, 1, 'F', "WELL.Val"));
    // The second input, "Start level", gets a typed value instead of a drop.
    typeInput(1, "4.5");
    EXPECT_EQ(cell(workspace->outputsGrid(), 0, 1), "PUMP1.RUN!");
    shot("05-basic-module");
    click(workspace->saveButton());
    // The whole record is compared as one string, and the same line must later be in the saved
    // project file.
    EXPECT_EQ(w().project().basicModules,
              std::vector<std::string> {"PUMP1|WETPUMP.BAS|IWELL.Val|I4.5|nPUMP1.RUN!|$0|$0"});
    EXPECT_EQ(itemsOf(basic->projectList()), std::vector<std::string> {"PUMP1...WETPUMP.BAS"});

    // A ladder rung pair: the float switch raises an alarm coil, the pump's run output a lamp coil.
    showDatabase(DatabaseKind::Status);
    // The Status tab is shown first, since its names are the ones the rungs take.
    clickLibraryTab(w().libraryTabs()->ladderPage());
    LadderEditorPanel* ladder = w().ladderEditor();
    ASSERT_TRUE(inFront(ladder));
    drawRung(0, "FLOAT.In", "ALARM");
    drawRung(1, "PUMP1.RUN!", "LAMP");
    EXPECT_EQ(ladderText(7, 0), "ALARM.Coil");
    EXPECT_EQ(ladderText(7, 1), "LAMP.Coil");
    // A wire cell reports its kind through KindRole, and the coil tag "ALARM" has added
    // "ALARM.Coil" to the status database.
    EXPECT_EQ(ladder->model()->index(0, 3).data(LadderGridModel::KindRole).toInt(), z7::CellHorizontal);
    EXPECT_TRUE(lists(w().databaseTabs()->nameList(DatabaseKind::Status), "ALARM.Coil"));
    shot("06-ladder");
    click(ladder->closeButton());

    // One display page: a line of text with the level in its field.
    openLibraryPage(w().displaysPage());
    click(w().displaysPage()->newButton());
    DisplayEditorPanel* display = w().displayPanel();
    ASSERT_TRUE(inFront(display));
    QTest::keyClicks(display->titleField(), "Wet well");
    // The text box gets focus before typing. Return starts the second line, and Up moves back to
    // the first so the first drop binds WELL.Val to it. Down returns to the second line for
    // HEAD.Prod, and the slot list then shows the current line's name.
    display->textBox()->setFocus();
    QTest::keyClicks(display->textBox(), "Level @@@.@ ft");
    QTest::keyClick(display->textBox(), Qt::Key_Return);
    QTest::keyClicks(display->textBox(), "Head  @@@.@ ft");
    QTest::keyClick(display->textBox(), Qt::Key_Up);
    ASSERT_TRUE(dropEntry(display->slotList()->viewport(), {20, 5}, 'F', "WELL.Val"));
    QTest::keyClick(display->textBox(), Qt::Key_Down);
    ASSERT_TRUE(dropEntry(display->slotList()->viewport(), {20, 5}, 'F', "HEAD.Prod"));
    EXPECT_EQ(display->slotList()->item(0)->text().toStdString(), "HEAD.Prod");
    // The trigger field takes a status name with the 'D' letter.
    ASSERT_TRUE(dropEntry(display->triggerField(), {10, 10}, 'D', "System.SecTrg"));
    shot("07-display");
    click(display->saveButton());
    EXPECT_FALSE(display->isVisible());
    // The display is stored as a title record starting with "~", then one record per text line
    // with its bound name, compared whole.
    EXPECT_EQ(w().project().displays, (std::vector<std::string> {"~Wet well|0|0|0|System.SecTrg|",
                                                                 "Level @@@.@ ft|WELL.Val|2|3|4|5|6|7|8|9|10",
                                                                 "Head  @@@.@ ft|HEAD.Prod|2|3|4|5|6|7|8|9|10"}));

    // The Float tab is shown before the TX array, whose first row takes a float name.
    showDatabase(DatabaseKind::Float);
    // A TX array: the level and the pump's run state for the master station.
    openLibraryPage(w().libraryTabs()->categoryList(5)->parentWidget());
    // Category list 5 sits on the telemetry arrays page, so opening its parent shows that page.
    TelemetryArraysPage* arrays = w().telemetryArraysPage();
    click(arrays->newTxButton());
    TelemetryWorkboxPanel* box = w().workboxPanel();
    ASSERT_TRUE(inFront(box));
    EXPECT_EQ(box->title().toStdString(), "TX Array Setup...");
    // Each Add Row adds a row of the type chosen just before it, so row 0 is a float and row 1 an
    // integer, matching the names dropped on them.
    z7::test::pickChoice(box->typeButton(3));  // Float
    click(box->button("Add Row"));
    z7::test::pickChoice(box->typeButton(0));  // Integer
    click(box->button("Add Row"));
    ASSERT_TRUE(dropOnGridRow(box->grid(), 0, z7::WbName, 'F', "WELL.Val"));
    ASSERT_TRUE(dropOnGridRow(box->grid(), 1, z7::WbName, 'I', "System.Logon"));
    EXPECT_EQ(cell(box->grid(), 0, z7::WbType), "Float");
    EXPECT_EQ(cell(box->grid(), 0, z7::WbName), "WELL.Val");
    shot("08-telemetry");
    click(box->button("Save"));
    // Save stores the two rows in the project and adds one array to the list; Cancel then closes
    // the box.
    ASSERT_EQ(w().project().txRows.size(), 2u);
    EXPECT_EQ(w().project().txRows[0][z7::TlmName], "WELL.Val");
    EXPECT_EQ(itemsOf(arrays->txList()), std::vector<std::string> {"Brd 1, Prt 1, Src Us, Dst Us"});
    click(box->button("Cancel"));

    // A table: two rows typed, its read selector dropped.
    TableEditorPanel* table = w().tableEditor();
    openLibraryPage(table->tablesPage());
    click(table->tablesPage()->newButton());
    ASSERT_TRUE(inFront(table));
    QTest::keyClicks(table->nameField(), "Curve");
    // retype replaces the spin boxes' text, giving a table of 2 rows by 2 data columns.
    z7::test::retype(table->sizeBox(z7::TableSize::Rows), "2");
    z7::test::retype(table->sizeBox(z7::TableSize::Columns), "2");
    DropTableView* tableGrid = table->grid();
    QAbstractItemModel* tableCells = tableGrid->model();
    z7::test::typeIntoCell(tableGrid, tableCells->index(0, z7::TgRowName), "Low");
    z7::test::typeIntoCell(tableGrid, tableCells->index(0, z7::TgFirstData), "2");
    z7::test::typeIntoCell(tableGrid, tableCells->index(0, z7::TgFirstData + 1), "3");
    z7::test::typeIntoCell(tableGrid, tableCells->index(1, z7::TgRowName), "High");
    z7::test::typeIntoCell(tableGrid, tableCells->index(1, z7::TgFirstData), "8");
    z7::test::typeIntoCell(tableGrid, tableCells->index(1, z7::TgFirstData + 1), "9");
    DropField* read = table->selectorField(z7::TableSelector::Read);
    ASSERT_TRUE(dropEntry(read, read->rect().center(), 'I', "System.Logon"));
    // Column 6 of a row shows the integer name made from its row name, "Low" giving "Low.TBL";
    // these names later appear in the Integer database.
    EXPECT_EQ(tableCells->index(0, 6).data().toString().toStdString(), "Low.TBL");
    shot("09-table");
    click(table->saveButton());
    // The table record starts with "~", the name and the read selector, followed by one record per
    // row.
    EXPECT_EQ(w().project().tables, (std::vector<std::string> {"~Curve|System.Logon|||2|2|20|0|$0|$0|",
                                                               "Integer|Low||2|3|Low.TBL|", "Integer|High||8|9|High.TBL|"}));
    click(table->cancelButton());

    // Back to the Status tab, whose names the speech report's variable takes.
    showDatabase(DatabaseKind::Status);
    // A speech report on the speech card: said when the alarm coil pulls in.
    SpeechReportPanel* speech = w().speechReportSetup();
    openLibraryPage(speech->reportsPage());
    click(speech->reportsPage()->newButton());
    ASSERT_TRUE(inFront(speech));
    QTest::keyClicks(speech->nameField(), "Alarm");
    // Board 4 is the slot the speech/dialer card was dropped in.
    z7::test::retype(speech->boardBox(), "4");
    ASSERT_TRUE(dropEntry(speech->variableField(0), speech->variableField(0)->rect().center(), 'D', "ALARM.Coil"));
    DropTableView* spoken = speech->linesGrid();
    // The phrase's mime data comes from the phrase list's own model for row 12, column 1, so the
    // drop carries what a drag from that list would; the grid cell then shows the phrase text.
    const std::unique_ptr<QMimeData> phrase(speech->phraseList()->model()->mimeData({speech->phraseList()->model()->index(12, 1)}));
    ASSERT_TRUE(z7::test::dropOnCell(spoken, spoken->model()->index(0, 2), phrase.get()));
    {
        const std::unique_ptr<QMimeData> level(z7ui::makeDatabaseMime('F', "WELL.Val"));
        ASSERT_TRUE(z7::test::dropOnCell(spoken, spoken->model()->index(0, 3), level.get()));
    }
    EXPECT_EQ(spoken->model()->index(0, 2).data().toString().toStdString(), "Twelve");
    EXPECT_EQ(spoken->model()->index(0, 3).data().toString().toStdString(), "WELL.Val");
    shot("10-speech-report");
    click(speech->button("Save"));
    EXPECT_EQ(w().project().speechReports,
              (std::vector<std::string> {"~Alarm|ALARM.Coil|||||4", "|13|WELL.Val;@@@.@@|||||||||||||"}));
    click(speech->button("Cancel"));
    // The message after << is evaluated only when the check fails, so front() is read only when
    // some dialog was shown.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();

    // Save; the program closed without a question and started again; the project opened from the
    // recent list with everything still there.
    dialogs.fileAnswers = {project};
    // The scripted answer is the file name the save asks for. Afterwards the project no longer
    // needs saving, and its file holds the records checked below.
    w().saveClicked();
    ASSERT_TRUE(std::filesystem::exists(project));
    EXPECT_FALSE(w().project().needToSave);
    const std::vector<std::string> saved = fileLines(project);
    for (const char* line : {"PUMP1|WETPUMP.BAS|IWELL.Val|I4.5|nPUMP1.RUN!|$0|$0", "~Curve|System.Logon|||2|2|20|0|$0|$0|",
                             "~Alarm|ALARM.Coil|||||4", "Level @@@.@ ft|WELL.Val|2|3|4|5|6|7|8|9|10"})
        EXPECT_TRUE(has(saved, line)) << line;
    // With nothing unsaved, closing asks no question.
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    // The restarted window needs the BASIC directory set again and the focus, as in SetUp.
    startWindow();
    usePrograms();
    activate(window.get());
    ASSERT_FALSE(w().actions().recent.empty());
    EXPECT_NE(w().actions().recent[0]->text().toStdString().find("WETWELL.zxn"), std::string::npos);
    // The first recent entry names the saved project, and opening it loads the project without
    // marking it changed.
    w().actions().recent[0]->trigger();
    ASSERT_TRUE(w().project().projectPresent);
    EXPECT_FALSE(w().project().needToSave);
    expectTheDaysWorkShown();

    // Compile clean: the image is written and the compile mark cleared.
    std::filesystem::remove(dir.file("Z7System/Intermed.Obj"));
    // The old image was removed just before, so finding it afterwards proves this compile wrote
    // it.
    w().actions().compile->trigger();
    z7::test::waitForCompile(w());
    EXPECT_EQ(messages(), std::vector<std::string> {"No errors"});
    ASSERT_TRUE(std::filesystem::exists(dir.file("Z7System/Intermed.Obj")));
    EXPECT_FALSE(w().project().needToCompile);
    const std::vector<std::string> image = fileLines(dir.file("Z7System/Intermed.Obj"));
    // The image holds parts from both the display and the ladder.
    EXPECT_TRUE(hasPart(image, "|Wet well|\\"));
    EXPECT_TRUE(hasPart(image, "#5 Ladder"));
    shot("11-compile");

    // Send Pgm to the controller.
    w().actions().sendPgm->trigger();
    // Send Pgm also goes through a compile wait; then the line runs until the loader stops, for at
    // most 600'000 ms of line time.
    z7::test::waitForCompile(w());
    ASSERT_TRUE(line->runUntil([&] { return !w().session().link().loader().running(); }, 600'000));
    EXPECT_TRUE(w().session().link().loader().succeeded());
    EXPECT_TRUE(has(terminalLines(), "Program load successful."));
    // What the simulator received must equal the compiled image as the loader filters it.
    EXPECT_EQ(simulator.local().programLines, z7::Loader::filteredImage(image));
    EXPECT_TRUE(simulator.local().securityInstalled);
    // It asked first, naming the project and the port.
    const std::string asked = z7::onlineQuestion(z7::OnlineOperation::SendProgram, "WETWELL", 1,
                                                 w().session().link().port().devicePath());
    // Exactly one confirmation was shown, built from the project name and the session's port.
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"confirm: " + asked});
    dialogs.shown.clear();
    shot("12-send-program");

    showDatabase(DatabaseKind::Float);
    // Watch the level and the head; poke the level.
    w().watchClicked();
    z7::test::waitForCompile(w());
    WatchPanel* watch = w().watchPanel();
    ASSERT_TRUE(inFront(watch));
    QTableView* grid = watch->grid();
    // The level's value cell, kept to read its background and to edit it.
    const QModelIndex levelValue = grid->model()->index(1, 1);
    ASSERT_TRUE(dropOnGridRow(grid, 1, 0, 'F', "WELL.Val"));
    ASSERT_TRUE(dropOnGridRow(grid, 2, 0, 'F', "HEAD.Prod"));
    const z7::CompileContext* compiled = w().compilerStatus()->lastCompile();
    ASSERT_NE(compiled, nullptr);
    // The addresses come from the last compile, so the cells can be compared with the simulator's
    // memory at those addresses.
    const std::string level = z7::LookupAddress(*compiled, "WELL.Val");
    const std::string head = z7::LookupAddress(*compiled, "HEAD.Prod");
    // The controller runs the program: the watch shows what its memory holds.
    line->runForMs(2100);
    // 2100 ms covers at least two once-a-second polls. The non-empty check keeps these equalities
    // from passing on two empty strings.
    EXPECT_EQ(cell(grid, 1, 1), simulator.memoryValue(level));
    EXPECT_EQ(cell(grid, 2, 1), simulator.memoryValue(head));
    EXPECT_FALSE(cell(grid, 1, 1).empty());
    // A double-click on the value cell turns on poke mode, shown in yellow.
    z7::test::doubleClickAt(grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center());
    line->runForMs(5);
    EXPECT_EQ(levelValue.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    // The cell is made current before edit, and the editor's QLineEdit is found, cleared and given
    // the value; Enter sends it to the controller.
    grid->setCurrentIndex(levelValue);
    grid->edit(levelValue);
    auto* value = grid->findChild<QLineEdit*>();
    ASSERT_NE(value, nullptr);
    value->clear();
    QTest::keyClicks(value, "7.5");
    QTest::keyClick(value, Qt::Key_Return);
    line->runForMs(5);
    EXPECT_EQ(simulator.memoryValue(level), "7.5");
    // After two more seconds of polling, the cell shows the held value.
    line->runForMs(2000);
    EXPECT_EQ(cell(grid, 1, 1), "7.5");
    // The user's next click, on an empty row, leaves the held value yellow to see.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(5, 0)).center());
    EXPECT_EQ(levelValue.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    shot("13-watch");
    click(watch->button("Cancel"));
    EXPECT_FALSE(watch->isVisible());

    // Send RTC from the terminal page.
    w().terminalClicked();
    // Send RTC gives the simulator exactly one clock setting within 2500 ms, and the terminal's
    // second-last non-empty line reports the sending.
    click(w().terminalPanel()->button("Send RTC"));
    line->runForMs(2500);
    ASSERT_EQ(simulator.clockSettings().size(), 1u);
    EXPECT_EQ(terminalLines()[terminalLines().size() - 2], "Sending RTC values...");
    // Closing the terminal closes the serial port.
    click(w().terminalPanel()->button("Close"));
    EXPECT_FALSE(w().terminalPanel()->isVisible());
    EXPECT_FALSE(w().session().link().port().PortOpen());

    // Document with every section.
    w().actions().document->trigger();
    // Space toggles a checkbox, so it is pressed only on sections not yet checked, because
    // pressing a checked one would clear it. Ten sections are used.
    DocumentationPanel* documentation = w().documentationPanel();
    ASSERT_TRUE(inFront(documentation));
    for (int i = 0; i < 10; ++i)
        if (!documentation->section(i)->isChecked()) QTest::keyClick(documentation->section(i), Qt::Key_Space);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(documentation->section(i)->isChecked()) << i;
    // The default documentation file is the project path with ".Txt" added.
    const std::string document = project + ".Txt";
    EXPECT_EQ(documentation->fileNameEdit()->text().toStdString(), document);
    shot("14-documentation");
    click(documentation->generateButton());
    z7::test::waitForDocumentation(*documentation);
    const std::vector<std::string> lines = fileLines(document);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Project Source File: WETWELL.zxn", 0), 0u);
    for (const char* heading : {"DATABASES...", "TX ARRAYS:", "CROSS REFERENCE LISTS...", "REPORTS:"})
        EXPECT_TRUE(has(lines, heading)) << heading;
    for (const char* part : {"WELL...Analog input 4-20", "HEAD...Multiply", "PUMP1", "Wet well", "Curve", "ALARM.Coil"})
        EXPECT_TRUE(hasPart(lines, part)) << part;
    // The status count is one less than the lines read: a file read as 101 lines is reported as
    // 100 lines generated.
    EXPECT_EQ(w().statusPanel(2)->text().toStdString(),
              "Documentation file done.  " + std::to_string(lines.size() - 1) + " lines generated in file...WETWELL.zxn.Txt");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
}

}  // namespace
