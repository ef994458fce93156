/*
 * Couples the simulator to the program's serial port through a pseudo-terminal, in the TimerLoop's
 * virtual time. Counters set against each other the bytes the port wrote and read and the bytes
 * the simulator took in and sent. settle waits, in wall time, until these balance, and runUntil
 * steps the loop from one due timer or simulator event to the next, settling after each step.
 */
#include "sim/SimulatedLine.h"

#include <chrono>
#include <poll.h>
#include <stdexcept>

namespace z7 {

namespace {
// One deadline per settle covers both of its wait loops together.
constexpr auto KernelWait = std::chrono::milliseconds(1000);  // only a broken pseudo-terminal waits this long
}

SimulatedLine::SimulatedLine(ControllerSimulator& simulator, TimerLoop& loop, TSeComm32& port)
    : simulator_(simulator), loop_(loop), port_(port) {
    if (!pty_.ok()) throw std::runtime_error(pty_.error());
    port_.setDeviceOverride(pty_.devicePath());
    // With this base, settle's test holds exactly when the port has written more bytes than the
    // simulator has received. Bytes counted before construction do not count.
    writtenBase_ = port_.bytesWritten() - simulator_.bytesIn();
    readBase_ = port_.bytesRead();
}

void SimulatedLine::settle() {
    if (hungUp_) return;
    const auto deadline = std::chrono::steady_clock::now() + KernelWait;
    // Reads the master side until the simulator has every byte the port wrote, or until the
    // deadline passes.
    while (simulator_.bytesIn() + writtenBase_ < port_.bytesWritten() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{pty_.master(), POLLIN, 0};
        ::poll(&p, 1, 10);
        const std::string bytes = pty_.readMaster();
        if (!bytes.empty()) simulator_.receive(bytes, loop_.nowUs());
    }
    const std::string out = simulator_.takeOutput(loop_.nowUs());
    // Only bytes actually written to the master are counted, so a failed write is never waited
    // for.
    if (!out.empty() && pty_.writeMaster(out)) simulatorOut_ += out.size();
    auto arrived = [&] {
        const std::uint64_t read = port_.bytesRead() - readBase_;
        // Example: 10 bytes sent, 4 read by the port and 6 waiting on the slave side counts as
        // arrived.
        return read >= simulatorOut_ || read + static_cast<std::uint64_t>(pty_.slaveWaiting()) >= simulatorOut_;
    };
    while (!arrived() && std::chrono::steady_clock::now() < deadline) pty_.pollSlave(10);
}

void SimulatedLine::runUntil(std::int64_t t) {
    settle();
    for (;;) {
        const auto timer = loop_.nextDueUs();
        // After a hang-up the simulator's events no longer wake the loop, and only timers do.
        const auto event = hungUp_ ? std::nullopt : simulator_.nextEventUs();
        // t + 1 stands for nothing due by t. Example: t = 5000 with a timer at 3000 advances to
        // 3000, settles, and looks again.
        std::int64_t next = t + 1;
        if (timer) next = std::min(next, *timer);
        if (event) next = std::min(next, *event);
        if (next > t) break;
        loop_.advanceTo(next);
        settle();
    }
    // Finishes at exactly t, even when nothing was due.
    loop_.advanceTo(t);
    settle();
}

bool SimulatedLine::runUntil(const std::function<bool()>& done, std::int64_t maxMs) {
    const std::int64_t end = loop_.nowUs() + maxMs * 1000;
    while (!done()) {
        if (loop_.nowUs() >= end) return false;
        // Moves at most 1 ms of virtual time per round, so done() is checked every millisecond.
        // Example: maxMs 50 allows up to 50 rounds.
        runUntil(std::min(end, loop_.nowUs() + 1000));
    }
    return true;
}

bool SimulatedLine::sendFromController(const std::string& bytes) {
    if (!pty_.writeMaster(bytes)) return false;
    // Counted like the replies, so settle waits until the port can read these bytes too.
    simulatorOut_ += bytes.size();
    return true;
}

void SimulatedLine::hangUp() {
    // The flag is set first, so that settle returns at once and runUntil ignores simulator events
    // from then on.
    hungUp_ = true;
    pty_.hangUp();
}

}  // namespace z7
