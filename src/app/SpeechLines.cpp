/*
 * Turns speech reports to and from lines: a header splits into the name, five variable fields and
 * a board number, and each spoken line into the line enable and fourteen phrase cells. Cells are
 * then told apart as "name;format" variable cells or phrase numbers read from their leading
 * digits.
 */
#include "app/SpeechLines.h"

#include "app/SaturatingSize.h"
#include "app/Text.h"
#include "app/BlockLines.h"

#include <cctype>
#include <span>

namespace z7 {

bool isSpeechHeader(const std::string& line) { return isBlockHeader(line); }

SpeechHeader parseSpeechHeader(const std::string& line) {
    const std::vector<std::string> f = headerFields(line);
    // Missing fields read as empty, so a short header gives empty variables and board 0.
    auto at = [&](std::size_t i) { return i < f.size() ? f[i] : std::string {}; };
    SpeechHeader h;
    h.name = at(0);
    for (std::size_t v = 0; v < h.variables.size(); ++v) h.variables[v] = at(v + 1);
    h.board = intOr(at(6), 0);
    return h;
}

std::string speechHeaderLine(const SpeechHeader& h) {
    // The board is the last field and, unlike the others, gets no "|" after it.
    return joinFields({"~" + h.name}) + joinFields(h.variables) + std::to_string(h.board);
}

SpeechLine parseSpeechLine(const std::string& line) {
    const std::vector<std::string> f = splitFields(line);
    SpeechLine cells;
    for (std::size_t k = 0; k < cells.size() && k < f.size(); ++k) cells[k] = f[k];
    return cells;
}

std::string speechLineText(const SpeechLine& line) {
    std::string text = joinFields({line[0]});
    // Phrase cells are written only when the enable has two or more characters or the first phrase
    // is set: enable "1" with an empty first phrase gives "1|", two characters, so nothing is
    // stored.
    if (line[0].size() > 1 || !line[1].empty()) appendFields(text, std::span(line).subspan(1));
    return text.size() > 2 ? text : std::string {};
}

bool isSpeechVariableCell(const std::string& cell) {
    return !cell.empty() && !std::isdigit(static_cast<unsigned char>(cell[0]));
}

std::string speechVariableName(const std::string& cell) { return cell.substr(0, cell.find(';')); }

std::string speechFormat(const std::string& cell) {
    const std::size_t semicolon = cell.find(';');
    return semicolon == std::string::npos ? std::string {} : cell.substr(semicolon + 1);
}

bool removeSpeechReport(std::vector<std::string>& lines, const std::string& name) {
    return removeHeaderBlock(lines, [&](const std::string& line) {
        return isSpeechHeader(line) && parseSpeechHeader(line).name == name;
    });
}

bool startsWithDigit(const std::string& text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

std::uint32_t speechPhraseNumber(const std::string& cell) {
    constexpr std::uint64_t Ceiling = 0xFFFFFFFFu;
    std::uint64_t n = 0;
    for (const char c : cell) {
        if (c < '0' || c > '9') break;
        // Each digit keeps the value at the ceiling once reached: "4294967296" gives 0xFFFFFFFF.
        n = appendDecimalDigit(n, c, Ceiling);
    }
    return static_cast<std::uint32_t>(n);
}

}  // namespace z7
