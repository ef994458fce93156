/*
 * Builds the Table Editor panel at fixed pixel positions and passes every edit, click and drop to
 * the z7::TableEditor, then redraws the widgets from the editor's header. The name field, the size
 * boxes and the selector fields each push their input to the editor and then read its state back,
 * so a refused value snaps back to the kept one. The grid model reloads only when the grid's row
 * or column count changes, and a row-type click refreshes just that row. Expand hides the
 * instruction labels and stretches the grid up into their space.
 */
#include "compiler/ui/TableEditorPanel.h"

#include "uikit/CheckedSpinBox.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/DropField.h"
#include "uikit/DropTableView.h"
#include "uikit/QtText.h"
#include "compiler/ui/TableGridModel.h"
#include "compiler/ui/TableListPage.h"
#include "library/ProjectLists.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using z7::TableSelector;
using z7::TableSize;
using z7ui::fromQt;
using z7ui::toQt;

namespace {

// Each entry becomes its own QLabel under the selector fields; an entry wider than the panel wraps
// rather than being cut.
const char* const Instructions[] = {
    "You must name the table (max 16 char.) and drag in a column read selector that controls which column's",
    "values become the outputs of the table.",
    "You must also name each row...these are the table's output names.",
    "Select row type by clicking row type choice (above right) and then clicking  desired cell in row type col of table.",
    "Cells in table can have data you type, data base entries, or can be left blank.  If blank they can be edited at run",
    "time.  If you drag entries into column write selector and column write trigger, then blank cells in table will be ",
    "written at run time when trigger is true.  Cells in the selected column will get values from  entries you drop into the",
    "WRITE NAME column.",
};

// Pixel layout inside the panel: the instructions start at y 126, and the grid must end by y 377
// because the buttons sit at 383. Both the instructions and the grid are 529 wide, from x 8 to
// 537, which matches the row-type box's right edge (216 + 321).
constexpr int InstructionsTop = 126;
constexpr int GridBottom = 377;
constexpr int PanelInside = 529;

}  // namespace

TableEditorPanel::TableEditorPanel(z7::TableEditor& editor, QWidget* parent)
    : QGroupBox("Table Editor", parent), editor_(editor) {
    setObjectName("TableEditorPanel");
    // Created without a parent; addTabTo hands it to the library's tab widget, which takes it
    // over.
    page_ = new TableListPage("Tables in Project:");
    connect(page_->newButton(), &QPushButton::clicked, this, &TableEditorPanel::newClicked);
    connect(page_->editButton(), &QPushButton::clicked, this, &TableEditorPanel::editClicked);
    connect(page_->deleteButton(), &QPushButton::clicked, this, &TableEditorPanel::deleteClicked);
    // buildFields must come first: it sets gridPlace_ from the height of the wrapped instructions,
    // and buildGrid places the grid there.
    buildFields();
    buildGrid();

    expand_ = new QPushButton("Expand Table", this);
    expand_->setCheckable(true);
    z7ui::place(expand_, {8, 383, 100, 26});
    connect(expand_, &QPushButton::toggled, this, &TableEditorPanel::expandClicked);
    save_ = new QPushButton("Save to Proj", this);
    z7ui::place(save_, {329, 383, 100, 26});
    connect(save_, &QPushButton::clicked, this, &TableEditorPanel::saveClicked);
    cancel_ = new QPushButton("Cancel", this);
    z7ui::place(cancel_, {437, 383, 100, 26});
    connect(cancel_, &QPushButton::clicked, this, &TableEditorPanel::cancelClicked);
    z7::escapeClicks(this, cancel_);
    z7::enterClicks(this, save_);
    z7::exposeCaptions(this);
}

