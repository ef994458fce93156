#pragma once
// The editor panels laid over the client area, each registered once with its caption, the action
// that shows it (if any), the panels it hides when it comes to the front and the widgets it takes
// drags from. The shell finds a panel here instead of holding one member per panel type.
//
// A panel comes to the front however it was shown (a command of the shell, or its own editor
// calling show() and raise()): the registry watches every box and then hides the panels it lists,
// the panels that would cover what it takes drags from, and the panels it would half cover (one
// sticking out beside it), and puts the focus inside it so that Escape and Tab work at once.
#include <QGroupBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QAction;

struct PanelEntry {
    QString caption;
    QGroupBox* box = nullptr;
    QAction* showAction = nullptr;
    // Captions of the panels that this one hides whenever it comes to the front.
    QStringList hides;
    // The widgets outside the panel that the user drags from into it (the database views, the
    // library); nothing may cover them while this panel is in front.
    std::vector<QWidget*> dragSources;
    // Holds work of its own (an edit not yet saved, a running link) or lies behind all others:
    // another panel that merely overlaps it leaves it where it is.
    bool keptWhenOverlapped = false;
    // Takes the focus when it comes to the front; a progress gauge over a page does not.
    bool takesFocus = true;
};

class PanelRegistry : public QObject {
public:
    void add(PanelEntry entry);
    QGroupBox* panel(const QString& caption) const;
    const PanelEntry* entry(const QGroupBox* box) const;
    // In the order they were registered (and are stacked at start-up).
    const std::vector<QGroupBox*>& boxes() const { return boxes_; }

    // Shows the panel above the others; what it hides goes.
    void showInFront(QGroupBox* box) const;
    void hideAll() const;

    // The visible panel drawn above all other visible ones, or null.
    QGroupBox* frontPanel() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cameToFront(QGroupBox* box) const;

    std::vector<PanelEntry> entries_;
    std::vector<QGroupBox*> boxes_;
};
