// The compile window: "Compile Progress:" while it runs, then the list's colour, the status bar
// text, "List Errors" and the box's visibility after a failing, a halted and a clean compile.
#include "uikit/LoadProgressPanel.h"
#include "shell/TZ7set1.h"
#include "driver/ui/CompilerStatusPanel.h"

#include "JobWait.h"
#include "TestApplication.h"
#include "support/LargeProject.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Unlike CompileFromWindow, this fixture adds a forty-point record to the copied definitions and
// shows the window; its helpers read the Compiler Status box, its message list, that list's text
// colour and the status bar's third panel.
class CompileWindow : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        std::filesystem::copy_file(std::string(Z7_SOURCE_DIR) + "/system/Z7MODDEF.TXT", dir.file("Z7System/Z7MODDEF.TXT"));
        // This changes the copied definitions file before the window is built, so the window
        // starts with the record already in it.
        z7::test::addFortyPointRecord(dir.file("Z7System/Z7MODDEF.TXT"));
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
    }
    // breakProject appends a copy of instance 1 named Broken with definition 199, which has no
    // definition, and marks the project changed so that Compile actually runs.
    void breakProject() {
        z7::Jobrecord broken = w().project().instance(1);
        broken.name = "Broken";
        broken.definitionNumber = 199;  // no such definition
        // An ASSERT failing inside this void helper returns only from the helper, so the calling
        // test goes on unless it checks for a fatal failure.
        ASSERT_TRUE(w().project().appendInstance(broken));
        w().project().markChanged();
    }
    TZ7set1& w() { return *window; }
    QGroupBox* box() { return w().panel("Compiler Status"); }
    QListWidget* list() { return w().compilerStatus()->messageList(); }
    // Tests compare this text colour with red after a failing or halted compile and with 0x008000
    // after a clean one.
    QColor listColour() { return list()->palette().color(QPalette::Text); }
    // The third status panel holds the compile state text, such as "Compiling..." or "Done
    // compiling...no errors".
    std::string status() { return w().statusPanel(2)->text().toStdString(); }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(CompileWindow, RunningShowsCompileProgressAndCancelHalts) {
    w().project().markChanged();
    // Values are copied into seen inside the callback because, by the time waitForCompile returns,
    // the progress panel is hidden and its labels have changed.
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
        // Pressing Cancel from inside the running compile is what produces the halted state
        // checked after the wait.
        QTest::mouseClick(p->cancelButton(), Qt::LeftButton);
    });
    w().compileClicked();
    z7::test::waitForCompile(w());
    EXPECT_EQ(seen.caption, "Compile Progress:");
    EXPECT_EQ(seen.label, "Compiling...");
    EXPECT_FALSE(seen.step.empty());
    EXPECT_EQ(seen.compiling, "Compiling Program...");
    EXPECT_EQ(seen.status, "Compiling...");
    EXPECT_EQ(seen.gauge, QColor(Qt::yellow));

    // A halted compile counts as a failure: red text, List Errors enabled, the box left showing,
    // and needToCompile still set.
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
    z7::test::waitForCompile(w());
    EXPECT_EQ(status(), "Done compiling...errors");
    EXPECT_EQ(listColour(), QColor(Qt::red));
    EXPECT_NE(list()->item(0)->text().toStdString(), "No errors");
    EXPECT_FALSE(box()->isHidden());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    // Dismiss only hides the box; List Errors brings the same messages back.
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
    z7::test::waitForCompile(w());
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->text().toStdString(), "No errors");
    // The expected green is 0x008000, the darker green, not Qt::green, which is 0x00FF00.
    EXPECT_EQ(listColour(), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(status(), "Done compiling...no errors");
    EXPECT_TRUE(box()->isHidden());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_FALSE(w().actions().listErrors->isEnabled());
    EXPECT_FALSE(w().actions().compile->isEnabled());
}

// The compile runs beside the window: while the largest project compiles, a zero-interval timer
// keeps firing and the steps arrive in the progress group. The compile is never more than a step
// ahead of what is shown, so Cancel pressed at the second step halts it.
TEST_F(CompileWindow, TheWindowKeepsRunningWhileALargeProjectCompilesAndCancelHalts) {
    // The large project makes the compile take long enough to pass through several distinct step
    // texts.
    z7::test::fillWithLargeProject(w().project());
    std::vector<std::string> steps;
    QTimer ticker;
    // The zero-interval ticker fires on every pass of the event loop; it records each new step
    // text while the compile runs and presses Cancel when the second distinct step appears.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks before the compile starts or after it ends record nothing, so steps[0] is the
        // first step text shown.
        if (!w().compilerStatus()->running()) return;
        const std::string step = w().loadProgress()->repeatLabel()->text().toStdString();
        // A step text that repeats is skipped: with steps holding "Initializing..." and the label
        // unchanged, nothing is added.
        if (!steps.empty() && steps.back() == step) return;
        steps.push_back(step);
        if (steps.size() == 2) QTest::mouseClick(w().loadProgress()->cancelButton(), Qt::LeftButton);
    });
    ticker.start(0);
    w().compileClicked();
    // This is checked right after compileClicked returns and before waiting, so the compile is
    // under way and the menus must be disabled.
    EXPECT_FALSE(w().menuBar()->isEnabled()) << "the commands are held";
    z7::test::waitForCompile(w());
    ticker.stop();

    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], "Initializing...");
    EXPECT_EQ(list()->findItems("Compile halted by user", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(status(), "Compile halted by user");
    EXPECT_EQ(listColour(), QColor(Qt::red));
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_TRUE(w().project().needToCompile);
    // Halting before the end leaves no image on disk.
    EXPECT_FALSE(std::filesystem::exists(dir.file("Z7System/Intermed.Obj")));
    EXPECT_TRUE(w().menuBar()->isEnabled());
}

// Once the compile is over its results are in the window: the RAM blocks in the project, the
// Debug grids and the image, as a compile in one piece gives them.
TEST_F(CompileWindow, ALargeCompileLeavesItsResultsInTheProject) {
    // This compile runs to the end; its results are then compared with a separate compileProject
    // call over the same project.
    z7::test::fillWithLargeProject(w().project());
    w().compileClicked();
    z7::test::waitForCompile(w());
    ASSERT_EQ(status(), "Done compiling...no errors");
    EXPECT_FALSE(w().project().needToCompile);
    EXPECT_TRUE(w().project().needToSave);
    EXPECT_GT(w().project().instance(1000).ramStart, 0u);

    // A fresh copy of the same large project is compiled by compileProject, with the window's
    // library and settings built from its preferences, into direct.Obj as the reference.
    z7::Project expected = z7::test::largeProject();
    z7::CompileContext direct(expected, w().library(), z7::CompileSettings::from(w().preferences()));
    ASSERT_TRUE(z7::compileProject(direct, dir.file("direct.Obj")).success);
    // Instances 1 to 1000 are compared; the streamed n names the first instance whose RAM block
    // differs, and ASSERT stops at that one.
    for (int n = 1; n <= 1000; ++n) {
        ASSERT_EQ(w().project().instance(n).ramStart, expected.instance(n).ramStart) << n;
        ASSERT_EQ(w().project().instance(n).ramEnd, expected.instance(n).ramEnd) << n;
    }
    EXPECT_EQ(w().project().usedRamBytes, expected.usedRamBytes);
    // The float symbol rows kept from the window's last compile must number the same as those of
    // the reference compile.
    EXPECT_EQ(w().compilerStatus()->lastCompile()->symbols.floats.rows().size(), direct.symbols.floats.rows().size());
}

}  // namespace
