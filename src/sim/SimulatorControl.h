#pragma once
// What z7sim's control socket does: one JSON object a line in, one a line out. Every request has
// an "op"; every reply has "ok", and "error" when ok is false.
//
//   status                      time (calendar), seconds, speed, paused, scans, program, plant
//   points                      the program's card points: point, direction, module, analog,
//                               value, held
//   get    point | address      a card point's value, or a variable's watch text by TypedAddress
//   set    point | address, value   holds a card input; pokes a variable
//   release point               lets the stimulus and the plant drive the input again
//   pause, resume, step         step: one scan while paused
//   speed  value                1 to 100
//   clock  value                sets the calendar, "2027-01-01T23:59:00"
//   not_simulated               the modules of the program the simulator does not compute
//   plant  [file]               loads a plant model; without a file: the plant's state
//
// Time is given by the caller (the wall clock in microseconds), so a test can drive it.
#include "sim/ControllerSimulator.h"
#include "sim/SimulatedTime.h"

#include <cstdint>
#include <functional>
#include <string>

namespace z7 {

class SimulatorControl {
public:
    SimulatorControl(ControllerSimulator& simulator, SimulatedTime& time, std::function<std::int64_t()> wallUs)
        : simulator_(simulator), time_(time), wallUs_(std::move(wallUs)) {}

    std::string handle(const std::string& line);
    // A plant model file: read, checked against the program's points when there is a program,
    // and put in place. False with the messages ("FILE:LINE: reason"); the old plant stays.
    bool loadPlant(const std::string& path, std::vector<std::string>& errors);

private:
    ControllerSimulator& simulator_;
    SimulatedTime& time_;
    std::function<std::int64_t()> wallUs_;
};

}  // namespace z7
