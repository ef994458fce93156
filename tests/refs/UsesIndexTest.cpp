/*
 * Checks the name index built from the example project: which reads and writes of a name it lists
 * and in which order, where each name is defined, and that numbers give no uses. A second test
 * checks the BASIC source scanner. It finds a name only as a whole field, matched without regard
 * to case, in the outputs and code sections but not in strings, comments or the module
 * description. The rename rewrites exactly those spots.
 */
#include "refs/UsesIndex.h"

#include "refs/BasicSourceNames.h"
#include "support/ExampleProject.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

// Renders each use as "access place", for example "write module PUMP1FLT, entry 6", so a whole
// list compares in one assertion.
std::vector<std::string> described(const std::vector<NameUse>& uses) {
    std::vector<std::string> out;
    for (const NameUse& use : uses) out.push_back(std::string(accessText(use.site.access)) + " " + placeText(use.site.place));
    return out;
}

TEST(UsesIndex, ListsReadsAndWritesOfANameInProjectOrder) {
    test::ExampleCompile example;
    ASSERT_NO_FATAL_FAILURE(example.prepare());
    ASSERT_NO_FATAL_FAILURE(example.read(test::ExamplesDir + "projects/PUMPSTN.zxn"));
    UsesIndex index;
    // rebuild reads the project and library; the queries below are answered from what it
    // collected.
    index.rebuild(example.project, example.library);

    // Apart from the first entry, which is the write, the expected order follows the project:
    // modules, then the BASIC module, then telemetry rows.
    EXPECT_EQ(described(index.usesOf("PUMP1FLT.In")),
              (std::vector<std::string> {"write module PUMP1FLT, entry 6", "read module ALT, entry 2", "read module HORN, entry 6",
                                         "read module ALARMS, entry 3", "read BASIC module PUMPCTL1", "read telemetry TX, row 6"}));
    // A coil is written by its rung and read by a module.
    EXPECT_EQ(described(index.usesOf("HIGHLVL.Coil")),
              (std::vector<std::string> {"read module ALARMS, entry 7", "write ladder rung 3, cell 8"}));
    // Numbers are constants and no uses.
    EXPECT_TRUE(index.usesOf("5.0").empty());

    // Each case pairs a name with the place text its definition should report, covering rungs,
    // speech reports, BASIC modules, modules, tables and displays.
    struct Case {
        const char* name;
        const char* definition;
    };
    for (const Case& c : {Case {"HIGHLVL.Coil", "ladder rung 3, cell 8"}, Case {"ALMRPT.DunTrg", "speech report ALMRPT"},
                          Case {"PUMPCTL1.RUN!", "BASIC module PUMPCTL1"}, Case {"WETWELL", "module WETWELL"},
                          Case {"STARTLVL.TBL", "table LVLCURVE, row 1"}, Case {"Trend and events", "display Trend and events"}}) {
        const std::optional<NameSite> definition = index.definitionOf(c.name);
        ASSERT_TRUE(definition) << c.name;
        EXPECT_EQ(placeText(definition->place), c.definition) << c.name;
    }
    // A name with no definition yields an empty optional rather than a failure.
    EXPECT_FALSE(index.definitionOf("NOSUCH.Thing"));
}

TEST(BasicSourceNames, FindsWholeFieldsOutsideStringsCommentsAndDescriptions) {
    const std::vector<std::string> source {
        "SPEED before any section",
        "#MODULE",
        "SPEED in the description",
        "#OUTPUTS",
        "Speed:SPEED(2) 'SPEED",
        "' SPEED commented",
        "#CODE",
        "speed = SPEED2 + SPEED.5 + SPEED",
        "PRINT \"SPEED\"; SPEED ' SPEED",
        "IF X=SPEED THEN GOTO SPEEDY",
    };
    std::vector<std::pair<std::size_t, std::size_t>> found;
    // The search is for "Speed" but matches SPEED and speed, so matching ignores case. Pairs are
    // zero-based (line, column): {7, 27} is the last SPEED in "speed = SPEED2 + SPEED.5 + SPEED",
    // after 8+6+3+7+3 characters. SPEED2, SPEED.5 and SPEEDY are not matched because they are not
    // whole fields.
    for (const SourceName& n : findSourceNames(source, "Speed")) found.push_back({n.line, n.start});
    EXPECT_EQ(found, (std::vector<std::pair<std::size_t, std::size_t>> {{4, 6}, {7, 0}, {7, 27}, {8, 15}, {9, 5}}));
    // The lower-case "speed" at column 0 is renamed as well, while SPEED2 and SPEED.5 keep their
    // text.
    EXPECT_EQ(renameSourceName(source, "SPEED", "RATE")[7], "RATE = SPEED2 + SPEED.5 + RATE");
    // The string literal and the trailing comment keep SPEED; only the code field at column 15
    // becomes RATE.
    EXPECT_EQ(renameSourceName(source, "SPEED", "RATE")[8], "PRINT \"SPEED\"; RATE ' SPEED");
}

}  // namespace
}  // namespace z7
