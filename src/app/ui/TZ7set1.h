#pragma once
// The main window: owns the project, the module library, the preferences and the project commands,
// lays every editor panel over its client area and turns menu, toolbar and panel events into core calls.
#include "app/Dialogs.h"
#include "app/Mode.h"
#include "app/Preferences.h"
#include "app/Project.h"
#include "app/ProjectCommands.h"
#include "cards/CardCageEditor.h"
#include "doc/VariableSearch.h"
#include "library/ListsRefresh.h"
#include "editors/TelemetryWorkbox.h"
#include "library/ModuleLibrary.h"
#include "library/ProjectLists.h"
#include "link/LinkSession.h"
#include "link/OnlineLadder.h"
#include "library/SelectedVariable.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class Background;
class CardCagePanel;
class BasicModulesTab;
class CommunicationsPanel;
class CompilerStatusPanel;
class DatabaseTabs;
class LadderEditorPanel;
class DisplayEditorPanel;
class DisplaysPage;
class TelemetryArraysPage;
class TelemetryWorkboxPanel;
class LibraryTabs;
class DocumentationPanel;
class LoadProgressPanel;
class TerminalPanel;
class WatchPanel;
class DefinitionPanelWidget;
class LibraryTabs;
class ModuleTreePanel;
class ModuleWorkspacePanel;
class NotesPanel;
class PreferencesPanel;
class ProjectModulesPanel;
class SpeechReportPanel;
class TableEditorPanel;
class VariableSearchPanel;
class TBasEditForm;

namespace z7 {
class DisplayEditor;
}

namespace z7 {
class BasicProjectModules;
class DefinitionPanel;
class ModuleTree;
class ModuleWorkspace;
}

class TZ7set1 : public QMainWindow {
    Q_OBJECT
public:
    // Runs the whole start-up; dialogs answers every question the window or the core asks. The link's
    // timers are QTimers unless timers makes them (tests run the link in virtual time).
    TZ7set1(z7::Dialogs& dialogs, std::string programDirectory, QWidget* parent = nullptr,
            const z7::LinkSession::TimerMaker& timers = {});
    ~TZ7set1() override;

    z7::Project& project() { return project_; }
    const z7::ModuleLibrary& library() const { return library_; }
    z7::Preferences& preferences() { return preferences_; }
    z7::ProjectCommands& commands() { return *commands_; }
    const z7::ProjectLists& lists() const { return lists_; }
    z7::Dialogs& dialogs() { return dialogs_; }
    const std::string& programDirectory() const { return programDirectory_; }
    z7::Mode mode() const { return mode_.mode; }

    // The panel with this caption (one of the editor panels laid over the client area), or null.
    QGroupBox* panel(const QString& caption) const;
    const std::vector<QGroupBox*>& panels() const { return panelOrder_; }
    void showInFront(QGroupBox* panel);

    void setMode(z7::Mode mode);
    // Rebuilds every derived list from the project and shows them.
    void rebuildProjectLists();
    void showMarks();
    void showMemoryUse();
    // Writes Z7Setup.ini and hides "Preferences" and "Communications Setup"; false after telling the user.
    bool savePreferences();
    void collapseLibraryTabs();
    void setListErrorsEnabled(bool enabled);

