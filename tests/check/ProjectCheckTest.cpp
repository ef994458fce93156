/*
 * Runs ProjectCheck on the example projects. Every .zxn file must give no errors. A check object
 * reused across a chain of edits to one project must also list the same findings as a new check
 * after each edit.
 */
#include "CheckFixture.h"

#include "app/ProjectFile.h"
#include "cards/CardTypes.h"
#include "ladder/LadderCell.h"

#include <filesystem>

namespace z7 {
namespace {

// The directory from which the BASIC rules read module source and object files.
const std::string ExampleBasic = Z7_SOURCE_DIR "/examples/basic/";

// A failed read is reported as a test failure, but the partly read project is still returned.
Project readExample(const std::string& path) {
    Project project;
    project.resetToNew();
    const ProjectFileResult read = readProjectFile(path, project, test::shippedLibrary());
    EXPECT_TRUE(read.ok()) << path << ": " << read.message;
    return project;
}

// One line per finding (severity text, rule and message), so two lists compare as strings and a
// failure prints them whole.
std::string listed(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings) text += std::string(severityText(f.severity)) + " " + f.rule + ": " + f.message + "\n";
    return text;
}

TEST(ProjectCheck, TheExampleProjectsHaveNoErrors) {
    for (const auto& entry : std::filesystem::directory_iterator(Z7_SOURCE_DIR "/examples/projects")) {
        if (entry.path().extension() != ".zxn") continue;
        const Project project = readExample(entry.path().string());
        ProjectCheck check;
        const std::vector<Finding>& findings = check.run(project, test::shippedLibrary(), ExampleBasic);
        // Only errors fail the test; findings of other severities are printed but allowed.
        EXPECT_EQ(countOf(findings, Severity::Error), 0) << entry.path() << "\n" << listed(findings);
    }
}

// After each edit the kept check must find exactly what a check from scratch finds.
TEST(ProjectCheck, ARecheckAfterAnEditFindsWhatAFullCheckFinds) {
    Project project = readExample(Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn");
    const int wetwell = 4;  // WETWELL, an analog input
    // The edits apply in order to the same project, so each one sees the earlier ones, and several
    // pairs undo each other. Binding 4 of WETWELL is edited as a constant and binding 9 as its
    // output.
    const std::vector<std::pair<const char*, std::function<void(Project&)>>> edits {
        {"a constant made text", [&](Project& p) { p.instance(wetwell).binding(4) = "abc"; }},
        {"a constant made a number again", [&](Project& p) { p.instance(wetwell).binding(4) = "0"; }},
        {"an output renamed", [&](Project& p) { p.instance(wetwell).binding(9) = "WETWELL.Level"; }},
        {"the output named back", [&](Project& p) { p.instance(wetwell).binding(9) = "WETWELL.Val"; }},
        {"a trend log renamed under its display page",
         [](Project& p) {
             for (int n = 1; n <= p.instanceCount(); ++n)
                 if (p.instance(n).name == "LVLTREND") p.instance(n).name = "TREND";
         }},
        {"a float on a contact", [](Project& p) { p.ladderRows[1].texts[0] = "WETWELL.Val"; }},
        {"an instance removed", [](Project& p) { p.removeInstance(5); }},
        {"a display added", [](Project& p) { p.displays.insert(p.displays.end(), {"~Extra|0|9|0|NO.Trg|", "@@@|NO.Val|2|3|4|5|6|7|8|9|10"}); }},
        {"a table emptied", [](Project& p) { p.tables.resize(1); }},
        {"a coil doubled", [](Project& p) { p.ladderRows[2].texts[7] = "RUNNING.Coil"; }},
        {"cards changed", [](Project& p) { p.cardCage.code(1, 4) = VacantCardCode; }},
        {"memory filled", [](Project& p) { p.usedRamBytes = RamSize; }},
        {"a BASIC input lost", [](Project& p) { p.basicModules[0] += ""; p.basicModules[0].replace(p.basicModules[0].find("|I") + 2, 0, "X"); }},
    };
    // This first run fills the kept check before any edit.
    ProjectCheck kept;
    kept.run(project, test::shippedLibrary(), ExampleBasic);
    for (const auto& [what, edit] : edits) {
        edit(project);
        const std::vector<Finding> again = kept.run(project, test::shippedLibrary(), ExampleBasic);
        ProjectCheck fresh;
        // The kept check's findings after each edit must match, line for line, those of a check
        // that has seen no earlier run.
        EXPECT_EQ(listed(again), listed(fresh.run(project, test::shippedLibrary(), ExampleBasic))) << what;
    }
}

}  // namespace
}  // namespace z7
