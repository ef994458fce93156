/*
 * Keeps the window's zoom in a small "Name=value" file under the preferences folder that
 * UserFolders derives from the program directory. Reading starts from the defaults and overrides
 * only what it understands, while saving rewrites the whole file in one atomic write.
 */
#include "app/WindowSettings.h"

#include "app/Files.h"
#include "app/Text.h"
#include "app/UserFolders.h"

namespace z7 {

namespace {

constexpr std::string_view ZoomKey = "Zoom=";

}  // namespace

WindowSettings readWindowSettings(const std::string& programDirectory) {
    WindowSettings settings;
    const std::string path = UserFolders::of(programDirectory).preferences + WindowSettings::FileName;
    std::vector<std::string> lines;
    std::string error;
    // A missing or unreadable file returns the defaults, and the read error is dropped without
    // being reported.
    if (!pathExists(path) || !readTextLines(path, lines, error)) return settings;
    for (const std::string& line : lines) {
        std::int32_t percent = 0;
        // Only positive numbers are taken, so "Zoom=0" or "Zoom=-5" keep the previous value, and a
        // later Zoom line wins: "Zoom=120" then "Zoom=150" gives 150.
        if (line.starts_with(ZoomKey) && parseInt(std::string_view(line).substr(ZoomKey.size()), percent) && percent > 0)
            settings.zoomPercent = percent;
    }
    return settings;
}

bool saveWindowSettings(const std::string& programDirectory, const WindowSettings& settings, std::string& error) {
    const UserFolders folders = UserFolders::of(programDirectory);
    // The folder is created only for an installed program; otherwise the preferences folder must
    // already exist.
    if (folders.installed && !makeDirectories(folders.preferences, error)) return false;
    // The file is rewritten with this single line, for example "Zoom=125", so any other lines it
    // held are gone.
    return writeLinesAtomic(folders.preferences + WindowSettings::FileName,
                            {std::string(ZoomKey) + std::to_string(settings.zoomPercent)}, error);
}

}  // namespace z7
