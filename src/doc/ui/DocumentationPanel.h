#pragma once
// "Documentation Choices": the file name, the ten sections and "Generate", which writes the
// document while the progress group shows each part and the window keeps answering.
#include "app/Dialogs.h"
#include "app/Preferences.h"
#include "app/Project.h"
#include "doc/Documentation.h"
#include "library/ModuleLibrary.h"

#include <QGroupBox>

#include <array>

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

    // "Document": the project's full file name followed by ".Txt".
    void open(const z7::Project& project);
    // "Generate": false when nothing was written (the reason told to the user; the choices stay).
    bool generate(const z7::Project& project, const z7::ModuleLibrary& library, const z7::Preferences& preferences);
    bool running() const { return running_; }

    z7::DocumentationChoices choices() const;
    QLineEdit* fileNameEdit() const { return fileName_; }
    // In the order of "Sections to be included in file:".
    QCheckBox* section(int index) const { return sections_[static_cast<std::size_t>(index)]; }
    QPushButton* generateButton() const { return generate_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void generateClicked();
    // Generation lets events run: the window holds every command that could change the project.
    void busyChanged(bool busy);

private:
    LoadProgressPanel* progress_;
    QLabel* status_;
    z7::Dialogs& dialogs_;
    QLineEdit* fileName_;
    std::array<QCheckBox*, 10> sections_{};
    QPushButton* generate_;
    QPushButton* cancel_;
    bool running_ = false;
};
