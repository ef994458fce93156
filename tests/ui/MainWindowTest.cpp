/*
 * Drives the main window TZ7set1 through GoogleTest and Qt: each test builds it in a fresh
 * temporary folder with scripted dialogs, then works it through its commands, actions, emitted
 * signals, synthetic mouse events and key clicks. The checks cover panels, lists, titles, status
 * text and the preferences file. The MainWindow fixture holds the folder, the dialogs and the
 * window. withLibrary writes a small module library and has to run before start, because the
 * window reads the library while it is being built. Answers for dialogs are queued in dialogs
 * before the command that asks for them. itemsOf and inFront read list contents and the stacking
 * order of panels.
 */
#include "shell/Background.h"
#include "link/ui/CommunicationsPanel.h"
#include "app/ui/NotesPanel.h"
#include "app/ui/PreferencesPanel.h"
#include "shell/TZ7set1.h"
#include "app/Files.h"
#include "app/Text.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"
#include "uikit/WrappingTabBar.h"
#include "library/ui/ProjectModulesPanel.h"
#include "doc/ui/VariableSearchPanel.h"
#include "uikit/GridRows.h"

#include "JobWait.h"
#include "TestApplication.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using z7::DatabaseKind;
using z7::Mode;

namespace {

// Definition 57 has ten inputs and the three outputs the default instance names; 30 is never offered.
const char* const TestLibrary =
    "12|2|Scaler|Scales an input|FISS.Input.In|FOSS.Output.Out|\\\r\n"
    "30|102|Hidden|Never listed|FOSS.Out|\\\r\n"
    "5|1|Analog input|Reads|FOSS.Value.Val|\\\r\n"
    "57|1|System|Controller values|ICSS.A.A|ICSS.B.B|ICSS.C.C|ICSS.D.D|ICSS.E.E|ICSS.F.F|ICSS.G.G|ICSS.H.H|"
    "ICSS.I.I|ICSS.J.J|DOSS.Boot.BootTrg|DOSS.Second.SecTrg|IOSS.Logon.Logon|\\\r\n";

// Collects the text of each row, top to bottom, so a whole list can be compared as one vector; an
// empty list gives an empty vector.
std::vector<std::string> itemsOf(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

// Whether a panel is drawn over every other visible panel of its window.
bool inFront(const QWidget* panel, const TZ7set1& window) {
    // Qt draws siblings in children() order, so a later child is drawn over an earlier one.
    const QObjectList& order = panel->parentWidget()->children();
    const auto at = order.indexOf(panel);
    // A visible panel later in the order covers this one. Hidden panels are skipped. A panel with
    // another parent has index -1 and is never counted as later.
    for (const QGroupBox* other : window.panels())
        if (other != panel && other->isVisible() && order.indexOf(other) > at) return false;
    // With no visible panel after it, including when this is the only one shown, the panel counts
    // as in front.
    return true;
}

// Each test gets its own TempDir, so Z7Setup.ini, Z7System and any saved project never carry over
// from one test to the next.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { z7::test::testApplication(); }

    // The library goes into Z7System under the program folder, the system directory a first start
    // puts in its preferences. Without this call the window reports the file missing once at
    // start, as MissingLibraryIsReportedOnce... shows.
    void withLibrary() {
        std::filesystem::create_directories(dir.file("Z7System"));
        dir.write("Z7System/Z7MODDEF.TXT", TestLibrary);
    }
    // The window is built but not shown. Tests that need isVisible or focus call show themselves;
    // checks made before showing use isVisibleTo.
    TZ7set1& start() {
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        return *window;
    }
    // Reads the preferences file the window wrote, split into lines, for checks by count and by
    // index.
    std::vector<std::string> preferenceLines() const { return z7::splitLines(dir.read("Z7Setup.ini")); }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

// There is no Z7Setup.ini yet, so starting writes one: six lines, with each directory built on the
// program folder p.
TEST_F(MainWindow, FirstStartCreatesPreferencesAndShowsTheStartPanels) {
    withLibrary();
    TZ7set1& w = start();

    const std::string p = dir.dir();
    EXPECT_EQ(preferenceLines(), (std::vector<std::string> {p + "Z7System/", p + "Z7Projct/", p + "Z7Spares",
                                                             p + "Z7Basic/", p + "Z7Spares", "0400311"}));
    EXPECT_EQ(w.preferencesPanel()->systemDirectory()->text().toStdString(), p + "Z7System/");
    EXPECT_EQ(w.preferencesPanel()->projectDirectory()->text().toStdString(), p + "Z7Projct/");
    EXPECT_EQ(w.preferencesPanel()->basicDirectory()->text().toStdString(), p + "Z7Basic/");
    // The streamed message is only evaluated when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();

    EXPECT_EQ(w.windowTitle().toStdString(), "V5.63  ");
    EXPECT_EQ(w.geometry().size(), QSize(800, 600));

    QGroupBox* cards = w.panel("Select Z7 Cards");
    QGroupBox* modules = w.panel("Modules in this Z7 Project");
    // Before show, only the card panel and the modules panel are visible relative to the window.
    for (const QGroupBox* panel : w.panels())
        EXPECT_EQ(panel->isVisibleTo(&w), panel == cards || panel == modules) << panel->title().toStdString();
    w.show();
    // The card panel is on top, while the modules panel comes before every other panel in the
    // background's children and so sits beneath all of them.
    EXPECT_TRUE(inFront(cards, w));
    const QObjectList& order = w.background()->children();
    for (const QGroupBox* panel : w.panels())
        if (panel != modules) {
            EXPECT_LT(order.indexOf(modules), order.indexOf(panel)) << panel->title().toStdString();
        }

    // A module line is the instance name, "..." and the definition's name. The default System
    // instance takes the name of definition 57, giving "System...System".
    EXPECT_EQ(itemsOf(w.projectModules()->list(1)), std::vector<std::string> {"System...System"});
    EXPECT_EQ(w.projectModules()->tabs()->tabText(0).toStdString(), "I/O + Sys");
    // These names come from definition 57's bindings, each prefixed with the instance name
    // "System.": two in the Status list and one in the Integer list.
    EXPECT_EQ(itemsOf(w.databaseTabs()->nameList(DatabaseKind::Status)),
              (std::vector<std::string> {"System.BootTrg", "System.SecTrg"}));
    EXPECT_EQ(itemsOf(w.databaseTabs()->nameList(DatabaseKind::Integer)), std::vector<std::string> {"System.Logon"});

    // Definitions are sorted into category lists. Definition 30 shows in none of them, as the
    // TestLibrary comment says.
    EXPECT_EQ(itemsOf(w.libraryTabs()->categoryList(1)), (std::vector<std::string> {"Analog input", "System"}));
    EXPECT_EQ(itemsOf(w.libraryTabs()->categoryList(2)), std::vector<std::string> {"Scaler"});
    for (int category = 3; category <= 5; ++category) EXPECT_EQ(w.libraryTabs()->categoryList(category)->count(), 0);
    EXPECT_EQ(w.libraryTabs()->height(), LibraryTabs::CollapsedHeight);

    // Both memory counters start at zero against their totals. Panel 2 stays empty because nothing
    // needs saving or compiling yet.
    EXPECT_EQ(w.statusPanel(0)->text().toStdString(), "Ram= 0/200704");
    EXPECT_EQ(w.statusPanel(1)->text().toStdString(), "Flash= 0/262144");
    EXPECT_EQ(w.statusPanel(2)->text().toStdString(), "");
    EXPECT_FALSE(w.actions().save->isEnabled());
    EXPECT_FALSE(w.actions().compile->isEnabled());
    EXPECT_FALSE(w.actions().listErrors->isEnabled());
    EXPECT_TRUE(w.actions().setCards->isEnabled());
    EXPECT_EQ(w.actions().compile->toolTip().toStdString(), "Compile Loaded Pgm");
    // The window starts in Design mode, with all four project marks clear.
    EXPECT_TRUE(w.modeButton(Mode::Design)->isChecked());
    EXPECT_FALSE(w.project().needToSave || w.project().needToCompile || w.project().projectPresent ||
                 w.project().entriesChanged);
}

// No library is written here, so construction finds no Z7MODDEF.TXT.
TEST_F(MainWindow, MissingLibraryIsReportedOnceAndTheSystemInstanceStillListed) {
    TZ7set1& w = start();
    // Exactly one dialog is shown, an error naming the missing file.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(z7::startsWith(dialogs.shown[0], "error: ")) << dialogs.shown[0];
    EXPECT_NE(dialogs.shown[0].find("Z7MODDEF.TXT"), std::string::npos) << dialogs.shown[0];
    ASSERT_EQ(w.projectModules()->list(1)->count(), 1);
    // The System instance is still listed, but without a definition name after the dots.
    EXPECT_EQ(w.projectModules()->list(1)->item(0)->text().toStdString(), "System...");
}

// When the preferences file already exists, starting reads it and leaves it byte for byte
// unchanged. Its sixth line sets the communication choices and checkboxes, and any lines after
// that are recent projects.
TEST_F(MainWindow, ExistingPreferencesAreReadNotReplaced) {
    dir.write("Z7Setup.ini", "/sys/\r\n/proj/\r\nSpare\r\n/bas/\r\nSpare\r\n1611310\r\n/proj/a.zxn\r\n/proj/b&c.zxn\r\n");
    const std::string before = dir.read("Z7Setup.ini");
    TZ7set1& w = start();
    EXPECT_EQ(dir.read("Z7Setup.ini"), before);
    EXPECT_EQ(w.preferencesPanel()->systemDirectory()->text().toStdString(), "/sys/");

    CommunicationsPanel* com = w.communicationsPanel();
    EXPECT_EQ(com->portGroup()->checkedId(), 1);      // COM2
    EXPECT_EQ(com->baudRateGroup()->checkedId(), 6);  // 38,400
    EXPECT_EQ(com->protocolGroup()->checkedId(), 1);  // XModem
    EXPECT_EQ(com->parityGroup()->checkedId(), 1);    // Odd
    EXPECT_EQ(com->wordLengthGroup()->checkedId(), 3);  // 8
    EXPECT_EQ(com->baudRateGroup()->checkedButton()->text().toStdString(), "38,400");
    EXPECT_TRUE(w.preferencesPanel()->alphabetize()->isChecked());
    EXPECT_FALSE(w.preferencesPanel()->flagDuplicates()->isChecked());

    // The recent names, shown as they are (a "&" is part of the name).
    const auto& recent = w.actions().recent;
    // There is a fixed set of ten recent actions. Only those with a stored path are visible, so
    // with two paths, index 2 and above are hidden.
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_TRUE(recent[0]->isVisible());
    EXPECT_EQ(recent[0]->data().toString().toStdString(), "/proj/a.zxn");
    EXPECT_EQ(recent[1]->data().toString().toStdString(), "/proj/b&c.zxn");
    // The shown text keeps the "&" rather than treating it as a shortcut marker.
    EXPECT_EQ(recent[1]->iconText().toStdString(), "/proj/b&c.zxn");
    EXPECT_FALSE(recent[2]->isVisible());
}

// Each panel's title and geometry in background coordinates. Most editors share the full area of
// 0,56 545x417.
TEST_F(MainWindow, EveryPanelHasItsPlace) {
    withLibrary();
    TZ7set1& w = start();
    const struct {
        const char* caption;
        QRect place;
    } places[] = {
        {"Select Z7 Cards", {0, 56, 785, 417}},          {"Modules in this Z7 Project", {200, 144, 345, 321}},
        {"Module Workspace", {0, 56, 545, 417}},         {"Variable Search", {0, 56, 545, 417}},
        {"Define Module for Library", {0, 56, 769, 417}}, {"Module Tree view", {0, 56, 545, 417}},
        {"Preferences", {264, 80, 281, 313}},            {"Communications Setup", {200, 80, 345, 321}},
        {"Compiler Status", {100, 136, 445, 337}},       {"Display/Report Editor", {0, 56, 545, 417}},
        {"TLM Workbox", {0, 56, 545, 417}},              {"Multiplier...", {96, 112, 321, 265}},
        {"Special TLM Fields", {96, 112, 161, 127}},     {"Ladder Editor", {0, 56, 545, 417}},
        {"Table Editor", {0, 56, 545, 417}},             {"Speech Report Setup", {0, 56, 545, 417}},
        {"Terminal:", {0, 56, 553, 417}},                {"Load Progress:", {136, 152, 297, 121}},
        {"Watch Window", {0, 56, 545, 417}},             {"Trend", {0, 56, 545, 417}},
        {"Documentation Choices", {520, 56, 193, 417}},  {"UserNotes", {0, 64, 545, 417}},
        {"Simulated I/O", {0, 56, 545, 417}},
    };
    // The table lists 23 panels, so an added or removed panel fails here even if every listed one
    // matches.
    EXPECT_EQ(w.panels().size(), std::size(places));
    for (const auto& p : places) {
        const QGroupBox* panel = w.panel(p.caption);
        ASSERT_NE(panel, nullptr) << p.caption;
        EXPECT_EQ(panel->title().toStdString(), p.caption);
        EXPECT_EQ(panel->geometry(), p.place) << p.caption;
    }
    // The nested group is found by object name and stays hidden until it is used.
    const auto* remote = w.panel("Terminal:")->findChild<QGroupBox*>("SendProgramToRemote");
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->title().toStdString(), "Send Program to Remote");
    EXPECT_FALSE(remote->isVisibleTo(&w));
}

// markChanged sets both the save mark and the compile mark. Saving clears only the save mark, and
// New clears both.
TEST_F(MainWindow, SaveAndCompileFollowTheMarks) {
    withLibrary();
    TZ7set1& w = start();
    QAction* save = w.actions().save;
    QAction* compile = w.actions().compile;

    w.project().markChanged();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(compile->isEnabled());
    // The status text joins one piece per mark, each with two leading spaces.
    EXPECT_EQ(w.statusPanel(2)->text().toStdString(), "  Need to save...  Need to compile...");

    // The "&" in the file name checks that the title and the recent entry show the path exactly as
    // written.
    const std::string path = dir.file("Z7Projct/pump&well.zxn");
    std::filesystem::create_directories(dir.file("Z7Projct"));
    // The save dialog takes the next queued file answer, so it has to be queued before
    // saveClicked.
    dialogs.fileAnswers.push_back(path);
    w.saveClicked();
    EXPECT_TRUE(z7::fileExists(path));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(compile->isEnabled());
    EXPECT_EQ(w.statusPanel(2)->text().toStdString(), "  Need to compile...");
    EXPECT_EQ(w.windowTitle().toStdString(), "V5.63  " + path);
    EXPECT_TRUE(w.actions().recent[0]->isVisible());
    EXPECT_EQ(w.actions().recent[0]->iconText().toStdString(), path);

    // After the save there are no unsaved changes, so New asks nothing and no confirm answer is
    // queued.
    w.newClicked();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(compile->isEnabled());
    EXPECT_EQ(w.windowTitle().toStdString(), "V5.63  ");

    // The drop-down opens the very path it shows.
    w.actions().recent[0]->trigger();
    EXPECT_EQ(w.windowTitle().toStdString(), "V5.63  " + path);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(compile->isEnabled());
    EXPECT_TRUE(w.project().projectPresent);
    EXPECT_FALSE(w.osAtLastSave()->text().isEmpty());
    EXPECT_FALSE(w.dateOfLastSave()->text().isEmpty());
    EXPECT_EQ(w.projectModules()->list(1)->count(), 1);
}

// The library tabs grow from CollapsedHeight to OpenHeight while one of their lists has focus, and
// shrink again on a background click or a move of focus elsewhere.
TEST_F(MainWindow, LibraryTabsOpenWhileFocusedAndCollapseOnABackgroundClick) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    w.activateWindow();
    // Focus events only arrive in an active window, so the window is activated and events are
    // processed first.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    LibraryTabs* tabs = w.libraryTabs();
    ASSERT_EQ(tabs->height(), LibraryTabs::CollapsedHeight);

