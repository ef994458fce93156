/*
 * Walks every place in a project where a variable name can appear: module instances and their
 * bindings, BASIC module inputs and outputs, ladder contacts, coils and delays, displays,
 * telemetry rows, tables and speech reports. Each name is passed to the visitor with a NameSite
 * that gives its kind, read or write access, and its place (area, object, row, column, role). The
 * same walk runs over a const project to list names and over a mutable one to rename them. When
 * editing, the visitor may change the text, and a "|" line is joined again only if one of its
 * fields changed. run fixes the order in which the areas are visited.
 */
#include "refs/NameSites.h"

#include "app/BlockLines.h"
#include "app/DisplayLines.h"
#include "app/SpeechLines.h"
#include "app/TableLines.h"
#include "app/Text.h"
#include "check/NameIndex.h"
#include "editors/TelemetryArrays.h"
#include "ladder/LadderCell.h"

#include <algorithm>
#include <type_traits>

namespace z7 {

// Only Write gives "write"; every other value gives "read".
const char* accessText(Access access) { return access == Access::Write ? "write" : "read"; }

namespace {

// The place (area, object, row, column) is packed into a CheckPlace, next to the kind, access and
// role.
NameSite site(SiteKind kind, Access access, CheckArea area, std::string object, int row, int column, std::string role) {
    return NameSite {kind, access, CheckPlace {area, std::move(object), row, column}, std::move(role)};
}

NameSite entry(Access access, CheckArea area, std::string object, int row, int column, std::string role) {
    return site(SiteKind::Entry, access, area, std::move(object), row, column, std::move(role));
}

// The one walk, over a project that may be const (the index) or not (a rename). Texts of the
// "|" lines are handed out as their split fields; a line is joined again only when one changed.
template <typename P, typename Visit>
class Walk {
public:
    // Editing follows from whether the project type is const, so a single template serves both the
    // listing and the rename.
    static constexpr bool Editing = !std::is_const_v<P>;

    Walk(P& project, const ModuleLibrary& library, Visit& visit) : project_(project), library_(library), visit_(visit) {}

    void run() {
        instances();
        basicModules();
        ladder();
        displays();
        telemetry();
        tables();
        speech();
    }

private:
    // A constant (a number) or nothing is no name.
    template <typename Text>
    void name(Text& text, const NameSite& s) {
        // Empty and numeric texts are never passed to the visitor, so constants are neither listed
        // nor renamed.
        if (!text.empty() && !isNumberText(text)) visit_(text, s);
    }

    template <typename Lines, typename Fn>
    void eachLine(Lines& lines, Fn&& fn) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<std::string> fields = splitFields(lines[i]);
            // The copy is made only when editing; in the const walk before stays empty and is
            // never compared.
            const std::vector<std::string> before = Editing ? fields : std::vector<std::string> {};
            fn(i, fields);
            if constexpr (Editing) {
                if (fields != before) {
                    std::string joined;
                    // Example: fields {"A", "B"} are joined as "A|B". Lines whose fields did not
                    // change are left exactly as they were.
                    for (std::size_t f = 0; f < fields.size(); ++f) joined += (f ? "|" : "") + fields[f];
                    lines[i] = std::move(joined);
                }
            }
        }
    }

    // Instances are numbered from 1 to instanceCount. Each instance name is a write site, followed
    // by its bindings: entries up to inputsAndConstants are inputs (read), and the later ones up
    // to entryTotal are outputs (write). Both limits are capped at MaxEntries.
    void instances() {
        for (int n = 1; n <= project_.instanceCount(); ++n) {
            auto& instance = project_.instance(n);
            visit_(instance.name, site(SiteKind::Instance, Access::Write, CheckArea::Module, instance.name, 0, 0, "module"));
            const Modul& definition = library_.definition(instance.definitionNumber);
            const int inputs = std::min(definition.inputsAndConstants(), MaxEntries);
            const int last = std::min(definition.entryTotal(), MaxEntries);
            // The place names the instance as it was before a rename of it changed the name.
            const std::string object = instance.name;
            for (int e = 1; e <= last; ++e) {
                const ModuleEntry& item = definition.entry(e);
                if (e <= inputs) {
                    // Texts of String entries are their own constants, not names.
                    if (item.databaseLetter() != 'S')
                        name(instance.binding(e), entry(Access::Read, CheckArea::Module, object, e, 0, "input " + item.prompt));
                } else {
                    name(instance.binding(e), entry(Access::Write, CheckArea::Module, object, e, 0, "output " + item.prompt));
                }
            }
        }
    }

