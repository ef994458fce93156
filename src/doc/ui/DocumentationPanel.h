#pragma once
// "Documentation Choices": the file name, the ten sections and "Generate", which writes the
// document on a thread of its own while the progress group shows each part and the window keeps
// answering; the progress group's Cancel stops it.
#include "app/Dialogs.h"
#include "app/Preferences.h"
#include "app/Project.h"
#include "uikit/BackgroundJob.h"
#include "doc/Documentation.h"
#include "library/ModuleLibrary.h"

#include <QGroupBox>

#include <array>
#include <memory>

class LoadProgressPanel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DocumentationPanel : public QGroupBox {
    Q_OBJECT
public:
    // progress is the progress group, status the status bar's message panel.
    DocumentationPanel(LoadProgressPanel* progress, QLabel* status, z7::Dialogs& dialogs, QWidget* parent = nullptr);
    ~DocumentationPanel() override;

    // "Document": the project's full file name followed by ".Txt".
    void open(const z7::Project& project);
    // "Generate": documents a copy of the project; false when it did not start (the reason told to
    // the user). finished(written) follows when it is over: false when nothing was written (the
    // reason told, or Cancel pressed; the choices stay).
    bool generate(const z7::Project& project, const z7::ModuleLibrary& library, const z7::Preferences& preferences);
    bool running() const { return background_.running(); }

    z7::DocumentationChoices choices() const;
    QLineEdit* fileNameEdit() const { return fileName_; }
    // In the order of "Sections to be included in file:".
    QCheckBox* section(int index) const { return sections_[static_cast<std::size_t>(index)]; }
    QPushButton* generateButton() const { return generate_; }
    QPushButton* cancelButton() const { return cancel_; }

public Q_SLOTS:
    void cancel();

Q_SIGNALS:
    void generateClicked();
    // While the document is written the window holds every command that could change the project.
    void busyChanged(bool busy);
    void finished(bool written);

private:
    struct Job;
    void showStep(const QString& step, int gauge);
    void finish();

    LoadProgressPanel* progress_;
    QLabel* status_;
    z7::Dialogs& dialogs_;
    QLineEdit* fileName_;
    std::array<QCheckBox*, 10> sections_{};
    QPushButton* generate_;
    QPushButton* cancel_;
    std::unique_ptr<Job> job_;
    BackgroundJob background_ {nullptr};  // declared last: it ends the thread before the job goes
};
