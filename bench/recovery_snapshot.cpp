// The recovery snapshot of the largest project, taken on the window thread every interval while
// the project is modified; the write goes to a worker. Target: under 16 ms, one frame.
#include "library/ModuleLibrary.h"
#include "session/Recovery.h"

#include "../tests/support/LargeProject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

const z7::ModuleLibrary& benchLibrary() {
    static const z7::ModuleLibrary library = [] {
        z7::ModuleLibrary lib;
        std::vector<std::string> messages;
        lib.loadFromLines({z7::test::fortyPointRecord()}, messages);
        if (!messages.empty()) throw std::runtime_error(messages.front());
        return lib;
    }();
    return library;
}

void BM_RecoverySnapshotLargestProject(benchmark::State& state) {
    const z7::Project project = z7::test::largeProject();
    std::size_t bytes = 0;
    for (auto _ : state) {
        z7::RecoverySnapshot snapshot = z7::takeRecoverySnapshot(project, benchLibrary(), "/tmp/z7bench/");
        benchmark::DoNotOptimize(snapshot.lines.data());
        bytes = 0;
        for (const std::string& line : snapshot.lines) bytes += line.size() + 2;
    }
    state.counters["copy_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecoverySnapshotLargestProject)->Unit(benchmark::kMillisecond);

// All the window thread does each interval: the snapshot, the comparison with the last one and the
// hand-over; the worker writes meanwhile.
void BM_RecoveryTickLargestProject(benchmark::State& state) {
    z7::Project project = z7::test::largeProject();
    project.needToSave = true;
    const std::string folder = "/tmp/z7bench-recovery-" + std::to_string(::getpid()) + "/";
    z7::Recovery recovery(folder);
    std::int64_t now = 0;
    for (auto _ : state) {
        state.PauseTiming();
        project.projectNotes = std::to_string(now);
        now += z7::Recovery::IntervalSeconds;
        state.ResumeTiming();
        benchmark::DoNotOptimize(recovery.tick(project, benchLibrary(), now));
    }
    recovery.discard();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecoveryTickLargestProject)->Unit(benchmark::kMillisecond);

}  // namespace
