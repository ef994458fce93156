/*
 * A group box where the user names the documentation file and ticks sections, then
 * GenerateDocumentation runs on a background worker. generate copies the project, library and
 * settings into a Job the panel owns, so the thread works on its own copies. The thread's progress
 * callbacks post each step and gauge change to the UI through background_.report. The halt
 * callback polls the worker's cancel request. finish runs after the worker ends: it takes the
 * result, drops the job, re-enables the panel, and shows either an error dialog or the status
 * text. busyChanged(true) and busyChanged(false) bracket the run.
 */
#include "doc/ui/DocumentationPanel.h"

#include "uikit/LoadProgressPanel.h"
#include "uikit/QtText.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

// Pairs a caption with a pointer to a DocumentationChoices member, so one table drives both the
// initial check states and choices().
struct Section {
    const char* caption;
    bool z7::DocumentationChoices::*choice;
};
// Entry i belongs to check box i; sections_ must not have more entries than this table.
const Section sectionList[] = {
    {"Operating instructions", &z7::DocumentationChoices::operatingInstructions},
    {"I/O Setup", &z7::DocumentationChoices::ioSetup},
    {"Module Setup", &z7::DocumentationChoices::moduleSetup},
    {"Displays", &z7::DocumentationChoices::displays},
    {"TLM Arrays", &z7::DocumentationChoices::tlmArrays},
    {"Ladder Logic Setup", &z7::DocumentationChoices::ladderLogic},
    {"Table Setup", &z7::DocumentationChoices::tableSetup},
    {"Speech Setup", &z7::DocumentationChoices::speechSetup},
    {"Database Lists", &z7::DocumentationChoices::databaseLists},
    {"Database Cross Reference", &z7::DocumentationChoices::crossReference},
};

const QColor Gauge {QRgb(z7::DocumentationProgress::GaugeColour)};

}  // namespace

// The copies the thread documents, and what it found.
struct DocumentationPanel::Job {
    z7::Project project;
    z7::ModuleLibrary library;
    z7::DocumentationSettings settings;
    std::string path;
    z7::DocumentationProgress progress;
    z7::DocumentationResult result;
};

DocumentationPanel::DocumentationPanel(LoadProgressPanel* progress, QLabel* status, z7::Dialogs& dialogs, QWidget* parent)
    : QGroupBox("Documentation Choices", parent), progress_(progress), status_(status), dialogs_(dialogs),
      fileName_(new QLineEdit(this)), generate_(new QPushButton("Generate", this)), cancel_(new QPushButton("Cancel", this)) {
    setObjectName("DocumentBox");
    auto* nameLabel = new QLabel("Documentation File Name:", this);
    nameLabel->setGeometry(8, 18, 177, 18);
    fileName_->setObjectName("Edit19");
    fileName_->setGeometry(8, 36, 177, 24);
    nameLabel->setBuddy(fileName_);
    auto* sectionsLabel = new QLabel("Sections to be included in file:", this);
    sectionsLabel->setGeometry(8, 68, 177, 18);
    const z7::DocumentationChoices defaults;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        sections_[i] = new QCheckBox(sectionList[i].caption, this);
        sections_[i]->setGeometry(12, 88 + static_cast<int>(i) * 24, 173, 22);
        // Initial check states come from a default-constructed DocumentationChoices, so the
        // defaults are set in one place.
        sections_[i]->setChecked(defaults.*sectionList[i].choice);
    }
    generate_->setGeometry(8, 340, 177, 28);
    cancel_->setGeometry(8, 376, 177, 28);
    connect(generate_, &QPushButton::clicked, this, &DocumentationPanel::generateClicked);
    // The panel's own Cancel button only hides the panel; a running job is halted through the
    // progress panel's cancel signal.
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
    connect(progress_, &LoadProgressPanel::cancelClicked, this, &DocumentationPanel::cancel);
    z7::escapeClicks(this, cancel_);
    z7::exposeCaptions(this);
}

DocumentationPanel::~DocumentationPanel() = default;

void DocumentationPanel::cancel() { background_.cancel(); }

void DocumentationPanel::open(const z7::Project& project) {
    // Offers the project's full file name with ".Txt" appended.
    fileName_->setText(toQt(z7::documentationFileNameFor(project.fileName)));
}

z7::DocumentationChoices DocumentationPanel::choices() const {
    z7::DocumentationChoices c;
    for (std::size_t i = 0; i < sections_.size(); ++i) c.*sectionList[i].choice = sections_[i]->isChecked();
    return c;
}

bool DocumentationPanel::generate(const z7::Project& project, const z7::ModuleLibrary& library,
                                  const z7::Preferences& preferences) {
    // A second request while a job runs is refused with false.
    if (running()) return false;
    const std::string path = fromQt(fileName_->text().trimmed());
    if (path.empty()) {
        dialogs_.error("Enter the documentation file name first.");
        return false;
    }
    Q_EMIT busyChanged(true);
    setEnabled(false);
    // Job holds values, so the project and library are copied here and later edits do not reach
    // the thread.
    job_ = std::make_unique<Job>(Job {project, library, {}, path, {}, {}});
    job_->settings.systemDirectory = preferences.systemDirectory;
    job_->settings.alphabetizeModules = preferences.alphabetizeModules;
    job_->settings.choices = choices();
    progress_->showProgress(z7::DocumentationProgress::Caption, z7::DocumentationProgress::Label, 0, Gauge, QString());

    // Called on the thread: each step text and each new gauge value is shown before it goes on.
    auto shown = std::make_shared<std::pair<std::string, int>>();
    const auto report = [this, shown] {
        background_.report([this, step = toQt(shown->first), gauge = shown->second] { showStep(step, gauge); });
    };
    job_->progress.step = [shown, report](const std::string& text) {
        shown->first = text;
        report();
    };
    job_->progress.gauge = [shown, report](int value) {
        // A repeated gauge value is not posted again; a step text is always posted.
        if (value == shown->second) return;
        shown->second = value;
        report();
    };
    job_->progress.haltRequested = [this] { return background_.cancelRequested(); };
    return background_.start(
        [job = job_.get()] {
            job->result = z7::GenerateDocumentation(job->project, job->library, job->settings, job->path, job->progress);
        },
        [this] { finish(); });
}

void DocumentationPanel::showStep(const QString& step, int gauge) {
    progress_->showProgress(z7::DocumentationProgress::Caption, z7::DocumentationProgress::Label, gauge, Gauge, step);
}

void DocumentationPanel::finish() {
    // The result is moved out first, because resetting job_ destroys the job that holds it.
    const z7::DocumentationResult result = std::move(job_->result);
    job_.reset();
    progress_->hide();
    setEnabled(true);
    Q_EMIT busyChanged(false);
    if (!result.ok) {
        // A halted run shows no dialog but still reports finished(false).
        if (!result.halted) dialogs_.error(result.message);
        Q_EMIT finished(false);
        return;
    }
    // On success the status line shows the "Documentation file done." text and the panel closes.
    status_->setText(toQt(result.message));
    hide();
    Q_EMIT finished(true);
}
