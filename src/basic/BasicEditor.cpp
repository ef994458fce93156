/*
 * Turns the window's text into lines and back, formats status and error texts, and runs the
 * editor's file, compile, caret and find/replace commands. Commands that replace the text call
 * mayDiscard first; it may save, and save falls back to saveAs when there is no save name. compile
 * stores the compiler's errors, and caretMoved reads them to fill status panel 3. Search goes
 * through three levels: basicMatchAt tests one position, findBasicText scans forward from an
 * offset, and replaceBasicText repeats find-and-replace on a copy of the text, recording each
 * edit. All user interaction goes through the Dialogs reference.
 */
#include "basic/BasicEditor.h"

#include "app/Files.h"
#include "app/Text.h"

#include <algorithm>

namespace z7 {

std::string withThousands(long long value, std::string_view separator) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    // Size of the first group: 1234567 has 7 digits, so lead is 1 and the result is "1,234,567";
    // 123456 has 6, so lead is 3.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out += digits.substr(0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out += separator;
        out += digits.substr(i, 3);
    }
    return negative ? "-" + out : out;
}

// "a\nb\n" gives "a", "b" and "", and basicEditorText joins those back into "a\nb\n".
std::vector<std::string> basicEditorLines(std::string_view plainText) {
    std::vector<std::string> lines;
    if (plainText.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = plainText.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(plainText.substr(start));
            return lines;
        }
        lines.emplace_back(plainText.substr(start, end - start));
        start = end + 1;
    }
}

std::string basicEditorText(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

std::string basicSaveAsName(std::string_view chosen) { return replaceExtension(chosen, ".BAS"); }

int basicFontSize(std::string_view text) {
    std::int32_t size = 0;
    // Text that does not parse, zero and negative sizes all give 10.
    if (!parseInt(text, size) || size <= 0) return 10;
    return size;
}

std::string basicErrorListText(const BasicError& error) {
    return "Row " + withThousands(error.line + 1) + ": " + error.message;
}

bool takesSelectionAsFindText(std::u16string_view selected) { return !selected.empty() && selected.size() < 30; }

namespace {

char16_t foldCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    // Latin-1 letters, except the multiplication and division signs.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    return c;
}

bool isWordChar(char16_t c) {
    // Every character at or above 0x80 counts as part of a word.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c >= 0x80;
}

}  // namespace

bool basicMatchAt(std::u16string_view text, std::size_t start, const BasicSearch& search) {
    const std::u16string_view what = search.what;
    // Fails on an empty search text or when fewer than what.size() characters remain after start.
    if (what.empty() || start > text.size() || text.size() - start < what.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        const char16_t a = text[start + i];
        const char16_t b = what[i];
        if (search.matchCase ? a != b : foldCase(a) != foldCase(b)) return false;
    }
    // Each side is checked only when the search text's own end there is a word character: "GOTO"
    // is rejected inside "GOTOX", but "(X" may follow a letter.
    if (search.wholeWord) {
        if (start > 0 && isWordChar(text[start - 1]) && isWordChar(what.front())) return false;
        const std::size_t end = start + what.size();
        if (end < text.size() && isWordChar(text[end]) && isWordChar(what.back())) return false;
    }
    return true;
}

std::size_t findBasicText(std::u16string_view text, std::size_t from, const BasicSearch& search) {
    if (search.what.empty()) return std::u16string_view::npos;
    // The loop stops once the remaining text is shorter than the search text, so a from past the
    // end finds nothing.
    for (std::size_t at = from; at + search.what.size() <= text.size(); ++at)
        if (basicMatchAt(text, at, search)) return at;
    return std::u16string_view::npos;
}

