/*
 * Mirrors the workspace core in widgets and sends every user action back to it. Each edit handler
 * calls the core and, when the core refuses, puts the core's value back into the widget. It then
 * calls refresh(), which redraws the caption, name, both grids, the value editor and the text box
 * from the core. The filling_ flag marks programmatic text changes so that textChanged does not
 * report them back as notes edits. Grid rows are 0-based, while the core numbers input rows from 1
 * and uses 0 for "no row being edited".
 */
#include "library/ui/ModuleWorkspacePanel.h"

#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"
#include "library/ModuleWorkspace.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

// The two grids sit side by side: the outputs start at 276, which is 8 + 261 plus a 7-pixel gap.
constexpr int GridTop = 88;
constexpr int InputsLeft = 8;
constexpr int OutputsLeft = 276;
constexpr int GridWidth = 261;

// The text box works with line feeds; the project keeps CR LF.
QString shownText(const std::string& text) { return toQt(text).replace("\r\n", "\n").replace('\r', '\n'); }
// Turns line feeds back into CR LF. A stored "a\r\nb" is shown as "a\nb" and stored again as
// "a\r\nb". A lone CR comes back as CR LF.
std::string storedText(const QString& text) { return fromQt(QString(text).replace("\n", "\r\n")); }

}  // namespace

// The grid is read-only, and a click selects one whole row. Only a grid built with dropTarget
// takes drops.
WorkspaceGrid::WorkspaceGrid(const QString& valueHeader, bool dropTarget, QWidget* parent) : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({"Item:", valueHeader});
    z7ui::setFixedHeight(horizontalHeader(), z7::ModuleWorkspace::GridExtraHeight);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    z7ui::setSectionSize(horizontalHeader(), 0, 125);
    verticalHeader()->hide();
    z7ui::setDefaultSectionSize(verticalHeader(), z7::ModuleWorkspace::GridRowHeight, z7::ModuleWorkspace::GridRowHeight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // The height rule counts the header and the rows alone.
    setFrameShape(QFrame::NoFrame);
    // In an item view the viewport receives the drag events, so the viewport and the view must
    // both accept drops.
    setAcceptDrops(dropTarget);
    viewport()->setAcceptDrops(dropTarget);
    setDragDropMode(dropTarget ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop);
}

// The selection mirrors the drag row. Passing -1 clears the selection, including any row the user
// had selected.
void WorkspaceGrid::highlight(int row) {
    dropRow_ = row;
    if (row >= 0) selectRow(row);
    else clearSelection();
}

