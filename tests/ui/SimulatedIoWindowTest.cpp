// "Simulated I/O" against a simulator running the example program behind a real control socket.
#include "TestApplication.h"
#include "sim/ExampleImage.h"

#include "link/SimulatedIo.h"
#include "link/ui/SimulatedIoPanel.h"
#include "sim/ControlSocket.h"
#include "sim/SimulatorControl.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <thread>

using namespace z7;

namespace {

// The simulator's side, served on a thread of its own as z7sim serves it.
struct Simulator {
    // Builds the example program, loads it into the simulator and listens on a socket in the
    // temporary directory. A listen failure is left in error for the test to assert on, and the
    // serving thread starts either way.
    Simulator() {
        example.build();
        simulator.loadProgram(example.lines(), 0);
        socket.listen(dir.file("sim.sock"), error);
        // Each pass asks the socket for its current descriptors and waits at most 10 ms, so stop
        // is noticed soon after it is set. serve then answers request lines through
        // SimulatorControl.
        thread = std::thread([this] {
            std::vector<pollfd> fds;
            while (!stop) {
                fds.clear();
                socket.addPollFds(fds);
                ::poll(fds.data(), fds.size(), 10);
                socket.serve([this](const std::string& line) { return control.handle(line); });
            }
        });
    }
    // stop must be set before join, or the loop never ends and join blocks.
    ~Simulator() {
        stop = true;
        thread.join();
    }
    test::ExampleImage example;
    test::TempDir dir;
    ControllerSimulator simulator;
    SimulatedTime time;
    // Declared after simulator and time, which it is built from. Its clock function always returns
    // zero.
    SimulatorControl control{simulator, time, [] { return std::int64_t{0}; }};
    ControlSocket socket;
    std::string error;
    // Atomic because the serving thread reads it while the destructor writes it.
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Returns the first row whose column 0 shows the point name, or -1 when no row does.
int rowOf(QTableWidget* grid, const QString& point) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == point) return r;
    return -1;
}

}  // namespace

TEST(SimulatedIoWindow, SwitchesSetsAndSteersTheSimulatorAndGoesOffline) {
    test::testApplication();
    Simulator sim;
    ASSERT_TRUE(sim.error.empty()) << sim.error;
    SimulatedIo io(sim.dir.file("sim.sock"));
    SimulatedIoPanel panel(io);
    panel.resize(545, 417);
    panel.show();
    EXPECT_EQ(panel.statusLabel()->text(), "Offline");
    EXPECT_FALSE(panel.pointGrid()->isEnabled());

    // Once online, each row shows the point, its description, its value in column 2, and in column
    // 3 one of plant, hand or program.
    panel.goOnline();
    ASSERT_TRUE(io.online()) << io.error();
    QTableWidget* points = panel.pointGrid();
    const int fault = rowOf(points, "1.4.3");
    ASSERT_GE(fault, 0);
    EXPECT_EQ(points->item(fault, 1)->text(), "Digital input AC");
    EXPECT_EQ(points->item(fault, 2)->text(), "OFF");
    EXPECT_EQ(points->item(fault, 3)->text(), "plant");
    EXPECT_EQ(points->item(rowOf(points, "1.5.1"), 3)->text(), "program");

    // A click switches a digital input and holds it; a click on an output does nothing.
    auto click = [&](int row) {
        // Clicks the centre of the value cell, column 2, of the given row.
        QTest::mouseClick(points->viewport(), Qt::LeftButton, {}, points->visualItemRect(points->item(row, 2)).center());
    };
    click(fault);
    EXPECT_EQ(points->item(fault, 2)->text(), "ON");
    EXPECT_EQ(points->item(fault, 3)->text(), "hand");
    const int pump = rowOf(points, "1.5.1");
    click(pump);
    EXPECT_EQ(points->item(pump, 2)->text(), "OFF");

    // The slider sets the selected analog input, in tenths of a mA.
    EXPECT_FALSE(panel.slider()->isEnabled());
    points->setCurrentCell(rowOf(points, "1.3.1"), 0);
    ASSERT_TRUE(panel.slider()->isEnabled());
    // The range is in tenths, so a slider value of 125 shows as 12.5 in the value column.
    EXPECT_EQ(panel.slider()->maximum(), 240);
    panel.slider()->setValue(125);
    EXPECT_EQ(points->item(rowOf(points, "1.3.1"), 2)->text(), "12.5");

    // Speed, pause and step.
    panel.speedBox()->setValue(25);
    EXPECT_EQ(io.speed(), 25);
    // Step stays disabled until the simulator is paused.
    EXPECT_FALSE(panel.stepButton()->isEnabled());
    QTest::mouseClick(panel.pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(io.paused());
    EXPECT_EQ(panel.pauseButton()->text(), "Resume");
    EXPECT_TRUE(panel.stepButton()->isEnabled());
    QTest::mouseClick(panel.stepButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.statusLabel()->text().endsWith("paused")) << panel.statusLabel()->text().toStdString();

    EXPECT_EQ(panel.pointGrid()->accessibleName(), "Card points");
    EXPECT_EQ(panel.speedBox()->accessibleName(), "Speed x");

    panel.goOffline();
    EXPECT_EQ(panel.statusLabel()->text(), "Offline");
    // Going offline empties the grid and disables the controls again.
    EXPECT_EQ(points->rowCount(), 0);
    EXPECT_FALSE(panel.pauseButton()->isEnabled());
}
