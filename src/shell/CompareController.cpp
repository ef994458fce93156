/*
 * Runs the Compare With... dock. The constructor builds the dock hidden and floating, and puts its
 * action in the File menu. compareWith reads the chosen project and its raw lines, diffs it
 * against the open project, and fills the tree with one row per difference under a row for its
 * section. Each row and each of its line children store the index of their difference. Moving to
 * one scrolls the other project's text to that object, and activating one also opens the object in
 * the open project through the problems controller. differences_ and other_ stay until the next
 * successful comparison replaces them.
 */
#include "shell/CompareController.h"

#include "app/BasicModuleLine.h"
#include "app/Files.h"
#include "app/ProjectFile.h"
#include "app/Text.h"
#include "refs/Rename.h"
#include "shell/ProblemsController.h"
#include "shell/TZ7set1.h"
#include "uikit/QtText.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

using z7ui::toQt;

namespace {

constexpr int DifferenceRole = Qt::UserRole;  // index into the differences, -1 for a section row

// The file name is resolved through the locator and read as lines; an empty path or a read error
// gives false, and the error text is dropped.
z7::SourceReader readerOf(const z7::SourceLocator& locate) {
    return [locate](const std::string& fileName, std::vector<std::string>& lines) {
        const std::string path = locate(fileName);
        std::string error;
        return !path.empty() && z7::readTextLines(path, lines, error);
    };
}

// The place in the open project that a difference is about.
z7::CheckPlace placeOf(const z7::Difference& d, const z7::Project& project) {
    using z7::CheckArea;
    if (d.section == "instance") return {CheckArea::Module, d.object, 0, 0};
    // The number after the first space of a ladder object becomes the place's number, so "rung 12"
    // gives 12; intOr gives 0 when that text is not a number, and with no space the whole object
    // is parsed.
    if (d.section == "ladder") return {CheckArea::Ladder, {}, z7::intOr(d.object.substr(d.object.find(' ') + 1), 0), 1};
    if (d.section == "display") return {CheckArea::Display, d.object, 0, 0};
    if (d.section == "table") return {CheckArea::Table, d.object, 0, 0};
    if (d.section == "speech") return {CheckArea::Speech, d.object, 0, 0};
    if (d.section == "basic") return {CheckArea::Basic, d.object, 0, 0};
    // A source difference names a file, mapped to the BASIC module whose line holds that name in
    // field 2; with no such module it falls through to the project itself.
    if (d.section == "source")
        for (const std::string& line : project.basicModules)
            if (z7::fieldAt(line, 2) == d.object) return {CheckArea::Basic, z7::basicModuleName(line), 0, 0};
    return {CheckArea::Project, {}, 0, 0};
}

}  // namespace

CompareController::CompareController(TZ7set1& window)
    : QObject(&window), window_(window), dock_(new QDockWidget("Compare", &window)), caption_(new QLabel(dock_)),
      tree_(new QTreeWidget(dock_)), otherText_(new QPlainTextEdit(dock_)) {
    tree_->setObjectName("CompareTree");
    tree_->setAccessibleName("Differences");
    tree_->setHeaderLabels({"Difference", "Detail"});
    connect(tree_, &QTreeWidget::itemActivated, this, &CompareController::activated);
    // Moving the current row only scrolls the other text; section rows hold -1 and are skipped.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int index = item ? item->data(0, DifferenceRole).toInt() : -1;
        if (index >= 0 && index < static_cast<int>(differences_.size())) showInOther(differences_[static_cast<std::size_t>(index)]);
    });
    otherText_->setObjectName("CompareOtherText");
    otherText_->setAccessibleName("Other project");
    otherText_->setReadOnly(true);
    otherText_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* box = new QWidget(dock_);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Horizontal, box);
    split->addWidget(tree_);
    split->addWidget(otherText_);
    layout->addWidget(caption_);
    layout->addWidget(split);
    dock_->setObjectName("CompareDock");
    dock_->setWidget(box);
    dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    window.addDockWidget(Qt::RightDockWidgetArea, dock_);
    dock_->setFloating(true);
    dock_->resize(760, 420);
    dock_->hide();

    // The File menu is found by its exact text "&File"; without it the dock is still made, but no
    // action is added and compare_ stays null.
    QMenu* file = nullptr;
    for (QAction* action : window.menuBar()->actions())
        if (action->menu() && action->text() == "&File") file = action->menu();
    if (!file) return;
    compare_ = new QAction("Compare &With...", this);
    connect(compare_, &QAction::triggered, this, [this] {
        const auto path = window_.dialogs().chooseOpenFile(window_.preferences().projectDirectory, "Project Files...*.zxn|*.zxn", "zxn");
        if (path) compareWith(*path);
    });
    // Before the recent projects and Exit: after the first separator's group of Open and Save.
    const QList<QAction*> items = file->actions();
    // With no separator in the menu, before stays null and insertAction appends the action at the
    // end.
    QAction* before = nullptr;
    for (QAction* item : items)
        if (item->isSeparator()) {
            before = item;
            break;
        }
    file->insertAction(before, compare_);
}