    tabs->categoryList(2)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(tabs->height(), LibraryTabs::OpenHeight);
    EXPECT_EQ(tabs->width(), 240);

    // Moving between its own tabs keeps it open.
    tabs->setCurrentIndex(0);
    tabs->categoryList(1)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(tabs->height(), LibraryTabs::OpenHeight);

    // y=40 is above the top of every panel (the lowest top in the place table is 56), so the press
    // lands on the background itself.
    const QPoint spot(300, 40);
    QMouseEvent press(QEvent::MouseButtonPress, spot, w.background()->mapToGlobal(spot), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.background(), &press);
    QApplication::processEvents();
    EXPECT_EQ(tabs->height(), LibraryTabs::CollapsedHeight);

    // A click on a tab opens it as well, also where the window has not got the focus.
    const QPoint tab = tabs->captions()->captionRect(1).center();
    QMouseEvent tabPress(QEvent::MouseButtonPress, tab, tabs->tabBar()->mapToGlobal(tab), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press at once, so the height is checked without processing events.
    QApplication::sendEvent(tabs->tabBar(), &tabPress);
    EXPECT_EQ(tabs->height(), LibraryTabs::OpenHeight);
    QApplication::sendEvent(w.background(), &press);
    ASSERT_EQ(tabs->height(), LibraryTabs::CollapsedHeight);

    // Leaving for another field collapses it too.
    tabs->categoryList(1)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(tabs->height(), LibraryTabs::OpenHeight);
    // Focus moving to a field outside the tabs collapses them as well.
    w.osAtLastSave()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(tabs->height(), LibraryTabs::CollapsedHeight);
}

// Design shows the name lists, Debug shows the value grids, and Engineer keeps whichever the
// previous mode showed.
TEST_F(MainWindow, ModeChoosesNameListsOrGrids) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    DatabaseTabs* db = w.databaseTabs();
    // For every kind, exactly one of the name list and the grid may be hidden. The Float list
    // stands for all of them in the returned answer.
    auto listsShown = [&] {
        for (int k = 0; k < z7::DatabaseKindCount; ++k) {
            const auto kind = static_cast<DatabaseKind>(k);
            EXPECT_NE(db->nameList(kind)->isHidden(), db->grid(kind)->isHidden());
        }
        return !db->nameList(DatabaseKind::Float)->isHidden();
    };
    EXPECT_TRUE(listsShown());

