// The editor panels of every subsystem, made over the session's editors, registered with their
// places over the client area and wired to the shell.
#include "shell/TZ7set1.h"

#include "app/ui/NotesPanel.h"
#include "app/ui/PreferencesPanel.h"
#include "basic/ui/BasicModulesTab.h"
#include "cards/ui/CardCagePanel.h"
#include "compiler/ui/SpeechReportPanel.h"
#include "compiler/ui/TableEditorPanel.h"
#include "doc/ui/DocumentationPanel.h"
#include "doc/ui/VariableSearchPanel.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "editors/ui/DisplayPanels.h"
#include "editors/ui/TelemetryPanels.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "library/ui/DatabaseTabs.h"
#include "shell/OnlineEditing.h"
#include "library/ui/DefinitionPanelWidget.h"
#include "library/ui/LibraryTabs.h"
#include "library/ui/ModuleTreePanel.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"
#include "link/ui/CommunicationsPanel.h"
#include "link/ui/TerminalPanel.h"
#include "link/ui/TrendPanel.h"
#include "link/SimulatedIo.h"
#include "link/ui/SimulatedIoPanel.h"
#include "link/ui/WatchPanel.h"
#include "shell/Background.h"
#include "shell/WindowLayout.h"
#include "uikit/LoadProgressPanel.h"
#include "uikit/Zoom.h"

#include <QLabel>
#include <QLayout>
#include <QListWidget>

// Places box at the layout rectangle keyed by its title, so every registered group box's title
// must match a WindowLayout entry; Q_ASSERT checks this in debug builds. The entry keeps the show
// action and the captions given in hides.
void TZ7set1::registerPanel(QGroupBox* box, QAction* showAction, QStringList hides, int flags) {
    const QRect place = WindowLayout::panelPlace(box->title());
    Q_ASSERT(place.isValid());
    z7ui::place(box, place);
    // Auto-fill paints the box's own background, so the client-area picture does not show through
    // a panel stacked over it.
    box->setAutoFillBackground(true);
    PanelEntry entry;
    entry.caption = box->title();
    entry.box = box;
    entry.showAction = showAction;
    entry.hides = std::move(hides);
    // Bindings are dragged from the database views; the library beside them opens what they edit.
    if (flags & TakesDrags) entry.dragSources = {libraryTabs_, databaseTabs_};
    // keptWhenOverlapped is set only by KeepsWork; takesFocus is cleared only by LeavesFocus.
    entry.keptWhenOverlapped = flags & KeepsWork;
    entry.takesFocus = !(flags & LeavesFocus);
    registry_.add(std::move(entry));
}

