#pragma once
// What the editor colours in a BASIC source line: the same sections, fields and keywords that the
// compiler reads, so that the colours never promise what the compiler does not do. One line at a
// time, carrying only the section from line to line, so that an edit re-colours little.
#include <cstdint>
#include <string_view>
#include <vector>

namespace z7 {

enum class BasicColour : std::uint8_t { Plain, Keyword, Number, String, Comment, Label, Section, Description };

// The section a line is in, as carried from one line to the next.
enum class BasicSectionState : int { BeforeSections = 0, Module, Inputs, Outputs, Code, Unknown };

struct BasicColourSpan {
    int start = 0;
    int length = 0;
    BasicColour colour = BasicColour::Plain;
};

// Colours one line (UTF-16, as the window holds it) read in the given section; spans not listed
// are plain. Returns the section of the next line.
BasicSectionState colourBasicLine(std::u16string_view line, BasicSectionState section,
                                  std::vector<BasicColourSpan>& spans);

}  // namespace z7
