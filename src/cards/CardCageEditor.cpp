/*
 * Keeps the cage shown and the card code picked from the palette, writes card codes into the
 * project's card cage and rebuilds the nine slot views from it. Each redraw sets captions and card
 * faces first, then writes instance names over terminal rows in markIoPoints. placeCard,
 * setUnitType and setLcdType change the project, redraw, then mark the project changed.
 * pressTerminal stores the point context and picks between opening an instance, showing a chooser
 * or a new instance; chooseIoItem finishes a shown chooser, and close clears both.
 */
#include "cards/CardCageEditor.h"

#include "app/Text.h"

#include <algorithm>

namespace z7 {

namespace {

constexpr std::array<const char*, 9> Zex7Captions {"Card 0", "Card 1", "Card 2", "Card 3", "Card 4", "Card 5", "Card 6", "Card 7", "Card 8"};
// Indexed by slot 0 to 8; the empty captions belong to ZEX3 slots 5 and 8, which redraw disables.
constexpr std::array<const char*, 9> Zex3Captions {"Front Top", "1Rear Mdm", "2Rear Rly", "3Rear AI", "4Rear DI", "", "6Front Mid", "7Front Botm", ""};
// The one card each ZEX3 rear slot takes (slots 1 to 4).
constexpr std::array<int, 5> Zex3RearCards {0, 11, 5, 17, 6};

// "[Chan 3]" names the point "Chan 3".
std::string pointLabel(const std::string& row) {
    // Only the first '[' and first ']' count; "a]b[c" has close before open, so the row comes back
    // whole.
    const std::size_t open = row.find('[');
    const std::size_t close = row.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return row;
    return row.substr(open + 1, close - open - 1);
}

std::string joinWith(const std::vector<std::string>& texts, const std::string& separator) {
    std::string joined;
    // The separator goes only between texts, so an empty list gives an empty string.
    for (const std::string& text : texts) joined += (joined.empty() ? "" : separator) + text;
    return joined;
}

// Only points that I/O modules use are named: an unused point loses nothing.
std::string droppedPointsQuestion(const std::string& slotCaption, int newCode,
                                  const std::vector<DroppedPoint>& dropped) {
    std::vector<std::string> points;
    for (const DroppedPoint& point : dropped)
        if (!point.instances.empty()) points.push_back(point.point + " (" + joinWith(point.instances, ", ") + ")");
    // An empty question makes placeCard place the card without asking.
    if (points.empty()) return {};
    // drawnCode lets a selection of 0 be described as the Vacant card.
    return slotCaption + " set to \"" + cardTypeInfo(drawnCode(newCode)).description + "\" frees its points " +
           joinWith(points, ", ") + ".\nChange the card?";
}

}  // namespace

CardCageEditor::CardCageEditor(Project& project, const ModuleLibrary& library, Dialogs& dialogs)
    : project_(project), library_(library), dialogs_(dialogs) {
    // The slot views match the project from the start, showing cage 1.
    redraw();
}

std::vector<std::string> CardCageEditor::paletteEntries() {
    std::vector<std::string> entries;
    for (int c = 1; c <= CardTypeCount; ++c) entries.push_back(cardTypeInfo(c).description);
    sortNoCase(entries);
    return entries;
}

void CardCageEditor::selectPaletteEntry(const std::string& text) {
    selection_ = 0;
    for (int c = 1; c <= CardTypeCount; ++c)
        if (cardTypeInfo(c).description == text) selection_ = c;
    // Checked against the cage shown at pick time, so in cage 1 every card is accepted.
    if (cage_ > 1 && !cardTypeInfo(selection_).expansion) {
        dialogs_.error("This card is only allowed in first card cage.");
        selection_ = 0;
    }
}

void CardCageEditor::setCage(int cage) {
    // setCage(0) shows cage 1; a number above CageCount shows the last cage.
    cage_ = std::clamp(cage, 1, CardCage::CageCount);
    redraw();
}

void CardCageEditor::placeCard(int s, DropTarget target) {
    // Slot 0 is the CPU slot and takes no drop.
    if (s < 1 || s > 8) return;
    if (project_.cardCage.unitType == CardCage::UnitType::ZEX3 && s <= 4) {
        // A ZEX3 rear slot takes only its own card, for example slot 2 only code 5; a drop on the
        // list may also make it Vacant.
        const int fixed = Zex3RearCards[static_cast<std::size_t>(s)];
        const bool accepted = selection_ == fixed || (target == DropTarget::List && selection_ == VacantCardCode);
        if (!accepted) return;
    }
    // Asked before the code is written, since droppedPoints reads the card still in the slot.
    const std::string question =
        droppedPointsQuestion(slots_[static_cast<std::size_t>(s)].caption, selection_, droppedPoints(s, selection_));
    if (!question.empty() && !dialogs_.confirm(question)) return;
    project_.cardCage.code(cage_, s) = selection_;
    // Whole again, so that the rows of points that remain keep the names of their modules.
    redraw();
    project_.markChanged();
}

std::vector<DroppedPoint> CardCageEditor::droppedPoints(int s, int newCode) const {
    std::vector<DroppedPoint> dropped;
    const int oldCode = code(s);
    // A slot holding 0 or an unknown code has no points to lose.
    if (oldCode < 1 || oldCode > CardTypeCount) return dropped;
    const CardTypeInfo& oldCard = cardTypeInfo(oldCode);
    const CardTypeInfo& newCard = cardTypeInfo(drawnCode(newCode));
    for (IoKind kind : {IoKind::AnalogInput, IoKind::AnalogOutput, IoKind::DigitalInput, IoKind::DigitalOutput}) {
        // Channels above the new card's count are lost: an old card with 4 of a kind and a new one
        // with 2 loses channels 3 and 4.
        for (int channel = newCard.channelCount(kind) + 1; channel <= oldCard.channelCount(kind); ++channel) {
            const int row = terminalRowOf(oldCode, kind, channel);
            // A row outside 0 to 8 leaves the point unnamed; its instances are still listed.
            DroppedPoint point {row >= 0 && row <= 8 ? pointLabel(oldCard.face[static_cast<std::size_t>(9 + row)]) : "", {}};
            for (const Jobrecord& instance : project_.instances()) {
                const IoPoint at = ioPointOf(instance);
                if (at.cage == cage_ && at.slot == s && at.channel == channel && ioKindOf(instance, library_) == kind)
                    point.instances.push_back(instance.name);
            }
            dropped.push_back(std::move(point));
        }
    }
    return dropped;
}

void CardCageEditor::setUnitType(CardCage::UnitType type) {
    project_.cardCage.unitType = type;
    redraw();
    project_.markChanged();
}

void CardCageEditor::setLcdType(CardCage::LcdType type) {
    project_.cardCage.lcdType = type;
    redraw();
    project_.markChanged();
}

void CardCageEditor::drawSlot(int s, int code) {
    SlotView& view = slots_[static_cast<std::size_t>(s)];
    const CardTypeInfo& info = cardTypeInfo(code);
    view.title = info.face[0];
    for (std::size_t k = 0; k < 8; ++k) {
        view.lamps[k] = info.face[1 + k];
        // A lamp with no text is hidden.
        view.lampVisible[k] = !view.lamps[k].empty();
    }
    for (std::size_t k = 0; k < 9; ++k) view.terminals[k] = info.face[9 + k];
}

void CardCageEditor::redraw() {
    const bool zex3 = project_.cardCage.unitType == CardCage::UnitType::ZEX3;
    // A ZEX3 has only cage 1.
    if (zex3) cage_ = 1;
    cage_ = std::clamp(cage_, 1, CardCage::CageCount);
    for (int s = 0; s <= 8; ++s) {
        SlotView& view = slots_[static_cast<std::size_t>(s)];
        view.caption = (zex3 ? Zex3Captions : Zex7Captions)[static_cast<std::size_t>(s)];
        view.enabled = !(zex3 && (s == 5 || s == 8));
    }
    // A code outside 1 to 17 is drawn as the Vacant card.
    for (int s = 1; s <= 8; ++s) drawSlot(s, drawnCode(code(s)));
    SlotView& cpu = slots_[0];
    // Slot 0 starts from a blank view, keeping only caption and enabled, so nothing of an earlier
    // drawing stays; the CPU shows only in cage 1.
    SlotView blank;
    blank.caption = cpu.caption;
    blank.enabled = cpu.enabled;
    cpu = blank;
    cpu.cpuVisible = cage_ == 1;
    cpu.title = cage_ == 1 ? "CPU32" : "VACANT";
    markIoPoints();
}

void CardCageEditor::markIoPoints() {
    for (const Jobrecord& instance : project_.instances()) {
        const std::optional<IoKind> kind = ioKindOf(instance, library_);
        if (!kind) continue;
        const IoPoint point = ioPointOf(instance);
        // Instances outside the cage shown, in slot 0, on an empty slot or on a channel the card
        // lacks are not written.
        if (point.cage != cage_ || point.slot < 1 || point.slot > 8) continue;
        const int t = code(point.slot);
        if (t < 1 || t > CardTypeCount || t == VacantCardCode) continue;
        if (point.channel < 1 || cardTypeInfo(t).channelCount(*kind) < point.channel) continue;
        const int row = terminalRowOf(t, *kind, point.channel);
        if (row >= 0 && row <= 8) slots_[static_cast<std::size_t>(point.slot)].terminals[static_cast<std::size_t>(row)] = instance.name;
    }
}

TerminalAction CardCageEditor::pressTerminal(int s, int row) {
    if (s < 1 || s > 8 || row < 0 || row > 8) return {};
    // The context takes the slot and channel at once, the cage once the channel is a point.
    const int v = 8 - row;
    // An existing context is reused, so its other fields stay.
    PointContext& context = pointContext_ ? *pointContext_ : pointContext_.emplace();
    context.slot = s;
    context.channel = v;
    const std::string text = slots_[static_cast<std::size_t>(s)].terminals[static_cast<std::size_t>(row)];
    if (v <= 0) return {};
    context.cage = cage_;
    const int t = code(s);
    if (t < 1 || t > CardTypeCount) return {};
    const std::optional<RowPoint> point = rowPointOf(t, v);
    // On the two mixed cards the row's own channel replaces the row value; other cards stop when
    // the row has no point.
    if (t == ComboCardCode || t == Z3AnalogCardCode) {
        if (point) context.channel = point->channel;
    } else if (!point) {
        return {};
    }
    // A name written by markIoPoints does not start with '['; the part before its first '.' names
    // the instance to open.
    if (!text.empty() && text[0] != '[') return {TerminalAction::Kind::OpenInstance, text.substr(0, text.find('.'))};
    if (!point) return {};
    // Kinds with a chooser show it and remember it for chooseIoItem; the others go straight to a
    // new AnalogOutputModule instance.
    if (const std::optional<IoChooser> chooser = ioChooserFor(point->kind)) {
        chooserShown_ = chooser;
        return {TerminalAction::Kind::ShowChooser, {}, *chooser};
    }
    return {TerminalAction::Kind::NewInstance, AnalogOutputModule};
}

TerminalAction CardCageEditor::chooseIoItem(int item) {
    // With no chooser shown, or an item that names no module, nothing happens and the chooser
    // stays.
    if (!chooserShown_) return {};
    const std::string module = ioChoiceModule(*chooserShown_, item);
    if (module.empty()) return {};
    chooserShown_.reset();
    return {TerminalAction::Kind::NewInstance, module};
}

void CardCageEditor::close() {
    chooserShown_.reset();
    pointContext_.reset();
}

}  // namespace z7
