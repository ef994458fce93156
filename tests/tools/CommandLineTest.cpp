// The z7c commands as a build server runs them: exit status, what they print, what they write,
// and a download to the simulated controller.
#include "app/Files.h"
#include "app/Text.h"
#include "support/TempDir.h"
#include "RunZ7c.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string SourceDir = Z7_SOURCE_DIR;
const std::string Example = SourceDir + "/examples/projects/PUMPSTN.zxn";

using z7::test::BinDir;
using z7::test::Outcome;
using z7::test::z7c;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, BasicReportsErrorsByFileAndLineAndWritesOnlyGoodObjects) {
    z7::test::TempDir dir;
    std::filesystem::copy_file(SourceDir + "/examples/basic/PUMPCTL.BAS", dir.file("GOOD.BAS"));
    std::string bad = dir.read("GOOD.BAS");
    bad += "\r\nGOTO NOWHERE\r\n";
    dir.write("BAD.BAS", bad);

    const Outcome good = z7c("basic " + dir.file("GOOD.BAS"), dir);
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("GOOD.Obj")));

    const Outcome withErrors = z7c("basic " + dir.file("GOOD.BAS") + " " + dir.file("BAD.BAS"), dir);
    EXPECT_EQ(withErrors.status, 1);
    EXPECT_TRUE(contains(withErrors.out, dir.file("BAD.BAS") + ":")) << withErrors.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("BAD.Obj")));

    const Outcome missing = z7c("basic " + dir.file("NONE.BAS"), dir);
    EXPECT_EQ(missing.status, 2);
}

TEST(CommandLine, CompileFailsWithoutTheBasicObjectsAndWritesNoImage) {
    z7::test::TempDir dir;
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
        waitForLink(dir.dir());
    }
    ~Simulator() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& link() const { return link_; }
    bool started() const { return pid_ > 0 && std::filesystem::exists(link_); }

private:
    // Woken by the folder's creation events rather than by polling; gives up after 10 s of silence.
    void waitForLink(const std::string& folder) const {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0) return;
        ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO);
        while (!std::filesystem::exists(link_)) {
            pollfd ready {watch, POLLIN, 0};
            if (::poll(&ready, 1, 10000) <= 0) break;
            char events[4096];
            if (::read(watch, events, sizeof events) <= 0) break;
        }
        ::close(watch);
    }

    std::string link_;
    pid_t pid_ = -1;
};

// The example's BASIC objects and module library in dir, as a user's directories hold them.
void prepareExample(const z7::test::TempDir& dir) {
    for (const char* source : {"PUMPCTL.BAS", "BLOWSEQ.BAS"})
        std::filesystem::copy_file(SourceDir + "/examples/basic/" + source, dir.file(source));
    ASSERT_EQ(z7c("basic " + dir.file("PUMPCTL.BAS") + " " + dir.file("BLOWSEQ.BAS"), dir).status, 0);
    std::filesystem::create_directories(dir.file("system"));
    std::filesystem::copy_file(SourceDir + "/system/Z7MODDEF.TXT", dir.file("system/Z7MODDEF.TXT"));
}

std::string lastLine(const std::string& text) {
    const auto lines = z7::splitLines(text);
    for (auto at = lines.rbegin(); at != lines.rend(); ++at)
        if (!at->empty()) return *at;
    return {};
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
    ASSERT_EQ(z7c("send" + common.substr(std::string(" --project").size()), dir).status, 0);
    EXPECT_TRUE(contains(dir.read("z7sim.err"), "program started: 31 modules, 4 ladder records, 2 BASIC modules"))
        << dir.read("z7sim.err");

    const Outcome on = z7c("watch RUNNING.Coil --set PUMP1RUN.In=1 --set HILVL.LL=0 --polls 4" + common, dir);
    EXPECT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(lastLine(on.out), "RUNNING.Coil = 1") << on.out;
    const Outcome off = z7c("watch RUNNING.Coil --set PUMP1RUN.In=0 --set PUMP2RUN.In=0 --polls 2" + common, dir);
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(lastLine(off.out), "RUNNING.Coil = 0") << off.out;

    const Outcome bad = z7c("watch RUNNING.Coil --set PUMP1RUN.In" + common, dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(contains(bad.err, "--set NAME=VALUE")) << bad.err;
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
        EXPECT_EQ(lastLine(run.out), "LOCAL.OK = 1") << run.out << run.err;
    }
    std::string image = dir.read("Intermed.Obj");
    image.replace(image.find("|232E|"), 6, "|232E|zz|");
    dir.write("Damaged.Obj", image);
    const Simulator simulator(dir, {}, dir.file("Damaged.Obj"));
    ASSERT_TRUE(simulator.started());
    EXPECT_TRUE(contains(dir.read("z7sim.err"), "z7sim: program not started: line ")) << dir.read("z7sim.err");
}

}  // namespace
