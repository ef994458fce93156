/*
 * Tests DefinitionPanel, which shows one ModuleLibrary definition by name and edits a copy of it.
 * showDefinition loads the panel's state, which the accessors then read. showCode and buildCode
 * turn a four-letter entry code into radio choices and back, and cardSpecText formats the card
 * spec. Selecting another row or cell commits the pending edit and choices to the panel's copy.
 * closeDefinition drops that copy, leaving the library as it was loaded.
 */
#include "library/DefinitionPanel.h"

#include <gtest/gtest.h>

using namespace z7;

namespace {

// Loads two definitions from text; any load messages are ignored.
ModuleLibrary definitionLibrary() {
    ModuleLibrary library;
    std::vector<std::string> messages;
    library.loadFromLines({"7|3,2,3,0,6,7|Pid|Loop control|IISA.Mode.M|FIS.Gain.G|FOAS.Output.Out|DOSG.Done.Dn|\\",
                           "8|103|Hidden pid|Not offered|FOSS.Out|\\"},
                          messages);
    return library;
}

// Input row 2 is stored as "FIS" but reads "FISS", the code its choices build back, as in the
// table below.
TEST(DefinitionPanel, ShowsTheDefinitionInFull) {
    const ModuleLibrary library = definitionLibrary();
    DefinitionPanel panel(library);
    panel.showDefinition("Pid");
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(panel.number(), 7);
    EXPECT_EQ(panel.name(), "Pid");
    EXPECT_EQ(panel.categoryChoice(), 3);
    EXPECT_TRUE(panel.codeInZex7());
    EXPECT_EQ(panel.cardSpec(), "2,3,6,7");
    EXPECT_EQ(panel.description(), "Loop control");
    EXPECT_EQ(panel.inputPrompt(1), "Mode");
    EXPECT_EQ(panel.inputCode(2), "FISS");
    EXPECT_EQ(panel.inputCode(3), "FIS");
    EXPECT_EQ(panel.outputPrompt(2), "Done");
    EXPECT_EQ(panel.outputSuffix(1), "Out");
    EXPECT_EQ(panel.outputCode(1), "FOAS");
    EXPECT_EQ(panel.outputCode(3), "FOS");
    EXPECT_EQ(panel.editedCell(), DefinitionPanel::Cell::None);

    // The second definition shows category 3 with no code-in flag, an empty card spec, and an
    // output suffix without a prompt.
    panel.showDefinition("Hidden pid");
    EXPECT_EQ(panel.categoryChoice(), 3);
    EXPECT_FALSE(panel.codeInZex7());
    EXPECT_EQ(panel.cardSpec(), "");
    EXPECT_EQ(panel.outputSuffix(1), "Out");
    EXPECT_EQ(panel.outputPrompt(1), "");
}

// Worked example: "TICT" gives database T = 3 and grouping T = 2. Its C has no size choice, so
// size reads -1, and building back fills the size with S, giving TIST and TOST.
TEST(DefinitionPanel, CodesShowAsRadioChoicesAndBack) {
    // Database F I D T A S = 0..5; size S A = 0..1; grouping S E T A C G M = 0..6.
    const struct {
        const char* code;
        int database, size, grouping;
        const char* input;   // built back for an input row
        const char* output;  // built back for an output row
    } cases[] = {
        {"IISA", 1, 0, 3, "IISA", "IOSA"},   {"FIS", 0, 0, 0, "FISS", "FOSS"},   {"", 0, 0, 0, "FISS", "FOSS"},
        {"SOAE", 5, 1, 1, "SIAE", "SOAE"},   {"TICT", 3, -1, 2, "TIST", "TOST"},  {"ACSC", 4, 0, 4, "AISC", "AOSC"},
        {"DOSG", 2, 0, 5, "DISG", "DOSG"},   {"FISM", 0, 0, 6, "FISM", "FOSM"},
    };
    for (const auto& c : cases) {
        DefinitionPanel::Choices choices;
        DefinitionPanel::showCode(c.code, choices);
        EXPECT_EQ(choices.database, c.database) << c.code;
        EXPECT_EQ(choices.size, c.size) << c.code;
        EXPECT_EQ(choices.grouping, c.grouping) << c.code;
        EXPECT_EQ(DefinitionPanel::buildCode(choices, false), c.input) << c.code;
        EXPECT_EQ(DefinitionPanel::buildCode(choices, true), c.output) << c.code;
    }
    // Letters without a choice keep the choice shown before.
    DefinitionPanel::Choices kept {2, 1, 4};
    DefinitionPanel::showCode("XIZQ", kept);
    EXPECT_EQ(kept.database, 2);
    EXPECT_EQ(kept.size, 1);
    EXPECT_EQ(kept.grouping, 4);
}

// A zero first value gives empty text. After the second value zeros are dropped, so {2, 3, 0, 6,
// 7} reads "2,3,6,7", while the 0 in second place of {1, 0, ..., 17} stays.
TEST(DefinitionPanel, CardSpecTextSkipsZerosAfterTheSecondValue) {
    const std::pair<std::array<int, 10>, const char*> cases[] = {
        {{2, 3, 0, 6, 7}, "2,3,6,7"}, {{}, ""}, {{0, 3, 5}, ""}, {{1, 0, 0, 0, 0, 0, 0, 0, 0, 17}, "1,0,17"}};
    for (const auto& [spec, text] : cases) EXPECT_EQ(DefinitionPanel::cardSpecText(spec), text) << text;
}

// Choices made for input row 1 reach its code only when another cell is selected: database 2, size
// 1 and grouping 0 become "DIAS". Likewise the suffix edit and grouping 5 become "O2" and "FOAG"
// when output row 2 is chosen. The size stays at the 1 shown for "FOAS".
TEST(DefinitionPanel, RowChangesCommitTheCellButNothingReachesTheLibrary) {
    const ModuleLibrary library = definitionLibrary();
    DefinitionPanel panel(library);
    panel.showDefinition("Pid");

    panel.selectInputRow(1);
    EXPECT_EQ(panel.editedCell(), DefinitionPanel::Cell::InputPrompt);
    EXPECT_EQ(panel.promptString(), "Mode");
    EXPECT_EQ(panel.choices().database, 1);
    EXPECT_EQ(panel.choices().grouping, 3);
    panel.editCell("Mode2");
    EXPECT_EQ(panel.inputPrompt(1), "Mode2");
    panel.chooseDatabase(2);
    panel.chooseSize(1);
    panel.chooseGrouping(0);

    // The second argument picks the cell: 2 gives the suffix here, while 1 on row 2 shows the
    // prompt "Done".
    panel.selectOutputCell(1, 2);
    EXPECT_EQ(panel.inputCode(1), "DIAS");
    EXPECT_EQ(panel.editedCell(), DefinitionPanel::Cell::OutputSuffix);
    EXPECT_EQ(panel.promptString(), "Out");
    EXPECT_EQ(panel.choices().size, 1);
    panel.editCell("O2");
    panel.chooseGrouping(5);
    panel.selectOutputCell(2, 1);
    EXPECT_EQ(panel.outputSuffix(1), "O2");
    EXPECT_EQ(panel.outputCode(1), "FOAG");
    EXPECT_EQ(panel.promptString(), "Done");

    // Reopening shows the library's values again.
    panel.closeDefinition();
    EXPECT_FALSE(panel.isOpen());
    panel.showDefinition("Pid");
    EXPECT_EQ(panel.inputPrompt(1), "Mode");
    EXPECT_EQ(panel.inputCode(1), "IISA");
    EXPECT_EQ(panel.outputCode(1), "FOAS");
    EXPECT_EQ(panel.outputSuffix(1), "Out");
    EXPECT_EQ(library.definition(7).entries[1].prompt, "Mode");
}

}  // namespace
