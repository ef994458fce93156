/*
 * Tests the type rules of the project checker. Each case builds a small project in a fresh
 * CheckFixture, runs the check and compares the findings of one rule id ("types.value",
 * "types.binding", "types.ladder" or "types.definition") with the message the case expects. Most
 * tests are tables of cases run in a loop. A new fixture per case keeps instances and findings
 * from one case out of the next.
 */
#include "CheckFixture.h"

#include "ladder/LadderCell.h"

namespace z7 {
namespace {

using test::CheckFixture;

// One constant-value case: the definition of instance X, the one-based entry whose binding is
// replaced, the text put there, and the single finding expected for X.
struct ValueCase {
    int definition;
    int entry;
    std::string value;
    std::string message;  // empty: no finding
};

TEST(TypeRules, NumericInputsAndConstantsHoldNumbersOfTheirKind) {
    // The messages show entry 2 of the Scaler as the "Input low" constant and entry 1 as its
    // input. On the analog input, entry 6 ("Filter seconds") must be whole, while entry 7 accepts
    // "3.5". Texts too large for their kind, such as 1 followed by 40 zeros, report a range fault
    // rather than "not a number".
    const std::vector<ValueCase> cases {
        {test::Scaler, 2, "abc", "X: input \"Input low\" holds \"abc\", not a number"},
        {test::Scaler, 2, "1.2.3", "X: input \"Input low\" holds \"1.2.3\", not a number"},
        {test::Scaler, 2, "-", "X: input \"Input low\" holds \"-\", not a number"},
        {test::Scaler, 2, "1" + std::string(40, '0'), "X: input \"Input low\" holds \"1" + std::string(40, '0') + "\", out of range for a Float"},
        {test::Scaler, 2, "", "X: input \"Input low\" is empty; the module needs a constant there"},
        {test::Scaler, 2, "-12.5", ""},
        {test::Scaler, 2, "A.Val", ""},  // a constant may name a variable
        {test::Scaler, 1, "abc", ""},    // an input: a name defined nowhere, not a type fault
        {test::AnalogInput, 6, "1.5", "X: input \"Filter seconds\" holds \"1.5\", a fraction where a whole number belongs"},
        {test::AnalogInput, 6, "99999999999", "X: input \"Filter seconds\" holds \"99999999999\", out of range for an Integer"},
        {test::AnalogInput, 6, "1-2", "X: input \"Filter seconds\" holds \"1-2\", not a number"},
        {test::AnalogInput, 6, "-7", ""},
        {test::AnalogInput, 7, "3.5", ""},
        {test::AnalogInput, 2, "K", ""},  // the card slot follows the card rule of the compiler
    };
    for (const ValueCase& c : cases) {
        CheckFixture f;
        // Instance A gives "A.Val" a Float variable, so the Scaler case that binds "A.Val" as a
        // constant names a real variable.
        f.add("A", test::AnalogInput, {"1", "1", "1", "0", "20", "1"});
        // Analog input cases start from eight "1" bindings. Scaler cases replace them with five
        // bindings that read "A.Val", so only the entry under test can be at fault.
        std::vector<std::string> inputs(8, "1");
        if (c.definition == test::Scaler) inputs = {"A.Val", "0", "1", "0", "1"};
        // entry is one-based, so entry 2 replaces index 1.
        inputs[static_cast<std::size_t>(c.entry - 1)] = c.value;
        f.add("X", c.definition, inputs);
        std::vector<Finding> found = f.of("types.value");
        // Findings placed on A are dropped, so only X's findings are compared.
        std::erase_if(found, [](const Finding& finding) { return finding.place.object != "X"; });
        const test::Messages expected = c.message.empty() ? test::Messages {} : test::Messages {c.message};
        test::Messages messages;
        for (const Finding& finding : found) messages.push_back(finding.message);
        EXPECT_EQ(messages, expected) << c.value;
        // Each finding must point at X in the module area, at the case's entry, with column 0.
        for (const Finding& finding : found) EXPECT_EQ(finding.place, (CheckPlace {CheckArea::Module, "X", c.entry, 0}));
    }
}

// One binding case: the entry of X that reads a variable, the variable's name, and the expected
// message (empty for no finding).
struct BindingCase {
    int definition;
    int entry;
    std::string name;
    std::string message;
};

TEST(TypeRules, InputsReadVariablesOfTheKindTheirDefinitionAsksFor) {
    const std::vector<BindingCase> cases {
        {test::Scaler, 1, "D.In", "X: input \"Input\" reads \"D.In\", a Status variable of module D, where a Float value belongs"},
        {test::Scaler, 1, "O.OnTmr", "X: input \"Input\" reads \"O.OnTmr\", a timer of module O, where a Float value belongs"},
        {test::Scaler, 1, "A.Val", ""},
        {test::Scaler, 1, "GlobalRTC", ""},
        {test::DigitalOutput, 4, "D.OnTrg", ""},  // a trigger reads as a status
        {test::DigitalOutput, 4, "A.Val", "X: input \"Output command\" reads \"A.Val\", a Float variable of module A, where a status belongs"},
        {test::DigitalOutput, 5, "A.Val", "X: input \"Minimum on seconds\" reads \"A.Val\", a Float variable of module A, where an Integer value belongs"},
    };
    for (const BindingCase& c : cases) {
        CheckFixture f;
        f.add("A", test::AnalogInput, {"1", "1", "1", "0", "20", "1"});
        // D supplies a Status variable ("D.In") and a trigger ("D.OnTrg"); O supplies a timer
        // ("O.OnTmr").
        f.add("D", test::DigitalInput, {"1", "2", "1", "50", ""});
        f.add("O", test::DigitalOutput, {"1", "3", "1", "D.In", "5"});
        // Scaler cases leave input 1 empty. Digital output cases start from valid bindings whose
        // entry 4 reads "D.In" and whose entry 5 is the constant "5".
        std::vector<std::string> inputs = c.definition == test::Scaler ? std::vector<std::string> {"", "0", "1", "0", "1"}
                                                                         : std::vector<std::string> {"2", "3", "1", "D.In", "5"};
        inputs[static_cast<std::size_t>(c.entry - 1)] = c.name;
        f.add("X", c.definition, inputs);
        // The whole message list of the rule is compared, so a binding finding on A, D or O would
        // also fail the case.
        EXPECT_EQ(f.messages("types.binding"), c.message.empty() ? test::Messages {} : test::Messages {c.message}) << c.name;
    }
}

TEST(TypeRules, LadderContactsAndCoilsAreStatuses) {
    struct Case {
        std::string contact, coil, message;
    };
    const std::vector<Case> cases {
        {"A.Val", "RUN.Coil", "ladder rung 1, cell 1: contact \"A.Val\" reads a Float variable of module A; a contact reads a status"},
        {"D.In", "RUN.Coil", ""},
        {"D.OnTrg", "RUN.Coil", ""},
        {"D.In", "A.mA", "ladder rung 1: coil \"A.mA\" is also a Float variable of module A; a coil writes a status"},
        {"D.In", "D.In", ""},  // a double coil, not a kind fault
    };
    for (const Case& c : cases) {
        CheckFixture f;
        f.add("A", test::AnalogInput, {"1", "1", "1", "0", "20", "1"});
        f.add("D", test::DigitalInput, {"1", "2", "1", "50", ""});
        LadderRung& rung = f.project.ladderRows[0];
        // Eight cells: an open contact in cell 1, six horizontal links, and a coil in cell 8.
        // texts[0] is the contact and texts[7] the coil.
        rung.kinds = {CellOpen, CellHorizontal, CellHorizontal, CellHorizontal, CellHorizontal, CellHorizontal, CellHorizontal, CellCoil};
        rung.texts[0] = c.contact;
        rung.texts[7] = c.coil;
        const std::vector<Finding> found = f.of("types.ladder");
        // ASSERT returns from the whole test, so a wrong count stops the remaining cases as well.
        ASSERT_EQ(found.size(), c.message.empty() ? 0u : 1u) << c.contact << " " << c.coil;
        if (found.empty()) continue;
        EXPECT_EQ(found[0].message, c.message);
        // Cells are one-based in the place: a contact finding points at cell 1 (texts[0]) and a
        // coil finding at cell 8 (texts[7]). Rung 1 is ladderRows[0].
        EXPECT_EQ(found[0].place, (CheckPlace {CheckArea::Ladder, "", 1, c.message.find("contact") != std::string::npos ? 1 : 8}));
    }
}

TEST(TypeRules, InstancesOfATypeTheLibraryDoesNotHold) {
    CheckFixture f;
    f.add("A", test::Scaler, {"1", "0", "1", "0", "1"});
    // The definition number is changed after add, so B keeps Scaler bindings but names a type the
    // library lacks; only B is reported.
    f.add("B", test::Scaler, {"1", "0", "1", "0", "1"}).definitionNumber = 199;
    EXPECT_EQ(f.messages("types.definition"), test::Messages {"B: module type 199 is not in the module library"});
}

}  // namespace
}  // namespace z7
