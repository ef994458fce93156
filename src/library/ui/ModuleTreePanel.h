#pragma once
// "Module Tree view": draws the module tree core as a tree view and forwards its six buttons.
#include <QGroupBox>

#include <string>

class QPushButton;
class QTreeWidget;

namespace z7 {
class ModuleTree;
}

class ModuleTreePanel : public QGroupBox {
    Q_OBJECT
public:
    ModuleTreePanel(z7::ModuleTree& tree, QWidget* parent = nullptr);

    // Draws the last built tree, selects its first node and shows the panel in front.
    void showBuilt();
    QTreeWidget* tree() const { return view_; }
    QPushButton* button(const QString& caption) const;
    // The text of the selected node, or empty.
    std::string selectedNode() const;

Q_SIGNALS:
    // "Edit Module" opened the workspace for the selected instance.
    void workspaceOpened();
    // "Delete from Project" may have changed the project.
    void instanceDeleted();

private:
    z7::ModuleTree& core_;
    QTreeWidget* view_ = nullptr;
};
