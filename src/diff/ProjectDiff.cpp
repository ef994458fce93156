/*
 * Compares two projects section by section and returns what changed as Difference records, never
 * the file lines themselves. diffProjects calls one comparer per section in a fixed order, and
 * that order becomes the order of the output. Each comparer appends to the caller's vector through
 * a Collector, except diffSources, which pushes to the vector directly because its records carry
 * diff lines. Named lists (instances, "~" blocks, BASIC modules) are matched with pairByName, so a
 * reorder alone is never reported as removed plus added. Values assigned by the compile are
 * cleared or skipped before comparing. differenceLines turns one record into printable lines.
 */
#include "diff/ProjectDiff.h"

#include "app/BasicModuleLine.h"
#include "app/BlockLines.h"
#include "app/RecordLines.h"
#include "diff/LineDiff.h"
#include "library/ModuleLibrary.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

namespace z7 {

namespace {

// Holds a reference to the caller's vector, so it must not outlive that vector; every record it
// adds leaves the source lines empty.
class Collector {
public:
    explicit Collector(std::vector<Difference>& out) : out_(out) {}
    void add(const std::string& section, const std::string& object, Change change, std::string detail = {}) {
        out_.push_back({section, object, change, std::move(detail), {}});
    }
    // A changed value, "what: before -> after", when they differ.
    void value(const std::string& section, const std::string& object, const std::string& what, const std::string& before,
               const std::string& after) {
        // Equal texts add nothing. Both sides go through shown, so an emptied note reads "old ->
        // (empty)".
        if (before != after) add(section, object, Change::Changed, what + ": " + shown(before) + " -> " + shown(after));
    }
    // One line each: line breaks of notes show as the file stores them, "\".
    static std::string shown(const std::string& text) {
        // An empty value is spelled out so that a cleared field can be told apart from a missing
        // detail.
        if (text.empty()) return "(empty)";
        std::string line;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A "\r\n" pair yields one '\' because its '\r' is skipped; a lone '\r' or '\n' each
            // becomes '\'. For example, "a\r\nb" shows as "a\b".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
            line += text[i] == '\n' || text[i] == '\r' ? '\\' : text[i];
        }
        return line;
    }

private:
    std::vector<Difference>& out_;
};

// Pairs the items of two lists by name, the k-th of a name with the k-th of the same name (names
// are meant to be unique, but a damaged file may repeat one). Removed and paired items come in the
// order of before, added ones after them in the order of after.
template <class T, class Name, class Removed, class Added, class Both>
void pairByName(const std::vector<T>& before, const std::vector<T>& after, Name name, Removed removed, Added added, Both both) {
    // Indexes of after are pushed in reverse, so back() is the lowest one still free. With after
    // names [X, Y, X], waiting[X] is [2, 0]: the first X of before pairs with index 0 and the
    // second X with index 2.
    std::unordered_map<std::string, std::vector<std::size_t>> waiting;
    for (std::size_t i = after.size(); i-- > 0;) waiting[name(after[i])].push_back(i);
    std::vector<bool> paired(after.size(), false);
    for (const T& item : before) {
        auto found = waiting.find(name(item));
        // A name whose indexes are all taken counts as removed, just like an unknown name.
        if (found == waiting.end() || found->second.empty()) {
            removed(item);
            continue;
        }
        const std::size_t i = found->second.back();
        found->second.pop_back();
        paired[i] = true;
        both(item, after[i]);
    }
    // Only the after items no before item claimed are reported, and they come in after's order.
    for (std::size_t i = 0; i < after.size(); ++i)
        if (!paired[i]) added(after[i]);
}

// Lines compared by position: changed, then the extra lines of the longer side.
void diffLinesByIndex(Collector& c, const std::string& section, const std::string& object, const std::string& what,
                      const std::vector<std::string>& before, const std::vector<std::string>& after) {
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) c.value(section, object, what + " " + std::to_string(i + 1), before[i], after[i]);
    for (std::size_t i = common; i < before.size(); ++i)
        c.add(section, object, Change::Removed, what + " " + std::to_string(i + 1) + ": " + before[i]);
    for (std::size_t i = common; i < after.size(); ++i)
        c.add(section, object, Change::Added, what + " " + std::to_string(i + 1) + ": " + after[i]);
}

