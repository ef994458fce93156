#pragma once
// One working session of the tool: the open project, the module library it is read with, the
// preferences, the project commands, every editor's state, the controller link and the last
// compile. The window, z7c and the tests start from a Session; views learn of every change
// through its one event source.
#include "app/Dialogs.h"
#include "app/Mode.h"
#include "app/Preferences.h"
#include "app/Project.h"
#include "app/ProjectCommands.h"
#include "app/SessionEvents.h"
#include "basic/BasicProjectModules.h"
#include "cards/CardCageEditor.h"
#include "compiler/CompileContext.h"
#include "compiler/SpeechEditor.h"
#include "compiler/TableEditor.h"
#include "doc/VariableSearch.h"
#include "editors/DisplayEditor.h"
#include "editors/TelemetryWorkbox.h"
#include "ladder/LadderEditor.h"
#include "library/DefinitionPanel.h"
#include "library/ListsRefresh.h"
#include "library/ModuleLibrary.h"
#include "library/ModuleTree.h"
#include "library/ModuleWorkspace.h"
#include "library/ProjectLists.h"
#include "library/SelectedVariable.h"
#include "link/LinkSession.h"
#include "link/OnlineLadder.h"
#include "session/EditHistory.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace z7 {

class Session {
public:
    // The link's timers are made by timers (QTimers in the window, a poll loop in z7c, a virtual
    // clock in the tests).
    Session(Dialogs& dialogs, std::string programDirectory, const LinkSession::TimerMaker& timers);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Start-up: the preferences of the program directory; false after telling the user.
    bool readPreferences();
    // The module library of the SYSTEM directory; its messages (a missing or damaged file), or none.
    std::vector<std::string> loadLibrary();
    bool savePreferences();

    SessionEvents& events() { return events_; }
    Dialogs& dialogs() { return dialogs_; }
    const std::string& programDirectory() const { return programDirectory_; }

    Project& project() { return project_; }
    const Project& project() const { return project_; }
    const ModuleLibrary& library() const { return library_; }
    Preferences& preferences() { return preferences_; }
    ProjectCommands& commands() { return commands_; }
    const ProjectLists& lists() const { return lists_; }
    const ListsRefresh& listsRefresh() const { return listsRefresh_; }
    ModeSwitch& mode() { return mode_; }
    SelectedVariable& selected() { return selected_; }

    ModuleWorkspace& workspace() { return workspace_; }
    BasicProjectModules& basicModules() { return basicModules_; }
    DefinitionPanel& definition() { return definition_; }
    ModuleTree& tree() { return tree_; }
    CardCageEditor& cardCage() { return cardCage_; }
    LadderEditor& ladder() { return ladder_; }
    DisplayEditor& displays() { return displays_; }
    TelemetryWorkbox& workbox() { return workbox_; }
    TableEditor& tables() { return tables_; }
    SpeechEditor& speech() { return speech_; }
    VariableSearch& search() { return search_; }
    LinkSession& link() { return *link_; }
    OnlineLadder& onlineLadder() { return *onlineLadder_; }

    // The compile that the Debug grids, the watch and "List Errors" show; null before the first.
    const CompileContext* lastCompile() const { return lastCompile_.get(); }
    void compileFinished(std::unique_ptr<CompileContext> compile);
    // The RAM address of a name by the last compile, empty when unknown.
    std::string addressOf(const std::string& name) const;

    // Rebuilds the lists from the project and tells the views.
    void rebuildProjectLists();

    // The history of edits. Every markChanged ends a step; edit() makes one step of a batch.
    const EditHistory& history() const { return history_; }
    // Runs change and records all it did to the project as one step named text. files: what change
    // wrote beside the project (BASIC sources), read when change has run, so that undo and redo
    // write them back too.
    void edit(const std::string& text, const std::function<void()>& change, const std::vector<FileSide>& files = {});
    // Edits not yet recorded become a step (before a compile, a save, an undo).
    void recordPendingEdits();
    // Refused with a message while online.
    bool undo();
    bool redo();
    // Undoes or redoes until index steps are done.
    void moveHistoryTo(std::size_t index);
    // A compile's results went back into the project: not an edit, and undo keeps them.
    void compileApplied();
    // Contents were read into the project outside New and Open (a recovery copy): they start the
    // history, not clean when modified, and the views show them as another project.
    void adoptProject(bool modified);

private:
    // New or Open is about to replace the project: what every editor holds of the old one goes.
    void projectReset();
    void recordStep(const std::string& text, std::vector<FileSide> files = {});
    // After undo or redo: the files the steps changed get their lines back.
    void writeMovedFiles();
    // While the watch runs the window is online and the project takes no edits: true after telling.
    bool refusedOnline();
    // After undo or redo: the marks, the lists and every editor follow the restored contents.
    void historyMoved();

    Dialogs& dialogs_;
    std::string programDirectory_;
    SessionEvents events_;
    Project project_;
    ModuleLibrary library_;
    Preferences preferences_;
    ProjectCommands commands_;
    EditHistory history_;
    int editDepth_ = 0;
    ProjectLists lists_;
    ListsRefresh listsRefresh_;
    ModeSwitch mode_;
    SelectedVariable selected_;
    ModuleWorkspace workspace_;
    BasicProjectModules basicModules_;
    DefinitionPanel definition_;
    ModuleTree tree_;
    CardCageEditor cardCage_;
    LadderEditor ladder_;
    DisplayEditor displays_;
    TelemetryWorkbox workbox_;
    TableEditor tables_;
    SpeechEditor speech_;
    VariableSearch search_;
    std::unique_ptr<LinkSession> link_;
    std::unique_ptr<OnlineLadder> onlineLadder_;
    std::unique_ptr<CompileContext> lastCompile_;
    bool replaced_ = false;
};

}  // namespace z7
