#include "uikit/PanelKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace z7 {

namespace {

// Sees the Escape that no control inside the panel took for itself (a grid's cell editor cancels
// its edit first), so the key never closes a panel in the middle of an edit.
class EscapeFilter : public QObject {
public:
    EscapeFilter(QWidget* panel, QAbstractButton* button) : QObject(panel), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        if (!button_ || !button_->isVisible() || !button_->isEnabled()) return false;
        button_->click();
        return true;
    }

private:
    QPointer<QAbstractButton> button_;
};

}  // namespace

void escapeClicks(QWidget* panel, QAbstractButton* button) { panel->installEventFilter(new EscapeFilter(panel, button)); }

}  // namespace z7
