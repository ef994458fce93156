/*
 * Builds the terminal page of a LinkSession. TerminalMemo turns each key into a typed byte, the
 * panel sends it to the link and then redraws from the session. The Com Mode radios, the download
 * buttons and the "Send Program to Remote" group each either forward to the session's link or
 * loader, or re-emit one of the panel's signals. refresh() redraws the text, the com mode and the
 * remote group's visibility from the session. remoteParameters() reads the seven spin boxes in
 * table order.
 */
#include "link/ui/TerminalPanel.h"

#include "uikit/QtText.h"
#include "uikit/AccessibleNames.h"
#include "uikit/Zoom.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <climits>

// Read-only in effect: no undo, no wrapping, a fixed-pitch font, and pasting is ignored.
TerminalMemo::TerminalMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("Memo6");
    setAccessibleName("Terminal");
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    setFont(fixed);
}

void TerminalMemo::keyPressEvent(QKeyEvent* event) {
    const QByteArray bytes = event->text().toLatin1();
    // Keys with no Latin-1 text, such as arrows, and any key with Alt go to the default handler,
    // so they move the caret or scroll but insert nothing.
    if (bytes.isEmpty() || (event->modifiers() & Qt::AltModifier)) {
        QPlainTextEdit::keyPressEvent(event);  // the caret keys move through what is shown
        return;
    }
    // A key that produces several bytes emits one typed signal per byte. The default handler is
    // skipped, so nothing is inserted locally.
    for (const char c : bytes) Q_EMIT typed(c);
    event->accept();
}

namespace {

struct SpinField {
    const char* caption;
    const char* name;
    int value;
};
// The order here is the spin order that remoteParameters and remoteSpin index into.
const SpinField spinFields[] = {
    {"Remote Address:", "SpinRemoteAddr", 2},
    {"Wait for Reply, sec:", "SpinWaitForReply", 7},
    {"Forward Address 1:", "SpinFwdAddr1", 0},
    {"Forward Address 2:", "SpinFwdAddr2", 0},
    {"Forward Address 3:", "SpinFwdAddr3", 0},
    {"Board # in master Z7/Z3 to TX:", "SpinMasterBoardNum", 1},
    {"Port # in master Z7/Z3 to TX:", "SpinMasterPortNum", 1},
};

}  // namespace

