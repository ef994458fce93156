#pragma once
// The findings of the project check as a table: severity (with its icon), place and message, the
// rows of the severities the filter lets through.
#include "check/Finding.h"

#include <QAbstractTableModel>

#include <array>
#include <vector>

class ProblemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { SeverityColumn, PlaceColumn, MessageColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setFindings(std::vector<z7::Finding> findings);
    const std::vector<z7::Finding>& findings() const { return findings_; }
    void setShown(z7::Severity severity, bool shown);
    bool isShown(z7::Severity severity) const { return shown_[static_cast<std::size_t>(severity)]; }
    // The finding of a shown row.
    const z7::Finding& findingAt(int row) const { return findings_[visible_.at(static_cast<std::size_t>(row))]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void filter();

    std::vector<z7::Finding> findings_;
    std::vector<std::size_t> visible_;
    std::array<bool, 3> shown_ {true, true, true};
};

// "Problems — 2 errors, 1 warning": the counts of all findings, whatever the filter shows.
QString problemsTitle(const std::vector<z7::Finding>& findings);
