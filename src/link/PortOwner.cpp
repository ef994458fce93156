/*
 * Records which process holds a serial port in a pid file under the user's runtime folder.
 * portOwnerFile names the file from the device's resolved path. claimPort writes this process's id
 * into it. releasePort deletes it only while it still names this process, and portHolder reads it
 * back and looks the process up in /proc.
 */
#include "link/PortOwner.h"

#include "app/Files.h"
#include "app/Text.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace z7 {

namespace {

std::string runtimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg && std::filesystem::is_directory(xdg)) return xdg;
    return "/tmp";
}

// The pid written in file, or 0.
pid_t ownerOf(const std::string& file) {
    std::string text, error;
    if (!readFileBytes(file, text, error)) return 0;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::int32_t pid = 0;
    return parseInt(text, pid) && pid > 0 ? pid : 0;
}

}  // namespace

std::string portOwnerFile(const std::string& device) {
    // The device a link leads to: two names of one port share its owner file.
    std::error_code error;
    // A link and its target share one file; when the path cannot be resolved the given name is
    // used. For example, /dev/ttyS0 becomes z7set-port-dev-ttyS0.pid.
    const std::filesystem::path real = std::filesystem::canonical(device, error);
    std::string key = error ? device : real.string();
    for (char& c : key)
        if (c == '/') c = '-';
    return runtimeFolder() + "/z7set-port" + key + ".pid";
}

std::string claimPort(const std::string& device) {
    const std::string file = portOwnerFile(device);
    // O_TRUNC replaces a pid left by an earlier holder; O_NOFOLLOW refuses a link at that path.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return {};
    const std::string pid = std::to_string(::getpid()) + "\n";
    const bool written = ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
    ::close(fd);
    return written ? file : std::string();
}

void releasePort(const std::string& ownerFile) {
    if (!ownerFile.empty() && ownerOf(ownerFile) == ::getpid()) ::unlink(ownerFile.c_str());
}

std::string portHolder(const std::string& device) {
    const pid_t pid = ownerOf(portOwnerFile(device));
    // Signal 0 only probes; EPERM means the process exists under another user.
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM)) return "another program";
    std::string name, error;
    readFileBytes("/proc/" + std::to_string(pid) + "/comm", name, error);
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
    return (name.empty() ? std::string("process ") : name + " (process ") + std::to_string(pid) + (name.empty() ? "" : ")");
}

}  // namespace z7
