/*
 * Builds the "Speech Report Setup" group box and links its widgets to a SpeechEditor. Each user
 * action is passed to the editor first, and the widgets are then refilled from the editor's state,
 * so the editor stays the only source of values. The report list page, the name and board fields,
 * the five variable drop fields, the buttons, the two grids and the hidden format box are created
 * in the constructor. After each click on a line the format box is shown or hidden to match the
 * editor.
 */
#include "compiler/ui/SpeechReportPanel.h"

#include "uikit/CheckedSpinBox.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/DropField.h"
#include "uikit/DropTableView.h"
#include "uikit/QtText.h"
#include "compiler/ui/SpeechModels.h"
#include "compiler/ui/TableListPage.h"
#include "library/ProjectLists.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

const char* const VariableCaptions[] = {"Report Trig:", "Report Stop:", "Line Trig:", "Line Select:", "Scan Trig:"};

// The field's accessible name is the caption without its colon, e.g. "Report Name:" gives "Report
// Name".
QLabel* labelFor(const QString& caption, QWidget* field, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    z7ui::place(label, place);
    label->setBuddy(field);
    field->setAccessibleName(QString(caption).remove(':').trimmed());
    return label;
}

}  // namespace

SpeechReportPanel::SpeechReportPanel(z7::Project& project, z7::SpeechEditor& editor, z7::Dialogs& dialogs,
                                     QWidget* parent)
    : QGroupBox("Speech Report Setup", parent), project_(project), dialogs_(dialogs), editor_(editor) {
    setObjectName("SpeechReportPanel");
    // The page has no parent here; addTabTo later puts it into the tab widget.
    page_ = new TableListPage("Speech Reports in Project:");
    connect(page_->newButton(), &QPushButton::clicked, this, &SpeechReportPanel::newClicked);
    connect(page_->editButton(), &QPushButton::clicked, this, &SpeechReportPanel::editClicked);
    connect(page_->deleteButton(), &QPushButton::clicked, this, &SpeechReportPanel::deleteClicked);
    // Fields are built before showSpeaker, which uses the speak_ button they create, and before
    // the key bindings, which look buttons up by caption.
    buildFields();
    buildGrids();
    buildFormatBox();
    synthesizer_ = new SpeechSynthesizer({}, this);
    showSpeaker();
    z7::escapeClicks(this, button("Cancel"));
    z7::enterClicks(this, button("Save"));
    z7::exposeCaptions(this);
}

void SpeechReportPanel::buildFields() {
    name_ = new QLineEdit(this);
    z7ui::place(name_, {90, 18, 144, 22});
    labelFor("Report Name:", name_, {8, 20, 82, 18}, this);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Refused text is replaced by the name the editor holds.
        if (!editor_.setName(fromQt(text))) name_->setText(toQt(editor_.header().name));
    });

    board_ = new CheckedSpinBox(this);
    board_->setRange(0, 8);
    z7ui::place(board_, {284, 18, 48, 22});
    labelFor("Bd #:", board_, {248, 20, 36, 18}, this);
    // Stepping and typing both go through typeBoard, and the box is then set to the board the
    // editor kept, so refused text is replaced.
    auto boardTyped = [this](const QString& text) {
        editor_.typeBoard(fromQt(text));
        board_->setValue(editor_.header().board);
    };
    connect(board_, &CheckedSpinBox::stepped, this, [boardTyped](int value) { boardTyped(QString::number(value)); });
    connect(board_, &CheckedSpinBox::typed, this, boardTyped);

    for (int k = 0; k < 5; ++k) {
        auto* field = new DropField(this);
        field->setReadOnly(true);
        field->setToolTip("Drag a variable here from the databases; Delete clears it");
        // Five fields 106 apart: the last one starts at x = 8 + 4 × 106 = 432.
        const int left = 8 + k * 106;
        z7ui::place(field, {left, 62, 102, 22});
        labelFor(VariableCaptions[k], field, {left, 44, 102, 18}, this);
        connect(field, &DropField::dropped, this, [this, k](const QMimeData* data) {
            // Only database entries are taken, and the field shows whatever the editor stored
            // afterwards.
            if (const auto entry = z7ui::draggedEntry(data)) editor_.dropOnVariable(k, fromQt(entry->name));
            variables_[k]->setText(toQt(editor_.header().variables[static_cast<std::size_t>(k)]));
        });
        connect(field, &DropField::cleared, this, [this, k] {
            editor_.dropOnVariable(k, "");
            variables_[k]->setText({});
        });
        variables_[k] = field;
    }

    const struct {
        const char* caption;
        void (SpeechReportPanel::*slot)();
    } buttons[] = {
        {"Insert Line", &SpeechReportPanel::insertLineClicked}, {"Delete Line", &SpeechReportPanel::deleteLineClicked},
        {"Blank Cell", &SpeechReportPanel::blankCellClicked},   {"Speak", &SpeechReportPanel::speakClicked},
        {"Save", &SpeechReportPanel::saveClicked},              {"Cancel", &SpeechReportPanel::cancelClicked},
    };
    // Buttons are stacked 26 apart with a gap of 34 after Speak: 106, 132, 158, 184, then Save at
    // 218 and Cancel at 244.
    int top = 106;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        z7ui::place(button, {450, top, 87, 24});
        top += b.slot == &SpeechReportPanel::speakClicked ? 34 : 26;
        connect(button, &QPushButton::clicked, this, b.slot);
        if (b.slot == &SpeechReportPanel::speakClicked) speak_ = button;
    }
}

