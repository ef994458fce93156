/*
 * Reads a compiled image given as text lines into module, ladder, table and BASIC records plus
 * FLASH constants, then runs it scan by scan against ControllerMemory. load resets all state and
 * calls parse; on success it measures string rooms and lists the modules that have no behaviour.
 * Each scan is cut into slices: beginScan schedules it, slice 0 moves triggers, applies the
 * stimulus, steps the plant, runs module behaviours (I/O first), then tables, then ladder, and
 * each later slice runs one BASIC module. scan and runUntilUs drive beginScan and runSlice;
 * messages collect in log_ until takeLog.
 */
#include "sim/ControllerModel.h"

#include "app/Text.h"
#include "library/ModuleLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace z7 {

namespace {

// Bit 31 of a contact word marks an inverted contact; the remaining bits are the typed address.
constexpr std::uint32_t ClosedContact = 0x80000000u;
// p[0] is the first chain record, p[6] the trigger area and p[7] the trigger count; the other
// pointers are read but not used here.
constexpr int SystemPointerWords = 11;

// Only upper-case digits, 1 to 8 of them, with no prefix: "1A" gives 26 and "1a" is rejected.
// Eight digits always fit in 32 bits.
std::optional<std::uint32_t> strictHex(std::string_view text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Rejects empty text, a leading space, trailing characters, and infinite or nan results.
std::optional<double> decimal(const std::string& text) {
    if (text.empty() || text[0] == ' ') return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

struct ParsedLine {
    // The 1-based line number in the input, used in messages.
    int number = 0;
    std::uint32_t address = 0;
    std::vector<std::string> fields;  // after the address
};

}  // namespace

const char* basicFaultText(BasicFault fault) {
    switch (fault) {
    case BasicFault::None: return "running";
    case BasicFault::DivisionByZero: return "division by zero";
    case BasicFault::MathDomain: return "argument out of range";
    case BasicFault::ReturnWithoutGosub: return "RETURN without GOSUB";
    case BasicFault::GosubTooDeep: return "GOSUB nested too deep";
    case BasicFault::JumpOutsideCode: return "jump outside the code";
    case BasicFault::Runaway: return "no END within the step limit";
    case BasicFault::BadCode: return "unknown code item";
    }
    // Reached only for a value outside the listed enumerators.
    return "fault";
}

std::vector<std::string> ControllerModel::takeLog() {
    std::vector<std::string> out;
    // The swap leaves log_ empty.
    out.swap(log_);
    return out;
}

void ControllerModel::stop() {
    running_ = false;
    // slice_ of -1 abandons a scan in progress, so runSlice reports it done.
    slice_ = -1;
}

bool ControllerModel::load(const std::vector<std::string>& lines) {
    running_ = false;
    errors_.clear();
    modules_.clear();
    ladder_.clear();
    basic_.clear();
    blocks_.clear();
    tables_.clear();
    fileLine_.clear();
    notSimulated_.clear();
    notSimulatedModules_.clear();
    memory_.clear();
    cards_.clear();
    // The sum is taken before scans_ and startUs_ are zeroed below.
    calendarStartSeconds_ += seconds();  // the clock runs on from where the last program left it
    scans_ = 0;
    startUs_ = 0;
    // The first scan falls due one period after load.
    dueUs_ = periodMs_ * std::int64_t{1000};
    slice_ = -1;
    random_ = 1;
    // parse may have filled some records before failing, so they are cleared again; errors_ keeps
    // the messages, and each is also logged.
    if (!parse(lines)) {
        modules_.clear();
        ladder_.clear();
        basic_.clear();
        blocks_.clear();
        tables_.clear();
        memory_.clear();
        for (const std::string& e : errors_) log("program not started: " + e);
        return false;
    }
    running_ = true;
    // Runs only after parse, since rooms depend on every record and memory_.clear() dropped the
    // old ones.
    measureStringRooms();
    listNotSimulated();
    log("program started: " + std::to_string(modules_.size()) + " modules, " + std::to_string(ladder_.size()) +
        " ladder records, " + std::to_string(basic_.size()) + " BASIC modules");
    return true;
}

// Data lines look like "ADDR|f1|f2|\". A "#x" line opens section x; the first data line of section
// 0 is the file line, section 3 holds constants, and every other line lays its fields out as
// 4-byte words from its address. The first line of section 1 holds the system pointers. Records
// are then decoded from the word map, and any failure stops at once.
bool ControllerModel::parse(const std::vector<std::string>& lines) {
    // Returns false so each error site can end parse with return fail(...).
    auto fail = [&](int line, const std::string& why) {
        errors_.push_back("line " + std::to_string(line) + ": " + why);
        return false;
    };
    char section = ' ';
    bool fileLineDue = false;
    std::vector<ParsedLine> data;
    std::optional<std::size_t> pointerLine;
    std::map<std::uint32_t, std::string> words;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        std::string line = lines[i];
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '#') {
            // Sections are one character, 0-9 or upper-case A-D.
            if (line.size() < 2 || std::string_view("0123456789ABCD").find(line[1]) == std::string_view::npos)
                return fail(n, "unknown section \"" + line + "\"");
            section = line[1];
            fileLineDue = section == '0';
            continue;
        }
        if (line.back() != '\\') return fail(n, "no \"\\\" at the end");
        line.pop_back();
        const auto bar = line.find('|');
        if (bar == std::string::npos) return fail(n, "no address");
        const auto address = strictHex(std::string_view(line).substr(0, bar));
        if (!address) return fail(n, "address \"" + line.substr(0, bar) + "\" is not hexadecimal");
        if (fileLineDue) {  // a fixed-width text, not words
            fileLine_ = line.substr(bar + 1);
            // Only one trailing bar is removed; the rest of the text is kept as written.
            if (!fileLine_.empty() && fileLine_.back() == '|') fileLine_.pop_back();
            fileLineDue = false;
            continue;
        }
        std::string body = line.substr(bar + 1);
        if (!body.empty()) {
            if (body.back() != '|') return fail(n, "no \"|\" after the last field");
            body.pop_back();
        }
        // "ADDR|\" yields no fields, while "ADDR||\" hands an empty body to splitFields.
        ParsedLine parsed{n, *address, body.empty() && line.size() == bar + 1 ? std::vector<std::string>{} : splitFields(body)};
        // A string constant starts with an apostrophe and takes (characters div 4 + 1) x 4 bytes:
        // 'ABCDE has 5 characters and takes 8. A number takes 4 bytes and is a float only when its
        // text has a point, so "1e3" is an integer constant of 1000.
        if (section == '3') {
            std::uint32_t at = *address;
            for (const std::string& value : parsed.fields) {
                if (!value.empty() && value[0] == '\'') {
                    memory_.addConstant(at, {ValueType::String, 0, value.substr(1)});
                    at += static_cast<std::uint32_t>(((value.size() - 1) / 4 + 1) * 4);
                    continue;
                }
                const auto number = decimal(value);
                if (!number) return fail(n, "constant \"" + value + "\" is not a number");
                const bool isFloat = value.find('.') != std::string::npos;
                memory_.addConstant(at, {isFloat ? ValueType::Float : ValueType::Integer, *number, value});
                at += 4;
            }
            continue;
        }
        // A later line that covers the same address overwrites the word.
        for (std::size_t k = 0; k < parsed.fields.size(); ++k)
            words[*address + 4 * static_cast<std::uint32_t>(k)] = parsed.fields[k];
        if (section == '1' && !pointerLine) pointerLine = data.size();
        data.push_back(std::move(parsed));
    }
    if (!pointerLine) return fail(static_cast<int>(lines.size()), "no system pointer line");
    const ParsedLine& pointers = data[*pointerLine];
    if (pointers.fields.size() < SystemPointerWords) return fail(pointers.number, "the system pointer line has too few words");
    std::array<std::uint32_t, SystemPointerWords> p{};
    for (int k = 0; k < SystemPointerWords; ++k) {
        const std::string& field = pointers.fields[static_cast<std::size_t>(k)];
        const auto v = strictHex(field);
        // An empty pointer field counts as 0.
        if (!v && !field.empty()) return fail(pointers.number, "system pointer " + std::to_string(k + 1) + " is not hexadecimal");
        p[static_cast<std::size_t>(k)] = v.value_or(0);
    }
    triggers_ = p[6];
    triggerCount_ = p[7];
    if (triggerCount_ > 0x10000) return fail(pointers.number, "too many triggers");

