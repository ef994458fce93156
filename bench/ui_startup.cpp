// The window's start-up: from constructing the main window to its first painted frame, with the
// example project opened. Goal: under 500 ms. Run with QT_QPA_PLATFORM=offscreen (or under Xvfb).
#include "shell/TZ7set1.h"

#include "BenchDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A program directory as `make run` lays it out: the shipped system files and the examples.
std::string programDirectory() {
    static const std::string directory = [] {
        const fs::path dir = fs::temp_directory_path() / ("z7bench-startup-" + std::to_string(::getpid()));
        const fs::path source = Z7_SOURCE_DIR;
        fs::create_directories(dir);
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(source / "system", dir / "Z7System", options);
        fs::copy(source / "examples" / "projects", dir / "Z7Projct", options);
        fs::copy(source / "examples" / "basic", dir / "Z7Basic", options);
        return dir.string() + "/";
    }();
    return directory;
}

// Counts the window's paint events.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_ui_startup";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

void BM_StartToFirstFrameWithTheExample(benchmark::State& state) {
    QApplication& app = application();
    const std::string dir = programDirectory();
    z7::bench::BenchDialogs dialogs {z7::Dialogs::YesNoCancel::No};
    for (auto _ : state) {
        TZ7set1 window(dialogs, dir);
        window.commands().openRecent(dir + "Z7Projct/PUMPSTN.zxn");
        PaintWatch watch;
        window.installEventFilter(&watch);
        window.show();
        for (int i = 0; i < 1000 && !watch.painted; ++i) app.processEvents();
        if (!watch.painted) state.SkipWithError("the window never painted");
        if (window.project().instanceCount() < 2) state.SkipWithError("the example project did not open");
    }
}
BENCHMARK(BM_StartToFirstFrameWithTheExample)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
