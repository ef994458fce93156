/*
 * Turns the ladder grid into flash records in steps that share the project and a CompileContext.
 * CheckLadder tests each cell against its four neighbours and for a tag. AssignLadderStatuses
 * gives each coil and each angle a named status bit in one RAM word per rung. CompileLadder writes
 * each rung's contacts and coil as records at the flash pointer, finding operands by name through
 * LookupAddress, so coil names, branch names from ladderBranchName and the delay timers must
 * already have addresses for their fields to be filled. RegisterLadderDelayTexts enters each coil
 * rung's delay texts as constants.
 */
#include "ladder/LadderCompile.h"

#include "app/Text.h"
#include "ladder/LadderCell.h"

#include <algorithm>
#include <array>
#include <vector>

namespace z7 {

namespace {

enum Side { Left, Right, Above, Below };

// For each kind 1 to 10 and side: character N is "X" when a neighbour of kind N is an error.
constexpr std::array<std::array<const char*, 4>, 10> ConnectionRules {{
    {"OXOXXOXXXO", "OXOXXXXXXX", "OOXXOOOOOX", "OOXOXXOOOX"},  // 1 blank
    {"XOXOOXOOOX", "XOXOOOOOOO", "OOXXOOOOOX", "OOXOXXOOOX"},  // 2 horizontal
    {"OXOXXOXXXO", "OXOXXXXXXX", "XXOOXXXXXO", "XXOXOOXXXO"},  // 3 vertical
    {"XOXOOXOOOX", "XOXOOOOOOO", "OOXXOOOOOX", "XXOXOOXXXO"},  // 4 down
    {"XOXOOXOOOX", "XOXOOOOOOO", "XXOOXXXXXO", "OOXOXXOOOX"},  // 5 up
    {"XOXOOXOOOX", "OXOXXXXXXX", "XXOOXXXXXO", "OOXOXXOOOX"},  // 6 angle
    {"XOXOOXOOOX", "XOXOOOOOOO", "OOXXOOOOOX", "OOXOXXOOOX"},  // 7 closed contact
    {"XOXOOXOOOX", "XOXOOOOOOO", "OOXXOOOOOX", "OOXOXXOOOX"},  // 8 open contact
    {"XOXOOXOOOX", "XOXXXXXXXX", "OOXXOOOOOX", "OOXOXXOOOX"},  // 9 coil
    {"XOXOOXOOOX", "OXOXXXXXXX", "XXOOXXXXXO", "XXOXOOXXXO"},  // 10 left
}};

constexpr int NoNeighbour = 0;
constexpr std::uint32_t ContactRecordSize = 40;
constexpr std::uint32_t CoilRecordSize = 56;
constexpr std::size_t ContactFields = 7;

// A kind or neighbour outside 1 to 10, such as 0 for a cell never set or NoNeighbour, never
// forbids anything. Otherwise the table is read at row kind-1, then the Side's entry, then
// character neighbour-1.
bool forbids(int kind, Side side, int neighbour) {
    if (kind < 1 || kind > 10 || neighbour < 1 || neighbour > 10) return false;
    return ConnectionRules[static_cast<std::size_t>(kind - 1)][side][neighbour - 1] == 'X';
}

// A negative or oversized grid count is clamped to 0..MaxLadderRows, so loops never leave the
// table.
int gridRowsOf(const Project& project) { return std::clamp(project.ladderGridRows, 0, MaxLadderRows); }

// Rows outside the table read as NoNeighbour, which forbids nothing; the column is not checked,
// and callers keep it in 0..7.
int storedKind(const Project& project, int column, int row) {
    if (row < 0 || row >= MaxLadderRows) return NoNeighbour;
    return project.ladderRows[static_cast<std::size_t>(row)].kinds[static_cast<std::size_t>(column)];
}

// A cell never set follows the blank's rules for itself, while as a neighbour storedKind keeps it
// at 0, so it imposes nothing.
int effectiveKind(const Project& project, int column, int row) { return std::max(storedKind(project, column, row), 1); }

std::string rungCell(int row, int column) {
    return " in ladder rung " + std::to_string(row + 1) + ", cell " + std::to_string(column + 1);
}

// Collects the fields of one record and writes it at the current flash pointer; each write
// advances the pointer and starts the next record at the new address with no fields.
class RecordWriter {
public:
    explicit RecordWriter(CompileContext& context) : context_(context) { start(); }

