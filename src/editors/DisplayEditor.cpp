/*
 * Edits one display at a time: header_ holds its fields, lines_ its text and slots_ the ten
 * variable names of each of the first MaxDisplayLines lines. editDisplay copies a stored display
 * out of project_.displays. save checks the edit, then replaces the stored display of the same
 * name with a header line plus one text line per display line, and rebuilds list_. Text edits only
 * set changed_, while drops on a slot or on the trigger also mark the project changed at once.
 */
#include "editors/DisplayEditor.h"

#include "app/Messages.h"
#include "app/ProjectCommands.h"
#include "app/Text.h"
#include "editors/DisplayCompile.h"

#include <algorithm>

namespace z7 {

namespace {
// Pixel height of one slot row; dropOnSlot turns a drop position into a slot index with it, so it
// must match the rows of the slot list.
constexpr int SlotItemHeight = 13;
}

DisplayEditor::DisplayEditor(Project& project, Dialogs& dialogs) : project_(project), dialogs_(dialogs) {
    // The first New counts up to display 0 of the controller's own display.
    header_.port = 0;
    header_.number = -1;
    clearSlots();
    refreshList();
}

// Copies the one array from freeDisplaySlots into the ten slots of every line.
void DisplayEditor::clearSlots() { slots_.fill(freeDisplaySlots()); }

// The port is kept from the previous display, so New counts on along the same port: after display
// 5 comes 6.
void DisplayEditor::newDisplay() {
    visible_ = true;
    lines_.clear();
    header_.font = 0;
    header_.name.clear();
    header_.trigger.clear();
    // A number past the last one would be neither listed nor compiled: the display would be lost.
    header_.number = std::clamp(header_.number + 1, 0, MaxDisplayNumber);
    clearSlots();
    caretLine_ = 0;
    changed_ = false;
}

// Opens the first display whose header name equals the selected text; a "Port n..." line or an
// unknown name matches none and leaves the editor as it was.
void DisplayEditor::editDisplay(const std::string& selected) {
    if (selected.empty()) {
        dialogs_.error(SelectEntryFirstMessage);
        return;
    }
    const std::vector<std::string>& lines = project_.displays;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isDisplayHeader(lines[i]) || parseDisplayHeader(lines[i]).name != selected) continue;
        header_ = parseDisplayHeader(lines[i]);
        lines_.clear();
        clearSlots();
        for (const DisplayTextLine& line : displayTextLines(lines, i)) {
            // Lines past MaxDisplayLines keep their text in lines_ but get no slot row, and save
            // stores none of them.
            if (lines_.size() < MaxDisplayLines) slots_[lines_.size()] = line.variables;
            lines_.push_back(line.text);
        }
        caretLine_ = 0;
        visible_ = true;
        changed_ = false;
        return;
    }
}

void DisplayEditor::setText(const std::string& text) {
    lines_ = splitLines(text);
    changed_ = true;
}

void DisplayEditor::moveCaret(std::size_t position) {
    std::size_t sum = 0;
    int line = 0;
    for (; line < static_cast<int>(lines_.size()); ++line) {
        sum += lines_[static_cast<std::size_t>(line)].size() + 2;
        if (sum > position) break;
    }
    caretLine_ = std::clamp(line, 0, MaxDisplayLines - 1);
}

void DisplayEditor::dropOnSlot(int y, const std::string& name) {
    const int slot = y / SlotItemHeight;
    // The y < 0 test is needed because integer division maps -12..-1 to slot 0. Example: y = 40 is
    // slot 3.
    if (y < 0 || slot >= DisplaySlots) return;
    slots_[static_cast<std::size_t>(caretLine_)][static_cast<std::size_t>(slot)] = cut(name, MaxSlotNameLength);
    project_.markChanged();
    changed_ = true;
}

void DisplayEditor::dropOnTrigger(const std::string& name) {
    header_.trigger = name;
    project_.markChanged();
    changed_ = true;
}

void DisplayEditor::setFont(int font) {
    header_.font = std::clamp(font, 0, 2);
    changed_ = true;
}

int DisplayEditor::fontPoints() const {
    static constexpr int points[] = {8, 20, 40};
    return points[std::clamp(header_.font, 0, 2)];
}

bool DisplayEditor::save() {
    if (header_.name.size() < 2) {
        dialogs_.error("You must name the display before saving");
        return false;
    }
    // Header and text lines are "|" lines: a "|" in any of their texts would shift every field.
    if (!acceptStorableText(header_.name, "The display title", dialogs_) ||
        !acceptStorableText(header_.trigger, "The update trigger", dialogs_))
        return false;
    const std::size_t count = std::min<std::size_t>(lines_.size(), MaxDisplayLines);
    for (std::size_t i = 0; i < count; ++i) {
        if (!acceptStorableText(lines_[i], "The display text", dialogs_)) return false;
        if (startsWith(lines_[i], "~")) {
            dialogs_.error("The display text cannot begin a line with the character \"~\".");
            return false;
        }
    }

    // Only a display stored under the current name is replaced; one opened under a name that was
    // since edited stays stored beside the new one.
    removeDisplay(project_.displays, header_.name);
    project_.displays.push_back(displayHeaderLine(header_));
    for (std::size_t i = 0; i < count; ++i) {
        DisplayTextLine line {lines_[i], slots_[i]};
        const std::size_t fields = displayFields(line.text).size();
        // Slots past the line's "@" fields take their own numbers. Example: a line with two fields
        // keeps slots 0 and 1 and gets "3" through "10" in slots 2 to 9.
        for (std::size_t k = fields; k < DisplaySlots; ++k) line.variables[k] = std::to_string(k + 1);
        // Written back so the length check below and a later edit see the slots as stored.
        slots_[i] = line.variables;
        project_.displays.push_back(displayTextLine(line));
    }
    refreshList();
    visible_ = false;
    project_.markChanged();
    changed_ = false;
    // Stored all the same: the user may shorten the line or free a slot later.
    for (std::size_t i = 0; i < count; ++i)
        if (displayLineMayBeTooLong({lines_[i], slots_[i]})) {
            dialogs_.warning("Line too long for download in display " + header_.name);
            break;
        }
    return true;
}

void DisplayEditor::deleteDisplay(const std::string& selected) {
    // The confirmation comes before the selection test, so an empty selection is reported only
    // after the user confirms.
    if (!dialogs_.confirm(ConfirmDeleteMessage)) return;
    if (selected.empty()) {
        dialogs_.error(SelectEntryFirstMessage);
        return;
    }
    removeDisplay(project_.displays, selected);
    refreshList();
    project_.markChanged();
}

bool DisplayEditor::cancel() {
    // Hiding keeps the edited lines and slots; the next New or Edit replaces them.
    if (changed_ && !dialogs_.confirm("One or more entries has changed, OK to abandon?")) return false;
    visible_ = false;
    return true;
}

}  // namespace z7
