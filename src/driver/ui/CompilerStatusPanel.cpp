/*
 * Runs a compile on a BackgroundJob and shows it in the "Compiler Status" box. start gives the box
 * the tooltip background colour and builds a CompileJob on copies of the project and library. The
 * job's hooks hand progress to showStep through background_.report and read
 * background_.cancelRequested for halting. finish, which runs when the job ends, puts the results
 * back into the target project, lists the messages in green or red, restores the palette and keeps
 * the job as last_ for lastCompile.
 */
#include "driver/ui/CompilerStatusPanel.h"

#include "uikit/LoadProgressPanel.h"
#include "uikit/PanelKeys.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using z7ui::toQt;

namespace {
const QColor CompileGauge(Qt::yellow);
const QColor Failed(Qt::red);
const QColor Succeeded(0x00, 0x80, 0x00);

void setTextColour(QListWidget* list, const QColor& colour) {
    QPalette p = list->palette();
    p.setColor(QPalette::Text, colour);
    list->setPalette(p);
}
}  // namespace

CompilerStatusPanel::CompilerStatusPanel(QGroupBox* box, LoadProgressPanel* progress, QLabel* status)
    : QObject(box), box_(box), progress_(progress), status_(status), compiling_(new QLabel(box)),
      messages_(new QListWidget(box)), dismiss_(new QPushButton("Cancel", box)) {
    auto* layout = new QVBoxLayout(box);
    compiling_->setObjectName("CompilingLabel");
    messages_->setObjectName("CompileErrors");
    messages_->setAccessibleName("Compile messages");
    dismiss_->setObjectName("CompilerStatusCancel");
    layout->addWidget(compiling_);
    layout->addWidget(messages_, 1);
    layout->addWidget(dismiss_, 0, Qt::AlignRight);
    compiling_->hide();
    box_->setAutoFillBackground(true);
    // This button only hides the box; halting a compile is left to the progress group's Cancel.
    connect(dismiss_, &QPushButton::clicked, box_, &QWidget::hide);
    z7::escapeClicks(box_, dismiss_);
    connect(progress_, &LoadProgressPanel::cancelClicked, this, &CompilerStatusPanel::cancel);
}

void CompilerStatusPanel::cancel() { background_.cancel(); }

void CompilerStatusPanel::clear() {
    // Ignored while a compile runs.
    if (running()) return;
    messages_->clear();
    compiling_->clear();
    last_.reset();
    lastResult_ = {};
}

bool CompilerStatusPanel::start(z7::Project& project, const z7::ModuleLibrary& library, const z7::Preferences& preferences) {
    if (running()) return false;
    // Disabled until finish, so the box cannot be dismissed during a compile.
    dismiss_->setEnabled(false);
    messages_->clear();
    // Saved before the tooltip colour is applied; finish puts it back.
    restored_ = box_->palette();
    QPalette info = restored_;
    info.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    box_->setPalette(info);
    box_->show();
    box_->raise();
    compiling_->setText("Compiling Program...");
    compiling_->show();
    status_->setText("Compiling...");
    showStep("Initializing...", 0);

    // The hooks are called on the compile's thread.
    z7::CompileHooks hooks;
    hooks.progress = [this](const std::string& text, int gauge) {
        // The text is converted and captured by value, so the closure does not depend on the
        // hook's argument after the hook returns.
        background_.report([this, text = toQt(text), gauge] { showStep(text, gauge); });
    };
    hooks.haltRequested = [this] { return background_.cancelRequested(); };
    // target_ is the original project; the job works only on its own copies.
    target_ = &project;
    job_ = std::make_unique<z7::CompileJob>(project, library, z7::CompileSettings::from(preferences), std::move(hooks));
    // The job is reached through a raw pointer while job_ keeps ownership until finish moves it
    // into last_.
    return background_.start([job = job_.get()] { job->run(); }, [this] { finish(); });
}

void CompilerStatusPanel::showStep(const QString& text, int gauge) {
    progress_->showProgress("Compile Progress:", "Compiling...", gauge, CompileGauge, text);
}

void CompilerStatusPanel::finish() {
    // Applied first, so the project already holds the compile's RAM blocks and marks when finished
    // is emitted.
    job_->applyTo(*target_);
    const z7::CompileResult& result = job_->result();
    for (const std::string& message : job_->context().errors.messages()) messages_->addItem(toQt(message));
    setTextColour(messages_, result.success ? Succeeded : Failed);
    status_->setText(toQt(result.statusText));
    compiling_->clear();
    compiling_->hide();  // the list takes the room once the compile is over
    // On success the box hides; on failure it stays open with the red messages.
    if (result.success) box_->hide();
    progress_->hide();
    box_->setPalette(restored_);
    dismiss_->setEnabled(true);
    lastResult_ = result;
    // Replaces and destroys the previous last compile; lastCompile now points into this job.
    last_ = std::move(job_);
    Q_EMIT finished();
}