BasicReplaceResult replaceBasicText(std::u16string_view original, std::size_t selectionStart, std::size_t selectionEnd,
                                    const BasicSearch& search, std::u16string_view replacement, bool all) {
    BasicReplaceResult result;
    std::u16string text(original);
    std::size_t start = std::min(selectionStart, text.size());
    // Both ends are clamped into the text, with end never before start.
    std::size_t end = std::clamp(selectionEnd, start, text.size());
    for (;;) {
        // A selection that is exactly one match is replaced in place; otherwise the search starts
        // at the selection's end.
        const bool selectionIsFindText = end - start == search.what.size() && basicMatchAt(text, start, search);
        if (!selectionIsFindText) {
            const std::size_t at = findBasicText(text, end, search);
            if (at == std::u16string_view::npos) {
                // Nothing found leaves nothing selected: the old selection is never replaced.
                result.beeped = true;
                // The selection collapses to its end, so the caller's old selection is not kept.
                start = end;
                break;
            }
            start = at;
            end = at + search.what.size();
        }
        if (start == end) break;
        result.edits.push_back({start, end - start});
        text.replace(start, end - start, replacement);
        // The next search starts after the inserted text, so replacing "A" with "AA" under all
        // does not match the new text again.
        start += replacement.size();
        end = start;
        // With all, the loop ends only through the not-found branch, so a Replace All result
        // always has beeped set.
        if (!all) break;
    }
    result.selectionStart = start;
    result.selectionEnd = end;
    return result;
}

BasicEditor::BasicEditor(Dialogs& dialogs) : dialogs_(dialogs) {}

void BasicEditor::setDirectories(std::string systemDirectory, std::string basicDirectory) {
    systemDirectory_ = std::move(systemDirectory);
    basicDirectory_ = std::move(basicDirectory);
}

std::string BasicEditor::caption() const {
    return "Z7 Text Editor - " + (fileName_.empty() ? std::string("(untitled)") : fileName_);
}

std::optional<std::vector<std::string>> BasicEditor::newText(const std::vector<std::string>& current) {
    if (!mayDiscard(current)) return std::nullopt;
    std::vector<std::string> lines;
    std::string error;
    // When the template cannot be read, the error is shown and New still gives an empty untitled
    // text.
    if (!readTextLines(pathIn(systemDirectory_, BasicTemplateName), lines, error)) {
        lines.clear();
        dialogs_.error(error);
    }
    fileName_.clear();
    saveName_.clear();
    modified_ = false;
    clearErrors();
    return lines;
}

std::optional<std::vector<std::string>> BasicEditor::open(const std::vector<std::string>& current) {
    if (!mayDiscard(current)) return std::nullopt;
    const auto chosen = dialogs_.openFileDialog("Open BAS File", basicDirectory_, BasicOpenFilter, "BAS");
    // A cancelled dialog leaves the text as it is.
    if (!chosen) return std::nullopt;
    return openFile(*chosen);
}

std::optional<std::vector<std::string>> BasicEditor::openFile(const std::string& path) {
    std::vector<std::string> lines;
    std::string error;
    if (!readTextLines(path, lines, error)) {
        dialogs_.error(error);
        return std::nullopt;
    }
    fileName_ = path;
    saveName_ = path;
    modified_ = false;
    clearErrors();
    return lines;
}

bool BasicEditor::writeTo(const std::string& path, const std::vector<std::string>& lines) {
    std::string error;
    if (!writeLinesAtomic(path, lines, error)) {
        dialogs_.error(error);
        return false;
    }
    return true;
}

bool BasicEditor::save(const std::vector<std::string>& lines) {
    // An untitled text has no save name, so Save behaves as Save As.
    if (saveName_.empty()) return saveAs(lines);
    if (!writeTo(saveName_, lines)) return false;
    modified_ = false;
    return true;
}

bool BasicEditor::saveAs(const std::vector<std::string>& lines) {
    const auto chosen = dialogs_.saveFileDialog("Save RTF File", basicDirectory_, saveName_, BasicSaveFilter, "BAS");
    // An empty name is treated like a cancel.
    if (!chosen || chosen->empty()) return false;
    const std::string name = basicSaveAsName(*chosen);
    // The dialog asked about the name chosen; a different .BAS file of the same stem is asked here.
    if (name != *chosen && fileExists(name) &&
        !dialogs_.confirm(fileNameOf(name) + " already exists.\nDo you want to replace it?"))
        return false;
    if (!writeTo(name, lines)) return false;
    modified_ = false;
    fileName_ = name;
    saveName_ = name;
    return true;
}

