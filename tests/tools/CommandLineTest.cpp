// The z7c commands as a build server runs them: exit status, what they print, what they write,
// and a download to the simulated controller.
#include "app/Files.h"
#include "app/Text.h"
#include "support/TempDir.h"
#include "RunZ7c.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string SourceDir = Z7_SOURCE_DIR;
// Being a macro, the path can be pasted into a string literal, as in the usage cases of the help
// test, which a std::string constant cannot be.
#define SOURCE_EXAMPLE Z7_SOURCE_DIR "/examples/projects/PUMPSTN.zxn"
const std::string Example = SOURCE_EXAMPLE;

using z7::test::BinDir;
using z7::test::Outcome;
using z7::test::z7c;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, BasicReportsErrorsByFileAndLineAndWritesOnlyGoodObjects) {
    z7::test::TempDir dir;
    std::filesystem::copy_file(SourceDir + "/examples/basic/PUMPCTL.BAS", dir.file("GOOD.BAS"));
    std::string bad = dir.read("GOOD.BAS");
    // BAD.BAS differs from the good source only by this added line. The run below expects that
    // line reported under BAD.BAS.
    bad += "\r\nGOTO NOWHERE\r\n";
    dir.write("BAD.BAS", bad);

    const Outcome good = z7c("basic " + dir.file("GOOD.BAS"), dir);
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("GOOD.Obj")));

    // GOOD.Obj already exists from the first run. What this run proves is that a failing file gets
    // no object, while the status for the whole run is 1.
    const Outcome withErrors = z7c("basic " + dir.file("GOOD.BAS") + " " + dir.file("BAD.BAS"), dir);
    EXPECT_EQ(withErrors.status, 1);
    EXPECT_TRUE(contains(withErrors.out, dir.file("BAD.BAS") + ":")) << withErrors.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("BAD.Obj")));

    // A missing source is status 2, not the 1 of a compile error.
    const Outcome missing = z7c("basic " + dir.file("NONE.BAS"), dir);
    EXPECT_EQ(missing.status, 2);
}

TEST(CommandLine, CompileFailsWithoutTheBasicObjectsAndWritesNoImage) {
    z7::test::TempDir dir;
    // --basic names the empty temp folder, so the BASIC objects the example needs are absent. The
    // image path given with -o must then stay unwritten.
    const Outcome run = z7c("compile " + Example + " --system " + SourceDir + "/system/ --basic " + dir.dir() + " -o " +
                                dir.file("Intermed.Obj"),
                            dir);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("Intermed.Obj")));
}

TEST(CommandLine, DocNeedsItsBoilerplateAndThenWritesTheDocument) {
    z7::test::TempDir dir;
    std::filesystem::create_directories(dir.file("system"));
    std::filesystem::copy_file(SourceDir + "/system/Z7MODDEF.TXT", dir.file("system/Z7MODDEF.TXT"));
    // This system folder holds only the module library. Without Docintro.TXT the run exits 2,
    // names the missing file and writes no document.
    const Outcome without = z7c("doc " + Example + " --system " + dir.file("system/") + " -o " + dir.file("P.Txt"), dir);
    EXPECT_EQ(without.status, 2);
    EXPECT_TRUE(contains(without.err, "Docintro.TXT")) << without.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("P.Txt")));

    const Outcome with = z7c("doc " + Example + " --all --system " + SourceDir + "/system/ -o " + dir.file("P.Txt"), dir);
    EXPECT_EQ(with.status, 0) << with.out << with.err;
    EXPECT_TRUE(contains(dir.read("P.Txt"), "PUMP"));
}

