#pragma once
// The ladder view while the watch runs: the statuses of the contacts and coils of the visible
// rungs, polled through the watch commands in the slots the watch table leaves empty (0 and 15
// first), rotating when more names are visible than slots are free; and contacts forced from the
// ladder view in poke mode, each holding its slot until released. Works against any controller
// that answers the watch commands.
#include "app/Project.h"
#include "ladder/LadderLive.h"
#include "link/ControllerLink.h"
#include "link/WatchTable.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace z7 {

class OnlineLadder : public LadderLive {
public:
    OnlineLadder(WatchTable& watch, ControllerLink& link, const Project& project);
    ~OnlineLadder() override;
    OnlineLadder(const OnlineLadder&) = delete;
    OnlineLadder& operator=(const OnlineLadder&) = delete;

    bool online() const override { return watch_.watching(); }
    // Rows 0-based, inclusive; the names on them are polled from the next reply on.
    void setVisibleRows(int first, int last) override;
    // The last polled state of a name (1 on, 0 off), nothing before its first poll.
    std::optional<bool> state(const std::string& name) const override;
    // Whether a cell passes power (a contact) or is on (a coil); nothing when unknown or not a
    // contact or coil.
    std::optional<bool> powered(int row, int column) const override;
    // Forced from the ladder view or held by a poke slot of the watch table.
    bool forced(const std::string& name) const override;

    // Poke mode on a free slot, then the value; false when the name has no address, no slot is
    // free or the link is not watching.
    bool force(const std::string& name, bool on) override;
    bool release(const std::string& name) override;
    // The names forced from the ladder view, in order.
    std::vector<std::string> forcedNames() const;
    // The watch was closed or cleared: nothing polled or forced is known any more.
    void reset() override;

private:
    void reply(const std::vector<std::string>& fields);
    std::vector<std::string> visibleNames() const;
    std::vector<int> freeSlots() const;
    bool send(const std::string& command);
    bool slotTaken(int slot) const;

    WatchTable& watch_;
    ControllerLink& link_;
    const Project& project_;
    int firstRow_ = 0;
    int lastRow_ = -1;
    std::size_t rotation_ = 0;
    std::map<int, std::string> polled_;  // slot -> name registered there for polling
    std::map<std::string, int> forces_;  // name -> slot held in poke mode
    std::map<std::string, bool> states_;
};

}  // namespace z7
