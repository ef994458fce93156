/*
 * Writes the TX and RX array records, the COM buffer records and the RAM addresses of RX rows.
 * emitArrays writes a start record, one 8-byte entry per row with a word, the FLASH address after
 * the entries into systemPointers, and one descriptor per group of rows. For each group it passes
 * a buffer estimate to comBuffers. EmitComBufferRecords adds the sizes the card cage needs and
 * writes one record per sized channel. The estimates reach those records only if the arrays are
 * emitted first. AssignRxAddresses reserves the addresses rows already have in pass 1 and lays out
 * the rest in found RAM blocks in pass 2.
 */
#include "editors/TelemetryCompile.h"

#include "app/Text.h"
#include "editors/TelemetryArrays.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace z7 {

namespace {

// An entry line is closed once it grows past this length, so one line can exceed it by its last
// entry.
constexpr std::size_t EntryLineLimit = 80;
constexpr std::uint32_t EntrySize = 8;
constexpr std::uint32_t DescriptorSize = 20;
constexpr std::uint32_t BufferRecordSize = 20;
// Upper bound of one group's buffer estimate in emitArrays.
constexpr std::int64_t MaxBufferEstimate = 1000;
constexpr std::uint32_t MinBufferSize = 160;

// Any multiplier other than empty or "1.0" counts as scaled.
bool isScaled(const std::string& mult) { return !mult.empty() && mult != "1.0"; }

// "Us" stands for unit 255; other text is read as an integer, 0 when it does not parse.
int unitAddress(const std::string& text) { return text == "Us" ? 255 : intOr(text, 0); }

struct Direction {
    bool receive;
    const char* startType;   // section start record
    const char* descriptor;  // group descriptor record
    const char* arrayName;   // " in TX array"
};
constexpr Direction Transmit {false, "2329", "2328", " in TX array"};
constexpr Direction Receive {true, "232B", "232A", " in RX array"};

// The address field of one entry, or nothing when the row is left out.
std::optional<std::string> entryAddress(CompileContext& context, const Direction& dir, const TelemetryRow& row,
                                        const std::unordered_map<std::string, std::size_t>& firstByName) {
    const std::string& name = row[TlmName];
    std::string text;
    if (!dir.receive) {
        // A TX row without a name still gets its entry, with an empty address field.
        if (name.empty()) return std::string {};
        text = LookupAddress(context, name);
    } else if (isSpecialTelemetryName(name)) {
        text = specialTelemetryAddress(name);
    } else {
        // An RX row takes the address of the first row with its name, so repeated names share one
        // address; firstByName holds every name of the table, so at() finds this one.
        text = context.project.rxRows[firstByName.at(name)][TlmAddress];
    }
    // An address shorter than 3 characters is reported and the row gets no entry, which also
    // leaves it out of its group's first and last.
    if (text.size() < 3) {
        context.reportEmitError("Cannot find " + name + dir.arrayName);
        return std::nullopt;
    }
    return hexUpper(readHexField(text));
}

void emitArrays(CompileContext& context, const Direction& dir) {
    const std::vector<TelemetryRow>& rows = dir.receive ? context.project.rxRows : context.project.txRows;
    // A table of fewer than 2 rows emits nothing, not even the start record.
    if (rows.size() < 2) return;
    context.appendLine(recordLine(context.FlashPointer, {dir.startType}));
    context.FlashPointer += 4;

    std::unordered_map<std::string, std::size_t> firstByName;
    // try_emplace keeps the index of the first row of each name.
    for (std::size_t i = 0; i < rows.size(); ++i) firstByName.try_emplace(rows[i][TlmName], i);
    const bool flagDuplicates = dir.receive && context.settings.flagDuplicateNames;
    std::unordered_map<std::string, int> seen;

    std::vector<std::optional<std::uint32_t>> entryAt(rows.size());
    std::string line;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TelemetryRow& row = rows[i];
        if (row[TlmWord].empty()) continue;
        const std::string& name = row[TlmName];
        // seen counts before the test, so a name found three times is reported twice.
        if (flagDuplicates && !name.empty() && !isSpecialTelemetryName(name) && seen[name]++ > 0)
            context.reportEmitError(name + " appears more than once in RX array");
        const std::optional<std::string> address = entryAddress(context, dir, row, firstByName);
        if (!address) continue;
        // RX: word * 256 + scale code * 16 + type code; TX leaves out the word. Example: word 3,
        // scale code 1, type code 2 gives 768 + 16 + 2 = 0x312. A code of 0 is written as an empty
        // field.
        const std::uint32_t code = (dir.receive ? static_cast<std::uint32_t>(intOr(row[TlmWord], 0)) * 256u : 0u) +
                                   static_cast<std::uint32_t>(scaleCodeOf(row[TlmMult]) * 16 + telemetryTypeCode(row[TlmType]));
        // Remembers each emitted row's FLASH address for the group descriptors.
        entryAt[i] = context.FlashPointer;
        // Each entry line starts with the FLASH address of its first entry.
        if (line.empty()) line = hexUpper(context.FlashPointer) + "|";
        appendFields(line, {code == 0 ? std::string {} : hexUpper(code), *address});
        context.FlashPointer += EntrySize;
        if (line.size() > EntryLineLimit) {
            context.appendLine(line + "\\");
            line.clear();
        }
    }
    // Every entry line ends with a backslash, the last one too.
    if (!line.empty()) context.appendLine(line + "\\");

