#pragma once
// "Ladder Editor" (GroupBox18): draws the rungs of the project in StringGrid12 and forwards every
// click, pointer move, drop and button to the core LadderEditor; the coil panel GroupBox19 takes a
// coil's tag and delays.
#include "library/ListsRefresh.h"
#include "ladder/LadderEditor.h"
#include "ladder/ui/LadderPictures.h"
#include "ladder/LadderLive.h"

#include <QGroupBox>

#include <functional>

class DropField;
class OnlineFrame;
class QAction;
class LadderGrid;
class LadderGridModel;
class QAbstractButton;
class QLabel;
class QMenu;
class QButtonGroup;
class QLineEdit;
class QPushButton;

class LadderEditorPanel : public QGroupBox {
    Q_OBJECT
public:
    LadderEditorPanel(z7::LadderEditor& editor, z7::Dialogs& dialogs, QWidget* parent = nullptr);

    // The pictures as the program starts; the files that cannot be read are named once, the first
    // time the editor is entered.
    void loadPictures(const std::string& systemDirectory);
    // The "Ladder" tab was clicked: rung number emptied, coil button pressed, coil panel hidden.
    void enter();
    // A new project (or one about to be read): the ladder emptied.
    void projectReset();
    // Redraws the grid from the project (after a project was read).
    void refresh();

    // Online: the grid shows the polled statuses and offers forcing; the ONLINE mark and frame
    // tell, and the ladder takes no edits.
    void setOnline(z7::LadderLive* online);
    // Shows or hides the ONLINE mark and frame as the watch runs; colours are dropped when it stops.
    void updateOnline();
    QLabel* onlineMark() const { return onlineMark_; }
    OnlineFrame* onlineFrame() const { return frame_; }
    // What the mark and the frame say: "ONLINE", or that the project differs from the one sent.
    void setOnlineCaption(const QString& caption);

    // Each command on cells or rungs runs as change inside step(name, change), which makes it one
    // step of the edit history; without one it simply runs.
    using EditStep = std::function<void(const std::string& name, const std::function<void()>& change)>;
    void setEditStep(EditStep step) { editStep_ = std::move(step); }

    // The selected cells (a click, Shift+click or drag, a rung number for the whole rung); the
    // current cell when nothing is selected.
    z7::LadderRange selection() const;
    void select(const z7::LadderRange& range);
    QAction* deleteAction() const { return deleteCells_; }
    QAction* cutAction() const { return cut_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }
    QAction* insertRungAction() const { return insertRungs_; }
    QAction* deleteRungAction() const { return deleteRungs_; }
    // The context menu of the grid offline: the commands above.
    QMenu* editMenu();
    // The context menu of a contact or coil while online ("Force On", "Force Off", "Release");
    // nothing for other cells or offline.
    QMenu* forceMenu(int column, int row);

    z7::LadderEditor& editor() { return editor_; }
    const LadderPictures& pictures() const { return pictures_; }
    LadderGrid* grid() const { return grid_; }
    LadderGridModel* model() const { return model_; }
    QAbstractButton* kindButton(int kind) const;
    QPushButton* insertRowButton() const { return insertRow_; }
    QPushButton* deleteRowButton() const { return deleteRow_; }
    QPushButton* closeButton() const { return close_; }
    QLineEdit* rungNumber() const { return rungNumber_; }
    QLineEdit* cellName() const { return cellName_; }
    QLineEdit* cellOnDelay() const { return cellOnDelay_; }
    QLineEdit* cellOffDelay() const { return cellOffDelay_; }
    QGroupBox* coilPanel() const { return coilPanel_; }
    QLineEdit* coilTag() const { return coilTag_; }
    DropField* coilOnDelay() const { return coilOnDelay_; }
    DropField* coilOffDelay() const { return coilOffDelay_; }
    QPushButton* coilCloseButton() const { return coilClose_; }

protected:
    // A new zoom paints the button pictures again at their new size.
    bool event(QEvent* event) override;

private:
    void buildCoilPanel();
    void cellClicked(int column, int row);
    void cellHovered(int column, int row);
    void closeCoilPanel();
    // The coil panel as the editor holds it; the grid waits while it is open.
    void showCoilPanel();
    void reportMissingPictures();
    void visibleRowsChanged();
    void showButtonPictures();
    void buildEditActions();
    void step(const std::string& name, const std::function<void()>& change);
    void deleteSelection();
    void cutSelection();
    void copySelection();
    void pasteAtSelection();
    void insertRungsAtSelection();
    void deleteSelectedRungs();

    z7::LadderEditor& editor_;
    z7::Dialogs& dialogs_;
    LadderPictures pictures_;
    bool missingReported_ = false;

    z7::LadderLive* online_ = nullptr;
    bool shownOnline_ = false;
    QLabel* onlineMark_ = nullptr;
    OnlineFrame* frame_ = nullptr;
    EditStep editStep_;
    QAction* deleteCells_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* insertRungs_ = nullptr;
    QAction* deleteRungs_ = nullptr;
    LadderGridModel* model_ = nullptr;
    LadderGrid* grid_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    QPushButton* insertRow_ = nullptr;
    QPushButton* deleteRow_ = nullptr;
    QPushButton* close_ = nullptr;
    QLineEdit* rungNumber_ = nullptr;
    QLineEdit* cellName_ = nullptr;
    QLineEdit* cellOnDelay_ = nullptr;
    QLineEdit* cellOffDelay_ = nullptr;
    QGroupBox* coilPanel_ = nullptr;
    QLineEdit* coilTag_ = nullptr;
    DropField* coilOnDelay_ = nullptr;
    DropField* coilOffDelay_ = nullptr;
    QPushButton* coilClose_ = nullptr;
};
