#pragma once
// The main window, the shell over every subsystem's window: it owns the session, registers every
// editor panel over its client area, and turns menu, toolbar and panel events into session calls.
// It redraws from the session's events.
#include "app/Mode.h"
#include "link/OnlineQuestions.h"
#include "link/SimulatedIo.h"
#include "session/Session.h"
#include "shell/MainActions.h"
#include "shell/PanelRegistry.h"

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
class OnlineEditing;
class DisplayEditorPanel;
class DisplaysPage;
class TelemetryArraysPage;
class TelemetryWorkboxPanel;
class LibraryTabs;
class DocumentationPanel;
class LoadProgressPanel;
class TerminalPanel;
class TrendPanel;
class WatchPanel;
class SimulatedIoPanel;
class DefinitionPanelWidget;
class LibraryTabs;
class ModuleTreePanel;
class ModuleWorkspacePanel;
class NotesPanel;
class PreferencesPanel;
class HistoryController;
class ProblemsController;
class UsesController;
class CompareController;
class ProjectModulesPanel;
class SpeechReportPanel;
class TableEditorPanel;
class VariableSearchPanel;
class TBasEditForm;

class TZ7set1 : public QMainWindow {
    Q_OBJECT
public:
    // Runs the whole start-up; dialogs answers every question the window or the core asks. The link's
    // timers are QTimers unless timers makes them (tests run the link in virtual time).
    TZ7set1(z7::Dialogs& dialogs, std::string programDirectory, QWidget* parent = nullptr,
            const z7::LinkSession::TimerMaker& timers = {});
    ~TZ7set1() override;

    z7::Session& session() { return *session_; }
    // The session's parts most callers want.
    z7::Project& project() { return session_->project(); }
    const z7::ModuleLibrary& library() const { return session_->library(); }
    z7::Preferences& preferences() { return session_->preferences(); }
    z7::ProjectCommands& commands() { return session_->commands(); }
    const z7::ProjectLists& lists() const { return session_->lists(); }
    z7::Dialogs& dialogs() { return session_->dialogs(); }
    z7::Mode mode() const { return session_->mode().mode; }

    const MainActions& actions() const { return actions_; }
    // For the controllers that add their menus (Edit, Check).
    MainActions& actions() { return actions_; }
    // The panel with this caption (one of the editor panels laid over the client area), or null.
    QGroupBox* panel(const QString& caption) const { return registry_.panel(caption); }
    const std::vector<QGroupBox*>& panels() const { return registry_.boxes(); }
    const PanelRegistry& registry() const { return registry_; }
    void showInFront(QGroupBox* panel);

    void setMode(z7::Mode mode);
    // The zoom of the whole window (limited to 50 % to 300 %), remembered for the next start when
    // the window closes.
    void setZoom(int percent);
    // The largest zoom at which the window fits its screen.
    void fitToScreen();
    // Rebuilds every derived list from the project and shows them.
    void rebuildProjectLists() { session_->rebuildProjectLists(); }
    void showMarks();
    void showMemoryUse();
    // Writes Z7Setup.ini and hides "Preferences" and "Communications Setup"; false after telling the user.
    bool savePreferences();
    void collapseLibraryTabs();
    void setListErrorsEnabled(bool enabled);

    // The widgets, for tests and for the pictures of the README.
    LibraryTabs* libraryTabs() const { return libraryTabs_; }
    DatabaseTabs* databaseTabs() const { return databaseTabs_; }
    ProjectModulesPanel* projectModules() const { return projectModules_; }
    PreferencesPanel* preferencesPanel() const { return preferencesPanel_; }
    CommunicationsPanel* communicationsPanel() const { return communicationsPanel_; }
    NotesPanel* notesPanel() const { return notesPanel_; }
    VariableSearchPanel* variableSearchPanel() const { return searchPanel_; }
    CompilerStatusPanel* compilerStatus() const { return compilerStatus_; }
    LadderEditorPanel* ladderEditor() const { return ladderEditor_; }
    DisplaysPage* displaysPage() const { return displaysPage_; }
    DisplayEditorPanel* displayPanel() const { return displayPanel_; }
    TelemetryArraysPage* telemetryArraysPage() const { return arraysPage_; }
    TelemetryWorkboxPanel* workboxPanel() const { return workboxPanel_; }
    TableEditorPanel* tableEditor() const { return tableEditor_; }
    SpeechReportPanel* speechReportSetup() const { return speechReportSetup_; }
    TBasEditForm* basicEditor() const;  // null while it is closed
    Background* background() const { return background_; }
    TerminalPanel* terminalPanel() const { return terminal_; }
    LoadProgressPanel* loadProgress() const { return loadProgress_; }
    WatchPanel* watchPanel() const { return watchPanel_; }
    TrendPanel* trendPanel() const { return trendPanel_; }
    SimulatedIoPanel* simulatedIoPanel() const { return simulatedIoPanel_; }
    DocumentationPanel* documentationPanel() const { return documentPanel_; }
    CardCagePanel* cardCagePanel() const { return cardPanel_; }
    ProblemsController* problems() const { return problems_; }
    HistoryController* history() const { return history_; }
    UsesController* uses() const { return uses_; }
    CompareController* compare() const { return compare_; }
    ModuleWorkspacePanel* workspacePanel() const { return workspacePanel_; }
    BasicModulesTab* basicModulesTab() const { return basicTab_; }
    DefinitionPanelWidget* definitionPanel() const { return definitionPanel_; }
    ModuleTreePanel* moduleTreePanel() const { return treePanel_; }
    QLabel* statusPanel(int index) const { return statusPanels_[index]; }  // 0 to 2
    QLabel* forcedIndicator() const { return forcedIndicator_; }
    OnlineEditing* onlineEditing() const { return onlineEditing_; }
    QRadioButton* modeButton(z7::Mode mode) const { return modeButtons_[static_cast<int>(mode)]; }
    QLineEdit* osAtLastSave() const { return osAtLastSave_; }
    QLineEdit* dateOfLastSave() const { return dateOfLastSave_; }

