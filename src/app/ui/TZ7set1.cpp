// Before every Qt header, which defines "slots" as a macro.
#include "editors/DisplayEditor.h"

#include "app/ui/TZ7set1.h"
#include "app/ui/QtText.h"

#include "app/ui/Background.h"
#include "app/ui/CommunicationsPanel.h"
#include "app/ui/NotesPanel.h"
#include "app/ui/LoadProgressPanel.h"
#include "app/ui/PreferencesPanel.h"
#include "app/ui/QtTickTimer.h"
#include "app/Files.h"
#include "basic/ui/TBasEditForm.h"
#include "cards/ui/CardCagePanel.h"
#include "compiler/ReassignRam.h"
#include "basic/BasicProjectModules.h"
#include "compiler/ui/CompilerStatusPanel.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "editors/ui/DisplayPanels.h"
#include "editors/ui/TelemetryPanels.h"
#include "compiler/ui/SpeechReportPanel.h"
#include "compiler/ui/TableEditorPanel.h"
#include "library/DefinitionPanel.h"
#include "library/ModuleTree.h"
#include "library/ModuleWorkspace.h"
#include "library/ui/BasicModulesTab.h"
#include "library/ui/DefinitionPanelWidget.h"
#include "library/ui/ModuleTreePanel.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"
#include "library/ui/VariableSearchPanel.h"
#include "app/ui/LoadProgressPanel.h"
#include "link/ui/TerminalPanel.h"
#include "link/ui/WatchPanel.h"
#include "doc/ui/DocumentationPanel.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <utility>

using z7ui::fromQt;
using z7ui::toQt;

namespace {


// buildPanels tells panels apart only by this caption. A caption that no longer equals the string
// or Caption constant it is compared with falls through to an empty QGroupBox.
struct PanelPlace {
    const char* caption;
    QRect place;
};

// Every editor panel with its place over the client area.
const PanelPlace panelPlaces[] = {
    {"Select Z7 Cards", {0, 56, 785, 417}},
    {"Modules in this Z7 Project", {200, 144, 345, 321}},
    {"Module Workspace", {0, 56, 545, 417}},
    {"Variable Search", {0, 56, 545, 417}},
    {"Define Module for Library", {0, 56, 769, 417}},
    {"Module Tree view", {0, 56, 545, 417}},
    {"Preferences", {264, 80, 281, 313}},
    {"Communications Setup", {200, 80, 345, 321}},
    {"Compiler Status", {100, 136, 445, 337}},
    {"Display/Report Editor", {0, 56, 545, 417}},
    {"TLM Workbox", {0, 56, 545, 417}},
    {"Multiplier...", {96, 112, 321, 265}},
    {"Special TLM Fields", {96, 112, 161, 127}},
    {"Ladder Editor", {0, 56, 545, 417}},
    {"Table Editor", {0, 56, 545, 417}},
    {"Speech Report Setup", {0, 56, 545, 417}},
    {"Terminal:", {0, 56, 553, 417}},
    {"Load Progress:", {136, 152, 297, 121}},
    {"Watch Window", {0, 56, 545, 417}},
    {"Documentation Choices", {520, 56, 193, 417}},
    {"UserNotes", {0, 64, 545, 417}},
};

// The right-hand column of the client area: the library above the databases.
constexpr int SideLeft = 552;
// Starting at 552, the 240-pixel column ends at 792, inside the 800-pixel window set in the
// constructor.
constexpr int SideWidth = 240;
// The library tabs start just under their caption, which is drawn from 0 to 18, and are only
// CollapsedHeight tall until expanded.
constexpr int LibraryTop = 18;
// The "Z7 DATABASES" caption sits at DatabaseTop - 18 = 62.
constexpr int DatabaseTop = 80;
// 80 + 393 = 473 is the same bottom edge as the full-height panels (56 + 417).
constexpr int DatabaseHeight = 393;

}  // namespace

