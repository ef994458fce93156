/*
 * Implements the context's error counting and progress reporting, plus free helpers the emitters
 * share: a per-compile cache of BASIC object files, symbol lookups, and RAM map allocation and
 * re-marking. reportError stops adding once the count reaches ReportCap. reportEmitError also
 * limits reports to the writing pass, because both passes run the same emitters. step and setGauge
 * call the progress hook and then poll for a halt.
 */
#include "compiler/CompileContext.h"

#include "app/Files.h"
#include "app/Text.h"

namespace z7 {

CompileSettings CompileSettings::from(const Preferences& preferences) {
    CompileSettings s;
    s.systemDirectory = preferences.systemDirectory;
    s.basicDirectory = preferences.basicDirectory;
    s.alphabetizeModules = preferences.alphabetizeModules;
    s.flagDuplicateNames = preferences.flagDuplicateNames;
    return s;
}

CompileContext::CompileContext(Project& project_, const ModuleLibrary& library_, CompileSettings settings_, CompileHooks hooks_)
    : project(project_), library(library_), settings(std::move(settings_)), hooks(std::move(hooks_)) {}

void CompileContext::addError(const std::string& message) {
    errors.add(message);
    ++errorCount;
}

// With 19 errors counted, the next message is added and the count becomes 20. After that, calls
// return false and the count stays at 20.
bool CompileContext::reportError(const std::string& message) {
    if (!mayReport()) return false;
    addError(message);
    return true;
}

// Reporting only in pass 2 keeps each emit error from appearing twice.
bool CompileContext::reportEmitError(const std::string& message) { return writing() && reportError(message); }

void CompileContext::step(const std::string& text, int gauge) {
    stepText_ = text;
    gauge_ = gauge;
    if (hooks.progress) hooks.progress(stepText_, gauge_);
    // Halt is polled after each progress report, so a cancel takes effect at the next step or
    // gauge update.
    pollHalt();
}

void CompileContext::setGauge(int gauge) {
    gauge_ = gauge;
    if (hooks.progress) hooks.progress(stepText_, gauge_);
    pollHalt();
}

void CompileContext::pollHalt() {
    if (hooks.haltRequested && hooks.haltRequested()) halt = true;
}

// Success and failure are both cached, so a missing or unreadable file is tried only once per
// compile. The returned pointer refers into a std::map node and stays valid as the map grows.
const BasicObjectFile* readObjectFile(CompileContext& context, const std::string& fileName) {
    auto it = context.objectFiles.find(fileName);
    if (it == context.objectFiles.end()) {
        std::vector<std::string> lines;
        std::string error;
        std::optional<BasicObjectFile> object;
        if (readTextLines(pathIn(context.settings.basicDirectory, fileName), lines, error)) object = parseBasicObjectFile(lines);
        it = context.objectFiles.emplace(fileName, std::move(object)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::string LookupAddress(const CompileContext& context, const std::string& name) {
    return context.symbols.lookupAddress(name, context.project.rxRows);
}

std::string LookupStringAddress(const CompileContext& context, const std::string& name) {
    return context.symbols.lookupStringAddress(name);
}

std::optional<std::uint64_t> LookupStringLength(const CompileContext& context, const std::string& name) {
    return context.symbols.stringLength(name);
}

RamBlock FindRamBlock(CompileContext& context, std::uint32_t size, const std::string& name) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!context.ramMap.allocate(size, first, last)) {
        context.reportError("Cannot find large enough RAM block for " + name);
        return RamBlock {};
    }
    // The map works in indices from RamBase, and the block is returned as absolute first and last
    // addresses.
    return RamBlock {static_cast<std::int64_t>(RamBase + first), RamBase + last};
}

void ReserveRange(CompileContext& context, std::uint32_t start, std::uint32_t end) {
    // The range is inclusive at both ends, and a range with end before start marks nothing.
    if (end < start) return;
    if (start < RamBase || end > RamLast) {
        context.reportError("Ram address out of range in ReserveX");
        return;
    }
    for (std::uint32_t a = start; a <= end; ++a) {
        const std::uint32_t index = a - RamBase;
        // A byte already in use is reported, within the cap, and still marked.
        if (context.ramMap.isUsed(index)) context.reportError("Ram overlap detected...you should zero Ram");
        context.ramMap.mark(index);
    }
}

void ReserveX(CompileContext& context, const std::string& typedAddressText) {
    const TypedAddress value = readHexField(typedAddressText);
    const std::uint32_t offset = addressOf(value) - RamBase;  // wraps for addresses below RAM
    if (offset > RamSize) {
        context.reportError("Ram address out of range in ReserveX");
        return;
    }
    const ValueType type = valueTypeOf(value);
    std::uint32_t bytes = 1;
    // Integer, float and long integer variables take 4 bytes, status variables 2, and all other
    // types 1.
    if (type == ValueType::Integer || type == ValueType::Float || type == ValueType::LongInteger) bytes = 4;
    else if (type == ValueType::Status) bytes = 2;
    // A variable at the last RAM byte keeps only the bytes that lie inside the map.
    for (std::uint32_t i = offset; i < offset + bytes && i < RamMap::Entries; ++i) {
        // Overlap is reported for every type except status, and in each case the byte is still
        // marked.
        if (context.ramMap.isUsed(i) && type != ValueType::Status) context.reportError("Ram overlap detected...reassign RAM");
        context.ramMap.mark(i);
    }
}

}  // namespace z7
