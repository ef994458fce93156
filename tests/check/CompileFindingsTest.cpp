/*
 * Feeds compiler message texts to compileErrorFindings and checks the place each maps to, the
 * unchanged message, Error severity and the compile rule id.
 */
#include "CheckFixture.h"

#include "check/CompileFindings.h"

namespace z7 {
namespace {

TEST(CompileFindings, EachMessageOpensThePlaceItNames) {
    test::CheckFixture f;
    f.add("PUMP1", test::DigitalOutput, {"1", "3", "1", "", "5"});
    f.project.basicModules.push_back("CTL1|CTL.BAS|$0|$0");
    // PUMP1 and the BASIC module CTL1 exist so that messages naming them map to the Module and
    // Basic areas. NOSUCH is in no project list and the RAM message names no place, so both get a
    // default CheckPlace. Rung and cell numbers are used as written, and a missing cell gives
    // column 0.
    const std::vector<std::pair<std::string, CheckPlace>> cases {
        {"Schematic error in ladder rung 3, cell 2", {CheckArea::Ladder, "", 3, 2}},
        {"Cannot find ON delay reference T1 in ladder rung 12", {CheckArea::Ladder, "", 12, 0}},
        {"Cannot find X.Y in display Wet well", {CheckArea::Display, "Wet well", 0, 0}},
        {"Cannot find trigger status for display Main", {CheckArea::Display, "Main", 0, 0}},
        {"Cannot find A.B in speech report R1", {CheckArea::Speech, "R1", 0, 0}},
        {"Cannot find A.B in table LVLCURVE", {CheckArea::Table, "LVLCURVE", 0, 0}},
        {"Cannot find CTL.Obj referenced by CTL1", {CheckArea::Basic, "CTL1", 0, 0}},
        {"Cannot find A.B in CTL1", {CheckArea::Basic, "CTL1", 0, 0}},
        {"Missing constant in PUMP1", {CheckArea::Module, "PUMP1", 0, 0}},
        {"No card assigned corresponding to PUMP1", {CheckArea::Module, "PUMP1", 0, 0}},
        {"Cannot find A.B in NOSUCH", {}},
        {"Cannot find large enough RAM block for X", {}},
    };
    std::vector<std::string> messages;
    for (const auto& c : cases) messages.push_back(c.first);
    const std::vector<Finding> found = compileErrorFindings(messages, f.project);
    // One finding per message, in the same order as the messages.
    ASSERT_EQ(found.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(found[i].place, cases[i].second) << cases[i].first;
        EXPECT_EQ(found[i].message, cases[i].first);
        EXPECT_EQ(found[i].severity, Severity::Error);
        EXPECT_EQ(found[i].rule, CompileRuleId);
    }
}

}  // namespace
}  // namespace z7
