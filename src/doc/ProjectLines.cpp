#include "doc/ProjectLines.h"

#include "app/Text.h"
#include "app/BlockLines.h"

#include <algorithm>

namespace z7 {

std::vector<DisplayPage> indexedDisplays(const std::vector<std::string>& displayLines) {
    std::vector<DisplayPage> pages;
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
    static const std::string none;
    return i < fields.size() ? fields[i] : none;
}

std::vector<std::string> displaySlotNames(const DisplayTextLine& line) {
    std::vector<std::string> names;
    for (const std::string& slot : line.slots) {
        if (slot.size() < 3) break;
        names.push_back(slot);
    }
    return names;
}

std::vector<TableSetup> tablesOf(const std::vector<std::string>& tableLines) {
    std::vector<TableSetup> tables;
    for (const std::string& line : tableLines) {
        if (isTableHeader(line)) {
            TableSetup table {parseTableHeader(line), {headerFields(line)}, 0, {}};
            // The columns count on their own, whatever the other sizes hold; a damaged count must
            // not make the readers walk millions of empty fields.
            table.columnCount = std::clamp(intOr(table.stored.at(TableColumnsField), 0), 0, MaxTableColumns);
            tables.push_back(std::move(table));
        } else if (!tables.empty() && line.size() >= 2) {
            tables.back().rows.push_back(parseTableRow(line, tables.back().columnCount));
        }
    }
    return tables;
}

std::vector<SpeechReportSetup> speechReportsOf(const std::vector<std::string>& reportLines) {
    std::vector<SpeechReportSetup> reports;
    for (const std::string& line : reportLines) {
        if (isSpeechHeader(line)) reports.push_back({parseSpeechHeader(line), {headerFields(line)}, {}});
        else if (!reports.empty() && !line.empty()) reports.back().lines.push_back(parseSpeechLine(line));
    }
    return reports;
}

}  // namespace z7
