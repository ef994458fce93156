#pragma once
// What the ladder view shows of a running controller: which cells pass power, which names are
// forced, and forcing from the view. The link implements it; the ladder's own panel knows only
// this, so the ladder stays below the link.
#include <functional>
#include <optional>
#include <string>

namespace z7 {

class LadderLive {
public:
    virtual ~LadderLive() = default;

    virtual bool online() const = 0;
    // Rows 0-based, inclusive; the names on them are followed from then on.
    virtual void setVisibleRows(int first, int last) = 0;
    // The last polled state of a name (true on), nothing before its first poll.
    virtual std::optional<bool> state(const std::string& name) const = 0;
    // Whether a cell passes power (a contact) or is on (a coil); nothing when unknown or not a
    // contact or coil.
    virtual std::optional<bool> powered(int row, int column) const = 0;
    virtual bool forced(const std::string& name) const = 0;
    virtual bool force(const std::string& name, bool on) = 0;
    virtual bool release(const std::string& name) = 0;
    // Gone offline: nothing polled or forced is known any more.
    virtual void reset() = 0;

    // After a reply changed what the view shows.
    std::function<void()> onChanged;
};

}  // namespace z7
