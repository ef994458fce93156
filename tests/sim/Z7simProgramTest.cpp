// The z7sim program: its command line, the program it keeps across a restart, what it says
// without one, and that SIGTERM ends it. Replies are waited for on the device, never slept for.
#include "app/Files.h"
#include "link/Frames.h"
#include "sim/HandMadeImages.h"
#include "sim/ModuleBehaviours.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace z7;

namespace {

const std::string Z7simPath = std::string(Z7_BINARY_DIR) + "/bin/z7sim";
constexpr int WaitMs = 10'000;  // only a broken program keeps a test waiting this long

// Reads from fd until the text holds `until` (or the other side closes, or WaitMs pass).
bool readUntil(int fd, std::string& text, const std::string& until) {
    while (text.find(until) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, WaitMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

class Z7simProcess {
public:
    explicit Z7simProcess(std::vector<std::string> arguments) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            std::vector<char*> argv{const_cast<char*>(Z7simPath.c_str())};
            for (std::string& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(Z7simPath.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Z7simProcess() {
        if (device_ >= 0) ::close(device_);
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
        ::close(err_);
    }
    // Runs to its end (a command line that ends at once): the exit status.
    int finish() {
        int status = 0;
        readUntil(out_, out, "\x04");  // to the end of the output
        readUntil(err_, err, "\x04");
        ::waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    // Opens the device it prints, raw, once it is up.
    bool open() {
        if (!readUntil(out_, out, "\n")) return false;
        const std::string path = out.substr(0, out.find('\n'));
        device_ = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (device_ < 0) return false;
        termios t{};
        ::tcgetattr(device_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(device_, TCSANOW, &t);
        return true;
    }
    void send(const std::string& bytes) { ASSERT_EQ(::write(device_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // A watch poll: the reply line.
    std::string poll() {
        send("?92\r");
        std::string reply;
        readUntil(device_, reply, "\r");
        return reply.substr(0, reply.find('\r'));
    }
    int device() const { return device_; }
    bool stderrSays(const std::string& text) { return readUntil(err_, err, text); }
    // SIGTERM: the exit status.
    int terminate() {
        ::kill(pid_, SIGTERM);
        return finish();
    }

    std::string out, err;

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1, device_ = -1;
    int status_ = -1;
};

}  // namespace

TEST(Z7simCommandLine, HelpVersionAndUsageErrors) {
    {
        Z7simProcess sim({"--help"});
        ASSERT_EQ(sim.finish(), 0);
        for (const std::string option : {"--link", "--image", "--state", "--scan", "--system", "--drop-every", "--os-version"})
            EXPECT_NE(sim.out.find(option), std::string::npos) << option;
        for (const ModuleBehaviour& b : moduleBehaviours())
            EXPECT_NE(sim.out.find(std::to_string(b.number) + "\t" + b.name), std::string::npos) << b.name;
    }
    {
        Z7simProcess sim({"--version"});
        ASSERT_EQ(sim.finish(), 0);
        EXPECT_EQ(sim.out, std::string("z7sim ") + Z7_VERSION + "\n");
    }
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--scan", "0"}, {"--scan"}, {"--drop-every", "x"}, {"extra"}, {"--link"}}) {
        SCOPED_TRACE(bad.front());
        Z7simProcess sim(bad);
        EXPECT_EQ(sim.finish(), 2);
        EXPECT_NE(sim.err.find("Run with --help"), std::string::npos) << sim.err;
        EXPECT_TRUE(sim.out.empty());
    }
}

// Without a program the unit says so; a download is kept and comes back when z7sim starts again,
// as a unit keeps its FLASH. SIGTERM ends it with status 0 each time.
TEST(Z7simProgram, KeepsTheDownloadedProgramAcrossARestart) {
    test::TempDir dir;
    const std::string state = dir.file("state/kept.Obj");  // the folder is made when needed
    {
        Z7simProcess sim({"--state", state, "--os-version", "5.40"});
        ASSERT_TRUE(sim.stderrSays("no program")) << sim.err;
        ASSERT_TRUE(sim.open());
        sim.send("?1=P240F010\r");
        EXPECT_EQ(sim.poll(), "?,no program" + std::string(28, ','));
        sim.send(std::string(1, CtrlR));
        for (const std::string& line : test::ladderImage("0", "0")) sim.send(programRecordFrame(line));
        sim.send(commandFrame(RestartProgram));
        std::string greeting;
        ASSERT_TRUE(readUntil(sim.device(), greeting, "Revision Version 5.40\r\n")) << greeting;
        EXPECT_TRUE(sim.stderrSays("program started: 0 modules, 3 ladder records")) << sim.err;
        sim.send("?1=P240F000\r?1=V1\r?2=P240F008\r?2=V1\r?3=P240F010\r");
        EXPECT_EQ(sim.poll().substr(0, 5), "?,1,1");
        EXPECT_EQ(sim.terminate(), 0);
    }
    std::vector<std::string> kept;
    std::string error;
    ASSERT_TRUE(readTextLines(state, kept, error)) << error;
    EXPECT_EQ(kept, test::ladderImage("0", "0"));
    {
        Z7simProcess sim({"--state", state, "--version", "5.41"});  // the OS version, as it always was
        ASSERT_TRUE(sim.stderrSays("program started: 0 modules, 3 ladder records")) << sim.err;
        EXPECT_NE(sim.err.find("restarting the program kept in " + state), std::string::npos) << sim.err;
        ASSERT_TRUE(sim.open());
        sim.send("\r");
        std::string greeting;
        EXPECT_TRUE(readUntil(sim.device(), greeting, "Revision Version 5.41\r\n")) << greeting;
        sim.send("?1=P240F010\r");
        EXPECT_EQ(sim.poll().substr(0, 4), "?,0,");  // running: the coil is off with A and C off
        EXPECT_EQ(sim.terminate(), 0);
    }
}

// Without --state the program is kept in the user's state folder: XDG_STATE_HOME when it is an
// absolute path, else ~/.local/state.
TEST(Z7simProgram, KeepsItsProgramInTheUsersStateFolderByDefault) {
    test::TempDir dir;
    struct Case {
        const char* xdg;
        std::string kept;
    };
    const std::string xdg = dir.file("xdg");
    for (const Case& k : {Case{xdg.c_str(), xdg + "/z7set/z7sim-program.Obj"},
                          Case{nullptr, dir.file("home/.local/state/z7set/z7sim-program.Obj")},
                          Case{"relative/state", dir.file("home/.local/state/z7set/z7sim-program.Obj")}}) {
        SCOPED_TRACE(k.kept);
        test::ScopedEnv state("XDG_STATE_HOME", k.xdg);
        test::ScopedEnv home("HOME", dir.file("home").c_str());
        std::filesystem::create_directories(std::filesystem::path(k.kept).parent_path());
        std::string error;
        ASSERT_TRUE(writeLinesAtomic(k.kept, test::ladderImage("0", "0"), error)) << error;
        Z7simProcess sim({});
        EXPECT_TRUE(sim.stderrSays("program started: 0 modules, 3 ladder records")) << sim.err;
        EXPECT_NE(sim.err.find("restarting the program kept in " + k.kept + "\n"), std::string::npos) << sim.err;
        EXPECT_EQ(sim.terminate(), 0);
        std::filesystem::remove(k.kept);
    }
}
