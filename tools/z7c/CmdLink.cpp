// z7c send, send-os, stop, rtc and watch: the loader, the clock and the watch over the serial link,
// driven by a real-time poll loop. Terminal lines are printed as they come.
#include "Commands.h"
#include "Common.h"
#include "ConsoleDialogs.h"

#include "app/Files.h"
#include "app/ProjectFile.h"
#include "app/Text.h"
#include "driver/CompileDriver.h"
#include "link/LinkSession.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace z7c {

namespace {

// Drops every carriage return, so CR LF line ends from the controller print as plain newlines. The
// flush shows a partial line at once.
void printText(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != '\r') out += c;
    std::cout << out << std::flush;
}

// The window's link session, headless, in real time.
struct Session {
    // Members are built in declaration order. The link session is built from the dialogs, the
    // loop's timers and the project's OS version, so all three must stay above it. The port, link,
    // loader and watch references come from the session and must stay below it. The text handler
    // is set in the body, once every member exists.
    explicit Session(bool answerYes) : dialogs(answerYes) { link.onText = printText; }
    ConsoleDialogs dialogs;
    z7::TimerLoop loop{z7::TimerLoop::Kind::RealTime};
    z7::Project project;
    z7::LinkSession session{dialogs, z7::LinkSession::timersOf(loop), project.controllerOsVersion};
    z7::TSeComm32& port = session.port();
    z7::ControllerLink& link = session.link();
    z7::Loader& loader = session.loader();
    z7::WatchTable& watch = session.watch();

    // Runs the loader to its end, printing the load progress in steps of ten.
    void runSequence() {
        // Starting at -1 makes the first visible progress print. After that, a line prints only
        // when the tens digit of the gauge changes: gauges 0, 7 and 10 print "0%" and "10%" only.
        int shown = -1;
        while (loader.running()) {
            loop.runOnce(50);
            const z7::LoadProgress& p = loader.progress();
            if (p.visible && p.gauge / 10 != shown) {
                shown = p.gauge / 10;
                // A caption that already ends in ':' gets only a space before the percentage.
                std::cout << p.caption << (p.caption.back() == ':' ? " " : ": ") << p.gauge << "%  " << p.repeats << '\n';
            }
        }
        // What the controller says after its restart.
        for (const std::int64_t end = loop.nowUs() + 300'000; loop.nowUs() < end && port.PortOpen();) loop.runOnce(50);
    }
};

// The link options as parsed. The preferences and device fields are filled only by
// applyLinkOptions, so they are valid only after it has run.
struct LinkOptions {
    std::optional<std::string> port;
    std::optional<int> baud;
    std::optional<std::string> system;
    std::optional<std::string> basic;
    bool no = false;

