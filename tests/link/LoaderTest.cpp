/*
 * Drives the Loader through a LinkRig in virtual time: program downloads of the filtered
 * Intermed.Obj, OS downloads of z7.dwn from byte 0x4000 with their checksum, remote loads through
 * a master in pass-through, the stop command, and a set of failure paths. Each test writes its
 * files into the rig, starts one sequence and runs it to the end. It then reads the simulator's
 * unit state, the terminal lines and the dialogs shown, and where timing matters, gaps in
 * loop.nowUs() in microseconds. Simulator faults, set up front or switched on mid-run, supply
 * lost, corrupted, noisy, slow or silent replies.
 */
#include "LinkRig.h"
#include "link/ImageCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace z7 {
namespace {

using test::LinkRig;

// Every section header of the image grammar, with data lines under some of them.
const std::vector<std::string> Image = {
    "#0 File name...|\\", "40000|DEMO.zxn  05/03/26 14:07:09            |\\",
    "#1 System pointers...|\\", "40028|20|30|\\",
    "#2 Cards...|\\", "40054|1|2|\\",
    "#3 Constants...|\\", "40094|3.5|\\",
    "#4 Modules...|\\", "40100|1|2|3|\\",
    "#5 Ladder...|\\", "40200|\\",
    "#6 Tx...|\\", "#7 Rx...|\\",
    "#8 Displays...|\\", "40300|ABC|\\",
    "#9 Com buffer def, TX then RX...|\\",
    "#A Tables...|\\", "40400|\\", "#B Speech...|\\", "#C Basic...|\\", "#D Basic code...|\\",
    "407FF|232F|\\"};

// Many data lines under "#0", then the other headers.
std::vector<std::string> bigImage(int lines) {
    std::vector<std::string> image = {"#0 File name...|\\"};
    for (int i = 1; i < lines; ++i)
        image.push_back(hexUpper(static_cast<std::uint32_t>(0x40000 + i * 16)) + "|1A|2B|3C|4D|5E|6F|\\");
    for (const char header : std::string_view("123456789ABCD")) image.push_back(std::string("#") + header + " ...|\\");
    return image;
}

// Headers #0, #1, #3, #4, #8 and #9 are cut to their tag and the other headers are dropped. Every
// data line is kept in place, so 40400, which sat under #A, now follows #9.
TEST(ImageFilter, HeadersCutSkippedOrSentWhole) {
    EXPECT_EQ(Loader::filteredImage(Image),
              (std::vector<std::string>{"#0", "40000|DEMO.zxn  05/03/26 14:07:09            |\\", "#1", "40028|20|30|\\",
                                        "40054|1|2|\\", "#3", "40094|3.5|\\", "#4", "40100|1|2|3|\\", "40200|\\", "#8",
                                        "40300|ABC|\\", "#9", "40400|\\", "407FF|232F|\\"}));
    // A skipped header that is the image's last line goes out whole.
    EXPECT_EQ(Loader::filteredImage({"#0 x", "1|2", "#D Basic code...|\\"}),
              (std::vector<std::string>{"#0", "1|2", "#D Basic code...|\\"}));
}

// In a local program download the unit is switched over, halted, has sectors 5 and 6 erased, takes
// the lines, gets security installed and is restarted once. Afterwards the link is back in Ascii
// mode, progress reads 100 and is hidden, and no dialog was shown.
TEST(Loader, ProgramDownloadSendsTheFilteredImage) {
    LinkRig rig;
    rig.writeImage(Image);
    rig.loader.sendPgm(rig.project, {});
    ASSERT_TRUE(rig.runSequence());
    EXPECT_TRUE(rig.loader.succeeded());
    const SimulatedUnit& unit = rig.simulator.local();
    EXPECT_EQ(unit.programLines, Loader::filteredImage(Image));
    EXPECT_EQ(unit.erasedSectors, (std::vector<int>{5, 6}));
    EXPECT_TRUE(unit.securityInstalled);
    EXPECT_EQ(unit.programRestarts, 1);
    const std::vector<std::string> expected = {
        "Switching Z7 to ZEXON protocol...", "^R ", "^R ", "^R ", "Sending command to halt Z3/Z7 program...",
        "Z3/Z7 program is idle", "Sending command to erase sector 5 please wait...", "Z7 responded...",
        "Sending command to erase sector 6 please wait...", "Z7 responded...", "Installing program security...",
        "Program load successful.", "Restarting Z7 program...", "Sequence terminated"};
    const auto written = rig.written();
    ASSERT_GE(written.size(), expected.size());
    // Only the leading lines are compared, because the restarted controller may print more after
    // them.
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(rig.loader.progress().gauge, 100);
    EXPECT_FALSE(rig.loader.progress().visible);
    EXPECT_EQ(rig.link.comMode(), ComMode::Ascii);
    EXPECT_EQ(rig.loader.outcomeText(), "Download finished");
    EXPECT_TRUE(rig.port.PortOpen());  // the page and port stay open
    // The restarted controller's greeting shows on the terminal again.
    rig.line.runForMs(200);
    EXPECT_TRUE(rig.wrote("Revision Version 5.63"));
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// Lost replies and bad CRCs force resends counted in totalRepeats, while noise before a reply and
// slow replies are absorbed without any. Every case must still leave the unit holding exactly the
// filtered image.
TEST(Loader, LostCorruptedNoisyAndSlowRepliesStillGiveAnExactDownload) {
    struct Case {
        const char* name;
        SimulatorFaults faults;
        bool repeats;
    };
    const Case cases[] = {
        {"every 3rd reply lost", {.dropEvery = 3}, true},
        {"every 4th crc bad", {.badCrcEvery = 4}, true},
        {"noise before replies", {.noiseBytes = 5}, false},
        {"slow replies", {.replyDelayMs = 100}, false},
        {"all at once", {.dropEvery = 5, .badCrcEvery = 7, .noiseBytes = 3, .replyDelayMs = 20}, true},
    };
    const auto image = bigImage(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig(c.faults);
        rig.writeImage(image);
        rig.loader.sendPgm(rig.project, {});
        ASSERT_TRUE(rig.runSequence());
        EXPECT_EQ(rig.simulator.local().programLines, Loader::filteredImage(image));
        EXPECT_EQ(rig.loader.totalRepeats() > 0, c.repeats);
        EXPECT_EQ(rig.loader.progress().repeats, "Repeats=" + std::to_string(rig.loader.totalRepeats()));
        EXPECT_TRUE(rig.loader.succeeded());
    }
}

// Sizes cover two full records after the 16384-byte header, a length that is not a whole number of
// records, and a header with nothing after it. The pattern (i*7+3)&0xFF makes a misplaced byte
// show. All six sectors are erased, and the flash checksum must check out.
TEST(Loader, OsDownloadWritesTheImageAndItsChecksum) {
    struct Case {
        const char* name;
        std::size_t size;
    };
    for (const Case& c : {Case{"two records", 16384 + 256}, Case{"odd length", 16384 + 301}, Case{"header only", 16384}}) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        std::string image(c.size, '\0');
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 7 + 3) & 0xFF);
        rig.system.write("z7.dwn", image);
        rig.loader.sendOs();
        ASSERT_TRUE(rig.runSequence());
        EXPECT_TRUE(rig.loader.succeeded());
        const SimulatedUnit& unit = rig.simulator.local();
        // osBytes must equal the file from offset 0x4000 on, since the header part is never sent.
        EXPECT_EQ(ControllerSimulator::osBytes(unit), image.substr(0x4000));
        EXPECT_TRUE(ControllerSimulator::flashChecksumValid(unit.flash));
        EXPECT_EQ(unit.erasedSectors, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(unit.osRestarts, 1);
        EXPECT_TRUE(rig.wrote("Sending OS security..."));
        EXPECT_TRUE(rig.wrote("OS load successful."));
        EXPECT_TRUE(rig.wrote("Restarting Z7 OS..."));
    }
}

