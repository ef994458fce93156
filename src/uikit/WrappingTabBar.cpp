/*
 * Lays a QTabBar's captions out in wrapping rows, paints them, and routes mouse presses and
 * accessibility to them. captionRects() is the one layout: captionRect(), captionAt(), rowCount(),
 * sizeHint() and paintEvent() each compute it again instead of keeping a copy, so hit tests and
 * drawing agree. Mouse presses and accessibility presses both end in clickCaption(). An
 * accessibility factory, installed when the first bar is built, gives each bar a BarAccessible,
 * which makes one CaptionAccessible per tab when first asked and registers it so Qt keeps its id.
 */
#include "uikit/WrappingTabBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <QPointer>

#include <algorithm>
#include <map>

namespace {

// Room beside a caption, so neighbouring captions do not run together.
constexpr int CaptionPadding = 4;

// One caption as screen readers and UI automation see it: where it is drawn, and a press that
// does what a click does (QTabBar's own interface reports its single-row places).
class CaptionAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CaptionAccessible(WrappingTabBar* bar, int index) : bar_(bar), index_(index) {}

    // bar_ turns null once the bar is destroyed, and tabs may have been removed since this
    // interface was made, so every query checks both.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    // A caption has no QObject of its own; the bar is reached through parent().
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        // Ampersands mark mnemonics in tab texts, so they are dropped from the spoken name.
        if (t == QAccessible::Name) return QString(bar_->tabText(index_)).remove('&');
        if (t == QAccessible::Description) return bar_->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Accessibility wants screen coordinates, while captionRect() gives the bar's own.
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = bar_->captionRect(index_);
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    // Focus is reported only for the current caption, and only while the bar itself has focus.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = index_ == bar_->currentIndex();
        s.focused = s.selected && bar_->hasFocus();
        s.disabled = !bar_->isTabEnabled(index_);
        s.invisible = !bar_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // The press goes through clickCaption(), so it emits the same signal and obeys the same
    // enabled check as a mouse press.
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) bar_->clickCaption(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<WrappingTabBar> bar_;
    int index_;
};

// The bar as a tab list whose children are its captions, one per tab, made on demand and cached by
// index.
class BarAccessible : public QAccessibleWidget {
public:
    explicit BarAccessible(WrappingTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The captions were registered with QAccessible, so they are deleted through it rather than
    // with delete.
    ~BarAccessible() override {
        for (const auto& [index, id] : captions_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }
    // A cached caption is returned again for the same index, so its id stays the same for
    // assistive tools; an index out of range gives null.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= bar()->count()) return nullptr;
        if (const auto found = captions_.find(index); found != captions_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* caption = new CaptionAccessible(bar(), index);
        captions_[index] = QAccessible::registerAccessibleInterface(caption);
        return caption;
    }
    // Only captions already handed out by child() can be found; any other interface gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : captions_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt passes screen coordinates; the hit test works in the bar's.
        const int index = bar()->captionAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }

private:
    WrappingTabBar* bar() const { return static_cast<WrappingTabBar*>(widget()); }

    // Mutable because child() is const yet fills the cache.
    mutable std::map<int, QAccessible::Id> captions_;
};

// Qt asks the installed factories about every object; returning null for anything but a
// WrappingTabBar lets other interfaces answer.
QAccessibleInterface* accessibleBar(const QString&, QObject* object) {
    auto* bar = dynamic_cast<WrappingTabBar*>(object);
    return bar ? new BarAccessible(bar) : nullptr;
}

}  // namespace

WrappingTabBar::WrappingTabBar(QWidget* parent) : QTabBar(parent) {
    // A function-local static runs its initializer once per process, so only the first bar built
    // installs the factory.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleBar);
        return true;
    }();
    (void)factoryInstalled;
    // No scroll arrows, no shortened captions, no base line and no stretching: each would follow
    // QTabBar's single-row geometry, which the wrapping layout replaces.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(false);
    setExpanding(false);
}

int WrappingTabBar::layoutWidth() const {
    const QWidget* holder = parentWidget();
    // Never below 1, so a holder that has not been laid out yet still gives a usable width.
    return std::max(1, holder ? holder->width() : width());
}

