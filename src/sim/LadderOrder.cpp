// The image lists the rows of the ladder from the bottom up, so that a branch's angle record
// comes before the junction records above it that feed the same branch status. A controller
// solves the rungs as they are drawn: top to bottom, left to right. Rows are therefore taken in
// reverse, each row's records in their own order, and a record never runs before the records a
// branch status it reads depends on: the angle's record that sets the status, then the junctions
// that add to it.
#include "sim/ControllerModel.h"

#include <algorithm>
#include <map>

namespace z7 {

namespace {

constexpr std::uint32_t ClosedContact = 0x80000000u;
constexpr int SetsBranch = 0x232C;
constexpr int OrsIntoBranch = 0x232D;
constexpr int SwitchesCoil = 0x232E;

}  // namespace

std::vector<LadderRecord> inDrawnOrder(const std::vector<LadderRecord>& imageOrder) {
    // A row ends with its angle or its coil record; junction records stay with the row they open.
    std::vector<std::vector<std::size_t>> rows(1);
    for (std::size_t i = 0; i < imageOrder.size(); ++i) {
        rows.back().push_back(i);
        if (imageOrder[i].type == SetsBranch || imageOrder[i].type == SwitchesCoil) rows.emplace_back();
    }
    std::vector<std::size_t> drawn;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) drawn.insert(drawn.end(), row->begin(), row->end());

    std::map<TypedAddress, std::vector<std::size_t>> setters, adders;
    for (std::size_t i = 0; i < imageOrder.size(); ++i) {
        if (imageOrder[i].type == SetsBranch) setters[imageOrder[i].target].push_back(i);
        if (imageOrder[i].type == OrsIntoBranch) adders[imageOrder[i].target].push_back(i);
    }
    std::vector<std::vector<std::size_t>> before(imageOrder.size());
    for (std::size_t i = 0; i < imageOrder.size(); ++i) {
        const LadderRecord& r = imageOrder[i];
        auto waitFor = [&](const std::map<TypedAddress, std::vector<std::size_t>>& writers, TypedAddress status) {
            if (const auto at = writers.find(status); at != writers.end())
                for (const std::size_t w : at->second)
                    if (w != i) before[i].push_back(w);
        };
        if (r.type == OrsIntoBranch) waitFor(setters, r.target);
        for (const std::uint32_t c : r.contacts) {
            if (c == 0) continue;
            waitFor(setters, c & ~ClosedContact);
            waitFor(adders, c & ~ClosedContact);
        }
    }

    // The first record in drawn order whose branch inputs are solved runs next; a loop of
    // branches (which the compiler does not make) falls back to the drawn order.
    std::vector<bool> done(imageOrder.size(), false);
    std::vector<LadderRecord> out;
    out.reserve(imageOrder.size());
    while (out.size() < imageOrder.size()) {
        std::size_t pick = imageOrder.size();
        for (const std::size_t i : drawn) {
            if (done[i]) continue;
            if (pick == imageOrder.size()) pick = i;
            if (std::all_of(before[i].begin(), before[i].end(), [&](std::size_t w) { return done[w]; })) {
                pick = i;
                break;
            }
        }
        done[pick] = true;
        out.push_back(imageOrder[pick]);
    }
    return out;
}

}  // namespace z7