    z7::Preferences preferences;
    std::string device;  // a path given with --port
};

// The link options every link command takes.
void addLinkOptions(CLI::App& command, LinkOptions& o) {
    command.add_option("--port", o.port, "COM1 to COM8, or a device path (default: from Z7Setup.ini)")
        ->option_text("COMn|DEVICE");
    command.add_option("--baud", o.baud, "300, 1200, 2400, 4800, 9600, 19200 or 38400")->option_text("RATE");
    command.add_option("--system", o.system, "the SYSTEM directory (default: from Z7Setup.ini)")->option_text("DIR");
    command.add_option("--basic", o.basic, "the directory of the BASIC object files")->option_text("DIR");
    command.add_flag("--no", o.no, "answer No where the window would ask (default: Yes)");
}

// The preferences with the link options applied; false with a message for bad values.
bool applyLinkOptions(LinkOptions& o) {
    // Starts again from the loaded preferences, then overrides only the options that were given.
    o.preferences = loadPreferences();
    if (o.basic) o.preferences.basicDirectory = *o.basic;
    if (o.system) o.preferences.systemDirectory = *o.system;
    if (o.port) {
        std::int32_t n = 0;
        const std::string text = z7::lowerAscii(*o.port);
        // The match ignores case, and the port is stored zero-based: "COM3" becomes "com3", then n
        // = 3, then port 2. "COM9" or "COMx" fails here and then fails the '/' test as well.
        if (z7::startsWith(text, "com") && z7::parseInt(text.substr(3), n) && n >= 1 && n <= 8) {
            o.preferences.port = n - 1;
        } else if (!o.port->empty() && (*o.port)[0] == '/') {
            o.device = *o.port;
        } else {
            std::cerr << "error: --port takes COM1 to COM8 or a device path\n";
            return false;
        }
    }
    if (o.baud) {
        int choice = 0;
        while (choice < z7::BaudRateChoiceCount && z7::baudRateValue(z7::baudRateOfChoice(choice)) != *o.baud) ++choice;
        if (choice == z7::BaudRateChoiceCount) {
            std::cerr << "error: --baud takes 300, 1200, 2400, 4800, 9600, 19200 or 38400\n";
            return false;
        }
        o.preferences.baudRate = choice;
    }
    return true;
}

std::unique_ptr<Session> openSession(const LinkOptions& o) {
    // Dialogs answer Yes unless --no was given.
    auto s = std::make_unique<Session>(!o.no);
    s->session.configure(o.preferences);
    if (!o.device.empty()) s->port.setDeviceOverride(o.device);
    return s;
}

struct SendOptions {
    LinkOptions link;
    std::string file;
    bool remote = false;
    bool noCompile = false;
    z7::PassThroughParameters parameters;
};

// The project is read into the session's own project, which the loader then sends. The compile
// step is passed to the loader as a callback, so the loader decides whether it runs.
int runSend(SendOptions& o) {
    if (!applyLinkOptions(o.link)) return UsageError;
    z7::ModuleLibrary library;
    if (!loadLibrary(o.link.preferences.systemDirectory, library)) return UsageError;
    auto s = openSession(o.link);
    const z7::ProjectFileResult read = z7::readProjectFile(o.file, s->project, library);
    if (!read.ok()) {
        std::cerr << "error: " << read.message << '\n';
        return UsageError;
    }
    s->project.fileName = o.file;
    s->project.projectPresent = true;
    // The image must be this project's: compile unless told to send the last image as it is.
    s->project.needToCompile = !o.noCompile;
    // The lambda captures library and o by reference. This holds because the loader calls it only
    // inside runSequence, before runSend returns.
    auto compile = [&](z7::Project& project, std::vector<std::string>& image) {
        z7::CompileContext context(project, library, z7::CompileSettings::from(o.link.preferences));
        const z7::CompileResult result = z7::compileProject(context);
        // Compiler messages are printed only when the compile failed. The status line is printed
        // every time.
        for (const std::string& message : context.errors.messages())
            if (!result.success) std::cerr << message << '\n';
        std::cout << result.statusText << '\n';
        image = context.image.lines();
    };
    // The pass-through settings reach the loader only on this path. Their options need --remote,
    // so without --remote they keep their defaults.
    if (o.remote)
        s->loader.startRemote(s->project, compile, o.parameters);
    else
        s->loader.sendPgm(s->project, compile);
    s->runSequence();
    // The exit status comes from the loader's own result, not from the progress shown.
    return s->loader.succeeded() ? Done : Failed;
}

// send-os, stop and rtc: the link options and nothing else.
int runSendOs(LinkOptions& o) {
    if (!applyLinkOptions(o)) return UsageError;
    auto s = openSession(o);
    s->loader.sendOs();
    s->runSequence();
    return s->loader.succeeded() ? Done : Failed;
}

// Follows the same steps as runSendOs, with the loader stopping the program instead of sending the
// OS.
int runStop(LinkOptions& o) {
    if (!applyLinkOptions(o)) return UsageError;
    auto s = openSession(o);
    s->loader.stopPgm();
    s->runSequence();
    return s->loader.succeeded() ? Done : Failed;
}

// Uses the terminal and the clock setter instead of the loader. The result is whether a frame was
// sent, not what start returned. If the terminal cannot open, this returns at once, with nothing
// to close.
int runRtc(LinkOptions& o) {
    if (!applyLinkOptions(o)) return UsageError;
    auto s = openSession(o);
    if (!s->link.OpenTerminal()) return Failed;
    z7::ClockSet& clock = s->session.clockSet();
    bool sent = clock.start();
    while (sent && clock.running() && s->port.PortOpen()) s->loop.runOnce(50);
    sent = clock.frameSent();
    s->link.CloseTerminal();
    return sent ? Done : Failed;
}

// polls defaults to 5, and the CLI check allows only positive counts. release and releaseAll
// exclude each other, and --set excludes both.
struct WatchOptions {
    LinkOptions link;
    std::vector<std::string> names;  // NAME or NAME=ADDRESS
    std::vector<std::string> sets;   // NAME=VALUE
    std::optional<std::string> project;
    std::optional<std::string> csv;
    int polls = 5;
    bool keep = false;
    bool release = false;
    bool releaseAll = false;
};

// The watched names with the addresses given on the command line, then the names only set.
struct WatchPlan {
    // names keeps the order given, duplicates included. addresses holds the text after "=" for
    // each name that had one. slotNames is names followed by each set-only name once, and a name's
    // position in slotNames decides its slot.
    std::vector<std::string> names;
    std::map<std::string, std::string> addresses;
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::string> slotNames;
};

// For example, "a=1F b" with --set c=5 --set a=2 gives names [a, b], addresses {a: 1F} and
// slotNames [a, b, c]. A --set with no "=", or with "=" first, is refused. "x=" is accepted, with
// an empty value.
bool planWatch(const WatchOptions& o, WatchPlan& plan) {
    for (const std::string& arg : o.names) {
        const auto equals = arg.find('=');
        // substr(0, npos) keeps the whole argument when there is no "=".
        plan.names.push_back(arg.substr(0, equals));
        if (equals != std::string::npos) plan.addresses[plan.names.back()] = arg.substr(equals + 1);
    }
    for (const std::string& set : o.sets) {
        const auto equals = set.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::cerr << "error: --set NAME=VALUE: \"" << set << "\" has no name or no \"=\"\n";
            return false;
        }
        plan.sets.emplace_back(set.substr(0, equals), set.substr(equals + 1));
    }
    plan.slotNames = plan.names;
    for (const auto& set : plan.sets)
        if (std::find(plan.slotNames.begin(), plan.slotNames.end(), set.first) == plan.slotNames.end())
            plan.slotNames.push_back(set.first);
    // 28 slots are two columns of 14.
    if (plan.slotNames.size() > 28) {
        std::cerr << "error: the watch has 28 slots; " << plan.slotNames.size() << " names were given\n";
        return false;
    }
    // Only --release-all may run with no names at all.
    if (plan.slotNames.empty() && !o.releaseAll) {
        std::cerr << "error: name at least one variable (or use --release-all)\n";
        return false;
    }
    return true;
}

