// The controller model on small hand-made images: the ladder records as compiled, the coil
// delays counted in scans, forcing through the watch commands, and images it must refuse.
#include "sim/ControllerModel.h"
#include "sim/ControllerSimulator.h"
#include "sim/HandMadeImages.h"

#include "app/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace z7;
using namespace z7::test;

namespace {

// Each test gets a fresh ControllerModel; load() fails the test with the model's first error,
// set() writes 1 or 0 through poke(), and coil() reads the status of Y.Coil.
class Ladder : public ::testing::Test {
protected:
    void load(const std::vector<std::string>& image) {
        // The error list is checked for emptiness before front() is read, so a load that fails
        // without a message still reports cleanly.
        ASSERT_TRUE(model.load(image)) << (model.errors().empty() ? "" : model.errors().front());
    }
    void set(TypedAddress a, bool on) { ASSERT_TRUE(model.poke(a, on ? "1" : "0")); }
    bool coil() const { return model.memory().status(Y); }
    ControllerModel model;
};

}  // namespace

TEST_F(Ladder, AOrBAndCSwitchTheCoil) {
    load(ladderImage("0", "0"));
    ASSERT_EQ(model.ladder().size(), 3u);
    // The three low bits of bits give A, B and C, so the eight values cover every combination. For
    // example, bits = 5 closes A and C and opens B, and the coil comes on.
    for (int bits = 0; bits < 8; ++bits) {
        const bool a = bits & 1, b = bits & 2, c = bits & 4;
        set(A, a);
        set(B, b);
        set(C, c);
        model.scan();
        EXPECT_EQ(coil(), (a || b) && c) << "A=" << a << " B=" << b << " C=" << c;
        // Branch is the junction both contact records write into, so it shows A or B on its own,
        // whatever C is.
        EXPECT_EQ(model.memory().status(Branch), a || b);
    }
}

// Two rungs share one branch: row 0 is A, a down junction, C and coil Y; row 1 is B, a down
// junction, E and coil Z; row 2 is D and the angle. Both coils read A or B or D in the same scan,
// whichever row the contact that closes is drawn in.
TEST_F(Ladder, RungsSharingABranchSeeAllOfItInTheSameScan) {
    // D, E and Z sit beside A to Y in the same address range. Each coil record below has its own
    // pair of timer words, 40F100/40F104 for Z and 40F108/40F10C for Y.
    constexpr TypedAddress D = 0x240F018, E = 0x240F01C, Z = 0x240F020;
    std::vector<std::string> image = ladderImage("0", "0");
    const std::vector<std::string> records = {
        "40100|232C|40128|240F018|||||||240F00C|\\",
        "40128|232D|40150|240F004|||||||240F00C|\\",
        "40150|232E|40188||240F00C|240F01C|||||240F020|40094|40098|40F100|40F104|\\",
        "40188|232D|401B0|240F000|||||||240F00C|\\",
        "401B0|232E|401E8||240F00C|240F008|||||240F010|40094|40098|40F108|40F10C|\\",
        "#6 Tx...|\\",
        "401E8|2329|\\",
        "#D End of file",
        "401EC|232F|401F4|\\",
    };
    // Keeping the first ten lines keeps everything up to the "#5 Ladder" header. The original
    // records, Tx and end sections are dropped, and the records list supplies them again at new
    // addresses.
    image.resize(10);
    image.insert(image.end(), records.begin(), records.end());
    load(image);
    set(C, true);
    set(E, true);
    for (const TypedAddress closing : {A, B, D}) {
        SCOPED_TRACE(closing);
        // Only one contact is closed at a time. Both coils must come on in the same scan,
        // whichever row that contact is drawn in.
        for (const TypedAddress contact : {A, B, D}) set(contact, contact == closing);
        model.scan();
        EXPECT_TRUE(coil());
        EXPECT_TRUE(model.memory().status(Z));
        for (const TypedAddress contact : {A, B, D}) set(contact, false);
        model.scan();
        EXPECT_FALSE(coil());
        EXPECT_FALSE(model.memory().status(Z));
    }
}

