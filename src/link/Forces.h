#pragma once
// What this session holds forced in the controller: the watch table's poke slots and the ladder
// view's forced contacts, seen as one list of variables.
#include "link/OnlineLadder.h"
#include "link/WatchTable.h"

#include <string>
#include <vector>

namespace z7 {

// Each variable once, in order.
std::vector<std::string> forcedVariables(const WatchTable& watch, const OnlineLadder& ladder);
// Releases every one of them in the controller.
void releaseAllForces(WatchTable& watch, OnlineLadder& ladder);

}  // namespace z7
