/*
 * Builds the "Ladder Editor" widgets at fixed positions and passes every click, hover, drop,
 * button and edit command to the core LadderEditor, then calls model_->sync() so the grid redraws
 * from the project. Commands that change the ladder run inside step(), so an installed
 * edit-history hook can record each one as a single named step. The coil panel mirrors the
 * editor's CoilPanel: typed text is written straight into it, and showCoilPanel() shows, hides and
 * refills the widgets from it. While the LadderLive link reports online, updateOnline() shows the
 * ONLINE mark and frame and disables editing, the context menu offers forcing instead of editing,
 * and scrolling reports the visible rows to the link.
 */
#include "ladder/ui/LadderEditorPanel.h"
#include "ladder/ui/LadderGrid.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/DropField.h"
#include "uikit/OnlineFrame.h"
#include "uikit/QtText.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <optional>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

// Pairs a cell kind with the object name of its tool button; the kind becomes the button's id in
// the group, so a click reports the kind directly.
struct KindButton {
    int kind;
    const char* name;
};

// The speed buttons, left to right.
const KindButton kindButtons[] = {
    {z7::CellBlank, "SpeedButton10"}, {z7::CellHorizontal, "SpeedButton3"}, {z7::CellVertical, "SpeedButton1"},
    {z7::CellDown, "SpeedButton4"},   {z7::CellAngle, "SpeedButton6"},      {z7::CellClosed, "SpeedButton8"},
    {z7::CellOpen, "SpeedButton9"},   {z7::CellCoil, "SpeedButton7"},       {z7::CellLeft, "SpeedButton11"},
};

// The grid is sized to show this many rows at once; any further rows scroll.
constexpr int VisibleRows = 9;
// The cell pictures on the kind buttons, at 100 %.
constexpr QSize ButtonPicture(34, 20);

// Names a cell count for a step title, e.g. 1 gives "1 cell" and 6 gives "6 cells".
std::string cellsName(int cells) { return std::to_string(cells) + (cells == 1 ? " cell" : " cells"); }

// Takes a 0-based first row and shows rungs 1-based: (4, 1) gives "rung 5", and (4, 3) gives
// "rungs 5-7".
std::string rungsName(int first, int count) {
    return count == 1 ? "rung " + std::to_string(first + 1)
                      : "rungs " + std::to_string(first + 1) + "-" + std::to_string(first + count);
}

}  // namespace