TEST_F(Ladder, AClosedContactPassesPowerWhileItsEntryIsOff) {
    // With closedC set, the coil record reads C through the 8-prefixed word. Power then passes
    // while C is off and stops once C is on.
    load(ladderImage("0", "0", true));
    set(A, true);
    model.scan();
    EXPECT_TRUE(coil());
    set(C, true);
    model.scan();
    EXPECT_FALSE(coil());
}

TEST_F(Ladder, DelaysCountWholeScansOfTheScanPeriod) {
    struct Case {
        int periodMs;
        std::string on, off;
        int onScans, offScans;
    };
    // Delays are counted in whole scans, rounded up. For example, 2 s at 100 ms takes 20 scans and
    // at 50 ms takes 40, 0.25 s at 100 ms takes 3, and a zero delay still takes one scan.
    for (const Case& k : {Case{100, "2", "0.5", 20, 5}, Case{50, "2", "0.5", 40, 10}, Case{100, "0", "0", 1, 1},
                          Case{100, "0.25", "1", 3, 10}}) {
        SCOPED_TRACE("period " + std::to_string(k.periodMs) + " on " + k.on + " off " + k.off);
        load(ladderImage(k.on, k.off));
        model.setPeriodMs(k.periodMs);
        set(A, true);
        set(C, true);
        int scans = 0;
        // The cap of 1000 scans ends the loop if the coil never switches.
        while (!coil() && scans < 1000) {
            model.scan();
            ++scans;
        }
        EXPECT_EQ(scans, k.onScans);
        // The ON timer holds milliseconds, so it reads onScans times the period, for example 20 ×
        // 100 = 2000.
        EXPECT_EQ(model.memory().number(OnTimer), k.onScans * k.periodMs);
        model.scan();  // staying on
        set(C, false);
        scans = 0;
        while (coil() && scans < 1000) {
            model.scan();
            ++scans;
        }
        EXPECT_EQ(scans, k.offScans);
        // Once the rung stops passing, the ON timer reads 0 again.
        EXPECT_EQ(model.memory().number(OnTimer), 0);
    }
}

TEST_F(Ladder, AShortPulseDoesNotOutlastTheOnDelay) {
    load(ladderImage("1", "0"));
    set(A, true);
    set(C, true);
    // Nine scans stay short of the 1 s ON delay at the 100 ms default period. A single open scan
    // then restarts the timer instead of pausing it.
    for (int i = 0; i < 9; ++i) model.scan();
    set(C, false);
    model.scan();
    set(C, true);
    for (int i = 0; i < 9; ++i) model.scan();
    EXPECT_FALSE(coil());  // the ON timer started again
    model.scan();
    EXPECT_TRUE(coil());
}

TEST_F(Ladder, RunsInRealOrVirtualTimeByThePeriod) {
    load(ladderImage("0", "0"));
    // At the 100 ms default, 1050 ms holds ten whole periods, so ten scans run.
    model.runUntilMs(1050);
    EXPECT_EQ(model.scans(), 10);
    model.setPeriodMs(0);  // not a period: the default
    EXPECT_EQ(model.periodMs(), 100);
}