std::string moduleName(const DiffOptions& o, int definition) {
    // Without a library, or for a definition it does not know, the name falls back to "module N".
    if (o.library && o.library->isDefined(definition)) return o.library->definition(definition).name;
    return "module " + std::to_string(definition);
}

void diffProjectHeader(Collector& c, const Project& a, const Project& b) {
    c.value("project", "", "notes", a.projectNotes, b.projectNotes);
}

void diffCards(Collector& c, const CardCage& a, const CardCage& b) {
    // Any unit type other than ZEX3 prints as ZEX7, and any LCD type other than Large prints as
    // small.
    const auto unit = [](CardCage::UnitType t) { return t == CardCage::UnitType::ZEX3 ? "ZEX3" : "ZEX7"; };
    const auto lcd = [](CardCage::LcdType t) { return t == CardCage::LcdType::Large ? "large" : "small"; };
    c.value("card", "", "unit type", unit(a.unitType), unit(b.unitType));
    c.value("card", "", "LCD", lcd(a.lcdType), lcd(b.lcdType));
    // Cages are numbered from 1 and slots from 0. Each slot's card code is compared as decimal
    // text, and every slot gets its own object label.
    for (int cage = 1; cage <= CardCage::CageCount; ++cage)
        for (int slot = 0; slot < CardCage::SlotValues; ++slot)
            c.value("card", "cage " + std::to_string(cage) + " slot " + std::to_string(slot), "card", std::to_string(a.code(cage, slot)),
                    std::to_string(b.code(cage, slot)));
}

std::string entryLabel(const DiffOptions& o, int definition, int entry) {
    // The entry's prompt from the library is used when the library knows the definition and the
    // prompt is not empty; otherwise the label is "entry N".
    if (o.library && o.library->isDefined(definition)) {
        const std::string& prompt = o.library->definition(definition).entry(entry).prompt;
        if (!prompt.empty()) return prompt;
    }
    return "entry " + std::to_string(entry);
}

void diffInstance(Collector& c, const DiffOptions& o, const Jobrecord& a, const Jobrecord& b) {
    // Instances are paired by name, so a and b carry the same name here.
    const std::string& name = b.name;
    c.value("instance", name, "module", moduleName(o, a.definitionNumber), moduleName(o, b.definitionNumber));
    c.value("instance", name, "aux 1", std::to_string(a.aux1), std::to_string(b.aux1));
    c.value("instance", name, "aux 2", std::to_string(a.aux2), std::to_string(b.aux2));
    c.value("instance", name, "notes", a.notes, b.notes);
    // With the library, outputs are named from the instance name and are no edit of their own.
    int last = MaxEntries;
    // The list is cut to inputs and constants only when both sides use the same definition and the
    // library knows it. Otherwise all MaxEntries bindings are compared.
    if (o.library && a.definitionNumber == b.definitionNumber && o.library->isDefined(b.definitionNumber))
        last = o.library->inputsAndConstants(b.definitionNumber);
    // Labels come from the after side's definition.
    for (int n = 1; n <= last; ++n) c.value("instance", name, entryLabel(o, b.definitionNumber, n), a.binding(n), b.binding(n));
}

