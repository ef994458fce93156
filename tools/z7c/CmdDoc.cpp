// z7c doc: the project documentation file, as "Document" and "Generate" write it.
#include "Commands.h"
#include "Common.h"

#include "app/ProjectFile.h"
#include "app/Text.h"
#include "doc/Documentation.h"

#include <iostream>
#include <memory>
#include <optional>
#include <utility>

namespace z7c {

namespace {

// The parsed command line of doc. Each optional stays empty when its option is absent, and runDoc
// then uses the value from the loaded preferences instead.
struct DocOptions {
    std::string file;
    std::optional<std::string> output;
    std::optional<std::string> sections;
    std::optional<std::string> system;
    // Kept as text. The zeroOrOne check limits it to 0 or 1, and only "1" turns alphabetizing on.
    std::optional<std::string> alphabetize;
    bool all = false;
};

// Clears every section first, so a list turns on only the sections it names and replaces the
// default choice. For example, "io,xref" leaves just ioSetup and crossReference true. A word is
// matched against the table of member pointers, and a repeated word sets the same member again.
// The first unknown word prints an error and returns false, with the sections before it already
// set.
bool applySections(const std::string& list, z7::DocumentationChoices& choices) {
    choices = z7::DocumentationChoices::none();
    const std::pair<const char*, bool z7::DocumentationChoices::*> names[] = {
        {"instructions", &z7::DocumentationChoices::operatingInstructions},
        {"io", &z7::DocumentationChoices::ioSetup},
        {"modules", &z7::DocumentationChoices::moduleSetup},
        {"displays", &z7::DocumentationChoices::displays},
        {"tlm", &z7::DocumentationChoices::tlmArrays},
        {"ladder", &z7::DocumentationChoices::ladderLogic},
        {"tables", &z7::DocumentationChoices::tableSetup},
        {"speech", &z7::DocumentationChoices::speechSetup},
        {"lists", &z7::DocumentationChoices::databaseLists},
        {"xref", &z7::DocumentationChoices::crossReference},
    };
    for (const std::string& word : z7::splitFields(list, ',')) {
        bool known = false;
        // One assignment sets both the chosen member and the found flag.
        for (const auto& [name, member] : names)
            if (word == name) choices.*member = known = true;
        if (!known) {
            std::cerr << "error: unknown section \"" << word << "\"\n";
            return false;
        }
    }
    return true;
}

// Settings come first, then the library, then the project, then the written file. Each
// command-line value overrides the preference it names. Every failure returns UsageError.
int runDoc(const DocOptions& o) {
    const z7::Preferences preferences = loadPreferences();
    z7::DocumentationSettings settings;
    settings.systemDirectory = o.system.value_or(preferences.systemDirectory);
    // An explicit "0" turns alphabetizing off even when the preferences turn it on.
    settings.alphabetizeModules = o.alphabetize ? *o.alphabetize == "1" : preferences.alphabetizeModules;
    if (o.all) settings.choices = z7::DocumentationChoices::all();
    // Because --all and --sections exclude each other, at most one of these two lines replaces the
    // default choices.
    if (o.sections && !applySections(*o.sections, settings.choices)) return UsageError;

    z7::ModuleLibrary library;
    if (!loadLibrary(settings.systemDirectory, library)) return UsageError;
    z7::Project project;
    const z7::ProjectFileResult read = z7::readProjectFile(o.file, project, library);
    if (!read.ok()) {
        std::cerr << "error: " << read.message << '\n';
        return UsageError;
    }
    // The generator gets the path as it was given on the command line as the project's file name.
    project.fileName = o.file;

    // Without -o, the output name is derived from the project file's path.
    const std::string path = o.output ? *o.output : z7::documentationFileNameFor(o.file);
    const z7::DocumentationResult result = z7::GenerateDocumentation(project, library, settings, path);
    if (!result.ok) {
        std::cerr << "error: " << result.message << '\n';
        return UsageError;
    }
    std::cout << result.message << '\n';
    return Done;
}

}  // namespace

void addDoc(CLI::App& app, Action& action) {
    auto o = std::make_shared<DocOptions>();
    CLI::App* command = app.add_subcommand("doc", "Write the project documentation");
    command->add_option("PROJECT.zxn", o->file, "the project file")->required();
    command->add_option("-o", o->output, "the documentation file (default: the project's name with .Txt)")
        ->option_text("FILE");
    CLI::Option* sections = command->add_option("--sections", o->sections,
                                                 "comma-separated of instructions,io,modules,displays,tlm,ladder,"
                                                 "tables,speech,lists,xref (default: every section but lists and xref)")
                                ->option_text("LIST");
    command->add_flag("--all", o->all, "every section")->excludes(sections);
    command->add_option("--system", o->system, "the SYSTEM directory (default: from Z7Setup.ini)")->option_text("DIR");
    command->add_option("--alphabetize", o->alphabetize, "order the modules by name")->check(zeroOrOne())->option_text("0|1");
    command->callback([o, &action] { action = [o] { return runDoc(*o); }; });
}

}  // namespace z7c