    // Which line a word came from, for messages.
    auto lineOf = [&](std::uint32_t address) {
        // Returns the last line in file order that starts at or below the address, or 0 if none
        // does.
        int best = 0;
        for (const ParsedLine& l : data)
            if (l.address <= address) best = l.number;
        return best;
    };
    // A missing word is always an error; an empty field reads as 0 only when emptyIsZero is set.
    auto word = [&](std::uint32_t address, std::uint32_t& value, bool emptyIsZero) -> bool {
        const auto at = words.find(address);
        if (at == words.end()) return fail(lineOf(address), "record ends before the word at " + hexUpper(address));
        if (at->second.empty() && emptyIsZero) {
            value = 0;
            return true;
        }
        const auto v = strictHex(at->second);
        if (!v) return fail(lineOf(address), "word \"" + at->second + "\" at " + hexUpper(address) + " is not hexadecimal");
        value = *v;
        return true;
    };

    // Modules and ladder form one chain from the first module record.
    std::uint32_t at = p[0];
    // The walk follows links while a word exists at the link, and the guard stops it after 100000
    // records. Types 232C-232E are ladder records and 1-2328 are modules; any other type ends the
    // chain without an error.
    for (int guard = 0; words.count(at) && guard < 100000; ++guard) {
        std::uint32_t type = 0, link = 0;
        if (!word(at, type, false) || !word(at + 4, link, false)) return false;
        if (type >= 0x232C && type <= 0x232E) {
            LadderRecord r;
            r.address = at;
            r.type = static_cast<int>(type);
            // Type, link, 7 contacts and the target make 10 words (40 bytes); 232E adds the two
            // delays and two timers (56 bytes). The link must point right after the record.
            const std::uint32_t size = type == 0x232E ? 56 : 40;
            if (link != at + size) return fail(lineOf(at), "ladder record at " + hexUpper(at) + " links to " + hexUpper(link));
            for (std::uint32_t k = 0; k < 7; ++k)
                if (!word(at + 8 + 4 * k, r.contacts[k], true)) return false;
            if (!word(at + 36, r.target, true)) return false;
            if (type == 0x232E) {
                for (auto [offset, target] : {std::pair{40u, &r.onDelay}, {44u, &r.offDelay}, {48u, &r.onTimer}, {52u, &r.offTimer}})
                    if (!word(at + offset, *target, true)) return false;
            }
            ladder_.push_back(r);
        } else if (type >= 1 && type < 0x2329) {
            // The items run from at+8 up to the link, at most 40 of them: a link of at+48 gives 10
            // items. A link of at+4 wraps the unsigned count and is rejected.
            if (link <= at || (link - at) % 4 != 0 || (link - at) / 4 - 2 > 40)
                return fail(lineOf(at), "module record at " + hexUpper(at) + " links to " + hexUpper(link));
            ModuleRecord r;
            r.address = at;
            r.number = static_cast<int>(type);
            r.behaviour = findBehaviour(r.number);
            for (std::uint32_t a = at + 8; a < link; a += 4) {
                std::uint32_t item = 0;
                if (!word(a, item, true)) return false;
                r.items.push_back(item);
            }
            modules_.push_back(std::move(r));
        } else {
            break;
        }
        at = link;
    }
    ladder_ = inDrawnOrder(ladder_);