    w.modeButton(Mode::Debug)->click();
    EXPECT_EQ(w.mode(), Mode::Debug);
    EXPECT_FALSE(listsShown());
    EXPECT_EQ(db->grid(DatabaseKind::Status)->columnCount(), 4);
    // In Debug, the Tx grid's third column is headed "Dest.".
    EXPECT_EQ(db->grid(DatabaseKind::Tx)->horizontalHeaderItem(2)->text().toStdString(), "Dest.");

    w.modeButton(Mode::Engineer)->click();
    EXPECT_FALSE(listsShown()) << "Engineer keeps what Debug showed";
    w.modeButton(Mode::Design)->click();
    EXPECT_TRUE(listsShown());
    w.modeButton(Mode::Engineer)->click();
    EXPECT_TRUE(listsShown()) << "Engineer keeps what Design showed";

    // New resets the mode to Design and hides the card panel.
    w.newClicked();
    EXPECT_EQ(w.mode(), Mode::Design);
    EXPECT_TRUE(w.modeButton(Mode::Design)->isChecked());
    EXPECT_FALSE(w.panel("Select Z7 Cards")->isVisible()) << "New puts the card cage away";
}

// A closing window asks about unsaved changes before it writes preferences, so a declined close
// leaves the file alone.
TEST_F(MainWindow, ClosingAsksAboutUnsavedChangesBeforeWritingPreferences) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    // The marker shows whether the file was rewritten: any write replaces it.
    dir.write("Z7Setup.ini", "marker");

    w.project().markChanged();
    // The confirm dialog takes the next queued answer. false declines the exit, so close() returns
    // false and the window stays.
    dialogs.confirmAnswers = {false};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dir.read("Z7Setup.ini"), "marker");
    EXPECT_EQ(dialogs.shown.back(), "confirm: Project has changed, OK to exit?");

    bool hookRan = false;
    // closeHooks run during a close that goes ahead.
    w.closeHooks.push_back([&] { hookRan = true; });
    dialogs.confirmAnswers = {true};
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(hookRan);
    const auto lines = preferenceLines();
    // An accepted close writes the six preference lines again, with the two "Spare" lines in
    // place.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "Spare");
    EXPECT_EQ(lines[4], "Spare");
    EXPECT_EQ(lines[5], "0400311");
}

