/*
 * Drives the application window with Qt test events to check the module tree panel and the
 * engineer-mode definition panel, using a copy of the system module definition file in a temporary
 * folder. SetUp builds a fresh window for every test, so each test starts with no dialog shown.
 * ScriptedDialogs records every message as an "error: ..." or "confirm: ..." string in shown and
 * answers confirmations from the queued confirmAnswers. The lines helpers flatten both the Qt view
 * and a tree built by z7::buildModuleTree into indented name lines, so a whole view can be
 * compared with the model in one equality.
 */
#include "shell/TZ7set1.h"
#include "library/DefinitionPanel.h"
#include "library/ModuleTree.h"
#include "library/ModuleWorkspace.h"
#include "library/ui/DefinitionPanelWidget.h"
#include "library/ui/LibraryTabs.h"
#include "library/ui/ModuleTreePanel.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Z7_SOURCE_DIR is a string literal joined to the path at compile time, so this is a fixed path
// into the source tree.
const char* const ExampleProject = Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn";

class TreeWindow : public ::testing::Test {
protected:
    // testApplication comes first because Qt widgets need an application object before any of them
    // is built; the definition file is copied before the window is constructed on dir.dir().
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::copy_file(Z7_SOURCE_DIR "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
        QApplication::processEvents();
        // The streamed front() is only evaluated when the assertion fails, which is when shown is
        // non-empty, so it never reads an empty vector.
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
    }
    TZ7set1& w() { return *window; }

