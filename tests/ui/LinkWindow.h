#pragma once
// The main window with its link timers in virtual time and the simulated controller on a
// pseudo-terminal standing in for COM1.
#include "shell/TZ7set1.h"
#include "sim/ControllerSimulator.h"
#include "sim/SimulatedLine.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace z7::test {

inline const std::string SourceDir = Z7_SOURCE_DIR;
inline const std::string ExampleProject = SourceDir + "/examples/projects/PUMPSTN.zxn";

class LinkWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        for (const char* file : {"Z7MODDEF.TXT", "Docintro.TXT"})
            std::filesystem::copy_file(SourceDir + "/system/" + file, dir.file(std::string("Z7System/") + file));
        startWindow();
        window->preferences().basicDirectory = SourceDir + "/examples/basic/";
    }

    // The window on the program directory, as the program starts, with the line on its port.
    void startWindow() {
        window = std::make_unique<TZ7set1>(dialogs, dir.dir(), nullptr, LinkSession::timersOf(loop));
        line = std::make_unique<SimulatedLine>(simulator, loop, window->session().link().port());
        // The PC's clock runs in the same virtual time as the timers.
        window->session().link().setClock([this] { return ClockStartMs + loop.nowUs() / 1000; });
        window->show();
    }
    // Closes the window as the user does (its questions answered by dialogs) and ends the program;
    // whether it closed.
    bool closeWindow() {
        if (!window->close()) return false;
        line.reset();
        window.reset();
        return true;
    }

    TZ7set1& w() { return *window; }
    // A copy in the test's folder: a download keeps the fingerprint of what it sent beside it.
    std::string exampleCopy() const { return dir.file("PUMPSTN.zxn"); }
    void openExample() {
        if (!std::filesystem::exists(exampleCopy())) std::filesystem::copy_file(ExampleProject, exampleCopy());
        ASSERT_TRUE(w().commands().openPath(exampleCopy()));
        ASSERT_TRUE(w().project().projectPresent);
    }

    static constexpr std::int64_t ClockStartMs = 1'772'719'629'250;  // 5 March 2026

    TempDir dir;
    ScriptedDialogs dialogs;
    TimerLoop loop;
    ControllerSimulator simulator;
    std::unique_ptr<TZ7set1> window;
    std::unique_ptr<SimulatedLine> line;
};

}  // namespace z7::test