// With nothing changed, closing shows no dialog but still writes the preferences, replacing the
// marker with six lines.
TEST_F(MainWindow, ClosingWithoutChangesAsksNothing) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    dir.write("Z7Setup.ini", "marker");
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(preferenceLines().size(), 6u);
}

// Cancel only hides the panel: the file stays unchanged and the edited fields keep their text
// until a later Save writes it.
TEST_F(MainWindow, PreferencesSaveWritesTheFieldsAndCancelOnlyHides) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    PreferencesPanel* prefs = w.preferencesPanel();
    const std::string before = dir.read("Z7Setup.ini");

    w.preferencesClicked();
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_TRUE(inFront(prefs, w));
    prefs->basicDirectory()->setText("/elsewhere/Basic/");
    prefs->flagDuplicates()->setChecked(false);
    // The panel gives no access to its buttons, so they are found by their captions.
    const auto buttons = prefs->findChildren<QAbstractButton*>();
    QAbstractButton* cancel = nullptr;
    QAbstractButton* save = nullptr;
    for (QAbstractButton* b : buttons) {
        if (b->text() == "Cancel") cancel = b;
        if (b->text() == "Save") save = b;
    }
    ASSERT_TRUE(cancel && save);

    cancel->click();
    EXPECT_FALSE(prefs->isVisible());
    EXPECT_EQ(dir.read("Z7Setup.ini"), before);
    EXPECT_EQ(prefs->basicDirectory()->text().toStdString(), "/elsewhere/Basic/") << "edits stay until the next save";

    // The communications panel is opened too, so the check can show that Save hides both setup
    // panels.
    w.comPortClicked();
    w.preferencesClicked();
    save->click();
    EXPECT_FALSE(prefs->isVisible());
    EXPECT_FALSE(w.communicationsPanel()->isVisible()) << "saving hides both setup panels";
    const auto lines = preferenceLines();
    ASSERT_EQ(lines.size(), 6u);
    // The fourth line holds the Basic directory typed into the field before Cancel, written now by
    // Save.
    EXPECT_EQ(lines[3], "/elsewhere/Basic/");
    EXPECT_EQ(lines[5], "0400310");
}

