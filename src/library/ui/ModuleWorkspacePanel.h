#pragma once
// "Module Workspace": draws the workspace core (caption, name, the two grids, the "Text:" editor,
// the description or notes) and forwards key releases, row clicks, drops and the three buttons.
#include <QGroupBox>
#include <QTableWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace z7 {
class ModuleWorkspace;
}

// A workspace grid: the header row is the table header, every other row one entry. The input grid
// takes database entries dropped on a row and highlights the row under the pointer while dragging.
class WorkspaceGrid : public QTableWidget {
    Q_OBJECT
public:
    WorkspaceGrid(const QString& valueHeader, bool dropTarget, QWidget* parent = nullptr);
    // The row highlighted by a drag, -1 for none.
    int dropRow() const { return dropRow_; }

Q_SIGNALS:
    void entryDropped(int row, const QString& name);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void highlight(int row);
    int dropRow_ = -1;
};

class ModuleWorkspacePanel : public QGroupBox {
    Q_OBJECT
public:
    ModuleWorkspacePanel(z7::ModuleWorkspace& workspace, QWidget* parent = nullptr);

    // After the core opened: draws everything, shows the panel in front, gives New the name focus.
    void opened();
    // Draws the core state again.
    void refresh();

    QLineEdit* nameField() const { return name_; }
    WorkspaceGrid* inputsGrid() const { return inputs_; }
    WorkspaceGrid* outputsGrid() const { return outputs_; }
    QLineEdit* valueEditor() const { return value_; }
    QPlainTextEdit* textBox() const { return text_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* toggleButton() const { return toggle_; }

Q_SIGNALS:
    // Save or Cancel closed the workspace; the core's lastClosed() says what to show again.
    void closed();

private:
    void nameEdited(const QString& text);
    void inputClicked(int row);
    void valueEdited(const QString& text);
    void leaveValueEditor();
    void textEdited();
    void dropped(int row, const QString& name);
    void saveClicked();
    void cancelClicked();
    void toggleClicked();
    void fillGrid(WorkspaceGrid* grid, QLabel* label, bool inputs);
    void showTextBox();

    z7::ModuleWorkspace& workspace_;
    QLineEdit* name_ = nullptr;
    QLabel* inputsLabel_ = nullptr;
    QLabel* outputsLabel_ = nullptr;
    WorkspaceGrid* inputs_ = nullptr;
    WorkspaceGrid* outputs_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QLineEdit* value_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* toggle_ = nullptr;
    bool filling_ = false;  // programmatic text changes are no edits
};
