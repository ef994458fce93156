/*
 * Lays out the project's tables. AssignTableAddresses runs once per RAM pass: it registers the
 * table literals, gives each row's output a RAM cell and sizes or reserves the block that holds
 * the blank cells. EmitTableRecords then writes one row record per row and one header record per
 * table into the image. Both walk the rows in the same order and hand blank cells consecutive
 * cells of the table's block, starting at its RAM start. A header whose sizes are not whole
 * numbers, or whose column count is above MaxTableColumns, is reported in pass 1 and skipped by
 * both functions.
 */
#include "compiler/TableCompile.h"

#include "app/Text.h"
#include "app/TableLines.h"

#include <algorithm>
#include <vector>

namespace z7 {

namespace {

// Flash bytes set aside for a table's header record, so the first row record starts at h + 48.
constexpr std::uint32_t HeaderRecordSize = 48;
constexpr std::size_t RowLineLimit = 120;

enum class RowKind { Integer, Float, String, Status };

// Anything but the other three words is laid out as an integer row.
RowKind kindOf(const std::string& type) {
    if (type == "Float") return RowKind::Float;
    if (type == "String") return RowKind::String;
    if (type == "Status") return RowKind::Status;
    return RowKind::Integer;
}

// A string cell takes its character count rounded down to a multiple of 4, plus 8 bytes: 10
// characters give 8 + 8 = 16, 4 give 12 and 3 give 8.
std::uint32_t stringCellSize(int chars) { return (static_cast<std::uint32_t>(chars) & ~3u) + 8; }

std::uint32_t cellSize(RowKind kind, int chars) { return kind == RowKind::String ? stringCellSize(chars) : 4; }

// More columns than the editor allows come only from a damaged file, and would make every row
// record larger than the memory of the machine that compiles it.
bool compilable(const TableHeader& header) { return header.sizesValid && header.columns <= MaxTableColumns; }

// A failed size parse is reported first; the column count is reported only for a header whose
// sizes are valid.
void reportBadSizes(CompileContext& context, const TableHeader& header) {
    if (!header.sizesValid) context.reportError("Rows, columns and characters must be whole numbers in table " + header.name);
    else context.reportError("More than " + std::to_string(MaxTableColumns) + " columns in table " + header.name);
}

}  // namespace

void EmitTableRecords(CompileContext& context) {
    const std::vector<std::string>& lines = context.project.tables;
    if (lines.size() <= 2) return;
    for (const TableBlock& table : tableBlocksOf(lines)) {
        if (table.rows.empty()) continue;
        const TableHeader header = parseTableHeader(lines[table.header]);
        if (!compilable(header)) continue;  // reported by the RAM assignment
        const std::string inTable = " in table " + header.name;
        // The header record needs the end address and the final block offset, which are known only
        // after all rows. Its flash space is therefore taken now, and its image line is inserted
        // at insertAt afterwards.
        const std::uint32_t h = context.FlashPointer;
        context.FlashPointer += HeaderRecordSize;
        const std::size_t insertAt = context.image.size();
        // p walks the table's block from ramStart, which pass 3 of AssignTableAddresses writes
        // into the header when it was 0.
        std::uint32_t p = header.ramStart;

        for (std::size_t index : table.rows) {
            const TableRow row = parseTableRow(lines[index], header.columns);
            const RowKind kind = kindOf(row.type);
            context.moduleAddresses.append(row.name, context.FlashPointer);
            const std::uint32_t w = context.FlashPointer;
            // A record holds "2335", the next record's address, the write input, one field per
            // column, the output and the name's address: 8 + (columns + 2) × 4 + 4 = columns × 4 +
            // 20 bytes, so 3 columns give 32.
            context.FlashPointer += static_cast<std::uint32_t>(header.columns) * 4 + 20;
            ImageLineBuilder line(context.sink(), w);
            line.field("2335");
            line.field(hexUpper(context.FlashPointer));
            std::vector<const std::string*> fields {&row.writeInput};
            for (const std::string& cell : row.cells) fields.push_back(&cell);
            fields.push_back(&row.output);
            // e is the byte address of field f inside the record; it starts after the two leading
            // fields and steps by 4.
            std::uint32_t e = w + 8;
            for (std::size_t f = 0; f < fields.size(); ++f, e += 4) {
                line.breakIfLonger(RowLineLimit, e);
                const std::string& text = *fields[f];
                if (!text.empty()) {
                    // String rows are resolved only among the strings and the string constants,
                    // while other rows search every table; a name that is not found is reported
                    // and its empty address is still written.
                    const std::string address = kind == RowKind::String ? LookupStringAddress(context, text) : LookupAddress(context, text);
                    if (address.empty()) context.reportEmitError("Cannot find " + text + inTable);
                    line.field(address);
                } else if (f == 0) {
                    // An empty write input stays empty instead of taking a cell of the block.
                    line.field("");
                } else {
                    // A blank cell lives in the table's block and can be written at run time.
                    switch (kind) {
                    case RowKind::Integer: line.field(hexUpper(p)); break;
                    case RowKind::Float: line.field(hexUpper(p | FloatTypeBits)); break;
                    case RowKind::String: line.field(hexUpper(p | StringTypeBits)); break;
                    case RowKind::Status: line.field(hexUpper(p | StatusTypeBits)); break;
                    }
                    // Only blank cells advance p, so after the last row p marks the end of the
                    // part of the block this table uses.
                    p += cellSize(kind, header.chars);
                }
            }
            line.field(LookupStringAddress(context, row.name));
            line.close();
        }

        // The read selector is always looked up and required; the write selector and the write
        // trigger are looked up only when the header names them.
        const std::string read = LookupAddress(context, header.readSelector);
        if (read.empty()) context.reportEmitError("Cannot find read column index for " + header.name);
        std::string write;
        if (!header.writeSelector.empty()) {
            write = LookupAddress(context, header.writeSelector);
            if (write.empty()) context.reportEmitError("Cannot find write column index for " + header.name);
        }
        std::string trigger;
        if (!header.writeTrigger.empty()) {
            trigger = LookupAddress(context, header.writeTrigger);
            if (trigger.empty()) context.reportEmitError("Cannot find write trigger for " + header.name);
        }
        // The flash space of the header was taken whether or not the image is written, so the row
        // addresses do not depend on writing.
        if (context.writing())
            context.image.insertAt(
                insertAt, recordLine(h, {"2334", hexUpper(h + HeaderRecordSize), hexUpper(context.FlashPointer), read, write, trigger,
                                         hexUpper(static_cast<std::uint32_t>(header.rows)),
                                         hexUpper(static_cast<std::uint32_t>(header.columns)),
                                         hexUpper(static_cast<std::uint32_t>(header.chars)), hexUpper(header.ramStart), hexUpper(p),
                                         LookupStringAddress(context, header.name)}));
    }
}

void AssignTableAddresses(CompileContext& context, int ramPass) {
    std::vector<std::string>& lines = context.project.tables;
    if (lines.size() <= 2) return;
    for (const TableBlock& table : tableBlocksOf(lines)) {
        const TableHeader header = parseTableHeader(lines[table.header]);
        // Pass 1 reports bad headers, reserves explicit ranges and registers the row names and
        // cell literals. Pass 2 registers the table name and gives outputs their cells. Pass 3
        // places the block of a table whose start is 0.
        if (!compilable(header)) {
            if (ramPass == 1) reportBadSizes(context, header);
            continue;
        }
        if (ramPass == 2) context.symbols.constants.registerConstant(header.name, "XXXX");
        const std::uint32_t start = header.ramStart;
        // A header with its own start and end has that range reserved in pass 1, before any block
        // search in pass 2 or pass 3.
        if (ramPass == 1 && start != 0 && header.ramEnd > 0) ReserveRange(context, start, header.ramEnd);
        std::uint32_t s = start;
        for (std::size_t index : table.rows) {
            const TableRow row = parseTableRow(lines[index], header.columns);
            const RowKind kind = kindOf(row.type);
            if (row.name.empty()) {
                // Such a row still gets a record whose blank cells and output come from the block:
                // the block must hold them.
                for (const std::string& cell : row.cells)
                    if (cell.empty()) s += cellSize(kind, header.chars);
                s += cellSize(kind, header.chars);
                continue;
            }
            if (ramPass == 1) context.symbols.constants.registerConstant(row.name, "XXXX");
            for (const std::string& cell : row.cells) {
                // s counts one cell per blank cell, plus one more per row after the loop, using
                // the same cell size as the emitted record. Cells of a String row get the hint
                // SXXX, so even numeric text becomes a string constant.
                if (cell.empty()) s += cellSize(kind, header.chars);
                else if (ramPass == 1) context.symbols.constants.registerConstant(cell, kind == RowKind::String ? "SXXX" : "XXXX");
            }
            if (ramPass == 2) {
                // The output gets a separate cell of the row's kind, registered under the output
                // name, so the record's output field resolves to it at emission.
                const RamBlock block = FindRamBlock(context, cellSize(kind, header.chars), row.output);
                if (block.found()) {
                    switch (kind) {
                    case RowKind::Integer: context.symbols.addInteger(row.output, block.first()); break;
                    case RowKind::Float: context.symbols.addFloat(row.output, block.first()); break;
                    case RowKind::String:
                        // A negative character count is stored as length 0.
                        context.symbols.addString(row.output, block.first(), static_cast<std::uint64_t>(std::max(header.chars, 0)));
                        break;
                    case RowKind::Status: context.symbols.addStatus(row.output, block.first()); break;
                    }
                }
            }
            s += cellSize(kind, header.chars);
        }
        // A table without a RAM start gets a block of the s bytes counted above. Its header line
        // is rewritten with the block's start and end, so EmitTableRecords starts p there, and the
        // project is marked changed because its text changed.
        if (ramPass == 3 && start == 0) {
            const RamBlock block = FindRamBlock(context, s, "table " + header.name);
            // When no block fits, the header line stays as it was.
            if (!block.found()) continue;
            lines[table.header] = tableHeaderWithBlock(lines[table.header], block.first(), block.end);
            context.project.markChanged();
        }
    }
}

}  // namespace z7