// The order matters: grid_ must exist before buildEditActions() adds its actions to it and before
// showButtonPictures() updates its viewport, and the kind buttons must exist before the tab order
// is set.
LadderEditorPanel::LadderEditorPanel(z7::LadderEditor& editor, z7::Dialogs& dialogs, QWidget* parent)
    : QGroupBox("Ladder Editor", parent), editor_(editor), dialogs_(dialogs) {
    setObjectName("GroupBox18");

    kinds_ = new QButtonGroup(this);
    kinds_->setExclusive(true);
    // Buttons are 40 wide with a 2 px gap, so the nine buttons start at x 8 through 344 and end at
    // 384, just left of the ONLINE mark at 396.
    int left = 8;
    for (const KindButton& b : kindButtons) {
        auto* button = new QToolButton(this);
        button->setObjectName(b.name);
        button->setCheckable(true);
        button->setToolTip(ladderKindName(b.kind));
        button->setAccessibleName(ladderKindName(b.kind));
        z7ui::setIconSize(button, ButtonPicture);
        z7ui::place(button, {left, 20, 40, 30});
        left += 42;
        // Using the kind as the id lets kinds_->button(kind) and idClicked translate between
        // buttons and kinds.
        kinds_->addButton(button, b.kind);
    }
    // Only the kind to be placed changes here; the ladder itself changes when a grid cell is
    // clicked.
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int kind) { editor_.setCurrentKind(kind); });

    onlineMark_ = new QLabel("ONLINE", this);
    onlineMark_->setObjectName("OnlineMark");
    onlineMark_->setAlignment(Qt::AlignCenter);
    onlineMark_->setStyleSheet("QLabel { background: #1E8C1E; color: white; font-weight: bold; border-radius: 3px; }");
    z7ui::place(onlineMark_, {396, 22, 104, 26});
    onlineMark_->setAccessibleName("Ladder online");
    // Hidden until updateOnline() finds the link online.
    onlineMark_->hide();

    close_ = new QPushButton("X", this);
    close_->setObjectName("LadderClose");
    close_->setAccessibleName("Close Ladder Editor");
    z7ui::place(close_, {509, 20, 28, 30});
    // Closing only hides the group box; the editor's state is left as it is.
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);

    // Makes a read-only display field with an optional label to its left. The field starts at
    // labelLeft + labelWidth, e.g. "Rung:" at 8 with width 32 puts the field at 40.
    auto labelled = [this](const char* caption, const char* name, int labelLeft, int labelWidth, int width) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setReadOnly(true);
        z7ui::place(field, {labelLeft + labelWidth, 56, width, 22});
        if (caption) {
            auto* label = new QLabel(caption, this);
            z7ui::place(label, {labelLeft, 56, labelWidth, 22});
            label->setBuddy(field);
            field->setAccessibleName(caption);
        }
        return field;
    };
    rungNumber_ = labelled("Rung:", "RungNumber", 8, 32, 36);
    // With no caption, this field gets no label, so its accessible name is set on the next line.
    cellName_ = labelled(nullptr, "CellName", 82, 0, 150);
    cellName_->setAccessibleName("Cell name");
    cellOnDelay_ = labelled("On:", "CellOnDelay", 238, 22, 56);
    cellOffDelay_ = labelled("Off:", "CellOffDelay", 322, 24, 56);

    insertRow_ = new QPushButton("Insert Row", this);
    z7ui::place(insertRow_, {408, 54, 64, 26});
    // The step name uses the current row before the insert; the grid is synced even when the
    // editor refuses.
    connect(insertRow_, &QPushButton::clicked, this, [this] {
        step("Insert " + rungsName(editor_.currentRow(), 1), [this] { editor_.insertRow(); });
        model_->sync();
    });
    deleteRow_ = new QPushButton("Delete Row", this);
    z7ui::place(deleteRow_, {474, 54, 64, 26});
    connect(deleteRow_, &QPushButton::clicked, this, [this] {
        step("Delete " + rungsName(editor_.currentRow(), 1), [this] { editor_.deleteRow(); });
        model_->sync();
    });

    // The model reads the project the editor owns, and it reflects edits only after sync().
    model_ = new LadderGridModel(editor_.project(), this);
    grid_ = new LadderGrid(this);
    grid_->setModel(model_);
    grid_->setItemDelegate(new LadderCellDelegate(pictures_, grid_));
    // The frame width is counted on both sides. The width adds every cell column, the rung-number
    // column and the vertical scroll bar, so no horizontal scrolling is needed; the height fits
    // VisibleRows rows.
    const int frame = grid_->frameWidth() * 2;
    z7ui::place(grid_, {4, 86, z7::LadderRung::Columns * LadderPictures::CellWidth + frame + LadderGrid::RungNumberWidth +
                                   grid_->verticalScrollBar()->sizeHint().width(),
                       VisibleRows * LadderPictures::CellHeight + frame});
    connect(grid_, &LadderGrid::cellClicked, this, &LadderEditorPanel::cellClicked);
    connect(grid_, &LadderGrid::cellHovered, this, &LadderEditorPanel::cellHovered);
    // After a drop, the grid is redrawn and the display fields are refilled as if hovered, because
    // the cell under the pointer has just changed.
    connect(grid_, &LadderGrid::nameDropped, this, [this](int column, int row, const QString& name) {
        editor_.dropName(column, row, fromQt(name));
        model_->sync();
        cellHovered(column, row);
    });

    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = grid_->indexAt(at);
        // A right-click outside any cell opens no menu.
        if (!index.isValid()) return;
        // A click outside the selection moves it there first, as in any table.
        if (!grid_->selectionModel()->isSelected(index)) select({index.row(), index.row(), index.column(), index.column()});
        // forceMenu() can return null for cells without a tag, and in that case no menu appears.
        QMenu* menu = online_ && online_->online() ? forceMenu(index.column(), index.row()) : editMenu();
        if (menu) {
            menu->exec(grid_->viewport()->mapToGlobal(at));
            // Each menu is created anew with this panel as its parent, so it is released once
            // exec() returns instead of piling up with every right-click.
            menu->deleteLater();
        }
    });
    // Scrolling changes which rows are shown, so the rows the link follows are updated.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &LadderEditorPanel::visibleRowsChanged);

    buildCoilPanel();
    buildEditActions();
    frame_ = new OnlineFrame(this);
    setTabOrder(kinds_->buttons().last(), grid_);
    showButtonPictures();
    z7::escapeClicks(this, close_);
    z7::exposeCaptions(this);
}

