// The plant model file: what its reader refuses (with file, line and reason), and how its
// elements step.
#include "sim/Calendar.h"
#include "sim/PlantFile.h"
#include "sim/SimulatedTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace z7;

namespace {

// Reads text as the file "m.toml", expects the read to fail and leave the plant with no elements,
// and returns the errors. EXPECT rather than ASSERT is used so the errors still come back for
// comparison after a failed check.
std::vector<std::string> refusals(const std::string& text) {
    Plant plant;
    std::vector<std::string> errors;
    EXPECT_FALSE(readPlantModel(text, "m.toml", plant, errors)) << text;
    EXPECT_TRUE(plant.elements.empty());  // the plant is left as it was
    return errors;
}

}  // namespace

TEST(PlantFile, RefusesWithFileLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[[pipe]]\nname = \"a\"\n", "m.toml:1: unknown element kind \"pipe\""},
        {"title = \"x\"\ntank = 5\n", "m.toml:2: \"tank\" must be written as [[tank]] tables"},
        {"[[flow]]\nvalue = 1\n", "m.toml:1: a flow needs a name"},
        {"[[flow]]\nname = \"a\"\nvalue = 1\n[[flow]]\nname = \"a\"\nvalue = 2\n", "m.toml:5: \"a\" names two elements"},
        {"[[flow]]\nname = \"hour\"\nvalue = 1\n", "m.toml:2: \"hour\" cannot name an element (letters, digits and _, not a built-in name)"},
        {"[[flow]]\nname = \"a b\"\nvalue = 1\n", "m.toml:2: \"a b\" cannot name an element (letters, digits and _, not a built-in name)"},
        {"[[pump]]\nname = \"p\"\nrun = 1\nrat = 2\nrate = 2\n", "m.toml:4: unknown key \"rat\" in a pump"},
        {"[[tank]]\nname = \"w\"\nheight = 2\n", "m.toml:1: a tank needs \"area\""},
        {"[[tank]]\nname = \"w\"\narea = 0\nheight = 2\n", "m.toml:3: \"area\" must be above 0"},
        {"[[pump]]\nname = \"p\"\nrun = 1\nrate = -1\n", "m.toml:4: \"rate\" must be 0 or more"},
        {"[[lag]]\nname = \"l\"\ninput = 1\ntime = \"5\"\n", "m.toml:4: \"time\" must be a number"},
        {"[[flow]]\nname = \"a\"\nvalue = true\n", "m.toml:3: \"value\" must be a number or a formula in quotes"},
        {"[[input]]\npoint = \"1.3\"\nvalue = 4\n", "m.toml:2: \"point\" must be a card point CAGE.SLOT.CHANNEL such as \"1.3.1\""},
        {"[[input]]\npoint = \"1.0.1\"\nvalue = 4\n", "m.toml:2: \"point\" must be a card point CAGE.SLOT.CHANNEL such as \"1.3.1\""},
        {"[[flow]]\nname = \"a\"\nvalue = \"1 +\"\n", "m.toml:3: value: a value is missing at column 4 of \"1 +\""},
        {"[[flow]]\nname = \"a\"\nvalue = \"2 * wel\"\n", "m.toml:3: value: unknown name \"wel\" at column 5 of \"2 * wel\""},
        {"[[flow]]\nname = \"a\"\nvalue = \"log(2)\"\n", "m.toml:3: value: unknown function \"log\" at column 1 of \"log(2)\""},
        {"[[flow]]\nname = \"a\"\nvalue = \"min(1)\"\n", "m.toml:3: value: min takes 2 values at column 7 of \"min(1)\""},
        {"[[flow]]\nname = \"a\"\nvalue = \"(1 + 2\"\n", "m.toml:3: value: \")\" expected at column 7 of \"(1 + 2\""},
        {"[[flow]]\nname = \"a\"\nvalue = \"@1.5\"\n", "m.toml:3: value: a card point CAGE.SLOT.CHANNEL is expected after \"@\" at column 2 of \"@1.5\""},
        {"[[flow]]\nname = \"a\"\nvalue = \"1 2\"\n", "m.toml:3: value: unexpected \"2\" at column 3 of \"1 2\""},
    };
    // Comparing with a one-element vector also proves that each faulty text yields exactly one
    // error.
    for (const Case& c : cases) EXPECT_EQ(refusals(c.text), std::vector<std::string>{c.error}) << c.text;

    // A TOML syntax error, with the line the parser stopped on.
    const auto syntax = refusals("[[tank]]\nname = \"t\"\narea = 2\nheight = = 3\n");
    // rfind(prefix, 0) == 0 is a starts-with test. Only the file and line are pinned, since the
    // rest of the message is the TOML parser's own wording.
    ASSERT_EQ(syntax.size(), 1u);
    EXPECT_EQ(syntax[0].rfind("m.toml:4: ", 0), 0u) << syntax[0];

    // Every fault of a file is told at once.
    EXPECT_EQ(refusals("[[pump]]\nname = \"p\"\nrate = 1\nrun = \"@1.5.1 +\"\n[[pipe]]\nx = 1\n"),
              (std::vector<std::string>{"m.toml:5: unknown element kind \"pipe\"",
                                        "m.toml:4: run: a value is missing at column 9 of \"@1.5.1 +\""}));
}

