// A simulated day of the example plant around the example program, with the scan period kept at
// 100 ms, run as z7sim runs it (through its scan loop, a slice a turn) but with time moving on as
// soon as a scan is done: the wall time it takes is the cost of the day, which at x100 must fit
// in the 864 s the day is given (and here in 60 s). The effective speed is reported beside it.
// Then the round trip of one request over z7sim's control socket, served as z7sim serves it.
#include "app/Files.h"
#include "app/ProjectFile.h"
#include "basic/BasicCompileCommand.h"
#include "compiler/CompileContext.h"
#include "driver/CompileDriver.h"
#include "library/ModuleLibrary.h"
#include "link/SimControlClient.h"
#include "sim/Calendar.h"
#include "sim/ControlSocket.h"
#include "sim/PlantFile.h"
#include "sim/ScanLoop.h"
#include "sim/SimulatorControl.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string SourceDir = Z7_SOURCE_DIR;

// The example compiled once, its BASIC modules in a folder of the bench's own.
std::vector<std::string> exampleImage() {
    static const std::vector<std::string> lines = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("z7plantbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const std::string source : {"PUMPCTL.BAS", "BLOWSEQ.BAS"}) {
            std::filesystem::copy_file(SourceDir + "/examples/basic/" + source, dir / source,
                                       std::filesystem::copy_options::overwrite_existing);
            std::vector<std::string> text;
            std::string error;
            z7::readTextLines((dir / source).string(), text, error);
            z7::BasicCompiler compiler;
            z7::compileBasicSource(compiler, text, (dir / source).string());
        }
        z7::ModuleLibrary library;
        std::vector<std::string> messages;
        library.load(SourceDir + "/system/", messages);
        z7::Project project;
        z7::readProjectFile(SourceDir + "/examples/projects/PUMPSTN.zxn", project, library);
        z7::CompileSettings settings;
        settings.basicDirectory = dir.string() + "/";
        settings.systemDirectory = dir.string() + "/";
        z7::CompileContext context(project, library, settings);
        std::vector<std::string> image;
        if (z7::compileProject(context).success) image = context.image.lines();
        std::filesystem::remove_all(dir);
        return image;
    }();
    return lines;
}

bool loadExample(z7::ControllerSimulator& simulator, benchmark::State& state) {
    auto plant = std::make_shared<z7::Plant>();
    std::vector<std::string> errors;
    if (!z7::readPlantFile(SourceDir + "/examples/projects/PUMPSTN.plant.toml", *plant, errors)) {
        state.SkipWithError(errors.front().c_str());
        return false;
    }
    simulator.model().setPlant(plant);
    simulator.model().setCalendar(*z7::parseCalendar("2027-01-01T00:00:00"));
    if (!simulator.loadProgram(exampleImage(), 0)) {
        state.SkipWithError("the example program does not load");
        return false;
    }
    return true;
}

void BM_PlantDayAt100msScans(benchmark::State& state) {
    for (auto _ : state) {
        z7::ControllerSimulator simulator;
        if (!loadExample(simulator, state)) return;
        z7::ScanLoop loop(simulator);
        const auto start = std::chrono::steady_clock::now();
        std::int64_t now = 0;
        constexpr std::int64_t DayUs = 86'400'000'000;
        while (now < DayUs) {
            const z7::ScanTurn turn = loop.turn({}, now);
            now += turn.waitUs;  // straight to the next scan once this one is done
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["scans"] = static_cast<double>(simulator.model().scans());
        state.counters["overruns"] = static_cast<double>(simulator.model().overruns());
        state.counters["speed_x"] = 86400.0 / wall;
        state.counters["wall_s"] = wall;
    }
}
BENCHMARK(BM_PlantDayAt100msScans)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ControlSocketRoundTrip(benchmark::State& state) {
    z7::ControllerSimulator simulator;
    if (!loadExample(simulator, state)) return;
    z7::SimulatedTime time;
    z7::SimulatorControl control(simulator, time, [] { return std::int64_t{0}; });
    const std::string path = std::filesystem::temp_directory_path() / ("z7plantbench-" + std::to_string(::getpid()) + ".sock");
    z7::ControlSocket socket;
    std::string error;
    if (!socket.listen(path, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // z7sim's loop: wait on the descriptors, then serve.
    std::atomic<bool> stop{false};
    std::thread server([&] {
        std::vector<pollfd> fds;
        while (!stop) {
            fds.clear();
            socket.addPollFds(fds);
            ::poll(fds.data(), fds.size(), 20);
            socket.serve([&](const std::string& line) { return control.handle(line); });
        }
    });
    z7::SimControlClient client;
    if (!client.connect(path, error)) state.SkipWithError(error.c_str());
    std::string reply;
    bool set = false;
    for (auto _ : state) {
        // A set then a read of the same input, alternating.
        const std::string request = set ? R"({"op":"set","point":"1.4.3","value":1})" : R"({"op":"get","point":"1.4.3"})";
        if (!client.request(request, reply, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        set = !set;
    }
    stop = true;
    server.join();
}
BENCHMARK(BM_ControlSocketRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
