/*
 * Holds one table of the project in a grid of strings and moves it between that grid and the
 * project's table lines. Grid row 0 holds the headings and column 0 the row numbers. Columns 1 to
 * 3 are TYPE, ROW NAME and WT INPUT, then one column per data column, and OUTPUT comes last. The
 * grid is always rebuilt from header_, so header_.rows and header_.columns must be set before
 * rebuildGrid runs. editTable parses a stored table into the grid and saveToProject writes it back
 * as one header line followed by one line per row.
 */
#include "compiler/TableEditor.h"

#include "app/Messages.h"
#include "app/NameUsers.h"
#include "app/ProjectCommands.h"
#include "app/Text.h"

#include <algorithm>

namespace z7 {

namespace {
// Upper limit of header_.rows, used by the size rules, by editTable's clamping and by setRows.
constexpr int MaxTableRows = 1000;
constexpr int MinChars = 4;
constexpr int MaxChars = 254;

// Any choice outside 0 to 3 is clamped to the nearest end before it is used as an index.
const char* rowTypeText(int choice) { return TableRowTypes[std::clamp(choice, 0, 3)]; }

struct SizeRule {
    int low;
    int high;
    const char* what;
};

// Bounds and caption that typeSize checks a typed size against; Chars is also the fallback for any
// other value.
SizeRule sizeRule(TableSize size) {
    switch (size) {
    case TableSize::Rows: return {1, MaxTableRows, "The number of rows"};
    case TableSize::Columns: return {1, MaxTableColumns, "The number of columns"};
    case TableSize::Chars: break;
    }
    return {MinChars, MaxChars, "The number of characters per string"};
}
}  // namespace

TableEditor::TableEditor(Project& project, Dialogs& dialogs, const ListsRefresh& lists)
    : project_(project), dialogs_(dialogs), lists_(lists) {
    // Builds the grid from a default-constructed header, so cell() and gridRows() work before any
    // table is loaded.
    rebuildGrid();
}

// Sizes the grid to header_.rows + 1 rows and header_.columns + 5 columns; with 3 data columns,
// for example, columns 4 to 6 hold data and column 7 is OUTPUT. resize keeps the cells that still
// fit, so callers that want an empty grid clear it first.
void TableEditor::rebuildGrid() {
    const std::size_t columns = static_cast<std::size_t>(header_.columns) + 5;
    grid_.resize(static_cast<std::size_t>(header_.rows) + 1);
    for (std::size_t r = 0; r < grid_.size(); ++r) {
        grid_[r].resize(columns);
        if (r > 0) grid_[r][TgNumber] = std::to_string(r);
    }
    std::vector<std::string>& head = grid_[0];
    head[TgNumber].clear();
    head[TgType] = "TYPE";
    head[TgRowName] = "ROW NAME";
    head[TgWriteInput] = "WT INPUT";
    // Data headings are numbered from 1, so data column c is shown as "c" at grid index
    // TgFirstData + c - 1.
    for (int c = 1; c <= header_.columns; ++c) head[static_cast<std::size_t>(TgFirstData + c - 1)] = std::to_string(c);
    head[columns - 1] = "OUTPUT";
}

void TableEditor::recomputeOutputs() {
    // OUTPUT is always derived from the row name, e.g. row name "TEMP" gives "TEMP.TBL".
    for (int r = 1; r < gridRows(); ++r) at(outputColumn(), r) = at(TgRowName, r) + ".TBL";
}

void TableEditor::newTable() {
    // The compile and save flags are put back afterwards, so opening an empty table leaves them as
    // they were.
    const bool compile = project_.needToCompile;
    const bool save = project_.needToSave;
    grid_.clear();
    header_ = TableHeader {};
    rebuildGrid();
    // Each new row starts with type "Integer".
    for (int r = 1; r < gridRows(); ++r) at(TgType, r) = "Integer";
    project_.entriesChanged = false;
    project_.needToCompile = compile;
    project_.needToSave = save;
    project_.showMarks();
    visible_ = true;
}

// The first header line whose parsed name equals selected is loaded; when none matches, the editor
// stays as it was without any message.
void TableEditor::editTable(const std::string& selected) {
    if (selected.empty()) {
        dialogs_.error(SelectEntryFirstMessage);
        return;
    }
    const std::vector<std::string>& lines = project_.tables;
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return isTableHeader(l) && parseTableHeader(l).name == selected; });
    if (header == lines.end()) return;
    const bool compile = project_.needToCompile;
    const bool save = project_.needToSave;
    header_ = parseTableHeader(*header);
    // Stored sizes are clamped into the ranges typeSize allows before the grid is built from them.
    header_.rows = std::clamp(header_.rows, 1, MaxTableRows);
    header_.columns = std::clamp(header_.columns, 1, MaxTableColumns);
    header_.chars = std::clamp(header_.chars, MinChars, MaxChars);
    grid_.clear();
    rebuildGrid();
    int r = 1;
    // Reading stops at the next header line, at the end of the list, or once every grid row is
    // filled; lines of one character or less are skipped without using a row.
    for (auto it = header + 1; it != lines.end() && !isTableHeader(*it) && r < gridRows(); ++it) {
        if (it->size() <= 1) continue;
        const TableRow row = parseTableRow(*it, header_.columns);
        at(TgType, r) = row.type;
        at(TgRowName, r) = row.name;
        at(TgWriteInput, r) = row.writeInput;
        for (int c = 0; c < header_.columns; ++c) at(TgFirstData + c, r) = row.cells[static_cast<std::size_t>(c)];
        ++r;
    }
    // OUTPUT comes from the row names rather than from the stored lines.
    recomputeOutputs();
    project_.entriesChanged = false;
    project_.needToCompile = compile;
    project_.needToSave = save;
    project_.showMarks();
    visible_ = true;
}

