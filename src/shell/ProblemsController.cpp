/*
 * Runs the Problems dock. Project edits restart a single-shot timer, so a burst of edits leads to
 * one check. A finished compile checks at once and shows the list when the compile left messages.
 * checkNow merges the findings from the last failed compile, recomputed only when its messages
 * change, with the project check's findings and hands them to the panel. While the dock is docked
 * and visible, the window grows by the dock's height and shrinks back when it is not. open()
 * routes a finding to the editor for its area, selecting the row, cell or line it names.
 */
#include "shell/ProblemsController.h"

#include "app/Text.h"
#include "uikit/QtText.h"
#include "uikit/Zoom.h"
#include "shell/TZ7set1.h"
#include "basic/ui/BasicTextEdit.h"
#include "basic/ui/TBasEditForm.h"
#include "check/CompileFindings.h"
#include "check/ui/ProblemsPanel.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "compiler/ui/SpeechReportPanel.h"
#include "compiler/ui/TableEditorPanel.h"
#include "compiler/ui/TableListPage.h"
#include "editors/ui/DisplayPanels.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "ladder/ui/LadderGrid.h"
#include "library/ModuleWorkspace.h"
#include "library/ui/LibraryTabs.h"
#include "library/ui/ModuleWorkspacePanel.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QPushButton>
#include <QMenuBar>
#include <QStyle>
#include <QTextBlock>

using z7ui::toQt;

namespace {

// The dock's height before zoom scaling; fitWindow and heightBelow add the separator to it.
constexpr int DockHeight = 160;
// At most this many error messages are listed in the send confirmation.
constexpr std::size_t ListedErrors = 10;

}  // namespace

ProblemsController::ProblemsController(TZ7set1& window)
    : QObject(&window), window_(window), dock_(new QDockWidget("Problems", &window)), panel_(new ProblemsPanel(dock_)) {
    dock_->setObjectName("ProblemsDock");
    dock_->setWidget(panel_);
    dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The window keeps the size the panels are laid out for; the list, when shown under them, adds
    // its own height.
    window.addDockWidget(Qt::BottomDockWidgetArea, dock_);
    // The dock starts hidden, which matches grown_ starting false.
    dock_->hide();
    // Both showing or hiding and floating or docking change whether the dock takes room below the
    // panels.
    connect(dock_, &QDockWidget::visibilityChanged, this, &ProblemsController::fitWindow);
    connect(dock_, &QDockWidget::topLevelChanged, this, &ProblemsController::fitWindow);
    connect(panel_, &ProblemsPanel::titleChanged, dock_, &QDockWidget::setWindowTitle);
    // The finding is copied before open() is called.
    connect(panel_, &ProblemsPanel::openRequested, this, [this](const z7::Finding& finding) { open(z7::Finding(finding)); });

    QMenu* menu = window.menuBar()->addMenu("&Check");
    // F7 checks at once, without waiting for the timer, and then shows the list.
    checkAction_ = menu->addAction("&Check Project", QKeySequence(Qt::Key_F7), this, [this] {
        checkNow();
        showList();
    });
    // The dock's own toggle action keeps the menu check mark in step with the dock's visibility.
    QAction* show = dock_->toggleViewAction();
    show->setText("&Problems");
    show->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    menu->addAction(show);

    debounce_.setSingleShot(true);
    debounce_.setInterval(DebounceMs);
    connect(&debounce_, &QTimer::timeout, this, &ProblemsController::checkNow);
    subscription_ = window.session().events().subscribe([this](z7::SessionEvent event) {
        switch (event) {
        case z7::SessionEvent::CompileFinished:
            // The compile's messages join the list, shown when the compile failed.
            checkNow();
            if (!compileFindings_.empty()) showList();
            break;
        // Link ticks do not change the project, so they start no check.
        case z7::SessionEvent::LinkState: break;
        // Every other session event counts as an edit and goes through the debounce.
        default: projectEdited(); break;
        }
    });
    // The list is filled once at start-up, before any edit.
    checkNow();
}

ProblemsController::~ProblemsController() { window_.session().events().unsubscribe(subscription_); }

// Restarting the single-shot timer delays the check; keystrokes 100 ms apart give one check 300 ms
// after the last.
void ProblemsController::projectEdited() { debounce_.start(); }

void ProblemsController::showList() {
    dock_->show();
    dock_->raise();
}

void ProblemsController::fitWindow() {
    const bool below = dock_->isVisible() && !dock_->isFloating();
    // grown_ records whether the height has been added, so only a change between docked-shown and
    // otherwise resizes the window.
    if (below == grown_) return;
    grown_ = below;
    // Example: scaled(160) plus the style's dock separator width is added when the dock docks, and
    // subtracted when it hides or floats.
    const int space = z7ui::scaled(DockHeight) + window_.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window_);
    window_.resize(window_.width(), window_.height() + (below ? space : -space));
    // After the resize the dock is set back to its scaled height.
    zoomChanged();
}

int ProblemsController::heightBelow() const {
    if (!grown_) return 0;
    return z7ui::scaled(DockHeight) + window_.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window_);
}

void ProblemsController::zoomChanged() {
    // Only a docked, shown dock is resized; a floating one keeps its own size.
    if (grown_) window_.resizeDocks({dock_}, {z7ui::scaled(DockHeight)}, Qt::Vertical);
}

