#pragma once
// z7sim's command line: the options, --help (with the modules the simulator computes) and
// --version. Exit statuses: 0 done, 1 failed, 2 a usage error.
#include "sim/ControllerModel.h"
#include "sim/ControllerSimulator.h"

#include <optional>
#include <string>

namespace z7sim {

struct Options {
    std::string link;
    std::string osVersion = "5.63";
    std::string programOut;
    std::string remoteProgramOut;
    std::string osOut;
    std::string image;
    std::string stimulus;
    std::string state;
    std::string systemDirectory;
    int scanMs = z7::ControllerModel::DefaultPeriodMs;
    std::string plant;
    int speed = 1;
    std::string start;          // the calendar at start; the PC's local time when empty
    std::string control;        // the control socket
    bool controlGiven = false;  // a socket that cannot be made is then an error, not a warning
    z7::SimulatorFaults faults;
};

// Fills options; an exit status when the program is to end at once (help, version, bad usage).
std::optional<int> parseCommandLine(int argc, char** argv, Options& options);

}  // namespace z7sim
