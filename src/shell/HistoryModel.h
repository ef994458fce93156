#pragma once
// The session's edit history as a list: row 0 is the start (the project as opened or made new),
// row n the state after step n. The current row is the state the project is in; the saved state
// carries a mark.
#include "session/EditHistory.h"

#include <QAbstractListModel>

class HistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr const char* StartText = "<start>";

    explicit HistoryModel(const z7::EditHistory& history, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // After the history changed.
    void refresh();

private:
    const z7::EditHistory& history_;
};
