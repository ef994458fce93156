/*
 * Builds the telemetry widgets and passes each user action to the shared z7::TelemetryWorkbox,
 * which keeps the editing state; the widgets only draw it. Each workbox panel handler calls a
 * workbox method and then TelemetryWorkboxPanel::refresh, which redraws the spins, name box and
 * grid and shows or hides the panel and the two overlay groups. The multiplier and special-field
 * groups report a choice through chosen, which reaches refresh only after setOverlays has
 * connected them. TelemetryArraysPage opens arrays into the workbox and refreshes the panel, and
 * the panel's closed signal makes the page refill its lists. The workbox counts grid rows from 1,
 * with 0 for the header row or for no row.
 */
#include "editors/ui/TelemetryPanels.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"

#include "editors/TelemetryWorkbox.h"
#include "editors/ui/DisplayPanels.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using z7::TelemetryMode;
using z7::TelemetrySpin;
using z7ui::fromQt;
using z7ui::toQt;

namespace {

// Sized by WbColumnCount and read in column order, so the captions must follow the workbox's
// column indices such as WbName and WbAddress.
const char* const ColumnCaptions[z7::WbColumnCount] = {"Wd", "Bit", "Name", "Mult", "Type", "Address"};
// Parallel to RowTypes: type button id i adds a row of RowTypes[i], so id 3 "Float-32 bit" adds a
// Float32 row.
const char* const TypeCaptions[] = {"Integer-16 bit", "Integer-32 bit", "Status-16 bit", "Float-32 bit"};
const z7::TelemetryRowType RowTypes[] = {z7::TelemetryRowType::Integer16, z7::TelemetryRowType::Integer32,
                                         z7::TelemetryRowType::Status16, z7::TelemetryRowType::Float32};
// Parallel to SpecialNames: button i sends name i, so "RealTimeClock" sends "GlobalRTC".
const char* const SpecialCaptions[] = {"Global Setpoint", "RealTimeClock", "Archive Data"};
const char* const SpecialNames[] = {"GlobalSP", "GlobalRTC", "ArchiveData"};

// Overlays may still be null when refresh runs before setOverlays, hence the check; raise keeps a
// shown overlay above the workbox it covers.
void showOver(QWidget* overlay, bool visible) {
    if (!overlay) return;
    if (!visible) {
        overlay->hide();
        return;
    }
    overlay->show();
    overlay->raise();
}

}  // namespace

// Starts with one row, which refresh replaces through setRowCount; cells are not editable, so
// their text changes only when refresh copies it from the workbox.
TelemetryGrid::TelemetryGrid(z7::TelemetryWorkbox& workbox, QWidget* parent)
    : QTableWidget(1, z7::WbColumnCount, parent), workbox_(workbox) {
    QStringList headers;
    for (const char* caption : ColumnCaptions) headers << caption;
    setHorizontalHeaderLabels(headers);
    verticalHeader()->hide();
    z7ui::setDefaultSectionSize(verticalHeader(), 18);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAcceptDrops(true);
    // Drops reach an item view through its viewport, so the viewport must accept them as well as
    // the table.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    z7ui::setSectionSizes(horizontalHeader(), {30, 30, 140, 50, 56, 56});
}

// Returns 0 when the workbox takes no drops or the data carries no database entry; otherwise it
// converts rowAt to the workbox's count from 1, e.g. a drag over the third row gives rowAt 2 and
// returns 3, while a drag below the last row gives rowAt -1 and returns 0.
int TelemetryGrid::dropRow(const QDropEvent* event) const {
    if (!workbox_.acceptsDrops() || !z7ui::draggedEntry(event->mimeData())) return 0;
    const int row = rowAt(static_cast<int>(event->position().y()));
    return row < 0 ? 0 : row + 1;
}

// Enter is judged as a move so the first event already accepts or refuses the drag; a refused
// enter stops Qt from sending later moves and the drop.
void TelemetryGrid::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TelemetryGrid::dragMoveEvent(QDragMoveEvent* event) {
    const int row = dropRow(event);
    if (row == 0) {
        clearSelection();
        event->ignore();
        return;
    }
    // Turns the 1-based row back into the table's 0-based row and marks its Name cell as the
    // target.
    setCurrentCell(row - 1, z7::WbName);
    event->acceptProposedAction();
}

