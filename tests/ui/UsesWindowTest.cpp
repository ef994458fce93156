// Find Uses, Go to Definition and Rename in the main window: the name taken from the focused list,
// the uses listed with their read/write marks, a row opening its place, and a rename shown, asked
// and undone as one step.
#include "shell/UsesController.h"
#include "shell/TZ7set1.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "ladder/ui/LadderGrid.h"
#include "library/ModuleWorkspace.h"
#include "library/ui/DatabaseTabs.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class UsesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
        ASSERT_TRUE(window->commands().openPath(Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn"));
    }
    UsesController& uses() { return *window->uses(); }
    // Selects and focuses a name of a database list, as a click does.
    void focusEntry(z7::DatabaseKind kind, const QString& name) {
        // Only an exact match of name is used, and the first match is selected.
        QListWidget* list = window->databaseTabs()->nameList(kind);
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << name.toStdString();
        list->setCurrentItem(items.front());
        window->activateWindow();
        // Events are processed up to 100 times until the window is active, because focus only
        // takes inside the active window. The asserts in this helper are why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        for (int i = 0; i < 100 && !window->isActiveWindow(); ++i) QCoreApplication::processEvents();
        list->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), list);
    }
    QStringList row(int r) {
        QTreeWidgetItem* item = uses().list()->topLevelItem(r);
        // Returns the three column texts of a row, or an empty list past the end, so a missing row
        // fails the comparison.
        return item ? QStringList {item->text(0), item->text(1), item->text(2)} : QStringList {};
    }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(UsesWindow, FindUsesListsTheFocusedNameAndARowOpensItsPlace) {
    ASSERT_NO_FATAL_FAILURE(focusEntry(z7::DatabaseKind::Status, "PUMP1FLT.In"));
    uses().findUsesAction()->trigger();
    EXPECT_TRUE(uses().dock()->isVisible());
    // The dock's title carries the name and its count of uses.
    EXPECT_EQ(uses().dock()->windowTitle(), "Uses of PUMP1FLT.In (6)");
    // The columns are the read/write mark, the place and the name used there.
    EXPECT_EQ(row(0), (QStringList {"write", "module PUMP1FLT, entry 6 (output Input state)", "PUMP1FLT.In"}));
    EXPECT_EQ(row(1).mid(0, 2), (QStringList {"read", "module ALT, entry 2 (input Pump 1 failed)"}));
    // Enter on the row opens ALT in the Module Workspace at the input.
    Q_EMIT uses().list()->itemActivated(uses().list()->topLevelItem(1), 0);
    const z7::ModuleWorkspace& workspace = window->session().workspace();
    ASSERT_TRUE(workspace.isOpen());
    EXPECT_EQ(window->project().instance(workspace.currentInstance()).name, "ALT");
}

TEST_F(UsesWindow, GoToDefinitionOpensTheLadderCellOfACoil) {
    ASSERT_NO_FATAL_FAILURE(focusEntry(z7::DatabaseKind::Status, "HIGHLVL.Coil"));
    uses().goToDefinitionAction()->trigger();
    const QModelIndex cell = window->ladderEditor()->grid()->currentIndex();
    // The coil's cell is expected at row 2, column 7 of the ladder grid.
    EXPECT_EQ(cell.row(), 2);
    EXPECT_EQ(cell.column(), 7);
}

TEST_F(UsesWindow, RenameShowsThePlacesAsksAndIsOneUndoableStep) {
    const z7::RenameTarget wetwell {z7::SiteKind::Instance, "WETWELL", {}};
    // Refused, with the reason; answered No, nothing changes.
    EXPECT_FALSE(uses().renameTo(wetwell, "PUMP1"));
    EXPECT_EQ(dialogs.shown.back(), "error: Cannot rename module WETWELL: Module name already in use");
    dialogs.confirmAnswers = {false};
    EXPECT_FALSE(uses().renameTo(wetwell, "LT101"));
    // Matching at position 0 checks only the start of the question: the count of places and the
    // first place listed.
    EXPECT_EQ(dialogs.shown.back().rfind("confirm: Renaming module WETWELL to LT101 changes 17 places:\nmodule WETWELL (module): WETWELL -> LT101\n", 0), 0u)
        << dialogs.shown.back();
    EXPECT_EQ(window->project().instance(4).name, "WETWELL");

    EXPECT_TRUE(uses().renameTo(wetwell, "LT101"));
    EXPECT_EQ(window->project().instance(4).name, "LT101");
    // Instance 12's binding and the float list follow the new name.
    EXPECT_EQ(window->project().instance(12).binding(1), "LT101.Val");
    EXPECT_FALSE(window->databaseTabs()->nameList(z7::DatabaseKind::Float)->findItems("LT101.Val", Qt::MatchExactly).isEmpty());

    // One undo restores the name, the binding and the telemetry row together.
    ASSERT_TRUE(window->session().undo());
    EXPECT_EQ(window->project().instance(4).name, "WETWELL");
    EXPECT_EQ(window->project().instance(12).binding(1), "WETWELL.Val");
    EXPECT_EQ(window->project().txRows[0][z7::TlmName], "WETWELL.Val");
}

}  // namespace
