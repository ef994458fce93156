#pragma once
// The watch grid's model over the WatchTable: the header row and 14 rows of two VARIABLE/VALUE
// pairs. It shows what it last took from the table; refresh compares the table with that and
// announces only the cells that changed, so a poll repaints the values that moved.
#include "link/WatchTable.h"

#include <QAbstractTableModel>
#include <QBrush>

#include <array>

class WatchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    WatchModel(const z7::WatchTable& watch, const QBrush& headerBrush, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A value typed into a value cell is handed on as valueEdited; refresh shows what the table made of it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Takes the table's names, values, poke and forced marks. The cell being edited (if any) keeps the
    // text shown in its editor until the edit ends.
    void refresh(const QModelIndex& editing = {});

Q_SIGNALS:
    void valueEdited(int slot, const QString& text);

private:
    struct Shown {
        QString text;
        bool poke = false;
        bool forced = false;  // held in the controller, by this cell or another
        bool operator==(const Shown&) const = default;
    };
    Shown current(int row, int column) const;
    Shown& shown(int row, int column) { return shown_[static_cast<std::size_t>(row * 4 + column)]; }
    const Shown& shown(int row, int column) const { return shown_[static_cast<std::size_t>(row * 4 + column)]; }

    const z7::WatchTable& watch_;
    QBrush headerBrush_;
    std::array<Shown, (z7::WatchTable::Rows + 1) * 4> shown_ {};
};
