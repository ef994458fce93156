/*
 * Lists the project's module instances in five category tabs and turns the five buttons into
 * signals. fill() rebuilds every list from the project lists and keeps each list's selection and
 * scroll position. selectedLine() reads only the list on the visible tab.
 */
#include "library/ui/ProjectModulesPanel.h"

#include "library/ModuleLibrary.h"
#include "library/ProjectLists.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

ProjectModulesPanel::ProjectModulesPanel(QWidget* parent) : QGroupBox("Modules in this Z7 Project", parent) {
    setObjectName("ProjectModulesPanel");
    tabs_ = new QTabWidget(this);
    z7ui::place(tabs_, {8, 20, 329, 257});
    // lists_ is indexed by category from 1 to 5, and slot 0 stays empty.
    for (int category = 1; category <= z7::CategoryCount; ++category) {
        auto* list = new QListWidget;
        list->setObjectName(QString("ProjectList%1").arg(category));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        lists_[category] = list;
        tabs_->addTab(list, z7::projectTabCaption(category));
    }
    struct ButtonSignal {
        const char* caption;
        void (ProjectModulesPanel::*signal)();
    };
    const ButtonSignal buttons[] = {{"Details", &ProjectModulesPanel::detailsClicked},
                                  {" Tree   ", &ProjectModulesPanel::treeClicked},
                                  {"Delete", &ProjectModulesPanel::deleteClicked},
                                  {"Clone", &ProjectModulesPanel::cloneClicked},
                                  {"Search", &ProjectModulesPanel::searchClicked}};
    // The buttons are placed left to right at 8, 74, 140, 206 and 272.
    int left = 8;
    for (const ButtonSignal& entry : buttons) {
        auto* button = new QPushButton(entry.caption, this);
        z7ui::place(button, {left, 285, 62, 26});
        left += 66;
        connect(button, &QPushButton::clicked, this, entry.signal);
        // The Details button is also tied to every category list through activationClicks.
        if (entry.signal == &ProjectModulesPanel::detailsClicked)
            for (int category = 1; category <= z7::CategoryCount; ++category) z7::activationClicks(lists_[category], button);
    }
    z7::exposeCaptions(this);
}

QListWidget* ProjectModulesPanel::list(int category) const {
    return category >= 1 && category <= z7::CategoryCount ? lists_[category] : nullptr;
}

// If row 4 was selected and the refilled list has only 3 lines, nothing stays selected.
void ProjectModulesPanel::fill(const z7::ProjectLists& projectLists) {
    for (int category = 1; category <= z7::CategoryCount; ++category) {
        QListWidget* list = lists_[category];
        const int selected = list->currentRow();
        const int top = list->verticalScrollBar()->value();
        list->clear();
        for (const std::string& line : projectLists.sortedModules(category))
            list->addItem(QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size())));
        if (selected >= 0 && selected < list->count()) list->setCurrentRow(selected);
        // The scroll value is restored after the refill, and QScrollBar clamps it to the new
        // range.
        list->verticalScrollBar()->setValue(top);
    }
}

std::string ProjectModulesPanel::selectedLine() const {
    const auto* list = qobject_cast<const QListWidget*>(tabs_->currentWidget());
    // Empty when the visible tab has no current item, or its current item is not selected.
    if (!list || !list->currentItem() || !list->currentItem()->isSelected()) return {};
    // The text goes back to local 8-bit, matching fromLocal8Bit in fill().
    return list->currentItem()->text().toLocal8Bit().toStdString();
}
