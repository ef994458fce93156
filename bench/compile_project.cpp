// Compile time of a generated project: 1000 module instances of 40 bound items each and 20 BASIC
// modules, against half of it (the instance table holds at most 1000 instances).
#include "app/Files.h"
#include "driver/CompileDriver.h"
#include "library/ModuleLibrary.h"

#include "../tests/support/LargeProject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Built once on first use from the single forty-point record and shared by every benchmark in this
// file; the load messages are collected and then dropped.
const z7::ModuleLibrary& benchLibrary() {
    static const z7::ModuleLibrary library = [] {
        z7::ModuleLibrary lib;
        std::vector<std::string> messages;
        lib.loadFromLines({z7::test::fortyPointRecord()}, messages);
        return lib;
    }();
    return library;
}

// One folder per process, named by its id under the temp directory and made on the first call. It
// ends in a slash so file names can be appended directly, and runCompile gives it as both the
// system and the BASIC directory.
std::string benchDirectory() {
    static const std::string dir = [] {
        const auto path = std::filesystem::temp_directory_path() / ("z7bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return dir;
}

// instances module instances whose inputs read the outputs of earlier ones, and basics BASIC
// modules, each with its own object file.
z7::Project makeProject(int instances, int basics) {
    z7::Project p;
    p.resetToNew();
    p.clearInstances();
    for (int n = 1; n <= instances; ++n) {
        z7::Jobrecord j;
        j.name = "M" + std::to_string(n);
        j.definitionNumber = 170;
        // Inputs 1 to 37 each name another instance's output, kept within 1..instances by the
        // modulo: for n=1, i=1 that is (7+13)%instances+1 = 21, so "M21.Out".
        for (int i = 1; i <= 37; ++i) j.bindings[static_cast<std::size_t>(i)] = "M" + std::to_string((n * 7 + i * 13) % instances + 1) + ".Out";
        // Input 38 takes a number-point-5 item from 0.5 to 49.5, input 39 a plain number from 0 to
        // 99, and output 40 the instance's own name, which is what the other inputs refer to.
        j.bindings[38] = std::to_string(n % 50) + ".5";
        j.bindings[39] = std::to_string(n % 100);
        j.bindings[40] = j.name + ".Out";
        p.appendInstance(j);
    }
    std::string err;
    for (int b = 1; b <= basics; ++b) {
        const std::string name = "B" + std::to_string(b);
        std::string code;
        // 200 pipe-ended words that cycle through c, r, f10 and t5, with a line break after every
        // twentieth: w=0 gives "c0|", w=1 "r4|", w=2 "f10|", and w=19 gives "t5|" then CRLF.
        for (int w = 0; w < 200; ++w) code += (w % 4 == 0 ? "c" + std::to_string(w % 7) : w % 4 == 1 ? "r" + std::to_string(w * 4) : w % 4 == 2 ? "f10" : "t5") + "|" + (w % 20 == 19 ? "\r\n" : "");
        // Written as B1.Obj, B2.Obj and so on in the bench folder, beside the BAS names that the
        // module lines below point to.
        z7::writeFileAtomic(benchDirectory() + name + ".Obj",
                            "#System Data\r\n400|" + std::to_string(4 * 201) + "|2|2|0\r\n#Constants:\r\n0|1|2|3|4|5|6|'Text|\r\n#Flash Code:\r\n" + code + "\r\n",
                            err);
        // The two trailing "$0" fields are what the fresh run puts back before each compile.
        p.basicModules.push_back(name + "|" + name + ".BAS|IM1.Out|I2.5|f" + name + ".A|i" + name + ".B%|$0|$0");
    }
    return p;
}

// The project has one BASIC module per 50 instances, so 10 modules at 500 and 20 at 1000.
void runCompile(benchmark::State& state, bool fresh) {
    const int instances = static_cast<int>(state.range(0));
    z7::Project project = makeProject(instances, instances / 50);
    z7::CompileSettings settings;
    settings.systemDirectory = benchDirectory();
    settings.basicDirectory = benchDirectory();
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            for (int n = 1; n <= project.instanceCount(); ++n) project.instance(n).ramStart = project.instance(n).ramEnd = 0;
            // The line is cut at its first "|$" and two "$0" fields are appended, so
            // "…|iB1.B%|$5|$9" becomes "…|iB1.B%|$0|$0".
            for (std::string& line : project.basicModules) line = line.substr(0, line.find("|$")) + "|$0|$0";
            state.ResumeTiming();
        }
        z7::CompileContext context(project, benchLibrary(), settings);
        const z7::CompileResult result = z7::compileProject(context);
        // This uses front(), so it relies on a failed compile leaving at least one message.
        if (!result.success) state.SkipWithError(context.errors.messages().front().c_str());
        benchmark::DoNotOptimize(context.image.lines().size());
    }
}

void BM_CompileFresh(benchmark::State& state) { runCompile(state, true); }
void BM_Recompile(benchmark::State& state) { runCompile(state, false); }

}  // namespace

BENCHMARK(BM_CompileFresh)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recompile)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
