#pragma once
// The contents of "Compiler Status": "Compiling Program...", the message list of the last compile
// (red after a failure, green after a success) and the button that dismisses the box. A running
// compile shows its steps in the progress group as "Compile Progress:", whose Cancel halts it.
#include "driver/CompileDriver.h"

#include <QObject>

#include <memory>

class LoadProgressPanel;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class CompilerStatusPanel : public QObject {
    Q_OBJECT
public:
    // Fills box (the "Compiler Status" panel) with its widgets; progress is the progress group and
    // status the status bar's message panel.
    CompilerStatusPanel(QGroupBox* box, LoadProgressPanel* progress, QLabel* status);

    // Compiles the project, letting the window's events run between the steps so that Cancel
    // works; the messages stay listed afterwards. The context keeps the symbol tables.
    z7::CompileResult compile(z7::Project& project, const z7::ModuleLibrary& library, const z7::Preferences& preferences);
    // New: no messages and no tables of an earlier compile.
    void clear();

    const z7::CompileContext* lastCompile() const { return last_.get(); }
    bool running() const { return running_; }
    QListWidget* messageList() const { return messages_; }
    QLabel* compilingLabel() const { return compiling_; }
    QPushButton* dismissButton() const { return dismiss_; }

public Q_SLOTS:
    void cancel();

private:
    QGroupBox* box_;
    LoadProgressPanel* progress_;
    QLabel* status_;
    QLabel* compiling_;
    QListWidget* messages_;
    QPushButton* dismiss_;
    std::unique_ptr<z7::CompileContext> last_;
    bool running_ = false;
    bool cancelRequested_ = false;
};
