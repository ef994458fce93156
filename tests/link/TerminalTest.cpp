/*
 * Tests the link's terminal page through a LinkRig. Bytes are pushed in from the controller side
 * of the rig's line, and runForMs advances the line so the receive tick can read them. The tests
 * then check the terminal text, the lines it keeps, the last complete line and the project's
 * controller OS version. The Terminal fixture opens the terminal in SetUp, so those tests start
 * with the port open and the receive tick running. The Link tests build their own rig and open the
 * link or terminal themselves. Typed keys go out through keyPress and appear only once the
 * controller echoes them.
 */
#include "LinkRig.h"

#include <gtest/gtest.h>

#include <chrono>

namespace z7 {
namespace {

using test::LinkRig;

// The controller sends bytes in chunks; each chunk is read by its own receive ticks.
void receive(LinkRig& rig, const std::vector<std::string>& chunks) {
    // Each chunk gets 2 ms of line time before the next is sent, so a line split as "Revision Ver"
    // + "sion 5.80" + CR reaches the link over separate receive ticks and must be joined there.
    for (const std::string& chunk : chunks) {
        // ASSERT_TRUE inside a void helper only returns from this helper on failure; the calling
        // test carries on with the failure recorded.
        ASSERT_TRUE(rig.line.sendFromController(chunk));
        rig.line.runForMs(2);
    }
}

struct Terminal : ::testing::Test {
    LinkRig rig;
    // A fatal failure in SetUp skips the test body, so every Terminal test body runs with the
    // terminal open.
    void SetUp() override { ASSERT_TRUE(rig.link.OpenTerminal()); }
};

TEST_F(Terminal, VersionLineSetsTheControllerOsVersion) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::string version;
    };
    // Only a version of exactly four characters after "Revision Version " replaces the stored one:
    // "5.7" and a lowercase "version" leave the preset 5.63. Leading blanks and a trailing LF are
    // still accepted.
    const Case cases[] = {
        {"four characters", {"Revision Version 5.71\r"}, "5.71"},
        {"three characters", {"Revision Version 5.7\r"}, "5.63"},
        {"leading blanks", {"   Revision Version 6.02\r\n"}, "6.02"},
        {"split across ticks", {"Revision Ver", "sion 5.80", "\r"}, "5.80"},
        {"other words", {"Revision version 5.71\r"}, "5.63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case so a case that must leave the version alone cannot pass on the
        // previous case's value.
        rig.project.controllerOsVersion = "5.63";
        receive(rig, c.chunks);
        EXPECT_EQ(rig.project.controllerOsVersion, c.version);
    }
}

TEST_F(Terminal, ShowsReceivedLinesWithCrLfAndKeepsTheLast25) {
    // The first chunk stops after "b", so "bc" only completes when the second chunk's CR arrives;
    // a bare CR is shown as CR LF.
    receive(rig, {"a\r\nb", "c\r"});
    EXPECT_EQ(rig.link.terminalText(), "a\r\nbc\r\n");
    EXPECT_EQ(rig.link.lastCompleteLine(), "bc");
    std::string many;
    for (int i = 1; i <= 30; ++i) many += "line " + std::to_string(i) + "\r";
    receive(rig, {many});
    const auto lines = rig.link.terminalLines();
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines.front(), "line 6");
    EXPECT_EQ(lines.back(), "line 30");
}

TEST_F(Terminal, BytesThatAreNotTextShowAsReadableEscapes) {
    // A late reply frame after the restart and a bell in a line of text.
    receive(rig, {std::string("\xC9\x09\x00ok", 5), "\x07" "done\tX\x7F\r"});
    // Tab passes through as is, while 0xC9, NUL, BEL and DEL each become an upper-case hex escape
    // in angle brackets.
    EXPECT_EQ(rig.link.terminalText(), "<C9>\t<00>ok<07>done\tX<7F>\r\n");
    EXPECT_EQ(rig.link.lastCompleteLine(), "<C9>\t<00>ok<07>done\tX<7F>");
    // z7c prints what the terminal is given: the same escapes.
    EXPECT_EQ(rig.log, rig.link.terminalText());
}

