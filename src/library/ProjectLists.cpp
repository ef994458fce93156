/*
 * Builds the derived project lists from a Project and a ModuleLibrary. rebuildProjectLists walks
 * module instances, telemetry rows, ladder coils, tables, speech reports and BASIC modules in that
 * order. It appends each name to the list of its database kind through addName, so names stay in
 * source order and duplicates are kept. sortedNames and sortedModules hand out sorted copies for
 * display. The remaining helpers build and parse module list lines, estimate block sizes and
 * extract table and speech names for other editors.
 */
#include "library/ProjectLists.h"

#include "app/BasicModuleLine.h"
#include "app/SpeechLines.h"
#include "app/TableLines.h"
#include "app/Text.h"

#include <algorithm>

namespace z7 {

// Every append in this file goes through here, so counts[kind] stays equal to names[kind].size();
// the TX and RX resets in rebuildProjectLists clear both together to keep that.
static void addName(ProjectLists& lists, DatabaseKind kind, std::string name) {
    lists.names[static_cast<std::size_t>(kind)].push_back(std::move(name));
    ++lists.counts[static_cast<std::size_t>(kind)];
}

// Sorts a copy, so the stored list keeps the order in which the sources added the names.
std::vector<std::string> ProjectLists::sortedNames(DatabaseKind kind) const {
    std::vector<std::string> sorted = namesOf(kind);
    sortNoCase(sorted);
    return sorted;
}

std::vector<std::string> ProjectLists::sortedModules(int category) const {
    // at() throws std::out_of_range for a category outside 0..CategoryCount instead of reading
    // past the array.
    std::vector<std::string> sorted = modules.at(static_cast<std::size_t>(category));
    sortNoCase(sorted);
    return sorted;
}

std::string instanceListLine(const Jobrecord& instance, const ModuleLibrary& library) {
    // The name with its "..." is cut at 43 first and the whole line at 83, so a long instance name
    // loses its dots before the definition name is appended.
    const std::string head = cut(instance.name + "...", 43);
    return cut(head + library.definition(instance.definitionNumber).name, 83);
}

int findInstanceByListLine(const Project& project, const std::string& line) {
    // Takes the text before the first period, so "Pump1...PID" gives "Pump1"; with no period, find
    // returns npos and the whole line is compared.
    const std::string name = line.substr(0, line.find('.'));
    // Instances are numbered from 1, so 0 can mean no match; the first instance with that name
    // wins.
    for (int n = 1; n <= project.instanceCount(); ++n)
        if (project.instance(n).name == name) return n;
    return 0;
}

bool estimateBlockSize(const Modul& definition, const Jobrecord& instance, int& bytes, std::string& badInput) {
    // Sizes are kept within the controller's RAM, so that no sum can overflow.
    constexpr int MaxCount = static_cast<int>(RamSize / 4);
    // On a false return, bytes holds only the sum of the outputs before the bad one.
    bytes = 0;
    const int first = definition.inputsAndConstants() + 1;
    // Outputs are the entries right after the inputs and constants, capped at MaxEntries.
    for (int e = first; e < first + definition.outputCount && e <= MaxEntries; ++e) {
        const ModuleEntry& entry = definition.entry(e);
        if (entry.isArray()) {
            int count;
            // Every array output takes its size from binding 1 and every string output its length
            // from binding 2, as the panel legend states.
            if (!parseInt(instance.bindings[1], count) || count < 0 || count > MaxCount) {
                badInput = definition.entries[1].prompt;
                return false;
            }
            bytes += 4 * count;
        } else if (entry.databaseLetter() == 'S') {
            int length;
            if (!parseInt(instance.bindings[2], length) || length < 0 || length >= static_cast<int>(RamSize)) {
                badInput = definition.entries[2].prompt;
                return false;
            }
            // Rounds up to whole 4-byte words with one word to spare when exact: length 10 gives
            // (2+1)*4 = 12, length 8 also gives 12.
            bytes += (length / 4 + 1) * 4;
        } else {
            bytes += 4;
        }
    }
    return true;
}

std::vector<std::string> tableNamesOf(const std::vector<std::string>& tableLines) {
    std::vector<std::string> names;
    for (const std::string& line : tableLines)
        if (startsWith(line, "~")) names.push_back(parseTableHeader(line).name);
    return names;
}

void addTableNames(const std::vector<std::string>& tableLines, ProjectLists& lists) {
    // A table list of fewer than three lines yields no output names.
    if (tableLines.size() < 3) return;
    int columns = 0;
    for (const std::string& line : tableLines) {
        if (startsWith(line, "~")) {
            // The header's column count applies to the rows after it; rows before any header are
            // skipped because columns is still 0.
            columns = parseTableHeader(line).columns;
            continue;
        }
        // A damaged count beyond what a table can hold names no output.
        if (line.size() < 2 || columns <= 0 || columns > MaxTableColumns) continue;
        const TableRow row = parseTableRow(line, columns);
        // Outputs of four characters or fewer are not taken as names.
        if (row.output.size() <= 4) continue;
        // A row type other than these four adds nothing.
        if (row.type == "Integer") addName(lists, DatabaseKind::Integer, row.output);
        else if (row.type == "Float") addName(lists, DatabaseKind::Float, row.output);
        else if (row.type == "String") addName(lists, DatabaseKind::String, row.output);
        else if (row.type == "Status") addName(lists, DatabaseKind::Status, row.output);
    }
}

std::vector<std::string> speechReportNamesOf(const std::vector<std::string>& reportLines) {
    std::vector<std::string> names;
    for (const std::string& line : reportLines)
        if (isSpeechHeader(line)) names.push_back(parseSpeechHeader(line).name);
    return names;
}

static std::string telemetryName(const TelemetryRow& row) {
    // For port 1, destination 3, word 2, bit 0 and name Pump this gives "P1D3W2B0.Pump"; RX rows
    // use the bare name instead.
    return "P" + row[TlmPort] + "D" + row[TlmDest] + "W" + row[TlmWord] + "B" + row[TlmBit] + "." + row[TlmName];
}

ProjectLists rebuildProjectLists(const Project& project, const ModuleLibrary& library) {
    ProjectLists lists;
    // Module instances and their outputs.
    for (const Jobrecord& instance : project.instances()) {
        // An instance whose category is outside 1..CategoryCount is left out of the module lists,
        // but its outputs are still collected below.
        if (instance.category >= 1 && instance.category <= CategoryCount)
            lists.modules[static_cast<std::size_t>(instance.category)].push_back(instanceListLine(instance, library));
        const Modul& definition = library.definition(instance.definitionNumber);
        const int first = definition.inputsAndConstants() + 1;
        for (int e = first; e < first + definition.outputCount && e <= MaxEntries; ++e) {
            DatabaseKind kind;
            // An output whose letter maps to no DatabaseKind adds no name.
            if (databaseKindOfLetter(definition.entry(e).databaseLetter(), kind))
                addName(lists, kind, instance.binding(e));
        }
    }
    // The TX and RX views list the telemetry rows only, never module outputs.
    lists.names[static_cast<std::size_t>(DatabaseKind::Tx)].clear();
    // Any TX or RX names added by module outputs above are dropped here, before the telemetry rows
    // are added.
    lists.counts[static_cast<std::size_t>(DatabaseKind::Tx)] = 0;
    for (const TelemetryRow& row : project.txRows)
        if (!row[TlmType].empty() && !row[TlmName].empty()) addName(lists, DatabaseKind::Tx, telemetryName(row));
    lists.names[static_cast<std::size_t>(DatabaseKind::Rx)].clear();
    lists.counts[static_cast<std::size_t>(DatabaseKind::Rx)] = 0;
    for (const TelemetryRow& row : project.rxRows)
        if (!row[TlmType].empty() && !row[TlmName].empty()) addName(lists, DatabaseKind::Rx, row[TlmName]);
    // Ladder coils.
    for (const LadderRung& rung : project.ladderRows)
        if (!rung.texts[7].empty()) addName(lists, DatabaseKind::Status, rung.texts[7]);
    // Tables.
    addTableNames(project.tables, lists);
    lists.tableNames = tableNamesOf(project.tables);
    // Speech reports.
    lists.speechReportNames = speechReportNamesOf(project.speechReports);
    // Trigger and sequence names are added only when the report text has at least two lines; each
    // report then gives three Status names and one Integer.
    if (project.speechReports.size() >= 2) {
        for (const std::string& name : lists.speechReportNames) {
            addName(lists, DatabaseKind::Status, name + ".DunTrg");
            addName(lists, DatabaseKind::Status, name + ".ChgTrg");
            addName(lists, DatabaseKind::Status, name + ".HavAlrm");
            addName(lists, DatabaseKind::Integer, name + ".Seq");
        }
    }
    // BASIC module instances.
    for (const std::string& line : project.basicModules) {
        const BasicModuleLine module = parseBasicModuleLine(line);
        lists.basicModuleLines.push_back(module.name + "..." + module.fileName);
        for (const BasicParameter& parameter : module.parameters) {
            // The parameter kind letter picks the database; f is Float, i and m Integer, n and t
            // Status, s String, and any other letter adds nothing.
            switch (parameter.kind) {
            case 'f': addName(lists, DatabaseKind::Float, parameter.value); break;
            case 'i': case 'm': addName(lists, DatabaseKind::Integer, parameter.value); break;
            case 'n': case 't': addName(lists, DatabaseKind::Status, parameter.value); break;
            case 's': addName(lists, DatabaseKind::String, parameter.value); break;
            default: break;
            }
        }
    }
    return lists;
}

}  // namespace z7