// With 256 bytes of 0x01 after the header, the expected sum is 128 words of 0x0101 plus (0x3FFF8 -
// 0x4100) / 2 + 1 = 122749 words of 0xFFFF. That is about 8.04e9 in 64 bits, and the uint32 cast
// keeps only its low 32 bits.
TEST(Loader, OsChecksumIsTheWordSumWithUnwrittenFlashAsFF) {
    const std::string image = std::string(0x4000, '\0') + std::string(256, '\x01');
    // 128 words 0x0101, then 0xFFFF for each even offset from 0x4100 to 0x3FFF8.
    const std::uint64_t padding = (0x3FFF8 - 0x4100) / 2 + 1;
    EXPECT_EQ(Loader::osChecksum(image), static_cast<std::uint32_t>(128u * 0x0101u + padding * 0xFFFFu));
}

// The file bytes at 0x4000 and 0x4080 land at the same flash offsets, 128 bytes per record, and
// the flash below 0x4000 keeps the 0xFF of unwritten memory.
TEST(Loader, OsRecordsCarryTheirFileOffsets) {
    LinkRig rig;
    rig.system.write("z7.dwn", std::string(0x4000, 'x') + std::string(128, 'a') + std::string(128, 'b'));
    rig.loader.sendOs();
    ASSERT_TRUE(rig.runSequence());
    const std::string& flash = rig.simulator.local().flash;
    EXPECT_EQ(flash.substr(0x4000, 128), std::string(128, 'a'));
    EXPECT_EQ(flash.substr(0x4080, 128), std::string(128, 'b'));
    EXPECT_EQ(flash.substr(0, 0x4000), std::string(0x4000, '\xFF'));  // the first 16384 bytes are never sent
}