void LadderEditorPanel::buildEditActions() {
    // WidgetShortcut limits the keys to when the grid has focus, and adding the action to the grid
    // makes them live there. The same QAction objects appear in editMenu(), so enabling or
    // disabling them affects both the keys and the menu.
    auto action = [this](const char* text, const QList<QKeySequence>& keys, void (LadderEditorPanel::*run)()) {
        auto* a = new QAction(text, this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, run);
        grid_->addAction(a);
        return a;
    };
    cut_ = action("Cut", QKeySequence::keyBindings(QKeySequence::Cut), &LadderEditorPanel::cutSelection);
    copy_ = action("Copy", QKeySequence::keyBindings(QKeySequence::Copy), &LadderEditorPanel::copySelection);
    paste_ = action("Paste", QKeySequence::keyBindings(QKeySequence::Paste), &LadderEditorPanel::pasteAtSelection);
    deleteCells_ = action("Delete", {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)},
                          &LadderEditorPanel::deleteSelection);
    insertRungs_ = action("Insert Rung", {QKeySequence(Qt::Key_Insert)}, &LadderEditorPanel::insertRungsAtSelection);
    // Ctrl+Delete removes whole rungs, while plain Delete or Backspace only clears the selected
    // cells.
    deleteRungs_ = action("Delete Rung", {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, &LadderEditorPanel::deleteSelectedRungs);
}

// The caller owns the returned menu and must delete it.
QMenu* LadderEditorPanel::editMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("LadderEditMenu");
    menu->addActions({cut_, copy_, paste_, deleteCells_});
    menu->addSeparator();
    menu->addActions({insertRungs_, deleteRungs_});
    return menu;
}

// With no hook installed, the change runs directly and leaves no history step.
void LadderEditorPanel::step(const std::string& name, const std::function<void()>& change) {
    if (editStep_)
        editStep_(name, change);
    else
        change();
}

// Returns the bounding box of all selected pieces: rows 2-3 in column 1 plus row 5 in columns 4-6
// give rows 2-5 and columns 1-6, cells in between included. With nothing selected it uses the
// current cell, or the editor's current row and column 0.
z7::LadderRange LadderEditorPanel::selection() const {
    const QItemSelection selected = grid_->selectionModel()->selection();
    if (selected.isEmpty()) {
        const QModelIndex current = grid_->currentIndex();
        const int row = current.isValid() ? current.row() : editor_.currentRow();
        const int column = current.isValid() ? current.column() : 0;
        return {row, row, column, column};
    }
    z7::LadderRange range {selected.first().top(), selected.first().bottom(), selected.first().left(),
                           selected.first().right()};
    for (const QItemSelectionRange& piece : selected) {
        range.firstRow = std::min(range.firstRow, piece.top());
        range.lastRow = std::max(range.lastRow, piece.bottom());
        range.firstColumn = std::min(range.firstColumn, piece.left());
        range.lastColumn = std::max(range.lastColumn, piece.right());
    }
    return range;
}

