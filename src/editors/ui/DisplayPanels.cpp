/*
 * Qt widgets of the display editor. They push each edit into z7::DisplayEditor and draw its state
 * back. DisplayTextBox refuses a "|" anywhere and a "~" at a line start, both typed and pasted. It
 * reports every caret move as a character position counted with 2 per line break, the way
 * DisplayEditor::moveCaret reads it. SlotList and TriggerField take dropped database entries.
 * DisplayEditorPanel::refresh rewrites every field from the editor with signals held back, so
 * drawing does not count as an edit. DisplaysPage lists the displays and drives New, Edit and
 * Delete.
 */
#include "editors/ui/DisplayPanels.h"

#include "editors/DisplayEditor.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QVBoxLayout>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

// Must match the value in DisplayEditor.cpp: the list's rows are this high and the editor divides
// drop positions by it.
constexpr int SlotItemHeight = 13;

// "Variables on selected line:": ten rows of 13 pixels; a database entry dropped on a row fills
// that slot of the caret line.
class SlotList : public QListWidget {
public:
    SlotList(z7::DisplayEditor& editor, std::function<void()> dropped, QWidget* parent)
        : QListWidget(parent), editor_(editor), dropped_(std::move(dropped)) {
        setAcceptDrops(true);
        // Item views get drag events through their viewport, so it has to accept drops as well.
        viewport()->setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
        setUniformItemSizes(true);
        // The list is exactly ten rows high, so it never scrolls and a position maps straight to a
        // slot.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { follow(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { follow(event); }
    void dragLeaveEvent(QDragLeaveEvent*) override { clearSelection(); }
    void dropEvent(QDropEvent* event) override {
        const auto entry = z7ui::draggedEntry(event->mimeData());
        clearSelection();
        if (!entry) {
            event->ignore();
            return;
        }
        // The drop position goes through z7ui::unscaled before the editor divides it by 13;
        // dropped_ then redraws the slots from the editor.
        editor_.dropOnSlot(z7ui::unscaled(static_cast<int>(event->position().y())), fromQt(entry->name));
        event->acceptProposedAction();
        dropped_();
    }

private:
    // Highlights the slot under the pointer; a drag that carries no database entry is refused.
    void follow(QDragMoveEvent* event) {
        const int slot = z7ui::unscaled(static_cast<int>(event->position().y())) / SlotItemHeight;
        // A position below the tenth row is refused here, so dropOnSlot gets only positions that
        // fall on a slot.
        if (!z7ui::draggedEntry(event->mimeData()) || slot >= z7::DisplaySlots) {
            clearSelection();
            event->ignore();
            return;
        }
        setCurrentRow(slot);
        event->acceptProposedAction();
    }

    z7::DisplayEditor& editor_;
    std::function<void()> dropped_;
};

// "Update trigger:": takes a dropped database entry's name, and shows it lit while one is over it.
class TriggerField : public QLineEdit {
public:
    TriggerField(z7::DisplayEditor& editor, std::function<void()> dropped, QWidget* parent)
        : QLineEdit(parent), editor_(editor), dropped_(std::move(dropped)) {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!z7ui::draggedEntry(event->mimeData())) {
            event->ignore();
            return;
        }
        // Selecting the whole text lights the field while a database entry is over it.
        selectAll();
        event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (z7ui::draggedEntry(event->mimeData())) event->acceptProposedAction();
        else event->ignore();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { deselect(); }
    void dropEvent(QDropEvent* event) override {
        deselect();
        const auto entry = z7ui::draggedEntry(event->mimeData());
        if (!entry) {
            event->ignore();
            return;
        }
        // The editor only changes the header; dropped_ copies the new trigger back into this
        // field.
        editor_.dropOnTrigger(fromQt(entry->name));
        event->acceptProposedAction();
        dropped_();
    }

private:
    z7::DisplayEditor& editor_;
    std::function<void()> dropped_;
};

// The column within its line where typed or pasted text lands, counted from the selection start
// because inserting replaces the selection.
std::size_t columnOfSelectionStart(const QTextCursor& cursor) {
    QTextCursor start(cursor);
    start.setPosition(cursor.selectionStart());
    return static_cast<std::size_t>(start.positionInBlock());
}

}  // namespace

// The single-line fields are built with fromLineStart_ false, which shifts every column by one, so
// for them only a "|" is refused. Invalid rejects the whole edit.
QValidator::State TypedTextValidator::validate(QString& input, int&) const {
    const std::string text = fromQt(input);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (z7::refusedWhenTyped(text[i], fromLineStart_ ? i : i + 1)) return Invalid;
    return Acceptable;
}

DisplayTextBox::DisplayTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setAccessibleName("Display text");
}