TerminalPanel::TerminalPanel(z7::LinkSession& session, QWidget* parent)
    : QGroupBox("Terminal:", parent), session_(session), memo_(new TerminalMemo(this)) {
    setObjectName("GroupBox21");
    z7ui::place(memo_, {8, 18, 537, 300});
    connect(memo_, &TerminalMemo::typed, this, [this](char c) {
        // After the key goes to the link, the panel redraws at once so any echo the link now holds
        // shows up.
        session_.link().keyPress(c);
        refresh();
    });

    auto* mode = new QGroupBox("Com Mode:", this);
    mode->setObjectName("RadioGroup6");
    mode->setToolTip("Com Mode With Local Z3/Z7");
    z7ui::place(mode, {8, 324, 120, 44});
    ascii_ = new QRadioButton("ASCII", mode);
    z7ui::place(ascii_, {6, 18, 56, 20});
    crc_ = new QRadioButton("CRC", mode);
    z7ui::place(crc_, {64, 18, 50, 20});
    ascii_->setChecked(true);
    auto* modes = new QButtonGroup(this);
    modes->addButton(ascii_, 0);
    modes->addButton(crc_, 1);
    // Id 0 is the ASCII button and id 1 the CRC button.
    connect(modes, &QButtonGroup::idClicked, this,
            [this](int id) { session_.link().setComMode(id == 0 ? z7::ComMode::Ascii : z7::ComMode::Crc); });

    struct Button {
        const char* caption;
        const char* name;
        // Points to one of the panel's signals. A null entry gets only the button, and its click
        // is connected separately.
        void (TerminalPanel::*signal)();
        QRect place;
    };
    const Button buttons[] = {
        {"Send Pgm", "BitBtn43", &TerminalPanel::sendPgmClicked, {136, 330, 76, 26}},
        {"Send OS", "BitBtn45", &TerminalPanel::sendOsClicked, {216, 330, 76, 26}},
        {"Stop Pgm", "BitBtn46", &TerminalPanel::stopPgmClicked, {296, 330, 76, 26}},
        {"PgmToRemote", "BitBtn48", nullptr, {376, 330, 84, 26}},
        {"Send RTC", "BitBtn47", &TerminalPanel::sendRtcClicked, {136, 362, 76, 26}},
        {"Close", "BitBtn44", &TerminalPanel::closeClicked, {464, 330, 80, 26}},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        z7ui::place(button, b.place);
        if (b.signal) connect(button, &QPushButton::clicked, this, b.signal);
    }
    // button() looks the button up by its caption among the panel's direct children.
    button("Close")->setToolTip("Close Terminal Page and Com Port");

    remote_ = new QGroupBox("Send Program to Remote", this);
    remote_->setObjectName("SendProgramToRemote");
    z7ui::place(remote_, {8, 108, 537, 209});
    // The group sits over the memo's area, from y = 108 inside the memo's 18 to 318, so it paints
    // its own background to hide the text beneath it.
    remote_->setAutoFillBackground(true);
    for (std::size_t i = 0; i < spins_.size(); ++i) {
        const SpinField& f = spinFields[i];
        // The first four fields fill column 0, rows 0 to 3, and the last three fill column 1, rows
        // 0 to 2. For example, index 5 sits in column 1, row 1, at y = 22 + 34 = 56.
        const int column = i < 4 ? 0 : 1;
        const int row = static_cast<int>(i < 4 ? i : i - 4);
        auto* label = new QLabel(f.caption, remote_);
        z7ui::place(label, {8 + column * 262, 22 + row * 34, column ? 186 : 160, 24});
        auto* spin = new QSpinBox(remote_);
        spin->setObjectName(f.name);
        // The spin edits have no limits.
        spin->setRange(INT_MIN, INT_MAX);
        spin->setValue(f.value);
        z7ui::place(spin, {column ? 458 : 172, 22 + row * 34, 72, 24});
        // The buddy lets the caption's shortcut and accessible label refer to the spin box.
        label->setBuddy(spin);
        spins_[i] = spin;
    }
    auto* start = new QPushButton("Start", remote_);
    start->setAccessibleName("Start");
    start->setAccessibleDescription(remote_->title());
    z7ui::place(start, {352, 170, 80, 28});
    connect(start, &QPushButton::clicked, this, &TerminalPanel::remoteStartClicked);
    auto* cancel = new QPushButton("Cancel", remote_);
    cancel->setObjectName("RemoteCancel");
    z7ui::place(cancel, {440, 170, 80, 28});
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Showing and hiding go through the loader's state, and refresh() then makes the group
        // match it.
        session_.loader().hideRemoteGroup();
        refresh();
    });
    connect(button("PgmToRemote"), &QPushButton::clicked, this, [this] {
        session_.loader().showRemoteGroup();
        refresh();
    });
    remote_->hide();
    z7::exposeCaptions(this);
}

QPushButton* TerminalPanel::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption && b->parentWidget() == this) return b;
    return nullptr;
}

z7::PassThroughParameters TerminalPanel::remoteParameters() const {
    z7::PassThroughParameters p;
    p.remoteAddress = spins_[0]->value();
    p.waitSeconds = spins_[1]->value();
    p.forward1 = spins_[2]->value();
    p.forward2 = spins_[3]->value();
    p.forward3 = spins_[4]->value();
    p.board = spins_[5]->value();
    p.port = spins_[6]->value();
    return p;
}

void TerminalPanel::focusText() { memo_->setFocus(); }

void TerminalPanel::refresh() {
    // Each byte of the terminal text maps to one character.
    const QString text = QString::fromLatin1(session_.link().terminalText().c_str());
    // The text is replaced only when it changes, so polling doesn't keep resetting the caret and
    // the scroll position.
    if (text != shown_) {
        shown_ = text;
        // CR LF ends a line; the widget needs only the LF.
        memo_->setPlainText(QString(text).remove('\r'));
        memo_->moveCursor(QTextCursor::End);
        // The view jumps to the newest output at the bottom.
        memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
    }
    (session_.link().comMode() == z7::ComMode::Ascii ? ascii_ : crc_)->setChecked(true);
    const bool remote = session_.loader().remoteGroupVisible();
    // isHidden() matching the wanted visibility means the two disagree. Only then is the group
    // shown or hidden, and raise() puts it above the memo.
    if (remote == remote_->isHidden()) {
        remote_->setVisible(remote);
        if (remote) remote_->raise();
    }
}
