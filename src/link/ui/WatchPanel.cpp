#include "link/ui/WatchPanel.h"

#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

constexpr char Enter = 13;
constexpr char CtrlK = 11;

// The key as the watch table takes it: Enter and Ctrl-K by their codes, others by their character.
char keyCode(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return Enter;
    if (event->key() == Qt::Key_K && (event->modifiers() & Qt::ControlModifier)) return CtrlK;
    const QByteArray text = event->text().toLatin1();
    return text.isEmpty() ? 0 : text.at(0);
}

// The editor of a value cell: Enter and Ctrl-K store the text and send it; every key holds back the poll.
class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(WatchPanel& panel, QTableWidget* grid) : QStyledItemDelegate(grid), panel_(panel), grid_(grid) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const char key = keyCode(static_cast<QKeyEvent*>(event));
            const int row = grid_->currentRow();
            const int column = grid_->currentColumn();
            if (key == Enter || key == CtrlK) {
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                panel_.keyIn(row, column, key);
                return true;
            }
            panel_.keyIn(row, column, key);
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    WatchPanel& panel_;
    QTableWidget* grid_;
};

}  // namespace

WatchGrid::WatchGrid(WatchPanel& panel) : QTableWidget(z7::WatchTable::Rows + 1, 4, &panel), panel_(panel) {
    setObjectName("WatchGrid");
    setAccessibleName("Watch Window");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setItemDelegate(new ValueDelegate(panel, this));
    const int widths[] = {150, 110, 150, 110};
    for (int c = 0; c < 4; ++c) setColumnWidth(c, widths[c]);
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, 21);
}

void WatchGrid::keyPressEvent(QKeyEvent* event) {
    panel_.keyIn(currentRow(), currentColumn(), keyCode(event));
    QTableWidget::keyPressEvent(event);
}

void WatchGrid::dragEnterEvent(QDragEnterEvent* event) {
    // Any source is taken; the cell under the pointer decides at the drop.
    event->acceptProposedAction();
}

void WatchGrid::dragMoveEvent(QDragMoveEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && WatchPanel::slotOf(at.row(), at.column()) > 0 && !WatchPanel::isValueColumn(at.column())) {
        setCurrentCell(at.row(), at.column());
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void WatchGrid::dropEvent(QDropEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    const auto entry = z7ui::draggedEntry(event->mimeData());
    const QString name = entry ? entry->name : event->mimeData()->text();
    if (at.isValid() && panel_.dropOn(at.row(), at.column(), name))
        event->acceptProposedAction();
    else
        event->ignore();
}

WatchPanel::WatchPanel(z7::WatchTable& watch, QWidget* parent)
    : QGroupBox("Watch Window", parent), watch_(watch), grid_(new WatchGrid(*this)) {
    setObjectName("GroupBox24");
    grid_->setGeometry(8, 20, 529, 322);
    connect(grid_, &QTableWidget::itemChanged, this, &WatchPanel::cellEdited);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (slotOf(row, column) < 0 || !isValueColumn(column)) return;
        watch_.clickValue(slotOf(row, column));
        refresh();
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (slotOf(row, column) < 0 || !isValueColumn(column)) return;
        watch_.doubleClickValue(slotOf(row, column));
        refresh();
    });
    struct Button {
        const char* caption;
        const char* name;
        int left;
    };
    const Button buttons[] = {{"Clr Values", "BitBtn16", 8}, {"Clr Table  ", "BitBtn17", 100}, {"Cancel", "BitBtn18", 449}};
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        button->setGeometry(b.left, 352, 88, 28);
    }
    connect(button("Clr Values"), &QPushButton::clicked, this, [this] {
        watch_.clearValues();
        refresh();
    });
    connect(button("Clr Table  "), &QPushButton::clicked, this, [this] {
        watch_.clearTable();
        refresh();
    });
    connect(button("Cancel"), &QPushButton::clicked, this, &WatchPanel::cancelClicked);
    refresh();
}

QPushButton* WatchPanel::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

int WatchPanel::slotOf(int row, int column) {
    if (column < 0 || column > 3) return -1;
    return z7::WatchTable::slotOf(row, column >= 2);
}

void WatchPanel::keyIn(int row, int column, char key) {
    watch_.keyPress(slotOf(row, column), isValueColumn(column), key);
}

bool WatchPanel::dropOn(int row, int column, const QString& name) {
    const int slot = slotOf(row, column);
    if (slot < 0 || isValueColumn(column) || name.isEmpty()) return false;
    watch_.drop(row, column >= 2, fromQt(name));
    refresh();
    return true;
}

void WatchPanel::cellEdited(QTableWidgetItem* item) {
    if (filling_ || !isValueColumn(item->column())) return;
    const int slot = slotOf(item->row(), item->column());
    if (slot > 0) watch_.setValueText(slot, fromQt(item->text()));
}

void WatchPanel::refresh() {
    filling_ = true;
    auto cell = [this](int row, int column) {
        QTableWidgetItem* item = grid_->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            grid_->setItem(row, column, item);
        }
        return item;
    };
    const auto& headers = z7::WatchTable::headers();
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem* header = cell(0, c);
        header->setText(toQt(headers[static_cast<std::size_t>(c)]));
        header->setFlags(Qt::ItemIsEnabled);
        header->setBackground(palette().button());
    }
    // A cell being typed into keeps what the user typed until Enter.
    const QModelIndex editing = grid_->editing() ? grid_->currentIndex() : QModelIndex();
    for (int row = 1; row <= z7::WatchTable::Rows; ++row) {
        for (int pair = 0; pair < 2; ++pair) {
            const int slot = z7::WatchTable::slotOf(row, pair == 1);
            QTableWidgetItem* variable = cell(row, pair * 2);
            variable->setText(toQt(watch_.variable(slot)));
            variable->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            QTableWidgetItem* value = cell(row, pair * 2 + 1);
            if (!(editing.row() == row && editing.column() == pair * 2 + 1)) value->setText(toQt(watch_.value(slot)));
            value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            value->setBackground(watch_.pokeMode(slot) ? QBrush(Qt::yellow) : QBrush());
        }
    }
    filling_ = false;
}
