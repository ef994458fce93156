// z7c check: the project check without the window. One line per finding in the form compilers use
// ("file: severity: location: message"), or a JSON array of the same fields.
#include "Commands.h"
#include "Common.h"

#include "app/ProjectFile.h"
#include "check/ProjectCheck.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

namespace z7c {

namespace {

// Prints an empty list as "[]". Otherwise the first object starts on a new line and each later one
// is preceded by ",\n", so no trailing comma appears. Location text, object, row and column are
// all taken from the same place.
void printJson(const std::string& file, const std::vector<z7::Finding>& findings) {
    std::cout << "[";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const z7::Finding& f = findings[i];
        std::cout << (i == 0 ? "\n" : ",\n") << "  {\"file\": " << jsonText(file) << ", \"severity\": \"" << z7::severityText(f.severity)
                  << "\", \"rule\": " << jsonText(f.rule) << ", \"location\": " << jsonText(z7::placeText(f.place))
                  << ", \"object\": " << jsonText(f.place.object) << ", \"row\": " << f.place.row << ", \"column\": " << f.place.column
                  << ", \"message\": " << jsonText(f.message) << "}";
    }
    std::cout << (findings.empty() ? "]\n" : "\n]\n");
}

// The directory overrides are optional so that the Z7Setup.ini values are replaced only when the
// flag is actually given.
struct CheckOptions {
    std::string file;
    bool json = false;
    std::optional<std::string> system;
    std::optional<std::string> basic;
};

// Command-line directories replace the saved preferences before the library is loaded, because the
// library comes from the system directory.
int runCheck(const CheckOptions& o) {
    z7::Preferences preferences = loadPreferences();
    if (o.system) preferences.systemDirectory = *o.system;
    if (o.basic) preferences.basicDirectory = *o.basic;

    z7::ModuleLibrary library;
    // A missing library or an unreadable project is a usage problem (UsageError), not a finding of
    // the check.
    if (!loadLibrary(preferences.systemDirectory, library)) return UsageError;
    z7::Project project;
    const z7::ProjectFileResult read = z7::readProjectFile(o.file, project, library);
    if (!read.ok()) {
        std::cerr << "z7c: " << read.message << '\n';
        return UsageError;
    }

    z7::ProjectCheck check;
    const std::vector<z7::Finding>& findings = check.run(project, library, preferences.basicDirectory);
    if (o.json) {
        printJson(o.file, findings);
    } else {
        for (const z7::Finding& f : findings)
            std::cout << o.file << ": " << z7::severityText(f.severity) << ": " << z7::placeText(f.place) << ": " << f.message << '\n';
    }
    // Only findings with Error severity fail the run. A project whose findings are all warnings
    // still exits with Done.
    return z7::countOf(findings, z7::Severity::Error) > 0 ? Failed : Done;
}

}  // namespace

// The options struct is shared between the parser, which fills it, and the deferred action, which
// reads it after parsing.
void addCheck(CLI::App& app, Action& action) {
    auto o = std::make_shared<CheckOptions>();
    CLI::App* command = app.add_subcommand("check", "Find mistakes in a project before it is sent; exit 1 when any is an error");
    command->add_option("PROJECT.zxn", o->file, "the project file")->required();
    command->add_flag("--json", o->json, "a JSON array of the findings instead of one line each");
    command->add_option("--system", o->system, "the SYSTEM directory (default: from Z7Setup.ini)")->option_text("DIR");
    command->add_option("--basic", o->basic, "the BASIC directory (default: from Z7Setup.ini)")->option_text("DIR");
    command->callback([o, &action] { action = [o] { return runCheck(*o); }; });
}

}  // namespace z7c
