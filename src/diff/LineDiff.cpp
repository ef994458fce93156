#include "diff/LineDiff.h"

#include <algorithm>
#include <cstddef>

namespace z7 {

namespace {

struct Edit {
    char op;  // ' ', '-', '+'
    std::size_t a;  // line index in before (for ' ' and '-')
    std::size_t b;  // line index in after (for ' ' and '+')
};

// The longest common subsequence over the lines between the common head and tail; sources are a
// few hundred lines, so the quadratic table stays small.
std::vector<Edit> editScript(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    const std::size_t n = a.size() - head - tail;
    const std::size_t m = b.size() - head - tail;
    std::vector<std::size_t> table((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return table[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));

    std::vector<Edit> edits;
    for (std::size_t k = 0; k < head; ++k) edits.push_back({' ', k, k});
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            edits.push_back({' ', head + i, head + j});
            ++i;
            ++j;
        } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
            edits.push_back({'-', head + i, head + j});
            ++i;
        } else {
            edits.push_back({'+', head + i, head + j});
            ++j;
        }
    }
    for (std::size_t k = 0; k < tail; ++k) edits.push_back({' ', head + n + k, head + m + k});
    return edits;
}

std::string range(std::size_t start, std::size_t count) {
    // diff -u numbers from 1 and names the line before an empty range.
    const std::size_t first = count == 0 ? start : start + 1;
    std::string text = std::to_string(first);
    if (count != 1) text += ',' + std::to_string(count);
    return text;
}

}  // namespace

std::vector<bool> keptLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<bool> kept(before.size(), false);
    for (const Edit& e : editScript(before, after))
        if (e.op == ' ') kept[e.a] = true;
    return kept;
}

std::vector<std::string> unifiedLineDiff(const std::vector<std::string>& before, const std::vector<std::string>& after, int context) {
    const std::vector<Edit> edits = editScript(before, after);
    const std::size_t reach = static_cast<std::size_t>(std::max(context, 0));
    std::vector<std::string> out;
    std::size_t k = 0;
    while (k < edits.size()) {
        while (k < edits.size() && edits[k].op == ' ') ++k;
        if (k == edits.size()) break;
        // A hunk runs from reach lines before its first change to reach lines after its last one,
        // taking in later changes whose context would overlap.
        const std::size_t start = k >= reach ? k - reach : 0;
        std::size_t end = k;
        for (std::size_t e = k; e < edits.size(); ++e) {
            if (edits[e].op != ' ') end = e;
            else if (e - end > 2 * reach) break;
        }
        const std::size_t stop = std::min(edits.size(), end + reach + 1);
        std::size_t aCount = 0, bCount = 0;
        for (std::size_t e = start; e < stop; ++e) {
            if (edits[e].op != '+') ++aCount;
            if (edits[e].op != '-') ++bCount;
        }
        out.push_back("@@ -" + range(edits[start].a, aCount) + " +" + range(edits[start].b, bCount) + " @@");
        for (std::size_t e = start; e < stop; ++e)
            out.push_back(edits[e].op + (edits[e].op == '+' ? after[edits[e].b] : before[edits[e].a]));
        k = stop;
    }
    return out;
}

}  // namespace z7
