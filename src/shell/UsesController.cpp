/*
 * Finds, jumps to and renames names taken from whatever holds the keyboard focus: a word in the
 * open BASIC editor, a line edit's text, or the current cell of a list or table. The constructor
 * adds three Edit-menu actions with application-wide shortcuts and a floating "Uses" dock. Every
 * action reads its name through nameAtFocus at the moment it fires. findUses fills the dock from
 * the session's uses index, with the BASIC source's own lines first when the name came from the
 * editor. goToDefinition moves the editor's caret or opens a place through the problems
 * controller, and rename plans, confirms and then applies the change to the session.
 */
#include "shell/UsesController.h"

#include "app/BasicModuleLine.h"
#include "app/Files.h"
#include "app/Text.h"
#include "basic/ui/BasicTextEdit.h"
#include "basic/ui/TBasEditForm.h"
#include "refs/BasicSourceNames.h"
#include "refs/SessionRename.h"
#include "shell/ProblemsController.h"
#include "shell/TZ7set1.h"
#include "uikit/QtText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QTreeWidget>

#include <cstring>

using z7ui::toQt;

namespace {

// The rename question lists at most this many changed places and counts the rest: with 25 places
// it shows 20 lines, then "... and 5 more".
constexpr int ListedPlaces = 20;

// Item data: the place, or for a line of the open BASIC source its line and offset.
constexpr int AreaRole = Qt::UserRole;
constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int RowRole = Qt::UserRole + 2;
constexpr int ColumnRole = Qt::UserRole + 3;
// Only rows built from the open BASIC source carry SourceLineRole; the activation handler tests
// for it to tell them from project places.
constexpr int SourceLineRole = Qt::UserRole + 4;
constexpr int SourceStartRole = Qt::UserRole + 5;

// Besides letters, digits and the underscore, the characters '%', '!' and '$' count as part of a
// name when the caret word is widened.
bool isBasicNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '%' || c == '!' || c == '$';
}

// A list line "NAME...DEFINITION" (module lists, BASIC modules) or a speech cell "NAME;FORMAT".
std::string nameOfText(std::string text) {
    // Cuts at the first "..." and then at the first ';', and trims spaces and tabs: "
    // PUMP1...Pump control" gives "PUMP1", "MSG;F2" gives "MSG", and a text of blanks only gives
    // an empty name.
    const std::size_t dots = text.find("...");
    if (dots != std::string::npos) text.resize(dots);
    const std::size_t semicolon = text.find(';');
    if (semicolon != std::string::npos) text.resize(semicolon);
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Whether the field at start is assigned: first on its line (or after THEN, ELSE or FOR) and followed by "=".
bool isAssigned(const std::string& line, std::size_t start, std::size_t length) {
    // The first non-blank after the field must be '=': in "X = 1" X qualifies, but in "X(1)=2" the
    // next character is '(' and the result is false.
    std::size_t after = line.find_first_not_of(" \t", start + length);
    if (after == std::string::npos || line[after] != '=') return false;
    const std::string before = z7::lowerAscii(line.substr(0, start));
    const std::size_t text = before.find_last_not_of(" \t");
    // Nothing but blanks before the field means the field is first on its line.
    if (text == std::string::npos) return true;
    // Compares the lowercased text that ends just before the trailing blanks, so case does not
    // matter: in "IF A THEN X = 1" the text before X ends in "then", and the result is true.
    for (const char* word : {"then", "else", "for"})
        if (before.size() >= std::strlen(word) && text + 1 >= std::strlen(word) &&
            before.compare(text + 1 - std::strlen(word), std::strlen(word), word) == 0)
            return true;
    return false;
}

}  // namespace

