#pragma once
// One BASIC module instance as the project holds it: "name|file|parameters...|$start|$end", the
// parameters being the inputs and then the outputs of the source's header, each empty or a kind
// letter followed by a value.
#include <cstdint>
#include <string>
#include <vector>

namespace z7 {

struct BasicParameter {
    char kind = '\0';   // 'I' for an input, else the output's kind letter; '\0' for an empty field
    std::string value;  // the input's value, or the output's database name

    bool empty() const { return kind == '\0'; }
    bool operator==(const BasicParameter&) const = default;
};

struct BasicModuleLine {
    std::string name;
    std::string fileName;
    std::vector<BasicParameter> parameters;
    std::uint32_t ramStart = 0;  // 0 and 0 until the compile assigns a block
    std::uint32_t ramEnd = 0;

    bool operator==(const BasicModuleLine&) const = default;
};

// The parameters end at the first field from the third on that begins with "$"; the two fields
// from there are the block bounds (0 when missing).
BasicModuleLine parseBasicModuleLine(const std::string& line);
std::string basicModuleText(const BasicModuleLine& module);
// The instance name of a stored line, without reading the rest.
std::string basicModuleName(const std::string& line);
// Index of the first line of that instance name, or lines.size() when there is none.
std::size_t findBasicModule(const std::vector<std::string>& lines, const std::string& name);

}  // namespace z7
