// z7c diff as a script and git run it: the difference on standard output, the exit status says
// equal (0), different (1) or unreadable (2); as git's diff driver it stops git only on errors.
#include "app/Files.h"
#include "support/TempDir.h"
#include "RunZ7c.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Z7_SOURCE_DIR is a macro the build must define; the example project and the system folder are
// found under it.
const std::string SourceDir = Z7_SOURCE_DIR;
// Every test compares against this file, and the tests here write only copies of it in the
// temporary folder.
const std::string Example = SourceDir + "/examples/projects/PUMPSTN.zxn";

using z7::test::Outcome;
using z7::test::TempDir;
using z7::test::z7c;

// The example copied to dir/name with one text replaced.
std::string editedExample(const TempDir& dir, const std::string& name, const std::string& from = {}, const std::string& to = {}) {
    std::string bytes, error;
    EXPECT_TRUE(z7::readFileBytes(Example, bytes, error)) << error;
    // With from empty, the copy is byte for byte the example; otherwise only the first occurrence
    // of from is replaced.
    if (!from.empty()) {
        const std::size_t at = bytes.find(from);
        // If from is missing, the test fails but the unchanged copy is still written, so the later
        // checks report their own failures.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
    }
    // Makes the folder of a name such as a/PUMPSTN.zxn before the write.
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    dir.write(name, bytes);
    return dir.file(name);
}

// An empty BASIC folder, so that the machine's settings play no part.
std::string options(const TempDir& dir) {
    std::filesystem::create_directories(dir.file("nobasic"));
    // --system comes from the source tree, so every run uses the same system files; --basic is the
    // empty folder made above.
    return " --system " + SourceDir + "/system --basic " + dir.file("nobasic");
}

TEST(DiffCommand, EqualProjectsSayNothingAndExitZero) {
    TempDir dir;
    // B.zxn is an unedited copy under another name, so equality is judged by content and not by
    // path.
    const Outcome run = z7c("diff " + Example + " " + editedExample(dir, "B.zxn") + options(dir), dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(DiffCommand, AnEditIsPrintedAndExitsOne) {
    TempDir dir;
    // Only the last field of WETWELL's line changes, from 20 to 25, and the output names that
    // field as its value at 20 mA.
    const std::string after = editedExample(dir, "B.zxn", "|WETWELL|1|3|1|0|20|", "|WETWELL|1|3|1|0|25|");
    const Outcome run = z7c("diff " + Example + " " + after + options(dir), dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "~ instance WETWELL: Value at 20 mA: 20 -> 25\n");

    // --json reports the same single change as one object, with both paths echoed and an empty
    // lines list, and keeps exit status 1.
    const Outcome json = z7c("diff --json " + Example + " " + after + options(dir), dir);
    EXPECT_EQ(json.status, 1) << json.err;
    EXPECT_EQ(json.out, "{\"before\": \"" + Example + "\", \"after\": \"" + after +
                            "\", \"differences\": [\n  {\"section\": \"instance\", \"object\": \"WETWELL\", \"change\": \"changed\", "
                            "\"detail\": \"Value at 20 mA: 20 -> 25\", \"lines\": []}\n]}\n");
}

TEST(DiffCommand, AFileThatCannotBeReadExitsTwo) {
    TempDir dir;
    // A missing second file gives status 2, its name on standard error and nothing on standard
    // output.
    const Outcome missing = z7c("diff " + Example + " " + dir.file("NONE.zxn") + options(dir), dir);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("NONE.zxn"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");

    // A readable file that is no project, and a single file with no partner, also give status 2.
    dir.write("NOTPRJ.zxn", "hello\n");
    EXPECT_EQ(z7c("diff " + dir.file("NOTPRJ.zxn") + " " + Example + options(dir), dir).status, 2);
    EXPECT_EQ(z7c("diff " + Example + options(dir), dir).status, 2);
}

// Each side's sources are read beside its project file.
TEST(DiffCommand, SourcesBesideTheProjectsShowAsUnifiedDiffs) {
    TempDir dir;
    const std::string before = editedExample(dir, "a/PUMPSTN.zxn");
    const std::string after = editedExample(dir, "b/PUMPSTN.zxn");
    // The two sources differ in one line; their CRLF endings appear in the output as plain
    // newlines, and the hunk paths carry the a/ and b/ folders.
    dir.write("a/PUMPCTL.BAS", "10 A=1\r\n20 B=2\r\n");
    dir.write("b/PUMPCTL.BAS", "10 A=1\r\n20 B=3\r\n");
    const Outcome run = z7c("diff " + before + " " + after + options(dir), dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "~ source PUMPCTL.BAS\n--- a/PUMPCTL.BAS\n+++ b/PUMPCTL.BAS\n@@ -1,2 +1,2 @@\n 10 A=1\n-20 B=2\n+20 B=3\n");
}

TEST(DiffCommand, AsGitsDriverItTakesSevenArgumentsAndExitsZero) {
    TempDir dir;
    const std::string after = editedExample(dir, "new.zxn", "|WETWELL|1|3|1|0|20|", "|WETWELL|1|3|1|0|25|");
    const Outcome run =
        z7c("diff --git projects/PUMPSTN.zxn " + Example + " 1111111 100644 " + after + " 2222222 100644" + options(dir), dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "z7c diff a/projects/PUMPSTN.zxn b/projects/PUMPSTN.zxn\n~ instance WETWELL: Value at 20 mA: 20 -> 25\n");

    // A project added in the commit: everything in it is new.
    const Outcome added = z7c("diff --git PUMPSTN.zxn /dev/null . . " + after + " 2222222 100644" + options(dir), dir);
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.out.find("\n+ instance WETWELL: Analog input 4-20\n"), std::string::npos) << added.out;

    // With --git but only two files given, the run fails with status 2.
    EXPECT_EQ(z7c("diff --git " + Example + " " + after + options(dir), dir).status, 2);
}

}  // namespace
