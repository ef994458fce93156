#pragma once
// The editor's text area: plain text without word wrap, a line-number margin at the left, and the
// selection kept visible when the window loses the focus.
#include <QPlainTextEdit>

class BasicTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit BasicTextEdit(QWidget* parent = nullptr);

    QWidget* lineNumberArea() const { return lineNumbers_; }
    int lineNumberAreaWidth() const;
    void paintLineNumbers(QPaintEvent* event);
    // The line numbers of the blocks drawn now, top to bottom (1-based, as in the margin).
    QList<int> visibleLineNumbers() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMarginWidth();
    void updateMargin(const QRect& rect, int dy);

    QWidget* lineNumbers_;
};