    // Table headers, each followed by its row records.
    for (const ParsedLine& l : data) {
        // A table is found only where a line begins with its header word. Header words sit at +4
        // (first row), +12, +16 and +20 (selectors and trigger), +24 (rows) and +28 (columns).
        if (l.fields.empty() || l.fields[0] != "2334") continue;
        TableRecord t;
        t.address = l.address;
        std::uint32_t firstRow = 0, rows = 0, columns = 0;
        if (!word(l.address + 4, firstRow, false) || !word(l.address + 12, t.readSelector, true) ||
            !word(l.address + 16, t.writeSelector, true) || !word(l.address + 20, t.writeTrigger, true) ||
            !word(l.address + 24, rows, false) || !word(l.address + 28, columns, false))
            return false;
        if (rows > 1000 || columns > 1000) return fail(l.number, "table at " + hexUpper(l.address) + " is too large");
        std::uint32_t at = firstRow;
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::uint32_t type = 0, next = 0;
            if (!word(at, type, false) || !word(at + 4, next, false)) return false;
            // A row spans 5 + columns words: type, next, write input, the cells, the output and
            // one word not read. With 3 columns, next must be at+32.
            if (type != 0x2335 || next != at + 4 * columns + 20)
                return fail(lineOf(at), "table row at " + hexUpper(at) + " is not a row record of its table");
            TableRecord::Row row;
            if (!word(at + 8, row.writeInput, true)) return false;
            row.cells.resize(columns);
            for (std::uint32_t c = 0; c < columns; ++c)
                if (!word(at + 12 + 4 * c, row.cells[c], true)) return false;
            if (!word(at + 12 + 4 * columns, row.output, true)) return false;
            t.rows.push_back(std::move(row));
            at = next;
        }
        tables_.push_back(std::move(t));
    }

    // BASIC module records, then the code blocks they name.
    std::vector<std::uint32_t> starts;
    std::uint32_t endRecord = 0;
    for (const ParsedLine& l : data) {
        if (l.fields.empty()) continue;
        if (l.fields[0] == "2339") starts.push_back(l.address);
        if (l.fields[0] == "232F") endRecord = l.address;
    }
    std::vector<std::uint32_t> codeStarts;
    for (const std::uint32_t start : starts) {
        std::uint32_t link = 0, code = 0;
        if (!word(start + 4, link, false) || !word(start + 8, code, false)) return false;
        codeStarts.push_back(code);
    }
    // Sorting and removing duplicates lets modules that name the same code share one block.
    std::sort(codeStarts.begin(), codeStarts.end());
    codeStarts.erase(std::unique(codeStarts.begin(), codeStarts.end()), codeStarts.end());
    const std::uint32_t firstCode = codeStarts.empty() ? 0 : codeStarts.front();
    for (std::size_t b = 0; b < codeStarts.size(); ++b) {
        BasicCodeBlock block;
        block.address = codeStarts[b];
        // The last block ends at the end record when that lies beyond it; otherwise it runs until
        // a word is missing.
        const std::uint32_t end = b + 1 < codeStarts.size() ? codeStarts[b + 1] : (endRecord > block.address ? endRecord : 0xFFFFFFFFu);
        if (!word(block.address, block.localRam, false)) return false;
        for (std::uint32_t a = block.address + 4; a < end && words.count(a); a += 4) {
            std::uint32_t w = 0;
            if (!word(a, w, true)) return false;
            block.words.push_back(w);
        }
        blocks_.push_back(std::move(block));
    }
    for (std::size_t s = 0; s < starts.size(); ++s) {
        BasicModuleRecord r;
        r.address = starts[s];
        std::uint32_t link = 0;
        // These two words were already read without error by the loop above, so the results are
        // not checked.
        word(r.address + 4, link, false);
        word(r.address + 8, r.codeAddress, false);
        // Parameters fill the space from +12 up to the earliest of the link, the first code block
        // and the next BASIC record: a record at 0x100 with its link at 0x11C has 4 parameters.
        std::uint32_t end = std::min(link, firstCode);
        if (s + 1 < starts.size()) end = std::min(end, starts[s + 1]);
        if (end < r.address + 12) return fail(lineOf(r.address), "BASIC record at " + hexUpper(r.address) + " overlaps its code");
        for (std::uint32_t a = r.address + 12; a < end; a += 4) {
            std::uint32_t item = 0;
            if (!word(a, item, true)) return false;
            r.parameters.push_back(item);
        }
        // Each codeAddress is itself in codeStarts, so lower_bound lands on its block.
        r.block = static_cast<std::size_t>(std::lower_bound(codeStarts.begin(), codeStarts.end(), r.codeAddress) - codeStarts.begin());
        basic_.push_back(std::move(r));
    }
    return errors_.empty();
}

