/*
 * A QPlainTextEdit with a line-number strip. The viewport's left margin leaves room for the strip,
 * resizeEvent places the LineNumberArea child over that margin, and updateRequest keeps it
 * scrolled and repainted along with the text. The area paints by calling back into
 * paintLineNumbers. Its width grows with the number of digits in the line count.
 */
#include "basic/ui/BasicTextEdit.h"

#include <QPainter>
#include <QTextBlock>

namespace {

class LineNumberArea : public QWidget {
public:
    explicit LineNumberArea(BasicTextEdit* edit) : QWidget(edit), edit_(edit) {}
    QSize sizeHint() const override { return {edit_->lineNumberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { edit_->paintLineNumbers(event); }

private:
    BasicTextEdit* edit_;
};

}  // namespace

BasicTextEdit::BasicTextEdit(QWidget* parent) : QPlainTextEdit(parent), lineNumbers_(new LineNumberArea(this)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text keeps 4 pixels from each side of its area.
    document()->setDocumentMargin(4);
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    lineNumbers_->setAccessibleName("Line numbers");
    // A new line can add a digit to the count, which widens the margin.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMarginWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &BasicTextEdit::updateMargin);
    updateMarginWidth();
}

int BasicTextEdit::lineNumberAreaWidth() const {
    int digits = 1;
    // There is room for at least three digits plus 8 pixels. 42 lines gives 3 digits; 1234 lines
    // steps through 1234, 123, 12 and 1 and gives 4.
    for (int n = qMax(1, blockCount()); n >= 10; n /= 10) ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(digits, 3);
}

void BasicTextEdit::updateMarginWidth() { setViewportMargins(lineNumberAreaWidth(), 0, 0, 0); }

void BasicTextEdit::updateMargin(const QRect& rect, int dy) {
    // A scroll moves the numbers by the same dy, and any other update repaints only the strip
    // beside the changed rect.
    if (dy)
        lineNumbers_->scroll(0, dy);
    else
        lineNumbers_->update(0, rect.y(), lineNumbers_->width(), rect.height());
    // An update covering the whole viewport can follow a font change, so the width is worked out
    // again.
    if (rect.contains(viewport()->rect())) updateMarginWidth();
}

void BasicTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The area sits at the left inside the frame, over the margin set by updateMarginWidth.
    lineNumbers_->setGeometry(QRect(area.left(), area.top(), lineNumberAreaWidth(), area.height()));
}

void BasicTextEdit::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(lineNumbers_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Dark));
    QTextBlock block = firstVisibleBlock();
    // top and bottom are in viewport coordinates. Blocks are walked down until one starts below
    // the area being painted, and only the blocks that meet that area are drawn.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        // Numbers are right-aligned with 4 pixels to spare and shown 1-based.
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, lineNumbers_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

QList<int> BasicTextEdit::visibleLineNumbers() const {
    QList<int> numbers;
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    // A block counts as soon as its top is within the viewport height, so a partly shown last line
    // is included.
    while (block.isValid() && top <= viewport()->height()) {
        numbers << block.blockNumber() + 1;
        top += qRound(blockBoundingRect(block).height());
        block = block.next();
    }
    return numbers;
}