TEST(ControllerModelLoad, ALineItCannotUnderstandKeepsTheProgramFromStarting) {
    struct Case {
        std::size_t line;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {10, "40100|232C|40128|2G0F004|||||||240F00C|\\", "line 11: word \"2G0F004\""},
        {10, "40100|232C|40128|240F004|||||||240F00C|", "line 11: no \"\\\""},
        {8, "#Q what", "line 9: unknown section"},
        {7, "40094|2|abc|\\", "line 8: constant \"abc\""},
        {10, "40100|232C|40130|240F004|||||||240F00C|\\", "links to 40130"},
        {11, "40128|232D|40150|240F000|\\", "record ends before the word"},
        {3, "40028|40100|\\", "too few words"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::vector<std::string> image = ladderImage("0", "0");
        image[k.line] = k.text;
        ControllerModel model;
        EXPECT_FALSE(model.load(image));
        EXPECT_FALSE(model.running());
        ASSERT_FALSE(model.errors().empty());
        EXPECT_NE(model.errors().front().find(k.message), std::string::npos) << model.errors().front();
        const auto log = model.takeLog();
        ASSERT_FALSE(log.empty());
        // A refused image logs "program not started: " first, and later scans do nothing, so
        // scans() stays 0.
        EXPECT_EQ(log.front().rfind("program not started: ", 0), 0u);
        model.scan();
        EXPECT_EQ(model.scans(), 0);
    }
}

// The watch commands of the line: a slot in poke mode forces its variable against the program,
// leaving poke mode gives it back.
TEST(SimulatorWatch, PokeModeForcesAndReleases) {
    ControllerSimulator sim;
    ASSERT_TRUE(sim.loadProgram(ladderImage("0", "0"), 0));
    std::int64_t now = 0;
    // Each command is sent with a carriage return and its reply is drained 1000 time units later.
    // poll() first lets 100'000 units of scanning pass, then asks for the slot values with ?92.
    auto command = [&](const std::string& text) {
        sim.receive(text + "\r", now);
        now += 1000;
        sim.takeOutput(now);
    };
    auto poll = [&] {
        now += 100'000;
        sim.receive("?92\r", now);
        now += 1000;
        return sim.takeOutput(now);
    };
    command("?1=P240F000");  // A
    command("?2=P240F008");  // C
    command("?3=P240F010");  // Y.Coil
    command("?1=V1");
    command("?2=V1");
    EXPECT_EQ(poll().substr(0, 8), "?,1,1,1,");
    // X puts slot 3 into poke mode, so the V0 that follows forces the coil against the rung. Y
    // gives the coil back to the program.
    command("?3=X");
    command("?3=V0");
    // The extra time lets several scans run, so the force is seen to hold against the rung.
    now += 500'000;
    EXPECT_EQ(poll().substr(0, 8), "?,1,1,0,");  // forced off although the rung passes
    command("?3=Y");
    EXPECT_EQ(poll().substr(0, 8), "?,1,1,1,");
    command("?1=V0");
    EXPECT_EQ(poll().substr(0, 8), "?,0,1,0,");
    EXPECT_GT(sim.model().scans(), 5);
    command("?4=P440F020");  // a string keeps the reply's fields apart
    // The comma of the poked text comes back as a space, so the reply's comma-separated fields
    // stay apart.
    command("?4=Va,b");
    EXPECT_EQ(poll().substr(0, 12), "?,0,1,0,a b,");
}

// A float holds what IEEE 754 holds; the others refuse what they cannot hold and keep their value.
TEST(ControllerMemoryValues, NanAndInfinityInAFloatOnly) {
    constexpr TypedAddress Float = 0x140F200, Integer = 0x40F204, Status = 0x240F208;
    struct Case {
        TypedAddress address;
        std::string poked;
        bool taken;
        std::string shown;
    };
    for (const Case& k : {Case{Float, "nan", true, "nan"}, {Float, "inf", true, "inf"}, {Float, "-inf", true, "-inf"},
                          {Float, "-INF", true, "-inf"}, {Float, "2.5", true, "2.5"}, {Integer, "nan", false, "7"},
                          {Integer, "inf", false, "7"}, {Status, "-inf", false, "1"}}) {
        SCOPED_TRACE(k.poked);
        ControllerSimulator sim;
        ASSERT_TRUE(sim.loadProgram(ladderImage("0", "0"), 0));
        // The start value of 7, or 1 for the status, is what a refused poke must leave showing.
        sim.model().poke(k.address, k.address == Status ? "1" : "7");
        // One receive carries three commands: assign slot 1, poke it, and poll.
        sim.receive("?1=P" + hexUpper(k.address) + "\r?1=V" + k.poked + "\r?92\r", 0);
        const std::string reply = sim.takeOutput(1000);
        // Only the first field of the reply, up to the second comma, is compared.
        EXPECT_EQ(reply.substr(0, reply.find(',', 2)), "?," + k.shown);
        const auto log = sim.model().takeLog();
        // A refused value logs exactly one "cannot hold" line, and an accepted one logs none.
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("cannot hold") != std::string::npos; }),
                  k.taken ? 0 : 1);
    }
}
