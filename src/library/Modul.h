#pragma once
// A module definition of the library and its entries, as Z7MODDEF.TXT describes them.
#include "app/Project.h"

#include <array>
#include <string>

namespace z7 {

// One entry of a definition: code (4 letters: database, direction, size, spec grouping), prompt, suffix.
struct ModuleEntry {
    std::string code;
    std::string prompt;
    std::string suffix;

    char letter(int position) const { return position >= 1 && position <= static_cast<int>(code.size()) ? code[position - 1] : ' '; }
    char databaseLetter() const { return letter(1); }
    char direction() const { return letter(2); }
    bool isArray() const { return letter(3) == 'A'; }
    char grouping() const { return letter(4); }
};

// One module definition of the library.
struct Modul {
    int category = 0;
    int inputCount = 0;
    int outputCount = 0;
    int constantCount = 0;
    std::string name;
    std::string description;  // may hold CR LF line breaks
    std::array<ModuleEntry, MaxEntries + 1> entries;  // 1 to 40
    std::array<int, 10> cardSpec {};

    ModuleEntry& entry(int n) { return numbered(entries, n); }
    const ModuleEntry& entry(int n) const { return numbered(entries, n); }
    int inputsAndConstants() const { return inputCount + constantCount; }
    int entryTotal() const { return inputCount + constantCount + outputCount; }
};

}  // namespace z7
