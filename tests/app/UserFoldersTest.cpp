/*
 * Tests where the program keeps its configuration, data, state and documents. The XDG variables
 * and user-dirs.dirs are honoured; a program folder with its own Z7System keeps everything beside
 * itself; and an installed layout, bin beside share/z7set, puts preferences and files into the
 * user's folders. FreshUser and InstalledPrefix build a throwaway home and prefix for each test.
 * Reading and saving preferences on an installed prefix must leave the prefix untouched and link
 * shipped files into the user's system folder. After a move they must relink without touching the
 * user's own files, and a system folder that cannot be made must be reported.
 */
#include "app/Files.h"
#include "app/Preferences.h"
#include "app/Text.h"
#include "app/UserFolders.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace z7;
namespace fs = std::filesystem;

namespace {

// A fresh user: HOME in a temporary folder, no XDG variable set.
struct FreshUser {
    test::TempDir home;
    // Declared after home because members are initialised in declaration order, and HOME is taken
    // from that folder's path.
    test::ScopedEnv homeVar {"HOME", home.dir().c_str()};
    // The XDG variables are cleared so that only the fallbacks under HOME apply unless a test sets
    // one.
    test::ScopedEnv config {"XDG_CONFIG_HOME", nullptr};
    test::ScopedEnv data {"XDG_DATA_HOME", nullptr};
    test::ScopedEnv state {"XDG_STATE_HOME", nullptr};
};

// An installed prefix: bin/ beside share/z7set/ with two shipped files and the examples.
struct InstalledPrefix {
    test::TempDir root;
    // The prefix holds three regular files in total. Later tests count the files under the root to
    // show that nothing was written into the prefix.
    InstalledPrefix() {
        fs::create_directories(root.file("bin"));
        fs::create_directories(root.file("share/z7set/examples"));
        root.write("share/z7set/Z7MODDEF.TXT", "library");
        root.write("share/z7set/CBlank.BMP", "picture");
        root.write("share/z7set/examples/PUMPSTN.zxn", "example");
    }
    // Both paths end in "/", matching the form in which the folder functions return directories.
    std::string bin() const { return root.file("bin/"); }
    std::string shared() const { return root.file("share/z7set/"); }
};

std::size_t filesUnder(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
    return n;
}

}  // namespace

// A variable is used only when its value is absolute; an unset, empty or relative value falls back
// to the folder under HOME. The result ends in "z7set/" without doubling a trailing slash on the
// value, e.g. "/d/" gives "/d/z7set/".
TEST(UserFolders, XdgVariablesWinWhenAbsolute) {
    FreshUser user;
    const std::string home = user.home.dir();
    struct Case {
        const char* variable;
        std::optional<std::string> value;
        std::string (*folder)();
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", std::nullopt, userConfigDirectory, home + ".config/z7set/"},
        {"XDG_CONFIG_HOME", "/etc/cfg", userConfigDirectory, "/etc/cfg/z7set/"},
        {"XDG_CONFIG_HOME", "relative/cfg", userConfigDirectory, home + ".config/z7set/"},
        {"XDG_CONFIG_HOME", "", userConfigDirectory, home + ".config/z7set/"},
        {"XDG_DATA_HOME", std::nullopt, userDataDirectory, home + ".local/share/z7set/"},
        {"XDG_DATA_HOME", "/d/", userDataDirectory, "/d/z7set/"},
        {"XDG_STATE_HOME", std::nullopt, userStateDirectory, home + ".local/state/z7set/"},
        {"XDG_STATE_HOME", "/s", userStateDirectory, "/s/z7set/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value.value_or("(unset)"));
        // Set or cleared for this case only, on top of the cleared variables of FreshUser.
        test::ScopedEnv variable(c.variable, c.value ? c.value->c_str() : nullptr);
        EXPECT_EQ(c.folder(), c.expected);
    }
}

// Without user-dirs.dirs the documents folder is Documents under HOME. XDG_DOCUMENTS_DIR in that
// file replaces it when its quoted value is absolute or begins with $HOME/, with CRLF endings
// accepted. A relative value, or one starting $HOME with no slash after it and no closing quote,
// falls back instead.
TEST(UserFolders, DocumentsFollowUserDirsDirs) {
    FreshUser user;
    const std::string home = user.home.dir();
    EXPECT_EQ(userDocumentsDirectory(), home + "Documents/");
    fs::create_directories(user.home.file(".config"));
    const std::pair<std::string, std::string> cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         home + "Dokumente/"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\r\n", "/srv/docs/"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home},
        {"XDG_DOCUMENTS_DIR=\"docs\"\n", home + "Documents/"},  // relative: not allowed
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\n", home + "Documents/"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        user.home.write(".config/user-dirs.dirs", text);
        EXPECT_EQ(userDocumentsDirectory(), expected);
    }
}

// A Z7System folder inside the program folder marks a run that is not installed. Preferences,
// system, projects and BASIC folders then all sit in the program folder, while state still goes to
// the user's XDG state folder.
TEST(UserFolders, BesideZ7SystemEverythingStaysInTheProgramDirectory) {
    FreshUser user;
    InstalledPrefix prefix;
    // A build folder inside a prefix-like tree still counts as a build folder: its own Z7System wins.
    fs::create_directories(prefix.root.file("bin/Z7System"));
    const UserFolders folders = UserFolders::of(prefix.bin());
    EXPECT_FALSE(folders.installed);
    EXPECT_EQ(folders.preferences, prefix.bin());
    EXPECT_EQ(folders.system, prefix.bin() + "Z7System/");
    EXPECT_EQ(folders.projects, prefix.bin() + "Z7Projct/");
    EXPECT_EQ(folders.basic, prefix.bin() + "Z7Basic/");
    EXPECT_EQ(folders.state, user.home.dir() + ".local/state/z7set/");
}

