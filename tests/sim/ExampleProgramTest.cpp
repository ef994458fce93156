// The example project compiled by the project compiler and run by the controller model: its
// modules, ladder and BASIC modules, with inputs forced as the watch forces them.
#include "app/Files.h"
#include "app/ProjectFile.h"
#include "app/Text.h"
#include "basic/BasicCompileCommand.h"
#include "compiler/CompileContext.h"
#include "driver/CompileDriver.h"
#include "library/ModuleLibrary.h"
#include "sim/ControllerModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace z7;

namespace {

const std::string SourceDir = Z7_SOURCE_DIR;

// A module of our own beside the example's: GOSUB and RETURN, a jump, string functions and a
// division that faults when B is 0.
const char* const Sequencer = R"(#MODULE
Test module
#INPUTS
Value A:A
Value B:B
#OUTPUTS
Quotient:Q
Subroutine calls:N%
Text:T$[20]
#CODE
N% = 0
GOSUB COUNT
GOSUB COUNT
IF A > 100 THEN GOTO BIG
Q = A / B
T$ = LEFT$("ABCDEF", 2) + MID$("ABCDEF", 4, 2) + RIGHT$(STR$(N%), 1)
END
BIG:
Q = -1
T$ = "BIG"
END
COUNT:
N% = N% + 1
RETURN
)";

// Strings at their limits: a text longer than T$ holds, next to U$; the empty string.
const char* const Texts = R"(#MODULE
Texts
#OUTPUTS
Short:T$[3]
Next:U$[8]
Empty:E$[10]
Length:N%
#CODE
U$ = "KEEP"
T$ = "ABCDEFGHIJKLMNOP"
E$ = "ABC"
E$ = ""
N% = LEN(E$)
END
)";

// Each case of K meets one runtime fault; K = 0 runs to END.
const char* const Faults = R"(#MODULE
Faults on demand
#INPUTS
Case:K
#OUTPUTS
Result:R
#CODE
R = 0
IF K = 1 THEN R = SQR(-1)
IF K = 2 THEN GOTO SPIN
IF K = 3 THEN RETURN
IF K = 4 THEN GOSUB DEEP
R = 1
END
SPIN:
GOTO SPIN
DEEP:
GOSUB DEEP
RETURN
)";

class ExampleProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> messages;
        ASSERT_TRUE(library.load(SourceDir + "/system/", messages));
        dir.write("SEQ.BAS", Sequencer);
        dir.write("FAULTS.BAS", Faults);
        dir.write("TEXTS.BAS", Texts);
        for (const std::string source : {"PUMPCTL.BAS", "BLOWSEQ.BAS"})
            std::filesystem::copy_file(SourceDir + "/examples/basic/" + source, dir.file(source));
        for (const std::string source : {"PUMPCTL.BAS", "BLOWSEQ.BAS", "SEQ.BAS", "FAULTS.BAS", "TEXTS.BAS"}) {
            std::vector<std::string> lines;
            std::string error;
            ASSERT_TRUE(readTextLines(dir.file(source), lines, error)) << error;
            BasicCompiler compiler;
            const BasicCompileOutcome outcome = compileBasicSource(compiler, lines, dir.file(source));
            ASSERT_TRUE(outcome.errors.empty()) << source << ": " << outcome.errors.front().message;
        }
        ASSERT_TRUE(readProjectFile(SourceDir + "/examples/projects/PUMPSTN.zxn", project, library).ok());
        project.fileName = SourceDir + "/examples/projects/PUMPSTN.zxn";
        project.basicModules.push_back("SEQ1|SEQ.BAS|IWETWELL.Val|IDISCH.Val|fSEQ1.Q|iSEQ1.N%|sSEQ1.T$[20]|$0|$0");
        project.basicModules.push_back("FLT1|FAULTS.BAS|ITEMP1.Temp|fFLT1.R|$0|$0");
        compileAndLoad();
    }

    void compileAndLoad() {
        CompileSettings settings;
        settings.basicDirectory = dir.dir();
        settings.systemDirectory = dir.dir();
        context = std::make_unique<CompileContext>(project, library, settings);
        const CompileResult result = compileProject(*context);
        ASSERT_TRUE(result.success) << (context->errors.messages().empty() ? "" : context->errors.messages().front());
        ASSERT_TRUE(model.load(context->image.lines())) << model.errors().front();
    }

    TypedAddress address(const std::string& name) const {
        const std::string text = LookupAddress(*context, name);
        EXPECT_FALSE(text.empty()) << name;
        return static_cast<TypedAddress>(std::stoul(text.empty() ? "0" : text, nullptr, 16));
    }
    void force(const std::string& name, const std::string& value) {
        model.memory().force(address(name));
        ASSERT_TRUE(model.poke(address(name), value)) << name;
    }
    double value(const std::string& name) const { return model.memory().number(address(name)); }
    std::string text(const std::string& name) const { return model.memory().text(address(name)); }
    std::uint32_t basicRecord(std::size_t n) const { return model.basicModules().at(n).address; }

    test::TempDir dir;
    ModuleLibrary library;
    Project project;
    std::unique_ptr<CompileContext> context;
    ControllerModel model;
};

}  // namespace

