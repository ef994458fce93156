/*
 * The watch grid and its panel. Every user action (a key, a click on a value, a drop on a name
 * cell, an edited value, a button) is handed to the WatchTable, and refresh then pulls the table's
 * state into the model. keyCode turns Qt keys into the characters the table expects. The grid's
 * keyPressEvent and the value editor's event filter both call keyIn, so the table sees keys
 * whether or not a cell is being edited. refresh passes the cell that is being edited, so its
 * editor keeps the text typed into it.
 */
#include "link/ui/WatchPanel.h"

#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"
#include "link/ui/WatchModel.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

using z7ui::fromQt;

namespace {

// Enter is the carriage-return code and Ctrl-K is 11; other keys go to the table as their first
// Latin-1 character.
constexpr char Enter = 13;
constexpr char CtrlK = 11;

// The key as the watch table takes it: Enter and Ctrl-K by their codes, others by their character.
char keyCode(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return Enter;
    if (event->key() == Qt::Key_K && (event->modifiers() & Qt::ControlModifier)) return CtrlK;
    const QByteArray text = event->text().toLatin1();
    // Keys with no text, such as arrows or function keys, give 0.
    return text.isEmpty() ? 0 : text.at(0);
}

// The editor of a value cell: Enter and Ctrl-K store the text and send it; every key holds back the poll.
class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(WatchPanel& panel, QTableView* grid) : QStyledItemDelegate(grid), panel_(panel), grid_(grid) {}

protected:
    // The delegate is installed as the event filter of each editor it creates, so it sees the
    // editor's key presses before the editor does. Row and column come from the grid's current
    // index, which is the cell being edited.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const char key = keyCode(static_cast<QKeyEvent*>(event));
            const int row = grid_->currentIndex().row();
            const int column = grid_->currentIndex().column();
            if (key == Enter || key == CtrlK) {
                // commitData runs the model's setData, and through valueEdited the table's
                // setValueText, before keyIn sees the key. Returning true keeps the editor from
                // also handling Enter.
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
    QTableView* grid_;
};

}  // namespace

// With AnyKeyPressed, typing on a selected cell opens its editor. Drops have to be enabled on the
// viewport as well, because a table view receives drag events there.
WatchGrid::WatchGrid(WatchPanel& panel) : QTableView(&panel), panel_(panel) {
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
}

// The section sizes are set after the model is attached, because the headers take their sections
// from the model.
void WatchGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    z7ui::setSectionSizes(horizontalHeader(), {150, 110, 150, 110});
    z7ui::setDefaultSectionSize(verticalHeader(), 21);
}

void WatchGrid::keyPressEvent(QKeyEvent* event) {
    // The table sees the key first; the view's default handling, which may open an editor, runs
    // afterwards.
    panel_.keyIn(currentIndex().row(), currentIndex().column(), keyCode(event));
    QTableView::keyPressEvent(event);
}

void WatchGrid::dragEnterEvent(QDragEnterEvent* event) {
    // Any source is taken; the cell under the pointer decides at the drop.
    event->acceptProposedAction();
}

