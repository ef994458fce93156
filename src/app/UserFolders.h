#pragma once
// Where the programs find their shipped files and keep each user's own. A copy that runs beside its
// Z7System folder (the build folder, an unpacked archive) keeps everything there, as it always has.
// An installed copy (bin/ beside share/z7set/) keeps each user's files in the XDG base directories:
// preferences in $XDG_CONFIG_HOME/z7set/, recovery copies and simulator state in
// $XDG_STATE_HOME/z7set/, projects in the user's documents. Every folder text ends in "/".
#include <string>

namespace z7 {

struct UserFolders {
    bool installed = false;
    std::string shipped;      // the shipped system files, read only when installed
    std::string examples;     // the example projects and BASIC sources (empty beside Z7System)
    std::string preferences;  // Z7Setup.ini and Z7Ports.ini
    std::string system;       // the default SYSTEM directory
    std::string projects;     // the default PROJECT directory
    std::string basic;        // the default BASIC directory
    std::string state;        // recovery copies and simulator state

    // The layout of the program in programDirectory, with the folders the environment names now.
    static UserFolders of(const std::string& programDirectory);
};

// The user's folders by the XDG base directories (the variable when it holds an absolute path,
// else the usual place under $HOME), each with "z7set/" appended.
std::string userConfigDirectory();  // $XDG_CONFIG_HOME/z7set/
std::string userDataDirectory();    // $XDG_DATA_HOME/z7set/
std::string userStateDirectory();   // $XDG_STATE_HOME/z7set/
// The user's documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents), without z7set.
std::string userDocumentsDirectory();

// Creates path and the folders above it as needed; false with a message naming the folder.
bool makeDirectories(const std::string& path, std::string& error);

// An installed copy's SYSTEM folder is the user's own: the compiled image and the OS image are
// written there. Each shipped file is a symbolic link into share/z7set/, made again when it leads
// elsewhere (a moved or upgraded installation); a file of the user's own with a shipped name wins.
bool linkShippedFiles(const UserFolders& folders, std::string& error);

}  // namespace z7
