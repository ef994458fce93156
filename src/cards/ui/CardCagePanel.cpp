/*
 * Builds the card cage dialog as Qt widgets over a CardCageEditor: a draggable palette, the cage,
 * unit and LCD controls, nine slot frames and three I/O choosers. Palette entries drag as data of
 * a private MIME type, and the frames and their lists accept only that type. A drop reports only
 * its slot and target, which is why the palette tells the editor its entry on the press. Every
 * drop, terminal press or control change goes to the editor, and refresh() then reads the editor
 * back into every widget, so the widgets hold no state of their own.
 */
#include "cards/ui/CardCagePanel.h"

#include "uikit/QtText.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

// Lamp rows and terminal rows share one height, so that each lamp sits beside its label.
constexpr int RowHeight = 13;
// With RowHeight 13, a lamp sits (13 - 8) / 2 = 2 pixels below the top of its row.
constexpr int LampSize = 8;

// Frame s starts at x = 198 + 65 s, which leaves 2 pixels between 63-wide frames. Slot 8 starts at
// 718.
constexpr int FrameLeft = 198;
constexpr int FrameStep = 65;
constexpr int FrameTop = 16;
constexpr int FrameWidth = 63;
constexpr int FrameHeight = 266;
constexpr int TitleTop = 16;
constexpr int LampTop = 32;
// The terminal list starts below the eight lamp rows plus a 6-pixel gap: 32 + 104 + 6 = 142.
constexpr int TerminalTop = LampTop + 8 * RowHeight + 6;

// The lists are sized to show every row at once. Uniform item sizes keep each row at the height
// set later, and long text ends in an ellipsis.
void noScrollBars(QListWidget* list) {
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideRight);
}

}  // namespace

namespace z7ui {

QMimeData* makeCardMime(const QString& description) {
    // The object has no parent: the drag that asked for it through mimeData() takes it over.
    auto* data = new QMimeData;
    data->setData(CardMimeType, description.toLocal8Bit());
    return data;
}

// A null pointer counts as no card, so the drag handlers pass event data straight in.
bool carriesCard(const QMimeData* data) { return data && data->hasFormat(CardMimeType); }

}  // namespace z7ui

