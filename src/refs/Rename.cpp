/*
 * Plans and applies renames of instances, BASIC modules, displays, tables, speech reports and
 * BASIC source variables. planRename first checks the new name by the target's kind and fills a
 * Renamer with the database entries that must follow it: module outputs under "NAME.", a report's
 * suffixed names, or the bindings of every module built from a renamed variable's source. It then
 * checks every resulting entry against the names the project already defines, and walks all name
 * sites to record each planned change. applyRename writes the plan's source files first, putting
 * back earlier ones if one fails. Only after that does it edit the project through the same site
 * walk, using a Renamer rebuilt from the plan.
 */
#include "refs/Rename.h"

#include "app/BasicModuleLine.h"
#include "app/BlockLines.h"
#include "app/Files.h"
#include "app/TableLines.h"
#include "app/Text.h"
#include "basic/BasicTokens.h"
#include "check/NameIndex.h"
#include "refs/BasicSourceNames.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace z7 {

namespace {

// The names a speech report makes of its own name.
constexpr const char* SpeechSuffixes[] = {".DunTrg", ".ChgTrg", ".HavAlrm", ".Seq", ".Imgend"};

constexpr std::size_t MaxDisplayNameLength = 70;  // the image keeps no more of it
constexpr std::size_t MaxTableNameLength = 16;
// A report's ".HavAlrm" must still fit a display slot.
constexpr std::size_t MaxSpeechNameLength = 32;

// Only ASCII letters are raised, and every other byte is kept. BASIC names are compared through
// this, so "flow" and "FLOW" are one name.
std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The output kind letter a BASIC variable name gives: f, i, m, n, t or s.
char basicKindLetter(std::string_view name) {
    // Each '!' or '%' moves the letter from f to n or i; a second one moves it on to t or m. '$'
    // gives s. For example, "CNT%" gives i, "CNT%!" gives t and "MSG$" gives s.
    char letter = 'f';
    for (const char c : name) {
        if (c == '!') letter = letter == 'f' ? 'n' : 't';
        else if (c == '%') letter = letter == 'f' ? 'i' : 'm';
        else if (c == '$') letter = 's';
    }
    return letter;
}

// The variable's name without its dimensions: "FLOW" of "FLOW(4)", "MSG$" of "MSG$[20]".
std::string_view variableBase(std::string_view text) { return text.substr(0, text.find_first_of("([")); }

// The first header field of each block header line, which is how displays and speech reports are
// named.
std::vector<std::string> headerNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines)
        if (isBlockHeader(line)) names.push_back(headerFields(line)[0]);
    return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Tables are found through their blocks, and each block's header line gives the name in its first
// field.
std::vector<std::string> tableNamesOf(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const TableBlock& block : tableBlocksOf(lines)) names.push_back(headerFields(lines[block.header])[0]);
    return names;
}

// Every name the project defines, as the project check indexes them.
NameIndex definedNames(const Project& project, const ModuleLibrary& library) {
    // Instance names come through the library. The other parts, including fixed names, are added
    // as they are, so a new name that clashes with any of them is found.
    NameIndex index;
    for (const Jobrecord& instance : project.instances()) index.addDefinitions(instanceNames(instance, library));
    for (const PartNames& part : {ladderNames(project), displayNames(project), telemetryNames(project), tableNames(project),
                                  speechNames(project), basicNames(project), fixedNames()})
        index.addDefinitions(part);
    return index;
}

// Which texts a rename changes, and into what.
class Renamer {
public:
    Renamer(const RenameTarget& target, std::string newName) : target_(target), newName_(std::move(newName)) {}

    // Entry sites are looked up in the mapping, whatever their access and exactly as spelled.
    // Object-name sites change only when both their kind and their exact text match the target.
    std::optional<std::string> map(const std::string& text, const NameSite& site) const {
        if (site.kind == SiteKind::Entry) {
            const auto found = entries_.find(text);
            if (found != entries_.end()) return found->second;
            return std::nullopt;
        }
        if (site.kind == target_.kind && text == target_.name) return newName_;
        return std::nullopt;
    }

    // A later call for the same name replaces the earlier mapping. Duplicates from the site walk
    // therefore do no harm.
    void addEntry(const std::string& before, const std::string& after) { entries_[before] = after; }
    const std::unordered_map<std::string, std::string>& entries() const { return entries_; }

private:
    RenameTarget target_;
    std::string newName_;
    std::unordered_map<std::string, std::string> entries_;
};

