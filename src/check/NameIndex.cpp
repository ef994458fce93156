/*
 * Keeps the check's name tables: the definitions of each name, a count for each module target, and
 * a read count for each name. Definitions and targets are rebuilt with clearDefinitions and then
 * addDefinitions for each part. Use counts change through countUses, which adds delta once per
 * read, so a part's reads can be added with a positive delta and taken back with the matching
 * negative one.
 */
#include "check/NameIndex.h"

namespace z7 {

const char* nameKindText(NameKind kind) {
    switch (kind) {
    case NameKind::Float: return "a Float variable";
    case NameKind::Integer: return "an Integer variable";
    case NameKind::Status: return "a Status variable";
    case NameKind::String: return "a String variable";
    case NameKind::Tx: return "a TX entry";
    case NameKind::Rx: return "an RX entry";
    case NameKind::Timer: return "a timer";
    case NameKind::Trigger: return "a trigger";
    case NameKind::Fixed: return "a system value";
    }
    return "a variable";
}

// True only for digits, '-' and '.' with at least one digit: "-1.5" and "3-2" count as numbers,
// while "-" and "" do not.
bool isNumberText(const std::string& text) {
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '-' && c != '.') return false;
    }
    return digit;
}

const std::vector<NameDefinition>* NameIndex::find(const std::string& name) const {
    const auto found = definitions_.find(name);
    return found == definitions_.end() ? nullptr : &found->second;
}

bool NameIndex::isModuleTarget(const std::string& name) const {
    // Module pointers and display objects are looked up by the text before the first period.
    return moduleTargets_.count(name.substr(0, name.find('.'))) > 0;
}

int NameIndex::useCount(const std::string& name) const {
    const auto found = uses_.find(name);
    return found == uses_.end() ? 0 : found->second;
}

void NameIndex::clear() {
    definitions_.clear();
    moduleTargets_.clear();
    uses_.clear();
}

void NameIndex::clearDefinitions() {
    definitions_.clear();
    moduleTargets_.clear();
}

void NameIndex::addDefinitions(const PartNames& part) {
    // A name defined by several parts keeps one definition per writer, in the order the parts are
    // added.
    for (const auto& [name, definition] : part.defined) definitions_[name].push_back(definition);
    for (const std::string& target : part.moduleTargets) ++moduleTargets_[target];
}

void NameIndex::countUses(const std::vector<std::string>& used, int delta) {
    for (const std::string& name : used) {
        int& count = uses_[name];
        count += delta;
        // A name read twice in one part moves by twice delta; erasing it at 0 or below means
        // useCount reports 0 and the map keeps only names still read.
        if (count <= 0) uses_.erase(name);
    }
}

}  // namespace z7
