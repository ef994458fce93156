/*
 * Builds a short label for an edit step from the ProjectChange it records. describeStep checks
 * each kind of change in a fixed order and counts how many kinds are present. When exactly one
 * kind changed, its text is used; otherwise the label is the generic "Change project". Instances,
 * the card cage and ladder rungs get specific text from helpers that compare the before and after
 * values, and every other kind gets a fixed phrase.
 */
#include "session/StepText.h"

#include "app/Text.h"
#include "cards/CardTypes.h"
#include "library/ModuleLibrary.h"

namespace z7 {

namespace {

// Takes the definition's suffix when it is not empty, else its prompt, trimmed. It falls back to
// "#" and the entry number when the library lacks the definition or that name is blank: entry 4
// with an empty suffix and a blank prompt gives "#4".
std::string entryName(const Jobrecord& record, int entry, const ModuleLibrary& library) {
    if (library.isDefined(record.definitionNumber)) {
        const ModuleEntry& e = library.definition(record.definitionNumber).entry(entry);
        const std::string name = trimBlanks(!e.suffix.empty() ? e.suffix : e.prompt);
        if (!name.empty()) return name;
    }
    return "#" + std::to_string(entry);
}

// Only a single splice that adds one record, removes one, or swaps one for one gets a specific
// label; several splices, or one splice over several records, give "Change instances".
std::string instanceStep(const Splices<Jobrecord>& splices, const ModuleLibrary& library) {
    if (splices.size() != 1) return "Change instances";
    const Splice<Jobrecord>& s = splices[0];
    if (s.before.empty() && s.after.size() == 1) return "Add instance " + s.after[0].name;
    if (s.after.empty() && s.before.size() == 1) return "Delete instance " + s.before[0].name;
    if (s.before.size() != 1 || s.after.size() != 1) return "Change instances";
    const Jobrecord& was = s.before[0];
    const Jobrecord& now = s.after[0];
    // A rename is named even when bindings or notes changed in the same step.
    if (was.name != now.name) return "Rename " + was.name + " to " + now.name;
    int changed = 0;
    int entry = 0;
    // Entries run from 1 to MaxEntries inclusive; the loop counts every differing binding but
    // keeps only the last one seen, which is used only when the count is one.
    for (int n = 1; n <= MaxEntries; ++n)
        if (was.binding(n) != now.binding(n)) {
            ++changed;
            entry = n;
        }
    if (changed == 1) {
        const std::string target = now.name + "." + entryName(now, entry, library);
        const std::string& value = now.binding(entry);
        // A value that is blank after trimming reads as clearing the entry rather than binding it
        // to spaces.
        return trimBlanks(value).empty() ? "Clear " + target : "Bind " + target + " to " + value;
    }
    // Notes are named only when no binding changed; one binding change together with a notes
    // change is labelled by the binding alone, and several binding changes fall to "Change
    // instance".
    if (changed == 0 && was.notes != now.notes) return "Edit notes of " + now.name;
    return "Change instance " + now.name;
}

std::string cardStep(const CardCage& was, const CardCage& now) {
    // Unit type is checked before display type and both before the cards, each returning early, so
    // only the first of these that differs is named.
    if (was.unitType != now.unitType) return std::string("Set unit type to ") + (now.unitType == CardCage::UnitType::ZEX3 ? "Z3" : "Z7");
    if (was.lcdType != now.lcdType) return "Set display type";
    int changed = 0;
    int cage = 0;
    int slot = 0;
    // Cages run from 1 to CageCount and slot values from 0; as with instance bindings, only a
    // single differing code gets its own label.
    for (int c = 1; c <= CardCage::CageCount; ++c)
        for (int s = 0; s < CardCage::SlotValues; ++s)
            if (was.code(c, s) != now.code(c, s)) {
                ++changed;
                cage = c;
                slot = s;
            }
    if (changed != 1) return "Change cards";
    const std::string type = trimBlanks(cardTypeInfo(drawnCode(now.code(cage, slot))).description);
    // Cage 1 is left unnamed: slot 3 in cage 1 gives "card 3", in cage 2 "card 3 of cage 2".
    const std::string card = cage == 1 ? "card " + std::to_string(slot) : "card " + std::to_string(slot) + " of cage " + std::to_string(cage);
    return "Set " + card + " to " + type;
}

std::string ladderStep(const Splices<LadderRung>& splices) {
    if (splices.size() != 1) return "Edit rungs";
    const Splice<LadderRung>& s = splices[0];
    // s.at counts from zero and the label from one: a splice at 11 with one rung after it reads
    // "Edit rung 12", or "Delete rung 12" when that rung is not used; three rungs after it read
    // "Edit rungs 12 to 14".
    const std::size_t first = s.at + 1;
    if (s.after.size() == 1) {
        const std::string rung = std::to_string(first);
        return s.after[0].isUsed() ? "Edit rung " + rung : "Delete rung " + rung;
    }
    return "Edit rungs " + std::to_string(first) + " to " + std::to_string(first + s.after.size() - 1);
}

}  // namespace

std::string describeStep(const ProjectChange& c, const ModuleLibrary& library) {
    int parts = 0;
    std::string text;
    // name is called only for the first changed kind, so the helpers for later kinds never run;
    // parts still counts them all to choose between that text and "Change project".
    const auto part = [&](bool changed, auto&& name) {
        if (!changed) return;
        if (++parts == 1) text = name();
    };
    part(!c.instances.empty(), [&] { return instanceStep(c.instances, library); });
    // cardCage holds the cage before the step in first and after it in second.
    part(c.cardCage.has_value(), [&] { return cardStep(c.cardCage->first, c.cardCage->second); });
    part(!c.ladderRows.empty(), [&] { return ladderStep(c.ladderRows); });
    part(c.ladderGridRows.has_value(), [] { return std::string("Change ladder rows"); });
    part(!c.basicModules.empty(), [] { return std::string("Edit BASIC modules"); });
    part(!c.displays.empty(), [] { return std::string("Edit displays"); });
    part(!c.txRows.empty() || !c.rxRows.empty(), [] { return std::string("Edit telemetry arrays"); });
    part(!c.tables.empty(), [] { return std::string("Edit tables"); });
    part(!c.speechMessages.empty(), [] { return std::string("Edit speech phrases"); });
    part(!c.speechReports.empty(), [] { return std::string("Edit speech reports"); });
    part(c.projectNotes.has_value(), [] { return std::string("Edit project notes"); });
    return parts == 1 ? text : "Change project";
}

}  // namespace z7