// Each scan moves dueUs_ forward in beginScan, so the loop ends; a scan already in progress is
// finished first.
void ControllerModel::runUntilUs(std::int64_t us) {
    while (running_ && dueUs_ <= us) scan();
}

void ControllerModel::scan() {
    if (!running_) return;
    if (!scanning()) beginScan(dueUs_);
    while (!runSlice()) {
    }
}

// The area holds ceil(count/16) 16-bit words of fired bits, followed by as many words of seen
// bits. Each scan copies fired into seen and clears fired, so a trigger is seen for exactly one
// scan. With 20 triggers the seen words start at triggers_+4, and trigger 17 is bit 1 of word
// triggers_+2. setNumber leaves forced bits as they are.
void ControllerModel::moveTriggers() {
    const std::uint32_t used = (triggerCount_ + 15) / 16;
    const std::uint32_t plain = triggers_ + 2 * used;
    for (std::uint32_t k = 0; k < triggerCount_; ++k) {
        const TypedAddress fired = makeTypedAddress(triggers_ + 2 * (k / 16), ValueType::Status, k % 16);
        const TypedAddress seen = makeTypedAddress(plain + 2 * (k / 16), ValueType::Status, k % 16);
        memory_.setNumber(seen, memory_.number(fired));
        memory_.setNumber(fired, 0);
    }
}

