#pragma once
// StringGrid12: the rungs of the project seen through a table model, each cell painted with its
// picture by one delegate, in a view that forwards clicks, pointer moves and dropped names.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

class LadderPictures;

namespace z7 {
class LadderLive;
class Project;
}

class LadderGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole };

    explicit LadderGridModel(const z7::Project& project, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The rung numbers, from 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The cell text (display, tool tip), its kind (KindRole), its kind and text for screen readers,
    // and in Qt::BackgroundRole the colour the cell is painted on.
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A contact's or coil's tag leaves the grid as a database entry (to the watch window).
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // Online: contacts passing power and coils that are on are painted green, forced ones yellow.
    void setOnline(const z7::LadderLive* online) { online_ = online; }
    void refreshColours();

    // Shows the rows as the project now holds them (rows added or removed, cells changed).
    void sync();
    // The cell a dragged name would land on, shown in the drop colour; an invalid index for none.
    void setDropTarget(const QModelIndex& index);
    QModelIndex dropTarget() const { return dropTarget_; }

private:
    const z7::Project& project_;
    const z7::LadderLive* online_ = nullptr;
    int shownRows_ = 0;
    QPersistentModelIndex dropTarget_;
};

class LadderCellDelegate : public QStyledItemDelegate {
public:
    LadderCellDelegate(const LadderPictures& pictures, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Every cell is painted here: its colour, the picture (contacts and coils lower, their tag
    // above), the focus frame.
    static void paintCell(QPainter& painter, const QRect& rect, const LadderPictures& pictures, int kind,
                          const QString& text, const QColor& colour, bool focused);

private:
    const LadderPictures& pictures_;
};

class LadderGrid : public QTableView {
    Q_OBJECT
public:
    // The rung numbers left of the cells; a click there selects the whole rung.
    static constexpr int RungNumberWidth = 26;

    explicit LadderGrid(QWidget* parent = nullptr);

Q_SIGNALS:
    // A click on a cell, or Space or Enter on the current cell.
    void cellClicked(int column, int row);
    void cellHovered(int column, int row);
    void nameDropped(int column, int row, const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    LadderGridModel* ladderModel() const;
    // The cell a name dropped at pos would name, or an invalid index where it is refused.
    QModelIndex dropCell(const QPoint& pos) const;

    // A Shift+click extends the selection and places nothing.
    bool extending_ = false;
};
