// z7c rename as a script runs it: the places listed, the project and its BASIC sources changed (or,
// with --dry-run, left alone), and a refused name reported with exit status 1.
#include "app/Files.h"
#include "support/TempDir.h"
#include "RunZ7c.h"

#include <gtest/gtest.h>

namespace {

// Z7_SOURCE_DIR must be defined by the build; the examples are copied from under it.
const std::string SourceDir = Z7_SOURCE_DIR;

using z7::test::Outcome;
using z7::test::TempDir;
using z7::test::z7c;

// The example project with its BASIC sources beside it.
std::string copyExample(const TempDir& dir) {
    // Everything up to the first slash is dropped, so projects/PUMPSTN.zxn and basic/PUMPCTL.BAS
    // land side by side in the temporary folder.
    for (const std::string file : {"projects/PUMPSTN.zxn", "basic/PUMPCTL.BAS", "basic/BLOWSEQ.BAS"}) {
        std::string bytes, error;
        EXPECT_TRUE(z7::readFileBytes(SourceDir + "/examples/" + file, bytes, error)) << error;
        dir.write(file.substr(file.find('/') + 1), bytes);
    }
    return dir.file("PUMPSTN.zxn");
}

// --basic names examples/nowhere, not the temporary folder; the sources checked below are the
// copies beside the project.
std::string options() { return " --system " + SourceDir + "/system --basic " + SourceDir + "/examples/nowhere"; }

TEST(RenameCommand, DryRunListsThePlacesAndChangesNothing) {
    const TempDir dir;
    const std::string project = copyExample(dir);
    const std::string before = dir.read("PUMPSTN.zxn");
    // PUMPCTL1.SPEED names variable SPEED of module PUMPCTL1; with --dry-run each place is listed,
    // the module entry and the source line, and the status is 0.
    const Outcome run = z7c("rename " + project + " PUMPCTL1.SPEED RATE --dry-run" + options(), dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("module SPEEDOUT, entry 4 (input Value to output): PUMPCTL1.SPEED -> PUMPCTL1.RATE"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("PUMPCTL.BAS line 14: Pump speed command:RATE"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("places would change"), std::string::npos);
    // Both the project and the source are checked after the run, which shows that the dry run
    // wrote neither.
    EXPECT_EQ(dir.read("PUMPSTN.zxn"), before);
    EXPECT_EQ(dir.read("PUMPCTL.BAS").find("RATE"), std::string::npos);
}

TEST(RenameCommand, RenamesTheProjectAndItsSources) {
    const TempDir dir;
    const std::string project = copyExample(dir);
    // Without --dry-run the project's reference becomes |fPUMPCTL1.RATE|, no PUMPCTL1.SPEED
    // remains, and the source's assignment keeps its CRLF ending.
    const Outcome run = z7c("rename " + project + " PUMPCTL1.SPEED RATE" + options(), dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Renamed variable SPEED of PUMPCTL.BAS to RATE"), std::string::npos) << run.out;
    const std::string saved = dir.read("PUMPSTN.zxn");
    EXPECT_NE(saved.find("|fPUMPCTL1.RATE|"), std::string::npos);
    EXPECT_EQ(saved.find("PUMPCTL1.SPEED"), std::string::npos);
    EXPECT_NE(dir.read("PUMPCTL.BAS").find("  RATE = 0\r\n"), std::string::npos);
}

TEST(RenameCommand, RefusedOrUnknownNamesExitOneAndChangeNothing) {
    const TempDir dir;
    const std::string project = copyExample(dir);
    const std::string before = dir.read("PUMPSTN.zxn");
    // WETWELL to PUMP1 is refused because PUMP1 is taken, and the unknown module NOSUCH is refused
    // too, each with status 1 and a message on standard error.
    Outcome run = z7c("rename " + project + " WETWELL PUMP1" + options(), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot rename module WETWELL: Module name already in use"), std::string::npos) << run.err;
    run = z7c("rename " + project + " NOSUCH OTHER" + options(), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("NOSUCH is no module"), std::string::npos) << run.err;
    // The project is compared once, after both refused runs, so neither run may have written it.
    EXPECT_EQ(dir.read("PUMPSTN.zxn"), before);
}

}  // namespace