// z7sim in the background on a pseudo-terminal reached through a symlink.
class Simulator {
public:
    // The child sends its stdout and stderr to files in dir and runs z7sim with either
    // --program-out or --image. If exec fails, it ends with status 127 and never returns into the
    // test.
    Simulator(const z7::test::TempDir& dir, const std::string& programOut, const std::string& image = {})
        : link_(dir.file("com1")) {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen(dir.file("z7sim.log").c_str(), "w", stdout);
            std::freopen(dir.file("z7sim.err").c_str(), "w", stderr);
            const std::string sim = BinDir + "z7sim";
            const std::string state = dir.file("z7sim-state.Obj");  // not the user's
            if (image.empty())
                ::execl(sim.c_str(), sim.c_str(), "--link", link_.c_str(), "--program-out", programOut.c_str(), "--state",
                        state.c_str(), nullptr);
            else
                ::execl(sim.c_str(), sim.c_str(), "--link", link_.c_str(), "--image", image.c_str(), "--state",
                        state.c_str(), nullptr);
            ::_exit(127);
        }
        // The constructor returns when the link exists or the wait gives up; callers check
        // started() before using link().
        waitForLink(dir.dir());
    }
    // Only a forked child is signalled and reaped, so no zombie outlives the test.
    ~Simulator() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& link() const { return link_; }
    // False if the fork failed or if the link never appeared within the wait.
    bool started() const { return pid_ > 0 && std::filesystem::exists(link_); }

private:
    // Woken by the folder's creation events rather than by polling; gives up after 10 s of silence.
    void waitForLink(const std::string& folder) const {
        // If inotify cannot be set up, the wait is skipped and started() reports whether the link
        // already exists.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0) return;
        ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO);
        // Existence is checked before each wait, so a link made before the watch was added is
        // still seen.
        while (!std::filesystem::exists(link_)) {
            pollfd ready {watch, POLLIN, 0};
            // A timeout of 10000 ms, or a poll error, ends the wait.
            if (::poll(&ready, 1, 10000) <= 0) break;
            char events[4096];
            // Events are read only to empty the queue. Any creation in the folder, such as the log
            // files, wakes the loop to check again.
            if (::read(watch, events, sizeof events) <= 0) break;
        }
        ::close(watch);
    }

    std::string link_;
    // Stays -1 if the fork fails, so the destructor signals nothing.
    pid_t pid_ = -1;
};

// The example's BASIC objects and module library in dir, as a user's directories hold them.
void prepareExample(const z7::test::TempDir& dir) {
    for (const char* source : {"PUMPCTL.BAS", "BLOWSEQ.BAS"})
        std::filesystem::copy_file(SourceDir + "/examples/basic/" + source, dir.file(source));
    // Compiles both sources to objects beside them in dir. A failure ends only this function, and
    // the calling test fails.
    ASSERT_EQ(z7c("basic " + dir.file("PUMPCTL.BAS") + " " + dir.file("BLOWSEQ.BAS"), dir).status, 0);
    std::filesystem::create_directories(dir.file("system"));
    // The example run from later tests writes its image into this system folder as Intermed.Obj.
    std::filesystem::copy_file(SourceDir + "/system/Z7MODDEF.TXT", dir.file("system/Z7MODDEF.TXT"));
}

// Walks back past empty lines, so a trailing line break does not hide the last value printed. Text
// with no non-empty line gives an empty string.
std::string lastLine(const std::string& text) {
    const auto lines = z7::splitLines(text);
    for (auto at = lines.rbegin(); at != lines.rend(); ++at)
        if (!at->empty()) return *at;
    return {};
}

TEST(CommandLine, EveryCommandHasHelpAndRefusesUnknownOptions) {
    z7::test::TempDir dir;
    const Outcome program = z7c("--help", dir);
    EXPECT_EQ(program.status, 0);
    for (const char* part : {"never asks", "Exit status: 0 done, 1 the work failed", "2 usage error"})
        EXPECT_TRUE(contains(program.out, part)) << part << '\n' << program.out;
    // Each command must be listed in the program help as two spaces, its name and a space, and
    // must have its own usage line.
    for (const std::string command : {"project", "basic", "compile", "doc", "send", "send-os", "stop", "rtc", "watch"}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(contains(program.out, "  " + command + " ")) << program.out;
        const Outcome help = z7c(command + " --help", dir);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(contains(help.out, "Usage: z7c " + command + " [OPTIONS]")) << help.out;
        // P.zxn does not exist. The expected result is still the option error: status 2, the
        // option named on stderr and nothing on stdout.
        const Outcome unknown = z7c(command + " P.zxn --no-such-option", dir);
        EXPECT_EQ(unknown.status, 2);
        EXPECT_TRUE(contains(unknown.err, "--no-such-option")) << unknown.err;
        EXPECT_TRUE(unknown.out.empty()) << unknown.out;
    }
    const Outcome version = z7c("--version", dir);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "z7c " Z7_VERSION "\n");
    // An empty command line, an unknown command, compile without a project, and a refused
    // --alphabetize value each give status 2.
    for (const char* wrong : {"", "nosuchcommand", "compile", "compile " SOURCE_EXAMPLE " --alphabetize 2"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(z7c(wrong, dir).status, 2);
    }
}

