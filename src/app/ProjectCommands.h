#pragma once
// New, Open, the recent projects, Save, Save As and the project notes.
#include "app/Dialogs.h"
#include "app/Preferences.h"
#include "app/Project.h"

#include <functional>
#include <string>
#include <vector>

namespace z7 {

class DefinitionLayout;

// Texts that the project file keeps between "|" must not contain one: false (after telling the user
// which field) when text holds a "|".
bool acceptStorableText(const std::string& text, const std::string& fieldName, Dialogs& dialogs);
// Notes are stored with every line break written as "\": a "\" typed into them would come back as a
// line break, so it is refused like "|".
bool acceptNotesText(const std::string& text, const std::string& fieldName, Dialogs& dialogs);

class ProjectCommands {
public:
    ProjectCommands(Project& project, const DefinitionLayout& library, Preferences& preferences, Dialogs& dialogs);

    void newProject();
    void openProject();
    void openRecent(const std::string& caption);
    // Opens a path as Open does after its dialog; false when nothing was read (the open project
    // stays as it was).
    bool openPath(const std::string& path);
    bool saveProject();
    bool saveProjectAs();

    // Notes panel.
    const std::string& notesText() const { return project_.projectNotes; }
    bool storeNotes(const std::string& text);

    std::string caption() const { return std::string("V") + ProgramVersion + "  " + project_.fileName; }

    // Other owners reset their state when the project is replaced (compile errors, RAM map, watch
    // list, ...); they are not called when an open was cancelled or failed.
    void addResetHook(std::function<void()> hook) { resetHooks_.push_back(std::move(hook)); }
    // Called after the project was replaced or saved (lists, caption, recent names to refresh).
    std::function<void()> onProjectChanged;
    // Where the save time comes from (tests fix it).
    std::function<std::string()> saveDateTime;

private:
    bool guard();
    static void startNew(Project& project);
    void replaceWith(Project&& next);
    void replaceWithNew();
    // Reads into a fresh project and puts it in place only when the read succeeded.
    bool readReplacing(const std::string& path);
    void changed() const;

    Project& project_;
    const DefinitionLayout& library_;
    Preferences& preferences_;
    Dialogs& dialogs_;
    std::vector<std::function<void()>> resetHooks_;
};

}  // namespace z7
