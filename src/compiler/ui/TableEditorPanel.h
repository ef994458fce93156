#pragma once
// "Table Editor": the panel over the core TableEditor, with the "Tables" tab that lists the
// project's tables. Every click, key and drop goes to the editor; the widgets show its state.
#include "compiler/TableEditor.h"
#include "library/ListsRefresh.h"

#include <QGroupBox>

#include <vector>

class CheckedSpinBox;
class DropField;
class DropTableView;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TableGridModel;
class TableListPage;

class TableEditorPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TableEditorPanel(z7::TableEditor& editor, QWidget* parent = nullptr);

    // Adds the "Tables" tab to the module library's tab control.
    void addTabTo(QTabWidget* tabs);
    // Lists the project's tables on the "Tables" tab.
    void fillList(const z7::ProjectLists& lists);

    z7::TableEditor& editor() { return editor_; }
    TableListPage* tablesPage() const { return page_; }
    QLineEdit* nameField() const { return name_; }
    CheckedSpinBox* sizeBox(z7::TableSize size) const { return sizes_[static_cast<int>(size)]; }
    QRadioButton* rowTypeButton(int choice) const { return rowTypes_[choice]; }
    DropField* selectorField(z7::TableSelector selector) const { return selectors_[static_cast<int>(selector)]; }
    DropTableView* grid() const { return grid_; }
    QPushButton* expandButton() const { return expand_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

public Q_SLOTS:
    void newClicked();
    void editClicked();
    void deleteClicked();
    void saveClicked();
    void cancelClicked();
    void expandClicked(bool expanded);

private:
    void buildFields();
    void buildGrid();
    void showTable();
    void showSizes();
    void showSelectors();
    void sizeTyped(z7::TableSize size, const QString& text);
    void cellClicked(const QModelIndex& index);

    z7::TableEditor& editor_;
    TableGridModel* model_ = nullptr;
    TableListPage* page_ = nullptr;
    QLineEdit* name_ = nullptr;
    CheckedSpinBox* sizes_[3] = {};
    QRadioButton* rowTypes_[4] = {};
    DropField* selectors_[3] = {};
    DropTableView* grid_ = nullptr;
    std::vector<QLabel*> instructions_;
    QRect gridPlace_;
    QPushButton* expand_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
