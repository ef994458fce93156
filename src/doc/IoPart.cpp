// The I/O part: system modules, the cage overview and the card and channel listing.
#include "app/Text.h"
#include "cards/CardTypes.h"
#include "cards/IoPoints.h"
#include "doc/DocumentParts.h"
#include "library/ModuleNumbers.h"

#include <algorithm>
#include <array>

namespace z7 {

namespace {

// Definitions whose instances serve one channel of a card: channel, slot and cage are their first
// three bindings. Besides the I/O modules this includes 23; 154 and 155 serve a channel as well.
constexpr std::array ChannelDefinitions {1, 2, 3, 4, 12, 23, 44, 55, 56, 154, 155};

// The documentation lists single channels of the plain I/O cards only; the others are described by
// their modules.
int channelCountOf(int code) {
    // Codes 4, 6 and 10 have eight channels, 5, 7 and 9 have four, and 8 has one. Every other code
    // gives 0, which makes appendCardListing print "No individual I/O" instead of channels.
    switch (code) {
    case 4: case 6: case 10: return 8;
    case 5: case 7: case 9: return 4;
    case 8: return 1;
    default: return 0;
    }
}

// The label comes from drawnCode(code), not from the raw code.
const std::string& cardLabel(int code) { return cardTypeInfo(drawnCode(code)).label; }

// A slot holds a card when its drawn code is anything but VacantCardCode.
bool holdsCard(int code) { return drawnCode(code) != VacantCardCode; }

const std::string& binding(const Jobrecord& instance, int item) { return instance.binding(item); }
const std::string& prompt(const Modul& definition, int item) { return definition.entry(item).prompt; }

// Pads text to width when it is shorter than width - 1, so that the columns of the system lines align.
void padColumn(std::string& text, std::size_t width) {
    // Only text shorter than width - 1 is padded. With width 36, a 30-character text becomes 36,
    // while a 35-character text stays 35, so a long first column pushes the next columns right.
    if (text.size() < width - 1) text = padRight(text, width);
}

void appendSystemLines(DocumentContext& doc) {
    for (int number : doc.moduleOrder) {
        const Jobrecord& instance = doc.project.instance(number);
        // Only instances of the local and global system modules are listed, labelled "Local:" or
        // "Global:".
        if (instance.definitionNumber != LocalSystemModule && instance.definitionNumber != GlobalSystemModule) continue;
        const Modul& definition = doc.library.definition(instance.definitionNumber);
        // Binding 1 comes first, then prompt=binding for items 2 and 3. Those two start near
        // column 36 and 61 when the text before them is short enough.
        std::string line = (instance.definitionNumber == LocalSystemModule ? "Local:  " : "Global: ") + binding(instance, 1);
        padColumn(line, 36);
        line += "  " + prompt(definition, 2) + "=" + binding(instance, 2);
        padColumn(line, 61);
        line += "  " + prompt(definition, 3) + "=" + binding(instance, 3);
        doc.output.push_back(line);
    }
}

void appendCageOverview(DocumentContext& doc) {
    const CardCage& cage = doc.project.cardCage;
    // Cages and slots are counted from 1; index 0 of each slot array is not read.
    for (int c = 1; c <= CardCage::CageCount; ++c) {
        const auto& slots = cage.cages[static_cast<std::size_t>(c)];
        // A cage is skipped when every slot from 1 on holds raw code 0. This test uses 0 rather
        // than VacantCardCode.
        if (std::all_of(slots.begin() + 1, slots.end(), [](int code) { return code == 0; })) continue;
        std::string line = "  " + std::to_string(c) + "   ";
        // One label per slot, joined with no separator, so the line reads as a picture of the
        // cage.
        for (int s = 1; s < CardCage::SlotValues; ++s) line += cardLabel(slots[static_cast<std::size_t>(s)]);
        doc.output.push_back(line);
    }
}

bool servesChannel(const Jobrecord& instance, const Modul& definition, int channel, int slot, int cage) {
    // All must hold: the definition number is in ChannelDefinitions, the definition's category is
    // 1, and bindings 1 to 3 read as this channel, slot and cage.
    return std::find(ChannelDefinitions.begin(), ChannelDefinitions.end(), instance.definitionNumber) != ChannelDefinitions.end() &&
           definition.category == 1 && ioBindingValue(binding(instance, 1)) == channel &&
           ioBindingValue(binding(instance, 2)) == slot && ioBindingValue(binding(instance, 3)) == cage;
}

void appendChannelLine(DocumentContext& doc, const Jobrecord& instance, const Modul& definition) {
    std::string line = "  Chan " + binding(instance, 1) + " " + instance.name + "..." + definition.name;
    // Items 1 to 3 are the channel, slot and cage already shown, so the listing starts at item 4.
    // Items are capped at MaxEntries.
    const int items = std::min(definition.inputsAndConstants(), MaxEntries);
    for (int e = 4; e <= items; ++e)
        appendWrapped(line, "  " + prompt(definition, e) + "=" + binding(instance, e), "        ...", doc.output);
    // The last, partly filled line is always pushed, even when no item was added.
    doc.output.push_back(line);
}

void appendCardListing(DocumentContext& doc) {
    const CardCage& cage = doc.project.cardCage;
    for (int c = 1; c <= CardCage::CageCount; ++c) {
        for (int s = 1; s < CardCage::SlotValues; ++s) {
            // Unlike the overview, this walks every cage, including empty ones, but skips vacant
            // slots.
            const int code = cage.code(c, s);
            if (!holdsCard(code)) continue;
            doc.output.push_back("Cage " + std::to_string(c) + ", card " + std::to_string(s) + " = " + cardLabel(code) + ":");
            const int channels = channelCountOf(code);
            if (channels == 0) {
                doc.output.push_back("  No individual I/O for this card...see module list");
                continue;
            }
            // Channels are listed from the highest down. Every instance is tested for each
            // channel, so one channel can list several instances, and a channel that none serves
            // is printed as Spare.
            for (int channel = channels; channel >= 1; --channel) {
                bool used = false;
                for (const Jobrecord& instance : doc.project.instances()) {
                    const Modul& definition = doc.library.definition(instance.definitionNumber);
                    if (!servesChannel(instance, definition, channel, s, c)) continue;
                    appendChannelLine(doc, instance, definition);
                    used = true;
                }
                if (!used) doc.output.push_back("  Chan " + std::to_string(channel) + " Spare");
            }
        }
    }
}

}  // namespace

void appendWrapped(std::string& line, const std::string& item, const std::string& continuation, std::vector<std::string>& output) {
    // The length is checked before the item is added. A line at 78 characters that gets a
    // 10-character item stays at 88 and is only flushed before the next item, so lines can pass 80
    // by up to one item.
    if (line.size() > 80) {
        output.push_back(line);
        line = continuation;
    }
    line += item;
}

void appendIoPart(DocumentContext& doc) {
    // The boilerplate sections go S, I, J, each before the listing it introduces.
    doc.intro.appendSection('S', doc.output);
    appendSystemLines(doc);
    doc.intro.appendSection('I', doc.output);
    appendCageOverview(doc);
    doc.intro.appendSection('J', doc.output);
    appendCardListing(doc);
}

}  // namespace z7
