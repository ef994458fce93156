// "Compare With...": the other project read beside the open one, its differences in a tree by
// section, the other side shown read-only, and a row opening the object in the open project.
#include "shell/CompareController.h"
#include "shell/TZ7set1.h"
#include "app/Files.h"
#include "library/ModuleWorkspace.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

TEST(CompareWindow, ShowsTheDifferencesAndOpensTheChangedObject) {
    z7::test::testApplication();
    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::filesystem::create_directories(dir.file("Z7System"));
    std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
    TZ7set1 window(dialogs, dir.dir());
    window.show();
    const std::string example = Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn";
    ASSERT_TRUE(window.commands().openPath(example));
    // The other version: HILVL's high-high level 17 was 18.
    std::string bytes, error;
    ASSERT_TRUE(z7::readFileBytes(example, bytes, error)) << error;
    const std::string from = "|HILVL|WETWELL.Val|17|";
    ASSERT_NE(bytes.find(from), std::string::npos);
    bytes.replace(bytes.find(from), from.size(), "|HILVL|WETWELL.Val|18|");
    dir.write("OLD.zxn", bytes);

    CompareController& compare = *window.compare();
    ASSERT_TRUE(compare.compareWith(dir.file("OLD.zxn")));
    EXPECT_TRUE(compare.dock()->isVisible());
    ASSERT_EQ(compare.differences().size(), 1u);
    QTreeWidget* tree = compare.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* section = tree->topLevelItem(0);
    EXPECT_EQ(section->text(0), "instance");
    ASSERT_EQ(section->childCount(), 1);
    EXPECT_EQ(section->child(0)->text(0), "changed HILVL");
    EXPECT_TRUE(section->child(0)->text(1).endsWith(": 18 -> 17")) << section->child(0)->text(1).toStdString();
    EXPECT_TRUE(compare.otherText()->isReadOnly());

    Q_EMIT tree->itemActivated(section->child(0), 0);
    EXPECT_TRUE(compare.otherText()->textCursor().block().text().contains("|HILVL|WETWELL.Val|18|"));
    const z7::ModuleWorkspace& workspace = window.session().workspace();
    ASSERT_TRUE(workspace.isOpen());
    EXPECT_EQ(window.project().instance(workspace.currentInstance()).name, "HILVL");

    // A file that is no project is refused with the reader's message, and the last comparison stays.
    dir.write("BAD.zxn", "not a project\r\n");
    EXPECT_FALSE(compare.compareWith(dir.file("BAD.zxn")));
    EXPECT_EQ(dialogs.shown.back().rfind("error: ", 0), 0u);
    EXPECT_EQ(compare.differences().size(), 1u);
}

}  // namespace
