#pragma once
// Escape on a panel does what its Cancel (or Close) button does, wherever the focus is inside it
// and the control there has no use of its own for the key.
class QAbstractButton;
class QWidget;

namespace z7 {

void escapeClicks(QWidget* panel, QAbstractButton* button);

}  // namespace z7