    // The widgets, for the panels that later work adds and for tests.
    LibraryTabs* libraryTabs() const { return libraryTabs_; }
    DatabaseTabs* databaseTabs() const { return databaseTabs_; }
    ProjectModulesPanel* projectModules() const { return projectModules_; }
    PreferencesPanel* preferencesPanel() const { return preferencesPanel_; }
    CommunicationsPanel* communicationsPanel() const { return communicationsPanel_; }
    NotesPanel* notesPanel() const { return notesPanel_; }
    VariableSearchPanel* variableSearchPanel() const { return searchPanel_; }
    CompilerStatusPanel* compilerStatus() const { return compilerStatus_; }
    LadderEditorPanel* ladderEditor() const { return ladderEditor_; }
    z7::DisplayEditor& displayEditor() { return *displayEditor_; }
    z7::TelemetryWorkbox& telemetryWorkbox() { return workbox_; }
    DisplaysPage* displaysPage() const { return displaysPage_; }
    DisplayEditorPanel* displayPanel() const { return displayPanel_; }
    TelemetryArraysPage* telemetryArraysPage() const { return arraysPage_; }
    TelemetryWorkboxPanel* workboxPanel() const { return workboxPanel_; }
    TableEditorPanel* tableEditor() const { return tableEditor_; }
    SpeechReportPanel* speechReportSetup() const { return speechReportSetup_; }
    TBasEditForm* basicEditor() const;  // null while it is closed
    Background* background() const { return background_; }
    z7::LinkSession& linkSession() { return *link_; }
    TerminalPanel* terminalPanel() const { return terminal_; }
    LoadProgressPanel* loadProgress() const { return loadProgress_; }
    WatchPanel* watchPanel() const { return watchPanel_; }
    DocumentationPanel* documentationPanel() const { return documentPanel_; }
    CardCagePanel* cardCagePanel() const { return cardPanel_; }
    z7::CardCageEditor& cardCage() { return *cardCage_; }
    z7::ModuleWorkspace& workspace() { return *workspace_; }
    ModuleWorkspacePanel* workspacePanel() const { return workspacePanel_; }
    z7::BasicProjectModules& basicModules() { return *basicModules_; }
    BasicModulesTab* basicModulesTab() const { return basicTab_; }
    z7::DefinitionPanel& definition() { return *definition_; }
    DefinitionPanelWidget* definitionPanel() const { return definitionPanel_; }
    z7::ModuleTree& moduleTree() { return *tree_; }
    ModuleTreePanel* moduleTreePanel() const { return treePanel_; }
    QAction* toolbarAction(const QString& caption) const;
    QToolButton* openProjectButton() const { return openButton_; }
    // "Name1" to "Name10" of the "Open Proj" drop-down.
    const std::vector<QAction*>& recentActions() const { return recentActions_; }
    QLabel* statusPanel(int index) const { return statusPanels_[index]; }  // 0 to 2
    QRadioButton* modeButton(z7::Mode mode) const { return modeButtons_[static_cast<int>(mode)]; }
    QLineEdit* osAtLastSave() const { return osAtLastSave_; }
    QLineEdit* dateOfLastSave() const { return dateOfLastSave_; }

    // The name last pressed in a database list, with its kind letter; what drop targets take.
    QString selectedVariable() const { return QString::fromLocal8Bit(selected_.name.c_str()); }
    char selectedVariableKind() const { return selected_.kindLetter; }

    // Run when the window closes after the preferences are written (the link closes its port here).
    std::vector<std::function<void()>> closeHooks;

public slots:
    void newClicked();
    void openClicked();
    void openRecentClicked(int index);
    void saveClicked();
    void saveAsClicked();
    void setCardsClicked();
    void compileClicked();
    void sendPgmClicked();
    void terminalClicked();
    void sendOsClicked();
    void stopPgmClicked();
    void remoteStartClicked();
    void sendRtcClicked();
    void closeTerminalClicked();
    void closeWatch();
    void generateClicked();
    // Redraws the terminal page and the load progress after the link's timers ran.
    void linkChanged();
    void watchClicked();
    void listErrorsClicked();
    void reassignClicked();
    void documentClicked();
    void comPortClicked();
    void preferencesClicked();
    void notesClicked();
    // A click on a name in a library list: a new instance, or in Engineer mode the definition.
    void libraryModuleClicked(int category, const QString& name);
    void ladderTabEntered();
    void detailsClicked();
    void treeClicked();
    void deleteClicked();
    void cloneClicked();
    void searchClicked();
    void closeSearch();
    // The mouse went down on a name in a database list.
    void databaseEntryPressed(const QString& name, char kindLetter);
    // The BASIC editor on a file (a name in the BASIC directory or a path; empty for no file),
    // created when none is open; the one window, modal over this one.
    TBasEditForm* openBasicEditor(const QString& path);
    // After the workspace core opened: the library tabs collapse and the panel comes to the front.
    void showWorkspace();
    // A terminal row of the card cage: its I/O module opened for editing, or a new one of a
    // library module, prefilled with the clicked point.
    void openIoInstance(const QString& name);
    void openIoModule(const QString& moduleName);
    // Save or Cancel closed the Module Workspace: back to the card cage or the tree when they led there.
    void workspaceClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildClientArea();
    void buildPanels();
    void loadLibrary();
    void projectChanged();
    void projectReset();
    void refreshRecentNames();
    void marksChanged();
    // The Debug view of the databases: the compiled tables of the last compile, the telemetry rows.
    void fillDebugGrids();
    // The telemetry array lists and the TX and RX grids of the Debug view, from the project's tables.
    void refreshTelemetryViews();
    // While a compile or the documentation runs, nothing but its Cancel button may change the project.
    void setCommandsEnabled(bool enabled);
    // Starts the compile; then runs once it is over, whatever its outcome.
    void compileThen(std::function<void()> then);
    void compileFinished();
    // Runs then at once, or after the compile when the project needs one (Send Pgm, Watch).
    void whenCompiled(std::function<void()> then);
    // After a link command: the page in front when the link opened.
    void showLinkPage();