CompareController::~CompareController() = default;

bool CompareController::compareWith(const std::string& path) {
    z7::Project other;
    other.resetToNew();
    const z7::ProjectFileResult read = z7::readProjectFile(path, other, window_.library());
    std::vector<std::string> lines;
    std::string error;
    // The file is parsed into a project and also read as plain lines for the right-hand pane. A
    // parse error is reported in preference to a read error, and on either the previous comparison
    // stays shown.
    if (!read.ok() || !z7::readTextLines(path, lines, error)) {
        window_.dialogs().error(read.ok() ? error : read.message);
        return false;
    }
    other_ = std::move(other);
    otherPath_ = path;
    const std::string basic = window_.preferences().basicDirectory;
    // Each side's BASIC sources are looked up through sourcesBeside with that side's own project
    // file and the preferred BASIC directory.
    z7::DiffOptions options {&window_.library(), readerOf(z7::sourcesBeside(window_.project().fileName, basic)),
                             readerOf(z7::sourcesBeside(path, basic))};
    // The other project is the version before, the open one the version after.
    differences_ = z7::diffProjects(other_, window_.project(), options);

    tree_->clear();
    std::map<std::string, QTreeWidgetItem*> sections;
    for (std::size_t i = 0; i < differences_.size(); ++i) {
        const z7::Difference& d = differences_[i];
        // The reference into the map lets a section row be made the first time its section
        // appears, so sections show in the order their first difference comes.
        QTreeWidgetItem*& section = sections[d.section];
        if (!section) {
            section = new QTreeWidgetItem(tree_, {toQt(d.section)});
            section->setData(0, DifferenceRole, -1);
        }
        const std::string head = std::string(z7::changeText(d.change)) + (d.object.empty() ? "" : " " + d.object);
        auto* row = new QTreeWidgetItem(section, {toQt(head), toQt(d.detail)});
        row->setData(0, DifferenceRole, static_cast<int>(i));
        // Line children carry their difference's index, so activating a line acts as activating
        // its row.
        for (const std::string& line : d.lines) {
            auto* text = new QTreeWidgetItem(row, {toQt(line)});
            text->setData(0, DifferenceRole, static_cast<int>(i));
        }
    }
    // Depth 0 opens the sections to show their difference rows, while each row's lines stay
    // collapsed.
    tree_->expandToDepth(0);
    tree_->resizeColumnToContents(0);
    otherText_->setPlainText(toQt(z7::joinLines(lines, "\n")));
    // 1 gives "1 difference", 3 give "3 differences", and none gives "no difference" in the
    // caption.
    const std::string count = std::to_string(differences_.size()) + (differences_.size() == 1 ? " difference" : " differences");
    caption_->setText(toQt("Open project against " + path + " (read-only): " + (differences_.empty() ? "no difference" : count)));
    dock_->setWindowTitle(toQt("Compare with " + z7::fileNameOf(path)));
    dock_->show();
    dock_->raise();
    return true;
}

void CompareController::activated(QTreeWidgetItem* item) {
    const int index = item ? item->data(0, DifferenceRole).toInt() : -1;
    if (index < 0 || index >= static_cast<int>(differences_.size())) return;
    const z7::Difference& d = differences_[static_cast<std::size_t>(index)];
    showInOther(d);
    // Removed from the open project: there is nothing there to open.
    if (d.change == z7::Change::Removed) return;
    z7::Finding finding;
    // The place is worked out against the open project, where the activated object is expected to
    // be.
    finding.place = placeOf(d, window_.project());
    window_.problems()->open(finding);
}

void CompareController::showInOther(const z7::Difference& d) {
    // A difference with no object has nothing to search for in the text.
    if (d.object.empty()) return;
    // A module line names it between "|"s; a display, table or report header begins "~NAME|".
    QString wanted = toQt(d.object);
    if (d.section == "instance" || d.section == "basic") wanted = "|" + wanted + "|";
    else if (d.section == "display" || d.section == "table" || d.section == "speech") wanted = "~" + wanted + "|";
    // The search starts at the top of the document, so the first match is taken.
    QTextCursor found = otherText_->document()->find(wanted);
    // A BASIC object not found as "|NAME|" is tried again as "NAME|".
    if (found.isNull() && d.section == "basic") found = otherText_->document()->find(toQt(d.object + "|"));
    if (found.isNull()) return;
    otherText_->setTextCursor(found);
    otherText_->centerCursor();
}
