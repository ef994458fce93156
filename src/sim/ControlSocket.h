#pragma once
// z7sim's end of the control socket: a Unix stream socket, readable and writable by its owner
// only, serving any number of clients a line at a time without ever blocking the simulator. A
// socket file left by a simulator that died is replaced; one that still answers is not.
#include <functional>
#include <string>
#include <vector>

struct pollfd;

namespace z7 {

class ControlSocket {
public:
    static constexpr std::size_t MaxLine = 65536;  // a client that sends more is dropped

    ControlSocket() = default;
    ~ControlSocket();
    ControlSocket(const ControlSocket&) = delete;
    ControlSocket& operator=(const ControlSocket&) = delete;

    bool listen(const std::string& path, std::string& error);
    const std::string& path() const { return path_; }
    // The descriptors to wait on, appended.
    void addPollFds(std::vector<pollfd>& fds) const;
    // Accepts new clients, answers every whole line received with handle's reply, and sends
    // what it can; never waits.
    void serve(const std::function<std::string(const std::string&)>& handle);

private:
    struct Client {
        int fd;
        std::string in, out;
    };
    int listen_ = -1;
    std::string path_;
    std::vector<Client> clients_;
};

}  // namespace z7
