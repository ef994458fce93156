#pragma once
// The PC's clock as the link reads it: milliseconds since 1970 (UTC). The window and z7c read the
// system clock; tests give the virtual clock of their TimerLoop.
#include <chrono>
#include <cstdint>
#include <functional>

namespace z7 {

using WallClock = std::function<std::int64_t()>;

inline std::int64_t systemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace z7
