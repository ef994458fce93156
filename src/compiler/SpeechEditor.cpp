/*
 * Backs the speech report editor. Its display grid shows phrase text or variable names, while a
 * parallel value grid holds what is stored: a phrase number or "name;format". Row 0 of the display
 * grid holds the column titles, and grid column c+1 holds cell c of a line. editReport loads both
 * grids from the project, and the drop, blank and line commands edit them and call edited(). save
 * then replaces the report's lines in the project. clickCell on a variable cell opens a format
 * pane, and closeFormat writes the chosen picture or phrase back into that cell.
 */
#include "compiler/SpeechEditor.h"

#include "app/Messages.h"
#include "app/NameUsers.h"
#include "app/ProjectCommands.h"
#include "app/Text.h"
#include "app/BlockLines.h"

#include <algorithm>

namespace z7 {

namespace {
// 0 means "not a phrase": the text is not a number in 1 to SpeechMessageCount.
int phraseNumber(const std::string& text) {
    std::int32_t n = 0;
    return parseInt(text, n) && n >= 1 && n <= SpeechMessageCount ? n : 0;
}

constexpr int MaxBoard = 8;
// The phrase cells a line record holds: the fourteenth is never compiled.
constexpr int CompiledPhraseCells = SpeechPhraseCells - 1;

// A project file line starting with these is read back as a report header or a section end.
bool startsALineBadly(const std::string& text, const std::string& what, Dialogs& dialogs) {
    // Both characters are checked in turn, and the error names the one found.
    for (const char c : {'~', '!'})
        if (!text.empty() && text[0] == c) {
            dialogs.error(what + " cannot begin with the character \"" + std::string(1, c) + "\".");
            return true;
        }
    return false;
}
}  // namespace

SpeechEditor::SpeechEditor(Project& project, Dialogs& dialogs, const ListsRefresh& lists)
    : project_(project), dialogs_(dialogs), lists_(lists) {
    resetGrids(MinSpeechGridLines);
}

void SpeechEditor::resetGrids(std::size_t lines) {
    // One row more than the line count, because row 0 holds the titles; both grids always have the
    // same row count.
    display_.assign(lines + 1, GridRow {});
    values_.assign(lines + 1, GridRow {});
    GridRow& head = display_[0];
    head[0] = "#";
    head[1] = "LINE ENBL";
    for (int k = 1; k <= SpeechPhraseCells; ++k) head[static_cast<std::size_t>(k + 1)] = "PHRASE " + std::to_string(k);
    renumber();
}

void SpeechEditor::renumber() {
    for (std::size_t r = 1; r < display_.size(); ++r) display_[r][0] = std::to_string(r);
}

// A variable cell shows its name and a phrase cell shows its message. Any other value shows
// nothing.
std::string SpeechEditor::displayTextOf(const std::string& value) const {
    if (value.empty()) return {};
    if (isSpeechVariableCell(value)) return speechVariableName(value);
    const int n = phraseNumber(value);
    return n > 0 ? project_.speechMessages[static_cast<std::size_t>(n)] : std::string {};
}

// Column 0 (the row number) and row 0 (the titles) can never be selected.
bool SpeechEditor::validCell(int column, int row) const {
    return column >= 1 && column < SpeechGridColumns && row >= 1 && row < gridRows();
}

void SpeechEditor::newReport() {
    resetGrids(MinSpeechGridLines);
    header_ = SpeechHeader {};
    formatVisible_ = false;
    visible_ = true;
    // Cleared so that close does not ask about a report that has only just been opened.
    project_.entriesChanged = false;
}

void SpeechEditor::editReport(const std::string& selected) {
    const std::vector<std::string>& lines = project_.speechReports;
    if (lines.empty()) return;
    if (selected.empty()) {
        dialogs_.error(SelectEntryFirstMessage);
        return;
    }
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return isSpeechHeader(l) && parseSpeechHeader(l).name == selected; });
    if (header == lines.end()) return;
    header_ = parseSpeechHeader(*header);
    std::vector<SpeechLine> reportLines;
    // A report's lines run from its header to the end of the header block, and lines of one
    // character are skipped as the compile skips them.
    for (auto it = header + 1; it != lines.end() && !endsHeaderBlock(*it); ++it)
        if (it->size() > 1) reportLines.push_back(parseSpeechLine(*it));
    // The grid keeps at least MinSpeechGridLines rows, even for a short report.
    resetGrids(std::max<std::size_t>(reportLines.size(), MinSpeechGridLines));
    for (std::size_t k = 0; k < reportLines.size(); ++k)
        for (std::size_t c = 0; c < SpeechCells; ++c) {
            values_[k + 1][c + 1] = reportLines[k][c];
            display_[k + 1][c + 1] = displayTextOf(reportLines[k][c]);
        }
    formatVisible_ = false;
    visible_ = true;
    project_.entriesChanged = false;
}

