#include "app/Preferences.h"

#include "app/Files.h"
#include "app/Text.h"
#include "app/UserFolders.h"

#include <algorithm>

namespace z7 {

const std::vector<std::string>& portCaptions() {
    static const std::vector<std::string> c = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
    return c;
}
const std::vector<std::string>& baudRateCaptions() {
    static const std::vector<std::string> c = {"300", "1200", "2400", "4800", "9600", "19,200", "38,400"};
    return c;
}
const std::vector<std::string>& protocolCaptions() {
    static const std::vector<std::string> c = {"ASCII", "XModem"};
    return c;
}
const std::vector<std::string>& parityCaptions() {
    static const std::vector<std::string> c = {"None", "Odd", "Even", "Mark"};
    return c;
}
const std::vector<std::string>& wordLengthCaptions() {
    static const std::vector<std::string> c = {"5", "6", "7", "8"};
    return c;
}

// Each index takes one digit, which holds because every caption list has at most ten entries. The
// defaults give "0400311", equal to DefaultSettings; with newWindowPerFile set the string becomes
// "04003111".
std::string Preferences::settingsString() const {
    return std::to_string(port) + std::to_string(baudRate) + std::to_string(protocol) + std::to_string(parity) +
           std::to_string(wordLength) + (alphabetizeModules ? "1" : "0") + (flagDuplicateNames ? "1" : "0") +
           (newWindowPerFile ? "1" : "");
}

void Preferences::applySettingsString(const std::string& text) {
    const std::string settings = text.size() < 7 ? std::string(DefaultSettings) : text;
    Preferences defaults;
    // An index is kept only when it is a digit below the caption count. In "0900311" the baud
    // digit is 9 against seven captions, so baudRate falls back to 4.
    auto digit = [&](std::size_t at, std::size_t choices, int fallback) {
        const char c = settings[at];
        return c >= '0' && c <= '9' && static_cast<std::size_t>(c - '0') < choices ? c - '0' : fallback;
    };
    port = digit(0, portCaptions().size(), defaults.port);
    baudRate = digit(1, baudRateCaptions().size(), defaults.baudRate);
    protocol = digit(2, protocolCaptions().size(), defaults.protocol);
    parity = digit(3, parityCaptions().size(), defaults.parity);
    wordLength = digit(4, wordLengthCaptions().size(), defaults.wordLength);
    // Any character other than '0' turns these flags on.
    alphabetizeModules = settings[5] != '0';
    flagDuplicateNames = settings[6] != '0';
    newWindowPerFile = settings.size() > 7 && settings[7] == '1';
}

Preferences Preferences::defaultsFor(const std::string& programDirectory) {
    const UserFolders folders = UserFolders::of(programDirectory);
    Preferences p;
    p.systemDirectory = folders.system;
    p.projectDirectory = folders.projects;
    p.basicDirectory = folders.basic;
    return p;
}

void Preferences::rememberProject(const std::string& path) {
    const auto found = std::find(recentProjects.begin(), recentProjects.end(), path);
    // When the path is already first, nothing changes. Otherwise an earlier copy is removed before
    // the insert, so remembering C in [A, B, C] gives [C, A, B] and no path appears twice.
    if (found == recentProjects.begin() && found != recentProjects.end()) return;
    if (found != recentProjects.end()) recentProjects.erase(found);
    recentProjects.insert(recentProjects.begin(), path);
    if (recentProjects.size() > MaxRecent) recentProjects.resize(MaxRecent);
}

std::vector<std::string> Preferences::fileLines() const {
    // The order matches the line indices that readPreferences reads back.
    std::vector<std::string> lines = {systemDirectory, projectDirectory, "Spare", basicDirectory, "Spare", settingsString()};
    lines.insert(lines.end(), recentProjects.begin(), recentProjects.end());
    return lines;
}

bool readPreferences(const std::string& programDirectory, Preferences& preferences, std::string& error) {
    const UserFolders folders = UserFolders::of(programDirectory);
    const std::string path = folders.preferences + Preferences::FileName;
    const Preferences defaults = Preferences::defaultsFor(programDirectory);
    // This is set before any failure can return, so a false result still leaves the defaults in
    // place.
    preferences = defaults;
    std::vector<std::string> lines;
    // Only a first start creates the file; whatever else stands there is refused by the reader.
    bool firstStart = false;
    if (!pathExists(path)) {
        const std::vector<std::string> first = {defaults.systemDirectory, defaults.projectDirectory,
                                                folders.preferences + "Z7Spares", defaults.basicDirectory,
                                                folders.preferences + "Z7Spares", Preferences::DefaultSettings};
        if (folders.installed && !makeDirectories(folders.preferences, error)) return false;
        // The new file is then read back below like an existing one.
        if (!writeLinesAtomic(path, first, error)) return false;
        firstStart = true;
    }
    if (!readTextLines(path, lines, error)) return false;
    auto line = [&](std::size_t n, const std::string& fallback) { return n < lines.size() ? lines[n] : fallback; };
    preferences.systemDirectory = line(0, defaults.systemDirectory);
    preferences.projectDirectory = line(1, defaults.projectDirectory);
    preferences.basicDirectory = line(3, defaults.basicDirectory);
    preferences.applySettingsString(line(5, Preferences::DefaultSettings));
    for (std::size_t n = 6; n < lines.size() && preferences.recentProjects.size() < Preferences::MaxRecent; ++n)
        if (!lines[n].empty()) preferences.recentProjects.push_back(lines[n]);
    if (!folders.installed) return true;
    // The user's project folders are made once; one the user removed later stays removed.
    if (firstStart && !(makeDirectories(folders.projects, error) && makeDirectories(folders.basic, error)))
        return false;
    // This runs on every start of an installed copy, not only the first.
    return linkShippedFiles(folders, error);
}

bool savePreferences(const std::string& programDirectory, const Preferences& preferences, std::string& error) {
    const UserFolders folders = UserFolders::of(programDirectory);
    if (folders.installed && !makeDirectories(folders.preferences, error)) return false;
    return writeLinesAtomic(folders.preferences + Preferences::FileName, preferences.fileLines(), error);
}

}  // namespace z7