// In a remote load the image reaches the remote unit while the local one gets nothing. The
// simulator records six of the seven parameters, leaving out waitSeconds, and four ^R lines appear
// where a local load shows three. Starting the load hides the remote group shown just before.
TEST(Loader, RemoteLoadPassesThroughTheMaster) {
    LinkRig rig;
    rig.writeImage(Image);
    PassThroughParameters p{.board = 2, .port = 3, .remoteAddress = 9, .forward1 = 1, .forward2 = 2, .forward3 = 3,
                            .waitSeconds = 4};
    rig.loader.showRemoteGroup();
    rig.loader.startRemote(rig.project, {}, p);
    EXPECT_FALSE(rig.loader.remoteGroupVisible());
    ASSERT_TRUE(rig.runSequence());
    EXPECT_TRUE(rig.loader.succeeded());
    EXPECT_EQ(rig.simulator.remote().programLines, Loader::filteredImage(Image));
    EXPECT_TRUE(rig.simulator.local().programLines.empty());
    EXPECT_EQ(rig.simulator.passThroughParameters(), (std::array<int, 6>{2, 3, 9, 1, 2, 3}));
    EXPECT_EQ(rig.countWritten("^R "), 4);
    EXPECT_TRUE(rig.wrote("Initiating master pass-through mode..."));
    EXPECT_TRUE(rig.wrote("Local Z3/Z7 is in passthrough mode"));
    // The end frame goes out after the sequence, so 10 ms more are needed before pass-through is
    // seen as ended.
    rig.line.runForMs(10);
    EXPECT_FALSE(rig.simulator.passingThrough());  // the end frame went out after the sequence
    EXPECT_FALSE(rig.loader.remote());
}

