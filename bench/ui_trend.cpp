// Redrawing the trend: 14 variables of 3600 samples each (50,400 points) over a one-hour window,
// the span moved by a second as if a poll had come in, then the chart painted offscreen into a
// pixmap of the panel's size. Target: under 16 ms, one frame.
#include "link/TrendStore.h"
#include "link/ui/TrendChart.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

QApplication& application() {
    static QApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_ui_trend";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_TrendRedraw(benchmark::State& state) {
    application();
    const int variables = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    z7::TrendStore store;
    const std::int64_t start = 1'772'719'629'000;
    for (int v = 0; v < variables; ++v) {
        const std::string name = "Var" + std::to_string(v);
        store.add(name);
        for (int i = 0; i < points; ++i)
            store.record(name, start + i * 1000LL, std::to_string(std::sin(i / (30.0 + v)) * (v + 1) * 10));
    }
    TrendChart chart(store);
    chart.resize(529, 300);
    QPixmap picture(chart.size());
    chart.showSpan(start, start + points * 1000LL);
    QApplication::processEvents();  // the first layout
    // The window (in hours) ends at the last sample; the span moves by a second each time, within
    // the samples, so every redraw thins a full window.
    const std::int64_t end = start + points * 1000LL;
    const std::int64_t window = state.range(2) * 3'600'000LL;
    std::int64_t step = 0;
    for (auto _ : state) {
        const std::int64_t to = end - (step++ % 60) * 1000;
        chart.showSpan(to - window, to);
        QPainter painter(&picture);
        chart.render(&painter);
    }
    state.counters["points"] = static_cast<double>(variables) * points;
}
// Variables, samples each, window in hours: the target case, and a day of four variables.
BENCHMARK(BM_TrendRedraw)->Args({14, 3600, 1})->Args({4, 86400, 24})->Unit(benchmark::kMillisecond);

}  // namespace
