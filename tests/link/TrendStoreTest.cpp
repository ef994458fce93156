/*
 * Tests trend recording and output. It checks which texts count as numeric samples, how TrendStore
 * records series and bounds them by count and by time span, how TrendSeries::forDrawing thins a
 * series while keeping its extremes, and how writeTrendCsv and isoTime lay out columns and local
 * times. The last test joins these to the watch window: its poll replies are recorded into the
 * window's trends at the session clock's time, one sample per tick.
 */
#include "LinkRig.h"
#include "link/TrendStore.h"

#include <gtest/gtest.h>

#include <sstream>

namespace z7 {
namespace {

using test::LinkRig;

TEST(TrendStore, OnlyNumbersAreSampledAndTheSpanKeptIsBounded) {
    TrendStore store;
    // add refuses a name already on the trend, and it also refuses an empty name.
    EXPECT_TRUE(store.add("Flow"));
    EXPECT_FALSE(store.add("Flow"));
    EXPECT_FALSE(store.add(""));
    // trendValue accepts surrounding blanks, a sign and exponent notation, but rejects trailing
    // text, nan and inf, so those texts leave gaps in the series.
    const std::pair<const char*, std::optional<double>> texts[] = {
        {"12.5", 12.5}, {" -3 ", -3.0}, {"+7", 7.0}, {"1e3", 1000.0}, {"no program", std::nullopt},
        {"", std::nullopt}, {"12.5x", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}};
    for (const auto& [text, value] : texts) EXPECT_EQ(trendValue(text), value) << text;

    // record only stores samples for names added beforehand; a text that is not a number records
    // nothing.
    store.record("Flow", 1000, "4");
    store.record("Flow", 2000, "no program");  // a gap, not a zero
    store.record("Other", 2000, "5");          // not on the trend
    store.record("Flow", 3000, "6");
    // The second record at 3000 replaces the first, so the series holds 1000 and 3000, with 8 as
    // the last value.
    store.record("Flow", 3000, "8");  // the same variable in two slots: one sample per time
    const auto& samples = store.find("Flow")->samples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples.back().value, 8);
    EXPECT_EQ(store.find("Other"), nullptr);

    // A day and a bit at one sample a second keeps the last 24 hours only.
    const std::int64_t start = 10'000;
    // More than KeptSamples records, one second apart: afterwards both the count limit and the
    // KeptMs span must hold.
    for (std::int64_t s = 0; s < static_cast<std::int64_t>(TrendStore::KeptSamples) + 500; ++s) store.record("Flow", start + s * 1000, "1");
    EXPECT_LE(samples.size(), TrendStore::KeptSamples);
    EXPECT_GE(samples.front().timeMs, samples.back().timeMs - TrendStore::KeptMs);
    // A clock set back starts the series afresh rather than leaving it out of order.
    store.record("Flow", 500, "2");
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples.front().timeMs, 500);
}

TEST(TrendStore, DrawingKeepsEveryPeakWithFewerPoints) {
    TrendSeries series("Level");
    // One hour of samples a second apart, valued 0 to 6, except for a single 500 and a single
    // -400.
    for (int i = 0; i < 3600; ++i) series.append({i * 1000LL, i == 1234 ? 500.0 : (i == 2345 ? -400.0 : i % 7)});
    // Thinned for a width of 200, the result may hold between 200 and 800 points. It must still
    // contain both lone extremes and stay in time order.
    const auto drawn = series.forDrawing(0, 3'599'000, 200);
    EXPECT_LE(drawn.size(), 800u);
    EXPECT_GE(drawn.size(), 200u);
    const auto [low, high] = std::minmax_element(drawn.begin(), drawn.end(),
                                                 [](const TrendSample& a, const TrendSample& b) { return a.value < b.value; });
    EXPECT_EQ(high->value, 500);
    EXPECT_EQ(low->value, -400);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(), [](auto& a, auto& b) { return a.timeMs < b.timeMs; }));
    // Only what lies in the window: here 11 samples, few enough to draw as they are.
    EXPECT_EQ(series.forDrawing(10'000, 20'000, 200).size(), 11u);
    // bounds gives the lowest and highest value in a window. Seconds 1233, 1234 and 1235 hold
    // 1233%7=1, 500 and 1235%7=3, giving (1, 500); a window past the data gives nullopt.
    EXPECT_EQ(series.bounds(1'233'000, 1'235'000), std::make_pair(1.0, 500.0));
    EXPECT_EQ(series.bounds(4'000'000, 5'000'000), std::nullopt);
}

