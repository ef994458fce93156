// Scan time of the simulated controller: the example project, and a maximal project of 1000
// module instances, 200 ladder rungs and 20 BASIC modules. A scan must stay under 10 ms, a tenth
// of the default 100 ms period. The maximal scan is also run as z7sim runs it, in slices through
// its loop with the line served between them, to show what the slicing costs.
#include "app/Files.h"
#include "app/ProjectFile.h"
#include "basic/BasicCompileCommand.h"
#include "compiler/CompileContext.h"
#include "driver/CompileDriver.h"
#include "library/ModuleLibrary.h"
#include "sim/ControllerModel.h"
#include "sim/ScanLoop.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

const std::string SourceDir = Z7_SOURCE_DIR;

std::string benchDirectory() {
    static const std::string dir = [] {
        const auto path = std::filesystem::temp_directory_path() / ("z7simbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        for (const std::string source : {"PUMPCTL.BAS", "BLOWSEQ.BAS"}) {
            std::filesystem::copy_file(SourceDir + "/examples/basic/" + source, path / source,
                                       std::filesystem::copy_options::overwrite_existing);
            std::vector<std::string> lines;
            std::string error;
            z7::readTextLines((path / source).string(), lines, error);
            z7::BasicCompiler compiler;
            z7::compileBasicSource(compiler, lines, (path / source).string());
        }
        return path.string() + "/";
    }();
    return dir;
}

const z7::ModuleLibrary& library() {
    static const z7::ModuleLibrary lib = [] {
        z7::ModuleLibrary l;
        std::vector<std::string> messages;
        l.load(SourceDir + "/system/", messages);
        return l;
    }();
    return lib;
}

z7::Project exampleProject() {
    z7::Project p;
    z7::readProjectFile(SourceDir + "/examples/projects/PUMPSTN.zxn", p, library());
    return p;
}

// The example grown to the limits with simulated modules that read its values: adders, PID
// loops, analog alarms and on-delay timers in turn; rungs of an open and a closed contact and a
// coil with delays; copies of the pump control BASIC module.
z7::Project maximalProject() {
    z7::Project p = exampleProject();
    for (int n = p.instanceCount() + 1; n <= 1000; ++n) {
        z7::Jobrecord j;
        const std::string name = "X" + std::to_string(n);
        j.name = name;
        auto bind = [&](std::initializer_list<std::string> texts) {
            int i = 1;
            for (const std::string& t : texts) j.bindings[static_cast<std::size_t>(i++)] = t;
        };
        switch (n % 4) {
        case 0:
            j.definitionNumber = 6;
            bind({"WETWELL.Val", "DISCH.Val", "1.5", "", name + ".Sum"});
            break;
        case 1:
            j.definitionNumber = 25;
            bind({"WETWELL.Val", "5.0", "2.0", "1.0", "0.5", "0", "100", "", "", "", name + ".Out", name + ".Err", name + ".Auto"});
            break;
        case 2:
            j.definitionNumber = 34;
            bind({"WETWELL.Val", "17", "15", "1.5", "1", "0.2", "10", name + ".HH", name + ".H", name + ".L", name + ".LL", name + ".DlyTmr"});
            break;
        default:
            j.definitionNumber = 29;
            bind({"PUMP1RUN.In", "5", name + ".Out", name + ".Tmr"});
            break;
        }
        j.category = library().definition(j.definitionNumber).category;
        p.appendInstance(j);
    }
    for (int r = 0; r < z7::MaxLadderRows; ++r) {
        z7::LadderRung& rung = p.ladderRows[static_cast<std::size_t>(r)];
        rung = {};
        rung.kinds = {8, 7, 2, 2, 2, 2, 2, 9};
        rung.texts[0] = "PUMP1RUN.In";
        rung.texts[1] = "HILVL.LL";
        // The alarms and the telemetry read the example's two coils.
        rung.texts[7] = r == 0 ? "RUNNING.Coil" : r == 1 ? "HIGHLVL.Coil" : "RUNG" + std::to_string(r) + ".Coil";
        rung.onDelay = "2";
        rung.offDelay = "1";
    }
    p.ladderGridRows = z7::MaxLadderRows;
    for (int b = 2; p.basicModules.size() < 20; ++b) {  // the example's two, then copies of PUMPCTL1
        const std::string name = "PUMPCTL" + std::to_string(b);
        p.basicModules.push_back(name + "|PUMPCTL.BAS|IWETWELL.Val|I5.0|I4.0|I0.5|I1|IPUMP1FLT.In|ISTARTLVL.TBL|ISTOPLVL.TBL|f" +
                                 name + ".SPEED|n" + name + ".RUN!|s" + name + ".STATE$[20]|f" + name + ".ITERM|$0|$0");
    }
    return p;
}

enum class Run { Whole, InSlices };

void runScans(benchmark::State& state, z7::Project project, Run run = Run::Whole) {
    z7::CompileSettings settings;
    settings.basicDirectory = benchDirectory();
    settings.systemDirectory = benchDirectory();  // where the compile writes its image
    z7::CompileContext context(project, library(), settings);
    if (!z7::compileProject(context).success) {
        state.SkipWithError(context.errors.messages().front().c_str());
        return;
    }
    z7::ControllerSimulator simulator;
    z7::ControllerModel& model = simulator.model();
    if (!simulator.loadProgram(context.image.lines(), 0)) {
        state.SkipWithError(model.errors().front().c_str());
        return;
    }
    // Inputs that keep every path busy: the pumps run, the level is above the start level.
    auto force = [&](const std::string& name, const std::string& value) {
        const auto address = static_cast<z7::TypedAddress>(std::stoul(z7::LookupAddress(context, name), nullptr, 16));
        model.memory().force(address);
        model.poke(address, value);
    };
    force("WETWELL.Val", "10");
    force("STARTLVL.TBL", "8");
    force("STOPLVL.TBL", "3");
    force("PUMP1RUN.In", "1");
    if (run == Run::Whole) {
        for (auto _ : state) model.scan();
    } else {
        z7::ScanLoop loop(simulator);
        std::int64_t now = 0;
        for (auto _ : state) {
            now += model.periodMs() * 1000;  // on time: one scan due
            while (loop.turn({}, now).ranSlice) {
            }
        }
    }
    state.counters["modules"] = static_cast<double>(model.modules().size());
    state.counters["ladder"] = static_cast<double>(model.ladder().size());
    state.counters["basic"] = static_cast<double>(model.basicModules().size());
}

void BM_ScanExample(benchmark::State& state) { runScans(state, exampleProject()); }
void BM_ScanMaximal(benchmark::State& state) { runScans(state, maximalProject()); }
void BM_ScanMaximalInSlices(benchmark::State& state) { runScans(state, maximalProject(), Run::InSlices); }

}  // namespace

BENCHMARK(BM_ScanExample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanMaximal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanMaximalInSlices)->Unit(benchmark::kMicrosecond);
