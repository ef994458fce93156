/*
 * Locates and uses the file where z7sim keeps the last program. defaultStatePath picks the
 * location from the environment, and ProgramStore reads and writes path_ as text lines, creating
 * its folder before a write.
 */
#include "ProgramStore.h"

#include "app/Files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace z7sim {

std::string defaultStatePath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string dir;
    // A relative XDG_STATE_HOME is invalid and ignored.
    if (state && state[0] == '/') dir = state;
    else dir = std::string(home && home[0] ? home : ".") + "/.local/state";
    return dir + "/z7set/z7sim-program.Obj";
}

bool ProgramStore::exists() const { return z7::pathExists(path_); }

bool ProgramStore::read(std::vector<std::string>& lines, std::string& error) const {
    return z7::readTextLines(path_, lines, error);
}

bool ProgramStore::write(const std::vector<std::string>& lines, std::string& error) const {
    const std::string folder = z7::directoryOf(path_);
    std::error_code failed;
    // A failure to create the folder is reported with that folder before any write is tried.
    if (!folder.empty()) std::filesystem::create_directories(folder, failed);
    if (failed) {
        error = "cannot create the folder " + folder + ": " + failed.message();
        return false;
    }
    return z7::writeLinesAtomic(path_, lines, error);
}

}  // namespace z7sim
