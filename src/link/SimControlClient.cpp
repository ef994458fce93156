/*
 * Speaks a line protocol over a Unix stream socket to z7sim. connect opens the socket, and request
 * sends one line and returns one reply line. Any failure closes the socket and drops buffered
 * input, so the next request must connect again.
 */
#include "link/SimControlClient.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace z7 {

std::string defaultSimControlPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute runtime folder is used; otherwise the per-user name in /tmp keeps users
    // apart.
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/z7sim.sock";
    return "/tmp/z7sim-" + std::to_string(::getuid()) + ".sock";
}

SimControlClient::~SimControlClient() { close(); }

void SimControlClient::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

bool SimControlClient::connect(const std::string& path, std::string& error) {
    close();
    sockaddr_un address{};
    // sun_path must also hold the terminating NUL, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) {
        error = "the socket path is too long: " + path;
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "cannot reach z7sim at " + path + ": " + std::strerror(errno);
        close();
        return false;
    }
    return true;
}

bool SimControlClient::request(const std::string& line, std::string& reply, std::string& error, int timeoutMs) {
    if (fd_ < 0) {
        error = "not connected to z7sim";
        return false;
    }
    const std::string out = line + "\n";
    for (std::size_t sent = 0; sent < out.size();) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
        const ssize_t n = ::send(fd_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("z7sim closed the control socket: ") + std::strerror(errno);
            close();
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    // The timeout starts only after the request is fully sent.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A reply already buffered from an earlier read is returned without waiting.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            reply = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{fd_, POLLIN, 0};
        const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
        if (ready < 0 && errno == EINTR) continue;
        // A timeout closes the connection, so a late reply cannot be taken as the answer to the
        // next request.
        if (ready <= 0) {
            error = "z7sim did not answer within " + std::to_string(timeoutMs) + " ms";
            close();
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "z7sim closed the control socket";
            close();
            return false;
        }
        // Bytes after the first line feed stay in pending_ for the next request.
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace z7
