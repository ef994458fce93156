/*
 * Converts four-letter entry codes to radio choices and back, and holds one library definition's
 * prompts, suffixes and codes in per-row arrays indexed 1 to Rows. showDefinition fills the
 * arrays. Each selection then first commits the previous cell, storing its prompt string and a
 * code rebuilt from the current choices. After that it loads the new cell's text and moves the
 * choices to its code. editCell writes each keystroke straight into the selected cell.
 */
#include "library/DefinitionPanel.h"

#include <cstring>

namespace z7 {

namespace {

int indexIn(const char* letters, char letter) {
    // A zero letter is refused: strchr would otherwise find the terminator and return the string's
    // length.
    const char* at = letter ? std::strchr(letters, letter) : nullptr;
    return at ? static_cast<int>(at - letters) : -1;
}

}  // namespace

std::string DefinitionPanel::cardSpecText(const std::array<int, 10>& cardSpec) {
    // A zero card number gives empty text. The card and cage are always written, and later fields
    // only when positive: {3,1,5,0,7,0,…} gives "3,1,5,7".
    if (cardSpec[0] == 0) return {};
    std::string text = std::to_string(cardSpec[0]) + "," + std::to_string(cardSpec[1]);
    for (std::size_t i = 2; i < cardSpec.size(); ++i)
        if (cardSpec[i] > 0) text += "," + std::to_string(cardSpec[i]);
    return text;
}

void DefinitionPanel::showCode(const std::string& code, Choices& choices) {
    // Codes shorter than four letters read as "FISS", so the three-letter defaults "FIS" and "FOS"
    // set choices 0, 0, 0. The direction letter, position 2, is not shown.
    const std::string shown = code.size() < 4 ? std::string("FISS") : code;
    if (const int i = indexIn(DatabaseLetters, shown[0]); i >= 0) choices.database = i;
    if (const int i = indexIn(SizeLetters, shown[2]); i >= 0) choices.size = i;
    if (const int i = indexIn(GroupingLetters, shown[3]); i >= 0) choices.grouping = i;
}

std::string DefinitionPanel::buildCode(const Choices& choices, bool output) {
    // Example: database 2, size 1 and grouping 3 for an output give "DOAA". Any size other than 1
    // keeps 'S', and out-of-range choices keep 'F' and 'S'.
    std::string code = output ? "FOSS" : "FISS";
    if (choices.size == 1) code[2] = 'A';
    if (choices.database >= 0 && choices.database < 6) code[0] = DatabaseLetters[choices.database];
    if (choices.grouping >= 0 && choices.grouping < 7) code[3] = GroupingLetters[choices.grouping];
    return code;
}

void DefinitionPanel::showDefinition(const std::string& definitionName) {
    open_ = true;
    promptString_.clear();
    cell_ = Cell::None;
    row_ = 0;
    number_ = library_.findDefinitionByName(definitionName);
    const Modul& modul = library_.definition(number_);
    cardSpec_ = cardSpecText(modul.cardSpec);
    // Categories above 100 are stored 100 higher; 103, for example, gives categoryChoice_ 3 with
    // codeInZex7_ false.
    codeInZex7_ = modul.category < 101;
    const int category = codeInZex7_ ? modul.category : modul.category - 100;
    categoryChoice_ = category >= 1 && category <= CategoryCount ? category : 0;
    name_ = modul.name;
    description_ = modul.description;
    // Every row is reset first, so rows past this definition's entries don't keep the previous
    // definition's texts.
    for (int r = 1; r <= Rows; ++r) {
        inputPrompts_[static_cast<std::size_t>(r)].clear();
        outputPrompts_[static_cast<std::size_t>(r)].clear();
        outputSuffixes_[static_cast<std::size_t>(r)].clear();
        inputCodes_[static_cast<std::size_t>(r)] = "FIS";
        outputCodes_[static_cast<std::size_t>(r)] = "FOS";
    }
    const int inputs = modul.inputsAndConstants();
    for (int r = 1; r <= inputs && r <= Rows; ++r) {
        inputPrompts_[static_cast<std::size_t>(r)] = modul.entries[static_cast<std::size_t>(r)].prompt;
        inputCodes_[static_cast<std::size_t>(r)] = modul.entries[static_cast<std::size_t>(r)].code;
    }
    // Outputs follow the inputs and constants in entries: with 3 inputs and 2 constants, output 1
    // is entry 6.
    for (int r = 1; r <= modul.outputCount && inputs + r <= MaxEntries; ++r) {
        const ModuleEntry& entry = modul.entries[static_cast<std::size_t>(inputs + r)];
        outputPrompts_[static_cast<std::size_t>(r)] = entry.prompt;
        outputSuffixes_[static_cast<std::size_t>(r)] = entry.suffix;
        outputCodes_[static_cast<std::size_t>(r)] = entry.code;
    }
}

// Returns nullptr for Cell::None or a row outside 1..Rows. Callers use that to mean there is
// nothing to write.
std::string* DefinitionPanel::cellText(Cell cell, int row) {
    if (row < 1 || row > Rows) return nullptr;
    const auto r = static_cast<std::size_t>(row);
    switch (cell) {
    case Cell::InputPrompt: return &inputPrompts_[r];
    case Cell::OutputPrompt: return &outputPrompts_[r];
    case Cell::OutputSuffix: return &outputSuffixes_[r];
    case Cell::None: break;
    }
    return nullptr;
}

void DefinitionPanel::commit() {
    std::string* text = cellText(cell_, row_);
    if (!text) return;
    *text = promptString_;
    // Both output columns share one code, the row's output code.
    const bool output = cell_ != Cell::InputPrompt;
    (output ? outputCodes_ : inputCodes_)[static_cast<std::size_t>(row_)] = buildCode(choices(), output);
}

void DefinitionPanel::selectInputRow(int row) {
    if (row < 1 || row > Rows) return;
    // The commit must come before cell_ and row_ change, or the old text and choices would be
    // stored under the new row.
    commit();
    cell_ = Cell::InputPrompt;
    row_ = row;
    promptString_ = inputPrompts_[static_cast<std::size_t>(row)];
    Choices shown = choices();
    // Letters that match no choice leave the current radio choice where it is.
    showCode(inputCodes_[static_cast<std::size_t>(row)], shown);
    database_ = shown.database;
    size_ = shown.size;
    grouping_ = shown.grouping;
}

void DefinitionPanel::selectOutputCell(int row, int column) {
    if (row < 1 || row > Rows || column < 1 || column > 2) return;
    commit();
    cell_ = column == 1 ? Cell::OutputPrompt : Cell::OutputSuffix;
    row_ = row;
    // cellText cannot be null here: the row was checked, and cell_ is one of the two output cells.
    promptString_ = *cellText(cell_, row);
    Choices shown = choices();
    showCode(outputCodes_[static_cast<std::size_t>(row)], shown);
    database_ = shown.database;
    size_ = shown.size;
    grouping_ = shown.grouping;
}

void DefinitionPanel::editCell(const std::string& text) {
    promptString_ = text;
    // With nothing selected the text is only kept in promptString_.
    if (std::string* cell = cellText(cell_, row_)) *cell = text;
}

}  // namespace z7