void TableEditor::deleteTable(const std::string& selected) {
    // Others read a table through its rows: "ROW.TBL", and "ROW" where a module record is named.
    std::vector<std::string> rows;
    // Only the first block whose header names the table is read; rows with an empty name are not
    // collected.
    for (const TableBlock& block : tableBlocksOf(project_.tables)) {
        const TableHeader header = parseTableHeader(project_.tables[block.header]);
        if (header.name != selected) continue;
        for (const std::size_t r : block.rows) {
            const TableRow row = parseTableRow(project_.tables[r], header.columns);
            if (!row.name.empty()) rows.push_back(row.name);
        }
        break;
    }
    UsersQuery query;
    query.names = [&](std::string_view text) {
        return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return namesObject(text, row); });
    };
    query.table = selected;
    // With no named rows the plain confirmation is shown; otherwise the question lists what
    // usersOf finds naming any of the rows or the table itself.
    if (!dialogs_.confirm(rows.empty() ? std::string(ConfirmDeleteMessage) : deleteQuestion(selected, usersOf(project_, query)))) return;
    if (selected.empty()) {
        dialogs_.error(SelectEntryFirstMessage);
        return;
    }
    // After removal the project is marked changed and the lists are rebuilt so the deleted table
    // disappears from them.
    removeTable(project_.tables, selected);
    project_.markChanged();
    lists_.rebuild(project_);
}

bool TableEditor::saveToProject() {
    // A name of one character or less counts as no name.
    if (header_.name.size() <= 1) {
        dialogs_.error("You must name the table before saving");
        return false;
    }
    // Every text goes into a "|" line of the project.
    if (!acceptStorableText(header_.name, "The table name", dialogs_) ||
        !acceptStorableText(header_.readSelector, "The column read selector", dialogs_) ||
        !acceptStorableText(header_.writeSelector, "The column write selector", dialogs_) ||
        !acceptStorableText(header_.writeTrigger, "The column write trigger", dialogs_))
        return false;
    // Every cell except the row numbers is checked, so a single refused cell stops the save before
    // anything is written.
    for (int r = 1; r < gridRows(); ++r)
        for (int c = TgType; c < gridColumns(); ++c)
            if (!acceptStorableText(at(c, r), "A table cell", dialogs_)) return false;

    // The table is removed by its current name and then appended at the end of the list, so saving
    // replaces a table of the same name.
    removeTable(project_.tables, header_.name);
    TableHeader stored = header_;
    // When entries changed, the stored RAM range is zeroed, and the editor's header takes the same
    // values afterwards.
    if (project_.entriesChanged) stored.ramStart = stored.ramEnd = 0;
    project_.tables.push_back(tableHeaderLine(stored));
    // Every grid row is written, including rows left empty.
    for (int r = 1; r < gridRows(); ++r) {
        TableRow row {at(TgType, r), at(TgRowName, r), at(TgWriteInput, r), {}, at(outputColumn(), r)};
        for (int c = 0; c < header_.columns; ++c) row.cells.push_back(at(TgFirstData + c, r));
        project_.tables.push_back(tableRowLine(row));
    }
    header_.ramStart = stored.ramStart;
    header_.ramEnd = stored.ramEnd;
    project_.entriesChanged = false;
    lists_.rebuild(project_);
    return true;
}

