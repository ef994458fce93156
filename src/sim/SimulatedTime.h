#pragma once
// z7sim's clock: simulated time runs at a speed of 1 to 100 times the wall clock, stands still
// while paused, and moves by one scan period for a single step. Every time the simulator is
// given (scans, timers, the line, the plant) is simulated time; only the waits for the line are
// wall time.
#include <cstdint>

namespace z7 {

class SimulatedTime {
public:
    static constexpr int MinSpeed = 1;
    static constexpr int MaxSpeed = 100;

    // The simulated time at a wall time, both in microseconds.
    std::int64_t nowUs(std::int64_t wallUs) const {
        return paused_ ? baseUs_ : baseUs_ + (wallUs - wallBaseUs_) * speed_;
    }
    // A wait in simulated time as wall time (rounded up, so a due scan is never early).
    std::int64_t wallWaitUs(std::int64_t simulatedUs) const {
        return paused_ ? simulatedUs : (simulatedUs + speed_ - 1) / speed_;
    }
    int speed() const { return speed_; }
    bool paused() const { return paused_; }

    // False for a speed outside 1 to 100; the speed stays as it was.
    bool setSpeed(int speed, std::int64_t wallUs) {
        if (speed < MinSpeed || speed > MaxSpeed) return false;
        rebase(wallUs);
        speed_ = speed;
        return true;
    }
    void pause(std::int64_t wallUs) {
        rebase(wallUs);
        paused_ = true;
    }
    void resume(std::int64_t wallUs) {
        rebase(wallUs);
        paused_ = false;
    }
    // While paused: moves simulated time on (by one scan period for a step).
    void advance(std::int64_t simulatedUs) {
        if (paused_) baseUs_ += simulatedUs;
    }

private:
    void rebase(std::int64_t wallUs) {
        baseUs_ = nowUs(wallUs);
        wallBaseUs_ = wallUs;
    }

    std::int64_t baseUs_ = 0;
    std::int64_t wallBaseUs_ = 0;
    int speed_ = 1;
    bool paused_ = false;
};

}  // namespace z7
