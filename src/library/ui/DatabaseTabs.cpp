#include "library/ui/DatabaseTabs.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"
#include "uikit/WrappingTabBar.h"

#include "library/ProjectLists.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>
#include <QTableWidget>
#include <QVBoxLayout>

using z7::DatabaseKind;

using z7ui::fromQt;
using z7ui::toQt;

namespace {


// A name list whose items are dragged as database entries; the TX list is never a drag source.
class DatabaseNameList : public QListWidget {
public:
    DatabaseNameList(DatabaseKind kind, QWidget* parent = nullptr) : QListWidget(parent), kind_(kind) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        if (kind != DatabaseKind::Tx) {
            setDragEnabled(true);
            setDragDropMode(QAbstractItemView::DragOnly);
        }
    }

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        if (items.isEmpty()) return nullptr;
        return z7ui::makeDatabaseMime(z7::letterOf(kind_), items.first()->text());
    }

private:
    DatabaseKind kind_;
};

struct DatabaseTab {
    DatabaseKind kind;
    QStringList gridHeaders;
};

const QStringList telemetryHeaders = {"Port", "Source", "Dest.", "Word", "Bit", "Name", "Mult", "Type", "Value", "Address"};

}  // namespace

DatabaseTabs::DatabaseTabs(QWidget* parent) : QTabWidget(parent) {
    setObjectName("DatabaseTabs");
    // Named as the caption above it, which is a label of its own.
    setAccessibleName("Z7 DATABASES");
    // Six captions do not fit one row of the column: they wrap, none behind scroll arrows.
    setTabBar(new WrappingTabBar(this));
    const DatabaseTab tabs[] = {
        {DatabaseKind::Float, {"Name", "Value", "Address"}},
        {DatabaseKind::Integer, {"Name", "Value", "Address"}},
        {DatabaseKind::Status, {"Name", "Value", "Address", "Bit"}},
        {DatabaseKind::Tx, telemetryHeaders},
        {DatabaseKind::Rx, telemetryHeaders},
        {DatabaseKind::String, {"Name", "Value", "Address"}},
    };
    for (const DatabaseTab& tab : tabs) {
        const int k = static_cast<int>(tab.kind);
        auto* page = new QWidget;
        // Only one of the two is ever visible, so each takes the whole page.
        auto* stack = new QVBoxLayout(page);
        stack->setContentsMargins(2, 2, 2, 2);
        auto* list = new DatabaseNameList(tab.kind);
        list->setObjectName(QString("NameList") + z7::letterOf(tab.kind));
        auto* grid = new QTableWidget(0, static_cast<int>(tab.gridHeaders.size()));
        grid->setObjectName(QString("Grid") + z7::letterOf(tab.kind));
        grid->setHorizontalHeaderLabels(tab.gridHeaders);
        grid->verticalHeader()->hide();
        // The side is narrow: value and address columns take what their texts need, so an address
        // is never cut off, and the name column the rest (the telemetry grids scroll).
        QHeaderView* header = grid->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        if (tab.gridHeaders.size() <= 4) header->setSectionResizeMode(0, QHeaderView::Stretch);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        stack->addWidget(list);
        stack->addWidget(grid);
        grid->hide();
        lists_[k] = list;
        grids_[k] = grid;
        addTab(page, z7::tabCaptionOf(tab.kind));
        const char letter = z7::letterOf(tab.kind);
        connect(list, &QListWidget::itemPressed, this,
                [this, letter](QListWidgetItem* item) { Q_EMIT entryPressed(item->text(), letter); });
    }
}

void DatabaseTabs::writeTelemetryHeaders() {
    grid(DatabaseKind::Tx)->setHorizontalHeaderLabels(telemetryHeaders);
    grid(DatabaseKind::Rx)->setHorizontalHeaderLabels(telemetryHeaders);
}

void DatabaseTabs::fill(const z7::ProjectLists& projectLists) {
    for (int k = 0; k < z7::DatabaseKindCount; ++k) {
        QListWidget* list = lists_[k];
        list->clear();
        for (const std::string& name : projectLists.sortedNames(static_cast<DatabaseKind>(k))) list->addItem(toQt(name));
    }
}

void DatabaseTabs::showGrids(bool grids) {
    gridsShown_ = grids;
    for (int k = 0; k < z7::DatabaseKindCount; ++k) {
        lists_[k]->setVisible(!grids);
        grids_[k]->setVisible(grids);
    }
}
