/*
 * Colours a BASIC document one block at a time. colourBasicLine turns each line into coloured
 * spans and returns the section state, which is stored as the block state so the next block starts
 * from it. A line that carries an ErrorMark as its user data is painted wholly in the error colour
 * instead.
 */
#include "basic/ui/BasicHighlighter.h"

#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>

using z7::BasicColour;
using z7::BasicSectionState;

namespace {

// Marks a block red; it moves with its line when lines are added or removed above it.
class ErrorMark : public QTextBlockUserData {};

QTextCharFormat coloured(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) format.setFontWeight(QFont::Bold);
    if (italic) format.setFontItalic(true);
    return format;
}

}  // namespace

// formats_ is indexed by the BasicColour value, with one entry per colour from Plain to
// Description.
BasicHighlighter::BasicHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    formats_[static_cast<int>(BasicColour::Plain)] = coloured(Qt::black);
    formats_[static_cast<int>(BasicColour::Keyword)] = coloured(QColor(0, 0, 160), true);
    formats_[static_cast<int>(BasicColour::Number)] = coloured(QColor(0, 128, 128));
    formats_[static_cast<int>(BasicColour::String)] = coloured(QColor(163, 21, 21));
    formats_[static_cast<int>(BasicColour::Comment)] = coloured(QColor(0, 128, 0), false, true);
    formats_[static_cast<int>(BasicColour::Label)] = coloured(QColor(128, 0, 128), true);
    formats_[static_cast<int>(BasicColour::Section)] = coloured(QColor(128, 64, 0), true);
    formats_[static_cast<int>(BasicColour::Description)] = coloured(QColor(96, 96, 96));
    error_ = coloured(errorColour());
}

QColor BasicHighlighter::colourOf(BasicColour colour) const {
    return formats_[static_cast<int>(colour)].foreground().color();
}

void BasicHighlighter::setErrorLines(const std::vector<int>& lines) {
    QTextDocument* doc = document();
    // The document owns block user data, so setting it to null removes the old mark, and each
    // cleared line is re-coloured at once. Line numbers past the end of the document are skipped.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (!block.userData()) continue;
        block.setUserData(nullptr);
        rehighlightBlock(block);
    }
    for (const int line : lines) {
        QTextBlock block = doc->findBlockByNumber(line);
        if (!block.isValid()) continue;
        block.setUserData(new ErrorMark);
        rehighlightBlock(block);
    }
}

// Any user data on the block counts as an error mark.
bool BasicHighlighter::isErrorLine(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() && block.userData() != nullptr;
}

void BasicHighlighter::highlightBlock(const QString& text) {
    const int previous = previousBlockState();
    // The first block, or one never highlighted before, has state -1 and so starts before any
    // section.
    const auto section = previous < 0 ? BasicSectionState::BeforeSections : static_cast<BasicSectionState>(previous);
    // This is a view of the QString's own UTF-16 buffer, with no copy, used only within this call.
    const std::u16string_view line(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    const BasicSectionState next = z7::colourBasicLine(line, section, spans_);
    // The state is stored before the error check, so a red line still hands its section on to the
    // lines below it.
    setCurrentBlockState(static_cast<int>(next));
    if (currentBlockUserData()) {
        setFormat(0, static_cast<int>(text.size()), error_);
        return;
    }
    for (const z7::BasicColourSpan& span : spans_)
        setFormat(span.start, span.length, formats_[static_cast<int>(span.colour)]);
}