    z7::Dialogs& dialogs_;
    std::string programDirectory_;
    z7::Project project_;
    z7::ModuleLibrary library_;
    z7::Preferences preferences_;
    std::unique_ptr<z7::ProjectCommands> commands_;
    z7::ProjectLists lists_;
    z7::ModeSwitch mode_;
    z7::VariableSearch search_;
    z7::ListsRefresh listsRefresh_ {library_, lists_};
    // Held apart: its header cannot follow Qt's (the display records name their fields "slots").
    std::unique_ptr<z7::DisplayEditor> displayEditor_;
    z7::TelemetryWorkbox workbox_ {project_, dialogs_, listsRefresh_};
    std::unique_ptr<z7::LinkSession> link_;
    std::unique_ptr<z7::OnlineLadder> onlineLadder_;  // the ladder view while the watch runs
    std::unique_ptr<z7::ModuleWorkspace> workspace_;
    std::unique_ptr<z7::BasicProjectModules> basicModules_;
    std::unique_ptr<z7::DefinitionPanel> definition_;
    std::unique_ptr<z7::ModuleTree> tree_;

    Background* background_ = nullptr;
    LibraryTabs* libraryTabs_ = nullptr;
    DatabaseTabs* databaseTabs_ = nullptr;
    ProjectModulesPanel* projectModules_ = nullptr;
    PreferencesPanel* preferencesPanel_ = nullptr;
    CommunicationsPanel* communicationsPanel_ = nullptr;
    NotesPanel* notesPanel_ = nullptr;
    VariableSearchPanel* searchPanel_ = nullptr;
    CompilerStatusPanel* compilerStatus_ = nullptr;
    std::function<void()> afterCompile_;  // what waits for the running compile
    LadderEditorPanel* ladderEditor_ = nullptr;
    DisplaysPage* displaysPage_ = nullptr;
    DisplayEditorPanel* displayPanel_ = nullptr;
    TelemetryArraysPage* arraysPage_ = nullptr;
    TelemetryWorkboxPanel* workboxPanel_ = nullptr;
    TableEditorPanel* tableEditor_ = nullptr;
    SpeechReportPanel* speechReportSetup_ = nullptr;
    TerminalPanel* terminal_ = nullptr;
    LoadProgressPanel* loadProgress_ = nullptr;
    WatchPanel* watchPanel_ = nullptr;
    DocumentationPanel* documentPanel_ = nullptr;
    bool loaderShowsProgress_ = false;  // "Load Progress:" is also the documentation's
    QPointer<TBasEditForm> basicEditor_;
    std::unique_ptr<z7::CardCageEditor> cardCage_;
    CardCagePanel* cardPanel_ = nullptr;
    ModuleWorkspacePanel* workspacePanel_ = nullptr;
    BasicModulesTab* basicTab_ = nullptr;
    DefinitionPanelWidget* definitionPanel_ = nullptr;
    ModuleTreePanel* treePanel_ = nullptr;
    std::map<QString, QGroupBox*> panelsByCaption_;
    std::vector<QGroupBox*> panelOrder_;
    std::map<QString, QAction*> toolbarActions_;
    QToolButton* openButton_ = nullptr;
    std::vector<QAction*> recentActions_;
    QLabel* statusPanels_[3] = {};
    QRadioButton* modeButtons_[3] = {};
    QLineEdit* osAtLastSave_ = nullptr;
    QLineEdit* dateOfLastSave_ = nullptr;
    z7::SelectedVariable selected_;
};