// Instances run in list order, so an instance moved past others is a change of its own.
void diffInstanceOrder(Collector& c, const std::vector<Jobrecord>& a, const std::vector<Jobrecord>& b,
                       const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
    // pairs is in before's order. Sorting a copy by the after index gives the same paired names in
    // after's order, and both lists hold only paired instances.
    std::vector<std::pair<std::size_t, std::size_t>> byAfter = pairs;
    std::sort(byAfter.begin(), byAfter.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    std::vector<std::string> before, after;
    for (const auto& pair : pairs) before.push_back(a[pair.first].name);
    for (const auto& pair : byAfter) after.push_back(b[pair.second].name);
    // kept[k] lines up with pairs[k], because before was built from pairs in order. A name outside
    // the longest common subsequence counts as moved. For A B C becoming B C A, only A is
    // reported, with position 1 -> 3.
    const std::vector<bool> kept = keptLines(before, after);
    for (std::size_t k = 0; k < pairs.size(); ++k)
        if (!kept[k])
            c.value("instance", before[k], "position", std::to_string(pairs[k].first + 1), std::to_string(pairs[k].second + 1));
}

void diffInstances(Collector& c, const DiffOptions& o, const std::vector<Jobrecord>& a, const std::vector<Jobrecord>& b) {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // indexes in a and b, in the order of a
    pairByName(
        a, b, [](const Jobrecord& j) { return j.name; },
        [&](const Jobrecord& j) { c.add("instance", j.name, Change::Removed, moduleName(o, j.definitionNumber)); },
        [&](const Jobrecord& j) { c.add("instance", j.name, Change::Added, moduleName(o, j.definitionNumber)); },
        [&](const Jobrecord& x, const Jobrecord& y) {
            // pairByName passes references into a and b themselves, so subtracting data() recovers
            // each item's index.
            pairs.emplace_back(static_cast<std::size_t>(&x - a.data()), static_cast<std::size_t>(&y - b.data()));
            // Only instances that differ get the field-by-field comparison; their order is still
            // checked below.
            if (x != y) diffInstance(c, o, x, y);
        });
    diffInstanceOrder(c, a, b, pairs);
}

std::string rungText(const LadderRung& rung) {
    // Kind codes 0 to 10 are printed as these words; any other code is printed as its number.
    static constexpr const char* Kinds[] = {"none", "blank", "wire", "vertical", "down", "up", "angle", "closed", "open", "coil", "left"};
    std::string text;
    for (int col = 0; col < LadderRung::Columns; ++col) {
        const int kind = rung.kinds[static_cast<std::size_t>(col)];
        const std::string& tag = rung.texts[static_cast<std::size_t>(col)];
        text += "[";
        // Each column prints as "[kind tag] ", so a rung reads like "[wire] [closed X] ... on D1
        // off D2".
        text += kind >= 0 && kind <= 10 ? Kinds[kind] : std::to_string(kind);
        if (!tag.empty()) text += " " + tag;
        text += "] ";
    }
    return text + "on " + rung.onDelay + " off " + rung.offDelay;
}

void diffLadder(Collector& c, const Project& a, const Project& b) {
    for (int r = 0; r < MaxLadderRows; ++r) {
        // The rungs are copied so the status address can be cleared without touching the projects.
        LadderRung x = a.ladderRows[static_cast<std::size_t>(r)];
        LadderRung y = b.ladderRows[static_cast<std::size_t>(r)];
        x.statusAddress = y.statusAddress = 0;  // assigned by the compile
        const std::string rung = "rung " + std::to_string(r + 1);
        // A rung that is unused on both sides reports nothing, whatever its contents.
        if (x.isUsed() && !y.isUsed()) c.add("ladder", rung, Change::Removed, rungText(x));
        else if (!x.isUsed() && y.isUsed()) c.add("ladder", rung, Change::Added, rungText(y));
        else if (x.isUsed() && x != y) c.add("ladder", rung, Change::Changed, rungText(x) + " -> " + rungText(y));
    }
}

std::vector<std::string> telemetryTexts(const std::vector<TelemetryRow>& rows) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    // Each row is taken by value so that clearing its address leaves the project untouched.
    for (TelemetryRow row : rows) {
        row[TlmAddress].clear();  // assigned by the compile
        // Trailing '|' characters are stripped, so rows that differ only in them compare equal.
        std::string line = telemetryLine(row);
        while (!line.empty() && line.back() == '|') line.pop_back();
        texts.push_back(line);
    }
    return texts;
}