// The core objects are made before any build call, because the panels built later take references
// to them. Callbacks set here may fire before the panels exist, which is why linkChanged tests its
// panel pointers.
TZ7set1::TZ7set1(z7::Dialogs& dialogs, std::string programDirectory, QWidget* parent,
                 const z7::LinkSession::TimerMaker& timers)
    : QMainWindow(parent), dialogs_(dialogs), programDirectory_(std::move(programDirectory)) {
    setObjectName("Z7set1");
    commands_ = std::make_unique<z7::ProjectCommands>(project_, library_, preferences_, dialogs_);
    displayEditor_ = std::make_unique<z7::DisplayEditor>(project_, dialogs_);
    // When the caller passes an empty TimerMaker, the link session falls back to Qt timers.
    const z7::LinkSession::TimerMaker qtTimers = [](std::function<void()> tick) -> std::unique_ptr<z7::TickTimer> {
        return std::make_unique<QtTickTimer>(std::move(tick));
    };
    link_ = std::make_unique<z7::LinkSession>(dialogs_, timers ? timers : qtTimers, project_.controllerOsVersion);
    // Link updates arrive through onChange and are turned into panel refreshes by linkChanged.
    link_->onChange = [this] { linkChanged(); };
    onlineLadder_ = std::make_unique<z7::OnlineLadder>(link_->watch(), link_->link(), project_);
    workspace_ = std::make_unique<z7::ModuleWorkspace>(project_, library_, dialogs_);
    // Both the workspace and the BASIC modules rebuild the shared lists_ and every view of them
    // when their lists change.
    workspace_->onListsChanged = [this] { rebuildProjectLists(); };
    basicModules_ = std::make_unique<z7::BasicProjectModules>(project_, *workspace_, dialogs_);
    basicModules_->onListsChanged = [this] { rebuildProjectLists(); };
    definition_ = std::make_unique<z7::DefinitionPanel>(library_);
    tree_ = std::make_unique<z7::ModuleTree>(project_, library_, *workspace_, dialogs_);
    // The workspace asks the tree through this lambda, which uses tree_ as made just above.
    workspace_->treeOpen = [this] { return tree_->treeOpen(); };

    // 1. Place the window; no project yet, nothing to save, Design mode.
    setGeometry(4, 4, 800, 600);
    // The panels are laid out in pixels for this window size; a small font keeps their texts inside.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The build order matters. The toolbar must exist before toolbarAction is used, and the status
    // bar before buildPanels, which hands statusPanels_[2] to the documentation and compiler
    // panels. The client area must come before buildPanels, whose panels are children of
    // background_ and add pages to libraryTabs_.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildClientArea();
    buildPanels();
    project_.projectPresent = false;
    // The caption lookup must match the padded toolbar caption exactly, spaces included.
    toolbarAction("    Save    ")->setEnabled(false);
    // setMode touches modeButtons_ and databaseTabs_, so it must follow buildClientArea.
    setMode(z7::Mode::Design);

    // 2. Preferences from the program directory.
    std::string error;
    // A failed read is reported, but startup goes on with whatever preferences_ holds.
    if (!z7::readPreferences(programDirectory_, preferences_, error)) dialogs_.error(error);
    // The panels load after the read so they show the file's values; through their connections,
    // loading also writes the same values back.
    preferencesPanel_->load();
    communicationsPanel_->load();
    refreshRecentNames();

    // 3. "Com Mode:" starts at "ASCII". The display editor starts on port 0 with number -1, so that
    // the first New makes display 0. The ladder cell pictures.
    link_->link().setComMode(z7::ComMode::Ascii);
    terminal_->refresh();
    // The pictures come from systemDirectory, so this must follow the preferences read.
    ladderEditor_->loadPictures(preferences_.systemDirectory);

    // 4. Every panel hidden in its place; the project's modules behind all others; Design view.
    for (QGroupBox* box : panelOrder_) box->hide();
    projectModules_->show();
    projectModules_->lower();
    databaseTabs_->showGrids(false);

    // 5. The module library.
    loadLibrary();

    // 6. A new project with its "System" instance.
    project_.onMarksChanged = [this] { marksChanged(); };
    commands_->addResetHook([this] { projectReset(); });
    commands_->onProjectChanged = [this] { projectChanged(); };
    // newProject leads to projectChanged, which fills the title, lists, views and the two
    // last-save fields.
    commands_->newProject();

    // 7. Telemetry grid headers.
    databaseTabs_->writeTelemetryHeaders();

    // 8. The telemetry workbox starts on board 1, port 1, "Integer-16 bit", "Z4...Z7 Numbering",
    // multiplier "1"; the loader and the watch start idle with the link session.

    // 9. and 10. The card palette was filled with the panel; cage 1 of the new project in front.
    cardCage_->setCage(1);
    cardPanel_->redraw();
    showInFront(cardPanel_);

    // 11. Marks and fields as after a fresh start.
    collapseLibraryTabs();
    // The change flags are cleared after newProject, so the fresh project counts as unchanged and
    // needing no compile. showMarks then shows the cleared state.
    project_.entriesChanged = false;
    project_.needToCompile = false;
    project_.needToSave = false;
    showMarks();
    // These fields are emptied even though projectChanged just filled them from the new project.
    osAtLastSave_->clear();
    dateOfLastSave_->clear();
}

// The callbacks are cut first, so nothing calls back into the window while its members are being
// torn down.
TZ7set1::~TZ7set1() {
    link_->onChange = nullptr;
    project_.onMarksChanged = nullptr;
    commands_->onProjectChanged = nullptr;
    // The panels hold references into the core members, which go before the base class deletes its
    // children: the panels go first.
    delete takeCentralWidget();
}

void TZ7set1::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    // Every File command passes straight to ProjectCommands through the slots of the same names.
    file->addAction("&New", QKeySequence::New, this, &TZ7set1::newClicked);
    file->addAction("&Open Project...", QKeySequence::Open, this, &TZ7set1::openClicked);
    file->addAction("&Save", QKeySequence::Save, this, &TZ7set1::saveClicked);
    file->addAction("Save &As...", QKeySequence::SaveAs, this, &TZ7set1::saveAsClicked);
    file->addSeparator();
    // Exit goes through close(), so it passes the same checks as closing the window in closeEvent.
    file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);
    QMenu* setup = menuBar()->addMenu("&Setup");
    setup->addAction("&Com Port", this, &TZ7set1::comPortClicked);
    setup->addAction("&Preferences", this, &TZ7set1::preferencesClicked);
}

void TZ7set1::buildToolbar() {
    QToolBar* bar = addToolBar("Tools");
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* dropDown = new QMenu(this);
    dropDown->addAction("New", this, &TZ7set1::newClicked);
    dropDown->addAction("Open", this, &TZ7set1::openClicked);
    // There is one hidden slot for each of the MaxRecent recent names; refreshRecentNames fills
    // and shows them.
    for (int i = 0; i < static_cast<int>(z7::Preferences::MaxRecent); ++i) {
        QAction* recent = dropDown->addAction(QString("Name%1").arg(i + 1));
        recent->setObjectName(QString("Name%1").arg(i + 1));
        recent->setVisible(false);
        // i is captured by value, so each action opens its own slot; openRecentClicked checks the
        // index again.
        connect(recent, &QAction::triggered, this, [this, i] { openRecentClicked(i); });
        recentActions_.push_back(recent);
    }
    openButton_ = new QToolButton(bar);
    openButton_->setText("Open Proj");
    openButton_->setMenu(dropDown);
    openButton_->setPopupMode(QToolButton::MenuButtonPopup);
    connect(openButton_, &QToolButton::clicked, this, &TZ7set1::openClicked);
    bar->addWidget(openButton_);

    struct ToolbarButton {
        const char* caption;
        const char* hint;
        void (TZ7set1::*slot)();
    };
    // A null entry becomes a separator. The padded captions are also the keys of toolbarActions_,
    // so every lookup must repeat the padding.
    const ToolbarButton buttons[] = {
        {"  Save As ", "", &TZ7set1::saveAsClicked},
        {"    Save    ", "Save Project", &TZ7set1::saveClicked},
        {nullptr, nullptr, nullptr},
        {"Set Cards", "Open Card Config Panel", &TZ7set1::setCardsClicked},
        {"Compile", "Compile Loaded Pgm", &TZ7set1::compileClicked},
        {"Send Pgm", "Send Pgm to Local Z3/Z7", &TZ7set1::sendPgmClicked},
        {"Terminal", "Open Terminal to Local Z3/Z7", &TZ7set1::terminalClicked},
        {"Watch", "Watch Variables", &TZ7set1::watchClicked},
        {"List Errors", "Error List...Last Compile", &TZ7set1::listErrorsClicked},
        {"Reassign", "Clear RAM Assignments", &TZ7set1::reassignClicked},
        {"Document", "Gen Documentation", &TZ7set1::documentClicked},
    };
    for (const ToolbarButton& button : buttons) {
        if (!button.caption) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(button.caption, this, button.slot);
        // An empty hint, as for "  Save As ", leaves the action without a tooltip.
        if (*button.hint) action->setToolTip(button.hint);
        toolbarActions_[button.caption] = action;
    }
    // List Errors stays off until a compile fails.
    toolbarAction("List Errors")->setEnabled(false);
}