void ControllerModel::beginScan(std::int64_t startUs) {
    if (!running_) return;
    const std::int64_t periodUs = periodMs_ * std::int64_t{1000};
    // With a 10 ms period and a due time of 100000 us, a start at 100000 moves the due time to
    // 110000. A start at 125000 is late by a full period or more, so it counts an overrun and the
    // due time becomes 135000.
    if (startUs - dueUs_ >= periodUs) {
        memory_.setNumber(ControllerMemory::ScanOverruns, memory_.number(ControllerMemory::ScanOverruns) + 1);
        dueUs_ = startUs + periodUs;
    } else {
        dueUs_ += periodUs;
    }
    // The first scan covers the period before it.
    dtSeconds_ = static_cast<double>(scans_ == 0 ? periodUs : startUs - startUs_) / 1e6;
    startUs_ = startUs;
    ++scans_;
    slice_ = 0;
}

// Returns true once the scan has no slice left; slice_ is -1 between scans.
bool ControllerModel::runSlice() {
    if (!running_ || slice_ < 0) return true;
    if (slice_ == 0) {
        moveTriggers();
        const double now = seconds();
        stimulus_.apply(cards_, now);
        const double calendar = calendarStartSeconds_ + now;
        if (plant_) plant_->step(cards_, dtSeconds_, std::fmod(calendar, 86400.0) / 3600);
        // I/O behaviours run before the others, each pass in chain order.
        for (const bool io : {true, false})
            for (ModuleRecord& m : modules_) {
                if (m.behaviour && m.behaviour->io == io)
                    m.behaviour->step(ModuleStep(memory_, cards_, m, dtSeconds_, now, scans_, calendar));
            }
        for (const TableRecord& t : tables_) runTable(t);
        for (const LadderRecord& r : ladder_) runLadder(r);
    } else {
        BasicModuleRecord& b = basic_[static_cast<std::size_t>(slice_ - 1)];
        if (b.fault == BasicFault::None) runBasic(b);
    }
    // Faulted modules take no time: the scan goes on to the next one that runs.
    ++slice_;
    while (slice_ > 0 && static_cast<std::size_t>(slice_) <= basic_.size() &&
           basic_[static_cast<std::size_t>(slice_ - 1)].fault != BasicFault::None)
        ++slice_;
    // Stepping past the last BASIC module ends the scan.
    if (static_cast<std::size_t>(slice_) > basic_.size()) slice_ = -1;
    return slice_ < 0;
}

