// The shell's compile, link, watch and documentation commands.
#include "shell/TZ7set1.h"

#include "doc/ui/DocumentationPanel.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "library/ui/DatabaseTabs.h"
#include "library/ui/LibraryTabs.h"
#include "editors/ui/TelemetryPanels.h"
#include "link/Forces.h"
#include "link/ui/TerminalPanel.h"
#include "link/ui/WatchPanel.h"
#include "shell/ProblemsController.h"
#include "uikit/GridRows.h"
#include "uikit/LoadProgressPanel.h"
#include "uikit/QtText.h"

#include <QLabel>
#include <QTableWidget>

#include <filesystem>
#include <utility>

using z7ui::toQt;

// Compiles with nothing queued to run afterwards; both the toolbar's Compile action and its F9
// shortcut land here.
void TZ7set1::compileClicked() { compileThen(nullptr); }

// Stores then for compileFinished, which the compiler panel's finished signal calls. While a
// compile is running, the call returns at once and then is dropped, so there is never more than
// one compile or one queued continuation.
void TZ7set1::compileThen(std::function<void()> then) {
    if (compilerStatus_->running()) return;
    collapseLibraryTabs();
    showInFront(panel("Compiler Status"));
    // Menus, toolbars, tabs and panels stay disabled until compileFinished re-enables them. The
    // Compiler Status and load progress panels are left enabled, so the compile can still be
    // cancelled.
    setCommandsEnabled(false);
    afterCompile_ = std::move(then);
    session_->recordPendingEdits();
    compilerStatus_->start(session_->project(), session_->library(), session_->preferences());
}

void TZ7set1::compileFinished() {
    // The result is read back from the panel rather than passed with the signal.
    const z7::CompileResult& result = compilerStatus_->lastResult();
    setCommandsEnabled(true);
    // List Errors is offered only after a failed compile.
    setListErrorsEnabled(!result.success);
    // New RAM assignments went back into the project: not an edit that undo takes back.
    session_->compileApplied();
    // Its lists and marks show them.
    rebuildProjectLists();
    // The announcement makes sessionEvent call fillDebugGrids, so the database grids show the new
    // symbol tables.
    session_->events().announce(z7::SessionEvent::CompileFinished);
    showMemoryUse();
    showMarks();
    // This is set after showMarks, so the compile's status text is what stays in the Messages
    // field.
    statusPanels_[2]->setText(toQt(result.statusText));
    // exchange clears afterCompile_ before the continuation runs. That way it runs once, and a
    // continuation that starts another compile can store its own without it being wiped
    // afterwards.
    if (const auto then = std::exchange(afterCompile_, nullptr)) then();
}

// Fills the four symbol grids from the last compile, if there is one; with none, they keep their
// rows. The telemetry views are refreshed in both cases.
void TZ7set1::fillDebugGrids() {
    if (const z7::CompileContext* compiled = compilerStatus_->lastCompile()) {
        // Each row gets name, value and address columns; only the status table adds the bit
        // column.
        auto symbolRows = [](const z7::SymbolTable& table, bool withBit) {
            std::vector<std::vector<std::string>> rows;
            for (const z7::SymbolRow& row : table.rows()) {
                rows.push_back({row.name, row.value, row.address});
                if (withBit) rows.back().push_back(row.bit);
            }
            return rows;
        };
        z7ui::fillGrid(databaseTabs_->grid(z7::DatabaseKind::Float), symbolRows(compiled->symbols.floats, false));
        z7ui::fillGrid(databaseTabs_->grid(z7::DatabaseKind::Integer), symbolRows(compiled->symbols.integers, false));
        z7ui::fillGrid(databaseTabs_->grid(z7::DatabaseKind::Status), symbolRows(compiled->symbols.statuses, true));
        z7ui::fillGrid(databaseTabs_->grid(z7::DatabaseKind::String), symbolRows(compiled->symbols.strings, false));
    }
    refreshTelemetryViews();
}

// The Tx and Rx grids come from the project's own rows, not from a compile, so they can be
// refilled at any time.
void TZ7set1::refreshTelemetryViews() {
    session_->workbox().refreshArrayLists();
    arraysPage_->showLists();
    const z7::Project& project = session_->project();
    z7ui::fillGrid(databaseTabs_->grid(z7::DatabaseKind::Tx), project.txRows);
    z7ui::fillGrid(databaseTabs_->grid(z7::DatabaseKind::Rx), project.rxRows);
}

// Runs then at once when the project needs no compile; otherwise it runs only after a compile,
// through compileThen. If a compile is already running, compileThen drops then, so the command
// does nothing.
void TZ7set1::whenCompiled(std::function<void()> then) {
    // A failed compile leaves needToCompile set, which the command then reports.
    if (session_->project().needToCompile)
        compileThen(std::move(then));
    else
        then();
}

