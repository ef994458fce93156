/*
 * Works out how much RAM each module instance and each BASIC module needs, keeps a stored block
 * when it still fits, and otherwise asks FindRamBlock for a new one. It then walks the block and
 * gives each output or parameter an address in the symbol tables. The ramPass argument picks the
 * work. Pass 1 reports size errors and re-marks the blocks that are kept. Pass 2 allocates, stores
 * the result back in the project and lays out the names. Pass 3 registers constants.
 * SizeBasicObjects reads the object files that pass 2 registered, and PlaceTimers and
 * PlaceTriggers address the timer and trigger names that the layout collected.
 */
#include "compiler/RamAssignment.h"

#include "app/BasicModuleLine.h"
#include "app/Text.h"
#include "compiler/SizeBindings.h"
#include "library/ModuleNumbers.h"

#include <algorithm>

namespace z7 {

namespace {

// Sizes read from one instance's bindings; a field keeps its default when the binding is empty or
// unreadable, and valid turns false only for an unreadable binding.
struct InstanceSizes {
    std::uint64_t arrayCount = DefaultArrayCount;
    std::uint64_t stringLength = DefaultStringLength;
    std::uint32_t module168Element = 4;
    bool valid = true;
};

// Counts the bindings of items 5 to 24 longer than three characters (n), and how many of them name
// a status database (k). All status names together take one 4-byte word, plus 4 bytes. For
// example, n=5 and k=2 give (5-2+1)*4+4 = 20, while n=5 and k=0 give 5*4+4 = 24.
std::uint32_t module168ElementSize(const Jobrecord& instance, const StatusNames& statusNames) {
    std::uint32_t n = 0;
    std::uint32_t k = 0;
    for (int item = 5; item <= 24; ++item) {
        const std::string& b = instance.binding(item);
        if (b.size() <= 3) continue;
        ++n;
        if (statusNames.count(b)) ++k;
    }
    return k > 0 ? (n - k + 1) * 4 + 4 : n * 4 + 4;
}

// Only output entries are scanned: those after the inputs and constants, capped at MaxEntries.
InstanceSizes sizesOf(const Jobrecord& instance, const Modul& definition, const StatusNames& statusNames) {
    InstanceSizes s;
    // Item 1 counts only for a module with an array output, item 2 only for one with a string output.
    bool arrays = false;
    bool strings = false;
    for (int j = definition.inputsAndConstants() + 1; j <= definition.entryTotal() && j <= MaxEntries; ++j) {
        arrays = arrays || definition.entry(j).isArray();
        strings = strings || definition.entry(j).databaseLetter() == 'S';
    }
    // A bad binding leaves the default in place, so the block is still sized; only the error is
    // recorded.
    if (arrays && !readSizeBinding(instance.bindings[1], DefaultArrayCount, s.arrayCount)) s.valid = false;
    if (strings && !readSizeBinding(instance.bindings[2], DefaultStringLength, s.stringLength)) s.valid = false;
    if (instance.definitionNumber == EventLogModule) s.module168Element = module168ElementSize(instance, statusNames);
    return s;
}

// Bytes one element of output item j takes.
std::uint64_t elementSize(const Jobrecord& instance, const ModuleEntry& entry, bool firstOutput, const InstanceSizes& sizes) {
    // Only the first output of these two module numbers gets a fixed or computed element size;
    // later outputs fall through to the letter rules.
    if (firstOutput && instance.definitionNumber == TrendLogModule) return 16;
    if (firstOutput && instance.definitionNumber == EventLogModule) return sizes.module168Element;
    // For example, a string length of 40 gives (40/4+1)*4 = 44 bytes per element.
    if (entry.databaseLetter() == 'S') return stringElementSize(sizes.stringLength);
    return 4;
}

// Sums every output in entry order, multiplying array entries by the array count. The sum is
// clamped to SizeCeiling at each step, so a huge binding saturates instead of wrapping. For
// example, a status output followed by an array of 10 floats gives 4 + 10*4 = 44.
std::uint64_t blockSize(const Jobrecord& instance, const Modul& definition, const InstanceSizes& sizes) {
    std::uint64_t size = 0;
    const int first = definition.inputsAndConstants() + 1;
    for (int j = first; j <= definition.entryTotal() && j <= MaxEntries; ++j) {
        const ModuleEntry& entry = definition.entry(j);
        const std::uint64_t element = elementSize(instance, entry, j == first, sizes);
        size = std::min(size + (entry.isArray() ? sizeProduct(element, sizes.arrayCount) : element), SizeCeiling);
    }
    return size;
}

// Gives each output an address from ramStart upward, in the same entry order that blockSize sums.
// Timer and trigger entries only enter their tables here; PlaceTimers and PlaceTriggers address
// those tables later.
void layOutInstance(CompileContext& context, const Jobrecord& instance, const Modul& definition, const InstanceSizes& sizes) {
    std::uint32_t p = instance.ramStart;
    const int first = definition.inputsAndConstants() + 1;
    for (int j = first; j <= definition.entryTotal() && j <= MaxEntries; ++j) {
        const ModuleEntry& entry = definition.entry(j);
        const std::string& b = instance.binding(j);
        if (entry.grouping() == 'T') {
            context.symbols.addTimer(b);
            continue;
        }
        if (entry.grouping() == 'G') {
            context.symbols.addTrigger(b);
            continue;
        }
        // Without a block (it was not found) no address is given; the compile has its error already.
        if (instance.ramStart == 0) continue;
        // A found block lies in RAM, so every step below stays inside its 32-bit range.
        const auto n = static_cast<std::uint32_t>(entry.isArray() ? sizes.arrayCount : 1);
        // Any letter other than these four gets no symbol and does not move p.
        switch (entry.databaseLetter()) {
        case 'D':
            context.symbols.addStatus(b, p);
            p += n * 4;
            break;
        case 'F':
            context.symbols.addFloat(b, p);
            p += n * 4;
            break;
        case 'I':
            context.symbols.addInteger(b, p);
            p += n * static_cast<std::uint32_t>(elementSize(instance, entry, j == first, sizes));
            break;
        case 'S':
            context.symbols.addString(b, p, sizes.stringLength);
            p += n * static_cast<std::uint32_t>(stringElementSize(sizes.stringLength));
            break;
        default:
            break;
        }
    }
}

}  // namespace

// Collected into a set so that module168ElementSize can test each binding with a single lookup.
StatusNames statusNamesOf(const CompileContext& context) {
    StatusNames names;
    for (const std::string& name : context.lists.namesOf(DatabaseKind::Status)) names.insert(name);
    return names;
}

void AssignInstanceRam(CompileContext& context, int ramPass, const StatusNames& statusNames) {
    Project& project = context.project;
    for (int number = 1; number <= project.instanceCount(); ++number) {
        Jobrecord& instance = project.instance(number);
        const Modul& definition = context.library.definition(instance.definitionNumber);
        // Pass 3 registers the input and constant bindings with the code of their entry.
        if (ramPass == 3)
            for (int j = 1; j <= definition.inputsAndConstants() && j <= MaxEntries; ++j)
                context.symbols.constants.registerConstant(instance.binding(j),
                                                          definition.entry(j).code);
        const InstanceSizes sizes = sizesOf(instance, definition, statusNames);
        // Reported only in pass 1, so the error appears once rather than in every pass.
        if (!sizes.valid && ramPass == 1) context.reportError("Size is not a whole number in " + cut(instance.name, MaxNameLength));
        const std::uint64_t size = blockSize(instance, definition, sizes);
        // The stored range is inclusive. For example, start 0x410000 and end 0x41002B hold 44
        // bytes, so a need of 44 keeps the block and a need of 48 drops it. A larger block than
        // needed is kept.
        const std::int64_t stored = static_cast<std::int64_t>(instance.ramEnd) - static_cast<std::int64_t>(instance.ramStart) + 1;
        if (stored < 0 || static_cast<std::uint64_t>(stored) < size) {
            instance.ramStart = 0;
            instance.ramEnd = 0;
        }
        // Only pass 2 allocates. The project is marked changed because the new range is stored in
        // the instance.
        if (ramPass == 2 && instance.ramStart == 0) {
            project.markChanged();
            const RamBlock block = FindRamBlock(context, allocationSize(size), instance.name);
            if (block.found()) {
                instance.ramStart = block.first();
                instance.ramEnd = block.end;
            }
        }
        // Re-marking kept blocks in pass 1 stops pass 2's first-fit allocations from overlapping
        // them. Blocks that turned out too small were already cleared above, so they are not
        // marked.
        if (ramPass == 1 && instance.ramStart > 0) ReserveRange(context, instance.ramStart, instance.ramEnd);
        // Runs after allocation, so layout sees a start found in this same pass.
        if (ramPass == 2) layOutInstance(context, instance, definition, sizes);
    }
}

namespace {

// Bytes of one BASIC parameter (inputs take none); false when its shape is not readable.
bool basicParameterSize(const BasicParameter& parameter, std::uint64_t& size) {
    // Strings take their length per element (40 when no length is given) and other kinds take 4.
    // For example, "MSG$[20]" gives 20 bytes and "LEVEL(3,4)" gives 3*4*4 = 48. The size is set
    // from whatever was read even when ok is false.
    size = 0;
    if (parameter.kind == 'I') return true;
    std::uint64_t elements = 1;
    std::int64_t length = -1;
    const bool ok = readBasicFieldShape(parameter.value, elements, length);
    const std::uint64_t each = parameter.kind == 's' ? (length < 0 ? DefaultStringLength : static_cast<std::uint64_t>(length)) : 4;
    size = sizeProduct(elements, each);
    return ok;
}

// The characters a BASIC string parameter ("MSG$[20]") holds.
std::uint64_t basicStringLength(const BasicParameter& parameter) {
    std::uint64_t elements = 1;
    std::int64_t length = -1;
    readBasicFieldShape(parameter.value, elements, length);
    return length < 0 ? DefaultStringLength : static_cast<std::uint64_t>(length);
}

}  // namespace

// Handles each BASIC module line: it sizes the parameters, checks the stored block and, in pass 2,
// allocates a block, rewrites the line and gives addresses in parameter order.
void AssignBasicRam(CompileContext& context, int ramPass) {
    Project& project = context.project;
    for (std::string& line : project.basicModules) {
        BasicModuleLine module = parseBasicModuleLine(line);
        // Without a source file name there is nothing to link; the emission reports it.
        if (module.fileName.empty()) continue;
        std::uint64_t size = 0;
        bool shapesOk = true;
        for (const BasicParameter& parameter : module.parameters) {
            std::uint64_t parameterSize = 0;
            // The call comes before the && so that every parameter is still summed after one has
            // failed.
            shapesOk = basicParameterSize(parameter, parameterSize) && shapesOk;
            size = std::min(size + parameterSize, SizeCeiling);
        }
        if (!shapesOk && ramPass == 1) context.reportError("Size is not a whole number in BASIC module " + cut(module.name, MaxNameLength));
        std::uint32_t start = module.ramStart;
        const std::uint32_t end = module.ramEnd;
        // A module without variables holds the one-byte block that a request of 0 bytes gives;
        // that block is kept, not allocated anew in every compile.
        const std::uint64_t held = std::max<std::uint64_t>(size, 1);
        // The stored block must match the need exactly, unlike an instance block. For example, a
        // need of 48 at 0x410000 needs end 0x41002F, and a need of 0 needs end equal to start. Any
        // mismatch, including start 0, drops the block.
        if (static_cast<std::uint64_t>(start) + held != static_cast<std::uint64_t>(end) + 1) start = 0;
        if (ramPass == 1 && start > 0) ReserveRange(context, start, end);
        // Passes 1 and 3 stop here; only pass 2 allocates and fills the symbols.
        if (ramPass != 2) continue;
        if (start == 0) {
            const RamBlock block = FindRamBlock(context, allocationSize(size), module.name);
            if (block.found()) {
                module.ramStart = block.first();
                module.ramEnd = block.end;
                // The module line is rewritten so that the project stores the new block.
                line = basicModuleText(module);
                start = block.first();
                project.markChanged();
            }
        }
        std::uint32_t p = start;
        for (const BasicParameter& parameter : module.parameters) {
            const std::string& name = parameter.value;
            switch (parameter.kind) {
            // Inputs, timers and triggers take no RAM; only their names are registered.
            case 'I': context.symbols.constants.registerConstant(name, "XXXX"); break;
            case 'm': context.symbols.addTimer(name); break;
            case 't': context.symbols.addTrigger(name); break;
            default: break;
            }
            // Without a block (it was not found) no address is given; the compile has its error already.
            if (start > 0) switch (parameter.kind) {
            case 'f': context.symbols.addFloat(name, p); break;
            case 'i': context.symbols.addInteger(name, p); break;
            case 'n': context.symbols.addStatus(name, p); break;
            case 's': context.symbols.addString(name, p, basicStringLength(parameter)); break;
            default: break;
            }
            // Advances by the same per-parameter size that was summed above, so the addresses stay
            // inside the block.
            if (parameter.kind != 'I' && parameter.kind != 'm' && parameter.kind != 't') {
                std::uint64_t parameterSize = 0;
                basicParameterSize(parameter, parameterSize);
                p += static_cast<std::uint32_t>(parameterSize);  // inside the block that was found
            }
        }
        // Registered even when no block was found, so that SizeBasicObjects still reads the file.
        context.basicObjects.registerFile(objectFileNameOf(module.fileName));
    }
}

// Field 1 of each object file's summary is its local RAM and field 2 its code size. The local
// block is sized from the largest local value plus 1200 over all files, and one block is shared by
// every BASIC module. The constant lines are registered whether or not the summary is good.
void SizeBasicObjects(CompileContext& context) {
    if (context.project.basicModules.empty()) return;
    std::int64_t localNeed = 0;
    for (BasicObjectTable::Entry& entry : context.basicObjects.entries()) {
        const BasicObjectFile* object = readObjectFile(context, entry.fileName);
        if (!object) {
            context.reportError("Cannot find " + entry.fileName);
            continue;
        }
        if (!object->hasSummary) context.reportError("Bad summary line in " + entry.fileName);
        if (object->hasSummary) {
            std::int32_t local = 0;
            std::int32_t code = 0;
            if (!object->summaryNumber(1, local) || !object->summaryNumber(2, code) || local < 0 || code < 0 ||
                code > static_cast<std::int32_t>(FlashSize)) {
                context.reportError("Bad summary line in " + entry.fileName);
            } else {
                localNeed = std::max<std::int64_t>(localNeed, std::int64_t {local} + 1200);
                entry.codeSize = static_cast<std::uint32_t>(code);
            }
        }
        // A lone quote field is the empty string, a field starting with a quote is a string
        // literal registered without that quote, and any other field is registered with "XXXX".
        for (const std::string& line : object->constantLines)
            for (const std::string& field : splitFields(line)) {
                if (field == "'") context.symbols.constants.registerEmptyString();
                else if (startsWith(field, "'")) context.symbols.constants.registerConstant(field.substr(1), "SXXC");
                else context.symbols.constants.registerConstant(field, "XXXX");
            }
    }
    // Capped at one more than the map holds, so an oversized need fails in FindRamBlock instead of
    // wrapping when narrowed to 32 bits. When no file has a good summary, the request is 0.
    const std::uint32_t need = static_cast<std::uint32_t>(std::min<std::int64_t>(localNeed, RamMap::Entries + 1));
    const RamBlock block = FindRamBlock(context, need, "BASIC modules local RAM");
    context.basicLocalRam = block.found() ? block.first() : 0;
}

// Gives one 4-byte word to each timer, in table order. For example, three timers in a block at
// 0x410100 get 410100, 410104 and 410108. When no block is found, the addresses count from 0.
void PlaceTimers(CompileContext& context) {
    SymbolTable& timers = context.symbols.timers;
    const RamBlock block = FindRamBlock(context, static_cast<std::uint32_t>(timers.size() * 4), "Timers");
    const std::uint32_t start = block.found() ? block.first() : 0;
    context.systemPointers.tmrs = start;
    context.systemPointers.timerCount = static_cast<std::uint32_t>(timers.size());
    for (std::size_t k = 0; k < timers.size(); ++k) timers.setAddress(k, hexUpper(start + 4 * static_cast<std::uint32_t>(k)));
}

// Gives each trigger one bit, 16 bits to a 2-byte word, in a block of (n/16+1)*4 bytes.
void PlaceTriggers(CompileContext& context) {
    SymbolTable& triggers = context.symbols.triggers;
    const std::size_t n = triggers.size();
    const RamBlock block = FindRamBlock(context, static_cast<std::uint32_t>((n / 16 + 1) * 4), "Triggers");
    const std::uint32_t start = block.found() ? block.first() : 0;
    context.systemPointers.trigs = start;
    context.systemPointers.triggerCount = static_cast<std::uint32_t>(n);
    // Appends a plain-named copy of each trigger and renames the original to "@" plus its name.
    // Rows 0 to n-1 then hold the "@" names and rows n to 2n-1 the plain names.
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = triggers.rows()[i].name;
        triggers.add(name, "");
        triggers.rename(i, "@" + name);
    }
    std::uint32_t p = start;
    std::uint32_t bit = 0;
    // The bit number goes in bit 27 and up, above the word address. After 16 bits the next 2-byte
    // word starts.
    const auto give = [&](std::size_t row) {
        if (bit > 15) {
            bit = 0;
            p += 2;
        }
        triggers.setAddress(row, hexUpper((bit << 27) | p | StatusTypeBits));
        ++bit;
    };
    for (std::size_t i = 0; i < n; ++i) give(i);
    // The plain names start a fresh word. For example, n=20 gives an 8-byte block: the "@" rows
    // fill start (bits 0 to 15) and start+2 (bits 0 to 3), and the plain rows fill start+4 and
    // start+6 the same way.
    bit = 0;
    p += 2;
    for (std::size_t i = n; i < 2 * n; ++i) give(i);
}

}  // namespace z7
