#pragma once
// A grid that takes drops onto its cells: the model decides what it accepts (canDropMimeData) and
// what a drop does (dropMimeData); the view highlights the cell under the pointer while a drag is
// over it and always copies, so a drag source never loses what it lent.
#include <QPersistentModelIndex>
#include <QTableView>

class DropTableView : public QTableView {
    Q_OBJECT
public:
    explicit DropTableView(QWidget* parent = nullptr);

    // The cell drawn highlighted, or an invalid index while no drag is over the grid.
    QModelIndex dropTarget() const { return dropTarget_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool accepts(const QMimeData* data, const QModelIndex& index) const;
    void setDropTarget(const QModelIndex& index);

    QPersistentModelIndex dropTarget_;
};
