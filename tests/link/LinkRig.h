/*
 * Wires a LinkSession with scripted dialogs and a virtual-time TimerLoop to a ControllerSimulator,
 * through a SimulatedLine on the session's port, and collects everything the link prints in log.
 * Members are built in declaration order: session needs dialogs, loop and project, the references
 * need session, and line needs simulator, loop and port, so reordering them breaks construction. A
 * test that replaces link.onText must append to log itself for written() to see the text.
 */
#pragma once
// The program's link session wired to a simulated controller on a pseudo-terminal, in virtual time.
#include "app/Files.h"
#include "app/Project.h"
#include "app/Text.h"
#include "link/LinkSession.h"
#include "link/TimerLoop.h"
#include "sim/ControllerSimulator.h"
#include "sim/SimulatedLine.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <algorithm>
#include <string>
#include <vector>

namespace z7::test {

struct LinkRig {
    explicit LinkRig(SimulatorFaults faults = {}, std::string version = "5.63")
        : simulator(std::move(version), faults), line(simulator, loop, port) {
        loader.setSystemDirectory(system.dir());
        project.projectPresent = true;
        link.onText = [this](const std::string& text) { log += text; };
    }

    // The lines written to the terminal since the start, as z7c would print them.
    std::vector<std::string> written() const { return splitLines(log); }
    bool wrote(const std::string& line) const {
        const auto lines = written();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int countWritten(const std::string& line) const {
        const auto lines = written();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Runs virtual time until the loader stops, returning false if maxMs, ten minutes by default,
    // pass first.
    bool runSequence(std::int64_t maxMs = 600'000) {
        return line.runUntil([this] { return !loader.running(); }, maxMs);
    }
    // Writes the image into the temporary system directory where the loader reads it. A failed
    // write is ignored.
    void writeImage(const std::vector<std::string>& lines) {
        std::string error;
        writeLinesAtomic(system.file("Intermed.Obj"), lines, error);
    }

    TempDir system;
    ScriptedDialogs dialogs;
    TimerLoop loop;
    Project project;
    LinkSession session{dialogs, LinkSession::timersOf(loop), project.controllerOsVersion};
    TickTimer& receiveTimer = session.receiveTimer();
    TickTimer& sequenceTimer = session.sequenceTimer();
    TickTimer& pollTimer = session.pollTimer();
    TSeComm32& port = session.port();
    ControllerLink& link = session.link();
    Loader& loader = session.loader();
    WatchTable& watch = session.watch();
    std::string log;
    ControllerSimulator simulator;
    SimulatedLine line;
};

}  // namespace z7::test
