/*
 * Exercises the serial port component against a pseudo-terminal. The component opens the pty's
 * device, the test writes and reads the controller's end, and ScriptedDialogs records each message
 * shown and supplies abort or retry answers. The tests cover rates and framing, exclusive
 * ownership, closed-port warnings, hang-up, message gathering driven by a TimerLoop that advances
 * time by hand, and how comPortDevice maps a COM number to a device.
 */
#include "link/PortMap.h"
#include "link/PortOwner.h"
#include "sim/Pty.h"
#include "link/SeComm32.h"
#include "link/TimerLoop.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <termios.h>
#include <poll.h>
#include <unistd.h>

namespace z7 {
namespace {

using test::ScriptedDialogs;

// Waits (a few microseconds of kernel latency) until the port sees n bytes; each round waits for
// the port to become readable, and the rounds are counted.
void waitForBytes(TSeComm32& port, int n) {
    for (int round = 0; round < 100000 && port.CharCount() < n; ++round) {
        pollfd p{port.fileDescriptor(), POLLIN, 0};
        // The loop ends as soon as the port holds n bytes; an idle 10 ms poll gives up only after
        // the first 100 rounds, so a slow start is tolerated, and the caller's check then reports
        // any shortfall.
        if (::poll(&p, 1, 10) == 0 && round > 100) return;
    }
}

// What the program wrote, read from the controller's side once n bytes have come.
std::string readMaster(Pty& pty, std::size_t n) {
    std::string got;
    // Polls the master side 10 ms at a time for at most 1000 rounds, so it can return fewer than n
    // bytes if the program wrote less.
    for (int round = 0; round < 1000 && got.size() < n; ++round) {
        pty.pollMaster(10);
        got += pty.readMaster();
    }
    return got;
}

struct PortOnPty : ::testing::Test {
    Pty pty;
    ScriptedDialogs dialogs;
    // Declared after dialogs because members are built in declaration order and the port is handed
    // that object at construction.
    TSeComm32 port{dialogs};
    void SetUp() override {
        ASSERT_TRUE(pty.ok()) << pty.error();
        // Each fixture port opens the pty's device instead of the device its COM number maps to.
        port.setDeviceOverride(pty.devicePath());
    }
    termios settings() {
        termios t{};
        EXPECT_EQ(::tcgetattr(port.fileDescriptor(), &t), 0);
        return t;
    }
    speed_t speed() {
        const termios t = settings();
        return ::cfgetospeed(&t);
    }
};

TEST_F(PortOnPty, EveryBaudRateOpensAtItsOwnRate) {
    const std::pair<TBaudRate, speed_t> rates[] = {
        {TBaudRate::br300, B300},     {TBaudRate::br600, B600},       {TBaudRate::br1200, B1200},
        {TBaudRate::br2400, B2400},   {TBaudRate::br4800, B4800},     {TBaudRate::br9600, B9600},
        {TBaudRate::br19200, B19200}, {TBaudRate::br38400, B38400},   {TBaudRate::br57600, B57600},
        {TBaudRate::br115200, B115200}};
    ASSERT_TRUE(port.Open());
    for (const auto& [rate, expected] : rates) {
        // Changing the rate on an open port leaves it open and applies the new speed, checked by
        // reading the descriptor back.
        port.setBaudRate(rate);
        ASSERT_TRUE(port.PortOpen());
        EXPECT_EQ(speed(), expected) << baudRateValue(rate);
    }
}

// One port, one owner, root included (TIOCEXCL does not stop root): a second opener, through the
// device or a link to it, is refused with the port, its device and who holds it.
TEST_F(PortOnPty, ASecondOpenerIsRefusedNamingThePortItsDeviceAndItsHolder) {
    test::TempDir runtime;
    test::ScopedEnv folder("XDG_RUNTIME_DIR", runtime.dir().c_str());
    // com1 is a symbolic link to the pty device, placed in the runtime folder that XDG_RUNTIME_DIR
    // points to for this test.
    std::filesystem::create_symlink(pty.devicePath(), runtime.file("com1"));
    ASSERT_TRUE(port.Open());
    for (const std::string& device : {pty.devicePath(), runtime.file("com1")}) {
        SCOPED_TRACE(device);
        ScriptedDialogs otherDialogs;
        // A single Abort answer makes Open give up after one dialog, which the size check below
        // relies on.
        otherDialogs.abortRetryAnswers = {Dialogs::AbortRetry::Abort};
        TSeComm32 other{otherDialogs};
        other.setDeviceOverride(device);
        EXPECT_FALSE(other.Open());
        ASSERT_EQ(otherDialogs.shown.size(), 1u);
        const std::string& shown = otherDialogs.shown[0];
        EXPECT_EQ(shown.rfind("abortRetry: Error Opening COM1: " + device + " is in use by ", 0), 0u) << shown;
        // The holder is this test process, so its own process id must appear in the message.
        EXPECT_NE(shown.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << shown;
    }
    // The lock and the holder's name go with the port.
    port.Close();
    // Closing removes the owner file kept for the device, so a new component opens the same port
    // through the link with no dialog.
    EXPECT_FALSE(std::filesystem::exists(portOwnerFile(pty.devicePath())));
    TSeComm32 next{dialogs};
    next.setDeviceOverride(runtime.file("com1"));
    EXPECT_TRUE(next.Open());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(SerialPort, LineSettingsAreBinaryWithTheChosenFraming) {
    struct Case {
        TParity parity;
        TDataBits bits;
        TStopBits stop;
        tcflag_t expected;
    };
    const Case cases[] = {
        {TParity::pNone, TDataBits::db8, TStopBits::sb1, CS8},
        {TParity::pOdd, TDataBits::db7, TStopBits::sb1, CS7 | PARENB | PARODD},
        {TParity::pEven, TDataBits::db6, TStopBits::sb2, CS6 | PARENB | CSTOPB},
        {TParity::pMark, TDataBits::db5, TStopBits::sb1, CS5 | PARENB | PARODD | CMSPAR},
    };
    for (const Case& c : cases) {
        termios t{};
        // The record starts with flow control, echo, canonical mode and output processing set, to
        // show that setLineSettings clears each of them.
        t.c_iflag = IXON | IXOFF | INPCK | ICRNL;
        t.c_lflag = ECHO | ICANON | ISIG;
        t.c_oflag = OPOST;
        t.c_cflag = CRTSCTS | HUPCL;
        t.c_cc[VSTART] = 0x11;
        setLineSettings(t, {TBaudRate::br19200, c.bits, c.parity, c.stop});
        // Mark parity is PARENB, PARODD and CMSPAR together, and CRTSCTS and HUPCL must be gone in
        // every case.
        EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL), c.expected);
        EXPECT_EQ(t.c_iflag, 0u);
        EXPECT_EQ(t.c_lflag, 0u);
        EXPECT_EQ(t.c_oflag, 0u);
        EXPECT_EQ(t.c_cc[VSTART], 0x11);  // the rest of the record keeps what was read
        EXPECT_EQ(::cfgetospeed(&t), B19200);
    }
    EXPECT_EQ(parityCode(TParity::pNone), 0);
    EXPECT_EQ(parityCode(TParity::pOdd), 1);
    EXPECT_EQ(parityCode(TParity::pEven), 2);
    EXPECT_EQ(parityCode(TParity::pMark), 3);
}

TEST_F(PortOnPty, UnchangedPortKeepsTheLineButParityAlwaysReopens) {
    ASSERT_TRUE(port.Open());
    // Change the line behind the component's back; only a reopen puts 9600 back.
    termios t = settings();
    ::cfsetospeed(&t, B1200);
    ::cfsetispeed(&t, B1200);
    ::tcsetattr(port.fileDescriptor(), TCSANOW, &t);
    // Setting the same port, and the rate the component already has, does not reopen, so the speed
    // changed behind its back survives.
    port.setPort(port.Port());
    port.setBaudRate(TBaudRate::br9600);
    EXPECT_EQ(speed(), B1200);
    // Setting parity reopens even when the value is unchanged, and the reopen writes the
    // configured 9600 back.
    port.setParity(TParity::pNone);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(speed(), B9600);
}

TEST_F(PortOnPty, ReadAllAddsOneNulAndSendStringWritesAll) {
    ASSERT_TRUE(port.Open());
    std::string text = "stale";
    // With nothing waiting, ReadAll replaces the old text and leaves it empty.
    port.ReadAll(text);
    EXPECT_EQ(text, "");
    ASSERT_TRUE(pty.writeMaster("ABC"));
    waitForBytes(port, 3);
    EXPECT_EQ(port.CharCount(), 3);
    port.ReadAll(text);
    // The three bytes come back followed by one NUL, four characters in all.
    EXPECT_EQ(text, std::string("ABC\0", 4));
    EXPECT_TRUE(port.SendString(""));
    EXPECT_TRUE(port.SendString("hello"));
    EXPECT_EQ(readMaster(pty, 5), "hello");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PortOnPty, ClosedPortWarnsUnlessErrorsAreHidden) {
    std::string text;
    EXPECT_EQ(port.CharCount(), 0);
    port.ReadAll(text);
    EXPECT_FALSE(port.SendString("x"));
    // CharCount, ReadAll and SendString each show the same warning once, three in all.
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(3, "warning: Port Not Open -- Operation Aborted"));
    dialogs.shown.clear();
    port.setShowErrors(false);
    EXPECT_EQ(port.CharCount(), 0);
    EXPECT_FALSE(port.SendString("x"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PortOnPty, DestroyingTheComponentClosesThePort) {
    int fd = -1;
    {
        TSeComm32 other(dialogs);
        other.setDeviceOverride(pty.devicePath());
        ASSERT_TRUE(other.Open());
        fd = other.fileDescriptor();
    }
    // The destructor closed the descriptor, so asking for its flags fails.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

TEST_F(PortOnPty, OpenedExclusively) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser passes an exclusive lock";
    ASSERT_TRUE(port.Open());
    TSeComm32 second(dialogs);
    second.setDeviceOverride(pty.devicePath());
    second.setShowErrors(false);
    // A second opener of the same device is refused while the first holds it; errors are hidden,
    // so no dialog answer is needed.
    EXPECT_FALSE(second.Open());
    port.Close();
    EXPECT_TRUE(second.Open());  // the lock went with the first opener
}

TEST_F(PortOnPty, HangUpIsSeenAsALostLine) {
    ASSERT_TRUE(port.Open());
    EXPECT_FALSE(port.LineLost());
    // Hanging up the controller side leaves nothing to read, and the port reports the line as
    // lost.
    pty.hangUp();
    EXPECT_EQ(port.CharCount(), 0);
    EXPECT_TRUE(port.LineLost());
}

TEST(SerialPort, MissingDeviceAsksAbortRetryOnlyWhenErrorsAreShown) {
    ScriptedDialogs dialogs;
    TSeComm32 port(dialogs);
    port.setDeviceOverride("/nonexistent/z7-port");
    port.setPort(3);
    port.setShowErrors(false);
    EXPECT_FALSE(port.Open());
    EXPECT_TRUE(dialogs.shown.empty());
    port.setShowErrors(true);
    // Each Retry tries to open again, so two retries and one abort give three identical dialogs
    // naming COM3, the device and the system error text.
    dialogs.abortRetryAnswers = {Dialogs::AbortRetry::Retry, Dialogs::AbortRetry::Retry, Dialogs::AbortRetry::Abort};
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(dialogs.shown, std::vector<std::string>(3, "abortRetry: Error Opening COM3: /nonexistent/z7-port: No such file or directory"));
}

TEST(SerialPort, MessageModeGathersFromStartToStop) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    ScriptedDialogs dialogs;
    TimerLoop loop;
    TimerLoop::Timer& timer = loop.addTimer();
    TSeComm32 port(dialogs, &timer);
    timer.setOnTick([&] { port.messageTick(); });
    port.setDeviceOverride(pty.devicePath());
    std::vector<std::string> messages;
    port.OnDataMessage = [&](TSeComm32&) {
        messages.push_back(port.messageBuffer());
        // The handler empties the buffer and clears the complete flag itself, so the next message
        // starts fresh.
        port.messageBuffer().clear();
        port.messageComplete() = false;
    };
    ASSERT_TRUE(port.Open());
    // The message timer runs only in message mode, ticking every 250 ms.
    EXPECT_FALSE(timer.enabled());
    port.setMode(TMode::mMessage);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 250);
    // Each delivery writes the bytes, waits until the port holds them all, then advances the loop
    // by one 250 ms tick so messageTick runs once.
    auto deliver = [&](const std::string& bytes) {
        pty.writeMaster(bytes);
        waitForBytes(port, static_cast<int>(bytes.size()));
        loop.advanceByMs(250);
    };
    deliver("junk");          // no start: discarded
    deliver("x\x01" "ab");    // starts a message
    deliver("cd\x02" "zz");   // completes it up to the stop
    deliver("\x02q\x01" "r\x02" "s");  // a stop before the start does not count
    // Traced: junk and the x before the first start byte are dropped; ab and cd join the start up
    // to the stop; zz after it is dropped. In the last delivery the leading stop and q are
    // dropped, start, r and stop form the second message, and s is dropped.
    EXPECT_EQ(messages, (std::vector<std::string>{"\x01" "abcd\x02", "\x01" "r\x02"}));
    port.setMode(TMode::mNormal);
    EXPECT_FALSE(timer.enabled());
}

TEST(SerialPort, EachPortGathersItsOwnMessage) {
    Pty first, second;
    ASSERT_TRUE(first.ok() && second.ok());
    ScriptedDialogs dialogs;
    TimerLoop loop;
    TimerLoop::Timer& timer1 = loop.addTimer();
    TimerLoop::Timer& timer2 = loop.addTimer();
    // Each port has its own timer and buffer, so one advance of the shared loop ticks both without
    // mixing them.
    TSeComm32 a(dialogs, &timer1), b(dialogs, &timer2);
    timer1.setOnTick([&] { a.messageTick(); });
    timer2.setOnTick([&] { b.messageTick(); });
    a.setDeviceOverride(first.devicePath());
    b.setDeviceOverride(second.devicePath());
    ASSERT_TRUE(a.Open() && b.Open());
    a.setMode(TMode::mMessage);
    b.setMode(TMode::mMessage);
    first.writeMaster("\x01" "from a");
    second.writeMaster("\x01" "from b\x02");
    waitForBytes(a, 7);
    waitForBytes(b, 8);
    loop.advanceByMs(250);
    EXPECT_EQ(a.messageBuffer(), "\x01" "from a");
    // Port a got a start but no stop, so its bytes stay buffered and it is not complete; with no
    // OnDataMessage handler set, b keeps its complete message.
    EXPECT_FALSE(a.messageComplete());
    EXPECT_EQ(b.messageBuffer(), "\x01" "from b\x02");
    EXPECT_TRUE(b.messageComplete());
}

TEST(PortMap, EnvironmentThenIniThenTtyS) {
    test::TempDir dir;
    const test::ScopedEnv noCom2("Z7_COM2", nullptr);
    // With no Z7_COM2 and no ini file, COM n falls back to /dev/ttyS with n minus one.
    EXPECT_EQ(comPortDevice(2, dir.dir()), "/dev/ttyS1");
    // Name=device lines ending in CR LF are read, and a port the ini file does not list still
    // falls back to ttyS.
    dir.write("Z7Ports.ini", "COM1=/dev/ttyUSB0\r\nCOM2=/dev/ttyACM0\r\n");
    EXPECT_EQ(comPortDevice(2, dir.dir()), "/dev/ttyACM0");
    EXPECT_EQ(comPortDevice(3, dir.dir()), "/dev/ttyS2");
    // The environment variable wins over the ini entry.
    const test::ScopedEnv com2("Z7_COM2", "/tmp/sim-link");
    EXPECT_EQ(comPortDevice(2, dir.dir()), "/tmp/sim-link");
}

}  // namespace
}  // namespace z7
