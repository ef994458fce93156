/*
 * Makes a pseudo-terminal pair: the master end stays with this object and is non-blocking, while
 * the slave end is put in raw mode and held open too. makeLink can give the slave a fixed path
 * through a symlink, which the destructor removes. Failures are recorded in error_ instead of
 * thrown. hangUp closes both ends, after which the polls, counts, reads and writes see them
 * closed.
 */
#include "sim/Pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace z7 {

Pty::Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Each step needs the one before; on the first failure the constructor stops with the reason
    // in error_.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return;
    }
    char name[256] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error_ = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
        return;
    }
    path_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error_ = "cannot open " + path_ + ": " + std::strerror(errno);
        return;
    }
    // Raw from the start, so nothing is echoed or translated before the program sets the line up.
    termios raw{};
    if (::tcgetattr(slave_, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
}

Pty::~Pty() {
    hangUp();
    // Removes only a link this object made through makeLink.
    if (!link_.empty()) ::unlink(link_.c_str());
}

void Pty::hangUp() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    // Setting both to -1 makes a later call, as from the destructor after an explicit hangUp,
    // close nothing.
    slave_ = master_ = -1;
}

namespace {
bool readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN) != 0;
}
}  // namespace

bool Pty::pollMaster(int timeoutMs) const { return master_ >= 0 && readable(master_, timeoutMs); }

bool Pty::pollSlave(int timeoutMs) const { return slave_ >= 0 && readable(slave_, timeoutMs); }

bool Pty::waitSlaveBytes(int n) const {
    // Each round either sees bytes or waits up to 10 ms for them: a bounded wait, never a sleep.
    for (int round = 0; round < 100000 && slaveWaiting() < n; ++round)
        if (!pollSlave(10) && round > 100) return false;
    return slaveWaiting() >= n;
}

int Pty::masterWaiting() const {
    int n = 0;
    return master_ >= 0 && ::ioctl(master_, FIONREAD, &n) == 0 ? n : 0;
}

int Pty::slaveWaiting() const {
    int n = 0;
    return slave_ >= 0 && ::ioctl(slave_, FIONREAD, &n) == 0 ? n : 0;
}

std::string Pty::readMaster() {
    std::string bytes;
    if (master_ < 0) return bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        // On the non-blocking master, read fails with EAGAIN once drained, which ends the loop.
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool Pty::writeMaster(const std::string& bytes) {
    std::size_t done = 0;
    int waits = 0;  // nobody reading for a second: the rest is dropped, as a full line buffer would
    while (master_ >= 0 && done < bytes.size() && waits < 10) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            ++waits;
        } else {
            return false;
        }
    }
    return done == bytes.size();
}

bool Pty::makeLink(const std::string& linkPath) {
    ::unlink(linkPath.c_str());
    if (::symlink(path_.c_str(), linkPath.c_str()) != 0) {
        error_ = "cannot make the link " + linkPath + ": " + std::strerror(errno);
        return false;
    }
    link_ = linkPath;
    return true;
}

}  // namespace z7
