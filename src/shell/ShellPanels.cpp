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
#include "library/ui/DefinitionPanelWidget.h"
#include "library/ui/LibraryTabs.h"
#include "library/ui/ModuleTreePanel.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"
#include "link/ui/CommunicationsPanel.h"
#include "link/ui/TerminalPanel.h"
#include "link/SimulatedIo.h"
#include "link/ui/SimulatedIoPanel.h"
#include "link/ui/WatchPanel.h"
#include "shell/Background.h"
#include "uikit/LoadProgressPanel.h"

#include <QLayout>
#include <QListWidget>

void TZ7set1::registerPanel(QGroupBox* box, QRect place, QAction* showAction, QStringList hides) {
    box->setGeometry(place);
    box->setAutoFillBackground(true);
    registry_.add({box->title(), box, showAction, std::move(hides)});
}

// In the order the panels are stacked at start-up, each at its place over the client area.
void TZ7set1::buildPanels() {
    z7::Session& s = *session_;
    QWidget* area = background_;

    cardPanel_ = new CardCagePanel(s.cardCage(), area);
    connect(cardPanel_, &CardCagePanel::openInstance, this, &TZ7set1::openIoInstance);
    connect(cardPanel_, &CardCagePanel::openNewInstance, this, &TZ7set1::openIoModule);
    // The workspace prefills from the point and returns to the cage while one is set.
    connect(cardPanel_, &CardCagePanel::pointContextChanged, this,
            [this] { session_->workspace().setPointContext(session_->cardCage().pointContext()); });
    registerPanel(cardPanel_, {0, 56, 785, 417}, actions_.setCards);

    projectModules_ = new ProjectModulesPanel(area);
    connect(projectModules_, &ProjectModulesPanel::detailsClicked, this, &TZ7set1::detailsClicked);
    connect(projectModules_, &ProjectModulesPanel::treeClicked, this, &TZ7set1::treeClicked);
    connect(projectModules_, &ProjectModulesPanel::deleteClicked, this, &TZ7set1::deleteClicked);
    connect(projectModules_, &ProjectModulesPanel::cloneClicked, this, &TZ7set1::cloneClicked);
    connect(projectModules_, &ProjectModulesPanel::searchClicked, this, &TZ7set1::searchClicked);
    registerPanel(projectModules_, {200, 144, 345, 321});

    workspacePanel_ = new ModuleWorkspacePanel(s.workspace(), area);
    connect(workspacePanel_, &ModuleWorkspacePanel::closed, this, &TZ7set1::workspaceClosed);
    registerPanel(workspacePanel_, {0, 56, 545, 417});

    searchPanel_ = new VariableSearchPanel(s.search(), area);
    connect(searchPanel_, &VariableSearchPanel::cancelClicked, this, &TZ7set1::closeSearch);
    registerPanel(searchPanel_, {0, 56, 545, 417});

    definitionPanel_ = new DefinitionPanelWidget(s.definition(), area);
    registerPanel(definitionPanel_, {0, 56, 769, 417});

    treePanel_ = new ModuleTreePanel(s.tree(), area);
    connect(treePanel_, &ModuleTreePanel::workspaceOpened, this, &TZ7set1::showWorkspace);
    registerPanel(treePanel_, {0, 56, 545, 417});

    preferencesPanel_ = new PreferencesPanel(s.preferences(), area);
    connect(preferencesPanel_, &PreferencesPanel::saveClicked, this, &TZ7set1::savePreferences);
    registerPanel(preferencesPanel_, {264, 80, 281, 313}, actions_.preferences);

    communicationsPanel_ = new CommunicationsPanel(s.preferences(), s.programDirectory(), area);
    connect(communicationsPanel_, &CommunicationsPanel::closeClicked, this, &TZ7set1::savePreferences);
    registerPanel(communicationsPanel_, {200, 80, 345, 321}, actions_.comPort);

    auto* compilerBox = new QGroupBox("Compiler Status", area);
    registerPanel(compilerBox, {100, 136, 445, 337}, actions_.listErrors);

    displayPanel_ = new DisplayEditorPanel(s.displays(), area);
    displaysPage_ = new DisplaysPage(s.displays(), *displayPanel_);
    libraryTabs_->addTab(displaysPage_, "Displays");
    registerPanel(displayPanel_, {0, 56, 545, 417});

    workboxPanel_ = new TelemetryWorkboxPanel(s.workbox(), area);
    arraysPage_ = new TelemetryArraysPage(s.workbox(), *workboxPanel_);
    if (QLayout* commun = libraryTabs_->categoryList(5)->parentWidget()->layout()) commun->addWidget(arraysPage_);
    registerPanel(workboxPanel_, {0, 56, 545, 417});
    auto* multiplier = new MultiplierPanel(s.workbox(), area);
    registerPanel(multiplier, {96, 112, 321, 265});
    auto* special = new SpecialFieldsPanel(s.workbox(), area);
    registerPanel(special, {96, 112, 161, 127});
    workboxPanel_->setOverlays(multiplier, special);

    ladderEditor_ = new LadderEditorPanel(s.ladder(), s.dialogs(), area);
    ladderEditor_->setOnline(&s.onlineLadder());
    registerPanel(ladderEditor_, {0, 56, 545, 417});

    tableEditor_ = new TableEditorPanel(s.tables(), area);
    tableEditor_->addTabTo(libraryTabs_);
    registerPanel(tableEditor_, {0, 56, 545, 417});

    speechReportSetup_ = new SpeechReportPanel(s.project(), s.speech(), s.dialogs(), area);
    speechReportSetup_->addTabTo(libraryTabs_);
    registerPanel(speechReportSetup_, {0, 56, 545, 417});

    terminal_ = new TerminalPanel(s.link(), area);
    connect(terminal_, &TerminalPanel::sendPgmClicked, this, &TZ7set1::sendPgmClicked);
    connect(terminal_, &TerminalPanel::sendOsClicked, this, &TZ7set1::sendOsClicked);
    connect(terminal_, &TerminalPanel::stopPgmClicked, this, &TZ7set1::stopPgmClicked);
    connect(terminal_, &TerminalPanel::remoteStartClicked, this, &TZ7set1::remoteStartClicked);
    connect(terminal_, &TerminalPanel::sendRtcClicked, this, &TZ7set1::sendRtcClicked);
    connect(terminal_, &TerminalPanel::closeClicked, this, &TZ7set1::closeTerminalClicked);
    registerPanel(terminal_, {0, 56, 553, 417}, actions_.terminal, {"Compiler Status"});

    loadProgress_ = new LoadProgressPanel(area);
    connect(loadProgress_, &LoadProgressPanel::cancelClicked, this, [this] {
        if (loaderShowsProgress_) session_->link().loader().cancel();
    });
    registerPanel(loadProgress_, {136, 152, 297, 121});

    watchPanel_ = new WatchPanel(s.link().watch(), area);
    connect(watchPanel_, &WatchPanel::cancelClicked, this, &TZ7set1::closeWatch);
    connect(watchPanel_, &WatchPanel::releaseAllClicked, this, &TZ7set1::releaseAllClicked);
    registerPanel(watchPanel_, {0, 56, 545, 417}, actions_.watch, {"Compiler Status"});

    simulatedIo_ = std::make_unique<z7::SimulatedIo>();
    simulatedIoPanel_ = new SimulatedIoPanel(*simulatedIo_, area);
    registerPanel(simulatedIoPanel_, {0, 56, 545, 417}, actions_.simulatedIo, {"Compiler Status", "Watch Window"});

    documentPanel_ = new DocumentationPanel(loadProgress_, statusPanels_[2], s.dialogs(), area);
    connect(documentPanel_, &DocumentationPanel::generateClicked, this, &TZ7set1::generateClicked);
    connect(documentPanel_, &DocumentationPanel::busyChanged, this, [this](bool busy) { setCommandsEnabled(!busy); });
    registerPanel(documentPanel_, {520, 56, 193, 417}, actions_.document);

    notesPanel_ = new NotesPanel(s.commands(), area);
    registerPanel(notesPanel_, {0, 64, 545, 417});

    compilerStatus_ = new CompilerStatusPanel(compilerBox, loadProgress_, statusPanels_[2]);
    connect(compilerStatus_, &CompilerStatusPanel::finished, this, &TZ7set1::compileFinished);
}