    // The FLASH address after the last entry, which is also where the first descriptor goes.
    if (dir.receive) context.systemPointers.rx = context.FlashPointer;
    else context.systemPointers.tx = context.FlashPointer;

    // Groups of consecutive entries for one channel and unit pair.
    struct Group {
        int channel;
        int source;
        int dest;
        std::vector<std::size_t> rows;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TelemetryRow& row = rows[i];
        if (row[TlmWord].empty()) continue;
        // Port "0" is taken as channel 1.
        const int channel = row[TlmPort] == "0" ? 1 : intOr(row[TlmPort], 0);
        // TX groups have source 0, so they split by channel and destination only.
        const int source = dir.receive ? unitAddress(row[TlmSource]) : 0;
        const int dest = unitAddress(row[TlmDest]);
        // Only consecutive rows join a group; a key that comes back later starts a new one.
        if (groups.empty() || groups.back().channel != channel || groups.back().source != source || groups.back().dest != dest)
            groups.push_back(Group {channel, source, dest, {}});
        groups.back().rows.push_back(i);
    }
    auto byteAddress = [&](std::size_t i) { return static_cast<std::int64_t>(readHexField(rows[i][TlmAddress]) & AddressMask); };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        bool any = false;
        // first and last are the FLASH addresses of the group's first and last emitted entry, both
        // 0 when none was emitted.
        for (std::size_t i : group.rows)
            if (entryAt[i]) {
                if (!any) first = *entryAt[i];
                last = *entryAt[i];
                any = true;
            }
        // channel * 65536, plus source * 256 for RX or 0xFF00 for TX, plus destination. Example:
        // RX channel 3, source 1, destination 255 gives 0x301FF.
        const std::uint32_t word = static_cast<std::uint32_t>(group.channel) * 65536u +
                                   (dir.receive ? static_cast<std::uint32_t>(group.source) * 256u : 0xFF00u) +
                                   static_cast<std::uint32_t>(group.dest);
        const std::uint32_t at = context.FlashPointer;
        context.appendLine(
            recordLine(at, {dir.descriptor, hexUpper(at + DescriptorSize), hexUpper(word), hexUpper(first), hexUpper(last)}));
        context.FlashPointer += DescriptorSize;

