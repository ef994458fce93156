/*
 * Runs the check rules incrementally. Each run compares the project with the snapshot in seen_,
 * part by part, and raises a per-bit generation counter for every part that differs. The names
 * each part and each module instance defines and reads are kept separately and folded into one
 * NameIndex: use counts are adjusted by difference, while definitions are rebuilt only when some
 * part's definitions changed. A per-instance rule runs again for an instance when its record
 * changed or when it reads a name whose definitions changed. A project rule runs again when the
 * sum of the generations of the bits it reads differs from its last run.
 */
#include "check/ProjectCheck.h"

#include <bit>

namespace z7 {

namespace {

// Each CheckReads value is expected to be one bit, and the index of its lowest set bit selects the
// slot in generation_ and partNames_. For example, a value of 8 gives slot 3.
std::size_t bitOf(CheckReads reads) { return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(reads))); }

// Copies now into seen and says so when they differ (or when nothing was seen yet).
template <typename T>
bool changed(T& seen, const T& now, bool fresh) {
    // On a fresh run the snapshot is overwritten and reported as changed even when equal, so every
    // part starts out as changed.
    if (!fresh && seen == now) return false;
    seen = now;
    return true;
}

}  // namespace

void ProjectCheck::noteDefinitions(const PartNames& old, const PartNames& now) {
    if (old.sameDefinitions(now)) return;
    definitionsChanged_ = true;
    // Names from both the old and the new part are added. A name that disappeared and one that
    // appeared both count as changed for readsChangedName.
    for (const PartNames* part : {&old, &now}) {
        for (const auto& [name, definition] : part->defined) changedNames_.insert(name);
        for (const std::string& target : part->moduleTargets) changedTargets_.insert(target);
    }
}

// A used name matches when it changed itself, or when its text before the first '.' is a changed
// module target. For example, "pump.speed" matches the target "pump". A name without '.' gets npos
// from find, so substr compares the whole name.
bool ProjectCheck::readsChangedName(const PartNames& part) const {
    for (const std::string& name : part.used)
        if (changedNames_.count(name) || (!changedTargets_.empty() && changedTargets_.count(name.substr(0, name.find('.')))))
            return true;
    return false;
}

ProjectCheck::ProjectCheck() : ProjectCheck(allCheckRules()) {}

// ruleStates_ parallels rules_ by index. Each key starts at UINT64_MAX, so the first computed key
// differs from it.
ProjectCheck::ProjectCheck(std::vector<CheckRule> rules) : rules_(std::move(rules)), ruleStates_(rules_.size()) {}

// seen_ and generation_ are kept. fresh_ makes the next run overwrite the snapshot, and the
// cleared instance and rule states make every rule run again.
void ProjectCheck::reset() {
    ruleStates_.assign(rules_.size(), {});
    instances_.clear();
    partNames_ = {};
    names_.clear();
    basicSources_.sources.clear();
    fresh_ = true;
}

// Uses are moved by subtracting the old set and adding the new one, only when they differ.
// noteDefinitions has to see the old names before they are overwritten.
void ProjectCheck::takeNames(std::size_t bit, PartNames now) {
    PartNames& old = partNames_[bit];
    if (old.used != now.used) {
        names_.countUses(old.used, -1);
        names_.countUses(now.used, 1);
        usesChanged_ = true;
    }
    noteDefinitions(old, now);
    old = std::move(now);
}

void ProjectCheck::updateParts(const Project& project) {
    // names is called only when the part differs, so an unchanged part is never re-extracted.
    const auto part = [&](CheckReads reads, bool differs, auto names) {
        if (!differs) return;
        ++generation_[bitOf(reads)];
        takeNames(bitOf(reads), names());
    };
    // The card cage and memory use define and read no names, so they take empty PartNames, but
    // their generations still rise.
    part(ReadsCards, changed(seen_.cards, project.cardCage, fresh_), [] { return PartNames {}; });
    // This is evaluated on its own line because || short-circuits. Written inline on the right of
    // ||, it would be skipped whenever the rungs changed, leaving the snapshot's row count stale.
    // The rx and flash lines below follow the same reason.
    const bool ladderRows = changed(seen_.ladderGridRows, project.ladderGridRows, fresh_);
    part(ReadsLadder, changed(seen_.ladder, project.ladderRows, fresh_) || ladderRows, [&] { return ladderNames(project); });
    part(ReadsDisplays, changed(seen_.displays, project.displays, fresh_), [&] { return displayNames(project); });
    const bool rx = changed(seen_.rxRows, project.rxRows, fresh_);
    part(ReadsTelemetry, changed(seen_.txRows, project.txRows, fresh_) || rx, [&] { return telemetryNames(project); });
    part(ReadsTables, changed(seen_.tables, project.tables, fresh_), [&] { return tableNames(project); });
    part(ReadsSpeech, changed(seen_.speechReports, project.speechReports, fresh_), [&] { return speechNames(project); });
    part(ReadsBasicModules, changed(seen_.basicModules, project.basicModules, fresh_), [&] { return basicNames(project); });
    const bool flash = changed(seen_.usedFlash, project.usedFlashBytes, fresh_);
    part(ReadsMemoryUse, changed(seen_.usedRam, project.usedRamBytes, fresh_) || flash, [] { return PartNames {}; });
    // The fixed names fill the ReadsFiles slot once, on the fresh run.
    if (fresh_) takeNames(bitOf(ReadsFiles), fixedNames());
}