TEST(CommandLine, ADirectoryNamesTheSameFolderWithOrWithoutItsSeparator) {
    z7::test::TempDir dir;
    prepareExample(dir);
    std::vector<Outcome> runs;
    // Both spellings must give the same status, no stderr and identical output.
    for (const std::string& system : {dir.file("system"), dir.file("system/")})
        runs.push_back(z7c("project " + Example + " --system " + system, dir));
    for (const Outcome& run : runs) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(contains(run.out, "Module instances: 31")) << run.out;
    }
    EXPECT_EQ(runs[0].out, runs[1].out);
    // The substr drops the last character of dir.dir(), so the first pass gives the folder without
    // its trailing separator and the second pass with it.
    for (const std::string& folder : {dir.dir().substr(0, dir.dir().size() - 1), dir.dir()}) {
        SCOPED_TRACE(folder);
        // The image is removed first, so its existence afterwards proves this run wrote it.
        std::filesystem::remove(dir.file("system/Intermed.Obj"));
        const Outcome run = z7c("compile " + Example + " --system " + dir.file("system") + " --basic " + folder, dir);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_TRUE(std::filesystem::exists(dir.file("system/Intermed.Obj")));
    }
}

// A target the user made read-only is left as it is, whichever command writes it.
TEST(CommandLine, ReadOnlyTargetsAreNotReplaced) {
    z7::test::TempDir dir;
    prepareExample(dir);
    std::filesystem::copy_file(Example, dir.file("P.zxn"));
    const std::string system = " --system " + dir.file("system");
    const std::pair<std::string, std::string> cases[] = {
        {"project " + dir.file("P.zxn") + system + " --resave ", "OUT.zxn"},
        {"compile " + dir.file("P.zxn") + system + " --basic " + dir.dir() + " -o ", "I.Obj"},
        {"doc " + dir.file("P.zxn") + " --system " + SourceDir + "/system -o ", "P.Txt"},
    };
    for (const auto& [command, target] : cases) {
        SCOPED_TRACE(command);
        const std::string kept = "kept";
        // Each target is given known content and then made read-only, so that both the bytes and
        // the mode can be checked after the run.
        dir.write(target, kept);
        ::chmod(dir.file(target).c_str(), 0444);
        const Outcome run = z7c(command + dir.file(target), dir);
        EXPECT_NE(run.status, 0) << run.out;
        // The compile tells it in its error list, on standard output.
        EXPECT_TRUE(contains(run.out + run.err, "Cannot replace " + dir.file(target) + ": it is read-only")) << run.out << run.err;
        EXPECT_EQ(dir.read(target), kept);
        struct stat st {};
        ASSERT_EQ(::stat(dir.file(target).c_str(), &st), 0);
        // Masking with 07777 drops the file-type bits, so only the permission bits must still be
        // 0444.
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        ::chmod(dir.file(target).c_str(), 0644);
    }
}

TEST(CommandLine, AnEmptyModuleLibraryIsReportedByName) {
    z7::test::TempDir dir;
    std::filesystem::create_directories(dir.file("system"));
    // An empty file and one holding only blank and whitespace lines must both count as holding no
    // module definition.
    for (const std::string& content : {std::string(), std::string("\r\n  \r\n\t\r\n")}) {
        dir.write("system/Z7MODDEF.TXT", content);
        for (const std::string command : {"project", "compile"}) {
            SCOPED_TRACE(command);
            const Outcome run = z7c(command + " " + Example + " --system " + dir.file("system"), dir);
            // Only compile's status is pinned to 2; for project, only the message is checked.
            if (command == "compile") {
                EXPECT_EQ(run.status, 2);
            }
            EXPECT_TRUE(contains(run.err, "error: Module library " + dir.file("system/Z7MODDEF.TXT") +
                                              " holds no module definition")) << run.err;
        }
    }
}