// A module's outputs and whatever names it by "NAME" or "NAME.": all follow the new name, except
// names that something else defines (a table row or a report of the same name).
void addModuleEntries(const Project& project, const ModuleLibrary& library, const RenameTarget& target, const std::string& newName,
                      Renamer& renamer) {
    // Writes made by the target itself count as its outputs. For an instance they sit in the
    // Module area, and for a BASIC module in the Basic area.
    const CheckArea own = target.kind == SiteKind::Instance ? CheckArea::Module : CheckArea::Basic;
    std::unordered_set<std::string> others;
    std::vector<std::string> named;
    const std::string prefix = target.name + ".";
    forEachNameSite(project, library, [&](const std::string& name, const NameSite& site) {
        // Only the exact name or names under "NAME." match. For target PUMP1, "PUMP1.Lvl" matches
        // but "PUMP10.Lvl" does not.
        if (site.kind != SiteKind::Entry || (name != target.name && !startsWith(name, prefix))) return;
        // An entry written by any other place is defined there, so it keeps its name.
        if (site.access == Access::Write && !(site.place.area == own && site.place.object == target.name)) others.insert(name);
        named.push_back(name);
    });
    // A speech report of the same name makes these suffixed names itself, so they stay with the
    // report.
    if (contains(headerNames(project.speechReports), target.name))
        for (const char* suffix : SpeechSuffixes) others.insert(target.name + suffix);
    // Example: renaming PUMP1 to PUMP2 maps "PUMP1.Lvl" to "PUMP2" + ".Lvl".
    for (const std::string& name : named)
        if (!others.count(name)) renamer.addEntry(name, newName + name.substr(target.name.size()));
}

// The same-name case never reaches here, because planRename refuses it first. A clash with any
// other instance or BASIC module is refused.
std::string moduleNameError(const Project& project, const std::string& name) {
    if (name.empty()) return "You must enter module name before saving.";
    if (name.size() > MaxNameLength) return "Module name exceeds 40 characters.";
    if (containsChar(name, '.')) return "Module name cannot contain period character";
    for (const Jobrecord& instance : project.instances())
        if (instance.name == name) return "Module name already in use";
    for (const std::string& line : project.basicModules)
        if (basicModuleName(line) == name) return "Module name already in use";
    return {};
}

std::string objectNameError(const std::string& name, const std::vector<std::string>& taken, const char* what, std::size_t longest,
                            const char* unnamed) {
    // Any name shorter than two characters, the empty one included, gets the caller's "must name"
    // message.
    if (name.size() < 2) return unnamed;
    if (name.size() > longest)
        return std::string("A ") + what + " name cannot be longer than " + std::to_string(longest) + " characters.";
    if (contains(taken, name)) return std::string("There is already a ") + what + " named " + name + ".";
    return {};
}

std::string basicVariableError(const std::string& oldName, const std::string& name, const std::vector<std::string>& source,
                               const std::string& fileName) {
    // The checks run in order: first character, allowed characters, BASIC type, keyword, kind,
    // then clashes in the source.
    if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z') || name[0] == '_'))
        return "A BASIC variable name begins with a letter or \"_\".";
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '%' || c == '!' || c == '$'))
            return std::string("A BASIC variable name cannot contain \"") + c + "\".";
    if (basicTypeOfName(upper(name)) == BasicInvalid) return "Error in variable name..." + name;
    if (findBasicToken(upper(name)) != 0) return name + " is a BASIC keyword.";
    // The kind must match so that bindings of the variable keep their type. Renaming FLOW to RATE%
    // is refused, since f is not i.
    if (basicKindLetter(name) != basicKindLetter(oldName))
        return name + " is not the same kind of variable as " + oldName + " (the \"%\", \"!\" and \"$\" in a name decide it).";
    const std::vector<std::string> names = sourceNameFields(source);
    // The clash test ignores case, and a change of case alone ("flow" to "FLOW") is allowed.
    if (upper(name) != upper(oldName) && contains(names, upper(name))) return name + " is already a name in " + fileName + ".";
    return {};
}

}  // namespace

std::string targetText(const RenameTarget& target) {
    switch (target.kind) {
    case SiteKind::Instance: return "module " + target.name;
    case SiteKind::BasicModule: return "BASIC module " + target.name;
    case SiteKind::Display: return "display " + target.name;
    case SiteKind::Table: return "table " + target.name;
    case SiteKind::Speech: return "speech report " + target.name;
    case SiteKind::Entry: return "variable " + target.name + " of " + target.sourceFile;
    }
    // Reached only for a kind value outside the listed cases.
    return target.name;
}