        // A group spans the row addresses up to the next group's first row; the last group spans
        // from its first to its last row plus 4.
        const std::int64_t span = g + 1 < groups.size()
                                      ? byteAddress(groups[g + 1].rows.front()) - byteAddress(group.rows.front())
                                      : byteAddress(group.rows.back()) - byteAddress(group.rows.front()) + 4;
        // A span that runs backwards (arrays laid out in another order) sizes like an empty one.
        const std::int64_t estimate = std::min(std::max<std::int64_t>(span, 0) / 4 * 4 + 24, MaxBufferEstimate);
        if (dir.receive) context.comBuffers.raiseReceive(group.channel, static_cast<std::uint32_t>(estimate));
        else context.comBuffers.raiseTransmit(group.channel, static_cast<std::uint32_t>(estimate));
    }
}

void emitBuffers(CompileContext& context, bool receive) {
    ComBufferSizes& buffers = context.comBuffers;
    for (int channel = 0; channel < ComBufferSizes::Slots; ++channel) {
        const auto c = static_cast<std::size_t>(channel);
        std::uint32_t& size = receive ? buffers.receive[c] : buffers.transmit[c];
        // Channels nobody sized get no record and no RAM.
        if (size == 0) continue;
        // Example: an estimate of 60 is raised to 160, which then asks for a 320-byte RAM block.
        size = std::max(size, MinBufferSize);
        std::optional<std::int64_t>& block = receive ? buffers.receiveBlock[c] : buffers.transmitBlock[c];
        // The block is looked up only while the channel has none, and is kept in comBuffers from
        // then on.
        if (!block) block = FindRamBlock(context, 2 * size, receive ? "Receive buffer" : "Transmit buffer").start;
        const std::uint32_t at = context.FlashPointer;
        // A negative block start is written as an empty start field.
        const std::string start = *block >= 0 ? hexUpper(static_cast<std::uint32_t>(*block)) : std::string {};
        context.appendLine(recordLine(at, {receive ? "2333" : "2332", hexUpper(at + BufferRecordSize),
                                           hexUpper(static_cast<std::uint32_t>(channel)), start, hexUpper(size)}));
        context.FlashPointer += BufferRecordSize;
        // RamPointer advances by the buffer's two halves even when the block was stored before.
        context.RamPointer += 2 * size;
    }
}

std::uint32_t rxTypeBits(const TelemetryRow& row) {
    return row[TlmType] == "Float" || isScaled(row[TlmMult]) ? FloatTypeBits : 0;
}

// An address of more than 3 characters counts as already assigned.
bool hasAddress(const TelemetryRow& row) { return row[TlmAddress].size() > 3; }

bool isRunType(const std::string& type) {
    return type == "Integer" || type == "Float" || type == "Long Int" || type == "Status";
}

// Lays out one run of rows from start: each integer, float or long takes a word; status rows share
// a word until bit 16 closes it. A status word left open by a short run is closed before the next
// value, so no two values share bytes. Returns the bytes used; writes addresses when told to.
std::uint32_t layoutRun(std::vector<TelemetryRow>& rows, std::size_t from, std::size_t to, std::uint32_t start, bool write) {
    // Example from start 0: status bits 1 and 2 both take word 0 with bit fields 0 and 1, then an
    // Integer closes that word and takes address 4, so the run uses 8 bytes. Bit 16, or bit 0 read
    // from an empty cell, closes its word.
    std::uint32_t p = start;
    bool openWord = false;
    for (std::size_t i = from; i < to; ++i) {
        TelemetryRow& row = rows[i];
        const std::string& type = row[TlmType];
        std::uint32_t address = 0;
        if (type == "Status") {
            const int bit = intOr(row[TlmBit], 0);
            address = (static_cast<std::uint32_t>((bit - 1) & 15) << 27) | StatusTypeBits | p;
            openWord = true;
            if (bit % 16 == 0) {
                p += 4;
                openWord = false;
            }
        } else {
            if (openWord) p += 4;
            openWord = false;
            address = p | (type == "Float"      ? FloatTypeBits
                           : type == "Long Int" ? LongIntegerTypeBits
                                                : rxTypeBits(row));
            p += 4;
        }
        // With write false the pass only sizes the run, which AssignRxAddresses uses before
        // finding a block.
        if (write) row[TlmAddress] = hexUpper(address);
    }
    if (openWord) p += 4;
    return p - start;
}

}  // namespace

