#pragma once
// What the project check reports: how serious, which rule, what is wrong in the engineer's words, and
// the place in the project that the window opens for it.
#include <string>
#include <vector>

namespace z7 {

enum class Severity { Error, Warning, Note };
const char* severityText(Severity severity);  // "error", "warning", "note"

// The part of the project a finding sits in; it decides which editor opens it.
enum class CheckArea { Project, Module, Cards, Ladder, Display, Telemetry, Table, Speech, Basic };

struct CheckPlace {
    CheckArea area = CheckArea::Project;
    // Instance, display, table, speech report or BASIC module name; "TX" or "RX" for telemetry rows.
    std::string object;
    // All counted from 1, 0 for none: the instance's entry (input row), the ladder rung, the display
    // line, the table or telemetry row, the BASIC source line.
    int row = 0;
    int column = 0;  // the ladder cell

    bool operator==(const CheckPlace&) const = default;
};

// "module LVL1, entry 3", "ladder rung 2, cell 4", "BASIC module PUMPCTL1, line 12", ...
std::string placeText(const CheckPlace& place);

struct Finding {
    Severity severity = Severity::Error;
    std::string rule;
    std::string message;
    CheckPlace place;

    bool operator==(const Finding&) const = default;
};

// How many findings have this severity.
int countOf(const std::vector<Finding>& findings, Severity severity);

}  // namespace z7
