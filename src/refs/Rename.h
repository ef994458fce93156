#pragma once
// Renaming an instance, a BASIC module, a variable of a BASIC source, a display, a table or a
// speech report, with every place that names it: the project's sections and, for a BASIC variable,
// the source file and the lines of every module made from it. A plan is made first (what changes,
// or why the new name is refused); applying it writes the sources atomically and then the project.
#include "refs/NameSites.h"

#include <functional>
#include <string>
#include <vector>

namespace z7 {

// What is renamed. A BASIC variable (kind Entry) is named by its source file and its name there.
struct RenameTarget {
    SiteKind kind = SiteKind::Instance;
    std::string name;
    std::string sourceFile;  // a BASIC variable's source file

    bool operator==(const RenameTarget&) const = default;
};

// "module PUMP1", "display Main", "variable FLOW of PUMP.BAS", ...
std::string targetText(const RenameTarget& target);

// The path of a BASIC source file of the project, empty when it cannot be found.
using SourceLocator = std::function<std::string(const std::string& fileName)>;
// The sources beside the project file first, then in the BASIC directory.
SourceLocator sourcesBeside(const std::string& projectPath, const std::string& basicDirectory);

struct PlannedChange {
    NameSite site;
    std::string before;
    std::string after;
};

struct SourceChange {
    std::string fileName;
    std::string path;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::size_t> changedLines;  // counted from 0
};

struct RenamePlan {
    std::string error;  // why the rename is refused; empty when it can be applied
    RenameTarget target;
    std::string newName;
    std::vector<PlannedChange> changes;
    std::vector<SourceChange> sources;

    bool ok() const { return error.empty(); }
    // One line per place: "module PUMP1, entry 3 (input Level): PUMP1.Lvl -> PUMP2.Lvl", then the
    // source lines "PUMP.BAS line 12: ...".
    std::vector<std::string> lines() const;
};

// What a name given by the user may stand for: instances, BASIC modules, displays, tables, speech
// reports, and "MODULE.VARIABLE" for an output of a BASIC module (its source's variable).
std::vector<RenameTarget> renameTargetsOf(const Project& project, const std::string& name);

RenamePlan planRename(const Project& project, const ModuleLibrary& library, const RenameTarget& target,
                      const std::string& newName, const SourceLocator& sources);

// Writes the plan's sources (all or none) and then changes the project. False, with the message in
// error and nothing changed, when a source cannot be written.
bool applyRename(Project& project, const ModuleLibrary& library, const RenamePlan& plan, std::string& error);

}  // namespace z7