void SpeechReportPanel::buildGrids() {
    linesModel_ = new SpeechLinesModel(editor_, this);
    lines_ = new DropTableView(this);
    lines_->setModel(linesModel_);
    z7ui::place(lines_, {8, 106, 436, 164});
    labelFor("Lines in Report:", lines_, {8, 88, 200, 18}, this);
    lines_->verticalHeader()->hide();
    z7ui::setDefaultSectionSize(lines_->verticalHeader(), 20);
    z7ui::setDefaultSectionSize(lines_->horizontalHeader(), 66);
    // After each reset of the lines model, the line-number column is set back to 28 wide.
    connect(linesModel_, &QAbstractItemModel::modelReset, this, [this] { z7ui::setSectionSize(lines_->horizontalHeader(), 0, 28); });
    lines_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; they change only through drops and the buttons.
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines_->setWordWrap(false);
    // Both mouse clicks and keyboard moves choose a cell in the editor.
    connect(lines_, &QAbstractItemView::clicked, this, &SpeechReportPanel::cellChosen);
    connect(lines_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) { cellChosen(now); });

    phraseModel_ = new SpeechPhraseModel(project_, editor_, this);
    phrases_ = new QTableView(this);
    phrases_->setModel(phraseModel_);
    z7ui::place(phrases_, {8, 294, 198, 115});
    labelFor("Speech Phrase List:", phrases_, {8, 276, 198, 18}, this);
    phrases_->verticalHeader()->hide();
    z7ui::setDefaultSectionSize(phrases_->verticalHeader(), 20);
    z7ui::setSectionSize(phrases_->horizontalHeader(), 0, 34);
    phrases_->horizontalHeader()->setStretchLastSection(true);
    phrases_->setSelectionMode(QAbstractItemView::SingleSelection);
    phrases_->setDragEnabled(true);
    // Phrases can be dragged out but not dropped onto this view; edits go through
    // SpeechPhraseModel::setData.
    phrases_->setDragDropMode(QAbstractItemView::DragOnly);
    phrases_->setDefaultDropAction(Qt::CopyAction);
    phrases_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
}

void SpeechReportPanel::buildFormatBox() {
    formatBox_ = new QGroupBox("Variable Speech Format Definition:", this);
    z7ui::place(formatBox_, {212, 272, 325, 139});
    formatBox_->setAutoFillBackground(true);
    const char* upper[] = {"For variable value to be spoken, specify", "format with @@@.@@ form in box below.",
                           "For variable value to designate one of ", "several phrases in speech list, choose first",
                           "phrase by dragging it from phrase list at left."};
    int top = 16;
    for (const char* text : upper) {
        z7ui::place(new QLabel(text, formatBox_), {8, top, 309, 13});
        top += 13;
    }
    format_ = new DropField(formatBox_);
    // Only phrase drags are accepted by the format field.
    format_->accepts = [](const QMimeData* data) { return draggedSpeechPhrase(data).has_value(); };
    z7ui::place(format_, {96, 84, 130, 22});
    labelFor("Present Format:", format_, {8, 86, 88, 18}, formatBox_);
    connect(format_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text the editor refuses is replaced by the editor's format text.
        if (!editor_.typeFormat(fromQt(text))) format_->setText(toQt(editor_.formatText()));
    });
    connect(format_, &DropField::dropped, this, [this](const QMimeData* data) {
        // A dropped phrase chooses the first phrase of the list, and the field then shows the
        // editor's format text.
        if (const auto phrase = draggedSpeechPhrase(data)) editor_.dropPhraseOnFormat(*phrase);
        format_->setText(toQt(editor_.formatText()));
    });
    auto* close = new QPushButton("Close", formatBox_);
    z7ui::place(close, {234, 83, 83, 24});
    connect(close, &QPushButton::clicked, this, &SpeechReportPanel::formatCloseClicked);
    z7ui::place(new QLabel("This corresponds to variable value of zero.", formatBox_), {8, 109, 309, 13});
    z7ui::place(new QLabel("Variable=1 gives next phrase in list, etc.", formatBox_), {8, 122, 309, 13});
    // Hidden until a chosen cell makes the editor's format visible.
    formatBox_->hide();
}

