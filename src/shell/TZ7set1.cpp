/*
 * Builds and runs the application's main window over a z7::Session that it owns. The constructor
 * builds the menus, toolbar, status bar, client area and panels in that order, since later steps
 * use widgets made by earlier ones. It then loads preferences and the module library and
 * subscribes to session events before creating the first project. From then on, sessionEvent
 * routes each event to a redraw: name lists, marks and title, replaced or restored projects, the
 * grids after a compile, and the online views. The window also handles zoom, mode, recent
 * projects, enabling of commands, closing and Escape routing.
 */
#include "shell/TZ7set1.h"

#include "app/ui/NotesPanel.h"
#include "app/ui/PreferencesPanel.h"
#include "basic/ui/BasicModulesTab.h"
#include "basic/ui/TBasEditForm.h"
#include "cards/ui/CardCagePanel.h"
#include "compiler/ui/SpeechReportPanel.h"
#include "compiler/ui/TableEditorPanel.h"
#include "doc/ui/DocumentationPanel.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "editors/ui/DisplayPanels.h"
#include "editors/ui/TelemetryPanels.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"
#include "library/ui/ModuleTreePanel.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"
#include "link/ui/CommunicationsPanel.h"
#include "link/ui/TerminalPanel.h"
#include "link/ui/WatchPanel.h"
#include "shell/Background.h"
#include "shell/HistoryController.h"
#include "shell/OnlineEditing.h"
#include "shell/ProblemsController.h"
#include "shell/UsesController.h"
#include "shell/CompareController.h"
#include "shell/RecoveryController.h"
#include "shell/WindowLayout.h"
#include "uikit/LoadProgressPanel.h"
#include "uikit/QtText.h"
#include "uikit/QtTickTimer.h"
#include "uikit/Zoom.h"
#include "app/WindowSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using z7ui::toQt;

namespace {

// The default timer maker: each timer the link session asks for becomes a QtTickTimer running the
// given tick. It is used when the constructor receives an empty TimerMaker.
z7::LinkSession::TimerMaker qtTimers() {
    return [](std::function<void()> tick) -> std::unique_ptr<z7::TickTimer> {
        return std::make_unique<QtTickTimer>(std::move(tick));
    };
}

}  // namespace

// The session is made in the initializer list, before any panel, because every build step reads
// from it.
TZ7set1::TZ7set1(z7::Dialogs& dialogs, std::string programDirectory, QWidget* parent,
                 const z7::LinkSession::TimerMaker& timers)
    : QMainWindow(parent),
      session_(std::make_unique<z7::Session>(dialogs, std::move(programDirectory), timers ? timers : qtTimers())) {
    setObjectName("Z7set1");
    z7::Project& project = session_->project();

    // 1. Place the window; no project yet, nothing to save, Design mode. Everything is built at
    // 100 %; the remembered zoom comes at the end.
    z7ui::applyZoom(nullptr, 100);
    setGeometry(WindowLayout::Window);
    // The panels are laid out in pixels for this window size; a small font keeps their texts inside.
    z7ui::setPoints(this, 8);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildClientArea();
    buildPanels();
    project.projectPresent = false;
    // Save stays disabled until marksChanged enables it from needToSave.
    actions_.save->setEnabled(false);
    setMode(z7::Mode::Design);

    // 2. Preferences from the program directory.
    session_->readPreferences();
    // The panels load only after readPreferences, because they show its values.
    preferencesPanel_->load();
    communicationsPanel_->load();
    refreshRecentNames();

    // 3. "Com Mode:" starts at "ASCII". The display editor starts on port 0 with number -1, so that
    // the first New makes display 0. The ladder cell pictures.
    session_->link().link().setComMode(z7::ComMode::Ascii);
    terminal_->refresh();
    ladderEditor_->loadPictures(session_->preferences().systemDirectory);

    // 4. Every panel hidden in its place; the project's modules behind all others; Design view.
    registry_.hideAll();
    projectModules_->show();
    projectModules_->lower();
    databaseTabs_->showGrids(false);

    // 5. The module library.
    loadLibrary();

    // 6. A new project with its "System" instance; from here on the window redraws from the session.
    subscription_ = session_->events().subscribe([this](z7::SessionEvent event) { sessionEvent(event); });
    session_->commands().newProject();

    // 7. Telemetry grid headers.
    databaseTabs_->writeTelemetryHeaders();

    // 8. The telemetry workbox starts on board 1, port 1, "Integer-16 bit", "Z4...Z7 Numbering",
    // multiplier "1"; the loader and the watch start idle with the link session.

    // 9. and 10. The card palette was filled with the panel; cage 1 of the new project in front.
    session_->cardCage().setCage(1);
    cardPanel_->redraw();
    showInFront(cardPanel_);

    // 11. Marks and fields as after a fresh start.
    collapseLibraryTabs();
    // The flags are cleared after newProject and the card setup, so the fresh window shows no
    // unsaved or uncompiled marks. showMarks then shows that state.
    project.entriesChanged = false;
    project.needToCompile = false;
    project.needToSave = false;
    showMarks();
    osAtLastSave_->clear();
    dateOfLastSave_->clear();
    // The controllers are made last. The applyZoom call below reads problems_->heightBelow(), and
    // the destructor deletes these controllers.
    problems_ = new ProblemsController(*this);
    history_ = new HistoryController(*this);
    uses_ = new UsesController(*this);
    compare_ = new CompareController(*this);
    new RecoveryController(*this);
    // The remembered zoom percent from the window settings in the program directory, applied
    // through the member applyZoom.
    applyZoom(z7::readWindowSettings(session_->programDirectory()).zoomPercent);
}

