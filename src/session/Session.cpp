/*
 * Wires the session's parts together. The constructor connects the project, workspace, module,
 * command and link callbacks to the edit history and the event source; the destructor unhooks the
 * ones that capture this. Edits become history steps through recordStep: one per onEdited
 * callback, or one per edit() batch, counted by editDepth_. undo, redo and moves then write
 * changed files back, reset the project's flags and rebuild the lists through historyMoved. The
 * reset hook sets replaced_ for New and Open, so onProjectChanged can tell a replacement from a
 * save.
 */
#include "session/Session.h"

#include "app/Files.h"
#include "compiler/CompileContext.h"
#include "session/StepText.h"

namespace z7 {

Session::Session(Dialogs& dialogs, std::string programDirectory, const LinkSession::TimerMaker& timers)
    : dialogs_(dialogs), programDirectory_(std::move(programDirectory)),
      commands_(project_, library_, preferences_, dialogs_), history_(project_), listsRefresh_(library_, lists_, &events_),
      workspace_(project_, library_, dialogs_), basicModules_(project_, workspace_, dialogs_), definition_(library_),
      tree_(project_, library_, workspace_, dialogs_), cardCage_(project_, library_, dialogs_),
      ladder_(project_, dialogs_, listsRefresh_), displays_(project_, dialogs_), workbox_(project_, dialogs_, listsRefresh_),
      tables_(project_, dialogs_, listsRefresh_), speech_(project_, dialogs_, listsRefresh_),
      link_(std::make_unique<LinkSession>(dialogs_, timers, project_.controllerOsVersion)),
      onlineLadder_(std::make_unique<OnlineLadder>(link_->watch(), link_->link(), project_)) {
    project_.onMarksChanged = [this] { events_.announce(SessionEvent::MarksChanged); };
    project_.onEdited = [this] {
        // Inside edit() the change waits for that batch's single step.
        if (editDepth_ == 0) recordStep({});
    };
    history_.describe = [this](const ProjectChange& change) { return describeStep(change, library_); };
    workspace_.onListsChanged = [this] { rebuildProjectLists(); };
    workspace_.treeOpen = [this] { return tree_.treeOpen(); };
    basicModules_.onListsChanged = [this] { rebuildProjectLists(); };
    commands_.addResetHook([this] { projectReset(); });
    // The commands report every New, Open and Save; only a reset before them replaced the project.
    commands_.onProjectChanged = [this] {
        if (!replaced_) {
            // A save: what it wrote is the clean point.
            recordPendingEdits();
            if (!project_.needToSave) {
                history_.markClean();
                events_.announce(SessionEvent::HistoryChanged);
            }
            events_.announce(SessionEvent::MarksChanged);
            return;
        }
        // The flag is cleared before the reset, so the next report counts as a save unless another
        // reset came before it.
        replaced_ = false;
        history_.reset();
        events_.announce(SessionEvent::HistoryChanged);
        listsRefresh_.rebuild(project_);
        events_.announce(SessionEvent::ProjectReplaced);
    };
    link_->onChange = [this] { events_.announce(SessionEvent::LinkState); };
    // Watching the controller is being online: the ladder then shows it and takes no edits.
    ladder_.online = [this] { return link_->watch().watching(); };
}

Session::~Session() {
    // Cleared so that nothing destroyed after this body calls back into the Session.
    link_->onChange = nullptr;
    project_.onMarksChanged = nullptr;
    project_.onEdited = nullptr;
    commands_.onProjectChanged = nullptr;
}

bool Session::readPreferences() {
    std::string error;
    // The z7:: qualifier calls the free function, not this member of the same name.
    if (z7::readPreferences(programDirectory_, preferences_, error)) return true;
    dialogs_.error(error);
    return false;
}

std::vector<std::string> Session::loadLibrary() {
    std::vector<std::string> messages;
    library_.load(preferences_.systemDirectory, messages);
    return messages;
}

bool Session::savePreferences() {
    std::string error;
    if (z7::savePreferences(programDirectory_, preferences_, error)) return true;
    dialogs_.error(error);
    return false;
}

void Session::compileFinished(std::unique_ptr<CompileContext> compile) {
    lastCompile_ = std::move(compile);
    // New RAM assignments went back into the project; the lists show them.
    listsRefresh_.rebuild(project_);
    events_.announce(SessionEvent::CompileFinished);
}

std::string Session::addressOf(const std::string& name) const {
    return lastCompile_ ? LookupAddress(*lastCompile_, name) : std::string();
}

void Session::rebuildProjectLists() { listsRefresh_.rebuild(project_); }

void Session::recordStep(const std::string& text, std::vector<FileSide> files) {
    if (history_.record(text, std::move(files))) events_.announce(SessionEvent::HistoryChanged);
}

void Session::edit(const std::string& text, const std::function<void()>& change, const std::vector<FileSide>& files) {
    recordPendingEdits();
    // Whatever change did, even when it threw halfway, is one step.
    struct Depth {
        Session& s;
        const std::string& text;
        const std::vector<FileSide>& files;
        ~Depth() {
            if (--s.editDepth_ == 0) s.recordStep(text, files);
        }
    } depth {*this, text, files};
    ++editDepth_;
    change();
}

void Session::recordPendingEdits() {
    if (editDepth_ == 0) recordStep({});
}

bool Session::refusedOnline() {
    if (!link_->watch().watching()) return false;
    dialogs_.error("The project cannot be changed while online: stop the watch to undo or redo.");
    return true;
}

bool Session::undo() {
    recordPendingEdits();
    // The online check comes only when there is a step to undo, so with none there is no message;
    // false either way.
    if ((history_.canUndo() && refusedOnline()) || !history_.undo()) return false;
    historyMoved();
    return true;
}

bool Session::redo() {
    recordPendingEdits();
    if ((history_.canRedo() && refusedOnline()) || !history_.redo()) return false;
    historyMoved();
    return true;
}

void Session::moveHistoryTo(std::size_t index) {
    recordPendingEdits();
    if (index == history_.index() || refusedOnline()) return;
    history_.moveTo(index);
    historyMoved();
}

void Session::compileApplied() { history_.absorb(); }

void Session::adoptProject(bool modified) {
    history_.reset(!modified);
    listsRefresh_.rebuild(project_);
    events_.announce(SessionEvent::ProjectReplaced);
    events_.announce(SessionEvent::HistoryChanged);
}

void Session::writeMovedFiles() {
    for (const auto& [path, lines] : history_.lastMovedFiles()) {
        std::string error;
        // A failed write is reported and the remaining files are still written; the history has
        // already moved.
        if (!writeLinesAtomic(path, lines, error))
            dialogs_.error("The file " + path + " could not be put back as it was at this step: " + error);
    }
}

void Session::historyMoved() {
    writeMovedFiles();
    // Saved at index 3, an undo to 2 needs a save again and a redo to 3 does not.
    project_.needToSave = !history_.atClean();
    project_.needToCompile = true;
    project_.entriesChanged = true;
    listsRefresh_.rebuild(project_);
    events_.announce(SessionEvent::ProjectRestored);
    events_.announce(SessionEvent::HistoryChanged);
    project_.showMarks();
}

void Session::projectReset() {
    mode_.setMode(Mode::Design);
    workspace_.close();
    tree_.closeTree();
    ladder_.newLadder();
    // The watch table and the last compile's messages and tables belong to the old project.
    link_->watch().reset();
    // addressOf returns empty until the new project's first compile.
    lastCompile_.reset();
    replaced_ = true;
}

}  // namespace z7
