/*
 * Holds the state of the Module Workspace panel and applies its edits to the project. An opening
 * loads rows either for a library definition, through openDefinition from openNewInstance,
 * openInstance or cloneInstance, or for a BASIC file through openBasic. Edits change the rows and
 * set project_.entriesChanged, and output row values are rebuilt from name_ plus each output
 * suffix whenever the name is set. saveWorkspace writes either a Jobrecord or a BASIC module line
 * into the project. finish or cancelWorkspace then records in closed_ what the window shows next.
 */
#include "library/ModuleWorkspace.h"


#include "app/BasicModuleLine.h"
#include "app/Messages.h"
#include "app/NameUsers.h"
#include "app/ProjectCommands.h"
#include "app/Text.h"
#include "library/ProjectLists.h"

#include <algorithm>
#include <cstdint>

namespace z7 {

ModuleWorkspace::ModuleWorkspace(Project& project, const ModuleLibrary& library, Dialogs& dialogs)
    : project_(project), library_(library), dialogs_(dialogs) {}

// Example: 5 rows give 16 * 5 + 18 = 98 pixels; 15 rows would give 258 and are capped at 233.
int ModuleWorkspace::gridHeight(int rows) { return std::min(GridRowHeight * rows + GridExtraHeight, MaxGridHeight); }

// Shared reset for every library-definition opening: it clears the BASIC fields and rebuilds the
// rows, leaving the name, aux values, notes and mode to the caller.
void ModuleWorkspace::openDefinition(int definition) {
    const Modul& modul = library_.definition(definition);
    currentDefinition_ = definition;
    open_ = true;
    // Cleared so that Cancel asks for confirmation only after edits made since this opening.
    project_.entriesChanged = false;
    nameEdited_ = false;
    editedRow_ = 0;
    caption_ = cut("Module Type: " + modul.name, MaxCaptionLength);
    description_ = modul.description;
    notesShown_ = false;
    basicFileName_.clear();
    basicInstanceName_.clear();
    kindLetters_.clear();
    inputs_.clear();
    outputs_.clear();
    outputSuffixes_.clear();
    const int inputs = std::min(modul.inputsAndConstants(), MaxEntries);
    for (int e = 1; e <= inputs; ++e) inputs_.push_back({modul.entries[static_cast<std::size_t>(e)].prompt, {}});
    // Output rows follow the inputs in the entry table, stopping at MaxEntries; each suffix gets a
    // leading dot, so name "Pump1" with suffix "OUT" shows "Pump1.OUT".
    for (int e = inputs + 1; e <= inputs + modul.outputCount && e <= MaxEntries; ++e) {
        const ModuleEntry& entry = modul.entries[static_cast<std::size_t>(e)];
        outputs_.push_back({entry.prompt, {}});
        outputSuffixes_.push_back("." + entry.suffix);
    }
}

bool ModuleWorkspace::openNewInstance(const std::string& definitionName) {
    const int definition = library_.findDefinitionByName(definitionName);
    // The card cage opens fixed module names, which a library may lack.
    if (definition < 1) {
        dialogs_.error("The module library has no module named " + definitionName);
        return false;
    }
    mode_ = WorkspaceMode::New;
    currentInstance_ = 0;
    openDefinition(definition);
    name_.clear();
    aux1_ = aux2_ = 0;
    notes_.clear();
    // pointContext_ keeps whatever setPointContext or the two-argument call last set, so this form
    // also prefills while it is set; the first three input rows get channel, slot and cage in that
    // order, as far as the definition has rows.
    if (pointContext_) {
        const int prefill[] = {pointContext_->channel, pointContext_->slot, pointContext_->cage};
        for (std::size_t r = 0; r < 3 && r < inputs_.size(); ++r) inputs_[r].value = std::to_string(prefill[r]);
    }
    refreshOutputNames();
    return true;
}

bool ModuleWorkspace::openNewInstance(const std::string& definitionName, const std::optional<PointContext>& context) {
    pointContext_ = context;
    return openNewInstance(definitionName);
}

bool ModuleWorkspace::openInstance(const std::string& listLine) {
    const int number = listLine.empty() ? 0 : findInstanceByListLine(project_, listLine);
    if (number < 1) {
        dialogs_.error(SelectEntryFirstMessage);
        return false;
    }
    const Jobrecord& instance = project_.instance(number);
    mode_ = WorkspaceMode::Edit;
    currentInstance_ = number;
    openDefinition(instance.definitionNumber);
    name_ = instance.name;
    aux1_ = instance.aux1;
    aux2_ = instance.aux2;
    notes_ = instance.notes;
    // Input rows take bindings 1 onward; output rows are not read from the record but rebuilt from
    // the name below.
    for (std::size_t r = 0; r < inputs_.size(); ++r) inputs_[r].value = instance.bindings[r + 1];
    refreshOutputNames();
    return true;
}

bool ModuleWorkspace::cloneInstance(const std::string& listLine) {
    if (!openInstance(listLine)) return false;
    // Clone differs from Edit only at save time: saving appends a new instance and checks the name
    // against every instance, the source included.
    mode_ = WorkspaceMode::Clone;
    return true;
}

void ModuleWorkspace::openBasic(WorkspaceMode mode, const std::string& fileName, const std::string& instanceName,
                                const BasicWorkspaceRows& rows, const std::vector<std::string>& inputValues) {
    // Any mode other than BasicEdit opens as BasicNew.
    mode_ = mode == WorkspaceMode::BasicEdit ? WorkspaceMode::BasicEdit : WorkspaceMode::BasicNew;
    open_ = true;
    currentDefinition_ = 0;
    currentInstance_ = 0;
    project_.entriesChanged = false;
    nameEdited_ = false;
    editedRow_ = 0;
    caption_ = cut("BASIC File: " + fileName, MaxCaptionLength);
    basicFileName_ = fileName;
    // Only BasicEdit remembers the opened instance name, which saveBasic uses to replace the old
    // line and nameClashes uses to skip it.
    basicInstanceName_ = mode_ == WorkspaceMode::BasicEdit ? instanceName : std::string();
    description_ = rows.description;
    notesShown_ = false;
    notes_.clear();
    aux1_ = aux2_ = 0;
    kindLetters_ = rows.kindLetters;
    inputs_.clear();
    outputs_.clear();
    for (std::size_t r = 0; r < rows.inputPrompts.size(); ++r)
        inputs_.push_back({rows.inputPrompts[r], r < inputValues.size() ? inputValues[r] : std::string()});
    for (const std::string& prompt : rows.outputPrompts) outputs_.push_back({prompt, {}});
    outputSuffixes_ = rows.outputSuffixes;
    // Padding or trimming to the output count keeps refreshOutputNames in range; missing suffixes
    // become empty.
    outputSuffixes_.resize(outputs_.size());
    name_ = basicInstanceName_;
    refreshOutputNames();
}

void ModuleWorkspace::refreshOutputNames() {
    for (std::size_t r = 0; r < outputs_.size(); ++r) outputs_[r].value = name_ + outputSuffixes_[r];
}

bool ModuleWorkspace::editName(const std::string& text) {
    if (!acceptStorableText(text, "The module name", dialogs_)) return false;
    name_ = text;
    project_.entriesChanged = true;
    // In Edit mode the name is checked for clashes at save only when nameEdited_ is set, so
    // keeping the stored name needs no check.
    nameEdited_ = true;
    refreshOutputNames();
    return true;
}

void ModuleWorkspace::selectInputRow(int row) {
    if (row >= 1 && row <= static_cast<int>(inputs_.size())) editedRow_ = row;
}

bool ModuleWorkspace::editValue(const std::string& text) {
    // selectInputRow must first have set a 1-based row; while the editor is hidden the text is
    // ignored.
    if (editedRow_ < 1) return false;
    if (!acceptStorableText(text, "The value of " + inputs_[static_cast<std::size_t>(editedRow_ - 1)].prompt, dialogs_))
        return false;
    inputs_[static_cast<std::size_t>(editedRow_ - 1)].value = text;
    project_.entriesChanged = true;
    return true;
}

void ModuleWorkspace::leaveValueEditor() { editedRow_ = 0; }

bool ModuleWorkspace::editNotes(const std::string& text) {
    // While the box shows the description, typing must not change the notes.
    if (!notesShown_) return false;
    if (!acceptNotesText(text, "The notes", dialogs_)) return false;
    notes_ = text;
    project_.entriesChanged = true;
    return true;
}

bool ModuleWorkspace::dropOnInput(int row, const std::string& entryName) {
    if (row < 1 || row > static_cast<int>(inputs_.size()) || entryName.empty()) return false;
    if (!acceptStorableText(entryName, "The dropped name", dialogs_)) return false;
    inputs_[static_cast<std::size_t>(row - 1)].value = entryName;
    // Unlike typed edits, a drop also marks the project changed at once.
    project_.markChanged();
    project_.entriesChanged = true;
    return true;
}

void ModuleWorkspace::toggleNotes() { notesShown_ = !notesShown_; }

bool ModuleWorkspace::acceptName() {
    const char* refusal = nullptr;
    if (name_.empty()) refusal = "You must enter module name before saving.";
    else if (name_.size() > MaxNameLength) refusal = "Module name exceeds 40 characters.";
    else if (containsChar(name_, '.')) refusal = "Module name cannot contain period character";
    if (!refusal) return true;
    dialogs_.error(refusal);
    return false;
}

bool ModuleWorkspace::nameClashes(bool basic) const {
    for (int n = 1; n <= project_.instanceCount(); ++n)
        if ((basic || mode_ != WorkspaceMode::Edit || n != currentInstance_) && project_.instance(n).name == name_)
            return true;
    for (const std::string& line : project_.basicModules) {
        const std::string other = basicModuleName(line);
        // A BASIC line clashes unless it is the very line opened in BasicEdit.
        if (other == name_ && !(mode_ == WorkspaceMode::BasicEdit && other == basicInstanceName_)) return true;
    }
    return false;
}

ModuleWorkspace::SaveResult ModuleWorkspace::saveWorkspace() {
    if (!open_) return SaveResult::Refused;
    return isBasic() ? saveBasic() : saveInstance();
}

ModuleWorkspace::SaveResult ModuleWorkspace::saveInstance() {
    if (!acceptName()) return SaveResult::NameRefused;
    // Refusals come in order: name rules, then clash, then a full project on append, then an
    // edited instance no longer present; nothing is written until all pass.
    if ((mode_ != WorkspaceMode::Edit || nameEdited_) && nameClashes(false)) {
        dialogs_.error("Module name already in use");
        return SaveResult::Refused;
    }
    const bool appending = mode_ != WorkspaceMode::Edit;
    if (appending && project_.instanceCount() >= MaxInstances) {
        dialogs_.error(ProjectFullMessage);
        return SaveResult::Refused;
    }
    if (!appending && (currentInstance_ < 1 || currentInstance_ > project_.instanceCount())) {
        dialogs_.error("The module being edited is no longer in the project.");
        return SaveResult::Refused;
    }

    const Modul& modul = library_.definition(currentDefinition_);
    // Editing starts from the stored record, so fields not set here, such as the RAM range, carry
    // over.
    Jobrecord record = appending ? Jobrecord {} : project_.instance(currentInstance_);
    record.category = modul.category;
    record.definitionNumber = currentDefinition_;
    record.name = cut(name_, MaxNameLength);
    record.aux1 = aux1_;
    record.aux2 = aux2_;
    record.notes = notes_;
    std::size_t b = 1;
    // Inputs are written from binding 1 and outputs right after them, the layout the tree and
    // openInstance read; each value is cut to MaxBindingLength.
    for (const WorkspaceRow& row : inputs_) record.bindings[b++] = cut(row.value, MaxBindingLength);
    for (const WorkspaceRow& row : outputs_)
        if (b <= MaxEntries) record.bindings[b++] = cut(row.value, MaxBindingLength);

    // The size values must be whole numbers before any block is judged by them.
    int bytes = 0;
    std::string badInput;
    if (!estimateBlockSize(modul, record, bytes, badInput)) {
        dialogs_.error("The value of " + badInput + " must be a whole number of a size the controller can hold.");
        return SaveResult::Refused;
    }
    // The old block size is ramEnd - ramStart + 1, computed in 64 bits so it cannot overflow int;
    // 100 to 131 gives 32 bytes.
    const std::int64_t blockSize = static_cast<std::int64_t>(record.ramEnd) - record.ramStart + 1;
    // A new instance, or one whose estimate now differs (say 40 against 32), gets its range
    // zeroed; a matching size keeps the old range.
    if (appending || blockSize != bytes) record.ramStart = record.ramEnd = 0;

    if (appending) project_.appendInstance(record);
    else project_.instance(currentInstance_) = record;
    finish(false);
    return SaveResult::Saved;
}

ModuleWorkspace::SaveResult ModuleWorkspace::saveBasic() {
    // The line's name is a database prefix and a list key like any instance name.
    if (!acceptName()) return SaveResult::NameRefused;
    if (nameClashes(true)) {
        dialogs_.error("Module name already exists");
        return SaveResult::Refused;
    }
    BasicModuleLine module {name_, basicFileName_, {}, 0, 0};
    std::size_t letter = 0;
    // Parameters run over input rows, then output rows, taking kind letters by position; rows past
    // the letters use 'f', and an empty value gives a default parameter.
    for (const auto* rows : {&inputs_, &outputs_})
        for (const WorkspaceRow& row : *rows) {
            const char kind = letter < kindLetters_.size() ? kindLetters_[letter] : 'f';
            module.parameters.push_back(row.value.empty() ? BasicParameter {} : BasicParameter {kind, row.value});
            ++letter;
        }

    auto& lines = project_.basicModules;
    if (mode_ == WorkspaceMode::BasicEdit) {
        // The old line is removed and the new one appended, so an edited BASIC module moves to the
        // end; if no line has the old name nothing is removed.
        const std::size_t opened = findBasicModule(lines, basicInstanceName_);
        if (opened < lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(opened));
    }
    lines.push_back(basicModuleText(module));
    finish(true);
    return SaveResult::Saved;
}

void ModuleWorkspace::finish(bool basic) {
    // The window's lists are rebuilt before the workspace marks itself closed.
    if (onListsChanged) onListsChanged();
    open_ = false;
    editedRow_ = 0;
    project_.markChanged();
    project_.projectPresent = true;
    closed_ = {};
    // BASIC saves return to neither the card cage nor the tree.
    if (!basic) {
        closed_.showCardCage = pointContext_.has_value();
        // With treeOpen unset the tree is not shown again.
        closed_.showTree = treeOpen && treeOpen();
    }
}

bool ModuleWorkspace::cancelWorkspace() {
    // Confirmation is asked only when something changed; declining leaves the workspace open and
    // untouched.
    if (project_.entriesChanged && !dialogs_.confirm("One or more entries has changed, OK to abandon?")) return false;
    open_ = false;
    editedRow_ = 0;
    closed_ = {};
    closed_.showCardCage = pointContext_.has_value();
    closed_.showTree = treeOpen && treeOpen();
    closed_.hideIoChoosers = true;
    return true;
}

// Closes without asking and without updating lastClosed, since the entries no longer belong to any
// project.
void ModuleWorkspace::close() {
    open_ = false;
    editedRow_ = 0;
}

void ModuleWorkspace::deleteInstance(const std::string& selectedLine, bool fromTree) {
    const int number = selectedLine.empty() ? 0 : findInstanceByListLine(project_, selectedLine);
    // When the line resolves to an instance, the question names that instance's users; otherwise
    // the plain confirmation is asked.
    std::string question = ConfirmDeleteMessage;
    if (number >= 1 && number <= project_.instanceCount()) {
        const std::string& name = project_.instance(number).name;
        UsersQuery query;
        query.names = [&](std::string_view text) { return namesObject(text, name); };
        query.instance = number;
        question = deleteQuestion(name, usersOf(project_, query));
    }
    // The user is asked before the empty-selection check, so a missing selection still costs a
    // confirmation.
    if (!dialogs_.confirm(question)) return;
    if (selectedLine.empty()) {
        dialogs_.error(fromTree ? std::string(SelectEntryFirstMessage) + " in the tree" : std::string(SelectEntryFirstMessage));
        return;
    }
    if (number >= 1 && number <= project_.instanceCount()) {
        // Removal shifts later instances down one, so an open instance 7 becomes 6 after deleting
        // 3.
        project_.removeInstance(number);
        // An instance open for editing keeps pointing at itself, or at nothing once it is gone.
        if (open_ && currentInstance_ == number) currentInstance_ = 0;
        else if (open_ && currentInstance_ > number) --currentInstance_;
    }
    // Lists are refreshed and the project marked changed even when the line named no instance.
    if (onListsChanged) onListsChanged();
    project_.markChanged();
}

}  // namespace z7
