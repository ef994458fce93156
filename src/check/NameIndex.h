#pragma once
// The names of the project as the check sees them: every name some part defines, with its kind and
// where it is defined, the names module pointers and display objects may point at, and how often
// each name is read. Each part of the project gives its own PartNames, so that a re-check after an
// edit recomputes only the parts that changed.
#include "app/Project.h"
#include "check/Finding.h"
#include "library/ModuleLibrary.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace z7 {

// Timers and triggers are kinds of their own: a trigger reads as a status, a timer as nothing else.
// Fixed names (GlobalRTC, ...) and RX rows may stand where any number is read.
enum class NameKind { Float, Integer, Status, String, Tx, Rx, Timer, Trigger, Fixed };
const char* nameKindText(NameKind kind);  // "a Float variable", "a timer", ...

struct NameDefinition {
    NameKind kind = NameKind::Float;
    CheckPlace place;
    bool coil = false;      // a ladder coil: a second writer is a double coil, not a clash
    bool implicit = false;  // made by the system (speech report statuses, coil timers, branch statuses)

    bool operator==(const NameDefinition&) const = default;
};

struct PartNames {
    std::vector<std::pair<std::string, NameDefinition>> defined;
    std::vector<std::string> moduleTargets;  // module records displays and module pointers can name
    std::vector<std::string> used;

    bool sameDefinitions(const PartNames& other) const {
        return defined == other.defined && moduleTargets == other.moduleTargets;
    }
};

// Whether a text is written as a number (digits, "-" and "."): the compiler takes it as a constant,
// never as a name.
bool isNumberText(const std::string& text);

// The names one part of the project defines and reads.
PartNames instanceNames(const Jobrecord& instance, const ModuleLibrary& library);
PartNames ladderNames(const Project& project);
PartNames displayNames(const Project& project);
PartNames telemetryNames(const Project& project);
PartNames tableNames(const Project& project);
PartNames speechNames(const Project& project);
PartNames basicNames(const Project& project);
PartNames fixedNames();

class NameIndex {
public:
    using Definitions = std::unordered_map<std::string, std::vector<NameDefinition>>;

    // Every definition of a name in project order, or nullptr when nothing defines it.
    const std::vector<NameDefinition>* find(const std::string& name) const;
    bool isDefined(const std::string& name) const { return find(name) != nullptr; }
    bool isModuleTarget(const std::string& name) const;
    int useCount(const std::string& name) const;
    const Definitions& definitions() const { return definitions_; }

    void clear();
    // Forgets the definitions and module targets, keeping the use counts.
    void clearDefinitions();
    void addDefinitions(const PartNames& part);
    void countUses(const std::vector<std::string>& used, int delta);

private:
    Definitions definitions_;
    std::unordered_map<std::string, int> moduleTargets_;
    std::unordered_map<std::string, int> uses_;
};

}  // namespace z7
