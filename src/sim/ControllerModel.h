#pragma once
// The program of the simulated controller: the image lines received by a download (or read from
// an image file) parsed section by section into module, ladder and BASIC records over the
// controller's memory, and the scan that runs them. One scan, in this order:
//   1. triggers fired in the last scan become visible (the "@" words move to the plain words),
//      the stimulus sets the card inputs and the plant model steps (it reads the card outputs
//      of the scan before and sets card inputs),
//   2. the I/O modules (card points in, outputs to cards),
//   3. the other library modules, in image order, then the lookup tables,
//   4. the ladder rungs, as drawn: top to bottom, left to right,
//   5. the BASIC modules, in image order.
// A program with a line the model cannot understand does not start.
#include "sim/ControllerMemory.h"
#include "sim/ModuleBehaviours.h"
#include "sim/Plant.h"
#include "sim/SimulatedCards.h"
#include "sim/Stimulus.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace z7 {

class ModuleLibrary;

struct LadderRecord {
    std::uint32_t address = 0;
    int type = 0;  // 0x232C sets, 0x232D ors into the branch status, 0x232E switches a coil
    std::array<std::uint32_t, 7> contacts{};  // 0: a wire; bit 31: a closed contact
    TypedAddress target = 0;                  // branch status or coil
    TypedAddress onDelay = 0, offDelay = 0, onTimer = 0, offTimer = 0;
};

// The records of the image (listed from the bottom row up) in the order the rungs are solved.
std::vector<LadderRecord> inDrawnOrder(const std::vector<LadderRecord>& imageOrder);

// Why a BASIC module stopped; the watch reads it at the module record's FLASH address.
enum class BasicFault : int {
    None = 0,
    DivisionByZero = 1,
    MathDomain = 2,
    ReturnWithoutGosub = 3,
    GosubTooDeep = 4,
    JumpOutsideCode = 5,
    Runaway = 6,
    BadCode = 7,
};

struct BasicModuleRecord {
    std::uint32_t address = 0;
    std::uint32_t codeAddress = 0;
    std::vector<TypedAddress> parameters;  // inputs, then outputs; 0 when unbound
    std::size_t block = 0;                 // index of its code block
    BasicFault fault = BasicFault::None;
};

// A lookup table: the read selector picks the column (1 to N) whose cells become the row
// outputs; while the write trigger is on, the write selector's column takes the rows' write
// inputs. A selector outside 1 to N leaves the outputs (or the cells) as they are.
struct TableRecord {
    std::uint32_t address = 0;
    TypedAddress readSelector = 0, writeSelector = 0, writeTrigger = 0;
    struct Row {
        TypedAddress writeInput = 0;
        std::vector<TypedAddress> cells;
        TypedAddress output = 0;
    };
    std::vector<Row> rows;
};

struct BasicCodeBlock {
    std::uint32_t address = 0;  // of the local RAM word; code starts 4 bytes later
    std::uint32_t localRam = 0;
    std::vector<std::uint32_t> words;
};

class ControllerModel {
public:
    static constexpr int DefaultPeriodMs = 100;
    static constexpr long StepLimit = 1'000'000;  // code items one BASIC module may run per scan

    // Parses the lines and, when every line is understood, starts the program (memory zeroed,
    // constants in place). On failure the previous program is stopped and errors() says why.
    bool load(const std::vector<std::string>& lines);
    void stop();
    bool running() const { return running_; }
    const std::vector<std::string>& errors() const { return errors_; }
    // Faults and other events since the last call, for the simulator's log. A load lists the
    // modules that are not simulated.
    std::vector<std::string> takeLog();
    void log(std::string line) { log_.push_back(std::move(line)); }
    // The catalogue names the modules that are not simulated and tells their outputs, which the
    // watch then reads as NotSimulated; without it they are named by number only.
    void setLibrary(const ModuleLibrary* library) { library_ = library; }
    // The modules of the loaded program that are not simulated, as the load lists them.
    const std::vector<std::string>& notSimulatedModules() const { return notSimulatedModules_; }
    static constexpr const char* NotSimulated = "not simulated";

    void setPeriodMs(int ms) { periodMs_ = ms > 0 ? ms : DefaultPeriodMs; }
    int periodMs() const { return periodMs_; }

