#include "support/ExampleProject.h"

#include <filesystem>

namespace z7 {
namespace {

// The shipped example compiles with the shipped library and its own BASIC modules.
TEST(ExampleProject, CompilesCleanlyAndStaysTheSameWhenCompiledAgain) {
    test::ExampleCompile example;
    ASSERT_NO_FATAL_FAILURE(example.prepare());
    for (const auto& entry : std::filesystem::directory_iterator(test::ExamplesDir + "projects")) {
        if (entry.path().extension() != ".zxn") continue;
        ASSERT_NO_FATAL_FAILURE(example.read(entry.path().string()));
        EXPECT_TRUE(example.compile().success) << entry.path() << ": " << example.firstError();
        const std::string image = example.system.read(ImageFileName);

        example.project.needToSave = false;
        EXPECT_TRUE(example.compile().success);
        EXPECT_EQ(example.system.read(ImageFileName), image);
        EXPECT_FALSE(example.project.needToSave);
    }
}

}  // namespace
}  // namespace z7
