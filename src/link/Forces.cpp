/*
 * Merges the watch table's forced variables with the ladder view's forced names, and releases
 * both.
 */
#include "link/Forces.h"

#include <algorithm>

namespace z7 {

std::vector<std::string> forcedVariables(const WatchTable& watch, const OnlineLadder& ladder) {
    std::vector<std::string> names = watch.forcedVariables();
    for (const std::string& name : ladder.forcedNames()) names.push_back(name);
    // Sorting first lets unique remove a name forced in both places, leaving each name once in
    // ascending order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void releaseAllForces(WatchTable& watch, OnlineLadder& ladder) {
    watch.releaseAll();
    for (const std::string& name : ladder.forcedNames()) ladder.release(name);
}

}  // namespace z7
