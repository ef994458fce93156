// The edit history on the largest project (1000 instances of 40 entries): what each edit pays to
// be recorded, an undo or redo of one step with everything the session redraws from (target: under
// 16 ms), and the memory 100 steps of history take (target: under 20 MB more than none).
#include "link/TimerLoop.h"
#include "session/Session.h"

#include "BenchDialogs.h"
#include "../tests/support/LargeProject.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

namespace {

struct LargeSession {
    z7::bench::BenchDialogs dialogs;
    z7::TimerLoop loop;
    z7::Session session {dialogs, Z7_SOURCE_DIR "/", z7::LinkSession::timersOf(loop)};
    LargeSession() {
        session.preferences().systemDirectory = Z7_SOURCE_DIR "/system/";
        session.loadLibrary();
        z7::test::fillWithLargeProject(session.project());
        session.recordPendingEdits();
    }
};

// One of a mix of the edits an engineer makes: a binding, a rung, an instance added and removed.
void typicalEdit(z7::Project& p, int n) {
    switch (n % 4) {
    case 0: p.instance(1 + n % p.instanceCount()).binding(1 + n % 37) = "M" + std::to_string(n) + ".Out"; break;
    case 1: p.ladderRows[static_cast<std::size_t>(n % z7::MaxLadderRows)].texts[0] = "T" + std::to_string(n); break;
    case 2: {
        z7::Jobrecord r = p.instance(1);
        r.name = "COPY" + std::to_string(n);
        p.appendInstance(r);
        break;
    }
    case 3: p.removeInstance(p.instanceCount()); break;
    }
    p.markChanged();
}

void BM_RecordOneEditLargest(benchmark::State& state) {
    LargeSession large;
    int n = 0;
    for (auto _ : state) typicalEdit(large.session.project(), n++);
}
BENCHMARK(BM_RecordOneEditLargest)->Unit(benchmark::kMillisecond);

void BM_UndoRedoOneStepLargest(benchmark::State& state) {
    LargeSession large;
    for (int n = 0; n < 100; ++n) typicalEdit(large.session.project(), n);
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? large.session.undo() : large.session.redo());
        back = !back;
    }
}
BENCHMARK(BM_UndoRedoOneStepLargest)->Unit(benchmark::kMillisecond);

void BM_HistoryOf100StepsMemory(benchmark::State& state) {
    std::size_t heapGrowth = 0;
    std::size_t counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto large = std::make_unique<LargeSession>();
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (int n = 0; n < 100; ++n) typicalEdit(large->session.project(), n);
        state.PauseTiming();
        heapGrowth = mallinfo2().uordblks - before;
        counted = large->session.history().bytes();
        large.reset();
        state.ResumeTiming();
    }
    state.counters["heap_growth_MB"] = static_cast<double>(heapGrowth) / 1e6;
    state.counters["history_MB"] = static_cast<double>(counted) / 1e6;
}
BENCHMARK(BM_HistoryOf100StepsMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
