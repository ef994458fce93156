#pragma once
// Rebuilds the project lists after a change of names, for the editors that add, rename or remove
// names, and tells the session's views that the names changed.
#include "app/SessionEvents.h"
#include "library/ModuleLibrary.h"
#include "library/ProjectLists.h"

namespace z7 {

class ListsRefresh {
public:
    ListsRefresh(const ModuleLibrary& library, ProjectLists& lists, const SessionEvents* events = nullptr)
        : library_(library), lists_(lists), events_(events) {}
    void rebuild(const Project& project) const {
        lists_ = rebuildProjectLists(project, library_);
        if (events_) events_->announce(SessionEvent::NamesChanged);
    }
    const ProjectLists& lists() const { return lists_; }

private:
    const ModuleLibrary& library_;
    ProjectLists& lists_;
    const SessionEvents* events_;
};

}  // namespace z7
