/*
 * A line edit that accepts a drag only when z7ui::draggedEntry recognises its mime data. While
 * such a drag is over the field, its base colour is tinted, and a drop emits nameDropped with the
 * entry's name and kind letter instead of inserting text. highlighted_ and the saved palette
 * normal_ let the tint be undone exactly.
 */
#include "app/ui/DatabaseDropField.h"
#include "app/ui/DatabaseDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>

DatabaseDropField::DatabaseDropField(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(true); }

void DatabaseDropField::dragEnterEvent(QDragEnterEvent* event) {
    // Only database entries: a plain text drag would otherwise be pasted into the middle of the text.
    if (!z7ui::draggedEntry(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setHighlighted(true);
}

void DatabaseDropField::dragMoveEvent(QDragMoveEvent* event) {
    // The check repeats on every move, so the drop cursor stays consistent with the enter
    // decision.
    if (z7ui::draggedEntry(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void DatabaseDropField::dragLeaveEvent(QDragLeaveEvent* event) {
    setHighlighted(false);
    event->accept();
}

void DatabaseDropField::dropEvent(QDropEvent* event) {
    // The tint is cleared before the check, so a rejected drop cannot leave the field tinted.
    setHighlighted(false);
    const auto entry = z7ui::draggedEntry(event->mimeData());
    if (!entry) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit nameDropped(entry->name, entry->kindLetter);
}

void DatabaseDropField::setHighlighted(bool on) {
    // Without this guard, a second "on" would save the tinted palette as normal_, and the tint
    // would then never go away.
    if (highlighted_ == on) return;
    highlighted_ = on;
    if (!on) {
        setPalette(normal_);
        return;
    }
    normal_ = palette();
    QPalette shown = normal_;
    // lighter(170) gives the highlight colour at 170% brightness, which keeps the text readable on
    // the tinted base.
    shown.setColor(QPalette::Base, shown.color(QPalette::Highlight).lighter(170));
    setPalette(shown);
}
