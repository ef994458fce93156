/*
 * Finds where a BASIC source names a variable by cutting each line into fields. eachField follows
 * the current "#" section and looks only at INPUTS and OUTPUTS lines (after their ":") and at CODE
 * lines. It skips whole-line comments, anything after a ', and text inside double quotes. The
 * three public functions are callbacks on that one scan: one matches a name without regard to
 * case, one collects every field that starts like a name, and one replaces the matches.
 */
#include "refs/BasicSourceNames.h"

#include "app/Text.h"

#include <functional>

namespace z7 {

namespace {

// ".", "!", "$" and "%" belong to a field, so "X$" and "A.B" are single fields and a search for
// "X" does not match inside "X$".
bool isFieldChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '!' ||
           c == '$' || c == '%';
}

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Only ASCII letters are changed; other bytes pass through unchanged.
std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Calls field(line, start, length) for every field of the source that may be a name.
void eachField(const std::vector<std::string>& lines, const std::function<void(std::size_t, std::size_t, std::size_t)>& field) {
    std::string section;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string& text = lines[l];
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        // "#CODE" sets the section to CODE. Text after the header's field is ignored, and lines
        // before any header have an empty section, so they are skipped.
        if (text[first] == '#') {
            std::size_t end = first + 1;
            while (end < text.size() && isFieldChar(text[end])) ++end;
            section = upper(std::string_view(text).substr(first + 1, end - first - 1));
            continue;
        }
        if (text[first] == '\'') continue;
        std::size_t i = 0;
        // Example: "Speed in:SPEED(2) 'rpm" is scanned from just after the colon, giving the
        // fields SPEED and 2; the scan then stops at the quote mark.
        if (section == "INPUTS" || section == "OUTPUTS") {
            // "Description:NAME(dims) 'comment": the description is no name.
            const std::size_t colon = text.find(':');
            if (colon == std::string::npos) continue;
            i = colon + 1;
        } else if (section != "CODE") {
            continue;
        }
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\'') break;
            if (c == '"') {
                const std::size_t close = text.find('"', i + 1);
                // A string with no closing quote ends the scan of that line, so nothing after it
                // counts as a field.
                if (close == std::string::npos) break;
                i = close + 1;
                continue;
            }
            if (!isFieldChar(c)) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < text.size() && isFieldChar(text[i])) ++i;
            field(l, start, i - start);
        }
    }
}

}  // namespace

std::vector<SourceName> findSourceNames(const std::vector<std::string>& lines, std::string_view name) {
    const std::string wanted = upper(name);
    std::vector<SourceName> found;
    eachField(lines, [&](std::size_t l, std::size_t start, std::size_t length) {
        // The length is compared first, so the upper-cased copy is made only for fields that could
        // match.
        if (length == wanted.size() && upper(std::string_view(lines[l]).substr(start, length)) == wanted)
            found.push_back({l, start, length});
    });
    return found;
}

std::vector<std::string> sourceNameFields(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    eachField(lines, [&](std::size_t l, std::size_t start, std::size_t length) {
        // Fields that start with a digit or with ".", "!", "$" or "%" are left out, so numbers are
        // never taken as names.
        if (isNameStart(lines[l][start])) names.push_back(upper(std::string_view(lines[l]).substr(start, length)));
    });
    return names;
}

std::vector<std::string> renameSourceName(const std::vector<std::string>& lines, std::string_view name, const std::string& newName) {
    std::vector<std::string> renamed = lines;
    // found is in line order and, within a line, in start order, so walking it in reverse edits
    // each line from its end.
    const std::vector<SourceName> found = findSourceNames(lines, name);
    // From the back of each line, so that earlier offsets stay good.
    for (auto it = found.rbegin(); it != found.rend(); ++it) renamed[it->line].replace(it->start, it->length, newName);
    return renamed;
}

}  // namespace z7
