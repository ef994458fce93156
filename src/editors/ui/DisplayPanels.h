#pragma once
// The "Displays" page of the library tabs and the "Display/Report Editor" panel over the core
// DisplayEditor.
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace z7 {
class DisplayEditor;
}

#include <QValidator>

// A one-line text box that refuses what a stored "|" line cannot hold: a "|" anywhere, and with
// fromLineStart also a "~" as the first character.
class TypedTextValidator : public QValidator {
public:
    TypedTextValidator(bool fromLineStart, QObject* parent) : QValidator(parent), fromLineStart_(fromLineStart) {}
    State validate(QString& input, int& position) const override;

private:
    bool fromLineStart_;
};

// "Memo2": typing a "|" anywhere or a "~" at a line's start is refused, and pasted text loses them;
// a click or a key release reports the caret.
class DisplayTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DisplayTextBox(QWidget* parent = nullptr);
    // The caret as the editor counts it: every line before it ends in CR LF.
    std::size_t caretPosition() const;

Q_SIGNALS:
    void caretMoved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

class DisplayEditorPanel : public QGroupBox {
    Q_OBJECT
public:
    DisplayEditorPanel(z7::DisplayEditor& editor, QWidget* parent = nullptr);

    // Draws the editor's state: every field, the text, the caret line's slots, shown or hidden.
    void refresh();

    DisplayTextBox* textBox() const { return text_; }
    QLineEdit* titleField() const { return title_; }
    QSpinBox* portSpin() const { return port_; }
    QSpinBox* numberSpin() const { return number_; }
    QRadioButton* fontButton(int font) const;  // 0 "1X", 1 "2X", 2 "4X"
    QLineEdit* triggerField() const { return trigger_; }
    QListWidget* slotList() const { return slots_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    // Save stored a display: the display list has changed.
    void saved();

private:
    void showSlots();
    void applyFont();

    z7::DisplayEditor& editor_;
    DisplayTextBox* text_ = nullptr;
    QLineEdit* title_ = nullptr;
    QSpinBox* port_ = nullptr;
    QSpinBox* number_ = nullptr;
    QButtonGroup* fonts_ = nullptr;
    QLineEdit* trigger_ = nullptr;
    QListWidget* slots_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The "Displays" tab: "Displays in project:" with New, Edit and Delete.
class DisplaysPage : public QWidget {
    Q_OBJECT
public:
    DisplaysPage(z7::DisplayEditor& editor, DisplayEditorPanel& panel, QWidget* parent = nullptr);

    // Rebuilds the display list from the project and shows it.
    void refresh();

    QListWidget* list() const { return list_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }

private:
    std::string selectedLine() const;
    void showList();

    z7::DisplayEditor& editor_;
    DisplayEditorPanel& panel_;
    QListWidget* list_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
};
