// Names read and defined nowhere, names defined twice, coils with two writers, and variables that
// nothing reads.
#include "app/Text.h"
#include "check/CheckRules.h"
#include "ladder/LadderCell.h"

#include <algorithm>
#include <tuple>

namespace z7 {

namespace {

// The hash map of definitions has no order; findings over it are sorted by place.
void sortByPlace(std::vector<std::pair<std::string, const std::vector<NameDefinition>*>>& names) {
    // Orders names by the place of their last definition: area, object, row and column, with the
    // name itself breaking ties. Two runs over the same index therefore report in the same order.
    // Each vector must be non-empty, because back() is read.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        const CheckPlace& p = a.second->back().place;
        const CheckPlace& q = b.second->back().place;
        return std::tie(p.area, p.object, p.row, p.column, a.first) < std::tie(q.area, q.object, q.row, q.column, b.first);
    });
}

// The filter sees the whole index as well as the name, because readNowhere needs its use counts.
// The result holds pointers to the index's definition vectors, not copies of them.
std::vector<std::pair<std::string, const std::vector<NameDefinition>*>> namesWhere(
    const NameIndex& names, bool (*keep)(const NameIndex&, const std::string&, const std::vector<NameDefinition>&)) {
    std::vector<std::pair<std::string, const std::vector<NameDefinition>*>> kept;
    for (const auto& [name, definitions] : names.definitions())
        if (keep(names, name, definitions)) kept.emplace_back(name, &definitions);
    sortByPlace(kept);
    return kept;
}

// Shared tail of the undefined-name messages. It carries no quote, so callers close the quoted
// name themselves.
const char* const DefinedNowhere = "which nothing in the project defines";

// Entries run from 1 to inputsAndConstants, capped at MaxEntries. Only entries with direction 'I'
// are checked here. Constants ('C') holding an unknown name are reported by types.value instead.
void checkInstanceNames(const CheckInput& in, const Jobrecord& instance, FindingSink& sink) {
    const Modul& definition = in.library.definition(instance.definitionNumber);
    const int inputs = std::min(definition.inputsAndConstants(), MaxEntries);
    for (int e = 1; e <= inputs; ++e) {
        const ModuleEntry& entry = definition.entry(e);
        const std::string& value = instance.binding(e);
        const char letter = entry.databaseLetter();
        // Empty bindings, numeric text and entries with database letter 'S' are never looked up as
        // names.
        if (value.empty() || isNumberText(value) || letter == 'S' || entry.direction() != 'I') continue;
        const std::string head = instance.name + ": input " + entryLabel(definition, e);
        const CheckPlace place {CheckArea::Module, instance.name, e, 0};
        // An entry grouped 'M' names a module rather than a variable, so it is checked against the
        // module targets and not against the definitions.
        if (entry.grouping() == 'M') {
            if (!in.names.isModuleTarget(value)) sink.add(place, head + " points at \"" + value + "\", which is no module of the project");
        } else if (!in.names.isDefined(value)) {
            sink.add(place, head + " reads \"" + value + "\", " + DefinedNowhere);
        }
    }
}

// Covers three places: ladder contacts in the columns before the coil column, the ON and OFF
// delays of rungs that end in a coil, and the inputs of BASIC module lines.
void checkLadderAndBasicNames(const CheckInput& in, FindingSink& sink) {
    const Project& project = in.project;
    const auto undefined = [&](const std::string& text) { return !text.empty() && !isNumberText(text) && !in.names.isDefined(text); };
    // A negative grid row count gives zero rungs. A count above MaxLadderRows is capped, so r
    // always indexes inside ladderRows.
    const int rows = std::clamp(project.ladderGridRows, 0, MaxLadderRows);
    for (int r = 0; r < rows; ++r) {
        const LadderRung& rung = project.ladderRows[static_cast<std::size_t>(r)];
        const std::string head = "ladder rung " + std::to_string(r + 1);
        for (int c = 0; c < LadderCoilColumn; ++c) {
            const int kind = rung.kinds[static_cast<std::size_t>(c)];
            const std::string& text = rung.texts[static_cast<std::size_t>(c)];
            if ((kind == CellOpen || kind == CellClosed) && undefined(text))
                sink.add({CheckArea::Ladder, {}, r + 1, c + 1},
                         head + ", cell " + std::to_string(c + 1) + ": contact \"" + text + "\" reads a name " + DefinedNowhere);
        }
        // The delays are only read when the coil column holds a coil. A numeric delay passes,
        // because undefined rejects number text.
        if (rung.kinds[LadderCoilColumn] != CellCoil) continue;
        for (const auto& [delay, role] : {std::pair {&rung.onDelay, "ON delay"}, std::pair {&rung.offDelay, "OFF delay"}})
            if (undefined(*delay))
                sink.add({CheckArea::Ladder, {}, r + 1, LadderCoilColumn + 1},
                         head + ": " + role + " \"" + *delay + "\" is neither a number nor a name the project defines");
    }
    // Fields from index 2 up to the first one starting with "$" are scanned. Fields starting with
    // "I" are inputs, and the name follows the letter. For example, "Iflow" checks "flow", while
    // an "Iy" after a "$" field is never read. fieldAt(line, 1) gives the module name used in the
    // message.
    for (const std::string& line : project.basicModules) {
        const std::vector<std::string> fields = splitFields(line);
        const std::string module = fieldAt(line, 1);
        for (std::size_t f = 2; f < fields.size() && !startsWith(fields[f], "$"); ++f)
            if (startsWith(fields[f], "I") && undefined(fields[f].substr(1)))
                sink.add({CheckArea::Basic, module, 0, 0},
                         "BASIC module " + module + ": input \"" + fields[f].substr(1) + "\" is a name " + DefinedNowhere);
    }
}

