// I/O modules against the card cage: a point that no card serves, an output on an input card, a
// point on a slot set to Vacant, and two modules on one point.
#include "cards/CardTypes.h"
#include "cards/IoPoints.h"
#include "check/CheckRules.h"

#include <map>
#include <tuple>

namespace z7 {

namespace {

const char* kindText(IoKind kind) {
    switch (kind) {
    case IoKind::AnalogInput: return "analog input";
    case IoKind::AnalogOutput: return "analog output";
    case IoKind::DigitalInput: return "digital input";
    case IoKind::DigitalOutput: return "digital output";
    }
    return "I/O point";
}

bool isOutput(IoKind kind) { return kind == IoKind::AnalogOutput || kind == IoKind::DigitalOutput; }

// Slot and cage are printed as stored, both counted from 1.
std::string slotText(const IoPoint& point) {
    return "slot " + std::to_string(point.slot) + " of cage " + std::to_string(point.cage);
}

// The point of an I/O module when its slot and cage hold a card; nothing otherwise.
struct PlacedPoint {
    IoKind kind;
    IoPoint point;
    // The card code read for that cage and slot, which may be VacantCardCode or a code that names
    // no card.
    int code;
};

// Out-of-range slots and cages give nothing, leaving them to io.card; an instance that is not an
// I/O module gives nothing either.
std::optional<PlacedPoint> placedPoint(const CheckInput& in, const Jobrecord& instance) {
    const std::optional<IoKind> kind = ioKindOf(instance, in.library);
    if (!kind) return std::nullopt;
    const IoPoint point = ioPointOf(instance);
    if (point.slot < 1 || point.slot > 8 || point.cage < 1 || point.cage > CardCage::CageCount) return std::nullopt;
    return PlacedPoint {*kind, point, in.project.cardCage.code(point.cage, point.slot)};
}

// Entry 1 of the instance, where channel findings point; slot and cage findings in checkCards
// point at entries 2 and 3 instead.
CheckPlace channelPlace(const Jobrecord& instance) { return {CheckArea::Module, instance.name, 1, 0}; }

void checkCards(const CheckInput& in, FindingSink& sink) {
    for (const Jobrecord& instance : in.project.instances()) {
        const std::optional<IoKind> kind = ioKindOf(instance, in.library);
        if (!kind) continue;
        const IoPoint point = ioPointOf(instance);
        const std::string head = instance.name + ": " + kindText(*kind);
        // Slot is tested before cage, so an instance with both out of range gets only the slot
        // finding.
        if (point.slot < 1 || point.slot > 8) {
            sink.add({CheckArea::Module, instance.name, 2, 0}, head + " names card slot " + std::to_string(point.slot) + "; slots are 1 to 8");
        } else if (point.cage < 1 || point.cage > CardCage::CageCount) {
            sink.add({CheckArea::Module, instance.name, 3, 0}, head + " names cage " + std::to_string(point.cage) + "; cages are 1 to 8");
        } else {
            const int code = in.project.cardCage.code(point.cage, point.slot);
            // Vacant slots are left to io.vacant, so one point is not reported by both rules.
            if (code == VacantCardCode) continue;  // io.vacant
            const CardTypeInfo& card = cardTypeInfo(code);
            const int count = card.channelCount(*kind);
            // A code outside 1 to CardTableCodes, or one whose card has no description, is treated
            // as an empty slot.
            if (code < 1 || code > CardTableCodes || card.description.empty()) {
                sink.add(channelPlace(instance), head + " is bound to " + slotText(point) + ", which holds no card");
            } else if (count == 0) {
                // A card with no channels of the wanted kind is left to io.direction.
                continue;  // io.direction, or a card without I/O of this kind at all
            } else if (point.channel < 1 || point.channel > count) {
                sink.add(channelPlace(instance), head + " channel " + std::to_string(point.channel) + " is not on the card \"" +
                                                     card.description + "\" in " + slotText(point) + ", which has " +
                                                     std::to_string(count) + " " + kindText(*kind) + "s");
            }
        }
    }
}

void checkDirections(const CheckInput& in, FindingSink& sink) {
    for (const Jobrecord& instance : in.project.instances()) {
        const std::optional<PlacedPoint> placed = placedPoint(in, instance);
        // Codes below 1 and Vacant slots are skipped here; io.card and io.vacant report them.
        if (!placed || placed->code < 1 || placed->code == VacantCardCode) continue;
        const CardTypeInfo& card = cardTypeInfo(placed->code);
        // Only a card with a description and no channels of the wanted kind goes on, which is the
        // case checkCards passes over when the count is 0.
        if (card.description.empty() || card.channelCount(placed->kind) > 0) continue;
        bool inputs = false, outputs = false;
        for (const IoKind other : {IoKind::AnalogInput, IoKind::AnalogOutput, IoKind::DigitalInput, IoKind::DigitalOutput})
            if (card.channelCount(other) > 0) (isOutput(other) ? outputs : inputs) = true;
        const bool output = isOutput(placed->kind);
        // A digital output on a card that has only inputs reads "only inputs"; on a card with no
        // channels at all it reads "no outputs".
        const std::string has = output ? (inputs ? "only inputs" : "no outputs") : (outputs ? "only outputs" : "no inputs");
        sink.add(channelPlace(instance), instance.name + ": " + kindText(placed->kind) + " is bound to " + slotText(placed->point) +
                                             ", where the card \"" + card.description + "\" has " + has);
    }
}

void checkVacant(const CheckInput& in, FindingSink& sink) {
    for (const Jobrecord& instance : in.project.instances()) {
        const std::optional<PlacedPoint> placed = placedPoint(in, instance);
        // Any in-range point on a Vacant slot is reported, whatever its channel.
        if (placed && placed->code == VacantCardCode)
            sink.add(channelPlace(instance), instance.name + ": " + kindText(placed->kind) + " is still bound to " +
                                                 slotText(placed->point) + ", which is set to Vacant");
    }
}

void checkSharedPoints(const CheckInput& in, FindingSink& sink) {
    // The key is cage, slot, kind and channel, so an input and an output with the same channel
    // number on one card do not clash.
    std::map<std::tuple<int, int, int, int>, const Jobrecord*> taken;
    for (const Jobrecord& instance : in.project.instances()) {
        const std::optional<PlacedPoint> placed = placedPoint(in, instance);
        // Channels below 1 name no point and are left out of the comparison.
        if (!placed || placed->point.channel < 1) continue;
        const auto key = std::tuple {placed->point.cage, placed->point.slot, static_cast<int>(placed->kind), placed->point.channel};
        // emplace keeps the first instance in instances() order; with three on one point, the
        // second and third are each reported as taken by the first.
        const auto [at, fresh] = taken.emplace(key, &instance);
        if (!fresh)
            sink.add(channelPlace(instance), instance.name + ": " + kindText(placed->kind) + " " + std::to_string(placed->point.channel) +
                                                 " of " + slotText(placed->point) + " is already bound by " + at->second->name);
    }
}

}  // namespace

// All four rules run over the whole project and read the modules and the card cage. The cases each
// one skips leave bad slots and channels, vacancy and direction to separate rules.
const std::vector<CheckRule>& ioRules() {
    static const std::vector<CheckRule> rules {
        {"io.card", Severity::Error, "An I/O module names a slot, cage or channel that no card serves.", ReadsModules | ReadsCards,
         checkCards, nullptr},
        {"io.direction", Severity::Error, "An output is bound where the card has inputs, or an input where it has outputs.",
         ReadsModules | ReadsCards, checkDirections, nullptr},
        {"io.vacant", Severity::Error, "An I/O module is bound to a slot set to Vacant.", ReadsModules | ReadsCards, checkVacant, nullptr},
        {"io.twice", Severity::Error, "Two I/O modules are bound to the same point.", ReadsModules | ReadsCards, checkSharedPoints, nullptr},
    };
    return rules;
}

}  // namespace z7
