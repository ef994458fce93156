// What each part of the project defines and reads, by the same rules the compiler resolves names
// with; places are counted from 1 as the editors show them.
#include "app/Text.h"
#include "check/NameIndex.h"
#include "doc/ProjectLines.h"
#include "editors/TelemetryArrays.h"
#include "ladder/LadderCell.h"

#include <algorithm>

namespace z7 {

namespace {

// The module numbers whose records displays and module pointers may name.
bool isModuleTargetNumber(int number) { return number == 18 || number == 20 || number == 65 || number == 168; }

// Empty names are dropped, while duplicates are kept, so two writers of one name both reach the
// index.
void define(PartNames& part, const std::string& name, NameKind kind, CheckPlace place, bool implicit = false) {
    if (name.empty()) return;
    NameDefinition definition;
    definition.kind = kind;
    definition.place = std::move(place);
    definition.implicit = implicit;
    part.defined.emplace_back(name, std::move(definition));
}

// Constants such as "12.5" or "-3" are not reads and are never counted, and neither is an empty
// text.
void use(PartNames& part, const std::string& name) {
    if (!name.empty() && !isNumberText(name)) part.used.push_back(name);
}

// Letters other than these define nothing, and their entries are skipped; T gives a TX entry and A
// an RX entry.
bool kindOfLetter(char letter, NameKind& kind) {
    switch (letter) {
    case 'F': kind = NameKind::Float; return true;
    case 'I': kind = NameKind::Integer; return true;
    case 'D': kind = NameKind::Status; return true;
    case 'S': kind = NameKind::String; return true;
    case 'T': kind = NameKind::Tx; return true;
    case 'A': kind = NameKind::Rx; return true;
    default: return false;
    }
}

// "Long Int" counts as Integer; any type not listed defines nothing.
bool kindOfRowType(const std::string& type, NameKind& kind) {
    if (type == "Integer" || type == "Long Int") kind = NameKind::Integer;
    else if (type == "Float") kind = NameKind::Float;
    else if (type == "Status") kind = NameKind::Status;
    else if (type == "String") kind = NameKind::String;
    else return false;
    return true;
}

}  // namespace

// Entries 1 to inputsAndConstants are reads, and the entries after them, up to entryTotal, are
// outputs defined under the instance name and entry number. Both bounds are capped at MaxEntries.
PartNames instanceNames(const Jobrecord& instance, const ModuleLibrary& library) {
    PartNames part;
    const Modul& definition = library.definition(instance.definitionNumber);
    const int inputs = std::min(definition.inputsAndConstants(), MaxEntries);
    for (int e = 1; e <= inputs; ++e) {
        const ModuleEntry& entry = definition.entry(e);
        // Texts of String entries are their own constants, not names.
        if (entry.databaseLetter() != 'S') use(part, instance.binding(e));
    }
    const int last = std::min(definition.entryTotal(), MaxEntries);
    for (int e = inputs + 1; e <= last; ++e) {
        const ModuleEntry& entry = definition.entry(e);
        NameKind kind;
        if (!kindOfLetter(entry.databaseLetter(), kind)) continue;
        // The grouping overrides the letter: 'T' makes a timer and 'G' a trigger, whatever the
        // database letter says.
        if (entry.grouping() == 'T') kind = NameKind::Timer;
        else if (entry.grouping() == 'G') kind = NameKind::Trigger;
        define(part, instance.binding(e), kind, {CheckArea::Module, instance.name, e, 0});
    }
    // An instance of one of the listed definition numbers becomes a name that displays and module
    // pointers may point at.
    if (isModuleTargetNumber(instance.definitionNumber)) part.moduleTargets.push_back(instance.name);
    return part;
}

PartNames ladderNames(const Project& project) {
    PartNames part;
    // The row count is clamped to 0 to MaxLadderRows before the rung array is indexed.
    const int rows = std::clamp(project.ladderGridRows, 0, MaxLadderRows);
    for (int r = 0; r < rows; ++r) {
        const LadderRung& rung = project.ladderRows[static_cast<std::size_t>(r)];
        for (int c = 0; c < LadderCoilColumn; ++c) {
            const int kind = rung.kinds[static_cast<std::size_t>(c)];
            if (kind == CellOpen || kind == CellClosed) use(part, rung.texts[static_cast<std::size_t>(c)]);
            if (kind == CellAngle)
                define(part, "Ladr." + std::to_string(r) + std::to_string(c), NameKind::Status, {CheckArea::Ladder, {}, r + 1, c + 1}, true);
        }
        const std::string& coil = rung.texts[LadderCoilColumn];
        if (rung.kinds[LadderCoilColumn] == CellCoil && !coil.empty()) {
            define(part, coil, NameKind::Status, {CheckArea::Ladder, {}, r + 1, LadderCoilColumn + 1});
            // Only the coil's own definition, the one just added, is marked, so a second coil
            // writer reads as a double coil; the timers after it stay unmarked.
            part.defined.back().second.coil = true;
            // Each named coil also defines two implicit timers on the coil cell; coil PUMP gives
            // PUMPONdly and PUMPOFFdly.
            define(part, coil + "ONdly", NameKind::Timer, {CheckArea::Ladder, {}, r + 1, LadderCoilColumn + 1}, true);
            define(part, coil + "OFFdly", NameKind::Timer, {CheckArea::Ladder, {}, r + 1, LadderCoilColumn + 1}, true);
            // The delay names are read only on a rung whose coil has a name.
            use(part, rung.onDelay);
            use(part, rung.offDelay);
        }
    }
    return part;
}

PartNames displayNames(const Project& project) {
    PartNames part;
    for (const DisplayPage& page : indexedDisplays(project.displays)) {
        use(part, page.header.trigger);
        for (const DisplayTextLine& line : page.textLines)
            for (const std::string& slot : displaySlotNames(line)) use(part, slot);
    }
    return part;
}

PartNames telemetryNames(const Project& project) {
    PartNames part;
    for (std::size_t r = 0; r < project.txRows.size(); ++r) {
        const TelemetryRow& row = project.txRows[r];
        // TX rows only read their name, and only when both type and name are filled in.
        if (!row[TlmType].empty() && !row[TlmName].empty()) use(part, row[TlmName]);
    }
    for (std::size_t r = 0; r < project.rxRows.size(); ++r) {
        const TelemetryRow& row = project.rxRows[r];
        // RX rows define their name as Rx, except names that isSpecialTelemetryName picks out; the
        // place uses object "RX" and a row counted from 1.
        if (!row[TlmType].empty() && !row[TlmName].empty() && !isSpecialTelemetryName(row[TlmName]))
            define(part, row[TlmName], NameKind::Rx, {CheckArea::Telemetry, "RX", static_cast<int>(r) + 1, 0});
    }
    return part;
}

PartNames tableNames(const Project& project) {
    PartNames part;
    for (const TableSetup& table : tablesOf(project.tables)) {
        const TableHeader& header = table.header;
        use(part, header.readSelector);
        use(part, header.writeSelector);
        use(part, header.writeTrigger);
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const TableRow& row = table.rows[r];
            if (row.name.empty()) continue;
            // Every named table row becomes a module target, even when its type defines no output.
            part.moduleTargets.push_back(row.name);
            NameKind kind;
            if (kindOfRowType(row.type, kind))
                define(part, row.output, kind, {CheckArea::Table, header.name, static_cast<int>(r) + 1, 0});
            // String rows define their output but read neither the write input nor the cells.
            if (row.type == "String") continue;
            use(part, row.writeInput);
            for (const std::string& cell : row.cells) use(part, cell);
        }
    }
    return part;
}