TZ7set1::~TZ7set1() {
    // Unsubscribing first keeps session events from reaching a window whose members are being torn
    // down.
    session_->events().unsubscribe(subscription_);
    delete problems_;  // they listen to the session too
    delete history_;
    delete onlineEditing_;
    delete uses_;
    delete compare_;
    // The panels hold references into the session, which goes before the base class deletes its
    // children: the panels go first.
    delete takeCentralWidget();
    // The zoom is this window's: what is built after it starts at 100 % again.
    z7ui::applyZoom(nullptr, 100);
}

void TZ7set1::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    actions_.newProject = file->addAction("&New", QKeySequence::New, this, &TZ7set1::newClicked);
    actions_.openProject = file->addAction("&Open Project...", QKeySequence::Open, this, &TZ7set1::openClicked);
    actions_.saveProject = file->addAction("&Save", QKeySequence::Save, this, &TZ7set1::saveClicked);
    actions_.saveProjectAs = file->addAction("Save &As...", QKeySequence::SaveAs, this, &TZ7set1::saveAsClicked);
    file->addSeparator();
    actions_.exit = file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);
    QMenu* setup = menuBar()->addMenu("&Setup");
    actions_.comPort = setup->addAction("&Com Port", this, &TZ7set1::comPortClicked);
    actions_.preferences = setup->addAction("&Preferences", this, &TZ7set1::preferencesClicked);
    QMenu* view = menuBar()->addMenu("&View");
    // Zoom In and Zoom Out step from the current percent. Ctrl+= is added beside the platform's
    // zoom-in key, and Ctrl+0 returns to 100 %.
    actions_.zoomIn = view->addAction("Zoom &In", this, [this] { setZoom(z7ui::zoomInStep(z7ui::zoomPercent())); });
    actions_.zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    actions_.zoomOut = view->addAction("Zoom &Out", this, [this] { setZoom(z7ui::zoomOutStep(z7ui::zoomPercent())); });
    actions_.zoomOut->setShortcut(QKeySequence::ZoomOut);
    actions_.actualSize = view->addAction("&Actual Size", this, [this] { setZoom(100); });
    actions_.actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    actions_.fitToWindow = view->addAction("&Fit to Window", this, &TZ7set1::fitToScreen);
    QMenu* online = menuBar()->addMenu("&Online");
    actions_.releaseAll = online->addAction("&Release All", this, &TZ7set1::releaseAllClicked);
    actions_.trend = online->addAction("&Trend", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this, &TZ7set1::trendClicked);
    actions_.simulatedIo = online->addAction("&Simulated I/O", this, &TZ7set1::simulatedIoClicked);
}

