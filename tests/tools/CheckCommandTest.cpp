// z7c check as an editor or a build server runs it: a line per finding that names the file, the
// severity and the place, or JSON; the exit status says whether any error was found.
#include "app/Files.h"
#include "support/TempDir.h"
#include "RunZ7c.h"

#include <gtest/gtest.h>


namespace {

const std::string SourceDir = Z7_SOURCE_DIR;
const std::string Example = SourceDir + "/examples/projects/PUMPSTN.zxn";
// Appended after the project path so that each check reads the module library from the source
// system folder and the BASIC objects from examples/basic.
const std::string Options = " --system " + SourceDir + "/system --basic " + SourceDir + "/examples/basic";

using z7::test::Outcome;
using z7::test::z7c;

// Tests compare by substring, so other lines in the output do not affect the expectations.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The example with its constant "Value at 4 mA" of WETWELL replaced by a text, and a float on a contact.
std::string brokenExample(const z7::test::TempDir& dir) {
    std::string bytes, error;
    EXPECT_TRUE(z7::readFileBytes(Example, bytes, error)) << error;
    // Only the first occurrence of from is replaced. The fatal ASSERT_NE leaves just the lambda,
    // so a missing pattern fails the test, but brokenExample still writes the file and returns its
    // path.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
    };
    // Puts text into the WETWELL field that the test expects to be reported as entry 4, input
    // "Value at 4 mA".
    replace("|WETWELL|1|3|1|0|20|", "|WETWELL|1|3|1|abc|20|");
    // Points the contact in ladder rung 2, cell 1 at DISCH.Val, which the expected message calls a
    // Float variable.
    replace("8|6|0|0|0|0|0|0|PUMP2RUN.In|", "8|6|0|0|0|0|0|0|DISCH.Val|");
    const std::string path = dir.file("BROKEN.zxn");
    dir.write("BROKEN.zxn", bytes);
    return path;
}

// A clean check must exit 0, and no output line may carry the ": error: " marker.
TEST(CheckCommand, TheExampleHasNoErrors) {
    z7::test::TempDir dir;
    const Outcome run = z7c("check " + Example + Options, dir);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_FALSE(contains(run.out, ": error: ")) << run.out;
}

// Each expected line starts with the project path, then "error:", the location and the message.
// The run exits 1 because errors were found.
TEST(CheckCommand, ErrorsArePrintedLikeACompilersAndFailTheRun) {
    z7::test::TempDir dir;
    const std::string path = brokenExample(dir);
    const Outcome run = z7c("check " + path + Options, dir);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(contains(run.out, path + ": error: module WETWELL, entry 4: WETWELL: input \"Value at 4 mA\" holds \"abc\", not a number\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, path + ": error: ladder rung 2, cell 1: ladder rung 2, cell 1: contact \"DISCH.Val\" reads a Float variable"))
        << run.out;
}

TEST(CheckCommand, JsonCarriesTheSameFields) {
    z7::test::TempDir dir;
    const std::string path = brokenExample(dir);
    const Outcome run = z7c("check " + path + " --json" + Options, dir);
    EXPECT_EQ(run.status, 1);
    // JSON output is one array. The object checked holds the same finding as the text run, plus
    // the rule name and the row and column.
    EXPECT_EQ(run.out.front(), '[');
    EXPECT_TRUE(contains(run.out, "{\"file\": \"" + path + "\", \"severity\": \"error\", \"rule\": \"types.value\", \"location\": "
                                  "\"module WETWELL, entry 4\", \"object\": \"WETWELL\", \"row\": 4, \"column\": 0, \"message\": "
                                  "\"WETWELL: input \\\"Value at 4 mA\\\" holds \\\"abc\\\", not a number\"}"))
        << run.out;
}

TEST(CheckCommand, BadArgumentsAndUnreadableProjects) {
    z7::test::TempDir dir;
    // A run without a project, and a --system without its folder, are both usage errors with
    // status 2, not 1.
    EXPECT_EQ(z7c("check", dir).status, 2);
    EXPECT_EQ(z7c("check " + Example + " --system", dir).status, 2);
    // A project that cannot be read is also status 2, and stderr names both the program and the
    // file.
    const Outcome missing = z7c("check " + dir.file("NONE.zxn") + Options, dir);
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(contains(missing.err, "z7c: ") && contains(missing.err, "NONE.zxn")) << missing.err;
}

}  // namespace
