#pragma once
// What the "Simulated I/O" panel shows and does, without Qt: the card points of the program that
// z7sim runs, with their values; the plant model's state; the simulated time, speed and pause.
// It talks to z7sim through the control socket. It is online while the watch is open and a
// simulator answers; going offline drops the connection and what was read.
#include "link/SimControlClient.h"

#include <string>
#include <vector>

namespace z7 {

struct SimulatedPoint {
    std::string point;      // cage.slot.channel
    std::string direction;  // "input" or "output"
    std::string module;     // the I/O module's name
    bool analog = false;
    bool held = false;      // set by hand
    double value = 0;
};

struct PlantState {
    std::string name;
    std::string kind;
    double value = 0;
};

class SimulatedIo {
public:
    explicit SimulatedIo(std::string socketPath = defaultSimControlPath()) : path_(std::move(socketPath)) {}

    // Connects when needed and reads the status, the points and the plant; false (offline, with
    // error()) when z7sim cannot be reached.
    bool refresh();
    void goOffline();
    bool online() const { return client_.connected(); }
    const std::string& error() const { return error_; }
    const std::string& socketPath() const { return path_; }

    const std::vector<SimulatedPoint>& points() const { return points_; }
    const std::vector<PlantState>& plant() const { return plant_; }
    const std::string& time() const { return time_; }
    const std::string& plantFile() const { return plantFile_; }
    int speed() const { return speed_; }
    bool paused() const { return paused_; }
    bool hasProgram() const { return program_; }

    // A digital input flips and holds; an analog input takes and holds the value. Outputs and
    // unknown points are refused (false, with error()).
    bool toggle(const std::string& point);
    bool setInput(const std::string& point, double value);
    bool release(const std::string& point);
    bool setSpeed(int speed);
    bool setPaused(bool paused);
    bool step();
    // The range of an analog input's raw value: 0 to 24 mA, or 0 to 5 V for the 0-5 V input.
    static double analogMaximum(const SimulatedPoint& point) { return point.module == "Analog input 0-5v" ? 5 : 24; }

private:
    bool ask(const std::string& request, std::string& reply);
    const SimulatedPoint* find(const std::string& point) const;

    std::string path_;
    SimControlClient client_;
    std::string error_;
    std::vector<SimulatedPoint> points_;
    std::vector<PlantState> plant_;
    std::string time_, plantFile_;
    int speed_ = 1;
    bool paused_ = false;
    bool program_ = false;
};

}  // namespace z7
