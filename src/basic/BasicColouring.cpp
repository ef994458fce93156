/*
 * Colours one UTF-16 line at a time, taking the section state left by the previous line and
 * returning the state for the next. A line whose first non-blank is '#' becomes one Section span,
 * and its next word picks the next state; an unrecognised word gives Unknown. Once the state is
 * Code, every line goes to colourCode, so later '#' lines are no longer treated as section lines.
 * colourCode walks fields left to right and tracks whether a statement is starting and whether a
 * GOTO/GOSUB target follows. Input and output lines are split at their first colon by
 * colourDefinition.
 */
#include "basic/BasicColouring.h"

#include "basic/BasicTokens.h"

#include <string>

namespace z7 {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The characters the lexer gathers into one name or number field.
bool isFieldChar(char16_t c) {
    return isLetter(c) || isDigit(c) || c == u'.' || c == u'!' || c == u'$' || c == u'%' || c == u'_';
}

// Returns the first index at or after at that is not a blank, or line.size() when only blanks
// remain.
std::size_t skipBlanks(std::u16string_view line, std::size_t at) {
    while (at < line.size() && isBlank(line[at])) ++at;
    return at;
}

// Empty or reversed ranges are dropped, so callers may pass start == end without checking.
void add(std::vector<BasicColourSpan>& spans, std::size_t start, std::size_t end, BasicColour colour) {
    if (end > start) spans.push_back({static_cast<int>(start), static_cast<int>(end - start), colour});
}

// The field's text upper-cased, or empty when it cannot be a token (too long or not ASCII).
std::string upperField(std::u16string_view field) {
    std::string text;
    // Fields longer than seven characters give an empty string, which colourCode treats as not a
    // keyword; only a to z are shifted, so "gosub" becomes "GOSUB".
    if (field.size() > 7) return text;
    for (const char16_t c : field) text += static_cast<char>(c >= u'a' && c <= u'z' ? c - 32 : c);
    return text;
}

void colourCode(std::u16string_view line, std::vector<BasicColourSpan>& spans) {
    std::size_t at = 0;
    // True at the line start, after a ':' and after THEN or ELSE, which are the places where a
    // bare name is taken as a label.
    bool statementStart = true;
    bool labelFollows = false;  // after GOTO and GOSUB
    while (at < line.size()) {
        const char16_t c = line[at];
        if (isBlank(c)) {
            ++at;
            continue;
        }
        if (c == u'\'') {
            add(spans, at, line.size(), BasicColour::Comment);
            return;
        }
        if (c == u'"') {
            // A string with no closing quote runs to the end of the line.
            const std::size_t close = line.find(u'"', at + 1);
            const std::size_t end = close == std::u16string_view::npos ? line.size() : close + 1;
            add(spans, at, end, BasicColour::String);
            at = end;
            statementStart = labelFollows = false;
            continue;
        }
        if (!isFieldChar(c)) {
            // Only ':' opens a new statement; any other punctuation, such as '=' or ',', ends
            // label expectations.
            statementStart = c == u':';
            labelFollows = false;
            ++at;
            continue;
        }
        const std::size_t start = at;
        // Stays true only when every character is a digit or '.', so "100" and "1.5" are numbers
        // but "A1" is not.
        bool number = true;
        while (at < line.size() && isFieldChar(line[at])) {
            if (!isDigit(line[at]) && line[at] != u'.') number = false;
            ++at;
        }
        const std::u16string_view field = line.substr(start, at - start);
        if (number) {
            // A number right after GOTO or GOSUB is its target: in "GOTO 100", 100 is coloured as
            // a Label.
            add(spans, start, at, labelFollows ? BasicColour::Label : BasicColour::Number);
            statementStart = labelFollows = false;
            continue;
        }
        const std::string upper = upperField(field);
        // A keyword must start with a letter, fit in seven characters and be known to
        // findBasicToken.
        if (!upper.empty() && isLetter(field[0]) && findBasicToken(upper) != 0) {
            add(spans, start, at, BasicColour::Keyword);
            labelFollows = upper == "GOTO" || upper == "GOSUB";
            // After THEN or ELSE a name is a label, as in "IF X THEN Done"; a number there stays a
            // Number, since labelFollows is false.
            statementStart = upper == "THEN" || upper == "ELSE";
            continue;
        }
        // A name opening a statement is a label unless "=" or "(" follows (an assignment).
        const std::size_t next = skipBlanks(line, at);
        const bool assignment = next < line.size() && (line[next] == u'=' || line[next] == u'(');
        // In "Start: X = 1", Start opens the statement and ':' follows, so it is a Label; X opens
        // the next statement but '=' follows, so it stays plain.
        if (labelFollows || (statementStart && !assignment)) add(spans, start, at, BasicColour::Label);
        statementStart = labelFollows = false;
    }
}

void colourDefinition(std::u16string_view line, std::size_t first, std::vector<BasicColourSpan>& spans) {
    // Everything from the first non-blank up to the first colon is the description; without a
    // colon the whole rest is.
    const std::size_t colon = line.find(u':', first);
    if (colon == std::u16string_view::npos) {
        add(spans, first, line.size(), BasicColour::Description);
        return;
    }
    add(spans, first, colon, BasicColour::Description);
    std::size_t at = colon + 1;
    while (at < line.size()) {
        const char16_t c = line[at];
        if (c == u'\'') {
            add(spans, at, line.size(), BasicColour::Comment);
            return;
        }
        // After the colon only digit runs are coloured, so in "Count:N(10)" just 10 is a Number.
        if (isDigit(c)) {
            const std::size_t start = at;
            while (at < line.size() && isDigit(line[at])) ++at;
            add(spans, start, at, BasicColour::Number);
            continue;
        }
        ++at;
    }
}

}  // namespace

BasicSectionState colourBasicLine(std::u16string_view line, BasicSectionState section,
                                  std::vector<BasicColourSpan>& spans) {
    // Clearing here lets the caller reuse one vector for every line.
    spans.clear();
    if (section == BasicSectionState::Code) {
        colourCode(line, spans);
        return section;
    }
    const std::size_t first = skipBlanks(line, 0);
    if (first < line.size() && line[first] == u'#') {
        std::size_t at = skipBlanks(line, first + 1);
        const std::size_t wordStart = at;
        while (at < line.size() && isFieldChar(line[at])) ++at;
        const std::string word = upperField(line.substr(wordStart, at - wordStart));
        // The whole line from '#' on, trailing text included, gets the Section colour.
        add(spans, first, line.size(), BasicColour::Section);
        if (word == "MODULE") return BasicSectionState::Module;
        if (word == "INPUTS") return BasicSectionState::Inputs;
        if (word == "OUTPUTS") return BasicSectionState::Outputs;
        if (word == "CODE") return BasicSectionState::Code;
        return BasicSectionState::Unknown;
    }
    switch (section) {
    case BasicSectionState::Module:
        add(spans, first, line.size(), BasicColour::Description);
        break;
    case BasicSectionState::Inputs:
    case BasicSectionState::Outputs:
        if (first < line.size() && line[first] == u'\'')
            add(spans, first, line.size(), BasicColour::Comment);
        else
            colourDefinition(line, first, spans);
        break;
    // Covers BeforeSections and Unknown.
    default:
        // The compiler reads nothing before the first section or in an unknown one.
        add(spans, first, line.size(), BasicColour::Comment);
        break;
    }
    return section;
}

}  // namespace z7
