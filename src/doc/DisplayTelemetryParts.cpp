// The display part and the telemetry array part.
#include "app/Text.h"
#include "doc/DocumentParts.h"
#include "doc/ProjectLines.h"

namespace z7 {

namespace {

// The size text of a stored font field; a field that is not 0, 1 or 2 has none.
const char* fontName(const std::string& font) {
    // Text that does not parse, or parses to anything but 0, 1 or 2, gives an empty name.
    std::int32_t value = -1;
    if (!parseInt(font, value)) return "";
    switch (value) {
    case 0: return "1X";
    case 1: return "2X";
    case 2: return "4X";
    default: return "";
    }
}

std::string padWith(std::string text, std::size_t width, char fill) {
    // Pads only and never shortens, so text longer than width is kept whole.
    if (text.size() < width) text.append(width - text.size(), fill);
    return text;
}

void appendTelemetryRows(const std::vector<TelemetryRow>& rows, std::vector<std::string>& output) {
    const TelemetryRow* previous = nullptr;
    for (const TelemetryRow& row : rows) {
        // Rows with an empty word field are skipped and do not become previous.
        if (row[TlmWord].empty()) continue;
        // A blank line opens each run of rows that share port, source and destination, and one
        // always comes before the first row printed.
        if (!previous || row[TlmPort] != (*previous)[TlmPort] || row[TlmSource] != (*previous)[TlmSource] ||
            row[TlmDest] != (*previous)[TlmDest])
            output.emplace_back();
        std::string line = "  Port=" + row[TlmPort] + "  Src=" + row[TlmSource] + "  Dest=" + row[TlmDest] + "  Wd=" + row[TlmWord] +
                           "  Bit=" + row[TlmBit] + "  " + row[TlmName];
        // The line goes through padRight to 60 before the multiplier and to 70 before the type.
        line = padRight(line, 60) + "  Mult=" + row[TlmMult];
        output.push_back(padRight(line, 70) + "  " + row[TlmType]);
        previous = &row;
    }
}

}  // namespace

void appendDisplayPart(DocumentContext& doc) {
    doc.intro.appendSection('D', doc.output);
    for (const DisplayPage& page : indexedDisplays(doc.project.displays)) {
        // Two blank lines come before each page.
        doc.output.emplace_back();
        doc.output.emplace_back();
        const DisplayHeader& header = page.header;
        doc.output.push_back("DISPLAY NAME=" + header.name + "  Port=" + page.stored.at(DisplayPortField) + "  DSP#=" +
                             page.stored.at(DisplayNumberField) + "  Font=" + fontName(page.stored.at(DisplayFontField)) +
                             "  Trigger=" + header.trigger);
        doc.output.emplace_back();
        for (const DisplayTextLine& textLine : page.textLines) {
            // The line text is padded with dots to 45 characters, and the slot names are appended
            // to it through appendWrapped with "     ..." given as the continuation prefix.
            std::string line = "  " + padWith(textLine.text, 45, '.');
            for (const std::string& slot : displaySlotNames(textLine)) appendWrapped(line, "  " + slot, "     ...", doc.output);
            doc.output.push_back(line);
        }
    }
}

void appendTelemetryPart(DocumentContext& doc) {
    doc.intro.appendSection('T', doc.output);
    // A table of a single row is not sent or received by the controller either.
    if (doc.project.txRows.size() >= 2) {
        doc.output.push_back("TX ARRAYS:");
        appendTelemetryRows(doc.project.txRows, doc.output);
    }
    if (doc.project.rxRows.size() >= 2) {
        // Unlike the TX list, the RX list gets a blank line before its heading.
        doc.output.emplace_back();
        doc.output.push_back("RX ARRAYS:");
        appendTelemetryRows(doc.project.rxRows, doc.output);
    }
}

}  // namespace z7
