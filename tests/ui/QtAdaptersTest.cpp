/*
 * Checks the Qt-facing helpers. qtFileFilter turns a "|"-separated list of description and pattern
 * pairs into Qt's filter string. saveDialogStart joins the project directory with the bare name of
 * the current file. QtTickTimer::ModalPause stops only the timer whose tick opened it, until the
 * pause ends, and pauses nothing when opened outside any tick.
 */
#include "uikit/QtDialogs.h"
#include "uikit/QtTickTimer.h"

#include "TestApplication.h"

#include <gtest/gtest.h>

TEST(QtDialogs, FileFiltersInQtForm) {
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"Project Files...*.*|*.*", "Project Files...*.* (*)"},
        {"BASIC|*.BAS|All|*.*", "BASIC (*.BAS);;All (*)"},
        {"Images|*.bmp;*.png", "Images (*.bmp *.png)"},
        {"", "All files (*)"},
    };
    // The cases trace the mapping: "*.*" becomes "*", several ";"-separated patterns become
    // space-separated inside the parentheses, pairs are joined by ";;", and an empty filter falls
    // back to the all-files entry.
    for (const auto& c : cases) EXPECT_EQ(qtFileFilter(c.filter).toStdString(), c.expected) << c.filter;
}

TEST(QtDialogs, SaveDialogStartsInTheProjectDirectoryWithTheCurrentName) {
    EXPECT_EQ(saveDialogStart("/p/Z7Projct/", "").toStdString(), "/p/Z7Projct/");
    EXPECT_EQ(saveDialogStart("/p/Z7Projct/", "pump.zxn").toStdString(), "/p/Z7Projct/pump.zxn");
    // Only the file name part of the current name is kept, so a name carrying its own directory
    // still starts in the project directory.
    EXPECT_EQ(saveDialogStart("/p/Z7Projct/", "/data/pump.zxn").toStdString(), "/p/Z7Projct/pump.zxn");
}

TEST(QtTickTimer, DialogFromATickPausesThatTimerUntilItCloses) {
    z7::test::testApplication();
    QtTickTimer timer;
    timer.setInterval(1000);
    bool runningUnderDialog = true;
    bool enabledUnderDialog = false;
    timer.setTick([&] {
        QtTickTimer::ModalPause dialogOpen;
        runningUnderDialog = timer.running();
        enabledUnderDialog = timer.enabled();
        // The machine may re-arm itself while its question is open; that must not restart the count.
        timer.enable();
        EXPECT_FALSE(timer.running());
    });
    timer.enable();
    ASSERT_TRUE(timer.running());
    // The checks below rely on fire having run the tick, and with it the whole pause, before it
    // returns.
    timer.fire();
    EXPECT_FALSE(runningUnderDialog);
    EXPECT_TRUE(enabledUnderDialog);
    // Leaving the pause restarts the timer with its interval unchanged, even though enable was
    // called while the pause held it.
    EXPECT_TRUE(timer.running()) << "the timer runs again once the dialog closed";
    EXPECT_EQ(timer.interval(), 1000);
}

TEST(QtTickTimer, TimerDisabledUnderItsDialogStaysStopped) {
    z7::test::testApplication();
    QtTickTimer timer;
    timer.setInterval(50);
    timer.setTick([&] {
        QtTickTimer::ModalPause dialogOpen;
        timer.disable();
    });
    timer.enable();
    timer.fire();
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(timer.enabled());
}

TEST(QtTickTimer, DialogOutsideAnyTickPausesNothing) {
    z7::test::testApplication();
    QtTickTimer timer([] {});
    timer.setInterval(50);
    timer.enable();
    {
        QtTickTimer::ModalPause dialogOpen;
        EXPECT_TRUE(timer.running());
    }
    EXPECT_TRUE(timer.running());
}
