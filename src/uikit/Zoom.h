#pragma once
// The zoom of the window: every size the panels give is a size at 100 %, and goes through the one
// scaling function here. A widget placed with place() (a font with setPoints(), a grid's sections
// with setSectionSize(), ...) keeps its 100 % value, so applyZoom() can lay the whole window out
// again at another factor; 100 % is exactly the sizes given.
#include <QEvent>
#include <QRect>
#include <QtGlobal>

#include <initializer_list>

class QAbstractButton;
class QHeaderView;
class QListWidget;
class QListWidgetItem;
class QWidget;

namespace z7ui {

constexpr int MinZoomPercent = 50;
constexpr int MaxZoomPercent = 300;

// The steps of Zoom In and Zoom Out; a percent between two steps goes to the next one.
int zoomInStep(int percent);
int zoomOutStep(int percent);
int clampZoom(int percent);
// The largest whole percent at which layout fits into available (within the limits).
int fitZoom(QSize layout, QSize available);

// The factor now: 1.0 at 100 %.
int zoomPercent();
double zoomFactor();

// The one scaling function, for every length, place and font size.
int scaled(int pixels);
QPoint scaled(QPoint point);
QSize scaled(QSize size);
QRect scaled(const QRect& rect);
qreal scaledPoints(qreal points);
// A length on the screen back at 100 % (a pointer position handed to a core rule).
int unscaled(int pixels);

// Places widget at place (its geometry at 100 %) scaled; applyZoom places it again.
void place(QWidget* widget, const QRect& place);
// The 100 % geometry given to place(), else the current one.
QRect basePlace(const QWidget* widget);
void setPoints(QWidget* widget, qreal points);
// Bold, keeping the inherited size (a copy of the current font would fix today's size).
void setBold(QWidget* widget);
void setFixedWidth(QWidget* widget, int width);
void setFixedHeight(QWidget* widget, int height);
void setMinimumWidth(QWidget* widget, int width);
void setIconSize(QAbstractButton* button, QSize size);
// Every section's size, and the smallest one (0 leaves Qt's).
void setDefaultSectionSize(QHeaderView* header, int size, int minimum = 0);
void setSectionSize(QHeaderView* header, int section, int size);
void setSectionSizes(QHeaderView* header, std::initializer_list<int> sizes);
// The height of every item of the list, those added later included (they take it from addItemOf).
void setItemHeight(QListWidget* list, int height);
QListWidgetItem* addItemOf(QListWidget* list, const QString& text = {});

// Sets the factor and lays out root and everything under it again. Widgets that paint their own
// pictures hear of it through ZoomChanged, after their geometry changed.
void applyZoom(QWidget* root, int percent);
QEvent::Type zoomChangedEvent();

}  // namespace z7ui