// Silence is switched on only once pass-through is up, so only the halts go unanswered. With
// waitSeconds 4 they come 4,000,000 µs apart, instead of the 3 s seen in local mode.
TEST(Loader, RemoteModeWaitsTheGivenSecondsForEveryReply) {
    LinkRig rig;
    rig.writeImage(Image);
    std::vector<std::int64_t> halts;
    // The replacement handler must feed rig.log itself, or written() and wrote() see nothing.
    rig.link.onText = [&](const std::string& text) {
        rig.log += text;
        if (text == "Sending command to halt Z3/Z7 program...\r\n") halts.push_back(rig.loop.nowUs());
    };
    rig.loader.startRemote(rig.project, {}, {.waitSeconds = 4});
    ASSERT_TRUE(rig.line.runUntil([&] { return rig.wrote("Local Z3/Z7 is in passthrough mode"); }, 20'000));
    rig.simulator.faults().silent = true;
    ASSERT_TRUE(rig.runSequence());
    ASSERT_EQ(halts.size(), 3u);
    EXPECT_EQ(halts[1] - halts[0], 4'000'000);
    EXPECT_EQ(halts[2] - halts[1], 4'000'000);
}

// A stop needs no image. Three ^K lines go out 500 ms apart, Sequence terminated comes 2 s after
// the third, and the unit ends halted.
TEST(Loader, StopSendsCtrlKThreeTimesAndEndsTwoTicksLater) {
    LinkRig rig;
    std::vector<std::int64_t> ctrlK;
    std::int64_t terminated = -1;
    rig.link.onText = [&](const std::string& text) {
        rig.log += text;
        if (text == "^K \r\n") ctrlK.push_back(rig.loop.nowUs());
        if (text == "Sequence terminated\r\n") terminated = rig.loop.nowUs();
    };
    rig.loader.stopPgm();
    ASSERT_TRUE(rig.runSequence());
    EXPECT_EQ(rig.written().front(), "Stopping Z7 program...");
    ASSERT_EQ(ctrlK.size(), 3u);
    EXPECT_EQ(ctrlK[1] - ctrlK[0], 500'000);
    EXPECT_EQ(terminated - ctrlK[2], 2'000'000);  // the gate's 1000 ms, then the halt tick's
    EXPECT_TRUE(rig.simulator.local().halted);
    EXPECT_TRUE(rig.loader.succeeded());
}

// The simulator answers the first halt as idle, so only one halt line is written.
TEST(Loader, IdleReplyToTheFirstHaltSkipsTheOthers) {
    LinkRig rig;
    rig.writeImage(Image);
    rig.loader.sendPgm(rig.project, {});
    ASSERT_TRUE(rig.runSequence());
    EXPECT_EQ(rig.countWritten("Sending command to halt Z3/Z7 program..."), 1);
}

// With ignoreHalt the unit never reports idle. Three halts go out, No reply from Z7. is written at
// the third halt's tick, the sequence terminates and nothing is erased.
TEST(Loader, NoIdleReplySendsThreeHalts3000msApart) {
    LinkRig rig({.ignoreHalt = true});
    std::vector<std::int64_t> halts;
    std::int64_t noReply = -1;
    rig.link.onText = [&](const std::string& text) {
        rig.log += text;
        if (text == "Sending command to halt Z3/Z7 program...\r\n") halts.push_back(rig.loop.nowUs());
        if (text == "No reply from Z7.\r\n") noReply = rig.loop.nowUs();
    };
    rig.writeImage(Image);
    rig.loader.sendPgm(rig.project, {});
    ASSERT_TRUE(rig.runSequence());
    ASSERT_EQ(halts.size(), 3u);
    // A non-idle reply brings the next tick at once; without the ignoring unit's reply it is 3000 ms.
    EXPECT_LE(halts[1] - halts[0], 3'000'000);
    EXPECT_EQ(noReply, halts[2]);
    EXPECT_TRUE(rig.wrote("Sequence terminated"));
    EXPECT_TRUE(rig.simulator.local().erasedSectors.empty());
    // The second rig is fully silent, so every halt waits out the full 3000 ms. Its handler skips
    // log and records only the halt times.
    LinkRig silent({.silent = true});
    halts.clear();
    silent.link.onText = [&](const std::string& text) {
        if (text == "Sending command to halt Z3/Z7 program...\r\n") halts.push_back(silent.loop.nowUs());
    };
    silent.writeImage(Image);
    silent.loader.sendPgm(silent.project, {});
    ASSERT_TRUE(silent.runSequence());
    ASSERT_EQ(halts.size(), 3u);
    EXPECT_EQ(halts[1] - halts[0], 3'000'000);
    EXPECT_EQ(halts[2] - halts[1], 3'000'000);
}

// Each row ends the sequence without a download; what the user sees is listed.
TEST(Loader, FailureRows) {
    // Each row runs arrange, then act, then the sequence. dialogs is compared only when the row
    // lists some, each of lines must appear somewhere, nothingSent requires that the simulator
    // took no byte, and outcome is matched as a prefix of outcomeText.
    struct Case {
        const char* name;
        std::function<void(LinkRig&)> arrange;
        std::function<void(LinkRig&)> act;
        std::vector<std::string> dialogs;
        std::vector<std::string> lines;  // terminal lines that must appear
        bool nothingSent;
        std::string outcome;  // the state line the window shows
    };
    auto sendPgm = [](LinkRig& r) { r.loader.sendPgm(r.project, {}); };
    const Case cases[] = {
        {"no project", [](LinkRig& r) { r.project.projectPresent = false; }, sendPgm,
         {"error: There is no project installed to send."}, {}, true,
         "Download failed: There is no project installed to send."},
        {"link does not open",
         [](LinkRig& r) {
             r.writeImage(Image);
             // The port is pointed at a path that cannot open, and the scripted Abort answer to
             // the abort/retry dialog ends the attempt.
             r.port.setDeviceOverride("/nonexistent/z7");
             r.dialogs.abortRetryAnswers = {Dialogs::AbortRetry::Abort};
         },
         sendPgm, {"abortRetry: Error Opening COM1: /nonexistent/z7: No such file or directory"}, {}, true,
         "Download failed: the port did not open"},
        {"compile leaves errors", [](LinkRig& r) { r.project.needToCompile = true; },
         [](LinkRig& r) { r.loader.sendPgm(r.project, [](Project&, std::vector<std::string>&) {}); },
         {"error: Project compile resulted in error(s)."}, {}, true,
         "Download failed: Project compile resulted in error(s)."},
        {"image line too long",
         [](LinkRig& r) {
             auto lines = Image;
             lines[5] = "40054|";  // whole in its structure, too long for a frame
             for (int i = 0; i < 28; ++i) lines[5] += "AAAAAAAA|";
             lines[5] += "\\";
             r.writeImage(lines);
         },
         sendPgm, {"error: Image line 6 is longer than 248 characters: nothing was sent."}, {}, true,
         "Download failed: Image line 6 is longer than 248 characters: nothing was sent."},
        {"no Intermed.Obj", [](LinkRig&) {}, sendPgm, {}, {}, true, "Download failed: Cannot open"},
        {"master not in pass-through", [](LinkRig& r) { r.writeImage(Image); r.simulator.faults().noPassThrough = true; },
         [](LinkRig& r) { r.loader.startRemote(r.project, {}, {}); }, {},
         {"Z3/Z7 master not ready to pass pgm through", "Sequence terminated"}, false,
         "Download failed: Z3/Z7 master not ready to pass pgm through"},
        {"os version declined",
         [](LinkRig& r) {
             r.writeImage(Image);
             // The project records OS 5.71 while the rig's simulator reports 5.63, and the confirm
             // dialog is answered no.
             r.project.controllerOsVersion = "5.71";
             r.dialogs.confirmAnswers = {false};
         },
         sendPgm, {"confirm: Zex7 OS version may be incompatible with load, proceed anyway?"}, {"Sequence terminated"},
         false, "Download failed: the controller's OS version may be incompatible"},
        {"os file missing", [](LinkRig&) {}, [](LinkRig& r) { r.loader.sendOs(); }, {}, {}, true,
         "Download failed: Cannot find file Z7.DWN in "},
        {"os file too short", [](LinkRig& r) { r.system.write("z7.dwn", std::string(16383, 'x')); },
         [](LinkRig& r) { r.loader.sendOs(); }, {}, {}, true, "Download failed: The OS image "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        c.arrange(rig);
        c.act(rig);
        // Its result is not checked because the rows differ in whether a sequence ever ran, and
        // the next 5 ms let any trailing events settle.
        rig.runSequence();
        rig.line.runForMs(5);
        EXPECT_FALSE(rig.loader.running());
        EXPECT_FALSE(rig.loader.succeeded());
        if (!c.dialogs.empty()) {
            EXPECT_EQ(rig.dialogs.shown, c.dialogs);
        }
        for (const std::string& line : c.lines) EXPECT_TRUE(rig.wrote(line)) << line;
        if (c.nothingSent) {
            EXPECT_EQ(rig.simulator.bytesIn(), 0u);
        }
        // No row may erase a sector on either unit or leave the loader in remote mode.
        EXPECT_TRUE(rig.simulator.local().erasedSectors.empty());
        EXPECT_TRUE(rig.simulator.remote().erasedSectors.empty());
        EXPECT_FALSE(rig.loader.remote());
        // Where the reason is a file's path, the line starts with it.
        EXPECT_EQ(rig.loader.outcomeText().substr(0, c.outcome.size()), c.outcome);
    }
    // The three file problems name what is missing.
    LinkRig missing;
    missing.loader.sendPgm(missing.project, {});
    ASSERT_EQ(missing.dialogs.shown.size(), 1u);
    EXPECT_NE(missing.dialogs.shown[0].find("Intermed.Obj"), std::string::npos);
    LinkRig noOs;
    noOs.loader.sendOs();
    EXPECT_EQ(noOs.dialogs.shown, std::vector<std::string>{"error: Cannot find file Z7.DWN in " + noOs.system.dir()});
    LinkRig shortOs;
    shortOs.system.write("z7.dwn", "tiny");
    shortOs.loader.sendOs();
    EXPECT_EQ(shortOs.dialogs.shown,
              std::vector<std::string>{"error: The OS image " + shortOs.system.file("z7.dwn") +
                                       " is shorter than 16384 bytes: nothing was sent."});
}

// The last image is read back from disk: one damaged there is refused before the first byte goes
// out, with the line that shows it.
TEST(Loader, ADamagedImageOnDiskIsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
        const char* found;
    };
    const Case cases[] = {
        {"a word that is not hexadecimal", [](auto& l) { l[9] = "40100|1|zz|3|\\"; }, "line 10: \"zz\" is not a hexadecimal word"},
        {"a header missing", [](auto& l) { l.erase(l.begin() + 10); }, "line 12: a section header out of order"},
        {"headers swapped", [](auto& l) { std::swap(l[12], l[13]); }, "line 13: a section header out of order"},
        {"cut short", [](auto& l) { l.resize(12); }, "section #6 is missing"},
        {"a line without its end", [](auto& l) { l[9] = "40100|1|2|3"; }, "line 10: not closed by"},
        {"an address going back", [](auto& l) { l[9] = "40010|1|2|3|\\"; }, "line 10: an address below the line before"},
        {"an address outside FLASH", [](auto& l) { l[9] = "100|1|2|3|\\"; }, "line 10: an address outside FLASH"},
        {"garbage", [](auto& l) { l[9] = "\x01\x02garbage"; }, "line 10: not closed by"},
        {"data before the first header", [](auto& l) { l.insert(l.begin(), "40000|\\"); }, "line 1: data before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = Image;
        c.damage(lines);
        LinkRig rig;
        rig.writeImage(lines);
        rig.loader.sendPgm(rig.project, {});
        rig.runSequence();
        EXPECT_FALSE(rig.loader.succeeded());
        EXPECT_EQ(rig.simulator.bytesIn(), 0u);
        ASSERT_EQ(rig.dialogs.shown.size(), 1u);
        // The dialog carries the reason in parentheses after Intermed.Obj is damaged.
        EXPECT_NE(rig.dialogs.shown[0].find("Intermed.Obj is damaged (" + std::string(c.found)), std::string::npos)
            << rig.dialogs.shown[0];
    }
    // The undamaged reference image gives an empty reason.
    EXPECT_EQ(imageDamage(Image), "");
}

// Answering yes to the OS-version warning lets the same download go through.
TEST(Loader, OsVersionAcceptedGoesOn) {
    LinkRig rig;
    rig.writeImage(Image);
    rig.project.controllerOsVersion = "5.71";
    rig.dialogs.confirmAnswers = {true};
    rig.loader.sendPgm(rig.project, {});
    ASSERT_TRUE(rig.runSequence());
    EXPECT_TRUE(rig.loader.succeeded());
    EXPECT_EQ(rig.simulator.local().programLines, Loader::filteredImage(Image));
}

// Silence starts once the program is idle, so the first erase is never answered. Its command is
// written 7 times before the not-responding error, and nothing is loaded.
TEST(Loader, EraseNotConfirmedWithinSevenCommands) {
    LinkRig rig;
    rig.writeImage(Image);
    rig.loader.sendPgm(rig.project, {});
    ASSERT_TRUE(rig.line.runUntil([&] { return rig.wrote("Z3/Z7 program is idle"); }, 20'000));
    rig.simulator.faults().silent = true;
    ASSERT_TRUE(rig.runSequence());
    EXPECT_EQ(rig.countWritten("Sending command to erase sector 5 please wait..."), 7);
    EXPECT_EQ(rig.dialogs.shown, std::vector<std::string>{"error: Z7 is not responding"});
    EXPECT_TRUE(rig.wrote("Sequence terminated"));
    EXPECT_FALSE(rig.wrote("Program load successful."));
}

TEST(Loader, TheSeventhEraseCommandIsWaitedFor) {
    // The fifth reply (sector 4's erase) is lost: the resend makes the erase of sector 6 the
    // seventh command, and its answer must still be taken.
    LinkRig rig({.dropEvery = 5});
    // Four 128-byte records after the 16384-byte header keep the run short. The erase lines must
    // number the six sectors plus the one resend.
    rig.system.write("z7.dwn", std::string(0x4000 + 128 * 4, 'o'));
    rig.loader.sendOs();
    ASSERT_TRUE(rig.runSequence());
    int eraseCommands = 0;
    for (const std::string& line : rig.written()) eraseCommands += line.starts_with("Sending command to erase sector ");
    EXPECT_EQ(eraseCommands, 7);
    EXPECT_EQ(rig.countWritten("Sending command to erase sector 4 please wait..."), 2);
    EXPECT_TRUE(rig.dialogs.shown.empty());
    EXPECT_TRUE(rig.wrote("OS load successful."));
    EXPECT_TRUE(rig.loader.succeeded());
    EXPECT_EQ(ControllerSimulator::osBytes(rig.simulator.local()), std::string(128 * 4, 'o'));
}

// For both a program and an OS load, silence is switched on once 8 frames have arrived. The
// unanswered frame is then sent exactly 5 more times before the error dialog, Repeats=5 is shown
// and the progress is hidden.
TEST(Loader, UnansweredFrameIsSentFiveTimesThenGivesUp) {
    for (const bool os : {false, true}) {
        SCOPED_TRACE(os ? "os record" : "program record");
        LinkRig rig;
        rig.writeImage(bigImage(20));
        rig.system.write("z7.dwn", std::string(0x4000 + 128 * 10, 'z'));
        if (os)
            rig.loader.sendOs();
        else
            rig.loader.sendPgm(rig.project, {});
        ASSERT_TRUE(rig.line.runUntil([&] { return rig.simulator.framesReceived() >= 8; }, 60'000));
        rig.simulator.faults().silent = true;
        const int before = rig.simulator.framesReceived();
        ASSERT_TRUE(rig.runSequence());
        EXPECT_EQ(rig.simulator.framesReceived() - before, 5);
        EXPECT_EQ(rig.dialogs.shown, std::vector<std::string>{"error: Z7 is not responding"});
        EXPECT_EQ(rig.loader.progress().repeats, "Repeats=5");
        EXPECT_FALSE(rig.loader.progress().visible);
        EXPECT_TRUE(rig.wrote("Sequence terminated"));
        EXPECT_FALSE(rig.loader.succeeded());
    }
}

// Cancel ends differently from a failure. The port closes and the terminal hides, no Sequence
// terminated is written, and no end frame goes out, so the simulator stays in pass-through.
// outcomeText reads Download cancelled.
TEST(Loader, CancelClosesThePageWithoutTerminationOrEndFrame) {
    LinkRig rig;
    rig.writeImage(bigImage(40));
    rig.loader.startRemote(rig.project, {}, {});
    ASSERT_TRUE(rig.line.runUntil([&] { return rig.simulator.remote().programLines.size() >= 5; }, 60'000));
    rig.loader.cancel();
    rig.line.runForMs(3000);
    EXPECT_FALSE(rig.loader.running());
    EXPECT_FALSE(rig.port.PortOpen());
    EXPECT_FALSE(rig.link.terminalVisible());
    EXPECT_FALSE(rig.wrote("Sequence terminated"));
    EXPECT_TRUE(rig.simulator.passingThrough());  // no end frame after Cancel
    EXPECT_FALSE(rig.loader.remote());
    EXPECT_EQ(rig.loader.outcomeText(), "Download cancelled");
}

// Hanging up the line mid-download is reported as a lost link on the terminal, not in a dialog.
// The sequence still writes Sequence terminated last and closes the port.
TEST(Loader, DeviceVanishingEndsTheSequence) {
    LinkRig rig;
    rig.writeImage(bigImage(40));
    rig.loader.sendPgm(rig.project, {});
    ASSERT_TRUE(rig.line.runUntil([&] { return rig.simulator.local().programLines.size() >= 5; }, 60'000));
    rig.line.hangUp();
    ASSERT_TRUE(rig.line.runUntil([&] { return !rig.loader.running(); }, 5'000));
    EXPECT_TRUE(rig.wrote("Link lost: the serial device of COM1 is gone."));
    EXPECT_EQ(rig.written().back(), "Sequence terminated");
    EXPECT_FALSE(rig.port.PortOpen());
    EXPECT_FALSE(rig.loader.succeeded());
    EXPECT_EQ(rig.loader.outcomeText(), "Download failed: the link to the controller was lost");
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

}  // namespace
}  // namespace z7