void TZ7set1::buildStatusBar() {
    const char* initial[] = {"RAM", "FLASH", "Messages:"};
    const int widths[] = {150, 150, 0};
    // RAM and FLASH keep at least 150 pixels each. The third label, with width 0, gets stretch 1
    // and takes the rest, and it is the message panel other parts write to.
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(initial[i]);
        statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i + 1));
        if (widths[i]) statusPanels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(statusPanels_[i], widths[i] ? 0 : 1);
    }
}

void TZ7set1::buildClientArea() {
    background_ = new Background(makeBackgroundPicture());
    setCentralWidget(background_);
    // A click on the bare background folds the library tabs back up.
    connect(background_, &Background::clicked, this, &TZ7set1::collapseLibraryTabs);

    auto* modeBox = new QGroupBox("Mode...", background_);
    modeBox->setObjectName("ModeGroup");
    modeBox->setGeometry(4, 2, 214, 48);
    auto* modeGroup = new QButtonGroup(this);
    const char* modeCaptions[] = {"Design", "Debug", "Engineer"};
    const int modeLefts[] = {6, 72, 134};
    const int modeWidths[] = {64, 60, 76};
    // The button ids 0 to 2 are cast straight to z7::Mode, and setMode indexes modeButtons_ by the
    // mode's value, so these captions must follow the order of the Mode values.
    for (int m = 0; m < 3; ++m) {
        modeButtons_[m] = new QRadioButton(modeCaptions[m], modeBox);
        modeButtons_[m]->setGeometry(modeLefts[m], 20, modeWidths[m], 22);
        modeGroup->addButton(modeButtons_[m], m);
    }
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int m) { setMode(static_cast<z7::Mode>(m)); });

    // Each read-only field sits 20 pixels under its label. The two fields span 224 to 316 and 322
    // to 446, leaving room for the notes button at 452.
    auto labelled = [this](const char* caption, int left, int width) {
        auto* label = new QLabel(caption, background_);
        label->setGeometry(left, 4, width, 18);
        auto* field = new QLineEdit(background_);
        field->setReadOnly(true);
        field->setGeometry(left, 24, width, 24);
        return field;
    };
    osAtLastSave_ = labelled("OS at last save:", 224, 92);
    dateOfLastSave_ = labelled("Date of last save:", 322, 124);
    auto* notesButton = new QPushButton("Read/Edit Notes", background_);
    notesButton->setObjectName("ReadEditNotes");
    notesButton->setGeometry(452, 22, 96, 26);
    connect(notesButton, &QPushButton::clicked, this, &TZ7set1::notesClicked);

    auto* libraryCaption = new QLabel("Z7 MODULE LIBRARY", background_);
    libraryCaption->setGeometry(SideLeft, 0, SideWidth, 18);
    libraryCaption->setAlignment(Qt::AlignCenter);
    auto* databaseCaption = new QLabel("Z7 DATABASES", background_);
    databaseCaption->setGeometry(SideLeft, DatabaseTop - 18, SideWidth, 18);
    databaseCaption->setAlignment(Qt::AlignCenter);

    databaseTabs_ = new DatabaseTabs(background_);
    databaseTabs_->setGeometry(SideLeft, DatabaseTop, SideWidth, DatabaseHeight);
    connect(databaseTabs_, &DatabaseTabs::entryPressed, this, &TZ7set1::databaseEntryPressed);

    libraryTabs_ = new LibraryTabs(background_);
    libraryTabs_->setGeometry(SideLeft, LibraryTop, SideWidth, LibraryTabs::CollapsedHeight);
    connect(libraryTabs_, &LibraryTabs::moduleClicked, this, &TZ7set1::libraryModuleClicked);
    connect(libraryTabs_, &LibraryTabs::ladderEntered, this, &TZ7set1::ladderTabEntered);
    basicTab_ = new BasicModulesTab(*basicModules_, preferences_.basicDirectory, *libraryTabs_);
    connect(basicTab_, &BasicModulesTab::workspaceOpened, this, &TZ7set1::showWorkspace);
    // The editor pointer that openBasicEditor returns is not needed here.
    connect(basicTab_, &BasicModulesTab::openEditorClicked, this, [this](const QString& path) { openBasicEditor(path); });
}

