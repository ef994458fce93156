/*
 * Tests the preferences stored in Z7Setup.ini inside a given folder. readPreferences fills a
 * Preferences from that file and creates it with defaults on first start. savePreferences writes
 * it back, and applySettingsString and settingsString convert the packed settings characters to
 * and from fields. Each test uses a fresh TempDir as the folder, so it starts with no file. The
 * tests check the line layout, the fallback to defaults on short or damaged content, the ten-entry
 * recent list, and that a failed read or write returns false, names the path in the error and
 * leaves whatever occupies the file's place untouched.
 */
#include "app/Files.h"
#include "app/Preferences.h"
#include "app/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace z7;

TEST(Preferences, FirstStartCreatesTheSixDefaultLines) {
    test::TempDir dir;
    Preferences p;
    std::string error;
    ASSERT_TRUE(readPreferences(dir.dir(), p, error)) << error;
    // The created file has six CRLF lines: the system, project, spare, BASIC and spare folders,
    // all built from the given folder, then the seven default settings characters. No recent names
    // follow.
    EXPECT_EQ(dir.read("Z7Setup.ini"), dir.dir() + "Z7System/\r\n" + dir.dir() + "Z7Projct/\r\n" + dir.dir() +
                                           "Z7Spares\r\n" + dir.dir() + "Z7Basic/\r\n" + dir.dir() + "Z7Spares\r\n0400311\r\n");
    EXPECT_EQ(p.systemDirectory, dir.dir() + "Z7System/");
    EXPECT_EQ(p.projectDirectory, dir.dir() + "Z7Projct/");
    EXPECT_EQ(p.basicDirectory, dir.dir() + "Z7Basic/");
    EXPECT_EQ(p.settingsString(), "0400311");
    EXPECT_TRUE(p.recentProjects.empty());

    // Saving writes "Spare" in lines 2 and 4, and the recent names after the settings.
    p.rememberProject("/p/A.zxn");
    // The newest remembered project goes first, so B precedes A in the saved lines.
    p.rememberProject("/p/B.zxn");
    ASSERT_TRUE(savePreferences(dir.dir(), p, error)) << error;
    const std::vector<std::string> lines = splitLines(dir.read("Z7Setup.ini"));
    EXPECT_EQ(lines, (std::vector<std::string> {dir.dir() + "Z7System/", dir.dir() + "Z7Projct/", "Spare",
                                                dir.dir() + "Z7Basic/", "Spare", "0400311", "/p/B.zxn", "/p/A.zxn"}));
    Preferences again;
    // Reading into a fresh object shows that the recent names survive the round trip in the same
    // order.
    ASSERT_TRUE(readPreferences(dir.dir(), again, error));
    EXPECT_EQ(again.recentProjects, p.recentProjects);
}

TEST(Preferences, SettingsStringSelectsTheChoices) {
    struct Case {
        const char* text;
        int port, baud, protocol, parity, word;
        bool alphabetize, flagDuplicates;
    };
    // The characters are taken in order: port, baud rate, protocol, parity and word length, then
    // the alphabetize and flag-duplicates check boxes. For example, "1611310" gives port 1, baud
    // 6, protocol 1, parity 1 and word 3, with alphabetize on ("1") and flag duplicates off ("0").
    // Characters after the seventh do not change these fields.
    const Case cases[] = {
        {"1611310", 1, 6, 1, 1, 3, true, false},
        {"0400311", 0, 4, 0, 0, 3, true, true},
        {"7523200", 7, 5, 0, 3, 2, false, false},
        {"04003xy", 0, 4, 0, 0, 3, true, true},    // any character but "0" turns a check box on
        {"9x8470 ", 0, 4, 0, 0, 3, false, true},  // bad or out-of-range digits keep their defaults
        {"161", 0, 4, 0, 0, 3, true, true},       // too short: all defaults
        {"", 0, 4, 0, 0, 3, true, true},
        {"16113100000", 1, 6, 1, 1, 3, true, false},
    };
    // SCOPED_TRACE tags any failure with the settings text of the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Preferences p;
        p.applySettingsString(c.text);
        EXPECT_EQ(p.port, c.port);
        EXPECT_EQ(p.baudRate, c.baud);
        EXPECT_EQ(p.protocol, c.protocol);
        EXPECT_EQ(p.parity, c.parity);
        EXPECT_EQ(p.wordLength, c.word);
        EXPECT_EQ(p.alphabetizeModules, c.alphabetize);
        EXPECT_EQ(p.flagDuplicateNames, c.flagDuplicates);
    }
    Preferences p;
    // The fields index the caption tables, and settingsString gives back exactly the text that was
    // applied.
    p.applySettingsString("1611310");
    EXPECT_EQ(portCaptions()[static_cast<std::size_t>(p.port)], "COM2");
    EXPECT_EQ(baudRateCaptions()[static_cast<std::size_t>(p.baudRate)], "38,400");
    EXPECT_EQ(protocolCaptions()[static_cast<std::size_t>(p.protocol)], "XModem");
    EXPECT_EQ(parityCaptions()[static_cast<std::size_t>(p.parity)], "Odd");
    EXPECT_EQ(wordLengthCaptions()[static_cast<std::size_t>(p.wordLength)], "8");
    EXPECT_EQ(p.settingsString(), "1611310");
}

