// Ranges of ladder cells: clearing, the clipboard text read back by another project, the refusals
// that leave the ladder as it was, inserting and deleting rungs, and the editor refusing every
// change while online.
#include "ladder/LadderCells.h"
#include "ladder/LadderEditor.h"

#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace z7 {
namespace {

// Fixture on EditorFixture<LadderEditor>, which supplies the project, editor, dialogs, lists and
// refresh members that the tests use without declaring them.
class LadderCellsTest : public test::EditorFixture<LadderEditor> {
protected:
    // Gives the copy and cut tests a coil rung with both delays and a stored status address, so
    // they can see what travels with the coil column and what is reset. It also gives a second
    // rung whose angle in column 1 lies outside some of the ranges used.
    void SetUp() override {
        // Rung 1: PUMP.In, down junction, closed contact, wires to the coil; rung 2: branch B.
        LadderRung& r0 = row(0);
        r0.kinds = {CellOpen, CellDown, CellClosed, CellHorizontal, CellHorizontal, CellHorizontal, CellHorizontal, CellCoil};
        r0.texts[0] = "PUMP.In";
        r0.texts[2] = "LEVEL.LL";
        r0.texts[7] = "RUN.Coil";
        r0.onDelay = "5";
        r0.offDelay = "DELAY.Off";
        r0.statusAddress = 0x40F010;
        LadderRung& r1 = row(1);
        r1.kinds[0] = CellOpen;
        r1.texts[0] = "B.In";
        r1.kinds[1] = CellAngle;
    }
    // Rows are indexed from 0, so row(0) is the rung shown as rung 1. The overload taking a
    // Project reads a paste target, so it can be compared with the fixture's source rungs.
    LadderRung& row(int r) { return project.ladderRows[static_cast<std::size_t>(r)]; }
    LadderRung& row(Project& p, int r) { return p.ladderRows[static_cast<std::size_t>(r)]; }
};

// Ranges are written {firstRow, lastRow, firstColumn, lastColumn}, and each case pastes into a
// fresh Project. Worked example: {0, 1, 0, 2} pasted at rung 5, column 3 keeps its 2 by 3 shape
// and lands on {5, 6, 3, 5}. {0, 1, 0, 7} spans whole rungs, so pasted at column 4 it still lands
// on columns 0 to 7.
TEST_F(LadderCellsTest, CopiedCellsPasteIntoAnotherProjectAsTheyWere) {
    struct Case {
        LadderRange copied;
        int row, column;       // where pasted
        LadderRange expected;  // where they land
    };
    const Case cases[] = {
        {{0, 1, 0, 2}, 5, 3, {5, 6, 3, 5}},    // a block lands at the cell
        {{0, 1, 0, 7}, 5, 4, {5, 6, 0, 7}},    // whole rungs start from column 1
        {{0, 0, 5, 7}, 3, 5, {3, 3, 5, 7}},    // the coil column with its delays
        {{1, 1, 1, 1}, 199, 6, {199, 199, 6, 6}},
    };
    for (const Case& c : cases) {
        const std::string text = editor.copyCells(c.copied);
        Project other;
        // A status address on the target rung shows whether the paste keeps it or clears it.
        other.ladderRows[static_cast<std::size_t>(c.row)].statusAddress = 0x40F100;
        std::string problem;
        // These project-level calls take the row before the column, while editor.paste takes the
        // column first.
        const auto block = parseLadderCells(text, problem);
        ASSERT_TRUE(block) << problem;
        ASSERT_TRUE(pasteLadderCells(other, *block, c.row, c.column, problem)) << problem;
        EXPECT_EQ(ladderPasteRange(*block, c.row, c.column), c.expected);
        // Source cell k of each copied rung must match target cell k, each counted from its own
        // range's first column.
        for (int r = 0; r < c.copied.rows(); ++r) {
            const LadderRung& from = row(c.copied.firstRow + r);
            const LadderRung& to = row(other, c.expected.firstRow + r);
            for (int k = 0; k < c.copied.columns(); ++k) {
                const auto f = static_cast<std::size_t>(c.copied.firstColumn + k);
                const auto t = static_cast<std::size_t>(c.expected.firstColumn + k);
                EXPECT_EQ(to.kinds[t], from.kinds[f]) << text;
                EXPECT_EQ(to.texts[t], from.texts[f]) << text;
            }
            // Delays travel only when the copied range ends on the coil column; otherwise the
            // target holds "0". Worked example for the status check below: in the first case r is
            // 0 and no coil is copied, so rung 5 keeps 0x40F100. In the third case the coil is
            // copied, so rung 3's address becomes 0.
            const bool coil = c.copied.lastColumn == LadderCoilColumn;
            EXPECT_EQ(to.onDelay, coil ? from.onDelay : "0");
            EXPECT_EQ(to.offDelay, coil ? from.offDelay : "0");
            // A pasted coil gets a status of its own at the next compile; other cells keep the rung's.
            EXPECT_EQ(to.statusAddress, coil || r > 0 ? 0u : 0x40F100u);
        }
        // The grid grows to cover the last pasted rung and never falls below MinLadderGridRows;
        // the last case ends on row 199, so the grid must reach 200 rows.
        EXPECT_EQ(other.ladderGridRows, std::max(MinLadderGridRows, c.expected.lastRow + 1));
        // Nothing outside the range was touched.
        Project blank;
        // Rows outside the landing range must still match a default Project, so a paste may not
        // shift or blank neighbouring rungs.
        for (int r = 0; r < MaxLadderRows; ++r) {
            if (r < c.expected.firstRow || r > c.expected.lastRow) {
                EXPECT_EQ(row(other, r).kinds, row(blank, r).kinds) << r;
            }
        }
    }
}

// Every case must be refused with exactly one error dialog, leaving the rungs and the save mark as
// they were. The hand-written texts cover a header that disagrees with the rungs below it and a
// kind number the parser does not accept.
TEST_F(LadderCellsTest, TextThatIsNotLadderCellsOrDoesNotFitChangesNothing) {
    // twoRungs is two whole rungs, so a paste at row 199 needs a row past the last. contactAndWire
    // is columns 2 to 3 of rung 1: at column 7 it runs off the rung, and at column 6 its wire
    // would fall in the coil column.
    const std::string twoRungs = editor.copyCells({0, 1, 0, 7});
    const std::string contactAndWire = editor.copyCells({0, 0, 2, 3});
    struct Case {
        std::string text;
        int row, column;
        const char* message;
    };
    const Case cases[] = {
        {"PUMP.In", 0, 0, "The clipboard holds no ladder cells."},
        {"", 0, 0, "The clipboard holds no ladder cells."},
        {"Z7 ladder cells|1|2|1|\n8|A|\n", 0, 0,
         "The ladder cells on the clipboard are damaged in rung 1: it does not hold 2 cells."},
        {"Z7 ladder cells|1|1|2|\n8|A|\n", 0, 0,
         "The ladder cells on the clipboard are damaged: their first line does not match the rungs below it."},
        {"Z7 ladder cells|3|7|1|\n8|A|\n", 0, 0,
         "The ladder cells on the clipboard are damaged: their first line does not match the rungs below it."},
        {"Z7 ladder cells|1|1|1|\n11|A|\n", 0, 0, "The ladder cells on the clipboard are damaged in rung 1: \"11\" is not a cell kind."},
        {twoRungs, 199, 0, "The cells do not fit: they would run past rung 200."},
        {contactAndWire, 4, 7, "The cells do not fit: they would run past the last column of the rung."},
        {contactAndWire, 4, 6, "Only a coil or a blank goes in the last column of a rung: the cells cannot be pasted there."},
        {editor.copyCells({0, 0, 7, 7}), 4, 6, "A coil goes only in the last column of a rung: the cells cannot be pasted there."},
    };
    // With the grid at its largest, rows 199 and 4 lie inside the grid, so each refusal comes from
    // the text or the fit alone.
    project.ladderGridRows = MaxLadderRows;
    // One snapshot serves every case, so a refused paste that wrote part of its block would differ
    // from it.
    const auto before = project.ladderRows;
    for (const Case& c : cases) {
        // Both are reset for each case, so that each case's dialog and save mark are its own.
        dialogs.shown.clear();
        project.needToSave = false;
        EXPECT_FALSE(editor.paste(c.column, c.row, c.text)) << c.text;
        EXPECT_EQ(dialogs.shown, std::vector<std::string> {std::string("error: ") + c.message}) << c.text;
        EXPECT_EQ(project.ladderRows, before) << c.text;
        EXPECT_FALSE(project.needToSave) << c.text;
    }
    // Line ends of another system are read as well.
    std::string crlf;
    // Each "\n" becomes "\r\n". Pasting rungs 1 and 2 at row 4 puts B.In on row 5.
    for (char ch : editor.copyCells({0, 1, 0, 7})) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    ASSERT_TRUE(editor.paste(0, 4, crlf));
    EXPECT_EQ(row(5).texts[0], "B.In");
}

// The range {0, 1, 2, 7} covers columns 2 to 7 of rows 0 and 1, and the cleared cells read
// CellNeverSet, not CellBlank. Removing the coil resets both delays to "0", zeroes the status
// address and drops the coil's name from the Status list.
TEST_F(LadderCellsTest, CutClearsTheCellsTheCoilsDelaysAndItsName) {
    const auto listed = [&](const std::string& name) {
        const auto& status = lists.namesOf(DatabaseKind::Status);
        return std::find(status.begin(), status.end(), name) != status.end();
    };
    // The Status list is filled from the project first, so the coil's later absence comes from the
    // cut and not from an empty list.
    refresh.rebuild(project);
    ASSERT_TRUE(listed("RUN.Coil"));
    const std::string copied = editor.copyCells({0, 1, 2, 7});
    const auto text = editor.cutCells({0, 1, 2, 7});
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, copied);
    EXPECT_EQ(row(0).kinds[1], CellDown);
    EXPECT_EQ(row(0).texts[0], "PUMP.In");
    for (int c = 2; c < 8; ++c) EXPECT_EQ(row(0).kinds[static_cast<std::size_t>(c)], CellNeverSet);
    EXPECT_EQ(row(0).texts[7], "");
    EXPECT_EQ(row(0).onDelay, "0");
    EXPECT_EQ(row(0).offDelay, "0");
    EXPECT_EQ(row(0).statusAddress, 0u);
    EXPECT_EQ(row(1).kinds[1], CellAngle);  // column 1 was outside the range
    EXPECT_TRUE(project.needToSave);
    EXPECT_FALSE(listed("RUN.Coil"));

