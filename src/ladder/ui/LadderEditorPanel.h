#pragma once
// "Ladder Editor" (GroupBox18): draws the rungs of the project in StringGrid12 and forwards every
// click, pointer move, drop and button to the core LadderEditor; the coil panel GroupBox19 takes a
// coil's tag and delays.
#include "library/ListsRefresh.h"
#include "ladder/LadderEditor.h"
#include "ladder/ui/LadderPictures.h"
#include "ladder/LadderLive.h"

#include <QGroupBox>

class DropField;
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

    // Online: the grid shows the polled statuses and offers forcing; the ONLINE mark tells.
    void setOnline(z7::LadderLive* online);
    // Shows or hides the ONLINE mark as the watch runs; colours are dropped when it stops.
    void updateOnline();
    QLabel* onlineMark() const { return onlineMark_; }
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

    z7::LadderEditor& editor_;
    z7::Dialogs& dialogs_;
    LadderPictures pictures_;
    bool missingReported_ = false;

    z7::LadderLive* online_ = nullptr;
    bool shownOnline_ = false;
    QLabel* onlineMark_ = nullptr;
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
