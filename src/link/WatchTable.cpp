/*
 * Drives the controller's watch slots from the window or z7c: user actions become ASCII commands
 * over the ControllerLink, and the poll replies, assembled character by character, fill the slot
 * values and the trend. Four arrays indexed by slot hold the registered name, its address, its
 * last value and its poke mode; clearSlots and reset empty them together. Every user command sets
 * suppression_, which pollTick counts down before sending the next poll.
 */
#include "link/WatchTable.h"

#include "app/Text.h"
#include "app/TypedAddress.h"
#include "link/Frames.h"
#include "link/WatchCheck.h"

#include <algorithm>

namespace z7 {

WatchTable::WatchTable(ControllerLink& link, TickTimer& pollTimer, Dialogs& dialogs)
    : link_(link), pollTimer_(pollTimer), dialogs_(dialogs) {
    // Registers as a LinkClient, whose overrides here handle terminal opening, watch characters
    // and link loss. The poll timer runs from construction, but pollTick sends only while the link
    // is watching.
    link_.addClient(*this);
    pollTimer_.setInterval(PollInterval);
    pollTimer_.enable();
}

const std::array<std::string, 4>& WatchTable::headers() {
    static const std::array<std::string, 4> h = {"VARIABLE", "VALUE", "VARIABLE", "VALUE"};
    return h;
}

int WatchTable::slotOf(int row, bool rightPair) {
    if (row < 1 || row > Rows) return -1;
    // Row 3 of the right pair is slot 18; slots 0 and 15 are never produced.
    return rightPair ? row + 15 : row;
}

bool WatchTable::open(Project& project, const CompileHook& compile) {
    if (project.needToCompile) {
        if (compile) compile(project);
        if (project.needToCompile) {
            dialogs_.error("Project recompile resulted in error(s).");
            return false;
        }
    }
    if (!link_.OpenLink()) return false;
    visible_ = true;
    // A suppression of zero lets the first tick poll at once, and the line buffer is emptied so a
    // partial line from before is not taken for a reply.
    suppress(Suppression::None);
    pollFailed_ = false;
    link_.setWatching(true);
    lineBuffer_.clear();
    return true;
}

void WatchTable::close() {
    link_.setWatching(false);
    visible_ = false;
    link_.closeLink();
}

void WatchTable::terminalOpening() {
    if (visible_) close();
}

void WatchTable::send(const std::string& command) {
    if (link_.send(command)) return;
    // The shown command drops its last character, the carriage return that ends every command
    // here.
    dialogs_.error(link_.notSentText() + " \"" + command.substr(0, command.size() - 1) + "\" was not sent.");
}

std::string WatchTable::nameRefusal(const std::string& name) const {
    return watchNameRefusal(name, lookupAddress(name));
}

std::string WatchTable::pokeRefusal(const std::string& name, const std::string& text) const {
    return z7::pokeRefusal(name, lookupAddress(name), text, stringLength_ ? stringLength_(name) : std::nullopt);
}

void WatchTable::drop(int row, bool rightPair, const std::string& name) {
    const int slot = slotOf(row, rightPair);
    if (slot < 0) return;
    const std::string address = lookupAddress(name);
    if (const std::string why = watchNameRefusal(name, address); !why.empty()) {
        dialogs_.error(why);
        return;
    }
    // The new variable starts out of poke mode; a refused name leaves all four arrays as they
    // were.
    poke_[slot] = false;
    variables_[slot] = name;
    addresses_[slot] = address;
    send("?" + std::to_string(slot) + "=P" + address + "\r");
    suppress(Suppression::AfterCommand);
}

void WatchTable::releaseForce(int slot) {
    if (!validSlot(slot)) return;
    endPokeMode(slot);
    send("?" + std::to_string(slot) + "=Y\r");
    suppress(Suppression::AfterToggle);
}

void WatchTable::doubleClickValue(int slot) {
    if (!validSlot(slot)) return;
    if (poke_[slot])
        endPokeMode(slot);
    else
        poke_[slot] = true;
    // X is sent when the toggle left the slot in poke mode, Y when it ended it.
    send("?" + std::to_string(slot) + (poke_[slot] ? "=X" : "=Y") + "\r");
    suppress(Suppression::AfterToggle);
}

void WatchTable::endPokeMode(int slot) {
    // The controller forces an address, not a slot: one release frees every slot that holds it.
    const std::string& address = addresses_[static_cast<std::size_t>(slot)];
    for (int other = 0; other < Slots; ++other)
        if (other == slot || (!address.empty() && addresses_[static_cast<std::size_t>(other)] == address))
            poke_[static_cast<std::size_t>(other)] = false;
}

bool WatchTable::forced(int slot) const {
    if (!validSlot(slot)) return false;
    const auto s = static_cast<std::size_t>(slot);
    return poke_[s] || addressForced(addresses_[s]);
}

bool WatchTable::addressForced(const std::string& address) const {
    if (address.empty()) return false;
    for (std::size_t slot = 0; slot < poke_.size(); ++slot)
        if (poke_[slot] && addresses_[slot] == address) return true;
    return false;
}

std::vector<std::string> WatchTable::forcedVariables() const {
    std::vector<std::string> names;
    for (std::size_t slot = 0; slot < poke_.size(); ++slot)
        if (poke_[slot] && !variables_[slot].empty() &&
            std::find(names.begin(), names.end(), variables_[slot]) == names.end())
            names.push_back(variables_[slot]);
    return names;
}

void WatchTable::releaseAddress(const std::string& address) {
    for (int slot = 0; slot < Slots; ++slot)
        if (poke_[static_cast<std::size_t>(slot)] && addresses_[static_cast<std::size_t>(slot)] == address) {
            // releaseForce clears poke mode on every slot with this address, so one command is
            // enough.
            releaseForce(slot);
            return;
        }
}

void WatchTable::releaseAll() {
    for (int slot = 0; slot < Slots; ++slot)
        if (poke_[static_cast<std::size_t>(slot)]) releaseForce(slot);
}

void WatchTable::clickValue(int slot) {
    if (!validSlot(slot)) return;
    // Only a slot in poke mode showing 0 or 1 flips; the cell is updated before the command goes,
    // and any other click just holds the poll back.
    if (poke_[slot] && values_[slot] == "0") {
        values_[slot] = "1";
        send("?" + std::to_string(slot) + "=V1\r");
    } else if (poke_[slot] && values_[slot] == "1") {
        values_[slot] = "0";
        send("?" + std::to_string(slot) + "=V0\r");
    }
    suppress(Suppression::AfterCommand);
}

void WatchTable::keyPress(int slot, bool valueCell, char key) {
    suppress(Suppression::KeyPress);
    if (valueCell && validSlot(slot) && (key == 13 || key == 11)) {
        // A refused poke returns with the KeyPress suppression still in place; a sent one lowers
        // it to AfterCommand.
        if (!pokeFits(slot)) return;
        send("?" + std::to_string(slot) + "=V" + values_[slot] + "\r");
        suppress(Suppression::AfterCommand);
    }
}

bool WatchTable::pokeFits(int slot) const {
    const auto s = static_cast<std::size_t>(slot);
    if (variables_[s].empty()) return true;  // a slot the table does not know is the user's to poke
    const std::string why = z7::pokeRefusal(variables_[s], addresses_[s], values_[s],
                                            stringLength_ ? stringLength_(variables_[s]) : std::nullopt);
    if (!why.empty()) dialogs_.error(why);
    return why.empty();
}

void WatchTable::linkLost() {
    if (!visible_) return;
    visible_ = false;
    // visible_ turns false first, so later losses while hidden report nothing.
    dialogs_.error(link_.lostText());
}

void WatchTable::setValueText(int slot, const std::string& text) {
    if (validSlot(slot)) values_[slot] = text;
}

void WatchTable::clearValues() { values_.fill({}); }

void WatchTable::clearTable() {
    // The trend keeps what it drew; only New starts it afresh.
    clearSlots();
    send("?91\r");
}

void WatchTable::reset() {
    clearSlots();
    trends_.clear();
}

void WatchTable::clearSlots() {
    poke_.fill(false);
    variables_.fill({});
    addresses_.fill({});
    values_.fill({});
}

bool WatchTable::addToTrend(int slot) {
    const auto s = static_cast<std::size_t>(slot);
    if (!validSlot(slot) || variables_[s].empty()) {
        dialogs_.error("Select a watched variable to add it to the trend.");
        return false;
    }
    if (valueTypeOf(readHexField(addresses_[s])) == ValueType::String) {
        dialogs_.error(variables_[s] + " holds a text: only numbers can be trended.");
        return false;
    }
    // If the variable is already on the trend, add returns false, but the slot still counts as
    // trended.
    trends_.add(variables_[s]);
    return true;
}

void WatchTable::pollTick() {
    // Each suppressed tick only counts down: KeyPress at 10 skips ten ticks, ten seconds at
    // PollInterval.
    if (suppression_ > 0)
        --suppression_;
    else if (link_.watching()) {
        // The poll repeats every second: a line that will not take it is reported once, not each time.
        const bool sent = link_.send("?92\r");
        if (!sent && !pollFailed_) dialogs_.error(link_.notSentText() + " The watch values are not being updated.");
        // A successful send clears the flag, so a later failure is reported again.
        pollFailed_ = !sent;
    }
}

void WatchTable::watchCharacter(char c) {
    if (c == '\r') {
        if (!lineBuffer_.empty()) processLine(lineBuffer_);
        lineBuffer_.clear();
    } else if (c == '?') {
        // A question mark starts every reply, so it restarts the buffer and drops anything before
        // it; LF and other control characters are not kept.
        lineBuffer_ = "?";
    } else if (static_cast<unsigned char>(c) >= 32 && c != '\n') {
        lineBuffer_ += c;
    }
}

void WatchTable::processLine(const std::string& line) {
    if (line.size() < MinReplyLength || line[0] != '?') return;
    const std::vector<std::string> fields = splitFields(std::string_view(line).substr(1), ',');
    bool changed = false;
    // The clock is read only when some series exists; with none, record ignores every name anyway.
    const std::int64_t now = trends_.series().empty() ? 0 : clock_();
    for (int slot = 0; slot < Slots; ++slot) {
        if (!validSlot(slot) || variables_[slot].empty()) continue;
        // Field slot + 1, counted from 1, is fields[slot].
        if (static_cast<std::size_t>(slot) < fields.size()) {
            values_[slot] = fields[static_cast<std::size_t>(slot)];
            trends_.record(variables_[slot], now, values_[slot]);
            changed = true;
        }
    }
    if (changed && onValues) onValues();
    // onReply gets every accepted reply's fields, including those of slots without a variable.
    if (onReply) onReply(fields);
}

}  // namespace z7
