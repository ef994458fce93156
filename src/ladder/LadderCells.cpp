/*
 * Works on rectangles of ladder cells in the project's rung table: clearing them, writing them as
 * "|"-separated clipboard text, parsing that text back into a LadderBlock, and pasting a block
 * elsewhere. It also inserts and deletes whole rungs. A block keeps each cell at its source column
 * index, so ladderPasteRange and pasteLadderCells translate from block.firstColumn to the target
 * column. The coil column, the last of the rung, carries per-rung data (delays and status
 * address), and each rectangle operation that reaches it handles that data along with the cells.
 */
#include "ladder/LadderCells.h"

#include "app/Text.h"
#include "ladder/LadderCell.h"

#include <algorithm>

namespace z7 {

namespace {

constexpr const char* CellsHeader = "Z7 ladder cells";
constexpr int Columns = LadderRung::Columns;

std::size_t at(int n) { return static_cast<std::size_t>(n); }

// The pieces of one "|" line that ends in "|"; nothing when the last "|" is missing.
std::optional<std::vector<std::string>> fieldsOf(std::string line) {
    // Clipboard text may arrive with CRLF line ends; the '\r' is dropped before the closing '|' is
    // checked.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.back() != '|') return std::nullopt;
    std::vector<std::string> fields = splitFields(line);
    // The piece after the closing '|' is not a field.
    fields.pop_back();
    return fields;
}

// Accepts only whole numbers in [low, high]; on failure value is left untouched.
bool readCount(const std::string& text, int low, int high, int& value) {
    std::int32_t n = 0;
    if (!parseInt(text, n) || n < low || n > high) return false;
    value = n;
    return true;
}

}  // namespace

bool LadderRange::valid() const {
    return firstRow >= 0 && firstRow <= lastRow && lastRow < MaxLadderRows && firstColumn >= 0 &&
           firstColumn <= lastColumn && lastColumn < Columns;
}

// Example: corners (5, 7) and (2, 3) give rows 2 to 5 and columns 3 to 7.
LadderRange ladderRangeOf(int row1, int column1, int row2, int column2) {
    return {std::min(row1, row2), std::max(row1, row2), std::min(column1, column2), std::max(column1, column2)};
}

void clearLadderCells(Project& project, const LadderRange& range) {
    if (!range.valid()) return;
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        LadderRung& rung = project.ladderRows[at(r)];
        // Only a range reaching the coil column resets the rung's delays and status address, taken
        // from a default rung so they match a new one.
        if (range.lastColumn == LadderCoilColumn) {
            const LadderRung empty;
            rung.onDelay = empty.onDelay;
            rung.offDelay = empty.offDelay;
            rung.statusAddress = 0;
        }
        for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
            rung.kinds[at(c)] = CellNeverSet;
            rung.texts[at(c)].clear();
        }
    }
}

// Example: rows 4 to 5 with columns 6 to 7 give the header fields 7, 2 and 2, then two lines of
// six fields each: two kind-and-text pairs and the two delays. An invalid range yields empty text.
std::string ladderCellsText(const Project& project, const LadderRange& range) {
    if (!range.valid()) return {};
    std::string text;
    appendFields(text, {CellsHeader, std::to_string(range.firstColumn + 1), std::to_string(range.columns()),
                        std::to_string(range.rows())});
    text += '\n';
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        const LadderRung& rung = project.ladderRows[at(r)];
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            appendFields(text, {std::to_string(rung.kinds[at(c)]), rung.texts[at(c)]});
        if (range.lastColumn == LadderCoilColumn) appendFields(text, {rung.onDelay, rung.offDelay});
        text += '\n';
    }
    return text;
}

std::optional<LadderBlock> parseLadderCells(const std::string& text, std::string& problem) {
    std::vector<std::string> lines = splitFields(text, '\n');
    // A final newline leaves an empty last piece, which is not a rung.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    const auto header = lines.empty() ? std::nullopt : fieldsOf(lines.front());
    LadderBlock block;
    int first = 0;
    int rungs = 0;
    if (!header || header->size() != 4 || (*header)[0] != CellsHeader) {
        problem = "The clipboard holds no ladder cells.";
        return std::nullopt;
    }
    // The column count is bounded by the columns left from the first one: a first column of 7
    // allows at most 2. The line count must be exactly the rung count plus the header.
    if (!readCount((*header)[1], 1, Columns, first) || !readCount((*header)[2], 1, Columns - first + 1, block.columns) ||
        !readCount((*header)[3], 1, MaxLadderRows, rungs) || lines.size() != static_cast<std::size_t>(rungs) + 1) {
        problem = "The ladder cells on the clipboard are damaged: their first line does not match the rungs below it.";
        return std::nullopt;
    }
    block.firstColumn = first - 1;
    // Example: two columns ending in the coil column need 2*2+2 = 6 fields per line.
    const std::size_t fieldsPerRung = at(block.columns) * 2 + (block.withCoilColumn() ? 2 : 0);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string where = "The ladder cells on the clipboard are damaged in rung " + std::to_string(n) + ": ";
        const auto fields = fieldsOf(lines[n]);
        if (!fields || fields->size() != fieldsPerRung) {
            problem = where + "it does not hold " + std::to_string(block.columns) + " cells.";
            return std::nullopt;
        }
        LadderRung rung;
        for (int c = 0; c < block.columns; ++c) {
            int kind = 0;
            // Kind 0 (never set) is accepted as well as 1 to 10; texts are taken as they stand,
            // while delays are cut to MaxDelayLength.
            if (!readCount((*fields)[at(c) * 2], CellNeverSet, LadderLastKind, kind)) {
                problem = where + "\"" + cut((*fields)[at(c) * 2], 20) + "\" is not a cell kind.";
                return std::nullopt;
            }
            // Cells keep their source column inside the rung; the other columns stay default.
            rung.kinds[at(block.firstColumn + c)] = kind;
            rung.texts[at(block.firstColumn + c)] = (*fields)[at(c) * 2 + 1];
        }
        if (block.withCoilColumn()) {
            rung.onDelay = cut((*fields)[fieldsPerRung - 2], MaxDelayLength);
            rung.offDelay = cut((*fields)[fieldsPerRung - 1], MaxDelayLength);
        }
        block.rungs.push_back(std::move(rung));
    }
    return block;
}

