/*
 * Loads the intro text of the generated document and gives access to its lettered sections. A line
 * of "!" plus a letter opens a section, and the section holds the lines after that marker up to
 * the next line that ends a section. fromLines works out these ranges once and keeps them as index
 * pairs into the stored lines. appendSection and section copy the lines of one section by its
 * letter.
 */
#include "doc/DocIntro.h"

#include "app/Files.h"

namespace z7 {

// A section end needs more than two characters, while a marker needs only two. So a bare "!D"
// opens a section but does not end the one before it.
static bool endsSection(const std::string& line) { return line.size() > 2 && line[0] == '!'; }

DocIntro DocIntro::fromLines(const std::vector<std::string>& lines) {
    DocIntro intro;
    intro.lines_ = lines;
    // The end of the section that starts after line i: found once, walking back from the end.
    std::vector<std::size_t> sectionEnd(lines.size() + 1, lines.size());
    for (std::size_t i = lines.size(); i-- > 0;)
        sectionEnd[i] = i + 1 < lines.size() && endsSection(lines[i + 1]) ? i + 1 : sectionEnd[i + 1];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& marker = lines[i];
        if (marker.size() < 2 || marker[0] != '!') continue;
        // try_emplace keeps the first marker of each letter, so later markers with the same letter
        // are ignored.
        intro.sections_.try_emplace(marker[1], i + 1, sectionEnd[i]);
    }
    return intro;
}

bool DocIntro::load(const std::string& systemDirectory, DocIntro& intro, std::string& error) {
    const std::string path = pathIn(systemDirectory, FileName);
    std::vector<std::string> lines;
    if (!readTextLines(path, lines, error)) {
        // If the reader fails without giving a message, a default one names the path.
        if (error.empty()) error = "Cannot read " + path;
        return false;
    }
    // intro is only replaced when the file was read.
    intro = fromLines(lines);
    return true;
}

std::vector<std::string> DocIntro::section(char letter) const {
    std::vector<std::string> lines;
    appendSection(letter, lines);
    return lines;
}

void DocIntro::appendSection(char letter, std::vector<std::string>& output) const {
    const auto found = sections_.find(letter);
    // An unknown letter appends nothing.
    if (found == sections_.end()) return;
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(found->second.first);
    output.insert(output.end(), first, lines_.begin() + static_cast<std::ptrdiff_t>(found->second.second));
}

}  // namespace z7