TEST(Preferences, TheDesktopWindowChoiceIsAnEighthSettingsCharacter) {
    // Only an eighth character "1" turns on a new window per file. "0", any other character or a
    // string shorter than seven leaves it off, unlike the check boxes, which any character but "0"
    // turns on.
    const std::pair<const char*, bool> cases[] = {
        {"0400311", false}, {"04003111", true}, {"04003110", false}, {"0400311x", false}, {"161", false}};
    for (const auto& [text, newWindow] : cases) {
        SCOPED_TRACE(text);
        Preferences p;
        p.applySettingsString(text);
        EXPECT_EQ(p.newWindowPerFile, newWindow);
    }
    // The default writes the seven characters an older version reads and writes.
    Preferences p;
    EXPECT_EQ(p.settingsString(), "0400311");
    // The eighth character is written only while newWindowPerFile is on.
    p.newWindowPerFile = true;
    EXPECT_EQ(p.settingsString(), "04003111");
}

TEST(Preferences, ShortOrDamagedFilesFallBackToDefaults) {
    test::TempDir dir;
    // The file holds only two lines: the folders read from it are kept, and the rest fall back to
    // defaults built from the given folder.
    dir.write("Z7Setup.ini", "/sys/\r\n/proj/\r\n");
    Preferences p;
    std::string error;
    ASSERT_TRUE(readPreferences(dir.dir(), p, error));
    EXPECT_EQ(p.systemDirectory, "/sys/");
    EXPECT_EQ(p.projectDirectory, "/proj/");
    EXPECT_EQ(p.basicDirectory, dir.dir() + "Z7Basic/");
    EXPECT_EQ(p.settingsString(), "0400311");

    // A settings line of unusable bytes leaves every choice at its default. The empty line after
    // it is not kept as a recent name, so only X is listed.
    dir.write("Z7Setup.ini", "a\nb\nc\nd\ne\n\x01\xff\n\n/p/X.zxn\n");
    ASSERT_TRUE(readPreferences(dir.dir(), p, error));
    EXPECT_EQ(p.settingsString(), "0400311");
    EXPECT_EQ(p.recentProjects, std::vector<std::string> {"/p/X.zxn"});
}

TEST(Preferences, RecentListHasAtMostTenEntries) {
    test::TempDir dir;
    std::string text = "s\np\nx\nb\nx\n0400311\n";
    // Twelve names follow the six fixed lines. Only the first ten are kept in file order, so the
    // last one kept is P10.
    for (int i = 1; i <= 12; ++i) text += "/p/P" + std::to_string(i) + ".zxn\n";
    dir.write("Z7Setup.ini", text);
    Preferences p;
    std::string error;
    ASSERT_TRUE(readPreferences(dir.dir(), p, error));
    ASSERT_EQ(p.recentProjects.size(), 10u);
    EXPECT_EQ(p.recentProjects.back(), "/p/P10.zxn");
}

TEST(Preferences, AFailedWriteSaysSoAndKeepsTheOldFile) {
    test::TempDir dir;
    // defaultsFor gives default preferences whose folders lie under the given folder.
    Preferences p = Preferences::defaultsFor(dir.dir());
    std::string error;
    // The "missing/" folder does not exist, so the write fails and the error names the full file
    // path.
    EXPECT_FALSE(savePreferences(dir.dir() + "missing/", p, error));
    EXPECT_NE(error.find(dir.dir() + "missing/Z7Setup.ini"), std::string::npos) << error;

    Preferences read;
    error.clear();
    // Reading from the missing folder fails too. The object still receives the defaults for that
    // folder, as the next checks show.
    EXPECT_FALSE(readPreferences(dir.dir() + "missing/", read, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read.settingsString(), "0400311");
    EXPECT_EQ(read.systemDirectory, dir.dir() + "missing/Z7System/");

    // A folder where the file should be: reported, left alone.
    std::filesystem::create_directories(dir.file("Z7Setup.ini"));
    EXPECT_FALSE(savePreferences(dir.dir(), p, error));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Z7Setup.ini")));
}

TEST(Preferences, SomethingElseInThePlaceOfTheFileIsRefusedAndKeptAsItIs) {
    test::TempDir dir;
    // A named pipe takes the file's place. The read is refused with the path in the error, and the
    // pipe is still there afterwards.
    ASSERT_EQ(::mkfifo(dir.file("Z7Setup.ini").c_str(), 0600), 0);
    Preferences p;
    // A non-default port set before the read shows that even a refused read resets the object to
    // the defaults.
    p.port = 5;
    std::string error;
    EXPECT_FALSE(readPreferences(dir.dir(), p, error));
    EXPECT_NE(error.find(dir.file("Z7Setup.ini")), std::string::npos) << error;
    EXPECT_EQ(p.settingsString(), Preferences::DefaultSettings);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("Z7Setup.ini")));
}
