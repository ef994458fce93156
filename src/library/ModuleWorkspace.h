#pragma once
// The "Module Workspace": the state of the panel in which module instances and BASIC module
// instances are placed, named, bound, edited and cloned, and the rules of saving, cancelling and
// deleting them. The panel draws this state and forwards every click, key release and drop.
#include "app/Dialogs.h"
#include "app/Project.h"
#include "library/ModuleLibrary.h"
#include "library/PointContext.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace z7 {

enum class WorkspaceMode { New, Edit, Clone, BasicNew, BasicEdit };

struct WorkspaceRow {
    std::string prompt;
    std::string value;  // input rows: the value assigned; output rows: the name in the database
};

// What a BASIC source's header gives the workspace (read by the BASIC subsystem).
struct BasicWorkspaceRows {
    std::vector<std::string> inputPrompts;
    std::vector<std::string> outputPrompts;
    std::vector<std::string> outputSuffixes;  // "." + the output's name
    std::string kindLetters;                  // one per row, in file order
    std::string description;
};

// What the window shows again once the workspace has closed.
struct WorkspaceClosed {
    bool showCardCage = false;   // a PointContext is set: back to the card cage, redrawn
    bool showTree = false;       // the module tree was open
    bool hideIoChoosers = false; // Cancel also hides the card cage's three I/O type choosers
};

class ModuleWorkspace {
public:
    static constexpr const char* Caption = "Module Workspace";
    static constexpr std::size_t MaxCaptionLength = 53;
    static constexpr int GridRowHeight = 16;
    static constexpr int GridExtraHeight = 18;
    static constexpr int MaxGridHeight = 233;

    ModuleWorkspace(Project& project, const ModuleLibrary& library, Dialogs& dialogs);

    // Called when a save or delete changed the project's names: the window rebuilds its lists.
    std::function<void()> onListsChanged;
    // Whether the module tree is open; the workspace returns to it after Save and Cancel.
    std::function<bool()> treeOpen;

    // Opening; false (with a message where the user caused it) when nothing opened.
    bool openNewInstance(const std::string& definitionName);
    // The card cage's way in: a new instance prefilled with the point's channel, card and cage.
    bool openNewInstance(const std::string& definitionName, const std::optional<PointContext>& context);
    // Details and "Edit Module" of the tree: the instance of a project list line (or a bare name).
    bool openInstance(const std::string& listLine);
    bool cloneInstance(const std::string& listLine);
    // BasicNew or BasicEdit; values are the old instance line's input values (BasicEdit).
    void openBasic(WorkspaceMode mode, const std::string& fileName, const std::string& instanceName,
                   const BasicWorkspaceRows& rows, const std::vector<std::string>& inputValues);

    void setPointContext(const std::optional<PointContext>& context) { pointContext_ = context; }
    const std::optional<PointContext>& pointContext() const { return pointContext_; }

    // Editing. A "|" (and in the notes a "\") is refused with a message: false, nothing changed.
    bool editName(const std::string& text);  // a key released in the name field
    void selectInputRow(int row);            // 1-based; shows the "Text:" editor with its value
    bool editValue(const std::string& text); // a key released in the "Text:" editor
    void leaveValueEditor();
    bool editNotes(const std::string& text); // the text box while it shows the notes
    bool dropOnInput(int row, const std::string& entryName);
    void toggleNotes();

    enum class SaveResult { Saved, NameRefused, Refused };
    SaveResult saveWorkspace();
    bool cancelWorkspace();  // false when the user keeps the changed entries
    // New and Open replace the project under the workspace: what it holds belongs to no project now.
    void close();
    const WorkspaceClosed& lastClosed() const { return closed_; }

    // "Delete" of the project list (fromTree false) and "Delete from Project" of the tree.
    void deleteInstance(const std::string& selectedLine, bool fromTree);

    bool isOpen() const { return open_; }
    WorkspaceMode workspaceMode() const { return mode_; }
    bool isBasic() const { return mode_ == WorkspaceMode::BasicNew || mode_ == WorkspaceMode::BasicEdit; }
    int currentDefinition() const { return currentDefinition_; }
    int currentInstance() const { return currentInstance_; }
    const std::string& caption() const { return caption_; }
    const std::string& name() const { return name_; }
    // New and BasicNew give the name field the focus on opening.
    bool nameTakesFocus() const { return mode_ == WorkspaceMode::New || mode_ == WorkspaceMode::BasicNew; }
    bool nameEdited() const { return nameEdited_; }
    const std::vector<WorkspaceRow>& inputs() const { return inputs_; }
    const std::vector<WorkspaceRow>& outputs() const { return outputs_; }
    const std::vector<std::string>& outputSuffixes() const { return outputSuffixes_; }
    // The row shown in the "Text:" editor, 0 while it is hidden.
    int editedRow() const { return editedRow_; }
    bool notesShown() const { return notesShown_; }
    // What the text box shows: the notes (white) or the description (grey).
    const std::string& textBoxText() const { return notesShown_ ? notes_ : description_; }
    const std::string& notes() const { return notes_; }
    const std::string& description() const { return description_; }
    int aux1() const { return aux1_; }
    int aux2() const { return aux2_; }
    const std::string& basicFileName() const { return basicFileName_; }
    const std::string& kindLetters() const { return kindLetters_; }

    // A grid shows 16 pixels per row plus 18, at most 233; it is hidden without rows.
    static int gridHeight(int rows);
    static constexpr unsigned DescriptionColour = 12632256;  // grey behind the description

private:
    void openDefinition(int definition);
    void refreshOutputNames();
    bool acceptName();
    bool nameClashes(bool basic) const;
    SaveResult saveInstance();
    SaveResult saveBasic();
    void finish(bool basic);

    Project& project_;
    const ModuleLibrary& library_;
    Dialogs& dialogs_;

    bool open_ = false;
    WorkspaceMode mode_ = WorkspaceMode::New;
    int currentDefinition_ = 0;
    int currentInstance_ = 0;
    std::string caption_;
    std::string name_;
    bool nameEdited_ = false;
    int aux1_ = 0;
    int aux2_ = 0;
    std::string notes_;
    std::string description_;
    bool notesShown_ = false;
    std::vector<WorkspaceRow> inputs_;
    std::vector<WorkspaceRow> outputs_;
    std::vector<std::string> outputSuffixes_;
    int editedRow_ = 0;
    std::optional<PointContext> pointContext_;
    std::string basicFileName_;
    std::string basicInstanceName_;  // the BASIC instance opened for editing
    std::string kindLetters_;
    WorkspaceClosed closed_;
};

}  // namespace z7
