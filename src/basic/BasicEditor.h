#pragma once
// The BASIC editor window without the window: its file names and caption, the modified mark, the
// New/Open/Save/Save As/close rules, the compile command with its error list and status texts,
// the caret status texts and the find and replace rules. The window keeps the text itself and
// hands it over as lines when a command needs it.
#include "app/Dialogs.h"
#include "basic/BasicCompileCommand.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace z7 {

// Status bar panels 0 to 2, and panel 3 when the caret move changes it.
struct BasicCaretStatus {
    std::string row;
    std::string col;
    std::string pos;
    std::optional<std::string> result;
};

struct BasicSearch {
    std::u16string what;
    bool matchCase = false;
    bool wholeWord = false;
};

// One replacement: the length characters at position become the replacement text. Edits are
// applied one after the other, each position counted in the text the previous edits left.
struct BasicReplaceEdit {
    std::size_t position = 0;
    std::size_t length = 0;
};

struct BasicReplaceResult {
    std::vector<BasicReplaceEdit> edits;
    std::size_t selectionStart = 0;  // the selection afterwards
    std::size_t selectionEnd = 0;
    bool beeped = false;  // a search found nothing
};

// New reads the template from the SYSTEM directory; the open and save dialogs' filters.
inline const char* const BasicTemplateName = "Z7Basic.Tpl";
inline const char* const BasicOpenFilter = "Basic Text Files|*.BAS|Text Files|*.TXT|All Files|*.*";
// BASIC sources are saved as .BAS; text files and any file stay choices.
inline const char* const BasicSaveFilter = "Basic Text Files|*.BAS|Text Files|*.TXT|All Files|*.*";

// "1,234,567" with the given separator.
std::string withThousands(long long value, std::string_view separator = ",");

// The lines of the edited text ("\n" between lines); an empty text has no lines, a text ending in
// "\n" ends with an empty line so that saving and loading give back the same text.
std::vector<std::string> basicEditorLines(std::string_view plainText);
// The text for the window: lines joined by "\n".
std::string basicEditorText(const std::vector<std::string>& lines);

// Save As: the chosen name with its extension (if any) replaced by ".BAS".
std::string basicSaveAsName(std::string_view chosen);

// A font size typed into the size list; anything that is not a number gives 10.
int basicFontSize(std::string_view text);

// An entry of the error list under the text.
std::string basicErrorListText(const BasicError& error);

// 1 to 29 selected characters become the find text; otherwise the previous one stays.
bool takesSelectionAsFindText(std::u16string_view selected);

// Whether the text at [start, start + what.size()) matches under the options.
bool basicMatchAt(std::u16string_view text, std::size_t start, const BasicSearch& search);
// The first match at or after from, downward only, or npos.
std::size_t findBasicText(std::u16string_view text, std::size_t from, const BasicSearch& search);
// The replace command on the text with the given selection; all repeats until nothing is found.
BasicReplaceResult replaceBasicText(std::u16string_view text, std::size_t selectionStart, std::size_t selectionEnd,
                                    const BasicSearch& search, std::u16string_view replacement, bool all);

// Which "&Edit" items are on.
struct BasicEditMenu {
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool findNext = false;
};

class BasicEditor {
public:
    explicit BasicEditor(Dialogs& dialogs);

    // Where New finds the template and where Open and Save As start.
    void setDirectories(std::string systemDirectory, std::string basicDirectory);

    const std::string& fileName() const { return fileName_; }
    const std::string& saveName() const { return saveName_; }
    std::string caption() const;
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // File commands. Each returns the new text for the window, or nothing when the text stays.
    // Replacing a modified text asks first, as closing does (its changes would be lost otherwise).
    std::optional<std::vector<std::string>> newText(const std::vector<std::string>& current);
    std::optional<std::vector<std::string>> open(const std::vector<std::string>& current);
    // Loads path without the open dialog (the window's start and the project's "Open Editor").
    std::optional<std::vector<std::string>> openFile(const std::string& path);
    // Save writes to the save name, or asks for one as Save As does; false when nothing was written.
    bool save(const std::vector<std::string>& lines);
    bool saveAs(const std::vector<std::string>& lines);
    // The close question; true when the window may close (or the text may be replaced).
    bool mayDiscard(const std::vector<std::string>& lines);

    // The compile command. show runs while the compiling mark is set (the window paints the red
    // lines and puts the caret back); afterwards the modified mark is what it was before.
    BasicCompileOutcome compile(const std::vector<std::string>& lines,
                                const std::function<void(const BasicCompileOutcome&)>& show = {});
    bool compiling() const { return compiling_; }
    const std::vector<BasicError>& errors() const { return errors_; }
    // Status bar panel 3.
    const std::string& resultText() const { return resultText_; }
    // A new text in the window: the errors of the old one no longer belong to any line.
    void clearErrors();

    // A caret move: line and column 0-based, position from the start of the text. Nothing while
    // compiling.
    std::optional<BasicCaretStatus> caretMoved(int line, int column, long long position,
                                               std::string_view separator = ",");
    long long rememberedCaret() const { return caret_; }

    BasicSearch& findSearch() { return find_; }
    BasicSearch& replaceSearch() { return replace_; }
    std::u16string& replacement() { return replacement_; }
    bool canFindNext() const { return !find_.what.empty(); }
    BasicEditMenu editMenu(bool canUndo, bool hasSelection, bool clipboardHasText) const;
    // Find again from the end of the selection; the match, or nothing after a beep. The find text
    // goes on to the replace dialog.
    std::optional<std::size_t> findNext(std::u16string_view text, std::size_t selectionEnd);
    BasicReplaceResult replace(std::u16string_view text, std::size_t selectionStart, std::size_t selectionEnd,
                               bool all);

private:
    bool writeTo(const std::string& path, const std::vector<std::string>& lines);

    Dialogs& dialogs_;
    std::string systemDirectory_;
    std::string basicDirectory_;
    std::string fileName_;
    std::string saveName_;
    bool modified_ = false;
    bool compiling_ = false;
    BasicCompiler compiler_;
    std::vector<BasicError> errors_;
    std::string resultText_;
    long long caret_ = 0;
    BasicSearch find_;
    BasicSearch replace_;
    std::u16string replacement_;
};

}  // namespace z7
