// Opening a table of 1000 rows by 10 columns in the "Table Editor": "Edit Table  " loads it into the
// core editor, the grid's model is reset and the shown panel lays out and paints.
#include "app/Dialogs.h"
#include "app/Project.h"
#include "compiler/ui/TableEditorPanel.h"
#include "compiler/ui/TableListPage.h"
#include "library/ModuleLibrary.h"
#include "library/ProjectLists.h"

#include <QApplication>
#include <QListWidget>

#include "BenchDialogs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Makes the one QApplication on first call, choosing the offscreen platform unless QT_QPA_PLATFORM
// is already set; argc and argv are static so they outlive the application object.
QApplication& application() {
    static QApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_ui_table_editor";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

void OpenTableInEditor(benchmark::State& state) {
    application();
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    z7::Project project;
    project.resetToNew();
    // The table's header line carries its row and column counts; for the {1000, 10} case it reads
    // "~Big|Col.Sel|||1000|10|20|0|$0|$0|".
    project.tables.push_back("~Big|Col.Sel|||" + std::to_string(rows) + "|" + std::to_string(columns) + "|20|0|$0|$0|");
    for (int r = 1; r <= rows; ++r) {
        // Each row line holds r*c in column c, so row 3 of a two-column table is
        // "Integer|Row3||3|6|Row3.TBL|".
        std::string line = "Integer|Row" + std::to_string(r) + "||";
        for (int c = 1; c <= columns; ++c) line += std::to_string(r * c) + "|";
        project.tables.push_back(line + "Row" + std::to_string(r) + ".TBL|");
    }
    z7::ModuleLibrary library;
    z7::ProjectLists lists;
    z7::bench::BenchDialogs dialogs {z7::Dialogs::YesNoCancel::No};
    const z7::ListsRefresh refresh(library, lists);
    z7::TableEditor editor(project, dialogs, refresh);
    TableEditorPanel panel(editor);
    panel.resize(545, 417);
    // The lists are built from the finished project before fillList, and row 0 is selected so that
    // editClicked has a table to open.
    lists = z7::rebuildProjectLists(project, library);
    panel.fillList(lists);
    panel.tablesPage()->list()->setCurrentRow(0);

    // Only the open, layout and paint are timed; hiding the panel is paused, so each iteration
    // opens it from hidden again.
    for (auto _ : state) {
        panel.editClicked();
        QApplication::processEvents();  // layout and paint of the shown panel
        state.PauseTiming();
        panel.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // The check expects one grid row more than the table has: 1001 for 1000 rows.
    if (panel.editor().gridRows() != rows + 1) state.SkipWithError("the table did not open");
}

}  // namespace

BENCHMARK(OpenTableInEditor)->Args({1000, 10})->Args({1000, 1000})->Unit(benchmark::kMillisecond);
