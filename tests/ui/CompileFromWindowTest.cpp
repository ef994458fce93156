// The toolbar's compile commands on the shipped module library.
#include "shell/TZ7set1.h"
#include "driver/ui/CompilerStatusPanel.h"

#include "JobWait.h"
#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTableWidget>

#include "library/ui/DatabaseTabs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class CompileFromWindow : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
    }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

// Compile is enabled only after markChanged, so the test can later show that a clean compile both
// clears needToCompile and disables Compile again.
TEST_F(CompileFromWindow, CompileWritesTheImageAndClearsTheCompileMark) {
    TZ7set1& w = *window;
    w.project().markChanged();
    ASSERT_TRUE(w.actions().compile->isEnabled());

    w.compileClicked();
    // compileClicked returns while the compile is still under way, so every result below is read
    // only after waitForCompile.
    z7::test::waitForCompile(w);

    const QListWidget* messages = w.compilerStatus()->messageList();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->item(0)->text().toStdString(), "No errors");
    EXPECT_FALSE(w.panel("Compiler Status")->isVisibleTo(&w));  // hidden after a clean compile
    EXPECT_TRUE(std::filesystem::exists(dir.file("Z7System/Intermed.Obj")));
    EXPECT_FALSE(w.project().needToCompile);
    EXPECT_FALSE(w.actions().compile->isEnabled());
    EXPECT_FALSE(w.actions().listErrors->isEnabled());
    EXPECT_TRUE(w.menuBar()->isEnabled());
    // The Debug grid lists the status outputs of the "System" instance with their addresses.
    const QTableWidget* status = w.databaseTabs()->grid(z7::DatabaseKind::Status);
    ASSERT_GE(status->rowCount(), 1);
    EXPECT_FALSE(status->item(0, 2)->text().isEmpty());
    // After a successful compile, the second status panel must no longer show this zero-used flash
    // reading.
    EXPECT_NE(w.statusPanel(1)->text().toStdString(), "Flash= 0/262144");
}

// The project gets an extra instance whose definition number matches no definition, so the compile
// must end in errors.
TEST_F(CompileFromWindow, ErrorsAreListedAndListErrorsIsEnabled) {
    TZ7set1& w = *window;
    // The new instance is a copy of instance 1, so only its name and definition number differ from
    // a valid instance.
    z7::Jobrecord broken = w.project().instance(1);
    broken.name = "Broken";
    broken.definitionNumber = 199;  // no such definition
    ASSERT_TRUE(w.project().appendInstance(broken));
    w.project().markChanged();

    w.compileClicked();
    z7::test::waitForCompile(w);

    EXPECT_GE(w.compilerStatus()->messageList()->count(), 1);
    EXPECT_NE(w.compilerStatus()->messageList()->item(0)->text().toStdString(), "No errors");
    // A failing compile writes no image and leaves the project marked as needing a compile.
    EXPECT_FALSE(std::filesystem::exists(dir.file("Z7System/Intermed.Obj")));
    EXPECT_TRUE(w.project().needToCompile);
    EXPECT_TRUE(w.actions().listErrors->isEnabled());
}

// Reassign asks for confirmation first: answering No leaves instance 1's RAM block unchanged, and
// answering Yes zeroes its start and end and marks the project to be saved.
TEST_F(CompileFromWindow, ReassignAsksAndClearsTheBlocks) {
    TZ7set1& w = *window;
    w.project().instance(1).ramStart = 0x400000;
    w.project().instance(1).ramEnd = 0x40000B;
    // Here the scripted confirmation answers No, so ramStart must keep 0x400000.
    dialogs.confirmAnswers = {false};
    w.reassignClicked();
    EXPECT_EQ(w.project().instance(1).ramStart, 0x400000u);

    dialogs.confirmAnswers = {true};
    w.reassignClicked();
    EXPECT_EQ(dialogs.shown.back(), "confirm: Confirm OK to reassign project RAM?");
    EXPECT_EQ(w.project().instance(1).ramStart, 0u);
    EXPECT_EQ(w.project().instance(1).ramEnd, 0u);
    EXPECT_TRUE(w.project().needToSave);
}

}  // namespace