// Clears any selection when the drag leaves, including one drawn by refresh.
void TelemetryGrid::dragLeaveEvent(QDragLeaveEvent*) { clearSelection(); }

void TelemetryGrid::dropEvent(QDropEvent* event) {
    const int row = dropRow(event);
    if (row == 0) {
        event->ignore();
        return;
    }
    // draggedEntry is not null here because dropRow returned a nonzero row; dropped lets the
    // workbox panel refresh.
    workbox_.dropName(row, fromQt(z7ui::draggedEntry(event->mimeData())->name));
    event->acceptProposedAction();
    Q_EMIT dropped();
}

MultiplierPanel::MultiplierPanel(z7::TelemetryWorkbox& workbox, QWidget* parent)
    : QGroupBox("Multiplier...", parent), workbox_(workbox) {
    setObjectName("MultiplierGroup");
    auto* prompt = new QLabel("Choose multiplication scale factor for variable.", this);
    z7ui::place(prompt, {12, 20, 297, 18});
    choices_ = new QButtonGroup(this);
    for (int i = 0; i < z7::ScaleFactorCount; ++i) {
        auto* button = new QRadioButton(z7::scaleFactor(i).caption, this);
        // Places the buttons in columns of three, e.g. i = 4 goes to column 1, row 1, at (120,
        // 72); each button id is the index passed to chooseMultiplier.
        z7ui::place(button, {24 + (i / 3) * 96, 46 + (i % 3) * 26, 90, 22});
        choices_->addButton(button, i);
    }
    // Start-up chooses "1"; after a choice none is shown chosen.
    choices_->button(4)->setChecked(true);
    auto* tx = new QLabel("For TX, variable is multiplied before storage in TX array.", this);
    z7ui::place(tx, {12, 136, 297, 40});
    tx->setWordWrap(true);
    auto* rcv = new QLabel("For RCV, received value is multiplied before storage in data base.", this);
    z7ui::place(rcv, {12, 184, 297, 40});
    rcv->setWordWrap(true);
    // An exclusive group will not uncheck its checked button, so exclusivity is turned off while
    // every button is cleared and then restored; chosen tells the workbox panel to refresh.
    connect(choices_, &QButtonGroup::idClicked, this, [this](int index) {
        workbox_.chooseMultiplier(index);
        choices_->setExclusive(false);
        for (QAbstractButton* button : choices_->buttons()) button->setChecked(false);
        choices_->setExclusive(true);
        Q_EMIT chosen();
    });
    z7::exposeCaptions(this);
}

// Every button in the group was made as a QRadioButton; an id with no button gives null.
QRadioButton* MultiplierPanel::choice(int index) const { return static_cast<QRadioButton*>(choices_->button(index)); }

SpecialFieldsPanel::SpecialFieldsPanel(z7::TelemetryWorkbox& workbox, QWidget* parent)
    : QGroupBox("Special TLM Fields", parent) {
    setObjectName("SpecialFieldsGroup");
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(SpecialCaptions[i], this);
        z7ui::place(buttons_[i], {8, 22 + i * 32, 145, 28});
        const char* name = SpecialNames[i];
        // Captures the workbox by pointer because this class keeps no member for it; name points
        // at a static string, so it outlives the connection.
        connect(buttons_[i], &QPushButton::clicked, this, [this, box = &workbox, name] {
            box->chooseSpecialField(name);
            Q_EMIT chosen();
        });
    }
    z7::exposeCaptions(this);
}

