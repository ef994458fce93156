/*
 * Ties the two list boxes and four buttons of the BASIC page to BasicProjectModules. Choosing a
 * file goes to selectFile, and the buttons call the open and delete commands with the current
 * selection. Opens that succeed are passed on as signals. refreshFiles reloads the file list from
 * the model, and fill rebuilds the project list from ProjectLists.
 */
#include "basic/ui/BasicModulesTab.h"

#include "app/Files.h"
#include "app/Text.h"
#include "uikit/QtText.h"
#include "uikit/PanelKeys.h"
#include "basic/BasicProjectModules.h"
#include "library/ProjectLists.h"
#include "library/ui/LibraryTabs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using z7ui::fromQt;
using z7ui::toQt;

// The parent &tabs ties this object's lifetime to the tabs. basicDirectory_ is a reference, so
// each refresh and each Open Editor reads the string's current contents, and the string must
// outlive this object.
BasicModulesTab::BasicModulesTab(z7::BasicProjectModules& modules, const std::string& basicDirectory, LibraryTabs& tabs)
    : QObject(&tabs), modules_(modules), basicDirectory_(basicDirectory), tabs_(tabs) {
    // Each group puts its list across both columns, with the two buttons below it.
    auto group = [](QGroupBox* box, QListWidget* list, QPushButton* left, QPushButton* right) {
        auto* layout = new QGridLayout(box);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(4);
        layout->addWidget(list, 0, 0, 1, 2);
        layout->addWidget(left, 1, 0);
        layout->addWidget(right, 1, 1);
    };
    files_ = new QListWidget;
    files_->setObjectName("FileListBox2");
    files_->setAccessibleName("BASIC Module Library");
    openEditor_ = new QPushButton("  Open Editor ");
    openEditor_->setObjectName("BitBtn4");
    openForProject_ = new QPushButton("Open For Proj");
    openForProject_->setObjectName("BitBtn5");
    group(tabs.basicLibraryGroup(), files_, openEditor_, openForProject_);

    project_ = new QListWidget;
    project_->setObjectName("ListBox39");
    project_->setAccessibleName("Basic Modules in Project");
    editModule_ = new QPushButton("  Edit Module   ");
    editModule_->setObjectName("BitBtn6");
    delete_ = new QPushButton("Delete from Proj");
    delete_->setObjectName("BitBtn7");
    group(tabs.basicProjectGroup(), project_, editModule_, delete_);

    connect(files_, &QListWidget::currentRowChanged, this, [this](int row) { modules_.selectFile(row); });
    connect(&tabs, &LibraryTabs::basicEntered, this, &BasicModulesTab::refreshFiles);
    connect(openEditor_, &QPushButton::clicked, this, [this] {
        const std::string file = modules_.editorFile();
        // With no file selected, the signal carries an empty path.
        Q_EMIT openEditorClicked(file.empty() ? QString() : toQt(z7::pathIn(basicDirectory_, file)));
    });
    connect(openForProject_, &QPushButton::clicked, this, [this] {
        if (modules_.openBasicNew()) Q_EMIT workspaceOpened();
    });
    connect(editModule_, &QPushButton::clicked, this, [this] {
        if (modules_.openBasicEdit(selectedProjectLine())) Q_EMIT workspaceOpened();
    });
    // Delete emits no signal here; the lists are rebuilt through the model's onListsChanged
    // callback.
    connect(delete_, &QPushButton::clicked, this, [this] { modules_.deleteFromProject(selectedProjectLine()); });
    z7::activationClicks(files_, openEditor_);
    z7::activationClicks(project_, editModule_);
}

void BasicModulesTab::refreshFiles() {
    modules_.refreshFiles(basicDirectory_);
    // Blocking signals keeps clear and setCurrentRow from reaching selectFile; the model has
    // already reset the selection.
    const QSignalBlocker quiet(files_);
    files_->clear();
    for (const std::string& name : modules_.files()) files_->addItem(toQt(name));
    files_->setCurrentRow(-1);
    files_->clearSelection();
    tabs_.basicProjectGroup()->raise();
}

void BasicModulesTab::fill(const z7::ProjectLists& lists) {
    // The lines are copied so that the caller's ProjectLists is left unsorted.
    std::vector<std::string> lines = lists.basicModuleLines;
    z7::sortNoCase(lines);
    project_->clear();
    for (const std::string& line : lines) project_->addItem(toQt(line));
}

std::string BasicModulesTab::selectedProjectLine() const {
    const QListWidgetItem* item = project_->currentItem();
    // A current item that is not selected counts as no selection, so the commands report that a
    // module must be selected first.
    return item && item->isSelected() ? fromQt(item->text()) : std::string();
}
