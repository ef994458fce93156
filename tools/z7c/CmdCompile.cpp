// z7c compile: the project compiler without the window. Prints the error list, writes the image
// only on success.
#include "Commands.h"
#include "Common.h"

#include "app/Clock.h"
#include "app/ProjectFile.h"
#include "driver/CompileDriver.h"

#include <iostream>
#include <memory>
#include <optional>

namespace z7c {

namespace {

// The two 0|1 switches are kept as optional strings rather than bools, so an absent switch leaves
// the preference from Z7Setup.ini unchanged.
struct CompileOptions {
    std::string file;
    std::optional<std::string> system;
    std::optional<std::string> basic;
    std::optional<std::string> output;
    std::optional<std::string> alphabetize;
    std::optional<std::string> flagDuplicates;
    bool save = false;
    bool symbols = false;
};

// Prints a caption, then one indented "name  address" line for each row of the table.
void printTable(const char* caption, const z7::SymbolTable& table) {
    std::cout << caption << ":\n";
    for (const z7::SymbolRow& row : table.rows()) std::cout << "  " << row.name << "  " << row.address << '\n';
}

void printConstants(const char* caption, const std::vector<z7::ConstantEntry>& column) {
    std::cout << caption << ":\n";
    for (const z7::ConstantEntry& entry : column) std::cout << "  " << entry.text << "  " << entry.address << '\n';
}

// Prints the six symbol tables and then the integer, string and float constant columns, always in
// this fixed order.
void printSymbols(const z7::SymbolTables& symbols) {
    printTable("Floating Pt", symbols.floats);
    printTable("Integer", symbols.integers);
    printTable("Status", symbols.statuses);
    printTable("Strings", symbols.strings);
    printTable("Timers", symbols.timers);
    printTable("Triggers", symbols.triggers);
    printConstants("Integer constants", symbols.constants.column(z7::ConstantKind::Integer));
    printConstants("String constants", symbols.constants.column(z7::ConstantKind::String));
    printConstants("Float constants", symbols.constants.column(z7::ConstantKind::Float));
}

// Applies the command-line overrides to the loaded preferences, loads the library, reads the
// project and compiles it. It prints errors, status, memory use and, optionally, the symbols.
int runCompile(const CompileOptions& o) {
    z7::Preferences preferences = loadPreferences();
    // The zeroOrOne check limits the value to 0 or 1, and only "1" turns the option on.
    if (o.alphabetize) preferences.alphabetizeModules = *o.alphabetize == "1";
    if (o.flagDuplicates) preferences.flagDuplicateNames = *o.flagDuplicates == "1";
    if (o.system) preferences.systemDirectory = *o.system;
    if (o.basic) preferences.basicDirectory = *o.basic;

    z7::ModuleLibrary library;
    if (!loadLibrary(preferences.systemDirectory, library)) return UsageError;
    z7::Project project;
    const z7::ProjectFileResult read = z7::readProjectFile(o.file, project, library);
    if (!read.ok()) {
        std::cerr << "error: " << read.message << '\n';
        return UsageError;
    }
    // The file name is set after reading so that the compile and any later save see the path given
    // on the command line.
    project.fileName = o.file;

    z7::CompileContext context(project, library, z7::CompileSettings::from(preferences));
    // When -o is absent an empty path is passed, which leaves the choice of image location to
    // compileProject.
    const z7::CompileResult result = z7::compileProject(context, o.output.value_or(std::string {}));
    // Error messages are printed whether or not the compile succeeded, followed by the status line
    // and the RAM and flash use.
    for (const std::string& message : context.errors.messages()) std::cout << message << '\n';
    std::cout << result.statusText << '\n';
    std::cout << project.ramUseText() << "   " << project.flashUseText() << '\n';
    if (result.success) std::cout << "Written " << result.imagePath << '\n';
    if (o.symbols) printSymbols(context.symbols);

    // Saving happens only when --save is given and the compile left the project marked as needing
    // a save. A write failure returns UsageError whatever the compile result was.
    if (o.save && project.needToSave) {
        std::string error;
        if (!z7::writeProjectFile(project, library, o.file, z7::outputDateTime(), error)) {
            std::cerr << "error: " << error << '\n';
            return UsageError;
        }
        std::cout << "Saved RAM assignments to " << o.file << '\n';
    }
    // A successful compile exits with Done, and a failed one with Failed.
    return result.success ? Done : Failed;
}

}  // namespace

// Registers compile with its options, filled into a shared struct. The callback only stores the
// action, so the compile runs after parsing has succeeded.
void addCompile(CLI::App& app, Action& action) {
    auto o = std::make_shared<CompileOptions>();
    CLI::App* command = app.add_subcommand("compile", "Compile a project into its image (Intermed.Obj)");
    command->add_option("PROJECT.zxn", o->file, "the project file")->required();
    command->add_option("--system", o->system, "the SYSTEM directory, where the image goes (default: from Z7Setup.ini)")
        ->option_text("DIR");
    command->add_option("--basic", o->basic, "the directory of the BASIC object files")->option_text("DIR");
    command->add_option("-o", o->output, "write the image to FILE instead")->option_text("FILE");
    command->add_option("--alphabetize", o->alphabetize, "order the modules by name")->check(zeroOrOne())->option_text("0|1");
    command->add_option("--flag-duplicates", o->flagDuplicates, "report duplicate names")
        ->check(zeroOrOne())
        ->option_text("0|1");
    command->add_flag("--save", o->save, "store new RAM assignments in the project file");
    command->add_flag("--symbols", o->symbols, "print the symbol tables");
    command->callback([o, &action] { action = [o] { return runCompile(*o); }; });
}

}  // namespace z7c