void WatchGrid::dragMoveEvent(QDragMoveEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    // Only name cells with a positive slot accept the drag, and the current cell follows the
    // pointer so the user sees the target. Header and value cells refuse it.
    if (at.isValid() && WatchPanel::slotOf(at.row(), at.column()) > 0 && !WatchPanel::isValueColumn(at.column())) {
        setCurrentIndex(at);
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void WatchGrid::dropEvent(QDropEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    const auto entry = z7ui::draggedEntry(event->mimeData());
    // A dragged database entry gives its name; any other drop falls back to the plain text of the
    // data. dropOn refuses an empty name.
    const QString name = entry ? entry->name : event->mimeData()->text();
    if (at.isValid() && panel_.dropOn(at.row(), at.column(), name))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The model takes the group box's button brush for its header row. The order here is needed: grid_
// is built before model_, and setModel is called in the body.
WatchPanel::WatchPanel(z7::WatchTable& watch, QWidget* parent)
    : QGroupBox("Watch Window", parent), watch_(watch), grid_(new WatchGrid(*this)),
      model_(new WatchModel(watch, palette().button(), this)) {
    setObjectName("GroupBox24");
    grid_->setModel(model_);
    z7ui::place(grid_, {8, 20, 529, 322});
    connect(model_, &WatchModel::valueEdited, this, &WatchPanel::cellEdited);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& at) {
        // Only value cells react to a click; header and name cells are ignored. refresh then shows
        // what the table did with the click.
        if (slotOf(at.row(), at.column()) < 0 || !isValueColumn(at.column())) return;
        watch_.clickValue(slotOf(at.row(), at.column()));
        refresh();
    });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (slotOf(at.row(), at.column()) < 0 || !isValueColumn(at.column())) return;
        watch_.doubleClickValue(slotOf(at.row(), at.column()));
        refresh();
    });
    struct Button {
        const char* caption;
        const char* name;
        int left;
    };
    // "Clr Table  " has trailing spaces. button() matches captions exactly, so the lookup below
    // uses the same padded string.
    const Button buttons[] = {{"Clr Values", "BitBtn16", 8}, {"Clr Table  ", "BitBtn17", 100},
                               {"Release All", "ReleaseAll", 192}, {"Add to Trend", "AddToTrend", 284},
                               {"Cancel", "BitBtn18", 449}};
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        z7ui::place(button, {b.left, 352, 88, 28});
    }
    connect(button("Clr Values"), &QPushButton::clicked, this, [this] {
        watch_.clearValues();
        refresh();
    });
    connect(button("Clr Table  "), &QPushButton::clicked, this, [this] {
        watch_.clearTable();
        refresh();
    });
    // The window asks first and releases the ladder view's forces too.
    connect(button("Release All"), &QPushButton::clicked, this, &WatchPanel::releaseAllClicked);
    connect(button("Cancel"), &QPushButton::clicked, this, &WatchPanel::cancelClicked);
    connect(button("Add to Trend"), &QPushButton::clicked, this, &WatchPanel::addToTrend);
    // The action belongs to the grid, and its WidgetWithChildrenShortcut context makes Ctrl+T work
    // while the grid or an open editor has focus. ActionsContextMenu lists the action as the
    // grid's context menu.
    auto* trend = new QAction("Add to Trend", grid_);
    trend->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    trend->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(trend, &QAction::triggered, this, &WatchPanel::addToTrend);
    grid_->addAction(trend);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    z7::escapeClicks(this, button("Cancel"));
    z7::exposeCaptions(this);
}

QPushButton* WatchPanel::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Columns 0 and 1 are the left pair and 2 and 3 the right pair; mapping the row to a slot is left
// to WatchTable::slotOf. Columns outside 0 to 3 give -1.
int WatchPanel::slotOf(int row, int column) {
    if (column < 0 || column > 3) return -1;
    return z7::WatchTable::slotOf(row, column >= 2);
}

// With no current cell, -1 goes to the table. addedToTrend is emitted only when the table reports
// that a variable was added.
void WatchPanel::addToTrend() {
    const QModelIndex at = grid_->currentIndex();
    // Either cell of a pair names the slot.
    if (watch_.addToTrend(at.isValid() ? slotOf(at.row(), at.column()) : -1)) Q_EMIT addedToTrend();
}

void WatchPanel::keyIn(int row, int column, char key) {
    watch_.keyPress(slotOf(row, column), isValueColumn(column), key);
}

bool WatchPanel::dropOn(int row, int column, const QString& name) {
    const int slot = slotOf(row, column);
    // Drops are refused on the header, on value cells and for empty names. The table takes the row
    // and the side of the pair, not the slot.
    if (slot < 0 || isValueColumn(column) || name.isEmpty()) return false;
    watch_.drop(row, column >= 2, fromQt(name));
    refresh();
    return true;
}

void WatchPanel::cellEdited(int slot, const QString& text) {
    // Only positive slots are written, so the header row's -1 cannot reach the table.
    if (slot > 0) watch_.setValueText(slot, fromQt(text));
}

// When an editor is open, its cell is passed so that refresh leaves the typed text alone.
void WatchPanel::refresh() { model_->refresh(grid_->editing() ? grid_->currentIndex() : QModelIndex()); }
