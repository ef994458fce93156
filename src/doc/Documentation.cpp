/*
 * Builds the documentation text in memory and writes it out only when the build finishes.
 * buildDocumentation loads the boilerplate first, then adds the header, the optional operating
 * instructions and the project notes. It then runs a fixed table of parts in order; each part
 * appends to the same lines through one DocumentContext. A halt is checked before each part, and
 * the gauge moves in steps of five up to 50. The cross reference comes last and moves the gauge
 * from 50 to 100 itself. GenerateDocumentation dates the settings, builds the text, and writes the
 * file only on success, telling a halt (empty message) from an error.
 */
#include "doc/Documentation.h"

#include "app/Clock.h"
#include "app/Files.h"
#include "app/Text.h"
#include "compiler/ModuleOrderList.h"
#include "doc/DocIntro.h"
#include "doc/DocumentParts.h"

namespace z7 {

// A default-constructed value already turns on the first eight sections, so only the two that are
// off by default need setting.
DocumentationChoices DocumentationChoices::all() {
    DocumentationChoices choices;
    choices.databaseLists = choices.crossReference = true;
    return choices;
}

DocumentationChoices DocumentationChoices::none() {
    // Ten falses in declaration order, one per field.
    return {false, false, false, false, false, false, false, false, false, false};
}

std::string documentationFileNameFor(const std::string& projectFileName) { return projectFileName + ".Txt"; }

bool buildDocumentation(const Project& project, const ModuleLibrary& library, const DocumentationSettings& settings,
                        const DocumentationProgress& progress, std::vector<std::string>& lines, std::string& error) {
    // Cleared first, so the vector holds only this run's lines; after a failure or a halt it may
    // hold a partial document.
    lines.clear();
    DocIntro intro;
    // The boilerplate is loaded before any line is built. On failure load sets a non-empty error,
    // which is how GenerateDocumentation tells an error from a halt.
    if (!DocIntro::load(settings.systemDirectory, intro, error)) return false;
    // These wrappers let either progress callback be left unset.
    const auto gauge = [&](int value) {
        if (progress.gauge) progress.gauge(value);
    };
    const auto step = [&](const char* text) {
        if (progress.step) progress.step(text);
    };
    gauge(0);

    lines.push_back("Project Source File: " + fileNameOf(project.fileName) + "  " + settings.dateTime);
    const DocumentationChoices& choices = settings.choices;
    if (choices.operatingInstructions)
        intro.appendSection(project.cardCage.unitType == CardCage::UnitType::ZEX3 ? 'C' : 'B', lines);
    if (!project.projectNotes.empty()) {
        lines.insert(lines.end(), {" ", "PROGRAMMER NOTES:", " "});
        for (const std::string& note : splitLines(project.projectNotes)) lines.push_back(note);
    }
    gauge(5);

    std::vector<int> order = moduleOrder(project, settings.alphabetizeModules);
    // Numbers outside 1..instanceCount() are dropped, so every number the parts receive is a valid
    // instance number.
    std::erase_if(order, [&](int number) { return number < 1 || number > project.instanceCount(); });
    DocumentContext doc {project, library, intro, std::move(order), lines};
    struct Part {
        const char* stepText;
        bool chosen;
        void (*append)(DocumentContext&);
        int gaugeAfter;
    };
    // The parts run in this order. A part that is not chosen still shows its step text and still
    // advances the gauge, so the gauge reaches 50 either way.
    const Part parts[] = {
        {"I/O...", choices.ioSetup, appendIoPart, 10},
        {"Modules...", choices.moduleSetup, appendModulePart, 15},
        {"Displays...", choices.displays, appendDisplayPart, 20},
        {"TLM Arrays...", choices.tlmArrays, appendTelemetryPart, 25},
        {"Ladder...", choices.ladderLogic, appendLadderPart, 30},
        {"Tables...", choices.tableSetup, appendTablePart, 35},
        {"Speech...", choices.speechSetup, appendSpeechPart, 40},
        {"DataBases...", choices.databaseLists, appendDatabaseLists, 50},
    };
    for (const Part& part : parts) {
        // A halt stops the build between parts, never inside one, and returns false with error
        // left empty. Only the cross reference also polls for a halt inside its own work.
        if (progress.halted()) return false;
        step(part.stepText);
        if (part.chosen) part.append(doc);
        gauge(part.gaugeAfter);
    }
    if (progress.halted()) return false;
    step("Cross references...");
    if (choices.crossReference && !appendCrossReferencePart(doc, gauge, [&] { return progress.halted(); })) return false;
    return true;
}

DocumentationResult GenerateDocumentation(const Project& project, const ModuleLibrary& library, DocumentationSettings settings,
                                          const std::string& outputPath, const DocumentationProgress& progress) {
    DocumentationResult result;
    settings.dateTime = outputDateTime();
    std::vector<std::string> lines;
    if (!buildDocumentation(project, library, settings, progress, lines, result.message)) {
        // The message is empty only when the build stopped for a halt, because a boilerplate
        // failure always sets it.
        result.halted = result.message.empty();
        return result;
    }
    // When the write fails, ok and halted both stay false and the message holds the write error.
    if (!writeLinesAtomic(outputPath, lines, result.message)) return result;
    result.ok = true;
    result.lineCount = lines.size();
    // The file actually written is named, which is the project's name and ".Txt" unless the user chose another.
    result.message = "Documentation file done.  " + std::to_string(lines.size() - 1) + " lines generated in file..." +
                     fileNameOf(outputPath);
    return result;
}

}  // namespace z7