void ProblemsController::checkNow() {
    // A pending debounced check would repeat this work, so it is cancelled.
    debounce_.stop();
    // A context may reuse the place of an earlier one: its messages tell the compiles apart. A
    // compile that succeeded lists only "No errors".
    const z7::CompileContext* compile = window_.compilerStatus() ? window_.compilerStatus()->lastCompile() : nullptr;
    // A compile counts as failed when it reported errors or halted; a successful one adds no
    // compile findings.
    const bool failed = compile && (compile->errorCount > 0 || compile->halt);
    const std::vector<std::string> messages = failed ? compile->errors.messages() : std::vector<std::string> {};
    // Parsing messages into findings is skipped when the messages are unchanged since the last
    // check.
    if (messages != compileMessages_) {
        compileMessages_ = messages;
        compileFindings_ = z7::compileErrorFindings(messages, window_.project());
    }
    std::vector<z7::Finding> findings = compileFindings_;
    // The project check runs on every call; compile findings come first in the list.
    const std::vector<z7::Finding>& checked = check_.run(window_.project(), window_.library(), window_.preferences().basicDirectory);
    findings.insert(findings.end(), checked.begin(), checked.end());
    panel_->setFindings(std::move(findings));
    dock_->setWindowTitle(panel_->title());
}

bool ProblemsController::allowSend() {
    // Checks afresh so that the decision uses the project as it is at send time.
    checkNow();
    std::vector<std::string> errors;
    // Only the project check's Error findings block; compile messages and warnings do not.
    for (const z7::Finding& finding : check_.findings())
        if (finding.severity == z7::Severity::Error) errors.push_back(finding.message);
    if (errors.empty()) return true;
    // Example: 12 errors give "found 12 errors:", the first 10 messages, then "... and 2 more".
    std::string text = "The project check found " + std::to_string(errors.size()) + (errors.size() == 1 ? " error:" : " errors:");
    for (std::size_t i = 0; i < errors.size() && i < ListedErrors; ++i) text += "\n" + errors[i];
    if (errors.size() > ListedErrors) text += "\n... and " + std::to_string(errors.size() - ListedErrors) + " more";
    text += "\n\nSend the program anyway?";
    return window_.dialogs().confirmAction(text, "Send anyway");
}

void ProblemsController::open(const z7::Finding& finding) {
    switch (finding.place.area) {
    case z7::CheckArea::Module: openModule(finding); break;
    case z7::CheckArea::Ladder: openLadder(finding); break;
    case z7::CheckArea::Basic: openBasic(finding); break;
    // Card findings just show the card cage; no particular card is selected.
    case z7::CheckArea::Cards: window_.setCardsClicked(); break;
    case z7::CheckArea::Display: openListed(window_.displaysPage(), finding.place.object); break;
    case z7::CheckArea::Table: openListed(window_.tableEditor()->tablesPage(), finding.place.object); break;
    case z7::CheckArea::Speech: openListed(window_.speechReportSetup()->reportsPage(), finding.place.object); break;
    default: break;
    }
}

// As the user does: the page's tab, the name in its list, then its Edit button.
template <typename Page>
void ProblemsController::openListed(Page* page, const std::string& name) {
    // Page getters may return null, in which case nothing opens.
    if (!page) return;
    window_.libraryTabs()->setCurrentWidget(page);
    const QList<QListWidgetItem*> items = page->list()->findItems(toQt(name), Qt::MatchExactly);
    // A name missing from the list leaves the tab shown without opening an editor.
    if (items.isEmpty()) return;
    page->list()->setCurrentItem(items.front());
    items.front()->setSelected(true);
    page->editButton()->click();
}

void ProblemsController::openModule(const z7::Finding& finding) {
    z7::ModuleWorkspace& workspace = window_.session().workspace();
    // An instance that cannot be opened stops here with nothing shown.
    if (!workspace.openInstance(finding.place.object)) return;
    window_.showWorkspace();
    const int row = finding.place.row;
    // Rows are 1-based and must fall within the instance's inputs; an out-of-range row leaves the
    // workspace open without selecting anything.
    if (row < 1 || row > static_cast<int>(workspace.inputs().size())) return;
    workspace.selectInputRow(row);
    ModuleWorkspacePanel* panel = window_.workspacePanel();
    panel->refresh();
    // The grid is 0-based, so row 1 is grid row 0, and column 1 is selected.
    panel->inputsGrid()->setCurrentCell(row - 1, 1);
    panel->inputsGrid()->setFocus();
}

void ProblemsController::openLadder(const z7::Finding& finding) {
    // As a click on the "Ladder" tab does; the tab may already be the current one.
    LibraryTabs* tabs = window_.libraryTabs();
    tabs->setCurrentWidget(tabs->ladderPage());
    // A hidden ladder editor is entered as the tab handler would enter it; one already shown is
    // left as it is.
    if (window_.ladderEditor()->isHidden()) window_.ladderTabEntered();
    LadderGrid* grid = window_.ladderEditor()->grid();
    // Row and column are 1-based; a column of 0 or less is treated as 1, and an out-of-range row
    // gives an invalid index.
    const QModelIndex cell = grid->model()->index(finding.place.row - 1, std::max(finding.place.column, 1) - 1);
    if (!cell.isValid()) return;
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell);
    grid->setFocus();
}

void ProblemsController::openBasic(const z7::Finding& finding) {
    std::string source;
    // Field 1 of a module line is matched against the finding's object and field 2 taken as the
    // source; the last matching line wins.
    for (const std::string& line : window_.project().basicModules)
        if (z7::fieldAt(line, 1) == finding.place.object) source = z7::fieldAt(line, 2);
    if (source.empty()) return;
    TBasEditForm* editor = window_.openBasicEditor(toQt(source));
    // A finding with no row opens the source without moving the caret.
    if (!editor || finding.place.row < 1) return;
    BasicTextEdit* text = editor->textEdit();
    const QTextBlock block = text->document()->findBlockByNumber(finding.place.row - 1);
    if (!block.isValid()) return;
    QTextCursor caret(block);
    text->setTextCursor(caret);
    text->centerCursor();
    text->setFocus();
}