// Z7Ports.ini gives COM3 a device. Z7_COM3 is unset for the test's duration so the environment
// cannot add to what the file says.
TEST_F(MainWindow, CommunicationsSetupShowsDevicesAndSavesOnX) {
    withLibrary();
    dir.write("Z7Ports.ini", "COM3=/dev/pts/9\r\n");
    const z7::test::ScopedEnv noCom3("Z7_COM3", nullptr);
    TZ7set1& w = start();
    w.show();
    CommunicationsPanel* com = w.communicationsPanel();
    w.comPortClicked();
    EXPECT_TRUE(com->isVisible());
    EXPECT_TRUE(inFront(com, w));
    EXPECT_EQ(com->deviceLabel(3)->text().toStdString(), "/dev/pts/9");
    // COM1 has no entry in the file, and its label shows /dev/ttyS0.
    EXPECT_EQ(com->deviceLabel(1)->text().toStdString(), "/dev/ttyS0");

    // Clicking a radio button updates preferences() at once, before any write. Closing with X then
    // writes the sixth line.
    com->portGroup()->button(4)->click();
    com->parityGroup()->button(2)->click();
    EXPECT_EQ(w.preferences().port, 4);
    QAbstractButton* x = nullptr;
    for (QAbstractButton* b : com->findChildren<QAbstractButton*>())
        if (b->text() == "X") x = b;
    ASSERT_NE(x, nullptr);
    x->click();
    EXPECT_FALSE(com->isVisible());
    EXPECT_EQ(preferenceLines().at(5), "4402311");
}

// Storing notes turns "\n" into "\r\n", marks the project as needing a save and leaves the panel
// open.
TEST_F(MainWindow, NotesAreStoredWithTheProjectAndClearedByNew) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    NotesPanel* notes = w.notesPanel();
    w.notesClicked();
    EXPECT_TRUE(notes->isVisible());
    EXPECT_TRUE(inFront(notes, w));
    notes->text()->setPlainText("Pump station 4\nnorth well");
    notes->storeNotes();
    EXPECT_EQ(w.project().projectNotes, "Pump station 4\r\nnorth well");
    EXPECT_TRUE(w.project().needToSave);
    EXPECT_TRUE(notes->isVisible()) << "Save leaves the panel open";

    // A "|" would break the project file: refused with a message, notes unchanged.
    notes->text()->setPlainText("a|b");
    notes->storeNotes();
    EXPECT_EQ(w.project().projectNotes, "Pump station 4\r\nnorth well");
    EXPECT_TRUE(z7::startsWith(dialogs.shown.back(), "error: "));

    notes->hide();
    w.notesClicked();
    // Reopening the panel shows the stored notes with "\n" line ends again.
    EXPECT_EQ(notes->text()->toPlainText().toStdString(), "Pump station 4\nnorth well");

    // The stored notes marked the project changed, so New asks first and the queued true lets it
    // go ahead.
    dialogs.confirmAnswers = {true};
    w.newClicked();
    EXPECT_TRUE(w.project().projectNotes.empty());
    EXPECT_TRUE(notes->text()->toPlainText().isEmpty());
}

