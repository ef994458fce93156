#pragma once
// The messages of the last compile as findings, with the place each one names, so that the Problems
// list shows them beside the check's own and opens them the same way.
#include "app/Project.h"
#include "check/Finding.h"

#include <string>
#include <vector>

namespace z7 {

inline constexpr const char* CompileRuleId = "compile";

// Every message an error; the place is the ladder cell, display, table, speech report, BASIC module
// or module instance the message ends with, or the project when it names none.
std::vector<Finding> compileErrorFindings(const std::vector<std::string>& messages, const Project& project);

}  // namespace z7
