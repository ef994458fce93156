#pragma once
// A tab bar that shows every tab at once: the captions flow left to right and wrap into as many
// rows as the width needs, each row as tall as the text, so no tab hides behind scroll arrows.
// The bar keeps QTabBar's current tab, signals and keys; the layout, the painting and what screen
// readers and UI automation see of the captions (their places, and a press that clicks) are its own.
#include <QTabBar>

#include <vector>

class WrappingTabBar : public QTabBar {
public:
    explicit WrappingTabBar(QWidget* parent = nullptr);

    // Where tab index is drawn, in the bar's coordinates; empty for no such tab.
    QRect captionRect(int index) const;
    int captionAt(const QPoint& point) const;
    int rowCount() const;
    // What a click on the caption does: announces the click, then chooses the tab.
    void clickCaption(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void tabLayoutChange() override;
    void changeEvent(QEvent* event) override;

private:
    // The width the bar lays out in: the holding tab widget's, which is what the bar will get.
    int layoutWidth() const;
    std::vector<QRect> captionRects(int width) const;
};