    void basicModules() {
        eachLine(project_.basicModules, [&](std::size_t, std::vector<std::string>& fields) {
            // The module name is copied before the visit, so the place keeps the old name even if
            // the visitor renames fields[0].
            const std::string module = fields[0];
            visit_(fields[0], site(SiteKind::BasicModule, Access::Write, CheckArea::Basic, module, 0, 0, "BASIC module"));
            int input = 0, output = 0;
            // Fields from index 2 up to the first one that starts with "$" are input and output
            // entries; field 1 is not visited. Example: "ISTART", "OSTOP", "ILEVEL" become input
            // 1, output 1 and input 2.
            for (std::size_t f = 2; f < fields.size() && !startsWith(fields[f], "$"); ++f) {
                std::string& field = fields[f];
                if (field.empty()) continue;
                const bool isInput = field[0] == 'I';
                std::string value = field.substr(1);
                const std::string before = value;
                const int number = isInput ? ++input : ++output;
                name(value, entry(isInput ? Access::Read : Access::Write, CheckArea::Basic, module, 0, 0,
                                  (isInput ? "input " : "output ") + std::to_string(number)));
                if (value != before) field = field.substr(0, 1) + value;
            }
        });
    }

    void ladder() {
        // The row count is clamped so that a bad ladderGridRows cannot index past ladderRows.
        const int rows = std::clamp(project_.ladderGridRows, 0, MaxLadderRows);
        for (int r = 0; r < rows; ++r) {
            auto& rung = project_.ladderRows[static_cast<std::size_t>(r)];
            for (int c = 0; c < LadderCoilColumn; ++c) {
                const int kind = rung.kinds[static_cast<std::size_t>(c)];
                // Only open and closed contact cells before the coil column carry names. Rows and
                // columns in the place count from 1.
                if (kind == CellOpen || kind == CellClosed)
                    name(rung.texts[static_cast<std::size_t>(c)], entry(Access::Read, CheckArea::Ladder, {}, r + 1, c + 1, "contact"));
            }
            // The coil and its two delays are visited only for a coil cell that has text.
            if (rung.kinds[LadderCoilColumn] != CellCoil || rung.texts[LadderCoilColumn].empty()) continue;
            name(rung.texts[LadderCoilColumn], entry(Access::Write, CheckArea::Ladder, {}, r + 1, LadderCoilColumn + 1, "coil"));
            name(rung.onDelay, entry(Access::Read, CheckArea::Ladder, {}, r + 1, LadderCoilColumn + 1, "ON delay"));
            name(rung.offDelay, entry(Access::Read, CheckArea::Ladder, {}, r + 1, LadderCoilColumn + 1, "OFF delay"));
        }
    }

    void displays() {
        std::string display;
        int textLine = 0;
        eachLine(project_.displays, [&](std::size_t i, std::vector<std::string>& fields) {
            // A header line starts a new display. Its name is field 0 without the leading "~", and
            // the text line count starts again.
            if (isBlockHeader(project_.displays[i])) {
                // "~name|port|number|font|trigger|"
                display = fields[0].substr(1);
                textLine = 0;
                std::string shown = display;
                visit_(shown, site(SiteKind::Display, Access::Write, CheckArea::Display, display, 0, 0, "display"));
                // A renamed display gets its "~" back in front.
                if (shown != display) fields[0] = "~" + shown;
                if (fields.size() > 4) name(fields[4], entry(Access::Read, CheckArea::Display, display, 0, 0, "display trigger"));
                return;
            }
            // Text lines before the first display header belong to no display and are skipped.
            if (display.empty()) return;
            ++textLine;
            // A free slot holds its own number; the slots end at the first one of fewer than 3 characters.
            for (std::size_t k = 1; k < fields.size() && k <= DisplaySlots; ++k) {
                if (fields[k].size() < 3) break;
                // The column of the place is the field's position k, from 1 to DisplaySlots.
                name(fields[k], entry(Access::Read, CheckArea::Display, display, textLine, static_cast<int>(k), "displayed variable"));
            }
        });
    }

    void telemetry() {
        for (std::size_t r = 0; r < project_.txRows.size(); ++r) {
            auto& row = project_.txRows[r];
            // TX rows with a type are read sites. RX rows with a type are write sites, except
            // those whose name isSpecialTelemetryName accepts.
            if (!row[TlmType].empty())
                name(row[TlmName], entry(Access::Read, CheckArea::Telemetry, "TX", static_cast<int>(r) + 1, 0, "TX row"));
        }
        for (std::size_t r = 0; r < project_.rxRows.size(); ++r) {
            auto& row = project_.rxRows[r];
            if (!row[TlmType].empty() && !isSpecialTelemetryName(row[TlmName]))
                name(row[TlmName], entry(Access::Write, CheckArea::Telemetry, "RX", static_cast<int>(r) + 1, 0, "RX row"));
        }
    }

