#pragma once
// Screen readers and UI automation find a control by the caption the user sees: a group's title
// names its box, and a label names the field it is the buddy of.
class QWidget;
class QLabel;

namespace z7 {

// Names every titled group box below root (and root itself) and every labelled buddy that has
// no accessible name of its own.
void exposeCaptions(QWidget* root);
// Makes label the buddy of field, which then carries the label's caption as its name.
void labelFor(QLabel* label, QWidget* field);

}  // namespace z7
