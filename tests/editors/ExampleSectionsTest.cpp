// The sample project compiles cleanly, and every section from ladder to speech holds records.
#include "app/Text.h"
#include "support/ExampleProject.h"

#include <gtest/gtest.h>

#include <map>

namespace z7 {
namespace {

TEST(ExampleSections, CompilesCleanlyWithEverySection) {
    test::ExampleCompile example;
    ASSERT_NO_FATAL_FAILURE(example.prepare());
    ASSERT_NO_FATAL_FAILURE(example.read(test::ExamplesDir + "projects/PUMPSTN.zxn"));
    const CompileResult result = example.compile();
    ASSERT_TRUE(result.success) << example.firstError();
    const CompileContext& context = *example.context;

    // Record types of each section, by its header's second character.
    std::map<char, std::vector<std::string>> types;
    char section = 0;
    for (const std::string& line : context.image.lines()) {
        if (startsWith(line, "#")) section = line.size() > 1 ? line[1] : 0;
        else types[section].push_back(fieldAt(line, 2));
    }
    const std::map<char, std::vector<std::string>> expected {
        {'5', {"232E", "232C", "232D", "232E"}},
        {'9', {"2332", "2332", "2332", "2332", "2333", "2333", "2333"}},
        {'A', {"2334", "2335", "2335"}},
        {'B', {"2336", "2337", "2337", "2337", "2337"}},
    };
    for (const auto& [id, records] : expected) EXPECT_EQ(types[id], records) << "#" << id;
    // Entry lines of the arrays carry their codes where records carry their type.
    EXPECT_EQ(types['6'].front(), "2329");
    EXPECT_EQ(types['7'].front(), "232B");
    EXPECT_EQ(types['8'].front(), "2330");
    EXPECT_EQ(std::count(types['8'].begin(), types['8'].end(), "2331"), 9);
    EXPECT_EQ(std::count(types['6'].begin(), types['6'].end(), "2328"), 1);
    EXPECT_EQ(std::count(types['7'].begin(), types['7'].end(), "232A"), 1);
}

}  // namespace
}  // namespace z7
