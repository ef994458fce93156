#pragma once
// A display as the project holds it: a header line "~name|port|number|font|trigger|" followed by
// text lines "text|slot1|...|slot10".
#include <array>
#include <string>

namespace z7 {

constexpr int DisplaySlots = 10;
constexpr std::size_t MaxSlotNameLength = 40;

struct DisplayHeader {
    std::string name;
    int port = 0;
    int number = 0;
    int font = 0;  // 0 "1X", 1 "2X", 2 "4X"
    std::string trigger;
};

struct DisplayTextLine {
    std::string text;
    std::array<std::string, DisplaySlots> variables;  // a free slot holds its own number
};

bool isDisplayHeader(const std::string& line);
// A port or number that is not a whole number reads as -1, which no display index accepts.
DisplayHeader parseDisplayHeader(const std::string& line);
std::string displayHeaderLine(const DisplayHeader& header);
DisplayTextLine parseDisplayTextLine(const std::string& line);
std::string displayTextLine(const DisplayTextLine& line);
std::array<std::string, DisplaySlots> freeDisplaySlots();

}  // namespace z7
