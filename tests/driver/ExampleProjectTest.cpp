#include "support/ExampleProject.h"

#include <filesystem>

namespace z7 {
namespace {

// The shipped example compiles with the shipped library and its own BASIC modules. Compiled again,
// in the same session or after saving the RAM assignments and reopening (as "z7c compile --save"
// and a second "z7c compile" do), it gives the same image and the same RAM in use.
TEST(ExampleProject, CompilesCleanlyAndStaysTheSameWhenCompiledAgain) {
    test::ExampleCompile example;
    ASSERT_NO_FATAL_FAILURE(example.prepare());
    for (const auto& entry : std::filesystem::directory_iterator(test::ExamplesDir + "projects")) {
        if (entry.path().extension() != ".zxn") continue;
        ASSERT_NO_FATAL_FAILURE(example.read(entry.path().string()));
        EXPECT_TRUE(example.compile().success) << entry.path() << ": " << example.firstError();
        const std::string image = example.system.read(ImageFileName);
        const std::string ramInUse = example.project.ramUseText();

        example.project.needToSave = false;
        EXPECT_TRUE(example.compile().success);
        EXPECT_EQ(example.system.read(ImageFileName), image);
        EXPECT_EQ(example.project.ramUseText(), ramInUse);
        EXPECT_FALSE(example.project.needToSave);

        const std::string saved = example.system.file(entry.path().filename().string());
        std::string error;
        ASSERT_TRUE(writeProjectFile(example.project, example.library, saved, "11/14/23 22:13:20", error)) << error;
        ASSERT_NO_FATAL_FAILURE(example.read(saved));
        EXPECT_TRUE(example.compile().success) << example.firstError();
        EXPECT_EQ(example.system.read(ImageFileName), image);
        EXPECT_EQ(example.project.ramUseText(), ramInUse);
        EXPECT_FALSE(example.project.needToSave);
    }
}

}  // namespace
}  // namespace z7