CardPalette::CardPalette(QWidget* parent) : QListWidget(parent) {
    setObjectName("ListBox16");
    setAccessibleName("Card to Drag:");
    // Sorting puts the entries in text order, whatever order paletteEntries gives.
    setSortingEnabled(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    noScrollBars(this);
    // noScrollBars turned the vertical bar off, and this line turns it back on as needed, since
    // the list is only 17 rows tall.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CardPalette::mousePressEvent(QMouseEvent* event) {
    // The card is picked on the press, before any drag begins: the drop takes the picked card.
    if (QListWidgetItem* pressed = itemAt(event->position().toPoint())) Q_EMIT entryPressed(pressed->text());
    QListWidget::mousePressEvent(event);
}

QStringList CardPalette::mimeTypes() const { return {z7ui::CardMimeType}; }

QMimeData* CardPalette::mimeData(const QList<QListWidgetItem*>& items) const {
    // Only the first dragged item's text travels, and an empty selection gives no drag data.
    return items.isEmpty() ? nullptr : z7ui::makeCardMime(items.front()->text());
}

// The row count is fixed here, and setRows never adds or removes items.
SlotList::SlotList(int rows, QWidget* parent) : QListWidget(parent) {
    noScrollBars(this);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    // Instance names run long in a narrow card: a smaller face shows more of them.
    z7ui::setPoints(this, 7);
    // Rows share RowHeight with the lamp shapes placed beside them in SlotFrame.
    z7ui::setItemHeight(this, RowHeight);
    for (int r = 0; r < rows; ++r) z7ui::addItemOf(this);
}

void SlotList::setRows(const std::vector<std::string>& texts) {
    // Only the overlap of rows and texts is written: extra texts are dropped, and rows without a
    // text keep their old one.
    for (int r = 0; r < count() && r < static_cast<int>(texts.size()); ++r) {
        const QString text = toQt(texts[static_cast<std::size_t>(r)]);
        item(r)->setText(text);
        item(r)->setToolTip(text.trimmed());
    }
}

void SlotList::dragEnterEvent(QDragEnterEvent* event) {
    // Other data is refused, so the cursor shows no drop and no highlight starts.
    if (!z7ui::carriesCard(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The frame connects this to its highlight, so hovering over either list lights the whole
    // frame.
    Q_EMIT dragOver(true);
}

void SlotList::dragMoveEvent(QDragMoveEvent* event) {
    // Each move must accept again, or the drop can be refused after a successful enter.
    if (z7ui::carriesCard(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SlotList::dragLeaveEvent(QDragLeaveEvent*) { Q_EMIT dragOver(false); }

void SlotList::dropEvent(QDropEvent* event) {
    // The highlight is cleared before the type check, so even a refused drop leaves no frame lit.
    Q_EMIT dragOver(false);
    if (!z7ui::carriesCard(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT cardDropped();
}

void SlotList::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the row is current before rowPressed goes out. A press below
    // the last row sends nothing.
    QListWidget::mousePressEvent(event);
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (pressed.isValid()) Q_EMIT rowPressed(pressed.row());
}

void SlotList::keyPressEvent(QKeyEvent* event) {
    // Enter or Space on a row does what a click does, so the points can be reached by keyboard.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentRow() >= 0) {
        Q_EMIT rowPressed(currentRow());
        return;
    }
    // Other keys, the arrows included, go to the list, so the current row still moves.
    QListWidget::keyPressEvent(event);
}

LampShape::LampShape(QWidget* parent) : QWidget(parent) {}

void LampShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    // A disabled slot (ZEX3 slots 5 and 8) shows its lamps dark.
    painter.setBrush(isEnabled() ? QColor(200, 0, 0) : QColor(160, 160, 160));
    // The ellipse is inset half a pixel so the 1-pixel antialiased pen stays inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

SlotFrame::SlotFrame(int slot, QWidget* parent) : QGroupBox(parent), slot_(slot) {
    setObjectName(QString("Card%1").arg(slot));
    title_ = new QLabel(this);
    z7ui::place(title_, {2, TitleTop, FrameWidth - 4, 14});
    title_->setAlignment(Qt::AlignCenter);
    z7ui::setBold(title_);
    // Slot 0 gets three labelled lamps, no lists, and never accepts drops. Slots 1 to 8 get an
    // 8-row lamp list and a 9-row terminal list.
    if (slot == 0) {
        const char* texts[] = {"RS232", "DSPLY", "RESET"};
        for (std::size_t i = 0; i < 3; ++i) {
            // Label tops are 48, 108 and 168, and each lamp sits 18 pixels below its label.
            const int top = 48 + static_cast<int>(i) * 60;
            cpuTexts_[i] = new QLabel(texts[i], this);
            z7ui::place(cpuTexts_[i], {4, top, FrameWidth - 8, 14});
            cpuTexts_[i]->setAlignment(Qt::AlignCenter);
            shapes_[i] = new LampShape(this);
            shapes_[i]->setAccessibleName(texts[i]);
            // The lamp is centred: (63 - 8) / 2 = 27.
            z7ui::place(shapes_[i], {(FrameWidth - LampSize) / 2, top + 18, LampSize, LampSize});
        }
        return;
    }
    setAcceptDrops(true);
    lamps_ = new SlotList(8, this);
    // The lamp list starts at x 13, to the right of the lamp shapes at x 3.
    z7ui::place(lamps_, {13, LampTop, FrameWidth - 15, 8 * RowHeight + 4});
    terminals_ = new SlotList(9, this);
    z7ui::place(terminals_, {2, TerminalTop, FrameWidth - 4, 9 * RowHeight + 4});
    for (std::size_t k = 0; k < 8; ++k) {
        shapes_[k] = new LampShape(this);
        // Lamp k sits at y = 32 + 2 + 13 k + 2, for example 36 for k = 0, so it lines up with row
        // k of the list.
        z7ui::place(shapes_[k], {3, LampTop + 2 + static_cast<int>(k) * RowHeight + (RowHeight - LampSize) / 2, LampSize, LampSize});
    }
    for (SlotList* list : {lamps_, terminals_}) {
        connect(list, &SlotList::dragOver, this, &SlotFrame::setHighlighted);
        // A drop on either list is reported as a List drop, and a drop on the frame itself as a
        // Frame drop (see dropEvent).
        connect(list, &SlotList::cardDropped, this, [this] { Q_EMIT cardDropped(slot_, z7::CardCageEditor::DropTarget::List); });
    }
    // Only the terminal list's presses are forwarded, so presses on lamp rows go nowhere.
    connect(terminals_, &SlotList::rowPressed, this, [this](int row) { Q_EMIT terminalPressed(slot_, row); });
}

void SlotFrame::draw(const z7::SlotView& view) {
    const QString caption = toQt(view.caption);
    setTitle(caption);
    setEnabled(view.enabled);
    title_->setText(toQt(view.title));
    // Slot 0 shows only its caption, title and three labels with their lamps, which appear or hide
    // together.
    if (slot_ == 0) {
        for (std::size_t i = 0; i < 3; ++i) {
            cpuTexts_[i]->setVisible(view.cpuVisible);
            shapes_[i]->setVisible(view.cpuVisible);
        }
        return;
    }
    // An empty caption (a disabled ZEX3 slot) still needs a name for screen readers.
    const QString name = caption.isEmpty() ? QString("Card %1").arg(slot_) : caption;
    setAccessibleName(name);
    lamps_->setAccessibleName(name + " lamps");
    terminals_->setAccessibleName(name + " terminals");
    // The view's rows are copied into vectors, and each list keeps only as many as it has rows.
    lamps_->setRows({view.lamps.begin(), view.lamps.end()});
    terminals_->setRows({view.terminals.begin(), view.terminals.end()});
    for (std::size_t k = 0; k < 8; ++k) {
        shapes_[k]->setVisible(view.lampVisible[k]);
        // Each lamp shape is named after its row's text, so a screen reader names the same point
        // the list shows.
        shapes_[k]->setAccessibleName(toQt(view.lamps[k]).trimmed());
    }
}

void SlotFrame::setHighlighted(bool on) {
    highlighted_ = on;
    // The selector names this frame's object name, for example SlotFrame#Card3, so the highlight
    // does not cascade to the child lists and labels. Off clears the sheet.
    setStyleSheet(on ? QString("SlotFrame#%1 { background-color: palette(highlight); }").arg(objectName()) : QString());
}

void SlotFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!z7ui::carriesCard(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setHighlighted(true);
}

void SlotFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (z7ui::carriesCard(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SlotFrame::dragLeaveEvent(QDragLeaveEvent*) { setHighlighted(false); }

void SlotFrame::dropEvent(QDropEvent* event) {
    setHighlighted(false);
    if (!z7ui::carriesCard(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A drop outside both lists is reported as a Frame drop for this slot.
    Q_EMIT cardDropped(slot_, z7::CardCageEditor::DropTarget::Frame);
}

CardCagePanel::CardCagePanel(z7::CardCageEditor& editor, QWidget* parent)
    : QGroupBox("Select Z7 Cards", parent), editor_(editor) {
    setObjectName("GroupBox3");

    auto* paletteLabel = new QLabel("Card to Drag:", this);
    z7ui::place(paletteLabel, {8, 16, 182, 14});
    palette_ = new CardPalette(this);
    z7ui::place(palette_, {8, 32, 182, 17 * RowHeight + 4});
    paletteLabel->setBuddy(palette_);
    z7ui::setItemHeight(palette_, RowHeight);
    for (const std::string& entry : z7::CardCageEditor::paletteEntries()) z7ui::addItemOf(palette_, toQt(entry));
    // The editor learns the palette entry on the press, because the drop later passes only the
    // slot and target to placeCard.
    connect(palette_, &CardPalette::entryPressed, this, [this](const QString& text) { editor_.selectPaletteEntry(fromQt(text)); });

    cageLabel_ = new QLabel("Card Cage (1-8)", this);
    z7ui::place(cageLabel_, {8, 262, 92, 18});
    cageSpin_ = new QSpinBox(this);
    cageSpin_->setObjectName("SpinEdit1");
    // Wider than 1 to 8 so that a typed 0 or 9 reaches the cage rule, which clamps it.
    cageSpin_->setRange(-99, 99);
    z7ui::place(cageSpin_, {104, 260, 56, 22});
    cageLabel_->setBuddy(cageSpin_);
    // refresh() writes back the cage the editor kept, which may differ from the value typed.
    connect(cageSpin_, &QSpinBox::valueChanged, this, [this](int cage) {
        editor_.setCage(cage);
        refresh();
    });

    // Builds a captioned box of two radio buttons with ids 0 and 1. These ids are cast straight to
    // the editor's enums, so the button order must match the enum order.
    auto radioGroup = [this](const char* objectName, const char* caption, int top, std::array<QRadioButton*, 2>& buttons,
                             const char* first, const char* second) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(objectName);
        z7ui::place(box, {8, top, 182, 40});
        auto* group = new QButtonGroup(box);
        const char* items[] = {first, second};
        for (int i = 0; i < 2; ++i) {
            buttons[static_cast<std::size_t>(i)] = new QRadioButton(items[i], box);
            z7ui::place(buttons[static_cast<std::size_t>(i)], {8 + i * 86, 16, 80, 20});
            group->addButton(buttons[static_cast<std::size_t>(i)], i);
        }
        return std::pair {box, group};
    };
    auto [unitBox, unitGroup] = radioGroup("UnitType", "Unit Type", 286, unitButtons_, "ZEX3", "ZEX7");
    (void)unitBox;
    connect(unitGroup, &QButtonGroup::idClicked, this, [this](int id) {
        editor_.setUnitType(static_cast<z7::CardCage::UnitType>(id));
        refresh();
    });
    auto [lcdBox, lcdGroup] = radioGroup("LCDType", "LCD Type", 330, lcdButtons_, "Large", "Small");
    // The box is kept rather than the buttons, so enabling it enables or disables both LCD buttons
    // at once.
    lcdGroup_ = lcdBox;
    connect(lcdGroup, &QButtonGroup::idClicked, this, [this](int id) {
        editor_.setLcdType(static_cast<z7::CardCage::LcdType>(id));
        refresh();
    });

    closeButton_ = new QPushButton("    Close", this);
    closeButton_->setObjectName("BitBtn1");
    z7ui::place(closeButton_, {8, 378, 100, 26});
    connect(closeButton_, &QPushButton::clicked, this, &CardCagePanel::closeClicked);

    // Nine frames, slots 0 to 8, each forwarding its drops and terminal presses to this panel's
    // handlers.
    for (int s = 0; s <= 8; ++s) {
        auto* frame = new SlotFrame(s, this);
        z7ui::place(frame, {FrameLeft + s * FrameStep, FrameTop, FrameWidth, FrameHeight});
        connect(frame, &SlotFrame::cardDropped, this, &CardCagePanel::cardDropped);
        connect(frame, &SlotFrame::terminalPressed, this, &CardCagePanel::terminalPressed);
        frames_[static_cast<std::size_t>(s)] = frame;
    }

    const char* steps[] = {"Step 1...Drag desired card type over to card location.",
                           "Step 2...Click on specific I/O point [bracketed] to assign to system.",
                           "Step 3...Click on any previously assigned I/O point to edit."};
    // Below the frames: 16 + 266 + 4 = 286. The note then sits at 286 + 52 = 338.
    const int stepTop = FrameTop + FrameHeight + 4;
    for (int i = 0; i < 3; ++i) {
        auto* step = new QLabel(steps[i], this);
        z7ui::place(step, {FrameLeft, stepTop + i * 16, 370, 16});
    }
    auto* note = new QLabel("NOTE: ZEX3 rear cards 1-4 accept only MDM/RS232, RLY4, AI4/AO1, and DI8 in that order.", this);
    note->setWordWrap(true);
    z7ui::place(note, {FrameLeft, stepTop + 52, 370, 32});

    for (z7::IoChooser c : {z7::IoChooser::AIGroup, z7::IoChooser::DIGroup, z7::IoChooser::DOGroup}) {
        const z7::IoChooserInfo& info = z7::ioChooserInfo(c);
        // The array index is the enum value, which matches the row order of the chooser table.
        const auto index = static_cast<std::size_t>(c);
        auto* box = new QGroupBox(toQt(info.caption), this);
        box->setObjectName(toQt(info.name));
        // All three boxes share one spot and grow 20 pixels per item; the four-item DIGroup is 100
        // pixels tall.
        z7ui::place(box, {574, stepTop - 2, 204, 20 + 20 * static_cast<int>(info.items.size())});
        auto* group = new QButtonGroup(box);
        for (int i = 0; i < static_cast<int>(info.items.size()); ++i) {
            auto* item = new QRadioButton(toQt(info.items[static_cast<std::size_t>(i)].caption), box);
            z7ui::place(item, {8, 16 + 20 * i, 190, 20});
            // Button id i is item i of info.items, so the clicked id is the item index handed to
            // the editor.
            group->addButton(item, i);
        }
        connect(group, &QButtonGroup::idClicked, this, [this](int item) { act(editor_.chooseIoItem(item)); });
        // Every box starts hidden, and refresh() shows only the one the editor names.
        box->hide();
        choosers_[index] = box;
        chooserGroups_[index] = group;
    }
    // The first refresh checks the unit and LCD buttons and fills the frames before the panel is
    // shown.
    refresh();
    z7::escapeClicks(this, closeButton_);
    z7::exposeCaptions(this);
}

QRadioButton* CardCagePanel::chooserItem(z7::IoChooser c, int item) const {
    // Returns null when the chooser has no button with that id.
    return qobject_cast<QRadioButton*>(chooserGroups_[static_cast<std::size_t>(c)]->button(item));
}

void CardCagePanel::redraw() {
    editor_.redraw();
    refresh();
}

void CardCagePanel::refresh() {
    const z7::CardCage& cage = editor_.project().cardCage;
    // unitType and lcdType index the two-button arrays directly, so each must be 0 or 1.
    unitButtons_[static_cast<std::size_t>(cage.unitType)]->setChecked(true);
    lcdButtons_[static_cast<std::size_t>(cage.lcdType)]->setChecked(true);
    lcdGroup_->setEnabled(editor_.lcdChoiceEnabled());
    cageSpin_->setEnabled(editor_.cageChoiceEnabled());
    cageLabel_->setEnabled(editor_.cageChoiceEnabled());
    // Only a different value is written, and signals are blocked so the write does not call
    // setCage and refresh() again.
    if (cageSpin_->value() != editor_.cage()) {
        const QSignalBlocker quiet(cageSpin_);
        cageSpin_->setValue(editor_.cage());
    }
    for (int s = 0; s <= 8; ++s) frames_[static_cast<std::size_t>(s)]->draw(editor_.slot(s));
    const std::optional<z7::IoChooser>& shown = editor_.chooserShown();
    for (std::size_t c = 0; c < choosers_.size(); ++c) {
        const bool visible = shown && static_cast<std::size_t>(*shown) == c;
        // Items are cleared only when a chooser goes from hidden to shown, so a refresh while it
        // stays open keeps the user's pick.
        if (visible && choosers_[c]->isHidden()) {
            // A chooser comes up with no item picked.
            QButtonGroup* group = chooserGroups_[c];
            // An exclusive group will not uncheck its checked button, so exclusivity is lifted
            // around the clearing.
            group->setExclusive(false);
            for (QAbstractButton* button : group->buttons()) button->setChecked(false);
            group->setExclusive(true);
            choosers_[c]->raise();
        }
        choosers_[c]->setVisible(visible);
    }
}

void CardCagePanel::hideChoosers() {
    editor_.hideChoosers();
    refresh();
}

void CardCagePanel::cardDropped(int slot, z7::CardCageEditor::DropTarget target) {
    editor_.placeCard(slot, target);
    refresh();
}

void CardCagePanel::terminalPressed(int slot, int row) {
    // The editor acts first. pointContextChanged goes out before act, so listeners see the new
    // context before an instance is opened.
    const z7::TerminalAction action = editor_.pressTerminal(slot, row);
    Q_EMIT pointContextChanged();
    act(action);
}

void CardCagePanel::act(const z7::TerminalAction& action) {
    refresh();
    switch (action.kind) {
    case z7::TerminalAction::Kind::OpenInstance: Q_EMIT openInstance(toQt(action.name)); break;
    case z7::TerminalAction::Kind::NewInstance: Q_EMIT openNewInstance(toQt(action.name)); break;
    case z7::TerminalAction::Kind::ShowChooser:
    // ShowChooser needs no signal, because the refresh() above has already shown the chooser the
    // editor named.
    case z7::TerminalAction::Kind::None: break;
    }
}

void CardCagePanel::closeClicked() {
    // The editor closes and listeners hear of it before the panel hides; lower() then puts the
    // panel behind its siblings.
    editor_.close();
    Q_EMIT pointContextChanged();
    refresh();
    hide();
    lower();
}
