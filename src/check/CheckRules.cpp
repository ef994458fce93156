/*
 * Shared pieces of the check: the sink that stamps each finding with its rule, the joined table of
 * every rule group, and text and kind helpers the groups call. A FindingSink holds references to
 * one rule and one findings vector, so both must outlive it, and each add appends in call order.
 */
#include "check/CheckRules.h"

namespace z7 {

void FindingSink::add(CheckPlace place, std::string message) {
    // Severity and id come from the rule the sink was built for, so a check function supplies only
    // the place and the message.
    findings_.push_back({rule_.severity, rule_.id, std::move(message), std::move(place)});
}

std::vector<CheckRule> allCheckRules() {
    std::vector<CheckRule> rules;
    // Groups are copied in this fixed order, typeRules first and capacityRules last; a group not
    // listed here never runs.
    for (const auto* group : {&typeRules(), &nameRules(), &ioRules(), &sectionRules(), &basicRules(), &capacityRules()})
        rules.insert(rules.end(), group->begin(), group->end());
    return rules;
}

// Entry numbers are passed straight to definition.entry, so e counts from 1 as in the rest of the
// check.
std::string entryLabel(const Modul& definition, int e) { return "\"" + definition.entry(e).prompt + "\""; }

std::string definerText(const NameDefinition& definition) {
    const CheckPlace& place = definition.place;
    switch (place.area) {
    case CheckArea::Module: return "module " + place.object;
    case CheckArea::Ladder: return "ladder rung " + std::to_string(place.row);
    case CheckArea::Telemetry: return place.object + " row " + std::to_string(place.row);
    case CheckArea::Table: return "table " + place.object;
    case CheckArea::Speech: return "speech report " + place.object;
    case CheckArea::Basic: return "BASIC module " + place.object;
    default: return "the system";
    }
}

bool kindFits(NameKind kind, char databaseLetter) {
    switch (kind) {
    case NameKind::Fixed: return true;
    case NameKind::Rx: return databaseLetter == 'F' || databaseLetter == 'I' || databaseLetter == 'D';
    case NameKind::Float: return databaseLetter == 'F';
    case NameKind::Integer:
    case NameKind::Timer: return databaseLetter == 'I';
    case NameKind::Status:
    case NameKind::Trigger: return databaseLetter == 'D';
    case NameKind::String: return databaseLetter == 'S';
    case NameKind::Tx: return false;
    }
    return false;
}

}  // namespace z7
