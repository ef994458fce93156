/*
 * Converts card point names between "cage.slot.channel" text and CardPoint, rejecting anything out
 * of range.
 */
#include "sim/SimulatedCards.h"

#include "app/Text.h"

namespace z7 {

std::optional<CardPoint> parseCardPoint(const std::string& text) {
    const auto parts = splitFields(text, '.');
    if (parts.size() != 3) return std::nullopt;
    std::int32_t cage = 0, slot = 0, channel = 0;
    if (!parseInt(parts[0], cage) || !parseInt(parts[1], slot) || !parseInt(parts[2], channel)) return std::nullopt;
    // Example: "1.3.2" gives cage 1, slot 3, channel 2. "0.1.1", "1.9.0" and "1.3" all give
    // nullopt.
    if (cage < 1 || cage > 8 || slot < 0 || slot > 8 || channel < 0 || channel > 64) return std::nullopt;
    return CardPoint{cage, slot, channel};
}

std::string cardPointText(const CardPoint& point) {
    return std::to_string(point.cage) + "." + std::to_string(point.slot) + "." + std::to_string(point.channel);
}

}  // namespace z7
