/*
 * Emits the display records: for each display with text, a header record followed by one record
 * per text line, and it raises the com buffers of the display's port. The line records are built
 * as FlashPointer advances. The header needs the address past the last line, so it is built
 * afterwards and inserted before the lines, at the image position noted at the start.
 * displayLineMayBeTooLong estimates a line record's length from the text and slots alone.
 */
#include "editors/DisplayCompile.h"

#include "app/Text.h"
#include "editors/DisplayList.h"

namespace z7 {

namespace {

constexpr std::uint32_t DisplayRecordSize = 56;
constexpr std::size_t MaxDisplayNameLength = 70;
constexpr std::size_t MaxFieldsPerLine = 40;
constexpr std::uint32_t DisplayTransmitBuffer = 2000;
constexpr std::uint32_t DisplayReceiveBuffer = 320;

enum FieldKind { ValueField = 1, ObjectField = 2, BarField = 3, FurtherObjectField = 4 };

// Fields are told apart by prefix; a field with any other prefix counts as a value.
FieldKind kindOf(const std::string& field) {
    if (startsWith(field, "@@")) return ValueField;
    if (startsWith(field, "@E") || startsWith(field, "@T")) return ObjectField;
    if (startsWith(field, "@H")) return BarField;
    if (startsWith(field, "@V")) return FurtherObjectField;
    return ValueField;
}

// Example: a 10-character text gives 56 + 8 = 64 bytes, since the length is rounded down to a
// multiple of 4.
std::uint32_t recordSize(const std::string& text) {
    return DisplayRecordSize + static_cast<std::uint32_t>(text.size() / 4 * 4);
}

// A line that is too long is reported but still appended.
void appendChecked(CompileContext& context, const std::string& line, const std::string& displayName) {
    if (line.size() > MaxImageLineLength) context.reportEmitError("Line too long for download in display " + displayName);
    context.appendLine(line);
}

}  // namespace

// Addresses are counted at the digit width of the top of FLASH, and each slot holding a name
// longer than 2 characters counts 8 digits plus a separator. Example: with 6-digit addresses, a
// 100-character text and ten named slots give 6+6+6+1+100+2+90 = 211, which is not too long.
bool displayLineMayBeTooLong(const DisplayTextLine& line) {
    const std::size_t flashDigits = hexUpper(FlashBase + FlashSize).size();
    constexpr std::size_t typedAddressDigits = 8;
    // "L|2331|next|" then ten slot fields, the text and "|\".
    std::size_t length = flashDigits + 6 + flashDigits + 1 + line.text.size() + 2;
    for (const std::string& slot : line.variables) length += (slot.size() > 2 ? typedAddressDigits : 0) + 1;
    return length > MaxImageLineLength;
}

void EmitDisplayRecords(CompileContext& context) {
    const std::vector<std::string>& lines = context.project.displays;
    for (const auto& [key, headerIndex] : indexDisplays(lines)) {
        const DisplayHeader header = parseDisplayHeader(lines[headerIndex]);
        // A port of 0 leaves the com buffers unchanged.
        if (header.port > 0) {
            context.comBuffers.raiseTransmit(header.port, DisplayTransmitBuffer);
            context.comBuffers.raiseReceive(header.port, DisplayReceiveBuffer);
        }
        const std::vector<DisplayTextLine> text = displayTextLines(lines, headerIndex);
        // A display without text lines emits nothing, not even its header, and takes no FLASH.
        if (text.empty()) continue;
        // Noted before the line records are added, so the header is inserted ahead of them.
        const std::size_t insertAt = context.image.size();
        const std::uint32_t headerAddress = context.FlashPointer;
        const std::string name = cut(header.name, MaxDisplayNameLength);
        // The header's space is reserved first, so firstLine is the address directly after it.
        context.FlashPointer += recordSize(name);
        const std::uint32_t firstLine = context.FlashPointer;

        for (const DisplayTextLine& line : text) {
            const std::uint32_t at = context.FlashPointer;
            context.FlashPointer += recordSize(line.text);
            std::vector<std::string> fields = displayFields(line.text);
            if (fields.size() > MaxFieldsPerLine) fields.resize(MaxFieldsPerLine);
            // Each line record holds its own address and the next record's address; the last one
            // holds the address where the next display begins.
            std::string record = joinFields({hexUpper(at), "2331", hexUpper(context.FlashPointer)});
            bool objects = false;  // past a trend or event log every named slot is an object
            for (std::size_t k = 0; k < DisplaySlots; ++k) {
                // Slots beyond the parsed fields count as value fields.
                const FieldKind kind = k < fields.size() ? kindOf(fields[k]) : ValueField;
                const std::string& slot = line.variables[k];
                std::string address;
                if (slot.size() > 2) {
                    // Only value fields before any trend or event log field are looked up with
                    // LookupAddress; every other named slot goes through the module addresses.
                    // Names of 2 characters or fewer leave the field empty.
                    address = kind == ValueField && !objects ? LookupAddress(context, slot) : context.moduleAddresses.lookup(slot);
                    if (address.empty()) context.reportEmitError("Cannot find " + slot + " in display " + header.name);
                }
                if (kind == ObjectField) objects = true;
                appendFields(record, {address});
            }
            appendChecked(context, record + joinFields({line.text}) + "\\", header.name);
        }

        // Looked up after the lines, but the header record still goes before them in the image.
        const std::string trigger = LookupAddress(context, header.trigger);
        if (trigger.empty()) context.reportEmitError("Cannot find trigger status for display " + header.name);
        const std::string headerLine =
            recordLine(headerAddress, {"2330", hexUpper(firstLine), hexUpper(context.FlashPointer),
                                       hexUpper(static_cast<std::uint32_t>(header.port)), hexUpper(static_cast<std::uint32_t>(header.number)),
                                       hexUpper(static_cast<std::uint32_t>(header.font)), trigger, "", "", "", "", "", "", name});
        if (headerLine.size() > MaxImageLineLength)
            context.reportEmitError("Line too long for download in display " + header.name);
        // Inserted only when writing, but its size was already counted in FlashPointer, so both
        // passes produce the same addresses.
        if (context.writing()) context.image.insertAt(insertAt, headerLine);
    }
}

}  // namespace z7