void ControllerModel::runTable(const TableRecord& t) {
    // The selector's value is a 1-based column, truncated: 2.7 picks the second column. A zero
    // selector, no rows, or a value outside 1..columns gives no column.
    const auto column = [&](TypedAddress selector) -> std::optional<std::size_t> {
        const double c = selector != 0 ? memory_.number(selector) : 0;
        if (t.rows.empty() || c < 1 || c > static_cast<double>(t.rows.front().cells.size())) return std::nullopt;
        return static_cast<std::size_t>(c) - 1;
    };
    // While the trigger bit is on, each row with a write input copies it into its selected cell;
    // constant cells are skipped, and string cells copy text.
    if (t.writeTrigger != 0 && memory_.status(t.writeTrigger))
        if (const auto c = column(t.writeSelector))
            for (const TableRecord::Row& row : t.rows)
                if (row.writeInput != 0 && !memory_.hasConstant(addressOf(row.cells[*c]))) {
                    if (valueTypeOf(row.cells[*c]) == ValueType::String) memory_.setText(row.cells[*c], memory_.text(row.writeInput));
                    else memory_.setNumber(row.cells[*c], memory_.number(row.writeInput));
                }
    // Reading follows writing, so a value written in this call reaches the outputs in the same
    // scan; rows without an output or without a cell are skipped.
    if (const auto c = column(t.readSelector))
        for (const TableRecord::Row& row : t.rows) {
            if (row.output == 0 || row.cells[*c] == 0) continue;
            if (valueTypeOf(row.output) == ValueType::String) memory_.setText(row.output, memory_.text(row.cells[*c]));
            else memory_.setNumber(row.output, memory_.number(row.cells[*c]));
        }
}

void ControllerModel::runLadder(const LadderRecord& r) {
    // Zero contact words are skipped, so a rung without contacts has power.
    bool power = true;
    for (const std::uint32_t c : r.contacts) {
        if (c == 0) continue;
        const bool state = memory_.status(c & ~ClosedContact);
        power = power && ((c & ClosedContact) ? !state : state);
    }
    // 232C follows its rung; 232D only ever sets its target.
    if (r.type == 0x232C) {
        memory_.setNumber(r.target, power);
        return;
    }
    if (r.type == 0x232D) {
        if (power) memory_.setNumber(r.target, 1);
        return;
    }
    // The coil follows its rung after the ON delay and drops after the OFF delay; the timers
    // count the milliseconds of the pending change by the clock. The scan that first sees the
    // change counts one period, not the time since the scan before, which the change may have
    // come at the end of.
    const bool coil = memory_.status(r.target);
    // Delays are held in seconds and the timers in milliseconds.
    const double onDelayMs = memory_.number(r.onDelay) * 1000, offDelayMs = memory_.number(r.offDelay) * 1000;
    double onMs = memory_.number(r.onTimer), offMs = memory_.number(r.offTimer);
    bool next = coil;
    if (power) {
        offMs = 0;
        if (!coil) {
            // A zero timer means the change has just appeared. With a 10 ms period and a 25 ms
            // delay, the timer reads 10, 20 and 30, and the coil comes on in the third scan.
            onMs = onMs == 0 ? periodMs_ : onMs + dtSeconds_ * 1000;
            if (onMs >= onDelayMs) next = true;
        }
    } else {
        onMs = 0;
        if (coil) {
            offMs = offMs == 0 ? periodMs_ : offMs + dtSeconds_ * 1000;
            if (offMs >= offDelayMs) next = false;
        }
    }
    // Without a timer word the count is not stored, so it starts again from one period in every
    // scan.
    if (r.onTimer != 0) memory_.setNumber(r.onTimer, onMs);
    if (r.offTimer != 0) memory_.setNumber(r.offTimer, offMs);
    // The target is written only on a change.
    if (next != coil) memory_.setNumber(r.target, next);
}