// In the order the panels are stacked at start-up, each at its place over the client area.
void TZ7set1::buildPanels() {
    // Uses libraryTabs_, databaseTabs_, background_ and statusPanels_, so it must run after
    // buildStatusBar and buildClientArea. Every panel is a child of the client area, so the
    // destructor's deletion of the central widget removes them all.
    z7::Session& s = *session_;
    QWidget* area = background_;

    cardPanel_ = new CardCagePanel(s.cardCage(), area);
    // The cage's open signals lead into the instance editors.
    connect(cardPanel_, &CardCagePanel::openInstance, this, &TZ7set1::openIoInstance);
    connect(cardPanel_, &CardCagePanel::openNewInstance, this, &TZ7set1::openIoModule);
    // The workspace prefills from the point and returns to the cage while one is set.
    connect(cardPanel_, &CardCagePanel::pointContextChanged, this,
            [this] { session_->workspace().setPointContext(session_->cardCage().pointContext()); });
    registerPanel(cardPanel_, actions_.setCards);

    projectModules_ = new ProjectModulesPanel(area);
    connect(projectModules_, &ProjectModulesPanel::detailsClicked, this, &TZ7set1::detailsClicked);
    connect(projectModules_, &ProjectModulesPanel::treeClicked, this, &TZ7set1::treeClicked);
    connect(projectModules_, &ProjectModulesPanel::deleteClicked, this, &TZ7set1::deleteClicked);
    connect(projectModules_, &ProjectModulesPanel::cloneClicked, this, &TZ7set1::cloneClicked);
    connect(projectModules_, &ProjectModulesPanel::searchClicked, this, &TZ7set1::searchClicked);
    // It has no menu action; the constructor shows it and lowers it behind the other panels.
    registerPanel(projectModules_, nullptr, {}, KeepsWork);

    workspacePanel_ = new ModuleWorkspacePanel(s.workspace(), area);
    connect(workspacePanel_, &ModuleWorkspacePanel::closed, this, &TZ7set1::workspaceClosed);
    registerPanel(workspacePanel_, nullptr, {}, TakesDrags | KeepsWork);

    searchPanel_ = new VariableSearchPanel(s.search(), area);
    connect(searchPanel_, &VariableSearchPanel::cancelClicked, this, &TZ7set1::closeSearch);
    registerPanel(searchPanel_, nullptr, {}, TakesDrags);

    definitionPanel_ = new DefinitionPanelWidget(s.definition(), area);
    registerPanel(definitionPanel_);

    treePanel_ = new ModuleTreePanel(s.tree(), area);
    connect(treePanel_, &ModuleTreePanel::workspaceOpened, this, &TZ7set1::showWorkspace);
    registerPanel(treePanel_);

    preferencesPanel_ = new PreferencesPanel(s.preferences(), area);
    connect(preferencesPanel_, &PreferencesPanel::saveClicked, this, &TZ7set1::savePreferences);
    registerPanel(preferencesPanel_, actions_.preferences);

    communicationsPanel_ = new CommunicationsPanel(s.preferences(), s.programDirectory(), area);
    connect(communicationsPanel_, &CommunicationsPanel::closeClicked, this, &TZ7set1::savePreferences);
    registerPanel(communicationsPanel_, actions_.comPort);

    // An empty group registered for its place. The CompilerStatusPanel fills it near the end, once
    // loadProgress_ exists.
    auto* compilerBox = new QGroupBox("Compiler Status", area);
    registerPanel(compilerBox, actions_.listErrors);

    displayPanel_ = new DisplayEditorPanel(s.displays(), area);
    // displaysPage_ sits in the library tabs and drives displayPanel_. The telemetry arrays page
    // and the workbox below are paired the same way.
    displaysPage_ = new DisplaysPage(s.displays(), *displayPanel_);
    libraryTabs_->addTab(displaysPage_, "Displays");
    registerPanel(displayPanel_, nullptr, {}, TakesDrags | KeepsWork);

    workboxPanel_ = new TelemetryWorkboxPanel(s.workbox(), area);
    arraysPage_ = new TelemetryArraysPage(s.workbox(), *workboxPanel_);
    // The arrays page is added to the layout of category list 5's parent only if that parent has a
    // layout; otherwise it is not added there.
    if (QLayout* commun = libraryTabs_->categoryList(5)->parentWidget()->layout()) commun->addWidget(arraysPage_);
    registerPanel(workboxPanel_, nullptr, {}, TakesDrags | KeepsWork);
    auto* multiplier = new MultiplierPanel(s.workbox(), area);
    registerPanel(multiplier);
    auto* special = new SpecialFieldsPanel(s.workbox(), area);
    registerPanel(special);
    // The multiplier and special fields panels are registered on their own but also handed to the
    // workbox as its overlays.
    workboxPanel_->setOverlays(multiplier, special);

    ladderEditor_ = new LadderEditorPanel(s.ladder(), s.dialogs(), area);
    // The ladder gets the online ladder state. Each of its edits goes through the session's edit
    // together with its text. The lambda holds the session by reference, which stays valid because
    // the destructor deletes the panels before the session.
    ladderEditor_->setOnline(&s.onlineLadder());
    ladderEditor_->setEditStep([&s](const std::string& text, const std::function<void()>& change) { s.edit(text, change); });
    registerPanel(ladderEditor_, nullptr, {}, TakesDrags | KeepsWork);

    tableEditor_ = new TableEditorPanel(s.tables(), area);
    tableEditor_->addTabTo(libraryTabs_);
    registerPanel(tableEditor_, nullptr, {}, TakesDrags | KeepsWork);

    speechReportSetup_ = new SpeechReportPanel(s.project(), s.speech(), s.dialogs(), area);
    speechReportSetup_->addTabTo(libraryTabs_);
    registerPanel(speechReportSetup_, nullptr, {}, TakesDrags | KeepsWork);

    terminal_ = new TerminalPanel(s.link(), area);
    // Each terminal button leads to the matching shell command.
    connect(terminal_, &TerminalPanel::sendPgmClicked, this, &TZ7set1::sendPgmClicked);
    connect(terminal_, &TerminalPanel::sendOsClicked, this, &TZ7set1::sendOsClicked);
    connect(terminal_, &TerminalPanel::stopPgmClicked, this, &TZ7set1::stopPgmClicked);
    connect(terminal_, &TerminalPanel::remoteStartClicked, this, &TZ7set1::remoteStartClicked);
    connect(terminal_, &TerminalPanel::sendRtcClicked, this, &TZ7set1::sendRtcClicked);
    connect(terminal_, &TerminalPanel::closeClicked, this, &TZ7set1::closeTerminalClicked);
    // Showing the terminal lists Compiler Status in its hides.
    registerPanel(terminal_, actions_.terminal, {"Compiler Status"});

    // Made before the documentation and compiler panels, which take it as their shared progress
    // display.
    loadProgress_ = new LoadProgressPanel(area);
    // Cancel reaches the loader only while loaderShowsProgress_ says the loader put the progress
    // up; otherwise this handler does nothing.
    connect(loadProgress_, &LoadProgressPanel::cancelClicked, this, [this] {
        if (loaderShowsProgress_) session_->link().loader().cancel();
    });
    // Registered as kept when overlapped and as not taking focus.
    registerPanel(loadProgress_, nullptr, {}, KeepsWork | LeavesFocus);

    watchPanel_ = new WatchPanel(s.link().watch(), area);
    connect(watchPanel_, &WatchPanel::cancelClicked, this, &TZ7set1::closeWatch);
    connect(watchPanel_, &WatchPanel::releaseAllClicked, this, &TZ7set1::releaseAllClicked);
    // The watch stays in front while variables are added; the status bar says where they went.
    connect(watchPanel_, &WatchPanel::addedToTrend, this, [this] {
        statusPanels_[2]->setText(QString("%1 variable(s) on the trend: Online, Trend").arg(session_->link().watch().trends().series().size()));
    });
    registerPanel(watchPanel_, actions_.watch, {"Compiler Status"}, TakesDrags | KeepsWork);

    // Over the watch window, which keeps polling behind it.
    trendPanel_ = new TrendPanel(s.link().watch(), s.dialogs(), area);
    connect(trendPanel_, &TrendPanel::closeClicked, this, &TZ7set1::closeTrend);
    registerPanel(trendPanel_, actions_.trend, {"Compiler Status"});

    // The simulated I/O model is owned through unique_ptr and is destroyed after the panels, which
    // the destructor body deletes, so the panel's reference to it stays valid.
    simulatedIo_ = std::make_unique<z7::SimulatedIo>();
    simulatedIoPanel_ = new SimulatedIoPanel(*simulatedIo_, area);
    registerPanel(simulatedIoPanel_, actions_.simulatedIo, {"Compiler Status", "Watch Window"});

    documentPanel_ = new DocumentationPanel(loadProgress_, statusPanels_[2], s.dialogs(), area);
    connect(documentPanel_, &DocumentationPanel::generateClicked, this, &TZ7set1::generateClicked);
    // While documentation runs, every command except the progress Cancel is disabled.
    connect(documentPanel_, &DocumentationPanel::busyChanged, this, [this](bool busy) { setCommandsEnabled(!busy); });
    registerPanel(documentPanel_, actions_.document);

    notesPanel_ = new NotesPanel(s.commands(), area);
    registerPanel(notesPanel_, nullptr, {}, KeepsWork);

    // The compiler panel works inside compilerBox and reports through the shared progress panel
    // and the Messages field. Its finished signal drives compileFinished.
    compilerStatus_ = new CompilerStatusPanel(compilerBox, loadProgress_, statusPanels_[2]);
    connect(compilerStatus_, &CompilerStatusPanel::finished, this, &TZ7set1::compileFinished);

    onlineEditing_ = new OnlineEditing(s, statusBar(), this);
    onlineEditing_->setLadder(ladderEditor_);
    // Online editing watches these editor panels; the ladder is set apart through setLadder.
    for (QGroupBox* editor : std::initializer_list<QGroupBox*> {cardPanel_, projectModules_, workspacePanel_, treePanel_, displayPanel_,
                                                                 workboxPanel_, tableEditor_, speechReportSetup_, notesPanel_})
        onlineEditing_->addEditor(editor);
    // A function rather than a pointer, so each call returns whatever compile is current at that
    // moment.
    onlineEditing_->lastCompile = [this] { return compilerStatus_->lastCompile(); };
}
