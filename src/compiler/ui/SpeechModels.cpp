/*
 * Presents the speech report editor's grids to Qt views and carries phrases through drag and drop.
 * SpeechLinesModel shows editor rows 1 and up, using editor row 0 as its column headings, so model
 * row n is editor row n + 1. SpeechPhraseModel lists the project's phrases by number and lets them
 * be edited and dragged. A phrase drag carries the phrase number under SpeechPhraseMimeType and
 * its text as plain text. draggedSpeechPhrase is the one check both models use to accept it.
 */
#include "compiler/ui/SpeechModels.h"

#include "app/Project.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"
#include "compiler/SpeechEditor.h"

#include <QMimeData>
#include <QPalette>

using z7ui::fromQt;
using z7ui::toQt;

// The number is stored as decimal text, which draggedSpeechPhrase reads back with toInt.
QMimeData* makeSpeechPhraseMime(int number, const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(SpeechPhraseMimeType, QByteArray::number(number));
    return data;
}

std::optional<int> draggedSpeechPhrase(const QMimeData* data) {
    if (!data || !data->hasFormat(SpeechPhraseMimeType)) return std::nullopt;
    bool ok = false;
    const int number = data->data(SpeechPhraseMimeType).toInt(&ok);
    // Numbers that do not parse, or that fall outside 1 to SpeechMessageCount, give nothing.
    if (!ok || number < 1 || number > z7::SpeechMessageCount) return std::nullopt;
    return number;
}

SpeechLinesModel::SpeechLinesModel(z7::SpeechEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor) {}

// A full reset, used when lines are inserted or deleted and the row count changes.
void SpeechLinesModel::reload() {
    beginResetModel();
    endResetModel();
}

void SpeechLinesModel::cellChanged(int column, int editorRow) {
    // Editor row 0 is the header row, so editor row r maps to model row r - 1; an index outside
    // the model is not signalled.
    const QModelIndex cell = index(editorRow - 1, column);
    if (cell.isValid()) Q_EMIT dataChanged(cell, cell);
}

int SpeechLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : editor_.gridRows() - 1; }

int SpeechLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : z7::SpeechGridColumns; }

QVariant SpeechLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    // Display text and stored value come from separate editor rows; the tooltip shows the stored
    // value only for non-empty cells past the line-number column.
    case Qt::AccessibleTextRole: return toQt(editor_.displayRow(index.row() + 1)[column]);
    case Qt::ToolTipRole: {
        // What is stored: the phrase number, or the variable with its format.
        const std::string& value = editor_.valueRow(index.row() + 1)[column];
        return index.column() > 0 && !value.empty() ? toQt(value) : QVariant();
    }
    // The line-number column is painted with the button colour.
    case Qt::BackgroundRole: return index.column() == 0 ? QPalette().brush(QPalette::Button) : QVariant();
    default: return {};
    }
}

QVariant SpeechLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? toQt(editor_.displayRow(0)[static_cast<std::size_t>(section)]) : QVariant();
    return section + 1;
}

Qt::ItemFlags SpeechLinesModel::flags(const QModelIndex& index) const {
    // An invalid index allows drops, which lets the view accept drags over the whole grid.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() > 0) flags |= Qt::ItemIsDropEnabled;
    return flags;
}

QStringList SpeechLinesModel::mimeTypes() const { return {z7ui::DatabaseMimeType, SpeechPhraseMimeType}; }

bool SpeechLinesModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex& parent) const {
    if (!draggedSpeechPhrase(data) && !z7ui::draggedEntry(data)) return false;
    // The line numbers take nothing.
    return !parent.isValid() || parent.column() > 0;
}

// The row and column arguments are ignored; the drop always lands on the cell under the pointer,
// shifted to its editor row.
bool SpeechLinesModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex& parent) {
    if (!parent.isValid() || parent.column() == 0) return false;
    const int row = parent.row() + 1;
    bool dropped = false;
    // A phrase drag is checked first, so its number and text are passed; otherwise the name of a
    // dragged database entry is used.
    if (const auto phrase = draggedSpeechPhrase(data)) dropped = editor_.dropOnGrid(parent.column(), row, fromQt(data->text()), *phrase);
    else if (const auto entry = z7ui::draggedEntry(data)) dropped = editor_.dropOnGrid(parent.column(), row, fromQt(entry->name));
    // The cell is redrawn even when the editor refused the drop.
    cellChanged(parent.column(), row);
    return dropped;
}

SpeechPhraseModel::SpeechPhraseModel(const z7::Project& project, z7::SpeechEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), project_(project), editor_(editor) {}

// Signals every cell of both columns as changed.
void SpeechPhraseModel::refresh() { Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }

int SpeechPhraseModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : z7::SpeechMessageCount; }

int SpeechPhraseModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SpeechPhraseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole) return {};
    const int number = index.row() + 1;
    if (index.column() == 0) return number;
    // Phrases are indexed by their number, which is the model row plus one.
    return toQt(project_.speechMessages[static_cast<std::size_t>(number)]);
}

QVariant SpeechPhraseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    if (orientation == Qt::Horizontal) return section == 0 ? QString("#") : QString("PHRASE");
    return section + 1;
}

Qt::ItemFlags SpeechPhraseModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == 1) flags |= Qt::ItemIsEditable;
    return flags;
}

bool SpeechPhraseModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
    // When the editor refuses the phrase, false is returned and the view keeps the old text.
    if (!editor_.setPhrase(index.row() + 1, fromQt(value.toString()))) return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

QStringList SpeechPhraseModel::mimeTypes() const { return {SpeechPhraseMimeType}; }

QMimeData* SpeechPhraseModel::mimeData(const QModelIndexList& indexes) const {
    // Only the first selected index becomes the drag.
    if (indexes.isEmpty() || !indexes.first().isValid()) return nullptr;
    const int number = indexes.first().row() + 1;
    return makeSpeechPhraseMime(number, toQt(project_.speechMessages[static_cast<std::size_t>(number)]));
}