TelemetryWorkboxPanel::TelemetryWorkboxPanel(z7::TelemetryWorkbox& workbox, QWidget* parent)
    : QGroupBox("TLM Workbox", parent), workbox_(workbox) {
    setObjectName("TLMworkbox");
    struct SpinPlace {
        const char* caption;
        const char* name;
        int left, width, minimum, maximum;
    };
    // Board 0 is the CPU card, 1 to 8 the card slots, each with three ports; addresses below 0 mean "Us".
    const SpinPlace spins[] = {
        {"Board #:", "TLMBoard", 8, 60, 0, 8},
        {"Port #:", "TLMPort", 76, 60, 1, 3},
        {"Source Addr:", "SpinEdit7", 144, 80, -1, 255},
        {"Dest Addr: (<0 for self)", "SpinEdit6", 232, 130, -1, 255},
    };
    // The spin index follows the spins table and is cast to TelemetrySpin in spinChanged and
    // refresh: 0 board, 1 port, 2 source, 3 destination.
    for (int i = 0; i < 4; ++i) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(spins[i].name);
        spin->setRange(spins[i].minimum, spins[i].maximum);
        // Without keyboard tracking a typed number reaches the workbox only when it is committed,
        // not after each digit.
        spin->setKeyboardTracking(false);
        z7ui::place(spin, {spins[i].left, 36, spins[i].width, 22});
        auto* label = new QLabel(spins[i].caption, this);
        z7ui::place(label, {spins[i].left, 18, spins[i].width, 16});
        label->setBuddy(spin);
        // Kept so refresh can hide the label together with the source spin.
        if (i == 2) sourceLabel_ = label;
        spins_[i] = spin;
        connect(spin, &QSpinBox::valueChanged, this, [this, i](int value) { spinChanged(i, value); });
    }

    rcvName_ = new QLineEdit(this);
    rcvName_->setObjectName("Edit13");
    z7ui::place(rcvName_, {370, 36, 167, 22});
    rcvName_->setValidator(new TypedTextValidator(true, rcvName_));
    rcvLabel_ = new QLabel("RCV name:", this);
    z7ui::place(rcvLabel_, {370, 18, 167, 16});
    rcvLabel_->setBuddy(rcvName_);
    // Every key release copies the box into the edited cell.
    rcvName_->installEventFilter(this);
    // textEdited fires only on user edits, so the setText in refresh does not come back here.
    connect(rcvName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        workbox_.typeRcvName(fromQt(text));
        refresh();
    });

    auto* gridLabel = new QLabel("TLM Array Entries:", this);
    z7ui::place(gridLabel, {8, 64, 200, 16});
    grid_ = new TelemetryGrid(workbox_, this);
    gridLabel->setBuddy(grid_);
    grid_->setObjectName("TLMGrid");
    z7ui::place(grid_, {8, 82, 380, 326});
    gridLabel->setBuddy(grid_);
    // The table's 0-based row becomes the workbox's row from 1, and clickCell takes the column
    // first; in RX mode a click on a Name cell moves focus to the RCV name box.
    auto click = [this](int row, int column) {
        workbox_.clickCell(column, row + 1);
        refresh();
        if (column == z7::WbName && workbox_.mode() == TelemetryMode::Rx) rcvName_->setFocus();
    };
    connect(grid_, &QTableWidget::cellClicked, this, click);
    connect(grid_, &QTableWidget::cellActivated, this, click);
    // A header click passes row 0, the header row.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        workbox_.clickCell(column, 0);
        refresh();
    });
    connect(grid_, &TelemetryGrid::dropped, this, &TelemetryWorkboxPanel::refresh);

    auto* typeBox = new QGroupBox(this);
    z7ui::place(typeBox, {396, 62, 141, 100});
    types_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(TypeCaptions[i], typeBox);
        z7ui::place(button, {6, 6 + i * 23, 130, 22});
        types_->addButton(button, i);
    }
    types_->button(0)->setChecked(true);

    auto* numberingBox = new QGroupBox("Cell Numbering", this);
    z7ui::place(numberingBox, {396, 166, 141, 66});
    numbering_ = new QButtonGroup(this);
    const char* numberings[] = {"Z4...Z7 Numbering", "Modbus Numbering"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(numberings[i], numberingBox);
        z7ui::place(button, {6, 18 + i * 22, 132, 22});
        numbering_->addButton(button, i);
    }
    numbering_->button(0)->setChecked(true);
    // Id 0 selects Z4...Z7 numbering; any other id selects Modbus.
    connect(numbering_, &QButtonGroup::idClicked, this, [this](int i) {
        workbox_.setNumbering(i == 0 ? z7::CellNumbering::Z4Z7 : z7::CellNumbering::Modbus);
        refresh();
    });

    struct Command {
        const char* caption;
        const char* name;
        QRect place;
        std::function<void()> run;
    };
    // Each action is followed by refresh in the connected lambda, so none of them refreshes
    // itself; Cancel emits closed only when cancel returns true.
    const Command commands[] = {
        {"Add Row", "AddRow", {396, 238, 141, 24}, [this] { workbox_.addRow(RowTypes[types_->checkedId()]); }},
        {"Delete Row", "DeleteRow", {396, 266, 141, 24}, [this] { workbox_.deleteRow(); }},
        {"Clear Cell", "ClearCell", {396, 294, 141, 24}, [this] { workbox_.clearCell(); }},
        {"Special Field", "SpecialField", {396, 322, 141, 24}, [this] { workbox_.showSpecialFields(); }},
        {"Save", "BitBtn19", {396, 372, 68, 30}, [this] {
             workbox_.save();
             Q_EMIT saved();
         }},
        {"Cancel", "BitBtn20", {469, 372, 68, 30}, [this] {
             if (workbox_.cancel()) Q_EMIT closed();
         }},
    };
    for (const Command& command : commands) {
        auto* button = new QPushButton(command.caption, this);
        button->setObjectName(command.name);
        z7ui::place(button, command.place);
        // Copied into the connection because commands is a local array that ends with the
        // constructor.
        std::function<void()> run = command.run;
        connect(button, &QPushButton::clicked, this, [this, run] {
            run();
            refresh();
        });
        buttons_.push_back(button);
    }
    // Found by caption, so these strings must match the captions in commands; a caption not in the
    // table gives null.
    z7::escapeClicks(this, button("Cancel"));
    z7::enterClicks(this, button("Save"));
    z7::exposeCaptions(this);
}