std::vector<QRect> WrappingTabBar::captionRects(int width) const {
    const QFontMetrics metrics = fontMetrics();
    const int rowHeight = metrics.height();
    std::vector<QRect> rects;
    // Index of each row's first caption; after the loop a final entry equal to the caption count
    // is added, so row r covers rowStarts[r] up to rowStarts[r + 1].
    std::vector<std::size_t> rowStarts{0};
    int x = 0;
    int y = 0;
    for (int i = 0; i < count(); ++i) {
        const int w = metrics.horizontalAdvance(tabText(i)) + 2 * CaptionPadding;
        // A caption wraps only when it is not first in its row, so one wider than the whole bar
        // gets a row of its own and sticks out instead of wrapping again and again.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight;
            rowStarts.push_back(rects.size());
        }
        rects.emplace_back(x, y, w, rowHeight);
        x += w;
    }
    // Each row is spread over the whole width, as the rows of a multi-row tab control are.
    rowStarts.push_back(rects.size());
    for (std::size_t r = 0; r + 1 < rowStarts.size(); ++r) {
        const std::size_t first = rowStarts[r];
        const std::size_t end = rowStarts[r + 1];
        // Only happens with no tabs, where rowStarts is {0, 0}.
        if (first == end) continue;
        // right() is x + w - 1, hence the + 1; a lone caption wider than the bar gives a spare of
        // zero and nothing shrinks.
        const int used = rects[end - 1].right() + 1;
        const int spare = std::max(0, width - used);
        const int n = static_cast<int>(end - first);
        int shift = 0;
        for (std::size_t i = first; i < end; ++i) {
            const int k = static_cast<int>(i - first);
            // The shares add up exactly to spare, so the last caption ends at the right edge: 10
            // spare pixels over 3 captions give 3, 3 and 4; shift keeps the widened captions
            // touching.
            const int extra = spare * (k + 1) / n - spare * k / n;
            rects[i].translate(shift, 0);
            rects[i].setWidth(rects[i].width() + extra);
            shift += extra;
        }
    }
    return rects;
}

QRect WrappingTabBar::captionRect(int index) const {
    // Computed at the bar's real width, as painting is; an index out of range, -1 included, gives
    // an empty rect.
    const std::vector<QRect> rects = captionRects(width());
    return index >= 0 && index < static_cast<int>(rects.size()) ? rects[static_cast<std::size_t>(index)] : QRect();
}

int WrappingTabBar::captionAt(const QPoint& point) const {
    const std::vector<QRect> rects = captionRects(width());
    // Captions never overlap, so the first rect that contains the point is the only one; a point
    // below the last row gives -1.
    const auto found = std::find_if(rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(point); });
    return found == rects.end() ? -1 : static_cast<int>(found - rects.begin());
}

int WrappingTabBar::rowCount() const {
    const std::vector<QRect> rects = captionRects(width());
    // Every row is one text line tall: with 16-pixel rows and three rows the last bottom is 47,
    // and 47 / 16 + 1 gives 3; no tabs give 0.
    return rects.empty() ? 0 : rects.back().bottom() / fontMetrics().height() + 1;
}

QSize WrappingTabBar::sizeHint() const {
    // Taken at the holder's width, the width the bar will receive, so the height covers as many
    // rows as will be drawn there; with no tabs it is one text row.
    const int width = layoutWidth();
    const std::vector<QRect> rects = captionRects(width);
    return {width, rects.empty() ? fontMetrics().height() : rects.back().bottom() + 2};
}

// The same as sizeHint(), so a layout cannot squeeze the bar below the height its rows need.
QSize WrappingTabBar::minimumSizeHint() const { return sizeHint(); }

void WrappingTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.button());
    const std::vector<QRect> rects = captionRects(width());
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const QRect r = rects[static_cast<std::size_t>(i)];
        const bool current = i == currentIndex();
        if (current) painter.fillRect(r, colours.highlight());
        painter.setPen(colours.mid().color());
        // The rect one pixel smaller keeps the frame's right and bottom lines inside the caption.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // Disabled is tested before current, so a disabled current tab gets disabled text on the
        // highlight.
        painter.setPen(!isTabEnabled(i) ? colours.color(QPalette::Disabled, QPalette::ButtonText)
                       : current        ? colours.highlightedText().color()
                                        : colours.buttonText().color());
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
        // The style's focus frame goes just inside the caption frame, on the current caption only
        // and only while the bar has focus.
        if (current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = r.adjusted(1, 1, -1, -1);
            focus.backgroundColor = colours.highlight().color();
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void WrappingTabBar::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored so that the press travels on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press on no caption reaches clickCaption() with -1, which emits tabBarClicked(-1) and
    // changes no tab.
    clickCaption(captionAt(event->position().toPoint()));
    event->accept();
}

void WrappingTabBar::clickCaption(int index) {
    Q_EMIT tabBarClicked(index);
    if (index >= 0 && index < count() && isTabEnabled(index)) setCurrentIndex(index);
}

// QTabBar's own handlers would move tabs and track hovering by its single-row layout.
void WrappingTabBar::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void WrappingTabBar::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void WrappingTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // -1 when the double click is on no caption.
    Q_EMIT tabBarDoubleClicked(captionAt(event->position().toPoint()));
    event->accept();
}

// QTabBar calls this when tabs are added, removed or renamed; the number of rows may change, so
// the holder is asked for a new size and the bar repainted.
void WrappingTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    updateGeometry();
    update();
}

void WrappingTabBar::changeEvent(QEvent* event) {
    QTabBar::changeEvent(event);
    // A new font or style changes caption widths and the row height, and so the size hint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) updateGeometry();
}
