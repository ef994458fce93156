/*
 * Assembles the Problems panel as a row of severity checkboxes above a table view over a
 * ProblemsModel. Each checkbox toggle sets its severity's shown flag in the model. A double click
 * and Enter both go through one lambda, which emits openRequested with the finding behind that
 * shown row. setFindings compares the title before and after the update, so titleChanged fires
 * only when the counts text changes.
 */
#include "check/ui/ProblemsPanel.h"
#include "uikit/Zoom.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

// Enter or Return with a current index is consumed and turned into openRow. Other keys, and Enter
// with no current row, get the default table handling.
void ProblemsView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT openRow(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

ProblemsPanel::ProblemsPanel(QWidget* parent) : QWidget(parent), model_(new ProblemsModel(this)), view_(new ProblemsView(this)) {
    setObjectName("ProblemsPanel");
    auto* filters = new QHBoxLayout;
    static const char* const captions[] = {"Errors", "Warnings", "Notes"};
    // Checkbox s is cast to Severity value s, so the captions must follow the severity enum order.
    for (int s = 0; s < 3; ++s) {
        const auto severity = static_cast<z7::Severity>(s);
        filters_[s] = new QCheckBox(captions[s], this);
        // Starting checked matches the model, whose severities all start shown.
        filters_[s]->setChecked(true);
        connect(filters_[s], &QCheckBox::toggled, this, [this, severity](bool shown) { model_->setShown(severity, shown); });
        filters->addWidget(filters_[s]);
    }
    filters->addStretch();

    view_->setModel(model_);
    view_->setAccessibleName("Problems");
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    // Each row is the font height plus 4 pixels tall.
    z7ui::setDefaultSectionSize(view_->verticalHeader(), fontMetrics().height() + 4);
    view_->horizontalHeader()->setStretchLastSection(true);
    z7ui::setSectionSize(view_->horizontalHeader(), ProblemsModel::SeverityColumn, 80);
    z7ui::setSectionSize(view_->horizontalHeader(), ProblemsModel::PlaceColumn, 200);
    // The row comes from view signals, and an invalid index from a double click gives row -1,
    // which this check drops.
    const auto open = [this](int row) {
        if (row >= 0 && row < model_->rowCount()) Q_EMIT openRequested(model_->findingAt(row));
    };
    connect(view_, &QAbstractItemView::doubleClicked, this, [open](const QModelIndex& index) { open(index.row()); });
    connect(view_, &ProblemsView::openRow, this, open);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(filters);
    layout->addWidget(view_);
}

void ProblemsPanel::setFindings(std::vector<z7::Finding> findings) {
    const QString before = title();
    model_->setFindings(std::move(findings));
    // A new list with the same counts leaves the title unchanged and emits nothing.
    if (title() != before) Q_EMIT titleChanged(title());
}
