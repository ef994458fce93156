#pragma once
// A rectangle of ladder cells and what can be done with it as a whole: clear it, write it as
// text for the clipboard, and read such text back into the ladder at another place (of this
// project or of another window's).
#include "app/Project.h"

#include <optional>
#include <string>
#include <vector>

namespace z7 {

// Rows and columns 0-based, both ends included.
struct LadderRange {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;

    int rows() const { return lastRow - firstRow + 1; }
    int columns() const { return lastColumn - firstColumn + 1; }
    int cells() const { return rows() * columns(); }
    bool wholeRungs() const { return firstColumn == 0 && lastColumn == LadderRung::Columns - 1; }
    // Inside the 200 rows and the 8 columns, first before last.
    bool valid() const;
    bool operator==(const LadderRange&) const = default;
};

// The range spanned by two corner cells in any order.
LadderRange ladderRangeOf(int row1, int column1, int row2, int column2);

// The cells back to never set with no text; where the coil column is cleared the rung's delays
// go back to "0" and its status address to 0, as in a new rung.
void clearLadderCells(Project& project, const LadderRange& range);

// The text of the clipboard: a first line "Z7 ladder cells|first column|columns|rungs|" (the
// column counted from 1), then one line per rung with the kind and text of each cell, and the
// ON and OFF delays when the range holds the coil column: "8|PUMP.In|2||9|PUMP.Coil|5|0|".
std::string ladderCellsText(const Project& project, const LadderRange& range);

// Cells read back from that text.
struct LadderBlock {
    int firstColumn = 0;  // where they were copied from, 0-based
    int columns = 0;
    bool wholeRungs() const { return firstColumn == 0 && columns == LadderRung::Columns; }
    bool withCoilColumn() const { return firstColumn + columns == LadderRung::Columns; }
    // Of each rung only the copied columns and, with the coil column, the delays are meant.
    std::vector<LadderRung> rungs;
};

// Nothing when the text is not ladder cells; problem then says why.
std::optional<LadderBlock> parseLadderCells(const std::string& text, std::string& problem);

// Where a block lands when pasted at (row, column): whole rungs always from column 1.
LadderRange ladderPasteRange(const LadderBlock& block, int row, int column);

// Writes the block with its top left cell at (row, column) and grows the grid to show it; the
// coil column's delays come along and its status address becomes 0 (a new one at the next
// compile). False with the reason, and nothing changed, when it would run past rung 200 or the
// last column, or put a coil outside the coil column or anything else but a blank into it.
bool pasteLadderCells(Project& project, const LadderBlock& block, int row, int column, std::string& problem);

// Inserts count empty rungs at row, moving the rows below down; false (nothing changed) when a
// used rung would be pushed past rung 200.
bool insertLadderRungs(Project& project, int row, int count);
// Deletes count rungs from row, moving the rows below up; the vacated rows at the end of the grid
// become empty.
void deleteLadderRungs(Project& project, int row, int count);

}  // namespace z7
