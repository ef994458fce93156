#pragma once
// The project file's lines of the records that the project holds as records: card cages, module
// instances, telemetry rows and ladder rungs. Each reader refuses a damaged line with the problem
// in words; the displays, tables, speech reports and BASIC modules are held as their lines.
#include "app/Project.h"

#include <string>

namespace z7 {

class DefinitionLayout;

// The nine slot values of one cage, each followed by "|". Missing values read as 0.
using CageSlots = std::array<int, CardCage::SlotValues>;
std::string cardLine(const CageSlots& slots);
bool parseCardLine(const std::string& line, CageSlots& slots, std::string& problem);

// "category|definition,aux1,aux2,notes|name|bindings...|$start|$end". Output bindings are not read
// from the line: they are named from the instance name and the definition's suffixes.
std::string moduleLine(const Jobrecord& instance, const DefinitionLayout& library);
bool parseModuleLine(const std::string& line, const DefinitionLayout& library, Jobrecord& instance, std::string& problem);

// The ten texts, each followed by "|".
std::string telemetryLine(const TelemetryRow& row);
TelemetryRow parseTelemetryLine(const std::string& line);

// Eight cell kinds, eight cell texts, the two delays and "$" with the status address, each
// followed by "|".
std::string ladderLine(const LadderRung& rung);
bool parseLadderLine(const std::string& line, LadderRung& rung, std::string& problem);

}  // namespace z7
