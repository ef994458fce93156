// The project check over a generated project of 1000 module instances of 40 bound items each (the
// largest the instance table holds): a full check, and a re-check after one edit.
#include "check/ProjectCheck.h"
#include "library/ModuleLibrary.h"

#include "../tests/support/LargeProject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const z7::ModuleLibrary& benchLibrary() {
    static const z7::ModuleLibrary library = [] {
        z7::ModuleLibrary lib;
        std::vector<std::string> messages;
        lib.loadFromLines({z7::test::fortyPointRecord()}, messages);
        return lib;
    }();
    return library;
}

// The largest project, with 100 rungs of which each reads the coil of the next.
z7::Project makeProject(int instances) {
    z7::Project p = z7::test::largeProject(instances);
    for (int r = 0; r < 100; ++r) {
        z7::LadderRung& rung = p.ladderRows[static_cast<std::size_t>(r)];
        rung.kinds = {8, 2, 2, 2, 2, 2, 2, 9};
        rung.texts[0] = "C" + std::to_string((r + 1) % 100) + ".Coil";
        rung.texts[7] = "C" + std::to_string(r) + ".Coil";
    }
    p.ladderGridRows = 100;
    return p;
}

void BM_FullCheck(benchmark::State& state) {
    const z7::Project project = makeProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        z7::ProjectCheck check;
        benchmark::DoNotOptimize(check.run(project, benchLibrary(), {}).size());
    }
}

// One input of one instance typed over, then checked again: what the window does after an edit.
void BM_RecheckAfterInputEdit(benchmark::State& state) {
    z7::Project project = makeProject(static_cast<int>(state.range(0)));
    z7::ProjectCheck check;
    check.run(project, benchLibrary(), {});
    int edit = 0;
    for (auto _ : state) {
        project.instance(500).binding(3) = ++edit % 2 ? "abc" : "M7.Out";
        benchmark::DoNotOptimize(check.run(project, benchLibrary(), {}).size());
    }
}

// A ladder contact changed: the rules over the ladder run again, the instances keep their results.
void BM_RecheckAfterLadderEdit(benchmark::State& state) {
    z7::Project project = makeProject(static_cast<int>(state.range(0)));
    z7::ProjectCheck check;
    check.run(project, benchLibrary(), {});
    int edit = 0;
    for (auto _ : state) {
        project.ladderRows[5].texts[0] = ++edit % 2 ? "M3.Out" : "C6.Coil";
        benchmark::DoNotOptimize(check.run(project, benchLibrary(), {}).size());
    }
}

// An output renamed: what reads names is checked again everywhere, so this costs about a full check.
void BM_RecheckAfterOutputRename(benchmark::State& state) {
    z7::Project project = makeProject(static_cast<int>(state.range(0)));
    z7::ProjectCheck check;
    check.run(project, benchLibrary(), {});
    int edit = 0;
    for (auto _ : state) {
        project.instance(500).binding(40) = ++edit % 2 ? "M500.Renamed" : "M500.Out";
        benchmark::DoNotOptimize(check.run(project, benchLibrary(), {}).size());
    }
}

}  // namespace

BENCHMARK(BM_FullCheck)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecheckAfterInputEdit)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecheckAfterLadderEdit)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecheckAfterOutputRename)->Arg(1000)->Unit(benchmark::kMillisecond);