// Ctrl-C or a kill ends the polls early; what was forced is still released on the way out.
volatile std::sig_atomic_t interrupted = 0;
// The handler only sets the flag, which the poll loop tests on each turn.
void stopWatching(int) { interrupted = 1; }

// The polled values as comma-separated values, written whole or not at all.
bool writeCsv(const std::string& path, const z7::TrendStore& trends, const std::vector<std::string>& names) {
    // A name given twice maps to the same series and gets one column. A name with no series is
    // left out.
    std::vector<const z7::TrendSeries*> series;
    for (const std::string& name : names)
        if (const z7::TrendSeries* s = trends.find(name); s && std::find(series.begin(), series.end(), s) == series.end())
            series.push_back(s);
    std::ostringstream out;
    // The rows span from the earliest to the latest sample held.
    z7::writeTrendCsv(out, series, trends.earliestMs(), trends.latestMs());
    std::string error;
    if (z7::writeFileAtomic(path, out.str(), error)) return true;
    std::cerr << "error: " << error << '\n';
    return false;
}

// Slots 1 to 14 on the left, then 16 to 29 on the right, as the table fills.
int slotOfIndex(std::size_t i) { return z7::WatchTable::slotOf(static_cast<int>(i % 14) + 1, i >= 14); }

int runWatch(WatchOptions& o) {
    WatchPlan plan;
    if (!planWatch(o, plan)) return UsageError;
    if (o.csv) {
        // Found out before polling, not after: the file is written when the polls end.
        const std::filesystem::path file(*o.csv);
        // A bare file name such as "data.csv" has an empty parent, so the current directory is
        // checked instead.
        const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
        std::error_code ec;
        // With an error code passed, a failed check counts as "not a directory" instead of
        // throwing.
        if (!std::filesystem::is_directory(folder, ec) || std::filesystem::is_directory(file, ec)) {
            std::cerr << "error: --csv " << *o.csv << ": no such folder, or a folder of that name\n";
            return UsageError;
        }
    }
    if (!applyLinkOptions(o.link)) return UsageError;
    auto s = openSession(o.link);
    z7::ModuleLibrary library;
    // Without --project the context stays null, and only names given with "=ADDRESS" can resolve.
    std::unique_ptr<z7::CompileContext> context;
    if (o.project) {
        if (!loadLibrary(o.link.preferences.systemDirectory, library)) return UsageError;
        const z7::ProjectFileResult read = z7::readProjectFile(*o.project, s->project, library);
        if (!read.ok()) {
            std::cerr << "error: " << read.message << '\n';
            return UsageError;
        }
        s->project.fileName = *o.project;
        // The context is kept on the heap until runWatch returns, because the lookups below read
        // it.
        context = std::make_unique<z7::CompileContext>(s->project, library, z7::CompileSettings::from(o.link.preferences));
        // Every name is resolved before anything goes out, so the compile comes first.
        const z7::CompileResult result = z7::compileProject(*context);
        if (!result.success) {
            for (const std::string& message : context->errors.messages()) std::cerr << message << '\n';
            std::cerr << "error: Project recompile resulted in error(s).\n";
            return Failed;
        }
    }
    // An address from the command line wins over the compiled one. With neither, the lookup
    // returns an empty string. Both lambdas capture plan and context by reference, so they are
    // valid only while runWatch runs.
    s->watch.setAddressLookup([&](const std::string& name) {
        if (const auto at = plan.addresses.find(name); at != plan.addresses.end()) return at->second;
        return context ? z7::LookupAddress(*context, name) : std::string();
    });
    // A string length comes only from the compile, and only for a name without a command-line
    // address; otherwise it is nullopt.
    s->watch.setStringLengthLookup([&](const std::string& name) {
        return context && !plan.addresses.count(name) ? z7::LookupStringLength(*context, name) : std::nullopt;
    });
    // Nothing is sent unless every name has its address and every value fits its variable.
    bool refused = false;
    // Every name is checked, so every name refusal is printed, not just the first.
    for (const std::string& name : plan.slotNames)
        if (const std::string why = s->watch.nameRefusal(name); !why.empty()) {
            std::cerr << "error: " << why << '\n';
            refused = true;
        }
    for (const auto& [name, value] : plan.sets)
        if (const std::string why = s->watch.pokeRefusal(name, value); !refused && !why.empty()) {
            std::cerr << "error: " << why << '\n';
            refused = true;
        }
    if (refused) return Failed;

    if (!s->watch.open(s->project, {})) return Failed;
    // Ten short loop turns give queued frames time to go out before the result is judged.
    auto flush = [&] {
        for (int round = 0; round < 10; ++round) s->loop.runOnce(5);
    };
    // The release path never polls. It is judged sent when no dialog reported an error and the
    // port is still open.
    if (o.releaseAll || o.release) {
        if (o.releaseAll) s->watch.clearTable();
        for (std::size_t i = 0; o.release && i < plan.slotNames.size(); ++i) {
            // Each name is dropped into its slot before its force is released, so the release has
            // an address to go to.
            s->watch.drop(static_cast<int>(i % 14) + 1, i >= 14, plan.slotNames[i]);
            s->watch.releaseForce(slotOfIndex(i));
        }
        flush();
        const bool sent = s->dialogs.errors == 0 && s->port.PortOpen();
        s->watch.close();
        // Both branches are std::string, so the conditional has a single type.
        if (sent) std::cout << (o.releaseAll ? std::string("Released every forced variable") : "Released the forces") << '\n';
        return sent ? Done : Failed;
    }
    // Index 0 to 13 fills rows 1 to 14 of the left column; index 14 onward starts again at row 1
    // on the right. One loop turn follows each drop.
    for (std::size_t i = 0; i < plan.slotNames.size(); ++i) {
        s->watch.drop(static_cast<int>(i % 14) + 1, i >= 14, plan.slotNames[i]);
        s->loop.runOnce(0);
    }
    // Each set name is in slotNames, because planWatch added it. The value is entered the way the
    // window would take it: a double click, the text, then key 13 (Enter).
    for (const auto& [name, value] : plan.sets) {
        const auto i = static_cast<std::size_t>(std::find(plan.slotNames.begin(), plan.slotNames.end(), name) -
                                                plan.slotNames.begin());
        const int slot = slotOfIndex(i);
        s->watch.doubleClickValue(slot);
        s->loop.runOnce(0);
        s->watch.setValueText(slot, value);
        s->watch.keyPress(slot, true, 13);
        s->loop.runOnce(0);
    }
    // The same columns as the window's trend export: every watched name goes on the trend.
    if (o.csv)
        for (const std::string& name : plan.names) s->watch.trends().add(name);
    // Each reply prints one line holding the watched names only. Set-only names are forced but not
    // printed.
    int replies = 0;
    s->watch.onValues = [&] {
        ++replies;
        for (std::size_t i = 0; i < plan.names.size(); ++i)
            std::cout << plan.names[i] << " = " << s->watch.value(slotOfIndex(i)) << (i + 1 < plan.names.size() ? "   " : "\n");
        std::cout << std::flush;
    };
    // The zero-initialized struct gives an empty mask and no flags. SIGINT and SIGTERM share the
    // same handler.
    struct sigaction stop {};
    stop.sa_handler = stopWatching;
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
    // Each poll takes a second; a controller that never answers is given two more.
    const std::int64_t deadline = s->loop.nowUs() + (o.polls + 3) * std::int64_t{1'000'000};
    while (!interrupted && replies < o.polls && s->loop.nowUs() < deadline && s->port.PortOpen()) s->loop.runOnce(50);
    // An interrupted run still releases its forces below, but it exits Failed.
    if (interrupted) std::cerr << "interrupted\n";
    // Nobody watches once z7c has gone: what it forced goes back to the program unless told otherwise.
    std::vector<std::string> forced;
    // Forced slots are read back after polling, so any slot left in poke mode counts, not only the
    // ones this run set.
    for (std::size_t i = 0; i < plan.slotNames.size(); ++i)
        if (s->watch.pokeMode(slotOfIndex(i))) forced.push_back(plan.slotNames[i]);
    // With --keep nothing is sent; the forced names are listed with the command that releases
    // them.
    if (!forced.empty() && o.keep) {
        std::cerr << "kept forced (--keep):";
        for (const std::string& name : forced) std::cerr << ' ' << name;
        std::cerr << "\n  release with: z7c watch --release NAME...\n";
    } else if (!forced.empty() && s->port.PortOpen()) {
        for (std::size_t i = 0; i < plan.slotNames.size(); ++i)
            if (s->watch.pokeMode(slotOfIndex(i))) s->watch.releaseForce(slotOfIndex(i));
        flush();
    }
    // The trends are still read after close, to write the CSV.
    s->watch.close();
    // A failed CSV write makes the run Failed even when every poll succeeded.
    if (o.csv && !writeCsv(*o.csv, s->watch.trends(), plan.names)) return Failed;
    // A timeout with no reply at all also counts as a failure.
    return replies > 0 && !interrupted ? Done : Failed;
}

}  // namespace