TEST(PlantFile, PointsTheProgramDoesNotServeAreNamedWithTheirLines) {
    Plant plant;
    std::vector<std::string> errors;
    // The pump's run formula uses outputs 1.5.1 and 1.5.7, and the two inputs write 1.3.1 and
    // 1.3.2.
    ASSERT_TRUE(readPlantModel("[[pump]]\nname = \"p\"\nrun = \"@1.5.1 or @1.5.7\"\nrate = 1\n"
                               "[[input]]\npoint = \"1.3.1\"\nvalue = \"p\"\n[[input]]\npoint = \"1.3.2\"\nvalue = 4\n",
                               "m.toml", plant, errors));
    // The first list is the program's inputs and the second its outputs. 1.3.2 is still reported
    // because the program serves it only as an output, and a point must be served in the direction
    // the plant uses it. The errors come in file order, each at the line of the key that names the
    // point.
    EXPECT_EQ(plant.unknownPoints({{1, 3, 1}}, {{1, 5, 1}, {1, 3, 2}}),
              (std::vector<std::string>{"m.toml:3: the program has no output on point 1.5.7",
                                        "m.toml:9: the program has no input on point 1.3.2"}));
}

TEST(PlantFile, ElementsStepInTheOrderWritten) {
    Plant plant;
    std::vector<std::string> errors;
    ASSERT_TRUE(readPlantModel(R"toml(
[[valve]]
name = "gate"
open = "@1.5.3"
rate = 2
travel = 10

[[pump]]
name = "p"
run = "@1.5.1"
speed = "(@1.6.1 - 4) / 16"
rate = 4
ramp = 8

[[tank]]
name = "well"
area = 10
height = 5
level = 1
inflow = "gate + 1"
outflow = "p"

[[lag]]
name = "slow"
input = "well"
time = 4
initial = 1

[[deadtime]]
name = "late"
input = "t"
delay = 3
initial = -1

[[noise]]
name = "n"
amplitude = 0.5
seed = 3

[[input]]
point = "1.3.1"
value = "4 + 16 * well / 5 + below"

[[signal]]
name = "below"
value = "if(hour > 12, 0.5, 0)"
)toml", "m.toml", plant, errors)) << errors.front();
    SimulatedCards cards;
    cards.setOutput({1, 5, 3}, 1);
    cards.setOutput({1, 5, 1}, 1);
    // The pump speed formula gives (12 - 4) / 16 = 0.5.
    cards.setOutput({1, 6, 1}, 12);  // half speed
    auto value = [&](const std::string& name) {
        for (const PlantElement& e : plant.elements)
            if (e.name == name) return e.value;
        ADD_FAILURE() << name;
        return 0.0;
    };
    // Each step here is 1 s with 13 as the last argument. That makes the "below" signal's if(hour
    // > 12, ...) give 0.5, which the input checks below rely on.
    plant.step(cards, 1, 13);
    // The valve is open, and at rate 2 over a travel of 10 s it gains 2 / 10 per second.
    EXPECT_DOUBLE_EQ(value("gate"), 0.2);   // a tenth of its travel
    EXPECT_DOUBLE_EQ(value("p"), 0.5);      // full rate over 8 s: half a unit a second, towards 2
    // The tank uses this step's gate and p values, because both are written above it and so step
    // first.
    EXPECT_DOUBLE_EQ(value("well"), 1.07);  // 1 + (0.2 + 1 - 0.5) / 10
    // The lag closes a quarter of the gap each second with time 4: 1 + (1.07 - 1) / 4 = 1.0175.
    EXPECT_DOUBLE_EQ(value("slow"), 1.0175);
    // The deadtime shows its initial value -1 until its input is 3 s old.
    EXPECT_DOUBLE_EQ(value("late"), -1);
    // The first noise draw is kept so it can be compared with the first draw after a reset.
    const double firstNoise = value("n");
    // The inputs are set once every element has stepped.
    EXPECT_DOUBLE_EQ(cards.input({1, 3, 1}), 4 + 16 * 1.07 / 5 + 0.5);
    // The pump climbs another 0.5 toward its target of rate times speed, 4 * 0.5 = 2.
    plant.step(cards, 1, 13);
    EXPECT_DOUBLE_EQ(value("p"), 1);
    EXPECT_DOUBLE_EQ(cards.input({1, 3, 1}), 4 + 16 * value("well") / 5 + 0.5);
    // Three more steps make five in all.
    for (int s = 0; s < 3; ++s) plant.step(cards, 1, 13);
    EXPECT_DOUBLE_EQ(value("late"), 2);  // t = 5, three seconds late
    // After 100 more steps the pump has stopped at 2 and the gate at its rate of 2. The tank's
    // inflow of 3 beats its outflow of 2, so it is held at its height of 5.
    for (int s = 0; s < 100; ++s) plant.step(cards, 1, 13);
    EXPECT_DOUBLE_EQ(value("p"), 2);
    EXPECT_DOUBLE_EQ(value("gate"), 2);
    EXPECT_DOUBLE_EQ(value("well"), 5);  // full, not over
    // Hand-set inputs hold against the plant until released.
    cards.holdInput({1, 3, 1}, 9);
    // The plant writes 1.3.1 every step, but a held value wins.
    plant.step(cards, 1, 13);
    EXPECT_EQ(cards.input({1, 3, 1}), 9);
    cards.releaseInput({1, 3, 1});
    plant.step(cards, 1, 13);
    // Once released, the input is the plant's value again: 4 + 16 * 5 / 5 + 0.5 = 20.5.
    EXPECT_DOUBLE_EQ(cards.input({1, 3, 1}), 20.5);
    // Noise: drawn afresh each step, the same draws again after a reset.
    std::vector<double> draws;
    for (int s = 0; s < 200; ++s) {
        plant.step(cards, 1, 13);
        draws.push_back(value("n"));
    }
    double sum = 0, squares = 0;
    for (const double d : draws) {
        sum += d;
        squares += d * d;
    }
    // The mean of 200 draws lies near 0, and their root mean square lies near the amplitude 0.5;
    // each check has a margin of 0.1.
    EXPECT_NEAR(sum / 200, 0, 0.1);
    EXPECT_NEAR(std::sqrt(squares / 200), 0.5, 0.1);
    // The reset puts the tank back at its initial level of 1 and restarts the noise from its seed.
    plant.reset();
    EXPECT_DOUBLE_EQ(value("well"), 1);
    plant.step(cards, 1, 13);
    // Exact equality is used because the same seed must give the same first draw, not just a close
    // one.
    EXPECT_EQ(value("n"), firstNoise);
}

TEST(Calendar, ParsesAndFormatsTheClock) {
    EXPECT_EQ(calendarText(*parseCalendar("2027-01-01T23:59:00")), "2027-01-01T23:59:00");
    // The leap day exists in 2024, and a space is accepted in place of "T".
    EXPECT_EQ(*parseCalendar("2024-02-29 12:00:00") - *parseCalendar("2024-02-28T12:00:00"), 86400);
    EXPECT_EQ(calendarText(*parseCalendar("2026-12-31T23:59:59") + 1), "2027-01-01T00:00:00");
    // These are refused: Feb 29 in a year that is not a leap year, hour 24, an unpadded month, a
    // date alone, a word, a trailing zone letter, and a time before 1970.
    for (const char* bad : {"2027-02-29T00:00:00", "2027-01-01T24:00:00", "2027-1-01T00:00:00", "2027-01-01", "tomorrow",
                            "2027-01-01T00:00:00Z", "1969-12-31T23:59:59"})
        EXPECT_FALSE(parseCalendar(bad)) << bad;
}

TEST(SimulatedTime, SpeedPauseAndStep) {
    SimulatedTime time;
    // At the start the speed is 1, so simulated time equals the wall time.
    EXPECT_EQ(time.nowUs(1'000), 1'000);
    ASSERT_TRUE(time.setSpeed(100, 1'000));
    // 1'000 + 100 * (2'000 - 1'000) = 101'000.
    EXPECT_EQ(time.nowUs(2'000), 101'000);
    // 150 simulated µs at ×100 is 1.5 wall µs, rounded up to 2.
    EXPECT_EQ(time.wallWaitUs(150), 2);
    // The speed must lie from 1 to 100; a refused speed leaves 100 in place.
    EXPECT_FALSE(time.setSpeed(101, 2'000));
    EXPECT_FALSE(time.setSpeed(0, 2'000));
    EXPECT_EQ(time.speed(), 100);
    time.pause(2'000);
    EXPECT_EQ(time.nowUs(50'000), 101'000);
    // advance adds its time while paused: 101'000 + 100'000.
    time.advance(100'000);
    EXPECT_EQ(time.nowUs(60'000), 201'000);
    time.resume(60'000);
    ASSERT_TRUE(time.setSpeed(1, 60'000));
    // After resuming at ×1 from wall 60'000, 1'000 wall µs adds 1'000 to 201'000.
    EXPECT_EQ(time.nowUs(61'000), 202'000);
    time.advance(5);  // only while paused
    EXPECT_EQ(time.nowUs(61'000), 202'000);
}
