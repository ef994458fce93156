/*
 * Runs TickTimer timers against one of two clocks: a virtual one that moves only through
 * advanceTo, or the steady clock counted from the loop's construction. Each Timer adds itself to
 * timers_ when built and removes itself when destroyed, so the loop only scans live timers.
 * addTimer keeps ownership in owned_, while makeTimer hands it to the caller. advanceTo and
 * runOnce both go through fireEarliestDueBy, which picks the enabled timer due soonest,
 * reschedules it and then calls its tick.
 */
#include "link/TimerLoop.h"

#include <algorithm>
#include <chrono>
#include <poll.h>

namespace z7 {

namespace {
std::int64_t steadyUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

TimerLoop::Timer::Timer(TimerLoop& loop, std::function<void()> onTick) : loop_(loop), onTick_(std::move(onTick)) {
    loop_.timers_.push_back(this);
}

TimerLoop::Timer::~Timer() { std::erase(loop_.timers_, this); }

// An interval of zero or less counts as 1 ms, so a fired timer always moves forward and advanceTo
// cannot loop at one instant; an interval of 250 gives 250000 us.
std::int64_t TimerLoop::Timer::periodUs() const { return std::max(interval_, 1) * std::int64_t{1000}; }

void TimerLoop::Timer::setInterval(int milliseconds) {
    interval_ = milliseconds;
    if (enabled_) dueUs_ = loop_.nowUs() + periodUs();
}

void TimerLoop::Timer::enable() {
    if (enabled_) return;
    enabled_ = true;
    dueUs_ = loop_.nowUs() + periodUs();
}

TimerLoop::TimerLoop(Kind kind) : kind_(kind), realStartUs_(steadyUs()) {}

TimerLoop::~TimerLoop() { owned_.clear(); }

TimerLoop::Timer& TimerLoop::addTimer(std::function<void()> onTick) {
    return *owned_.emplace_back(std::make_unique<Timer>(*this, std::move(onTick)));
}

std::unique_ptr<TimerLoop::Timer> TimerLoop::makeTimer(std::function<void()> onTick) {
    return std::make_unique<Timer>(*this, std::move(onTick));
}

std::int64_t TimerLoop::nowUs() const { return kind_ == Kind::Virtual ? virtualNowUs_ : steadyUs() - realStartUs_; }

std::optional<std::int64_t> TimerLoop::nextDueUs() const {
    std::optional<std::int64_t> next;
    for (const Timer* t : timers_)
        if (t->enabled_ && (!next || t->dueUs_ < *next)) next = t->dueUs_;
    return next;
}

bool TimerLoop::fireEarliestDueBy(std::int64_t t) {
    Timer* earliest = nullptr;
    for (Timer* timer : timers_)
        if (timer->enabled_ && timer->dueUs_ <= t && (earliest == nullptr || timer->dueUs_ < earliest->dueUs_)) earliest = timer;
    if (earliest == nullptr) return false;
    // Virtual time jumps to the firing timer's due time and never goes backwards.
    if (kind_ == Kind::Virtual) virtualNowUs_ = std::max(virtualNowUs_, earliest->dueUs_);
    // The next wait starts now; the tick may change it.
    earliest->dueUs_ = (kind_ == Kind::Virtual ? earliest->dueUs_ : nowUs()) + earliest->periodUs();
    if (earliest->onTick_) earliest->onTick_();
    return true;
}

void TimerLoop::advanceTo(std::int64_t t) {
    while (fireEarliestDueBy(t)) {
    }
    if (kind_ == Kind::Virtual) virtualNowUs_ = std::max(virtualNowUs_, t);
}

void TimerLoop::runOnce(int maxWaitMs) {
    int waitMs = maxWaitMs;
    if (const auto next = nextDueUs()) {
        // Rounds up to whole milliseconds so poll does not wake just before the due time: 1500 us
        // left gives 2 ms. An overdue timer gives a negative value, which is clamped to 0, and
        // then poll is skipped.
        const std::int64_t left = (*next - nowUs() + 999) / 1000;
        waitMs = static_cast<int>(std::clamp<std::int64_t>(left, 0, maxWaitMs));
    }
    if (waitMs > 0) ::poll(nullptr, 0, waitMs);
    // Each timer fires at most once per call, so a slow tick cannot starve the caller.
    const std::int64_t now = nowUs();
    for (std::size_t i = 0; i < timers_.size() && fireEarliestDueBy(now); ++i) {
    }
}

}  // namespace z7
