// Displays, telemetry, tables and speech reports: names they read that nothing defines, sections
// left empty, and numbers past what the controller's tables hold.
#include "app/Text.h"
#include "check/CheckRules.h"
#include "doc/ProjectLines.h"

#include <map>

namespace z7 {

namespace {

// The tail begins with the closing quote, so callers end their text right after the name.
const char* const DefinedNowhere = "\", which nothing in the project defines";

// Empty text and number text are never treated as names.
bool undefinedName(const CheckInput& in, const std::string& text) {
    return !text.empty() && !isNumberText(text) && !in.names.isDefined(text);
}

// Checks each page's trigger, then every slot in every text line. A slot may also name a module
// target. Line numbers are 1-based.
void checkDisplays(const CheckInput& in, FindingSink& sink) {
    for (const DisplayPage& page : indexedDisplays(in.project.displays)) {
        const std::string& name = page.header.name;
        const std::string head = "display \"" + name + "\"";
        if (undefinedName(in, page.header.trigger))
            sink.add({CheckArea::Display, name, 0, 0}, head + ": trigger \"" + page.header.trigger + DefinedNowhere);
        for (std::size_t l = 0; l < page.textLines.size(); ++l)
            for (const std::string& slot : displaySlotNames(page.textLines[l]))
                if (undefinedName(in, slot) && !in.names.isModuleTarget(slot))
                    sink.add({CheckArea::Display, name, static_cast<int>(l) + 1, 0},
                             head + ", line " + std::to_string(l + 1) + ": shows \"" + slot + DefinedNowhere);
    }
}

// Only TX rows with a type are checked. RX rows are not read by this rule.
void checkTelemetry(const CheckInput& in, FindingSink& sink) {
    const std::vector<TelemetryRow>& rows = in.project.txRows;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!rows[r][TlmType].empty() && undefinedName(in, rows[r][TlmName]))
            sink.add({CheckArea::Telemetry, "TX", static_cast<int>(r) + 1, 0},
                     "TX row " + std::to_string(r + 1) + ": sends \"" + rows[r][TlmName] + DefinedNowhere);
}

void checkTables(const CheckInput& in, FindingSink& sink) {
    for (const TableSetup& table : tablesOf(in.project.tables)) {
        const TableHeader& header = table.header;
        const std::string head = "table \"" + header.name + "\"";
        const CheckPlace place {CheckArea::Table, header.name, 0, 0};
        // The three header selectors are each checked by the same undefinedName test.
        for (const auto& [text, role] : {std::pair {&header.readSelector, "read column selector"},
                                         std::pair {&header.writeSelector, "write column selector"},
                                         std::pair {&header.writeTrigger, "write trigger"}})
            if (undefinedName(in, *text)) sink.add(place, head + ": " + role + " \"" + *text + DefinedNowhere);
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const TableRow& row = table.rows[r];
            // Unnamed rows and String rows are skipped, so neither their write input nor their
            // cells are checked.
            if (row.name.empty() || row.type == "String") continue;
            const CheckPlace rowPlace {CheckArea::Table, header.name, static_cast<int>(r) + 1, 0};
            if (undefinedName(in, row.writeInput))
                sink.add(rowPlace, head + ", row " + row.name + ": write input \"" + row.writeInput + DefinedNowhere);
            for (const std::string& cell : row.cells)
                if (undefinedName(in, cell)) sink.add(rowPlace, head + ", row " + row.name + ": cell \"" + cell + DefinedNowhere);
        }
    }
}

// Checks the header's variables, then each cell that isSpeechVariableCell accepts, by the name
// speechVariableName takes from it.
void checkSpeech(const CheckInput& in, FindingSink& sink) {
    for (const SpeechReportSetup& report : speechReportsOf(in.project.speechReports)) {
        const std::string& name = report.header.name;
        const std::string head = "speech report \"" + name + "\"";
        for (const std::string& variable : report.header.variables)
            if (undefinedName(in, variable)) sink.add({CheckArea::Speech, name, 0, 0}, head + ": reads \"" + variable + DefinedNowhere);
        for (std::size_t l = 0; l < report.lines.size(); ++l)
            for (const std::string& cell : report.lines[l]) {
                if (!isSpeechVariableCell(cell)) continue;
                const std::string variable = speechVariableName(cell);
                if (undefinedName(in, variable))
                    sink.add({CheckArea::Speech, name, static_cast<int>(l) + 1, 0},
                             head + ", line " + std::to_string(l + 1) + ": says \"" + variable + DefinedNowhere);
            }
    }
}

