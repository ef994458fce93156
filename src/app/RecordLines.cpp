/*
 * Turns single records of the project file into "|" lines and back: card slots, module instances,
 * telemetry rows and ladder rungs. Module lines depend on the DefinitionLayout. It sets how many
 * bindings are written, where RAM addresses may start when a line is read, and which output
 * bindings are rebuilt from the instance name instead of taken from the file. A parser that
 * refuses a field names it cut to 20 characters.
 */
#include "app/RecordLines.h"

#include "app/DefinitionLayout.h"
#include "app/Text.h"

#include <algorithm>

namespace z7 {

namespace {

constexpr int UnlimitedBindings = 9000;  // definitions numbered from here store no bindings

// An empty field is 0; anything else must be a whole decimal number.
bool number(const std::string& text, int& value) {
    if (text.empty()) {
        value = 0;
        return true;
    }
    return parseInt(text, value);
}

int storedBindingCount(const Jobrecord& instance, const DefinitionLayout& library) {
    // At or above UnlimitedBindings no bindings are written at all.
    if (instance.definitionNumber >= UnlimitedBindings) return 0;
    if (!library.isDefined(instance.definitionNumber)) {
        // Without its definition (a library that failed to load, or an older one) the instance keeps
        // the bindings it was read with, so that saving does not throw them away.
        int last = 0;
        for (int b = 1; b <= MaxEntries; ++b)
            if (!instance.binding(b).empty()) last = b;
        return last;
    }
    const int n = instance.definitionNumber;
    // A defined instance writes its inputs, constants and outputs, capped at MaxEntries.
    return std::min(library.inputsAndConstants(n) + library.outputCount(n), MaxEntries);
}

}  // namespace

std::string cardLine(const CageSlots& slots) {
    std::string line;
    for (int value : slots) appendFields(line, {std::to_string(value)});
    return line;
}

bool parseCardLine(const std::string& line, CageSlots& slots, std::string& problem) {
    const std::vector<std::string> fields = splitFields(line);
    // A slot with no field gets 0, and fields beyond the slots are ignored.
    for (std::size_t s = 0; s < slots.size(); ++s) {
        slots[s] = 0;
        if (s < fields.size() && !number(fields[s], slots[s])) {
            problem = "card slot \"" + cut(fields[s], 20) + "\" is not a number";
            return false;
        }
    }
    return true;
}

std::string moduleLine(const Jobrecord& instance, const DefinitionLayout& library) {
    std::string line;
    line.reserve(64 + instance.name.size() + instance.notes.size() + 24 * MaxEntries);
    // Layout: category|definition,aux1,aux2,notes|name|bindings...|$ramStart|$ramEnd.
    line.append(std::to_string(instance.category)).append("|").append(std::to_string(instance.definitionNumber));
    line.append(",").append(std::to_string(instance.aux1)).append(",").append(std::to_string(instance.aux2));
    // The notes are the last comma piece; the reader takes everything after the third comma as
    // notes, so commas in them survive.
    line.append(",").append(encodeNotes(instance.notes)).append("|").append(instance.name).append("|");
    const int bindings = storedBindingCount(instance, library);
    for (int b = 1; b <= bindings; ++b) appendFields(line, {instance.binding(b)});
    line.append("$").append(hexUpper(instance.ramStart)).append("|$").append(hexUpper(instance.ramEnd));
    return line;
}

bool parseModuleLine(const std::string& line, const DefinitionLayout& library, Jobrecord& instance, std::string& problem) {
    const std::vector<std::string> fields = splitFields(line);
    // The instance is reset so that nothing from an earlier line carries over.
    instance = Jobrecord {};
    if (!number(fields[0], instance.category)) {
        problem = "module category \"" + cut(fields[0], 20) + "\" is not a number";
        return false;
    }
    const std::string numbers = fields.size() >= 2 ? fields[1] : std::string();
    std::size_t pos = 0;
    int* targets[] = {&instance.definitionNumber, &instance.aux1, &instance.aux2};
    for (int* target : targets) {
        const std::size_t comma = numbers.find(',', pos);
        // Once the pieces run out, pos is past the end and each remaining number reads as an empty
        // piece, which is 0.
        const std::string piece = pos > numbers.size() ? std::string()
                                  : numbers.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (!number(piece, *target)) {
            problem = "module number \"" + cut(piece, 20) + "\" is not a number";
            return false;
        }
        // numbers.size() + 1 marks that no comma was left: "12,3" gives definition 12, aux1 3,
        // aux2 0 and no notes.
        pos = comma == std::string::npos ? numbers.size() + 1 : comma + 1;
    }
    if (pos <= numbers.size()) instance.notes = decodeNotes(numbers.substr(pos));
    if (fields.size() >= 3) instance.name = cut(fields[2], MaxNameLength);

    const int n = instance.definitionNumber;
    const int inputsAndConstants = n >= UnlimitedBindings ? 0 : library.inputsAndConstants(n);
    bool haveStart = false;
    // Field f holds binding f - 2, so field 3 is binding 1.
    for (std::size_t f = 3; f < fields.size(); ++f) {
        const int count = static_cast<int>(f) - 2;
        const std::string& field = fields[f];
        // A "$" field counts as a RAM address only beyond the inputs and constants, so "$" text
        // among the inputs stays a binding. The first address is ramStart and every later one
        // overwrites ramEnd.
        if (field.size() >= 2 && field[0] == '$' && count > inputsAndConstants) {
            (haveStart ? instance.ramEnd : instance.ramStart) = readHexField(field);
            haveStart = true;
        } else if (count <= MaxEntries) {
            instance.binding(count) = cut(field, MaxBindingLength);
        }
    }
    // Output bindings are rebuilt as the name, a dot and the layout's suffix, replacing whatever
    // the file held for them.
    if (instance.definitionNumber < UnlimitedBindings) {
        for (int e = inputsAndConstants + 1; e <= inputsAndConstants + library.outputCount(n) && e <= MaxEntries; ++e)
            instance.binding(e) = cut(instance.name + "." + library.suffix(n, e), MaxBindingLength);
    }
    return true;
}

std::string telemetryLine(const TelemetryRow& row) { return joinFields(row); }

TelemetryRow parseTelemetryLine(const std::string& line) {
    const std::vector<std::string> fields = splitFields(line);
    TelemetryRow row;
    // Missing fields stay empty and extra fields are ignored.
    for (std::size_t f = 0; f < row.size() && f < fields.size(); ++f) row[f] = fields[f];
    return row;
}

std::string ladderLine(const LadderRung& rung) {
    std::string line;
    // Layout: every kind, then every text, then the on delay, the off delay and the status address
    // as "$" and upper hex.
    for (int k : rung.kinds) appendFields(line, {std::to_string(k)});
    appendFields(line, rung.texts);
    appendFields(line, {rung.onDelay, rung.offDelay, "$" + hexUpper(rung.statusAddress)});
    return line;
}

bool parseLadderLine(const std::string& line, LadderRung& rung, std::string& problem) {
    const std::vector<std::string> fields = splitFields(line);
    // field counts from 1 and gives an empty text past the end, so a short line leaves its later
    // cells at 0 or empty.
    auto field = [&](std::size_t n) { return n <= fields.size() ? fields[n - 1] : std::string(); };
    for (std::size_t c = 0; c < rung.kinds.size(); ++c) {
        if (!number(field(c + 1), rung.kinds[c])) {
            problem = "ladder cell \"" + cut(field(c + 1), 20) + "\" is not a number";
            return false;
        }
    }
    // Texts are read from field 9 on, the delays from fields 17 and 18 and the address from field
    // 19.
    for (std::size_t c = 0; c < rung.texts.size(); ++c) rung.texts[c] = field(c + 9);
    rung.onDelay = cut(field(17), MaxDelayLength);
    rung.offDelay = cut(field(18), MaxDelayLength);
    const std::string address = field(19);
    // An address without a leading "$" reads as 0.
    rung.statusAddress = startsWith(address, "$") ? readHexField(address) : 0;
    return true;
}

}  // namespace z7
