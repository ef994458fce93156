// The Module Workspace of the window on a full project: opening a 40-entry instance among 1000 and
// saving it, with the rebuild of the project lists and the refill of every list the window shows.
// Target: under 30 ms.
#include "shell/TZ7set1.h"
#include "library/ModuleWorkspace.h"
#include "library/ui/ModuleWorkspacePanel.h"

#include "BenchDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A program directory whose library has definition 57 and ten 40-entry definitions: 30 inputs and
// constants, 10 outputs over the six databases.
std::string benchDirectory() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "z7bench-workspace";
    std::filesystem::create_directories(dir / "Z7System");
    std::ofstream library(dir / "Z7System" / "Z7MODDEF.TXT", std::ios::binary);
    const char* outputCodes[] = {"FOSS", "IOSS", "DOSS", "DOSG", "SOSS", "FOSS", "IOST", "DOSA", "TOSS", "AOSS"};
    for (int d = 1; d <= 10; ++d) {
        library << d << "|" << (d - 1) % 5 + 1 << "|Module " << d << "|Benchmark module|ICSC.Size.Size|ICSC.Chars.Chars|";
        for (int i = 3; i <= 30; ++i) library << "FISS.Input " << i << ".In" << i << "|";
        for (int o = 0; o < 10; ++o) library << outputCodes[o] << ".Output " << o << ".Out" << o << "|";
        library << "\\\r\n";
    }
    library << "57|1|System|Controller values|ICSS.A.A|ICSS.B.B|ICSS.C.C|ICSS.D.D|ICSS.E.E|ICSS.F.F|ICSS.G.G|"
               "ICSS.H.H|ICSS.I.I|ICSS.J.J|DOSS.Boot.BootTrg|DOSS.Second.SecTrg|IOSS.Logon.Logon|\\\r\n";
    return dir.string() + "/";
}

void OpenAndSaveInFullProject(benchmark::State& state) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    z7::bench::BenchDialogs dialogs;
    dialogs.throwOnError = true;
    TZ7set1 window(dialogs, benchDirectory());
    window.show();
    z7::Project& project = window.project();
    for (int n = 2; n <= z7::MaxInstances; ++n) {
        z7::Jobrecord r;
        r.definitionNumber = (n - 1) % 10 + 1;
        r.category = (r.definitionNumber - 1) % 5 + 1;
        r.name = std::string("M").append(std::to_string(n));
        r.bindings[1] = "4";
        r.bindings[2] = "12";
        for (int b = 3; b <= 30; ++b) r.bindings[static_cast<std::size_t>(b)] = "M" + std::to_string(n - 1) + ".Out0";
        for (int o = 0; o < 10; ++o) r.bindings[static_cast<std::size_t>(31 + o)] = r.name + ".Out" + std::to_string(o);
        project.appendInstance(r);
    }
    window.rebuildProjectLists();
    ModuleWorkspacePanel* panel = window.workspacePanel();
    for (auto _ : state) {
        if (!window.session().workspace().openInstance("M500...Module 9")) throw std::runtime_error("not opened");
        panel->opened();
        panel->saveButton()->click();
        if (panel->isVisible()) throw std::runtime_error("not saved");
    }
}
BENCHMARK(OpenAndSaveInFullProject)->Unit(benchmark::kMillisecond);

}  // namespace
