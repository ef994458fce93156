#pragma once
// What one ladder cell holds; the numbers are stored in the project file.
namespace z7 {

enum LadderCellKind : int {
    CellNeverSet = 0,  // drawn as blank, imposes nothing on its neighbours
    CellBlank = 1,
    CellHorizontal = 2,
    CellVertical = 3,
    CellDown = 4,    // wire continues right and branches down
    CellUp = 5,      // joins a wire from below
    CellAngle = 6,   // ends a lower branch and turns up
    CellClosed = 7,  // closed contact: the inverted status
    CellOpen = 8,
    CellCoil = 9,    // column 7 only
    CellLeft = 10,   // wire from the left joins a vertical wire
};

constexpr int LadderCoilColumn = 7;
constexpr int LadderLastKind = CellLeft;

// The cell pictures in the SYSTEM directory, loaded in the order of kinds 1 to 10.
inline constexpr const char* LadderPictureFiles[LadderLastKind + 1] = {
    nullptr,      "CBlank.BMP", "CLineH.BMP", "CLineV.BMP",  "CDown.BMP", "CUp.BMP",
    "CAngle.BMP", "CClosed.BMP", "COpen.BMP", "CCoil.BMP", "CLeft.BMP",
};

// The kind whose picture a cell is drawn with: a cell never set (or holding a value no picture
// belongs to) is drawn blank.
constexpr int drawnLadderKind(int kind) { return kind >= CellBlank && kind <= LadderLastKind ? kind : CellBlank; }

// Contacts and coils are drawn this much lower than the other cells, leaving their tag readable above.
constexpr int LadderTagBand = 11;
constexpr bool ladderKindHasTag(int kind) { return kind == CellClosed || kind == CellOpen || kind == CellCoil; }
constexpr int LadderMaxGridRowsByClick = 199;

}  // namespace z7
