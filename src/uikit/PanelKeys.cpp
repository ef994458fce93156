#include "uikit/PanelKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace z7 {

namespace {

bool clickIfUsable(QAbstractButton* button) {
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
}

// Sees the Escape that no control inside the panel took for itself (a grid's cell editor cancels
// its edit first), so the key never closes a panel in the middle of an edit.
class EscapeFilter : public QObject {
public:
    EscapeFilter(QWidget* panel, QAbstractButton* button) : QObject(panel), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        return clickIfUsable(button_);
    }

private:
    QPointer<QAbstractButton> button_;
};

// A one-line field lets Enter pass on to its panel; a list, a grid or a text area uses it itself
// (or has just opened its line with it), and a spin edit takes it to check the number typed, so
// only the text fields and the choices accept the panel.
bool acceptsOnEnter(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w)) return !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Watches the fields and buttons of the panel for the Enter they are given, and the panel for the
// same Enter coming back unused: then the field accepts the panel, or the button clicks.
class EnterFilter : public QObject {
public:
    EnterFilter(QWidget* panel, QAbstractButton* button) : QObject(panel), panel_(panel), button_(button) {
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (acceptsOnEnter(w) || qobject_cast<QPushButton*>(w)) w->installEventFilter(this);
        panel->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isEnter(event)) return QObject::eventFilter(watched, event);
        if (watched != panel_) {
            origin_ = static_cast<QWidget*>(watched);
            originEvent_ = event;
            return false;
        }
        QWidget* origin = std::exchange(origin_, nullptr);
        if (!origin || std::exchange(originEvent_, nullptr) != event) return false;
        if (auto* pushed = qobject_cast<QPushButton*>(origin)) return clickIfUsable(pushed);
        return clickIfUsable(button_);
    }

private:
    QWidget* panel_;
    QPointer<QAbstractButton> button_;
    QPointer<QWidget> origin_;
    const QEvent* originEvent_ = nullptr;
};

}  // namespace

void escapeClicks(QWidget* panel, QAbstractButton* button) { panel->installEventFilter(new EscapeFilter(panel, button)); }

void enterClicks(QWidget* panel, QAbstractButton* button) { panel->installEventFilter(new EnterFilter(panel, button)); }

void activationClicks(QAbstractItemView* view, QAbstractButton* button) {
    QObject::connect(view, &QAbstractItemView::activated, button, [button] { clickIfUsable(button); });
}

}  // namespace z7
