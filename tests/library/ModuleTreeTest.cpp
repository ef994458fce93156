/*
 * Tests buildModuleTree, which turns a project's instances into a forest where an instance's
 * children are the instances whose first input is bound to its first output. It also tests
 * ModuleTree, which shows that forest and sends edit and delete from it to a ModuleWorkspace.
 * After clearInstances, instances are numbered from 1 in the order they are added. Called with 1
 * and false, every instance becomes a root unless it already appears beneath an earlier root.
 * Called with a number and true, only that instance's tree is built.
 */
#include "library/ModuleTree.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace z7;

namespace {

// Definition 1 feeds on one input and has one output; definition 2 has an input and no output.
ModuleLibrary treeLibrary() {
    ModuleLibrary library;
    std::vector<std::string> messages;
    library.loadFromLines({"1|3|Link|d|FISS.In.In|FCSS.K.K|FOSS.Out.Out|DOSS.Second.Two|\\", "2|3|Sink|d|FISS.In.In|\\"},
                          messages);
    return library;
}

// Instances given as name and the binding of their input (constant K is bound in kBinding).
void add(Project& project, const std::string& name, const std::string& input, int definition = 1,
         const std::string& kBinding = {}) {
    // Binding slots follow the definition's entries from 1: the input, constant K, then the two
    // outputs, which are named after the instance so that others can bind to them.
    Jobrecord r;
    r.category = 3;
    r.definitionNumber = definition;
    r.name = name;
    r.bindings[1] = input;
    if (definition == 1) {
        r.bindings[2] = kBinding;
        r.bindings[3] = name + ".Out";
        r.bindings[4] = name + ".Two";
    }
    // An ASSERT inside a helper only leaves this helper, which is why it returns void.
    ASSERT_TRUE(project.appendInstance(r));
}

// The tree as text: "A(B(C))" for A with child B with child C; roots separated by blanks.
std::string text(const std::vector<TreeNode>& nodes) {
    std::string out;
    for (const TreeNode& node : nodes) {
        if (!out.empty()) out += " ";
        out += node.name;
        if (!node.children.empty()) out += "(" + text(node.children) + ")";
    }
    return out;
}

// Only the first output links, and a caret before the name still links. An instance bound twice to
// the same output appears once. A binding to a name not in the project leaves the instance as a
// plain root.
TEST(ModuleTreeBuild, ChildrenFollowTheFirstOutput) {
    const ModuleLibrary library = treeLibrary();
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> instances;  // name, input, definition, constant
        std::string full;
        std::string ofSecond;
    } cases[] = {
        {"chain", {{"A", ""}, {"B", "A.Out"}, {"C", "B.Out"}}, "A(B(C))", "B(C)"},
        {"caret", {{"A", ""}, {"B", "^A.Out"}}, "A(B)", "B"},
        {"constant and only the first equal binding", {{"A", ""}, {"B", "A.Out", "1", "A.Out"}}, "A(B)", "B"},
        {"second output feeds nothing", {{"A", ""}, {"B", "A.Two"}}, "A B", "B"},
        {"later feeds earlier", {{"A", "B.Out"}, {"B", ""}}, "A B(A)", "B(A)"},
        {"no output", {{"S", "", "2"}, {"A", ""}}, "S A", "A"},
        {"missing target", {{"A", "GONE.Out"}, {"B", "A.Out"}}, "A(B)", "B"},
        {"two children", {{"A", ""}, {"B", "A.Out"}, {"C", "A.Out"}}, "A(B C)", "B"},
    };
    for (const auto& c : cases) {
        Project project;
        project.clearInstances();
        // Each row gives a name and an input, then optionally the definition number and the
        // constant's binding.
        for (const auto& i : c.instances)
            add(project, i[0], i[1], i.size() > 2 ? std::stoi(i[2]) : 1, i.size() > 3 ? i[3] : std::string());
        EXPECT_EQ(text(buildModuleTree(project, library, 1, false)), c.full) << c.what;
        EXPECT_EQ(text(buildModuleTree(project, library, 2, true)), c.ofSecond) << c.what;
    }
    Project empty;
    empty.clearInstances();
    // An empty project, or an instance number past the last one, gives an empty forest.
    EXPECT_TRUE(buildModuleTree(empty, library, 1, false).empty());
    Project one;
    one.clearInstances();
    add(one, "A", "");
    EXPECT_TRUE(buildModuleTree(one, library, 2, true).empty());
}

