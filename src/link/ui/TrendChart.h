#pragma once
// The trend's plot: one line per variable on the trend, each with a value axis of its own in the
// line's colour (left and right in turn) over one time axis. It draws the samples of a span of
// time, thinned to what the plot's width can show (TrendSeries::forDrawing), so a day of samples
// draws as fast as a minute.
#include "link/TrendStore.h"

#include <QChartView>

#include <cstdint>
#include <string>
#include <vector>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

class TrendChart : public QChartView {
    Q_OBJECT
public:
    explicit TrendChart(const z7::TrendStore& store, QWidget* parent = nullptr);

    // Draws the samples from fromMs to toMs (PC clock, ms since 1970).
    void showSpan(std::int64_t fromMs, std::int64_t toMs);
    std::int64_t fromMs() const { return fromMs_; }
    std::int64_t toMs() const { return toMs_; }
    // The drawn line of a variable, nullptr when it is not on the trend.
    QLineSeries* line(const QString& name) const;
    QValueAxis* valueAxis(const QString& name) const;
    QDateTimeAxis* timeAxis() const { return time_; }

private:
    struct Line {
        std::string name;
        QLineSeries* series = nullptr;
        QValueAxis* axis = nullptr;
    };
    // One line and axis per series of the store, in its order.
    void followStore();

    const z7::TrendStore& store_;
    QDateTimeAxis* time_;
    std::vector<Line> lines_;
    std::int64_t fromMs_ = 0;
    std::int64_t toMs_ = 0;
};