// The folder list is captured by value, so the locator stays usable after the call. The project's
// own folder is searched before the BASIC directory.
SourceLocator sourcesBeside(const std::string& projectPath, const std::string& basicDirectory) {
    std::vector<std::string> folders {directoryOf(projectPath)};
    if (!basicDirectory.empty()) folders.push_back(basicDirectory);
    return [folders](const std::string& fileName) {
        // An empty file name finds nothing, and neither does a name present in no folder. Both
        // give an empty path, which planRename refuses.
        if (fileName.empty()) return std::string {};
        for (const std::string& folder : folders) {
            const std::string path = pathIn(folder, fileName);
            if (fileExists(path)) return path;
        }
        return std::string {};
    };
}

// Planned site changes come first, then source lines. Those lines are printed counted from 1,
// although changedLines counts from 0.
std::vector<std::string> RenamePlan::lines() const {
    std::vector<std::string> out;
    for (const PlannedChange& change : changes)
        out.push_back(placeText(change.site.place) + " (" + change.site.role + "): " + change.before + " -> " + change.after);
    for (const SourceChange& source : sources)
        for (const std::size_t line : source.changedLines)
            out.push_back(source.fileName + " line " + std::to_string(line + 1) + ": " + source.after[line]);
    return out;
}

// One name may give several targets, for example an instance and a display both called Main. The
// caller chooses among them.
std::vector<RenameTarget> renameTargetsOf(const Project& project, const std::string& name) {
    std::vector<RenameTarget> targets;
    for (const Jobrecord& instance : project.instances())
        if (instance.name == name) targets.push_back({SiteKind::Instance, name, {}});
    for (const std::string& line : project.basicModules)
        if (basicModuleName(line) == name) targets.push_back({SiteKind::BasicModule, name, {}});
    if (contains(headerNames(project.displays), name)) targets.push_back({SiteKind::Display, name, {}});
    if (contains(tableNamesOf(project.tables), name)) targets.push_back({SiteKind::Table, name, {}});
    if (contains(headerNames(project.speechReports), name)) targets.push_back({SiteKind::Speech, name, {}});
    // "MODULE.VARIABLE": an output of a BASIC module is a variable of its source.
    const std::size_t period = name.find('.');
    // "MOD.FLOW(4)" is matched only when a non-'I' parameter of a BASIC module named MOD has
    // exactly that value. The target is then FLOW in that module's source file.
    if (period != std::string::npos) {
        const std::string module = name.substr(0, period);
        for (const std::string& line : project.basicModules) {
            const BasicModuleLine parsed = parseBasicModuleLine(line);
            if (parsed.name != module) continue;
            for (const BasicParameter& parameter : parsed.parameters)
                if (!parameter.empty() && parameter.kind != 'I' && parameter.value == name)
                    targets.push_back({SiteKind::Entry, std::string(variableBase(name.substr(period + 1))), parsed.fileName});
        }
    }
    // The same source behind two modules is one variable.
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    // std::unique removes only consecutive equal targets. The matching Entry targets are pushed
    // one after another by the loop above.
    return targets;
}

