#pragma once
// The terminal page ("Terminal:"): the text the controller sends, keys typed straight to it, the
// "Com Mode:" choice, the download buttons and the group "Send Program to Remote". It draws the
// link and loader of the session and forwards every click to them.
#include "link/Frames.h"
#include "link/LinkSession.h"

#include <QGroupBox>
#include <QPlainTextEdit>

#include <array>

class QPushButton;
class QRadioButton;
class QSpinBox;

// Memo6: a key goes to the controller and is not inserted; what the controller echoes is shown.
class TerminalMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TerminalMemo(QWidget* parent = nullptr);
Q_SIGNALS:
    void typed(char c);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData*) override {}
};

class TerminalPanel : public QGroupBox {
    Q_OBJECT
public:
    TerminalPanel(z7::LinkSession& session, QWidget* parent = nullptr);

    // Redraws the text, the com mode and the remote group from the session.
    void refresh();
    // The seven spin edits of "Send Program to Remote".
    z7::PassThroughParameters remoteParameters() const;
    void focusText();

    TerminalMemo* memo() const { return memo_; }
    QRadioButton* comModeButton(z7::ComMode mode) const { return mode == z7::ComMode::Ascii ? ascii_ : crc_; }
    QPushButton* button(const QString& caption) const;
    QGroupBox* remoteGroup() const { return remote_; }
    // In the order of the group: "Remote Address:", "Wait for Reply, sec:", "Forward Address 1:" to
    // "3:", "Board # in master Z7/Z3 to TX:", "Port # in master Z7/Z3 to TX:".
    QSpinBox* remoteSpin(int index) const { return spins_[static_cast<std::size_t>(index)]; }

Q_SIGNALS:
    void sendPgmClicked();
    void sendOsClicked();
    void stopPgmClicked();
    void sendRtcClicked();
    void remoteStartClicked();
    void closeClicked();

private:
    z7::LinkSession& session_;
    TerminalMemo* memo_;
    QRadioButton* ascii_;
    QRadioButton* crc_;
    QGroupBox* remote_;
    std::array<QSpinBox*, 7> spins_{};
    QString shown_;
};
