/*
 * Holds one process-wide zoom percent and, for each widget given sizes through these functions,
 * those sizes at 100 %. Each setter records its value in a ZoomBase kept as a dynamic property on
 * the widget, then applies it scaled by the current factor. applyZoom() stores the new percent
 * first, applies every recorded base under the root again, and only then sends the ZoomChanged
 * event to each widget. Widgets with nothing recorded are left as Qt lays them out.
 */
#include "uikit/Zoom.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace z7ui {

namespace {

// Must stay sorted for upper_bound and lower_bound; its first and last steps equal MinZoomPercent
// and MaxZoomPercent.
constexpr std::array<int, 13> Steps = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

// Written only by applyZoom() and read by every scaling function.
int percentNow = 100;

// What a widget was given at 100 %; zero or empty where it was given nothing.
struct ZoomBase {
    // An invalid QRect or QSize means that none was given.
    QRect place;
    qreal points = 0;
    int fixedWidth = 0;
    int fixedHeight = 0;
    int minimumWidth = 0;
    QSize iconSize;
    int sectionSize = 0;
    int sectionMinimum = 0;
    // Section index to that section's own size at 100 %.
    std::map<int, int> sections;
    int itemHeight = 0;
};

constexpr const char* BaseProperty = "z7ZoomBase";

}  // namespace
}  // namespace z7ui

// Needed to keep a ZoomBase in a QVariant property.
Q_DECLARE_METATYPE(z7ui::ZoomBase)

namespace z7ui {

namespace {

bool hasBase(const QObject* object) { return object->property(BaseProperty).isValid(); }

// A widget without the property gives a default ZoomBase, that is, nothing given.
ZoomBase baseOf(const QObject* object) { return object->property(BaseProperty).value<ZoomBase>(); }

// Changes what object keeps at 100 % and applies it.
template <typename Change>
void record(QObject* object, Change change) {
    // Read, change, write back, so values recorded by other setters are kept; the caller applies
    // the new value itself.
    ZoomBase base = baseOf(object);
    change(base);
    object->setProperty(BaseProperty, QVariant::fromValue(base));
}

void applySections(QHeaderView* header, const ZoomBase& base) {
    if (base.sectionSize > 0) {
        const int size = scaled(base.sectionSize);
        // Without a given minimum, Qt's current minimum stays unless the scaled default is
        // smaller, in which case it drops to that.
        header->setMinimumSectionSize(base.sectionMinimum > 0 ? scaled(base.sectionMinimum)
                                                              : std::min(header->minimumSectionSize(), size));
        // This sizes every section anew; the ones given their own size follow.
        header->setDefaultSectionSize(size);
    }
    // Sections the header does not have now are skipped but stay recorded.
    for (const auto& [section, size] : base.sections)
        if (section < header->count()) header->resizeSection(section, scaled(size));
}

void applyItemHeight(QListWidget* list, int height) {
    const QSize hint(0, scaled(height));
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(hint);
}

// Font first, then fixed and minimum sizes, geometry last; each part only where it was recorded,
// and icon, section and item values only on widgets of the kind that has them.
void apply(QWidget* widget, const ZoomBase& base) {
    if (base.points > 0) {
        QFont font = widget->font();
        font.setPointSizeF(scaledPoints(base.points));
        widget->setFont(font);
    }
    if (base.fixedWidth > 0) widget->setFixedWidth(scaled(base.fixedWidth));
    if (base.fixedHeight > 0) widget->setFixedHeight(scaled(base.fixedHeight));
    if (base.minimumWidth > 0) widget->setMinimumWidth(scaled(base.minimumWidth));
    if (base.iconSize.isValid())
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setIconSize(scaled(base.iconSize));
    if (auto* header = qobject_cast<QHeaderView*>(widget)) applySections(header, base);
    if (base.itemHeight > 0)
        if (auto* list = qobject_cast<QListWidget*>(widget)) applyItemHeight(list, base.itemHeight);
    if (base.place.isValid()) {
        // A window keeps its place on the desktop and changes its size.
        if (widget->isWindow()) widget->resize(scaled(base.place.size()));
        else widget->setGeometry(scaled(base.place));
    }
}

}  // namespace

int clampZoom(int percent) { return std::clamp(percent, MinZoomPercent, MaxZoomPercent); }

int zoomInStep(int percent) {
    // The first step above percent: 100 gives 110, 105 gives 110, and 300 or more gives
    // MaxZoomPercent.
    const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent);
    return next == Steps.end() ? MaxZoomPercent : *next;
}

int zoomOutStep(int percent) {
    // The step before the first one not below percent: 100 gives 90, 95 gives 90, and 50 or less
    // gives MinZoomPercent.
    const auto next = std::lower_bound(Steps.begin(), Steps.end(), percent);
    return next == Steps.begin() ? MinZoomPercent : *std::prev(next);
}

int fitZoom(QSize layout, QSize available) {
    // An empty size on either side gives 100 instead of dividing by zero.
    if (layout.isEmpty() || available.isEmpty()) return 100;
    const double across = 100.0 * available.width() / layout.width();
    const double down = 100.0 * available.height() / layout.height();
    // The tighter ratio, rounded down so the layout still fits: 800 x 600 into 1000 x 700 gives
    // 125 and 116.7, so 116.
    return clampZoom(static_cast<int>(std::floor(std::min(across, down))));
}

