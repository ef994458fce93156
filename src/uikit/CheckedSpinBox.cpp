/*
 * Keeps its own value and range instead of QAbstractSpinBox's. Arrows only emit stepped with the
 * clamped target, and typing only emits typed, so value_ stays unchanged until the owner calls
 * setValue. validate accepts every text, so the only check happens when editingFinished arrives.
 */
#include "uikit/CheckedSpinBox.h"

#include <QLineEdit>

#include <algorithm>

CheckedSpinBox::CheckedSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->setText(QString::number(value_));
    connect(this, &QAbstractSpinBox::editingFinished, this, &CheckedSpinBox::finishTyping);
}

void CheckedSpinBox::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum collapses the range onto the minimum: setRange(5, 2) gives 5 to
    // 5, and the value is clamped to 5.
    maximum_ = std::max(minimum, maximum);
    setValue(std::clamp(value_, minimum_, maximum_));
}

void CheckedSpinBox::setValue(int value) {
    value_ = value;
    lineEdit()->setText(QString::number(value));
}

void CheckedSpinBox::stepBy(int steps) {
    // The sum is taken in long long so a large step count cannot overflow int before clamping.
    // With value 3, range 0 to 10 and steps -5, the target is 0; at an edge the target equals
    // value_ and nothing is emitted.
    const long long target = std::clamp<long long>(static_cast<long long>(value_) + steps, minimum_, maximum_);
    if (target != value_) Q_EMIT stepped(static_cast<int>(target));
}

QValidator::State CheckedSpinBox::validate(QString&, int&) const {
    // Anything may be typed; the core says what it takes when typing ends.
    return QValidator::Acceptable;
}

void CheckedSpinBox::fixup(QString&) const {}

QAbstractSpinBox::StepEnabled CheckedSpinBox::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value_ > minimum_) enabled |= StepDownEnabled;
    if (value_ < maximum_) enabled |= StepUpEnabled;
    return enabled;
}

void CheckedSpinBox::finishTyping() {
    // A message box about the text takes the focus, which ends the editing a second time.
    if (handing_) return;
    const QString text = lineEdit()->text();
    if (text == QString::number(value_)) return;
    handing_ = true;
    Q_EMIT typed(text);
    handing_ = false;
}
