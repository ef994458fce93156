/*
 * Implements the letter and caption tables of the six databases, the default speech phrases, and
 * the Project methods that reset contents, keep the numbered instance list and raise the change
 * marks. Constructing a Project resets it to a new one, which leaves the System instance as
 * instance 1. markChanged sets the marks, then calls onEdited and then onMarksChanged.
 */
#include "app/Project.h"

namespace z7 {

// kind is left untouched when the letter is not one of the six.
bool databaseKindOfLetter(char letter, DatabaseKind& kind) {
    switch (letter) {
    case 'F': kind = DatabaseKind::Float; return true;
    case 'I': kind = DatabaseKind::Integer; return true;
    case 'D': kind = DatabaseKind::Status; return true;
    case 'S': kind = DatabaseKind::String; return true;
    case 'T': kind = DatabaseKind::Tx; return true;
    case 'A': kind = DatabaseKind::Rx; return true;
    default: return false;
    }
}

char letterOf(DatabaseKind kind) {
    // The array is indexed by the enum's value, so its order must follow Float, Integer, Status,
    // String, Tx, Rx to mirror databaseKindOfLetter.
    static const char letters[] = {'F', 'I', 'D', 'S', 'T', 'A'};
    return letters[static_cast<int>(kind)];
}

const char* tabCaptionOf(DatabaseKind kind) {
    static const char* captions[] = {"Floating Pt", "Integer", "Status", "Strings", "TX", "RX"};
    return captions[static_cast<int>(kind)];
}

bool LadderRung::isUsed() const {
    for (int k : kinds)
        if (k > 1) return true;
    return false;
}

const std::array<std::string, SpeechMessageCount + 1>& defaultSpeechMessages() {
    static const std::array<std::string, SpeechMessageCount + 1> messages = [] {
        std::array<std::string, SpeechMessageCount + 1> m;
        const char* phrases[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine",
                                 "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen",
                                 "Seventeen", "Eighteen", "Nineteen", "Twenty", "Thirty", "Forty", "Fifty", "Sixty",
                                 "Seventy", "Eighty", "Ninety", "Hundred", "Thousand", "Million", "Billion", "Point",
                                 "Minus"};
        int n = 1;
        // Slot 0 stays empty and the 34 phrases fill slots 1 to 34, so "Zero" lands in 1, "Ten" in
        // 11 and "Minus" in 34.
        for (const char* p : phrases) m[static_cast<std::size_t>(n++)] = p;
        return m;
    }();
    return messages;
}

Project::Project() { resetToNew(); }

bool Project::appendInstance(const Jobrecord& record) {
    if (instanceCount() >= MaxInstances) return false;
    instances_.push_back(record);
    return true;
}

void Project::removeInstance(int number) {
    // A number outside 1 to instanceCount() does nothing; the instances after the removed one each
    // move down one number.
    if (number >= 1 && number <= instanceCount()) instances_.erase(instances_.begin() + (number - 1));
}

void Project::markChanged() {
    needToCompile = true;
    needToSave = true;
    entriesChanged = true;
    // onEdited runs before the marks are shown, and a callback that was never set does nothing.
    onEdited();
    showMarks();
}

void Project::showMarks() const {
    onMarksChanged();
}

std::string Project::marksText() const {
    std::string text;
    if (needToSave) text += "  Need to save...";
    if (needToCompile) text += "  Need to compile...";
    return text;
}

std::string Project::ramUseText() const {
    return "Ram= " + std::to_string(usedRamBytes) + "/" + std::to_string(RamSize);
}

std::string Project::flashUseText() const {
    return "Flash= " + std::to_string(usedFlashBytes) + "/" + std::to_string(FlashSize);
}

void Project::resetLadder() {
    // This value-initializes all 200 rungs, leaving every kind 0 and both delays "0".
    ladderRows = {};
    ladderGridRows = MinLadderGridRows;
}

void Project::resetToNew() {
    instances_.clear();
    cardCage = CardCage {};
    basicModules.clear();
    displays.clear();
    txRows.clear();
    rxRows.clear();
    resetLadder();
    tables.clear();
    resetSpeechMessages();
    speechReports.clear();
    projectNotes.clear();
    fileName.clear();
    versionAtLastSave.clear();
    dateOfLastSave.clear();
    usedFlashBytes = 0;
    usedRamBytes = 0;
    instances_.push_back(makeSystemInstance());
}

Jobrecord makeSystemInstance() {
    Jobrecord system;
    system.category = 1;
    system.definitionNumber = SystemDefinitionNumber;
    system.name = "System";
    system.bindings[11] = "System.BootTrg";
    system.bindings[12] = "System.SecTrg";
    system.bindings[13] = "System.Logon";
    return system;
}

}  // namespace z7
