#pragma once
// What each library module of the shipped catalogue computes in the simulated controller, in one
// table: the module number, whether it is an I/O module (run first in the scan), one line of
// documentation, and the step run once per scan. Modules without an entry hold their outputs.
#include "sim/ControllerMemory.h"
#include "sim/SimulatedCards.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace z7 {

struct ModuleBehaviour;

// One module record of the loaded image: its number and the TypedAddress of each item in
// definition order (0 for an item left unbound).
struct ModuleRecord {
    std::uint32_t address = 0;
    int number = 0;
    const ModuleBehaviour* behaviour = nullptr;  // none: not simulated
    std::vector<TypedAddress> items;
    std::deque<double> state;  // the module's own memory between scans; growing keeps references
};

class ModuleStep {
public:
    ModuleStep(ControllerMemory& memory, SimulatedCards& cards, ModuleRecord& record, double periodSeconds,
               double nowSeconds, long scan, double calendarSeconds = 0)
        : dt(periodSeconds), now(nowSeconds), scanNumber(scan), calendar(calendarSeconds), memory_(memory), cards_(cards),
          record_(record) {}

    // Item numbers count from 1 as in the catalogue.
    bool bound(int item) const { return item >= 1 && item <= static_cast<int>(record_.items.size()) && record_.items[item - 1] != 0; }
    double in(int item, double unbound = 0) const { return bound(item) ? memory_.number(record_.items[item - 1]) : unbound; }
    bool on(int item) const { return in(item) != 0; }
    void out(int item, double value) const {
        if (bound(item)) memory_.setNumber(record_.items[item - 1], value);
    }
    void fire(int item) const { out(item, 1); }
    // The card point named by the channel, card and cage items 1, 2 and 3.
    CardPoint point() const {
        return {static_cast<int>(in(3, 1)), static_cast<int>(in(2)), static_cast<int>(in(1))};
    }
    double cardInput() const { return cards_.input(point()); }
    void cardOutput(double value) const { cards_.setOutput(point(), value); }
    // Persistent state slot n of this instance, created as 0 on first use.
    double& state(std::size_t n) const {
        if (record_.state.size() <= n) record_.state.resize(n + 1, 0);
        return record_.state[n];
    }
    bool firstScan() const { return scanNumber == 1; }
    // The calendar clock passed midnight since the scan before.
    bool newDay() const { return !firstScan() && std::floor(calendar / 86400) > std::floor((calendar - dt) / 86400); }

    const double dt;
    const double now;
    const long scanNumber;
    const double calendar;  // the unit's clock, seconds as sim/Calendar.h counts them

private:
    ControllerMemory& memory_;
    SimulatedCards& cards_;
    ModuleRecord& record_;
};

struct ModuleBehaviour {
    int number;
    bool io;
    const char* name;
    const char* documentation;
    void (*step)(const ModuleStep&);
};

const std::vector<ModuleBehaviour>& moduleBehaviours();
// An I/O module that writes its card point (the others read theirs).
bool isOutputModule(int moduleNumber);
const ModuleBehaviour* findBehaviour(int moduleNumber);

}  // namespace z7