void TableEditorPanel::buildFields() {
    // Each field becomes its label's buddy and takes the caption without colons as its accessible
    // name, e.g. "Table Name:" becomes "Table Name".
    auto labelFor = [this](const char* caption, QWidget* field, const QRect& place) {
        auto* label = new QLabel(caption, this);
        z7ui::place(label, place);
        label->setBuddy(field);
        field->setAccessibleName(QString(caption).remove(':'));
    };

    name_ = new QLineEdit(this);
    z7ui::place(name_, {78, 18, 130, 22});
    labelFor("Table Name:", name_, {8, 20, 70, 18});
    // textEdited fires only on user edits and not on setText, so resetting the field to the
    // editor's kept name here does not loop back into this handler.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!editor_.setName(fromQt(text))) name_->setText(toQt(editor_.header().name));
    });

    // Rows and columns range from 1 to 1000 and characters per string from 4 to 254; the three
    // label-and-box pairs share one line at y 54 to 56.
    const struct {
        TableSize size;
        const char* caption;
        int low, high;
        QRect label, field;
    } sizes[] = {
        {TableSize::Rows, "# of Rows:", 1, 1000, {8, 56, 64, 18}, {72, 54, 62, 22}},
        {TableSize::Columns, "# of Columns:", 1, 1000, {148, 56, 84, 18}, {232, 54, 62, 22}},
        {TableSize::Chars, "# Chars/String:", 4, 254, {308, 56, 92, 18}, {400, 54, 56, 22}},
    };
    // Arrow steps and typed text both reach sizeTyped as text (a step as its number), so the
    // editor checks both the same way.
    for (const auto& s : sizes) {
        auto* box = new CheckedSpinBox(this);
        box->setRange(s.low, s.high);
        z7ui::place(box, s.field);
        labelFor(s.caption, box, s.label);
        // Copied by value into the lambdas, because the sizes array no longer exists once
        // buildFields returns.
        const TableSize size = s.size;
        connect(box, &CheckedSpinBox::stepped, this, [this, size](int value) { sizeTyped(size, QString::number(value)); });
        connect(box, &CheckedSpinBox::typed, this, [this, size](const QString& text) { sizeTyped(size, text); });
        // sizes_ is indexed by the enumerator's value, so each TableSize must be 0, 1 or 2.
        sizes_[static_cast<int>(size)] = box;
    }

    auto* rowType = new QGroupBox("Row Type:", this);
    z7ui::place(rowType, {216, 8, 321, 40});
    auto* group = new QButtonGroup(this);
    // Each button's id in the group is its choice index, 0 to 3, which idClicked passes straight
    // to the editor; the buttons are spaced 78 pixels apart starting at x 8.
    for (int choice = 0; choice < 4; ++choice) {
        rowTypes_[choice] = new QRadioButton(z7::TableRowTypes[choice], rowType);
        z7ui::place(rowTypes_[choice], {8 + choice * 78, 17, 76, 18});
        group->addButton(rowTypes_[choice], choice);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int choice) { editor_.setRowTypeChoice(choice); });

    const struct {
        TableSelector selector;
        const char* caption;
        int left;
    } selectors[] = {
        {TableSelector::Read, "Column Read Selector:", 8},
        {TableSelector::Write, "Column Write Selector:", 185},
        {TableSelector::Trigger, "Column Write Trigger:", 362},
    };
    for (const auto& s : selectors) {
        auto* field = new DropField(this);
        // The fields are read-only, so they change only through a drop or a clear, and both go
        // through the editor.
        field->setReadOnly(true);
        z7ui::place(field, {s.left, 98, 175, 22});
        field->setToolTip("Drag a variable here from the databases; Delete clears it");
        labelFor(s.caption, field, {s.left, 80, 175, 18});
        const TableSelector selector = s.selector;
        connect(field, &DropField::dropped, this, [this, selector](const QMimeData* data) {
            // A drop that draggedEntry does not recognize changes nothing in the editor, but the
            // field is still redrawn from the header.
            if (const auto entry = z7ui::draggedEntry(data)) editor_.dropOnSelector(selector, fromQt(entry->name));
            showSelectors();
        });
        // Clearing sends an empty name to the editor for this selector.
        connect(field, &DropField::cleared, this, [this, selector] {
            editor_.dropOnSelector(selector, "");
            showSelectors();
        });
        selectors_[static_cast<int>(selector)] = field;
    }

    // The instructions are long: a smaller face, and a line that still does not fit wraps.
    int top = InstructionsTop;
    // Each label's height comes from heightForWidth at the panel width after wrapping, and the
    // next label starts right under it, so top ends just below the last instruction.
    for (const char* text : Instructions) {
        auto* label = new QLabel(text, this);
        z7ui::setPoints(label, 7);
        label->setWordWrap(true);
        const int height = label->heightForWidth(PanelInside);
        z7ui::place(label, {8, top, PanelInside, height});
        instructions_.push_back(label);
        top += height;
    }
    // The grid fills the space left above GridBottom after a 4-pixel gap; e.g. if the labels end
    // at y 300, the grid spans y 304 to 377 and is 73 pixels high.
    gridPlace_ = QRect(8, top + 4, PanelInside, GridBottom - top - 4);
}

