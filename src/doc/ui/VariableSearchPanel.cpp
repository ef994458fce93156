/*
 * Builds the "Variable Search" group box from fixed-position widgets and redraws it from the
 * z7::VariableSearch it was given. The constructor lays out a read-only search field, a result
 * list, an explanation and a Cancel button whose click is only forwarded as cancelClicked. refresh
 * copies the search's current text and results into the widgets, so it has to be called again each
 * time the search changes.
 */
#include "doc/ui/VariableSearchPanel.h"
#include "uikit/QtText.h"

#include "doc/VariableSearch.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using z7ui::fromQt;
using z7ui::toQt;

namespace {
}  // namespace

VariableSearchPanel::VariableSearchPanel(z7::VariableSearch& search, QWidget* parent)
    : QGroupBox(z7::VariableSearch::Caption, parent), search_(search) {
    setObjectName("VariableSearchPanel");
    auto* searchLabel = new QLabel(z7::VariableSearch::SearchLabel, this);
    z7ui::place(searchLabel, {16, 22, 300, 18});
    searchField_ = new QLineEdit(this);
    z7ui::place(searchField_, {16, 42, 300, 24});
    // Read-only because the field only mirrors the search; each refresh overwrites it.
    searchField_->setReadOnly(true);
    searchField_->setToolTip(z7::VariableSearch::SearchHint);
    auto* resultLabel = new QLabel(z7::VariableSearch::ResultLabel, this);
    z7ui::place(resultLabel, {16, 76, 300, 18});
    results_ = new QListWidget(this);
    z7ui::place(results_, {16, 96, 513, 270});
    auto* explanation = new QLabel(z7::VariableSearch::Explanation, this);
    z7ui::place(explanation, {16, 376, 400, 30});
    explanation->setWordWrap(true);
    auto* cancel = new QPushButton("Cancel", this);
    z7ui::place(cancel, {439, 376, 90, 30});
    connect(cancel, &QPushButton::clicked, this, &VariableSearchPanel::cancelClicked);
    z7::escapeClicks(this, cancel);
    z7::exposeCaptions(this);
}

void VariableSearchPanel::refresh() {
    searchField_->setText(toQt(search_.searchText()));
    // Cleared first, so each refresh replaces the old results instead of adding to them.
    results_->clear();
    for (const std::string& line : search_.results()) results_->addItem(toQt(line));
}
