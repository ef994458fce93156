/*
 * Checks the BASIC rules of ProjectCheck against a temporary directory holding a module's source
 * file and object file. basic.compile reports each compiler error in the source, basic.object
 * reports a missing object file, and both place their findings on the BASIC module by its name.
 */
#include "CheckFixture.h"

#include "app/Files.h"
#include "support/TempDir.h"

namespace z7 {
namespace {

using test::CheckFixture;

// The doubled '=' in the code line makes compiling this source fail.
const std::string Broken = "#MODULE\r\nBroken\r\n#INPUTS\r\n#OUTPUTS\r\nRESULT\r\n#CODE\r\nRESULT = = 3\r\n";

TEST(BasicRules, SourcesCompileAndObjectFilesAreThere) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string rule;
    };
    const std::vector<Case> cases {
        {"compiling source and its object", {{"B.BAS", "good"}, {"B.Obj", "object"}}, ""},
        {"source with an error", {{"B.BAS", Broken}, {"B.Obj", "object"}}, "basic.compile"},
        {"object file missing", {{"B.BAS", "good"}}, "basic.object"},
    };
    // A case's "good" marker is replaced by the bytes of this example source, which compiles.
    std::string good, error;
    ASSERT_TRUE(readFileBytes(Z7_SOURCE_DIR "/examples/basic/TAGFMT.BAS", good, error)) << error;
    for (const Case& c : cases) {
        test::TempDir dir;
        for (const auto& [name, bytes] : c.files) dir.write(name, bytes == "good" ? good : bytes);
        CheckFixture f;
        f.basicDirectory = dir.dir();
        // The first field names the module TAG1, and the second names the source file looked up in
        // basicDirectory.
        f.project.basicModules.push_back("TAG1|B.BAS|IA|I1|sTAG1.TAG$[12]|$0|$0");
        for (const char* rule : {"basic.compile", "basic.object"}) {
            const std::vector<Finding> found = f.of(rule);
            // Each rule fires only for its own case; a compiling source with its object file fires
            // neither rule.
            EXPECT_EQ(found.empty(), c.rule != rule) << c.what << " " << rule;
            for (const Finding& finding : found) {
                EXPECT_EQ(finding.place.area, CheckArea::Basic);
                EXPECT_EQ(finding.place.object, "TAG1");
            }
        }
    }
}

TEST(BasicRules, TheCompilersMessageAndLineAreReported) {
    test::TempDir dir;
    dir.write("B.BAS", Broken);
    dir.write("B.Obj", "object");
    CheckFixture f;
    f.basicDirectory = dir.dir();
    f.project.basicModules.push_back("TAG1|B.BAS|$0|$0");
    // Compiled here to get the errors the rule must report, one finding per error.
    const BasicCompileResult compiled = compileBasicBytes(Broken);
    ASSERT_FALSE(compiled.errors.empty());
    const std::vector<Finding> found = f.of("basic.compile");
    ASSERT_EQ(found.size(), compiled.errors.size());
    EXPECT_EQ(found[0].place.row, compiled.errors[0].line + 1);
    EXPECT_EQ(found[0].message, "BASIC module TAG1: B.BAS line " + std::to_string(compiled.errors[0].line + 1) + ": " + compiled.errors[0].message);
}

}  // namespace
}  // namespace z7
