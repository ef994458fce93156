/*
 * Turns the project's raw display, table and speech-report line lists into structured records for
 * the documentation parts. Each reader parses header lines with the list helpers. It also keeps
 * the header's fields as stored in StoredFields, so the documentation can print a value exactly as
 * the project holds it. Tables bound their column count before rows are parsed.
 */
#include "doc/ProjectLines.h"

#include "app/Text.h"
#include "app/BlockLines.h"

#include <algorithm>

namespace z7 {

std::vector<DisplayPage> indexedDisplays(const std::vector<std::string>& displayLines) {
    std::vector<DisplayPage> pages;
    // The name comes from the indexed header line. The page itself is read from the first header
    // in the list that bears that name, so displays sharing a name all read the same first page.
    for (const auto& [key, at] : indexDisplays(displayLines)) {
        const std::string name = parseDisplayHeader(displayLines[at]).name;
        std::size_t first = 0;
        while (!isDisplayHeader(displayLines[first]) || parseDisplayHeader(displayLines[first]).name != name) ++first;
        pages.push_back({parseDisplayHeader(displayLines[first]), {headerFields(displayLines[first])},
                         displayTextLines(displayLines, first)});
    }
    return pages;
}

const std::string& StoredFields::at(std::size_t i) const {
    // An index past the end returns a shared empty string, so a missing field prints as blank.
    static const std::string none;
    return i < fields.size() ? fields[i] : none;
}

std::vector<std::string> displaySlotNames(const DisplayTextLine& line) {
    std::vector<std::string> names;
    for (const std::string& slot : line.variables) {
        // The scan stops at the first slot shorter than 3 characters; any longer slots after it
        // are ignored.
        if (slot.size() < 3) break;
        names.push_back(slot);
    }
    return names;
}

std::vector<TableSetup> tablesOf(const std::vector<std::string>& tableLines) {
    std::vector<TableSetup> tables;
    for (const TableBlock& block : tableBlocksOf(tableLines)) {
        const std::string& line = tableLines[block.header];
        TableSetup table {parseTableHeader(line), {headerFields(line)}, 0, {}};
        // A damaged count must not make the readers walk millions of empty fields.
        table.columnCount = std::min(table.header.columns, MaxTableColumns);
        for (std::size_t row : block.rows) table.rows.push_back(parseTableRow(tableLines[row], table.columnCount));
        tables.push_back(std::move(table));
    }
    return tables;
}

std::vector<SpeechReportSetup> speechReportsOf(const std::vector<std::string>& reportLines) {
    std::vector<SpeechReportSetup> reports;
    for (const std::string& line : reportLines) {
        // Lines before the first header, and empty lines, are dropped.
        if (isSpeechHeader(line)) reports.push_back({parseSpeechHeader(line), {headerFields(line)}, {}});
        else if (!reports.empty() && !line.empty()) reports.back().lines.push_back(parseSpeechLine(line));
    }
    return reports;
}

}  // namespace z7