    // Time is the caller's, in microseconds since the program started: real (a monotonic clock)
    // or virtual. Timers and module steps advance by the time between the starts of two scans,
    // so a scan that starts late still keeps them in step with the clock.
    // One whole scan at the time it is due; nothing while no program runs.
    void scan();
    // Every scan due up to a time, each at the time it is due (virtual time: scans take none).
    void runUntilUs(std::int64_t us);
    void runUntilMs(std::int64_t ms) { runUntilUs(ms * 1000); }
    // A scan in slices, for real time where a scan takes time of its own: beginScan at the time
    // the scan really starts (at or after scanDueUs), then runSlice until it returns true. The
    // first slice runs the library modules and the ladder, each further one a BASIC module.
    // A scan that starts a whole period or more after it was due counts as an overrun; the
    // scans it missed are not made up.
    std::int64_t scanDueUs() const { return dueUs_; }
    bool scanning() const { return slice_ >= 0; }
    void beginScan(std::int64_t startUs);
    bool runSlice();
    long scans() const { return scans_; }
    // The time of the current (or last) scan, in seconds since the program started.
    double seconds() const { return static_cast<double>(startUs_) / 1e6; }
    // Scans that started a whole period late; the watch reads (and may clear) it at ScanOverruns.
    long overruns() const { return static_cast<long>(memory_.number(ControllerMemory::ScanOverruns)); }

    ControllerMemory& memory() { return memory_; }
    const ControllerMemory& memory() const { return memory_; }
    SimulatedCards& cards() { return cards_; }
    // Card inputs driven over the program's time; kept across program loads.
    void setStimulus(Stimulus stimulus) { stimulus_ = std::move(stimulus); }
    // The plant around the unit, stepped each scan; kept across program loads (the water stays
    // in the tank when the program restarts). Null for none.
    void setPlant(std::shared_ptr<Plant> plant) { plant_ = std::move(plant); }
    const std::shared_ptr<Plant>& plant() const { return plant_; }
    // The card points the program's I/O modules read (inputs) and write (outputs).
    void ioPoints(std::set<CardPoint>& inputs, std::set<CardPoint>& outputs) const;

    // The unit's calendar clock (sim/Calendar.h) at the current scan; it runs on across program
    // loads and is set by the clock frame. Day changes reach the modules that keep daily counts.
    void setCalendar(std::int64_t seconds) { calendarStartSeconds_ = static_cast<double>(seconds) - this->seconds(); }
    std::int64_t calendar() const { return static_cast<std::int64_t>(std::floor(calendarStartSeconds_ + seconds())); }

    // The watch: a value as text (a BASIC module record's address gives its fault number, an
    // output of a module that is not simulated NotSimulated), and
    // pokes and forcing by TypedAddress text.
    std::string watchText(TypedAddress address) const;
    bool poke(TypedAddress address, const std::string& value) { return memory_.poke(address, value); }

    const std::vector<ModuleRecord>& modules() const { return modules_; }
    const std::vector<LadderRecord>& ladder() const { return ladder_; }
    const std::vector<BasicModuleRecord>& basicModules() const { return basic_; }
    const std::vector<TableRecord>& tables() const { return tables_; }
    const std::string& fileLine() const { return fileLine_; }

private:
    bool parse(const std::vector<std::string>& lines);
    void listNotSimulated();
    void measureStringRooms();
    void runLadder(const LadderRecord& r);
    void runBasic(BasicModuleRecord& module);
    void runTable(const TableRecord& table);
    void moveTriggers();

    ControllerMemory memory_;
    SimulatedCards cards_;
    Stimulus stimulus_;
    std::shared_ptr<Plant> plant_;
    double calendarStartSeconds_ = 0;  // the calendar at program time 0
    std::vector<ModuleRecord> modules_;
    std::vector<LadderRecord> ladder_;
    std::vector<BasicModuleRecord> basic_;
    std::vector<TableRecord> tables_;
    std::vector<BasicCodeBlock> blocks_;
    std::vector<std::string> errors_;
    std::vector<std::string> log_;
    std::string fileLine_;
    const ModuleLibrary* library_ = nullptr;
    std::set<TypedAddress> notSimulated_;  // outputs of modules without a behaviour
    std::vector<std::string> notSimulatedModules_;
    std::uint32_t triggers_ = 0;
    std::uint32_t triggerCount_ = 0;
    bool running_ = false;
    int periodMs_ = DefaultPeriodMs;
    long scans_ = 0;
    std::int64_t startUs_ = 0;  // of the current scan
    std::int64_t dueUs_ = 0;    // of the next scan
    double dtSeconds_ = 0;      // since the scan before
    int slice_ = -1;            // of the current scan; -1 between scans
    std::uint32_t random_ = 1;
};

const char* basicFaultText(BasicFault fault);

}  // namespace z7
