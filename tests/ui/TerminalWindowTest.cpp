// The terminal page and the downloads of the window against the simulated controller on a
// pseudo-terminal, with the window's link timers in virtual time.
#include "app/Files.h"
#include "shell/TZ7set1.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "uikit/LoadProgressPanel.h"
#include "link/OnlineQuestions.h"
#include "link/ui/TerminalPanel.h"

#include "JobWait.h"
#include "LinkWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

class TerminalWindow : public z7::test::LinkWindow {
protected:
    TerminalPanel& page() { return *w().terminalPanel(); }
    z7::Loader& loader() { return w().session().link().loader(); }
    void click(const QString& caption) { QTest::mouseClick(page().button(caption), Qt::LeftButton); }
    // Advances the line until the loader stops running, allowing at most maxMs of link time
    // (600,000 by default). The tests assert on its result, so a sequence that never ends fails
    // the test.
    bool runSequence(std::int64_t maxMs = 600'000) {
        return line->runUntil([this] { return !loader().running(); }, maxMs);
    }
    // What the page shows, line by line.
    std::vector<std::string> shownLines() const {
        // Splits the memo's plain text on newlines and drops the empty pieces, so blank lines and
        // a trailing newline never appear. For example, "a\n\nb\n" gives {"a", "b"}.
        std::vector<std::string> lines;
        for (const QString& l : window->terminalPanel()->memo()->toPlainText().split('\n', Qt::SkipEmptyParts))
            lines.push_back(l.toStdString());
        return lines;
    }
    // True only when some line equals text exactly; a line that merely contains text does not
    // count.
    bool shows(const std::string& text) const {
        const auto lines = shownLines();
        return std::count(lines.begin(), lines.end(), text) > 0;
    }
    // The question the window asks before operation, as the scripted dialogs record it.
    std::string asked(z7::OnlineOperation operation, const std::string& project = "PUMPSTN") {
        // Builds the entry the scripted dialogs record for a confirm: "confirm: " and then the
        // question for this operation, project name and the port's device path. Tests that open no
        // project pass "" as the name.
        return "confirm: " + z7::onlineQuestion(operation, project, 1, w().session().link().port().devicePath());
    }
    // Status panel 2 holds the window's report on the last download, such as "Download finished"
    // or "Download cancelled".
    std::string stateLine() const { return window->statusPanel(2)->text().toStdString(); }
};