TEST(TrendStore, CsvHasATimeColumnAndOneColumnPerNameWithGapsLeftEmpty) {
    // TZ is set to UTC so the written times carry +00:00 whatever the machine's zone; tzset makes
    // the C library reread TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    // The name with a comma must come out quoted in the CSV header.
    TrendSeries a("Tank.Level"), b("Flow, total");
    a.append({1'772'719'629'250, 12.5});
    a.append({1'772'719'630'250, 13});
    b.append({1'772'719'630'250, -0.125});
    b.append({1'772'719'631'250, 1e-7});
    a.append({1'772'719'632'250, 14});
    std::ostringstream out;
    // The window ends at b's second sample, so a's last sample is left out. A time at which a
    // series has no sample leaves its cell empty, and values print in short form such as 13 and
    // 1e-07.
    writeTrendCsv(out, {&a, &b}, 1'772'719'629'250, 1'772'719'631'250);
    EXPECT_EQ(out.str(),
              "time,Tank.Level,\"Flow, total\"\r\n"
              "2026-03-05T14:07:09.250+00:00,12.5,\r\n"
              "2026-03-05T14:07:10.250+00:00,13,-0.125\r\n"
              "2026-03-05T14:07:11.250+00:00,,1e-07\r\n");
    // The same instant in a zone one hour ahead shows that isoTime prints local time with that
    // zone's offset.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    EXPECT_EQ(isoTime(1'772'719'629'250), "2026-03-05T15:07:09.250+01:00");
    // Unsetting TZ stops the zone change from leaking into later tests run in the same process.
    unsetenv("TZ");
    tzset();
}

TEST(TrendStore, WatchRepliesFeedTheTrendAtThePcsTime) {
    LinkRig rig;
    // The session clock starts at 1,000,000 ms and moves with the rig's event loop, so sample
    // times can be checked exactly.
    rig.session.setClock([&rig] { return 1'000'000 + rig.loop.nowUs() / 1000; });
    // Level and Temp get numeric addresses; Tag's address is one that the trend refuses as text.
    rig.watch.setAddressLookup([](const std::string& name) {
        return name == "Level" ? std::string("1000400") : name == "Tag" ? std::string("4000430") : std::string("1000404");
    });
    ASSERT_TRUE(rig.watch.open(rig.project, {}));
    rig.watch.drop(1, false, "Level");
    rig.watch.drop(2, false, "Temp");
    rig.watch.drop(3, false, "Tag");
    // Adding slot 1 twice succeeds both times, yet names() lists Level once. The empty slot 5 and
    // the text slot 3 are each refused with one dialog.
    EXPECT_TRUE(rig.watch.addToTrend(1));
    EXPECT_TRUE(rig.watch.addToTrend(1));
    EXPECT_FALSE(rig.watch.addToTrend(5));
    EXPECT_FALSE(rig.watch.addToTrend(3));
    EXPECT_EQ(rig.dialogs.shown, (std::vector<std::string>{"error: Select a watched variable to add it to the trend.",
                                                           "error: Tag holds a text: only numbers can be trended."}));
    EXPECT_EQ(rig.watch.trends().names(), std::vector<std::string>{"Level"});
    rig.simulator.setMemoryValue("1000400", "21");
    // 3.5 s of line time gives two recorded samples, 1000 ms apart, the first no sooner than 2 s
    // after the clock's start.
    rig.line.runForMs(3500);
    const TrendSeries* level = rig.watch.trends().find("Level");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->samples().size(), 2u);  // the first tick is held back after the drops
    EXPECT_EQ(level->samples()[0].value, 21);
    EXPECT_EQ(level->samples()[1].timeMs - level->samples()[0].timeMs, 1000);
    EXPECT_GE(level->samples()[0].timeMs, 1'002'000);
    // Temp was dropped into the table but never added to the trend, so it has no series.
    EXPECT_EQ(rig.watch.trends().find("Temp"), nullptr);
    // Clr Table keeps the trend; New clears it.
    rig.watch.clearTable();
    EXPECT_NE(rig.watch.trends().find("Level"), nullptr);
    rig.watch.reset();
    EXPECT_TRUE(rig.watch.trends().series().empty());
}

}  // namespace
}  // namespace z7
