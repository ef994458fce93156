#include "shell/PanelRegistry.h"

#include <algorithm>

void PanelRegistry::add(PanelEntry entry) {
    boxes_.push_back(entry.box);
    entries_.push_back(std::move(entry));
}

QGroupBox* PanelRegistry::panel(const QString& caption) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const PanelEntry& e) { return e.caption == caption; });
    return found == entries_.end() ? nullptr : found->box;
}

const PanelEntry* PanelRegistry::entry(const QGroupBox* box) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const PanelEntry& e) { return e.box == box; });
    return found == entries_.end() ? nullptr : &*found;
}

void PanelRegistry::showInFront(QGroupBox* box) const {
    if (!box) return;
    if (const PanelEntry* e = entry(box))
        for (const QString& caption : e->hides)
            if (QGroupBox* other = panel(caption)) other->hide();
    box->show();
    box->raise();
}

void PanelRegistry::hideAll() const {
    for (QGroupBox* box : boxes_) box->hide();
}
