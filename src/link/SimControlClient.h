#pragma once
// The client end of z7sim's control socket: a Unix socket that takes one JSON object a line and
// answers each with one line (sim/SimulatorControl.h lists the requests). Used by z7c sim and by
// the window's Simulated I/O panel.
#include <string>

namespace z7 {

// Where z7sim listens unless told otherwise: z7sim.sock in the XDG runtime folder, or
// /tmp/z7sim-UID.sock when there is none.
std::string defaultSimControlPath();

class SimControlClient {
public:
    SimControlClient() = default;
    ~SimControlClient();
    SimControlClient(const SimControlClient&) = delete;
    SimControlClient& operator=(const SimControlClient&) = delete;

    bool connect(const std::string& path, std::string& error);
    void close();
    bool connected() const { return fd_ >= 0; }
    // Sends one request line and waits up to timeoutMs for its reply line. A failure closes the
    // connection.
    bool request(const std::string& line, std::string& reply, std::string& error, int timeoutMs = 2000);

private:
    int fd_ = -1;
    std::string pending_;  // received beyond the last reply
};

}  // namespace z7
