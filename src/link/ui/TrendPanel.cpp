/*
 * Shows the trend store's samples in a chart over a chosen time window, with pause, scrolling
 * back, removing a variable and exporting what is shown. The constructor builds the controls and
 * wires them to draw. draw rebuilds the variable list, sets the scroll bar's range in seconds over
 * the kept span, and picks where the shown span ends: at the latest sample when running, or at the
 * chart's previous end (kept within the stored span) when paused. scrolled maps a scroll position
 * back to a span and pauses. settingScroll_ keeps draw's own scroll bar updates from reaching
 * scrolled. Both exports take their span from the chart's fromMs and toMs.
 */
#include "link/ui/TrendPanel.h"

#include "app/Files.h"
#include "link/ui/TrendChart.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/QtText.h"
#include "uikit/Zoom.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>

#include <sstream>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

// One choice of the window combo: its caption and the span it shows, in ms.
struct WindowChoice {
    const char* caption;
    std::int64_t ms;
};
// The combo's items are added in this order, so a combo index is an index into this array, which
// windowMs relies on. The longest choice is the store's KeptMs, not a fixed number.
constexpr WindowChoice Windows[] = {{"1 min", 60'000},          {"5 min", 300'000},       {"15 min", 900'000},
                                    {"1 h", 3'600'000},         {"4 h", 14'400'000},      {"12 h", 43'200'000},
                                    {"24 h", z7::TrendStore::KeptMs}};

}  // namespace

// Every control is created with this panel as its Qt parent. chart_ is built on the watch table's
// trend store and reads it directly.
TrendPanel::TrendPanel(z7::WatchTable& watch, z7::Dialogs& dialogs, QWidget* parent)
    : QGroupBox("Trend", parent), watch_(watch), dialogs_(dialogs), chart_(new TrendChart(watch.trends(), this)),
      window_(new QComboBox(this)), pause_(new QPushButton("Pause", this)), scroll_(new QScrollBar(Qt::Horizontal, this)),
      variables_(new QComboBox(this)) {
    setObjectName("TrendPanel");
    z7ui::place(chart_, {8, 20, 529, 300});

    auto* windowLabel = new QLabel("Window:", this);
    z7ui::place(windowLabel, {8, 328, 52, 22});
    windowLabel->setBuddy(window_);
    window_->setObjectName("TrendWindow");
    // The items go in before the connections below, so filling the combo does not call draw while
    // the panel is still being built.
    for (const WindowChoice& w : Windows) window_->addItem(w.caption);
    z7ui::place(window_, {60, 326, 76, 24});
    pause_->setObjectName("TrendPause");
    pause_->setCheckable(true);
    z7ui::place(pause_, {144, 326, 64, 24});
    scroll_->setObjectName("TrendScroll");
    scroll_->setAccessibleName("Scroll back");
    z7ui::place(scroll_, {216, 330, 321, 16});

    variables_->setObjectName("TrendVariables");
    variables_->setAccessibleName("Variables on the trend");
    z7ui::place(variables_, {8, 358, 132, 26});
    struct Button {
        const char* caption;
        const char* name;
        int left;
        int width;
    };
    // These buttons are looked up again by caption through button(), so the captions here must
    // match the strings used in the connections and in draw exactly.
    const Button buttons[] = {{"Remove", "TrendRemove", 146, 64}, {"Export CSV...", "TrendCsv", 216, 96},
                              {"Save PNG...", "TrendPng", 318, 96}, {"Close", "TrendClose", 449, 88}};
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        z7ui::place(button, {b.left, 356, b.width, 28});
    }

    // Changing the window or toggling pause redraws at once; scrolling goes through scrolled so
    // that it can pause.
    connect(window_, &QComboBox::currentIndexChanged, this, [this] { draw(); });
    connect(pause_, &QPushButton::toggled, this, [this] { draw(); });
    connect(scroll_, &QScrollBar::valueChanged, this, &TrendPanel::scrolled);
    connect(button("Remove"), &QPushButton::clicked, this, &TrendPanel::removeClicked);
    connect(button("Export CSV..."), &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, "Export Trend", "trend.csv", "CSV files (*.csv)");
        if (!path.isEmpty()) exportCsv(path);
    });
    connect(button("Save PNG..."), &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, "Save Trend Picture", "trend.png", "PNG pictures (*.png)");
        if (!path.isEmpty()) savePng(path);
    });
    connect(button("Close"), &QPushButton::clicked, this, &TrendPanel::closeClicked);
    z7::escapeClicks(this, button("Close"));
    z7::exposeCaptions(this);
    // The first draw fills the variable list and sets the span and scroll range even when the
    // store holds no samples yet.
    draw();
}

// Searches the child push buttons for an exact caption match and returns nullptr when none
// matches, so a caption that is typed wrong gives a null button.
QPushButton* TrendPanel::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// currentIndex is -1 when the combo has no current item; std::max turns that into the first choice
// (1 min).
std::int64_t TrendPanel::windowMs() const { return Windows[std::max(0, window_->currentIndex())].ms; }

