// z7c basic FILE.BAS...: compiles each source into its object file.
#include "Commands.h"

#include "app/Files.h"
#include "basic/BasicCompileCommand.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace z7c {

namespace {

// Compiles every file even after one fails, and returns the status of the worst outcome across all
// files.
int runBasic(const std::vector<std::string>& files) {
    // One compiler object is used for every file in the list.
    z7::BasicCompiler compiler;
    int status = 0;
    for (const std::string& file : files) {
        std::vector<std::string> lines;
        std::string error;
        // An unreadable file is reported and skipped, and it sets the status to UsageError.
        if (!z7::readTextLines(file, lines, error)) {
            std::cerr << "z7c: " << error << '\n';
            status = UsageError;
            continue;
        }
        const z7::BasicCompileOutcome outcome = z7::compileBasicSource(compiler, lines, file);
        // Error lines are stored from zero, so one is added to match the editor's line numbers.
        for (const z7::BasicError& e : outcome.errors)
            std::cout << file << ':' << e.line + 1 << ": " << e.message << '\n';
        // No object could be produced, so only the status text is printed.
        if (outcome.noProgram) {
            std::cout << file << ": " << outcome.statusText << '\n';
            status = std::max(status, Failed);
        } else if (!outcome.writeError.empty()) {
            std::cerr << "z7c: " << outcome.writeError << '\n';
            status = UsageError;
        } else {
            std::cout << outcome.statusText << '\n';
            if (!outcome.errors.empty()) status = std::max(status, Failed);
        }
    }
    return status;
}

}  // namespace

// Registers the basic subcommand. The file list lives in a shared_ptr because CLI11 fills it
// through a reference held by the option, and the vector must outlive this function. The parse
// callback only stores the action, so compiling starts after parsing has finished without errors.
void addBasic(CLI::App& app, Action& action) {
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* command = app.add_subcommand("basic", "Compile BASIC sources into their object files (beside each source)");
    command->add_option("FILE.BAS", *files, "the BASIC sources")->required();
    command->callback([files, &action] { action = [files] { return runBasic(*files); }; });
}

}  // namespace z7c
