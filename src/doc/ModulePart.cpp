// The module part: every instance in module order with its notes and its input and constant values.
#include "app/Text.h"
#include "doc/DocumentParts.h"

#include <algorithm>

namespace z7 {

void appendModulePart(DocumentContext& doc) {
    doc.intro.appendSection('M', doc.output);
    for (int number : doc.moduleOrder) {
        const Jobrecord& instance = doc.project.instance(number);
        const Modul& definition = doc.library.definition(instance.definitionNumber);
        std::string line = instance.name + "..." + definition.name;
        // With notes, the heading goes out on its own line and each note is indented 11 spaces.
        // The entries then continue on a "..." line.
        if (!instance.notes.empty()) {
            doc.output.push_back(line + "  PROGRAMMER NOTES:");
            for (const std::string& note : splitLines(instance.notes)) doc.output.push_back(std::string(11, ' ') + note);
            line = "        ...";
        }
        // Entries start at 1 and are capped at MaxEntries; the line is pushed even when there are
        // no entries.
        const int items = std::min(definition.inputsAndConstants(), MaxEntries);
        for (int e = 1; e <= items; ++e)
            appendWrapped(line, "  " + definition.entry(e).prompt + "=" + instance.binding(e),
                          "        ...", doc.output);
        doc.output.push_back(line);
    }
}

}  // namespace z7
