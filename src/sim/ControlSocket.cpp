/*
 * Serves line-based requests over a Unix-domain stream socket without blocking. listen binds once;
 * the caller then puts addPollFds' descriptors into its own poll and calls serve, which accepts
 * new clients, reads what is waiting, hands each complete line to the handler and sends the
 * replies. Each client keeps its input and output buffers across calls, and clients that close,
 * fail or fall too far behind are dropped.
 */
#include "sim/ControlSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace z7 {

namespace {

bool addressOf(const std::string& path, sockaddr_un& address) {
    // The path and its terminating NUL must fit in sun_path.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Another simulator still listens there.
bool answers(const sockaddr_un& address) {
    // A successful connect means a live listener; a leftover socket file with no listener refuses
    // it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

}  // namespace

// The socket file is unlinked only when this object's listen succeeded.
ControlSocket::~ControlSocket() {
    for (const Client& c : clients_) ::close(c.fd);
    if (listen_ >= 0) {
        ::close(listen_);
        ::unlink(path_.c_str());
    }
}

bool ControlSocket::listen(const std::string& path, std::string& error) {
    sockaddr_un address{};
    if (!addressOf(path, address)) {
        error = "the control socket path is empty or too long: " + path;
        return false;
    }
    struct stat st {};
    // lstat does not follow links, so a symbolic link counts as not a socket; a leftover socket
    // file is unlinked because bind fails on an existing path.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = path + " exists and is not a socket";
            return false;
        }
        if (answers(address)) {
            error = "another simulator already listens on " + path;
            return false;
        }
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const mode_t mask = ::umask(0177);  // the socket file is the owner's alone
    // The mask is restored right after bind so the rest of the process keeps its own.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, 8) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    // Set only on success, so the destructor never removes a file it did not create.
    listen_ = fd;
    path_ = path;
    return true;
}

void ControlSocket::addPollFds(std::vector<pollfd>& fds) const {
    if (listen_ >= 0) fds.push_back({listen_, POLLIN, 0});
    // POLLOUT is asked for only while replies wait, so poll does not wake for every writable
    // client.
    for (const Client& c : clients_) fds.push_back({c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
}

void ControlSocket::serve(const std::function<std::string(const std::string&)>& handle) {
    if (listen_ < 0) return;
    // Accepts until the nonblocking listener has no more pending connections.
    for (int fd; (fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) clients_.push_back({fd, {}, {}});
    for (Client& c : clients_) {
        bool closed = false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.in.append(buffer, static_cast<std::size_t>(n));
                // Reading stops once the buffer passes MaxLine plus one read, leaving the rest in
                // the kernel.
                if (c.in.size() > MaxLine + sizeof buffer) break;
                continue;
            }
            // A zero read is the peer closing; any error other than would-block or interruption
            // closes too.
            closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
            break;
        }
        for (std::size_t end; (end = c.in.find('\n')) != std::string::npos;) {
            std::string line = c.in.substr(0, end);
            c.in.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Carriage returns are stripped and empty lines get no reply; every reply is one line.
            if (!line.empty()) c.out += handle(line) + "\n";
        }
        // A partial line longer than MaxLine drops the client.
        if (c.in.size() > MaxLine) closed = true;
        while (!c.out.empty()) {
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; what is not sent stays queued
            // for a later call.
            const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
            if (n > 0) {
                c.out.erase(0, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            closed = true;
            break;
        }
        // A client that never reads its replies is dropped before it costs the simulator memory.
        if (closed || c.out.size() > 16 * MaxLine) {
            ::close(c.fd);
            // Marked with -1 and removed after the loop, since erasing inside the range-for would
            // invalidate it.
            c.fd = -1;
        }
    }
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [](const Client& c) { return c.fd < 0; }), clients_.end());
}

}  // namespace z7
