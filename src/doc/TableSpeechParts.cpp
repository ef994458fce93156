// The table part and the speech part.
#include "app/Text.h"
#include "doc/DocumentParts.h"
#include "doc/ProjectLines.h"

namespace z7 {

namespace {

// Cells are cut or padded to 10 characters plus a space. An empty leading field shows "---" and an
// empty value or output cell shows "RAM".
std::string tableCell(const std::string& field, bool leading) {
    return padRight(cut(field.empty() ? (leading ? "---" : "RAM") : field, 10), 10) + " ";
}

// Each column takes 11 characters to match tableCell. With 2 columns the heading is the fixed
// prefix, "  1" and "  2" each padded to 11, then "   OUTPUT".
std::string tableHeading(int columns) {
    std::string heading = "ROW  TYPE      READNAME   WRITESRC ";
    for (int c = 1; c <= columns; ++c) heading += padRight("  " + std::to_string(c), 11);
    return heading + "   OUTPUT";
}

// A cell that begins with a digit is a phrase number: its text (empty for a number with no
// phrase) and a blank. Anything else is a variable, in braces.
std::string speechCellText(const std::string& cell, const Project& project) {
    if (!startsWithDigit(cell)) return "{" + cell + "} ";
    const std::uint32_t number = speechPhraseNumber(cell);
    // A phrase number outside 1..SpeechMessageCount prints as a single blank instead of indexing
    // the messages.
    if (number < 1 || number > static_cast<std::uint32_t>(SpeechMessageCount)) return " ";
    return project.speechMessages[number] + " ";
}

}  // namespace

void appendTablePart(DocumentContext& doc) {
    doc.intro.appendSection('X', doc.output);
    for (const TableSetup& table : tablesOf(doc.project.tables)) {
        const TableHeader& header = table.header;
        doc.output.push_back("TABLE NAME=" + header.name + "  Read column ctrl=" + header.readSelector +
                             "  Write column ctrl=" + header.writeSelector);
        doc.output.push_back("Write trigger=" + header.writeTrigger + "  #Rows=" + table.stored.at(TableRowsField) +
                             "  #Cols=" + table.stored.at(TableColumnsField) +
                             "  #Output chars/string=" + table.stored.at(TableCharsField));
        int number = 0;
        for (const TableRow& row : table.rows) {
            // The heading is written just before the first row, so a table with no rows gets no
            // heading.
            if (++number == 1) doc.output.push_back(tableHeading(table.columnCount));
            // Numbers below 10 get an extra space, so "1" and "10" both take four characters
            // before the type column.
            std::string line = std::to_string(number) + "  " + (number < 10 ? " " : "") + tableCell(row.type, true) +
                               tableCell(row.name, true) + tableCell(row.writeInput, true);
            for (const std::string& cell : row.cells) line += tableCell(cell, false);
            doc.output.push_back(line + tableCell(row.output, false));
        }
        // Two empty lines follow each table.
        doc.output.emplace_back();
        doc.output.emplace_back();
    }
}

void appendSpeechPart(DocumentContext& doc) {
    const Project& project = doc.project;
    // The whole speech part, messages included, is left out when the project has no reports.
    if (project.speechReports.empty()) return;
    doc.intro.appendSection('V', doc.output);
    for (int m = 1; m < SpeechMessageCount; ++m) {
        const std::string& text = project.speechMessages[static_cast<std::size_t>(m)];
        // Only messages longer than one character are listed, each with its number; the loop
        // covers 1 to SpeechMessageCount - 1.
        if (text.size() > 1) doc.output.push_back(std::to_string(m) + " " + text);
    }
    doc.output.insert(doc.output.end(), {" ", " ", "REPORTS:", " "});
    bool first = true;
    for (const SpeechReportSetup& report : speechReportsOf(project.speechReports)) {
        // Two blank lines go between reports, but not before the first.
        if (!first) doc.output.insert(doc.output.end(), {" ", " "});
        first = false;
        const SpeechHeader& header = report.header;
        doc.output.push_back("RPT NAME=" + header.name + ", RPT Trig=" + header.variables[0] + ", RPT STOP=" + header.variables[1] +
                             ", LINE Trig=" + header.variables[2] + ", LINE SEL=" + header.variables[3] +
                             ", SCAN Trig=" + header.variables[4] + ", BOARD=" + report.stored.at(SpeechBoardField));
        int number = 0;
        for (const SpeechLine& cells : report.lines) {
            // Lines are numbered from 1 within each report.
            std::string line = std::to_string(++number) + " ";
            // Every filled cell is shown, the last phrase of a full line included.
            for (const std::string& cell : cells)
                if (!cell.empty()) line += speechCellText(cell, project);
            doc.output.push_back(line);
        }
    }
}

}  // namespace z7
