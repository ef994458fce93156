/*
 * Builds z7sim's parser over an Options record. The state path, control socket and system
 * directory defaults are filled in before their options are added, so --help shows them and an
 * option not given keeps them. After parsing, it folds the value form of --version into osVersion,
 * ends the system directory with a slash, records whether --control was given and checks --start
 * as a calendar date. An exit status comes back only when the program must end at once.
 */
#include "CommandLine.h"

#include "ProgramStore.h"

#include "app/Files.h"
#include "app/Preferences.h"
#include "link/SimControlClient.h"
#include "sim/Calendar.h"
#include "sim/ModuleBehaviours.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace z7sim {

namespace {

// One footer line per module behaviour: its number, a tab, its name, and " (I/O)" when io is set.
std::string simulatedModules() {
    std::string text = "Modules the simulator computes (the others hold their outputs, which the watch reads as\n"
                       "\"not simulated\"; they are listed when a program is loaded):\n";
    for (const z7::ModuleBehaviour& b : z7::moduleBehaviours())
        text += "  " + std::to_string(b.number) + "\t" + b.name + (b.io ? " (I/O)" : "") + "\n";
    text += "The watch reads the count of scans that started a period or more late at address 001009.\n";
    return text;
}

// A failed read is ignored; the system directory of the default preferences is returned.
std::string defaultSystemDirectory() {
    z7::Preferences preferences;
    std::string error;
    z7::readPreferences(z7::programDirectory(), preferences, error);  // the defaults when there are none
    return preferences.systemDirectory;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, char** argv, Options& o) {
    CLI::App app{"z7sim: a Z7 controller on a pseudo-terminal, for running z7set and z7c without hardware.\n"
                 "Prints the device path, then serves it until SIGTERM or SIGINT.",
                 "z7sim"};
    std::string versionOrOs;
    // expected(0, 1) lets --version appear bare or with one value; the two are told apart after
    // parsing by count and an empty string.
    app.add_option("--version", versionOrOs,
                   "without a value: print the version and exit; with X.YZ: the same as --os-version (kept for old "
                   "command lines)")
        ->type_name("[X.YZ]")
        ->expected(0, 1);
    app.add_option("--link", o.link, "make PATH a symbolic link to the device (e.g. for Z7_COM1)")->type_name("PATH");
    app.add_option("--os-version", o.osVersion, "the OS version the unit reports (default 5.63)")->type_name("X.YZ");
    app.add_option("--program-out", o.programOut, "write the program lines received (after each restart and at exit)")
        ->type_name("FILE");
    app.add_option("--remote-program-out", o.remoteProgramOut, "the same for the remote unit behind a pass-through")
        ->type_name("FILE");
    app.add_option("--os-out", o.osOut, "write the OS bytes received from offset 0x4000")->type_name("FILE");

    const std::string program = "Program";
    app.add_option("--image", o.image, "run a compiled image from the start, as if it had been downloaded")
        ->type_name("FILE.Obj")
        ->group(program);
    // Assigned before add_option so the help text can embed the default and an unused --state
    // leaves it in place.
    o.state = defaultStatePath();
    app.add_option("--state", o.state,
                   "keep the last program restarted after a download here, and run it at start when no --image is "
                   "given, as a unit keeps its FLASH (default " + o.state + ")")
        ->type_name("FILE")
        ->group(program);
    app.add_option("--stimulus", o.stimulus, "card inputs over time: lines of SECONDS CAGE.SLOT.CHANNEL VALUE [ramp]")
        ->type_name("FILE")
        ->group(program);
    app.add_option("--scan", o.scanMs, "scan period in milliseconds (default 100)")
        ->type_name("MS")
        ->check(CLI::Range(1, 60'000))
        ->group(program);
    app.add_option("--plant", o.plant,
                   "a plant model (TOML: tanks, pumps, valves, flows, lags, dead times, noise) that drives the card "
                   "inputs from the card outputs; refused with FILE:LINE: reason")
        ->type_name("MODEL")
        ->group(program);
    app.add_option("--speed", o.speed, "run simulated time N times as fast as the clock: scans, timers, the plant and the "
                                       "unit's calendar (default 1; also set through the control socket)")
        ->type_name("N")
        ->check(CLI::Range(1, 100))
        ->group(program);
    app.add_option("--start", o.start, "the unit's calendar clock at start, e.g. 2027-01-01T23:59:00 (default: the local time)")
        ->type_name("DATE")
        ->group(program);
    o.control = z7::defaultSimControlPath();
    app.add_option("--control", o.control,
                   "the control socket: JSON lines to read and set points and variables, pause, step, set the speed, "
                   "list the modules not simulated and load a plant model (default " + o.control + ")")
        ->type_name("PATH")
        ->group(program);
    o.systemDirectory = defaultSystemDirectory();
    app.add_option("--system", o.systemDirectory,
                   "the folder of the module library Z7MODDEF.TXT, for naming the modules that are not simulated "
                   "(default " + o.systemDirectory + ")")
        ->type_name("DIR")
        ->group(program);

    const std::string faults = "Faults";
    // One range object validates every numeric fault option below.
    const auto count = CLI::Range(0, 1'000'000);
    app.add_option("--drop-every", o.faults.dropEvery, "leave every Nth reply unsent")->type_name("N")->check(count)->group(faults);
    app.add_option("--bad-crc-every", o.faults.badCrcEvery, "send every Nth reply with a wrong CRC")
        ->type_name("N")->check(count)->group(faults);
    app.add_option("--noise", o.faults.noiseBytes, "send N noise bytes before every reply")->type_name("N")->check(count)->group(faults);
    app.add_option("--delay", o.faults.replyDelayMs, "answer MS milliseconds late")->type_name("MS")->check(count)->group(faults);
    app.add_flag("--silent", o.faults.silent, "never answer")->group(faults);
    app.add_flag("--ignore-halt", o.faults.ignoreHalt, "never report the program idle")->group(faults);
    app.add_flag("--no-pass-through", o.faults.noPassThrough, "refuse pass-through mode")->group(faults);
    app.add_option("--line-rate", o.faults.lineRate, "pace every byte at BPS bit/s")->type_name("BPS")->check(count)->group(faults);
    app.add_option("--line-delay", o.faults.lineDelayMs, "delay every byte MS milliseconds each way (a modem hop)")
        ->type_name("MS")->check(count)->group(faults);
    app.footer(simulatedModules());

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "z7sim: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }
    // A bare --version prints the version and ends. With a value, as in "--version 5.70",
    // osVersion becomes 5.70 even when --os-version was also given.
    if (app.count("--version") > 0) {
        if (versionOrOs.empty()) {
            std::cout << "z7sim " << Z7_VERSION << '\n';
            return 0;
        }
        o.osVersion = versionOrOs;
    }
    // For example, "/opt/z7/Z7System" becomes "/opt/z7/Z7System/"; an empty directory stays empty.
    if (!o.systemDirectory.empty() && o.systemDirectory.back() != '/') o.systemDirectory += '/';
    // Read from the count because the default path is already in o.control, so the value alone
    // cannot show whether the option was given.
    o.controlGiven = app.count("--control") > 0;
    // An empty --start skips the check and leaves the local time in use.
    if (!o.start.empty() && !z7::parseCalendar(o.start)) {
        std::cerr << "z7sim: --start: \"" << o.start << "\" is not a date and time YYYY-MM-DDTHH:MM:SS\nRun with --help for the options.\n";
        return 2;
    }
    // nullopt tells the caller to go on and run the simulator.
    return std::nullopt;
}

}  // namespace z7sim