// A name with any coil definition goes to names.coil instead. Since doubleCoil needs a coil and
// this needs none, no name is reported by both rules.
bool definedTwice(const NameIndex&, const std::string&, const std::vector<NameDefinition>& definitions) {
    // The timers of a double coil are the coil's own business.
    return definitions.size() > 1 &&
           std::none_of(definitions.begin(), definitions.end(), [](const NameDefinition& d) { return d.coil || d.implicit; });
}

// Needs at least two definitions, one of them a coil. An example is a rung's coil and a module
// output both defining the same name.
bool doubleCoil(const NameIndex&, const std::string&, const std::vector<NameDefinition>& definitions) {
    return definitions.size() > 1 && std::any_of(definitions.begin(), definitions.end(), [](const NameDefinition& d) { return d.coil; });
}

// Judged on the first definition only: implicit definitions and timers are never reported. The
// vector must be non-empty, because front() is read.
bool readNowhere(const NameIndex& names, const std::string& name, const std::vector<NameDefinition>& definitions) {
    const NameDefinition& first = definitions.front();
    return !first.implicit && first.kind != NameKind::Timer && names.useCount(name) == 0;
}

// Joins the definers so that callers can prefix "by ". One definer gives "A", two give "A and by
// B", and three give "A, by B and by C".
std::string writers(const std::vector<NameDefinition>& definitions) {
    std::string text;
    for (std::size_t d = 0; d < definitions.size(); ++d)
        text += (d == 0 ? "" : d + 1 == definitions.size() ? " and by " : ", by ") + definerText(definitions[d]);
    return text;
}

// Reported at the last definition, the same place the sort keys on.
void checkDefinedTwice(const CheckInput& in, FindingSink& sink) {
    for (const auto& [name, definitions] : namesWhere(in.names, definedTwice))
        sink.add(definitions->back().place, "\"" + name + "\" is defined " + std::to_string(definitions->size()) + " times: by " + writers(*definitions));
}

void checkDoubleCoils(const CheckInput& in, FindingSink& sink) {
    for (const auto& [name, definitions] : namesWhere(in.names, doubleCoil)) {
        // find_if always finds a coil here, because doubleCoil only kept names with one. The
        // finding is placed at the first coil.
        const auto coil = std::find_if(definitions->begin(), definitions->end(), [](const NameDefinition& d) { return d.coil; });
        sink.add(coil->place, "coil \"" + name + "\" is written by " + writers(*definitions));
    }
}

// Placed at the first definition, the one readNowhere judged.
void checkUnread(const CheckInput& in, FindingSink& sink) {
    for (const auto& [name, definitions] : namesWhere(in.names, readNowhere))
        sink.add(definitions->front().place, "\"" + name + "\" is defined by " + definerText(definitions->front()) + " and read nowhere");
}

}  // namespace

// Built once on the first call. Each rule lists the parts it reads, which ProjectCheck uses to
// decide re-runs, then a project-wide function and a per-instance function, either of which may be
// null.
const std::vector<CheckRule>& nameRules() {
    static const std::vector<CheckRule> rules {
        {"names.undefined", Severity::Error, "A name is read that nothing in the project defines.",
         ReadsModules | ReadsLadder | ReadsBasicModules | ReadsDefinitions, checkLadderAndBasicNames, checkInstanceNames},
        {"names.twice", Severity::Error, "A name is defined more than once.", ReadsDefinitions, checkDefinedTwice, nullptr},
        {"names.coil", Severity::Warning, "A coil is written by two rungs, or by a rung and a module.", ReadsDefinitions,
         checkDoubleCoils, nullptr},
        {"names.unread", Severity::Note, "A variable is defined and read nowhere.", ReadsDefinitions | ReadsUses, checkUnread, nullptr},
    };
    return rules;
}

}  // namespace z7
