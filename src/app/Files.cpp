#include "app/Files.h"

#include "app/Text.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace z7 {

static std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool readFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = systemError("Cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) st = {};
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "Cannot open " + path + (S_ISDIR(st.st_mode) ? ": it is a folder" : ": it is not a regular file");
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > MaxReadFileSize) {
        ::close(fd);
        error = "Cannot read " + path + ": it is larger than " + std::to_string(MaxReadFileSize >> 20) + " MB";
        return false;
    }
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = systemError("Cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // A file that grows while it is read is still held to the limit.
        if (bytes.size() + static_cast<std::size_t>(n) > MaxReadFileSize) {
            ::close(fd);
            bytes.clear();
            error = "Cannot read " + path + ": it is larger than " + std::to_string(MaxReadFileSize >> 20) + " MB";
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool readTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::string bytes;
    if (!readFileBytes(path, bytes, error)) return false;
    lines = splitLines(bytes);
    return true;
}

static bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a path finally names: a symbolic link is followed (relative targets from the link's
// folder), so that replacing the file keeps the link and changes what it points to.
static std::string linkTarget(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char buffer[4096];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return current;
        const std::string target(buffer, static_cast<std::size_t>(n));
        current = target[0] == '/' ? target : directoryOf(current) + target;
    }
    return current;  // a loop of links: the rename below fails with a message
}

// The name part of a temporary file of ours: "." NAME "." and the six letters or digits mkstemp
// puts in; empty for any other name.
static std::string temporaryFileTarget(const std::string& entry) {
    constexpr std::size_t Suffix = 6;
    if (entry.size() < Suffix + 3 || entry[0] != '.' || entry[entry.size() - Suffix - 1] != '.') return {};
    for (std::size_t i = entry.size() - Suffix; i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return {};
    return entry.substr(1, entry.size() - Suffix - 2);
}

// Removes what a save killed half-way left in folder: only files of our pattern whose NAME is the
// file being written or a file beside it, owned by this user and untouched for a minute (a save in
// progress in another window is younger than that).
static void removeStaleTemporaryFiles(const std::string& folder, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? std::string(".") : folder, error);
    const auto now = fs::file_time_type::clock::now();
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string entry = it->path().filename().string();
        const std::string name = temporaryFileTarget(entry);
        if (name.empty() || (name != target && !fileExists(folder + name))) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        if (timeError || now - written < std::chrono::minutes(1)) continue;
        ::unlink(it->path().c_str());
    }
}

// Writes a temporary file beside path with fill, flushes it and renames it over path.
template <typename Fill>
static bool replaceFile(const std::string& named, std::string& error, Fill fill) {
    const std::string path = linkTarget(named);
    // A file the user made read-only is theirs to keep: renaming over it would go around that.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && (existing.st_mode & 0222) == 0) {
        error = "Cannot replace " + path + ": it is read-only.";
        return false;
    }
    removeStaleTemporaryFiles(directoryOf(path), fileNameOf(path));
    std::string temp = directoryOf(path) + "." + fileNameOf(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = systemError("Cannot write", path);
        return false;
    }
    if (!fill(fd)) {
        error = systemError("Cannot write", path);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
    const bool synced = ::fdatasync(fd) == 0;
    const bool closed = ::close(fd) == 0;  // closed whether or not the flush worked
    if (!synced || !closed) {
        error = systemError("Cannot write", path);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = systemError("Cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string& error) {
    return replaceFile(path, error, [&](int fd) { return writeAll(fd, bytes); });
}

bool writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines, std::string& error,
                      std::string_view lineEnd) {
    // Through a small buffer: a large project never needs a second copy of its whole text.
    return replaceFile(path, error, [&](int fd) {
        constexpr std::size_t BufferSize = 1 << 16;
        std::string buffer;
        buffer.reserve(BufferSize);
        for (const std::string& line : lines) {
            if (buffer.size() + line.size() + lineEnd.size() > BufferSize) {
                if (!writeAll(fd, buffer)) return false;
                buffer.clear();
            }
            if (line.size() + lineEnd.size() > BufferSize) {
                if (!writeAll(fd, line) || !writeAll(fd, lineEnd)) return false;
                continue;
            }
            buffer += line;
            buffer += lineEnd;
        }
        return writeAll(fd, buffer);
    });
}

std::string pathIn(const std::string& directory, std::string_view name) {
    // A folder stored with a backslash at its end keeps it; the program reads "\" as a separator.
    if (directory.empty() || directory.back() == '\\') return directory + std::string(name);
    return (std::filesystem::path(directory) / name).string();
}

static std::size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

std::string directoryOf(std::string_view path) {
    const std::size_t at = lastSeparator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string fileNameOf(std::string_view path) {
    const std::size_t at = lastSeparator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string replaceExtension(std::string_view path, std::string_view ext) {
    const std::size_t sep = lastSeparator(path);
    const std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
    const std::size_t dot = path.find_last_of('.');
    std::string base(dot != std::string_view::npos && dot >= nameStart ? path.substr(0, dot) : path);
    return base + std::string(ext);
}

std::string extensionOf(std::string_view path) {
    const std::size_t sep = lastSeparator(path);
    const std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < nameStart) return {};
    return std::string(path.substr(dot + 1));
}

std::string programDirectory() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    return directoryOf(std::string_view(buffer, static_cast<std::size_t>(n)));
}

}  // namespace z7