int zoomPercent() { return percentNow; }
double zoomFactor() { return percentNow / 100.0; }

// Rounding each edge, not the size, keeps neighbours that touch at 100 % touching at every factor.
int scaled(int pixels) { return static_cast<int>(std::lround(pixels * zoomFactor())); }
QPoint scaled(QPoint point) { return {scaled(point.x()), scaled(point.y())}; }
QSize scaled(QSize size) { return {scaled(size.width()), scaled(size.height())}; }
// Both corners are scaled and the size taken as their difference: at 150 % a rect at x 1, width 1
// becomes x 2, width 1 (1.5 and 3 round to 2 and 3), and its neighbour at x 2 starts at 3, so they
// still touch.
QRect scaled(const QRect& rect) {
    const QPoint topLeft = scaled(rect.topLeft());
    const QPoint end = scaled(rect.topLeft() + QPoint(rect.width(), rect.height()));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}
// Not rounded, as point sizes may be fractional.
qreal scaledPoints(qreal points) { return points * zoomFactor(); }
// Rounded down, so not an exact inverse: at 150 % 100 pixels give 66, and scaled(66) is 99.
int unscaled(int pixels) { return static_cast<int>(std::floor(pixels / zoomFactor())); }

void place(QWidget* widget, const QRect& place) {
    record(widget, [&](ZoomBase& base) { base.place = place; });
    // A window keeps its given position unscaled; only its size follows the zoom.
    if (widget->isWindow()) widget->setGeometry(QRect(place.topLeft(), scaled(place.size())));
    else widget->setGeometry(scaled(place));
}

QRect basePlace(const QWidget* widget) {
    const QRect given = baseOf(widget).place;
    // Without a recorded place this is the current, already scaled geometry.
    return given.isValid() ? given : widget->geometry();
}

void setPoints(QWidget* widget, qreal points) {
    record(widget, [&](ZoomBase& base) { base.points = points; });
    QFont font = widget->font();
    font.setPointSizeF(scaledPoints(points));
    widget->setFont(font);
}

void setBold(QWidget* widget) {
    // Records nothing, so applyZoom() leaves this font alone.
    QFont bold;
    bold.setBold(true);
    widget->setFont(bold);
}

void setFixedWidth(QWidget* widget, int width) {
    record(widget, [&](ZoomBase& base) { base.fixedWidth = width; });
    widget->setFixedWidth(scaled(width));
}

void setFixedHeight(QWidget* widget, int height) {
    record(widget, [&](ZoomBase& base) { base.fixedHeight = height; });
    widget->setFixedHeight(scaled(height));
}

void setMinimumWidth(QWidget* widget, int width) {
    record(widget, [&](ZoomBase& base) { base.minimumWidth = width; });
    widget->setMinimumWidth(scaled(width));
}

void setIconSize(QAbstractButton* button, QSize size) {
    record(button, [&](ZoomBase& base) { base.iconSize = size; });
    button->setIconSize(scaled(size));
}

// Applied through applySections(), because the new default resizes every section and the
// per-section sizes must be laid over it again.
void setDefaultSectionSize(QHeaderView* header, int size, int minimum) {
    record(header, [&](ZoomBase& base) {
        base.sectionSize = size;
        base.sectionMinimum = minimum;
    });
    applySections(header, baseOf(header));
}

void setSectionSize(QHeaderView* header, int section, int size) {
    record(header, [&](ZoomBase& base) { base.sections[section] = size; });
    header->resizeSection(section, scaled(size));
}

// Sizes go to sections 0, 1, 2 and so on, in order.
void setSectionSizes(QHeaderView* header, std::initializer_list<int> sizes) {
    int section = 0;
    for (const int size : sizes) setSectionSize(header, section++, size);
}

void setItemHeight(QListWidget* list, int height) {
    record(list, [&](ZoomBase& base) { base.itemHeight = height; });
    applyItemHeight(list, height);
}

QListWidgetItem* addItemOf(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    // With no recorded height this is 0 and the item keeps Qt's own size hint.
    if (const int height = baseOf(list).itemHeight) item->setSizeHint(QSize(0, scaled(height)));
    return item;
}

QEvent::Type zoomChangedEvent() {
    // Registered on the first call; every later call returns the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void applyZoom(QWidget* root, int percent) {
    // Clamped and stored even without a root, so later scaled() calls use it.
    percentNow = clampZoom(percent);
    if (!root) return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() searches the whole tree; root goes in front so it is laid out first.
    widgets.prepend(root);
    for (QWidget* widget : widgets)
        if (hasBase(widget)) apply(widget, baseOf(widget));
    // Sent only after every widget's geometry is applied, so a widget repainting on it sees the
    // final sizes; sendEvent() delivers at once, so one event object serves all.
    QEvent changed(zoomChangedEvent());
    for (QWidget* widget : widgets) QCoreApplication::sendEvent(widget, &changed);
}

}  // namespace z7ui