TEST_F(ExampleProgram, LoadsEveryModuleLadderAndBasicRecord) {
    EXPECT_EQ(model.modules().size(), static_cast<std::size_t>(project.instanceCount()));
    EXPECT_EQ(model.ladder().size(), 4u);
    ASSERT_EQ(model.basicModules().size(), 4u);
    EXPECT_EQ(model.basicModules()[0].parameters.size(), 12u);
    EXPECT_EQ(model.basicModules()[2].parameters.size(), 5u);
    EXPECT_EQ(model.fileLine().substr(0, 11), "PUMPSTN.zxn");
}

TEST_F(ExampleProgram, RunningCoilFollowsThePumpsAndTheLowLevelAfterItsOnDelay) {
    force("PUMP1RUN.In", "1");
    force("HILVL.LL", "0");
    int scans = 0;
    while (value("RUNNING.Coil") == 0 && scans < 100) {
        model.scan();
        ++scans;
    }
    EXPECT_EQ(scans, 20);  // ON delay 2 s at 100 ms
    force("PUMP1RUN.In", "0");
    force("PUMP2RUN.In", "1");
    model.scan();
    EXPECT_EQ(value("RUNNING.Coil"), 1);
    force("PUMP2RUN.In", "0");
    model.scan();
    EXPECT_EQ(value("RUNNING.Coil"), 0);  // OFF delay 0
    model.memory().release(address("HILVL.LL"));
    force("PUMP1RUN.In", "1");
    for (int i = 0; i < 200; ++i) model.scan();  // the empty well's low-low alarm holds it off
    EXPECT_EQ(value("HILVL.LL"), 1);
    EXPECT_EQ(value("RUNNING.Coil"), 0);
}

// The compiler lists the rows from the bottom up; the controller solves them as drawn. Below the
// example's branched rungs: a rung reading a coil switched further down, then a chain.
TEST_F(ExampleProgram, RungsAreSolvedTopToBottomAsDrawn) {
    auto rung = [](const std::string& contact, const std::string& coil) {
        LadderRung r;
        r.kinds = {8, 2, 2, 2, 2, 2, 2, 9};
        r.texts[0] = contact;
        r.texts[7] = coil;
        return r;
    };
    project.ladderRows[3] = rung("CH3.Coil", "SEEN.Coil");
    project.ladderRows[4] = rung("PUMP1FLT.In", "CH1.Coil");
    project.ladderRows[5] = rung("CH1.Coil", "CH2.Coil");
    project.ladderRows[6] = rung("CH2.Coil", "CH3.Coil");
    project.ladderGridRows = std::max(project.ladderGridRows, 8);
    compileAndLoad();
    force("PUMP1FLT.In", "1");
    force("PUMP1RUN.In", "1");  // the branch of the first rung: PUMP1RUN or PUMP2RUN, and not HILVL.LL
    force("HILVL.LL", "0");
    model.scan();
    EXPECT_EQ(value("CH1.Coil"), 1);
    EXPECT_EQ(value("CH2.Coil"), 1);
    EXPECT_EQ(value("CH3.Coil"), 1);
    EXPECT_EQ(value("SEEN.Coil"), 0);
    EXPECT_EQ(value("Ladr.11"), 1);
    model.scan();
    EXPECT_EQ(value("SEEN.Coil"), 1);
    force("PUMP1RUN.In", "0");
    force("PUMP2RUN.In", "1");
    model.scan();
    EXPECT_EQ(value("Ladr.11"), 1);
    force("PUMP2RUN.In", "0");
    force("PUMP1FLT.In", "0");
    model.scan();
    EXPECT_EQ(value("Ladr.11"), 0);
    EXPECT_EQ(value("CH3.Coil"), 0);
    EXPECT_EQ(value("SEEN.Coil"), 1);
}

