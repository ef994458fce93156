/*
 * Maps each name to its sites from one forEachNameSite walk, keeping entry sites apart from object
 * sites and numbering every site in walk order. That number lets usesOf merge hits from both maps
 * back into project order. definitionOf reads the same maps. LiveUses rebuilds the index lazily,
 * on the first index() call after any session event other than link state or compile finished.
 */
#include "refs/UsesIndex.h"

#include "app/Text.h"
#include "session/Session.h"

#include <algorithm>

namespace z7 {

void UsesIndex::rebuild(const Project& project, const ModuleLibrary& library) {
    entries_.clear();
    objects_.clear();
    count_ = 0;
    forEachNameSite(project, library, [&](const std::string& name, const NameSite& site) {
        auto& bucket = site.kind == SiteKind::Entry ? entries_ : objects_;
        // count_ runs across both maps, so order is global: a walk of entry A, object B, entry A
        // gives entries_[A] = {0, 2} and objects_[B] = {1}.
        bucket[name].push_back({count_++, site});
    });
}

std::vector<NameUse> UsesIndex::usesOf(const std::string& name) const {
    std::vector<std::pair<std::size_t, NameUse>> found;
    const auto take = [&](const std::string& key, const std::vector<Numbered>& sites) {
        for (const Numbered& n : sites) found.push_back({n.order, NameUse {key, n.site}});
    };
    const auto object = objects_.find(name);
    if (object != objects_.end()) take(name, object->second);
    const auto exact = entries_.find(name);
    if (exact != entries_.end()) take(name, exact->second);
    // Only an object site that is an instance, a BASIC module or a speech report brings in the
    // "NAME." entries.
    const bool named = object != objects_.end() && std::any_of(object->second.begin(), object->second.end(), [](const Numbered& n) {
        return n.site.kind == SiteKind::Instance || n.site.kind == SiteKind::BasicModule || n.site.kind == SiteKind::Speech;
    });
    if (named) {
        const std::string prefix = name + ".";
        // The map is sorted, so the keys starting with "PUMP." sit together from lower_bound on:
        // "PUMP.Run" and "PUMP.Speed" are taken, and the loop stops before "PUMPS".
        for (auto it = entries_.lower_bound(prefix); it != entries_.end() && startsWith(it->first, prefix); ++it) take(it->first, it->second);
    }
    // Walk numbers are unique, so sorting on them alone puts object, exact and prefixed sites back
    // in walk order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<NameUse> uses;
    uses.reserve(found.size());
    for (auto& [order, use] : found) uses.push_back(std::move(use));
    return uses;
}

std::optional<NameSite> UsesIndex::definitionOf(const std::string& name) const {
    if (const auto object = objects_.find(name); object != objects_.end()) return object->second.front().site;
    // The first writing site in walk order; an entry that is only read falls through to the prefix
    // case.
    if (const auto entry = entries_.find(name); entry != entries_.end())
        for (const Numbered& n : entry->second)
            if (n.site.access == Access::Write) return n.site;
    const std::size_t period = name.find('.');
    // period > 0 skips a leading dot. "TANK.Hi" that nothing writes resolves to the object TANK.
    if (period != std::string::npos && period > 0) {
        if (const auto object = objects_.find(name.substr(0, period)); object != objects_.end()) return object->second.front().site;
    }
    return std::nullopt;
}

LiveUses::LiveUses(Session& session) : session_(session) {
    // The callback holds this, which is why the destructor unsubscribes it. stale_ starts true, so
    // the first index() walks.
    subscription_ = session.events().subscribe([this](SessionEvent event) {
        if (event != SessionEvent::LinkState && event != SessionEvent::CompileFinished) stale_ = true;
    });
}

LiveUses::~LiveUses() { session_.events().unsubscribe(subscription_); }

const UsesIndex& LiveUses::index() {
    if (stale_) {
        index_.rebuild(session_.project(), session_.library());
        stale_ = false;
    }
    return index_;
}

}  // namespace z7