void TZ7set1::buildToolbar() {
    QToolBar* bar = addToolBar("Tools");
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* dropDown = new QMenu(this);
    dropDown->addAction("New", this, &TZ7set1::newClicked);
    dropDown->addAction("Open", this, &TZ7set1::openClicked);
    // One hidden entry per recent-project slot, MaxRecent in all. refreshRecentNames later names
    // and shows as many as the preferences list. Each entry captures its index i for
    // openRecentClicked.
    for (int i = 0; i < static_cast<int>(z7::Preferences::MaxRecent); ++i) {
        QAction* recent = dropDown->addAction(QString("Name%1").arg(i + 1));
        recent->setObjectName(QString("Name%1").arg(i + 1));
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, [this, i] { openRecentClicked(i); });
        actions_.recent.push_back(recent);
    }
    actions_.openButton = new QToolButton(bar);
    actions_.openButton->setText("Open Proj");
    actions_.openButton->setMenu(dropDown);
    actions_.openButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(actions_.openButton, &QToolButton::clicked, this, &TZ7set1::openClicked);
    bar->addWidget(actions_.openButton);

    // Each row holds a pointer to a MainActions member, so the loop stores the created action in
    // the right field. A row of nulls stands for a separator.
    struct ToolbarButton {
        QAction* MainActions::*action;
        const char* caption;
        const char* hint;
        void (TZ7set1::*slot)();
    };
    const ToolbarButton buttons[] = {
        {&MainActions::saveAs, "  Save As ", "", &TZ7set1::saveAsClicked},
        {&MainActions::save, "    Save    ", "Save Project", &TZ7set1::saveClicked},
        {nullptr, nullptr, nullptr, nullptr},
        {&MainActions::setCards, "Set Cards", "Open Card Config Panel", &TZ7set1::setCardsClicked},
        {&MainActions::compile, "Compile", "Compile Loaded Pgm", &TZ7set1::compileClicked},
        {&MainActions::sendPgm, "Send Pgm", "Send Pgm to Local Z3/Z7", &TZ7set1::sendPgmClicked},
        {&MainActions::terminal, "Terminal", "Open Terminal to Local Z3/Z7", &TZ7set1::terminalClicked},
        {&MainActions::watch, "Watch", "Watch Variables", &TZ7set1::watchClicked},
        {&MainActions::listErrors, "List Errors", "Error List...Last Compile", &TZ7set1::listErrorsClicked},
        {&MainActions::reassign, "Reassign", "Clear RAM Assignments", &TZ7set1::reassignClicked},
        {&MainActions::document, "Document", "Gen Documentation", &TZ7set1::documentClicked},
    };
    for (const ToolbarButton& button : buttons) {
        if (!button.action) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(button.caption, this, button.slot);
        // An empty hint, as for Save As, leaves the tooltip unset.
        if (*button.hint) action->setToolTip(button.hint);
        actions_.*button.action = action;
    }
    actions_.compile->setShortcut(Qt::Key_F9);
    // List Errors starts disabled. compileFinished enables it only after a failed compile, and
    // projectReplaced disables it again.
    actions_.listErrors->setEnabled(false);
    // Tab reaches the toolbar's commands as it reaches every other control.
    for (QToolButton* button : bar->findChildren<QToolButton*>()) button->setFocusPolicy(Qt::TabFocus);
}