bool SpeechEditor::save() {
    // A name needs at least two characters.
    if (header_.name.size() <= 1) {
        dialogs_.error("You must name the report before saving");
        return false;
    }
    // Header and lines are "|" lines of the project.
    if (!acceptStorableText(header_.name, "The report name", dialogs_)) return false;
    for (const std::string& v : header_.variables)
        if (!acceptStorableText(v, "A report variable", dialogs_)) return false;
    for (const GridRow& row : values_)
        for (const std::string& cell : row)
            if (!acceptStorableText(cell, "A report cell", dialogs_)) return false;

    // The old lines are removed and the report is appended at the end of the list, so saving moves
    // the report there. Rows whose text is empty are not stored.
    if (removeSpeechReport(project_.speechReports, header_.name)) project_.markChanged();
    project_.speechReports.push_back(speechHeaderLine(header_));
    for (std::size_t r = 1; r < values_.size(); ++r) {
        SpeechLine line;
        std::copy(values_[r].begin() + 1, values_[r].end(), line.begin());
        const std::string text = speechLineText(line);
        if (!text.empty()) project_.speechReports.push_back(text);
    }
    project_.markChanged();
    project_.entriesChanged = false;
    lists_.rebuild(project_);
    return true;
}

void SpeechEditor::deleteReport(const std::string& selected) {
    if (project_.speechReports.empty()) return;
    UsersQuery query;
    // Users are found by name, and the speech report itself is passed so the user list can take it
    // into account.
    query.names = [&](std::string_view text) { return !selected.empty() && namesObject(text, selected); };
    query.speechReport = selected;
    if (!dialogs_.confirm(deleteQuestion(selected, usersOf(project_, query)))) return;
    if (selected.empty()) {
        dialogs_.error(SelectEntryFirstMessage);
        return;
    }
    // Marked changed, or closing the program would not ask to save the deletion.
    if (removeSpeechReport(project_.speechReports, selected)) project_.markChanged();
    lists_.rebuild(project_);
}

bool SpeechEditor::close() {
    // Asks only when something was edited since the report was opened or saved.
    if (project_.entriesChanged && !dialogs_.confirm("One or more entries has changed, OK to abandon?")) return false;
    visible_ = false;
    formatVisible_ = false;
    return true;
}

void SpeechEditor::clickCell(int column, int row) {
    if (!validCell(column, row)) return;
    selectedColumn_ = column;
    selectedRow_ = row;
    const std::string& value = values_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // The line enable column never opens the format pane; only variable cells open it.
    if (column < 2 || !isSpeechVariableCell(value)) return;
    formatColumn_ = column;
    formatRow_ = row;
    const std::string format = speechFormat(value);
    // A phrase format shows that phrase's text; any other format shows as typed.
    formatPhrase_ = phraseNumber(format);
    formatText_ = formatPhrase_ > 0 ? project_.speechMessages[static_cast<std::size_t>(formatPhrase_)] : format;
    formatVisible_ = true;
}

bool SpeechEditor::typeFormat(const std::string& text) {
    if (!acceptStorableText(text, "The format", dialogs_)) return false;
    formatText_ = text;
    edited();
    return true;
}

void SpeechEditor::dropPhraseOnFormat(int phrase) {
    if (phrase < 1 || phrase > SpeechMessageCount) return;
    formatPhrase_ = phrase;
    formatText_ = project_.speechMessages[static_cast<std::size_t>(phrase)];
    edited();
}