    // Pasting the cut text back at column 2 of row 0 restores the coil, its off delay and its
    // listed name.
    ASSERT_TRUE(editor.paste(2, 0, *text));
    EXPECT_EQ(row(0).texts[7], "RUN.Coil");
    EXPECT_EQ(row(0).offDelay, "DELAY.Off");
    EXPECT_TRUE(listed("RUN.Coil"));
}

// Rows 2 to 9 are labelled, and row 150 lies past the 10-row grid. Inserting two rungs at row 1
// moves every row below it, including row 150 to 152, and grows the grid to 12. The deletion then
// pulls the rest up and empties rows 9 to 11, while the grid stays at 12.
TEST_F(LadderCellsTest, InsertingAndDeletingRungsKeepsEveryUsedRung) {
    for (int r = 2; r < 10; ++r) row(r).texts[0] = "R" + std::to_string(r);
    row(150).texts[0] = "Below the grid";
    ASSERT_TRUE(insertLadderRungs(project, 1, 2));
    EXPECT_EQ(project.ladderGridRows, 12);
    EXPECT_EQ(row(0).texts[7], "RUN.Coil");
    EXPECT_EQ(row(1), LadderRung {});
    EXPECT_EQ(row(2), LadderRung {});
    EXPECT_EQ(row(3).texts[0], "B.In");
    EXPECT_EQ(row(11).texts[0], "R9");
    EXPECT_EQ(row(152).texts[0], "Below the grid");

    deleteLadderRungs(project, 1, 3);  // the two inserted and B.In
    EXPECT_EQ(project.ladderGridRows, 12);
    EXPECT_EQ(row(1).texts[0], "R2");
    EXPECT_EQ(row(8).texts[0], "R9");
    for (int r = 9; r < 12; ++r) EXPECT_EQ(row(r), LadderRung {}) << r;
    deleteLadderRungs(project, 10, 5);  // past the grid: only to its end
    EXPECT_EQ(row(8).texts[0], "R9");

    // On a full grid, two inserted rungs would push row 198 past the last row, so the insert is
    // refused and nothing moves. One inserted rung moves it to row 199.
    project.ladderGridRows = MaxLadderRows;
    row(198).texts[0] = "Next to last";
    EXPECT_FALSE(insertLadderRungs(project, 0, 2));
    EXPECT_EQ(row(198).texts[0], "Next to last");
    EXPECT_EQ(row(0).texts[7], "RUN.Coil");
    EXPECT_TRUE(insertLadderRungs(project, 0, 1));
    EXPECT_EQ(row(199).texts[0], "Next to last");
}

