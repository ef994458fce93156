/*
 * A table view whose drag handling asks the model, at each step, whether the cell under the
 * pointer takes the data. That cell is kept in dropTarget_ so paintEvent can tint it. Drag enter
 * accepts the drag if the model takes the data at all (asked with an invalid parent); drag move
 * and drop then check the exact cell. The drop itself goes to the model's dropMimeData as a copy.
 */
#include "uikit/DropTableView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>

DropTableView::DropTableView(QWidget* parent) : QTableView(parent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDragDropOverwriteMode(true);
    setDropIndicatorShown(false);  // the highlight below shows the target
}

bool DropTableView::accepts(const QMimeData* data, const QModelIndex& index) const {
    // Row and column -1 with the cell as parent ask the model about a drop onto that cell itself
    // rather than between rows.
    return model() && index.isValid() && model()->canDropMimeData(data, Qt::CopyAction, -1, -1, index);
}

void DropTableView::setDropTarget(const QModelIndex& index) {
    // Compared as a plain index so staying over the same cell repaints nothing. Both the old cell
    // and the new cell are repainted so the old highlight is erased.
    if (QModelIndex(dropTarget_) == index) return;
    if (dropTarget_.isValid()) viewport()->update(visualRect(dropTarget_));
    dropTarget_ = index;
    if (index.isValid()) viewport()->update(visualRect(index));
}

void DropTableView::dragEnterEvent(QDragEnterEvent* event) {
    // The base class starts the scrolling at the edges; what is accepted is decided here.
    QTableView::dragEnterEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (model() && model()->canDropMimeData(event->mimeData(), Qt::CopyAction, -1, -1, QModelIndex())) {
        setState(DraggingState);
        setDropTarget(accepts(event->mimeData(), index) ? index : QModelIndex());
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DropTableView::dragMoveEvent(QDragMoveEvent* event) {
    QTableView::dragMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (accepts(event->mimeData(), index)) {
        setDropTarget(index);
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        setDropTarget(QModelIndex());
        event->ignore();
    }
}

void DropTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    QTableView::dragLeaveEvent(event);
    setDropTarget(QModelIndex());
}

void DropTableView::dropEvent(QDropEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    setDropTarget(QModelIndex());
    // The base class's dropEvent is never called, so the target, the auto-scroll and the drag
    // state set during the drag are reset here by hand.
    stopAutoScroll();
    setState(NoState);
    if (!accepts(event->mimeData(), index)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    model()->dropMimeData(event->mimeData(), Qt::CopyAction, -1, -1, index);
}

void DropTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!dropTarget_.isValid()) return;
    QPainter painter(viewport());
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(90);
    // The fill is shrunk by a pixel at the right and bottom, and the 2-pixel outline is inset by
    // one more pixel at the top and left, so the outline stays inside the cell's rectangle.
    const QRect cell = visualRect(dropTarget_).adjusted(0, 0, -1, -1);
    painter.fillRect(cell, fill);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(cell.adjusted(1, 1, 0, 0));
}
