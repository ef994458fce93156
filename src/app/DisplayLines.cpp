/*
 * Reads and writes a display's header line and text lines. The header parse tolerates missing
 * fields with defaults. A text line starts from the free slots and takes one variable per field
 * after its text.
 */
#include "app/DisplayLines.h"

#include "app/BlockLines.h"
#include "app/Text.h"

namespace z7 {

bool isDisplayHeader(const std::string& line) { return isBlockHeader(line); }

DisplayHeader parseDisplayHeader(const std::string& line) {
    const std::vector<std::string> f = headerFields(line);
    // A header with fewer than five fields still parses: missing text fields are empty, and
    // missing numbers take intOr's default.
    auto at = [&](std::size_t i) { return i < f.size() ? f[i] : std::string {}; };
    DisplayHeader h;
    h.name = at(0);
    h.port = intOr(at(1), -1);
    h.number = intOr(at(2), -1);
    // A missing or non-numeric font reads as 0.
    h.font = intOr(at(3), 0);
    h.trigger = at(4);
    return h;
}

std::string displayHeaderLine(const DisplayHeader& h) {
    return joinFields({"~" + h.name, std::to_string(h.port), std::to_string(h.number), std::to_string(h.font), h.trigger});
}

std::array<std::string, DisplaySlots> freeDisplaySlots() {
    std::array<std::string, DisplaySlots> slots;
    // Slot k holds the text of k+1, so the slots read "1" to "10".
    for (int k = 0; k < DisplaySlots; ++k) slots[static_cast<std::size_t>(k)] = std::to_string(k + 1);
    return slots;
}

DisplayTextLine parseDisplayTextLine(const std::string& line) {
    const std::vector<std::string> f = splitFields(line);
    DisplayTextLine t;
    t.text = f[0];
    t.variables = freeDisplaySlots();
    // "Hi|Speed" fills slot 1 with "Speed" and leaves slots 2 to 10 as "2" to "10"; fields past
    // the tenth are dropped.
    for (std::size_t k = 0; k < DisplaySlots && k + 1 < f.size(); ++k) t.variables[k] = f[k + 1];
    return t;
}

std::string displayTextLine(const DisplayTextLine& line) {
    std::string s = line.text;
    // Every slot is written, so a text line read with fewer fields is written back with all ten.
    for (const std::string& slot : line.variables) s += "|" + slot;
    return s;
}

}  // namespace z7