TEST(CommandLine, SendCompilesAndDownloadsTheExampleToTheSimulator) {
    z7::test::TempDir dir;
    prepareExample(dir);

    const Simulator simulator(dir, dir.file("received.txt"));
    ASSERT_TRUE(simulator.started());
    const Outcome run = z7c("send " + Example + " --port " + simulator.link() + " --system " + dir.file("system/") +
                                " --basic " + dir.dir(),
                            dir);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, "Program load successful.")) << run.out;
    // Send compiled before downloading, so the image lands in the system folder.
    EXPECT_TRUE(std::filesystem::exists(dir.file("system/Intermed.Obj")));
}

// The simulated controller runs what it was sent: forcing the inputs of the RUNNING rung through
// the watch switches its coil, after the ON delay, and off again.
TEST(CommandLine, WatchForcesInputsAndReadsWhatTheSentProgramMakesOfThem) {
    z7::test::TempDir dir;
    prepareExample(dir);
    const Simulator simulator(dir, dir.file("received.txt"));
    ASSERT_TRUE(simulator.started());
    const std::string common = " --project " + Example + " --port " + simulator.link() + " --system " +
                               dir.file("system/") + " --basic " + dir.dir();
    // The substr strips " --project", so send gets the project as its first positional argument:
    // "send /…/PUMPSTN.zxn --port …".
    ASSERT_EQ(z7c("send" + common.substr(std::string(" --project").size()), dir).status, 0);
    // The simulator reports on its stderr log what it started from the download.
    EXPECT_TRUE(contains(dir.read("z7sim.err"), "program started: 31 modules, 4 ladder records, 2 BASIC modules"))
        << dir.read("z7sim.err");

    // Four polls give the ON delay time to pass, so the last line printed shows the coil switched
    // on.
    const Outcome on = z7c("watch RUNNING.Coil --set PUMP1RUN.In=1 --set HILVL.LL=0 --polls 4 --csv " + dir.file("on.csv") + common, dir);
    EXPECT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(lastLine(on.out), "RUNNING.Coil = 1") << on.out;
    // The same values for scripts: a time column and one column per watched name.
    const std::string csv = dir.read("on.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "time,RUNNING.Coil\r\n") << csv;
    // Five line breaks are the header plus one row for each of the 4 polls; the last row ends with
    // the value 1.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << csv;
    EXPECT_EQ(csv.substr(csv.size() - 4), ",1\r\n") << csv;
    // A CSV path in a folder that does not exist is a usage error, status 2, naming the option and
    // the path.
    const Outcome noFolder = z7c("watch RUNNING.Coil --polls 1 --csv " + dir.file("none/x.csv") + common, dir);
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_TRUE(contains(noFolder.err, "error: --csv " + dir.file("none/x.csv"))) << noFolder.err;

    // The clock is set on time and read back.
    const Outcome rtc = z7c("rtc --port " + simulator.link(), dir);
    EXPECT_EQ(rtc.status, 0) << rtc.out << rtc.err;
    EXPECT_TRUE(contains(rtc.out, "Sending RTC values...\nOffset applied: ")) << rtc.out;
    // Only the leading "20" of the clock read back is matched, not the full time.
    EXPECT_TRUE(contains(rtc.out, " ms. Clock read back: 20")) << rtc.out;
    // With both run inputs forced to 0, two polls are enough to see the coil drop.
    const Outcome off = z7c("watch RUNNING.Coil --set PUMP1RUN.In=0 --set PUMP2RUN.In=0 --polls 2" + common, dir);
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(lastLine(off.out), "RUNNING.Coil = 0") << off.out;

    // --set without "=VALUE" is refused as usage, with status 2 and the expected form quoted.
    const Outcome bad = z7c("watch RUNNING.Coil --set PUMP1RUN.In" + common, dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(contains(bad.err, "--set NAME=VALUE")) << bad.err;
}

// Names and values are checked before the port is opened: a refusal sends nothing (the port named
// here does not even exist) and ends with a message naming the variable.
TEST(CommandLine, WatchRefusesUnknownNamesAndValuesTheVariableCannotHold) {
    z7::test::TempDir dir;
    prepareExample(dir);
    // The port is a path that does not exist, so any attempt to open it would show as "Error
    // Opening".
    const std::string common = " --project " + Example + " --port " + dir.file("no-port") + " --system " +
                               dir.file("system") + " --basic " + dir.dir();
    const std::pair<std::string, std::string> cases[] = {
        {"NOSUCH.Name", "NOSUCH.Name has no RAM address in the last compile"},
        {"AB", "AB has no RAM address"},
        {"RUNNING.Coil --set X=1", "X has no RAM address"},
        {"RUNNING.Coil --set WETWELL.Val=inf", "WETWELL.Val holds a number from -3.4E38 to 3.4E38: \"inf\""},
        {"RUNNING.Coil --set WETWELL.Val=nan", "WETWELL.Val holds a number from"},
        {"RUNNING.Coil --set WETWELL.Val=1e999", "WETWELL.Val holds a number from"},
        {"RUNNING.Coil --set WETWELL.Val=1e300", "WETWELL.Val holds a number from"},
        {"RUNNING.Coil --set LOCAL.Scans=3000000000", "LOCAL.Scans holds a whole number from -2147483648 to 2147483647"},
        {"RUNNING.Coil --set LOCAL.Scans=1.7", "LOCAL.Scans holds a whole number"},
        {"RUNNING.Coil --set LVLTEXT.Txt=" + std::string(100000, 'x'), "LVLTEXT.Txt holds at most 8 characters: a text of 100000"},
    };
    // Every case must exit 1 with its message, and without the open error, which shows that the
    // check ran before the port.
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.substr(0, 60));
        const Outcome run = z7c("watch " + arguments + common, dir);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_TRUE(contains(run.err, "error: " + message)) << run.err;
        EXPECT_FALSE(contains(run.err, "Error Opening")) << run.err;
    }
}

