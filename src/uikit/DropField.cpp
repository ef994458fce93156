/*
 * A line edit that takes drops. The accepts callback decides each drag enter, drag move and drop,
 * accepted drops are always copies, and dropped hands the drop's data to the owner. The highlight
 * is a translucent Highlight fill in place of the Base colour, on from drag enter until drag leave
 * or drop.
 */
#include "uikit/DropField.h"

#include "uikit/DatabaseDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>

DropField::DropField(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(true);
    accepts = [](const QMimeData* data) { return z7ui::draggedEntry(data).has_value(); };
}

void DropField::setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    // Starting from the parent's palette each time means turning the highlight off gives back
    // untinted colours instead of keeping the tinted Base.
    QPalette shown = parentWidget() ? parentWidget()->palette() : palette();
    if (on) {
        QColor fill = shown.color(QPalette::Highlight);
        fill.setAlpha(90);
        shown.setColor(QPalette::Base, fill);
    }
    setPalette(shown);
}

void DropField::dragEnterEvent(QDragEnterEvent* event) {
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    setHighlighted(true);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropField::dragMoveEvent(QDragMoveEvent* event) {
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropField::dragLeaveEvent(QDragLeaveEvent* event) {
    setHighlighted(false);
    event->accept();
}

void DropField::dropEvent(QDropEvent* event) {
    setHighlighted(false);
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT dropped(event->mimeData());
}

void DropField::keyPressEvent(QKeyEvent* event) {
    // Only a read-only field turns Delete and Backspace into cleared; an editable field passes
    // them on and edits its text as usual.
    if (isReadOnly() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        Q_EMIT cleared();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
