/*
 * Checks capacity.ram and capacity.flash against the byte counts of the last compile: up to 90 %
 * of RamSize or FlashSize passes, and one byte more is reported.
 */
#include "CheckFixture.h"

namespace z7 {
namespace {

TEST(CapacityRules, MemoryUseOverNinetyPercentOfTheLastCompile) {
    struct Case {
        std::uint32_t ram, flash;
        test::Messages ramMessages, flashMessages;
    };
    // 200704 * 9 / 10 truncates to 180633, so 180634 is the first reported RAM value. It is still
    // printed as 90 %.
    const std::vector<Case> cases {
        {0, 0, {}, {}},
        {RamSize * 9 / 10, FlashSize * 9 / 10, {}, {}},
        {RamSize * 9 / 10 + 1, FlashSize, {"RAM use is 180634 of 200704 bytes (90 %), over 90 %"}, {"FLASH use is 262144 of 262144 bytes (100 %), over 90 %"}},
        {RamSize, 1000, {"RAM use is 200704 of 200704 bytes (100 %), over 90 %"}, {}},
    };
    for (const Case& c : cases) {
        test::CheckFixture f;
        f.project.usedRamBytes = c.ram;
        f.project.usedFlashBytes = c.flash;
        EXPECT_EQ(f.messages("capacity.ram"), c.ramMessages) << c.ram;
        EXPECT_EQ(f.messages("capacity.flash"), c.flashMessages) << c.flash;
    }
}

}  // namespace
}  // namespace z7
