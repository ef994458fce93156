// The order in which panels hide each other, what the user drags from staying in sight, the
// library's tab captions all shown, and the keys of the panels.
#include "app/Files.h"
#include "app/Text.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"
#include "app/ui/PreferencesPanel.h"
#include "shell/TZ7set1.h"
#include "uikit/WrappingTabBar.h"

#include "PointerEvents.h"
#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

const char* const Library =
    "12|2|Scaler|Scales an input|FISS.Input.In|FOSS.Output.Out|\\\r\n"
    "57|1|System|Controller values|ICSS.A.A|ICSS.B.B|ICSS.C.C|ICSS.D.D|ICSS.E.E|ICSS.F.F|ICSS.G.G|ICSS.H.H|"
    "ICSS.I.I|ICSS.J.J|DOSS.Boot.BootTrg|DOSS.Second.SecTrg|IOSS.Logon.Logon|\\\r\n";

QRect inWindow(const QWidget* widget) { return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()); }

// The visible panels drawn over a part of source, by caption.
std::vector<std::string> panelsCovering(const TZ7set1& w, const QWidget* source) {
    std::vector<std::string> covering;
    const QObjectList& order = source->parentWidget()->children();
    for (const QGroupBox* panel : w.panels())
        if (panel->isVisible() && panel->parentWidget() == source->parentWidget() &&
            order.indexOf(panel) > order.indexOf(source) && inWindow(panel).intersects(inWindow(source)))
            covering.push_back(panel->title().toStdString());
    return covering;
}

class PanelOrder : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        dir.write("Z7System/Z7MODDEF.TXT", Library);
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        for (int i = 0; i < 100 && !window->isActiveWindow(); ++i) QApplication::processEvents();
    }

    // Every panel but the project's modules put away, as after start-up with the cage closed.
    void onlyTheModulesPanel() {
        for (QGroupBox* panel : window->panels()) panel->setVisible(panel == window->projectModules());
    }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(PanelOrder, NoPanelCoversWhatThePanelInFrontTakesDragsFrom) {
    TZ7set1& w = *window;
    const auto& panels = w.panels();
    int pairsWithDrags = 0;
    for (QGroupBox* first : panels)
        for (QGroupBox* then : panels) {
            if (first == then) continue;
            const PanelEntry* entry = w.registry().entry(then);
            ASSERT_NE(entry, nullptr);
            if (entry->dragSources.empty()) continue;
            ++pairsWithDrags;
            onlyTheModulesPanel();
            w.showInFront(first);
            w.showInFront(then);
            SCOPED_TRACE(first->title().toStdString() + " then " + then->title().toStdString());
            ASSERT_TRUE(then->isVisible());
            for (const QWidget* source : entry->dragSources) EXPECT_EQ(panelsCovering(w, source), std::vector<std::string> {});
        }
    // The module workspace, the variable search, the display, telemetry, ladder, table and speech
    // editors and the watch window take what is dragged from the databases.
    EXPECT_EQ(pairsWithDrags, 8 * (static_cast<int>(panels.size()) - 1));
}

// The way a new user goes: the card cage is up at start, a click in the library opens the
// workspace, which shows itself; the cage must not stay over the databases.
TEST_F(PanelOrder, ThePanelsOpenedOverTheCageShowTheDatabases) {
    TZ7set1& w = *window;
    ASSERT_TRUE(w.panel("Select Z7 Cards")->isVisible());
    const QWidget* databases = w.databaseTabs();
    EXPECT_FALSE(panelsCovering(w, databases).empty()) << "the cage is over the databases at start";

    w.libraryTabs()->setCurrentIndex(1);
    z7::test::pressRow(w.libraryTabs()->categoryList(2), 0);
    ASSERT_TRUE(w.workspacePanel()->isVisible());
    EXPECT_FALSE(w.panel("Select Z7 Cards")->isVisible());
    EXPECT_EQ(panelsCovering(w, databases), std::vector<std::string> {});
    EXPECT_EQ(panelsCovering(w, w.libraryTabs()), std::vector<std::string> {});

    // The documentation choices come over the workspace but leave it and its edit where they are;
    // the next panel that takes drags puts the choices away.
    w.workspacePanel()->nameField()->setText("PUMP");
    w.documentClicked();
    EXPECT_TRUE(w.panel("Documentation Choices")->isVisible());
    EXPECT_TRUE(w.workspacePanel()->isVisible());
    w.searchClicked();
    EXPECT_FALSE(w.panel("Documentation Choices")->isVisible());
    EXPECT_EQ(panelsCovering(w, databases), std::vector<std::string> {});
}

