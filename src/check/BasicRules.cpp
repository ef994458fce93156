// BASIC modules of the project: their sources must compile, and the object files the project
// compile links must be there.
#include "app/Files.h"
#include "app/Text.h"
#include "check/CheckRules.h"

#include <filesystem>

namespace z7 {

namespace {

// The compile of a source, from the cache while its bytes are the same; nullptr when it cannot be read.
const BasicCompileResult* compiledSource(const CheckInput& in, const std::string& path) {
    std::string bytes, error;
    // A file that cannot be read is dropped from the cache, so a later readable version compiles
    // afresh.
    if (!readFileBytes(path, bytes, error)) {
        in.basicSources.sources.erase(path);
        return nullptr;
    }
    // A path seen for the first time gets a new, uncompiled entry.
    BasicSourceCache::Entry& entry = in.basicSources.sources[path];
    // A recompile happens only on the first read or when the bytes differ from the cached ones;
    // identical bytes reuse the earlier result.
    if (!entry.compiled || entry.bytes != bytes) {
        entry.result = compileBasicBytes(bytes);
        entry.bytes = std::move(bytes);
        entry.compiled = true;
    }
    return &entry.result;
}

template <typename Each>
void forEachBasicModule(const CheckInput& in, Each each) {
    // With no BASIC directory, neither rule checks any module.
    if (in.basicDirectory.empty()) return;
    for (const std::string& line : in.project.basicModules) {
        // Field 1 of a line is the module name and field 2 its source file; lines without a source
        // are skipped.
        const std::string module = fieldAt(line, 1);
        const std::string source = fieldAt(line, 2);
        if (!source.empty()) each(module, source);
    }
}

void checkSources(const CheckInput& in, FindingSink& sink) {
    forEachBasicModule(in, [&](const std::string& module, const std::string& source) {
        const BasicCompileResult* result = compiledSource(in, pathIn(in.basicDirectory, source));
        if (!result) return;
        const std::string head = "BASIC module " + module + ": " + source;
        // A source with no program still reports its compile errors below.
        if (result->noProgram) sink.add({CheckArea::Basic, module, 0, 0}, head + " holds no program");
        for (const BasicError& error : result->errors)
            sink.add({CheckArea::Basic, module, error.line + 1, 0}, head + " line " + std::to_string(error.line + 1) + ": " + error.message);
    });
}

void checkObjects(const CheckInput& in, FindingSink& sink) {
    forEachBasicModule(in, [&](const std::string& module, const std::string& source) {
        const std::string object = basicObjectFileName(source);
        std::error_code error;
        // An existing object file ends the check for that module. A failed status query reports
        // false, so it counts as missing.
        if (std::filesystem::is_regular_file(pathIn(in.basicDirectory, object), error)) return;
        // The message then says either how to rebuild the object or that the source is gone too.
        const bool hasSource = std::filesystem::is_regular_file(pathIn(in.basicDirectory, source), error);
        sink.add({CheckArea::Basic, module, 0, 0},
                 "BASIC module " + module + ": object file " + object + " is missing" +
                     (hasSource ? "; compile " + source + " in the BASIC editor" : " and so is its source " + source));
    });
}

}  // namespace

const std::vector<CheckRule>& basicRules() {
    static const std::vector<CheckRule> rules {
        {"basic.compile", Severity::Error, "The source of a BASIC module does not compile.", ReadsBasicModules | ReadsFiles,
         checkSources, nullptr},
        {"basic.object", Severity::Error, "The object file of a BASIC module is missing.", ReadsBasicModules | ReadsFiles,
         checkObjects, nullptr},
    };
    return rules;
}

}  // namespace z7
