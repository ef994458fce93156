#pragma once
// z7sim's one loop over the line and the program, in real time: each turn takes the bytes read
// from the line, answers what is due, then runs one slice of the scan (the library modules and
// the ladder, or one BASIC module). A scan that takes longer than its period thus never keeps
// the line waiting for more than a slice, and the caller can stop between any two turns.
// Time is the caller's (a monotonic clock in z7sim, virtual in the tests).
#include "sim/ControllerSimulator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace z7 {

struct ScanTurn {
    std::string output;        // bytes for the line
    bool ranSlice = false;     // a slice of the program ran (and took its time)
    std::int64_t waitUs = 0;   // how long the caller may wait for the line before the next turn
    std::vector<std::string> log;  // lines for the log: the program's events, overruns
};

class ScanLoop {
public:
    static constexpr std::int64_t MaxWaitUs = 200'000;
    static constexpr std::int64_t OverrunReportUs = 1'000'000;  // at most one overrun line a second

    explicit ScanLoop(ControllerSimulator& simulator);

    ScanTurn turn(std::string_view input, std::int64_t nowUs);

private:
    ControllerSimulator& simulator_;
    long reportedOverruns_ = 0;
    std::int64_t lastReportUs_ = 0;
    bool reported_ = false;
};

}  // namespace z7