QRadioButton* TelemetryWorkboxPanel::typeButton(int index) const { return static_cast<QRadioButton*>(types_->button(index)); }

QRadioButton* TelemetryWorkboxPanel::numberingButton(int index) const {
    return static_cast<QRadioButton*>(numbering_->button(index));
}

QPushButton* TelemetryWorkboxPanel::button(const QString& caption) const {
    for (QPushButton* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

// Until a group is set here, its chosen signal does not refresh the panel and refresh skips
// showing it.
void TelemetryWorkboxPanel::setOverlays(MultiplierPanel* multiplier, SpecialFieldsPanel* special) {
    if (multiplier) {
        multiplier_ = multiplier;
        connect(multiplier_, &MultiplierPanel::chosen, this, &TelemetryWorkboxPanel::refresh);
    }
    if (special) {
        special_ = special;
        connect(special_, &SpecialFieldsPanel::chosen, this, &TelemetryWorkboxPanel::refresh);
    }
}

// Runs on every key release in the name box, including keys that change no text, and never
// consumes the event.
bool TelemetryWorkboxPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rcvName_ && event->type() == QEvent::KeyRelease) {
        workbox_.typeRcvName(fromQt(rcvName_->text()));
        refresh();
    }
    return QGroupBox::eventFilter(watched, event);
}

void TelemetryWorkboxPanel::spinChanged(int index, int value) {
    // A refused key change puts the remembered value back; the grid stays as it is.
    workbox_.changeSpin(static_cast<TelemetrySpin>(index), value);
    // Redraws all spins from the workbox, so a value the workbox refused is replaced by the one it
    // keeps.
    refresh();
}

