// z7sim's loop in virtual time on a machine too slow for the program: every slice of a scan
// (the ladder, then each BASIC module) costs 100 ms, so a scan of 25 BASIC modules takes 2.6 s
// against its 100 ms period. The line is still served, the timers follow the clock, and the
// overruns are counted for the watch and reported at most once a second.
#include "sim/ControllerSimulator.h"
#include "sim/HandMadeImages.h"
#include "sim/ScanLoop.h"

#include <gtest/gtest.h>

#include <map>

using namespace z7;
using namespace z7::test;

namespace {

constexpr std::int64_t SliceUs = 100'000;
constexpr std::int64_t Second = 1'000'000;

struct SlowRun {
    std::map<std::int64_t, std::string> replies;  // watch reply lines by the time they went out
    std::vector<std::pair<std::int64_t, std::string>> log;
    std::int64_t coilOnUs = -1;
};

// Sends the commands at their times (a poll every second from 1 s), runs the loop until endUs.
SlowRun runSlow(ControllerSimulator& sim, std::map<std::int64_t, std::string> commands, std::int64_t endUs) {
    for (std::int64_t t = Second; t < endUs; t += Second) commands[t] += "?92\r";
    ScanLoop loop(sim);
    SlowRun run;
    std::string line;
    std::int64_t now = 0;
    while (now < endUs) {
        std::string input;
        while (!commands.empty() && commands.begin()->first <= now) {
            input += commands.begin()->second;
            commands.erase(commands.begin());
        }
        const ScanTurn turn = loop.turn(input, now);
        for (const char c : turn.output) {
            if (c == '\r') {
                if (!line.empty() && line[0] == '?') run.replies[now] = line;
                line.clear();
            } else if (c != '\n') {
                line += c;
            }
        }
        for (const std::string& l : turn.log) run.log.emplace_back(now, l);
        if (run.coilOnUs < 0 && sim.model().memory().status(Y)) run.coilOnUs = now;
        // Input wakes the wait; a slice cannot be interrupted.
        std::int64_t next = turn.ranSlice ? now + SliceUs : now + std::max<std::int64_t>(turn.waitUs, 1);
        if (!turn.ranSlice && !commands.empty()) next = std::min(next, commands.begin()->first);
        now = next;
    }
    return run;
}

}  // namespace

TEST(ScanLoop, AnOverrunningScanKeepsTheLineTheTimersAndTheReport) {
    ControllerSimulator sim;
    ASSERT_TRUE(sim.loadProgram(withBasicModules(ladderImage("2", "0"), 25), 0));
    const std::int64_t start = 10 * Second;
    const SlowRun run = runSlow(sim,
                            {{1000, "?1=P001009\r?2=P240F010\r"},
                             {start, "?3=P240F000\r?3=V1\r?4=P240F008\r?4=V1\r"}},
                            40 * Second);

    // Every poll is answered within two seconds.
    for (std::int64_t poll = Second; poll < 38 * Second; poll += Second) {
        const auto reply = run.replies.lower_bound(poll);
        ASSERT_NE(reply, run.replies.end()) << poll;
        EXPECT_LT(reply->first - poll, 2 * Second) << "poll at " << poll;
    }
    // The 2 s ON delay takes 2 s of the clock (give or take a scan), not twenty scans of 2.6 s.
    ASSERT_GT(run.coilOnUs, 0);
    EXPECT_GE(run.coilOnUs - start, 2 * Second);
    EXPECT_LE(run.coilOnUs - start, 2 * Second + 2 * 2600'000);

    // Each scan overran; the watch reads the count at 001009.
    const long overruns = sim.model().overruns();
    EXPECT_GE(overruns, sim.model().scans() - 2);
    const std::string last = run.replies.rbegin()->second;
    ASSERT_EQ(last.substr(0, 2), "?,");  // slot 0 is not used
    EXPECT_GT(std::stol(last.substr(2)), 5);

    std::vector<std::int64_t> reported;
    for (const auto& [at, line] : run.log)
        if (line.rfind("scan overrun: ", 0) == 0) reported.push_back(at);
    ASSERT_GT(reported.size(), 5u);
    for (std::size_t k = 1; k < reported.size(); ++k) EXPECT_GE(reported[k] - reported[k - 1], Second);
}

TEST(ScanLoop, ScansOnTimeAreNoOverrunsAndTheCountCanBeCleared) {
    ControllerSimulator sim;
    ASSERT_TRUE(sim.loadProgram(ladderImage("0", "0"), 0));
    ScanLoop loop(sim);
    std::int64_t now = 0;
    while (now <= 3 * Second) now += std::max<std::int64_t>(loop.turn({}, now).waitUs, 1);
    EXPECT_EQ(sim.model().scans(), 30);
    EXPECT_EQ(sim.model().overruns(), 0);

    // A pause of a whole second (a stopped process, a busy machine) is one overrun, not ten
    // scans made up; the watch may clear the count.
    now += Second;
    for (int turns = 0; turns < 3; ++turns) loop.turn({}, now);
    EXPECT_EQ(sim.model().scans(), 31);
    EXPECT_EQ(sim.model().overruns(), 1);
    loop.turn("?1=P001009\r?1=V0\r", now);
    EXPECT_EQ(sim.memoryValue("001009"), "0");
}
