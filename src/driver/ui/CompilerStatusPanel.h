#pragma once
// The contents of "Compiler Status": "Compiling Program...", the message list of the last compile
// (red after a failure, green after a success) and the button that dismisses the box. A running
// compile shows its steps in the progress group as "Compile Progress:", whose Cancel halts it.
#include "uikit/BackgroundJob.h"
#include "driver/CompileJob.h"

#include <QObject>
#include <QPalette>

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

    // Compiles a copy of the project on a thread of its own, so that the window keeps answering
    // and Cancel can halt it; false when a compile is running already. When it is over, what the
    // compile stores in the project goes back into project, the messages are listed and finished
    // follows. The project must not change meanwhile.
    bool start(z7::Project& project, const z7::ModuleLibrary& library, const z7::Preferences& preferences);
    // New: no messages and no tables of an earlier compile.
    void clear();

    // The last compile that ended: its symbol tables and image.
    const z7::CompileContext* lastCompile() const { return last_ ? &last_->context() : nullptr; }
    const z7::CompileResult& lastResult() const { return lastResult_; }
    bool running() const { return background_.running(); }
    QListWidget* messageList() const { return messages_; }
    QLabel* compilingLabel() const { return compiling_; }
    QPushButton* dismissButton() const { return dismiss_; }

public Q_SLOTS:
    void cancel();

Q_SIGNALS:
    void finished();

private:
    void showStep(const QString& text, int gauge);
    void finish();

    QGroupBox* box_;
    LoadProgressPanel* progress_;
    QLabel* status_;
    QLabel* compiling_;
    QListWidget* messages_;
    QPushButton* dismiss_;
    QPalette restored_;
    z7::Project* target_ = nullptr;  // where the running compile's results go
    std::unique_ptr<z7::CompileJob> job_;
    std::unique_ptr<z7::CompileJob> last_;
    z7::CompileResult lastResult_;
    BackgroundJob background_ {nullptr};  // declared last: it ends the thread before the job goes
};