// A "~" block: the header's fields and the lines up to the next header.
struct Block {
    std::vector<std::string> fields;
    std::vector<std::string> lines;
};

// A header line starts a new block. Lines before the first header belong to no block and are
// dropped.
std::vector<Block> blocksOf(const std::vector<std::string>& lines) {
    std::vector<Block> blocks;
    for (const std::string& line : lines) {
        if (endsHeaderBlock(line)) blocks.push_back({headerFields(line), {}});
        else if (!blocks.empty()) blocks.back().lines.push_back(line);
    }
    return blocks;
}

// fieldNames names the header fields after the name; a field named "" is assigned by the compile.
void diffBlocks(Collector& c, const std::string& section, const std::vector<std::string>& a, const std::vector<std::string>& b,
                const std::vector<std::string>& fieldNames) {
    // A block is named by its first header field; a header with no fields gives the empty name.
    const auto name = [](const Block& block) { return block.fields.empty() ? std::string {} : block.fields.front(); };
    pairByName(
        blocksOf(a), blocksOf(b), name, [&](const Block& x) { c.add(section, name(x), Change::Removed); },
        [&](const Block& y) { c.add(section, name(y), Change::Added); },
        [&](const Block& x, const Block& y) {
            const std::string object = name(y);
            for (std::size_t f = 0; f < fieldNames.size(); ++f) {
                if (fieldNames[f].empty()) continue;
                // Field 0 is the name, so field f is at f + 1. A field missing from a header
                // compares as empty, and header fields beyond fieldNames are never compared.
                const auto field = [&](const Block& block) { return f + 1 < block.fields.size() ? block.fields[f + 1] : std::string {}; };
                c.value(section, object, fieldNames[f], field(x), field(y));
            }
            diffLinesByIndex(c, section, object, "line", x.lines, y.lines);
        });
}

// An empty parameter gives empty text; otherwise the kind character comes before the value.
std::string parameterText(const BasicParameter& p) { return p.empty() ? std::string {} : p.kind + p.value; }

void diffBasicModules(Collector& c, const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<BasicModuleLine> x, y;
    for (const std::string& line : a) x.push_back(parseBasicModuleLine(line));
    for (const std::string& line : b) y.push_back(parseBasicModuleLine(line));
    pairByName(
        x, y, [](const BasicModuleLine& m) { return m.name; },
        [&](const BasicModuleLine& m) { c.add("basic", m.name, Change::Removed, m.fileName); },
        [&](const BasicModuleLine& m) { c.add("basic", m.name, Change::Added, m.fileName); },
        [&](const BasicModuleLine& m, const BasicModuleLine& n) {
            c.value("basic", n.name, "file", m.fileName, n.fileName);
            // Positions run to the longer list, and a parameter missing on one side shows as
            // "(empty)".
            const std::size_t count = std::max(m.parameters.size(), n.parameters.size());
            for (std::size_t i = 0; i < count; ++i) {
                const auto text = [&](const BasicModuleLine& module) {
                    return i < module.parameters.size() ? parameterText(module.parameters[i]) : std::string {};
                };
                c.value("basic", n.name, "parameter " + std::to_string(i + 1), text(m), text(n));
            }
        });
}

