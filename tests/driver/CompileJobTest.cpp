/*
 * Checks that CompileJob compiles a project without firing its mark notifications, and that
 * applyTo then leaves the project as a direct compile would. The test clears the stored RAM
 * assignments and ladder status addresses so the compile has something to write back. It runs the
 * job, checks that the project is still unchanged, and applies the result. It then restores the
 * project and compares image, file lines, marks and image lines against example.compile().
 */
#include "driver/CompileJob.h"

#include "support/ExampleProject.h"

namespace z7 {
namespace {

// The flags and byte counts that must agree between the two paths.
std::vector<std::string> marksOf(const Project& p) {
    return {std::to_string(p.needToSave), std::to_string(p.needToCompile), std::to_string(p.entriesChanged),
            std::to_string(p.usedRamBytes), std::to_string(p.usedFlashBytes)};
}

// A compile of the copy, put back, leaves the project exactly as a compile of the project itself,
// and the copy shows nothing while it runs.
TEST(CompileJob, PutsBackWhatACompileOfTheProjectStoresInIt) {
    test::ExampleCompile example;
    ASSERT_NO_FATAL_FAILURE(example.prepare());
    ASSERT_NO_FATAL_FAILURE(example.read(test::ExamplesDir + "projects/PUMPSTN.zxn"));
    Project& project = example.project;
    // Every block is allocated anew, so that the compile writes into the project.
    for (int n = 1; n <= project.instanceCount(); ++n) project.instance(n).ramStart = project.instance(n).ramEnd = 0;
    // Ladder status addresses are cleared as well, so they too are assigned anew.
    for (LadderRung& rung : project.ladderRows) rung.statusAddress = 0;
    project.needToSave = false;
    project.needToCompile = true;
    int shown = 0;
    // Counts notifications, to show that they arrive only on applyTo.
    project.onMarksChanged = [&] { ++shown; };
    const Project before = project;

    const test::ScopedEnv date("SOURCE_DATE_EPOCH", "1700000000");
    CompileSettings settings;
    settings.systemDirectory = example.system.dir();
    settings.basicDirectory = example.basic.dir();
    std::vector<std::string> steps;
    CompileJob job(project, example.library, settings, {[&](const std::string& text, int) { steps.push_back(text); }, nullptr});
    ASSERT_TRUE(job.run().success) << job.context().errors.messages().front();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(steps.empty());
    // While the job runs, the project's own data stays as it was.
    EXPECT_EQ(buildProjectFileLines(project, example.library, "now"), buildProjectFileLines(before, example.library, "now"));
    const std::string jobImage = example.system.read(ImageFileName);

    const Jobrecord* first = &project.instance(1);
    job.applyTo(project);
    EXPECT_EQ(shown, 1);
    // applyTo updates the existing records in place, so references to them stay valid.
    EXPECT_EQ(first, &project.instance(1)) << "records stay where they are";
    const Project viaJob = project;

    project = before;
    ASSERT_TRUE(example.compile().success);
    EXPECT_EQ(example.system.read(ImageFileName), jobImage);
    EXPECT_EQ(buildProjectFileLines(viaJob, example.library, "now"), buildProjectFileLines(project, example.library, "now"));
    // Shows that the compile did store new assignments.
    EXPECT_NE(buildProjectFileLines(viaJob, example.library, "now"), buildProjectFileLines(before, example.library, "now"));
    EXPECT_EQ(marksOf(viaJob), marksOf(project));
    EXPECT_EQ(job.context().image.lines(), example.context->image.lines());
}

}  // namespace
}  // namespace z7
