#pragma once
// The editor's find and replace dialogs: they search downward only, so they have no direction.
// Modeless, like the text's own find dialog: the text stays editable while they are open.
#include "basic/BasicEditor.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class BasicSearchDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };
    BasicSearchDialog(Kind kind, QWidget* parent);

    Kind kind() const { return kind_; }
    void show(const z7::BasicSearch& search, const std::u16string& replacement);
    z7::BasicSearch search() const;
    std::u16string replacement() const;

    QLineEdit* findEdit() const { return find_; }
    QLineEdit* replaceEdit() const { return replace_; }  // null in the find dialog
    QCheckBox* wholeWordBox() const { return wholeWord_; }
    QCheckBox* matchCaseBox() const { return matchCase_; }
    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* replaceButton() const { return replaceOne_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }

Q_SIGNALS:
    void findNextRequested();
    void replaceRequested(bool all);

private:
    Kind kind_;
    QLineEdit* find_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* replaceOne_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
};