void SpeechReportPanel::addTabTo(QTabWidget* tabs) { tabs->addTab(page_, "Spch Reports"); }

void SpeechReportPanel::fillList(const z7::ProjectLists& lists) {
    page_->fill(lists.speechReportNames);
    // Filling the list also redraws the phrase grid.
    phraseModel_->refresh();
}

void SpeechReportPanel::useProgramLookup(SpeechSynthesizer::ProgramLookup lookup) {
    // The old synthesizer is replaced by one built with the new lookup, and the Speak button is
    // updated to match.
    delete synthesizer_;
    synthesizer_ = new SpeechSynthesizer(std::move(lookup), this);
    showSpeaker();
}

void SpeechReportPanel::showSpeaker() {
    // Speak is enabled only when the synthesizer is available, and the tooltip says how it will
    // speak or what to install.
    speak_->setEnabled(synthesizer_->available());
    const QString hint = synthesizer_->available()
                             ? QString("Say the selected line as the controller will (through %1)").arg(SpeechSynthesizer::ProgramName)
                             : QString("Install %1 to hear report lines").arg(SpeechSynthesizer::ProgramName);
    speak_->setToolTip(hint);
    speak_->setAccessibleDescription(hint);
}

QPushButton* SpeechReportPanel::button(const QString& caption) const {
    // findChildren searches every level, so this also finds buttons inside the format box; the
    // first one whose caption matches is returned, or nullptr when none does.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

void SpeechReportPanel::reloadLines() {
    linesModel_->reload();
    // The editor's chosen cell stays chosen in the grid.
    const QModelIndex chosen = linesModel_->index(editor_.selectedRow() - 1, editor_.selectedColumn());
    if (chosen.isValid()) {
        // The signal blocker keeps currentChanged from calling cellChosen, which would pass a new
        // click to the editor.
        const QSignalBlocker quiet(lines_->selectionModel());
        lines_->setCurrentIndex(chosen);
    }
}

void SpeechReportPanel::showReport() {
    const z7::SpeechHeader& header = editor_.header();
    name_->setText(toQt(header.name));
    board_->setValue(header.board);
    for (int k = 0; k < 5; ++k) variables_[k]->setText(toQt(header.variables[static_cast<std::size_t>(k)]));
    reloadLines();
    showFormat();
    show();
    raise();
    // Focus goes to the name field, since a report cannot be saved without a name.
    name_->setFocus();
}

void SpeechReportPanel::showFormat() {
    // The format text is refreshed only while the box is going to be shown.
    if (editor_.formatVisible()) format_->setText(toQt(editor_.formatText()));
    formatBox_->setVisible(editor_.formatVisible());
}

void SpeechReportPanel::cellChosen(const QModelIndex& index) {
    if (!index.isValid()) return;
    // The model row is turned into the editor row by adding one.
    editor_.clickCell(index.column(), index.row() + 1);
    showFormat();
}

void SpeechReportPanel::newClicked() {
    editor_.newReport();
    showReport();
}

void SpeechReportPanel::editClicked() {
    editor_.editReport(page_->selectedName());
    // Shown only if the editor opened a report, e.g. not when nothing was selected.
    if (editor_.visible()) showReport();
}

void SpeechReportPanel::deleteClicked() {
    editor_.deleteReport(page_->selectedName());
}

void SpeechReportPanel::saveClicked() {
    if (editor_.save()) {
            return;
    }
    // When the save fails and the editor's name is one character or less, focus moves to the name
    // field.
    if (editor_.header().name.size() <= 1) name_->setFocus();
}

void SpeechReportPanel::cancelClicked() {
    // When close is refused, the panel stays open.
    if (!editor_.close()) return;
    formatBox_->hide();
    hide();
}

void SpeechReportPanel::insertLineClicked() {
    editor_.insertLine();
    reloadLines();
}

void SpeechReportPanel::deleteLineClicked() {
    editor_.deleteLine();
    reloadLines();
}

void SpeechReportPanel::blankCellClicked() {
    editor_.blankCell();
    // Only the blanked cell is redrawn.
    linesModel_->cellChanged(editor_.selectedColumn(), editor_.selectedRow());
}

void SpeechReportPanel::speakClicked() {
    // The selected line is spoken through the synthesizer, with a beep when it cannot speak it.
    if (!synthesizer_->speak(toQt(editor_.spokenText(editor_.selectedRow())))) dialogs_.beep();
}

void SpeechReportPanel::formatCloseClicked() {
    editor_.closeFormat();
    showFormat();
    // Closing the format can change how the chosen cell is shown, so that cell is redrawn.
    linesModel_->cellChanged(editor_.selectedColumn(), editor_.selectedRow());
}
