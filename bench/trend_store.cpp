// The memory the trend holds for a day of polls: four variables sampled once a second for 24 h
// (345,600 samples), measured as the heap the store takes. Target: under 50 MB. Also the time to
// take one poll's samples once the store is full.
#include "link/TrendStore.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

namespace {

constexpr int Variables = 4;
constexpr std::int64_t Day = 24 * 3600;

std::size_t heapInUse() { return mallinfo2().uordblks; }

void fill(z7::TrendStore& store, std::int64_t seconds) {
    for (std::int64_t s = 0; s < seconds; ++s)
        for (int v = 0; v < Variables; ++v)
            store.record("Var" + std::to_string(v), s * 1000, std::to_string((s * (v + 3)) % 1000) + ".25");
}

void BM_TrendStoreDayOfFourVariables(benchmark::State& state) {
    double megabytes = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto* store = new z7::TrendStore;
        for (int v = 0; v < Variables; ++v) store->add("Var" + std::to_string(v));
        // A day and an hour: the store has also dropped what fell out of the day.
        fill(*store, Day + 3600);
        megabytes = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(store->latestMs());
        delete store;
    }
    state.counters["heap_MB"] = megabytes;
    state.counters["samples"] = static_cast<double>(Variables * Day);
}
BENCHMARK(BM_TrendStoreDayOfFourVariables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TrendStoreRecordOnePollWhenFull(benchmark::State& state) {
    z7::TrendStore store;
    for (int v = 0; v < Variables; ++v) store.add("Var" + std::to_string(v));
    fill(store, Day);
    std::int64_t s = Day;
    for (auto _ : state) {
        for (int v = 0; v < Variables; ++v) store.record("Var" + std::to_string(v), s * 1000, "12.5");
        ++s;
    }
}
BENCHMARK(BM_TrendStoreRecordOnePollWhenFull);

}  // namespace
