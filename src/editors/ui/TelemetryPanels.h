#pragma once
// The telemetry windows over the core TelemetryWorkbox: the array lists of the "Commun." page, the
// "TLM Workbox" with its entry grid, and the "Multiplier..." and "Special TLM Fields" groups it opens.
#include <QGroupBox>
#include <QTableWidget>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace z7 {
class TelemetryWorkbox;
}

// "TLMGrid": six columns under a header row; a database entry dropped on a row names it (TX only).
class TelemetryGrid : public QTableWidget {
    Q_OBJECT
public:
    TelemetryGrid(z7::TelemetryWorkbox& workbox, QWidget* parent = nullptr);

Q_SIGNALS:
    void dropped();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The grid row (from 1) under a drag that the workbox takes, or 0.
    int dropRow(const QDropEvent* event) const;

    z7::TelemetryWorkbox& workbox_;
};

class MultiplierPanel : public QGroupBox {
    Q_OBJECT
public:
    MultiplierPanel(z7::TelemetryWorkbox& workbox, QWidget* parent = nullptr);
    QRadioButton* choice(int index) const;  // 0 "0.0001" to 8 "10,000"

Q_SIGNALS:
    void chosen();

private:
    z7::TelemetryWorkbox& workbox_;
    QButtonGroup* choices_ = nullptr;
};

class SpecialFieldsPanel : public QGroupBox {
    Q_OBJECT
public:
    SpecialFieldsPanel(z7::TelemetryWorkbox& workbox, QWidget* parent = nullptr);
    QPushButton* button(int index) const { return buttons_[index]; }  // "Global Setpoint", "RealTimeClock", "Archive Data"

Q_SIGNALS:
    void chosen();

private:
    QPushButton* buttons_[3] = {};
};

class TelemetryWorkboxPanel : public QGroupBox {
    Q_OBJECT
public:
    TelemetryWorkboxPanel(z7::TelemetryWorkbox& workbox, QWidget* parent = nullptr);

    // The groups that the grid's "Mult" column and "Special Field" open over the workbox (a null one
    // keeps the one set before).
    void setOverlays(MultiplierPanel* multiplier, SpecialFieldsPanel* special);
    // Draws the workbox's state: caption, spins, name box, grid, which groups are shown.
    void refresh();

    QSpinBox* spin(int index) const { return spins_[index]; }  // board, port, source, destination
    QLineEdit* rcvName() const { return rcvName_; }
    TelemetryGrid* grid() const { return grid_; }
    QRadioButton* typeButton(int index) const;       // "Integer-16 bit", "Integer-32 bit", "Status-16 bit", "Float-32 bit"
    QRadioButton* numberingButton(int index) const;  // "Z4...Z7 Numbering", "Modbus Numbering"
    QPushButton* button(const QString& caption) const;

Q_SIGNALS:
    // Save stored the array into the project.
    void saved();
    // Cancel left the workbox (the array lists were rebuilt).
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void spinChanged(int index, int value);
    void showSource();

    z7::TelemetryWorkbox& workbox_;
    QSpinBox* spins_[4] = {};
    QLabel* sourceLabel_ = nullptr;
    QLabel* rcvLabel_ = nullptr;
    QLineEdit* rcvName_ = nullptr;
    TelemetryGrid* grid_ = nullptr;
    QButtonGroup* types_ = nullptr;
    QButtonGroup* numbering_ = nullptr;
    std::vector<QPushButton*> buttons_;
    MultiplierPanel* multiplier_ = nullptr;
    SpecialFieldsPanel* special_ = nullptr;
};

// "TX Arrays In Project:" and "RX Arrays In Project:" with "New Rx Array" and "New Tx Array", laid
// under the module list of the "Commun." page.
class TelemetryArraysPage : public QWidget {
    Q_OBJECT
public:
    TelemetryArraysPage(z7::TelemetryWorkbox& workbox, TelemetryWorkboxPanel& panel, QWidget* parent = nullptr);

    // Shows the array lists as the workbox holds them.
    void showLists();

    QListWidget* txList() const { return tx_; }
    QListWidget* rxList() const { return rx_; }
    QPushButton* newRxButton() const { return newRx_; }
    QPushButton* newTxButton() const { return newTx_; }

private:
    z7::TelemetryWorkbox& workbox_;
    TelemetryWorkboxPanel& panel_;
    QListWidget* tx_ = nullptr;
    QListWidget* rx_ = nullptr;
    QPushButton* newRx_ = nullptr;
    QPushButton* newTx_ = nullptr;
};
