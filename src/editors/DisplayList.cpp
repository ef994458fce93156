/*
 * A project keeps its displays as one list of lines: each display is a header line followed by its
 * text lines up to the next header. Indexing by (port, number), building the grouped list, reading
 * text lines and removal all walk that list. The other functions filter typed text and split a
 * display text into "@" fields.
 */
#include "editors/DisplayList.h"

#include "app/Text.h"

namespace z7 {

std::map<std::pair<int, int>, std::size_t> indexDisplays(const std::vector<std::string>& lines) {
    std::map<std::pair<int, int>, std::size_t> index;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isDisplayHeader(lines[i])) continue;
        const DisplayHeader h = parseDisplayHeader(lines[i]);
        // Headers outside the port or number range are left out of the index, and so out of the
        // list.
        if (h.port < 0 || h.port > MaxDisplayPort || h.number < 0 || h.number > MaxDisplayNumber) continue;
        index[{h.port, h.number}] = i;
    }
    return index;
}

std::vector<DisplayTextLine> displayTextLines(const std::vector<std::string>& lines, std::size_t header) {
    std::vector<DisplayTextLine> text;
    // Stops at the next header; a header at the end of the list yields no text lines.
    for (std::size_t i = header + 1; i < lines.size() && !isDisplayHeader(lines[i]); ++i)
        text.push_back(parseDisplayTextLine(lines[i]));
    return text;
}

std::vector<std::string> displayListLines(const std::vector<std::string>& lines) {
    const auto index = indexDisplays(lines);
    std::vector<std::string> list;
    if (index.empty()) return list;
    const int highest = index.rbegin()->first.first;
    auto it = index.begin();
    // Every port from 0 up to the highest one in use gets its "Port n..." line, even a port
    // without displays; the map is ordered by port, then number, so the iterator walks both
    // upward.
    for (int port = 0; port <= highest; ++port) {
        list.push_back("Port " + std::to_string(port) + "...");
        for (; it != index.end() && it->first.first == port; ++it) list.push_back(parseDisplayHeader(lines[it->second]).name);
    }
    return list;
}

bool removeDisplay(std::vector<std::string>& lines, const std::string& name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isDisplayHeader(lines[i]) || parseDisplayHeader(lines[i]).name != name) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !isDisplayHeader(lines[end])) ++end;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.begin() + static_cast<std::ptrdiff_t>(end));
        return true;
    }
    return false;
}

bool refusedWhenTyped(char c, std::size_t column) { return c == '|' || (c == '~' && column == 0); }

std::string withoutRefused(const std::string& text, std::size_t column) {
    std::string kept;
    for (char c : text) {
        if (c == '\r' || c == '\n') column = 0;
        // A refused character does not advance the column. Example: pasting "~~a" at column 0
        // keeps only "a", which lands at column 0.
        if (refusedWhenTyped(c, column)) continue;
        kept += c;
        if (c != '\r' && c != '\n') ++column;
    }
    return kept;
}

// Example: "A=@T B=@.." yields "@T" and "@..", and a lone "@" at the end of the text is a field
// "@".
std::vector<std::string> displayFields(const std::string& text) {
    std::vector<std::string> fields;
    bool inField = false;
    for (char c : text) {
        if (c == '@' && !inField) {
            fields.emplace_back(1, c);
            inField = true;
        } else if (inField && (c == '@' || c == '.')) {
            fields.back() += c;
        } else if (inField) {
            // The character after the field's "@" names its kind ("@T", "@E", ...).
            if (fields.back().size() == 1) fields.back() += c;
            inField = false;
        }
    }
    return fields;
}

}  // namespace z7
