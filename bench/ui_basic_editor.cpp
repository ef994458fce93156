// The BASIC editor window with its colours: loading a 10,000-line source should take under 200 ms,
// and one keystroke (typed, coloured and painted) under 16 ms, one frame.
#include "basic/ui/BasicTextEdit.h"
#include "basic/ui/TBasEditForm.h"

#include "BenchDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

QApplication& application() {
    static QApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_ui_basic_editor";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A 10,000-line source of the usual mix: header, labels, IF blocks, GOTO, strings and comments.
std::string sourceFile() {
    static const std::string path = [] {
        const std::string file = std::filesystem::temp_directory_path().string() + "/bench_ui_basic_editor.BAS";
        std::ofstream out(file, std::ios::binary);
        int lines = 0;
        const auto line = [&](const std::string& text) {
            out << text << "\r\n";
            ++lines;
        };
        line("#MODULE");
        line("Generated editor load test");
        line("#INPUTS");
        for (int i = 0; i < 20; ++i) line("Input " + std::to_string(i) + ":IN" + std::to_string(i));
        line("#OUTPUTS");
        for (int i = 0; i < 20; ++i) line("Output " + std::to_string(i) + ":OUT" + std::to_string(i) + " ' result");
        line("Message:MSG$[40]");
        line("#CODE");
        for (int c = 0; lines < 10000; ++c) {
            const std::string n = std::to_string(c);
            line("L" + n + ": V" + n + " = IN" + std::to_string(c % 20) + " * " + std::to_string(c % 97) + ".5");
            line("IF V" + n + " > 10 THEN");
            line("  OUT" + std::to_string(c % 20) + " = SQR(V" + n + ") ' keep it positive");
            line("  MSG$ = \"Level high \" + STR$(V" + n + ")");
            line("ELSE");
            line("  GOTO L" + n);
            line("ENDIF");
        }
        return file;
    }();
    return path;
}

// A key pressed and released as the keyboard sends it.
void press(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

struct Window {
    z7::bench::BenchDialogs dialogs {z7::Dialogs::YesNoCancel::No};
    TBasEditForm form{dialogs, "", ""};
    Window() {
        form.resize(900, 700);
        form.show();
        QApplication::processEvents();
    }
};

void BM_LoadTenThousandLines(benchmark::State& state) {
    application();
    const QString path = QString::fromStdString(sourceFile());
    Window window;
    for (auto _ : state) {
        window.form.openFile(path);
        // Coloured and drawn: the first screen painted.
        window.form.textEdit()->viewport()->repaint();
        QApplication::processEvents();
    }
    // The load includes the colours of every line, not only of the lines on the screen.
    const QTextBlock last = window.form.textEdit()->document()->lastBlock().previous();
    if (last.layout()->formats().isEmpty()) state.SkipWithError("the last line was not coloured");
    state.counters["lines"] = window.form.textEdit()->document()->blockCount();
}
BENCHMARK(BM_LoadTenThousandLines)->Unit(benchmark::kMillisecond)->Iterations(10);

// One timed keystroke per iteration, painted: the letter, then its Backspace, in turn, so the
// text stays as it was.
void typeAndTakeBack(benchmark::State& state, BasicTextEdit* text, Qt::Key key, const QString& letter) {
    bool type = true;
    for (auto _ : state) {
        if (type)
            press(text, key, letter);
        else
            press(text, Qt::Key_Backspace);
        type = !type;
        text->viewport()->repaint();
        QApplication::processEvents();
    }
}

// One character typed in the middle of the code, then the same undone: each is an edit the
// highlighter re-colours and the viewport paints.
void BM_KeystrokeInTenThousandLines(benchmark::State& state) {
    application();
    Window window;
    window.form.openFile(QString::fromStdString(sourceFile()));
    BasicTextEdit* text = window.form.textEdit();
    QTextCursor caret(text->document()->findBlockByNumber(5000));
    caret.movePosition(QTextCursor::EndOfBlock);
    text->setTextCursor(caret);
    text->centerCursor();
    QApplication::processEvents();
    typeAndTakeBack(state, text, Qt::Key_A, "A");
    window.form.editor().setModified(false);
}
BENCHMARK(BM_KeystrokeInTenThousandLines)->Unit(benchmark::kMillisecond);

// The worst edit: the "#CODE" line changes, so every line below it is coloured again.
void BM_SectionEditInTenThousandLines(benchmark::State& state) {
    application();
    Window window;
    window.form.openFile(QString::fromStdString(sourceFile()));
    BasicTextEdit* text = window.form.textEdit();
    QTextCursor caret(text->document()->find("#CODE"));
    caret.movePosition(QTextCursor::EndOfBlock);
    text->setTextCursor(caret);
    QApplication::processEvents();
    typeAndTakeBack(state, text, Qt::Key_X, "X");
    window.form.editor().setModified(false);
}
BENCHMARK(BM_SectionEditInTenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
