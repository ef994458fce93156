#include "doc/ui/DocumentationPanel.h"

#include "uikit/LoadProgressPanel.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

struct Section {
    const char* caption;
    bool z7::DocumentationChoices::*choice;
};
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

}  // namespace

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
        sections_[i]->setChecked(defaults.*sectionList[i].choice);
    }
    generate_->setGeometry(8, 340, 177, 28);
    cancel_->setGeometry(8, 376, 177, 28);
    connect(generate_, &QPushButton::clicked, this, &DocumentationPanel::generateClicked);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
}

void DocumentationPanel::open(const z7::Project& project) {
    fileName_->setText(toQt(z7::documentationFileNameFor(project.fileName)));
}

z7::DocumentationChoices DocumentationPanel::choices() const {
    z7::DocumentationChoices c;
    for (std::size_t i = 0; i < sections_.size(); ++i) c.*sectionList[i].choice = sections_[i]->isChecked();
    return c;
}

bool DocumentationPanel::generate(const z7::Project& project, const z7::ModuleLibrary& library,
                                  const z7::Preferences& preferences) {
    if (running_) return false;
    const std::string path = fromQt(fileName_->text().trimmed());
    if (path.empty()) {
        dialogs_.error("Enter the documentation file name first.");
        return false;
    }
    running_ = true;
    Q_EMIT busyChanged(true);
    setEnabled(false);
    z7::DocumentationSettings settings;
    settings.systemDirectory = preferences.systemDirectory;
    settings.alphabetizeModules = preferences.alphabetizeModules;
    settings.choices = choices();
    const QString caption = z7::DocumentationProgress::Caption;
    const QString label = z7::DocumentationProgress::Label;
    const QColor green(QRgb(z7::DocumentationProgress::GaugeColour));
    QString step;
    int gauge = 0;
    progress_->showProgress(caption, label, 0, green, step);
    z7::DocumentationProgress hooks;
    hooks.step = [&](const std::string& text) {
        step = toQt(text);
        progress_->showProgress(caption, label, gauge, green, step);
        QApplication::processEvents();
    };
    hooks.gauge = [&](int value) {
        if (value == gauge) return;
        gauge = value;
        progress_->showProgress(caption, label, gauge, green, step);
        QApplication::processEvents();
    };
    const z7::DocumentationResult result = z7::GenerateDocumentation(project, library, settings, path, hooks);
    progress_->hide();
    setEnabled(true);
    running_ = false;
    Q_EMIT busyChanged(false);
    if (!result.ok) {
        dialogs_.error(result.message);
        return false;
    }
    status_->setText(toQt(result.message));
    hide();
    return true;
}
