// One zoom step of the whole window with the largest project (1000 instances of 40 points) open
// and every panel shown: the new layout, fonts, grids and pictures, and the events it posts (the
// layouts and the paint). Goal: under 50 ms. Run with QT_QPA_PLATFORM=offscreen (or under Xvfb).
#include "shell/TZ7set1.h"

#include "../tests/support/LargeProject.h"
#include "BenchDialogs.h"
#include "uikit/Zoom.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGroupBox>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string programDirectory() {
    static const std::string directory = [] {
        const fs::path dir = fs::temp_directory_path() / ("z7bench-zoom-" + std::to_string(::getpid()));
        const fs::path system = fs::path(Z7_SOURCE_DIR) / "system";
        fs::create_directories(dir / "Z7System");
        fs::copy(system, dir / "Z7System", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        z7::test::addFortyPointRecord((dir / "Z7System" / "Z7MODDEF.TXT").string());
        return dir.string() + "/";
    }();
    return directory;
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_ui_zoom";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

void BM_ZoomStepLargestProjectAllPanels(benchmark::State& state) {
    QApplication& app = application();
    z7::bench::BenchDialogs dialogs;
    TZ7set1 window(dialogs, programDirectory());
    z7::test::fillWithLargeProject(window.project());
    window.rebuildProjectLists();
    window.show();
    for (QGroupBox* panel : window.panels()) panel->show();
    app.processEvents();
    bool in = true;
    for (auto _ : state) {
        // In and out by turns, so that every step is a real change of the factor.
        window.setZoom(in ? z7ui::zoomInStep(100) : 100);
        in = !in;
        app.processEvents();
    }
    window.setZoom(100);
}
BENCHMARK(BM_ZoomStepLargestProjectAllPanels)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