// With no Z7System beside bin, the share/z7set folder is found and taken as the shipped files and
// examples.
TEST(UserFolders, InstalledFirstStartWritesOnlyIntoTheUsersFolders) {
    FreshUser user;
    InstalledPrefix prefix;
    const UserFolders folders = UserFolders::of(prefix.bin());
    ASSERT_TRUE(folders.installed);
    EXPECT_EQ(folders.shipped, prefix.shared());
    EXPECT_EQ(folders.examples, prefix.shared() + "examples/");

    Preferences p;
    std::string error;
    // With no setup file yet, the first read writes Z7Setup.ini into the user's config folder and
    // creates the BASIC folder it names. The six lines name folders under the user's home and end
    // with a settings line.
    ASSERT_TRUE(readPreferences(prefix.bin(), p, error)) << error;
    const std::string home = user.home.dir();
    const std::string system = home + ".local/share/z7set/Z7System/";
    EXPECT_EQ(splitLines(user.home.read(".config/z7set/Z7Setup.ini")),
              (std::vector<std::string> {system, home + "Documents/Z7set/", home + ".config/z7set/Z7Spares",
                                         home + "Documents/Z7set/BASIC/", home + ".config/z7set/Z7Spares", "0400311"}));
    EXPECT_EQ(p.systemDirectory, system);
    EXPECT_TRUE(fs::is_directory(home + "Documents/Z7set/BASIC"));
    // The shipped files are read through the user's SYSTEM folder; nothing was added beside them.
    EXPECT_EQ(fs::read_symlink(system + "Z7MODDEF.TXT"), fs::path(prefix.shared() + "Z7MODDEF.TXT"));
    std::string bytes;
    ASSERT_TRUE(readFileBytes(system + "CBlank.BMP", bytes, error)) << error;
    EXPECT_EQ(bytes, "picture");
    EXPECT_FALSE(fs::exists(system + "examples"));
    EXPECT_EQ(filesUnder(prefix.root.dir()), 3u);

    // Saving writes only the user's setup file: port 2 turns the leading 0 of the last line into
    // 2, and the file count of the prefix stays the same.
    p.port = 2;
    ASSERT_TRUE(savePreferences(prefix.bin(), p, error)) << error;
    EXPECT_EQ(splitLines(user.home.read(".config/z7set/Z7Setup.ini"))[5], "2400311");
    EXPECT_EQ(filesUnder(prefix.root.dir()), 3u);
}

TEST(UserFolders, AMovedInstallationIsLinkedAgainAndTheUsersOwnFilesStay) {
    FreshUser user;
    InstalledPrefix first;
    Preferences p;
    std::string error;
    ASSERT_TRUE(readPreferences(first.bin(), p, error)) << error;
    const std::string system = p.systemDirectory;
    // The link is replaced by a real file of the user's own, and a file with no shipped
    // counterpart is added; both must outlive the next read.
    fs::remove(system + "CBlank.BMP");
    user.home.write(".local/share/z7set/Z7System/CBlank.BMP", "my own picture");
    user.home.write(".local/share/z7set/Z7System/Intermed.Obj", "image");

    InstalledPrefix moved;  // the same files under another prefix; the first one is gone
    moved.root.write("share/z7set/Docintro.TXT", "added by an upgrade");
    // Removing the first prefix leaves the old links dangling. The read from the moved prefix must
    // point them at the new one and also link a file shipped only there.
    fs::remove_all(first.root.dir());
    ASSERT_TRUE(readPreferences(moved.bin(), p, error)) << error;
    EXPECT_EQ(fs::read_symlink(system + "Z7MODDEF.TXT"), fs::path(moved.shared() + "Z7MODDEF.TXT"));
    EXPECT_EQ(fs::read_symlink(system + "Docintro.TXT"), fs::path(moved.shared() + "Docintro.TXT"));
    EXPECT_EQ(user.home.read(".local/share/z7set/Z7System/CBlank.BMP"), "my own picture");
    EXPECT_EQ(user.home.read(".local/share/z7set/Z7System/Intermed.Obj"), "image");
}

// A plain file where the z7set data folder belongs stops the system folder from being made. The
// read then fails with that folder's path in the error, yet the setup file has still been written.
TEST(UserFolders, ASystemFolderThatCannotBeMadeIsReportedWithThePreferencesRead) {
    FreshUser user;
    InstalledPrefix prefix;
    fs::create_directories(user.home.file(".local/share"));
    user.home.write(".local/share/z7set", "a file in the way");
    Preferences p;
    std::string error;
    EXPECT_FALSE(readPreferences(prefix.bin(), p, error));
    EXPECT_NE(error.find(user.home.dir() + ".local/share/z7set/Z7System/"), std::string::npos) << error;
    EXPECT_TRUE(fileExists(user.home.file(".config/z7set/Z7Setup.ini")));
}
