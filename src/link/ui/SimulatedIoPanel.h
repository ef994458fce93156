#pragma once
// "Simulated I/O": the card points of the program z7sim runs with their live values (a click on
// a digital input switches it, the slider sets the selected analog input), the plant model's
// state, and the simulator's time, speed, pause and single step. It draws z7::SimulatedIo and
// polls it while it is online; it goes offline with the watch.
#include <QGroupBox>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace z7 {
class SimulatedIo;
}

class SimulatedIoPanel : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int PollMs = 500;

    explicit SimulatedIoPanel(z7::SimulatedIo& io, QWidget* parent = nullptr);

    // Starts polling (when the watch opens); goOffline stops it and clears what was shown.
    void goOnline();
    void goOffline();
    // Reads z7sim once and redraws.
    void refresh();

    QTableWidget* pointGrid() const { return points_; }
    QTableWidget* plantGrid() const { return plant_; }
    QSlider* slider() const { return slider_; }
    QSpinBox* speedBox() const { return speed_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* stepButton() const { return step_; }
    QLabel* statusLabel() const { return status_; }

Q_SIGNALS:
    void closeClicked();

private:
    void redraw();
    void pointClicked(int row);
    void selectionChanged();
    void act(bool ok);

    z7::SimulatedIo& io_;
    QTimer* timer_;
    QLabel* status_;
    QTableWidget* points_;
    QTableWidget* plant_;
    QLabel* sliderLabel_;
    QSlider* slider_;
    QSpinBox* speed_;
    QPushButton* pause_;
    QPushButton* step_;
    QString sliderPoint_;  // the analog input the slider sets
};