// The model is synced first so the indexes exist; a range outside the model leaves the selection
// unchanged. NoUpdate moves the current cell without touching the selection, and ClearAndSelect
// then replaces the selection.
void LadderEditorPanel::select(const z7::LadderRange& range) {
    model_->sync();
    const QModelIndex first = model_->index(range.firstRow, range.firstColumn);
    const QModelIndex last = model_->index(range.lastRow, range.lastColumn);
    if (!first.isValid() || !last.isValid()) return;
    grid_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    grid_->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void LadderEditorPanel::deleteSelection() {
    const z7::LadderRange range = selection();
    step("Delete " + cellsName(range.cells()), [&] { editor_.deleteCells(range); });
    model_->sync();
}

void LadderEditorPanel::cutSelection() {
    const z7::LadderRange range = selection();
    std::optional<std::string> text;
    step("Cut " + cellsName(range.cells()), [&] { text = editor_.cutCells(range); });
    // text is read after step() returns, so the clipboard changes only when the cut ran and the
    // editor returned text; a refused cut leaves the clipboard as it was.
    if (text) QGuiApplication::clipboard()->setText(toQt(*text));
    model_->sync();
}

// Copy does not change the project, so it skips step(); it also stays enabled while online.
void LadderEditorPanel::copySelection() { QGuiApplication::clipboard()->setText(toQt(editor_.copyCells(selection()))); }

void LadderEditorPanel::pasteAtSelection() {
    const z7::LadderRange at = selection();
    const std::string text = fromQt(QGuiApplication::clipboard()->text());
    std::string problem;
    // The text is parsed here only to count the cells for the step name, e.g. 3 rungs of 4 columns
    // gives "Paste 12 cells". Text that does not parse gives "Paste 0 cells", and paste() reports
    // the problem.
    const std::optional<z7::LadderBlock> block = z7::parseLadderCells(text, problem);
    const int cells = block ? static_cast<int>(block->rungs.size()) * block->columns : 0;
    std::optional<z7::LadderRange> pasted;
    step("Paste " + cellsName(cells), [&] { pasted = editor_.paste(at.firstColumn, at.firstRow, text); });
    model_->sync();
    // The filled cells become the selection, so the user sees where the paste landed.
    if (pasted) select(*pasted);
}

void LadderEditorPanel::insertRungsAtSelection() {
    const z7::LadderRange range = selection();
    // The inserted rungs start at the first selected row; for example, rungsName(3, 3) names the
    // step "Insert rungs 4-6".
    step("Insert " + rungsName(range.firstRow, range.rows()), [&] { editor_.insertRungs(range.firstRow, range.rows()); });
    model_->sync();
}

void LadderEditorPanel::deleteSelectedRungs() {
    const z7::LadderRange range = selection();
    step("Delete " + rungsName(range.firstRow, range.rows()), [&] { editor_.deleteRungs(range.firstRow, range.rows()); });
    model_->sync();
}

// The coil panel sits over the grid, and autoFill keeps the grid from showing through it. The
// three labelled fields are stacked at 22, 70 and 118, with each edit 20 px below its label.
void LadderEditorPanel::buildCoilPanel() {
    coilPanel_ = new QGroupBox("Enter Coil Tag Name", this);
    coilPanel_->setObjectName("GroupBox19");
    coilPanel_->setAutoFillBackground(true);
    z7ui::place(coilPanel_, {110, 110, 300, 172});
    auto field = [this](QLineEdit* edit, const char* caption, int top) {
        auto* label = new QLabel(caption, coilPanel_);
        z7ui::place(label, {10, top, 280, 18});
        label->setBuddy(edit);
        edit->setAccessibleName(caption);
        z7ui::place(edit, {10, top + 20, 170, 22});
    };
    coilTag_ = new QLineEdit(coilPanel_);
    coilTag_->setObjectName("CoilTag");
    field(coilTag_, "Type in unique tag name for this coil:", 22);
    coilOnDelay_ = new DropField(coilPanel_);
    coilOnDelay_->setObjectName("CoilOnDelay");
    field(coilOnDelay_, "Type in number or drag in turn ON delay, sec.", 70);
    coilOffDelay_ = new DropField(coilPanel_);
    coilOffDelay_->setObjectName("CoilOffDelay");
    field(coilOffDelay_, "Type in number or drag in turn OFF delay, sec.", 118);
    coilClose_ = new QPushButton("X", coilPanel_);
    coilClose_->setObjectName("CoilClose");
    coilClose_->setAccessibleName("Store coil tag and close");
    z7ui::place(coilClose_, {264, 16, 28, 24});

    // What is typed goes to the editor as it is typed; it decides at close what is stored.
    connect(coilTag_, &QLineEdit::textEdited, this, [this](const QString& text) { editor_.coilPanel().tag = fromQt(text); });
    // textEdited, unlike textChanged, does not fire on setText(), so refilling the fields from the
    // editor does not write back into it.
    connect(coilOnDelay_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.coilPanel().onDelay = fromQt(text); });
    connect(coilOffDelay_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.coilPanel().offDelay = fromQt(text); });
    // The dropped entry name goes through the editor, which decides the stored delay; the field
    // then shows what the editor holds.
    connect(coilOnDelay_, &DropField::dropped, this, [this](const QMimeData* data) {
        editor_.dropOnDelay(fromQt(z7ui::draggedEntry(data)->name));
        coilOnDelay_->setText(toQt(editor_.coilPanel().onDelay));
    });
    connect(coilOffDelay_, &DropField::dropped, this, [this](const QMimeData* data) {
        editor_.dropOffDelay(fromQt(z7ui::draggedEntry(data)->name));
        coilOffDelay_->setText(toQt(editor_.coilPanel().offDelay));
    });
    // The panel stays open when the editor refuses to store the text.
    connect(coilClose_, &QPushButton::clicked, this, &LadderEditorPanel::closeCoilPanel);
    // Hidden until the editor's CoilPanel says it is visible.
    coilPanel_->hide();
}

