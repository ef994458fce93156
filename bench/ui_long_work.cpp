// The window's event loop while the largest project (1000 instances of 40 points) compiles and is
// documented: the longest time between two turns of the loop, reported as longest_stall_ms (goal:
// under 50 ms), beside the time the whole job takes. Run with QT_QPA_PLATFORM=offscreen.
#include "shell/TZ7set1.h"
#include "driver/ui/CompilerStatusPanel.h"
#include "doc/ui/DocumentationPanel.h"

#include "../tests/support/LargeProject.h"
#include "BenchDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string programDirectory() {
    static const std::string directory = [] {
        const fs::path dir = fs::temp_directory_path() / ("z7bench-longwork-" + std::to_string(::getpid()));
        const fs::path system = fs::path(Z7_SOURCE_DIR) / "system";
        fs::create_directories(dir / "Z7System");
        for (const char* file : {"Z7MODDEF.TXT", "Docintro.TXT"})
            fs::copy_file(system / file, dir / "Z7System" / file, fs::copy_options::overwrite_existing);
        z7::test::addFortyPointRecord((dir / "Z7System" / "Z7MODDEF.TXT").string());
        return dir.string() + "/";
    }();
    return directory;
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_ui_long_work";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

// Runs the event loop from start() until the job that start() began ends (whenDone connects its
// end to the loop's quit); the longest gap between two turns of the loop, in ms.
double longestStall(const std::function<void(QEventLoop&)>& whenDone, const std::function<void()>& start) {
    QEventLoop loop;
    whenDone(loop);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    turn.start(0);
    clock.start();
    start();  // the click itself is a turn of the loop too
    loop.exec();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return static_cast<double>(longest) / 1e6;
}

void BM_CompileLargestProject(benchmark::State& state) {
    application();
    z7::bench::BenchDialogs dialogs;
    TZ7set1 window(dialogs, programDirectory());
    window.show();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        z7::test::fillWithLargeProject(window.project());
        state.ResumeTiming();
        const auto done = [&](QEventLoop& loop) {
            QObject::connect(window.compilerStatus(), &CompilerStatusPanel::finished, &loop, &QEventLoop::quit);
        };
        worst = std::max(worst, longestStall(done, [&] { window.compileClicked(); }));
        if (!window.compilerStatus()->lastResult().success) state.SkipWithError("the project did not compile");
    }
    state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_CompileLargestProject)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DocumentLargestProject(benchmark::State& state) {
    application();
    z7::bench::BenchDialogs dialogs;
    TZ7set1 window(dialogs, programDirectory());
    window.show();
    z7::test::fillWithLargeProject(window.project());
    window.documentClicked();
    DocumentationPanel* panel = window.documentationPanel();
    for (int i = 0; i < 10; ++i) panel->section(i)->setChecked(true);
    panel->fileNameEdit()->setText(QString::fromStdString(programDirectory() + "Large.Txt"));
    double worst = 0;
    const auto done = [&](QEventLoop& loop) { QObject::connect(panel, &DocumentationPanel::finished, &loop, &QEventLoop::quit); };
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(programDirectory() + "Large.Txt");
        state.ResumeTiming();
        worst = std::max(worst, longestStall(done, [&] { window.generateClicked(); }));
        if (!fs::exists(programDirectory() + "Large.Txt")) state.SkipWithError("no document was written");
    }
    state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_DocumentLargestProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
