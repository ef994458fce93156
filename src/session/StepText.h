#pragma once
// The text of an edit step that its editor did not name, made from what changed:
// "Bind LVL.In to WETWELL.Val", "Add instance PUMP1", "Delete rung 12", "Set card 3 to Vacant".
#include "app/Project.h"
#include "app/ProjectChange.h"

#include <string>

namespace z7 {

class ModuleLibrary;

std::string describeStep(const ProjectChange& change, const ModuleLibrary& library);

}  // namespace z7
