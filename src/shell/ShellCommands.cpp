// The shell's project and module commands: the toolbar's project buttons, the library and the
// project's module list, the workspace and the tree, the BASIC editor.
#include "shell/TZ7set1.h"

#include "app/Files.h"
#include "app/ui/NotesPanel.h"
#include "app/ui/PreferencesPanel.h"
#include "basic/ui/BasicModulesTab.h"
#include "basic/ui/TBasEditForm.h"
#include "cards/ui/CardCagePanel.h"
#include "compiler/ReassignRam.h"
#include "doc/ui/VariableSearchPanel.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "library/ui/DefinitionPanelWidget.h"
#include "library/ui/LibraryTabs.h"
#include "library/ui/ModuleTreePanel.h"
#include "library/ui/ModuleWorkspacePanel.h"
#include "library/ui/ProjectModulesPanel.h"
#include "link/ui/CommunicationsPanel.h"
#include "uikit/QtText.h"

using z7ui::fromQt;
using z7ui::toQt;

void TZ7set1::newClicked() { session_->commands().newProject(); }

void TZ7set1::openClicked() { session_->commands().openProject(); }

// An index outside the recent list does nothing; each recent action keeps its path in its data.
void TZ7set1::openRecentClicked(int index) {
    if (index < 0 || index >= static_cast<int>(actions_.recent.size())) return;
    const std::string path = actions_.recent[static_cast<std::size_t>(index)]->data().toString().toLocal8Bit().toStdString();
    session_->commands().openRecent(path);
}

void TZ7set1::saveClicked() { session_->commands().saveProject(); }

void TZ7set1::saveAsClicked() { session_->commands().saveProjectAs(); }

void TZ7set1::setCardsClicked() {
    showInFront(cardPanel_);
    // The cage is redrawn after it is shown.
    cardPanel_->redraw();
}

void TZ7set1::reassignClicked() {
    // The memory use is shown only when ReassignRam returns true.
    if (z7::ReassignRam(session_->project(), session_->dialogs())) showMemoryUse();
}

void TZ7set1::comPortClicked() { showInFront(communicationsPanel_); }

void TZ7set1::preferencesClicked() { showInFront(preferencesPanel_); }

void TZ7set1::notesClicked() { notesPanel_->showNotes(); }

void TZ7set1::libraryModuleClicked(int, const QString& name) {
    // In defining mode a library click shows the module's definition instead of opening an
    // instance.
    if (session_->mode().libraryClickDefines()) {
        collapseLibraryTabs();
        definitionPanel_->showDefinition(name);
        return;
    }
    if (!session_->workspace().openNewInstance(fromQt(name))) return;
    // Only the card cage places a module for an I/O point.
    session_->workspace().setPointContext(std::nullopt);
    session_->cardCage().clearPointContext();
    showWorkspace();
}

void TZ7set1::showWorkspace() {
    collapseLibraryTabs();
    workspacePanel_->opened();
}

void TZ7set1::workspaceClosed() {
    // The workspace's last close tells which panels to restore: the choosers hidden, the card cage
    // shown or the tree rebuilt.
    const z7::WorkspaceClosed& closed = session_->workspace().lastClosed();
    if (closed.hideIoChoosers) cardPanel_->hideChoosers();
    if (closed.showCardCage) setCardsClicked();
    if (closed.showTree) {
        // The tree shows the names as they are after the save.
        session_->tree().refresh();
        treePanel_->showBuilt();
    }
}

void TZ7set1::ladderTabEntered() {
    // The editor is entered before it comes to the front.
    ladderEditor_->enter();
    showInFront(ladderEditor_);
}

void TZ7set1::detailsClicked() {
    // The workspace is shown only when the selected instance opened.
    if (session_->workspace().openInstance(projectModules_->selectedLine())) showWorkspace();
}

void TZ7set1::treeClicked() {
    session_->tree().showTree(projectModules_->selectedLine());
    treePanel_->showBuilt();
}

void TZ7set1::deleteClicked() { session_->workspace().deleteInstance(projectModules_->selectedLine(), false); }

void TZ7set1::cloneClicked() {
    if (session_->workspace().cloneInstance(projectModules_->selectedLine())) showWorkspace();
}

void TZ7set1::searchClicked() {
    // The search is opened and refreshed before its panel is shown, so the panel shows current
    // results.
    session_->search().open();
    searchPanel_->refresh();
    showInFront(searchPanel_);
}

void TZ7set1::closeSearch() {
    session_->search().close();
    searchPanel_->hide();
}

void TZ7set1::databaseEntryPressed(const QString& name, char kindLetter) {
    z7::SelectedVariable& selected = session_->selected();
    // A press the selection does not take leaves the watch and the search untouched.
    if (!selected.press(fromQt(name), kindLetter)) return;
    // A drag may start here: the watch poll holds back meanwhile.
    if (session_->link().watch().visible()) session_->link().watch().startDrag();
    z7::VariableSearch& search = session_->search();
    search.entryPressed(session_->project(), session_->library(), selected.name);
    if (search.isVisible()) searchPanel_->refresh();
}

TBasEditForm* TZ7set1::basicEditor() const { return basicEditor_; }

TBasEditForm* TZ7set1::openBasicEditor(const QString& path) {
    const z7::Preferences& preferences = session_->preferences();
    // The editor is created on first use; later calls reuse it with the current directories.
    if (!basicEditor_) {
        // The window lives only while it is open, like its error list.
        basicEditor_ = new TBasEditForm(session_->dialogs(), preferences.systemDirectory, preferences.basicDirectory, this);
        basicEditor_->setAttribute(Qt::WA_DeleteOnClose);
        // ApplicationModal blocks the other windows while the editor is open.
        basicEditor_->setWindowModality(Qt::ApplicationModal);
        // A source saved in the editor shows in the BASIC tab's file list at once.
        connect(basicEditor_, &TBasEditForm::closed, basicTab_, &BasicModulesTab::refreshFiles);
    } else {
        basicEditor_->setDirectories(preferences.systemDirectory, preferences.basicDirectory);
    }
    if (!path.isEmpty()) {
        std::string file = fromQt(path);
        // A bare file name is placed in the BASIC directory; "Pump.bas" becomes
        // pathIn(basicDirectory, "Pump.bas").
        if (z7::directoryOf(file).empty()) file = z7::pathIn(preferences.basicDirectory, file);
        basicEditor_->openFile(toQt(file));
    }
    basicEditor_->show();
    basicEditor_->raise();
    basicEditor_->activateWindow();
    return basicEditor_;
}

void TZ7set1::openIoInstance(const QString& name) {
    if (!session_->workspace().openInstance(fromQt(name))) return;
    // The card panel is hidden so that the workspace replaces it.
    cardPanel_->hide();
    showWorkspace();
}

void TZ7set1::openIoModule(const QString& moduleName) {
    // Unlike a library click, the card cage's I/O point passes to the new instance.
    if (!session_->workspace().openNewInstance(fromQt(moduleName), session_->cardCage().pointContext())) return;
    cardPanel_->hide();
    showWorkspace();
}
