#pragma once
// "Send RTC" on time. The clock frame carries whole seconds and the controller takes them when the
// frame's last byte arrives, so the frame is sent when the PC's clock plus the time the frame takes
// to arrive reaches a whole second, and carries that second. The time to arrive is the frame's own
// time on the line plus the line's delay, measured first by a short exchange in ASCII mode: the
// controller's clock is registered in watch slot 0 (which has no cell in the watch table) and
// polled once, timing the answer. After the frame the clock is polled again and the terminal line
// after "Sending RTC values..." tells the offset applied and what the controller's clock reads.
#include "app/TickTimer.h"
#include "link/ControllerLink.h"
#include "link/WallClock.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace z7 {

class ClockSet : public LinkClient {
public:
    static constexpr const char* ClockAddress = "1003";  // GlobalRTC, the controller's clock
    static constexpr int AnswerWaitMs = 2000;             // for each of the two exchanges
    static constexpr int ReadBackAfterMs = 200;           // the controller's time to take the frame
    static constexpr int LateMs = 20;                     // a send this late waits for the next second

    // busy: whether a loader sequence runs; its replies must not be taken for the exchange.
    ClockSet(ControllerLink& link, TickTimer& timer, std::function<bool()> busy);
    void setClock(WallClock clock) { clock_ = std::move(clock); }

    // Writes "Sending RTC values..." and starts; false (with a terminal line) when nothing could be
    // written, or while a clock set already runs.
    bool start();
    bool running() const { return state_ != State::Idle; }
    void tick();  // its timer

    // The result of the last run: the milliseconds added to the PC's time, and the controller's
    // clock as read back (empty when it was not).
    int offsetMs() const { return offsetMs_; }
    const std::string& readBack() const { return readBack_; }
    bool frameSent() const { return frameSent_; }
    // The time the line takes per character at the link's settings (start, data, parity, stop bits).
    double characterMs() const;

    void capturedCharacter(char c) override;
    void terminalClosing() override { stop(); }
    void linkLost() override { stop(); }

    // When the run has ended and its terminal line is written (for z7c).
    std::function<void()> onDone;

private:
    enum class State { Idle, Measuring, Waiting, Settling, ReadingBack };
    void lineArrived(const std::string& line, std::int64_t atMs);
    void planSend();
    void sendFrame();
    void finish(const std::string& line);
    void stop();
    void wait(std::int64_t ms);
    bool send(const std::string& bytes);

    ControllerLink& link_;
    TickTimer& timer_;
    std::function<bool()> busy_;
    WallClock clock_ = systemClockMs;
    State state_ = State::Idle;
    std::string line_;
    std::size_t lineBytes_ = 0;  // characters of the answer, CR included
    std::int64_t sentMs_ = 0;
    std::int64_t deadlineMs_ = 0;
    std::int64_t targetMs_ = 0;  // the whole second the controller takes the frame at
    int offsetMs_ = 0;
    bool measured_ = false;
    bool frameSent_ = false;
    std::string note_;
    std::string readBack_;
};

// The clock frame of the local time at timeMs (ms since 1970), with its seconds cut off.
std::string clockFrameAt(std::int64_t timeMs);

}  // namespace z7
