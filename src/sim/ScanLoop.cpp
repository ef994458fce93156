/*
 * Runs one real-time turn of the simulator. The turn feeds the bytes read from the line, collects
 * the output that is due, runs one slice, and gathers the model's log, adding an overrun line at
 * most once per OverrunReportUs. When no slice ran and no scan is under way, it works out how long
 * the caller may wait: until the next event or the next scan, but never more than MaxWaitUs.
 */
#include "sim/ScanLoop.h"

#include <algorithm>

namespace z7 {

// Puts the simulator in real-time mode before any turn can run.
ScanLoop::ScanLoop(ControllerSimulator& simulator) : simulator_(simulator) { simulator_.setRealTime(true); }

ScanTurn ScanLoop::turn(std::string_view input, std::int64_t nowUs) {
    ScanTurn turn;
    if (!input.empty()) simulator_.receive(input, nowUs);
    turn.output = simulator_.takeOutput(nowUs);
    turn.ranSlice = simulator_.runSlice(nowUs);

    ControllerModel& model = simulator_.model();
    turn.log = model.takeLog();
    // The counter may be cleared through the watch; a lower count starts the report afresh.
    const long overruns = model.overruns();
    if (overruns < reportedOverruns_) reportedOverruns_ = overruns;
    // Example: 5 overruns already reported, 8 now, and either the first report or a second since
    // the last one gives "3 scans started a ... (8 in all)". The reported count then becomes 8,
    // and a single new overrun says "scan".
    if (overruns > reportedOverruns_ && (!reported_ || nowUs - lastReportUs_ >= OverrunReportUs)) {
        turn.log.push_back("scan overrun: " + std::to_string(overruns - reportedOverruns_) +
                           (overruns - reportedOverruns_ == 1 ? " scan" : " scans") + " started a " +
                           std::to_string(model.periodMs()) + " ms period or more late (" + std::to_string(overruns) +
                           " in all)");
        reportedOverruns_ = overruns;
        lastReportUs_ = nowUs;
        reported_ = true;
    }

    // A slice ran or a scan is still under way, so waitUs stays 0 and the caller turns again
    // without waiting.
    if (turn.ranSlice || model.scanning()) return turn;
    std::int64_t next = nowUs + MaxWaitUs;
    if (const auto event = simulator_.nextEventUs()) next = std::min(next, *event);
    if (const auto scan = simulator_.nextScanUs()) next = std::min(next, *scan);
    // Example: at 1,000,000 µs with the next scan due at 1,050,000 the wait is 50,000. A deadline
    // already past gives 0.
    turn.waitUs = std::max<std::int64_t>(0, next - nowUs);
    return turn;
}

}  // namespace z7
