/*
 * Turns compile messages into error findings, reading each one's place from the end of its text.
 * placeOf tries the ladder marker first, then the display, speech report, table and reference
 * markers, and last the general markers " in ", " corresponding to " and " for ". A general marker
 * counts only when the text after it is an instance name or a BASIC module name.
 */
#include "check/CompileFindings.h"

#include "app/Text.h"

#include <algorithm>

namespace z7 {

namespace {

// The text after the last occurrence of marker, when the message has it.
bool tail(const std::string& message, const std::string& marker, std::string& rest) {
    // rfind takes the last occurrence, so a marker that also appears earlier in the message does
    // not cut the place short.
    const std::size_t at = message.rfind(marker);
    if (at == std::string::npos) return false;
    rest = message.substr(at + marker.size());
    return true;
}

bool isBasicModule(const Project& project, const std::string& name) {
    return std::any_of(project.basicModules.begin(), project.basicModules.end(),
                       [&](const std::string& line) { return fieldAt(line, 1) == name; });
}

CheckPlace placeOf(const std::string& message, const Project& project) {
    std::string rest;
    if (tail(message, "ladder rung ", rest)) {
        int rung = 0, cell = 0;
        const std::size_t comma = rest.find(", cell ");
        parseInt(rest.substr(0, comma), rung);
        // 7 is the length of ", cell "; "ladder rung 3, cell 4" gives rung 3 and cell 4, and a
        // message without a cell keeps column 0.
        if (comma != std::string::npos) parseInt(rest.substr(comma + 7), cell);
        return {CheckArea::Ladder, {}, rung, cell};
    }
    for (const auto& [marker, area] : {std::pair {" display ", CheckArea::Display}, std::pair {" speech report ", CheckArea::Speech},
                                       std::pair {" in table ", CheckArea::Table}, std::pair {" referenced by ", CheckArea::Basic}})
        if (tail(message, marker, rest)) return {area, rest, 0, 0};
    // Each general marker is tried in turn, so a message ending "... for X" is still placed when
    // its " in " tail names nothing known.
    for (const char* marker : {" in ", " corresponding to ", " for "}) {
        if (!tail(message, marker, rest)) continue;
        for (const Jobrecord& instance : project.instances())
            if (instance.name == rest) return {CheckArea::Module, rest, 0, 0};
        if (isBasicModule(project, rest)) return {CheckArea::Basic, rest, 0, 0};
    }
    // No marker led to a known place, so the finding sits on the project.
    return {};
}

}  // namespace

std::vector<Finding> compileErrorFindings(const std::vector<std::string>& messages, const Project& project) {
    std::vector<Finding> findings;
    for (const std::string& message : messages) findings.push_back({Severity::Error, CompileRuleId, message, placeOf(message, project)});
    return findings;
}

}  // namespace z7
