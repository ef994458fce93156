/*
 * Presents an EditHistory as a list with one more row than it has steps, reading the history
 * afresh on each data call. refresh resets the whole model, since its owner signals only that
 * something changed.
 */
#include "shell/HistoryModel.h"

#include "uikit/QtText.h"

#include <QColor>
#include <QFont>

HistoryModel::HistoryModel(const z7::EditHistory& history, QObject* parent) : QAbstractListModel(parent), history_(history) {}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    // 3 steps give 4 rows; a valid parent has no children, which keeps the list flat.
    return parent.isValid() ? 0 : static_cast<int>(history_.size()) + 1;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    // The row at cleanIndex carries "(saved)". Rows past the current index are undone: grey and
    // italic, with "(undone)" added only to the accessible text.
    const bool saved = history_.cleanIndex() == row;
    const bool undone = row > history_.index();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // Row n shows the text of step n-1, since row 0 is the start.
        QString text = row == 0 ? QString(StartText) : z7ui::toQt(history_.stepText(row - 1));
        if (saved) text += "  (saved)";
        if (undone && role == Qt::AccessibleTextRole) text += "  (undone)";
        return text;
    }
    case Qt::FontRole: {
        QFont font;
        font.setItalic(undone);
        font.setBold(row == history_.index());
        return font;
    }
    case Qt::ForegroundRole:
        if (undone) return QColor(Qt::gray);
        return {};
    default: return {};
    }
}

void HistoryModel::refresh() {
    beginResetModel();
    endResetModel();
}