TEST_F(Terminal, AKeyTheLineDoesNotTakeIsReported) {
    // With the line hung up the key cannot be written, and the failure shows as the terminal's
    // last line rather than as a dialog.
    rig.line.hangUp();
    rig.link.keyPress('x');
    EXPECT_EQ(rig.link.terminalLines().back(), "Could not write to COM1.");
}

TEST_F(Terminal, TypingSendsWithoutLocalEchoAndTheControllerEchoes) {
    // Each key goes straight to the controller; the text only appears after line time lets the
    // controller's echo come back.
    for (const char c : std::string("hi\r")) rig.link.keyPress(c);
    EXPECT_EQ(rig.link.terminalText(), "");  // nothing shown before the controller answers
    rig.line.runForMs(5);
    EXPECT_EQ(rig.link.terminalText(), "hi\r\n");
    rig.link.keyPress('\r');  // an empty line asks the simulated unit for its version
    rig.line.runForMs(5);
    EXPECT_EQ(rig.link.terminalLines().back(), "Revision Version 5.63");
}

TEST_F(Terminal, CrcModeStillSendsKeysButShowsNothing) {
    // In CRC mode received text is not shown, yet the key still reaches the controller, counted as
    // one byte in.
    rig.link.setComMode(ComMode::Crc);
    rig.link.keyPress('x');
    rig.line.runForMs(5);
    EXPECT_EQ(rig.simulator.bytesIn(), 1u);
    receive(rig, {"text\r"});
    EXPECT_EQ(rig.link.terminalText(), "");
}

TEST_F(Terminal, CloseTerminalClosesPortAndStopsTheReceiveTick) {
    // Closing must also hide the page and stop the receive timer, and must not raise any dialog.
    rig.link.CloseTerminal();
    EXPECT_FALSE(rig.port.PortOpen());
    EXPECT_FALSE(rig.receiveTimer.enabled());
    EXPECT_FALSE(rig.link.terminalVisible());
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// OpenLink must put the stored settings on the port: port setting 1 must give Port() 2 and baud
// setting 5 must give br19200. Bytes already waiting on the device must be discarded.
TEST(Link, OpenLinkAppliesTheSettingsAndDiscardsWaitingBytes) {
    LinkRig rig;
    rig.link.setSettings({.port = 1, .baudRate = 5, .parity = 0, .wordLength = 3});
    ASSERT_TRUE(rig.line.pty().writeMaster("old bytes"));
    // The kernel hands the bytes on asynchronously: they must be waiting before the port opens.
    ASSERT_TRUE(rig.line.pty().waitSlaveBytes(9));
    ASSERT_EQ(rig.line.pty().slaveWaiting(), 9);
    ASSERT_TRUE(rig.link.OpenLink());
    EXPECT_EQ(rig.port.Port(), 2);
    EXPECT_EQ(rig.port.BaudRate(), TBaudRate::br19200);  // "19,200"
    // A count of 0 shows the nine bytes waiting before the open were thrown away.
    EXPECT_EQ(rig.port.CharCount(), 0);
    EXPECT_TRUE(rig.receiveTimer.enabled());
    // Once the link is open the receive tick runs every 1 ms.
    EXPECT_EQ(rig.receiveTimer.interval(), 1);
}

// A device path that cannot be opened, with the Abort/Retry question answered Abort, makes
// OpenTerminal fail and leaves both the page and the receive timer off.
TEST(Link, FailedOpenLeavesThePageHidden) {
    LinkRig rig;
    rig.port.setDeviceOverride("/nonexistent/z7");
    rig.dialogs.abortRetryAnswers = {Dialogs::AbortRetry::Abort};
    EXPECT_FALSE(rig.link.OpenTerminal());
    EXPECT_FALSE(rig.link.terminalVisible());
    EXPECT_FALSE(rig.receiveTimer.enabled());
}

}  // namespace
}  // namespace z7
