/*
 * Qt view of a DefinitionPanel. The constructor lays out fixed-geometry widgets in three columns
 * and connects each user action to a panel call. After that call, refresh or fillGrids redraws the
 * widgets from the panel's getters. All definition state lives in the panel. Grid rows and columns
 * are 0-based in Qt and 1-based in the panel, so clicks add 1 and fillGrids subtracts 1. Cancel
 * closes the definition in the panel before hiding the widget.
 */
#include "library/ui/DefinitionPanelWidget.h"

#include "uikit/QtText.h"
#include "library/DefinitionPanel.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

QTableWidget* makeGrid(const QStringList& headers, QWidget* parent) {
    // The grid has a fixed DefinitionPanel::Rows rows and read-only cells; text is changed only
    // through the "Prompt String:" field.
    auto* grid = new QTableWidget(z7::DefinitionPanel::Rows, static_cast<int>(headers.size()), parent);
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeader()->setStretchLastSection(true);
    z7ui::setDefaultSectionSize(grid->verticalHeader(), 18, 16);
    z7ui::setFixedWidth(grid->verticalHeader(), 24);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    return grid;
}

// A radio group of captions laid out one under the other.
QButtonGroup* radioGroup(const char* title, const QStringList& captions, const QRect& place, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    z7ui::place(box, place);
    auto* group = new QButtonGroup(box);
    // Buttons stack 16 pixels apart from y 16, and each id is its caption index, so "Array" is 1;
    // those ids are what idClicked passes to the panel and what check compares against.
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], box);
        z7ui::place(button, {8, 16 + 16 * i, place.width() - 12, 16});
        group->addButton(button, i);
    }
    return group;
}

void check(QButtonGroup* group, int id) {
    // An exclusive group cannot show "nothing chosen" while one of its buttons is checked.
    group->setExclusive(false);
    // An id that matches no button, such as 0 for the category group whose ids start at 1, leaves
    // every button unchecked.
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

void setCell(QTableWidget* grid, int row, int column, const std::string& text) {
    const QString shown = toQt(text);
    QTableWidgetItem* item = grid->item(row, column);
    // An item is created only when missing and rewritten only when its text differs, so fillGrids
    // can run after every keystroke without resetting unchanged cells.
    if (!item) grid->setItem(row, column, new QTableWidgetItem(shown));
    else if (item->text() != shown) item->setText(shown);
}

}  // namespace

