#pragma once
// The program a unit keeps in its FLASH across a restart: z7sim writes the lines of each program
// it restarts to a file and runs them again when it starts without an image.
#include <string>
#include <vector>

namespace z7sim {

// $XDG_STATE_HOME/z7set/z7sim-program.Obj, or ~/.local/state/z7set/z7sim-program.Obj.
std::string defaultStatePath();

class ProgramStore {
public:
    explicit ProgramStore(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool exists() const;
    bool read(std::vector<std::string>& lines, std::string& error) const;
    // Atomically, creating the folder when needed.
    bool write(const std::vector<std::string>& lines, std::string& error) const;

private:
    std::string path_;
};

}  // namespace z7sim
