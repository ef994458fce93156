/*
 * Drives a serial port through termios for the window and z7c. Setting a line property on an open
 * port closes and reopens it, so applyLineSettings applies the new framing after openDevice has
 * opened, locked and claimed the device. Reads and writes do not block: CharCount asks the OS how
 * many bytes wait, ReadAll and messageTick take them, and SendString polls until its deadline. A
 * hang-up or failed call sets lineLost_, which only openDevice clears. In message mode the timer
 * calls messageTick, which frames bytes between msgStart_ and msgStop_ for OnDataMessage.
 */
#include "link/SeComm32.h"

#include "link/PortMap.h"
#include "link/PortOwner.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace z7 {

namespace {

constexpr int WriteDeadlineMs = 2000;  // a frame fits the OS queue; only a stuck line waits this long

struct BaudRow {
    int bitsPerSecond;
    speed_t speed;
};
// Indexed by TBaudRate.
constexpr BaudRow BaudTable[] = {{300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
                                 {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
// BaudTable is indexed by the enumeration, so it must hold one row per TBaudRate in the same
// order.
static_assert(std::size(BaudTable) == static_cast<std::size_t>(TBaudRate::br115200) + 1);

speed_t speedOf(TBaudRate rate) { return BaudTable[static_cast<int>(rate)].speed; }

bool hungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    // The zero timeout means it never waits; it is true only when the OS reports a hang-up, an
    // error or an invalid descriptor.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

int baudRateValue(TBaudRate rate) {
    return BaudTable[static_cast<int>(rate)].bitsPerSecond;
}

int parityCode(TParity parity) {
    // The table follows the enumeration's order: pMark, for one, sits at index 1 and yields 3.
    static constexpr int codes[] = {2, 3, 0, 1};  // pEven, pMark, pNone, pOdd
    return codes[static_cast<int>(parity)];
}

TSeComm32::TSeComm32(Dialogs& dialogs, TickTimer* messageTimer) : dialogs_(dialogs), messageTimer_(messageTimer) {
    if (messageTimer_ != nullptr) {
        messageTimer_->setInterval(MessageInterval);
        messageTimer_->disable();
    }
}

TSeComm32::~TSeComm32() {
    if (messageTimer_ != nullptr) messageTimer_->disable();
    Close();
}

std::string TSeComm32::devicePath() const {
    return deviceOverride_.empty() ? comPortDevice(port_) : deviceOverride_;
}

void TSeComm32::reopenIfOpen() {
    if (PortOpen()) {
        Close();
        Open();
    }
}

void TSeComm32::setBaudRate(TBaudRate value) {
    if (value == baudRate_) return;
    baudRate_ = value;
    reopenIfOpen();
}

void TSeComm32::setPort(int value) {
    if (value == port_) return;
    port_ = value;
    reopenIfOpen();
}

void TSeComm32::setParity(TParity value) {
    parity_ = value;
    reopenIfOpen();
}

void TSeComm32::setDataBits(TDataBits value) {
    if (value == dataBits_) return;
    dataBits_ = value;
    reopenIfOpen();
}

void TSeComm32::setStopBits(TStopBits value) {
    if (value == stopBits_) return;
    stopBits_ = value;
    reopenIfOpen();
}

void TSeComm32::setMode(TMode value) {
    if (value == mode_) return;
    mode_ = value;
    if (messageTimer_ == nullptr) return;
    if (mode_ == TMode::mMessage)
        messageTimer_->enable();
    else
        messageTimer_->disable();
}

bool TSeComm32::openDevice(std::string& reason) {
    const std::string device = devicePath();
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK means open does
    // not wait for the modem lines and later reads and writes return at once, which SendString
    // relies on.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // EBUSY means another opener holds the port exclusively, so the reason names the holder
        // found in its owner file.
        reason = error == EBUSY ? device + " is in use by " + portHolder(device) : device + ": " + std::strerror(error);
        return false;
    }
    if (!::isatty(fd)) {
        reason = device + ": it is not a serial port";
        ::close(fd);
        return false;
    }
    // Exclusive, as the port is opened without sharing: TIOCEXCL turns away other openers but not
    // root, the lock turns away every program that takes it (the window and z7c, as any user).
    if (::ioctl(fd, TIOCEXCL) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        reason = error == EWOULDBLOCK || error == EBUSY ? device + " is in use by " + portHolder(device)
                                                        : device + ": " + std::strerror(error);
        ::close(fd);
        return false;
    }
    handle_ = fd;
    // Claimed only once the lock is held; an empty result leaves the port open without a named
    // holder.
    lockFile_ = claimPort(device);
    lineLost_ = false;
    return true;
}

void setLineSettings(termios& settings, const LineSettings& line) {
    // Binary mode is the only control flag: no parity check, flow control, modem control or
    // character translation in either direction.
    settings.c_iflag = 0;
    settings.c_oflag = 0;
    settings.c_lflag = 0;
    tcflag_t c = CREAD | CLOCAL;
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    c |= sizes[static_cast<int>(line.dataBits)];
    if (line.stopBits == TStopBits::sb2) c |= CSTOPB;
    // Example: pOdd gives code 1, so the line gets PARENB and PARODD; pMark adds CMSPAR, which
    // keeps the parity bit at one; pNone sets no parity bit.
    switch (parityCode(line.parity)) {
    case 1: c |= PARENB | PARODD; break;
    case 2: c |= PARENB; break;
    case 3: c |= PARENB | PARODD | CMSPAR; break;
    default: break;
    }
    settings.c_cflag = c;
    ::cfsetispeed(&settings, speedOf(line.baudRate));
    ::cfsetospeed(&settings, speedOf(line.baudRate));
}

void TSeComm32::applyLineSettings() {
    termios settings{};
    if (::tcgetattr(handle_, &settings) != 0) return;  // the OS settings stay
    setLineSettings(settings, {baudRate_, dataBits_, parity_, stopBits_});
    ::tcsetattr(handle_, TCSANOW, &settings);
}

bool TSeComm32::Open() {
    if (PortOpen()) Close();
    std::string reason;
    // Each Retry in the dialog tries openDevice again; with showErrors_ off, the first failure
    // ends Open with false.
    while (!openDevice(reason)) {
        if (!showErrors_) return false;
        if (dialogs_.abortRetry("Error Opening COM" + std::to_string(port_) + ": " + reason) == Dialogs::AbortRetry::Abort)
            return false;
    }
    applyLineSettings();
    return PortOpen();
}

void TSeComm32::Close() {
    if (handle_ >= 0) {
        ::ioctl(handle_, TIOCNXCL);  // the device may outlive us in another opener's hands
        releasePort(lockFile_);
        ::close(handle_);  // and with it the lock
    }
    handle_ = -1;
    lockFile_.clear();
}

void TSeComm32::portNotOpen() {
    if (showErrors_) dialogs_.warning("Port Not Open -- Operation Aborted");
}

int TSeComm32::CharCount() {
    if (!PortOpen()) {
        portNotOpen();
        return 0;
    }
    int waiting = 0;
    // FIONREAD reports the bytes queued for reading; a failure there counts as a lost line.
    if (::ioctl(handle_, FIONREAD, &waiting) != 0) {
        lineLost_ = true;
        return 0;
    }
    // Only an empty queue is checked for a hang-up, so bytes already received are still counted
    // first.
    if (waiting == 0 && hungUp(handle_)) lineLost_ = true;
    return waiting;
}

void TSeComm32::ReadAll(std::string& text) {
    text.clear();
    if (!PortOpen()) {
        portNotOpen();
        return;
    }
    // A read already marked in progress by inUse_ is refused rather than interleaved.
    if (inUse_) {
        if (showErrors_) dialogs_.message("Port is in use -- Operation Aborted.");
        return;
    }
    inUse_ = true;
    const int n = CharCount();
    if (n > 0) {
        // Reads at most the count FIONREAD gave; EAGAIN and EINTR leave the line up and yield an
        // empty text.
        text.resize(static_cast<std::size_t>(n));
        const ssize_t got = ::read(handle_, text.data(), text.size());
        if (got < 0 && errno != EAGAIN && errno != EINTR) lineLost_ = true;
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        bytesRead_ += text.size();
        // After any bytes were read, text ends with an extra '\0' that bytesRead_ does not count;
        // an empty read leaves text empty.
        if (!text.empty()) text.push_back('\0');
    }
    inUse_ = false;
}

bool TSeComm32::SendString(const std::string& text) {
    if (!PortOpen()) {
        portNotOpen();
        return false;
    }
    std::size_t done = 0;
    // One deadline covers the whole string: with WriteDeadlineMs at 2000, a line that stays full
    // returns false after about two seconds, with part of the text sent.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WriteDeadlineMs);
    while (done < text.size()) {
        const ssize_t n = ::write(handle_, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            bytesWritten_ += static_cast<std::uint64_t>(n);
            continue;
        }
        // A signal retries at once; any error other than EAGAIN marks the line lost.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            lineLost_ = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // A full output queue waits for POLLOUT no longer than the time left, then the loop tries
        // to write again.
        pollfd p{handle_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return done == text.size();
}

void TSeComm32::Purge() {
    if (PortOpen()) ::tcflush(handle_, TCIOFLUSH);
}

void TSeComm32::DoDataMessage() {
    if (OnDataMessage) OnDataMessage(*this);
}

void TSeComm32::messageTick() {
    if (mode_ != TMode::mMessage) return;
    std::string& buffer = messageBuffer();
    bool& complete = messageComplete();
    // A message still marked complete means the handler has not cleared it, so pending input is
    // dropped and the same message is reported again below.
    if (complete) Purge();
    if (PortOpen()) {
        inUse_ = true;
        std::string chunk;
        if (const int n = CharCount(); n > 0) {
            chunk.resize(static_cast<std::size_t>(n));
            const ssize_t got = ::read(handle_, chunk.data(), chunk.size());
            chunk.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
            bytesRead_ += chunk.size();
        }
        if (const auto nul = chunk.find('\0'); nul != std::string::npos) chunk.resize(nul);
        if (!chunk.empty()) {
            if (buffer.empty()) {
                // With no message begun, bytes before msgStart_ are skipped. Example with start S
                // and stop E: chunk xxSabEy gives buffer SabE, marked complete, and the trailing y
                // is dropped.
                if (const auto start = chunk.find(msgStart_); start != std::string::npos) {
                    // A stop in the same chunk ends the message there; one before the start does not count.
                    const auto stop = chunk.find(msgStop_, start + 1);
                    if (stop != std::string::npos) {
                        buffer = chunk.substr(start, stop - start + 1);
                        complete = true;
                    } else {
                        buffer = chunk.substr(start);
                    }
                }
            } else if (const auto stop = chunk.find(msgStop_); stop != std::string::npos) {
                buffer += chunk.substr(0, stop + 1);
                complete = true;
            } else {
                buffer += chunk;
            }
        }
        inUse_ = false;
    }
    if (complete) DoDataMessage();
}

}  // namespace z7
