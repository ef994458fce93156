/*
 * Lays out a caption, a single-selection list and three stacked buttons, and leaves what the
 * buttons do to the page's owner. fill rebuilds the list in case-insensitive order and selects the
 * previous name again when it is still listed. selectedName reads the current item only while that
 * item is actually selected.
 */
#include "compiler/ui/TableListPage.h"

#include "app/Text.h"
#include "uikit/QtText.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using z7ui::fromQt;
using z7ui::toQt;

TableListPage::TableListPage(const QString& caption, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(caption);
    layout->addWidget(label);
    list_ = new QListWidget;
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(caption);
    label->setBuddy(list_);
    layout->addWidget(list_);
    auto* buttons = new QVBoxLayout;
    // The captions are padded with spaces; the accessible names use the trimmed text.
    new_ = new QPushButton("  New Table ");
    edit_ = new QPushButton("Edit Table  ");
    delete_ = new QPushButton("Delete Table");
    for (QPushButton* button : {new_, edit_, delete_}) {
        button->setAccessibleName(button->text().trimmed());
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    z7::activationClicks(list_, edit_);
    z7::exposeCaptions(this);
}

void TableListPage::fill(std::vector<std::string> names) {
    // Read before clear(), which drops the selection; when nothing was selected, nothing is
    // selected again.
    const std::string selected = selectedName();
    z7::sortNoCase(names);
    list_->clear();
    for (const std::string& name : names) {
        list_->addItem(toQt(name));
        if (!selected.empty() && name == selected) list_->setCurrentRow(list_->count() - 1);
    }
}

std::string TableListPage::selectedName() const {
    const QListWidgetItem* item = list_->currentItem();
    // The current item can remain after its selection is gone, so an unselected current item
    // counts as no choice.
    return item && item->isSelected() ? fromQt(item->text()) : std::string {};
}
