#pragma once
// The Problems list: the findings of the project check and of the last compile, a filter by
// severity, and double-click or Enter on a row to open the place it names.
#include "check/Finding.h"
#include "check/ui/ProblemsModel.h"

#include <QTableView>
#include <QWidget>

#include <vector>

class QCheckBox;

// The grid: Enter opens the current row as a double click does.
class ProblemsView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

Q_SIGNALS:
    void openRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class ProblemsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ProblemsPanel(QWidget* parent = nullptr);

    void setFindings(std::vector<z7::Finding> findings);
    const std::vector<z7::Finding>& findings() const { return model_->findings(); }
    // "Problems — 2 errors, 1 warning".
    QString title() const { return problemsTitle(model_->findings()); }

    ProblemsModel* model() const { return model_; }
    ProblemsView* view() const { return view_; }
    QCheckBox* filter(z7::Severity severity) const { return filters_[static_cast<int>(severity)]; }

Q_SIGNALS:
    void titleChanged(const QString& title);
    void openRequested(const z7::Finding& finding);

private:
    ProblemsModel* model_;
    ProblemsView* view_;
    QCheckBox* filters_[3] = {};
};
