/*
 * Backs the BASIC page of the module library. refreshFiles lists the .BAS files of a directory and
 * drops any selection, and selectFile and editorFile track which file is chosen. The open and
 * delete commands work on the project's basicModules lines. Both open commands end in
 * openBasicWorkspace. It reads the file's header into prompts, output suffixes and kind letters
 * and, when editing, takes the input values from the instance's project line, then passes all of
 * it to the ModuleWorkspace. Failures are shown through Dialogs and returned as false.
 */
#include "basic/BasicProjectModules.h"

#include "app/BasicModuleLine.h"
#include "app/NameUsers.h"
#include "app/Files.h"
#include "app/Text.h"
#include "basic/BasicSourceHeader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace z7 {

// Only references are kept, so the project, workspace and dialogs must outlive this object.
BasicProjectModules::BasicProjectModules(Project& project, ModuleWorkspace& workspace, Dialogs& dialogs)
    : project_(project), workspace_(workspace), dialogs_(dialogs) {}

// A directory that cannot be opened, or an error part way through, ends the listing quietly and
// returns the names gathered so far, possibly none.
std::vector<std::string> BasicProjectModules::basicFilesIn(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // The directory text is a prefix; an empty one means the working directory.
    std::filesystem::directory_iterator it(directory.empty() ? std::string(".") : directory, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        // Directories, and entries whose kind cannot be read, are skipped.
        if (!it->is_regular_file(kindError)) continue;
        // The size check leaves out a file named just ".bas". For example, "Gain.BAS" ends in
        // ".BAS", which lowercases to ".bas", so it is listed.
        const std::string name = it->path().filename().string();
        // The mask "*.BAS" matches without regard to case, as the file list boxes do.
        if (name.size() > 4 && lowerAscii(name.substr(name.size() - 4)) == ".bas") names.push_back(name);
    }
    sortNoCase(names);
    return names;
}

void BasicProjectModules::refreshFiles(const std::string& basicDirectory) {
    // The directory is remembered because openBasicWorkspace later finds the chosen file name in
    // it.
    directory_ = basicDirectory;
    files_ = basicFilesIn(basicDirectory);
    // Old indices point into the previous list, so the selection is dropped.
    selectedFile_ = -1;
}

void BasicProjectModules::selectFile(int index) {
    // Any index outside the list, such as the -1 a cleared list box reports, leaves nothing
    // selected.
    selectedFile_ = index >= 0 && index < static_cast<int>(files_.size()) ? index : -1;
}

std::string BasicProjectModules::editorFile() const {
    return selectedFile_ >= 0 ? files_[static_cast<std::size_t>(selectedFile_)] : std::string();
}

bool BasicProjectModules::openBasicNew() {
    if (files_.empty() || selectedFile_ < 0) {
        dialogs_.error("You must first select a BASIC file");
        return false;
    }
    return openBasicWorkspace(WorkspaceMode::BasicNew, files_[static_cast<std::size_t>(selectedFile_)], {});
}

bool BasicProjectModules::openBasicEdit(const std::string& selectedLine) {
    // Without a selection there is no instance to edit: say so rather than reopen the last one.
    if (selectedLine.empty()) {
        dialogs_.error("You must first select a module");
        return false;
    }
    // The instance name is the text before the first period, and the file name starts three
    // characters after it, skipping the two characters that follow the period. A line with no
    // period, or one too short to reach past those two characters, gives an empty file name, which
    // openBasicWorkspace reports as not found.
    const std::size_t period = selectedLine.find('.');
    const std::string instanceName = selectedLine.substr(0, period);
    const std::string fileName = period == std::string::npos || period + 3 > selectedLine.size()
                                     ? std::string()
                                     : selectedLine.substr(period + 3);
    return openBasicWorkspace(WorkspaceMode::BasicEdit, fileName, instanceName);
}

bool BasicProjectModules::openBasicWorkspace(WorkspaceMode mode, const std::string& fileName,
                                             const std::string& instanceName) {
    const std::string path = pathIn(directory_, fileName);
    if (fileName.empty() || !fileExists(path)) {
        dialogs_.error("Cannot find BASIC file" + fileName);
        return false;
    }
    std::vector<std::string> lines;
    std::string error;
    if (!readTextLines(path, lines, error)) {
        dialogs_.error(error);
        return false;
    }
    const BasicSourceHeader header = readBasicHeader(lines);
    BasicWorkspaceRows rows;
    for (const BasicHeaderRow& row : header.inputs) rows.inputPrompts.push_back(row.description);
    for (const BasicHeaderRow& row : header.outputs) rows.outputPrompts.push_back(row.description);
    rows.outputSuffixes = header.outputSuffixes;
    rows.kindLetters = header.kindLetters;
    rows.description = header.description;

    std::vector<std::string> values;
    if (mode == WorkspaceMode::BasicEdit) {
        const std::vector<std::string>& lines = project_.basicModules;
        const std::size_t found = findBasicModule(lines, instanceName);
        if (found < lines.size())
            for (const BasicParameter& parameter : parseBasicModuleLine(lines[found]).parameters) {
                // At most one value is taken per input prompt, so extra parameters are ignored,
                // and an instance that is not in the project leaves values empty.
                if (values.size() == rows.inputPrompts.size()) break;
                values.push_back(parameter.value);
            }
    }
    workspace_.openBasic(mode, fileName, instanceName, rows, values);
    return true;
}

bool BasicProjectModules::deleteFromProject(const std::string& selectedLine) {
    if (selectedLine.empty()) {
        dialogs_.error("You must first select a module");
        return false;
    }
    // The instance name follows the same rule as in openBasicEdit: the text before the first
    // period.
    const std::string instanceName = selectedLine.substr(0, selectedLine.find('.'));
    auto& lines = project_.basicModules;
    const std::size_t found = findBasicModule(lines, instanceName);
    // Deleting asks only when others read the module's outputs.
    UsersQuery query;
    query.names = [&](std::string_view text) { return namesObject(text, instanceName); };
    query.basicModule = instanceName;
    const std::vector<std::string> users = found < lines.size() ? usersOf(project_, query) : std::vector<std::string> {};
    if (!users.empty() && !dialogs_.confirm(deleteQuestion(instanceName, users))) return false;
    if (found < lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
    // The project is marked changed and the callback runs even when the instance was not found, so
    // the lists are rebuilt either way.
    project_.markChanged();
    if (onListsChanged) onListsChanged();
    return true;
}

}  // namespace z7
