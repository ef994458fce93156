/*
 * Tests the syntax colouring of BASIC lines. colourBasicLine returns coloured spans over one line
 * and the section state the next line starts in, so each line's result feeds the next. The
 * coloured helper renders the spans inline so that each case reads as a single string.
 */
#include "basic/BasicColouring.h"

#include <gtest/gtest.h>

#include <string>

using namespace z7;

namespace {

// The line with each coloured span written as [K:text] (K the colour's first letter).
std::string coloured(std::u16string_view line, BasicSectionState section, BasicSectionState* next = nullptr) {
    std::vector<BasicColourSpan> spans;
    const BasicSectionState after = colourBasicLine(line, section, spans);
    if (next) *next = after;
    // Holds one letter per colour value, indexed by its number, so the order must follow the
    // colour enumeration. Text between spans is copied as it is, which relies on the spans
    // arriving sorted and not overlapping.
    static const char letters[] = "PKNSCLXD";
    std::string out;
    std::size_t at = 0;
    for (const BasicColourSpan& s : spans) {
        // Narrowing each UTF-16 unit to char keeps the rendering readable only for ASCII lines.
        for (; at < static_cast<std::size_t>(s.start); ++at) out += static_cast<char>(line[at]);
        out += '[';
        out += letters[static_cast<int>(s.colour)];
        out += ':';
        for (int i = 0; i < s.length; ++i) out += static_cast<char>(line[at++]);
        out += ']';
    }
    for (; at < line.size(); ++at) out += static_cast<char>(line[at]);
    return out;
}

}  // namespace

// A name after GOTO, GOSUB or ELSE, a lone name, or a name before ":" is a label. 1X is not a
// number, and PRINTER stays plain although it begins with a keyword. A string without its closing
// quote runs to the line end, and a quote inside a string does not start a comment.
TEST(BasicColouring, CodeFields) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"IF X > 10 THEN GOTO DONE", "[K:IF] X > [N:10] [K:THEN] [K:GOTO] [L:DONE]"},
        {u"Y = sin(2.5) ' angle", "Y = [K:sin]([N:2.5]) [C:' angle]"},
        {u"MSG$ = \"It's 'quoted'\" + CHR$(13)", "MSG$ = [S:\"It's 'quoted'\"] + [K:CHR$]([N:13])"},
        {u"S$ = \"open", "S$ = [S:\"open]"},
        {u"LOOP", "[L:LOOP]"},
        {u"LOOP: X=1", "[L:LOOP]: X=[N:1]"},
        {u"A(2) = 1: B = 2", "A([N:2]) = [N:1]: B = [N:2]"},
        {u"GOSUB 100", "[K:GOSUB] [L:100]"},
        {u"X1 = 1X + PRINTER", "X1 = 1X + PRINTER"},
        {u"ELSE DONE", "[K:ELSE] [L:DONE]"},
        {u"' whole line", "[C:' whole line]"},
        {u"", ""},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(coloured(line, BasicSectionState::Code), expected);
}

// Before the sections every line is a comment, until a line starting with "#" switches to the
// named section, or to Unknown for an unknown name; such a header line is coloured whole, apart
// from leading blanks. In a section body only the leading name and the numbers are coloured.
TEST(BasicColouring, SectionsCarryFromLineToLine) {
    BasicSectionState next{};
    EXPECT_EQ(coloured(u"any text", BasicSectionState::BeforeSections, &next), "[C:any text]");
    EXPECT_EQ(next, BasicSectionState::BeforeSections);
    EXPECT_EQ(coloured(u"#Module pump", BasicSectionState::BeforeSections, &next), "[X:#Module pump]");
    EXPECT_EQ(next, BasicSectionState::Module);
    EXPECT_EQ(coloured(u"Pumps water", BasicSectionState::Module, &next), "[D:Pumps water]");
    EXPECT_EQ(coloured(u" # inputs", BasicSectionState::Module, &next), " [X:# inputs]");
    EXPECT_EQ(next, BasicSectionState::Inputs);
    EXPECT_EQ(coloured(u"Table:T$(3)[10] 'names", BasicSectionState::Inputs),
              "[D:Table]:T$([N:3])[[N:10]] [C:'names]");
    EXPECT_EQ(coloured(u"  ' note", BasicSectionState::Outputs), "  [C:' note]");
    EXPECT_EQ(coloured(u"#DATA", BasicSectionState::Outputs, &next), "[X:#DATA]");
    EXPECT_EQ(next, BasicSectionState::Unknown);
    EXPECT_EQ(coloured(u"#CODE", BasicSectionState::Unknown, &next), "[X:#CODE]");
    EXPECT_EQ(next, BasicSectionState::Code);
    // Once in the code, "#" is a symbol of the code and the section stays.
    EXPECT_EQ(coloured(u"#INPUTS", BasicSectionState::Code, &next), "#INPUTS");
    EXPECT_EQ(next, BasicSectionState::Code);
}

// Characters outside ASCII are not coloured and stop a name from being coloured at all. GOTO
// before them still gets its four-character keyword span, but no label span follows.
TEST(BasicColouring, NonAsciiTextIsPlain) {
    std::vector<BasicColourSpan> spans;
    colourBasicLine(u"X = \u00e9T\u4e2d", BasicSectionState::Code, spans);
    EXPECT_TRUE(spans.empty());
    colourBasicLine(u"GOTO \u00e9\u00e9", BasicSectionState::Code, spans);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].length, 4);
}