UsesController::UsesController(TZ7set1& window)
    : QObject(&window), window_(window), uses_(window.session()), dock_(new QDockWidget("Uses", &window)),
      list_(new QTreeWidget(dock_)) {
    list_->setObjectName("UsesList");
    list_->setAccessibleName("Uses");
    list_->setColumnCount(3);
    list_->setHeaderLabels({"Access", "Place", "Name"});
    list_->setRootIsDecorated(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->header()->setStretchLastSection(true);
    // Runs on activation of a row, which either moves the BASIC editor's caret or opens a project
    // place.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        // The stored line and offset are applied to whatever the editor now shows; if the editor
        // is closed or that line no longer exists, nothing happens.
        if (item->data(0, SourceLineRole).isValid()) {
            TBasEditForm* editor = window_.basicEditor();
            if (!editor) return;
            const QTextBlock block = editor->textEdit()->document()->findBlockByNumber(item->data(0, SourceLineRole).toInt());
            if (!block.isValid()) return;
            QTextCursor caret(block);
            caret.setPosition(block.position() + item->data(0, SourceStartRole).toInt());
            editor->textEdit()->setTextCursor(caret);
            editor->raise();
            editor->textEdit()->setFocus();
            return;
        }
        // Other rows rebuild the CheckPlace from the four roles that showUses stored.
        open(z7::CheckPlace {static_cast<z7::CheckArea>(item->data(0, AreaRole).toInt()), item->data(0, ObjectRole).toString().toStdString(),
                             item->data(0, RowRole).toInt(), item->data(0, ColumnRole).toInt()});
    });

    dock_->setObjectName("UsesDock");
    dock_->setWidget(list_);
    dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    window.addDockWidget(Qt::RightDockWidgetArea, dock_);
    // Floating beside the panels, so that the window keeps the size they are laid out for.
    dock_->setFloating(true);
    dock_->resize(420, 320);
    // Stays hidden until the first showUses; the "Uses List" action added below toggles it.
    dock_->hide();

    // Into the Edit menu when there is one.
    QMenu* menu = nullptr;
    // Takes the menu whose text is exactly "&Edit", and creates one only when none matches.
    for (QAction* action : window.menuBar()->actions())
        if (action->menu() && action->text() == "&Edit") menu = action->menu();
    if (!menu) menu = window.menuBar()->addMenu("&Edit");
    menu->addSeparator();
    // The window's shortcuts work wherever the focus is, the BASIC editor's own window included.
    const auto add = [&](const char* caption, QKeySequence key, auto slot) {
        // The name is read when the action fires, so a shortcut acts on whichever widget has the
        // focus at that moment; the member is then called through the pointer passed as slot.
        QAction* action = menu->addAction(caption, this, [this, slot] { (this->*slot)(nameAtFocus()); });
        action->setShortcut(key);
        action->setShortcutContext(Qt::ApplicationShortcut);
        return action;
    };
    findUses_ = add("Find &Uses", QKeySequence(Qt::SHIFT | Qt::Key_F12), &UsesController::findUses);
    goToDefinition_ = add("Go to &Definition", QKeySequence(Qt::Key_F12), &UsesController::goToDefinition);
    rename_ = add("Re&name...", QKeySequence(Qt::Key_F2), &UsesController::rename);
    QAction* show = dock_->toggleViewAction();
    show->setText("Uses &List");
    menu->addAction(show);
}

UsesController::~UsesController() = default;

// Only the BASIC-editor case fills sourceFile, and the other methods test that field to take their
// source-based path. No focus, or a focused widget of another kind, gives an empty name.
UsesController::FocusName UsesController::nameAtFocus() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return {};
    TBasEditForm* editor = window_.basicEditor();
    if (editor && focus == editor->textEdit()) {
        const QTextCursor caret = editor->textEdit()->textCursor();
        const QString text = caret.block().text();
        // Widens from the caret over name characters in both directions: with the caret inside
        // "COUNT%", the whole "COUNT%" results. On a blank between two names, start equals end and
        // the name is empty.
        int start = caret.positionInBlock(), end = start;
        while (start > 0 && isBasicNameChar(text[start - 1])) --start;
        while (end < text.size() && isBasicNameChar(text[end])) ++end;
        return {text.mid(start, end - start).toStdString(), z7::fileNameOf(editor->editor().fileName())};
    }
    // Line edits and item views pass their text through nameOfText, so the definition after "..."
    // or a format after ';' is dropped.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) return {nameOfText(line->text().toStdString()), {}};
    if (auto* view = qobject_cast<QAbstractItemView*>(focus)) {
        const QModelIndex index = view->currentIndex();
        if (index.isValid()) return {nameOfText(index.data(Qt::DisplayRole).toString().toStdString()), {}};
    }
    return {};
}

// Wraps the place in a Finding so that the problems controller's open does the navigation.
void UsesController::open(const z7::CheckPlace& place) {
    z7::Finding finding;
    finding.place = place;
    window_.problems()->open(finding);
}

