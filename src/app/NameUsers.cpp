/*
 * Finds which parts of a project name a given object, so that the question asked before deleting
 * it can list them. usersOf walks the ladder rungs, displays, telemetry rows, tables, speech
 * reports, instances and BASIC module lines in turn, and tests their texts with the caller's names
 * predicate. The query's own instance, module, table or speech report is passed over.
 * deleteQuestion then turns the list into the confirmation text.
 */
#include "app/NameUsers.h"

#include "app/BlockLines.h"
#include "app/Messages.h"
#include "app/Text.h"

#include <algorithm>

namespace z7 {

namespace {

// True when the predicate accepts any one of the line's fields, each tested alone rather than the
// whole line.
bool fieldsName(const std::string& line, const UsersQuery& query) {
    const std::vector<std::string> fields = splitFields(line);
    return std::any_of(fields.begin(), fields.end(), [&](const std::string& f) { return query.names(f); });
}

// Whether some line outside the block of the header named own names the object.
bool linesName(const std::vector<std::string>& lines, const std::string& own, const UsersQuery& query) {
    bool inOwn = false;
    for (const std::string& line : lines) {
        // A line for which endsHeaderBlock holds starts a new stretch. That line and those after
        // it, up to the next such line, are skipped when its first header field equals own. An
        // empty own skips nothing.
        if (endsHeaderBlock(line)) inOwn = !own.empty() && headerFields(line)[0] == own;
        if (!inOwn && fieldsName(line, query)) return true;
    }
    return false;
}

template <typename Range>
bool anyNames(const Range& texts, const UsersQuery& query) {
    return std::any_of(std::begin(texts), std::end(texts), [&](const auto& t) { return query.names(t); });
}

}  // namespace

bool namesObject(std::string_view text, std::string_view name) {
    // startsWith guarantees text is at least as long as name, and the size test comes next, so
    // text[name.size()] is read only when text is longer. For name "Pump", "Pump" and "Pump.Run"
    // match and "Pump2" does not.
    return startsWith(text, name) && (text.size() == name.size() || text[name.size()] == '.');
}

std::vector<std::string> usersOf(const Project& project, const UsersQuery& query) {
    std::vector<std::string> users;
    std::string rungs;
    for (std::size_t r = 0; r < project.ladderRows.size(); ++r) {
        const LadderRung& rung = project.ladderRows[r];
        if (anyNames(rung.texts, query) || query.names(rung.onDelay) || query.names(rung.offDelay))
            rungs += (rungs.empty() ? "" : ", ") + std::to_string(r + 1);
    }
    if (!rungs.empty()) users.push_back("ladder rung " + rungs);
    const auto rowsName = [&](const std::vector<TelemetryRow>& rows) {
        return std::any_of(rows.begin(), rows.end(), [&](const TelemetryRow& row) { return anyNames(row, query); });
    };
    if (linesName(project.displays, {}, query)) users.push_back("the displays");
    if (rowsName(project.txRows) || rowsName(project.rxRows)) users.push_back("telemetry");
    if (linesName(project.tables, query.table, query)) users.push_back("the tables");
    if (linesName(project.speechReports, query.speechReport, query)) users.push_back("the speech reports");
    for (int n = 1; n <= project.instanceCount(); ++n)
        if (n != query.instance && anyNames(project.instance(n).bindings, query)) users.push_back(project.instance(n).name);
    for (const std::string& line : project.basicModules) {
        const std::string module = line.substr(0, line.find('|'));
        if (module == query.basicModule) continue;
        // Only the inputs read; the name and the outputs are the module's own.
        const std::vector<std::string> fields = splitFields(line);
        for (std::size_t f = 2; f < fields.size() && !startsWith(fields[f], "$"); ++f)
            if (startsWith(fields[f], "I") && query.names(std::string_view(fields[f]).substr(1))) {
                users.push_back("BASIC module " + module);
                break;
            }
    }
    return users;
}

std::string deleteQuestion(const std::string& name, const std::vector<std::string>& users) {
    if (users.empty()) return ConfirmDeleteMessage;
    std::string named;
    for (const std::string& user : users) named += (named.empty() ? "" : ", ") + user;
    return name + " is used by " + named + ".\nDelete it anyway?";
}

}  // namespace z7
