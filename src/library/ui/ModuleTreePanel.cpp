/*
 * Shows the module tree held by the core in a tree view and routes six buttons to that core. Each
 * command passes the selected node's text to the core, then hides the panel, redraws it or emits a
 * signal. showBuilt() rebuilds the whole view from the core's roots, so it has to follow any core
 * call that changes the tree.
 */
#include "library/ui/ModuleTreePanel.h"

#include "uikit/QtText.h"
#include "library/ModuleTree.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

// Walks depth-first and keeps the core's order, so each node's children appear under it in the
// order they are stored.
void addNodes(QTreeWidgetItem* parent, const std::vector<z7::TreeNode>& nodes) {
    for (const z7::TreeNode& node : nodes) {
        auto* item = new QTreeWidgetItem(parent, QStringList {toQt(node.name)});
        addNodes(item, node.children);
    }
}

}  // namespace

ModuleTreePanel::ModuleTreePanel(z7::ModuleTree& tree, QWidget* parent)
    : QGroupBox(z7::ModuleTree::Caption, parent), core_(tree) {
    setObjectName("ModuleTreeView");
    view_ = new QTreeWidget(this);
    view_->setObjectName("ModuleTree");
    view_->setAccessibleName(z7::ModuleTree::Caption);
    view_->setHeaderHidden(true);
    z7ui::place(view_, {8, 20, 400, 389});

    struct Command {
        const char* caption;
        std::function<void()> run;
    };
    // Buttons are stacked in this order, 36 pixels apart: the tops are 20, 56, 92 and so on.
    const Command commands[] = {
        {"Close", [this] {
             core_.closeTree();
             hide();
         }},
        {"Edit Module", [this] {
             // When the core refuses the edit, the panel stays open and no signal is sent.
             if (!core_.editFromTree(selectedNode())) return;
             hide();
             Q_EMIT workspaceOpened();
         }},
        {"Delete from Project", [this] {
             core_.deleteFromTree(selectedNode());
             showBuilt();
             Q_EMIT instanceDeleted();
         }},
        {"Full Tree", [this] {
             core_.showFullTree();
             showBuilt();
         }},
        {"Expand All", [this] { view_->expandAll(); }},
        {"Collapse All", [this] { view_->collapseAll(); }},
    };
    int top = 20;
    for (const Command& command : commands) {
        auto* button = new QPushButton(command.caption, this);
        z7ui::place(button, {416, top, 121, 28});
        top += 36;
        connect(button, &QPushButton::clicked, this, command.run);
    }
    // button() looks these up by caption, so the texts here must match the captions in commands
    // exactly.
    z7::escapeClicks(this, this->button("Close"));
    z7::activationClicks(view_, this->button("Edit Module"));
    z7::exposeCaptions(this);
}

// Returns the first child push button whose text matches, or nullptr when none matches.
QPushButton* ModuleTreePanel::button(const QString& caption) const {
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text() == caption) return button;
    return nullptr;
}

void ModuleTreePanel::showBuilt() {
    view_->clear();
    addNodes(view_->invisibleRootItem(), core_.roots());
    // An empty tree leaves no current item, so selectedNode() then returns empty.
    if (view_->topLevelItemCount() > 0) view_->setCurrentItem(view_->topLevelItem(0));
    show();
    raise();
}

std::string ModuleTreePanel::selectedNode() const {
    const QTreeWidgetItem* item = view_->currentItem();
    // A current item that is not selected counts as no selection.
    return item && item->isSelected() ? fromQt(item->text(0)) : std::string();
}