bool TableEditor::close() {
    // Asks only when entries changed; a refusal keeps the editor open and returns false.
    if (project_.entriesChanged && !dialogs_.confirm("One or more entries has changed, OK to abandon?")) return false;
    visible_ = false;
    return true;
}

bool TableEditor::setName(const std::string& name) {
    if (!acceptStorableText(name, "The table name", dialogs_)) return false;
    header_.name = name;
    return true;
}

bool TableEditor::typeSize(TableSize size, const std::string& text) {
    const SizeRule rule = sizeRule(size);
    std::int32_t value = 0;
    // A rejected value gives, for example, "The number of rows must be a whole number from 1 to
    // 1000.".
    if (!parseInt(text, value) || value < rule.low || value > rule.high) {
        dialogs_.error(std::string(rule.what) + " must be a whole number from " + std::to_string(rule.low) + " to " +
                       std::to_string(rule.high) + ".");
        return false;
    }
    // Only a change of value counts as a change of the spin edit.
    switch (size) {
    case TableSize::Rows:
        if (value != header_.rows) setRows(value);
        break;
    case TableSize::Columns:
        if (value != header_.columns) setColumns(value);
        break;
    case TableSize::Chars:
        if (value != header_.chars) setChars(value);
        break;
    }
    return true;
}

// Only the last grid row has its type set to "Integer", and that happens whether rows were added
// or removed; the cells between ROW NAME and OUTPUT are cleared only when rows were added.
void TableEditor::setRows(int rows) {
    const int before = header_.rows;
    header_.rows = std::clamp(rows, 1, MaxTableRows);
    rebuildGrid();
    const int last = gridRows() - 1;
    at(TgType, last) = "Integer";
    markChanged();
    if (header_.rows > before)
        for (int c = TgRowName; c < outputColumn(); ++c) at(c, last).clear();
}

void TableEditor::setColumns(int columns) {
    // OUTPUT is cleared first because rebuildGrid keeps old cells: going from 3 to 5 columns turns
    // the old OUTPUT index 7 into a data column, which would otherwise keep "NAME.TBL".
    for (int r = 0; r < gridRows(); ++r) at(outputColumn(), r).clear();
    header_.columns = std::clamp(columns, 1, MaxTableColumns);
    rebuildGrid();
    recomputeOutputs();
    markChanged();
}

void TableEditor::setChars(int chars) {
    // Only the header changes; cell texts are not shortened to the new length.
    header_.chars = std::clamp(chars, MinChars, MaxChars);
    markChanged();
}

void TableEditor::setRowTypeChoice(int choice) {
    // The choice is stored and later applied by clickCell.
    header_.rowType = std::clamp(choice, 0, 3);
    markChanged();
}

void TableEditor::clickCell(int column, int row) {
    // Only clicks on TYPE cells of data rows do anything.
    if (column != TgType || row < 1 || row >= gridRows()) return;
    at(TgType, row) = rowTypeText(header_.rowType);
    markChanged();
}

bool TableEditor::editCell(int column, int row, const std::string& text) {
    // Row numbers, headings, TYPE (set by a click) and OUTPUT (follows the row name) are not typed in.
    if (row < 1 || row >= gridRows() || column < TgRowName || column >= outputColumn()) return false;
    if (!acceptStorableText(text, "A table cell", dialogs_)) return false;
    at(column, row) = text;
    // Editing a row name also updates its OUTPUT cell, e.g. "PUMP" gives "PUMP.TBL".
    if (column == TgRowName) at(outputColumn(), row) = text + ".TBL";
    markChanged();
    return true;
}

void TableEditor::dropOnGrid(int column, int row, const std::string& name) {
    // Drops on the heading row or outside the grid are ignored without a message.
    if (row == 0 || row >= gridRows() || column < 0 || column >= gridColumns()) return;
    // Only WT INPUT and the data columns take a dropped name; TYPE, ROW NAME, the number column
    // and OUTPUT report an error.
    if (column < TgWriteInput || column >= outputColumn()) {
        dialogs_.error("You cannot drop into this column");
        return;
    }
    at(column, row) = name;
    markChanged();
}

// Any selector other than Read or Write sets the write trigger.
void TableEditor::dropOnSelector(TableSelector selector, const std::string& name) {
    (selector == TableSelector::Read    ? header_.readSelector
     : selector == TableSelector::Write ? header_.writeSelector
                                        : header_.writeTrigger) = name;
    markChanged();
}

}  // namespace z7