RenamePlan planRename(const Project& project, const ModuleLibrary& library, const RenameTarget& target, const std::string& newName,
                      const SourceLocator& sources) {
    RenamePlan plan;
    plan.target = target;
    plan.newName = newName;
    // Returns a copy of the plan carrying only the reason. Nothing has been collected at any point
    // it is called.
    const auto refuse = [&](std::string why) {
        plan.error = std::move(why);
        return plan;
    };
    // Refused before any other check, so the clash checks below never see the target's own name as
    // taken.
    if (newName == target.name) return refuse("The new name is the same as the old one.");
    if (containsChar(newName, '|') || (!newName.empty() && newName.front() == '~'))
        return refuse("A name cannot contain \"|\" or begin with \"~\".");

    Renamer renamer(target, newName);
    switch (target.kind) {
    case SiteKind::Instance:
    case SiteKind::BasicModule:
        if (std::string why = moduleNameError(project, newName); !why.empty()) return refuse(why);
        addModuleEntries(project, library, target, newName, renamer);
        break;
    // Displays and tables add no entry mappings. Only their object-name sites change, through
    // Renamer::map.
    case SiteKind::Display:
        if (std::string why = objectNameError(newName, headerNames(project.displays), "display", MaxDisplayNameLength,
                                              "You must name the display before saving");
            !why.empty())
            return refuse(why);
        break;
    case SiteKind::Table:
        if (std::string why = objectNameError(newName, tableNamesOf(project.tables), "table", MaxTableNameLength,
                                              "You must name the table before saving");
            !why.empty())
            return refuse(why);
        break;
    case SiteKind::Speech:
        if (std::string why = objectNameError(newName, headerNames(project.speechReports), "speech report", MaxSpeechNameLength,
                                              "You must name the report before saving");
            !why.empty())
            return refuse(why);
        // For example, report ALM to ALM2 maps "ALM.HavAlrm" to "ALM2.HavAlrm".
        for (const char* suffix : SpeechSuffixes) renamer.addEntry(target.name + suffix, newName + suffix);
        break;
    case SiteKind::Entry: {
        // Without a locator the path is empty, and the rename is refused as an unreadable source.
        const std::string path = sources ? sources(target.sourceFile) : std::string {};
        SourceChange source {target.sourceFile, path, {}, {}, {}};
        std::string readError;
        if (path.empty() || !readTextLines(path, source.before, readError)) return refuse("Cannot find BASIC file" + target.sourceFile);
        const std::vector<SourceName> found = findSourceNames(source.before, target.name);
        if (found.empty()) return refuse(target.sourceFile + " has no variable " + target.name + ".");
        if (std::string why = basicVariableError(target.name, newName, source.before, target.sourceFile); !why.empty())
            return refuse(why);
        source.after = renameSourceName(source.before, target.name, newName);
        // A line that comes up again right after itself in found is listed only once.
        for (const SourceName& name : found)
            if (source.changedLines.empty() || source.changedLines.back() != name.line) source.changedLines.push_back(name.line);
        plan.sources.push_back(std::move(source));
        // Each module built from this source has its bindings of the variable renamed. With prefix
        // "MOD." and value "MOD.FLOW(4)", the base FLOW matches without regard to case and the
        // result is "MOD.RATE(4)".
        for (const std::string& line : project.basicModules) {
            const BasicModuleLine module = parseBasicModuleLine(line);
            if (module.fileName != target.sourceFile) continue;
            const std::string prefix = module.name + ".";
            for (const BasicParameter& parameter : module.parameters) {
                if (parameter.empty() || parameter.kind == 'I' || !startsWith(parameter.value, prefix)) continue;
                const std::string variable = parameter.value.substr(prefix.size());
                const std::string_view base = variableBase(variable);
                if (upper(base) == upper(target.name))
                    renamer.addEntry(parameter.value, prefix + newName + variable.substr(base.size()));
            }
        }
        break;
    }
    }

    // The database names the rename makes must fit a binding and be free.
    const NameIndex defined = definedNames(project, library);
    for (const auto& [before, after] : renamer.entries()) {
        // Every entry the rename produces must fit a binding, checked against MaxBindingLength.
        if (after.size() > MaxBindingLength)
            return refuse(after + " would be longer than " + std::to_string(MaxBindingLength) + " characters.");
        const std::vector<NameDefinition>* owners = defined.find(after);
        // A name already defined is still allowed when it is itself being renamed away, since it
        // is a key of the mapping. The message names only the first owner and leaves out the place
        // for project-wide names.
        if (owners && !renamer.entries().count(after))
            return refuse(after + " is already defined" +
                          (owners->front().place.area == CheckArea::Project ? std::string(".") : " by " + placeText(owners->front().place) + "."));
    }

    // Changes are recorded in project order, covering entry sites and the target's own object-name
    // sites.
    forEachNameSite(project, library, [&](const std::string& name, const NameSite& site) {
        if (const std::optional<std::string> after = renamer.map(name, site)) plan.changes.push_back({site, name, *after});
    });
    return plan;
}

bool applyRename(Project& project, const ModuleLibrary& library, const RenamePlan& plan, std::string& error) {
    if (!plan.ok()) {
        error = plan.error;
        return false;
    }
    // Sources are written before the project, so a failed write leaves the project untouched.
    // Errors while putting back earlier files are ignored, and the first error is the one kept.
    for (std::size_t i = 0; i < plan.sources.size(); ++i) {
        const SourceChange& source = plan.sources[i];
        if (writeLinesAtomic(source.path, source.after, error)) continue;
        // All sources or none: put back the ones already written.
        for (std::size_t k = 0; k < i; ++k) {
            std::string ignored;
            writeLinesAtomic(plan.sources[k].path, plan.sources[k].before, ignored);
        }
        return false;
    }
    // The mapping is rebuilt from the plan's recorded Entry changes rather than planned again.
    // Object-name sites follow the plan's target and new name.
    Renamer renamer(plan.target, plan.newName);
    for (const PlannedChange& change : plan.changes)
        if (change.site.kind == SiteKind::Entry) renamer.addEntry(change.before, change.after);
    editNameSites(project, library, [&](std::string& name, const NameSite& site) {
        if (const std::optional<std::string> after = renamer.map(name, site)) name = *after;
    });
    // A plan with nothing to change leaves the project unmarked.
    if (!plan.changes.empty() || !plan.sources.empty()) project.markChanged();
    return true;
}

}  // namespace z7