    // The name last pressed in a database list, with its kind letter; what drop targets take.
    QString selectedVariable() const { return QString::fromLocal8Bit(session_->selected().name.c_str()); }
    char selectedVariableKind() const { return session_->selected().kindLetter; }

    // Run when the window closes after the preferences are written (the link closes its port here).
    std::vector<std::function<void()>> closeHooks;

public Q_SLOTS:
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
    void trendClicked();
    void closeTrend();
    void releaseAllClicked();
    void simulatedIoClicked();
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
    // Escape that reached the window from outside every panel goes to the panel in front.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildClientArea();
    void buildPanels();
    // What a panel is, for the order in which panels hide each other.
    enum PanelFlag {
        TakesDrags = 1,   // from the database views and the library
        KeepsWork = 2,    // an edit or a running link of its own, or behind all others
        LeavesFocus = 4,  // a gauge over a page: the focus stays where it is
    };
    // Registers box at the place the window's layout gives its caption.
    void registerPanel(QGroupBox* box, QAction* showAction = nullptr, QStringList hides = {}, int flags = 0);
    void loadLibrary();
    // The window and everything in it at percent.
    void applyZoom(int percent);
    // What the session announced.
    void sessionEvent(z7::SessionEvent event);
    void projectReplaced();
    // Undo or redo put other contents in place: every view shows the project again, and an editor
    // holding a draft of a part that changed closes without writing it.
    void projectRestored();
    void namesChanged();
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
    // Configures the link and asks (default No) before operation touches the controller.
    bool askBeforeOnline(z7::OnlineOperation operation);
    void showLoaderOutcome();
    // While a sequence runs, asks whether to cancel it; whether one ran.
    bool offerCancelOfRunningSequence();
    void showForced();

    std::unique_ptr<z7::Session> session_;
    int subscription_ = 0;
    MainActions actions_;
    PanelRegistry registry_;
    bool routingEscape_ = false;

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
    TrendPanel* trendPanel_ = nullptr;
    std::unique_ptr<z7::SimulatedIo> simulatedIo_;
    SimulatedIoPanel* simulatedIoPanel_ = nullptr;
    DocumentationPanel* documentPanel_ = nullptr;
    bool loaderShowsProgress_ = false;  // "Load Progress:" is also the documentation's
    bool loaderWasRunning_ = false;     // its end puts the outcome on the state line
    QPointer<TBasEditForm> basicEditor_;
    CardCagePanel* cardPanel_ = nullptr;
    ModuleWorkspacePanel* workspacePanel_ = nullptr;
    BasicModulesTab* basicTab_ = nullptr;
    DefinitionPanelWidget* definitionPanel_ = nullptr;
    ModuleTreePanel* treePanel_ = nullptr;
    ProblemsController* problems_ = nullptr;
    HistoryController* history_ = nullptr;
    UsesController* uses_ = nullptr;
    CompareController* compare_ = nullptr;
    QLabel* statusPanels_[3] = {};
    QLabel* forcedIndicator_ = nullptr;
    OnlineEditing* onlineEditing_ = nullptr;
    QRadioButton* modeButtons_[3] = {};
    QLineEdit* osAtLastSave_ = nullptr;
    QLineEdit* dateOfLastSave_ = nullptr;
};