    // Every node of the view as "name" lines, depth first, each indented by its depth.
    static std::vector<std::string> lines(const QTreeWidget* view) {
        std::vector<std::string> out;
        // A std::function is used because a lambda cannot call itself by name; a top item A with
        // one child B yields "A" then " B".
        std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
            out.push_back(std::string(static_cast<std::size_t>(depth), ' ') + item->text(0).toStdString());
            for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < view->topLevelItemCount(); ++i) walk(view->topLevelItem(i), 0);
        return out;
    }
    // Mirrors the view overload line for line, so equal vectors mean the same names in the same
    // order at the same depths.
    static std::vector<std::string> lines(const std::vector<z7::TreeNode>& nodes, int depth = 0) {
        std::vector<std::string> out;
        for (const z7::TreeNode& node : nodes) {
            out.push_back(std::string(static_cast<std::size_t>(depth), ' ') + node.name);
            for (const std::string& line : lines(node.children, depth + 1)) out.push_back(line);
        }
        return out;
    }
    // MatchRecursive searches below the top level too; only the first match is returned, and null
    // lets tests assert that a name is gone.
    QTreeWidgetItem* findNode(const QString& name) {
        const auto found = w().moduleTreePanel()->tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    void selectNode(const QString& name) {
        QTreeWidgetItem* item = findNode(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        QTreeWidget* view = w().moduleTreePanel()->tree();
        // Expanding and scrolling first gives the item a visible rectangle; a collapsed or
        // off-screen item would make the click miss it.
        view->expandAll();
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
        ASSERT_EQ(view->currentItem(), item);
    }
    // Buttons are looked up by their exact caption, so a changed caption breaks every click that
    // uses it.
    void click(const QString& caption) { QTest::mouseClick(w().moduleTreePanel()->button(caption), Qt::LeftButton); }

    // Members are destroyed in reverse order, so the window goes before the dialogs object it was
    // given and before the temporary folder.
    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(TreeWindow, ExampleProjectTreeIsEditedAndDeletedFrom) {
    // ASSERT stops the test when the example project fails to load, since every later check reads
    // its instances.
    ASSERT_TRUE(w().commands().openPath(ExampleProject));
    ModuleTreePanel* tree = w().moduleTreePanel();
    QTreeWidget* view = tree->tree();

    // " Tree   " without a selection says so and shows the whole project.
    w().projectModules()->list(1)->clearSelection();
    QPushButton* treeButton = nullptr;
    // The caption is matched with its padding spaces exactly as shown on the button.
    for (QPushButton* b : w().projectModules()->findChildren<QPushButton*>())
        if (b->text() == " Tree   ") treeButton = b;
    ASSERT_NE(treeButton, nullptr);
    QTest::mouseClick(treeButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry");
    ASSERT_TRUE(tree->isVisible());
    // The view must equal the model's own tree built from the same project and library with the
    // same arguments.
    EXPECT_EQ(lines(view), lines(z7::buildModuleTree(w().project(), w().library(), 1, false)));
    // With no entry selected, the first root becomes the current item.
    EXPECT_EQ(view->currentItem(), view->topLevelItem(0));
    // The level transmitter feeds the pump call, which feeds the alternator.
    QTreeWidgetItem* wetwell = findNode("WETWELL");
    ASSERT_NE(wetwell, nullptr);
    ASSERT_NE(findNode("CALL"), nullptr);
    EXPECT_EQ(findNode("CALL")->parent(), wetwell);
    EXPECT_EQ(findNode("ALT")->parent(), findNode("CALL"));

    click("Expand All");
    EXPECT_TRUE(wetwell->isExpanded());
    EXPECT_TRUE(findNode("CALL")->isExpanded());
    click("Collapse All");
    EXPECT_FALSE(wetwell->isExpanded());

    // The tree of one instance.
    QListWidget* control = w().projectModules()->list(3);
    w().projectModules()->tabs()->setCurrentIndex(2);
    // A prefix match is used because each line carries more text after the instance name.
    const auto call = control->findItems("CALL...", Qt::MatchStartsWith);
    ASSERT_FALSE(call.isEmpty());
    control->setCurrentItem(call.front());
    QTest::mouseClick(treeButton, Qt::LeftButton);
    // A single root means only the selected instance's tree is shown; Full Tree then brings back
    // every root.
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(view->topLevelItem(0)->text(0).toStdString(), "CALL");
    click("Full Tree");
    EXPECT_GT(view->topLevelItemCount(), 1);

    // Edit Module opens the workspace; Cancel and Save come back to the tree.
    view->setCurrentItem(nullptr);
    view->clearSelection();
    click("Edit Module");
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry in the tree");
    selectNode("ALT");
    click("Edit Module");
    ModuleWorkspacePanel* workspace = w().workspacePanel();
    ASSERT_TRUE(workspace->isVisible());
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(workspace->nameField()->text().toStdString(), "ALT");
    // Cancel returns to the tree because the tree session is still open.
    QTest::mouseClick(workspace->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(workspace->isVisible());
    EXPECT_TRUE(tree->isVisible());

    selectNode("ALT");
    click("Edit Module");
    // selectAll makes the typed text replace the old name instead of being appended to it.
    workspace->nameField()->selectAll();
    QTest::keyClicks(workspace->nameField(), "ALTERNATOR");
    QTest::mouseClick(workspace->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(workspace->isVisible());
    EXPECT_TRUE(tree->isVisible());
    // After Save the tree is rebuilt, so the old name no longer appears and the new one does.
    EXPECT_EQ(findNode("ALT"), nullptr);
    ASSERT_NE(findNode("ALTERNATOR"), nullptr);

    // Delete from Project asks, deletes the instance of the node and shows the full tree.
    const int before = w().project().instanceCount();
    selectNode("ALTERNATOR");
    // Only the first confirmation is answered No; the second delete queues no answer.
    dialogs.confirmAnswers = {false};
    click("Delete from Project");
    EXPECT_EQ(dialogs.shown.back(), "confirm: Confirm OK to delete?");
    EXPECT_EQ(w().project().instanceCount(), before);
    selectNode("ALTERNATOR");
    click("Delete from Project");
    EXPECT_EQ(w().project().instanceCount(), before - 1);
    EXPECT_EQ(findNode("ALTERNATOR"), nullptr);
    // After a delete the view is the full tree again, not the subtree that was shown before.
    EXPECT_EQ(lines(view), lines(z7::buildModuleTree(w().project(), w().library(), 1, false)));
    EXPECT_TRUE(w().project().needToSave);

    // After Close the workspace no longer returns to the tree.
    click("Close");
    EXPECT_FALSE(tree->isVisible());
    EXPECT_FALSE(w().session().tree().treeOpen());
    // Opens Details on the first instance of list 1; its Cancel must not reopen the closed tree.
    w().projectModules()->tabs()->setCurrentIndex(0);
    w().projectModules()->list(1)->setCurrentRow(0);
    for (QPushButton* b : w().projectModules()->findChildren<QPushButton*>())
        if (b->text() == "Details") QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_TRUE(workspace->isVisible());
    QTest::mouseClick(workspace->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(tree->isVisible());
}

TEST_F(TreeWindow, EngineerModeShowsTheDefinitionAndWalksItsRows) {
    const z7::ModuleLibrary& library = w().library();
    // ASSERT_GT fails the test when the definition is missing, so number is a valid definition
    // number below.
    const int number = library.findDefinitionByName("Analog input 4-20");
    ASSERT_GT(number, 0);
    const z7::Modul& modul = library.definition(number);
    ASSERT_GT(modul.outputCount, 0);
    // At least two inputs or constants are needed, because grid row 1 and entries[2] are read
    // below.
    ASSERT_GT(modul.inputsAndConstants(), 1);

    // In Engineer mode a library click opens the definition panel instead of the module workspace.
    w().modeButton(z7::Mode::Engineer)->click();
    LibraryTabs* tabs = w().libraryTabs();
    tabs->setCurrentIndex(0);
    tabs->open();
    QListWidget* list = tabs->categoryList(1);
    const auto found = list->findItems("Analog input 4-20", Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());

    DefinitionPanelWidget* panel = w().definitionPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(w().workspacePanel()->isVisible());
    EXPECT_EQ(panel->title().toStdString(), "Define Module for Library");
    EXPECT_EQ(panel->nameField()->text().toStdString(), "Analog input 4-20");
    EXPECT_EQ(panel->numberField()->text().toInt(), number);
    EXPECT_EQ(panel->categoryGroup()->checkedId(), 1);
    EXPECT_TRUE(panel->codeInZex7()->isChecked());
    EXPECT_EQ(panel->cardSpecField()->text().toStdString(), z7::DefinitionPanel::cardSpecText(modul.cardSpec));
    // The counter shows the byte length of the text in the local 8-bit encoding, not its count of
    // QChars.
    EXPECT_EQ(panel->descriptionChars()->text().toInt(),
              static_cast<int>(panel->descriptionBox()->toPlainText().toLocal8Bit().size()));
    // The inputs grid has 40 rows whatever the number of entries.
    EXPECT_EQ(panel->inputsGrid()->rowCount(), 40);
    // Entries are numbered from 1, so grid row r shows entries[r + 1]; row 1 shows entries[2].
    EXPECT_EQ(panel->inputsGrid()->item(1, 0)->text().toStdString(), modul.entries[2].prompt);
    // Outputs follow the inputs and constants: with 3 of those, the first output is entries[4],
    // shown on outputs row 0.
    const int firstOutput = modul.inputsAndConstants() + 1;
    EXPECT_EQ(panel->outputsGrid()->item(0, 1)->text().toStdString(), modul.entries[firstOutput].suffix);

    // Walking the rows shows each code as radio choices; a changed choice is kept for the row.
    QTableWidget* inputs = panel->inputsGrid();
    // Clicking row 0 loads entries[1] into the prompt field and sets the radio groups from its
    // code.
    QTest::mouseClick(inputs->viewport(), Qt::LeftButton, {}, inputs->visualItemRect(inputs->item(0, 0)).center());
    EXPECT_EQ(panel->promptString()->text().toStdString(), modul.entries[1].prompt);
    // The expected ids come from DefinitionPanel::showCode on the same code, so the check follows
    // that mapping rather than fixed ids.
    z7::DefinitionPanel::Choices expected;
    z7::DefinitionPanel::showCode(modul.entries[1].code, expected);
    EXPECT_EQ(panel->databaseGroup()->checkedId(), expected.database);
    EXPECT_EQ(panel->groupingGroup()->checkedId(), expected.grouping);
    // Typing into the prompt updates the grid cell on every key.
    QTest::keyClicks(panel->promptString(), "X");
    EXPECT_EQ(inputs->item(0, 0)->text().toStdString(), modul.entries[1].prompt + "X");
    panel->databaseGroup()->button(5)->click();  // "String"
    panel->sizeGroup()->button(1)->click();      // "Array"

    QTableWidget* outputs = panel->outputsGrid();
    QTest::mouseClick(outputs->viewport(), Qt::LeftButton, {}, outputs->visualItemRect(outputs->item(0, 1)).center());
    EXPECT_EQ(panel->promptString()->text().toStdString(), modul.entries[firstOutput].suffix);
    // After leaving row 1, the session holds that row's code rebuilt from the changed radio
    // choices; only its first three letters are checked.
    EXPECT_EQ(w().session().definition().inputCode(1).substr(0, 3), "SIA");
    z7::DefinitionPanel::Choices output;
    z7::DefinitionPanel::showCode(modul.entries[firstOutput].code, output);
    EXPECT_EQ(panel->databaseGroup()->checkedId(), output.database);

    // Cancel drops it all; the library and the project stay as they were.
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // The library keeps the old prompt while the grid still shows the edited one, until the panel
    // is loaded again.
    EXPECT_EQ(library.definition(number).entries[1].prompt + "X", inputs->item(0, 0)->text().toStdString());
    // The project still has only its starting instance and is not marked as changed.
    EXPECT_EQ(w().project().instanceCount(), 1);
    EXPECT_FALSE(w().project().needToSave);
    tabs->open();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    // Opening the definition again reloads it from the library, so the typed "X" is gone.
    EXPECT_EQ(inputs->item(0, 0)->text().toStdString(), modul.entries[1].prompt);
}

}  // namespace