std::size_t DisplayTextBox::caretPosition() const {
    const QTextCursor cursor = textCursor();
    std::size_t position = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid() && block != cursor.block(); block = block.next())
        position += static_cast<std::size_t>(block.length() - 1) + 2;
    return position + static_cast<std::size_t>(cursor.positionInBlock());
}

void DisplayTextBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Only keys that produce one character are checked; the key is swallowed with a beep rather
    // than passed on.
    if (typed.size() == 1 && z7::refusedWhenTyped(typed.at(0).toLatin1(), columnOfSelectionStart(textCursor()))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DisplayTextBox::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    // Reported after the base handler has moved the cursor, so caretPosition reads the new place.
    Q_EMIT caretMoved();
}

void DisplayTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    Q_EMIT caretMoved();
}

// Covers paste and dropped text; text without the refused characters replaces the selection, and
// data without text inserts nothing.
void DisplayTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    const std::string kept = z7::withoutRefused(fromQt(source->text()), columnOfSelectionStart(textCursor()));
    textCursor().insertText(toQt(kept));
}

DisplayEditorPanel::DisplayEditorPanel(z7::DisplayEditor& editor, QWidget* parent)
    : QGroupBox("Display/Report Editor", parent), editor_(editor) {
    setObjectName("GroupBox4");
    auto label = [this](const char* caption, QRect place, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        z7ui::place(l, place);
        l->setBuddy(buddy);
        return l;
    };

    title_ = new QLineEdit(this);
    title_->setObjectName("Edit2");
    z7ui::place(title_, {8, 38, 250, 22});
    title_->setValidator(new TypedTextValidator(false, title_));
    label("Display title for menus", {8, 20, 250, 16}, title_);
    // textEdited comes only from the user, not from setText in refresh, so redrawing does not mark
    // the display edited.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.header().name = fromQt(text);
        editor_.markEdited();
    });

    port_ = new QSpinBox(this);
    port_->setObjectName("DspPort");
    port_->setRange(0, z7::MaxDisplayPort);
    // Without keyboard tracking, valueChanged fires once the value is committed, not on every
    // typed digit.
    port_->setKeyboardTracking(false);
    z7ui::place(port_, {266, 38, 60, 22});
    label("DSP Port:", {266, 20, 60, 16}, port_);
    connect(port_, &QSpinBox::valueChanged, this, [this](int value) {
        editor_.header().port = value;
        editor_.markEdited();
    });

    number_ = new QSpinBox(this);
    number_->setObjectName("DspNumber");
    number_->setRange(0, z7::MaxDisplayNumber);
    number_->setKeyboardTracking(false);
    z7ui::place(number_, {334, 38, 60, 22});
    label("DSP #:", {334, 20, 60, 16}, number_);
    connect(number_, &QSpinBox::valueChanged, this, [this](int value) {
        editor_.header().number = value;
        editor_.markEdited();
    });

    auto* fontBox = new QGroupBox("Font Size:", this);
    fontBox->setObjectName("RadioGroup7");
    z7ui::place(fontBox, {402, 14, 135, 48});
    fonts_ = new QButtonGroup(this);
    const char* fontCaptions[] = {"1X", "2X", "4X"};
    for (int f = 0; f < 3; ++f) {
        auto* button = new QRadioButton(fontCaptions[f], fontBox);
        z7ui::place(button, {8 + f * 42, 20, 40, 22});
        fonts_->addButton(button, f);
    }
    connect(fonts_, &QButtonGroup::idClicked, this, [this](int font) {
        editor_.setFont(font);
        applyFont();
    });

    text_ = new DisplayTextBox(this);
    text_->setObjectName("Memo2");
    z7ui::place(text_, {8, 70, 380, 300});
    // Every text change re-splits the whole text into the editor's lines and marks them changed,
    // which is why refresh blocks this signal and compares before rewriting.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { editor_.setText(fromQt(text_->toPlainText())); });
    connect(text_, &DisplayTextBox::caretMoved, this, [this] {
        editor_.moveCaret(text_->caretPosition());
        showSlots();
    });

    // After a drop on the trigger the field is rewritten from the editor's header.
    trigger_ = new TriggerField(editor_, [this] { trigger_->setText(toQt(editor_.header().trigger)); }, this);
    trigger_->setObjectName("Edit18");
    z7ui::place(trigger_, {396, 88, 141, 22});
    trigger_->setValidator(new TypedTextValidator(false, trigger_));
    label("Update trigger:", {396, 70, 141, 16}, trigger_);
    connect(trigger_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.header().trigger = fromQt(text);
        editor_.markEdited();
    });

    slots_ = new SlotList(editor_, [this] { showSlots(); }, this);
    slots_->setObjectName("ListBox17");
    // Ten rows of 13 pixels high, the height SlotList relies on.
    z7ui::place(slots_, {396, 150, 141, z7::DisplaySlots * SlotItemHeight});
    z7ui::setItemHeight(slots_, SlotItemHeight);
    label("Variables on selected line:", {396, 116, 141, 32}, slots_)->setWordWrap(true);

    save_ = new QPushButton("Save", this);
    save_->setObjectName("BitBtn23");
    z7ui::place(save_, {396, 340, 68, 30});
    // refresh runs after either outcome: a refused save leaves the editor visible, so focus goes
    // back to the title.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (editor_.save()) Q_EMIT saved();
        refresh();
        if (editor_.visible()) title_->setFocus();
    });
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("BitBtn24");
    z7ui::place(cancel_, {469, 340, 68, 30});
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // When the user keeps the edited display, the editor stays visible and refresh shows it
        // again.
        editor_.cancel();
        refresh();
    });
    z7::escapeClicks(this, cancel_);
    z7::enterClicks(this, save_);
    z7::exposeCaptions(this);
}