// Each caption in panelPlaces creates its matching panel, or a plain box when no case matches.
// Table order is load-bearing: "Multiplier..." and "Special TLM Fields" use workboxPanel_, and
// "Documentation Choices" uses loadProgress_, so each must come after the panel it uses.
void TZ7set1::buildPanels() {
    for (const PanelPlace& place : panelPlaces) {
        const QString caption = place.caption;
        QGroupBox* box = nullptr;
        if (caption == "Modules in this Z7 Project") {
            projectModules_ = new ProjectModulesPanel(background_);
            connect(projectModules_, &ProjectModulesPanel::detailsClicked, this, &TZ7set1::detailsClicked);
            connect(projectModules_, &ProjectModulesPanel::treeClicked, this, &TZ7set1::treeClicked);
            connect(projectModules_, &ProjectModulesPanel::deleteClicked, this, &TZ7set1::deleteClicked);
            connect(projectModules_, &ProjectModulesPanel::cloneClicked, this, &TZ7set1::cloneClicked);
            connect(projectModules_, &ProjectModulesPanel::searchClicked, this, &TZ7set1::searchClicked);
            box = projectModules_;
        } else if (caption == z7::ModuleWorkspace::Caption) {
            workspacePanel_ = new ModuleWorkspacePanel(*workspace_, background_);
            connect(workspacePanel_, &ModuleWorkspacePanel::closed, this, &TZ7set1::workspaceClosed);
            box = workspacePanel_;
        } else if (caption == z7::DefinitionPanel::Caption) {
            definitionPanel_ = new DefinitionPanelWidget(*definition_, background_);
            box = definitionPanel_;
        } else if (caption == z7::ModuleTree::Caption) {
            treePanel_ = new ModuleTreePanel(*tree_, background_);
            connect(treePanel_, &ModuleTreePanel::workspaceOpened, this, &TZ7set1::showWorkspace);
            box = treePanel_;
        } else if (caption == "Preferences") {
            preferencesPanel_ = new PreferencesPanel(preferences_, background_);
            connect(preferencesPanel_, &PreferencesPanel::saveClicked, this, &TZ7set1::savePreferences);
            box = preferencesPanel_;
        } else if (caption == "Communications Setup") {
            communicationsPanel_ = new CommunicationsPanel(preferences_, programDirectory_, background_);
            connect(communicationsPanel_, &CommunicationsPanel::closeClicked, this, &TZ7set1::savePreferences);
            box = communicationsPanel_;
        } else if (caption == z7::VariableSearch::Caption) {
            searchPanel_ = new VariableSearchPanel(search_, background_);
            connect(searchPanel_, &VariableSearchPanel::cancelClicked, this, &TZ7set1::closeSearch);
            box = searchPanel_;
        } else if (caption == "Ladder Editor") {
            ladderEditor_ = new LadderEditorPanel(project_, dialogs_, library_, lists_, background_);
            connect(ladderEditor_, &LadderEditorPanel::coilStored, this, &TZ7set1::rebuildProjectLists);
            ladderEditor_->setOnline(onlineLadder_.get());
            // The ladder editor's reset hook is registered here, before the window's own hook in
            // the constructor.
            commands_->addResetHook([this] { ladderEditor_->projectReset(); });
            box = ladderEditor_;
        } else if (caption == "Display/Report Editor") {
            displayPanel_ = new DisplayEditorPanel(*displayEditor_, background_);
            displaysPage_ = new DisplaysPage(*displayEditor_, *displayPanel_);
            libraryTabs_->addTab(displaysPage_, "Displays");
            box = displayPanel_;
        } else if (caption == "TLM Workbox") {
            workboxPanel_ = new TelemetryWorkboxPanel(workbox_, background_);
            arraysPage_ = new TelemetryArraysPage(workbox_, *workboxPanel_);
            // The arrays page goes into the layout of the widget holding category list 5; if that
            // widget has no layout, the page is not added.
            if (QLayout* commun = libraryTabs_->categoryList(5)->parentWidget()->layout()) commun->addWidget(arraysPage_);
            // A saved workbox changes both the project lists and the Tx/Rx grids, so both are
            // rebuilt.
            connect(workboxPanel_, &TelemetryWorkboxPanel::saved, this, [this] {
                rebuildProjectLists();
                refreshTelemetryViews();
            });
            box = workboxPanel_;
        } else if (caption == "Multiplier...") {
            auto* multiplier = new MultiplierPanel(workbox_, background_);
            workboxPanel_->setOverlays(multiplier, nullptr);
            box = multiplier;
        } else if (caption == "Special TLM Fields") {
            auto* special = new SpecialFieldsPanel(workbox_, background_);
            workboxPanel_->setOverlays(nullptr, special);
            box = special;
        } else if (caption == "Table Editor") {
            tableEditor_ = new TableEditorPanel(project_, dialogs_, library_, lists_, background_);
            tableEditor_->addTabTo(libraryTabs_);
            connect(tableEditor_, &TableEditorPanel::listsChanged, this, &TZ7set1::rebuildProjectLists);
            box = tableEditor_;
        } else if (caption == "Speech Report Setup") {
            speechReportSetup_ = new SpeechReportPanel(project_, dialogs_, library_, lists_, background_);
            speechReportSetup_->addTabTo(libraryTabs_);
            connect(speechReportSetup_, &SpeechReportPanel::listsChanged, this, &TZ7set1::rebuildProjectLists);
            box = speechReportSetup_;
        } else if (caption == "Terminal:") {
            terminal_ = new TerminalPanel(*link_, background_);
            connect(terminal_, &TerminalPanel::sendPgmClicked, this, &TZ7set1::sendPgmClicked);
            connect(terminal_, &TerminalPanel::sendOsClicked, this, &TZ7set1::sendOsClicked);
            connect(terminal_, &TerminalPanel::stopPgmClicked, this, &TZ7set1::stopPgmClicked);
            connect(terminal_, &TerminalPanel::remoteStartClicked, this, &TZ7set1::remoteStartClicked);
            connect(terminal_, &TerminalPanel::sendRtcClicked, this, &TZ7set1::sendRtcClicked);
            connect(terminal_, &TerminalPanel::closeClicked, this, &TZ7set1::closeTerminalClicked);
            box = terminal_;
        } else if (caption == "Load Progress:") {
            loadProgress_ = new LoadProgressPanel(background_);
            connect(loadProgress_, &LoadProgressPanel::cancelClicked, this, [this] {
                // The loader is cancelled only while it owns the progress panel. When the
                // documentation or the compile uses the same panel, its Cancel leaves the loader
                // alone.
                if (loaderShowsProgress_) link_->loader().cancel();
            });
            box = loadProgress_;
        } else if (caption == "Watch Window") {
            watchPanel_ = new WatchPanel(link_->watch(), background_);
            connect(watchPanel_, &WatchPanel::cancelClicked, this, &TZ7set1::closeWatch);
            box = watchPanel_;
        } else if (caption == "Documentation Choices") {
            documentPanel_ = new DocumentationPanel(loadProgress_, statusPanels_[2], dialogs_, background_);
            connect(documentPanel_, &DocumentationPanel::generateClicked, this, &TZ7set1::generateClicked);
            // While documentation is being generated, the commands are switched off, and they come
            // back when it is done.
            connect(documentPanel_, &DocumentationPanel::busyChanged, this, [this](bool busy) { setCommandsEnabled(!busy); });
            box = documentPanel_;
        } else if (caption == "Select Z7 Cards") {
            // The card cage editor is made here rather than in the constructor, so cardCage_ stays
            // empty until buildPanels runs.
            cardCage_ = std::make_unique<z7::CardCageEditor>(project_, library_, dialogs_);
            cardPanel_ = new CardCagePanel(*cardCage_, background_);
            connect(cardPanel_, &CardCagePanel::openInstance, this, &TZ7set1::openIoInstance);
            connect(cardPanel_, &CardCagePanel::openNewInstance, this, &TZ7set1::openIoModule);
            // The workspace prefills from the point and returns to the cage while one is set.
            connect(cardPanel_, &CardCagePanel::pointContextChanged, this,
                    [this] { workspace_->setPointContext(cardCage_->pointContext()); });
            box = cardPanel_;
        } else if (caption == "UserNotes") {
            notesPanel_ = new NotesPanel(*commands_, background_);
            box = notesPanel_;
        } else {
            // A caption with no panel class, such as "Compiler Status", gets a plain box, which
            // CompilerStatusPanel fills after the loop.
            box = new QGroupBox(caption, background_);
        }
        box->setGeometry(place.place);
        box->setAutoFillBackground(true);
        // Captions must be unique: a repeat would replace the map entry while both boxes stayed in
        // panelOrder_.
        panelsByCaption_[caption] = box;
        panelOrder_.push_back(box);
    }
    // This needs the "Compiler Status" box and loadProgress_ from the loop, so it must follow it.
    compilerStatus_ = new CompilerStatusPanel(panel("Compiler Status"), loadProgress_, statusPanels_[2]);
    connect(compilerStatus_, &CompilerStatusPanel::finished, this, &TZ7set1::compileFinished);
}