QAbstractButton* LadderEditorPanel::kindButton(int kind) const { return kinds_->button(kind); }

// Clearing missingReported_ lets files that still fail to load be reported at the next enter();
// the buttons and grid are repainted with the new pictures.
void LadderEditorPanel::loadPictures(const std::string& systemDirectory) {
    pictures_.load(systemDirectory);
    missingReported_ = false;
    showButtonPictures();
}

void LadderEditorPanel::showButtonPictures() {
    // The buttons show the cells they place, as the grid draws them, painted at the size they are shown.
    for (QAbstractButton* button : kinds_->buttons()) {
        const int kind = kinds_->id(button);
        // The icon is painted in device pixels (size × ratio) and then tagged with the ratio, so
        // it stays sharp on high-DPI screens.
        const QSize size = z7ui::scaled(ButtonPicture);
        const qreal ratio = button->devicePixelRatioF();
        QPixmap icon(size * ratio);
        icon.setDevicePixelRatio(ratio);
        icon.fill(Qt::white);
        QPainter painter(&icon);
        // Scaling from one grid cell to the button size lets paintCell draw at its usual cell
        // rectangle, just as the grid draws it.
        painter.scale(qreal(size.width()) / LadderPictures::CellWidth, qreal(size.height()) / LadderPictures::CellHeight);
        LadderCellDelegate::paintCell(painter, QRect(0, 0, LadderPictures::CellWidth, LadderPictures::CellHeight), pictures_,
                                      kind, {}, Qt::white, false);
        painter.end();
        button->setIcon(icon);
    }
    // The grid uses the same pictures, so it is redrawn too.
    grid_->viewport()->update();
}

void LadderEditorPanel::reportMissingPictures() {
    // Reports only once per load, and only when at least one picture is missing; the message picks
    // singular or plural wording.
    if (missingReported_ || pictures_.missing().isEmpty()) return;
    missingReported_ = true;
    const bool one = pictures_.missing().size() == 1;
    dialogs_.error(std::string(one ? "Cannot read the ladder cell picture " : "Cannot read the ladder cell pictures ") +
                   fromQt(pictures_.missing().join(", ")) + "; the cells are drawn as plain lines.");
}

bool LadderEditorPanel::event(QEvent* event) {
    // A zoom change repaints the button icons at the new size; the event still goes on to
    // QGroupBox.
    if (event->type() == z7ui::zoomChangedEvent()) showButtonPictures();
    return QGroupBox::event(event);
}

// The editor resets its own state first, and the widgets then mirror it; missing pictures are
// reported last, once the panel has been set up.
void LadderEditorPanel::enter() {
    editor_.enterTab();
    rungNumber_->clear();
    kinds_->button(editor_.currentKind())->setChecked(true);
    showCoilPanel();
    model_->sync();
    reportMissingPictures();
}

void LadderEditorPanel::projectReset() {
    // Clears the display fields so nothing from the old project stays on show.
    for (QLineEdit* field : {rungNumber_, cellName_, cellOnDelay_, cellOffDelay_}) field->clear();
    showCoilPanel();
    model_->sync();
}

void LadderEditorPanel::refresh() { model_->sync(); }

// The editor decides what the click does, which may open the coil panel, and the grid and panel
// then mirror that.
void LadderEditorPanel::cellClicked(int column, int row) {
    editor_.clickCell(column, row);
    model_->sync();
    showCoilPanel();
}

// All four display texts come from the editor.
void LadderEditorPanel::cellHovered(int column, int row) {
    const z7::LadderEditor::CellInfo info = editor_.hover(column, row);
    rungNumber_->setText(toQt(info.rungNumber));
    cellName_->setText(toQt(info.cellName));
    cellOnDelay_->setText(toQt(info.onDelay));
    cellOffDelay_->setText(toQt(info.offDelay));
}

void LadderEditorPanel::closeCoilPanel() {
    if (!editor_.closeCoilPanel()) return;  // the editor said why; the panel stays open
    showCoilPanel();
    model_->sync();
}

