/*
 * Checks the cross-reference search, which lists every place a variable name is used as one
 * indented line per use. It compares the two ways of getting that list: a direct CrossReference
 * call for each name, and a CrossReferenceIndex built once for the project. The two must agree for
 * every name. The shared project puts the name in each kind of source next to decoys, so the tests
 * fix both the order of sources and which fields count. The last test drives VariableSearch, which
 * runs the same search only while open and sorts its results without regard to case.
 */
#include "doc/CrossReference.h"
#include "doc/VariableSearch.h"

#include "DocFixture.h"
#include "app/Text.h"
#include "library/ProjectLists.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace z7;
using test::docInstance;

namespace {

using Lines = std::vector<std::string>;

// A project in which PUMP1.Level is used once by every source, with decoys that must not count.
Project everySourceProject() {
    Project project;
    project.clearInstances();
    project.appendInstance(docInstance(31, 2, "ADD1", {"PUMP1.Level", "5", "ADD1.Sum"}));
    project.appendInstance(docInstance(30, 3, "PC", {"LAD.Coil", "PUMP1.Level", "PC.On", "PC.Hrs"}));
    // The display on port 30 and its text line add nothing to the expected list, although both
    // name PUMP1.Level.
    project.displays = {"~Main|0|1|0|PUMP1.Level|", "Level @@.@|PUMP1.Level|2|3|4|5|6|7|8|9|10",
                        "~Hidden|30|1|0|PUMP1.Level|", "@@.@|PUMP1.Level|2|3|4|5|6|7|8|9|10"};
    project.txRows = {test::tlmRow("4", "Us", "7", "3", "-", "PUMP1.Level", "1.0", "Float")};
    // LAD.Coil in the last ladder cell is not a use; a search for it finds only the PC instance's
    // input.
    project.ladderRows[0].kinds = {8, 2, 2, 2, 2, 2, 2, 9};
    project.ladderRows[0].texts[0] = "PUMP1.Level";
    project.ladderRows[0].texts[7] = "LAD.Coil";
    // The on delay is reported as "Call delay" and the off delay of ladderRows[2] as rung 3, so
    // rungs are numbered from one.
    project.ladderRows[0].onDelay = "PUMP1.Level";
    project.ladderRows[2].offDelay = "PUMP1.Level";
    // Both a row's write source and its cells report as "Variable in cell", so R1 gives two lines
    // and R2 gives one.
    project.tables = {"~T1|PUMP1.Level|||2|2|20|0|$0|$0|", "Integer|R1|PUMP1.Level|1|PUMP1.Level|R1.TBL|",
                      "Integer|R2||PUMP1.Level|2|R2.TBL|"};
    // The fourteenth field still matches despite its leading blanks and its ";@@@.@@" format
    // suffix.
    project.speechReports = {"~RPT|PUMP1.Level|||||1", "|1|||||||||||||  PUMP1.Level;@@@.@@|"};
    project.basicModules = {"B1|PUMP.BAS|IPUMP1.Level||I5|fB1.OUT|iPUMP1.Level|$0|$0"};
    return project;
}

TEST(CrossReference, ListsEverySourceInOrder) {
    const ModuleLibrary library = test::docLibrary();
    Lines lines;
    // Results are appended to lines, in source order: instances, displays, TX, ladder, tables,
    // speech, basic modules.
    CrossReference(everySourceProject(), library, "PUMP1.Level", lines);
    const Lines expected {
        "     ADD1...Adder...Input A",
        "     PC...Pump control...Speed",
        "     Display Main...Display trigger",
        "     Display Main...Displayed variable",
        "     TX to: Board 1, Port 2, Dest 7, Word 3",
        "     Ladder rung 1, Contact 0",
        "     Ladder rung 1, Call delay ",
        "     Ladder rung 3, Off delay ",
        "     Table T1...Read column selector",
        "     Table T1...Variable in cell",
        "     Table T1...Variable in cell",  // last column of R1
        "     Table T1...Variable in cell",  // first column of R2
        "     Speech Report RPT...Report trigger",
        "     Speech Report RPT...Variable in cell",  // the fourteenth phrase
        "     Basic module...B1...Input",
    };
    EXPECT_EQ(lines, expected);
}

// A four-letter name counts at an instance input, a display slot, a table read selector and a
// report trigger, but not in ladder cells, delays, table cells or speech cells. A three-letter
// name counts only as a display trigger.
TEST(CrossReference, ShortTextsCountOnlyWhereTheyMay) {
    const ModuleLibrary library = test::docLibrary();
    Project project;
    project.clearInstances();
    project.appendInstance(docInstance(31, 2, "ADD1", {"ABCD", "ABC", "ADD1.Sum"}));
    project.displays = {"~D|0|1|0|ABC|", "@@|ABCD|AB|ABCD|4|5|6|7|8|9|10"};
    project.ladderRows[0].texts[0] = "ABCD";
    project.ladderRows[0].onDelay = "ABCD";
    project.tables = {"~T|ABCD|||1|1|20|0|$0|$0|", "Integer|R|ABCD|ABCD|R.TBL|"};
    project.speechReports = {"~S|ABCD|||||1", "ABCD|1|"};

    Lines four;
    CrossReference(project, library, "ABCD", four);
    EXPECT_EQ(four, (Lines {"     ADD1...Adder...Input A", "     Display D...Displayed variable", "     Table T...Read column selector",
                            "     Speech Report S...Report trigger"}));
    Lines three;
    CrossReference(project, library, "ABC", three);
    EXPECT_EQ(three, (Lines {"     Display D...Display trigger"}));
}

TEST(CrossReference, TableCellsCountWhenAnotherSizeIsNotANumber) {
    const ModuleLibrary library = test::docLibrary();
    Project project;
    // The row count "many" is not a number, yet the two columns still come from their own field
    // and the second cell is found.
    project.tables = {"~T1|S|||many|2|20|0|$0|$0|", "Integer|R1|||PUMP1.Level|R1.TBL|"};
    Lines lines;
    CrossReference(project, library, "PUMP1.Level", lines);
    EXPECT_EQ(lines, (Lines {"     Table T1...Variable in cell"}));
}

TEST(CrossReference, EmptyNameHasNoUses) {
    const ModuleLibrary library = test::docLibrary();
    Project project = everySourceProject();
    // An empty name must match nothing, even though this header and the decoy project are full of
    // empty fields.
    project.tables.push_back("~T2||||1|1|20|0|$0|$0|");  // empty selectors everywhere
    Lines lines;
    CrossReference(project, library, "", lines);
    EXPECT_TRUE(lines.empty());
}

TEST(CrossReference, IndexGivesTheSameLinesAsTheSearchForEveryName) {
    const ModuleLibrary library = test::docLibrary();
    const Project project = everySourceProject();
    // The index is built once; it must give the same lines as a fresh search for names with uses,
    // constants, unknown names and every listed name.
    const CrossReferenceIndex index(project, library);
    const ProjectLists lists = rebuildProjectLists(project, library);
    Lines names {"PUMP1.Level", "LAD.Coil", "5", "nothing", "ADD1.Sum"};
    for (const auto& list : lists.names) names.insert(names.end(), list.begin(), list.end());
    for (const std::string& name : names) {
        Lines direct, indexed;
        CrossReference(project, library, name, direct);
        index.append(name, indexed);
        EXPECT_EQ(direct, indexed) << name;
    }
}

TEST(VariableSearch, SearchesOnlyWhileShownAndSortsTheUses) {
    const ModuleLibrary library = test::docLibrary();
    const Project project = everySourceProject();
    VariableSearch search;
    // Before open() the search ignores entries, leaving both results and search text empty.
    search.entryPressed(project, library, "PUMP1.Level");
    EXPECT_TRUE(search.results().empty());
    EXPECT_EQ(search.searchText(), "");

    search.open();
    EXPECT_TRUE(search.isVisible());
    search.entryPressed(project, library, "PUMP1.Level");
    EXPECT_EQ(search.searchText(), "PUMP1.Level");
    // The 15 uses are the same lines the first test expects, here sorted without regard to case.
    ASSERT_EQ(search.results().size(), 15u);
    EXPECT_EQ(search.results().front(), "     ADD1...Adder...Input A");
    EXPECT_TRUE(std::is_sorted(search.results().begin(), search.results().end(),
                               [](const std::string& a, const std::string& b) { return lessNoCase(a, b); }));

    search.entryPressed(project, library, "LAD.Coil");
    // The coil cell of rung 1 again does not count, so only the instance input remains.
    EXPECT_EQ(search.results(), (Lines {"     PC...Pump control...Run command"}));

    // Opening again clears the previous search, and after close() entries are ignored once more.
    search.open();
    EXPECT_TRUE(search.results().empty());
    EXPECT_EQ(search.searchText(), "");
    search.close();
    search.entryPressed(project, library, "PUMP1.Level");
    EXPECT_TRUE(search.results().empty());
}

}  // namespace
