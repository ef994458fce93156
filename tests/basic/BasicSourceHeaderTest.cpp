/*
 * Tests readBasicHeader, which reads the header of BASIC source lines up to "#CODE". "#MODULE"
 * lines form the description, and "#INPUTS" and "#OUTPUTS" rows written as "description:name"
 * become rows. kindLetters gets "I" for each input and a letter for each output from
 * basicOutputKind, and outputSuffixes gets "." plus each output name.
 */
#include "basic/BasicSourceHeader.h"

#include "app/Text.h"

#include <gtest/gtest.h>

using namespace z7;

TEST(BasicSourceHeader, RowsDescriptionAndKindLetters) {
    const auto header = readBasicHeader(splitLines("#MODULE\n"
                                                   "Pump control, \n"
                                                   "second line\n"
                                                   "#INPUTS\n"
                                                   "' comment\n"
                                                   "\n"
                                                   "  \tTank level:LEVEL\n"
                                                   "Setpoint:SP(4)\n"
                                                   "Mode:M%\n"
                                                   "#OUTPUTS\n"
                                                   "Flow rate:  FLOW(4) 'comment\n"
                                                   "Count:N%\n"
                                                   "Delay:T%%\n"
                                                   "Alarm:B!!\n"
                                                   "Run:R!\n"
                                                   "Text:MSG$[20]\n"
                                                   "#CODE\n"
                                                   "Not:A header row\n"));
    // Description lines are joined directly, so "Pump control, " and "second line" meet without an
    // extra space.
    EXPECT_EQ(header.description, "Pump control, second line");
    // Comment and blank rows are skipped, and leading blanks and trailing comments are trimmed;
    // the row after "#CODE" is never read.
    ASSERT_EQ(header.inputs.size(), 3u);
    EXPECT_EQ(header.inputs[0].description, "Tank level");
    EXPECT_EQ(header.inputs[1].name, "SP(4)");
    ASSERT_EQ(header.outputs.size(), 6u);
    EXPECT_EQ(header.outputs[0].description, "Flow rate");
    EXPECT_EQ(header.outputs[0].name, "FLOW(4)");
    EXPECT_EQ(header.outputs[5].name, "MSG$[20]");
    // Three inputs give "III"; the outputs follow as f, i, m, t, n, s.
    EXPECT_EQ(header.kindLetters, "IIIfimtns");
    EXPECT_EQ(header.outputSuffixes,
              (std::vector<std::string>{".FLOW(4)", ".N%", ".T%%", ".B!!", ".R!", ".MSG$[20]"}));
}

TEST(BasicSourceHeader, OutputKinds) {
    const std::pair<const char*, char> cases[] = {{"X", 'f'}, {"N%", 'i'}, {"T%%", 'm'}, {"R!", 'n'},
                                                  {"B!!", 't'}, {"S$", 's'}, {"S$[4]", 's'}};
    // The kind depends on how the name ends: no mark is f, % is i, %% is m, ! is n, !! is t, and $
    // is s, with or without a length in brackets.
    for (const auto& [name, kind] : cases) EXPECT_EQ(basicOutputKind(name), kind) << name;
}

TEST(BasicSourceHeader, SectionIsChosenByTheSecondCharacterAsWritten) {
    // A lower-case or unknown section word keeps the section before it; "#C" ends the reading.
    const struct {
        const char* text;
        std::size_t inputs, outputs;
        const char* description;
    } cases[] = {
        {"#INPUTS\nA:X\n#outputs\nB:Y\n", 2, 0, ""},
        {"#OUTPUTS\nA:X\n#inputs\nB:Y\n", 0, 2, ""},
        {"#IN\nA:X\n#Xtra\nB:Y\n#O\nC:Z\n", 2, 1, ""},
        {"#module\nnot described\n#M\nText\n#I\nA:X\n", 1, 0, "Text"},
        {"#OUTPUTS\nA:X\n#code\nB:Y\n#CODE\nC:Z\n", 0, 2, ""},
        {"#\nA:X\n", 0, 0, ""},
    };
    // Traced: "#outputs" keeps the inputs section, so B counts as an input. "#IN" and "#O" work
    // because only the second character matters. "#module" opens no section, so its line is not
    // description. "#code" does not stop the reading, and a bare "#" opens nothing.
    for (const auto& c : cases) {
        const auto header = readBasicHeader(splitLines(c.text));
        EXPECT_EQ(header.inputs.size(), c.inputs) << c.text;
        EXPECT_EQ(header.outputs.size(), c.outputs) << c.text;
        EXPECT_EQ(header.description, c.description) << c.text;
        EXPECT_EQ(header.kindLetters.size(), c.inputs + c.outputs) << c.text;
    }
}