// Each command is called through a member-function pointer and has to show its panel in front.
TEST_F(MainWindow, ToolbarCommandsBringTheirPanelsToFront) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    const struct {
        void (TZ7set1::*command)();
        const char* panel;
    } cases[] = {
        {&TZ7set1::listErrorsClicked, "Compiler Status"},
        {&TZ7set1::searchClicked, "Variable Search"},
    };
    for (const auto& c : cases) {
        (w.*c.command)();
        EXPECT_TRUE(w.panel(c.panel)->isVisible()) << c.panel;
        EXPECT_TRUE(inFront(w.panel(c.panel), w)) << c.panel;
    }

    const QList<QAction*> dropDown = w.actions().openButton->menu()->actions();
    // 12 entries: New, Open, and the ten recent actions, the first of which has the object name
    // "Name1".
    ASSERT_EQ(dropDown.size(), 12);
    EXPECT_EQ(dropDown[0]->text().toStdString(), "New");
    EXPECT_EQ(dropDown[1]->text().toStdString(), "Open");
    EXPECT_EQ(dropDown[2]->objectName().toStdString(), "Name1");
}

}  // namespace

namespace {

// Pressing a Status name selects it with kind letter 'D'. Dragging it carries the plain name as
// text and the kind letter followed by the name under DatabaseTabs::MimeType.
TEST_F(MainWindow, PressingADatabaseNameSelectsItAndDragsItWithItsKind) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    QListWidget* status = w.databaseTabs()->nameList(DatabaseKind::Status);
    ASSERT_EQ(status->count(), 2);
    // Emitting itemPressed directly reaches the window's handler without a real mouse press.
    Q_EMIT status->itemPressed(status->item(1));
    EXPECT_EQ(w.selectedVariable().toStdString(), "System.SecTrg");
    EXPECT_EQ(w.selectedVariableKind(), 'D');

    const std::unique_ptr<QMimeData> dragged(status->model()->mimeData({status->model()->index(1, 0)}));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->text().toStdString(), "System.SecTrg");
    EXPECT_EQ(dragged->data(DatabaseTabs::MimeType).toStdString(), "DSystem.SecTrg");

    for (int k = 0; k < z7::DatabaseKindCount; ++k) {
        const auto kind = static_cast<DatabaseKind>(k);
        // Every kind's list can be dragged except Tx.
        EXPECT_EQ(w.databaseTabs()->nameList(kind)->dragEnabled(), kind != DatabaseKind::Tx) << k;
    }
}

}  // namespace

namespace {

// Rebuilding the lists keeps each list's current row while that row still exists, and clears the
// selection once it falls out of range.
TEST_F(MainWindow, RebuildKeepsEachListSelectionWhileItIsInRange) {
    withLibrary();
    TZ7set1& w = start();
    z7::Jobrecord pump;
    pump.category = 1;
    pump.definitionNumber = 5;
    pump.name = "Well";
    // Binding 1 of definition 5 is a Float name, so "Well.Val" appears in the Float list after the
    // rebuild.
    pump.bindings[1] = "Well.Val";
    ASSERT_TRUE(w.project().appendInstance(pump));
    w.rebuildProjectLists();
    QListWidget* io = w.projectModules()->list(1);
    ASSERT_EQ(itemsOf(io), (std::vector<std::string> {"System...System", "Well...Analog input"}));
    EXPECT_EQ(itemsOf(w.databaseTabs()->nameList(DatabaseKind::Float)), std::vector<std::string> {"Well.Val"});

    io->setCurrentRow(1);
    w.rebuildProjectLists();
    // Row 1, "Well...Analog input", is still in range after a rebuild with the same instances, so
    // it stays selected.
    EXPECT_EQ(io->currentRow(), 1);
    EXPECT_EQ(w.projectModules()->selectedLine(), "Well...Analog input");

    w.project().removeInstance(2);
    w.rebuildProjectLists();
    // With the Well instance gone, the I/O list holds only System, so row 1 is out of range and
    // the selected line becomes "".
    EXPECT_EQ(io->count(), 1);
    EXPECT_EQ(w.projectModules()->selectedLine(), "");
}

}  // namespace

namespace {

// A pressed Float or Status name becomes the selected variable. Only while the search panel is
// visible does the press also fill the search field and run a search.
TEST_F(MainWindow, VariableSearchRunsOnPressedNamesWhileItIsShown) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    z7::Jobrecord well;
    well.category = 1;
    well.definitionNumber = 5;
    well.name = "Well";
    well.bindings[1] = "Well.Val";
    z7::Jobrecord scaler;
    scaler.category = 2;
    scaler.definitionNumber = 12;
    scaler.name = "Sc";
    // The scaler uses "Well.Val" as its binding 1, so searching for that name finds the instance
    // "Sc".
    scaler.bindings[1] = "Well.Val";
    scaler.bindings[2] = "Sc.Out";
    ASSERT_TRUE(w.project().appendInstance(well) && w.project().appendInstance(scaler));
    z7::TelemetryRow tx;
    tx[z7::TlmPort] = "1";
    tx[z7::TlmType] = "Integer";
    tx[z7::TlmName] = "FLOW";
    w.project().txRows.push_back(tx);
    w.rebuildProjectLists();
    QListWidget* floats = w.databaseTabs()->nameList(DatabaseKind::Float);
    // The Float list is sorted: "Sc.Out" before "Well.Val".
    ASSERT_EQ(itemsOf(floats), (std::vector<std::string> {"Sc.Out", "Well.Val"}));
    VariableSearchPanel* search = w.variableSearchPanel();