// Only data from which draggedEntry reads an entry is accepted.
void WorkspaceGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (z7ui::draggedEntry(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void WorkspaceGrid::dragMoveEvent(QDragMoveEvent* event) {
    // rowAt gives -1 below the last row, and the drag is refused there.
    const int row = rowAt(event->position().toPoint().y());
    if (!z7ui::draggedEntry(event->mimeData()) || row < 0) {
        highlight(-1);
        event->ignore();
        return;
    }
    highlight(row);
    event->acceptProposedAction();
}

void WorkspaceGrid::dragLeaveEvent(QDragLeaveEvent* event) {
    highlight(-1);
    event->accept();
}

// The row is read before the highlight is cleared. The emitted row is 0-based.
void WorkspaceGrid::dropEvent(QDropEvent* event) {
    const auto entry = z7ui::draggedEntry(event->mimeData());
    const int row = rowAt(event->position().toPoint().y());
    highlight(-1);
    if (!entry || row < 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT entryDropped(row, entry->name);
}

ModuleWorkspacePanel::ModuleWorkspacePanel(z7::ModuleWorkspace& workspace, QWidget* parent)
    : QGroupBox(z7::ModuleWorkspace::Caption, parent), workspace_(workspace) {
    setObjectName("ModuleWorkspace");

    auto* nameLabel = new QLabel("Module name, this instance:", this);
    z7ui::place(nameLabel, {8, 22, 250, 16});
    name_ = new QLineEdit(this);
    name_->setObjectName("ModuleName");
    z7ui::place(name_, {8, 40, 262, 22});
    nameLabel->setBuddy(name_);
    name_->setAccessibleName(nameLabel->text());
    // textEdited fires on typing but not on setText, so refresh() setting the name does not call
    // nameEdited again.
    connect(name_, &QLineEdit::textEdited, this, &ModuleWorkspacePanel::nameEdited);

    save_ = new QPushButton("Save", this);
    z7ui::place(save_, {290, 38, 60, 26});
    connect(save_, &QPushButton::clicked, this, &ModuleWorkspacePanel::saveClicked);
    cancel_ = new QPushButton("Cancel", this);
    z7ui::place(cancel_, {354, 38, 60, 26});
    connect(cancel_, &QPushButton::clicked, this, &ModuleWorkspacePanel::cancelClicked);
    toggle_ = new QPushButton("Toggle Descr/Notes", this);
    z7ui::place(toggle_, {418, 38, 119, 26});
    connect(toggle_, &QPushButton::clicked, this, &ModuleWorkspacePanel::toggleClicked);

    inputsLabel_ = new QLabel("Inputs and constants:", this);
    z7ui::place(inputsLabel_, {InputsLeft, 70, GridWidth, 16});
    inputs_ = new WorkspaceGrid("Val Assigned:", true, this);
    inputs_->setObjectName("InputsGrid");
    inputs_->setAccessibleName(inputsLabel_->text());
    inputsLabel_->setBuddy(inputs_);
    // A click and keyboard activation both open the row in the value editor.
    connect(inputs_, &QTableWidget::cellClicked, this, [this](int row, int) { inputClicked(row); });
    connect(inputs_, &QTableWidget::cellActivated, this, [this](int row, int) { inputClicked(row); });
    connect(inputs_, &WorkspaceGrid::entryDropped, this, &ModuleWorkspacePanel::dropped);

    outputsLabel_ = new QLabel("Outputs to Data Bases:", this);
    z7ui::place(outputsLabel_, {OutputsLeft, 70, GridWidth, 16});
    outputs_ = new WorkspaceGrid("Name in Database:", false, this);
    outputs_->setObjectName("OutputsGrid");
    outputs_->setAccessibleName(outputsLabel_->text());
    outputsLabel_->setBuddy(outputs_);

    valueLabel_ = new QLabel("Text:", this);
    value_ = new QLineEdit(this);
    value_->setObjectName("ValueText");
    value_->setAccessibleName("Text:");
    valueLabel_->setBuddy(value_);
    connect(value_, &QLineEdit::textEdited, this, &ModuleWorkspacePanel::valueEdited);
    // editingFinished fires on Enter and on loss of focus, so either one takes the core out of
    // value editing.
    connect(value_, &QLineEdit::editingFinished, this, &ModuleWorkspacePanel::leaveValueEditor);

    auto* textLabel = new QLabel("Description:", this);
    z7ui::place(textLabel, {8, 350, 200, 16});
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("DescriptionNotes");
    z7ui::place(text_, {8, 366, 529, 44});
    text_->setAccessibleName(textLabel->text());
    textLabel->setBuddy(text_);
    // textChanged also fires on setPlainText; textEdited ignores those calls while filling_ is
    // set.
    connect(text_, &QPlainTextEdit::textChanged, this, &ModuleWorkspacePanel::textEdited);

    // The Tab key visits the fields from top to bottom and then the three buttons.
    setTabOrder(name_, inputs_);
    setTabOrder(inputs_, value_);
    setTabOrder(value_, outputs_);
    setTabOrder(outputs_, text_);
    setTabOrder(text_, save_);
    setTabOrder(save_, cancel_);
    setTabOrder(cancel_, toggle_);
    z7::escapeClicks(this, cancel_);
    // Enter in the name saves; in the value editor it only ends the edit of that value.
    connect(name_, &QLineEdit::returnPressed, save_, &QPushButton::click);
    z7::exposeCaptions(this);
}

// Only the core decides whether the name field takes the focus.
void ModuleWorkspacePanel::opened() {
    refresh();
    show();
    raise();
    if (workspace_.nameTakesFocus()) name_->setFocus();
}

// Each widget is set only when its text differs, so the cursor and selection of the field being
// typed in are kept.
void ModuleWorkspacePanel::refresh() {
    filling_ = true;
    setTitle(toQt(workspace_.caption()));
    const QString name = toQt(workspace_.name());
    if (name_->text() != name) name_->setText(name);
    fillGrid(inputs_, inputsLabel_, true);
    fillGrid(outputs_, outputsLabel_, false);
    const int row = workspace_.editedRow();
    // The value editor goes 4 pixels below the inputs grid, or directly below GridTop when that
    // grid is hidden. isVisibleTo checks visibility relative to this panel, so the result is right
    // even while the panel itself is hidden.
    const int below = GridTop + (inputs_->isVisibleTo(this) ? z7ui::basePlace(inputs_).height() : 0) + 4;
    z7ui::place(valueLabel_, {InputsLeft, below + 2, 34, 18});
    z7ui::place(value_, {InputsLeft + 36, below, GridWidth - 36, 22});
    // editedRow() is 1-based, with 0 for none. Row 3 therefore reads inputs()[2].
    valueLabel_->setVisible(row > 0);
    value_->setVisible(row > 0);
    if (row > 0) {
        const QString value = toQt(workspace_.inputs()[static_cast<std::size_t>(row - 1)].value);
        if (value_->text() != value) value_->setText(value);
    }
    showTextBox();
    filling_ = false;
}

// Resizes the grid to the core's row count, reuses existing cells and rewrites only texts that
// changed.
void ModuleWorkspacePanel::fillGrid(WorkspaceGrid* grid, QLabel* label, bool inputs) {
    const auto& rows = inputs ? workspace_.inputs() : workspace_.outputs();
    const int count = static_cast<int>(rows.size());
    if (grid->rowCount() != count) grid->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const z7::WorkspaceRow& row = rows[static_cast<std::size_t>(r)];
        const QString texts[2] = {toQt(row.prompt), toQt(row.value)};
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = grid->item(r, c);
            if (!item) grid->setItem(r, c, new QTableWidgetItem(texts[c]));
            else if (item->text() != texts[c]) item->setText(texts[c]);
        }
    }
    const int left = inputs ? InputsLeft : OutputsLeft;
    // The height comes from the core's rule for the row count. The removed frame keeps the rule
    // exact.
    z7ui::place(grid, {left, GridTop, GridWidth, z7::ModuleWorkspace::gridHeight(count)});
    // An empty list hides both the grid and its caption. refresh() then moves the value editor up
    // to GridTop + 4.
    grid->setVisible(count > 0);
    label->setVisible(count > 0);
}

// Shows either the description or the notes, depending on the core.
void ModuleWorkspacePanel::showTextBox() {
    const bool notes = workspace_.notesShown();
    const QString text = shownText(workspace_.textBoxText());
    if (text_->toPlainText() != text) text_->setPlainText(text);
    // The description is only shown; the notes are typed.
    text_->setReadOnly(!notes);
    QPalette palette = text_->palette();
    // In a BGR value red is the low byte. For example, 0x00FF8000 gives red 0x00, green 0x80 and
    // blue 0xFF.
    const unsigned grey = z7::ModuleWorkspace::DescriptionColour;  // a BGR colour value
    palette.setColor(QPalette::Base, notes ? QColor(Qt::white)
                                           : QColor(static_cast<int>(grey & 0xFF), static_cast<int>((grey >> 8) & 0xFF),
                                                    static_cast<int>((grey >> 16) & 0xFF)));
    text_->setPalette(palette);
}

// When the core refuses the name, its name is restored and the cursor moves one place left of
// where it was, clamped to the text length. A refusal typed at position 5 leaves the cursor at 4.
void ModuleWorkspacePanel::nameEdited(const QString& text) {
    if (!workspace_.editName(fromQt(text))) {
        const int cursor = name_->cursorPosition();
        name_->setText(toQt(workspace_.name()));
        name_->setCursorPosition(std::min(cursor > 0 ? cursor - 1 : 0, static_cast<int>(name_->text().size())));
    }
    refresh();
}

// Converts the 0-based grid row to the core's 1-based row. The value editor gets the focus only
// when the core actually started editing a row.
void ModuleWorkspacePanel::inputClicked(int row) {
    workspace_.selectInputRow(row + 1);
    refresh();
    if (workspace_.editedRow() > 0) {
        value_->setFocus();
        value_->selectAll();
    }
}

// A refused value is replaced by the stored value of the row being edited, before refresh()
// redraws everything.
void ModuleWorkspacePanel::valueEdited(const QString& text) {
    if (!workspace_.editValue(fromQt(text))) {
        const int row = workspace_.editedRow();
        if (row > 0) value_->setText(toQt(workspace_.inputs()[static_cast<std::size_t>(row - 1)].value));
    }
    refresh();
}

// Does nothing when no row is being edited. Save and Cancel call it first, so the core leaves the
// value editor before it is asked to close.
void ModuleWorkspacePanel::leaveValueEditor() {
    if (workspace_.editedRow() == 0) return;
    workspace_.leaveValueEditor();
    refresh();
}

// Edits are ignored while the panel is filling or while the read-only description is shown.
void ModuleWorkspacePanel::textEdited() {
    if (filling_ || !workspace_.notesShown()) return;
    // On refusal the stored notes are put back with filling_ set, so this handler is not entered
    // again. The cursor then goes to the end.
    if (!workspace_.editNotes(storedText(text_->toPlainText()))) {
        filling_ = true;
        text_->setPlainText(shownText(workspace_.notes()));
        text_->moveCursor(QTextCursor::End);
        filling_ = false;
    }
}

// The grid reports a 0-based row; the core takes a 1-based row.
void ModuleWorkspacePanel::dropped(int row, const QString& name) {
    workspace_.dropOnInput(row + 1, fromQt(name));
    refresh();
}

// Only Saved closes the panel. NameRefused sends the user back to the name, and any other result
// leaves the panel as it is.
void ModuleWorkspacePanel::saveClicked() {
    leaveValueEditor();
    const auto result = workspace_.saveWorkspace();
    if (result == z7::ModuleWorkspace::SaveResult::Saved) {
        hide();
        Q_EMIT closed();
        return;
    }
    if (result == z7::ModuleWorkspace::SaveResult::NameRefused) name_->setFocus();
}

// The core may refuse to cancel, and the panel then stays open.
void ModuleWorkspacePanel::cancelClicked() {
    leaveValueEditor();
    if (!workspace_.cancelWorkspace()) return;
    hide();
    Q_EMIT closed();
}

void ModuleWorkspacePanel::toggleClicked() {
    workspace_.toggleNotes();
    refresh();
}
