/*
 * Finds a panel's rectangle by exact caption match, scanning the Panels table in order.
 */
#include "shell/WindowLayout.h"

#include <algorithm>

namespace WindowLayout {

QRect panelPlace(const QString& caption) {
    const auto found = std::find_if(Panels.begin(), Panels.end(), [&](const PanelPlace& p) { return caption == p.caption; });
    return found == Panels.end() ? QRect() : found->place;
}

}  // namespace WindowLayout
