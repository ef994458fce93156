/*
 * Reads the module library text into numbered definitions and answers lookups on them.
 * loadFromLines first clears everything. It then joins lines into records, each ended by a
 * backslash, and splits every record at "|" into number, category and card list, name, description
 * and entries. Each record is stored in the slot its number names, flagged in defined_, and its
 * name is added to its category's list. load reads the file and reports whether any definition
 * resulted, and messageText folds the collected messages into one text.
 */
#include "library/ModuleLibrary.h"

#include "app/Files.h"
#include "app/Text.h"

#include <algorithm>

namespace z7 {

// Index 0 is a blank so category numbers index the table directly; any number outside 1 to
// CategoryCount gives an empty caption.
const char* libraryTabCaption(int category) {
    static const char* captions[] = {"", "I/O + System", "Math", "Control", "Statistics", "Commun."};
    return category >= 1 && category <= CategoryCount ? captions[category] : "";
}

// Same layout as the library captions, in shorter words for the project list tabs.
const char* projectTabCaption(int category) {
    static const char* captions[] = {"", "I/O + Sys", "Math", "Control", "Stats", "Comm"};
    return category >= 1 && category <= CategoryCount ? captions[category] : "";
}

// Out-of-range numbers get one shared default Modul instead of an out-of-range access, so callers
// may look up 0 or unset numbers; loading never fills slot 0.
const Modul& ModuleLibrary::definition(int number) const {
    static const Modul empty {};
    if (number < 1 || number > MaxDefinitions) return empty;
    return definitions_[static_cast<std::size_t>(number)];
}

bool ModuleLibrary::isDefined(int number) const {
    return number >= 1 && number <= MaxDefinitions && defined_[static_cast<std::size_t>(number)];
}

int ModuleLibrary::findDefinitionByName(const std::string& name) const {
    // lastDefinitionNumber_ is the number of the last record read, not the highest, so the search
    // runs to one past it, capped at MaxDefinitions; 0 means no match.
    const int last = std::min(lastDefinitionNumber_ + 1, MaxDefinitions);
    for (int n = 1; n <= last; ++n)
        if (definitions_[static_cast<std::size_t>(n)].name == name) return n;
    return 0;
}

void ModuleLibrary::clear() {
    // loadFromLines calls this first, so nothing from an earlier load survives a reload.
    definitions_ = {};
    defined_ = {};
    lastDefinitionNumber_ = 0;
    for (auto& l : lists_) l.clear();
}

static std::size_t countBars(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += c == '|';
    return n;
}

// An entry field: code, ".", prompt, ".", suffix (see the library format).
static ModuleEntry parseEntry(const std::string& field) {
    ModuleEntry entry;
    std::size_t rest;
    // A dot at index 3 means a three-letter code, which gets "S" appended, and the text starts
    // after the dot: "AIC.Gain.G" gives code "AICS". Otherwise the first four characters are the
    // code and index 4 is skipped as the separator.
    if (field.size() >= 4 && field[3] == '.') {
        entry.code = field.substr(0, 3) + "S";
        rest = 4;
    } else {
        entry.code = field.substr(0, 4);
        rest = field.size() >= 5 ? 5 : field.size();
    }
    std::string collected;
    // Each dot replaces the prompt with the text gathered since the previous dot, and what follows
    // the last dot is the suffix: "ABCD.Flow rate.FR" gives prompt "Flow rate" and suffix "FR";
    // with no further dot the prompt stays empty.
    for (std::size_t i = rest; i < field.size(); ++i) {
        if (field[i] == '.') {
            entry.prompt = cut(collected, MaxPromptLength);
            collected.clear();
        } else {
            collected += field[i];
        }
    }
    entry.suffix = cut(collected, MaxSuffixLength);
    return entry;
}

void ModuleLibrary::loadFromLines(const std::vector<std::string>& lines, std::vector<std::string>& messages) {
    clear();
    std::size_t next = 0;
    int recordNumber = 0;
    while (next < lines.size()) {
        // Gather one record: lines up to and including the first one holding a backslash.
        std::string record;
        bool complete = false;
        const std::size_t firstLine = next;
        while (next < lines.size()) {
            const std::string& line = lines[next++];
            // Every backslash is removed, but the rest of the line that holds it still joins the
            // record.
            const bool last = containsChar(line, '\\');
            std::string text;
            text.reserve(line.size());
            for (char c : line)
                if (c != '\\') text += c;
            record += text;
            if (last) {
                complete = true;
                break;
            }
            // A line that leaves the record with exactly three "|" keeps its line break (the description).
            if (countBars(record) == 3) record += "\r\n";
        }
        if (!complete) {  // a final record without "\" is not read
            // Trailing blank lines just end the load; a message is given only when the unfinished
            // record holds visible text.
            if (record.find_first_not_of(" \t\r\n") != std::string::npos)
                messages.push_back("Library record at line " + std::to_string(firstLine + 1) +
                                   " is not ended by \"\\\"; record not read.");
            break;
        }
        ++recordNumber;

        std::vector<std::string> fields = splitFields(record);
        fields.pop_back();  // text after the last "|" is ignored
        // Records holding only spaces, tabs and line breaks are skipped silently here and in the
        // number check below.
        if (fields.empty()) {
            if (record.find_first_not_of(" \t\r\n") != std::string::npos)
                messages.push_back("Library record at line " + std::to_string(firstLine + 1) +
                                   " has no \"|\" fields; record skipped.");
            continue;
        }
        int number;
        if (!parseInt(fields[0], number)) {
            if (record.find_first_not_of(" \t\r\n") != std::string::npos)
                messages.push_back("Library record at line " + std::to_string(firstLine + 1) +
                                   ": definition number \"" + cut(fields[0], 20) + "\" is not a number; record skipped.");
            continue;
        }
        std::vector<int> numbers;
        bool numbersOk = true;
        if (fields.size() >= 2) {
            // An empty item in the comma list counts as 0 without error, so "2,,5" gives category
            // 2 and card values 0 and 5.
            for (const std::string& v : splitFields(fields[1], ',')) {
                int value = 0;
                if (!v.empty() && !parseInt(v, value)) numbersOk = false;
                numbers.push_back(value);
            }
        }
        if (!numbersOk) {
            messages.push_back("Library record " + std::to_string(number) + " at line " + std::to_string(firstLine + 1) +
                               ": category or card type list is not a number; record skipped.");
            continue;
        }
        if (number < 1 || number > MaxDefinitions) {
            messages.push_back("Library record " + std::to_string(number) + " at line " + std::to_string(firstLine + 1) +
                               ": definition numbers run from 1 to " + std::to_string(MaxDefinitions) + "; record ignored.");
            continue;
        }

        // Set from each accepted record in file order, so it names the last one read rather than
        // the highest number.
        lastDefinitionNumber_ = number;
        Modul& m = definitions_[static_cast<std::size_t>(number)];
        // A repeated definition number replaces the earlier record's contents completely.
        m = Modul {};
        defined_[static_cast<std::size_t>(number)] = true;
        m.category = numbers.empty() ? 0 : numbers[0];
        // numbers[0] is the category; the rest fill cardSpec in order, and values beyond its size
        // are dropped.
        for (std::size_t i = 1; i < numbers.size() && i <= m.cardSpec.size(); ++i) m.cardSpec[i - 1] = numbers[i];
        if (fields.size() >= 3) m.name = cut(fields[2], MaxNameLength);
        if (fields.size() >= 4) m.description = fields[3];
        // Fields 0 to 3 are number, list, name and description; field f from 4 on becomes entry f
        // - 3, so field 4 is entry 1, and fields beyond MaxEntries entries are dropped.
        for (std::size_t f = 4; f < fields.size() && f < 4 + MaxEntries; ++f) {
            const std::string& field = fields[f];
            const int entryNumber = static_cast<int>(f) - 3;
            m.entry(entryNumber) = parseEntry(field);
            // The character at index 1 of the raw field counts the entry as constant, input or
            // output; any other character leaves all three counts unchanged.
            const char direction = field.size() >= 2 ? field[1] : ' ';
            if (direction == 'C') ++m.constantCount;
            else if (direction == 'I') ++m.inputCount;
            else if (direction == 'O') ++m.outputCount;
        }
        // Only categories 1 to CategoryCount get a list; a definition with another category is
        // still stored and found by number or name.
        if (m.category >= 1 && m.category <= CategoryCount) lists_[static_cast<std::size_t>(m.category)].push_back(m.name);
    }
    // Sorting waits until all records are in, so each list is sorted once.
    for (auto& l : lists_) sortNoCase(l);
}

bool ModuleLibrary::load(const std::string& systemDirectory, std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    std::string error;
    const std::string path = pathIn(systemDirectory, FileName);
    if (!readTextLines(path, lines, error)) {
        clear();
        messages.push_back("Module library " + path + " cannot be read (" + error + "); the library is empty.");
        return false;
    }
    loadFromLines(lines, messages);
    bool any = false;
    // The loop stops at the first defined slot.
    for (int n = 1; n <= MaxDefinitions && !any; ++n) any = isDefined(n);
    if (!any) {
        // An emptied file would otherwise pass for a library that simply has nothing to offer.
        messages.push_back("Module library " + path + " holds no module definition; the library is empty.");
        return false;
    }
    return true;
}

std::string ModuleLibrary::messageText(const std::vector<std::string>& messages) {
    std::string text;
    // Example: 25 messages give the first 20 on separate lines, then "... and 5 more.".
    for (std::size_t i = 0; i < messages.size() && i < MaxShownMessages; ++i) text += (i ? "\n" : "") + messages[i];
    if (messages.size() > MaxShownMessages)
        text += "\n... and " + std::to_string(messages.size() - MaxShownMessages) + " more.";
    return text;
}

}  // namespace z7
