#pragma once
// The "BASIC" tab of the module library: the BASIC files of the BASIC directory ("BASIC Module
// Library") and the BASIC module instances of the project ("Basic Modules in Project"), with the
// commands that open them in the Module Workspace.
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class LibraryTabs;
class QListWidget;
class QPushButton;

namespace z7 {
class BasicProjectModules;
struct ProjectLists;
}

class BasicModulesTab : public QObject {
    Q_OBJECT
public:
    // Builds its lists and buttons into the two groups of the library's "BASIC" page.
    BasicModulesTab(z7::BasicProjectModules& modules, const std::string& basicDirectory, LibraryTabs& tabs);

    QListWidget* fileList() const { return files_; }        // FileListBox2
    QListWidget* projectList() const { return project_; }   // ListBox39
    QPushButton* openEditorButton() const { return openEditor_; }
    QPushButton* openForProjectButton() const { return openForProject_; }
    QPushButton* editModuleButton() const { return editModule_; }
    QPushButton* deleteButton() const { return delete_; }

    // "Basic Modules in Project", sorted, from the rebuilt project lists.
    void fill(const z7::ProjectLists& lists);

public Q_SLOTS:
    // Re-reads the file list from the BASIC directory field (the tab click; after the editor closed).
    void refreshFiles();

Q_SIGNALS:
    // "  Open Editor ": the path of the selected file, empty when none is selected.
    void openEditorClicked(const QString& path);
    // The workspace was opened for a BASIC module instance.
    void workspaceOpened();

private:
    std::string selectedProjectLine() const;

    z7::BasicProjectModules& modules_;
    const std::string& basicDirectory_;
    LibraryTabs& tabs_;
    QListWidget* files_ = nullptr;
    QListWidget* project_ = nullptr;
    QPushButton* openEditor_ = nullptr;
    QPushButton* openForProject_ = nullptr;
    QPushButton* editModule_ = nullptr;
    QPushButton* delete_ = nullptr;
};