// Every caption whole, apart from the others, within the pane (collapsed, for the library), and
// no scroll arrows.
void expectAllCaptionsShown(const QTabWidget* tabs, const QWidget* window) {
    const auto* bar = static_cast<const WrappingTabBar*>(tabs->tabBar());
    const QRect pane = inWindow(tabs);
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        const QRect caption = bar->captionRect(i).translated(bar->mapTo(window, QPoint(0, 0)));
        EXPECT_TRUE(pane.contains(caption));
        EXPECT_GE(caption.width(), bar->fontMetrics().horizontalAdvance(tabs->tabText(i)));
        EXPECT_GE(caption.height(), bar->fontMetrics().height());
        for (int j = 0; j < i; ++j) EXPECT_FALSE(bar->captionRect(j).intersects(bar->captionRect(i)));
    }
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
}

TEST_F(PanelOrder, EveryTabCaptionOfTheLibraryAndTheDatabasesIsShownWhole) {
    TZ7set1& w = *window;
    LibraryTabs* tabs = w.libraryTabs();
    tabs->collapse();
    QApplication::processEvents();
    WrappingTabBar* bar = tabs->captions();
    ASSERT_EQ(tabs->count(), 10);
    EXPECT_GE(bar->rowCount(), 2);
    EXPECT_EQ(tabs->height(), LibraryTabs::CollapsedHeight);
    expectAllCaptionsShown(tabs, &w);
    ASSERT_EQ(w.databaseTabs()->count(), 6);
    expectAllCaptionsShown(w.databaseTabs(), &w);

    // A click on a caption of the second row chooses that tab and opens the pane.
    const int last = tabs->count() - 1;
    z7::test::pressAt(bar, bar->captionRect(last).center());
    EXPECT_EQ(tabs->currentIndex(), last);
    EXPECT_TRUE(tabs->isOpen());
}

TEST_F(PanelOrder, EscapeClosesAPanelOpenedFromTheMenuWhereverTheFocusIs) {
    TZ7set1& w = *window;
    QListWidget* integers = w.databaseTabs()->nameList(z7::DatabaseKind::Integer);
    QGroupBox* preferences = w.panel("Preferences");

    integers->setFocus();
    w.actions().preferences->trigger();
    ASSERT_TRUE(preferences->isVisible());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(preferences->isAncestorOf(QApplication::focusWidget())) << "the panel in front takes the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(preferences->isVisible());

    // The user went back to a database list: Escape still closes the panel in front.
    w.actions().preferences->trigger();
    integers->setFocus();
    QTest::keyClick(integers, Qt::Key_Escape);
    EXPECT_FALSE(preferences->isVisible());
    EXPECT_TRUE(w.projectModules()->isVisible()) << "the panel behind all others has no Cancel";

    // The load gauge leaves the focus where the user types.
    w.panel("Load Progress:")->show();
    w.panel("Load Progress:")->raise();
    EXPECT_EQ(QApplication::focusWidget(), integers);
}

TEST_F(PanelOrder, EnterAcceptsAndOpensWhatAClickSelects) {
    TZ7set1& w = *window;
    // Enter in a field of "Preferences" saves them, as its Save does.
    w.preferencesClicked();
    QLineEdit* field = w.preferencesPanel()->systemDirectory();
    field->setFocus();
    field->setText("/elsewhere/");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(w.panel("Preferences")->isVisible());
    const auto lines = z7::splitLines(dir.read("Z7Setup.ini"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "/elsewhere/"), lines.end());

    // Enter on a line of a list opens it as its button does; a double click as well.
    ProjectModulesPanel* modules = w.projectModules();
    modules->list(1)->setCurrentRow(0);
    modules->list(1)->setFocus();
    QTest::keyClick(modules->list(1), Qt::Key_Return);
    ASSERT_TRUE(w.workspacePanel()->isVisible()) << "Details";
    EXPECT_EQ(w.workspacePanel()->nameField()->text().toStdString(), "System");
    w.workspacePanel()->hide();
    QListWidget* list = modules->list(1);
    z7::test::doubleClickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
    EXPECT_TRUE(w.workspacePanel()->isVisible());
    w.workspacePanel()->hide();

    // Enter on a library module places it, as a click does; Enter in the name then saves it.
    QListWidget* math = w.libraryTabs()->categoryList(2);
    w.libraryTabs()->setCurrentIndex(1);
    math->setFocus();
    math->setCurrentRow(0);
    QTest::keyClick(math, Qt::Key_Return);
    ASSERT_TRUE(w.workspacePanel()->isVisible());
    QWidget* name = QApplication::focusWidget();
    ASSERT_EQ(name, w.workspacePanel()->nameField());
    QTest::keyClicks(name, "PUMP");
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(w.workspacePanel()->isVisible());
    EXPECT_EQ(w.project().instanceCount(), 2);
}

TEST_F(PanelOrder, TabReachesTheToolbarCommands) {
    TZ7set1& w = *window;
    QToolButton* open = w.actions().openButton;
    open->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(open->hasFocus());
    QTest::keyClick(open, Qt::Key_Tab);
    auto* next = qobject_cast<QToolButton*>(QApplication::focusWidget());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->defaultAction(), w.actions().saveAs);
}

}  // namespace