TEST_F(ExampleProgram, PumpControlComputesItsOutputsFromForcedInputs) {
    force("WETWELL.Val", "10");
    force("STARTLVL.TBL", "8");
    force("STOPLVL.TBL", "3");
    model.scan();
    // ERROR = 10 - 5; ITERM = 0.5 x 5 x 1; SPEED = 4 x 5 + ITERM
    EXPECT_EQ(value("PUMPCTL1.RUN!"), 1);
    EXPECT_DOUBLE_EQ(value("PUMPCTL1.ITERM"), 2.5);
    EXPECT_DOUBLE_EQ(value("PUMPCTL1.SPEED"), 22.5);
    EXPECT_EQ(text("PUMPCTL1.STATE$[20]"), "RUNNING 22%");
    model.scan();
    EXPECT_DOUBLE_EQ(value("PUMPCTL1.SPEED"), 25);
    // The analog output module drives its card point from the speed (0 to 100 on 4 to 20 mA);
    // I/O modules run first in a scan, so it shows the speed of the scan before.
    EXPECT_NEAR(model.cards().output({1, 6, 1}), 4 + 16 * 0.225, 1e-9);
    force("PUMP1FLT.In", "1");
    model.scan();
    EXPECT_EQ(value("PUMPCTL1.RUN!"), 0);
    EXPECT_EQ(value("PUMPCTL1.SPEED"), 0);
    EXPECT_EQ(text("PUMPCTL1.STATE$[20]"), "FAULT");
    model.memory().release(address("PUMP1FLT.In"));
    force("WETWELL.Val", "2");
    model.scan();
    EXPECT_EQ(text("PUMPCTL1.STATE$[20]"), "STOPPED");
}

TEST_F(ExampleProgram, GosubReturnJumpsAndStringFunctions) {
    force("WETWELL.Val", "10");
    force("DISCH.Val", "4");
    model.scan();
    EXPECT_DOUBLE_EQ(value("SEQ1.Q"), 2.5);
    EXPECT_EQ(value("SEQ1.N%"), 2);
    EXPECT_EQ(text("SEQ1.T$[20]"), "ABDE2");
    force("WETWELL.Val", "200");
    model.scan();
    EXPECT_EQ(value("SEQ1.Q"), -1);
    EXPECT_EQ(text("SEQ1.T$[20]"), "BIG");
}

TEST_F(ExampleProgram, ADivisionByZeroStopsOnlyThatModule) {
    force("WETWELL.Val", "10");
    force("DISCH.Val", "0");
    force("STARTLVL.TBL", "8");
    model.scan();
    const std::string record = hexUpper(basicRecord(2));
    EXPECT_EQ(model.watchText(basicRecord(2)), "1");
    EXPECT_EQ(model.watchText(basicRecord(0)), "0");
    bool logged = false;
    for (const std::string& line : model.takeLog())
        logged = logged || line == "BASIC module at " + record + " stopped: division by zero";
    EXPECT_TRUE(logged);
    force("DISCH.Val", "4");
    model.scan();
    EXPECT_EQ(value("SEQ1.N%"), 2);       // written before the fault, never again
    EXPECT_EQ(value("SEQ1.Q"), 0);        // stopped: no more results
    EXPECT_DOUBLE_EQ(value("PUMPCTL1.ITERM"), 5);  // the others go on
    EXPECT_TRUE(model.running());
}

TEST_F(ExampleProgram, StimulusRampThroughTheAnalogInputScaling) {
    Stimulus stimulus;
    std::vector<std::string> errors;
    // WETWELL reads cage 1, slot 3, channel 1: 4 to 20 mA is 0 to 20 ft, filtered over 2 s.
    ASSERT_TRUE(stimulus.parse("# level rising\n0 1.3.1 4\n10 1.3.1 20 ramp\n", errors));
    model.setStimulus(stimulus);
    ASSERT_TRUE(model.load(context->image.lines()));
    for (int i = 0; i < 50; ++i) model.scan();
    EXPECT_DOUBLE_EQ(value("WETWELL.mA"), 12);
    EXPECT_EQ(value("WETWELL.Fault"), 0);
    // 10 ft less the lag of the 2 s filter on a ramp of 2 ft/s: about 2 x (5 - 2 (1 - e^-2.5))
    EXPECT_NEAR(value("WETWELL.Val"), 6.4, 0.2);
    for (int i = 0; i < 400; ++i) model.scan();
    EXPECT_NEAR(value("WETWELL.Val"), 20, 1e-3);
    EXPECT_EQ(value("WETWELL.HiAlm"), 1);  // above 15 ft
}

