#include "refs/SessionRename.h"

#include "session/Session.h"

namespace z7 {

SourceLocator sessionSources(Session& session) {
    return sourcesBeside(session.project().fileName, session.preferences().basicDirectory);
}

bool renameInSession(Session& session, const RenamePlan& plan, std::string& error) {
    if (!plan.ok()) {
        error = plan.error;
        return false;
    }
    bool done = false;
    // The sources it rewrites go back with undo and forward with redo, like the project's lines.
    std::vector<FileSide> files;
    for (const SourceChange& source : plan.sources) files.push_back({source.path, source.before, source.after});
    session.edit(
        "Rename " + plan.target.name + " to " + plan.newName,
        [&] {
            done = applyRename(session.project(), session.library(), plan, error);
            if (!done) files.clear();  // nothing was written
        },
        files);
    if (done) session.rebuildProjectLists();
    return done;
}

}  // namespace z7
