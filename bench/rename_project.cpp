// Rename and find uses over the largest project (1000 module instances of 40 bound items), with
// the renamed module's output read by 1000 inputs: the plan with its checks, and the plan applied.
#include "library/ModuleLibrary.h"
#include "refs/Rename.h"
#include "refs/UsesIndex.h"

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

z7::Project makeProject() {
    z7::Project p = z7::test::largeProject();
    for (int n = 1; n <= p.instanceCount(); ++n) p.instance(n).binding(1) = "M1.Out";
    return p;
}

std::size_t usesOf(const z7::Project& project, const std::string& name) {
    z7::UsesIndex index;
    index.rebuild(project, benchLibrary());
    return index.usesOf(name).size();
}

// Plan and apply, renaming M1 to MX and back on every other run.
void BM_RenameUsedThousandTimes(benchmark::State& state) {
    z7::Project project = makeProject();
    const z7::SourceLocator noSources;
    int run = 0;
    std::size_t changes = 0;
    for (auto _ : state) {
        const bool forth = run++ % 2 == 0;
        const z7::RenameTarget target {z7::SiteKind::Instance, forth ? "M1" : "MX", {}};
        const z7::RenamePlan plan = z7::planRename(project, benchLibrary(), target, forth ? "MX" : "M1", noSources);
        std::string error;
        if (!z7::applyRename(project, benchLibrary(), plan, error)) state.SkipWithError(error.c_str());
        changes = plan.changes.size();
    }
    state.counters["places"] = static_cast<double>(changes);
}

// The uses index built from scratch and asked for the name: Find Uses after an edit.
void BM_FindUsesAfterEdit(benchmark::State& state) {
    const z7::Project project = makeProject();
    for (auto _ : state) benchmark::DoNotOptimize(usesOf(project, "M1.Out"));
    state.counters["uses"] = static_cast<double>(usesOf(project, "M1.Out"));
}

}  // namespace

BENCHMARK(BM_RenameUsedThousandTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindUsesAfterEdit)->Unit(benchmark::kMillisecond);