// Each subcommand owns its options through a shared_ptr captured by both its callback and the
// action, so the options outlive parsing. The callback only stores the action; the caller runs it
// later.
void addLinkCommands(CLI::App& app, Action& action) {
    auto send = std::make_shared<SendOptions>();
    CLI::App* command = app.add_subcommand("send", "Download the compiled image to the controller");
    command->add_option("PROJECT.zxn", send->file, "the project file")->required();
    addLinkOptions(*command, send->link);
    command->add_flag("--no-compile", send->noCompile, "send the last image (Intermed.Obj) as it is");
    CLI::Option* remote = command->add_flag("--remote", send->remote, "load a remote unit through the local one");
    // A table of member pointers gives each pass-through field its own option, and every one of
    // them needs --remote.
    const std::pair<const char*, int z7::PassThroughParameters::*> fields[] = {
        {"--remote-address", &z7::PassThroughParameters::remoteAddress},
        {"--wait", &z7::PassThroughParameters::waitSeconds},
        {"--forward1", &z7::PassThroughParameters::forward1},
        {"--forward2", &z7::PassThroughParameters::forward2},
        {"--forward3", &z7::PassThroughParameters::forward3},
        {"--board", &z7::PassThroughParameters::board},
        {"--master-port", &z7::PassThroughParameters::port}};
    for (const auto& [name, member] : fields)
        command->add_option(name, send->parameters.*member, "pass-through setting (with --remote)")->option_text("N")->needs(remote);
    command->callback([send, &action] { action = [send] { return runSend(*send); }; });

    // send-os, stop and rtc take the link options only, each with its own copy.
    auto sendOs = std::make_shared<LinkOptions>();
    command = app.add_subcommand("send-os", "Download the controller operating system (z7.dwn of the SYSTEM directory)");
    addLinkOptions(*command, *sendOs);
    command->callback([sendOs, &action] { action = [sendOs] { return runSendOs(*sendOs); }; });

    auto stop = std::make_shared<LinkOptions>();
    command = app.add_subcommand("stop", "Stop the controller's program");
    addLinkOptions(*command, *stop);
    command->callback([stop, &action] { action = [stop] { return runStop(*stop); }; });

    auto rtc = std::make_shared<LinkOptions>();
    command = app.add_subcommand("rtc", "Set the controller's clock from this computer's");
    addLinkOptions(*command, *rtc);
    command->callback([rtc, &action] { action = [rtc] { return runRtc(*rtc); }; });

    auto watch = std::make_shared<WatchOptions>();
    command = app.add_subcommand("watch", "Poll live variables; force them with --set");
    command->add_option("NAME", watch->names,
                        "a variable, with its address from compiling --project, or given in hexadecimal after \"=\"")
        ->option_text("NAME[=ADDRESS]...");
    // expected(1) with take_all makes each --set take one NAME=VALUE and keeps every occurrence.
    CLI::Option* set = command->add_option("--set", watch->sets, "force a variable to a value (poke mode) before polling; repeatable")
                           ->option_text("NAME=VALUE")
                           ->expected(1)
                           ->take_all();
    command->add_option("--project", watch->project, "the project whose compile gives the addresses")->option_text("PROJECT.zxn");
    command->add_option("--csv", watch->csv, "also write the polled values to FILE: an ISO 8601 time, then one column per NAME")
        ->option_text("FILE");
    command->add_option("--polls", watch->polls, "how many replies to print")->check(CLI::PositiveNumber)->option_text("N");
    command->add_flag("--keep", watch->keep, "leave the variables forced when z7c ends (they are released otherwise, also on Ctrl-C)");
    CLI::Option* release = command->add_flag("--release", watch->release, "release the forces on the NAMEs, whoever made them");
    CLI::Option* releaseAll = command->add_flag("--release-all", watch->releaseAll, "release every force of the controller");
    // Forcing a variable and releasing forces cannot happen in one run.
    set->excludes(release)->excludes(releaseAll);
    release->excludes(releaseAll);
    addLinkOptions(*command, watch->link);
    command->callback([watch, &action] { action = [watch] { return runWatch(*watch); }; });
}

}  // namespace z7c
