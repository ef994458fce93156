#include "LinkRig.h"
#include "link/WatchCheck.h"

#include <gtest/gtest.h>

#include <optional>

namespace z7 {
namespace {

using test::LinkRig;

struct Watch : ::testing::Test {
    LinkRig rig;
    void SetUp() override {
        // Each known name maps to a fixed address. "Short" gets an address that is refused as
        // having no RAM address, and every other name gets an empty one.
        rig.watch.setAddressLookup([](const std::string& name) -> std::string {
            if (name == "Tank.Level") return "1000400";
            if (name == "Pump.Run") return "A000410";
            if (name == "Flow") return "1000420";
            if (name == "Short") return "400";
            if (name == "Tag") return "4000430";
            return "";
        });
        ASSERT_TRUE(rig.watch.open(rig.project, {}));
    }
    // The watch commands the controller received since the last call.
    std::vector<std::string> commands() {
        // One millisecond of line time lets commands written by the calls before this one reach
        // the controller.
        rig.line.runForMs(1);
        auto all = rig.simulator.watchCommands();
        // seen_ counts the commands already returned, so only the new tail of the list is copied.
        std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

private:
    std::size_t seen_ = 0;
};

TEST_F(Watch, DroppingRegistersBySlotAndAddress) {
    // A right-column drop uses the row plus 15 as its slot, so row 3 becomes slot 18. Rows 0 and
    // 15 lie outside the table and send nothing.
    rig.watch.drop(3, false, "Tank.Level");
    rig.watch.drop(3, true, "Pump.Run");
    EXPECT_EQ(commands(), (std::vector<std::string>{"?3=P1000400", "?18=PA000410"}));
    EXPECT_EQ(rig.simulator.slotAddress(18), "A000410");
    // After these drops the poll suppression reads 1, so the next poll tick is skipped.
    EXPECT_EQ(rig.watch.suppression(), 1);
    rig.watch.drop(0, false, "Tank.Level");   // header row
    rig.watch.drop(15, false, "Tank.Level");  // below the table
    EXPECT_TRUE(commands().empty());
}

// A name without its own address would leave the controller's slot on the variable registered
// before, shown and poked under the new name: such a drop is refused and the cell keeps its variable.
TEST_F(Watch, NamesWithoutTheirOwnAddressAreRefusedAndTheSlotKeepsItsVariable) {
    rig.watch.drop(4, false, "Tank.Level");
    commands();
    // Unknown names, an address too short to use, and short or empty names are each refused with
    // one dialog and send nothing. Slot 4 keeps Tank.Level.
    for (const char* name : {"Nope", "Short", "AB", "T", ""}) {
        SCOPED_TRACE(name);
        rig.dialogs.shown.clear();
        rig.watch.drop(4, false, name);
        EXPECT_TRUE(commands().empty());
        EXPECT_EQ(rig.watch.variable(4), "Tank.Level");
        EXPECT_EQ(rig.dialogs.shown,
                  std::vector<std::string>{"error: " + std::string(name) + " has no RAM address in the last compile: it is not watched."});
    }
}

// The drop's suppression of one eats the first one-second tick, so the poll goes out on the
// second. A key press raises the suppression to ten, so ten more ticks pass silently.
TEST_F(Watch, PollsOncePerSecondAfterTheSuppressionRunsOut) {
    rig.watch.drop(3, false, "Tank.Level");
    commands();
    rig.line.runForMs(1000);  // the suppression of 1 eats this tick
    EXPECT_TRUE(commands().empty());
    rig.line.runForMs(1000);
    EXPECT_EQ(commands(), std::vector<std::string>{"?92"});
    rig.watch.keyPress(3, false, 'a');  // any key holds the poll back for ten ticks
    rig.line.runForMs(10'000);
    EXPECT_TRUE(commands().empty());
    rig.line.runForMs(1000);
    EXPECT_EQ(commands(), std::vector<std::string>{"?92"});
}

TEST_F(Watch, RepliesFillTheValuesOfSlotsWithVariables) {
    rig.watch.drop(3, false, "Tank.Level");
    rig.watch.drop(1, true, "Flow");  // slot 16
    rig.simulator.setMemoryValue("1000400", "12.5");
    rig.simulator.setMemoryValue("1000420", "-3");
    // 2005 ms covers the skipped first tick and the polling second one, with a few milliseconds
    // left to read the reply.
    rig.line.runForMs(2005);
    EXPECT_EQ(rig.watch.value(3), "12.5");
    EXPECT_EQ(rig.watch.value(16), "-3");
    // Slot 4 holds no variable, so its value stays empty.
    EXPECT_EQ(rig.watch.value(4), "");
}

TEST_F(Watch, ReplyParsing) {
    rig.watch.drop(3, false, "Tank.Level");
    auto deliver = [&](const std::string& bytes) {
        ASSERT_TRUE(rig.line.sendFromController(bytes));
        rig.line.runForMs(2);
    };
    std::string fields = "?";
    // A thirty-field reply starting with "?"; the fourth field carries slot 3's value.
    for (int i = 1; i <= 30; ++i) fields += (i > 1 ? "," : "") + std::string(i == 4 ? "12.5" : "0");
    // Noise ending in LF comes before the reply, and the reply is split over two deliveries, so
    // the parser must join the pieces up to the CR.
    deliver("noise\n" + fields.substr(0, 10));
    deliver(fields.substr(10) + "\r");
    EXPECT_EQ(rig.watch.value(3), "12.5");
    deliver("?1,2,3,99\r");  // 27 characters or fewer: ignored
    EXPECT_EQ(rig.watch.value(3), "12.5");
    deliver("x" + fields.substr(1) + "\r");  // does not begin with "?"
    EXPECT_EQ(rig.watch.value(3), "12.5");
    deliver("?,,,7\x01,,,,,,,,,,,,,,,,,,,,,,,,,,\r");  // control characters inside are dropped
    EXPECT_EQ(rig.watch.value(3), "7");
}

TEST_F(Watch, PokeModeAndValueCommands) {
    rig.watch.drop(2, false, "Pump.Run");
    commands();
    // A double-click puts the slot in poke mode: it sends ?2=X and sets the suppression to 2.
    rig.watch.doubleClickValue(2);
    EXPECT_TRUE(rig.watch.pokeMode(2));
    EXPECT_EQ(rig.watch.suppression(), 2);
    rig.watch.setValueText(2, "0");
    // A click toggles a status cell: 0 becomes 1 and is sent as V1, and the next click sends V0.
    rig.watch.clickValue(2);
    EXPECT_EQ(rig.watch.value(2), "1");
    rig.watch.clickValue(2);
    EXPECT_EQ(rig.watch.value(2), "0");
    rig.watch.setValueText(2, "5");
    rig.watch.clickValue(2);  // neither 0 nor 1: nothing sent
    rig.watch.doubleClickValue(2);
    EXPECT_FALSE(rig.watch.pokeMode(2));
    rig.watch.setValueText(16, "7");
    // Keys 13 and 11 each send slot 16's text as a value, even though slot 16 holds no variable
    // here. The suppression then reads 1.
    rig.watch.keyPress(16, true, 13);
    rig.watch.keyPress(16, true, 11);
    EXPECT_EQ(rig.watch.suppression(), 1);
    EXPECT_EQ(commands(), (std::vector<std::string>{"?2=X", "?2=V1", "?2=V0", "?2=Y", "?16=V7", "?16=V7"}));
    EXPECT_FALSE(rig.simulator.slotPokeMode(2));
    // The last poke sent before the release was 0.
    EXPECT_EQ(rig.simulator.memoryValue("A000410"), "0");  // the controller took the pokes
    rig.watch.clickValue(2);  // out of poke mode: nothing
    EXPECT_TRUE(commands().empty());
}

TEST_F(Watch, ClearValuesAndClearTable) {
    rig.watch.drop(3, false, "Tank.Level");
    rig.watch.doubleClickValue(3);
    rig.watch.setValueText(3, "1");
    // clearValues empties the values and keeps the variables. clearTable also drops the variables
    // and poke mode and sends ?91, after which the controller's slot 3 has no address.
    rig.watch.clearValues();
    EXPECT_EQ(rig.watch.value(3), "");
    EXPECT_EQ(rig.watch.variable(3), "Tank.Level");
    commands();
    rig.watch.clearTable();
    EXPECT_EQ(rig.watch.variable(3), "");
    EXPECT_FALSE(rig.watch.pokeMode(3));
    EXPECT_EQ(commands(), std::vector<std::string>{"?91"});
    EXPECT_EQ(rig.simulator.slotAddress(3), "");
}

TEST_F(Watch, UnknownNamesAndTextPokedIntoNumbersAreReported) {
    rig.watch.drop(4, false, "Nowhere");
    EXPECT_EQ(rig.watch.variable(4), "");
    rig.watch.drop(5, false, "Tag");  // a string variable takes any text
    rig.watch.drop(6, false, "Tank.Level");
    EXPECT_EQ(commands(), (std::vector<std::string>{"?5=P4000430", "?6=P1000400"}));
    struct Case {
        int slot;
        const char* text;
        bool sent;
    };
    // Text for the numeric slot 6 is checked before sending: "abc", "" and "1x" each give a dialog
    // and send no command, while the text slot 5 takes "abc".
    const Case cases[] = {{6, "12.5", true}, {6, "-3", true}, {6, "abc", false}, {6, "", false}, {6, "1x", false},
                          {5, "abc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rig.watch.setValueText(c.slot, c.text);
        rig.watch.keyPress(c.slot, true, 13);
        EXPECT_EQ(commands().size(), c.sent ? 1u : 0u);
    }
    EXPECT_EQ(rig.dialogs.shown,
              (std::vector<std::string>{"error: Nowhere has no RAM address in the last compile: it is not watched.",
                                        "error: Tank.Level holds a number from -3.4E38 to 3.4E38: \"abc\" was not sent.",
                                        "error: Tank.Level holds a number from -3.4E38 to 3.4E38: \"\" was not sent.",
                                        "error: Tank.Level holds a number from -3.4E38 to 3.4E38: \"1x\" was not sent."}));
}

// One check for the window and z7c: each refusal names the variable and what it holds.
TEST(WatchCheck, PokesTheVariableCannotHoldAreRefused) {
    struct Case {
        const char* address;  // TypedAddress text: the value type decides
        std::string text;
        std::optional<std::uint64_t> length;
        const char* refusal;  // a part of the message, or "" when the poke goes
    };
    // The address decides the check. The first address takes numbers within ±3.4E38 and refuses
    // inf, nan, out-of-range values and hex text; the 40F010 forms take whole 32-bit numbers only;
    // A000410 takes only 0 or 1. Text is refused for control characters and for length beyond the
    // given limit, or beyond 248 when none is given.
    const Case cases[] = {
        {"1000400", "12.5", {}, ""},
        {"1000400", "-3.4e38", {}, ""},
        {"1000400", "inf", {}, "holds a number from -3.4E38 to 3.4E38: \"inf\""},
        {"1000400", "-inf", {}, "holds a number from"},
        {"1000400", "nan", {}, "holds a number from"},
        {"1000400", "1e999", {}, "holds a number from"},
        {"1000400", "1e300", {}, "holds a number from"},
        {"1000400", "0x10", {}, "holds a number from"},
        {"400", "7", {}, "has no RAM address"},
        {"40F010", "-2147483648", {}, ""},
        {"40F010", "3000000000", {}, "holds a whole number from -2147483648 to 2147483647: \"3000000000\""},
        {"40F010", "1.7", {}, "holds a whole number"},
        {"340F010", "1.7", {}, "holds a whole number"},
        {"A000410", "1", {}, ""},
        {"A000410", "2", {}, "holds a status, 0 or 1"},
        {"4000430", "PUMP ON", 20, ""},
        {"4000430", std::string(20, 'x'), 20, ""},
        {"4000430", std::string(21, 'x'), 20, "holds at most 20 characters: a text of 21 was not sent."},
        {"4000430", std::string(100000, 'x'), {}, "holds at most 248 characters: a text of 100000"},
        {"4000430", "A\rB", 20, "holds text without control characters"},
        {"4000430", "A\nB", 20, "holds text without control characters"},
        {"4000430", "\x1b[2J", 20, "holds text without control characters"},
        {"4000430", "A\x7f", 20, "holds text without control characters"},
        {"4000430", std::string("A\0B", 3), 20, "holds text without control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.text.substr(0, 30));
        const std::string refusal = pokeRefusal("Tank.Var", c.address, c.text, c.length);
        // An empty refusal means the poke goes. Otherwise the message must contain the expected
        // part and begin with the variable name and a space.
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
            // rfind starting at position 0 can only match at the start, so this checks that the
            // message begins with "Tank.Var ".
            EXPECT_EQ(refusal.rfind("Tank.Var ", 0), 0u) << refusal;
        }
    }
}

// The window's poke: a refused value sends nothing and the controller keeps its value.
TEST_F(Watch, RefusedPokesSendNothing) {
    // Tag gets a length of 8, so "NINE CHRS", nine characters long, is too long; other names have
    // no known length.
    rig.watch.setStringLengthLookup([](const std::string& name) -> std::optional<std::uint64_t> {
        if (name == "Tag") return 8;
        return std::nullopt;
    });
    rig.watch.drop(5, false, "Tag");
    rig.watch.drop(6, false, "Tank.Level");
    // SAFE is poked first, so the refusals that follow can be shown to leave it in the controller.
    rig.watch.doubleClickValue(5);
    rig.watch.setValueText(5, "SAFE");
    rig.watch.keyPress(5, true, 13);
    commands();
    rig.dialogs.shown.clear();
    // The first text holds a CR followed by "?91"; it is refused for its control character, and
    // the slot's unchanged address below shows no second command got through.
    const std::pair<int, const char*> refused[] = {{5, "A\r?91"}, {5, "NINE CHRS"}, {6, "nan"}, {6, "1e300"}};
    for (const auto& [slot, text] : refused) {
        SCOPED_TRACE(text);
        rig.watch.setValueText(slot, text);
        rig.watch.keyPress(slot, true, 13);
        EXPECT_TRUE(commands().empty());
    }
    EXPECT_EQ(rig.dialogs.shown.size(), 4u);
    EXPECT_EQ(rig.simulator.memoryValue("4000430"), "SAFE");
    EXPECT_EQ(rig.simulator.slotAddress(5), "4000430");  // "?91" never reached the controller
}

// A force is released whoever made it: the table need not know the slot is in poke mode.
TEST_F(Watch, ReleasingAForceEndsPokeModeInTheController) {
    rig.watch.drop(2, false, "Pump.Run");
    rig.watch.doubleClickValue(2);
    commands();
    EXPECT_TRUE(rig.simulator.slotPokeMode(2));
    rig.watch.reset();  // a table that knows nothing, as in a later session
    rig.watch.drop(2, false, "Pump.Run");
    // releaseForce sends Y for the slot although this table never put it in poke mode; the drop's
    // P registration goes out first.
    rig.watch.releaseForce(2);
    EXPECT_EQ(commands(), (std::vector<std::string>{"?2=PA000410", "?2=Y"}));
    EXPECT_FALSE(rig.simulator.slotPokeMode(2));
    EXPECT_FALSE(rig.watch.pokeMode(2));
}

// The controller forces an address: a variable in two slots is held in both and freed by one release.
TEST_F(Watch, AVariableInTwoSlotsIsForcedAndReleasedAsOne) {
    rig.watch.drop(2, false, "Pump.Run");
    rig.watch.drop(2, true, "Pump.Run");  // slot 17
    rig.watch.drop(3, false, "Tank.Level");
    // Forcing slot 2 shows slot 17 as forced too, because both hold the same variable.
    rig.watch.doubleClickValue(2);
    EXPECT_TRUE(rig.watch.forced(17));  // shown held, though its own cell is not in poke mode
    EXPECT_FALSE(rig.watch.pokeMode(17));
    EXPECT_FALSE(rig.watch.forced(3));
    // Forcing slot 17 as well still leaves one forced variable, not two.
    rig.watch.doubleClickValue(17);
    EXPECT_EQ(rig.watch.forcedVariables(), std::vector<std::string>{"Pump.Run"});
    commands();

    // A further double-click on 17 releases the force, and the single ?17=Y frees both slots.
    rig.watch.doubleClickValue(17);
    EXPECT_EQ(commands(), std::vector<std::string>{"?17=Y"});
    for (const int slot : {2, 17}) {
        EXPECT_FALSE(rig.watch.pokeMode(slot)) << slot;
        EXPECT_FALSE(rig.watch.forced(slot)) << slot;
    }
    EXPECT_TRUE(rig.watch.forcedVariables().empty());
    rig.watch.clickValue(2);  // released: a click pokes nothing
    EXPECT_TRUE(commands().empty());

    // Release All: one command per address, whichever slots hold it.
    rig.watch.doubleClickValue(2);
    rig.watch.doubleClickValue(17);
    rig.watch.doubleClickValue(3);
    EXPECT_EQ(rig.watch.forcedVariables(), (std::vector<std::string>{"Pump.Run", "Tank.Level"}));
    commands();
    rig.watch.releaseAll();
    EXPECT_EQ(commands(), (std::vector<std::string>{"?2=Y", "?3=Y"}));
    EXPECT_TRUE(rig.watch.forcedVariables().empty());
    EXPECT_FALSE(rig.simulator.slotPokeMode(3));
}

TEST_F(Watch, LosingTheLineWhileWatchingIsReported) {
    // After the hang-up the next receive tick closes the port, hides the window and reports the
    // loss in one dialog.
    rig.line.hangUp();
    rig.line.runForMs(2);
    EXPECT_FALSE(rig.watch.visible());
    EXPECT_FALSE(rig.port.PortOpen());
    EXPECT_EQ(rig.dialogs.shown, std::vector<std::string>{"error: Link lost: the serial device of COM1 is gone."});
}

TEST_F(Watch, CommandsTheLineDoesNotTakeAreReported) {
    // Each command that cannot be written is reported with its text in quotes.
    rig.line.hangUp();
    rig.watch.drop(3, false, "Tank.Level");
    rig.watch.doubleClickValue(3);
    EXPECT_EQ(rig.dialogs.shown, (std::vector<std::string>{"error: Could not write to COM1. \"?3=P1000400\" was not sent.",
                                                           "error: Could not write to COM1. \"?3=X\" was not sent."}));
    rig.dialogs.shown.clear();
    // The once-a-second poll is reported once, not every second.
    for (int i = 0; i < 5; ++i) rig.watch.pollTick();
    EXPECT_EQ(rig.dialogs.shown,
              std::vector<std::string>{"error: Could not write to COM1. The watch values are not being updated."});
}

// While the project needs compiling, open runs the given compile function. If needToCompile is
// still set afterwards, the window stays closed with an error and the port stays shut. Opening the
// terminal later takes the port away from the watch.
TEST(WatchOpen, CompileErrorsKeepTheWindowClosedAndTerminalClosesIt) {
    LinkRig rig;
    rig.project.needToCompile = true;
    EXPECT_FALSE(rig.watch.open(rig.project, [](Project&) {}));
    EXPECT_EQ(rig.dialogs.shown, std::vector<std::string>{"error: Project recompile resulted in error(s)."});
    EXPECT_FALSE(rig.port.PortOpen());
    EXPECT_TRUE(rig.watch.open(rig.project, [](Project& p) { p.needToCompile = false; }));
    EXPECT_TRUE(rig.watch.watching());
    ASSERT_TRUE(rig.link.OpenTerminal());
    EXPECT_FALSE(rig.watch.visible());
    EXPECT_FALSE(rig.watch.watching());
    EXPECT_TRUE(rig.port.PortOpen());  // reopened by the terminal
    rig.link.CloseTerminal();
    rig.watch.open(rig.project, {});
    // Closing the watch closes the port and stops the receive timer.
    rig.watch.close();
    EXPECT_FALSE(rig.port.PortOpen());
    EXPECT_FALSE(rig.receiveTimer.enabled());
}

}  // namespace
}  // namespace z7
