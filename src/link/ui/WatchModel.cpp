/*
 * A table model for the watch grid that keeps its own copy (shown_) of every cell: row 0 holds the
 * headers, rows 1 to Rows hold the table's slots, four columns each. data answers only from that
 * copy. refresh reads each cell again from the WatchTable through current and emits dataChanged
 * only for cells that differ. setData stores the typed text in the copy and passes it on as
 * valueEdited with the cell's slot, and the table's own version arrives at the next refresh.
 */
#include "link/ui/WatchModel.h"

#include "uikit/QtText.h"
#include "link/ui/WatchPanel.h"

using z7ui::toQt;

WatchModel::WatchModel(const z7::WatchTable& watch, const QBrush& headerBrush, QObject* parent)
    : QAbstractTableModel(parent), watch_(watch), headerBrush_(headerBrush) {
    // The copy starts equal to the table, so the first refresh emits nothing for cells that have
    // not changed.
    for (int row = 0; row <= z7::WatchTable::Rows; ++row)
        for (int column = 0; column < 4; ++column) shown(row, column) = current(row, column);
}

// The model is flat: a valid parent has no children, so the view asks for rows and columns only at
// the root.
int WatchModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : z7::WatchTable::Rows + 1; }

int WatchModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

// Header cells carry only text. Name cells carry the variable's text with both marks false. Value
// cells also carry the poke and forced marks of their slot.
WatchModel::Shown WatchModel::current(int row, int column) const {
    if (row == 0) return {toQt(z7::WatchTable::headers()[static_cast<std::size_t>(column)])};
    const int slot = WatchPanel::slotOf(row, column);
    if (!WatchPanel::isValueColumn(column)) return {toQt(watch_.variable(slot))};
    return {toQt(watch_.value(slot)), watch_.pokeMode(slot), watch_.forced(slot)};
}

QVariant WatchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The copy is stored row by row, four cells per row, at index row * 4 + column.
    const Shown& cell = shown(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::BackgroundRole:
        // The header row uses the brush given at construction; a poke cell is yellow, and other
        // cells keep the view's default background.
        if (index.row() == 0) return headerBrush_;
        if (cell.poke) return QBrush(Qt::yellow);
        return {};
    case Qt::ForegroundRole:
        if (cell.forced) return QBrush(Qt::red);
        return {};
    case Qt::ToolTipRole:
        if (cell.forced) return QString("FORCED");
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags WatchModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.row() == 0) return Qt::ItemIsEnabled;
    if (WatchPanel::isValueColumn(index.column())) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool WatchModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only value cells of rows 1 and below are editable, so edits to the header or to name cells
    // are refused here even if a view offers them.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    Shown& cell = shown(index.row(), index.column());
    cell.text = value.toString();
    Q_EMIT dataChanged(index, index);
    // The view repaints the typed text first; valueEdited then hands the text to the panel with
    // the slot worked out from the row and column.
    Q_EMIT valueEdited(WatchPanel::slotOf(index.row(), index.column()), cell.text);
    return true;
}

// Row 0 is skipped because the headers never change after construction.
void WatchModel::refresh(const QModelIndex& editing) {
    for (int row = 1; row <= z7::WatchTable::Rows; ++row)
        for (int column = 0; column < 4; ++column) {
            const Shown now = current(row, column);
            Shown& was = shown(row, column);
            if (now == was) continue;
            // The marks of the cell being edited are copied without emitting dataChanged, so the
            // open editor is not refilled. Its text still differs from the table, so the first
            // refresh after the edit ends shows the table's text.
            if (editing.isValid() && editing.row() == row && editing.column() == column) {
                // A change would be written into the open editor: only the marks are taken.
                was.poke = now.poke;
                was.forced = now.forced;
                continue;
            }
            was = now;
            const QModelIndex at = index(row, column);
            Q_EMIT dataChanged(at, at);
        }
}
