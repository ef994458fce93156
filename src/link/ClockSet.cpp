/*
 * Sets the controller's clock over the link so that the clock frame arrives just as the whole
 * second it carries begins. start() either times a round-trip exchange (Measuring) or goes
 * straight to planning. The timer's tick() then moves through Waiting, sending the frame, Settling
 * and ReadingBack. While the link's input is captured, capturedCharacter() collects the reply
 * lines. finish() stops the timer and capture, writes one result line to the terminal and calls
 * onDone.
 */
#include "link/ClockSet.h"

#include "app/Text.h"
#include "link/Frames.h"

#include <algorithm>
#include <cmath>

namespace z7 {

namespace {

constexpr const char* Exchange = "?0=P1003\r?92\r";  // register the clock in slot 0, poll once
constexpr const char* Poll = "?92\r";
constexpr std::size_t ClockFrameBytes = 14;
constexpr std::int64_t FinalWaitMs = 30;  // the last wait is short, so a coarse timer keeps to it

}  // namespace

// Registers with the link as a client and keeps the timer off until start() arms it.
ClockSet::ClockSet(ControllerLink& link, TickTimer& timer, std::function<bool()> busy)
    : link_(link), timer_(timer), busy_(std::move(busy)) {
    link_.addClient(*this);
    timer_.disable();
}

// Counts one start bit, 5 plus the word-length choice as data bits, a parity bit when parity is
// set, and one stop bit. With choice 3 and no parity that makes 10 bits, which at 9600 bit/s is
// about 1.04 ms per character.
double ClockSet::characterMs() const {
    const LinkSettings& s = link_.settings();
    const int bits = 1 + 5 + std::clamp(s.wordLength, 0, 3) + (s.parity != 0 ? 1 : 0) + 1;
    return bits * 1000.0 / baudRateValue(baudRateOfChoice(s.baudRate));
}

bool ClockSet::send(const std::string& bytes) { return link_.send(bytes); }

void ClockSet::wait(std::int64_t ms) {
    // The interval is clamped to between 1 ms and 60 s.
    timer_.setInterval(static_cast<int>(std::clamp<std::int64_t>(ms, 1, 60'000)));
    timer_.enable();
}

bool ClockSet::start() {
    if (running()) return false;
    link_.writeLine("Sending RTC values...");
    link_.trimTerminal();
    offsetMs_ = 0;
    readBack_.clear();
    measured_ = false;
    frameSent_ = false;
    note_.clear();
    // In these cases the frame is still sent, timed only by the frame's own transmission time.
    if (link_.comMode() != ComMode::Ascii || (busy_ && busy_())) {
        // No exchange is possible: the controller talks frames, or the loader's replies are due.
        note_ = link_.comMode() != ComMode::Ascii ? "the link is in CRC mode" : "a download is running";
        planSend();
        return true;
    }
    link_.capture(this);
    line_.clear();
    lineBytes_ = 0;
    // Read before sending, so the round trip also includes the time the exchange spends on the
    // line.
    sentMs_ = clock_();
    // A failed send ends the run; this is the only path after the running check that returns
    // false.
    if (!send(Exchange)) {
        finish(link_.notSentText() + " The clock was not set.");
        return false;
    }
    state_ = State::Measuring;
    deadlineMs_ = sentMs_ + AnswerWaitMs;
    wait(AnswerWaitMs);
    return true;
}

void ClockSet::capturedCharacter(char c) {
    if (state_ != State::Measuring && state_ != State::ReadingBack) return;
    // Only lines that begin with '?' count. A '?' restarts the line and drops anything before it,
    // and LF and control characters are skipped. lineBytes_ counts the kept bytes plus the CR.
    if (c == '\r') {
        ++lineBytes_;
        if (!line_.empty() && line_[0] == '?') lineArrived(line_, clock_());
        line_.clear();
        lineBytes_ = 0;
    } else if (c == '?') {
        line_ = "?";
        lineBytes_ = 1;
    } else if (c != '\n' && static_cast<unsigned char>(c) >= 32) {
        line_ += c;
        ++lineBytes_;
    }
}

void ClockSet::lineArrived(const std::string& line, std::int64_t atMs) {
    if (state_ == State::Measuring) {
        link_.capture(nullptr);
        // What the round trip took beyond the characters' own time on the line is the line's
        // delay, half of it each way (the controller answers a poll at once).
        const double onLine = static_cast<double>(std::string(Exchange).size() + lineBytes_) * characterMs();
        // Example: a reply 60 ms after sending, with 30 ms of characters on the line, gives a
        // delay of 15 ms. At 1.04 ms per character the offset is then 15 + 14.6, which rounds to
        // 30 ms.
        const double delay = std::max(0.0, (static_cast<double>(atMs - sentMs_) - onLine) / 2);
        offsetMs_ = static_cast<int>(std::lround(delay + ClockFrameBytes * characterMs()));
        measured_ = true;
        planSend();
    } else if (state_ == State::ReadingBack) {
        // The line after its '?' is split on commas, and the first field is reported as the clock
        // read back.
        const std::vector<std::string> fields = splitFields(std::string_view(line).substr(1), ',');
        readBack_ = fields.empty() ? std::string() : fields[0];
        finish("Offset applied: " + std::to_string(offsetMs_) + " ms. Clock read back: " + readBack_);
    }
}

void ClockSet::planSend() {
    // Without a measurement, the offset is the frame's own transmission time.
    if (!measured_) offsetMs_ = static_cast<int>(std::lround(ClockFrameBytes * characterMs()));
    const std::int64_t now = clock_();
    // The next whole second the frame can reach in time.
    targetMs_ = ((now + offsetMs_) / 1000 + 1) * 1000;
    state_ = State::Waiting;
    // Example: now = 12 345 600 and offset = 15 give a target of 12 346 000 and a due time of 385
    // ms. The first wait is 355 ms, and tick() covers the last 30 ms with a second, short wait.
    const std::int64_t due = targetMs_ - offsetMs_ - now;
    wait(due > FinalWaitMs * 2 ? due - FinalWaitMs : due);
}

void ClockSet::tick() {
    const std::int64_t now = clock_();
    switch (state_) {
    // A stray tick after the run ended only turns the timer off.
    case State::Idle: timer_.disable(); return;
    case State::Measuring:
        // Before the deadline, ticks are ignored. After it, the frame is sent without a
        // measurement.
        if (now < deadlineMs_) return;
        link_.capture(nullptr);
        note_ = "no answer to the round trip";
        planSend();
        return;
    case State::Waiting: {
        const std::int64_t due = targetMs_ - offsetMs_;
        if (now < due)
            wait(due - now > FinalWaitMs * 2 ? due - now - FinalWaitMs : due - now);
        else if (now - due > LateMs)
            planSend();  // the event loop held the tick back: the frame would carry a stale second
        else
            sendFrame();
        return;
    }
    // After the frame, the poll restarts line capture so the controller's reply can be read back.
    case State::Settling:
        link_.capture(this);
        line_.clear();
        lineBytes_ = 0;
        if (!send(Poll)) {
            finish("Offset applied: " + std::to_string(offsetMs_) + " ms. " + link_.notSentText() +
                   " The clock was not read back.");
            return;
        }
        state_ = State::ReadingBack;
        deadlineMs_ = now + AnswerWaitMs;
        wait(AnswerWaitMs);
        return;
    case State::ReadingBack:
        // Until the deadline, ticks wait for the reply line.
        if (now >= deadlineMs_) finish("Offset applied: " + std::to_string(offsetMs_) + " ms. Clock read back: no answer.");
        return;
    }
}

// The frame carries the targeted second, in local time.
void ClockSet::sendFrame() {
    if (!send(clockFrameAt(targetMs_))) {
        finish(link_.notSentText() + " The clock was not set.");
        return;
    }
    frameSent_ = true;
    // Without a measurement there is no read-back, and the note says why.
    if (!measured_) {
        finish("Offset applied: " + std::to_string(offsetMs_) + " ms (" + note_ + "). Clock not read back.");
        return;
    }
    state_ = State::Settling;
    wait(ReadBackAfterMs);
}

// stop() comes first, so the state is Idle before the result line is written and onDone runs.
void ClockSet::finish(const std::string& line) {
    stop();
    link_.writeLine(line);
    link_.trimTerminal();
    if (onDone) onDone();
}

// Returns at once when already idle with the timer off, so repeated calls do no work.
void ClockSet::stop() {
    if (state_ == State::Idle && !timer_.enabled()) return;
    state_ = State::Idle;
    link_.capture(nullptr);
    timer_.disable();
}

std::string clockFrameAt(std::int64_t timeMs) {
    // Divides rounding down, so negative times also map to the second that contains them: -1 ms
    // becomes second -1, not 0. localtime_r is the POSIX local-time conversion.
    const auto when = static_cast<std::time_t>(timeMs >= 0 ? timeMs / 1000 : (timeMs - 999) / 1000);
    std::tm local{};
    localtime_r(&when, &local);
    return clockFrame(local);
}

}  // namespace z7