PartNames speechNames(const Project& project) {
    PartNames part;
    for (const SpeechReportSetup& report : speechReportsOf(project.speechReports)) {
        const std::string& name = report.header.name;
        const CheckPlace place {CheckArea::Speech, name, 0, 0};
        // Each report defines five implicit names from its header name, all placed on the report
        // with row 0; report ALARM gives ALARM.DunTrg through ALARM.Imgend.
        define(part, name + ".DunTrg", NameKind::Trigger, place, true);
        define(part, name + ".ChgTrg", NameKind::Trigger, place, true);
        define(part, name + ".HavAlrm", NameKind::Status, place, true);
        define(part, name + ".Seq", NameKind::Integer, place, true);
        define(part, name + ".Imgend", NameKind::Integer, place, true);
        for (const std::string& variable : report.header.variables) use(part, variable);
        for (const SpeechLine& cells : report.lines)
            for (const std::string& cell : cells)
                if (isSpeechVariableCell(cell)) use(part, speechVariableName(cell));
    }
    return part;
}

PartNames basicNames(const Project& project) {
    PartNames part;
    for (const std::string& line : project.basicModules) {
        const std::vector<std::string> fields = splitFields(line);
        const std::string module = fieldAt(line, 1);
        const CheckPlace place {CheckArea::Basic, module, 0, 0};
        // Fields from index 2 onward list the module's names, and the first field starting with
        // "$" ends the list.
        for (std::size_t f = 2; f < fields.size(); ++f) {
            const std::string& field = fields[f];
            if (startsWith(field, "$")) break;
            if (field.empty()) continue;
            // The first character picks the role and the rest is the name: "fLEVEL" defines Float
            // LEVEL and "ILEVEL" reads LEVEL; other letters are skipped.
            const std::string name = field.substr(1);
            switch (field[0]) {
            case 'I': use(part, name); break;
            case 'f': define(part, name, NameKind::Float, place); break;
            case 'i': define(part, name, NameKind::Integer, place); break;
            case 'n': define(part, name, NameKind::Status, place); break;
            case 's': define(part, name, NameKind::String, place); break;
            case 'm': define(part, name, NameKind::Timer, place); break;
            case 't': define(part, name, NameKind::Trigger, place); break;
            default: break;
            }
        }
    }
    return part;
}

PartNames fixedNames() {
    PartNames part;
    // The fixed names are implicit and placed on the project, so no editor opens for them.
    for (const char* name : {"GlobalSP", "GlobalRTC", "ArchiveData"}) define(part, name, NameKind::Fixed, {}, true);
    return part;
}

}  // namespace z7