    // Hidden panel: the press selects but does not search.
    Q_EMIT floats->itemPressed(floats->item(1));
    EXPECT_EQ(w.selectedVariable().toStdString(), "Well.Val");
    EXPECT_EQ(w.selectedVariableKind(), 'F');
    // Opening the search panel does not search for the name already selected: the field and the
    // results start empty.
    w.searchClicked();
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(inFront(search, w));
    EXPECT_TRUE(search->searchField()->text().isEmpty());
    EXPECT_EQ(search->results()->count(), 0);

    Q_EMIT floats->itemPressed(floats->item(1));
    EXPECT_EQ(search->searchField()->text().toStdString(), "Well.Val");
    ASSERT_GT(search->results()->count(), 0);
    EXPECT_NE(search->results()->item(0)->text().indexOf("Sc"), -1) << search->results()->item(0)->text().toStdString();

    // A TX name is neither selected nor searched.
    QListWidget* txList = w.databaseTabs()->nameList(DatabaseKind::Tx);
    ASSERT_EQ(itemsOf(txList), std::vector<std::string> {"P1DWB.FLOW"});
    // Pressing the Tx name leaves both the selection and the search field unchanged.
    Q_EMIT txList->itemPressed(txList->item(0));
    EXPECT_EQ(w.selectedVariable().toStdString(), "Well.Val");
    EXPECT_EQ(search->searchField()->text().toStdString(), "Well.Val");

    for (QAbstractButton* b : search->findChildren<QAbstractButton*>())
        if (b->text() == "Cancel") b->click();
    EXPECT_FALSE(search->isVisible());
    Q_EMIT floats->itemPressed(floats->item(0));
    EXPECT_EQ(w.selectedVariable().toStdString(), "Sc.Out");
    // With the panel closed, the press updates the selection but the field keeps the last search.
    EXPECT_EQ(search->searchField()->text().toStdString(), "Well.Val") << "no search while the panel is closed";
}

}  // namespace

// New and Open replace the project under the editors: none of them may stay open to save an old
// project's display, array, table or report into the new one.
TEST_F(MainWindow, NewClosesEveryEditorOfTheOldProject) {
    // Each editor is brought up with showInFront, and all of them must be hidden after newClicked.
    withLibrary();
    TZ7set1& w = start();
    const char* editors[] = {"Display/Report Editor", "TLM Workbox", "Multiplier...", "Special TLM Fields",
                             "Table Editor", "Speech Report Setup"};
    for (const char* editor : editors) {
        w.showInFront(w.panel(editor));
        ASSERT_FALSE(w.panel(editor)->isHidden()) << editor;
    }
    w.newClicked();
    for (const char* editor : editors) EXPECT_TRUE(w.panel(editor)->isHidden()) << editor;
}


// The project is saved first so it has a path and a title, and then marked changed, so every Open
// asks the delete question before choosing a file.
TEST_F(MainWindow, OpenThatIsCancelledOrFailsKeepsTheProjectItsMarkAndItsEditors) {
    withLibrary();
    TZ7set1& w = start();
    const std::string path = dir.file("pump.zxn");
    dialogs.fileAnswers.push_back(path);
    w.saveClicked();
    w.project().projectNotes = "pump station";
    w.project().markChanged();
    w.showInFront(w.panel("Table Editor"));
    dir.write("notes.txt", "not a project\r\n");

    struct Case {
        const char* what;
        // nullopt answers the file dialog as cancelled.
        std::optional<std::string> chosen;
        const char* error;  // "" for none
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, ""},
        {"not a project", dir.file("notes.txt"), "Referenced file is not Z7/Z3 program."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        dialogs.fileAnswers = {c.chosen};
        w.openClicked();
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.front(), "confirm: Project has changed, OK to delete?");
        // The error text is tested for being non-empty. In the cancelled case only the confirm
        // question is shown.
        if (*c.error) {
            ASSERT_EQ(dialogs.shown.size(), 2u);
            EXPECT_NE(dialogs.shown[1].find(c.error), std::string::npos) << dialogs.shown[1];
            // Only the error case dereferences chosen, and that case has a path. The message names
            // the refused file.
            EXPECT_NE(dialogs.shown[1].find(*c.chosen), std::string::npos) << dialogs.shown[1];
        } else {
            EXPECT_EQ(dialogs.shown.size(), 1u);
        }
        // After either case, the notes, title, save action, status marks and open Table Editor are
        // all as they were before openClicked.
        EXPECT_EQ(w.project().projectNotes, "pump station");
        EXPECT_EQ(w.windowTitle().toStdString(), "V5.63  " + path);
        EXPECT_TRUE(w.actions().save->isEnabled());
        EXPECT_EQ(w.statusPanel(2)->text().toStdString(), "  Need to save...  Need to compile...");
        EXPECT_FALSE(w.panel("Table Editor")->isHidden()) << "the open project's editor stays";
    }
}