// What z7c forced goes back to the program when z7c ends, unless it is told to keep it; forces left
// behind are released by name or all at once.
TEST(CommandLine, WatchReleasesItsForcesUnlessToldToKeepThem) {
    z7::test::TempDir dir;
    prepareExample(dir);
    const Simulator simulator(dir, dir.file("received.txt"));
    ASSERT_TRUE(simulator.started());
    const std::string common = " --project " + Example + " --port " + simulator.link() + " --system " +
                               dir.file("system") + " --basic " + dir.dir();
    ASSERT_EQ(z7c("send" + common.substr(std::string(" --project").size()), dir).status, 0);
    // A one-poll watch that forces nothing reads back the value the program now holds for the
    // input.
    auto input = [&] { return lastLine(z7c("watch PUMP1RUN.In --polls 1" + common, dir).out); };

    // After a forcing run ends without --keep, the input reads 0 again.
    ASSERT_EQ(z7c("watch RUNNING.Coil --set PUMP1RUN.In=1 --polls 1" + common, dir).status, 0);
    EXPECT_EQ(input(), "PUMP1RUN.In = 0");

    const Outcome kept = z7c("watch RUNNING.Coil --set PUMP1RUN.In=1 --keep --polls 1" + common, dir);
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_TRUE(contains(kept.err, "kept forced (--keep): PUMP1RUN.In")) << kept.err;
    EXPECT_EQ(input(), "PUMP1RUN.In = 1");
    const Outcome released = z7c("watch --release PUMP1RUN.In" + common, dir);
    EXPECT_EQ(released.status, 0) << released.err;
    EXPECT_EQ(input(), "PUMP1RUN.In = 0");

    ASSERT_EQ(z7c("watch RUNNING.Coil --set PUMP1RUN.In=1 --keep --polls 1" + common, dir).status, 0);
    EXPECT_EQ(input(), "PUMP1RUN.In = 1");
    EXPECT_EQ(z7c("watch --release-all" + common, dir).status, 0);
    EXPECT_EQ(input(), "PUMP1RUN.In = 0");

    // Ctrl-C in the middle of a long watch: the force goes all the same.
    std::vector<std::string> arguments = {BinDir + "z7c", "watch", "RUNNING.Coil", "--set", "PUMP1RUN.In=1", "--polls", "1000"};
    // The leading space is dropped so the split yields no empty first word; each path in common
    // must hold no space.
    for (const std::string& word : z7::splitFields(common.substr(1), ' ')) arguments.push_back(word);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t watcher = ::fork();
    // The child's stdout goes to the pipe so the parent can see the first values; stderr goes to
    // watch.err.
    if (watcher == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        std::freopen(dir.file("watch.err").c_str(), "w", stderr);
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The first values printed: the force is in place.
    char c = 0;
    // Reads up to the first line break, by which point the force is in place. End of file or a
    // read error also ends the loop.
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
    }
    ::kill(watcher, SIGINT);
    int status = 0;
    ::waitpid(watcher, &status, 0);
    ::close(out[0]);
    // The interrupt must end the run as a normal exit with status 1, not as a death by signal, and
    // the input must have been released.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(contains(dir.read("watch.err"), "interrupted")) << dir.read("watch.err");
    EXPECT_EQ(input(), "PUMP1RUN.In = 0");
}

