#pragma once
// The progress group ("Load Progress:"): gauge, caption label, repeat/step label and Cancel. The
// loader, the compile ("Compile Progress:") and the documentation show their progress in it.
#include <QColor>
#include <QGroupBox>

class QLabel;
class QProgressBar;
class QPushButton;

class LoadProgressPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit LoadProgressPanel(QWidget* parent = nullptr);

    // Shows the group with these texts and the gauge at value (0 to 100) in colour.
    void showProgress(const QString& caption, const QString& label, int value, const QColor& colour,
                      const QString& repeats);

    QProgressBar* gauge() const { return gauge_; }
    QColor gaugeColour() const { return colour_; }
    QLabel* captionLabel() const { return label_; }
    QLabel* repeatLabel() const { return repeats_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void cancelClicked();

private:
    QProgressBar* gauge_;
    QLabel* label_;
    QLabel* repeats_;
    QPushButton* cancel_;
    QColor colour_;
};