DefinitionPanelWidget::DefinitionPanelWidget(z7::DefinitionPanel& panel, QWidget* parent)
    : QGroupBox(z7::DefinitionPanel::Caption, parent), panel_(panel) {
    setObjectName("DefineModule");
    auto labelled = [this](const char* caption, const QRect& labelPlace, QWidget* field) {
        auto* label = new QLabel(caption, this);
        z7ui::place(label, labelPlace);
        label->setBuddy(field);
        field->setAccessibleName(QString(caption));
        return label;
    };

    // Left column: the definition's header, its card spec text and the legend.
    name_ = new QLineEdit(this);
    z7ui::place(name_, {8, 36, 250, 22});
    labelled("Module Name:", {8, 18, 250, 16}, name_);
    number_ = new QLineEdit(this);
    number_->setReadOnly(true);
    z7ui::place(number_, {66, 62, 56, 22});
    labelled("Module #:", {8, 64, 56, 18}, number_);
    zex7_ = new QCheckBox("Code in ZEX7", this);
    z7ui::place(zex7_, {134, 62, 124, 22});
    // Created with no captions and filled just below; the group is a child of its box, so its
    // parent is the box the buttons go into.
    category_ = radioGroup("Category...", {}, {8, 88, 250, 58}, this);
    {
        const char* captions[] = {"I/O", "Math", "Control", "Statistics", "Comm"};
        auto* box = qobject_cast<QWidget*>(category_->parent());
        for (int i = 0; i < 5; ++i) {
            auto* button = new QRadioButton(captions[i], box);
            // Three per row: i=3 "Statistics" lands at x 8, y 34; ids are i+1, so "I/O" is 1.
            z7ui::place(button, {8 + (i % 3) * 80, 16 + (i / 3) * 18, 78, 18});
            category_->addButton(button, i + 1);
        }
    }
    cardSpec_ = new QLineEdit(this);
    z7ui::place(cardSpec_, {8, 168, 250, 22});
    labelled("Card #,cage#,type,type,type...", {8, 150, 250, 16}, cardSpec_);
    const char* legend[] = {"0=Vacant", "1=Flash",  "2=Sleep", "3=Speech",  "4=Relay 8", "5=Relay 4",
                            "6=DI 8",   "7=DI 4",   "8=AO 1",  "9=AO4",     "10=AI 8",   "11= MDM",
                            "12=Loop",  "13=Vacant", "14=Combo", "15=PRN", "16=AI4/16", "17=Z3 AI4/AO1"};
    for (int i = 0; i < 18; ++i) {
        auto* label = new QLabel(legend[i], this);
        // Two columns of nine: i=9 "9=AO4" goes to x 133, y 194.
        z7ui::place(label, {8 + (i / 9) * 125, 194 + (i % 9) * 15, 123, 15});
    }
    auto* arrays = new QLabel("Arrays use #1 to define size.", this);
    z7ui::place(arrays, {8, 332, 250, 16});
    auto* strings = new QLabel("Strings use #2 to define # chars.", this);
    z7ui::place(strings, {8, 348, 250, 16});
    cancel_ = new QPushButton("Cancel", this);
    z7ui::place(cancel_, {8, 382, 90, 26});
    connect(cancel_, &QPushButton::clicked, this, [this] {
        panel_.closeDefinition();
        hide();
    });

    // Middle column: the description and the inputs.
    description_ = new QPlainTextEdit(this);
    z7ui::place(description_, {266, 36, 240, 110});
    labelled("Description...", {266, 18, 150, 16}, description_);
    auto* charsCaption = new QLabel("Descr chars:", this);
    z7ui::place(charsCaption, {266, 150, 80, 16});
    chars_ = new QLabel(this);
    chars_->setObjectName("DescrChars");
    z7ui::place(chars_, {348, 150, 80, 16});
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this] { chars_->setNum(static_cast<int>(fromQt(description_->toPlainText()).size())); });
    inputs_ = makeGrid({"Prompt:"}, this);
    z7ui::place(inputs_, {266, 188, 240, 220});
    labelled("Inputs and Constants...", {266, 170, 240, 16}, inputs_);
    connect(inputs_, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The panel selects that row, refresh then redraws the prompt and the choices for it, and
        // focus moves to the prompt field for typing.
        panel_.selectInputRow(row + 1);
        refresh();
        prompt_->setFocus();
    });

    // Right column: the outputs, the edited cell and its code.
    outputs_ = makeGrid({"Prompt:", "Suffix:"}, this);
    z7ui::place(outputs_, {514, 36, 247, 128});
    z7ui::setSectionSize(outputs_->horizontalHeader(), 0, 120);
    labelled("Outputs...", {514, 18, 247, 16}, outputs_);
    connect(outputs_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Column 1 is the prompt and column 2 the suffix of the output row.
        panel_.selectOutputCell(row + 1, column + 1);
        refresh();
        prompt_->setFocus();
    });
    prompt_ = new QLineEdit(this);
    z7ui::place(prompt_, {514, 186, 247, 22});
    labelled("Prompt String:", {514, 168, 247, 16}, prompt_);
    // textEdited fires only on user edits, not on the setText in refresh, so redrawing does not
    // feed back into editCell; only the grids are redrawn, so the field's cursor stays put.
    connect(prompt_, &QLineEdit::textEdited, this, [this](const QString& text) {
        panel_.editCell(fromQt(text));
        fillGrids();
    });
    database_ = radioGroup("Data Base...", {"Float Pt", "Integer", "Status", "TX", "RX", "String"}, {514, 212, 120, 120}, this);
    size_ = radioGroup("Data Size...", {"Single", "Array"}, {514, 336, 120, 56}, this);
    grouping_ = radioGroup("Spec Grouping...",
                           {"Standard", "Setpoints", "Timers", "Alarms", "Constant ", "Trigger", "Module Ptr"},
                           {640, 212, 121, 136}, this);
    // These three groups pass 0-based caption indices, from "Float Pt" as 0 to "String" as 5.
    connect(database_, &QButtonGroup::idClicked, this, [this](int id) { panel_.chooseDatabase(id); });
    connect(size_, &QButtonGroup::idClicked, this, [this](int id) { panel_.chooseSize(id); });
    connect(grouping_, &QButtonGroup::idClicked, this, [this](int id) { panel_.chooseGrouping(id); });
    z7::escapeClicks(this, cancel_);
    z7::exposeCaptions(this);
}

void DefinitionPanelWidget::showDefinition(const QString& name) {
    // The panel loads the definition before refresh so the widgets show the new one.
    panel_.showDefinition(fromQt(name));
    refresh();
    show();
    raise();
    name_->setFocus();
}

void DefinitionPanelWidget::refresh() {
    name_->setText(toQt(panel_.name()));
    number_->setText(QString::number(panel_.number()));
    check(category_, panel_.categoryChoice());
    zex7_->setChecked(panel_.codeInZex7());
    cardSpec_->setText(toQt(panel_.cardSpec()));
    // Line breaks become "\n" for display; the box is set only when its text differs, since
    // setPlainText resets the cursor and the undo history.
    const QString description = toQt(panel_.description()).replace("\r\n", "\n");
    if (description_->toPlainText() != description) description_->setPlainText(description);
    if (prompt_->text() != toQt(panel_.promptString())) prompt_->setText(toQt(panel_.promptString()));
    fillGrids();
    showChoices();
}

void DefinitionPanelWidget::fillGrids() {
    // Panel rows 1..Rows fill grid rows 0..Rows-1.
    for (int r = 1; r <= z7::DefinitionPanel::Rows; ++r) {
        setCell(inputs_, r - 1, 0, panel_.inputPrompt(r));
        setCell(outputs_, r - 1, 0, panel_.outputPrompt(r));
        setCell(outputs_, r - 1, 1, panel_.outputSuffix(r));
    }
}

void DefinitionPanelWidget::showChoices() {
    // The choices belong to the selected input row or output cell.
    const z7::DefinitionPanel::Choices choices = panel_.choices();
    check(database_, choices.database);
    check(size_, choices.size);
    check(grouping_, choices.grouping);
}
