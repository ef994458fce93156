// z7sim: a Z7 controller on a pseudo-terminal, for running z7set and z7c without hardware.
#include "CommandLine.h"
#include "ProgramStore.h"

#include "app/Files.h"
#include "library/ModuleLibrary.h"
#include "sim/Calendar.h"
#include "sim/ControlSocket.h"
#include "sim/ControllerSimulator.h"
#include "sim/Pty.h"
#include "sim/ScanLoop.h"
#include "sim/SimulatedTime.h"
#include "sim/SimulatorControl.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <poll.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Set only by requestStop and read by the main loop. Being volatile sig_atomic_t, the handler's
// write is seen there.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// Without SA_RESTART, so that a signal also ends the wait for the line at once.
void onStopSignals() {
    // Zero-initialised, so sa_flags lacks SA_RESTART. A signal then makes a blocked poll return
    // early instead of resuming it.
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// CLOCK_MONOTONIC: simulated time follows it, whatever the wall clock does.
std::int64_t wallUs() {
    // Fixed at the first call, so wallUs starts at 0 and counts microseconds from there.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

// Each of the three outputs is optional and skipped when its path is empty. A failed write is only
// reported, and the remaining files are still written.
void writeOut(const z7sim::Options& o, const z7::ControllerSimulator& sim) {
    std::string error;
    if (!o.programOut.empty() && !z7::writeLinesAtomic(o.programOut, sim.local().programLines, error))
        std::cerr << "z7sim: " << error << '\n';
    if (!o.remoteProgramOut.empty() && !z7::writeLinesAtomic(o.remoteProgramOut, sim.remote().programLines, error))
        std::cerr << "z7sim: " << error << '\n';
    if (!o.osOut.empty() && !z7::writeFileAtomic(o.osOut, z7::ControllerSimulator::osBytes(sim.local()), error))
        std::cerr << "z7sim: " << error << '\n';
}

void writeLog(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::cerr << "z7sim: " << line << '\n';
}

// Any change to this sum marks a restart of either unit's program or OS. The main loop compares it
// against the last value it saw.
int restarts(const z7::ControllerSimulator& sim) {
    return sim.local().programRestarts + sim.local().osRestarts + sim.remote().programRestarts + sim.remote().osRestarts;
}

// Names the modules the simulator does not compute, when the library can be read.
void useLibrary(const std::string& systemDirectory, z7::ControllerModel& model, z7::ModuleLibrary& library) {
    std::vector<std::string> messages;
    // The messages from load are not shown. Only success or failure decides whether the model gets
    // the library.
    if (library.load(systemDirectory, messages)) {
        model.setLibrary(&library);
        return;
    }
    std::cerr << "z7sim: no module library in " << systemDirectory
              << "; modules that are not simulated are named by number only\n";
}

// The plant's points the program has no I/O module for, after a program (re)started.
void reportPlantPoints(const z7::ControllerModel& model) {
    // Reports nothing without a plant or while no program runs.
    if (!model.plant() || !model.running()) return;
    std::set<z7::CardPoint> inputs, outputs;
    model.ioPoints(inputs, outputs);
    for (const std::string& line : model.plant()->unknownPoints(inputs, outputs)) std::cerr << "z7sim: plant: " << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    z7sim::Options options;
    // A returned code means main exits with it at once, before signals or the device are set up.
    if (const auto exit = z7sim::parseCommandLine(argc, argv, options)) return *exit;
    onStopSignals();  // a stop during start-up ends it as cleanly as one later

    z7::Stimulus stimulus;
    // Without a stimulus file, the default-constructed stimulus is used. A read or parse failure
    // exits with status 2.
    if (!options.stimulus.empty()) {
        std::string text, error;
        std::vector<std::string> errors;
        if (!z7::readFileBytes(options.stimulus, text, error)) {
            std::cerr << "z7sim: " << error << '\n';
            return 2;
        }
        if (!stimulus.parse(text, errors)) {
            for (const std::string& e : errors) std::cerr << "z7sim: " << options.stimulus << ": " << e << '\n';
            return 2;
        }
    }
    std::vector<std::string> image;
    if (!options.image.empty()) {
        std::string error;
        if (!z7::readTextLines(options.image, image, error)) {
            std::cerr << "z7sim: " << error << '\n';
            return 2;
        }
    }
    const z7sim::ProgramStore store(options.state);

    // The program is loaded (or refused) before the device appears, so its log comes first.
    z7::ControllerSimulator sim(options.osVersion, options.faults);
    sim.setShowsNoProgram(true);
    sim.model().setPeriodMs(options.scanMs);
    sim.model().setStimulus(stimulus);
    // An empty start takes the local calendar now. Otherwise the parsed calendar is dereferenced
    // without a check.
    sim.model().setCalendar(options.start.empty() ? z7::localCalendarNow() : *z7::parseCalendar(options.start));
    z7::SimulatedTime time;
    time.setSpeed(options.speed, wallUs());
    // Converts the monotonic wall time into simulated time at the set speed. Every call into the
    // simulator takes its time from here.
    const auto nowUs = [&time] { return time.nowUs(wallUs()); };
    z7::ModuleLibrary library;
    useLibrary(options.systemDirectory, sim.model(), library);
    z7::ScanLoop loop(sim);
    // An image given on the command line wins over the kept program. The store is read only when
    // no image was given. If reading it fails, the error is logged and the simulator starts with
    // no program.
    if (!options.image.empty()) {
        sim.loadProgram(image, nowUs());
    } else if (store.exists()) {
        std::string error;
        if (store.read(image, error)) {
            std::cerr << "z7sim: restarting the program kept in " << store.path() << '\n';
            sim.restoreProgram(image, nowUs());
        } else {
            std::cerr << "z7sim: " << error << '\n';
        }
    }
    // Drains the log gathered while loading, so it is printed before the device path.
    writeLog(sim.model().takeLog());
    if (!sim.hasProgram()) std::cerr << "z7sim: no program; the watch reads \"no program\" until one is downloaded\n";
    z7::SimulatorControl control(sim, time, wallUs);
    if (!options.plant.empty()) {
        std::vector<std::string> errors;
        if (!control.loadPlant(options.plant, errors)) {
            for (const std::string& e : errors) std::cerr << "z7sim: " << e << '\n';
            return 2;
        }
    }
    z7::ControlSocket socket;
    // A socket that cannot listen is fatal only when the control option was given explicitly.
    // Otherwise z7sim runs on without it.
    if (std::string error; !socket.listen(options.control, error)) {
        std::cerr << "z7sim: " << error << (options.controlGiven ? "\n" : "; running without a control socket\n");
        if (options.controlGiven) return 1;
    }

    z7::Pty pty;
    if (!pty.ok()) {
        std::cerr << "z7sim: " << pty.error() << '\n';
        return 1;
    }
    if (!options.link.empty() && !pty.makeLink(options.link)) {
        std::cerr << "z7sim: " << pty.error() << '\n';
        return 1;
    }
    // Written to stdout and flushed by endl, so a caller can read the device path at once.
    std::cout << pty.devicePath() << std::endl;

    // Taken after the start-up load. A program restored from the store therefore triggers neither
    // writeOut nor another store write.
    int seenRestarts = restarts(sim);
    int seenProgramRestarts = sim.local().programRestarts;
    std::int64_t waitUs = 0;
    std::string input;
    std::vector<pollfd> fds;
    while (stopRequested == 0) {
        // Rebuilt every turn: the pty master is always first, and the socket appends its own
        // descriptors.
        fds.assign(1, pollfd{pty.master(), POLLIN, 0});
        socket.addPollFds(fds);
        ::poll(fds.data(), fds.size(), static_cast<int>((time.wallWaitUs(waitUs) + 999) / 1000));
        if (stopRequested != 0) break;
        socket.serve([&control](const std::string& line) { return control.handle(line); });
        // The turn runs even with no input, so the scan advances on timeouts as well.
        input = pty.readMaster();
        const z7::ScanTurn turn = loop.turn(input, nowUs());
        if (!turn.output.empty()) pty.writeMaster(turn.output);
        writeLog(turn.log);
        // The turn decides how long the next poll may sleep.
        waitUs = turn.waitUs;
        // A restart ends every download: that is when the received image is complete.
        if (restarts(sim) != seenRestarts) {
            seenRestarts = restarts(sim);
            std::cerr << "z7sim: restart; " << sim.local().programLines.size() << " program lines, "
                      << z7::ControllerSimulator::osBytes(sim.local()).size() << " OS bytes, "
                      << sim.remote().programLines.size() << " remote program lines\n";
            writeOut(options, sim);
            reportPlantPoints(sim.model());
        }
        // What a program restart runs is what the unit keeps in its FLASH.
        if (sim.local().programRestarts != seenProgramRestarts) {
            // Updated before the write, so a failed write is reported once and not retried.
            seenProgramRestarts = sim.local().programRestarts;
            std::string error;
            if (!store.write(sim.local().programLines, error)) std::cerr << "z7sim: " << error << '\n';
        }
    }
    // Written once more on stop, so outputs reflect the final state even without a last restart.
    writeOut(options, sim);
    return 0;
}
