// The BASIC source difference reads as diff -u would print it.
#include "diff/LineDiff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One comparison: a label for failures, the two inputs, and the expected unified diff lines.
struct LineCase {
    const char* what;
    Lines before;
    Lines after;
    Lines expected;
};

TEST(LineDiff, HunksMatchDiffU) {
    const Lines ten {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    Lines changedEnds = ten;
    changedEnds.front() = "one";
    changedEnds.back() = "ten";
    // With the default three lines of context, changes nine lines apart give two hunks, while
    // changes in a four-line file share one. A one-line range prints without its count, as in -1,
    // and an empty side shows as 0,0.
    const std::vector<LineCase> cases = {
        {"equal", ten, ten, {}},
        {"from nothing", {}, {"a", "b"}, {"@@ -0,0 +1,2 @@", "+a", "+b"}},
        {"to nothing", {"a"}, {}, {"@@ -1 +0,0 @@", "-a"}},
        {"a line inserted", {"a", "c"}, {"a", "b", "c"}, {"@@ -1,2 +1,3 @@", " a", "+b", " c"}},
        {"far apart: two hunks", ten, changedEnds,
         {"@@ -1,4 +1,4 @@", "-1", "+one", " 2", " 3", " 4", "@@ -7,4 +7,4 @@", " 7", " 8", " 9", "-10", "+ten"}},
        {"close together: one hunk", {"a", "b", "c", "d"}, {"A", "b", "c", "D"},
         {"@@ -1,4 +1,4 @@", "-a", "+A", " b", " c", "-d", "+D"}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(z7::unifiedLineDiff(c.before, c.after), c.expected) << c.what;
}

TEST(LineDiff, AMovedBlockIsOneRemovalAndOneInsertion) {
    const Lines before {"a", "b", "c", "d", "e"};
    const Lines after {"b", "c", "d", "e", "a"};
    EXPECT_EQ(z7::unifiedLineDiff(before, after, 0), (Lines {"@@ -1 +0,0 @@", "-a", "@@ -5,0 +5 @@", "+a"}));
}

}  // namespace
