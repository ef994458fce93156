/*
 * Carries out the file commands on one shared project. Each open reads into a fresh Project, and
 * only a read that succeeded is moved into place by replaceWith, which first runs every reset
 * hook. guard asks before unsaved edits are thrown away. Every replace or save ends in changed(),
 * which shows the marks and then calls onProjectChanged. A save writes through writeProjectFile
 * with the time from saveDateTime, and needToSave is cleared only when the write succeeded.
 */
#include "app/ProjectCommands.h"

#include "app/Clock.h"
#include "app/Files.h"
#include "app/ProjectFile.h"
#include "app/Text.h"

namespace z7 {

bool acceptStorableText(const std::string& text, const std::string& fieldName, Dialogs& dialogs) {
    if (!containsChar(text, '|')) return true;
    dialogs.error(fieldName + " cannot contain the character \"|\".");
    return false;
}

bool acceptNotesText(const std::string& text, const std::string& fieldName, Dialogs& dialogs) {
    if (!acceptStorableText(text, fieldName, dialogs)) return false;
    // The "|" check runs first, so text holding both characters only gets the "|" message.
    if (!containsChar(text, '\\')) return true;
    dialogs.error(fieldName + " cannot contain the character \"\\\".");
    return false;
}

ProjectCommands::ProjectCommands(Project& project, const DefinitionLayout& library, Preferences& preferences,
                                 Dialogs& dialogs)
    : project_(project), library_(library), preferences_(preferences), dialogs_(dialogs) {
    // By default the save stamp is the current time, formatted by formatDateTime.
    saveDateTime = [] { return formatDateTime(std::time(nullptr)); };
}

void ProjectCommands::changed() const {
    // The marks are shown before the callback, so whatever onProjectChanged refreshes already sees
    // them.
    project_.showMarks();
    if (onProjectChanged) onProjectChanged();
}

bool ProjectCommands::guard() {
    // The mark stays until the project is really replaced: a cancelled or failed open keeps it.
    return !project_.needToSave || dialogs_.confirm("Project has changed, OK to delete?");
}

// Both marks are cleared so that a fresh project asks neither to be saved nor to be compiled; its
// controller version is the running ProgramVersion.
void ProjectCommands::startNew(Project& project) {
    project.resetToNew();
    project.controllerOsVersion = ProgramVersion;
    project.needToCompile = false;
    project.needToSave = false;
}

void ProjectCommands::replaceWith(Project&& next) {
    // The owners reset their state against the old project first (the ladder editor empties its
    // rungs), so nothing of theirs is left over in the one that comes in.
    for (const auto& hook : resetHooks_) hook();
    // Once a project was opened or a module saved, downloads stay allowed for the session; the
    // editors' own mark is theirs to clear.
    next.projectPresent = next.projectPresent || project_.projectPresent;
    // The editors' entriesChanged mark is carried over from the outgoing project rather than taken
    // from the incoming one.
    next.entriesChanged = project_.entriesChanged;
    project_ = std::move(next);  // the window's callbacks stay with project_
}

void ProjectCommands::replaceWithNew() {
    Project next;
    startNew(next);
    replaceWith(std::move(next));
    changed();
}

void ProjectCommands::newProject() {
    if (guard()) replaceWithNew();
}

// startNew comes first because the parser expects a project reset to new.
bool ProjectCommands::readReplacing(const std::string& path) {
    Project next;
    startNew(next);
    next.fileName = path;
    const ProjectFileResult result = readProjectFile(path, next, library_);
    if (!result.ok()) {
        std::string message = result.message;
        // The path is added only when the message does not already name it, for example when the
        // message comes from readTextLines.
        if (message.find(path) == std::string::npos) message += "\n" + path;
        dialogs_.error(message);
        return false;
    }
    // The path is set again after the parse, whatever the read left in fileName.
    next.fileName = path;
    next.projectPresent = true;
    next.needToSave = false;
    next.needToCompile = true;
    replaceWith(std::move(next));
    preferences_.rememberProject(path);
    changed();
    return true;
}

void ProjectCommands::openProject() {
    if (!guard()) return;
    const auto path = dialogs_.chooseOpenFile(preferences_.projectDirectory, "Project Files...*.*|*.*", "Z7");
    if (path) readReplacing(*path);
}

void ProjectCommands::openRecent(const std::string& caption) {
    if (!guard()) return;
    // A caption of three characters or fewer starts a new project instead of reading a file.
    if (caption.size() <= 3) {
        replaceWithNew();
        return;
    }
    readReplacing(caption);
}

bool ProjectCommands::openPath(const std::string& path) {
    return guard() && readReplacing(path);
}

bool ProjectCommands::saveProject() {
    // With no file name yet this goes to Save As, which sets the name and comes back here.
    if (project_.fileName.empty()) return saveProjectAs();
    // The user is told first, then the name is changed to end in .zxn before the write.
    if (extensionOf(project_.fileName) != "zxn") {
        dialogs_.error("File is being saved with <.zxn> extension.");
        project_.fileName = replaceExtension(project_.fileName, ".zxn");
    }
    std::string error;
    if (!writeProjectFile(project_, library_, project_.fileName, saveDateTime(), error)) {
        dialogs_.error(error);
        // On a failed write needToSave stays set, but the views are still refreshed.
        changed();
        return false;
    }
    preferences_.rememberProject(project_.fileName);
    project_.needToSave = false;
    changed();
    return true;
}

bool ProjectCommands::saveProjectAs() {
    const auto path = dialogs_.chooseSaveFile(preferences_.projectDirectory, project_.fileName, "zxn");
    // A cancelled dialog or an empty path leaves fileName as it was.
    if (!path || path->empty()) return false;
    project_.fileName = *path;
    return saveProject();
}

bool ProjectCommands::storeNotes(const std::string& text) {
    if (!acceptNotesText(text, "The project notes", dialogs_)) return false;
    project_.projectNotes = text;
    // Only marks the project as changed; nothing is written until a save.
    project_.markChanged();
    return true;
}

}  // namespace z7