    void tables() {
        std::string table;
        std::size_t columns = 0;
        int row = 0;
        eachLine(project_.tables, [&](std::size_t i, std::vector<std::string>& fields) {
            const std::string& line = project_.tables[i];
            // Lines of zero or one character are skipped before any header check.
            if (line.size() <= 1) return;
            if (isBlockHeader(line)) {
                // "~name|read|write|trigger|rows|columns|..."
                table = fields[0].substr(1);
                // The column count comes from field 5 and is clamped to the range 0 to
                // MaxTableColumns; a missing or unreadable field gives 0.
                columns = static_cast<std::size_t>(std::clamp(intOr(fields.size() > 5 ? fields[5] : std::string {}, 0), 0, MaxTableColumns));
                row = 0;
                std::string shown = table;
                visit_(shown, site(SiteKind::Table, Access::Write, CheckArea::Table, table, 0, 0, "table"));
                if (shown != table) fields[0] = "~" + shown;
                static const char* const roles[] = {"read column selector", "write column selector", "write column trigger"};
                // Fields 1 to 3 of the header are the read selector, the write selector and the
                // write trigger, as far as the line has them.
                for (std::size_t f = 1; f <= 3 && f < fields.size(); ++f)
                    name(fields[f], entry(Access::Read, CheckArea::Table, table, 0, 0, roles[f - 1]));
                return;
            }
            if (table.empty()) return;
            ++row;
            // "type|name|write input|cell 1|...|cell N|output|"
            if (fields.size() < 2 || fields[1].empty()) return;
            // Example: with 4 columns, field 2 is the write input, fields 3 to 6 are cells and
            // field 7 is the output.
            const std::size_t output = 3 + columns;
            if (output < fields.size())
                name(fields[output], entry(Access::Write, CheckArea::Table, table, row, 0, "table row"));
            // For a String row only the output is visited.
            if (fields[0] == "String") return;
            for (std::size_t f = 2; f < output && f < fields.size(); ++f)
                name(fields[f], entry(Access::Read, CheckArea::Table, table, row, static_cast<int>(f) - 2,
                                      f == 2 ? "write input" : "table cell"));
        });
    }

    void speech() {
        std::string report;
        int line = 0;
        eachLine(project_.speechReports, [&](std::size_t i, std::vector<std::string>& fields) {
            if (isBlockHeader(project_.speechReports[i])) {
                // "~name|report trigger|report stop|line trigger|line select|scan trigger|board"
                report = fields[0].substr(1);
                line = 0;
                std::string shown = report;
                visit_(shown, site(SiteKind::Speech, Access::Write, CheckArea::Speech, report, 0, 0, "speech report"));
                if (shown != report) fields[0] = "~" + shown;
                static const char* const roles[] = {"report trigger", "report stop trigger", "line trigger", "line select",
                                                    "scan trigger"};
                // Header fields 1 to 5 are named in the order of roles, as far as the line has
                // them.
                for (std::size_t f = 1; f <= 5 && f < fields.size(); ++f)
                    name(fields[f], entry(Access::Read, CheckArea::Speech, report, 0, 0, roles[f - 1]));
                return;
            }
            if (report.empty()) return;
            ++line;
            // A variable cell holds "name;format"; a cell starting with a digit is a phrase number.
            for (std::size_t k = 0; k < fields.size() && k < static_cast<std::size_t>(SpeechCells); ++k) {
                std::string& cell = fields[k];
                if (!isSpeechVariableCell(cell)) continue;
                const std::size_t semicolon = cell.find(';');
                // The name is the part before ";", or the whole cell when there is no ";".
                std::string variable = cell.substr(0, semicolon);
                const std::string before = variable;
                name(variable, entry(Access::Read, CheckArea::Speech, report, line, static_cast<int>(k) + 1,
                                     k == 0 ? "line enable" : "spoken variable"));
                // A renamed cell keeps its ";format" part unchanged.
                if (variable != before) cell = variable + (semicolon == std::string::npos ? std::string {} : cell.substr(semicolon));
            }
        });
    }

    P& project_;
    const ModuleLibrary& library_;
    Visit& visit_;
};

}  // namespace

void forEachNameSite(const Project& project, const ModuleLibrary& library,
                     const std::function<void(const std::string& name, const NameSite& site)>& visit) {
    // Adapts the std::function to the Visit type. The const walk hands out const strings, so the
    // visitor cannot change the project.
    auto call = [&](const std::string& text, const NameSite& s) { visit(text, s); };
    Walk<const Project, decltype(call)>(project, library, call).run();
}

void editNameSites(Project& project, const ModuleLibrary& library,
                   const std::function<void(std::string& name, const NameSite& site)>& edit) {
    // The mutable walk hands the visitor each text by reference, and changes are written back into
    // the project.
    auto call = [&](std::string& text, const NameSite& s) { edit(text, s); };
    Walk<Project, decltype(call)>(project, library, call).run();
}

}  // namespace z7
