/*
 * Works out the folders the program reads and writes from where it runs and from the environment.
 * of() decides between a copy beside its own Z7System folder, which keeps everything under the
 * program folder, and an installed copy, whose user folders come from the XDG variables, the home
 * folder and user-dirs.dirs. linkShippedFiles fills an installed copy's SYSTEM folder with links
 * to the shipped files and returns at once for the other kind.
 */
#include "app/UserFolders.h"

#include "app/Files.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace z7 {

static std::string asDirectory(std::string path) {
    // Appends "/" only when missing, so "/usr/bin" and "/usr/bin/" give the same text; an empty
    // path becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

static std::string homeDirectory() {
    // Only an absolute HOME is used; otherwise the password entry of the real user id, and "/"
    // when neither gives an absolute folder.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return asDirectory(home);
    // A service or a cron job may run without HOME; the password database still knows it.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return asDirectory(found->pw_dir);
    return "/";
}

// The XDG rule: a variable that is unset, empty or relative counts as not set.
static std::string baseDirectory(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return asDirectory(value);
    return homeDirectory() + underHome;
}

std::string userConfigDirectory() { return baseDirectory("XDG_CONFIG_HOME", ".config/") + "z7set/"; }
std::string userDataDirectory() { return baseDirectory("XDG_DATA_HOME", ".local/share/") + "z7set/"; }
std::string userStateDirectory() { return baseDirectory("XDG_STATE_HOME", ".local/state/") + "z7set/"; }

std::string userDocumentsDirectory() {
    const std::string home = homeDirectory();
    const std::string file = baseDirectory("XDG_CONFIG_HOME", ".config/") + "user-dirs.dirs";
    std::vector<std::string> lines;
    std::string error;
    if (fileExists(file) && readTextLines(file, lines, error)) {
        // Lines of the form XDG_DOCUMENTS_DIR="$HOME/Documents" or with an absolute path.
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        for (const std::string& line : lines) {
            // Only the first line with the key is looked at: its value decides or, when it cannot
            // be used, the break falls back to ~/Documents/.
            if (line.compare(0, key.size(), key) != 0) continue;
            const std::size_t end = line.find('"', key.size());
            if (end == std::string::npos) break;
            const std::string value = line.substr(key.size(), end - key.size());
            // value.substr(6) skips "$HOME/": "$HOME/Docs" gives home + "Docs/", while "$HOME" and
            // "$HOME/" give home itself.
            if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
                return asDirectory(home + (value.size() > 6 ? value.substr(6) : ""));
            if (!value.empty() && value[0] == '/') return asDirectory(value);
            break;
        }
    }
    return home + "Documents/";
}

UserFolders UserFolders::of(const std::string& programDirectory) {
    UserFolders folders;
    const std::string program = asDirectory(programDirectory);
    // bin/ beside share/z7set/ and no Z7System of its own: an installed copy, wherever its prefix lies.
    const fs::path prefix = fs::path(program).parent_path().parent_path();
    const std::string shared = asDirectory((prefix / "share" / "z7set").string());
    std::error_code ec;
    // A failing check reads as false; a Z7System folder beside the program wins even when
    // share/z7set exists.
    folders.installed = !fs::is_directory(program + "Z7System", ec) && fs::is_directory(shared, ec);
    folders.state = userStateDirectory();
    if (!folders.installed) {
        folders.shipped = program + "Z7System/";
        folders.preferences = program;
        folders.system = folders.shipped;
        folders.projects = program + "Z7Projct/";
        folders.basic = program + "Z7Basic/";
        return folders;
    }
    folders.shipped = shared;
    folders.examples = shared + "examples/";
    folders.preferences = userConfigDirectory();
    folders.system = userDataDirectory() + "Z7System/";
    folders.projects = userDocumentsDirectory() + "Z7set/";
    folders.basic = folders.projects + "BASIC/";
    return folders;
}

bool makeDirectories(const std::string& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by the folder existing afterwards, so an existing folder also returns
    // true.
    if (fs::is_directory(path)) return true;
    error = "Cannot create the folder " + path + (ec ? ": " + ec.message() : ": a file of that name is in the way");
    return false;
}

bool linkShippedFiles(const UserFolders& folders, std::string& error) {
    if (!folders.installed) return true;
    if (!makeDirectories(folders.system, error)) return false;
    std::error_code listing;
    fs::directory_iterator entry(folders.shipped, listing);
    // A failure to read the folder ends the loop and is reported after it.
    for (; !listing && entry != fs::directory_iterator(); entry.increment(listing)) {
        std::error_code ec;
        if (!entry->is_regular_file(ec)) continue;  // the examples folder
        const fs::path link = fs::path(folders.system) / entry->path().filename();
        const fs::file_status status = fs::symlink_status(link, ec);
        // A user's own file under a shipped name is kept, and a link only when it already leads to
        // the shipped file.
        if (fs::exists(status) && !fs::is_symlink(status)) continue;
        if (fs::is_symlink(status)) {
            if (fs::read_symlink(link, ec) == entry->path()) continue;
            fs::remove(link, ec);
        }
        // The first link that cannot be made ends the call; links made before it stay.
        fs::create_symlink(entry->path(), link, ec);
        if (ec) {
            error = "Cannot link " + link.string() + " to " + entry->path().string() + ": " + ec.message();
            return false;
        }
    }
    if (listing) {
        error = "Cannot read the folder " + folders.shipped + ": " + listing.message();
        return false;
    }
    return true;
}

}  // namespace z7
