/*
 * Turns a list of findings into a three-column table that shows only the rows whose severity is
 * switched on, and builds a title that counts every finding. setFindings and setShown both rebuild
 * visible_ inside a model reset, so attached views re-read everything. visible_ holds indices into
 * findings_, and data and findingAt map a shown row through it back to its finding. problemsTitle
 * counts over the whole list and ignores the filter.
 */
#include "check/ui/ProblemsModel.h"

#include "uikit/QtText.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

using z7ui::toQt;

namespace {

// The pixmap array is indexed by the severity's integer value, so severity 0 gets the critical
// icon, 1 the warning icon and 2 the information icon.
QIcon severityIcon(z7::Severity severity) {
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation};
    return QApplication::style()->standardIcon(pixmaps[static_cast<int>(severity)]);
}

// For example, counted(1, "error", "errors") gives "1 error", and counted(0, ...) gives "0
// errors".
QString counted(int count, const char* one, const char* many) {
    return QString("%1 %2").arg(count).arg(count == 1 ? one : many);
}

}  // namespace

void ProblemsModel::setFindings(std::vector<z7::Finding> findings) {
    // An equal list skips the reset, so an unchanged result leaves the view's selection and
    // current row alone.
    if (findings == findings_) return;
    beginResetModel();
    findings_ = std::move(findings);
    filter();
    endResetModel();
}

// There is no early return, so every call resets the model even when the flag already had that
// value.
void ProblemsModel::setShown(z7::Severity severity, bool shown) {
    beginResetModel();
    shown_[static_cast<std::size_t>(severity)] = shown;
    filter();
    endResetModel();
}

// The indices keep the order of findings_. For severities Error, Note, Warning with notes hidden,
// visible_ becomes {0, 2}.
void ProblemsModel::filter() {
    visible_.clear();
    for (std::size_t i = 0; i < findings_.size(); ++i)
        if (isShown(findings_[i].severity)) visible_.push_back(i);
}

int ProblemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(visible_.size()); }

int ProblemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ProblemsModel::data(const QModelIndex& index, int role) const {
    // The row bound guards findingAt, whose at() throws for a row past visible_.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const z7::Finding& finding = findingAt(index.row());
    if (role == Qt::DecorationRole && index.column() == SeverityColumn) return severityIcon(finding.severity);
    if (role == Qt::ToolTipRole) return toQt(finding.rule);
    // Display and accessible text share the same strings, while the rule is the tooltip on every
    // column.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    switch (index.column()) {
    case SeverityColumn: return toQt(z7::severityText(finding.severity));
    case PlaceColumn: return toQt(z7::placeText(finding.place));
    case MessageColumn: return toQt(finding.message);
    default: return {};
    }
}

QVariant ProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const captions[] = {"Severity", "Place", "Message"};
    // The captions follow the Column enum order, and any other section gives an empty variant.
    return section >= 0 && section < ColumnCount ? QVariant(captions[section]) : QVariant();
}

QString problemsTitle(const std::vector<z7::Finding>& findings) {
    const int errors = z7::countOf(findings, z7::Severity::Error);
    const int warnings = z7::countOf(findings, z7::Severity::Warning);
    const int notes = z7::countOf(findings, z7::Severity::Note);
    // Errors and warnings always appear, and notes only when there are some. For example, 2
    // errors, 1 warning and 0 notes give "Problems — 2 errors, 1 warning".
    QString title = QString::fromUtf8("Problems \u2014 ") + counted(errors, "error", "errors") + ", " + counted(warnings, "warning", "warnings");
    if (notes > 0) title += ", " + counted(notes, "note", "notes");
    return title;
}
