/*
 * Shows and drives a simulator through z7::SimulatedIo: a status line, speed, pause and step
 * controls, a table of card points, a slider for the selected analog input, and a table of plant
 * elements. While it is online a timer calls refresh(), which reads the simulator and then calls
 * redraw(). redraw() rebuilds both tables and then calls selectionChanged(), so the slider follows
 * the selected row. Every user action goes through act(), which shows the simulator's error on
 * failure and redraws on success. QSignalBlockers keep the redraw from sending the speed or slider
 * values it writes back to the simulator.
 */
#include "link/ui/SimulatedIoPanel.h"

#include "link/SimulatedIo.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Slider steps per unit of an analog input (tenths of a mA or a volt).
constexpr int SliderSteps = 10;

// Builds a read-only table that selects one whole row at a time and has no row numbers; the last
// column stretches to fill the width.
QTableWidget* grid(const QStringList& headers, const QString& name, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setAccessibleName(name);
    return table;
}

// Reuses the row's existing items and creates one only where a cell has none yet, so redrawing
// every poll doesn't reallocate cells.
void setRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        QTableWidgetItem* item = table->item(row, c);
        if (!item) table->setItem(row, c, item = new QTableWidgetItem);
        item->setText(cells[c]);
    }
}

// Six significant digits, so 12.3456789 shows as "12.3457".
QString number(double value) { return QString::number(value, 'g', 6); }

}  // namespace

SimulatedIoPanel::SimulatedIoPanel(z7::SimulatedIo& io, QWidget* parent) : QGroupBox("Simulated I/O", parent), io_(io) {
    setObjectName("SimulatedIo");
    // Polls every PollMs (500 ms) once goOnline starts the timer.
    timer_ = new QTimer(this);
    timer_->setInterval(PollMs);
    connect(timer_, &QTimer::timeout, this, &SimulatedIoPanel::refresh);

    auto* layout = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setAccessibleName("Simulator status");
    // A refusal names the socket and the reason: it gets a line of its own, wrapped, never cut.
    status_->setWordWrap(true);
    auto* speedLabel = new QLabel("Speed x", this);
    speed_ = new QSpinBox(this);
    speed_->setRange(1, 100);
    z7::labelFor(speedLabel, speed_);
    pause_ = new QPushButton("Pause", this);
    step_ = new QPushButton("Step", this);
    auto* close = new QPushButton("Close", this);
    controls->addStretch(1);
    controls->addWidget(speedLabel);
    controls->addWidget(speed_);
    controls->addWidget(pause_);
    controls->addWidget(step_);
    controls->addWidget(close);
    layout->addWidget(status_);
    layout->addLayout(controls);

    auto* pointsLabel = new QLabel("Card points (click a digital input to switch it):", this);
    points_ = grid({"POINT", "MODULE", "VALUE", "SET BY"}, "Card points", this);
    z7::labelFor(pointsLabel, points_);
    layout->addWidget(pointsLabel);
    points_->setColumnWidth(1, 170);
    layout->addWidget(points_, 3);
    auto* sliderRow = new QHBoxLayout;
    sliderLabel_ = new QLabel("Analog input:", this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setTracking(false);  // one request when the slider is let go, not one per pixel
    slider_->setPageStep(SliderSteps);
    z7::labelFor(sliderLabel_, slider_);
    slider_->setAccessibleName("Analog input value");
    sliderRow->addWidget(sliderLabel_);
    sliderRow->addWidget(slider_, 1);
    layout->addLayout(sliderRow);
    auto* plantLabel = new QLabel("Plant model:", this);
    plant_ = grid({"ELEMENT", "KIND", "VALUE"}, "Plant model", this);
    z7::labelFor(plantLabel, plant_);
    layout->addWidget(plantLabel);
    layout->addWidget(plant_, 2);

    connect(points_, &QTableWidget::cellClicked, this, [this](int row, int) { pointClicked(row); });
    connect(points_, &QTableWidget::itemSelectionChanged, this, &SimulatedIoPanel::selectionChanged);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        // The slider works in tenths, so a released value of 125 sets the input to 12.5. Nothing
        // is sent when no analog input is selected.
        if (!sliderPoint_.isEmpty()) act(io_.setInput(z7ui::fromQt(sliderPoint_), static_cast<double>(value) / SliderSteps));
    });
    connect(speed_, &QSpinBox::valueChanged, this, [this](int value) {
        // Only a changed speed is sent, and only while the simulator is online.
        if (io_.online() && value != io_.speed()) act(io_.setSpeed(value));
    });
    // Pause and Resume share one button, which sends the opposite of the current paused state.
    connect(pause_, &QPushButton::clicked, this, [this] { act(io_.setPaused(!io_.paused())); });
    connect(step_, &QPushButton::clicked, this, [this] { act(io_.step()); });
    connect(close, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT closeClicked();
    });
    z7::escapeClicks(this, close);
    z7::exposeCaptions(this);
    // The first draw shows the offline state and leaves the controls disabled until goOnline.
    redraw();
}

