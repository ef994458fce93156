/*
 * Builds the progress group with fixed places for its label, gauge, repeat text and Cancel button,
 * and forwards Cancel's click as cancelClicked. showProgress rewrites every text and the gauge
 * value on each call, and shows and raises the group whenever it is hidden.
 */
#include "uikit/LoadProgressPanel.h"
#include "uikit/AccessibleNames.h"
#include "uikit/Zoom.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

LoadProgressPanel::LoadProgressPanel(QWidget* parent)
    : QGroupBox("Load Progress:", parent), gauge_(new QProgressBar(this)), label_(new QLabel(this)),
      repeats_(new QLabel("Repeats=0", this)), cancel_(new QPushButton("Cancel", this)) {
    setObjectName("GroupBox22");
    label_->setObjectName("Label58");
    z7ui::place(label_, {8, 18, 281, 20});
    gauge_->setObjectName("Gauge1");
    gauge_->setAccessibleName("Load progress");
    gauge_->setRange(0, 100);
    z7ui::place(gauge_, {8, 42, 281, 24});
    repeats_->setObjectName("Repeatmsg");
    z7ui::place(repeats_, {8, 84, 150, 20});
    cancel_->setObjectName("ProgressCancelButton");
    z7ui::place(cancel_, {208, 82, 81, 28});
    connect(cancel_, &QPushButton::clicked, this, &LoadProgressPanel::cancelClicked);
    z7::exposeCaptions(this);
}

void LoadProgressPanel::showProgress(const QString& caption, const QString& label, int value, const QColor& colour,
                                     const QString& repeats) {
    setTitle(caption);
    label_->setText(label);
    gauge_->setValue(value);
    // The chunk style sheet is only replaced when the colour differs from the last one, so
    // repeated steps in one colour leave the style untouched.
    if (colour != colour_) {
        colour_ = colour;
        gauge_->setStyleSheet(QString("QProgressBar::chunk { background-color: %1; }").arg(colour.name()));
    }
    repeats_->setText(repeats);
    if (isHidden()) {
        show();
        raise();
    }
}