// The sources behind the modules of both sides, once for each pair of files.
void diffSources(std::vector<Difference>& out, const DiffOptions& o, const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // Nothing is read unless both readers are set.
    if (!o.sourceBefore || !o.sourceAfter) return;
    std::vector<BasicModuleLine> x, y;
    for (const std::string& line : a) x.push_back(parseBasicModuleLine(line));
    for (const std::string& line : b) y.push_back(parseBasicModuleLine(line));
    // Holds the file-name pairs already compared, so several modules that share the same two files
    // produce one source record.
    std::vector<std::pair<std::string, std::string>> done;
    pairByName(
        x, y, [](const BasicModuleLine& m) { return m.name; }, [](const BasicModuleLine&) {}, [](const BasicModuleLine&) {},
        [&](const BasicModuleLine& m, const BasicModuleLine& n) {
            const std::pair<std::string, std::string> files {m.fileName, n.fileName};
            if (std::find(done.begin(), done.end(), files) != done.end()) return;
            done.push_back(files);
            std::vector<std::string> before, after;
            // A file that cannot be read on either side is skipped silently; the pair stays in
            // done, so it is not tried again.
            if (!o.sourceBefore(m.fileName, before) || !o.sourceAfter(n.fileName, after)) return;
            std::vector<std::string> hunks = unifiedLineDiff(before, after);
            if (hunks.empty()) return;
            // The record's lines start with the "---"/"+++" headers, and the hunks follow them.
            Difference d {"source", n.fileName, Change::Changed, {}, {"--- a/" + m.fileName, "+++ b/" + n.fileName}};
            // The detail is set only when the module's file name differs between the two sides.
            if (m.fileName != n.fileName) d.detail = m.fileName + " -> " + n.fileName;
            d.lines.insert(d.lines.end(), hunks.begin(), hunks.end());
            out.push_back(std::move(d));
        });
}

}  // namespace

const char* changeText(Change change) {
    switch (change) {
    case Change::Added: return "added";
    case Change::Removed: return "removed";
    // Changed leaves the switch and shares the final return, which also covers any other value.
    case Change::Changed: break;
    }
    return "changed";
}

std::vector<Difference> diffProjects(const Project& before, const Project& after, const DiffOptions& options) {
    std::vector<Difference> out;
    Collector c(out);
    diffProjectHeader(c, before, after);
    diffCards(c, before.cardCage, after.cardCage);
    diffInstances(c, options, before.instances(), after.instances());
    diffLadder(c, before, after);
    diffBlocks(c, "display", before.displays, after.displays, {"port", "number", "font", "trigger"});
    diffLinesByIndex(c, "tx", "", "row", telemetryTexts(before.txRows), telemetryTexts(after.txRows));
    diffLinesByIndex(c, "rx", "", "row", telemetryTexts(before.rxRows), telemetryTexts(after.rxRows));
    diffBlocks(c, "table", before.tables, after.tables,
               {"read selector", "write selector", "write trigger", "rows", "columns", "characters", "row type", "", ""});
    diffBlocks(c, "speech", before.speechReports, after.speechReports,
               {"report trigger", "report stop", "line trigger", "line select", "scan trigger", "board"});
    for (int n = 1; n <= SpeechMessageCount; ++n)
        c.value("phrase", std::to_string(n), "text", before.speechMessages[static_cast<std::size_t>(n)],
                after.speechMessages[static_cast<std::size_t>(n)]);
    diffBasicModules(c, before.basicModules, after.basicModules);
    // Runs last and writes straight to out, so source records follow every record the Collector
    // added.
    diffSources(out, options, before.basicModules, after.basicModules);
    return out;
}

std::vector<std::string> differenceLines(const Difference& d) {
    // The sign is '+' for added, '-' for removed and '~' for changed. The object and detail are
    // left out when empty, giving for example "~ card cage 1 slot 0: card: 3 -> 5".
    const char sign = d.change == Change::Added ? '+' : d.change == Change::Removed ? '-' : '~';
    std::string head = std::string(1, sign) + " " + d.section;
    if (!d.object.empty()) head += " " + d.object;
    if (!d.detail.empty()) head += ": " + d.detail;
    std::vector<std::string> lines {head};
    lines.insert(lines.end(), d.lines.begin(), d.lines.end());
    return lines;
}

}  // namespace z7