// An unknown caption gives nullptr, and callers such as projectReset use the result without a
// check, so every caption they pass must be in panelPlaces.
QGroupBox* TZ7set1::panel(const QString& caption) const {
    const auto found = panelsByCaption_.find(caption);
    return found == panelsByCaption_.end() ? nullptr : found->second;
}

// A null box is ignored, so a panel that was never built does not crash the caller.
void TZ7set1::showInFront(QGroupBox* box) {
    if (!box) return;
    box->show();
    box->raise();
}

// An unknown caption gives nullptr, and callers dereference the result, so the caption must match
// the table in buildToolbar exactly.
QAction* TZ7set1::toolbarAction(const QString& caption) const {
    const auto found = toolbarActions_.find(caption);
    return found == toolbarActions_.end() ? nullptr : found->second;
}

// mode_ decides whether the database grids show. Checking the radio button from code does not emit
// idClicked, so this call does not run again.
void TZ7set1::setMode(z7::Mode mode) {
    mode_.setMode(mode);
    modeButtons_[static_cast<int>(mode)]->setChecked(true);
    databaseTabs_->showGrids(mode_.showGrids);
}

void TZ7set1::loadLibrary() {
    std::vector<std::string> messages;
    library_.load(preferences_.systemDirectory, messages);
    libraryTabs_->fill(library_);
    // The tabs are refilled even when the load produced messages, so they show whatever did load.
    if (!messages.empty()) dialogs_.error(z7::ModuleLibrary::messageText(messages));
}

void TZ7set1::rebuildProjectLists() {
    // lists_ is replaced whole, then pushed to every view that lists project entries, and the RAM
    // and FLASH figures follow.
    lists_ = z7::rebuildProjectLists(project_, library_);
    projectModules_->fill(lists_);
    databaseTabs_->fill(lists_);
    tableEditor_->fillList(lists_);
    speechReportSetup_->fillList(lists_);
    basicTab_->fill(lists_);
    showMemoryUse();
}

void TZ7set1::showMemoryUse() {
    statusPanels_[0]->setText(toQt(project_.ramUseText()));
    statusPanels_[1]->setText(toQt(project_.flashUseText()));
}

void TZ7set1::showMarks() { project_.showMarks(); }

void TZ7set1::marksChanged() {
    statusPanels_[2]->setText(toQt(project_.marksText()));
    // Save and Compile simply follow the project's flags, so a saved, compiled project has both
    // off.
    toolbarAction("    Save    ")->setEnabled(project_.needToSave);
    toolbarAction("Compile")->setEnabled(project_.needToCompile);
}

bool TZ7set1::savePreferences() {
    std::string error;
    // The panels are hidden even when saving fails; the error box is the only sign of the failure.
    const bool saved = z7::savePreferences(programDirectory_, preferences_, error);
    if (!saved) dialogs_.error(error);
    preferencesPanel_->hide();
    communicationsPanel_->hide();
    return saved;
}

void TZ7set1::collapseLibraryTabs() { libraryTabs_->collapse(); }