// One rule covers all four sections in one sink, so findings come in display, TX, table, speech
// order.
void checkUndefined(const CheckInput& in, FindingSink& sink) {
    checkDisplays(in, sink);
    checkTelemetry(in, sink);
    checkTables(in, sink);
    checkSpeech(in, sink);
}

// Each section kind is read through the same helpers as checkUndefined, and each empty one gives
// one finding.
void checkEmpty(const CheckInput& in, FindingSink& sink) {
    for (const DisplayPage& page : indexedDisplays(in.project.displays))
        if (page.textLines.empty())
            sink.add({CheckArea::Display, page.header.name, 0, 0}, "display \"" + page.header.name + "\" has no lines and is not sent");
    for (const TableSetup& table : tablesOf(in.project.tables))
        if (table.rows.empty())
            sink.add({CheckArea::Table, table.header.name, 0, 0}, "table \"" + table.header.name + "\" has no rows");
    for (const SpeechReportSetup& report : speechReportsOf(in.project.speechReports))
        if (report.lines.empty())
            sink.add({CheckArea::Speech, report.header.name, 0, 0}, "speech report \"" + report.header.name + "\" has no lines");
}

// Displays are read from the raw lines: each header found at index i is parsed, and its text lines
// are taken from i onward by displayTextLines.
void checkLimits(const CheckInput& in, FindingSink& sink) {
    const std::vector<std::string>& lines = in.project.displays;
    std::map<std::pair<int, int>, std::string> shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isDisplayHeader(lines[i])) continue;
        const DisplayHeader header = parseDisplayHeader(lines[i]);
        const std::string head = "display \"" + header.name + "\"";
        const CheckPlace place {CheckArea::Display, header.name, 0, 0};
        // A display with its port or number out of range is reported and skipped, so no duplicate
        // or field check follows for it.
        if (header.port < 0 || header.port > MaxDisplayPort || header.number < 0 || header.number > MaxDisplayNumber) {
            sink.add(place, head + " has port " + std::to_string(header.port) + " and number " + std::to_string(header.number) +
                                "; ports are 0 to " + std::to_string(MaxDisplayPort) + " and numbers 0 to " +
                                std::to_string(MaxDisplayNumber) + ", so it is never sent");
            continue;
        }
        // The map keeps the latest display name for each (port, number). If A, B and C share a
        // pair, B reports A and C reports B, because the holder is updated after each report.
        const auto [at, fresh] = shown.emplace(std::pair {header.port, header.number}, header.name);
        if (!fresh) {
            sink.add(place, head + " has the port and number of display \"" + at->second + "\", which it replaces");
            at->second = header.name;
        }
        const std::vector<DisplayTextLine> text = displayTextLines(lines, i);
        for (std::size_t l = 0; l < text.size(); ++l) {
            const std::size_t fields = displayFields(text[l].text).size();
            // A line holding more fields than DisplaySlots is reported with both counts.
            if (fields > DisplaySlots)
                sink.add({CheckArea::Display, header.name, static_cast<int>(l) + 1, 0},
                         head + ", line " + std::to_string(l + 1) + ": " + std::to_string(fields) + " fields, but a line has " +
                             std::to_string(DisplaySlots) + " slots");
        }
    }
    for (const SpeechReportSetup& report : speechReportsOf(in.project.speechReports))
        for (std::size_t l = 0; l < report.lines.size(); ++l)
            for (std::size_t k = 1; k < report.lines[l].size(); ++k) {
                const std::string& cell = report.lines[l][k];
                if (!startsWithDigit(cell) || speechPhraseNumber(cell) <= static_cast<std::uint32_t>(SpeechMessageCount)) continue;
                sink.add({CheckArea::Speech, report.header.name, static_cast<int>(l) + 1, 0},
                         "speech report \"" + report.header.name + "\", line " + std::to_string(l + 1) + ": phrase " + cell +
                             " is past the " + std::to_string(SpeechMessageCount) + " phrases");
            }
}

}  // namespace

const std::vector<CheckRule>& sectionRules() {
    // sections.empty and sections.limits read no definitions, so they run again only when one of
    // these four parts changes.
    constexpr unsigned sections = ReadsDisplays | ReadsTelemetry | ReadsTables | ReadsSpeech;
    static const std::vector<CheckRule> rules {
        {"sections.undefined", Severity::Error, "A display, TX row, table or speech report reads a name that nothing defines.",
         sections | ReadsDefinitions, checkUndefined, nullptr},
        {"sections.empty", Severity::Warning, "A display, table or speech report is empty.", sections, checkEmpty, nullptr},
        {"sections.limits", Severity::Error, "A display or speech report goes past what the controller's tables hold.", sections,
         checkLimits, nullptr},
    };
    return rules;
}

}  // namespace z7
