// z7c project: a summary of a project file, and a write back through the writer.
#include "Commands.h"
#include "Common.h"

#include "app/Clock.h"
#include "app/ProjectFile.h"
#include "library/ProjectLists.h"

#include <iostream>
#include <memory>
#include <optional>

namespace z7c {

namespace {

// The parsed command line of project. resave and system stay empty unless given.
struct ProjectOptions {
    std::string file;
    std::optional<std::string> resave;
    std::optional<std::string> system;
};

// Reads the project, prints its summary and then writes it back if --resave was given. A read
// failure returns UsageError before anything is printed.
int runProject(const ProjectOptions& o) {
    const z7::Preferences preferences = loadPreferences();
    z7::ModuleLibrary library;
    // A summary is still worth having without the library: its problems are reported as warnings.
    loadLibrary(o.system.value_or(preferences.systemDirectory), library);

    z7::Project project;
    const z7::ProjectFileResult result = z7::readProjectFile(o.file, project, library);
    if (!result.ok()) {
        std::cerr << "error: " << result.message << '\n';
        return UsageError;
    }

    const auto& cage = project.cardCage;
    std::cout << "Project " << o.file << '\n';
    // Any unit type other than ZEX3 prints as ZEX7, and any LCD other than Small prints as Large.
    std::cout << "Unit type: " << (cage.unitType == z7::CardCage::UnitType::ZEX3 ? "ZEX3" : "ZEX7")
              << "   LCD: " << (cage.lcdType == z7::CardCage::LcdType::Small ? "Small" : "Large") << '\n';
    std::cout << "Saved with OS " << project.versionAtLastSave << " on " << project.dateOfLastSave << '\n';
    // Cages are indexed from 1 to CageCount, so element 0 is never printed. A cage with every slot
    // at zero is skipped; otherwise every slot value prints, zeros included.
    for (int c = 1; c <= z7::CardCage::CageCount; ++c) {
        const auto& slots = cage.cages[static_cast<std::size_t>(c)];
        bool any = false;
        for (int v : slots) any = any || v != 0;
        if (!any) continue;
        std::cout << "Cage " << c << ":";
        for (int v : slots) std::cout << ' ' << v;
        std::cout << '\n';
    }
    std::cout << "Module instances: " << project.instanceCount() << '\n';
    // Instances are numbered from 1.
    for (int n = 1; n <= project.instanceCount(); ++n) {
        const z7::Jobrecord& instance = project.instance(n);
        const z7::Modul& definition = library.definition(instance.definitionNumber);
        std::cout << "  " << n << ' ' << instance.name << " (" << instance.definitionNumber << ' ' << definition.name << ")\n";
        // Outputs follow the inputs and constants. With 3 inputs and constants and 2 outputs,
        // entries 4 and 5 are printed, and no entry past MaxEntries is read.
        const int first = definition.inputsAndConstants() + 1;
        for (int e = first; e < first + definition.outputCount && e <= z7::MaxEntries; ++e) {
            z7::DatabaseKind kind;
            const auto& entry = definition.entries[static_cast<std::size_t>(e)];
            // An entry whose letter names no database kind prints "?".
            const char* caption = z7::databaseKindOfLetter(entry.databaseLetter(), kind) ? z7::tabCaptionOf(kind) : "?";
            std::cout << "      " << caption << ": " << instance.bindings[static_cast<std::size_t>(e)] << '\n';
        }
    }
    // The lists are rebuilt from the project and library just read; they are used only for the
    // counts below.
    const z7::ProjectLists lists = z7::rebuildProjectLists(project, library);
    std::cout << "Databases:";
    // Prints one count per database kind, in the enum's order.
    for (int k = 0; k < z7::DatabaseKindCount; ++k)
        std::cout << "  " << z7::tabCaptionOf(static_cast<z7::DatabaseKind>(k)) << " " << lists.names[static_cast<std::size_t>(k)].size();
    std::cout << '\n';
    std::cout << "Displays: " << project.displays.size() << " lines   TX rows: " << project.txRows.size()
              << "   RX rows: " << project.rxRows.size() << "   Tables: " << lists.tableNames.size()
              << "   Speech reports: " << lists.speechReportNames.size() << "   BASIC modules: " << project.basicModules.size()
              << '\n';

    if (o.resave) {
        std::string error;
        // The write happens after the summary, stamped with the current date and time. If it
        // fails, the result is UsageError even though the summary has already printed.
        if (!z7::writeProjectFile(project, library, *o.resave, z7::outputDateTime(), error)) {
            std::cerr << "error: " << error << '\n';
            return UsageError;
        }
        std::cout << "Written " << *o.resave << '\n';
    }
    return Done;
}

}  // namespace

// Registers the subcommand only. The stored action runs runProject later, with the options held
// alive by the shared_ptr.
void addProject(CLI::App& app, Action& action) {
    auto o = std::make_shared<ProjectOptions>();
    CLI::App* command = app.add_subcommand("project", "Summary of a project: cards, module instances, databases");
    command->add_option("FILE.zxn", o->file, "the project file")->required();
    command->add_option("--resave", o->resave, "write the project back through the project writer")
        ->option_text("OUT.zxn");
    command->add_option("--system", o->system, "the SYSTEM directory (default: from Z7Setup.ini)")->option_text("DIR");
    command->callback([o, &action] { action = [o] { return runProject(*o); }; });
}

}  // namespace z7c