void TZ7set1::buildStatusBar() {
    // Index 0 shows RAM use, 1 FLASH use, and 2 is the Messages field that compile, loader, marks
    // and trend texts share. The first two get a minimum width and no stretch; the third, with
    // stretch 1, takes the rest of the bar.
    const char* initial[] = {"RAM", "FLASH", "Messages:"};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(initial[i]);
        statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i + 1));
        const bool sized = i < 2;
        if (sized) z7ui::setMinimumWidth(statusPanels_[i], WindowLayout::StatusPanelWidth);
        statusBar()->addWidget(statusPanels_[i], sized ? 0 : 1);
    }
    // Shown while this session holds variables forced in the controller.
    forcedIndicator_ = new QLabel;
    forcedIndicator_->setObjectName("ForcedIndicator");
    forcedIndicator_->setStyleSheet("QLabel { color: white; background: red; font-weight: bold; padding: 0 4px; }");
    forcedIndicator_->hide();
    statusBar()->addPermanentWidget(forcedIndicator_);
}

void TZ7set1::buildClientArea() {
    background_ = new Background(makeBackgroundPicture());
    setCentralWidget(background_);
    connect(background_, &Background::clicked, this, &TZ7set1::collapseLibraryTabs);

    auto* modeBox = new QGroupBox("Mode...", background_);
    modeBox->setObjectName("ModeGroup");
    z7ui::place(modeBox, WindowLayout::ModeGroup);
    auto* modeGroup = new QButtonGroup(this);
    const char* modeCaptions[] = {"Design", "Debug", "Engineer"};
    // The button id is the index m; the handler casts it straight to z7::Mode, and setMode uses
    // the mode's integer as the index back. The caption order must therefore follow the enum's
    // order.
    for (int m = 0; m < 3; ++m) {
        modeButtons_[m] = new QRadioButton(modeCaptions[m], modeBox);
        z7ui::place(modeButtons_[m], WindowLayout::ModeButtons[static_cast<std::size_t>(m)]);
        modeGroup->addButton(modeButtons_[m], m);
    }
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int m) { setMode(static_cast<z7::Mode>(m)); });

    // Makes a caption label and a read-only field at their layout places and returns the field.
    // marksChanged writes the last-save version and date into these fields.
    auto labelled = [this](const char* caption, const QRect& labelPlace, const QRect& fieldPlace) {
        auto* label = new QLabel(caption, background_);
        z7ui::place(label, labelPlace);
        auto* field = new QLineEdit(background_);
        field->setReadOnly(true);
        z7ui::place(field, fieldPlace);
        return field;
    };
    osAtLastSave_ = labelled("OS at last save:", WindowLayout::OsAtLastSaveLabel, WindowLayout::OsAtLastSave);
    dateOfLastSave_ = labelled("Date of last save:", WindowLayout::DateOfLastSaveLabel, WindowLayout::DateOfLastSave);
    auto* notesButton = new QPushButton("Read/Edit Notes", background_);
    notesButton->setObjectName("ReadEditNotes");
    z7ui::place(notesButton, WindowLayout::NotesButton);
    connect(notesButton, &QPushButton::clicked, this, &TZ7set1::notesClicked);

    auto* libraryCaption = new QLabel("Z7 MODULE LIBRARY", background_);
    z7ui::place(libraryCaption, WindowLayout::LibraryCaption);
    libraryCaption->setAlignment(Qt::AlignCenter);
    auto* databaseCaption = new QLabel("Z7 DATABASES", background_);
    z7ui::place(databaseCaption, WindowLayout::DatabaseCaption);
    databaseCaption->setAlignment(Qt::AlignCenter);

    databaseTabs_ = new DatabaseTabs(background_);
    z7ui::place(databaseTabs_, WindowLayout::DatabaseTabs);
    connect(databaseTabs_, &DatabaseTabs::entryPressed, this, &TZ7set1::databaseEntryPressed);

    libraryTabs_ = new LibraryTabs(background_);
    // The library tabs' rectangle is extended at the bottom by LibraryTabs::CollapsedHeight.
    z7ui::place(libraryTabs_, WindowLayout::LibraryTabs.adjusted(0, 0, 0, LibraryTabs::CollapsedHeight));
    connect(libraryTabs_, &LibraryTabs::moduleClicked, this, &TZ7set1::libraryModuleClicked);
    connect(libraryTabs_, &LibraryTabs::ladderEntered, this, &TZ7set1::ladderTabEntered);
    basicTab_ = new BasicModulesTab(session_->basicModules(), session_->preferences().basicDirectory, *libraryTabs_);
    connect(basicTab_, &BasicModulesTab::workspaceOpened, this, &TZ7set1::showWorkspace);
    connect(basicTab_, &BasicModulesTab::openEditorClicked, this, [this](const QString& path) { openBasicEditor(path); });
}

