#pragma once
// The "Watch Window": the grid of 14 rows with two VARIABLE/VALUE pairs, filled by dropping
// database names, polled and poked through the session's WatchTable.
#include "link/WatchTable.h"

#include <QGroupBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

class QPushButton;

class WatchPanel;

// WatchGrid: drops, key presses and the selection following a drag.
class WatchGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit WatchGrid(WatchPanel& panel);
    bool editing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    WatchPanel& panel_;
};

class WatchPanel : public QGroupBox {
    Q_OBJECT
public:
    WatchPanel(z7::WatchTable& watch, QWidget* parent = nullptr);

    // Redraws names, values and the yellow poke cells from the watch table.
    void refresh();

    QTableWidget* grid() const { return grid_; }
    QPushButton* button(const QString& caption) const;
    // The slot of a grid cell (row 1 to 14, column 0 to 3), -1 for the header row.
    static int slotOf(int row, int column);
    static bool isValueColumn(int column) { return column % 2 == 1; }

    // Called by the grid and its editor.
    void keyIn(int row, int column, char key);
    bool dropOn(int row, int column, const QString& name);

Q_SIGNALS:
    void cancelClicked();

private:
    void cellEdited(QTableWidgetItem* item);

    z7::WatchTable& watch_;
    WatchGrid* grid_;
    bool filling_ = false;
};
