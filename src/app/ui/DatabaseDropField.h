#pragma once
// A one-line field that takes a database entry dragged from the database views: it shows where the
// drop would land while the drag is over it and hands the name to its owner, which decides what
// the field then holds.
#include <QLineEdit>

class DatabaseDropField : public QLineEdit {
    Q_OBJECT
public:
    explicit DatabaseDropField(QWidget* parent = nullptr);

    bool dropHighlighted() const { return highlighted_; }

signals:
    void nameDropped(const QString& name, char kindLetter);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setHighlighted(bool on);

    bool highlighted_ = false;
    QPalette normal_;
};
