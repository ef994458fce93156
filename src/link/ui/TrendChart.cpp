/*
 * Draws the lines of a TrendStore in a chart that shares one date-time axis along the bottom, with
 * one value axis per line. followStore() keeps one Line, a series and its axis, for each series in
 * the store: it deletes lines the store no longer has and adds new ones. showSpan() calls it, sets
 * the time range, and then fills each line with the store's samples thinned to the plot width,
 * scaling each value axis to that line's bounds in the span.
 */
#include "link/ui/TrendChart.h"

#include "uikit/QtText.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using z7ui::toQt;

TrendChart::TrendChart(const z7::TrendStore& store, QWidget* parent)
    : QChartView(parent), store_(store), time_(new QDateTimeAxis) {
    setObjectName("TrendChart");
    setAccessibleName("Trend");
    QChart* c = chart();
    c->setAnimationOptions(QChart::NoAnimation);
    c->legend()->setAlignment(Qt::AlignTop);
    c->setMargins(QMargins(2, 2, 2, 2));
    time_->setFormat("HH:mm:ss");
    time_->setTickCount(6);
    c->addAxis(time_, Qt::AlignBottom);
}

// A linear search by series name; it returns null when no line has that name.
QLineSeries* TrendChart::line(const QString& name) const {
    for (const Line& l : lines_)
        if (toQt(l.name) == name) return l.series;
    return nullptr;
}

QValueAxis* TrendChart::valueAxis(const QString& name) const {
    for (const Line& l : lines_)
        if (toQt(l.name) == name) return l.axis;
    return nullptr;
}

void TrendChart::followStore() {
    QChart* c = chart();
    // Lines of variables taken off the trend (or of a new project) go.
    std::erase_if(lines_, [&](const Line& l) {
        if (store_.contains(l.name)) return false;
        c->removeSeries(l.series);
        c->removeAxis(l.axis);
        delete l.series;
        delete l.axis;
        return true;
    });
    for (const z7::TrendSeries& s : store_.series()) {
        if (std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.name == s.name(); })) continue;
        Line l{s.name(), new QLineSeries, new QValueAxis};
        l.series->setName(toQt(s.name()));
        c->addSeries(l.series);
        // Axes alternate sides: the first new line gets the left side, the second the right, the
        // third the left again.
        c->addAxis(l.axis, lines_.size() % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
        l.series->attachAxis(time_);
        l.series->attachAxis(l.axis);
        // The axis in its line's colour tells which scale belongs to which line.
        const QColor colour = l.series->color();
        l.axis->setLinePenColor(colour);
        l.axis->setLabelsColor(colour);
        l.axis->setLabelFormat("%.4g");
        l.axis->setTickCount(5);
        lines_.push_back(l);
    }
}

void TrendChart::showSpan(std::int64_t fromMs, std::int64_t toMs) {
    fromMs_ = fromMs;
    // At least 1 ms apart, so the time axis never gets an empty range.
    toMs_ = std::max(toMs, fromMs + 1);
    followStore();
    time_->setRange(QDateTime::fromMSecsSinceEpoch(fromMs_), QDateTime::fromMSecsSinceEpoch(toMs_));
    // Spans over two hours also show the day.
    time_->setFormat(toMs_ - fromMs_ > 2LL * 3600 * 1000 ? "dd HH:mm" : "HH:mm:ss");
    // Asks for about one sample per pixel column of the plot, and never for fewer than 100.
    const int columns = std::max(100, static_cast<int>(chart()->plotArea().width()));
    for (const Line& l : lines_) {
        const z7::TrendSeries* s = store_.find(l.name);
        QList<QPointF> points;
        const std::vector<z7::TrendSample> drawn = s->forDrawing(fromMs_, toMs_, columns);
        points.reserve(static_cast<qsizetype>(drawn.size()));
        for (const z7::TrendSample& sample : drawn) points.append(QPointF(static_cast<qreal>(sample.timeMs), sample.value));
        l.series->replace(points);
        // With no samples in the span, the axis uses 0 to 1.
        auto bounds = s->bounds(fromMs_, toMs_).value_or(std::make_pair(0.0, 1.0));
        // A margin of 5 % of the range is added on each side, so 10 to 20 becomes 9.5 to 20.5. A
        // flat value gets 5 % of its size but at least 1, so 50 gives 47.5 to 52.5 and 0 gives -1
        // to 1.
        const double room = bounds.second > bounds.first ? (bounds.second - bounds.first) * 0.05 : std::max(1.0, std::fabs(bounds.first) * 0.05);
        l.axis->setRange(bounds.first - room, bounds.second + room);
    }
}
