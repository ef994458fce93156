#pragma once
// The project's displays, found through an index by port and number (their lines: app/DisplayLines.h).
#include "app/DisplayLines.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace z7 {

constexpr int MaxDisplayLines = 100;
constexpr int MaxDisplayPort = 25;
constexpr int MaxDisplayNumber = 100;

// Header line index of each (port, number) in range; a later display replaces an earlier one.
std::map<std::pair<int, int>, std::size_t> indexDisplays(const std::vector<std::string>& lines);
// Text lines of the display whose header is at index header.
std::vector<DisplayTextLine> displayTextLines(const std::vector<std::string>& lines, std::size_t header);
// "Port 0..." and the names of its displays, for every port up to the highest one in use.
std::vector<std::string> displayListLines(const std::vector<std::string>& lines);
// Removes the first display of that name with its text lines; false when there is none.
bool removeDisplay(std::vector<std::string>& lines, const std::string& name);

// Whether typing c at this column (from 0) of a display line or a telemetry entry text is refused:
// a "|" would shift every later field of the stored line, and a "~" at the start of a display line
// would read back as the header of a new display and swallow the rest of this one.
bool refusedWhenTyped(char c, std::size_t column);
// Pasted text inserted at a column, without the characters typing would refuse.
std::string withoutRefused(const std::string& text, std::size_t column);

// Fields of a display text: each starts at an "@" that does not continue a field ("@" and "."
// continue one). The text of each field from its "@".
std::vector<std::string> displayFields(const std::string& text);

}  // namespace z7
