/*
 * Tests ModuleLibrary, which reads module definitions from pipe-separated records that end with a
 * backslash, either from lines or from a library file in a folder. It serves them by number, by
 * case-sensitive name, and as sorted name lists per category. Problems are appended to the
 * caller's message vector and reading goes on; messageText joins those messages for display. Each
 * load helper builds a fresh library per call, so no test sees another test's records.
 */
#include "library/ModuleLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace z7;

namespace {

// Returns a fresh library; any complaints from the read are appended to messages for the caller to
// check.
ModuleLibrary load(const std::vector<std::string>& lines, std::vector<std::string>& messages) {
    ModuleLibrary library;
    library.loadFromLines(lines, messages);
    return library;
}

// For input that must read cleanly: any message fails the test. front() is only reached in that
// failing case, because gtest streams the text only when the expectation fails.
ModuleLibrary load(const std::vector<std::string>& lines) {
    std::vector<std::string> messages;
    ModuleLibrary library = load(lines, messages);
    EXPECT_TRUE(messages.empty()) << messages.front();
    return library;
}

}  // namespace

// Each case is one entry field, and the text before the first period is the code. A three-letter
// code such as FIS reads as FISS, while the two-letter FI stays as it is. With one period the
// prompt is empty. Prompts are cut to 40 characters and suffixes to 20.
TEST(ModuleLibrary, EntryFieldsGiveCodePromptAndSuffix) {
    struct Case {
        const char* field;
        const char* code;
        const char* prompt;
        const char* suffix;
    };
    // These are 45 and 25 characters, five over each limit, so the cut itself is checked.
    const std::string longPrompt(45, 'p');
    const std::string longSuffix(25, 's');
    const std::string longField = "FISS." + longPrompt + "." + longSuffix;
    const Case cases[] = {
        {"FISS.Setpoint.SP", "FISS", "Setpoint", "SP"},
        {"FIS.Level.Lvl", "FISS", "Level", "Lvl"},
        {"FOSS.Out", "FOSS", "", "Out"},
        {"DOSG.A.B.C", "DOSG", "B", "C"},  // at each period the text so far becomes the prompt
        {"IOAS..Arr", "IOAS", "", "Arr"},
        {"FIS.", "FISS", "", ""},
        {"FI", "FI", "", ""},
        {longField.c_str(), "FISS", longPrompt.c_str(), longSuffix.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Number 5, category 2, name M, description d, the field under test, then the backslash
        // that ends the record; entries are numbered from 1.
        const ModuleLibrary library = load({std::string("5|2|M|d|") + c.field + "|\\"});
        const ModuleEntry& e = library.definition(5).entries[1];
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.prompt, std::string(c.prompt).substr(0, 40));
        EXPECT_EQ(e.suffix, std::string(c.suffix).substr(0, 20));
    }
}

