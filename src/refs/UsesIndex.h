#pragma once
// Find Uses and Go to Definition: every site of the project by name, from one walk of the typed
// sections. LiveUses keeps an index current for a session, walking again only when asked after
// the session announced a change.
#include "app/SessionEvents.h"
#include "refs/NameSites.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace z7 {

class Session;

struct NameUse {
    std::string name;
    NameSite site;
};

class UsesIndex {
public:
    void rebuild(const Project& project, const ModuleLibrary& library);

    // The sites of a name in project order. For the name of a module or a speech report also its own
    // site and the sites of every "NAME." name it makes.
    std::vector<NameUse> usesOf(const std::string& name) const;
    // Where a name is defined: the object of that name, the site that writes the entry, or for
    // "NAME.PART" that nothing writes (a report's triggers), the object NAME.
    std::optional<NameSite> definitionOf(const std::string& name) const;
    std::size_t siteCount() const { return count_; }

private:
    struct Numbered {
        std::size_t order;
        NameSite site;
    };
    std::map<std::string, std::vector<Numbered>> entries_;
    std::map<std::string, std::vector<Numbered>> objects_;
    std::size_t count_ = 0;
};

class LiveUses {
public:
    explicit LiveUses(Session& session);
    ~LiveUses();
    LiveUses(const LiveUses&) = delete;
    LiveUses& operator=(const LiveUses&) = delete;

    // The index of the project as it stands.
    const UsesIndex& index();

private:
    Session& session_;
    int subscription_ = 0;
    bool stale_ = true;
    UsesIndex index_;
};

}  // namespace z7
