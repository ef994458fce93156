#pragma once
// A one-line field that takes a drop (a database entry unless told otherwise), highlighted while a
// drag it would take is over it. Read-only fields are cleared with Delete or Backspace.
#include <QLineEdit>

#include <functional>

class QMimeData;

class DropField : public QLineEdit {
    Q_OBJECT
public:
    explicit DropField(QWidget* parent = nullptr);

    // What the field takes; a database entry by default.
    std::function<bool(const QMimeData*)> accepts;
    bool dropHighlighted() const { return highlighted_; }

Q_SIGNALS:
    void dropped(const QMimeData* data);
    void cleared();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHighlighted(bool on);

    bool highlighted_ = false;
};