void TZ7set1::showInFront(QGroupBox* box) { registry_.showInFront(box); }

void TZ7set1::setZoom(int percent) { applyZoom(percent); }

// Zooms every widget of this window, then resizes it to the scaled layout size plus the height the
// Problems list takes below it. The background picture is redrawn for the new zoom factor and
// pixel ratio.
void TZ7set1::applyZoom(int percent) {
    z7ui::applyZoom(this, percent);
    resize(z7ui::scaled(WindowLayout::Window.size()) + QSize(0, problems_->heightBelow()));
    problems_->zoomChanged();
    background_->setPicture(makeBackgroundPicture(z7ui::zoomFactor(), devicePixelRatioF()));
    // A larger window stays on its screen where it can.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        const QRect frame = frameGeometry();
        QPoint at = frame.topLeft();
        // If the frame runs past the screen, it is pulled back by its overrun. For example, with
        // available right 1919, frame width 1200 and left 1000, x becomes max(left, 1919 − 1200 +
        // 1) = 720. A frame wider than the screen starts at its left edge.
        if (frame.right() > available.right()) at.setX(std::max(available.left(), available.right() - frame.width() + 1));
        if (frame.bottom() > available.bottom()) at.setY(std::max(available.top(), available.bottom() - frame.height() + 1));
        if (at != frame.topLeft()) move(at);
    }
}

void TZ7set1::fitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // What the window's frame, and the Problems list while it is docked, take besides the layout.
    const QSize frame = frameGeometry().size() - geometry().size();
    // Frame minus geometry gives the decoration sizes. For example, a frame 20 wider and 40 taller
    // than the geometry, with a 100-pixel Problems list, leaves 20 by 140 outside the layout.
    const QSize beside(frame.width(), frame.height() + problems_->heightBelow());
    const int percent = z7ui::fitZoom(WindowLayout::Window.size(), screen->availableGeometry().size() - beside);
    // The zoom comes first because it resizes the window; the move then puts the new frame at the
    // screen's top-left.
    setZoom(percent);
    move(screen->availableGeometry().topLeft());
}

// The radio button is checked in code as well, so a mode set by a project change shows in the
// group. The grids follow the mode's showGrids.
void TZ7set1::setMode(z7::Mode mode) {
    session_->mode().setMode(mode);
    modeButtons_[static_cast<int>(mode)]->setChecked(true);
    databaseTabs_->showGrids(session_->mode().showGrids);
}

void TZ7set1::loadLibrary() {
    const std::vector<std::string> messages = session_->loadLibrary();
    libraryTabs_->fill(session_->library());
    // The library's messages, if any, appear together in one error dialog, after the tabs are
    // filled with what did load.
    if (!messages.empty()) session_->dialogs().error(z7::ModuleLibrary::messageText(messages));
}

void TZ7set1::sessionEvent(z7::SessionEvent event) {
    switch (event) {
    case z7::SessionEvent::NamesChanged: namesChanged(); break;
    case z7::SessionEvent::MarksChanged: marksChanged(); break;
    case z7::SessionEvent::ProjectReplaced: projectReplaced(); break;
    case z7::SessionEvent::CompileFinished: fillDebugGrids(); break;
    case z7::SessionEvent::LinkState: linkChanged(); break;
    case z7::SessionEvent::ProjectRestored: projectRestored(); break;
    case z7::SessionEvent::HistoryChanged: break;  // the Edit menu follows it
    }
}