// A new window starts with the page hidden, ASCII mode checked, the seven remote spins at their
// defaults and the port closed.
TEST_F(TerminalWindow, StartsClosedInAsciiModeWithTheRemoteDefaults) {
    EXPECT_TRUE(page().isHidden());
    EXPECT_TRUE(page().comModeButton(z7::ComMode::Ascii)->isChecked());
    EXPECT_EQ(page().findChild<QWidget*>("RadioGroup6")->toolTip().toStdString(), "Com Mode With Local Z3/Z7");
    EXPECT_EQ(page().button("Close")->toolTip().toStdString(), "Close Terminal Page and Com Port");
    // The defaults are in spin order. Index 0 is the remote address, 2 is forward address 1, 5 is
    // the board and 6 is the port, as the remote-load test names them. Streaming i reports which
    // spin differs.
    const int defaults[] = {2, 7, 0, 0, 0, 1, 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(page().remoteSpin(i)->value(), defaults[i]) << i;
    EXPECT_FALSE(w().session().link().port().PortOpen());
}

TEST_F(TerminalWindow, TypedKeysGoToTheControllerAndItsEchoIsShown) {
    // Compiler Status is shown first so that the test can see opening the terminal hide it.
    w().panel("Compiler Status")->show();
    w().terminalClicked();
    ASSERT_FALSE(page().isHidden());
    EXPECT_TRUE(w().panel("Compiler Status")->isHidden());
    EXPECT_TRUE(w().session().link().port().PortOpen());

    // Typed keys go out on the port; the memo stays empty until the controller's echo arrives.
    QTest::keyClicks(page().memo(), "hi");
    EXPECT_EQ(page().memo()->toPlainText(), "");  // no local echo
    QTest::keyClick(page().memo(), Qt::Key_Return);
    line->runForMs(5);
    EXPECT_EQ(shownLines(), std::vector<std::string>{"hi"});
    // An empty line asks the simulated unit for its version, which the terminal takes.
    w().project().controllerOsVersion = "5.00";
    QTest::keyClick(page().memo(), Qt::Key_Return);
    line->runForMs(5);
    EXPECT_EQ(shownLines().back(), "Revision Version 5.63");
    EXPECT_EQ(w().project().controllerOsVersion, "5.63");

    // Bytes that are not text arrive readable.
    ASSERT_TRUE(line->sendFromController(std::string("\xC9\x01ok\r", 5)));
    line->runForMs(5);
    EXPECT_EQ(shownLines().back(), "<C9><01>ok");

    // CRC mode by hand: keys still go out, nothing received is shown.
    QTest::mouseClick(page().comModeButton(z7::ComMode::Crc), Qt::LeftButton);
    EXPECT_EQ(w().session().link().link().comMode(), z7::ComMode::Crc);
    const auto before = simulator.bytesIn();
    QTest::keyClicks(page().memo(), "x");
    line->runForMs(5);
    EXPECT_EQ(simulator.bytesIn(), before + 1);

    // Closing hides the page and closes the port. The whole session must have raised no dialog.
    click("Close");
    EXPECT_TRUE(page().isHidden());
    EXPECT_FALSE(w().session().link().port().PortOpen());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TerminalWindow, SendRtcSetsTheClockAndGivesTheFocusBack) {
    w().terminalClicked();
    // The window is made active because a widget reports focus only inside the active window.
    QApplication::setActiveWindow(&w());
    click("Send RTC");
    line->runForMs(5);
    EXPECT_EQ(shownLines().back(), "Sending RTC values...");
    EXPECT_TRUE(page().memo()->hasFocus());
    // On the next whole second the frame is sent, then the clock is read back.
    line->runForMs(2500);
    ASSERT_EQ(simulator.clockSettings().size(), 1u);
    EXPECT_EQ(shownLines().back().substr(0, 16), "Offset applied: ");
    EXPECT_NE(shownLines().back().find(" ms. Clock read back: 20"), std::string::npos);
    EXPECT_EQ(w().session().link().link().comMode(), z7::ComMode::Ascii);
}

TEST_F(TerminalWindow, SendPgmCompilesTheExampleAndDownloadsIt) {
    openExample();
    // The example needs a compile. Send Pgm runs it first, and waitForCompile waits for it before
    // the page opens and Compiler Status is hidden.
    ASSERT_TRUE(w().project().needToCompile);
    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    ASSERT_FALSE(page().isHidden());
    EXPECT_FALSE(w().project().needToCompile);
    EXPECT_TRUE(w().panel("Compiler Status")->isHidden());
    // The gauge is red from the link-up on and follows the transfer.
    ASSERT_TRUE(line->runUntil([&] { return !w().loadProgress()->isHidden(); }, 60'000));
    EXPECT_EQ(w().loadProgress()->title().toStdString(), "Load Progress");
    EXPECT_EQ(w().loadProgress()->captionLabel()->text().toStdString(), "Loading Z7/Z3 Program...");
    EXPECT_EQ(w().loadProgress()->gaugeColour(), QColor(Qt::red));
    ASSERT_TRUE(runSequence());

    EXPECT_TRUE(loader().succeeded());
    EXPECT_TRUE(shows("Program load successful."));
    EXPECT_EQ(shownLines().back(), "Sequence terminated");
    EXPECT_EQ(w().loadProgress()->gauge()->value(), 100);
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_EQ(w().loadProgress()->repeatLabel()->text().toStdString(), "Repeats=0");
    std::vector<std::string> image;
    std::string message;
    // The expected image is the compiler's intermediate object file passed through
    // Loader::filteredImage, not the raw file.
    ASSERT_TRUE(z7::readTextLines(dir.file("Z7System/Intermed.Obj"), image, message));
    EXPECT_EQ(simulator.local().programLines, z7::Loader::filteredImage(image));
    EXPECT_TRUE(simulator.local().securityInstalled);
    // Exactly one confirm is asked, for SendProgram.
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{asked(z7::OnlineOperation::SendProgram)});
    EXPECT_EQ(stateLine(), "Download finished");
    // The page and the port stay open; the toolbar sends again without a compile.
    EXPECT_FALSE(page().isHidden());
    // The second send comes from the toolbar action. programRestarts reaching 2 shows that both
    // downloads completed.
    w().actions().sendPgm->trigger();
    z7::test::waitForCompile(w());
    ASSERT_TRUE(runSequence());
    EXPECT_TRUE(loader().succeeded());
    EXPECT_EQ(simulator.local().programRestarts, 2);
}

TEST_F(TerminalWindow, SendPgmRefusesWhatCannotBeSent) {
    // A project that does not compile: the error dialog, nothing opened.
    z7::Jobrecord broken = w().project().instance(1);
    broken.name = "Broken";
    broken.definitionNumber = 199;
    ASSERT_TRUE(w().project().appendInstance(broken));
    // Setting projectPresent and marking the project changed leaves it needing a compile, so Send
    // Pgm compiles the broken project again.
    w().project().projectPresent = true;
    w().project().markChanged();
    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    EXPECT_EQ(dialogs.shown.back(), "error: Project compile resulted in error(s).");
    EXPECT_EQ(stateLine(), "Download failed: Project compile resulted in error(s).");
    EXPECT_TRUE(page().isHidden());
    EXPECT_FALSE(w().session().link().port().PortOpen());
    EXPECT_FALSE(w().panel("Compiler Status")->isHidden());

    // A port that cannot be opened: the port's dialog, the page stays hidden, the window usable.
    dialogs.shown.clear();
    // Instances are counted from 1, so this removes the appended copy. The device override then
    // points the port at a path that does not exist, and Abort is scripted for the port's retry
    // dialog.
    w().project().removeInstance(w().project().instanceCount());
    w().project().markChanged();
    w().session().link().port().setDeviceOverride("/nonexistent/z7");
    dialogs.abortRetryAnswers = {z7::Dialogs::AbortRetry::Abort};
    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    // The confirm comes before the port is opened. The port's dialog names COM1, the device path
    // and the system's error text.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{
                                 asked(z7::OnlineOperation::SendProgram, ""),
                                 "abortRetry: Error Opening COM1: /nonexistent/z7: No such file or directory"}));
    EXPECT_EQ(stateLine(), "Download failed: the port did not open");
    EXPECT_TRUE(page().isHidden());
    // After a failed open no sequence is left running.
    EXPECT_FALSE(loader().running());
}