TEST(StimulusFile, BadLinesAreReportedAndNothingIsKept) {
    Stimulus stimulus;
    std::vector<std::string> errors;
    EXPECT_FALSE(stimulus.parse("2 1.3.1 4\n5 1.3 4\n2 1.3.1 x\n1 1.3.1 5 up\n0.5 1.3.1 6\n", errors));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "stimulus line 2: expected SECONDS CAGE.SLOT.CHANNEL VALUE [ramp]",
                          "stimulus line 3: expected SECONDS CAGE.SLOT.CHANNEL VALUE [ramp]",
                          "stimulus line 4: expected SECONDS CAGE.SLOT.CHANNEL VALUE [ramp]",
                          "stimulus line 5: time goes back for 1.3.1",
                      }));
    EXPECT_TRUE(stimulus.empty());
    ASSERT_TRUE(stimulus.parse("1 2.1.4 5\n3 2.1.4 7\n", errors));
    SimulatedCards cards;
    for (const auto& [seconds, expected] : {std::pair{0.5, 0.0}, {1.0, 5.0}, {2.9, 5.0}, {3.0, 7.0}, {99.0, 7.0}}) {
        stimulus.apply(cards, seconds);
        EXPECT_EQ(cards.input({2, 1, 4}), expected) << seconds;
    }
}

// The compiler links the empty string as a constant of its own; a string keeps what its RAM
// holds (a BASIC module's string output gets its declared length) and leaves the next alone.
TEST_F(ExampleProgram, StringsKeepTheirRoomAndTheEmptyStringIsEmpty) {
    project.basicModules.push_back("TXT1|TEXTS.BAS|sTXT1.T$[3]|sTXT1.U$[8]|sTXT1.E$[10]|iTXT1.N%|$0|$0");
    compileAndLoad();
    model.scan();
    EXPECT_EQ(text("TXT1.T$[3]"), "ABC");
    EXPECT_EQ(text("TXT1.U$[8]"), "KEEP");
    EXPECT_EQ(text("TXT1.E$[10]"), "");
    EXPECT_EQ(value("TXT1.N%"), 0);
    EXPECT_EQ(model.watchText(basicRecord(4)), "0");
    ASSERT_TRUE(model.poke(address("TXT1.U$[8]"), "ABCDEFGHIJKLMNOP"));  // the watch too
    EXPECT_EQ(text("TXT1.U$[8]"), "ABCDEFGH");
}

// With the catalogue the load names what the simulator does not compute, and the watch reads
// their outputs as not simulated rather than as 0.
TEST_F(ExampleProgram, ModulesThatAreNotSimulatedAreListedAndMarked) {
    model.setLibrary(&library);
    ASSERT_TRUE(model.load(context->image.lines()));
    const auto log = model.takeLog();
    const std::string barGraph = "not simulated: " + library.definition(20).name + " (module 20) at ";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(barGraph, 0) == 0; }))
        << barGraph;
    for (const std::string& line : log)
        if (line.rfind("not simulated: ", 0) == 0) {
            const auto number = line.find("module ");
            ASSERT_NE(number, std::string::npos) << line;
            EXPECT_EQ(findBehaviour(std::stoi(line.substr(number + 7))), nullptr) << line;
        }
    model.scan();
    EXPECT_EQ(model.watchText(address("LVLBAR.Pct")), ControllerModel::NotSimulated);
    EXPECT_EQ(model.watchText(address("WETWELL.Val")), "0");  // simulated, inputs at 0
}

TEST_F(ExampleProgram, ModulesWithoutBehaviourHoldTheirOutputs) {
    ASSERT_EQ(findBehaviour(20), nullptr);  // Bar graph
    ASSERT_TRUE(model.poke(address("LVLBAR.Pct"), "42"));
    for (int i = 0; i < 3; ++i) model.scan();
    EXPECT_EQ(value("LVLBAR.Pct"), 42);
}