TEST(ModuleTreeBuild, TwelveExpansionsPerRootEndChainsAndCycles) {
    const ModuleLibrary library = treeLibrary();
    Project chain;
    chain.clearInstances();
    add(chain, "M1", "");
    for (int i = 2; i <= 20; ++i) add(chain, "M" + std::to_string(i), "M" + std::to_string(i - 1) + ".Out");
    // Twenty chained instances would nest twenty deep without the expansion limit.
    const std::vector<TreeNode> tree = buildModuleTree(chain, library, 1, true);
    int depth = 0;
    // Follows the first child down; tree.front() is valid because the chain always yields a root.
    for (const TreeNode* node = &tree.front(); ; node = &node->children.front()) {
        ++depth;
        if (node->children.empty()) break;
    }
    // The root and the eleven children expanded after it each add one; the twelfth child is added
    // by the twelfth expansion and the thirteenth expansion adds nothing.
    EXPECT_EQ(depth, 13);

    Project cycle;
    cycle.clearInstances();
    add(cycle, "A", "B.Out");
    add(cycle, "B", "A.Out");
    // SELF reads its own output, so without the limit it would expand forever.
    add(cycle, "SELF", "SELF.Out");
    // Each root: itself and twelve children, one per expansion.
    auto nested = [](const std::vector<std::string>& names) {
        std::string out;
        // Builds from the deepest level up, where level i takes names[i % size]. For A and B the
        // levels alternate, from A at the top to A at level 12. B is never a root because it
        // appears under A.
        for (int i = 12; i >= 0; --i) {
            const std::string& name = names[static_cast<std::size_t>(i) % names.size()];
            out = out.empty() ? name : name + "(" + out + ")";
        }
        return out;
    };
    EXPECT_EQ(text(buildModuleTree(cycle, library, 1, false)), nested({"A", "B"}) + " " + nested({"SELF"}));
}

// showTree with no selection reports an error but still opens the whole forest; a selection in
// name...definition form narrows it to that instance's tree.
TEST(ModuleTree, CommandsOpenTheWorkspaceAndDeleteFromTheTree) {
    const ModuleLibrary library = treeLibrary();
    Project project;
    project.clearInstances();
    add(project, "A", "");
    add(project, "B", "A.Out");
    add(project, "C", "");
    test::ScriptedDialogs dialogs;
    ModuleWorkspace workspace(project, library, dialogs);
    ModuleTree tree(project, library, workspace, dialogs);

    tree.showTree("");
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry");
    EXPECT_TRUE(tree.treeOpen());
    EXPECT_EQ(text(tree.roots()), "A(B) C");
    tree.showTree("B...Link");
    EXPECT_EQ(text(tree.roots()), "B");

    EXPECT_FALSE(tree.editFromTree(""));
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry in the tree");
    // Editing from the tree opens the workspace on instance 2 and leaves the tree open.
    ASSERT_TRUE(tree.editFromTree("B"));
    EXPECT_EQ(workspace.workspaceMode(), WorkspaceMode::Edit);
    EXPECT_EQ(workspace.currentInstance(), 2);
    EXPECT_TRUE(tree.treeOpen());

    // The scripted answer accepts the delete confirmation.
    dialogs.confirmAnswers = {true};
    tree.deleteFromTree("");
    EXPECT_EQ(dialogs.shown.back(), "error: You must first select an entry in the tree");
    tree.deleteFromTree("A");
    EXPECT_EQ(project.instanceCount(), 2);
    // After the delete the whole forest is rebuilt, not just B's tree, and B becomes a root since
    // A is gone.
    EXPECT_EQ(text(tree.roots()), "B C");

    tree.closeTree();
    EXPECT_FALSE(tree.treeOpen());
}

}  // namespace