void TrendPanel::refresh() {
    const z7::TrendStore& store = watch_.trends();
    // The redraw is skipped only when both the latest sample time and the series count are the
    // same as at the last draw. A paused panel still redraws on new samples, so its scroll range
    // grows.
    if (store.latestMs() == drawnLatest_ && store.series().size() == drawnSeries_) return;
    draw();
}

void TrendPanel::draw() {
    const z7::TrendStore& store = watch_.trends();
    drawnLatest_ = store.latestMs();
    drawnSeries_ = store.series().size();

    // The selection is kept across the rebuild by its text. findText gives -1 when the variable is
    // gone, and std::max then selects the first item.
    QString current = variables_->currentText();
    variables_->clear();
    for (const std::string& name : store.names()) variables_->addItem(toQt(name));
    variables_->setCurrentIndex(std::max(0, variables_->findText(current)));
    button("Remove")->setEnabled(variables_->count() > 0);

    // The scroll bar runs in seconds over what is kept; at its end the window shows the latest.
    const std::int64_t window = windowMs();
    // With no samples (latestMs of 0 or less), the span ends at the watch table's clock and
    // earliest equals latest, so the scroll range becomes 0 to 0.
    const std::int64_t latest = store.latestMs() > 0 ? store.latestMs() : watch_.nowMs();
    const std::int64_t earliest = store.latestMs() > 0 ? store.earliestMs() : latest;
    // Example: a kept span of 600000 ms with a 60000 ms window gives (600000 - 60000) / 1000 =
    // 540, so the bar runs from 0 to 540 in steps of one second. A kept span shorter than the
    // window would give a negative value, which is held at 0.
    const int maximum = static_cast<int>(std::max<std::int64_t>(0, (latest - earliest - window) / 1000));
    std::int64_t to = latest;
    // setRange and setValue can emit valueChanged. The flag makes scrolled ignore those signals,
    // or each redraw would pause the trend.
    settingScroll_ = true;
    if (pause_->isChecked()) {
        // Paused: the window stays where it is (within what is kept) while samples come in.
        to = std::clamp(chart_->toMs(), std::min(earliest + window, latest), latest);
        // The lower clamp bound is the smaller of earliest + window and latest, so it never
        // exceeds the upper bound, as std::clamp requires, even when less than one window is kept.
        scroll_->setRange(0, maximum);
        // This is the inverse of the mapping in scrolled. Example: earliest 1000000, window 60000
        // and to 1300000 give (1300000 - 60000 - 1000000) / 1000 = 240.
        scroll_->setValue(static_cast<int>(std::max<std::int64_t>(0, (to - window - earliest) / 1000)));
    } else {
        scroll_->setRange(0, maximum);
        // When running, the thumb sits at the end, which is the latest window.
        scroll_->setValue(maximum);
    }
    settingScroll_ = false;
    // The span is always one full window long and can start before the earliest kept sample.
    chart_->showSpan(to - window, to);
}

// Turns a scroll position into a span end: earliest + window + value seconds. Example: value 240
// with earliest 1000000 and window 60000 gives an end of 1300000.
void TrendPanel::scrolled(int value) {
    if (settingScroll_) return;
    // Scrolling back pauses the trend, or it would jump back to the latest at the next sample.
    const z7::TrendStore& store = watch_.trends();
    const std::int64_t to = store.earliestMs() + windowMs() + std::int64_t{value} * 1000;
    if (!pause_->isChecked()) {
        // With the signal blocked, setChecked does not run draw. draw would otherwise take the
        // chart's old end, because showSpan below has not run yet, and would reset the scroll bar
        // to that old position.
        const QSignalBlocker quiet(pause_);
        pause_->setChecked(true);
    }
    chart_->showSpan(to - windowMs(), to);
}

// Removes the variable named in the combo; draw then rebuilds the list and records the new series
// count, so refresh does not draw again for the same change.
void TrendPanel::removeClicked() {
    if (variables_->count() == 0) return;
    watch_.trends().remove(fromQt(variables_->currentText()));
    draw();
}

// Exports every series of the store, limited to the span the chart currently shows (not the latest
// window). The whole text is built in memory before writeFileAtomic is called, and a failure is
// reported through dialogs_ and returns false.
bool TrendPanel::exportCsv(const QString& path) {
    std::vector<const z7::TrendSeries*> series;
    for (const z7::TrendSeries& s : watch_.trends().series()) series.push_back(&s);
    std::ostringstream out;
    z7::writeTrendCsv(out, series, chart_->fromMs(), chart_->toMs());
    std::string error;
    if (z7::writeFileAtomic(fromQt(path), out.str(), error)) return true;
    dialogs_.error(error);
    return false;
}

// QSaveFile replaces the target only on commit, so a failure leaves any earlier file as it was.
// The && chain stops at the first step that fails, and errorString is then shown with the path.
// grab renders the chart widget as it is on screen.
bool TrendPanel::savePng(const QString& path) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && chart_->grab().save(&file, "PNG") && file.commit()) return true;
    dialogs_.error("Could not write " + fromQt(path) + ": " + fromQt(file.errorString()));
    return false;
}
