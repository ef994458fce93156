// The compile window: "Compile Progress:" while it runs, then the list's colour, the status bar
// text, "List Errors" and the box's visibility after a failing, a halted and a clean compile.
#include "uikit/LoadProgressPanel.h"
#include "shell/TZ7set1.h"
#include "driver/ui/CompilerStatusPanel.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class CompileWindow : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
    }
    void breakProject() {
        z7::Jobrecord broken = w().project().instance(1);
        broken.name = "Broken";
        broken.definitionNumber = 199;  // no such definition
        ASSERT_TRUE(w().project().appendInstance(broken));
        w().project().markChanged();
    }
    TZ7set1& w() { return *window; }
    QGroupBox* box() { return w().panel("Compiler Status"); }
    QListWidget* list() { return w().compilerStatus()->messageList(); }
    QColor listColour() { return list()->palette().color(QPalette::Text); }
    std::string status() { return w().statusPanel(2)->text().toStdString(); }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(CompileWindow, RunningShowsCompileProgressAndCancelHalts) {
    w().project().markChanged();
    struct Seen {
        std::string caption, label, step, compiling, status;
        QColor gauge;
        bool listErrors = true;
    } seen;
    // The first step text lets events run: look, then press Cancel.
    QTimer::singleShot(0, window.get(), [&] {
        LoadProgressPanel* p = w().loadProgress();
        seen = {p->title().toStdString(), p->captionLabel()->text().toStdString(), p->repeatLabel()->text().toStdString(),
                w().compilerStatus()->compilingLabel()->text().toStdString(), status(), p->gaugeColour(),
                w().actions().listErrors->isEnabled()};
        QTest::mouseClick(p->cancelButton(), Qt::LeftButton);
    });
    w().compileClicked();
    EXPECT_EQ(seen.caption, "Compile Progress:");
    EXPECT_EQ(seen.label, "Compiling...");
    EXPECT_FALSE(seen.step.empty());
    EXPECT_EQ(seen.compiling, "Compiling Program...");
    EXPECT_EQ(seen.status, "Compiling...");
    EXPECT_EQ(seen.gauge, QColor(Qt::yellow));

    EXPECT_EQ(list()->findItems("Compile halted by user", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(status(), "Compile halted by user");
    EXPECT_EQ(listColour(), QColor(Qt::red));
    EXPECT_TRUE(w().actions().listErrors->isEnabled());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_FALSE(box()->isHidden());
    EXPECT_TRUE(w().project().needToCompile);
}

TEST_F(CompileWindow, FailureIsRedAndListErrorsShowsItUntilDismissed) {
    breakProject();
    w().compileClicked();
    EXPECT_EQ(status(), "Done compiling...errors");
    EXPECT_EQ(listColour(), QColor(Qt::red));
    EXPECT_NE(list()->item(0)->text().toStdString(), "No errors");
    EXPECT_FALSE(box()->isHidden());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    QTest::mouseClick(w().compilerStatus()->dismissButton(), Qt::LeftButton);
    EXPECT_TRUE(box()->isHidden());
    ASSERT_TRUE(w().actions().listErrors->isEnabled());
    w().actions().listErrors->trigger();
    EXPECT_FALSE(box()->isHidden());
    EXPECT_GE(list()->count(), 1);

    // New empties the list and forgets the last compile's tables.
    w().newClicked();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(w().compilerStatus()->lastCompile(), nullptr);
    EXPECT_FALSE(w().actions().listErrors->isEnabled());
}

TEST_F(CompileWindow, CleanCompileIsGreenAndHidesTheBox) {
    w().project().markChanged();
    w().compileClicked();
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->text().toStdString(), "No errors");
    EXPECT_EQ(listColour(), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(status(), "Done compiling...no errors");
    EXPECT_TRUE(box()->isHidden());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_FALSE(w().actions().listErrors->isEnabled());
    EXPECT_FALSE(w().actions().compile->isEnabled());
}

}  // namespace
