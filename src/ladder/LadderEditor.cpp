/*
 * Turns clicks, drops and menu commands on the ladder tab into changes to the project's rung
 * table, keeping the kind being placed, the current rung and the coil panel as editor state.
 * Clicking a coil into the coil column opens the panel on that rung and sets the current rung,
 * which closeCoilPanel, insertRow and deleteRow later use. Editing commands refuse while online,
 * call the LadderCells functions, then rebuild the lists and mark the project changed.
 */
#include "ladder/LadderEditor.h"

#include "app/ProjectCommands.h"
#include "app/Text.h"

#include <algorithm>

namespace z7 {

LadderEditor::LadderEditor(Project& project, Dialogs& dialogs, const ListsRefresh& lists)
    : project_(project), dialogs_(dialogs), lists_(lists) {}

// Any open coil panel is hidden without its texts being written back to the rung.
void LadderEditor::enterTab() {
    currentKind_ = CellCoil;
    coil_.visible = false;
}

// A row must lie both inside the grid and inside the table.
bool LadderEditor::validCell(int column, int row) const {
    return column >= 0 && column < LadderRung::Columns && row >= 0 && row < project_.ladderGridRows &&
           row < MaxLadderRows;
}

bool LadderEditor::refusedOnline() const {
    if (!readOnly()) return false;
    dialogs_.error("The ladder cannot be changed while online: stop the watch to edit it.");
    return true;
}

void LadderEditor::changed() {
    lists_.rebuild(project_);
    project_.markChanged();
}

void LadderEditor::clickCell(int column, int row) {
    if (!validCell(column, row) || readOnly()) return;
    currentRow_ = row;
    // Example: with 20 grid rows, a click on row 18 or 19 grows the grid to 22; growth by clicking
    // stops at 199 rows and never shrinks a larger grid.
    if (row >= project_.ladderGridRows - 2)
        project_.ladderGridRows = std::max(project_.ladderGridRows,
                                           std::min(project_.ladderGridRows + 2, LadderMaxGridRowsByClick));
    LadderRung& rung = project_.ladderRows[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    const bool coilColumn = column == LadderCoilColumn;
    // A blank goes anywhere, a coil only into the coil column and any other kind only outside it;
    // otherwise the cell keeps its kind.
    if (currentKind_ == CellBlank || (currentKind_ != CellCoil && !coilColumn) ||
        (currentKind_ == CellCoil && coilColumn))
        rung.kinds[c] = currentKind_;
    if (currentKind_ == CellBlank) rung.texts[c].clear();
    if (currentKind_ == CellCoil && coilColumn) {
        coil_.visible = true;
        coil_.tag = rung.texts[c];
        coil_.onDelay = rung.onDelay;
        coil_.offDelay = rung.offDelay;
    }
    project_.markChanged();
}

void LadderEditor::dropName(int column, int row, const std::string& name) {
    // The coil column's tag is set only through the coil panel.
    if (!validCell(column, row) || column == LadderCoilColumn || readOnly()) return;
    project_.ladderRows[static_cast<std::size_t>(row)].texts[static_cast<std::size_t>(column)] = name;
    project_.markChanged();
}

LadderEditor::CellInfo LadderEditor::hover(int column, int row) const {
    CellInfo info;
    if (!validCell(column, row)) return info;
    const LadderRung& rung = project_.ladderRows[static_cast<std::size_t>(row)];
    info.rungNumber = std::to_string(row + 1);
    info.cellName = rung.texts[static_cast<std::size_t>(column)];
    // Delays are shown only for the coil cell, since they belong to the whole rung.
    if (column == LadderCoilColumn) {
        info.onDelay = rung.onDelay;
        info.offDelay = rung.offDelay;
    }
    return info;
}

// The delay lands in the panel and reaches the rung only when closeCoilPanel runs.
void LadderEditor::dropOnDelay(const std::string& name) {
    coil_.onDelay = name;
    project_.markChanged();
}

void LadderEditor::dropOffDelay(const std::string& name) {
    coil_.offDelay = name;
    project_.markChanged();
}

bool LadderEditor::closeCoilPanel() {
    if (refusedOnline()) return false;
    // The rung is stored as one "|" line: a "|" in any of these texts would split it.
    if (!acceptStorableText(coil_.tag, "The coil tag", dialogs_) ||
        !acceptStorableText(coil_.onDelay, "The ON delay", dialogs_) ||
        !acceptStorableText(coil_.offDelay, "The OFF delay", dialogs_))
        return false;
    std::string tag = coil_.tag;
    // An empty tag stays empty so that the compile reports the missing tag.
    if (!tag.empty() && !containsChar(tag, '.')) tag += ".Coil";
    LadderRung& rung = project_.ladderRows[static_cast<std::size_t>(currentRow_)];
    const LadderRung before = rung;
    rung.texts[LadderCoilColumn] = tag;
    rung.onDelay = cut(coil_.onDelay, MaxDelayLength);
    rung.offDelay = cut(coil_.offDelay, MaxDelayLength);
    // A closed panel always clears the status address, so the rung gets a status word again at the
    // next compile.
    rung.statusAddress = 0;
    coil_.visible = false;
    lists_.rebuild(project_);
    // The project may have been saved while the panel was open: a tag typed after that must not
    // be lost without a question at exit.
    if (rung != before) project_.markChanged();
    return true;
}

bool LadderEditor::insertRow() { return insertRungs(currentRow_, 1); }

void LadderEditor::deleteRow() { deleteRungs(currentRow_, 1); }

bool LadderEditor::insertRungs(int row, int count) {
    if (refusedOnline() || row < 0 || count < 1) return false;
    if (!insertLadderRungs(project_, row, count)) {
        dialogs_.error("Cannot insert a row...all " + std::to_string(MaxLadderRows) + " ladder rows are in use");
        return false;
    }
    changed();
    return true;
}

bool LadderEditor::deleteRungs(int row, int count) {
    // A row outside the grid is refused here, while deleteLadderRungs cuts the count to the rows
    // left.
    if (refusedOnline() || row < 0 || row >= std::min(project_.ladderGridRows, MaxLadderRows) || count < 1) return false;
    deleteLadderRungs(project_, row, count);
    changed();
    return true;
}

bool LadderEditor::deleteCells(const LadderRange& range) {
    if (!range.valid() || refusedOnline()) return false;
    clearLadderCells(project_, range);
    changed();
    return true;
}

std::string LadderEditor::copyCells(const LadderRange& range) const { return ladderCellsText(project_, range); }

std::optional<std::string> LadderEditor::cutCells(const LadderRange& range) {
    if (!range.valid() || refusedOnline()) return std::nullopt;
    std::string text = copyCells(range);
    clearLadderCells(project_, range);
    changed();
    return text;
}

// Returns the range the block landed on so the caller can select it; on any parse or fit problem
// the reason is shown and nothing changes.
std::optional<LadderRange> LadderEditor::paste(int column, int row, const std::string& text) {
    if (!validCell(column, row) || refusedOnline()) return std::nullopt;
    std::string problem;
    const std::optional<LadderBlock> block = parseLadderCells(text, problem);
    if (!block || !pasteLadderCells(project_, *block, row, column, problem)) {
        dialogs_.error(problem);
        return std::nullopt;
    }
    changed();
    return ladderPasteRange(*block, row, column);
}

// The coil panel is reset along with the rest of the state, so no texts from the old ladder carry
// over into the new one.
void LadderEditor::newLadder() {
    project_.resetLadder();
    currentRow_ = 0;
    coil_ = CoilPanel {};
}

}  // namespace z7
