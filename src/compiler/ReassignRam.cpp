/*
 * Once the user confirms, clears every stored RAM assignment: instance blocks, telemetry receive
 * addresses, table block headers, BASIC module blocks and ladder status addresses. It marks the
 * project changed, so the next compile allocates everything anew. It returns false when the user
 * declines.
 */
#include "compiler/ReassignRam.h"

#include "app/BasicModuleLine.h"
#include "app/TableLines.h"
#include "app/Text.h"

namespace z7 {

namespace {

// The header row is recognised by its column titles and keeps its text.
bool isHeaderRow(const TelemetryRow& row) { return row[TlmPort] == "Port" && row[TlmAddress] == "Address"; }

}  // namespace

bool ReassignRam(Project& project, Dialogs& dialogs) {
    if (!dialogs.confirm("Confirm OK to reassign project RAM?")) return false;
    for (int n = 1; n <= project.instanceCount(); ++n) {
        project.instance(n).ramStart = 0;
        project.instance(n).ramEnd = 0;
    }
    for (TelemetryRow& row : project.rxRows)
        if (!isHeaderRow(row)) row[TlmAddress] = "$0";
    // Table headers are rewritten only when the list has more than two lines.
    if (project.tables.size() > 2)
        for (std::string& line : project.tables)
            if (startsWith(line, "~")) line = tableHeaderWithBlock(line, 0, 0);
    for (std::string& line : project.basicModules) {
        BasicModuleLine module = parseBasicModuleLine(line);
        module.ramStart = module.ramEnd = 0;
        line = basicModuleText(module);
    }
    for (LadderRung& rung : project.ladderRows) rung.statusAddress = 0;
    project.markChanged();
    return true;
}

}  // namespace z7
