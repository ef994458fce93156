/*
 * Reads a stored BASIC module instance line into its name, file, parameters and block bounds, and
 * writes it back. The parameters run from the third field up to the first "$" field, which with
 * the next field gives the bounds. basicModuleName and findBasicModule look an instance up by name
 * without parsing the rest of the line.
 */
#include "app/BasicModuleLine.h"

#include "app/Text.h"

#include <algorithm>

namespace z7 {

BasicModuleLine parseBasicModuleLine(const std::string& line) {
    const std::vector<std::string> fields = splitFields(line);
    BasicModuleLine module;
    module.name = fields[0];
    if (fields.size() > 1) module.fileName = fields[1];
    std::size_t f = 2;
    for (; f < fields.size() && !startsWith(fields[f], "$"); ++f) {
        const std::string& field = fields[f];
        // An empty field keeps its position as an empty parameter; "I1" gives kind 'I' and value
        // "1".
        module.parameters.push_back(field.empty() ? BasicParameter {} : BasicParameter {field[0], field.substr(1)});
    }
    if (f < fields.size()) module.ramStart = readHexField(fields[f]);
    // A line with a start field but no end field leaves ramEnd at 0.
    if (f + 1 < fields.size()) module.ramEnd = readHexField(fields[f + 1]);
    return module;
}

std::string basicModuleText(const BasicModuleLine& module) {
    std::string line = joinFields({module.name, module.fileName});
    for (const BasicParameter& parameter : module.parameters) {
        // An empty parameter writes an empty field, so parameter positions survive a write and a
        // read.
        if (!parameter.empty()) line += parameter.kind + parameter.value;
        line += '|';
    }
    return line + "$" + hexUpper(module.ramStart) + "|$" + hexUpper(module.ramEnd);
}

// With no "|", find gives npos and the whole line is the name.
std::string basicModuleName(const std::string& line) { return line.substr(0, line.find('|')); }

std::size_t findBasicModule(const std::vector<std::string>& lines, const std::string& name) {
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return basicModuleName(l) == name; });
    // When nothing matches, found is lines.end(), so the result is lines.size().
    return static_cast<std::size_t>(found - lines.begin());
}

}  // namespace z7
