/*
 * Emits one FLASH record per module instance, in a fixed priority order. Local and global system
 * modules go first. Next come the trend log, bar graph, alarm annunciator and event log modules,
 * whose start addresses pass 1 records so that 'M' entries can resolve them by name. All other
 * modules follow. Each record holds the definition number, the next-record address and one address
 * word per entry. While emitting, the code checks a module's card against the cage and sets
 * communication buffer sizes for serial port and report printer modules.
 */
#include "compiler/ModuleEmission.h"

#include "app/Text.h"
#include "compiler/SizeBindings.h"
#include "library/ModuleNumbers.h"

namespace z7 {

namespace {

bool isFirstPriority(int m) { return m == LocalSystemModule || m == GlobalSystemModule; }
bool isAddressed(int m) { return m == TrendLogModule || m == BarGraphModule || m == AlarmAnnunciatorModule || m == EventLogModule; }

// Items outside 1 to MaxEntries give a static empty string, so a card item of 0 reads as unbound.
const std::string& bindingOf(const Jobrecord& instance, int item) {
    static const std::string none;
    return item >= 1 && item <= MaxEntries ? instance.binding(item) : none;
}

bool isSingleDigit(const std::string& s) { return s.size() == 1 && s[0] >= '0' && s[0] <= '9'; }
int singleDigitOr0(const std::string& s) { return isSingleDigit(s) ? s[0] - '0' : 0; }

// The card a module declares in its library definition must be the one in the cage.
void checkCard(CompileContext& context, const Jobrecord& instance, const Modul& definition, const std::string& name) {
    // cardSpec[0] and cardSpec[1] name the entry items that hold slot and cage, and the elements
    // from index 2 on list the accepted card codes.
    const int c1 = definition.cardSpec[0];
    const int c2 = definition.cardSpec[1];
    bool error = false;
    int slot = 0;
    int cage = 1;
    if (c1 > 0) {
        const std::string& b = bindingOf(instance, c1);
        // A single digit from 0 to 8 sets the slot, and a single non-digit character means slot 0.
        // Anything else is an error, including an empty binding.
        if (isSingleDigit(b) && b[0] <= '8') slot = b[0] - '0';
        else if (b.size() == 1 && !isSingleDigit(b)) slot = 0;
        else error = true;
    }
    if (c2 > 0) {
        const std::string& b = bindingOf(instance, c2);
        // The cage accepts a single digit from 1 to 8, and a single non-digit character means cage
        // 1.
        if (isSingleDigit(b) && b[0] >= '1' && b[0] <= '8') cage = b[0] - '0';
        else if (b.size() == 1 && !isSingleDigit(b)) cage = 1;
        else error = true;
    }
    if (error) {
        context.reportEmitError("Card number range must be 0-8 in " + name);
        return;
    }
    // Slot 0 means there is no card to check.
    if (slot <= 0) return;
    if (instance.definitionNumber == ModemDialerModule && context.project.cardCage.unitType == CardCage::UnitType::ZEX3) return;
    const int code = context.project.cardCage.code(cage, slot);
    // Non-positive codes never match.
    for (std::size_t i = 2; i < definition.cardSpec.size(); ++i)
        if (definition.cardSpec[i] > 0 && definition.cardSpec[i] == code) return;
    context.reportEmitError("Wrong type card referenced in " + name);
}

// A buffer size binding longer than two characters gives (k div 8 + 1) times 4; else 160.
std::uint32_t bufferSize(const std::string& binding) {
    std::int32_t k = 0;
    if (binding.size() > 2 && parseInt(binding, k) && k >= 0) return (static_cast<std::uint32_t>(k) / 8 + 1) * 4;
    return 160;
}

void raiseBuffers(CompileContext& context, const Jobrecord& instance, const std::string& name) {
    if (instance.definitionNumber == SerialPortModule) {
        const int u = singleDigitOr0(bindingOf(instance, 1));
        const int p = singleDigitOr0(bindingOf(instance, 2));
        int slot = -1;
        // u is the board and p the port. Board 0 with port 1 uses slot 1, and board u from 1 to 8
        // with port 1 or 2 uses 3u + p - 1, so board 2 port 2 uses slot 7.
        if (u == 0 && p == 1) slot = 1;
        else if (u >= 1 && u <= 8 && (p == 1 || p == 2)) slot = 3 * u + p - 1;
        if (slot < 0) {
            context.reportEmitError("Out of range board/port specifier in " + name);
            return;
        }
        // Item 15 sets the size for both directions of that slot.
        const std::uint32_t size = bufferSize(bindingOf(instance, 15));
        context.comBuffers.raiseTransmit(slot, size);
        context.comBuffers.raiseReceive(slot, size);
    } else if (instance.definitionNumber == ReportPrinterModule) {
        const int d = singleDigitOr0(bindingOf(instance, 1));
        if (d < 1 || d > 7) {
            context.reportEmitError("Out of range board specifier in " + name);
            return;
        }
        // Board d from 1 to 7 maps to transmit slot 3d + 2, so board 1 uses slot 5, sized from
        // item 2.
        context.comBuffers.setTransmit(3 * d + 2, bufferSize(bindingOf(instance, 2)));
    }
}

}  // namespace

void EmitModuleRecord(CompileContext& context, const Jobrecord& instance) {
    const int m = instance.definitionNumber;
    const Modul& definition = context.library.definition(m);
    const std::string name = cut(instance.name, MaxNameLength);
    // The entry count is capped at MaxEntries, and the record spans n + 2 words: the definition
    // number, the next-record address, then the entries.
    const int n = std::min(definition.entryTotal(), MaxEntries);
    // An undefined module still gets its record, so the layout stays the same in both passes.
    if (!context.library.isDefined(m)) context.reportEmitError("Cannot find module definition for " + name);
    const std::uint32_t record = context.FlashPointer;
    context.FlashPointer += static_cast<std::uint32_t>(n + 2) * 4;
    ImageLineBuilder line(context.sink(), record);
    line.field(hexUpper(static_cast<std::uint32_t>(m)));
    // FlashPointer has already been advanced, so this field is the address just past the record.
    line.field(hexUpper(context.FlashPointer));
    checkCard(context, instance, definition, name);
    for (int j = 1; j <= n; ++j) {
        const ModuleEntry& entry = definition.entry(j);
        const std::string& b = instance.binding(j);
        if (b.empty()) {
            line.field("");
            // An empty constant entry is reported unless its database letter is 'S'.
            if (entry.grouping() == 'C' && entry.databaseLetter() != 'S') context.reportEmitError("Missing constant in " + name);
        } else {
            // A 'D' output entry grouped 'G' is looked up with "@" in front, so "Alarm1" becomes
            // "@Alarm1".
            const bool trigger = entry.databaseLetter() == 'D' && entry.direction() == 'O' && entry.grouping() == 'G';
            const std::string lookedUp = trigger ? "@" + b : b;
            const std::string address =
                entry.grouping() == 'M' ? context.moduleAddresses.lookup(lookedUp) : LookupAddress(context, lookedUp);
            // An empty field keeps the record's shape even when the name is missing.
            line.field(address);
            if (address.empty()) context.reportEmitError("Cannot find " + lookedUp + " in " + name);
            // Only a bound item can end a line.
            line.breakIfLonger(120, record + 8 + 4 * static_cast<std::uint32_t>(j));
        }
    }
    line.close();
    raiseBuffers(context, instance, name);
}

// order lists instance numbers. The first loop emits the system modules, and the second loop emits
// the addressed modules.
void EmitPriorityModules(CompileContext& context, const std::vector<int>& order) {
    const Project& project = context.project;
    for (int number : order)
        if (isFirstPriority(project.instance(number).definitionNumber)) EmitModuleRecord(context, project.instance(number));
    for (int number : order) {
        const Jobrecord& instance = project.instance(number);
        if (!isAddressed(instance.definitionNumber)) continue;
        // The address is appended before EmitModuleRecord advances FlashPointer, so it is the
        // record's start. Appending only in pass 1 keeps pass 2 from adding the names again.
        if (context.pass == 1) context.moduleAddresses.append(instance.name, context.FlashPointer);
        EmitModuleRecord(context, instance);
    }
}

// Skipping both groups the priority pass took means each instance in order gets exactly one record
// across the two functions.
void EmitOtherModules(CompileContext& context, const std::vector<int>& order) {
    const Project& project = context.project;
    for (int number : order) {
        const int m = project.instance(number).definitionNumber;
        if (!isFirstPriority(m) && !isAddressed(m)) EmitModuleRecord(context, project.instance(number));
    }
}

}  // namespace z7
