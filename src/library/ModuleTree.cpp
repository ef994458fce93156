/*
 * Builds the module tree, in which each root is a project instance and its children are the
 * instances with an input or constant bound to that root's first output, expanded the same way
 * below them. TreeBuilder marks each instance taken in as a child in visited_, so an instance
 * already placed under an earlier root gets no root of its own. ModuleTree keeps the last start
 * and single mode so that refresh rebuilds the same view. It hands editing and deleting to the
 * ModuleWorkspace.
 */
#include "library/ModuleTree.h"

#include "app/Messages.h"
#include "library/ProjectLists.h"

#include <algorithm>
#include <string_view>

namespace z7 {

namespace {

class TreeBuilder {
public:
    TreeBuilder(const Project& project, const ModuleLibrary& library) : project_(project), library_(library) {}

    // visited_ is indexed by instance number up to MaxInstances and cleared on every build; an
    // empty project, or a start outside 1 to the instance count, gives no roots.
    std::vector<TreeNode> build(int start, bool single) {
        std::vector<TreeNode> roots;
        visited_.fill(false);
        const int count = project_.instanceCount();
        if (count < start || count == 0 || start < 1) return roots;
        for (int k = start; k <= count; ++k) {
            expansions_ = 0;
            if (!visited_[static_cast<std::size_t>(k)]) {
                roots.push_back({project_.instance(k).name, {}});
                // An instance whose definition has no outputs stays a root without children.
                if (library_.definition(project_.instance(k).definitionNumber).outputCount > 0)
                    expand(roots.back(), firstOutput(k));
            }
            // In single mode only start itself is taken; with visited_ just cleared it always
            // becomes a root.
            if (single) break;
        }
        return roots;
    }

private:
    std::string firstOutput(int k) const {
        const Jobrecord& instance = project_.instance(k);
        const Modul& modul = library_.definition(instance.definitionNumber);
        // Bindings hold inputs and constants first and outputs after them, so with three inputs
        // the first output is binding 4.
        const int first = modul.inputsAndConstants() + 1;
        return modul.outputCount > 0 && first <= MaxEntries ? instance.bindings[static_cast<std::size_t>(first)]
                                                            : std::string();
    }

    void expand(TreeNode& node, const std::string& output) {
        // Loops end here: every root may expand twelve times in all.
        if (++expansions_ > ModuleTree::MaxExpansions) return;
        // An instance without outputs expands with an empty name, which matches nothing.
        if (output.empty()) return;
        for (int j = 1; j <= project_.instanceCount(); ++j) {
            const Jobrecord& instance = project_.instance(j);
            const int inputs = std::min(library_.definition(instance.definitionNumber).inputsAndConstants(), MaxEntries);
            for (int b = 1; b <= inputs; ++b) {
                const std::string& binding = instance.bindings[static_cast<std::size_t>(b)];
                if (binding.empty()) continue;
                // A leading "^" is ignored for matching, so "^Pump1.OUT" and "Pump1.OUT" both link
                // to the output "Pump1.OUT".
                const std::string_view bound = binding[0] == '^' ? std::string_view(binding).substr(1) : binding;
                if (bound != output) continue;
                // visited_ affects only roots not yet reached; a root already built stays even if
                // it turns up here as a child.
                visited_[static_cast<std::size_t>(j)] = true;
                node.children.push_back({instance.name, {}});
                expand(node.children.back(), firstOutput(j));
                // One match is enough: an instance with several inputs bound to the same output
                // appears once under this node.
                break;
            }
        }
    }

    const Project& project_;
    const ModuleLibrary& library_;
    std::array<bool, MaxInstances + 1> visited_ {};
    int expansions_ = 0;
};

}  // namespace

std::vector<TreeNode> buildModuleTree(const Project& project, const ModuleLibrary& library, int start, bool single) {
    return TreeBuilder(project, library).build(start, single);
}

ModuleTree::ModuleTree(const Project& project, const ModuleLibrary& library, ModuleWorkspace& workspace, Dialogs& dialogs)
    : project_(project), library_(library), workspace_(workspace), dialogs_(dialogs) {}

void ModuleTree::build(int start, bool single) {
    treeOpen_ = true;
    start_ = start;
    single_ = single;
    roots_ = buildModuleTree(project_, library_, start, single);
}

void ModuleTree::showTree(const std::string& selectedLine) {
    // No selection, or a line that names no instance, gives a message and then the full tree
    // instead.
    const int number = selectedLine.empty() ? 0 : findInstanceByListLine(project_, selectedLine);
    if (number < 1) {
        dialogs_.error(SelectEntryFirstMessage);
        build(1, false);
        return;
    }
    build(number, true);
}

void ModuleTree::showFullTree() { build(1, false); }

void ModuleTree::refresh() { build(start_, single_); }

bool ModuleTree::editFromTree(const std::string& selectedNode) {
    if (selectedNode.empty()) {
        dialogs_.error(std::string(SelectEntryFirstMessage) + " in the tree");
        return false;
    }
    return workspace_.openInstance(selectedNode);
}

void ModuleTree::deleteFromTree(const std::string& selectedNode) {
    workspace_.deleteInstance(selectedNode, true);
    // The tree is rebuilt whether or not the user confirmed the delete.
    showFullTree();
}

}  // namespace z7
