/*
 * Checks the name rules of ProjectCheck: names read but defined nowhere, names defined twice,
 * coils written more than once, and outputs read nowhere. Each case edits a new CheckFixture
 * through instances, ladder rungs or BASIC module lines. It then compares the messages of one rule
 * and, for undefined names, the place of the first finding.
 */
#include "CheckFixture.h"

#include "ladder/LadderCell.h"

namespace z7 {
namespace {

using test::CheckFixture;

// Fills the zero-based rung row with a contact in cell 0, horizontal links, and a coil in cell 7.
// Messages count rungs and cells from 1, so row 2, cell 0 is reported as rung 3, cell 1.
void setRung(Project& project, int row, const std::string& contact, const std::string& coil) {
    LadderRung& rung = project.ladderRows[static_cast<std::size_t>(row)];
    rung.kinds = {CellOpen, CellHorizontal, CellHorizontal, CellHorizontal, CellHorizontal, CellHorizontal, CellHorizontal, CellCoil};
    rung.texts[0] = contact;
    rung.texts[7] = coil;
}

TEST(NameRules, NamesReadAndDefinedNowhere) {
    struct Case {
        const char* what;
        std::function<void(CheckFixture&)> edit;
        test::Messages messages;
        CheckPlace place;
    };
    // A number in an input is a constant rather than a name, so it gives no finding. In the BASIC
    // line only MISSING.X is reported, because 2.5 is a number.
    const std::vector<Case> cases {
        {"module input", [](CheckFixture& f) { f.add("X", test::Scaler, {"LVL.Value", "0", "1", "0", "1"}); },
         {"X: input \"Input\" reads \"LVL.Value\", which nothing in the project defines"}, {CheckArea::Module, "X", 1, 0}},
        {"module input holding a number", [](CheckFixture& f) { f.add("X", test::Scaler, {"12.5", "0", "1", "0", "1"}); }, {}, {}},
        {"module pointer", [](CheckFixture& f) { f.add("X", 36, {"NOTREND", "", "", "1"}); },
         {"X: input \"Trend log\" points at \"NOTREND\", which is no module of the project"}, {CheckArea::Module, "X", 1, 0}},
        {"ladder contact", [](CheckFixture& f) { setRung(f.project, 2, "PUMP.Run", "Y.Coil"); },
         {"ladder rung 3, cell 1: contact \"PUMP.Run\" reads a name which nothing in the project defines"}, {CheckArea::Ladder, "", 3, 1}},
        {"ladder delay",
         [](CheckFixture& f) {
             // The contact reads the rung's own coil, so the delay is the only undefined name. Its
             // place is column 8, the coil cell counted from 1.
             setRung(f.project, 0, "Y.Coil", "Y.Coil");
             f.project.ladderRows[0].onDelay = "DLY.Sec";
         },
         {"ladder rung 1: ON delay \"DLY.Sec\" is neither a number nor a name the project defines"}, {CheckArea::Ladder, "", 1, 8}},
        {"BASIC input", [](CheckFixture& f) { f.project.basicModules.push_back("B1|B.BAS|IMISSING.X|I2.5|fB1.Out|$0|$0"); },
         {"BASIC module B1: input \"MISSING.X\" is a name which nothing in the project defines"}, {CheckArea::Basic, "B1", 0, 0}},
    };
    for (const Case& c : cases) {
        CheckFixture f;
        c.edit(f);
        const std::vector<Finding> found = f.of("names.undefined");
        test::Messages messages;
        for (const Finding& finding : found) messages.push_back(finding.message);
        EXPECT_EQ(messages, c.messages) << c.what;
        // Only the first finding's place is checked, and only when some message is expected.
        if (!found.empty()) {
            EXPECT_EQ(found[0].place, c.place) << c.what;
        }
    }
}

TEST(NameRules, NamesDefinedTwiceAndDoubleCoils) {
    struct Case {
        const char* what;
        std::function<void(CheckFixture&)> edit;
        test::Messages twice, coils;
    };
    const std::vector<Case> cases {
        {"two module outputs",
         [](CheckFixture& f) {
             f.add("A", test::Scaler, {"1", "0", "1", "0", "1"});
             // Entry 6 of a Scaler is its output, after five inputs, so renaming B's output to
             // A.Out gives two definers of A.Out.
             f.add("B", test::Scaler, {"1", "0", "1", "0", "1"}).binding(6) = "A.Out";
         },
         {"\"A.Out\" is defined 2 times: by module A and by module B"}, {}},
        {"a coil on two rungs",
         [](CheckFixture& f) {
             // Rows 0 and 3 are reported as rungs 1 and 4.
             setRung(f.project, 0, "RUN.Coil", "RUN.Coil");
             setRung(f.project, 3, "RUN.Coil", "RUN.Coil");
         },
         {}, {"coil \"RUN.Coil\" is written by ladder rung 1 and by ladder rung 4"}},
        {"a coil and a module output",
         [](CheckFixture& f) {
             // D.In is an output of D, so the coil on row 1 writes a name a module already writes.
             // This is reported under names.coil, not names.twice.
             f.add("D", test::DigitalInput, {"1", "2", "1", "50", ""});
             setRung(f.project, 1, "D.In", "D.In");
         },
         {}, {"coil \"D.In\" is written by module D and by ladder rung 2"}},
        {"distinct names", [](CheckFixture& f) { f.add("A", test::Scaler, {"1", "0", "1", "0", "1"}); }, {}, {}},
    };
    for (const Case& c : cases) {
        CheckFixture f;
        c.edit(f);
        EXPECT_EQ(f.messages("names.twice"), c.twice) << c.what;
        EXPECT_EQ(f.messages("names.coil"), c.coils) << c.what;
    }
}

TEST(NameRules, VariablesReadNowhereAreNotes) {
    CheckFixture f;
    f.add("A", test::Scaler, {"1", "0", "1", "0", "1"});
    // B reads A.Out, so only B.Out and O.Out are unread. They are reported in instance order, as
    // notes.
    f.add("B", test::Scaler, {"A.Out", "0", "1", "0", "1"});
    f.add("O", test::DigitalOutput, {"1", "3", "1", "", "5"});  // its timer output is no variable to read
    const std::vector<Finding> found = f.of("names.unread");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].message, "\"B.Out\" is defined by module B and read nowhere");
    EXPECT_EQ(found[0].severity, Severity::Note);
    EXPECT_EQ(found[1].message, "\"O.Out\" is defined by module O and read nowhere");
}

}  // namespace
}  // namespace z7