// Brings the terminal in front over Compiler Status only while the link reports it visible.
// linkChanged then brings every online view into line.
void TZ7set1::showLinkPage() {
    if (session_->link().link().terminalVisible()) {
        panel("Compiler Status")->hide();
        showInFront(terminal_);
        terminal_->focusText();
    }
    linkChanged();
}

// Runs after each link state change. The ladder is updated first; everything else returns early
// while terminal_ is null, as it is before buildPanels has made it.
void TZ7set1::linkChanged() {
    if (ladderEditor_) ladderEditor_->updateOnline();
    if (!terminal_) return;
    terminal_->refresh();
    z7::LinkSession& link = session_->link();
    // exchange stores the current running state and returns the previous one, so the outcome is
    // shown once, on the step from running to idle. For example, previous true and now false shows
    // it; the next call sees false and false and shows nothing.
    if (std::exchange(loaderWasRunning_, link.loader().running()) && !link.loader().running()) showLoaderOutcome();
    const z7::LoadProgress& p = link.loader().progress();
    if (p.visible) {
        // The progress panel is shared with the compiler and documentation panels.
        // loaderShowsProgress_ records that the loader put it up, so this method hides only its
        // own display, and the panel's Cancel reaches the loader only in that case.
        loaderShowsProgress_ = true;
        loadProgress_->showProgress(toQt(p.caption), toQt(p.label), p.gauge, p.gaugeRed ? QColor(Qt::red) : QColor(Qt::blue),
                                    toQt(p.repeats));
    } else if (loaderShowsProgress_) {
        loaderShowsProgress_ = false;
        loadProgress_->hide();
    }
    // The terminal panel hides once the link no longer reports it visible. The watch panel is
    // refreshed while the watch is visible and hidden otherwise.
    if (!link.link().terminalVisible() && !terminal_->isHidden()) terminal_->hide();
    showForced();
    if (link.watch().visible())
        watchPanel_->refresh();
    else if (!watchPanel_->isHidden())
        watchPanel_->hide();
}

// The link is configured from the current preferences first, so the question names the port in
// use. The project's file stem names the program; without a project, that part is an empty string.
bool TZ7set1::askBeforeOnline(z7::OnlineOperation operation) {
    session_->link().configure(session_->preferences());
    const z7::TSeComm32& port = session_->link().port();
    const z7::Project& project = session_->project();
    const std::string question =
        z7::onlineQuestion(operation, project.projectPresent ? std::filesystem::path(project.fileName).stem().string() : std::string(), port.Port(), port.devicePath());
    return dialogs().confirmAction(question, z7::onlineActionCaption(operation));
}

// Returns true whenever a sequence is running, whether or not the user cancels it, so the caller
// abandons its new command in both cases. It returns false only while the loader is idle.
bool TZ7set1::offerCancelOfRunningSequence() {
    z7::Loader& loader = session_->link().loader();
    if (!loader.running()) return false;
    // A second sequence over a running one would interleave both; the user may end the first.
    if (dialogs().confirmAction(z7::CancelRunningDownloadQuestion, "Cancel download")) loader.cancel();
    return true;
}

// An empty outcome leaves the Messages field as it was.
void TZ7set1::showLoaderOutcome() {
    if (const std::string outcome = session_->link().loader().outcomeText(); !outcome.empty())
        statusPanels_[2]->setText(toQt(outcome));
}

void TZ7set1::sendPgmClicked() {
    // Refused while a compile runs or while the problems controller withholds sending.
    if (compilerStatus_->running() || !problems_->allowSend()) return;
    if (offerCancelOfRunningSequence()) return;
    collapseLibraryTabs();
    // Without a project there is nothing to compile or to ask about: the loader says so.
    if (session_->project().projectPresent && !askBeforeOnline(z7::OnlineOperation::SendProgram)) return;
    // If the loader is no longer running when sendPgm returns, linkChanged saw no running-to-idle
    // step, so the outcome is shown here instead. A sequence still running has its outcome shown
    // later by linkChanged.
    const auto send = [this] {
        session_->link().loader().sendPgm(session_->project(), nullptr);
        showLinkPage();
        if (!session_->link().loader().running()) showLoaderOutcome();
    };
    // Only a present project is compiled first; without one, the loader is called directly.
    if (session_->project().projectPresent)
        whenCompiled(send);
    else
        send();
}

void TZ7set1::remoteStartClicked() {
    if (compilerStatus_->running() || offerCancelOfRunningSequence()) return;
    // Unlike Send Pgm, the question is asked whether or not a project is present.
    if (!askBeforeOnline(z7::OnlineOperation::SendProgramToRemote)) return;
    // The terminal's remote parameters are captured at click time, so a compile that runs before
    // start does not change what is sent.
    const auto start = [this, parameters = terminal_->remoteParameters()] {
        session_->link().loader().startRemote(session_->project(), nullptr, parameters);
        showLinkPage();
        if (!session_->link().loader().running()) showLoaderOutcome();
    };
    if (session_->project().projectPresent)
        whenCompiled(start);
    else
        start();
}

