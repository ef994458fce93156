// Values of the wrong kind: a constant that is no number of its kind, an input bound to a variable
// of another kind than its definition asks for, a non-status variable on a ladder contact or coil.
#include "app/Text.h"
#include "cards/IoPoints.h"
#include "check/CheckRules.h"
#include "ladder/LadderCell.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace z7 {

namespace {

// 'D' counts as numeric here, and wantedText calls it a status.
bool isNumericLetter(char letter) { return letter == 'F' || letter == 'I' || letter == 'D'; }

// Card slot and cage entries follow the compiler's own card rule, which accepts a letter; the point
// of an I/O module is the I/O rules' business.
bool isCardEntry(const CheckInput& in, const Jobrecord& instance, int e) {
    const Modul& definition = in.library.definition(instance.definitionNumber);
    if (e == definition.cardSpec[0] || e == definition.cardSpec[1]) return true;
    return e <= 3 && ioKindOf(instance, in.library).has_value();
}

// The event log takes statuses and values alike on its points (the compile sizes its record by
// how many of them are statuses), whatever letter the library gives them.
constexpr int EventLogNumber = 168;
// For definition 168, entries 5 to 24 skip the kind check in checkBindingKinds.
bool takesAnyKind(const Jobrecord& instance, int e) { return instance.definitionNumber == EventLogNumber && e >= 5 && e <= 24; }

// What is wrong with a number written for a value of this database letter; empty when nothing.
std::string numberProblem(const std::string& text, char letter) {
    const std::string number(numberText(text));
    if (letter == 'F') {
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        if (number.empty() || end != number.c_str() + number.size()) return "not a number";
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return "out of range for a Float";
        return {};
    }
    std::int32_t value;
    if (parseInt(number, value)) return {};
    if (containsChar(number, '.')) return "a fraction where a whole number belongs";
    // Empty text and a lone '-' have no digits, and short-circuiting keeps number[0] from being
    // read on empty text.
    const bool digits = number.size() > 1 || (number.size() == 1 && number[0] != '-');
    const bool wholeNumber = digits && std::all_of(number.begin() + (number[0] == '-' ? 1 : 0), number.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
    return wholeNumber ? "out of range for an Integer" : "not a number";
}

const char* wantedText(char letter) {
    switch (letter) {
    case 'F': return "a Float value";
    case 'I': return "an Integer value";
    case 'D': return "a status";
    default: return "a String";
    }
}

// Checks numeric entries that are neither grouped 'M' nor card entries. An empty binding is only
// reported for constants. Number text is tested against the entry's letter. A name is reported
// only when the entry is a constant and the name is undefined, a case names.undefined skips.
void checkValues(const CheckInput& in, const Jobrecord& instance, FindingSink& sink) {
    const Modul& definition = in.library.definition(instance.definitionNumber);
    const int inputs = std::min(definition.inputsAndConstants(), MaxEntries);
    for (int e = 1; e <= inputs; ++e) {
        const ModuleEntry& entry = definition.entry(e);
        const std::string& value = instance.binding(e);
        if (!isNumericLetter(entry.databaseLetter()) || entry.grouping() == 'M' || isCardEntry(in, instance, e)) continue;
        const std::string head = instance.name + ": input " + entryLabel(definition, e);
        const CheckPlace place {CheckArea::Module, instance.name, e, 0};
        if (value.empty()) {
            if (entry.direction() == 'C') sink.add(place, head + " is empty; the module needs a constant there");
        } else if (isNumberText(value)) {
            const std::string problem = numberProblem(value, entry.databaseLetter());
            if (!problem.empty()) sink.add(place, head + " holds \"" + value + "\", " + problem);
        } else if (entry.direction() == 'C' && !in.names.isDefined(value)) {
            sink.add(place, head + " holds \"" + value + "\", not a number");
        }
    }
}

// Skips empty, numeric, 'M' grouped and event log entries. A name with no definition is skipped
// too, since names.undefined reports it. A finding is made only when no definition fits the
// letter, and it quotes the first definition.
void checkBindingKinds(const CheckInput& in, const Jobrecord& instance, FindingSink& sink) {
    const Modul& definition = in.library.definition(instance.definitionNumber);
    const int inputs = std::min(definition.inputsAndConstants(), MaxEntries);
    for (int e = 1; e <= inputs; ++e) {
        const ModuleEntry& entry = definition.entry(e);
        const char letter = entry.databaseLetter();
        const std::string& value = instance.binding(e);
        if (!isNumericLetter(letter) || entry.grouping() == 'M' || value.empty() || isNumberText(value) || takesAnyKind(instance, e))
            continue;
        const std::vector<NameDefinition>* found = in.names.find(value);
        if (!found || std::any_of(found->begin(), found->end(), [&](const NameDefinition& d) { return kindFits(d.kind, letter); }))
            continue;
        const NameDefinition& first = found->front();
        sink.add({CheckArea::Module, instance.name, e, 0},
                 instance.name + ": input " + entryLabel(definition, e) + " reads \"" + value + "\", " + nameKindText(first.kind) +
                     " of " + definerText(first) + ", where " + wantedText(letter) + " belongs");
    }
}

// The definition that makes a contact or coil wrong: for a contact none of its definitions is a
// status; for a coil another writer is no status.
const NameDefinition* misfit(const std::vector<NameDefinition>& found, bool coil) {
    const auto fits = [](const NameDefinition& d) { return kindFits(d.kind, 'D'); };
    if (coil) {
        const auto other = std::find_if(found.begin(), found.end(), [&](const NameDefinition& d) { return !d.coil && !fits(d); });
        return other == found.end() ? nullptr : &*other;
    }
    return std::any_of(found.begin(), found.end(), fits) ? nullptr : &found.front();
}

// Contacts are only taken from the columns before the coil column, and a coil only from that
// column. Unknown names are skipped, since names.undefined reports contacts.
void checkLadderKinds(const CheckInput& in, FindingSink& sink) {
    const Project& project = in.project;
    const int rows = std::clamp(project.ladderGridRows, 0, MaxLadderRows);
    for (int r = 0; r < rows; ++r) {
        const LadderRung& rung = project.ladderRows[static_cast<std::size_t>(r)];
        for (int c = 0; c <= LadderCoilColumn; ++c) {
            const int kind = rung.kinds[static_cast<std::size_t>(c)];
            const std::string& text = rung.texts[static_cast<std::size_t>(c)];
            const bool contact = (kind == CellOpen || kind == CellClosed) && c < LadderCoilColumn;
            const bool coil = kind == CellCoil && c == LadderCoilColumn;
            if (!contact && !coil) continue;
            const std::vector<NameDefinition>* found = in.names.find(text);
            const NameDefinition* wrong = found ? misfit(*found, coil) : nullptr;
            if (!wrong) continue;
            const std::string what = std::string(nameKindText(wrong->kind)) + " of " + definerText(*wrong);
            sink.add({CheckArea::Ladder, {}, r + 1, c + 1},
                     contact ? "ladder rung " + std::to_string(r + 1) + ", cell " + std::to_string(c + 1) + ": contact \"" + text +
                                   "\" reads " + what + "; a contact reads a status"
                             : "ladder rung " + std::to_string(r + 1) + ": coil \"" + text + "\" is also " + what +
                                   "; a coil writes a status");
        }
    }
}

// An instance of a type outside the library gets one finding, placed at entry 0.
void checkDefinition(const CheckInput& in, const Jobrecord& instance, FindingSink& sink) {
    if (!in.library.isDefined(instance.definitionNumber))
        sink.add({CheckArea::Module, instance.name, 0, 0}, instance.name + ": module type " + std::to_string(instance.definitionNumber) +
                                                                " is not in the module library");
}

}  // namespace

// types.definition reads only the modules. The other rules also read the definitions, so a changed
// definition elsewhere re-runs them.
const std::vector<CheckRule>& typeRules() {
    static const std::vector<CheckRule> rules {
        {"types.definition", Severity::Error, "A module instance is of a type the module library does not hold.", ReadsModules,
         nullptr, checkDefinition},
        {"types.value", Severity::Error, "A numeric input or constant holds no number of its kind.", ReadsModules | ReadsDefinitions,
         nullptr, checkValues},
        {"types.binding", Severity::Error, "An input reads a variable of another kind than its definition asks for.",
         ReadsModules | ReadsDefinitions, nullptr, checkBindingKinds},
        {"types.ladder", Severity::Error, "A ladder contact or coil names a variable that is not a status.",
         ReadsLadder | ReadsDefinitions, checkLadderKinds, nullptr},
    };
    return rules;
}

}  // namespace z7