LadderRange ladderPasteRange(const LadderBlock& block, int row, int column) {
    // Example: a two-rung, three-column block pasted at row 5, column 2 covers rows 5 to 6 and
    // columns 2 to 4; a whole-rung block starts at column 0 whatever column was clicked.
    const int first = block.wholeRungs() ? 0 : column;
    return {row, row + static_cast<int>(block.rungs.size()) - 1, first, first + block.columns - 1};
}

bool pasteLadderCells(Project& project, const LadderBlock& block, int row, int column, std::string& problem) {
    const LadderRange target = ladderPasteRange(block, row, column);
    if (target.lastRow >= MaxLadderRows) {
        problem = "The cells do not fit: they would run past rung " + std::to_string(MaxLadderRows) + ".";
        return false;
    }
    if (target.lastColumn >= Columns) {
        problem = "The cells do not fit: they would run past the last column of the rung.";
        return false;
    }
    // Every cell is checked before anything is written, so a refused paste leaves the project as
    // it was. The coil test uses the target column, not the source one.
    for (std::size_t n = 0; n < block.rungs.size(); ++n)
        for (int c = 0; c < block.columns; ++c) {
            const int kind = block.rungs[n].kinds[at(block.firstColumn + c)];
            const bool coilColumn = target.firstColumn + c == LadderCoilColumn;
            if (kind == CellCoil && !coilColumn) {
                problem = "A coil goes only in the last column of a rung: the cells cannot be pasted there.";
                return false;
            }
            if (coilColumn && kind != CellCoil && kind != CellBlank && kind != CellNeverSet) {
                problem = "Only a coil or a blank goes in the last column of a rung: the cells cannot be pasted there.";
                return false;
            }
        }
    for (std::size_t n = 0; n < block.rungs.size(); ++n) {
        const LadderRung& from = block.rungs[n];
        LadderRung& to = project.ladderRows[at(target.firstRow) + n];
        for (int c = 0; c < block.columns; ++c) {
            to.kinds[at(target.firstColumn + c)] = from.kinds[at(block.firstColumn + c)];
            to.texts[at(target.firstColumn + c)] = from.texts[at(block.firstColumn + c)];
        }
        // A target ending in the coil column gets status address 0 even when the block brought no
        // delays, as when columns 5 to 6 land on 6 to 7; the target rung then keeps its own
        // delays.
        if (target.lastColumn == LadderCoilColumn) {
            if (block.withCoilColumn()) {
                to.onDelay = from.onDelay;
                to.offDelay = from.offDelay;
            }
            to.statusAddress = 0;
        }
    }
    // The grid only grows, capped at the table size.
    project.ladderGridRows = std::max(project.ladderGridRows, std::min(target.lastRow + 1, MaxLadderRows));
    return true;
}

bool insertLadderRungs(Project& project, int row, int count) {
    const int rows = std::min(project.ladderGridRows, MaxLadderRows);
    // Inserting at a row past the grid is allowed; the grid then grows to cover the new rungs.
    if (row < 0 || count < 1 || row + count > MaxLadderRows) return false;
    auto& table = project.ladderRows;
    // The rows that would be pushed out of the table must be empty.
    for (int r = std::max(row, MaxLadderRows - count); r < MaxLadderRows; ++r)
        if (table[at(r)] != LadderRung {}) return false;
    // The whole rest of the table moves, so a rung kept below the grid is not overwritten.
    std::move_backward(table.begin() + row, table.end() - count, table.end());
    std::fill(table.begin() + row, table.begin() + row + count, LadderRung {});
    // Example: with a grid of 10, two rungs inserted at row 4 give 12; two rungs at row 15 give
    // 17.
    project.ladderGridRows = std::min(std::max(rows, row) + count, MaxLadderRows);
    return true;
}

void deleteLadderRungs(Project& project, int row, int count) {
    const int rows = std::min(project.ladderGridRows, MaxLadderRows);
    if (row < 0 || row >= rows || count < 1) return;
    // Example: with a grid of 10, deleting 3 at row 8 deletes only rows 8 and 9. Rows below the
    // grid are neither moved nor cleared, and ladderGridRows stays as it was.
    count = std::min(count, rows - row);
    auto& table = project.ladderRows;
    // The status addresses move with their rungs and the vacated rows are emptied: leaving either
    // behind would give two rungs the same coil or one coil another rung's status.
    std::move(table.begin() + row + count, table.begin() + rows, table.begin() + row);
    std::fill(table.begin() + rows - count, table.begin() + rows, LadderRung {});
}

}  // namespace z7
