/*
 * Keeps the list of overlaid editor panels and enforces what happens when one of them comes to the
 * front. add() installs the registry as an event filter on each box. On Show or ZOrderChange the
 * filter calls cameToFront, but only if that box is now the topmost visible one. cameToFront hides
 * the panels it lists, the panels drawn above and overlapping one of its drag sources, and the
 * panels it half covers that are not marked kept. It then moves the focus inside the panel.
 * showInFront calls cameToFront itself, because showing and raising a box that is already shown
 * and on top produces no event. Lookups by caption or box are linear searches over entries_.
 */
#include "shell/PanelRegistry.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>

namespace {

// Both rectangles in the coordinates of the window that holds them.
QRect inWindow(const QWidget* widget) { return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()); }

// One overlaps the other and sticks out beside it: neither lies within the other.
bool halfCovers(const QRect& front, const QRect& behind) {
    // Example: front at (0,0) sized 100x100 and behind at (50,50) sized 100x100 intersect and
    // neither contains the other, so the result is true. A panel wholly inside or wholly covering
    // the other is left alone.
    return front.intersects(behind) && !front.contains(behind) && !behind.contains(front);
}

// Whether a is drawn above b: the later of two siblings, or above the sibling that holds b.
bool drawnAbove(const QWidget* a, const QWidget* b) {
    const QWidget* parent = a->parentWidget();
    while (b && b->parentWidget() != parent) b = b->parentWidget();
    if (!b || !parent) return false;
    const QObjectList& order = parent->children();
    // A parent's children list follows stacking order, and raise() moves a widget to its end, so
    // the later index is drawn above.
    return order.indexOf(a) > order.indexOf(b);
}

void focusInside(QGroupBox* box) {
    const QWidget* focus = QApplication::focusWidget();
    // Focus already inside the box is left where the user put it.
    if (focus && box->isAncestorOf(focus)) return;
    // The focus chain is walked from the box until it loops back to it; the first visible,
    // enabled, tab-focusable descendant takes the focus.
    for (QWidget* w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain()) {
        if (!box->isAncestorOf(w)) continue;
        if (w->isVisibleTo(box) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

}  // namespace

void PanelRegistry::add(PanelEntry entry) {
    entry.box->installEventFilter(this);
    boxes_.push_back(entry.box);
    entries_.push_back(std::move(entry));
}

QGroupBox* PanelRegistry::panel(const QString& caption) const {
    // The first entry with that caption wins; an unknown caption gives null.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const PanelEntry& e) { return e.caption == caption; });
    return found == entries_.end() ? nullptr : found->box;
}

const PanelEntry* PanelRegistry::entry(const QGroupBox* box) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const PanelEntry& e) { return e.box == box; });
    return found == entries_.end() ? nullptr : &*found;
}

void PanelRegistry::showInFront(QGroupBox* box) const {
    if (!box) return;
    box->show();
    box->raise();
    // Already in front and shown: nothing announced it, but what it hides goes all the same.
    cameToFront(box);
}

void PanelRegistry::hideAll() const {
    for (QGroupBox* box : boxes_) box->hide();
}

QGroupBox* PanelRegistry::frontPanel() const {
    QGroupBox* front = nullptr;
    for (QGroupBox* box : boxes_)
        if (!box->isHidden() && (!front || drawnAbove(box, front))) front = box;
    return front;
}

bool PanelRegistry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::ZOrderChange) {
        auto* box = static_cast<QGroupBox*>(watched);
        // A Show or raise of a panel that still lies under another visible panel does nothing.
        if (!box->isHidden() && frontPanel() == box) cameToFront(box);
    }
    return QObject::eventFilter(watched, event);
}

void PanelRegistry::cameToFront(QGroupBox* box) const {
    const PanelEntry* e = entry(box);
    // Boxes not registered here are ignored.
    if (!e) return;
    const QRect place = inWindow(box);
    for (const PanelEntry& other : entries_) {
        if (other.box == box || other.box->isHidden()) continue;
        const QRect there = inWindow(other.box);
        const bool listed = e->hides.contains(other.caption);
        const bool coversSource = std::any_of(e->dragSources.begin(), e->dragSources.end(), [&](const QWidget* source) {
            // Another panel is hidden when it lies above a drag source and overlaps it, so the
            // source stays reachable.
            return drawnAbove(other.box, source) && there.intersects(inWindow(source));
        });
        // keptWhenOverlapped protects only against the half-cover rule; a listed panel or one
        // covering a drag source is hidden regardless.
        const bool halfCovered = !other.keptWhenOverlapped && halfCovers(place, there);
        if (listed || coversSource || halfCovered) other.box->hide();
    }
    if (e->takesFocus) focusInside(box);
}