void TableEditorPanel::buildGrid() {
    model_ = new TableGridModel(editor_, this);
    grid_ = new DropTableView(this);
    grid_->setModel(model_);
    z7ui::place(grid_, gridPlace_);
    grid_->setAccessibleName("Table grid");
    // The model's TgNumber column already shows the row numbers, so the view's own row header is
    // hidden.
    grid_->verticalHeader()->hide();
    z7ui::setDefaultSectionSize(grid_->verticalHeader(), 20);
    z7ui::setDefaultSectionSize(grid_->horizontalHeader(), 84);
    // A reset of the model gives every column the default width again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // 40 and 60 pixels for the number and row-type columns, against the default of 84.
        z7ui::setSectionSize(grid_->horizontalHeader(), z7::TgNumber, 40);
        z7ui::setSectionSize(grid_->horizontalHeader(), z7::TgType, 60);
    });
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts an edit, so typing on a selected cell replaces its contents; the edit is
    // taken only where the model flags the cell editable.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setWordWrap(false);
    connect(grid_, &QAbstractItemView::clicked, this, &TableEditorPanel::cellClicked);
    // Keyboard activation also routes here, so the row type can be set without a mouse.
    connect(grid_, &QAbstractItemView::activated, this, &TableEditorPanel::cellClicked);
    model_->reload();
}

void TableEditorPanel::addTabTo(QTabWidget* tabs) { tabs->addTab(page_, "Tables"); }

void TableEditorPanel::fillList(const z7::ProjectLists& lists) { page_->fill(lists.tableNames); }

void TableEditorPanel::showSizes() {
    sizes_[static_cast<int>(TableSize::Rows)]->setValue(editor_.header().rows);
    sizes_[static_cast<int>(TableSize::Columns)]->setValue(editor_.header().columns);
    sizes_[static_cast<int>(TableSize::Chars)]->setValue(editor_.header().chars);
}

void TableEditorPanel::showSelectors() {
    const z7::TableHeader& header = editor_.header();
    selectors_[static_cast<int>(TableSelector::Read)]->setText(toQt(header.readSelector));
    selectors_[static_cast<int>(TableSelector::Write)]->setText(toQt(header.writeSelector));
    selectors_[static_cast<int>(TableSelector::Trigger)]->setText(toQt(header.writeTrigger));
}

void TableEditorPanel::showTable() {
    name_->setText(toQt(editor_.header().name));
    showSizes();
    // Clamped to 0 to 3 so that an out-of-range row type still checks a button instead of indexing
    // past rowTypes_; e.g. 7 checks the fourth button.
    rowTypes_[std::clamp(editor_.header().rowType, 0, 3)]->setChecked(true);
    showSelectors();
    model_->reload();
    show();
    raise();
    name_->setFocus();
}

void TableEditorPanel::sizeTyped(TableSize size, const QString& text) {
    // The grid's shape is saved before the edit, so a change that leaves both counts the same,
    // such as a refused value, skips the reload.
    const int rows = editor_.gridRows();
    const int columns = editor_.gridColumns();
    editor_.typeSize(size, fromQt(text));
    // A refused text goes back to the value the editor keeps.
    showSizes();
    if (editor_.gridRows() != rows || editor_.gridColumns() != columns) model_->reload();
}

void TableEditorPanel::cellClicked(const QModelIndex& index) {
    // Only the row-type column reacts; view row r is editor row r + 1, because editor row 0 is the
    // header row.
    if (!index.isValid() || index.column() != z7::TgType) return;
    editor_.clickCell(z7::TgType, index.row() + 1);
    model_->rowChanged(index.row() + 1);
}

void TableEditorPanel::newClicked() {
    editor_.newTable();
    showTable();
}

void TableEditorPanel::editClicked() {
    editor_.editTable(page_->selectedName());
    // The panel opens only if the editor reports itself visible after editTable.
    if (editor_.visible()) showTable();
}

void TableEditorPanel::deleteClicked() {
    editor_.deleteTable(page_->selectedName());
}

void TableEditorPanel::saveClicked() {
    // After a refused save the panel stays open, and focus returns to the name when it has at most
    // one character.
    if (editor_.saveToProject()) return;
    if (editor_.header().name.size() <= 1) name_->setFocus();
}

void TableEditorPanel::cancelClicked() {
    // The panel hides only when the editor agrees to close; otherwise it stays as it is.
    if (editor_.close()) hide();
}

void TableEditorPanel::expandClicked(bool expanded) {
    // Driven by the checkable button's toggled state. When expanded, the grid spans y 126 to 377
    // (251 pixels high); when collapsed, it goes back to gridPlace_ as buildFields worked it out.
    for (QLabel* label : instructions_) label->setVisible(!expanded);
    // Expanded, the grid takes the room of the instructions.
    z7ui::place(grid_, expanded ? QRect(8, InstructionsTop, PanelInside, GridBottom - InstructionsTop) : gridPlace_);
}
