/*
 * Tests the speech report part of the compiler. It checks the format word made from a picture, the
 * records EmitSpeech writes for each report header and line, the RAM variables each report
 * receives, and the errors for a bad board, an unknown name or a broken delimiter. The fixture
 * compiles against an empty library. assignReports runs AssignSpeechRam for its three passes, then
 * gives each trigger an "@" name and a small address, as the RAM assignment would at its end. emit
 * runs EmitSpeech through both passes from one FLASH address and returns the second pass's lines.
 */
#include "compiler/SpeechCompile.h"

#include "app/Text.h"
#include "driver/SectionEmitters.h"

#include "compiler/CompilerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace z7 {
namespace {

class SpeechCompileTest : public ::testing::Test {
protected:
    Project project;
    ModuleLibrary library;
    // project and library are declared before ctx, so they exist when the context is built from
    // them.
    std::unique_ptr<CompileContext> ctx = std::make_unique<CompileContext>(project, library, CompileSettings {});

    // The report variables, with the triggers named and placed as the RAM assignment ends.
    void assignReports() {
        for (int pass = 1; pass <= 3; ++pass) AssignSpeechRam(*ctx, pass);
        SymbolTable& triggers = ctx->symbols.triggers;
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            triggers.rename(i, "@" + triggers.rows()[i].name);
            // The first trigger gets address A0, the second A1, and so on, which is how the header
            // records in these tests end.
            triggers.setAddress(i, hexUpper(static_cast<std::uint32_t>(0xA0 + i)));
        }
    }
    std::vector<std::string> emit(std::uint32_t start) {
        // false lets the first pass report errors, so the error tests can see them.
        return test::emitBothPasses(*ctx, EmitSpeech, start, false);
    }
};

TEST_F(SpeechCompileTest, FormatWords) {
    // Digits before and after the dot count into the word: "@@@.@@" gives 3 and 2, hence
    // 0xFF000302. A plain number is a phrase and stays as it is: "22" gives 0x16.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"@@@.@@", 0xFF000302}, {"@@@@", 0xFF000400}, {"22", 0x16}, {"@@.@", 0xFF000201}, {".@", 0xFF000001}, {"", 0xFF000000},
    };
    for (const auto& [format, word] : cases) EXPECT_EQ(speechFormatWord(format), word) << format;
}

TEST_F(SpeechCompileTest, HeaderAndLineRecords) {
    project.cardCage.cages[1][2] = 3;  // speech/dialer card in slot 2
    // Alarm uses board 2, where slot 2 holds the card. Its first line has an enable, phrase 12 and
    // a variable with a picture; its second line says phrase 22 only after an empty cell.
    project.speechReports = {"~Alarm|Rep.Trig||Line.Trig|||2", "Lvl;@@@.@@|12|Lvl;@@.@||22||||||||||", "|3|4|||||||||||||"};
    ctx->symbols.addStatus("Rep.Trig", 0x40F100);
    ctx->symbols.addStatus("Line.Trig", 0x40F104);
    ctx->symbols.addFloat("Lvl", 0x40F108);
    assignReports();
    // Each report gets a status and a sequence block: HavAlrm at 0x40F000, Seq at 0x40F004 and
    // Imgend at 0x40F00C.
    EXPECT_EQ(LookupAddress(*ctx, "Alarm.HavAlrm"), "240F000");
    EXPECT_EQ(LookupAddress(*ctx, "Alarm.Seq"), "40F004");
    EXPECT_EQ(LookupAddress(*ctx, "Alarm.Imgend"), "40F00C");
    // The line enable's variable has no format word; the phrase after an empty cell is not said.
    EXPECT_EQ(emit(0x40900), (std::vector<std::string> {
                                 "40900|2336|40938|4096C|2|240F100||240F104|||40F004|40F00C|A0|A1|240F000|\\",
                                 "40938|2337|40954|140F108|C|140F108|FF000201||\\",
                                 "40954|2337|4096C||3|4||\\",
                             }));
    EXPECT_TRUE(ctx->errors.empty());
}

TEST_F(SpeechCompileTest, BoardPhraseEnableAndDelimiterErrors) {
    project.cardCage.cages[1][1] = 5;
    project.cardCage.cages[1][2] = 3;
    // R1 uses board 0 and reads a name "5" that has no variable. R2 uses board 1, where slot 1
    // holds card 5, and its lines break the delimiter rules. R3 uses board 2.
    project.speechReports = {"~R1||||||0", "5|1|", "~R2||||||1", "X|", "Y;@@|", "~R3||||||2", "|1|"};
    assignReports();
    // R2's header is never written, and nothing of R3.
    EXPECT_EQ(emit(0x40900), (std::vector<std::string> {
                                 "40900|2336|40938|40944|0||||||40F004|40F00C|A0|A1|240F000|\\",
                                 "40938|2337|40944||\\",
                             }));
    // The errors of the first pass come first, in report order, followed by the board errors.
    EXPECT_EQ(ctx->errors.messages(), (std::vector<std::string> {
                                          "Cannot find 5 in speech report R1",
                                          "Delimiter error in speech report R2",
                                          "Wrong board number referenced in speech report R1",
                                          "Wrong board number referenced in speech report R2",
                                      }));
}

TEST_F(SpeechCompileTest, EveryReportGetsItsSequenceBlock) {
    project.speechReports = {"~First||||||1", "~Second||||||1", "|2|"};
    assignReports();
    EXPECT_EQ(LookupAddress(*ctx, "First.Seq"), "40F004");
    // Each report's variables take 16 bytes: Second starts at 0x40F010, 16 bytes after First. Each
    // report also adds two triggers, giving four.
    EXPECT_EQ(LookupAddress(*ctx, "Second.HavAlrm"), "240F010");
    EXPECT_EQ(LookupAddress(*ctx, "Second.Seq"), "40F014");
    EXPECT_EQ(ctx->symbols.triggers.size(), 4u);
}

}  // namespace
}  // namespace z7
