/*
 * Parses the header of a BASIC source. Lines starting with '#' switch between the description,
 * input and output sections. Each input or output line becomes a row holding a description and a
 * variable name, and each output row also gets a kind letter worked out from the type characters
 * in its name.
 */
#include "basic/BasicSourceHeader.h"

namespace z7 {

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '$' ||
           c == '%' || c == '(' || c == ')' || c == '[' || c == ']' || c == '\\' || c == '_';
}

// Example: "  Gain : K1! rest" gives the description "Gain " (blanks before the colon are kept)
// and the name "K1!", because the name ends at the first character isNameChar rejects. Without a
// colon, the whole line minus its leading blanks is the description and the name stays empty.
BasicHeaderRow headerRow(const std::string& line) {
    BasicHeaderRow row;
    const std::size_t colon = line.find(':');
    const std::size_t start = line.find_first_not_of(" \t");
    const std::size_t end = colon == std::string::npos ? line.size() : colon;
    if (start != std::string::npos && start < end) row.description = line.substr(start, end - start);
    if (colon == std::string::npos) return row;
    std::size_t i = line.find_first_not_of(" \t", colon + 1);
    while (i < line.size() && isNameChar(line[i])) row.name += line[i++];
    return row;
}

}  // namespace

// Each '!' or '%' moves the kind one step on, and a '$' sets 's' outright. So "X!" gives 'n',
// "X!!" 't', "X%" 'i', "X%%" 'm' and "X%Y!" 't', while a name with none of these characters stays
// 'f'.
char basicOutputKind(std::string_view name) {
    char kind = 'f';
    for (const char c : name) {
        if (c == '!') kind = kind == 'f' ? 'n' : 't';
        else if (c == '%') kind = kind == 'f' ? 'i' : 'm';
        else if (c == '$') kind = 's';
    }
    return kind;
}

BasicSourceHeader readBasicHeader(const std::vector<std::string>& lines) {
    BasicSourceHeader header;
    // Lines before the first section marker are ignored. Description lines are joined with no
    // separator, and kindLetters gets one letter per input and output row, in file order.
    char section = 0;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '\'') continue;
        if (line[0] == '#') {
            // The second character as written selects; any other keeps the section.
            const char word = line.size() > 1 ? line[1] : 0;
            if (word == 'C') break;
            if (word == 'M' || word == 'O' || word == 'I') section = word;
            continue;
        }
        if (section == 'I') {
            header.inputs.push_back(headerRow(line));
            header.kindLetters += 'I';
        } else if (section == 'O') {
            BasicHeaderRow row = headerRow(line);
            row.kind = basicOutputKind(row.name);
            header.kindLetters += row.kind;
            header.outputSuffixes.push_back("." + row.name);
            header.outputs.push_back(std::move(row));
        } else if (section == 'M') {
            header.description += line;
        }
    }
    return header;
}

}  // namespace z7
