#pragma once
// The plant around the simulated controller, as the engineer describes it in a model file
// (sim/PlantFile.h): tanks, pumps, valves, flows and signals, first-order lags, dead times and
// noise, and the card inputs they drive. Once per scan, before the I/O modules read the cards,
// the plant steps by the scan's time: its formulas read the card outputs the program wrote in
// the scan before ("@cage.slot.channel") and the state of the plant, and set the card inputs.
// Elements are computed in the order they are written; a name reads what its element computed
// this step if it stands above, or in the step before if it stands below. The card inputs are
// set last, from this step's values.
#include "sim/PlantExpression.h"
#include "sim/SimulatedCards.h"

#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace z7 {

enum class PlantKind { Signal, Flow, Tank, Pump, Valve, Lag, DeadTime, Noise };
const char* plantKindName(PlantKind kind);

// A formula with the line of the file it came from.
struct PlantFormula {
    PlantExpression expression;
    int line = 0;
};

struct PlantElement {
    PlantKind kind = PlantKind::Signal;
    std::string name;
    int line = 0;
    // signal and flow: value; tank: inflow, outflow; pump: run, speed; valve: open; lag and dead
    // time: input.
    PlantFormula first, second;
    // tank: area, height, level; pump: rate, ramp; valve: rate, travel; lag: time, initial;
    // dead time: delay, initial; noise: amplitude, seed.
    double a = 0, b = 0, c = 0;

    double value = 0;  // what the name reads
    double position = 0;  // a valve's travel, 0 to 1
    std::deque<std::pair<double, double>> history;  // a dead time's inputs by time
    std::mt19937 random;
};

struct PlantInput {
    CardPoint point;
    int line = 0;  // of the point
    PlantFormula value;
};

class Plant {
public:
    // Names every formula may read besides the elements: the plant's time in seconds, the hour
    // of the controller's calendar day (0 to 24) and the step in seconds.
    static constexpr const char* TimeNames[] = {"t", "hour", "dt"};

    std::string file;
    std::vector<PlantElement> elements;
    std::vector<PlantInput> inputs;

    // Back to the values the file gives (tank levels, initial values, seeds).
    void reset();
    // One step of dt seconds ending at the plant time t; hour is of the calendar clock.
    void step(SimulatedCards& cards, double dt, double hour);
    double seconds() const { return seconds_; }

    // The points the file names that the program has no I/O module for, in the direction the
    // file uses them: "FILE:LINE: reason", one per point.
    std::vector<std::string> unknownPoints(const std::set<CardPoint>& programInputs,
                                           const std::set<CardPoint>& programOutputs) const;
    // The slot of every name a formula may read, for the reader.
    std::size_t slotCount() const { return elements.size() + std::size(TimeNames); }

private:
    std::vector<double> values_;
    double seconds_ = 0;
};

}  // namespace z7
