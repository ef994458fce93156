#pragma once
// The semantic difference of two versions of a project: what an engineer changed, by section and
// object, rather than by file line. Compile results (RAM blocks, save dates) are no difference.
#include "app/Project.h"

#include <functional>
#include <string>
#include <vector>

namespace z7 {

class ModuleLibrary;

enum class Change { Added, Removed, Changed };
const char* changeText(Change change);  // "added", "removed", "changed"

struct Difference {
    std::string section;  // "project", "card", "instance", "ladder", "display", "tx", "rx", "table",
                          // "speech", "phrase", "basic", "source"
    std::string object;   // the instance, rung, row, table... it concerns
    Change change = Change::Changed;
    std::string detail;   // what changed in it, "name: before -> after"; may be empty
    std::vector<std::string> lines;  // the unified text difference of a BASIC source

    bool operator==(const Difference&) const = default;
};

// The text of a BASIC source file of one side, false when it is not found.
using SourceReader = std::function<bool(const std::string& fileName, std::vector<std::string>& lines)>;

struct DiffOptions {
    const ModuleLibrary* library = nullptr;  // names the bindings by the definitions' prompts
    SourceReader sourceBefore;               // without them no source is compared
    SourceReader sourceAfter;
};

std::vector<Difference> diffProjects(const Project& before, const Project& after, const DiffOptions& options = {});

// "~ instance WETWELL: Value at 4 mA: 0 -> 1", "+ instance PUMP3", then the source lines.
std::vector<std::string> differenceLines(const Difference& difference);

}  // namespace z7
