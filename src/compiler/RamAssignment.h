#pragma once
// RAM assignment of the module instances and BASIC modules, and the placing of the timer and
// trigger blocks. The compile driver runs these in its three RAM passes, between the section hooks:
// pass 1 re-marks stored assignments, pass 2 allocates what is missing (storing it back into the
// project) and fills the symbol tables, pass 3 collects the literals.
#include "compiler/CompileContext.h"

#include <string>
#include <unordered_set>

namespace z7 {

using StatusNames = std::unordered_set<std::string>;
// The status database names, which decide the element size of module 168.
StatusNames statusNamesOf(const CompileContext& context);

void AssignInstanceRam(CompileContext& context, int ramPass, const StatusNames& statusNames);
void AssignBasicRam(CompileContext& context, int ramPass);
// After pass 3: reads the object files for their code size, literals and local RAM need.
void SizeBasicObjects(CompileContext& context);
void PlaceTimers(CompileContext& context);
void PlaceTriggers(CompileContext& context);

}  // namespace z7
