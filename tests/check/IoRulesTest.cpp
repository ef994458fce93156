/*
 * Binds digital input and output instances to channel, slot and cage points and checks the io
 * rules. The card cage holds an input card, a relay card, a Vacant slot and an empty slot.
 */
#include "CheckFixture.h"

#include "cards/CardTypes.h"

namespace z7 {
namespace {

using test::CheckFixture;

// Card codes whose names appear in the expected messages: "Relay outputs,8 ch" and "Digital
// inputs, 8 ch".
constexpr int RelayCard = 4, DigitalInputCard = 6;

TEST(IoRules, IoModulesAgainstTheCardCage) {
    struct Case {
        const char* what;
        int definition;
        std::vector<std::string> point;  // channel, slot, cage
        std::string rule, message;
    };
    const std::vector<Case> cases {
        {"input on its card", test::DigitalInput, {"3", "2", "1"}, "", ""},
        {"output on an input card", test::DigitalOutput, {"3", "2", "1"}, "io.direction",
         "X: digital output is bound to slot 2 of cage 1, where the card \"Digital inputs, 8 ch\" has only inputs"},
        {"input on a relay card", test::DigitalInput, {"1", "3", "1"}, "io.direction",
         "X: digital input is bound to slot 3 of cage 1, where the card \"Relay outputs,8 ch\" has only outputs"},
        {"slot set to Vacant", test::DigitalInput, {"1", "4", "1"}, "io.vacant",
         "X: digital input is still bound to slot 4 of cage 1, which is set to Vacant"},
        {"empty slot", test::DigitalInput, {"1", "5", "1"}, "io.card", "X: digital input is bound to slot 5 of cage 1, which holds no card"},
        {"channel past the card", test::DigitalInput, {"9", "2", "1"}, "io.card",
         "X: digital input channel 9 is not on the card \"Digital inputs, 8 ch\" in slot 2 of cage 1, which has 8 digital inputs"},
        {"slot out of range", test::DigitalInput, {"1", "9", "1"}, "io.card", "X: digital input names card slot 9; slots are 1 to 8"},
        {"cage out of range", test::DigitalInput, {"1", "2", "0"}, "io.card", "X: digital input names cage 0; cages are 1 to 8"},
    };
    for (const Case& c : cases) {
        CheckFixture f;
        // Slot 2 holds the input card, slot 3 the relay card and slot 4 Vacant; slot 5 stays
        // empty.
        f.project.cardCage.code(1, 2) = DigitalInputCard;
        f.project.cardCage.code(1, 3) = RelayCard;
        f.project.cardCage.code(1, 4) = VacantCardCode;
        std::vector<std::string> inputs = c.point;
        // Fills the entry after the cage, which is Deb for a digital input and Cmd for a digital
        // output in the shipped definitions.
        inputs.push_back("1");
        f.add("X", c.definition, inputs);
        // Every case runs all four rules: the expected rule must give exactly its one message, and
        // the other three must give nothing.
        for (const char* rule : {"io.card", "io.direction", "io.vacant", "io.twice"}) {
            const test::Messages expected = c.rule == rule ? test::Messages {c.message} : test::Messages {};
            EXPECT_EQ(f.messages(rule), expected) << c.what << " " << rule;
        }
    }
}

TEST(IoRules, APointBoundByTwoInstances) {
    CheckFixture f;
    f.project.cardCage.code(1, 2) = DigitalInputCard;
    f.add("A", test::DigitalInput, {"3", "2", "1", "50"});
    f.add("B", test::DigitalInput, {"4", "2", "1", "50"});
    f.add("C", test::DigitalInput, {"3", "2", "1", "50"});
    // A and C both bind channel 3 of slot 2. Only the later instance is reported, naming the
    // earlier one, and B on channel 4 causes no conflict.
    const std::vector<Finding> found = f.of("io.twice");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].message, "C: digital input 3 of slot 2 of cage 1 is already bound by A");
    // Row 1 is the instance's first input, its channel.
    EXPECT_EQ(found[0].place, (CheckPlace {CheckArea::Module, "C", 1, 0}));
}

}  // namespace
}  // namespace z7
