#pragma once
// The watch window: up to 28 variables registered with the controller by RAM address, polled once
// a second (Timer3) with the plain ASCII command set, poked by typing or clicking; the replies feed
// the trend.
#include "app/Project.h"
#include "app/TickTimer.h"
#include "link/ControllerLink.h"
#include "link/TrendStore.h"
#include "link/WallClock.h"

#include <array>
#include <ctime>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace z7 {

// How many poll ticks are skipped after a user action, so that the poll does not cut into the
// command and its answer.
enum class Suppression : int {
    None = 0,          // opening the watch
    AfterCommand = 1,  // a variable registered, a value poked
    AfterToggle = 2,   // poke mode switched by a double click
    DragStart = 4,     // a name dragged from the database views
    KeyPress = 10,     // any key in the table
};

class WatchTable : public LinkClient {
public:
    static constexpr int Rows = 14;
    static constexpr int Slots = 30;  // 0 and 15 have no cell
    static constexpr int PollInterval = 1000;
    static constexpr std::size_t MinReplyLength = 28;

    // The TypedAddress text of a variable from the last compile, empty when it has none.
    using AddressLookup = std::function<std::string(const std::string& name)>;
    // Compiles the project; a compile with errors leaves needToCompile set.
    using CompileHook = std::function<void(Project&)>;

    WatchTable(ControllerLink& link, TickTimer& pollTimer, Dialogs& dialogs);

    // The characters a string variable holds, when the last compile knows it.
    using StringLengthLookup = std::function<std::optional<std::uint64_t>(const std::string& name)>;

    void setAddressLookup(AddressLookup lookup) { lookup_ = std::move(lookup); }
    void setStringLengthLookup(StringLengthLookup lookup) { stringLength_ = std::move(lookup); }

    // Why a name cannot be watched, or a value cannot be poked into it; empty when it can.
    std::string nameRefusal(const std::string& name) const;
    std::string pokeRefusal(const std::string& name, const std::string& text) const;

    // "Watch": false when the window stays closed.
    bool open(Project& project, const CompileHook& compile);
    void close();  // Cancel
    bool visible() const { return visible_; }
    bool watching() const { return link_.watching(); }

    // Slot of a cell: row 1 to 14, left pair slot = row, right pair slot = row + 15; -1 for no slot.
    static int slotOf(int row, bool rightPair);

    // A name without its own RAM address is refused with a message and the cell keeps what it had:
    // the controller's slot would still show, and take pokes for, the variable registered before.
    void drop(int row, bool rightPair, const std::string& name);
    void doubleClickValue(int slot);
    void clickValue(int slot);
    // A key in the table; Enter (13) and Ctrl-K (11) in a value cell send the cell's text.
    void keyPress(int slot, bool valueCell, char key);
    void setValueText(int slot, const std::string& text);
    void startDrag() { suppress(Suppression::DragStart); }
    void clearValues();  // "Clr Values"
    void clearTable();   // "Clr Table  ": also releases every force of the controller
    // Ends poke mode on the slot whatever the table believed, releasing a force left by anyone.
    void releaseForce(int slot);
    // Whether the slot's variable is held: its own poke mode or another slot's on the same address.
    bool forced(int slot) const;
    // Whether a slot in poke mode holds the address.
    bool addressForced(const std::string& address) const;
    // The names of the slots in poke mode, each once.
    std::vector<std::string> forcedVariables() const;
    // Releases the address where a slot in poke mode holds it.
    void releaseAddress(const std::string& address);
    // Releases every slot in poke mode, one command per address.
    void releaseAll();
    void reset();        // New: the table and the trend are not part of the project
    void pollTick();     // Timer3

    const std::string& variable(int slot) const { return variables_.at(static_cast<std::size_t>(slot)); }
    const std::string& value(int slot) const { return values_.at(static_cast<std::size_t>(slot)); }
    bool pokeMode(int slot) const { return poke_.at(static_cast<std::size_t>(slot)); }
    int suppression() const { return suppression_; }
    static const std::array<std::string, 4>& headers();

    void terminalOpening() override;
    void watchCharacter(char c) override;
    void linkLost() override;

    // Called after a reply changed the values, for the window and z7c.
    std::function<void()> onValues;
    // Every reply's fields, by slot (0 to 29), for those who use the slots the table leaves empty.
    std::function<void(const std::vector<std::string>& fields)> onReply;
    // The address the table would register a name with ("" when it has none).
    std::string lookupAddress(const std::string& name) const { return lookup_ ? lookup_(name) : std::string(); }
    // The variables on the trend and their samples, fed with every reply at the PC clock's time.
    TrendStore& trends() { return trends_; }
    const TrendStore& trends() const { return trends_; }
    void setClock(WallClock clock) { clock_ = std::move(clock); }
    std::int64_t nowMs() const { return clock_(); }
    // "Add to Trend" on a slot: true when its variable is on the trend now (added or already
    // there); an empty slot or a text variable is refused with a message.
    bool addToTrend(int slot);

    // A command sent beside the table's own holds the poll back like the table's commands do.
    void holdPolls(Suppression s) { suppress(s); }

private:
    // Sends a command the user asked for; one that could not be written is reported.
    void send(const std::string& command);
    void suppress(Suppression s) { suppression_ = static_cast<int>(s); }
    void processLine(const std::string& line);
    void clearSlots();
    // A poke the variable cannot hold is refused with a message before anything is sent.
    bool pokeFits(int slot) const;
    // Poke mode off on the slot and on every slot holding the same address.
    void endPokeMode(int slot);
    static bool validSlot(int slot) { return slot > 0 && slot < Slots && slot != 15; }

    ControllerLink& link_;
    TickTimer& pollTimer_;
    Dialogs& dialogs_;
    AddressLookup lookup_;
    StringLengthLookup stringLength_;
    bool visible_ = false;
    int suppression_ = 0;
    std::string lineBuffer_;
    bool pollFailed_ = false;  // reported once until a poll goes out again
    std::array<std::string, Slots> variables_{};
    std::array<std::string, Slots> values_{};
    std::array<std::string, Slots> addresses_{};  // registered TypedAddress texts
    std::array<bool, Slots> poke_{};
    TrendStore trends_;
    WallClock clock_ = systemClockMs;
};

}  // namespace z7
