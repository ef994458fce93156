#pragma once
// The "Watch Window": the grid of 14 rows with two VARIABLE/VALUE pairs, filled by dropping
// database names, polled and poked through the session's WatchTable.
#include "link/WatchTable.h"

#include <QGroupBox>
#include <QTableView>

class QPushButton;

class WatchModel;
class WatchPanel;

// WatchGrid: drops, key presses and the selection following a drag.
class WatchGrid : public QTableView {
    Q_OBJECT
public:
    explicit WatchGrid(WatchPanel& panel);
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    void setModel(QAbstractItemModel* model) override;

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

    // Shows the names, values and yellow poke cells of the watch table that changed.
    void refresh();

    QTableView* grid() const { return grid_; }
    WatchModel* model() const { return model_; }
    QPushButton* button(const QString& caption) const;
    // The slot of a grid cell (row 1 to 14, column 0 to 3), -1 for the header row.
    static int slotOf(int row, int column);
    static bool isValueColumn(int column) { return column % 2 == 1; }

    // "Add to Trend" (button, the grid's context menu, Ctrl+T) on the variable of the current cell.
    void addToTrend();

    // Called by the grid and its editor.
    void keyIn(int row, int column, char key);
    bool dropOn(int row, int column, const QString& name);

Q_SIGNALS:
    void cancelClicked();
    void releaseAllClicked();
    void addedToTrend();

private:
    void cellEdited(int slot, const QString& text);

    z7::WatchTable& watch_;
    WatchGrid* grid_;
    WatchModel* model_;
};