void LadderEditorPanel::showCoilPanel() {
    const z7::LadderEditor::CoilPanel& coil = editor_.coilPanel();
    // The tag goes to the row of the last click: the grid and the row buttons wait until the
    // panel is closed, so that it cannot land on another rung.
    grid_->setEnabled(!coil.visible);
    // The row buttons also require offline, so opening or closing the coil panel while online does
    // not re-enable them.
    insertRow_->setEnabled(!coil.visible && !shownOnline_);
    deleteRow_->setEnabled(!coil.visible && !shownOnline_);
    if (!coil.visible) {
        coilPanel_->hide();
        return;
    }
    // The fields are refilled from the editor, so reopening the panel shows the values it holds;
    // focus goes to the tag.
    coilTag_->setText(toQt(coil.tag));
    coilOnDelay_->setText(toQt(coil.onDelay));
    coilOffDelay_->setText(toQt(coil.offDelay));
    coilPanel_->show();
    coilPanel_->raise();
    coilTag_->setFocus();
}

void LadderEditorPanel::setOnline(z7::LadderLive* online) {
    online_ = online;
    model_->setOnline(online);
    // Replaces the link's onChanged, so each reply recolours the grid. With a null link,
    // updateOnline() hides the mark and calls no reset().
    if (online_) online_->onChanged = [this] { model_->refreshColours(); };
    updateOnline();
}

void LadderEditorPanel::setOnlineCaption(const QString& caption) {
    onlineMark_->setText(caption);
    frame_->setCaption(caption);
    // A longer caption than "ONLINE" takes the room of the display fields' right end.
    const int width = std::max(104, onlineMark_->sizeHint().width() + 12);
    onlineMark_->setGeometry(std::min(396, close_->x() - 4 - width), 22, width, 26);
}

void LadderEditorPanel::updateOnline() {
    const bool now = online_ && online_->online();
    // Repeated calls with an unchanged state do nothing, so the widgets are touched only when the
    // state flips.
    if (now == shownOnline_) return;
    shownOnline_ = now;
    onlineMark_->setVisible(now);
    frame_->setVisible(now);
    // Offline again: the user edits; online only Copy remains (the core refuses the rest anyway).
    for (QAbstractButton* button : kinds_->buttons()) button->setEnabled(!now);
    // copy_ is left out, so copying stays possible while online.
    for (QAction* action : {cut_, paste_, deleteCells_, insertRungs_, deleteRungs_}) action->setEnabled(!now);
    insertRow_->setEnabled(!now && !editor_.coilPanel().visible);
    deleteRow_->setEnabled(!now && !editor_.coilPanel().visible);
    setTitle(now ? "Ladder Editor - ONLINE" : "Ladder Editor");
    // Going offline clears what the link has polled and forced.
    if (!now && online_) online_->reset();
    visibleRowsChanged();
    model_->refreshColours();
}

void LadderEditorPanel::visibleRowsChanged() {
    if (!online_) return;
    // rowAt() gives -1 where no row lies. The first row is clamped to 0, and when the viewport
    // bottom is below the last row the model's last row is used: 5 rows in the view give 0-4.
    const int first = std::max(grid_->rowAt(0), 0);
    const int lastShown = grid_->rowAt(grid_->viewport()->height() - 1);
    online_->setVisibleRows(first, lastShown < 0 ? model_->rowCount() - 1 : lastShown);
}

QMenu* LadderEditorPanel::forceMenu(int column, int row) {
    // Returns null when offline or when the row is outside the model.
    if (!online_ || !online_->online() || row < 0 || row >= model_->rowCount()) return nullptr;
    const QModelIndex index = model_->index(row, column);
    const std::string name = fromQt(index.data().toString());
    // The cell's display text is the name to force; cells with no name, or of a kind without a
    // tag, get no menu.
    if (name.empty() || !z7::ladderKindHasTag(index.data(LadderGridModel::KindRole).toInt())) return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName("LadderForceMenu");
    menu->addAction("Force On", this, [this, name] { online_->force(name, true); });
    menu->addAction("Force Off", this, [this, name] { online_->force(name, false); });
    QAction* release = menu->addAction("Release", this, [this, name] { online_->release(name); });
    // Release is enabled only for a name the link reports as forced.
    release->setEnabled(online_->forced(name));
    return menu;
}