// The last image lay on disk: a damaged one is refused before the port is even opened.
TEST(CommandLine, SendWithoutCompilingRefusesADamagedImage) {
    z7::test::TempDir dir;
    prepareExample(dir);
    ASSERT_EQ(z7c("compile " + Example + " --system " + dir.file("system") + " --basic " + dir.dir(), dir).status, 0);
    std::string image = dir.read("system/Intermed.Obj");
    // Inserts a field "zz" after the first "|232E|", so the image holds a word that is not
    // hexadecimal.
    image.replace(image.find("|232E|"), 6, "|232E|zz|");
    dir.write("system/Intermed.Obj", image);
    // --no-compile makes send use the damaged image on disk, and the port given does not exist.
    const Outcome run =
        z7c("send " + Example + " --no-compile --port " + dir.file("no-port") + " --system " + dir.file("system"), dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "error: The image " + dir.file("system/Intermed.Obj") + " is damaged (line ")) << run.err;
    EXPECT_TRUE(contains(run.err, "\"zz\" is not a hexadecimal word): nothing was sent.")) << run.err;
    EXPECT_FALSE(contains(run.err, "Error Opening")) << run.err;
}

TEST(CommandLine, SimulatorRunsAnImageFileAndRefusesADamagedOne) {
    z7::test::TempDir dir;
    prepareExample(dir);
    ASSERT_EQ(z7c("compile " + Example + " --system " + dir.file("system/") + " --basic " + dir.dir() + " -o " +
                      dir.file("Intermed.Obj"),
                  dir)
                  .status,
              0);
    {
        const Simulator simulator(dir, {}, dir.file("Intermed.Obj"));
        ASSERT_TRUE(simulator.started());
        // The Local system module reports OK from the first scan.
        const Outcome run = z7c("watch LOCAL.OK --polls 1 --project " + Example + " --port " + simulator.link() +
                                    " --system " + dir.file("system/") + " --basic " + dir.dir(),
                                dir);
        // One poll suffices, because the value reported as OK is already 1 from the first scan of
        // the image.
        EXPECT_EQ(lastLine(run.out), "LOCAL.OK = 1") << run.out << run.err;
    }
    std::string image = dir.read("Intermed.Obj");
    image.replace(image.find("|232E|"), 6, "|232E|zz|");
    dir.write("Damaged.Obj", image);
    // The link still appears for a damaged image; the refusal shows only in z7sim.err, which this
    // run rewrote.
    const Simulator simulator(dir, {}, dir.file("Damaged.Obj"));
    ASSERT_TRUE(simulator.started());
    EXPECT_TRUE(contains(dir.read("z7sim.err"), "z7sim: program not started: line ")) << dir.read("z7sim.err");
}

}  // namespace
