#pragma once
// The "Trend" panel: the variables added from the watch window plotted live over a chosen window
// of time (1 min to 24 h), with pause, scrolling back through what was kept, and export of what is
// shown: the samples as comma-separated values, the plot as a PNG picture.
#include "app/Dialogs.h"
#include "link/WatchTable.h"

#include <QGroupBox>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;
class QScrollBar;
class TrendChart;

class TrendPanel : public QGroupBox {
    Q_OBJECT
public:
    TrendPanel(z7::WatchTable& watch, z7::Dialogs& dialogs, QWidget* parent = nullptr);

    // Follows the latest samples unless paused; cheap when nothing changed.
    void refresh();

    // The visible samples of every variable on the trend; false (with a message) when the file
    // could not be written. Nothing is left half written.
    bool exportCsv(const QString& path);
    bool savePng(const QString& path);

    TrendChart* chart() const { return chart_; }
    QComboBox* windowChoice() const { return window_; }
    QComboBox* variables() const { return variables_; }
    QPushButton* pauseButton() const { return pause_; }
    QScrollBar* scrollBar() const { return scroll_; }
    QPushButton* button(const QString& caption) const;
    std::int64_t windowMs() const;

Q_SIGNALS:
    void closeClicked();

private:
    void draw();
    void scrolled(int value);
    void removeClicked();

    z7::WatchTable& watch_;
    z7::Dialogs& dialogs_;
    TrendChart* chart_;
    QComboBox* window_;
    QPushButton* pause_;
    QScrollBar* scroll_;
    QComboBox* variables_;
    std::int64_t drawnLatest_ = -1;
    std::size_t drawnSeries_ = 0;
    bool settingScroll_ = false;
};
