#include "LinkRig.h"
#include "link/ClockSet.h"
#include "link/Frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace z7 {
namespace {

using test::LinkRig;

// The PC's clock in the rig's virtual time: startMs when the loop starts.
struct ClockRig {
    ClockRig(SimulatorFaults faults, std::int64_t startMs) : rig(faults), startMs(startMs) {
        rig.session.setClock([this] { return pcMs(); });
    }
    std::int64_t pcMs() const { return startMs + rig.loop.nowUs() / 1000; }
    // The PC's local date and time as the controller holds it: the local fields read as UTC.
    std::int64_t pcLocalFieldsMs() const {
        const std::int64_t ms = pcMs();
        const auto when = static_cast<std::time_t>(ms / 1000);
        std::tm local{};
        localtime_r(&when, &local);
        return ms + local.tm_gmtoff * std::int64_t{1000};
    }
    bool run() {
        return rig.line.runUntil([this] { return !rig.session.clockSet().running(); }, 10'000);
    }
    LinkRig rig;
    std::int64_t startMs;
};

constexpr std::int64_t March2026 = 1'772'719'629'000;  // 5 March 2026, early afternoon in Europe

TEST(ClockSet, TheControllersClockAgreesWithThePcsWhateverTheLineDelay) {
    struct Case {
        int lineRate;
        int baudChoice;
        int delayMs;
        int startPhaseMs;  // where in its second the PC's clock stands at "Send RTC"
    };
    const Case cases[] = {{9600, 4, 0, 0},   {9600, 4, 40, 370},  {9600, 4, 120, 990},
                          {9600, 4, 300, 500}, {1200, 1, 25, 10}, {38400, 6, 80, 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lineRate << " bit/s, " << c.delayMs << " ms delay, phase " << c.startPhaseMs);
        SimulatorFaults faults;
        faults.lineRate = c.lineRate;
        faults.lineDelayMs = c.delayMs;
        ClockRig r(faults, March2026 + c.startPhaseMs);
        LinkSettings settings;
        settings.baudRate = c.baudChoice;
        r.rig.link.setSettings(settings);
        ASSERT_TRUE(r.rig.link.OpenTerminal());
        ASSERT_TRUE(r.rig.session.clockSet().start());
        ASSERT_TRUE(r.run());
        ASSERT_EQ(r.rig.simulator.clockSettings().size(), 1u);
        // Checked a while later, as the controller's clock runs on.
        r.rig.line.runForMs(1234);
        const auto controller = r.rig.simulator.clockMs(r.rig.loop.nowUs());
        ASSERT_TRUE(controller.has_value());
        EXPECT_LE(std::llabs(*controller - r.pcLocalFieldsMs()), 50);

        // The offset is the line's delay and the frame's 14 characters on the line.
        const double frameMs = 14 * 10'000.0 / c.lineRate;
        EXPECT_NEAR(r.rig.session.clockSet().offsetMs(), c.delayMs + frameMs, 3);
        const auto lines = r.rig.written();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "Sending RTC values...");
        EXPECT_EQ(lines.back(), "Offset applied: " + std::to_string(r.rig.session.clockSet().offsetMs()) +
                                    " ms. Clock read back: " + r.rig.session.clockSet().readBack());
        EXPECT_EQ(r.rig.session.clockSet().readBack().substr(0, 11), "2026-03-05 ");
        // The exchange used the slot without a cell and left the terminal to the user.
        EXPECT_EQ(r.rig.simulator.slotAddress(0), "1003");
        for (const std::string& line : lines) EXPECT_NE(line.substr(0, 1), "?");
    }
}

TEST(ClockSet, WithoutAnExchangeTheFramesOwnTimeIsAppliedAndNothingIsReadBack) {
    SimulatorFaults silent;
    silent.silent = true;
    silent.lineRate = 9600;
    struct Case {
        SimulatorFaults faults;
        ComMode mode;
        const char* line;
    };
    const Case cases[] = {
        {silent, ComMode::Ascii, "Offset applied: 15 ms (no answer to the round trip). Clock not read back."},
        {{.lineRate = 9600}, ComMode::Crc, "Offset applied: 15 ms (the link is in CRC mode). Clock not read back."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClockRig r(c.faults, March2026 + 250);
        ASSERT_TRUE(r.rig.link.OpenTerminal());
        r.rig.link.setComMode(c.mode);
        ASSERT_TRUE(r.rig.session.clockSet().start());
        ASSERT_TRUE(r.run());
        EXPECT_EQ(r.rig.written().back(), c.line);
        r.rig.line.runForMs(100);  // the frame is still on the line
        ASSERT_EQ(r.rig.simulator.clockSettings().size(), 1u);
        EXPECT_LE(std::llabs(*r.rig.simulator.clockMs(r.rig.loop.nowUs()) - r.pcLocalFieldsMs()), 50);
    }
}

TEST(ClockSet, ALineThatTakesNothingIsReportedAndAClosedTerminalStopsTheRun) {
    ClockRig r({}, March2026);
    ASSERT_TRUE(r.rig.link.OpenTerminal());
    r.rig.line.hangUp();
    EXPECT_FALSE(r.rig.session.clockSet().start());
    EXPECT_FALSE(r.rig.session.clockSet().running());
    EXPECT_EQ(r.rig.written(), (std::vector<std::string>{"Sending RTC values...", "Could not write to COM1. The clock was not set."}));

    ClockRig closing({}, March2026);
    ASSERT_TRUE(closing.rig.link.OpenTerminal());
    ASSERT_TRUE(closing.rig.session.clockSet().start());
    closing.rig.link.CloseTerminal();
    EXPECT_FALSE(closing.rig.session.clockSet().running());
    closing.rig.line.runForMs(3000);
    EXPECT_TRUE(closing.rig.simulator.clockSettings().empty());
}

TEST(ClockSet, TheFrameCarriesTheSecondItArrivesIn) {
    // 5 March 2026 14:07:09 local, a Thursday: the bytes of the clock frame.
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    const std::int64_t ms = static_cast<std::int64_t>(std::mktime(&when)) * 1000 + 999;
    const std::string frame = clockFrameAt(ms);
    EXPECT_EQ(frame.substr(5, 7), std::string({9, 7, 14, 5, 3, 5, 26}));
    EXPECT_EQ(frame, clockFrame(when));
}

}  // namespace
}  // namespace z7