TEST_F(TerminalWindow, CancelInTheMiddleClosesThePageAndTheNextDownloadWorks) {
    openExample();
    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    // Waiting for 20 program lines makes the cancel land in the middle of the transfer.
    ASSERT_TRUE(line->runUntil([&] { return simulator.local().programLines.size() >= 20; }, 60'000));
    ASSERT_FALSE(w().loadProgress()->isHidden());
    QTest::mouseClick(w().loadProgress()->cancelButton(), Qt::LeftButton);
    // 3000 ms of link time lets the cancelled sequence wind down.
    line->runForMs(3000);
    EXPECT_FALSE(loader().running());
    EXPECT_TRUE(page().isHidden());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_FALSE(w().session().link().port().PortOpen());
    // Unlike a failure, a cancel does not print "Sequence terminated".
    EXPECT_FALSE(shows("Sequence terminated"));
    EXPECT_EQ(stateLine(), "Download cancelled");

    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    ASSERT_TRUE(runSequence());
    EXPECT_TRUE(loader().succeeded());
    // Two identical confirms were recorded, one for each download.
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(2, asked(z7::OnlineOperation::SendProgram)));
}

TEST_F(TerminalWindow, SilenceAndAVanishingDeviceEndTheSequenceOnThePage) {
    openExample();
    // With the simulator silent, the loader gives up by itself, so runSequence returns with the
    // failure text on the page.
    simulator.faults().silent = true;
    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    ASSERT_TRUE(runSequence());
    EXPECT_TRUE(shows("No reply from Z7."));
    EXPECT_EQ(shownLines().back(), "Sequence terminated");
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{asked(z7::OnlineOperation::SendProgram)});
    EXPECT_EQ(stateLine(), "Download failed: No reply from Z7.");

    simulator.faults().silent = false;
    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    // Replies are on again; once ten lines have arrived the line is hung up in mid-transfer.
    ASSERT_TRUE(line->runUntil([&] { return simulator.local().programLines.size() >= 10; }, 60'000));
    line->hangUp();
    // The 5,000 ms cap requires a lost device to end the sequence quickly.
    ASSERT_TRUE(runSequence(5'000));
    EXPECT_TRUE(shows("Link lost: the serial device of COM1 is gone."));
    EXPECT_EQ(shownLines().back(), "Sequence terminated");
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_FALSE(w().session().link().port().PortOpen());
    EXPECT_FALSE(loader().succeeded());
    EXPECT_EQ(stateLine(), "Download failed: the link to the controller was lost");
    // The menu bar is enabled again after the failed download.
    EXPECT_TRUE(w().menuBar()->isEnabled());
}

TEST_F(TerminalWindow, RemoteLoadTakesTheSpinEdits) {
    openExample();
    w().terminalClicked();
    // PgmToRemote shows the remote group, where the destination is set before Start.
    click("PgmToRemote");
    ASSERT_FALSE(page().remoteGroup()->isHidden());
    page().remoteSpin(0)->setValue(9);   // remote address
    page().remoteSpin(2)->setValue(4);   // forward address 1
    page().remoteSpin(5)->setValue(3);   // board
    page().remoteSpin(6)->setValue(2);   // port
    QPushButton* start = nullptr;
    for (QPushButton* b : page().remoteGroup()->findChildren<QPushButton*>())
        if (b->text() == "Start") start = b;
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    z7::test::waitForCompile(w());
    EXPECT_TRUE(page().remoteGroup()->isHidden());
    ASSERT_TRUE(runSequence());
    EXPECT_TRUE(loader().succeeded());
    EXPECT_TRUE(shows("Initiating master pass-through mode..."));
    // The spins set to board 3, port 2, remote address 9 and forward address 1 = 4 arrive as {3,
    // 2, 9, 4, …}: board and port come first, then the remote address and forward address 1.
    EXPECT_EQ(simulator.passThroughParameters(), (std::array<int, 6>{3, 2, 9, 4, 0, 0}));
    EXPECT_FALSE(simulator.remote().programLines.empty());
    // The program goes to the remote unit only; the local one stays empty.
    EXPECT_TRUE(simulator.local().programLines.empty());
    EXPECT_FALSE(simulator.passingThrough());  // the end frame went out
}

TEST_F(TerminalWindow, SendOsAndStopPgm) {
    // The image is 0x4000 bytes followed by six 128-byte records. Byte i is i*7 truncated to a
    // char, so neighbouring bytes differ and a misplaced record changes the result.
    std::string os(0x4000 + 128 * 6, '\0');
    for (std::size_t i = 0; i < os.size(); ++i) os[i] = static_cast<char>(i * 7);
    std::ofstream(dir.file("Z7System/z7.dwn"), std::ios::binary) << os;
    w().terminalClicked();
    click("Send OS");
    ASSERT_TRUE(line->runUntil([&] { return !w().loadProgress()->isHidden(); }, 60'000));
    EXPECT_EQ(w().loadProgress()->title().toStdString(), "Load Progress:");
    EXPECT_EQ(w().loadProgress()->captionLabel()->text().toStdString(), "Loading Zex7/Zex3 OS...");
    ASSERT_TRUE(runSequence());
    EXPECT_TRUE(shows("OS load successful."));
    // The simulator holds exactly the image after its first 0x4000 bytes, and the flash checksum
    // checks out.
    EXPECT_EQ(z7::ControllerSimulator::osBytes(simulator.local()), os.substr(0x4000));
    EXPECT_TRUE(z7::ControllerSimulator::flashChecksumValid(simulator.local().flash));

    click("Stop Pgm");
    ASSERT_TRUE(runSequence());
    const auto lines = shownLines();
    // The stop message being the first line means the page no longer holds the OS load's lines.
    EXPECT_EQ(lines.front(), "Stopping Z7 program...");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "^K "), 3);
    EXPECT_EQ(lines.back(), "Sequence terminated");
    EXPECT_TRUE(loader().succeeded());
    // No project is open, so both questions carry an empty project name.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{asked(z7::OnlineOperation::SendOs, ""),
                                                       asked(z7::OnlineOperation::StopProgram, "")}));
}

// No, the default, leaves the controller alone: nothing compiled, no port opened, no byte sent.
TEST_F(TerminalWindow, EveryOperationOnTheControllerAsksFirstAndNoSendsNothing) {
    // An OS image of 0x4000 + 128 bytes is written so that the Send OS case has a file.
    std::ofstream(dir.file("Z7System/z7.dwn"), std::ios::binary) << std::string(0x4000 + 128, 'o');
    openExample();
    struct Case {
        z7::OnlineOperation operation;
        std::function<void()> click;
    };
    // Each case pairs an operation with the way a user starts it.
    const Case cases[] = {
        {z7::OnlineOperation::SendProgram, [&] { w().actions().sendPgm->trigger(); }},
        {z7::OnlineOperation::SendOs, [&] { click("Send OS"); }},
        {z7::OnlineOperation::StopProgram, [&] { click("Stop Pgm"); }},
        {z7::OnlineOperation::SendProgramToRemote, [&] {
             for (QPushButton* b : page().remoteGroup()->findChildren<QPushButton*>())
                 if (b->text() == "Start") b->click();
         }},
    };
    // The page and its remote group are opened once, before the cases, so that the Start button
    // can be found.
    w().terminalClicked();
    click("PgmToRemote");
    for (const Case& c : cases) {
        SCOPED_TRACE(z7::onlineActionCaption(c.operation));
        dialogs.shown.clear();
        // The single scripted false answers No to the next confirm.
        dialogs.confirmAnswers = {false};
        c.click();
        // 2000 ms of link time would let a started sequence send bytes; the simulator's count
        // staying 0 shows none began.
        line->runForMs(2000);
        EXPECT_EQ(dialogs.shown, std::vector<std::string>{asked(c.operation)});
        EXPECT_FALSE(loader().running());
        EXPECT_FALSE(w().compilerStatus()->running());
        // needToCompile still being true shows that no case compiled.
        EXPECT_TRUE(w().project().needToCompile);
        EXPECT_EQ(simulator.bytesIn(), 0u);
    }
}

// A second Send Pgm offers to cancel the running download instead of starting another.
TEST_F(TerminalWindow, SendPgmDuringADownloadOffersToCancelIt) {
    openExample();
    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    // The download is interrupted after five program lines.
    ASSERT_TRUE(line->runUntil([&] { return simulator.local().programLines.size() >= 5; }, 60'000));
    const std::string cancelQuestion = std::string("confirm: ") + z7::CancelRunningDownloadQuestion;
    dialogs.shown.clear();
    dialogs.confirmAnswers = {false};
    // Answering No leaves the download running, and it ends with a single restart.
    w().sendPgmClicked();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{cancelQuestion});
    ASSERT_TRUE(runSequence());
    EXPECT_TRUE(loader().succeeded());
    EXPECT_EQ(simulator.local().programRestarts, 1);

    w().sendPgmClicked();
    // This time the test waits until the loader reaches the Transfer step before asking to cancel.
    ASSERT_TRUE(line->runUntil([&] { return loader().running() && loader().step() >= z7::Loader::Transfer; }, 60'000));
    dialogs.shown.clear();
    w().sendPgmClicked();  // Yes
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{cancelQuestion});
    line->runForMs(3000);
    EXPECT_FALSE(loader().running());
    // After the Yes the restart count stays at 1, so the third download never completed.
    EXPECT_EQ(simulator.local().programRestarts, 1);
    EXPECT_EQ(stateLine(), "Download cancelled");
}

// A panel that takes drags puts the page aside during a download; "Terminal" brings the page back
// as it was, and the download goes on to its end.
TEST_F(TerminalWindow, TerminalDuringADownloadShowsThePageWithoutEndingIt) {
    openExample();
    w().sendPgmClicked();
    z7::test::waitForCompile(w());
    ASSERT_TRUE(line->runUntil([&] { return simulator.local().programLines.size() >= 5; }, 60'000));
    // Search lies over the page, which is set aside while the loader keeps running.
    w().searchClicked();
    EXPECT_FALSE(page().isVisible()) << "the page lies over the databases the search takes names from";
    // The lines are taken before Terminal is pressed; equal lines afterwards show that the page
    // was brought back without being cleared.
    const auto before = shownLines();
    w().terminalClicked();
    EXPECT_TRUE(page().isVisible());
    EXPECT_TRUE(loader().running());
    EXPECT_EQ(shownLines(), before);
    ASSERT_TRUE(runSequence());
    EXPECT_TRUE(loader().succeeded());
    EXPECT_EQ(simulator.local().programRestarts, 1);
}

TEST_F(TerminalWindow, ClosingTheWindowClosesThePortAndTheOsImage) {
    // 400 records make the OS load long enough to be caught in the OsRecords step.
    std::ofstream(dir.file("Z7System/z7.dwn"), std::ios::binary) << std::string(0x4000 + 128 * 400, 'o');
    w().terminalClicked();
    click("Send OS");
    ASSERT_TRUE(line->runUntil([&] { return loader().step() == z7::Loader::OsRecords; }, 60'000));
    // Closing during the load must succeed, close the port, stop the loader and disable both link
    // timers, so that nothing fires after the window is gone.
    ASSERT_TRUE(w().close());
    EXPECT_FALSE(w().session().link().port().PortOpen());
    EXPECT_FALSE(loader().running());
    EXPECT_FALSE(w().session().link().sequenceTimer().enabled());
    EXPECT_FALSE(w().session().link().receiveTimer().enabled());
}

}  // namespace