TEST_F(LadderCellsTest, OnlineTheEditorRefusesEveryChange) {
    // The callback reads this flag through a reference on each command, so setting it false later
    // lifts the refusal without reassigning the callback.
    bool online = true;
    editor.online = [&] { return online; };
    const auto before = project.ladderRows;
    const std::string text = editor.copyCells({0, 0, 0, 7});
    editor.setCurrentKind(CellBlank);
    editor.clickCell(0, 0);
    editor.dropName(2, 0, "OTHER.In");
    EXPECT_FALSE(editor.deleteCells({0, 0, 0, 0}));
    EXPECT_FALSE(editor.cutCells({0, 0, 0, 0}));
    EXPECT_FALSE(editor.paste(0, 3, text));
    EXPECT_FALSE(editor.insertRungs(0, 1));
    EXPECT_FALSE(editor.deleteRungs(0, 1));
    EXPECT_EQ(project.ladderRows, before);
    EXPECT_FALSE(project.needToSave);
    EXPECT_EQ(dialogs.shown.size(), 5u);  // the commands say why; clicks and drops just do nothing
    EXPECT_EQ(dialogs.shown.back(), "error: The ladder cannot be changed while online: stop the watch to edit it.");

    // Once offline, the same delete succeeds and leaves the cell CellNeverSet.
    online = false;
    EXPECT_TRUE(editor.deleteCells({0, 0, 0, 0}));
    EXPECT_EQ(row(0).kinds[0], CellNeverSet);
}

}  // namespace
}  // namespace z7