// Refills every view that lists the project's names, the telemetry grids and the memory use.
void TZ7set1::namesChanged() {
    const z7::ProjectLists& lists = session_->lists();
    projectModules_->fill(lists);
    databaseTabs_->fill(lists);
    tableEditor_->fillList(lists);
    speechReportSetup_->fillList(lists);
    basicTab_->fill(lists);
    refreshTelemetryViews();
    showMemoryUse();
}

void TZ7set1::showMemoryUse() {
    statusPanels_[0]->setText(toQt(session_->project().ramUseText()));
    statusPanels_[1]->setText(toQt(session_->project().flashUseText()));
}

// Delegates to the project; the window's own fields change in marksChanged.
void TZ7set1::showMarks() { session_->project().showMarks(); }

// Overwrites the Messages field with the marks text. Save and Compile are enabled only while the
// project needs saving or compiling.
void TZ7set1::marksChanged() {
    const z7::Project& project = session_->project();
    statusPanels_[2]->setText(toQt(project.marksText()));
    actions_.save->setEnabled(project.needToSave);
    actions_.compile->setEnabled(project.needToCompile);
    // A save names the file, the recent projects and the date of the save.
    setWindowTitle(toQt(session_->commands().caption()));
    refreshRecentNames();
    osAtLastSave_->setText(toQt(project.versionAtLastSave));
    dateOfLastSave_->setText(toQt(project.dateOfLastSave));
}

// Returns the session's result. Both preference panels hide whether or not the save succeeded.
bool TZ7set1::savePreferences() {
    const bool saved = session_->savePreferences();
    preferencesPanel_->hide();
    communicationsPanel_->hide();
    return saved;
}

void TZ7set1::collapseLibraryTabs() { libraryTabs_->collapse(); }

void TZ7set1::setListErrorsEnabled(bool enabled) { actions_.listErrors->setEnabled(enabled); }

void TZ7set1::projectReplaced() {
    // What the editors showed of the old project goes; the session already closed their cores.
    setMode(z7::Mode::Design);
    notesPanel_->clear();
    workspacePanel_->hide();
    treePanel_->hide();
    cardPanel_->hide();
    // An editor left open would save the old project's display, array, table or report into the new one.
    for (const char* editor : {"Display/Report Editor", "TLM Workbox", "Multiplier...", "Special TLM Fields",
                               "Table Editor", "Speech Report Setup"})
        panel(editor)->hide();
    ladderEditor_->projectReset();
    setListErrorsEnabled(false);
    watchPanel_->refresh();
    compilerStatus_->clear();
    // Every database grid except Tx and Rx is emptied. Those two are refilled from the project's
    // own rows by namesChanged, through refreshTelemetryViews.
    for (int k = 0; k < z7::DatabaseKindCount; ++k) {
        const auto kind = static_cast<z7::DatabaseKind>(k);
        if (kind != z7::DatabaseKind::Tx && kind != z7::DatabaseKind::Rx) databaseTabs_->grid(kind)->setRowCount(0);
    }

    // The redraws come after the clearing, so each view is filled from the new project.
    // marksChanged runs last and sets the title, actions and last-save fields.
    cardPanel_->redraw();
    namesChanged();
    ladderEditor_->refresh();
    displaysPage_->refresh();
    collapseLibraryTabs();
    marksChanged();
}