TEST_F(MainWindow, CaptionsAreTheAccessibleNamesOfTheirControls) {
    withLibrary();
    TZ7set1& w = start();
    const QList<QWidget*> widgets = w.findChildren<QWidget*>();
    // A caption counts only when the widget's accessibleName and the name reported through
    // QAccessible both equal it.
    auto named = [&widgets](const QString& name) {
        return std::any_of(widgets.begin(), widgets.end(), [&name](const QWidget* widget) {
            if (widget->accessibleName() != name) return false;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
            return accessible && accessible->text(QAccessible::Name) == name;
        });
    };
    for (const char* caption : {"Category...", "Data Base...", "Data Size...", "Spec Grouping...", "Row Type:",
                                "Font Size:", "Com Mode:", "Start", "Word Length:", "Select Z7 Cards",
                                "Documentation File Name:", "Card to Drag:", "TLM Array Entries:"})
        EXPECT_TRUE(named(caption)) << caption;

    // Every titled group of the panels, and every field a label is the buddy of, carries its caption.
    for (const QWidget* panel : w.panels())
        for (const QGroupBox* box : panel->findChildren<QGroupBox*>())
            if (!box->title().isEmpty()) {
                // "&" is removed from the title before comparing, so a shortcut marker never
                // becomes part of the spoken name.
                EXPECT_EQ(box->accessibleName(), QString(box->title()).remove('&'));
            }
    for (const QLabel* label : w.findChildren<QLabel*>())
        if (label->buddy() && !label->text().isEmpty()) {
            // A label with text and a buddy must give that buddy a non-empty accessible name.
            EXPECT_FALSE(label->buddy()->accessibleName().isEmpty()) << label->text().toStdString();
        }
}

// Checks at real size that no caption in the communications panel and no address in the Debug
// grids is cut off.
TEST_F(MainWindow, NoCaptionOrAddressIsClippedAtActualSize) {
    withLibrary();
    TZ7set1& w = start();
    w.show();

    // Every group of "Communications Setup" is wide enough for its title and its choices.
    w.comPortClicked();
    for (const QGroupBox* box : w.communicationsPanel()->findChildren<QGroupBox*>()) {
        SCOPED_TRACE(box->title().toStdString());
        EXPECT_LE(box->minimumSizeHint().width(), box->width());
        for (const QRadioButton* radio : box->findChildren<QRadioButton*>())
            if (!radio->text().isEmpty()) {
                EXPECT_LE(radio->sizeHint().width(), radio->width()) << radio->text().toStdString();
                // The radio button has to end inside its group's width, not just be wide enough
                // itself.
                EXPECT_LT(radio->geometry().right(), box->width()) << radio->text().toStdString();
            }
    }

    // The Debug grids show the whole address next to a long name.
    w.modeButton(Mode::Debug)->click();
    DatabaseTabs* db = w.databaseTabs();
    for (const DatabaseKind kind : {DatabaseKind::Float, DatabaseKind::Status, DatabaseKind::String}) {
        db->setCurrentIndex(static_cast<int>(kind));
        QTableWidget* grid = db->grid(kind);
        SCOPED_TRACE(grid->objectName().toStdString());
        // A single row with a long name and a six-character address tests the address column next
        // to a wide name column.
        const std::vector<std::vector<std::string>> rows = {
            {"Station.Reservoir.LevelAverage", "-12345.678", "FFFFFF", "7"}};
        z7ui::fillGrid(grid, rows);
        QApplication::processEvents();
        // Column 2 holds the address. It must fit both "FFFFFF" in the grid's font and "Address"
        // in the header's font, and must end within the viewport.
        const int address = 2;
        const int needed = grid->fontMetrics().horizontalAdvance("FFFFFF");
        EXPECT_GE(grid->columnWidth(address), needed);
        EXPECT_GE(grid->columnWidth(address), grid->horizontalHeader()->fontMetrics().horizontalAdvance("Address"));
        EXPECT_LE(grid->columnViewportPosition(address) + grid->columnWidth(address), grid->viewport()->width());
    }
}

TEST_F(MainWindow, KeysCompileStepThroughTheLibraryTabsAndCancelPanels) {
    withLibrary();
    TZ7set1& w = start();
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // Activation can arrive later, so events are processed up to 100 times until the window is
    // active.
    for (int i = 0; i < 100 && !w.isActiveWindow(); ++i) QApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());

    // Ctrl+Tab steps forward through the library tabs, wrapping; Ctrl+Shift+Tab back.
    LibraryTabs* tabs = w.libraryTabs();
    // Starting on the last tab, Ctrl+Tab wraps to tab 0 and Ctrl+Shift+Tab wraps back to the last
    // tab.
    tabs->setCurrentIndex(tabs->count() - 1);
    w.projectModules()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->isOpen()) << "the tabs take the focus and open";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);

    // Escape in a panel does what its Cancel or Close does; an edit in a field of it comes first.
    w.preferencesClicked();
    QWidget* preferences = w.panel("Preferences");
    ASSERT_TRUE(preferences->isVisible());
    QLineEdit* field = preferences->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // Escape in the preferences text field closes the panel just as Cancel would.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(preferences->isVisible());
    w.notesClicked();
    QWidget* notes = w.panel("UserNotes");
    ASSERT_TRUE(notes->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(notes->isVisible());

    // F9 compiles.
    w.project().markChanged();
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_TRUE(w.panel("Compiler Status")->isVisible());
    z7::test::waitForCompile(w);
}
