#pragma once
// BASIC colours over the editor's document, and the red lines of the last compile. Qt re-colours
// only the blocks an edit touches (and the following ones while the section carried between
// lines changes), so typing stays fast in a long source.
#include "basic/BasicColouring.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <vector>

class QTextDocument;

class BasicHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit BasicHighlighter(QTextDocument* document);

    // Paints these 0-based lines red and every other line in its own colours.
    void setErrorLines(const std::vector<int>& lines);
    bool isErrorLine(int line) const;
    static QColor errorColour() { return Qt::red; }
    QColor colourOf(z7::BasicColour colour) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat formats_[8];
    QTextCharFormat error_;
    std::vector<z7::BasicColourSpan> spans_;
};
