/*
 * Feeds the live ladder view from the watch table's replies. Each reply updates the states of
 * names polled in spare slots and of names forced here, then assigns the next batch of visible tag
 * names to the free slots with "?<slot>=P<address>" commands. Forcing puts a free slot into poke
 * mode with "=X" and writes "=V0" or "=V1"; releasing sends "=Y". The state shared across calls is
 * polled_, forces_ and states_, and every slot choice checks the watch table's own variables
 * first. Forcing needs the watch to be watching, and reset clears everything.
 */
#include "link/OnlineLadder.h"

#include "ladder/LadderCell.h"

#include <algorithm>

namespace z7 {

namespace {

// The slots without a cell come first: the user can never take them.
constexpr int SlotOrder[] = {0, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                             16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

}  // namespace

OnlineLadder::OnlineLadder(WatchTable& watch, ControllerLink& link, const Project& project)
    : watch_(watch), link_(link), project_(project) {
    // Replies reach this object only through this hook; the destructor clears it so later replies
    // do not call into a destroyed object.
    watch_.onReply = [this](const std::vector<std::string>& fields) { reply(fields); };
}

OnlineLadder::~OnlineLadder() { watch_.onReply = nullptr; }

void OnlineLadder::setVisibleRows(int first, int last) {
    if (first == firstRow_ && last == lastRow_) return;
    firstRow_ = first;
    lastRow_ = last;
    // A new range restarts the rotation at the first visible name; an unchanged range keeps it, so
    // polling carries on where it left off.
    rotation_ = 0;
}

std::optional<bool> OnlineLadder::state(const std::string& name) const {
    const auto at = states_.find(name);
    if (at == states_.end()) return std::nullopt;
    return at->second;
}

std::optional<bool> OnlineLadder::powered(int row, int column) const {
    if (row < 0 || row >= MaxLadderRows || column < 0 || column >= LadderRung::Columns) return std::nullopt;
    const LadderRung& rung = project_.ladderRows[static_cast<std::size_t>(row)];
    const int kind = rung.kinds[static_cast<std::size_t>(column)];
    if (!ladderKindHasTag(kind)) return std::nullopt;
    const auto s = state(rung.texts[static_cast<std::size_t>(column)]);
    if (!s) return std::nullopt;
    // A closed contact passes power when its variable is off, so its state is inverted; other
    // tagged kinds show the state as it is.
    return kind == CellClosed ? !*s : *s;
}

std::vector<std::string> OnlineLadder::visibleNames() const {
    std::vector<std::string> names;
    // Rows beyond the project's grid, clamped to 0..MaxLadderRows, are never read, whatever range
    // the view set.
    const int last = std::min(lastRow_, std::clamp(project_.ladderGridRows, 0, MaxLadderRows) - 1);
    for (int r = std::max(firstRow_, 0); r <= last; ++r) {
        const LadderRung& rung = project_.ladderRows[static_cast<std::size_t>(r)];
        for (int c = 0; c < LadderRung::Columns; ++c) {
            const std::string& text = rung.texts[static_cast<std::size_t>(c)];
            if (!ladderKindHasTag(rung.kinds[static_cast<std::size_t>(c)]) || text.empty()) continue;
            // Forced names are left out because their own slots already report them, and a name
            // used by several cells appears once, in row-then-column order.
            if (forces_.count(text) || std::find(names.begin(), names.end(), text) != names.end()) continue;
            names.push_back(text);
        }
    }
    return names;
}

bool OnlineLadder::slotTaken(int slot) const {
    // The watch table's own cells win; slots 0 and 15 have none.
    if (slot != 0 && slot != 15 && !watch_.variable(slot).empty()) return true;
    for (const auto& [name, s] : forces_)
        if (s == slot) return true;
    return false;
}

std::vector<int> OnlineLadder::freeSlots() const {
    std::vector<int> slots;
    for (const int s : SlotOrder)
        if (!slotTaken(s)) slots.push_back(s);
    return slots;
}

bool OnlineLadder::send(const std::string& command) { return link_.send(command + "\r"); }

void OnlineLadder::reply(const std::vector<std::string>& fields) {
    bool changed = false;
    auto take = [&](int slot, const std::string& name) {
        // An empty or missing field means no value for that slot, and take returns false.
        if (static_cast<std::size_t>(slot) >= fields.size() || fields[static_cast<std::size_t>(slot)].empty()) return false;
        // Any text other than "0" counts as on.
        const bool on = fields[static_cast<std::size_t>(slot)] != "0";
        const auto at = states_.find(name);
        if (at == states_.end() || at->second != on) changed = true;
        states_[name] = on;
        return true;
    };
    for (auto at = polled_.begin(); at != polled_.end();) {
        // A slot the user has since filled answers for the user's variable, not ours.
        if (slotTaken(at->first) || !take(at->first, at->second)) at = polled_.erase(at);
        else ++at;
    }
    for (const auto& [name, slot] : forces_) take(slot, name);

    // The next turn of names into the free slots.
    const std::vector<std::string> names = visibleNames();
    const std::vector<int> slots = freeSlots();
    if (!names.empty() && !slots.empty()) {
        if (rotation_ >= names.size()) rotation_ = 0;
        std::map<int, std::string> next;
        // With five names and two free slots, successive turns poll names 0-1, 2-3, then 4-0, and
        // the rotation goes 0, 2, 4, 1; with no more names than slots, every name is polled and
        // the rotation stays put.
        for (std::size_t k = 0; k < slots.size() && k < names.size(); ++k)
            next[slots[k]] = names[(rotation_ + k) % names.size()];
        if (names.size() > slots.size()) rotation_ = (rotation_ + slots.size()) % names.size();
        for (const auto& [slot, name] : next) {
            const auto old = polled_.find(slot);
            // A slot that is already polling this name needs no new command.
            if (old != polled_.end() && old->second == name) continue;
            const std::string address = watch_.lookupAddress(name);
            // Names whose looked-up address is five characters or shorter are not polled.
            if (address.size() <= 5) continue;
            // The slot is recorded only when the command went out, so a failed send is tried again
            // on the next reply.
            if (send("?" + std::to_string(slot) + "=P" + address)) polled_[slot] = name;
        }
    }
    if (changed && onChanged) onChanged();
}

bool OnlineLadder::forced(const std::string& name) const {
    // Also true for a name whose address the watch table holds forced.
    return forces_.count(name) != 0 || watch_.addressForced(watch_.lookupAddress(name));
}

bool OnlineLadder::force(const std::string& name, bool on) {
    if (!online()) return false;
    const std::string address = watch_.lookupAddress(name);
    if (address.size() <= 5) return false;
    int slot;
    // A name that is already forced keeps its slot, and only its value is rewritten.
    if (const auto at = forces_.find(name); at != forces_.end()) {
        slot = at->second;
    } else {
        const std::vector<int> slots = freeSlots();
        if (slots.empty()) return false;
        slot = slots.front();
        // Any polling registered on the chosen slot is forgotten before the slot is reprogrammed
        // for the force.
        polled_.erase(slot);
        const std::string n = std::to_string(slot);
        // The slot is pointed at the address and then put into poke mode; if either send fails,
        // the name is not recorded as forced.
        if (!send("?" + n + "=P" + address) || !send("?" + n + "=X")) return false;
        forces_[name] = slot;
    }
    if (!send("?" + std::to_string(slot) + "=V" + (on ? "1" : "0"))) return false;
    // The forced value shows at once, and the watch table's polls are held after the command.
    states_[name] = on;
    watch_.holdPolls(Suppression::AfterCommand);
    if (onChanged) onChanged();
    return true;
}

bool OnlineLadder::release(const std::string& name) {
    const auto at = forces_.find(name);
    if (at == forces_.end()) {
        // Held from the watch table: released there, so its cells show it too.
        const std::string address = watch_.lookupAddress(name);
        if (!watch_.addressForced(address)) return false;
        watch_.releaseAddress(address);
        states_.erase(name);
        if (onChanged) onChanged();
        return true;
    }
    const bool sent = send("?" + std::to_string(at->second) + "=Y");
    // The force is dropped locally even when the release command failed to send; the return value
    // reports only that send.
    forces_.erase(at);
    states_.erase(name);  // what the program makes of it is known from the next poll
    watch_.holdPolls(Suppression::AfterCommand);
    if (onChanged) onChanged();
    return sent;
}

std::vector<std::string> OnlineLadder::forcedNames() const {
    std::vector<std::string> names;
    // std::map keeps names in sorted string order, so that is the order returned.
    for (const auto& [name, slot] : forces_) names.push_back(name);
    return names;
}

void OnlineLadder::reset() {
    polled_.clear();
    forces_.clear();
    states_.clear();
    rotation_ = 0;
    // Observers are notified even when nothing was known before.
    if (onChanged) onChanged();
}

}  // namespace z7
