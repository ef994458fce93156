#pragma once
// A unified text difference of two line lists, as diff -u prints it, for the BASIC sources.
#include <string>
#include <vector>

namespace z7 {

// The "@@" hunks with context lines around each change; empty when the lists are equal. The
// "---"/"+++" lines are the caller's.
std::vector<std::string> unifiedLineDiff(const std::vector<std::string>& before, const std::vector<std::string>& after,
                                         int context = 3);

// For each line of before, whether a longest common subsequence with after keeps it; the others
// were removed or moved.
std::vector<bool> keptLines(const std::vector<std::string>& before, const std::vector<std::string>& after);

}  // namespace z7
