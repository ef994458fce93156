#pragma once
// Readings of the project's text-line lists (displays, tables, speech reports) as the
// documentation and the cross reference need them.
#include "app/Project.h"
#include "app/SpeechLines.h"
#include "app/TableLines.h"
#include "editors/DisplayList.h"

#include <string>
#include <vector>

namespace z7 {

// Fields of the header lines, counted from the name.
constexpr std::size_t DisplayPortField = 1, DisplayNumberField = 2, DisplayFontField = 3;
constexpr std::size_t TableRowsField = 4, TableColumnsField = 5, TableCharsField = 6;
constexpr std::size_t SpeechBoardField = 6;

// A header's fields as the project holds them ("03" stays "03"), for the documentation.
struct StoredFields {
    std::vector<std::string> fields;
    const std::string& at(std::size_t i) const;
};

struct DisplayPage {
    DisplayHeader header;
    StoredFields stored;  // name, port, number, font, trigger
    std::vector<DisplayTextLine> textLines;
};

// The displays in index order (ports, then numbers), each read from the first header that bears
// its name, as the display list names them.
std::vector<DisplayPage> indexedDisplays(const std::vector<std::string>& displayLines);
// The slot names of a text line in order, up to the first one of fewer than 3 characters (a free
// slot holds its own number).
std::vector<std::string> displaySlotNames(const DisplayTextLine& line);

struct TableSetup {
    TableHeader header;
    StoredFields stored;  // name, selectors, trigger, rows, columns, characters, ...
    int columnCount = 0;  // the "#Cols" field alone, bounded to what a table can hold
    std::vector<TableRow> rows;
};

// Every table of the table list, in list order.
std::vector<TableSetup> tablesOf(const std::vector<std::string>& tableLines);

struct SpeechReportSetup {
    SpeechHeader header;
    StoredFields stored;  // name, the five variables, board
    std::vector<SpeechLine> lines;
};

std::vector<SpeechReportSetup> speechReportsOf(const std::vector<std::string>& reportLines);

}  // namespace z7
