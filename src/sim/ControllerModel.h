#pragma once
// The program of the simulated controller: the image lines received by a download (or read from
// an image file) parsed section by section into module, ladder and BASIC records over the
// controller's memory, and the scan that runs them. One scan, in this order:
//   1. triggers fired in the last scan become visible (the "@" words move to the plain words)
//      and the stimulus sets the card inputs,
//   2. the I/O modules (card points in, outputs to cards),
//   3. the other library modules, in image order,
//   4. the ladder records, in image order,
//   5. the BASIC modules, in image order.
// A program with a line the model cannot understand does not start.
#include "sim/ControllerMemory.h"
#include "sim/ModuleBehaviours.h"
#include "sim/SimulatedCards.h"
#include "sim/Stimulus.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace z7 {

struct LadderRecord {
    std::uint32_t address = 0;
    int type = 0;  // 0x232C sets, 0x232D ors into the branch status, 0x232E switches a coil
    std::array<std::uint32_t, 7> contacts{};  // 0: a wire; bit 31: a closed contact
    TypedAddress target = 0;                  // branch status or coil
    TypedAddress onDelay = 0, offDelay = 0, onTimer = 0, offTimer = 0;
};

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
    // Faults and other events since the last call, for the simulator's log.
    std::vector<std::string> takeLog();

    void setPeriodMs(int ms) { periodMs_ = ms > 0 ? ms : DefaultPeriodMs; }
    int periodMs() const { return periodMs_; }
    // One scan; nothing while no program runs.
    void scan();
    // Scans due up to a time in ms since the program started (real or virtual time).
    void runUntilMs(std::int64_t ms);
    long scans() const { return scans_; }
    double seconds() const { return static_cast<double>(scans_) * periodMs_ / 1000.0; }

    ControllerMemory& memory() { return memory_; }
    const ControllerMemory& memory() const { return memory_; }
    SimulatedCards& cards() { return cards_; }
    // Card inputs driven over the program's time; kept across program loads.
    void setStimulus(Stimulus stimulus) { stimulus_ = std::move(stimulus); }

    // The watch: a value as text (a BASIC module record's address gives its fault number), and
    // pokes and forcing by TypedAddress text.
    std::string watchText(TypedAddress address) const;
    bool poke(TypedAddress address, const std::string& value) { return memory_.poke(address, value); }

    const std::vector<ModuleRecord>& modules() const { return modules_; }
    const std::vector<LadderRecord>& ladder() const { return ladder_; }
    const std::vector<BasicModuleRecord>& basicModules() const { return basic_; }
    const std::string& fileLine() const { return fileLine_; }

private:
    bool parse(const std::vector<std::string>& lines);
    void runLadder(const LadderRecord& r);
    void runBasic(BasicModuleRecord& module);
    void moveTriggers();
    void log(std::string line) { log_.push_back(std::move(line)); }

    ControllerMemory memory_;
    SimulatedCards cards_;
    Stimulus stimulus_;
    std::vector<ModuleRecord> modules_;
    std::vector<LadderRecord> ladder_;
    std::vector<BasicModuleRecord> basic_;
    std::vector<BasicCodeBlock> blocks_;
    std::vector<std::string> errors_;
    std::vector<std::string> log_;
    std::string fileLine_;
    std::uint32_t triggers_ = 0;
    std::uint32_t triggerCount_ = 0;
    bool running_ = false;
    int periodMs_ = DefaultPeriodMs;
    long scans_ = 0;
    std::uint32_t random_ = 1;
};

const char* basicFaultText(BasicFault fault);

}  // namespace z7
