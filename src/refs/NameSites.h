#pragma once
// Every place of the project that names a database entry or an object, as one walk over the typed
// sections: module instance bindings, BASIC module lines, ladder cells and delays, display
// triggers and slots, telemetry names, table selectors, cells and outputs, speech variables, and
// the names of the objects themselves. The uses index reads the walk; a rename edits through it,
// so that both see the same places by the same rules.
#include "check/Finding.h"
#include "library/ModuleLibrary.h"

#include <functional>
#include <string>

namespace z7 {

enum class Access { Read, Write };
const char* accessText(Access access);  // "read", "write"

// What a site is: a database entry (read or written), or the name of an object of the project.
enum class SiteKind { Entry, Instance, BasicModule, Display, Table, Speech };

struct NameSite {
    SiteKind kind = SiteKind::Entry;
    Access access = Access::Read;
    CheckPlace place;
    std::string role;  // "input Flow rate", "contact", "display trigger", ...

    bool operator==(const NameSite&) const = default;
};

// Calls visit(name, site) for every site in project order. Names that are numbers are constants,
// not sites; empty names are none.
void forEachNameSite(const Project& project, const ModuleLibrary& library,
                     const std::function<void(const std::string& name, const NameSite& site)>& visit);

// Walks the same sites with the text of each one to change in place; a line whose fields change is
// written back with the rest of it as it was.
void editNameSites(Project& project, const ModuleLibrary& library,
                   const std::function<void(std::string& name, const NameSite& site)>& edit);

}  // namespace z7