// Instances are matched by position: a record at index i is compared with what was kept at index
// i.
void ProjectCheck::updateInstances(const Project& project, const ModuleLibrary& library) {
    const std::vector<Jobrecord>& now = project.instances();
    bool modules = now.size() != instances_.size();
    // Instances past the new count are dropped. Their uses are subtracted and their definitions
    // noted as removed.
    for (std::size_t i = now.size(); i < instances_.size(); ++i) {
        names_.countUses(instances_[i].names.used, -1);
        usesChanged_ = true;
        noteDefinitions(instances_[i].names, PartNames {});
    }
    instances_.resize(now.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        InstanceState& state = instances_[i];
        // A valid instance with an equal record keeps its names and findings.
        if (state.valid && state.record == now[i]) continue;
        PartNames names = instanceNames(now[i], library);
        if (names.used != state.names.used) {
            names_.countUses(state.names.used, -1);
            names_.countUses(names.used, 1);
            usesChanged_ = true;
        }
        noteDefinitions(state.names, names);
        state.names = std::move(names);
        state.record = now[i];
        state.valid = true;
        // Zero forces run to execute this instance's rules, because the skip in run needs
        // definitionsSeen != 0.
        state.definitionsSeen = 0;
        modules = true;
    }
    // The modules generation rises when the count changed or any record changed.
    if (modules) ++generation_[bitOf(ReadsModules)];
}

// Definitions are rebuilt from scratch: fixed names, then instances in order, then the listed
// parts. Displays, cards and memory use add none.
void ProjectCheck::rebuildDefinitions() {
    names_.clearDefinitions();
    names_.addDefinitions(partNames_[bitOf(ReadsFiles)]);
    for (const InstanceState& state : instances_) names_.addDefinitions(state.names);
    for (const CheckReads part : {ReadsTelemetry, ReadsLadder, ReadsTables, ReadsSpeech, ReadsBasicModules})
        names_.addDefinitions(partNames_[bitOf(part)]);
}

const std::vector<Finding>& ProjectCheck::run(const Project& project, const ModuleLibrary& library, const std::string& basicDirectory) {
    // A different library object, compared by address, or a different BASIC directory discards
    // every kept result.
    if (&library != library_ || basicDirectory != basicDirectory_) reset();
    library_ = &library;
    basicDirectory_ = basicDirectory;
    // On a fresh run both flags start true, so the definitions are built and the uses generation
    // rises.
    definitionsChanged_ = fresh_;
    changedNames_.clear();
    changedTargets_.clear();
    usesChanged_ = fresh_;
    updateParts(project);
    updateInstances(project, library);
    fresh_ = false;
    if (definitionsChanged_) {
        rebuildDefinitions();
        ++generation_[bitOf(ReadsDefinitions)];
    }
    if (usesChanged_) ++generation_[bitOf(ReadsUses)];
    // ReadsFiles rises on every call, so any rule that reads it gets a new key and runs each time.
    ++generation_[bitOf(ReadsFiles)];

    const CheckInput input {project, library, names_, basicDirectory_, basicSources_};
    const std::uint64_t definitions = generation_[bitOf(ReadsDefinitions)];
    for (InstanceState& state : instances_) {
        if (state.definitionsSeen == definitions) continue;
        // An instance that reads none of the names whose definitions changed keeps its findings.
        if (state.definitionsSeen != 0 && !readsChangedName(state.names)) {
            state.definitionsSeen = definitions;
            continue;
        }
        // All per-rule results of this instance are replaced, not merged.
        state.findings.assign(rules_.size(), {});
        for (std::size_t r = 0; r < rules_.size(); ++r) {
            if (!rules_[r].instance) continue;
            FindingSink sink(rules_[r], state.findings[r]);
            rules_[r].instance(input, state.record, sink);
        }
        state.definitionsSeen = definitions;
    }
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        if (!rules_[r].project) continue;
        // The key is the sum of the generations this rule reads. Generations only grow, so any
        // change raises the sum. For example, bits with generations 3 and 7 give a key of 10, and
        // one edit to the second gives 11.
        std::uint64_t key = 0;
        for (std::size_t bit = 0; bit < ReadBits; ++bit)
            if (rules_[r].reads & (1u << bit)) key += generation_[bit];
        RuleState& state = ruleStates_[r];
        if (state.key == key) continue;
        state.findings.clear();
        FindingSink sink(rules_[r], state.findings);
        rules_[r].project(input, sink);
        state.key = key;
    }

    // Output is in rule order. Within a rule, instance findings come in instance order, followed
    // by its project findings.
    findings_.clear();
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        if (rules_[r].instance)
            for (const InstanceState& state : instances_) findings_.insert(findings_.end(), state.findings[r].begin(), state.findings[r].end());
        findings_.insert(findings_.end(), ruleStates_[r].findings.begin(), ruleStates_[r].findings.end());
    }
    return findings_;
}

}  // namespace z7