void UsesController::showUses(const std::string& title, const std::vector<z7::NameUse>& uses) {
    // Rows added by the caller before this call (the BASIC source's own lines) stay first.
    for (const z7::NameUse& use : uses) {
        auto* item = new QTreeWidgetItem(list_, {z7::accessText(use.site.access),
                                                 toQt(z7::placeText(use.site.place) + " (" + use.site.role + ")"), toQt(use.name)});
        item->setData(0, AreaRole, static_cast<int>(use.site.place.area));
        item->setData(0, ObjectRole, toQt(use.site.place.object));
        item->setData(0, RowRole, use.site.place.row);
        item->setData(0, ColumnRole, use.site.place.column);
    }
    // The count includes rows the caller added before this call, so the title counts the source
    // lines too.
    const int count = list_->topLevelItemCount();
    dock_->setWindowTitle(toQt(title + " (" + std::to_string(count) + ")"));
    for (int c = 0; c < 2; ++c) list_->resizeColumnToContents(c);
    // Placed at the main window's right edge only when hidden; a dock that is already showing
    // keeps the position it has.
    if (dock_->isHidden()) {
        const QRect frame = window_.frameGeometry();
        dock_->move(frame.right() + 1, frame.top());
    }
    dock_->show();
    dock_->raise();
    if (count > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

void UsesController::findUses(const FocusName& name) {
    // An empty name reports an error and leaves the previous list untouched.
    if (name.name.empty()) {
        window_.dialogs().error("There is no name at the cursor.");
        return;
    }
    // Cleared before either branch, so that source rows added below come before the index's rows.
    list_->clear();
    std::vector<z7::NameUse> uses;
    const z7::UsesIndex& index = uses_.index();
    if (!name.sourceFile.empty()) {
        // The source's own lines first, then what the project does with the modules' outputs.
        TBasEditForm* editor = window_.basicEditor();
        // With the editor closed, no source lines are searched; only the module outputs below are.
        const std::vector<std::string> lines = editor ? editor->lines() : std::vector<std::string> {};
        for (const z7::SourceName& found : z7::findSourceNames(lines, name.name)) {
            // A hit counts as "write" when isAssigned finds it first on its line, or after THEN,
            // ELSE or FOR, and followed by '='.
            const bool write = isAssigned(lines[found.line], found.start, found.length);
            auto* item = new QTreeWidgetItem(list_, {write ? "write" : "read",
                                                     toQt(name.sourceFile + ", line " + std::to_string(found.line + 1)),
                                                     toQt(lines[found.line])});
            // The line is stored 0-based for the editor's blocks and shown 1-based in the Place
            // column.
            item->setData(0, SourceLineRole, static_cast<int>(found.line));
            item->setData(0, SourceStartRole, static_cast<int>(found.start));
        }
        // For each BASIC module instance of this source file, the parameters that are not empty
        // and not of kind 'I' are matched.
        for (const std::string& line : window_.project().basicModules) {
            const z7::BasicModuleLine module = z7::parseBasicModuleLine(line);
            if (module.fileName != name.sourceFile) continue;
            for (const z7::BasicParameter& parameter : module.parameters) {
                if (parameter.empty() || parameter.kind == 'I') continue;
                // Skips the module name and the one character after it, then cuts at '(' or '[':
                // with module "M1" and value "M1.CNT(3)", the comparison uses "CNT", ignoring
                // case.
                const std::string variable = parameter.value.substr(module.name.size() + 1);
                if (z7::compareNoCase(variable.substr(0, variable.find_first_of("([")), name.name) != 0) continue;
                // The whole parameter value, not the bare variable, is what the index is asked
                // about.
                const std::vector<z7::NameUse> more = index.usesOf(parameter.value);
                uses.insert(uses.end(), more.begin(), more.end());
            }
        }
    } else {
        uses = index.usesOf(name.name);
    }
    showUses("Uses of " + name.name, uses);
}

void UsesController::goToDefinition(const FocusName& name) {
    if (!name.sourceFile.empty()) {
        // The definition line of the header comes before any use in the code.
        TBasEditForm* editor = window_.basicEditor();
        const std::vector<std::string> lines = editor ? editor->lines() : std::vector<std::string> {};
        const std::vector<z7::SourceName> found = z7::findSourceNames(lines, name.name);
        if (!found.empty()) {
            // found is only non-empty when lines came from an open editor, so editor is not null
            // here; the first hit is the one the caret goes to.
            const QTextBlock block = editor->textEdit()->document()->findBlockByNumber(static_cast<int>(found.front().line));
            QTextCursor caret(block);
            caret.setPosition(block.position() + static_cast<int>(found.front().start));
            editor->textEdit()->setTextCursor(caret);
            return;
        }
    }
    // Also reached with an empty name, which ends in the "no name at the cursor" error.
    const std::optional<z7::NameSite> definition = uses_.index().definitionOf(name.name);
    if (!definition) {
        window_.dialogs().error(name.name.empty() ? "There is no name at the cursor." : "Nothing in the project defines " + name.name + ".");
        return;
    }
    open(definition->place);
}

void UsesController::rename(const FocusName& name) {
    std::vector<z7::RenameTarget> targets;
    // A name in a BASIC source gives one target, the source variable of that file; any other name
    // gets whatever the project's targets by that name are.
    if (!name.sourceFile.empty() && !name.name.empty()) targets.push_back({z7::SiteKind::Entry, name.name, name.sourceFile});
    else targets = z7::renameTargetsOf(window_.project(), name.name);
    if (targets.empty()) {
        window_.dialogs().error(name.name.empty() ? "There is no name at the cursor."
                                                  : name.name + " is no module, BASIC module variable, display, table or speech report.");
        return;
    }
    z7::RenameTarget target = targets.front();
    if (targets.size() > 1) {
        std::vector<std::string> captions;
        // Only the first three targets are offered, and the index that choose returns selects from
        // targets.
        for (std::size_t i = 0; i < targets.size() && i < 3; ++i) captions.push_back(z7::targetText(targets[i]));
        target = targets[static_cast<std::size_t>(window_.dialogs().choose(name.name + " names more than one thing. Rename which?", captions))];
    }
    bool ok = false;
    // Cancelling the dialog leaves ok false, so nothing is renamed.
    const QString newName = QInputDialog::getText(&window_, "Rename", toQt("New name for " + z7::targetText(target) + ":"), QLineEdit::Normal,
                                                  toQt(target.name), &ok);
    if (ok) renameTo(target, newName.toStdString());
}

bool UsesController::renameTo(const z7::RenameTarget& target, const std::string& newName) {
    z7::Session& session = window_.session();
    TBasEditForm* editor = window_.basicEditor();
    const std::string editorPath = editor ? editor->editor().fileName() : std::string {};
    // True only for a target in a BASIC file that the open editor is showing.
    const bool editorShowsSource = editor && !target.sourceFile.empty() && z7::fileNameOf(editorPath) == target.sourceFile;
    // Unsaved edits in that editor stop the rename before anything is planned.
    if (editorShowsSource && editor->editor().modified()) {
        window_.dialogs().error("Save " + target.sourceFile + " before renaming its variables.");
        return false;
    }
    const z7::SourceLocator beside = z7::sessionSources(session);
    // The target's file resolves to the editor's full path; every other file goes through the
    // session's locator.
    const z7::SourceLocator sources = [&](const std::string& file) {
        return editorShowsSource && file == target.sourceFile ? editorPath : beside(file);
    };
    const z7::RenamePlan plan = z7::planRename(session.project(), session.library(), target, newName, sources);
    // A plan that cannot be made is reported with its reason, and nothing changes.
    if (!plan.ok()) {
        window_.dialogs().error("Cannot rename " + z7::targetText(target) + ": " + plan.error);
        return false;
    }
    const std::vector<std::string> lines = plan.lines();
    std::string question = "Renaming " + z7::targetText(target) + " to " + newName + " changes " + std::to_string(lines.size()) +
                           (lines.size() == 1 ? " place:" : " places:");
    for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(ListedPlaces); ++i) question += "\n" + lines[i];
    if (lines.size() > static_cast<std::size_t>(ListedPlaces))
        question += "\n... and " + std::to_string(lines.size() - ListedPlaces) + " more";
    // The project changes only after the user confirms the listed places.
    if (!window_.dialogs().confirmAction(question + "\n\nRename?", "Rename")) return false;
    std::string error;
    if (!z7::renameInSession(session, plan, error)) {
        window_.dialogs().error(error);
        return false;
    }
    // The editor reloads its file from the same path so that it shows the renamed text.
    if (editorShowsSource) editor->openFile(toQt(editorPath));
    return true;
}
