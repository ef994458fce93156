/*
 * Decides which project instances are I/O points and reads their card, cage and channel from
 * bindings. It maps a card's row value to a kind and channel and maps a channel back to a terminal
 * row. It also lists instances whose point does not fit the card cage. CheckIoPoints chains
 * ioKindOf, ioPointOf and the cage's card code, and it stops at the first range problem of each
 * instance.
 */
#include "cards/IoPoints.h"

#include "app/Text.h"

namespace z7 {

// Only these module numbers count as I/O, and any other number gives no kind.
std::optional<IoKind> ioKindOfModuleNumber(int moduleNumber) {
    switch (moduleNumber) {
    case 1: case 55: return IoKind::AnalogInput;
    case 3: return IoKind::AnalogOutput;
    case 2: case 12: case 56: case 154: return IoKind::DigitalInput;
    case 4: case 44: case 155: return IoKind::DigitalOutput;
    default: return std::nullopt;
    }
}

std::optional<IoKind> ioKindOf(const Jobrecord& instance, const ModuleLibrary& library) {
    const int number = instance.definitionNumber;
    // A number of 9000 or more, a number the library does not define, or a definition whose
    // category is not 1 is never an I/O point, even if the switch below lists it.
    if (number >= 9000 || !library.isDefined(number) || library.definition(number).category != 1) return std::nullopt;
    return ioKindOfModuleNumber(number);
}

int ioBindingValue(const std::string& binding) {
    if (binding.empty()) return 0;
    // Only digits and minus signs pass, so " 12" or "3a" give 0 rather than a partial number. A 0
    // fails every range check in CheckIoPoints.
    for (char c : binding)
        if (c != '-' && (c < '0' || c > '9')) return 0;
    std::int32_t value = 0;
    // A failed parse also gives 0.
    return parseInt(binding, value) ? value : 0;
}

IoPoint ioPointOf(const Jobrecord& instance) {
    // Bindings 1, 2 and 3 fill IoPoint's fields in their declaration order.
    return IoPoint {ioBindingValue(instance.bindings[1]), ioBindingValue(instance.bindings[2]), ioBindingValue(instance.bindings[3])};
}

std::optional<RowPoint> rowPointOf(int cardCode, int v) {
    if (cardCode == ComboCardCode) {
        // Combo card: 1-2 are digital outputs 1-2, 3-6 are digital inputs 1-4, and 7-8 are analog
        // inputs 1-2. For example, v = 5 gives DigitalInput channel 3.
        if (v == 1 || v == 2) return RowPoint {IoKind::DigitalOutput, v};
        if (v >= 3 && v <= 6) return RowPoint {IoKind::DigitalInput, v - 2};
        if (v == 7 || v == 8) return RowPoint {IoKind::AnalogInput, v - 6};
        return std::nullopt;
    }
    if (cardCode == Z3AnalogCardCode) {
        if (v >= 1 && v <= 4) return RowPoint {IoKind::AnalogInput, v};
        if (v == 5) return RowPoint {IoKind::AnalogOutput, 1};
        return std::nullopt;
    }
    const CardTypeInfo& info = cardTypeInfo(cardCode);
    // Only the first kind in this order with a nonzero channel count is used, and v must lie
    // within that count. For example, with 8 digital inputs and no analog channels, v = 3 gives
    // DigitalInput 3 and v = 9 gives none.
    for (IoKind kind : {IoKind::AnalogInput, IoKind::AnalogOutput, IoKind::DigitalInput, IoKind::DigitalOutput}) {
        const int count = info.channelCount(kind);
        if (count > 0) {
            if (v >= 1 && v <= count) return RowPoint {kind, v};
            return std::nullopt;
        }
    }
    // A card with no channels of any kind has no points.
    return std::nullopt;
}

int terminalRowOf(int cardCode, IoKind kind, int channel) {
    // Rows run opposite to channels. Combo analog inputs 1-2 take rows 1-0, combo digital inputs
    // 1-4 take rows 5-2, the Z3 analog output takes row 3, and on any other card channel 1 is row
    // 7 and channel 8 is row 0.
    if (cardCode == ComboCardCode && kind == IoKind::AnalogInput) return 2 - channel;
    if (cardCode == ComboCardCode && kind == IoKind::DigitalInput) return 6 - channel;
    if (cardCode == Z3AnalogCardCode && kind == IoKind::AnalogOutput) return 4 - channel;
    return 8 - channel;
}

std::vector<std::string> CheckIoPoints(const Project& project, const ModuleLibrary& library) {
    std::vector<std::string> messages;
    for (const Jobrecord& instance : project.instances()) {
        const std::optional<IoKind> kind = ioKindOf(instance, library);
        if (!kind) continue;
        const IoPoint point = ioPointOf(instance);
        const std::string& name = instance.name;
        // The checks go card, cage, card code, channel, and each failure skips the rest, so an
        // instance gives at most one message.
        if (point.slot < 1 || point.slot > 8) {
            messages.push_back("Missing or out of range card number in " + name);
            continue;
        }
        if (point.cage < 1 || point.cage > 8) {
            messages.push_back("Missing or out of range cage number in " + name);
            continue;
        }
        const int code = project.cardCage.code(point.cage, point.slot);
        // The code is checked against 1..CardTableCodes before cardTypeInfo is asked about it.
        if (code < 1 || code > CardTableCodes) {
            messages.push_back("No card assigned corresponding to " + name);
            continue;
        }
        // A card with no channels of this kind rejects every channel number.
        if (point.channel < 1 || point.channel > cardTypeInfo(code).channelCount(*kind))
            messages.push_back("Missing or out of range channel number for card type in " + name);
    }
    return messages;
}

}  // namespace z7
