/*
 * Shows the editor's grid to a Qt view without copying any cells: every count, cell and header is
 * read from the editor on demand. View rows are shifted by one, because editor row 0 holds the
 * column titles shown as the horizontal header. Edits and drops go to the editor, and the view is
 * then told which single row changed; reload resets everything after the shape changes.
 */
#include "compiler/ui/TableGridModel.h"

#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"
#include "compiler/TableEditor.h"

#include <QBrush>
#include <QPalette>

using z7ui::fromQt;
using z7ui::toQt;

TableGridModel::TableGridModel(z7::TableEditor& editor, QObject* parent) : QAbstractTableModel(parent), editor_(editor) {}

// An empty reset: the cells live in the editor, so resetting only makes views read the counts and
// cells again.
void TableGridModel::reload() {
    beginResetModel();
    endResetModel();
}

// Takes the editor's numbering; e.g. editor row 3 refreshes view row 2 across every column, and
// numbers outside 1 to rowCount() are ignored.
void TableGridModel::rowChanged(int editorRow) {
    if (editorRow < 1 || editorRow > rowCount()) return;
    Q_EMIT dataChanged(index(editorRow - 1, 0), index(editorRow - 1, columnCount() - 1));
}

// One less than the editor's rows, since the editor's row 0 becomes the header.
int TableGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : editor_.gridRows() - 1; }

int TableGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : editor_.gridColumns(); }

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return toQt(editor_.cell(index.column(), index.row() + 1));
    // The row numbers and the outputs are the editor's, not typed: drawn like a fixed column.
    if (role == Qt::BackgroundRole && (index.column() == z7::TgNumber || index.column() == editor_.outputColumn()))
        return QPalette().brush(QPalette::Button);
    if (role == Qt::TextAlignmentRole && index.column() == z7::TgNumber) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    if (orientation == Qt::Horizontal) return section < columnCount() ? toQt(editor_.cell(section, 0)) : QVariant();
    // View rows are numbered from 1 in the vertical header.
    return section + 1;
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // Only columns from TgRowName up to, but not including, the editor's output column can be
    // edited.
    if (index.column() >= z7::TgRowName && index.column() < editor_.outputColumn()) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    if (!editor_.editCell(index.column(), index.row() + 1, fromQt(value.toString()))) return false;
    rowChanged(index.row() + 1);  // a row name also changes the row's OUTPUT
    return true;
}

QStringList TableGridModel::mimeTypes() const { return {z7ui::DatabaseMimeType}; }

bool TableGridModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const {
    // Every cell takes the drag; the editor refuses the columns it refuses, with its message.
    return z7ui::draggedEntry(data).has_value();
}

bool TableGridModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex& parent) {
    const auto entry = z7ui::draggedEntry(data);
    // A drop that lands on no cell is refused.
    if (!entry || !parent.isValid()) return false;
    editor_.dropOnGrid(parent.column(), parent.row() + 1, fromQt(entry->name));
    rowChanged(parent.row() + 1);
    return true;
}
