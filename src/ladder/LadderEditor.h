#pragma once
// State and operations of the "Ladder Editor" panel: the window draws the rows of the project and
// forwards clicks and drops here.
#include "app/Dialogs.h"
#include "app/Project.h"
#include "library/ListsRefresh.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderCells.h"

#include <functional>
#include <optional>
#include <string>

namespace z7 {

class LadderEditor {
public:
    LadderEditor(Project& project, Dialogs& dialogs, const ListsRefresh& lists);

    struct CoilPanel {
        bool visible = false;
        std::string tag;
        std::string onDelay;
        std::string offDelay;
    };
    // What the display fields show while the pointer is over a cell.
    struct CellInfo {
        std::string rungNumber;
        std::string cellName;
        std::string onDelay;
        std::string offDelay;
    };

    // The "Ladder" tab was entered: coil button pressed, coil panel hidden.
    void enterTab();
    void setCurrentKind(int kind) { currentKind_ = kind; }
    int currentKind() const { return currentKind_; }
    int currentRow() const { return currentRow_; }
    int gridRows() const { return project_.ladderGridRows; }
    const Project& project() const { return project_; }

    void clickCell(int column, int row);
    // A database entry name dropped on a cell; column 7 keeps its coil tag.
    void dropName(int column, int row, const std::string& name);
    CellInfo hover(int column, int row) const;

    CoilPanel& coilPanel() { return coil_; }
    const CoilPanel& coilPanel() const { return coil_; }
    void dropOnDelay(const std::string& name);
    void dropOffDelay(const std::string& name);
    // Stores the panel's tag and delays in the current row; false (panel stays open) when a text
    // cannot be stored.
    bool closeCoilPanel();

    // Refused with a message when the last of the 200 rows would be pushed out of the table.
    bool insertRow();
    void deleteRow();
    void newLadder();

    // While it says so the window is online: the ladder shows the running controller and takes
    // no edits. Clicks and drops are then ignored; the commands below refuse with a message.
    std::function<bool()> online;
    bool readOnly() const { return online && online(); }

    // The commands on a range of cells (Delete, Cut, Copy, Paste) and on whole rungs; each
    // changes the project once, marks it changed and rebuilds the lists (a coil tag may come or go).
    bool deleteCells(const LadderRange& range);
    std::string copyCells(const LadderRange& range) const;
    // The text of the cells, then cleared; nothing when refused.
    std::optional<std::string> cutCells(const LadderRange& range);
    // Clipboard text pasted with its top left cell at (column, row); the cells it filled, or
    // nothing after a message (nothing changed) when the text is not ladder cells or does not fit.
    std::optional<LadderRange> paste(int column, int row, const std::string& text);
    // count empty rungs at row, or count rungs from row deleted.
    bool insertRungs(int row, int count);
    bool deleteRungs(int row, int count);

private:
    bool validCell(int column, int row) const;
    // True (after telling the user) while online.
    bool refusedOnline() const;
    void changed();

    Project& project_;
    Dialogs& dialogs_;
    const ListsRefresh& lists_;
    int currentKind_ = CellCoil;
    int currentRow_ = 0;
    CoilPanel coil_;
};

}  // namespace z7
