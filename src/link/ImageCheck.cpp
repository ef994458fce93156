/*
 * Checks an image line by line and stops at the first fault, reported as "line N: ...". A '#' line
 * must be the next header in SectionOrder. Every other line must follow a header, end with "|\",
 * and start with a FLASH address no lower than the previous line's. In sections outside
 * TextSections its other non-empty fields must be hexadecimal words.
 */
#include "link/ImageCheck.h"

#include "app/Text.h"
#include "app/TypedAddress.h"

#include <cctype>
#include <string_view>

namespace z7 {

namespace {

// Header number N must carry SectionOrder[N] as its second character, so fourteen headers from
// "#0" to "#D".
constexpr std::string_view SectionOrder = "0123456789ABCD";
// Sections that carry text as well as words: the file name, the constants, the display texts.
constexpr std::string_view TextSections = "038";
// Addresses are valid from FlashBase up to but not including FlashBase + 0x40000.
constexpr std::uint32_t FlashEnd = FlashBase + 0x40000;

bool hexWord(std::string_view field) {
    // One to eight uppercase hex digits, so the value fits 32 bits; lowercase digits are refused.
    if (field.empty() || field.size() > 8) return false;
    for (const char c : field)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F')) return false;
    return true;
}

std::string at(std::size_t index, const std::string& what) { return "line " + std::to_string(index + 1) + ": " + what; }

}  // namespace

std::string imageDamage(const std::vector<std::string>& image) {
    std::size_t section = 0;  // headers seen so far
    std::uint32_t lastAddress = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
        const std::string& line = image[i];
        if (!line.empty() && line[0] == '#') {
            if (section == SectionOrder.size() || line.size() < 2 || line[1] != SectionOrder[section])
                return at(i, "a section header out of order");
            ++section;
            continue;
        }
        if (section == 0) return at(i, "data before the first section header");
        if (line.size() < 2 || line.compare(line.size() - 2, 2, "|\\") != 0) return at(i, "not closed by \"|\\\"");
        // The closing "|\" is cut before splitting, so "...|0012|\" splits as "...|0012".
        const std::vector<std::string> fields = splitFields(std::string_view(line).substr(0, line.size() - 2), '|');
        if (!hexWord(fields[0])) return at(i, "no FLASH address at its start");
        const std::uint32_t address = readHexField(fields[0]);
        if (address < FlashBase || address >= FlashEnd) return at(i, "an address outside FLASH");
        if (address < lastAddress) return at(i, "an address below the line before");
        lastAddress = address;
        // Text sections have only their address checked.
        if (TextSections.find(SectionOrder[section - 1]) != std::string_view::npos) continue;
        for (std::size_t f = 1; f < fields.size(); ++f)
            if (!fields[f].empty() && !hexWord(fields[f])) return at(i, "\"" + cut(fields[f], 20) + "\" is not a hexadecimal word");
    }
    // Fewer headers than fourteen names the first one not seen. With nine headers (#0 to #8) read,
    // it reports "#9".
    if (section < SectionOrder.size())
        return "section #" + std::string(1, SectionOrder[section]) + " is missing: the image ends too early";
    return {};
}

}  // namespace z7
