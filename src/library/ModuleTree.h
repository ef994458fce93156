#pragma once
// "Module Tree view": which module instances feed which. An instance is a child of another when one
// of its inputs or constants is bound to the other's first output.
#include "app/Dialogs.h"
#include "app/Project.h"
#include "library/ModuleLibrary.h"
#include "library/ModuleWorkspace.h"

#include <array>
#include <string>
#include <vector>

namespace z7 {

struct TreeNode {
    std::string name;
    std::vector<TreeNode> children;
};

// Builds the tree from instance start: only its own root when single, else a root for every
// instance from start on that no earlier root took in as a child. Each root expands at most 12 times.
std::vector<TreeNode> buildModuleTree(const Project& project, const ModuleLibrary& library, int start, bool single);

class ModuleTree {
public:
    static constexpr const char* Caption = "Module Tree view";
    static constexpr int MaxExpansions = 12;

    ModuleTree(const Project& project, const ModuleLibrary& library, ModuleWorkspace& workspace, Dialogs& dialogs);

    // " Tree   ": the tree of the selected project list line; without one, the whole project.
    void showTree(const std::string& selectedLine);
    // "Full Tree".
    void showFullTree();
    // The last build again, after the project changed under the tree.
    void refresh();
    // "Edit Module": false (after a message) without a selected node; else the workspace is open.
    bool editFromTree(const std::string& selectedNode);
    // "Delete from Project": the workspace's delete, then the full tree.
    void deleteFromTree(const std::string& selectedNode);
    // "Close".
    void closeTree() { treeOpen_ = false; }

    bool treeOpen() const { return treeOpen_; }
    const std::vector<TreeNode>& roots() const { return roots_; }

private:
    void build(int start, bool single);

    const Project& project_;
    const ModuleLibrary& library_;
    ModuleWorkspace& workspace_;
    Dialogs& dialogs_;
    bool treeOpen_ = false;
    int start_ = 1;
    bool single_ = false;
    std::vector<TreeNode> roots_;
};

}  // namespace z7
