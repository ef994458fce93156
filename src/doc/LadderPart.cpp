// The ladder part: each drawn rung as a line of cell names over a line of character pictures.
#include "app/Text.h"
#include "doc/DocumentParts.h"
#include "ladder/LadderCell.h"

namespace z7 {

namespace {

// Each picture is 12 characters wide, matching the 11-character name column plus its space, except
// the coil's "( )". Kinds not listed draw blanks.
const char* cellPicture(int kind) {
    switch (kind) {
    case CellHorizontal: return "------------";
    case CellVertical: return "      |     ";
    case CellDown: return "------*-----";
    case CellAngle: return "------|     ";
    case CellClosed: return "-----|/|----";
    case CellOpen: return "-----| |----";
    case CellCoil: return "( )";
    case CellLeft: return "------*     ";
    default: return "            ";
    }
}

// These kinds carry a wire down into the same column of the next rung.
bool continuesDown(int kind) { return kind == CellVertical || kind == CellDown || kind == CellLeft; }

}  // namespace

void appendLadderPart(DocumentContext& doc) {
    doc.intro.appendSection('L', doc.output);
    const auto& rows = doc.project.ladderRows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const LadderRung& rung = rows[r];
        // A rung whose first cell kind is CellBlank or lower is not printed at all.
        if (rung.kinds[0] <= CellBlank) continue;
        std::string names = "  ";
        std::string drawing;
        for (std::size_t c = 0; c < LadderRung::Columns; ++c) {
            // Where the cell above carries a wire down, a bar is shown in place of this cell's
            // name. The first rung has nothing above it.
            const bool wireFromAbove = r > 0 && continuesDown(rows[r - 1].kinds[c]);
            names += padRight(cut(wireFromAbove ? "    |      " : rung.texts[c], 11), 11) + " ";
            drawing += cellPicture(rung.kinds[c]);
        }
        // The delays are added only when the coil column holds a coil.
        if (rung.kinds[LadderCoilColumn] == CellCoil) drawing += " ON=" + rung.onDelay + " OFF=" + rung.offDelay;
        doc.output.push_back(names);
        doc.output.push_back(drawing);
    }
}

}  // namespace z7