// The description runs on across lines until the next pipe, and its lines are joined with CR LF.
// Entries are counted as inputs, constants or outputs by their second letter: here one I, two C
// and two O.
TEST(ModuleLibrary, RecordsSpanLinesAndKeepDescriptionBreaks) {
    const ModuleLibrary library = load({
        "12|2,3,4,6,7|Scaler|first line",
        "second line",
        "third line|FISS.Input.In|",
        "FCSC.Gain.K|ICSC.Size.N|",
        "FOSS.Output.Out|IOAS.Ar\\ray.Arr|\\ trailing text is ignored",
    });
    const Modul& m = library.definition(12);
    EXPECT_EQ(m.name, "Scaler");
    EXPECT_EQ(m.description, "first line\r\nsecond line\r\nthird line");
    EXPECT_EQ(m.category, 2);
    // The first number in the second field is the category; the rest fill the card spec, padded
    // with zeros to ten.
    EXPECT_EQ(m.cardSpec, (std::array<int, 10> {3, 4, 6, 7, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.inputCount, 1);
    EXPECT_EQ(m.constantCount, 2);
    EXPECT_EQ(m.outputCount, 2);
    EXPECT_EQ(m.entries[4].code, "FOSS");
    // Ar\ray reads as the prompt Array, so that backslash is dropped rather than ending the
    // record; the backslash field after it ends the record, and the rest of that line is ignored.
    EXPECT_EQ(m.entries[5].prompt, "Array");
    // Only five entries were read, so the sixth stays empty.
    EXPECT_EQ(m.entries[6].code, "");
    EXPECT_EQ(library.lastDefinitionNumber(), 12);
}

// Category 102 is read and reachable by number, yet it appears in none of the lists for categories
// 1 to 5.
TEST(ModuleLibrary, ListsOfferCategoriesOneToFiveSorted) {
    const ModuleLibrary library = load({"3|2|sqrt|d|\\", "4|2|Add|d|\\", "5|102|Hidden|d|FISS.A.A|FOSS.B.B|\\",
                                        "6|5|Port|d|\\", "7|0|NoTab|d|\\", "8|2|Add|d|\\"});
    // Names come back sorted, and a name used by two records is listed twice.
    EXPECT_EQ(library.list(2), (std::vector<std::string> {"Add", "Add", "sqrt"}));
    EXPECT_EQ(library.list(5), std::vector<std::string> {"Port"});
    for (int c = 1; c <= CategoryCount; ++c)
        for (const std::string& name : library.list(c)) EXPECT_NE(name, "Hidden");
    // Not offered, yet readable by number.
    EXPECT_EQ(library.definition(5).name, "Hidden");
    EXPECT_EQ(library.definition(5).outputCount, 1);
    // Tab 4 has a long caption in the library view and a short one in the project view.
    EXPECT_EQ(libraryTabCaption(4), std::string("Statistics"));
    EXPECT_EQ(projectTabCaption(4), std::string("Stats"));
}

// A second record with the same number replaces the whole definition, clearing entries the new one
// lacks and recounting them. The name lists still hold the name from each record read, so Old
// stays offered under category 3.
TEST(ModuleLibrary, DuplicateNumbersAreReadAgain) {
    const ModuleLibrary library = load({"9|3|Old|d|FISS.A.A|FISS.B.B|FOSS.C.C|\\", "9|4|New|d|FOSS.X.X|\\"});
    EXPECT_EQ(library.definition(9).name, "New");
    EXPECT_EQ(library.definition(9).category, 4);
    EXPECT_EQ(library.definition(9).inputCount, 0);
    EXPECT_EQ(library.definition(9).entries[2].code, "");
    EXPECT_EQ(library.list(3), std::vector<std::string> {"Old"});
    EXPECT_EQ(library.list(4), std::vector<std::string> {"New"});
}

// lastDefinitionNumber is the number of the last record read (6 here), not the highest. Name
// lookup searches up to one above it, so Seven at 7 is found and High at 20 is not. It returns 0
// for no match, including a match that differs only in case.
TEST(ModuleLibrary, NameLookupStopsOneAboveTheLastRecord) {
    const ModuleLibrary library = load({"20|1|High|d|\\", "5|1|Low|d|\\", "7|1|Seven|d|\\", "6|1|Six|d|\\"});
    EXPECT_EQ(library.lastDefinitionNumber(), 6);
    EXPECT_EQ(library.findDefinitionByName("Low"), 5);
    EXPECT_EQ(library.findDefinitionByName("Seven"), 7);
    EXPECT_EQ(library.findDefinitionByName("High"), 0);
    EXPECT_EQ(library.findDefinitionByName("low"), 0);
    EXPECT_EQ(library.definition(20).name, "High");
    // Numbers outside 1 to 200 give an empty definition.
    EXPECT_EQ(library.definition(201).name, "");
    EXPECT_EQ(library.definition(0).name, "");

    // With 200 as the last record, the lookup still reaches it at the top of the range.
    const ModuleLibrary last = load({"200|1|Top|d|\\"});
    EXPECT_EQ(last.findDefinitionByName("Top"), 200);
}

// Each bad record is dropped with one message that names either a line or a record number.
TEST(ModuleLibrary, MalformedRecordsAreSkippedWithAMessage) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int messages;
        const char* messagePart;
    };
    // The unfinished record is reported by the line it began on; blank lines after the last record
    // give no message.
    const Case cases[] = {
        {"number not decimal", {"1x|1|Bad|d|\\", "2|1|Good|d|\\"}, 1, "line 1"},
        {"category not decimal", {"2|1|Good|d|\\", "3|one|Bad|d|\\"}, 1, "line 2"},
        {"card spec not decimal", {"3|1,2,x|Bad|d|\\", "2|1|Good|d|\\"}, 1, "record 3"},
        {"number 0", {"0|1|Bad|d|\\", "2|1|Good|d|\\"}, 1, "record 0"},
        {"number 201", {"2|1|Good|d|\\", "201|1|Bad|d|\\"}, 1, "record 201"},
        {"no fields", {"just text\\", "2|1|Good|d|\\"}, 1, "line 1"},
        {"unfinished last record", {"2|1|Good|d|\\", "4|1|Bad|d|FISS.A.A|"}, 1, "line 2"},
        {"blank lines at the end", {"2|1|Good|d|\\", "", "  "}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> messages;
        const ModuleLibrary library = load(c.lines, messages);
        ASSERT_EQ(static_cast<int>(messages.size()), c.messages);
        if (c.messages) {
            EXPECT_NE(messages[0].find(c.messagePart), std::string::npos) << messages[0];
        }
        // Record 2 loads whatever the bad record is, and stays the last definition number even
        // where the bad record comes after it.
        EXPECT_EQ(library.definition(2).name, "Good");
        EXPECT_EQ(library.list(1), std::vector<std::string> {"Good"});
        EXPECT_EQ(library.lastDefinitionNumber(), 2);
    }
}

// A missing library file, or a directory standing where the file should be, makes load return
// false with one message naming the full path. It also clears whatever the library held before.
TEST(ModuleLibrary, MissingFileGivesAnEmptyLibraryAndNamesTheFile) {
    test::TempDir dir;
    for (const std::string& folder : {dir.file("missing/"), dir.dir()}) {
        ModuleLibrary library;
        std::vector<std::string> messages;
        library.loadFromLines({"2|1|Old|d|\\"}, messages);
        // Creates a directory under the library file's name, so the path exists yet cannot be read
        // as a file.
        if (folder == dir.dir()) std::filesystem::create_directories(dir.file("Z7MODDEF.TXT"));
        EXPECT_FALSE(library.load(folder, messages));
        ASSERT_EQ(messages.size(), 1u);
        // The folder is joined to the file name as given, so both folders here end with a
        // separator.
        EXPECT_NE(messages[0].find(folder + "Z7MODDEF.TXT"), std::string::npos) << messages[0];
        EXPECT_EQ(library.definition(2).name, "");
        EXPECT_TRUE(library.list(1).empty());
        EXPECT_EQ(library.lastDefinitionNumber(), 0);
    }
}

// An emptied library file is told like a missing one, by name, whether its folder is given with or
// without its separator.
TEST(ModuleLibrary, EmptyFileGivesAnEmptyLibraryAndSaysSo) {
    test::TempDir dir;
    for (const char* content : {"", "\r\n   \r\n\t\n"}) {
        dir.write("Z7MODDEF.TXT", content);
        // dir.dir() ends with a separator, and the substring drops it.
        for (const std::string& folder : {dir.dir(), dir.dir().substr(0, dir.dir().size() - 1)}) {
            ModuleLibrary library;
            std::vector<std::string> messages;
            EXPECT_FALSE(library.load(folder, messages));
            EXPECT_EQ(messages, std::vector<std::string>{"Module library " + dir.file("Z7MODDEF.TXT") +
                                                         " holds no module definition; the library is empty."});
            EXPECT_EQ(library.lastDefinitionNumber(), 0);
        }
    }
}

// Messages are joined with newlines; past twenty, the rest are counted in a closing line instead
// of being shown.
TEST(ModuleLibrary, MessagesAreShownAsOneTextOfAtMostTwenty) {
    auto numbered = [](int n) {
        std::vector<std::string> messages;
        for (int i = 1; i <= n; ++i) messages.push_back("m" + std::to_string(i));
        return messages;
    };
    EXPECT_EQ(ModuleLibrary::messageText({}), "");
    EXPECT_EQ(ModuleLibrary::messageText(numbered(2)), "m1\nm2");
    const std::string twenty = ModuleLibrary::messageText(numbered(20));
    // Twenty messages give nineteen newlines and no closing line.
    EXPECT_EQ(std::count(twenty.begin(), twenty.end(), '\n'), 19);
    EXPECT_EQ(twenty.substr(twenty.size() - 4), "\nm20");
    const std::string many = ModuleLibrary::messageText(numbered(25));
    EXPECT_EQ(many.find("m21"), std::string::npos);
    // With 25 messages, m1 to m20 are shown and the last line counts the five left out.
    EXPECT_EQ(many.substr(many.size() - 20), "\nm20\n... and 5 more.");
}
