#pragma once
// A rename in the open session: one undoable step named "Rename OLD to NEW", then the lists rebuilt
// so that every view shows the new names.
#include "refs/Rename.h"

#include <string>

namespace z7 {

class Session;

// The session's BASIC sources: beside the project file, then in the BASIC directory.
SourceLocator sessionSources(Session& session);

// False, with the reason in error and nothing changed, when the plan is refused or a source cannot
// be written.
bool renameInSession(Session& session, const RenamePlan& plan, std::string& error);

}  // namespace z7
