/*
 * Tests renaming across a compiled example project. planRename collects each site where the old
 * name is used, and applyRename writes the changes into the project and into the BASIC sources.
 * The uses index and the compiled image are then compared before and after. RenameRig reads the
 * example project and copies three BASIC sources into a temporary directory, and its locator
 * points the planner there, so source edits never touch the examples. plan() expects exactly one
 * rename target per name, and imageText() compiles the project and returns the image as one
 * string.
 */
#include "refs/Rename.h"

#include "app/Files.h"
#include "app/Text.h"
#include "basic/BasicCompileCommand.h"
#include "refs/UsesIndex.h"
#include "support/ExampleProject.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

using test::ExampleCompile;
using test::TempDir;

const std::string Example = test::ExamplesDir + "projects/PUMPSTN.zxn";

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the old text is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

struct RenameRig : ::testing::Test {
    ExampleCompile example;
    TempDir sources;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(example.prepare());
        ASSERT_NO_FATAL_FAILURE(example.read(Example));
        // The sources are copied so that a rename can rewrite them without changing the example
        // files.
        for (const char* file : {"PUMPCTL.BAS", "BLOWSEQ.BAS", "TAGFMT.BAS"}) {
            std::string bytes, error;
            ASSERT_TRUE(readFileBytes(test::ExamplesDir + "basic/" + file, bytes, error)) << error;
            sources.write(file, bytes);
        }
    }
    SourceLocator locator() const {
        // A file not found in the temporary directory gives an empty path.
        return [this](const std::string& file) { return fileExists(sources.file(file)) ? sources.file(file) : std::string {}; };
    }
    RenamePlan plan(const std::string& oldName, const std::string& newName) {
        const std::vector<RenameTarget> targets = renameTargetsOf(example.project, oldName);
        EXPECT_EQ(targets.size(), 1u) << oldName;
        // With no target an empty RenamePlan is returned; the EXPECT above has already recorded
        // the failure.
        return targets.empty() ? RenamePlan {} : planRename(example.project, example.library, targets.front(), newName, locator());
    }
    std::string imageText() {
        EXPECT_TRUE(example.compile().success) << example.firstError();
        // The image lines are joined with LF so the whole image can be compared as one string.
        return joinLines(example.context->image.lines(), "\n");
    }
};

// Each kind of object, renamed to a name of the same length (and, for a module, of the same place in
// the alphabetized module order): every use follows, nothing of the old name is left, the plan named
// exactly the sites the uses index knew, and the compiled image is the one before with the name
// texts changed.
TEST_F(RenameRig, RenamesEveryUseAndTheImageDiffersOnlyInTheNameTexts) {
    struct Case {
        const char* before;
        const char* after;
        std::size_t uses;  // sites of the name, its outputs and what reads them
    };
    // uses is only a lower bound: the index may count more sites, and the plan must match the
    // index's count exactly.
    for (const Case& c : {Case {"WETWELL", "WETPITS", 17}, Case {"BLOWER", "FANSEQ", 8}, Case {"LVLCURVE", "LVLTABLE", 1},
                          Case {"ALMRPT", "ALMREP", 1}, Case {"Trend and events", "Trend and alarms", 1}}) {
        SCOPED_TRACE(c.before);
        // The project is reread for every case, so an earlier rename does not carry into the next.
        ASSERT_NO_FATAL_FAILURE(example.read(Example));
        const std::string imageBefore = imageText();
        UsesIndex index;
        index.rebuild(example.project, example.library);
        const std::size_t sites = index.usesOf(c.before).size();
        EXPECT_GE(sites, c.uses);

        const RenamePlan plan = this->plan(c.before, c.after);
        ASSERT_TRUE(plan.ok()) << plan.error;
        EXPECT_EQ(plan.changes.size(), sites);
        std::string error;
        ASSERT_TRUE(applyRename(example.project, example.library, plan, error)) << error;

        // After the rename the index must find no use of the old name, and the same number of uses
        // under the new one.
        index.rebuild(example.project, example.library);
        EXPECT_TRUE(index.usesOf(c.before).empty());
        EXPECT_EQ(index.usesOf(c.after).size(), sites);
        EXPECT_EQ(imageText(), replaceAll(imageBefore, c.before, c.after));
    }
}

TEST_F(RenameRig, InstanceRenameReachesEverySection) {
    // The renamed instance must appear under its new name in each part of the project: its own
    // name and output, a reader's binding, a display, telemetry, the speech reports and the BASIC
    // module line. needToSave must also be set.
    const RenamePlan plan = this->plan("WETWELL", "LT101");
    ASSERT_TRUE(plan.ok()) << plan.error;
    std::string error;
    ASSERT_TRUE(applyRename(example.project, example.library, plan, error)) << error;
    const Project& p = example.project;
    EXPECT_EQ(p.instance(4).name, "LT101");
    EXPECT_EQ(p.instance(4).binding(9), "LT101.Val");  // its own output
    EXPECT_EQ(p.instance(12).binding(1), "LT101.Val");  // CALL reads it
    EXPECT_EQ(p.displays[2], "Wet well  @@.@ ft|LT101.Val|2|3|4|5|6|7|8|9|10");
    EXPECT_EQ(p.txRows[0][TlmName], "LT101.Val");
    EXPECT_NE(joinLines(p.speechReports).find("|37|LT101.Val;@@.@|38|"), std::string::npos);
    EXPECT_TRUE(startsWith(p.basicModules[0], "PUMPCTL1|PUMPCTL.BAS|ILT101.Val|I5.0|"));
    EXPECT_TRUE(p.needToSave);
}