void TZ7set1::setListErrorsEnabled(bool enabled) { toolbarAction("List Errors")->setEnabled(enabled); }

void TZ7set1::projectReset() {
    setMode(z7::Mode::Design);
    // Each open editor and view is closed or emptied, so nothing from the old project shows after
    // a New or Open.
    notesPanel_->clear();
    workspace_->close();
    workspacePanel_->hide();
    tree_->closeTree();
    treePanel_->hide();
    cardPanel_->redraw();
    cardPanel_->hide();
    // An editor left open would save the old project's display, array, table or report into the new one.
    for (const char* editor : {"Display/Report Editor", "TLM Workbox", "Multiplier...", "Special TLM Fields",
                               "Table Editor", "Speech Report Setup"})
        panel(editor)->hide();
    setListErrorsEnabled(false);
    // The watch table and the last compile's messages and tables belong to the old project.
    link_->watch().reset();
    watchPanel_->refresh();
    compilerStatus_->clear();
    // The Tx and Rx grids are skipped here; refreshTelemetryViews fills them again from the
    // project's rows in projectChanged.
    for (int k = 0; k < z7::DatabaseKindCount; ++k) {
        const auto kind = static_cast<z7::DatabaseKind>(k);
        if (kind != z7::DatabaseKind::Tx && kind != z7::DatabaseKind::Rx) databaseTabs_->grid(kind)->setRowCount(0);
    }
}

// Lists are rebuilt before the views that read lists_, and marksChanged runs last so Save and
// Compile match the loaded project's flags.
void TZ7set1::projectChanged() {
    cardPanel_->redraw();
    rebuildProjectLists();
    ladderEditor_->refresh();
    refreshTelemetryViews();
    displaysPage_->refresh();
    setWindowTitle(toQt(commands_->caption()));
    refreshRecentNames();
    osAtLastSave_->setText(toQt(project_.versionAtLastSave));
    dateOfLastSave_->setText(toQt(project_.dateOfLastSave));
    collapseLibraryTabs();
    marksChanged();
}

void TZ7set1::refreshRecentNames() {
    const auto& recent = preferences_.recentProjects;
    // There are only as many slots as actions, so recent names beyond that count are not shown.
    // The raw path goes into the action's data, while the text gets the escaped form.
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_[i];
        const bool present = i < recent.size();
        const QString path = present ? toQt(recent[i]) : QString();
        // A "&" in a path is a character of the name, not a menu accelerator.
        action->setText(present ? QString(path).replace("&", "&&") : QString("Name%1").arg(i + 1));
        action->setData(path);
        action->setVisible(present);
    }
}

void TZ7set1::newClicked() { commands_->newProject(); }

void TZ7set1::openClicked() { commands_->openProject(); }

void TZ7set1::openRecentClicked(int index) {
    if (index < 0 || index >= static_cast<int>(recentActions_.size())) return;
    // The path is read from the action's data, which holds it without the doubled "&".
    const std::string path = recentActions_[static_cast<std::size_t>(index)]->data().toString().toLocal8Bit().toStdString();
    commands_->openRecent(path);
}

void TZ7set1::saveClicked() { commands_->saveProject(); }

void TZ7set1::saveAsClicked() { commands_->saveProjectAs(); }

void TZ7set1::setCardsClicked() {
    showInFront(cardPanel_);
    cardPanel_->redraw();
}

void TZ7set1::compileClicked() { compileThen(nullptr); }

// A request made while a compile is running is dropped with its continuation. This keeps a waiting
// afterCompile_ from being overwritten.
void TZ7set1::compileThen(std::function<void()> then) {
    if (compilerStatus_->running()) return;
    collapseLibraryTabs();
    showInFront(panel("Compiler Status"));
    // The commands stay off until compileFinished turns them back on.
    setCommandsEnabled(false);
    afterCompile_ = std::move(then);
    compilerStatus_->start(project_, library_, preferences_);
}

void TZ7set1::compileFinished() {
    const z7::CompileResult& result = compilerStatus_->lastResult();
    setCommandsEnabled(true);
    // List Errors is on only after a failed compile.
    setListErrorsEnabled(!result.success);
    // New RAM assignments went back into the project; its lists and marks show them.
    rebuildProjectLists();
    fillDebugGrids();
    showMemoryUse();
    showMarks();
    statusPanels_[2]->setText(toQt(result.statusText));
    // afterCompile_ is cleared before the call, so a continuation that starts another compile can
    // store its own. The continuation runs whether or not the compile succeeded.
    if (const auto then = std::exchange(afterCompile_, nullptr)) then();
}

void TZ7set1::setCommandsEnabled(bool enabled) {
    menuBar()->setEnabled(enabled);
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setEnabled(enabled);
    libraryTabs_->setEnabled(enabled);
    databaseTabs_->setEnabled(enabled);
    // The progress group's Cancel stops the work that disabled the rest.
    for (QGroupBox* box : panelOrder_)
        if (box != panel("Compiler Status") && box != loadProgress_) box->setEnabled(enabled);
}