QRadioButton* DisplayEditorPanel::fontButton(int font) const { return static_cast<QRadioButton*>(fonts_->button(font)); }

void DisplayEditorPanel::applyFont() {
    z7ui::setPoints(text_, editor_.fontPoints());
}

void DisplayEditorPanel::showSlots() {
    slots_->clear();
    for (const std::string& slot : editor_.caretSlots()) z7ui::addItemOf(slots_, toQt(slot));
}

void DisplayEditorPanel::refresh() {
    const z7::DisplayHeader& header = editor_.header();
    {
        // title_ and trigger_ need no blocker: they react to textEdited, which setText does not
        // emit.
        const QSignalBlocker blockText(text_);
        const QSignalBlocker blockPort(port_);
        const QSignalBlocker blockNumber(number_);
        // The text box shows the editor's lines; rewriting it would only mark the display edited.
        QStringList lines;
        for (const std::string& line : editor_.textLines()) lines << toQt(line);
        // Rewriting equal text would still fire textChanged and move the caret, so it is done only
        // when the text differs.
        if (text_->toPlainText() != lines.join('\n')) text_->setPlainText(lines.join('\n'));
        title_->setText(toQt(header.name));
        port_->setValue(header.port);
        number_->setValue(header.number);
        trigger_->setText(toQt(header.trigger));
    }
    // A font id with no button leaves the radios as they were.
    if (QAbstractButton* font = fonts_->button(header.font)) font->setChecked(true);
    applyFont();
    showSlots();
    if (!editor_.visible()) {
        hide();
        return;
    }
    show();
    raise();
}

DisplaysPage::DisplaysPage(z7::DisplayEditor& editor, DisplayEditorPanel& panel, QWidget* parent)
    : QWidget(parent), editor_(editor), panel_(panel) {
    setObjectName("DisplaysPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* caption = new QLabel("Displays in project:");
    layout->addWidget(caption);
    list_ = new QListWidget;
    list_->setObjectName("ListBox5");
    caption->setBuddy(list_);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    new_ = new QPushButton(" New Display");
    new_->setObjectName("BitBtn36");
    edit_ = new QPushButton("Edit Display");
    edit_->setObjectName("BitBtn37");
    delete_ = new QPushButton(" Delete Dsp");
    delete_->setObjectName("BitBtn38");
    for (QPushButton* button : {new_, edit_, delete_}) buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(new_, &QPushButton::clicked, this, [this] {
        editor_.newDisplay();
        // The panel is redrawn from the fresh editor state and the title takes focus for naming
        // the display.
        panel_.refresh();
        panel_.titleField()->setFocus();
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        // A "Port n..." line opens nothing unless a display carries that exact name.
        editor_.editDisplay(selectedLine());
        panel_.refresh();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        // deleteDisplay already rebuilt the editor's list, so the page only redraws it.
        editor_.deleteDisplay(selectedLine());
        showList();
    });
    connect(&panel_, &DisplayEditorPanel::saved, this, &DisplaysPage::showList);
    z7::activationClicks(list_, edit_);
    z7::exposeCaptions(this);
}

std::string DisplaysPage::selectedLine() const {
    const QListWidgetItem* item = list_->currentItem();
    // A current item that is not selected counts as no selection.
    return item && item->isSelected() ? fromQt(item->text()) : std::string();
}

void DisplaysPage::refresh() {
    // Rebuilds the editor's list from the project before drawing it, for a project that changed
    // outside the editor.
    editor_.refreshList();
    showList();
}

void DisplaysPage::showList() {
    // The selected display stays selected while it is still listed.
    const std::string selected = selectedLine();
    list_->clear();
    for (const std::string& line : editor_.displayList()) {
        list_->addItem(toQt(line));
        // Matching is by text, so with two equal lines, such as one name used on two ports, the
        // later one ends selected.
        if (!selected.empty() && line == selected) list_->setCurrentRow(list_->count() - 1);
    }
}