bool BasicEditor::mayDiscard(const std::vector<std::string>& lines) {
    if (!modified_) return true;
    // For an untitled text saveName_ is empty, so the question shows fileNameOf of an empty name.
    switch (dialogs_.yesNoCancel("File " + fileNameOf(saveName_) + " has changed. Save now?")) {
    case Dialogs::YesNoCancel::Cancel:
        return false;
    case Dialogs::YesNoCancel::No:
        return true;
    case Dialogs::YesNoCancel::Yes:
        // A save that was cancelled or failed keeps the text.
        return save(lines);
    }
    // Reached only for a value outside the three listed answers; the text is then kept.
    return false;
}

BasicCompileOutcome BasicEditor::compile(const std::vector<std::string>& lines,
                                         const std::function<void(const BasicCompileOutcome&)>& show) {
    // An empty text is not compiled; the error dialog shows the status text.
    if (lines.empty()) {
        BasicCompileOutcome outcome;
        outcome.noProgram = true;
        outcome.statusText = "No program detected";
        dialogs_.error(outcome.statusText);
        return outcome;
    }
    // Restored once show has run, so painting the error lines or moving the caret back does not
    // leave the text marked as modified.
    const bool wasModified = modified_;
    // While set, caretMoved returns nothing, so caret moves made by show do not overwrite the
    // status panels.
    compiling_ = true;
    errors_.clear();
    BasicCompileOutcome outcome = compileBasicSource(compiler_, lines, fileName_);
    errors_ = outcome.errors;
    resultText_ = outcome.statusText;
    if (!outcome.writeError.empty()) dialogs_.error(outcome.writeError);
    if (show) show(outcome);
    compiling_ = false;
    modified_ = wasModified;
    return outcome;
}

void BasicEditor::clearErrors() {
    errors_.clear();
    resultText_.clear();
}

BasicEditMenu BasicEditor::editMenu(bool canUndo, bool hasSelection, bool clipboardHasText) const {
    BasicEditMenu menu;
    menu.undo = canUndo;
    menu.cut = hasSelection;
    menu.copy = hasSelection;
    menu.paste = clipboardHasText;
    // Find Next is enabled only once a find text exists.
    menu.findNext = canFindNext();
    return menu;
}

std::optional<BasicCaretStatus> BasicEditor::caretMoved(int line, int column, long long position,
                                                        std::string_view separator) {
    if (compiling_) return std::nullopt;
    BasicCaretStatus status;
    status.row = "Row: " + withThousands(line + 1, separator);
    status.col = "Col: " + withThousands(column + 1, separator);
    status.pos = "Pos: " + withThousands(position, separator);
    // Remembered even when there are no errors, for rememberedCaret.
    caret_ = position;
    // Panel 3 changes only when errors exist: "OK" unless an error is on the caret's line, and
    // with several on that line the last one listed wins.
    if (!errors_.empty()) {
        resultText_ = "OK";
        for (const BasicError& e : errors_)
            if (e.line == line) resultText_ = e.message;
        status.result = resultText_;
    }
    return status;
}

std::optional<std::size_t> BasicEditor::findNext(std::u16string_view text, std::size_t selectionEnd) {
    // Only the text is passed on; the replace search keeps its own case and whole-word options.
    replace_.what = find_.what;
    const std::size_t at = findBasicText(text, selectionEnd, find_);
    if (at == std::u16string_view::npos) {
        dialogs_.beep();
        return std::nullopt;
    }
    return at;
}

BasicReplaceResult BasicEditor::replace(std::u16string_view text, std::size_t selectionStart, std::size_t selectionEnd,
                                        bool all) {
    BasicReplaceResult result = replaceBasicText(text, selectionStart, selectionEnd, replace_, replacement_, all);
    if (result.beeped) dialogs_.beep();
    return result;
}

}  // namespace z7
