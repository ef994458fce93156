/*
 * Tests how the ladder grid is checked, compiled into flash records and given RAM status words.
 * The fixture keeps one CompileContext over the project and library. The cell, wire and coil
 * helpers write the grid, and coil and zeroConstant also register the symbols that the compile
 * looks up. A test therefore sets cells and symbols before calling emit, which runs both emission
 * passes from 0x40100. Tests needing an empty symbol table replace ctx with fresh(), and RAM tests
 * run AssignLadderRam for passes 1 to 3 in order.
 */
#include "ladder/LadderCompile.h"

#include "driver/SectionEmitters.h"
#include "ladder/LadderCell.h"

#include "compiler/CompilerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace z7 {
namespace {

class LadderCompileTest : public ::testing::Test {
protected:
    Project project;
    ModuleLibrary library;
    // project and library are declared before ctx, so they are already constructed when fresh()
    // builds the context from them. Moving ctx above them would hand it unconstructed members.
    std::unique_ptr<CompileContext> ctx = fresh();
    std::unique_ptr<CompileContext> fresh() { return std::make_unique<CompileContext>(project, library, CompileSettings {}); }

    void cell(int row, int column, int kind, std::string text = {}) {
        auto& rung = project.ladderRows[static_cast<std::size_t>(row)];
        rung.kinds[static_cast<std::size_t>(column)] = kind;
        rung.texts[static_cast<std::size_t>(column)] = std::move(text);
    }
    void wire(int row, int from, int to) {
        for (int c = from; c <= to; ++c) cell(row, c, CellHorizontal);
    }
    // Registers the coil's status at 0x40F00C and its two timers, then addresses the two timers
    // just added, counting back from the end of the table. These two addresses end the coil's
    // record.
    void coil(int row, const std::string& tag) {
        cell(row, 7, CellCoil, tag);
        ctx->symbols.addStatus(tag, 0x40F00C);
        ctx->symbols.addTimer(tag + "ONdly");
        ctx->symbols.addTimer(tag + "OFFdly");
        ctx->symbols.timers.setAddress(ctx->symbols.timers.size() - 2, "40F100");
        ctx->symbols.timers.setAddress(ctx->symbols.timers.size() - 1, "40F104");
    }
    // Registers the constant "0" and addresses the newest integer constant at 40010, so delays
    // left at "0" resolve there; they show as the two 40010 fields of a coil record.
    void zeroConstant() {
        ctx->symbols.constants.registerConstant("0", "XXXX");
        ctx->symbols.constants.column(ConstantKind::Integer).back().address = "40010";
    }
    std::vector<std::string> emit() {
        return test::emitBothPasses(*ctx, EmitLadder, 0x40100);
    }
};

// Records come out bottom up: first rung 2's contact PB1, then PA1, then the coil rung. Each
// record's third field equals the next record's first: 0x40100 + 0x28 = 0x40128, then + 0x28 =
// 0x40150. The coil record's 0x38 ends at 0x40188, where FlashPointer is left, and both branch
// records carry the shared status 240F010.
TEST_F(LadderCompileTest, BranchExampleInBottomUpRecordOrder) {
    ctx->symbols.addStatus("PA1", 0x40F000);
    ctx->symbols.addStatus("PB1", 0x40F004);
    ctx->symbols.addStatus("PC1", 0x40F008);
    ctx->symbols.addStatus("Ladr.11", 0x40F010);
    zeroConstant();
    cell(0, 0, CellOpen, "PA1");
    cell(0, 1, CellDown);
    cell(0, 2, CellOpen, "PC1");
    wire(0, 3, 6);
    coil(0, "Y.Coil");
    cell(1, 0, CellOpen, "PB1");
    cell(1, 1, CellAngle);
    EXPECT_EQ(emit(), (std::vector<std::string> {
                          "40100|232C|40128|240F004|||||||240F010|\\",
                          "40128|232D|40150|240F000|||||||240F010|\\",
                          "40150|232E|40188||240F010|240F008|||||240F00C|40010|40010|40F100|40F104|\\",
                      }));
    EXPECT_EQ(ctx->FlashPointer, 0x40188u);
    EXPECT_TRUE(ctx->errors.empty());
}

TEST_F(LadderCompileTest, ContactFieldsAndRowsWithoutRecords) {
    ctx->symbols.addInteger("Lvl", 0x4000);
    zeroConstant();
    cell(0, 0, CellClosed, "Lvl");  // bit 31 set
    wire(0, 1, 6);
    coil(0, "Q.Coil");
    EXPECT_EQ(emit(), (std::vector<std::string> {
                          "40100|232E|40138|80004000|||||||240F00C|40010|40010|40F100|40F104|\\",
                      }));
    // The wiring check refuses the next two rows, so their translation is shown directly: a down
    // junction without an angle below adds no field, and a row that starts with a blank gives
    // nothing even with a contact further right.
    ctx->image.clear();
    ctx->FlashPointer = 0x40100;
    cell(0, 1, CellDown);
    cell(0, 2, CellOpen, "Lvl");
    cell(1, 0, CellBlank);
    cell(1, 1, CellOpen, "Lvl");
    wire(1, 2, 6);
    cell(1, 7, CellCoil, "Q.Coil");
    CompileLadder(*ctx);
    EXPECT_EQ(ctx->image.lines(), (std::vector<std::string> {
                                      "40100|232E|40138|80004000|4000||||||240F00C|40010|40010|40F100|40F104|\\",
                                  }));
}

// With no cells there are no records, and FlashPointer stays at the start address.
TEST_F(LadderCompileTest, EmptyLadderGivesEmptySection) {
    EXPECT_TRUE(emit().empty());
    EXPECT_EQ(ctx->FlashPointer, 0x40100u);
}

// Positions are reported counting from 1, so row 4, column 7 reads "rung 5, cell 8". Wired cases
// give the row a full wire and coil, so only the case's own cell is at fault. Every failure leaves
// the section empty and FlashPointer at 0x40100.
TEST_F(LadderCompileTest, CheckMessagesStopTheSection) {
    struct Case {
        bool wired;
        int row, column, kind;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {false, 0, 0, CellVertical, "", "Schematic error in ladder rung 1, cell 1"},  // above row 0 is blank
        {true, 0, 0, CellAngle, "", "Schematic error in ladder rung 1, cell 1"},
        {true, 2, 3, CellVertical, "", "Schematic error in ladder rung 3, cell 3"},  // the rest of the row is skipped
        {true, 0, 0, CellOpen, "AB", "Missing tag in ladder rung 1, cell 1"},
        {true, 4, 7, CellCoil, "", "Missing tag in ladder rung 5, cell 8"},
    };
    // Grid, image, errors and errorCount are cleared for each case, but ctx is kept, so symbols
    // registered by earlier cases remain.
    for (const Case& c : cases) {
        project.resetLadder();
        ctx->image.clear();
        ctx->errors.clear();
        ctx->errorCount = 0;
        if (c.wired) {
            wire(c.row, 0, 6);
            coil(c.row, "Z.Coil");
        }
        cell(c.row, c.column, c.kind, c.text);
        EXPECT_TRUE(emit().empty()) << c.message;
        EXPECT_TRUE(ctx->errors.contains(c.message)) << c.message;
        EXPECT_EQ(ctx->FlashPointer, 0x40100u);
    }
    // The tag "AB" above is reported missing, while this rung's "ABC" passes CheckLadder.
    project.resetLadder();
    ctx->errors.clear();
    cell(0, 0, CellOpen, "ABC");
    wire(0, 1, 6);
    cell(0, 7, CellCoil, "ABC");
    EXPECT_TRUE(CheckLadder(*ctx));
}

// Each case gets a new context, so only the symbols it registers exist. The timers case registers
// only W.CoilONdly, as entry 0. Without that timer, the "0" ON delay looks for the timer name and
// is reported. An empty ON delay is reported with an empty name yet still yields one record; the
// other failures yield none.
TEST_F(LadderCompileTest, LookupFailuresNameTheRungAndCell) {
    struct Case {
        const char* contact;
        const char* onDelay;
        const char* offDelay;
        bool timers;
        std::vector<std::string> messages;
        std::size_t lines;
    };
    const Case cases[] = {
        {"Nope", "0", "0", true, {"Cannot find Nope in ladder rung 1, cell 1"}, 0},
        {"Lvl", "", "0", true, {"Cannot find ON delay reference  in ladder rung 1"}, 1},
        {"Lvl", "0", "Later", true, {"Cannot find OFF delay reference Later in ladder rung 1"}, 0},
        {"Lvl", "0", "0", false, {"Cannot find ON delay reference W.CoilONdly in ladder rung 1"}, 0},
    };
    for (const Case& c : cases) {
        ctx = fresh();
        project.resetLadder();
        ctx->symbols.addInteger("Lvl", 0x4000);
        zeroConstant();
        cell(0, 0, CellOpen, c.contact);
        wire(0, 1, 6);
        cell(0, 7, CellCoil, "W.Coil");
        ctx->symbols.addStatus("W.Coil", 0x40F020);
        if (c.timers) {
            ctx->symbols.addTimer("W.CoilONdly");
            ctx->symbols.timers.setAddress(0, "40F100");
        }
        project.ladderRows[0].onDelay = c.onDelay;
        project.ladderRows[0].offDelay = c.offDelay;
        EXPECT_EQ(emit().size(), c.lines) << c.contact << c.onDelay << c.offDelay;
        EXPECT_EQ(ctx->errors.messages(), c.messages);
    }
    // Without zeroConstant or a status for W.Coil, only the missing coil is reported, at cell 8 of
    // rung 1.
    ctx = fresh();
    project.resetLadder();
    cell(0, 0, CellOpen, "Lvl");
    wire(0, 1, 6);
    cell(0, 7, CellCoil, "W.Coil");
    ctx->symbols.addInteger("Lvl", 0x4000);
    emit();
    EXPECT_EQ(ctx->errors.messages(), std::vector<std::string> {"Cannot find coil W.Coil in ladder rung 1, cell 8"});
}

// Each rung here gets one status word, rung 1 at 0x40F000 and rung 2 at 0x40F004. Angles are named
// from their row and column, so row 1, column 3 gives Ladr.13. Angles share their rung's word and
// differ only before 40F004. Two timers are registered per coil, four in all, and storing the new
// addresses in the rungs sets needToCompile.
TEST_F(LadderCompileTest, RamGivesEachRungOneWordAndItsStatusesSeparateBits) {
    cell(0, 0, CellOpen, "A");
    cell(0, 1, CellDown);
    cell(0, 7, CellCoil, "Y.Coil");
    cell(1, 0, CellOpen, "B");
    cell(1, 1, CellAngle);
    cell(1, 7, CellCoil, "Z.Coil");
    cell(1, 3, CellAngle);
    for (int pass = 1; pass <= 3; ++pass) AssignLadderRam(*ctx, pass);
    EXPECT_EQ(project.ladderRows[0].statusAddress, 0x40F000u);
    EXPECT_EQ(project.ladderRows[1].statusAddress, 0x40F004u);
    EXPECT_EQ(LookupAddress(*ctx, "Y.Coil"), "240F000");
    EXPECT_EQ(LookupAddress(*ctx, "Z.Coil"), "240F004");
    EXPECT_EQ(LookupAddress(*ctx, "Ladr.11"), "A40F004");
    EXPECT_EQ(LookupAddress(*ctx, "Ladr.13"), "1240F004");
    EXPECT_EQ(ctx->symbols.timers.size(), 4u);
    EXPECT_TRUE(project.needToCompile);

    EXPECT_EQ(ctx->ramMap.usedCount(), 8u);

    // The next compile re-marks the stored words whole, without overlap, and gives the same
    // addresses and the same RAM in use.
    CompileContext again {project, library, CompileSettings {}};
    project.needToCompile = false;
    for (int pass = 1; pass <= 3; ++pass) AssignLadderRam(again, pass);
    EXPECT_TRUE(again.errors.empty());
    EXPECT_FALSE(project.needToCompile);
    EXPECT_EQ(LookupAddress(again, "Ladr.13"), "1240F004");
    EXPECT_EQ(again.ramMap.usedCount(), 8u);

    // Both rungs keep the default "0" delays, so only one integer constant is registered.
    RegisterLadderDelays(again);
    EXPECT_EQ(again.symbols.constants.column(ConstantKind::Integer).size(), 1u);
}

// Coil rows 0 and 2 take the first two words in row order. Row 1, which holds only an angle, gets
// the next one, 0x40F008, and the Status table lists the names in that same order.
TEST_F(LadderCompileTest, EveryCoilGetsItsWordBeforeAnyAngle) {
    cell(0, 7, CellCoil, "A.Coil");
    cell(1, 2, CellAngle);
    cell(2, 7, CellCoil, "C.Coil");
    for (int pass = 1; pass <= 3; ++pass) AssignLadderRam(*ctx, pass);
    EXPECT_EQ(project.ladderRows[0].statusAddress, 0x40F000u);
    EXPECT_EQ(project.ladderRows[2].statusAddress, 0x40F004u);
    EXPECT_EQ(project.ladderRows[1].statusAddress, 0x40F008u);
    std::vector<std::string> names;
    for (const SymbolRow& row : ctx->symbols.statuses.rows()) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string> {"A.Coil", "C.Coil", "Ladr.12"}));
    EXPECT_EQ(LookupAddress(*ctx, "Ladr.12"), "240F008");
}

}  // namespace
}  // namespace z7
