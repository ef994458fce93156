#pragma once
// A library tab that lists the project's tables or speech reports by name, sorted without regard to
// case, with the three buttons both tabs share ("  New Table ", "Edit Table  ", "Delete Table").
#include <QWidget>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

class TableListPage : public QWidget {
    Q_OBJECT
public:
    // caption: "Tables in Project:" or "Speech Reports in Project:".
    explicit TableListPage(const QString& caption, QWidget* parent = nullptr);

    // Keeps the selected name selected while it is still listed.
    void fill(std::vector<std::string> names);
    // The chosen name, empty when none is.
    std::string selectedName() const;

    QListWidget* list() const { return list_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }

private:
    QListWidget* list_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
};