void TZ7set1::fillDebugGrids() {
    // Each grid gets as many rows as the data, and cells beyond the grid's columns are dropped.
    // The grid takes ownership of each new item.
    auto setRows = [](QTableWidget* grid, const std::vector<std::vector<std::string>>& rows) {
        grid->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()) && c < grid->columnCount(); ++c)
                grid->setItem(r, c, new QTableWidgetItem(toQt(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    };
    // Without a last compile the symbol grids keep their rows, but the telemetry views are still
    // refreshed.
    if (const z7::CompileContext* compiled = compilerStatus_->lastCompile()) {
        auto symbolRows = [](const z7::SymbolTable& table, bool withBit) {
            std::vector<std::vector<std::string>> rows;
            for (const z7::SymbolRow& row : table.rows()) {
                rows.push_back({row.name, row.value, row.address});
                // Only the status table has the fourth, bit, column.
                if (withBit) rows.back().push_back(row.bit);
            }
            return rows;
        };
        setRows(databaseTabs_->grid(z7::DatabaseKind::Float), symbolRows(compiled->symbols.floats, false));
        setRows(databaseTabs_->grid(z7::DatabaseKind::Integer), symbolRows(compiled->symbols.integers, false));
        setRows(databaseTabs_->grid(z7::DatabaseKind::Status), symbolRows(compiled->symbols.statuses, true));
        setRows(databaseTabs_->grid(z7::DatabaseKind::String), symbolRows(compiled->symbols.strings, false));
    }
    refreshTelemetryViews();
}

void TZ7set1::refreshTelemetryViews() {
    workbox_.refreshArrayLists();
    arraysPage_->showLists();
    for (const auto kind : {z7::DatabaseKind::Tx, z7::DatabaseKind::Rx}) {
        const std::vector<z7::TelemetryRow>& rows = kind == z7::DatabaseKind::Tx ? project_.txRows : project_.rxRows;
        QTableWidget* grid = databaseTabs_->grid(kind);
        grid->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount() && c < static_cast<int>(std::tuple_size_v<z7::TelemetryRow>); ++c)
                grid->setItem(r, c, new QTableWidgetItem(toQt(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    }
}

// When no compile is needed, the continuation runs at once.
void TZ7set1::whenCompiled(std::function<void()> then) {
    // A failed compile leaves needToCompile set, which the command then reports.
    if (project_.needToCompile)
        compileThen(std::move(then));
    else
        then();
}

void TZ7set1::showLinkPage() {
    // The terminal panel comes forward only if the link made the terminal visible; linkChanged
    // then brings every link view up to date.
    if (link_->link().terminalVisible()) {
        panel("Compiler Status")->hide();
        showInFront(terminal_);
        terminal_->focusText();
    }
    linkChanged();
}

void TZ7set1::linkChanged() {
    // This can run through onChange before buildPanels has made the panels, hence the null tests.
    if (ladderEditor_) ladderEditor_->updateOnline();
    if (!terminal_) return;
    terminal_->refresh();
    const z7::LoadProgress& p = link_->loader().progress();
    if (p.visible) {
        // loaderShowsProgress_ records that the loader owns the progress panel, so the panel is
        // hidden only once, and only when the loader itself showed it.
        loaderShowsProgress_ = true;
        loadProgress_->showProgress(toQt(p.caption), toQt(p.label), p.gauge, p.gaugeRed ? QColor(Qt::red) : QColor(Qt::blue),
                                    toQt(p.repeats));
    } else if (loaderShowsProgress_) {
        loaderShowsProgress_ = false;
        loadProgress_->hide();
    }
    // The panels follow the link's own state: a terminal or watch that the link closed is hidden
    // here.
    if (!link_->link().terminalVisible() && !terminal_->isHidden()) terminal_->hide();
    if (link_->watch().visible())
        watchPanel_->refresh();
    else if (!watchPanel_->isHidden())
        watchPanel_->hide();
}

void TZ7set1::sendPgmClicked() {
    if (compilerStatus_->running()) return;
    collapseLibraryTabs();
    // The link takes the current preferences before each command, so port changes made since the
    // last command apply.
    link_->configure(preferences_);
    const auto send = [this] {
        link_->loader().sendPgm(project_, nullptr);
        showLinkPage();
    };
    // Without a project there is nothing to compile: the loader says so.
    if (project_.projectPresent) whenCompiled(send);
    else send();
}

void TZ7set1::remoteStartClicked() {
    if (compilerStatus_->running()) return;
    link_->configure(preferences_);
    // The remote parameters are read at click time, before any compile runs.
    const auto start = [this, parameters = terminal_->remoteParameters()] {
        link_->loader().startRemote(project_, nullptr, parameters);
        showLinkPage();
    };
    if (project_.projectPresent) whenCompiled(start);
    else start();
}

// Sending the OS needs no compile and does not wait for one that is running.
void TZ7set1::sendOsClicked() {
    link_->configure(preferences_);
    link_->loader().sendOs();
    showLinkPage();
}

void TZ7set1::stopPgmClicked() {
    link_->configure(preferences_);
    link_->loader().stopPgm();
    showLinkPage();
}

void TZ7set1::sendRtcClicked() {
    // The clock is sent without configure, on the link as last set up.
    z7::sendRtc(link_->link());
    terminal_->refresh();
    terminal_->focusText();
}

void TZ7set1::closeTerminalClicked() {
    link_->link().CloseTerminal();
    // linkChanged sees the closed terminal and hides its panel.
    linkChanged();
}

void TZ7set1::terminalClicked() {
    collapseLibraryTabs();
    panel("Compiler Status")->hide();
    link_->configure(preferences_);
    link_->link().OpenTerminal();
    showLinkPage();
}

void TZ7set1::watchClicked() {
    if (compilerStatus_->running()) return;
    collapseLibraryTabs();
    link_->configure(preferences_);
    // The lookup reads the newest compile at each call and gives an empty string when there is
    // none.
    link_->watch().setAddressLookup([this](const std::string& name) {
        const z7::CompileContext* compiled = compilerStatus_->lastCompile();
        return compiled ? z7::LookupAddress(*compiled, name) : std::string();
    });
    whenCompiled([this] {
        // If the watch cannot open, nothing on screen changes.
        if (!link_->watch().open(project_, nullptr)) return;
        panel("Compiler Status")->hide();
        watchPanel_->refresh();
        showInFront(watchPanel_);
        watchPanel_->grid()->setFocus();
        if (ladderEditor_) ladderEditor_->updateOnline();
    });
}

void TZ7set1::closeWatch() {
    link_->watch().close();
    watchPanel_->hide();
    if (ladderEditor_) ladderEditor_->updateOnline();
}

void TZ7set1::listErrorsClicked() { showInFront(panel("Compiler Status")); }

void TZ7set1::reassignClicked() {
    // The memory figures are refreshed only when ReassignRam reports a change.
    if (z7::ReassignRam(project_, dialogs_)) showMemoryUse();
}

void TZ7set1::documentClicked() {
    documentPanel_->open(project_);
    showInFront(documentPanel_);
}

void TZ7set1::generateClicked() { documentPanel_->generate(project_, library_, preferences_); }

void TZ7set1::comPortClicked() { showInFront(communicationsPanel_); }

void TZ7set1::preferencesClicked() { showInFront(preferencesPanel_); }

void TZ7set1::notesClicked() { notesPanel_->showNotes(); }

void TZ7set1::libraryModuleClicked(int, const QString& name) {
    // The mode decides what a library click does: show the module's definition, or open a new
    // instance in the workspace.
    if (mode_.libraryClickDefines()) {
        collapseLibraryTabs();
        definitionPanel_->showDefinition(name);
        return;
    }
    if (!workspace_->openNewInstance(fromQt(name))) return;
    // Only the card cage places a module for an I/O point.
    workspace_->setPointContext(std::nullopt);
    cardCage_->clearPointContext();
    showWorkspace();
}

void TZ7set1::showWorkspace() {
    collapseLibraryTabs();
    workspacePanel_->opened();
}

void TZ7set1::workspaceClosed() {
    // The workspace reports which views should come back after it closes: the I/O choosers, the
    // card cage and the module tree.
    const z7::WorkspaceClosed& closed = workspace_->lastClosed();
    if (closed.hideIoChoosers) cardPanel_->hideChoosers();
    if (closed.showCardCage) setCardsClicked();
    if (closed.showTree) {
        // The tree shows the names as they are after the save.
        tree_->refresh();
        treePanel_->showBuilt();
    }
}

void TZ7set1::ladderTabEntered() {
    ladderEditor_->enter();
    showInFront(ladderEditor_);
}

void TZ7set1::detailsClicked() {
    // The workspace comes up only if the selected line opened as an instance.
    if (workspace_->openInstance(projectModules_->selectedLine())) showWorkspace();
}

void TZ7set1::treeClicked() {
    tree_->showTree(projectModules_->selectedLine());
    treePanel_->showBuilt();
}

void TZ7set1::deleteClicked() { workspace_->deleteInstance(projectModules_->selectedLine(), false); }

void TZ7set1::cloneClicked() {
    if (workspace_->cloneInstance(projectModules_->selectedLine())) showWorkspace();
}

void TZ7set1::searchClicked() {
    search_.open();
    searchPanel_->refresh();
    showInFront(searchPanel_);
}

void TZ7set1::closeSearch() {
    search_.close();
    searchPanel_->hide();
}

void TZ7set1::databaseEntryPressed(const QString& name, char kindLetter) {
    // When press reports nothing to act on, the search and the watch are left as they are.
    if (!selected_.press(fromQt(name), kindLetter)) return;
    // A drag may start here: the watch poll holds back meanwhile.
    if (link_->watch().visible()) link_->watch().startDrag();
    search_.entryPressed(project_, library_, selected_.name);
    if (search_.isVisible()) searchPanel_->refresh();
}

TBasEditForm* TZ7set1::basicEditor() const { return basicEditor_; }

TBasEditForm* TZ7set1::openBasicEditor(const QString& path) {
    // The editor is made on first use; later calls only pass it the current directories.
    if (!basicEditor_) {
        // The window lives only while it is open, like its error list.
        basicEditor_ = new TBasEditForm(dialogs_, preferences_.systemDirectory, preferences_.basicDirectory, this);
        basicEditor_->setAttribute(Qt::WA_DeleteOnClose);
        // The editor is application modal, so the main window takes no input while it is open.
        basicEditor_->setWindowModality(Qt::ApplicationModal);
        // A source saved in the editor shows in the BASIC tab's file list at once.
        connect(basicEditor_, &TBasEditForm::closed, basicTab_, &BasicModulesTab::refreshFiles);
    } else {
        basicEditor_->setDirectories(preferences_.systemDirectory, preferences_.basicDirectory);
    }
    if (!path.isEmpty()) {
        std::string file = fromQt(path);
        // A bare file name is joined to basicDirectory as it is, so "pump.bas" becomes
        // basicDirectory + "pump.bas".
        if (z7::directoryOf(file).empty()) file = preferences_.basicDirectory + file;
        basicEditor_->openFile(toQt(file));
    }
    basicEditor_->show();
    basicEditor_->raise();
    basicEditor_->activateWindow();
    return basicEditor_;
}

void TZ7set1::openIoInstance(const QString& name) {
    if (!workspace_->openInstance(fromQt(name))) return;
    cardPanel_->hide();
    showWorkspace();
}

void TZ7set1::openIoModule(const QString& moduleName) {
    // The new instance takes the cage's current point context, so the workspace prefills from the
    // chosen I/O point.
    if (!workspace_->openNewInstance(fromQt(moduleName), cardCage_->pointContext())) return;
    cardPanel_->hide();
    showWorkspace();
}

void TZ7set1::closeEvent(QCloseEvent* event) {
    // Closing is refused while documentation is being generated.
    if (documentPanel_->running()) {
        event->ignore();
        return;
    }
    if (compilerStatus_->running()) {
        // The compile's results would have no window to go to: stop it first.
        compilerStatus_->cancel();
        // The close is refused after the cancel, so the user must close again once the compile has
        // stopped.
        event->ignore();
        return;
    }
    // The BASIC editor is a child of this window: its own close question comes first.
    if (basicEditor_ && !basicEditor_->close()) {
        event->ignore();
        return;
    }
    if (project_.needToSave && !dialogs_.confirm("Project has changed, OK to exit?")) {
        event->ignore();
        return;
    }
    // Preferences are saved on every accepted close; a failed save shows an error but the window
    // still closes. The close hooks then run before the link is closed.
    savePreferences();
    for (const auto& hook : closeHooks) hook();
    link_->close();
    event->accept();
}