void SpeechEditor::closeFormat() {
    formatVisible_ = false;
    if (!validCell(formatColumn_, formatRow_)) return;
    std::string& value = values_[static_cast<std::size_t>(formatRow_)][static_cast<std::size_t>(formatColumn_)];
    if (!isSpeechVariableCell(value)) return;
    std::string format;
    // Text starting with "@" is stored as a picture; otherwise the last phrase number set in the
    // pane is used.
    if (startsWith(formatText_, "@")) format = formatText_;
    else if (formatPhrase_ > 0) format = std::to_string(formatPhrase_);
    else return;  // neither a picture nor a phrase: the cell keeps its format
    value = speechVariableName(value) + ";" + format;
}

void SpeechEditor::insertLine() {
    // Clamped so that row 0 is never the target. The grids grow by one row.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(selectedRow_, 1, gridRows() - 1));
    display_.insert(display_.begin() + at, GridRow {});
    values_.insert(values_.begin() + at, GridRow {});
    renumber();
    edited();
}

void SpeechEditor::deleteLine() {
    // A blank row is appended after the erase, so the row count stays the same.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(selectedRow_, 1, gridRows() - 1));
    display_.erase(display_.begin() + at);
    values_.erase(values_.begin() + at);
    display_.emplace_back();
    values_.emplace_back();
    renumber();
    edited();
}

void SpeechEditor::blankCell() {
    if (!validCell(selectedColumn_, selectedRow_)) return;
    display_[static_cast<std::size_t>(selectedRow_)][static_cast<std::size_t>(selectedColumn_)].clear();
    values_[static_cast<std::size_t>(selectedRow_)][static_cast<std::size_t>(selectedColumn_)].clear();
    edited();
}

// A drop with phrase > 0 stores the phrase number; otherwise the text is a variable name stored
// with the default picture.
bool SpeechEditor::dropOnGrid(int column, int row, const std::string& text, int phrase) {
    if (!validCell(column, row)) return false;
    // The line enable starts the stored line; the other cells are held to the same rule.
    if (phrase == 0 &&
        (!acceptStorableText(text, "A report cell", dialogs_) || startsALineBadly(text, "A report cell", dialogs_)))
        return false;
    display_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    values_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
        phrase > 0 ? std::to_string(phrase) : text + ";" + DefaultSpeechPicture;
    edited();
    return true;
}

bool SpeechEditor::setPhrase(int number, const std::string& text) {
    if (number < 1 || number > SpeechMessageCount) return false;
    if (!acceptStorableText(text, "A phrase", dialogs_) || startsALineBadly(text, "A phrase", dialogs_)) return false;
    // The project file reads a one-character message line back as an empty message.
    if (text.size() == 1) {
        dialogs_.error("A phrase must have at least two characters.");
        return false;
    }
    project_.speechMessages[static_cast<std::size_t>(number)] = text;
    project_.markChanged();
    return true;
}

bool SpeechEditor::setName(const std::string& name) {
    if (!acceptStorableText(name, "The report name", dialogs_)) return false;
    header_.name = name;
    edited();
    return true;
}

bool SpeechEditor::typeBoard(const std::string& text) {
    std::int32_t board = 0;
    // 0 is accepted here, while the compile reports any board outside 1 to 8.
    if (!parseInt(text, board) || board < 0 || board > MaxBoard) {
        dialogs_.error("The board number must be a whole number from 0 to " + std::to_string(MaxBoard) + ".");
        return false;
    }
    if (board != header_.board) setBoard(board);
    return true;
}

// Joins the display text of the compiled phrase cells (grid columns 2 to 14) with spaces. It stops
// at the first empty value and skips cells that show no text.
std::string SpeechEditor::spokenText(int row) const {
    if (row < 1 || row >= gridRows()) return {};
    std::string spoken;
    const GridRow& values = values_[static_cast<std::size_t>(row)];
    for (int k = 2; k < 2 + CompiledPhraseCells; ++k) {
        const std::string& value = values[static_cast<std::size_t>(k)];
        if (value.empty()) break;
        const std::string said = displayTextOf(value);
        if (said.empty()) continue;
        if (!spoken.empty()) spoken += ' ';
        spoken += said;
    }
    return spoken;
}

void SpeechEditor::setBoard(int board) {
    header_.board = board;
    edited();
}

void SpeechEditor::dropOnVariable(int field, const std::string& name) {
    // Only an existing variable slot can be set; the list never grows here.
    if (field < 0 || field >= static_cast<int>(header_.variables.size())) return;
    header_.variables[static_cast<std::size_t>(field)] = name;
    edited();
}

}  // namespace z7