void SimulatedIoPanel::goOnline() {
    // Reading first fills the panel at once instead of after the first 500 ms tick.
    refresh();
    timer_->start();
}

void SimulatedIoPanel::goOffline() {
    // The timer stops before the simulator goes offline, so no poll comes in between the two
    // steps.
    timer_->stop();
    io_.goOffline();
    redraw();
}

void SimulatedIoPanel::refresh() {
    io_.refresh();
    redraw();
}

void SimulatedIoPanel::act(bool ok) {
    // A failed request puts the simulator's error in the status line and keeps the rest as it was
    // drawn.
    if (!ok) status_->setText(z7ui::toQt(io_.error()));
    else redraw();
}

void SimulatedIoPanel::redraw() {
    const bool online = io_.online();
    // Offline shows "Offline" alone, or with the reason when the simulator reports one; online
    // shows the simulator time, plus "paused" or "no program" where they apply.
    if (!online)
        status_->setText(io_.error().empty() ? QString("Offline") : "Offline: " + z7ui::toQt(io_.error()));
    else
        status_->setText(z7ui::toQt(io_.time()) + (io_.paused() ? "  paused" : "") + (io_.hasProgram() ? "" : "  no program"));
    for (QWidget* w : std::initializer_list<QWidget*>{points_, plant_, speed_, pause_}) w->setEnabled(online);
    // Step is enabled only while the simulator is online and paused.
    step_->setEnabled(online && io_.paused());
    pause_->setText(io_.paused() ? "Resume" : "Pause");
    {
        // Without the blocker, setValue would emit valueChanged, and the speed handler would treat
        // the redraw as a user edit.
        const QSignalBlocker block(speed_);
        speed_->setValue(io_.speed());
    }
    const auto& points = io_.points();
    points_->setRowCount(static_cast<int>(points.size()));
    for (int r = 0; r < static_cast<int>(points.size()); ++r) {
        const z7::SimulatedPoint& p = points[static_cast<std::size_t>(r)];
        const bool input = p.direction == "input";
        // Analog values are shown as numbers and digital ones as ON or OFF. "SET BY" is "program"
        // for anything not an input, "hand" for an input that is held and "plant" for any other
        // input.
        setRow(points_, r, {z7ui::toQt(p.point), z7ui::toQt(p.module), p.analog ? number(p.value) : (p.value != 0 ? "ON" : "OFF"),
                            !input ? "program" : p.held ? "hand" : "plant"});
    }
    const auto& plant = io_.plant();
    plant_->setRowCount(static_cast<int>(plant.size()));
    for (int r = 0; r < static_cast<int>(plant.size()); ++r) {
        const z7::PlantState& e = plant[static_cast<std::size_t>(r)];
        setRow(plant_, r, {z7ui::toQt(e.name), z7ui::toQt(e.kind), number(e.value)});
    }
    // The rows may have changed under the current selection, so the slider's point, range and
    // value are worked out again.
    selectionChanged();
}

void SimulatedIoPanel::pointClicked(int row) {
    const auto& points = io_.points();
    // A click can come from a row that a redraw has just removed, so rows outside the current list
    // are ignored.
    if (row < 0 || row >= static_cast<int>(points.size())) return;
    const z7::SimulatedPoint& p = points[static_cast<std::size_t>(row)];
    // Only digital inputs toggle; a click on an output or an analog input only selects the row.
    if (p.direction == "input" && !p.analog) act(io_.toggle(p.point));
}

void SimulatedIoPanel::selectionChanged() {
    const auto& points = io_.points();
    const int row = points_->currentRow();
    const z7::SimulatedPoint* p =
        row >= 0 && row < static_cast<int>(points.size()) ? &points[static_cast<std::size_t>(row)] : nullptr;
    const bool analogInput = p && p->analog && p->direction == "input";
    sliderPoint_ = analogInput ? z7ui::toQt(p->point) : QString();
    sliderLabel_->setText(analogInput ? "Analog input " + sliderPoint_ + ":" : QString("Analog input:"));
    // The slider stays disabled, with a range of 0 to 0, unless an analog input is selected and
    // the simulator is online.
    slider_->setEnabled(analogInput && io_.online());
    // Setting the range or value below would otherwise emit valueChanged and send a setInput for
    // the slider's own redraw.
    const QSignalBlocker block(slider_);
    // The range is in tenths, so an analog maximum of 20 gives a range of 0 to 200.
    slider_->setRange(0, analogInput ? static_cast<int>(z7::SimulatedIo::analogMaximum(*p)) * SliderSteps : 0);
    // Rounds to the nearest tenth, so 4.26 becomes int(43.1) = 43. While the user holds the
    // slider, its position is left alone.
    if (analogInput && !slider_->isSliderDown()) slider_->setValue(static_cast<int>(p->value * SliderSteps + 0.5));
}
