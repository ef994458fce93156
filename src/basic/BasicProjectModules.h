#pragma once
// The "BASIC" tab of the module library: the BASIC files of the BASIC directory, the BASIC module
// instances of the project, and how a BASIC file opens in the Module Workspace for a new instance
// or an existing one.
#include "app/Dialogs.h"
#include "app/Project.h"
#include "library/ModuleWorkspace.h"

#include <functional>
#include <string>
#include <vector>

namespace z7 {

class BasicProjectModules {
public:
    BasicProjectModules(Project& project, ModuleWorkspace& workspace, Dialogs& dialogs);

    // Called after Delete from Proj: the window rebuilds its lists.
    std::function<void()> onListsChanged;

    // A click on the "BASIC" tab: the file list re-read from the directory, nothing selected.
    void refreshFiles(const std::string& basicDirectory);
    const std::vector<std::string>& files() const { return files_; }
    // A mouse release on the file list remembers the selected index (-1 for none).
    void selectFile(int index);
    int selectedFile() const { return selectedFile_; }
    // The file that "  Open Editor " opens: the selected one, or empty.
    std::string editorFile() const;

    // "Open For Proj".
    bool openBasicNew();
    // "  Edit Module   " with the selected line of "Basic Modules in Project" (empty for none).
    bool openBasicEdit(const std::string& selectedLine);
    // "Delete from Proj".
    bool deleteFromProject(const std::string& selectedLine);

    // The file names of a directory that the "*.BAS" mask lets through, sorted.
    static std::vector<std::string> basicFilesIn(const std::string& directory);

private:
    bool openBasicWorkspace(WorkspaceMode mode, const std::string& fileName, const std::string& instanceName);

    Project& project_;
    ModuleWorkspace& workspace_;
    Dialogs& dialogs_;
    std::string directory_;
    std::vector<std::string> files_;
    int selectedFile_ = -1;
};

}  // namespace z7
