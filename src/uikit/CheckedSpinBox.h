#pragma once
// A spin edit whose typed text is judged by the core, not by the box: arrows step within the range,
// and Enter or leaving the box hands the typed text over, so a refusal comes with the core's message.
// The owner writes the accepted value back with setValue (which also undoes a refused text).
#include <QAbstractSpinBox>

class CheckedSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit CheckedSpinBox(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // Shows the value; emits nothing.
    void setValue(int value);
    int value() const { return value_; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

Q_SIGNALS:
    // An arrow, a wheel turn or Up/Down chose this value.
    void stepped(int value);
    // Enter or leaving the box with a text other than the shown value.
    void typed(const QString& text);

protected:
    StepEnabled stepEnabled() const override;

private:
    void finishTyping();

    int minimum_ = 0;
    int maximum_ = 99;
    int value_ = 0;
    bool handing_ = false;
};