TEST_F(RenameRig, BasicVariableRenameChangesTheSourceAsTokensAndEveryModuleLine) {
    // Only the variable's own name changes: the module prefix and [20] stay, and exactly one
    // source file is to be rewritten.
    const RenamePlan plan = this->plan("PUMPCTL1.STATE$[20]", "TEXT$");
    ASSERT_TRUE(plan.ok()) << plan.error;
    ASSERT_EQ(plan.sources.size(), 1u);
    std::string error;
    ASSERT_TRUE(applyRename(example.project, example.library, plan, error)) << error;

    EXPECT_NE(example.project.basicModules[0].find("|sPUMPCTL1.TEXT$[20]|"), std::string::npos);
    EXPECT_NE(joinLines(example.project.displays).find("|PUMPCTL1.TEXT$[20]|"), std::string::npos);
    std::vector<std::string> lines;
    ASSERT_TRUE(readTextLines(sources.file("PUMPCTL.BAS"), lines, error)) << error;
    const std::string text = joinLines(lines, "\n");
    EXPECT_NE(text.find("Pump status text:TEXT$[20]"), std::string::npos);
    EXPECT_NE(text.find("  TEXT$ = \"FAULT\""), std::string::npos);
    // No trace of the old name may remain anywhere in the source.
    EXPECT_EQ(text.find("STATE$"), std::string::npos);
    // The renamed source still compiles.
    std::string bytes;
    ASSERT_TRUE(readFileBytes(sources.file("PUMPCTL.BAS"), bytes, error));
    EXPECT_TRUE(compileBasicBytes(bytes).errors.empty());
}

TEST_F(RenameRig, RefusesNamesWithTheReason) {
    struct Case {
        const char* before;
        std::string after;
        const char* reason;
    };
    // Each refusal leaves the plan with no changes. The reason text depends on the kind of object:
    // module, display, table, report or BASIC variable.
    for (const Case& c : {Case {"WETWELL", "PUMP1", "Module name already in use"},
                          Case {"WETWELL", "BLOWER", "Module name already in use"},
                          Case {"WETWELL", "P.1", "Module name cannot contain period character"},
                          Case {"WETWELL", std::string(41, 'W'), "Module name exceeds 40 characters."},
                          Case {"WETWELL", "", "You must enter module name before saving."},
                          Case {"WETWELL", "W|1", "A name cannot contain \"|\" or begin with \"~\"."},
                          Case {"WETWELL", "WETWELL", "The new name is the same as the old one."},
                          Case {"PUMPCTL1.SPEED", std::string(80, 'S'), "would be longer than 80 characters."},
                          Case {"Wet well", "W", "You must name the display before saving"},
                          Case {"Wet well", "Trend and events", "There is already a display named Trend and events."},
                          Case {"LVLCURVE", "CURVE_OF_THE_LEVEL", "A table name cannot be longer than 16 characters."},
                          Case {"ALMRPT", "A", "You must name the report before saving"},
                          Case {"PUMPCTL1.SPEED", "RUN2!", "RUN2! is not the same kind of variable as SPEED"},
                          Case {"PUMPCTL1.SPEED", "PRINT", "PRINT is a BASIC keyword."},
                          Case {"PUMPCTL1.SPEED", "level", "level is already a name in PUMPCTL.BAS."},
                          Case {"PUMPCTL1.SPEED", "SP.1", "A BASIC variable name cannot contain \".\"."}}) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        const RenamePlan plan = this->plan(c.before, c.after);
        EXPECT_NE(plan.error.find(c.reason), std::string::npos) << plan.error;
        EXPECT_TRUE(plan.changes.empty());
    }
    // A module's new output name that another part defines.
    example.project.instance(5).binding(9) = "TEMPX.Open";  // DISCH writes what TEMP1's .Open would become
    // Renaming TEMP1 would create TEMPX.Open, which DISCH now writes, so the plan is refused and
    // names that module.
    EXPECT_NE(this->plan("TEMP1", "TEMPX").error.find("TEMPX.Open is already defined by module DISCH"), std::string::npos);
}

TEST_F(RenameRig, NothingChangesWhenASourceCannotBeWritten) {
    RenamePlan plan = this->plan("PUMPCTL1.SPEED", "RATE");
    ASSERT_TRUE(plan.ok()) << plan.error;
    // Pointing the source at a directory that does not exist makes the write fail. The project
    // copy taken next shows that nothing in the project changed either.
    plan.sources[0].path = sources.file("missing/PUMPCTL.BAS");
    const Project before = example.project;
    std::string error;
    EXPECT_FALSE(applyRename(example.project, example.library, plan, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(example.project.basicModules, before.basicModules);
    EXPECT_EQ(example.project.displays, before.displays);
    EXPECT_EQ(example.project.instances(), before.instances());
}

}  // namespace
}  // namespace z7