    void start() {
        address_ = context_.FlashPointer;
        fields_.clear();
    }
    std::vector<std::string>& fields() { return fields_; }

    // A contact record ("232C" or "232D") ending in the branch status.
    void writeContact(const char* type, const std::string& status) {
        write(type, ContactRecordSize, {status});
    }
    void writeCoil(const std::vector<std::string>& tail) { write("232E", CoilRecordSize, tail); }

private:
    void write(const char* type, std::uint32_t size, const std::vector<std::string>& tail) {
        // The fields are padded with empty strings, or cut, to exactly seven, so every record has
        // the same layout before its tail.
        fields_.resize(ContactFields);
        // Example: a contact written at 1000 hex names 1028 as the next record; a coil there names
        // 1038.
        const std::uint32_t next = address_ + size;
        std::string line = joinFields({hexUpper(address_), type, hexUpper(next)});
        appendFields(line, fields_);
        appendFields(line, tail);
        context_.appendLine(line + "\\");
        context_.FlashPointer = next;
        start();
    }

    CompileContext& context_;
    std::uint32_t address_ = 0;
    std::vector<std::string> fields_;
};

// The address field of a name: its address text as a word, or empty when it has none.
bool addressField(const CompileContext& context, const std::string& name, std::string& field, bool inverted = false) {
    // A name with no address leaves field untouched and returns false. For a closed contact the
    // top bit of the word is set, marking the inverted status.
    const std::string text = LookupAddress(context, name);
    if (text.empty()) return false;
    const std::uint32_t word = readHexField(text);
    field = hexUpper(inverted ? word | 0x80000000u : word);
    return true;
}

// Fields accumulate from column 0 rightward: a blank in column 0 ends the rung with nothing
// written, and failed lookups report an error, most of them stopping the rung. Each down or left
// junction that finds an angle, and each angle, writes its own contact record partway through the
// rung.
void compileRung(CompileContext& context, int r, int lastRow) {
    const Project& project = context.project;
    const LadderRung& rung = project.ladderRows[static_cast<std::size_t>(r)];
    RecordWriter record(context);
    for (int c = 0; c < LadderRung::Columns; ++c) {
        const int g = effectiveKind(project, c, r);
        const std::string& text = rung.texts[static_cast<std::size_t>(c)];
        switch (g) {
        case CellBlank:
            if (c == 0) return;
            [[fallthrough]];
        case CellHorizontal:
        case CellVertical:
            // Wires, and a blank past column 0, take an empty field, so the field index keeps
            // matching the column.
            record.fields().emplace_back();
            break;
        case CellDown:
        case CellLeft: {
            int angleRow = -1;
            // The first angle below in the same column, within the grid, ends this branch; with
            // none, the junction writes nothing.
            for (int below = r + 1; below <= lastRow && angleRow < 0; ++below)
                if (storedKind(project, c, below) == CellAngle) angleRow = below;
            if (angleRow < 0) break;
            std::string status;
            addressField(context, ladderBranchName(angleRow, c), status);
            record.writeContact("232D", status);
            // Past a down junction the rung goes on with the branch status as its contact.
            if (g == CellDown) {
                // Example: a down junction at column 3 leaves three empty fields, then the branch
                // status at index 3.
                record.fields().assign(static_cast<std::size_t>(c), std::string {});
                record.fields().push_back(status);
            }
            break;
        }
        case CellUp:
            break;
        // An angle writes its own branch status as a 232C record and ends the rung: no column to
        // its right is compiled.
        case CellAngle: {
            std::string status;
            addressField(context, ladderBranchName(r, c), status);
            record.writeContact("232C", status);
            return;
        }
        case CellClosed:
        case CellOpen: {
            std::string field;
            if (!addressField(context, text, field, g == CellClosed)) {
                context.reportEmitError("Cannot find " + text + rungCell(r, c));
                return;
            }
            record.fields().push_back(field);
            break;
        }
        case CellCoil: {
            // The coil record takes the coil's address, the two delay references, then the coil's
            // ONdly and OFFdly timers, in that order; a missing OFFdly timer leaves its field
            // empty without an error.
            std::string coil, onDelay, offDelay, onTimer, offTimer;
            const std::string rungText = " in ladder rung " + std::to_string(r + 1);
            if (!addressField(context, text, coil)) {
                context.reportEmitError("Cannot find coil " + text + rungCell(r, c));
                return;
            }
            if (!addressField(context, rung.onDelay, onDelay))
                context.reportEmitError("Cannot find ON delay reference " + rung.onDelay + rungText);
            if (!addressField(context, rung.offDelay, offDelay)) {
                context.reportEmitError("Cannot find OFF delay reference " + rung.offDelay + rungText);
                return;
            }
            if (!addressField(context, text + "ONdly", onTimer)) {
                context.reportEmitError("Cannot find ON delay reference " + text + "ONdly" + rungText);
                return;
            }
            addressField(context, text + "OFFdly", offTimer);
            record.writeCoil({coil, onDelay, offDelay, onTimer, offTimer});
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

// Row and column are joined with no separator: row 12, column 3 gives "Ladr.123".
std::string ladderBranchName(int row, int column) { return "Ladr." + std::to_string(row) + std::to_string(column); }

bool CheckLadder(CompileContext& context) {
    const Project& project = context.project;
    const int rows = gridRowsOf(project);
    bool ok = true;
    for (int r = 0; r < rows; ++r) {
        const LadderRung& rung = project.ladderRows[static_cast<std::size_t>(r)];
        for (int c = 0; c < LadderRung::Columns; ++c) {
            const int g = effectiveKind(project, c, r);
            // The top row sees a blank above it, and column 0 sees no neighbour on its left, which
            // forbids nothing.
            const int above = r == 0 ? CellBlank : storedKind(project, c, r - 1);
            const int left = c == 0 ? NoNeighbour : storedKind(project, c - 1, r);
            const int below = r == rows - 2 ? CellBlank : storedKind(project, c, r + 1);
            // Beyond the coil column, a coil sees a horizontal wire, a blank sees a blank, and any
            // other kind sees itself.
            const int right = c < LadderCoilColumn ? storedKind(project, c + 1, r)
                              : g == CellCoil      ? CellHorizontal
                              : g == CellBlank     ? CellBlank
                                                   : g;
            if (forbids(g, Left, left) || forbids(g, Right, right) || forbids(g, Above, above) ||
                forbids(g, Below, below)) {
                ok = false;
                context.reportEmitError("Schematic error" + rungCell(r, c));
                // Only the first schematic error of a rung is reported; the rest of its cells, tag
                // checks included, are skipped.
                break;
            }
            // A tag of two characters or fewer counts as missing.
            if ((g == CellClosed || g == CellOpen || g == CellCoil) && rung.texts[static_cast<std::size_t>(c)].size() <= 2) {
                ok = false;
                context.reportEmitError("Missing tag" + rungCell(r, c));
            }
        }
    }
    return ok;
}

void CompileLadder(CompileContext& context) {
    const int rows = gridRowsOf(context.project);
    // Rungs are written from the bottom up, so the last grid rung gets the lowest flash addresses;
    // each rung's branch search stops at the last grid row.
    for (int r = rows - 1; r >= 0; --r) compileRung(context, r, rows - 1);
}

// Runs once per RAM pass. Pass 1 re-reserves the words that rungs already store and names their
// bits. Pass 2 adds the delay timers, gives a word to each rung still without one and names that
// word's bits.
void AssignLadderStatuses(CompileContext& context, int ramPass) {
    Project& project = context.project;
    const int rows = gridRowsOf(project);
    auto rungAt = [&project](int r) -> LadderRung& { return project.ladderRows[static_cast<std::size_t>(r)]; };
    auto hasCoil = [](const LadderRung& rung) { return rung.kinds[LadderCoilColumn] == CellCoil; };

    // Every non-empty coil-column text gets its ONdly and OFFdly timers, whatever kind the cell
    // holds.
    if (ramPass == 2)
        for (int r = 0; r < rows; ++r) {
            const std::string& coil = rungAt(r).texts[LadderCoilColumn];
            if (coil.empty()) continue;
            context.symbols.addTimer(coil + "ONdly");
            context.symbols.addTimer(coil + "OFFdly");
        }

    // A rung keeps one stored word: its coil takes bit 0 and its angles the next bits from the
    // left, so that a coil and a branch of the same rung never share one bit. Every coil gets its
    // word before any angle does, so a fresh project lays out its rungs' words coils first.
    std::vector<bool> claimed(static_cast<std::size_t>(rows), false);      // reserved or sought in this pass
    std::vector<bool> allocatedNow(static_cast<std::size_t>(rows), false);  // found in this pass 2
    // Example: a rung with a coil and angles in columns 2 and 5 gives the coil bit 0,
    // "Ladr.<row>2" bit 1 and "Ladr.<row>5" bit 2; without the coil, the angles take bits 0 and 1.
    auto addStatus = [&](int r, const std::string& name, std::uint32_t bit) {
        LadderRung& rung = rungAt(r);
        const auto index = static_cast<std::size_t>(r);
        if (ramPass == 1 && rung.statusAddress > 0) {
            // The stored word is re-marked whole, as its allocation marked it: otherwise the RAM in
            // use would count 3 bytes less per rung after a save and reopen than right after the
            // compile that assigned it, and a stored variable could overlap its upper bytes unseen.
            const std::uint32_t word = rung.statusAddress;
            // A word within 3 of RamLast is reserved as its first byte only. claimed makes the
            // reservation once per rung, though each of the rung's statuses comes here.
            if (!claimed[index]) ReserveRange(context, word, word <= RamLast - 3 ? word + 3 : word);
            claimed[index] = true;
        } else if (ramPass == 2 && rung.statusAddress == 0) {
            if (claimed[index]) return;  // its block was not found: said once
            claimed[index] = true;
            const RamBlock block = FindRamBlock(context, 4, name);
            if (!block.found()) return;
            // The address is stored in the rung and the project marked changed, so the word
            // survives a save and the next compile reserves it in pass 1 instead of searching
            // again.
            rung.statusAddress = block.first();
            allocatedNow[index] = true;
            project.markChanged();
        } else if (!(ramPass == 2 && allocatedNow[index])) {
            return;  // a stored word was re-marked with its statuses in pass 1
        }
        context.symbols.addStatus(name, makeTypedAddress(rung.statusAddress, ValueType::Integer, bit));
    };
    for (int r = 0; r < rows; ++r)
        if (hasCoil(rungAt(r))) addStatus(r, rungAt(r).texts[LadderCoilColumn], 0);
    for (int r = 0; r < rows; ++r) {
        std::uint32_t bit = hasCoil(rungAt(r)) ? 1 : 0;
        for (int c = 0; c < LadderCoilColumn; ++c)
            if (rungAt(r).kinds[static_cast<std::size_t>(c)] == CellAngle) addStatus(r, ladderBranchName(r, c), bit++);
    }
}

// Only rungs whose coil column holds a coil register their delay texts.
void RegisterLadderDelayTexts(CompileContext& context) {
    const Project& project = context.project;
    const int rows = gridRowsOf(project);
    for (int r = 0; r < rows; ++r) {
        const LadderRung& rung = project.ladderRows[static_cast<std::size_t>(r)];
        if (rung.kinds[LadderCoilColumn] != CellCoil) continue;
        context.symbols.constants.registerConstant(rung.onDelay, "XXXX");
        context.symbols.constants.registerConstant(rung.offDelay, "XXXX");
    }
}

}  // namespace z7