void ControllerModel::measureStringRooms() {
    // Every RAM address the program names bounds the room of the string below it.
    std::set<std::uint32_t> named;
    std::set<std::uint32_t> strings;
    auto note = [&](std::uint32_t word) {
        const std::uint32_t address = addressOf(word & ~ClosedContact);
        // Addresses outside RAM, such as constants and system words, neither bound nor get a room.
        if (address < RamBase || address > RamLast) return;
        named.insert(address);
        if (valueTypeOf(word) == ValueType::String) strings.insert(address);
    };
    for (const ModuleRecord& m : modules_)
        for (const TypedAddress item : m.items) note(item);
    for (const LadderRecord& r : ladder_) {
        for (const std::uint32_t c : r.contacts) note(c);
        for (const TypedAddress a : {r.target, r.onDelay, r.offDelay, r.onTimer, r.offTimer}) note(a);
    }
    for (const BasicModuleRecord& b : basic_)
        for (const TypedAddress p : b.parameters) note(p);
    // BASIC locals (untyped words in the code) bound the strings below them; a local string has
    // no declared length and keeps the longest.
    for (const BasicCodeBlock& block : blocks_)
        for (const std::uint32_t word : block.words)
            if (word >= RamBase && word <= RamLast) note(word);
    // The room is the distance in bytes to the next named address: a string at 0x2000 with 0x2010
    // named next gets 16. The highest string, or any larger gap, is held to MaxStringLength.
    for (const std::uint32_t s : strings) {
        const auto next = named.upper_bound(s);
        const std::size_t room = next == named.end() ? ControllerMemory::MaxStringLength : *next - s;
        memory_.setStringRoom(s, std::min(room, ControllerMemory::MaxStringLength));
    }
}

// Modules without behaviour are named from the library when it defines them. Only then are their
// output items, from inputsAndConstants() on, marked so the watch shows NotSimulated for them.
void ControllerModel::listNotSimulated() {
    for (const ModuleRecord& m : modules_) {
        if (m.behaviour) continue;
        const Modul* definition = library_ && library_->isDefined(m.number) ? &library_->definition(m.number) : nullptr;
        notSimulatedModules_.push_back((definition ? definition->name + " (module " + std::to_string(m.number) + ")"
                                                   : "module " + std::to_string(m.number)) +
                                       " at " + hexUpper(m.address));
        log("not simulated: " + notSimulatedModules_.back());
        if (!definition) continue;
        for (std::size_t k = static_cast<std::size_t>(definition->inputsAndConstants()); k < m.items.size(); ++k)
            if (m.items[k] != 0) notSimulated_.insert(m.items[k]);
    }
}

void ControllerModel::ioPoints(std::set<CardPoint>& inputs, std::set<CardPoint>& outputs) const {
    for (const ModuleRecord& m : modules_) {
        // Only I/O behaviours with at least three items give a point; the point is built from
        // items 2, 1 and 0 in that order.
        if (!m.behaviour || !m.behaviour->io || m.items.size() < 3) continue;
        const CardPoint point{static_cast<int>(memory_.number(m.items[2])), static_cast<int>(memory_.number(m.items[1])),
                              static_cast<int>(memory_.number(m.items[0]))};
        (isOutputModule(m.number) ? outputs : inputs).insert(point);
    }
}

std::string ControllerModel::watchText(TypedAddress address) const {
    // Marked outputs of unsimulated modules come first. The address of a BASIC record shows its
    // fault as the enumerator's integer, and anything else shows memory.
    if (notSimulated_.count(address)) return NotSimulated;
    for (const BasicModuleRecord& b : basic_)
        if (b.address == addressOf(address)) return std::to_string(static_cast<int>(b.fault));
    return memory_.watchText(address);
}

}  // namespace z7
