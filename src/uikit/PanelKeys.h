#pragma once
// The keys of a panel as a dialog has them: Escape does what its Cancel (or Close) button does,
// Enter what its accepting button does, wherever the focus is inside it and the control there has
// no use of its own for the key; Enter or a double click on a line of a list runs the command its
// button runs for the selected line.
class QAbstractButton;
class QAbstractItemView;
class QWidget;

namespace z7 {

void escapeClicks(QWidget* panel, QAbstractButton* button);
// Enter in a one-line text field, choice or check box of the panel clicks button; on a focused
// push button Enter clicks that button. Lists, grids, text areas and spin edits keep Enter.
void enterClicks(QWidget* panel, QAbstractButton* button);
void activationClicks(QAbstractItemView* view, QAbstractButton* button);

}  // namespace z7
