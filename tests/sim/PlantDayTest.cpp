// The example plant model runs the example program through a simulated day at x100, in virtual
// time. The scan period is a second (the example's PI loop assumes one) so that a day stays quick
// under the sanitizers.
#include "ExampleImage.h"

#include "sim/Calendar.h"
#include "sim/ControllerSimulator.h"
#include "sim/PlantFile.h"
#include "sim/SimulatedTime.h"

#include <gtest/gtest.h>

using namespace z7;

TEST(PlantDay, ExamplePlantRunsTheExampleProgramThroughADay) {
    test::ExampleImage example;
    ASSERT_NO_FATAL_FAILURE(example.build());
    auto plant = std::make_shared<Plant>();
    std::vector<std::string> errors;
    ASSERT_TRUE(readPlantFile(std::string(Z7_SOURCE_DIR) + "/examples/projects/PUMPSTN.plant.toml", *plant, errors))
        << errors.front();
    ControllerSimulator simulator;
    ControllerModel& model = simulator.model();
    model.setPeriodMs(1000);
    model.setPlant(plant);
    ASSERT_TRUE(simulator.loadProgram(example.lines(), 0));
    SimulatedTime time;
    ASSERT_TRUE(time.setSpeed(100, 0));
    std::set<CardPoint> in, out;
    model.ioPoints(in, out);
    EXPECT_EQ(plant->unknownPoints(in, out), std::vector<std::string>{});

    // From noon to noon: the storm comes at two, midnight in the middle.
    model.setCalendar(*parseCalendar("2026-12-31T12:00:00"));
    struct Watched {
        TypedAddress address;
        double last = 0;
        int rises = 0;
        double max = -1e9, min = 1e9;
    };
    std::map<std::string, Watched> watched;
    for (const char* name : {"PUMP1.Out", "PUMP2.Out", "ALT.Lead", "HILVL.HH", "HORN.Out", "WETWELL.Val", "PUMP1RUN.In",
                             "RUNHRS1.StartsT", "FLOWTOT.Today", "STARTLVL.TBL"})
        watched[name].address = example.address(name);
    std::vector<double> leadAtStart;  // the lead pump at each new call
    const TypedAddress call = example.address("CALL.Call");
    double lastCall = 0, todayBeforeMidnight = 0;
    int highLevelHour = -1, startsBeforeMidnight = 0;
    // Ten milliseconds of the wall clock are a second of the plant's.
    for (std::int64_t wallUs = 10'000; wallUs <= 864'000'000; wallUs += 10'000) {
        simulator.runProgram(time.nowUs(wallUs));
        for (auto& [name, w] : watched) {
            const double v = model.memory().number(w.address);
            w.rises += v != 0 && w.last == 0;
            w.last = v;
            w.max = std::max(w.max, v);
            w.min = std::min(w.min, v);
        }
        const double c = model.memory().number(call);
        if (c != 0 && lastCall == 0) leadAtStart.push_back(watched["ALT.Lead"].last);
        lastCall = c;
        if (highLevelHour < 0 && watched["HILVL.HH"].last != 0) highLevelHour = static_cast<int>((model.calendar() / 3600) % 24);
        if (wallUs == 432'000'000 - 10'000) {
            startsBeforeMidnight = watched["PUMP1RUN.In"].rises;
            todayBeforeMidnight = watched["FLOWTOT.Today"].last;
        }
    }
    EXPECT_EQ(model.scans(), 86400);
    EXPECT_EQ(calendarText(model.calendar()), "2027-01-01T12:00:00");
    // Fill and pump-down all day long, the pumps taking turns: the lead changes with every call.
    EXPECT_GT(watched["PUMP1.Out"].rises, 20);
    EXPECT_NEAR(watched["PUMP1.Out"].rises, watched["PUMP2.Out"].rises, 1);
    ASSERT_GT(leadAtStart.size(), 40u);
    for (std::size_t k = 1; k < leadAtStart.size(); ++k) EXPECT_NE(leadAtStart[k], leadAtStart[k - 1]) << k;
    EXPECT_EQ(watched["PUMP1RUN.In"].rises, watched["PUMP1.Out"].rises);  // the run contact follows
    // The start level follows the lead pump (7.5 or 8 ft); the well never runs dry or over.
    EXPECT_EQ(watched["STARTLVL.TBL"].min, 7.5);
    EXPECT_EQ(watched["STARTLVL.TBL"].max, 8);
    EXPECT_GT(watched["WETWELL.Val"].min, 2);
    // One pump cannot keep up with the storm: the high-level alarm, once, and the horn.
    EXPECT_EQ(watched["HILVL.HH"].rises, 1);
    EXPECT_GE(highLevelHour, 14);
    EXPECT_LT(highLevelHour, 16);
    EXPECT_GT(watched["HILVL.HH"].max, 0);
    EXPECT_GE(watched["HORN.Out"].rises, 1);
    EXPECT_GT(watched["WETWELL.Val"].max, 17);
    EXPECT_LT(watched["WETWELL.Val"].max, 20);
    // Midnight: the starts of today count afresh, and today's flow becomes yesterday's.
    EXPECT_GT(startsBeforeMidnight, 5);
    EXPECT_EQ(watched["RUNHRS1.StartsT"].last, watched["PUMP1RUN.In"].rises - startsBeforeMidnight);
    EXPECT_GT(todayBeforeMidnight, 0);
    EXPECT_DOUBLE_EQ(model.memory().number(example.address("FLOWTOT.Yday")), todayBeforeMidnight);
}