void TelemetryWorkboxPanel::refresh() {
    const bool rx = workbox_.mode() == TelemetryMode::Rx;
    // The title is only updated while the workbox is visible.
    if (workbox_.visible()) setTitle(toQt(workbox_.caption()));
    for (int i = 0; i < 4; ++i) {
        // Blocking signals stops setValue from calling spinChanged and so changeSpin again.
        const QSignalBlocker block(spins_[i]);
        spins_[i]->setValue(workbox_.spin(static_cast<TelemetrySpin>(i)));
    }
    sourceLabel_->setVisible(workbox_.sourceVisible());
    spins_[2]->setVisible(workbox_.sourceVisible());
    rcvLabel_->setVisible(rx);
    rcvName_->setVisible(rx);
    // Sets the text only when it differs, since setText moves the caret to the end and would
    // disturb typing.
    if (rcvName_->text() != toQt(workbox_.rcvName())) rcvName_->setText(toQt(workbox_.rcvName()));

    {
        // Blocks the grid's signals while items and the current cell are set from the workbox.
        const QSignalBlocker block(grid_);
        const auto& rows = workbox_.rows();
        grid_->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < z7::WbColumnCount; ++c) {
                const QString text = toQt(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
                // Reuses existing items and creates only the missing ones.
                if (QTableWidgetItem* item = grid_->item(r, c)) item->setText(text);
                else grid_->setItem(r, c, new QTableWidgetItem(text));
            }
        // The Address column is shown only in RX mode.
        grid_->setColumnHidden(z7::WbAddress, !rx);
        // selectedRow counts from 1, so 0 (header or none) clears the selection instead.
        if (workbox_.selectedRow() >= 1) grid_->setCurrentCell(workbox_.selectedRow() - 1, workbox_.selectedColumn());
        else grid_->clearSelection();
    }

    // A hidden workbox hides both overlays too, whatever their own flags say.
    if (!workbox_.visible()) {
        hide();
        showOver(multiplier_, false);
        showOver(special_, false);
        return;
    }
    show();
    raise();
    showOver(multiplier_, workbox_.multiplierVisible());
    showOver(special_, workbox_.specialVisible());
}

TelemetryArraysPage::TelemetryArraysPage(z7::TelemetryWorkbox& workbox, TelemetryWorkboxPanel& panel, QWidget* parent)
    : QWidget(parent), workbox_(workbox), panel_(panel) {
    setObjectName("TelemetryArrays");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto addList = [this, layout](const char* caption, const char* name, TelemetryMode mode) {
        auto* label = new QLabel(caption);
        auto* list = new QListWidget;
        list->setObjectName(name);
        label->setBuddy(list);
        layout->addWidget(label);
        layout->addWidget(list);
        // A list line's text and its list's mode are passed to the workbox, which opens that
        // array.
        auto openLine = [this, mode](QListWidgetItem* item) {
            workbox_.openFromListLine(mode, fromQt(item->text()));
            panel_.refresh();
        };
        // Enter on a line opens it as a click does.
        connect(list, &QListWidget::itemClicked, this, openLine);
        connect(list, &QListWidget::itemActivated, this, openLine);
        return list;
    };
    tx_ = addList("TX Arrays In Project:", "TXArrays", TelemetryMode::Tx);
    rx_ = addList("RX Arrays In Project:", "RXArrays", TelemetryMode::Rx);
    auto* buttons = new QHBoxLayout;
    newRx_ = new QPushButton("New Rx Array");
    newTx_ = new QPushButton("New Tx Array");
    buttons->addWidget(newRx_);
    buttons->addWidget(newTx_);
    layout->addLayout(buttons);
    // Opens a new array of the given mode and draws the workbox panel.
    auto open = [this](TelemetryMode mode) {
        workbox_.open(mode);
        panel_.refresh();
    };
    connect(newRx_, &QPushButton::clicked, this, [open] { open(TelemetryMode::Rx); });
    connect(newTx_, &QPushButton::clicked, this, [open] { open(TelemetryMode::Tx); });
    // The constructor leaves both lists empty; they fill only when showLists runs, e.g. after the
    // panel's closed.
    connect(&panel_, &TelemetryWorkboxPanel::closed, this, &TelemetryArraysPage::showLists);
    z7::exposeCaptions(this);
}

void TelemetryArraysPage::showLists() {
    // Each list is cleared and rebuilt from the workbox's lines in their order.
    auto fill = [](QListWidget* list, const std::vector<std::string>& lines) {
        list->clear();
        for (const std::string& line : lines) list->addItem(toQt(line));
    };
    fill(tx_, workbox_.txArrayList());
    fill(rx_, workbox_.rxArrayList());
}
