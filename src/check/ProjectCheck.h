#pragma once
// The project check: runs every rule over the project and the module library and returns what it
// found. It keeps what it saw of each part (each module instance, the ladder, the displays, ...)
// with the findings of the rules that read it; a run compares the project with that copy and
// re-runs only the rules whose parts changed, so a re-check after one edit is cheap.
#include "app/Project.h"
#include "check/CheckRules.h"
#include "check/Finding.h"
#include "check/NameIndex.h"
#include "library/ModuleLibrary.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace z7 {

class ProjectCheck {
public:
    ProjectCheck();
    explicit ProjectCheck(std::vector<CheckRule> rules);

    // Checks the project; basicDirectory is where the BASIC sources and object files lie (empty:
    // they are not looked at). The findings are in rule order, each rule's in project order.
    const std::vector<Finding>& run(const Project& project, const ModuleLibrary& library, const std::string& basicDirectory);
    const std::vector<Finding>& findings() const { return findings_; }
    const std::vector<CheckRule>& rules() const { return rules_; }
    // Forgets every kept result: the next run checks everything.
    void reset();

private:
    static constexpr std::size_t ReadBits = 12;
    struct InstanceState {
        bool valid = false;
        Jobrecord record;
        PartNames names;
        std::uint64_t definitionsSeen = 0;
        std::vector<std::vector<Finding>> findings;  // by rule
    };
    struct RuleState {
        std::uint64_t key = UINT64_MAX;
        std::vector<Finding> findings;
    };
    struct Snapshot {
        CardCage cards;
        std::array<LadderRung, MaxLadderRows> ladder;
        int ladderGridRows = 0;
        std::vector<std::string> displays;
        std::vector<TelemetryRow> txRows, rxRows;
        std::vector<std::string> tables, speechReports, basicModules;
        std::uint32_t usedRam = 0, usedFlash = 0;
    };

    void updateParts(const Project& project);
    void updateInstances(const Project& project, const ModuleLibrary& library);
    void takeNames(std::size_t bit, PartNames now);
    void rebuildDefinitions();
    // Remembers the names a part defined or now defines when its definitions changed.
    void noteDefinitions(const PartNames& old, const PartNames& now);
    bool readsChangedName(const PartNames& part) const;

    std::vector<CheckRule> rules_;
    std::vector<RuleState> ruleStates_;
    std::vector<InstanceState> instances_;
    std::array<PartNames, ReadBits> partNames_;
    std::array<std::uint64_t, ReadBits> generation_ {};
    Snapshot seen_;
    bool fresh_ = true;
    bool definitionsChanged_ = false;
    bool usesChanged_ = false;
    std::unordered_set<std::string> changedNames_, changedTargets_;
    NameIndex names_;
    BasicSourceCache basicSources_;
    const ModuleLibrary* library_ = nullptr;
    std::string basicDirectory_;
    std::vector<Finding> findings_;
};

}  // namespace z7
