/*
 * Text helpers for findings: the word for a severity, the readable place the Problems list shows,
 * and a count by severity. placeText leaves out the object when it is empty and the row when it is
 * 0, so one CheckPlace format covers both whole objects and single rows.
 */
#include "check/Finding.h"

namespace z7 {

const char* severityText(Severity severity) {
    switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
    }
    return "error";
}

std::string placeText(const CheckPlace& place) {
    const auto withRow = [&](std::string head, const char* rowWord) {
        if (!place.object.empty()) head += " " + place.object;
        // Row 0 means none, so "module LVL1" stays bare while row 3 gives "module LVL1, entry 3".
        if (place.row > 0) head += std::string(", ") + rowWord + " " + std::to_string(place.row);
        return head;
    };
    switch (place.area) {
    case CheckArea::Project: return "project";
    case CheckArea::Module: return withRow("module", "entry");
    case CheckArea::Cards: return withRow("card cage", "cage");
    // The ladder always shows the rung, even when it is 0, and adds the cell only when column is
    // above 0.
    case CheckArea::Ladder: {
        std::string text = "ladder rung " + std::to_string(place.row);
        if (place.column > 0) text += ", cell " + std::to_string(place.column);
        return text;
    }
    case CheckArea::Display: return withRow("display", "line");
    case CheckArea::Telemetry: return withRow("telemetry", "row");
    case CheckArea::Table: return withRow("table", "row");
    case CheckArea::Speech: return withRow("speech report", "line");
    case CheckArea::Basic: return withRow("BASIC module", "line");
    }
    // Reached only for an area value outside the listed cases.
    return "project";
}

int countOf(const std::vector<Finding>& findings, Severity severity) {
    int count = 0;
    // Counts are taken over the whole vector each call; nothing is cached.
    for (const Finding& finding : findings) count += finding.severity == severity ? 1 : 0;
    return count;
}

}  // namespace z7
