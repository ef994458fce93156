#pragma once
// "Define Module for Library": one module definition shown in full, with every entry code spelled out
// as radio choices. The engineer may walk the entries and try other choices; nothing is written back.
#include "app/Project.h"
#include "library/ModuleLibrary.h"

#include <array>
#include <string>

namespace z7 {

class DefinitionPanel {
public:
    static constexpr const char* Caption = "Define Module for Library";
    static constexpr int Rows = MaxEntries;  // both grids show 40 rows

    enum class Cell { None, InputPrompt, OutputPrompt, OutputSuffix };
    // The radio choices of a code's positions 1, 3 and 4, in the order the groups list them.
    static constexpr const char* DatabaseLetters = "FIDTAS";  // "Float Pt" ... "String"
    static constexpr const char* SizeLetters = "SA";          // "Single", "Array"
    static constexpr const char* GroupingLetters = "SETACGM"; // "Standard" ... "Module Ptr"

    explicit DefinitionPanel(const ModuleLibrary& library) : library_(library) {}

    // showDefinition: fills the panel from the library's definition of that name.
    void showDefinition(const std::string& definitionName);
    // closeDefinition ("Cancel"): what was typed or chosen is dropped.
    void closeDefinition() { open_ = false; }
    bool isOpen() const { return open_; }

    // Clicks on the grids (rows 1 to 40; column 1 prompt, 2 suffix): commit the edited cell first.
    void selectInputRow(int row);
    void selectOutputCell(int row, int column);
    // A key released in "Prompt String:".
    void editCell(const std::string& text);
    // The radio groups, by their index in the lists above (-1: nothing chosen).
    void chooseDatabase(int index) { database_ = index; }
    void chooseSize(int index) { size_ = index; }
    void chooseGrouping(int index) { grouping_ = index; }

    // The radio choices that show a code; a choice stays where the code's letter has none.
    struct Choices {
        int database = -1;
        int size = -1;
        int grouping = -1;
    };
    static void showCode(const std::string& code, Choices& choices);
    // The code built from the choices for an input or an output row.
    static std::string buildCode(const Choices& choices, bool output);
    // The "Card #,cage#,type,type,type..." text of a cardSpec.
    static std::string cardSpecText(const std::array<int, 10>& cardSpec);

    int number() const { return number_; }
    const std::string& name() const { return name_; }
    int categoryChoice() const { return categoryChoice_; }  // 1 to 5, or 0 for none
    bool codeInZex7() const { return codeInZex7_; }
    const std::string& cardSpec() const { return cardSpec_; }
    const std::string& description() const { return description_; }
    const std::string& inputPrompt(int row) const { return inputPrompts_.at(static_cast<std::size_t>(row)); }
    const std::string& outputPrompt(int row) const { return outputPrompts_.at(static_cast<std::size_t>(row)); }
    const std::string& outputSuffix(int row) const { return outputSuffixes_.at(static_cast<std::size_t>(row)); }
    const std::string& inputCode(int row) const { return inputCodes_.at(static_cast<std::size_t>(row)); }
    const std::string& outputCode(int row) const { return outputCodes_.at(static_cast<std::size_t>(row)); }
    Cell editedCell() const { return cell_; }
    int editedRow() const { return row_; }
    const std::string& promptString() const { return promptString_; }
    Choices choices() const { return {database_, size_, grouping_}; }

private:
    void commit();
    std::string* cellText(Cell cell, int row);

    const ModuleLibrary& library_;
    bool open_ = false;
    int number_ = 0;
    std::string name_;
    int categoryChoice_ = 0;
    bool codeInZex7_ = false;
    std::string cardSpec_;
    std::string description_;
    // Rows 1 to 40 (index 0 unused).
    std::array<std::string, Rows + 1> inputPrompts_;
    std::array<std::string, Rows + 1> outputPrompts_;
    std::array<std::string, Rows + 1> outputSuffixes_;
    std::array<std::string, Rows + 1> inputCodes_;
    std::array<std::string, Rows + 1> outputCodes_;
    Cell cell_ = Cell::None;
    int row_ = 0;
    std::string promptString_;
    int database_ = -1;
    int size_ = -1;
    int grouping_ = -1;
};

}  // namespace z7
