/*
 * Turns tables to and from lines: a header holds the name, three selector fields, the three sizes,
 * the row type and the RAM bounds in hexadecimal, and each row line holds its type, name, write
 * input, one cell per column and the output. tableBlocksOf groups line indices under their
 * headers, and tableHeaderWithBlock rewrites only the bounds of a stored header.
 */
#include "app/TableLines.h"

#include "app/Text.h"
#include "app/BlockLines.h"

#include <algorithm>

namespace z7 {

bool isTableHeader(const std::string& line) { return isBlockHeader(line); }

TableHeader parseTableHeader(const std::string& line) {
    const std::vector<std::string> f = headerFields(line);
    auto at = [&](std::size_t i) { return i < f.size() ? f[i] : std::string {}; };
    TableHeader h;
    h.name = at(0);
    h.readSelector = at(1);
    h.writeSelector = at(2);
    h.writeTrigger = at(3);
    // Each size reads on its own (the database views take the columns whatever the rest holds);
    // one that is not a whole number of 0 or more reads as 0.
    h.sizesValid = true;
    for (auto [text, size] : {std::pair {at(4), &h.rows}, std::pair {at(5), &h.columns}, std::pair {at(6), &h.chars}}) {
        // With size fields "x", "3" and "-2", rows and chars become 0, columns 3, and sizesValid
        // is false.
        if (parseInt(text, *size) && *size >= 0) continue;
        *size = 0;
        h.sizesValid = false;
    }
    h.rowType = intOr(at(7), 0);
    h.ramStart = readHexField(at(8));
    h.ramEnd = readHexField(at(9));
    return h;
}

std::string tableHeaderLine(const TableHeader& h) {
    return joinFields({"~" + h.name, h.readSelector, h.writeSelector, h.writeTrigger, std::to_string(h.rows),
                       std::to_string(h.columns), std::to_string(h.chars), std::to_string(h.rowType), "$" + hexUpper(h.ramStart),
                       "$" + hexUpper(h.ramEnd)});
}

std::string tableHeaderWithBlock(const std::string& line, std::uint32_t ramStart, std::uint32_t ramEnd) {
    constexpr int KeptFields = 8;
    std::size_t from = 0;
    int bars = 0;
    // Stops after the eighth "|": from then points just past it, so the kept text runs through the
    // row type field.
    for (; bars < KeptFields; ++bars) {
        const std::size_t bar = line.find('|', from);
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    // A short header is filled up with empty fields, so that the bounds land in their own fields.
    const std::string kept = bars == KeptFields ? line.substr(0, from) : line + std::string(static_cast<std::size_t>(KeptFields - bars), '|');
    // For example "~T|a|" has two bars, gains six empty fields, and gets the bounds as fields nine
    // and ten.
    return kept + "$" + hexUpper(ramStart) + "|$" + hexUpper(ramEnd) + "|";
}

TableRow parseTableRow(const std::string& line, int columns) {
    const std::vector<std::string> f = splitFields(line);
    auto at = [&](std::size_t i) { return i < f.size() ? f[i] : std::string {}; };
    TableRow row;
    row.type = at(0);
    row.name = at(1);
    row.writeInput = at(2);
    // A negative count gives no cells; the output is read from field 3 + columns, so the count
    // must match the stored line.
    const auto n = static_cast<std::size_t>(std::max(columns, 0));
    row.cells.reserve(n);
    for (std::size_t c = 0; c < n; ++c) row.cells.push_back(at(3 + c));
    row.output = at(3 + n);
    return row;
}

std::string tableRowLine(const TableRow& row) {
    std::string line = joinFields({row.type, row.name, row.writeInput});
    appendFields(line, row.cells);
    appendFields(line, {row.output});
    return line;
}

std::vector<TableBlock> tableBlocksOf(const std::vector<std::string>& lines) {
    std::vector<TableBlock> tables;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() <= 1) continue;
        // The indices point into lines, so they go stale once lines are inserted or removed.
        if (isTableHeader(lines[i])) tables.push_back(TableBlock {i, {}});
        else if (!tables.empty()) tables.back().rows.push_back(i);
    }
    return tables;
}

bool removeTable(std::vector<std::string>& lines, const std::string& name) {
    // A list of fewer than two lines is reported as holding no table, without being searched.
    if (lines.size() < 2) return false;
    return removeHeaderBlock(lines, [&](const std::string& line) {
        return isTableHeader(line) && parseTableHeader(line).name == name;
    });
}

}  // namespace z7