// Sending the operating system needs no compile, and a running compile does not block it. Once
// confirmed, it goes straight to the loader.
void TZ7set1::sendOsClicked() {
    if (offerCancelOfRunningSequence() || !askBeforeOnline(z7::OnlineOperation::SendOs)) return;
    session_->link().loader().sendOs();
    showLinkPage();
    if (!session_->link().loader().running()) showLoaderOutcome();
}

// Stopping the program follows the same path as sending the operating system: offer to cancel,
// confirm, stop, then show the link page and any immediate outcome.
void TZ7set1::stopPgmClicked() {
    if (offerCancelOfRunningSequence() || !askBeforeOnline(z7::OnlineOperation::StopProgram)) return;
    session_->link().loader().stopPgm();
    showLinkPage();
    if (!session_->link().loader().running()) showLoaderOutcome();
}

// Sends the clock straight over the link, not through the loader, then gives focus back to the
// terminal's text.
void TZ7set1::sendRtcClicked() {
    z7::sendRtc(session_->link().link());
    terminal_->refresh();
    terminal_->focusText();
}

void TZ7set1::closeTerminalClicked() {
    // linkChanged then hides the terminal panel once the link no longer reports it visible.
    session_->link().link().CloseTerminal();
    linkChanged();
}

void TZ7set1::terminalClicked() {
    collapseLibraryTabs();
    panel("Compiler Status")->hide();
    // Preferences are applied to the link before the terminal opens, so it uses the current port
    // settings.
    session_->link().configure(session_->preferences());
    session_->link().link().OpenTerminal();
    showLinkPage();
}

void TZ7set1::watchClicked() {
    if (compilerStatus_->running()) return;
    collapseLibraryTabs();
    session_->link().configure(session_->preferences());
    z7::WatchTable& watch = session_->link().watch();
    // Both lookups are installed before whenCompiled, and each reads lastCompile() when called, so
    // names resolve against the newest compile. With no compile, the address is empty and the
    // length nullopt.
    watch.setAddressLookup([this](const std::string& name) {
        const z7::CompileContext* compiled = compilerStatus_->lastCompile();
        return compiled ? z7::LookupAddress(*compiled, name) : std::string();
    });
    watch.setStringLengthLookup([this](const std::string& name) {
        const z7::CompileContext* compiled = compilerStatus_->lastCompile();
        return compiled ? z7::LookupStringLength(*compiled, name) : std::nullopt;
    });
    whenCompiled([this] {
        // If the watch fails to open, the panels stay as they were.
        if (!session_->link().watch().open(session_->project(), nullptr)) return;
        panel("Compiler Status")->hide();
        watchPanel_->refresh();
        showInFront(watchPanel_);
        watchPanel_->grid()->setFocus();
        if (ladderEditor_) ladderEditor_->updateOnline();
    });
}

void TZ7set1::closeWatch() {
    // Closing the watch also refreshes the ladder's online state and the forced count, to which
    // the watch contributes.
    session_->link().watch().close();
    watchPanel_->hide();
    if (ladderEditor_) ladderEditor_->updateOnline();
    showForced();
}

void TZ7set1::showForced() {
    z7::Session& s = *session_;
    // The count joins the forced variables of the watch and the online ladder. For example, 2
    // shows "FORCED 2"; 0 hides the indicator.
    const std::size_t count = z7::forcedVariables(s.link().watch(), s.onlineLadder()).size();
    forcedIndicator_->setText(QString("FORCED %1").arg(count));
    forcedIndicator_->setVisible(count > 0);
}

void TZ7set1::releaseAllClicked() {
    z7::Session& s = *session_;
    const std::vector<std::string> forced = z7::forcedVariables(s.link().watch(), s.onlineLadder());
    // Nothing is sent when nothing is forced.
    if (forced.empty()) {
        dialogs().message("No variable is forced.");
        return;
    }
    const z7::TSeComm32& port = s.link().port();
    if (!dialogs().confirmAction(z7::releaseAllQuestion(forced, port.Port(), port.devicePath()), "Release All")) return;
    z7::releaseAllForces(s.link().watch(), s.onlineLadder());
    // linkChanged refreshes the watch and the forced indicator after the release.
    linkChanged();
}

void TZ7set1::listErrorsClicked() { showInFront(panel("Compiler Status")); }

void TZ7set1::documentClicked() {
    documentPanel_->open(session_->project());
    showInFront(documentPanel_);
}

void TZ7set1::generateClicked() {
    documentPanel_->generate(session_->project(), session_->library(), session_->preferences());
}