void EmitTxArrayRecords(CompileContext& context) { emitArrays(context, Transmit); }
void EmitRxArrayRecords(CompileContext& context) { emitArrays(context, Receive); }

void EmitComBufferRecords(CompileContext& context) {
    // Slots 1 to 8 of cages[1]: slot s serves channel 3s, and a type 15 card also serves 3s + 1.
    // Example: type 15 in slot 2 raises channels 6 and 7 to MinBufferSize both ways.
    const auto& cage = context.project.cardCage.cages[1];
    for (int slot = 1; slot <= 8; ++slot) {
        const int base = slot * 3;
        switch (cage[static_cast<std::size_t>(slot)]) {
        case 11:  // Modem/RS232
            context.comBuffers.raiseTransmit(base, MinBufferSize);
            context.comBuffers.raiseReceive(base, MinBufferSize);
            break;
        case 15:  // Printer/2-RS232
            for (int channel : {base, base + 1}) {
                context.comBuffers.raiseTransmit(channel, MinBufferSize);
                context.comBuffers.raiseReceive(channel, MinBufferSize);
            }
            break;
        case 1:  // Removable flashdisk
            // Set rather than raised, and no receive buffer is added.
            context.comBuffers.setTransmit(base, 768);
            break;
        default:
            break;
        }
    }
    // All transmit records come before the receive ones, each set in channel order.
    emitBuffers(context, false);
    emitBuffers(context, true);
}

namespace {

// The allocation gave a status word 4 bytes and ReserveX re-marks the 2 that hold its bits: the
// other 2 are marked too, so that a project compiled again (or saved and reopened) counts the RAM
// in use as the compile that assigned it did. Statuses of one word never overlap each other.
void markStatusWordTail(CompileContext& context, TypedAddress stored) {
    // Only status addresses at or above RamBase are in the map's range.
    if (valueTypeOf(stored) != ValueType::Status || addressOf(stored) < RamBase) return;
    const std::uint32_t offset = addressOf(stored) - RamBase;
    for (std::uint32_t i = offset + 2; i < offset + 4; ++i) context.ramMap.mark(i);  // outside the map: ignored
}

}  // namespace

// ramPass 1 keeps assigned addresses and ramPass 2 lays out the rest; other values do nothing.
void AssignRxAddresses(CompileContext& context, int ramPass) {
    std::vector<TelemetryRow>& rows = context.project.rxRows;
    if (rows.size() < 2) return;
    if (ramPass == 1) {
        for (TelemetryRow& row : rows) {
            if (!hasAddress(row)) continue;
            const std::uint32_t value = readHexField(row[TlmAddress]);
            // When bits 24-25 hold 0 or 1, the type bits are rewritten from the current type and
            // multiplier: float bits for "Float" or a scaled row, none otherwise.
            if (((value >> 24) & 3u) <= 1) row[TlmAddress] = hexUpper((value & AddressMask) | rxTypeBits(row));
            ReserveX(context, row[TlmAddress]);
            markStatusWordTail(context, readHexField(row[TlmAddress]));
        }
    } else if (ramPass == 2) {
        std::size_t i = 0;
        while (i < rows.size()) {
            // A run is a maximal stretch of consecutive rows without an address whose type is
            // Integer, Float, Long Int or Status.
            if (hasAddress(rows[i]) || !isRunType(rows[i][TlmType])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < rows.size() && !hasAddress(rows[end]) && isRunType(rows[end][TlmType])) ++end;
            const std::uint32_t size = layoutRun(rows, i, end, 0, false);
            if (size > 0) {
                const RamBlock block = FindRamBlock(context, size, "RX array " + rows[i][TlmName]);
                // The project is marked changed even when no block is found, in which case the run
                // keeps no addresses.
                context.project.markChanged();
                // Writing from the block's first address gives the same layout the sizing pass
                // measured.
                if (block.found()) layoutRun(rows, i, end, block.first(), true);
            }
            i = end;
        }
    }
}

}  // namespace z7