void TZ7set1::projectRestored() {
    // lastMovedParts is a bit mask. For example, with PartTables and PartLadder set, only the
    // Table Editor hides and the ladder redraws; other editors stay open.
    const unsigned parts = session_->history().lastMovedParts();
    const auto hideIf = [this, parts](unsigned part, std::initializer_list<const char*> editors) {
        if (!(parts & part)) return;
        for (const char* editor : editors) panel(editor)->hide();
    };
    hideIf(z7::PartDisplays, {"Display/Report Editor"});
    hideIf(z7::PartTelemetry, {"TLM Workbox", "Multiplier...", "Special TLM Fields"});
    hideIf(z7::PartTables, {"Table Editor"});
    hideIf(z7::PartSpeech, {"Speech Report Setup"});
    // The workspace is closed only while it is open and instances or BASIC modules moved.
    if ((parts & (z7::PartInstances | z7::PartBasicModules)) && session_->workspace().isOpen()) {
        session_->workspace().close();
        workspacePanel_->hide();
    }
    // Notes are reshown only while the notes panel is visible.
    if ((parts & z7::PartNotes) && notesPanel_->isVisible()) notesPanel_->showNotes();
    if (parts & z7::PartCardCage) cardPanel_->redraw();
    if (parts & z7::PartLadder) ladderEditor_->refresh();
    if (parts & z7::PartDisplays) displaysPage_->refresh();
}

void TZ7set1::refreshRecentNames() {
    const auto& recent = session_->preferences().recentProjects;
    for (std::size_t i = 0; i < actions_.recent.size(); ++i) {
        QAction* action = actions_.recent[i];
        // Slots past the end of the list get their placeholder text back and hide. For example, a
        // path with "A&B" is shown as "A&&B", which the menu draws as A&B, while setData keeps the
        // raw path.
        const bool present = i < recent.size();
        const QString path = present ? toQt(recent[i]) : QString();
        // A "&" in a path is a character of the name, not a menu accelerator.
        action->setText(present ? QString(path).replace("&", "&&") : QString("Name%1").arg(i + 1));
        action->setData(path);
        action->setVisible(present);
    }
}

void TZ7set1::setCommandsEnabled(bool enabled) {
    menuBar()->setEnabled(enabled);
    // Covers every toolbar of the window, not only the one buildToolbar made.
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setEnabled(enabled);
    libraryTabs_->setEnabled(enabled);
    databaseTabs_->setEnabled(enabled);
    // The progress group's Cancel stops the work that disabled the rest.
    for (QGroupBox* box : registry_.boxes())
        if (box != panel("Compiler Status") && box != loadProgress_) box->setEnabled(enabled);
}

// Each refusal ignores the event and leaves the window open. Work in progress is checked first,
// then the BASIC editor, then unsaved changes. Only a close that passes every check saves
// preferences and zoom, runs closeHooks and closes the link.
void TZ7set1::closeEvent(QCloseEvent* event) {
    if (documentPanel_->running()) {
        event->ignore();
        return;
    }
    if (compilerStatus_->running()) {
        // The compile's results would have no window to go to: stop it first.
        compilerStatus_->cancel();
        event->ignore();
        return;
    }
    // The BASIC editor is a child of this window: its own close question comes first.
    if (basicEditor_ && !basicEditor_->close()) {
        event->ignore();
        return;
    }
    if (session_->project().needToSave && !session_->dialogs().confirm("Project has changed, OK to exit?")) {
        event->ignore();
        return;
    }
    savePreferences();
    // The zoom is written with the preferences, not at every step (each write waits for the disk).
    std::string error;
    if (!z7::saveWindowSettings(session_->programDirectory(), {z7ui::zoomPercent()}, error)) session_->dialogs().error(error);
    for (const auto& hook : closeHooks) hook();
    session_->link().close();
    event->accept();
}

void TZ7set1::keyPressEvent(QKeyEvent* event) {
    // The focus is in a database list, in the library or nowhere, and no control took the key:
    // the panel in front closes as its Cancel does, as it would with the focus inside it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !routingEscape_) {
        // routingEscape_ marks the resend: a key the front panel ignores is passed by Qt up to
        // this window, and the flag makes that second arrival go to the base class instead of
        // being resent without end.
        QGroupBox* front = registry_.frontPanel();
        const QWidget* focus = QApplication::focusWidget();
        if (front && !(focus && front->isAncestorOf(focus))) {
            routingEscape_ = true;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(front, &escape);
            routingEscape_ = false;
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}
