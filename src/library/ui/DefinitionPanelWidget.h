#pragma once
// "Define Module for Library": draws the definition panel core and forwards grid clicks, key
// releases in "Prompt String:" and the radio choices. Nothing here writes to the library.
#include <QGroupBox>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace z7 {
class DefinitionPanel;
}

class DefinitionPanelWidget : public QGroupBox {
    Q_OBJECT
public:
    DefinitionPanelWidget(z7::DefinitionPanel& panel, QWidget* parent = nullptr);

    // showDefinition from a library click in Engineer mode: fills, shows in front, focuses the name.
    void showDefinition(const QString& name);
    void refresh();

    QLineEdit* nameField() const { return name_; }
    QLineEdit* numberField() const { return number_; }
    QButtonGroup* categoryGroup() const { return category_; }
    QCheckBox* codeInZex7() const { return zex7_; }
    QLineEdit* cardSpecField() const { return cardSpec_; }
    QPlainTextEdit* descriptionBox() const { return description_; }
    QLabel* descriptionChars() const { return chars_; }
    QTableWidget* inputsGrid() const { return inputs_; }
    QTableWidget* outputsGrid() const { return outputs_; }
    QLineEdit* promptString() const { return prompt_; }
    QButtonGroup* databaseGroup() const { return database_; }
    QButtonGroup* sizeGroup() const { return size_; }
    QButtonGroup* groupingGroup() const { return grouping_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void fillGrids();
    void showChoices();

    z7::DefinitionPanel& panel_;
    QLineEdit* name_ = nullptr;
    QLineEdit* number_ = nullptr;
    QButtonGroup* category_ = nullptr;
    QCheckBox* zex7_ = nullptr;
    QLineEdit* cardSpec_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* chars_ = nullptr;
    QTableWidget* inputs_ = nullptr;
    QTableWidget* outputs_ = nullptr;
    QLineEdit* prompt_ = nullptr;
    QButtonGroup* database_ = nullptr;
    QButtonGroup* size_ = nullptr;
    QButtonGroup* grouping_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
