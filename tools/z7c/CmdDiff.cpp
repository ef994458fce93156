// z7c diff: what changed between two versions of a project, by section and object, or as JSON.
// With --git it is git's external diff driver: git passes the path and the old and new files
// (with their hashes and modes) and stops at any exit status but 0.
#include "Commands.h"
#include "Common.h"

#include "app/Files.h"
#include "app/ProjectFile.h"
#include "diff/ProjectDiff.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace z7c {

namespace {

struct DiffCommand {
    std::vector<std::string> files;
    bool json = false;
    bool git = false;
    std::optional<std::string> system;
    std::optional<std::string> basic;
};

// A side that git names /dev/null (a file added or deleted) is a project with nothing in it.
bool readSide(const std::string& path, z7::Project& project, const z7::ModuleLibrary& library) {
    project.resetToNew();
    if (path == "/dev/null") {
        project.clearInstances();
        return true;
    }
    const z7::ProjectFileResult read = z7::readProjectFile(path, project, library);
    if (!read.ok()) std::cerr << "z7c: " << read.message << '\n';
    return read.ok();
}

// A side's BASIC sources: beside its project file first, then in the BASIC directory.
z7::SourceReader sourcesOf(const std::string& projectPath, const std::string& basicDirectory) {
    std::vector<std::string> folders {std::filesystem::path(projectPath).parent_path().string()};
    if (!basicDirectory.empty()) folders.push_back(basicDirectory);
    return [folders](const std::string& fileName, std::vector<std::string>& lines) {
        if (fileName.empty()) return false;
        for (const std::string& folder : folders) {
            const std::string path = (std::filesystem::path(folder.empty() ? "." : folder) / fileName).string();
            std::string error;
            if (z7::fileExists(path) && z7::readTextLines(path, lines, error)) return true;
        }
        return false;
    };
}

void printText(const std::vector<z7::Difference>& differences) {
    for (const z7::Difference& d : differences)
        for (const std::string& line : z7::differenceLines(d)) std::cout << line << '\n';
}

void printJson(const std::string& before, const std::string& after, const std::vector<z7::Difference>& differences) {
    std::cout << "{\"before\": " << jsonText(before) << ", \"after\": " << jsonText(after) << ", \"differences\": [";
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const z7::Difference& d = differences[i];
        std::cout << (i == 0 ? "\n" : ",\n") << "  {\"section\": " << jsonText(d.section) << ", \"object\": " << jsonText(d.object)
                  << ", \"change\": \"" << z7::changeText(d.change) << "\", \"detail\": " << jsonText(d.detail) << ", \"lines\": [";
        for (std::size_t k = 0; k < d.lines.size(); ++k) std::cout << (k == 0 ? "" : ", ") << jsonText(d.lines[k]);
        std::cout << "]}";
    }
    std::cout << (differences.empty() ? "]}\n" : "\n]}\n");
}

int runDiff(const DiffCommand& o) {
    if (o.files.size() != (o.git ? 7u : 2u)) {
        std::cerr << "z7c: diff takes " << (o.git ? "the 7 arguments git passes to a diff driver" : "two project files") << '\n';
        return UsageError;
    }
    const std::string& before = o.git ? o.files[1] : o.files[0];
    const std::string& after = o.git ? o.files[4] : o.files[1];

    z7::Preferences preferences = loadPreferences();
    if (o.system) preferences.systemDirectory = *o.system;
    if (o.basic) preferences.basicDirectory = *o.basic;
    z7::ModuleLibrary library;
    if (!loadLibrary(preferences.systemDirectory, library)) return UsageError;
    z7::Project a, b;
    if (!readSide(before, a, library) || !readSide(after, b, library)) return UsageError;

    z7::DiffOptions options {&library, {}, {}};
    // git hands over the old version as a temporary file, with no sources beside it to compare.
    if (!o.git) {
        options.sourceBefore = sourcesOf(before, preferences.basicDirectory);
        options.sourceAfter = sourcesOf(after, preferences.basicDirectory);
    }
    const std::vector<z7::Difference> differences = z7::diffProjects(a, b, options);
    if (o.git) {
        std::cout << "z7c diff a/" << o.files[0] << " b/" << o.files[0] << '\n';
        printText(differences);
        return Done;
    }
    if (o.json) printJson(before, after, differences);
    else printText(differences);
    return differences.empty() ? Done : Failed;
}

}  // namespace

void addDiff(CLI::App& app, Action& action) {
    auto o = std::make_shared<DiffCommand>();
    CLI::App* command = app.add_subcommand(
        "diff", "What changed between two versions of a project, by section and object; exit 0 when equal, 1 when different");
    command->add_option("A.zxn B.zxn", o->files, "the two project files (with --git: the 7 arguments git passes)")->required();
    command->add_flag("--json", o->json, "a JSON object with the list of differences instead of one line each");
    command->add_flag("--git", o->git,
                      "run as git's diff driver (path old-file old-hex old-mode new-file new-hex new-mode); exit 0 unless a file "
                      "cannot be read");
    command->add_option("--system", o->system, "the SYSTEM directory (default: from Z7Setup.ini)")->option_text("DIR");
    command->add_option("--basic", o->basic, "where BASIC sources are looked for after each project's own folder (default: from Z7Setup.ini)")
        ->option_text("DIR");
    command->callback([o, &action] { action = [o] { return runDiff(*o); }; });
}

}  // namespace z7c
