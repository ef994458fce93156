// z7c rename PROJECT OLD NEW: renames a module, a BASIC module, a BASIC module's variable (named
// MODULE.VARIABLE), a display, a table or a speech report with every place that names it, the BASIC
// sources included. --dry-run lists the places and changes nothing.
#include "Commands.h"
#include "Common.h"

#include "app/Clock.h"
#include "app/Files.h"
#include "app/ProjectFile.h"
#include "refs/Rename.h"

#include <iostream>
#include <memory>
#include <optional>

namespace z7c {

namespace {

// Options of one rename: addRename's parser fills them and runRename reads them once through the
// shared pointer. system and basic hold a value only when --system or --basic was given, and then
// they override what the preferences say.
struct RenameCommand {
    std::string file;
    std::string oldName;
    std::string newName;
    bool dryRun = false;
    std::optional<std::string> system;
    std::optional<std::string> basic;
};

// Reads the project, resolves OLD to exactly one target and builds a plan, then prints the plan's
// lines. A dry run only counts the places; otherwise the plan is applied and the project file is
// rewritten.
int runRename(const RenameCommand& o) {
    z7::Preferences preferences = loadPreferences();
    if (o.system) preferences.systemDirectory = *o.system;
    if (o.basic) preferences.basicDirectory = *o.basic;
    z7::ModuleLibrary library;
    if (!loadLibrary(preferences.systemDirectory, library)) return UsageError;
    z7::Project project;
    project.resetToNew();
    const z7::ProjectFileResult read = z7::readProjectFile(o.file, project, library);
    if (!read.ok()) {
        std::cerr << "z7c: " << read.message << '\n';
        return UsageError;
    }

    // A name that matches nothing and a name that matches several things both end with Failed. An
    // ambiguous name is never resolved by guessing: every candidate is listed so the user can pick
    // it in the window.
    const std::vector<z7::RenameTarget> targets = z7::renameTargetsOf(project, o.oldName);
    if (targets.empty()) {
        std::cerr << "z7c: " << o.oldName << " is no module, BASIC module variable, display, table or speech report of " << o.file << '\n';
        return Failed;
    }
    if (targets.size() > 1) {
        std::cerr << "z7c: " << o.oldName << " names more than one thing:";
        for (const z7::RenameTarget& target : targets) std::cerr << ' ' << z7::targetText(target) << ';';
        std::cerr << " rename it in the window\n";
        return Failed;
    }
    // The sources searched come from sourcesBeside with the project file and the BASIC directory,
    // so --basic (or the preferences) decides which BASIC files a rename can touch.
    const z7::RenamePlan plan =
        z7::planRename(project, library, targets.front(), o.newName, z7::sourcesBeside(o.file, preferences.basicDirectory));
    if (!plan.ok()) {
        std::cerr << "z7c: cannot rename " << z7::targetText(plan.target) << ": " << plan.error << '\n';
        return Failed;
    }
    // The plan's lines are printed in both dry and real runs, so a dry run shows the same list a
    // real rename would change.
    for (const std::string& line : plan.lines()) std::cout << line << '\n';
    // The count adds the project changes to every changed source line. For example, 3 project
    // changes plus two sources with 2 and 1 changed lines give 6, printed as "6 places".
    const std::size_t places = plan.changes.size() + [&] {
        std::size_t n = 0;
        for (const z7::SourceChange& source : plan.sources) n += source.changedLines.size();
        return n;
    }();
    // Returns before applyRename, so neither the project nor any source is touched.
    if (o.dryRun) {
        std::cout << places << (places == 1 ? " place" : " places") << " would change\n";
        return Done;
    }
    std::string error;
    if (!z7::applyRename(project, library, plan, error)) {
        std::cerr << "z7c: " << error << '\n';
        return Failed;
    }
    // If the project cannot be written, each source is rewritten from its before lines, so the
    // project file and the BASIC sources keep matching names.
    if (!z7::writeProjectFile(project, library, o.file, z7::outputDateTime(), error)) {
        // The project keeps its old names: so do the sources.
        for (const z7::SourceChange& source : plan.sources) {
            // Restore errors are dropped; the error reported is the one from writing the project.
            std::string ignored;
            z7::writeLinesAtomic(source.path, source.before, ignored);
        }
        std::cerr << "z7c: " << error << '\n';
        return Failed;
    }
    std::cout << "Renamed " << z7::targetText(plan.target) << " to " << o.newName << ": " << places << (places == 1 ? " place" : " places")
              << " changed\n";
    return Done;
}

}  // namespace

// o is shared between the options and the action lambda so that the parsed values outlive this
// function. The action is set only when the rename sub-command is the one parsed, and it runs
// after parsing completes.
void addRename(CLI::App& app, Action& action) {
    auto o = std::make_shared<RenameCommand>();
    CLI::App* command = app.add_subcommand(
        "rename", "Rename a module, a BASIC module variable (MODULE.VARIABLE), a display, a table or a speech report everywhere it is named");
    command->add_option("PROJECT", o->file, "the project file (.zxn)")->required();
    command->add_option("OLD", o->oldName, "the name as it is")->required();
    command->add_option("NEW", o->newName, "the new name")->required();
    command->add_flag("--dry-run", o->dryRun, "list the places that would change and change nothing");
    command->add_option("--system", o->system, "the SYSTEM directory (default: from Z7Setup.ini)")->option_text("DIR");
    command->add_option("--basic", o->basic, "where BASIC sources are looked for after the project's own folder (default: from Z7Setup.ini)")
        ->option_text("DIR");
    command->callback([o, &action] { action = [o] { return runRename(*o); }; });
}

}  // namespace z7c