TEST_F(ExampleProgram, TriggersFireAsNamedAndAreSeenForOneScan) {
    // The System module fires BootTrg in the first scan, SecTrg as each second passes; the
    // plain names show them in the following scan only.
    std::vector<int> boot, second;
    for (int scan = 1; scan <= 25; ++scan) {
        model.scan();
        if (value("System.BootTrg") != 0) boot.push_back(scan);
        if (value("System.SecTrg") != 0) second.push_back(scan);
    }
    EXPECT_EQ(boot, std::vector<int>{2});
    EXPECT_EQ(second, (std::vector<int>{11, 21}));
}

TEST(SimulatorReadme, DocumentsEveryModuleBehaviour) {
    std::string readme, error;
    ASSERT_TRUE(readFileBytes(SourceDir + "/README.md", readme, error)) << error;
    for (const ModuleBehaviour& b : moduleBehaviours())
        EXPECT_NE(readme.find("| " + std::to_string(b.number) + " | " + b.name + " | " + (b.io ? "I/O" : "library") +
                              " | " + b.documentation + " |"),
                  std::string::npos)
            << b.number << " " << b.name;
}

TEST_F(ExampleProgram, EachRuntimeFaultStopsItsModuleWithAStatus) {
    struct Case {
        const char* k;
        BasicFault fault;
        const char* text;
    };
    for (const Case& c : {Case{"0", BasicFault::None, ""}, {"1", BasicFault::MathDomain, "argument out of range"},
                          {"2", BasicFault::Runaway, "no END within the step limit"},
                          {"3", BasicFault::ReturnWithoutGosub, "RETURN without GOSUB"},
                          {"4", BasicFault::GosubTooDeep, "GOSUB nested too deep"}}) {
        SCOPED_TRACE(c.k);
        ASSERT_TRUE(model.load(context->image.lines()));
        model.takeLog();
        force("DISCH.Val", "4");  // keeps our other module clear of its division by zero
        force("TEMP1.Temp", c.k);
        model.scan();
        model.scan();
        EXPECT_EQ(model.watchText(basicRecord(3)), std::to_string(static_cast<int>(c.fault)));
        EXPECT_EQ(value("FLT1.R"), c.fault == BasicFault::None ? 1 : 0);
        const auto log = model.takeLog();
        if (c.fault == BasicFault::None) {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0], "BASIC module at " + hexUpper(basicRecord(3)) + " stopped: " + c.text);
        }
        EXPECT_EQ(model.watchText(basicRecord(0)), "0");
    }
}

// Damaged images, mostly still well formed: a word of a module, ladder or BASIC record or of the
// code replaced by another word. The model refuses them or runs them; the scan never fails.
TEST_F(ExampleProgram, DamagedWordsAreRefusedOrRunWithoutHarm) {
    const std::vector<std::string> image = context->image.lines();
    std::uint32_t seed = 7;
    auto random = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const std::vector<std::string> words = {"", "0", "1", "16", "25", "27", "3F", "FFFFFFFF", "40000", "40FB10",
                                            "140F01C", "232E", "2339", "G", "-1", "0.5"};
    int loaded = 0, faulted = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> damaged = image;
        for (int hits = 1 + static_cast<int>(random(3)); hits > 0; --hits) {
            std::string& line = damaged[random(static_cast<std::uint32_t>(damaged.size()))];
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields = splitFields(line);
            if (fields.size() < 3) continue;
            fields[1 + random(static_cast<std::uint32_t>(fields.size() - 2))] =
                random(4) == 0 ? hexUpper(static_cast<std::uint32_t>(random(0x7FFFFFFF))) : words[random(static_cast<std::uint32_t>(words.size()))];
            line.clear();
            for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "|" : "") + fields[k];
        }
        ControllerModel damagedModel;
        if (!damagedModel.load(damaged)) {
            EXPECT_FALSE(damagedModel.errors().empty());
            continue;
        }
        ++loaded;
        for (int i = 0; i < 3; ++i) damagedModel.scan();
        EXPECT_TRUE(damagedModel.running());
        for (const BasicModuleRecord& b : damagedModel.basicModules()) faulted += b.fault != BasicFault::None;
    }
    EXPECT_GT(loaded, 100);  // most damage still parses: the scan itself was put to the test
    EXPECT_GT(faulted, 0);
}
